// The core's texts, which the page's HTML carries as it was built (see
// web/tools/build_site.py): every caption and message the window shows
// (T), and the sentences only the page says (words).
import { wordsOf } from './words.js';

export const T = JSON.parse(document.getElementById('texts').textContent);
export const words = wordsOf(JSON.parse(document.getElementById('words').textContent));
