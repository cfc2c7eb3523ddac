// The redeem server's console in Chromium: an admin signs in, filters the queue down to one payout
// account used on three devices, opens a flagged submission, reveals its account, marks the batch
// paid, then finds the decisions in the audit trail and in the database. No page may trip the
// Content-Security-Policy. REDEEM_SERVER names the server (ctest sets it); SHOTS_DIR, when set,
// receives screenshots of the queue and of a submission page.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createCipheriv, createDecipheriv } from 'node:crypto';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { launchBrowser } from './browser.js';

const server = process.env.REDEEM_SERVER;
const source = process.env.MC_SOURCE_DIR || join(import.meta.dirname, '../..');
const key = 'browser-key-0123';
const password = 'a long test password';
const shared = 'shared.payee@example.com';

function aes(text) {
  const cipher = createCipheriv('aes-128-ecb', Buffer.from(key), null);
  return Buffer.concat([cipher.update(text, 'utf8'), cipher.final()]).toString('base64');
}

function unaes(text) {
  const decipher = createDecipheriv('aes-128-ecb', Buffer.from(key), null);
  return Buffer.concat([decipher.update(Buffer.from(text, 'base64')), decipher.final()]).toString('utf8');
}

async function submit(base, device, account, item, value, currency) {
  const body = {
    gameId: 'mergecubes', packageName: 'com.example', system: 'android', deviceId: device, idfa: '',
    cashInfo: { amount: value + 20, paypalAccount: account, email: '', itemName: item, itemValue: value, itemCurrency: currency },
    achievement: { JEX_level: '12' },
  };
  const res = await fetch(`${base}/submitV2_1`, { method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: aes(JSON.stringify(body)) });
  const answer = JSON.parse(unaes(await res.text()));
  assert.ok(answer.isSuccess, JSON.stringify(answer));
  return answer.data.reviewId;
}

// The server with its console on free ports; resolves with both addresses.
function start(dir) {
  const child = spawn(server, ['--config', join(source, 'tools/redeem-server/sample_config.json'), '--key-file', join(dir, 'key'),
    '--db', join(dir, 'subs.db'), '--port', '0', '--console-port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let err = '', out = '';
    const check = () => {
      const base = out.match(/listening on (http:\/\/\S+)/);
      const console = err.match(/console on (http:\/\/\S+)/);
      if (base && console) resolve({ child, base: base[1], console: console[1] });
    };
    child.stdout.on('data', (d) => { out += d; check(); });
    child.stderr.on('data', (d) => { err += d; check(); });
    child.on('exit', (code) => reject(new Error(`redeem-server ended (${code}): ${err}`)));
  });
}

