// Loading the files the user gives: the CG15 file, a slot's SpColour file
// and the MultiFont data file, each shown as the core answers its load.
import { controls } from './controls.js';
import * as form from './form.js';
import * as inputsTable from './inputs_table.js';
import { loading } from './reading.js';
import * as results from './results.js';
import { cg15Gone, cg15Loaded, multiFontGiven, slotFileLoaded, state, sumsTaken } from './state.js';
import { say, message } from './status.js';
import * as styleLinks from './style_links.js';
import { T, words } from './texts.js';
import { bridge } from './worker_bridge.js';

async function cg15File(file, handle) {
  results.clear();
  const started = performance.now();
  return loading(file, async () => {
    const stamp = { size: file.size, lastModified: file.lastModified };
    const { tag, value: r } = await bridge.loadCg15({ name: file.name, file, stamp });
    if (tag === 'error') {
      say(r.refused || words.couldNotLoad({ file: file.name }));
      await message(r.error);
      return false;
    }
    if (tag === 'refused') {
      say(r.refused);
      cg15Gone(true);
      styleLinks.clear();
      inputsTable.show();
      await message(r.message);
      for (const k of controls.slotNumbers) controls.slotStringIdPanel(k).textContent = T.cg15NotLoaded;
      form.nameSlots();
      return false;
    }
    const loaded = { name: file.name, handle: handle || null, sums: null, file };
    cg15Loaded(loaded, r);
    bridge.sums({ slot: 0 }).then(({ value: sums }) => {
      sumsTaken(loaded, sums);
      inputsTable.show();
    });
    controls.cg15BackupBox.checked = true;
    controls.firmwareName.textContent = r.firmwareName;
    for (const k of controls.slotNumbers) {
      controls.slotStylePanel(k).textContent = r.styleNames[k - 1];
      form.showRightPanel(k);
      form.nameSlot(k);
    }
    controls.namesNotice.textContent = r.namesNotice;
    controls.namesNotice.hidden = false;
    styleLinks.offer();
    inputsTable.show();
    say(words.loadedCg15({ file: file.name, firmware: r.firmwareName, size: r.sizeText }));
    document.documentElement.dataset.lastLoadMs = String(performance.now() - started);
    return true;
  });
}

async function slotFile(k, file) {
  results.clear();
  return loading(file, async () => {
    const { tag, value: r } = await bridge.loadSlot({ slot: k, name: file.name, file });
    if (tag === 'error') {
      say(r.refused || words.couldNotLoadIntoSlot({ file: file.name, slot: k }));
      await message(r.error);
      return false;
    }
    if (tag === 'refused') {
      say(r.refused);
      await message(r.message);
      form.emptySlot(k);
      return false;
    }
    const loaded = { name: file.name, styleName: r.styleName, sums: null, file };
    slotFileLoaded(k, loaded);
    bridge.sums({ slot: k }).then(({ value: sums }) => {
      sumsTaken(loaded, sums);
      inputsTable.show();
    });
    controls.slotBackupBox(k).checked = true;
    controls.slotLoadButton(k).textContent = r.styleName;
    form.showRightPanel(k);
    form.nameSlot(k);
    inputsTable.show();
    say(words.loadedIntoSlot({ file: file.name, slot: k, style: r.styleName }));
    return true;
  });
}

async function multiFontFile(file) {
  return loading(file, async () => {
    // The option follows the file last given: one that is not a MultiFont
    // data file turns it off rather than leaving it to fail the patch.
    const { value: usable } = await bridge.multiFont({ file });
    const { value: sums } = await bridge.multiFontSums();
    multiFontGiven({ name: file.name, usable, sums, file });
    controls.multiFontBox.disabled = !usable;
    if (!usable) controls.multiFontBox.checked = false;
    inputsTable.show();
    say(usable ? words.multiFontAccepted({ file: file.name }) : words.multiFontRefused({ file: file.name }));
    return usable;
  });
}

// After the worker was stopped (Cancel): the files the page holds, given
// to the new one as they were (each a reference to the user's file, so
// cheap), in the order they were loaded in; the checksums taken stay.
// Asked of `first` (the bridge's commands, asked before what else waits).
async function loadAgain(first) {
  if (state.multiFont) await first.multiFont({ file: state.multiFont.file });
  if (state.cg15Loaded && state.cg15) {
    const { file } = state.cg15;
    await first.loadCg15({ name: file.name, file, stamp: { size: file.size, lastModified: file.lastModified } });
  }
  for (const [i, loaded] of state.slotFiles.entries()) {
    if (loaded && state.slotLoaded[i]) await first.loadSlot({ slot: i + 1, name: loaded.file.name, file: loaded.file });
  }
}

// The CG15 file chosen, or a ZIP archive that holds it, given to `load`
// (file, handle).
async function chooseCg15(load) {
  if (window.showOpenFilePicker) {
    const [handle] = await window.showOpenFilePicker({
      types: [{ description: T.cg15FileType, accept: { 'application/octet-stream': ['.smg'] } },
        { description: words.zipArchiveType(), accept: { 'application/zip': ['.zip'] } }],
    });
    return load(await handle.getFile(), handle);
  }
  controls.cg15Chooser.click();
}
export { cg15File, slotFile, multiFontFile, loadAgain, chooseCg15 };
