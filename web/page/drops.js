// Files dropped anywhere: the core says where each goes (a CG15 file as
// the firmware, SpColour files into the empty slots, one file dropped on
// a row there) and which it leaves, and why; the page loads them and says
// what it took. A ZIP archive among them stands for the files in it.
import { withArchivesOpened } from './archives_given.js';
import { controls } from './controls.js';
import * as loads from './loads.js';
import { say, reportingFailures } from './status.js';
import { bridge } from './worker_bridge.js';

async function planDrop(entries, target) {
  return (await bridge.planDrop({
    files: entries.map((entry) => ({ name: entry.file.name, folder: entry.folder })),
    target,
  })).value;
}
async function loadDropped(given, target) {
  const entries = await withArchivesOpened(given);
  if (!entries.length) return;
  const plan = await planDrop(entries, target);
  const took = [];
  const left = [...plan.left];
  for (const load of plan.loads) {
    const entry = entries[load.file];
    let ok;
    if (load.slot === 0) {
      const h = entry.handle ? await entry.handle.catch(() => null) : null;
      ok = await loads.cg15File(entry.file, h && h.kind === 'file' ? h : null);
    } else {
      ok = await loads.slotFile(load.slot, entry.file);
    }
    (ok ? took : left).push(ok ? load.took : load.failed);
  }
  const { value: summary } = await bridge.dropSummary({ took, left });
  if (summary) say(summary);
}
function dropTarget(node) {
  const row = node instanceof Element ? node.closest('.slot, .cg15') : null;
  if (!row) return null;
  return row.classList.contains('cg15') ? 'cg15' : controls.slotOfRow(row);
}
let highlighted = null;
function highlight(target) {
  if (highlighted) highlighted.classList.remove('drop-target');
  highlighted = target;
  if (highlighted) highlighted.classList.add('drop-target');
}
// Files dropped anywhere on the page are loaded where the core says.
function listenForDrops() {
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    const t = dropTarget(e.target);
    highlight(t === 'cg15' ? document.querySelector('.cg15') : t ? controls.slotRow(t) : document.body);
  });
  document.addEventListener('dragleave', (e) => {
    if (!e.relatedTarget) highlight(null);
  });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    highlight(null);
    const transfer = e.dataTransfer;
    if (!transfer) return;
    // Handles and folder checks must be asked for while the drop event runs.
    const items = [...(transfer.items || [])].filter((item) => item.kind === 'file');
    const entries = [...transfer.files].map((file, i) => {
      const item = items[i];
      const entry = item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      return {
        file,
        folder: !!(entry && entry.isDirectory),
        handle: item && item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null,
      };
    });
    if (!entries.length) return;
    const target = dropTarget(e.target);
    reportingFailures(() => loadDropped(entries, target))();
  });
}
export { loadDropped, listenForDrops };
