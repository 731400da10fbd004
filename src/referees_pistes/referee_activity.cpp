/*
 * Counts what referees have done in pools and table bouts, and turns the counts into properties on
 * the referee entities, two documents and an HTML page. A computation first zeroes the old marks,
 * gathers counts in a local Comptes, writes them to the referees, then derives totals, shortfall
 * marks and rates from those written properties. The columns in use live in one static list, and
 * the appeal counters in a global object, so computations share both and must not overlap. Callers
 * that show the result clear the marks once the document or page has been made.
 */
#include "referees_pistes/referee_activity.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/document_versions.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/desktop.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/pool_pages.h"
#include "pools/pool_store.h"
#include "referees_pistes/assignment_reports.h"
#include "services/document_services.h"
#include "services/web_services.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace valdore {

namespace {

// Column names in display order; ecrire_comptes walks this array, so its order is the order of the
// columns in use. "@t*" takes the tables that have no column of their own.
const char* const candidates[] = {"@poules", "@t*", "@t64", "@t32",  "@t16",
                                  "@t8",     "@t4", "@t2",  "@total"};
const char* const compteurs[] = {"poules",          "matches",        "finales",     "appeal",
                                 "ref_remain",      "ref_change",     "vref_remain", "vref_change",
                                 "decision_remain", "decision_change"};

// Filled by ecrire_comptes and emptied by marquer_arbitres_activite. colonnes_activite hands out a
// reference to this same vector, so a later reset also empties what its caller sees.
std::vector<std::string>& colonnes() {
  static std::vector<std::string> c;
  return c;
}

// Counts are gathered here before anything is written to the entities. A missing key starts as an
// array of zeros, so the counting code can increment without creating the entry first.
struct Comptes {
  std::map<Alo*, std::map<std::string, std::array<int, 3>>> colonnes;  // R V A
  std::map<Alo*, std::array<int, 3>> genres;                           // poules, matches, finales
  std::map<Alo*, std::array<int, 5>>
      appels;  // appeal, vref_remain, vref_change, decision_remain, decision_change
};

// Keys reset to zero together by raz_compteurs_appels. A counter that compter_appel raises has to
// be listed here, or it would carry over from one computation to the next.
const char* const cles_appels[] = {"appeal",           "appeal_tir",      "appeal_arbi",
                                   "appeal_video",     "appeal_decisive", "appeal_arbi_abs",
                                   "appeal_video_abs", "vref_remain",     "vref_change",
                                   "decision_remain",  "decision_change"};

// The program's global appeal counters, made at the first computation.
Alo* compteurs_globaux() {
  Symbole* c = sym("compteurs_appels");
  Alo* v = val_symbole(c);
  if (!est_objet(v)) {
    v = creer_objet();
    setqq(c, v);
  }
  return v;
}

void raz_compteurs_appels() {
  Alo* c = compteurs_globaux();
  for (const char* n : cles_appels) put_prop(c, IntToEnt(0), sym(n));
}

void incr_global(const char* n) {
  Alo* c = compteurs_globaux();
  put_prop(c, IntToEnt(get_prop_entier(c, sym(n)) + 1), sym(n));
}

std::string majuscules_ascii(std::string t) {
  // The cast matters: toupper accepts unsigned char values, and a plain char above 127 could be
  // negative.
  for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return t;
}

std::vector<std::string> champs_barre(const std::string& t) {
  // Starts with one empty field, so a text with n bars gives n + 1 fields: "2|FR|" gives "2", "FR"
  // and an empty one, and an empty text gives a single empty field.
  std::vector<std::string> r(1);
  for (char ch : t) {
    if (ch == '|')
      r.emplace_back();
    else
      r.back() += ch;
  }
  return r;
}

// One video appeal "relay|source|code" against the referee concerned (nil: ignored).
void compter_appel(Comptes& k, Alo* arbitre, const std::string& texte) {
  const std::vector<std::string> f = champs_barre(texte);
  const std::string source = f.size() > 1 ? majuscules_ascii(f[1]) : std::string();
  const std::string code = f.size() > 2 ? majuscules_ascii(f[2]) : std::string();
  // Without a referee object or a code of exactly three letters the appeal is dropped before any
  // counter moves, the global ones included.
  if (!arbitre || !est_objet(arbitre) || code.size() != 3) return;
  std::array<int, 5>& a = k.appels[arbitre];
  ++a[0];
  incr_global("appeal");
  // An appeal with another source still counts in "appeal" but in none of the source counters, so
  // these may add up to less than the total.
  if (source == "FR" || source == "FL")
    incr_global("appeal_tir");
  else if (source == "REF")
    incr_global("appeal_arbi");
  else if (source == "VR")
    incr_global("appeal_video");
  else if (source == "DT")
    incr_global("appeal_decisive");
  // An 'A' in first or second place ends the count here: the remain and change counters stay put,
  // although the appeal itself has been counted in a[0].
  if (code[0] == 'A') {
    incr_global("appeal_arbi_abs");
  } else if (code[1] == 'A') {
    incr_global("appeal_video_abs");
  } else {
    // The second and third letters are each compared with the first. For "RRG" the second agrees,
    // so vref_remain rises, while the third differs, so decision_change rises.
    const bool garde = code[1] == code[0];
    ++a[garde ? 1 : 2];
    incr_global(garde ? "vref_remain" : "vref_change");
    const bool decision = code[2] == code[0];
    ++a[decision ? 3 : 4];
    incr_global(decision ? "decision_remain" : "decision_change");
  }
}

// The suite whose winner is first of the competition.
bool suite_principale(Alo* nom) {
  // The last table of the suite decides: its description must give rank 1 to its first winner. An
  // empty suite is not a main one.
  const std::vector<Alo*> suite = tableaux_de_la_suite(nom);
  return !suite.empty() &&
         get_prop_entier(description_tableau_de(suite.back()), sym("rang_premier_vainqueur")) == 1;
}

std::string pourcent(int n, int sur) {
  // nearbyint follows the current rounding mode, by default half to even: 1 of 8 is 12.5 and gives
  // "12%", 3 of 8 is 37.5 and gives "38%". The divisor must not be zero; the callers test it
  // first.
  return std::to_string(static_cast<long>(std::nearbyint(n * 100.0 / sur))) + "%";
}

void compter(Comptes& k, Alo* arbitre, const std::string& colonne, int role) {
  if (!arbitre || !est_objet(arbitre)) return;
  // The role is the index in the (R V A) triple: 0 referee, 1 video, 2 assistant. The same step
  // feeds "@total", from which the weighted total is later taken.
  ++k.colonnes[arbitre][colonne][static_cast<size_t>(role)];
  ++k.colonnes[arbitre]["@total"][static_cast<size_t>(role)];
}

// Accepts a list, a single object or nil, so callers need not know how the property was stored.
// Nil elements are dropped, which means positions in the result can differ from those in the list.
std::vector<Alo*> liste_vec(Alo* l) {
  std::vector<Alo*> r;
  for (Alo* x = l; consp(x); x = cdr(x))
    if (car(x)) r.push_back(car(x));
  if (l && !consp(l)) r.push_back(l);
  return r;
}

}  // namespace

