"""The images of an Xcursor file as the benchmarks compare them: one tuple
per image in table order, (nominal size, width, height, x hot, y hot,
delay in ms, pixel bytes), read from the file's table of contents
(Xcursor(3)). Imported by the bench scripts' checks that two ways of
building give the same cursors."""
import struct


def images(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<I", data, 12)[0]
    result = []
    for i in range(count):
        position = struct.unpack_from("<I", data, 16 + 12 * i + 8)[0]
        header = struct.unpack_from("<9I", data, position)
        w, h = header[4], header[5]
        result.append((header[2], w, h, header[6], header[7], header[8],
                       data[position + 36:position + 36 + 4 * w * h]))
    return result
