#!/usr/bin/env python3
"""The fallback that run.sh starts where there is no display (scripts/vnc.sh), started as run.sh
starts it: only a VNC client on this computer that knows the password reaches the program, and
nothing of it outlives the program or the script.

    test_vnc.py PENVARA

Where the machine allows, the test runs in a network namespace of its own, which has one address
besides the loopback one (root: `unshare -n`; an ordinary user: `unshare -rn`); elsewhere it
checks the refusal at the machine's own first address, or says why it cannot.
"""

import os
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

PENVARA = None
OTHER_ADDRESS = None  # an address of the machine that is not a loopback one
NO_OTHER_ADDRESS = ""  # why there is none, where there is none
NAMESPACE_FLAG = "PENVARA_TEST_VNC_NAMESPACE"
TEST_NET_ADDRESS = "192.0.2.1"  # TEST-NET-1: never anyone's real address

# The machine may be busy building: every wait is long, and bounded.
START_SECONDS = 90
END_SECONDS = 30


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
    tries = ([["unshare", "-n"]] if os.geteuid() == 0 else []) + [["unshare", "-rn"]]
    for prefix in tries:
        if run(*prefix, "true"):
            env = dict(os.environ, **{NAMESPACE_FLAG: "1"})
            os.execvpe(prefix[0], prefix + [sys.executable] + sys.argv, env)
    out = subprocess.run(["ip", "-o", "-4", "addr", "show", "scope", "global"], capture_output=True, text=True)
    found = re.findall(r"\binet (\d+\.\d+\.\d+\.\d+)/", out.stdout)
    if found:
        OTHER_ADDRESS = found[0]
        return f"the machine's own network (no namespace allowed), other address {OTHER_ADDRESS}"
    NO_OTHER_ADDRESS = (
        "no network namespace may be made here (unshare -n / unshare -rn refused) and the machine "
        "has no address besides the loopback one"
    )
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


def x_setup(display, cookie=None):
    """Opens a connection to an X display, with the cookie where one is given; returns the
    server's answer: 1 let in, 0 refused."""
    name = b"MIT-MAGIC-COOKIE-1" if cookie else b""
    data = cookie or b""

    def pad(b):
        return b + b"\0" * (-len(b) % 4)

    with socket.socket(socket.AF_UNIX) as s:
        s.settimeout(20)
        s.connect(f"/tmp/.X11-unix/X{display}")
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

    def __init__(self, program, port=None, stdin=subprocess.DEVNULL):
        self.tmp = tempfile.mkdtemp(prefix="vnc-test-")
        os.chmod(self.tmp, 0o755)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
        env["TMPDIR"] = self.tmp
        # A program folder of its own: Penvara welcomes a new user there every time.
        env["PENVARA_HOME"] = os.path.join(self.tmp, "home")
        if port is None:
            env.pop("PENVARA_VNC_PORT", None)
        else:
            env["PENVARA_VNC_PORT"] = str(port)
        # Bound to the test's life too, so that a test killed on its time-out leaves nothing;
        # a stand-in that crashes leaves no core file behind.
        self.proc = subprocess.Popen(
            ["setpriv", "--pdeathsig", "KILL", "--", VNC] + program,
            stdin=stdin,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=env,
            cwd=self.tmp,
            start_new_session=True,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)),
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

    def start(self, program, **kwargs):
        fallback = Fallback(program, **kwargs)
        self.addCleanup(fallback.close)
        return fallback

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

        for password, let_in in (("wrong123", False), (fallback.password, True)):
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

        # Nobody else on this computer reaches the display, nor reads the secrets.
        with open(f"/proc/{program}/environ", "rb") as f:
            env = dict(v.split(b"=", 1) for v in f.read().split(b"\0") if b"=" in v)
        display = int(env[b"DISPLAY"].lstrip(b":"))
        self.assertEqual(x_setup(display), 0)
        self.assertEqual(x_setup(display, x_cookie(env[b"XAUTHORITY"])), 1)
        folder = fallback.secrets_folder()
        self.assertEqual(os.stat(folder).st_mode & 0o777, 0o700)
        for name in os.listdir(folder):
            info = os.lstat(os.path.join(folder, name))
            self.assertEqual((info.st_uid, info.st_mode & 0o077), (os.geteuid(), 0), name)

        # Where the program ends, so does the server.
        client.close()
        os.kill(program, signal.SIGTERM)
        self.assertIsNotNone(fallback.wait(), "the script did not end with the program")
        self.assertEqual(fallback.left_running(), [])
        self.assertIsNone(fallback.secrets_folder())
        self.assertTrue(refused("127.0.0.1", port))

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
            with self.subTest(name):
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
            with self.subTest(name):
                fallback = self.start(["sh", "-c", "exec sleep 600"], port=port)
                self.assertFalse(fallback.read_until_password(), fallback.out)
                self.assertEqual(fallback.wait(), status, fallback.err)
                for word in words:
                    self.assertIn(word, fallback.err)
                self.assertEqual(servers_on(port), [])
                self.assertIsNone(fallback.secrets_folder())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PENVARA = os.path.abspath(sys.argv[1])
    where = enter_namespace()
    print("running in", where, "as uid", os.geteuid(), flush=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
