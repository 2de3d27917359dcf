#!/usr/bin/python3
"""Makes the pseudo-language en@pseudo from the words' template.

Every text becomes its English in accented letters, each line 40 % longer,
within brackets: "Open the file" reads "[Óþéñ ţĥé ƒíĺé ĺóŕéṁ]" (and each
word of a list that ";" ends, as a desktop entry's Keywords, so). A text that
escapes the catalog then shows as plain English, and a control too narrow
for a longer language shows clipped. What must stay as it is, stays: the
C-format placeholders (%s, %1$s, %%), the line ends, the access key
after "&", markup, the names of file formats, programs and options, and
file names.

    tools/pseudo_po.py TEMPLATE.pot OUT.po
"""

import math
import re
import sys

import polib

ACCENTED = str.maketrans(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "áƀçďéƒĝĥíĵķĺṁñóþɋŕšţúṽŵẋýžÁƁÇĎÉƑĜĤÍĴĶĹṀÑÓÞɊŔŠŢÚṼŴẊÝŽ",
)
# What fills each line out to its longer length: accented, so that it reads
# as no English word itself.
FILLER = " ĺóŕéṁ íþšúṁ ďóĺóŕ šíţ áṁéţ"
GROWTH = 1.4

# The parts of a text that are no words to translate.
KEPT = re.compile(
    "|".join(
        [
            r"%%|%(?:\d+\$)?[-+ #0']*\d*(?:\.\d+)?[a-zA-Z]",  # C-format placeholders
            r"<[^<>]*>",  # markup
            r"&&|&\S",  # a literal "&", or the access key after "&"
            r"https?://\S+",
            # file formats and the programs that read them, and the program
            r"\b(?:CG15|SpColour|MultiFont|FPA|FlashBackup|Tintwright|tintwright(?:-cli)?)\b",
            r"(?<![\w.-])--?[A-Za-z][\w-]*",  # options
            # file names (Dnp.prf, ColourStyle.fpa, *.smg) and endings (.Bak)
            r"(?<![\w.])[\w*+-]*\.[A-Za-z][A-Za-z0-9]{0,4}\b",
        ]
    )
)


def accented(words):
    """`words` in accented letters, but for the parts that stay as they are."""
    out, at = [], 0
    for kept in KEPT.finditer(words):
        out.append(words[at : kept.start()].translate(ACCENTED))
        out.append(kept.group())
        at = kept.end()
    out.append(words[at:].translate(ACCENTED))
    return "".join(out)


def filler(count):
    return "".join(FILLER[i % len(FILLER)] for i in range(count))


def pseudo(text):
    """The pseudo-language's form of `text`."""
    # Whitespace at either end stays outside the brackets: a text that
    # ends in a line end must still end in one (msgfmt --check holds it).
    match = re.fullmatch(r"(\s*)(.*?)(\s*)", text, re.DOTALL)
    lead, body, trail = match.groups()
    if not body:
        return text
    # A list that each ";" ends (a desktop entry's Keywords) stays a list.
    if re.fullmatch(r"(?:[^;\n]+;){2,}", body):
        return lead + "".join(pseudo(item) + ";" for item in body.split(";")[:-1]) + trail
    lines = re.split(r"(\r?\n)", body)
    for i in range(0, len(lines), 2):  # the odd ones are line ends
        line = lines[i]
        if line:
            lines[i] = accented(line) + filler(math.ceil(len(line) * GROWTH) - len(line))
    return lead + "[" + "".join(lines) + "]" + trail


def main():
    template, out = sys.argv[1:]
    catalog = polib.pofile(template)
    catalog.metadata.update(
        {
            "PO-Revision-Date": "2027-01-01 00:00+0000",
            "Last-Translator": "tools/pseudo_po.py",
            "Language-Team": "en@pseudo, made from the template",
            "Language": "en@pseudo",
            "Content-Type": "text/plain; charset=UTF-8",
            "Plural-Forms": "nplurals=2; plural=(n != 1);",
        }
    )
    catalog.metadata_is_fuzzy = False
    for entry in catalog:
        if entry.msgid_plural:
            entry.msgstr_plural = {0: pseudo(entry.msgid), 1: pseudo(entry.msgid_plural)}
        else:
            entry.msgstr = pseudo(entry.msgid)
    catalog.save(out)


if __name__ == "__main__":
    main()
