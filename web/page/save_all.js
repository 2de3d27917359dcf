// "Save all": every file the results offer, in one step, under the names
// their links offer. Where the browser lets the page write into a folder
// the user picks, each file goes there whole or not at all; elsewhere, or
// when the user prefers it, they come as one ZIP archive with each file
// stored as it is (zip_archive.js), written as it is made (archive_out.js).
import { archiveOut } from './archive_out.js';
import { controls } from './controls.js';
import * as results from './results.js';
import { say, reportingFailures, progress, progressEnded } from './status.js';
import { words } from './texts.js';
import { bridge } from './worker_bridge.js';
import * as writeBack from './write_back.js';
import { zipLibrary } from './zip_library.js';

const canPickFolder = typeof window.showDirectoryPicker === 'function';

const list = (names) => names.join(words.listSeparator());
const every = (n) => words.everyFile({ count: n });
// A name that could reach outside the folder, or into a folder of the
// archive: the core offers none such, and should it, nothing is written.
const unsafe = (name) => name === '' || name === '.' || name === '..' || /[/\\]/.test(name);
// Two files under one name (as a system that ignores case sees them)
// would leave only the later one in a folder or an archive.
function refused(files) {
  const names = files.map((file) => file.saveAs);
  const bad = names.filter(unsafe);
  if (bad.length) {
    say(words.cannotBeSavedUnderName({ files: list(bad) }));
    return true;
  }
  const seen = new Map();
  const twice = new Set();
  for (const name of names) {
    const key = name.normalize('NFC').toLowerCase();
    if (seen.has(key)) twice.add(seen.get(key)).add(name);
    seen.set(key, name);
  }
  if (twice.size) {
    say(words.savedUnderOneName({ files: list([...twice]) }));
    return true;
  }
  return false;
}

// The results are read from the files they were made from, which the
// browser refuses to read once one changed on disk since it was loaded:
// that is said of the file, before anything is saved.
async function changedSince(sources) {
  const names = [];
  for (const file of sources) {
    if (await file.slice(0, 1).arrayBuffer().then(() => false, () => true)) names.push(file.name);
  }
  if (!names.length) return false;
  say(words.nothingSavedChanged({ files: list(names), count: names.length }));
  return true;
}

// A plain name after the CG15 file, where its stem is one every system
// keeps as it is and short enough that the name, and the one a browser
// downloads it under until it is whole (Chromium's ".crdownload"), stay
// within the 255 bytes a name may have: a longer one is never saved, yet
// the page would say it was.
function archiveName(cg15Name) {
  const stem = cg15Name ? cg15Name.replace(/\.[^.]*$/, '') : '';
  const plain = /^[\p{L}\p{N}_][\p{L}\p{N} _.()+-]*$/u.test(stem) && new TextEncoder().encode(stem).length <= 200;
  return plain ? stem + '-tintwright.zip' : 'tintwright-results.zip';
}

// What the folder holds under a name: 'file', 'folder' or nothing.
async function present(folder, name) {
  try {
    await folder.getFileHandle(name);
    return 'file';
  } catch (e) {
    if (e.name === 'NotFoundError') return null;
    if (e.name === 'TypeMismatchError') return 'folder';
    throw e;
  }
}
// The browser writes aside and puts the file in place when it is whole; a
// file made empty for this write goes again if the write fails.
async function writeOne(folder, file, existed) {
  const handle = await folder.getFileHandle(file.saveAs, { create: true });
  try {
    await writeBack.writeWhole(handle, file.blob);
  } catch (e) {
    if (!existed) await folder.removeEntry(file.saveAs).catch(() => {});
    throw e;
  }
}

