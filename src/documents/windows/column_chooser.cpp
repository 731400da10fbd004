/*
 * Lets the user pick a document's fields in a modal window whose check boxes are built afresh for
 * each call. choisir_rubriques takes the field list from the engine, makes one box per entry at
 * the same index, waits for the window to close, then writes the ticks back into its list and
 * hands that to the engine. The list and the boxes are emptied at the end, so the single shared
 * window starts clear the next time.
 */
#include "documents/windows/column_chooser.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "platform/screen.h"

#include <algorithm>

namespace valdore {

namespace {

constexpr int HAUT_LIGNES = 30, PAS_LIGNE = 20, LARGEUR_COLONNE = 220;

}  // namespace

TFichereglages::TFichereglages() : Fiche("Fichereglages") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  ajouter(Label1);
  Label1.fixer_position(10, 8);
  ajouter(BtnFermer);
  BtnFermer.fixer_defaut(true);
  BtnFermer.fixer_annulation(true);
  BtnFermer.resultat_modal = resultats::ok;
  // Escape gives the same ok result as the button, so the ticks are applied whichever way the
  // window is closed.
  sur_touche_bas = [this](int code, bool) {
    if (code != touches_fiche::echap) return false;
    fixer_resultat_modal(resultats::ok);
    cacher();
    return true;
  };
}

void TFichereglages::vider() {
  // The window was given these boxes by reference, so they are taken out of it before clear
  // destroys them.
  for (auto& c : cases) retirer(*c);
  cases.clear();
}

bool TFichereglages::choisir_rubriques(MoteurDocument& m) {
  try {
    rubriques_ = m.rubriques_a_choisir();
  } catch (const erreur_gene& e) {
    noter_exception_avalee("choisir_rubriques: " + e.message());
    attention(texte("trop_de_rubriques"));
    return false;
  }
  vider();
  fixer_legende(texte_maj("reglages_imp"));
  Label1.fixer_legende(texte_maj("rub_a_imp"));
  BtnFermer.fixer_legende(texte_maj("fermer"));
  // As many rows a column as three quarters of the screen hold.
  const int par_colonne =
      std::max(1, (taille_ecran().hauteur * 3 / 4 - HAUT_LIGNES - 50) / PAS_LIGNE);
  const int n = static_cast<int>(rubriques_.size());
  for (int i = 0; i < n; ++i) {
    const RubriqueDocument& r = rubriques_[static_cast<size_t>(i)];
    auto c = std::make_unique<CaseACocher>("CheckRubrique" + std::to_string(i));
    // Fields fill a column downwards, then start the next one: with 36 rows a column, index 40
    // goes to column 1, row 4, at x 230 and y 110.
    c->fixer_limites(10 + i / par_colonne * LARGEUR_COLONNE,
                     HAUT_LIGNES + i % par_colonne * PAS_LIGNE, LARGEUR_COLONNE - 10, 17);
    c->fixer_legende(r.libelle);
    c->fixer_coche(r.choisie);
    ajouter(*c);
    cases.push_back(std::move(c));
  }
  const int lignes = std::min(std::max(n, 1), par_colonne);
  // Rounded up, so a part-filled column counts: 40 fields at 36 a column give 2, and a window 450
  // wide.
  const int colonnes = std::max(1, (n + par_colonne - 1) / par_colonne);
  const int y_bouton = HAUT_LIGNES + lignes * PAS_LIGNE + 8;
  BtnFermer.fixer_limites(10, y_bouton, 100, 25);
  fixer_taille(std::max(260, colonnes * LARGEUR_COLONNE + 10), y_bouton + 25 + 12);
  montrer_modal();
  // Box i was made from field i, so the index alone pairs them; this must come before vider
  // destroys the boxes.
  for (size_t i = 0; i < cases.size(); ++i) rubriques_[i].choisie = cases[i]->coche();
  m.choisir_rubriques(rubriques_);
  vider();
  rubriques_.clear();
  return true;
}

TFichereglages& fenetre_rubriques() {
  static TFichereglages f;
  return f;
}

}  // namespace valdore
