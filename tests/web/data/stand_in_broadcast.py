"""The broadcast system's requests of the stand-in web service.

One broadcast system, of the organism "cercle #1" with the account's digest as its password;
the organism "nouveau" has none yet. The tests set its channels and the display information
of its remote sessions through two requests of their own:
  GET /broadcast/channels?list=...     the channel list answered from then on, as given
  GET /broadcast/display?Session=S&info=...  the display information of the session S
  GET /broadcast/model?Name=N&text=...      the text of the display model N
The service's requests (GET, every value read with the standard parser):
  /prog/disp_connexion.php        Organisme, Pass, From: "no_reponse=1|..." connected,
                                  0 unknown organism, 5 bad password, 6 no broadcast system
  /prog/disp_list_channels.php    System[, Number]: the records, only those of that number
  /prog/disp_get_display_info.php System, Computer, Session: the session's information
  /prog/disp_connect_remote.php   System, Computer, Session, Pass: "true" for a new session,
                                  "true deja" for one registered before; refused without the
                                  digest ("false|bad password")
  /prog/disp_set_display_info.php System, Computer, Session, Visible, Pass: refused without
                                  the digest
  /prog/disp_list_models.php      System, encoding: the model records
  /prog/disp_get_model.php        System, Name, encoding: the model's text ("false|no such
                                  model" for one never set)
"""
import re

import web_service_stand_in as base

CHANNELS = [""]
DISPLAY = {}
SESSIONS = set()
MODEL_TEXTS = {}
MODELS = "|%*Name=tableau_a|%*Title=Tableau A|%*Name=classement|%*Title=Ranking"


def _query(handler, url, needed):
    q = base.form(url.query) if url.query else {}
    if q is None or any(k not in q for k in needed):
        handler.note("refused")
        handler.answer("false|malformed request", 400)
        return None
    return q


def _system_query(handler, url, needed):
    """The query of a request of the broadcast system; None (answered) when refused."""
    q = _query(handler, url, ("System",) + needed)
    if q is not None and q["System"] != base.ACCOUNT[0]:
        handler.note("refused")
        handler.answer("false|unknown system")
        return None
    return q


def connexion(handler, url, body):
    q = _query(handler, url, ("Organisme", "Pass", "From"))
    if q is None:
        return
    if q["Organisme"] == "nouveau":
        code = "6"
    elif q["Organisme"] != base.ACCOUNT[0]:
        code = "0"
    elif q["Pass"] != base.DIGEST:
        code = "5"
    else:
        code = "1"
    handler.note("ok" if code == "1" else "refused")
    handler.answer("no_reponse=%s|System=%s" % (code, q["Organisme"]))


def list_channels(handler, url, body):
    q = _system_query(handler, url, ())
    if q is None:
        return
    with base.LOCK:
        text = CHANNELS[0]
    if "Number" in q:
        records = re.split(r"(?=\|%\*Number=)", text)
        text = "".join(r for r in records
                       if re.match(r"\|%\*Number=\s*" + re.escape(q["Number"]) + r"\s*\|", r))
    handler.note("ok")
    handler.answer(text)


def _answer_stored(handler, url, needed, table, key, missing):
    """Answers the text the tests stored in the table under the query's key."""
    q = _system_query(handler, url, needed)
    if q is None:
        return
    with base.LOCK:
        text = table.get(q[key], missing)
    handler.note("ok")
    handler.answer(text)


def display_info(handler, url, body):
    _answer_stored(handler, url, ("Computer", "Session"), DISPLAY, "Session",
                   "false|no such session")


def connect_remote(handler, url, body):
    q = _system_query(handler, url, ("Computer", "Session"))
    if q is None:
        return
    if q.get("Pass") != base.DIGEST:
        handler.note("refused")
        return handler.answer("false|bad password")
    with base.LOCK:
        known = q["Session"] in SESSIONS
        SESSIONS.add(q["Session"])
    handler.note("ok")
    handler.answer("true deja" if known else "true")


def set_display_info(handler, url, body):
    q = _system_query(handler, url, ("Computer", "Session", "Visible"))
    if q is None:
        return
    if q.get("Pass") != base.DIGEST:
        handler.note("refused")
        return handler.answer("false|bad password")
    handler.note("ok")
    handler.answer("true")


def list_models(handler, url, body):
    q = _system_query(handler, url, ("encoding",))
    if q is None:
        return
    handler.note("ok")
    handler.answer(MODELS)


def get_model(handler, url, body):
    _answer_stored(handler, url, ("Name", "encoding"), MODEL_TEXTS, "Name",
                   "false|no such model")


def set_model(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        MODEL_TEXTS[q.get("Name", "")] = q.get("text", "")
    handler.answer("ok")


def set_channels(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        CHANNELS[0] = q.get("list", "")
    handler.answer("ok")


def set_display(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        DISPLAY[q.get("Session", "")] = q.get("info", "")
    handler.answer("ok")


ROUTES = {
    ("GET", "/prog/disp_connexion.php"): connexion,
    ("GET", "/prog/disp_list_channels.php"): list_channels,
    ("GET", "/prog/disp_get_display_info.php"): display_info,
    ("GET", "/prog/disp_connect_remote.php"): connect_remote,
    ("GET", "/prog/disp_set_display_info.php"): set_display_info,
    ("GET", "/prog/disp_list_models.php"): list_models,
    ("GET", "/prog/disp_get_model.php"): get_model,
    ("GET", "/broadcast/channels"): set_channels,
    ("GET", "/broadcast/display"): set_display,
    ("GET", "/broadcast/model"): set_model,
}
