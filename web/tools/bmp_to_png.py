"""Converts the program's embedded Windows bitmaps (24-bit, or 8-bit with a
palette, uncompressed) to PNG for the page, with nothing but the standard
library."""
import struct
import zlib


def read_bmp(data):
    """Returns (width, height, rows of RGB bytes from the top)."""
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    pixels_at = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression != 0 or bits not in (8, 24):
        raise ValueError("only uncompressed 8- and 24-bit bitmaps are supported")
    palette = []
    if bits == 8:
        colours = struct.unpack_from("<I", data, 46)[0] or 256
        at = 14 + header_size
        palette = [bytes((data[at + 4 * i + 2], data[at + 4 * i + 1], data[at + 4 * i])) for i in range(colours)]
    stride = (width * bits // 8 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = pixels_at + y * stride
        line = data[start:start + width * bits // 8]
        if bits == 24:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::3], line[1::3], line[0::3]
        else:
            rgb = b"".join(palette[i] for i in line)
        rows.append(bytes(rgb))
    if height > 0:  # stored from the bottom row up
        rows.reverse()
    return width, abs(height), rows


def png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def convert(bmp_path):
    with open(bmp_path, "rb") as f:
        return png(*read_bmp(f.read()))
