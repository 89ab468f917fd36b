#!/usr/bin/env python3
"""Check order.tsv, bands.txt and meanings/: format, uniqueness, ids, bands, judgement lists."""
import os, re, sys
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
from build import read_list, read_merges, read_meanings, BAND, BANDS, ALLOWED_UPPER  # noqa: E402

raw = open(os.path.join(HERE, "order.tsv"), "rb").read()
errors = []
if b"\r" in raw:
    errors.append("order.tsv must have LF line ends only")
rows = [l.split("\t") for l in raw.decode("utf-8").split("\n") if l]
words = [r[1] for r in rows]
if len(rows) < 6000:
    errors.append(f"only {len(rows)} words")
band_of = {}
last_band = 0
band_rank = {name: n for n, name in BANDS.items()}
for i, r in enumerate(rows, 1):
    if len(r) != 5:
        errors.append(f"line {i}: {len(r)} columns"); continue
    rank, w, p, g, b = r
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
    if b not in band_rank:
        errors.append(f"line {i}: band {b!r}")
    elif band_rank[b] < last_band:
        errors.append(f"line {i}: band {b} after a later band")
    else:
        last_band = band_rank[b]
    band_of[w] = b
seen = set()
dups = sorted({w for w in words if w in seen or seen.add(w)})
if dups:
    errors.append(f"duplicates: {dups}")
lower = defaultdict(list)
for w in words:
    lower[w.lower()].append(w)
clash = [v for v in lower.values() if len(v) > 1 and not set(v) & ALLOWED_UPPER]
if clash:
    errors.append(f"ids that differ only in case: {clash}")
for name in ("exclude.txt", "fold_forms.txt"):
    bad = set(words) & set(read_list(name))
    if bad:
        errors.append(f"words from {name} present: {sorted(bad)}")
bad = set(words) & set(read_merges())
if bad:
    errors.append(f"merged variants present: {sorted(bad)}")
missing = [w for w in dict.fromkeys(read_list("core.txt")) if w not in words[:400]]
if missing:
    errors.append(f"core words not in the first 400: {missing}")
early = [w for w in read_list("mature.txt") if band_of.get(w, "exam") != "exam"]
if early:
    errors.append(f"mature words before the exam band: {early}")
themed = [w for w in read_list("themes.txt") if w in band_of and band_of[w] != "primary"]
if themed:
    errors.append(f"themed words outside the primary band: {themed}")
meanings = read_meanings()
unused = sorted(set(meanings) - set(words) - set(read_merges()) - set(read_list("fold_forms.txt"))
                - set(read_list("exclude.txt")))
if unused:
    errors.append(f"meanings for words not in the order: {unused}")
for w, (name, cols) in meanings.items():
    ko, en, ja, zh, es = cols
    for lang, text, script in (("Korean", ko, r"[\uac00-\ud7a3]"), ("Japanese", ja, r"[\u3040-\u30ff\u4e00-\u9fff]"),
                               ("Chinese", zh, r"[\u4e00-\u9fff]"), ("Spanish", es, r"[A-Za-zÀ-ɏ]"),
                               ("English", en, r"[A-Za-z]")):
        pieces = [p.strip() for p in text.split(",")] if lang != "English" else [text]
        if any(not p or not re.search(script, p) for p in pieces):
            errors.append(f"{name}: {w}: a {lang} piece is empty or in the wrong script: {text!r}")
    limits = (("Korean", ko, 4), ("Japanese", ja, 3), ("Chinese", zh, 3), ("Spanish", es, 3))
    for lang, text, most in limits:
        pieces = [p.strip() for p in text.split(",")]
        if len(pieces) > most or len(set(pieces)) != len(pieces):
            errors.append(f"{name}: {w}: {lang} needs 1-{most} different pieces: {text!r}")
    if re.search(r"[A-Za-z]", ko.replace("TV", "").replace("CD", "").replace("DVD", "")):
        errors.append(f"{name}: {w}: Latin letters in the Korean meaning: {ko!r}")
    if re.search(r"[\u3040-\u30ff\uac00-\ud7a3]", zh) or re.search(r"[\uac00-\ud7a3]", ja):
        errors.append(f"{name}: {w}: kana or Hangul in the Chinese or Japanese meaning")
    if "〜" in ja or "～" in ja:
        errors.append(f"{name}: {w}: Japanese uses the ASCII tilde ~ like the other languages")
bands = open(os.path.join(HERE, "bands.txt"), encoding="utf-8").read().split()
want = [f"{s}-{min(s + BAND - 1, len(rows))}" for s in range(1, len(rows) + 1, BAND)]
if bands != want:
    errors.append("bands.txt does not match the order")
for e in errors:
    print("FAIL:", e)
counts = defaultdict(int)
for b in band_of.values():
    counts[b] += 1
print(f"{len(rows)} words ({', '.join(f'{counts[b]} {b}' for b in BANDS.values())}), {len(bands)} bands: "
      f"{'ok' if not errors else str(len(errors)) + ' problems'}")
sys.exit(1 if errors else 0)
