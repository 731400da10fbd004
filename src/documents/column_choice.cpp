// The rows of the column chooser and the choice it gives back, kept for the document's base
// class in the run's formats symbol.
#include "base/errors.h"
#include "base/text_helpers.h"
#include "documents/document_engine.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"

#include <algorithm>

namespace valdore {

namespace {

// The width a field takes when none is chosen for it.
int largeur_par_defaut(Alo* classe, Symbole* champ) {
  const int w = get_prop_entier(description_champ(classe, champ), sym("taille_doc"));
  // A taille_doc of zero or less counts as no width, so such a field gets 50.
  return w > 0 ? w : 50;
}

std::string libelle_rubrique(Alo* classe, Symbole* champ) {
  if (champ == sym("ligue1")) return libelle_classe(sym("ligue"), "1");
  Alo* cle = get_prop(description_champ(classe, champ), sym("texte"));
  return sans_points_interrogation(message_alo(false, cle ? cle : champ));
}

}  // namespace

// The chosen fields go in first, in their stored order, and the remaining fields of the base class
// follow unticked. This order matters because a field already listed is skipped: a chosen field
// keeps its tick and stored width when the class list names it again.
std::vector<RubriqueDocument> MoteurDocument::rubriques_a_choisir() {
  std::vector<RubriqueDocument> r;
  auto ajouter = [&](Alo* champ, int largeur, bool choisie) {
    Symbole* s = sym(AloToTexte(champ));
    for (const RubriqueDocument& x : r)
      if (x.champ == s) return;
    // Tested after the duplicate search, so a repeated field in a full list is ignored rather than
    // raising the error.
    if (r.size() == RUBRIQUES_MAX) erreur("trop de rubriques");
    const bool activite = typedoc == "referee_activity2" && est_colonne_activite(s);
    r.push_back({s, largeur > 0 ? largeur : largeur_par_defaut(classe_base, s),
                 activite ? "--" : libelle_rubrique(classe_base, s), choisie, activite});
  };
  Alo* tailles = valeur_formats(cle_champs_taille);
  // The widths are a parallel list: position i of tailles belongs to position i of the chosen
  // fields.
  int i = 0;
  for (Alo* c = valeur_formats(cle_champs_select); consp(c); c = cdr(c), ++i)
    ajouter(car(c), nieme_entier(tailles, i), true);
  if (cle_champs)
    for (Alo* c = get_prop(classe_base, cle_champs); consp(c); c = cdr(c))
      ajouter(car(c), 0, false);
  return r;
}

void MoteurDocument::choisir_rubriques(const std::vector<RubriqueDocument>& rubriques) {
  if (!cle_champs_select) return;
  Alo *champs = nullptr, *largeurs = nullptr;
  for (const RubriqueDocument& x : rubriques) {
    // Activity columns are stored even when unticked; other fields need the tick.
    if (!x.choisie && !x.activite) continue;
    // Both lists grow in the same pass, which keeps each width at its field's position for the
    // next reading.
    champs = add(champs, x.champ);
    largeurs = add(largeurs, IntToEnt(x.largeur));
  }
  put_prop(formats_classe, champs, cle_champs_select);
  if (cle_champs_taille)
    put_prop(formats_classe, largeurs, cle_champs_taille);
  else
    liberer(largeurs);
}

}  // namespace valdore
