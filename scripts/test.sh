#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [--sanitize]
#   --sanitize   build in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
SANITIZE=""
BUILD_DIR=build
EXCLUDE=()
if [ "${1:-}" = "--sanitize" ]; then
  SANITIZE="--sanitize"
  BUILD_DIR=build-asan
  # The end-to-end tests play in real time with real key and pointer events under software
  # rendering, timed for a normal build; once, unsanitized, is enough.
  EXCLUDE=(-E "^e2e_")
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
bash scripts/build.sh $SANITIZE "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "${EXCLUDE[@]}"
