#!/usr/bin/python3
"""Makes the picture decoding fixtures: small files written by common encoders
(ImageMagick, Pillow, icotool, cjpeg), each with the pixels it was made from.

Every fixture is made from a source picture held here as exact RGBA values; the
encoder is given exactly that picture (raw samples, or a palette picture whose
colours it keeps), so that the source is what a right decoder must give back
(JPEG within a tolerance). Where no encoder writes a variant (RLE4 bitmaps,
top-down bitmaps, icons with an all-zero mask or alpha or without a mask), the
script changes an encoder's file in the one place that makes the variant, and
says so in the manifest's note.

Output, in the folder given: the fixtures, ref/NAME.rgba (the expected pixels,
4 bytes a pixel, rows top-down), and manifest.txt with one line per fixture:
    file  ref  width  height  tolerance  note
A pixel whose expected alpha is 0 is compared on its alpha only.

Run by scripts/make-picture-fixtures.sh, which installs the encoders.
"""
import io
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

CONVERT = "/usr/bin/convert"  # ImageMagick 6
ICOTOOL = "/usr/bin/icotool"
CJPEG = "/usr/bin/cjpeg"

OUT = sys.argv[1]
TMP = tempfile.mkdtemp(prefix="picture-fixtures-")
manifest = []


# ---- Sources: exact RGBA pixels -------------------------------------------------

class Picture:
    def __init__(self, w, h, pixel):
        self.w, self.h = w, h
        self.rgba = [pixel(x, y) for y in range(h) for x in range(w)]

    def image(self, mode="RGBA"):
        im = Image.new("RGBA", (self.w, self.h))
        im.putdata(self.rgba)
        return im if mode == "RGBA" else im.convert(mode)

    def raw(self):
        return bytes(c for p in self.rgba for c in p)


