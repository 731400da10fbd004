// The formula checks: the round check, the series check with the table layout, and the
// description check.
//
// The layout works on a plain picture of the tables (indexes in place of names) built from
// the rows, and writes the results back once. The walk downstream of a table (the tables its
// winners and losers reach) is a breadth-first walk kept per table for the life of one
// picture, and dropped whenever the destinations change, so the relation classe_apres costs
// the same whatever the number of paths between two tables and never follows destinations
// of before an edit.
#include "pools/formula_checks.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_diagnostics.h"
#include "pools/formula.h"
#include "pools/formula_keys.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace valdore {

namespace {

// Checks the formula's rows and derives what the tables need from them. The formula check reads
// the series, parses their origins, lets Constructeur lay out the tables series by series, then
// has Disposition read the resulting rows and compute destinations, the ranked-after relation,
// ranking groups and places, in that order because each step uses the one before. The round check
// corrects the numbers of one round and passes its outcome to the next round or the first series.
// The callbacks act while two file-wide gates are open, and errors go to the console through one
// shared counter.
const ClesFormule& k() { return cles_formule(); }

// Both gates start closed, so the edit callbacks that test them do nothing until one is opened,
// directly or through GardeControle.
bool controle_suites_tours_ = false;
bool controle_descriptions_ = false;
// Set back to 0 at the start of a formula or description check; the value 0 also tells
// erreur_formule that the heading has yet to be printed.
int erreurs_formule_ = 0;

// The depth to which the tables downstream of a table are followed.
constexpr int PROFONDEUR_AVAL = 19;

// The field of a formula class is open to entry (its description is not locked).
bool champ_ouvert(Alo* classe, Alo* champ) {
  // A field counts as locked when saisie_bloquee is exactly the true symbol; an absent value
  // leaves it open.
  return get_prop(description_champ(classe, champ), k().saisie_bloquee) != sym_vrai();
}

// The key under which tables are indexed here, so that A32 and a32 reach the same entry.
std::string cle_nom(Alo* nom) { return minuscules(AloToTexte(nom)); }

// The same text of an origin and of its keywords: lower case, no accents, "_" as "-".
std::string normaliser_origine(const std::string& t) {
  // The keywords go through the same conversion as the typed text, so "Classement_Initial 1-16"
  // and "classement-initial 1-16" read alike. The dash inside a range is not affected.
  return remplacer_car(sans_accents_brut(minuscules(t)), '_', '-');
}

std::vector<std::string> mots(const std::string& t) {
  // Runs of spaces produce no empty words, so a blank field gives an empty vector, which the
  // caller takes as no origin.
  std::vector<std::string> r;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    size_t j = i;
    while (j < t.size() && t[j] != ' ') ++j;
    if (j > i) r.push_back(t.substr(i, j - i));
    i = j;
  }
  return r;
}

void erreur_formule_liste(const std::string& texte, Alo* a, Alo* b) {
  // The list exists for the duration of the message and is freed here, so erreur_formule must be
  // done with it on return.
  Alo* l = liste2(a, b);
  erreur_formule(texte, l);
  liberer(l);
}

// ---------------------------------------------------------------------------------------
// The series of a check

struct SuiteVerif {
  Alo* ligne = nullptr;
  // An interned symbol, so letters can be compared by pointer and kept in a set of pointers.
  Symbole* lettre = nullptr;
  Alo* termes = nullptr;  // held by the row's origines
  // Tells whether premier and dernier mean anything; they span all the ranges of the initial
  // ranking the series takes.
  bool avec_classement = false;
  int premier = 0, dernier = 0;
  std::vector<Symbole*> tableaux;  // largest first, once laid out
};

int entier(Alo* o, Symbole* cle) { return get_prop_entier(o, cle); }

// Step 3 of the check: the origins of one series.
void verifier_origines_suite(SuiteVerif& s, const std::unordered_set<Symbole*>& lettres,
                             std::vector<std::pair<int, int>>& plages) {
  static const char* const champs[] = {"origine1", "origine2", "origine3",
                                       "origine4", "origine5", "origine6"};
  const std::string ci = normaliser_origine("classement_initial");
  const std::string vs = normaliser_origine("vainqueurs_suite");
  const std::string bt = normaliser_origine("battus_tableau");
  const std::string nom_suite = majuscules(AloToTexte(get_prop(s.ligne, sym_nom())));
  Alo* termes = nullptr;
  int presentes = 0;
  for (const char* champ : champs) {
    // The field names are turned into keys one by one, and the six origins are handled
    // independently: a bad one is reported and the others still count.
    Symbole* cle = StrToSym(champ);
    Alo* valeur = get_prop(s.ligne, cle);
    const std::vector<std::string> m = mots(normaliser_origine(AloToTexte(valeur)));
    if (m.empty()) continue;
    // Counts the fields that hold text, even rejected ones, so the "no origin" error is kept for a
    // series where nothing was entered.
    ++presentes;
    // Words after the second are ignored.
    const std::string second = m.size() > 1 ? m[1] : std::string();
    bool accepte = false;
    // Chooses the message for a rejected field: a known keyword with a bad value, or an unknown
    // keyword.
    bool mot_connu = true;
    if (m[0] == ci) {
      const int a = entier_de_texte(second, 1);
      // The search starts at index 1, so a leading dash is not taken for the separator. For
      // "16-100" the dash is at index 2 and the second number is read from position 4, counted
      // from 1, which gives 16 and 100.
      const size_t tiret = second.find('-', 1);
      const int b =
          tiret == std::string::npos ? 0 : entier_de_texte(second, static_cast<int>(tiret) + 2);
      // A first rank below 1 ("-5-10") is no range of the initial ranking.
      if (a >= 1 && tiret != std::string::npos && b >= a) {
        accepte = true;
        termes = add(termes, liste3(k().classement_initial, IntToEnt(a), IntToEnt(b)));
        plages.emplace_back(a, b);
        // The span grows to cover each range: 1-8 and 17-24 give 1 and 24, although 9 to 16 are
        // not taken. The exact ranges remain in plages for the coverage test.
        s.premier = s.avec_classement ? std::min(s.premier, a) : a;
        s.dernier = s.avec_classement ? std::max(s.dernier, b) : b;
        s.avec_classement = true;
      } else {
        console(texte("doit_etre_forme") + " : " + ci + " 16-100");
      }
    } else if (m[0] == vs) {
      Symbole* x = StrToSym(second);
      // All letters were collected before the origins are read, so a series may name one further
      // down the grid. A series that names itself passes here and is stopped later as circular.
      if (!second.empty() && lettres.count(x)) {
        accepte = true;
        termes = add(termes, liste2(k().vainqueurs_suite, x));
      } else {
        console_ecrire("", texte("suite_inconnue"), second.empty() ? nullptr : x);
      }
    } else if (m[0] == bt) {
      Symbole* t = StrToSym(second);
      Alo* lettre = nullptr;
      int taille = 0;
      decomposer_nom_tableau(second.empty() ? nullptr : t, lettre, taille);
      // The letter must be known and the size a power of two above 1. Whether the series has a
      // table of that size cannot be tested yet, because the tables are laid out later.
      if (!second.empty() && lettres.count(static_cast<Symbole*>(lettre)) && taille > 1 &&
          est_puissance2(taille)) {
        accepte = true;
        termes = add(termes, liste2(k().battus_tableau, t));
      } else {
        console_ecrire("", texte("tab_incorrect_inconnu"), second.empty() ? nullptr : t);
        console(texte("doit_etre_forme") + " : " + bt + " B4 (" + texte("ou") + " C16 " +
                texte("ou") + " A32)");
        console(texte("lettre_etant_suite"));
      }
    } else {
      mot_connu = false;
      console(texte("doit_etre") + " : " + ci + " " + texte("ou") + " " + vs + " " + texte("ou") +
              " " + bt);
    }
    if (!accepte)
      erreur_formule(nom_suite + ", " + champ + ", " + texte(mot_connu ? "val_err" : "org_err"),
                     valeur);
  }
  if (presentes == 0) erreur_formule(nom_suite + ", " + texte("pas_org"), nullptr);
  // The row holds the list from here on, and s.termes merely points into it, so origines must not
  // be replaced while the check is using the series.
  put_prop(s.ligne, termes, k().origines);
  s.termes = termes;
  if (s.avec_classement) {
    put_prop(s.ligne, liste2(IntToEnt(s.premier), IntToEnt(s.dernier)), k().classement_initial);
  } else {
    // Written even when empty; otherwise a range from an earlier check would still order this
    // series in calculer_classe_apres.
    put_prop(s.ligne, nullptr, k().classement_initial);
  }
}

