/*
 * Finds the matches of a person by the beginning of the name and works out how the hits are
 * stepped through and outlined. chercher_dans_tableaux builds the result, pas_recherche derives a
 * new index from it, and the two surlignages functions turn it into colours and into the list of
 * boxes to repaint. Nothing is kept between calls: the caller holds the result and stores the new
 * index itself.
 */
#include "tables/windows/quick_search.h"

#include "base/text_helpers.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <cctype>

namespace valdore {

ResultatRecherche chercher_dans_tableaux(const std::string& saisie) {
  ResultatRecherche r;
  const std::string t = minuscule_trim(saisie);
  if (t.size() <= 2) return r;
  bool une_personne = true;
  Alo* premiere = nullptr;
  for (Alo* nom : tableaux_actifs()) {
    int numero = 0;
    for (Alo* m = matches_tableau(get_tableau(nom)); consp(m); m = cdr(m)) {
      // Counts every match, with or without a hit, since the code is made from the match's
      // position in its table.
      ++numero;
      Alo* match = car(m);
      Alo* l = liste_match(match);
      // Shared by all the tests of one match, so the code is made at its first hit only.
      std::string code;
      auto tester = [&](Alo* e, bool tireur) {
        if (!est_competiteur(e)) return;
        const std::string n = minuscule_trim(AloToTexte(get_prop(e, sym_nom())));
        // A prefix test: "abc" finds "abcd" but not "xabc", and a name shorter than the text does
        // not match.
        if (n.compare(0, t.size(), t) != 0) return;
        if (code.empty()) code = code_match(nom, numero);
        r.occurrences.push_back(code);
        const char lettre = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
        if (r.series.find(lettre) == std::string::npos) r.series += lettre;
        if (!nieme(l, M_VAINQUEUR)) r.indecis.push_back(code);
        (tireur ? r.tireurs : r.arbitres)++;
        // Compares entities, not names, so two people with the same name count as several.
        if (!premiere)
          premiere = e;
        else if (premiere != e)
          une_personne = false;
      };
      tester(nieme(l, M_TIREUR1), true);
      tester(nieme(l, M_TIREUR2), true);
      for (Alo* a = get_prop(match, StrToSym("arbitre")); consp(a); a = cdr(a))
        tester(car(a), false);
      for (Alo* a = get_prop(match, StrToSym("arbitreVideo")); consp(a); a = cdr(a))
        tester(car(a), false);
    }
  }
  // With no hit premiere is still null, and so is personne.
  if (une_personne) r.personne = premiere;
  if (!r.indecis.empty()) {
    // With hits A1, A2, B1 and A1 already won, the first undecided code is A2 and courant becomes
    // 1.
    for (size_t i = 0; i < r.occurrences.size(); ++i)
      if (r.occurrences[i] == r.indecis.front()) {
        r.courant = static_cast<int>(i);
        break;
      }
  } else if (!r.occurrences.empty()) {
    r.courant = static_cast<int>(r.occurrences.size()) - 1;
  }
  return r;
}

int pas_recherche(const ResultatRecherche& r, bool avant,
                  const std::function<bool(const std::string&, const std::string&)>& meme_arret) {
  const int n = static_cast<int>(r.occurrences.size());
  if (n == 0) return -1;
  int i = r.courant < 0 ? 0 : r.courant;
  // Each hit is compared with the starting one, not with its neighbour. With stops A, A, B, a
  // forward step from index 0 passes index 1 and ends at 2. If the remaining hits all share the
  // stop, the move ends on the last of them.
  const std::string depart = r.occurrences[i];
  const int pas = avant ? 1 : -1;
  while (true) {
    const int j = i + pas;
    if (j < 0 || j >= n) break;
    i = j;
    if (!(meme_arret && meme_arret(depart, r.occurrences[i]))) break;
  }
  return i;
}

std::map<std::string, Couleur> surlignages(const ResultatRecherche& r, const std::string& suivi) {
  std::map<std::string, Couleur> m;
  // The order of writing sets the priority: a later colour replaces an earlier one for the same
  // code.
  for (const std::string& c : r.occurrences) m[c] = COULEUR_OCCURRENCE;
  if (const std::string* c = r.code_courant()) m[*c] = COULEUR_COURANT;
  if (!suivi.empty()) m[suivi] = COULEUR_SUIVI;
  return m;
}

std::vector<std::string> surlignages_changes(const std::map<std::string, Couleur>& avant,
                                             const std::map<std::string, Couleur>& apres) {
  std::vector<std::string> r;
  // The first pass finds the removed and recoloured codes, the second the added ones, so no code
  // comes twice. From {x blue, y red} to {x red, z blue} the result is x, y, z.
  for (const auto& [code, couleur] : avant) {
    auto it = apres.find(code);
    if (it == apres.end() || it->second != couleur) r.push_back(code);
  }
  for (const auto& [code, couleur] : apres)
    if (!avant.count(code)) r.push_back(code);
  return r;
}

}  // namespace valdore
