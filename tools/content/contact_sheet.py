#!/usr/bin/python3
"""Lays pictures out on one sheet for a quick look: contact_sheet.py out.png files..."""
import sys
from PIL import Image

files = sys.argv[2:]
cell, cols = 104, 16
rows = (len(files) + cols - 1) // cols
sheet = Image.new("RGBA", (cols * cell, rows * cell), (120, 170, 200, 255))
for k, path in enumerate(files):
    im = Image.open(path).convert("RGBA")
    x, y = (k % cols) * cell, (k // cols) * cell
    sheet.alpha_composite(im, (x + (cell - im.width) // 2, y + (cell - im.height) // 2))
sheet.save(sys.argv[1])
