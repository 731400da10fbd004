/*
 * Reads typed texts into lists of pistes and times, and uses them to give the pools of a round or
 * the matches of a table a time and a piste. One PistesHeures carries the job: an opening function
 * fills its rows from the stored objects, the filling and grid functions change those rows, the
 * checks build messages from them, and ecrire_pistes_heures puts them back. Among these functions
 * only that last one changes the stored pools, matches or tables. Times are minutes from midnight
 * with a negative value for none, and an empty text means no piste. The window is a function
 * installed beforehand; until then the two entry functions at the end do nothing.
 */
#include "referees_pistes/timetable.h"

#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace valdore {

namespace {
// An empty text, a sign or a space fails the test. Callers also limit the length before std::stoi,
// which would throw on a number too large for int.
bool chiffres(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// The size is tested before the read, so at most max words are taken and the rest of the text is
// ignored.
std::vector<std::string> mots(const std::string& t, size_t max) {
  std::vector<std::string> r;
  std::istringstream in(t);
  std::string m;
  while (r.size() < max && in >> m) r.push_back(m);
  return r;
}
// Works byte by byte. The cast to unsigned char is needed because std::tolower has undefined
// behaviour on negative char values, which accented letters can give.
std::string minuscule(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}
// The label of a piste: as it is when it holds "podium" or "piste", else "piste" + name.
std::string libelle(const std::string& piste) {
  const std::string b = minuscule(piste);
  if (b.find("podium") != std::string::npos || b.find("piste") != std::string::npos) return piste;
  return texte("piste") + " " + piste;
}
// The form in which a piste is stored: null for none, an integer for up to eight digits, otherwise
// a text. Eight digits stay within int, and "05" is stored as 5.
Alo* valeur_piste(const std::string& p) {
  if (p.empty()) return nullptr;
  if (chiffres(p) && p.size() < 9) return IntToEnt(std::stoi(p));
  return new Chaine(p);
}
// Gives -1 for a null value. When moment_hhmm yields nothing, the value's plain text is read as a
// time instead.
int minutes_de(Alo* v) {
  if (!v) return -1;
  const std::string t = moment_hhmm(v);
  if (t.empty()) return lire_heure(AloToTexte(v));
  return lire_heure(t);
}
}  // namespace

// Expands a typed list into single names, in order and with duplicates kept: "1-3 Red 05" gives 1,
// 2, 3, Red, 5. The result never exceeds MAX_PISTES_LISTE names, and coupee may be null when the
// caller does not need to know about a cut.
std::vector<std::string> pistes_de_texte(const std::string& texte, bool* coupee) {
  std::vector<std::string> r;
  if (coupee) *coupee = false;
  for (const std::string& m : mots(texte, MAX_PISTES_LISTE)) {
    // Only the first dash is looked at, so "1-2-3" leaves "2-3" on the right, fails the digit test
    // and stays one name.
    const size_t tiret = m.find('-');
    // A range only with digits on both sides of the dash ("4-1", "A-B", "Red-2" are names).
    if (tiret != std::string::npos && tiret > 0 && chiffres(m.substr(0, tiret)) &&
        chiffres(m.substr(tiret + 1)) && tiret < 9 && m.size() - tiret - 1 < 9) {
      const int a = std::stoi(m.substr(0, tiret)), b = std::stoi(m.substr(tiret + 1));
      // A descending range such as "5-2" is not expanded; it falls through and is kept whole as a
      // name.
      if (b >= a) {
        for (int k = a; k <= b; ++k) {
          if (r.size() >= MAX_PISTES_LISTE) {
            if (coupee) *coupee = true;
            return r;
          }
          r.push_back(std::to_string(k));
        }
        continue;
      }
    }
    if (r.size() >= MAX_PISTES_LISTE) {
      if (coupee) *coupee = true;
      return r;
    }
    // Leading zeros are dropped so that "05" and "5" compare equal later. Longer digit strings
    // stay as typed, since std::stoi could overflow on them.
    r.push_back(chiffres(m) && m.size() < 9 ? std::to_string(std::stoi(m)) : m);
  }
  return r;
}

// Digit names become integers here, as they are stored on a match or pool;
// liste_noms_pistes_de_texte keeps them as texts.
Alo* liste_pistes_de_texte(const std::string& texte) {
  std::vector<Alo*> v;
  for (const std::string& p : pistes_de_texte(texte)) v.push_back(valeur_piste(p));
  return TListToListe(v);
}

Alo* liste_noms_pistes_de_texte(const std::string& texte) {
  std::vector<Alo*> v;
  for (const std::string& p : pistes_de_texte(texte)) v.push_back(new Chaine(p));
  return TListToListe(v);
}

// Returns the given pistes that are absent from the competition's noms_pistes, in their order.
// Case and outer spaces do not count, and with an empty noms_pistes each given piste comes back.
std::vector<std::string> pistes_non_utilisees(const std::vector<std::string>& pistes) {
  std::set<std::string> connues;
  for (const std::string& p :
       pistes_de_texte(get_prop_texte(competition_courante(), sym("noms_pistes"))))
    connues.insert(minuscule_trim(p));
  std::vector<std::string> r;
  for (const std::string& p : pistes)
    if (!connues.count(minuscule_trim(p))) r.push_back(p);
  return r;
}

// Strict reading of a grid cell into minutes, -1 when it is no time: "9:30" gives 570, "9" gives
// 540, "24:00" gives 1440 and "24:01" is refused.
int lire_heure_grille(const std::string& texte) {
  const std::string t = oter_espaces(texte);
  if (t.empty() || t[0] < '0' || t[0] > '9') return -1;
  size_t k = 0;
  int h = 0, m = 0;
  while (k < t.size() && t[k] >= '0' && t[k] <= '9' && k < 3) h = h * 10 + (t[k++] - '0');
  // The hour loop stops after three digits, so in "0930" the character left over is a digit and
  // not a colon, and the text is refused.
  if (k < t.size()) {
    if (t[k] != ':') return -1;
    ++k;
    size_t n = 0;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9' && n < 3) m = m * 10 + (t[k++] - '0'), ++n;
    if (k < t.size()) return -1;
  }
  // A day has the hours 0 to 23 and its end 24:00.
  if (h < 0 || h > 24 || m < 0 || m > 59 || (h == 24 && m != 0)) return -1;
  return h * 60 + m;
}

// The lenient reading: the text goes through normaliser_heure before the strict rules apply.
int lire_heure(const std::string& texte) { return lire_heure_grille(normaliser_heure(texte)); }

// Reads a duration, so the 24-hour limit does not apply. A normalised text without a colon is a
// number of minutes; with one, either side may be empty: "1:30" gives 90 and ":45" gives 45. The
// length limits keep std::stoi and the multiplication within int, and -1 means unreadable.
int lire_intervalle(const std::string& texte) {
  const std::string t = normaliser_heure(texte);
  if (t.empty()) return -1;
  if (t.find(':') == std::string::npos) return chiffres(t) && t.size() < 6 ? std::stoi(t) : -1;
  const size_t p = t.find(':');
  const std::string h = t.substr(0, p), m = t.substr(p + 1);
  if ((!h.empty() && !chiffres(h)) || (!m.empty() && !chiffres(m)) || h.size() > 3 || m.size() > 3)
    return -1;
  return (h.empty() ? 0 : std::stoi(h)) * 60 + (m.empty() ? 0 : std::stoi(m));
}

std::string texte_intervalle(int minutes) {
  char b[24];
  std::snprintf(b, sizeof b, "%d:%02d", minutes / 60, minutes % 60);
  return b;
}

// Hours are not wrapped at midnight: 1500 gives "25:00". The two-digit hour keeps the width that
// texte_ligne relies on.
std::string texte_heure(int minutes) {
  if (minutes < 0) return std::string();
  char b[24];
  std::snprintf(b, sizeof b, "%02d:%02d", minutes / 60, minutes % 60);
  return b;
}

// Start 540, interval 30 and number 3 give 540, 570, 600. An unreadable start or interval gives an
// empty list, while an interval of 0 repeats the same time.
std::vector<int> liste_heures_intervalle(const std::string& premiere, const std::string& intervalle,
                                         int nombre) {
  std::vector<int> r;
  const int t = lire_heure(premiere), i = lire_intervalle(intervalle);
  if (t < 0 || i < 0) return r;
  for (int k = 0; k < std::min(nombre, MAX_PISTES_LISTE); ++k) r.push_back(t + k * i);
  return r;
}

// Each word is a single time or "time+interval*count". The count is the number of additions, so
// "9:00+0:30*3" gives four times, 540, 570, 600 and 630. Unreadable words are skipped and the
// others still count.
std::vector<int> liste_heures_formule(const std::string& formule) {
  std::vector<int> r;
  for (const std::string& m : mots(formule, MAX_PISTES_LISTE)) {
    const size_t plus = m.find('+');
    if (plus == std::string::npos) {
      if (int t = lire_heure(m); t >= 0) r.push_back(t);
      continue;
    }
    const int t = lire_heure(m.substr(0, plus));
    const std::string reste = m.substr(plus + 1);
    const size_t fois = reste.find('*');
    // Without a star, fois is npos and substr takes the whole rest as the interval. The count then
    // stays 1, which gives two times.
    const int i = lire_intervalle(reste.substr(0, fois));
    int n = 1;
    if (fois != std::string::npos) {
      const std::string c = reste.substr(fois + 1);
      n = chiffres(c) && c.size() < 5 ? std::stoi(c) : 1;
    }
    if (t < 0 || i < 0) continue;
    for (int k = 0; k <= n && r.size() < MAX_PISTES_LISTE; ++k) r.push_back(t + k * i);
  }
  return r;
}

// Tells whether a match needs a time and a piste. A null match does; one with a nobody on either
// side does not, nor does one with a rank above n, the size of the table being considered.
// Finished matches are refused only when verifier_vainqueur is set.
bool match_a_placer(Alo* match, bool verifier_vainqueur, int n) {
  if (!match) return true;
  Alo* l = liste_match(match);
  if (est_nobody(nieme(l, M_TIREUR1)) || est_nobody(nieme(l, M_TIREUR2))) return false;
  if (verifier_vainqueur && nieme(l, M_VAINQUEUR)) return false;
  return nieme_entier(l, M_RANG1) <= n && nieme_entier(l, M_RANG2) <= n;
}

std::string texte_ligne(const LignePistesHeures& l) {
  char n[8];
  std::snprintf(n, sizeof n, "%3d", l.place);
  if (!l.a_placer) return std::string(n) + "  " + texte("termine");
  // Five blanks stand for a missing time, the width of "09:30", so that the piste labels stay
  // aligned.
  std::string h = l.heure < 0 ? "     " : texte_heure(l.heure);
  std::string t = std::string(n) + "  " + h;
  if (!l.piste.empty()) t += "  " + libelle(l.piste);
  return t;
}

// Builds one row per pool from premier to dernier, both included; a reversed range gives no rows.
// Whatever ph held before is discarded.
void ouvrir_pistes_heures_poules(PistesHeures& ph, int premier, int dernier) {
  ph = PistesHeures{};
  ph.poules = true;
  ph.tour = tour_courant();
  ph.premier_numero = premier;
  ph.nb_places = ph.nb_a_placer = std::max(0, dernier - premier + 1);
  ph.cycle = 1;
  ph.pistes = get_prop_texte(competition_courante(), sym("noms_pistes"));
  ph.intervalle = "1:00";
  for (int n = premier; n <= dernier; ++n) {
    Alo* p = get_poule(ph.tour, n, "affecter_pistes_heures_poules");
    LignePistesHeures l;
    l.place = n;
    l.heure = minutes_de(get_prop(p, sym("heure")));
    l.piste = trim_espaces(get_prop_texte(p, sym("piste_no")));
    l.texte = texte_ligne(l);
    ph.lignes.push_back(l);
  }
  // Has to come last, because the proposal divides nb_places by the number of pistes set above.
  ph.nombre = nombre_heures_propose(ph);
}

// Finds the earliest and latest time among the table's matches. Finished matches count too, since
// their times still bound the tables that follow; both limits stay negative when no match has a
// time.
TableauPrecedent heures_tableau(Alo* nom) {
  TableauPrecedent r;
  r.nom = nom;
  Alo* t = get_tableau(nom);
  r.jour = get_prop_entier(t, sym("jour"));
  for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
    if (!match_a_placer(car(c), false, 1024)) continue;
    const int h = minutes_de(get_prop(car(c), sym("heure")));
    if (h < 0) continue;
    if (r.heure_min < 0 || h < r.heure_min) r.heure_min = h;
    r.heure_max = std::max(r.heure_max, h);
  }
  return r;
}

