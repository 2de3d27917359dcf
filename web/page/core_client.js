// The core's commands, asked of the worker it runs in: each call a message,
// each answer the one with its id.
import * as status from './status.js';

let worker = null;
const pending = new Map();  // id: { op, args, resolve, posted }, in the order asked
let nextId = 1;
// While a new worker is given the files the old one held, what else is
// asked waits: a command clicked at once after a Cancel would otherwise
// run on a worker that holds only some of them (no CG15 file yet, or
// fewer slots) and patch what the page does not show.
let reloading = false;
function post(id) {
  const asked = pending.get(id);
  asked.posted = true;
  worker.postMessage({ id, op: asked.op, args: asked.args }, asked.transfer || []);
}
let source = null;
function start() {
  const inline = document.getElementById('worker-source');  // the page built as one file
  if (inline) {
    source = source || URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' }));
    worker = new Worker(source);
  } else {
    // The first worker's script began to load with the page.
    worker = worker ? new Worker('worker.js') : self.tintwrightWorker;
  }
  worker.onmessage = ({ data }) => {
    if (data.progress) {
      status.progress(data.progress);
      return;
    }
    const { resolve } = pending.get(data.id);
    pending.delete(data.id);
    status.progressEnded();
    resolve(data);
  };
}
// Ends the work under way (the worker runs what it is asked in order:
// the first answer awaited): the worker is stopped and a new one
// started, the answer is that it was cancelled ({ error, cancelled }, in
// the words `said` gives for it), and once `reload` has given the new
// worker what the old one held, the new one is asked what waited.
async function cancel(said, reload) {
  worker.terminate();
  const running = [...pending.entries()].find(([, asked]) => asked.posted);
  if (running) pending.delete(running[0]);
  for (const asked of pending.values()) asked.posted = false;
  status.progressEnded();
  start();
  if (running) running[1].resolve({ result: { error: said(running[1].op), cancelled: true } });
  reloading = true;
  try {
    await reload((op, args) => callTimed(op, args, null, true).then((d) => d.result));
  } finally {
    reloading = false;
    for (const [id, asked] of pending) if (!asked.posted) post(id);
  }
}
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
// `now`: asked by the reload after a Cancel, which others wait for.
function callTimed(op, args, transfer, now) {
  return new Promise((resolve) => {
    const id = nextId++;
    pending.set(id, { op, args, resolve, transfer, posted: false });
    if (!reloading || now) post(id);
  });
}
const call = (op, args, transfer) => callTimed(op, args, transfer).then((d) => d.result);
// Each file of a command's answer, with the promise of its checksums,
// which the worker takes when asked (askSums).
function withSums(id, files) {
  const all = lateSums(id).promise;
  files.forEach((file, i) => { file.sumsReady = all.then((sums) => sums[i]); });
  return files;
}
function askSums(id) {
  call('writtenSums', { id }).then((sums) => lateSums(id).resolve(sums));
}
export { start, cancel, call, callTimed, withSums, askSums };
