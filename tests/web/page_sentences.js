// Fails on a sentence written in the page's JavaScript: every sentence the
// page shows comes from the core's words (commands/page_text.h and the
// texts the page's HTML carries). A sentence here is a string or template
// literal whose text holds a letter and a space; a list of CSS selectors
// (".slot, .cg15") and the directive 'use strict' are none. Comments are
// not read.
//   node page_sentences.js FILE...
'use strict';
const fs = require('fs');
const espree = require('espree');

const selectors = /^[.#]?[\w-]+(, [.#]?[\w-]+)*$/;
const sentence = (text) => /\p{L}/u.test(text) && / /.test(text) && !selectors.test(text) && text !== 'use strict';

let found = 0;
for (const file of process.argv.slice(2)) {
  // The page's files are templates: each {{name}} stands for a value.
  const code = fs.readFileSync(file, 'utf8').replace(/\{\{[A-Za-z0-9_:]+\}\}/g, 'null');
  const tokens = espree.tokenize(code, { ecmaVersion: 2020, sourceType: 'module', loc: true });
  for (const token of tokens) {
    if (token.type !== 'String' && token.type !== 'Template') continue;
    const text = token.type === 'String' ? token.value.slice(1, -1) : token.value.replace(/^[`}]|(\$\{|`)$/g, '');
    if (!sentence(text)) continue;
    found += 1;
    console.log(file + ':' + token.loc.start.line + ": a sentence in the page's code, not the core's: " + token.value);
  }
}
process.exitCode = found ? 1 : 0;
