"""The page at a PC's pace (browser_test.py pace): pc= names a PC of the rate
table or is refused with a message; the paced clock, driven by a 60 Hz
display's callbacks, runs each frame when the pace table (paces/<intro>.txt,
read here on its own) says that it is due, never before and none late; the
rates it makes over the counted frames; and the page's control changes the
PC while an intro plays."""

import math
import pathlib

RETRACES_PER_SECOND = 70
RETRACES_PER_MS = 70 / 1000
# The frames of each table that the clock is driven over: the whole cycle,
# or the first of a long run.
MOST_FRAMES = 2000


def read_pace_table(path):
    """frames, repeats, {pc: [retraces of frame 1, 2, ...]} of a table."""
    frames, repeats, pcs = 0, False, {}
    for line in pathlib.Path(path).read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "frames":
            frames, repeats = int(words[1]), words[3] == "repeat"
        elif words[0] == "pc":
            retraces = []
            for run in words[2:]:
                count, each = run.split("x")
                retraces += [int(each)] * int(count)
            pcs[words[1]] = retraces
    return frames, repeats, pcs


def retraces_of(table, pc, frame):
    frames, repeats, pcs = table
    line = pcs[pc]
    if frame <= frames:
        return line[frame - 1]
    return line[(frame - 1) % frames] if repeats else max(line)


def due_retraces(table, pc, count):
    """The retrace at which each frame 1..count is due: frame 1 at 0, frame
    k + 1 as many retraces after frame k as the PC takes to make it."""
    due = [0]
    for frame in range(2, count + 1):
        due.append(due[-1] + retraces_of(table, pc, frame))
    return due


# The paced clock of each intro and PC, given the callbacks of a 60 Hz
# display: the frames run by each callback's time, until `last` have run.
DRIVEN = """(() => {
  const { PacedClock, tables } = introPace;
  const results = {};
  for (const [intro, table] of tables) {
    results[intro] = {};
    const last = Math.min(table.frames, %(most)d) + 1;
    for (const pc of table.pcs.keys()) {
      const clock = new PacedClock(0, 0, (frame) => table.retraces(pc, frame));
      const run = [];
      let total = 0;
      for (let i = 0; total < last; i++) {
        const due = clock.due(i * 1000 / 60);
        clock.ran(due);
        total += due;
        run.push(total);
      }
      results[intro][pc] = run;
    }
  }
  return results;
})()"""

REFUSED = [
    ("?intro=plasma&pc=486DX4-100&raw", 'pc= takes a PC of the rate table, 386DX-25, '),
    ("?intro=plasma&pc=386dx-25", 'pc= takes a PC of the rate table'),
    ("?pc=&raw", 'pc= takes a PC of the rate table'),
    ("?pc=" + "9" * 300, 'pc= takes a PC of the rate table'),
]


def check_pace(args, browser, page_url, checks):
    paces = pathlib.Path(args.paces)
    programs = args.programs.split(",")
    tables = {program: read_pace_table(paces / f"{program}.txt") for program in programs
              if (paces / f"{program}.txt").exists()}
    # An intro the cost tool has never measured (one just added, with no frames
    # of its own in docs/cost/) has no table yet; every other one has.
    frames = paces.parent / "docs" / "cost"
    measured = [program for program in programs if (frames / f"{program}-frames.csv").exists()]
    checks.equal(sorted(tables), sorted(measured), "every measured intro of the list has a pace table in paces/")
    names = list(next(iter(tables.values()))[2]) if tables else []

    for query, message in REFUSED:
        browser.open(page_url(query))
        browser.wait_until('!["loading", "starting"].includes(introPage.state)', what=f"the answer to {query[:40]}")
        shown = browser.evaluate('[introPage.state, document.getElementById("notice-text").textContent]')
        checks.check(shown[0] == "failed" and shown[1].startswith(message) and len(shown[1]) < 200,
                     f"{query[:40]}: refused with a short message: {shown}")

    browser.open(page_url())
    browser.wait_until('introPage.state === "choosing"', what="the page")
    checks.equal(browser.evaluate("introPace.names"), names, "the page's PCs are the tables' (the rate table's)")
    checks.equal(browser.evaluate('[...document.getElementById("pc").options].map((o) => o.value)'), [""] + names,
                 "the page's control offers every PC, and every retrace")
    driven = browser.evaluate(DRIVEN % {"most": MOST_FRAMES}, timeout=120)
    rates = {}
    for program, table in tables.items():
        last = min(table[0], MOST_FRAMES) + 1
        for pc in names:
            run = driven[program][pc]
            due = due_retraces(table, pc, last)
            wrong = []
            for i, total in enumerate(run):
                retrace = math.floor(i * 1000 / 60 * RETRACES_PER_MS + 1e-9)  # passed by the callback's time
                expected = sum(1 for at in due if at <= retrace)
                if total != expected:
                    wrong.append((i, total, expected))
            checks.check(not wrong, f"{program} at {pc}: every frame run when due, never before and none late: "
                                    f"{len(wrong)} callbacks differ, first (callback, run, due) {wrong[:3]}")
            # Frames 1..last - 1 take from frame 1's retrace to frame last's.
            rates[(program, pc)] = (last - 1) * RETRACES_PER_SECOND / due[-1]
    for (program, pc), rate in sorted(rates.items()):
        print(f"{program} at {pc}: {rate:.2f} frames a second over its first {min(tables[program][0], MOST_FRAMES)} "
              f"frames by the page's clock", flush=True)
    if "plasma" in tables:
        checks.check(23.3 <= rates[("plasma", "386DX-25")] <= 35,
                     f"plasma at 386DX-25 between 23.3 and 35 frames a second: {rates[('plasma', '386DX-25')]}")
    if "fireworks" in tables:
        checks.equal(rates[("fireworks", "386DX-25")], 70, "fireworks at 386DX-25: 70 frames a second")
    for program in tables:
        checks.equal(rates[(program, "486DX2-66")], 70, f"{program} at 486DX2-66: 70 frames a second")

    # A live run at 386DX-25, and another PC chosen while it plays.
    browser.open(page_url("?intro=plasma&pc=386DX-25"))
    browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', what="plasma at 386DX-25")
    checks.equal(browser.evaluate('[introPace.chosen, document.getElementById("pc").value]'), ["386DX-25"] * 2,
                 "pc=386DX-25 is the PC chosen and the control shows it")
    print(f"plasma at 386DX-25, live: {measured_rate(browser):.1f} frames a second", flush=True)
    browser.evaluate('(() => { const c = document.getElementById("pc"); c.value = "486DX2-66";'
                     ' c.dispatchEvent(new Event("change")); })()')
    checks.equal(browser.evaluate("[introPace.chosen, introPage.state]"), ["486DX2-66", "playing"],
                 "the control chooses another PC while the intro plays on")
    print(f"plasma at 486DX2-66 after the change, live: {measured_rate(browser):.1f} frames a second", flush=True)


def measured_rate(browser):
    """Frames a second of the live run over two seconds of the page's own
    clock: reported, not held to a figure (the test machine's load sets it)."""
    return browser.evaluate("""(async () => {
      const start = [performance.now(), introPage.run.frames];
      await new Promise((resolve) => setTimeout(resolve, 2000));
      return 1000 * (introPage.run.frames - start[1]) / (performance.now() - start[0]);
    })()""")
