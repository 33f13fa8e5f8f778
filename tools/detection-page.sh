#!/usr/bin/env bash
# Replays every recording in ../shared/tracks to the application and writes
# docs/detection.md: the drives each recording holds beside the trips recorded.
#   tools/detection-page.sh           write the page
#   tools/detection-page.sh --check   fail, showing the difference, when the
#                                     committed page is not what would be written
# DETECTION_PAGE_TOOL names a built detection_page (the test build passes its
# own); otherwise one is built here in build/release, as ./dev run builds.
# DRIVLO_SHARED names the shared folder (default: ../shared beside the repository).
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: tools/detection-page.sh [--check]" >&2; exit 2 ;;
esac

tool=${DETECTION_PAGE_TOOL:-}
if [ -z "$tool" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRIVLO_TESTS=OFF >/dev/null
  cmake --build build/release -j 4 --target detection_page >/dev/null
  tool=build/release/app/detection_page/detection_page
fi
tracks=${DRIVLO_SHARED:-../shared}/tracks
[ -d "$tracks" ] || { echo "no recordings at $tracks" >&2; exit 1; }

# Each recording replays in a process of its own, four at a time; the
# sections are put together in the page's order.
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
"$tool" --header >"$parts/000"
i=0
pids=()
for name in $("$tool" --list); do
  i=$((i + 1))
  while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
  "$tool" "$tracks" "$name" >"$parts/$(printf %03d "$i")" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
page="$parts/page.md"
cat "$parts"/[0-9][0-9][0-9] >"$page"

if ((check)); then
  if ! diff -u docs/detection.md "$page"; then
    echo "docs/detection.md is not what the replays give now: run tools/detection-page.sh and commit the page." >&2
    exit 1
  fi
else
  cp "$page" docs/detection.md
  echo "wrote docs/detection.md"
fi
