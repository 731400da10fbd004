"""Live bouts, competition state, title, error reports and the version check of the stand-in
web service (loaded by web_service_stand_in.py; see its docstring).

The account allows live bouts: the connection answer says "live 1". Requests that change the
service's data (a live record, a purge, the state, the title) are refused without the
account's digest in "pass"; the error reports and the version check need none. For the tests:
  GET /live          the live records, one a line, "PoulTab/NoMatch" then TAB-separated fields
                     in the order received (the latest record of each bout)
  GET /purges        the purges, one a line: "DureeFini DureeMax"
  GET /etat          the last state received: "Etat|Page", and the number of state requests
  GET /titre         the fields of the last title post, TAB-separated
  GET /erreurs       the error reports, one a line: "version|compe|mes"
  GET /versions      the version checks and counter reports, one a line
  GET /panne?n=N     the next N state requests answer 503
The update site is served at the same address (/prog/VersionV10.php, /prog/Historique.php).
"""
from urllib.parse import parse_qsl

import web_service_stand_in as base

LIVE = {}
LIVE_ORDER = []
PURGES = []
STATE = {"last": "", "count": 0, "down": 0}
TITLE = []
ERRORS = []
VERSIONS = []

# The account allows live bouts.
_answer = base.Handler.answer


def _answer_live(self, body, status=200):
    if self.path.startswith("/prog/helloValdoreV4.php") and "[no_reponse 3]" in body:
        body = body.replace("[live 0]", "[live 1]")
    return _answer(self, body, status)


base.Handler.answer = _answer_live


def _fields(handler, text, needed):
    f = base.form(text or "")
    if f is None or any(k not in f for k in needed):
        handler.note("refused")
        handler.answer("false|malformed request", 400)
        return None
    return f


def _account(handler, f):
    if (f["Organisme"], f["Event"], f["Compe"]) != base.ACCOUNT or f["pass"] != base.DIGEST:
        handler.note("refused")
        handler.answer("false|not authenticated")
        return False
    return True


def install_match(handler, url, body):
    f = _fields(handler, body, ("Organisme", "Event", "Compe", "PoulTab", "NoMatch", "Statut",
                                "pass"))
    if f is None or not _account(handler, f):
        return
    key = f["PoulTab"] + "/" + f["NoMatch"]
    pairs = parse_qsl(body, keep_blank_values=True, strict_parsing=True, encoding="latin-1")
    fields = "\t".join("%s=%s" % kv for kv in pairs if kv[0] != "pass")
    with base.LOCK:
        if key not in LIVE:
            LIVE_ORDER.append(key)
        LIVE[key] = fields
    handler.note("ok")
    handler.answer("true")


def purge(handler, url, body):
    f = _fields(handler, body, ("Organisme", "Event", "Compe", "DureeFini", "DureeMax", "pass"))
    if f is None or not _account(handler, f):
        return
    with base.LOCK:
        PURGES.append("%s %s" % (f["DureeFini"], f["DureeMax"]))
    handler.note("ok")
    handler.answer("true")


def state(handler, url, body):
    f = _fields(handler, url.query, ("Organisme", "Event", "Compe", "Etat", "Page", "delai",
                                     "pass"))
    if f is None:
        return
    with base.LOCK:
        down = STATE["down"] > 0
        if down:
            STATE["down"] -= 1
    if down:
        handler.note("down")
        return handler.answer("service unavailable", 503)
    if not _account(handler, f):
        return
    with base.LOCK:
        STATE["last"] = f["Etat"] + "|" + f["Page"]
        STATE["count"] += 1
    handler.note("ok")
    handler.answer("true")


def title(handler, url, body):
    f = _fields(handler, body, ("IdBrivo", "Date", "DateFin", "sexe", "arme", "indiv",
                                "CompeTitle", "encoding", "pass"))
    if f is None:
        return
    if f["IdBrivo"] != "AB12" or f["pass"] != base.DIGEST:
        handler.note("refused")
        return handler.answer("false|not authenticated")
    with base.LOCK:
        TITLE[:] = ["%s=%s" % (k, f[k]) for k in ("IdBrivo", "Date", "DateFin", "sexe", "arme",
                                                  "indiv", "CompeTitle")]
    handler.note("ok")
    handler.answer("true")


def store_error(handler, url, body):
    f = _fields(handler, body, ("version", "compe", "mes"))
    if f is None:
        return
    with base.LOCK:
        ERRORS.append("%s|%s|%s" % (f["version"], f["compe"], f["mes"]))
    handler.note("ok")
    handler.answer("true")


def version(handler, url, body):
    f = _fields(handler, url.query, ("version", "nfois"))
    if f is None:
        return
    with base.LOCK:
        VERSIONS.append("version nfois=%s" % f["nfois"])
    handler.note("ok")
    handler.answer("V10 10.26 01/06/2024")


def history(handler, url, body):
    with base.LOCK:
        VERSIONS.append("historique " + url.query)
    handler.note("ok")
    handler.answer("ok")


def listing(lines):
    def serve(handler, url, body):
        with base.LOCK:
            handler.answer("\n".join(lines()))
    return serve


def down(handler, url, body):
    f = base.form(url.query) or {}
    with base.LOCK:
        STATE["down"] = int(f.get("n", "1"))
    handler.answer("ok")


ROUTES = {
    ("POST", "/prog/installMatch.php"): install_match,
    ("POST", "/prog/Purge.php"): purge,
    ("GET", "/prog/set_etat_compe.php"): state,
    ("POST", "/prog/set_titre_compe_web.php"): title,
    ("POST", "/prog/store_error.php"): store_error,
    ("GET", "/prog/VersionV10.php"): version,
    ("GET", "/prog/Historique.php"): history,
    ("GET", "/live"): listing(lambda: [k + "\t" + LIVE[k] for k in LIVE_ORDER]),
    ("GET", "/purges"): listing(lambda: PURGES),
    ("GET", "/etat"): listing(lambda: [STATE["last"], str(STATE["count"])]),
    ("GET", "/titre"): listing(lambda: ["\t".join(TITLE)]),
    ("GET", "/erreurs"): listing(lambda: ERRORS),
    ("GET", "/versions"): listing(lambda: VERSIONS),
    ("GET", "/panne"): down,
}
