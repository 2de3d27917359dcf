// Each row offers the style its slot holds now, as the SpColour file the
// core's extract writes for that slot, under the name every system keeps.
// The links are real addresses of the bytes, made when the file loads.
import { controls } from './controls.js';
import { savedAsNote } from './results.js';
import { say } from './status.js';
import { words } from './texts.js';
import { bridge } from './worker_bridge.js';

// In the page's HTML, so that their place is kept from the first paint.
const links = controls.slotNumbers.map(controls.slotSaveStyleLink);
let urls = [];
let generation = 0;
function clear() {
  ++generation;
  for (const url of urls) URL.revokeObjectURL(url);
  urls = [];
  for (const a of links) {
    a.hidden = true;
    a.removeAttribute('href');
    a.removeAttribute('download');
    a.removeAttribute('aria-label');
    a.removeAttribute('title');
  }
}
async function offer() {
  clear();
  const asked = generation;
  const { tag, value: r } = await bridge.styles();
  if (asked !== generation) return;  // another file came since
  if (tag === 'error') {
    say(words.stylesCannotBeSaved({ error: r.error }));
    return;
  }
  for (const file of r.files) {
    const a = links[file.slot - 1];
    const url = URL.createObjectURL(file.blob);
    urls.push(url);
    a.href = url;
    a.download = file.saveAs;
    a.dataset.styleName = file.styleName;
    a.setAttribute('aria-label', words.saveStyleLabel({ slot: file.slot, style: file.styleName, file: file.saveAs }));
    a.title = file.name + savedAsNote(file);
    a.hidden = false;
  }
}
export { clear, offer };
