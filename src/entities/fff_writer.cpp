/*
 * Builds the text of an FFF file: two heading lines, then the fencers' lines, then the teams'
 * lines. ecrire_fff works out which fencers and teams take part and which rank applies, and
 * ligne_fff lays out one line, or gives an empty text for an excluded competitor. In a team event
 * a fencer's line carries the rank of the team, so the two functions keep fencer and competitor
 * apart. Entities are only read; the lists made here are freed cell by cell.
 */
#include "entities/fff_writer.h"

#include "base/code_page.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <vector>

namespace valdore {

namespace {

// The display text, trimmed, with ";" and "," turned into blanks.
std::string champ(Alo* v) { return blanchir_signes(trim_espaces(AloToTexte(v)), ";,"); }
std::string champ(Alo* e, const char* cle) { return champ(get_prop(e, sym(cle))); }

// Any other value gives an empty column rather than an error.
std::string lettre_sexe(Alo* s) {
  if (s == sym_masculin()) return "M";
  if (s == sym_feminin()) return "F";
  if (s == sym("mixte")) return "Mixte";
  return std::string();
}

bool exclu(Alo* e) { return get_prop(e, sym("status")) == sym("exclusion"); }

}  // namespace

// Each sign is replaced by one blank, not removed, so the length stays the same: "A;B,C" with ";,"
// becomes "A B C".
std::string blanchir_signes(std::string texte, std::string_view signes) {
  for (char& c : texte)
    if (signes.find(c) != std::string_view::npos) c = ' ';
  return texte;
}

// `t` is the fencer and may be nil, `c` is the competitor that holds the rank and must be given.
// `equipe` is inserted as received, so the caller has to blank its separators first.
std::string ligne_fff(Alo* t, Alo* c, const std::string& equipe, Symbole* sorte, int decalage,
                      Symbole* champ_rang) {
  if ((t && exclu(t)) || exclu(c)) return std::string();
  Alo* p = t ? t : c;  // the affiliations: the fencer's, or the team's own
  std::string l;
  if (t)
    l = champ(t, "nom") + "," + champ(t, "prenom") + "," + champ(t, "date_nais") + "," +
        lettre_sexe(get_prop(t, sym_sexe())) + "," + champ(p, "nation1") + "," +
        champ(t, "dossard") + "," + equipe + ";" + champ(t, "licence_fie") + ",,;" +
        champ(t, "licence") + ",";
  else
    l = ",,,," + champ(p, "nation1") + ",," + equipe + ";,,;,";
  l += champ(p, "ligue1") + "," + champ(p, "club1") + ",,;";
  // The rank comes from the competitor, not from the fencer. A rank field of 3 with a shift of 10
  // is written 13; a field that is not an integer leaves the column empty.
  Alo* rang = get_prop(c, champ_rang);
  if (est_entier(rang)) l += std::to_string(EntToInt(rang) + decalage);
  if (sorte == classe_competition()) {
    Alo* c5 = get_prop(c, sym("c5"));
    l += "," + (c5 == sym("x") ? std::string("e") : AloToTexte(c5));
  }
  return l;
}

std::string ecrire_fff(Alo* entites, Symbole* sorte, int decalage, int dernier, int premier,
                       Symbole* champ_rang) {
  Alo* c = competition_courante();
  std::string r = "FFF;WIN;" + sorte->nom + ";" + champ(c, "organisateur") + ";" +
                  (est_par_equipes() ? "par_equipes" : "individuel") + "\r\n";
  r += AloToTexte(get_prop(c, sym("date"))) + ";" + AloToTexte(get_prop(c, sym("arme"))) + ";" +
       lettre_sexe(get_prop(c, sym_sexe())) + ";" +
       minuscules(trim_espaces(AloToTexte(get_prop(c, sym("categorie"))))) + ";" +
       AloToTexte(get_prop(c, sym("titre_ligne"))) + ";" +
       AloToTexte(get_prop(c, sym("titre_reduit"))) + "\r\n";
  // The class of the first entity decides for the whole list, so fencers and teams must not be
  // mixed in it.
  const bool liste_equipes = get_prop(car(entites), sym_classe()) == sym("equipe");
  std::vector<Alo*> equipes, tireurs;
  if (liste_equipes) {
    for (Alo* l = entites; l; l = cdr(l)) equipes.push_back(car(l));
    // Given teams, the fencers come from their own table and are filtered by team further down.
    // Freeing the list's cells leaves the entities untouched.
    Alo* tous = liste_entites(sym("tireur"));
    for (Alo* l = tous; l; l = cdr(l)) tireurs.push_back(car(l));
    liberer_cellules(tous);
  } else {
    for (Alo* l = entites; l; l = cdr(l)) tireurs.push_back(car(l));
    if (est_par_equipes()) {
      Alo* toutes = liste_entites(sym("equipe"));
      for (Alo* l = toutes; l; l = cdr(l)) equipes.push_back(car(l));
      liberer_cellules(toutes);
    }
  }
  const bool individuel = !est_par_equipes();
  // Teams are compared by pointer. A fencer without a team, or whose team is not in the list, is
  // not written in a team event.
  auto parmi = [&](Alo* e) {
    for (Alo* x : equipes)
      if (x == e) return true;
    return false;
  };
  for (Alo* t : tireurs) {
    Alo* eq = get_prop(t, sym("equipe"));
    if (!individuel && !parmi(eq)) continue;
    Alo* comp = individuel ? t : eq;
    // 9999 stands for no limit. Otherwise the bounds, both included, apply to the field before the
    // shift: with 1 to 8 and a shift of 8, a field of 8 is kept and written 16.
    if (dernier != 9999) {
      const int rang = EntToInt(get_prop(comp, champ_rang));
      if (rang < premier || rang > dernier) continue;
    }
    const std::string l = ligne_fff(t, comp, individuel ? std::string() : champ(eq, "nom"), sorte,
                                    decalage, champ_rang);
    // An excluded competitor comes back as an empty text and must not leave a blank line in the
    // file.
    if (!l.empty()) r += l + "\r\n";
  }
  // In an individual event exporting fencers this list is empty, so no team lines follow.
  for (Alo* e : equipes) {
    const std::string l = ligne_fff(nullptr, e, champ(e, "nom"), sorte, decalage, champ_rang);
    if (!l.empty()) r += l + "\r\n";
  }
  return r;
}

}  // namespace valdore
