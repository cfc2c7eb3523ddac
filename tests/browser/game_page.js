// The browser game as the tests and the figures script drive it: a phone viewport, and touches and
// waits on the page's read-only view of scene nodes (mcPage.node).
import assert from 'node:assert/strict';
import { launchBrowser } from './browser.js';

// Portrait, about a 19.5:9 phone, at pixel ratio 3 with touch.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A phone on a fresh profile; the page must raise no error.
export async function onPhone(run) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await run(page);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

export const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens the page and waits for its first frame (the game takes touches from then on).
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.mcPage && window.mcPage.firstFrame !== null, { timeout: 60000 });
}

export const node = (page, path, x = 0, y = 0) =>
  page.evaluate((...a) => window.mcPage.node(...a), path, x, y);

// Waits (generously: the machine may be loaded) until `check` holds for the node's state.
export async function waitNode(page, path, check, what, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const state = await node(page, path);
    if (check(state)) return state;
    if (Date.now() > deadline) assert.fail(`${what}: ${path} is ${JSON.stringify(state)}`);
    await wait(100);
  }
}

// A shown node whose box has stopped moving (a panel's pop-in has ended).
export async function waitSteady(page, path, what) {
  let last = null;
  return waitNode(page, path, (state) => {
    const steady = state.shown && last !== null && JSON.stringify(state.box) === JSON.stringify(last);
    last = state.box;
    return steady;
  }, what);
}

// A finger on the middle of a node, as the player taps it.
export async function tapNode(page, path, what) {
  const { box } = await waitSteady(page, path, what);
  await page.touchscreen.tap((box[0][0] + box[1][0]) / 2, (box[0][1] + box[1][1]) / 2);
}

// A finger on a cell of the board (column, row; row 0 at the bottom).
export async function tapCell(page, column, row) {
  const [x, y] = (await node(page, 'GameParent', column, row)).point;
  await page.touchscreen.tap(x, y);
}