// ---------------------------------------------------------------------------------------
// Step 5: the tables of the series

class Constructeur {
 public:
  // The two vectors are kept by reference and must outlive the object. With reconstruire the
  // descriptions are made anew; without it the existing rows are reused and a missing one makes
  // the layout fail.
  Constructeur(std::vector<SuiteVerif>& suites, const std::vector<int>& travail, bool reconstruire)
      : suites_(suites), travail_(travail), reconstruire_(reconstruire) {}

  bool construire() {
    // Without a description table there is nowhere to put the result, and the layout fails before
    // it changes a row.
    table_ = fiche_table(k().description_tableau);
    if (!table_) return false;
    if (reconstruire_) {
      table_->vider();
    } else {
      // When rows are kept, they are indexed by name; emplace leaves the first row in place if a
      // name occurs twice.
      for (int i = 1; i < table_->nb_lignes(); ++i)
        if (Alo* d = table_->entite(i)) descriptions_.emplace(cle_nom(get_prop(d, sym_nom())), d);
    }
    for (SuiteVerif& s : suites_) {
      // Cleared for all series, since a failed attempt to keep the descriptions may have filled
      // some of them before the rebuild starts on the same vector.
      s.tableaux.clear();
      put_prop(s.ligne, nullptr, k().LesTableaux);
    }
    std::vector<bool> fait(suites_.size(), false);
    // One series is placed per pass, the first in grid order whose sources are done. A series fed
    // by the losers of A32 has to wait for A, because its number of entrants is computed from A's
    // tables.
    for (size_t tour = 0; tour < travail_.size(); ++tour) {
      int choisie = -1;
      for (int i : travail_)
        if (!fait[i] && disponible(suites_[i])) {
          choisie = i;
          break;
        }
      // No series left can start: either they wait for one another in a circle, or one depends on
      // a series that has no accepted origin and so never gets placed. The console lists the
      // series that were completed.
      if (choisie < 0) {
        erreur_formule(texte("circu_tab"), nullptr);
        Alo* faites = nullptr;
        for (int i : travail_)
          if (fait[i]) faites = add(faites, suites_[i].lettre);
        console_ecrire("", texte("suites_ok"), faites);
        liberer(faites);
        return false;
      }
      if (!poser_suite(suites_[choisie])) return false;
      fait[choisie] = true;
      // Recorded after the layout, which is what makes the series that depend on this one
      // available in the next pass.
      faites_.insert(suites_[choisie].lettre);
    }
    return true;
  }

 private:
  SuiteVerif* suite_de(Alo* lettre) {
    for (SuiteVerif& s : suites_)
      if (s.lettre == lettre) return &s;
    return nullptr;
  }

  bool disponible(const SuiteVerif& s) {
    // Ranges of the initial ranking never hold a series back; winners and losers need the series
    // they come from to be placed.
    for (Alo* c = s.termes; c; c = cdr(c)) {
      Alo* t = car(c);
      Alo* genre = car(t);
      if (genre == k().vainqueurs_suite && !faites_.count(static_cast<Symbole*>(cadr(t))))
        return false;
      if (genre == k().battus_tableau &&
          !faites_.count(static_cast<Symbole*>(suite_du_nom_tableau(cadr(t)))))
        return false;
    }
    return true;
  }

  // Losers of a table: its entrants minus its winners, not below 0.
  int battus_de(Alo* nom) {
    auto d = descriptions_.find(cle_nom(nom));
    const int entrants = d == descriptions_.end() ? 0 : entier(d->second, k().nombre_entites);
    SuiteVerif* s = suite_de(suite_du_nom_tableau(nom));
    Alo* lettre = nullptr;
    int taille = 0;
    decomposer_nom_tableau(nom, lettre, taille);
    // Half the size goes on, except in the last table, where the series' qualifies decides. A
    // table of 32 with 27 entrants has 16 winners and so 11 losers.
    int vainqueurs = taille / 2;
    if (s && !s->tableaux.empty() && cle_nom(s->tableaux.back()) == cle_nom(nom))
      vainqueurs = std::max(entier(s->ligne, k().qualifies), 1);
    return std::max(entrants - vainqueurs, 0);
  }

