#!/usr/bin/env python3
"""Cuts a rectangle out of an XWD screen dump (as Xvfb -fbdir writes it) and
saves it as a PNG, with nothing but the standard library.

usage: xwd_to_png.py SCREEN.xwd X Y WIDTH HEIGHT OUT.png
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel != 32:
        sys.exit(f"{path}: expected a 32-bit ZPixmap XWD dump (depth {depth})")
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"
    masks = (red_mask, green_mask, blue_mask)
    return data[start:], width, height, bytes_per_line, order, masks


def channel(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    return (pixel & mask) >> shift


def crop_rgb(image, x, y, w, h):
    pixels, width, height, stride, order, masks = image
    if x < 0 or y < 0 or x + w > width or y + h > height:
        sys.exit("rectangle lies outside the screen")
    rows = []
    for row in range(y, y + h):
        line = pixels[row * stride + x * 4 : row * stride + (x + w) * 4]
        values = struct.unpack(f"{order}{w}I", line)
        rows.append(bytes(channel(p, m) for p in values for m in masks))
    return rows


def png_bytes(rows, w, h):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    source, out = sys.argv[1], sys.argv[6]
    x, y, w, h = (int(v) for v in sys.argv[2:6])
    rows = crop_rgb(read_xwd(source), x, y, w, h)
    with open(out, "wb") as f:
        f.write(png_bytes(rows, w, h))


if __name__ == "__main__":
    main()
