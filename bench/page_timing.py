#!/usr/bin/python3
"""How the chart's page behaves in a real browser (headless Chromium through
Selenium, as the page's test drives it): the time from the page's start to
its first view drawn, the time from a name typed into the find box to its
matches marked and laid out, and the longest task the page ran meanwhile. The goals for
the FULL16 page: each within a second.

Usage: page_timing.py PAGE.HTML [NAME]"""
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

page = os.path.abspath(sys.argv[1])
name = sys.argv[2] if len(sys.argv) > 2 else 'erik'
profile = tempfile.mkdtemp(prefix='korva-bench-profile-')
options = Options()
options.binary_location = '/usr/bin/chromium'
for argument in ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
                 '--window-size=1400,900']:
    options.add_argument(argument)
if os.geteuid() == 0:
    options.add_argument('--no-sandbox')
driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
try:
    # Long tasks are counted from the page's start.
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
        window.__longest = 0;
        new PerformanceObserver(function (list) {
          list.getEntries().forEach(function (e) { window.__longest = Math.max(window.__longest, e.duration); });
        }).observe({type: 'longtask', buffered: true});"""})
    first, find, longest, found = [], [], [], 0
    for _ in range(5):
        driver.get('file://' + page)
        driver.set_script_timeout(30)
        first.append(driver.execute_async_script("""
            var done = arguments[0];
            (function wait() { if (window.korva && window.korva.firstView) done(window.korva.firstView); else setTimeout(wait, 5); })();"""))
        # Typed, matched, marked, and the view's layout done again.
        result = driver.execute_script("""
            var box = document.getElementById('find');
            var t0 = performance.now();
            box.value = arguments[0];
            box.dispatchEvent(new Event('input'));
            document.getElementById('chart').getBoundingClientRect();
            void document.body.offsetHeight;
            return [performance.now() - t0, korva.state().matches.length];""", name)
        find.append(result[0])
        found = result[1]
        longest.append(driver.execute_script('return window.__longest'))
    first.sort(); find.sort(); longest.sort()
    print(f"page in Chromium ({os.path.basename(page)}, median of 5): first view {first[2]:.0f} ms, "
          f"finding {name!r} ({found} marked) {find[2]:.0f} ms, longest task {longest[2]:.0f} ms")
finally:
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)
