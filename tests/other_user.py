# SPDX-License-Identifier: GPL-3.0-or-later
"""A built program run as another user of the host, for the tests that need
permissions to stop it (they do not stop root).

    with OtherUser(65534) as nobody:
        subprocess.run([nobody.program("tunedport"), ...], preexec_fn=nobody.become)

The user reaches nothing of the checkout or of the build: its folders may be
open to their owner only (a clone in a home folder of mode 0700, say). So
the program it runs is a copy in a folder of its own, of mode 0755, under
the system's temporary folder; anything else it must reach the test puts in
a place of its own too, with the modes it means. A user of the host is its
numbers alone: it needs no entry in the user database.
"""

import os
import shutil
import stat
import tempfile

from tmux_harness import program as built_program


def running_as_root():
    return os.geteuid() == 0


class OtherUser:
    def __init__(self, uid, gid=None):
        if not running_as_root():
            raise RuntimeError("only root can run a program as another user")
        self.uid = uid
        self.gid = uid if gid is None else gid
        self.dir = tempfile.mkdtemp(prefix="suite-user-")
        os.chmod(self.dir, 0o755)
        # The folders above must let the user through: the system's
        # temporary folder does, one that TMPDIR names may not.
        self._check_reachable(self.dir)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def program(self, name):
        """A copy of the built program `name` that the user may run."""
        copy = os.path.join(self.dir, name)
        if not os.path.exists(copy):
            shutil.copyfile(built_program(name), copy)
            os.chmod(copy, 0o755)
        return copy

    def become(self):
        """For preexec_fn: the child drops root's groups, then its ids."""
        os.setgroups([])
        os.setresgid(self.gid, self.gid, self.gid)
        os.setresuid(self.uid, self.uid, self.uid)

    def _check_reachable(self, path):
        """Fails at once, naming the folder, where the user could not pass
        through a folder above `path` (searched by "others")."""
        path = os.path.realpath(path)
        while True:
            parent = os.path.dirname(path)
            if parent == path:
                return
            mode = os.stat(parent)
            if not mode.st_mode & stat.S_IXOTH and mode.st_uid != self.uid:
                raise RuntimeError(f"user {self.uid} cannot pass through {parent} "
                                   f"(mode {stat.filemode(mode.st_mode)}): set TMPDIR to a "
                                   "folder every user can reach")
            path = parent
