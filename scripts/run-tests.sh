#!/usr/bin/env bash
# Sets up a Debian 12 machine if needed, builds the plug-ins and the tests,
# and runs the whole test suite.
#
#   scripts/run-tests.sh              the release build in ./build
#   scripts/run-tests.sh thread       the suite under ThreadSanitizer (./build-tsan)
#   scripts/run-tests.sh address      under AddressSanitizer and UBSan (./build-asan)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
sanitizer="${1:-}"

"$top/scripts/install-packages.sh"

# Light optimisation and line tables only: enough for readable reports, and
# the instrumented JUCE modules still build in reasonable time on two cores.
sanitized=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DTARNWELL_BUILD_PLUGINS=OFF)

case "$sanitizer" in
    "")
        build="${TARNWELL_BUILD_DIR:-$top/build}"
        options=(-DCMAKE_BUILD_TYPE=Release)
        ;;
    thread)
        build="$top/build-tsan"
        options=("${sanitized[@]}" -DTARNWELL_SANITIZER=thread)
        export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/tests/sanitizers/tsan.supp"
        ;;
    address)
        build="$top/build-asan"
        options=("${sanitized[@]}" -DTARNWELL_SANITIZER=address)
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp"
        ;;
    *)
        echo "usage: $0 [thread|address]" >&2
        exit 2
        ;;
esac

cmake -S "$top" -B "$build" -G Ninja "${options[@]}"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
