#!/usr/bin/env python3
"""A small RFB 3.8 client: just enough to see which security types a VNC server offers, to log
in with VNC authentication, and to take one picture of the screen.

    rfb_client.py HOST PORT                     prints the offered security types
    rfb_client.py HOST PORT PASSWORD [OUT.png]  logs in; with OUT.png, saves the screen there
"""

import socket
import struct
import sys
import zlib

try:
    # Where a later python3-cryptography has moved the old ciphers out of the way.
    from cryptography.hazmat.decrepit.ciphers.algorithms import TripleDES
except ImportError:
    from cryptography.hazmat.primitives.ciphers.algorithms import TripleDES
from cryptography.hazmat.primitives.ciphers import Cipher, modes

SECURITY_NONE = 1
SECURITY_VNC_AUTH = 2


class RfbError(Exception):
    pass


def vnc_auth_response(password, challenge):
    """VNC authentication's answer: the challenge enciphered with DES, keyed with the password's
    first eight bytes (padded with zeros), each key byte with its bits in reverse order."""
    key = password.encode("latin-1")[:8].ljust(8, b"\0")
    key = bytes(int(f"{b:08b}"[::-1], 2) for b in key)
    # Triple DES whose three keys are one and the same is single DES.
    enc = Cipher(TripleDES(key * 3), modes.ECB()).encryptor()
    return enc.update(challenge) + enc.finalize()


class RfbClient:
    def __init__(self, host, port, timeout=20):
        self.sock = socket.create_connection((host, port), timeout=timeout)

    def close(self):
        self.sock.close()

    def recv_exact(self, n):
        data = bytearray()
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RfbError(f"the server closed the connection after {len(data)} of {n} bytes")
            data += chunk
        return bytes(data)

    def read_reason(self):
        (length,) = struct.unpack(">I", self.recv_exact(4))
        return self.recv_exact(length).decode("utf-8", "replace")

    def security_types(self):
        """Agrees on RFB 3.8 and returns the security types the server offers."""
        version = self.recv_exact(12)
        if not version.startswith(b"RFB "):
            raise RfbError(f"not an RFB server: {version!r}")
        if version == b"RFB 003.003\n":
            # How Xvnc turns away an address it has black-listed, before it hears the client.
            (kind,) = struct.unpack(">I", self.recv_exact(4))
            if kind == 0:
                raise RfbError("the server refused the connection: " + self.read_reason())
            raise RfbError("the server speaks RFB 3.3 only")
        self.sock.sendall(b"RFB 003.008\n")
        (count,) = struct.unpack("B", self.recv_exact(1))
        if count == 0:
            raise RfbError("the server refused the connection: " + self.read_reason())
        return list(self.recv_exact(count))

    def log_in(self, password):
        """VNC authentication; returns None where the server let us in, else its reason."""
        self.sock.sendall(bytes([SECURITY_VNC_AUTH]))
        challenge = self.recv_exact(16)
        self.sock.sendall(vnc_auth_response(password, challenge))
        (result,) = struct.unpack(">I", self.recv_exact(4))
        if result == 0:
            return None
        return self.read_reason() or f"security result {result}"

    def init(self):
        self.sock.sendall(b"\x01")  # shared: leave the user's own viewer connected
        self.width, self.height = struct.unpack(">HH", self.recv_exact(4))
        self.recv_exact(16)  # the server's pixel format; ours follows
        self.name = self.read_reason()
        # 32 bits a pixel, little endian, true colour, 8 bits each: blue, green, red, unused.
        pixel_format = struct.pack(">BBBBHHHBBB3x", 32, 24, 0, 1, 255, 255, 255, 16, 8, 0)
        self.sock.sendall(b"\x00\x00\x00\x00" + pixel_format)
        self.sock.sendall(struct.pack(">BxHi", 2, 1, 0))  # raw encoding only

    def screen(self):
        """The whole screen as rows of BGRX pixels."""
        self.sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, self.width, self.height))
        pixels = bytearray(self.width * self.height * 4)
        while True:
            (kind,) = struct.unpack("B", self.recv_exact(1))
            if kind == 0:
                break
            if kind == 1:  # colour map entries: nothing to do with them at true colour
                _, _, count = struct.unpack(">xHH", self.recv_exact(5))
                self.recv_exact(count * 6)
            elif kind == 2:  # bell
                pass
            elif kind == 3:  # cut text
                self.recv_exact(3)
                self.read_reason()
            else:
                raise RfbError(f"unknown server message {kind}")
        (rects,) = struct.unpack(">xH", self.recv_exact(3))
        for _ in range(rects):
            x, y, w, h, encoding = struct.unpack(">HHHHi", self.recv_exact(12))
            if encoding != 0:
                raise RfbError(f"encoding {encoding} was not asked for")
            data = self.recv_exact(w * h * 4)
            for row in range(h):
                start = ((y + row) * self.width + x) * 4
                pixels[start : start + w * 4] = data[row * w * 4 : (row + 1) * w * 4]
        return bytes(pixels)


def write_png(path, width, height, bgrx):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = bgrx[y * width * 4 : (y + 1) * width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows += rgb

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) not in (3, 4, 5):
        sys.stderr.write(__doc__)
        return 2
    client = RfbClient(argv[1], int(argv[2]))
    try:
        types = client.security_types()
        print("security types:", " ".join(map(str, types)))
        if len(argv) == 3:
            return 0
        if SECURITY_VNC_AUTH not in types:
            print("no VNC authentication offered")
            return 1
        refused = client.log_in(argv[3])
        if refused is not None:
            print("refused:", refused)
            return 1
        client.init()
        print(f"logged in: {client.width}x{client.height} {client.name}")
        if len(argv) == 5:
            write_png(argv[4], client.width, client.height, client.screen())
            print("saved", argv[4])
        return 0
    finally:
        client.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
