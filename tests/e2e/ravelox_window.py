"""The running program as a user meets it: one window, found by its title,
driven with the pointer and the keyboard through xdotool."""

import json
import os
import re
import subprocess
import time

from checks import E2eFailure, read_if_there, wait_until
from file_drag import FileDrag
from xsession import SCREEN_SIZE

TITLE = " == Ravelox ==  ver.1.03 [2002.6.15]"
MESSAGE_BOX_TITLE = "Ravelox"
# The progress dialog of a long merge carries the same title; its window
# role tells it from the message boxes.
PROGRESS_ROLE = "merge-progress"
# And so does the dialog of a wait for the file system.
FILE_SYSTEM_WAIT_ROLE = "file-system-wait"
# The AT-SPI tree is read by Debian's Python, which has pyatspi.
SYSTEM_PYTHON = "/usr/bin/python3"


def system_python_imports(module):
    """Whether Debian's own Python, where its python3-* modules live, can
    import `module`."""
    if not os.path.exists(SYSTEM_PYTHON):
        return False
    return subprocess.run([SYSTEM_PYTHON, "-c", f"import {module}"], capture_output=True,
                          check=False).returncode == 0

# Left, top, width and height of each control in twips (15 to the pixel),
# from the top left corner of the client area.
CONTROLS = {
    "PathInList": (780, 1200, 4455, 2355),
    "PathOut": (780, 830, 4455, 285),
    "CmdUp": (180, 1200, 435, 435),
    "CmdDown": (180, 1680, 435, 435),
    "CmdSort0": (180, 2160, 435, 435),
    "CmdDelete": (180, 3120, 435, 435),
    "ExtDefault": (780, 460, 915, 285),
    "CmdGo": (3540, 120, 975, 615),
    "SepaMode": (780, 60, 1935, 315),
    "CmdExit": (4560, 120, 675, 615),
    "ChkOverWrite": (1920, 460, 795, 255),
    "CmdReset": (2820, 120, 675, 615),
    "CmdSort1": (180, 2640, 435, 435),
}
TWIPS_PER_PIXEL = 15

# Where the pointer rests between actions: on the bare screen, so that no
# tool tip opens over the next control to be clicked.
_PARK_AT = (2, SCREEN_SIZE[1] - 2)


