// What the page tells the user: the window's message box, the one status
// region, and the sign of work that lasts.
import { controls } from './controls.js';
import { T, words } from './texts.js';

// Every text the page tells passes here: a file's name from the browser or
// a system's message shows each character as the core shows it (its
// table holds what each code point below its length shows as), so a
// control character in a name shows as "?" as in the window's texts.
const shownBy = (table) => (text) => Array.from(String(text), (c) => {
  const code = c.codePointAt(0);
  return code < table.length ? table[code] : c;
}).join('');
const shownLine = shownBy(T.shownInLine);
const shownText = shownBy(T.shownInText);  // the message box keeps its line breaks

// The window's modal message box: one text, one OK button.
function message(text) {
  return new Promise((resolve) => {
    const box = controls.messageBox;
    controls.messageText.textContent = shownText(text);
    box.addEventListener('close', () => resolve(), { once: true });
    box.showModal();
    controls.messageOk.focus();
  });
}

// One summary a command, in the page's one status region.
function say(text) {
  controls.status.textContent = shownLine(text);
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
// Work of the core that reads much (the worker tells how far it is from
// its second second on) shows how far it is in the sign, which then
// offers to cancel it; checksums taken after a load show it too.
// The work whose progress the sign shows ends by `cancel`.
let cancelShown = null;
function progress({ doneText, totalText }, name, cancel) {
  cancelShown = cancel;
  const doing = words.doing({ command: name });
  controls.busyText.textContent = words.progress({ doing, done: doneText, total: totalText });
  controls.busyCancel.hidden = false;
  controls.busy.hidden = false;
}
function cancelShownWork() {
  if (cancelShown) cancelShown();
}
function progressEnded() {
  cancelShown = null;
  controls.busyText.textContent = words.working();
  controls.busyCancel.hidden = true;
  if (!document.body.classList.contains('working')) controls.busy.hidden = true;
}
function reportingFailures(run) {
  return async (...args) => {
    if (busy) {
      say(words.stillWorking());
      return;
    }
    busy = true;
    document.body.setAttribute('aria-busy', 'true');
    const sign = setTimeout(() => {
      controls.busy.hidden = false;
      document.body.classList.add('working');
    }, 200);
    try {
      await run(...args);
    } catch (e) {
      if (!(e && e.name === 'AbortError')) await message(String(e && e.message ? e.message : e));
    } finally {
      clearTimeout(sign);
      controls.busy.hidden = true;
      document.body.classList.remove('working');
      busy = false;
      document.body.removeAttribute('aria-busy');
    }
  };
}
export { message, say, failed, reportingFailures, progress, progressEnded, cancelShownWork };
