"""Headless Chromium driven through its DevTools protocol over a pipe
(--remote-debugging-pipe: commands on the browser's fd 3, replies and events
on its fd 4, each message JSON ended by a NUL byte). Nothing is downloaded:
it starts the browser that the set-up installed, on a fresh profile."""

import base64
import fcntl
import json
import os
import select
import subprocess
import tempfile
import time

from headless_browser import HeadlessBrowser


class ChromiumError(RuntimeError):
    pass


class Chromium(HeadlessBrowser):
    def __init__(self, executable="chromium", width=1280, height=800, ratio=1):
        self._profile = tempfile.mkdtemp(prefix="intro-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        # The browser's ends become its fds 3 and 4 after the fork; copies
        # numbered 5 and up cannot be overwritten by moving the other one.
        command_end = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 5)
        reply_end = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 5)

        def child_ends():
            os.dup2(command_end, 3)
            os.dup2(reply_end, 4)

        flags = [
            "--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--disable-dev-shm-usage", "--mute-audio", "--hide-scrollbars",
            # The page's clock runs on animation frames, which a hidden or
            # background page would get slowly or never.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            # The device pixel ratio of a real monitor's setting, not an
            # emulated one (which the device-pixel box does not follow).
            f"--force-device-scale-factor={ratio}", f"--window-size={width},{height}",
            f"--user-data-dir={self._profile}", "--remote-debugging-pipe",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run its sandbox as root
        self._process = subprocess.Popen(
            [executable, *flags, "about:blank"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, pass_fds=(3, 4), preexec_fn=child_ends)
        for end in (to_browser_read, from_browser_write, command_end, reply_end):
            os.close(end)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self._session = None
        self._start(self._attach_to_page)

    def _ask_to_quit(self):
        if self._process.poll() is None:
            try:
                self._send("Browser.close", {}, session=None)
            except (OSError, ChromiumError):
                pass

    def _close_channels(self):
        for end in (self._to_browser, self._from_browser):
            try:
                os.close(end)
            except OSError:
                pass

    # --- the protocol --------------------------------------------------

    def _send(self, method, params, session):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        return self._next_id

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise ChromiumError("Chromium did not answer in time")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise ChromiumError(f"Chromium closed its pipe (exit status {self._process.poll()})")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, timeout=30, browser=False):
        """Sends a command to the page (or the browser) and gives its result."""
        ident = self._send(method, params or {}, session=None if browser else self._session)
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == ident:
                if "error" in message:
                    raise ChromiumError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            if "method" in message:
                self._events.append(message)

    def wait_for_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for index, event in enumerate(self._events):
                if event["method"] == method:
                    return self._events.pop(index)
            self._events.append(self._read_message(deadline))

    def take_events(self, method):
        """The events of one kind received so far, removed from the queue."""
        taken = [event for event in self._events if event["method"] == method]
        self._events = [event for event in self._events if event["method"] != method]
        return taken

    def _attach_to_page(self):
        targets = self.call("Target.getTargets", browser=True)["targetInfos"]
        page = next(target for target in targets if target["type"] == "page")
        self._session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                  browser=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    # --- what the tests use -----------------------------------------------

    def open(self, url, timeout=30):
        self._events = [event for event in self._events if event["method"] != "Page.loadEventFired"]
        result = self.call("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise ChromiumError(f"cannot open {url}: {result['errorText']}")
        self.wait_for_event("Page.loadEventFired", timeout)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise ChromiumError(f"the page threw: {text}")
        return result["result"].get("value")

    def wait_until(self, expression, timeout=30, what=None):
        """Polls until the expression is true; its last value otherwise."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise ChromiumError(f"waited {timeout} s in vain for {what or expression}")
            time.sleep(0.05)

    def key(self, code, key, pressed, repeat=False, key_code=0, text=""):
        """A key event as the keyboard would send it: `code` is the
        KeyboardEvent.code, `key` its KeyboardEvent.key, `text` what a press
        types (Enter's "\r" activates a focused button)."""
        event = {"type": "keyDown" if pressed else "keyUp", "code": code, "key": key,
                 "windowsVirtualKeyCode": key_code, "autoRepeat": repeat}
        if pressed and text:
            event["text"] = text
        self.call("Input.dispatchKeyEvent", event)

    def click(self, selector):
        """A left click in the middle of the element, as the mouse gives it
        (a user's gesture, which full screen needs)."""
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def double_click(self, selector):
        """Two clicks in the middle of the element, the second a double click."""
        x, y = self.centre(selector)
        for count in (1, 2):
            for kind in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                       "clickCount": count})

    def allow_downloads(self, folder):
        """Downloads go into `folder` without a question, each reported by
        Browser.downloadProgress events."""
        self.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder),
                                                  "eventsEnabled": True}, browser=True)

    def set_viewport(self, width, height, phone=False):
        """The page's viewport in CSS pixels, changed in place as a resize of
        the window would, at the browser's own device pixel ratio; a phone
        has a touch screen and no mouse."""
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": 0, "mobile": phone})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": phone, "maxTouchPoints": 5 if phone else 1})
        self.call("Emulation.setEmitTouchEventsForMouse", {"enabled": phone})

    def tap(self, selector):
        """A tap with one finger in the middle of the element."""
        x, y = self.centre(selector)
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def centre(self, selector):
        return self.evaluate(f"(() => {{ const box = document.querySelector({json.dumps(selector)})"
                             ".getBoundingClientRect(); return [box.left + box.width / 2, box.top + box.height / 2]; })()")

    def screenshot_png(self):
        """The viewport as a PNG, one pixel per device pixel."""
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

    def screenshot(self, path):
        with open(path, "wb") as file:
            file.write(self.screenshot_png())
