"""The page in headless Chromium, served on 127.0.0.1: patch and download,
FPA, write-back in place through a handle of the browser's private storage,
the one-file page opened from disk, and a reload with the server gone.
Every file is compared with what the native command line writes.
    browser_test.py SITE_FOLDER ONE_FILE_PAGE CLI FIXTURE_WRITER"""
import base64
import hashlib
import io
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import unittest
import zipfile
import zlib

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

import webkit  # noqa: E402

SITE, ONE_FILE, CLI, FIXTURE_WRITER = (os.path.abspath(p) for p in sys.argv[1:5])
# axe-core, installed from the npm registry by the test command's setup.
AXE = os.environ.get("TINTWRIGHT_AXE") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "npm", "node_modules", "axe-core", "axe.min.js")
FIXTURES = tempfile.mkdtemp(prefix="tintwright-browser-fixtures-")
subprocess.run([FIXTURE_WRITER, FIXTURES], check=True)


def read_bytes(path):
    return pathlib.Path(os.fsdecode(path)).read_bytes()


ALL_SLOTS = {k: "style%d.sch" % k for k in range(1, 7)}


def native(command, cg15, slots, multifont=False, blank=False, fixtures=FIXTURES):
    """The files the command line writes for these inputs: {name bytes: bytes}."""
    work = tempfile.mkdtemp(prefix="tintwright-browser-native-")
    try:
        inputs = [cg15, *slots.values()] + (["MultiFontInfo.Data"] if multifont else [])
        for name in inputs:
            shutil.copy(os.path.join(fixtures, name), work)
        before = {n: read_bytes(os.path.join(work, n)) for n in os.listdir(work)}
        args = [CLI, command, cg15] + ["--slot=%d=%s" % (k, f) for k, f in slots.items()]
        if multifont:
            args += ["--multifont", "MultiFontInfo.Data"]
        if blank:
            args += ["--blank-screen"]
        subprocess.run(args, cwd=work, check=True, capture_output=True)
        written = {}
        for name in os.listdir(os.fsencode(work)):
            data = read_bytes(os.path.join(os.fsencode(work), name))
            if before.get(os.fsdecode(name)) != data:
                written[name] = data
        return written
    finally:
        shutil.rmtree(work, ignore_errors=True)


def native_fpa(args, cg15, script, fixtures=FIXTURES):
    """The command line's check-fpa or apply-fpa of the fixtures' script on
    the CG15 file, in a folder of their own: (exit status, its report, the
    files it wrote or changed {name bytes: bytes})."""
    work = tempfile.mkdtemp(prefix="tintwright-browser-native-fpa-")
    try:
        for name in (cg15, script):
            shutil.copy(os.path.join(fixtures, name), work)
        before = {n: read_bytes(os.path.join(work, n)) for n in os.listdir(work)}
        run = subprocess.run([CLI, *args, script, cg15], cwd=work, capture_output=True)
        written = {os.fsencode(n): read_bytes(os.path.join(work, n)) for n in os.listdir(work)
                   if before.get(n) != read_bytes(os.path.join(work, n))}
        return run.returncode, run.stdout.decode("utf-8"), written
    finally:
        shutil.rmtree(work, ignore_errors=True)


