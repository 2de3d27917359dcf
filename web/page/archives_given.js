// A ZIP archive the user gives (dropped, chosen as the CG15 file or opened
// with the installed page) stands for the CG15 and SpColour files inside
// it, which then load as files given one by one do. The archive chunk reads
// it (zip_entries.js) within the core's bounds; an archive refused is said
// in the status and in a message box, and stands for nothing.
import { say, message } from './status.js';
import { words } from './texts.js';
import { bridge } from './worker_bridge.js';
import { zipLibrary } from './zip_library.js';

const isArchive = (file) => /\.zip$/i.test(file.name);
let bounds = null;  // asked of the core once

async function refusalOf(archive, refused) {
  if (refused.kind === 'entries') return words.archiveHasTooManyEntries({ file: archive.name });
  if (refused.kind === 'total') return words.archiveUnpacksTooMuch({ file: archive.name });
  if (refused.kind === 'size') return (await bridge.sizeRefusal({ name: refused.name, size: refused.size })).value;
  return words.archiveUnreadable({ file: archive.name });
}

// The files given ({ file, folder, handle }), each ZIP archive among them
// as the files in it, in the order they lie there.
async function withArchivesOpened(given) {
  if (!given.some((entry) => !entry.folder && isArchive(entry.file))) return given;
  const library = await zipLibrary();
  bounds = bounds || (await bridge.archiveBounds()).value;
  const out = [];
  for (const entry of given) {
    if (entry.folder || !isArchive(entry.file)) {
      out.push(entry);
      continue;
    }
    const { files, refused } = await library.entriesOf(entry.file, bounds);
    const refusal = refused ? await refusalOf(entry.file, refused)
      : files.length ? null : words.archiveHoldsNone({ file: entry.file.name });
    if (refusal) {
      say(refusal);
      await message(refusal);
      continue;
    }
    out.push(...files.map((file) => ({ file, folder: false, handle: null })));
  }
  return out;
}
export { isArchive, withArchivesOpened };