  bool poser_suite(SuiteVerif& s) {
    int a = 0;
    for (Alo* c = s.termes; c; c = cdr(c)) {
      Alo* t = car(c);
      Alo* genre = car(t);
      if (genre == k().classement_initial) {
        // Both ends are included, so 17-32 adds 16.
        a += EntToInt(caddr(t)) - EntToInt(cadr(t)) + 1;
      } else if (genre == k().vainqueurs_suite) {
        SuiteVerif* x = suite_de(cadr(t));
        // The exempted of the source series go on with its qualified, so both arrive here.
        if (x) a += entier(x->ligne, k().qualifies) + entier(x->ligne, k().entites_exemptees);
      } else if (genre == k().battus_tableau) {
        a += battus_de(cadr(t));
      }
    }
    put_prop(s.ligne, IntToEnt(a), k().nombre_entites);
    const int exemptes = entier(s.ligne, k().entites_exemptees);
    // The exempted do not fight, so the first table is sized for the others: 30 entrants with 3
    // exempted leave 27 and give a table of 32.
    const int plus_grande = puissance2_superieure(a - exemptes);
    // The number qualified, rounded up, is what the last table must leave. With 8 qualified the
    // smallest table is 16; with 0 or 1 it goes down to the table of 2.
    const int plus_petite = puissance2_superieure(entier(s.ligne, k().qualifies));
    // Emptied before the destinations are computed, because calculer_destinations takes a value
    // found here as a claim by another series.
    put_prop(s.ligne, nullptr, k().destination);
    Alo* motif = reconstruire_ ? get_prop(s.ligne, k().nom_tableaux) : nullptr;
    // The 64-bit counter lets the doubling pass 2^30 without overflowing, so the loop can end. If
    // the entrants need no more room than the qualified, no table is made: 8 entrants with 8
    // qualified start at 16, above the limit of 8.
    for (int64_t t64 = 2 * int64_t{plus_petite}; t64 <= plus_grande; t64 *= 2) {
      const int taille = static_cast<int>(t64);
      Symbole* nom = nom_tableau(s.lettre, taille);
      Alo* d = nullptr;
      if (reconstruire_) {
        d = nouvel_objet(k().description_tableau);
        put_prop(d, nom, sym_nom());
        // The series' own naming pattern, when it has one, is filled with the size to give the
        // display name.
        if (!AloToTexte(motif).empty()) {
          Alo* arg = IntToEnt(taille);
          put_prop(d, StrToChaine(message_alo(true, motif, arg)), k().nom_etendu);
        }
        table_->inserer_ligne(d);
        // Empty places can occur in the largest table alone: with 27 entrants, a32 gets 27 and a16
        // gets 16.
        put_prop(d, IntToEnt(taille == plus_grande ? a - exemptes : taille), k().nombre_entites);
        // Indexed at once, so that battus_de can find the entrants of this table for a series
        // placed later.
        descriptions_[cle_nom(nom)] = d;
      } else {
        auto it = descriptions_.find(cle_nom(nom));
        // The kept descriptions no longer fit the series; the caller then rebuilds them all.
        if (it == descriptions_.end()) return false;
        d = it->second;
      }
      put_prop(d, s.lettre, k().suite);
      put_prop(d, IntToEnt(taille), k().taille);
      // Sizes are produced in ascending order, so inserting at the front leaves the largest table
      // first.
      s.tableaux.insert(s.tableaux.begin(), nom);
    }
    Alo* noms = nullptr;
    // Prepending from the back of the vector gives a list in the same order as the vector.
    for (auto it = s.tableaux.rbegin(); it != s.tableaux.rend(); ++it) noms = cons(*it, noms);
    put_prop(s.ligne, noms, k().LesTableaux);
    return true;
  }

  std::vector<SuiteVerif>& suites_;
  const std::vector<int>& travail_;
  bool reconstruire_;
  TFicheEntites* table_ = nullptr;
  // Descriptions by lower-case name: the kept rows, or those made during this run.
  std::unordered_map<std::string, Alo*> descriptions_;
  // Letters of the series already placed, which disponible consults.
  std::unordered_set<Symbole*> faites_;
};

// ---------------------------------------------------------------------------------------
// The picture of the tables for steps 6 to 9

struct Tab {
  Alo* desc = nullptr;
  Alo* nom = nullptr;
  int taille = 0;
  // Index of the series in the picture, -1 when no series has its letter.
  int suite = -1;
  // Indexes into the picture's tables, with -1 for none. A row can still name a destination that
  // has no description, which also gives -1, so some steps look at the row as well.
  int vainqueurs = -1, battus = -1;  // destination tables
  std::vector<int> apres;            // classe_apres
  // Ranking groups start at 1; 0 means that no group was given.
  int groupe_v = 0, groupe_b = 0;
};

struct SuiteDisp {
  Alo* ligne = nullptr;
  Alo* lettre = nullptr;
  // Since the largest comes first, the front is where entrants arrive and the back is the table
  // that sends out the qualified.
  std::vector<int> tabs;  // largest first
};

// The constructor takes in the links, relation and groups already stored on the rows, so
// calculer_groupes or calculer_places can be run alone on them. The steps update both the picture
// and the rows. The picture does not follow edits made elsewhere, so a new one is needed after
// such an edit.
class Disposition {
 public:
  // The descriptions of the table in grid order and the series given.
  explicit Disposition(const std::vector<Alo*>& suites) {
    if (TFicheEntites* t = fiche_table(k().description_tableau)) {
      for (int i = 1; i < t->nb_lignes(); ++i) {
        Alo* d = t->entite(i);
        if (!d) continue;
        Tab x;
        x.desc = d;
        x.nom = get_prop(d, sym_nom());
        Alo* lettre = nullptr;
        decomposer_nom_tableau(x.nom, lettre, x.taille);
        // A stored size takes precedence over the one in the name.
        if (Alo* taille = get_prop(d, k().taille)) x.taille = EntToInt(taille);
        // The index is taken before the push, when the size of the vector is the position the
        // table is about to get. A repeated name keeps its first position.
        index_.emplace(cle_nom(x.nom), static_cast<int>(tabs_.size()));
        tabs_.push_back(std::move(x));
      }
    }
    for (Alo* s : suites) {
      SuiteDisp sd;
      sd.ligne = s;
      sd.lettre = get_prop(s, k().nomSy);
      for (Alo* c = get_prop(s, k().LesTableaux); c; c = cdr(c)) {
        const int i = indice(car(c));
        // Names in LesTableaux that have no description are left out, so the positions in tabs
        // refer to tables that exist.
        if (i >= 0) sd.tabs.push_back(i);
      }
      suites_.push_back(std::move(sd));
    }
    // A second pass, because a destination may name a table further down the grid, which can be
    // found once all names are indexed.
    for (Tab& x : tabs_) {
      Alo* lettre = get_prop(x.desc, k().suite);
      // The stored suite comes first, then the letter in the name.
      if (!lettre) lettre = suite_du_nom_tableau(x.nom);
      for (size_t j = 0; j < suites_.size(); ++j)
        if (egal_souple_alo(suites_[j].lettre, lettre)) {
          x.suite = static_cast<int>(j);
          break;
        }
      x.vainqueurs = indice(get_prop(x.desc, k().destination_vainqueurs));
      x.battus = indice(get_prop(x.desc, k().destination_battus));
      for (Alo* c = get_prop(x.desc, k().classe_apres); c; c = cdr(c)) {
        const int i = indice(car(c));
        if (i >= 0) x.apres.push_back(i);
      }
      x.groupe_v = get_prop_entier(x.desc, k().groupe_clasmt_vainqueur);
      x.groupe_b = get_prop_entier(x.desc, k().groupe_clasmt_battus);
    }
  }

