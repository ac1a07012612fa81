#!/usr/bin/env python3
"""Makes the three keyboard-layout fonts from DejaVu Sans.

Each font draws, for the keys of a US keyboard, the letters of one layout: the
character codes stay ASCII (what the user types and what is stored), only the
glyphs behind them change. ORVE1 keeps the Latin glyphs, ORVR1 draws the
phonetic Cyrillic layout (letters on the keys of their Latin sound) and ORVR2
the standard Cyrillic typewriter layout (JCUKEN).

The fonts are renamed as the DejaVu/Bitstream Vera licence asks of modified
fonts; the copyright and licence records are kept.

Usage: make_layout_fonts.py SOURCE.ttf KEY_TABLE OUTPUT_DIR

KEY_TABLE is src/fonts/KeyboardLayoutKeys.def.
"""

import ast
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# What the fonts must be able to draw: printable ASCII, Latin-1, Cyrillic and
# the common punctuation. Everything else is left out to keep the files small.
KEPT_RANGES = [
    (0x0020, 0x007E),
    (0x00A0, 0x00FF),
    (0x0400, 0x045F),
    (0x2010, 0x2027),
    (0x2116, 0x2116),
]


def pairs(keys, letters):
    if len(keys) != len(letters):
        raise ValueError("key and letter rows differ in length: %r %r" % (keys, letters))
    return dict(zip(keys, letters))


LINE = re.compile(r"^\s*LAYOUT_KEYS\((.*)\)\s*$")


def read_layouts(table):
    """The key rows of src/fonts/KeyboardLayoutKeys.def, which the program's keyboard
    pictures are drawn from as well: {family: {key: letter}}."""
    layouts = {}
    with open(table, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            match = LINE.match(line)
            if not match:
                if line.strip() and not line.lstrip().startswith("//"):
                    raise ValueError("%s:%d: not a LAYOUT_KEYS line" % (table, number))
                continue
            family, keys, letters = ast.literal_eval("(" + match.group(1) + ")")
            layouts.setdefault(family, {}).update(pairs(keys, letters))
    return layouts


# ORVE1 keeps the Latin glyphs: it has no rows in the table.
FAMILIES = ["ORVE1", "ORVR1", "ORVR2"]


def kept_unicodes():
    codes = []
    for first, last in KEPT_RANGES:
        codes.extend(range(first, last + 1))
    return codes


def load_subset(source):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.legacy_kern = True
    options.hinting = True
    # FontForge's timestamp table means nothing to the font system.
    options.drop_tables += ["FFTM"]
    # The source's own dates keep the output the same from build to build.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=kept_unicodes())
    subsetter.subset(font)
    return font


def rename(font, family):
    names = font["name"]
    # The typographic family records would name DejaVu Sans again.
    names.names = [n for n in names.names if n.nameID not in (16, 17, 21, 22)]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6):
            names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 2:
            names.setName("Regular", 2, record.platformID, record.platEncID, record.langID)


def remap(font, layout):
    cmap = font["cmap"]
    # Only the Unicode subtables are kept: the Macintosh byte table would still
    # show the Latin glyphs on the remapped keys.
    cmap.tables = [t for t in cmap.tables if t.isUnicode()]
    best = cmap.getBestCmap()
    glyphs = {}
    for key, letter in layout.items():
        glyph = best.get(ord(letter))
        if glyph is None:
            raise ValueError("source font has no glyph for U+%04X" % ord(letter))
        glyphs[ord(key)] = glyph
    for table in cmap.tables:
        table.cmap.update(glyphs)


def make(source, family, layout, out_dir):
    font = load_subset(source)
    rename(font, family)
    remap(font, layout)
    target = os.path.join(out_dir, family + ".ovf")
    partial = target + ".part"
    font.save(partial)
    os.replace(partial, target)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, table, out_dir = argv[1], argv[2], argv[3]
    layouts = read_layouts(table)
    os.makedirs(out_dir, exist_ok=True)
    for family in FAMILIES:
        make(source, family, layouts.get(family, {}), out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
