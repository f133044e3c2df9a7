# SPDX-License-Identifier: GPL-3.0-or-later
"""Walks a published site in headless Chromium, as a phone and as a desktop browser.

Arguments: the pelorin program and the program that writes the small test walk.
Every linked area of every page is tapped (phone) or clicked (desktop) at its centre and
must open the page it links to; no page scrolls sideways; the photo fills the window held
either way; the phone loads no picture wider than 1280 pixels; keys, swipes and Tab reach the
links without taking the page's own scrolling; the way back, sharing and the switch of the
digit keys work; with JavaScript off the links still work and the script's controls are gone.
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
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("python3-selenium is not installed (scripts/install-deps.sh)")
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def browser(profile, phone=False, script=True, sideways=False):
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
            "deviceMetrics": {"width": 740 if sideways else 360, "height": 360 if sideways else 740,
                              "pixelRatio": 3.0, "touch": True}})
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


def opened(driver, target, seconds=5):
    """Waits for the page target: a step of the walk starts with a short transition."""
    try:
        WebDriverWait(driver, seconds).until(lambda d: page_of(d.current_url) == target)
    except Exception:
        pass
    return page_of(driver.current_url) == target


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
            opened(driver, target)
            pressed.append(label)
            check(page_of(driver.current_url) == target,
                  "%s %s: pressing the area to %s opened %s" % (
                      label, page, target, page_of(driver.current_url)))
            queue.append(target)
    return seen


def pause(driver, milliseconds):
    driver.execute_async_script(
        "var done = arguments[arguments.length - 1]; setTimeout(done, %d);" % milliseconds)


def photo_in_place(driver, page, label, width_share=0, height_share=0):
    """The photo covers the shares of the window asked and each link area lies over the part
    of the picture its style names."""
    cover, misplaced = driver.execute_script("""
        var image = document.querySelector('.photo img').getBoundingClientRect(), bad = [];
        var areas = document.querySelectorAll('a.area');
        for (var i = 0; i < areas.length; i++) {
          var box = areas[i].getBoundingClientRect(), style = areas[i].style;
          var wanted = [parseFloat(style.left) / 100 * image.width + image.left,
                        parseFloat(style.top) / 100 * image.height + image.top,
                        parseFloat(style.width) / 100 * image.width,
                        parseFloat(style.height) / 100 * image.height];
          var found = [box.left, box.top, box.width, box.height];
          for (var k = 0; k < 4; k++)
            if (Math.abs(wanted[k] - found[k]) > 1) bad.push(areas[i].getAttribute('data-dir'));
        }
        return [[image.width / innerWidth, image.height / innerHeight], bad];""")
    check(cover[0] >= width_share and cover[1] >= height_share,
          "%s %s: the photo covers %.2f of the width and %.2f of the height" % (
              label, page, cover[0], cover[1]))
    check(not misplaced, "%s %s: areas %s are not over their part" % (label, page, misplaced))


def swipe(driver, x, y, dx, dy):
    """A finger put down at (x, y) and moved by (dx, dy) in steps."""
    steps = 10
    driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                           {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    for step in range(1, steps + 1):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchMove",
            "touchPoints": [{"x": x + dx * step / steps, "y": y + dy * step / steps}]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def long_caption(driver):
    driver.execute_script(
        "document.querySelector('.comment').textContent ="
        " new Array(400).join('Длинная подпись под снимком. ');")


def scroll_y(driver):
    return driver.execute_script("return window.scrollY")


def shown(driver, selector):
    found = driver.find_elements(By.CSS_SELECTOR, selector)
    return bool(found) and found[0].is_displayed()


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
        subprocess.run([pelorin, "--publish", source, site, "--title", "Прогулка у реки"],
                       check=True, env=environment)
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

            # The photo fills the phone held upright and sideways, one heading a page.
            for page in pages:
                driver.get(file_url(os.path.join(site, page)))
                photo_in_place(driver, page, "phone upright", width_share=0.95)
                check(len(driver.find_elements(By.TAG_NAME, "h1")) == 1,
                      "phone %s: not one heading" % page)

            # The start page: the walk's name, marks a finger hits.
            driver.get(file_url(os.path.join(site, "index.html")))
            check(driver.find_element(By.TAG_NAME, "h1").text == "Прогулка у реки",
                  "the start page is named %r" % driver.find_element(By.TAG_NAME, "h1").text)
            for mark in driver.find_elements(By.CSS_SELECTOR, ".map a circle"):
                size = mark.size
                check(size["width"] >= 24 and size["height"] >= 24,
                      "a mark of the map is %sx%s" % (size["width"], size["height"]))

            # Swipes: over a long caption the finger scrolls the page; at its end, or on the
            # photo, it goes its way.
            a = file_url(os.path.join(site, "a.html"))
            driver.get(a)
            long_caption(driver)
            swipe(driver, 180, 680, 0, -350)
            pause(driver, 600)
            check(page_of(driver.current_url) == "a.html",
                  "a swipe up over the caption opened %s" % page_of(driver.current_url))
            check(scroll_y(driver) > 0, "a swipe up over the caption did not scroll")
            driver.execute_script("window.scrollTo(0, document.documentElement.scrollHeight)")
            swipe(driver, 180, 500, 0, -350)
            check(opened(driver, "c.html"), "a swipe up at the page's end opened %s" %
                  page_of(driver.current_url))
            driver.get(a)
            long_caption(driver)
            middle = driver.execute_script(
                "var r = document.querySelector('.photo img').getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];")
            swipe(driver, middle[0], middle[1] + 100, 0, -200)
            check(opened(driver, "c.html"), "a swipe up on the photo opened %s" %
                  page_of(driver.current_url))
            driver.get(a)
            swipe(driver, 300, 680, -200, 0)
            check(opened(driver, "b.html"), "a swipe to the left opened %s" %
                  page_of(driver.current_url))
        finally:
            driver.quit()

        # The phone held sideways: 740x360.
        driver = browser(os.path.join(work, "sideways"), phone=True, sideways=True)
        try:
            for page in pages:
                driver.get(file_url(os.path.join(site, page)))
                photo_in_place(driver, page, "phone sideways", height_share=0.90)
                no_sideways_scroll(driver, "phone sideways " + page)
        finally:
            driver.quit()

        # A desktop window: clicks, the arrow keys and Tab.
        driver = browser(os.path.join(work, "desktop"))
        try:
            seen = walk_every_link(driver, site, False, "desktop")
            check(sorted(seen) == pages, "desktop walk reached %s of %s" % (sorted(seen), pages))
            a = file_url(os.path.join(site, "a.html"))
            for page in pages:
                driver.get(file_url(os.path.join(site, page)))
                photo_in_place(driver, page, "desktop", height_share=0.90)
            for key, target in ((Keys.ARROW_RIGHT, "b.html"), (Keys.ARROW_UP, "c.html"),
                                ("6", "b.html"), ("5", "c.html")):
                driver.get(a)
                ActionChains(driver).send_keys(key).perform()
                check(opened(driver, target),
                      "key %r on a.html opened %s" % (key, page_of(driver.current_url)))
            # Down scrolls the page while it can, then goes down.
            driver.get(a)
            ActionChains(driver).send_keys(Keys.ARROW_DOWN).perform()
            pause(driver, 600)
            check(page_of(driver.current_url) == "a.html" and scroll_y(driver) > 0,
                  "Down at the top of a.html: %s, scrolled %s" % (
                      page_of(driver.current_url), scroll_y(driver)))
            ActionChains(driver).send_keys(Keys.END).perform()
            try:
                WebDriverWait(driver, 5).until(lambda d: d.execute_script(
                    "var e = document.scrollingElement;"
                    "return e.scrollTop + e.clientHeight >= e.scrollHeight - 1"))
            except Exception:
                check(False, "End did not reach the end of a.html")
            ActionChains(driver).send_keys(Keys.ARROW_DOWN).perform()
            check(opened(driver, "д 'e\" #1,2%.html"),
                  "Down at the end of a.html opened %s" % page_of(driver.current_url))

            # The digits can be switched off, and stay so; the arrows still go.
            driver.get(a)
            toggle = driver.find_element(By.CSS_SELECTOR, ".keys input")
            check(toggle.is_displayed() and toggle.is_selected(), "no switch of the digits")
            toggle.click()
            driver.execute_script("document.activeElement.blur()")
            ActionChains(driver).send_keys("6").perform()
            pause(driver, 600)
            check(page_of(driver.current_url) == "a.html",
                  "6 with the digits off opened %s" % page_of(driver.current_url))
            driver.get(a)
            check(not driver.find_element(By.CSS_SELECTOR, ".keys input").is_selected(),
                  "the digits' switch was not kept")
            ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
            check(opened(driver, "b.html"), "Right with the digits off opened %s" %
                  page_of(driver.current_url))
            driver.get(a)
            driver.find_element(By.CSS_SELECTOR, ".keys input").click()
            # In a text field the digits are text.
            driver.execute_script(
                "var field = document.createElement('input'); field.id = 'typed';"
                "document.querySelector('.about').appendChild(field); field.focus();")
            ActionChains(driver).send_keys("6").perform()
            pause(driver, 600)
            check(page_of(driver.current_url) == "a.html" and driver.find_element(
                By.ID, "typed").get_attribute("value") == "6", "6 typed in a field went away")
            driver.execute_script("document.activeElement.blur()")
            ActionChains(driver).send_keys("6").perform()
            check(opened(driver, "b.html"), "6 with the digits on again opened %s" %
                  page_of(driver.current_url))

            # The way back: only after a step of the walk, and it leads back.
            driver.get(a)
            check(not shown(driver, ".bar .back"), "a way back on the first page")
            driver.find_element(By.CSS_SELECTOR, "a.area[data-dir='5']").click()
            check(opened(driver, "b.html"), "the area to the right opened %s" %
                  page_of(driver.current_url))
            check(shown(driver, ".bar .back"), "no way back after a step")
            driver.find_element(By.CSS_SELECTOR, ".bar .back").click()
            check(opened(driver, "a.html"), "the way back opened %s" %
                  page_of(driver.current_url))

            # A step forward zooms into the area, unless the visitor asks for less motion.
            step = ("var link = document.querySelector('a.area[data-dir=\"4\"]'); link.click();"
                    "return document.querySelector('.photo').className;")
            driver.get(a)
            check("leaving" in driver.execute_script(step), "no transition going forward")
            check(opened(driver, "c.html"), "forward opened %s" % page_of(driver.current_url))
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
            driver.get(a)
            check("leaving" not in driver.execute_script(step), "a transition with less motion")
            check(opened(driver, "c.html"), "forward opened %s" % page_of(driver.current_url))
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

            # Full screen where the browser has it; sharing copies the address.
            driver.get(a)
            check(shown(driver, ".bar .full") ==
                  driver.execute_script("return !!document.fullscreenEnabled"),
                  "the full screen control does not follow the browser")
            if not driver.execute_script("return !!navigator.share"):
                driver.find_element(By.CSS_SELECTOR, ".bar .share").click()
                try:
                    WebDriverWait(driver, 5).until(
                        lambda d: d.find_element(By.CSS_SELECTOR, ".status").text)
                except Exception:
                    pass
                message = driver.find_element(By.CSS_SELECTOR, ".status").text
                check(message == "Ссылка скопирована", "sharing said %r" % message)

            # The start page: the start button, a link past the thumbnails, the thumbnails.
            driver.get(file_url(os.path.join(site, "index.html")))
            order = []
            for _ in range(3):
                ActionChains(driver).send_keys(Keys.TAB).perform()
                order.append(driver.switch_to.active_element.get_attribute("href") or "")
            check(order[0].endswith("c.html") or order[0].endswith("a.html"),
                  "the first Tab reached %s" % order[0])
            check(order[1].endswith("#map") and order[2].endswith(".html"),
                  "Tab on the start page reached %s" % order)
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
            for control in (".bar .back", ".bar .full", ".bar .share", ".keys"):
                check(not shown(driver, control), "%s shown without script" % control)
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
