#!/usr/bin/env bash
# Runs a command against the authentication emulator of the pinned firebase-tools:
# starts the emulator on a free loopback port (offline, demo project, no UI),
# waits until it answers, runs the command with DRIVLO_AUTH_EMULATOR_URL set,
# and stops the emulator whatever happens. Install it first with `npm ci` here
# (./dev does). Exits 1 with a clear message when the emulator cannot start.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
firebase="$here/node_modules/.bin/firebase"
if [ ! -x "$firebase" ]; then
  echo "auth emulator: not installed; run 'npm ci' in $here (./dev does)" >&2
  exit 1
fi

work="$(mktemp -d)"
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat > "$work/firebase.json" <<JSON
{ "emulators": { "auth": { "host": "127.0.0.1", "port": $port }, "ui": { "enabled": false }, "singleProjectMode": true } }
JSON

pid=""
stop() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT INT TERM

# A session of its own (setsid runs in place here), so stopping its group also stops what it started.
cd "$work"
HOME="$work" NO_UPDATE_NOTIFIER=1 setsid "$firebase" emulators:start --only auth --project demo-drivlo \
  --config "$work/firebase.json" > "$work/emulator.log" 2>&1 &
pid=$!
cd - > /dev/null

url="http://127.0.0.1:$port"
deadline=$((SECONDS + ${DRIVLO_EMULATOR_START_TIMEOUT:-90}))
until curl -s -o /dev/null "$url/"; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "auth emulator: exited before answering; its log:" >&2
    cat "$work/emulator.log" >&2
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "auth emulator: no answer on $url after ${DRIVLO_EMULATOR_START_TIMEOUT:-90} s; its log:" >&2
    cat "$work/emulator.log" >&2
    exit 1
  fi
  sleep 0.5
done

DRIVLO_AUTH_EMULATOR_URL="$url" "$@"
