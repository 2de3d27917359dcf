// What the page holds: the files loaded, as the core's session holds them,
// and the folder for the side files of a write-back. Only this module
// changes it, through the functions below; the others read it as `state`.
import { slotCount } from './controls.js';

const held = {
  cg15Loaded: false,
  cg15: null,  // { name, handle, sums, file } as loaded
  stringIds: [],
  styleNames: [],  // the styles in the CG15 file's slots
  slotLoaded: new Array(slotCount).fill(false),  // whether each slot holds a file in the core's session
  slotFiles: new Array(slotCount).fill(null),  // { name, styleName, sums, file } of each slot's file
  multiFont: null,  // { name, usable, sums, file } of the MultiFont data file last given
  sideFolder: null,  // where the side files of a write-back go
};

// A view that reads what is held; the lists are copies.
export const state = Object.freeze({
  get cg15Loaded() { return held.cg15Loaded; },
  get cg15() { return held.cg15; },
  get stringIds() { return [...held.stringIds]; },
  get styleNames() { return [...held.styleNames]; },
  get slotLoaded() { return [...held.slotLoaded]; },
  get slotFiles() { return [...held.slotFiles]; },
  get multiFont() { return held.multiFont; },
  get sideFolder() { return held.sideFolder; },
});

// What a view shows of the CG15 file (a report checked against it, say)
// holds for that file only: each view that shows such a thing asks to be
// told when the file changes, and lets it go then. The callers that change
// the file need know nothing of the views.
const cg15Watchers = [];
export function onCg15Change(watcher) {
  cg15Watchers.push(watcher);
}
function cg15Changed() {
  for (const watcher of cg15Watchers) watcher(state);
}

// A CG15 file the core loaded, with what it read of its slots.
export function cg15Loaded(loaded, { stringIds, styleNames }) {
  held.cg15 = loaded;
  held.cg15Loaded = true;
  held.stringIds = stringIds;
  held.styleNames = styleNames;
  cg15Changed();
}
// No CG15 file is loaded any more (a reset); `forget`: nor is the file the
// page was given remembered (a full reset, or a file that is not one).
export function cg15Gone(forget) {
  held.cg15Loaded = false;
  if (forget) held.cg15 = null;
  cg15Changed();
}
export function slotFileLoaded(k, loaded) {
  held.slotLoaded[k - 1] = true;
  held.slotFiles[k - 1] = loaded;
}
export function slotEmptied(k) {
  held.slotLoaded[k - 1] = false;
  held.slotFiles[k - 1] = null;
}
export function multiFontGiven(given) {
  held.multiFont = given;
}
export function sideFolderChosen(folder) {
  held.sideFolder = folder;
}
// The checksums of a file held, once the core has taken them.
export function sumsTaken(loaded, sums) {
  loaded.sums = sums;
}
