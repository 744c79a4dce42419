// The page that plays the intros. Each intro is a WebAssembly module that the
// build inlines here; one instance of a module is one run of its program,
// from fresh memory, as a process is on DOS. The page runs the stages of the
// program frame itself: the start-up, then one frame for every retrace of its
// own 70 Hz clock, then the shut-down after the frame that found Esc.
//
// Test hooks in the address (ADDRESS_PARAMETERS): ?intro=NAME plays NAME at
// once; &frame=N runs frames 1..N (showing its progress) and holds frame N on
// the screen; &raw (raw=1, raw=true; raw=0 and raw=false are off) shows only
// the screen, 320x200 at the page's top-left corner, and a message, when
// there is one, as text over it; &pc=NAME plays at that PC's pace (pace.js);
// without intro= or a message to show, the start screen is shown as usual.
"use strict";

const RETRACES_PER_MS = 70 / 1000;
// The frames one callback may run to catch up. A page further behind cannot
// keep up: its clock starts again from now and the animation slows down, as
// it does on a VGA when a frame misses its retrace.
const CATCH_UP_FRAMES = 4;
const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 200;
const SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
// Mode 13h fills a 4:3 monitor: 320 columns are shown 240 rows high.
const SHOWN_HEIGHT = 240;
const PALETTE_BYTES = 768;
const MOST_HELD_FRAMES = 100000;
// The frames a held run computes between two looks at the page's events:
// a few milliseconds' work, so that the page keeps answering.
const HELD_FRAMES_PER_STEP = 1000;
// How long the controls that a tap brings up stay.
const CONTROLS_MS = 4000;
// The most characters of a name from the address that a message repeats.
const MOST_ECHOED = 40;

// Frame k of a run is due k - 1 retraces after the run's start, never before.
class RetraceClock {
  constructor(now) {
    this.start = now;
    this.frames = 0;
  }

  // How many frames to run at `now`: those due and not run yet.
  due(now) {
    // The small addend keeps a retrace that falls exactly on `now` due.
    const retraces = Math.floor((now - this.start) * RETRACES_PER_MS + 1e-9);
    const due = retraces + 1 - this.frames;
    if (due <= CATCH_UP_FRAMES) return Math.max(due, 0);
    this.start = now - this.frames / RETRACES_PER_MS;
    return 1;
  }

  ran(count) {
    this.frames += count;
  }
}

// One run of one intro.
class IntroRun {
  constructor(instance) {
    this.exports = instance.exports;
    const memory = this.exports.memory.buffer;  // fixed: the module has no heap
    this.memory = memory;
    this.video = new Uint8Array(memory, this.exports.video_memory(), SCREEN_PIXELS);
    this.dac = new Uint8Array(memory, this.exports.dac(), PALETTE_BYTES);
    this.keyCode = new Uint8Array(memory, this.exports.key_code(), this.exports.key_code_capacity());
    this.frames = 0;
    this.ended = false;
  }

  static async of(module) {
    return new IntroRun(await WebAssembly.instantiate(module, {}));
  }

  // True when the program has started; when not, text() tells why.
  start() {
    return this.exports.start() !== 0;
  }

  // One frame; true when it was the last: finish() shuts the run down.
  frame() {
    this.frames += 1;
    this.ended = this.exports.frame() !== 0;
    return this.ended;
  }

  // The shut-down, which puts back text mode and so clears video memory:
  // the page paints the last frame before it.
  finish() {
    this.exports.finish();
  }

  // Hands the scan codes of one key event to the program; false for a key
  // that an AT keyboard does not have.
  key(code, pressed) {
    if (code.length > this.keyCode.length || !/^[A-Za-z0-9]*$/.test(code)) return false;
    for (let i = 0; i < code.length; i++) this.keyCode[i] = code.charCodeAt(i);
    return this.exports.key_event(code.length, pressed) > 0;
  }

  keyState() {
    const view = new DataView(this.memory, this.exports.key_state(), 7);
    return {
      held: view.getUint16(0, true),
      events: view.getUint16(2, true),
      lastPressed: view.getUint8(4),
      repeats: view.getUint8(5),
      lastReleased: view.getUint8(6),
    };
  }

