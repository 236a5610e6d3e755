"""The walks through the program, one per ctest test. Each gets a started
window, a folder of its own for files, and the folder for screenshots."""

import json
import os
import urllib.parse

from checks import E2eFailure, expect_equal, wait_until
from clipboard_scenarios import SCENARIOS as CLIPBOARD_SCENARIOS
from command_line_scenarios import SCENARIOS as COMMAND_LINE_SCENARIOS
from coming_in_scenarios import SCENARIOS as COMING_IN_SCENARIOS
from dead_mount_scenarios import SCENARIOS as DEAD_MOUNT_SCENARIOS
from focus_scenarios import FUSE_FOCUS_SCENARIOS, SCENARIOS as FOCUS_SCENARIOS
from expected_merge import expected_merge
from keyboard_scenarios import SCENARIOS as KEYBOARD_SCENARIOS
from long_merge_scenarios import SCENARIOS as LONG_MERGE_SCENARIOS
from ravelox_window import TITLE, descendants
from scenario_start import starts

CLIENT_SIZE = (356, 244)

# Contents chosen so that every order of the files gives other bytes; b.txt
# holds every byte value, line ends of both kinds among them.
_FILES = {
    "a.txt": b"first file\n",
    "a0.txt": b"A0 \xe3\x81\x82\r\n",
    "b.txt": bytes(range(256)),
    "c.txt": b"third\r\nlast line without end",
}


def make_inputs(folder):
    """Writes the input files and gives a function from name to full path."""
    for name, content in _FILES.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(content)
    os.mkdir(os.path.join(folder, "sub"))
    return lambda name: os.path.join(folder, name)


def window(win, path, screenshots):
    expect_equal("title", win.title(), TITLE)
    expect_equal("client size at start", win.size(), CLIENT_SIZE)
    win.screenshot(os.path.join(screenshots, "window-start.png"))

    types = win.property("_NET_WM_WINDOW_TYPE").split(", ")
    expect_equal("first window type", types[0], "_NET_WM_WINDOW_TYPE_UTILITY")
    wait_until("the window kept out of the task bar",
               lambda: "_NET_WM_STATE_SKIP_TASKBAR" in win.property("_NET_WM_STATE"), timeout=5)
    # Motif hints: flags, functions, decorations. The functions that the
    # window offers must leave out minimize (8) and maximize (16).
    functions = int(win.property("_MOTIF_WM_HINTS").split(", ")[1], 16)
    if functions & 0x1 or functions & 0x18:
        raise E2eFailure(f"the window offers minimize or maximize: functions {functions:#x}")
    hints = win.property("WM_NORMAL_HINTS")
    if "minimum size: 356 by 244" not in hints:
        raise E2eFailure(f"no minimum size of 356 by 244 in WM_NORMAL_HINTS: {hints!r}")

    # Requests are handled in order: once the larger size shows, the smaller
    # request before it has been refused.
    win.request_size(200, 150)
    win.request_size(456, 300)
    win.wait_size("the enlarged window", (456, 300))
    win.screenshot(os.path.join(screenshots, "window-enlarged.png"))
    win.request_size(200, 400)
    win.wait_size("the narrower but taller window", (356, 400))
    win.request_size(100, 100)
    win.wait_size("the window made too small", CLIENT_SIZE)

    win.click_close_box()
    expect_equal("exit status after the close box", win.wait_exit(), 0)


