"""The stand-in web service's data records and results typed on the web.

  POST /prog/brivo_installe_tout.php   the upload: with JusteGetDates=1 only the stamps are
        answered; otherwise the account's credential is required, each table's "delete"+i
        scope is removed ("*" every record of the competition in the table, or a key set
        "-k1-k2-"), the "valeurs"+i records (value syntax) stored, and the stamps answered
        as "true num_connect=1 {[table (highest stamp)] ...}"
  GET  /prog/brivo_delete_compe.php     every record of the competition removed (credential)
  GET  /prog/brivo_z2_data_request_resultats.php   the results answer the test has set
  GET  /prog/brivo_delete_resultats.php  the results up to no_get deleted (credential)
  GET  /prog/brivo_data_request.php     a web-client station's request of one class: the
        answer the test has set for that class, else "false|no data"
  GET  /prog/brivo_data_request_all.php the whole competition of a web-client station: the
        answer the test has set, else "false|no data"
Control requests of the tests:
  GET  /brivo_records?table=T           the records of T, "key|stamp|content" a line, by key
  GET  /brivo_uploads                   one line per upload: its tables and deletion scopes
  GET  /brivo_fail?n=N                  the next N uploads answer "false|update in progress"
  POST /brivo_set_results               the body becomes the answer of the results request
  GET  /brivo_deleted_results           the no_get numbers asked for deletion, one a line
  POST /brivo_set_data?classe=C         the body becomes the answer to the requests of class C
  GET  /brivo_data_requests             the class requests received, their query one a line
  POST /brivo_set_data_all              the body becomes the whole-competition answer (an
        empty body: an empty answer)
  GET  /brivo_data_all_requests         the whole-competition requests, their query one a line
"""
import web_service_stand_in as base

RECORDS = {}       # table -> {key: (stamp, content)}
UPLOADS = []
FAIL = [0]
RESULTS = [""]
DELETED_RESULTS = []
DATA = {}          # class -> the answer to its requests
DATA_REQUESTS = []
DATA_ALL = [None]  # the whole-competition answer (None: none set)
DATA_ALL_REQUESTS = []


def parse_values(text):
    """A value-syntax list of lists of texts and integers (texts: `` is a quote, \\x is x)."""
    pos = [0]

    def skip():
        while pos[0] < len(text) and text[pos[0]] in " \t\r\n":
            pos[0] += 1

    def value():
        skip()
        c = text[pos[0]]
        if c == "(":
            pos[0] += 1
            items = []
            while True:
                skip()
                if text[pos[0]] == ")":
                    pos[0] += 1
                    return items
                items.append(value())
        if c == '"':
            pos[0] += 1
            out = []
            while True:
                ch = text[pos[0]]
                if ch == "\\":
                    out.append(text[pos[0] + 1])
                    pos[0] += 2
                elif text.startswith("``", pos[0]):
                    out.append('"')
                    pos[0] += 2
                elif ch == '"':
                    pos[0] += 1
                    return "".join(out)
                else:
                    out.append(ch)
                    pos[0] += 1
        start = pos[0]
        while pos[0] < len(text) and text[pos[0]] not in " \t\r\n()":
            pos[0] += 1
        word = text[start:pos[0]]
        return int(word) if word.lstrip("-").isdigit() else word

    return value()


def authenticated(f):
    return (f is not None and (f.get("Organisme"), f.get("Event"), f.get("Compe")) == base.ACCOUNT
            and f.get("pass") == base.DIGEST)


def stamps_answer():
    parts = []
    for table in sorted(RECORDS):
        rows = RECORDS[table]
        parts.append("[%s (%d)]" % (table, max([s for s, _ in rows.values()] or [0])))
    return "true num_connect=1 {%s}" % "".join(parts)


