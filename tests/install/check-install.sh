#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check-install.sh BUILD_DIR ICON_SIZES MAN_PAGES
# The install tree and the Debian package hold what a desktop needs: one install into a
# temporary DESTDIR (prefix /usr) for the paths, the validators and a run of the installed
# vestractl; one cpack run for the package's listing, control fields and scripts.
# ICON_SIZES: the rendered icon sizes ("48;128", empty when none); MAN_PAGES: ON when built.
set -euo pipefail

build=$1
icon_sizes=${2//;/ }
man_pages=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

app=org.vestra.Vestra
expected=(
  usr/bin/vestra
  usr/bin/vestractl
  usr/lib/udev/rules.d/70-vestra.rules
  usr/share/applications/$app.desktop
  usr/share/metainfo/$app.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$app.svg
  usr/share/vestra/skin/res.xml
  usr/share/vestra/DefaultData/Language.config
  usr/share/doc/vestra/copyright
  usr/share/doc/vestra/LICENSE
)
for size in $icon_sizes; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
if [ "$man_pages" = ON ]; then
  expected+=(usr/share/man/man1/vestra.1 usr/share/man/man1/vestractl.1)
fi

# Everything the package ships lies in these folders.
allowed='^usr/(bin|lib/udev/rules\.d|share/(applications|metainfo|icons|man|vestra|doc/vestra))(/|$)'

check_listing() {  # $1: what is listed, $2: file with one relative path per line
  for path in "${expected[@]}"; do
    grep -qxF "$path" "$2" || fail "$1 lacks $path"
  done
  local strays
  strays=$(grep -Ev '^usr(/lib|/lib/udev|/share|/share/doc)?$' "$2" | grep -Ev "$allowed" || true)
  [ -z "$strays" ] || fail "$1 holds files outside the shipped folders: $strays"
}

# --- the install tree
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$work/installed.txt"
check_listing "the install tree" "$work/installed.txt"

cmp -s "$build/tools/udev-rule/70-vestra.rules" "$root/usr/lib/udev/rules.d/70-vestra.rules" ||
  fail "the installed udev rule differs from the generated one"
desktop-file-validate "$root/usr/share/applications/$app.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli refuses the metainfo"; }

# The installed program finds its data from its own place: the demo reads the factory
# defaults from share/vestra beside it.
mkdir -p "$work/home/run"
chmod 700 "$work/home/run"
if ! HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config \
  XDG_RUNTIME_DIR=$work/home/run "$root/usr/bin/vestractl" --demo=keyboard list >"$work/list.txt" 2>&1 ||
  ! grep -q keyboard "$work/list.txt"; then
  cat "$work/list.txt" >&2
  fail "the installed vestractl --demo list does not work"
fi

# --- the package
mkdir -p "$work/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work/package" -maxdepth 1 -name 'vestra_*.deb' | head -n1)
[ -n "$deb" ] || { cat "$work/cpack.log" >&2; echo "FAIL: no package written" >&2; exit 1; }
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||; s|/$||' | sed '/^$/d' | sort >"$work/package.txt"
check_listing "the package" "$work/package.txt"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libjsoncpp25 libasound2; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library (from the shared libraries): $depends"
done
grep -q udev <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks udev"
! grep -q ';' <<<"$(dpkg-deb -f "$deb" Description)" || fail "the description holds a CMake list"
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "the package has no executable $script"
done
grep -q 'udevadm trigger --subsystem-match=hidraw' "$work/control/postinst" ||
  fail "postinst does not trigger the hidraw nodes"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "install tree and package hold: ${expected[*]}"
