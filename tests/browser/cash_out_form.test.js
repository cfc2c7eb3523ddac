// The cash-out payout form on a phone: a touch on a field raises the phone's keyboard (the page's
// off-screen field takes the focus), what it types and erases reaches the form, and a redemption the
// server does not answer in time ends as waiting, with nothing charged and the game still taking touches.
// MC_WEB_PAGE, MC_REDEEM_SERVER: see page_server.js.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { node, onPhone, openGame, tapNode, waitNode } from './game_page.js';
import { KEY, startPageServer } from './page_server.js';

// The client's time-out of a redemption is 15 s; the server answers well after it.
const CLIENT_TIMEOUT_SECONDS = 15;
const SLOW_SECONDS = 22;
const MARGIN_SECONDS = 10;

const FORM = 'CurrencyLogin';
const EMAIL = `${FORM}/viewbox/Email1/clip/input-Enter your email`;
const ACCOUNT = `${FORM}/viewbox/Email2/clip/input-Enter your account`;
const BALANCE = 'CashOutView/PaypalBtn/amount';
const BAD_EMAIL = 'Enter a valid email address';
const WAITING = "Your redemption is waiting for the server's answer, please try again later.";

let server;

before(async () => {
  server = await startPageServer({
    settings: { redeem: { key: KEY } },
    // The first cash item costs nothing, so a fresh player may redeem it and meets the form.
    editDocument: (doc) => {
      doc.data.mulit_currency.find((currency) => currency.currency === 'PayPal').item_configs[0].value = '0';
    },
    options: ['--control', '--slow-seconds', String(SLOW_SECONDS)],
  });
});

after(() => server?.stop());

const setFault = async (mode) => {
  const answer = await fetch(`${server.address}/control/fault`, { method: 'POST', body: mode });
  assert.equal(answer.status, 200, `fault switch: ${await answer.text()}`);
};

const waitToast = (page, text, what, seconds) => waitNode(page, 'TipsUI', (s) => s.shown && s.text === text, what, seconds);

// The store's files as text: a key's name is in the clear, its sealed value is not.
const storedText = (page) =>
  page.evaluate(() =>
    FS.readdir('/data')
      .filter((name) => name.startsWith('prefs.db'))
      .map((name) => new TextDecoder('latin1').decode(FS.readFile(`/data/${name}`)))
      .join(''));

// How far the page has scrolled, where a script's scroll takes it, and how far it overflows the screen
// ([x, y, x, y, across, down]): all 0 for a page that is the screen.
const scrolling = (page) =>
  page.evaluate(() => {
    const at = [scrollX, scrollY];
    scrollTo(50, 50);
    const moved = [scrollX, scrollY];
    scrollTo(...at);
    const root = document.documentElement;
    return [...at, ...moved, root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight];
  });

const keyboardFocused = (page) => page.evaluate(() => document.activeElement?.id === 'keyboard');

// A phone's keyboard sends no key codes for what it types (keyCode 229): the text arrives as the field's
// input alone, and a backspace as a key without a code that erases. (Puppeteer's `type` would send real
// keys, which the game takes as a desktop keyboard's.)
async function phoneTypes(page, text) {
  for (const character of text) await page.keyboard.sendCharacter(character);
}
// A keyboard that composes (suggestions; many phones do it by default) shows the word as it grows and
// then commits it.
async function phoneComposes(page, steps) {
  const cdp = await page.createCDPSession();
  for (const text of steps) await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  await cdp.send('Input.insertText', { text: steps.at(-1) });
  await cdp.detach();
}
async function phoneErases(page) {
  const cdp = await page.createCDPSession();
  const key = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key, commands: ['deleteBackward'] });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await cdp.detach();
}

// Taps a field of the form; the phone's keyboard opens for it.
async function tapField(page, path) {
  await tapNode(page, path, 'no such field on the form');
  await page.waitForFunction(() => document.activeElement?.id === 'keyboard', { timeout: 10000 })
    .catch(() => assert.fail(`a touch on ${path} did not focus the page's keyboard field`));
}

