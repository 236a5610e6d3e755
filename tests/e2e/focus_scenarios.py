"""The keyboard comes back to the window when a message box or the progress
dialog closes, with another program's window on the screen, under each
window manager that the walks know; and it stays with another program that
the user turns to just after a box closed, or while a merge runs, whether
that program stamps its user time (a Qt program) or not (xclock). A box
that a wait ends with while the user is in another program waits there,
marked, over the window, and takes the keyboard once the user comes back."""

import os
import threading
import time

from checks import E2eFailure, expect_equal, wait_until
from hanging_mount import HangingMount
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


def _x_focus(session):
    out = session.run("xdotool", "getwindowfocus", check=False).strip()
    return int(out) if out.isdigit() else None


def _stacking(session):
    out = session.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False)
    return [int(value.strip(), 16) for value in out.partition("#")[2].split(",")
            if value.strip().startswith("0x")]


def _wants_attention(session, window):
    """_NET_WM_STATE_DEMANDS_ATTENTION, or the urgency hint of WM_HINTS."""
    state = session.run("xprop", "-id", window, "_NET_WM_STATE", check=False)
    hints = session.run("xprop", "-id", window, "WM_HINTS", check=False)
    return "_NET_WM_STATE_DEMANDS_ATTENTION" in state or "urgent" in hints.lower()


def _expect_box_waits(win, box, name, other, screenshot):
    """The other program keeps the active window and the keyboard past the
    program's watch; the box is on the screen over the window, marked as
    wanting attention."""
    after = f"after a box appeared while {name} was active"
    deadline = time.monotonic() + _STAYS_FOR
    while time.monotonic() < deadline:
        active = _active_window(win.session)
        if active != int(other):
            raise E2eFailure(f"{after}, the active window became {_shown(active)} (the box is "
                             f"{int(box, 0):#x}), not {name}'s {int(other):#x}")
        time.sleep(0.05)
    focus = _x_focus(win.session)
    if focus != int(other):
        raise E2eFailure(f"{after}, the X input focus is on {_shown(focus)}, not {name}'s "
                         f"{int(other):#x}")
    out = win.session.run("xwininfo", "-id", box, check=False)
    if "Map State: IsViewable" not in out:
        raise E2eFailure(f"{after}, the box is not on the screen: {out.strip()}")
    if not _wants_attention(win.session, box):
        raise E2eFailure(f"{after}, the box is not marked as wanting attention: "
                         f"{win.session.run('xprop', '-id', box, '_NET_WM_STATE', check=False)}")
    stacking = _stacking(win.session)
    if int(box, 0) not in stacking or stacking.index(int(box, 0)) < stacking.index(int(win.id)):
        raise E2eFailure(f"{after}, the box is not over the window: stacking {stacking}")
    win.session.run("import", "-window", "root", screenshot, timeout=20)


def _point_beside(win, box):
    """A point of the window's client area that the box does not cover, or
    one on its title bar."""
    bx, by, bwidth, bheight = win.geometry(box)
    left, right, top, bottom = win.frame_extents(box) or (0, 0, 0, 0)
    for control, across, down in (("PathInList", 0.5, 0.9), ("PathInList", 0.1, 0.9),
                                  ("ExtDefault", 0.5, 0.5), ("CmdUp", 0.5, 0.5)):
        x, y = win.point(control, across, down)
        if not (bx - left <= x < bx + bwidth + right and by - top <= y < by + bheight + bottom):
            return x, y
    x, y, _, _ = win.geometry()
    return x + 20, y - win.frame_extents()[2] // 2


def _box_takes_the_keyboard(win, box, expect_text, after):
    """Once the user is back, the box has the keyboard; Return closes it and
    the window has the keyboard again."""
    try:
        wait_until("the box to be active", lambda: _active_window(win.session) == int(box, 0),
                   timeout=5)
        wait_until("the box to have the keyboard", lambda: _x_focus(win.session) == int(box, 0),
                   timeout=5)
    except E2eFailure as failure:
        raise E2eFailure(f"{after}: {failure}; the active window is "
                         f"{_shown(_active_window(win.session))}, the X focus on "
                         f"{_shown(_x_focus(win.session))}, the box is {int(box, 0):#x}") from None
    expect_equal(f"the box's text {after}", win.message_box_text(), expect_text)
    win.keys("Return")
    wait_until("the box to close", lambda: box not in win.message_boxes(), timeout=5)
    _expect_back(win, f"{after}, once the box closed")


def _feed_when_released(fifo, release, failures):
    # Opening blocks until the merge opens the FIFO.
    try:
        with open(fifo, "wb") as file:
            file.write(b"fed ")
            file.flush()
            if not release.wait(20):
                failures.append("the walk never let the writer finish")
            file.write(b"at last\n")
    except OSError as error:
        failures.append(error)


def _merge_fails_meanwhile(win, path, fifo, name=None, other=None):
    """A merge waits for a FIFO's writer while the user turns to another
    program (unless told none), and its output is removed meanwhile: it ends
    with "Error: Copy File". Gives the box's window id."""
    release = threading.Event()
    failures = []
    writer = threading.Thread(target=_feed_when_released, args=(fifo, release, failures),
                              daemon=True)
    writer.start()
    win.click("CmdGo")
    wait_until("the progress dialog", win.progress_dialog, timeout=10)
    if other is not None:
        _click_window(win, other)
        wait_until(f"{name} to be active", lambda: _active_window(win.session) == int(other),
                   timeout=5)
    wait_until("the output", lambda: os.path.exists(path("a.mrg")), timeout=5)
    os.remove(path("a.mrg"))
    release.set()
    writer.join(5)
    if failures:
        raise E2eFailure(f"feeding the FIFO failed: {failures[0]}")
    return wait_until("the message box", win.message_boxes, timeout=10)[0]


