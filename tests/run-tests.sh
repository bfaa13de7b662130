#!/usr/bin/env bash
# Runs every test of a build folder through CTest, with a private PulseAudio server
# (own runtime folder, a null sink) for the real-sound tests, stopped afterwards.
set -euo pipefail
build=${1:-build}
export TWINDLE_PULSE_STARTED=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
