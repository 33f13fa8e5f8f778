#!/bin/sh
# Runs the application's commands as a user would, each in a fresh container,
# and checks what they print.
#   main_job_test.sh DRIVLO_BINARY CASE
set -eu
app=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export DRIVLO_HOME="$home"

expect() { # $1 output, $2 text that must appear
  printf '%s\n' "$1" | grep -qF -- "$2" || { printf '%s\n---\nmissing: %s\n' "$1" "$2"; exit 1; }
}

case $2 in
  replay)
    out=$("$app")
    expect "$out" "2 trips recorded:"
    expect "$out" "trip completed. Estimated deduction"
    expect "$out" "PDF report: $home/Documents/DrivloReport.pdf"
    expect "$out" "CSV report: $home/Documents/DrivloReport.csv"
    test -s "$home/Documents/DrivloReport.pdf"
    test -s "$home/Documents/DrivloReport.csv"
    ;;
  backup-and-restore)
    "$app" >/dev/null
    out=$("$app" backup)
    expect "$out" "Backup mailed: $home/Outbox/"
    archive="$home/kept.dlb"
    cp "$home/Library/Application Support/Drivlo.dlb" "$archive"
    # The same morning once more: four trips, until the backup is restored.
    "$app" >/dev/null
    out=$("$app" open-file "$archive" --no)
    expect "$out" "On screen: Restore Trips:"
    expect "$out" "The store holds 4 trips:"
    out=$("$app" open-file "$archive" --yes)
    expect "$out" "On screen: Restore Successful"
    expect "$out" "The store holds 2 trips:"
    ;;
  bad-input)
    if "$app" replay "$home/missing.gpx" 2>"$home/err"; then echo "a missing track must fail"; exit 1; fi
    expect "$(cat "$home/err")" "missing.gpx"
    if "$app" open-file 2>/dev/null; then echo "open-file needs a file and an answer"; exit 1; fi
    if "$app" backup --real-time 2>/dev/null; then echo "only a replay runs at real pace"; exit 1; fi
    if out=$("$app" open-file "$home/err" --yes); then echo "a file that is no backup must fail"; exit 1; fi
    expect "$out" "does not open this kind of file"
    ;;
  *) echo "unknown case $2"; exit 2 ;;
esac
