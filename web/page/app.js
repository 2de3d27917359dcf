// The page's side of Tintwright: the window's controls and resets, with the
// core running in a worker. Every message, file, checksum and saved name
// comes from the core; the page only shows it, offers it for saving or
// writes it where the user allowed it.
'use strict';
(() => {
  const T = JSON.parse(document.getElementById('texts').textContent);
  const $ = (id) => document.getElementById(id);
  const slotCount = 6;
  const slots = [];
  for (let k = 1; k <= slotCount; ++k) {
    slots.push({
      row: $('Slot' + k), left: $('Panel' + 2 * k), backup: $('CheckBox' + (k + 1)), load: $('Button' + (k + 1)),
      reset: $('Button' + (k + 11)), right: $('Panel' + (2 * k + 1)), dialog: $('OpenDialog' + (k + 1)),
    });
  }
  const state = {
    cg15Loaded: false,
    cg15: null,  // { name, handle, sums } as loaded
    stringIds: [],
    styleNames: [],  // the styles in the CG15 file's slots
    slotLoaded: new Array(slotCount).fill(false),  // whether each slot holds a file in the core's session
    slotFiles: new Array(slotCount).fill(null),  // { name, styleName, sums } of each slot's file
    multiFont: null,  // { name, usable, sums } of the MultiFont data file last given
    sideFolder: null,  // where the side files of a write-back go
  };

  // ---------------------------------------------------------------- worker
  let worker = null;
  const pending = new Map();
  let nextId = 1;
  function startWorker() {
    const inline = document.getElementById('worker-source');  // the page built as one file
    worker = inline
      ? new Worker(URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' })))
      : self.tintwrightWorker;
    worker.onmessage = ({ data }) => {
      const resolve = pending.get(data.id);
      pending.delete(data.id);
      resolve(data);
    };
  }
  // The checksums of the files a command wrote come in a second answer,
  // asked for by askSums.
  const late = new Map();
  function lateSums(id) {
    if (!late.has(id)) {
      let resolve;
      const promise = new Promise((r) => { resolve = r; });
      late.set(id, { promise, resolve: (sums) => { late.delete(id); resolve(sums); } });
    }
    return late.get(id);
  }
  function callTimed(op, args, transfer) {
    return new Promise((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      worker.postMessage({ id, op, args }, transfer || []);
    });
  }
  const call = (op, args, transfer) => callTimed(op, args, transfer).then((d) => d.result);

  // ------------------------------------------------------------ messages
  // The window's modal message box: one text, one OK button.
  function message(text) {
    return new Promise((resolve) => {
      const box = $('MessageBox');
      $('MessageText').textContent = text;
      box.addEventListener('close', () => resolve(), { once: true });
      box.showModal();
      $('MessageOk').focus();
    });
  }

  // One summary a command, in the page's one status region.
  function say(text) {
    $('Status').textContent = text;
  }
  // A command the core could not carry out: its one line naming the file
  // in the status, its standard text in the message box.
  function failed(r) {
    if (r.detail) say(r.detail);
    return message(r.error);
  }

  // Work that lasts longer than a moment shows a sign, so that a click that
  // waits is not taken for one ignored. One command at a time, as in the window.
  let busy = false;
  function command(run) {
    return async (...args) => {
      if (busy) {
        say('Still working: please wait until the page has finished.');
        return;
      }
      busy = true;
      document.body.setAttribute('aria-busy', 'true');
      const sign = setTimeout(() => {
        $('Busy').hidden = false;
        document.body.classList.add('working');
      }, 200);
      try {
        await run(...args);
      } catch (e) {
        if (!(e && e.name === 'AbortError')) await message(String(e && e.message ? e.message : e));
      } finally {
        clearTimeout(sign);
        $('Busy').hidden = true;
        document.body.classList.remove('working');
        busy = false;
        document.body.removeAttribute('aria-busy');
      }
    };
  }

  // ------------------------------------------------------ reading files
  // Errors of the browser's file reading, in words that name the file.
  class ReadError extends Error {}
  // The core says whether a file of its size is read at all.
  async function readFile(file) {
    const quoted = '"' + file.name + '"';
    const refusal = await call('sizeRefusal', { name: file.name, size: file.size });
    if (refusal) throw new ReadError(refusal);
    try {
      return await file.arrayBuffer();
    } catch (e) {
      throw new ReadError('Cannot read ' + quoted + ': the browser could not read it (it may be a folder, or have been'
        + ' moved, changed or locked since it was chosen).');
    }
  }
  // Runs a load; a file the browser cannot read is said in a message box.
  async function loading(file, load) {
    let bytes;
    try {
      bytes = await readFile(file);
    } catch (e) {
      if (!(e instanceof ReadError)) throw e;
      say(e.message);
      await message(e.message);
      return false;
    }
    return load(bytes);
  }

  // ------------------------------------------------------------ display
  function showRightPanel(k) {
    const s = slots[k - 1];
    if (!state.cg15Loaded) s.right.textContent = T.cg15NotLoaded;
    else if (state.slotLoaded[k - 1]) s.right.textContent = state.stringIds[k - 1];
    else s.right.textContent = T.awaitingSpColour;
  }
  // Each slot is a group named by its number and its current style; its
  // load button says what it does for that slot.
  function nameSlot(k) {
    const s = slots[k - 1];
    const file = state.slotFiles[k - 1];
    let name = 'Slot ' + k;
    if (state.cg15Loaded) name += ', ' + state.styleNames[k - 1];
    if (file) name += ', to be replaced by ' + file.styleName;
    s.row.setAttribute('aria-label', name);
    s.load.setAttribute('aria-label', file
      ? file.styleName + ': loaded into slot ' + k + ' from ' + file.name + '; load another SpColour file'
      : T.clickToLoad + ': a SpColour file for slot ' + k);
  }
  function showCg15NotLoaded() {
    clearStyleLinks();
    $('CheckBox1').checked = false;
    $('Panel14').hidden = true;
    $('Panel1').textContent = T.cg15NotLoaded;
    for (const s of slots) {
      s.left.textContent = T.cg15NotLoaded;
      s.right.textContent = T.cg15NotLoaded;
    }
    for (let k = 1; k <= slotCount; ++k) nameSlot(k);
    showInputs();
  }
  function emptySlot(k) {
    const s = slots[k - 1];
    state.slotLoaded[k - 1] = false;
    state.slotFiles[k - 1] = null;
    s.backup.checked = false;
    s.load.textContent = T.clickToLoad;
    showRightPanel(k);
    nameSlot(k);
    showInputs();
  }
  function fullReset() {
    state.cg15Loaded = false;
    state.cg15 = null;
    showCg15NotLoaded();
    for (let k = 1; k <= slotCount; ++k) emptySlot(k);
    $('CheckBox8').checked = true;
    $('CheckBox9').checked = false;
    $('CheckBox10').checked = false;
    return call('reset');
  }

  // ---------------------------------------------------- the inputs' table
  // Each file the page holds, with its size and checksums: the CRC32 at a
  // glance, the SHA-256 in full on demand.
  function sumsCells(row, sums) {
    const cell = (text, className) => {
      const td = document.createElement('td');
      td.textContent = text;
      if (className) td.className = className;
      row.append(td);
      return td;
    };
    if (!sums) {
      cell('…', 'number');
      cell('…', 'sum');
      cell('…', 'sum');
      return;
    }
    cell(sums.size.toLocaleString('en') + ' bytes', 'number');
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
  function showInputs() {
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

  // ------------------------------------------------------------- loading
  async function loadCg15File(file, handle) {
    clearResults();
    const started = performance.now();
    return loading(file, async (bytes) => {
      const stamp = { size: file.size, lastModified: file.lastModified };
      const r = await call('loadCg15', { name: file.name, bytes, stamp }, [bytes]);
      if (r.error !== undefined) {
        say('Could not load ' + file.name + '.');
        await message(r.error);
        return false;
      }
      if (r.message !== undefined) {
        say(file.name + ' is not a CG15 file; no CG15 file is loaded.');
        state.cg15Loaded = false;
        state.cg15 = null;
        clearStyleLinks();
        showInputs();
        await message(r.message);
        for (const s of slots) s.right.textContent = T.cg15NotLoaded;
        for (let k = 1; k <= slotCount; ++k) nameSlot(k);
        return false;
      }
      const loaded = { name: file.name, handle: handle || null, sums: null };
      state.cg15 = loaded;
      call('sums', { path: r.file }).then((sums) => {
        loaded.sums = sums;
        showInputs();
      });
      state.cg15Loaded = true;
      state.stringIds = r.stringIds;
      state.styleNames = r.styleNames;
      $('CheckBox1').checked = true;
      $('Panel1').textContent = r.firmwareName;
      for (let k = 1; k <= slotCount; ++k) {
        slots[k - 1].left.textContent = r.styleNames[k - 1];
        showRightPanel(k);
        nameSlot(k);
      }
      $('Panel14').textContent = r.namesNotice;
      $('Panel14').hidden = false;
      offerStyles();
      showInputs();
      say('Loaded ' + file.name + ' as the CG15 file: firmware ' + r.firmwareName + ', ' + r.sizeText + '.');
      document.documentElement.dataset.lastLoadMs = String(performance.now() - started);
      return true;
    });
  }

  async function loadSlotFile(k, file) {
    clearResults();
    return loading(file, async (bytes) => {
      const r = await call('loadSlot', { slot: k, name: file.name, bytes }, [bytes]);
      if (r.error !== undefined) {
        say('Could not load ' + file.name + ' into slot ' + k + '.');
        await message(r.error);
        return false;
      }
      if (r.message !== undefined) {
        say(file.name + ' is not a SpColour file; slot ' + k + ' is empty.');
        await message(r.message);
        emptySlot(k);
        return false;
      }
      const s = slots[k - 1];
      state.slotLoaded[k - 1] = true;
      const loaded = { name: file.name, styleName: r.styleName, sums: null };
      state.slotFiles[k - 1] = loaded;
      call('sums', { path: r.path }).then((sums) => {
        loaded.sums = sums;
        showInputs();
      });
      s.backup.checked = true;
      s.load.textContent = r.styleName;
      showRightPanel(k);
      nameSlot(k);
      showInputs();
      say('Loaded ' + file.name + ' into slot ' + k + ': style ' + r.styleName + '.');
      return true;
    });
  }

  async function loadMultiFontFile(file) {
    return loading(file, async (bytes) => {
      // The option follows the file last given: one that is not a MultiFont
      // data file turns it off rather than leaving it to fail the patch.
      const usable = await call('multiFont', { bytes }, [bytes]);
      const sums = await call('multiFontSums');
      state.multiFont = { name: file.name, usable, sums };
      $('CheckBox9').disabled = !usable;
      if (!usable) $('CheckBox9').checked = false;
      showInputs();
      say(usable
        ? 'Accepted ' + file.name + ' as the MultiFont data file: "Also Patch For MultiFont" can now be ticked.'
        : 'Refused ' + file.name + ': it is not a MultiFont data file, so "Also Patch For MultiFont" stays off.');
      return usable;
    });
  }

  async function chooseCg15() {
    if (window.showOpenFilePicker) {
      const [handle] = await window.showOpenFilePicker({
        types: [{ description: T.cg15FileType, accept: { 'application/octet-stream': ['.smg'] } }],
      });
      return loadCg15File(await handle.getFile(), handle);
    }
    $('OpenDialog1').click();
  }

  // ---------------------------------------------------------- save style
  // Each row offers the style its slot holds now, as the SpColour file the
  // core's extract writes for that slot, under the name every system keeps.
  // The links are real addresses of the bytes, made when the file loads.
  const styleLinks = slots.map((s, i) => {
    const a = document.createElement('a');
    a.className = 'save-style';
    a.id = 'SaveStyle' + (i + 1);
    a.textContent = 'Save style';
    a.hidden = true;
    s.row.append(a);
    return a;
  });
  let styleUrls = [];
  let styleGeneration = 0;
  function clearStyleLinks() {
    ++styleGeneration;
    for (const url of styleUrls) URL.revokeObjectURL(url);
    styleUrls = [];
    for (const a of styleLinks) {
      a.hidden = true;
      a.removeAttribute('href');
      a.removeAttribute('download');
      a.removeAttribute('aria-label');
      a.removeAttribute('title');
    }
  }
  async function offerStyles() {
    clearStyleLinks();
    const generation = styleGeneration;
    const r = await call('styles');
    if (generation !== styleGeneration) return;  // another file came since
    if (r.error !== undefined) {
      say('The styles of this file cannot be saved: ' + r.error);
      return;
    }
    for (const file of r.files) {
      const a = styleLinks[file.slot - 1];
      const url = URL.createObjectURL(file.blob);
      styleUrls.push(url);
      a.href = url;
      a.download = file.saveAs;
      a.dataset.styleName = file.styleName;
      a.setAttribute('aria-label', 'Save style of slot ' + file.slot + ', ' + file.styleName + ', as ' + file.saveAs);
      a.title = file.name + savedAsNote(file);
      a.hidden = false;
    }
  }

  // ------------------------------------------------------------- results
  // Every result is a real address of its bytes, made with the results: any
  // way of saving a link (click, middle click, "Save link as", a long press)
  // saves the same bytes. The results stay until the next load or reset.
  let objectUrls = [];
  const unsaved = new Set();
  function clearResults() {
    for (const url of objectUrls) URL.revokeObjectURL(url);
    objectUrls = [];
    unsaved.clear();
    $('ResultsMain').textContent = '';
    $('ResultsList').textContent = '';
    $('ResultsVerdict').textContent = '';
    $('ResultsTitle').textContent = 'Results';
    $('ResultsNote').textContent = 'Nothing to save yet: the files a patch or an FPA script makes appear here, to save.';
    $('Results').classList.remove('filled');
  }
  // Where the page offers a file under a name other than its own, the name
  // a browser or system would change or refuse.
  function savedAsNote(file) {
    return file.saveAs === file.name ? ''
      : ' (saved as "' + file.saveAs + '": some browsers or systems would change or refuse "' + file.name + '")';
  }
  function sumsLine(file) {
    const p = document.createElement('p');
    p.className = 'sums';
    p.textContent = 'Taking its checksums…';
    file.sumsReady.then((sums) => {
      p.textContent = sums.size.toLocaleString('en') + ' bytes · CRC32 ' + sums.crc32 + ' · SHA-256 ';
      const code = document.createElement('code');
      code.textContent = sums.sha256;
      p.append(code);
    });
    return p;
  }
  // Each file of a command's answer, with the promise of its checksums,
  // which the worker takes when asked (askSums).
  function withSums(id, files) {
    const all = lateSums(id).promise;
    files.forEach((file, i) => { file.sumsReady = all.then((sums) => sums[i]); });
    return files;
  }
  function askSums(id) {
    call('writtenSums', { id }).then((sums) => lateSums(id).resolve(sums));
  }
  function saveLink(file, caption) {
    const a = document.createElement('a');
    const url = URL.createObjectURL(file.blob);
    objectUrls.push(url);
    a.href = url;
    a.download = file.saveAs;
    a.textContent = caption;
    a.dataset.kind = file.kind;
    unsaved.add(a);
    const saved = () => unsaved.delete(a);
    a.addEventListener('click', saved);
    a.addEventListener('auxclick', saved);
    a.addEventListener('contextmenu', saved);
    return a;
  }
  // What each file is, in words: its role, and for a style backup the slot
  // and the style it held.
  function roleOf(file) {
    switch (file.kind) {
      case 'patched': return 'the patched firmware';
      case 'temp': return 'the patched firmware, in a .tmp file: rename it to the firmware\'s name before flashing';
      case 'script': return 'the FPA script';
      case 'cg15Backup': return 'backup of the original firmware';
      case 'styleBackup':
        return 'old style of slot ' + file.slot + (state.styleNames[file.slot - 1] !== undefined
          ? ', ' + state.styleNames[file.slot - 1] : '');
      default: return file.kind;
    }
  }
  // The main file of a command: saved (or written) with its name, size and
  // checksums, and the original's SHA-256 beside it.
  function showMain(file, writtenTo) {
    const box = $('ResultsMain');
    const p = document.createElement('p');
    p.className = 'main-file';
    if (writtenTo) {
      p.textContent = file.name + ' - ' + roleOf(file) + ' - ' + writtenTo + '.';
    } else {
      const a = saveLink(file, 'Save ' + file.saveAs);
      a.className = 'main-action';
      p.append(a, ' - ' + roleOf(file) + savedAsNote(file));
    }
    box.append(p, sumsLine(file));
    const backup = file.kind !== 'script' && state.cg15;
    if (backup) {
      // The loaded file's sums, taken at loading.
      const original = document.createElement('p');
      original.className = 'sums';
      const name = state.cg15.name;
      const shown = (sums) => {
        original.textContent = 'Original firmware ' + name + ': SHA-256 ';
        const code = document.createElement('code');
        code.textContent = sums.sha256;
        original.append(code);
      };
      // Asked for right after loading, so answered before any command.
      if (state.cg15.sums) shown(state.cg15.sums);
      box.append(original);
    }
  }
  function listSide(file, writtenTo) {
    const li = document.createElement('li');
    if (writtenTo) {
      li.append(file.name + ' - ' + roleOf(file) + ' - ' + writtenTo);
    } else {
      li.append(saveLink(file, file.saveAs), ' - ' + roleOf(file) + savedAsNote(file));
    }
    li.append(sumsLine(file));
    $('ResultsList').append(li);
  }
  function showResults(title, note) {
    $('ResultsTitle').textContent = title;
    $('ResultsNote').textContent = note;
    $('Results').classList.add('filled');
  }
  // After the command's message: the results take focus and come into view.
  function presentResults() {
    const panel = $('Results');
    panel.focus({ preventScroll: true });
    panel.scrollIntoView({ block: 'start', behavior: 'instant' });
  }
  window.addEventListener('beforeunload', (e) => {
    if (unsaved.size === 0) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ------------------------------------------------------------ verdict
  // The core's verdict on a patched file against its original, shown as it
  // comes: per slot what changed and to what, the two option areas, and
  // any byte outside the regions a patch may change, with where it lies.
  const quotedName = (name) => (name === '' ? '(none stored)' : '"' + name + '"');
  const count = (n, one, many) => n.toLocaleString('en') + ' ' + (n === 1 ? one : many);
  const offsetText = (n) => '0x' + n.toString(16).toUpperCase() + ' (' + n.toLocaleString('en') + ')';
  function slotLine(s) {
    if (!s.changed) return 'Slot ' + s.slot + ': unchanged.';
    const parts = [];
    const name = s.styleName;
    parts.push(name.changed ? 'name ' + quotedName(name.old) + ' \u2192 ' + quotedName(name.new) : 'name unchanged');
    const body = s.styleBody;
    parts.push(body.changed
      ? 'body CRC32 ' + body.oldCrc32 + ' \u2192 ' + body.newCrc32
        + (body.matches.length ? ' (the style of ' + body.matches.join(', ') + ')' : '')
      : 'body unchanged');
    const tail = s.styleTail;
    parts.push(tail.changed ? 'tail ' + tail.old + ' \u2192 ' + tail.new : 'tail unchanged');
    return 'Slot ' + s.slot + ': changed - ' + parts.join('; ') + '.';
  }
  function showVerdict(box, v, title) {
    box.textContent = '';
    const h = document.createElement('h3');
    h.textContent = title;
    box.append(h);
    if (v.error !== undefined) {
      const p = document.createElement('p');
      p.className = 'verdict-fault';
      p.textContent = 'It could not be verified: ' + v.error;
      box.append(p);
      return;
    }
    box.dataset.clean = String(v.clean);
    const summary = document.createElement('p');
    summary.className = v.clean ? 'verdict-clean' : 'verdict-fault';
    summary.textContent = v.clean
      ? 'Clean: the files differ only where a patch may change them.'
      : 'Not clean: ' + v.fault + '.';
    box.append(summary);
    const list = document.createElement('ul');
    for (const s of v.slots) {
      const li = document.createElement('li');
      li.dataset.slot = String(s.slot);
      li.dataset.changed = String(s.changed);
      li.textContent = slotLine(s);
      list.append(li);
    }
    const area = (label, a, describe) => {
      const li = document.createElement('li');
      li.dataset.changed = String(a.changed);
      li.textContent = label + ': ' + (a.changed ? 'changed - ' + describe(a) + '.' : 'unchanged.');
      list.append(li);
    };
    area('MultiFont area', v.multiFont, (a) => 'CRC32 ' + a.oldCrc32 + ' \u2192 ' + a.newCrc32);
    area('Blank Screen area', v.blankScreen, (a) => a.old + ' \u2192 ' + a.new);
    const outside = document.createElement('li');
    outside.className = 'outside';
    if (v.outside.bytes === 0) {
      outside.textContent = 'Outside the patch regions: no byte differs.';
    } else {
      outside.textContent = 'Outside the patch regions: ' + count(v.outside.bytes, 'byte differs', 'bytes differ')
        + ', in ' + count(v.outside.runCount, 'run', 'runs') + (v.outside.runs.length < v.outside.runCount
        ? ', the first ' + v.outside.runs.length + ' of them' : '') + ':';
      const runs = document.createElement('ul');
      for (const run of v.outside.runs) {
        const li = document.createElement('li');
        li.className = 'run';
        li.dataset.offset = String(run.offset);
        li.textContent = 'at ' + offsetText(run.offset) + ', ' + count(run.length, 'byte', 'bytes');
        runs.append(li);
      }
      outside.append(runs);
    }
    list.append(outside);
    if (v.size.patched !== v.size.original) {
      const li = document.createElement('li');
      li.textContent = 'Length: ' + v.size.patched.toLocaleString('en') + ' bytes, the original '
        + v.size.original.toLocaleString('en') + ' bytes.';
      list.append(li);
    }
    box.append(list);
  }

  // Writes a whole file into a folder the user picked; the browser puts it
  // in place only when it is complete.
  async function writeInto(folder, file) {
    const handle = await folder.getFileHandle(file.name, { create: true });
    await writeWhole(handle, file.blob);
  }
  async function writeWhole(handle, blob) {
    const writable = await handle.createWritable();
    try {
      await writable.write(blob);
    } catch (e) {
      await writable.abort();
      throw e;
    }
    await writable.close();
  }
  async function mayWrite(handle) {
    const mode = { mode: 'readwrite' };
    if (!handle.queryPermission) return true;
    return (await handle.queryPermission(mode)) === 'granted' || (await handle.requestPermission(mode)) === 'granted';
  }
  // What the system tells of the user's file now, for the core to compare
  // with the file as it was loaded.
  async function stampNow() {
    const now = await state.cg15.handle.getFile();
    return { size: now.size, lastModified: now.lastModified };
  }

  function requestOf() {
    return {
      slots: state.slotLoaded.map((loaded, i) => (loaded ? { backup: slots[i].backup.checked } : null)),
      backup: $('CheckBox1').checked,
      storeNames: $('CheckBox8').checked,
      multiFont: $('CheckBox9').checked,
      blankScreen: $('CheckBox10').checked,
    };
  }

  // ------------------------------------------------------------ commands
  async function patchCg15() {
    const refusal = await call('refusal', { command: 'patch', ...requestOf() });
    if (refusal) {
      say('Nothing to patch yet: load a CG15 file and at least one SpColour file.');
      return message(refusal.message);
    }
    const started = performance.now();
    const handle = state.cg15.handle;
    let inPlace = false;
    if (handle) {
      // Both asked first, while the click still counts as the user's.
      inPlace = await mayWrite(handle).catch(() => false);
      if (inPlace && !state.sideFolder && window.showDirectoryPicker) {
        try {
          state.sideFolder = await window.showDirectoryPicker({ id: 'tintwright-backups', mode: 'readwrite' });
        } catch (e) { /* cancelled or not allowed: the side files become downloads */ }
      }
      if (inPlace) {
        const changed = await call('writeBackRefusal', { now: await stampNow() });
        if (changed) return message(changed);
      }
    }
    const reply = await callTimed('patch', requestOf());
    const replied = performance.now() - started;
    const r = reply.result;
    if (r.error !== undefined) return failed(r);
    if (!r.files) return message(r.message);
    clearResults();
    withSums(reply.id, r.files);
    let text = r.message;
    // The main file first, then the backup of the firmware and the old
    // styles by slot, as the core lists them.
    const [patched, ...side] = r.files;
    const folder = inPlace && state.sideFolder && (await mayWrite(state.sideFolder)) ? state.sideFolder : null;
    let wroteBack = false;
    if (inPlace) {
      // Once more just before writing: the core lets the patch go over the
      // user's file only while it is the one loaded.
      const check = await call('checkWriteBack', { now: await stampNow(), outcome: r.outcome });
      text = check.message;
      if (check.write) {
        if (folder) for (const file of side) await writeInto(folder, file);
        try {
          await writeWhole(handle, patched.blob);
          wroteBack = true;
        } catch (e) {
          text = check.messageIfNotWritten;
        }
      }
    }
    askSums(reply.id);
    if (wroteBack) {
      showResults('Written to your files', folder
        ? 'The patched firmware replaced the file you loaded; the backups are in the folder ' + folder.name + '.'
        : 'The patched firmware replaced the file you loaded; save the backups below.');
      showMain(patched, 'written back over the file you loaded');
      for (const file of side) listSide(file, folder ? 'saved in the folder ' + folder.name : null);
    } else {
      showResults('Save your patched firmware', 'Nothing is saved until you save it here. Flash only the patched'
        + ' firmware; check its SHA-256 after copying it.');
      showMain(patched, null);
      for (const file of side) listSide(file, null);
    }
    if (r.verdict) showVerdict($('ResultsVerdict'), r.verdict, 'What the patch changed');
    say('Patched: ' + (wroteBack ? patched.name + ' written back in place' : patched.saveAs + ' is ready to save')
      + ' (' + patched.sizeText + ').');
    document.documentElement.dataset.lastCoreMs = String(reply.coreMs);
    document.documentElement.dataset.lastReplyMs = String(replied);
    document.documentElement.dataset.lastClickMs = String(performance.now() - started);
    await message(text);
    await fullReset();
    presentResults();
  }

  async function createFpa() {
    const refusal = await call('refusal', { command: 'fpa', ...requestOf() });
    if (refusal) {
      say('Nothing to make a patch with yet: load a CG15 file and at least one SpColour file.');
      return message(refusal.message);
    }
    const reply = await callTimed('fpa', requestOf());
    const r = reply.result;
    if (r.error !== undefined) return failed(r);
    if (!r.files) return message(r.message);
    clearResults();
    withSums(reply.id, r.files);
    askSums(reply.id);
    const [script, ...side] = r.files;
    showResults('Save your FPA script', 'Nothing is saved until you save it here. Apply it with Flash & Backup.');
    showMain(script, null);
    for (const file of side) listSide(file, null);
    say('FPA script ' + script.saveAs + ' is ready to save (' + script.sizeText + ').');
    await message(r.message);
    await fullReset();
    presentResults();
  }

  // ------------------------------------------------ verify a patched file
  async function verifyFiles() {
    const patched = $('VerifyPatched').files[0];
    const original = $('VerifyOriginal').files[0];
    const box = $('VerifyVerdict');
    if (!patched || !original) {
      say('Choose the patched file and its original first.');
      return message('Choose the patched file and its original (the .Bak or the file before the patch) first.');
    }
    let bytes;
    try {
      bytes = [await readFile(patched), await readFile(original)];
    } catch (e) {
      if (!(e instanceof ReadError)) throw e;
      say(e.message);
      return message(e.message);
    }
    const r = await call('verify', { patched: { name: patched.name, bytes: bytes[0] },
      original: { name: original.name, bytes: bytes[1] } }, bytes);
    if (r.error !== undefined) {
      box.textContent = '';
      say('Could not verify ' + patched.name + '.');
      return message(r.error);
    }
    showVerdict(box, r.verdict, patched.name + ' against ' + original.name);
    const v = r.verdict;
    say(v.error !== undefined ? 'Could not verify ' + patched.name + '.'
      : 'Verified ' + patched.name + ' against ' + original.name + ': '
        + (v.clean ? 'clean' : 'not clean') + ', ' + count(v.slots.filter((s) => s.changed).length, 'slot', 'slots')
        + ' changed.');
  }

  // --------------------------------------------------------------- drops
  // Files dropped anywhere: the core says where each goes (a CG15 file as
  // the firmware, SpColour files into the empty slots, one file dropped on
  // a row there) and which it leaves, and why; the page loads them and says
  // what it took.
  function planDrop(entries, target) {
    return call('planDrop', {
      files: entries.map((entry) => ({ name: entry.file.name, folder: entry.folder })),
      target,
    });
  }
  async function loadDropped(entries, target) {
    const plan = await planDrop(entries, target);
    const took = [];
    const left = [...plan.left];
    for (const load of plan.loads) {
      const entry = entries[load.file];
      let ok;
      if (load.slot === 0) {
        const h = entry.handle ? await entry.handle.catch(() => null) : null;
        ok = await loadCg15File(entry.file, h && h.kind === 'file' ? h : null);
      } else {
        ok = await loadSlotFile(load.slot, entry.file);
      }
      (ok ? took : left).push(ok ? load.took : load.failed);
    }
    const summary = await call('dropSummary', { took, left });
    if (summary) say(summary);
  }
  function dropTarget(node) {
    const row = node instanceof Element ? node.closest('.slot, .cg15') : null;
    if (!row) return null;
    return row.classList.contains('cg15') ? 'cg15' : slots.findIndex((s) => s.row === row) + 1;
  }
  let highlighted = null;
  function highlight(target) {
    if (highlighted) highlighted.classList.remove('drop-target');
    highlighted = target;
    if (highlighted) highlighted.classList.add('drop-target');
  }
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    const t = dropTarget(e.target);
    highlight(t === 'cg15' ? document.querySelector('.cg15') : t ? slots[t - 1].row : document.body);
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
    command(() => loadDropped(entries, target))();
  });

  // ---------------------------------------------------------- shortcuts
  // Alt with P, C or A, on the physical key, in every browser and keyboard
  // layout (an accesskey is Alt+Shift in some browsers, Ctrl+Option on a Mac).
  const shortcuts = { KeyP: 'Button8', KeyC: 'Button9', KeyA: 'MenuItem4' };
  document.addEventListener('keydown', (e) => {
    if (!e.altKey || e.metaKey || !shortcuts[e.code] || $('MessageBox').open) return;
    e.preventDefault();
    $(shortcuts[e.code]).click();
  });

  // ------------------------------------------------------------- wiring
  function pickFile(input, load) {
    input.addEventListener('change', command(async () => {
      const file = input.files[0];
      input.value = '';
      if (file) await load(file);
    }));
  }

  $('Button1').addEventListener('click', command(chooseCg15));
  pickFile($('OpenDialog1'), (file) => loadCg15File(file, null));
  $('Button11').addEventListener('click', command(async () => {
    clearResults();
    if (!(await call('resetCg15'))) return;
    state.cg15Loaded = false;
    showCg15NotLoaded();
    say('The CG15 file is reset.');
  }));
  $('Button18').addEventListener('click', command(async () => {
    clearResults();
    await fullReset();
    say('Everything is reset.');
  }));
  slots.forEach((s, i) => {
    const k = i + 1;
    s.load.addEventListener('click', () => s.dialog.click());
    pickFile(s.dialog, (file) => loadSlotFile(k, file));
    s.reset.addEventListener('click', command(async () => {
      clearResults();
      if (await call('resetSlot', { slot: k })) {
        emptySlot(k);
        say('Slot ' + k + ' is reset.');
      }
    }));
  });
  $('MultiFontFile').addEventListener('click', () => $('OpenDialogMultiFont').click());
  pickFile($('OpenDialogMultiFont'), loadMultiFontFile);
  $('Button8').addEventListener('click', command(patchCg15));
  $('VerifyButton').addEventListener('click', command(verifyFiles));
  $('Button9').addEventListener('click', command(createFpa));
  for (const item of document.querySelectorAll('[data-runs]')) {
    item.addEventListener('click', () => $(item.dataset.runs).click());
  }
  $('MenuItem4').addEventListener('click', command(() => message(T.about)));

  startWorker();
  performance.mark('tintwright-interactive');  // controls answer; commands wait for the core
  // Usable once the core has answered.
  const ready = call('ready').then(() => {
    performance.mark('tintwright-usable');
    document.documentElement.dataset.ready = 'true';
  });
  // For tests and tools: load a CG15 file by a handle, pick the side folder.
  window.tintwright = {
    ready,
    loadCg15Handle: command(async (handle) => loadCg15File(await handle.getFile(), handle)),
    useSideFolder: (folder) => { state.sideFolder = folder; },
  };
  $('Button1').focus();

  // Files the system opens with the installed page go where dropped ones do.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async ({ files }) => {
      if (!files || !files.length) return;
      const entries = await Promise.all(files.map(async (handle) => ({
        file: await handle.getFile(), folder: false, handle: Promise.resolve(handle),
      })));
      await ready;
      command(() => loadDropped(entries, null))();
    });
  }

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
