"""Frames per second of each intro's frame in headless Chromium or Firefox,
and the size of each module. Run by hand (it is not part of the suite):

  python3 tests/web/browser_benchmark.py --page build/web/index.html [--frames N]
      [--browser chromium|firefox] [--executable PATH] [--live SECONDS]

For each intro a fresh run starts and plays frames as fast as it can: the
module's frame (the per-frame steps and the present), and then the page's
painting of the presented frame into a canvas (palette lookup and
putImageData). Figures are the median of five rounds. With --live, each
intro also plays in the page as a user sees it, and the rate at which its
frames advance over that many seconds is given: 70 a second is the VGA's.
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from chromium import Chromium  # noqa: E402
from firefox import Firefox  # noqa: E402

MEASURE = """(async () => {
  const { IntroRun, ScreenPainter, modules } = introPage;
  const canvas = document.createElement("canvas");
  canvas.width = 320;
  canvas.height = 200;
  const painter = new ScreenPainter(canvas);
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const results = {};
  for (const name of modules.keys()) {
    const stepRates = [], paintRates = [];
    for (let round = 0; round < 5; round++) {
      const run = await IntroRun.of(modules.get(name));
      run.start();
      for (let i = 0; i < 50; i++) run.frame();  // warm-up: the engine's optimising tier
      let start = performance.now();
      for (let i = 0; i < FRAMES; i++) run.frame();
      stepRates.push(FRAMES / ((performance.now() - start) / 1000));
      start = performance.now();
      for (let i = 0; i < FRAMES; i++) painter.paint(run);
      paintRates.push(FRAMES / ((performance.now() - start) / 1000));
    }
    results[name] = { frame: median(stepRates), paint: median(paintRates) };
  }
  return { results, agent: navigator.userAgent };
})()"""

# The frames a live run in the page advances over SECONDS, after a second
# of play, per second of the page's clock.
LIVE = """(async () => {
  const run = introPage.run;
  const frames = run.frames, start = performance.now();
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  return (run.frames - frames) / ((performance.now() - start) / 1000);
})()"""


def live_rates(browser, page, names, seconds):
    rates = {}
    for name in names:
        browser.open(page.as_uri() + f"?intro={name}")
        browser.wait_until('introPage.state === "playing" && introPage.run.frames >= 70', what=f"{name} playing")
        rates[name] = browser.evaluate(LIVE.replace("SECONDS", str(seconds)), timeout=seconds + 60)
    return rates


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--browser", choices=["chromium", "firefox"], default="chromium")
    parser.add_argument("--executable", help="the browser (default chromium or firefox-esr)")
    parser.add_argument("--live", type=float, default=0, help="seconds of live play timed for each intro")
    parser.add_argument("--page", required=True)
    parser.add_argument("--frames", type=int, default=1000, help="frames timed in each round (default 1000)")
    args = parser.parse_args()
    page = pathlib.Path(args.page).resolve()

    if args.browser == "firefox":
        browser = Firefox(args.executable or "firefox-esr")
    else:
        browser = Chromium(args.executable or "chromium")
    with browser:
        browser.open(page.as_uri())
        browser.wait_until('introPage.state === "choosing"', what="the page")
        measured = browser.evaluate(MEASURE.replace("FRAMES", str(args.frames)), timeout=600)
        live = live_rates(browser, page, list(measured["results"]), args.live) if args.live else {}

    print(f"{measured['agent']}")
    print(f"page: {page.stat().st_size:,} bytes")
    print("| intro | module | frames a second: frame steps and present | painting the canvas | both |")
    print("|---|---|---|---|---|")
    for name, rates in measured["results"].items():
        module = page.parent / "modules" / f"{name}.wasm"
        both = 1 / (1 / rates["frame"] + 1 / rates["paint"])
        print(f"| {name} | {module.stat().st_size:,} bytes | {rates['frame']:,.0f} | {rates['paint']:,.0f} "
              f"| {both:,.0f} |")
    for name, rate in live.items():
        print(f"{name} live in the page: {rate:.2f} frames a second over {args.live:g} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
