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
  xvfb xauth webkit2gtk-driver chromium dbus-daemon procps iproute2 openbox
  xdotool x11-apps
  qlcplus-data poppler-utils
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

# The browser driver and the PDF reader need Node 20 or newer; Debian 12's own is 18, which
# would fail later in ways that do not say why.
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "lumvik's web half needs Node.js 20 or newer; this machine's node is $(node --version)." >&2
  exit 1
fi

# npm ci only when the lock changed since the last install.
stamp=app/node_modules/.lumvik-lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s app/package-lock.json "$stamp"; then
  (cd app && npm ci --no-audit --no-fund)
  cp app/package-lock.json "$stamp"
fi
