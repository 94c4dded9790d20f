#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets with the packaged clang into build-fuzz and runs each for a short
# while (30 s unless FUZZ_SECONDS says otherwise) on its corpus in fuzz/corpus; exits non-zero
# when a target does not build or finds a crash, a leak or a hang. The long runs are `make fuzz`
# and then the targets in build-fuzz/bin by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DVESTRA_FUZZ=ON \
    -DBUILD_TESTING=OFF -DVESTRA_BENCH=OFF
fi
targets=(fuzz_descriptor fuzz_json fuzz_reply fuzz_update_answer)
cmake --build build-fuzz --target "${targets[@]}"
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  corpus="fuzz/corpus/$name"
  # New inputs go to a scratch folder; the committed corpus only seeds the run.
  scratch="$(mktemp -d)"
  echo "== $target: ${seconds}s on $corpus"
  "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$scratch" "$corpus"
  rm -rf "$scratch"
done
