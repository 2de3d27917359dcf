// Where an archive goes while it is made, part by part, so that the page
// holds no more than a part of it at a time:
//   - a file the user picks (showSaveFilePicker), written as it comes; the
//     browser puts it in place only when it is whole;
//   - elsewhere, a download the service worker answers (sw.js) with the
//     parts the page gives it one at a time, as the browser asks for them;
//   - where neither is there (the page opened from disk, or not yet under
//     its service worker), the parts are kept and saved as one download.
// Each way is { name, write(bytes), close(), abort() }: write waits until
// the part is taken, so that the archive is made only as fast as it is
// saved; a download the user cancels in the browser fails the next write
// with an AbortError, as the picker's Cancel does.

const picks = () => typeof window.showSaveFilePicker === 'function';
const aborted = () => new DOMException('', 'AbortError');

// The picker's file. A file the picker made for this archive (empty, and
// made since it was asked) goes again if the archive is not written.
async function intoPickedFile(name) {
  const asked = Date.now() - 1000;
  const handle = await window.showSaveFilePicker({ suggestedName: name, id: 'tintwright-archive' });
  const before = await handle.getFile();
  const ours = before.size === 0 && before.lastModified >= asked;
  const writable = await handle.createWritable();
  return {
    name: handle.name,
    write: (bytes) => writable.write(bytes),
    close: () => writable.close(),
    async abort() {
      await writable.abort().catch(() => {});
      if (ours && handle.remove) await handle.remove().catch(() => {});
    },
  };
}

// A download through the service worker: it is told of the download (its
// name, its length where known) with a port, and the hidden frame's
// request for the download's address then reads the archive through it.
function throughServiceWorker(worker, name, length) {
  const id = crypto.randomUUID();
  const channel = new MessageChannel();
  const port = channel.port1;
  let asked = null;  // the service worker's request for the next part
  let cancelled = false;
  const waiting = [];
  port.onmessage = ({ data }) => {
    if (data.cancelled) cancelled = true;
    if (data.pull || data.cancelled) for (const resolve of waiting.splice(0)) resolve();
    if (data.pull) asked = true;
  };
  const nextAsked = async () => {
    while (!asked && !cancelled) await new Promise((resolve) => waiting.push(resolve));
    if (cancelled) throw aborted();
    asked = false;
  };
  worker.postMessage({ streamDownload: { id, name, length } }, [channel.port2]);
  // A service worker is stopped when it has had nothing to do for a while,
  // even while it answers a download; a word now and then keeps it.
  const keep = setInterval(() => worker.postMessage({ keepAlive: id }), 10000);
  const frame = document.createElement('iframe');
  frame.hidden = true;
  frame.src = 'streamed-download/' + id;
  document.body.append(frame);
  const ended = () => {
    clearInterval(keep);
    // The frame may go once the browser has the last part.
    setTimeout(() => frame.remove(), 5000);
  };
  return {
    name,
    async write(bytes) {
      await nextAsked();
      const own = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? bytes : bytes.slice();
      port.postMessage({ bytes: own }, [own.buffer]);
    },
    async close() {
      await nextAsked();
      port.postMessage({ done: true });
      ended();
    },
    async abort() {
      port.postMessage({ abort: true });
      ended();
    },
  };
}

// The parts kept, then saved as one download.
let keptUrl = null;  // the last archive saved so, until the next one
function keptInThePage(name) {
  const parts = [];
  return {
    name,
    write: async (bytes) => { parts.push(bytes); },
    async close() {
      if (keptUrl) URL.revokeObjectURL(keptUrl);
      keptUrl = URL.createObjectURL(new File(parts, name, { type: 'application/zip' }));
      parts.length = 0;
      const a = document.createElement('a');
      a.href = keptUrl;
      a.download = name;
      a.hidden = true;
      document.body.append(a);
      a.click();
      a.remove();
    },
    abort: async () => { parts.length = 0; },
  };
}

// Where an archive of `length` bytes (null: not known) goes; null when the
// user closed the picker without choosing a file. `picked` says whether
// the user chose the file.
async function archiveOut(name, length) {
  if (picks()) {
    try {
      return { out: await intoPickedFile(name), picked: true };
    } catch (e) {
      if (e.name === 'AbortError') return null;
      throw e;
    }
  }
  const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
  return { out: worker ? throughServiceWorker(worker, name, length) : keptInThePage(name), picked: false };
}
export { archiveOut };
