#!/bin/sh
# Started by WebKitWebDriver in place of a browser: runs the application with the driver's
# arguments and records its pid and exit code for the test that started it.
"$CORVANTA_APP" "$@" &
child=$!
[ -n "$CORVANTA_E2E_PID_FILE" ] && echo "$child" > "$CORVANTA_E2E_PID_FILE"
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
while :; do
  wait "$child"
  code=$?
  # wait returns early when a trapped signal arrives; wait again until the app is gone.
  kill -0 "$child" 2>/dev/null || break
done
[ -n "$CORVANTA_E2E_EXIT_FILE" ] && echo "$code" > "$CORVANTA_E2E_EXIT_FILE"
exit "$code"
