/*
 * Shows a modal list of tables and starts the who-starts decision for the ticked ones. preparer
 * clears old rows, builds new ones from lignes_qui_commence and waits; the OK handler copies the
 * ticked tables into choisies_ and sets ok_. Only after the rows are freed does preparer pass that
 * copy on, so the copy must not refer to the widgets.
 */
#include "tables/windows/who_starts_window.h"

#include "base/errors.h"
#include "base/texts.h"

#include <initializer_list>

namespace valdore {

namespace {

constexpr int PREMIERE_LIGNE = 50, PAS_LIGNE = 20, LARGEUR = 340;

}  // namespace

TFicheQuiCommence::TFicheQuiCommence() : Fiche("TFicheQuiCommence") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  Label1.fixer_position(10, 16);
  btnOK.fixer_taille(80, 25);
  btnAnnuler.fixer_taille(80, 25);
  btnOK.fixer_defaut(true);
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &btnOK, &btnAnnuler}) ajouter(*c);
  btnOK.sur_clic = [this] { btnOKClick(); };
  btnAnnuler.sur_clic = [this] { btnAnnulerClick(); };
  sur_fermeture = [this] { FormClose(); };
}

void TFicheQuiCommence::preparer() {
  // Starts from empty row vectors, since the label and check box names are numbered from their
  // sizes.
  FormClose();
  fixer_legende(texte_maj("qui_commence_tableaux"));
  Label1.fixer_legende(texte("deter_qui_commence"));
  btnOK.fixer_legende(texte("ok"));
  btnAnnuler.fixer_legende(texte("annuler"));
  int y = PREMIERE_LIGNE;
  // One step above the first row, so an empty list still places the buttons: 30 + 30 = 60. Two
  // rows give 70 + 30 = 100.
  int derniere = PREMIERE_LIGNE - PAS_LIGNE;
  for (const LigneQuiCommence& l : lignes_qui_commence()) {
    if (l.deja_fait) {
      auto e = std::make_unique<Etiquette>("LabelFait" + std::to_string(etiquettes.size()));
      e->fixer_legende(l.libelle);
      e->fixer_position(25, y);
      ajouter(*e);
      etiquettes.push_back(std::move(e));
    } else {
      auto c = std::make_unique<CaseACocher>("CaseTableau" + std::to_string(cases.size()));
      c->fixer_limites(10, y, 300, 17);
      c->fixer_legende(l.libelle);
      c->fixer_coche(l.pret);
      ajouter(*c);
      cases.push_back(std::move(c));
      // Pushed together with the check box: btnOKClick relies on cases[i] and tableaux[i] being
      // the same table.
      tableaux.push_back(l);
    }
    derniere = y;
    y += PAS_LIGNE;
  }
  const int y_boutons = derniere + 30;
  btnOK.fixer_position(LARGEUR / 2 - 90, y_boutons);
  btnAnnuler.fixer_position(LARGEUR / 2 + 10, y_boutons);
  fixer_taille(LARGEUR, btnOK.hauteur() + derniere + 40 + 30);
  choisies_.clear();
  ok_ = false;
  montrer_modal();
  // Harmless if the closing event already ran it, as the vectors are then empty.
  FormClose();
  // The draw runs once the dialog is closed: it asks its own questions and shows its report.
  if (ok_) {
    try {
      valider_qui_commence(choisies_);
    } catch (const std::exception& e) {
      noter_exception_avalee("TFicheQuiCommence.btnOKClick: " + std::string(e.what()));
    }
  }
  choisies_.clear();
}

void TFicheQuiCommence::btnOKClick() {
  choisies_.clear();
  for (size_t i = 0; i < cases.size(); ++i)
    if (cases[i]->coche()) choisies_.push_back(tableaux[i]);
  ok_ = true;
  fixer_resultat_modal(1);
  cacher();
}

void TFicheQuiCommence::btnAnnulerClick() {
  fixer_resultat_modal(2);
  cacher();
}

void TFicheQuiCommence::FormClose() {
  // Each widget is taken off the form before it is freed, so the form keeps no pointer to a dead
  // child.
  for (auto& c : cases) retirer(*c);
  for (auto& e : etiquettes) retirer(*e);
  cases.clear();
  etiquettes.clear();
  tableaux.clear();
}

TFicheQuiCommence& fiche_qui_commence() {
  static TFicheQuiCommence f;
  return f;
}

void installer_fenetre_qui_commence() {
  installer_dialogue_qui_commence([] { fiche_qui_commence().preparer(); });
}

}  // namespace valdore
