#!/usr/bin/env bash
# Builds the Debian packages and checks them without installing anything: the
# paths Debian's tools and Qt search, dependencies worked out from the
# binaries, and a consumer built (CMake and pkg-config) and run against the
# packages unpacked into a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build/package}
bash scripts/package.sh "$dir" >/dev/null
packages=$dir/packages
version=$(sed -n 's/^project(KvtPack VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
qtplugins=$(qtpaths6 --plugin-dir)
fail() { echo "package test: $*" >&2; exit 1; }

runtime=$packages/libkvtpack${version%%.*}_${version}_$arch.deb
dev=$packages/libkvtpack-dev_${version}_$arch.deb
designer=$packages/kvtpack-designer-plugin_${version}_$arch.deb
for p in "$runtime" "$dev" "$designer"; do
  [ -f "$p" ] || fail "missing $p (built: $(ls "$packages"))"
done

# has PACKAGE PATH: the package holds PATH.
has() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|' | grep -qx "$2" || fail "$(basename "$1") lacks $2"; }
for lib in kvt_platform kvt_components kvt_widgets; do
  has "$runtime" "/usr/lib/$triplet/lib$lib.so.$version"
  has "$dev" "/usr/lib/$triplet/lib$lib.so"
done
has "$dev" "/usr/lib/$triplet/cmake/KvtPack/KvtPackConfig.cmake"
has "$dev" "/usr/lib/$triplet/pkgconfig/kvtpack.pc"
has "$dev" "/usr/lib/$triplet/pkgconfig/kvtpack-widgets.pc"
has "$dev" "/usr/include/KvtPack/KVT_ProgBar.h"
has "$dev" "/usr/include/KvtPack/KvtProgBarWidget.h"
has "$designer" "$qtplugins/designer/libkvt_designer.so"
# Nothing but the libraries and the licence in the runtime package.
if dpkg-deb -c "$runtime" | awk '{print $6}' | grep -v -e "/$" -e "/lib$triplet/libkvt_\|/lib/$triplet/libkvt_" -e "/share/doc/" >/dev/null; then
  fail "runtime package holds more: $(dpkg-deb -c "$runtime")"
fi

# Dependencies come from the binaries: Qt's and fontconfig's packages.
depends=$(dpkg-deb -f "$runtime" Depends)
for need in libqt6widgets6 libfontconfig1 libstdc++6; do
  [[ $depends == *"$need"* ]] || fail "runtime Depends lacks $need: $depends"
done
[[ $(dpkg-deb -f "$designer" Depends) == *"libkvtpack${version%%.*} (= $version)"* ]] || fail "the plugin does not depend on the runtime"
[[ $(dpkg-deb -f "$dev" Depends) == *"libkvtpack${version%%.*} (= $version)"* ]] || fail "the development package does not depend on the runtime"

# A consumer against the unpacked tree, nothing installed on the machine.
scratch=$dir/scratch
rm -rf "$scratch"
mkdir -p "$scratch/root"
for p in "$runtime" "$dev" "$designer"; do dpkg-deb -x "$p" "$scratch/root"; done
root=$(cd "$scratch/root" && pwd)
plugins=$root$qtplugins/designer
export QT_QPA_PLATFORM=offscreen
cmake -S tests/install/consumer -B "$scratch/build" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" -DKVT_VERSION="$version" >/dev/null
cmake --build "$scratch/build" >/dev/null
"$scratch/build/consumer" >/dev/null
"$scratch/build/widgets_consumer" "$plugins" one-copy >/dev/null
flags=$(PKG_CONFIG_PATH=$root/usr/lib/$triplet/pkgconfig pkg-config --cflags --libs kvtpack-widgets Qt6UiTools)
# shellcheck disable=SC2086
g++ tests/install/consumer/widgets_main.cpp $flags -o "$scratch/widgets_pkgconfig"
LD_LIBRARY_PATH=$root/usr/lib/$triplet "$scratch/widgets_pkgconfig" "$plugins" one-copy >/dev/null
echo "package test: $(cd "$packages" && ls *.deb | tr '\n' ' ')passed"
