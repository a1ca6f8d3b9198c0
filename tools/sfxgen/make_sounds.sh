#!/usr/bin/env bash
# Regenerates content/Resources/Audio from the synthesizer. Needs oggenc (Debian package
# vorbis-tools); the game build does not: the encoded files are committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/sfxgen}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRS_BUILD_TESTS=OFF \
  -DRS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target sfxgen >/dev/null
wav="$(mktemp -d)"
trap 'rm -rf "$wav"' EXIT
"$build/tools/sfxgen/sfxgen" "$wav"
dest="$root/content/Resources/Audio"
mkdir -p "$dest/Music"
while IFS= read -r -d '' file; do
  name="${file#"$wav"/}"
  name="${name%.wav}"
  # Effects are short: a higher quality costs little. Music is most of the bytes.
  quality=3
  case "$name" in Music/*) quality=0 ;; esac
  oggenc -Q -q "$quality" -o "$dest/$name.ogg" "$file"
done < <(find "$wav" -name '*.wav' -print0)
du -ch "$dest"/*.ogg "$dest"/Music/*.ogg | tail -1
