#!/usr/bin/python3
"""Compare two folders of rendered pictures, file by file: format, size,
colours and transparency must match, and every pixel that differs must take
a colour that its counterpart shows within one pixel, so a shape may have
moved by at most a pixel at its edge.  Meant for checking a redraw of the
artwork against the committed pictures.

    tools/compare_pictures.py OLD_DIR NEW_DIR
"""

import os
import struct
import sys

from PIL import Image


def icon_frames(path):
    """(description, RGBA image) for each image of an ICO, in file order."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<H", data, 4)[0]
    out = []
    with Image.open(path) as ico:
        for i in range(count):
            w, h, colours = data[6 + 16 * i:9 + 16 * i]
            offset = struct.unpack_from("<I", data, 6 + 16 * i + 12)[0]
            if data[offset:offset + 4] == b"\x89PNG":
                stored = "PNG"
            else:
                stored = f"{struct.unpack_from('<H', data, offset + 14)[0]}-bit BMP"
            ico.size = (w or 256, h or 256)
            out.append((f"ICO {w}x{h} {stored} {colours} colours", ico.convert("RGBA")))
    return out


def frames(path):
    """(description, RGBA image) for each image in the file."""
    with Image.open(path) as im:
        if im.format == "ICO":
            return icon_frames(path)
        kind = f"{im.format} {im.width}x{im.height} {im.mode}"
        if im.format == "GIF":
            palette = im.getpalette()[:3]
            kind += f" transparent index {im.info.get('transparency')} = {tuple(palette)}"
        return [(kind, im.convert("RGBA"))]


def colour(px):
    """Transparent pixels compare equal whatever colour they carry."""
    return px if px[3] else (0, 0, 0, 0)


def within_a_pixel(image, x, y, wanted):
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            nx, ny = x + dx, y + dy
            if 0 <= nx < image.width and 0 <= ny < image.height:
                if colour(image.getpixel((nx, ny))) == wanted:
                    return True
    return False


def compare(old_path, new_path):
    """A list of faults and the number of differing pixels."""
    old, new = frames(old_path), frames(new_path)
    if [k for k, _ in old] != [k for k, _ in new]:
        return [f"kind {[k for k, _ in old]} became {[k for k, _ in new]}"], 0
    faults, changed = [], 0
    for (kind, a), (_, b) in zip(old, new):
        if set(map(colour, a.getdata())) != set(map(colour, b.getdata())):
            faults.append(f"{kind}: the set of colours differs")
        for y in range(a.height):
            for x in range(a.width):
                pa, pb = colour(a.getpixel((x, y))), colour(b.getpixel((x, y)))
                if pa == pb:
                    continue
                changed += 1
                if not (within_a_pixel(a, x, y, pb) and within_a_pixel(b, x, y, pa)):
                    faults.append(f"{kind}: pixel ({x}, {y}) {pa} -> {pb} is no edge shift")
    return faults, changed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    old_dir, new_dir = sys.argv[1:]
    names = sorted(n for n in os.listdir(old_dir) if n.endswith((".gif", ".png", ".ico")))
    failed = False
    for name in names:
        new_path = os.path.join(new_dir, name)
        if not os.path.exists(new_path):
            print(f"{name}: missing")
            failed = True
            continue
        faults, changed = compare(os.path.join(old_dir, name), new_path)
        print(f"{name}: {changed} pixels differ" + ("" if not faults else ", " + "; ".join(faults[:5])))
        failed |= bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
