// The controls wired to their commands, the shortcuts, and the start: the
// worker, the installed page's files, the service worker.
import { isArchive } from './archives_given.js';
import { controls } from './controls.js';
import { listenForDrops, loadDropped } from './drops.js';
import * as form from './form.js';
import * as loads from './loads.js';
import * as makeFiles from './make_files.js';
import * as results from './results.js';
import { offerSaveAll } from './save_all.js';
import { cg15Gone, sideFolderChosen } from './state.js';
import { offerCompare } from './sha256_view.js';
import { say, message, reportingFailures, progress, progressEnded, cancelShownWork, watchAnswers } from './status.js';
import { T, words } from './texts.js';
import { verifyFiles } from './verify_files.js';
import './views.js';
import { bridge, startWorker } from './worker_bridge.js';

// Alt with a letter, on the physical key, in every browser and keyboard
// layout (an accesskey is Alt+Shift in some browsers, Ctrl+Option on a Mac):
// each control that names its key in aria-keyshortcuts, the last of those
// that name the same one (a command's button, after its menu item).
const shortcuts = {};
for (const control of document.querySelectorAll('[aria-keyshortcuts^="Alt+"]')) {
  const key = /^Alt\+([A-Z])$/.exec(control.getAttribute('aria-keyshortcuts'));
  if (key) shortcuts['Key' + key[1]] = control;
}
document.addEventListener('keydown', (e) => {
  if (!e.altKey || e.metaKey || !shortcuts[e.code] || controls.messageBox.open) return;
  e.preventDefault();
  shortcuts[e.code].click();
});

// The chooser is emptied even when the page is still working and says
// so: the same file chosen again must come as a new choice.
function pickFile(input, load) {
  const run = reportingFailures(load);
  input.addEventListener('change', () => {
    const file = input.files[0];
    input.value = '';
    if (file) run(file);
  });
}

// A ZIP archive chosen as the CG15 file loads as if dropped on its row.
const cg15Given = (file, handle) => (isArchive(file)
  ? loadDropped([{ file, folder: false, handle: null }], 'cg15') : loads.cg15File(file, handle));
controls.loadCg15Button.addEventListener('click', reportingFailures(() => loads.chooseCg15(cg15Given)));
pickFile(controls.cg15Chooser, (file) => cg15Given(file, null));
controls.resetCg15Button.addEventListener('click', reportingFailures(async () => {
  results.clear();
  if (!(await bridge.resetCg15()).value) return;
  cg15Gone(false);
  form.showCg15NotLoaded();
  say(words.cg15IsReset());
}));
controls.fullResetButton.addEventListener('click', reportingFailures(async () => {
  results.clear();
  await form.fullReset();
  say(words.everythingIsReset());
}));
controls.slotNumbers.forEach((k) => {
  controls.slotLoadButton(k).addEventListener('click', () => controls.slotChooser(k).click());
  pickFile(controls.slotChooser(k), (file) => loads.slotFile(k, file));
  controls.slotResetButton(k).addEventListener('click', reportingFailures(async () => {
    results.clear();
    if ((await bridge.resetSlot({ slot: k })).value) {
      form.emptySlot(k);
      say(words.slotIsReset({ slot: k }));
    }
  }));
});
controls.multiFontButton.addEventListener('click', () => controls.multiFontChooser.click());
pickFile(controls.multiFontChooser, loads.multiFontFile);
controls.patchButton.addEventListener('click', reportingFailures(makeFiles.patchCg15));
controls.verifyButton.addEventListener('click', reportingFailures(verifyFiles));
controls.fpaButton.addEventListener('click', reportingFailures(makeFiles.createFpa));
for (const { item, button } of controls.menuItemsForButtons()) {
  item.addEventListener('click', () => button.click());
}
controls.aboutItem.addEventListener('click', reportingFailures(() => message(T.about)));

// Cancel ends the core's work under way (the worker is stopped), and the
// page then holds the same files in a new one.
controls.busyCancel.addEventListener('click', cancelShownWork);

listenForDrops();
offerSaveAll();
offerCompare();
watchAnswers();
form.numberSlots();
startWorker({
  progress,
  progressEnded,
  cancelled: (command) => {
    say(words.cancelledFilesKept({ command }));
    return words.cancelled({ command });
  },
  reload: loads.loadAgain,
});
performance.mark('tintwright-interactive');  // controls answer; commands wait for the core
// Usable once the core has answered.
const ready = bridge.ready().then(() => {
  performance.mark('tintwright-usable');
  document.documentElement.dataset.ready = 'true';
});
// For tests and tools, the one name the page gives the window: load a CG15
// file by a handle, pick the side folder.
window.tintwright = Object.freeze({
  ready,
  loadCg15Handle: reportingFailures(async (handle) => loads.cg15File(await handle.getFile(), handle)),
  useSideFolder: sideFolderChosen,
});

// Files the system opens with the installed page go where dropped ones do.
if ('launchQueue' in window) {
  window.launchQueue.setConsumer(async ({ files }) => {
    if (!files || !files.length) return;
    const entries = await Promise.all(files.map(async (handle) => ({
      file: await handle.getFile(), folder: false, handle: Promise.resolve(handle),
    })));
    await ready;
    reportingFailures(() => loadDropped(entries, null))();
  });
}

if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
