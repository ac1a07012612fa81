#!/usr/bin/env bash
# scripts/vnc.sh PROGRAM [ARG...]: where there is no display, runs PROGRAM on an X display of its
# own that a VNC viewer reaches on 127.0.0.1 only, with a password made afresh for this start.
# The user's finances are on that screen: nobody else on the network, and no other user of this
# computer, may see them. The server lives exactly as long as the program does.
set -euo pipefail

if (($# == 0)); then
  echo "Usage: $0 PROGRAM [ARG...]" >&2
  exit 2
fi

port="${PENVARA_VNC_PORT:-5900}"
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "PENVARA_VNC_PORT must be a port number from 1 to 65535, not \"$port\"." >&2
  exit 2
fi
port=$((10#$port))

for tool in Xvnc vncpasswd xauth setpriv; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; ./run.sh installs what Penvara needs." >&2
    exit 1
  fi
done

# The password file and the X cookie lie in a folder that only this user may enter: the runtime
# folder where it is his (under sudo it may still name root's), else the temporary one.
base="${TMPDIR:-/tmp}"
if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ] &&
  [ -w "$XDG_RUNTIME_DIR" ]; then
  base="$XDG_RUNTIME_DIR"
fi
umask 077
dir=$(mktemp -d "$base/penvara-vnc.XXXXXXXXXX")
# Removes the folder even where this script is killed outright: the pipe's end that only this
# script holds closes whenever it ends, however it ends.
exec {guard}> >(
  exec >/dev/null 2>&1
  trap '' INT TERM HUP
  read -r _ || true
  rm -rf "$dir"
)

xvnc="" program=""

# Ends a child: asks first, and forces it where it has not ended within a few seconds, so that
# no end of run.sh leaves anything running.
stop() {
  local pid="$1" i
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  trap - EXIT INT TERM HUP
  [ -z "$program" ] || stop "$program"
  [ -z "$xvnc" ] || stop "$xvnc"
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Eight characters are all that VNC authentication reads. Drawn without bias from an alphabet
# that has no look-alikes, as the user reads it off the terminal: 46 bits.
alphabet=abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789
password=""
while ((${#password} < 8)); do
  for byte in $(od -An -tu1 -N16 /dev/urandom); do
    if ((byte < 224 && ${#password} < 8)); then
      password+="${alphabet:byte%56:1}"
    fi
  done
done
printf '%s\n' "$password" | vncpasswd -f >"$dir/passwd"

# Without a cookie, every local user could draw on the display or read it.
cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
: >"$dir/Xauthority"
echo "add :0 . $cookie" | xauth -q -f "$dir/Xauthority" source -

# The server tells its display number on a pipe once clients may connect; the first free one is
# taken. The server and the program are bound to this script's life, so that they end even where
# this script is killed.
mkfifo "$dir/display"
setpriv --pdeathsig TERM -- Xvnc -displayfd 3 -rfbport "$port" -interface 127.0.0.1 \
  -SecurityTypes VncAuth -rfbauth "$dir/passwd" -auth "$dir/Xauthority" -nolisten tcp \
  -desktop Penvara -geometry 1280x800 -depth 24 \
  3>"$dir/display" 2>"$dir/Xvnc.log" </dev/null {guard}>&- &
xvnc=$!
display=""
read -r -t 60 display <"$dir/display" || true
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
  if grep -q "Address already in use" "$dir/Xvnc.log"; then
    echo "Port $port is taken by another program, so the VNC server for Penvara cannot start." >&2
    echo "Choose another port, for example: PENVARA_VNC_PORT=$((port < 65535 ? port + 1 : port - 1)) ./run.sh" >&2
  else
    echo "The VNC server for Penvara did not start:" >&2
    grep -v '^[[:space:]]*$' "$dir/Xvnc.log" | tail -n 5 >&2 || true
  fi
  exit 1
fi
# The server took the cookie whatever display it names; clients look it up by their display's
# number, and must not offer it to another server that happens to be :0.
{
  echo "add :$display . $cookie"
  [ "$display" = 0 ] || echo "remove :0"
} | xauth -q -f "$dir/Xauthority" source -

export DISPLAY=":$display" XAUTHORITY="$dir/Xauthority" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

host=$(uname -n)
cat <<EOF
No display found: Penvara runs on a VNC server of its own, which takes connections from this
computer only (127.0.0.1, port $port) and asks for this password, made anew at each start:

  $password

Connect a VNC viewer to 127.0.0.1:$port (for example: vncviewer 127.0.0.1::$port).
From another computer, carry the port over ssh and connect there the same way:

  ssh -L $port:127.0.0.1:$port $(id -un)@$host

Ending Penvara ends the server.
EOF

setpriv --pdeathsig TERM -- "$@" <&0 {guard}>&- &
program=$!
status=0
wait "$program" || status=$?
program=""
exit "$status"
