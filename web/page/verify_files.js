// Verify a patched file: the two files the user chose, and the core's
// verdict on them.
import { controls } from './controls.js';
import { ReadError, readFile } from './reading.js';
import { say, message } from './status.js';
import * as verdictView from './verdict_view.js';
import { bridge } from './worker_bridge.js';

async function verifyFiles() {
  const patched = controls.verifyPatchedChooser.files[0];
  const original = controls.verifyOriginalChooser.files[0];
  const box = controls.verifyVerdict;
  if (!patched || !original) {
    say('Choose the patched file and its original first.');
    return message('Choose the patched file and its original (the .Bak or the file before the patch) first.');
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
    say('Could not verify ' + patched.name + '.');
    return message(r.error);
  }
  const v = r.verdict;
  verdictView.show(box, v, patched.name + ' against ' + original.name);
  say(v.error !== undefined ? 'Could not verify ' + patched.name + '.'
    : 'Verified ' + patched.name + ' against ' + original.name + ': ' + v.shown.brief + '.');
}
export { verifyFiles };