@starts(window_manager_held=2.0)
def late_window_manager(win, path, screenshots):
    """On a loaded machine the window manager can still be starting, well
    after it has announced itself, when the program maps its window: the
    session waits for it, and the window shows, framed and kept out of the
    task bar."""
    expect_equal("client size at start", win.size(), CLIENT_SIZE)
    wait_until("the window kept out of the task bar",
               lambda: "_NET_WM_STATE_SKIP_TASKBAR" in win.property("_NET_WM_STATE"), timeout=5)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def merge_modes(win, path, screenshots):
    win.drop(files=[path("b.txt"), path("a.txt")])
    win.screenshot(os.path.join(screenshots, "merge_modes-after-drop.png"))
    output = path("a.mrg")
    inputs = [path("a.txt"), path("b.txt")]
    win.merge(output, expected_merge(inputs, mode=0))

    # From here on the output exists and each merge must replace it.
    win.click("ChkOverWrite")
    for mode in (1, 2):
        win.choose_separator_mode(mode)
        win.merge(output, expected_merge(inputs, mode), keep_existing=True)
    # A text typed into the drop-down box is no mode: no separators.
    win.click("SepaMode", across=0.25)
    win.keys("ctrl+a")
    win.type_text("x")
    win.merge(output, expected_merge(inputs, mode=0), keep_existing=True)

    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def list_commands(win, path, screenshots):
    a, a0, b, c = path("a.txt"), path("a0.txt"), path("b.txt"), path("c.txt")
    output = path("a.mrg")
    steps = [
        # (what the user does, the list afterwards)
        (lambda: win.drop(files=[b, a]), [a, b]),
        (lambda: win.drop(files=[c, a0]), [a, b, c, a0]),
        (lambda: win.click("CmdSort1"), [c, b, a0, a]),
        (lambda: win.click("CmdSort0"), [a, a0, b, c]),
        # The sort selects item 1; each move keeps the moved item selected.
        (lambda: (win.click("CmdDown"), win.click("CmdDown")), [a0, b, a, c]),
        (lambda: win.click("CmdUp"), [a0, a, b, c]),
        # A removal selects the item that took the removed one's place, or
        # the new last item.
        (lambda: win.click("CmdDelete"), [a0, b, c]),
        (lambda: win.click("CmdDelete"), [a0, c]),
        (lambda: win.click("CmdDelete"), [a0]),
    ]
    for number, (act, expected) in enumerate(steps, 1):
        act()
        try:
            win.merge(output, expected_merge(expected))
        except E2eFailure as error:
            names = ", ".join(os.path.basename(item) for item in expected)
            raise E2eFailure(f"step {number}, list expected to be {names}: {error}") from None

    # After the reset the next drop is a first one again: sorted, and the
    # output proposed afresh from its first file.
    win.click("CmdReset")
    win.drop(files=[c, b])
    win.merge(path("b.mrg"), expected_merge([b, c]))

    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def messages(win, path, screenshots):
    a, c = path("a.txt"), path("c.txt")
    # The screenshot shows a short message in a box wide enough for its
    # whole title.
    win.drop(text="no file names here", messages=["Illegal Dropped Files"],
             screenshot=os.path.join(screenshots, "messages-illegal-drop.png"))
    win.drop(files=[c, path("sub"), a], messages=[f"{path('sub')} is folder, ignored."])
    output = path("a.mrg")
    win.merge(output, expected_merge([a, c]))

    before = {name: _read(path(name)) for name in ("a.mrg", "a.txt", "c.txt")}
    win.click("CmdGo")  # the output exists and may not be replaced
    win.close_message_box(
        expect_text="Error: Open File", then_none_for=0.3,
        screenshot=os.path.join(screenshots, "messages-open-file.png"),
        expect_detail=lambda detail: detail.endswith("a.mrg exists, and 上書 is not ticked."))
    win.replace_text("PathOut", c)
    win.click("ChkOverWrite")
    win.click("CmdGo")
    win.close_message_box(expect_text="Error: Input File = Output File", then_none_for=0.3)
    after = {name: _read(path(name)) for name in before}
    expect_equal("files after the refused merges", after, before)

    win.click_close_box()
    expect_equal("exit status after the close box", win.wait_exit(), 0)


# Names from old archives: Latin-1 and Shift_JIS bytes, a lone 0xFF, and
# U+FFFD itself beside the bytes that a careless reading turns into it.
_ODD_NAMES = [b"x\xff.txt", b"\x93\xfa\x96\x7b.txt", b"caf\xe9.txt", b"\xff",
              b"x\xef\xbf\xbd.txt", b"x\xfe.txt"]


def _list_order(name):
    # The list sorts by UTF-16 code units of its texts, in which each stray
    # byte b stands as U+DC00 + b.
    return name.decode("utf-8", "surrogateescape").encode("utf-16-be", "surrogatepass")


def names(win, path, screenshots):
    folder = os.fsencode(path(""))
    uri_list = b""
    for name in _ODD_NAMES:
        with open(folder + name, "wb") as file:
            file.write(b"contents of " + name + b"\n")
        uri_list += b"file://" + urllib.parse.quote_from_bytes(folder + name, "/").encode() + b"\r\n"
    list_file = path("dropped-uri-list")
    with open(list_file, "wb") as file:
        file.write(uri_list)
    win.drop(uri_list=list_file)
    win.screenshot(os.path.join(screenshots, "names-after-drop.png"))

    inputs = [folder + name for name in sorted(_ODD_NAMES, key=_list_order)]
    proposal = inputs[0].rpartition(b".")[0] + b".mrg"
    win.choose_separator_mode(1)
    win.merge(proposal, expected_merge(inputs, mode=1))

    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


_DEEP_FOLDERS = ("deep", "first_level_folder", "second_level_folder", "third_level_folder",
                 "fourth_level_folder", "fifth_level_folder", "sixth_level_folder",
                 "seventh_level_folder", "eighth_level_folder_name_very_long")
