// The page's views that start themselves: each finds its own elements,
// wires its own controls and asks state.js to be told of what it follows,
// when it is imported. A new view is a line here, and nothing in main.js
// or controls.js.
import './fpa_view.js';
