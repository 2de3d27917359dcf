// What the page tells the user: the window's message box, the one status
// region, and the sign of work that lasts.
//
// An answer is where the user looks, whichever command gave it: the line
// a command says (say) stands in view, held at the edge of the screen
// where its place on the page is scrolled away (on a phone, the controls
// and the status line are a screen or more apart), until the user does
// something else; a message box shows the window's text and, under it,
// the line the command said before it, which tells why.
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

// The line the command under way said last, for a message box after it.
let said = '';
// The answers (the status line and the sign of work) are held in view
// while the answer is new or work goes on; the class only places and
// colours them, so nothing else on the page moves when it changes.
let fresh = false;
let working = false;
function holdInView() {
  const answers = controls.answers;
  if (!answers.classList) return;
  answers.classList.toggle('in-view', fresh || working);
  answers.classList.toggle('working', working);
}
// The user's next step lets the answer go back to its place.
function settle() {
  if (!fresh) return;
  fresh = false;
  holdInView();
}

// The window's modal message box: one text, one OK button; under the text,
// the line the command said before it (why, and what stays), where it adds
// to the text. No sign of work runs under it: the command waits for OK.
function message(text) {
  return new Promise((resolve) => {
    const box = controls.messageBox;
    controls.messageText.textContent = shownText(text);
    const detail = said && said !== shownLine(text) ? said : '';
    controls.messageDetail.textContent = detail;
    controls.messageDetail.hidden = detail === '';
    said = '';
    fresh = false;
    signDue = false;  // what is left after OK is brief
    box.addEventListener('close', () => {
      resolve();
      showSign();
    }, { once: true });
    box.showModal();
    showSign();
    controls.messageOk.focus();
  });
}

// One summary a command, in the page's one status region, and in view.
function say(text) {
  controls.status.textContent = shownLine(text);
  said = controls.status.textContent;
  fresh = true;
  holdInView();
}
// A command the core could not carry out: its one line naming the file
// in the status, its standard text in the message box.
function failed(r) {
  if (r.detail) say(r.detail);
  return message(r.error);
}

// Work that lasts longer than a moment shows a sign, so that a click that
// waits is not taken for one ignored: a bar, with what the work is and how
// far it is in words. One command at a time, as in the window.
let busy = false;
let signDue = false;  // the command has lasted long enough to show the sign
// Work of the core that reads much (the worker tells how far it is from
// its second second on) shows how far it is in the sign, which then
// offers to cancel it; checksums taken after a load show it too, and so
// does the archive of "Save all" (name "archive"). `done` and `total` are
// bytes, for the bar; their texts are the core's (the worker's sizeText),
// and without them the words say what the work is and the bar how far it
// is. The work ends by `cancel`.
let shownWork = null;  // { cancel, text, value, max } of the work whose progress is shown
let toldAt = 0;
const retell = 1000;  // how often the words change, so that a screen reader can follow them
function progress({ done, total, doneText, totalText }, name, cancel) {
  const text = doneText === undefined || totalText === undefined ? words.doing({ command: name })
    : words.progress({ command: name, done: doneText, total: totalText });
  const now = performance.now();
  const first = !shownWork;
  shownWork = { cancel, text: first || now - toldAt >= retell ? text : shownWork.text, value: done, max: total };
  if (shownWork.text === text) toldAt = now;
  showSign();
}
function cancelShownWork() {
  if (shownWork && shownWork.cancel) shownWork.cancel();
}
function progressEnded() {
  shownWork = null;
  showSign();
}
// The sign as the work and the message box are now.
function showSign() {
  const open = controls.messageBox.open;
  const shown = !open && (shownWork !== null || signDue);
  const bar = controls.busyBar;
  if (shownWork && typeof shownWork.max === 'number' && shownWork.max > 0) {
    bar.max = shownWork.max;
    bar.value = Math.min(shownWork.value, shownWork.max);
  } else if (bar.removeAttribute) {
    bar.removeAttribute('value');  // work that does not tell how far it is
  }
  const text = shownWork ? shownWork.text : words.working();
  if (controls.busyText.textContent !== text) controls.busyText.textContent = text;
  controls.busyCancel.hidden = !shownWork;
  controls.busy.hidden = !shown;
  working = shown;
  if (document.body) document.body.classList.toggle('working', shown && busy);
  holdInView();
}

function reportingFailures(run) {
  return async (...args) => {
    if (busy) {
      // Not the answer of the command under way: its message keeps its own.
      const before = said;
      say(words.stillWorking());
      said = before;
      return;
    }
    busy = true;
    said = '';
    document.body.setAttribute('aria-busy', 'true');
    const sign = setTimeout(() => {
      signDue = true;
      showSign();
    }, 200);
    try {
      await run(...args);
    } catch (e) {
      if (!(e && e.name === 'AbortError')) await message(String(e && e.message ? e.message : e));
    } finally {
      clearTimeout(sign);
      signDue = false;
      busy = false;
      said = '';
      showSign();
      document.body.removeAttribute('aria-busy');
    }
  };
}

// An answer that is a part of the page (a report, the results) takes the
// focus and comes into view at the top of the screen, under the line that
// said it where that line is held in view: the held line covers none of it.
function present(element) {
  element.focus({ preventScroll: true });
  element.scrollIntoView({ block: 'start', behavior: 'instant' });
  const answers = controls.answers;
  if (!answers.classList || !answers.classList.contains('in-view')) return;
  const held = answers.getBoundingClientRect();
  const top = element.getBoundingClientRect().top;
  const gap = 6;  // and a little room between them, whatever the rounding of the scroll
  if (held.top < top + 1 && held.bottom + gap > top) {
    window.scrollBy({ top: Math.floor(top - held.bottom - gap), behavior: 'instant' });
  }
}

// The answer goes back to its place at the user's next press of a key or
// a pointer, and as soon as the user scrolls (a wheel, a finger): what the
// user scrolls to is never under it. The page's own scrolling (present)
// lets it stay.
function watchAnswers() {
  for (const event of ['pointerdown', 'keydown', 'wheel', 'touchmove']) {
    document.addEventListener(event, settle, { capture: true, passive: true });
  }
}
export { message, say, failed, reportingFailures, progress, progressEnded, cancelShownWork, present, watchAnswers };
