// The bytes of a file the user gave, as the browser reads them.
'use strict';
(() => {
  const tw = self.tintwright;
  const { call } = tw.core;
  const { say, message } = tw.status;
  // Errors of the browser's file reading, in words that name the file.
  class ReadError extends Error {}
  // The core says whether a file of its size is read at all.
  async function readFile(file) {
    const quoted = '"' + file.name + '"';
    const refusal = await call('sizeRefusal', { name: file.name, size: file.size });
    if (refusal) throw new ReadError(refusal);
    try {
      return await file.arrayBuffer();
    } catch (e) {
      throw new ReadError('Cannot read ' + quoted + ': the browser could not read it (it may be a folder, or have been'
        + ' moved, changed or locked since it was chosen).');
    }
  }
  // Runs a load; a file the browser cannot read is said in a message box.
  async function loading(file, load) {
    let bytes;
    try {
      bytes = await readFile(file);
    } catch (e) {
      if (!(e instanceof ReadError)) throw e;
      say(e.message);
      await message(e.message);
      return false;
    }
    return load(bytes);
  }
  tw.reading = { ReadError, readFile, loading };
})();
