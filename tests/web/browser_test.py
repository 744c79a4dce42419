"""The page in headless Chromium or Firefox, opened straight from disk.

  browser_test.py frames --program NAME --frames N,N,... --every N [common options]
      each frame, held with ?intro=NAME&frame=N&raw, equals the host's frame
      of the same number: the module's video memory index for index, its DAC
      in palette, and the canvas (read back, and as shown on the screen) each
      pixel the colour (v << 2) | (v >> 4) of its index; and every frame
      1..N of a run in the page, its video memory, DAC and painted picture,
      is the host's byte for byte.
  browser_test.py scale [common options]
      at device pixel ratios 1, 1.25, 1.5, 1.75, 2, 2.5 and 3, after a
      resize and a zoom, the screen as shown is 320s x 240s device pixels
      for the largest whole s that fits, on whole device pixels, each of its
      pixels the frame's own colour at its nearest row and column: no device
      pixel of a colour that the frame lacks.
  browser_test.py small [common options]
      in a 300x200 window at ratios 2.25 and 2.5, the screen at scale 1,
      whole and exact, the page scrolled to it.
  browser_test.py emulated [common options]
      under ratios that Chromium's device mode emulates, the screen at its
      whole scale with no colour that the frame lacks (not exact: the
      browser scales the canvas itself there).
  browser_test.py touch [common options]
      on a phone (390x844 CSS pixels, touch), the page fits its width, a tap
      on a card starts the intro, a tap on it shows Stop and Full screen,
      Stop ends it; Stop on the whole screen gives the window back.
  browser_test.py addresses [common options]
      hostile addresses are refused with a message that shows, in &raw too,
      within the window; raw= on and off, a repeated parameter refused;
      names cut on character boundaries and isolated from the sentence's
      direction; a long frame= shows its progress and answers.
  browser_test.py states [common options]
      the footer's hint when playing, held, ended and failed; nothing moves
      when an intro ends; a double click on an ended or failed screen does
      not enter full screen.
  browser_test.py full_screen_end [common options]
      Stop and Esc on the whole screen leave it, with the offer to play
      again working by a click and by Enter.
  browser_test.py download --archive FILE [common options]
      the page's download, opened from disk, saves FILE byte for byte.
  browser_test.py keys --program NAME [common options]
      a live run takes keys as set-1 scan codes (E0h for the grey keys,
      repeats for a held key); a key other than Esc leaves it playing, Esc
      ends it and the page offers to play it again.
  browser_test.py pace --paces DIR [common options]
      pc= and the page's control: playback at a PC's pace (pace_check.py).
  browser_test.py page [common options]
      the page's clock, its cards from programs.list, its whole-number 4:3
      scale in the window and in full screen, keys for a focused control.

Common options: --browser chromium|firefox --executable PATH --page index.html
                --capture PATH --assets DIR --programs a,b,c
"""

import argparse
import base64
import hashlib
import json
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from chromium import Chromium  # noqa: E402
from firefox import Firefox  # noqa: E402
from pace_check import check_pace  # noqa: E402
from png_files import read_indexed_png, read_rgb_png  # noqa: E402

WIDTH, HEIGHT = 320, 200
PIXELS = WIDTH * HEIGHT


