#!/usr/bin/env bash
# Makes a release of lumvik as its users get it: the program built for release (no automation,
# no test code), its update archive (a zip of one program tree, "lumvik" at its top), that
# archive's minisign signature, and the update manifest (latest.json) and release notes the
# update service serves.
#   scripts/release.sh [options] VERSION [-- extra cmake options...]
# Options:
#   --out DIR           where the release goes (default: release/VERSION)
#   --build-dir DIR     the build folder (default: build-release)
#   --archive-only      the archive alone: no signature or manifest (what scripts/install.sh
#                       uses to install from the source tree)
#   --automation-for-tests
#                       lets WebDriver drive the program and honours a test authority
#                       (-DLUMVIK_TEST_CA_FILE=...): only for the end-to-end tests, never shipped
# Environment:
#   LUMVIK_RELEASE_SECRET_KEY  the minisign secret key that signs the archive (kept outside
#                              the project; minisign asks for its password when it has one)
#   LUMVIK_UPDATE_ENDPOINT     the manifest's address the program asks for updates
#   LUMVIK_UPDATE_PUBLIC_KEY   the key the program checks archives with (the key line of the
#                              public-key file, or the whole file in Base64)
#   LUMVIK_RELEASE_URL         the archive's address in the manifest (default: beside the
#                              endpoint, under the archive's file name)
# Without an endpoint and key the program it makes never updates itself.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/use-node.sh

out="" build_dir=build-release archive_only=0 automation=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --archive-only) archive_only=1; shift ;;
    --automation-for-tests) automation=ON; shift ;;
    --) shift; break ;;
    -*) echo "release.sh: unknown option $1" >&2; exit 2 ;;
    *) [ -z "${version:-}" ] || { echo "release.sh: one version only" >&2; exit 2; }; version=$1; shift ;;
  esac
done
if ! [[ "${version:-}" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "usage: scripts/release.sh [--out DIR] [--build-dir DIR] [--archive-only] VERSION [-- cmake options]" >&2
  echo "(VERSION is three numbers joined by points)" >&2
  exit 2
fi
out=${out:-release/$version}
if [ "$archive_only" -eq 0 ]; then
  key=${LUMVIK_RELEASE_SECRET_KEY:-}
  [ -n "$key" ] && [ -f "$key" ] || { echo "release.sh: LUMVIK_RELEASE_SECRET_KEY must name the minisign secret key" >&2; exit 2; }
  case "$(realpath "$key")" in
    "$PWD"/build*) ;;  # made by the tests, inside their ignored build folder
    "$PWD"/*) echo "release.sh: keep the secret key outside the project, not at $key" >&2; exit 2 ;;
  esac
fi

scripts/build.sh "$build_dir" -DCMAKE_BUILD_TYPE=Release -DLUMVIK_BUILD_TESTS=OFF -DLUMVIK_AUTOMATION="$automation" \
  -DLUMVIK_VERSION="$version" -DLUMVIK_UPDATE_ENDPOINT="${LUMVIK_UPDATE_ENDPOINT:-}" \
  -DLUMVIK_UPDATE_PUBLIC_KEY="${LUMVIK_UPDATE_PUBLIC_KEY:-}" "$@"

# The program tree: the program, and what the install puts into the desktop (the entry, the
# metainfo, the icon drawn once and rendered at each size, the Debian packages it runs on).
target="linux-$(uname -m)"
name="lumvik-$version-$target"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
tree="$stage/tree"
mkdir -p "$tree/share/icons/hicolor/scalable/apps"
install -m 755 "$build_dir/app/native/lumvik" "$tree/lumvik"
strip --strip-unneeded "$tree/lumvik"
echo "$version" > "$tree/share/version"
cp packaging/app.lumvik.desktop "$tree/share/"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -u +%F)/" packaging/app.lumvik.metainfo.xml > "$tree/share/app.lumvik.metainfo.xml"
cp packaging/app.lumvik.svg "$tree/share/icons/hicolor/scalable/apps/"
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "$tree/share/icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" packaging/app.lumvik.svg -o "$tree/share/icons/hicolor/${size}x${size}/apps/app.lumvik.png"
done
scripts/runtime-packages.sh "$tree/lumvik" > "$tree/share/runtime-packages"

mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$tree" && zip -q -r -y -X "$stage/$name.zip" .)
mv "$stage/$name.zip" "$out/"
echo "archive: $out/$name.zip"
[ "$archive_only" -eq 0 ] || exit 0

minisign -S -s "$key" -m "$out/$name.zip" -x "$out/$name.zip.minisig" -t "lumvik $version $target" >/dev/null
endpoint=${LUMVIK_UPDATE_ENDPOINT:-https://updates.invalid/latest.json}
url=${LUMVIK_RELEASE_URL:-${endpoint%/*}/$name.zip}
node scripts/release-manifest.mjs "$out" "$version" "$out/$name.zip" "$out/$name.zip.minisig" "$url" "$target" \
  packaging/release-notes.json
echo "signed, with its manifest and notes: $out/latest.json, $out/release-notes.md"
