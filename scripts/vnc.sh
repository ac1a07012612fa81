#!/usr/bin/env bash
# scripts/vnc.sh PROGRAM [ARG...]: where there is no display, runs PROGRAM on an X desktop of its
# own, with a window manager, that a VNC viewer reaches on 127.0.0.1 only, with a password made
# afresh for this start. The user's finances are on that screen: nobody else on the network, and
# no other user of this computer, may see them. The desktop lasts as long as a copy of the program
# runs on it, the copies it starts itself too (a backup restore starts a new one and ends), and
# every end ends the copies first and the server last.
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

for tool in Xvnc vncpasswd xauth setpriv openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; ./run.sh installs what Penvara needs." >&2
    exit 1
  fi
done

uid=$(id -u)
# The copies of the program are known by the file they run: a restart starts that file by its
# own name, whatever name this start gave.
if ! exe=$(realpath -e -- "$(command -v -- "$1")" 2>/dev/null); then
  echo "$1 cannot be found." >&2
  exit 1
fi
# The program folder as the program names it: $PENVARA_HOME taken from the working folder without
# following links, else the executable's folder.
if [ -n "${PENVARA_HOME:-}" ]; then
  home=$(realpath -ms -- "$PENVARA_HOME")
else
  home=$(dirname -- "$exe")
fi
# The name the kernel gives a process that runs it: at most 15 bytes of the file's name.
exe_comm=$(LC_ALL=C; printf '%.15s' "${exe##*/}")

# copies TEST: sets found to this user's processes that run the program and whose environment,
# handed to the function TEST as the array env, passes it.
copies() {
  local test="$1" p comm target
  found=()
  for p in /proc/[0-9]*; do
    [ -O "$p" ] || continue
    if ! [ "$p/exe" -ef "$exe" ]; then
      # One whose file a build replaced while it runs still counts: its link reads "... (deleted)".
      comm=""
      IFS= read -r comm 2>/dev/null <"$p/comm" || continue
      [ "$comm" = "$exe_comm" ] || continue
      target=$(readlink -- "$p/exe" 2>/dev/null) || continue
      [ "${target% (deleted)}" = "$exe" ] || continue
    fi
    mapfile -d '' -t env 2>/dev/null <"$p/environ" || continue
    "$test" && found+=("${p#/proc/}")
  done
  return 0
}

# A copy on a VNC desktop of this script's, for the same program folder; sets its port.
on_this_folder() {
  local e same="" desktop="" its_port=""
  for e in "${env[@]}"; do
    case "$e" in
    "PENVARA_HOME=$home") same=1 ;;
    XAUTHORITY=*/penvara-vnc.*/Xauthority) desktop=1 ;;
    PENVARA_VNC_PORT=*) its_port=${e#*=} ;;
    esac
  done
  [ -n "$same" ] && [ -n "$desktop" ] && [ -n "$its_port" ] || return 1
  running_port=$its_port
}