int marque_moins(int total, int moyenne) {
  // The division truncates towards zero, so small gaps give no mark. With a mean of 40, a total of
  // 36 gives -9 / 10 = 0, 35 gives -10 / 10 = -1, and 25 or less gives -2.
  return std::max(-2, std::min(0, total - moyenne - 5) / 10);
}

const std::vector<std::string>& colonnes_activite() { return colonnes(); }

void marquer_arbitres_activite(int valeur) {
  Alo* l = liste_entites(sym("arbitre"));
  for (Alo* x = l; consp(x); x = cdr(x)) {
    Alo* a = car(x);
    // A negative value stores nil instead of a number, which removes the marks rather than setting
    // them to zero.
    for (const char* c : compteurs) put_prop(a, valeur < 0 ? nullptr : IntToEnt(valeur), sym(c));
    // Goes through the full candidate array and not just the columns in use, so a column left from
    // an earlier phase of the competition is cleared as well.
    for (const char* c : candidates) put_prop(a, nullptr, sym(c));
    for (const char* c :
         {"total", "moins", "requests_per_bout", "ratio_vref_agree", "ratio_decision_change"})
      put_prop(a, nullptr, sym(c));
  }
  // Releases the cells of the list obtained above; the referees themselves stay.
  liberer_cellules(l);
  colonnes().clear();
  // The global appeal counters go back to zero whatever the value, even when the marks are being
  // cleared.
  raz_compteurs_appels();
}

