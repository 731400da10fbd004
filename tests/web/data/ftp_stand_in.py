#!/usr/bin/env python3
"""Local FTP server for the FTP publication tests (pyftpdlib, Debian's python3-pyftpdlib).

Listens on 127.0.0.1 on a free port, prints "<pid> <port>" on one line, then serves until its
standard input closes. One account: the user VALDORE_FTP_USER with the password
VALDORE_FTP_PASS, whose login folder is VALDORE_FTP_ROOT (read and write). Each completed
upload is appended to VALDORE_FTP_ROOT/../stored.log as "<folder relative to the root> <name>".
"""
import os
import sys
import threading

try:
    import pyftpdlib  # noqa: F401
except ImportError:  # another python in front of Debian's: Debian's runs the script
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

ROOT = os.environ["VALDORE_FTP_ROOT"]
LOG = os.path.join(os.path.dirname(ROOT.rstrip("/")), "stored.log")


class Handler(FTPHandler):
    def on_file_received(self, file):
        rel = os.path.relpath(os.path.dirname(file), ROOT)
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(rel + " " + os.path.basename(file) + "\n")


def main():
    authorizer = DummyAuthorizer()
    authorizer.add_user(os.environ["VALDORE_FTP_USER"], os.environ["VALDORE_FTP_PASS"], ROOT,
                        perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(os.getpid(), server.address[1], flush=True)

    def watch():
        sys.stdin.read()
        server.close_all()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    import logging
    logging.disable(logging.CRITICAL)
    main()
