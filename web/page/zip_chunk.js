// The page's archive chunk: the ZIP library (fflate) with what the page
// makes and reads with it, bundled apart from the page's script and loaded
// only when an archive is made or read (zip_library.js).
import { Unzip, UnzipInflate, Zip, ZipPassThrough } from 'fflate';
import { archiveOf } from './zip_archive.js';
import { entriesOf } from './zip_entries.js';

// Only what the page uses, so that the bundle leaves the rest out.
const fflate = { Unzip, UnzipInflate, Zip, ZipPassThrough };
self.tintwrightZip = Object.freeze({
  archiveOf: (files, when, read) => archiveOf(fflate, files, when, read),
  entriesOf: (archive, bounds) => entriesOf(fflate, archive, bounds),
});