_PARTS = ("recording-part-001.mp4", "recording-part-002.mp4", "recording-part-003.mp4")


def _list_row_signature(win, row, screenshots):
    """A hash of the pixels of one row of the list as the screen shows it:
    the part of the row inside the list's frame, below the column header."""
    x, y, _, _ = win.geometry()
    left, top, width, _ = (round(v / 15) for v in (780, 1200, 4455, 2355))
    row_top = y + top + 18 + 17 * (row - 1)
    shot = os.path.join(screenshots, f"deep_names-row{row}.png")
    win.session.run("import", "-window", "root", "-crop",
                    f"{width - 8}x13+{x + left + 4}+{row_top}", "+repage", shot, timeout=20)
    return win.session.run("identify", "-format", "%#", shot).strip()


def deep_names(win, path, screenshots):
    # Three parts eight folders deep: the column is twice as wide as the
    # list, and each row must show its file name within the list.
    folder = os.path.join(path(""), *_DEEP_FOLDERS)
    os.makedirs(folder)
    parts = [os.path.join(folder, name) for name in _PARTS]
    for part in parts:
        with open(part, "wb") as file:
            file.write(os.path.basename(part).encode() + b"\n")
    win.drop(files=parts)
    os.makedirs(screenshots, exist_ok=True)
    win.screenshot(os.path.join(screenshots, "deep_names.png"))
    # Rows 2 and 3, neither selected, differ only by their file names.
    if _list_row_signature(win, 2, screenshots) == _list_row_signature(win, 3, screenshots):
        raise E2eFailure("the second and third rows look the same: their file names do not "
                         "show (see deep_names-row2.png and deep_names-row3.png)")
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def refused_drops(win, path, screenshots):
    # Files that miss the list land on no text box.
    for control, across in (("PathOut", 0.5), ("ExtDefault", 0.5), ("SepaMode", 0.3)):
        win.drop_refused(control, [path("a.txt")], across)
    # The text boxes kept their texts: the next drop proposes the output
    # from the start-up extension, and the merge writes no separators.
    win.drop(files=[path("b.txt"), path("a.txt")])
    win.merge(path("a.mrg"), expected_merge([path("a.txt"), path("b.txt")], mode=0))

    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def _relation(node, kind):
    return next((targets for nick, targets in node["relations"] if nick == kind), [])


def _one(nodes, what, test):
    found = [node for node in nodes if test(node)]
    if len(found) != 1:
        raise E2eFailure(f"{len(found)} objects in the AT-SPI tree are {what}, not one")
    return found[0]


# Every control as a screen reader meets it: role, name, description (the
# tool tip).
_CONTROLS = [
    ("tree", "Input files", "Drop Input Files Here!!"),
    ("text", "Output file", "Output File"),
    ("push button", "Move the selected file up", "Up"),
    ("push button", "Move the selected file down", "Down"),
    ("push button", "Sort the list ascending", "Sort"),
    ("push button", "Remove the selected file", "Clear"),
    ("text", "Default extension", "Default Extention"),
    ("push button", "Merge the files into the output file", "Do Merge"),
    ("combo box", "Separator mode", "Separate Mode"),
    ("push button", "Exit Ravelox", "Exit"),
    ("check box", "Overwrite the output file", "Overwrite"),
    ("push button", "Clear the list and the output file", "Reset"),
    ("push button", "Sort the list descending", "Sort"),
]

# The context menu's items, their keys, and the button each stands for, or
# what their state follows: with the walk's one dropped file (no piece of a
# set) Undo can take the drop back, nothing is to be redone, and the
# session's clipboard holds nothing.
_CLIPBOARD, _UNDO, _REDO, _PIECE = "clipboard", "undo", "redo", "piece"
_NOT_A_BUTTON = {None: True, _UNDO: True, _REDO: False, _CLIPBOARD: False, _PIECE: False}
_MENU = [
    ("Undo", "Ctrl+Z", _UNDO),
    ("Redo", "Ctrl+Shift+Z", _REDO),
    ("Add Files…", "Ins", None),
    ("Paste", "Ctrl+V", _CLIPBOARD),
    ("Add the Other Pieces", "", _PIECE),
    ("Move Up", "Alt+Up", "Move the selected file up"),
    ("Move Down", "Alt+Down", "Move the selected file down"),
    ("Move to Top", "Alt+Home", "Move the selected file up"),
    ("Move to Bottom", "Alt+End", "Move the selected file down"),
    ("Sort Ascending", "", "Sort the list ascending"),
    ("Sort Descending", "", "Sort the list descending"),
    ("Sort by Number", "", "Sort the list ascending"),
    ("Sort by Number, Descending", "", "Sort the list descending"),
    ("Remove", "Del", "Remove the selected file"),
    ("Clear List", "", "Clear the list and the output file"),
]


