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


def doubled(width, height, rows):
    """Each pixel as a square of four: sharp on screens of two device pixels
    to the CSS pixel, and the same picture where there is one."""
    out = []
    for row in rows:
        wide = bytearray(len(row) * 2)
        for i in range(0, len(row), 3):
            wide[2 * i:2 * i + 3] = wide[2 * i + 3:2 * i + 6] = row[i:i + 3]
        out += [bytes(wide), bytes(wide)]
    return width * 2, height * 2, out


def ink_on_paper(rows, paper, ink, new_paper, new_ink):
    """Lettering of one ink on paper, put in other colours: each pixel's share
    of ink (its antialiased edges too) is kept, so the letters stay smooth."""
    span = [p - i for p, i in zip(paper, ink)]
    channel = max(range(3), key=lambda c: abs(span[c]))  # the one that tells ink from paper best
    out = []
    for row in rows:
        line = bytearray(len(row))
        for at in range(0, len(row), 3):
            share = min(1.0, max(0.0, (paper[channel] - row[at + channel]) / span[channel]))
            for c in range(3):
                line[at + c] = round(new_paper[c] + (new_ink[c] - new_paper[c]) * share)
        out.append(bytes(line))
    return out


def backdrop(width, height, rows, paper, new_paper):
    """The paper around a drawing (every pixel of its colour reached from the
    edge) in another colour; the same colour inside the drawing stays."""
    grid = [bytearray(row) for row in rows]
    paper, new_paper = bytes(paper), bytes(new_paper)
    todo = [(x, y) for x in range(width) for y in (0, height - 1)] + [(x, y) for y in range(height) for x in (0, width - 1)]
    while todo:
        x, y = todo.pop()
        if not (0 <= x < width and 0 <= y < height) or grid[y][3 * x:3 * x + 3] != paper:
            continue
        grid[y][3 * x:3 * x + 3] = new_paper
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return [bytes(row) for row in grid]
