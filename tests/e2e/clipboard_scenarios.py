"""Files pasted with Ctrl+V from the X clipboard, in the exact bytes that a
file manager puts there: PCManFM's gnome-copied-files list, which ends in a
NUL and no line end, served by xclip as the file manager serves it."""

import os
import urllib.parse

from expected_merge import expected_merge
from scenario_start import starts

_FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "pathtext",
                         "clipboard")
# The folder the file manager copied from, in the fixture's URIs.
_COPIED_FROM = b"/tmp/ravelox-fm/three"
_NAMES = ("a b.bin", "c.bin", "é.bin")


def _serve(win, name, target, data):
    """Owns the clipboard with one target, as xclip does until it ends."""
    served = os.path.join(win.session.workdir, name)
    with open(served, "wb") as file:
        file.write(data)
    return win.session.spawn(name, ["xclip", "-quiet", "-selection", "clipboard", "-t", target,
                                    "-i", served])


@starts(tools=("xclip",))
def paste_copied_files(win, path, screenshots):
    folder = os.path.dirname(path("a.txt"))
    for number, name in enumerate(_NAMES):
        with open(path(name), "wb") as file:
            file.write(f"part {number}\n".encode())
    with open(os.path.join(_FIXTURES, "pcmanfm-copy-3", "x-special_gnome-copied-files"),
              "rb") as file:
        copied = file.read()
    assert copied.endswith(b"\0"), "the fixture ends in the file manager's NUL"
    copied = copied.replace(_COPIED_FROM, urllib.parse.quote(folder).encode())

    server = _serve(win, "copied-files", "x-special/gnome-copied-files", copied)
    win.click("PathInList")
    win.keys("ctrl+v")
    # All three, the last before the NUL too, sorted as a first drop is.
    win.merge(path("a b.mrg"), expected_merge([path(name) for name in _NAMES]))
    win.screenshot(os.path.join(screenshots, "paste_copied_files.png"))
    win.session.end(server)

    # A file list that names no local file is a drop of no files.
    server = _serve(win, "web-addresses", "text/uri-list", b"https://example.org/a.bin\r\n")
    win.click("PathInList")
    win.keys("ctrl+v")
    win.close_message_box(expect_text="Illegal Dropped Files")
    win.session.end(server)
    win.click("CmdExit")
    win.wait_exit()


@starts(tools=("xclip",))
def not_local_files_told(win, path, screenshots):
    """Entries that name no local file, among good ones, are told in one box
    with the first of them named, in a paste and a drop alike."""
    good = urllib.parse.quote(path("a.txt"))
    copied = (f"copy\nhttps://example.org/a.bin\nfile://{good}\n"
              f"file://otherhost/w/b.bin").encode()
    server = _serve(win, "copied-files", "x-special/gnome-copied-files", copied)
    win.click("PathInList")
    win.keys("ctrl+v")
    win.close_message_box(expect_text="2 of the items are not local files, ignored.\n"
                          "https://example.org/a.bin\nfile://otherhost/w/b.bin",
                          then_none_for=0.3)
    win.session.end(server)

    dropped = os.path.join(win.session.workdir, "dropped-uri-list")
    with open(dropped, "wb") as file:
        file.write(f"file://{urllib.parse.quote(path('b.txt'))}\r\n"
                   "file://otherhost/w/c.bin\r\n".encode())
    win.drop(uri_list=dropped,
             messages=["1 of the items is not a local file, ignored.\nfile://otherhost/w/c.bin"],
             screenshot=os.path.join(screenshots, "not_local_files_told.png"))
    win.merge(path("a.mrg"), expected_merge([path("a.txt"), path("b.txt")]))
    win.click("CmdExit")
    win.wait_exit()


SCENARIOS = {"paste_copied_files": paste_copied_files, "not_local_files_told": not_local_files_told}
