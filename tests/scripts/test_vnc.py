#!/usr/bin/env python3
"""The fallback that run.sh starts where there is no display (scripts/vnc.sh), started as run.sh
starts it: only a VNC client on this computer that knows the password reaches the program, on a
desktop with a window manager that outlives the program's own restarts but nothing else; and
nothing of it outlives the program or the script.

    test_vnc.py PENVARA DESKTOP_STUB

DESKTOP_STUB (tests/helpers/desktop_stub.cpp) stands in for Penvara where the test needs it to
restart itself, tell its umask or whether its display and window manager outlived it, or go on
running with its window closed.

Where the machine allows, root runs the test in a network namespace of its own, which has one
address besides the loopback one (`unshare -n`, else `unshare -rn`); elsewhere, and for an
ordinary user, it checks the refusal at the machine's own first address, or says why it cannot.
An ordinary user's namespace would need a user namespace of its own, where every folder of root's
shows as an unknown user's: the script rightly trusts no folder there for its password.
"""

import contextlib
import ctypes
import os
import pwd
import re
import resource
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
VNC = os.path.join(ROOT, "scripts", "vnc.sh")
sys.path.insert(0, os.path.join(ROOT, "tests", "helpers"))
import rfb_client  # noqa: E402
import x_client  # noqa: E402

PENVARA = None
STUB = None
OTHER_ADDRESS = None  # an address of the machine that is not a loopback one
NO_OTHER_ADDRESS = ""  # why there is none, where there is none
NAMESPACE_FLAG = "PENVARA_TEST_VNC_NAMESPACE"
TEST_NET_ADDRESS = "192.0.2.1"  # TEST-NET-1: never anyone's real address

# The machine may be busy building: every wait is long, and bounded.
START_SECONDS = 90
END_SECONDS = 30
# How long the script's use of the processor is watched while the program runs.
WATCHED_SECONDS = 10


def run(*args):
    return subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def enter_namespace():
    """Re-runs this test in a network namespace of its own where the machine allows it; returns
    where the test runs, in words."""
    global OTHER_ADDRESS, NO_OTHER_ADDRESS
    if os.environ.get(NAMESPACE_FLAG):
        if not run("ip", "link", "set", "lo", "up"):
            sys.exit("cannot bring the namespace's loopback up")
        # A dummy interface needs the kernel's module; where it is missing, an address of the
        # loopback interface is just as much another address of the machine.
        if run("ip", "link", "add", "dummy0", "type", "dummy"):
            ok = run("ip", "addr", "add", TEST_NET_ADDRESS + "/24", "dev", "dummy0") and run(
                "ip", "link", "set", "dummy0", "up"
            )
        else:
            ok = run("ip", "addr", "add", TEST_NET_ADDRESS + "/32", "dev", "lo")
        if not ok:
            sys.exit("cannot give the namespace an address besides the loopback one")
        OTHER_ADDRESS = TEST_NET_ADDRESS
        return f"a network namespace of its own, other address {OTHER_ADDRESS}"
    tries = [["unshare", "-n"], ["unshare", "-rn"]] if os.geteuid() == 0 else []
    for prefix in tries:
        if run(*prefix, "true"):
            env = dict(os.environ, **{NAMESPACE_FLAG: "1"})
            os.execvpe(prefix[0], prefix + [sys.executable] + sys.argv, env)
    out = subprocess.run(["ip", "-o", "-4", "addr", "show", "scope", "global"], capture_output=True, text=True)
    found = re.findall(r"\binet (\d+\.\d+\.\d+\.\d+)/", out.stdout)
    if found:
        OTHER_ADDRESS = found[0]
        return f"the machine's own network, other address {OTHER_ADDRESS}"
    NO_OTHER_ADDRESS = "the machine has no address besides the loopback one, and no network namespace was made"
    return "the machine's own network, " + NO_OTHER_ADDRESS


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_time(pid):
    """When a process started; None where it has ended (or is a zombie that nobody reaps)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return None if fields[0] in "ZX" else fields[19]


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def processor_seconds(pid, seconds):
    """The processor time that a process, and the children it has waited for, used over that many
    seconds."""

    def used():
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return sum(int(field) for field in fields[11:15])  # utime, stime, cutime, cstime

    before = used()
    time.sleep(seconds)
    return (used() - before) / os.sysconf("SC_CLK_TCK")


@contextlib.contextmanager
def other_processes(count):
    """That many more processes of the user's, asleep, as on a shared server; they end with the
    test, however it ends."""
    libc = ctypes.CDLL(None, use_errno=True)
    parent = os.getpid()
    pids = []
    try:
        for _ in range(count):
            pid = os.fork()
            if pid == 0:
                try:
                    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
                    if os.getppid() == parent:
                        os.execv("/bin/sleep", ["sleep", "infinity"])
                finally:
                    os._exit(1)
            pids.append(pid)
        yield
    finally:
        for pid in pids:
            os.kill(pid, signal.SIGKILL)
        for pid in pids:
            os.waitpid(pid, 0)


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def listening_addresses(pid):
    """The addresses that a process's TCP sockets listen on, as (address, port)."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    found = []
    for table, family in (("/proc/net/tcp", socket.AF_INET), ("/proc/net/tcp6", socket.AF_INET6)):
        with open(table) as f:
            next(f)
            for line in f:
                fields = line.split()
                if fields[3] != "0A" or fields[9] not in inodes:  # 0A: listening
                    continue
                address, port = fields[1].split(":")
                raw = bytes.fromhex(address)
                # The kernel writes each 32-bit word in the machine's own order.
                raw = b"".join(raw[i : i + 4][::-1] for i in range(0, len(raw), 4))
                found.append((socket.inet_ntop(family, raw), int(port, 16)))
    return found


