#!/usr/bin/python3
"""Writes the fallback fonts the labels draw with when DejaVuSans lacks a glyph.

    /usr/bin/python3 tools/fonts/make_fonts.py                 # from assets/I18n/*.txt
    /usr/bin/python3 tools/fonts/make_fonts.py --tables DIR    # from other tables

Run it again whenever a language table changes, then check with the coverage tool
(build/release/tools/fonts/font_coverage assets). It reads Debian's Noto fonts
(fonts-noto-core, fonts-noto-cjk; scripts/setup installs them with python3-fonttools) and
writes into assets/fonts/:

- NotoSansDevanagari.ttf, NotoSansDevanagari-Bold.ttf: the whole Devanagari block with every
  layout feature kept, so conjuncts and vowel signs shape for any Hindi text.
- NotoSansJP.otf, NotoSansSC.otf: the Japanese and Simplified Chinese faces of Noto Sans CJK,
  cut to the characters the tables use (the Japanese table's to the Japanese face, every
  other table's to the Chinese face) plus CJK punctuation, full-width forms and, for the
  Japanese face, all kana. Han characters take a different form in each language, so the
  game picks the face order from the language shown (TextRasterizer::setLanguage). The full faces are 20 MB; the cut ones
  a few hundred kB, which the browser download can carry.

A character DejaVuSans already draws is left out of the CJK faces (the labels use DejaVu for it).
The output is deterministic for the same tables and fonts.
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
NOTO_CORE = pathlib.Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
DEJAVU = ROOT / "assets" / "fonts" / "DejaVuSans.ttf"
JAPANESE_TABLE = "jp"

DEVANAGARI = set(range(0x0900, 0x0980)) | {0x200C, 0x200D, 0x25CC, 0x20B9}
# CJK punctuation, full-width ASCII and signs, and 直, whose Japanese and Chinese forms
# differ, so the face order can be seen.
CJK_BASE = set(range(0x3000, 0x3040)) | set(range(0xFF01, 0xFF61)) | set(range(0xFFE0, 0xFFE7)) | {0x76F4}
KANA = set(range(0x3040, 0x3100)) | set(range(0x31F0, 0x3200))


def table_texts(path):
    """The texts of a table (key=text lines; # comments and lines without = skipped)."""
    texts = []
    for line in path.read_text(encoding="utf-8").replace("\r\n", "\n").split("\n"):
        if line.startswith("#") or "=" not in line:
            continue
        texts.append(line.split("=", 1)[1].replace("\\n", "\n"))
    return texts


def face_index(collection, wanted):
    for i, font in enumerate(collection.fonts):
        if font["name"].getDebugName(4) == wanted:
            return i
    sys.exit(f"make_fonts: {NOTO_CJK} holds no face named {wanted}")


def cut(source, out, codepoints, font_number=0):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    options.font_number = font_number
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    # Fixed timestamps keep the files byte-identical across runs.
    font["head"].modified = font["head"].created
    subset.save_font(font, str(out), options)
    print(f"make_fonts: {out}: {len(codepoints)} characters, {out.stat().st_size // 1024} kB")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tables", type=pathlib.Path, default=ROOT / "assets" / "I18n")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "fonts")
    args = parser.parse_args()
    for needed in (NOTO_CORE / "NotoSansDevanagari-Regular.ttf", NOTO_CJK, DEJAVU):
        if not needed.is_file():
            sys.exit(f"make_fonts: {needed} is missing (scripts/setup installs the Noto fonts)")

    dejavu = set(TTFont(str(DEJAVU))["cmap"].getBestCmap())
    japanese, chinese = set(), set()
    tables = sorted(args.tables.glob("*.txt")) if args.tables.is_dir() else []
    for table in tables:
        chars = {ord(c) for text in table_texts(table) for c in text if ord(c) >= 0x80}
        chars -= dejavu | DEVANAGARI
        (japanese if table.stem == JAPANESE_TABLE else chinese).update(chars)
    print(f"make_fonts: {len(tables)} tables in {args.tables}")

    args.out.mkdir(parents=True, exist_ok=True)
    for weight in ("Regular", "Bold"):
        name = "NotoSansDevanagari" + ("" if weight == "Regular" else "-Bold") + ".ttf"
        cut(NOTO_CORE / f"NotoSansDevanagari-{weight}.ttf", args.out / name, DEVANAGARI)

    collection = TTCollection(str(NOTO_CJK))
    jp_face = face_index(collection, "Noto Sans CJK JP")
    sc_face = face_index(collection, "Noto Sans CJK SC")
    jp_cmap = set(collection.fonts[jp_face]["cmap"].getBestCmap())
    sc_cmap = set(collection.fonts[sc_face]["cmap"].getBestCmap())
    # A Japanese character the Japanese face lacks falls through to the Chinese face.
    chinese |= japanese - jp_cmap
    cut(NOTO_CJK, args.out / "NotoSansJP.otf", (CJK_BASE | KANA | japanese) & jp_cmap, jp_face)
    cut(NOTO_CJK, args.out / "NotoSansSC.otf", (CJK_BASE | chinese) & sc_cmap, sc_face)


if __name__ == "__main__":
    main()
