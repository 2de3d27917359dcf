// Verify a patched file: the two files the user chose, and the core's
// verdict on them.
import { controls } from './controls.js';
import { ReadError, readFile } from './reading.js';
import { say, message } from './status.js';
import { words } from './texts.js';
import * as verdictView from './verdict_view.js';
import { bridge } from './worker_bridge.js';

async function verifyFiles() {
  const patched = controls.verifyPatchedChooser.files[0];
  const original = controls.verifyOriginalChooser.files[0];
  const box = controls.verifyVerdict;
  if (!patched || !original) {
    say(words.chooseBothFirst());
    return message(words.chooseBothFirstMessage());
  }
  let files;
  try {
    files = [await readFile(patched), await readFile(original)];
  } catch (e) {
    if (!(e instanceof ReadError)) throw e;
    say(e.message);
    return message(e.message);
  }
  const { tag, value: r } = await bridge.verify({ patched: { name: patched.name, file: files[0] },
    original: { name: original.name, file: files[1] } });
  if (tag === 'error') {
    box.textContent = '';
    say(words.couldNotVerify({ file: patched.name }));
    return message(r.error);
  }
  const v = r.verdict;
  verdictView.show(box, v, words.againstOriginal({ patched: patched.name, original: original.name }));
  say(v.error !== undefined ? words.couldNotVerify({ file: patched.name })
    : words.verified({ patched: patched.name, original: original.name, brief: v.shown.brief }));
}
export { verifyFiles };
