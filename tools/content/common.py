"""Shared helpers of the content generators: paths, the text-file rules and
byte-stable picture output."""
import io
import os

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.environ.get("SHARPEYES_CONTENT_OUT", os.path.join(REPO, "content"))

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
CJK_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_BLACK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Black.ttc"
# Face index 2 of the collections is the Simplified Chinese face.
CJK_SC = 2


def _check_cell(text, where):
    for bad in ("\t", "\n", "\r", "\ufeff"):
        if bad in text:
            raise SystemExit(f"{where}: cell holds {bad!r}")


def write_table(path, columns, rows):
    """Tab-separated table: header line, one row per line, LF only, no BOM."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["\t".join(columns)]
    for row in rows:
        cells = [str(row.get(c, "")) for c in columns]
        for c, cell in zip(columns, cells):
            _check_cell(cell, f"{path} row {row.get('id')} column {c}")
        lines.append("\t".join(cells))
    with open(path, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))


def write_kv(path, pairs):
    """Key-value file: exactly "key = value" per line, LF only, no BOM."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    seen = set()
    lines = []
    for key, value in pairs:
        if key in seen:
            raise SystemExit(f"{path}: key {key} twice")
        seen.add(key)
        if "=" in key or key != key.strip() or not key:
            raise SystemExit(f"{path}: bad key {key!r}")
        _check_cell(value, f"{path} key {key}")
        lines.append(f"{key} = {value}")
    with open(path, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))


def save_png(im, path):
    """PNG without time stamps or text chunks, maximum compression."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    buf = io.BytesIO()
    im.save(buf, "PNG", optimize=True)
    data = buf.getvalue()
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)
