#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280x720, 24 bits), as xvfb-run does, but
# with the server choosing a free display itself (-displayfd): tests that open windows can then
# run side by side, where xvfb-run -a, which looks for a free number and then takes it, lets two
# of them pick the same one. Exits with the command's status.
set -uo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-display.XXXXXX")
cookie=$(mcookie)
# The server accepts the cookie whatever display it gets; the client's entry names the display.
touch "$dir/server" "$dir/client"
xauth -q -f "$dir/server" add :0 . "$cookie"
exec 3> "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -auth "$dir/server" \
  > "$dir/xvfb.log" 2>&1 &
server=$!
exec 3>&-
stop() {
  kill "$server" 2> /dev/null
  wait "$server" 2> /dev/null
  rm -rf "$dir"
}
trap stop EXIT
# The number is written once the server takes connections (10 s at most).
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2> /dev/null; then
    echo "with-display: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
number=$(tr -dc '0-9' < "$dir/display")
if [ -z "$number" ]; then
  echo "with-display: Xvfb gave no display in 10 s" >&2
  exit 1
fi
export DISPLAY=":$number" XAUTHORITY="$dir/client"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
"$@"
