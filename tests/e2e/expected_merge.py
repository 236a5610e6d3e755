"""The bytes that a merge must produce: each input in list order, preceded by
the separator block of the mode."""

_RULE = b"-" * 30
_BLOCKS = {
    1: lambda path: b"\r\n" + _RULE + b"\r\n" + path + b"\r\n" + _RULE + b"\r\n\r\n",
    2: lambda path: b"\r\n" + _RULE + b"\r\n\r\n",
}


def expected_merge(paths, mode=0):
    out = b""
    for path in paths:
        block = _BLOCKS.get(mode)
        encoded = path if isinstance(path, bytes) else path.encode()
        if block is not None:
            out += block(encoded)
        with open(path, "rb") as file:
            out += file.read()
    return out
