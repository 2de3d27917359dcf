// The core's options where the page is built as one file: its WebAssembly
// travels inside the module's script, which instantiates it by itself.
export const coreOptions = {};
