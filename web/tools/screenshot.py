"""Grabs the page in headless Chromium, with a CG15 file and two styles
loaded from the test builders' fixtures, for the README.
    screenshot.py SITE_FOLDER FIXTURE_WRITER OUT.png [WIDTH HEIGHT]"""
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
    site, fixture_writer, out = (os.path.abspath(p) for p in sys.argv[1:4])
    width, height = (int(v) for v in sys.argv[4:6]) if len(sys.argv) > 5 else (720, 560)
    fixtures = tempfile.mkdtemp(prefix="tintwright-shot-")
    try:
        subprocess.run([fixture_writer, fixtures], check=True)
        with browser.serve(site) as url, browser.chromium(fixtures, width, height) as driver:
            driver.get(url)
            browser.wait_ready(driver)
            driver.find_element(By.ID, "OpenDialog1").send_keys(os.path.join(fixtures, "named.smg"))
            WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "Panel14").is_displayed())
            for k, name in ((1, "style4.sch"), (3, "style3.sch")):
                driver.find_element(By.ID, "OpenDialog%d" % (k + 1)).send_keys(os.path.join(fixtures, name))
                WebDriverWait(driver, 20).until(
                    lambda d: d.find_element(By.ID, "Button%d" % (k + 1)).text != "Click To Load File")
            driver.execute_script("document.activeElement.blur()")
            driver.save_screenshot(out)
    finally:
        shutil.rmtree(fixtures, ignore_errors=True)


if __name__ == "__main__":
    main()