// Inside a suite the only predecessor is the active table just before. The first active table of a
// suite looks at the suite's origines instead: a vainqueurs_suite entry leads to the last table of
// that suite, a battus_tableau entry names the table itself.
std::vector<Alo*> tableaux_precedents(Alo* nom) {
  std::vector<Alo*> r;
  if (!est_premier_tableau_actif(nom)) {
    if (Alo* p = tableau_actif_precedent(nom)) r.push_back(p);
    return r;
  }
  Alo* serie = suite_du_tableau(nom);
  for (Alo* c = get_prop(serie, sym("origines")); consp(c); c = cdr(c)) {
    Alo* o = car(c);
    if (!consp(o)) continue;
    if (car(o) == sym("vainqueurs_suite")) {
      if (Alo* d = dernier_tableau_de_suite(cadr(o))) r.push_back(d);
    } else if (car(o) == sym("battus_tableau")) {
      r.push_back(cadr(o));
    }
  }
  return r;
}

// Compares a start with the tables before it. A conflict is a predecessor on a later day, or on
// the same day with a last time equal to or after heure: both at 600 conflict. Tables without
// times, and a negative heure, raise nothing. premier receives the first conflict without the
// table's name.
std::string erreurs_tableaux_precedents(const PistesHeures& ph, int jour, int heure,
                                        std::string& premier) {
  premier.clear();
  std::string tout;
  int n = 0;
  for (const TableauPrecedent& p : ph.precedents) {
    if (p.heure_max < 0 || heure < 0 || p.jour < jour) continue;
    std::string conflit;
    if (jour < p.jour)
      conflit = texte("erreur") + " " + texte("jour");
    else if (p.heure_max >= heure)
      conflit = texte("erreur") + " " + texte("heure_debut") + " : " + texte_heure(heure) +
                " <= " + texte_heure(p.heure_max);
    if (conflit.empty()) continue;
    if (premier.empty()) premier = conflit;
    ++n;
    // Seven conflicts are written out, the eighth adds "etc." and the later ones are only counted,
    // which keeps the message short.
    if (n <= 7)
      tout += (tout.empty() ? "" : "\r\n") + texte_maj("precedent") + " " +
              nom_phase_tableau(p.nom) + "\r\n" + conflit;
    else if (n == 8)
      tout += "\r\netc.";
  }
  return tout;
}

