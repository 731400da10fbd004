/*
 * Answers questions about the tables by walking the active tables or the series and testing the
 * properties of their matches. calculer_jour_courant rebuilds a summary held in one static object,
 * and prochain_match_piste calls it first to know which day to search. The other queries do not
 * depend on that summary. Most of the work is reading, but matchs_en_cours_piste also writes two
 * properties on the matches it returns.
 */
#include "tables/piste_queries.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "tables/formula_access.h"
#include "tables/result_xml.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

namespace {

// Holds the one shared summary. Until the first computation it has the defaults, with day 100
// standing for none.
JourTableaux& jour_garde() {
  static JourTableaux j;
  return j;
}

// piste_min must already have gone through minuscule_trim, since only the match's own piste is
// normalised here. A match without piste_no is on no piste.
bool sur_piste(Alo* match, const std::string& piste_min) {
  Alo* p = get_prop(match, sym("piste_no"));
  return p && minuscule_trim(AloToTexte(p)) == piste_min;
}

}  // namespace

bool match_a_tirer(Alo* l) {
  return !est_nobody(nieme(l, M_TIREUR1)) && !est_nobody(nieme(l, M_TIREUR2)) &&
         !vainqueur_match(l);
}

const JourTableaux& jour_tableaux() { return jour_garde(); }

// The summary is built in a local object and then copied over the shared one, so references handed
// out earlier show the new values.
const JourTableaux& calculer_jour_courant() {
  JourTableaux j;
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    if (!t) continue;
    // A negative day is raised to 0, which also keeps the index into the three texts valid.
    const int d = std::max(0, get_prop_entier(t, sym("jour")));
    j.dernier_jour = std::max(j.dernier_jour, d);
    bool avec = false, sans = false;
    for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
      // One table can set both flags: timed matches make it count for the current day, untimed
      // ones put its name in the list for its day.
      if (!match_a_tirer(liste_match(car(c)))) continue;
      (get_prop(car(c), sym("heure")) ? avec : sans) = true;
    }
    if (avec && d < j.jour_courant) j.jour_courant = d;
    if (sans) {
      // Days 0 and 1 have their own text; day 2 and later, for example 5, go to index 2.
      std::string& texte_jour = j.tables_sans_heure_par_jour[static_cast<size_t>(std::min(2, d))];
      if (!texte_jour.empty()) texte_jour += "\r";
      texte_jour += nom_phase_tableau(nom);
    }
  }
  jour_garde() = j;
  return jour_garde();
}

bool prochain_match_piste(const std::string& piste, Alo*& nom_tableau, Alo*& match,
                          bool& piste_utilisee, int& numero) {
  nom_tableau = nullptr;
  match = nullptr;
  piste_utilisee = false;
  numero = 0;
  const JourTableaux& jour = calculer_jour_courant();
  if (jour.jour_courant == 100) return false;
  const std::string piste_min = minuscule_trim(piste);
  const bool auxiliaire = mode_auxiliaire();
  Alo* meilleure_heure = nullptr;
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    if (!t || get_prop_entier(t, sym("jour")) != jour.jour_courant ||
        get_prop(t, sym("etat")) != sym("en_cours"))
      continue;
    int n = 0;
    for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
      // Counted before any test, so numero is the match's position in the table from 1 and not its
      // position among the candidates.
      ++n;
      Alo* m = car(c);
      if (!sur_piste(m, piste_min)) continue;
      // Set before the test for a match still to fence, so a piste whose matches are finished
      // still counts as used.
      piste_utilisee = true;
      if (!match_a_tirer(liste_match(m))) continue;
      Alo* heure = get_prop(m, sym("heure"));
      // A timed candidate gives way only to a strictly earlier hour. One without an hour is
      // replaced by the next match that passes the tests.
      if (match && meilleure_heure && !inf(heure, meilleure_heure)) continue;
      if (auxiliaire && est_non_acquitte(nom, IntToEnt(n))) continue;
      nom_tableau = nom;
      match = m;
      numero = n;
      meilleure_heure = heure;
    }
  }
  return match != nullptr;
}

// Unlike prochain_match_piste, this looks at tables of any day and needs both competitors to be
// known.
Alo* matchs_en_cours_piste(const std::string& piste) {
  const std::string piste_min = minuscule_trim(piste);
  const bool auxiliaire = mode_auxiliaire();
  Alo* r = nullptr;
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    if (!t || get_prop(t, sym("etat")) != sym("en_cours")) continue;
    int n = 0;
    for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
      ++n;
      Alo* m = car(c);
      Alo* l = liste_match(m);
      if (!sur_piste(m, piste_min) || !match_a_deux_tireurs(l) || vainqueur_match(l)) continue;
      if (auxiliaire && est_non_acquitte(nom, IntToEnt(n))) continue;
      // The number and table name are written on the match object itself, so they stay there after
      // the list is gone.
      put_prop(m, IntToEnt(n), sym("numero"));
      put_prop(m, nom, sym("nomtab"));
      r = add(r, m);
    }
  }
  return r;
}

