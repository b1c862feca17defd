#!/usr/bin/env bash
# A fresh machine has the base system and nothing of what scripts/deps.sh installs. This runs
# every script the README gives as a command, from a copy of the tree, with only the base
# system's commands on PATH (those of Debian's essential and required packages) and deps.sh
# replaced by a stand-in that stops there. A script that uses a command before deps.sh has
# installed it fails here with "command not found", as it would on a new machine.
#   scripts/check-fresh.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# The copy's test command runs this check too: once is enough.
[ -z "${LUMVIK_CHECKING_FRESH:-}" ] || exit 0
export LUMVIK_CHECKING_FRESH=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The base system's commands, and nothing else, on the PATH the scripts get.
mkdir "$work/bin"
arch=$(dpkg --print-architecture)
lists=()
for package in $(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }'); do
  lists+=("/var/lib/dpkg/info/$package.list" "/var/lib/dpkg/info/$package:$arch.list")
done
commands=()
for command in $(grep -hE '^/(usr/)?s?bin/[^/]+$' "${lists[@]}" 2>/dev/null); do
  [ -x "$command" ] && commands+=("$command")
done
ln -sf -t "$work/bin" "${commands[@]}"

# The tree as it stands (tracked files), with deps.sh a stand-in that marks it ran and stops.
mkdir "$work/tree"
git ls-files -z | xargs -0 tar --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$work/tree"
cat > "$work/tree/scripts/deps.sh" <<EOF
#!/bin/sh
touch "$work/deps-ran"
exit 97
EOF
chmod +x "$work/tree/scripts/deps.sh"

# The scripts the README gives as commands (indented lines, after any VAR=value).
scripts=($(sed -nE 's/^    ([A-Z_]+=[^ ]+ +)*(scripts\/[a-z0-9-]+\.sh).*/\2/p' README.md | sort -u))
failed=0
for script in "${scripts[@]}"; do
  rm -f "$work/deps-ran"
  status=0
  (cd "$work/tree" && env -i HOME="$work" PATH="$work/bin" LUMVIK_CHECKING_FRESH=1 "$script" < /dev/null > "$work/out" 2>&1) || status=$?
  if [ -f "$work/deps-ran" ] && [ $status -eq 97 ] && ! grep -q "command not found" "$work/out"; then
    echo "  $script: uses nothing before scripts/deps.sh installs it"
  elif [ ! -f "$work/deps-ran" ] && [ $status -ne 127 ] && ! grep -q "command not found" "$work/out"; then
    echo "  $script: needs a build first and says so (does not install): $(tail -n 1 "$work/out")"
  else
    echo "  $script: FAILS on a fresh machine (exit $status):"
    sed 's/^/    /' "$work/out" | tail -n 20
    failed=1
  fi
done
exit $failed
