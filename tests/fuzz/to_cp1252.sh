#!/bin/sh
# Writes the Windows-1252 form of a UTF-8 source (clang has no -fexec-charset for it).
# Usage: to_cp1252.sh SOURCE OUTPUT
# A character without a Windows-1252 byte is dropped: in a literal the ordinary build already
# refuses it, so only comments can hold one.
set -e
iconv -f UTF-8 -t UTF-8 "$1" >/dev/null
mkdir -p "$(dirname "$2")"
iconv -c -f UTF-8 -t WINDOWS-1252 "$1" >"$2.tmp"
mv "$2.tmp" "$2"
