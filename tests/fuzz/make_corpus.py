#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: one small BMP for every layout the reader supports."""
import os
import struct
import sys

W, H = 3, 2


def row_size(bits):
    return (W * bits + 31) // 32 * 4


def pixels(bits):
    rows = []
    for y in range(H):
        if bits < 8:
            per_byte = 8 // bits
            data = bytearray()
            for x0 in range(0, W, per_byte):
                b = 0
                for k in range(per_byte):
                    b |= (((x0 + k + y) % (1 << bits)) << (8 - bits * (k + 1)))
                data.append(b & 0xFF)
        else:
            data = bytearray()
            for x in range(W):
                v = (x * 0x3F1 + y * 0x7C0F3 + 0x102030) & ((1 << bits) - 1) | (0xFF000000 if bits == 32 else 0)
                data += v.to_bytes(bits // 8, "little")
        rows.append(bytes(data.ljust(row_size(bits), b"\0")))
    return b"".join(rows)


def bmp(bits, info_size=40, compression=0, masks=None, palette_entries=None, height=H, os2=False):
    palette = b""
    if bits <= 8:
        n = palette_entries or (1 << bits)
        entry = 3 if os2 else 4
        palette = b"".join(bytes([(i * 37) & 255, (i * 91) & 255, (i * 53) & 255] + ([] if os2 else [0])) for i in range(n))
    body = pixels(bits)
    if os2:
        info = struct.pack("<IHHHH", 12, W, height & 0xFFFF, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", info_size, W, height, 1, bits, compression, len(body), 2835, 2835, 0, 0)
        extra = b""
        if masks:
            if info_size == 40:
                extra = struct.pack("<III", *masks[:3])
            else:
                info += struct.pack("<IIII", *masks)
        info = info.ljust(info_size, b"\0") if info_size > 40 else info
        info += extra
    offset = 14 + len(info) + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset)
    return header + info + palette + body


def main(directory):
    os.makedirs(directory, exist_ok=True)
    seeds = {
        "1bit.bmp": bmp(1),
        "4bit.bmp": bmp(4),
        "8bit.bmp": bmp(8),
        "8bit_short_palette.bmp": bmp(8, palette_entries=5),
        "16bit_555.bmp": bmp(16),
        "16bit_565_bitfields.bmp": bmp(16, compression=3, masks=(0xF800, 0x07E0, 0x001F)),
        "24bit.bmp": bmp(24),
        "24bit_top_down.bmp": bmp(24, height=-H),
        "32bit.bmp": bmp(32),
        "32bit_v4_alpha.bmp": bmp(32, info_size=108, compression=3,
                                  masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)),
        "32bit_v5.bmp": bmp(32, info_size=124, compression=3,
                            masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)),
        "os2_24bit.bmp": bmp(24, os2=True),
        "os2_8bit.bmp": bmp(8, os2=True),
    }
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus"))
