// The fixed parts of the chart's HTML page: its head, its style, the body's
// controls and the script that draws and explores the chart held as data
// in the page (HtmlChartWriter writes the data between them). Everything
// the page needs is here: it loads nothing, and its policy forbids it to.
#pragma once

#include <string_view>

// Leaves the head element open: HtmlChartWriter::Heading puts the title and kPageStyle after it
// and then closes it. The charset stands ahead of the title, so that the title's letters beyond
// ASCII are read as UTF-8. The policy starts from nothing allowed and lets in only inline style,
// inline script and data: images. The two 'unsafe-inline' entries are needed because kPageStyle
// and kPageScript stand in the page itself; without them the browser would apply neither. A font,
// a stylesheet or a request added to the page later would be blocked until the policy names its
// source.
constexpr std::string_view kPageHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// The fixed bars stack by plain numbers that must change together: the bar is 40px high, the scale
// starts at 40 and is 34 high, so the view starts at 74; the panel stands 8 lower, at 82, and its
// 90px allowance leaves 8 below. The script repeats the 34 as SCALE_HEIGHT. Rows get class c0 to
// c5 from their index modulo the colour count in the data, so a larger count needs more rules
// here. touch-action:none leaves drags and pinches to the script. The panel and legend set no
// display on screen, since one would override their hidden attribute.
constexpr std::string_view kPageStyle = R"style(
*{box-sizing:border-box}
html,body{margin:0;height:100%;overflow:hidden;background:#fff;color:#000;
 font:14px 'DejaVu Sans','Liberation Sans',Arial,sans-serif}
#bar{position:fixed;left:0;right:0;top:0;height:40px;display:flex;align-items:center;gap:8px;
 padding:0 8px;background:#f4f4f4;border-bottom:1px solid #ccc;z-index:3}
#bar h1{font-size:13px;font-weight:bold;margin:0;white-space:nowrap;overflow:hidden;
 text-overflow:ellipsis;flex:1 1 auto;min-width:4em}
#bar input{width:16em;font:inherit;padding:2px 4px}
#bar button{font:inherit;padding:2px 8px}
#found{min-width:6em;color:#333;white-space:nowrap}
#scale{position:fixed;left:0;right:0;top:40px;width:100%;height:34px;background:#fff;
 border-bottom:1px solid #ccc;z-index:2;display:block}
#view{position:fixed;left:0;right:0;top:74px;bottom:0;overflow:hidden;outline:none;
 touch-action:none;cursor:grab}
