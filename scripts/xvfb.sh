# Sourced by scripts/demo.sh and tests/e2e/demo_e2e.sh.
#
# start_xvfb [LOG]: starts an Xvfb server (1024x768, 24 bits) on a display
# number the server chooses itself (-displayfd), so runs side by side never
# take the same display, waits until it accepts clients and exports DISPLAY.
# XVFB_PID is the server's process; stop it with `kill "$XVFB_PID"`.
start_xvfb() {
  local log=${1:-/dev/null} numberfile number= _
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberfile" >"$log" 2>&1 &
  XVFB_PID=$!
  # Xvfb writes the number once it is ready; 30 seconds at most.
  for _ in $(seq 300); do
    number=$(head -n 1 "$numberfile")
    [[ $number =~ ^[0-9]+$ ]] && break
    number=
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberfile"
  if [ -z "$number" ]; then
    echo "Xvfb did not start${1:+; its log: $1}" >&2
    return 1
  fi
  export DISPLAY=":$number"
}
