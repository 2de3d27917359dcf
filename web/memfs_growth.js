// The in-memory file system grows a file by an eighth once it passes 1 MiB,
// so a patch that appends a 16 MiB file block by block copies it again and
// again. Doubling keeps the copies few; and a file that grows past 64 KiB
// (here only a patched CG15 file or a backup copied byte by byte, where the
// file system could not clone it: see layered_files.js) takes at once the
// size the page announced in Module.largeFileSize, the loaded CG15 file's.
MEMFS.expandFileStorage = function (node, newCapacity) {
  var prevCapacity = node.contents ? node.contents.length : 0;
  if (prevCapacity >= newCapacity) return;
  var announced = Module['largeFileSize'] || 0;
  var large = newCapacity > 65536 && announced >= newCapacity ? announced : 0;
  newCapacity = Math.max(newCapacity, prevCapacity * 2, 256, large);
  var oldContents = node.contents;
  node.contents = new Uint8Array(newCapacity);
  if (node.usedBytes > 0) node.contents.set(oldContents.subarray(0, node.usedBytes), 0);
};
