#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short time (CI) or longer.
#   usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-30}"
BUILD="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DSWINGSHOT_FUZZ=ON -DSWINGSHOT_TESTS=OFF \
  -DSWINGSHOT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j8 --target fuzz_protocol_decoder fuzz_room_server
for target in fuzz_protocol_decoder fuzz_room_server; do
  corpus="$BUILD/corpus-$target"
  mkdir -p "$corpus"
  echo "fuzz.sh: $target for ${SECONDS_PER_TARGET}s"
  "$BUILD/fuzz/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=8192 -timeout=10 \
    -print_final_stats=1 "$corpus" "$ROOT/fuzz/corpus/protocol"
done
