# SPDX-License-Identifier: GPL-3.0-or-later
"""Walks a published site in headless Chromium, as a phone and as a desktop browser.

Arguments: the pelorin program and the program that writes the small test walk.
Every linked area of every page is tapped (phone) or clicked (desktop) at its centre and
must open the page it links to; no page scrolls sideways; the phone loads no picture wider
than 1280 pixels; keys and Tab reach the links; with JavaScript off the links still work.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.pointer_input import PointerInput
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("python3-selenium is not installed (scripts/install-deps.sh)")
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def browser(profile, phone=False, script=True):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--no-default-browser-check",
                 "--allow-file-access-from-files", "--user-data-dir=" + profile):
        options.add_argument(flag)
    if not script:
        options.add_argument("--blink-settings=scriptEnabled=false")
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 360, "height": 740, "pixelRatio": 3.0, "touch": True}})
    else:
        options.add_argument("--window-size=1920,1080")
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    if not phone:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1920, "height": 1080, "deviceScaleFactor": 1, "mobile": False})
    return driver


def file_url(path):
    return "file://" + urllib.parse.quote(path)


def page_of(url):
    return urllib.parse.unquote(url.rsplit("/", 1)[-1])


def areas(driver):
    """Each linked area of the page shown: its target page and the centre of its box."""
    found = []
    for link in driver.find_elements(By.CSS_SELECTOR, "a.area"):
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", link)
        box = driver.execute_script(
            "var r = arguments[0].getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height];", link)
        found.append((page_of(link.get_attribute("href")), box))
    return found


def press_at(driver, x, y, touch):
    if touch:
        actions = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
    else:
        actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
    actions.perform()


def no_sideways_scroll(driver, where):
    widths = driver.execute_script(
        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
    check(widths[0] <= widths[1], "%s scrolls sideways: %s" % (where, widths))


pressed = []


def prefetched(driver):
    return sorted(page_of(link.get_attribute("href"))
                  for link in driver.find_elements(By.CSS_SELECTOR, "link[rel=prefetch]"))


def walk_every_link(driver, site, touch, label):
    """From the start page through every area of every page reached."""
    driver.get(file_url(os.path.join(site, "index.html")))
    no_sideways_scroll(driver, label + " index.html")
    start = driver.find_element(By.CSS_SELECTOR, "a.start")
    start.click()
    queue, seen = [page_of(driver.current_url)], set()
    while queue:
        page = queue.pop(0)
        if page in seen:
            continue
        seen.add(page)
        url = file_url(os.path.join(site, page))
        driver.get(url)
        no_sideways_scroll(driver, label + " " + page)
        for target, (x, y, width, height) in areas(driver):
            if touch:
                check(width >= 44 and height >= 44,
                      "%s %s: area to %s is %dx%d" % (label, page, target, width, height))
            driver.get(url)
            link = [a for a in driver.find_elements(By.CSS_SELECTOR, "a.area")
                    if page_of(a.get_attribute("href")) == target][0]
            driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", link)
            x, y = driver.execute_script(
                "var r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", link)
            press_at(driver, x, y, touch)
            pressed.append(label)
            check(page_of(driver.current_url) == target,
                  "%s %s: pressing the area to %s opened %s" % (
                      label, page, target, page_of(driver.current_url)))
            queue.append(target)
    return seen


def loaded_pictures(driver):
    names = driver.execute_script(
        "return performance.getEntriesByType('resource').map(function (e) { return e.name; })"
        ".concat([location.href])")
    return names


def main():
    pelorin, fixture = sys.argv[1], sys.argv[2]
    if not (os.path.exists(CHROMIUM) and os.path.exists(CHROMEDRIVER)):
        print("chromium and chromium-driver are not installed (scripts/install-deps.sh)")
        return 77
    work = tempfile.mkdtemp(prefix="pelorin-browser-")
    try:
        source, site = os.path.join(work, "walk"), os.path.join(work, "site")
        os.mkdir(source)
        subprocess.run([fixture, source], check=True)
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        subprocess.run([pelorin, "--publish", source, site], check=True, env=environment)
        pages = sorted(name for name in os.listdir(site)
                       if name.endswith(".html") and name != "index.html")

        # A phone: 360x740 CSS pixels, three device pixels each, touch.
        driver = browser(os.path.join(work, "phone"), phone=True)
        try:
            seen = walk_every_link(driver, site, True, "phone")
            check(sorted(seen) == pages, "phone walk reached %s of %s" % (sorted(seen), pages))
            for page in pages + ["index.html"]:
                driver.get(file_url(os.path.join(site, page)))
                # Lazy thumbnails come in view, the prefetch of the way forward is made.
                driver.execute_script("window.scrollTo(0, document.body.scrollHeight)")
                driver.execute_async_script(
                    "var done = arguments[arguments.length - 1]; setTimeout(done, 500);")
                for name in loaded_pictures(driver):
                    check(name.startswith("file://"), "phone %s asked for %s" % (page, name))
                    width = re.search(r"-(\d+)\.jpg$", name)
                    if width:
                        check(int(width.group(1)) <= 1280,
                              "phone %s loaded the picture %s" % (page, name))
            # Only the way forward is fetched ahead, its picture at the width shown here.
            driver.get(file_url(os.path.join(site, "a.html")))
            driver.execute_async_script(
                "var done = arguments[arguments.length - 1]; setTimeout(done, 500);")
            check(prefetched(driver) == ["c-900.jpg", "c.html"],
                  "phone a.html prefetched %s" % prefetched(driver))
        finally:
            driver.quit()

        # A desktop window: clicks, the arrow keys and Tab.
        driver = browser(os.path.join(work, "desktop"))
        try:
            seen = walk_every_link(driver, site, False, "desktop")
            check(sorted(seen) == pages, "desktop walk reached %s of %s" % (sorted(seen), pages))
            a = file_url(os.path.join(site, "a.html"))
            for key, target in ((Keys.ARROW_RIGHT, "b.html"), (Keys.ARROW_UP, "c.html"),
                                (Keys.ARROW_DOWN, "д 'e\" #1,2%.html"), ("6", "b.html"),
                                ("5", "c.html")):
                driver.get(a)
                ActionChains(driver).send_keys(key).perform()
                check(page_of(driver.current_url) == target,
                      "key %r on a.html opened %s" % (key, page_of(driver.current_url)))
            driver.get(a)
            wanted = {page_of(link.get_attribute("href"))
                      for link in driver.find_elements(By.CSS_SELECTOR, "a.area")}
            reached = set()
            for _ in range(12):
                ActionChains(driver).send_keys(Keys.TAB).perform()
                focused = driver.switch_to.active_element
                if "area" in (focused.get_attribute("class") or ""):
                    reached.add(page_of(focused.get_attribute("href")))
            check(reached == wanted, "Tab reached %s of %s" % (reached, wanted))
            # The focused area shows a ring.
            outline = driver.execute_script(
                "var a = document.querySelector('a.area'); a.focus();"
                "return getComputedStyle(a).outlineStyle;")
            check(outline not in ("none", ""), "a focused area has no outline: %s" % outline)
        finally:
            driver.quit()

        # JavaScript off: the same links, by click.
        driver = browser(os.path.join(work, "noscript"), script=False)
        try:
            seen = walk_every_link(driver, site, False, "no script")
            check(sorted(seen) == pages, "walk without script reached %s" % sorted(seen))
            driver.get(file_url(os.path.join(site, "a.html")))
            check(prefetched(driver) == [], "the script ran: %s" % prefetched(driver))
        finally:
            driver.quit()

        # A walk of 40 photos, walked from its start page through every link as a phone.
        grid, grid_site = os.path.join(work, "grid"), os.path.join(work, "grid-site")
        os.mkdir(grid)
        subprocess.run([fixture, grid, "40"], check=True)
        subprocess.run([pelorin, "--publish", grid, grid_site], check=True, env=environment)
        driver = browser(os.path.join(work, "grid-phone"), phone=True)
        try:
            seen = walk_every_link(driver, grid_site, True, "grid")
            check(len(seen) == 40, "the phone walked %d of the 40 pages" % len(seen))
        finally:
            driver.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for label in ("phone", "desktop", "no script", "grid"):
        print("%s: %d areas pressed" % (label, pressed.count(label)))
    check(pressed.count("phone") == 8, "the phone pressed %d areas" % pressed.count("phone"))
    # 5 rows of 8: 35 links to the right, 35 to the left, 32 forward, 32 back.
    check(pressed.count("grid") == 134, "the grid walk pressed %d areas" % pressed.count("grid"))
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
