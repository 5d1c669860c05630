#!/usr/bin/python3
"""The game's icon for the desktop's menus, in the icon theme's sizes:
icons/sharp-eyes-N.png (N x N). The installed package puts them into the
hicolor theme; the game itself does not read them.

The same look as the start menu: the title's sun yellow, the studio's eyes
and the title's magnifier, on a rounded tile.
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw as D  # noqa: E402
from common import CONTENT, save_png  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def master():
    """The 256-point picture every size is scaled from."""
    tile = D.blob(256, 256, ((255, 232, 110), (250, 190, 40)), radius=56, outline=8, shadow=False)
    D.paste_center(tile, D.emoji("👀", 176), 128, 120)
    D.paste_center(tile, D.emoji("🔍", 92), 190, 190)
    return D.finish(tile)


def main():
    big = master()
    for size in SIZES:
        im = big if size == big.width else big.resize((size, size), Image.LANCZOS)
        save_png(im, os.path.join(CONTENT, "icons", f"sharp-eyes-{size}.png"))
    print(f"icons: {len(SIZES)} sizes")


if __name__ == "__main__":
    main()
