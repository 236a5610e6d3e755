"""Files into the list without a drop from another program: a walk from the
keyboard alone (the list's menu, the file dialog, its keys, Tab and Space),
and a row dragged with the mouse inside the list."""

import os
import time

from checks import E2eFailure, expect_equal, read_if_there, wait_until
from expected_merge import expected_merge

_DIALOG_TITLE = "Add Files"


def _tree(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        found.update(os.path.join(root, name) for name in dirs + files)
    return found


def _active(win):
    return win._session.run("xdotool", "getactivewindow", check=False).strip()


def _visible(win, title):
    out = win._session.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$",
                           check=False)
    return out.split()


def _wait_main_window_active(win):
    wait_until("the main window to be active again", lambda: _active(win) == win.id,
               timeout=5)


def keyboard_walk(win, path, screenshots):
    a, b, c = path("a.txt"), path("b.txt"), path("c.txt")
    home = win._session.env["HOME"]
    home_before = _tree(home)
    wait_until("the main window to be active", lambda: _active(win) == win.id, timeout=5)

    # The list has the focus from the start; its menu offers "Add Files…"
    # as the one enabled item of an empty list.
    win.keys("Menu")
    time.sleep(0.3)
    win.screenshot(os.path.join(screenshots, "keyboard_walk-menu.png"))
    win.keys("Down", "Return")
    dialog = wait_until("the file dialog", lambda: _visible(win, _DIALOG_TITLE), timeout=10)[0]
    wait_until("the file dialog to get the focus", lambda: _active(win) == dialog, timeout=5)
    # The dialog's file name field has the focus: several names, quoted.
    win.type_text(f'"{b}" "{a}" "{c}"')
    win.screenshot(os.path.join(screenshots, "keyboard_walk-dialog.png"), window=dialog)
    win.keys("Return")
    wait_until("the file dialog to close", lambda: not _visible(win, _DIALOG_TITLE), timeout=5)
    _wait_main_window_active(win)

    # Sorted as a first drop, a.txt selected: a, b, c. Alt+Down moves it
    # below b and keeps it selected; Delete removes it: b, c. Ctrl+Z brings
    # it back, selected, and Ctrl+Y removes it again; Ctrl+Z once more, and
    # Alt+End sends it to the bottom: b, c, a. Delete: b, c.
    win.keys("alt+Down")
    win.keys("Delete")
    win.keys("ctrl+z", "ctrl+y", "ctrl+z")
    win.keys("alt+End")
    win.keys("Delete")
    # Tab from the list to CmdGo: PathOut, CmdUp, CmdDown, CmdSort0,
    # CmdDelete, ExtDefault, CmdGo.
    win.keys(*["Tab"] * 7)
    output = path("a.mrg")
    win.keys("space")
    wait_until("the merge's output", lambda: read_if_there(output) == expected_merge([b, c]),
               timeout=10)
    if win.message_boxes_open():
        raise E2eFailure("the walk showed a message box")
    expect_equal("files in the home folder after the dialog", _tree(home) - home_before, set())

    # A row dragged with the mouse inside the list moves there: c above b.
    lower = win.point("PathInList", across=0.1, down=_row_centre(2))
    upper = win.point("PathInList", across=0.1, down=_row_centre(1))
    session = win._session
    session.run("xdotool", "mousemove", *map(str, lower), "mousedown", "1")
    for step in range(1, 11):
        y = lower[1] + (upper[1] - lower[1]) * step // 10
        session.run("xdotool", "mousemove", str(lower[0]), str(y))
        time.sleep(0.03)
    time.sleep(0.2)
    session.run("xdotool", "mouseup", "1", "mousemove", "2", "700")
    time.sleep(0.3)
    win.merge(output, expected_merge([c, b]))

    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def _row_centre(position):
    # As a share of the list's 157 pixels: a header of about 18 pixels,
    # then rows of about 17.
    return (18 + 17 * (position - 0.5)) / 157


SCENARIOS = {"keyboard_walk": keyboard_walk}
