"""Assembles the page: fills the HTML with the core's own texts (asked of the
WebAssembly module under node, so no text is written twice), converts the
embedded pictures, and writes
  - a folder for any static web server (with a service worker for offline use),
  - one HTML file with everything inside, which also opens from disk."""
import argparse
import base64
import hashlib
import html
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import bmp_to_png  # noqa: E402

SLOT_ROW = """<div class="row slot" id="Slot{k}" role="group" aria-label="Slot {k}">
        <output id="Panel{left}" class="panel" aria-live="off" data-label="{overwriteColourStyle}" aria-labelledby="Label1 Panel{left}">{notLoaded}</output>
        <label class="check"><input type="checkbox" id="CheckBox{box}" aria-label="Backup the old style of slot {k}"> {backup}</label>
        <button type="button" id="Button{load}" class="load" aria-label="{clickToLoad}: a SpColour file for slot {k}">{clickToLoad}</button>
        <button type="button" id="Button{reset}" aria-label="Reset slot {k}">{resetCaption}</button>
        <output id="Panel{right}" class="panel right" aria-live="off" data-label="{stringIdHeading}" aria-labelledby="Label3 Panel{right}">{notLoaded}</output>
        <input type="file" id="OpenDialog{box}" class="chooser" accept=".sch" tabindex="-1" aria-hidden="true">
        <a id="SaveStyle{k}" class="save-style" hidden>Save style</a>
      </div>"""

# Served as a folder, the page starts its worker from the head; as one file
# the worker's source comes last in the body, and the page starts it there.
START_CORE = ("<script id=\"start-core\">self.tintwrightWorker = new Worker('worker.js');"
              "  // the core loads while the page does</script>\n")
# The banner and the handset at twice their size, for phones' dense screens,
# and again for the dark scheme: the banner's lettering and the handset's
# surround on the page's dark panel colour instead of white.
WHITE, NAVY = (255, 255, 255), (0, 0, 128)
DARK_PANEL, DARK_INK = (0x11, 0x12, 0x14), (0x8a, 0xb4, 0xff)  # style.css: --panel and --focus, dark
PICTURES = {
    "banner.png": ("banner.bmp", lambda w, h, rows: (w, h, rows)),
    "banner-dark.png": ("banner.bmp", lambda w, h, rows: (w, h, bmp_to_png.ink_on_paper(
        rows, WHITE, NAVY, DARK_PANEL, DARK_INK))),
    "handset.png": ("handset.bmp", lambda w, h, rows: (w, h, rows)),
    "handset-dark.png": ("handset.bmp", lambda w, h, rows: (w, h, bmp_to_png.backdrop(
        w, h, rows, WHITE, DARK_PANEL))),
}
ICON = {"icon.png": "icon.bmp"}
# The installed page's icons: the program's own.
ICONS = {"icon-128.png": "icons/hicolor/128x128/apps/org.larkmoor.Tintwright.png",
         "icon-256.png": "icons/hicolor/256x256/apps/org.larkmoor.Tintwright.png",
         "icon.svg": "icons/hicolor/scalable/apps/org.larkmoor.Tintwright.svg"}
# The page's modules, bundled by esbuild from their entry: main.js for the
# page (app.js), worker_main.js for the worker (worker.js), which imports the
# core's module script as "tintwright-core" and its options as
# "tintwright-core-options". Both run as classic scripts (an IIFE each):
# the page's from its <script defer>, the worker's from new Worker().
PAGE_ENTRY = "main.js"
WORKER_ENTRY = "worker_main.js"
# The archive chunk (zip.js), loaded only when an archive is made or read:
# its entry, with the ZIP library it imports as "fflate", installed from
# web/npm's lockfile by the setup step into the folder of page libraries.
ZIP_ENTRY = "zip_chunk.js"
ZIP_LIBRARY = ("fflate", os.path.join("fflate", "esm", "browser.js"))
# The core's options: served as a folder its WebAssembly is fetched from
# beside the worker; built as one file it travels inside the module's script.
FETCHED_CORE, INSIDE_CORE = "core_fetched.js", "core_inside.js"
# Under node the module's script asks for node's own modules; in a browser
# it never reaches those lines, so they are left as they are.
NODE_BUILTINS = ("fs", "path", "crypto")
MANIFEST = '<link rel="manifest" href="manifest.webmanifest">\n'


def source_hash(code):
    """The Content-Security-Policy's name for one inline script or style."""
    return "'sha256-" + base64.b64encode(hashlib.sha256(code.encode()).digest()).decode() + "'"


def inline_code(element):
    return element[element.index(">") + 1:element.rindex("</")]


