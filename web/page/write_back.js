// Writing into the user's own files, where the browser lets the page: the
// loaded CG15 file itself and a folder for the side files.
import { state } from './state.js';

// Writes a whole file into a folder the user picked; the browser puts it
// in place only when it is complete.
async function writeInto(folder, file) {
  const handle = await folder.getFileHandle(file.name, { create: true });
  await writeWhole(handle, file.blob);
}
async function writeWhole(handle, blob) {
  const writable = await handle.createWritable();
  try {
    await writable.write(blob);
  } catch (e) {
    await writable.abort();
    throw e;
  }
  await writable.close();
}
async function mayWrite(handle) {
  const mode = { mode: 'readwrite' };
  if (!handle.queryPermission) return true;
  return (await handle.queryPermission(mode)) === 'granted' || (await handle.requestPermission(mode)) === 'granted';
}
// The same bytes under the same name, no longer read from the file they
// were read from.
const detached = (file) => new Response(file.stream()).blob()
  .then((b) => new File([b], file.name, { type: file.type }));
// What the system tells of the user's file now, for the core to compare
// with the file as it was loaded.
async function stampNow() {
  const now = await state.cg15.handle.getFile();
  return { size: now.size, lastModified: now.lastModified };
}
export { writeInto, writeWhole, mayWrite, stampNow, detached };