  int indice(Alo* nom) const {
    if (!nom) return -1;
    auto it = index_.find(cle_nom(nom));
    return it == index_.end() ? -1 : it->second;
  }
  // The description of a table name given in lower case; nil when none.
  Alo* description(const std::string& nom) const {
    auto it = index_.find(nom);
    return it == index_.end() ? nullptr : tabs_[it->second].desc;
  }

  // Step 6: winners along each series, then the origins' destinations.
  void calculer_destinations() {
    // Walks made on the earlier links would give wrong relations in the next step.
    oublier_aval();
    for (SuiteDisp& s : suites_) {
      // Winners pass to the next smaller table; the last table has no destination until another
      // series claims its winners below.
      for (size_t i = 0; i < s.tabs.size(); ++i)
        tabs_[s.tabs[i]].vainqueurs = i + 1 < s.tabs.size() ? s.tabs[i + 1] : -1;
    }
    std::vector<Alo*> destination(suites_.size(), nullptr);
    for (size_t j = 0; j < suites_.size(); ++j)
      destination[j] = get_prop(suites_[j].ligne, k().destination);
    for (SuiteDisp& s : suites_) {
      // Entrants from another series come in at its largest table; a series without tables gives
      // -1.
      const int premier = s.tabs.empty() ? -1 : s.tabs.front();
      for (Alo* c = get_prop(s.ligne, k().origines); c; c = cdr(c)) {
        Alo* t = car(c);
        if (car(t) == k().vainqueurs_suite) {
          const int x = suite_indice(cadr(t));
          if (x < 0) continue;
          // The winners of a series can go to one place. The first claim in series order stays,
          // and a later one is reported with both letters and skipped.
          if (destination[x]) {
            erreur_formule_liste(message("dest_vain_dupli", cadr(t)), s.lettre, destination[x]);
            continue;
          }
          destination[x] = s.lettre;
          put_prop(suites_[x].ligne, s.lettre, k().destination);
          // The series' winners are the winners of its last table, so that table's link is the one
          // to set.
          if (!suites_[x].tabs.empty()) tabs_[suites_[x].tabs.back()].vainqueurs = premier;
        } else if (car(t) == k().battus_tableau) {
          const int i = indice(cadr(t));
          if (i < 0) continue;
          // The same rule as for winners, but per table: the losers of one table feed one series.
          if (tabs_[i].battus >= 0) {
            erreur_formule_liste(message("dest_bat_dupli", suite_du_nom_tableau(cadr(t))), s.lettre,
                                 tabs_[tabs_[i].battus].nom);
            continue;
          }
          tabs_[i].battus = premier;
        }
      }
    }
    for (Tab& x : tabs_) {
      // Nil is written where there is no link, which clears whatever the row held.
      put_prop(x.desc, x.vainqueurs >= 0 ? tabs_[x.vainqueurs].nom : nullptr,
               k().destination_vainqueurs);
      put_prop(x.desc, x.battus >= 0 ? tabs_[x.battus].nom : nullptr, k().destination_battus);
    }
  }

  // Step 7: which tables are ranked after which.
  void calculer_classe_apres() {
    const size_t n = tabs_.size();
    for (Tab& x : tabs_) x.apres.clear();
    // Between the series that take ranges of the initial ranking: the later first rank after.
    std::vector<int> premier(suites_.size(), 0);
    for (size_t j = 0; j < suites_.size(); ++j) {
      Alo* ci = get_prop(suites_[j].ligne, k().classement_initial);
      // A series without a range gets 0 and takes no part in this comparison; real first ranks are
      // at least 1.
      premier[j] = ci ? EntToInt(car(ci)) : 0;
    }
    for (size_t p = 0; p < suites_.size(); ++p)
      for (size_t q = 0; q < suites_.size(); ++q) {
        // With A taking 1-16 and B taking 17-32, the pair (B, A) passes, and each table of B is
        // ranked after all tables of A. Equal first ranks create no relation.
        if (p == q || !premier[p] || !premier[q] || premier[p] <= premier[q]) continue;
        for (int t : suites_[p].tabs)
          tabs_[t].apres.insert(tabs_[t].apres.end(), suites_[q].tabs.begin(),
                                suites_[q].tabs.end());
      }
    // Along the destinations, each table added once.
    std::vector<std::vector<bool>> present(n, std::vector<bool>(n, false));
    for (size_t i = 0; i < n; ++i)
      for (int a : tabs_[i].apres) present[i][a] = true;
    // Records that cible is ranked after t; a missing table on either side is ignored.
    auto ajouter = [&](int cible, int t) {
      if (cible < 0 || t < 0 || present[cible][t]) return;
      present[cible][t] = true;
      tabs_[cible].apres.push_back(t);
    };
    auto ajouter_avec_aval = [&](int cible, int t) {
      if (t < 0) return;
      ajouter(cible, t);
      for (int a : aval(t)) ajouter(cible, a);
    };
    for (SuiteDisp& s : suites_)
      for (int t : s.tabs) {
        const Tab& x = tabs_[t];
        if (x.battus >= 0) {
          const Tab& l = tabs_[x.battus];
          // f is the last table of the series that receives the losers, the one whose result
          // closes that series.
          const int f = l.suite >= 0 && !suites_[l.suite].tabs.empty()
                            ? suites_[l.suite].tabs.back()
                            : x.battus;
          // Take a4 with winners to a2 and losers to b2: a4 is ranked after b2, b2 after a2, and
          // a4 after a2. The final therefore comes first, then the match for third place, then a4.
          // If t has no winners' destination, the losers' series is ranked after t instead.
          if (x.vainqueurs >= 0)
            ajouter_avec_aval(t, x.battus);
          else
            ajouter(f, t);
          ajouter_avec_aval(f, x.vainqueurs);
        }
        ajouter_avec_aval(t, x.vainqueurs);
      }
    for (Tab& x : tabs_) {
      Alo* l = nullptr;
      // The list is built from the back, to store the names in the order in which they were added.
      for (auto it = x.apres.rbegin(); it != x.apres.rend(); ++it) l = cons(tabs_[*it].nom, l);
      put_prop(x.desc, l, k().classe_apres);
    }
  }

