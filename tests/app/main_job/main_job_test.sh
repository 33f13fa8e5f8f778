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
  first-and-second-run)
    # A new user passes onboarding and signs up; the next run starts signed in.
    out=$("$app")
    expect "$out" "Screen: Welcome"
    expect "$out" "Screen: Automatic Tracking"
    expect "$out" "Screen: Login"
    expect "$out" "Signed up as "
    expect "$out" "Permission asked: location, always"
    expect "$out" "Screen: Home"
    expect "$out" "2 trips recorded:"
    out=$("$app")
    if printf '%s\n' "$out" | grep -q "Screen: Welcome"; then echo "a signed-in user sees no onboarding"; exit 1; fi
    expect "$out" "Permission asked: notifications"
    expect "$out" "Screen: Home"
    ;;
  verify-email)
    # The sign-up's check mail carries a code; the command confirms the address with it, once.
    "$app" >/dev/null 2>&1
    mail=$(grep -l "Verify your email for Drivlo" "$home"/Outbox/*.eml) || { echo "no check mail in the outbox"; exit 1; }
    command=$(grep -o "drivlo verify-email [0-9A-Z-]*" "$mail") || { echo "no code in the mail"; exit 1; }
    code=${command#drivlo verify-email }
    accounts="$home/Library/Application Support/LocalAuth.json"
    # Signs up in a container of its own and moves that account, as "$1-<uid>"
    # with the address $2 (else its own), into this accounts file; its code in $command.
    plant() {
      other=$(mktemp -d)
      DRIVLO_HOME="$other" "$app" >/dev/null 2>&1
      command=$(grep -ho "drivlo verify-email [0-9A-Z-]*" "$other"/Outbox/*.eml) || { echo "no code in the other mail"; exit 1; }
      python3 - "$other/Library/Application Support/LocalAuth.json" "$accounts" "$1" "${2:-}" <<'PY'
import json, sys
other, accounts = (json.load(open(f)) for f in sys.argv[1:3])
for uid, user in other.items():
    if sys.argv[4]: user["email"] = sys.argv[4]
    accounts[sys.argv[3] + "-" + uid] = user
json.dump(accounts, open(sys.argv[2], "w"), indent=2)
PY
      rm -rf "$other"
    }
    # The code of another account kept in the same accounts file: refused, nobody verified.
    plant other other@drivlo.example
    if out=$("$app" verify-email "${command#drivlo verify-email }"); then echo "another account's code must fail"; exit 1; fi
    expect "$out" "This code was sent to other@drivlo.example, not to the signed-in account's address"
    if grep -q '"emailVerified": *true' "$accounts"; then echo "an account was verified"; exit 1; fi
    # The code of a second account that holds the same address: that account
    # is verified, the signed-in one is not, and the command says so.
    plant same
    out=$("$app" verify-email "${command#drivlo verify-email }") || { printf '%s\n' "$out"; echo "the code's own account must be verified"; exit 1; }
    expect "$out" "is verified for the other account that holds it"
    verified() { # the accounts verified, the signed-in one as "own", must be $1
      python3 - "$accounts" "$1" <<'PY'
import json, sys
accounts = json.load(open(sys.argv[1]))
verified = sorted(uid.split("-")[0] if "-" in uid else "own" for uid, user in accounts.items() if user["emailVerified"])
if " ".join(verified) != sys.argv[2]: sys.exit("verified: %s" % verified)
PY
    }
    verified same
    out=$("$app" verify-email "$code")
    expect "$out" "The address "
    expect "$out" " is verified."
    verified "own same"
    if out=$("$app" verify-email "$code"); then echo "a code works once"; exit 1; fi
    expect "$out" "This code is not valid or has expired."
    if "$app" verify-email 2>/dev/null; then echo "verify-email needs a code"; exit 1; fi
    ;;
  backup-and-restore)
    "$app" >/dev/null
    out=$("$app" backup)
    expect "$out" "Mail sending is off: the backup mail was kept in the Outbox: $home/Outbox/"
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
  readme-commands)
    # Every command the README lists, each in a fresh container (a run at real
    # pace up to the start of its replay; the window's without a display).
    fresh() { home=$(mktemp -d "$base/home.XXXXXX"); export DRIVLO_HOME="$home"; }
    # Runs the command until its output shows the text, then stops it; fails
    # when the command ends before.
    until_shown() { # $1 text, then the command
      text=$1; shift
      "$@" >"$home/out" 2>&1 &
      pid=$!
      if ! tail -n +1 -f --pid="$pid" "$home/out" | grep -qF -m1 -- "$text"; then
        wait "$pid" || true; cat "$home/out"; echo "--- missing: $text"; exit 1
      fi
      kill "$pid" 2>/dev/null || true
      wait "$pid" || true
    }
    rm -rf "$home"
    base=$(mktemp -d)
    trap 'rm -rf "$base"' EXIT
    track=$base/track.gpx
    { echo '<gpx version="1.1"><trk><trkseg>'
      for m in 00 01 02 03 04 05 06 07 08 09 10; do
        echo "<trkpt lat=\"45.$m\" lon=\"13.9\"><time>2024-03-15T12:$m:00Z</time></trkpt>"
      done
      echo '</trkseg></trk></gpx>'; } >"$track"

    fresh; expect "$("$app")" "2 trips recorded:"
    fresh; until_shown "at real pace, automatic detection on." "$app" --real-time
    expect "$(cat "$home/out")" "Screen: Home"
    fresh; expect "$("$app" replay "$track")" "Replaying 11 fixes over 10 minutes, automatic detection on."
    fresh; until_shown "Replaying 11 fixes over 10 minutes at real pace" "$app" replay "$track" --real-time
    fresh; expect "$("$app" backup)" "Mail sending is off: the backup mail was kept in the Outbox: $home/Outbox/"
    cp "$home/Library/Application Support/Drivlo.dlb" "$base/Drivlo.dlb"
    fresh; expect "$("$app" open-file "$base/Drivlo.dlb" --yes)" "On screen: Restore Successful"
    for command in "app" "app --replay $track" "app --gpsd localhost:2947"; do
      fresh
      # shellcheck disable=SC2086
      status=0
      env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$app" $command >"$home/out" 2>&1 || status=$?
      [ "$status" = 1 ] || { cat "$home/out"; echo "$command: no display must exit with status 1, not $status"; exit 1; }
      expect "$(cat "$home/out")" "display"
    done
    ;;
  unreadable-files)
    # A session, a store of the embedded services or the configuration that
    # cannot be read: said once, set aside, and the command still runs.
    export XDG_CONFIG_HOME="$home/config"
    "$app" >/dev/null
    session="$home/Library/Keychain/auth-session.json"
    printf '{"uid": ' >"$session"
    mkdir -p "$XDG_CONFIG_HOME/drivlo"
    mkfifo "$XDG_CONFIG_HOME/drivlo/cloud.json"
    out=$("$app" backup 2>&1)
    expect "$out" "Ignored $session: it is not a JSON object (kept as auth-session.json.corrupt); signed out."
    expect "$out" "cloud.json ignored: it is a FIFO; using the environment and the embedded services."
    expect "$out" "Signed in as driver@drivlo.example"
    expect "$out" "Mail sending is off: the backup mail was kept in the Outbox: $home/Outbox/"
    grep -qF "signed out." "$home/Documents/Log.txt" || { echo "the notice is not in the log"; exit 1; }
    out=$("$app" backup 2>&1)
    if printf '%s\n' "$out" | grep -q "Ignored"; then echo "a session set aside is told once"; exit 1; fi
    expect "$out" "the backup mail was kept in the Outbox"
    rm "$home/Library/Application Support/LocalDatabase.json" 2>/dev/null || true
    mkdir "$home/Library/Application Support/LocalDatabase.json"
    out=$("$app" 2>&1)
    expect "$out" "LocalDatabase.json: it is a folder; starting with an empty local database."
    expect "$out" "2 trips recorded:"
    ;;
  owner-only-files)
    # The user's files are theirs alone: what a run writes, and what a container
    # made loose before holds, is owner-only; a log past its bound keeps its newest part.
    umask 022
    mkdir -p "$home/Documents/Old photos"
    echo "a receipt" >"$home/Documents/Old photos/receipt.jpg"
    chmod 0777 "$home/Documents" "$home/Documents/Old photos"
    chmod 0666 "$home/Documents/Old photos/receipt.jpg"
    ln -s /etc/hostname "$home/Documents/a link"
    log="$home/Documents/Log.txt"
    yes "an older line of the log" | head -n 262144 >"$log"  # 6.25 MiB
    echo "the newest line before this run" >>"$log"
    "$app" >/dev/null
    "$app" backup >/dev/null
    for f in "Library/Application Support/Dorod.sqlite" "Library/Application Support/LocalAuth.json" \
             "Library/Application Support/LocalDatabase.json" "Library/Preferences/drivlo.settings.json" \
             "Library/Keychain/auth-session.json" "Documents/Log.txt" "Documents/DrivloReport.pdf" drivlo.lock; do
      test -f "$home/$f" || { echo "missing: $f"; exit 1; }
    done
    test -n "$(find "$home/Outbox" -type f)" || { echo "no mail in the outbox"; exit 1; }
    loose=$(find "$home" \( -type d ! -perm 700 \) -o \( -type f ! -perm 600 \))
    [ -z "$loose" ] || { echo "not owner-only:"; printf '%s\n' "$loose" | while read -r p; do stat -c '%a %n' "$p"; done; exit 1; }
    [ "$(stat -c %a /etc/hostname)" = "$(stat -L -c %a "$home/Documents/a link")" ] || { echo "a link was followed"; exit 1; }
    size=$(wc -c <"$log")
    [ "$size" -le 5242880 ] || { echo "Log.txt holds $size bytes"; exit 1; }
    grep -qx "the newest line before this run" "$log" || { echo "the newest part of the log was lost"; exit 1; }
    [ "$(head -n 1 "$log")" = "an older line of the log" ] || { echo "the log starts inside a line"; exit 1; }
    grep -q "PERF_MILE_TEST" "$log" || { echo "this run's lines are missing"; exit 1; }
    ;;
  bad-input)
    if "$app" replay "$home/missing.gpx" 2>"$home/err"; then echo "a missing track must fail"; exit 1; fi
    expect "$(cat "$home/err")" "missing.gpx"
    if "$app" open-file 2>/dev/null; then echo "open-file needs a file and an answer"; exit 1; fi
    if "$app" backup --real-time 2>/dev/null; then echo "only a replay runs at real pace"; exit 1; fi
    # The headless commands keep the phone's layout.
    for command in replay backup; do
      if "$app" $command --tablet 2>/dev/null; then echo "only the window is shown as on a tablet"; exit 1; fi
    done
    if out=$("$app" open-file "$home/err" --yes); then echo "a file that is no backup must fail"; exit 1; fi
    expect "$out" "does not open this kind of file"
    # The usage is a table: every description starts in the column of the first.
    if "$app" --help 2>"$home/usage"; then echo "--help runs nothing"; exit 1; fi
    expect "$(cat "$home/usage")" "drivlo verify-email CODE"
    columns=$(awk '/^(usage: |       )drivlo/ { if (match($0, /[^ ]  +[^ ]/)) print RSTART + RLENGTH - 1; next }
                   { match($0, /^ */); print RLENGTH + 1 }' "$home/usage" | sort -u)
    [ "$(printf '%s\n' "$columns" | wc -l)" = 1 ] || { cat "$home/usage"; echo "descriptions start in columns: $columns"; exit 1; }
    ;;
  hostile-input)
    # Each bad input or broken environment through the program as a user runs
    # it: the exit status, what it says, the store unchanged, and nothing
    # written outside the container.
    base=$(mktemp -d)
    trap 'chmod -R u+w "$base" 2>/dev/null; rm -rf "$home" "$base"' EXIT
    export HOME="$base/user" XDG_DATA_HOME="$base/user" TMPDIR="$base/tmp"
    mkdir -p "$HOME" "$TMPDIR" "$base/in"
    "$app" >/dev/null
    store="$home/Library/Application Support/Dorod.sqlite"
    settings="$home/Library/Preferences/drivlo.settings.json"
    stored=$(sha256sum <"$store")
    esc=$(printf '\033')

    gpx() { # $1 file, then one <time> per point
      f=$base/in/$1; shift
      { echo '<gpx version="1.1"><trk><trkseg>'
        for t in "$@"; do echo "<trkpt lat=\"45.1\" lon=\"13.9\"><time>$t</time></trkpt>"; done
        echo '</trkseg></trk></gpx>'; } >"$f"
    }
    gpx long-time.gpx "2024-03-15T12:00:00.$(head -c 50000 /dev/zero | tr '\0' 1)Z"
    gpx odd-point.gpx 2024-03-15T12:00:00Z 2044-03-15T12:00:05Z 2024-03-15T12:00:10Z 2024-03-15T12:00:20Z
    gpx calendar-ends.gpx 0001-01-01T00:00:00Z 9999-12-31T23:59:59Z
    printf '<gpx version="1.1"><trk><trkseg><trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time><ele>%s[31mred</ele></trkpt></trkseg></trk></gpx>' \
      "$esc" >"$base/in/control.gpx"
    echo "not a zip archive" >"$base/in/refused.dlb"

    # $1 what, $2 exit status, $3 text on stdout or stderr ("" for none), then the command's arguments.
    check() {
      what=$1 status=$2 text=$3; shift 3
      set +e; "$@" >"$base/out" 2>"$base/err"; got=$?; set -e
      all=$(cat "$base/out" "$base/err")
      [ "$got" = "$status" ] || { printf '%s\n---\n%s: exit %s, expected %s\n' "$all" "$what" "$got" "$status"; exit 1; }
      [ -z "$text" ] || expect "$all" "$text"
      if grep -q "$esc" "$base/out" "$base/err"; then echo "$what: a raw control character reached the terminal"; exit 1; fi
      if grep -q "LeakSanitizer" "$base/err"; then printf '%s\n---\n%s: leaks\n' "$all" "$what"; exit 1; fi
      [ "$(sha256sum <"$store")" = "$stored" ] || { echo "$what: the store changed"; exit 1; }
      [ -z "$(find "$HOME" "$TMPDIR" -mindepth 1)" ] || {
        echo "$what: wrote outside the container"; find "$HOME" "$TMPDIR" -mindepth 1; exit 1; }
    }

    check "a time of 50000 digits" 1 "track point 1: <time> of 50021 characters is longer than any date" \
      "$app" replay "$base/in/long-time.gpx"
    check "a fix twenty years off" 0 "track point 2: <time> \"2044-03-15T12:00:05Z\" is more than a day from the points" \
      "$app" replay "$base/in/odd-point.gpx"
    expect "$all" "Replaying 3 fixes over 0 minutes"
    check "fixes at both ends of the calendar" 0 "Replaying 2 fixes over" "$app" replay "$base/in/calendar-ends.gpx"
    check "control characters in a track's error" 1 '<ele> "\x1b[31mred" is not a number' \
      "$app" replay "$base/in/control.gpx"
    check "a restore of a damaged archive" 1 "The backup was not restored." \
      "$app" open-file "$base/in/refused.dlb" --yes
    expect "$all" "On screen: Restore not successful: this file is not a Drivlo backup."
    # A path that is no file is said for what it is; nothing waits on it, nothing is opened.
    ln -s "$base/in/loop.dlb" "$base/in/loop.dlb"
    mkfifo "$base/in/fifo.dlb"
    ln -s /dev/zero "$base/in/zero.dlb"
    mkdir "$base/in/folder.dlb"
    ln -s "$base/in/gone.dlb" "$base/in/dangling.dlb"
    for row in "loop.dlb:is a link that leads round in a circle" "fifo.dlb:is a FIFO" "zero.dlb:is a device" \
               "folder.dlb:is a folder" "dangling.dlb:is a link to nothing" "missing.dlb:No such file"; do
      for answer in --yes --no; do
        check "open-file on ${row%%:*} $answer" 2 "${row#*:}" timeout 60 "$app" open-file "$base/in/${row%%:*}" $answer
      done
    done
    check "a second run on a container in use" 1 "The Drivlo container $home is in use by another Drivlo" \
      flock "$home/drivlo.lock" "$app" backup

    # A store folder the program may not write: as root only without the capabilities that pass mode bits.
    asUser=""
    [ "$(id -u)" -ne 0 ] || asUser="setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search"
    chmod a-w "$home/Library/Application Support"
    check "a read-only store folder" 1 "Drivlo cannot open its store \"$store\": cannot load the store" \
      $asUser "$app" backup
    chmod u+w "$home/Library/Application Support"

    # Settings that are no flat typed values are set aside; unknown units and currencies read as the defaults.
    cp "$settings" "$base/in/settings.json"
    { printf '{"kAppUnitString": {"type": "object", "value": '; head -c 100000 /dev/zero | tr '\0' '['
      head -c 100000 /dev/zero | tr '\0' ']'; printf '}}'; } >"$settings"
    check "a settings file nested 100000 deep" 0 "the backup mail was kept in the Outbox" "$app" backup
    test -s "$settings.corrupt" && test "$(wc -c <"$settings")" -lt 10000
    sed -e 's/"mi"/"lightyears"/' -e 's/"USD"/"XXX"/' "$base/in/settings.json" >"$settings"
    check "an unknown unit and currency" 0 "The store holds" "$app" open-file "$base/in/refused.dlb" --no
    expect "$all" "Deduction: \$ "
    if printf '%s' "$all" | grep -q lightyears; then echo "an unknown unit was shown"; exit 1; fi
    expect "$all" " mi"
    grep -q '"lightyears"' "$settings" || { echo "the unknown unit must stay stored"; exit 1; }

    # The largest launch count a settings file may hold is counted on from without overflowing (the sanitizers watch).
    python3 - "$base/in/settings.json" "$settings" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["kAppLaunchCount"] = {"type": "number", "value": 9223372036854775807}