std::string texte_match_suivant_piste(const std::string& piste, bool utilisee) {
  std::string t = "|voicimatchsuivanttableau|" + piste + "|||";
  t += utilisee ? texte("no_match_this_piste") + "|" : texte("no_tableau_this_piste");
  // The order of the three removals covers both forms: "text.|" loses its bar and then its full
  // stop, while "text." loses the full stop in the first step.
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (!t.empty() && t.back() == '|') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t + " (" + libelle_piste(piste) + ")|";
}

Alo* heure_debut_tableau(Alo* nom) {
  if (!nom) return nullptr;
  Alo* t = get_tableau(nom);
  if (!t) return nullptr;
  Alo* r = nullptr;
  for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
    Alo* h = get_prop(car(c), sym("heure"));
    if (h && (!r || inf(h, r))) r = h;
  }
  return r;
}

// With an hour, each table is judged on its own. Without one, a counter per series opens a window
// at a starting table and closes it after a set number of tables.
std::vector<Alo*> tableaux_par_jour(bool avec_heures, bool sans_arbitres, int jour, Alo* heure) {
  std::vector<Alo*> r;
  for (Alo* serie : suites_tableaux()) {
    int compteur = -1;
    Alo* battus_note = nullptr;
    for (Alo* c = tableaux_suite(serie); consp(c); c = cdr(c)) {
      Alo* nom = car(c);
      Alo* d = description_tableau_de(nom);
      if (!d || get_prop(d, sym("inactif")) == sym_vrai() ||
          get_prop(d, sym("inactif")) == sym("oui"))
        continue;
      Alo* t = get_tableau(nom);
      if (!t || get_prop(t, sym("etat")) == sym("termine")) continue;
      if (heure) {
        Alo* debut = heure_debut_tableau(nom);
        if (!debut || !egal_souple_alo(debut, heure)) continue;
        if (jour != -1 && get_prop_entier(t, sym("jour")) != jour) continue;
        // One match with a referee or a video referee is enough to leave the whole table out.
        bool arbitre = false;
        for (Alo* m = matches_tableau(t); consp(m); m = cdr(m))
          if (get_prop(car(m), sym("arbitre")) || get_prop(car(m), sym("arbitreVideo")))
            arbitre = true;
        if (sans_arbitres && arbitre) continue;
        r.push_back(nom);
        continue;
      }
      // -1 means the window has not opened yet. By levels it opens at the first table that is
      // neither inactive nor finished.
      if (compteur < 0) {
        if (avec_tableaux_par_niveau()) {
          compteur = nb_niveaux_tableaux();
        } else if (get_prop(t, sym("etat")) == sym("en_cours")) {
          compteur = 3;
          battus_note = premier_tableau_des_battus(nom);
        } else if (battus_note && memes_noms(battus_note, nom)) {
          compteur = 2;
        }
      }
      if (compteur < 0) continue;
      if (compteur > 0) {
        bool garder = true;
        if (avec_heures) {
          garder = false;
          for (Alo* m = matches_tableau(t); consp(m); m = cdr(m))
            if (get_prop(car(m), sym("heure"))) garder = true;
        }
        if (garder) r.push_back(nom);
      }
      // A table dropped for lack of hours still uses up a place in the window, whereas inactive
      // and finished ones do not. If the second of three has no hours, the first and third are
      // offered.
      if (--compteur <= 0) break;
    }
  }
  return r;
}

Alo* tableau_precedent(Alo* nom) {
  const std::vector<Alo*> suite = tableaux_de_la_suite(nom);
  for (size_t k = 1; k < suite.size(); ++k)
    if (memes_noms(suite[k], nom)) return suite[k - 1];
  return nullptr;
}

// Walks back through the series until it meets an occupant, a bye or the first table. m counts
// from 0, but match_no counts from 1.
Alo* tireurs_possibles(Alo* nom, Alo* cle, int m, int slot) {
  Alo* t = get_tableau(nom);
  if (!t) return nullptr;
  Alo* occupant = nieme(liste_match(match_no(t, m + 1)), slot);
  if (est_nobody(occupant)) return nullptr;
  if (occupant) return cle ? liste1(get_prop(occupant, cle)) : liste1(affiliation_de(occupant));
  Alo* avant = tableau_precedent(nom);
  if (!avant) return nullptr;
  // Match 3, slot 1 is fed by match 2 * 3 + 1 = 7 of the table before, and both of its slots are
  // followed.
  Alo* a = tireurs_possibles(avant, cle, 2 * m + slot, 0);
  Alo* b = tireurs_possibles(avant, cle, 2 * m + slot, 1);
  for (Alo* c = b; consp(c); c = cdr(c))
    if (!member(car(c), a)) a = add(a, car(c));
  liberer(b);
  return a;
}

}  // namespace valdore
