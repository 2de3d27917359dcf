// One ZIP archive of the files "Save all" saves, made as it is written:
// each file stored as it is (a flashing tool reads them; nothing gains from
// packing), read in parts of a few MiB and given on part by part, so that
// the page never holds more than a part of it. The library (fflate) writes
// the headers and the CRC-32 of each file; this module says what goes in.
// It gets the library from its caller (the page's archive chunk, or the
// tests under node), so that it runs unbundled too.

const part = 4 * 1024 * 1024;

// The extended-timestamp field (0x5455) with the time of modification
// only, in whole seconds since 1970 (UTC): the same in the local header and
// in the central directory, as that field has it when it holds one time.
const extendedTimestamp = 0x5455;
function timestampField(when) {
  const field = new Uint8Array(5);
  field[0] = 1;  // the modification time follows
  new DataView(field.buffer).setUint32(1, Math.floor(when / 1000), true);
  return field;
}

// The archive's length, known before anything is read (a download then
// tells how far it is): per file its local header, its bytes and the data
// descriptor the library writes after them, then its entry in the central
// directory, then the directory's end. Null past 4 GiB, where the library
// adds ZIP64 fields.
const utf8 = (text) => new TextEncoder().encode(text).length;
function lengthOf(files) {
  const extra = 4 + 5;
  let length = 22;
  for (const file of files) length += 30 + utf8(file.name) + extra + file.blob.size + 16 + 46 + utf8(file.name) + extra;
  return length < 2 ** 32 ? length : null;
}

// The archive of `files` ({ name, blob }), every entry dated `when` (ms
// since 1970; the library writes the DOS date and time in local time, as
// that field is read): { length, parts() }, where parts() yields the
// archive's bytes in order, and `read` (bytes) is told of each part read.
function archiveOf(library, files, when, read = () => {}) {
  async function* parts() {
    const ready = [];
    let failure = null;
    const zip = new library.Zip((error, bytes) => {
      if (error) failure = failure || error;
      else ready.push(bytes);
    });
    const taken = function* () {
      if (failure) throw failure;
      yield* ready.splice(0);
    };
    for (const file of files) {
      const entry = new library.ZipPassThrough(file.name);
      entry.mtime = when;
      entry.extra = { [extendedTimestamp]: timestampField(when) };
      zip.add(entry);
      const size = file.blob.size;
      if (size === 0) entry.push(new Uint8Array(0), true);
      for (let at = 0; at < size; at += part) {
        const bytes = new Uint8Array(await file.blob.slice(at, at + part).arrayBuffer());
        entry.push(bytes, at + part >= size);
        read(bytes.length);
        yield* taken();
      }
      yield* taken();
    }
    zip.end();
    yield* taken();
  }
  return { length: lengthOf(files), parts };
}
export { archiveOf, extendedTimestamp };
