// Runs the core off the page's thread. Files the page hands over are placed
// in the module's in-memory file system: each CG15 file in a folder of its
// own, which becomes the working folder (where the style backups and the
// FPA script are written, as beside the window's last chosen file, and
// where the MultiFont data file is looked up), each slot's SpColour file in
// a folder of its own. A file comes as the user's File (read in slices as
// the core reads it, never copied whole) or, under node, as its bytes.
import { sumsAhead } from './worker_read_ahead.js';

// A Blob's bytes [from, to), read as the page reads where nothing faster
// is given.
const readBlob = (blob, from, to) => blob.slice(from, to).arrayBuffer().then((buffer) => new Uint8Array(buffer));

// The commands the page sends, on one instance of the core module: the
// core's rows by the one run op, and the worker's own functions (see
// worker_functions.js). Node runs the same ones in the tests.
// `readBlock(blob, from, to)`: how the checksums of a File read it ahead
// (see worker_read_ahead.js).
export function commandsOf(core, { readBlock = readBlob } = {}) {
  const multiFontName = 'MultiFontInfo.Data';
  core.FS.mkdir('/w');
  core.FS.mkdir('/slots');
  core.FS.chdir('/w');
  // The core's session holds what is loaded; each file it holds lies in a
  // folder of its own here, and a folder it no longer holds is removed.
  let cg15 = null;  // { folder, name, stamp } of the loaded CG15 file
  let multiFont = null;  // the MultiFont data file (a File or bytes), once given
  let serial = 0;
  const files = core.layeredFiles;
  // A file given: { file } from the page, { bytes } from the tests.
  const place = (path, given) => files.place(path, given.file || new Uint8Array(given.bytes));
  // The checksums of each base summed whole (a File, or bytes), for the
  // files that hold one unchanged (the ".Bak" holds the loaded file).
  const baseSums = new WeakMap();
  // The sums of a File of more than one block, read ahead as they are
  // taken; of any other file, the core's sums of it in the file system
  // (`inFileSystem`), which also word any failure to read it.
  async function sumsOf(blob, inFileSystem, keep) {
    if (!(typeof Blob === 'function' && blob instanceof Blob) || blob.size <= files.block) return inFileSystem();
    try {
      return await sumsAhead(core, blob, { readBlock, keep, told: (bytes) => files.onRead && files.onRead(bytes) });
    } catch (e) {
      return inFileSystem();
    }
  }

  function removeTree(path, keep) {
    const { FS } = core;
    for (const entry of FS.readdir(path)) {
      if (entry === '.' || entry === '..' || entry === keep) continue;
      const full = path + '/' + entry;
      if (FS.isDir(FS.stat(full).mode)) {
        removeTree(full);
        FS.rmdir(full);
      } else {
        FS.unlink(full);
      }
    }
  }

  // Moves the files that stand after a command (the core lists them, each
  // with the name it is offered under) out of the file system, and nothing
  // stays behind: each as the parts of one Blob (slices of the File it was
  // copied from and the bytes written over it), or as its bytes where all
  // its parts are bytes (the files written whole, and all under node).
  function takeFiles(result) {
    if (!result.files) return result;
    for (const file of result.files) {
      const { parts, size, base } = files.partsOf(file.path);
      file.parts = parts;
      file.base = base;
      if (parts.every((part) => part instanceof Uint8Array)) file.bytes = joined(parts, size);
      file.sizeText = core.sizeText(size);
      core.FS.unlink(file.path);
      delete file.path;
    }
    return result;
  }
  function joined(parts, size) {
    if (parts.length === 1) return parts[0];
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // The loaded file's stamp; without one, no stamp matches it.
  const loadedStamp = () => (cg15 && cg15.stamp) || { size: -1, lastModified: -1 };

  // Where the file the session holds in a slot lies (slot 0: the CG15 file).
  const heldPath = (slot) => (slot === 0 ? cg15.folder + '/' + cg15.name : core.heldFiles().slots[slot - 1]);

  // Removes the folder of every slot file the session does not hold.
  function keepHeldSlots() {
    const held = core.heldFiles().slots;
    for (const folder of core.FS.readdir('/slots')) {
      if (folder === '.' || folder === '..') continue;
      const full = '/slots/' + folder;
      if (!held.some((path) => path.startsWith(full + '/'))) {
        removeTree(full);
        core.FS.rmdir(full);
      }
    }
  }

  // A failure of a row, as the page shows any: { error, file, detail }.
  function failureOf(answer) {
    const failure = { ...answer };
    delete failure.tag;
    return failure;
  }
  // The core's report of a patch or a script as the page shows it: what it
  // came to, the files it wrote (taken out of the file system) and the
  // verdict on the patched file. A patch that kept its ".tmp" failed after
  // it wrote: its failure tells what it wrote.
  function madeFiles(answer) {
    if (answer.tag !== 'done') return failureOf(answer);
    const told = answer.report || answer.failures[0].written;
    const result = { outcome: told.outcome, message: told.message };
    if (answer.files.length) result.files = answer.files;
    if (told.verdict) result.verdict = told.verdict;
    else if (told.verdictFailure) result.verdict = { error: told.verdictFailure.message, detail: told.verdictFailure.line };
    return takeFiles(result);
  }
  // The CG15 file's folder, gone with the file.
  function dropCg15() {
    if (cg15) {
      core.FS.chdir('/w');
      removeTree(cg15.folder);
      core.FS.rmdir(cg15.folder);
    }
    cg15 = null;
  }
  const reset = (answer) => answer.tag === 'done' && answer.report.reset;
  // An FPA script given, beside the CG15 file loaded, so that the core's
  // report names it as the command line's does when run in its folder; in
  // a folder of its own where a file of its name lies there already. It
  // stays in the file system while its row runs.
  function placedScript({ script, ...request }) {
    const { FS } = core;
    const home = cg15 ? cg15.folder : '/w';
    const name = core.placedName(script.name);
    const folder = FS.analyzePath(home + '/' + name).exists ? '/script-' + ++serial : null;
    if (folder) FS.mkdir(folder);
    const where = (folder || home) + '/' + name;
    const removed = () => {
      if (FS.analyzePath(where).exists) FS.unlink(where);
      if (folder) FS.rmdir(folder);
    };
    try {
      place(where, script);
      return [{ ...request, script: folder ? where : name }, removed];
    } catch (e) {
      removed();
      throw e;
    }
  }
  // What the worker does around a row of the core, by its name: `before`
  // makes the core's request from the page's, with the files it names
  // placed in the file system, and what removes them once the row ran;
  // `after` makes the page's answer from the core's, and removes what the
  // core no longer holds. A row without either takes the page's request and
  // gives the core's answer. `given`: the row reads the files the user gave
  // and the page holds (see readsGiven).
  const around = {
    patch: { after: madeFiles, given: true },
    fpa: { after: madeFiles, given: true },
    // A script checked against the CG15 file loaded, and one applied to it.
    'check-fpa': { before: placedScript, given: true },
    'apply-fpa': { before: placedScript, after: madeFiles, given: true },
    // The verdict on a patched file against its original, both given by the
    // user; neither stays in the file system.
    verify: {
      before({ patched, original }) {
        const { FS } = core;
        const folder = '/verify-' + ++serial;
        FS.mkdir(folder);
        FS.mkdir(folder + '/patched');
        FS.mkdir(folder + '/original');
        const removed = () => {
          removeTree(folder);
          FS.rmdir(folder);
        };
        try {
          const patchedPath = folder + '/patched/' + core.placedName(patched.name);
          const originalPath = folder + '/original/' + core.placedName(original.name);
          place(patchedPath, patched);
          place(originalPath, original);
          return [{ patched: patchedPath, original: originalPath, styles: [], shown: true }, removed];
        } catch (e) {
          removed();
          throw e;
        }
      },
      after: (answer) => ({ verdict: answer.tag === 'done' ? answer.report : failureOf(answer) }),
    },
    // Reset of the CG15 row: no CG15 file is loaded any more.
    resetCg15: {
      after(answer) {
        dropCg15();
        return reset(answer);
      },
    },
    // Reset of a slot: its file is closed and forgotten.
    resetSlot: {
      after(answer) {
        keepHeldSlots();
        return reset(answer);
      },
    },
    // Forgets every file but the MultiFont data, as a full reset forgets them.
    resetAll: {
      after(answer) {
        dropCg15();
        removeTree('/slots');
        return reset(answer);
      },
    },
  };

  const ops = {
    // A row of the core by its name, on the page's request: `reading` is
    // told how many bytes it reads, for its progress, once its files are
    // in place.
    run(name, request, reading = () => {}) {
      const row = around[name] || {};
      const [asked, removed] = row.before ? row.before(request) : [request, () => {}];
      try {
        reading(core.readsOf(name, asked));
        const answer = core.run(name, asked);
        const ran = performance.now();
        try {
          return row.after ? row.after(answer) : answer;
        } finally {
          ops.takeMs = performance.now() - ran;
        }
      } finally {
        removed();
      }
    },
    // How long the last row's files took to leave the file system (see
    // takeFiles), for the page's figures.
    takeMs: 0,
    ready: () => true,
    // Whether a row reads the files given that the page holds, which are
    // checked for a change before it runs and after.
    readsGiven: (name) => !!(around[name] || {}).given,
    // A file that cannot be read leaves the one loaded before in place; one
    // that is not a CG15 file leaves none loaded, as in the window. The
    // stamp ({ size, lastModified } of the user's file) is kept to tell
    // whether that file changed before a patch is written over it.
    loadCg15(given) {
      const { FS } = core;
      const folder = '/cg15-' + ++serial;
      FS.mkdir(folder);
      FS.chdir(folder);
      if (multiFont) place(multiFontName, multiFont);
      const file = core.placedName(given.name);
      const size = place(file, given).usedBytes;
      core.largeFileSize = size;
      const result = core.loadCg15(file);
      // A load that fails changes nothing in the session.
      const kept = !core.heldFiles().cg15 ? null : result.error !== undefined ? cg15
        : { folder, name: file, stamp: given.stamp || null };
      for (const dropped of [cg15 && cg15.folder, folder]) {
        if (dropped && dropped !== (kept && kept.folder)) {
          if (dropped === folder) FS.chdir('/w');
          removeTree(dropped);
          FS.rmdir(dropped);
        }
      }
      cg15 = kept;
      FS.chdir(cg15 ? cg15.folder : '/w');
      if (cg15 && cg15.folder === folder) {
        result.file = folder + '/' + file;
        result.sizeText = core.sizeText(size);
      }
      return result;
    },
    // A file that cannot be read leaves the slot's earlier file in place; a
    // file without the signature empties the slot, as in the window.
    loadSlot(given) {
      const { FS } = core;
      const { slot } = given;
      const folder = '/slots/' + slot + '-' + ++serial;
      FS.mkdir(folder);
      const path = folder + '/' + core.placedName(given.name);
      place(path, given);
      const result = core.loadSlot(slot, path);
      if (core.heldFiles().slots[slot - 1] === path) result.path = path;
      keepHeldSlots();
      return result;
    },
    multiFont(given) {
      multiFont = given;
      if (core.FS.analyzePath(multiFontName).exists) core.FS.unlink(multiFontName);
      place(multiFontName, given);
      return core.multiFontAvailable();
    },
    // The size and checksums of the MultiFont data file last given.
    multiFontSums() { return core.fileSums(multiFontName); },
    // How many bytes of the files given a function of the worker's reads,
    // for its progress (0: too few to tell): the checksums of a file
    // loaded, that file (a row's come from the core, see run).
    readsOf: (name, request) => (name === 'sums' ? core.FS.stat(heldPath(request.slot)).size : 0),
    // The size and checksums of a file loaded (slot 0: the CG15 file), taken
    // after its load has answered, so that the page shows the load at once.
    async sums({ slot }) {
      const path = heldPath(slot);
      const base = files.unchangedBase(path);
      const sums = await sumsOf(base, () => core.fileSums(path), true);
      if (base) baseSums.set(base, sums);
      return sums;
    },
    // A file the core wrote (or made, as the styles) as one File under the
    // name it is offered under, to be offered for saving: an address made
    // of a File keeps that name in every browser (one of a bare Blob is
    // saved under a made-up name by some). The parts of one taken out of
    // the file system are slices of a File and bytes, so only the bytes
    // are copied.
    blobOfWritten(file) {
      return new File(file.parts || [file.bytes], file.saveAs, { type: 'application/octet-stream' });
    },
    // The size and checksums of a file the core wrote, once it has left the
    // file system: placed back for a moment over its Blob (or its bytes),
    // summed as it is read. A file that holds a base unchanged has its sums.
    sumsKnown: (file) => !!file.base && baseSums.has(file.base),
    sumsOfWritten(file) {
      if (ops.sumsKnown(file)) return baseSums.get(file.base);
      return sumsOf(file.bytes ? null : file.blob, () => {
        place('/written', file.bytes ? { bytes: file.bytes } : { file: file.blob });
        try {
          return core.fileSums('/written');
        } finally {
          core.FS.unlink('/written');
        }
      }, false);
    },
    // The style of each slot of the loaded CG15 file as a SpColour file,
    // each slot its own; the core reads them from the file it holds.
    styles() {
      return core.styles();
    },
    // What a patch or an FPA script would answer before it reads anything:
    // its refusal ({ outcome, message }), or null when it can run.
    refusal({ command }) { return core.refusalBefore(command); },
    // The names of the files given that changed on the user's disk since
    // they were loaded: those of which a byte can no longer be read (see
    // layeredFiles.givenUnder), all tried at once, each read a round trip.
    // The loaded CG15 file among them is told apart, as the window tells it.
    async changedFiles() {
      const folders = [cg15 && cg15.folder, '/slots', '/w'].filter(Boolean);
      const given = [...new Set(folders.flatMap((folder) => files.givenUnder(folder)))];
      const unreadable = await Promise.all(given.map((file) => file.slice(0, 1).arrayBuffer().then(() => false, () => true)));
      const changed = given.filter((file, i) => unreadable[i]);
      const loaded = cg15 ? files.givenUnder(heldPath(0)) : [];
      return {
        names: [...new Set(changed.map((file) => file.name))],
        cg15: changed.some((file) => loaded.includes(file)),
      };
    },
    // Whether the user's file ({ size, lastModified } now) is still the one
    // loaded: null, or the refusal's text.
    writeBackRefusal({ now }) {
      return core.writeBackRefusal({ loaded: loadedStamp(), now });
    },
    // Once the patch ran (the core keeps what it came to): { write,
    // message, messageIfNotWritten }.
    checkWriteBack({ now }) {
      return core.checkWriteBack({ loaded: loadedStamp(), now });
    },
    // Whether a file of this size is read at all: "" or the refusal's text.
    sizeRefusal({ name, size }) { return core.sizeRefusal(name, size); },
    // Sizes in the core's words ("12.0 MiB"), for the page's own progress.
    sizeTexts({ sizes }) { return sizes.map((size) => core.sizeText(size)); },
    // The entries of a ZIP archive the page reads, and the bytes of each.
    archiveBounds() { return core.archiveBounds(); },
    // Where dropped files go, and what the page says of them.
    planDrop(drop) { return core.planDrop(drop); },
    dropSummary({ took, left }) { return core.dropSummary(took, left); },
  };
  return ops;
}
