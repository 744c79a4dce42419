"""Headless Firefox driven through Marionette, its own remote protocol: a
TCP connection on which each message is its length in decimal, a colon and
JSON; a command is [0, id, name, parameters], its reply [1, id, error,
result]. Nothing is downloaded: it starts the browser that the set-up
installed (Debian's firefox-esr) on a fresh profile, whose prefs pick the
port (written back to the profile's MarionetteActivePort) and keep the
browser from reaching the network."""

import base64
import json
import os
import pathlib
import socket
import subprocess
import tempfile
import time

from headless_browser import HeadlessBrowser


class FirefoxError(RuntimeError):
    pass


# The profile's prefs: no first-run pages, no updates, no network traffic of
# the browser's own, Marionette on a port of the system's choosing.
PREFS = {
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.newtabpage.enabled": False,
    "media.gmp-manager.updateEnabled": False,
    "remote.prefs.recommended": True,
    "full-screen-api.allow-trusted-requests-only": False,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
    "dom.min_background_timeout_value": 4,
}


class Firefox(HeadlessBrowser):
    def __init__(self, executable="firefox-esr", width=1280, height=800, ratio=1, touch=False, downloads=None):
        self._profile = tempfile.mkdtemp(prefix="intro-firefox-")
        prefs = dict(PREFS)
        prefs["layout.css.devPixelsPerPx"] = str(ratio)
        if downloads:
            # Downloads go into that folder without a question.
            prefs.update({"browser.download.folderList": 2, "browser.download.dir": str(downloads),
                          "browser.download.useDownloadDir": True,
                          "browser.download.always_ask_before_handling_new_types": False,
                          "browser.helperApps.neverAsk.saveToDisk": "application/zip",
                          "browser.download.manager.showWhenStarting": False})
        if touch:
            # A phone: a touch screen, its one pointer coarse and without hover.
            prefs.update({"dom.w3c_touch_events.enabled": 1, "dom.maxtouchpoints.testing.value": 5,
                          "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1})
        with open(os.path.join(self._profile, "user.js"), "w") as file:
            for name, value in prefs.items():
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        environment = dict(os.environ, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=str(width),
                           MOZ_HEADLESS_HEIGHT=str(height), MOZ_CRASHREPORTER_DISABLE="1")
        self._process = subprocess.Popen(
            [executable, "--headless", "--marionette", "-remote-allow-system-access", "--no-remote", "--profile", self._profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        self._socket = None
        self._buffer = b""
        self._next_id = 0
        self._start(lambda: self._new_session(width, height))

    def _new_session(self, width, height):
        self._connect()
        self.call("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.set_viewport(width, height)

    def _ask_to_quit(self):
        if self._socket:
            try:
                self.call("Marionette:Quit", {}, timeout=10)
            except (OSError, FirefoxError):
                pass
            self._socket.close()
            self._socket = None

    # --- the protocol --------------------------------------------------

    def _connect(self, timeout=60):
        port_file = pathlib.Path(self._profile) / "MarionetteActivePort"
        deadline = time.monotonic() + timeout
        while True:
            if self._process.poll() is not None:
                raise FirefoxError(f"Firefox ended at its start (exit status {self._process.returncode})")
            if port_file.exists() and port_file.read_text().strip():
                try:
                    self._socket = socket.create_connection(("127.0.0.1", int(port_file.read_text())), timeout=5)
                    break
                except OSError:
                    pass
            if time.monotonic() > deadline:
                raise FirefoxError("Firefox's Marionette did not open its port in time")
            time.sleep(0.1)
        self._read_message(time.monotonic() + timeout)  # the server's greeting

    def _read_message(self, deadline):
        while True:
            if b":" in self._buffer:
                length, rest = self._buffer.split(b":", 1)
                if len(rest) >= int(length):
                    self._buffer = rest[int(length):]
                    return json.loads(rest[:int(length)])
            left = deadline - time.monotonic()
            if left <= 0:
                raise FirefoxError("Firefox did not answer in time")
            self._socket.settimeout(left)
            try:
                chunk = self._socket.recv(1 << 20)
            except socket.timeout:
                continue
            if not chunk:
                raise FirefoxError("Firefox closed its connection")
            self._buffer += chunk

    def call(self, name, params=None, timeout=60):
        self._next_id += 1
        body = json.dumps([0, self._next_id, name, params or {}]).encode()
        self._socket.sendall(str(len(body)).encode() + b":" + body)
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message[0] == 1 and message[1] == self._next_id:
                if message[2]:
                    raise FirefoxError(f"{name}: {message[2].get('error')}: {message[2].get('message')}")
                result = message[3]
                return result.get("value", result) if isinstance(result, dict) else result

    # --- what the tests use -----------------------------------------------

    def set_viewport(self, width, height, ratio=None, phone=None):
        """Sets the window so that the page's viewport is width x height CSS
        pixels (the window's frame, if any, is measured and added), and the
        device pixel ratio in place. A window cannot be narrower (or lower)
        than Firefox allows (500 CSS pixels wide): a smaller viewport is the
        page's browser element made that small inside it. A phone's touch
        screen is the browser's from its start (touch=True)."""
        if ratio is not None:
            self.set_ratio(ratio)
        self.chrome('const style = gBrowser.selectedBrowser.style; style.maxWidth = style.maxHeight = "";')
        self.call("WebDriver:SetWindowRect", {"width": width, "height": height})
        inner = self.evaluate("[window.innerWidth, window.innerHeight]")
        outer = self.evaluate("[window.outerWidth, window.outerHeight]")
        if inner != [width, height]:
            self.call("WebDriver:SetWindowRect", {"width": width + outer[0] - inner[0],
                                                  "height": height + outer[1] - inner[1]})
        inner = self.evaluate("[window.innerWidth, window.innerHeight]")
        if inner[0] > width or inner[1] > height:
            self.chrome(f'const style = gBrowser.selectedBrowser.style; style.maxWidth = "{width}px"; '
                        f'style.maxHeight = "{height}px";')
            self.wait_until(f"innerWidth === {width} && innerHeight === {height}", timeout=10,
                            what=f"a viewport of {width}x{height}")

    def open(self, url, timeout=30):
        self.call("WebDriver:Navigate", {"url": url}, timeout=timeout)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (promises awaited)."""
        return self.call("WebDriver:ExecuteScript", {"script": f"return ({expression});", "args": []},
                         timeout=timeout)

    def chrome(self, script):
        """Runs a script in the browser's own (chrome) context."""
        self.call("Marionette:SetContext", {"value": "chrome"})
        try:
            return self.call("WebDriver:ExecuteScript", {"script": script, "args": []})
        finally:
            self.call("Marionette:SetContext", {"value": "content"})

    def set_ratio(self, ratio):
        """The device pixel ratio, changed in place as a monitor's setting would."""
        self.chrome(f'Services.prefs.setStringPref("layout.css.devPixelsPerPx", "{ratio}");')

    def zoom(self, factor):
        """The page's zoom, as Ctrl+plus sets it."""
        self.chrome(f"gBrowser.selectedBrowser.fullZoom = {factor};")

    def wait_until(self, expression, timeout=30, what=None):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise FirefoxError(f"waited {timeout} s in vain for {what or expression}")
            time.sleep(0.05)

    def screenshot_png(self):
        """The viewport as a PNG, one pixel per device pixel: drawn at the
        page's own device pixel ratio, zoom included (WebDriver's screenshot
        is drawn at the window's, which a zoom does not change)."""
        ratio = self.evaluate("devicePixelRatio")
        data = self.chrome(f"""return (async () => {{
          const snapshot = await gBrowser.selectedBrowser.browsingContext.currentWindowGlobal
            .drawSnapshot(null, {ratio}, "rgb(255, 255, 255)");
          const canvas = document.createElementNS("http://www.w3.org/1999/xhtml", "canvas");
          canvas.width = snapshot.width;
          canvas.height = snapshot.height;
          canvas.getContext("2d").drawImage(snapshot, 0, 0);
          snapshot.close();
          return canvas.toDataURL("image/png");
        }})();""")
        return base64.b64decode(data.split(",", 1)[1])

    def screenshot(self, path):
        with open(path, "wb") as file:
            file.write(self.screenshot_png())

    # --- input, as WebDriver actions ---------------------------------------

    # Key values of WebDriver for the keys the tests press.
    KEYS = {"Escape": "\ue00c", "Enter": "\ue007", "ArrowUp": "\ue013", "Control": "\ue009"}

    def _pointer(self, kind, x, y):
        self.call("WebDriver:PerformActions", {"actions": [{
            "type": "pointer", "id": kind, "parameters": {"pointerType": kind},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})
        self.call("WebDriver:ReleaseActions")

    def centre(self, selector):
        return self.evaluate(f"(() => {{ const box = document.querySelector({json.dumps(selector)})"
                             ".getBoundingClientRect(); return [box.left + box.width / 2, box.top + box.height / 2]; })()")

    def click(self, selector):
        self._pointer("mouse", *self.centre(selector))

    def double_click(self, selector):
        x, y = self.centre(selector)
        self.call("WebDriver:PerformActions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})
        self.call("WebDriver:ReleaseActions")

    def tap(self, selector):
        self._pointer("touch", *self.centre(selector))

    def key(self, code, key, pressed, **_):
        value = self.KEYS.get(key, key)
        self.call("WebDriver:PerformActions", {"actions": [{
            "type": "key", "id": "keyboard", "actions": [{"type": "keyDown" if pressed else "keyUp", "value": value}]}]})
