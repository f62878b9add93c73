#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the usual layout, validates the desktop file (with its
# quick actions) and the AppStream metadata, and starts the installed application offscreen from another
# directory: it must find its artwork under the prefix (its first start copies the premade templates
# from there into the data folder) and draw its gallery. Moved away, the prefix's artwork is missed:
# the installed program never reads the build tree's.
#
#   install_test.sh BUILD_DIR
set -euo pipefail

BUILD_DIR="$1"
ID=org.plakio.Plakio
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

fail() {
    echo "install test: $*" >&2
    exit 1
}

cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}

for file in bin/plakio bin/plakio-cli \
    "share/applications/$ID.desktop" \
    "share/icons/hicolor/scalable/apps/$ID.svg" \
    "share/metainfo/$ID.metainfo.xml" \
    share/plakio/resources/Blueprint0.png \
    share/plakio/resources/handIcon.png \
    "share/plakio/resources/Premade Templates"; do
    [[ -e "$prefix/$file" ]] || fail "$file was not installed"
done
[[ -x "$prefix/bin/plakio" ]] || fail "bin/plakio is not executable"
if find "$prefix/share/plakio/resources" -name '.*-stamp' | grep -q .; then
    fail "the build's stamp files were installed"
fi

desktop="$prefix/share/applications/$ID.desktop"
desktop-file-validate "$desktop" || fail "the desktop file is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$ID.metainfo.xml" || fail "the AppStream metadata is not valid"
grep -qx "Icon=$ID" "$desktop" || fail "the desktop file does not name the icon"
grep -qx 'Actions=Carousel;Image;Link;Event;' "$desktop" || fail "the desktop file lacks the quick actions"
# "Open with Plakio" for pictures: the file manager hands the files over on the command line.
grep -qx 'MimeType=image/png;image/jpeg;' "$desktop" || fail "the desktop file does not offer to open PNG and JPEG pictures"
grep -qx 'Exec=plakio %F' "$desktop" || fail "the desktop file does not hand the files over"
for action in Carousel Image Link Event; do
    # Each action's Exec line is the one right under its group.
    exec_line="$(awk -v group="[Desktop Action $action]" '$0 == group { found = 1; next } found && /^Exec=/ { print; exit }' "$desktop")"
    [[ "$exec_line" == "Exec=plakio --quick-action $ID.$action" ]] || fail "action $action runs '$exec_line'"
done

# Started from elsewhere, with nothing in the environment pointing at the build.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
run_installed() {
    (cd "$elsewhere" && env -u PLAKIO_RESOURCES_DIR -u PLAKIO_DATA_DIR QT_QPA_PLATFORM=offscreen \
        QT_QUICK_BACKEND=software "$prefix/bin/plakio" --device phone "$@")
}

run_installed --data-dir "$work/data" --screenshot "$work/gallery.png" >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    fail "the installed application did not start"
}
[[ -s "$work/gallery.png" ]] || fail "no gallery picture was saved"
templates="$(find "$work/data/Documents/drawings" -name layers.txt 2>/dev/null | wc -l)"
((templates > 0)) || fail "the premade templates were not found under the prefix"

# Without the prefix's artwork there is none: the build tree is not a fallback for an installed copy.
mv "$prefix/share/plakio/resources" "$prefix/share/plakio/moved"
run_installed --data-dir "$work/data-without" --screenshot "$work/without.png" >"$work/run2.log" 2>&1 || {
    cat "$work/run2.log" >&2
    fail "the installed application did not start without its artwork"
}
without="$(find "$work/data-without/Documents/drawings" -name layers.txt 2>/dev/null | wc -l)"
((without == 0)) || fail "the installed application found artwork outside its prefix"
mv "$prefix/share/plakio/moved" "$prefix/share/plakio/resources"

# An unknown quick action ends with an error and leaves no trace.
status=0
run_installed --data-dir "$work/data-unknown" --quick-action "$ID.Story" >"$work/run3.log" 2>&1 || status=$?
((status == 2)) || fail "an unknown quick action ended with status $status"
grep -q "$ID.Link" "$work/run3.log" || fail "the error does not name the quick actions"
[[ ! -e "$work/data-unknown" ]] || fail "an unknown quick action changed the data folder"

"$prefix/bin/plakio" --help | grep -q -- "--quick-action" || fail "--help does not mention the quick actions"
echo "install test: installed, validated and started from $elsewhere"