class RaveloxWindow:
    def __init__(self, session, program, drag_source, wm_ping, arguments=(), cwd=None,
                 text_window=None):
        """Starts the program with the given arguments, in the given folder."""
        self._session = session
        self._drag_source = drag_source
        self._wm_ping = wm_ping
        # Another program's window, for the walks that turn to one.
        self.text_window = text_window
        self.program = program
        self._process = session.spawn("ravelox", [program, *arguments], cwd=cwd)
        try:
            self.id = wait_until("the program's window", self._find_window, timeout=20)
        except E2eFailure as failure:
            if self._process.poll() is not None:
                raise
            # A program that is alive but shows nothing: where it waits tells why.
            raise E2eFailure(f"{failure}; {self._why_no_window()}") from failure
        wait_until("the window manager to frame the window", self.frame_extents, timeout=10)

    @property
    def session(self):
        return self._session

    # What the window manager and the X server know about the window.

    def title(self):
        return self._session.run("xdotool", "getwindowname", self.id).rstrip("\n")

    def geometry(self, window=None):
        """Client area: (x, y, width, height) in screen pixels."""
        out = self._session.run("xwininfo", "-id", window or self.id)
        values = {key: int(value) for key, value in re.findall(
            r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s*(-?\d+)", out,
            re.MULTILINE)}
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def size(self):
        return self.geometry()[2:]

    def frame_extents(self, window=None):
        """(left, right, top, bottom) of the frame, or None while unmanaged."""
        out = self._session.run("xprop", "-id", window or self.id, "_NET_FRAME_EXTENTS",
                                check=False)
        numbers = re.findall(r"\d+", out.partition("=")[2])
        return tuple(map(int, numbers)) if len(numbers) == 4 else None

    def property(self, name):
        """The value part of one property, as xprop prints it."""
        out = self._session.run("xprop", "-id", self.id, name)
        return out.partition("=")[2].strip() if "=" in out else out.partition(":")[2].strip()

    def request_size(self, width, height):
        self._session.run("xdotool", "windowsize", self.id, str(width), str(height))

    def wait_size(self, what, expected, timeout=5):
        try:
            wait_until(what, lambda: self.size() == expected, timeout=timeout)
        except E2eFailure as error:
            raise E2eFailure(f"{error}: the client area is {self.size()}, "
                             f"not {expected}") from None

    def ping(self, timeout=2.0):
        """Pings the window as the window manager does; gives the round trip
        in seconds, or fails when no answer comes within `timeout`."""
        out = self._session.run(self._wm_ping, self.id, str(round(timeout * 1000)),
                                timeout=timeout + 5, check=False)
        if not out.strip():
            raise E2eFailure(f"the window did not answer _NET_WM_PING within {timeout:g} s")
        return int(out) / 1000

    def screenshot(self, path, window=None):
        """The window (or another, by id) with its frame, cut from the whole
        screen."""
        x, y, width, height = self.geometry(window)
        left, right, top, bottom = wait_until("the window's frame",
                                              lambda: self.frame_extents(window), timeout=5)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self._session.run("import", "-window", "root", "-crop",
                          f"{width + left + right}x{height + top + bottom}+{x - left}+{y - top}",
                          "+repage", path, timeout=20)

    def accessible_tree(self, name=TITLE, role=None, timeout=20):
        """The AT-SPI tree of the window named `name` (the main window unless
        told otherwise), as a screen reader reads it; with a role, only a
        showing window of that role counts."""
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
        deadline = time.monotonic() + timeout
        while True:
            left = max(deadline - time.monotonic(), 0.5)
            out = self._session.run(SYSTEM_PYTHON, script, name, f"{left:.1f}",
                                    *([role] if role else []), timeout=left + 10, check=False)
            # A reader that dies before it answers (its first connection to
            # the accessibility bus can fail while the bus is still starting
            # up) prints nothing: ask again while there is time.
            if out.strip() or time.monotonic() >= deadline:
                break
            time.sleep(0.3)
        tree = json.loads(out) if out.strip() else None
        if tree is None:
            what = f"{role} window" if role else "frame"
            raise E2eFailure(f"no AT-SPI {what} named {name!r} on the session bus")
        return tree

    def atspi_action(self, *arguments, timeout=10):
        """Runs atspi_actions.py with the arguments (a menu to read, a control
        to press or to read the value of) and gives its answer, asking again
        while the object is not there yet or the call failed; None when the
        object never was there."""
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_actions.py")
        deadline = time.monotonic() + timeout
        while True:
            out = self._session.run(SYSTEM_PYTHON, script, *arguments, timeout=timeout + 10,
                                    check=False).strip()
            answer = json.loads(out) if out else None
            failed = answer is None or "error" in answer
            if not failed or time.monotonic() >= deadline:
                break
            time.sleep(0.3)
        if answer is not None and "error" in answer:
            raise E2eFailure(f"atspi_actions.py {' '.join(arguments)}: {answer['error']}")
        return answer

    def focus_events(self, act, seconds=3.0):
        """Listens over AT-SPI as a screen reader does while act() runs, and
        gives the objects that gained the focus, in turn, as {"role",
        "name"}."""
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_actions.py")
        heard = os.path.join(self._session.workdir, "focus-events.jsonl")
        deadline = time.monotonic() + 20
        while True:
            with open(heard, "wb") as file:
                listener = self._session.spawn("focus-listener",
                                               [SYSTEM_PYTHON, script, "listen", str(seconds)],
                                               stdout=file)
            try:
                # A listener whose first connection to the accessibility bus
                # fails ends before it is ready: start another.
                wait_until("the focus listener", lambda: listener.poll() is not None or (
                    read_if_there(heard) or b"").startswith(b"ready\n"), timeout=20)
                if listener.poll() is None:
                    # The program learns of a new listener from the
                    # registry's signal, a moment after it has registered.
                    time.sleep(0.5)
                    act()
                    listener.wait(seconds + 10)
                    break
            finally:
                self._session.end(listener)
            if time.monotonic() >= deadline:
                raise E2eFailure("no focus listener could connect to the accessibility bus")
        lines = read_if_there(heard).decode().splitlines()[1:]
        return [json.loads(line) for line in lines]

    def message_box_texts(self, timeout=10):
        """The text of the open message box and the detail under it ("" for
        none), as a screen reader reads them: the names of its labels that
        are not empty."""
        box = self.accessible_tree(MESSAGE_BOX_TITLE, role="alert", timeout=timeout)
        texts = [node["name"] for node in descendants(box)
                 if node["role"] == "label" and node["name"]]
        if len(texts) not in (1, 2):
            raise E2eFailure(f"the message box holds {len(texts)} texts, not one or two: "
                             f"{texts!r}")
        return texts[0], texts[1] if len(texts) == 2 else ""

    def message_box_text(self, timeout=10):
        return self.message_box_texts(timeout)[0]

    # The user's hands.

    def point(self, control, across=0.5, down=0.5):
        """A screen point inside a control: by default its centre."""
        left, top, width, height = CONTROLS[control]
        x, y, _, _ = self.geometry()
        return (x + round((left + width * across) / TWIPS_PER_PIXEL),
                y + round((top + height * down) / TWIPS_PER_PIXEL))

    def click(self, control, across=0.5, down=0.5):
        self.click_at(self.point(control, across, down))

    def click_at(self, point):
        self._session.run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1",
                          "mousemove", *map(str, _PARK_AT))

    def click_close_box(self):
        """The close box sits at the right end of the frame's title bar."""
        x, y, width, _ = self.geometry()
        _, right, top, _ = self.frame_extents()
        self.click_at((x + width + right - 11, y - top // 2))

    def keys(self, *names):
        self._session.run("xdotool", "key", "--delay", "20", *names)

    def keys_into(self, window, *names):
        """Gives a window the focus, then presses keys in it."""
        self._session.run("xdotool", "windowactivate", window, check=False)
        wait_until("the window to get the focus",
                   lambda: self._session.run("xdotool", "getactivewindow",
                                             check=False).strip() == window, timeout=5)
        self.keys(*names)

    def type_text(self, text):
        self._session.run("xdotool", "type", "--delay", "10", text, timeout=30)

    def replace_text(self, control, text):
        self.click(control)
        self.keys("ctrl+a")
        self.type_text(text)

    def choose_separator_mode(self, position):
        """Picks item `position` of the drop-down box with the arrow keys."""
        self.click("SepaMode", across=0.25)
        self.keys("Up", "Up", *["Down"] * position)

    def drop(self, files=None, text=None, uri_list=None, messages=(), screenshot=None):
        """Drags files (or text, or a file of text/uri-list bytes) from another
        program onto the input list and closes the message boxes that the drop
        is expected to show, one for each of the given texts, in turn (the
        first after a screenshot, when given a path)."""
        drag = FileDrag(self._session, self._drag_source, files=files, text=text,
                        uri_list=uri_list)
        try:
            drag.drop_at(self.point("PathInList"))
            # The target finishes the drop before its handler runs, so that
            # no drag picture stays over the list while a box is open.
            drag.wait_released()
        finally:
            drag.end()
        for number, message in enumerate(messages):
            last = number == len(messages) - 1
            self.close_message_box(expect_text=message, then_none_for=0.3 if last else 0.0,
                                   screenshot=screenshot if number == 0 else None)

    def drop_refused(self, control, files, across=0.5):
        """Drags files onto a control that must refuse them."""
        drag = FileDrag(self._session, self._drag_source, files=files)
        try:
            drag.refused_at(self.point(control, across))
            drag.wait_released()
        finally:
            drag.end()
        if self._message_boxes():
            raise E2eFailure(f"a refused drop onto {control} showed a message box")

    def merge(self, output, expected, keep_existing=False):
        """Clicks the merge button and waits for the output's bytes."""
        if not keep_existing and os.path.exists(output):
            os.remove(output)
        self.click("CmdGo")
        deadline = time.monotonic() + 10
        while read_if_there(output) != expected:
            if time.monotonic() >= deadline:
                boxes = " while a message box is open" if self._message_boxes() else ""
                raise E2eFailure(f"merge into {output}{boxes}: expected {_show(expected)}, "
                                 f"got {_show(read_if_there(output))}")
            self._fail_if_ended()
            time.sleep(0.05)
        # The merge runs to its end inside the click; a later write would
        # show as a change here.
        time.sleep(0.1)
        written = read_if_there(output)
        if written != expected:
            raise E2eFailure(f"merge into {output} went on writing: {_show(written)}")

    # Message boxes.

    def close_message_box(self, expect_text=None, then_none_for=0.0, screenshot=None,
                          expect_detail=None):
        """Expects exactly one message box titled "Ravelox", reads its text
        over AT-SPI when told what it must be (a string, or a function that
        gives it once the box is open), and the detail under it when told a
        test of it, and closes it with the Return key, after a screenshot of
        it when given a path."""
        boxes = wait_until("a message box titled 'Ravelox'", self._message_boxes, timeout=10)
        if len(boxes) != 1:
            raise E2eFailure(f"{len(boxes)} message boxes are open, not one")
        box = boxes[0]
        if expect_text is not None:
            expected = expect_text() if callable(expect_text) else expect_text
            text = self.message_box_text()
            if text != expected:
                raise E2eFailure(f"the message box says {text!r}, not {expected!r}")
        if expect_detail is not None:
            detail = self.message_box_texts()[1]
            if not expect_detail(detail):
                raise E2eFailure(f"the message box's detail {detail!r} is not as expected")
        if screenshot is not None:
            self.screenshot(screenshot, window=box)
        self._session.run("xdotool", "windowactivate", box, check=False)
        wait_until("the message box to get the focus",
                   lambda: self._session.run("xdotool", "getactivewindow",
                                             check=False).strip() == box, timeout=5)
        self.keys("Return")
        wait_until("the message box to close", lambda: box not in self._message_boxes(),
                   timeout=5)
        deadline = time.monotonic() + then_none_for
        while time.monotonic() < deadline:
            if self._message_boxes():
                raise E2eFailure("a second message box followed the first")
            time.sleep(0.05)

    def progress_dialog(self):
        """The visible progress dialog's window id, or None."""
        return self._dialog_of_role(PROGRESS_ROLE)

    def file_system_wait(self):
        """The visible dialog of a wait for the file system, or None."""
        return self._dialog_of_role(FILE_SYSTEM_WAIT_ROLE)

    def _dialog_of_role(self, role):
        shown = [window for window in self._titled_ravelox() if self._role(window) == role]
        return shown[0] if shown else None

    def message_boxes(self):
        """The window ids of the open message boxes."""
        return self._message_boxes()

    def _message_boxes(self):
        return [window for window in self._titled_ravelox()
                if self._role(window) not in (PROGRESS_ROLE, FILE_SYSTEM_WAIT_ROLE)]

    def _titled_ravelox(self):
        out = self._session.run("xdotool", "search", "--onlyvisible", "--name",
                                f"^{MESSAGE_BOX_TITLE}$", check=False)
        return out.split()

    def _role(self, window):
        out = self._session.run("xprop", "-id", window, "WM_WINDOW_ROLE", check=False)
        return out.partition("=")[2].strip().strip('"') if "=" in out else None

    def another(self, program):
        """Starts another program's window in the same session, once this
        one has ended."""
        return RaveloxWindow(self._session, program, self._drag_source, self._wm_ping,
                             text_window=self.text_window)

    def message_boxes_open(self):
        return len(self._message_boxes())

    def pid(self):
        return self._process.pid

    def running(self):
        return self._process.poll() is None

    # The process.

    def wait_exit(self, timeout=10):
        """Waits for the program to end and gives its exit status."""
        wait_until("the program to end", lambda: self._process.poll() is not None,
                   timeout=timeout)
        return self._process.returncode

    def _fail_if_ended(self):
        if self._process.poll() is not None:
            raise E2eFailure(f"the program ended with status {self._process.returncode}: "
                             f"{self._session.log('ravelox')!r}")

    def _why_no_window(self):
        out = self._session.run("xdotool", "search", "--name", "== Ravelox ==", check=False)
        window = "a window of that name exists, unmapped" if out.split() else "no such window"
        task = f"/proc/{self._process.pid}/task"
        threads = []
        try:
            for tid in sorted(os.listdir(task), key=int):
                with open(f"{task}/{tid}/comm") as file:
                    name = file.read().strip()
                with open(f"{task}/{tid}/stat") as file:
                    state = file.read().rsplit(")", 1)[1].split()[0]
                with open(f"{task}/{tid}/wchan") as file:
                    waits_in = file.read().strip() or "-"
                threads.append(f"{name} {state} {waits_in}")
        except OSError:
            pass
        return f"{window}; threads (name, state, kernel wait): {', '.join(threads) or 'none'}"

    def _find_window(self):
        self._fail_if_ended()
        out = self._session.run("xdotool", "search", "--onlyvisible", "--name",
                                "== Ravelox ==", check=False)
        ids = out.split()
        return ids[0] if ids else None


def descendants(node):
    for child in node["children"]:
        yield child
        yield from descendants(child)


def _show(content, limit=80):
    if content is None:
        return "no file"
    text = repr(content)
    return text if len(text) <= limit else f"{text[:limit]}... ({len(content)} bytes)"
