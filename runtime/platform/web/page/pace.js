// Playback at the pace of a PC of the time. On a real PC a frame that misses
// a retrace waits for the next, so a slow PC shows some frames for two or
// three retraces of the 70 Hz screen. Each intro's pace table (the build
// inlines paces/<intro>.txt, which the clock model writes) gives, for each
// PC of the cost table's rate table, the retraces each frame takes there;
// with a PC chosen, frame k + 1 comes that many retraces after frame k.
// The pictures and their order stay the intro's: only their times change.
//
// Chosen by ?pc=NAME in the address or by the page's PC control, also while
// an intro plays; no PC is one frame every retrace, as the page plays alone.
// It runs before page.js and uses page.js's RETRACES_PER_MS, CATCH_UP_FRAMES
// and echo() when called; page.js calls loadPaceTables(), paceFromAddress()
// and pacedClock() and sets pace.onChange.
"use strict";

// One intro's table: for each PC, the retraces of each counted frame, and
// what the frames past them take (the same again for an intro's cycle, the
// worst of them for an intro without one).
class PaceTable {
  constructor(text) {
    this.pcs = new Map();
    this.frames = 0;
    this.repeats = false;
    for (const line of text.split("\n")) {
      const words = line.trim().split(/ +/);
      if (words[0] === "frames") {
        this.frames = Number(words[1]);
        this.repeats = words[3] === "repeat";
      } else if (words[0] === "pc") {
        const retraces = new Uint8Array(this.frames);
        let at = 0;
        for (const run of words.slice(2)) {
          const [count, each] = run.split("x").map(Number);
          retraces.fill(each, at, at + count);
          at += count;
        }
        if (at !== this.frames || retraces.includes(0)) throw new Error(`the runs of ${words[1]} are not its frames`);
        this.pcs.set(words[1], { retraces, worst: Math.max(...retraces) });
      }
    }
  }

  // The retraces frame `frame` (from 1) takes on `pc`.
  retraces(pc, frame) {
    const { retraces, worst } = this.pcs.get(pc);
    if (frame <= this.frames) return retraces[frame - 1];
    return this.repeats ? retraces[(frame - 1) % this.frames] : worst;
  }

  // Frames a second over the counted frames.
  meanRate(pc) {
    return (70 * this.frames) / this.pcs.get(pc).retraces.reduce((sum, value) => sum + value, 0);
  }
}

// Frame 1 (or the frame after `framesRun`, for a PC chosen mid-run) is due
// at `now`; then each frame `retracesOf(k)` retraces after the one before.
// A page too far behind starts again from now, as the page's RetraceClock.
class PacedClock {
  constructor(now, framesRun, retracesOf) {
    this.start = now;
    this.frames = framesRun;
    this.retracesOf = retracesOf;
    this.next = framesRun === 0 ? 0 : retracesOf(framesRun + 1);  // retraces after `start`
  }

  due(now) {
    const retraces = Math.floor((now - this.start) * RETRACES_PER_MS + 1e-9);
    let due = 0;
    for (let at = this.next; at <= retraces && due <= CATCH_UP_FRAMES;) {
      due += 1;
      at += this.retracesOf(this.frames + due + 1);
    }
    if (due <= CATCH_UP_FRAMES) return due;
    this.start = now - this.next / RETRACES_PER_MS;
    return 1;
  }

  ran(count) {
    for (let i = 0; i < count; i++) {
      this.frames += 1;
      this.next += this.retracesOf(this.frames + 1);
    }
  }
}

// Read now: the page in &raw keeps only the screen and the message.
const paceTexts = JSON.parse(document.getElementById("intro-paces").textContent);

const pace = {
  tables: new Map(),  // intro: PaceTable
  names: [],          // the rate table's PCs, as the tables name them
  chosen: "",         // a PC, or "" for one frame every retrace
  control: document.getElementById("pc"),
  onChange: () => {},
};

function loadPaceTables() {
  for (const [intro, text] of Object.entries(paceTexts)) {
    if (text === "") continue;  // an intro whose table is not counted yet
    const table = new PaceTable(text);
    pace.tables.set(intro, table);
    if (pace.names.length === 0) pace.names = [...table.pcs.keys()];
  }
  for (const name of pace.names) pace.control.append(new Option(name, name));
  pace.control.addEventListener("change", () => {
    pace.chosen = pace.control.value;
    pace.control.blur();  // the keys go back to the intro
    pace.onChange();
  });
}

function choosePc(name) {
  pace.chosen = name;
  pace.control.value = name;
}

// The PC that the address asks for (its pc=, undefined without one), or a
// message for a name that the rate table lacks; `intro`, when the address
// names one, must have a table.
function paceFromAddress(name, intro) {
  if (name === undefined) return {};
  if (!pace.names.includes(name)) {
    return { error: `pc= takes a PC of the rate table, ${pace.names.join(", ")}; not "${echo(name)}".` };
  }
  if (intro && pace.tables.size > 0 && !pace.tables.has(intro)) {
    return { error: `${echo(intro)} has no pace table yet: scripts/cost-table.sh counts it.` };
  }
  choosePc(name);
  return { pc: name };
}

// The clock of a run of `intro` at the chosen PC's pace from its frame
// `framesRun` on; null for one frame every retrace.
function pacedClock(intro, now, framesRun) {
  const table = pace.tables.get(intro);
  if (pace.chosen === "" || !table) return null;
  const pc = pace.chosen;
  return new PacedClock(now, framesRun, (frame) => table.retraces(pc, frame));
}

// For the page's tests.
window.introPace = {
  get chosen() { return pace.chosen; },
  get names() { return pace.names; },
  tables: pace.tables,
  PacedClock,
  choosePc,
};
