"""The keyboard comes back to the window when a message box or the progress
dialog closes, with another program's window on the screen, under each
window manager that the walks know; and it stays with another program that
the user turns to just after a box closed, or while a merge runs, whether
that program stamps its user time (a Qt program) or not (xclock)."""

import os
import threading
import time

from checks import E2eFailure, expect_equal, wait_until
from ravelox_window import descendants
from scenario_start import starts


def _arguments(path):
    # The proposed output exists: the first merge refuses to replace it.
    with open(path("a.mrg"), "wb") as file:
        file.write(b"kept\n")
    return [path("a.txt")]


_ROWS = ("list item", "table cell", "tree item")


def _active_window(session):
    out = session.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False)
    # xfwm4 writes a second value after the window.
    value = out.rpartition("#")[2].split(",")[0].strip()
    return int(value, 16) if value.startswith("0x") else None


def _expect_focused_control(win, after):
    # The list's current row reports the focus of its own, within the list.
    focused = [node["name"] for node in descendants(win.accessible_tree())
               if node["focused"] and node["role"] not in _ROWS]
    expect_equal(f"the control with the keyboard focus {after}", focused, ["Default extension"])


def _expect_back(win, after):
    try:
        wait_until("the window to be active again",
                   lambda: _active_window(win.session) == int(win.id), timeout=5)
    except E2eFailure:
        active = _active_window(win.session)
        raise E2eFailure(f"{after}, the active window is {_shown(active)}, not the "
                         f"program's {int(win.id):#x}") from None
    _expect_focused_control(win, after)


def _shown(window):
    return "none" if window is None else f"{window:#x}"


def _feed_slowly(fifo, content, failures):
    # Opening blocks until the merge opens the FIFO; the pause keeps the
    # merge running long enough for its progress dialog to show.
    try:
        with open(fifo, "wb") as file:
            file.write(content[:4])
            file.flush()
            time.sleep(1.5)
            file.write(content[4:])
    except OSError as error:
        failures.append(error)


def _focus_comes_back(win, path, screenshots, wm):
    # Every change of the active window, for the log of a failed walk.
    win.session.spawn("active-window", ["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"])
    other = win.session.spawn("xmessage", ["xmessage", "-geometry", "+560+320",
                                           "another program's window"])
    other_id = wait_until("the other program's window", lambda: win.session.run(
        "xdotool", "search", "--onlyvisible", "--class", "xmessage", check=False).split(),
                          timeout=10)[0]
    win.session.run("xdotool", "windowactivate", other_id, check=False)
    wait_until("the other program's window to be active",
               lambda: _active_window(win.session) == int(other_id), timeout=5)
    # The user comes back to the window and leaves the focus in a text box.
    win.click("ExtDefault")
    wait_until("the program's window to be active",
               lambda: _active_window(win.session) == int(win.id), timeout=5)

    win.click("CmdGo")
    win.close_message_box(expect_text="Error: Open File")
    _expect_back(win, "after the message box")
    win.screenshot(os.path.join(screenshots, f"focus_return_{wm}-after-the-box.png"))

    fifo = path("slow.fifo")
    os.mkfifo(fifo)
    win.drop(files=[fifo])
    win.click("ChkOverWrite")
    win.click("ExtDefault")
    failures = []
    content = b"fed slowly\n"
    writer = threading.Thread(target=_feed_slowly, args=(fifo, content, failures), daemon=True)
    writer.start()
    win.click("CmdGo")
    wait_until("the progress dialog", win.progress_dialog, timeout=10)
    wait_until("the progress dialog to close", lambda: win.progress_dialog() is None, timeout=10)
    writer.join(5)
    if failures:
        raise E2eFailure(f"feeding the FIFO failed: {failures[0]}")
    _expect_back(win, "after the progress dialog")
    with open(path("a.txt"), "rb") as file:
        expected = file.read() + content
    with open(path("a.mrg"), "rb") as file:
        expect_equal("the merged output", file.read(), expected)
    win.session.end(other)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


# Longer than the program watches the active window after a box has closed.
_STAYS_FOR = 1.5


def _other_programs(win):
    """(name, window id, takes the keyboard) of three other programs, once
    shown: a Qt program, which sets _NET_WM_USER_TIME at each click and key;
    xmessage, which sets none; and xclock, which sets none and takes no
    keyboard focus at all (its WM_HINTS say so)."""
    session = win.session
    session.spawn("text_window", [win.text_window, "--at", "600,420", "--lifetime", "60"])
    session.spawn("xmessage", ["xmessage", "-geometry", "+600+560", "another program's window"])
    session.spawn("xclock", ["xclock", "-geometry", "120x120+600+60"])
    found = []
    for name, search, takes_keyboard in (
            ("a Qt program", ["--name", "^another program$"], True),
            ("xmessage", ["--class", "xmessage"], True),
            ("xclock", ["--class", "xclock"], False)):
        ids = wait_until(f"the window of {name}", lambda: session.run(
            "xdotool", "search", "--onlyvisible", *search, check=False).split(), timeout=10)
        found.append((name, ids[0], takes_keyboard))
    return found