// The referee class's activity field lists follow the columns in use: their other fields
// keep their order and the columns take the place of the first "@" field.
void maj_champs_activite() {
  Symbole* classe = sym("arbitre");
  const std::vector<std::string>& cols = colonnes();
  // Collects the names beginning with "@" in sorted order, so that the comparison below looks at
  // which columns are present and not at where they stand.
  auto arobases = [](Alo* l) {
    std::vector<std::string> r;
    for (Alo* x = l; consp(x); x = cdr(x))
      if (AloToTexte(car(x)).rfind('@', 0) == 0) r.push_back(AloToTexte(car(x)));
    std::sort(r.begin(), r.end());
    return r;
  };
  std::vector<std::string> voulues(cols.begin(), cols.end());
  std::sort(voulues.begin(), voulues.end());
  Symbole* cles[] = {sym("champs_activ2"), sym("champs_activ2_select")};
  // One list out of step is enough to have both rebuilt; when both already hold the right columns
  // they are left untouched.
  if (arobases(get_prop(classe, cles[0])) != voulues ||
      arobases(get_prop(classe, cles[1])) != voulues) {
    for (Symbole* cle : cles) {
      std::vector<Alo*> champs;
      bool place = false;
      for (Alo* x = get_prop(classe, cle); consp(x); x = cdr(x)) {
        // Fields without "@" are kept in place, the first "@" field is replaced by the whole
        // column set and later ones are dropped. With columns @poules and @t16, the list (nom @t32
        // @total club) becomes (nom @poules @t16 club).
        if (AloToTexte(car(x)).rfind('@', 0) != 0) {
          champs.push_back(car(x));
        } else if (!place) {
          for (const std::string& c : cols) champs.push_back(StrToSym(c));
          place = true;
        }
      }
      // A list that held no "@" field gets the columns at its end. This also happens after a
      // computation without columns, since that one removes the "@" fields and with them the place
      // they held.
      if (!place)
        for (const std::string& c : cols) champs.push_back(StrToSym(c));
      Alo* l = nullptr;
      // Consing from the last field to the first gives the list the order of the vector.
      for (auto it = champs.rbegin(); it != champs.rend(); ++it) l = cons(*it, l);
      put_prop(classe, l, cle);
    }
  }
  // A column the class does not yet know gets a field description, text, not typed in and hidden;
  // an existing description is kept.
  for (const std::string& c : cols)
    if (!get_prop(classe, sym(c.c_str())))
      put_prop(classe, StrToAlo("{[type chaine] [sans_saisie vrai] [invisible vrai]}"),
               sym(c.c_str()));
}

