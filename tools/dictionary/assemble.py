#!/usr/bin/env python3
"""Builds assets/sheets/dictionary.tsv from the teaching order and the written meanings.

order.tsv gives rank, word and parts of speech; meanings/*.tsv give the meanings, keyed by
word, so that a new order never separates a word from its meaning. Grades are the 500-word
bands of the final order. The sheet uses CR LF line ends and "#" record lines.
Senses in every language are joined with a bare comma: the screens put ", " between them themselves.
"""
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from build import read_meanings  # noqa: E402
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "assets", "sheets", "dictionary.tsv")
BAND = 500


def read_order():
    rows = []
    with open(os.path.join(HERE, "order.tsv"), encoding="utf-8") as f:
        for line in f:
            rank, word, pumsa, _grade, _band = line.rstrip("\n").split("\t")
            rows.append((int(rank), word, pumsa))
    return rows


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
        if word not in meanings:
            sys.exit(f"rank {rank}: '{word}' has no meaning in meanings/")
        if word in seen:
            continue
        ko, en, ja, zh, es = meanings[word][1]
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
