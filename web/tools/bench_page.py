"""Figures for the page, in one run (printed, never judged):
  - a 16 MiB CG15 patch in headless Chromium against the native command line,
  - the time from navigation to a usable page, cold and warm, beside the
    floor: the time the same browser takes to show a static page of the same
    files (the page's HTML without its scripts, which only fetches the
    scripts and the WebAssembly as bytes), served the same way,
  - the size of the page's files, gzipped.
    bench_page.py WEB_BUILD_DIR CLI FIXTURE_WRITER [RUNS]"""
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

BIG = 16 * 1024 * 1024


def median_ms(values):
    return "%.0f ms (median of %d; best %.0f)" % (statistics.median(values), len(values), min(values))


def native_patch(cli, fixtures, runs):
    times = []
    work = tempfile.mkdtemp(prefix="tintwright-bench-native-")
    try:
        for _ in range(runs):
            for name in ("big.smg", "style1.sch"):
                shutil.copy(os.path.join(fixtures, name), work)
            started = time.perf_counter()
            subprocess.run([cli, "patch", "big.smg", "--slot=1=style1.sch"], cwd=work, check=True, capture_output=True)
            times.append((time.perf_counter() - started) * 1000)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return times


def page_patch(site, fixtures, runs):
    core, click, load, reply = [], [], [], []
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    with browser.serve(site) as url, browser.chromium(downloads) as driver:
        driver.get(url)
        browser.wait_ready(driver)
        for _ in range(runs):
            driver.execute_script("delete document.documentElement.dataset.lastLoadMs")
            driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(fixtures, "big.smg"))
            WebDriverWait(driver, 60).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.lastLoadMs"))
            driver.find_element(By.ID, "OpenDialog2").send_keys(os.path.join(fixtures, "style1.sch"))
            WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "Panel3").text == "01A3")
            driver.find_element(By.ID, "Button8").click()
            WebDriverWait(driver, 60).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
            figures = driver.execute_script("return {...document.documentElement.dataset}")
            core.append(float(figures["lastCoreMs"]))
            click.append(float(figures["lastClickMs"]))
            load.append(float(figures["lastLoadMs"]))
            reply.append(float(figures["lastReplyMs"]))
            driver.find_element(By.ID, "MessageOk").click()
            WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "Panel1").text == "CG15 Not Loaded")
            # The checksums of the results are taken after the click's answer: the page is idle after them.
            WebDriverWait(driver, 30).until(lambda d: d.execute_script("return !document.body.hasAttribute('aria-busy')"))
    shutil.rmtree(downloads, ignore_errors=True)
    return core, click, load, reply


def usable_ms(driver):
    """Milliseconds from navigation until the core answered (and until the controls did)."""
    return driver.execute_script(
        "return ['tintwright-usable', 'tintwright-interactive']"
        ".map((name) => performance.getEntriesByName(name)[0].startTime)")


def start_up(site, one_file, runs):
    cold, warm, from_disk = [], [], []
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    with browser.serve(site) as url:
        for _ in range(runs):
            with browser.chromium(downloads) as driver:
                driver.get(url)
                browser.wait_ready(driver)
                cold.append(usable_ms(driver))
                driver.set_script_timeout(30)
                driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                driver.get(url)
                browser.wait_ready(driver)
                warm.append(usable_ms(driver))
                driver.get("file://" + one_file)
                browser.wait_ready(driver)
                from_disk.append(usable_ms(driver))
    shutil.rmtree(downloads, ignore_errors=True)
    return cold, warm, from_disk


FLOOR_FETCH = """<script>
Promise.all(['app.js', 'worker.js', 'tintwright_core.wasm']
    .map((name) => fetch(name).then((r) => r.arrayBuffer())))
  .then(() => new Promise((done) => (document.readyState === 'complete' ? done() : addEventListener('load', done))))
  .then(() => performance.mark('floor-shown'));
</script>
</body>"""


def floor_site(site):
    """The page's files with an HTML that shows the page and fetches the rest, running nothing."""
    folder = tempfile.mkdtemp(prefix="tintwright-bench-floor-")
    for name in os.listdir(site):
        if name not in ("index.html", "sw.js"):
            shutil.copy(os.path.join(site, name), folder)
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>\n', "", page)
    page = re.sub(r'<script(?! id="texts")[^>]*>.*?</script>\n?', "", page, flags=re.S)
    page = page.replace("</body>", FLOOR_FETCH)
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    return folder


def floor_ms(driver):
    driver.set_script_timeout(30)
    return driver.execute_async_script("""
        const done = arguments[0];
        const poll = () => {
          const mark = performance.getEntriesByName('floor-shown')[0];
          if (mark) done(mark.startTime); else setTimeout(poll, 5);
        };
        poll();""")


def floor(site, runs):
    cold, warm = [], []
    folder = floor_site(site)
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    try:
        with browser.serve(folder) as url:
            for _ in range(runs):
                with browser.chromium(downloads) as driver:
                    driver.get(url)
                    cold.append(floor_ms(driver))
                    driver.get(url)
                    warm.append(floor_ms(driver))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)
    return cold, warm


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def main():
    web_build, cli, fixture_writer = (os.path.abspath(p) for p in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    site = os.path.join(web_build, "site")
    one_file = os.path.join(web_build, "tintwright.html")
    fixtures = tempfile.mkdtemp(prefix="tintwright-bench-fixtures-")
    try:
        subprocess.run([fixture_writer, fixtures, str(BIG)], check=True)
        native = native_patch(cli, fixtures, runs)
        core, click, load, reply = page_patch(site, fixtures, runs)
        cold, warm, from_disk = start_up(site, one_file, runs)
        floor_cold, floor_warm = floor(site, runs)
    finally:
        shutil.rmtree(fixtures, ignore_errors=True)

    print("== page benchmark (16 MiB CG15 file, slot 1, .Bak and style backup on)")
    print("native command line, whole patch     ", median_ms(native))
    print("page, core's patch in the worker     ", median_ms(core),
          "= %.1fx native" % (statistics.median(core) / statistics.median(native)))
    print("page, worker's answer to the click   ", median_ms(reply))
    print("page, whole click (patch, results)   ", median_ms(click))
    print("page, loading the CG15 file          ", median_ms(load))
    print("page, load + click                   ", median_ms([a + b for a, b in zip(load, click)]))
    for title, figures in (("cold", cold), ("warm", warm), ("one file from disk", from_disk)):
        print("usable after navigation, %-12s" % title, median_ms([f[0] for f in figures]),
              "; controls answer after", median_ms([f[1] for f in figures]))
    for title, figures, base in (("cold", cold, floor_cold), ("warm", warm, floor_warm)):
        print("floor: static page of the same files, %-5s" % title, median_ms(base),
              "; usable page = %.2fx the floor" % (statistics.median([f[0] for f in figures]) / statistics.median(base)))
    sizes = {name: gzipped(os.path.join(site, name)) for name in sorted(os.listdir(site))}
    for name, size in sizes.items():
        print("  gzip %-24s %7.1f KiB" % (name, size / 1024))
    print("page's files, gzipped, in all        %.1f KiB" % (sum(sizes.values()) / 1024))
    print("one-file page, gzipped               %.1f KiB" % (gzipped(one_file) / 1024))


if __name__ == "__main__":
    main()
