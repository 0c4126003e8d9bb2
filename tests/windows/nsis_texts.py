#!/usr/bin/env python3
"""Prints the texts an NSIS installer or uninstaller shows, one per line, as Windows will show them.

    tests/windows/nsis_texts.py <setup.exe>

Reads the installer's header (its pages, messages, language strings and the names of what it
writes) from the program file itself: the first header NSIS places at a 512-byte boundary, then
the LZMA stream of a solid archive, whose first block is the header, its strings in UTF-16LE.
"""
import lzma
import struct
import sys

SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"


def header_of(data):
    at = data.find(SIGNATURE)
    while at >= 0 and (at - 4) % 512 != 0:
        at = data.find(SIGNATURE, at + 1)
    if at < 0:
        sys.exit("no NSIS header found")
    start = at - 4
    header_size = struct.unpack_from("<i", data, start + 20)[0]
    body = data[start + 28:]
    properties, dictionary = body[0], struct.unpack_from("<I", body, 1)[0]
    lc, rest = properties % 9, properties // 9
    lzma_filter = {"id": lzma.FILTER_LZMA1, "dict_size": dictionary, "lc": lc, "lp": rest % 5, "pb": rest // 5}
    block = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[lzma_filter]).decompress(
        body[5:], max_length=header_size + 4)
    if struct.unpack_from("<I", block)[0] != header_size:
        sys.exit("not a solid LZMA installer")
    return block[4:]


def main():
    with open(sys.argv[1], "rb") as f:
        header = header_of(f.read())
    # The strings are the only UTF-16 text in the header; other bytes decode as noise between
    # the NULs and match no expected text.
    for text in header.decode("utf-16le", errors="replace").split("\0"):
        if text.strip():
            sys.stdout.write(text.replace("\r\n", "\\r\\n") + "\n")


main()
