"""The keyboard comes back to the window when a message box or the progress
dialog closes, with another program's window on the screen, under each
window manager that the walks know."""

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


def _expect_back(win, after):
    try:
        wait_until("the window to be active again",
                   lambda: _active_window(win.session) == int(win.id), timeout=5)
    except E2eFailure:
        active = _active_window(win.session)
        raise E2eFailure(f"{after}, the active window is {active:#x}, not the program's "
                         f"{int(win.id):#x}") from None
    # The list's current row reports the focus of its own, within the list.
    focused = [node["name"] for node in descendants(win.accessible_tree())
               if node["focused"] and node["role"] not in _ROWS]
    expect_equal(f"the control with the keyboard focus {after}", focused, ["Default extension"])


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


def _under(wm):
    @starts(arguments=_arguments, window_manager=wm)
    def walk(win, path, screenshots):
        _focus_comes_back(win, path, screenshots, wm)
    return walk


SCENARIOS = {f"focus_return_{wm}": _under(wm) for wm in ("openbox", "xfwm4")}
