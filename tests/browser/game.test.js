// The browser game on a phone: the page from the reference redeem server, a portrait viewport at
// pixel ratio 3 with touch; a claim by touch kept after a reload, the first merging turn played by
// touch to its receipt and credited through the advert stand-in, and the phone's safe area.
// MC_WEB_PAGE, MC_REDEEM_SERVER: see page_server.js.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { PHONE, node, onPhone, openGame, tapNode, wait, waitNode, waitSteady } from './game_page.js';
import { KEY, startPageServer } from './page_server.js';

const DESIGN = { width: 720, height: 1334 };
const SEED = 7;

let server;
let address;

// A design point (720 x 1334, origin top-left) in the page's CSS pixels: the letterbox of the game.
function designToPage(x, y) {
  const scale = Math.min(PHONE.width / DESIGN.width, PHONE.height / DESIGN.height);
  return {
    x: (PHONE.width - DESIGN.width * scale) / 2 + x * scale,
    y: (PHONE.height - DESIGN.height * scale) / 2 + y * scale,
  };
}

// The number in a money text ("+0.52", "$6.88").
const amount = (text) => Number(text.replace(/[^\d.]/g, ''));
const near = (a, b) => Math.abs(a - b) < 0.005;

// Every copy of the data folder to IndexedDB asked for so far has finished.
const waitCopied = (page) => page.waitForFunction(() => window.mcPage.copied(), { timeout: 15000 });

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

before(async () => {
  server = await startPageServer({
    // The advert stand-in's shortest advert keeps the test quick.
    settings: { redeem: { key: KEY }, ads: { length_seconds: 1 } },
    // The first merging turn's reward behind a rewarded advert.
    editDocument: (doc) => {
      for (const currency of doc.data.mulit_currency)
        for (const rule of currency.pop_rules) if (rule.event === 'FreePP') rule.pick_condition = 'ad';
    },
  });
  address = server.address;
});

after(() => server?.stop());

test('the game fills a phone in portrait, takes a claim by touch and keeps it after a reload', () =>
  onPhone(async (page) => {
    await openGame(page, `${address}/?seed=${SEED}`);
    // The canvas is the whole screen at the device's pixel density.
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.height];
    });
    assert.deepEqual(size, [PHONE.width * 3, PHONE.height * 3]);

    // The day's check-in opens by itself, drawn over the board; its Claim marks the day as claimed.
    const panel = [160, 188, 400, 28];  // the panel between its title and its first line
    await waitSteady(page, 'SignView/viewbox/panel', 'no check-in on a fresh start');
    assert.ok(isPanel(await meanColour(page, ...panel)), 'the check-in is not drawn');
    const durableBefore = await page.evaluate(() => window.mcPage.durable);
    await tapNode(page, 'SignView/viewbox/ClaimBtn', 'no claim on the check-in');
    // Durable: the copy to IndexedDB that follows the store's commit has finished.
    await page.waitForFunction((n) => window.mcPage.durable > n, { timeout: 15000 }, durableBefore);
    const stored = await page.evaluate(() => Array.from(FS.readdir('/data')));
    assert.ok(stored.includes('prefs.db'), `data folder: ${stored}`);

    // Reloaded at once: the day is still claimed, so the check-in does not open with the cash-out
    // strip again (on a fresh start it opens a few frames after the strip).
    await openGame(page, `${address}/?seed=${SEED}`);
    await waitNode(page, 'CashOutView/PaypalBtn', (s) => s.shown, 'no cash-out strip after the reload');
    await wait(2000);
    assert.equal((await node(page, 'SignView')).shown, false, 'the check-in came back after the reload');
    assert.ok(!isPanel(await meanColour(page, ...panel)), 'a white panel is drawn after the reload');
  }));

test('the first merging turn by touch offers its receipt; claimed through the advert, the balance stays after a reload', () =>
  onPhone(async (page) => {
    await openGame(page, `${address}/?seed=${SEED}`);
    const balance = 'CashOutView/PaypalBtn/amount';
    const before = (await waitNode(page, balance, (s) => s.shown, 'no cash balance on the game screen')).text;
    // The day's check-in opens first; closed, the board takes taps.
    await tapNode(page, 'SignView/viewbox/CloseBtn', 'no check-in on a fresh start');
    await waitNode(page, 'SignView', (s) => !s.shown, 'the check-in did not close');

    // As a player would: the board's hint pulses on a cell whose tap merges.
    const hint = await waitNode(page, 'Tips/Tips', (s) => s.sprite !== '', 'no hint on the board');
    await page.touchscreen.tap(...hint.point);
    const receipt = 'RecvieView/PayPalRecvie';
    await waitNode(page, receipt, (s) => s.shown, 'no receipt after the tap on the hinted cell');
    const offered = amount((await waitSteady(page, `${receipt}/money`, 'no amount on the receipt')).text);
    assert.ok(offered > 0, 'the receipt offers nothing');
    assert.equal((await node(page, balance)).text, before, 'credited before the claim');

    // The claim asks for a rewarded advert: the stand-in counts down, then is closed by touch.
    await tapNode(page, `${receipt}/ClaimAdBtn`, 'no advert claim on the receipt');
    await waitNode(page, 'DesktopRewardedAd/Card/Countdown', (s) => s.shown && s.text === 'Reward earned!',
      'the advert did not earn its reward');
    await tapNode(page, 'DesktopRewardedAd/Card/CloseButton', 'no close button on the advert');
    await waitNode(page, 'RecvieView', (s) => !s.shown, 'the receipt did not close after the advert');
    const credited = (await waitNode(page, balance, (s) => near(amount(s.text), amount(before) + offered),
      `the balance does not show the credit of ${offered}`)).text;

    // Reloaded once the copy to IndexedDB is done: the balance is read back from the store.
    await waitCopied(page);
    await openGame(page, `${address}/?seed=${SEED}`);
    await waitNode(page, balance, (s) => s.shown && s.text === credited, 'the credit was lost in the reload');
  }));

test('the safe area of a notch and a home bar keeps the top bar and the props clear of them', () =>
  onPhone(async (page) => {
    await openGame(page, `${address}/?seed=${SEED}`);
    const pause = 'TopBar/PauseBtn';
    const top = await waitNode(page, pause, (s) => s.shown, 'no pause button');
    const props = await node(page, 'PropBar');
    const [notch, homeBar] = [47, 34];  // CSS pixels, as a 19.5:9 phone reports them
    assert.ok(top.box[0][1] < notch, `without insets the top bar already clears ${notch} px: ${top.box}`);

    // A phone reports its insets as CSS env(safe-area-inset-*); here the page's style gives them.
    await page.evaluate((t, b) => {
      document.getElementById('safe-area').style.padding = `${t}px 0 0 ${b}px`;
    }, notch, homeBar);
    const moved = await waitNode(page, pause, (s) => s.box[0][1] !== top.box[0][1], 'the top bar did not move');
    assert.ok(Math.abs(moved.box[0][1] - (top.box[0][1] + notch)) < 0.5, `top bar: ${top.box} -> ${moved.box}`);
    assert.ok(moved.box[0][1] >= notch, 'the notch covers the top bar');
    const raised = await node(page, 'PropBar');
    assert.ok(Math.abs(raised.point[1] - (props.point[1] - homeBar)) < 0.5, `props: ${props.point} -> ${raised.point}`);
  }));
