#!/usr/bin/python3
"""Writes the small real files whose headers WholeFileFormatTest reads: made
by the libraries that make such files (Pillow, zipfile, wave and the
compressors), so that the test does not take its signatures from the code
it tests. Run it again only to remake them."""
import bz2
import gzip
import io
import lzma
import os
import subprocess
import wave
import zipfile

from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(here, name), "wb") as out:
        out.write(data)


def image(kind, **options):
    buffer = io.BytesIO()
    Image.new("RGB", (2, 2), (200, 40, 40)).save(buffer, kind, **options)
    return buffer.getvalue()


write("image.png", image("PNG"))
write("image.jpg", image("JPEG", quality=50))
write("image.gif", image("GIF"))
write("document.pdf", image("PDF"))

buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w") as archive:
    archive.writestr("a.txt", "a\n")
write("archive.zip", buffer.getvalue())

buffer = io.BytesIO()
with wave.open(buffer, "wb") as sound:
    sound.setnchannels(1)
    sound.setsampwidth(1)
    sound.setframerate(8000)
    sound.writeframes(bytes(16))
write("sound.wav", buffer.getvalue())

text = b"lines of text\n" * 4
write("text.txt.gz", gzip.compress(text, mtime=0))
write("text.txt.bz2", bz2.compress(text))
write("text.txt.xz", lzma.compress(text))
write("text.txt.zst", subprocess.run(["zstd", "-q", "-c"], input=text, check=True,
                                     stdout=subprocess.PIPE).stdout)
