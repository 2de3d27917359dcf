"""How much memory the browser takes for a big firmware file (printed, never
judged): headless Chromium loads a CG15 file of each size, two styles, patches,
and saves every result; the proportional set size (PSS) of all the browser's
processes is sampled throughout, and its peak growth over the idle page is
printed for each step, beside 2x the file's size + 150 MiB.
    memory_probe.py SITE FIXTURE_WRITER [SIZE_MiB ...]   (default: 256 1024)"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402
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


def probe(site, fixtures, size):
    downloads = tempfile.mkdtemp(prefix="tintwright-probe-downloads-")
    try:
        with browser.serve(site) as url, browser.chromium(downloads) as driver:
            driver.get(url)
            browser.wait_ready(driver)
            texts = driver.execute_script("return JSON.parse(document.getElementById('texts').textContent)")
            time.sleep(2)
            sampler = Sampler(driver.service.process.pid)
            time.sleep(1)
            idle_pss = min(sampler.now() for _ in range(5))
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


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, writer = sys.argv[1], sys.argv[2]
    sizes = [int(s) for s in sys.argv[3:]] or [256, 1024]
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
