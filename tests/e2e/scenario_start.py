"""How a walk wants the program started: its arguments and folder, and the
window manager of the session. Walks without it get the program alone under
openbox."""


def starts(arguments=None, cwd=None, window_manager="openbox", tools=(),
           window_manager_held=0.0):
    """Marks a walk: arguments(path) and cwd(path) give the program's
    arguments and its working folder from the walk's function from file name
    to full path; tools are the programs it needs beyond the X tools; the
    window manager can be held in its start-up for some seconds (openbox)."""
    def mark(walk):
        walk.start = {"arguments": arguments, "cwd": cwd, "window_manager": window_manager,
                      "tools": tools, "window_manager_held": window_manager_held}
        return walk
    return mark


def start_of(walk):
    return getattr(walk, "start", {"arguments": None, "cwd": None, "window_manager": "openbox",
                                   "tools": (), "window_manager_held": 0.0})
