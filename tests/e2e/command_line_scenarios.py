"""The program started with files on its command line, as a file manager's
"Open With" starts it, and with an option it does not know."""

import os
import subprocess

from checks import E2eFailure, expect_equal
from expected_merge import expected_merge
from scenario_start import starts


def _folder(path):
    return os.path.dirname(path("a.txt"))


def _arguments(path):
    with open(path("-x.txt"), "wb") as file:
        file.write(b"a name that looks like an option\n")
    # Relative names, one through "..", which goes as the system resolves
    # it (as typed it would sort last), a folder, a Qt option, and after
    # "--" a name that would be an option.
    return ["c.txt", "-name", "ravelox-e2e", "sub", ".//sub/../a.txt", "--", "-x.txt"]


@starts(arguments=_arguments, cwd=_folder)
def command_line(win, path, screenshots):
    folder = _folder(path)
    win.close_message_box(expect_text=f"{folder}/sub is folder, ignored.")
    # Sorted by their texts, in which "-" comes before "a" and "c"; the
    # proposal comes from the first.
    win.merge(path("-x.mrg"), expected_merge([path("-x.txt"), path("a.txt"), path("c.txt")]))
    win.screenshot(os.path.join(screenshots, "command_line-started-with-files.png"))
    # Qt read its own option: the window's instance name.
    wm_class = win.property("WM_CLASS")
    if '"ravelox-e2e"' not in wm_class:
        raise E2eFailure(f"-name did not reach Qt: WM_CLASS is {wm_class}")
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)

    # A wrong option ends the program before any window shows.
    done = subprocess.run([win.program, "--bogus", path("a.txt")], env=win.session.env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10,
                          check=False)
    expect_equal("exit status after a wrong option", done.returncode, 2)
    expect_equal("standard output after a wrong option", done.stdout, "")
    if not done.stderr.startswith("ravelox: unrecognized option '--bogus'\nUsage: ravelox "):
        raise E2eFailure(f"a wrong option told {done.stderr!r}")
    shown = win.session.run("xdotool", "search", "--name", "Ravelox", check=False).split()
    if shown:
        raise E2eFailure(f"a wrong option left windows on the screen: {shown}")


SCENARIOS = {"command_line": command_line}
