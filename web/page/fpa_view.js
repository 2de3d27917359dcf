// An FPA patch given beside the CG15 file loaded: checked as soon as it is
// chosen, its report shown in the core's words (the verdict, each reason
// it does not suit the file, then the report line by line), and applied to
// the CG15 file, whose patched copy is offered for saving as a patch's is.
import { controls } from './controls.js';
import * as form from './form.js';
import { ReadError, readFile } from './reading.js';
import * as results from './results.js';
import { state } from './state.js';
import { say, message, failed } from './status.js';
import { T, words } from './texts.js';
import { bridge, withSums, askSums } from './worker_bridge.js';

// The script checked last, to apply, and the reasons its check gave.
let checked = null;
let reasons = [];

// No report stands: none is shown, and no script is chosen.
function hide() {
  checked = null;
  form.forgetFpaScript();
  controls.fpaVerdict.textContent = '';
  controls.fpaReportText.textContent = '';
}

function showReport(names, r) {
  const box = controls.fpaVerdict;
  box.textContent = '';
  controls.fpaReportTitle.textContent = words.fpaAgainst(names);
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
  // The report's lines each on its own, so that a line that wraps on a
  // narrow screen hangs under its start, and nothing scrolls sideways.
  const text = controls.fpaReportText;
  text.textContent = '';
  for (const line of r.text.replace(/\n$/, '').split('\n')) {
    const span = document.createElement('span');
    span.className = 'report-line';
    span.textContent = line + '\n';
    text.append(span);
  }
  controls.fpaReport.hidden = false;
}

// The chooser shows the script whose report stands, where the browser lets
// a page set a chooser's files.
function restoreChosen(file) {
  try {
    const chosen = new DataTransfer();
    chosen.items.add(file);
    controls.fpaChooser.files = chosen.files;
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
}

// The script checked last, applied to the CG15 file: a script the check
// did not pass is refused with the check's reason, and nothing is made.
async function applyFpa() {
  if (!checked || controls.fpaReport.hidden || !state.cg15Loaded) return;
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

function offerFpa() {
  controls.fpaLabel.textContent = words.fpaPatchLabel();
  controls.fpaApplyButton.textContent = words.applyFpaButton();
  controls.fpaUndoLabel.textContent = T.createFpaPatchWithUndo.replace('&', '');
}
export { offerFpa, checkFpa, applyFpa };