class Checks:
    """Counts checks; a failed one is reported and the run goes on."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAILED: {what}", flush=True)
        return ok

    def equal(self, actual, expected, what):
        return self.check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


def page_url(page, query=""):
    return pathlib.Path(page).resolve().as_uri() + query


def channel(value):
    return ((value << 2) | (value >> 4)) & 0xFF


def first_difference(actual, expected, step):
    for at in range(0, min(len(actual), len(expected)), step):
        if actual[at:at + step] != expected[at:at + step]:
            pixel = at // step
            return f"first at ({pixel % WIDTH}, {pixel // WIDTH}): {list(actual[at:at + step])} " \
                   f"instead of {list(expected[at:at + step])}"
    return "lengths differ"


# The module's screen and DAC, and the frame's canvas read back, as base64.
READ_BACK = """(() => {
  const run = introPage.run;
  const encode = (bytes) => { let text = ""; for (const b of bytes) text += String.fromCharCode(b); return btoa(text); };
  const canvas = document.getElementById("screen");
  const box = canvas.getBoundingClientRect();
  const shown = [...document.body.querySelectorAll("*")].filter((element) => element !== canvas
    && element.getClientRects().length > 0 && !["SCRIPT", "STYLE"].includes(element.tagName));
  return {
    video: encode(run.video), dac: encode(run.dac), frames: run.frames,
    canvas: encode(introPage.frameCanvas.getContext("2d").getImageData(0, 0, 320, 200).data),
    box: [box.left, box.top, box.width, box.height],
    alone: shown.map((element) => element.id || element.tagName),
  };
})()"""

# Every frame 1..N of a fresh run in the page: the SHA-256 of its video
# memory and DAC, and of its picture as painted, in hex.
EVERY_FRAME = """(async () => {
  const { IntroRun, ScreenPainter, modules } = introPage;
  const run = await IntroRun.of(modules.get(%(program)s));
  if (!run.start()) return { error: run.text() };
  const painter = new ScreenPainter(document.createElement("canvas"));
  const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
  const machine = [], pictures = [];
  const state = new Uint8Array(64000 + 768);
  while (run.frames < %(last)d) {
    const last = run.frame();
    state.set(run.video, 0);
    state.set(run.dac, 64000);
    machine.push(hex(await crypto.subtle.digest("SHA-256", state)));
    painter.paint(run);
    pictures.push(hex(await crypto.subtle.digest("SHA-256", painter.context.getImageData(0, 0, 320, 200).data)));
    if (last) break;
  }
  return { machine, pictures };
})()"""


def host_frames(capture, assets, program, last, folder):
    subprocess.run([capture, "--program", program, "--asset", str(pathlib.Path(assets) / program / "font.raw"),
                    "--frames", str(last), "--out", folder], check=True, stdout=subprocess.DEVNULL)


def viewport_rgb(browser):
    """The viewport as shown: width, height and RGB rows in device pixels."""
    return read_rgb_png(browser.screenshot_png())


def crop(rgb, width, x, y, w, h):
    return b"".join(rgb[3 * ((y + row) * width + x):3 * ((y + row) * width + x + w)] for row in range(h))


def rgba_of(indices, palette):
    """The picture the page paints: each index as its palette colour, opaque."""
    out = bytearray(4 * len(indices))
    for channel_index in range(3):
        table = bytes(palette[i][channel_index] for i in range(256))
        out[channel_index::4] = indices.translate(table)
    out[3::4] = b"\xff" * len(indices)
    return bytes(out)


def check_every_frame(browser, args, folder, checks):
    last = args.every
    result = browser.evaluate(EVERY_FRAME % {"program": repr(args.program), "last": last}, timeout=600)
    if not checks.check("error" not in result, f"{args.program} starts in the page: {result.get('error')}"):
        return
    checks.equal(len(result["machine"]), last, f"{args.program}: frames run in the page")
    machine_wrong, picture_wrong = [], []
    for number in range(1, min(last, len(result["machine"])) + 1):
        _, _, indices, palette = read_indexed_png(f"{folder}/{number:05d}.png")
        dac = bytes(v >> 2 for colour in palette for v in colour)
        if hashlib.sha256(indices + dac).hexdigest() != result["machine"][number - 1]:
            machine_wrong.append(number)
        if hashlib.sha256(rgba_of(indices, palette)).hexdigest() != result["pictures"][number - 1]:
            picture_wrong.append(number)
    checks.check(not machine_wrong, f"{args.program}: every frame 1..{last}, video memory and DAC as on the host; "
                                    f"{len(machine_wrong)} differ, first {machine_wrong[:5]}")
    checks.check(not picture_wrong, f"{args.program}: every frame 1..{last} painted as the host's; "
                                    f"{len(picture_wrong)} differ, first {picture_wrong[:5]}")
    print(f"{args.program}: frames 1..{last} compared byte for byte", flush=True)


def check_frames(args, checks):
    numbers = [int(n) for n in args.frames.split(",")]
    with tempfile.TemporaryDirectory(prefix="web-host-frames-") as folder, open_browser(args) as browser:
        host_frames(args.capture, args.assets, args.program, max(numbers + [args.every]), folder)
        for number in numbers:
            what = f"{args.program} frame {number}"
            _, _, indices, palette = read_indexed_png(f"{folder}/{number:05d}.png")
            browser.open(page_url(args.page, f"?intro={args.program}&frame={number}&raw"))
            browser.wait_until('["held", "ended", "failed"].includes(introPage.state)', what=f"{what} held")
            if not checks.equal(browser.evaluate("introPage.state"), "held", f"{what}: the page's state"):
                continue
            shown = browser.evaluate(READ_BACK)
            checks.equal(shown["frames"], number, f"{what}: frames run")
            checks.equal(shown["box"], [0, 0, WIDTH, HEIGHT], f"{what}: &raw puts the screen at the top-left, 320x200")
            checks.equal(shown["alone"], [], f"{what}: &raw shows the screen and nothing else")

            video = base64.b64decode(shown["video"])
            checks.check(video == indices, f"{what}: video memory is the host's frame, "
                                           f"{sum(a != b for a, b in zip(video, indices))} indices differ")
            dac = base64.b64decode(shown["dac"])
            dac_colours = [tuple(channel(v) for v in dac[3 * i:3 * i + 3]) for i in range(256)]
            checks.check(dac_colours == palette, f"{what}: the DAC is the host's palette")

            expected = rgba_of(indices, palette)
            canvas = base64.b64decode(shown["canvas"])
            checks.check(canvas == expected, f"{what}: canvas read back, {first_difference(canvas, expected, 4)}")

            # What the screen shows: the page's top-left 320x200 pixels.
            width, height, rgb = viewport_rgb(browser)
            rgb = crop(rgb, width, 0, 0, WIDTH, HEIGHT) if width >= WIDTH and height >= HEIGHT else b""
            expected_rgb = b"".join(bytes(palette[index]) for index in indices)
            checks.check(rgb == expected_rgb, f"{what}: the screen shown, {first_difference(rgb, expected_rgb, 3)}")
            print(f"{what}: compared", flush=True)
        if args.every:
            browser.open(page_url(args.page))
            browser.wait_until('introPage.state === "choosing"', what="the page")
            check_every_frame(browser, args, folder, checks)


KEY_STATE = "introPage.run.keyState()"


def check_keys(args, checks):
    program = args.program
    with open_browser(args) as browser:
        browser.open(page_url(args.page, f"?intro={program}"))
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', what="a live run")

        def frames():
            return browser.evaluate("introPage.run.frames")

        def run_on(count):
            start = frames()
            browser.wait_until(f'introPage.state !== "playing" || introPage.run.frames >= {start + count}',
                               what=f"{count} more frames")

        browser.key("KeyA", "a", True, key_code=65)
        state = browser.evaluate(KEY_STATE)
        checks.equal((state["lastPressed"], state["repeats"]), (0x1E, 1), "A down: make code 1Eh, once")
        browser.key("KeyA", "a", False, key_code=65)
        checks.equal(browser.evaluate(KEY_STATE)["lastReleased"], 0x1E, "A up: break code 9Eh")
        run_on(10)
        checks.equal(browser.evaluate("introPage.state"), "playing", "a key other than Esc leaves the intro playing")

        browser.key("ArrowUp", "ArrowUp", True, key_code=38)
        state = browser.evaluate(KEY_STATE)
        checks.equal((state["lastPressed"], state["lastReleased"]), (0x48, 0x60),
                     "Up down: E0h (a release of 60h to the handler), then make code 48h")
        checks.equal(state["held"] & 0x0001, 0x0001, "Up down: the north bit is held")
        browser.key("ArrowUp", "ArrowUp", True, repeat=True, key_code=38)
        browser.key("ArrowUp", "ArrowUp", True, repeat=True, key_code=38)
        checks.equal(browser.evaluate(KEY_STATE)["repeats"], 3, "Up held: each repeat sends the make code again")
        browser.key("ArrowUp", "ArrowUp", False, key_code=38)
        state = browser.evaluate(KEY_STATE)
        checks.equal((state["lastReleased"], state["held"] & 0x0001), (0x48, 0), "Up up: E0h, then break code C8h")
        browser.key("AudioVolumeUp", "AudioVolumeUp", True)
        checks.equal(browser.evaluate(KEY_STATE)["lastPressed"], 0x48, "a key an AT keyboard lacks sends nothing")
        run_on(5)
        checks.equal(browser.evaluate("introPage.state"), "playing", "the grey keys leave the intro playing")

        browser.key("Escape", "Escape", True, key_code=27)
        browser.wait_until('introPage.state !== "playing"', what="the end of the run after Esc")
        checks.equal(browser.evaluate("introPage.state"), "ended", "Esc ends the intro")
        checks.equal(browser.evaluate("introPage.run.videoMode()"), 0x03, "the shut-down puts back text mode")
        colours = browser.evaluate('(() => { const p = introPage.picture; const d = document.getElementById("screen")'
                                   '.getContext("2d").getImageData(p.x, p.y, p.width, p.height).data; const seen = new Set();'
                                   ' for (let i = 0; i < d.length; i += 4) seen.add(d[i] << 16 | d[i + 1] << 8 | d[i + 2]);'
                                   ' return seen.size; })()')
        checks.check(colours > 1, f"the last frame stays on the screen under the offer ({colours} colours)")
        checks.check(browser.evaluate('!document.getElementById("play-again").hidden && '
                                      'document.activeElement === document.getElementById("play-again")'),
                     "the page offers to play it again")
        browser.key("Escape", "Escape", False, key_code=27)

        # Enter on the offered button: a fresh run of the same intro.
        browser.key("Enter", "Enter", True, key_code=13, text="\r")
        browser.key("Enter", "Enter", False, key_code=13)
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', what="the second run")
        checks.equal(browser.evaluate("introPage.intro"), program, "play again plays the same intro")
        checks.equal(browser.evaluate(KEY_STATE)["lastPressed"], 0, "the second run starts from a fresh machine")
        browser.key("Escape", "Escape", True, key_code=27)
        browser.wait_until('introPage.state !== "playing"', what="the end of the second run")
        checks.equal(browser.evaluate("introPage.state"), "ended", "Esc ends the second run as well")


# Frames due on a 60 Hz display for ten seconds, a stall, and a slow page.
CLOCK = """(() => {
  const { RetraceClock, CATCH_UP_FRAMES } = introPage;
  const period = 1000 / 70, results = {};
  let clock = new RetraceClock(500);
  results.first = clock.due(500);
  clock.ran(results.first);
  results.tooEarly = clock.due(500 + period - 0.01);
  results.onTime = clock.due(500 + period);
  clock = new RetraceClock(0);
  let total = 0, ahead = 0, behind = 0;
  for (let t = 0; t <= 10000; t += 1000 / 60) {
    const due = clock.due(t);
    clock.ran(due);
    total += due;
    const owed = Math.floor(t / period + 1e-9) + 1;
    if (total > owed) ahead++;
    if (total < owed) behind++;
  }
  results.sixtyHz = { total, ahead, behind };
  clock = new RetraceClock(0);
  clock.ran(clock.due(0));
  results.afterStall = clock.due(1000);
  clock.ran(results.afterStall);
  results.justAfterStall = clock.due(1001);
  results.oneRetraceAfterStall = clock.due(1000 + period);
  results.catchUp = CATCH_UP_FRAMES;
  return results;
})()"""

# Where the page drew the screen, in the canvas's device pixels, and the
# canvas's own place in CSS pixels.
PICTURE = """(() => {
  const box = document.getElementById("screen").getBoundingClientRect();
  return { ...introPage.picture, ratio: devicePixelRatio, left: box.left, top: box.top };
})()"""


def check_scale_rule(picture, where, checks):
    """320s x 240s for the largest whole s that fits the canvas, centred on
    whole device pixels."""
    s, width, height = picture["scale"], picture["canvasWidth"], picture["canvasHeight"]
    checks.check(picture["width"] == 320 * s and picture["height"] == 240 * s and s >= 1
                 and 320 * s <= width and 240 * s <= height and (320 * (s + 1) > width or 240 * (s + 1) > height),
                 f"{where}: the screen is 320s x 240s for the largest whole s that fits: {picture}")
    checks.check(picture["x"] == (width - 320 * s) // 2 and picture["y"] == (height - 240 * s) // 2,
                 f"{where}: the screen is centred on whole device pixels: {picture}")


def check_page(args, checks):
    with Chromium(args.executable, width=1280, height=900) as browser:
        browser.call("Network.enable")
        browser.open(page_url(args.page))
        browser.wait_until('introPage.state === "choosing"', what="the page's choice of intro")
        requested = [event["params"]["request"]["url"] for event in browser.take_events("Network.requestWillBeSent")]
        checks.equal(requested, [page_url(args.page)], "the page loads nothing but itself")
        browser.call("Network.disable")
        clock = browser.evaluate(CLOCK)
        checks.equal(clock["first"], 1, "frame 1 is due at the start")
        checks.equal(clock["tooEarly"], 0, "frame 2 is not due before one retrace")
        checks.equal(clock["onTime"], 1, "frame 2 is due after one retrace")
        sixty = clock["sixtyHz"]
        checks.check(sixty["ahead"] == 0 and sixty["behind"] == 0 and sixty["total"] in (700, 701),
                     f"on a 60 Hz display, 70 frames a second, never ahead and none dropped: {sixty}")
        checks.equal(clock["afterStall"], 1, "after a stall too long to catch up, one frame now")
        checks.equal((clock["justAfterStall"], clock["oneRetraceAfterStall"]), (0, 1),
                     "and from then on, one frame a retrace")

        # The start screen: a card for each intro of the list, in its order,
        # with its line and a still that its own module drew.
        programs = args.programs.split(",")
        browser.wait_until(f'document.querySelectorAll("#cards canvas[data-frame]").length === {len(programs)}',
                           what="the cards' stills")
        cards = browser.evaluate("""[...document.querySelectorAll("#cards .card")].map((card) => {
          const picture = card.querySelector("canvas"), data = picture.getContext("2d").getImageData(0, 0, 320, 200).data;
          const colours = new Set();
          for (let i = 0; i < data.length; i += 4) colours.add(data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
          return { intro: card.dataset.intro, name: card.querySelector(".name").textContent,
                   what: card.querySelector(".what").textContent, frame: Number(picture.dataset.frame),
                   colours: colours.size, opacity: getComputedStyle(picture).opacity, filter: getComputedStyle(picture).filter };
        })""")
        checks.equal([card["intro"] for card in cards], programs, "a card for each intro of programs.list, in order")
        for card in cards:
            checks.check(card["name"] == card["intro"] and len(card["what"]) > 10 and card["frame"] > 1
                         and card["colours"] > 2 and card["opacity"] == "1" and card["filter"] == "none",
                         f"the card of {card['intro']}: its name, its line, its still undimmed: {card}")
        title = browser.evaluate("[document.title, document.getElementById('title').textContent]")
        checks.check(title[0] == title[1] and title[0].endswith("intro for the DOS PC" if len(programs) == 1
                                                                   else "intros for the DOS PC"),
                     f"the title counts the listed intros: {title}")
        about = browser.evaluate('document.getElementById("about").textContent')
        checks.check("frame for frame as on DOS" in about and "386 with VGA, or DOSBox" in about,
                     f"the start screen says what these are and what the download needs: {about!r}")
        download = browser.evaluate('[document.getElementById("download").getAttribute("href").slice(0, 28), '
                                    'document.getElementById("download").getAttribute("download")]')
        if args.archive:
            checks.equal(download, ["data:application/zip;base64,", pathlib.Path(args.archive).name],
                         "the page carries the DOS release inline, under its name")
        else:
            checks.check(browser.evaluate('document.getElementById("download").hidden'),
                         "without the DOS build, the page offers no download")

        # Enter on a card starts its intro.
        browser.evaluate(f'document.querySelector(\'.card[data-intro="{programs[-1]}"]\').focus()')
        browser.key("Enter", "Enter", True, key_code=13, text="\r")
        browser.key("Enter", "Enter", False, key_code=13)
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', what="Enter on a card")
        checks.equal(browser.evaluate("introPage.intro"), programs[-1], "Enter on a card plays its intro")
        check_scale_rule(browser.evaluate(PICTURE), "in the window", checks)

        # Ctrl+Enter on the focused "Full screen" button: the button acts, the
        # intro does not see the key.
        browser.evaluate('document.getElementById("full-screen").focus()')
        browser.key("ControlLeft", "Control", True, key_code=17)
        control_code = browser.evaluate("introPage.run.keyState().lastPressed")
        browser.key("Enter", "Enter", True, key_code=13, text="\r")
        browser.key("Enter", "Enter", False, key_code=13)
        browser.key("ControlLeft", "Control", False, key_code=17)
        browser.wait_until('document.fullscreenElement === document.getElementById("stage")', timeout=10,
                           what="full screen by the focused button")
        checks.equal(browser.evaluate("introPage.run.keyState().lastPressed"), control_code,
                     "Enter on a focused button goes to the button, not to the intro")
        browser.wait_until("introPage.picture.canvasWidth === screen.width * devicePixelRatio", timeout=10,
                           what="the stage filling the screen")
        check_scale_rule(browser.evaluate(PICTURE), "in full screen", checks)


# The screen's pictures at a ratio, after a resize, after a zoom: plasma's
# frame 40 (colours to its every edge) held on the page.
SCALE_FRAME = ("plasma", 40)
RATIOS = [1, 1.25, 1.5, 1.75, 2, 2.5, 3]


def expected_rows(indices, palette, scale):
    """The screen's device rows at scale s, each device pixel showing the
    frame's pixel under its centre: column x shows the frame's column
    x // s, device row y its row (y + 1/2) * 200 / (240 s), rounded down."""
    rows = []
    for source in range(HEIGHT):
        line = b"".join(bytes(palette[index]) * scale for index in indices[source * WIDTH:(source + 1) * WIDTH])
        rows.append(line)
    return [rows[(2 * y + 1) * HEIGHT // (480 * scale)] for y in range(240 * scale)]


def compare_stage(rgb, width, height, left, top, picture, expected):
    """The rows of the canvas, placed at (left, top) in the viewport, that
    differ from the screen drawn at the page's place, and the device
    pixels among them of a colour that is neither the frame's nor black."""
    s = picture["scale"]
    x0, y0 = left + picture["x"], top + picture["y"]
    right, bottom = min(width, left + picture["canvasWidth"]), min(height, top + picture["canvasHeight"])
    black = b"\0\0\0"
    wrong = []
    for y in range(top, bottom):
        row = rgb[3 * (y * width + left):3 * (y * width + right)]
        if y0 <= y < y0 + 240 * s:
            want = black * (x0 - left) + expected[y - y0] + black * max(0, right - x0 - 320 * s)
            want = want[:3 * (right - left)]
        else:
            want = black * (right - left)
        if row != want:
            wrong.append((y, row))
    return wrong


# True once the page has drawn the screen for the canvas as it is laid out
# now: its canvas as many pixels as its box has device pixels, and the
# picture, the ratio and the box unchanged over two frames of the browser.
# A resize, a zoom or a new ratio reaches the page's observer a frame or
# more after the call that made it, later on a loaded machine.
SETTLED = """(async () => {
  const canvas = document.getElementById("screen");
  const now = () => {
    const box = canvas.getBoundingClientRect();
    return JSON.stringify([introPage.picture, devicePixelRatio, box.left, box.top, box.width, box.height]);
  };
  const box = canvas.getBoundingClientRect();
  const fits = Math.abs(canvas.width - box.width * devicePixelRatio) <= 1
    && Math.abs(canvas.height - box.height * devicePixelRatio) <= 1;
  const before = now();
  for (let i = 0; i < 2; i++) await new Promise((resolve) => requestAnimationFrame(resolve));
  return fits && now() === before;
})()"""


def scale_frame(args):
    program, number = SCALE_FRAME
    with tempfile.TemporaryDirectory(prefix="web-host-frames-") as folder:
        host_frames(args.capture, args.assets, program, number, folder)
        _, _, indices, palette = read_indexed_png(f"{folder}/{number:05d}.png")
    return indices, palette


def foreign_in_picture(rgb, width, height, x0, y0, s, colours):
    """The device pixels of the screen's place of a colour that the frame lacks."""
    count = 0
    for y in range(max(0, y0), min(height, y0 + 240 * s)):
        row = rgb[3 * (y * width + max(0, x0)):3 * (y * width + min(width, x0 + 320 * s))]
        count += sum(1 for x in range(0, len(row), 3) if tuple(row[x:x + 3]) not in colours)
    return count


def check_shown_picture(browser, frame, where, checks, exact=True):
    indices, palette = frame
    browser.wait_until('introPage.state === "held"', what=f"the held frame {where}")
    try:
        browser.wait_until(SETTLED, timeout=10, what=f"the screen drawn for its canvas {where}")
    except RuntimeError as error:
        checks.check(False, f"{where}: {error}")
    picture = browser.evaluate(PICTURE)
    check_scale_rule(picture, where, checks)
    width, height, rgb = viewport_rgb(browser)
    ratio, s = picture["ratio"], picture["scale"]
    expected = expected_rows(indices, palette, s)
    # The browser puts the canvas on the device pixel next to its CSS place:
    # the test takes whichever of the neighbours shows it exactly.
    best = None
    for top in sorted({math.floor(picture["top"] * ratio), math.ceil(picture["top"] * ratio)}):
        for left in sorted({math.floor(picture["left"] * ratio), math.ceil(picture["left"] * ratio)}):
            wrong = compare_stage(rgb, width, height, left, top, picture, expected)
            if best is None or len(wrong) < len(best[2]):
                best = (left, top, wrong)
    left, top, wrong = best
    x0, y0 = left + picture["x"], top + picture["y"]
    checks.check(x0 + 320 * s <= width and y0 + 240 * s <= height,
                 f"{where}: the screen ({320 * s}x{240 * s} at {x0},{y0}) lies in the {width}x{height} viewport")
    colours = {tuple(c) for c in palette} | {(0, 0, 0)}
    if not exact:
        checks.equal(foreign_in_picture(rgb, width, height, x0, y0, s, colours), 0,
                     f"{where}: device pixels of the screen of a colour that the frame lacks")
        print(f"{where}: {s}x at ({x0},{y0}) device pixels, colours compared", flush=True)
        return
    foreign = sum(1 for _, row in wrong for x in range(0, len(row), 3) if tuple(row[x:x + 3]) not in colours)
    checks.check(not wrong, f"{where}: every device pixel of the stage as the frame at 320x240 times {s} "
                            f"at ({x0},{y0}): {len(wrong)} rows differ, first {[y for y, _ in wrong[:4]]}")
    checks.equal(foreign, 0, f"{where}: device pixels of a colour that the frame lacks")
    print(f"{where}: {s}x at ({x0},{y0}) device pixels, compared", flush=True)


def check_scale(args, checks):
    program, number = SCALE_FRAME
    frame = scale_frame(args)
    url = page_url(args.page, f"?intro={program}&frame={number}")
    if args.browser == "firefox":
        # One browser whose ratio changes in place, as a monitor's setting does.
        with Firefox(args.executable, width=700, height=560) as browser:
            for ratio in RATIOS:
                browser.set_viewport(700, 560, ratio)
                browser.open(url)
                check_shown_picture(browser, frame, f"at ratio {ratio}", checks)
            browser.set_viewport(613, 487, 1.5)
            check_shown_picture(browser, frame, "after a resize to 613x487 at 1.5", checks)
            browser.set_ratio(1.75)
            check_shown_picture(browser, frame, "after a change of ratio to 1.75 in place", checks)
            browser.set_viewport(700, 560, 1.25)
            for zoom in (1.1, 1.2, 1.5):
                browser.zoom(zoom)
                check_shown_picture(browser, frame, f"after zooming to {round(zoom * 100)}% at 1.25", checks)
        return
    for ratio in RATIOS:
        with Chromium(args.executable, width=700, height=560, ratio=ratio) as browser:
            browser.open(url)
            check_shown_picture(browser, frame, f"at ratio {ratio}", checks)
            if ratio in (1.25, 1.5, 1.75):
                browser.set_viewport(613, 487)
                check_shown_picture(browser, frame, f"after a resize to 613x487 at {ratio}", checks)


def visible_inside(browser, selector):
    return browser.evaluate(f"""(() => {{
      const element = document.querySelector({json.dumps(selector)});
      const box = element.getBoundingClientRect(), style = getComputedStyle(element);
      return box.width > 0 && box.height > 0 && box.left >= 0 && box.right <= innerWidth + 0.5
        && box.top >= 0 && box.bottom <= innerHeight + 0.5 && style.visibility === "visible"
        && Number(style.opacity) > 0;
    }})()""")


PHONE = (390, 844)


def press_escape(browser):
    """Esc pressed and let go."""
    browser.key("Escape", "Escape", True, key_code=27)
    browser.key("Escape", "Escape", False, key_code=27)


def check_no_dead_end(browser, what, checks):
    """An intro that ended on the whole screen: the page has left it, and its
    offer shows in the window."""
    browser.wait_until('introPage.state === "ended" && document.fullscreenElement === null', timeout=10,
                       what=f"{what}: the end, out of full screen")
    checks.check(visible_inside(browser, "#play-again") and visible_inside(browser, "#choose-another"),
                 f"{what}: the offer shows")


def check_touch(args, checks):
    programs = args.programs.split(",")
    with open_browser(args, width=PHONE[0], height=PHONE[1], ratio=3, phone=True) as browser:
        browser.open(page_url(args.page))
        browser.wait_until('introPage.state === "choosing"', what="the page")
        layout = browser.evaluate("""(() => ({ page: document.documentElement.scrollWidth, width: innerWidth,
            height: innerHeight,
            header: [...document.querySelectorAll("header > *")].every((e) => e.getBoundingClientRect().right <= innerWidth + 0.5),
            hints: introPage.hint, touch: introPage.device.touch }))()""")
        checks.equal([layout["width"], layout["height"]], list(PHONE), "the phone's viewport, in CSS pixels")
        checks.check(layout["page"] <= layout["width"] and layout["header"],
                     f"the page and its header fit the phone's width: {layout}")
        checks.check(layout["touch"] and "Tap" in layout["hints"] and "Esc" not in layout["hints"],
                     f"on a touch screen the hints name taps, not keys: {layout['hints']!r}")
        browser.tap(f'.card[data-intro="{programs[0]}"]')
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 5', what="a tap on a card")
        checks.equal(browser.evaluate("introPage.intro"), programs[0], "a tap on a card starts its intro")
        checks.check(browser.evaluate('document.getElementById("controls").hidden'), "no controls before a tap")
        browser.tap("#screen")
        browser.wait_until('!document.getElementById("controls").hidden', timeout=5, what="the controls after a tap")
        checks.check(visible_inside(browser, "#stop") and visible_inside(browser, "#controls-full-screen"),
                     "a tap on the intro shows Stop and Full screen")
        browser.wait_until('document.getElementById("controls").hidden', timeout=15,
                           what="the controls going after a few seconds")
        checks.equal(browser.evaluate("introPage.state"), "playing", "the intro plays on under its controls")
        browser.tap("#screen")
        browser.wait_until('!document.getElementById("controls").hidden', timeout=5, what="the controls again")
        browser.tap("#stop")
        browser.wait_until('introPage.state !== "playing"', timeout=10, what="the end after Stop")
        checks.equal(browser.evaluate("introPage.state"), "ended", "Stop ends the intro")
        checks.equal(browser.evaluate("introPage.run.videoMode()"), 0x03, "as Esc does: the shut-down put back text mode")
        checks.check(visible_inside(browser, "#play-again") and visible_inside(browser, "#choose-another"),
                     "the phone is offered to play it again or choose another")

        # Stop on the whole screen: the page gives the window back, and a tap
        # on the offer plays the intro again.
        browser.tap("#play-again")
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 5', what="a tap on Play again")
        browser.tap("#screen")
        browser.wait_until('!document.getElementById("controls").hidden', timeout=5, what="the controls")
        browser.tap("#controls-full-screen")
        browser.wait_until('document.fullscreenElement === document.getElementById("stage")', timeout=10,
                           what="full screen by a tap")
        browser.tap("#screen")
        browser.wait_until('!document.getElementById("controls").hidden', timeout=5, what="the controls on the whole screen")
        browser.tap("#stop")
        check_no_dead_end(browser, "Stop on the whole screen", checks)
        browser.tap("#play-again")
        browser.wait_until('introPage.state === "playing"', timeout=10, what="a tap on Play again after full screen")
        checks.equal(browser.evaluate("introPage.state"), "playing", "Stop on the whole screen: a tap plays it again")


def quoted(text):
    """Text from the address as a message repeats it: isolated, in quotes."""
    return f'"\u2068{text}\u2069'


LONG = "x" * 3000
# Each address, the page's state, the start of its message (None: no
# message) and whether it is shown raw.
ADDRESSES = [
    ("?raw", "choosing", None, False),
    ("?raw=1", "choosing", None, False),
    ("?intro=plasma&frame=3&raw", "held", None, True),
    ("?intro=plasma&frame=3&raw=true", "held", None, True),
    ("?intro=plasma&frame=3&raw=0", "held", None, False),
    ("?intro=plasma&frame=3&raw=false", "held", None, False),
    ("?intro=plasma&frame=3&raw=yes", "failed", f"raw= takes 1 or 0 (true or false), not {quoted('yes')}", False),
    ("?intro=plasma&intro=wavylogo", "failed", "intro= is given more than once; give it once.", False),
    ("?intro=plasma&frame=3&frame=4&raw", "failed", "frame= is given more than once", True),
    ("?intro=plasma&frame=3&raw&raw=0", "failed", "raw= is given more than once", True),
    ("?intro=nope&raw", "failed", f'There is no intro {quoted("nope")}', True),
    ("?intro=plasma&frame=abc&raw", "failed", "frame= takes a whole number", True),
    ("?intro=nosuch", "failed", f'There is no intro {quoted("nosuch")}', False),
    ("?intro=plasma&frame=0", "failed", "frame= takes a whole number", False),
    ("?intro=plasma&frame=2x", "failed", "frame= takes a whole number", False),
    ("?intro=plasma&frame=100001", "failed", "frame= takes a whole number from 1 to 100000", False),
    ("?intro=plasma&frame=99999999999999999999&raw", "failed", "frame= takes a whole number", True),
    ("?frame=3", "failed", "frame= needs intro=", False),
    ("?frame=3&raw", "failed", "frame= needs intro=", True),
    (f"?intro={LONG}", "failed", f'There is no intro {quoted("x" * 40 + "…")}', False),
    (f"?intro={LONG}&raw", "failed", f'There is no intro {quoted("x" * 40 + "…")}', True),
    ("?intro=%3Cscript%3Ealert(1)%3C/script%3E", "failed", f'There is no intro {quoted("<script>alert(1)</script>")}"', False),
    ("?intro=__proto__&raw", "failed", f'There is no intro {quoted("__proto__")}', True),
]

# Names cut to 40 characters as a reader counts them: an emoji with its skin
# tone, a family joined by ZWJ, a letter with its combining accent and a flag
# are one character each and are never split.
THUMB, FAMILY, ACCENTED, FLAG = "\U0001F44D\U0001F3FD", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "e\u0301", \
    "\U0001F1E7\U0001F1EA"
CUTS = [
    ("a" * 39 + THUMB + "b", "a" * 39 + THUMB + "…"),
    ("a" * 40 + THUMB, "a" * 40 + "…"),
    ("a" * 39 + FAMILY + "zz", "a" * 39 + FAMILY + "…"),
    (ACCENTED * 41, ACCENTED * 40 + "…"),
    ("a" * 38 + FLAG + "b", "a" * 38 + FLAG + "b"),
    ("a" * 39 + FLAG + FLAG, "a" * 39 + FLAG + "…"),
]
# Right-to-left text in a name: an override left open, and Hebrew letters
# with digits. The rest of the sentence reads left to right all the same.
RIGHT_TO_LEFT = ["\u202Eabc", "\u05D0\u05D1 12", "\u202Babc\u200F"]

# Where each word of the message starts on the screen, left to right.
WORD_PLACES = """((words) => {
  const text = document.getElementById("notice-text").firstChild;
  return words.map((word) => {
    const at = text.data.lastIndexOf(word);
    if (at < 0) return null;
    const range = document.createRange();
    range.setStart(text, at);
    range.setEnd(text, at + 1);
    return range.getBoundingClientRect().left;
  });
})(%s)"""


def check_message_cuts(browser, args, checks):
    from urllib.parse import quote
    programs = args.programs.split(",")
    for name, shown in CUTS:
        browser.open(page_url(args.page, f"?intro={quote(name)}"))
        browser.wait_until('introPage.state === "failed"', what=f"the answer to {name!r}")
        notice = browser.evaluate("introPage.notice")
        checks.equal(notice, f'There is no intro {quoted(shown)}": {", ".join(programs)}.',
                     f"{name!r}: cut on a character's boundary")
    for name in RIGHT_TO_LEFT:
        browser.open(page_url(args.page, f"?intro={quote(name)}"))
        browser.wait_until('introPage.state === "failed"', what=f"the answer to {name!r}")
        places = browser.evaluate(WORD_PLACES % json.dumps(["There", *programs]))
        checks.check(None not in places and places == sorted(places) and len(set(places)) == len(places),
                     f"{name!r}: the rest of the message reads left to right: {places}")


def check_addresses(args, checks):
    with open_browser(args, width=800, height=600) as browser:
        for query, state, message, raw in ADDRESSES:
            what = query if len(query) < 60 else query[:40] + "..."
            browser.open(page_url(args.page, query))
            browser.wait_until('!["loading", "starting", "running"].includes(introPage.state)',
                               what=f"the answer to {what}")
            shown = browser.evaluate("""(() => ({ state: introPage.state, text: document.getElementById("notice-text").textContent,
              page: document.documentElement.scrollWidth, width: innerWidth, raw: document.body.classList.contains("raw"),
              start: document.body.contains(document.getElementById("start")) && !document.getElementById("start").hidden
                && document.querySelectorAll("#cards .card").length }))()""")
            checks.equal(shown["state"], state, f"{what}: the page's state")
            checks.equal(shown["raw"], raw, f"{what}: shown raw")
            if state == "choosing":
                checks.equal(shown["start"], len(args.programs.split(",")), f"{what}: the start screen with its cards")
            if message is None:
                checks.check(shown["text"] == "" and browser.evaluate('document.getElementById("notice").hidden'),
                             f"{what}: no message")
                continue
            checks.check(shown["text"].startswith(message) and len(shown["text"]) < 200,
                         f"{what}: refused with a short message: {shown['text'][:120]!r}")
            checks.check(visible_inside(browser, "#notice-text") and shown["page"] <= shown["width"],
                         f"{what}: the message shows within the window: {shown['page']} of {shown['width']}")
            if raw:
                colour = browser.evaluate('getComputedStyle(document.getElementById("notice-text")).color')
                checks.equal(colour, "rgb(255, 255, 255)", f"{what}: the message is white over the black screen")
        check_message_cuts(browser, args, checks)

        # A long run to its frame shows its progress, and the page answers
        # while it runs.
        browser.open(page_url(args.page, "?intro=plasma&frame=100000&raw"))
        browser.wait_until('introPage.state === "running" && introPage.run && introPage.run.frames > 0',
                           what="the long run under way")
        progress = browser.evaluate("""(() => ({ frames: introPage.run.frames, text: document.getElementById("notice-text").textContent,
            bar: document.getElementById("progress").value, max: document.getElementById("progress").max }))()""")
        checks.check(0 < progress["frames"] < 100000 and progress["text"].endswith(f"frame {progress['bar']} of 100000")
                     and progress["max"] == 100000,
                     f"frame=100000: the page answers mid-way and shows its progress: {progress}")
        checks.check(visible_inside(browser, "#notice-text"), "frame=100000: the progress shows in &raw")
        browser.wait_until('introPage.state === "held"', timeout=120, what="frame 100000 held")
        checks.equal(browser.evaluate("[introPage.run.frames, document.getElementById('notice').hidden]"),
                     [100000, True], "frame=100000: held at its frame, the message gone")


# Where the picture is and what lies around it: the canvas's box, the
# screen's place in it, the footer's box.
LAYOUT = """(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  return { canvas: box("screen"), footer: box("hints"), picture: introPage.picture, scroll: [scrollX, scrollY] };
})()"""


def check_states(args, checks):
    """The footer's hint in each state, the picture still as an intro ends,
    and no full screen from a double click on a screen with nothing to play."""
    program = args.programs.split(",")[-1]
    with open_browser(args, width=1000, height=700) as browser:
        def hint():
            return browser.evaluate("introPage.hint")

        browser.open(page_url(args.page, f"?intro={program}"))
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', what="a live run")
        playing = hint()
        checks.check(f"Esc ends {program}" in playing and "ended" not in playing, f"playing: the hint {playing!r}")
        before = browser.evaluate(LAYOUT)
        press_escape(browser)
        browser.wait_until('introPage.state === "ended"', what="the end after Esc")
        ended = hint()
        checks.check(f"{program} has ended" in ended and "again" in ended and "Esc" not in ended,
                     f"ended: the hint {ended!r}")
        browser.evaluate("new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))")
        after = browser.evaluate(LAYOUT)
        checks.equal(after, before, "nothing moves when the intro ends")
        checks.check(visible_inside(browser, "#play-again"), "the offer shows when the intro ends")
        browser.double_click("#screen")
        checks.equal(browser.evaluate("document.fullscreenElement"), None,
                     "a double click on an ended screen does not enter full screen")

        browser.open(page_url(args.page, f"?intro={program}&frame=5"))
        browser.wait_until('introPage.state === "held"', what="a held frame")
        held = hint()
        checks.check("held" in held and "Esc" not in held and "All intros" in held, f"held: the hint {held!r}")

        browser.open(page_url(args.page, "?intro=nope"))
        browser.wait_until('introPage.state === "failed"', what="a refused address")
        failed = hint()
        checks.check("All intros" in failed and "Esc" not in failed and "ended" not in failed,
                     f"failed: the hint {failed!r}")
        browser.double_click("#screen")
        checks.equal(browser.evaluate("document.fullscreenElement"), None,
                     "a double click on a failed screen does not enter full screen")


def check_full_screen_end(args, checks):
    """An intro ended on the whole screen, on a desktop: no frozen frame; the
    page gives the window back with its offer, which a click and a key work.
    Stop ends it in either engine; Esc does in Chromium, whose Keyboard Lock
    keeps the key for the intro, while Firefox's own Esc leaves the whole
    screen first and the intro plays on in the window."""
    program = args.programs.split(",")[0]
    with open_browser(args, width=1000, height=700) as browser:
        browser.open(page_url(args.page, f"?intro={program}"))
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', what="a live run")
        for way in ("Stop", "Esc"):
            browser.click("#full-screen")
            browser.wait_until('document.fullscreenElement === document.getElementById("stage")', timeout=10,
                               what="full screen by the button")
            if way == "Stop":
                browser.click("#screen")
                browser.wait_until('!document.getElementById("controls").hidden', timeout=5, what="the controls")
                browser.click("#stop")
            else:
                press_escape(browser)
                browser.wait_until('document.fullscreenElement === null', timeout=10, what="the window after Esc")
                if browser.evaluate("introPage.state") == "playing":
                    press_escape(browser)
            check_no_dead_end(browser, f"{way} on the whole screen", checks)
            if way == "Stop":
                browser.click("#play-again")
            else:
                checks.check(browser.evaluate('document.activeElement === document.getElementById("play-again")'),
                             "the offer has the keyboard's focus")
                browser.key("Enter", "Enter", True, key_code=13, text="\r")
                browser.key("Enter", "Enter", False, key_code=13)
            browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 3', timeout=10,
                               what=f"Play again after {way}")
            checks.equal(browser.evaluate("introPage.state"), "playing",
                         f"after {way} on the whole screen, {'a click' if way == 'Stop' else 'Enter'} plays it again")


SMALL_WINDOW = (300, 200)


def check_small(args, checks):
    """A window with room for less than the screen at scale 1: the smallest
    exact picture, whole, the page scrolled to it."""
    program, number = SCALE_FRAME
    frame = scale_frame(args)
    url = page_url(args.page, f"?intro={program}&frame={number}")
    width, height = SMALL_WINDOW
    for ratio in (2.25, 2.5):
        with open_browser(args, width=700, height=560, ratio=ratio) as browser:
            browser.set_viewport(width, height)
            browser.open(url)
            check_shown_picture(browser, frame, f"in a {width}x{height} window at ratio {ratio}", checks)


# Developer tools' device mode: the ratios and sizes that web developers
# check a layout at, emulated over a screen of ratio 1.
EMULATED = [(1366, 768, 2), (1366, 768, 1.5), (800, 600, 2), (390, 844, 3)]


def check_emulated(args, checks):
    """Under an emulated ratio the browser scales the canvas itself: the page
    makes no claim of exactness there (its comment says so), but the
    picture keeps its whole scale and shows no colour that the frame lacks."""
    program, number = SCALE_FRAME
    frame = scale_frame(args)
    for width, height, ratio in EMULATED:
        with Chromium(args.executable, width=1280, height=900, ratio=1) as browser:
            browser.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                "deviceScaleFactor": ratio, "mobile": False})
            browser.open(page_url(args.page, f"?intro={program}&frame={number}"))
            check_shown_picture(browser, frame, f"emulated {width}x{height} at ratio {ratio}", checks, exact=False)


