// A file the user gave, checked before the worker reads it: the worker gets
// the File itself (a reference, never its bytes) and reads it in slices.
import { say, message } from './status.js';
import { words } from './texts.js';
import { bridge } from './worker_bridge.js';

// Errors of the browser's file reading, in words that name the file.
class ReadError extends Error {}
// The core says whether a file of its size is read at all. Its first byte
// is read here, so that a file the browser cannot read (a folder, a file
// gone since it was chosen) is said before the worker is asked.
async function readFile(file) {
  const { value: refusal } = await bridge.sizeRefusal({ name: file.name, size: file.size });
  if (refusal) throw new ReadError(refusal);
  try {
    await file.slice(0, 1).arrayBuffer();
    return file;
  } catch (e) {
    throw new ReadError(words.cannotRead({ file: file.name }));
  }
}
// Runs a load; a file the browser cannot read is said in a message box.
async function loading(file, load) {
  try {
    await readFile(file);
  } catch (e) {
    if (!(e instanceof ReadError)) throw e;
    say(e.message);
    await message(e.message);
    return false;
  }
  return load(file);
}
export { ReadError, readFile, loading };
