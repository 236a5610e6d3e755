#!/usr/bin/python3
"""A read-only passthrough FUSE file system whose reads of files named
*.hang never answer, as a network mount's do once its server has gone.

Usage: hanging_fuse.py FOLDER MOUNTPOINT. Runs in the foreground until it is
killed; the reads go straight to the server (direct_io), so that a reader
waits in the kernel for an answer that never comes, past any signal."""

import os
import sys
import threading

from fusepy import FUSE, FuseOSError, Operations

_STAT_FIELDS = ("st_atime", "st_ctime", "st_mtime", "st_gid", "st_uid", "st_mode", "st_nlink",
                "st_size", "st_blocks")


class HangingPassthrough(Operations):
    use_ns = False

    def __init__(self, root):
        self._root = root

    def _real(self, path):
        return os.path.join(self._root, path.lstrip("/"))

    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self._real(path))
        except OSError as error:
            raise FuseOSError(error.errno) from error
        return {field: getattr(st, field) for field in _STAT_FIELDS}

    def readdir(self, path, fh):
        return [".", "..", *os.listdir(self._real(path))]

    def open(self, path, flags):
        try:
            return os.open(self._real(path), os.O_RDONLY)
        except OSError as error:
            raise FuseOSError(error.errno) from error

    def read(self, path, size, offset, fh):
        if path.endswith(".hang"):
            threading.Event().wait()
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0


def main():
    folder, mountpoint = sys.argv[1:3]
    FUSE(HangingPassthrough(folder), mountpoint, foreground=True, ro=True, direct_io=True,
         fsname="ravelox-hanging")


if __name__ == "__main__":
    main()
