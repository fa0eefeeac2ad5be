#!/usr/bin/env bash
# Fuzzes for SECONDS (default 60) in build-fuzz/, shared by three targets: the
# command argument readers, the bridge's reading of byte arrays against the
# whole JSON parser, and the script-message road against it. All take the JSON
# dictionary fuzz/json.dict.
# Exits non-zero when the fuzzer finds a crash, a leak or undefined behaviour;
# the failing input is then left in build-fuzz/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz
# The libraries under test are instrumented too, so coverage guides the search through them.
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZUMELI_BUILD_SHELL=OFF -DZUMELI_BUILD_BENCHMARKS=OFF -DZUMELI_BUILD_FUZZERS=ON \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" --target commands_fuzzer byte_arguments_fuzzer script_message_fuzzer -j "${JOBS:-$(nproc)}"

# New inputs go to a corpus of the build, so the seeds in fuzz/corpus stay as written.
mkdir -p "$build/fuzz-artifacts"
for target in commands_fuzzer byte_arguments_fuzzer script_message_fuzzer; do
  mkdir -p "$build/fuzz-corpus/$target"
  "$build/fuzz/$target" -max_total_time="$((seconds / 3))" -timeout=10 -rss_limit_mb=2048 -dict=fuzz/json.dict \
    -artifact_prefix="$build/fuzz-artifacts/$target-" "$build/fuzz-corpus/$target" fuzz/corpus
done
