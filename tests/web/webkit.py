"""WebKitGTK (the engine of Safari) on the page through Debian's
webkit2gtk-driver, on a virtual X display when there is none. Raises
unittest.SkipTest, saying why, where the driver cannot start."""
import contextlib
import glob
import os
import shutil
import subprocess
import time
import unittest
import warnings

from selenium import webdriver

# Debian's selenium starts WebKitGTK's driver only through arguments it calls deprecated.
warnings.filterwarnings("ignore", category=DeprecationWarning, module=r"selenium\.")


def _mini_browser():
    found = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
    return found[-1] if found else None


@contextlib.contextmanager
def _display():
    if os.environ.get("DISPLAY"):
        yield
        return
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        raise unittest.SkipTest("WebKitGTK needs a display and Xvfb is not installed")
    for number in range(94, 120):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen([xvfb, ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline and server.poll() is None and not os.path.exists("/tmp/.X11-unix/X%d" % number):
            time.sleep(0.05)
        if server.poll() is not None:
            continue
        os.environ["DISPLAY"] = ":%d" % number
        try:
            yield
        finally:
            del os.environ["DISPLAY"]
            server.terminate()
            server.wait()
        return
    raise unittest.SkipTest("WebKitGTK needs a display and no Xvfb display could be started")


@contextlib.contextmanager
def webkit():
    """A fresh WebKitGTK browser driven by WebKitWebDriver."""
    driver_path = shutil.which("WebKitWebDriver")
    browser = _mini_browser()
    if not driver_path or not browser:
        raise unittest.SkipTest("WebKitGTK's driver is not installed (Debian package webkit2gtk-driver)")
    with _display():
        options = webdriver.WebKitGTKOptions()
        options.binary_location = browser
        options.add_argument("--automation")
        try:
            driver = webdriver.WebKitGTK(executable_path=driver_path, options=options)
        except Exception as e:  # noqa: BLE001 - any failure to start is the same skip
            raise unittest.SkipTest("WebKitGTK's driver could not start: %s" % str(e).strip().splitlines()[0])
        try:
            yield driver
        finally:
            driver.quit()
