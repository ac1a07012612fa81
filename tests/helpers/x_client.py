"""A small X11 client: just enough to see a window manager's marks on a display and to ask it to
close a window, as a user's click on the close button does."""

import socket
import struct

# Events that a window manager takes from clients on the root window (EWMH).
SUBSTRUCTURE_NOTIFY = 0x80000
SUBSTRUCTURE_REDIRECT = 0x100000


class XError(Exception):
    pass


def _pad(data):
    return data + b"\0" * (-len(data) % 4)


def connect(display, timeout=20):
    """A socket connected to the local X display of that number. As X's own clients do: first
    the abstract socket, which belongs to the server of this network namespace, then the one in
    /tmp/.X11-unix, which a server of that number in another namespace may have taken over."""
    last = None
    for address in (f"\0/tmp/.X11-unix/X{display}", f"/tmp/.X11-unix/X{display}"):
        sock = socket.socket(socket.AF_UNIX)
        sock.settimeout(timeout)
        try:
            sock.connect(address)
            return sock
        except OSError as e:
            sock.close()
            last = e
    raise last


class XClient:
    def __init__(self, display, cookie, timeout=20):
        self.sock = connect(display, timeout)
        name = b"MIT-MAGIC-COOKIE-1"
        self.sock.sendall(
            b"l\0" + struct.pack("<HHHH", 11, 0, len(name), len(cookie)) + b"\0\0" + _pad(name) + _pad(cookie)
        )
        head = self._recv(8)
        more = self._recv(struct.unpack("<H", head[6:8])[0] * 4)
        if head[0] != 1:
            raise XError("the display refused the connection: " + more[: head[1]].decode("latin-1"))
        vendor_length = struct.unpack("<H", more[16:18])[0]
        formats = more[21]
        (self.root,) = struct.unpack("<I", more[32 + len(_pad(b"\0" * vendor_length)) + 8 * formats :][:4])
        self.atoms = {}

    def close(self):
        self.sock.close()

    def _recv(self, n):
        data = bytearray()
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise XError("the display closed the connection")
            data += chunk
        return bytes(data)

    def _reply(self):
        while True:
            head = self._recv(32)
            if head[0] == 0:
                raise XError(f"X error {head[1]} for request {head[10]}")
            if head[0] == 1:
                return head + self._recv(struct.unpack("<I", head[4:8])[0] * 4)
            # an event: none is asked for, but a window manager may send some

    def atom(self, name):
        if name not in self.atoms:
            raw = name.encode()
            self.sock.sendall(struct.pack("<BBHHH", 16, 0, 2 + len(_pad(raw)) // 4, len(raw), 0) + _pad(raw))
            self.atoms[name] = struct.unpack("<I", self._reply()[8:12])[0]
        return self.atoms[name]

    def property(self, window, name):
        """The property's values as 32-bit numbers (or bytes, for an 8-bit one); None where unset."""
        self.sock.sendall(struct.pack("<BBHIIIII", 20, 0, 6, window, self.atom(name), 0, 0, 1 << 20))
        reply = self._reply()
        fmt, kind = reply[1], struct.unpack("<I", reply[8:12])[0]
        if kind == 0:
            return None
        count = struct.unpack("<I", reply[16:20])[0]
        value = reply[32 : 32 + count * fmt // 8]
        return list(struct.unpack(f"<{count}I", value)) if fmt == 32 else value

    def client_message(self, window, name, data):
        """Sends a 32-bit client message about window to the root window, where the window
        manager takes it; waits until the display has handled it."""
        event = struct.pack("<BBHII5I", 33, 32, 0, window, self.atom(name), *(list(data) + [0] * 5)[:5])
        self.sock.sendall(
            struct.pack("<BBHII", 25, 0, 11, self.root, SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT) + event
        )
        self.sock.sendall(struct.pack("<BBH", 43, 0, 1))  # GetInputFocus: its reply follows any error
        self._reply()