def servers_on(port):
    """Every Xvnc of this machine that was told to take the port."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args and os.path.basename(args[0]) == b"Xvnc" and str(port).encode() in args:
            found.append(int(entry))
    return found


def environ(pid):
    with open(f"/proc/{pid}/environ", "rb") as f:
        return {k.decode(): v.decode() for k, v in (e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)}


def x_setup(display, cookie=None):
    """Opens a connection to an X display, with the cookie where one is given; returns the
    server's answer: 1 let in, 0 refused."""
    name = b"MIT-MAGIC-COOKIE-1" if cookie else b""
    data = cookie or b""

    def pad(b):
        return b + b"\0" * (-len(b) % 4)

    with x_client.connect(display) as s:
        s.sendall(b"l\0" + struct.pack("<HHHH", 11, 0, len(name), len(data)) + b"\0\0" + pad(name) + pad(data))
        return s.recv(1)[0]


def x_cookie(path):
    """The MIT-MAGIC-COOKIE-1 in an Xauthority file."""
    with open(path, "rb") as f:
        blob = f.read()
    at = 0

    def field():
        nonlocal at
        (n,) = struct.unpack(">H", blob[at + 0 : at + 2])
        at += 2 + n
        return blob[at - n : at]

    while at < len(blob):
        at += 2  # family
        field(), field()  # address, display number
        name, data = field(), field()
        if name == b"MIT-MAGIC-COOKIE-1":
            return data
    return None


