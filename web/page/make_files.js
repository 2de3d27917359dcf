// The two commands that make files: Patch CG15 File (offered to save, or
// written back over the user's file where the browser lets it) and Create
// FPA Patch.
import { controls } from './controls.js';
import * as form from './form.js';
import * as results from './results.js';
import { sideFolderChosen, state } from './state.js';
import { words } from './texts.js';
import { say, message, failed } from './status.js';
import * as verdictView from './verdict_view.js';
import * as writeBack from './write_back.js';
import { bridge, withSums, askSums } from './worker_bridge.js';

// The box by Create FPA Patch that asks for the script's undo too: read by
// this command only, so found here.
const undoBox = document.getElementById('FpaUndoBox');

async function patchCg15() {
  const { tag: before, value: refusal } = await bridge.refusal({ command: 'patch', ...form.request() });
  if (before === 'refused') {
    say(words.nothingToPatchYet());
    return message(refusal.message);
  }
  const started = performance.now();
  const handle = state.cg15.handle;
  let inPlace = false;
  if (handle) {
    // Both asked first, while the click still counts as the user's.
    inPlace = await writeBack.mayWrite(handle).catch(() => false);
    if (inPlace && !state.sideFolder && window.showDirectoryPicker) {
      try {
        sideFolderChosen(await window.showDirectoryPicker({ id: 'tintwright-backups', mode: 'readwrite' }));
      } catch (e) { /* cancelled or not allowed: the side files become downloads */ }
    }
    if (inPlace) {
      const { value: changed } = await bridge.writeBackRefusal({ now: await writeBack.stampNow() });
      if (changed) return message(changed);
    }
  }
  // The core checks what the patch wrote, and words its verdict, for the page.
  const reply = await bridge.patch({ ...form.request(), verify: true, shown: true });
  const replied = performance.now() - started;
  const r = reply.value;
  if (reply.tag === 'error') return failed(r);
  if (reply.tag === 'refused') return message(r.message);
  results.clear();
  withSums(reply.id, r.files);
  let text = r.message;
  // The main file first, then the backup of the firmware and the old
  // styles by slot, as the core lists them.
  const [patched, ...side] = r.files;
  const folder = inPlace && state.sideFolder && (await writeBack.mayWrite(state.sideFolder)) ? state.sideFolder : null;
  let wroteBack = false;
  let sumsAsked = false;
  if (inPlace) {
    // Once more just before writing: the core lets the patch go over the
    // user's file only while it is the one loaded.
    const { value: check } = await bridge.checkWriteBack({ now: await writeBack.stampNow() });
    text = check.message;
    if (check.write) {
      if (folder) for (const file of side) await writeBack.writeInto(folder, file);
      // The results are read from the loaded file, which the write-back
      // replaces: their checksums are taken first, and the backups left
      // to save are copied off it.
      askSums(reply.id);
      sumsAsked = true;
      const sums = await Promise.all(r.files.map((file) => file.sumsReady));
      if (sums.some((s) => !s)) {
        // Cancelled meanwhile: nothing more is written.
        text = words.cancelledBeforeWriteBack();
      } else {
        if (!folder) for (const file of side) file.blob = await writeBack.detached(file.blob);
        try {
          await writeBack.writeWhole(handle, patched.blob);
          wroteBack = true;
        } catch (e) {
          text = check.messageIfNotWritten;
        }
      }
    }
  }
  if (!sumsAsked) askSums(reply.id);
  if (wroteBack) {
    results.show(words.writtenToYourFiles(), folder
      ? words.replacedBackupsInFolder({ folder: folder.name })
      : words.replacedSaveBackups());
    results.showMain(patched, words.writtenBackOverLoaded());
    for (const file of side) results.listSide(file, folder ? words.savedInFolder({ folder: folder.name }) : null);
  } else {
    results.show(words.saveYourPatchedFirmware(), words.savePatchedNote());
    results.showMain(patched, null);
    for (const file of side) results.listSide(file, null);
  }
  if (r.verdict) verdictView.show(controls.resultsVerdict, r.verdict, words.whatThePatchChanged());
  say(wroteBack ? words.patchedWrittenBack({ file: patched.name, size: patched.sizeText })
    : words.patchedReadyToSave({ file: patched.saveAs, size: patched.sizeText }));
  document.documentElement.dataset.lastCoreMs = String(reply.coreMs);
  document.documentElement.dataset.lastReplyMs = String(replied);
  document.documentElement.dataset.lastClickMs = String(performance.now() - started);
  await message(text);
  await form.fullReset();
  results.present();
}

async function createFpa() {
  const { tag: before, value: refusal } = await bridge.refusal({ command: 'fpa', ...form.request() });
  if (before === 'refused') {
    say(words.nothingForFpaYet());
    return message(refusal.message);
  }
  // With its undo where the box asks for it: offered beside the script.
  const undo = undoBox.checked;
  const reply = await bridge.fpa({ ...form.request(), undo });
  const r = reply.value;
  if (reply.tag === 'error') return failed(r);
  if (reply.tag === 'refused') return message(r.message);
  results.clear();
  withSums(reply.id, r.files);
  askSums(reply.id);
  const [script, ...side] = r.files;
  // The script's undo stands first beside it, before the style backups.
  const undoScript = undo ? side.find((file) => file.kind === 'script') : null;
  if (undoScript) undoScript.role = words.undoScriptRole();
  results.show(words.saveYourFpaScript(), words.saveFpaNote());
  results.showMain(script, null);
  for (const file of side) results.listSide(file, null);
  say(words.fpaReadyToSave({ file: script.saveAs, size: script.sizeText }));
  await message(undoScript ? words.fpaCreatedWithUndo({ file: undoScript.name }) : r.message);
  await form.fullReset();
  results.present();
}
export { patchCg15, createFpa };
