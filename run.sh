#!/usr/bin/env bash
# Sets everything up, builds Tarnwick and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec ./build/tarnwick "$@"
