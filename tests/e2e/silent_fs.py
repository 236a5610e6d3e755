"""A file system that stops answering, as a dead network mount does: its
root folder answers, and every question about a name in it waits until the
file named ANSWER_WHEN exists, and is then answered "no such file". Run with
Debian's /usr/bin/python3 (python3-fusepy): silent_fs.py MOUNT_POINT
ANSWER_WHEN; it mounts in the foreground and prints "mounted" once the root
answers."""

import errno
import os
import stat
import sys
import threading

import fusepy as fuse  # python3-fusepy


class SilentFs(fuse.Operations):
    def __init__(self, answer_when):
        self._answering = threading.Event()
        threading.Thread(target=self._wait_for, args=(answer_when,), daemon=True).start()

    def _wait_for(self, answer_when):
        while not os.path.exists(answer_when):
            threading.Event().wait(0.05)
        self._answering.set()

    def getattr(self, path, fh=None):
        if path == "/":
            return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2}
        self._answering.wait()
        raise fuse.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return [".", ".."]


def main():
    mount_point, answer_when = sys.argv[1:3]
    threading.Thread(target=_tell_when_mounted, args=(mount_point,), daemon=True).start()
    fuse.FUSE(SilentFs(answer_when), mount_point, foreground=True, nothreads=False)


def _tell_when_mounted(mount_point):
    while not os.path.ismount(mount_point):
        threading.Event().wait(0.05)
    print("mounted", flush=True)


if __name__ == "__main__":
    main()
