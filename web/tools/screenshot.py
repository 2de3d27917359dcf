"""Grabs the page in headless Chromium, with a CG15 file and two styles
loaded from the test builders' fixtures, for the README.
    screenshot.py SITE_FOLDER FIXTURE_WRITER OUT.png [WIDTH HEIGHT] [--dark] [--results]
--dark shows the page in the system's dark colours; --results patches and
shows the results panel."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def main():
    flags = {a for a in sys.argv[1:] if a.startswith("--")}
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    site, fixture_writer, out = (os.path.abspath(p) for p in args[0:3])
    width, height = (int(v) for v in args[3:5]) if len(args) > 4 else (720, 560)
    fixtures = tempfile.mkdtemp(prefix="tintwright-shot-")
    try:
        subprocess.run([fixture_writer, fixtures], check=True)
        with browser.serve(site) as url, browser.chromium(fixtures, width, height) as driver:
            if "--dark" in flags:
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                       {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
            driver.get(url)
            browser.wait_ready(driver)
            driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(fixtures, "named.smg"))
            WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "Panel14").is_displayed())
            for k, name in ((1, "style4.sch"), (3, "style3.sch")):
                driver.find_element(By.ID, "OpenDialog%d" % (k + 1)).send_keys(os.path.join(fixtures, name))
                WebDriverWait(driver, 20).until(
                    lambda d: d.find_element(By.ID, "Button%d" % (k + 1)).text != "Click To Load File")
            if "--results" in flags:
                driver.find_element(By.ID, "Button8").click()
                WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "MessageBox").get_attribute("open"))
                driver.find_element(By.ID, "MessageOk").click()
                WebDriverWait(driver, 30).until(
                    lambda d: d.execute_script("return !document.body.hasAttribute('aria-busy')"))
            else:
                driver.execute_script("document.activeElement.blur()")
            driver.save_screenshot(out)
    finally:
        shutil.rmtree(fixtures, ignore_errors=True)


if __name__ == "__main__":
    main()