def _click_window(win, window):
    x, y, width, height = win.geometry(window)
    win.click_at((x + width // 2, y + height // 2))


def _expect_stays(win, name, window, after):
    """The window is active and stays so past the program's watch."""
    wait_until(f"{name} to be active", lambda: _active_window(win.session) == int(window),
               timeout=5)
    deadline = time.monotonic() + _STAYS_FOR
    while time.monotonic() < deadline:
        active = _active_window(win.session)
        if active != int(window):
            raise E2eFailure(f"{after}, the active window became {_shown(active)}, not "
                             f"{name}'s {int(window):#x}")
        time.sleep(0.05)


def _come_back(win):
    """The user comes back to the window, as from a task switcher."""
    win.session.run("xdotool", "windowactivate", win.id, check=False)
    wait_until("the program's window to be active",
               lambda: _active_window(win.session) == int(win.id), timeout=5)


def _focus_stays(win, path, screenshots, wm):
    win.session.spawn("active-window", ["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"])
    others = _other_programs(win)
    win.click("ExtDefault")
    wait_until("the program's window to be active",
               lambda: _active_window(win.session) == int(win.id), timeout=5)

    # The user closes a box with the keyboard and clicks another program
    # 0.13 s or 0.3 s later: it keeps the keyboard. A click on xclock, which
    # takes none, leaves it with the program's window.
    for delay, (name, window, takes_keyboard) in (
            (delay, other) for delay in (0.13, 0.3) for other in others):
        win.click("CmdGo")
        boxes = wait_until("the message box", win.message_boxes, timeout=10)
        win.session.run("xdotool", "windowactivate", boxes[0], check=False)
        wait_until("the message box to get the focus",
                   lambda: _active_window(win.session) == int(boxes[0], 0), timeout=5)
        win.keys("Return")
        closed = time.monotonic()
        wait_until("the message box to close", lambda: not win.message_boxes(), timeout=5)
        time.sleep(max(0.0, closed + delay - time.monotonic()))
        _click_window(win, window)
        after = f"after a click on {name} {delay} s after the box closed"
        if takes_keyboard:
            _expect_stays(win, name, window, after)
        else:
            _expect_stays(win, "the program", win.id, after)
        win.click("ExtDefault")

    # A merge that ends, its progress dialog closing, while the user is in
    # another program leaves the keyboard there.
    fifo = path("slow.fifo")
    os.mkfifo(fifo)
    win.drop(files=[fifo])
    win.click("ChkOverWrite")
    win.click("ExtDefault")
    content = b"fed slowly\n"
    for name, window, _ in (other for other in others if other[2]):
        failures = []
        writer = threading.Thread(target=_feed_slowly, args=(fifo, content, failures),
                                  daemon=True)
        writer.start()
        win.click("CmdGo")
        wait_until("the progress dialog", win.progress_dialog, timeout=10)
        _click_window(win, window)
        wait_until(f"{name} to be active", lambda: _active_window(win.session) == int(window),
                   timeout=5)
        wait_until("the progress dialog to close", lambda: win.progress_dialog() is None,
                   timeout=10)
        writer.join(5)
        if failures:
            raise E2eFailure(f"feeding the FIFO failed: {failures[0]}")
        _expect_stays(win, name, window, f"after a merge that ended while {name} was active")
        with open(path("a.txt"), "rb") as file:
            expected = file.read() + content
        with open(path("a.mrg"), "rb") as file:
            expect_equal("the merged output", file.read(), expected)
        _come_back(win)
    win.screenshot(os.path.join(screenshots, f"focus_stays_{wm}.png"))
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def _under(wm, walk_for):
    @starts(arguments=_arguments, window_manager=wm,
            tools=("xclock",) if walk_for is _focus_stays else ())
    def walk(win, path, screenshots):
        walk_for(win, path, screenshots, wm)
    return walk


_WINDOW_MANAGERS = ("openbox", "xfwm4")
SCENARIOS = {
    **{f"focus_return_{wm}": _under(wm, _focus_comes_back) for wm in _WINDOW_MANAGERS},
    **{f"focus_stays_{wm}": _under(wm, _focus_stays) for wm in _WINDOW_MANAGERS},
}
