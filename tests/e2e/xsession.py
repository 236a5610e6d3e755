"""A private X server with a window manager, and the processes run on it."""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from checks import E2eFailure, wait_until

SCREEN_SIZE = (1024, 768)

# Settings of the caller's desktop that must not reach the programs under test.
_FOREIGN_ENVIRONMENT = (
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
    "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "LANGUAGE",
)

# How each window manager is started: no session manager, no compositor.
_WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
}

# A root menu with nothing in it, for a window manager held in its start-up.
_EMPTY_MENU = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<openbox_menu xmlns="http://openbox.org/3.4/menu">'
               '<menu id="root-menu" label="Openbox 3"></menu></openbox_menu>\n')

_PR_SET_PDEATHSIG = 1
_prctl = ctypes.CDLL(None, use_errno=True).prctl


def _die_with_parent():
    # Runs in the child before exec: even a harness killed outright by ctest
    # takes its X server and programs with it.
    _prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class XSession:
    """Xvfb on a display number of its own, a window manager on it (openbox
    unless told otherwise), and every process started through spawn(); stop()
    ends them all by their process ids."""

    def __init__(self, workdir, wm_ready, accessibility=False, window_manager="openbox",
                 window_manager_held=0.0):
        """wm_ready is the tool that tells when the window manager handles
        requests. With accessibility, the programs share the caller's session
        bus and the toolkit serves the AT-SPI tree on it. A window manager
        held for some seconds stops that long in its start-up after it has
        announced itself, as it can on a loaded machine (openbox only)."""
        self.workdir = workdir
        self.window_manager = window_manager
        self._wm_ready = wm_ready
        self._window_manager_held = window_manager_held
        self._accessibility = accessibility
        self.display = None
        self._processes = []
        home = os.path.join(workdir, "home")
        os.makedirs(home)
        # Sockets go into the runtime folder, and a socket's path has room
        # for 107 bytes: a short folder in /tmp, whatever the work folder.
        self.runtime = tempfile.mkdtemp(prefix="rvx-", dir="/tmp")
        kept = ("DBUS_SESSION_BUS_ADDRESS",) if accessibility else ()
        self.env = {k: v for k, v in os.environ.items()
                    if (k not in _FOREIGN_ENVIRONMENT or k in kept) and not k.startswith("LC_")}
        self.env.update(HOME=home, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb",
                        NO_AT_BRIDGE="1")
        if accessibility:
            del self.env["NO_AT_BRIDGE"]
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        if "ASAN_OPTIONS" in self.env:
            # libxkbcommon-x11 strndup()s keymap names out of X replies that
            # carry no terminating zero, which strict string checks report.
            self.env["ASAN_OPTIONS"] += ":strict_string_checks=0"

    def __enter__(self):
        try:
            self._start_server()
            if self._accessibility:
                self._keep_accessibility_bus_in_session()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def spawn(self, name, argv, **kwargs):
        """Starts argv on the display; its output goes to <workdir>/<name>.log
        unless told otherwise."""
        log = open(os.path.join(self.workdir, name + ".log"), "ab")
        kwargs.setdefault("stdout", log)
        kwargs.setdefault("stderr", log)
        try:
            process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                       preexec_fn=_die_with_parent, **kwargs)
        finally:
            log.close()
        process.log_name = name
        self._processes.append(process)
        return process

    def run(self, *argv, timeout=10, check=True):
        """Runs a client tool to its end and gives its standard output."""
        done = self._complete(argv, timeout)
        if check and done.returncode != 0:
            raise E2eFailure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def succeeds(self, *argv, timeout=10):
        """Runs a client tool to its end and tells whether it succeeded."""
        return self._complete(argv, timeout).returncode == 0

    def _complete(self, argv, timeout):
        try:
            return subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=timeout,
                                  preexec_fn=_die_with_parent)
        except subprocess.TimeoutExpired as error:
            raise E2eFailure(f"{' '.join(argv)} did not end within {timeout} s") from error

    def log(self, name):
        path = os.path.join(self.workdir, name + ".log")
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as file:
            return file.read().decode(errors="replace")

    def end(self, process, timeout=5):
        """Ends one process: SIGTERM, then SIGKILL if it does not go."""
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if process.stdout is not None:
            process.stdout.close()
        if process in self._processes:
            self._processes.remove(process)

    def stop(self):
        for process in reversed(list(self._processes)):
            self.end(process, timeout=3)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _start_server(self):
        ready, announce = os.pipe()
        try:
            server = self.spawn("Xvfb", [
                "Xvfb", "-displayfd", str(announce), "-nolisten", "tcp", "-dpi", "96",
                "-screen", "0", "{}x{}x24".format(*SCREEN_SIZE), "-noreset"],
                pass_fds=(announce,))
            os.close(announce)
            announce = None
            number = self._read_display_number(ready, server)
        finally:
            os.close(ready)
            if announce is not None:
                os.close(announce)
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display

    def _keep_accessibility_bus_in_session(self):
        # The session bus starts the accessibility bus on demand, in the
        # environment it was given: without a runtime folder the bus's socket
        # falls back to ~/.cache/at-spi/bus, which every other session of
        # the same user on the machine shares, and replaces as it starts.
        if shutil.which("dbus-update-activation-environment"):
            self.run("dbus-update-activation-environment", f"DISPLAY={self.display}",
                     f"XDG_RUNTIME_DIR={self.runtime}")

    def _read_display_number(self, ready, server, timeout=15):
        # Xvfb picks an unused display itself and writes its number once it
        # accepts connections.
        text = b""
        deadline = time.monotonic() + timeout
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([ready], [], [], left)[0]:
                raise E2eFailure("Xvfb did not announce its display in time")
            chunk = os.read(ready, 16)
            if not chunk:
                raise E2eFailure(f"Xvfb ended (status {server.wait()}): {self.log('Xvfb')}")
            text += chunk
        return int(text)

    def _start_window_manager(self):
        name = self.window_manager
        if self._window_manager_held:
            self._hold_openbox_start()
        wm = self.spawn(name, _WINDOW_MANAGERS[name])

        def managing():
            if wm.poll() is not None:
                raise E2eFailure(f"{name} ended (status {wm.returncode}): {self.log(name)}")
            # Announced (_NET_SUPPORTING_WM_CHECK) is not yet ready: a
            # window mapped before the window manager's event loop runs can
            # stay unmapped (see wm_ready.cpp).
            return self.succeeds(self._wm_ready, "500")

        wait_until(f"{name} to manage the screen", managing, timeout=15)

    def _hold_openbox_start(self):
        # Openbox reads its menu while it starts, after it has announced
        # itself: a menu that is a named pipe holds it there until written.
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "openbox")
        os.makedirs(folder)
        menu = os.path.join(folder, "menu.xml")
        os.mkfifo(menu)
        self.spawn("menu-writer", ["sh", "-c", 'sleep "$1" && printf %s "$2" > "$3"', "sh",
                                   str(self._window_manager_held), _EMPTY_MENU, menu])
