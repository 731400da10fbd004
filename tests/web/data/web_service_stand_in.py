#!/usr/bin/env python3
"""Local stand-in of the maker's web service for the publishing tests.

Listens on 127.0.0.1 on a free port, prints "<pid> <port>" on one line, then serves until
its standard input closes. One account: organisation "cercle #1", event "open", competition
"epee", whose password digest is the environment's VALDORE_STANDIN_DIGEST. Every query and
form is read with the standard parser in strict mode; a malformed one, or one without the
account's digest, is refused.
  GET  /prog/helloValdoreV4.php   the connection: an object in the program's value syntax,
                                  "no_reponse" 3 accepted, 0 unknown organisation, 5 bad password
  POST /prog/storeFileValdoreV5.php  one page: "true" once stored, "false|..." when refused
  GET  /pages                     the stored file names, one a line, in the order first stored
  GET  /page?file=NAME            the content last stored under that name
  GET  /log                       one line per request: method, path, and "refused" or "ok"
Further requests are served by the modules "stand_in_*.py" beside this file: each defines
ROUTES, a dict from ("GET" or "POST", path) to a function(handler, url, body) that answers
through handler.answer() and notes its verdict through handler.note(); body is the POST's
decoded body (None for a GET). They share this module's ACCOUNT, DIGEST, LOCK and form().
"""
import glob
import os
import runpy
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse, parse_qs

DIGEST = os.environ.get("VALDORE_STANDIN_DIGEST", "")
ACCOUNT = ("cercle #1", "open", "epee")
PAGES = {}
ORDER = []
LOG = []
LOCK = threading.Lock()
ROUTES = {}


def form(text):
    """The fields of a query or form body; None when malformed or a field is repeated."""
    try:
        fields = parse_qs(text, keep_blank_values=True, strict_parsing=True,
                          encoding="latin-1", errors="strict")
    except ValueError:
        return None
    if any(len(v) != 1 for v in fields.values()):
        return None
    return {k: v[0] for k, v in fields.items()}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, status=200):
        data = body.encode("latin-1")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=iso-8859-1")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def note(self, verdict):
        with LOCK:
            LOG.append("%s %s %s" % (self.command, urlparse(self.path).path, verdict))

    def do_GET(self):
        url = urlparse(self.path)
        if url.path == "/prog/helloValdoreV4.php":
            q = form(url.query)
            if q is None or "pass" not in q or "encoding" not in q:
                self.note("refused")
                return self.answer("false|error|malformed request", 400)
            names = (q.get("Organisme"), q.get("Event"), q.get("Compe"))
            if names[0] != ACCOUNT[0]:
                self.note("refused")
                return self.answer("{[no_reponse 0]}")
            if names != ACCOUNT or q["pass"] != DIGEST:
                self.note("refused")
                return self.answer("{[no_reponse 5]}")
            self.note("ok")
            return self.answer(
                '{[no_reponse 3][idbrivo "AB12"][Organisme "cercle #1"][Event "open"]'
                '[Compe "epee"][live 0][TitreEvent "Open"][TitreCompe "Epee"]'
                '[categorie "senior"][date "2024-05-01"][EstIndividuelle 1]}')
        if url.path == "/pages":
            with LOCK:
                return self.answer("\n".join(ORDER))
        if url.path == "/page":
            q = form(url.query) or {}
            with LOCK:
                return self.answer(PAGES.get(q.get("file", ""), ""))
        if url.path == "/log":
            with LOCK:
                return self.answer("\n".join(LOG))
        if ("GET", url.path) in ROUTES:
            return ROUTES[("GET", url.path)](self, url, None)
        self.answer("not found", 404)

    def do_POST(self):
        url = urlparse(self.path)
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("latin-1")
        if ("POST", url.path) in ROUTES:
            return ROUTES[("POST", url.path)](self, url, body)
        if url.path != "/prog/storeFileValdoreV5.php":
            return self.answer("not found", 404)
        f = form(body)
        needed = ("Organisme", "Event", "Compe", "pass", "file", "encoding", "delai", "content")
        if f is None or any(k not in f for k in needed):
            self.note("refused")
            return self.answer("false|malformed form", 400)
        if (f["Organisme"], f["Event"], f["Compe"]) != ACCOUNT or f["pass"] != DIGEST:
            self.note("refused")
            return self.answer("false|not authenticated")
        with LOCK:
            if f["file"] not in PAGES:
                ORDER.append(f["file"])
            PAGES[f["file"]] = f["content"]
        self.note("ok")
        self.answer("true num_connect=1")


def load_routes():
    """The routes of the modules stand_in_*.py beside this file."""
    sys.modules.setdefault("web_service_stand_in", sys.modules[__name__])
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "stand_in_*.py"))):
        ROUTES.update(runpy.run_path(path)["ROUTES"])


def main():
    load_routes()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(os.getpid(), server.server_address[1], flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
