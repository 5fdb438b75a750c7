#!/usr/bin/env bash
# Installs the Debian packages the build needs. Runs `apt-get update` at most once and does
# nothing when every package is already there, so `make run` / `make test` can call it freely.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  libsdl2-dev libasound2-dev libepoxy-dev libfreetype-dev fonts-dejavu-core
  libfontconfig-dev fontconfig nettle-dev git
  dpkg-dev desktop-file-utils file
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb libgl1-mesa-dri libegl1 libegl-mesa0
)
# `--fuzz`: also the compiler and runtime of the fuzz targets (make fuzz); `--clang`: the
# second compiler every change is built with (make test-clang).
case "${1:-}" in
  --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
  --clang) packages+=(clang-14) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
