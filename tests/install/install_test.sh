#!/usr/bin/env bash
# Installs BUILD_DIR into a temporary prefix and checks what a desktop needs: the programs and
# the unit's files side by side, the control library found from the installed editor, the
# desktop entry, its icon and the file kinds, the samples with an environment file naming the
# installed folder; the installed zqcad runs and draws the sample scene.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zq-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

samples=share/zq-ztr-character/samples
for f in bin/zq-ztr-cad bin/zqcad bin/zqztr-unit bin/libzqztr.so bin/zqztrcad.com \
         share/applications/zq-ztr-character.desktop \
         share/icons/hicolor/scalable/apps/zq-ztr-character.svg \
         share/mime/packages/zq-ztr-character.xml \
         $samples/hillside.acg $samples/sky.acg $samples/hillside.acl $samples/sky.acl \
         $samples/hillside.asc $samples/sky.asc $samples/walker.aob $samples/hillside.dpw $samples/hillside.env; do
  [ -s "$prefix/$f" ] || fail "$f is missing"
done
for f in bin/zq-ztr-cad bin/zqcad bin/zqztr-unit; do [ -x "$prefix/$f" ] || fail "$f is not executable"; done

# Every library the installed programs need is found, the control from the prefix itself.
control=$(ls "$prefix"/lib*/libtintmesh.so* 2>/dev/null | head -n1)
[ -n "$control" ] || fail "the control library is not installed"
# (ldd's output is kept whole: grep -q ending early would fail the pipe.)
for f in bin/zq-ztr-cad bin/zqcad bin/zqztr-unit bin/libzqztr.so; do
  libs=$(ldd "$prefix/$f")
  if grep -q "not found" <<<"$libs"; then echo "$libs" >&2; fail "$f misses a library"; fi
done
libs=$(ldd "$prefix/bin/zq-ztr-cad")
grep -q "libtintmesh.so => $prefix/" <<<"$libs" || { echo "$libs" >&2; fail "the editor takes the control from outside the prefix"; }

# The installed command-line tool runs and draws the installed samples.
set +e
"$prefix/bin/zqcad" --help >"$prefix/help.txt" 2>&1; rc=$?
"$prefix/bin/zqcad" >/dev/null 2>&1; bare=$?
set -e
[ "$rc" = 0 ] || fail "zqcad --help ended with $rc, not 0"
[ "$bare" = 2 ] || fail "zqcad without a command ended with $bare, not the usage status 2"
grep -q "usage: zqcad" "$prefix/help.txt" || fail "zqcad --help printed no usage"
"$prefix/bin/zqcad" info "$prefix/$samples/walker.aob" >/dev/null || fail "zqcad info fails on the installed samples"
"$prefix/bin/zqcad" preview "$prefix/$samples/hillside.dpw" "$prefix/scene.png" || fail "zqcad preview fails"
[ -s "$prefix/scene.png" ] || fail "zqcad preview wrote no picture"

# The environment file names the installed samples.
grep -q "^	Cf:$prefix/$samples/hillside.acg$" "$prefix/$samples/hillside.env" || fail "the environment file does not name the installed samples"

# The desktop entry validates and names the editor; the file kinds are valid MIME XML that
# the MIME database takes, with the editor's kinds by extension.
grep -q "^Exec=zq-ztr-cad %f$" "$prefix/share/applications/zq-ztr-character.desktop" || fail "the desktop entry does not start the editor"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/zq-ztr-character.desktop" || fail "the desktop entry does not validate"
else
  echo "install_test: desktop-file-validate not found (scripts/setup.sh installs it); entry not validated"
fi
if command -v update-mime-database >/dev/null; then
  mime=$prefix/mime
  mkdir -p "$mime/packages"
  cp "$prefix/share/mime/packages/zq-ztr-character.xml" "$mime/packages/"
  update-mime-database "$mime" 2>"$prefix/mime.log" || { cat "$prefix/mime.log" >&2; fail "update-mime-database refuses the file kinds"; }
  for kind in acg asc aob acl dpw env; do
    grep -q "application/x-zq-ztr-$kind:\*\.$kind" "$mime/globs2" || fail "no glob for .$kind"
  done
  grep -q "MimeType=.*application/x-zq-ztr-acg;" "$prefix/share/applications/zq-ztr-character.desktop" || fail "the editor does not handle .acg"
fi
echo "install_test: installed and checked in $prefix"