namespace {

// Counts the referees of the pools of rounds 1 to derniere, the excluded rounds aside.
void compter_poules(Comptes& k, int roles, int derniere, const PorteeActivite& exclus) {
  // With derniere at 0, as in video mode, the loop does not run and no pool counts.
  for (int t = 1; t <= derniere; ++t) {
    if (std::find(exclus.tours_exclus.begin(), exclus.tours_exclus.end(), t) !=
        exclus.tours_exclus.end())
      continue;
    for (int n = 1; n <= nb_poules_tour(t); ++n) {
      Alo* p = get_poule(t, n, "liste_activite_arbitres");
      if (!p) continue;
      for (Alo* a : liste_vec(get_prop(p, sym("arbitre")))) {
        // The roles argument filters just this pool counter. The column count below is made for
        // both roles, so the weighted total does not depend on the filter.
        if (roles != 2) ++k.genres[a][0];
        compter(k, a, "@poules", 0);
      }
      for (Alo* a : liste_vec(get_prop(p, sym("arbitreVideo")))) {
        if (roles != 1) ++k.genres[a][0];
        compter(k, a, "@poules", 1);
      }
    }
  }
}

// Asks which main table the video refereeing began with; false when the user gives up.
bool choisir_premier_tableau_video(PorteeActivite& exclus, const std::vector<Alo*>& actifs) {
  // Stays parallel to the lines offered to the user, so that the number chosen leads back to a
  // size.
  std::vector<int> tailles;
  std::string lignes;
  for (Alo* nom : actifs)
    if (suite_principale(nom)) {
      // A bout takes two places, so a table of 16 bouts is a table of 32.
      tailles.push_back(2 * longueur(matches_tableau(get_tableau(nom))));
      lignes += (lignes.empty() ? "" : "\r") + std::string("Main tableau of ") +
                std::to_string(tailles.back());
    }
  // Without a main table the user is told, yet the answer is true: the size stays 0,
  // compter_tableaux then skips each table, and the computation ends with zero counts.
  if (tailles.empty()) {
    attention(texte("erreur"));
  } else {
    int indice = 1;
    bool ok = false;
    choix("Indicate the first tableau of the video refereeing", lignes, indice, ok);
    // The choice counts from 1; an answer outside the list is treated like a cancel.
    if (!ok || indice < 1 || indice > static_cast<int>(tailles.size())) return false;
    exclus.premier_tableau_video = tailles[static_cast<size_t>(indice - 1)];
  }
  return true;
}

// Counts the referees of one bout of a table in the given column: referees and assistants (the
// relay bouts' referees for teams), video referees, and their video calls.
void compter_match(Comptes& k, Alo* mo, bool individuel, int roles, size_t genre,
                   const std::string& colonne) {
  const std::vector<Alo*> arbitres = liste_vec(get_prop(mo, sym("arbitre")));
  std::vector<Alo*> assauts;  // the referee of each relay bout (teams)
  if (individuel) {
    int rang = 0;
    // In individual bouts the first referee has the referee role and those after him are
    // assistants. Assistants enter the columns but do not raise the matches or finals counter.
    for (Alo* a : arbitres) {
      const int role = rang > 0 ? 2 : 0;
      if (role == 0 && roles != 2) ++k.genres[a][genre];
      compter(k, a, colonne, role);
      ++rang;
    }
    for (Alo* a : liste_vec(get_prop(mo, sym("arbitreVideo")))) {
      if (roles != 1) ++k.genres[a][genre];
      compter(k, a, colonne, 1);
    }
  } else {
    // For teams the video referees enter the column alone; their matches and finals counters are
    // not raised here.
    for (Alo* a : liste_vec(get_prop(mo, sym("arbitreVideo")))) compter(k, a, colonne, 1);
    // Nil entries are kept on purpose, unlike in liste_vec: the position in this vector is the
    // relay number less one, and the appeals below rely on it.
    for (Alo* x = get_prop(mo, sym("arbitres_assauts")); consp(x); x = cdr(x))
      assauts.push_back(car(x));
    // Without relay referees the referees of the match stand in. A referee of three relays is
    // counted three times.
    for (Alo* a : assauts.empty() ? arbitres : assauts) {
      if (!a) continue;
      if (roles != 2) ++k.genres[a][genre];
      compter(k, a, colonne, 0);
    }
  }
  // In an individual bout the appeal goes to the first referee. For teams its first character
  // gives the relay: "3|FR|RRG" goes to assauts[2]. A digit without a matching relay leaves the
  // referee nil, and compter_appel drops the appeal.
  for (Alo* x = get_prop(mo, sym("appels_video")); consp(x); x = cdr(x)) {
    const std::string appel = AloToTexte(car(x));
    Alo* concerne = nullptr;
    if (individuel) {
      concerne = arbitres.empty() ? nullptr : arbitres.front();
    } else if (!appel.empty() && appel[0] >= '1' && appel[0] <= '9') {
      const size_t i = static_cast<size_t>(appel[0] - '1');
      concerne = i < assauts.size() ? assauts[i] : nullptr;
    }
    compter_appel(k, concerne, appel);
  }
}

// Counts the referees of the bouts of the active tables, the excluded ones aside (with only the
// video ones, the main tables from the first of the video refereeing on); a bout still to be
// fenced counts only when `ouvert`.
void compter_tableaux(Comptes& k, int roles, bool ouvert, const PorteeActivite& exclus,
                      const std::vector<Alo*>& actifs, bool individuel) {
  for (Alo* nom : actifs) {
    const std::string n = AloToTexte(nom);
    if (std::find(exclus.tableaux_exclus.begin(), exclus.tableaux_exclus.end(), n) !=
        exclus.tableaux_exclus.end())
      continue;
    Alo* t = get_tableau(nom);
    if (!t) continue;
    const bool principale = suite_principale(nom);
    const int taille = 2 * longueur(matches_tableau(t));
    // Sizes shrink towards the final, so the tables larger than the chosen one came before video
    // refereeing began. With 32 chosen, a main table of 64 is skipped while 32, 16 and smaller
    // ones count.
    if (exclus.video &&
        (!principale || exclus.premier_tableau_video == 0 || taille > exclus.premier_tableau_video))
      continue;
    // Index into the genres triple: 2 for finals, 1 for other bouts, 0 being kept for pools.
    const size_t genre = get_prop(description_tableau_de(nom), sym("finales")) ? 2 : 1;
    std::string colonne = "@t*";
    // A main table gets its own column when its size has one; a main table of 128 has none and
    // stays in "@t*" with the tables of the other suites.
    if (principale)
      for (const char* c : candidates)
        if (std::string(c) == "@t" + std::to_string(taille)) colonne = c;
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
      Alo* mo = car(m);
      Alo* liste = get_prop(mo, sym("match"));
      // Both places must hold a competitor, so a bout with an empty side counts for nobody, even
      // when `ouvert`.
      if (!est_competiteur(nieme(liste, 0)) || !est_competiteur(nieme(liste, 1))) continue;
      if (!ouvert && !nieme(liste, M_VAINQUEUR)) continue;
      compter_match(k, mo, individuel, roles, genre, colonne);
    }
  }
}

