// The window's form: the CG15 row, the six slots and the options, with
// their resets, and the request a command takes from them.
import { controls } from './controls.js';
import * as inputsTable from './inputs_table.js';
import { cg15Gone, slotEmptied, state } from './state.js';
import * as styleLinks from './style_links.js';
import { T, words } from './texts.js';
import { bridge } from './worker_bridge.js';

function showRightPanel(k) {
  const panel = controls.slotStringIdPanel(k);
  if (!state.cg15Loaded) panel.textContent = T.cg15NotLoaded;
  else if (state.slotLoaded[k - 1]) panel.textContent = state.stringIds[k - 1];
  else panel.textContent = T.awaitingSpColour;
}
// Each slot is a group named by its number and its current style; its
// load button says what it does for that slot.
function nameSlot(k) {
  const file = state.slotFiles[k - 1];
  let name = words.slotGroup({ slot: k });
  if (state.cg15Loaded) name += words.slotGroupStyle({ style: state.styleNames[k - 1] });
  if (file) name += words.slotGroupReplaced({ style: file.styleName });
  controls.slotRow(k).setAttribute('aria-label', name);
  controls.slotLoadButton(k).setAttribute('aria-label', file
    ? words.slotLoadLoaded({ style: file.styleName, slot: k, file: file.name })
    : words.slotLoadEmpty({ slot: k }));
}
// Each slot's block shows its number, where the rows stack (see style.css).
function numberSlots() {
  for (const k of controls.slotNumbers) controls.slotRow(k).dataset.slot = words.slotGroup({ slot: k });
}
function nameSlots() {
  for (const k of controls.slotNumbers) nameSlot(k);
}
function showCg15NotLoaded() {
  styleLinks.clear();
  controls.cg15BackupBox.checked = false;
  controls.namesNotice.hidden = true;
  controls.firmwareName.textContent = T.cg15NotLoaded;
  for (const k of controls.slotNumbers) {
    controls.slotStylePanel(k).textContent = T.cg15NotLoaded;
    controls.slotStringIdPanel(k).textContent = T.cg15NotLoaded;
  }
  nameSlots();
  inputsTable.show();
}
function emptySlot(k) {
  slotEmptied(k);
  controls.slotBackupBox(k).checked = false;
  controls.slotLoadButton(k).textContent = T.clickToLoad;
  showRightPanel(k);
  nameSlot(k);
  inputsTable.show();
}
function fullReset() {
  cg15Gone(true);
  showCg15NotLoaded();
  for (const k of controls.slotNumbers) emptySlot(k);
  // Every option and command box as the page opened with it.
  for (const box of controls.optionBoxes()) box.checked = box.defaultChecked;
  return bridge.resetAll();
}
// The boxes as the core's patch and script take them (commands/rows/request.h).
function request() {
  return {
    styleBackup: state.slotLoaded.map((loaded, i) => loaded && controls.slotBackupBox(i + 1).checked),
    backupCg15: controls.cg15BackupBox.checked,
    storeNames: controls.storeNamesBox.checked,
    multiFont: controls.multiFontBox.checked,
    blankScreen: controls.blankScreenBox.checked,
  };
}
export {
  showRightPanel, numberSlots, nameSlot, nameSlots, showCg15NotLoaded, emptySlot, fullReset, request,
};
