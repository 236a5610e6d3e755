"""Merges that take long or never end: the progress dialog, the window's
answers to the window manager meanwhile, Cancel (also inside one file that
keeps flowing), "End Ravelox", the close box during a merge, a FIFO output
whose reader goes away, an output removed while the merge waits for a
FIFO's writer, a merge started and stopped by a screen reader, an engine that
cannot be found when the first merge binds it on the worker, and an output
on a mount that stopped answering before the merge begins."""

import os
import select
import shutil
import threading
import time

from checks import E2eFailure, expect_equal, wait_until
from hanging_mount import HangingMount
from ravelox_window import MESSAGE_BOX_TITLE, TITLE, descendants

_MiB = 1 << 20
_PART_SIZE = 256 * _MiB
_PARTS = 12


def long_merge(win, path, screenshots):
    # Sparse inputs: they take no disk space and read as zeros.
    parts = [path(f"part{number:02}.bin") for number in range(1, _PARTS + 1)]
    for part in parts:
        with open(part, "wb") as file:
            file.truncate(_PART_SIZE)
    win.drop(files=parts)
    output = path("part01.mrg")

    win.click("CmdGo")
    dialog = wait_until("the progress dialog", win.progress_dialog, timeout=10)
    for _ in range(3):
        win.ping(timeout=1.0)
    win.screenshot(os.path.join(screenshots, "long_merge-progress.png"), window=dialog)
    win.keys_into(dialog, "Escape")  # the same as Cancel

    def cancelled_message():
        # The merge has ended by the time it tells how far it came: the copy
        # under way stopped part-way, or (at a boundary) the next never began.
        size = os.path.getsize(output)
        whole = size // _PART_SIZE
        if size >= _PARTS * _PART_SIZE:
            raise E2eFailure(f"the cancelled merge left all {size} bytes")
        files = f"the first {whole} of {_PARTS} files" if whole else f"none of the {_PARTS} files"
        held = f"Merge cancelled: {output} holds {files}"
        # Part of the next file only where the output holds bytes of it.
        return f"{held} and part of file {whole + 1}." if size % _PART_SIZE else f"{held}."

    try:
        win.close_message_box(expect_text=cancelled_message, then_none_for=0.3,
                              screenshot=os.path.join(screenshots, "long_merge-cancelled.png"))
    finally:
        if os.path.exists(output):
            os.remove(output)
    win.ping(timeout=1.0)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def fifo_output(win, path, screenshots):
    source = path("large.bin")
    with open(source, "wb") as file:
        file.write(bytes(range(256)) * 4096)  # 1 MiB, far more than a pipe holds
    fifo = path("out.fifo")
    os.mkfifo(fifo)
    win.drop(files=[source])
    win.replace_text("PathOut", fifo)
    win.click("ChkOverWrite")

    # The reader is there when the merge opens the output, takes a few
    # bytes and goes away while the merge is writing.
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    try:
        win.click("CmdGo")
        if not select.select([reader], [], [], 10)[0]:
            raise E2eFailure("nothing was written into the FIFO")
        got = os.read(reader, 16)
    finally:
        os.close(reader)
    expect_equal("the first bytes in the FIFO", got, bytes(range(16)))
    win.close_message_box(expect_text="Error: Copy File", then_none_for=0.3)
    if not win.running():
        raise E2eFailure("the program ended when the FIFO's reader went away")
    win.ping(timeout=1.0)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def output_gone(win, path, screenshots):
    # The list is sorted after the drop: the regular file comes first, and
    # the merge then waits for the FIFO's writer.
    first = path("a.txt")
    fifo = path("b.fifo")
    os.mkfifo(fifo)
    output = path("gone.mrg")
    win.drop(files=[first, fifo])
    win.replace_text("PathOut", output)
    win.click("CmdGo")
    wait_until("the first file in the output", lambda: os.path.exists(output)
               and os.path.getsize(output) == os.path.getsize(first), timeout=10)
    os.remove(output)
    # The copy that waited ends well, into a file that no name leads to.
    writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
    try:
        os.write(writer, b"into nowhere\n")
    finally:
        os.close(writer)
    win.close_message_box(expect_text="Error: Copy File", then_none_for=0.3,
                          screenshot=os.path.join(screenshots, "output_gone.png"))
    if os.path.exists(output):
        raise E2eFailure("an output appeared again under the removed name")
    win.ping(timeout=1.0)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def _silent_fifo(path):
    """A FIFO with a writer that never writes: reading it waits for ever.
    Gives its path and the writer's descriptor."""
    fifo = path("silent.fifo")
    os.mkfifo(fifo)
    return fifo, os.open(fifo, os.O_RDWR)