// Fresh profile, check-in closed, the cash list open; the first item's tap opens the payout form.
async function openForm(page) {
  await openGame(page, `${server.address}/?seed=7`);
  await tapNode(page, 'SignView/viewbox/CloseBtn', 'no check-in on a fresh start');
  await waitNode(page, 'SignView', (s) => !s.shown, 'the check-in did not close');
  await tapNode(page, 'CashOutView/PaypalBtn', 'no cash button on the strip');
  await tapNode(page, 'PaypalView/Currency1/viewbox/Scroll/Content/0', 'no first item on the cash list');
  await waitNode(page, FORM, (s) => s.shown, 'the payout form did not open');
  assert.equal(await keyboardFocused(page), false, 'the keyboard opened before a field was touched');
}

test('the phone keyboard types and erases into the payout form; a reply later than the time-out ends as waiting', (t) =>
  onPhone(async (page) => {
    await openForm(page);
    const balance = (await node(page, BALANCE)).text;

    // One "@" too many: the form names the malformed address, so the typed text reached it.
    await tapField(page, EMAIL);
    // Nothing scrolls the page: neither the focused off-screen field nor a script.
    assert.deepEqual(await scrolling(page), [0, 0, 0, 0, 0, 0], 'the page scrolls or overflows the screen');
    await phoneTypes(page, 'pp@a.b@');
    await tapField(page, ACCOUNT);
    await phoneComposes(page, ['+4', '+491', '+4915']);
    await phoneTypes(page, '112345678');
    await tapNode(page, `${FORM}/viewbox/RedeemBtn`, 'no submit button');
    await waitToast(page, BAD_EMAIL, 'the malformed address was not told', 10);
    assert.equal((await node(page, FORM)).shown, true, 'the form closed with a malformed address');
    assert.ok(!(await storedText(page)).includes('PayPalCashOutEMail1'), 'a malformed entry was stored');
    // The page never reports what a field holds.
    assert.equal((await node(page, EMAIL)).text, '');

    // One backspace erases the extra "@": exactly one (two leave "pp@a.", which fails too).
    await tapField(page, EMAIL);
    await phoneErases(page);
    await waitNode(page, 'TipsUI', (s) => !s.shown, 'the toast did not go', 10);
    // The server now holds every answer until well after the client's time-out.
    await setFault('slow');
    await tapNode(page, `${FORM}/viewbox/RedeemBtn`, 'no submit button');
    const sent = Date.now();
    await waitNode(page, FORM, (s) => !s.shown, 'the form stayed open after one backspace', 10);
    const stored = await storedText(page);
    assert.ok(stored.includes('PayPalCashOutEMail1') && stored.includes('PayPalCashOutEMail2'), 'the entries were not stored');
    assert.ok(!stored.includes('pp@a.b') && !stored.includes('4915112345678'), 'an entry is stored in the clear');

    // No answer in time: the redemption waits (not refused), within the time-out and a margin.
    await waitToast(page, WAITING, 'no waiting toast after the time-out', CLIENT_TIMEOUT_SECONDS + MARGIN_SECONDS);
    const waited = (Date.now() - sent) / 1000;
    t.diagnostic(`the redemption ended as waiting ${waited.toFixed(1)} s after the submit`);
    assert.ok(waited >= CLIENT_TIMEOUT_SECONDS - 1, `the redemption ended after ${waited} s, before its time-out`);
    assert.equal((await node(page, BALANCE)).text, balance, 'a balance was charged');
    // The game still takes touches: the cash list closes.
    await tapNode(page, 'PaypalView/Currency1/viewbox/CloseBtn', 'no close button on the cash list');
    await waitNode(page, 'PaypalView/Currency1', (s) => !s.shown, 'the cash list did not close');
  }));
