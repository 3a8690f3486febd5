#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package in build-deb/ (Release, orvane-info linked like
# the rest, the distribution's hardening flags) and checks it:
#   - lists its control fields and files (dpkg-deb --info, --contents);
#   - runs lintian: an error fails the check, warnings are listed;
#   - installs it into a throwaway root and checks that the desktop then
#     offers Orvane for video/mpeg (gio mime). As root the throwaway root is
#     an overlay of this system in a private mount namespace, and dpkg -i
#     runs there with its triggers; otherwise the package is unpacked into a
#     folder whose caches are built by hand, found through XDG_DATA_DIRS.
# Run from the top of the tree (./test.sh --package does).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC2034  # read by scripts/packages.sh
ORVANE_SAY=check-package.sh
# shellcheck source=scripts/packages.sh
. scripts/packages.sh

CFLAGS=$(dpkg-buildflags --get CFLAGS)
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
if [ ! -f build-deb/CMakeCache.txt ]; then
    gen=()
    command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
    say "configuring build-deb/"
    cmake -S . -B build-deb "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF \
        -DORVANE_INFO_STATIC=OFF >/dev/null
fi
say "building in build-deb/"
NINJA_STATUS="[%f/%t] " cmake --build build-deb -j "$(nproc)"
rm -f build-deb/orvane_*.deb
say "making the package"
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/orvane_*_*.deb)
say "$deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

# The dynamic form, stripped, with the distribution's hardening.
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/orvane ./usr/bin/orvane-info ./usr/share/applications/orvane.desktop \
         ./usr/share/metainfo/invalid.orvane.Orvane.metainfo.xml \
         ./usr/share/man/man1/orvane.1.gz ./usr/share/man/man1/orvane-info.1.gz \
         ./usr/share/icons/hicolor/256x256/apps/orvane.png ./usr/share/doc/orvane/copyright \
         ./usr/share/doc/orvane/LICENSE ./usr/share/doc/orvane/README.md; do
    grep -q " $f\$" <<<"$contents" || { echo "$deb lacks $f" >&2; exit 1; }
done

# The package links orvane-info like the rest (dpkg-shlibdeps sees its libraries).
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/orvane-info >"build-deb/orvane-info.packaged"
if ! readelf -l build-deb/orvane-info.packaged | grep -q 'Requesting program interpreter'; then
    echo "check-package.sh: the packaged orvane-info is linked statically" >&2
    exit 1
fi
rm -f build-deb/orvane-info.packaged

say "lintian"
lintian_out=$(lintian --info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then
    echo "check-package.sh: lintian reports errors" >&2
    exit 1
fi
grep '^W: ' <<<"$lintian_out" | sed 's/^/check-package.sh: warning: /' || true

# gio mime's list of registered applications, in the root given as $1.
offers_orvane() { gio mime video/mpeg 2>/dev/null | grep -q '^[[:space:]]*orvane\.desktop$'; }
export -f offers_orvane

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    say "dpkg -i into an overlay of this system"
    mkdir -p "$work/upper" "$work/work" "$work/root"
    cp "$deb" "$work/upper/"
    # shellcheck disable=SC2016  # expanded by the inner shell
    unshare -m bash -euo pipefail -c '
        work=$1 deb=$2
        mount --make-rprivate /
        mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/work" "$work/root"
        in_root() { chroot "$work/root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent "$@"; }
        if in_root bash -c "$(declare -f offers_orvane); offers_orvane"; then
            echo "check-package.sh: orvane.desktop is offered before the install" >&2; exit 1
        fi
        in_root dpkg -i "/$deb" >/dev/null
        in_root dpkg -s orvane | grep "^Status:"
        grep -h "^video/mpeg=" "$work/root/usr/share/applications/mimeinfo.cache"
        in_root gio mime video/mpeg
        in_root bash -c "$(declare -f offers_orvane); offers_orvane" ||
            { echo "check-package.sh: gio mime video/mpeg does not list orvane.desktop" >&2; exit 1; }
    ' - "$work" "$(basename "$deb")"
else
    say "unpacking into a throwaway prefix (not root: no dpkg -i)"
    dpkg-deb -x "$deb" "$work/root"
    update-desktop-database "$work/root/usr/share/applications"
    XDG_DATA_DIRS="$work/root/usr/share:/usr/share" gio mime video/mpeg
    XDG_DATA_DIRS="$work/root/usr/share:/usr/share" offers_orvane ||
        { echo "check-package.sh: gio mime video/mpeg does not list orvane.desktop" >&2; exit 1; }
fi
say "$deb is good"
