"""How much memory the browser takes for a big firmware file (printed, never
judged): headless Chromium loads a CG15 file of each size, two styles, patches,
and saves every result; the proportional set size (PSS) of all the browser's
processes is sampled throughout, and its peak growth over the idle page is
printed for each step, beside 2x the file's size + 150 MiB.
With --archive the results are saved instead as one ZIP archive, by each way
the page has: into a file picked (the picker answered with a file of the
browser's private storage, which is written to disk), as a download its
service worker streams, and, with --before SITE, by that build's page too
(an earlier one, for its figures in the same run); each way's peak growth is
printed beside 150 MiB + a tenth of the archive: what the archive adds to
what the browser held just before it (the results of the patch), and its
peak over the idle page. --webkit does the same in WebKitGTK, by its one way
(a download its service worker streams, read by the page as the download
would read it).
    memory_probe.py SITE FIXTURE_WRITER [--archive [--webkit] [--before SITE]] [SIZE_MiB ...]
    (sizes by default: 256 1024)"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402
import webkit  # noqa: E402
from browser_memory import browser_pss  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

MiB = 1024 * 1024


class Sampler:
    """Samples the browser's PSS every 50 ms; each sample is kept under the
    step it was taken in."""

    def __init__(self, root):
        self.root = root
        self.step = "idle"
        self.peaks = {}
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopped.is_set():
            value = browser_pss(self.root)
            self.peaks[self.step] = max(self.peaks.get(self.step, 0), value)
            time.sleep(0.05)

    def now(self):
        return browser_pss(self.root)

    def stop(self):
        self.stopped.set()
        self.thread.join()


def wait(driver, seconds, condition):
    WebDriverWait(driver, seconds, poll_frequency=0.1).until(condition)


def idle(driver, seconds=600):
    wait(driver, seconds, lambda d: d.execute_script("return !document.body.hasAttribute('aria-busy')"))


def text_of(driver, element_id):
    return driver.execute_script("return document.getElementById(arguments[0]).textContent", element_id)


def load_and_patch(driver, sampler, fixtures):
    """Loads the big file and two styles, patches; each in its own step."""
    texts = driver.execute_script("return JSON.parse(document.getElementById('texts').textContent)")
    sampler.step = "load"
    driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(fixtures, "big.smg"))
    wait(driver, 600, lambda d: text_of(d, "Panel1") != texts["cg15NotLoaded"])
    for k, name in ((1, "style1.sch"), (2, "style2.sch")):
        driver.find_element(By.ID, "OpenDialog%d" % (k + 1)).send_keys(os.path.join(fixtures, name))
        wait(driver, 600, lambda d: text_of(d, "Button%d" % (k + 1)) != texts["clickToLoad"])
    idle(driver)
    sampler.step = "patch"
    driver.find_element(By.ID, "Button8").click()
    wait(driver, 600, lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
    driver.find_element(By.ID, "MessageOk").click()
    idle(driver)


def idle_page(driver):
    """The page opened and ready, with a sampler of the browser; its PSS when idle."""
    browser.wait_ready(driver)
    time.sleep(2)
    sampler = Sampler(driver.service.process.pid)
    time.sleep(1)
    return sampler, min(sampler.now() for _ in range(5))


# The ways an archive is saved: the picker answered with a file of the
# browser's private storage; no picker, so a download streamed through the
# service worker; an earlier build's own way.
PICKED = """
    const root = await navigator.storage.getDirectory();
    window.showSaveFilePicker = async () => root.getFileHandle('archive.zip', { create: true });"""
NO_PICKERS = ("delete Window.prototype.showSaveFilePicker; delete window.showSaveFilePicker;"
              "delete Window.prototype.showDirectoryPicker; delete window.showDirectoryPicker;")


def archive_probe(site, fixtures, way):
    """{step: peak PSS}, the idle page's PSS and the archive's size, for one way."""
    downloads = tempfile.mkdtemp(prefix="tintwright-probe-downloads-")
    try:
        with browser.serve(site) as url, browser.chromium(downloads) as driver:
            if way == "streamed":
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_PICKERS})
            driver.get(url)
            driver.set_script_timeout(30)
            driver.execute_async_script("const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true));")
            driver.refresh()  # under the service worker from the start
            sampler, idle_pss = idle_page(driver)
            load_and_patch(driver, sampler, fixtures)
            if way == "picked":
                driver.execute_async_script("const done = arguments[0]; (async () => {" + PICKED + "})().then(done);")
            time.sleep(1)
            before = min(sampler.now() for _ in range(5))
            sampler.step = "archive"
            button = "SaveAll" if way == "streamed" else "SaveAllZip"
            driver.find_element(By.ID, button).click()
            idle(driver, 1200)
            if way != "picked":
                deadline = time.time() + 600
                while time.time() < deadline and not text_of(driver, "Status").startswith("Nothing saved"):
                    present = os.listdir(downloads)
                    if present and not any(n.endswith(".crdownload") for n in present):
                        break
                    time.sleep(0.2)
                size = sum(os.path.getsize(os.path.join(downloads, n)) for n in os.listdir(downloads))
            else:
                size = driver.execute_async_script(
                    "const done = arguments[0]; navigator.storage.getDirectory()"
                    ".then((r) => r.getFileHandle('archive.zip')).then((h) => h.getFile()).then((f) => done(f.size));")
            status = text_of(driver, "Status")
            time.sleep(1)
            sampler.stop()
            return idle_pss, before, sampler.peaks, size, status
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


def probe(site, fixtures, size):
    downloads = tempfile.mkdtemp(prefix="tintwright-probe-downloads-")
    try:
        with browser.serve(site) as url, browser.chromium(downloads) as driver:
            driver.get(url)
            sampler, idle_pss = idle_page(driver)
            load_and_patch(driver, sampler, fixtures)
            sampler.step = "save"
            links = driver.find_elements(By.CSS_SELECTOR, "#Results a[download]")
            names = [link.get_attribute("download") for link in links]
            for link in links:
                link.click()
            deadline = time.time() + 600
            while time.time() < deadline:
                present = os.listdir(downloads)
                if all(n in present for n in names) and not any(n.endswith(".crdownload") for n in present):
                    break
                time.sleep(0.2)
            time.sleep(1)
            sampler.stop()
            saved = {n: os.path.getsize(os.path.join(downloads, n)) for n in names if os.path.exists(os.path.join(downloads, n))}
            return idle_pss, sampler.peaks, saved
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


# WebKitGTK's driver has no download folder to give: there the page itself
# reads the download's address the hidden frame asks for, part by part, and
# keeps none of it, as the browser's download would.
READ_AS_DOWNLOADED = """
    window.streamedBytes = null;
    new MutationObserver((records) => {
      for (const node of records.flatMap((r) => [...r.addedNodes])) {
        if (node.tagName !== 'IFRAME') continue;
        window.streamedBytes = fetch(node.src).then(async (r) => {
          const reader = r.body.getReader();
          let n = 0;
          for (;;) { const { done, value } = await reader.read(); if (done) return n; n += value.length; }
        });
      }
    }).observe(document.body, { childList: true });"""


def webkit_archive_probe(site, fixtures):
    with browser.serve(site) as url, webkit.webkit() as driver:
        driver.get(url)
        browser.wait_ready(driver)
        driver.set_script_timeout(60)
        driver.execute_async_script("const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true));")
        driver.get(url)
        sampler, idle_pss = idle_page(driver)
        load_and_patch(driver, sampler, fixtures)
        driver.execute_script(READ_AS_DOWNLOADED)
        time.sleep(1)
        before = min(sampler.now() for _ in range(5))
        sampler.step = "archive"
        driver.find_element(By.ID, "SaveAll").click()
        idle(driver, 1200)
        driver.set_script_timeout(600)
        size = driver.execute_async_script("const done = arguments[0]; window.streamedBytes.then(done, () => done(0));")
        status = text_of(driver, "Status")
        time.sleep(1)
        sampler.stop()
        return idle_pss, before, sampler.peaks, size, status


def archive_main(site, writer, before, sizes, engines):
    ways = []
    if "chromium" in engines:
        ways += [("picked", site), ("streamed", site)] + ([("before", before)] if before else [])
    if "webkit" in engines:
        ways.append(("webkit", site))
    for size in sizes:
        fixtures = tempfile.mkdtemp(prefix="tintwright-probe-fixtures-")
        try:
            subprocess.run([writer, fixtures, str(size * MiB)], check=True)
            for way, folder in ways:
                if way == "webkit":
                    try:
                        idle_pss, before, peaks, archive, status = webkit_archive_probe(folder, fixtures)
                    except unittest.SkipTest as e:
                        print("%d MiB CG15 file, webkit: skipped (%s)" % (size, e))
                        continue
                else:
                    idle_pss, before, peaks, archive, status = archive_probe(folder, fixtures, way)
                limit = 150 * MiB + archive / 10
                growth = peaks.get("archive", 0) - before
                print("%d MiB CG15 file, archive of %.0f MiB, %-8s: the archive grows the browser by %6.0f MiB at"
                      " its peak (%.0f MiB over the idle page, %.0f MiB held before it); limit 150 MiB + a tenth"
                      " = %.0f MiB: %s" % (
                          size, archive / MiB, way, growth / MiB, (peaks.get("archive", 0) - idle_pss) / MiB,
                          (before - idle_pss) / MiB, limit / MiB, "under" if growth < limit else "OVER"))
                print("    " + status)
                sys.stdout.flush()
        finally:
            shutil.rmtree(fixtures, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, writer = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    if rest[:1] == ["--archive"]:
        rest = rest[1:]
        engines = {"chromium"}
        if rest[:1] == ["--webkit"]:
            engines = {"webkit"}
            rest = rest[1:]
        before = rest[1] if rest[:1] == ["--before"] else None
        rest = rest[2:] if before else rest
        archive_main(site, writer, before, [int(s) for s in rest] or [256, 1024], engines)
        return
    sizes = [int(s) for s in rest] or [256, 1024]
    for size in sizes:
        fixtures = tempfile.mkdtemp(prefix="tintwright-probe-fixtures-")
        try:
            subprocess.run([writer, fixtures, str(size * MiB)], check=True)
            idle_pss, peaks, saved = probe(site, fixtures, size)
        finally:
            shutil.rmtree(fixtures, ignore_errors=True)
        limit = 2 * size * MiB + 150 * MiB
        print("%d MiB CG15 file: idle page %.0f MiB; limit 2x + 150 MiB = %.0f MiB" % (size, idle_pss / MiB, limit / MiB))
        for step in ("load", "patch", "save"):
            print("  %-6s peak growth %6.0f MiB" % (step, (peaks.get(step, 0) - idle_pss) / MiB))
        top = max(peaks.get(s, 0) for s in ("load", "patch", "save")) - idle_pss
        print("  peak growth %.0f MiB (%.2fx the file), %s the limit; saved %s" % (
            top / MiB, top / (size * MiB), "under" if top < limit else "OVER",
            ", ".join("%s %.0f MiB" % (n, b / MiB) for n, b in sorted(saved.items()))))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
