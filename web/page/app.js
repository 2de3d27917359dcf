// The page's side of Tintwright: the window's controls and resets, with the
// core running in a worker. Every message and file comes from the core; the
// page only shows it, offers it for download or writes it where the user
// allowed it.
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
    cg15: null,  // { name, size, lastModified, handle } as loaded
    stringIds: [],
    slotLoaded: new Array(slotCount).fill(false),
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

  // One command at a time, as in the window.
  let busy = false;
  function command(run) {
    return async (...args) => {
      if (busy) return;
      busy = true;
      document.body.setAttribute('aria-busy', 'true');
      try {
        await run(...args);
      } catch (e) {
        if (!(e && e.name === 'AbortError')) await message(String(e && e.message ? e.message : e));
      } finally {
        busy = false;
        document.body.removeAttribute('aria-busy');
      }
    };
  }

  // ------------------------------------------------------------ display
  function showRightPanel(k) {
    const s = slots[k - 1];
    if (!state.cg15Loaded) s.right.textContent = T.cg15NotLoaded;
    else if (state.slotLoaded[k - 1]) s.right.textContent = state.stringIds[k - 1];
    else s.right.textContent = T.awaitingSpColour;
  }
  function showCg15NotLoaded() {
    $('CheckBox1').checked = false;
    $('Panel14').hidden = true;
    $('Panel1').textContent = T.cg15NotLoaded;
    for (const s of slots) {
      s.left.textContent = T.cg15NotLoaded;
      s.right.textContent = T.cg15NotLoaded;
    }
  }
  function emptySlot(k) {
    const s = slots[k - 1];
    state.slotLoaded[k - 1] = false;
    s.backup.checked = false;
    s.load.textContent = T.clickToLoad;
    showRightPanel(k);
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

  // ------------------------------------------------------------- loading
  async function loadCg15File(file, handle) {
    const started = performance.now();
    const bytes = await file.arrayBuffer();
    const r = await call('loadCg15', { name: file.name, bytes }, [bytes]);
    if (r.error !== undefined) return message(r.error);
    if (r.message !== undefined) {
      state.cg15Loaded = false;
      await message(r.message);
      for (const s of slots) s.right.textContent = T.cg15NotLoaded;
      return;
    }
    state.cg15 = { name: file.name, size: file.size, lastModified: file.lastModified, handle: handle || null };
    state.cg15Loaded = true;
    state.stringIds = r.stringIds;
    $('CheckBox1').checked = true;
    $('Panel1').textContent = r.firmwareName;
    for (let k = 1; k <= slotCount; ++k) {
      slots[k - 1].left.textContent = r.styleNames[k - 1];
      showRightPanel(k);
    }
    $('Panel14').textContent = r.namesNotice;
    $('Panel14').hidden = false;
    document.documentElement.dataset.lastLoadMs = String(performance.now() - started);
  }

  async function loadSlotFile(k, file) {
    const bytes = await file.arrayBuffer();
    const r = await call('loadSlot', { slot: k, name: file.name, bytes }, [bytes]);
    if (r.error !== undefined) return message(r.error);
    if (r.message !== undefined) {
      await message(r.message);
      emptySlot(k);
      return;
    }
    const s = slots[k - 1];
    state.slotLoaded[k - 1] = r.path;
    s.backup.checked = true;
    s.load.textContent = r.styleName;
    showRightPanel(k);
  }

  async function chooseCg15() {
    if (window.showOpenFilePicker) {
      const [handle] = await window.showOpenFilePicker({
        types: [{ description: 'DRM File (CG15) in SMG format', accept: { 'application/octet-stream': ['.smg'] } }],
      });
      return loadCg15File(await handle.getFile(), handle);
    }
    $('OpenDialog1').click();
  }

  // ------------------------------------------------------------- results
  let objectUrls = [];
  function clearResults() {
    for (const url of objectUrls) URL.revokeObjectURL(url);
    objectUrls = [];
    $('ResultsList').textContent = '';
    $('ResultsNote').textContent = '';
    $('Results').hidden = true;
  }
  function listResult(text, file) {
    const li = document.createElement('li');
    if (file) {
      const a = document.createElement('a');
      // The browser takes a copy of the bytes for a download link; that
      // costs a moment for a large file, so it is made when the link is used.
      a.href = '#';
      a.addEventListener('click', () => {
        if (a.dataset.url) return;
        a.dataset.url = URL.createObjectURL(new Blob([file.bytes], { type: 'application/octet-stream' }));
        objectUrls.push(a.dataset.url);
        a.href = a.dataset.url;
      });
      a.download = file.name;
      a.textContent = file.name;
      a.dataset.kind = file.kind;
      li.append(a, text ? ' ' + text : '');
    } else {
      li.textContent = text;
    }
    $('ResultsList').append(li);
    $('Results').hidden = false;
  }
  const offerDownload = (file) => listResult('', file);

  // Writes a whole file into a folder the user picked; the browser puts it
  // in place only when it is complete.
  async function writeInto(folder, file) {
    const handle = await folder.getFileHandle(file.name, { create: true });
    await writeWhole(handle, file.bytes);
  }
  async function writeWhole(handle, bytes) {
    const writable = await handle.createWritable();
    try {
      await writable.write(bytes);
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
  async function unchangedSinceLoad() {
    const now = await state.cg15.handle.getFile();
    return now.size === state.cg15.size && now.lastModified === state.cg15.lastModified;
  }

  function requestOf() {
    return {
      slots: state.slotLoaded.map((loaded, i) => (loaded ? { path: loaded, backup: slots[i].backup.checked } : null)),
      backup: $('CheckBox1').checked,
      storeNames: $('CheckBox8').checked,
      multiFont: $('CheckBox9').checked,
      blankScreen: $('CheckBox10').checked,
    };
  }
  const anySlotLoaded = () => state.slotLoaded.some(Boolean);

  // ------------------------------------------------------------ commands
  async function patchCg15() {
    if (!state.cg15Loaded || !anySlotLoaded()) return message(T.nothingToPatch);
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
      if (inPlace && !(await unchangedSinceLoad())) return message(T.fileChanged);
    }
    const reply = await callTimed('patch', requestOf());
    const replied = performance.now() - started;
    const r = reply.result;
    if (r.error !== undefined) return message(r.error);
    if (!r.files) return message(r.message);
    clearResults();
    let text = r.message;
    const patched = r.files.find((f) => f.kind === 'patched' || f.kind === 'temp');
    const side = r.files.filter((f) => f !== patched);
    const folder = inPlace && state.sideFolder && (await mayWrite(state.sideFolder)) ? state.sideFolder : null;
    for (const file of side) {
      if (folder) {
        await writeInto(folder, file);
        listResult(file.name + ' saved in the folder ' + folder.name);
      } else {
        offerDownload(file);
      }
    }
    if (inPlace && patched.kind === 'patched') {
      // Once more just before writing: the file is still the one loaded.
      if (!(await unchangedSinceLoad())) {
        text = T.fileChanged;
        offerDownload(patched);
      } else {
        try {
          await writeWhole(handle, patched.bytes);
          listResult(patched.name + ' written back in place');
        } catch (e) {
          text = T.tempKept;
          offerDownload(patched);
        }
      }
    } else {
      offerDownload(patched);
    }
    $('ResultsNote').textContent = 'Patched in ' + Math.round(performance.now() - started) + ' ms.';
    document.documentElement.dataset.lastCoreMs = String(reply.coreMs);
    document.documentElement.dataset.lastReplyMs = String(replied);
    document.documentElement.dataset.lastClickMs = String(performance.now() - started);
    await message(text);
    await fullReset();
  }

  async function createFpa() {
    if (!state.cg15Loaded || !anySlotLoaded()) return message(T.nothingForFpa);
    const r = await call('fpa', requestOf());
    if (r.error !== undefined) return message(r.error);
    if (!r.files) return message(r.message);
    clearResults();
    for (const file of r.files) offerDownload(file);
    await message(r.message);
    await fullReset();
  }

  // ------------------------------------------------------------- wiring
  function pickFile(input, load) {
    input.addEventListener('change', command(async () => {
      const file = input.files[0];
      input.value = '';
      if (file) await load(file);
    }));
  }
  function acceptDrops(target, load) {
    target.addEventListener('dragover', (e) => {
      e.preventDefault();
      target.classList.add('drop-target');
    });
    target.addEventListener('dragleave', () => target.classList.remove('drop-target'));
    target.addEventListener('drop', (e) => {
      e.preventDefault();
      target.classList.remove('drop-target');
      const item = e.dataTransfer.items && e.dataTransfer.items[0];
      // The handle must be asked for while the drop event runs.
      const handle = item && item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
      const file = e.dataTransfer.files[0];
      if (!file) return;
      command(async () => {
        const h = handle ? await handle.catch(() => null) : null;
        await load(file, h && h.kind === 'file' ? h : null);
      })();
    });
  }

  // A file dropped beside the rows must not make the browser leave the page.
  for (const type of ['dragover', 'drop']) document.addEventListener(type, (e) => e.preventDefault());
  $('Button1').addEventListener('click', command(chooseCg15));
  pickFile($('OpenDialog1'), (file) => loadCg15File(file, null));
  acceptDrops(document.querySelector('.cg15'), loadCg15File);
  $('Button11').addEventListener('click', command(async () => {
    if (!state.cg15Loaded) return;
    state.cg15Loaded = false;
    showCg15NotLoaded();
  }));
  $('Button18').addEventListener('click', command(fullReset));
  slots.forEach((s, i) => {
    const k = i + 1;
    s.load.addEventListener('click', () => s.dialog.click());
    pickFile(s.dialog, (file) => loadSlotFile(k, file));
    acceptDrops(s.row, (file) => loadSlotFile(k, file));
    s.reset.addEventListener('click', command(async () => {
      if (state.slotLoaded[i]) emptySlot(k);
    }));
  });
  $('MultiFontFile').addEventListener('click', () => $('OpenDialogMultiFont').click());
  pickFile($('OpenDialogMultiFont'), async (file) => {
    const bytes = await file.arrayBuffer();
    // The option follows the file last given: one that is not a MultiFont
    // data file turns it off rather than leaving it to fail the patch.
    const usable = await call('multiFont', { bytes }, [bytes]);
    $('CheckBox9').disabled = !usable;
    if (!usable) $('CheckBox9').checked = false;
  });
  $('Button8').addEventListener('click', command(patchCg15));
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

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