# No script runs from a string (the core's glue is built without dynamic
# execution); WebAssembly is compiled, nothing else. Served as a folder the
# page's scripts are its own files and the one inline start of the worker;
# as one file, the inline script and style by their hashes.
# The style is inline in both, so that nothing holds up the first paint.
def folder_policy(style_code):
    return ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval' " + source_hash(inline_code(START_CORE.strip()))
            + "; worker-src 'self'; connect-src 'self' blob:; img-src 'self' data:; style-src "
            + source_hash(style_code) + "; object-src 'none'; base-uri 'none'")


# As one file, the core's WebAssembly travels as a data: address that its
# loader fetches first (and decodes by hand when refused), so connect-src
# names data: too: a fetch of the page's own bytes, which sends nothing out.
# The archive chunk travels as text there, and the page runs it in a script
# element of its own when it is first used: named by its hash too.
def one_file_policy(app_code, zip_code, style_code):
    return ("default-src 'none'; script-src 'wasm-unsafe-eval' " + source_hash(app_code) + " " + source_hash(zip_code)
            + "; worker-src blob:; connect-src blob: data:; img-src data:; style-src " + source_hash(style_code)
            + "; object-src 'none'; base-uri 'none'")


def core_texts(node, module):
    """The core's texts, the sentences only the page says, and the commands
    the page asks of its worker."""
    script = ("require(process.argv[1])().then(m => process.stdout.write(JSON.stringify("
              "{ texts: m.texts(), words: m.pageTexts(), commands: m.commandRows() })))")
    told = json.loads(subprocess.run([node, "-e", script, module], check=True, capture_output=True).stdout)
    return told["texts"], {"words": told["words"], "commands": told["commands"]}


def with_access_key(caption):
    """A caption whose "&" marks its access key, with that letter underlined."""
    before, _, after = caption.partition("&")
    return html.escape(before) + "<u>" + html.escape(after[:1]) + "</u>" + html.escape(after[1:])


def page_html(template, texts, carried, policy):
    e = lambda text: html.escape(text, quote=True)  # noqa: E731
    rows = "\n      ".join(
        SLOT_ROW.format(k=k, left=2 * k, right=2 * k + 1, box=k + 1, load=k + 1, reset=k + 11,
                        notLoaded=e(texts["cg15NotLoaded"]), clickToLoad=e(texts["clickToLoad"]),
                        overwriteColourStyle=e(texts["overwriteColourStyle"]), backup=e(texts["backup"]),
                        resetCaption=e(texts["reset"]), stringIdHeading=e(texts["stringIdHeading"]))
        for k in range(1, 7))
    # Every text of the core by its name, {{key}}; a caption with its access
    # key underlined, {{key:u}}.
    fill = {key: e(value) for key, value in texts.items()}
    fill.update({key + ":u": with_access_key(texts[key]) for key in ("patchCg15File", "createFpaPatch")})
    fill.update({
        "texts": json.dumps(texts).replace("</", "<\\/"),
        **{key: json.dumps(value).replace("</", "<\\/") for key, value in carried.items()},
        "slots": rows,
        "csp": policy,
    })
    for key, value in fill.items():
        template = template.replace("{{" + key + "}}", value)
    if START_CORE not in template:
        raise SystemExit("build_site: the page no longer starts its worker as expected")
    if "{{" in template:
        raise SystemExit("build_site: a placeholder of the page was left unfilled")
    return template


def bundle(esbuild, entry, aliases=None):
    """One entry module and all it imports as one script, by esbuild, made
    small (the core's module script comes minified, and would otherwise be
    laid out again); its texts kept as written (UTF-8, not escaped)."""
    command = [esbuild, entry, "--bundle", "--format=iife", "--platform=browser", "--minify", "--charset=utf8",
               "--log-level=warning"]
    command += ["--alias:%s=%s" % (name, path) for name, path in (aliases or {}).items()]
    command += ["--external:" + name for name in NODE_BUILTINS]
    return subprocess.run(command, check=True, capture_output=True, encoding="utf-8").stdout


def page_script(esbuild, page):
    """The page's modules as the one script app.js."""
    return bundle(esbuild, os.path.join(page, PAGE_ENTRY))


def zip_script(esbuild, page, libraries):
    """The archive chunk as one script (zip.js): the ZIP library and the
    page's modules that make and read archives with it."""
    name, path = ZIP_LIBRARY
    library = os.path.abspath(os.path.join(libraries, path))
    if not os.path.isfile(library):
        raise SystemExit("build_site: %s is not installed in %s; the setup step (./tintwright.sh web) installs it"
                         " from web/npm/package-lock.json" % (name, libraries))
    return bundle(esbuild, os.path.join(page, ZIP_ENTRY), {name: library})


