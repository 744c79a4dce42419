"""Pictures of the page for the README, taken in headless Chromium:

  python3 tests/web/page_picture.py --page build/web/index.html \\
      --view start|playing|phone --out FILE.png [--intro NAME] [--frames N]

start: the start screen, once each card's still is drawn. playing: the
page playing --intro live, taken once it has shown --frames frames.
phone: a phone's screen (390x844 CSS pixels, touch), the intro started by a
tap on its card and tapped again for its controls. The picture is one pixel
per device pixel (--ratio, 1 unless told).
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from chromium import Chromium  # noqa: E402

PHONE = (390, 844)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--view", choices=["start", "playing", "phone"], default="playing")
    parser.add_argument("--intro", default="fireworks")
    parser.add_argument("--frames", type=int, default=420)
    parser.add_argument("--width", type=int, default=1000)
    parser.add_argument("--height", type=int, default=780)
    parser.add_argument("--ratio", type=float, default=1)
    args = parser.parse_args()
    url = pathlib.Path(args.page).resolve().as_uri()
    width, height = PHONE if args.view == "phone" else (args.width, args.height)
    playing = f'introPage.state === "playing" && introPage.run.frames >= {args.frames}'
    with Chromium(args.chromium, width=width, height=height, ratio=args.ratio) as browser:
        if args.view == "playing":
            browser.open(url + f"?intro={args.intro}")
            browser.wait_until(playing, timeout=60, what=f"{args.frames} frames of {args.intro}")
        else:
            if args.view == "phone":
                browser.set_viewport(width, height, phone=True)
            browser.open(url)
            browser.wait_until('document.querySelectorAll("#cards canvas:not([data-frame])").length === 0'
                               ' && introPage.state === "choosing"', timeout=60, what="the cards' stills")
        if args.view == "phone":
            browser.tap(f'.card[data-intro="{args.intro}"]')
            browser.wait_until(playing, timeout=60, what=f"{args.frames} frames of {args.intro}")
            browser.tap("#screen")
            browser.wait_until('!document.getElementById("controls").hidden', timeout=10, what="the controls")
        browser.screenshot(args.out)
    print(f"{args.out}: the page, {args.view}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
