// The worker the page runs the core in: each message a request for one
// command ({ id, name, request }): a row of the core's, or one of the
// worker's own functions (worker_functions.js), run by worker.js on the one
// instance of the core module; each answer is posted with the id it was
// asked with, tagged (see worker_bridge.js), and so is each word of its
// progress.
// The core's options come first: served as a folder, the fetch of its
// WebAssembly begins before the module's script runs (see core_fetched.js).
import { coreOptions } from 'tintwright-core-options';
import createTintwright from 'tintwright-core';
import { commandsOf } from './worker.js';
import { workerFunctions } from './worker_functions.js';
import { readerName, readerOf, serveReads } from './worker_read_ahead.js';
import { warmUp } from './worker_warm_up.js';
import { wordsOf } from './words.js';

// Started under the reader's name, this script only reads blocks of Files
// for the one that started it (see worker_read_ahead.js), and its core
// never starts.
const reader = self.name === readerName;
if (reader) serveReads();
// The compiled module, where the options instantiate it, for another
// instance (the warm-up's) to share.
let compiled = null;
const firstOptions = !coreOptions.instantiateWasm ? coreOptions : {
  instantiateWasm: (imports, done) => coreOptions.instantiateWasm(imports, (instance, module) => {
    compiled = module;
    done(instance, module);
  }),
};
// The glue makes the options it is given the instance, so another one gets
// options of its own.
const anotherOptions = () => (!compiled ? { ...coreOptions } : {
  instantiateWasm(imports, done) {
    WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
    return {};
  },
});
const cores = reader ? new Promise(() => {}) : createTintwright(firstOptions);
const reading = readerOf(self.location.href);
const commands = cores.then((core) => commandsOf(core, { readBlock: reading.read }));
// The core's rows, by their names.
const rows = cores.then((core) => new Set(core.commandRows().map((row) => row.name)));

// An answer's tag: a failure carries its error; a refusal an outcome with
// no files (a file that is not one, nothing to patch); the rest is done,
// a patch that kept its ".tmp" among them.
function tagOf(value) {
  if (value && typeof value === 'object' && value.error !== undefined) return 'error';
  if (value && typeof value === 'object' && value.outcome !== undefined && !value.files) return 'refused';
  return 'done';
}

