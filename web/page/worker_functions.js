// The worker's own functions: what the page asks of its worker that is no
// command of the core (the core's commands, its rows, run through the
// worker's one run op): placing the user's files, their checksums, the
// checks before a file goes back over the user's, where dropped files go,
// which files are read at all, sizes in words and how much of a ZIP
// archive given is read. The page's bridge has one function for each of
// these and for each row; the worker answers each by this list.
export const workerFunctions = Object.freeze([
  'ready',
  'loadCg15',
  'loadSlot',
  'multiFont',
  'multiFontSums',
  'sums',
  'refusal',
  'writtenSums',
  'styles',
  'writeBackRefusal',
  'checkWriteBack',
  'sizeRefusal',
  'sizeTexts',
  'archiveBounds',
  'planDrop',
  'dropSummary',
]);