class Fallback:
    """scripts/vnc.sh with a program, as run.sh starts it, in a temporary folder of its own."""

    def __init__(self, program, port=None, stdin=subprocess.DEVNULL, env=None, umask=None, cwd=None):
        """env: variables that replace the test's own (None removes one); cwd: the working
        folder, else the temporary one."""
        self.tmp = tempfile.mkdtemp(prefix="vnc-test-")
        os.chmod(self.tmp, 0o755)
        # What the user's terminal would show: no rules that quiet Qt.
        left_out = ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_LOGGING_RULES")
        full_env = {k: v for k, v in os.environ.items() if k not in left_out}
        full_env["TMPDIR"] = self.tmp
        # A program folder of its own: Penvara welcomes a new user there every time.
        full_env["PENVARA_HOME"] = os.path.join(self.tmp, "home")
        self.report = os.path.join(self.tmp, "stub-report")
        full_env["DESKTOP_STUB_REPORT"] = self.report
        full_env.pop("PENVARA_VNC_PORT", None)
        if port is not None:
            full_env["PENVARA_VNC_PORT"] = str(port)
        for name, value in (env or {}).items():
            if value is None:
                full_env.pop(name, None)
            else:
                full_env[name] = value

        def prepare():
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            if umask is not None:
                os.umask(umask)

        # Bound to the test's life too, so that a test killed on its time-out leaves nothing;
        # a stand-in that crashes leaves no core file behind.
        self.proc = subprocess.Popen(
            ["setpriv", "--pdeathsig", "KILL", "--", VNC] + program,
            stdin=stdin,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=full_env,
            cwd=cwd or self.tmp,
            start_new_session=True,
            preexec_fn=prepare,
        )
        os.set_blocking(self.proc.stdout.fileno(), False)
        os.set_blocking(self.proc.stderr.fileno(), False)
        self.out = ""
        self.err = ""
        self.password = None
        self.started = []  # (pid, start time) of all that the script started

    def drain(self):
        for pipe, kept in ((self.proc.stdout, "out"), (self.proc.stderr, "err")):
            chunk = pipe.read()
            if chunk:
                setattr(self, kept, getattr(self, kept) + chunk.decode())

    def read_until_password(self):
        """Reads the script's words up to the password; False where it ended first."""
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            self.drain()
            found = re.search(r"^  ([A-Za-z0-9]{8})$", self.out, re.M)
            if found:
                self.password = found.group(1)
                return True
            if self.proc.poll() is not None:
                self.drain()
                return False
            time.sleep(0.05)
        return False

    def note_started(self):
        pending = [self.proc.pid]
        while pending:
            for child in children(pending.pop()):
                since = start_time(child)
                if since is not None and (child, since) not in self.started:
                    self.started.append((child, since))
                pending.append(child)

    def started_named(self, name):
        """The processes of that name that the script started, once there is at least one."""
        deadline = time.monotonic() + START_SECONDS
        while True:
            self.note_started()
            found = [pid for pid, _ in self.started if command_name(pid) == name]
            if found or time.monotonic() > deadline:
                return found
            time.sleep(0.05)

    def stub_report(self, what):
        """The stand-ins' report lines that tell what (started, ended), split in words."""
        try:
            with open(self.report) as f:
                return [line.split() for line in f if line.endswith("\n") and line.split()[1] == what]
        except FileNotFoundError:
            return []

    def stub_copies(self, count):
        """The first count copies of the stand-in that reached the display, as (pid, umask,
        display), in the order they did; fewer where they did not within the time."""
        deadline = time.monotonic() + START_SECONDS
        while True:
            lines = self.stub_report("started")
            if len(lines) >= count or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        found = [(int(line[0]), line[3], line[5]) for line in lines[:count]]
        # The copies that the program started itself are not the script's children: counted
        # among what must end all the same.
        for pid, _, _ in found:
            since = start_time(pid)
            if since is not None and (pid, since) not in self.started:
                self.started.append((pid, since))
        return found

    def secrets_folder(self):
        found = [e for e in os.listdir(self.tmp) if e.startswith("penvara-vnc.")]
        return os.path.join(self.tmp, found[0]) if found else None

    def wait(self, seconds=END_SECONDS):
        try:
            status = self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            return None
        self.drain()
        return status

    def left_running(self):
        """What the script started that still runs, once all had a few seconds to end."""
        deadline = time.monotonic() + END_SECONDS
        while True:
            alive = [pid for pid, since in self.started if start_time(pid) == since]
            if not alive or time.monotonic() > deadline:
                return [f"{pid} {command_name(pid)}" for pid in alive]
            time.sleep(0.05)

    def close(self):
        if self.proc.poll() is None:
            # Asked first, so that the server removes its socket; forced where it does not end.
            os.kill(self.proc.pid, signal.SIGTERM)
            if self.wait() is None:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(END_SECONDS)
        for pid, since in self.started:
            if start_time(pid) == since:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        for pipe in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            if pipe:
                pipe.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def wait_for(condition, seconds=START_SECONDS):
    """condition's first true value within the time, else its last one."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def window_manager(display):
    """The window by which a running window manager names itself on the display (EWMH: the
    root window names it, and it names itself); None where none does."""
    named = display.property(display.root, "_NET_SUPPORTING_WM_CHECK")
    if named and display.property(named[0], "_NET_SUPPORTING_WM_CHECK") == named:
        return named[0]
    return None


def managed_window(display, pid):
    """The window of that process which the window manager manages, where it manages one."""
    for window in display.property(display.root, "_NET_CLIENT_LIST") or []:
        try:
            if display.property(window, "_NET_WM_PID") == [pid]:
                return window
        except x_client.XError:  # gone meanwhile
            pass
    return None


def refused(address, port):
    try:
        with socket.create_connection((address, port), timeout=10):
            return False
    except ConnectionRefusedError:
        return True


class VncFallback(unittest.TestCase):
    def port(self):
        # In a namespace of its own the port is run.sh's own default; outside one, a free one.
        return None if os.environ.get(NAMESPACE_FLAG) else free_port()

    in_case = None  # the scripts started in the running case

    def start(self, program, **kwargs):
        fallback = Fallback(program, **kwargs)
        self.addCleanup(fallback.close)
        if self.in_case is not None:
            self.in_case.append(fallback)
        return fallback

    @contextlib.contextmanager
    def case(self, name):
        """A subtest whose scripts end with it, so that one that failed leaves its port free."""
        started = self.in_case = []
        try:
            with self.subTest(name):
                yield
        finally:
            self.in_case = None
            for fallback in started:
                fallback.close()

    def display_of(self, pid):
        """A connection to the process's display, with its key."""
        env = environ(pid)
        display = x_client.XClient(int(env["DISPLAY"].lstrip(":")), x_cookie(env["XAUTHORITY"]))
        self.addCleanup(display.close)
        return display

    def assert_private(self, folder):
        self.assertEqual(os.stat(folder).st_mode & 0o777, 0o700)
        for name in os.listdir(folder):
            info = os.lstat(os.path.join(folder, name))
            self.assertEqual((info.st_uid, info.st_mode & 0o077), (os.geteuid(), 0), name)

    def test_only_this_user_reaches_penvara(self):
        fallback = self.start([PENVARA], port=self.port())
        self.assertTrue(fallback.read_until_password(), fallback.out + fallback.err)
        port = int(re.search(r"127\.0\.0\.1:(\d+)", fallback.out).group(1))
        self.assertIn(f"ssh -L {port}:127.0.0.1:{port} ", fallback.out)
        [server] = fallback.started_named("Xvnc")
        [program] = fallback.started_named("penvara")

        self.assertEqual(listening_addresses(server), [("127.0.0.1", port)])
        if OTHER_ADDRESS:
            self.assertTrue(refused(OTHER_ADDRESS, port), f"{OTHER_ADDRESS}:{port} took a connection")
        else:
            print("not checked: a connection to another address is refused, as", NO_OTHER_ADDRESS)

        # More wrong tries than Xvnc's black-list takes from an address by default (five): every
        # other user of this computer comes from 127.0.0.1 too, and must not keep the user out.
        for password, let_in in [("wrong123", False)] * 10 + [(fallback.password, True)]:
            client = rfb_client.RfbClient("127.0.0.1", port)
            try:
                types = client.security_types()
                self.assertNotIn(rfb_client.SECURITY_NONE, types)
                self.assertIn(rfb_client.SECURITY_VNC_AUTH, types)
                self.assertEqual(client.log_in(password) is None, let_in, password)
            finally:
                client.close()
        print("security types offered:", types)

        # The program draws on that display: the screen is no longer one colour.
        client = rfb_client.RfbClient("127.0.0.1", port)
        self.addCleanup(client.close)
        client.security_types()
        self.assertIsNone(client.log_in(fallback.password))
        client.init()
        deadline = time.monotonic() + START_SECONDS
        while True:
            screen = client.screen()
            if len(set(screen[i : i + 3] for i in range(0, len(screen), 4 * 997))) > 3:
                break
            self.assertLess(time.monotonic(), deadline, "nothing was drawn on the VNC display")
            time.sleep(0.5)
        # The picture is kept in the test's own folder, for a person to look at.
        kept = os.environ.get("PENVARA_HOME", fallback.tmp)
        os.makedirs(kept, exist_ok=True)
        rfb_client.write_png(os.path.join(kept, "vnc-screen.png"), client.width, client.height, screen)

        # The terminal shows the way in, and nothing of the server, the window manager or Qt.
        fallback.drain()
        self.assertEqual(fallback.err, "")
        self.assertTrue(fallback.out.endswith("\nEnding Penvara ends the server.\n"), fallback.out)

        # Penvara's window has a title bar, which a window manager of the script's gives it.
        self.assertEqual(len(fallback.started_named("openbox")), 1)
        desktop = self.display_of(program)
        self.assertIsNotNone(window_manager(desktop), "no window manager runs on the display")
        window = wait_for(lambda: managed_window(desktop, program))
        self.assertIsNotNone(window, "the window manager does not manage Penvara's window")
        _, _, top, bottom = wait_for(lambda: desktop.property(window, "_NET_FRAME_EXTENTS"))
        self.assertGreater(top, bottom, "Penvara's window has no title bar")

        # Nobody else on this computer reaches the display, nor reads the secrets.
        env = environ(program)
        # Penvara holds the desktop, and keeps it from what it opens there (the spreadsheet
        # application, the updater).
        with open(f"/proc/{program}/fdinfo/{env['PENVARA_VNC_HOLD']}") as f:
            flags = int(re.search(r"^flags:\s*([0-7]+)$", f.read(), re.M).group(1), 8)
        self.assertEqual(flags & (os.O_ACCMODE | os.O_CLOEXEC), os.O_WRONLY | os.O_CLOEXEC)
        display = int(env["DISPLAY"].lstrip(":"))
        self.assertEqual(x_setup(display), 0)
        self.assertEqual(x_setup(display, x_cookie(env["XAUTHORITY"])), 1)
        self.assert_private(fallback.secrets_folder())

        # Where the program ends, so does the server.
        client.close()
        os.kill(program, signal.SIGTERM)
        self.assertIsNotNone(fallback.wait(), "the script did not end with the program")
        self.assertEqual(fallback.left_running(), [])
        self.assertIsNone(fallback.secrets_folder())
        self.assertTrue(refused("127.0.0.1", port))

    def test_a_window_closes_as_the_user_closes_it(self):
        # run.sh started with a umask that lets the group write: the program keeps it, while the
        # script's own folder stays the user's alone.
        fallback = self.start([STUB], port=self.port(), umask=0o002)
        self.assertTrue(fallback.read_until_password(), fallback.out + fallback.err)
        [(pid, umask, _)] = fallback.stub_copies(1)
        self.assertEqual(umask, "0002")
        self.assert_private(os.path.dirname(environ(pid)["XAUTHORITY"]))

        desktop = self.display_of(pid)
        self.assertIsNotNone(window_manager(desktop), "no window manager runs on the display")
        window = wait_for(lambda: managed_window(desktop, pid))
        self.assertIsNotNone(window, "the window manager does not manage the program's window")
        # As a click on the close button does: the window manager asks the program to close it.
        desktop.client_message(window, "_NET_CLOSE_WINDOW", [0, 2])
        self.assertTrue(wait_for(lambda: managed_window(desktop, pid) is None, END_SECONDS), "the window stayed")
        self.assertIsNotNone(start_time(pid), "the program was ended instead of its window closed")

        os.kill(pid, signal.SIGTERM)
        self.assertEqual(fallback.wait(), 128 + signal.SIGTERM, fallback.err)
        self.assertEqual(fallback.left_running(), [])
        self.assertIsNone(fallback.secrets_folder())

    def test_a_restart_keeps_the_desktop_until_the_last_copy_ends(self):
        # (name, how it ends, the script's status, whether the script ends it in order)
        cases = [
            ("the new copy ends", "copy", 0, True),
            ("interrupted (Ctrl-C)", signal.SIGINT, 130, True),
            ("run.sh is terminated", signal.SIGTERM, 143, True),
            ("terminal hung up", signal.SIGHUP, 129, True),
            # Nothing of the script's is left to end the copies first: the server ends with it,
            # and the copies with their display.
            ("run.sh is killed outright", signal.SIGKILL, -signal.SIGKILL, False),
        ]
        for name, end, status, in_order in cases:
            with self.case(name):
                fallback = self.start([STUB], port=self.port())
                self.assertTrue(fallback.read_until_password(), fallback.out + fallback.err)
                port = int(re.search(r"127\.0\.0\.1:(\d+)", fallback.out).group(1))
                [(first, _, display)] = fallback.stub_copies(1)
                [server] = fallback.started_named("Xvnc")
                server_since = start_time(server)
                key = environ(first)["XAUTHORITY"]
                viewer = rfb_client.RfbClient("127.0.0.1", port)
                self.addCleanup(viewer.close)
                viewer.security_types()
                self.assertIsNone(viewer.log_in(fallback.password))
                viewer.init()

                # As a backup restore does: a detached start of itself, then the first copy ends.
                os.kill(first, signal.SIGUSR1)
                copies = fallback.stub_copies(2)
                self.assertEqual(len(copies), 2, "the new copy did not reach the display")
                second, _, its_display = copies[1]
                self.assertEqual((its_display, environ(second)["XAUTHORITY"]), (display, key))
                self.assertTrue(wait_for(lambda: start_time(first) is None, END_SECONDS))
                self.assertIsNone(fallback.wait(2), "the desktop ended with the first copy")
                self.assertEqual(start_time(server), server_since)
                viewer.screen()  # the viewer is still connected
                again = rfb_client.RfbClient("127.0.0.1", port)
                try:
                    again.security_types()
                    self.assertIsNone(again.log_in(fallback.password))
                finally:
                    again.close()

                if end == signal.SIGINT:
                    # While the copy runs, the script waits at no cost, however many processes the
                    # user has: it does not look for the copies among them.
                    with other_processes(1000):
                        used = processor_seconds(fallback.proc.pid, WATCHED_SECONDS)
                    self.assertLess(used, 0.05, f"the script used {used} s in {WATCHED_SECONDS} s")

                if end == "copy":
                    os.kill(second, signal.SIGTERM)
                elif end in (signal.SIGINT, signal.SIGHUP):
                    os.killpg(fallback.proc.pid, end)  # as the terminal sends it
                else:
                    os.kill(fallback.proc.pid, end)
                self.assertEqual(fallback.wait(), status, fallback.err)
                self.assertEqual(fallback.left_running(), [])
                self.assertFalse(os.path.exists(os.path.dirname(key)))
                self.assertTrue(refused("127.0.0.1", port))
                if in_order:
                    # The copy ended while its display and the window manager still ran, and said
                    # nothing on the terminal, where nothing follows the way in.
                    self.assertEqual(fallback.stub_report("ended"), [[str(second), "ended", "framed"]])
                    self.assertEqual(fallback.err, "")
                    self.assertTrue(fallback.out.endswith("\nEnding Penvara ends the server.\n"), fallback.out)

    def test_a_second_start_names_the_running_one(self):
        first = self.start([STUB], port=self.port())
        self.assertTrue(first.read_until_password(), first.out + first.err)
        port = int(re.search(r"127\.0\.0\.1:(\d+)", first.out).group(1))
        self.assertEqual(len(first.stub_copies(1)), 1)
        cases = [
            # The program folder as the program takes it: from the working folder, cleaned
            # without following links.
            ("the same program folder", "nothing-here/../home", True),
            ("another program folder", "other-home", False),
        ]
        for name, home, named in cases:
            with self.case(name):
                other_port = free_port()
                second = self.start([STUB], port=other_port, env={"PENVARA_HOME": home}, cwd=first.tmp)
                if not named:
                    self.assertTrue(second.read_until_password(), second.out + second.err)
                    continue
                self.assertFalse(second.read_until_password(), second.out)
                self.assertEqual(second.wait(), 1, second.err)
                self.assertIn(f"127.0.0.1:{port}", second.err)
                self.assertIn("password", second.err)
                self.assertNotIn(first.password, second.out + second.err)
                # Nothing was started: the server would have needed a folder for its password.
                self.assertIsNone(second.secrets_folder())
        self.assertEqual(len(first.started_named("Xvnc")), 1)
        self.assertIsNone(first.proc.poll())

    def test_the_password_folder_only_where_nobody_else_may_change_it(self):
        scratch = tempfile.mkdtemp(prefix="vnc-test-folders-")
        self.addCleanup(shutil.rmtree, scratch, True)
        nobody = pwd.getpwnam("nobody")

        def folder(name, mode, owner=None):
            path = os.path.join(scratch, name)
            os.mkdir(path)
            os.chmod(path, mode)
            if owner:
                os.chown(path, owner.pw_uid, owner.pw_gid)
            return path

        def foreign_link(name, to):
            path = os.path.join(scratch, name)
            os.symlink(to, path)
            os.lchown(path, nobody.pw_uid, nobody.pw_gid)
            return path

        def up_into_open():
            # Up from a link of the user's into a folder that others may write: the ".." goes up
            # from where the link leads, as the system goes, never to the safe folder of the same
            # name beside the link, nor to the one below where it leads.
            folder("deep", 0o700)
            below = folder(os.path.join("deep", "below"), 0o700)
            os.mkdir(os.path.join(below, "wide"), 0o700)
            folder(os.path.join("deep", "wide"), 0o777)
            folder("wide", 0o700)
            os.symlink(below, os.path.join(scratch, "up"))
            return {"TMPDIR": os.path.join(scratch, "up", "..", "wide")}

        system = os.path.realpath("/tmp")
        # (what TMPDIR or XDG_RUNTIME_DIR names, the variables, where the folder must go (None:
        # the test's own TMPDIR), whether the program keeps that runtime folder, root only)
        cases = [
            ("TMPDIR others may write, without the sticky bit", lambda: {"TMPDIR": folder("open", 0o777)}, system, False, False),
            ("TMPDIR another user's, with the sticky bit", lambda: {"TMPDIR": folder("nobodys", 0o1777, nobody)}, system, False, True),
            ("TMPDIR through another user's link", lambda: {"TMPDIR": foreign_link("link", folder("behind", 0o700))}, system, False, True),
            ("TMPDIR the user's own", lambda: {"TMPDIR": folder("own", 0o700)}, os.path.join(scratch, "own"), False, False),
            ("TMPDIR up from the user's link into one others may write", up_into_open, system, False, False),
            ("XDG_RUNTIME_DIR the user's own", lambda: {"XDG_RUNTIME_DIR": folder("run", 0o700)}, os.path.join(scratch, "run"), True, False),
            ("XDG_RUNTIME_DIR others may enter", lambda: {"XDG_RUNTIME_DIR": folder("shown", 0o755)}, None, False, False),
        ]
        for name, make, where, kept, root_only in cases:
            with self.case(name):
                if root_only and os.geteuid() != 0:
                    self.skipTest("only root can give a folder or a link to another user")
                env = make()
                fallback = self.start([STUB], port=self.port(), env=env)
                self.assertTrue(fallback.read_until_password(), fallback.out + fallback.err)
                [(pid, _, _)] = fallback.stub_copies(1)
                its_env = environ(pid)
                secrets = os.path.dirname(its_env["XAUTHORITY"])
                self.assertEqual(os.path.dirname(secrets), where or fallback.tmp)
                runtime = its_env["XDG_RUNTIME_DIR"]
                if kept:
                    self.assertEqual(runtime, env["XDG_RUNTIME_DIR"])
                else:
                    # A runtime folder of its own, as Qt wants it, goes with the desktop.
                    self.assertEqual(os.path.dirname(runtime), secrets)
                    self.assertEqual(os.stat(runtime).st_mode & 0o777, 0o700)
                os.kill(pid, signal.SIGTERM)
                self.assertIsNotNone(fallback.wait())
                self.assertFalse(os.path.exists(secrets))

    def test_nothing_outlives_the_program_or_the_script(self):
        # The stand-in ends once a line reaches it, which the script passes on to it.
        cases = [
            ("program ends", "line", 3),
            ("program crashes", signal.SIGSEGV, 128 + signal.SIGSEGV),
            ("interrupted (Ctrl-C)", signal.SIGINT, 130),
            ("terminated", signal.SIGTERM, 143),
            ("terminal hung up", signal.SIGHUP, 129),
            ("killed outright", signal.SIGKILL, -signal.SIGKILL),
        ]
        for name, end, status in cases:
            with self.case(name):
                fallback = self.start(["sh", "-c", "read -r _; exit 3"], port=self.port(), stdin=subprocess.PIPE)
                self.assertTrue(fallback.read_until_password(), fallback.out + fallback.err)
                [program] = fallback.started_named("sh")
                self.assertEqual(len(fallback.started_named("Xvnc")), 1)
                if end == "line":
                    fallback.proc.stdin.write(b"end\n")
                    fallback.proc.stdin.flush()
                elif end == signal.SIGSEGV:
                    os.kill(program, end)
                elif end == signal.SIGINT:
                    os.killpg(fallback.proc.pid, end)  # as the terminal sends it
                else:
                    os.kill(fallback.proc.pid, end)
                self.assertEqual(fallback.wait(), status, fallback.err)
                self.assertEqual(fallback.left_running(), [])
                self.assertIsNone(fallback.secrets_folder())

    def test_refuses_a_port_it_cannot_take(self):
        taken = socket.socket()
        self.addCleanup(taken.close)
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        cases = [
            ("taken", taken.getsockname()[1], 1, [str(taken.getsockname()[1]), "taken", "PENVARA_VNC_PORT="]),
            ("not a number", "59o0", 2, ["PENVARA_VNC_PORT", "59o0"]),
            ("out of range", "65536", 2, ["PENVARA_VNC_PORT", "65536"]),
        ]
        for name, port, status, words in cases:
            with self.case(name):
                fallback = self.start(["sh", "-c", "exec sleep 600"], port=port)
                self.assertFalse(fallback.read_until_password(), fallback.out)
                self.assertEqual(fallback.wait(), status, fallback.err)
                for word in words:
                    self.assertIn(word, fallback.err)
                self.assertEqual(servers_on(port), [])
                self.assertIsNone(fallback.secrets_folder())


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PENVARA = os.path.abspath(sys.argv[1])
    STUB = os.path.abspath(sys.argv[2])
    where = enter_namespace()
    print("running in", where, "as uid", os.geteuid(), flush=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