async function intoFolder() {
  const { files, sources } = results.offered();
  if (refused(files) || (await changedSince(sources))) return;
  let folder;
  try {
    folder = await window.showDirectoryPicker({ id: 'tintwright-results', mode: 'readwrite' });
  } catch (e) {
    if (e.name !== 'AbortError') throw e;
    say(words.noFolderChosen());
    return;
  }
  const there = [];
  const folders = [];
  for (const file of files) {
    const held = await present(folder, file.saveAs);
    if (held) (held === 'file' ? there : folders).push(file.saveAs);
  }
  // No file replaces a folder: asking to would end in a part of the files.
  if (folders.length) {
    say(words.folderHasFolders({ folder: folder.name, names: list(folders), count: folders.length }));
    return;
  }
  const replace = words.replaceInFolder({ folder: folder.name, files: list(there), count: there.length });
  if (there.length && !window.confirm(replace)) {
    say(words.filesStayInFolder({ folder: folder.name }));
    return;
  }
  // The backups go first and the patched firmware last, and only once its
  // backups are saved: the folder may be the one the loaded file lies in,
  // whose name the patched firmware takes, and the backups are read from
  // that file.
  const ordered = [...files.filter((file) => file.kind !== 'patched'),
    ...files.filter((file) => file.kind === 'patched')];
  const written = [];
  const failed = [];
  let held = null;
  for (const file of ordered) {
    if (file.kind === 'patched' && failed.length) {
      held = file.saveAs;
      continue;
    }
    try {
      await writeOne(folder, file, there.includes(file.saveAs));
      written.push(file.saveAs);
    } catch (e) {
      failed.push(words.failedFile({ file: file.saveAs, why: e && e.message ? e.message : e }));
    }
  }
  results.markSaved(written);
  if (!failed.length) {
    say(words.savedInTheFolder({ every: every(written.length), folder: folder.name, files: list(written) }));
  } else {
    say(words.notSavedInFolder({ folder: folder.name, files: list(failed), count: failed.length })
      + (held ? words.patchedHeldBack({ file: held }) : '')
      + (written.length ? words.savedFiles({ files: list(written) }) : words.noFileSaved()));
  }
}

const elsewhere = () => words.elsewhere({ folder: canPickFolder });
const why = (e) => String(e && e.message ? e.message : e);

// How far the archive is, in the core's words: the sizes of a few hundred
// steps of the whole, asked of the core at once, so that the page shows
// each step without asking again.
const steps = 200;
async function progressWords(total) {
  const sizes = Array.from({ length: steps + 1 }, (_, i) => Math.floor((total * i) / steps));
  const { value: texts } = await bridge.sizeTexts({ sizes });
  return (done) => ({
    done, total, doneText: texts[total ? Math.floor((done / total) * steps) : steps], totalText: texts[steps],
  });
}
// Shown from the archive's second second on, a few times a second, as the
// worker shows its own work.
function showingProgress(total, howFar, cancel) {
  const started = performance.now();
  let shown = null;
  progressWords(total).then((worded) => { shown = worded; }, () => {});
  const timer = setInterval(() => {
    if (shown && performance.now() - started >= 1000) progress(shown(howFar()), 'archive', cancel);
  }, 200);
  return () => {
    clearInterval(timer);
    progressEnded();
  };
}

async function asArchive() {
  const { files, cg15Name, sources } = results.offered();
  if (refused(files) || (await changedSince(sources))) return;
  let library;
  try {
    library = await zipLibrary();
  } catch (e) {
    say(words.archiveFailed({ why: why(e), elsewhere: elsewhere() }));
    return;
  }
  let done = 0;
  const archive = library.archiveOf(files.map((file) => ({ name: file.saveAs, blob: file.blob })), Date.now(),
    (bytes) => { done += bytes; });
  const chosen = await archiveOut(archiveName(cg15Name), archive.length);
  if (!chosen) {
    say(words.noArchiveFileChosen());
    return;
  }
  const { out, picked } = chosen;
  // Cancel stops the archive where it is; what was written of it goes.
  let cancelled = false;
  let aborted = null;
  const cancel = () => {
    cancelled = true;
    aborted = aborted || out.abort();
  };
  const total = files.reduce((sum, file) => sum + file.blob.size, 0);
  const ended = showingProgress(total, () => done, cancel);
  try {
    for await (const bytes of archive.parts()) {
      if (cancelled) break;
      await out.write(bytes);
    }
    if (!cancelled) await out.close();
  } catch (e) {
    if (!cancelled) await out.abort();
    if (!cancelled && e.name !== 'AbortError') {
      say(words.archiveFailed({ why: why(e), elsewhere: elsewhere() }));
      return;
    }
    cancelled = true;
  } finally {
    ended();
  }
  if (cancelled) {
    await aborted;
    say(words.archiveCancelled());
    return;
  }
  const names = files.map((file) => file.saveAs);
  results.markSaved(names);
  const told = { every: every(names.length), archive: out.name, files: list(names) };
  say(picked ? words.savedArchiveAs(told) : words.savedArchive(told));
}

// The row's buttons and what it says they save.
export function offerSaveAll() {
  controls.saveAllButton.addEventListener('click', reportingFailures(canPickFolder ? intoFolder : asArchive));
  controls.saveAllZipButton.addEventListener('click', reportingFailures(asArchive));
  controls.saveAllZipButton.hidden = !canPickFolder;
  controls.saveAllWhere.textContent = words.saveAllWhere({ folder: canPickFolder });
}
