#!/usr/bin/env python3
"""Local stand-in of the maker's web service for the creation tests.

Listens on 127.0.0.1 on a free port, prints "<pid> <port>" on one line, then serves until
its standard input closes. Paths:
  /prog/brivo_connexionV3.php?IdCompe=..&Pass=..&delai=..
                the connection: "true|<id>|par_equipes|windows-1250" for the competition
                "C12" with the digest "digest8", surrounded by blanks; "false|..." otherwise
  /last         the path and query of the last connection request
"""
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse, parse_qs

LAST = [""]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        body = body.encode("latin-1")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=iso-8859-1")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlparse(self.path)
        if url.path == "/prog/brivo_connexionV3.php":
            LAST[0] = self.path
            q = parse_qs(url.query)
            if q.get("IdCompe") == ["C12"] and q.get("Pass") == ["digest8"]:
                self.answer(200, "\r\n  true|C12|par_equipes|windows-1250 \r\n")
            else:
                self.answer(200, "false|unknown competition or password")
        elif url.path == "/last":
            self.answer(200, LAST[0])
        else:
            self.answer(404, "not found")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(os.getpid(), server.server_address[1], flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
