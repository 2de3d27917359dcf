"""Figures for the page, in one run (printed, never judged), each a median with its spread:
  - its first paint and the answer to a click made as soon as it is painted, cold (a new
    profile) and warm (the same profile, a second visit), beside a static page of the same
    HTML, CSS and pictures with its scripts taken out;
  - the time from navigation until a CG15 file given at first paint shows as loaded;
  - for each size (--sizes, in MiB): the load, the patch (two slots, the standard options) and
    the save of a CG15 file, with the browser's peak memory above its idle page, beside the
    command line's time and peak memory for the same patch, the page's run and the command
    line's in turns, each ratio taken within one such pair; where the worker's time went in the
    load, the checksums, the patch and the patched file's checksums, as each answer of the
    worker tells it; and with --before, an earlier build's page in the same turns;
  - the size of the page's files, gzipped, and of those its start fetches.
The page is driven through its controls only (file inputs, buttons, the status line, the
result links), as a user would, so the figures hold whatever the page does behind them.
    bench_page.py WEB_BUILD_DIR CLI FIXTURE_WRITER [--runs N] [--sizes 16,1024] [--big-runs N]
                  [--before EARLIER_WEB_BUILD_DIR]
(--runs 0 leaves out the start figures.)"""
import argparse
import contextlib
import functools
import gzip
import http.server
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402
import serve  # noqa: E402
from browser_memory import browser_pss  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

MiB = 1024 * 1024
GiB = 1024 * MiB
SLOTS = ("style1.sch", "style2.sch")

# Put in every page before its own scripts: what the user would see, and when. A click is
# timed from its press to the frame after it took effect; a status line to the frame that
# shows it. A task queued from an animation frame's callback runs once that frame is painted.
RECORDER = r"""
(() => {
  const seen = self.benchSeen = { presses: {}, clicks: {}, statuses: [], given: null };
  const afterFrame = (then) => requestAnimationFrame(() => setTimeout(then, 0));
  addEventListener('pointerdown', (e) => { seen.presses[e.target.id] = e.timeStamp; }, true);
  addEventListener('click', (e) => {
    const { id, checked } = e.target;
    afterFrame(() => { seen.clicks[id] = { shown: performance.now(), checked }; });
  }, true);
  addEventListener('change', (e) => { if (e.target.type === 'file') seen.given = e.timeStamp; }, true);
  // Each answer of the worker that tells where its time went, with the request's name and the
  // time its message took to arrive (both sides read the one clock that a page's contexts share).
  seen.spent = [];
  const PageWorker = self.Worker;
  self.Worker = function (...args) {
    const worker = new PageWorker(...args);
    const names = new Map();
    const post = worker.postMessage.bind(worker);
    worker.postMessage = (message, transfer) => {
      if (message && message.id) names.set(message.id, message.name);
      return post(message, transfer);
    };
    worker.addEventListener('message', ({ data }) => {
      if (!data || !data.spent) return;
      const arrived = performance.timeOrigin + performance.now();
      seen.spent.push({ name: names.get(data.id), ...data.spent, postMs: arrived - data.spent.postedAt });
    });
    return worker;
  };
  self.Worker.prototype = PageWorker.prototype;
  document.addEventListener('readystatechange', () => {
    const status = document.getElementById('Status');
    if (document.readyState !== 'interactive' || !status) return;
    new MutationObserver(() => {
      const entry = { text: status.textContent, at: performance.now() };
      seen.statuses.push(entry);
      afterFrame(() => { entry.shown = performance.now(); });
    }).observe(status, { childList: true, characterData: true, subtree: true });
  });
})();
"""


@contextlib.contextmanager
def chromium(downloads, page_load_strategy="normal"):
    """A fresh Chromium with the recorder in every page it opens."""
    with browser.chromium(downloads, page_load_strategy=page_load_strategy) as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER})
        yield driver


def spread(values, unit="ms", scale=1, digits=0):
    """A median with the least and the most of its runs."""
    values = [v / scale for v in values]
    f = "%%.%df" % digits
    if len(values) == 1:
        return (f + " %s (1 run)") % (values[0], unit)
    return (f + " %s (" + f + "-" + f + ", %d runs)") % (
        statistics.median(values), unit, min(values), max(values), len(values))


def ratio(values, base):
    return statistics.median(values) / statistics.median(base)


