/*
 * Finds the matches whose sheets can be printed, cuts and merges ranges of them, and writes the
 * sorted and grouped choice on a document model. Matches travel through these functions as text
 * codes, trimmed and in lower case; comparisons are on the exact text, so the lists passed around
 * must keep that form. A range is checked against the codes offered for one table before it is cut
 * out. Sorting has to come before grouping, because grouping compares only neighbours.
 */
#include "documents/match_sheet_choice.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "tables/match_codes.h"
#include "tables/table_documents.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

// The positions are the values of ordre: ordre_du_modele returns them and ecrire_choix_feuilles
// indexes with them, so reordering this array means changing both. The words themselves are stored
// as symbols under the model's ordre.
const char* const CRITERES_FEUILLES[4] = {"numero", "piste", "arbitre", "heure"};

namespace {

std::string code_normal(const std::string& code) { return minuscules(trim_espaces(code)); }

Alo* tableau_du_code(const std::string& code) {
  return decode_code_match(code_normal(code)).tableau;
}

int position(const std::vector<std::string>& codes, const std::string& code) {
  // Only the code sought is normalised; the codes of the list must already be in that form or they
  // are not found.
  const auto it = std::find(codes.begin(), codes.end(), code_normal(code));
  return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

Alo* premier_arbitre(Alo* match) { return car(get_prop(match, sym("arbitre"))); }

}  // namespace

std::vector<std::string> matchs_a_imprimer_tableau(Alo* tableau) {
  std::vector<std::string> r;
  if (!tableau) return r;
  // matches_a_imp may hold single codes, lists of codes, or both. Single codes are gathered one by
  // one, while the first list belonging to the table ends the search.
  for (Alo* c = get_prop(competition_courante(), sym("matches_a_imp")); consp(c); c = cdr(c)) {
    Alo* e = car(c);
    if (consp(e)) {
      // A list per table: the table of its first code.
      if (tableau_du_code(AloToTexte(car(e))) != tableau) continue;
      for (Alo* x = e; consp(x); x = cdr(x)) r.push_back(code_normal(AloToTexte(car(x))));
      break;
    }
    if (e && tableau_du_code(AloToTexte(e)) == tableau) r.push_back(code_normal(AloToTexte(e)));
  }
  return r;
}

std::vector<Alo*> tableaux_feuilles(bool en_cours_seuls) {
  std::vector<Alo*> r;
  const std::vector<Alo*> actifs = tableaux_actifs();
  Alo* suites = liste_entites(sym("suite_tableaux"));
  for (Alo* s = suites; consp(s); s = cdr(s))
    for (Alo* c = get_prop(car(s), sym("LesTableaux")); consp(c); c = cdr(c)) {
      // Symbols are compared by pointer, so the name is lower-cased before it is looked up among
      // the active tables.
      Alo* nom = StrToSym(minuscules(AloToTexte(car(c))));
      if (std::find(actifs.begin(), actifs.end(), nom) == actifs.end()) continue;
      Alo* etat = etat_tableau(nom);
      if (en_cours_seuls ? etat == sym("en_cours") : etat != nullptr) r.push_back(nom);
    }
  // The cells of the list from liste_entites are released here, after the last use of suites; an
  // early return added above would skip this.
  liberer_cellules(suites);
  return r;
}

std::string libelle_tableau_feuilles(Alo* tableau) {
  return "(" + AloToTexte(tableau) + ") " + nom_phase_tableau(tableau) + " (" +
         texte(AloToTexte(etat_tableau(tableau))) + ")";
}

int tableau_feuilles_initial(const std::vector<Alo*>& tableaux) {
  // Three choices in falling order: a table en_cours that has matches waiting to be printed, then
  // any table en_cours, then the first table.
  for (size_t i = 0; i < tableaux.size(); ++i)
    if (etat_tableau(tableaux[i]) == sym("en_cours") &&
        !matchs_a_imprimer_tableau(tableaux[i]).empty())
      return static_cast<int>(i);
  for (size_t i = 0; i < tableaux.size(); ++i)
    if (etat_tableau(tableaux[i]) == sym("en_cours")) return static_cast<int>(i);
  return tableaux.empty() ? -1 : 0;
}

std::vector<std::string> codes_offerts(Alo* tableau, SorteFeuilles sorte) {
  if (!tableau) return {};
  if (sorte == SorteFeuilles::a_imprimer) return matchs_a_imprimer_tableau(tableau);
  std::vector<std::string> r;
  int n = 0;
  for (Alo* c = matches_tableau(get_tableau(tableau)); consp(c); c = cdr(c)) {
    // Every match is counted, including those not kept, because the code is built from the match's
    // position in the table. Counting only the kept ones would give the codes of other matches.
    ++n;
    Alo* l = liste_match(car(c));
    bool pris = false;
    switch (sorte) {
      case SorteFeuilles::en_cours:
        pris = match_a_deux_tireurs(l) && !nieme(l, M_VAINQUEUR);
        break;
      case SorteFeuilles::imprimables:
        pris = match_a_deux_tireurs(l);
        break;
      default:
        // This widest kind refuses a match only when one of its places is a nobody; it does not
        // ask for two fencers as the kinds above do.
        pris = !est_nobody(nieme(l, M_TIREUR1)) && !est_nobody(nieme(l, M_TIREUR2));
        break;
    }
    if (pris) r.push_back(code_normal(code_match(tableau, n)));
  }
  return r;
}

std::string ligne_compte_offerts(Alo* tableau, SorteFeuilles sorte, int nombre) {
  const std::string debut = nom_phase_tableau(tableau) + ", ";
  switch (sorte) {
    case SorteFeuilles::a_imprimer:
      return debut + message_args("matches_a_imp", {IntToEnt(nombre)});
    case SorteFeuilles::en_cours:
      return debut + message_args("matchs_a_imp_ou_reimp", {IntToEnt(nombre)});
    case SorteFeuilles::imprimables:
      return debut + message_args("matchs_imprimables", {IntToEnt(nombre)});
    default:
      return debut + texte("y_compris_pas_pret") + ": " + std::to_string(nombre);
  }
}

bool bornes_valides(const std::vector<std::string>& offerts, const std::string& de,
                    const std::string& a, int& nombre) {
  nombre = 0;
  if (offerts.empty()) return false;
  Alo* t = tableau_du_code(offerts.front());
  // The first offered code sets the table, and both ends must decode to that same table.
  if (!t || tableau_du_code(de) != t || tableau_du_code(a) != t) return false;
  const int i = position(offerts, de), j = position(offerts, a);
  // Since i is at least 0 here, j < i also catches an end that was not found (-1). Ends at
  // positions 1 and 3 give nombre = 3, as both are included; on failure nombre stays 0.
  if (i < 0 || j < i) return false;
  nombre = j - i + 1;
  return true;
}

std::vector<std::string> codes_entre(const std::vector<std::string>& offerts, const std::string& de,
                                     const std::string& a) {
  int n = 0;
  if (!bornes_valides(offerts, de, a, n)) return {};
  const int i = position(offerts, de);
  return {offerts.begin() + i, offerts.begin() + i + n};
}

void ajouter_codes(std::vector<std::string>& liste, const std::vector<std::string>& codes) {
  for (const std::string& c : codes)
    if (std::find(liste.begin(), liste.end(), c) == liste.end()) liste.push_back(c);
}

void trier_codes_feuilles(std::vector<std::string>& codes, const std::string& critere) {
  Alo* cle = sym(critere.c_str());
  // The sort is stable, so codes that the criterion holds equal keep the order in which they were
  // chosen.
  std::stable_sort(codes.begin(), codes.end(), [cle](const std::string& a, const std::string& b) {
    return ordre_feuilles_match(cle, a, b);
  });
}

bool change_de_groupe(const std::string& critere, const std::string& code1,
                      const std::string& code2) {
  Alo* a = match_de_code(code1).match;
  Alo* b = match_de_code(code2).match;
  std::string c = critere;
  if (c == "numero") return true;
  if (c == "arbitre") {
    Alo* ra = premier_arbitre(a);
    Alo* rb = premier_arbitre(b);
    // Two referees are compared by name and nation. A match with a referee next to one without
    // always starts a new group, and when neither has one the piste decides.
    if (ra && rb) return nom_et_nation(ra) != nom_et_nation(rb);
    if (ra || rb) return true;
    c = "piste";
  }
  // A referee comparison without referees has set c to piste and skips this test. When neither
  // match has a time, the piste decides here as well.
  if (c == "heure") {
    Alo* ha = get_prop(a, sym("heure"));
    Alo* hb = get_prop(b, sym("heure"));
    if (ha && hb) return !egal_souple_alo(ha, hb);
    if (ha || hb) return true;
  }
  // Pistes are compared without case, accents or outer blanks, so "Podium " and "podium" stay in
  // one group. Any criterion not handled above also ends here.
  const std::string pa = sans_accents(minuscule_trim(get_prop_texte(a, sym("piste_no"))));
  const std::string pb = sans_accents(minuscule_trim(get_prop_texte(b, sym("piste_no"))));
  if (pa.empty() && pb.empty()) return false;
  return pa != pb;
}

// For codes c1, c2, c3 where c1 and c2 share a piste, critere piste gives ((c1) (c2) (c3)) with
// saut 0, ((c1 c2) (c3)) with saut 1 and the flat list (c1 c2 c3) with saut 2.
Alo* grouper_feuilles(const std::vector<std::string>& codes, const std::string& critere, int saut) {
  std::vector<Alo*> lignes;
  if (saut == 2) {
    for (const std::string& c : codes) lignes.push_back(StrToSym(c));
    return TListToListe(lignes);
  }
  std::vector<Alo*> groupe;
  for (size_t i = 0; i < codes.size(); ++i) {
    // groupe is empty at the first code, so codes[i - 1] is never read with i at 0.
    if (!groupe.empty() && (saut == 0 || change_de_groupe(critere, codes[i - 1], codes[i]))) {
      lignes.push_back(TListToListe(groupe));
      groupe.clear();
    }
    groupe.push_back(StrToSym(codes[i]));
  }
  if (!groupe.empty()) lignes.push_back(TListToListe(groupe));
  return TListToListe(lignes);
}

int ordre_du_modele(Alo* modele) {
  Alo* o = get_prop(modele, sym("ordre"));
  if (o == sym("numero")) return 0;
  if (o == sym("arbitre")) return 2;
  if (o == sym("heure")) return 3;
  // piste is the default, also for a model with no ordre or an unknown one.
  return 1;
}

void ecrire_choix_feuilles(Alo* modele, std::vector<std::string> codes, int ordre, int saut) {
  const std::string critere = CRITERES_FEUILLES[std::clamp(ordre, 0, 3)];
  // codes is the function's own copy, so the caller's list keeps its order.
  trier_codes_feuilles(codes, critere);
  put_prop(modele, grouper_feuilles(codes, critere, saut), sym("les_entites_a_imp"));
  put_prop(modele, sym(critere.c_str()), sym("ordre"));
  put_prop(modele, IntToEnt(saut), sym("critereSaut"));
  // The fencers' sheet columns: the signature after the bout grid, no second title.
  Alo* formats = modele_partage("formats_tireur");
  Alo* champs = get_prop(formats, sym("champs_feuilles_match_select"));
  if (!consp(champs)) return;
  std::vector<Alo*> l;
  for (Alo* c = champs; consp(c); c = cdr(c)) l.push_back(car(c));
  // The position is searched again at each use, because the insertion below shifts the columns
  // after it.
  auto indice = [&l](const char* nom) {
    const auto it = std::find(l.begin(), l.end(), static_cast<Alo*>(sym(nom)));
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
  };
  bool change = false;
  // For example (nom grille_match titre1) becomes (nom grille_match signature), the title being
  // removed by the next step. A grille_match that is absent or in first place adds nothing.
  if (indice("signature") < 0 && indice("grille_match") > 0) {
    l.insert(l.begin() + indice("grille_match") + 1, sym("signature"));
    change = true;
  }
  // A titre1 in first place stays; one further along is removed.
  if (indice("titre1") > 0) {
    l.erase(l.begin() + indice("titre1"));
    change = true;
  }
  // The edits were made on a copy, so the shared list is replaced only when a column really moved
  // in or out. Once the columns have this form, later calls leave it alone.
  if (change) put_prop(formats, TListToListe(l), sym("champs_feuilles_match_select"));
}

}  // namespace valdore
