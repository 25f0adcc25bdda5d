#!/usr/bin/env bash
# Builds and installs the release player with g++ and with clang++, plays every scenario of content/Scenarios
# with each installed player on its installed content, from outside the source tree, and compares each log
# with the scenario's reviewed log, tests/e2e/golden/<Scenario>.log (the default scenario's is training.log,
# the one the end-to-end test compares: the player run without arguments).
#   commands/check-determinism.sh            check; the installs and logs of a run stay in build/determinism
#   commands/check-determinism.sh --update   write the logs over the reviewed ones once both compilers
#                                            agree; review them with git diff before committing
set -euo pipefail
cd "$(dirname "$0")/.."
source commands/quietly.sh

update=false
case "${1-}" in
  "") ;;
  --update) update=true ;;
  *) echo "Usage: commands/check-determinism.sh [--update]" >&2; exit 2 ;;
esac

commands/setup.sh clang
golden=$PWD/tests/e2e/golden
work=$PWD/build/determinism
logs=$work/logs
compilers=(gcc clang)
rm -rf "$work"
mkdir -p "$logs" "$work/run"
for compiler in "${compilers[@]}"; do
  quietly cmake --preset "release-$compiler"
  quietly cmake --build --preset "release-$compiler"
  quietly cmake --install "build/release-$compiler" --prefix "$work/$compiler"
done

passed=0
failed=0
# Compares two logs; on a difference shows its start on standard error.
same() {
  cmp -s "$1" "$2" && return 0
  diff -u "$1" "$2" | head -n 20 >&2 || true
  return 1
}
scenarios=(content/Scenarios/*.json)
# The players run in a folder of their own, so that nothing of the source tree is found by accident.
cd "$work/run"
for scenario in "${scenarios[@]}"; do
  name=$(basename "$scenario" .json)
  log=$name
  [ "$name" = Default ] && log=training
  ran=true
  for compiler in "${compilers[@]}"; do
    content=$work/$compiler/share/loto/content
    arguments=(--scenario "$content/Scenarios/$name.json")
    if [ "$name" = Default ]; then
      arguments=()
      [ -f "$content/Scenarios/Default.json" ] || { echo "the $compiler install has no $content" >&2; exit 1; }
    fi
    if ! "$work/$compiler/bin/loto-player" "${arguments[@]}" > "$logs/$log.$compiler.log" \
        2> "$logs/$log.$compiler.errors"; then
      echo "$scenario: the $compiler player failed:" >&2
      cat "$logs/$log.$compiler.errors" >&2
      ran=false
    fi
  done
  if ! $ran; then
    failed=$((failed + 1))
  elif $update; then
    if same "$logs/$log.gcc.log" "$logs/$log.clang.log"; then
      cp "$logs/$log.gcc.log" "$golden/$log.log"
      passed=$((passed + 1))
    else
      echo "$scenario: the g++ and clang++ logs differ (above); $golden/$log.log is left as it was" >&2
      failed=$((failed + 1))
    fi
  else
    for compiler in "${compilers[@]}"; do
      if same "$golden/$log.log" "$logs/$log.$compiler.log"; then
        passed=$((passed + 1))
      else
        echo "$scenario: the $compiler player's log differs from $golden/$log.log (above)" >&2
        failed=$((failed + 1))
      fi
    done
  fi
done
echo "determinism: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