  videoMode() {
    return this.exports.video_mode();
  }

  text() {
    const bytes = new Uint8Array(this.memory, this.exports.text(), this.exports.text_length());
    return String.fromCharCode(...bytes).trim();
  }
}

// Paints what a run presented into a 320x200 canvas: each palette index
// as its DAC colour, each 6-bit value v shown as (v << 2) | (v >> 4).
class ScreenPainter {
  constructor(canvas) {
    canvas.width = SCREEN_WIDTH;
    canvas.height = SCREEN_HEIGHT;
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.image = this.context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.colours = new Uint32Array(256);
    this.littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  }

  paint(run) {
    const channel = (value) => ((value << 2) | (value >> 4)) & 0xff;
    for (let i = 0; i < 256; i++) {
      const red = channel(run.dac[3 * i]);
      const green = channel(run.dac[3 * i + 1]);
      const blue = channel(run.dac[3 * i + 2]);
      // The image's bytes are red, green, blue, alpha in memory order.
      this.colours[i] = this.littleEndian
        ? ((0xff << 24) | (blue << 16) | (green << 8) | red) >>> 0
        : ((red << 24) | (green << 16) | (blue << 8) | 0xff) >>> 0;
    }
    const video = run.video;
    for (let i = 0; i < SCREEN_PIXELS; i++) this.pixels[i] = this.colours[video[i]];
    this.context.putImageData(this.image, 0, 0);
  }

  clear() {
    this.pixels.fill(this.littleEndian ? 0xff000000 : 0x000000ff);
    this.context.putImageData(this.image, 0, 0);
  }
}

// Shows the 320x200 frame on the page's screen canvas, which covers the
// stage one canvas pixel to one device pixel: 320s by 240s device pixels for
// the largest whole s that fits, its corner on a whole device pixel, each
// column repeated s times and each row 6s/5 times on average (nearest row,
// never blended). The stage is never smaller than 320x240 device pixels, so
// that s = 1 always fits; a window with less room scrolls to it. In &raw,
// 320x200 device pixels, one to one.
//
// That holds on real screens, whose device pixels the browser reports. A
// ratio that developer tools emulate is not exact: the browser lays the
// canvas out at the real ratio and scales it to the emulated one itself, so
// a row can show twice or not at all (image-rendering: pixelated keeps the
// colours the frame's own).
class ScreenDisplay {
  constructor(canvas, frame, raw) {
    this.canvas = canvas;
    this.frame = frame;
    this.raw = raw;
    this.context = canvas.getContext("2d", { alpha: false });
    this.picture = { x: 0, y: 0, scale: 1, width: SCREEN_WIDTH, height: SCREEN_HEIGHT };
    this.shown = false;
    this.observeSize();
  }

  // The canvas's size in device pixels, as the browser lays it out; a
  // browser without the device-pixel box gets the rounded product.
  observeSize() {
    if (this.raw) {
      const ratio = window.devicePixelRatio || 1;
      this.canvas.style.width = `${SCREEN_WIDTH / ratio}px`;
      this.canvas.style.height = `${SCREEN_HEIGHT / ratio}px`;
      this.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
      return;
    }
    const fromBox = () => {
      const ratio = window.devicePixelRatio || 1;
      const box = this.canvas.getBoundingClientRect();
      this.resize(Math.round(box.width * ratio), Math.round(box.height * ratio));
    };
    if (typeof ResizeObserver !== "function") {
      window.addEventListener("resize", fromBox);
      fromBox();
      return;
    }
    // The device-pixel box is the browser's own word, but a ratio that
    // developer tools emulate does not reach it: there the product is the
    // nearest the page can come.
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      const ratio = window.devicePixelRatio || 1;
      if (box && Math.abs(box.inlineSize - entry.contentRect.width * ratio) <= 1
          && Math.abs(box.blockSize - entry.contentRect.height * ratio) <= 1) {
        this.resize(box.inlineSize, box.blockSize);
      } else {
        fromBox();
      }
    });
    try {
      observer.observe(this.canvas, { box: "device-pixel-content-box" });
    } catch {
      observer.observe(this.canvas);
    }
    fromBox();
  }

  resize(width, height) {
    if (width <= 0 || height <= 0) return;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    if (this.raw) {
      this.picture = { x: 0, y: 0, scale: 1, width: SCREEN_WIDTH, height: SCREEN_HEIGHT };
    } else {
      const scale = Math.max(1, Math.floor(Math.min(width / SCREEN_WIDTH, height / SHOWN_HEIGHT)));
      const shownWidth = SCREEN_WIDTH * scale;
      const shownHeight = SHOWN_HEIGHT * scale;
      this.picture = {
        x: Math.floor((width - shownWidth) / 2), y: Math.floor((height - shownHeight) / 2),
        scale, width: shownWidth, height: shownHeight,
      };
    }
    this.draw();
    if (this.shown) this.bringIntoView();
  }

  show() {
    this.shown = true;
    this.draw();
    this.bringIntoView();
  }

  // A window too small for the least stage scrolls to the picture.
  bringIntoView() {
    if (!this.raw) this.canvas.scrollIntoView({ block: "nearest", inline: "nearest" });
  }

  hide() {
    this.shown = false;
    this.draw();
  }

  draw() {
    const context = this.context;
    context.imageSmoothingEnabled = false;
    context.fillStyle = "#000";
    context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    if (!this.shown) return;
    const { x, y, width, height } = this.picture;
    context.drawImage(this.frame, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, x, y, width, height);
  }
}

