// The in-memory file system grows a file by an eighth once it passes 1 MiB,
// so a patch that appends a 16 MiB file block by block copies it again and
// again. Doubling keeps the copies few.
MEMFS.expandFileStorage = function (node, newCapacity) {
  var prevCapacity = node.contents ? node.contents.length : 0;
  if (prevCapacity >= newCapacity) return;
  newCapacity = Math.max(newCapacity, prevCapacity * 2, 256);
  var oldContents = node.contents;
  node.contents = new Uint8Array(newCapacity);
  if (node.usedBytes > 0) node.contents.set(oldContents.subarray(0, node.usedBytes), 0);
};
