#!/usr/bin/python3
"""A local FTP server for the tests: serves ROOT on 127.0.0.1 on a free port and prints
"PORT n" once it listens. Users, all with the password s3cret: vault (may write), reader
(may only read), full (every write fails as on a full disk)."""
import errno
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class FullDiskFile:
    def __init__(self, file):
        self._file = file

    def write(self, data):
        raise OSError(errno.ENOSPC, "No space left on device")

    def __getattr__(self, name):
        return getattr(self._file, name)


class FileSystem(AbstractedFS):
    def open(self, filename, mode):
        file = super().open(filename, mode)
        if "w" in mode and self.cmd_channel.username == "full":
            return FullDiskFile(file)
        return file


def main():
    root = sys.argv[1]
    logging.basicConfig(filename=sys.argv[2] if len(sys.argv) > 2 else None, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user("vault", "s3cret", root, perm="elradfmwMT")
    authorizer.add_user("reader", "s3cret", root, perm="elr")
    authorizer.add_user("full", "s3cret", root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = FileSystem
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT", server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
