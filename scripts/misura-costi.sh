#!/usr/bin/env bash
# Measures what the tests cost and writes it to tests/costi/, from which the build groups the cases
# into CTest entries of about equal cost and gives every entry its COST (tests/GruppiTest.cmake).
# CTest runs the entries as the test command does, as many at once, in two passes: each grouped
# entry's process writes what its cases took (the tests' main, ORVALDA_TEMPI_CASI: the time less the
# waits for a processor, so the figures do not follow the machine's load), and the entries CTest runs
# whole (the X-server checks, the demo's walk, the benchmarks' quick runs, ...) are timed by CTest. A
# stored figure is written again only where both passes moved it far (tests/CostiCasi.cmake), so
# measuring again, on this machine or another, changes the groups only where the cases changed.
# Commit the files it writes; the next build groups by them.
# With test executables named (`bash scripts/misura-costi.sh test_frame`), only their cases are
# measured again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
lavori="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
misure="$PWD/build/costi"
# Where the grouped entries write their cases' times, and what the build costed them at
# (tests/CMakeLists.txt).
tempi=build/tests/tempi
costi_voci=build/tests/costi-voci
rm -rf "$misure" "$tempi"
mkdir -p "$misure" "$tempi" tests/costi

# The grouped executables measured: every one, or those named.
ls "$costi_voci" 2>/dev/null | sed -n 's/\.txt$//p' | while read -r nome; do
  if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qxF "$nome"; then
    echo "$nome"
  fi
done > "$misure/eseguibili.txt"
if [ ! -s "$misure/eseguibili.txt" ]; then
  echo "No such grouped test executable in build/ (or configured with ORVALDA_TEST_PER_CASO=ON): $*" >&2
  exit 1
fi

# The entries to run: the groups of those executables ("<key> <name>" of each, the key naming its
# file of times), and, when every executable is measured, every entry registered whole.
while read -r nome; do
  sed -n 's/^voce \([^ ]*\) [0-9]* \(.*\)$/\1 \2/p' "$costi_voci/$nome.txt"
done < "$misure/eseguibili.txt" > "$misure/gruppi.txt"
cut -d' ' -f2- "$misure/gruppi.txt" | sort > "$misure/nomi-gruppi.txt"
cat "$costi_voci"/*.txt | sed -n 's/^voce [^ ]* [0-9]* \(.*\)$/\1/p' | sort > "$misure/tutti-i-gruppi.txt"
numeri="$(ctest --test-dir build -N | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p' \
  | while read -r numero voce; do
      if grep -qxF "$voce" "$misure/nomi-gruppi.txt" \
          || { [ $# -eq 0 ] && ! grep -qxF "$voce" "$misure/tutti-i-gruppi.txt"; }; then
        printf ',%s' "$numero"
      fi
    done)"
passate=""
for passata in 1 2; do
  echo "Pass $passata of 2"
  rm -rf "$tempi"
  mkdir -p "$tempi"
  ctest --test-dir build -j "$lavori" -I "0,0,0$numeri" | tee "$misure/ctest-$passata.log" || true
  mv "$tempi" "$misure/$passata"
  # The entries run whole: CTest's "12.34 sec" as milliseconds.
  sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .* \([0-9]*\)\.\([0-9]*\) sec$/\1 \2\3/p' "$misure/ctest-$passata.log" \
    | awk 'NR == FNR { gruppo[$0] = 1; next } !($1 in gruppo) { printf "voce %s %d\n", $1, $2 * 10 }' \
        "$misure/tutti-i-gruppi.txt" - | sort > "$misure/$passata/voci.txt"
  passate="$passate${passate:+;}$misure/$passata"
done
mkdir -p "$tempi"

# Each executable's cost file, from the files of its entries.
while read -r nome; do
  file_misure="$(sed -n "s|^\\($nome\\.[0-9]*\\) .*|\\1.txt|p" "$misure/gruppi.txt" | paste -sd ';')"
  cmake -D "PASSATE=$passate" -D "FILE=$file_misure" -D "DESTINAZIONE=tests/costi/$nome.txt" \
    -P tests/CostiCasi.cmake
done < "$misure/eseguibili.txt"
if [ $# -gt 0 ]; then
  echo "Written: tests/costi/ (the executables named)"
  exit 0
fi
cmake -D "PASSATE=$passate" -D "FILE=voci.txt" -D "DESTINAZIONE=tests/costi/voci.txt" -P tests/CostiCasi.cmake
echo "Written: tests/costi/"
