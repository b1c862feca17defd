#!/usr/bin/env bash
# Writes the venue files the venue-reader tests read, from the descriptions beside this
# script, with the synthetic SoundSwitch project generator:
#   app/src/soundswitch/venue/testdata/make.sh build-test/soundswitch/soundswitch_project_gen
set -euo pipefail
generator=$(realpath "${1:?usage: make.sh path/to/soundswitch_project_gen}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for description in "$here"/*.json; do
  name=$(basename "$description" .json)
  "$generator" "$description" "$work/$name"
  cp "$work/$name/SoundSwitchVenues.bin" "$here/$name.bin"
done