// Text from the address as a message repeats it: cut to MOST_ECHOED
// characters as a reader counts them (never inside a surrogate pair or a
// combined emoji), and isolated, so that a right-to-left character in it
// leaves the direction of the rest of the sentence alone.
function echo(text) {
  const segmenter = typeof Intl === "object" && typeof Intl.Segmenter === "function"
    ? new Intl.Segmenter(undefined, { granularity: "grapheme" }) : null;
  const characters = [];
  for (const character of segmenter ? Array.from(segmenter.segment(text), (part) => part.segment) : text) {
    if (characters.length === MOST_ECHOED) {
      characters.push("…");
      break;
    }
    characters.push(character);
  }
  return `\u2068${characters.join("")}\u2069`;
}

// How each parameter of the address reads: its value, or a message.
const ADDRESS_PARAMETERS = new Map([
  ["intro", (text) => ({ value: text })],
  ["frame", (text) => (/^[1-9][0-9]*$/.test(text) && Number(text) <= MOST_HELD_FRAMES ? { value: Number(text) }
    : { error: `frame= takes a whole number from 1 to ${MOST_HELD_FRAMES}, not "${echo(text)}".` })],
  ["raw", (text) => onOrOff("raw", text)],
  // A PC of the rate table; pace.js checks the name once it has read the tables.
  ["pc", (text) => ({ value: text })],
]);

// A switch: on when given bare, as 1 or as true; off as 0 or false.
function onOrOff(name, text) {
  if (["", "1", "true"].includes(text)) return { value: true };
  if (["0", "false"].includes(text)) return { value: false };
  return { error: `${name}= takes 1 or 0 (true or false), not "${echo(text)}".` };
}

// The parameters of the address that the page knows, each read by its line
// of ADDRESS_PARAMETERS; `error` is the message for the first that does not
// read, or that is given more than once (as the tools refuse a repeated
// option). Others are left alone.
function readAddress(search) {
  const read = {};
  const seen = new Set();
  for (const [name, text] of new URLSearchParams(search)) {
    const reader = ADDRESS_PARAMETERS.get(name);
    if (!reader) continue;
    if (seen.has(name)) {
      read.error ??= `${name}= is given more than once; give it once.`;
      continue;
    }
    seen.add(name);
    const { value, error } = reader(text);
    if (error) read.error ??= error;
    else read[name] = value;
  }
  return read;
}

// The stage's least size, 320x240 device pixels, in CSS pixels at the
// device pixel ratio of now, set again whenever the ratio changes.
function keepLeastStage() {
  const ratio = window.devicePixelRatio || 1;
  document.documentElement.style.setProperty("--device-pixel", `${1 / ratio}px`);
  matchMedia(`(resolution: ${ratio}dppx)`).addEventListener("change", keepLeastStage, { once: true });
}