// A patch or a script made from a file that changed since it was loaded
// would mix the bytes read then with those there now, or offer files that
// cannot be read: the files are checked before the command reads them and
// again before its files are offered, and a change is told as one (not
// as the read error a read of such a file fails with). The worker's table
// of rows says which rows read them (ops.readsGiven).
// A changed CG15 file gets the window's own text in the message box; the
// status line names every file that changed.
const words = cores.then((core) => wordsOf(core.pageTexts()));
const changedAnswer = async (core, ops, said) => {
  const { names, cg15 } = await ops.changedFiles();
  if (!names.length) return null;
  const count = names.length;
  const changed = said.changedFiles({ files: names.join(said.listSeparator()), count });
  return {
    error: cg15 ? core.texts().fileChanged : said.nothingMadeFrom({ changed, count }),
    detail: said.nothingMade({ changed, count }),
  };
};
// The files each row wrote (a patch, a script, an apply), until the page
// asks for their checksums.
const written = new Map();
// Work that reads much tells the page how far it is, from its second
// second on, a few times a second.
const tellProgress = (core, id, total) => {
  const started = performance.now();
  let done = 0;
  let told = 0;
  core.layeredFiles.onRead = total <= 0 ? null : (bytes) => {
    done = Math.min(total, done + bytes);
    const now = performance.now();
    if (now - started < 1000 || now - told < 200) return;
    told = now;
    self.postMessage({ id, progress: { done, total, doneText: core.sizeText(done), totalText: core.sizeText(total) } });
  };
};
// Where a request's time went, posted with its answer for the page's
// figures (web/tools/bench_page.py), in milliseconds: the checks for
// changed files, the command's run, and of that the reads of the user's
// files (their slices, and all reads with the copies into the module), the
// files taken out of the file system, then the Files made of them; and
// when it was posted, on the clock that every context of the page shares.
const spentOn = () => ({ checksMs: 0, runMs: 0, slices: 0, sliceMs: 0, readMs: 0, takeMs: 0, filesMs: 0 });
const answer = (id, value, coreMs, spent) => self.postMessage({
  id, tag: tagOf(value), value, coreMs, spent: spent && { ...spent, postedAt: performance.timeOrigin + performance.now() },
});
// The run of `work` (its value, or the promise of it), added to `spent`,
// with the reads it made.
async function timed(core, spent, work) {
  const reads = core.layeredFiles.spent;
  Object.assign(reads, { slices: 0, sliceMs: 0, readMs: 0 });
  const started = performance.now();
  try {
    return await work();
  } finally {
    spent.runMs += performance.now() - started;
    spent.slices += reads.slices;
    spent.sliceMs += reads.sliceMs;
    spent.readMs += reads.readMs;
  }
}
// The code of a patch is compiled once the first CG15 file's checksums are
// taken, while the user chooses the styles (see worker_warm_up.js): a
// moment later, so that the page has shown the load before the warm-up
// competes with it for the processor.
const warmUpAfterMs = 50;
let warmedUp = false;
let loadedFile = null;
function warmUpAfter(name, request, value) {
  if (name === 'loadCg15' && tagOf(value) === 'done' && request.file) loadedFile = request.file;
  if (name !== 'sums' || request.slot !== 0 || !loadedFile || warmedUp) return;
  warmedUp = true;
  setTimeout(() => warmUp(loadedFile, anotherOptions()).catch(() => {}), warmUpAfterMs);
}
// The page asks whether a patch or a script can run right before it asks
// for it, on the same click: the check for changed files that must come
// before the command starts then, while the page is told, and the command
// takes its answer when it is the very next request and comes at once.
// (Whatever changes after the check, the check after the command sees.)
const earlyFor = 100;  // milliseconds
let checkedEarly = null;  // { row, at, answer }
function checkEarlyAfter(core, ops, said, name, request) {
  if (name !== 'refusal' || !['patch', 'fpa'].includes(request.command)) return;
  const early = { row: request.command, at: performance.now(), answer: changedAnswer(core, ops, said) };
  early.answer.catch(() => {});
  checkedEarly = early;
}
async function handle({ id, name, request }) {
  const spent = spentOn();
  const early = checkedEarly;
  checkedEarly = null;
  try {
    const ops = await commands;
    const core = await cores;
    const said = await words;
    const row = (await rows).has(name);
    if (!row && !workerFunctions.includes(name)) throw new TypeError(name);  // no command of the page's
    if (name === 'writtenSums') {
      // Asked for once the page has done what must come first (a write
      // back checks the user's file before anything else waits here).
      const files = written.get(request.id) || [];
      written.delete(request.id);
      tellProgress(core, id, files.reduce((sum, file) => sum + (ops.sumsKnown(file) ? 0 : file.blob.size), 0));
      answer(id, await timed(core, spent, async () => {
        const sums = [];
        for (const file of files) sums.push(await ops.sumsOfWritten(file));
        return sums;
      }), undefined, spent);
      return;
    }
    // A CG15 file's checksums are read ahead, by a reader that takes a
    // moment to start: it starts with the load.
    if (name === 'loadCg15' && request.file && request.file.size > core.layeredFiles.block) reading.start();
    if (!row) tellProgress(core, id, ops.readsOf(name, request));
    const started = performance.now();
    const readsGiven = row && ops.readsGiven(name);
    const changedBefore = readsGiven && (await (early && early.row === name && performance.now() - early.at < earlyFor
      ? early.answer : changedAnswer(core, ops, said)));
    if (changedBefore) {
      answer(id, changedBefore);
      return;
    }
    let result = await timed(core, spent, () => (row ? ops.run(name, request, (total) => tellProgress(core, id, total))
      : ops[name](request)));
    if (row) spent.takeMs = ops.takeMs;
    if (readsGiven) result = (await changedAnswer(core, ops, said)) || result;
    const coreMs = performance.now() - started;
    spent.checksMs = coreMs - spent.runMs;
    // Each file goes to the page as a Blob, made here: the copy a Blob
    // takes of the bytes written costs a moment, better spent off the
    // page's thread, and the page makes its address at once. Their
    // checksums follow when the page asks, while it already shows the files.
    const files = [];
    for (const file of (result && result.files) || []) {
      file.blob = ops.blobOfWritten(file);
      files.push({ base: file.base, bytes: file.bytes, blob: file.blob });
      delete file.bytes;
      delete file.parts;
      delete file.base;
    }
    if (files.length && row) written.set(id, files);
    spent.filesMs = performance.now() - started - coreMs;
    answer(id, result, coreMs, spent);
    warmUpAfter(name, request, result);
    checkEarlyAfter(core, ops, said, name, request);
  } catch (e) {
    answer(id, { error: String(e && e.message ? e.message : e) });
  }
}
// One request at a time, in the order asked: a request that waits on a
// read of the user's files (the check for changed files) holds back the
// next, which would otherwise run on the core in between.
let handled = Promise.resolve();
if (!reader) {
  self.onmessage = ({ data }) => {
    handled = handled.then(() => handle(data));
  };
}
