#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` from the build makes kolvaro_<version>_<arch>.deb; its
# contents put the program in /usr/games and everything else under /usr/share, its control
# fields declare the libraries it runs on, its menu entry starts /usr/games/kolvaro by that
# full path, and lintian reports no error and no warning.
# Usage: install_deb.sh BUILD_DIR SOURCE_DIR. The package and lintian's report stay in
# BUILD_DIR/e2e-deb/.
set -euo pipefail
build=$(cd "$1" && pwd)
out="$build/e2e-deb"
fail() { echo "install_deb: $*"; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps file lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
[ -x "$build/kolvaro" ] || fail "$build/kolvaro is not built"
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d /tmp/kolvaro-deb-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && cpack -G DEB -B "$tmp") >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack failed"; }
debs=("$tmp"/kolvaro_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single kolvaro_*.deb"
deb="$out/$(basename "${debs[0]}")"
mv "${debs[0]}" "$deb"

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$out/contents"
for file in /usr/games/kolvaro /usr/share/applications/kolvaro.desktop \
            /usr/share/metainfo/io.github.kolvaro.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/kolvaro.png \
            /usr/share/icons/hicolor/128x128/apps/kolvaro.png \
            /usr/share/icons/hicolor/256x256/apps/kolvaro.png \
            /usr/share/icons/hicolor/scalable/apps/kolvaro.svg \
            /usr/share/kolvaro/image/koma.png /usr/share/kolvaro/sound/decide.wav \
            /usr/share/doc/kolvaro/copyright /usr/share/doc/kolvaro/changelog.gz \
            /usr/share/man/man6/kolvaro.6.gz; do
  grep -qx -- "$file" "$out/contents" || fail "$file is not in the package"
done
shipped=$(cd "$build/shipped" && ls -1 ./*.board | wc -l)
[ "$(grep -c '^/usr/share/kolvaro/formations/.*\.board$' "$out/contents")" -eq "$shipped" ] \
  || fail "the package does not hold the $shipped shipped formations"
# Nothing outside /usr, and the program only in /usr/games.
! grep -v '^/usr/\|^/$' "$out/contents" || fail "files outside /usr"
! grep -q '^/usr/bin/' "$out/contents" || fail "a program in /usr/bin beside /usr/games"

# The menu entry starts the program where the package puts it, by its full path (a desktop
# session's PATH may lack /usr/games), and that program runs from a PATH without it.
dpkg-deb -x "$deb" "$tmp/root"
exec_line=$(sed -n 's/^Exec=//p' "$tmp/root/usr/share/applications/kolvaro.desktop")
[ "$exec_line" = /usr/games/kolvaro ] || fail "the desktop entry starts '$exec_line'"
env PATH=/usr/bin:/bin "$tmp/root$exec_line" --version >"$out/version.log" 2>&1 \
  || { cat "$out/version.log"; fail "the entry's program does not start"; }

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libfontconfig1; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb --field "$deb" Section)" = "games" ] || fail "not in the games section"

# Exit status 0: it ran and found no error and no warning (informational tags are kept in
# the log).
lintian --fail-on error,warning --info "$deb" >"$out/lintian.log" 2>&1 \
  || { cat "$out/lintian.log"; fail "lintian reports errors or warnings"; }
echo "install_deb: $(basename "$deb") checked; lintian finds no error and no warning"
