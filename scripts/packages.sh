# Sourced by run.sh and test.sh: installs the Debian packages a step needs
# when they are missing.
# shellcheck shell=bash
# The package lists are read by the scripts that source this file.
# shellcheck disable=SC2034

# Packages to build and test Orvane.
ORVANE_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev nlohmann-json3-dev
    qt6-base-dev libxcb1-dev fonts-dejavu-core fonts-dejavu-extra)
# The end-to-end test under a real X server.
ORVANE_X_PACKAGES=(xvfb xdotool x11-utils xdg-utils openbox xclip imagemagick dbus at-spi2-core python3-pyatspi)
# What the tests check the tree with.
ORVANE_CHECK_PACKAGES=(shellcheck)
# The fuzz target.
ORVANE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo=(sudo)
        else
            echo "Not root: these Debian packages are needed. Install them with:" >&2
            echo "  sudo apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_orvane [DIR [CMAKE_OPTION...]]: configures DIR (build/ when not
# given) once, again when options are given, and builds it.
build_orvane() {
    local dir=${1:-build} gen=()
    [ $# -gt 0 ] && shift
    command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    elif [ $# -gt 0 ]; then
        cmake -S . -B "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$(nproc)"
}