def store(f):
    """The upload applied (under the lock): its verdict and its answer."""
    if f["JusteGetDates"] == "1":
        return "ok", stamps_answer()
    if not authenticated(f):
        return "refused", "false|not authenticated"
    if FAIL[0] > 0:
        FAIL[0] -= 1
        return "busy", "false|update in progress"
    done = []
    if f.get("Contenu"):
        RECORDS.setdefault("brivo_compe_info", {})["compe"] = (int(f["date_OED"]), f["Contenu"])
    for i in range(int(f.get("nombre", "0"))):
        table = f["table%d" % i]
        rows = RECORDS.setdefault(table, {})
        scope = f.get("delete%d" % i, "")
        if scope == "*":
            rows.clear()
        else:
            for key in scope.strip("-").split("-"):
                if key:
                    rows.pop(key, None)
        for ident, key, stamp, content in parse_values(f.get("valeurs%d" % i, "()")):
            rows[key] = (stamp, content)
        done.append("%s %s" % (table, scope))
    UPLOADS.append("; ".join(done))
    return "ok", stamps_answer()


def upload(handler, url, body):
    f = base.form(body)
    if f is None or "IdCompe" not in f or "JusteGetDates" not in f:
        handler.note("refused")
        return handler.answer("false|malformed form", 400)
    with base.LOCK:
        verdict, text = store(f)
    handler.note(verdict)
    handler.answer(text)


def delete_compe(handler, url, body):
    q = base.form(url.query)
    if not authenticated(q):
        handler.note("refused")
        return handler.answer("false|not authenticated")
    with base.LOCK:
        RECORDS.clear()
    handler.note("ok")
    handler.answer("true")


def results(handler, url, body):
    with base.LOCK:
        text = RESULTS[0]
    handler.note("ok")
    handler.answer(text)


def delete_results(handler, url, body):
    q = base.form(url.query)
    if not authenticated(q):
        handler.note("refused")
        return handler.answer("false|not authenticated")
    with base.LOCK:
        DELETED_RESULTS.append(q.get("no_get", ""))
    handler.note("ok")
    handler.answer("true")


def records(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        rows = RECORDS.get(q.get("table", ""), {})
        handler.answer("\n".join("%s|%s|%s" % (k, s, c) for k, (s, c) in sorted(rows.items())))


def uploads(handler, url, body):
    with base.LOCK:
        handler.answer("\n".join(UPLOADS))


def fail(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        FAIL[0] = int(q.get("n", "0"))
    handler.answer("ok")


def keeper(box):
    """A control request whose body becomes box[0]."""
    def keep(handler, url, body):
        with base.LOCK:
            box[0] = body
        handler.answer("ok")
    return keep


def lister(lines):
    """A control request answering the lines, one a line."""
    def answer(handler, url, body):
        with base.LOCK:
            handler.answer("\n".join(lines))
    return answer


set_results = keeper(RESULTS)
deleted_results = lister(DELETED_RESULTS)


def data_request(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        DATA_REQUESTS.append(url.query)
        text = DATA.get(q.get("classe", ""), "false|no data")
    handler.note("ok")
    handler.answer(text)


def set_data(handler, url, body):
    q = base.form(url.query) or {}
    with base.LOCK:
        DATA[q.get("classe", "")] = body
    handler.answer("ok")


data_requests = lister(DATA_REQUESTS)


def data_request_all(handler, url, body):
    with base.LOCK:
        DATA_ALL_REQUESTS.append(url.query)
        text = DATA_ALL[0] if DATA_ALL[0] is not None else "false|no data"
    handler.note("ok")
    handler.answer(text)


set_data_all = keeper(DATA_ALL)
data_all_requests = lister(DATA_ALL_REQUESTS)


ROUTES = {
    ("POST", "/prog/brivo_installe_tout.php"): upload,
    ("GET", "/prog/brivo_delete_compe.php"): delete_compe,
    ("GET", "/prog/brivo_z2_data_request_resultats.php"): results,
    ("GET", "/prog/brivo_delete_resultats.php"): delete_results,
    ("GET", "/brivo_records"): records,
    ("GET", "/brivo_uploads"): uploads,
    ("GET", "/brivo_fail"): fail,
    ("POST", "/brivo_set_results"): set_results,
    ("GET", "/brivo_deleted_results"): deleted_results,
    ("GET", "/prog/brivo_data_request.php"): data_request,
    ("POST", "/brivo_set_data"): set_data,
    ("GET", "/brivo_data_requests"): data_requests,
    ("GET", "/prog/brivo_data_request_all.php"): data_request_all,
    ("POST", "/brivo_set_data_all"): set_data_all,
    ("GET", "/brivo_data_all_requests"): data_all_requests,
}
