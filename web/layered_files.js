// Files of the in-memory file system whose bytes stay where they are: a file
// the user gave lies on the user's disk (a Blob, read in slices as the core
// asks for them; under node, the bytes given), and a whole copy of such a
// file shares those bytes and keeps only what is written to it since. So a
// 1 GiB firmware file, its ".Bak" and its patched file cost the browser the
// File and the patch's few edits, not three copies.
//
// Such a file is a node of the in-memory file system like any other (it is
// renamed, unlinked and listed as one), with its own reads and writes:
// node.layer = { base, baseSize, edits }, where bytes [0, baseSize) come from
// the base, the edits ({ offset, bytes }, sorted, none overlapping) lie over
// them, and what neither covers up to node.usedBytes (the size) is zeros.
var LAYERED = {
  // The core reads a file's structure a few bytes at a time, and its
  // passes over a file in pieces of up to 1 MiB: those reads come from a
  // block read ahead, not one slice of the File each. Each slice costs the
  // browser a round trip: at 8 MiB a patch's pass takes half the time it
  // takes at 1 MiB.
  block: 1 << 23,
  // The blocks read ahead belong to the base, not to one file over it: a
  // patch's check reads its copy and the original side by side, both over
  // the loaded File, and would otherwise slice each block twice. The last
  // two blocks of each base are kept, so that a file of up to 16 MiB, read
  // whole for its checksums at its load, is not sliced again by the patch.
  blocksKept: 2,
  readAhead: new WeakMap(),  // base: [{ start, bytes }], the latest first

  isBlob: function (base) {
    return typeof Blob === 'function' && base instanceof Blob;
  },

  // Bytes [from, to) of the base, as a Uint8Array that may be shared.
  readBase: function (layer, from, to) {
    var base = layer.base;
    if (!LAYERED.isBlob(base)) return base.subarray(from, to);
    var start = Math.floor(from / LAYERED.block) * LAYERED.block;
    if (to - from < LAYERED.block && to <= start + LAYERED.block) {
      var block = LAYERED.blockAt(base, start);
      return block.subarray(from - start, to - start);
    }
    return LAYERED.sliceOf(base, from, to);
  },

  // The block of the base from `start`: kept, or sliced (up to the base's
  // own end, whatever size a file over it has been cut to).
  blockAt: function (base, start) {
    var bytes = LAYERED.kept(base, start) || LAYERED.sliceOf(base, start, Math.min(start + LAYERED.block, base.size));
    LAYERED.keep(base, start, bytes);
    return bytes;
  },

  // The block of the base from `start` where it is kept, else null.
  kept: function (base, start) {
    var kept = LAYERED.readAhead.get(base) || [];
    for (var i = 0; i < kept.length; ++i) {
      if (kept[i].start === start) return kept[i].bytes;
    }
    return null;
  },

  // Keeps the block as the latest read, and drops the oldest past the
  // blocks kept.
  keep: function (base, start, bytes) {
    var kept = (LAYERED.readAhead.get(base) || []).filter(function (b) { return b.start !== start; });
    kept.unshift({ start: start, bytes: bytes });
    LAYERED.readAhead.set(base, kept.slice(0, LAYERED.blocksKept));
  },

  // A File that was moved, changed or deleted since it was chosen can no
  // longer be read: to the core, a read error.
  sliceOf: function (blob, from, to) {
    var started = performance.now();
    var bytes;
    try {
      bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(blob.slice(from, to)));
    } catch (e) {
      throw new FS.ErrnoError(29 /* EIO */);
    }
    if (bytes.length !== to - from) throw new FS.ErrnoError(29 /* EIO */);
    var spent = Module['layeredFiles'].spent;
    spent.slices += 1;
    spent.sliceMs += performance.now() - started;
    return bytes;
  },

  // The pieces of bytes [from, to) in order: each { at, base: [a, b) } or
  // { at, edit, skip, length } or { at, zeros: length }.
  piecesOf: function (node, from, to) {
    var layer = node.layer;
    var pieces = [];
    var at = from;
    var fromBase = function (end) {
      var baseEnd = Math.min(end, layer.baseSize);
      if (at < baseEnd) {
        pieces.push({ at: at, base: [at, baseEnd] });
        at = baseEnd;
      }
      if (at < end) {
        pieces.push({ at: at, zeros: end - at });
        at = end;
      }
    };
    for (var i = 0; i < layer.edits.length && at < to; ++i) {
      var edit = layer.edits[i];
      var editEnd = edit.offset + edit.bytes.length;
      if (editEnd <= at) continue;
      if (edit.offset >= to) break;
      fromBase(Math.max(at, edit.offset));
      var end = Math.min(editEnd, to);
      pieces.push({ at: at, edit: edit.bytes, skip: at - edit.offset, length: end - at });
      at = end;
    }
    fromBase(to);
    return pieces;
  },

  node_ops: {
    getattr: function (node) {
      return MEMFS.node_ops.getattr(node);
    },
    setattr: function (node, attr) {
      if (attr.mode !== undefined) node.mode = attr.mode;
      if (attr.timestamp !== undefined) node.timestamp = attr.timestamp;
      if (attr.size !== undefined) LAYERED.resize(node, attr.size);
    },
  },

  stream_ops: {
    llseek: function (stream, offset, whence) {
      return MEMFS.stream_ops.llseek(stream, offset, whence);
    },
    read: function (stream, buffer, offset, length, position) {
      var started = performance.now();
      var node = stream.node;
      if (position >= node.usedBytes) return 0;
      var size = Math.min(node.usedBytes - position, length);
      var pieces = LAYERED.piecesOf(node, position, position + size);
      for (var i = 0; i < pieces.length; ++i) {
        var p = pieces[i];
        var into = offset + (p.at - position);
        if (p.base) buffer.set(LAYERED.readBase(node.layer, p.base[0], p.base[1]), into);
        else if (p.edit) buffer.set(p.edit.subarray(p.skip, p.skip + p.length), into);
        else buffer.fill(0, into, into + p.zeros);
      }
      var counted = Module['layeredFiles'].onRead;
      if (counted) counted(size);
      Module['layeredFiles'].spent.readMs += performance.now() - started;
      return size;
    },
    // An edit's bytes are copied out of the caller's memory once; an edit
    // over earlier ones becomes one new edit with theirs beneath it (edits
    // are never changed in place, so copies of this file may share them).
    write: function (stream, buffer, offset, length, position) {
      if (!length) return 0;
      var node = stream.node;
      var layer = node.layer;
      var end = position + length;
      var first = 0;
      while (first < layer.edits.length && layer.edits[first].offset + layer.edits[first].bytes.length <= position) ++first;
      var last = first;
      while (last < layer.edits.length && layer.edits[last].offset < end) ++last;
      var start = first < last ? Math.min(position, layer.edits[first].offset) : position;
      var stop = first < last ? Math.max(end, layer.edits[last - 1].offset + layer.edits[last - 1].bytes.length) : end;
      var bytes = new Uint8Array(stop - start);
      for (var i = first; i < last; ++i) bytes.set(layer.edits[i].bytes, layer.edits[i].offset - start);
      bytes.set(buffer.subarray(offset, offset + length), position - start);
      layer.edits.splice(first, last - first, { offset: start, bytes: bytes });
      node.usedBytes = Math.max(node.usedBytes, end);
      node.timestamp = Date.now();
      return length;
    },
  },

  // A shorter file loses the base's bytes and the edits past its end; a
  // longer one is zeros past them.
  resize: function (node, size) {
    var layer = node.layer;
    if (size < node.usedBytes) {
      layer.baseSize = Math.min(layer.baseSize, size);
      var kept = [];
      for (var i = 0; i < layer.edits.length; ++i) {
        var edit = layer.edits[i];
        if (edit.offset >= size) continue;
        kept.push(edit.offset + edit.bytes.length <= size ? edit : { offset: edit.offset, bytes: edit.bytes.subarray(0, size - edit.offset) });
      }
      layer.edits = kept;
    }
    node.usedBytes = size;
    node.timestamp = Date.now();
  },

  // Makes the node (a regular file) one over `base`, with `edits` over it.
  become: function (node, base, baseSize, edits, size) {
    node.contents = null;
    node.layer = { base: base, baseSize: baseSize, edits: edits };
    node.usedBytes = size;
    node.node_ops = LAYERED.node_ops;
    node.stream_ops = LAYERED.stream_ops;
  },
};

