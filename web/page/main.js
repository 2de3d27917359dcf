// The controls wired to their commands, the shortcuts, and the start: the
// worker, the installed page's files, the service worker.
'use strict';
(() => {
  const tw = self.tintwright;
  const { T, $, slots, state } = tw;
  const { call } = tw.core;
  const { say, message, reportingFailures } = tw.status;
  const { form, loads, makeFiles, results } = tw;

  // Alt with P, C or A, on the physical key, in every browser and keyboard
  // layout (an accesskey is Alt+Shift in some browsers, Ctrl+Option on a Mac).
  const shortcuts = { KeyP: 'Button8', KeyC: 'Button9', KeyA: 'MenuItem4' };
  document.addEventListener('keydown', (e) => {
    if (!e.altKey || e.metaKey || !shortcuts[e.code] || $('MessageBox').open) return;
    e.preventDefault();
    $(shortcuts[e.code]).click();
  });

  // The chooser is emptied even when the page is still working and says
  // so: the same file chosen again must come as a new choice.
  function pickFile(input, load) {
    const run = reportingFailures(load);
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = '';
      if (file) run(file);
    });
  }

  $('Button1').addEventListener('click', reportingFailures(loads.chooseCg15));
  pickFile($('OpenDialog1'), (file) => loads.cg15File(file, null));
  $('Button11').addEventListener('click', reportingFailures(async () => {
    results.clear();
    if (!(await call('resetCg15'))) return;
    state.cg15Loaded = false;
    form.showCg15NotLoaded();
    say('The CG15 file is reset.');
  }));
  $('Button18').addEventListener('click', reportingFailures(async () => {
    results.clear();
    await form.fullReset();
    say('Everything is reset.');
  }));
  slots.forEach((s, i) => {
    const k = i + 1;
    s.load.addEventListener('click', () => s.dialog.click());
    pickFile(s.dialog, (file) => loads.slotFile(k, file));
    s.reset.addEventListener('click', reportingFailures(async () => {
      results.clear();
      if (await call('resetSlot', { slot: k })) {
        form.emptySlot(k);
        say('Slot ' + k + ' is reset.');
      }
    }));
  });
  $('MultiFontFile').addEventListener('click', () => $('OpenDialogMultiFont').click());
  pickFile($('OpenDialogMultiFont'), loads.multiFontFile);
  $('Button8').addEventListener('click', reportingFailures(makeFiles.patchCg15));
  $('VerifyButton').addEventListener('click', reportingFailures(tw.verifyFiles));
  $('Button9').addEventListener('click', reportingFailures(makeFiles.createFpa));
  for (const item of document.querySelectorAll('[data-runs]')) {
    item.addEventListener('click', () => $(item.dataset.runs).click());
  }
  $('MenuItem4').addEventListener('click', reportingFailures(() => message(T.about)));

  // Cancel ends the core's work under way (the worker is stopped), and the
  // page then holds the same files in a new one.
  $('BusyCancel').addEventListener('click', () => {
    tw.core.cancel((op) => {
      const cancelled = 'Cancelled: ' + tw.status.doingOf(op).toLowerCase() + '.';
      say(cancelled + ' The page holds the same files.');
      return cancelled;
    }, loads.loadAgain);
  });

  tw.core.start();
  performance.mark('tintwright-interactive');  // controls answer; commands wait for the core
  // Usable once the core has answered.
  const ready = call('ready').then(() => {
    performance.mark('tintwright-usable');
    document.documentElement.dataset.ready = 'true';
  });
  // For tests and tools: load a CG15 file by a handle, pick the side folder.
  tw.ready = ready;
  tw.loadCg15Handle = reportingFailures(async (handle) => loads.cg15File(await handle.getFile(), handle));
  tw.useSideFolder = (folder) => { state.sideFolder = folder; };

  // Files the system opens with the installed page go where dropped ones do.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async ({ files }) => {
      if (!files || !files.length) return;
      const entries = await Promise.all(files.map(async (handle) => ({
        file: await handle.getFile(), folder: false, handle: Promise.resolve(handle),
      })));
      await ready;
      reportingFailures(() => tw.drops.loadDropped(entries, null))();
    });
  }

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
