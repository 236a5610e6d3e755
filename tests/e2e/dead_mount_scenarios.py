"""A merge whose input lies on a mount that stopped answering: a thread of
the program sleeps in the kernel until the mount answers, and no signal
wakes it. End Ravelox must still take the windows off the screen at once."""

import os
import signal
import time

from checks import E2eFailure, expect_equal, wait_until
from hanging_mount import HangingMount


def _mapped(session, window):
    out = session.run("xwininfo", "-id", window, check=False)
    return "Map State: IsViewable" in out


def end_with_a_dead_mount(win, path, screenshots):
    session = win.session
    folder = path("behind")
    os.mkdir(folder)
    with open(os.path.join(folder, "input.hang"), "wb") as file:
        file.write(b"never delivered\n" * 1000)
    mount = HangingMount(folder, path("mount"))
    try:
        win.drop(files=[mount.path("input.hang")])
        win.replace_text("PathOut", path("dead.mrg"))
        win.click("CmdGo")
        dialog = wait_until("the progress dialog", win.progress_dialog, timeout=10)
        win.keys_into(dialog, "Escape")
        # The read never returns: 2 s after Cancel the button offers the end.
        time.sleep(2.5)
        win.screenshot(os.path.join(screenshots, "end_with_a_dead_mount-offered.png"),
                       window=dialog)
        # Enter only repeats the cancel; End Ravelox is reached with Tab.
        win.keys_into(dialog, "Return")
        time.sleep(0.3)
        if not win.running():
            raise E2eFailure("Enter ended the program: End Ravelox took the focus or the default")
        win.keys_into(dialog, "Tab", "space")  # "End Ravelox"
        time.sleep(1.0)
        if not win.running():
            raise E2eFailure("the program ended whole at once: the FUSE read did not hang, "
                             "so the walk shows nothing")
        left = [window for window in (win.id, dialog) if _mapped(session, window)]
        left += session.run("xdotool", "search", "--onlyvisible", "--pid", str(win.pid()),
                            check=False).split()
        if left:
            raise E2eFailure(f"windows of the program still mapped 1 s after End Ravelox: "
                             f"{sorted(set(left))}")
    finally:
        # The server's end fails the read that waits, and the program's last
        # thread ends with it.
        mount.end()
    expect_equal("exit status after End Ravelox", win.wait_exit(timeout=10), 0)


def _windows_left(win, windows):
    left = [window for window in windows if _mapped(win.session, window)]
    left += win.session.run("xdotool", "search", "--onlyvisible", "--pid", str(win.pid()),
                            check=False).split()
    return sorted(set(left))


def terminate_after_a_cancel(win, path, screenshots):
    """A Cancel of the wait leaves a thread asleep on the dead mount; a
    termination signal must still take the window off the screen."""
    folder = path("behind")
    os.mkdir(folder)
    with open(os.path.join(folder, "hang.bin"), "wb") as file:
        file.write(b"never answered\n")
    mount = HangingMount(folder, path("mount"))
    try:
        win.drop(files=[mount.path("hang.bin")])
        dialog = wait_until("the dialog of the wait", win.file_system_wait, timeout=5)
        win.keys_into(dialog, "Escape")
        wait_until("the dialog to close after Cancel", lambda: win.file_system_wait() is None,
                   timeout=5)
        win.ping(timeout=1.0)
        os.kill(win.pid(), signal.SIGTERM)
        time.sleep(1.0)
        left = _windows_left(win, [win.id, dialog])
        if left:
            raise E2eFailure(f"windows of the program still mapped 1 s after SIGTERM: {left}")
    finally:
        mount.end()
    expect_equal("exit status after SIGTERM", win.wait_exit(timeout=10), 0)


SCENARIOS = {
    "end_with_a_dead_mount": end_with_a_dead_mount,
    "terminate_after_a_cancel": terminate_after_a_cancel,
}