  // Step 8: ranking groups, layer by layer of the classe_apres relation.
  void calculer_groupes() {
    const size_t n = tabs_.size();
    // Number of tables that must be handled before this one; it falls as they are done, and a
    // table is ready at 0.
    std::vector<int> attente(n, 0);
    std::vector<std::vector<int>> suivants(n);
    for (size_t i = 0; i < n; ++i) {
      std::vector<int> a = tabs_[i].apres;
      // Sorted and made unique, so a table listed twice in a stored classe_apres counts once.
      std::sort(a.begin(), a.end());
      a.erase(std::unique(a.begin(), a.end()), a.end());
      attente[i] = static_cast<int>(a.size());
      for (int p : a) suivants[p].push_back(static_cast<int>(i));
    }
    std::vector<bool> fait(n, false);
    for (Tab& x : tabs_) x.groupe_v = x.groupe_b = 0;
    int g = 1;
    for (;;) {
      std::vector<int> couche;
      // The layer is fixed before any count is lowered, so a table released by this layer waits
      // for the next one. Tables caught in a circle never reach 0; the loop ends without them and
      // they keep group 0.
      for (size_t i = 0; i < n; ++i)
        if (!fait[i] && attente[i] == 0) couche.push_back(static_cast<int>(i));
      if (couche.empty()) break;
      bool donne = false;
      for (int i : couche)
        if (tabs_[i].vainqueurs < 0 && !get_prop(tabs_[i].desc, k().destination_vainqueurs)) {
          tabs_[i].groupe_v = g;
          donne = true;
        }
      // The number advances when a group was actually given, so groups have no gaps. Within a
      // layer the winners come before the losers: a2 gets groups 1 and 2, then b2 gets 3 and 4.
      if (donne) ++g;
      donne = false;
      for (int i : couche) {
        fait[i] = true;
        for (int s : suivants[i]) --attente[s];
        if (tabs_[i].battus < 0 && !get_prop(tabs_[i].desc, k().destination_battus)) {
          tabs_[i].groupe_b = g;
          donne = true;
        }
      }
      if (donne) ++g;
    }
    for (Tab& x : tabs_) {
      // Group 0 is stored as nil, so an absent key means no group.
      put_prop(x.desc, x.groupe_v ? IntToEnt(x.groupe_v) : nullptr, k().groupe_clasmt_vainqueur);
      put_prop(x.desc, x.groupe_b ? IntToEnt(x.groupe_b) : nullptr, k().groupe_clasmt_battus);
    }
  }

  // Step 9: the ranks each group gives, and the names of the place matches.
  void calculer_places() {
    Alo* competition = competition_courante();
    int r = 1;
    int plus_grand = 0;
    for (Tab& x : tabs_) {
      // A table whose winners end there but which has no group still takes up the ranks of half
      // its entrants, and the first group starts below them.
      if (x.vainqueurs < 0 && !get_prop(x.desc, k().destination_vainqueurs) && !x.groupe_v)
        r += entier(x.desc, k().nombre_entites) / 2;
      plus_grand = std::max({plus_grand, x.groupe_v, x.groupe_b});
      for (Symbole* c : {k().rang_premier_vainqueur, k().nb_vainqueurs_clas, k().rang_premier_battu,
                         k().nb_battus_clas, k().finales})
        put_prop(x.desc, nullptr, c);
    }
    // These two are set again by nommer_match_de_place if such a match exists.
    put_prop(competition, nullptr, k().troisieme_place);
    put_prop(competition, nullptr, k().Svainqueur);
    // Indexed directly by group number, hence one extra slot for the unused 0.
    std::vector<std::vector<int>> par_groupe_v(plus_grand + 1), par_groupe_b(plus_grand + 1);
    for (size_t i = 0; i < tabs_.size(); ++i) {
      if (tabs_[i].groupe_v > 0) par_groupe_v[tabs_[i].groupe_v].push_back(static_cast<int>(i));
      if (tabs_[i].groupe_b > 0) par_groupe_b[tabs_[i].groupe_b].push_back(static_cast<int>(i));
    }
    std::vector<int> ordre;
    for (int g = 1; g <= plus_grand; ++g) {
      // The descriptions in grid order, each looked at once for both of its groups.
      ordre.assign(par_groupe_v[g].begin(), par_groupe_v[g].end());
      // Winners and losers of a group are merged and sorted back into grid order, because the last
      // table named sets the result when two compete for the same key.
      ordre.insert(ordre.end(), par_groupe_b[g].begin(), par_groupe_b[g].end());
      std::sort(ordre.begin(), ordre.end());
      ordre.erase(std::unique(ordre.begin(), ordre.end()), ordre.end());
      int somme = 0;
      for (int i : ordre) {
        Tab& x = tabs_[i];
        int exemptes = 0, vainqueurs = 0;
        exemptes_et_qualifies(i, exemptes, vainqueurs);
        // Counted from the entrants, not the size: a table of 8 with 7 entrants and 4 winners has
        // 3 losers.
        const int battus = entier(x.desc, k().nombre_entites) - vainqueurs;
        if (x.groupe_v == g) {
          // All tables of a group share the same first rank, because r moves on after the whole
          // group. If group 3 starts at 5 and two tables place 4 each, both start at 5 and the
          // next group starts at 13.
          put_prop(x.desc, IntToEnt(r), k().rang_premier_vainqueur);
          put_prop(x.desc, IntToEnt(exemptes + vainqueurs), k().nb_vainqueurs_clas);
          somme += exemptes + vainqueurs;
          // A table of 2 without exempted entities decides a single place, so it can be named
          // after that place.
          if (exemptes == 0 && x.taille == 2) nommer_match_de_place(x, r, competition);
        }
        if (x.groupe_b == g) {
          put_prop(x.desc, IntToEnt(r), k().rang_premier_battu);
          put_prop(x.desc, IntToEnt(battus), k().nb_battus_clas);
          somme += battus;
        }
      }
      r += somme;
    }
  }