// Builds one row per match, then overlays the settings saved by ecrire_pistes_heures, then works
// out the starting time from this table and its predecessors. That order matters, as each stage
// may replace a value set by the one before.
void ouvrir_pistes_heures_tableau(PistesHeures& ph, Alo* nom_tableau) {
  ph = PistesHeures{};
  ph.poules = false;
  ph.nom_tableau = nom_tableau;
  ph.tableau = get_tableau(nom_tableau);
  Alo* matches = matches_tableau(ph.tableau);
  ph.nb_places = longueur(matches);
  // With 16 matches the size is 32. The value 1024 is used when the last round is placed by level,
  // so that ranks beyond twice the number of matches are still accepted.
  ph.taille_simulee = avec_dernier_tour_par_niveau() ? 1024 : 2 * ph.nb_places;
  ph.limite = 1024;
  ph.cycle = 0;
  ph.intervalle = est_individuelle() ? "15" : "1:00";
  ph.jour = std::clamp(get_prop_entier(ph.tableau, sym("jour")), 0, 2);
  int k = 0;
  // The doubled counter compares entrants with the limit: 1024 allows at most 512 rows.
  for (Alo* c = matches; consp(c) && 2 * k < ph.limite; c = cdr(c)) {
    ++k;
    LignePistesHeures l;
    l.place = k;
    l.a_placer = match_a_placer(car(c), true, ph.taille_simulee);
    if (l.a_placer) {
      l.heure = minutes_de(get_prop(car(c), sym("heure")));
      l.piste = trim_espaces(get_prop_texte(car(c), sym("piste_no")));
      ++ph.nb_a_placer;
    }
    l.texte = texte_ligne(l);
    ph.lignes.push_back(l);
  }
  // The table's settings.
  Alo* s = get_prop(ph.tableau, sym("pistes_heures"));
  ph.pistes = get_prop_texte(competition_courante(), sym("noms_pistes"));
  if (s) {
    ph.methode = get_prop_entier(s, sym("MethodeIndex"));
    if (get_prop(s, sym("Pistes"))) ph.pistes = get_prop_texte(s, sym("Pistes"));
    if (get_prop(s, sym("Heure1"))) ph.heure1 = get_prop_texte(s, sym("Heure1"));
    if (get_prop(s, sym("Intervalle"))) ph.intervalle = get_prop_texte(s, sym("Intervalle"));
    ph.nombre = std::max(1, get_prop_entier(s, sym("Nombre")));
    ph.heures = get_prop_texte(s, sym("Heures"));
    ph.cycle = std::min(1, get_prop_entier(s, sym("Cycle")));
    // Skipping is off only when "faux" was stored, so settings without this property turn it on.
    // MaxPistes works the other way round: its mere presence turns it on.
    ph.sauter = get_prop(s, sym("Sauter")) != sym("faux");
    ph.max_pistes = get_prop(s, sym("MaxPistes")) != nullptr;
    ph.jour = std::clamp(get_prop_entier(s, sym("Jour")), 0, 2);
  } else {
    ph.nombre = nombre_heures_propose(ph);
  }
  // The tables before it: when this table has no time yet, it starts on their last day,
  // a quarter of an hour after their last time.
  for (Alo* n : tableaux_precedents(nom_tableau)) ph.precedents.push_back(heures_tableau(n));
  const TableauPrecedent propre = heures_tableau(nom_tableau);
  // Looks for the latest predecessor by day first and then by time, so 9:00 on day 1 comes after
  // 18:00 on day 0.
  int dernier_jour = -1, derniere_heure = -1;
  for (const TableauPrecedent& p : ph.precedents)
    if (p.heure_max >= 0 &&
        (p.jour > dernier_jour || (p.jour == dernier_jour && p.heure_max > derniere_heure))) {
      dernier_jour = p.jour;
      derniere_heure = p.heure_max;
    }
  // The table's own earliest time wins over a stored Heure1, and a stored Heure1 wins over the
  // predecessors. Only without both is the start derived: a last time of 11:50 gives 12:05.
  if (propre.heure_min >= 0) {
    ph.heure1 = texte_heure(propre.heure_min);
  } else if ((!s || !get_prop(s, sym("Heure1"))) && derniere_heure >= 0) {
    ph.jour = std::clamp(dernier_jour, 0, 2);
    ph.heure1 = texte_heure(derniere_heure + 15);
  }
  std::string premier;
  if (!erreurs_tableaux_precedents(ph, ph.jour, propre.heure_min, premier).empty())
    ph.conflit = premier;
}

