// The clone the file layer asks the page's file system for (see
// fileio/copy_bytes.cpp): web/layered_files.js makes it.
mergeInto(LibraryManager.library, {
  tintwright_clone_file: function (from, to) {
    return Module['layeredFiles'].clone(from, to) ? 1 : 0;
  },
});
