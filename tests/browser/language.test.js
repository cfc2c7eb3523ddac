// The browser game's texts in Arabic and in Japanese: the language switched through the settings by
// touch on a phone, and the settings panel (and the board's row below it) compared with the desktop
// build's screenshot of the same screen and seed. Japanese needs the CJK font, which the page fetches when a text first needs it;
// with that fetch refused the panel must differ (its texts are boxes), which shows the comparison
// would notice a text drawn without its glyphs.
// MC_WEB_PAGE, MC_REDEEM_SERVER: see page_server.js; MC_DESKTOP_GAME: the desktop build's executable.
// SHOTS_DIR, when set, receives the phone's screenshots.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.js';
import { PHONE, openGame, wait } from './game_page.js';
import { startPageServer } from './page_server.js';

const SEED = 7;
// A portrait phone taller than the design shows the design's 720 units across its width, and the
// canvas grows to its height: a design point is its units times the width's scale, from the top left.
const PAGE_PER_DESIGN = PHONE.width / 720;
// Design points (720 units across, from the top left) of what the test touches.
const PAUSE = [660, 65];
const LANGUAGE_LIST = [487, 588];
const ARABIC_IN_LIST = [480, 958];
const LANGUAGE_LIST_IN_ARABIC = [231, 588];  // the panel is mirrored in Arabic
const JAPANESE_IN_LIST = [440, 733];
const JAPANESE_IN_LIST_IN_ARABIC = [156, 733];
// The settings panel, title ribbon to bottom edge, and the board's bottom row below it (dimmed), in
// design units: x, y, width, height.
const PANEL = [100, 430, 530, 670];
const BOARD_ROW = [40, 1065, 640, 115];
const CJK_FONT = 'WenQuanYi Micro Hei';
// A pixel differs when a channel is this far apart: the two builds scale pictures and smooth edges a
// little differently (WebGL in the page, SDL's software renderer on the desktop).
const CHANNEL_TOLERANCE = 40;
// Share of the panel's pixels that may differ. Measured: the same texts differ in about 0.5 % of the
// panel; Japanese drawn as boxes (its font refused) in about 3 %.
const MOST_DIFFERING = 0.015;
// Of the board's row: none with the desktop's board; about 6 % when the seed gave another board.
const MOST_DIFFERING_BOARD = 0.01;

let served;
let work;

before(async () => {
  served = await startPageServer();
  work = mkdtempSync(join(tmpdir(), 'mc-lang-'));
});

after(() => {
  served?.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The desktop build's screenshot (PNG, base64) of a fresh start with the phone's pixel size, the same
// seed and the same presses (design point and seconds).
function desktopShot(name, presses, seconds) {
  const dir = join(work, name);
  const shot = join(work, `${name}.png`);
  const args = ['--data-dir', dir, '--seed', String(SEED), '--size', `${PHONE.width * 3}x${PHONE.height * 3}`,
    '--after', String(seconds), '--screenshot', shot];
  for (const [[x, y], at] of presses) args.push('--press', `${x},${y}@${at}`);
  const run = spawnSync(process.env.MC_DESKTOP_GAME, args,
    { env: { ...process.env, LANG: 'en_US.UTF-8', LC_ALL: '', LC_MESSAGES: '' }, encoding: 'utf8', timeout: 60000 });
  assert.equal(run.status, 0, `desktop screenshot ${name}: ${run.stderr}`);
  return readFileSync(shot).toString('base64');
}

// A phone on a fresh profile, its browser speaking US English as the desktop run does; `refused`:
// the address of a file the server answers 404 for.
async function openPhone(browser, url, refused = null) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  if (refused) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith(refused)) request.respond({ status: 404, body: 'not here' });
      else request.continue();
    });
  }
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['en-US'] });
  });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await openGame(page, url);
  return page;
}

const panelClip = () => ({
  x: PANEL[0] * PAGE_PER_DESIGN, y: PANEL[1] * PAGE_PER_DESIGN,
  width: PANEL[2] * PAGE_PER_DESIGN, height: PANEL[3] * PAGE_PER_DESIGN,
});
const panelShot = (page) => page.screenshot({ type: 'png', encoding: 'base64', clip: panelClip() });

// Taps a design point and waits (generously: the machine may be loaded) until the panel's area has
// changed and then stood still, so an opening list or a new language has settled.
async function tapAndSettle(page, [x, y], what) {
  const before = await panelShot(page);
  await page.touchscreen.tap(x * PAGE_PER_DESIGN, y * PAGE_PER_DESIGN);
  const deadline = Date.now() + 30000;
  let last = before;
  let changed = false;
  for (;;) {
    await wait(150);
    const now = await panelShot(page);
    if (changed && now === last) return;
    changed = changed || now !== before;
    last = now;
    if (Date.now() > deadline) assert.fail(`${what}: the screen did not ${changed ? 'settle' : 'change'}`);
  }
}

