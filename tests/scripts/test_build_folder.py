#!/usr/bin/env python3
"""What run.sh and test.sh tell a user whose build folder holds what is not his (penvara_build in
scripts/setup.sh), followed as written: root runs the command it printed, exactly what it said
changes owner, and the next build goes on.

As root, the user "nobody" stands in for the user and "daemon" for a third one. An ordinary user
can only show that a folder all his own is built in without a word.
"""

import os
import pwd
import shlex
import shutil
import stat
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SETUP = os.path.join(os.path.dirname(os.path.dirname(HERE)), "scripts", "setup.sh")

STAND_IN = "nobody"
THIRD = "daemon"  # a system user of every Debian
# What sudo gives the command: no relative folder, which find's -execdir refuses.
ROOTS_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"
# A name that the shell and find's patterns would both read more into.
BUILD_NAME = "my [b]uild *"

# Where the folders of a build as root's leave things, and what becomes of each: "given" to the
# user, "kept" as it is, or "named" as well, with these words after its name.
# (path in the build folder, owner, mode, what it is, what becomes of it)
# What it is: "d" a folder, "f" a file, "l" a link to a file of root's outside the build folder,
# "L" one to a folder of root's there, "2" a file with a second name there.
ROOTS_BUILD = [
    ("CMakeCache.txt", "user", 0o644, "f", "kept"),
    ("CMakeFiles", "root", 0o755, "d", "given"),
    ("CMakeFiles/penvara.dir", "root", 0o755, "d", "given"),
    ("CMakeFiles/penvara.dir/main.cpp.o", "root", 0o644, "f", "given"),
    ("CMakeFiles/theirs.o", "third", 0o644, "f", f"({THIRD}'s)"),
    ("CMakeFiles/two.o", "root", 0o644, "2", "(root's, with 2 names)"),
    ("CMakeFiles/out", "root", 0o777, "L", "kept"),
    ("build.ninja", "root", 0o644, "f", "given"),
    ("Penvara.qch", "root", 0o644, "f", "given"),
    ("target link", "root", 0o777, "l", "kept"),
    ("theirs", "third", 0o755, "d", f"({THIRD}'s)"),
    # A folder of root's that the user may not look into: all in it is his too.
    ("closed", "root", 0o700, "d", "given"),
    ("closed/deep.o", "root", 0o600, "f", "given"),
    ("System", "root", 0o755, "d", "given"),
    ("System/UVEN", "root", 0o755, "d", "given"),
    ("System/UVEN/layout.ttf", "root", 0o644, "f", "given"),
    # The program's own: Penvara, started as the user, names each that it cannot use.
    ("System/Vok", "root", 0o700, "d", "kept"),
    ("System/Vok/0.pnvr", "root", 0o600, "f", "kept"),
    ("System/Vok/0.pnvr.lock", "root", 0o644, "f", "kept"),
    ("System/Vok/Backups", "root", 0o755, "d", "kept"),
    ("System/Vok/Backups/0 2026-01-02.pnvr", "root", 0o644, "f", "kept"),
    ("System/Vok/Reports", "root", 0o755, "d", "kept"),
    ("System/Vok/Reports/Balance.txt", "root", 0o644, "f", "kept"),
    ("System/Temp", "root", 0o755, "d", "kept"),
    ("System/Temp/Penvara Report x.xlsx", "root", 0o600, "f", "kept"),
]


def passable_base():
    """A temporary folder that every user may pass through, as each folder above it; None where
    there is none."""
    for candidate in (tempfile.gettempdir(), "/tmp", "/var/tmp", "/dev/shm"):
        at = os.path.realpath(candidate)
        ok = os.path.isdir(at)
        while ok:
            ok = bool(os.stat(at).st_mode & stat.S_IXOTH)
            if at == "/":
                break
            at = os.path.dirname(at)
        if ok:
            return os.path.realpath(candidate)
    return None


def owners(top):
    """Each path below top, and top, with its owner and group; links are not followed."""
    found = {}
    for folder, dirs, files in os.walk(top):
        for name in [folder] + [os.path.join(folder, entry) for entry in dirs + files]:
            info = os.lstat(name)
            found[name] = (info.st_uid, info.st_gid)
    return found


