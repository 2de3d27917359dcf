// The page's side of the worker the core runs in: one function per command,
// each of the core's rows (the page's HTML carries them as the core listed
// them when it was built) and each of the worker's own functions
// (worker_functions.js), each posting a request with an id and returning
// the promise of its answer, tagged:
//   { tag: 'done', value }     what the command came to (a patch with its
//                              files, ".tmp kept" among them);
//   { tag: 'refused', value }  a refusal ({ outcome, message }, with the
//                              status line as "refused" for a load);
//   { tag: 'error', value }    a failure ({ error, detail, ... }), or the
//                              command cancelled ({ error, cancelled }).
// Each answer also has the request's `id` and the time the core took
// (`coreMs`). A request's progress comes with its id too.
// A request ends early by its AbortSignal (`{ signal }`), or by the Cancel
// of its progress: the worker is stopped and a new one started, which is
// given the files the old one held before it is asked anything else.
import { workerFunctions } from './worker_functions.js';

const commands = [...JSON.parse(document.getElementById('commands').textContent).map((row) => row.name),
  ...workerFunctions];

let worker = null;
let source = null;
const pending = new Map();  // id: { name, request, transfer, resolve, posted, cancel }, in the order asked
let nextId = 1;
// What the page does around the requests (see startWorker).
let around = null;
// While a new worker is given the files the old one held, what else is
// asked waits: a command clicked at once after a Cancel would otherwise
// run on a worker that holds only some of them (no CG15 file yet, or
// fewer slots) and patch what the page does not show.
let reloading = false;

function post(id) {
  const asked = pending.get(id);
  asked.posted = true;
  worker.postMessage({ id, name: asked.name, request: asked.request }, asked.transfer || []);
}

function newWorker() {
  const inline = document.getElementById('worker-source');  // the page built as one file
  if (inline) {
    source = source || URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' }));
    worker = new Worker(source);
  } else {
    // The first worker's script began to load with the page.
    worker = worker ? new Worker('worker.js') : self.tintwrightWorker;
  }
  worker.onmessage = ({ data }) => {
    const asked = pending.get(data.id);
    if (!asked) return;  // cancelled meanwhile
    if (data.progress) {
      around.progress(data.progress, asked.name, asked.cancel);
      return;
    }
    pending.delete(data.id);
    around.progressEnded();
    asked.resolve({ tag: data.tag, value: data.value, id: data.id, coreMs: data.coreMs });
  };
}

// The first worker, and what the page does around the requests:
//   progress(progress, name, cancel)  shows how far a request is, with
//                                     what cancels it; progressEnded()
//                                     when it has ended;
//   cancelled(name)                   the words of a cancelled command;
//   reload(first)                     gives a new worker the files the
//                                     page holds, by first.loadCg15(...)
//                                     and the like, asked before the rest.
function startWorker(page) {
  around = page;
  newWorker();
}

// A request cancelled: one the worker runs ends the worker, and the new one
// is given what the old one held; the others asked are posted to it then.
async function cancel(id) {
  const asked = pending.get(id);
  if (!asked) return;
  pending.delete(id);
  const cancelled = { tag: 'error', value: { error: around.cancelled(asked.name), cancelled: true }, id };
  if (!asked.posted) {
    asked.resolve(cancelled);
    return;
  }
  worker.terminate();
  for (const other of pending.values()) other.posted = false;
  around.progressEnded();
  newWorker();
  asked.resolve(cancelled);
  reloading = true;
  try {
    await around.reload(commandsOf((name, request) => ask(name, request, { first: true })));
  } finally {
    reloading = false;
    for (const [other, waiting] of pending) if (!waiting.posted) post(other);
  }
}

// `first`: asked by the reload after a Cancel, which the others wait for.
// Each request ends by an AbortSignal of its own, which the Cancel of its
// progress aborts, and so does the caller's `signal`.
function ask(name, request, { signal, transfer, first } = {}) {
  return new Promise((resolve) => {
    const id = nextId++;
    const ending = new AbortController();
    const asked = { name, request, transfer, resolve, posted: false, cancel: () => ending.abort() };
    pending.set(id, asked);
    ending.signal.addEventListener('abort', () => cancel(id), { once: true });
    if (signal) {
      if (signal.aborted) return ending.abort();
      signal.addEventListener('abort', () => ending.abort(), { once: true });
    }
    if (!reloading || first) post(id);
  });
}

// bridge.loadCg15(request, { signal }), bridge.patch(...), ...: one for each
// command, each asking by `asking`.
const commandsOf = (asking) => Object.freeze(Object.fromEntries(commands.map((name) => [
  name, (request, options) => asking(name, request || {}, options)])));
const bridge = commandsOf(ask);

// The checksums of the files a command wrote come in a second answer,
// asked for by askSums.
const late = new Map();
function lateSums(id) {
  if (!late.has(id)) {
    let resolve;
    const promise = new Promise((r) => { resolve = r; });
    late.set(id, { promise, resolve: (sums) => { late.delete(id); resolve(sums); } });
  }
  return late.get(id);
}
// Each file of a command's answer, with the promise of its checksums,
// which the worker takes when asked (askSums).
function withSums(id, files) {
  const all = lateSums(id).promise;
  files.forEach((file, i) => { file.sumsReady = all.then((sums) => sums[i]); });
  return files;
}
function askSums(id) {
  bridge.writtenSums({ id }).then(({ value }) => lateSums(id).resolve(value));
}
export { bridge, startWorker, withSums, askSums };
