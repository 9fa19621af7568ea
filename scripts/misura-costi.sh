#!/usr/bin/env bash
# Measures what the tests cost and writes it to tests/costi/, from which the build groups the cases
# into CTest entries of about equal cost and gives every entry its COST (tests/GruppiTest.cmake):
# every test executable whose cases CTest runs in groups is run whole once, its cases' times read
# from gtest's JSON report (tests/CostiCasi.cmake), and the entries CTest runs whole (the X-server
# checks, the demo's walk, the benchmarks' quick runs, ...) are timed by CTest. It runs as many at
# once as the test command does. Commit the files it writes; the next build groups by them.
# With test executables named (`bash scripts/misura-costi.sh test_frame`), only their cases are
# measured again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
lavori="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
misure="$PWD/build/costi"
rm -rf "$misure"
mkdir -p "$misure" tests/costi

# The grouped executables, from the files the build wrote for CTest: "<name> <path>" per line.
find build/tests -name '*_gruppi.cmake' ! -name '*_gruppi_include.cmake' | sort | while read -r gruppi; do
  nome="$(basename "$gruppi" _gruppi.cmake)"
  eseguibile="$(grep -m1 -o '^add_test(\[==\[[^]]*\]==\] \[==\[[^]]*\]==\]' "$gruppi" | sed 's/.*\[==\[\([^]]*\)\]==\]$/\1/')"
  if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qxF "$nome"; then
    echo "$nome $eseguibile"
  fi
done > "$misure/eseguibili.txt"
if [ ! -s "$misure/eseguibili.txt" ]; then
  echo "No such grouped test executable in build/ (or configured with ORVALDA_TEST_PER_CASO=ON): $*" >&2
  exit 1
fi

# Runs one executable whole and writes its cost file; a failed case is timed all the same.
misura() {
  local nome="$1" eseguibile="$2"
  local inizio fine
  inizio=$(date +%s%N)
  if ! ORVALDA_IMPIANTI_SUITE="$misure/$nome.impianti" "$eseguibile" --gtest_output="json:$misure/$nome.json" \
      > "$misure/$nome.log" 2>&1; then
    echo "$nome: some case did not pass (build/costi/$nome.log)" >&2
  fi
  fine=$(date +%s%N)
  if [ ! -s "$misure/$nome.json" ]; then
    echo "$nome: no report written, tests/costi/$nome.txt kept as it was" >&2
    return 0
  fi
  cmake -D "NOME=$nome" -D "REPORT=$misure/$nome.json" -D "IMPIANTI=$misure/$nome.impianti" \
    -D "DURATA=$(( (fine - inizio) / 1000000 ))" -D "DESTINAZIONE=tests/costi/$nome.txt" -P tests/CostiCasi.cmake
  echo "$nome: $(( (fine - inizio) / 1000000 )) ms"
}
export -f misura
export misure
xargs -P "$lavori" -L 1 bash -c 'misura "$0" "$1"' < "$misure/eseguibili.txt"
if [ $# -gt 0 ]; then
  echo "Written: tests/costi/ (the executables named)"
  exit 0
fi

# The entries CTest runs whole: every entry but the groups, timed by CTest.
sed -n 's/^add_test(\[==\[\([^]]*\)\]==\].*/\1/p' $(find build/tests -name '*_gruppi.cmake' ! -name '*_gruppi_include.cmake') \
  | sort > "$misure/gruppi.txt"
numeri="$(ctest --test-dir build -N | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p' \
  | while read -r numero voce; do grep -qxF "$voce" "$misure/gruppi.txt" || printf ',%s' "$numero"; done)"
touch "$misure/voci.log"
if [ -n "$numeri" ]; then
  ctest --test-dir build -j "$lavori" -I "0,0,0$numeri" | tee "$misure/voci.log" || true
fi
{
  echo "# Milliseconds each entry CTest runs whole took, written by scripts/misura-costi.sh and read by"
  echo "# tests/CMakeLists.txt (the entries' COST)."
  # CTest's "12.34 sec" as milliseconds.
  sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .* \([0-9]*\)\.\([0-9]*\) sec$/\1 \2\3/p' "$misure/voci.log" \
    | awk '{ printf "voce %s %d\n", $1, $2 * 10 }' | sort
} > tests/costi/voci.txt
echo "Written: tests/costi/"
