// An FPA patch given beside the CG15 file loaded: checked as soon as it is
// chosen, its report shown in the core's words (the verdict, each reason
// it does not suit the file, then the report line by line), and applied to
// the CG15 file, whose patched copy is offered for saving as a patch's is.
// The view finds its own elements and wires its own controls when the page
// starts, and lets its report go when the CG15 file changes.
import { controls } from './controls.js';
import * as form from './form.js';
import { ReadError, readFile } from './reading.js';
import * as results from './results.js';
import { onCg15Change, state } from './state.js';
import { say, message, failed, present, reportingFailures } from './status.js';
import { T, words } from './texts.js';
import { bridge, withSums, askSums } from './worker_bridge.js';

const $ = (id) => document.getElementById(id);
const view = {
  label: $('FpaPatchLabel'),
  chooser: $('FpaPatchFile'),
  report: $('FpaReport'),
  title: $('FpaReportTitle'),
  verdict: $('FpaVerdict'),
  apply: $('FpaApply'),
  text: $('FpaReportText'),
  undoLabel: $('FpaUndoLabel'),
};

// The script checked last, to apply, and the reasons its check gave.
let checked = null;
let reasons = [];

// No report stands: none is shown, and no script is chosen. A report holds
// for the CG15 file it was checked against: it goes with that file, and so
// does the script in its chooser, so that the same script chosen again is
// checked again.
function hide() {
  checked = null;
  view.report.hidden = true;
  view.chooser.value = '';
  view.verdict.textContent = '';
  view.text.textContent = '';
}

function showReport(names, r) {
  const box = view.verdict;
  box.textContent = '';
  view.title.textContent = words.fpaAgainst(names);
  const passes = r.report.passes;
  box.dataset.clean = String(passes);
  const summary = document.createElement('p');
  summary.className = passes ? 'verdict-clean' : 'verdict-fault';
  summary.textContent = passes ? T.fpaSuits : T.fpaDoesNotSuit;
  box.append(summary);
  if (r.failures.length) {
    const reasons = document.createElement('ul');
    for (const failure of r.failures) {
      const li = document.createElement('li');
      li.textContent = failure.line;
      reasons.append(li);
    }
    box.append(reasons);
  }
  // The report's lines each on its own: those over its first empty line
  // (what was checked against what, and the verdict) wrap, each hanging
  // under its start; the table under it keeps its columns, in a box of its
  // own that scrolls sideways where the screen is narrow, so that the page
  // never does. Its text is the core's report, character for character.
  const text = view.text;
  text.textContent = '';
  const lines = r.text.replace(/\n$/, '').split('\n');
  const tableStart = lines.indexOf('') + 1;
  const lineOf = (line) => {
    const span = document.createElement('span');
    span.className = 'report-line';
    span.textContent = line + '\n';
    return span;
  };
  text.append(...(tableStart ? lines.slice(0, tableStart) : lines).map(lineOf));
  if (tableStart) {
    // Named for screen readers by the report's title and the table's
    // first line, its columns' headings.
    const table = document.createElement('span');
    table.className = 'report-table';
    table.setAttribute('role', 'region');
    table.tabIndex = 0;  // a box that scrolls is reached by the keyboard too
    const [headings, ...rows] = lines.slice(tableStart);
    const head = document.createElement('span');
    head.id = 'FpaReportColumns';
    head.textContent = headings + '\n';
    table.append(head, rows.map((row) => row + '\n').join(''));
    table.setAttribute('aria-labelledby', view.title.id + ' ' + head.id);
    text.append(table);
  }
  view.report.hidden = false;
}

// The chooser shows the script whose report stands, where the browser lets
// a page set a chooser's files.
function restoreChosen(file) {
  try {
    const chosen = new DataTransfer();
    chosen.items.add(file);
    view.chooser.files = chosen.files;
  } catch (e) { /* the chooser stays empty; the report names the script */ }
}

// The script chosen, checked against the CG15 file loaded.
async function checkFpa(file) {
  // The file stays chosen only once its report shows.
  hide();
  if (!state.cg15Loaded) {
    say(words.loadCg15BeforeFpa());
    return message(T.nothingToCheckFpa);
  }
  try {
    await readFile(file);
  } catch (e) {
    if (!(e instanceof ReadError)) throw e;
    say(e.message);
    return message(e.message);
  }
  const names = { script: file.name, file: state.cg15.name };
  const reply = await bridge['check-fpa']({ script: { name: file.name, file } });
  const r = reply.value;
  if (reply.tag !== 'done') {
    say(words.couldNotCheckFpa(names));
    return failed(r);
  }
  checked = file;
  reasons = r.failures.map((failure) => failure.line);
  showReport(names, r);
  restoreChosen(file);
  say(r.report.passes ? words.checkedFpaSuits(names) : words.checkedFpaDoesNotSuit(names));
  // The answer is the report: its heading takes the focus, with Apply the
  // next stop, and comes into view under the line that says it.
  present(view.title);
}

// The script checked last, applied to the CG15 file: a script the check
// did not pass is refused with the check's reason, and nothing is made.
async function applyFpa() {
  if (!checked || view.report.hidden || !state.cg15Loaded) return;
  const reply = await bridge['apply-fpa']({
    script: { name: checked.name, file: checked }, backupCg15: controls.cg15BackupBox.checked,
  });
  const r = reply.value;
  // Refused as the check was not passed: the check's first reason under the
  // window's text (the command line's words would offer a force the page
  // does not have).
  if (r.error === T.fpaUnfit && reasons.length) return failed({ ...r, detail: reasons[0] });
  if (reply.tag !== 'done') return failed(r);
  results.clear();
  withSums(reply.id, r.files);
  askSums(reply.id);
  const [patched, ...side] = r.files;
  results.show(words.saveYourPatchedFirmware(), words.savePatchedNote());
  results.showMain(patched, null);
  for (const file of side) results.listSide(file, null);
  say(words.patchedReadyToSave({ file: patched.saveAs, size: patched.sizeText }));
  hide();
  await message(r.message);
  await form.fullReset();
  results.present();
}

// The view's captions, its controls wired, and its report let go with the
// CG15 file it was checked against.
view.label.textContent = words.fpaPatchLabel();
view.apply.textContent = words.applyFpaButton();
view.undoLabel.textContent = T.createFpaPatchWithUndo.replace('&', '');
const check = reportingFailures(checkFpa);
// The script chosen stays shown in its chooser, as the verify's files do.
view.chooser.addEventListener('change', () => view.chooser.files[0] && check(view.chooser.files[0]));
view.apply.addEventListener('click', reportingFailures(applyFpa));
onCg15Change(hide);
