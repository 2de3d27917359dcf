// The core's texts, which the page's HTML carries as it was built (see
// web/tools/build_site.py): every caption and message the page shows.
export const T = JSON.parse(document.getElementById('texts').textContent);