class PageHelpers:
    """What a user does on the page, for any browser's driver in self.driver."""

    # ------------------------------------------------------------ helpers
    def open_page(self, url=None):
        self.driver.get(url or self.url)
        browser.wait_ready(self.driver)
        self.texts = self.driver.execute_script("return JSON.parse(document.getElementById('texts').textContent)")

    def text_of(self, element_id):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", element_id)

    def choose(self, chooser_id, fixture):
        self.driver.find_element(By.ID, chooser_id).send_keys(os.path.join(FIXTURES, fixture))

    def idle(self):
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return !document.body.hasAttribute('aria-busy')"))

    def load(self, cg15=None, slots=None, multifont=False, blank=False):
        if cg15:
            self.choose("OpenDialog1", cg15)
            WebDriverWait(self.driver, 20).until(lambda d: self.text_of("Panel1") != self.texts["cg15NotLoaded"])
        for k, name in (slots or {}).items():
            self.choose("OpenDialog%d" % (k + 1), name)
            WebDriverWait(self.driver, 20).until(lambda d: self.text_of("Button%d" % (k + 1)) != self.texts["clickToLoad"])
        if multifont:
            self.choose("OpenDialogMultiFont", "MultiFontInfo.Data")
            WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "CheckBox9").is_enabled())
            self.driver.find_element(By.ID, "CheckBox9").click()
        if blank:
            self.driver.find_element(By.ID, "CheckBox10").click()
        self.idle()

    def run_command(self, button_id):
        """Clicks a command; returns the text of its message box and closes it."""
        self.driver.find_element(By.ID, button_id).click()
        WebDriverWait(self.driver, 30).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        text = self.text_of("MessageText")
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        return text

    def check_fpa(self, script):
        """Chooses an FPA script; returns the message box's text where one
        opens (and closes it), else None once the script's report shows."""
        self.choose("FpaPatchFile", script)
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open")
                                             or d.find_element(By.ID, "FpaReport").is_displayed())
        if not self.driver.find_element(By.ID, "MessageBox").get_attribute("open"):
            self.idle()
            return None
        text = self.text_of("MessageText")
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        return text

    def refuse_style(self, k):
        """Loads a file too short into slot k; returns the texts of its message box, and closes it."""
        self.choose("OpenDialog%d" % (k + 1), "short.sch")
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        shown = (self.text_of("MessageText"), self.driver.find_element(By.ID, "MessageDetail").text)
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        return shown

    def download_all(self):
        links = self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]")
        names = [link.get_attribute("download") for link in links]
        for link in links:
            link.click()
        deadline = time.time() + 30
        while time.time() < deadline:
            present = os.listdir(self.downloads)
            if all(n in present for n in names) and not any(n.endswith(".crdownload") for n in present):
                break
            time.sleep(0.1)
        return {os.fsencode(n).decode("utf-8").encode("latin-1"): read_bytes(os.path.join(self.downloads, n))
                for n in names}

    def assertSameFiles(self, page, expected):
        self.assertEqual(sorted(page), sorted(expected))
        for name, data in expected.items():
            self.assertEqual(page[name], data, name)

    def archive_entries(self, path):
        """{entry name as bytes: bytes} of the archive at `path`: each entry
        stored as it is, dated in local time a moment ago, with the
        extended timestamp of the same moment."""
        with zipfile.ZipFile(path) as archive:
            entries = archive.infolist()
            self.assertEqual({e.compress_type for e in entries}, {zipfile.ZIP_STORED})
            for entry in entries:
                self.assertEqual(entry.extra[:5], b"UT\x05\x00\x01", entry.filename)
                stamp = struct.unpack("<I", entry.extra[5:9])[0]
                self.assertLess(abs(time.time() - stamp), 120, entry.filename)
                local = time.localtime(stamp)
                self.assertEqual(entry.date_time, local[:5] + (local.tm_sec // 2 * 2,), entry.filename)
            return {e.filename.encode("latin-1"): archive.read(e) for e in entries}

    def assertStartState(self):
        self.assertEqual(self.text_of("Panel1"), self.texts["cg15NotLoaded"])
        for k in range(1, 7):
            self.assertEqual(self.text_of("Button%d" % (k + 1)), self.texts["clickToLoad"])

    def bytes_behind(self, selector):
        """The bytes behind each link `selector` finds, fetched from its
        address as any way of saving it would: {saved name as bytes: bytes}."""
        self.driver.set_script_timeout(30)
        listing = self.driver.execute_async_script("""
            const selector = arguments[0];
            const done = arguments[arguments.length - 1];
            const b64 = (u8) => { let s = ''; for (const c of u8) s += String.fromCharCode(c); return btoa(s); };
            (async () => {
              const out = [];
              for (const a of document.querySelectorAll(selector)) {
                out.push([a.getAttribute('download'), a.href, b64(new Uint8Array(await (await fetch(a.href)).arrayBuffer()))]);
              }
              return out;
            })().then(done, (e) => done('error: ' + e));""", selector)
        self.assertIsInstance(listing, list, listing)
        for _, href, _ in listing:
            self.assertTrue(href.startswith("blob:"), href)
        return {name.encode("latin-1"): base64.b64decode(data) for name, _, data in listing}

    def result_files(self):
        """{saved name as bytes: bytes} behind each result link."""
        return self.bytes_behind("#Results a[download]")

    def axe_violations(self):
        """axe-core's findings on the page as it is now (WCAG 2.2 A and AA, and best practice)."""
        if not self.driver.execute_script("return !!window.axe"):
            with open(AXE, encoding="utf-8") as f:
                self.driver.execute_script(f.read())
        self.driver.set_script_timeout(60)
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, { runOnly: { type: 'tag', values:
                ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] } })
              .then((r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))),
                    (e) => done(['axe failed: ' + e]));""")


class PageTest(PageHelpers, unittest.TestCase):
    maxDiff = None
    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="tintwright-browser-downloads-")
        self.stack = []
        server = browser.serve(SITE)
        self.url = server.__enter__()
        self.stack.append(server)
        chromium = browser.chromium(self.downloads)
        self.driver = chromium.__enter__()
        self.stack.append(chromium)

    def tearDown(self):
        for context in reversed(self.stack):
            context.__exit__(None, None, None)
        shutil.rmtree(self.downloads, ignore_errors=True)

    # -------------------------------------------------------------- tests
    def test_patch_then_download_matches_the_command_line(self):
        self.open_page()
        slots = {1: "style4.sch", 3: "style3.sch", 5: "style5.sch"}
        self.load("named.smg", slots, multifont=True, blank=True)
        self.assertEqual(self.text_of("Panel3"), "01A3")  # slot 1's string ID
        self.assertEqual(self.text_of("Panel5"), self.texts["awaitingSpColour"])
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        self.assertStartState()
        self.assertSameFiles(self.download_all(), native("patch", "named.smg", slots, multifont=True, blank=True))

    def test_fpa_download_matches_the_command_line(self):
        self.open_page()
        self.load("default.smg", ALL_SLOTS, blank=True)
        self.assertEqual(self.run_command("MenuItem3"), self.texts["fpaCreated"])
        self.assertSameFiles(self.download_all(), native("fpa", "default.smg", ALL_SLOTS, blank=True))

    def test_an_fpa_script_is_checked_applied_and_its_undo_offered_as_the_command_line_does(self):
        self.open_page()
        self.assertFalse(self.driver.find_element(By.ID, "FpaUndoBox").is_selected(), "the undo is off at first")
        self.assertEqual(self.check_fpa("two-slots.fpa"), self.texts["nothingToCheckFpa"])
        self.assertFalse(self.driver.find_element(By.ID, "FpaReport").is_displayed())
        # A script that suits: the core's report, word for word, then applied.
        self.load("default.smg")
        self.assertIsNone(self.check_fpa("two-slots.fpa"))
        status, report, _ = native_fpa(["check-fpa"], "default.smg", "two-slots.fpa")
        self.assertEqual(status, 0)
        self.assertEqual(self.driver.find_element(By.ID, "FpaVerdict").get_attribute("data-clean"), "true")
        self.assertIn(self.texts["fpaSuits"], self.text_of("FpaVerdict"))
        self.assertEqual(self.text_of("FpaReportText"), report)
        self.assertIn("it suits this file", self.text_of("Status"))
        self.assertEqual(self.axe_violations(), [], "with an FPA script's report")
        self.assertEqual(self.run_command("FpaApply"), self.texts["patched"])
        self.assertStartState()
        self.assertFalse(self.driver.find_element(By.ID, "FpaReport").is_displayed())
        _, _, applied = native_fpa(["apply-fpa"], "default.smg", "two-slots.fpa")
        self.assertEqual(sorted(applied), [b"default.Bak", b"default.smg"])
        self.assertSameFiles(self.result_files(), applied)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#ResultsMain a[download]")
                         .get_attribute("download"), "default.smg")
        # One made for another firmware: each reason told, and the apply
        # refused with them, nothing offered and the file still loaded.
        self.load("default.smg")
        self.assertIsNone(self.check_fpa("other-firmware.fpa"))
        self.assertEqual(self.driver.find_element(By.ID, "FpaVerdict").get_attribute("data-clean"), "false")
        reasons = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#FpaVerdict li")]
        self.assertEqual(len(reasons), 2, reasons)
        self.assertIn("it is made for another firmware: Firmware=OTHER_FW_09", reasons[1])
        status, _, _ = native_fpa(["apply-fpa"], "default.smg", "other-firmware.fpa")
        self.assertNotEqual(status, 0)
        self.driver.find_element(By.ID, "FpaApply").click()
        WebDriverWait(self.driver, 30).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.assertEqual(self.text_of("MessageText"), self.texts["fpaUnfit"])
        self.assertEqual(self.text_of("Status"), reasons[0])
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]"), [])
        self.assertEqual(self.text_of("Panel1"), "tw_test_01")
        # A malformed one: the window's words, and no report.
        self.assertEqual(self.check_fpa("malformed.fpa"), self.texts["notFpa"])
        self.assertFalse(self.driver.find_element(By.ID, "FpaReport").is_displayed())
        # Create FPA Patch with its undo, as fpa --undo writes them.
        self.load(None, {1: "style1.sch", 3: "style3.sch"})
        self.driver.find_element(By.ID, "FpaUndoBox").click()
        with_undo = self.driver.execute_script(
            "return JSON.parse(document.getElementById('words').textContent).fpaCreatedWithUndo")
        self.assertEqual(self.run_command("Button9"), with_undo.replace("{file}", "ColourStyle-Undo.fpa"))
        self.assertFalse(self.driver.find_element(By.ID, "FpaUndoBox").is_selected(), "a full reset clears it")
        work = tempfile.mkdtemp(prefix="tintwright-browser-native-undo-")
        try:
            for name in ("default.smg", "style1.sch", "style3.sch"):
                shutil.copy(os.path.join(FIXTURES, name), work)
            subprocess.run([CLI, "fpa", "default.smg", "--slot=1=style1.sch", "--slot=3=style3.sch", "--undo"],
                           cwd=work, check=True, capture_output=True)
            expected = {os.fsencode(n): read_bytes(os.path.join(work, n)) for n in os.listdir(work) if n.endswith(".fpa")}
        finally:
            shutil.rmtree(work, ignore_errors=True)
        self.assertEqual(sorted(expected), [b"ColourStyle-Undo.fpa", b"ColourStyle.fpa"])
        self.assertSameFiles(self.result_files(), expected)
        self.assertIn("undoes", self.text_of("ResultsList"))
        self.assertEqual(self.axe_violations(), [], "with a script and its undo in the results")

    def test_refusals_show_the_window_texts(self):
        self.open_page()
        self.assertEqual(self.run_command("Button8"), self.texts["nothingToPatch"])
        self.choose("OpenDialog1", "not-cg15.smg")
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.assertEqual(self.text_of("MessageText"), self.texts["notCg15"])
        self.driver.find_element(By.ID, "MessageOk").click()
        self.choose("OpenDialog3", "not-spcolour.sch")
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.assertEqual(self.text_of("MessageText"), self.texts["notSpColour"])

    def test_no_command_runs_on_a_cg15_file_reset_or_refused_since(self):
        self.open_page()
        self.load("default.smg", {2: "style2.sch"})
        self.driver.find_element(By.ID, "Button11").click()
        self.idle()
        self.assertEqual(self.run_command("Button8"), self.texts["nothingToPatch"])
        self.assertEqual(self.run_command("Button9"), self.texts["nothingForFpa"])
        self.load("default.smg")
        self.choose("OpenDialog1", "not-cg15.smg")
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        self.assertEqual(self.run_command("Button8"), self.texts["nothingToPatch"])
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]"), [])
        self.choose("OpenDialog1", "default.smg")  # the firmware name stayed on screen: wait for slot 2's string ID
        WebDriverWait(self.driver, 20).until(lambda d: self.text_of("Panel5") != self.texts["cg15NotLoaded"])
        self.idle()
        self.assertEqual(self.run_command("Button9"), self.texts["fpaCreated"])
        self.assertSameFiles(self.download_all(), native("fpa", "default.smg", {2: "style2.sch"}))

    def test_a_file_that_is_not_multifont_data_turns_the_option_off(self):
        self.open_page()
        self.load(multifont=True)
        self.assertTrue(self.driver.find_element(By.ID, "CheckBox9").is_selected())
        self.choose("OpenDialogMultiFont", "style1.sch")
        WebDriverWait(self.driver, 20).until(lambda d: not d.find_element(By.ID, "CheckBox9").is_enabled())
        self.assertFalse(self.driver.find_element(By.ID, "CheckBox9").is_selected())
        self.load("default.smg", {1: "style1.sch"})
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        self.assertSameFiles(self.download_all(), native("patch", "default.smg", {1: "style1.sch"}))

    def drop(self, selector, name):
        data = read_bytes(os.path.join(FIXTURES, name))
        self.driver.execute_script(
            "const transfer = new DataTransfer();"
            "transfer.items.add(new File([Uint8Array.from(atob(arguments[2]), (c) => c.charCodeAt(0))], arguments[1]));"
            "document.querySelector(arguments[0]).dispatchEvent("
            "  new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));",
            selector, name, base64.b64encode(data).decode())
        self.idle()

    def test_files_dropped_on_the_rows_load_there(self):
        self.open_page()
        self.drop("#Slot4", "style4.sch")
        self.assertEqual(self.text_of("Button5"), "Ros\u00e9")
        self.assertEqual(self.text_of("Panel9"), self.texts["cg15NotLoaded"])
        self.drop(".cg15", "named.smg")
        WebDriverWait(self.driver, 20).until(lambda d: self.text_of("Panel9") == "BEEF")
        self.assertEqual(self.text_of("Panel2"), "Caf\u00e9 Cr\u00e8me")
        self.assertEqual(self.text_of("Panel1"), "fw_caf\u00e9_02")

    def test_a_file_too_short_leaves_the_slot_with_its_earlier_file(self):
        self.open_page()
        self.load("default.smg", {2: "style2.sch"})
        self.choose("OpenDialog3", "short.sch")
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        self.assertEqual(self.text_of("Button3"), "Forest")
        self.assertEqual(self.run_command("Button9"), self.texts["fpaCreated"])
        self.assertSameFiles(self.download_all(), native("fpa", "default.smg", {2: "style2.sch"}))

    def test_controls_have_their_captions_as_names_for_screen_readers(self):
        self.open_page()
        name = lambda element_id: self.driver.find_element(By.ID, element_id).accessible_name  # noqa: E731
        self.assertEqual(name("Button1"), "Load CG15 File")
        self.assertEqual(name("CheckBox2"), "Backup the old style of slot 1")
        self.assertEqual(name("Button3"), self.texts["clickToLoad"] + ": a SpColour file for slot 2")
        self.assertEqual(name("Button13"), "Reset slot 2")
        self.assertEqual(name("Button8"), "Patch CG15 File")
        self.assertEqual(name("CheckBox9"), "Also Patch For MultiFont")
        self.assertEqual(name("FpaUndoBox"), "Create FPA Patch With Undo")
        self.assertEqual(name("FpaPatchFile"), "FPA patch (*.fpa)")
        self.assertEqual(name("Panel2"), "Overwrite Colour Style ? " + self.texts["cg15NotLoaded"])
        self.assertEqual(name("Panel13"), "Dnp.prf StringID " + self.texts["cg15NotLoaded"])

    def test_every_caption_fits_its_control_on_a_wide_screen_and_on_a_phone(self):
        # "Awaiting SpColour File" among them, on the narrowest phone too.
        for width in (1280, 390, 320):
            with self.subTest(width=width):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                            {"width": width, "height": 900, "deviceScaleFactor": 1,
                                             "mobile": width < 700})
                self.open_page()
                self.load("named.smg", {4: "style4.sch"})
                overflowing = self.driver.execute_script(
                    "return [...document.querySelectorAll('.window button, .window .check, .window .panel')]"
                    "  .filter((e) => e.offsetParent && e.scrollWidth > e.clientWidth)"
                    "  .map((e) => e.id || e.textContent.trim());")
                self.assertEqual(overflowing, [])
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_nothing_moves_under_the_pointer_through_loads_resets_and_a_patch(self):
        # Where each control of the form lies on the page; the names notice
        # and the "Save style" links keep their places while hidden.
        where = ("return Object.fromEntries([...document.querySelectorAll("
                 "  '.window button, .window input, .window .panel, .window label')]"
                 "  .filter((e) => e.id).map((e) => { const r = e.getBoundingClientRect();"
                 "    return [e.id, [Math.round(r.x + scrollX), Math.round(r.y + scrollY)]]; }));")
        for width in (1280, 390, 320):
            with self.subTest(width=width):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                            {"width": width, "height": 900, "deviceScaleFactor": 1,
                                             "mobile": width < 700})
                self.open_page()
                # In the page as served, before any script: a first paint
                # already has their places.
                served = self.driver.execute_script("return fetch(location.href).then((r) => r.text())")
                self.assertEqual(served.count('class="save-style" hidden'), 6)
                start = self.driver.execute_script(where)
                steps = (
                    ("a CG15 file without names", lambda: self.load("default.smg")),
                    ("a style", lambda: self.load(None, {3: "style3.sch"})),
                    ("its reset", lambda: (self.driver.find_element(By.ID, "Button14").click(), self.idle())),
                    ("a CG15 file with names", lambda: self.load("named.smg", {1: "style4.sch"})),
                    ("a style refused", lambda: self.refuse_style(2)),
                    ("an FPA script checked", lambda: self.check_fpa("two-slots.fpa")),
                    ("a patch", lambda: self.run_command("Button8")),
                )
                for step, act in steps:
                    act()
                    self.assertEqual(self.driver.execute_script(where), start, "after " + step)
                    self.assertLessEqual(
                        self.driver.execute_script("return document.documentElement.scrollWidth"), width, step)
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    # Every control the page shows, by a name that outlives a redraw (its
    # id, else the nearest id or files-loaded row above it and its place
    # there), with its box on the page, to the pixel.
    CONTROL_BOXES = (
        "const named = (e) => {"
        "  if (e.id) return e.id;"
        "  const holder = e.parentElement.closest('[id], #InputsList tr');"
        "  const key = holder.id || holder.querySelector('th').textContent;"
        "  const same = [...holder.querySelectorAll(e.tagName)].indexOf(e);"
        "  return key + ' ' + e.tagName.toLowerCase() + same; };"
        "return Object.fromEntries([...document.querySelectorAll("
        "  'button, input, select, textarea, summary, a[href], [tabindex]:not([tabindex=\"-1\"])')]"
        "  .filter((e) => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden'"
        "    && !e.classList.contains('chooser'))"
        "  .map((e) => { const r = e.getBoundingClientRect();"
        "    return [named(e), [r.x + scrollX, r.y + scrollY, r.width, r.height].map(Math.round)]; }));")

    def sums_shown(self):
        """Waits until the checksums of every file loaded stand in its row."""
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return ![...document.querySelectorAll('#InputsList td')].some((td) => td.textContent === '\u2026')"))

    def test_no_control_moves_when_a_file_loads_or_its_checksums_come(self):
        def loaded(cg15=None, slots=None):
            def act():
                self.load(cg15, slots)
                self.sums_shown()
            return act

        def multifont():
            self.choose("OpenDialogMultiFont", "MultiFontInfo.Data")
            WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "CheckBox9").is_enabled())
            self.idle()
            self.sums_shown()

        # Each step, from the page as the step before left it; a slot loaded
        # after a later one takes a row above it.
        steps = (
            ("a CG15 file", loaded("default.smg")),
            ("a style in slot 3", loaded(None, {3: "style3.sch"})),
            ("a style in slot 1", loaded(None, {1: "style1.sch"})),
            ("the MultiFont data file", multifont),
            ("a style in slot 6, with a longer name", loaded(None, {6: "style6.sch"})),
            ("another CG15 file", loaded("named.smg")),
        )
        for width in (1280, 390, 320):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": 900, "deviceScaleFactor": 1,
                                         "mobile": width < 700})
            self.open_page()
            self.assertStartState()
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#InputsList th[scope]"), [])
            for step, act in steps:
                with self.subTest(width=width, step=step):
                    before = self.driver.execute_script(self.CONTROL_BOXES)
                    act()
                    after = self.driver.execute_script(self.CONTROL_BOXES)
                    moved = {name: (box, after[name]) for name, box in before.items()
                             if name in after and after[name] != box}
                    self.assertEqual(moved, {})
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    # ------------------------------------------------------------ phones
    # Long names with each kind of separator, copied from the builders' files.
    LONG_CG15 = "Larkmoor_CG15-firmware.release.candidate_2027-01-02 final.smg"
    LONG_STYLES = {k: "SpColour style %d_for the-handset.in its.evening_colours-%d.sch" % (k, k) for k in range(1, 7)}

    def phone(self, width):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": 800, "deviceScaleFactor": 1, "mobile": True})
        for long_name, fixture in [(self.LONG_CG15, "named.smg")] + [
                (name, "style%d.sch" % k) for k, name in self.LONG_STYLES.items()]:
            shutil.copy(os.path.join(FIXTURES, fixture), os.path.join(FIXTURES, long_name))
        self.open_page()

    def load_long_names(self):
        self.load(self.LONG_CG15, self.LONG_STYLES)
        for details in self.driver.find_elements(By.CSS_SELECTOR, "#InputsTable details"):
            details.click()

    def test_nothing_scrolls_sideways_on_a_phone_in_any_state(self):
        # What sticks out past the screen's width, as far as the boxes it is
        # in let it show. (A phone's browser widens its viewport to what
        # sticks out, so innerWidth would follow it.)
        beyond = ("const width = arguments[0]; const edge = width + 0.5;"
                  "const out = [...document.querySelectorAll('body *')].filter((e) => {"
                  "  const r = e.getBoundingClientRect(); if (!r.width || !r.height) return false;"
                  "  let right = r.right;"
                  "  for (let p = e.parentElement; p; p = p.parentElement) {"
                  "    if (getComputedStyle(p).overflowX !== 'visible') right = Math.min(right, p.getBoundingClientRect().right);"
                  "  }"
                  "  return right > edge; }).map((e) => e.id || e.tagName + '.' + e.className);"
                  "return [document.documentElement.scrollWidth - width, out];")

        def refused():
            self.choose("OpenDialog1", "not-cg15.smg")
            WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))

        def patched():
            self.driver.find_element(By.ID, "MessageOk").click()
            self.idle()
            self.load_long_names()
            self.run_command("Button8")
            WebDriverWait(self.driver, 20).until(lambda d: "Taking its checksums" not in self.text_of("Results"))

        states = (("empty", lambda: None), ("a CG15 file without names", lambda: self.load("default.smg")),
                  ("an FPA script's report", lambda: self.check_fpa("other-firmware.fpa")),
                  ("long names loaded", self.load_long_names),
                  ("a refused load with its message", refused), ("a patch with its results", patched))
        for width in (320, 360, 390, 430):
            self.phone(width)
            for state, act in states:
                with self.subTest(width=width, state=state):
                    act()
                    self.assertEqual(self.driver.execute_script(beyond, width), [0, []])
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_names_break_after_separators_and_checksums_in_groups_that_copy_whole(self):
        # Each line of an element's text, as the page lays it out.
        lines = ("const lines = []; let top = null; let line = '';"
                 "const walk = document.createTreeWalker(arguments[0], NodeFilter.SHOW_TEXT);"
                 "for (let n = walk.nextNode(); n; n = walk.nextNode()) {"
                 "  for (let i = 0; i < n.length; ++i) {"
                 "    const range = document.createRange(); range.setStart(n, i); range.setEnd(n, i + 1);"
                 "    const r = range.getClientRects()[0]; if (!r) continue;"
                 "    if (top !== null && r.top > top + 2) { lines.push(line); line = ''; }"
                 "    top = r.top; line += n.data[i]; } }"
                 "return lines.concat([line]);")
        copied = ("getSelection().selectAllChildren(arguments[0]); const text = getSelection().toString();"
                  "getSelection().removeAllRanges(); return text;")
        for width in (320, 390):
            with self.subTest(width=width):
                self.phone(width)
                self.load_long_names()
                names = self.driver.find_elements(By.CSS_SELECTOR, "#InputsList .name")
                self.assertEqual(len(names), 7)
                for name in names:
                    shown = self.driver.execute_script(lines, name)
                    self.assertGreater(len(shown), 1, shown)
                    for line in shown[:-1]:
                        self.assertIn(line[-1], "/\\_-. ", shown)
                for code in self.driver.find_elements(By.CSS_SELECTOR, "#InputsList code"):
                    shown = self.driver.execute_script(lines, code)
                    self.assertEqual(len(shown), 64 // len(shown[0]), shown)
                    self.assertIn(len(shown[0]), (16, 32, 48), shown)
                    self.assertRegex(self.driver.execute_script(copied, code), "^[0-9a-f]{64}$")
                    self.assertEqual(self.driver.execute_script(
                        "return getComputedStyle(arguments[0]).fontFamily", code).split(",")[0], '"DejaVu Sans Mono"')
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_body_text_is_large_enough_to_read_on_a_phone(self):
        self.phone(390)
        self.load_long_names()
        small = self.driver.execute_script(
            "return [...document.querySelectorAll('body *')].filter((e) => e.offsetParent"
            "  && [...e.childNodes].some((n) => n.nodeType === 3 && n.data.trim())"
            "  && parseFloat(getComputedStyle(e).fontSize) < 16).map((e) => e.id || e.tagName + '.' + e.className);")
        self.assertEqual(small, [])
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_text_is_at_least_14_px_and_every_target_24_px_on_a_desktop(self):
        # String IDs, checksums and copy buttons among them: with a patch's
        # results, then with files loaded and the table's sums open.
        small = ("return [...document.querySelectorAll('body *')].filter((e) => e.offsetParent"
                 "  && [...e.childNodes].some((n) => n.nodeType === 3 && n.data.trim())"
                 "  && parseFloat(getComputedStyle(e).fontSize) < 14).map((e) => e.id || e.tagName + '.' + e.className);")
        # Whatever takes a click: its box (a label's, for the box it holds
        # too) at least 24 px each way.
        targets = ("return [...document.querySelectorAll('button, a[href], input:not(.chooser), summary, label.check')]"
                   "  .filter((e) => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden')"
                   "  .map((e) => { const r = e.getBoundingClientRect(); return [e.id || e.tagName + '.' + e.className,"
                   "    Math.round(r.width * 10) / 10, Math.round(r.height * 10) / 10]; })"
                   "  .filter(([, w, h]) => w < 24 || h < 24);")

        def results():
            self.load("named.smg", {1: "style4.sch", 3: "style3.sch"})
            self.run_command("Button8")
            WebDriverWait(self.driver, 20).until(lambda d: "Taking its checksums" not in self.text_of("Results"))
            self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#Results button.copy")), 5)

        def loaded():
            self.load("named.smg", {2: "style2.sch"})
            WebDriverWait(self.driver, 20).until(
                lambda d: len(d.find_elements(By.CSS_SELECTOR, "#InputsList button.copy")) == 2)
            for details in self.driver.find_elements(By.CSS_SELECTOR, "#InputsTable details"):
                details.click()

        self.open_page()
        for state, act in (("results", results), ("files loaded", loaded)):
            with self.subTest(state=state):
                act()
                self.assertEqual(self.driver.execute_script(small), [])
                self.assertEqual(self.driver.execute_script(targets), [])
                self.assertTrue(self.driver.execute_script("return document.documentElement.scrollWidth <= innerWidth"))

    def test_the_banner_and_handset_sit_on_the_panel_colour_of_either_scheme(self):
        # The colour at a picture's top left corner, as drawn, beside the
        # page's panel colour.
        corner = ("const img = arguments[0]; const c = document.createElement('canvas');"
                  "c.width = img.naturalWidth; c.height = img.naturalHeight;"
                  "const g = c.getContext('2d'); g.drawImage(img, 0, 0);"
                  "const [r, gr, b] = g.getImageData(0, 0, 1, 1).data;"
                  "return ['#' + [r, gr, b].map((v) => v.toString(16).padStart(2, '0')).join(''),"
                  "  getComputedStyle(document.documentElement).getPropertyValue('--panel').trim()];")
        for url, scheme in ((None, "light"), (None, "dark"), ("file://" + ONE_FILE, "dark")):
            with self.subTest(page=url or "served", scheme=scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                            {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open_page(url)
                for picture in ("Image3", "Image2"):
                    img = self.driver.find_element(By.ID, picture)
                    WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return arguments[0].complete", img))
                    shown, panel = self.driver.execute_script(corner, img)
                    self.assertEqual(shown, panel, picture)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_keyboard_alone_runs_a_command_and_closes_its_message(self):
        self.open_page()
        active = lambda: self.driver.switch_to.active_element.get_attribute("id")  # noqa: E731
        self.assertEqual(active(), "Button1")
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(active(), "Button11")
        self.driver.execute_script("document.getElementById('Button9').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.assertEqual(self.text_of("MessageText"), self.texts["nothingForFpa"])
        self.assertEqual(active(), "MessageOk")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        WebDriverWait(self.driver, 20).until(lambda d: not d.find_element(By.ID, "MessageBox").get_attribute("open"))

    def opfs(self, script, *args):
        self.driver.set_script_timeout(30)
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const b64 = (u8) => { let s = ''; for (const c of u8) s += String.fromCharCode(c); return btoa(s); };"
            "const bytes = (b) => Uint8Array.from(atob(b), (c) => c.charCodeAt(0));"
            "(async () => {" + script + "})().then(done, (e) => done('error: ' + e));", *args)

    def start_in_place(self, name, side_folder=True):
        data = read_bytes(os.path.join(FIXTURES, name))
        self.opfs("""
            const root = await navigator.storage.getDirectory();
            const file = await root.getFileHandle(arguments[0], { create: true });
            const w = await file.createWritable(); await w.write(bytes(arguments[1])); await w.close();
            if (arguments[2]) {
              const side = await root.getDirectoryHandle('side', { create: true });
              window.tintwright.useSideFolder(side);
            } else {
              window.showDirectoryPicker = undefined;
            }
            await window.tintwright.loadCg15Handle(file);""", name, base64.b64encode(data).decode(), side_folder)
        return data

    def opfs_files(self):
        listing = self.opfs("""
            const out = {};
            const walk = async (dir, prefix) => {
              for await (const [name, h] of dir.entries()) {
                if (h.kind === 'directory') await walk(h, prefix + name + '/');
                else out[prefix + name] = b64(new Uint8Array(await (await h.getFile()).arrayBuffer()));
              }
            };
            await walk(await navigator.storage.getDirectory(), '');
            return out;""")
        return {name.encode("latin-1"): base64.b64decode(data) for name, data in listing.items()}

    def test_write_back_in_place_with_side_files_in_a_folder(self):
        self.open_page()
        self.start_in_place("named.smg")
        slots = {2: "style2.sch", 5: "style5.sch"}
        self.load(None, slots)
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        expected = native("patch", "named.smg", slots)
        stored = self.opfs_files()
        self.assertEqual(stored.pop(b"named.smg"), expected.pop(b"named.smg"))
        self.assertSameFiles({n[len(b"side/"):]: d for n, d in stored.items()}, expected)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]"), [])

    def test_write_back_without_a_folder_leaves_backups_that_save_whole(self):
        # The backups are read from the loaded file, which the write-back replaces.
        self.open_page()
        self.start_in_place("named.smg", side_folder=False)
        slots = {1: "style1.sch", 4: "style4.sch"}
        self.load(None, slots)
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        expected = native("patch", "named.smg", slots)
        self.assertEqual(self.opfs_files(), {b"named.smg": expected.pop(b"named.smg")})
        self.assertSameFiles(self.result_files(), expected)
        sums = self.driver.find_elements(By.CSS_SELECTOR, "#Results .sums")
        self.assertTrue(sums and all("SHA-256" in p.text for p in sums), [p.text for p in sums])

    def test_long_work_tells_how_far_it_is_and_cancel_keeps_the_files(self):
        # Big enough that its checksums, and its patch, take more than the
        # second before the page tells how far they are.
        big = tempfile.mkdtemp(prefix="tintwright-browser-big-")
        try:
            subprocess.run([FIXTURE_WRITER, big, str(1024 * 1024 * 1024)], check=True)
            self.open_page()
            # The bar counts the bytes read; its words say what they are.
            def cancel_when_told(doing, total, total_bytes, what):
                WebDriverWait(self.driver, 60, poll_frequency=0.05).until(
                    lambda d: d.find_element(By.ID, "BusyCancel").is_displayed())
                self.assertRegex(self.text_of("BusyText"), r"^%s: [0-9.]+ (GiB|MiB|KiB) of %s%s$" % (doing, total, what))
                bar = self.driver.execute_script(
                    "const bar = document.getElementById('BusyBar');"
                    "return [bar.tagName, bar.max, bar.value, bar.getAttribute('aria-labelledby')];")
                self.assertEqual(bar[0:2], ["PROGRESS", total_bytes])
                self.assertTrue(0 < bar[2] <= total_bytes, bar)
                self.assertEqual(bar[3], "BusyText")
                self.assertEqual(self.driver.find_element(By.ID, "BusyBar").accessible_name, self.text_of("BusyText"))
                self.driver.find_element(By.ID, "BusyCancel").click()
                self.assertEqual(self.text_of("Status"),
                                 "Cancelled: %s. The page holds the same files." % doing.lower())

            self.driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(big, "big.smg"))
            cancel_when_told("Taking checksums", r"1\.0 GiB", 1024 * 1024 * 1024, "")
            self.assertFalse(self.driver.find_element(By.ID, "Busy").is_displayed())
            self.assertIn("not taken", self.driver.find_element(By.ID, "InputsTable").text)
            slots = {2: "style2.sch"}
            self.load(None, slots)
            self.driver.find_element(By.ID, "Button8").click()
            cancel_when_told("Patching and checking", r"2\.0 GiB", 2 * 1024 * 1024 * 1024,
                             ", the CG15 file read twice: to patch it, then to check the patched file")
            WebDriverWait(self.driver, 10).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
            self.assertEqual(self.text_of("MessageText"), "Cancelled: patching and checking.")
            self.driver.find_element(By.ID, "MessageOk").click()
            self.idle()
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]"), [])
            # Still loaded in the new worker: a script is made from them.
            self.assertEqual(self.run_command("MenuItem3"), self.texts["fpaCreated"])
            self.assertSameFiles(self.download_all(), native("fpa", "big.smg", slots, fixtures=big))
        finally:
            shutil.rmtree(big, ignore_errors=True)

    def test_a_patch_clicked_at_once_after_cancel_waits_for_every_file_to_be_loaded_again(self):
        big = tempfile.mkdtemp(prefix="tintwright-browser-big-")
        try:
            subprocess.run([FIXTURE_WRITER, big, str(512 * 1024 * 1024)], check=True)
            self.open_page()
            slots = {1: "style1.sch", 3: "style3.sch"}
            self.load(None, slots)
            self.driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(big, "big.smg"))
            WebDriverWait(self.driver, 60, poll_frequency=0.05).until(
                lambda d: d.find_element(By.ID, "BusyCancel").is_displayed())
            self.driver.execute_script("document.getElementById('BusyCancel').click();"
                                       " document.getElementById('Button8').click();")
            WebDriverWait(self.driver, 120).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
            self.assertEqual(self.text_of("MessageText"), self.texts["patched"])
            # The checksums of what it wrote go on under the message, which
            # no sign of work runs under.
            time.sleep(1.5)
            self.assertFalse(self.driver.find_element(By.ID, "Busy").is_displayed())
            self.driver.find_element(By.ID, "MessageOk").click()
            self.idle()
            self.driver.set_script_timeout(120)
            digests = self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const hex = (d) => [...new Uint8Array(d)].map((x) => x.toString(16).padStart(2, '0')).join('');
                (async () => {
                  const out = {};
                  for (const a of document.querySelectorAll('#Results a[download]')) {
                    out[a.download] = hex(await crypto.subtle.digest('SHA-256', await (await fetch(a.href)).arrayBuffer()));
                  }
                  return out;
                })().then(done, (e) => done('error: ' + e));""")
            expected = native("patch", "big.smg", slots, fixtures=big)
            self.assertEqual(digests, {n.decode("latin-1"): hashlib.sha256(d).hexdigest() for n, d in expected.items()})
            # Over 1 GiB together: the archive is made as it is written, tells
            # how far it is, and its Cancel leaves no file.
            self.pick_archive_file("big.zip")
            self.driver.find_element(By.ID, "SaveAllZip").click()
            WebDriverWait(self.driver, 60, poll_frequency=0.05).until(
                lambda d: d.find_element(By.ID, "BusyCancel").is_displayed())
            self.assertRegex(self.text_of("BusyText"), r"^Saving the archive: [0-9.]+ (MiB|KiB|bytes) of 1\.0 GiB, the files it holds$")
            self.driver.find_element(By.ID, "BusyCancel").click()
            self.idle()
            self.assertEqual(self.text_of("Status"),
                             "Cancelled: saving the archive. Nothing was saved; the results stay here to save.")
            self.assertFalse(self.driver.find_element(By.ID, "Busy").is_displayed())
            self.assertEqual(self.opfs_names(), [])
            self.assertEqual(os.listdir(self.downloads), [])
        finally:
            shutil.rmtree(big, ignore_errors=True)

    def test_a_file_chosen_while_the_page_works_can_be_chosen_again_after(self):
        # The About box keeps the page at work until it is closed.
        self.open_page()
        self.driver.find_element(By.ID, "MenuItem4").click()
        self.choose("OpenDialog1", "named.smg")
        self.assertEqual(self.text_of("Status"), "Still working: please wait until the page has finished.")
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        self.load("named.smg")
        self.assertIn("Loaded named.smg as the CG15 file", self.text_of("Status"))

    def test_write_back_refused_when_the_file_changed_since_loading(self):
        self.open_page()
        original = self.start_in_place("default.smg")
        self.load(None, {1: "style1.sch"})
        changed = original[:-1] + bytes([original[-1] ^ 0xFF]) + b"more"
        self.opfs("""
            const file = await (await navigator.storage.getDirectory()).getFileHandle('default.smg');
            const w = await file.createWritable(); await w.write(bytes(arguments[0])); await w.close();""",
                  base64.b64encode(changed).decode())
        self.assertEqual(self.run_command("Button8"), self.texts["fileChanged"])
        self.assertEqual(self.opfs_files(), {b"default.smg": changed})

    def test_a_cg15_file_changed_on_disk_after_loading_gives_no_results_and_says_so(self):
        # The file is small enough that the block read at loading still
        # holds all of it: only the check tells the change. The window's own
        # text in the message box; which file, in the status line.
        changes = (("rewritten", lambda path, data: pathlib.Path(path).write_bytes(bytes(b ^ 0x5A for b in data))),
                   ("cut short", lambda path, data: pathlib.Path(path).write_bytes(data[:100])),
                   ("deleted", lambda path, data: os.remove(path)))
        for how, change in changes:
            for button in ("Button8", "Button9"):
                with self.subTest(how=how, button=button):
                    folder = tempfile.mkdtemp(prefix="tintwright-browser-changed-")
                    try:
                        path = shutil.copy(os.path.join(FIXTURES, "named.smg"), folder)
                        self.open_page()
                        self.driver.find_element(By.ID, "OpenDialog1").send_keys(path)
                        self.load(None, {2: "style2.sch"})
                        change(path, read_bytes(path))
                        self.assertEqual(self.run_command(button), self.texts["fileChanged"])
                        self.assertEqual(self.text_of("Status"), "Nothing made: named.smg has changed since it was"
                                         " loaded (rewritten, cut short, moved or deleted); load it again.")
                        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]"), [])
                    finally:
                        shutil.rmtree(folder, ignore_errors=True)

    def test_save_all_after_the_cg15_file_changed_on_disk_saves_nothing_and_says_so(self):
        folder = tempfile.mkdtemp(prefix="tintwright-browser-changed-")
        try:
            path = shutil.copy(os.path.join(FIXTURES, "named.smg"), folder)
            self.open_page()
            self.driver.find_element(By.ID, "OpenDialog1").send_keys(path)
            self.load(None, {2: "style2.sch"})
            self.run_command("Button8")
            pathlib.Path(path).write_bytes(b"other")
            self.choose_folder()
            for button in ("SaveAll", "SaveAllZip"):
                with self.subTest(button=button):
                    self.driver.find_element(By.ID, button).click()
                    self.idle()
                    self.assertEqual(self.text_of("Status"), "Nothing saved: named.smg changed since it was loaded,"
                                     " and the results are read from it; load it again and run the command again.")
            self.assertEqual(self.chosen_files(), {b"named.Bak": b"older"})
            self.assertEqual(os.listdir(self.downloads), [])
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_one_file_page_from_disk(self):
        # Without a service worker the archive is saved whole; its library
        # runs from the page's own text, as its policy allows.
        self.without_pickers()
        self.open_page("file://" + ONE_FILE)
        self.load("default.smg", {2: "style2.sch"})
        self.assertEqual(self.run_command("Button9"), self.texts["fpaCreated"])
        expected = native("fpa", "default.smg", {2: "style2.sch"})
        self.assertSameFiles(self.download_all(), expected)
        self.driver.find_element(By.ID, "SaveAll").click()
        self.assertSameFiles(self.saved_archive("default-tintwright.zip"), expected)

    def test_opens_offline_after_the_first_visit(self):
        self.open_page()
        self.driver.set_script_timeout(30)
        self.driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true));")
        self.stack.pop(0).__exit__(None, None, None)  # the server goes away
        self.driver.refresh()
        browser.wait_ready(self.driver)
        self.assertEqual(self.text_of("Panel1"), self.texts["cg15NotLoaded"])


    # ------------------------------------------------ results a user trusts
    def test_results_are_addresses_of_the_bytes_with_roles_and_checksums(self):
        self.open_page()
        slots = {1: "style4.sch", 3: "style3.sch"}
        self.load("named.smg", slots)
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        expected = native("patch", "named.smg", slots)
        # Every link holds its bytes from the start: a middle click, "Save link
        # as" or a long press saves what a click does.
        self.assertSameFiles(self.result_files(), expected)
        WebDriverWait(self.driver, 10).until(lambda d: d.switch_to.active_element.get_attribute("id") == "Results")
        main = self.driver.find_element(By.CSS_SELECTOR, "#ResultsMain a.main-action")
        self.assertEqual(main.get_attribute("download"), "named.smg")
        # The checksums follow the files a moment later.
        WebDriverWait(self.driver, 20).until(lambda d: "Taking its checksums" not in self.text_of("Results"))
        panel = self.text_of("Results")
        patched = expected[b"named.smg"]
        self.assertIn("%s bytes" % format(len(patched), ","), panel)
        self.assertIn("CRC32 %08X" % zlib.crc32(patched), panel)
        self.assertIn(hashlib.sha256(patched).hexdigest(), panel)
        self.assertIn("Original firmware named.smg: SHA-256 " + hashlib.sha256(read_bytes(os.path.join(FIXTURES, "named.smg"))).hexdigest(), panel)
        self.assertIn("named.Bak - backup of the original firmware", panel)
        self.assertIn("Night.sch - old style of slot 3, Night", panel)
        self.assertIn("Caf\u00e9 Cr\u00e8me.sch - old style of slot 1, Caf\u00e9 Cr\u00e8me", panel)
        # Unsaved results make leaving the page ask first; saved, it does not.
        leave = "const e = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(e); return e.defaultPrevented;"
        self.assertTrue(self.driver.execute_script(leave))
        self.assertSameFiles(self.download_all(), expected)
        self.assertFalse(self.driver.execute_script(leave))
        # Kept through the reset that ends the command; cleared by the next load.
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#Results a[download]")), 4)
        self.choose("OpenDialog1", "default.smg")
        WebDriverWait(self.driver, 20).until(
            lambda d: not d.find_elements(By.CSS_SELECTOR, "#Results a[download]"))

    def test_names_a_browser_or_system_would_change_are_offered_as_names_they_keep(self):
        self.open_page()
        self.load("awkward-names.smg", ALL_SLOTS)
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        kept = {b"..sch": b"_.sch", b".Dn7c.sch": b"_Dn7c.sch", b" Moto.sch": b"_Moto.sch", b"CON.sch": b"_CON.sch",
                b"a:b?.sch": b"a_b_.sch", b"x~.sch": b"x_.sch"}
        expected = {kept.get(name, name): data for name, data in native("patch", "awkward-names.smg", ALL_SLOTS).items()}
        self.assertSameFiles(self.result_files(), expected)
        # The browser saves each under exactly the name the panel shows.
        self.assertSameFiles(self.download_all(), expected)
        self.assertIn('saved as "_Moto.sch": some browsers or systems would change or refuse " Moto.sch"',
                      self.text_of("Results"))

    def saved_archive(self, name):
        """The entries of the archive `name` once the browser has downloaded it."""
        target = os.path.join(self.downloads, name)
        WebDriverWait(self.driver, 30).until(lambda d: os.path.exists(target) and not any(
            n.endswith(".crdownload") for n in os.listdir(self.downloads)))
        return self.archive_entries(target)

    def pick_archive_file(self, name, failing=False):
        """Makes the save picker answer with the file `name` of the browser's
        private storage, made empty, as the picker makes the file chosen;
        `failing`: its writes fail once they have begun."""
        self.opfs("""
            const root = await navigator.storage.getDirectory();
            const [name, failing] = arguments;
            window.showSaveFilePicker = async (options) => {
              window.pickerAsked = options;
              const handle = await root.getFileHandle(name, { create: true });
              if (!failing) return handle;
              return {
                name: handle.name, getFile: () => handle.getFile(), remove: () => handle.remove(),
                createWritable: async () => {
                  const w = await handle.createWritable();
                  return { write: async (bytes) => { await w.write(bytes.slice(0, 10));
                                                     throw new DOMException('No space left', 'QuotaExceededError'); },
                           abort: () => w.abort(), close: () => w.close() };
                },
              };
            };""", name, failing)

    def opfs_names(self):
        return sorted(self.opfs("""
            const out = [];
            for await (const name of (await navigator.storage.getDirectory()).keys()) out.push(name);
            return out;"""))

    def without_pickers(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "delete Window.prototype.showDirectoryPicker; delete window.showDirectoryPicker;"
            "delete Window.prototype.showSaveFilePicker; delete window.showSaveFilePicker;")})

    def test_save_all_as_one_archive_holds_what_the_links_offer(self):
        # With a folder picker the archive has a button of its own, and goes
        # into the file the user picks; without one, "Save all" itself gives
        # the archive, as a download the service worker streams.
        cases = (("patch", "Button8", "named.smg", {2: "style2.sch", 5: "style5.sch"}, True),
                 ("fpa", "Button9", "default.smg", ALL_SLOTS, False))
        for command, button, cg15, slots, picker in cases:
            with self.subTest(command=command, picker=picker):
                if not picker:
                    self.without_pickers()
                self.open_page()
                if picker:
                    self.pick_archive_file("chosen.zip")
                else:
                    self.driver.set_script_timeout(30)
                    self.assertTrue(self.driver.execute_async_script(
                        "const done = arguments[0]; navigator.serviceWorker.ready.then(() => setTimeout(() =>"
                        " done(!!navigator.serviceWorker.controller), 200));"))
                self.load(cg15, slots)
                self.run_command(button)
                save_all = self.driver.find_element(By.ID, "SaveAll")
                self.assertEqual(save_all.accessible_name, "Save all")
                self.assertEqual(self.driver.find_element(By.ID, "SaveAllZip").is_displayed(), picker)
                self.driver.find_element(By.ID, "SaveAllZip" if picker else "SaveAll").click()
                WebDriverWait(self.driver, 30).until(lambda d: "Saved" in self.text_of("Status"))
                self.idle()
                name = cg15[:-len(".smg")] + "-tintwright.zip"
                expected = native(command, cg15, slots)
                if picker:
                    self.assertEqual(self.driver.execute_script("return window.pickerAsked.suggestedName"), name)
                    folder = tempfile.mkdtemp(prefix="tintwright-browser-archive-")
                    try:
                        path = os.path.join(folder, "chosen.zip")
                        pathlib.Path(path).write_bytes(self.opfs_files()[b"chosen.zip"])
                        self.assertSameFiles(self.archive_entries(path), expected)
                    finally:
                        shutil.rmtree(folder, ignore_errors=True)
                    self.assertIn("chosen.zip, where you chose", self.text_of("Status"))
                else:
                    self.assertSameFiles(self.saved_archive(name), expected)
                    self.assertIn(name, self.text_of("Status"))
                self.assertSameFiles(self.result_files(), expected)
                leave = ("const e = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(e);"
                         " return e.defaultPrevented;")
                self.assertFalse(self.driver.execute_script(leave))

    def test_the_archive_chunk_loads_only_when_an_archive_is_made(self):
        self.without_pickers()
        self.open_page()
        loaded = "return performance.getEntriesByType('resource').some((e) => e.name.endsWith('/zip.js'))"
        self.load("named.smg", {2: "style2.sch"})
        self.run_command("Button8")
        self.assertFalse(self.driver.execute_script(loaded))
        self.driver.find_element(By.ID, "SaveAll").click()
        self.assertSameFiles(self.saved_archive("named-tintwright.zip"), self.result_files())
        self.assertTrue(self.driver.execute_script(loaded))

    def test_save_all_names_the_archive_of_a_long_named_file_so_that_it_is_saved(self):
        # A 240-character stem and "-tintwright.zip" would pass the 255 bytes
        # a name may have once the browser adds ".crdownload".
        self.without_pickers()
        self.open_page()
        self.drop_many(".cg15", {"x" * 240 + ".smg": read_bytes(os.path.join(FIXTURES, "named.smg"))})
        self.load(None, {2: "style2.sch"})
        self.run_command("Button8")
        self.driver.find_element(By.ID, "SaveAll").click()
        self.idle()
        self.assertSameFiles(self.saved_archive("tintwright-results.zip"), self.result_files())

    def test_save_all_as_an_archive_that_cannot_be_written_saves_nothing_and_says_so(self):
        # As a disk that fills up while the archive is written.
        self.open_page()
        self.load("named.smg", {2: "style2.sch"})
        self.run_command("Button8")
        self.pick_archive_file("full.zip", failing=True)
        self.driver.find_element(By.ID, "SaveAllZip").click()
        self.idle()
        self.assertEqual(self.text_of("Status"), "Nothing saved: your browser could not write the ZIP archive"
                         " (No space left); save the files into a folder or one by one.")
        self.assertFalse(self.driver.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.assertEqual(self.opfs_names(), [])
        self.assertEqual(os.listdir(self.downloads), [])

    # ------------------------------------------------- ZIP archives given
    @staticmethod
    def zip_of(entries):
        """A ZIP archive of (name, bytes, compression) entries, as other tools make them."""
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w") as archive:
            for name, data, compression in entries:
                archive.writestr(zipfile.ZipInfo(name, (2026, 7, 1, 12, 0, 0)), data, compress_type=compression)
        return out.getvalue()

    def test_a_zip_archive_given_offers_its_cg15_and_spcolour_files(self):
        fixture = lambda name: read_bytes(os.path.join(FIXTURES, name))  # noqa: E731
        archive = self.zip_of([("fw/named.smg", fixture("named.smg"), zipfile.ZIP_DEFLATED),
                               ("fw/styles/style2.sch", fixture("style2.sch"), zipfile.ZIP_STORED),
                               ("readme.txt", b"flash me", zipfile.ZIP_DEFLATED)])
        folder = tempfile.mkdtemp(prefix="tintwright-browser-zip-")
        try:
            chosen = os.path.join(folder, "fw.zip")
            pathlib.Path(chosen).write_bytes(archive)
            for way in ("dropped", "chosen"):
                with self.subTest(way=way):
                    self.open_page()
                    if way == "dropped":
                        self.drop_many(".privacy", {"fw.zip": archive})
                    else:
                        self.driver.find_element(By.ID, "OpenDialog1").send_keys(chosen)
                        WebDriverWait(self.driver, 20).until(
                            lambda d: self.text_of("Panel1") != self.texts["cg15NotLoaded"])
                        self.idle()
                    self.assertEqual(self.text_of("Status").strip(), "Took named.smg as the CG15 file, style2.sch into slot 1.")
                    self.assertEqual(self.run_command("Button8"), self.texts["patched"])
                    self.assertSameFiles(self.result_files(), native("patch", "named.smg", {1: "style2.sch"}))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_a_zip_archive_made_to_exhaust_the_page_is_refused_before_it_is_unpacked(self):
        many = self.zip_of([("%04d.txt" % i, b"", zipfile.ZIP_STORED) for i in range(1001)])
        # An entry whose header says it unpacks to 2 GiB.
        big = bytearray(self.zip_of([("phone.smg", b"\0" * 1000, zipfile.ZIP_DEFLATED)]))
        struct.pack_into("<I", big, 22, 2 * 1024 * 1024 * 1024)
        cases = (("bomb.zip", many, 'Cannot load "bomb.zip": it holds more than 1,000 entries, more than the page'
                  " reads from one ZIP archive."),
                 ("big.zip", bytes(big), 'Cannot load "phone.smg": it is too big (2.0 GiB); the page takes files of up'
                  " to 1.0 GiB."),
                 ("notes.zip", b"PK but not an archive", 'Cannot load "notes.zip": it is not a ZIP archive the page'
                  " can read, or it is damaged."),
                 ("empty.zip", self.zip_of([("readme.txt", b"hello", zipfile.ZIP_DEFLATED)]),
                  "Nothing loaded from empty.zip: it holds no CG15 file (*.smg) and no SpColour file (*.sch)."))
        self.open_page()
        for name, data, refusal in cases:
            with self.subTest(archive=name):
                self.drop_many(".cg15", {name: data}, wait=False)
                WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
                self.assertEqual(self.text_of("MessageText"), refusal)
                self.assertEqual(self.text_of("Status"), refusal)
                self.driver.find_element(By.ID, "MessageOk").click()
                self.idle()
                self.assertStartState()

    def choose_folder(self, failing=()):
        """Makes the folder picker answer with the folder "chosen" of the
        browser's private storage, there with an older named.Bak, where
        writing a name of `failing` fails halfway."""
        self.opfs("""
            const root = await navigator.storage.getDirectory();
            await root.removeEntry('chosen', { recursive: true }).catch(() => {});
            const real = await root.getDirectoryHandle('chosen', { create: true });
            const w = await (await real.getFileHandle('named.Bak', { create: true })).createWritable();
            await w.write('older'); await w.close();
            const failing = arguments[0];
            const halfway = (handle) => ({
              kind: 'file', name: handle.name,
              createWritable: async () => {
                const w = await handle.createWritable();
                return { write: async (blob) => { await w.write(blob.slice(0, 10));
                                                  throw new DOMException('No space left', 'QuotaExceededError'); },
                         abort: () => w.abort(), close: () => w.close() };
              },
            });
            const folder = {
              kind: 'directory', name: 'chosen',
              getFileHandle: async (name, options) => {
                const handle = await real.getFileHandle(name, options);
                return failing.includes(name) ? halfway(handle) : handle;
              },
              removeEntry: (name) => real.removeEntry(name),
            };
            window.showDirectoryPicker = async () => folder;""", list(failing))

    def chosen_files(self):
        return {n[len(b"chosen/"):]: d for n, d in self.opfs_files().items() if n.startswith(b"chosen/")}

    def test_save_all_into_a_folder_asks_before_replacing_and_writes_each_file_whole(self):
        self.open_page()
        slots = {1: "style4.sch", 3: "style3.sch"}
        self.load("named.smg", slots)
        self.run_command("Button8")
        expected = native("patch", "named.smg", slots)
        self.assertSameFiles(self.result_files(), expected)
        # One name is there already: asked once, and a "no" leaves the folder
        # as it was. A write that fails halfway leaves the file there as it
        # was, or none where there was none; the other backups are written,
        # and the patched firmware only once all its backups are.
        older = {b"named.Bak": b"older"}
        failing = ("named.Bak", "Night.sch")
        for answer, fails, after, said in (
                (False, (), older, "Nothing saved: the files in the folder chosen stay as they were."),
                (True, (), expected, "Saved all 4 files in the folder chosen: "),
                (True, ("Night.sch",), {n: d for n, d in expected.items() if n not in (b"Night.sch", b"named.smg")},
                 "The patched firmware named.smg was not saved either, as its backups were not."),
                (True, failing, {**{n: d for n, d in expected.items() if n not in (b"Night.sch", b"named.smg")},
                                 **older},
                 "Not saved in the folder chosen: named.Bak (No space left), Night.sch (No space left)")):
            with self.subTest(answer=answer, failing=fails):
                self.choose_folder(fails)
                self.driver.find_element(By.ID, "SaveAll").click()
                alert = WebDriverWait(self.driver, 20).until(expected_conditions.alert_is_present())
                self.assertIn("named.Bak", alert.text)
                self.assertNotIn("named.smg", alert.text)
                alert.accept() if answer else alert.dismiss()
                self.idle()
                self.assertSameFiles(self.chosen_files(), after)
                self.assertIn(said, self.text_of("Status"))

    def test_save_all_into_a_folder_that_has_a_folder_of_a_results_name_saves_nothing(self):
        self.open_page()
        self.load("named.smg", {2: "style2.sch"})
        self.run_command("Button8")
        self.choose_folder()
        self.opfs("""
            const chosen = await (await navigator.storage.getDirectory()).getDirectoryHandle('chosen');
            await chosen.removeEntry('named.Bak');
            await chosen.getDirectoryHandle('named.Bak', { create: true });""")
        self.driver.find_element(By.ID, "SaveAll").click()
        self.idle()
        self.assertEqual(self.text_of("Status"), "Nothing saved: the folder chosen has a folder named named.Bak, which a"
                         " file cannot replace; choose another folder.")
        self.assertEqual(self.chosen_files(), {})

    def test_inputs_are_identified_and_the_multifont_file_answered_in_words(self):
        self.open_page()
        self.load("named.smg", {2: "style2.sch"})
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return ![...document.querySelectorAll('#InputsList td')].some((td) => td.textContent === '\u2026')"))
        inputs = self.text_of("Inputs")
        for name in ("named.smg", "style2.sch"):
            data = read_bytes(os.path.join(FIXTURES, name))
            self.assertIn("%s bytes" % format(len(data), ","), inputs)
            self.assertIn("%08X" % zlib.crc32(data), inputs)
            self.assertIn(hashlib.sha256(data).hexdigest(), inputs)
        self.assertIn("Slot 2: Forest", inputs)
        self.choose("OpenDialogMultiFont", "style1.sch")
        WebDriverWait(self.driver, 20).until(lambda d: "Refused style1.sch" in self.text_of("Status"))
        self.assertIn("MultiFont data (refused)", self.text_of("Inputs"))
        self.choose("OpenDialogMultiFont", "MultiFontInfo.Data")
        WebDriverWait(self.driver, 20).until(lambda d: "Accepted MultiFontInfo.Data" in self.text_of("Status"))
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "h1")[0].text,
                         "Tintwright: new colour styles for a phone's firmware")

    def drop_many(self, selector, files, wait=True):
        """Drops files ({name: bytes}) together on an element."""
        self.driver.execute_script(
            "const transfer = new DataTransfer();"
            "for (const [name, b64] of arguments[1])"
            "  transfer.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], name));"
            "document.querySelector(arguments[0]).dispatchEvent("
            "  new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));",
            selector, [[name, base64.b64encode(data).decode()] for name, data in files.items()])
        if wait:
            self.idle()

    def test_files_dropped_anywhere_go_where_they_belong_and_the_page_says_so(self):
        self.open_page()
        self.load(None, {2: "style2.sch"})
        fixture = lambda name: read_bytes(os.path.join(FIXTURES, name))  # noqa: E731
        self.drop_many(".privacy", {
            "style1.sch": fixture("style1.sch"), "named.smg": fixture("named.smg"), "notes.txt": b"hello",
            "style3.sch": fixture("style3.sch"), "default.smg": fixture("default.smg"),
            "style4.sch": fixture("style4.sch"), "style5.sch": fixture("style5.sch"),
            "style6.sch": fixture("style6.sch"), "pattern.sch": fixture("pattern.sch"), "more.sch": fixture("style1.sch"),
        })
        self.assertEqual(self.text_of("Panel1"), "fw_caf\u00e9_02")
        self.assertEqual([self.text_of("Button%d" % (k + 1)) for k in range(1, 7)],
                         ["Sunset", "Forest", "Ocean Deep", "Ros\u00e9", "Slate", "Amber"])
        status = self.text_of("Status")
        self.assertIn("named.smg as the CG15 file", status)
        self.assertIn("style1.sch into slot 1", status)
        self.assertIn("style3.sch into slot 3", status)
        self.assertIn("notes.txt (not a CG15 file, *.smg, nor a SpColour file, *.sch)", status)
        self.assertIn("default.smg (only one CG15 file is loaded at a time)", status)
        self.assertIn("pattern.sch (no empty slot left)", status)
        self.assertIn("more.sch (no empty slot left)", status)

    def test_a_file_too_short_for_a_cg15_file_is_refused_in_words_that_name_it(self):
        # The window's own text in the message box; why, and what stays
        # loaded, in the status line and under that text.
        self.open_page()
        self.load("named.smg", {2: "style1.sch"})
        style = read_bytes(os.path.join(FIXTURES, "style1.sch"))
        for name, data, status in (
                ("empty.smg", b"", "Could not load empty.smg as the CG15 file: the file is empty (0 bytes)."),
                ("style1.sch", style, "style1.sch is not a CG15 file: it has no DRM marker (it is 304 bytes long,"
                 " too short to hold one).")):
            self.drop_many(".cg15", {name: data}, wait=False)
            WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
            self.assertEqual(self.text_of("MessageText"), "Stream read error")
            self.assertEqual(self.text_of("Status"), status + " named.smg stays loaded as the CG15 file, with slot 2.")
            # Why, in the message box under the window's text.
            self.assertEqual(self.driver.find_element(By.ID, "MessageDetail").text, self.text_of("Status"))
            self.driver.find_element(By.ID, "MessageOk").click()
            self.idle()

    def test_alt_keys_run_the_commands_on_the_physical_key(self):
        self.open_page()
        for code, expected in (("KeyC", self.texts["nothingForFpa"]), ("KeyP", self.texts["nothingToPatch"]),
                               ("KeyA", self.texts["about"])):
            self.driver.execute_script(
                "document.body.dispatchEvent(new KeyboardEvent('keydown',"
                " { code: arguments[0], key: '\u03c0', altKey: true, bubbles: true, cancelable: true }));", code)
            WebDriverWait(self.driver, 20).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
            self.assertEqual(self.text_of("MessageText"), expected)
            self.driver.find_element(By.ID, "MessageOk").click()
            self.idle()
        # Alt+U ticks the undo box, and untick it again.
        for ticked in (True, False):
            self.driver.execute_script(
                "document.body.dispatchEvent(new KeyboardEvent('keydown',"
                " { code: 'KeyU', key: '\u00fc', altKey: true, bubbles: true, cancelable: true }));")
            self.assertEqual(self.driver.find_element(By.ID, "FpaUndoBox").is_selected(), ticked)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[accesskey]"), [])

    # -------------------------------------------------------- accessibility
    def test_axe_finds_no_violation_in_any_state(self):
        self.open_page()
        self.assertEqual(self.axe_violations(), [], "on opening")
        self.load("named.smg", {1: "style4.sch", 3: "style3.sch"})
        self.choose("OpenDialogMultiFont", "style1.sch")
        WebDriverWait(self.driver, 20).until(lambda d: "Refused" in self.text_of("Status"))
        self.assertEqual(self.axe_violations(), [], "with files loaded")
        self.driver.find_element(By.ID, "Button8").click()
        WebDriverWait(self.driver, 30).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
        self.assertEqual(self.axe_violations(), [], "with the message open")
        self.driver.find_element(By.ID, "MessageOk").click()
        self.idle()
        self.assertEqual(self.axe_violations(), [], "with results")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.assertEqual(self.axe_violations(), [], "in dark colours")
        self.driver.set_window_size(390, 844)
        self.assertEqual(self.axe_violations(), [], "at a phone's width")

    # ------------------------------------------------ answers where the user looks
    def in_view(self, element_id):
        return self.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight;", element_id)

    def test_each_answer_is_in_view_on_a_phone_or_in_the_message_under_the_window_text(self):
        for width, scheme in ((390, "light"), (320, "dark")):
            with self.subTest(width=width):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                            {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.phone(width)
                # A load from the top of the page: its line is far below.
                self.load("named.smg")
                self.assertIn("Loaded named.smg", self.text_of("Status"))
                self.assertTrue(self.in_view("Status"), "after a load")
                # The next step lets it go back to its place.
                self.driver.find_element(By.ID, "Panel1").click()
                self.assertFalse(self.in_view("Status"), "after the next click")
                # A refused style: the window's text, and under it why.
                text, detail = self.refuse_style(2)
                self.assertEqual(text, "Stream read error")
                self.assertEqual(detail, self.text_of("Status"))
                self.assertIn("too short for a SpColour file: 200 bytes, 304 needed", detail)
                # No sign of work under the message of a patch; the message box
                # stands out from the page.
                self.load(None, {1: "style1.sch"})
                self.driver.find_element(By.ID, "Button8").click()
                WebDriverWait(self.driver, 30).until(
                    lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
                self.assertFalse(self.driver.find_element(By.ID, "Busy").is_displayed())
                colours = self.driver.execute_script(
                    "return [getComputedStyle(document.getElementById('MessageBox')).backgroundColor,"
                    "  getComputedStyle(document.body).backgroundColor]")
                self.assertNotEqual(colours[0], colours[1])
                self.driver.find_element(By.ID, "MessageOk").click()
                self.idle()
                # "Save all", low on the page: its line is in view too.
                self.pick_archive_file("in-view.zip")
                self.driver.find_element(By.ID, "SaveAllZip").click()
                self.idle()
                self.assertIn("in one ZIP archive", self.text_of("Status"))
                self.assertTrue(self.in_view("Status"), "after Save all")
                # Each slot's block shows its number.
                self.assertEqual(self.driver.execute_script(
                    "return getComputedStyle(document.getElementById('Slot3'), '::after').content"), '"Slot 3"')
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_an_answer_on_the_page_takes_the_focus_in_view_and_the_held_line_covers_none_of_it(self):
        # Where the answer's first element lies on the screen, and whether
        # the held line (the status region's box) covers any of it.
        placed = ("const e = document.activeElement.getBoundingClientRect();"
                  "const a = document.getElementById('Answers').getBoundingClientRect();"
                  "return [e.top >= 0 && e.top + Math.min(e.height, 40) <= innerHeight,"
                  "  a.bottom <= e.top || a.top >= e.bottom, [e.top, e.bottom, a.top, a.bottom, innerHeight]];")

        def patched():
            self.load(None, {1: "style1.sch"})
            self.run_command("Button8")

        # Each answer, the element that takes the focus, the next Tab stop,
        # and whether the status line says it too (a patch's message box did).
        answers = (
            ("an FPA script checked", lambda: self.check_fpa("two-slots.fpa"), "FpaReportTitle", "FpaApply", True),
            ("one that does not suit", lambda: self.check_fpa("other-firmware.fpa"), "FpaReportTitle", "FpaApply",
             True),
            ("a patch's results", patched, "Results", "#ResultsMain a.main-action", False),
        )
        for width in (1280, 390, 320):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": 700, "deviceScaleFactor": 1,
                                         "mobile": width < 700})
            self.open_page()
            for answer, act, focused, next_stop, said in answers:
                with self.subTest(width=width, answer=answer):
                    self.load("default.smg")
                    self.driver.execute_script("scrollTo(0, 0)")
                    act()
                    self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), focused)
                    in_view, uncovered, where = self.driver.execute_script(placed)
                    self.assertEqual([in_view, uncovered], [True, True], where)
                    if said:
                        self.assertTrue(self.in_view("Status"))
                    self.driver.switch_to.active_element.send_keys(Keys.TAB)
                    self.assertEqual(self.driver.switch_to.active_element,
                                     self.driver.find_element(By.CSS_SELECTOR, "#" + next_stop
                                                              if next_stop[0] != "#" else next_stop))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_a_held_answer_lets_go_as_soon_as_the_user_scrolls(self):
        self.phone(390)
        held = "return document.getElementById('Answers').classList.contains('in-view')"
        # From the top of the page, a load's line is held at the screen's
        # foot, over the slots; from the report, its line over the report.
        scrolls = (
            ("a wheel", lambda: self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": "mouseWheel", "x": 100, "y": 300, "deltaX": 0, "deltaY": 120})),
            ("a finger", lambda: self.driver.execute_script(
                "document.body.dispatchEvent(new TouchEvent('touchmove', { bubbles: true }))")),
        )
        for how, scroll in scrolls:
            for answer, act in (("a load", lambda: self.load("named.smg")),
                                ("a report", lambda: self.check_fpa("two-slots.fpa"))):
                with self.subTest(scroll=how, answer=answer):
                    self.driver.execute_script("scrollTo(0, 0)")
                    act()
                    self.assertTrue(self.driver.execute_script(held))
                    scroll()
                    # The browser hands its input to the page in its own time.
                    WebDriverWait(self.driver, 5).until(lambda d: not d.execute_script(held))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_an_fpa_report_s_table_keeps_its_columns_in_a_box_of_its_own_on_a_phone(self):
        status, report, _ = native_fpa(["check-fpa"], "default.smg", "other-firmware.fpa")
        self.assertNotEqual(status, 0)
        for width in (320, 390):
            with self.subTest(width=width):
                self.phone(width)
                self.load("default.smg")
                self.check_fpa("other-firmware.fpa")
                self.assertEqual(self.text_of("FpaReportText"), report)
                table = self.driver.find_element(By.CSS_SELECTOR, "#FpaReportText [role=region]")
                # Its rows each on one line, as wide as the core wrote them,
                # scrolled within the box and never by the page.
                rows = report[report.index("\n\n") + 2:].rstrip("\n").split("\n")
                self.assertEqual(table.text.split("\n"), rows)
                self.assertEqual(self.driver.execute_script(
                    "const t = arguments[0]; return [t.scrollWidth > t.clientWidth, t.tabIndex,"
                    "  document.documentElement.scrollWidth <= innerWidth]", table), [True, 0, True])
                # Named for a screen reader by the report and its columns.
                self.assertEqual(self.driver.execute_script(
                    "return arguments[0].getAttribute('aria-labelledby').split(' ')"
                    "  .map((id) => document.getElementById(id).textContent.trim())", table),
                    [self.text_of("FpaReportTitle"), rows[0].strip()])
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_each_sha256_copies_and_one_pasted_is_compared_with_those_shown(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"], "origin": self.url.rstrip("/")})
        self.open_page()
        self.load("named.smg", {2: "style2.sch"})
        self.run_command("Button8")
        WebDriverWait(self.driver, 20).until(lambda d: "Taking its checksums" not in self.text_of("Results"))
        patched = native("patch", "named.smg", {2: "style2.sch"})[b"named.smg"]
        digest = hashlib.sha256(patched).hexdigest()
        main = self.driver.find_element(By.CSS_SELECTOR, "#ResultsMain [data-sha256]")
        self.assertEqual(main.get_attribute("data-sha256"), digest)
        copy = main.find_element(By.CSS_SELECTOR, "button.copy")
        self.assertEqual(copy.accessible_name, "Copy the SHA-256 of named.smg (the patched firmware)")
        copy.click()
        # The clipboard answers when it has written, a moment after the click.
        WebDriverWait(self.driver, 10).until(lambda d: self.text_of("Status").startswith("Copied"))
        self.assertEqual(self.text_of("Status"), "Copied the SHA-256 of named.smg (the patched firmware).")
        self.assertEqual(self.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], (e) => arguments[0]('error: ' + e))"), digest)
        original = hashlib.sha256(read_bytes(os.path.join(FIXTURES, "named.smg"))).hexdigest()
        cases = (
            # As sha256sum prints it, in capitals: the patched firmware's.
            (digest.upper() + "  named.smg", "It matches the SHA-256 of named.smg (the patched firmware).", 1),
            # The original's: the backup holds it, and the table and the original's line show it.
            (original, "It matches the SHA-256 of named.smg (the original firmware), named.Bak (backup of the"
             " original firmware).", 2),
            ("0" * 64, None, 0),
            ("not a digest", "That is not a SHA-256: one is 64 hexadecimal digits (0 to 9 and a to f).", 0),
        )
        for pasted, said, marked in cases:
            with self.subTest(pasted=pasted):
                field = self.driver.find_element(By.ID, "CompareInput")
                field.clear()
                field.send_keys(pasted, Keys.ENTER)
                status = self.text_of("Status")
                if said:
                    self.assertEqual(status, said)
                else:
                    self.assertRegex(status, r"^It matches none of the [0-9]+ SHA-256 sums shown: ")
                self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, ".matches")) > 0, marked > 0)
        self.assertEqual(self.axe_violations(), [], "with sums compared")

    # ------------------------------------------------ save style, verify
    def style_links(self):
        """{saved name as bytes: bytes} behind each row's "Save style", once all six are offered."""
        WebDriverWait(self.driver, 20).until(lambda d: len(d.find_elements(By.CSS_SELECTOR, ".save-style[href]")) == 6)
        return self.bytes_behind(".save-style[href]")

    def test_save_style_gives_each_slot_the_style_backup_a_patch_writes(self):
        kept = {b"..sch": b"_.sch", b".Dn7c.sch": b"_Dn7c.sch", b" Moto.sch": b"_Moto.sch", b"CON.sch": b"_CON.sch",
                b"a:b?.sch": b"a_b_.sch", b"x~.sch": b"x_.sch"}
        self.open_page()
        for cg15 in ("named.smg", "awkward-names.smg"):
            with self.subTest(cg15=cg15):
                self.driver.find_element(By.ID, "Button18").click()
                self.idle()
                self.load(cg15)
                inputs = set(n.encode() for n in ALL_SLOTS.values())
                backups = {kept.get(n, n): d for n, d in native("patch", cg15, ALL_SLOTS).items()
                           if n.endswith(b".sch") and n not in inputs}
                self.assertSameFiles(self.style_links(), backups)
                # The browser saves it under exactly that name, byte for byte.
                link = self.driver.find_element(By.ID, "SaveStyle3")
                name = link.get_attribute("download")
                link.click()
                target = os.path.join(self.downloads, name)
                WebDriverWait(self.driver, 20).until(lambda d: os.path.exists(target) and not any(
                    n.endswith(".crdownload") for n in os.listdir(self.downloads)))
                self.assertEqual(read_bytes(target), backups[name.encode("latin-1")])
        self.driver.find_element(By.ID, "Button18").click()
        self.idle()
        self.load("named.smg")
        self.style_links()
        link = self.driver.find_element(By.ID, "SaveStyle3")
        self.assertEqual(link.accessible_name, "Save style of slot 3, Night, as Night.sch")
        self.assertEqual(link.text, "Save style")
        self.assertEqual(self.axe_violations(), [], "with styles offered")
        # Gone with the file: after a reset nothing is offered.
        self.driver.find_element(By.ID, "Button11").click()
        self.idle()
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, ".save-style[href]"), [])
        self.assertFalse(self.driver.find_element(By.ID, "SaveStyle3").is_displayed())

    def verdict_slots(self, box):
        return [int(e.get_attribute("data-slot")) for e in
                self.driver.find_elements(By.CSS_SELECTOR, "#%s li[data-slot][data-changed=true]" % box)]

    def test_the_verdict_after_a_patch_names_exactly_the_slots_patched(self):
        self.open_page()
        # With a .Bak, and without one (against the bytes as loaded).
        for cg15, slots, backup, blank in (("named.smg", {1: "style4.sch", 3: "style3.sch"}, True, True),
                                           ("default.smg", {2: "style2.sch", 6: "style6.sch"}, False, False)):
            with self.subTest(cg15=cg15):
                self.load(cg15, slots, blank=blank)
                if not backup:
                    self.driver.find_element(By.ID, "CheckBox1").click()
                self.assertEqual(self.run_command("Button8"), self.texts["patched"])
                self.assertEqual(self.verdict_slots("ResultsVerdict"), sorted(slots))
                self.assertEqual(self.driver.find_element(By.ID, "ResultsVerdict").get_attribute("data-clean"), "true")
                verdict = self.text_of("ResultsVerdict")
                self.assertIn("Outside the patch regions: no byte differs.", verdict)
                self.assertIn("MultiFont area: unchanged.", verdict)
                self.assertIn("Blank Screen area: " + ("changed" if blank else "unchanged."), verdict)
                for k, name in slots.items():
                    self.assertIn("(the style of %s)" % name, verdict)
        self.assertEqual(self.axe_violations(), [], "with the verdict in the results")

    def test_verify_shows_a_flipped_byte_outside_the_regions_and_where(self):
        self.open_page()
        work = tempfile.mkdtemp(prefix="tintwright-browser-verify-")
        try:
            written = native("patch", "default.smg", {1: "style1.sch"})
            patched = bytearray(written[b"default.smg"])
            pathlib.Path(work, "default.Bak").write_bytes(written[b"default.Bak"])
            pathlib.Path(work, "clean.smg").write_bytes(bytes(patched))
            patched[100] ^= 0xFF
            pathlib.Path(work, "flipped.smg").write_bytes(bytes(patched))
            self.driver.find_element(By.ID, "VerifyOriginal").send_keys(os.path.join(work, "default.Bak"))
            for name, clean in (("clean.smg", "true"), ("flipped.smg", "false")):
                self.driver.find_element(By.ID, "VerifyPatched").send_keys(os.path.join(work, name))
                self.driver.find_element(By.ID, "VerifyButton").click()
                self.idle()
                WebDriverWait(self.driver, 20).until(lambda d: name in self.text_of("VerifyVerdict"))
                self.assertEqual(self.driver.find_element(By.ID, "VerifyVerdict").get_attribute("data-clean"), clean)
                self.assertEqual(self.verdict_slots("VerifyVerdict"), [1])
            runs = self.driver.find_elements(By.CSS_SELECTOR, "#VerifyVerdict li.run")
            self.assertEqual([r.get_attribute("data-offset") for r in runs], ["100"])
            self.assertEqual(runs[0].text, "at 0x64 (100), 1 byte")
            self.assertIn("Not clean: 1 byte differs outside the regions a patch may change", self.text_of("VerifyVerdict"))
            self.assertIn("not clean", self.text_of("Status"))
            self.assertEqual(self.axe_violations(), [], "with a verdict that is not clean")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_slots_are_groups_named_by_slot_and_style_with_one_status_region_and_one_for_work(self):
        self.open_page()
        self.load("named.smg", {3: "style3.sch"})
        group = self.driver.find_element(By.ID, "Slot3")
        self.assertEqual(group.get_attribute("role"), "group")
        self.assertEqual(group.accessible_name, "Slot 3, Night, to be replaced by Ocean Deep")
        self.assertEqual(self.driver.find_element(By.ID, "Slot2").accessible_name, "Slot 2, Silver")
        self.assertEqual(self.driver.find_element(By.ID, "Button4").accessible_name,
                         "Ocean Deep: loaded into slot 3 from style3.sch; load another SpColour file")
        live = self.driver.execute_script(
            "return [...document.querySelectorAll('[aria-live]:not([aria-live=off]), [role=status], [role=alert],"
            " output:not([aria-live=off])')].map((e) => e.id)")
        self.assertEqual(live, ["Status", "Busy"])
        self.assertTrue(self.driver.find_element(By.ID, "Results").is_displayed())

    def test_text_spacing_and_forced_colours_hold(self):
        self.open_page()
        self.load("named.smg", {4: "style4.sch"})
        # The text spacing WCAG asks a page to bear.
        self.driver.execute_script(
            "const s = document.createElement('style'); s.textContent = '* { line-height: 1.5 !important;"
            " letter-spacing: .12em !important; word-spacing: .16em !important; }"
            " p { margin-bottom: 2em !important; }'; document.head.append(s);")
        spilled = self.driver.execute_script(
            "const handset = document.getElementById('Image2').getBoundingClientRect();"
            "return [...document.querySelectorAll('.window button:not(.load), .window .check')]"
            "  .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.getBoundingClientRect().right > handset.left)"
            "  .map((e) => e.id || e.textContent.trim());")
        self.assertEqual(spilled, [])
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "forced-colors", "value": "active"}]})
        look = lambda element_id: self.driver.execute_script(  # noqa: E731
            "const s = getComputedStyle(document.getElementById(arguments[0]));"
            "return [s.borderTopStyle, s.borderTopWidth];", element_id)
        self.assertNotEqual(look("Panel2"), look("Button2"))

    # ------------------------------------------------------ safe to host
    def test_no_script_runs_from_a_string_and_the_policy_holds(self):
        self.open_page()
        policy = self.driver.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        self.assertNotIn("'unsafe-eval'", policy)
        self.assertNotIn("'unsafe-inline'", policy)
        self.load("default.smg", {1: "style1.sch"})
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_the_page_is_installable_and_opens_its_files(self):
        self.open_page()
        self.driver.set_script_timeout(30)
        manifest = self.driver.execute_async_script(
            "const done = arguments[0];"
            "const link = document.querySelector('link[rel=manifest]');"
            "fetch(link.href).then((r) => r.json()).then(async (m) => {"
            "  for (const icon of m.icons) icon.ok = (await fetch(new URL(icon.src, link.href))).ok;"
            "  done(m); });")
        self.assertEqual(manifest["display"], "standalone")
        self.assertTrue(all(icon["ok"] for icon in manifest["icons"]))
        accepted = [ext for handler in manifest["file_handlers"] for exts in handler["accept"].values() for ext in exts]
        self.assertEqual(sorted(accepted), [".sch", ".smg"])


    def test_an_update_takes_over_on_the_next_visit_never_mixed(self):
        site = tempfile.mkdtemp(prefix="tintwright-browser-site-")
        try:
            shutil.copytree(SITE, site, dirs_exist_ok=True)
            with browser.serve(site) as url:
                self.open_page(url)
                self.driver.set_script_timeout(30)
                self.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                served = lambda: self.driver.execute_async_script(  # noqa: E731
                    "const done = arguments[0];"
                    "Promise.all(['./', 'worker.js', 'app.js'].map((n) => fetch(n).then((r) => r.text())))"
                    "  .then((texts) => done(texts.map((t) => t.includes('build B'))));")
                # A new build on the server: every file and the service worker change.
                for name, mark in (("index.html", "<!-- build B -->"), ("worker.js", "// build B"),
                                   ("app.js", "// build B")):
                    with open(os.path.join(site, name), "a", encoding="utf-8") as f:
                        f.write("\n" + mark + "\n")
                sw = pathlib.Path(site, "sw.js")
                sw.write_text(re.sub(r"tintwright-[0-9a-f]+", "tintwright-buildb", sw.read_text()))
                # The open page keeps its own build, also across reloads, while the new one waits.
                self.open_page(url)
                self.driver.execute_async_script(
                    "const done = arguments[0]; navigator.serviceWorker.getRegistration().then(async (r) => {"
                    "  await r.update(); while (!r.waiting) await new Promise((t) => setTimeout(t, 50)); done(); });")
                self.assertEqual(served(), [False, False, False])
                self.open_page(url)
                self.assertEqual(served(), [False, False, False])
                # The next visit, with no tab left on the old build, gets all of the new one.
                self.driver.get("about:blank")
                deadline = time.time() + 20
                while True:
                    self.open_page(url)
                    self.driver.set_script_timeout(30)
                    now = served()
                    if now == [True, True, True] or time.time() > deadline:
                        break
                    self.driver.get("about:blank")
                    time.sleep(0.5)
                self.assertEqual(now, [True, True, True])
                self.assertEqual(self.driver.execute_async_script(
                    "const done = arguments[0]; caches.keys().then(done);"), ["tintwright-buildb"])
        finally:
            shutil.rmtree(site, ignore_errors=True)

