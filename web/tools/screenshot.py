"""Grabs the page in headless Chromium, with a CG15 file and two styles
loaded from the test builders' fixtures, for the README and for a look at
each state of the page.
    screenshot.py SITE_FOLDER FIXTURE_WRITER OUT.png [WIDTH HEIGHT] [--dark] [--results] [--state=STATE] [--at=ID]
--dark shows the page in the system's dark colours; --results patches and
shows the results panel (the same as --state=results); --at scrolls the
element of that id to the top of the screen first. The states:
  empty      the page as it opens;
  loaded     a CG15 file and two styles loaded (the default);
  refused    a style too short refused, its message open;
  patched    the patch's message open;
  results    the results after a patch;
  saved      the answer after "Save all" (as one ZIP archive);
  compared   a SHA-256 pasted and compared with those shown;
  working    the sign of work, as the checksums of a 256 MiB file are taken;
  fpa-checked  an FPA script that suits the CG15 file, its report shown where the page brings it;
  fpa-unfit    one made for another firmware, that writes over the header;
  fpa-applied  the results after the script that suits was applied;
  fpa-undo     the results of Create FPA Patch with its undo."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

STATES = ("empty", "loaded", "refused", "patched", "results", "saved", "compared", "working", "fpa-checked",
          "fpa-unfit", "fpa-applied", "fpa-undo")


def idle(driver):
    WebDriverWait(driver, 60).until(lambda d: d.execute_script("return !document.body.hasAttribute('aria-busy')"))


def message_open(driver):
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))


def load(driver, fixtures, cg15="named.smg"):
    driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(fixtures, cg15))
    WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "Panel14").is_displayed())
    for k, name in ((1, "style4.sch"), (3, "style3.sch")):
        driver.find_element(By.ID, "OpenDialog%d" % (k + 1)).send_keys(os.path.join(fixtures, name))
        WebDriverWait(driver, 20).until(
            lambda d: d.find_element(By.ID, "Button%d" % (k + 1)).text != "Click To Load File")
    idle(driver)


def patch(driver):
    driver.find_element(By.ID, "Button8").click()
    message_open(driver)


def results(driver):
    patch(driver)
    driver.find_element(By.ID, "MessageOk").click()
    idle(driver)
    WebDriverWait(driver, 30).until(
        lambda d: "SHA-256" in d.find_element(By.CSS_SELECTOR, "#ResultsMain .sums").text)


def check_fpa(driver, fixtures, script):
    driver.find_element(By.ID, "FpaPatchFile").send_keys(os.path.join(fixtures, script))
    WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "FpaReport").is_displayed())
    idle(driver)


def show_fpa(driver, state, fixtures):
    """The states of an FPA script given, on default.smg (whose firmware
    the fixtures' scripts name)."""
    load(driver, fixtures, "default.smg")
    if state == "fpa-undo":
        driver.find_element(By.ID, "FpaUndoBox").click()
        driver.find_element(By.ID, "Button9").click()
    else:
        check_fpa(driver, fixtures, "other-firmware.fpa" if state == "fpa-unfit" else "two-slots.fpa")
        if state != "fpa-applied":
            return  # the page itself brings the report into view
        driver.find_element(By.ID, "FpaApply").click()
    message_open(driver)
    driver.find_element(By.ID, "MessageOk").click()
    idle(driver)
    WebDriverWait(driver, 30).until(
        lambda d: "SHA-256" in d.find_element(By.CSS_SELECTOR, "#ResultsMain .sums").text)


def show(driver, state, fixtures, fixture_writer):
    """Brings the page to the state, as a user would."""
    if state == "empty":
        return
    if state.startswith("fpa-"):
        show_fpa(driver, state, fixtures)
        return
    if state == "working":
        big = os.path.join(fixtures, "big")
        os.mkdir(big)
        subprocess.run([fixture_writer, big, str(256 * 1024 * 1024)], check=True)
        driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(big, "big.smg"))
        WebDriverWait(driver, 60, poll_frequency=0.05).until(
            lambda d: d.find_element(By.ID, "BusyCancel").is_displayed())
        return
    load(driver, fixtures)
    if state == "refused":
        driver.find_element(By.ID, "OpenDialog3").send_keys(os.path.join(fixtures, "short.sch"))
        message_open(driver)
    elif state == "patched":
        patch(driver)
    elif state in ("results", "saved", "compared"):
        results(driver)
        if state == "saved":
            driver.find_element(By.ID, "SaveAllZip" if driver.find_element(By.ID, "SaveAllZip").is_displayed()
                                else "SaveAll").click()
            idle(driver)
        elif state == "compared":
            sha = driver.find_element(By.CSS_SELECTOR, "#ResultsMain [data-sha256]").get_attribute("data-sha256")
            field = driver.find_element(By.ID, "CompareInput")
            driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", field)
            field.send_keys(sha.upper() + "  named.smg")
            driver.find_element(By.ID, "CompareButton").click()
    else:
        driver.execute_script("document.activeElement.blur()")


def main():
    flags = {a for a in sys.argv[1:] if a.startswith("--")}
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    site, fixture_writer, out = (os.path.abspath(p) for p in args[0:3])
    width, height = (int(v) for v in args[3:5]) if len(args) > 4 else (720, 560)
    state = next((f.split("=", 1)[1] for f in flags if f.startswith("--state=")),
                 "results" if "--results" in flags else "loaded")
    if state not in STATES:
        raise SystemExit("screenshot.py: no state %r (%s)" % (state, ", ".join(STATES)))
    fixtures = tempfile.mkdtemp(prefix="tintwright-shot-")
    try:
        subprocess.run([fixture_writer, fixtures], check=True)
        with browser.serve(site) as url, browser.chromium(fixtures, width, height) as driver:
            if "--dark" in flags:
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                       {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
            if width < 700:
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
            driver.get(url)
            browser.wait_ready(driver)
            show(driver, state, fixtures, fixture_writer)
            at = next((f.split("=", 1)[1] for f in flags if f.startswith("--at=")), None)
            if at:
                driver.execute_script("document.getElementById(arguments[0]).scrollIntoView()", at)
            driver.save_screenshot(out)
    finally:
        shutil.rmtree(fixtures, ignore_errors=True)


if __name__ == "__main__":
    main()
