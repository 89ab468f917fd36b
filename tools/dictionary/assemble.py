#!/usr/bin/env python3
"""Builds assets/sheets/dictionary.tsv from the teaching order and the written meanings.

order.tsv gives rank, word and parts of speech; meanings/*.tsv give the meanings per rank.
Words without meanings (skipped as unsuitable while writing) are dropped; grades are the
500-word bands of the final order. The sheet uses CR LF line ends and "#" record lines.
Senses in every language are joined with a bare comma: the screens put ", " between them themselves.
"""
import glob
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "assets", "sheets", "dictionary.tsv")
BAND = 500


def read_order():
    rows = []
    with open(os.path.join(HERE, "order.tsv"), encoding="utf-8") as f:
        for line in f:
            rank, word, pumsa, _grade = line.rstrip("\n").split("\t")
            rows.append((int(rank), word, pumsa))
    return rows


def read_meanings():
    meanings = {}
    for path in sorted(glob.glob(os.path.join(HERE, "meanings", "*.tsv"))):
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line:
                    continue
                cols = line.split("\t")
                if len(cols) != 7:
                    sys.exit(f"{path}:{n}: expected 7 columns, found {len(cols)}")
                rank = int(cols[0])
                meanings[rank] = [unicodedata.normalize("NFC", c.strip()) for c in cols[1:]]
    return meanings


def has_hangul(piece):
    return any("\uac00" <= ch <= "\ud7a3" for ch in piece)


def korean(word, text):
    """Senses joined by bare commas; pieces without Hangul (digits such as "10") are dropped."""
    pieces = [p.strip() for p in text.split(",")]
    kept = [p for p in pieces if has_hangul(p)]
    if len(kept) != len(pieces):
        print(f"  {word}: dropped Korean pieces without Hangul: {[p for p in pieces if not has_hangul(p)]}")
    return ",".join(kept)


def senses(text):
    """Every language stores its senses the same way: trimmed pieces joined by bare commas."""
    return ",".join(p.strip() for p in text.split(",") if p.strip())


def main():
    order = read_order()
    meanings = read_meanings()
    lines = [
        "Molbane dictionary: the teaching order. Word level N is record N.",
        "Columns: #, id (English word), grade (500-word band), pumsa (N noun, V verb, A adjective, "
        "D adverb, P/C function word), simpleNumber (rank in the teaching order), meanKorea "
        "(senses separated by commas), meanEnglish (short gloss), meanJapan, meanChina, meanSpain.",
        "Built by tools/dictionary/assemble.py from tools/dictionary/order.tsv and meanings/.",
        "",
    ]
    kept = 0
    seen = set()
    for rank, word, pumsa in order:
        m = meanings.get(rank)
        if not m:
            continue
        if m[0] != word:
            sys.exit(f"rank {rank}: meanings are for '{m[0]}', the order has '{word}'")
        if word in seen:
            continue
        _, ko, en, ja, zh, es = m
        ko = korean(word, ko)
        ja, zh, es = senses(ja), senses(zh), senses(es)
        if not ko:
            print(f"  {word}: no Korean meaning with Hangul; dropped")
            continue
        seen.add(word)
        kept += 1
        grade = (kept - 1) // BAND + 1
        lines.append("\t".join(["#", word, str(grade), pumsa, str(kept), ko, en, ja, zh, es]))
    with open(OUT, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    print(f"dictionary.tsv: {kept} words ({len(order) - kept} of the order without meanings)")


if __name__ == "__main__":
    main()
