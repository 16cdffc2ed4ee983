#!/usr/bin/env bash
# Installs what Lirvan needs, builds the executable and runs the end-to-end journeys on
# private Xvfb desktops. Usage: tests/e2e/run.sh [build-folder] [journey...]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$here/scripts/install-deps.sh"
build="${1:-$here/build}"
shift || true
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target Lirvan -j"$(nproc)"
exec /usr/bin/python3 "$here/tests/e2e/run.py" "$build/bookkeeping/Lirvan" "$@"
