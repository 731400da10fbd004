#!/usr/bin/env python3
"""Local HTTP and HTTPS stand-in server for the HTTP transport's tests.

Listens on 127.0.0.1 on two free ports (plain, and TLS with the self-signed certificate
beside this file), prints "<pid> <http port> <https port>" on one line, then serves until
killed. Paths:
  /echo              method, path, headers and body of the request, as text
  /status/<n>        an answer with status n
  /slow/<ms>         waits ms milliseconds, then answers "late"
  /redirect?to=<p>   302 to the path or address p
  /setcookie         sets the cookie session=abc123
  /cookie            the Cookie header received
  /big/<n>           n bytes of "x"
  /trickle           sends one byte every 100 ms for a minute
  /text?b=<t>        answers the text t (bytes of Latin-1)
  /version/<t>/...   answers the text t whatever follows (an update site whose every request,
                     its version request included, names version t)
  /log               the paths asked so far, one a line (then forgets them)
  /model/<a>/...     the web service's model upload: the request recorded, and answered
                     "true insert" (a = insert), "true update" (update), "false, refused by
                     the service" (false), else "true"
  /last              the request /model recorded last: method and path, headers, an empty
                     line, then its body as it came
"""
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse, parse_qs

HERE = os.path.dirname(os.path.abspath(__file__))
ASKED = []
LAST = [b""]
MODEL_ANSWERS = {"insert": "true insert", "update": "true update", "false": "false, refused by the service"}
LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=()):
        if isinstance(body, str):
            body = body.encode("latin-1")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=iso-8859-1")
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        url = urlparse(self.path)
        parts = url.path.strip("/").split("/")
        if parts[0] != "log":
            with LOCK:
                ASKED.append(self.path)
        if parts[0] == "log":
            with LOCK:
                text = "".join(p + "\n" for p in ASKED)
                ASKED.clear()
            self.answer(200, text)
        elif parts[0] == "version":
            self.answer(200, parts[1] if len(parts) > 1 else "")
        elif parts[0] == "text":
            self.answer(200, parse_qs(url.query, encoding="latin-1").get("b", [""])[0])
        elif parts[0] == "model":
            text = "%s %s\n" % (self.command, self.path)
            for k, v in self.headers.items():
                text += "%s: %s\n" % (k, v)
            with LOCK:
                LAST[0] = text.encode("latin-1") + b"\n" + body
            self.answer(200, MODEL_ANSWERS.get(parts[1] if len(parts) > 1 else "", "true"))
        elif parts[0] == "last":
            with LOCK:
                self.answer(200, LAST[0])
        elif parts[0] == "echo":
            text = "%s %s\n" % (self.command, self.path)
            for k, v in self.headers.items():
                text += "%s: %s\n" % (k, v)
            self.answer(200, text.encode("latin-1") + b"\n" + body)
        elif parts[0] == "status":
            self.answer(int(parts[1]), "status " + parts[1])
        elif parts[0] == "slow":
            time.sleep(int(parts[1]) / 1000.0)
            self.answer(200, "late")
        elif parts[0] == "redirect":
            self.answer(302, "", [("Location", parse_qs(url.query)["to"][0])])
        elif parts[0] == "setcookie":
            self.answer(200, "set", [("Set-Cookie", "session=abc123; Path=/")])
        elif parts[0] == "cookie":
            self.answer(200, self.headers.get("Cookie") or "")
        elif parts[0] == "big":
            self.answer(200, "x" * int(parts[1]))
        elif parts[0] == "trickle":
            self.send_response(200)
            self.send_header("Content-Length", "600")
            self.end_headers()
            try:
                for _ in range(600):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                pass
        else:
            self.answer(404, "not found")

    do_GET = handle_any
    do_POST = handle_any


class QuietServer(ThreadingHTTPServer):
    # Clients that hang up on purpose (abandoned or refused requests) are not errors here.
    def handle_error(self, request, client_address):
        pass


def main():
    plain = QuietServer(("127.0.0.1", 0), Handler)
    secure = QuietServer(("127.0.0.1", 0), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(HERE, "http_stand_in_cert.pem"),
                        os.path.join(HERE, "http_stand_in_key.pem"))
    secure.socket = ctx.wrap_socket(secure.socket, server_side=True)
    for s in (plain, secure):
        s.daemon_threads = True
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(os.getpid(), plain.server_address[1], secure.server_address[1], flush=True)
    # Ends with the test that started it: when its standard input closes.
    sys.stdin.read()


if __name__ == "__main__":
    main()