// Rounds up the rows per piste: 10 rows on 4 pistes need (10 + 3) / 4 = 3 times. Counting at least
// one piste avoids a division by zero when the list is empty.
int nombre_heures_propose(const PistesHeures& ph) {
  const int p = std::max<int>(1, static_cast<int>(pistes_de_texte(ph.pistes).size()));
  const int m = !ph.poules && ph.sauter ? ph.nb_a_placer : ph.nb_places;
  return std::max(1, (m + p - 1) / p);
}

// Rebuilds the rows with new times and pistes, or clears them when remplir is false. Method 1
// reads the formula, 2 and 3 keep existing times and go step by step, and the others use start,
// interval and number. False means the filling was refused after a message, with the rows
// unchanged.
bool remplir_pistes_heures(PistesHeures& ph, bool remplir) {
  ph.heure1 = normaliser_heure(ph.heure1);
  if (ph.intervalle.find(':') == std::string::npos && lire_intervalle(ph.intervalle) >= 0)
    ph.intervalle = texte_intervalle(lire_intervalle(ph.intervalle));
  else
    ph.intervalle = normaliser_heure(ph.intervalle);
  std::vector<int> heures;
  std::vector<std::string> pistes;
  if (remplir) {
    heures = ph.methode == 1 ? liste_heures_formule(ph.heures)
                             : liste_heures_intervalle(ph.heure1, ph.intervalle, ph.nombre);
    bool coupee = false;
    pistes = pistes_de_texte(ph.pistes, &coupee);
    if (coupee) attention(texte("pistes_limite") + " " + std::to_string(MAX_PISTES_LISTE));
    const std::vector<std::string> inconnues = pistes_non_utilisees(pistes);
    if (!inconnues.empty()) {
      std::string t;
      for (const std::string& p : inconnues) t += (t.empty() ? "" : " ") + p;
      attention(texte("piste_incorrecte") + ": " + t);
      return false;
    }
  }
  ph.heure_min = ph.heure_max = -1;
  // Skipping matters only when some rows are not to be placed, and it never applies to pools.
  const bool sauter = ph.sauter && ph.nb_a_placer < ph.nb_places && !ph.poules;
  if (remplir && (ph.methode == 2 || ph.methode == 3)) return remplir_pas_a_pas(ph, heures, pistes);
  const int d = sauter ? ph.nb_a_placer : ph.nb_places;
  const int c = static_cast<int>(heures.size()), b = static_cast<int>(pistes.size());
  // completes cannot reach nb_places, as it grows at most once per row after the first, so this
  // value means that no time is dropped along the way.
  int e = ph.nb_places;
  // Spreads the rows over all the pistes instead of filling the first ones completely. With 10
  // rows, 4 pistes and 5 times, h is 3 and e is 2: the times are cut to 3, and after two pistes
  // one more is dropped. When d divides evenly e is 0, which completes never equals after its
  // increment.
  if (ph.cycle == 0 && ph.max_pistes && !ph.poules && c > 1 && b > 1 && d < c * b) {
    const int h = (d + b - 1) / b;
    e = d % b;
    if (h < c) heures.resize(static_cast<size_t>(h));
  }
  // Only a_placer is carried over from the old rows; times, pistes and labels start afresh.
  std::vector<LignePistesHeures> anciennes = std::move(ph.lignes);
  ph.lignes.clear();
  size_t it = 0, ip = 0;
  int completes = 0;
  bool donne = false;
  for (int j = 1; j <= ph.nb_places && 2 * (j - 1) < ph.limite; ++j) {
    LignePistesHeures l;
    l.place = ph.poules ? ph.premier_numero + j - 1 : j;
    l.a_placer = static_cast<size_t>(j - 1) < anciennes.size()
                     ? anciennes[static_cast<size_t>(j - 1)].a_placer
                     : true;
    // The first row uses the first time and piste. With skipping, the position moves only for a
    // row to be placed and only after one has been served, so skipped rows use up nothing. Without
    // it, such rows still consume their position.
    const bool avancer = j > 1 && !(sauter && (!donne || !l.a_placer));
    if (avancer && remplir) {
      // Cycle 0 gives one piste all its times before going to the next piste.
      if (ph.cycle == 0) {
        ++it;
        if (it >= heures.size()) {
          // One more piste completed; once the pistes that take the larger share are done,
          // the others take one time fewer (10 matches on 4 pistes: 3, 3, 2, 2).
          ++completes;
          if (completes == e && !heures.empty()) heures.pop_back();
          ++ip;
          it = 0;
        }
      } else if (ph.cycle == 1) {
        // Cycle 1 uses all the pistes at one time before going to the next time.
        ++ip;
        if (ip >= pistes.size()) {
          ++it;
          ip = 0;
        }
      } else {
        // Any other cycle advances both together, so each time goes with the piste at the same
        // position.
        ++it;
        ++ip;
      }
    }
    if (l.a_placer) {
      // Once the times or pistes run out, the remaining rows simply get none.
      if (remplir && it < heures.size() && ip < pistes.size()) {
        l.heure = heures[it];
        l.piste = pistes[ip];
      }
      donne = true;
    }
    if (l.heure >= 0) {
      if (ph.heure_min < 0 || l.heure < ph.heure_min) ph.heure_min = l.heure;
      if (l.heure > ph.heure_max) ph.heure_max = l.heure;
    }
    l.texte = texte_ligne(l);
    ph.lignes.push_back(l);
  }
  return true;
}

