"""Starts the installed program on a headless Wayland compositor (weston,
with Qt's Wayland plugin) and on an X server (Xvfb, with Qt's xcb plugin),
checks that its window appears on each, and keeps a screenshot of each. On
Wayland also: a termination signal while a thread of the program sleeps on
a FUSE mount that stopped answering takes the program off the compositor.

    check_sessions.py --cmake CMAKE --build-dir DIR --work DIR --screenshots DIR
"""

import argparse
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The e2e walks' FUSE server that never answers.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.dont_write_bytecode = True
from hanging_mount import HangingMount, why_no_fuse  # noqa: E402

TITLE = "== Ravelox =="
WAYLAND_PLUGIN = "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise RuntimeError(f"timed out waiting for {what}")


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def program_environment(work, **extra):
    """The caller's environment without its display, library path or Qt
    platform, with a home of its own so that nothing lands in the real one."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH", "QT_QPA_PLATFORM")}
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), NO_AT_BRIDGE="1")
    env.update(extra)
    return env


def on_wayland(program, work, screenshot):
    # weston's socket goes into its runtime folder, and a socket's path has
    # room for 107 bytes, which a deep build tree may take alone: the folder
    # is a short one in /tmp.
    runtime = tempfile.mkdtemp(prefix="rvx-", dir="/tmp")
    try:
        show_on_weston(program, work, runtime, screenshot)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def show_on_weston(program, work, runtime, screenshot):
    log = open(os.path.join(work, "weston.log"), "w")
    # --debug lets weston-screenshooter take the picture.
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=wayland-ravelox",
         "--width=640", "--height=480", "--idle-time=0", "--debug"],
        env=program_environment(work, XDG_RUNTIME_DIR=runtime), cwd=runtime, stdout=log,
        stderr=log)
    program_log = os.path.join(work, "wayland-program.log")
    try:
        wait_for(lambda: os.path.exists(os.path.join(runtime, "wayland-ravelox")), 15,
                 "weston's socket")
        env = program_environment(work, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-ravelox",
                                  QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        with open(program_log, "w") as out:
            app = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            def window_shown():
                text = open(program_log, errors="replace").read()
                titled = re.search(r"xdg_toplevel@\d+\.set_title\(\"[^\"]*" + re.escape(TITLE), text)
                return titled and re.search(r"wl_surface@\d+\.attach\(wl_buffer@\d+",
                                            text[titled.end():])
            wait_for(lambda: window_shown() or app.poll() is not None, 20, "the window")
            if app.poll() is not None:
                raise RuntimeError("the program ended on Wayland:\n" + open(program_log).read()[-3000:])
            time.sleep(1)
            subprocess.run(["weston-screenshooter"], cwd=runtime, env=dict(
                os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-ravelox"),
                check=True, timeout=15, capture_output=True)
            pictures = [f for f in os.listdir(runtime) if f.endswith(".png")]
            if pictures:
                shutil.move(os.path.join(runtime, pictures[0]), screenshot)
        finally:
            stop(app)
    finally:
        stop(weston)
        log.close()


def _compositor_sockets(compositor):
    fds = f"/proc/{compositor.pid}/fd"
    return sum(1 for fd in os.listdir(fds) if os.readlink(os.path.join(fds, fd)).startswith("socket:"))


def terminate_on_weston_with_a_dead_mount(program, work, runtime):
    """The program waits for a file on a mount that never answers, which
    keeps it alive after its end; SIGTERM must still make weston drop it."""
    log = open(os.path.join(work, "weston-dead-mount.log"), "w")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=wayland-dead",
         "--idle-time=0"],
        env=program_environment(work, XDG_RUNTIME_DIR=runtime), cwd=runtime, stdout=log,
        stderr=log)
    source = os.path.join(work, "behind")
    os.makedirs(source, exist_ok=True)
    with open(os.path.join(source, "hang.bin"), "w") as file:
        file.write("never answered\n")
    app = None
    mount = None
    try:
        wait_for(lambda: os.path.exists(os.path.join(runtime, "wayland-dead")), 15,
                 "weston's socket")
        mount = HangingMount(source, os.path.join(work, "dead-mount"))
        alone = _compositor_sockets(weston)
        env = program_environment(work, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-dead",
                                  QT_QPA_PLATFORM="wayland")
        app = subprocess.Popen([program, mount.path("hang.bin")], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: _compositor_sockets(weston) > alone or app.poll() is not None, 20,
                 "the program's connection to weston")
        time.sleep(1)  # the wait for the mount is under way
        app.send_signal(signal.SIGTERM)
        time.sleep(1)
        if app.poll() is not None:
            raise RuntimeError("the program ended whole at once: the FUSE wait did not hang, "
                               "so the check shows nothing")
        if _compositor_sockets(weston) > alone:
            raise RuntimeError("1 s after SIGTERM weston still holds the program's connection: "
                               "its windows stay on the screen, frozen")
    finally:
        if mount is not None:
            mount.end()
        if app is not None:
            stop(app)
        stop(weston)
        log.close()


def on_x11(program, work, screenshot):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as numbers:
            display = ":" + numbers.readline().strip()
        env = program_environment(work, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        if "ASAN_OPTIONS" in env:
            # libxkbcommon-x11 strndup()s keymap names out of X replies that
            # carry no terminating zero, which strict string checks report.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        program_log = os.path.join(work, "x11-program.log")
        with open(program_log, "w") as out:
            app = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            def titled_window_mapped():
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                                       env=env, capture_output=True, text=True).stdout
                return found.strip() != ""
            wait_for(lambda: titled_window_mapped() or app.poll() is not None, 20, "the window")
            if app.poll() is not None:
                raise RuntimeError("the program ended on X11:\n" + open(program_log).read()[-3000:])
            time.sleep(1)
            subprocess.run(["import", "-window", "root", screenshot], env=env, check=True,
                           timeout=30)
        finally:
            stop(app)
    finally:
        stop(xvfb)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()

    missing = [tool for tool in ("weston", "weston-screenshooter", "Xvfb", "xdotool", "import")
               if shutil.which(tool) is None]
    if not glob.glob(WAYLAND_PLUGIN):
        missing.append("qt6-wayland")
    if missing:
        print("SKIPPED: not installed: " + ", ".join(missing) + " (./install-deps.sh installs them)")
        return 0

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.makedirs(args.screenshots, exist_ok=True)
    prefix = os.path.join(args.work, "prefix")
    subprocess.run([args.cmake, "--install", args.build_dir, "--prefix", prefix, "--strip",
                    "--component", "Runtime"], check=True, stdout=subprocess.DEVNULL)
    program = os.path.join(prefix, "bin", "ravelox")

    on_wayland(program, args.work, os.path.join(args.screenshots, "wayland.png"))
    print("Wayland (weston headless, QT_QPA_PLATFORM=wayland): the window is shown")
    no_fuse = why_no_fuse()
    if no_fuse is None:
        runtime = tempfile.mkdtemp(prefix="rvx-", dir="/tmp")
        try:
            terminate_on_weston_with_a_dead_mount(program, args.work, runtime)
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
        print("Wayland: SIGTERM during a wait on a dead mount takes the program off weston")
    else:
        print(f"SKIPPED the Wayland dead mount check: {no_fuse}")
    on_x11(program, args.work, os.path.join(args.screenshots, "x11.png"))
    print("X11 (Xvfb, QT_QPA_PLATFORM=xcb): the window is shown")
    print("screenshots in " + args.screenshots)
    shutil.rmtree(args.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
