// The built browser game served by the reference redeem server from a copy of the page, on a free
// loopback port. MC_WEB_PAGE: the built page (build/web/page); MC_REDEEM_SERVER: the server.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const KEY = 'test-key-0123456';

// `key`: the transport key of server and page; `settings`: the page's settings.json (none if null);
// `editDocument`: changes the sample redeem document (parsed) before the server reads it; `options`: more
// of the server's options.
export async function startPageServer({ key = KEY, settings = null, editDocument = null, options = [] } = {}) {
  const root = mkdtempSync(join(tmpdir(), 'mc-web-'));
  cpSync(process.env.MC_WEB_PAGE, root, { recursive: true });
  if (settings) writeFileSync(join(root, 'settings.json'), JSON.stringify(settings));
  let config = new URL('../../tools/redeem-server/sample_config.json', import.meta.url).pathname;
  // An edited document lives outside the served folder.
  const configDir = editDocument ? mkdtempSync(join(tmpdir(), 'mc-config-')) : null;
  if (configDir) {
    const doc = JSON.parse(readFileSync(config, 'utf8'));
    editDocument(doc);
    config = join(configDir, 'config.json');
    writeFileSync(config, JSON.stringify(doc));
  }
  const server = spawn(process.env.MC_REDEEM_SERVER, ['--config', config, '--key', key, '--web-root', root, ...options],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const stop = () => {
    server.kill();
    for (const folder of [root, configDir]) if (folder) rmSync(folder, { recursive: true, force: true });
  };
  // The server prints its address once it listens.
  const address = await new Promise((resolve, reject) => {
    let seen = '';
    const look = (chunk) => {
      seen += chunk;
      const found = seen.match(/http:\/\/127\.0\.0\.1:\d+/);
      if (found) resolve(found[0]);
    };
    server.stdout.on('data', look);
    server.stderr.on('data', look);
    server.on('exit', (code) => reject(new Error(`redeem-server ended (${code}): ${seen}`)));
  }).catch((error) => {
    stop();
    throw error;
  });
  return { address, root, stop };
}