// Writes the counts on the referees: pools, bouts, finals, video calls and the used columns.
void ecrire_comptes(const Comptes& k) {
  // Referees missing from the map keep the zeros set at the start of the computation, so nothing
  // has to be written for them.
  for (const auto& [a, g] : k.genres) {
    put_prop(a, IntToEnt(g[0]), sym("poules"));
    put_prop(a, IntToEnt(g[1]), sym("matches"));
    put_prop(a, IntToEnt(g[2]), sym("finales"));
  }
  for (const auto& [a, g] : k.appels) {
    // The order must match the indexes compter_appel uses in its array, 0 for the appeals up to 4
    // for decision_change.
    const char* noms[] = {"appeal", "vref_remain", "vref_change", "decision_remain",
                          "decision_change"};
    for (size_t i = 0; i < 5; ++i) put_prop(a, IntToEnt(g[i]), sym(noms[i]));
  }
  // Appended to without clearing: marquer_arbitres_activite has to have run before, or columns
  // would be listed twice.
  std::vector<std::string>& utilisees = colonnes();
  for (const char* c : candidates) {
    bool vue = false;
    // A column is in use as soon as one referee has an entry in it. The others keep nil there
    // rather than a list of zeros.
    for (const auto& [a, cols] : k.colonnes) {
      auto it = cols.find(c);
      if (it == cols.end()) continue;
      vue = true;
      put_prop(a, liste3(IntToEnt(it->second[0]), IntToEnt(it->second[1]), IntToEnt(it->second[2])),
               sym(c));
    }
    if (vue) utilisees.push_back(c);
  }
}

