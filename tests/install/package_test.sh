#!/usr/bin/env bash
# The Debian package as a user gets it: scripts/package.sh builds it from the build, its control file
# names the Qt libraries, QML modules and fonts the program needs (the libraries found in the binaries by
# dpkg-shlibdeps), it holds both programs, the artwork, the desktop file with "Open with Plakio", the icon,
# the AppStream metadata and the Debian copyright and changelog; unpacked into a scratch root with
# dpkg-deb -x, the program there starts offscreen and finds its artwork; lintian finds no error in it.
#
#   package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

SOURCE_DIR="$1"
BUILD_DIR="$2"
ID=org.plakio.Plakio
SKIP=77

fail() {
    echo "package test: $*" >&2
    exit 1
}

# Only a machine without Debian's packaging tools cannot run this (scripts/setup.sh installs them).
for tool in dpkg-deb dpkg-shlibdeps lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "package test: SKIPPED: $tool is not installed (scripts/setup.sh installs it as root)"
        exit "$SKIP"
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

PLAKIO_BUILD_DIR="$BUILD_DIR" "$SOURCE_DIR/scripts/package.sh" --no-build "$work/out" >"$work/package.log" 2>&1 || {
    cat "$work/package.log" >&2
    fail "scripts/package.sh failed"
}
arch="$(dpkg --print-architecture)"
shopt -s nullglob
debs=("$work"/out/plakio_*_"$arch".deb)
((${#debs[@]} == 1)) || fail "no plakio_<version>_$arch.deb was made: $(ls "$work/out")"
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
[[ "$(basename "$deb")" == "plakio_${version}_${arch}.deb" ]] || fail "the package is named $(basename "$deb")"

# The control file: the libraries the binaries link (computed), and what the program loads by name.
info="$(dpkg-deb -I "$deb")"
echo "$info"
[[ "$(dpkg-deb -f "$deb" Package)" == plakio ]] || fail "the package is not called plakio"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libc6 libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6 libqt6network6 libplist3 libjpeg62-turbo \
    qml6-module-qtquick-controls qml6-module-qtquick-dialogs qt6-qpa-plugins \
    fonts-urw-base35 fonts-liberation2 fonts-dejavu-core; do
    # A whole name in the list, with or without a version.
    grep -Eq "(^|, )$needed( \(|,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/plakio ./usr/bin/plakio-cli "./usr/share/applications/$ID.desktop" \
    "./usr/share/icons/hicolor/scalable/apps/$ID.svg" "./usr/share/metainfo/$ID.metainfo.xml" \
    ./usr/share/plakio/resources/Blueprint0.png ./usr/share/doc/plakio/copyright \
    ./usr/share/doc/plakio/changelog.gz; do
    grep -q " $file\$" <<<"$contents" || fail "$file is not in the package"
done
if grep -Eq ' \./usr/(local|lib/debug)|_tests$|\.a$' <<<"$contents"; then
    fail "the package holds files that are not the program's: $(grep -E ' \./usr/(local|lib/debug)|_tests$|\.a$' <<<"$contents" | head -3)"
fi
owners="$(awk '{print $2}' <<<"$contents" | sort -u)"
[[ "$owners" == "root/root" ]] || fail "the files belong to $owners, not root"

# Unpacked anywhere, it runs: the program finds its artwork beside its bin/ folder.
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$ID.desktop"
grep -qx 'MimeType=image/png;image/jpeg;' "$desktop" || fail "the desktop file does not open PNG and JPEG pictures"
grep -qx 'Exec=plakio %F' "$desktop" || fail "the desktop file does not hand the files over: $(grep '^Exec=' "$desktop" | head -1)"
(cd "$work" && env -u PLAKIO_RESOURCES_DIR -u PLAKIO_DATA_DIR QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
    "$root/usr/bin/plakio" --device phone --data-dir "$work/data" --screenshot "$work/gallery.png") \
    >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    fail "the unpacked program did not start"
}
[[ -s "$work/gallery.png" ]] || fail "the unpacked program drew no gallery"
templates="$(find "$work/data/Documents/drawings" -name layers.txt 2>/dev/null | wc -l)"
((templates > 0)) || fail "the unpacked program did not find its premade templates"
"$root/usr/bin/plakio-cli" --data-dir "$work/data" list >"$work/list.log" 2>&1 || {
    cat "$work/list.log" >&2
    fail "the unpacked plakio-cli did not list the projects"
}

# Debian's own checks: warnings are shown for people to read; an error fails.
lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports errors"
echo "package test: $(basename "$deb") built, checked, unpacked and started"