# The one running there is already reached at its port, with the password it printed; a second
# desktop would only show Penvara saying that it runs.
running_port=""
copies on_this_folder
if ((${#found[@]})); then
  echo "Penvara already runs on a VNC desktop of its own for the program folder $home." >&2
  echo "Connect a VNC viewer to 127.0.0.1:$running_port (for example: vncviewer 127.0.0.1::$running_port)," >&2
  echo "with the password that was printed when it started." >&2
  exit 1
fi

# safe_folder PATH: sets folder to PATH with its links resolved, where nobody but root and this
# user may change what lies in it: every folder on the way is root's or the user's and writable
# by others only with the sticky bit, which keeps them from renaming what is not theirs, and
# every link on the way is root's or the user's. Fails otherwise.
safe_folder() {
  local rest="$1" at="" part info owner mode target links=0
  [[ "$rest" == /* ]] || rest="$PWD/$rest"
  info=$(stat -c '%u %f' /) || return 1
  while :; do
    owner=${info% *} mode=$((16#${info#* }))
    [ "$owner" = 0 ] || [ "$owner" = "$uid" ] || return 1
    if (((mode & 0170000) == 0120000)); then
      ((++links <= 40)) || return 1
      target=$(readlink -- "$at/$part") || return 1
      [[ "$target" != /* ]] || at=""
      rest="$target$rest"
    elif (((mode & 0170000) == 0040000)); then
      (((mode & 0022) == 0 || (mode & 01000) != 0)) || return 1
      [ -z "${part:-}" ] || at="$at/$part"
    else
      return 1
    fi
    # The next name on the way.
    while :; do
      while [[ "$rest" == /* ]]; do rest=${rest#/}; done
      [ -n "$rest" ] || break 2
      part=${rest%%/*}
      rest=${rest:${#part}}
      case "$part" in
      .) ;;
      ..) at=${at%/*} ;;
      *) break ;;
      esac
    done
    info=$(stat -c '%u %f' -- "$at/$part" 2>/dev/null) || return 1
  done
  folder=${at:-/}
}

# The password file and the X key lie in a folder that only this user may enter, made where
# nobody else may rename it or put another in its place: the runtime folder where it is his and
# safe (under sudo it may still name root's), else the temporary one.
runtime=""
if [ -n "${XDG_RUNTIME_DIR:-}" ] && safe_folder "$XDG_RUNTIME_DIR" &&
  [ "$(stat -c '%u %a' -- "$folder")" = "$uid 700" ]; then
  runtime=$folder
fi
base=""
for candidate in ${runtime:+"$runtime"} ${TMPDIR:+"$TMPDIR"} /tmp; do
  if safe_folder "$candidate"; then
    base=$folder
    break
  fi
done
if [ -z "$base" ]; then
  echo "The VNC server's password needs a folder that nobody but you and root may change, and" >&2
  echo "${TMPDIR:+neither $TMPDIR nor }/tmp is one: each folder on the way must be yours or root's," >&2
  echo "and writable by others only with the sticky bit. Set TMPDIR to such a folder." >&2
  exit 1
fi

# The folder and what lies in it are this user's alone; what the program writes follows the
# umask the user chose.
user_umask=$(umask)
umask 077
dir=$(mktemp -d -- "$base/penvara-vnc.XXXXXXXXXX")
# Written only through the folder that was made, whatever is put at its name later.
exec {dirfd}<"$dir"
at="/proc/self/fd/$dirfd"
if [ "$(stat -L -c '%u %a %F' -- "$at")" != "$uid 700 directory" ]; then
  echo "The folder $dir, just made, is not yours alone; the VNC server for Penvara does not start." >&2
  exit 1
fi
# Removes the folder even where this script is killed outright: the pipe's end that only this
# script holds closes whenever it ends, however it ends.
exec {guard}> >(
  exec >/dev/null 2>&1
  trap '' INT TERM HUP
  read -r _ || true
  rm -rf "$dir"
)

xvnc="" wm="" program="" display="" hold="" held="" known=()

# running PID: whether that process runs, and has not just ended with its end not yet learnt by
# its parent.
running() {
  local stat
  { IFS= read -r stat </proc/"$1"/stat; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

# Ends a child: asks first, and forces it where it has not ended within a few seconds, so that
# no end of run.sh leaves anything running. Not waited for: a wait in a trap that stopped a wait
# may never come back. Whatever this script leaves unwaited for is learnt by others once it ends.
stop() {
  local pid="$1" i
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    running "$pid" || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# holds PID: whether that process holds the pipe of this desktop, as only the copies of the
# program on it do; a number that a copy wrote and another process took since is no copy.
holds() {
  [[ "$1" =~ ^[1-9][0-9]{0,9}$ ]] && [ "/proc/$1/fd/$hold" -ef "/dev/fd/$held" ]
}

# Ends the copies of the program on this desktop, the ones that the program started itself too,
# which are not this script's children, and waits for the last one's end: asks first, and forces
# those that have not ended within a few seconds. One that a restart starts meanwhile says so.
stop_copies() {
  local pid left ended=""
  local deadline=$((SECONDS + 5))
  [ -z "$program" ] || kill -TERM "$program" 2>/dev/null || true
  for pid in "${known[@]}"; do
    ! holds "$pid" || kill -TERM "$pid" 2>/dev/null || true
  done
  while (((left = deadline - SECONDS) > 0)); do
    if read -r -t "$left" -u "$held" pid; then
      known+=("$pid")
      ! holds "$pid" || kill -TERM "$pid" 2>/dev/null || true
    elif (($? <= 128)); then
      ended=1
      break
    fi
  done
  if [ -z "$ended" ]; then
    for pid in "${known[@]}"; do
      ! holds "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
  fi
  # The program that this script started may have let go of the pipe before its end.
  [ -z "$program" ] || stop "$program"
}

# The copies end while the server still shows them, and before the window manager: what ends the
# server first leaves them to say on the terminal that their display broke. A second Ctrl-C does
# not cut this short.
cleanup() {
  trap - EXIT
  trap '' INT TERM HUP
  [ -z "$hold" ] || exec {hold}>&-
  [ -z "$held" ] || stop_copies
  [ -z "$wm" ] || stop "$wm"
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
printf '%s\n' "$password" | vncpasswd -f >"$at/passwd"

# Without a cookie, every local user could draw on the display or read it.
cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
: >"$at/Xauthority"
echo "add :0 . $cookie" | xauth -q -f "$at/Xauthority" source -

# The server tells its display number on a pipe once clients may connect; the first free one is
# taken. The server and the programs on it are bound to this script's life, so that they end even
# where this script is killed. The server keeps the folder open, and reads its files through it.
# In a session of its own, as the window manager, it takes no Ctrl-C, nor the terminal's hang-up:
# this script ends it after the copies of the program. (Started in the background, this script's
# child leads no process group, so setsid starts it without a process in between.)
#
# No black-list: by default Xvnc refuses an address after five connections that did not log in,
# and lets one more through each time the refusal, doubled each time, runs out. Every user of this
# computer comes from 127.0.0.1: any of them could keep the user out of his own desktop with a
# wrong password now and then. Without it, guesses go as fast as Xvnc answers them: each costs it
# about 2 ms of a processor, and hundreds of clients at once got some 400 a second through; say
# 1000 on a faster processor. Against 56^8 (about 10^14) passwords, that is 3000 years to try them
# all, and one chance in 3000 in a year of guessing without a pause, which keeps a processor busy
# and grows the server's log by half a kilobyte a guess all the while: out of reach for the life
# of a desktop, which ends with the program.
mkfifo "$at/display"
setpriv --pdeathsig TERM -- setsid Xvnc -displayfd 3 -rfbport "$port" -interface 127.0.0.1 \
  -SecurityTypes VncAuth -rfbauth "$at/passwd" -UseBlacklist 0 -auth "$at/Xauthority" \
  -nolisten tcp -desktop Penvara -geometry 1280x800 -depth 24 \
  3>"$at/display" >"$at/Xvnc.log" 2>&1 </dev/null {guard}>&- &
xvnc=$!
read -r -t 60 display <"$at/display" || true
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
  display=""
  if grep -q "Address already in use" "$at/Xvnc.log"; then
    echo "Port $port is taken by another program, so the VNC server for Penvara cannot start." >&2
    echo "Choose another port, for example: PENVARA_VNC_PORT=$((port < 65535 ? port + 1 : port - 1)) ./run.sh" >&2
  else
    echo "The VNC server for Penvara did not start:" >&2
    grep -v '^[[:space:]]*$' "$at/Xvnc.log" | tail -n 5 >&2 || true
  fi
  exit 1
fi
# The server took the cookie whatever display it names; clients look it up by their display's
# number, and must not offer it to another server that happens to be :0.
{
  echo "add :$display . $cookie"
  [ "$display" = 0 ] || echo "remove :0"
} | xauth -q -f "$at/Xauthority" source -

# Without a runtime folder of the user's, Qt says so on the terminal at every start; this one
# goes with the desktop.
if [ -z "$runtime" ]; then
  mkdir -m 700 -- "$at/runtime"
  runtime="$dir/runtime"
fi
# The program folder and the port are there for a second start to read, and the restore's
# restart takes them over as they are.
export DISPLAY=":$display" XAUTHORITY="$dir/Xauthority" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
  PENVARA_HOME="$home" PENVARA_VNC_PORT="$port"
unset WAYLAND_DISPLAY

# Title bars, with a close button, and windows that can be moved. A window that the program
# maps while the window manager is still starting may be left without a frame: the program
# starts once the window manager says that it runs, by opening a pipe that a waiter opens from
# the other side, or once it has ended, or after 30 s, should it hang on its way.
mkfifo "$at/window-manager-runs"
ready="$dir/window-manager-runs"
(umask "$user_umask" && exec setpriv --pdeathsig TERM -- setsid openbox --sm-disable \
  --startup "sh -c ': >\"\$0\"' '${ready//\'/\'\\\'\'}'") >"$at/openbox.log" 2>&1 </dev/null {guard}>&- {dirfd}<&- &
wm=$!
setpriv --pdeathsig TERM -- sh -c ': <"$0"' "$at/window-manager-runs" {guard}>&- &
waiter=$!
setpriv --pdeathsig TERM -- sleep 30 {guard}>&- &
bound=$!
first_end=""
wait -n -p first_end "$wm" "$waiter" "$bound" || true
# Where the window manager ended or hung, nothing opens the pipe for the waiter any more. Ended
# outright: it may not have left this script's copy yet, with its traps. Disowned first: bash
# would otherwise tell the terminal, now and then, that it killed them.
for job in "$waiter" "$bound"; do
  [ "$first_end" = "$job" ] && continue
  disown "$job" 2>/dev/null || true
  kill -KILL "$job" 2>/dev/null || true
done
rm -f -- "$at/window-manager-runs"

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

# Every copy of the program on this desktop holds the write end of a pipe, the copy that a
# restore starts too, and nothing else does; this script alone holds its read end, on which it
# waits without a cost for the end that comes once the last copy has gone. Each copy writes its
# process id there: that is how this script finds the copies that are not its children.
mkfifo "$at/copies"
exec {both}<>"$at/copies"
exec {held}<"$at/copies" {hold}>"$at/copies" {both}>&-
rm -f -- "$at/copies"
(umask "$user_umask" && export PENVARA_VNC_HOLD="$hold" && exec setpriv --pdeathsig TERM -- "$@") \
  <&0 {guard}>&- {dirfd}<&- {held}<&- &
program=$!
exec {hold}>&-
status=0
wait "$program" || status=$?
first=$program program=""
# A restore's restart leaves a new copy on this desktop, which keeps it; the status of the last
# copy is not this script's to learn.
while read -r -u "$held" pid; do
  known+=("$pid")
  [ "$pid" = "$first" ] || status=0
done
exit "$status"
