// Opens the HTML page in chromium at a phone's, a laptop's and a wide
// screen's width and checks what a reader gets: no error and no request,
// nothing wider than the screen (a table may scroll inside its own box),
// the content using the width of a wide screen, one day-chart mark per day
// with the JSON's counts, the top files in the JSON's order with bars that
// shrink down the table, share bars as long as their shares and sorted by
// them, and one CPS line per protocol with a point per speed it has
// downloads at.
//   node html_page_test.mjs PAGE.html FIGURES.json SCREENSHOT_DIR
// Exits 77 (skipped) when chromium or playwright-core is missing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const SKIPPED = 77;
const WIDTHS = [390, 1280, 1920];
const WIDE = 1920;
// At a wide screen's width the content takes at least this much of it.
const LEAST_WIDE_SHARE = 2 / 3;
const HEIGHT = 900;
const PIXEL_TOLERANCE = 1;

function skip(reason) {
  console.log(`SKIPPED: ${reason}; make test (scripts/install-deps test) installs what it needs`);
  process.exit(SKIPPED);
}

function findOnPath(names) {
  for (const directory of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(directory, name);
      if (directory && existsSync(candidate)) return candidate;
    }
  }
  return null;
}

async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch {
    return null;
  }
}

// Everything measured inside the page, in CSS pixels.
function measure() {
  const shareBars = [...document.querySelectorAll('svg#share-chart rect.share-bar')].map((bar) => ({
    protocol: bar.parentElement.getAttribute('data-protocol'),
    shareTenths: Number(bar.getAttribute('data-share-tenths')),
    width: bar.getBoundingClientRect().width,
    trackWidth: bar.parentElement.querySelector('rect.share-track').getBoundingClientRect().width,
  }));
  const lines = [...document.querySelectorAll('svg#cps-chart .cps-line')].map((line) => ({
    protocol: line.getAttribute('data-protocol'),
    vertices: line.points.numberOfItems,
  }));
  const points = [...document.querySelectorAll('svg#cps-chart .cps-point')].map((point) =>
    point.getAttribute('data-protocol'));
  const dayBars = [...document.querySelectorAll('svg#day-chart rect.day-bar')].map((bar) => ({
    period: bar.getAttribute('data-period'),
    calls: Number(bar.getAttribute('data-calls')),
    downloads: Number(bar.getAttribute('data-downloads')),
    left: bar.getBoundingClientRect().left,
    height: bar.getBoundingClientRect().height,
  }));
  const dayPoints = document.querySelectorAll('svg#day-chart circle.day-calls').length;
  const fileRows = [...document.querySelectorAll('#top-files-table tbody tr')].map((row) => ({
    name: row.getAttribute('data-name'),
    downloads: Number(row.querySelector('td.number + th + td.number').textContent.replace(/,/g, '')),
    bar: row.querySelector('.row-bar-whole').getBoundingClientRect().width,
  }));
  const viewport = document.documentElement.clientWidth;
  const overflowing = [];
  for (const element of document.querySelectorAll('body *')) {
    // A box that scrolls sideways holds what is wider than the screen.
    if (element.parentElement.closest('.scroll')) continue;
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    if (box.left < -0.5 || box.right > viewport + 0.5) {
      overflowing.push(`${element.tagName.toLowerCase()}${element.id ? '#' + element.id : ''}` +
                       ` from ${box.left.toFixed(1)} to ${box.right.toFixed(1)}`);
    }
  }
  const main = document.querySelector('main').getBoundingClientRect();
  return { shareBars, lines, points, dayBars, dayPoints, fileRows, viewport, mainWidth: main.width,
           scrollWidth: document.documentElement.scrollWidth, overflowing };
}

function checkShares(measured, expected, fail) {
  const tenthsOf = (protocol) => Math.round(protocol.share_percent * 10);
  // Largest share first; equal shares in the order the audit lists them.
  const byShare = expected.protocols.map((protocol, slot) => ({ protocol, slot }))
    .sort((a, b) => tenthsOf(b.protocol) - tenthsOf(a.protocol) || a.slot - b.slot)
    .map((entry) => entry.protocol.name);
  const barNames = measured.shareBars.map((bar) => bar.protocol);
  if (JSON.stringify(barNames) !== JSON.stringify(byShare)) fail(`share bars ${barNames}, by share ${byShare}`);
  for (const bar of measured.shareBars) {
    const protocol = expected.protocols.find((candidate) => candidate.name === bar.protocol);
    if (protocol && tenthsOf(protocol) !== bar.shareTenths) {
      fail(`${bar.protocol}'s bar says ${bar.shareTenths} tenths, the audit ${tenthsOf(protocol)}`);
    }
    const length = (bar.trackWidth * (protocol ? tenthsOf(protocol) : bar.shareTenths)) / 1000;
    if (Math.abs(bar.width - length) > PIXEL_TOLERANCE) {
      fail(`${bar.protocol}'s bar is ${bar.width.toFixed(2)} px long, its share gives ${length.toFixed(2)} px`);
    }
  }
}

function checkCpsChart(measured, expected, fail) {
  const names = expected.protocols.map((protocol) => protocol.name);
  const lineNames = measured.lines.map((line) => line.protocol);
  if (JSON.stringify(lineNames) !== JSON.stringify(names)) fail(`CPS lines ${lineNames} for protocols ${names}`);
  for (const protocol of expected.protocols) {
    const speeds = protocol.speeds.filter((speed) => speed.downloads > 0).length;
    const points = measured.points.filter((name) => name === protocol.name).length;
    const line = measured.lines.find((candidate) => candidate.protocol === protocol.name);
    if (points !== speeds) fail(`${protocol.name} has ${points} points for ${speeds} speeds with downloads`);
    if (line && line.vertices !== speeds) fail(`${protocol.name}'s line has ${line.vertices} vertices for ${speeds} speeds`);
  }
}