// The totals of the referees considered and their shortfall from the mean; with `construire`,
// their rates of video calls, and the list of those shown.
Alo* totaux_et_manques(const Comptes& k, bool ouvert, bool construire) {
  // This choice also sets the mean: with `ouvert` it is taken over the present referees, otherwise
  // over the whole list, idle referees included.
  Alo* consideres = ouvert ? entites_presentes(sym("arbitre")) : liste_entites(sym("arbitre"));
  int somme = 0, nb = 0;
  for (Alo* x = consideres; consp(x); x = cdr(x)) {
    int total = 0;
    auto it = k.colonnes.find(car(x));
    if (it != k.colonnes.end()) {
      auto t = it->second.find("@total");
      // A refereed bout or pool weighs 10, a video or assistant one 2. Three as referee, one video
      // and two as assistant give 30 + 2 + 4 = 36.
      if (t != it->second.end()) total = 10 * t->second[0] + 2 * t->second[1] + 2 * t->second[2];
    }
    put_prop(car(x), IntToEnt(total), sym("total"));
    somme += total;
    ++nb;
  }
  // The max avoids a division by zero when nobody is considered. The mean is a whole number,
  // rounded down.
  const int moyenne = somme / std::max(1, nb);
  Alo* r = nullptr;
  // A second pass is needed because the shortfall depends on the mean of the totals just written.
  for (Alo* x = consideres; consp(x); x = cdr(x)) {
    Alo* a = car(x);
    put_prop(a, IntToEnt(marque_moins(get_prop_entier(a, sym("total")), moyenne)), sym("moins"));
    if (!construire) continue;
    const int bouts = get_prop_entier(a, sym("matches")) + get_prop_entier(a, sym("finales"));
    // Based on the pools, matches and finals counters, so someone who has just been an assistant
    // is not listed unless `ouvert`, although his total and shortfall are set.
    const bool actif = get_prop_entier(a, sym("poules")) + bouts > 0;
    if (!ouvert && !actif) continue;
    const int appels = get_prop_entier(a, sym("appeal"));
    put_prop(a, bouts > 0 ? nouveau_decimal(static_cast<double>(appels) / bouts) : nullptr,
             sym("requests_per_bout"));
    // The divisor is the number of appeals, including those cut short by an 'A' in the code: 3
    // kept out of 4 gives "75%". Without appeals the rate is nil and not 0%.
    put_prop(
        a,
        appels > 0 ? StrToSym(pourcent(get_prop_entier(a, sym("vref_remain")), appels)) : nullptr,
        sym("ratio_vref_agree"));
    put_prop(a,
             appels > 0 ? StrToSym(pourcent(get_prop_entier(a, sym("decision_change")), appels))
                        : nullptr,
             sym("ratio_decision_change"));
    // Consing at the head gives the reverse of the order considered. These are new cells, so
    // releasing the source list below does not touch the result.
    r = cons(a, r);
  }
  liberer_cellules(consideres);
  return r;
}

}  // namespace

Alo* calculer_activite_arbitres(int roles, bool ouvert, const PorteeActivite& exclus,
                                bool construire) {
  // Works on a copy with video mode off, so this overload asks the user nothing and leaves the
  // caller's scope unchanged. As `p` is not const, the call below goes to the other overload and
  // does not recurse.
  PorteeActivite p = exclus;
  p.video = false;
  return calculer_activite_arbitres(roles, ouvert, p, construire);
}

