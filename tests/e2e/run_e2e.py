#!/usr/bin/env python3
"""Runs one end-to-end walk through the built program on a private X server.

Exit status: 0 passed, 1 failed, the --skip-code value when the X tools are
not installed. The whole run is bounded by --timeout seconds; every process
it starts is ended by its process id, also when the run fails.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

# The source folder stays clean: no byte code beside the modules.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from checks import E2eFailure, E2eSkipped  # noqa: E402
from ravelox_window import SYSTEM_PYTHON, RaveloxWindow, system_python_imports  # noqa: E402
from scenario_start import start_of  # noqa: E402
from hanging_mount import why_no_fuse  # noqa: E402
from scenarios import ACCESSIBILITY_SCENARIOS, FUSE_SCENARIOS, SCENARIOS, make_inputs  # noqa: E402
from xsession import XSession  # noqa: E402

_TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import")


class _Timeout(BaseException):
    pass


def _on_alarm(signum, frame):
    raise _Timeout()


def _on_terminate(signum, frame):
    raise SystemExit(f"ended by signal {signum}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--drag-source", required=True)
    parser.add_argument("--wm-ping", required=True)
    parser.add_argument("--wm-ready", required=True)
    parser.add_argument("--text-window", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--skip-code", type=int, default=77)
    parser.add_argument("--timeout", type=int, default=75)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()

    start = start_of(SCENARIOS[args.scenario])
    missing = [tool for tool in (*_TOOLS, start["window_manager"], *start.get("tools", ()))
               if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed; end-to-end tests need an X "
              "server (xvfb, openbox, xfwm4, xdotool, x11-utils, imagemagick, xclip, x11-apps: see "
              "install-deps.sh)")
        return args.skip_code

    accessibility = args.scenario in ACCESSIBILITY_SCENARIOS
    if accessibility:
        reason = _why_no_accessibility()
        if reason:
            print(f"SKIPPED: {reason} (see install-deps.sh: at-spi2-core, python3-pyatspi, "
                  "dbus-daemon)")
            return args.skip_code

    if args.scenario in FUSE_SCENARIOS:
        reason = why_no_fuse()
        if reason:
            print(f"SKIPPED: {reason} (see install-deps.sh: fuse3, python3-fusepy)")
            return args.skip_code

    signal.signal(signal.SIGALRM, _on_alarm)
    signal.signal(signal.SIGTERM, _on_terminate)
    signal.alarm(args.timeout)
    workdir = tempfile.mkdtemp(prefix=f"ravelox-e2e-{args.scenario}-")
    started = time.monotonic()
    session = None
    try:
        inputs = os.path.join(workdir, "files")
        os.mkdir(inputs)
        path = make_inputs(inputs)
        with XSession(workdir, args.wm_ready, accessibility=accessibility,
                      window_manager=start["window_manager"],
                      window_manager_held=start["window_manager_held"]) as session:
            print(f"X server on display {session.display} under {start['window_manager']}")
            arguments = start["arguments"](path) if start["arguments"] else ()
            cwd = start["cwd"](path) if start["cwd"] else None
            window = RaveloxWindow(session, args.program, args.drag_source, args.wm_ping,
                                   arguments=arguments, cwd=cwd, text_window=args.text_window)
            SCENARIOS[args.scenario](window, path, args.screenshots)
        print(f"PASSED {args.scenario} in {time.monotonic() - started:.1f} s")
        return 0
    except E2eSkipped as reason:
        print(f"SKIPPED: {reason}")
        return args.skip_code
    except (E2eFailure, _Timeout) as error:
        reason = error if isinstance(error, E2eFailure) else f"no end within {args.timeout} s"
        print(f"FAILED {args.scenario}: {reason}")
        _print_logs(workdir)
        return 1
    finally:
        signal.alarm(0)
        if session is not None:
            session.stop()
        if args.keep:
            print(f"work folder kept: {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)


def _why_no_accessibility():
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        return "no session bus; the test runs under dbus-run-session"
    if not system_python_imports("pyatspi"):
        return f"{SYSTEM_PYTHON} cannot import pyatspi"
    return None


def _print_logs(workdir):
    for name in sorted(os.listdir(workdir)):
        if name.endswith(".log"):
            with open(os.path.join(workdir, name), "rb") as file:
                text = file.read().decode(errors="replace").strip()
            if text:
                print(f"--- {name}\n{text[-3000:]}")


if __name__ == "__main__":
    sys.exit(main())