def worker_script(esbuild, page, core_js, options):
    """The worker as one script: the core's module script (core_js) and the
    worker's own modules, with the core's options from `options`."""
    return bundle(esbuild, os.path.join(page, WORKER_ENTRY), {
        "tintwright-core": os.path.abspath(core_js),
        "tintwright-core-options": os.path.abspath(os.path.join(page, options)),
    })


def with_style(page, style_code):
    link = '<link rel="stylesheet" href="style.css">'
    if link not in page:
        raise SystemExit("build_site: the page no longer links its style as expected")
    return page.replace(link, "<style>" + style_code + "</style>")


def picture(bmp_path, recolour):
    with open(bmp_path, "rb") as f:
        return bmp_to_png.doubled(*recolour(*bmp_to_png.read_bmp(f.read())))


def inline_script(code):
    # A script element ends at the first "</script", wherever it stands.
    return code.replace("</script", "<\\/script")


def main():
    a = argparse.ArgumentParser()
    for name in ("page", "resources", "node", "node-module", "core", "esbuild", "page-libraries", "site", "single"):
        a.add_argument("--" + name, required=True)
    args = a.parse_args()

    texts, carried = core_texts(args.node, os.path.abspath(args.node_module))
    read = lambda name: open(os.path.join(args.page, name), encoding="utf-8").read()  # noqa: E731
    style_code = "\n" + read("style.css")
    index = with_style(page_html(read("index.html"), texts, carried, folder_policy(style_code)), style_code)
    pictures = {png: bmp_to_png.png(*picture(os.path.join(args.resources, bmp), recolour))
                for png, (bmp, recolour) in PICTURES.items()}
    pictures.update({png: bmp_to_png.convert(os.path.join(args.resources, bmp)) for png, bmp in ICON.items()})
    icons = {}
    for name, path in ICONS.items():
        with open(os.path.join(args.resources, path), "rb") as f:
            icons[name] = f.read()

    # The folder.
    shutil.rmtree(args.site, ignore_errors=True)
    os.makedirs(args.site)
    outputs = {"index.html": index.encode(), **pictures, **icons}
    outputs["manifest.webmanifest"] = read("manifest.webmanifest").encode()
    app = page_script(args.esbuild, args.page)
    outputs["app.js"] = app.encode()
    zip_code = zip_script(args.esbuild, args.page, args.page_libraries)
    outputs["zip.js"] = zip_code.encode()
    core_js = os.path.splitext(args.core)[0]
    with open(core_js + ".wasm", "rb") as f:
        outputs["tintwright_core.wasm"] = f.read()
    # The worker is one script: the fetch of the WebAssembly first (it runs
    # while the rest compiles), the module's script, then the worker's own
    # code; no second script is fetched before the core can start.
    outputs["worker.js"] = worker_script(args.esbuild, args.page, core_js + ".js", FETCHED_CORE).encode()
    version = hashlib.sha256(b"".join(outputs[k] for k in sorted(outputs))).hexdigest()[:12]
    cached = ["./"] + sorted(outputs)
    outputs["sw.js"] = read("sw.js").replace("{{version}}", version).replace("{{files}}", json.dumps(cached)).encode()
    for name, data in outputs.items():
        with open(os.path.join(args.site, name), "wb") as f:
            f.write(data)

    # The one file.
    data_uri = lambda png: "data:image/png;base64," + base64.b64encode(pictures[png]).decode()  # noqa: E731
    app_code = "\n" + inline_script(app)
    zip_text = inline_script(zip_code)
    single = with_style(page_html(read("index.html"), texts, carried, one_file_policy(app_code, zip_text, style_code)),
                        style_code)
    single = single.replace('<script src="app.js" defer></script>', "")
    single = single.replace(START_CORE, "").replace(MANIFEST, "")
    for png in pictures:
        single = single.replace('"' + png + '"', '"' + data_uri(png) + '"')
    worker_source = worker_script(args.esbuild, args.page, args.node_module, INSIDE_CORE)
    single = single.replace(
        "</body>",
        '<script type="text/plain" id="worker-source">' + inline_script(worker_source) + "</script>\n"
        + '<script type="text/plain" id="zip-source">' + zip_text + "</script>\n"
        + "<script>" + app_code + "</script>\n</body>")
    with open(args.single, "w", encoding="utf-8") as f:
        f.write(single)


if __name__ == "__main__":
    main()
