// Starts Debian's Chromium for a browser test and hands back a puppeteer Browser.
// The executable is $CHROMIUM, else `chromium` (or `chromium-browser`) found on PATH.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

export function findChromium(env = process.env) {
  if (env.CHROMIUM) return env.CHROMIUM;
  for (const dir of (env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('chromium not found: install it (bash scripts/setup.sh) or set CHROMIUM');
}

// Flags that keep a test run quiet and offline apart from the pages it opens.
export function chromiumArgs(userDataDir, isRoot = process.getuid?.() === 0) {
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    // Containers often have a tiny /dev/shm; Chromium crashes tabs when it fills.
    '--disable-dev-shm-usage',
    `--user-data-dir=${userDataDir}`,
  ];
  // Chromium refuses to start its sandbox as root (containers, CI).
  if (isRoot) args.push('--no-sandbox');
  return args;
}

// A browser with a fresh profile; close() also removes the profile.
// `extraArgs` are added after the defaults (e.g. a window size).
export async function launchBrowser({ extraArgs = [], ...options } = {}) {
  const userDataDir = mkdtempSync(join(tmpdir(), 'mc-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: findChromium(),
      // Our flags only: puppeteer's defaults would add a second profile and headless mode.
      ignoreDefaultArgs: true,
      args: [...chromiumArgs(userDataDir), ...extraArgs],
      ...options,
    });
  } catch (error) {
    rmSync(userDataDir, { recursive: true, force: true });
    throw error;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(userDataDir, { recursive: true, force: true });
    }
  };
  return browser;
}
