#!/usr/bin/env bash
# Installs what building, running and testing lumvik needs: Debian packages and the
# web half's npm packages. Quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build lld pkg-config git ca-certificates openssl
  nodejs npm
  libgtest-dev libgmock-dev
  nlohmann-json3-dev libplist-dev libzip-dev libssl-dev libbrotli-dev libcurl4-openssl-dev
  minisign
  libgtk-3-dev libwebkit2gtk-4.1-dev libegl-dev libgles-dev libayatana-appindicator3-dev libsecret-1-dev
  libpulse-dev libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  pulseaudio pulseaudio-utils
  xvfb xauth webkit2gtk-driver chromium dbus-daemon procps iproute2 openbox xdotool x11-apps
  qlcplus-data poppler-utils
  zip unzip librsvg2-bin desktop-file-utils appstream libgtk-3-bin x11-utils netpbm
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev
)

# One query for all of them (one each takes seconds on a busy machine).
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian (a newer Node on PATH): accept them.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/#nodejs/}"); missing=("${missing[@]/#npm/}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser driver and the PDF reader need Node 20 or newer; Debian 12's own is 18. Where
# the system's is older, Node 20 comes from the npm registry (the node-linux-<arch> package
# carries the program) into a folder of the project that the scripts put first on PATH
# (scripts/use-node.sh); where the system's is new enough, that folder goes.
node_pinned=20.20.2
node_dir=${LUMVIK_NODE_DIR:-$PWD/.node}
node_major() { "$1" -p 'process.versions.node.split(".")[0]'; }
if [ "$(node_major node)" -lt 20 ]; then
  if [ ! -x "$node_dir/bin/node" ] || [ "$("$node_dir/bin/node" --version)" != "v$node_pinned" ]; then
    case "$(uname -m)" in x86_64) node_arch=x64 ;; aarch64) node_arch=arm64 ;; *) node_arch=$(uname -m) ;; esac
    echo "This machine's node is $(node --version); fetching Node.js $node_pinned into $node_dir"
    fetched=$(mktemp -d)
    (cd "$fetched" && npm pack --silent "node-linux-$node_arch@$node_pinned" >/dev/null)
    rm -rf "$node_dir" && mkdir -p "$node_dir"
    tar -xzf "$fetched"/node-linux-*.tgz -C "$node_dir" --strip-components=1 package/bin/node package/LICENSE
    rm -rf "$fetched"
  fi
  export PATH="$node_dir/bin:$PATH"
  [ "$(node_major node)" -ge 20 ] || { echo "Node.js $node_pinned from the npm registry did not run here." >&2; exit 1; }
elif [ -z "${LUMVIK_NODE_DIR:-}" ] && [ -d "$node_dir" ] && [ "$(command -v node)" != "$node_dir/bin/node" ]; then
  rm -rf "$node_dir"
fi

# npm ci only when the lock changed since the last install.
stamp=app/node_modules/.lumvik-lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s app/package-lock.json "$stamp"; then
  (cd app && npm ci --no-audit --no-fund)
  cp app/package-lock.json "$stamp"
fi
