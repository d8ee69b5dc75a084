// Opens the HTML page in chromium at a phone's and a desktop's width and
// checks what a reader gets: no error and no request, share bars as long as
// their shares, one CPS line per protocol with a point per speed it has
// downloads at, and nothing wider than a phone's screen.
//   node html_page_test.mjs PAGE.html FIGURES.json SCREENSHOT_DIR
// Exits 77 (skipped) when chromium or playwright-core is missing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const SKIPPED = 77;
const WIDTHS = [360, 1280];
const HEIGHT = 900;
const PIXEL_TOLERANCE = 1;

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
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
  const viewport = document.documentElement.clientWidth;
  const overflowing = [];
  for (const element of document.querySelectorAll('body *')) {
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    if (box.left < -0.5 || box.right > viewport + 0.5) {
      overflowing.push(`${element.tagName.toLowerCase()}${element.id ? '#' + element.id : ''}` +
                       ` from ${box.left.toFixed(1)} to ${box.right.toFixed(1)}`);
    }
  }
  return { shareBars, lines, points, viewport, scrollWidth: document.documentElement.scrollWidth, overflowing };
}

function check(width, measured, expected, problems) {
  const fail = (text) => problems.push(`${width} px: ${text}`);
  const names = expected.protocols.map((protocol) => protocol.name);

  const barNames = measured.shareBars.map((bar) => bar.protocol);
  if (JSON.stringify(barNames) !== JSON.stringify(names)) fail(`share bars ${barNames} for protocols ${names}`);
  for (const bar of measured.shareBars) {
    const protocol = expected.protocols.find((candidate) => candidate.name === bar.protocol);
    if (protocol && Math.round(protocol.share_percent * 10) !== bar.shareTenths) {
      fail(`${bar.protocol}'s bar says ${bar.shareTenths} tenths, the audit ${Math.round(protocol.share_percent * 10)}`);
    }
    const length = (bar.trackWidth * (protocol ? Math.round(protocol.share_percent * 10) : bar.shareTenths)) / 1000;
    if (Math.abs(bar.width - length) > PIXEL_TOLERANCE) {
      fail(`${bar.protocol}'s bar is ${bar.width.toFixed(2)} px long, its share gives ${length.toFixed(2)} px`);
    }
  }

  const lineNames = measured.lines.map((line) => line.protocol);
  if (JSON.stringify(lineNames) !== JSON.stringify(names)) fail(`CPS lines ${lineNames} for protocols ${names}`);
  for (const protocol of expected.protocols) {
    const speeds = protocol.speeds.filter((speed) => speed.downloads > 0).length;
    const points = measured.points.filter((name) => name === protocol.name).length;
    const line = measured.lines.find((candidate) => candidate.protocol === protocol.name);
    if (points !== speeds) fail(`${protocol.name} has ${points} points for ${speeds} speeds with downloads`);
    if (line && line.vertices !== speeds) fail(`${protocol.name}'s line has ${line.vertices} vertices for ${speeds} speeds`);
  }

  if (width === WIDTHS[0]) {
    if (measured.scrollWidth > measured.viewport) fail(`the page scrolls to ${measured.scrollWidth} px`);
    for (const element of measured.overflowing) fail(`${element} lies outside the viewport`);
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
  if (!playwright) skip('playwright-core is not installed (npm ci in tests/browser)');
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
  console.log(`checked ${expected.protocols.length} protocols at ${WIDTHS.join(' and ')} px`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