def check_download(args, checks):
    """The page's download, opened from disk: the release archive, named as
    released, byte for byte."""
    archive = pathlib.Path(args.archive)
    with tempfile.TemporaryDirectory(prefix="web-download-") as folder:
        if args.browser == "firefox":
            browser = Firefox(args.executable, width=1000, height=700, downloads=folder)
        else:
            browser = Chromium(args.executable, width=1000, height=700)
            browser.allow_downloads(folder)
        with browser:
            browser.open(page_url(args.page))
            browser.wait_until('introPage.state === "choosing"', what="the page")
            checks.equal(browser.evaluate('document.getElementById("download").getAttribute("download")'), archive.name,
                         "the download is named as the release")
            browser.click("#download")
            saved = pathlib.Path(folder) / archive.name
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and not (saved.exists() and saved.stat().st_size == archive.stat().st_size
                                                       and not list(pathlib.Path(folder).glob("*.part"))):
                time.sleep(0.1)
            time.sleep(0.2)
            checks.check(saved.exists(), f"a click on the download saves {archive.name}: {sorted(p.name for p in pathlib.Path(folder).iterdir())}")
            checks.check(saved.exists() and saved.read_bytes() == archive.read_bytes(),
                         f"the download is {archive} byte for byte")
            checks.equal(browser.evaluate("introPage.state"), "choosing", "the page stays as it was")