def smooth(w, h, alpha=lambda x, y: 255):
    """Gradients in all three channels: JPEG keeps them within a few levels."""
    return Picture(w, h, lambda x, y: (x * 255 // (w - 1), y * 255 // (h - 1),
                                       (x + y) * 255 // (w + h - 2), alpha(x, y)))


def gentle(w, h):
    """Slower gradients, for the lossy encoders."""
    return Picture(w, h, lambda x, y: (40 + x * 160 // w, 60 + y * 160 // h, 200 - (x + y) * 120 // (w + h), 255))


def ring_alpha(w, h):
    """Opaque inside, half transparent on a ring, clear outside and in a corner."""
    def a(x, y):
        d = (2 * x - w + 1) ** 2 + (2 * y - h + 1) ** 2
        r = min(w, h) ** 2
        return 255 if d < r * 0.3 else 128 if d < r * 0.7 else 40 if d < r * 0.85 else 0
    return a


def binary_alpha(w, h):
    return lambda x, y: 0 if (x + y) % 7 == 0 or x * y == 0 else 255


def levels(bits):
    top = (1 << bits) - 1
    return [round(k * 255 / top) for k in range(top + 1)]


def grey(w, h, bits, alpha=lambda x, y, k: 255):
    lv = levels(bits)
    def pixel(x, y):
        k = (x * 3 + y * 5) % len(lv)
        return (lv[k], lv[k], lv[k], alpha(x, y, k))
    return Picture(w, h, pixel)


def palette_picture(w, h, count, alpha_of_index=None):
    """Indexes in a pattern over `count` distinct colours; returns (picture, P image)."""
    colours = [((i * 67) % 256, (i * 139 + 40) % 256, (255 - i * 29) % 256) for i in range(count)]
    index = [((x * 7 + y * 3) ^ (x // 2)) % count for y in range(h) for x in range(w)]
    im = Image.new("P", (w, h))
    flat = [c for rgb in colours for c in rgb] + [0] * (3 * (256 - count))
    im.putpalette(flat)
    im.putdata(index)
    alphas = [alpha_of_index(i) if alpha_of_index else 255 for i in range(count)]
    pic = Picture(w, h, lambda x, y: colours[index[y * w + x]] + (alphas[index[y * w + x]],))
    return pic, im, alphas


def sixteen(w, h, channels):
    """16-bit samples; returns (big-endian raw bytes, picture of their 8-bit values)."""
    def value(x, y, c):
        return (x * 4099 + y * 1021 + c * 20011 + (x * y * 37)) % 65536
    raw = bytearray()
    rows = []
    for y in range(h):
        for x in range(w):
            vs = [value(x, y, c) for c in range(channels)]
            if channels == 2:  # grey and alpha: keep the alpha well away from 0
                vs[1] = 32768 + vs[1] // 2
            if channels == 4:
                vs[3] = 32768 + vs[3] // 2
            for v in vs:
                raw += struct.pack(">H", v)
            rows.append([(v * 255 + 32767) // 65535 for v in vs])
    def pixel(x, y):
        v = rows[y * w + x]
        if channels == 1:
            return (v[0], v[0], v[0], 255)
        if channels == 2:
            return (v[0], v[0], v[0], v[1])
        if channels == 3:
            return (v[0], v[1], v[2], 255)
        return tuple(v)
    return bytes(raw), Picture(w, h, pixel)


# ---- Writing --------------------------------------------------------------------

def path(name):
    return os.path.join(OUT, name)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def tmp(name, data=None):
    p = os.path.join(TMP, name)
    if data is not None:
        with open(p, "wb") as f:
            f.write(data)
    return p


def add(name, pic, tolerance=0, note="", pil_check=True, pil_tolerance=None):
    """Records a fixture already written to OUT/name with its expected picture."""
    ref = os.path.splitext(name)[0] + ".rgba"
    with open(path("ref/" + ref), "wb") as f:
        f.write(pic.raw())
    manifest.append(f"{name} {ref} {pic.w} {pic.h} {tolerance} {note}".rstrip())
    if pil_check:
        check_with_pillow(name, pic, tolerance if pil_tolerance is None else pil_tolerance)


def check_with_pillow(name, pic, tolerance):
    """A second decoder agrees with the expected pixels: the fixture is what it claims."""
    im = Image.open(path(name))
    if im.format == "ICO":
        im.size = max(im.ico.sizes())  # Pillow shows the largest entry
        im.load()
    if im.mode.startswith("I"):  # 16-bit grey: Pillow's own conversion clips, so scale here
        got = [((v * 255 + 32767) // 65535,) * 3 + (255,) for v in im.getdata()]
    else:
        got = list(im.convert("RGBA").getdata())
    assert im.size == (pic.w, pic.h), (name, im.size)
    for g, e in zip(got, pic.rgba):
        if e[3] == 0:
            assert g[3] == 0, (name, g, e)
            continue
        assert max(abs(a - b) for a, b in zip(g, e)) <= tolerance, (name, g, e)
    if tolerance:
        print(name, "differs by at most", max(max(abs(a - b) for a, b in zip(g, e)) for g, e in zip(got, pic.rgba)))


def im_from_raw(pic, out, *options, depth=8, map_="rgba"):
    src = tmp("src.raw", pic.raw() if depth == 8 else None)
    run(CONVERT, "-size", f"{pic.w}x{pic.h}", "-depth", str(depth), f"{map_}:{src}", *options, out)


def im_from_raw16(raw, w, h, map_, out, *options):
    src = tmp("src16.raw", raw)
    run(CONVERT, "-endian", "MSB", "-size", f"{w}x{h}", "-depth", "16", f"{map_}:{src}", *options, out)


# ---- PNG ------------------------------------------------------------------------

def make_png():
    w, h = 13, 11  # odd, so that packed rows end inside a byte
    for bits in (1, 2, 4):
        pic = grey(w, h, bits)
        if bits == 1:
            pic.image("L").convert("1").save(path("png_grey1.png"))
        else:
            im_from_raw(pic, "PNG:" + path(f"png_grey{bits}.png"), "-define", "png:color-type=0",
                        "-define", f"png:bit-depth={bits}")
        add(f"png_grey{bits}.png", pic)
    pic = grey(w, h, 8)
    pic.image("L").save(path("png_grey8.png"))
    add("png_grey8.png", pic)
    # A transparent level in a tRNS chunk.
    pic = grey(w, h, 4, lambda x, y, k: 0 if k == 5 else 255)
    pic.image("L").save(path("png_grey8_trns.png"), transparency=levels(4)[5])
    add("png_grey8_trns.png", pic)
    raw, pic = sixteen(w, h, 1)
    Image.frombytes("I;16B", (w, h), raw).convert("I").save(path("png_grey16.png"))
    im = Image.open(path("png_grey16.png"))
    assert im.mode.startswith("I"), im.mode
    add("png_grey16.png", pic)
    pic = smooth(w, h, ring_alpha(w, h))
    pic = Picture(w, h, lambda x, y: (pic.rgba[y * w + x][1],) * 3 + (pic.rgba[y * w + x][3],))
    pic.image("LA").save(path("png_greyalpha8.png"))
    add("png_greyalpha8.png", pic)
    raw, pic = sixteen(w, h, 2)
    rgba16 = b"".join(raw[i:i + 2] * 3 + raw[i + 2:i + 4] for i in range(0, len(raw), 4))
    im_from_raw16(rgba16, w, h, "rgba", "PNG:" + path("png_greyalpha16.png"),
                  "-define", "png:color-type=4", "-define", "png:bit-depth=16")
    add("png_greyalpha16.png", pic, pil_tolerance=1)  # Pillow drops the low byte

    pic = smooth(w, h)
    pic.image("RGB").save(path("png_rgb8.png"))
    add("png_rgb8.png", pic)
    key = pic.rgba[3 * w + 4][:3]
    trns = Picture(w, h, lambda x, y: pic.rgba[y * w + x][:3] + ((0 if pic.rgba[y * w + x][:3] == key else 255),))
    pic.image("RGB").save(path("png_rgb8_trns.png"), transparency=key)
    add("png_rgb8_trns.png", trns)
    raw, pic16 = sixteen(w, h, 3)
    im_from_raw16(raw, w, h, "rgb", "PNG48:" + path("png_rgb16.png"))
    add("png_rgb16.png", pic16, pil_tolerance=1)  # Pillow drops the low byte
    pic = smooth(w, h, ring_alpha(w, h))
    pic.image().save(path("png_rgba8.png"))
    add("png_rgba8.png", pic)
    raw, pic16 = sixteen(w, h, 4)
    im_from_raw16(raw, w, h, "rgba", "PNG64:" + path("png_rgba16.png"))
    add("png_rgba16.png", pic16, pil_tolerance=1)  # Pillow drops the low byte

    for bits in (1, 2, 4, 8):
        pic, im, _ = palette_picture(w, h, min(1 << bits, 200))
        im.save(path(f"png_palette{bits}.png"), bits=bits)
        add(f"png_palette{bits}.png", pic)
    # Palette with a tRNS chunk giving each entry its own alpha.
    pic, im, alphas = palette_picture(w, h, 12, lambda i: (i * 23) % 256)
    im.save(path("png_palette8_trns.png"), transparency=bytes(alphas))
    add("png_palette8_trns.png", pic)

    # Interlaced (Adam7), large enough for all seven passes to hold pixels.
    pic = smooth(19, 17, ring_alpha(19, 17))
    im_from_raw(pic, "PNG32:" + path("png_rgba8_interlaced.png"), "-interlace", "PNG")
    add("png_rgba8_interlaced.png", pic)
    pic = grey(19, 17, 2)
    im_from_raw(pic, "PNG:" + path("png_grey2_interlaced.png"), "-interlace", "PNG",
                "-define", "png:color-type=0", "-define", "png:bit-depth=2")
    add("png_grey2_interlaced.png", pic)
    raw, pic16 = sixteen(19, 17, 3)
    im_from_raw16(raw, 19, 17, "rgb", "PNG48:" + path("png_rgb16_interlaced.png"), "-interlace", "PNG")
    add("png_rgb16_interlaced.png", pic16, pil_tolerance=1)  # Pillow drops the low byte


# ---- JPEG -----------------------------------------------------------------------

def cmyk_to_rgba(c, m, y, k):
    def light(a, b):  # (255 - a)(255 - b) / 255, rounded
        return ((255 - a) * (255 - b) + 127) // 255
    return (light(c, k), light(m, k), light(y, k), 255)


def strip_adobe(data):
    """The JPEG without its APP14 "Adobe" segment."""
    at = data.find(b"\xff\xee")
    assert at > 0 and data[at + 4:at + 9] == b"Adobe"
    length = struct.unpack(">H", data[at + 2:at + 4])[0]
    return data[:at] + data[at + 2 + length:]


def make_jpeg():
    # Largest difference from the source: chroma at half resolution moves the edges of
    # these gradients by up to 10 levels, full resolution by up to 5.
    tol, full = 12, 6
    pic = gentle(16, 16)
    pic.image("RGB").save(path("jpeg_baseline420.jpg"), quality=95)
    add("jpeg_baseline420.jpg", pic, tol)
    odd = gentle(21, 13)
    ppm = tmp("src.ppm")
    odd.image("RGB").save(ppm)
    for name, options, t in (("jpeg_baseline444.jpg", ["-sample", "1x1"], full),
                             ("jpeg_progressive.jpg", ["-progressive"], tol),
                             ("jpeg_restart.jpg", ["-restart", "1B"], tol),
                             ("jpeg_arithmetic.jpg", ["-arithmetic"], tol)):
        run(CJPEG, "-quality", "95", *options, "-outfile", path(name), ppm)
        add(name, odd, t)
    pic = gentle(16, 16)
    pic.image("RGB").save(path("jpeg_progressive420.jpg"), quality=95, progressive=True)
    add("jpeg_progressive420.jpg", pic, tol)
    im_from_raw(odd, path("jpeg_imagemagick422.jpg"), "-quality", "95", "-sampling-factor", "2x1")
    add("jpeg_imagemagick422.jpg", odd, tol)
    pic = Picture(16, 16, lambda x, y: (x * 16 + y // 2,) * 3 + (255,))
    pic.image("L").save(path("jpeg_grey.jpg"), quality=95)
    add("jpeg_grey.jpg", pic, full)

    # CMYK: Pillow writes the Adobe marker and stores 255 minus each ink amount.
    inks = [((x * 16) % 256, (y * 16) % 256, ((x + y) * 8) % 256, (x * y) % 64)
            for y in range(16) for x in range(16)]
    im = Image.new("CMYK", (16, 16))
    im.putdata(inks)
    buffer = io.BytesIO()
    im.save(buffer, "JPEG", quality=95)
    with open(path("jpeg_cmyk_adobe.jpg"), "wb") as f:
        f.write(buffer.getvalue())
    add("jpeg_cmyk_adobe.jpg", Picture(16, 16, lambda x, y: cmyk_to_rgba(*inks[y * 16 + x])), full)
    # Without the marker the stored values are read as they are: each is 255 minus the ink.
    with open(path("jpeg_cmyk_plain.jpg"), "wb") as f:
        f.write(strip_adobe(buffer.getvalue()))
    add("jpeg_cmyk_plain.jpg",
        Picture(16, 16, lambda x, y: cmyk_to_rgba(*(255 - v for v in inks[y * 16 + x]))), full,
        "Adobe segment removed from Pillow's file", pil_check=False)


# ---- BMP ------------------------------------------------------------------------

def bmp_rows_reversed_top_down(data):
    """A bottom-up uncompressed BMP turned top-down: negative height, rows reversed."""
    offset = struct.unpack("<I", data[10:14])[0]
    w, h = struct.unpack("<ii", data[18:26])
    bpp = struct.unpack("<H", data[28:30])[0]
    stride = (w * bpp + 31) // 32 * 4
    rows = [data[offset + r * stride: offset + (r + 1) * stride] for r in range(h)]
    head = bytearray(data[:offset])
    head[22:26] = struct.pack("<i", -h)
    return bytes(head) + b"".join(reversed(rows))


def rle4_encode(indexes, w, h):
    """RLE4 rows, bottom-up: encoded runs of two alternating indexes, literal runs of 3
    to 5 pixels (padded to 16 bits), end of line, a jump over the start of the top row,
    and the end of the picture."""
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = indexes[y * w:(y + 1) * w]
        x = 0
        if y == 0:
            out += bytes([0, 2, 3, 0])  # right by 3, down by 0: those pixels are skipped
            x = 3
        while x < w:
            left = w - x
            if left >= 3 and (x // 4) % 2 == 0:
                n = min(left, 5)
                lit = row[x:x + n] + [0]
                data = bytes(lit[i] << 4 | lit[i + 1] for i in range(0, n, 2))
                out += bytes([0, n]) + data + (b"\0" if len(data) % 2 else b"")
            else:
                n = 1
                while n < min(left, 255) and row[x + n] == row[x + n % 2]:
                    n += 1
                second = row[x + 1] if n > 1 else 0
                out += bytes([n, row[x] << 4 | second])
            x += n
        out += bytes([0, 0])
    out[-2:] = bytes([0, 1])
    return bytes(out)


def make_bmp():
    w, h = 13, 11
    pic = grey(w, h, 1)
    pic.image("L").convert("1").save(path("bmp_1.bmp"))
    add("bmp_1.bmp", pic)
    pic, im, _ = palette_picture(w, h, 16)
    im.save(tmp("p16.png"))
    run(CONVERT, tmp("p16.png"), "-colors", "16", "BMP3:" + path("bmp_4.bmp"))
    assert struct.unpack("<H", open(path("bmp_4.bmp"), "rb").read()[28:30])[0] == 4
    add("bmp_4.bmp", pic)
    pic, im, _ = palette_picture(w, h, 200)
    im.save(path("bmp_8.bmp"))
    add("bmp_8.bmp", pic)
    im.save(tmp("p200.png"))
    run(CONVERT, tmp("p200.png"), "-compress", "RLE", "BMP3:" + path("bmp_rle8.bmp"))
    assert struct.unpack("<I", open(path("bmp_rle8.bmp"), "rb").read()[30:34])[0] == 1
    add("bmp_rle8.bmp", pic)
    run(CONVERT, tmp("p200.png"), "BMP2:" + path("bmp_core8.bmp"))
    assert struct.unpack("<I", open(path("bmp_core8.bmp"), "rb").read()[14:18])[0] == 12
    add("bmp_core8.bmp", pic)

    # 16 bits: 5 (or 6) bits a channel. ImageMagick keeps floor(v * top / 255) of a level v,
    # and the exact level of k is round(k * 255 / top): the source uses the levels that
    # both agree on.
    def kept(bits):
        top = (1 << bits) - 1
        return [v for v in levels(bits) if v * top // 255 == round(v * top / 255)]
    for subtype, bits in (("RGB555", (5, 5, 5)), ("RGB565", (5, 6, 5))):
        lv = [kept(b) for b in bits]
        pic = Picture(w, h, lambda x, y: (lv[0][(x * 3) % len(lv[0])], lv[1][(y * 5 + x) % len(lv[1])],
                                          lv[2][(x + y * 7) % len(lv[2])], 255))
        im_from_raw(pic, "BMP:" + path(f"bmp_16_{subtype.lower()}.bmp"), "-alpha", "off",
                    "-define", f"bmp:subtype={subtype}")
        add(f"bmp_16_{subtype.lower()}.bmp", pic, pil_tolerance=4)  # Pillow shifts, not scales

    pic = smooth(w, h)
    pic.image("RGB").save(path("bmp_24.bmp"))
    add("bmp_24.bmp", pic)
    with open(path("bmp_24_topdown.bmp"), "wb") as f:
        f.write(bmp_rows_reversed_top_down(open(path("bmp_24.bmp"), "rb").read()))
    add("bmp_24_topdown.bmp", pic, note="rows of Pillow's bmp_24 reversed, height negated",
        pil_check=False)
    run(CONVERT, path("bmp_24.bmp"), "BMP2:" + path("bmp_core24.bmp"))
    add("bmp_core24.bmp", pic)

    pic = smooth(w, h, ring_alpha(w, h))
    im_from_raw(pic, "BMP:" + path("bmp_32_bitfields.bmp"))  # version 5 header with an alpha mask
    add("bmp_32_bitfields.bmp", pic)
    pic.image().save(path("bmp_32_alpha.bmp"))  # Pillow: BI_RGB, the fourth byte is alpha
    add("bmp_32_alpha.bmp", pic, pil_check=False)
    clear = smooth(w, h, lambda x, y: 0)
    clear.image().save(path("bmp_32_zero_alpha.bmp"))
    add("bmp_32_zero_alpha.bmp", smooth(w, h), pil_check=False)

    pic, im, _ = palette_picture(w, h, 16)
    bits = rle4_encode(list(im.getdata()), w, h)
    palette = im.getpalette()[:48]
    table = b"".join(bytes([palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0]) for i in range(16))
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 2, len(bits), 2835, 2835, 16, 0)  # BI_RLE4
    with open(path("bmp_rle4.bmp"), "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + info + table + bits)
    jumped = Picture(w, h, lambda x, y: (0, 0, 0, 0) if y == 0 and x < 3 else pic.rgba[y * w + x])
    add("bmp_rle4.bmp", jumped, note="RLE4 rows written by this script (no encoder here writes them)",
        pil_check=False)


# ---- Icons ----------------------------------------------------------------------

def ico_entries(data):
    count = struct.unpack("<H", data[4:6])[0]
    return [struct.unpack("<BBBBHHII", data[6 + 16 * i: 22 + 16 * i]) for i in range(count)]


def icon_mask_span(data, index=0):
    """(start, end) of an entry's AND mask: after the header, palette and colour rows."""
    w, h, _, _, _, _, length, offset = ico_entries(data)[index]
    header = struct.unpack("<IiiHHI", data[offset:offset + 20])
    w, bpp = header[1], header[4]
    h = header[2] // 2
    colours = struct.unpack("<I", data[offset + 32:offset + 36])[0] or (1 << bpp if bpp <= 8 else 0)
    start = offset + 40 + 4 * colours + (w * bpp + 31) // 32 * 4 * h
    return start, start + (w + 31) // 32 * 4 * h


def make_ico():
    w = h = 16
    binary = binary_alpha(w, h)
    # icotool takes the depth that the distinct colours need, a transparent one counting
    # as one more: the 1-bit icon is opaque, the others leave a colour for transparency.
    for bits, count, clear in ((1, 2, False), (4, 15, True), (8, 200, True)):
        pic, im, _ = palette_picture(w, h, count)
        src = Picture(w, h, lambda x, y: pic.rgba[y * w + x] if not clear or binary(x, y) else (0, 0, 0, 0))
        src.image().save(tmp("src.png"))
        run(ICOTOOL, "-c", "-b", str(bits), "-o", path(f"ico_{bits}.ico"), tmp("src.png"))
        assert ico_entries(open(path(f"ico_{bits}.ico"), "rb").read())[0][5] == bits
        add(f"ico_{bits}.ico", src)
    pic = smooth(w, h, binary)
    pic.image().save(tmp("src.png"))
    run(ICOTOOL, "-c", "-b", "24", "-o", path("ico_24.ico"), tmp("src.png"))
    add("ico_24.ico", pic)

    pic = smooth(w, h, ring_alpha(w, h))
    pic.image().save(tmp("src.png"))
    run(ICOTOOL, "-c", "-o", path("ico_32.ico"), tmp("src.png"))
    add("ico_32.ico", pic)
    data = bytearray(open(path("ico_32.ico"), "rb").read())
    start, end = icon_mask_span(data)
    assert end == len(data)
    data[start:end] = bytes(end - start)
    with open(path("ico_32_zero_mask.ico"), "wb") as f:
        f.write(data)
    add("ico_32_zero_mask.ico", pic, note="icotool's ico_32 with its AND mask cleared", pil_check=False)
    # Alpha all zero: the mask (icotool's: alpha at most 127 is transparent) decides.
    data = bytearray(open(path("ico_32.ico"), "rb").read())
    offset = ico_entries(data)[0][7]
    for i in range(w * h):
        data[offset + 40 + 4 * i + 3] = 0
    with open(path("ico_32_zero_alpha.ico"), "wb") as f:
        f.write(data)
    masked = Picture(w, h, lambda x, y: pic.rgba[y * w + x][:3] + ((255 if pic.rgba[y * w + x][3] > 127 else 0),))
    add("ico_32_zero_alpha.ico", masked, note="icotool's ico_32 with every alpha byte cleared",
        pil_check=False)
    run(ICOTOOL, "-c", "-o", path("ico_png.ico"), "-r", tmp("src.png"))
    add("ico_png.ico", pic)

    # Several sizes and depths: the 32 x 32 entry with the most colours is shown.
    sizes = {}
    for s in (16, 32, 48):
        sizes[s] = smooth(s, s, ring_alpha(s, s))
        sizes[s].image().save(tmp(f"s{s}.png"))
    p32, im32, _ = palette_picture(32, 32, 16)
    im32.save(tmp("p32.png"))
    run(ICOTOOL, "-c", "-o", path("ico_sizes.ico"), tmp("s16.png"), tmp("p32.png"), tmp("s48.png"),
        tmp("s32.png"), "-r", tmp("s48.png"))
    add("ico_sizes.ico", sizes[32], pil_check=False)
    run(CONVERT, tmp("s16.png"), tmp("s48.png"), tmp("s32.png"), path("ico_imagemagick.ico"))
    add("ico_imagemagick.ico", sizes[32], pil_check=False)

    # An entry without its mask, directly followed by another entry's bytes.
    solid = smooth(32, 32)
    solid.image().save(tmp("o32.png"))
    run(ICOTOOL, "-c", "-b", "24", "-o", tmp("two.ico"), tmp("o32.png"), tmp("s16.png"))
    data = open(tmp("two.ico"), "rb").read()
    start, end = icon_mask_span(data, 0)
    second = ico_entries(data)[1]
    assert end == second[7]
    out = bytearray(data[:start] + data[end:])
    struct.pack_into("<I", out, 6 + 8, start - ico_entries(data)[0][7])  # first entry's length
    struct.pack_into("<I", out, 22 + 12, start)  # second entry's offset
    with open(path("ico_24_nomask.ico"), "wb") as f:
        f.write(out)
    add("ico_24_nomask.ico", solid, note="icotool's two-entry icon with the first entry's mask removed",
        pil_check=False)


# ---- GIF ------------------------------------------------------------------------

def make_gif():
    pic, im, _ = palette_picture(13, 11, 16)
    im.save(path("gif_pillow.gif"))
    add("gif_pillow.gif", pic)
    clear = 5
    pic, im, _ = palette_picture(19, 17, 32, lambda i: 0 if i == clear else 255)
    im.save(path("gif_transparent.gif"), transparency=clear)
    add("gif_transparent.gif", pic)
    pic, im, _ = palette_picture(19, 17, 64)
    im.save(tmp("p.png"))
    run(CONVERT, tmp("p.png"), "-interlace", "GIF", path("gif_interlaced.gif"))
    add("gif_interlaced.gif", pic)


os.makedirs(path("ref"), exist_ok=True)
make_png()
make_jpeg()
make_bmp()
make_ico()
make_gif()
with open(path("manifest.txt"), "w") as f:
    f.write("# file ref width height tolerance note (made by scripts/make-picture-fixtures.sh)\n")
    f.write("\n".join(manifest) + "\n")
print(f"{len(manifest)} fixtures in {OUT}")
