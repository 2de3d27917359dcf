// The window's controls, named for what they are. The design's names
// (CheckBox9, Button11, ...) are the elements' ids in index.html and are
// used here only: the other modules ask for `controls.multiFontBox`,
// `controls.slotLoadButton(k)` and the like.
const $ = (id) => document.getElementById(id);

export const slotCount = 6;
const slotNumbers = Array.from({ length: slotCount }, (_, i) => i + 1);
// Each slot's row of controls, by its number (1 to 6), in the design's
// numbering: slot k's panels are 2k and 2k + 1, its box, load button and
// chooser k + 1, its reset button k + 11.
const slotRows = slotNumbers.map((k) => ({
  row: $('Slot' + k), style: $('Panel' + 2 * k), backup: $('CheckBox' + (k + 1)), load: $('Button' + (k + 1)),
  reset: $('Button' + (k + 11)), stringId: $('Panel' + (2 * k + 1)), chooser: $('OpenDialog' + (k + 1)),
  saveStyle: $('SaveStyle' + k),
}));
const slot = (k) => slotRows[k - 1];

export const controls = Object.freeze({
  slotNumbers,
  // The CG15 row.
  firmwareName: $('Panel1'),
  cg15BackupBox: $('CheckBox1'),
  loadCg15Button: $('Button1'),
  cg15Chooser: $('OpenDialog1'),
  resetCg15Button: $('Button11'),
  fullResetButton: $('Button18'),
  namesNotice: $('Panel14'),
  // A slot's row, and its controls: the style the CG15 file holds there,
  // the backup box, the load button (its caption the style loaded), the
  // reset, the string id, the file chooser and the link that saves the style.
  slotRow: (k) => slot(k).row,
  slotStylePanel: (k) => slot(k).style,
  slotBackupBox: (k) => slot(k).backup,
  slotLoadButton: (k) => slot(k).load,
  slotResetButton: (k) => slot(k).reset,
  slotStringIdPanel: (k) => slot(k).stringId,
  slotChooser: (k) => slot(k).chooser,
  slotSaveStyleLink: (k) => slot(k).saveStyle,
  // The slot whose row this is, or 0.
  slotOfRow: (row) => slotRows.findIndex((s) => s.row === row) + 1,
  // The options.
  storeNamesBox: $('CheckBox8'),
  multiFontBox: $('CheckBox9'),
  blankScreenBox: $('CheckBox10'),
  multiFontButton: $('MultiFontFile'),
  multiFontChooser: $('OpenDialogMultiFont'),
  // The boxes of the options and the commands, which a full reset sets as
  // the page opened with them.
  optionBoxes: () => [...document.querySelectorAll('.options>.check>input,.commands>.check>input')],
  // The commands, the menu and its items that stand for the commands' buttons.
  patchButton: $('Button8'),
  fpaButton: $('Button9'),
  aboutItem: $('MenuItem4'),
  menuItemsForButtons: () => [...document.querySelectorAll('[data-runs]')]
    .map((item) => ({ item, button: $(item.dataset.runs) })),
  // What the page tells: the status line and the sign of work (held in
  // view together), and the message box with the line under its text.
  answers: $('Answers'),
  status: $('Status'),
  busy: $('Busy'),
  busyBar: $('BusyBar'),
  busyText: $('BusyText'),
  busyCancel: $('BusyCancel'),
  messageBox: $('MessageBox'),
  messageText: $('MessageText'),
  messageDetail: $('MessageDetail'),
  messageOk: $('MessageOk'),
  // The files-loaded table.
  inputsTable: $('InputsTable'),
  inputsList: $('InputsList'),
  inputsEmpty: $('InputsEmpty'),
  // The results panel and its "Save all" row.
  results: $('Results'),
  resultsTitle: $('ResultsTitle'),
  resultsNote: $('ResultsNote'),
  resultsMain: $('ResultsMain'),
  resultsList: $('ResultsList'),
  resultsVerdict: $('ResultsVerdict'),
  saveAllRow: $('SaveAllRow'),
  saveAllButton: $('SaveAll'),
  saveAllZipButton: $('SaveAllZip'),
  saveAllWhere: $('SaveAllWhere'),
  // The box that compares an expected SHA-256 with those shown.
  compareTitle: $('CompareTitle'),
  compareForm: $('CompareForm'),
  compareLabel: $('CompareLabel'),
  compareInput: $('CompareInput'),
  compareButton: $('CompareButton'),
  // Verify a patched file.
  verifyPatchedChooser: $('VerifyPatched'),
  verifyOriginalChooser: $('VerifyOriginal'),
  verifyButton: $('VerifyButton'),
  verifyVerdict: $('VerifyVerdict'),
});
