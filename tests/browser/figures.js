// Figures of the browser game on this machine, one run each (not a test: nothing is asserted):
// the first load's transfer size, the time from opening the page to its first frame, frame times
// over 1,200 frames of play, the page's memory, and the CPU share while the game screen is idle (only
// the hint pulsing); with MC_DESKTOP also the desktop window's cold start and idle CPU share.
// Run by scripts/web-figures.sh; prints one JSON object.
// MC_WEB_PAGE, MC_REDEEM_SERVER: as for the tests; MC_DESKTOP: the desktop game (xvfb-run is used).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from './browser.js';
import { PHONE, node, openGame, tapCell, tapNode, wait, waitNode } from './game_page.js';
import { KEY, startPageServer } from './page_server.js';

const SEED = 7;
const FRAMES = 1200;
const IDLE_SETTLE_MS = 5000;  // the hint starts pulsing 2 s after the last tap
const IDLE_MS = 20000;
const TICKS = 100;  // clock ticks a second in /proc (getconf CLK_TCK on Linux)

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const round = (value, places = 2) => Number(value.toFixed(places));

// Every process below `root` (itself included): pid -> {cpu ticks, peak resident KiB, its share of
// resident memory, kind}.
function processTree(root) {
  const all = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const status = readFileSync(`/proc/${name}/status`, 'utf8');
      const cmdline = readFileSync(`/proc/${name}/cmdline`, 'utf8');
      const rollup = readFileSync(`/proc/${name}/smaps_rollup`, 'utf8');
      all.set(Number(name), {
        ppid: Number(fields[1]),
        cpu: Number(fields[11]) + Number(fields[12]),
        peakKiB: Number((status.match(/VmHWM:\s+(\d+)/) || [0, 0])[1]),
        // Its share of the pages it holds with others (the browser's code, shared memory).
        proportionalKiB: Number((rollup.match(/Pss:\s+(\d+)/) || [0, 0])[1]),
        kind: (cmdline.match(/--type=([a-z-]+)/) || [null, 'main'])[1],
        name: cmdline.split('\0')[0].split('/').pop(),
      });
    } catch {
      // the process ended meanwhile
    }
  }
  const inside = new Map();
  const walk = (pid) => {
    if (!all.has(pid) || inside.has(pid)) return;
    inside.set(pid, all.get(pid));
    for (const [child, info] of all) if (info.ppid === pid) walk(child);
  };
  walk(root);
  return inside;
}

// CPU share (% of one core) of each kind of process below `root` over `ms`.
async function cpuShare(root, ms, kindOf = (info) => info.kind) {
  const before = processTree(root);
  const start = Date.now();
  await wait(ms);
  const after = processTree(root);
  const seconds = (Date.now() - start) / 1000;
  const share = {};
  for (const [pid, info] of after) {
    const ticks = info.cpu - (before.get(pid)?.cpu ?? 0);
    const kind = kindOf(info);
    share[kind] = (share[kind] ?? 0) + (100 * ticks) / TICKS / seconds;
  }
  for (const kind of Object.keys(share)) share[kind] = round(share[kind], 1);
  share.total = round(Object.values(share).reduce((a, b) => a + b, 0), 1);
  return share;
}

function transferSizes(pageDir) {
  const files = ['index.html', 'page.js', 'mergecubes.js', 'mergecubes.wasm', 'mergecubes.data'];
  const sizes = {};
  let bytes = 0;
  let gzip = 0;
  for (const file of files) {
    const data = readFileSync(join(pageDir, file));
    const packed = gzipSync(data, { level: 9 }).length;
    sizes[file] = { bytes: data.length, gzip: packed };
    bytes += data.length;
    gzip += packed;
  }
  sizes.firstLoad = { bytes, gzip };
  return sizes;
}

// Frame times from the page's main loop (its work per frame) and the gaps between frame starts.
function recordFrames(page) {
  return page.evaluate(() => {
    const frames = (window.mcFrames = { work: [], starts: [] });
    let start = 0;
    Module.preMainLoop = () => {
      start = performance.now();
      frames.starts.push(start);
    };
    Module.postMainLoop = () => frames.work.push(performance.now() - start);
  });
}

