#!/usr/bin/env python3
"""Check order.tsv and bands.txt: format, uniqueness, ids, bands, judgement lists."""
import os, re, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
from build import read_list, BAND, ALLOWED_UPPER  # noqa: E402

raw = open(os.path.join(HERE, "order.tsv"), "rb").read()
errors = []
if b"\r" in raw:
    errors.append("order.tsv must have LF line ends only")
rows = [l.split("\t") for l in raw.decode("utf-8").split("\n") if l]
words = [r[1] for r in rows]
if len(rows) < 6000:
    errors.append(f"only {len(rows)} words")
for i, r in enumerate(rows, 1):
    if len(r) != 4:
        errors.append(f"line {i}: {len(r)} columns"); continue
    rank, w, p, g = r
    if rank != str(i):
        errors.append(f"line {i}: rank {rank}")
    if g != str((i - 1) // BAND + 1):
        errors.append(f"line {i}: grade {g}")
    if not re.fullmatch(r"[NVADCP]+", p) or len(set(p)) != len(p):
        errors.append(f"line {i}: pumsa {p!r}")
    if not (re.fullmatch(r"[a-z]+", w) or w in ALLOWED_UPPER):
        errors.append(f"line {i}: id {w!r}")
    if len(w) == 1 and w not in ("a", "I"):
        errors.append(f"line {i}: single letter {w!r}")
dups = {w for w in words if words.count(w) > 1}
if dups:
    errors.append(f"duplicates: {sorted(dups)}")
bad = set(words) & set(read_list("exclude.txt"))
if bad:
    errors.append(f"excluded words present: {sorted(bad)}")
bad = set(words) & set(read_list("fold_forms.txt"))
if bad:
    errors.append(f"folded forms present: {sorted(bad)}")
missing = [w for w in dict.fromkeys(read_list("core.txt")) if w not in words[:400]]
if missing:
    errors.append(f"core words not in the first 400: {missing}")
bands = open(os.path.join(HERE, "bands.txt"), encoding="utf-8").read().split()
want = [f"{s}-{min(s + BAND - 1, len(rows))}" for s in range(1, len(rows) + 1, BAND)]
if bands != want:
    errors.append("bands.txt does not match the order")
for e in errors:
    print("FAIL:", e)
print(f"{len(rows)} words, {len(bands)} bands: {'ok' if not errors else str(len(errors)) + ' problems'}")
sys.exit(1 if errors else 0)
