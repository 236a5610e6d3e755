#!/usr/bin/python3
"""Prints, as JSON, the AT-SPI tree under the frame that bears the given name,
as a screen reader reads it: role, name, description, relations (by the
names of their targets), whether it has the keyboard focus, whether it is
enabled and checked, and children.
Runs in Debian's own Python, where pyatspi lives, on the session bus of its
caller.

    atspi_tree.py FRAME_NAME TIMEOUT_SECONDS [ROLE]

With a role (such as "alert" for a message box), only a top-level window of
that role that is showing counts: a box closed a moment ago may linger in
the tree.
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
    state = accessible.getState()
    return {"role": accessible.getRoleName(), "name": accessible.name,
            "description": accessible.description, "relations": relations,
            "focused": state.contains(pyatspi.STATE_FOCUSED),
            "enabled": state.contains(pyatspi.STATE_ENABLED),
            "checked": state.contains(pyatspi.STATE_CHECKED),
            "children": children}


def _matches(accessible, name, role):
    if accessible is None or accessible.name != name:
        return False
    if role is None:
        return True
    return (accessible.getRoleName() == role
            and accessible.getState().contains(pyatspi.STATE_SHOWING))


def _find_frame(name, role):
    for application in pyatspi.Registry.getDesktop(0):
        if application is None:
            continue
        for i in range(application.childCount):
            child = application.getChildAtIndex(i)
            if _matches(child, name, role):
                return child
    return None


def main():
    name, timeout = sys.argv[1], float(sys.argv[2])
    role = sys.argv[3] if len(sys.argv) > 3 else None
    deadline = time.monotonic() + timeout
    while True:
        try:
            frame = _find_frame(name, role)
            tree = _node(frame, _DEPTH) if frame is not None else None
        except Exception:  # noqa: BLE001 - a window going away mid-walk; look again
            tree = None
        if tree is not None:
            print(json.dumps(tree))
            return 0
        if time.monotonic() >= deadline:
            print("null")
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