Module['layeredFiles'] = {
  // The blocks of a File that the file system reads, kept and read ahead
  // (blockOf and keepBlock, for the page's own reads of a whole File: see
  // web/page/worker_read_ahead.js), so that the page's reads and the
  // core's find each other's blocks.
  block: LAYERED.block,
  blockOf: function (base, start) {
    return LAYERED.kept(base, start);
  },
  keepBlock: function (base, start, bytes) {
    LAYERED.keep(base, start, bytes);
  },

  // Told the bytes of each read (for the progress of long work), if set.
  onRead: null,
  // Where the reads' time went, for the figures of web/tools/bench_page.py:
  // the slices read of the user's Files (their count and milliseconds) and
  // all the reads of these files (the slices, and the copies into the
  // module's memory). Whoever reads them sets them back to zero.
  spent: { slices: 0, sliceMs: 0, readMs: 0 },

  // Places a file the user gave at `path`: a Blob (a File), or bytes.
  place: function (path, base) {
    var node = FS.create(path, 438 /* 0666 */);
    var size = LAYERED.isBlob(base) ? base.size : base.length;
    LAYERED.become(node, base, size, [], size);
    return node;
  },

  // The clone the file layer asks for (tintwright_clone_file): the empty
  // file open as `to` becomes one over the bytes of the file open as
  // `from`, with its edits. Refused (false) unless `from` is such a file.
  clone: function (from, to) {
    var source = FS.getStream(from);
    var target = FS.getStream(to);
    if (!source || !target || !source.node.layer) return false;
    var node = target.node;
    if (!FS.isFile(node.mode) || node.layer || node.usedBytes !== 0) return false;
    var layer = source.node.layer;
    LAYERED.become(node, layer.base, layer.baseSize, layer.edits.slice(), source.node.usedBytes);
    node.timestamp = Date.now();
    target.stream_ops = node.stream_ops;
    return true;
  },

  // What the file at `path` holds, as parts to make one Blob of (slices of
  // its base and its edits' bytes, no bulk copy) or to join: { parts, size,
  // base } where `base` is the base it holds unchanged, if it does.
  partsOf: function (path) {
    var node = FS.lookupPath(path).node;
    var layer = node.layer;
    if (!layer) {
      // A file written from the module's memory holds an Int8Array.
      var held = MEMFS.getFileDataAsTypedArray(node);
      return { parts: [new Uint8Array(held.buffer, held.byteOffset, held.length)], size: node.usedBytes, base: null };
    }
    var parts = LAYERED.piecesOf(node, 0, node.usedBytes).map(function (p) {
      if (p.base) return LAYERED.isBlob(layer.base) ? layer.base.slice(p.base[0], p.base[1]) : layer.base.subarray(p.base[0], p.base[1]);
      if (p.edit) return p.edit.subarray(p.skip, p.skip + p.length);
      return new Uint8Array(p.zeros);
    });
    var unchanged = layer.edits.length === 0 && layer.baseSize === node.usedBytes;
    return { parts: parts, size: node.usedBytes, base: unchanged ? layer.base : null };
  },

  // The Files the user gave that files under `folder` lie over, each once.
  // The browser refuses a read of a File rewritten, cut, moved or deleted
  // since it was chosen, yet the block read ahead may still hold its first
  // bytes, so a command would run on those and offer results whose other
  // bytes are unreadable: the page tries a byte of each before and after.
  givenUnder: function (folder) {
    var given = [];
    var walk = function (path) {
      var node = FS.lookupPath(path).node;
      if (FS.isDir(node.mode)) {
        FS.readdir(path).forEach(function (entry) {
          if (entry !== '.' && entry !== '..') walk(path + '/' + entry);
        });
        return;
      }
      var base = node.layer && node.layer.base;
      if (LAYERED.isBlob(base) && node.layer.baseSize && given.indexOf(base) < 0) given.push(base);
    };
    walk(folder);
    return given;
  },

  // The base the file at `path` holds unchanged, or null.
  unchangedBase: function (path) {
    var node = FS.lookupPath(path).node;
    var layer = node.layer;
    return layer && layer.edits.length === 0 && layer.baseSize === node.usedBytes ? layer.base : null;
  },
};
