#!/usr/bin/python3
"""Prints, as JSON, the AT-SPI tree under the frame that bears the given name,
as a screen reader reads it: role, name, description, relations (by the
names of their targets) and children. Runs in Debian's own Python, where
pyatspi lives, on the session bus of its caller.

    atspi_tree.py FRAME_NAME TIMEOUT_SECONDS
"""

import json
import sys
import time

import pyatspi

_DEPTH = 12


def _node(accessible, depth):
    relations = []
    for relation in accessible.getRelationSet():
        targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
        relations.append([relation.getRelationType().value_nick, targets])
    children = []
    if depth > 0:
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                children.append(_node(child, depth - 1))
    return {"role": accessible.getRoleName(), "name": accessible.name,
            "description": accessible.description, "relations": relations,
            "children": children}


def _find_frame(name):
    for application in pyatspi.Registry.getDesktop(0):
        if application is None:
            continue
        for i in range(application.childCount):
            child = application.getChildAtIndex(i)
            if child is not None and child.name == name:
                return child
    return None


def main():
    name, timeout = sys.argv[1], float(sys.argv[2])
    deadline = time.monotonic() + timeout
    while True:
        frame = _find_frame(name)
        if frame is not None:
            print(json.dumps(_node(frame, _DEPTH)))
            return 0
        if time.monotonic() >= deadline:
            print("null")
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
