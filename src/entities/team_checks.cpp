/*
 * Checks whether a team has the right make-up for the open competition and picks the four fencers
 * it fields in a mixed-weapons match. One pass of controle_equipe over the fencer table fills the
 * counts, composition_valide judges them and message_equipe_invalide words a refusal; the match
 * choice and verifier_equipe both go through that pass. The lists handed back are made of cells
 * that the caller frees with liberer_cellules.
 */
#include "entities/team_checks.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"

namespace valdore {

namespace {

// Trimmed and put in capitals, so that a category typed " a" counts as "A" in the comparisons
// below.
std::string categorie_de_membre(Alo* e) {
  return majuscules(trim_espaces(AloToTexte(get_prop(e, sym("handicat")))));
}

}  // namespace

// Mixed weapons is tested first, so a competition that answers yes to both tests follows the
// stricter 2 + 2 rule.
SorteEquipes sorte_equipes_courante() {
  if (est_equipes_armes_mixtes()) return SorteEquipes::armes_mixtes;
  if (est_equipes_mixtes()) return SorteEquipes::mixte;
  return SorteEquipes::ordinaire;
}

// The mixed case looks at each sex and not at the total: 3 men and 2 women pass, 3 men and 1 woman
// do not, although both teams have enough members. In mixed weapons a man of neither category
// makes hommes 2 but leaves hommes_a or hommes_b at 0, which refuses the team.
bool composition_valide(const ComptesEquipe& c, SorteEquipes sorte) {
  switch (sorte) {
    case SorteEquipes::ordinaire:
      return c.membres == 3 || c.membres == 4;
    case SorteEquipes::mixte:
      return c.hommes >= 2 && c.hommes <= 3 && c.femmes >= 2 && c.femmes <= 3;
    case SorteEquipes::armes_mixtes:
      return c.hommes == 2 && c.femmes == 2 && c.hommes_a == 1 && c.hommes_b == 1 &&
             c.femmes_a == 1 && c.femmes_b == 1;
  }
  return false;
}

std::string message_equipe_invalide(Alo* equipe, const ComptesEquipe& c, SorteEquipes sorte) {
  if (composition_valide(c, sorte)) return std::string();
  switch (sorte) {
    case SorteEquipes::mixte: {
      Alo* args = liste1(equipe);
      std::string m = texte("erreur_equipe") + " " + message("devrait_gars_filles", args);
      liberer_cellules(args);
      return m;
    }
    case SorteEquipes::ordinaire: {
      Alo* args = liste2(equipe, IntToEnt(c.membres));
      std::string m = message("equipe_a", args) + ", " + texte("equipe_devrait");
      liberer_cellules(args);
      return m;
    }
    case SorteEquipes::armes_mixtes:
      // With two of each sex the refusal can only come from the categories, so the message names
      // them; otherwise the sexes are wrong and are reported first.
      if (c.hommes == 2 && c.femmes == 2)
        return texte("erreur_equipe") + " " + AloToTexte(equipe) + " " +
               texte("categories_fauteuil_ab");
      return texte("erreur_equipe") + " " + AloToTexte(equipe) + " " +
             texte("deux_gars_deux_filles");
  }
  return std::string();
}

Alo* controle_equipe(Alo* equipe, bool collecter, bool arreter_si_erreur, ComptesEquipe& c,
                     int rapport) {
  // The counts start again from zero and are complete before any return, so the caller can read
  // them even when the answer is nil.
  c = ComptesEquipe{};
  Symbole* s_equipe = sym("equipe");
  Symbole* s_presence = sym("presence");
  Symbole* s_present = sym("present");
  Symbole* s_lateralite = sym("lateralite");
  Alo* droite = sym("droite");
  Alo* inconnu = sym("inconnu");
  Alo* membres = nullptr;
  TFicheEntites* t = fiche_table(voc().tireur);
  if (t) {
    for (int r = 1; r < t->nb_lignes(); ++r) {
      Alo* e = t->entite(r);
      if (!e || get_prop(e, s_equipe) != equipe || get_prop(e, s_presence) != s_present) continue;
      ++c.membres;
      if (collecter) membres = add(membres, e);
      const std::string cat = categorie_de_membre(e);
      Alo* sexe = get_prop(e, sym_sexe());
      if (sexe == sym_feminin()) {
        ++c.femmes;
        if (cat == "A") ++c.femmes_a;
        if (cat == "B") ++c.femmes_b;
      } else if (sexe == sym_masculin()) {
        ++c.hommes;
        if (cat == "A") ++c.hommes_a;
        if (cat == "B") ++c.hommes_b;
      }
      Alo* l = get_prop(e, s_lateralite);
      if (l == droite || l == inconnu) ++c.droitiers;
    }
  }
  // Without collecter the work ends at the counts: the composition is not judged and no message is
  // given.
  if (!collecter) return nullptr;
  const SorteEquipes sorte = sorte_equipes_courante();
  // The order of the members: the fencers' alphabetical order, men first in mixed events.
  Alo* ordre = copylist(ordre_de_classe(voc().tireur, sym("ordre_alpha")));
  // The sex key goes in front of a copy of the class's order. The copy matters because its cells
  // are freed after the sort, while the class goes on using its own list.
  if (sorte != SorteEquipes::ordinaire) ordre = cons(sym_sexe(), cons(voc().decroissant, ordre));
  membres = trier_selon_ordre(ordre, membres);
  liberer_cellules(ordre);
  if (composition_valide(c, sorte)) return membres;
  const std::string m = rapport > 0 ? message_equipe_invalide(equipe, c, sorte) : std::string();
  if (rapport == 1) console(m);
  // A caller that does not stop on errors gets the list of an invalid team as well, and leaves
  // before the warning; only the console message can reach it.
  if (!arreter_si_erreur) return membres;
  if (rapport > 1) attention(m);
  liberer_cellules(membres);
  return nullptr;
}

// The answer and membres are the same list, so its cells must be freed once only.
Alo* verifier_equipe(Alo* equipe, bool collecter, bool arreter_si_erreur, int& droitiers,
                     int& femmes, int& hommes, Alo*& membres, int rapport) {
  ComptesEquipe c;
  Alo* l = controle_equipe(equipe, collecter, arreter_si_erreur, c, rapport);
  droitiers = c.droitiers;
  femmes = c.femmes;
  hommes = c.hommes;
  membres = l;
  return l;
}

Alo* tireur_de_sexe_et_categorie(Alo* liste, Alo* sexe, const std::string& categorie) {
  const std::string k = majuscules(categorie);
  for (Alo* l = liste; consp(l); l = cdr(l))
    if (get_prop(car(l), sym_sexe()) == sexe && categorie_de_membre(car(l)) == k) return car(l);
  return nullptr;
}

// For women and category "b" the places are: woman B, woman A, man B, man A. The order of the four
// places is what tells the caller who is who, so a missing fencer keeps its place as nil.
Alo* equipe_valide_pour_match(Alo* equipe, Alo* sexe, const std::string& categorie) {
  ComptesEquipe c;
  Alo* membres = controle_equipe(equipe, true, true, c, 0);
  if (!membres) {
    // The first check was silent; this second one runs only to write the reason to the console.
    Alo* l = controle_equipe(equipe, true, true, c, 1);  // the message goes to the console
    liberer_cellules(l);
    return nullptr;
  }
  Alo* autre_sexe = sexe == sym_feminin() ? static_cast<Alo*>(sym_masculin()) : sym_feminin();
  const std::string k = majuscules(categorie);
  const std::string k2 = k == "A" ? "B" : "A";
  Alo* choisis[4] = {tireur_de_sexe_et_categorie(membres, sexe, k),
                     tireur_de_sexe_et_categorie(membres, sexe, k2),
                     tireur_de_sexe_et_categorie(membres, autre_sexe, k),
                     tireur_de_sexe_et_categorie(membres, autre_sexe, k2)};
  // Only the cells go; the chosen fencers are still used below.
  liberer_cellules(membres);
  Alo* r = liste4(choisis[0], choisis[1], choisis[2], choisis[3]);
  int trouves = 0;
  std::string noms;
  for (Alo* e : choisis) {
    if (e) ++trouves;
    if (!noms.empty()) noms += " / ";
    noms += e ? AloToTexte(e) : std::string();
  }
  // A team can pass the check and still lack a place here, since the check follows the kind of the
  // open competition: three men are valid in an ordinary event but fill at most two of the four
  // places.
  if (trouves < 4) {
    console("Error mixed weapons, team " + AloToTexte(get_prop(equipe, sym_nom())) + ", has " +
            std::to_string(trouves) + " correct fencers instead of 4");
    console(">>> " + noms);
  }
  return r;
}

}  // namespace valdore