def paired(values, base):
    """The ratio of each value to the base of its own pair: its median, least and most."""
    ratios = [v / b for v, b in zip(values, base)]
    if len(ratios) == 1:
        return "%.2fx (1 pair)" % ratios[0]
    return "%.2fx (%.2f-%.2fx, %d pairs)" % (statistics.median(ratios), min(ratios), max(ratios), len(ratios))


def seen(driver):
    return driver.execute_script("return self.benchSeen")


def wait_until(driver, found, timeout):
    """Polls what the page saw until `found` returns something; None when the time is up."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = found(seen(driver))
        if result is not None:
            return result
        time.sleep(0.01)
    return None


def status_shown(driver, prefix, after, timeout):
    """The first status line from `after` on that starts with `prefix`, once a frame shows it."""
    def found(figures):
        for entry in figures["statuses"][after:]:
            if entry["text"].startswith(prefix) and "shown" in entry:
                return entry
        return None
    return wait_until(driver, found, timeout)


def visit(driver, url):
    """Navigates; returns once the new page exists (under the strategy "none", right after it began)."""
    before = driver.execute_script("return self.benchSeen ? performance.timeOrigin : null")
    driver.get(url)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            origin = driver.execute_script("return self.benchSeen ? performance.timeOrigin : null")
            if origin is not None and origin != before:
                return
        except WebDriverException:
            pass  # between two pages
        time.sleep(0.002)
    raise TimeoutError("no new page at " + url)


def painted(driver, control):
    """Waits for the first contentful paint with `control` laid out; returns the paint entries
    (milliseconds from navigation) and the control's centre."""
    driver.set_script_timeout(30)
    return driver.execute_async_script("""
        const [id, done] = arguments;
        const look = () => {
          const paints = Object.fromEntries(performance.getEntriesByType('paint').map((p) => [p.name, p.startTime]));
          const control = document.getElementById(id);
          const box = control && control.getBoundingClientRect();
          if (paints['first-contentful-paint'] !== undefined && box && box.width > 0) {
            done({ paints, x: box.left + box.width / 2, y: box.top + box.height / 2 });
          } else {
            setTimeout(look, 1);
          }
        };
        look();""", control)


def press(driver, where):
    """A click of the mouse where told, as the system gives one."""
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": where["x"], "y": where["y"], "button": "left", "clickCount": 1})


def first_clicks(driver, url, whole_page):
    """Loads the page and, at its first paint, ticks the CG15 row's backup box (and on the whole page
    clicks Full Program Reset right after it). Returns the paints, the box's press to its frame,
    and the reset's press to the frame with its status line (None when the click was lost)."""
    visit(driver, url)
    box = painted(driver, "CheckBox1")
    press(driver, box)
    if whole_page:
        press(driver, painted(driver, "Button18"))
    clicked = wait_until(driver, lambda s: s if "CheckBox1" in s["clicks"] else None, 10)
    assert clicked and clicked["clicks"]["CheckBox1"]["checked"], "the box did not tick"
    figures = {"first-paint": box["paints"]["first-paint"],
               "first-contentful-paint": box["paints"]["first-contentful-paint"],
               "pressed": clicked["presses"]["CheckBox1"] - box["paints"]["first-contentful-paint"],
               "click": clicked["clicks"]["CheckBox1"]["shown"] - clicked["presses"]["CheckBox1"]}
    if whole_page:
        reset = status_shown(driver, "Everything is reset.", 0, 5)
        figures["reset"] = reset and reset["shown"] - seen(driver)["presses"]["Button18"]
    return figures


def start_figures(url, whole_page):
    """first_clicks cold and warm, in a new profile."""
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    try:
        with chromium(downloads, "none") as driver:
            cold = first_clicks(driver, url, whole_page)
            if whole_page:
                # The second visit is the installed page's.
                driver.set_script_timeout(30)
                driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
            return cold, first_clicks(driver, url, whole_page)
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


def loaded_after_navigation(url, cg15, runs):
    """Milliseconds from navigation until a CG15 file given at first paint shows as loaded, cold and
    warm; None for a run where the page let the file go."""
    cold, warm = [], []
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    expected = "Loaded " + os.path.basename(cg15)
    try:
        for _ in range(runs):
            with chromium(downloads, "none") as driver:
                for figures in (cold, warm):
                    visit(driver, url)
                    painted(driver, "Button1")
                    chooser = None
                    while chooser is None:  # the input comes last in the HTML
                        chooser = next(iter(driver.find_elements(By.ID, "OpenDialog1")), None)
                        time.sleep(0 if chooser else 0.002)
                    chooser.send_keys(cg15)
                    entry = status_shown(driver, expected, 0, 10)
                    figures.append(entry and entry["shown"])
                    driver.set_script_timeout(30)
                    driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
    return cold, warm


