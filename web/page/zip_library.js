// Loads the archive chunk (zip_chunk.js) the first time an archive is made
// or read, so that the page's start does without it: served as a folder it
// is the script zip.js beside the page; built as one file its code travels
// in the page as text, run by a script element whose code the page's
// policy names by its hash.
let loading = null;
function load() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    const inline = document.getElementById('zip-source');
    if (inline) {
      script.textContent = inline.textContent;
      document.head.append(script);
      if (self.tintwrightZip) resolve(self.tintwrightZip);
      else reject(new Error('zip-source'));
      return;
    }
    script.src = 'zip.js';
    script.onload = () => resolve(self.tintwrightZip);
    script.onerror = () => reject(new Error('zip.js'));
    document.head.append(script);
  });
}
// The chunk's functions; a chunk that failed to load is asked for again
// next time.
export function zipLibrary() {
  loading = loading || load().catch((e) => {
    loading = null;
    throw e;
  });
  return loading;
}