json.dump(settings, open(sys.argv[2], "w"))
PY
    check "a launch count at its largest" 0 "The store holds" "$app" open-file "$base/in/refused.dlb" --no
    grep -q '"value": *9223372036854775807' "$settings" || { echo "the launch count must stay at its largest"; exit 1; }
    ;;
  refused-rows)
    # A store whose trip table refuses new rows (as a file made elsewhere may):
    # the drive's trip is lost, but never without a word, and the command fails.
    "$app" backup >/dev/null
    python3 - "$home/Library/Application Support/Dorod.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA writable_schema = ON")
db.execute("""UPDATE sqlite_schema SET sql = substr(sql, 1, length(sql) - 1) || ', CHECK (_pk < 0))'
              WHERE name = 'TripDataRecord'""")
db.commit()
PY
    track=$home/track.gpx
    { echo '<gpx version="1.1"><trk><trkseg>'
      for m in 00 01 02 03 04 05 06 07 08 09 10; do
        echo "<trkpt lat=\"45.$m\" lon=\"13.9\"><time>2024-03-15T12:$m:00Z</time></trkpt>"
      done
      echo '</trkseg></trk></gpx>'; } >"$track"
    status=0
    "$app" replay "$track" >"$home/out" 2>&1 || status=$?
    [ "$status" = 1 ] || { cat "$home/out"; echo "a replay whose trip was refused must exit with status 1, not $status"; exit 1; }
    expect "$(cat "$home/out")" 'Drivlo could not store a trip: insert into "TripDataRecord" failed: CHECK constraint failed'
    grep -qF "Drivlo could not store a trip" "$home/Documents/Log.txt" || { echo "the refusal is not in the log"; exit 1; }
    ;;
  planted-journals)
    # A journal of a restore's or an undo's moves planted where a swap keeps
    # it, though none of them happened: the next command moves nothing (the
    # store keeps its trips, the undo copy stays), sets the journal aside and
    # says so once in the log.
    "$app" >/dev/null
    "$app" backup >/dev/null
    archive="$home/kept.dlb"
    cp "$home/Library/Application Support/Drivlo.dlb" "$archive"
    "$app" >/dev/null
    out=$("$app" open-file "$archive" --yes)
    expect "$out" "The store holds 2 trips:"
    support="$home/Library/Application Support"
    held=Unzipped/Replaced
    journal="$support/$held/moves.journal"
    test -f "$support/Dorod.sqlite.org" || { echo "the restore kept no undo copy"; exit 1; }
    undo=$(sha256sum <"$support/Dorod.sqlite.org")
    # R0: an earlier undo copy held; R1: the store moved aside; R2: an unpacked file put in place;
    # U0: the store held; U1: the undo copy put back.
    r0() { echo "Dorod.sqlite${1-}.org>$held/Dorod.sqlite${1-}.org"; }
    r1() { echo "Dorod.sqlite${1-}>Dorod.sqlite${1-}.org"; }
    r2() { echo "Unzipped/Dorod.sqlite${1-}>Dorod.sqlite${1-}"; }
    u0() { echo "Dorod.sqlite${1-}>$held/Dorod.sqlite${1-}"; }
    u1() { echo "Dorod.sqlite${1-}.org>Dorod.sqlite${1-}"; }
    while IFS='|' read -r what moves; do
      rm -f "$home/Documents/Log.txt"
      mkdir -p "$support/$held"
      # shellcheck disable=SC2046
      { echo "drivlo-moves 2"; for move in $(eval "echo $moves"); do echo "${move%%>*}"; echo "${move#*>}"; done; } >"$journal"
      out=$("$app" open-file "$archive" --no 2>&1)
      printf '%s\n' "$out" | grep -qF "The store holds 2 trips:" || { echo "$out"; echo "$what: the store lost its trips"; exit 1; }
      [ "$(sha256sum <"$support/Dorod.sqlite.org")" = "$undo" ] || { echo "$what: the undo copy changed"; exit 1; }
      if [ -e "$journal" ] || [ ! -f "$journal.refused" ]; then echo "$what: the journal was not set aside"; exit 1; fi
      leftover=$(find "$support/Unzipped" -type f ! -name moves.journal.refused)
      [ -z "$leftover" ] || { echo "$what: files were moved: $leftover"; exit 1; }
      said=$(grep -c "its record of the moves is refused" "$home/Documents/Log.txt" || true)
      [ "$said" = 1 ] || { cat "$home/Documents/Log.txt"; echo "$what: told $said times, not once"; exit 1; }
      rm -rf "$support/Unzipped"
    done <<'VARIANTS'
