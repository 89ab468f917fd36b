#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (ASan and UBSan on) and runs each one for a
# while over its seed corpus plus generated seeds: deep nesting (100,000 levels) and inputs of
# about 1 MB. The targets run side by side. Fails when any target finds a crash, a hang or a
# runaway allocation; its input is kept in the build folder with the command that replays it.
#   scripts/fuzz.sh [seconds per target, default 20] [build dir, default build-fuzz]
# Without clang++ (scripts/setup.sh --test installs it) the run is skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
dir="${2:-$root/build-fuzz}"
targets=(sheet_reader save_record settings_merge prefab_loader)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found (scripts/setup.sh --test installs it); skipped"
  exit 0
fi

if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOLBANE_FUZZ=ON -DMOLBANE_TESTS=OFF -DMOLBANE_BENCH=OFF -DMOLBANE_SDL=OFF >/dev/null
fi
if ! cmake --build "$dir" --parallel --target "${targets[@]/#/fuzz_}" >"$dir/fuzz-build.log" 2>&1; then
  grep -E -A5 'error|FAILED' "$dir/fuzz-build.log" | head -n 40
  echo "fuzz: the build failed (whole log: $dir/fuzz-build.log)"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Seeds too large to keep in the repository, the same on every run (in a subshell without
# pipefail: `yes` ends on the broken pipe once `head` has enough).
repeat() { yes -- "$1" | head -n "$2" | tr -d '\n'; }
generate() (
  set +o pipefail
  t="$1" out="$2"
  case "$t" in
    sheet_reader)
      cp "$root/assets/sheets/dictionary.tsv" "$out/big_dictionary.tsv"
      repeat $'#\t' 500000 >"$out/big_one_line_many_columns.tsv"
      yes $'#\tword\t1\tN\t1\t\xEB\xA7\x90\tword\r' | head -n 40000 >"$out/big_many_short_lines.tsv"
      head -c 1000000 /dev/zero | tr '\0' '\t' >"$out/big_tabs.tsv"
      ;;
    save_record | settings_merge | prefab_loader)
      head -c 100000 /dev/zero | tr '\0' '[' >"$out/deep_arrays.json"
      repeat '{"a":' 100000 >"$out/deep_objects.json"
      { printf '{"links":'; repeat '{"links":' 100000; } >"$out/deep_objects_named.json"
      { printf '{"children":['; repeat '{"children":[' 50000; } >"$out/deep_children.json"
      { printf '{"_verNumber":"'; head -c 1000000 /dev/zero | tr '\0' 'x'; printf '"}'; } >"$out/big_string.json"
      { printf '{"m_Stage_ClearInfo":['; repeat '{"m_LevelNumber":1,"m_ClearGrade":3},' 25000; printf '{}]}'; } \
        >"$out/big_array.json"
      { printf '{"name":"Wide","children":['; repeat "{\"name\":\"$(head -c 1000 /dev/zero | tr '\0' 'n')\"}," 1000
        printf '{}]}'; } >"$out/big_wide_tree.json"
      ;;
  esac
)

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, side by side"
pids=()
for t in "${targets[@]}"; do
  corpus="$work/$t"
  findings="$dir/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp "$root/fuzz/corpus/$t/"* "$corpus/"
  generate "$t" "$corpus"
  # First every seed once, whole; then the fuzzing proper on inputs of at most 8 KB (the big
  # seeds enter it cut to that size), where most runs per second find most.
  (cd "$work" && export TMPDIR="$work" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 &&
    "$dir/fuzz_$t" -runs=0 -rss_limit_mb=2048 -timeout=60 -artifact_prefix="$findings/" "$corpus" &&
    "$dir/fuzz_$t" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus") >"$work/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  findings="$dir/findings/$t"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t: no crash ($runs inputs)"
  else
    failed=1
    echo "fuzz: $t: FAILED"
    grep -E 'ERROR|SUMMARY|check failed|==[0-9]+==|#[0-9]+ 0x' "$work/$t.log" | head -n 40 || true
    for a in $(grep -o "$findings[^ ]*" "$work/$t.log" | sort -u); do
      [[ -f "$a" ]] && echo "fuzz:   replay: $dir/fuzz_$t $a"
    done
    cp "$work/$t.log" "$dir/findings/$t.log"
    echo "fuzz:   whole log: $dir/findings/$t.log"
  fi
done
exit "$failed"