// Completes the rows that have no time and leaves the others alone. Only the first entry of heures
// is used; the later times come from the interval. A row that already has a piste keeps it, while
// one without takes the next unused entry of pistes.
bool remplir_pas_a_pas(PistesHeures& ph, const std::vector<int>& heures,
                       const std::vector<std::string>& pistes) {
  if (heures.empty()) return true;
  const int t0 = heures.front();
  const int i = lire_intervalle(ph.intervalle);
  // Every free time of a piste is looked for from t0 on by steps of the interval: a step of
  // 0:00 would never move, so the filling is refused.
  if (i <= 0) {
    attention(texte("intervalle_nul"));
    return false;
  }
  size_t ip = 0;
  // The times already given to each piste (its name trimmed and lower-cased), on any line.
  std::map<std::string, std::set<int>> prises;
  // Collected before any row is filled, so that a time standing further down the list is also
  // avoided.
  for (const LignePistesHeures& autre : ph.lignes)
    if (autre.heure >= 0) prises[minuscule_trim(autre.piste)].insert(autre.heure);
  for (size_t k = 0; k < ph.lignes.size() && static_cast<int>(k) < ph.nb_places &&
                     2 * static_cast<int>(k) < ph.limite;
       ++k) {
    LignePistesHeures& l = ph.lignes[k];
    if (l.heure >= 0) continue;
    if (l.a_placer) {
      std::string piste = l.piste;
      if (piste.empty()) {
        // Running out of pistes ends the whole pass, so the rows after this one keep what they
        // had.
        if (ip >= pistes.size()) break;
        piste = pistes[ip++];
      }
      std::set<int>& de_la_piste = prises[minuscule_trim(piste)];
      // With a start of 540, a step of 60, and 540 and 600 already taken on this piste, the row
      // gets 660.
      int t = t0;
      while (de_la_piste.count(t) && t < t0 + 48 * 60) t += i;
      de_la_piste.insert(t);
      l.heure = t;
      l.piste = piste;
      l.texte = texte_ligne(l);
      if (ph.heure_min < 0 || t < ph.heure_min) ph.heure_min = t;
      ph.heure_max = std::max(ph.heure_max, t);
    } else if (!ph.sauter) {
      // When skipping is off, a row that is not to be placed still uses up one piste, so the
      // pistes stay in step with the positions in the table.
      if (l.piste.empty()) ++ip;
    }
  }
  return true;
}