 private:
  // The downstream tables of a table, by both destinations, to the walk's depth; each
  // table's walk made once while the destinations stay as they are.
  const std::vector<int>& aval(int t) {
    // The storage is set up on first use and again after oublier_aval has emptied it. It must not
    // be resized during a walk, because r refers into it.
    if (aval_.size() != tabs_.size())
      aval_.assign(tabs_.size(), {}), aval_fait_.assign(tabs_.size(), false);
    if (aval_fait_[t]) return aval_[t];
    std::vector<int> distance(tabs_.size(), -1);
    std::vector<int> file{t};
    // The starting table counts as visited, so it does not appear in its own walk, and links that
    // form a circle end.
    distance[t] = 0;
    std::vector<int>& r = aval_[t];
    for (size_t i = 0; i < file.size(); ++i) {
      const int x = file[i];
      // A table at the depth limit is kept in the result, but its own destinations are not
      // followed.
      if (distance[x] >= PROFONDEUR_AVAL) continue;
      for (int d : {tabs_[x].vainqueurs, tabs_[x].battus}) {
        if (d < 0 || distance[d] >= 0) continue;
        distance[d] = distance[x] + 1;
        r.push_back(d);
        file.push_back(d);
      }
    }
    // Set once the walk is complete; a separate flag is needed because an empty result is also a
    // valid walk.
    aval_fait_[t] = true;
    return r;
  }

  // The walks made so far, dropped when the destinations change.
  void oublier_aval() {
    aval_.clear();
    aval_fait_.clear();
  }

  int suite_indice(Alo* lettre) const {
    for (size_t j = 0; j < suites_.size(); ++j)
      if (egal_souple_alo(suites_[j].lettre, lettre)) return static_cast<int>(j);
    return -1;
  }

  void exemptes_et_qualifies(int i, int& exemptes, int& vainqueurs) const {
    const Tab& x = tabs_[i];
    // The same rule as exemptes_et_qualifies_tableau applies to the picture's indexes; a change to
    // one must be made to the other.
    if (x.suite >= 0 && !suites_[x.suite].tabs.empty() && suites_[x.suite].tabs.back() == i) {
      Alo* s = suites_[x.suite].ligne;
      exemptes = entier(s, k().entites_exemptees);
      vainqueurs = std::max(entier(s, k().qualifies), 1);
      return;
    }
    exemptes = 0;
    vainqueurs = x.taille / 2;
  }

  void nommer_match_de_place(Tab& x, int r, Alo* competition) {
    if (r == 1) {
      put_prop(competition, sym_vrai(), k().Svainqueur);
      put_prop(x.desc, StrToChaine(texte("finale")), k().nom_etendu);
      put_prop(x.desc, sym_vrai(), k().finales);
      if (x.suite >= 0) {
        // The semi-final is the table of 4 in the same series as the final; it may be absent when
        // the series starts at 2.
        const int demi = indice(nom_tableau(suites_[x.suite].lettre, 4));
        if (demi >= 0) {
          put_prop(tabs_[demi].desc, sym_vrai(), k().finales);
          put_prop(tabs_[demi].desc, StrToChaine(texte("demi_finales")), k().nom_etendu);
        }
      }
    } else if (r == 3) {
      // The competition receives the name of the table, which tells that a third place is fought
      // for and where.
      put_prop(competition, x.nom, k().troisieme_place);
      put_prop(x.desc, sym_vrai(), k().finales);
      put_prop(x.desc, StrToChaine(texte("troisieme_place")), k().nom_etendu);
    } else {
      // Other place matches get a numbered name and are not marked as finales: with r = 5 the
      // match is for fifth place.
      put_prop(x.desc, StrToChaine(message("neme_place", IntToEnt(r))), k().nom_etendu);
    }
  }

  std::vector<Tab> tabs_;
  std::vector<SuiteDisp> suites_;
  std::unordered_map<std::string, int> index_;
  std::vector<std::vector<int>> aval_;
  // Tells a walk not yet made from one that found nothing.
  std::vector<bool> aval_fait_;
};

std::vector<Alo*> lignes_suites() {
  std::vector<Alo*> r;
  if (TFicheEntites* t = fiche_table(k().suite_tableaux))
    for (int i = 1; i < t->nb_lignes(); ++i)
      if (Alo* s = t->entite(i)) r.push_back(s);
  return r;
}

