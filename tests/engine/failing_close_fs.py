#!/usr/bin/python3
"""failing_close_fs.py SOURCE MOUNTPOINT

Mounts a writable passthrough of the folder SOURCE at MOUNTPOINT (FUSE)
whose flush of a file named "*.eio" fails with EIO, as a network or FUSE
file system reports a late write error: only at the close. Every other call
passes through. Runs in the foreground until it is ended.

Needs Debian's python3-fusepy, which /usr/bin/python3 loads."""

import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations

_STAT_FIELDS = ("st_mode", "st_nlink", "st_size", "st_uid", "st_gid", "st_atime", "st_mtime",
                "st_ctime", "st_blocks", "st_ino")


def _passed(call, *args):
    try:
        return call(*args)
    except OSError as error:
        raise FuseOSError(error.errno) from None


class FailingClosePassthrough(Operations):
    def __init__(self, source):
        self._source = source

    def _real(self, path):
        return os.path.join(self._source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        st = _passed(os.fstat, fh) if fh is not None else _passed(os.lstat, self._real(path))
        return {field: getattr(st, field) for field in _STAT_FIELDS}

    def readdir(self, path, fh):
        return [".", "..", *os.listdir(self._real(path))]

    def create(self, path, mode, fi=None):
        return _passed(os.open, self._real(path), os.O_RDWR | os.O_CREAT | os.O_EXCL, mode)

    def open(self, path, flags):
        return _passed(os.open, self._real(path), flags & ~(os.O_APPEND | os.O_CREAT | os.O_EXCL))

    def truncate(self, path, length, fh=None):
        if fh is not None:
            _passed(os.ftruncate, fh, length)
        else:
            _passed(os.truncate, self._real(path), length)

    def read(self, path, size, offset, fh):
        return _passed(os.pread, fh, size, offset)

    def write(self, path, data, offset, fh):
        return _passed(os.pwrite, fh, data, offset)

    def unlink(self, path):
        _passed(os.unlink, self._real(path))

    def rename(self, old, new):
        _passed(os.rename, self._real(old), self._real(new))

    def flush(self, path, fh):
        if path.endswith(".eio"):
            raise FuseOSError(errno.EIO)
        return 0

    def release(self, path, fh):
        os.close(fh)
        return 0


def main():
    source, mountpoint = sys.argv[1:3]
    FUSE(FailingClosePassthrough(source), mountpoint, foreground=True, nothreads=True,
         attr_timeout=0, entry_timeout=0, negative_timeout=0, fsname="ravelox-failing-close")


if __name__ == "__main__":
    main()
