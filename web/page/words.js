// The sentences only the page says, made from the core's templates of them
// (commands/page_text.h, carried in the page's HTML, and asked of the
// module in the worker): words.loadedCg15({ file, firmware, size }) is the
// sentence with those values; words.sumsLine.parts({ ... }) the same as
// pieces, each value as given (an element stays an element), to append.
// A template chosen by how many files there are reads `count`; one chosen
// by a command reads `command`; one chosen by a choice, the value it names.
function chosen(template, values) {
  if (typeof template === 'string') return template;
  if (template.by === 'count') return values.count === 1 ? template.one : template.other;
  if (template.by === 'command') return template[values.command] || template.other;
  return values[template.by] ? template.true : template.false;
}

// Each value goes in once, as it is: a name that holds braces stays a name.
const placeholder = /\{(\w+)\}/g;
function filled(template, values) {
  return template.replace(placeholder, (whole, name) => (name in values ? String(values[name]) : whole));
}
// Text next to text is one piece, as the sentence would be.
function pieces(template, values) {
  const out = [];
  template.split(placeholder).forEach((piece, i) => {
    const value = i % 2 ? values[piece] : piece;
    if (typeof value !== 'string' && typeof value !== 'number') out.push(value);
    else if (typeof out[out.length - 1] === 'string') out[out.length - 1] += value;
    else if (value !== '') out.push(String(value));
  });
  return out;
}

export function wordsOf(templates) {
  return Object.freeze(Object.fromEntries(Object.entries(templates).map(([name, template]) => {
    const sentence = (values = {}) => filled(chosen(template, values), values);
    sentence.parts = (values = {}) => pieces(chosen(template, values), values);
    return [name, sentence];
  })));
}
