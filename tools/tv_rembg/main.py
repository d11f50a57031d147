#!/usr/bin/env python3
"""Frees a picture of its background: main.py SOURCE RESULT.

RESULT is written as a four-channel PNG whose alpha channel marks the kept object. The
rembg package is used when it can be imported (pip install "rembg[cpu]"); otherwise
OpenCV's GrabCut, seeded with the picture less a thin border, separates the object.
"""
import sys


def with_rembg(source, result):
    import rembg  # noqa: F401  (raises ImportError when missing)
    with open(source, "rb") as f:
        data = f.read()
    out = rembg.remove(data)
    with open(result, "wb") as f:
        f.write(out)


def with_grabcut(source, result):
    import cv2
    import numpy as np

    picture = cv2.imread(source, cv2.IMREAD_UNCHANGED)
    if picture is None:
        raise SystemExit("cannot read " + source)
    # GrabCut takes 8-bit samples only: a 16-bit picture keeps its high bytes.
    if picture.dtype == np.uint16:
        picture = (picture >> 8).astype(np.uint8)
    elif picture.dtype != np.uint8:
        picture = cv2.normalize(picture, None, 0, 255, cv2.NORM_MINMAX).astype(np.uint8)
    if picture.ndim == 2:
        picture = cv2.cvtColor(picture, cv2.COLOR_GRAY2BGR)
    elif picture.shape[2] == 4:
        picture = cv2.cvtColor(picture, cv2.COLOR_BGRA2BGR)
    height, width = picture.shape[:2]
    border = max(1, min(width, height) // 50)
    mask = np.zeros((height, width), np.uint8)
    background = np.zeros((1, 65), np.float64)
    foreground = np.zeros((1, 65), np.float64)
    rect = (border, border, max(1, width - 2 * border), max(1, height - 2 * border))
    cv2.grabCut(picture, mask, rect, background, foreground, 5, cv2.GC_INIT_WITH_RECT)
    kept = np.where((mask == cv2.GC_FGD) | (mask == cv2.GC_PR_FGD), 255, 0).astype(np.uint8)
    out = cv2.cvtColor(picture, cv2.COLOR_BGR2BGRA)
    out[:, :, 3] = kept
    if not cv2.imwrite(result, out):
        raise SystemExit("cannot write " + result)


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: main.py SOURCE RESULT")
    source, result = argv[1], argv[2]
    try:
        import rembg  # noqa: F401
    except ImportError:
        with_grabcut(source, result)
        return 0
    with_rembg(source, result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
