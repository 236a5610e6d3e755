"""A merge whose input lies on a mount that stopped answering: a thread of
the program sleeps in the kernel until the mount answers, and no signal
wakes it. End Ravelox must still take the windows off the screen at once."""

import os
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


SCENARIOS = {
    "end_with_a_dead_mount": end_with_a_dead_mount,
}