const elements = {};
for (const id of ["title", "download", "download-about", "full-screen", "notice", "notice-text", "progress", "play-again",
  "choose-another", "stage", "start", "about", "cards", "screen", "controls", "stop", "controls-full-screen",
  "hints"]) {
  elements[id.replace(/-(.)/g, (_, letter) => letter.toUpperCase())] = document.getElementById(id);
}
const address = readAddress(location.search);
// &raw plays or refuses; with nothing to play or refuse, the start screen.
const raw = address.raw === true && (address.intro !== undefined || address.frame !== undefined
  || address.error !== undefined);
const painter = new ScreenPainter(document.createElement("canvas"));
const display = new ScreenDisplay(elements.screen, painter.canvas, raw);
const modules = new Map();  // intro name: compiled WebAssembly.Module

// What the device has, for the hints: keys on a keyboard, taps on a touch
// screen (a laptop with a touch screen has both).
const device = {
  touch: matchMedia("(any-pointer: coarse)").matches || navigator.maxTouchPoints > 0,
  keyboard: matchMedia("(any-pointer: fine)").matches || !matchMedia("(any-pointer: coarse)").matches,
};

// The page's one run at a time. `state` is loading, choosing, starting,
// running (frames for a held frame), playing, held (a test hook's frame),
// ended or failed.
const page = { state: "loading", name: null, run: null, clock: null, generation: 0, controlsTimer: 0 };

// The footer's hint for each state. Every state's hint stands in the footer
// at once, all but the current one invisible, so that the footer keeps its
// height and the picture stays where it is from one state to the next.
function hintTexts() {
  const name = page.name;
  const keys = device.keyboard, taps = device.touch;
  const again = raw ? "" : "All intros goes back to the choice.";
  const texts = {
    choosing: [
      keys && "Click a card, or Tab to it and press Enter, to start an intro; Esc ends it, and a double click on it plays it on the whole screen.",
      taps && "Tap a card to start an intro; tap the playing intro for Stop and Full screen.",
    ],
    playing: [
      keys && `Esc ends ${name}; the other keys go to it as on DOS. A double click plays it on the whole screen.`,
      taps && "Tap the screen for Stop and Full screen.",
    ],
    held: [
      `This frame of ${name} is held: the intro does not run on.`,
      keys && "A double click shows it on the whole screen.",
      again,
    ],
    ended: [
      keys && `${name} has ended: Enter plays it again.`,
      taps && `${name} has ended: tap Play again to see it once more.`,
      again,
    ],
    failed: [raw || modules.size === 0 ? "The message says what went wrong." : again],
  };
  texts.loading = [""];
  texts.starting = texts.playing;
  texts.running = [`The page runs ${name} to the frame asked for, then holds it.`];
  return Object.fromEntries(Object.entries(texts).map(([state, parts]) => [state, parts.filter(Boolean).join(" ")]));
}

let hintsShown = "";  // the texts in the footer now, as JSON

function showHints(state) {
  const texts = hintTexts();
  const json = JSON.stringify(texts);
  if (json !== hintsShown) {
    elements.hints.replaceChildren(...Object.entries(texts).map(([shownIn, text]) => {
      const hint = document.createElement("span");
      hint.dataset.state = shownIn;
      hint.textContent = text;
      return hint;
    }));
    hintsShown = json;
  }
  for (const hint of elements.hints.children) hint.classList.toggle("current", hint.dataset.state === state);
}

function currentHint() {
  const current = elements.hints.querySelector(".current");
  return current ? current.textContent : "";
}

