"""What the two browser drivers share: a headless browser process on a fresh
profile that is asked to quit, waited for (killed after 10 s) and whose
profile is removed, on close and when its start fails."""

import shutil
import subprocess


class HeadlessBrowser:
    # A driver sets self._process and self._profile, then starts its session
    # with _start, and says how it asks the browser to quit and what else it
    # closes.
    def _start(self, start_session):
        try:
            start_session()
        except Exception:
            self.close()
            raise

    def _ask_to_quit(self):
        pass

    def _close_channels(self):
        pass

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self._ask_to_quit()
        if self._process.poll() is None:
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._close_channels()
        shutil.rmtree(self._profile, ignore_errors=True)
