// The shared driver: Chromium starts with the test flags, touch reaches a page, the profile is removed.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { test } from 'node:test';
import { chromiumArgs, findChromium, launchBrowser } from './browser.js';

test('flags: a fresh profile, --no-sandbox only as root', () => {
  for (const isRoot of [false, true]) {
    const args = chromiumArgs('/tmp/profile', isRoot);
    assert.ok(args.includes('--headless'));
    assert.ok(args.includes('--disable-quic'));
    assert.ok(args.includes('--user-data-dir=/tmp/profile'));
    assert.equal(args.includes('--no-sandbox'), isRoot);
  }
});

test('CHROMIUM wins over PATH; nothing found is an error', () => {
  assert.equal(findChromium({ CHROMIUM: '/opt/x/chrome', PATH: '/usr/bin' }), '/opt/x/chrome');
  assert.throws(() => findChromium({ PATH: '/nonexistent' }), /chromium not found/);
});

test('a phone page receives a tap as touch events', async () => {
  const browser = await launchBrowser();
  const profile = browser.process().spawnargs.find((a) => a.startsWith('--user-data-dir='));
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.setContent(`<body style="margin:0"><div id="t" style="width:100vw;height:100vh"></div>
      <script>window.seen=[];for(const k of ['touchstart','touchend'])
      document.getElementById('t').addEventListener(k,e=>seen.push(k+':'+Math.round(e.changedTouches[0].clientX)));</script>`);
    await page.touchscreen.tap(100, 200);
    assert.deepEqual(await page.evaluate(() => window.seen), ['touchstart:100', 'touchend:100']);
    assert.equal(await page.evaluate(() => window.devicePixelRatio), 3);
  } finally {
    await browser.close();
  }
  assert.ok(profile);
  assert.equal(existsSync(profile.slice('--user-data-dir='.length)), false);
});
