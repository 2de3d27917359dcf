// The core's commands, asked of the worker it runs in: each call a message,
// each answer the one with its id.
'use strict';
(() => {
  const tw = self.tintwright;
  let worker = null;
  const pending = new Map();
  let nextId = 1;
  function start() {
    const inline = document.getElementById('worker-source');  // the page built as one file
    worker = inline
      ? new Worker(URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' })))
      : self.tintwrightWorker;
    worker.onmessage = ({ data }) => {
      const resolve = pending.get(data.id);
      pending.delete(data.id);
      resolve(data);
    };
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
  function callTimed(op, args, transfer) {
    return new Promise((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      worker.postMessage({ id, op, args }, transfer || []);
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
  tw.core = { start, call, callTimed, withSums, askSums };
})();
