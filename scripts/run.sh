#!/usr/bin/env bash
# Installs what Lirvan needs, builds it and starts it from its own program folder
# (default ~/Lirvan): the accounts live beside the executable, the labels files in the
# folder it is started from, so both survive rebuilds. The printed statement, written in
# that folder too, shows the picture Propos.jpg installed beside it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
build="$here/build-release"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Lirvan -j"$(nproc)"
dest="${LIRVAN_HOME:-$HOME/Lirvan}"
mkdir -p "$dest"
install -m 755 "$build/bookkeeping/Lirvan" "$dest/Lirvan"
install -m 644 "$here/forms/Propos.jpg" "$dest/Propos.jpg"
cd "$dest"
exec ./Lirvan
