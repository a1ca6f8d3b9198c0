#!/bin/sh
# install_test.sh CMAKE BUILD_DIR: installs BUILD_DIR into a temporary prefix, moves the
# prefix (the content must be found relative to the executable, not where it was built) and
# runs the installed game headless.
set -eu
cmake=$1
build=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/rs_install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$tmp/built" >"$tmp/install.log" || {
  cat "$tmp/install.log" >&2
  fail "cmake --install"
}
mv "$tmp/built" "$tmp/prefix"
p=$tmp/prefix
for f in bin/ropeswarm share/ropeswarm/content/layers.json share/ropeswarm/content/shaders \
  share/applications/ropeswarm.desktop share/icons/hicolor/256x256/apps/ropeswarm.png; do
  [ -e "$p/$f" ] || fail "missing $f"
done
grep -qx 'Exec=ropeswarm' "$p/share/applications/ropeswarm.desktop" || fail "desktop entry Exec"
grep -qx 'Icon=ropeswarm' "$p/share/applications/ropeswarm.desktop" || fail "desktop entry Icon"

# A scene only the installed content has: listing it proves which folder the game reads.
scenes=$p/share/ropeswarm/content/Resources/Scenes
some=$(ls "$scenes" | head -n 1)
cp "$scenes/$some" "$scenes/InstalledOnly.json"
cd "$tmp"
"$p/bin/ropeswarm" --list-scenes >"$tmp/list.txt" || fail "installed --list-scenes"
grep -qx InstalledOnly "$tmp/list.txt" || fail "installed game does not read its installed content"
"$build/app/ropeswarm" --list-scenes >"$tmp/dev.txt" || fail "build-tree --list-scenes"
grep -q . "$tmp/dev.txt" || fail "build-tree game lists no scenes"
if grep -qx InstalledOnly "$tmp/dev.txt"; then fail "build-tree game reads the installed content"; fi

# --content wins over the installed folder; a folder without content is refused.
cp -R "$p/share/ropeswarm/content" "$tmp/other"
mv "$tmp/other/Resources/Scenes/InstalledOnly.json" "$tmp/other/Resources/Scenes/FlagOnly.json"
"$p/bin/ropeswarm" --content "$tmp/other" --list-scenes >"$tmp/flag.txt" || fail "--content"
grep -qx FlagOnly "$tmp/flag.txt" || fail "--content folder not read"
if grep -qx InstalledOnly "$tmp/flag.txt"; then fail "--content ignored"; fi
mkdir "$tmp/empty"
for bad in "$tmp/empty" "$tmp/nowhere"; do
  status=0
  "$p/bin/ropeswarm" --content "$bad" --headless --frames 1 2>"$tmp/err.txt" || status=$?
  [ "$status" = 2 ] || fail "--content $bad: status $status, expected 2"
  grep -q -- "--content" "$tmp/err.txt" || fail "--content $bad: no error message"
done

# The installed game plays headless.
"$p/bin/ropeswarm" --headless --autoplay --frames 120 --data-dir "$tmp/data" \
  --trace "$tmp/trace.jsonl" >"$tmp/run.txt" 2>&1 || {
  cat "$tmp/run.txt" >&2
  fail "installed game run"
}
lines=$(wc -l <"$tmp/trace.jsonl")
[ "$lines" -eq 120 ] || fail "trace has $lines lines, expected 120"
echo "installed game ran 120 frames from $p"