async function play(page) {
  let random = 12345;  // a fixed sequence of cells
  const next = () => (random = (random * 1103515245 + 12345) % 2147483648) % 5;
  await page.evaluate(() => {
    window.mcFrames.work.length = 0;
    window.mcFrames.starts.length = 0;
  });
  // The hinted cell when there is a hint (it merges), else a cell of a fixed sequence.
  while ((await page.evaluate(() => window.mcFrames.work.length)) < FRAMES) {
    const hint = await node(page, 'Tips/Tips');
    if (hint.sprite) await page.touchscreen.tap(...hint.point);
    else await tapCell(page, next(), next());
    await wait(400);
  }
  const { work, starts } = await page.evaluate(() => window.mcFrames);
  const used = work.slice(0, FRAMES);
  const gaps = starts.slice(1, FRAMES).map((t, i) => t - starts[i]);
  return {
    frames: used.length,
    workMs: { median: round(quantile(used, 0.5)), p99: round(quantile(used, 0.99)) },
    intervalMs: { median: round(quantile(gaps, 0.5)), p99: round(quantile(gaps, 0.99)) },
  };
}

async function pageMemory(page, browserPid) {
  const inPage = await page.evaluate(() => ({
    wasmHeap: Module.HEAP8.buffer.byteLength,
    jsHeapUsed: performance.memory ? performance.memory.usedJSHeapSize : null,
  }));
  const peaks = {};
  const proportional = {};
  for (const info of processTree(browserPid).values()) {
    peaks[info.kind] = (peaks[info.kind] ?? 0) + info.peakKiB;
    proportional[info.kind] = (proportional[info.kind] ?? 0) + info.proportionalKiB;
  }
  return { ...inPage, peakResidentKiB: peaks, proportionalKiBAfterPlay: proportional };
}

// Opens the game on a fresh profile, the check-in closed: the game screen takes taps.
async function gameScreen(address, transfer) {
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  if (transfer) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (event) => (transfer.bytes += event.encodedDataLength));
  }
  await openGame(page, `${address}/?seed=${SEED}`);
  const firstFrameMs = await page.evaluate(() => window.mcPage.firstFrame);
  await tapNode(page, 'SignView/viewbox/CloseBtn', 'no check-in on a fresh start');
  await waitNode(page, 'SignView', (s) => !s.shown, 'the check-in did not close');
  return { browser, page, firstFrameMs };
}

async function browserFigures() {
  const pageDir = process.env.MC_WEB_PAGE;
  const server = await startPageServer({ settings: { redeem: { key: KEY } } });
  try {
    const figures = { transfer: transferSizes(pageDir) };
    const wire = { bytes: 0 };
    const played = await gameScreen(server.address, wire);
    try {
      figures.transfer.overTheWire = wire.bytes;  // the reference server compresses no wasm/data
      figures.firstFrameMs = round(played.firstFrameMs, 0);
      await recordFrames(played.page);
      figures.play = await play(played.page);
      figures.memory = await pageMemory(played.page, played.browser.process().pid);
    } finally {
      await played.browser.close();
    }
    const idle = await gameScreen(server.address);
    try {
      await recordFrames(idle.page);
      await wait(IDLE_SETTLE_MS);
      await idle.page.evaluate(() => (window.mcFrames.work.length = 0));
      figures.idleCpu = await cpuShare(idle.browser.process().pid, IDLE_MS);
      const frames = await idle.page.evaluate(() => window.mcFrames.work.length);
      figures.idleFramesPerSecond = round(frames / (IDLE_MS / 1000), 1);
    } finally {
      await idle.browser.close();
    }
    return figures;
  } finally {
    server.stop();
  }
}

// The desktop window under a virtual display: its cold start (its log's first-frame line) and its
// CPU share while the game screen is idle.
async function desktopFigures(game) {
  const data = mkdtempSync(join(tmpdir(), 'mc-desktop-'));
  const run = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', game, '--seed', String(SEED),
    '--data-dir', data, '--verbose'], { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  const ended = new Promise((resolve) => run.on('exit', resolve));
  try {
    let log = '';
    const coldStartMs = await new Promise((resolve, reject) => {
      const look = (chunk) => {
        log += chunk;
        const found = log.match(/first frame (\d+) ms after start/);
        if (found) resolve(Number(found[1]));
      };
      run.stdout.on('data', look);
      run.stderr.on('data', look);
      run.on('exit', (code) => reject(new Error(`the desktop game ended (${code}): ${log}`)));
    });
    await wait(IDLE_SETTLE_MS);
    const idleCpu = await cpuShare(run.pid, IDLE_MS, (info) => info.name);
    const renderer = (log.match(/sdl: renderer [^\n]*/) || [''])[0];
    return { coldStartMs, idleCpu, renderer };
  } finally {
    // xvfb-run, its display server and the game: the whole process group.
    process.kill(-run.pid, 'SIGTERM');
    await ended;
    rmSync(data, { recursive: true, force: true });
  }
}

const figures = { browser: await browserFigures() };
if (process.env.MC_DESKTOP) figures.desktop = await desktopFigures(process.env.MC_DESKTOP);
console.log(JSON.stringify(figures, null, 2));