def accessibility(win, path, screenshots):
    frame = win.accessible_tree()
    os.makedirs(screenshots, exist_ok=True)
    with open(os.path.join(screenshots, "accessibility-tree.json"), "w") as file:
        json.dump(frame, file, ensure_ascii=False, indent=1)
    expect_equal("role of the window", frame["role"], "frame")
    nodes = list(descendants(frame))
    controls = [(n["role"], n["name"], n["description"]) for n in frame["children"]
                if n["role"] != "label"]
    expect_equal("the controls in tab order: role, name, description", controls, _CONTROLS)

    for label, name, role in (("出　力", "Output file", "text"),
                              ("拡張子", "Default extension", "text")):
        box = _one(nodes, f"named {name!r}", lambda n: n["name"] == name and n["role"] == role)
        expect_equal(f"labels of {name!r}", _relation(box, "labelled-by"), [label])
    combo = _one(nodes, "combo boxes", lambda n: n["role"] == "combo box")
    expect_equal("labels of the separator mode box", _relation(combo, "labelled-by"), ["区切り"])
    _one(list(descendants(combo)), "the box's text field named 'Separator mode'",
         lambda n: n["role"] == "text" and n["name"] == "Separator mode")
    for label in ("出　力", "拡張子", "区切り"):
        node = _one(nodes, f"labels {label!r}", lambda n: n["role"] == "label" and n["name"] == label)
        if not _relation(node, "label-for"):
            raise E2eFailure(f"the label {label!r} labels nothing")

    # With one file the menu's items are enabled as their buttons are; a
    # screen reader finds the open menu among the application's children
    # and hears each item that Down moves to (disabled ones are passed).
    win.drop(files=[path("a.txt")])
    win.keys_into(win.id, "shift+F10")
    menu = win.atspi_action("menu", "10")
    if menu is None:
        raise E2eFailure("no open menu among the application's children over AT-SPI")
    win.screenshot(os.path.join(screenshots, "accessibility-menu.png"))
    expect_equal("the menu's parent and place in it", (menu["parent"], menu["index_in_parent"]),
                 ("application", menu["index"]))
    buttons = {n["name"]: n["enabled"] for n in descendants(win.accessible_tree())
               if n["role"] == "push button"}
    expect_equal("the menu's items: name, key, enabled",
                 [(item["name"], item["key"], item["enabled"]) for item in menu["items"]],
                 [(name, key, _NOT_A_BUTTON[button] if button in _NOT_A_BUTTON else buttons[button])
                  for name, key, button in _MENU])
    if [item["role"] for item in menu["items"]] != ["menu item"] * len(_MENU):
        raise E2eFailure(f"the menu's items have the roles {menu['items']!r}")
    heard = win.focus_events(lambda: win.keys("Down", "Down", "Down", "Down"))
    expect_equal("the items that gained the focus with Down", heard, [
        {"role": "menu item", "name": name}
        for name in ("Undo", "Add Files…", "Remove", "Clear List")])
    win.keys("Escape")
    wait_until("the menu to leave the application's children",
               lambda: win.atspi_action("menu", "0", timeout=0) is None, timeout=5)

    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


# Scenarios that mount a FUSE file system (as root); without one they skip.
FUSE_SCENARIOS = {*COMING_IN_SCENARIOS, "end_with_a_dead_mount", "terminate_after_a_cancel",
                  "dead_mount_output", *FUSE_FOCUS_SCENARIOS}

# Scenarios that read the AT-SPI tree, on a session bus of their own: the
# main window's, or the texts of message boxes.
ACCESSIBILITY_SCENARIOS = {"accessibility", "messages", "long_merge", "fifo_output", "output_gone",
                           "missing_engine", "command_line", "stop_inside_a_file",
                           "accessible_merge", "dead_mount_cancel_keeps_the_rest",
                           *FOCUS_SCENARIOS, *CLIPBOARD_SCENARIOS}

SCENARIOS = {
    "window": window,
    "late_window_manager": late_window_manager,
    "merge_modes": merge_modes,
    "list_commands": list_commands,
    "messages": messages,
    **LONG_MERGE_SCENARIOS,
    **DEAD_MOUNT_SCENARIOS,
    **KEYBOARD_SCENARIOS,
    "names": names,
    "deep_names": deep_names,
    "refused_drops": refused_drops,
    "accessibility": accessibility,
    **COMMAND_LINE_SCENARIOS,
    **COMING_IN_SCENARIOS,
    **FOCUS_SCENARIOS,
    **CLIPBOARD_SCENARIOS,
}


def _read(path):
    with open(path, "rb") as file:
        return file.read()
