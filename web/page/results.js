// The results panel: every result is a real address of its bytes, made with
// the results, so any way of saving a link (click, middle click, "Save link
// as", a long press) saves the same bytes. The results stay until the next
// load or reset.
import { controls } from './controls.js';
import * as lineBreaks from './line_breaks.js';
import * as sha256View from './sha256_view.js';
import { state } from './state.js';
import { present as presentAnswer } from './status.js';
import { words } from './texts.js';

let objectUrls = [];
const unsaved = new Set();
// What "Save all" saves, and the files given that the results are read from.
const offered = { files: [], cg15Name: null, sources: [] };
function clear() {
  for (const url of objectUrls) URL.revokeObjectURL(url);
  objectUrls = [];
  unsaved.clear();
  offered.files = [];
  controls.saveAllRow.hidden = true;
  controls.resultsMain.textContent = '';
  controls.resultsList.textContent = '';
  controls.resultsVerdict.textContent = '';
  controls.resultsTitle.textContent = words.results();
  controls.resultsNote.textContent = words.nothingToSaveYet();
  controls.results.classList.remove('filled');
}
// Where the page offers a file under a name other than its own, the name
// a browser or system would change or refuse.
function savedAsNote(file) {
  return file.saveAs === file.name ? '' : words.savedAsNote({ saveAs: file.saveAs, file: file.name });
}
function sumsLine(file) {
  const p = document.createElement('p');
  p.className = 'sums';
  p.textContent = words.takingItsChecksums();
  file.sumsReady.then((sums) => {
    if (!sums) {
      p.textContent = words.checksumsNotTaken();
      return;
    }
    p.textContent = '';
    const sha256 = sha256View.sha256(sums.sha256, words.fileAndRole({ file: file.saveAs, role: file.role }));
    p.append(...words.sumsLine.parts({ size: sums.sizeText, crc32: sums.crc32, sha256 }));
  });
  return p;
}
function saveLink(file, caption) {
  const a = document.createElement('a');
  const url = URL.createObjectURL(file.blob);
  objectUrls.push(url);
  a.href = url;
  a.download = file.saveAs;
  a.append(lineBreaks.name(caption));
  a.dataset.kind = file.kind;
  unsaved.add(a);
  offered.files.push(file);
  controls.saveAllRow.hidden = false;
  const saved = () => unsaved.delete(a);
  a.addEventListener('click', saved);
  a.addEventListener('auxclick', saved);
  a.addEventListener('contextmenu', saved);
  return a;
}
// The main file of a command: saved (or written) with its name, size and
// checksums, and the original's SHA-256 beside it. Each file comes with
// its role in the core's words.
function showMain(file, writtenTo) {
  const box = controls.resultsMain;
  const p = document.createElement('p');
  p.className = 'main-file';
  if (writtenTo) {
    p.append(...words.mainFileWritten.parts({ file: lineBreaks.name(file.name), role: file.role, where: writtenTo }));
  } else {
    const a = saveLink(file, words.saveCaption({ file: file.saveAs }));
    a.className = 'main-action';
    p.append(...words.fileOffered.parts({ link: a, role: file.role, note: savedAsNote(file) }));
  }
  box.append(p, sumsLine(file));
  const backup = file.kind !== 'script' && state.cg15;
  if (backup) {
    // The loaded file's sums, taken at loading.
    const original = document.createElement('p');
    original.className = 'sums';
    const name = state.cg15.name;
    const shown = (sums) => {
      original.textContent = '';
      const sha256 = sha256View.sha256(sums.sha256, words.fileAndRole({ file: name, role: words.originalFirmwareRole() }));
      original.append(...words.originalFirmware.parts({ file: lineBreaks.name(name), sha256 }));
    };
    // Asked for right after loading, so answered before any command.
    if (state.cg15.sums && !state.cg15.sums.cancelled) shown(state.cg15.sums);
    box.append(original);
  }
}
function listSide(file, writtenTo) {
  const li = document.createElement('li');
  if (writtenTo) {
    li.append(...words.sideFileWritten.parts({ file: lineBreaks.name(file.name), role: file.role, where: writtenTo }));
  } else {
    const link = saveLink(file, file.saveAs);
    li.append(...words.fileOffered.parts({ link, role: file.role, note: savedAsNote(file) }));
  }
  li.append(sumsLine(file));
  controls.resultsList.append(li);
}
function show(title, note) {
  controls.resultsTitle.textContent = title;
  controls.resultsNote.textContent = note;
  controls.results.classList.add('filled');
  offered.cg15Name = state.cg15 ? state.cg15.name : null;
  // A whole copy of the CG15 file or of the MultiFont data file (when the
  // command patched it too) lies over its bytes; the rest is written whole.
  offered.sources = [state.cg15, controls.multiFontBox.checked && state.multiFont]
    .filter((held) => held && held.file).map((held) => held.file);
}
// Saved by "Save all": leaving the page need not ask for them.
function markSaved(names) {
  for (const a of [...unsaved]) if (names.includes(a.download)) unsaved.delete(a);
}
// After the command's message: the results take focus and come into view.
function present() {
  presentAnswer(controls.results);
}
window.addEventListener('beforeunload', (e) => {
  if (unsaved.size === 0) return;
  e.preventDefault();
  e.returnValue = '';
});
// What "Save all" saves now.
const offeredNow = () => offered;
export { clear, savedAsNote, showMain, listSide, show, present, offeredNow as offered, markSaved };
