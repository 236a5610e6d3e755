"""Failures and skips of an end-to-end test, the polling that every wait uses, and the
reading of an output that may not exist yet."""

import time


class E2eFailure(Exception):
    """What the user would have seen go wrong, in words."""


class E2eSkipped(Exception):
    """Why a scenario cannot run on this machine, in words."""


def wait_until(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it gives a true value and returns that value.

    Raises E2eFailure naming `what` once `timeout` seconds have passed.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise E2eFailure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def expect_equal(what, actual, expected):
    if actual != expected:
        raise E2eFailure(f"{what}: expected {expected!r}, got {actual!r}")


def read_if_there(path):
    """The file's bytes, or None while it does not exist."""
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None
