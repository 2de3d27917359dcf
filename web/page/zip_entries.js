// The CG15 and SpColour files inside a ZIP archive the user gives (a
// firmware as it is passed around, "fw.zip"), read by the library's
// streaming reader (fflate), stored or deflated, each entry as a File
// under the last part of its name. An archive is read in parts, and
// bounded: it may have at most `entries` entries, no entry taken may
// unpack to more than `entrySize` bytes, whatever its header says (one
// that lies is stopped as it passes the bound), and all those taken to no
// more than `totalSize` together. It gets the library from
// its caller, as zip_archive.js does.

const part = 4 * 1024 * 1024;
// The reader is given a part in pieces: the library unpacks each piece
// whole before it tells what came of it, and a piece of deflated data
// unpacks to at most about a thousand times its length.
const piece = 64 * 1024;
const taken = /\.(smg|sch)$/i;
const lastPart = (name) => name.slice(Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);

// { files: [File], refused: null } or { files: [], refused }, where
// refused is { kind: 'entries' }, { kind: 'size', name, size } (the entry
// and the bytes it had reached), { kind: 'total' } or { kind: 'unreadable' }
// (not an archive the library reads, or one cut short).
async function entriesOf(library, archive, { entries, entrySize, totalSize }) {
  const files = [];
  let count = 0;
  let unpacked = 0;
  let started = 0;
  let refused = null;
  const refuse = (why) => { refused = refused || why; };
  const unzip = new library.Unzip((entry) => {
    if (refused) return;
    if (++count > entries) return refuse({ kind: 'entries' });
    const name = lastPart(entry.name);
    if (entry.name.endsWith('/') || !taken.test(name)) return;
    if (entry.originalSize > entrySize) return refuse({ kind: 'size', name, size: entry.originalSize });
    const parts = [];
    let size = 0;
    started += 1;
    entry.ondata = (error, bytes, final) => {
      if (refused) return;
      if (error) return refuse({ kind: 'unreadable' });
      size += bytes.length;
      unpacked += bytes.length;
      if (size > entrySize) return refuse({ kind: 'size', name, size });
      if (unpacked > totalSize) return refuse({ kind: 'total' });
      parts.push(bytes);
      if (final) files.push(new File(parts, name, { type: 'application/octet-stream', lastModified: archive.lastModified }));
    };
    entry.start();
  });
  unzip.register(library.UnzipInflate);
  try {
    for (let at = 0; at < archive.size && !refused; at += part) {
      const bytes = new Uint8Array(await archive.slice(at, at + part).arrayBuffer());
      for (let from = 0; from < bytes.length && !refused; from += piece) {
        unzip.push(bytes.subarray(from, from + piece), at + from + piece >= archive.size);
      }
    }
  } catch (e) {
    refuse({ kind: 'unreadable' });
  }
  if (!refused && (count === 0 || files.length < started)) refuse({ kind: 'unreadable' });
  return refused ? { files: [], refused } : { files, refused: null };
}
export { entriesOf };