def stuck_input(win, path, screenshots):
    fifo, writer = _silent_fifo(path)
    try:
        win.drop(files=[fifo])
        win.click("CmdGo")
        dialog = wait_until("the progress dialog", win.progress_dialog, timeout=10)
        win.ping(timeout=1.0)
        win.keys_into(dialog, "Escape")
        # The copy does not return; 2 s after Cancel the button offers to
        # end the program.
        time.sleep(2.5)
        if not win.running() or win.progress_dialog() != dialog:
            raise E2eFailure("the stuck merge did not keep its dialog up after Cancel")
        win.screenshot(os.path.join(screenshots, "stuck_input-end-offered.png"), window=dialog)
        # Enter only repeats the cancel; End Ravelox is reached with Tab.
        win.keys_into(dialog, "Return")
        time.sleep(0.3)
        if not win.running():
            raise E2eFailure("Enter ended the program: End Ravelox took the focus or the default")
        win.keys_into(dialog, "Tab", "space")  # "End Ravelox"
        expect_equal("exit status after End Ravelox", win.wait_exit(timeout=5), 0)
    finally:
        os.close(writer)


class _PacedWriter(threading.Thread):
    """Feeds a FIFO at a known rate until its reader goes away or the time
    is up, so that a stop that fails cannot fill the disk."""

    def __init__(self, fifo, bytes_per_second, seconds):
        super().__init__(daemon=True)
        self._fifo = fifo
        self._chunk = bytes_per_second // 20
        self._seconds = seconds
        self.written = 0

    def run(self):
        try:
            with open(self._fifo, "wb", buffering=0) as fifo:
                deadline = time.monotonic() + self._seconds
                while time.monotonic() < deadline:
                    fifo.write(b"z" * self._chunk)
                    self.written += self._chunk
                    time.sleep(0.05)
        except BrokenPipeError:
            pass


def stop_inside_a_file(win, path, screenshots):
    # The list is sorted after the drop: the FIFO comes first.
    fifo = path("part1.fifo")
    os.mkfifo(fifo)
    after = path("part2.txt")
    with open(after, "wb") as file:
        file.write(b"after\n")
    writer = _PacedWriter(fifo, bytes_per_second=4 * _MiB, seconds=30)
    writer.start()
    win.drop(files=[fifo, after])
    output = path("flowing.mrg")
    win.replace_text("PathOut", output)
    win.click("CmdGo")
    dialog = wait_until("the progress dialog", win.progress_dialog, timeout=10)
    wait_until("the output to grow", lambda: os.path.exists(output)
               and os.path.getsize(output) > _MiB, timeout=10)
    win.keys_into(dialog, "Escape")
    cancelled_at = time.monotonic()
    time.sleep(0.5)
    stopped_size = os.path.getsize(output)
    time.sleep(1.0)
    expect_equal("the output's size 1.5 s after Cancel (it stopped growing within 0.5 s)",
                 os.path.getsize(output), stopped_size)
    if time.monotonic() - cancelled_at > 5:
        raise E2eFailure("the checks after Cancel took too long to mean anything")
    with open(output, "rb") as merged:
        if merged.read() != b"z" * stopped_size:
            raise E2eFailure("the stopped output holds other bytes than the input's")
    win.close_message_box(
        expect_text=f"Merge cancelled: {output} holds none of the 2 files and part of file 1.",
        then_none_for=0.3, screenshot=os.path.join(screenshots, "stop_inside_a_file.png"))
    if not win.running():
        raise E2eFailure("the program ended after a stop inside a file")
    win.ping(timeout=1.0)
    writer.join(timeout=5)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def close_during_merge(win, path, screenshots):
    fifo, writer = _silent_fifo(path)
    try:
        win.drop(files=[fifo])
        win.click("CmdGo")
        wait_until("the progress dialog", win.progress_dialog, timeout=10)
        win.click_close_box()
        expect_equal("exit status after the close box", win.wait_exit(timeout=5), 0)
    finally:
        os.close(writer)


_GiB = 1 << 30


