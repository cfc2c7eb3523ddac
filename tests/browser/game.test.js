// The browser game on a phone: the page from the reference redeem server, a portrait viewport at
// pixel ratio 3 with touch, a claim by touch, and the claim still there after a reload.
// MC_WEB_PAGE: the built page (build/web/page); MC_REDEEM_SERVER: the server's executable.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.js';

const KEY = 'test-key-0123456';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESIGN = { width: 720, height: 1334 };

let server;
let address;
let root;

// The server prints its address once it listens.
function startServer() {
  root = mkdtempSync(join(tmpdir(), 'mc-web-'));
  cpSync(process.env.MC_WEB_PAGE, root, { recursive: true });
  writeFileSync(join(root, 'settings.json'), JSON.stringify({ redeem: { key: KEY } }));
  const config = new URL('../../tools/redeem-server/sample_config.json', import.meta.url).pathname;
  server = spawn(process.env.MC_REDEEM_SERVER, ['--config', config, '--key', KEY, '--web-root', root],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let seen = '';
    const look = (chunk) => {
      seen += chunk;
      const found = seen.match(/http:\/\/127\.0\.0\.1:\d+/);
      if (found) resolve(found[0]);
    };
    server.stdout.on('data', look);
    server.stderr.on('data', look);
    server.on('exit', (code) => reject(new Error(`redeem-server ended (${code}): ${seen}`)));
  });
}

// A design point (720 x 1334, origin top-left) in the page's CSS pixels: the letterbox of the game.
function designToPage(x, y) {
  const scale = Math.min(PHONE.width / DESIGN.width, PHONE.height / DESIGN.height);
  return {
    x: (PHONE.width - DESIGN.width * scale) / 2 + x * scale,
    y: (PHONE.height - DESIGN.height * scale) / 2 + y * scale,
  };
}

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.mcPage && window.mcPage.firstFrame !== null, { timeout: 60000 });
}

// The mean colour (0..255 per channel) of a design rectangle of what the page shows.
async function meanColour(page, x, y, width, height) {
  const shot = await page.screenshot({ encoding: 'base64', type: 'png' });
  const topLeft = designToPage(x, y);
  const bottomRight = designToPage(x + width, y + height);
  return page.evaluate(
    async (png, box) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const ratio = window.devicePixelRatio;
      const pixels = context.getImageData(box.x * ratio, box.y * ratio, box.w * ratio, box.h * ratio).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < pixels.length; i += 4) for (let c = 0; c < 3; c++) sum[c] += pixels[i + c];
      return sum.map((v) => v / (pixels.length / 4));
    },
    shot,
    { x: topLeft.x, y: topLeft.y, w: bottomRight.x - topLeft.x, h: bottomRight.y - topLeft.y },
  );
}

// The day's check-in panel is near white where the board would show coloured cubes.
const isPanel = ([r, g, b]) => Math.min(r, g, b) > 225;

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

before(async () => {
  address = await startServer();
});

after(() => {
  server?.kill();
  if (root) rmSync(root, { recursive: true, force: true });
});

test('the game fills a phone in portrait, takes a claim by touch and keeps it after a reload', async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await openGame(page, `${address}/?seed=7`);
    // The canvas is the whole screen at the device's pixel density.
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.height];
    });
    assert.deepEqual(size, [PHONE.width * 3, PHONE.height * 3]);

    // The day's check-in opens by itself; its Claim marks the day as claimed in the store.
    const panel = [160, 188, 400, 28];  // the panel between its title and its first line
    await wait(2500);
    assert.ok(isPanel(await meanColour(page, ...panel)), 'no check-in panel on a fresh start');
    const durableBefore = await page.evaluate(() => window.mcPage.durable);
    const claim = designToPage(210, 726);
    await page.touchscreen.tap(claim.x, claim.y);
    // Durable: the copy to IndexedDB that follows the store's commit has finished.
    await page.waitForFunction((n) => window.mcPage.durable > n, { timeout: 15000 }, durableBefore);
    const stored = await page.evaluate(() => Array.from(FS.readdir('/data')));
    assert.ok(stored.includes('prefs.db'), `data folder: ${stored}`);

    // Reloaded at once: the day is still claimed, so the check-in does not open again.
    await openGame(page, `${address}/?seed=7`);
    await wait(2500);
    assert.ok(!isPanel(await meanColour(page, ...panel)), 'the check-in came back after the reload');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
