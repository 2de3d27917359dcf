// The first patch in a worker took about three times as long in the core
// as the next (20 ms for a 16 MiB file, against 7): the engine compiles
// the core's WebAssembly one function at a time, as each is first called,
// and the glue's script the same way. The instances of one module share that
// compiled code, so a throwaway instance runs the page's patch once while
// the user chooses the styles, and the user's click finds the code ready.
// It works on a cut copy of the CG15 file just loaded (the file's own
// layout, which the page need not know, at the cost of a small read) with
// a style of its own, in a file system of its own; nothing it does reaches
// the page, the session or the user's files, and a file it cannot patch
// (its tables past the cut) leaves only its load warmed.
import createTintwright from 'tintwright-core';
import { commandsOf } from './worker.js';

// Enough for a CG15 file's tables near its start, and a moment to read.
const cutLength = 1 << 20;
// A patch as the page asks one: the first slot, with every backup and the
// check of what it wrote.
const patchRequest = {
  styleBackup: [true, false, false, false, false, false], backupCg15: true, storeNames: true,
  multiFont: false, blankScreen: false, verify: true, shown: true,
};

// `options`: the core's options for another instance (see worker_main.js).
export async function warmUp(file, options) {
  const bytes = new Uint8Array(await file.slice(0, cutLength).arrayBuffer());
  const core = await createTintwright(options);
  const ops = commandsOf(core);
  const loaded = ops.loadCg15({ name: 'warm-up.smg', bytes });
  if (loaded.error !== undefined || loaded.message !== undefined) return;
  const style = (core.styles().files || [])[0];
  if (!style) return;
  const slot = ops.loadSlot({ slot: 1, name: 'warm-up.sch', bytes: style.bytes });
  if (slot.error !== undefined || slot.message !== undefined) return;
  const patched = ops.run('patch', patchRequest);
  for (const written of patched.files || []) await ops.sumsOfWritten(written);
}
