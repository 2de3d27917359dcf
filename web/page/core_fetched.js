// The core's options where the page is served as a folder: its WebAssembly
// lies beside the worker, and its fetch begins as this module runs, before
// the module's script (which worker_main.js imports after this one) does.
const wasm = fetch('tintwright_core.wasm');

export const coreOptions = {
  instantiateWasm(imports, done) {
    // A server that does not say application/wasm gets the slower way.
    wasm.then((response) => WebAssembly.instantiateStreaming(response.clone(), imports)
      .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports))))
      .then((r) => done(r.instance, r.module));
    return {};
  },
};
