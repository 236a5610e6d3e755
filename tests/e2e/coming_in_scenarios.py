"""Files on a mount that stopped answering come in by the command line, a
paste and a drop: the window keeps answering the window manager meanwhile,
names the path it waits for, and takes the file once the mount answers; or
the user gives up waiting. The mount is a FUSE passthrough
(hanging_fs.py) that holds every question about a name starting with
"hang"; it is ended, and so every question on it, however the walk ends."""

import os
import shutil
import time

from checks import E2eFailure, expect_equal, wait_until
from expected_merge import expected_merge
from hanging_mount import HangingMount
from scenario_start import starts

_CONTENT = b"on a mount that was slow to answer\n"


def _hanging_mount(path):
    """The files folder's passthrough at <work>/mnt, with hang*.bin in it."""
    files = os.path.dirname(path("a.txt"))
    for name in ("hang.bin", "hang2.bin"):
        with open(os.path.join(files, name), "wb") as file:
            file.write(_CONTENT)
    return HangingMount(files, os.path.join(os.path.dirname(files), "mnt"))


def _waits_answering(win, screenshot):
    """The window answers pings while it waits, and after half a second
    shows the dialog that names the path; gives the dialog's window id."""
    for _ in range(3):
        win.ping(timeout=1.0)
    dialog = wait_until("the dialog of the wait", win.file_system_wait, timeout=5)
    win.ping(timeout=1.0)
    win.screenshot(screenshot, window=dialog)
    if win.message_boxes_open():
        raise E2eFailure("a message box is open during the wait")
    return dialog


_MOUNTS = []


def _command_line_arguments(path):
    mount = _hanging_mount(path)
    _MOUNTS.append(mount)
    return [path("a.txt"), mount.path("hang.bin")]


@starts(arguments=_command_line_arguments)
def dead_mount_command_line(win, path, screenshots):
    mount = _MOUNTS.pop()
    try:
        _waits_answering(win, os.path.join(screenshots, "dead_mount-command_line-wait.png"))
        mount.answer()
        wait_until("the dialog of the wait to close", lambda: win.file_system_wait() is None,
                   timeout=10)
        win.merge(path("a.mrg"), expected_merge([path("a.txt"), mount.path("hang.bin")]))
        win.click("CmdExit")
        expect_equal("exit status after the exit button", win.wait_exit(), 0)
    finally:
        mount.end()


def _hung_first_arguments(path):
    mount = _hanging_mount(path)
    _MOUNTS.append(mount)
    return [mount.path("hang.bin"), path("a.txt")]


@starts(arguments=_hung_first_arguments)
def dead_mount_cancel_keeps_the_rest(win, path, screenshots):
    """ravelox <dead mount>/hang.bin a.txt, Cancel: the file that did not
    answer is named and left out, the one after it comes in."""
    mount = _MOUNTS.pop()
    try:
        dialog = _waits_answering(win, os.path.join(screenshots, "dead_mount-cancel-wait.png"))
        win.keys_into(dialog, "Escape")
        wait_until("the dialog to close after Cancel", lambda: win.file_system_wait() is None,
                   timeout=5)
        win.close_message_box(expect_text=mount.path("hang.bin") + " did not answer, ignored.",
                              then_none_for=0.3)
        win.merge(path("a.mrg"), expected_merge([path("a.txt")]))
        win.click("CmdExit")
    finally:
        # The question left to its thread still waits: the process ends
        # once the mount's end fails it.
        mount.end()
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def dead_mount_drop_and_paste(win, path, screenshots):
    if shutil.which("xclip") is None:
        raise E2eFailure("xclip is not installed (see install-deps.sh)")
    mount = _hanging_mount(path)
    clipboard = None
    try:
        # The drag is over as soon as the drop event is: the source takes
        # its picture away although the handler waits for the mount.
        win.drop(files=[mount.path("hang.bin")])
        dialog = _waits_answering(win, os.path.join(screenshots, "dead_mount-drop-wait.png"))
        # Cancel leaves the file out and says so; nothing comes in.
        win.keys_into(dialog, "Escape")
        wait_until("the dialog to close after Cancel", lambda: win.file_system_wait() is None,
                   timeout=5)
        win.ping(timeout=1.0)
        win.close_message_box(then_none_for=0.3)

        # The paste: the first file is answered, the second waits; once
        # nothing has moved for 2 s the dialog offers to end the program.
        copied = os.path.join(os.path.dirname(mount.mountpoint), "copied-files")
        with open(copied, "w") as file:
            file.write(f"copy\nfile://{path('a.txt')}\nfile://{mount.path('hang2.bin')}")
        clipboard = win.session.spawn("xclip", ["xclip", "-quiet", "-selection", "clipboard",
                                                "-t", "x-special/gnome-copied-files", "-i",
                                                copied])
        win.click("PathInList")
        win.keys("ctrl+v")
        _waits_answering(win, os.path.join(screenshots, "dead_mount-paste-wait.png"))
        time.sleep(2.2)
        win.ping(timeout=1.0)
        win.screenshot(os.path.join(screenshots, "dead_mount-paste-end-offered.png"),
                       window=win.file_system_wait())
        mount.answer()
        wait_until("the dialog of the wait to close", lambda: win.file_system_wait() is None,
                   timeout=10)
        win.merge(path("a.mrg"), expected_merge([path("a.txt"), mount.path("hang2.bin")]))
        win.click("CmdExit")
        expect_equal("exit status after the exit button", win.wait_exit(), 0)
    finally:
        mount.end()
        if clipboard is not None:
            win.session.end(clipboard)


SCENARIOS = {
    "dead_mount_command_line": dead_mount_command_line,
    "dead_mount_drop_and_paste": dead_mount_drop_and_paste,
    "dead_mount_cancel_keeps_the_rest": dead_mount_cancel_keeps_the_rest,
}