def _text_window(win):
    win.session.spawn("text_window", [win.text_window, "--at", "780,600", "--lifetime", "80"])
    return wait_until("the window of a Qt program", lambda: win.session.run(
        "xdotool", "search", "--onlyvisible", "--name", "^another program$",
        check=False).split(), timeout=10)[0]


def _box_waits(win, path, screenshots, wm):
    win.session.spawn("active-window", ["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"])
    name, other = "a Qt program", _text_window(win)
    fifo = path("slow.fifo")
    os.mkfifo(fifo)
    win.drop(files=[fifo])
    win.click("ChkOverWrite")
    win.click("ExtDefault")
    # A user who stays with the window gets the box's keyboard at once.
    box = _merge_fails_meanwhile(win, path, fifo)
    _box_takes_the_keyboard(win, box, "Error: Copy File",
                            "after a merge that failed while the window was active")
    # The user comes back from a task switcher, then with a click on the
    # window beside the box.
    for way, come_back in (
            ("activated", lambda box: win.session.run("xdotool", "windowactivate", win.id,
                                                       check=False)),
            ("clicked", lambda box: win.click_at(_point_beside(win, box)))):
        box = _merge_fails_meanwhile(win, path, fifo, name, other)
        _expect_box_waits(win, box, name, other,
                          os.path.join(screenshots, f"box_waits_{wm}-{way}.png"))
        come_back(box)
        _box_takes_the_keyboard(win, box, "Error: Copy File",
                                f"after the user {way} the window")
        _come_back_to_control(win)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def _come_back_to_control(win):
    win.click("ExtDefault")
    wait_until("the program's window to be active",
               lambda: _active_window(win.session) == int(win.id), timeout=5)


def _box_after_the_answer(win, mount, name, other, dialog):
    """The user turns to another program while the window waits for the
    mount with the dialog, which then answers; gives the box that follows."""
    wait_until("the dialog of the wait", dialog, timeout=5)
    _click_window(win, other)
    wait_until(f"{name} to be active", lambda: _active_window(win.session) == int(other),
               timeout=5)
    mount.answer()
    # The dialog goes first: while it is taken away, its role can no longer
    # be read.
    wait_until("the dialog of the wait to close", lambda: dialog() is None, timeout=10)
    return wait_until("the message box", win.message_boxes, timeout=10)[0]


def _box_waits_after_a_mount(win, path, screenshots, wm):
    """A drop waits for a mount that is slow to answer while the user turns
    to another program; it answers that the file does not exist. Then the
    merge's checks wait for it, and end with the question."""
    win.session.spawn("active-window", ["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"])
    name, other = "a Qt program", _text_window(win)
    files = os.path.dirname(path("a.txt"))
    for piece in ("hang.001", "hang.003"):
        with open(os.path.join(files, piece), "wb") as file:
            file.write(b"a piece\n")
    mount = HangingMount(files, os.path.join(os.path.dirname(files), "mnt"))
    try:
        _come_back_to_control(win)
        gone = mount.path("hang-gone.bin")
        win.drop(files=[gone])
        box = _box_after_the_answer(win, mount, name, other, win.file_system_wait)
        _expect_box_waits(win, box, name, other,
                          os.path.join(screenshots, f"box_waits_after_a_mount_{wm}.png"))
        win.session.run("xdotool", "windowactivate", win.id, check=False)
        _box_takes_the_keyboard(win, box, f"{gone} does not exist, ignored.",
                                "after the user activated the window")

        win.drop(files=[mount.path("hang.001"), mount.path("hang.003")])
        _come_back_to_control(win)
        mount.hold()
        win.click("CmdGo")
        # The merge's checks wait with its progress dialog.
        box = _box_after_the_answer(win, mount, name, other, win.progress_dialog)
        _expect_box_waits(win, box, name, other,
                          os.path.join(screenshots, f"box_waits_after_a_mount_{wm}-question.png"))
        win.click_at(_point_beside(win, box))
        question = win.message_box_text()
        if "hang.002 is missing" not in question:
            raise E2eFailure(f"the question does not name the missing piece: {question!r}")
        # Cancel is the default: nothing is merged.
        _box_takes_the_keyboard(win, box, question, "after the user clicked the window")
        expect_equal("the output after Cancel", open(path("a.mrg"), "rb").read(), b"kept\n")
    finally:
        mount.end()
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
    **{f"box_waits_{wm}": _under(wm, _box_waits) for wm in _WINDOW_MANAGERS},
    **{f"box_waits_after_a_mount_{wm}": _under(wm, _box_waits_after_a_mount)
       for wm in _WINDOW_MANAGERS},
}
# The walks that mount a FUSE file system.
FUSE_FOCUS_SCENARIOS = {f"box_waits_after_a_mount_{wm}" for wm in _WINDOW_MANAGERS}