a restore's undo copy held|$(r0)
a restore's undo copy held and the store moved aside|$(r0) $(r1)
a restore's three moves|$(r0) $(r1) $(r2)
a restore with no earlier undo: the store moved aside|$(r1)
a restore with no earlier undo: both moves|$(r1) $(r2)
an undo's store held|$(u0)
an undo's two moves|$(u0) $(u1)
a restore's "-wal" undo copy held|$(r0 -wal)
a restore putting only a "-wal" in place|$(r1) $(r2 -wal)
a restore putting only a "-shm" in place|$(r1) $(r2 -shm)
an undo of the "-wal" and "-shm"|$(u0) $(u0 -wal) $(u0 -shm) $(u1 -wal) $(u1 -shm)
a whole restore of three files|$(r0) $(r1) $(r1 -wal) $(r1 -shm) $(r2) $(r2 -wal) $(r2 -shm)
a whole undo of three files|$(u0) $(u0 -wal) $(u0 -shm) $(u1) $(u1 -wal) $(u1 -shm)
VARIANTS
    ;;
  log-file)
    # What the code logs reaches the log file the log page shows, though the
    # terminal shows only what the person sees: here a map extract left aside.
    printf 'not an extract' >"$home/garbage.osm.pbf"
    DRIVLO_MAP_DATA="$home/garbage.osm.pbf" "$app" >"$home/out" 2>&1
    grep -qF "Map roads are not drawn: $home/garbage.osm.pbf cannot be read" "$home/Documents/Log.txt" ||
      { cat "$home/out"; echo "the extract left aside is not in the log"; exit 1; }
    if grep -qF "Map roads are not drawn" "$home/out"; then echo "a log line went to the terminal"; exit 1; fi
    # Each line with its time, as a system log shows it.
    if grep -vnE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}[+-][0-9]{4} ' "$home/Documents/Log.txt"; then
      echo "log lines without their time"; exit 1
    fi
    ;;
  *) echo "unknown case $2"; exit 2 ;;
esac