def accessible_merge(win, path, screenshots):
    # Two sparse inputs of 2 GiB each: a merge that runs for many seconds,
    # cancelled after its first few hundred MiB.
    parts = [path(f"huge{number}.bin") for number in (1, 2)]
    for part in parts:
        with open(part, "wb") as file:
            file.truncate(2 * _GiB)
    win.drop(files=parts)
    output = path("huge1.mrg")

    def press(window, role, name):
        answer = win.atspi_action("press", window, role, name)
        if answer is None:
            raise E2eFailure(f"no control named {name!r} to press over AT-SPI")
        if answer["seconds"] > 1.0:
            raise E2eFailure(f"pressing {name!r} over AT-SPI took {answer['seconds']:.1f} s "
                             "to answer")
        return answer

    def bar():
        value = win.atspi_action("value", MESSAGE_BOX_TITLE, "dialog", "Merge progress")
        if value is None:
            raise E2eFailure("the progress bar's value cannot be read over AT-SPI")
        return value

    # A screen reader's actions answer at once and their commands follow.
    toggled = press(TITLE, "frame", "Overwrite the output file")
    expect_equal("the check box's action", toggled["action"], "Toggle")
    wait_until("the check box to be checked", lambda: _one_named(
        win.accessible_tree(), "Overwrite the output file")["checked"], timeout=5)
    try:
        press(TITLE, "frame", "Merge the files into the output file")
        dialog = wait_until("the progress dialog", win.progress_dialog, timeout=10)
        # Meanwhile the dialog is read as it goes on: its step, and its
        # bar's value, which grows.
        texts = [node["name"] for node in descendants(
            win.accessible_tree(MESSAGE_BOX_TITLE, role="dialog"))]
        if "Merging file 1 of 2" not in texts:
            raise E2eFailure(f"the progress dialog reads {texts!r}")
        # Until the first sample of the inputs' sizes the bar shows that it
        # is busy (a range of 0 to 0); then it reads as a bar of 1000 steps.
        def bar_with_a_range():
            value = bar()
            return value if value["maximum"] > 0 else None

        first = wait_until("the bar's range", bar_with_a_range, timeout=5)
        expect_equal("the bar's role and range", (first["role"], first["minimum"],
                                                  first["maximum"]), ("progress bar", 0.0, 1000.0))
        # Another press during the merge answers at once too, and does nothing.
        press(TITLE, "frame", "Merge the files into the output file")
        wait_until("the bar's value to grow",
                   lambda: bar()["current"] > max(first["current"], 0), timeout=10)
        win.screenshot(os.path.join(screenshots, "accessible_merge-progress.png"), window=dialog)

        press(MESSAGE_BOX_TITLE, "dialog", "Cancel")
        win.close_message_box(
            expect_text=f"Merge cancelled: {output} holds none of the 2 files and part of "
                        "file 1.", then_none_for=0.3)
    finally:
        if os.path.exists(output):
            os.remove(output)
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)


def _one_named(tree, name):
    found = [node for node in descendants(tree) if node["name"] == name]
    if len(found) != 1:
        raise E2eFailure(f"{len(found)} objects in the AT-SPI tree are named {name!r}, not one")
    return found[0]


def missing_engine(win, path, screenshots):
    # A copy of the program alone in a folder: its search path leads to no
    # engine there, and the first merge binds the engine on the worker.
    win.click("CmdExit")
    expect_equal("exit status after the exit button", win.wait_exit(), 0)
    lonely = path("lonely")
    os.mkdir(lonely)
    program = shutil.copy(win.program, os.path.join(lonely, "ravelox"))
    alone = win.another(program)
    source = path("a.txt")
    alone.drop(files=[source])
    alone.click("CmdGo")
    wait_until("the report of the missing engine", lambda: alone.message_boxes_open() == 1,
               timeout=10)
    text = alone.message_box_text()
    if not text.startswith("libRavelox.so: cannot open shared object file"):
        raise E2eFailure(f"the missing engine was reported as {text!r}")
    # Past the time when a long merge shows its progress: the report stands
    # alone, with no dialog beside it whose Cancel could not be pressed.
    time.sleep(1.0)
    if alone.progress_dialog() is not None:
        raise E2eFailure("the progress dialog showed beside the missing engine's report")
    alone.close_message_box()
    expect_equal("exit status after the missing engine", alone.wait_exit(), 1)
    if os.path.exists(path("a.mrg")):
        raise E2eFailure("a merge without its engine wrote an output")


def dead_mount_output(win, path, screenshots):
    """The merge's check that the output is none of the inputs asks the file
    system on the worker: the window answers while a dead mount holds it, and
    Cancel ends the merge before anything is written once the mount
    answers."""
    source = path("answers")
    os.mkdir(source)
    mount = HangingMount(source, path("dead"))
    try:
        win.drop(files=[path("a.txt")])
        win.replace_text("PathOut", mount.path("hang-out.mrg"))
        win.click("CmdGo")
        dialog = wait_until("the progress dialog", win.progress_dialog, timeout=10)
        win.ping(timeout=1.0)
        win.screenshot(os.path.join(screenshots, "dead_mount_output-checking.png"), window=dialog)
        win.keys_into(dialog, "Escape")
        time.sleep(2.5)
        win.ping(timeout=1.0)
        if win.progress_dialog() != dialog:
            raise E2eFailure("the check on a dead mount did not keep its dialog up after Cancel")
        win.screenshot(os.path.join(screenshots, "dead_mount_output-end-offered.png"),
                       window=dialog)
        mount.answer()
        wait_until("the progress dialog to close", lambda: win.progress_dialog() is None,
                   timeout=10)
        time.sleep(0.3)
        if win.message_boxes_open():
            raise E2eFailure("a merge cancelled during its check showed a message")
        win.ping(timeout=1.0)
        win.click("CmdExit")
        expect_equal("exit status after the exit button", win.wait_exit(), 0)
    finally:
        mount.end()


SCENARIOS = {
    "long_merge": long_merge,
    "fifo_output": fifo_output,
    "output_gone": output_gone,
    "stuck_input": stuck_input,
    "stop_inside_a_file": stop_inside_a_file,
    "close_during_merge": close_during_merge,
    "missing_engine": missing_engine,
    "accessible_merge": accessible_merge,
    "dead_mount_output": dead_mount_output,
}
