#!/usr/bin/python3
"""What a screen reader does beyond reading the tree, over AT-SPI, printed as
JSON. Runs in Debian's own Python, where pyatspi lives, on the session bus
of its caller.

    atspi_actions.py menu TIMEOUT_SECONDS
        the open context menu among the application's children: its role,
        name, place among them, and its items (name, key, enabled, focused)
    atspi_actions.py listen SECONDS
        prints "ready", then one line for each object that gains the focus
        (object:state-changed:focused), for that long
    atspi_actions.py press WINDOW_NAME WINDOW_ROLE CONTROL_NAME
        calls the control's first action (a press, or a check box's toggle)
        and tells how long the call took to answer
    atspi_actions.py value WINDOW_NAME WINDOW_ROLE CONTROL_NAME
        the current, least and greatest value of a control (a progress bar)

A window is found among the application's children by its name and role
("frame", "dialog"); only a showing one counts. A control not found prints
null, a call that failed {"error": ...}.
"""

import json
import sys
import time

import pyatspi

_APPLICATION = "Ravelox"


def _application():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == _APPLICATION:
            return application
    return None


def _showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def _children(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield child


def _window(name, role):
    application = _application()
    if application is None:
        return None
    for child in _children(application):
        if child.name == name and child.getRoleName() == role and _showing(child):
            return child
    return None


def _find(accessible, name, depth=12):
    if accessible.name == name:
        return accessible
    if depth == 0:
        return None
    for child in _children(accessible):
        found = _find(child, name, depth - 1)
        if found is not None:
            return found
    return None


def _control(window_name, window_role, name):
    window = _window(window_name, window_role)
    return _find(window, name) if window is not None else None


def _menu():
    application = _application()
    if application is None:
        return None
    for index, child in enumerate(_children(application)):
        if child.getRoleName() == "popup menu" and _showing(child):
            items = []
            for item in _children(child):
                if item.getRoleName() == "separator":
                    continue
                state = item.getState()
                action = item.queryAction()
                items.append({"role": item.getRoleName(), "name": item.name,
                              "key": action.getKeyBinding(0) if action.nActions else "",
                              "enabled": state.contains(pyatspi.STATE_ENABLED),
                              "focused": state.contains(pyatspi.STATE_FOCUSED)})
            return {"role": child.getRoleName(), "name": child.name,
                    "parent": child.parent.getRoleName(), "index": index,
                    "index_in_parent": child.getIndexInParent(), "items": items}
    return None


def _listen(seconds):
    from gi.repository import GLib

    def on_focus(event):
        if event.detail1 != 1:
            return
        try:
            line = {"role": event.source.getRoleName(), "name": event.source.name}
        except Exception:  # noqa: BLE001 - an object gone before it was read
            line = {"role": None, "name": None}
        print(json.dumps(line), flush=True)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    # Printed from the loop, once the listener is registered with the bus.
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
    return 0


def _press(window_name, window_role, name):
    control = _control(window_name, window_role, name)
    if control is None:
        print("null")
        return 1
    action = control.queryAction()
    started = time.monotonic()
    action.doAction(0)
    print(json.dumps({"action": action.getName(0), "seconds": time.monotonic() - started}))
    return 0


def _value(window_name, window_role, name):
    control = _control(window_name, window_role, name)
    if control is None:
        print("null")
        return 1
    value = control.queryValue()
    print(json.dumps({"role": control.getRoleName(), "current": value.currentValue,
                      "minimum": value.minimumValue, "maximum": value.maximumValue}))
    return 0


def main():
    command = sys.argv[1]
    if command == "listen":
        return _listen(float(sys.argv[2]))
    if command in ("press", "value"):
        try:
            return (_press if command == "press" else _value)(*sys.argv[2:5])
        except Exception as error:  # noqa: BLE001 - told to the caller, who may ask again
            print(json.dumps({"error": repr(error)}))
            return 1
    deadline = time.monotonic() + float(sys.argv[2])
    while True:
        try:
            menu = _menu()
        except Exception:  # noqa: BLE001 - a menu closing mid-walk; look again
            menu = None
        if menu is not None or time.monotonic() >= deadline:
            print(json.dumps(menu))
            return 0 if menu is not None else 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
