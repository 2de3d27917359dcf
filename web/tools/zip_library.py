"""JSZip for the page, made from Debian's node-jszip, which ships the
library's CommonJS modules but no browser build: each module (and each one
it asks for) becomes a function behind a small require, and the whole
gives self.zipLibrary(), which makes JSZip on first use. Nothing in it runs from a string (setimmediate would make
a function of a string callback, but JSZip hands it functions only), so the
page's policy needs no 'unsafe-eval' for it."""
import json
import os
import re

NODE_PACKAGES = "/usr/share/nodejs"
# What the modules ask for by a package's name: its file, or None for what
# a browser has of its own (a Promise) or that JSZip only looks for and
# does without (Node's streams).
PACKAGES = {
    "jszip": "jszip/lib/index.js",
    "pako": "pako/dist/pako.min.js",
    "setimmediate": "setimmediate/setImmediate.js",
    "lie": None,
    "readable-stream": None,
}
REQUIRE = re.compile(r"""\brequire\(\s*["']([^"']+)["']\s*\)""")
# A line of a comment, which may name a module it never asks for.
COMMENT_LINE = re.compile(r"^\s*(//|/?\*)")

# The library is made on first use (self.zipLibrary()): the page's start
# parses it but runs none of it.
LOADER = """self.zipLibrary = (() => {
  const modules = [%s];
  const links = %s;
  const loaded = [];
  function load(id) {
    if (!loaded[id]) {
      const module = { exports: {} };
      loaded[id] = module;
      const require = (name) => {
        const to = links[id][name];
        if (to === null || to === undefined) throw new Error(name + ' is not part of the page');
        return load(to);
      };
      modules[id].call(module.exports, require, module, module.exports);
    }
    return loaded[id].exports;
  }
  let library = null;
  return () => library || (library = load(0));
})();
"""


def resolve(importer, name, root):
    if not name.startswith("."):
        if name not in PACKAGES:
            raise SystemExit("zip_library: %s asks for %s, which the page does not provide" % (importer, name))
        return PACKAGES[name] and os.path.join(root, PACKAGES[name])
    path = os.path.normpath(os.path.join(os.path.dirname(importer), name))
    for candidate in (path, path + ".js", os.path.join(path, "index.js")):
        if os.path.isfile(candidate):
            return candidate
    raise SystemExit("zip_library: %s asks for %s, which is not there" % (importer, name))


def browser_build(root=NODE_PACKAGES):
    """The library as one script that defines self.zipLibrary()."""
    order = [os.path.join(root, PACKAGES["jszip"])]
    links = []
    sources = []
    for path in order:  # grows while it is read: each module once, the first first
        with open(path, encoding="utf-8") as f:
            code = f.read()
        asked = {name for line in code.splitlines() if not COMMENT_LINE.match(line) for name in REQUIRE.findall(line)}
        link = {}
        for name in sorted(asked):
            target = resolve(path, name, root)
            if target is not None and target not in order:
                order.append(target)
            link[name] = None if target is None else order.index(target)
        links.append(link)
        sources.append("function (require, module, exports) {\n" + code + "\n}")
    return LOADER % (",\n".join(sources), json.dumps(links))
