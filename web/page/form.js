// The window's form: the CG15 row, the six slots and the options, with
// their resets, and the request a command takes from them.
import { $, slotCount, slots } from './controls.js';
import { call } from './core_client.js';
import * as inputsTable from './inputs_table.js';
import { cg15Gone, slotEmptied, state } from './state.js';
import * as styleLinks from './style_links.js';
import { T } from './texts.js';

function showRightPanel(k) {
  const s = slots[k - 1];
  if (!state.cg15Loaded) s.right.textContent = T.cg15NotLoaded;
  else if (state.slotLoaded[k - 1]) s.right.textContent = state.stringIds[k - 1];
  else s.right.textContent = T.awaitingSpColour;
}
// Each slot is a group named by its number and its current style; its
// load button says what it does for that slot.
function nameSlot(k) {
  const s = slots[k - 1];
  const file = state.slotFiles[k - 1];
  let name = 'Slot ' + k;
  if (state.cg15Loaded) name += ', ' + state.styleNames[k - 1];
  if (file) name += ', to be replaced by ' + file.styleName;
  s.row.setAttribute('aria-label', name);
  s.load.setAttribute('aria-label', file
    ? file.styleName + ': loaded into slot ' + k + ' from ' + file.name + '; load another SpColour file'
    : T.clickToLoad + ': a SpColour file for slot ' + k);
}
function nameSlots() {
  for (let k = 1; k <= slotCount; ++k) nameSlot(k);
}
function showCg15NotLoaded() {
  styleLinks.clear();
  $('CheckBox1').checked = false;
  $('Panel14').hidden = true;
  $('Panel1').textContent = T.cg15NotLoaded;
  for (const s of slots) {
    s.left.textContent = T.cg15NotLoaded;
    s.right.textContent = T.cg15NotLoaded;
  }
  nameSlots();
  inputsTable.show();
}
function emptySlot(k) {
  const s = slots[k - 1];
  slotEmptied(k);
  s.backup.checked = false;
  s.load.textContent = T.clickToLoad;
  showRightPanel(k);
  nameSlot(k);
  inputsTable.show();
}
function fullReset() {
  cg15Gone(true);
  showCg15NotLoaded();
  for (let k = 1; k <= slotCount; ++k) emptySlot(k);
  $('CheckBox8').checked = true;
  $('CheckBox9').checked = false;
  $('CheckBox10').checked = false;
  return call('reset');
}
// The boxes as the core's patch and script take them.
function request() {
  return {
    slots: state.slotLoaded.map((loaded, i) => (loaded ? { backup: slots[i].backup.checked } : null)),
    backup: $('CheckBox1').checked,
    storeNames: $('CheckBox8').checked,
    multiFont: $('CheckBox9').checked,
    blankScreen: $('CheckBox10').checked,
  };
}
export { showRightPanel, nameSlot, nameSlots, showCg15NotLoaded, emptySlot, fullReset, request };