// Pairs each of the four colours with the name four places later: Blue and 5 give "Blue 5 5 Blue",
// written twice for the double pattern. noms must hold at least eight entries.
std::string motif_couleurs(bool double_motif, const std::vector<std::string>& noms) {
  // noms: Blue, Yellow, Green, Red, 5, 6, 7, 8 (the edits).
  std::string r = " ";
  for (int c = 0; c < 4; ++c) {
    const std::string& coul = noms[static_cast<size_t>(c)];
    const std::string& p = noms[static_cast<size_t>(c + 4)];
    for (int k = 0; k < (double_motif ? 2 : 1); ++k)
      r += coul + " " + p + " " + p + " " + coul + " ";
  }
  return r;
}

// Proposes the eight names in the order motif_couleurs expects, taking the first spelling found in
// the competition's pistes, or the default when none is there.
std::vector<std::string> prerenseigner_pistes_couleurs() {
  // The blanks at both ends let the search match whole words, so "5" is not found inside "15".
  const std::string noms =
      " " + minuscule(get_prop_texte(competition_courante(), sym("noms_pistes"))) + " ";
  auto premier = [&](std::initializer_list<const char*> orthographes, const char* defaut) {
    for (const char* o : orthographes)
      if (noms.find(" " + minuscule(o) + " ") != std::string::npos) return std::string(o);
    return std::string(defaut);
  };
  return {premier({"Blue", "Bleue", "Bleu"}, "Blue"),
          premier({"Yellow", "Jaune"}, "Yellow"),
          premier({"Green", "Verte", "Vert"}, "Green"),
          premier({"Red", "Rouge"}, "Red"),
          premier({"5", "P5"}, "5"),
          premier({"6", "P6"}, "6"),
          premier({"7", "P7"}, "7"),
          premier({"8", "P8"}, "8")};
}

// Also true for a table without matches. It asks only whether est_competiteur accepts either side,
// not whether the match was fenced.
bool tableau_vide(const PistesHeures& ph) {
  for (Alo* c = matches_tableau(ph.tableau); consp(c); c = cdr(c)) {
    Alo* l = liste_match(car(c));
    if (est_competiteur(nieme(l, M_TIREUR1)) || est_competiteur(nieme(l, M_TIREUR2))) return false;
  }
  return true;
}

// Recomputes which matches take place if the table had taille entrants. With 16 matches the size
// is held between 17 and 32; the inner max keeps the upper bound from falling below the lower one,
// which std::clamp requires.
void simuler_remplissage(PistesHeures& ph, int taille) {
  ph.taille_simulee =
      std::clamp(taille, ph.nb_places + 1, std::max(ph.nb_places + 1, 2 * ph.nb_places));
  ph.nb_a_placer = 0;
  size_t k = 0;
  for (Alo* c = matches_tableau(ph.tableau); consp(c) && k < ph.lignes.size(); c = cdr(c), ++k) {
    LignePistesHeures& l = ph.lignes[k];
    l.a_placer = match_a_placer(car(c), true, ph.taille_simulee);
    // Rows that drop out lose their time and piste at once, so raising the size again does not
    // bring them back.
    if (!l.a_placer) l.heure = -1, l.piste.clear();
    if (l.a_placer) ++ph.nb_a_placer;
    l.texte = texte_ligne(l);
  }
}

