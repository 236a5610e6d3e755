"""Files on a mount that stopped answering come in by the command line, a
paste and a drop: the window keeps answering the window manager meanwhile,
names the path it waits for, and takes the file once the mount answers; or
the user gives up waiting. The mount is a FUSE passthrough
(hanging_fs.py) that holds every question about a name starting with
"hang"; it is ended, and so every question on it, however the walk ends."""

import os
import shutil
import subprocess
import time

from checks import E2eFailure, expect_equal, wait_until
from expected_merge import expected_merge
from ravelox_window import SYSTEM_PYTHON
from scenario_start import starts

_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hanging_fs.py")
_CONTENT = b"on a mount that was slow to answer\n"


def why_no_fuse():
    """Why a FUSE mount cannot be made here, or None."""
    if not os.path.exists("/dev/fuse"):
        return "/dev/fuse is not available"
    if os.geteuid() != 0:
        return "mounting FUSE needs root"
    probe = subprocess.run([SYSTEM_PYTHON, "-c", "import fusepy"], capture_output=True,
                           check=False) if os.path.exists(SYSTEM_PYTHON) else None
    if probe is None or probe.returncode != 0:
        return f"{SYSTEM_PYTHON} cannot import fusepy (python3-fusepy)"
    return None


class HangingMount:
    """The files folder's passthrough at <work>/mnt, with hang*.bin in it."""

    def __init__(self, path):
        files = os.path.dirname(path("a.txt"))
        self.source = files
        self.mountpoint = os.path.join(os.path.dirname(files), "mnt")
        for name in ("hang.bin", "hang2.bin"):
            with open(os.path.join(files, name), "wb") as file:
                file.write(_CONTENT)
        os.mkdir(self.mountpoint)
        self._log = open(os.path.join(os.path.dirname(files), "hanging_fs.log"), "ab")
        self._process = subprocess.Popen([SYSTEM_PYTHON, _SERVER, files, self.mountpoint],
                                         stdin=subprocess.DEVNULL, stdout=self._log,
                                         stderr=self._log)
        try:
            wait_until("the FUSE mount", lambda: os.path.ismount(self.mountpoint), timeout=10)
        except E2eFailure:
            self.end()
            raise

    def path(self, name):
        return os.path.join(self.mountpoint, name)

    def answer(self):
        """From now on the mount answers."""
        with open(os.path.join(self.source, ".answer"), "wb"):
            pass

    def end(self):
        """Kills the server, which fails every question still waiting on the
        mount (a question that the server has taken waits uninterruptibly
        until then), and takes the mount away."""
        if self._process.poll() is None:
            self._process.kill()
            self._process.wait()
        self._log.close()
        subprocess.run(["umount", "-l", self.mountpoint], capture_output=True, check=False)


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
    mount = HangingMount(path)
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


def dead_mount_drop_and_paste(win, path, screenshots):
    if shutil.which("xclip") is None:
        raise E2eFailure("xclip is not installed (see install-deps.sh)")
    mount = HangingMount(path)
    clipboard = None
    try:
        # The drag is over as soon as the drop event is: the source takes
        # its picture away although the handler waits for the mount.
        win.drop(files=[mount.path("hang.bin")])
        dialog = _waits_answering(win, os.path.join(screenshots, "dead_mount-drop-wait.png"))
        # Cancel gives up the drop: nothing comes in, nothing is said.
        win.keys_into(dialog, "Escape")
        wait_until("the dialog to close after Cancel", lambda: win.file_system_wait() is None,
                   timeout=5)
        win.ping(timeout=1.0)
        time.sleep(0.3)
        expect_equal("message boxes after Cancel", win.message_boxes_open(), 0)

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
}
