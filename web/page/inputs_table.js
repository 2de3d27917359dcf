// The files-loaded table: each file the page holds, with its size and
// checksums: the CRC32 at a glance, the SHA-256 in full on demand.
'use strict';
(() => {
  const tw = self.tintwright;
  const { $, state } = tw;
  function sumsCells(row, sums) {
    const cell = (text, className) => {
      const td = document.createElement('td');
      td.textContent = text;
      if (className) td.className = className;
      row.append(td);
      return td;
    };
    if (sums && sums.cancelled) {
      cell('not taken', 'number');
      cell('', 'sum');
      cell('', 'sum');
      return;
    }
    if (!sums) {
      cell('…', 'number');
      cell('…', 'sum');
      cell('…', 'sum');
      return;
    }
    cell(sums.sizeText, 'number');
    cell(sums.crc32, 'sum');
    const sha = cell('', 'sum');
    const details = document.createElement('details');
    const summary = document.createElement('summary');
    summary.textContent = sums.sha256.slice(0, 8) + '…';
    const full = document.createElement('code');
    full.textContent = sums.sha256;
    details.append(summary, full);
    sha.append(details);
  }
  function show() {
    const rows = [];
    if (state.cg15) rows.push(['CG15 file', state.cg15.name, state.cg15.sums]);
    state.slotFiles.forEach((file, i) => {
      if (file) rows.push(['Slot ' + (i + 1) + ': ' + file.styleName, file.name, file.sums]);
    });
    if (state.multiFont) {
      rows.push([state.multiFont.usable ? 'MultiFont data (accepted)' : 'MultiFont data (refused)',
        state.multiFont.name, state.multiFont.sums]);
    }
    const list = $('InputsList');
    list.textContent = '';
    for (const [role, name, sums] of rows) {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = role;
      const file = document.createElement('td');
      file.textContent = name;
      file.className = 'name';
      tr.append(th, file);
      sumsCells(tr, sums);
      list.append(tr);
    }
    $('InputsTable').hidden = rows.length === 0;
    $('InputsEmpty').hidden = rows.length > 0;
  }
  tw.inputsTable = { show };
})();
