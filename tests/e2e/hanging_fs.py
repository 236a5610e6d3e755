#!/usr/bin/python3
"""hanging_fs.py SOURCE MOUNTPOINT

Mounts a passthrough of the folder SOURCE at MOUNTPOINT (FUSE, read only),
as a mount that stopped answering: a question about a name that starts with
"hang" (its lookup) and a read of a file whose name ends in ".hang" do not
come back until SOURCE holds a file named ".answer". Nothing is cached and
reads go straight to this program, so every such call waits in the kernel,
past any signal. Runs in the foreground until it is ended; ending it aborts
the mount, so that every call still waiting on it fails at once.

Needs Debian's python3-fusepy, which /usr/bin/python3 loads."""

import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations

_STAT_FIELDS = ("st_mode", "st_nlink", "st_size", "st_uid", "st_gid", "st_atime", "st_mtime",
                "st_ctime", "st_blocks")


class HangingPassthrough(Operations):
    def __init__(self, source):
        self._source = source

    def _real(self, path):
        return os.path.join(self._source, path.lstrip("/"))

    def _wait_for_the_answer(self):
        while not os.path.exists(os.path.join(self._source, ".answer")):
            time.sleep(0.05)

    def getattr(self, path, fh=None):
        if os.path.basename(path).startswith("hang"):
            self._wait_for_the_answer()
        try:
            st = os.lstat(self._real(path))
        except OSError as error:
            raise FuseOSError(error.errno) from None
        return {field: getattr(st, field) for field in _STAT_FIELDS}

    def readdir(self, path, fh):
        return [".", "..", *os.listdir(self._real(path))]

    def open(self, path, flags):
        try:
            return os.open(self._real(path), os.O_RDONLY)
        except OSError as error:
            raise FuseOSError(error.errno) from None

    def read(self, path, size, offset, fh):
        if path.endswith(".hang"):
            self._wait_for_the_answer()
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0


def main():
    source, mountpoint = sys.argv[1:3]
    FUSE(HangingPassthrough(source), mountpoint, foreground=True, ro=True, direct_io=True,
         attr_timeout=0, entry_timeout=0, negative_timeout=0, fsname="ravelox-hanging")


if __name__ == "__main__":
    main()
