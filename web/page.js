// The page around the game: options from the address, the saved data folder, the phone's keyboard,
// sound after the first touch, and the moments the tests read (window.mcPage).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const args = ['--data-dir', '/data'];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  for (const press of params.getAll('press')) args.push('--press', press);

  // fonts: the latest state of each font face fetched when a text needs it ("coming", "here", "missing").
  const page = (window.mcPage = { opened: performance.now(), firstFrame: null, durable: 0, log: [], fonts: {} });
  const status = document.getElementById('status');
  const keyboard = document.getElementById('keyboard');
  const safeArea = document.getElementById('safe-area');

  // Copies the data folder to IndexedDB; one copy at a time, a request during a copy runs after it.
  let copying = false;
  let again = false;
  function persist() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, (error) => {
      copying = false;
      if (error) console.error('data: copy to IndexedDB failed', error);
      else page.durable++;
      if (again) {
        again = false;
        persist();
      }
    });
  }

  // The game draws only what changed since the last frame, so WebGL must keep the last frame's
  // pixels (by default it may clear them once a frame is shown). Asked for when SDL makes the context.
  const canvas = document.getElementById('canvas');
  const getContext = canvas.getContext.bind(canvas);
  let keepsPixels = false;
  canvas.getContext = (kind, attributes) => {
    if (kind !== 'webgl' && kind !== 'webgl2') return getContext(kind, attributes);
    const context = getContext(kind, { ...attributes, preserveDrawingBuffer: true });
    keepsPixels = !!(context && context.getContextAttributes().preserveDrawingBuffer);
    return context;
  };

  // Whether every copy asked for so far has finished.
  page.copied = () => !copying && !again;

  window.Module = {
    canvas,
    arguments: args,
    preRun: [
      () => {
        ENV.MC_DATA_DIR = '/game/data';
        // The redeem server is the page's own origin; its settings (the transport key) sit beside
        // the page when the server was started for it.
        ENV.MC_REDEEM_BASE_URL = location.origin;
        addRunDependency('settings');
        fetch('settings.json', { cache: 'no-store' })
          .then((answer) => (answer.ok ? answer.text() : null))
          .catch(() => null)
          .then((text) => {
            if (text) {
              FS.writeFile('/game/settings.json', text);
              args.push('--settings', '/game/settings.json');
            }
            removeRunDependency('settings');
          });
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        addRunDependency('saved-data');
        FS.syncfs(true, (error) => {
          if (error) console.error('data: reading IndexedDB failed', error);
          removeRunDependency('saved-data');
        });
      },
    ],
    print: (text) => {
      page.log.push(text);
      console.log(text);
    },
    printErr: (text) => {
      page.log.push(text);
      console.warn(text);
    },
    mcPersist: persist,
    mcFirstFrame: () => {
      page.firstFrame = performance.now();
      status.remove();
    },
    // [top, bottom] in CSS pixels.
    mcSafeArea: () => {
      const style = getComputedStyle(safeArea);
      return [parseFloat(style.paddingTop) || 0, parseFloat(style.paddingLeft) || 0];
    },
    mcFontState: (face, state) => {
      page.fonts[face] = state;
    },
    mcKeepsPixels: () => keepsPixels,
    mcKeyboard: (shown) => {
      if (shown) keyboard.focus();
      else keyboard.blur();
    },
    onAbort: (what) => {
      status.textContent = 'The game stopped: ' + what;
    },
  };

  // What the phone's keyboard types goes to the game as text and backspaces.
  const typed = (text, backspace) => Module.ccall('mc_keyboard_typed', null, ['string', 'number'], [text, backspace]);
  // A keyboard that composes sends the whole word so far at each step and the field cannot refuse it:
  // the game gets the change from the word it already has (`composing`), so a word arrives once.
  let composing = '';
  function compose(word) {
    if (word === composing) return;
    for (const _ of composing) typed('', 1);
    if (word) typed(word, 0);
    composing = word;
  }
  keyboard.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertCompositionText') return compose(event.data || '');
    // Some browsers replace the composed word once more when it is committed.
    if (event.inputType === 'deleteCompositionText' || event.inputType === 'insertFromComposition') return;
    if (event.inputType === 'deleteContentBackward') typed('', 1);
    else if (event.data) typed(event.data, 0);
    event.preventDefault();
  });
  keyboard.addEventListener('compositionend', (event) => {
    compose(event.data || '');
    composing = '';
    // A committed word left in the field would be offered to the keyboard to compose again.
    keyboard.value = '';
  });

  // The insets change with a rotation (the canvas is resized then too) or with the page's style.
  new ResizeObserver(() => {
    if (Module.calledRun) Module.ccall('mc_safe_area_changed', null, [], []);
  }).observe(safeArea, { box: 'border-box' });

  // Where a scene node is and what it shows (read-only; see mc_node): {found, shown, text, sprite,
  // box: [[left, top], [right, bottom]], point: [x, y]} in CSS pixels, `point` being the node's own
  // point (x, y).
  page.node = (path, x = 0, y = 0) =>
    JSON.parse(Module.ccall('mc_node', 'string', ['string', 'number', 'number'], [path, x, y]));

  // Browsers start sound only after a touch or a click on the page.
  function startSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const kind of ['touchend', 'mouseup', 'keydown']) document.addEventListener(kind, startSound, true);

  // Leaving the page: copy what is not yet copied.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && window.FS) persist();
  });
})();
