// The page's side of Tintwright: the window's controls and resets, with the
// core running in a worker. Every message, file, checksum and saved name
// comes from the core; the page only shows it, offers it for saving or
// writes it where the user allowed it.
// The page's scripts share one namespace, self.tintwright, which this one
// opens with what they all use: the core's texts, the controls of the six
// slots and what the page holds. The scripts run in the order build_site.py
// lists them, as one script.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const slotCount = 6;
  const slots = [];
  for (let k = 1; k <= slotCount; ++k) {
    slots.push({
      row: $('Slot' + k), left: $('Panel' + 2 * k), backup: $('CheckBox' + (k + 1)), load: $('Button' + (k + 1)),
      reset: $('Button' + (k + 11)), right: $('Panel' + (2 * k + 1)), dialog: $('OpenDialog' + (k + 1)),
    });
  }
  const state = {
    cg15Loaded: false,
    cg15: null,  // { name, handle, sums, file } as loaded
    stringIds: [],
    styleNames: [],  // the styles in the CG15 file's slots
    slotLoaded: new Array(slotCount).fill(false),  // whether each slot holds a file in the core's session
    slotFiles: new Array(slotCount).fill(null),  // { name, styleName, sums, file } of each slot's file
    multiFont: null,  // { name, usable, sums, file } of the MultiFont data file last given
    sideFolder: null,  // where the side files of a write-back go
  };
  self.tintwright = { T: JSON.parse($('texts').textContent), $, slotCount, slots, state };
})();