function admin(dir, args, input) {
  const run = spawnSync(server, ['admin', '--db', join(dir, 'subs.db'), '--operator', 'setup', ...args], { input, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

test('an admin reviews and pays a flagged batch in the console', { skip: !server && 'REDEEM_SERVER not set' }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'mc-console-'));
  writeFileSync(join(dir, 'key'), key, { mode: 0o600 });
  admin(dir, ['add-operator', 'ada', '--role', 'admin'], `${password}\n${password}\n`);
  const { child, base, console: url } = await start(dir);
  const browser = await launchBrowser();
  const violations = [];
  try {
    const flagged = [];
    for (const device of ['phone-a', 'phone-b', 'phone-c']) flagged.push(await submit(base, device, shared, 'PayPal 100', 100, 'PayPal'));
    await submit(base, 'phone-d', 'dana@example.com', 'Amazon 50', 50, 'Amazon');
    await submit(base, 'phone-e', 'eve.payee@example.com', 'PayPal 200', 200, 'PayPal');
    for (const [device, value] of [['phone-f', 96], ['phone-g', 97.5], ['phone-h', 99]])
      await submit(base, device, `${device}@example.com`, 'AllAmount', value, 'PayPal');

    const page = await browser.newPage();
    page.on('console', (m) => { if (/Content.Security.Policy|Refused/i.test(m.text())) violations.push(m.text()); });
    await page.setViewport({ width: 1280, height: 820 });
    await page.goto(`${url}/login`);
    await page.type('input[name=name]', 'ada');
    await page.type('input[name=password]', password);
    await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
    assert.match(page.url(), /\/queue$/);
    assert.equal(await page.$$eval('tbody tr', (rows) => rows.length), 8);
    // The session cookie is out of the page's reach.
    assert.equal(await page.evaluate(() => document.cookie), '');

    // Filter down to the shared account.
    await page.type('input[name=account]', shared);
    await page.select('select[name=order]', 'largest');
    await Promise.all([page.waitForNavigation(), page.click('form.filters button[type=submit]')]);
    const rows = await page.$$eval('tbody tr', (trs) => trs.map((tr) => tr.textContent));
    assert.equal(rows.length, 3);
    for (const row of rows) assert.match(row, /shared account/);
    assert.equal(await page.$$eval('tr.flagged', (trs) => trs.length), 3);
    await page.goto(`${url}/queue`);
    if (process.env.SHOTS_DIR) {
      mkdirSync(process.env.SHOTS_DIR, { recursive: true });
      await page.screenshot({ path: join(process.env.SHOTS_DIR, 'queue.png'), fullPage: true });
    }

    // Open a flagged submission: its signals, the account on the other devices, a revealed account.
    await Promise.all([page.waitForNavigation(), page.click(`a[href="/submission?id=${flagged[0]}"]`)]);
    const text = await page.$eval('main', (m) => m.textContent);
    assert.match(text, /used on 3 devices/);
    assert.doesNotMatch(text, /shared\.payee/);
    assert.equal(await page.$$eval('h2 + .scroll tbody tr', (trs) => trs.length), 2);
    await Promise.all([page.waitForNavigation(), page.click('form.inline button')]);
    assert.match(await page.$eval('dl', (d) => d.textContent), /shared\.payee@example\.com/);
    if (process.env.SHOTS_DIR) {
      await page.screenshot({ path: join(process.env.SHOTS_DIR, 'submission.png'), fullPage: true });
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await page.goto(`${url}/queue`);
      await page.screenshot({ path: join(process.env.SHOTS_DIR, 'queue-phone.png'), fullPage: true });
      await page.setViewport({ width: 1280, height: 820 });
    }

    // Mark the batch paid from the filtered queue.
    await page.goto(`${url}/queue?account=${encodeURIComponent(shared)}`);
    for (const box of await page.$$('input[name=id]')) await box.click();
    await page.type('input[name=reference]', 'PAY-2027-0042');
    await Promise.all([page.waitForNavigation(), page.click('button[value=paid]')]);
    const outcomes = await page.$$eval('tbody tr', (trs) => trs.map((tr) => tr.textContent));
    assert.equal(outcomes.length, 3);
    for (const o of outcomes) assert.match(o, /marked paid/);
    await page.goto(`${url}/queue?account=${encodeURIComponent(shared)}`);
    assert.match(await page.$eval('tbody', (b) => b.textContent), /No submissions match/);

    // The audit trail and the database agree.
    await page.goto(`${url}/audit`);
    const audit = await page.$$eval('tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    const paid = audit.filter((cells) => cells[2] === 'mark-paid');
    assert.deepEqual(paid.map((cells) => cells[3]).sort(), [...flagged].sort());
    for (const cells of paid) assert.deepEqual([cells[1], cells[4], cells[5]], ['ada', 'PAY-2027-0042', '127.0.0.1']);
    assert.ok(audit.some((cells) => cells[2] === 'reveal-account' && cells[3] === flagged[0]));
    const listed = admin(dir, ['list', '--status', 'paid']);
    assert.match(listed, /3 submission\(s\)/);
    for (const id of flagged) assert.match(listed, new RegExp(id));
    assert.deepEqual(violations, []);
  } finally {
    await browser.close();
    child.kill('SIGTERM');
    rmSync(dir, { recursive: true, force: true });
  }
});