Alo* calculer_activite_arbitres(int roles, bool ouvert, PorteeActivite& exclus, bool construire) {
  // Done ahead of the early returns, so the referees stand at zero, not at old values, even when
  // nothing is computed.
  marquer_arbitres_activite(0);
  exclus.premier_tableau_video = 0;
  Symbole* phase = nullptr;
  Symbole* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  if (!phase || phase == sym("debut")) return nullptr;
  Comptes k;
  int derniere = nb_tours_poules();
  // While a round is being composed its pools do not count yet: in the constitution of round 3 the
  // last round counted is 2. Once the pools phase is over, the rounds all count.
  if (phase == sym("poules")) derniere = etape == sym("constitution") ? tour - 1 : tour;
  if (exclus.video) derniere = 0;
  compter_poules(k, roles, derniere, exclus);
  if (phase != sym("poules")) {
    const bool individuel = est_individuelle();
    const std::vector<Alo*> actifs = tableaux_actifs();
    if (exclus.video && !choisir_premier_tableau_video(exclus, actifs)) return nullptr;
    compter_tableaux(k, roles, ouvert, exclus, actifs, individuel);
  }
  // Must precede totaux_et_manques, which reads the pools, matches, finals and appeal properties
  // back from the referees.
  ecrire_comptes(k);
  Alo* r = totaux_et_manques(k, ouvert, construire);
  // Comes last because it needs the columns ecrire_comptes has just listed.
  if (construire) maj_champs_activite();
  return r;
}

std::vector<Alo*> arbitres_occupes(int roles) {
  std::vector<Alo*> r;
  Symbole* phase = nullptr;
  Symbole* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  if (!phase || etape == sym("constitution")) return r;
  // Adds the referees of a pool or bout in the order met, skipping those already taken, so a
  // referee on two unfinished bouts appears once.
  auto prendre = [&](Alo* objet) {
    std::vector<Alo*> l;
    if (roles != 2) l = liste_vec(get_prop(objet, sym("arbitre")));
    if (roles != 1)
      for (Alo* a : liste_vec(get_prop(objet, sym("arbitreVideo")))) l.push_back(a);
    for (Alo* a : l)
      if (std::find(r.begin(), r.end(), a) == r.end()) r.push_back(a);
  };
  if (phase == sym("poules")) {
    for (int n = 1; n <= nb_poules_tour(tour); ++n) {
      Alo* p = get_poule(tour, n, "arbitres_occupes");
      if (p && !get_prop(p, sym("complete"))) prendre(p);
    }
  } else if (phase == sym("tableaux")) {
    for (Alo* nom : tableaux_actifs()) {
      Alo* t = get_tableau(nom);
      // A table that cannot be found gives a nil start, and the loop is passed over.
      for (Alo* m = t ? matches_tableau(t) : nullptr; consp(m); m = cdr(m)) {
        Alo* liste = get_prop(car(m), sym("match"));
        if (est_competiteur(nieme(liste, 0)) && est_competiteur(nieme(liste, 1)) &&
            !nieme(liste, M_VAINQUEUR))
          prendre(car(m));
      }
    }
  }
  return r;
}

std::string titre_activite(const std::string& sorte) {
  if (sorte == "M") return texte_maj("activiteArbitresMatch");
  if (sorte == "V") return texte_maj("activiteArbitresVideo");
  if (sorte == "D") return texte_maj("activiteArbitres");
  return texte_maj("activiteArbitres") + " (" + texte("match") + "+" + texte("video") + ")";
}

std::string legende_activite() {
  // R, V and A follow the order of the numbers in a column's list.
  return "R = Referee    V = Video Referee    A = Assistant Referee\r"
         "T32 = Main Table of 32    QF = Quarterfinals    SF = SemiFinals    T* = other tables";
}

namespace {

// Opens the document window on the referee list with the model of the symbol.
void ouvrir_document_arbitres(const char* symbole_modele, const std::string& type,
                              const std::string& sous_titre, const char* champs, Alo* lignes,
                              const VersionDocument& version, const std::string& legende,
                              const std::string& fe_fie) {
  // The model is reached by its symbol, so each property is set on each call, even to an empty
  // text; otherwise a value from an earlier opening could remain.
  Alo* m = modele_partage(symbole_modele);
  put_prop(m, StrToSym(type), sym("type"));
  put_prop(m, StrToChaine(sous_titre), sym("sous_titre"));
  put_prop(m, StrToChaine(sous_titre), sym("le_sous_titre"));
  put_prop(m, sym("grille"), sym("grille"));
  put_prop(m, sym("arbitre"), sym("classeDeBase"));
  copier_formats_document(champs, "", "ordres_doc", m);
  put_prop(m, sym(champs), sym("champs"));
  put_prop(m, sym("ordres_doc"), sym("ordre"));
  put_prop(m, IntToEnt(version.numero), sym("NoVersion"));
  put_prop(m, nouveau_decimal(version.date), sym("DateVersion"));
  put_prop(m, StrToChaine(legende), sym("legende"));
  put_prop(m, StrToChaine(fe_fie), sym("fe_fie"));
  // The model holds on to this list, which is why document callers do not release it, whereas the
  // HTML page does.
  put_prop(m, lignes, sym("les_entites_a_imp"));
  services_documents().document_new(m);
}

}  // namespace