class BuildFolder(unittest.TestCase):
    def setUp(self):
        base = passable_base()
        if base is None:
            self.skipTest("no temporary folder here lets every user through")
        self.tmp = tempfile.mkdtemp(prefix="penvara-build-folder-", dir=base)
        self.addCleanup(shutil.rmtree, self.tmp)
        os.chmod(self.tmp, 0o755)
        # A clone to source the script from that the user may read, wherever this one lies.
        os.makedirs(os.path.join(self.tmp, "clone", "scripts"), 0o755)
        self.setup = shutil.copy(SETUP, os.path.join(self.tmp, "clone", "scripts", "setup.sh"))
        os.chmod(self.setup, 0o644)
        # cmake stands in for the build: it says that it ran, and builds nothing.
        stub = os.path.join(self.tmp, "stub")
        os.mkdir(stub, 0o755)
        with open(os.path.join(stub, "cmake"), "w") as f:
            f.write('#!/bin/sh\necho "cmake ran"\n')
        os.chmod(os.path.join(stub, "cmake"), 0o755)
        self.path = stub + ":" + ROOTS_PATH
        entry = pwd.getpwnam(STAND_IN) if os.geteuid() == 0 else pwd.getpwuid(os.geteuid())
        self.user = (entry.pw_uid, entry.pw_gid)

    def build_folder(self, name):
        """A folder of its own for one case, with the build folder in it, reached through a link
        as a clone may be; returns the folder, the build folder as the script is given it and
        where it really lies."""
        case = os.path.join(self.tmp, name)
        os.makedirs(os.path.join(case, "real", BUILD_NAME), 0o755)
        os.chmod(os.path.join(case, "real", BUILD_NAME), 0o755)
        os.chown(os.path.join(case, "real", BUILD_NAME), *self.user)
        os.symlink("real", os.path.join(case, "via"))
        return case, os.path.join(case, "via", BUILD_NAME), os.path.join(case, "real", BUILD_NAME)

    def penvara_build(self, build):
        """penvara_build as the user (the stand-in where the test runs as root): its status, what it
        wrote and whether the build started."""
        command = ["bash", "-c", 'source "$0" && penvara_build penvara help_file', self.setup]
        if os.geteuid() == 0:
            command = ["runuser", "-u", STAND_IN, "--"] + command
        env = {"PATH": self.path, "BUILD_DIR": build, "LC_ALL": "C"}
        done = subprocess.run(command, capture_output=True, text=True, env=env, cwd=self.tmp, timeout=60)
        return done.returncode, done.stderr, "cmake ran" in done.stdout

    def test_a_folder_all_his_own_is_built_in_without_a_word(self):
        # His own link to a file of root's, and his own file with another name outside.
        case, build, real = self.build_folder("own")
        os.symlink("/etc/passwd", os.path.join(real, "to-roots"))
        with open(os.path.join(real, "two.o"), "w"):
            pass
        os.link(os.path.join(real, "two.o"), os.path.join(case, "two-elsewhere"))
        for name in ("to-roots", "two.o"):
            os.lchown(os.path.join(real, name), *self.user)
        self.assertEqual(self.penvara_build(build), (0, "", True))

    def test_the_user_follows_what_it_says_and_gets_exactly_what_it_named(self):
        if os.geteuid() != 0:
            self.skipTest("only root can leave files of root's and of a third user in a build folder")
        try:
            third = pwd.getpwnam(THIRD)
        except KeyError:
            self.skipTest(f'this system has no user "{THIRD}"')
        if subprocess.run(["runuser", "-u", STAND_IN, "--", "true"]).returncode != 0:
            self.skipTest(f'this root cannot become the user "{STAND_IN}"')
        ids = {"root": (0, 0), "user": self.user, "third": (third.pw_uid, third.pw_gid)}

        # (case, the build folder's own owner and mode, whether it is given)
        cases = [
            ("root's build output in the user's build folder", "user", 0o755, False),
            # As an older sudo ./run.sh left it, with a umask that shut everyone else out.
            ("a build folder of root's that the user may not enter", "root", 0o700, True),
        ]
        for name, top_owner, top_mode, top_given in cases:
            with self.subTest(name):
                case, build, real = self.build_folder(name.replace(" ", "-").replace("'", ""))
                outside = os.path.join(case, "outside")
                os.mkdir(outside, 0o755)
                with open(os.path.join(outside, "target"), "w") as f:
                    f.write("root's, outside the build folder")
                for relative, owner, mode, kind, _ in ROOTS_BUILD:
                    path = os.path.join(real, relative)
                    if kind == "d":
                        os.mkdir(path)
                    elif kind in "lL":
                        os.symlink(outside if kind == "L" else os.path.join(outside, "target"), path)
                    else:
                        with open(path, "w") as f:
                            f.write(relative)
                        if kind == "2":
                            os.link(path, os.path.join(outside, "second name"))
                    if kind not in "lL":
                        os.chmod(path, mode)
                    os.lchown(path, *ids[owner])
                os.chown(real, *ids[top_owner])
                os.chmod(real, top_mode)
                before = owners(case)

                status, said, built = self.penvara_build(build)
                self.assertEqual((status, built), (1, False), said)
                commands = [line.strip() for line in said.splitlines() if line.strip().startswith("sudo ")]
                self.assertEqual(len(commands), 1, said)
                # What the user may see is named with its owner, and left to him.
                for relative, _, _, _, fate in ROOTS_BUILD:
                    if fate not in ("given", "kept") and top_owner == "user":
                        with self.subTest(name, named=relative):
                            self.assertIn(f"{shlex.quote(os.path.join(real, relative))}  {fate}", said)

                # Followed as written, by root.
                done = subprocess.run(
                    ["bash", "-c", commands[0][len("sudo ") :]],
                    capture_output=True,
                    text=True,
                    env={"PATH": ROOTS_PATH},
                    cwd=case,
                    timeout=60,
                )
                self.assertEqual(done.returncode, 0, done.stderr)
                after = owners(case)
                given = {real} if top_given else set()
                for relative, _, _, _, fate in ROOTS_BUILD:
                    path = os.path.join(real, relative)
                    with self.subTest(name, owner_of=relative):
                        self.assertEqual(after[path], self.user if fate == "given" else before[path])
                    if fate == "given":
                        given.add(path)
                self.assertEqual(after[real], self.user if top_given else before[real])
                # Nothing else, outside the build folder least of all.
                with self.subTest(name, owner_of="anything else"):
                    self.assertEqual(sorted(path for path in after if after[path] != before[path]), sorted(given))

                # And the build goes on, naming what it left.
                status, said, built = self.penvara_build(build)
                self.assertEqual((status, built), (0, True), said)
                self.assertNotIn("sudo ", said)
                for relative, _, _, _, fate in ROOTS_BUILD:
                    if fate not in ("given", "kept"):
                        with self.subTest(name, named_later=relative):
                            self.assertIn(f"{shlex.quote(os.path.join(real, relative))}  {fate}", said)


if __name__ == "__main__":
    unittest.main(verbosity=2)