// Returns one message with the unknown pistes, then the piste and time pairs used twice, then the
// unreadable times; empty when there is nothing to report.
std::string erreurs_grille(PistesHeures& ph, bool verifier_heures) {
  // Blanks around each name make the search below match whole names, so "1" is not accepted
  // because of "11".
  std::string connues = " ";
  for (const std::string& p :
       pistes_de_texte(get_prop_texte(competition_courante(), sym("noms_pistes"))))
    connues += minuscule_trim(p) + " ";
  std::string inconnues, incorrectes, doublons;
  std::set<std::pair<std::string, int>> vues, signalees;
  for (LignePistesHeures& l : ph.lignes) {
    if (!l.a_placer) continue;
    // Only a cell with text but no readable time is incorrect; an empty one is a missing time,
    // which verifier_manques counts.
    if (verifier_heures && l.heure < 0 && !trim_espaces(l.cellule_heure).empty())
      incorrectes += " " + l.cellule_heure;
    std::string reste = trim_espaces(l.piste);
    if (!reste.empty()) {
      size_t debut = 0;
      for (;;) {
        // A cell may join several pistes with "&", and each part is checked on its own: "3&4"
        // needs both 3 and 4 to be known.
        const size_t p = reste.find('&', debut);
        const std::string part = minuscule_trim(
            reste.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
        if (!part.empty() && connues.find(" " + part + " ") == std::string::npos)
          inconnues += " " + part;
        if (p == std::string::npos) break;
        debut = p + 1;
      }
    }
    if (l.heure >= 0 && !l.piste.empty()) {
      auto k = std::make_pair(minuscule_trim(l.piste), l.heure);
      // The second set ensures one report per pair, even when three rows share the same piste and
      // time.
      if (!vues.insert(k).second && signalees.insert(k).second)
        doublons += "\r\n" + libelle(l.piste) + ", " + texte("doublon") + "(" + texte("heure") +
                    ") " + texte_heure(l.heure);
    }
  }
  std::string r;
  if (!inconnues.empty()) r += "\r\n" + texte("piste_incorrecte") + " :" + inconnues;
  r += doublons;
  if (!incorrectes.empty()) r += "\r\n" + texte("heure_incorrecte") + " :" + incorrectes;
  return r.empty() ? r : texte("erreur") + r;
}

// Shows one message with the missing times, the missing pistes and, for a table, the conflicts
// with its predecessors. True means that a message was shown.
bool verifier_manques(PistesHeures& ph) {
  int k = 0, j = 0;
  for (const LignePistesHeures& l : ph.lignes) {
    if (!l.a_placer) continue;
    if (l.heure < 0) ++k;
    if (l.piste.empty()) ++j;
  }
  std::string m;
  const char* ch = ph.poules ? "manque_heure_poule" : "manque_heure_match";
  const char* cp = ph.poules ? "manque_piste_poule" : "manque_piste_match";
  if (k > 0) m += texte(ch) + " " + std::to_string(k);
  if (j > 0) m += (m.empty() ? "" : "\r\n") + texte(cp) + " " + std::to_string(j);
  if (!ph.poules) {
    std::string premier;
    const std::string conflits = erreurs_tableaux_precedents(ph, ph.jour, ph.heure_min, premier);
    // Replaces the stored conflict even when there is none any more, so an old message disappears.
    ph.conflit = premier;
    if (!conflits.empty()) m += (m.empty() ? "" : "\r\n") + conflits;
  }
  if (m.empty()) return false;
  attention(m);
  return true;
}

// Takes one edited grid row into the state. An index out of range or a row not to be placed is
// ignored, and a digit piste loses its leading zeros, as in pistes_de_texte.
void prendre_ligne_grille(PistesHeures& ph, int index, const std::string& heure,
                          const std::string& piste) {
  if (index < 0 || static_cast<size_t>(index) >= ph.lignes.size()) return;
  LignePistesHeures& l = ph.lignes[static_cast<size_t>(index)];
  if (!l.a_placer) return;
  // The raw text is kept so that erreurs_grille can quote it when no time could be read from it.
  l.cellule_heure = heure;
  l.heure = lire_heure_grille(trim_espaces(heure));
  const std::string p = trim_espaces(piste);
  l.piste = chiffres(p) && p.size() < 9 ? std::to_string(std::stoi(p)) : p;
  l.texte = texte_ligne(l);
}

// Stores the rows on the pools or matches, and for a table also the settings that
// ouvrir_pistes_heures_tableau reads back. Table rows and matches are paired by position, so their
// order must not change in between.
void ecrire_pistes_heures(PistesHeures& ph) {
  // A negative time becomes null, which clears the stored time.
  auto moment = [](int m) -> Alo* { return m < 0 ? nullptr : nouveau_moment(m / 60, m % 60); };
  if (ph.poules) {
    for (const LignePistesHeures& l : ph.lignes) {
      Alo* p = get_poule(ph.tour, l.place, "pisteheure");
      if (!p) continue;
      put_prop(p, moment(l.heure), sym("heure"));
      put_prop(p, valeur_piste(l.piste), sym("piste_no"));
      marquer_modifie(p, "pisteheure");
    }
  } else {
    size_t k = 0;
    for (Alo* c = matches_tableau(ph.tableau); consp(c) && k < ph.lignes.size(); c = cdr(c), ++k) {
      Alo* m = car(c);
      const LignePistesHeures& l = ph.lignes[k];
      Alo* liste = liste_match(m);
      const bool dans = nieme_entier(liste, M_RANG1) <= ph.taille_simulee &&
                        nieme_entier(liste, M_RANG2) <= ph.taille_simulee;
      // Open matches within the simulated size take the row's values, and those with a nobody or a
      // rank beyond it are cleared below. A finished match between two real sides fits neither
      // branch and keeps its time and piste.
      if (!nieme(liste, M_VAINQUEUR) && dans && l.a_placer) {
        put_prop(m, moment(l.heure), sym("heure"));
        put_prop(m, valeur_piste(l.piste), sym("piste_no"));
      } else if (!dans || est_nobody(nieme(liste, M_TIREUR1)) ||
                 est_nobody(nieme(liste, M_TIREUR2))) {
        put_prop(m, nullptr, sym("heure"));
        put_prop(m, nullptr, sym("piste_no"));
      }
    }
    Alo* s = creer_objet();
    put_prop(s, IntToEnt(ph.methode), sym("MethodeIndex"));
    put_prop(s, new Chaine(ph.pistes), sym("Pistes"));
    put_prop(s, IntToEnt(ph.jour), sym("Jour"));
    put_prop(s, new Chaine(normaliser_heure(ph.heure1)), sym("Heure1"));
    put_prop(s, new Chaine(ph.intervalle), sym("Intervalle"));
    put_prop(s, IntToEnt(ph.nombre), sym("Nombre"));
    put_prop(s, new Chaine(ph.heures), sym("Heures"));
    put_prop(s, IntToEnt(ph.cycle < 0 ? 0 : ph.cycle), sym("Cycle"));
    put_prop(s, IntToEnt(0), sym("Selon"));
    put_prop(s, IntToEnt(0), sym("quart"));
    // Written as an explicit "faux" because a missing Sauter is read as on, whereas MaxPistes is
    // left null when off because its presence alone is tested.
    put_prop(s, sym(ph.sauter ? "vrai" : "faux"), sym("Sauter"));
    put_prop(s, ph.max_pistes ? sym("vrai") : nullptr, sym("MaxPistes"));
    put_prop(ph.tableau, s, sym("pistes_heures"));
    // The day is also put on the table itself, where heures_tableau reads it when a later table is
    // compared with this one.
    put_prop(ph.tableau, IntToEnt(ph.jour), sym("jour"));
    tableau_modifie(ph.tableau, "pisteheure");
  }
  if (Alo* comp = competition_courante()) {
    // The typed list goes to les_pistes; noms_pistes, against which names are checked, is left
    // untouched.
    put_prop(comp, new Chaine(ph.pistes), sym("les_pistes"));
    marquer_modifiee();
  }
}

}  // namespace valdore