function show(state, notice = "") {
  page.state = state;
  elements.noticeText.textContent = notice;
  elements.notice.hidden = notice === "";
  elements.playAgain.hidden = state !== "ended";
  elements.chooseAnother.hidden = !["ended", "failed", "held"].includes(state) || raw || modules.size === 0;
  elements.progress.hidden = state !== "running";
  elements.start.hidden = state !== "choosing";
  if (state !== "playing") hideControls();
  if (["choosing", "failed", "loading"].includes(state)) display.hide();
  // No dead end on the whole screen: an intro that has ended or failed gives
  // the window back, where the offer is (the offer is on the stage as well,
  // should the browser keep the whole screen).
  if (["ended", "failed"].includes(state) && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  showHints(state);
}

function showControls() {
  if (page.state !== "playing") return;
  elements.controls.hidden = false;
  clearTimeout(page.controlsTimer);
  page.controlsTimer = setTimeout(hideControls, CONTROLS_MS);
}

function hideControls() {
  clearTimeout(page.controlsTimer);
  elements.controls.hidden = true;
}

// A turn of the event loop that a hidden page does not slow down.
function nextTurn() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Plays `name` from its start-up; with `holdAt`, runs frames 1..holdAt
// a step at a time, showing how far it has come, and holds the last.
async function play(name, holdAt = 0) {
  const generation = ++page.generation;  // a later choice wins over this one
  page.run = null;
  page.name = name;
  show("starting");
  const run = await IntroRun.of(modules.get(name));
  if (generation !== page.generation) return;
  page.run = run;
  if (!run.start()) {
    show("failed", `${name} could not start: ${run.text()}`);
    return;
  }
  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();  // keys go to the intro
  if (holdAt > 0) {
    show("running", `${name}: frame 0 of ${holdAt}`);
    elements.progress.max = holdAt;
    while (run.frames < holdAt && !run.ended) {
      const until = Math.min(holdAt, run.frames + HELD_FRAMES_PER_STEP);
      while (run.frames < until && !run.frame()) {}
      elements.progress.value = run.frames;
      elements.noticeText.textContent = `${name}: frame ${run.frames} of ${holdAt}`;
      if (run.frames < holdAt && !run.ended) await nextTurn();
      if (generation !== page.generation) return;
    }
    painter.paint(run);
    display.show();
    if (run.ended) ended(run);
    else show("held");
    return;
  }
  painter.clear();
  display.show();
  page.clock = clockFor(name, performance.now(), 0);
  show("playing");
  requestAnimationFrame((now) => tick(run, now));
}

function clockFor(name, now, framesRun) {
  return pacedClock(name, now, framesRun) || new RetraceClock(now);
}

function tick(run, now) {
  if (run !== page.run || page.state !== "playing") return;
  const due = page.clock.due(now);
  for (let i = 0; i < due && !run.frame(); i++) {}
  page.clock.ran(due);
  if (due > 0) {
    painter.paint(run);
    display.draw();
  }
  if (run.ended) {
    ended(run);
    return;
  }
  requestAnimationFrame((later) => tick(run, later));
}

function ended(run) {
  run.finish();
  show("ended", `${page.name} has ended after ${run.frames} frames.`);
  if (!raw) elements.playAgain.focus();
}

// Stop ends the run as Esc does: the program sees Esc pressed and let go,
// and ends after the frame it is drawing.
function stop() {
  const run = page.run;
  if (!run || page.state !== "playing") return;
  run.key("Escape", true);
  run.key("Escape", false);
  hideControls();
}

// A key that a focused control acts on (Enter or Space on a button or a
// link, any key on a list to choose from) goes to the control alone; every
// other key goes to the intro alone.
function forTheControl(event) {
  const focused = document.activeElement;
  if (focused instanceof HTMLSelectElement) return true;
  const control = focused instanceof HTMLButtonElement || focused instanceof HTMLAnchorElement;
  return control && ["Enter", "NumpadEnter", "Space"].includes(event.code);
}

function onKey(event, pressed) {
  const run = page.run;
  if (!run || run.ended || (page.state !== "playing" && page.state !== "held")) return;
  if (forTheControl(event)) return;
  const sent = run.key(event.code, pressed);
  // Browser shortcuts with Ctrl, Alt or Meta still work; the intro gets
  // their keys all the same.
  if (sent && !event.ctrlKey && !event.altKey && !event.metaKey) event.preventDefault();
}

async function toggleFullScreen() {
  if (document.fullscreenElement) {
    await document.exitFullscreen();
    return;
  }
  await elements.stage.requestFullscreen();
  // Where the browser offers it, Keyboard Lock keeps a press of Esc for the
  // intro; holding Esc still leaves full screen.
  if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(["Escape"]).catch(() => {});
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The intro and frame that the address asks for; a message for a bad one.
function addressHooks() {
  const { intro: name, frame, error } = address;
  if (error) return { error };
  if (name === undefined) return frame === undefined ? {} : { error: "frame= needs intro= as well." };
  if (!modules.has(name)) return { error: `There is no intro "${echo(name)}": ${[...modules.keys()].join(", ")}.` };
  return { name, holdAt: frame ?? 0 };
}

// A card: the intro's name, one line of what it shows, and its picture, a
// still of its telling frame drawn by a run of its own module.
function addCard(entry) {
  const item = document.createElement("li");
  const card = document.createElement("button");
  card.type = "button";
  card.className = "card";
  card.dataset.intro = entry.name;
  const picture = document.createElement("canvas");
  picture.setAttribute("aria-hidden", "true");
  const name = document.createElement("span");
  name.className = "name";
  name.textContent = entry.name;
  const what = document.createElement("span");
  what.className = "what";
  what.textContent = entry.about;
  card.append(picture, name, what);
  card.addEventListener("click", () => play(entry.name));
  item.append(card);
  elements.cards.append(item);
  return picture;
}

async function drawStill(entry, canvas) {
  const run = await IntroRun.of(modules.get(entry.name));
  const still = new ScreenPainter(canvas);
  if (!run.start()) return;
  while (run.frames < entry.still && !run.frame()) {}
  still.paint(run);
  canvas.dataset.frame = String(run.frames);
}

async function load() {
  const entries = JSON.parse(document.getElementById("intro-modules").textContent);
  if (raw) document.body.replaceChildren(elements.screen, elements.notice);
  document.body.classList.toggle("raw", raw);
  keepLeastStage();
  if (!elements.download.getAttribute("href")) elements.download.hidden = elements.downloadAbout.hidden = true;
  painter.clear();
  if (typeof WebAssembly !== "object") {
    show("failed", "This browser cannot run WebAssembly, which the intros need.");
    return;
  }
  const stills = [];
  for (const entry of entries) {
    modules.set(entry.name, await WebAssembly.compile(decodeBase64(entry.module)));
    if (!raw) stills.push([entry, addCard(entry)]);
  }
  elements.playAgain.addEventListener("click", () => play(page.name));
  elements.chooseAnother.addEventListener("click", () => {
    ++page.generation;
    page.run = null;
    show("choosing");
  });
  elements.fullScreen.addEventListener("click", () => toggleFullScreen().catch(() => {}));
  elements.controlsFullScreen.addEventListener("click", () => toggleFullScreen().catch(() => {}));
  elements.stop.addEventListener("click", stop);
  // A double click plays an intro on the whole screen; on one that has
  // ended or failed there is nothing to play.
  elements.screen.addEventListener("dblclick", () => {
    if (["playing", "held"].includes(page.state)) toggleFullScreen().catch(() => {});
  });
  elements.screen.addEventListener("pointerup", showControls);
  document.addEventListener("keydown", (event) => onKey(event, true));
  document.addEventListener("keyup", (event) => onKey(event, false));

  // The PC's pace (pace.js), chosen by the address or, while it plays, by
  // the page's control.
  loadPaceTables();
  pace.onChange = () => {
    if (page.state === "playing") page.clock = clockFor(page.name, performance.now(), page.run.frames);
  };
  const hooks = addressHooks();
  const paced = hooks.error ? {} : paceFromAddress(address.pc, hooks.name);
  if (hooks.error || paced.error) show("failed", hooks.error || paced.error);
  else if (hooks.name) await play(hooks.name, hooks.holdAt);
  else show("choosing");
  for (const [entry, canvas] of stills) await drawStill(entry, canvas);
}

// For the page's tests and benchmark.
window.introPage = {
  get state() { return page.state; },
  get intro() { return page.name; },
  get notice() { return elements.noticeText.textContent; },
  get hint() { return currentHint(); },
  echo,
  get run() { return page.run; },
  get picture() { return { ...display.picture, canvasWidth: elements.screen.width, canvasHeight: elements.screen.height }; },
  frameCanvas: painter.canvas,
  device,
  modules,
  IntroRun,
  ScreenPainter,
  RetraceClock,
  CATCH_UP_FRAMES,
};

load().catch((error) => show("failed", `The page failed: ${error}`));
