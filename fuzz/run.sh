#!/bin/sh
# Runs the fuzz targets of a fuzz build, each with its seeds, for a while.
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# SECONDS per target; 0 runs until interrupted (name one target then).
# New inputs that reach new code are kept in BUILD_DIR/fuzz/corpus/TARGET;
# a crash, hang or memory blow-up leaves its input in BUILD_DIR/fuzz/findings
# and makes this script fail.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=${*:-gpx_track_fuzzer backup_archive_fuzzer settings_file_fuzzer directions_reply_fuzzer encoded_path_fuzzer
  gpsd_report_fuzzer identity_reply_fuzzer database_reply_fuzzer database_stream_fuzzer tile_record_fuzzer
  road_database_header_fuzzer}
shared="$here/../../shared/tracks"

status=0
for target in $targets; do
  corpus="$build/fuzz/corpus/$target"
  seeds="$build/fuzz/seeds/$target"
  findings="$build/fuzz/findings"
  mkdir -p "$corpus" "$seeds" "$findings"
  # The recorded GPX tracks beside the project seed the track reader, by link: they are not copied.
  if [ "$target" = gpx_track_fuzzer ] && [ -d "$shared" ]; then
    for track in "$shared"/*.gpx; do ln -sf "$track" "$seeds/"; done
  fi
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$corpus" "$here/corpus/$target" "$seeds"; then
    echo "== $target found a fault; its input is in $findings" >&2
    status=1
  fi
done
exit $status