def static_site(site):
    """The page's HTML, CSS and pictures in a folder of their own, with every script taken out
    (the texts' JSON stays: it is data the HTML carries, not run)."""
    folder = tempfile.mkdtemp(prefix="tintwright-bench-static-")
    for name in os.listdir(site):
        if name != "index.html" and not name.endswith((".js", ".wasm")):
            shutil.copy(os.path.join(site, name), folder)
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = re.sub(r'<script(?! id="texts")[^>]*>.*?</script>\n?', "", page, flags=re.S)
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    return folder


class PeakMemory:
    """The browser's memory (PSS of all processes under its driver), sampled every ~50 ms while on,
    its peak kept for each phase of the work."""

    def __init__(self, driver):
        self.root = driver.service.process.pid
        self.peak = 0
        self.peaks = {}
        self.lock = threading.Lock()
        self.stop = threading.Event()
        self.thread = None

    def now(self):
        return browser_pss(self.root)

    def idle(self):
        """The idle page's memory: the least of a second's samples, after two seconds to settle
        (what starting up left to collect is not counted as the page's)."""
        time.sleep(2)
        samples = []
        for _ in range(10):
            samples.append(self.now())
            time.sleep(0.1)
        return min(samples)

    def sample(self):
        while not self.stop.is_set():
            now = self.now()
            with self.lock:
                self.peak = max(self.peak, now)
            self.stop.wait(0.05)

    def phase_ended(self, phase):
        with self.lock:
            self.peaks[phase] = max(self.peak, self.now())
            self.peak = 0

    def __enter__(self):
        self.thread = threading.Thread(target=self.sample, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def cli_patch_once(cli, fixtures, wrapper=()):
    """Runs the command line's whole patch of big.smg (slots 1 and 2) in a folder of its own, under
    `wrapper` if given; returns the milliseconds it took and what the wrapper wrote."""
    work = tempfile.mkdtemp(prefix="tintwright-bench-cli-")
    try:
        for name in ("big.smg",) + SLOTS:
            shutil.copy(os.path.join(fixtures, name), work)
        told = os.path.join(work, "time.txt")
        args = [arg.replace("{told}", told) for arg in wrapper]
        args += [cli, "patch", "big.smg"] + ["--slot=%d=%s" % (k + 1, name) for k, name in enumerate(SLOTS)]
        started = time.perf_counter()
        run = subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        elapsed = (time.perf_counter() - started) * 1000
        if run.returncode != 0:
            raise RuntimeError("the command line's patch failed: %s" % run.returncode)
        if not wrapper:
            return elapsed, None
        with open(told, encoding="utf-8") as f:
            return elapsed, f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def cli_patch(cli, fixtures):
    """The command line's whole patch of big.smg: milliseconds, timed as it runs by itself, and peak
    RSS in bytes, from a second run under /usr/bin/time (the resident size a child of this script
    reports counts this Python's own pages, copied before the command line began)."""
    elapsed, _ = cli_patch_once(cli, fixtures)
    _, told = cli_patch_once(cli, fixtures, ("/usr/bin/time", "-f", "%M", "-o", "{told}"))
    return elapsed, int(told.strip().splitlines()[-1]) * 1024


def cli_same_work(cli, fixtures):
    """The command line doing what the page does on the way to its saved files: the checksums of the
    inputs (info), the patch, the check of what it wrote (verify) and the checksums of the outputs
    (info): milliseconds."""
    work = tempfile.mkdtemp(prefix="tintwright-bench-cli-")
    try:
        for name in ("big.smg",) + SLOTS:
            shutil.copy(os.path.join(fixtures, name), work)
        started = time.perf_counter()
        for args in (["info", "big.smg", *SLOTS],
                     ["patch", "big.smg"] + ["--slot=%d=%s" % (k + 1, name) for k, name in enumerate(SLOTS)],
                     ["verify", "big.smg"]):
            subprocess.run([cli] + args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        written = sorted(set(os.listdir(work)) - set(SLOTS))
        subprocess.run([cli, "info"] + written, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        return (time.perf_counter() - started) * 1000
    finally:
        shutil.rmtree(work, ignore_errors=True)


def give(driver, chooser, path, expected, timeout):
    """Gives a file to a file input; returns the milliseconds from its change to the frame showing
    the status line `expected`."""
    after = len(seen(driver)["statuses"])
    driver.find_element(By.ID, chooser).send_keys(path)
    entry = status_shown(driver, expected, after, timeout)
    if entry is None:
        raise TimeoutError("the page did not say " + expected + ": " + str(seen(driver)["statuses"][after:]))
    return entry["shown"] - seen(driver)["given"]


def poll(driver, script, timeout):
    """Runs `script` in the page until it returns something."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = driver.execute_script(script)
        if result is not None:
            return result
        time.sleep(0.02)
    raise TimeoutError("the page never answered " + script)


def sums_shown(driver, timeout):
    """Waits until the files-loaded table shows every file's checksums; returns the page's clock then."""
    return poll(driver, "return document.querySelector('#InputsList td.sum') && ![...document.querySelectorAll("
                "'#InputsList td')].some((td) => td.textContent === '…') ? performance.now() : null", timeout)


def save_all(driver, downloads, timeout):
    """Clicks every result link; returns the milliseconds until all their files are on disk, and
    the size of the patched firmware saved."""
    links = driver.find_elements(By.CSS_SELECTOR, "#ResultsMain a[download], #ResultsList a[download]")
    names = [link.get_attribute("download") for link in links]
    started = time.perf_counter()
    for link in links:
        link.click()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        present = os.listdir(downloads)
        if all(n in present for n in names) and not any(n.endswith(".crdownload") for n in present):
            return (time.perf_counter() - started) * 1000, os.path.getsize(os.path.join(downloads, names[0]))
        time.sleep(0.01)
    raise TimeoutError("downloads did not finish: %s" % os.listdir(downloads))


def page_patch(url, fixtures, timeout):
    """Load, checksums, slot loads, patch and save of big.smg in a fresh browser, with its memory
    above the idle page."""
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    try:
        with chromium(downloads) as driver:
            driver.get(url)
            browser.wait_ready(driver)
            driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
            memory = PeakMemory(driver)
            idle = memory.idle()
            with memory:
                load = give(driver, "OpenDialog1", os.path.join(fixtures, "big.smg"), "Loaded big.smg", timeout)
                sums = sums_shown(driver, timeout) - seen(driver)["given"]
                for k, name in enumerate(SLOTS):
                    give(driver, "OpenDialog%d" % (k + 2), os.path.join(fixtures, name), "Loaded " + name, timeout)
                sums_shown(driver, timeout)
                memory.phase_ended("load")
                after = len(seen(driver)["statuses"])
                driver.find_element(By.ID, "Button8").click()
                entry = status_shown(driver, "Patched:", after, timeout)
                if entry is None:
                    raise TimeoutError("no patch: " + str(seen(driver)["statuses"][after:]))
                patch = entry["shown"] - seen(driver)["presses"]["Button8"]
                # What the page itself timed, from the moment it asked the worker for the patch.
                told = driver.execute_script("return document.documentElement.dataset")
                page_steps = {key: float(told[key]) for key in ("lastReplyMs", "lastClickMs") if key in told}
                driver.find_element(By.ID, "MessageOk").click()
                poll(driver, "return document.body.hasAttribute('aria-busy') ? null : true", timeout)
                memory.phase_ended("patch")
                save, saved_size = save_all(driver, downloads, timeout)
                memory.phase_ended("save")
            growth = {phase: peak - idle for phase, peak in memory.peaks.items()}
            return {"load": load, "sums": sums, "patch": patch, "save": save, "page steps": page_steps,
                    "growth": max(growth.values()), "saved": saved_size,
                    **{"growth " + phase: peak for phase, peak in growth.items()},
                    **{"spent " + name: told for name, told in worker_spent(seen(driver)["spent"]).items()}}
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


# The worker's requests of a load, its checksums, the patch and the patched file's checksums,
# as the page makes them: the CG15 file's load and checksums come first, then the slots'.
BREAKDOWN = (("loadCg15", "load of the CG15 file"), ("sums", "its checksums"), ("patch", "patch"),
             ("writtenSums", "checksums of the files the patch wrote"))


def worker_spent(spent):
    """The first answer of each request of BREAKDOWN, as the worker told where its time went."""
    first = {}
    for told in spent:
        if told["name"] in dict(BREAKDOWN) and told["name"] not in first:
            first[told["name"]] = told
    return first


def print_page_steps(page):
    """Where the patch's time went around the worker: from the press until the page asked, the worker's
    answer, the page's showing of it, and the frame that shows its status line."""
    steps = [(p["patch"], p["page steps"]) for p in page if len(p.get("page steps", {})) == 2]
    if not steps:
        return
    whole = statistics.median(s[0] for s in steps)
    reply = statistics.median(s[1]["lastReplyMs"] for s in steps)
    shown = statistics.median(s[1]["lastClickMs"] for s in steps)
    print("page, the patch's %.0f ms (medians): %.1f from the patch asked of the worker to its answer, %.1f more"
          " until the page showed it; the rest, %.1f, from the press until the patch was asked (the refusal"
          " asked first) and from the status line set until a frame showed it" % (
              whole, reply, shown - reply, whole - shown))


def print_spent(page):
    """The medians of where the worker's time went, request by request."""
    print("page, where the worker's time went (medians, ms): reads = the File's slices read (their count) and"
          " the copies into the module; run = the command in the core, its reads included")
    for name, title in BREAKDOWN:
        told = [p["spent " + name] for p in page if "spent " + name in p]
        if not told:
            continue
        median = {key: statistics.median(t[key] for t in told) for key in told[0] if key not in ("name", "postedAt")}
        print("  %-40s run %6.1f (slices %d: %.1f; copies %.1f; the rest %.1f); checks for changed files %.1f;"
              " files taken out %.1f, made Files %.1f; message to the page %.1f" % (
                  title, median["runMs"], median["slices"], median["sliceMs"], median["readMs"] - median["sliceMs"],
                  median["runMs"] - median["readMs"] - median["takeMs"], median["checksMs"], median["takeMs"],
                  median["filesMs"], median["postMs"]))


def big_file(cli, fixture_writer, url, size_mib, runs, before_url=None):
    """The page and the command line on a CG15 file of `size_mib`, in turns (page, command line,
    page, command line ...), each page run paired with the command line's run after it. A page run
    that does not finish is told with its reason, and its pair left out."""
    size = size_mib * MiB
    fixtures = tempfile.mkdtemp(prefix="tintwright-bench-fixtures-")
    native, page, earlier, failed = [], [], [], []
    timeout = 60 + size / (4 * MiB)
    try:
        subprocess.run([fixture_writer, fixtures, str(size)], check=True)
        for _ in range(runs):
            try:
                ran_before = page_patch(before_url, fixtures, timeout) if before_url else None
                ran = page_patch(url, fixtures, timeout)
            except (TimeoutError, WebDriverException) as e:
                failed.append(str(e).splitlines()[0][:300])
                ran = None
            cli_run = cli_patch(cli, fixtures) + (cli_same_work(cli, fixtures),)
            if ran is not None:
                page.append(ran)
                native.append(cli_run)
                earlier.append(ran_before)
    finally:
        shutil.rmtree(fixtures, ignore_errors=True)
    print_big(size_mib, native, page, failed)
    if page and before_url:
        print_before(native, page, earlier)


def print_big(size_mib, native, page, failed):
    size = size_mib * MiB
    cli_ms = [n[0] for n in native]
    label = "%d MiB" % size_mib if size_mib < 1024 else "%g GiB" % (size_mib / 1024)
    print("== %s CG15 file, slots 1 and 2, the standard options; the page and the command line in turns"
          % label)
    for reason in failed:
        print("page, a run that did not finish (left out with its pair):", reason)
    if not page:
        return
    print("command line, whole patch (load, patch, .Bak, style backups) ", spread(cli_ms),
          "; peak RSS (/usr/bin/time)", spread([n[1] for n in native], "MiB", MiB, 1))
    figure = {key: [p[key] for p in page] for key in page[0] if not key.startswith("spent ") and key != "page steps"}
    whole = [p["sums"] + p["patch"] + p["save"] for p in page]
    # What is aimed at: a small file's patch near the command line's, a big file's whole way within 3x.
    patch_target = " (target at most 1.5x)" if size_mib <= 16 else " (target within 3x)"
    whole_target = " (target within 3x)" if size_mib >= 1024 else ""
    print("page, load (file given to status line shown)                ", spread(figure["load"]))
    print("page, load until its checksums show                         ", spread(figure["sums"]))
    print("page, patch (click to status line shown)                    ", spread(figure["patch"]),
          "= %s the command line, paired%s" % (paired(figure["patch"], cli_ms), patch_target))
    print("page, save (clicks to all files on disk)                    ", spread(figure["save"]))
    same_ms = [n[2] for n in native]
    print("command line, the same work (info of the inputs, patch, verify, info of the outputs)",
          spread(same_ms))
    print("page, load with checksums + patch + save                    ", spread(whole),
          "= %s the command line's whole patch; %s the command line doing the same work, paired%s" % (
              paired(whole, cli_ms), paired(whole, same_ms), whole_target))
    limit = 2 * size + 150 * MiB
    growth = statistics.median(figure["growth"])
    print("page, browser's peak memory above its idle page             ", spread(figure["growth"], "MiB", MiB),
          "= %.2fx the file; %.2fx the target of 2x the file + 150 MiB (%d MiB)" % (
              growth / size, growth / limit, limit / MiB))
    print("page, the same, by phase: load and checksums %s; patch %s; save %s" % tuple(
        spread(figure["growth " + phase], "MiB", MiB) for phase in ("load", "patch", "save")))
    if any(s != size for s in figure["saved"]):
        print("page, the saved patched firmware is not %d bytes: %s" % (size, figure["saved"]))
    print_page_steps(page)
    print_spent(page)


def print_before(native, page, earlier):
    """The earlier build's page in the same turns: its figures, and this build's beside them, paired."""
    cli_ms = [n[0] for n in native]
    print("earlier build, in the same turns (its run just before this build's):")
    for key, title in (("patch", "patch"), ("sums", "load until its checksums show"), ("save", "save")):
        values, mine = [e[key] for e in earlier], [p[key] for p in page]
        print("  %-30s earlier %s = %s the command line; this build %s = %s the command line;"
              " this build / earlier %s" % (title, spread(values), paired(values, cli_ms), spread(mine),
                                          paired(mine, cli_ms), paired(mine, values)))
    whole = lambda p: p["sums"] + p["patch"] + p["save"]  # noqa: E731
    print("  %-30s this build / earlier %s" % ("load with checksums + patch + save",
                                               paired([whole(p) for p in page], [whole(e) for e in earlier])))
    for key, title in (("growth", "at its peak"), ("growth load", "in the load and checksums"),
                       ("growth patch", "in the patch"), ("growth save", "in the save")):
        print("  browser's memory above its idle page, %-26s earlier %s; this build %s" % (
            title, spread([e[key] for e in earlier], "MiB", MiB), spread([p[key] for p in page], "MiB", MiB)))
    print_page_steps(earlier)
    if any("spent patch" in e for e in earlier):
        print_spent(earlier)


def print_start(page, static):
    print("== start: a new profile (cold) and a second visit (warm), beside the static page (target within 1.15x)")
    titles = (("first-paint", "first paint"), ("first-contentful-paint", "first contentful paint"),
              ("pressed", "box pressed, after first contentful paint"),
              ("click", "box ticked at first paint, press to frame"))
    for visit_name, mine, base in (("cold", page[0], static[0]), ("warm", page[1], static[1])):
        for key, title in titles:
            values, floor = [f[key] for f in mine], [f[key] for f in base]
            print("%s %-42s page %s; static %s = %.2fx" % (
                visit_name, title, spread(values), spread(floor), ratio(values, floor)))
        answered = [f["reset"] for f in mine if f["reset"] is not None]
        print("%s Full Program Reset clicked at first paint, press to its status line: %s; lost %d of %d" % (
            visit_name, spread(answered) if answered else "never", len(mine) - len(answered), len(mine)))


def print_loaded(cold, warm):
    for visit_name, figures in (("cold", cold), ("warm", warm)):
        shown = [f for f in figures if f is not None]
        print("%s CG15 file given at first paint, navigation to \"Loaded ...\" shown: %s; lost %d of %d" % (
            visit_name, spread(shown) if shown else "never", len(figures) - len(shown), len(figures)))


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def start_fetches(site):
    """The files a first visit fetches (a new profile, until the page is ready and its service worker
    has taken its copy for offline use), as the server saw them asked: those of the page and its
    worker, and those of the service worker's copy (asked from sw.js), each list in order."""
    asked = []

    def do_GET(handler):  # noqa: N802 (the name http.server calls)
        name = handler.path.split("?")[0].lstrip("/") or "index.html"
        asked.append((name, handler.headers.get("Referer", "").endswith("/sw.js")))
        serve.Handler.do_GET(handler)

    handler = type("RecordingHandler", (serve.Handler,), {"policy": serve.page_policy(site), "do_GET": do_GET})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    downloads = tempfile.mkdtemp(prefix="tintwright-bench-downloads-")
    try:
        with chromium(downloads) as driver:
            driver.get("http://127.0.0.1:%d/" % server.server_address[1])
            browser.wait_ready(driver)
            driver.set_script_timeout(30)
            driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
            time.sleep(1)  # what the page asks once it is idle (its manifest's icons)
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(downloads, ignore_errors=True)
    once = lambda names: list(dict.fromkeys(names))  # noqa: E731
    return once(n for n, by_sw in asked if not by_sw), once(n for n, by_sw in asked if by_sw)


def print_sizes(site, one_file, start, offline):
    sizes = {name: gzipped(os.path.join(site, name)) for name in sorted(os.listdir(site))}
    for name, size in sizes.items():
        print("  gzip %-24s %7.1f KiB%s" % (name, size / 1024, "  (fetched at the start)" if name in start else ""))
    print("page's files, gzipped, in all        %.1f KiB" % (sum(sizes.values()) / 1024))
    print("the start's fetches, gzipped         %.1f KiB (target 200 KiB): %s" % (
        sum(sizes.get(name, 0) for name in start) / 1024, ", ".join(start)))
    print("then the service worker's offline copy: %d files, %.1f KiB gzipped" % (
        len(offline), sum(sizes.get(name, 0) for name in offline) / 1024))
    print("one-file page, gzipped               %.1f KiB" % (gzipped(one_file) / 1024))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("web_build")
    parser.add_argument("cli")
    parser.add_argument("fixture_writer")
    parser.add_argument("--runs", type=int, default=7, help="runs of each start figure")
    parser.add_argument("--sizes", default="16,1024", help="sizes of the big CG15 file, in MiB")
    parser.add_argument("--big-runs", type=int, default=5, help="pairs of runs of each big file's figures")
    parser.add_argument("--before", help="an earlier build's web folder, whose page runs in the same turns")
    args = parser.parse_args()
    site = os.path.join(os.path.abspath(args.web_build), "site")
    before_site = os.path.join(os.path.abspath(args.before), "site") if args.before else None
    cli, fixture_writer = os.path.abspath(args.cli), os.path.abspath(args.fixture_writer)

    static = static_site(site)
    fixtures = tempfile.mkdtemp(prefix="tintwright-bench-fixtures-")
    try:
        subprocess.run([fixture_writer, fixtures], check=True)
        with contextlib.ExitStack() as serving:
            url, static_url = serving.enter_context(browser.serve(site)), serving.enter_context(browser.serve(static))
            before_url = serving.enter_context(browser.serve(before_site)) if before_site else None
            # The page's runs and the static page's take turns, so that what else the machine does
            # falls on both alike.
            page, floor = [], []
            for _ in range(args.runs):
                page.append(start_figures(url, True))
                floor.append(start_figures(static_url, False))
            if args.runs:
                print_start([[run[0] for run in page], [run[1] for run in page]],
                            [[run[0] for run in floor], [run[1] for run in floor]])
                print_loaded(*loaded_after_navigation(url, os.path.join(fixtures, "default.smg"), args.runs))
            for size_mib in (int(s) for s in args.sizes.split(",")):
                free = shutil.disk_usage(tempfile.gettempdir()).free
                if size_mib >= 1024 and free < 4 * GiB:
                    print("== %d MiB CG15 file: skipped, %.1f GiB free in %s (it needs 4 GiB)" % (
                        size_mib, free / GiB, tempfile.gettempdir()))
                    continue
                big_file(cli, fixture_writer, url, size_mib, args.big_runs, before_url)
    finally:
        shutil.rmtree(static, ignore_errors=True)
        shutil.rmtree(fixtures, ignore_errors=True)
    print_sizes(site, os.path.join(os.path.abspath(args.web_build), "tintwright.html"), *start_fetches(site))


if __name__ == "__main__":
    main()
