#!/usr/bin/env bash
# Installs the built Debian package as a user would, runs the installed programs once,
# checks what it put in place, and removes it again (also when a check fails).
#   scripts/check-package.sh [build-dir]     (as root; `make package` first)
set -euo pipefail
build=${1:-build}
shopt -s nullglob
debs=("$build"/fuzzynav_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "check-package: expected one fuzzynav_*_amd64.deb in $build, found ${#debs[@]}" >&2
  exit 1
fi
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb --field "$deb" Version)
work=$(mktemp -d)
installed() { dpkg-query -W -f='${Status}' fuzzynav 2>/dev/null | grep -q "install ok installed"; }
cleanup() {
  if installed; then apt-get remove -y -qq fuzzynav > /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --reinstall "$deb"
fail() { echo "check-package: $*" >&2; exit 1; }

# The installed programs, not the build's.
[ "$(/usr/bin/fuzzynav-cli --version)" = "fuzzynav-cli $version" ] || fail "fuzzynav-cli --version does not say $version"
[ "$(/usr/bin/fuzzynav --version)" = "fuzzynav $version" ] || fail "fuzzynav --version does not say $version"
/usr/bin/fuzzynav-cli eval 0 30 19 | grep -q '^output=' || fail "fuzzynav-cli eval printed no output="
QT_QPA_PLATFORM=offscreen /usr/bin/fuzzynav --screenshot "$work/shot.png" --ticks 5
file "$work/shot.png" | grep -q 'PNG image data' || fail "fuzzynav --screenshot wrote no PNG"

desktop-file-validate /usr/share/applications/fuzzynav.desktop || fail "the installed desktop entry is not valid"
# What a file manager runs for a design: the entry's Exec line with the file for %f. A
# good design opens; a broken one is refused by name, so the file did reach the program.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/fuzzynav.desktop)
open_design() {
  local command
  read -r -a command <<< "${exec_line//%f/$1}"
  QT_QPA_PLATFORM=offscreen "${command[@]}" --screenshot "$work/design.png" --ticks 5
}
/usr/bin/fuzzynav-cli design --famm 5 > "$work/mine.fuzzynav"
open_design "$work/mine.fuzzynav" || fail "the desktop entry's command ($exec_line) does not open a design"
file "$work/design.png" | grep -q 'PNG image data' || fail "the desktop entry's command with a design drew nothing"
echo '{' > "$work/broken.fuzzynav"
status=0
open_design "$work/broken.fuzzynav" 2> "$work/broken.err" || status=$?
[ "$status" -eq 2 ] && grep -q "^$work/broken.fuzzynav: " "$work/broken.err" ||
  fail "the desktop entry's command ($exec_line) does not hand the design to the program"
file /usr/share/icons/hicolor/256x256/apps/fuzzynav.png | grep -q 'PNG image data, 256 x 256' ||
  fail "no 256 px icon"
[ -s /usr/share/icons/hicolor/scalable/apps/fuzzynav.svg ] || fail "no scalable icon"
for page in fuzzynav fuzzynav-cli; do
  zcat "/usr/share/man/man1/$page.1.gz" | grep -qi "^\.TH \"*$page\"* " || fail "no man page for $page"
done
bash -c 'source /usr/share/bash-completion/completions/fuzzynav-cli && complete -p fuzzynav-cli' > /dev/null ||
  fail "the bash completion does not register fuzzynav-cli"
# shared-mime-info's trigger has read the package's type by now.
grep -q '^[0-9]*:application/x-fuzzynav-design:\*\.fuzzynav' /usr/share/mime/globs2 ||
  fail "the design file type is not registered"
[ -s /usr/share/doc/fuzzynav/README.md ] || fail "no README in /usr/share/doc/fuzzynav"

apt-get remove -y -qq fuzzynav > /dev/null
! installed && [ ! -e /usr/bin/fuzzynav ] && [ ! -e /usr/bin/fuzzynav-cli ] || fail "removing the package left its programs"
echo "check-package: $(basename "$deb") installs, runs and removes cleanly"
