// The SHA-256 sums the page shows: each with a button that copies its 64
// digits, and one box that compares a SHA-256 the user pastes (from where
// the file came from) with every one shown, and marks those it matches.
import { controls } from './controls.js';
import * as lineBreaks from './line_breaks.js';
import { say } from './status.js';
import { words } from './texts.js';

// What the page knows of each sum it shows: its file, in words, by the
// element that shows it. The compare box asks the page's elements, so a
// sum gone from the page is gone from the comparison too.
const shownFiles = new WeakMap();

async function copy(hex, file, code) {
  try {
    await navigator.clipboard.writeText(hex);
    say(words.copiedSha256({ file }));
  } catch (e) {
    // Selected instead, for the user's own copy.
    getSelection().selectAllChildren(code);
    say(words.notCopiedSha256({ file }));
  }
}

// A copy button for a sum shown (`code` its digits), and `holder` the
// element that the compare box marks when the sum matches; `file` says
// whose the sum is ("fw.smg (the patched firmware)").
function copyButton(hex, file, holder, code) {
  holder.dataset.sha256 = hex;
  shownFiles.set(holder, file);
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'copy';
  button.textContent = words.copySha256();
  button.setAttribute('aria-label', words.copySha256Of({ file }));
  button.addEventListener('click', () => copy(hex, file, code));
  return button;
}
// The digits, in groups that break on a narrow screen, and their button.
function sha256(hex, file) {
  const box = document.createElement('span');
  box.className = 'sha256-shown';
  const code = lineBreaks.sha256(hex);
  box.append(code, ' ', copyButton(hex, file, box, code));
  return box;
}

// The pasted text as digits: "sha256sum" lines and "SHA256 (f) = ..." lines
// give theirs too, and case and spaces do not count.
function expectedOf(text) {
  const digits = text.match(/\b[0-9a-fA-F]{64}\b/g);
  if (digits && digits.length === 1) return digits[0].toLowerCase();
  const squeezed = text.replace(/\s+/g, '').toLowerCase();
  return /^[0-9a-f]{64}$/.test(squeezed) ? squeezed : null;
}
function compare() {
  const expected = expectedOf(controls.compareInput.value);
  const shown = [...document.querySelectorAll('[data-sha256]')].filter((e) => shownFiles.has(e));
  for (const e of shown) e.classList.remove('matches');
  if (!expected) {
    say(words.compareNotSha256());
    return;
  }
  if (!shown.length) {
    say(words.compareNothingShown());
    return;
  }
  const matching = shown.filter((e) => e.dataset.sha256 === expected);
  for (const e of matching) e.classList.add('matches');
  if (!matching.length) {
    const count = new Set(shown.map((e) => e.dataset.sha256)).size;
    say(words.compareMatchesNone({ count }));
    return;
  }
  const files = [...new Set(matching.map((e) => shownFiles.get(e)))];
  say(words.compareMatches({ files: files.join(words.listSeparator()) }));
}

// The box's words, and what it does.
function offerCompare() {
  controls.compareTitle.textContent = words.compareHeading();
  controls.compareLabel.textContent = words.compareLabel();
  controls.compareButton.textContent = words.compareButton();
  controls.compareForm.addEventListener('submit', (e) => {
    e.preventDefault();
    compare();
  });
}
export { sha256, copyButton, offerCompare };
