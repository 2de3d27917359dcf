// The window's controls, as the page's HTML names them, and the six slots'
// rows of controls.
export const $ = (id) => document.getElementById(id);

export const slotCount = 6;
export const slots = [];
for (let k = 1; k <= slotCount; ++k) {
  slots.push({
    row: $('Slot' + k), left: $('Panel' + 2 * k), backup: $('CheckBox' + (k + 1)), load: $('Button' + (k + 1)),
    reset: $('Button' + (k + 11)), right: $('Panel' + (2 * k + 1)), dialog: $('OpenDialog' + (k + 1)),
  });
}
