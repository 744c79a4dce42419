#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then
# configures and builds the host and DOS programs into build/.
#
#   scripts/setup.sh
#
#   --help  show this text
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/options.sh
source scripts/lib/configure.sh
takes_no_arguments "$@"

# Each package, and what uses it.
packages=(
  clang lld cmake ninja-build binutils  # compilers, wasm-ld, the build; ld.bfd and objdump for DOS
  pkg-config libunicorn-dev             # the emulated test PC (found through pkg-config)
  libgtest-dev libbenchmark-dev         # the tests and the benchmarks
  libclang-rt-14-dev                    # libFuzzer, for tests/fuzz
  libsdl2-dev libx11-dev                # the window; the window tests' close_window
  libgl1-mesa-dri                       # the GL driver the window tests preload under the sanitizers
  libpng-dev                            # PNG frames and pictures
  dosbox xvfb xdotool                   # the DOSBox tests, dist and the window tests
  imagemagick ffmpeg                    # the capture tool's MP4 and the tests that read its pictures
  chromium firefox-esr python3          # the web tests in two engines; python3 also for the cost table script
  zip unzip                             # the DOS release, dist/INTROS.ZIP, and its check
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_prefix=()
  [ "$(id -u)" -eq 0 ] || sudo_prefix=(sudo)
  "${sudo_prefix[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

configure_build . build >/dev/null
cmake --build build
