// The checksums of a whole File, summed as it is read: the next block is
// read while the module sums the last. The core's own sums of a file in
// the file system wait on each read (a slice of 8 MiB takes about 13 ms,
// its sums about 33), so here the reads are a second worker's (a reader:
// this same script, started under the reader's name), which hands each
// block over without a copy. The figures are the module's own (its pieces'
// sums, given the bytes in order), so they equal the core's sums of the file.
// The blocks are the file system's (layeredFiles.block): one it keeps is
// not read again, and each one read is kept for the commands after.

export const readerName = 'tintwright-reader';
// Each piece written into the module's memory: small, so that the module
// needs no room for a whole block, and as the core's own sums take them
// (the engine compiles the sums' code for speed once they have run often).
const pieceLength = 256 * 1024;

// Reads `bytes` [from, to) of a Blob here, at once: the reader's way, and
// the way where no reader can start.
function readHere(blob, from, to) {
  return new Uint8Array(new FileReaderSync().readAsArrayBuffer(blob.slice(from, to)));
}

// What the reader does with each request: { id, blob, from, to } is answered
// { id, buffer } (transferred) or { id, failed }.
export function serveReads() {
  self.onmessage = ({ data: { id, blob, from, to } }) => {
    let bytes;
    try {
      bytes = readHere(blob, from, to);
    } catch (e) {
      self.postMessage({ id, failed: true });
      return;
    }
    self.postMessage({ id, buffer: bytes.buffer }, [bytes.buffer]);
  };
}

// { read, start }: read(blob, from, to) is the promise of those bytes,
// read by a reader started by start() or the first read; where none starts
// (no nested workers, or a policy that forbids one), read here.
export function readerOf(script) {
  let reader = null;
  let broken = typeof Worker !== 'function';
  let nextId = 1;
  const waiting = new Map();  // id: { resolve, reject, blob, from, to }
  const fail = () => {
    broken = true;
    for (const asked of waiting.values()) {
      try {
        asked.resolve(readHere(asked.blob, asked.from, asked.to));
      } catch (e) {
        asked.reject(e);
      }
    }
    waiting.clear();
  };
  const start = () => {
    if (!broken && !reader) {
      try {
        reader = new Worker(script, { name: readerName });
        reader.onmessage = ({ data: { id, buffer, failed } }) => {
          const asked = waiting.get(id);
          waiting.delete(id);
          if (failed) asked.reject(new RangeError('unreadable'));
          else asked.resolve(new Uint8Array(buffer));
        };
        reader.onerror = fail;
      } catch (e) {
        broken = true;
      }
    }
  };
  const read = (blob, from, to) => {
    start();
    if (broken) return new Promise((resolve) => resolve(readHere(blob, from, to)));
    return new Promise((resolve, reject) => {
      const id = nextId++;
      waiting.set(id, { resolve, reject, blob, from, to });
      reader.postMessage({ id, blob, from, to });
    });
  };
  return { read, start };
}

// The sums of `blob` ({ size, sizeText, crc32, sha256 }, as the core's
// fileSums gives them), each block read by `readBlock` while the last is
// summed; `told(bytes)` after each block. The blocks are kept for the
// file system where `keep` says so (a File loaded, which the commands
// read again). Rejects where a block cannot be read. The time waited on
// the blocks counts as the file system's slices (layeredFiles.spent).
export async function sumsAhead(core, blob, { readBlock, told, keep }) {
  const files = core.layeredFiles;
  const { block } = files;
  const read = (start) => {
    const kept = files.blockOf(blob, start);
    const reading = kept ? Promise.resolve(kept) : readBlock(blob, start, Math.min(start + block, blob.size));
    if (!kept) files.spent.slices += 1;
    reading.catch(() => {});  // awaited once the block before is summed
    return reading;
  };
  core.piecesStart();
  try {
    let next = blob.size > 0 ? read(0) : null;
    for (let start = 0; start < blob.size; start += block) {
      const waited = performance.now();
      const bytes = await next;
      files.spent.sliceMs += performance.now() - waited;
      if (bytes.length !== Math.min(block, blob.size - start)) throw new RangeError('short');
      // The next asked for before this one is kept, which may drop it.
      if (start + block < blob.size) next = read(start + block);
      if (keep) files.keepBlock(blob, start, bytes);
      for (let at = 0; at < bytes.length; at += pieceLength) {
        const piece = bytes.subarray(at, at + pieceLength);
        core.piecesRoom(piece.length).set(piece);
        core.piecesAdd(piece.length);
      }
      told(bytes.length);
    }
  } catch (e) {
    core.piecesSums();  // the room given back
    throw e;
  }
  return core.piecesSums();
}
