#!/usr/bin/env bash
# Builds the web pages and the native program.
#   scripts/build.sh [build-dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true

scripts/deps.sh
. scripts/use-node.sh

# The pages again only when something they are built from is newer than the last build:
# their sources, the build's tools and the fixture libraries the build bundles.
pages_inputs=(app/src app/index.html app/mini.html app/settings.html app/vite.config.ts app/tsconfig.json
  app/package.json app/node_modules/.lumvik-lock-stamp tools)
for dir in "${OFL_DIR:-../shared/open-fixture-library/fixtures}" "${QLCPLUS_DIR:-/usr/share/qlcplus/fixtures}"; do
  [ -d "$dir" ] && pages_inputs+=("$dir")
done
if [ ! -f app/dist/index.html ] || [ -n "$(find "${pages_inputs[@]}" -newer app/dist/index.html -print -quit)" ]; then
  (cd app && npm run build)
fi

# Configured again only when the options differ from the last configure; the build itself
# re-runs CMake when a CMakeLists.txt or a globbed folder changed.
options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
stamp="$build_dir/.lumvik-configured-with"
if [ ! -f "$build_dir/build.ninja" ] || [ "$(printf '%s\n' "${options[@]}")" != "$(cat "$stamp" 2>/dev/null)" ]; then
  rm -f "$stamp"
  cmake -S . -B "$build_dir" "${options[@]}"
  printf '%s\n' "${options[@]}" > "$stamp"
fi
cmake --build "$build_dir" -j"$(nproc)"