def check_pace_of_pcs(args, checks):
    with open_browser(args, width=1000, height=700) as browser:
        check_pace(args, browser, lambda query="": page_url(args.page, query), checks)


def open_browser(args, width=1280, height=800, ratio=1, phone=False):
    if args.browser == "firefox":
        return Firefox(args.executable, width=width, height=height, ratio=ratio, touch=phone)
    browser = Chromium(args.executable, width=width, height=height, ratio=ratio)
    if phone:
        browser.set_viewport(width, height, phone)
    return browser


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("test", choices=["frames", "keys", "page", "scale", "touch", "addresses", "states",
                                         "full_screen_end", "small", "emulated", "download", "pace"])
    parser.add_argument("--browser", choices=["chromium", "firefox"], default="chromium")
    parser.add_argument("--executable")
    parser.add_argument("--page", required=True)
    parser.add_argument("--capture")
    parser.add_argument("--assets")
    parser.add_argument("--program")
    parser.add_argument("--programs")
    parser.add_argument("--frames")
    parser.add_argument("--every", type=int, default=0)
    parser.add_argument("--archive", help="the release archive that the page's download must give")
    parser.add_argument("--paces")
    args = parser.parse_args()
    args.executable = args.executable or {"chromium": "chromium", "firefox": "firefox-esr"}[args.browser]
    if not shutil.which(args.executable):
        print(f"{args.executable} is not installed: scripts/setup.sh installs Debian's chromium and firefox-esr")
        return 1
    if args.browser == "firefox" and args.test in ("keys", "page", "emulated"):
        print(f"{args.test} runs in Chromium only")
        return 2
    checks = Checks()
    {"frames": check_frames, "keys": check_keys, "page": check_page, "scale": check_scale, "touch": check_touch,
     "addresses": check_addresses, "states": check_states, "full_screen_end": check_full_screen_end,
     "small": check_small, "emulated": check_emulated, "download": check_download,
     "pace": check_pace_of_pcs}[args.test](args, checks)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or not checks.passed else 0


if __name__ == "__main__":
    sys.exit(main())
