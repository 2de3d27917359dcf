"""Headless Chromium on the page, served from 127.0.0.1: shared by the
browser tests, the benchmark and the screenshot."""
import contextlib
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "tools"))
import serve as serve_page  # noqa: E402


def serve(folder):
    """Serves `folder` on 127.0.0.1; yields the page's address."""
    return serve_page.serving(folder)


@contextlib.contextmanager
def chromium(downloads, width=1000, height=760, page_load_strategy="normal"):
    """A fresh headless Chromium that saves downloads into `downloads`; with the strategy "none" a
    navigation returns at once, before the page has loaded."""
    profile = tempfile.mkdtemp(prefix="tintwright-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.page_load_strategy = page_load_strategy
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-dev-shm-usage",
                 "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height)):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {
        "download.default_directory": os.path.abspath(downloads),
        "download.prompt_for_download": False,
        "profile.default_content_setting_values.automatic_downloads": 1,
    })
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    try:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": os.path.abspath(downloads)})
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def wait_ready(driver, timeout=20):
    driver.set_script_timeout(timeout)
    driver.execute_async_script("const done = arguments[0]; window.tintwright.ready.then(() => done(true));")
