"""The window's pictures: the artwork script draws the same bytes on every
run, and the committed pictures have the kinds, sizes, colours and
transparency that the buttons and the window's icon are drawn to.

    /usr/bin/python3 tests/packaging/check_artwork.py SOURCE_DIR
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

SOURCE = None    # set from the command line
BACKGROUND = (255, 240, 208)

BUTTONS = {      # picture: size of its GIFs
    "up": (18, 21),
    "down": (18, 21),
    "sort_asc": (18, 21),
    "sort_desc": (18, 21),
    "delete": (18, 21),
    "reset": (32, 32),
    "go": (32, 32),
}


def resource(name):
    return os.path.join(SOURCE, "app", "resources", name)


def icon_images(path):
    """(width, height, colours in the directory, bits per pixel, RGBA) per
    image of an ICO."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert (reserved, kind) == (0, 1), f"{path} is no icon"
    images = []
    with Image.open(path) as ico:
        for i in range(count):
            entry = 6 + 16 * i
            colours = data[entry + 2]
            offset = struct.unpack_from("<I", data, entry + 12)[0]
            # the image's own header, not the directory, says how it is stored
            header = struct.unpack_from("<IiiHH", data, offset)
            assert header[0] == 40, f"{path}: image {i} is not a BMP"
            width, height, bits = header[1], header[2] // 2, header[4]
            ico.size = (width, height)
            rgba = ico.convert("RGBA")
            images.append((width, height, colours, bits, rgba))
    return images


def transparent_pixels(rgba):
    return sum(1 for p in rgba.getdata() if p[3] == 0)


def clearly_red(pixel):
    r, g, b, a = pixel
    return a == 255 and r >= 180 and g <= 60 and b <= 60


class ArtworkScript(unittest.TestCase):
    def test_two_runs_write_the_same_bytes_and_the_committed_names(self):
        script = os.path.join(SOURCE, "tools", "make_artwork.py")
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            for out in (first, second):
                subprocess.run([sys.executable, script, out], check=True)
            names = sorted(os.listdir(first))
            self.assertEqual(names, sorted(os.listdir(second)))
            for name in names:
                with self.subTest(name=name):
                    with open(os.path.join(first, name), "rb") as a, \
                            open(os.path.join(second, name), "rb") as b:
                        self.assertEqual(a.read(), b.read())
                    self.assertTrue(os.path.exists(resource(name)), "not committed")


class ButtonPictures(unittest.TestCase):
    def test_each_button_has_a_gif_and_a_crossed_out_gif_of_its_size(self):
        for picture, size in BUTTONS.items():
            for suffix in ("", "_disabled"):
                with self.subTest(picture=picture + suffix), \
                        Image.open(resource(f"{picture}{suffix}.gif")) as gif:
                    self.assertEqual(gif.format, "GIF")
                    self.assertEqual(gif.size, size)
                    self.assertEqual(getattr(gif, "n_frames", 1), 1)
                    # a transparent colour that the picture uses, and which
                    # viewers that ignore transparency show as the button
                    transparent = gif.info.get("transparency")
                    self.assertIsNotNone(transparent)
                    self.assertIn(transparent, gif.getdata())
                    palette = gif.getpalette()
                    self.assertEqual(tuple(palette[3 * transparent:3 * transparent + 3]),
                                     BACKGROUND)

    def test_the_crossed_out_gif_is_the_picture_under_a_red_x(self):
        for picture, (w, h) in BUTTONS.items():
            with self.subTest(picture=picture), \
                    Image.open(resource(f"{picture}.gif")) as normal, \
                    Image.open(resource(f"{picture}_disabled.gif")) as crossed:
                normal, crossed = normal.convert("RGBA"), crossed.convert("RGBA")
                # both diagonals, corner to corner, are red
                for t in (0.2, 0.35, 0.5, 0.65, 0.8):
                    for x in (t * w, (1 - t) * w):
                        self.assertTrue(clearly_red(crossed.getpixel((int(x), int(t * h)))),
                                        f"({int(x)}, {int(t * h)})")
                # away from the cross the picture shows as it is
                same = sum(1 for a, b in zip(normal.getdata(), crossed.getdata()) if a == b)
                self.assertGreater(same, w * h // 3)
                self.assertNotEqual(normal.tobytes(), crossed.tobytes())

    def test_dense_screens_get_each_picture_at_twice_its_size(self):
        pictures = [(p + s, f"{p}{s}.gif") for p in BUTTONS for s in ("", "_disabled")]
        pictures.append(("exit", "exit.ico"))
        for picture, small in pictures:
            with self.subTest(picture=picture), Image.open(resource(f"{picture}@2x.png")) as png:
                with Image.open(resource(small)) as one:
                    width, height = one.size
                self.assertEqual(png.format, "PNG")
                self.assertEqual(png.mode, "RGBA")
                self.assertEqual(png.size, (2 * width, 2 * height))
                self.assertGreater(transparent_pixels(png), 0)


class Icons(unittest.TestCase):
    def test_icons_hold_sixteen_colour_images_of_their_sizes(self):
        for name, sizes in (("ravelox.ico", [(16, 16), (32, 32)]), ("exit.ico", [(32, 32)])):
            with self.subTest(icon=name):
                images = icon_images(resource(name))
                self.assertEqual(sorted((w, h) for w, h, *_ in images), sizes)
                for width, height, colours, bits, rgba in images:
                    self.assertEqual((colours, bits), (16, 4), f"{width}x{height}")
                    self.assertGreater(transparent_pixels(rgba), 0, f"{width}x{height}")

    def test_the_windows_icon_pngs_are_the_icos_images(self):
        for width, height, _, _, rgba in icon_images(resource("ravelox.ico")):
            with self.subTest(size=width), \
                    Image.open(resource(f"ravelox-{width}.png")) as png:
                png = png.convert("RGBA")
                self.assertEqual(png.size, (width, height))
                # a transparent pixel's colour is never shown
                seen = [p if p[3] else (0, 0, 0, 0) for p in png.getdata()]
                self.assertEqual(seen, [p if p[3] else (0, 0, 0, 0) for p in rgba.getdata()])


def main():
    global SOURCE
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