namespace valdore {

namespace {
// A static inside the function is built on first use, so the window can be installed whatever the
// order in which other static objects start.
FenetrePistesHeures& fenetre_ph() {
  static FenetrePistesHeures f;
  return f;
}
}  // namespace

void installer_fenetre_pistes_heures(FenetrePistesHeures f) {
  // Noted before the move, since f can no longer be relied on afterwards.
  noter_couture("installer_fenetre_pistes_heures", static_cast<bool>(f));
  fenetre_ph() = std::move(f);
}

// Mode 1 opens all the pools of the round for verification without asking anything. Other modes
// require the pool phase and at least one pool, and let the user choose the range or cancel.
void affecter_pistes_heures_poules(int mode) {
  if (!fenetre_ph()) return;
  const int n = nb_poules_tour(tour_courant());
  int premier = 1, dernier = n;
  if (mode != 1) {
    if (!en_phase_poules() || n <= 0) return;
    bool confirme = false;
    lire_deux_entiers("&" + texte("affecte_pistes_heures"), "", premier, dernier, confirme);
    if (!confirme) return;
    // The first number is limited before it serves as the lower bound of the second: with 10
    // pools, 7 to 3 becomes 7 to 7.
    premier = std::clamp(premier, 1, n);
    dernier = std::clamp(dernier, premier, n);
  }
  PistesHeures ph;
  ouvrir_pistes_heures_poules(ph, premier, dernier);
  ph.verification = mode == 1;
  fenetre_ph()(ph);
}

// Gives back what the window returns, or null when no window is installed or the table does not
// exist.
Alo* affecter_pistes_heures_matchs(Alo* nom_tableau, bool verifier) {
  if (!fenetre_ph() || !get_tableau(nom_tableau)) return nullptr;
  PistesHeures ph;
  ouvrir_pistes_heures_tableau(ph, nom_tableau);
  ph.verification = verifier;
  return fenetre_ph()(ph);
}

}  // namespace valdore
