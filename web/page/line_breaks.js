// Names and checksums that break where a reader expects on a narrow screen:
// a file or style name after its separators, never every few letters; a
// SHA-256 in groups of 16 digits. The breaks are <wbr> elements, which add
// nothing to the text: a copy of the cell gives the name or the 64 digits.

function joined(parts) {
  const fragment = document.createDocumentFragment();
  parts.forEach((part, i) => {
    if (i) fragment.append(document.createElement('wbr'));
    fragment.append(part);
  });
  return fragment;
}
// After each "/", "\", "_", "-", "." or space.
const name = (text) => joined(text.split(/(?<=[/\\_.\- ])/));
// The digits in a code element of their own, for a monospace face.
function sha256(hex) {
  const code = document.createElement('code');
  code.className = 'sha256';
  code.append(joined(hex.match(/.{1,16}/g) || []));
  return code;
}
export { name, sha256 };
