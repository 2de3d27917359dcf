// The files-loaded table: each file the page holds, with its size and
// checksums: the CRC32 at a glance, the SHA-256 in full on demand.
import { controls } from './controls.js';
import * as lineBreaks from './line_breaks.js';
import * as sha256View from './sha256_view.js';
import { state } from './state.js';
import { words } from './texts.js';

// Each cell names its column, for a phone, where the rows stack.
const headings = () => [...controls.inputsTable.tHead.rows[0].cells].map((th) => th.textContent);
function sumsCells(row, sums, file) {
  const [, , size, crc, sha256] = headings();
  const cell = (text, className, heading) => {
    const td = document.createElement('td');
    td.textContent = text;
    td.className = className;
    td.dataset.label = heading;
    row.append(td);
    return td;
  };
  if (sums && sums.cancelled) {
    cell(words.notTaken(), 'number');
    cell('', 'sum');
    cell('', 'sum');
    return;
  }
  if (!sums) {
    cell('…', 'number', size);
    cell('…', 'sum', crc);
    cell('…', 'sum', sha256);
    return;
  }
  cell(sums.sizeText, 'number', size);
  cell(sums.crc32, 'sum', crc);
  // Its first digits at a glance, all of them on demand, and its copy.
  const sha = cell('', 'sum', sha256);
  const details = document.createElement('details');
  const summary = document.createElement('summary');
  summary.textContent = sums.sha256.slice(0, 8) + '…';
  const code = lineBreaks.sha256(sums.sha256);
  details.append(summary, code);
  sha.append(details, sha256View.copyButton(sums.sha256, file, sha, code));
}
// The table's rows stand in a fixed order, one for each file the page can
// hold (the CG15 file, the six slots', the MultiFont data file), each in
// its place whether a file is loaded there or not: a row without a file
// keeps its room, unseen, so that a load changes no row's place, nor that
// of anything under the table. On a phone, where the rows stack and the
// room of all eight would be a screen and more, a row without a file takes
// none and the rows stand in the order their files came: the table is the
// page's last, so a new row, below the others, moves nothing.
const places = 2 + controls.slotNumbers.length;
let loads = 0;
function rowsInPlace() {
  const list = controls.inputsList;
  while (list.rows.length < places) list.append(document.createElement('tr'));
  return [...list.rows];
}
function fill(tr, [role, name, sums]) {
  tr.textContent = '';
  if (role === null) tr.style.order = '';
  else if (!tr.style.order) tr.style.order = String(++loads);
  tr.classList.toggle('vacant', role === null);
  if (role === null) {
    // Cells of nothing, for a row as tall as one with a file.
    tr.append(document.createElement('th'), ...Array.from({ length: 4 }, () => document.createElement('td')));
    return;
  }
  const th = document.createElement('th');
  th.scope = 'row';
  th.append(lineBreaks.name(role));
  const file = document.createElement('td');
  file.append(lineBreaks.name(name));
  file.className = 'name';
  tr.append(th, file);
  sumsCells(tr, sums, words.fileAndRole({ file: name, role }));
}
const vacant = [null, null, null];
function show() {
  const rows = [state.cg15 ? [words.cg15FileRole(), state.cg15.name, state.cg15.sums] : vacant];
  state.slotFiles.forEach((file, i) => {
    rows.push(file ? [words.slotFileRole({ slot: i + 1, style: file.styleName }), file.name, file.sums] : vacant);
  });
  rows.push(state.multiFont ? [words.multiFontRole({ accepted: state.multiFont.usable }),
    state.multiFont.name, state.multiFont.sums] : vacant);
  rowsInPlace().forEach((tr, i) => fill(tr, rows[i]));
  const none = rows.every((row) => row === vacant);
  controls.inputsTable.hidden = none;
  controls.inputsEmpty.hidden = !none;
}
show();  // the rows' room, before any file
export { show };
