// The core's verdict on a patched file against its original, shown in the
// core's own sentences: per slot what changed and to what, the two option
// areas, and any byte outside the regions a patch may change, with where
// it lies.
import { words } from './texts.js';

function show(box, v, title) {
  box.textContent = '';
  const h = document.createElement('h3');
  h.textContent = title;
  box.append(h);
  if (v.error !== undefined) {
    const p = document.createElement('p');
    p.className = 'verdict-fault';
    p.textContent = words.couldNotBeVerified({ error: v.error });
    box.append(p);
    return;
  }
  box.dataset.clean = String(v.clean);
  const summary = document.createElement('p');
  summary.className = v.clean ? 'verdict-clean' : 'verdict-fault';
  summary.textContent = v.shown.summary;
  box.append(summary);
  const list = document.createElement('ul');
  for (const line of v.shown.lines) {
    const li = document.createElement('li');
    if (line.kind === 'slot') li.dataset.slot = String(line.slot);
    if (line.changed !== null) li.dataset.changed = String(line.changed);
    if (line.kind === 'outside') li.className = 'outside';
    li.textContent = line.words;
    if (line.runs.length) {
      const runs = document.createElement('ul');
      for (const run of line.runs) {
        const item = document.createElement('li');
        item.className = 'run';
        item.dataset.offset = String(run.offset);
        item.textContent = run.words;
        runs.append(item);
      }
      li.append(runs);
    }
    list.append(li);
  }
  box.append(list);
}
export { show };