// The share of the panel's pixels that differ between two screenshots of the whole phone (PNG, base64).
async function differingShare(lab, pageShot, desktop, area = PANEL) {
  const box = area.map((v) => Math.round(v * PAGE_PER_DESIGN * PHONE.deviceScaleFactor));
  return lab.evaluate(async (a, b, [x, y, w, h], tolerance) => {
    const pixels = async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(x, y, w, h).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let differing = 0;
    for (let i = 0; i < p.length; i += 4) {
      const far = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      if (far > tolerance) differing++;
    }
    return differing / (p.length / 4);
  }, pageShot, desktop, box, CHANNEL_TOLERANCE);
}

async function phoneShot(page, name) {
  const shot = await page.screenshot({ type: 'png', encoding: 'base64' });
  if (process.env.SHOTS_DIR) writeFileSync(join(process.env.SHOTS_DIR, `${name}.png`), Buffer.from(shot, 'base64'));
  return shot;
}

const arabicPresses = [[PAUSE, 1], [LANGUAGE_LIST, 2.5], [ARABIC_IN_LIST, 3.5]];
const japanesePresses = [...arabicPresses, [LANGUAGE_LIST_IN_ARABIC, 5], [JAPANESE_IN_LIST_IN_ARABIC, 6]];

test('the settings switched by touch to Arabic and to Japanese draw their texts as the desktop does', async () => {
  const desktopArabic = desktopShot('arabic', arabicPresses, 5);
  const desktopJapanese = desktopShot('japanese', japanesePresses, 7.5);
  const browser = await launchBrowser();
  try {
    const lab = await browser.newPage();
    const page = await openPhone(browser, `${served.address}/?seed=${SEED}`);
    // The page came without the CJK and Thai fonts; the language list, which names every language in
    // its own script, asks for both.
    await tapAndSettle(page, PAUSE, 'pause');
    assert.deepEqual(await page.evaluate(() => window.mcPage.fonts), {});
    await tapAndSettle(page, LANGUAGE_LIST, 'language list');
    await page.waitForFunction(() => Object.values(window.mcPage.fonts).join() === 'here,here', { timeout: 60000 });
    await phoneShot(page, 'language-list');
    await tapAndSettle(page, ARABIC_IN_LIST, 'Arabic');
    const arabicShot = await phoneShot(page, 'settings-arabic');
    const arabic = await differingShare(lab, arabicShot, desktopArabic);
    // The same seed gives the same board under the dimmed panel.
    const board = await differingShare(lab, arabicShot, desktopArabic, BOARD_ROW);
    assert.ok(board < MOST_DIFFERING_BOARD, `seed ${SEED}: ${(board * 100).toFixed(2)} % of the board's row differs`);
    assert.ok(arabic < MOST_DIFFERING, `Arabic settings: ${(arabic * 100).toFixed(2)} % of the panel differs`);

    await tapAndSettle(page, LANGUAGE_LIST_IN_ARABIC, 'language list in Arabic');
    await tapAndSettle(page, JAPANESE_IN_LIST_IN_ARABIC, 'Japanese');
    const japanese = await differingShare(lab, await phoneShot(page, 'settings-japanese'), desktopJapanese);
    assert.ok(japanese < MOST_DIFFERING, `Japanese settings: ${(japanese * 100).toFixed(2)} % of the panel differs`);
    console.log(`differing share of the panel: Arabic ${(arabic * 100).toFixed(2)} %, Japanese ${(japanese * 100).toFixed(2)} %; ` +
      `of the board's row ${(board * 100).toFixed(2)} %`);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('with the CJK font refused, Japanese falls back to boxes with a log line and the comparison tells', async () => {
  const presses = [[PAUSE, 1], [LANGUAGE_LIST, 2.5], [JAPANESE_IN_LIST, 3.5]];
  const desktopJapanese = desktopShot('japanese-from-english', presses, 5);
  const browser = await launchBrowser();
  try {
    const lab = await browser.newPage();
    const page = await openPhone(browser, `${served.address}/?seed=${SEED}`, '/fonts/wqy-microhei.ttc');
    for (const [point, what] of [[PAUSE, 'pause'], [LANGUAGE_LIST, 'language list'], [JAPANESE_IN_LIST, 'Japanese']])
      await tapAndSettle(page, point, what);
    await page.waitForFunction((face) => window.mcPage.fonts[face] === 'missing', { timeout: 60000 }, CJK_FONT);
    const logged = await page.evaluate(() => window.mcPage.log.join('\n'));
    assert.match(logged, /font WenQuanYi Micro Hei could not be fetched \(HTTP 404\)/);
    const boxes = await differingShare(lab, await phoneShot(page, 'settings-japanese-without-font'), desktopJapanese);
    console.log(`differing share of the panel, Japanese without its font: ${(boxes * 100).toFixed(2)} %`);
    assert.ok(boxes > MOST_DIFFERING, `only ${(boxes * 100).toFixed(2)} % of the panel differs with boxes for Japanese`);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