#view:focus-visible{box-shadow:inset 0 0 0 2px #1c4f9c}
#view.dragging{cursor:grabbing}
#chart{display:block;width:100%;height:100%}
text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;font-size:12px;fill:#000}
.label{fill:#333}
.year{font-size:11px;fill:#444}
.decade{stroke:#d8d8d8;stroke-width:1;fill:none}
.lines{stroke:#555;stroke-width:1.5;fill:none}
.joins{stroke:#666;stroke-width:1.5;fill:none}
.m{fill:#1c4f9c;stroke:#1c4f9c;stroke-width:1.2}
.estimated .m{fill:#fff;stroke-dasharray:2,1}
.person{cursor:pointer}
.repeat text{text-decoration:underline}
.c0 text{fill:#16365f}.c0 .lines{stroke:#16365f}.c0 .life{fill:#16365f}
.c1 text{fill:#7a1f1f}.c1 .lines{stroke:#7a1f1f}.c1 .life{fill:#7a1f1f}
.c2 text{fill:#1e5a32}.c2 .lines{stroke:#1e5a32}.c2 .life{fill:#1e5a32}
.c3 text{fill:#5b2a78}.c3 .lines{stroke:#5b2a78}.c3 .life{fill:#5b2a78}
.c4 text{fill:#7a4a00}.c4 .lines{stroke:#7a4a00}.c4 .life{fill:#7a4a00}
.c5 text{fill:#0f5c66}.c5 .lines{stroke:#0f5c66}.c5 .life{fill:#0f5c66}
.life{opacity:.35}
.match text{paint-order:stroke;stroke:#ffe14d;stroke-width:5px;stroke-linejoin:round;font-weight:bold}
.match .m{stroke:#e08a00;stroke-width:2.5}
.current text{stroke:#ff9d00}
#panel{position:fixed;right:8px;top:82px;width:22em;max-height:calc(100% - 90px);overflow:auto;
 background:#fff;border:1px solid #888;box-shadow:0 2px 8px rgba(0,0,0,.25);padding:8px 12px;z-index:4}
#panel h2{font-size:16px;margin:4px 0 8px}
#panel dl{margin:0;display:grid;grid-template-columns:auto 1fr;gap:2px 10px}
#panel dt{color:#444}
#panel dd{margin:0}
#panel .close{position:absolute;right:6px;top:4px}
#legend{position:fixed;left:8px;bottom:8px;background:#fff;border:1px solid #888;padding:6px 10px;
 z-index:4;font-size:13px;max-width:32em}
#legend ul{list-style:none;margin:0;padding:0}
#legend li{display:flex;align-items:center;gap:8px;margin:2px 0}
#legend svg{flex:0 0 auto}
#print{display:none}
@page{size:landscape;margin:10mm}
@media print{
 html,body{height:auto;overflow:visible}
 #bar,#scale,#view,#panel,#legend{display:none!important}
 #print{display:block}
 .page{break-after:page;page-break-after:always}
 .page:last-child{break-after:auto;page-break-after:auto}
 .page h1{font-size:10pt;margin:0 0 2mm}
 .page svg{display:block;width:100%;height:auto}
}
)style";

// Stands ahead of the data and the script, so that each element exists when the script looks it
// up. Ids are the link between the two: a button whose id no longer matches gives null, and
// binding its listener throws before the closing fit() call draws anything. The aria-pressed
// values must agree with the starting state, which is lifespans off (the script's variable starts
// false) and the legend shown. The tabindex lets the view take the focus the script gives it. The
// print box stays empty until beforeprint fills it, and afterprint empties it again.
constexpr std::string_view kPageBody = R"body(<div id="bar" role="toolbar">
<h1 id="heading"></h1>
<label for="find">Find</label><input id="find" type="search" placeholder="a name ( / )" autocomplete="off" spellcheck="false">
<span id="found" aria-live="polite"></span>
<button id="zoom-out" title="Zoom out (-)">&minus;</button><button id="zoom-in" title="Zoom in (+)">+</button>
<button id="fit" title="Fit to the window (0)">Fit</button>
<button id="lifespans" title="Lifespans (L)" aria-pressed="false">Lifespans</button>
<button id="legend-button" title="Legend (?)" aria-pressed="true">Legend</button>
<button id="print-button" title="Print">Print</button>
</div>
<svg id="scale" aria-hidden="true"></svg>
<div id="view" tabindex="0" aria-label="The chart: arrows pan, + and - zoom, 0 fits, Enter opens the marked person"><svg id="chart"><g id="world"></g></svg></div>
<aside id="panel" hidden aria-live="polite"></aside>
<div id="legend"><ul>
<li><svg width="14" height="14" viewBox="-7 -7 14 14"><circle class="m" r="3.5"/></svg>year of birth or christening</li>
<li><svg width="14" height="14" viewBox="-7 -7 14 14" class="estimated"><circle class="m" r="3.5"/></svg>* year estimated from a child's year</li>
<li><svg width="14" height="14" viewBox="-7 -7 14 14"><path class="m" d="M0-4.5L4.5 0 0 4.5-4.5 0Z"/></svg>circa; <svg width="14" height="14" viewBox="-7 -7 14 14"><path class="m" d="M-4-4L4 0-4 4Z"/></svg><svg width="14" height="14" viewBox="-7 -7 14 14"><path class="m" d="M4-4L-4 0 4 4Z"/></svg>before, after (pointing to those years); <svg width="14" height="14" viewBox="-7 -7 14 14"><path class="m" d="M-3.5-3.5H3.5V3.5H-3.5Z"/></svg>date written as estimated</li>
<li><svg width="24" height="14" viewBox="0 -7 24 14"><path class="lines" d="M0 -3H20M10 -3V7"/></svg>a mother's line joins her child's at the parents' marriage year</li>
<li><svg width="24" height="14" viewBox="0 -7 24 14"><path class="lines" d="M0 0H20"/></svg>each line: a person, his father, his father's father ...</li>
<li><svg width="30" height="14" viewBox="0 -7 30 14"><text x="0" y="4" text-decoration="underline">=14</text></svg>drawn before on line 14: a click goes there</li>
<li><svg width="24" height="14" viewBox="0 -7 24 14"></svg>a line without a join: the mother's marriage has no date (u=C joins it)</li>
<li><svg width="24" height="14" viewBox="0 -7 24 14"><rect class="life" x="0" y="2" width="22" height="3" fill="#16365f"/></svg>lifespan, from birth to death where the file has both</li>
<li><svg width="24" height="14" viewBox="0 -7 24 14"></svg>a colour for each paternal line</li>
</ul></div>
<div id="print"></div>
)body";

// Reads the data by position, so its indexes must change with HtmlChartWriter::Line: a person is
// ten numbers (0 to 9), three strings (10 to 12), then four date and place pairs (13 to 20). Flags
// of 34 mean a repeat (2) with qualifier 34 >> 5 = 1, the second marker. drawingAfter searches by
// halves, so a subject's drawings must arrive in rising order; 0 stands for no drawing. render
// keeps just the rows in view and two either side. zoomAt holds the pointed spot still: at x 100,
// tx 0, doubling scale 1 gives tx -100, and 100 * 2 - 100 is 100 again.
constexpr std::string_view kPageScript = R"script(
(function () {
'use strict';
var data = JSON.parse(document.getElementById('chart-data').textContent);
var NS = 'http://www.w3.org/2000/svg';
var COL = data.grid[0], ROW = data.grid[1], MARGIN = data.grid[2], COLOURS = data.grid[3];
// The label's Ahnentafel number: right-aligned in a field of so many columns,
// the surname after a blank.
var NUMBER_FIELD = data.grid[4], NUMBER_LABEL = data.grid[5];
var F_ESTIMATED = 1, F_REPEAT = 2, F_UNDER = 4, F_SHORTENED = 8, F_FEMALE = 16;
var SCALE_HEIGHT = 34;
var lines = data.lines;
var firstColumn = data.labelWidth + 1;
var width = MARGIN + data.maxCols * COL + MARGIN;
var view = document.getElementById('view');
var world = document.getElementById('world');
var chart = document.getElementById('chart');
var scaleBar = document.getElementById('scale');
var findBox = document.getElementById('find');
var found = document.getElementById('found');
var panel = document.getElementById('panel');
document.getElementById('heading').textContent = data.heading;

function svg(name, attributes, parent) {
  var node = document.createElementNS(NS, name);
  for (var key in attributes) node.setAttribute(key, attributes[key]);
  if (parent) parent.appendChild(node);
  return node;
}
function html(name, text, parent) {
  var node = document.createElement(name);
  if (text !== undefined) node.textContent = text;
  if (parent) parent.appendChild(node);
  return node;
}

// The persons by drawing; a person's parents and child as drawings.
var persons = [];
var bySubject = new Map();
lines.forEach(function (line, li) {
  line[4].forEach(function (p) {
    var q = {line: li, d: p[0], x: p[1], year: p[2], flags: p[3], ahn: p[4], firstDrawing: p[5],
             firstLine: p[6], subject: p[7], father: p[8], mother: p[9], text: p[10],
             name: p[11], folded: p[12], born: [p[13], p[14]], christened: [p[15], p[16]],
             died: [p[17], p[18]], wedding: [p[19], p[20]], fatherD: 0, motherD: 0, childD: 0};
    persons[q.d] = q;
    if (!bySubject.has(q.subject)) bySubject.set(q.subject, []);
    bySubject.get(q.subject).push(q.d);
  });
});
function drawingAfter(subject, d) {
  var list = bySubject.get(subject);
  if (!list) return 0;
  var lo = 0, hi = list.length;
  while (lo < hi) { var mid = (lo + hi) >> 1; if (list[mid] <= d) lo = mid + 1; else hi = mid; }
  return lo < list.length ? list[lo] : 0;
}
persons.forEach(function (q) {
  if (q.flags & F_REPEAT) return;
  // The father follows at once on his son's line; the mother comes later.
  var f = persons[q.d + 1];
  if (q.father && f && f.subject === q.father && f.line === q.line) { q.fatherD = f.d; f.childD = q.d; }
  if (q.mother) {
    var m = drawingAfter(q.mother, q.d);
    if (m && !persons[m].childD) { q.motherD = m; persons[m].childD = q.d; }
  }
});

function yearOf(date) {
  var m = /(-?\d+)(?:\/\d+)?\s*$/.exec(date || '');
  return m ? parseInt(m[1], 10) : null;
}
function yearX(year) {
  var cols = (data.reverse ? year - data.startYear : data.startYear - year) / data.yearsPerCol;
  return MARGIN + (firstColumn - 1 + cols) * COL;
}
function axisYear(p) {
  var step = (p - firstColumn) * data.yearsPerCol;
  return data.reverse ? data.startYear + step : data.startYear - step;
}
var decades = [];
for (var p = firstColumn; p <= data.maxCols; ++p) if (axisYear(p) % 10 === 0) decades.push(p);

// The marker shapes, made once and copied.
var markers = data.markers.map(function (markup) {
  var g = svg('g', {});
  g.innerHTML = markup;
  return g.firstChild;
});

// What is marked: the persons the find box matches, and the one gone to.
var matches = [], matchSet = new Set(), current = 0, lifespans = false;

function personText(q) {
  var text = q.text;
  if (q.flags & F_SHORTENED) text += '\u2026';
  if (q.firstLine) text += '=' + q.firstLine;
  return text;
}
function drawRow(li, parent, top) {
  var line = lines[li];
  var g = svg('g', {'class': 'row c' + (li % COLOURS), transform: 'translate(0 ' + top + ')'}, parent);
  var labelY = ROW / 2 + 4;
  var at = MARGIN;
  if (data.ahnentafel) {
    if (line[0] > 0) svg('text', {'class': 'label', 'text-anchor': 'end', x: MARGIN + NUMBER_FIELD * COL - 2, y: labelY}, g).textContent = line[0];
    at += NUMBER_LABEL * COL;
  }
  var room = Math.max(0, Math.min(data.labelWidth, data.maxCols) - (data.ahnentafel ? NUMBER_LABEL : 0));
  // Cut by letters, never inside one.
  if (room > 0 && line[1]) svg('text', {'class': 'label', x: at, y: labelY}, g).textContent = Array.from(line[1]).slice(0, room).join('');
  if (line[2]) svg('path', {'class': 'lines', d: line[2]}, g);
  if (line[3]) svg('path', {'class': 'joins', d: line[3]}, g);
  line[4].forEach(function (p) {
    var q = persons[p[0]];
    if (q.x < 0) return;
    if (lifespans) {
      var born = yearOf(q.born[0]) || yearOf(q.christened[0]), died = yearOf(q.died[0]);
      if (born !== null && died !== null) {
        var x1 = yearX(born), x2 = yearX(died);
        svg('rect', {'class': 'life', x: Math.min(x1, x2), y: ROW - 4, width: Math.max(1, Math.abs(x2 - x1)), height: 3}, g);
      }
    }
    var classes = 'person ' + (q.flags & F_ESTIMATED ? 'estimated' : 'dated');
    if (q.flags & F_REPEAT) classes += ' repeat';
    if (q.flags & F_UNDER) classes += ' under';
    if (matchSet.has(q.d)) classes += ' match';
    if (q.d === current) classes += ' current';
    var pg = svg('g', {'class': classes, id: 'd' + q.d, 'data-d': q.d, transform: 'translate(' + q.x + ' ' + ROW / 2 + ')'}, g);
    svg('title', {}, pg).textContent = q.name;
    pg.appendChild(markers[(q.flags >> 5) & 7].cloneNode(true));
    svg('text', {x: 6, y: 4}, pg).textContent = personText(q);
  });
  return g;
}

// The view: chart x and y to the screen as x * scale + tx, y * scale + ty.
var scale = 1, tx = 0, ty = 0, fitScale = 1;
var rows = new Map(), grid = svg('path', {'class': 'decade'}, world), rowLayer = svg('g', {}, world);
function viewSize() { return {w: view.clientWidth || 1, h: view.clientHeight || 1}; }
function clampView() {
  var size = viewSize();
  var contentH = lines.length * ROW * scale, contentW = width * scale;
  var minTx = Math.min(0, size.w - contentW) - size.w / 2, maxTx = size.w / 2;
  var minTy = Math.min(0, size.h - contentH) - size.h / 2, maxTy = size.h / 2;
  tx = Math.min(maxTx, Math.max(minTx, tx));
  ty = Math.min(maxTy, Math.max(minTy, ty));
}
function render() {
  clampView();
  var size = viewSize();
  world.setAttribute('transform', 'translate(' + tx + ' ' + ty + ') scale(' + scale + ')');
  var first = Math.max(0, Math.floor(-ty / (ROW * scale)) - 2);
  var last = Math.min(lines.length - 1, Math.ceil((size.h - ty) / (ROW * scale)) + 2);
  rows.forEach(function (g, li) { if (li < first || li > last) { g.remove(); rows.delete(li); } });
  for (var li = first; li <= last; ++li) if (!rows.has(li)) rows.set(li, drawRow(li, rowLayer, li * ROW));
  var d = '';
  var top = first * ROW, bottom = (last + 1) * ROW;
  decades.forEach(function (p) { var x = MARGIN + (p - 1) * COL; d += 'M' + x + ' ' + top + 'V' + bottom; });
  grid.setAttribute('d', d);
  drawScale(size.w);
}
function redrawRows() { rows.forEach(function (g) { g.remove(); }); rows.clear(); render(); }
function drawScale(w) {
  scaleBar.textContent = '';
  if (decades.length === 0) return;
  var spacing = (decades.length > 1 ? (decades[1] - decades[0]) * COL : COL * 10) * scale;
  var every = 1;
  [1, 2, 5, 10, 20, 50, 100].some(function (n) { every = n; return spacing * n >= 40; });
  decades.forEach(function (p) {
    var year = axisYear(p);
    var x = (MARGIN + (p - 1) * COL) * scale + tx;
    if (x < -40 || x > w + 40) return;
    var labelled = (year / 10) % every === 0;
    svg('path', {'class': 'decade', d: 'M' + x + ' ' + (labelled ? 18 : 26) + 'V' + SCALE_HEIGHT}, scaleBar);
    if (labelled) svg('text', {'class': 'year', x: x, y: 14, 'text-anchor': 'middle'}, scaleBar).textContent = year;
  });
}
function fit() {
  var size = viewSize();
  fitScale = size.w / width;
  scale = fitScale;
  tx = 0;
  ty = 0;
  render();
}
function zoomAt(x, y, factor) {
  var next = Math.min(fitScale * 16, Math.max(fitScale / 4, scale * factor));
  tx = x - (x - tx) * next / scale;
  ty = y - (y - ty) * next / scale;
  scale = next;
  render();
}
function zoomCentre(factor) { var size = viewSize(); zoomAt(size.w / 2, size.h / 2, factor); }
function pan(dx, dy) { tx += dx; ty += dy; render(); }

function goTo(d) {
  var q = persons[d];
  if (!q) return;
  var size = viewSize();
  var x = q.x < 0 ? width / 2 : q.x;
  tx = size.w / 2 - x * scale;
  ty = size.h / 2 - (q.line * ROW + ROW / 2) * scale;
  current = d;
  redrawRows();
}
function goToLine(n) {
  var size = viewSize();
  ty = size.h / 2 - ((n - 1) * ROW + ROW / 2) * scale;
  render();
}

// Finding: the name is folded as the search for names folds it.
function fold(text) {
  var out = '';
  for (var c of text) {
    var folded = data.fold[c];
    if (folded === undefined) {
      folded = c.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
      var again = '';
      for (var k of folded) again += data.fold[k] !== undefined ? data.fold[k] : k;
      folded = again;
    }
    out += folded;
  }
  return out;
}
var matchAt = -1;
function find() {
  var wanted = fold(findBox.value.trim());
  matches = [];
  matchSet = new Set();
  matchAt = -1;
  if (wanted) persons.forEach(function (q) { if (q.x >= 0 && q.folded.indexOf(wanted) >= 0) { matches.push(q.d); matchSet.add(q.d); } });
  found.textContent = wanted ? matches.length + ' found' : '';
  redrawRows();
}
function nextMatch(step) {
  if (matches.length === 0) return;
  matchAt = (matchAt + step + matches.length) % matches.length;
  found.textContent = (matchAt + 1) + ' of ' + matches.length;
  goTo(matches[matchAt]);
}

function eventText(event) {
  return [event[0], event[1]].filter(Boolean).join(', ');
}
function personLink(d, parent) {
  var q = persons[d];
  var a = html('a', q.name, parent);
  a.href = '#d' + d;
  a.addEventListener('click', function (e) { e.preventDefault(); goTo(d); showPanel(d); });
}
function showPanel(d) {
  var q = persons[d];
  if (!q) return;
  panel.textContent = '';
  var close = html('button', '\u00d7', panel);
  close.className = 'close';
  close.title = 'Close (Esc)';
  close.addEventListener('click', hidePanel);
  html('h2', q.name, panel);
  var list = html('dl', undefined, panel);
  function row(term, value) {
    if (value === '' || value === null || value === undefined) return null;
    html('dt', term, list);
    var dd = html('dd', typeof value === 'string' || typeof value === 'number' ? String(value) : undefined, list);
    if (typeof value === 'function') value(dd);
    return dd;
  }
  row('born', eventText(q.born));
  row('christened', eventText(q.christened));
  row('died', eventText(q.died));
  if (q.childD) row('married', eventText(persons[q.childD].wedding));
  row('year used', q.year ? q.year + (q.flags & F_ESTIMATED ? ', estimated from a child\'s year' : '') : '');
  if (q.ahn) row('Ahnentafel', q.ahn);
  row('line', q.line + 1);
  if (q.firstDrawing) row('drawn before', function (dd) {
    var a = html('a', 'on line ' + q.firstLine, dd);
    a.href = '#d' + q.firstDrawing;
    a.addEventListener('click', function (e) { e.preventDefault(); goToRepeat(q); });
  });
  if (q.fatherD) row('father', function (dd) { personLink(q.fatherD, dd); });
  if (q.motherD) row('mother', function (dd) { personLink(q.motherD, dd); });
  panel.hidden = false;
}
function hidePanel() { panel.hidden = true; view.focus(); }
function goToRepeat(q) {
  if (persons[q.firstDrawing]) goTo(q.firstDrawing); else goToLine(q.firstLine);
}

// The pointer: a drag pans, a click on a person opens his record, on a
// repeat goes to the drawing its mark names; the wheel and a pinch zoom.
var pointers = new Map(), dragged = false, pressed = null;
view.addEventListener('pointerdown', function (e) {
  pointers.set(e.pointerId, {x: e.clientX, y: e.clientY});
  pressed = e.target.closest ? e.target.closest('.person') : null;
  dragged = false;
  view.focus();
});
view.addEventListener('pointermove', function (e) {
  var last = pointers.get(e.pointerId);
  if (!last) return;
  if (pointers.size === 2) {
    var all = Array.from(pointers.values());
    pointers.set(e.pointerId, {x: e.clientX, y: e.clientY});
    var now = Array.from(pointers.values());
    var before = Math.hypot(all[0].x - all[1].x, all[0].y - all[1].y);
    var after = Math.hypot(now[0].x - now[1].x, now[0].y - now[1].y);
    var box = view.getBoundingClientRect();
    if (before > 0) zoomAt((now[0].x + now[1].x) / 2 - box.left, (now[0].y + now[1].y) / 2 - box.top, after / before);
    dragged = true;
    return;
  }
  var dx = e.clientX - last.x, dy = e.clientY - last.y;
  if (!dragged && Math.abs(dx) + Math.abs(dy) < 4) return;
  if (!dragged) view.setPointerCapture(e.pointerId);
  dragged = true;
  view.classList.add('dragging');
  pointers.set(e.pointerId, {x: e.clientX, y: e.clientY});
  pan(dx, dy);
});
function pointerEnd(e) {
  pointers.delete(e.pointerId);
  view.classList.remove('dragging');
}
view.addEventListener('pointerup', pointerEnd);
view.addEventListener('pointercancel', pointerEnd);
view.addEventListener('click', function (e) {
  var node = pressed;
  pressed = null;
  if (dragged || !node) return;
  var q = persons[Number(node.getAttribute('data-d'))];
  if (q.flags & F_REPEAT) goToRepeat(q); else { current = q.d; redrawRows(); }
  showPanel(q.flags & F_REPEAT && persons[q.firstDrawing] ? q.firstDrawing : q.d);
});
view.addEventListener('wheel', function (e) {
  e.preventDefault();
  var box = view.getBoundingClientRect();
  var delta = e.deltaMode === 1 ? e.deltaY * 16 : e.deltaY;
  zoomAt(e.clientX - box.left, e.clientY - box.top, Math.exp(-delta * 0.0015));
}, {passive: false});

// The keyboard alone does all of it.
findBox.addEventListener('input', find);
findBox.addEventListener('keydown', function (e) {
  if (e.key === 'Enter') { e.preventDefault(); nextMatch(e.shiftKey ? -1 : 1); }
  else if (e.key === 'Escape') { e.preventDefault(); view.focus(); }
});
document.addEventListener('keydown', function (e) {
  if (e.target === findBox || e.ctrlKey || e.metaKey || e.altKey) return;
  if (e.target.tagName === 'BUTTON' && (e.key === 'Enter' || e.key === ' ')) return;
  var step = 60;
  switch (e.key) {
    case '/': findBox.focus(); findBox.select(); break;
    case '+': case '=': zoomCentre(1.25); break;
    case '-': case '_': zoomCentre(0.8); break;
    case '0': fit(); break;
    case 'ArrowLeft': pan(step, 0); break;
    case 'ArrowRight': pan(-step, 0); break;
    case 'ArrowUp': pan(0, step); break;
    case 'ArrowDown': pan(0, -step); break;
    case 'PageUp': pan(0, viewSize().h * 0.9); break;
    case 'PageDown': pan(0, -viewSize().h * 0.9); break;
    case 'Enter': if (current) showPanel(current); break;
    case 'Escape': if (!panel.hidden) hidePanel(); break;
    case 'l': case 'L': toggleLifespans(); break;
    case '?': toggleLegend(); break;
    default: return;
  }
  e.preventDefault();
});
function toggleLifespans() {
  lifespans = !lifespans;
  document.getElementById('lifespans').setAttribute('aria-pressed', String(lifespans));
  redrawRows();
}
function toggleLegend() {
  var legend = document.getElementById('legend');
  legend.hidden = !legend.hidden;
  document.getElementById('legend-button').setAttribute('aria-pressed', String(!legend.hidden));
}
document.getElementById('zoom-in').addEventListener('click', function () { zoomCentre(1.25); });
document.getElementById('zoom-out').addEventListener('click', function () { zoomCentre(0.8); });
document.getElementById('fit').addEventListener('click', fit);
document.getElementById('lifespans').addEventListener('click', toggleLifespans);
document.getElementById('legend-button').addEventListener('click', toggleLegend);
document.getElementById('print-button').addEventListener('click', function () { window.print(); });
window.addEventListener('resize', function () { var keep = scale / fitScale; fitScale = viewSize().w / width; scale = fitScale * keep; render(); });

// Printing: the whole chart, the width of a landscape page, in pages each
// with the heading and the year scale.
var PRINT_SCALE = 40;
function printScale(parent) {
  svg('rect', {x: 0, y: 0, width: width, height: PRINT_SCALE, fill: '#fff'}, parent);
  decades.forEach(function (p) {
    var x = MARGIN + (p - 1) * COL;
    svg('text', {'class': 'year', transform: 'translate(' + (x + 4) + ' ' + (PRINT_SCALE - 3) + ') rotate(-90)'}, parent).textContent = axisYear(p);
  });
}
function buildPrint() {
  var box = document.getElementById('print');
  box.textContent = '';
  // A landscape A4 page within its margins is 277 by 190 mm; the heading
  // takes some 8 mm of it.
  var perPage = Math.max(1, Math.floor((width * 182 / 277 - PRINT_SCALE) / ROW));
  for (var from = 0; from < Math.max(lines.length, 1); from += perPage) {
    var count = Math.min(perPage, lines.length - from);
    var page = html('section', undefined, box);
    page.className = 'page';
    html('h1', data.heading, page);
    var height = PRINT_SCALE + Math.max(count, 0) * ROW + 4;
    var s = svg('svg', {viewBox: '0 0 ' + width + ' ' + height, 'class': 'print-page'}, page);
    printScale(s);
    var d = '';
    decades.forEach(function (p) { var x = MARGIN + (p - 1) * COL; d += 'M' + x + ' ' + PRINT_SCALE + 'V' + height; });
    svg('path', {'class': 'decade', d: d}, s);
    for (var li = from; li < from + count; ++li) drawRow(li, s, PRINT_SCALE + (li - from) * ROW);
  }
}
window.addEventListener('beforeprint', buildPrint);
window.addEventListener('afterprint', function () { document.getElementById('print').textContent = ''; });

// For tests and for other scripts: the view and what is marked.
window.korva = {
  state: function () {
    return {scale: scale, fitScale: fitScale, tx: tx, ty: ty, width: width, lines: lines.length,
            current: current, matches: matches.slice(),
            shown: persons.filter(function (q) { return q.x >= 0; }).length};
  },
  person: function (d) { var q = persons[d]; return q ? {line: q.line + 1, name: q.name, x: q.x, father: q.fatherD, mother: q.motherD, firstDrawing: q.firstDrawing, firstLine: q.firstLine} : null; },
  buildPrint: buildPrint
};
fit();
view.focus();
// When the first view was drawn, counted from the page's start: the frame
// after it shows it.
requestAnimationFrame(function () { setTimeout(function () { window.korva.firstView = performance.now(); }, 0); });
})();
)script";
