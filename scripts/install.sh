#!/usr/bin/env bash
# Installs lumvik for the user who runs it (no root needed), so it updates itself and
# appears in the desktop's launcher:
#   scripts/install.sh [ARCHIVE]    a release's archive (default: one built from this tree)
#   scripts/install.sh --uninstall  removes what the install put there; the user's shows,
#                                   fixtures and recordings stay
# What goes where (XDG_DATA_HOME is ~/.local/share unless set):
#   $XDG_DATA_HOME/lumvik/lumvik-<version>/, .../current   the program, the link to the one that runs
#   ~/.local/bin/lumvik                                    the launcher
#   $XDG_DATA_HOME/applications/app.lumvik.desktop         the desktop entry
#   $XDG_DATA_HOME/icons/hicolor/*/apps/app.lumvik.*       the icon
#   $XDG_DATA_HOME/metainfo/app.lumvik.metainfo.xml        the AppStream description
set -euo pipefail
cd "$(dirname "$0")/.."

data=${XDG_DATA_HOME:-$HOME/.local/share}
root="$data/lumvik"
bin="$HOME/.local/bin"
launcher="$bin/lumvik"
entry="$data/applications/app.lumvik.desktop"
metainfo="$data/metainfo/app.lumvik.metainfo.xml"
icons="$data/icons/hicolor"

say() { echo "lumvik: $*"; }
die() { echo "lumvik: $*" >&2; exit 1; }

# Whether a process runs a program from below `folder`.
runs_from() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [[ "$(readlink "$exe" 2>/dev/null)" == "$1"/* ]] && return 0
  done
  return 1
}

# One install or uninstall at a time: a second waits for nobody, it is refused.
mkdir -p "$root"
exec 9> "$root/.install-lock"
flock -n 9 || die "another install of lumvik is running; try again once it has finished."

refresh_caches() {
  command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" 2>/dev/null || true
  touch "$icons" 2>/dev/null || true  # icon caches look at the theme folder's time
  command -v gtk-update-icon-cache >/dev/null && [ -f "$icons/index.theme" ] && gtk-update-icon-cache -q -t "$icons" || true
}

if [ "${1:-}" = "--uninstall" ]; then
  if [ ! -L "$root/current" ]; then
    rm -f "$root/.install-lock" && rmdir "$root" 2>/dev/null || true
    die "lumvik is not installed for $(id -un) (no $root/current)."
  fi
  if runs_from "$root"; then die "lumvik is running; quit it first."; fi
  # The list the install wrote: exactly its own files (the user's data lives elsewhere, in
  # $XDG_DATA_HOME/app.lumvik, and stays).
  if [ -f "$root/installed-files" ]; then
    while IFS= read -r file; do
      case "$file" in "$data"/*|"$launcher") rm -f -- "$file" ;; esac
    done < "$root/installed-files"
  fi
  rm -f -- "$launcher" "$entry" "$metainfo"
  rm -rf -- "$root"
  refresh_caches
  say "uninstalled. Your shows, fixtures and recordings are still in $data/app.lumvik."
  exit 0
fi

archive=${1:-}
if [ -z "$archive" ]; then
  version=$(sed -n 's/^  "version": *"\([^"]*\)".*/\1/p' app/package.json)
  scripts/release.sh --archive-only --out build-release/archive "$version"
  archive=$(ls build-release/archive/lumvik-"$version"-linux-*.zip)
fi
[ -f "$archive" ] || die "no archive at $archive"
# The install's own tool first: the archive is a zip.
if ! command -v unzip >/dev/null; then
  [ "$(id -u)" -eq 0 ] || die "reading the archive needs unzip:
    sudo apt-get install unzip"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends unzip
fi
archive=$(realpath "$archive")
unzip -l "$archive" lumvik >/dev/null 2>&1 || die "$archive is not a lumvik archive (no program at its top)."
version=$(unzip -p "$archive" share/version | tr -d '[:space:]')
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "$archive names no version."

# The Debian packages the program runs on: installed here when root, else named.
missing=()
for package in $(unzip -p "$archive" share/runtime-packages); do
  dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    say "installing the Debian packages lumvik needs: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    die "lumvik needs Debian packages that are missing. Install them first, then run this again:
    sudo apt-get install ${missing[*]}"
  fi
fi

# The program: unpacked beside any other version, then "current" swapped to it in one rename.
folder="$root/lumvik-$version"
staging=$(mktemp -d "$root/.unpacking-XXXXXX")
trap 'rm -rf "$staging"' EXIT
unzip -q "$archive" -d "$staging/tree"
chmod 755 "$staging/tree/lumvik"
if [ -e "$folder" ]; then
  runs_from "$folder" && die "lumvik $version is running from $folder; quit it first."
  rm -rf -- "$folder"
fi
mv -T "$staging/tree" "$folder"
ln -sfn "lumvik-$version" "$root/current.new"
mv -T "$root/current.new" "$root/current"
rm -f "$root/previous"
# Other versions go now, or, while one still runs, when the new one starts.
for old in "$root"/lumvik-*; do
  [ "$old" != "$folder" ] && [ -d "$old" ] || continue
  if runs_from "$old"; then ln -sfn "$(basename "$old")" "$root/previous"; else rm -rf -- "$old"; fi
done

# The launcher, the desktop entry, the metainfo and the icon.
installed=("$launcher" "$entry" "$metainfo")
mkdir -p "$bin" "$(dirname "$entry")" "$(dirname "$metainfo")"
printf '#!/bin/sh\n# lumvik, the version "current" names (updates swap it).\nexec "%s/current/lumvik" "$@"\n' "$root" > "$launcher"
chmod 755 "$launcher"
sed "s|@LAUNCHER@|$launcher|g" "$folder/share/app.lumvik.desktop" > "$entry"
cp "$folder/share/app.lumvik.metainfo.xml" "$metainfo"
while IFS= read -r icon; do
  mkdir -p "$icons/$(dirname "$icon")"
  cp "$folder/share/icons/hicolor/$icon" "$icons/$icon"
  installed+=("$icons/$icon")
done < <(cd "$folder/share/icons/hicolor" && find . -type f -printf '%P\n')
printf '%s\n' "${installed[@]}" > "$root/installed-files"
refresh_caches

say "lumvik $version is installed: start it from your launcher, or run $launcher."
case ":$PATH:" in *":$bin:"*) ;; *) say "($bin is not on your PATH; the launcher entry works all the same.)" ;; esac
