#!/usr/bin/env python3
"""Local stand-in of the update site for the update tests: serves the files of the folder
VALDORE_UPDATE_ROOT under /applis/vld10/ on 127.0.0.1 on a free port, prints "<pid> <port>"
on one line, and serves until its standard input closes."""
import functools
import os
import sys
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


class Handler(SimpleHTTPRequestHandler):
    def translate_path(self, path):
        prefix = "/applis/vld10/"
        if not path.startswith(prefix):
            return "/nonexistent"
        return super().translate_path("/" + path[len(prefix):])

    def log_message(self, *args):
        pass


def main():
    handler = functools.partial(Handler, directory=os.environ["VALDORE_UPDATE_ROOT"])
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(os.getpid(), server.server_address[1], flush=True)

    def watch():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
