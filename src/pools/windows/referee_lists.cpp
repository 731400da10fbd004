/*
 * Keeps the referees in the list box itself: every item carries a referee as its object, and the
 * captions are rebuilt from those objects and their positions after each filling, addition or
 * removal. The two additions differ only in how the referee is obtained, by search or by entry
 * form; both then append, mark again and write the history. The three manual commands start with
 * the same refusal test, which itself tells the user.
 */
#include "pools/windows/referee_lists.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_documents.h"

#include <vector>

namespace valdore {

namespace {

char marque(MarquesArbitres m, int i) {
  if (m == MarquesArbitres::video) return 'V';
  if (m == MarquesArbitres::bout && i > 0) return 'A';
  return 'R';
}

// True means refused and already told, so a caller only has to return.
bool interdit() {
  // A manual entry that the directorate authorised holds a local permission.
  if (!calculer_mode_FIE() || arbitres_manuels_permis()) return false;
  information(texte("interdit_FIE"));
  return true;
}

}  // namespace

void marquer_liste_arbitres(BoiteListe& l, MarquesArbitres m) {
  for (int i = 0; i < l.nombre(); ++i)
    l.fixer_texte(
        i, std::string(1, marque(m, i)) + ": " + nom_et_nation(static_cast<Alo*>(l.objet(i))));
}

void remplir_liste_arbitres(BoiteListe& l, Alo* arbitres, MarquesArbitres m) {
  l.vider();
  // Added without text because the marker depends on the position; marquer_liste_arbitres writes
  // the captions afterwards.
  for (Alo* c = arbitres; consp(c); c = cdr(c)) l.ajouter("", car(c));
  marquer_liste_arbitres(l, m);
}

namespace {
// Appends the referee to the list and writes the addition to the history.
Alo* ajouter_a_la_liste(BoiteListe& l, MarquesArbitres m, const std::string& lieu, Alo* a) {
  if (!est_objet(a)) return nullptr;
  l.ajouter("", a);
  marquer_liste_arbitres(l, m);
  historique_action("### Ajout manuel arbitre " + nom_et_nation(a) + " (" + lieu + ")");
  return a;
}
}  // namespace

Alo* ajouter_arbitre_liste(BoiteListe& l, MarquesArbitres m, const std::string& lieu) {
  if (interdit()) return nullptr;
  Alo* tous = liste_entites(StrToSym("arbitre"));
  Alo* a = tous ? chercher_entite("recherche", StrToSym("arbitre"), tous) : nullptr;
  // Only the cells of the search list are released; the chosen referee is an element of it and is
  // still used below.
  liberer_cellules(tous);
  return ajouter_a_la_liste(l, m, lieu, a);
}

Alo* saisir_arbitre_liste(BoiteListe& l, MarquesArbitres m, const std::string& lieu) {
  if (interdit()) return nullptr;
  return ajouter_a_la_liste(l, m, lieu, saisir_entite(StrToSym("arbitre"), nullptr, true, 1));
}

bool supprimer_arbitre_liste(BoiteListe& l, MarquesArbitres m, const std::string& lieu) {
  if (interdit() || l.indice() < 0) return false;
  l.supprimer(l.indice());
  // Positions have shifted: in a bout's list R, A, A, removing the first leaves an "A" at the top,
  // which must become "R".
  marquer_liste_arbitres(l, m);
  historique_action("### Suppression manuelle arbitre (" + lieu + ")");
  return true;
}

Alo* liste_objets_listbox(const BoiteListe& l) {
  std::vector<Alo*> v;
  for (int i = 0; i < l.nombre(); ++i) v.push_back(static_cast<Alo*>(l.objet(i)));
  return TListToListe(v);
}

}  // namespace valdore
