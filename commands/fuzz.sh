#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, address and undefined-behaviour sanitizers) and
# runs each of them, side by side, for SECONDS seconds, seeded from content/ with the format's dictionary.
# Installs clang and its fuzzer runtime when run as root, otherwise prints the line to run. Exits non-zero
# when a target finds an input that fails; the input is left in build/fuzz/findings/<target>/, to be
# mended and then kept in fuzz/regression/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: commands/fuzz.sh SECONDS}

commands/setup.sh clang-14 libclang-rt-14-dev

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DLOTO_FUZZ=ON -DLOTO_SANITIZE=ON -DLOTO_BUILD_TESTS=OFF -DLOTO_BUILD_BENCHMARKS=OFF >/dev/null
targets=(json content launch scenario)
cmake --build "$build" --target $(printf 'loto_fuzz_%s_fuzzer ' "${targets[@]}")

status=0
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  # Seeds: every content file (scenarios for the scenario target) and every input kept as a regression.
  if [ "$target" = scenario ]; then find content/Scenarios -name '*.json' -exec cp {} "$corpus/" \;
  else find content -name '*.json' -exec sh -c 'cp "$1" "$2/$(echo "$1" | tr / _)"' _ {} "$corpus" \;; fi
  cp fuzz/regression/"$target"/* "$corpus/" 2>/dev/null || true
  nice -n 10 "$build/fuzz/loto_fuzz_${target}_fuzzer" "$corpus" -dict=fuzz/content.dict \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result=passed; else result=failed; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo '?')
  coverage=$(grep -o 'cov: [0-9]*' "$build/$target.log" | tail -1 | grep -o '[0-9]*' || echo '?')
  echo "fuzz $target: $result, $runs runs, $coverage edges covered (log: $build/$target.log)"
done
exit $status