// The demo board's days span less than 120 days: a mark per day with calls.
function checkDayChart(measured, expected, fail) {
  const days = expected.days.filter((day) => day.calls > 0 || day.downloads > 0);
  const bars = measured.dayBars;
  if (bars.length !== days.length) fail(`${bars.length} day marks for ${days.length} days`);
  if (measured.dayPoints !== days.length) fail(`${measured.dayPoints} call points for ${days.length} days`);
  days.forEach((day, index) => {
    const bar = bars[index];
    if (!bar) return;
    if (bar.period !== day.date || bar.calls !== day.calls || bar.downloads !== day.downloads) {
      fail(`day mark ${index}: ${bar.period} ${bar.calls} calls ${bar.downloads} downloads, the JSON ` +
           `${day.date} ${day.calls} calls ${day.downloads} downloads`);
    }
    if (index > 0 && bars[index - 1] && !(bar.left > bars[index - 1].left)) fail(`day mark ${index} is not right of the one before`);
  });
  const most = Math.max(...bars.map((bar) => bar.downloads));
  const tallest = Math.max(...bars.map((bar) => bar.height));
  for (const bar of bars) {
    const height = (tallest * bar.downloads) / most;
    if (bar.downloads === most || height < 2) continue;
    if (Math.abs(bar.height - height) > tallest * 0.2) fail(`the bar of ${bar.period} is out of scale`);
  }
}

function checkTopFiles(measured, expected, fail) {
  const shown = expected.files.slice(0, 20);
  const names = measured.fileRows.map((row) => row.name);
  if (JSON.stringify(names) !== JSON.stringify(shown.map((file) => file.name))) {
    fail(`top files ${names}, the JSON ${shown.map((file) => file.name)}`);
  }
  measured.fileRows.forEach((row, index) => {
    if (shown[index] && row.downloads !== shown[index].downloads) fail(`${row.name}: ${row.downloads} downloads shown`);
    if (index > 0 && row.bar > measured.fileRows[index - 1].bar + PIXEL_TOLERANCE) {
      fail(`${row.name}'s bar is longer than the one above it`);
    }
    const length = (measured.fileRows[0].bar * row.downloads) / measured.fileRows[0].downloads;
    if (Math.abs(row.bar - length) > PIXEL_TOLERANCE) fail(`${row.name}'s bar is ${row.bar} px, its count gives ${length}`);
  });
}

function check(width, measured, expected, problems) {
  const fail = (text) => problems.push(`${width} px: ${text}`);
  checkShares(measured, expected, fail);
  checkCpsChart(measured, expected, fail);
  checkDayChart(measured, expected, fail);
  checkTopFiles(measured, expected, fail);
  if (measured.scrollWidth > measured.viewport) fail(`the page scrolls to ${measured.scrollWidth} px`);
  for (const element of measured.overflowing) fail(`${element} lies outside the viewport`);
  if (width === WIDE && measured.mainWidth < measured.viewport * LEAST_WIDE_SHARE) {
    fail(`the content is ${measured.mainWidth.toFixed(0)} px wide of ${measured.viewport}`);
  }
}

async function main() {
  const [pagePath, figuresPath, screenshotDir] = process.argv.slice(2);
  if (!pagePath || !figuresPath || !screenshotDir) {
    console.error('usage: node html_page_test.mjs PAGE.html FIGURES.json SCREENSHOT_DIR');
    process.exit(2);
  }
  const chromium = findOnPath(['chromium', 'chromium-browser']);
  if (!chromium) skip('no chromium on PATH');
  const playwright = await loadPlaywright();
  if (!playwright) skip('playwright-core is not installed');
  try {
    execFileSync(chromium, ['--version'], { stdio: 'ignore' });
  } catch {
    skip(`${chromium} does not run`);
  }

  const expected = JSON.parse(readFileSync(figuresPath, 'utf8'));
  const pageUrl = pathToFileURL(resolve(pagePath)).href;
  const userDataDir = mkdtempSync(join(tmpdir(), 'baudstat-chromium-'));
  const problems = [];
  const context = await playwright.chromium.launchPersistentContext(userDataDir, {
    executablePath: chromium,
    headless: true,
    // The sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    for (const width of WIDTHS) {
      const page = await context.newPage();
      await page.setViewportSize({ width, height: HEIGHT });
      page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`${width} px: console error: ${message.text()}`);
      });
      page.on('pageerror', (error) => problems.push(`${width} px: page error: ${error.message}`));
      page.on('requestfailed', (request) => problems.push(`${width} px: failed request ${request.url()}`));
      // The page is self-contained: the only request is for the page itself.
      page.on('request', (request) => {
        if (request.url() !== pageUrl) problems.push(`${width} px: request for ${request.url()}`);
      });
      await page.goto(pageUrl, { waitUntil: 'load' });
      check(width, await page.evaluate(measure), expected, problems);
      const screenshot = join(screenshotDir, `html-page-${width}.png`);
      await page.screenshot({ path: screenshot, fullPage: true });
      console.log(`screenshot: ${screenshot}`);
      await page.close();
    }
  } finally {
    await context.close();
    rmSync(userDataDir, { recursive: true, force: true });
  }
  for (const problem of problems) console.error(problem);
  if (problems.length > 0) process.exit(1);
  console.log(`checked ${expected.protocols.length} protocols and ${expected.days.length} days at ${WIDTHS.join(', ')} px`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