namespace {

// The activity page "arbitres.htm": in the auxiliary folder, opened with the default program,
// when the HTML menus make a document; otherwise in a file the user chooses.
void page_activite_arbitres() {
  ServicesWeb& web = services_web();
  if (!web.pages_html_disponibles()) {
    information(texte("partie_pas_encore_disponible"));
    return;
  }
  const std::string nom = "arbitres.htm";
  std::string chemin;
  const bool document = !options_html().en_fichier;
  if (document) {
    const std::string dossier = dossier_auxiliaire_rapports();
    // Leaving here, or on a cancelled choice below, happens before the counting, so no marks are
    // left on the referees.
    if (dossier.empty()) return;
    chemin = joindre_chemin(dossier, nom);
  } else {
    chemin = choisir_fichier_enregistrement(texte("fichier_HTML") + ", " + texte_pluriel("arbitre"),
                                            dossier_auxiliaire_rapports(), nom, "htm");
    if (chemin.empty() || !confirmer_ecrasement(chemin)) return;
  }
  const std::string sous_titre = titre_activite("");
  Alo* lignes = calculer_activite_arbitres(3, false, PorteeActivite{}, true);
  std::string texte_page;
  // The field list is read from the class after the computation, when maj_champs_activite has
  // brought it in line with the columns.
  const bool ecrit = web.liste_html(
      true, chemin, 'F', texte_page, false, false, false, 0, std::string(), sous_titre,
      get_prop(sym("arbitre"), sym("champs_activ2")), lignes, sym("arbitre"));
  liberer_cellules(lignes);
  // Follows the writing of the page, because the counts shown are properties of the referees and
  // would be gone.
  marquer_arbitres_activite(-1);
  if (ecrit && document) bureau().ouvrir_document(chemin);
}

}  // namespace

void document_activite(bool html) {
  if (html) {
    page_activite_arbitres();
    return;
  }
  const std::string sous_titre = titre_activite("D");
  // A roles value other than 1 or 2 lets both roles raise the counters, so 4 acts like the 3 of
  // the HTML page.
  Alo* lignes = calculer_activite_arbitres(4, false, PorteeActivite{}, true);
  VersionDocument version;
  std::string fe_fie;
  if (mode_FIE()) {
    fe_fie = "FE_FIE_0017";
    // Within a global document the version is not managed here and the default VersionDocument is
    // passed on.
    if (!services_documents().document_global_en_cours()) {
      if (gerer_version_document("Activite", sym("arbitre"), "Activite", sous_titre, sous_titre))
        marquer_modifiee();
      version = lire_version_document("Activite", sym("arbitre"));
    }
  }
  ouvrir_document_arbitres("modele_activite_arbitre", "referee_activity2", sous_titre,
                           "champs_activ2", lignes, version, legende_activite(), fe_fie);
  marquer_arbitres_activite(-1);
}

void document_appels() {
  // A non-const scope selects the overload that asks for the first table and writes its size back.
  // The title below uses that size, so the computation has to come first.
  PorteeActivite portee;
  portee.video = true;
  Alo* lignes = calculer_activite_arbitres(1, false, portee, true);
  ouvrir_document_arbitres(
      "modele_appel_arbitre", "referee_activity3",
      "Referee Activities - Video appeals from T" + std::to_string(portee.premier_tableau_video),
      "champs_appels", lignes, VersionDocument{}, std::string(), std::string());
  marquer_arbitres_activite(-1);
}

}  // namespace valdore
