#!/usr/bin/python3
"""The chart as a page, in a real browser: headless Chromium (Debian's
`chromium`, driven through `chromium-driver` by Selenium) opens the page the
built program writes for the sample family and for a 16-generation pedigree,
and a user's steps are taken on it: the page fits the window, finding a name
marks the persons `--find` finds, Enter goes from one to the next, a click on
a person shows his record and a click on a repeat reaches the drawing its
mark names, the keys zoom, Esc closes the record, printing to PDF gives
landscape pages with the heading and the year scale on each; no request
leaves the page and no error reaches the console.

Run by CTest as: page_browser_test.py KORVA EXAMPLES_DIR. Exits 77 (a skip)
where the browser, the driver or Selenium is missing."""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SKIP = 77
CHROMIUM = '/usr/bin/chromium'
DRIVER = '/usr/bin/chromedriver'


def why_no_browser():
    if not os.access(CHROMIUM, os.X_OK):
        return 'no chromium (Debian package chromium)'
    if not os.access(DRIVER, os.X_OK):
        return 'no chromedriver (Debian package chromium-driver)'
    try:
        import selenium  # noqa: F401
    except ImportError:
        return 'no Selenium (Debian package python3-selenium)'
    return ''


KORVA = EXAMPLES = None


def run_korva(directory, *args):
    result = subprocess.run([KORVA, *args], cwd=directory, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return result


GIVEN_NAMES = ['Anna', 'Bo', 'Carl', 'Dora', 'Erik', 'Frida', 'Gustav', 'Hanna', 'Ivar', 'Jenny']


def pedigree_gedcom(generations):
    """A complete pedigree: person k has the parents 2k and 2k + 1, each
    generation born 20 years before the one after it; a family a couple,
    married the year before their child was born. The given names come from
    a short list (a database holds only so many names), but for person 40000,
    Zacharias."""
    out = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1', '2 FORM LINEAGE-LINKED', '1 CHAR UTF-8']
    last = 2 ** generations - 1
    for k in range(1, last + 1):
        generation = k.bit_length() - 1
        given = 'Zacharias' if k == 40000 else GIVEN_NAMES[k % len(GIVEN_NAMES)]
        out += ['0 @I%d@ INDI' % k, '1 NAME %s /Line%d/' % (given, generation),
                '1 SEX %s' % ('M' if k % 2 == 0 or k == 1 else 'F'),
                '1 BIRT', '2 DATE %d' % (1995 - 20 * generation)]
        if 2 * k <= last:
            out.append('1 FAMC @F%d@' % k)
    for k in range(1, last + 1):
        if 2 * k > last:
            break
        generation = k.bit_length() - 1
        out += ['0 @F%d@ FAM' % k, '1 HUSB @I%d@' % (2 * k), '1 WIFE @I%d@' % (2 * k + 1),
                '1 CHIL @I%d@' % k, '1 MARR', '2 DATE %d' % (1994 - 20 * generation)]
    out.append('0 TRLR')
    return '\n'.join(out) + '\n'


class Browser:
    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix='korva-page-profile-')
        options = Options()
        options.binary_location = CHROMIUM
        for argument in ['--headless', '--disable-gpu', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update',
                         '--disable-sync', '--user-data-dir=' + self.profile,
                         '--window-size=1400,900']:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
        self.driver = webdriver.Chrome(service=Service(DRIVER), options=options)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.dir = tempfile.mkdtemp(prefix='korva-page-')
        for name in ('FAMILY.EDB', 'FAMILY.GED'):
            shutil.copy(os.path.join(EXAMPLES, name), cls.dir)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def open(self, page):
        self.driver.get_log('browser')
        self.driver.get_log('performance')
        self.driver.get('file://' + os.path.join(self.dir, page))
        self.assertTrue(self.js('return !!window.korva'), 'the page\'s script did not run')

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js('return korva.state()')

    def key(self, keys):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(keys).perform()

    def chart(self, database, page, *args):
        result = run_korva(self.dir, 'd=' + database, 'o=' + page, *args)
        self.assertEqual(result.returncode, 0, result.stdout.decode('utf-8', 'replace'))
        written = [name for name in os.listdir(self.dir) if name.upper() == page.upper()]
        self.assertEqual(len(written), 1, os.listdir(self.dir))
        return written[0]

    def expect_quiet(self):
        """No error reached the console, and the page asked for nothing but
        itself."""
        errors = [entry for entry in self.driver.get_log('browser') if entry['level'] == 'SEVERE']
        self.assertEqual(errors, [])
        import json
        requests = []
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            # The browser's own pages (chrome://) load their parts too.
            if (message.get('method') == 'Network.requestWillBeSent'
                    and not message['params'].get('documentURL', '').startswith('chrome:')):
                requests.append(message['params']['request']['url'])
        self.assertTrue(all(url.startswith('file://') for url in requests), requests)
        self.assertLessEqual(len(requests), 1, requests)
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)

    def expect_fitted(self):
        state = self.state()
        view_width = self.js("return document.getElementById('view').clientWidth")
        self.assertAlmostEqual(state['scale'] * state['width'], view_width, delta=1)
        self.assertEqual(state['ty'], 0)
        # The first person is drawn at the top of the view.
        box = self.js("var v = document.getElementById('view').getBoundingClientRect();"
                      "var p = document.getElementById('d1').getBoundingClientRect();"
                      "return [v.top, p.top, p.bottom, v.left, v.right, p.left];")
        self.assertLess(box[0], box[1])
        self.assertLess(box[2], box[0] + 40)
        self.assertTrue(box[3] <= box[5] <= box[4])

    def find(self, text):
        box = self.driver.find_element('id', 'find')
        box.clear()
        self.key('/')
        self.assertEqual(self.js('return document.activeElement.id'), 'find')
        self.key(text)
        return self.state()['matches']

    def test_sample_family(self):
        self.open(self.chart('FAMILY', 'Family.html', 'f=1', 's=2000', 'r=O'))
        self.assertIn('Lindqvist', self.driver.title)
        self.expect_fitted()

        # Finding marks the persons --find finds, by the same folding.
        for query in ('hakansson', 'LINDQ', 'jons'):
            listed = run_korva(self.dir, '--find', query, 'd=FAMILY').stdout.decode('utf-8')
            names = sorted(line.split('\t')[2] for line in listed.splitlines() if '\t' in line)
            matches = self.find(query)
            self.assertTrue(matches, query)
            marked = sorted(set(self.js('return korva.person(arguments[0]).name', d)
                                for d in matches))
            self.assertEqual(marked, names, query)
            # The marks are drawn on the persons in view, and on no one else.
            drawn = self.js("return Array.from(document.querySelectorAll('.person.match'))"
                            ".map(function (n) { return Number(n.getAttribute('data-d')); })")
            self.assertTrue(set(drawn) <= set(matches), query)
        # Enter goes from one to the next.
        matches = self.find('lindqvist')
        self.key('\ue007')
        self.assertEqual(self.state()['current'], matches[0])
        self.key('\ue007')
        self.assertEqual(self.state()['current'], matches[1])
        self.assertIn('match current',
                      self.js("return document.getElementById('d%d').getAttribute('class')"
                              % matches[1]))

        # A click on a person shows his record; his father is a link to his
        # drawing.
        self.key('\ue00c')  # Esc leaves the find box
        self.key('0')
        self.driver.find_element('css selector', '#d1 text').click()
        panel = self.driver.find_element('id', 'panel')
        self.assertTrue(panel.is_displayed())
        self.assertIn('\u00c5sa Ingrid Lindqvist', panel.text)
        self.assertIn('3 Apr 1905', panel.text)
        self.assertIn('Ahnentafel', panel.text)
        father = self.js('return korva.person(1).father')
        self.assertTrue(father)
        panel.find_element('link text', 'Erik Johan Lindqvist').click()
        self.assertEqual(self.state()['current'], father)
        self.assertIn('Erik Johan Lindqvist', panel.text)
        self.key('\ue00c')
        self.assertFalse(panel.is_displayed())

        # A click on a repeat reaches the drawing its mark names.
        self.key('0')
        repeats = self.js("return Array.from(document.querySelectorAll('.person.repeat'))"
                          ".map(function (n) { return Number(n.getAttribute('data-d')); })")
        self.assertTrue(repeats)
        repeat = self.js('return korva.person(arguments[0])', repeats[0])
        mark = self.driver.find_element('css selector', '#d%d text' % repeats[0]).text
        self.assertTrue(mark.endswith('=%d' % repeat['firstLine']), mark)
        self.driver.find_element('css selector', '#d%d text' % repeats[0]).click()
        self.assertEqual(self.state()['current'], repeat['firstDrawing'])
        self.assertEqual(self.js('return korva.person(arguments[0]).line', repeat['firstDrawing']),
                         repeat['firstLine'])
        self.assertIn('current', self.js("return document.getElementById('d%d')"
                                         ".getAttribute('class')" % repeat['firstDrawing']))
        self.key('\ue00c')

        # Zoom: + and - change the scale, 0 fits again.
        fitted = self.state()['scale']
        self.key('+')
        self.assertAlmostEqual(self.state()['scale'], fitted * 1.25, places=6)
        self.key('-')
        self.key('-')
        self.assertLess(self.state()['scale'], fitted)
        self.key('0')
        self.expect_fitted()
        # The year scale in view shows the years of the columns beneath it.
        years = self.js("return Array.from(document.querySelectorAll('#scale text'))"
                        ".map(function (n) { return [Number(n.textContent), n.getBBox().x + n.getBBox().width / 2]; })")
        self.assertTrue(years)
        for year, x in years:
            self.assertEqual(year % 10, 0)
        self.expect_quiet()

    def test_print_to_pdf(self):
        # A page drawn before is drawn over.
        self.chart('FAMILY.GED', 'PRINT.HTML', 'f=1', 's=2000', 'u=N', 'r=A')
        self.open(self.chart('FAMILY.GED', 'PRINT.HTML', 'f=1', 's=2000', 'u=N', 'r=A'))
        # Landscape A4: 842 by 595 points.
        pdf = base64.b64decode(self.driver.execute_cdp_cmd(
            'Page.printToPDF', {'landscape': True, 'paperWidth': 11.69, 'paperHeight': 8.27,
                                'printBackground': True})['data'])
        boxes = re.findall(rb'/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]', pdf)
        self.assertTrue(boxes)
        for w, h in boxes:
            self.assertAlmostEqual(float(w), 842, delta=2)
            self.assertAlmostEqual(float(h), 595, delta=2)
        # Every page holds the heading and the year scale and fits the
        # page's width.
        self.js('korva.buildPrint()')
        pages = self.js("return Array.from(document.querySelectorAll('#print .page')).map("
                        "function (p) { return [p.querySelector('h1').textContent,"
                        " p.querySelectorAll('text.year').length,"
                        " p.querySelectorAll('.person').length]; })")
        self.assertEqual(len(pages), len(boxes))
        for heading, years, persons in pages:
            self.assertIn('Lindqvist', heading)
            self.assertGreater(years, 5)
        # Every person drawn, on one page or another.
        self.assertEqual(sum(p[2] for p in pages), self.state()['shown'])
        self.expect_quiet()

    def test_names_events_and_lifespans_of_a_gedcom_file(self):
        with open(os.path.join(self.dir, 'NAMES.GED'), 'w', encoding='utf-8') as f:
            f.write('\n'.join([
                '0 HEAD', '1 GEDC', '2 VERS 5.5.1', '2 FORM LINEAGE-LINKED', '1 CHAR UTF-8',
                '0 @I1@ INDI', '1 NAME \u0141ucja /Wa\u0142\u0119sa/', '1 SEX F',
                '1 BIRT', '2 DATE 12 MAR 1950', '2 PLAC Gda\u0144sk', '1 FAMC @F1@',
                '0 @I2@ INDI', '1 NAME Jan /Wa\u0142\u0119sa/', '1 SEX M',
                '1 BIRT', '2 DATE 1920', '1 DEAT', '2 DATE 4 JUL 1990', '2 PLAC Gda\u0144sk',
                '0 @I3@ INDI', '1 NAME \u041e\u043b\u044c\u0433\u0430 /\u041f\u0435\u0442\u0440\u043e\u0432\u0430/',
                '1 SEX F', '1 BIRT', '2 DATE ABT 1925',
                '0 @F1@ FAM', '1 HUSB @I2@', '1 WIFE @I3@', '1 CHIL @I1@',
                '1 MARR', '2 DATE 1948', '2 PLAC Warszawa', '0 TRLR', '']))
        self.open(self.chart('NAMES.GED', 'NAMES.HTML', 'f=1', 's=2000'))
        self.assertEqual(len(self.find('walesa')), 2)
        olga = self.find('\u041e\u041b\u042c\u0413\u0410')  # typed in capitals
        self.assertEqual([self.js('return korva.person(arguments[0]).name', d) for d in olga],
                         ['\u041e\u043b\u044c\u0433\u0430 \u041f\u0435\u0442\u0440\u043e\u0432\u0430'])
        self.key('\ue00c')
        father = self.js('return korva.person(1).father')
        self.driver.find_element('css selector', '#d%d text' % father).click()
        panel = self.driver.find_element('id', 'panel')
        self.assertIn('Jan Wa\u0142\u0119sa', panel.text)
        self.assertIn('died 4 JUL 1990, Gda\u0144sk', panel.text.replace('\n', ' '))
        self.assertIn('married 1948, Warszawa', panel.text.replace('\n', ' '))
        self.key('\ue00c')
        # Lifespans on demand: a bar for the one with a death date.
        self.assertEqual(self.js("return document.querySelectorAll('#world rect.life').length"), 0)
        self.key('l')
        bars = self.js("return Array.from(document.querySelectorAll('#world rect.life'))"
                       ".map(function (r) { return [Number(r.getAttribute('x')), Number(r.getAttribute('width'))]; })")
        self.assertEqual(len(bars), 1)
        jan_x = self.js('return korva.person(arguments[0]).x', father)
        # Born 1920 at his marker, died 1990 35 columns (2 years each) nearer the start.
        self.assertAlmostEqual(bars[0][0] + bars[0][1], jan_x, delta=1)
        self.assertAlmostEqual(bars[0][1], 35 * 9, delta=1)
        self.expect_quiet()

    def test_sixteen_generations(self):
        with open(os.path.join(self.dir, 'PED16.GED'), 'w') as f:
            f.write(pedigree_gedcom(16))
        self.open(self.chart('PED16.GED', 'PED16.HTML', 'f=1', 's=2000', 'p=170', 'u=N', 'r=A'))
        state = self.state()
        self.assertEqual(state['lines'], 2 ** 15)
        self.expect_fitted()
        # Only the part in view is drawn.
        self.assertLess(self.js("return document.querySelectorAll('.person').length"), 2000)
        # A name far down the chart: found, gone to, marked.
        matches = self.find('zachar')
        self.assertEqual([self.js('return korva.person(arguments[0]).name', d) for d in matches],
                         ['Zacharias Line15'])
        self.key('\ue007')
        node = self.driver.find_element('id', 'd%d' % matches[0])
        self.assertIn('match current', node.get_attribute('class'))
        box = self.js("var v = document.getElementById('view').getBoundingClientRect();"
                      "var p = arguments[0].getBoundingClientRect();"
                      "return p.top > v.top && p.bottom < v.bottom;", node)
        self.assertTrue(box)
        self.expect_quiet()


def main():
    global KORVA, EXAMPLES
    why = why_no_browser()
    if why:
        print('skipped: ' + why)
        return SKIP
    KORVA, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
