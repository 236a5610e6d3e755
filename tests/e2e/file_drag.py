"""One real XDND drag from the drag_source program, steered with xdotool."""

import os
import select
import subprocess
import time

from checks import E2eFailure
from xsession import SCREEN_SIZE

SOURCE_SIZE = 48
# Bottom right, away from where the window manager puts the program.
SOURCE_AT = (SCREEN_SIZE[0] - SOURCE_SIZE - 16, SCREEN_SIZE[1] - SOURCE_SIZE - 16)
_COPY_ACTION = 1
_STEPS = 12


class FileDrag:
    """Starts drag_source for the given files (or text, or a file of
    text/uri-list bytes), presses the mouse on it, moves the pointer in steps
    to the target and releases it there once the target has accepted the
    copy."""

    def __init__(self, session, program, files=None, text=None, uri_list=None):
        self._session = session
        argv = [program, "--at", "{},{}".format(*SOURCE_AT)]
        if uri_list is not None:
            argv += ["--uri-list", uri_list]
        elif files is None:
            argv += ["--text", text]
        else:
            argv += list(files)
        self._process = session.spawn("drag_source", argv, stdout=subprocess.PIPE)
        self._pending = b""

    def drop_at(self, target):
        self._drag_to(target)
        # The target answers each position; release only once it accepts,
        # nudging the pointer so that it is asked again.
        nudge = 0
        deadline = time.monotonic() + 5
        while self._next_value("action", until=min(deadline, time.monotonic() + 0.2)) \
                != _COPY_ACTION:
            if time.monotonic() >= deadline:
                self._xdotool("mouseup", "1")
                raise E2eFailure("the drop target did not accept the drag")
            nudge = 1 - nudge
            self._xdotool("mousemove", target[0] + nudge, target[1])
        self._xdotool("mouseup", "1")
        result = self._next_value("finished", until=time.monotonic() + 5)
        if result != _COPY_ACTION:
            raise E2eFailure(f"the drag ended with action {result}, not a copy")

    def refused_at(self, target, watch=1.0):
        """Holds the drag over the target, which must not accept it, then
        lets go there; the drag must end with nothing done. On its way the
        pointer may cross a control that accepts: what counts is the last
        answer, given over the target."""
        self._drag_to(target)
        deadline = time.monotonic() + watch
        nudge = 0
        action = None
        while time.monotonic() < deadline:
            answer = self._next_value("action", until=min(deadline, time.monotonic() + 0.2))
            if answer is not None:
                action = answer
            nudge = 1 - nudge
            self._xdotool("mousemove", target[0] + nudge, target[1])
        if action == _COPY_ACTION:
            self._xdotool("mouseup", "1")
            raise E2eFailure("the target accepted a drag that it must refuse")
        self._xdotool("mouseup", "1")
        result = self._next_value("finished", until=time.monotonic() + 5)
        if result != 0:
            raise E2eFailure(f"the refused drag ended with action {result}, not none")

    def _drag_to(self, target):
        self._expect("ready", timeout=10)
        start = (SOURCE_AT[0] + SOURCE_SIZE // 2, SOURCE_AT[1] + SOURCE_SIZE // 2)
        self._xdotool("mousemove", *start, "mousedown", "1")
        self._expect("dragging", timeout=5)
        path = []
        for step in range(1, _STEPS + 1):
            x = start[0] + (target[0] - start[0]) * step // _STEPS
            y = start[1] + (target[1] - start[1]) * step // _STEPS
            path += ["mousemove", x, y, "sleep", "0.02"]
        self._xdotool(*path)

    def wait_released(self, timeout=10):
        """Waits until the target has told the source that the drop is over,
        then ends drag_source."""
        try:
            self._expect("released", timeout)
        finally:
            self._session.end(self._process)

    def end(self):
        self._session.end(self._process)

    def _xdotool(self, *args):
        self._session.run("xdotool", *map(str, args))

    def _expect(self, word, timeout):
        if self._next_value(word, until=time.monotonic() + timeout) is None:
            raise E2eFailure(f"drag_source did not report '{word}' within {timeout} s; "
                             f"log: {self._session.log('drag_source')!r}")

    def _next_value(self, word, until):
        """Reads report lines up to one that starts with `word`; gives its
        number, or None when `until` passes first."""
        while True:
            line = self._read_line(until)
            if line is None:
                return None
            parts = line.split()
            if parts and parts[0] == word:
                return int(parts[1]) if len(parts) > 1 else 0

    def _read_line(self, until):
        fd = self._process.stdout.fileno()
        while b"\n" not in self._pending:
            left = until - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return None
            chunk = os.read(fd, 256)
            if not chunk:
                raise E2eFailure(f"drag_source ended (status {self._process.wait()}): "
                                 f"{self._session.log('drag_source')!r}")
            self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        return line.decode()