void afficher_descriptions() {
  if (TFicheEntites* t = fiche_table(k().description_tableau)) t->afficher_tout();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Gates and errors

bool controle_suites_et_tours() { return controle_suites_tours_; }
void fixer_controle_suites_et_tours(bool actif) { controle_suites_tours_ = actif; }
bool controle_descriptions() { return controle_descriptions_; }
void fixer_controle_descriptions(bool actif) { controle_descriptions_ = actif; }

GardeControle::GardeControle(bool suites_et_tours, bool descriptions)
    : suites_(controle_suites_tours_), descriptions_(controle_descriptions_) {
  // The constructor can open a gate but not close it: false leaves it as it was. The values saved
  // beforehand let guards be nested.
  if (suites_et_tours) controle_suites_tours_ = true;
  if (descriptions) controle_descriptions_ = true;
}

GardeControle::~GardeControle() {
  controle_suites_tours_ = suites_;
  controle_descriptions_ = descriptions_;
}

void erreur_formule(const std::string& texte_erreur, Alo* valeur) {
  // Nothing is shown or counted in this case, so nb_erreurs_formule does not move.
  if (ouvertDuReseau()) return;
  // The heading is printed ahead of the first error of a check; the counter goes up after the
  // message.
  if (erreurs_formule_ == 0) console(majuscules("ERROR: " + texte("err_formu_tab")));
  console_ecrire("", texte_erreur, valeur);
  ++erreurs_formule_;
}

int nb_erreurs_formule() { return erreurs_formule_; }

// ---------------------------------------------------------------------------------------
// Round check

void verifier_tour_de_poules(Alo* classe, Alo* tour, bool depuis_callback) {
  if (!tour) return;
  // Only calls that come from an edit are subject to the gate; a direct call is carried out
  // whatever its state.
  if (depuis_callback && !controle_suites_tours_) return;
  Alo* f = formule_courante();
  const int n = get_prop_entier(tour, k().numero);
  const int tours = nb_tours_poules();
  const bool dernier_par_niveau = n == tours && get_prop(f, k().dernier_tour_par_niveau) == k().oui;
  Alo* phase = nullptr;
  Alo* etape = nullptr;
  int courant = 0;
  etat_formule(phase, etape, courant);
  // Rounds already passed are left as they are; from the current round on, or before the start,
  // the numbers may still be corrected.
  const bool ajustable = phase == k().debut || (phase == k().poules && n >= courant);
  if (ajustable) {
    bool ajuste = false;
    auto ecrire = [&](Symbole* cle, int valeur) {
      Alo* v = IntToEnt(valeur);
      // Notes whether the stored value really differs, so the user is told about changes and not
      // about mere rewrites.
      if (!egal_souple_alo(get_prop(tour, cle), v)) ajuste = true;
      put_prop(tour, v, cle);
    };
    // Once the pools of the current round exist, their number and size must no longer move; the
    // qualified can still be adjusted.
    const bool poules_faites = phase == k().poules && n == courant && etape != k().constitution;
    if (!poules_faites) {
      const int depart = entier(tour, k().entites_depart);
      int exemptes = std::min(depart, entier(tour, k().entites_exemptees));
      if (dernier_par_niveau && exemptes > 0) {
        // A last round by level takes in everyone, so exemptions are removed.
        exemptes = 0;
        ajuste = true;
      }
      const int dans_poules = depart - exemptes;
      int taille = entier(tour, k().entites_par_poule);
      if (taille < 3) taille = 6;
      int poules = entier(tour, k().nombre_poules);
      // The entered number of pools is kept if the sizes work out. Four pools of 6 suit 23
      // entities, as 20 < 23 <= 24; for 18 they do not, and (18 + 5) / 6 gives 3 pools.
      if (!(poules * (taille - 1) < dans_poules && dans_poules <= poules * taille))
        poules = (dans_poules + taille - 1) / taille;
      ecrire(k().entites_exemptees, exemptes);
      ecrire(k().entites_dans_poules, dans_poules);
      ecrire(k().entites_par_poule, taille);
      ecrire(k().nombre_poules, poules);
    }
    // Read back from the row, because the block above may have changed it or been skipped.
    const int poules = entier(tour, k().nombre_poules);
    int par_poule =
        std::min(entier(tour, k().entites_par_poule), entier(tour, k().qualifies_par_poule));
    // The part left to the index is never below 0, as the composition of pools counts it.
    int indice = std::max(0, std::min(entier(tour, k().entites_dans_poules) - par_poule * poules,
                                      entier(tour, k().qualifies_indice)));
    if (dernier_par_niveau) {
      if (par_poule > 0) ajuste = true;
      if (indice > 0) ajuste = true;
      // In a round by level nobody qualifies through the pools or the index, so both counts are
      // forced to 0.
      par_poule = indice = 0;
    }
    ecrire(k().qualifies_par_poule, par_poule);
    ecrire(k().qualifies_indice, indice);
    // With 4 pools, 23 in pools, 4 qualified per pool and 2 by index, the total is 18; the index
    // part could go up to 23 - 16 = 7.
    const int qualifies = indice + par_poule * poules;
    // Written without ecrire, because this sum is derived and its change alone is no reason for a
    // message.
    put_prop(tour, IntToEnt(qualifies), k().qualifies);
    ecrire(k().entites_fin, entier(tour, k().entites_exemptees) + qualifies);
    if (ajuste) {
      std::string m = majuscule_initiale(message("ajustement_tour", IntToEnt(n)));
      // The carriage return separates the lines of the message.
      if (dernier_par_niveau) m = texte("dernier_tour_par_niveau") + "\r" + m;
      information(m);
    }
    const int fin = entier(tour, k().entites_fin);
    // With progressive entry, the start of the next round is not simply what this round leaves, so
    // it is not overwritten.
    if (get_prop(f, k().entree_progressive) != k().oui && n < tours) {
      Alo* suivant = tour_de_poules_no(n + 1);
      // The recursion is entered when the number handed over changes, and it moves one round
      // forward each time, so it ends at the last round at the latest.
      if (suivant && suivant != tour && entier(suivant, k().entites_depart) != fin) {
        put_prop(suivant, IntToEnt(fin), k().entites_depart);
        // Called as from a callback, so the following round is recalculated when the gate is open;
        // its starting number has been written in either case.
        verifier_tour_de_poules(classe, suivant, true);
      }
    }
    // The last round hands its survivors to the first series, as it would to a next round.
    if (n == tours && nb_suites_tableaux() >= 1)
      put_prop(entite_ligne(k().suite_tableaux, 1), IntToEnt(fin), k().entites_dans_tableau);
  }
  if (TFicheEntites* t = fiche_table(k().tour_de_poules)) t->afficher_ligne_de(tour);
}

bool verifier_ajout_tour_de_poules(Alo* classe, Alo* tour) {
  // The check corrects or reports but does not refuse, so an added round is accepted in all cases.
  verifier_tour_de_poules(classe, tour, true);
  return true;
}

// ---------------------------------------------------------------------------------------
// Formula check

bool verifier_formule(Alo* suite_en_plus, bool garder_descriptions) {
  if (ouvertDuReseau()) return true;
  // 1. The display names given to the tables, kept across a rebuild.
  std::vector<std::pair<std::string, Alo*>> noms_donnes;
  if (TFicheEntites* t = fiche_table(k().description_tableau))
    for (int i = 1; i < t->nb_lignes(); ++i)
      if (Alo* d = t->entite(i)) {
        Alo* v = get_prop(d, k().nom_etendu);
        if (!v) continue;
        // The reference keeps the text alive while the description table is emptied; the release
        // at the end of the function balances it.
        incr_compte(v);
        noms_donnes.emplace_back(cle_nom(get_prop(d, sym_nom())), v);
      }
  erreurs_formule_ = 0;
  cacher_console();

  // 2. Series names.
  std::vector<Alo*> lignes = lignes_suites();
  // The extra series is checked after those of the grid, which means that it is the one reported
  // if its letter is already taken.
  if (suite_en_plus) lignes.push_back(suite_en_plus);
  std::vector<SuiteVerif> suites;
  std::unordered_set<Symbole*> lettres;
  Alo* f = formule_courante();
  for (Alo* l : lignes) {
    SuiteVerif s;
    s.ligne = l;
    s.lettre = StrToSym(minuscules(AloToTexte(get_prop(l, sym_nom()))));
    put_prop(l, s.lettre, k().nomSy);
    const std::string& nom = s.lettre->nom;
    // A bad or repeated name is an error, but the loop goes on so that all series are reported. A
    // bad letter stays out of the set, so no origin can refer to it.
    if (nom.size() != 1 || nom[0] < 'a' || nom[0] > 'z')
      erreur_formule(texte("nom_tab_err"), s.lettre);
    else if (lettres.count(s.lettre))
      erreur_formule(texte("nom_tab_dupli"), s.lettre);
    else
      lettres.insert(s.lettre);
    // The value on the rows is copied to the formula, where the lookups read it; with several
    // series the last one decides.
    if (f) put_prop(f, get_prop(l, k().tableaux_par_niveau), k().tableaux_par_niveau);
    const int q = entier(l, k().qualifies);
    // Zero is allowed and needs its own test, because est_puissance2(0) is false. This is a notice
    // and not counted as an error.
    if (q != 0 && !est_puissance2(q))
      information(texte("err_qualifes") + " : " + std::to_string(q) + "\r" + texte("zero_puis2"));
    suites.push_back(s);
  }

  // 3. Origins.
  std::vector<std::pair<int, int>> plages;
  std::vector<int> travail;
  for (size_t i = 0; i < suites.size(); ++i) {
    verifier_origines_suite(suites[i], lettres, plages);
    // A series without any accepted origin has no entrants to count and is not laid out.
    if (suites[i].termes) travail.push_back(static_cast<int>(i));
  }

  // 4. Coverage of the initial ranking.
  std::sort(plages.begin(), plages.end());
  if (plages.empty()) erreur_formule(texte("pas_tir_tab"), nullptr);
  const bool inacheve = get_prop(f, k().inacheve) == sym_vrai();
  int fin_precedente = 0;
  for (const auto& [a, b] : plages) {
    // After 1-16, a range starting at 16 takes a rank twice, one starting at 17 fits, and one
    // starting at 20 leaves a gap. The first range must start at 1. A gap is tolerated while the
    // formula is marked inacheve.
    if (a <= fin_precedente)
      erreur_formule_liste(texte("tir_tab2fois"), IntToEnt(a), IntToEnt(b));
    else if (a > fin_precedente + 1 && !inacheve)
      erreur_formule_liste(texte("pas_tir_tab"), IntToEnt(a), IntToEnt(b));
    fin_precedente = b;
  }

  // 5. The tables of the series.
  bool reconstruit = false;
  bool reussi = false;
  // Tried first when asked for; if a needed description is missing, the rebuild below takes over
  // and the user is told.
  if (garder_descriptions) reussi = Constructeur(suites, travail, false).construire();
  if (!reussi) {
    reconstruit = true;
    reussi = Constructeur(suites, travail, true).construire();
    if (reussi && garder_descriptions)
      information(texte("erreur_cal") + "\r" + texte("modif_suites_expli2"));
    if (!reussi) attention(texte("erreur_cal") + "\r" + texte("revoir_formule"));
  }

  // 6 to 9. Destinations, ranked-after relation, groups and places.
  if (reconstruit) {
    // Made after the layout, because it reads LesTableaux and the descriptions. It takes the same
    // rows as the check, so a series being added is included.
    Disposition d(lignes);
    // After a failed layout the destinations are not recomputed; the later steps then work on the
    // links found on the rows.
    if (reussi) d.calculer_destinations();
    d.calculer_classe_apres();
    d.calculer_groupes();
    d.calculer_places();
    // 10. The display names given before.
    for (auto& [nom, valeur] : noms_donnes)
      if (Alo* desc = d.description(nom)) put_prop(desc, valeur, k().nom_etendu);
    // This comes after the earlier names have been put back over the computed ones, so the grid
    // shows the final names.
    afficher_descriptions();
  }
  for (auto& [nom, valeur] : noms_donnes) dereferencer(valeur);
  // Tells whether the tables could be laid out; other errors are reported through
  // nb_erreurs_formule.
  return reussi;
}

void verifier_suite_tableaux(Alo* classe, Alo* suite) {
  if (!controle_suites_tours_ || !suite) return;
  // Leaving a row that was not changed does not trigger the rebuild, nor does a change made while
  // the series name is locked.
  Alo* m = get_prop(suite, k().modifie);
  if (!m || !AloToBool(m)) return;
  if (!champ_ouvert(k().suite_tableaux, sym_nom())) return;
  verifier_formule(nullptr, false);
}

bool verifier_ajout_suite_tableaux(Alo* classe, Alo* suite) {
  if (!controle_suites_tours_ || !suite) return true;
  // The extra reference keeps the new row alive through the check, whatever the lists built there
  // release.
  incr_compte(suite);
  verifier_formule(suite, false);
  decr_compte(suite);
  return true;
}

// ---------------------------------------------------------------------------------------
// Description check

void calculer_groupes_classement() {
  // Works on the classe_apres already stored and does not derive it again.
  Disposition d(lignes_suites());
  d.calculer_groupes();
}

void places_tableaux() {
  // Needs the groups to be on the rows already, computed or typed.
  Disposition d(lignes_suites());
  d.calculer_places();
}

void verifier_description_tableau(Alo* classe, Alo* description) {
  if (!controle_descriptions_ || !description) return;
  Alo* m = get_prop(description, k().modifie);
  if (!m || !AloToBool(m)) return;
  erreurs_formule_ = 0;
  cacher_console();
  for (Symbole* cle : {k().destination_vainqueurs, k().destination_battus}) {
    Alo* v = get_prop(description, cle);
    // An unknown destination is reported, but the groups and places below are still computed.
    if (v && !description_tableau_de(v)) erreur_formule(texte("tab_incorrect_inconnu"), v);
  }
  // With the destinations open to entry, the groups follow from them and are recomputed along with
  // the places. If only the group field is open, the typed groups stand and just the places are
  // recomputed.
  if (champ_ouvert(k().description_tableau, k().destination_vainqueurs)) {
    Disposition d(lignes_suites());
    d.calculer_groupes();
    d.calculer_places();
  } else if (champ_ouvert(k().description_tableau, k().groupe_clasmt_vainqueur)) {
    places_tableaux();
  }
  afficher_descriptions();
}

// A description may be added without a check, so the answer is true and nothing is read.
bool verifier_ajout_description_tableau(Alo*, Alo*) { return true; }

}  // namespace valdore