class WebKitPageTest(PageHelpers, unittest.TestCase):
    """The main patch-and-download in WebKitGTK, the engine of Safari."""

    def setUp(self):
        self.stack = []
        server = browser.serve(SITE)
        self.url = server.__enter__()
        self.stack.append(server)
        engine = webkit.webkit()
        try:
            self.driver = engine.__enter__()
        except BaseException:
            server.__exit__(None, None, None)
            raise
        self.stack.append(engine)

    def tearDown(self):
        for context in reversed(self.stack):
            context.__exit__(None, None, None)

    def test_patch_then_save_matches_the_command_line(self):
        self.open_page()
        slots = {1: "style4.sch", 3: "style3.sch", 5: "style5.sch"}
        self.load("named.smg", slots, multifont=True, blank=True)
        self.assertEqual(self.text_of("Panel3"), "01A3")
        self.assertEqual(self.run_command("Button8"), self.texts["patched"])
        self.assertStartState()
        self.assertSameFiles(self.result_files(), native("patch", "named.smg", slots, multifont=True, blank=True))

    def test_save_all_streams_one_archive_through_the_service_worker(self):
        # The archive is read here from the download's address, as the
        # browser's download would read it, before the page's hidden frame
        # asks for it.
        self.open_page()
        self.driver.set_script_timeout(30)
        self.driver.execute_async_script("const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true));")
        self.open_page()  # now under the service worker
        self.assertTrue(self.driver.execute_script("return !!navigator.serviceWorker.controller"))
        slots = {2: "style2.sch"}
        self.load("default.smg", slots)
        self.assertEqual(self.run_command("Button9"), self.texts["fpaCreated"])
        self.driver.execute_script("""
            window.streamed = null;
            new MutationObserver((records) => {
              for (const node of records.flatMap((r) => [...r.addedNodes])) {
                if (node.tagName === 'IFRAME') window.streamed = fetch(node.src).then((r) => r.arrayBuffer());
              }
            }).observe(document.body, { childList: true });""")
        self.driver.find_element(By.ID, "SaveAll").click()
        WebDriverWait(self.driver, 30).until(lambda d: "Saved" in self.text_of("Status"))
        archive = self.driver.execute_async_script("""
            const done = arguments[0];
            const b64 = (u8) => { let s = ''; for (const c of u8) s += String.fromCharCode(c); return btoa(s); };
            window.streamed.then((b) => done(b64(new Uint8Array(b))), (e) => done('error: ' + e));""")
        folder = tempfile.mkdtemp(prefix="tintwright-webkit-archive-")
        try:
            path = os.path.join(folder, "default-tintwright.zip")
            pathlib.Path(path).write_bytes(base64.b64decode(archive))
            self.assertSameFiles(self.archive_entries(path), native("fpa", "default.smg", slots))
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        result = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[5:], exit=False).result
    except Exception:
        traceback.print_exc()
        sys.exit(1)
    finally:
        shutil.rmtree(FIXTURES, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)
