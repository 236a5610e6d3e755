"""A mount that stopped answering, for the walks: hanging_fs.py's passthrough
of a folder, mounted beside it, ended with every question still waiting on
it however the walk ends."""

import os
import subprocess

from checks import E2eFailure, wait_until
from ravelox_window import SYSTEM_PYTHON, system_python_imports

_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hanging_fs.py")


def why_no_fuse():
    """Why a FUSE mount cannot be made here, or None."""
    if not os.path.exists("/dev/fuse"):
        return "/dev/fuse is not available"
    if os.geteuid() != 0:
        return "mounting FUSE needs root"
    if not system_python_imports("fusepy"):
        return f"{SYSTEM_PYTHON} cannot import fusepy (python3-fusepy)"
    return None


class HangingMount:
    """The folder `source` seen through hanging_fs.py at `mountpoint`, which
    is made here."""

    def __init__(self, source, mountpoint):
        self.source = source
        self.mountpoint = mountpoint
        os.mkdir(mountpoint)
        self._log = open(f"{mountpoint}.log", "ab")
        self._process = subprocess.Popen([SYSTEM_PYTHON, _SERVER, source, mountpoint],
                                         stdin=subprocess.DEVNULL, stdout=self._log,
                                         stderr=self._log)
        try:
            wait_until("the FUSE mount", self._mounted, timeout=10)
        except E2eFailure:
            self.end()
            raise

    def _mounted(self):
        if self._process.poll() is not None:
            raise E2eFailure(f"the FUSE server ended with status {self._process.returncode}")
        return os.path.ismount(self.mountpoint)

    def path(self, name):
        return os.path.join(self.mountpoint, name)

    def answer(self):
        """From now on the mount answers."""
        with open(os.path.join(self.source, ".answer"), "wb"):
            pass

    def hold(self):
        """From now on the mount stops answering again."""
        try:
            os.remove(os.path.join(self.source, ".answer"))
        except FileNotFoundError:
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
