/*
 * Runs the modal dialog that extracts a list from a chosen ranking, previews it as text and saves
 * it. Each opening reloads the rankings and resets the choices; the extract button then turns the
 * controls into a ChoixExtraction and keeps the outcome in resultat_. The preview, the state of
 * the save button and the save itself all read resultat_, so an extraction has to come before a
 * save. The rankings, the extraction and the saving are left to the tables engine.
 */
#include "tables/windows/extraction_window.h"

#include "base/errors.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "tables/extraction.h"

#include <initializer_list>

namespace valdore {

namespace {

// The category boxes with the category each lets through, in the order of the panel.
struct CaseCategorie {
  CaseACocher TFicheExtraire::*boite;
  // Serves both as the text key of the box's legend and as the value put in the extraction's
  // category set.
  const char* categorie;
};
// The position in this array also fixes the box's cell in the panel, six to a row.
constexpr CaseCategorie CATEGORIES[] = {
    {&TFicheExtraire::CheckV4, "veteran4"}, {&TFicheExtraire::CheckV3, "veteran3"},
    {&TFicheExtraire::CheckV2, "veteran2"}, {&TFicheExtraire::CheckV1, "veteran1"},
    {&TFicheExtraire::CheckS, "senior"},    {&TFicheExtraire::CheckJ, "junior"},
    {&TFicheExtraire::CheckC, "cadet"},     {&TFicheExtraire::CheckM, "minime"},
    {&TFicheExtraire::CheckB, "benjamin"},  {&TFicheExtraire::CheckPup, "pupille"},
    {&TFicheExtraire::CheckPou, "poussin"}};

constexpr int LARGEUR = 560, HAUTEUR = 520;

// A number field's value; empty or unreadable reads as 0.
int nombre(const Tedit_entier* e) {
  // A field not yet created (null) also counts as 0.
  if (!e || !que_des_chiffres(trim_espaces(e->saisie())) || trim_espaces(e->saisie()).empty())
    return 0;
  return entier_de_texte(trim_espaces(e->saisie()), 0);
}

}  // namespace

TFicheExtraire::TFicheExtraire() : Fiche("TFicheExtraire") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(LARGEUR, HAUTEUR);
  LabelTitre.fixer_position(10, 8);
  LabelEtat.fixer_position(10, 28);
  RadioGroup1.fixer_limites(10, 50, 260, 90);
  LabeldeRang.fixer_position(290, 56);
  LabelaRang.fixer_position(290, 84);
  LabelAjouter.fixer_position(290, 112);
  CheckBoxTous.fixer_limites(10, 150, 320, 17);
  Panel3.fixer_limites(10, 172, 540, 66);
  LabelCategorie.fixer_position(4, 4);
  int i = 0;
  for (const CaseCategorie& c : CATEGORIES) {
    CaseACocher& b = this->*c.boite;
    // Index 7 (minime), for example, gives column 1, row 1, so left 92 and top 40.
    b.fixer_limites(4 + (i % 6) * 88, 20 + (i / 6) * 20, 86, 17);
    Panel3.ajouter(b);
    ++i;
  }
  // Takes the twelfth cell (left 444, top 40), which the eleven categories leave free; a twelfth
  // category would land on it.
  CheckHomme.fixer_limites(4 + 5 * 88, 40, 86, 17);
  CheckFemme.fixer_limites(4 + 5 * 88, 4, 86, 17);
  Panel3.ajouter(LabelCategorie);
  Panel3.ajouter(CheckHomme);
  Panel3.ajouter(CheckFemme);
  Memo1.fixer_limites(10, 246, 540, 230);
  Memo1.fixer_lecture_seule(true);
  BtnExtraire.fixer_limites(150, 484, 110, 25);
  BtnEnregistrer.fixer_limites(300, 484, 110, 25);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelTitre, &LabelEtat, &RadioGroup1, &LabeldeRang, &LabelaRang, &LabelAjouter,
           &CheckBoxTous, &Panel3, &Memo1, &BtnExtraire, &BtnEnregistrer})
    ajouter(*c);
  // The callbacks capture this, so the form must stay at the same address as long as its buttons
  // can be clicked.
  BtnExtraire.sur_clic = [this] { BtnExtraireClick(); };
  BtnEnregistrer.sur_clic = [this] { BtnEnregistrerClick(); };
  CheckBoxTous.sur_clic = [this] { CheckBoxTousClick(); };
}

// Resets the form for a new opening, then shows it. Everything is set before montrer_modal, as the
// form is reused and would otherwise show the previous extraction.
void TFicheExtraire::preparer() {
  std::string etat;
  classements_ = classements_extraction(etat);
  resultat_.clear();
  fixer_legende(texte_maj("extractXML"));
  LabelTitre.fixer_legende(texte_maj("extractXML"));
  LabelEtat.fixer_legende(majuscule_initiale(etat));
  RadioGroup1.fixer_legende(texte_maj("clas_utiliser"));
  RadioGroup1.vider();
  // Elements are added in the order of classements_, so that the selected index can be used
  // directly to find the ranking's key.
  for (const auto& c : classements_) RadioGroup1.ajouter_element(c.second);
  RadioGroup1.fixer_indice(classements_.empty() ? -1 : 0);
  LabeldeRang.fixer_legende(texte_maj("du_rang"));
  LabelaRang.fixer_legende(texte_maj("au_rang"));
  LabelAjouter.fixer_legende(texte_maj("ajouter"));
  CheckBoxTous.fixer_legende(texte_maj("toutes_cat_sexe"));
  CheckBoxTous.fixer_coche(true);
  LabelCategorie.fixer_legende(texte_maj("categorie"));
  for (const CaseCategorie& c : CATEGORIES) {
    (this->*c.boite).fixer_legende(texte_maj(c.categorie));
    (this->*c.boite).fixer_coche(true);
  }
  CheckHomme.fixer_legende(texte_maj("masculin"));
  CheckFemme.fixer_legende(texte_maj("feminin"));
  CheckHomme.fixer_coche(true);
  CheckFemme.fixer_coche(true);
  BtnExtraire.fixer_legende(texte_maj("extraire"));
  BtnEnregistrer.fixer_legende(texte_maj("enregistrer"));
  BtnEnregistrer.fixer_actif(false);
  Memo1.vider();
  // Created at the first opening only: later openings keep the numbers typed before, whereas the
  // boxes are all ticked again.
  if (!EditDeRang) {
    // The three number fields beside their labels, in the Tab order from, to, add.
    std::unique_ptr<Tedit_entier>* champs[] = {&EditDeRang, &EditARang, &EditAjouter};
    Etiquette* etiquettes[] = {&LabeldeRang, &LabelaRang, &LabelAjouter};
    std::vector<Controle*> ordre;
    for (int k = 0; k < 3; ++k) {
      *champs[k] = creer_edit_entier(this);
      (*champs[k])->fixer_limites(etiquettes[k]->gauche() + 110, etiquettes[k]->haut() - 2, 40, 18);
      ajouter(**champs[k]);
      ordre.push_back(champs[k]->get());
    }
    EditAjouter->fixer_saisie("0");
    fixer_ordre_tabulation(std::move(ordre));
  }
  // Brings the panel into line with the box just ticked, so the dialog opens with the categories
  // hidden.
  CheckBoxTousClick();
  montrer_modal();
}

void TFicheExtraire::CheckBoxTousClick() { Panel3.fixer_visible(!CheckBoxTous.coche()); }

// Clears the old result first, so that without a selected ranking (index −1) the preview is
// emptied and saving is disabled.
void TFicheExtraire::BtnExtraireClick() {
  ChoixExtraction choix;
  const int i = RadioGroup1.indice();
  resultat_.clear();
  if (i >= 0 && i < static_cast<int>(classements_.size())) {
    choix.classement = classements_[static_cast<size_t>(i)].first;
    choix.de_rang = nombre(EditDeRang.get());
    choix.a_rang = nombre(EditARang.get());
    choix.ajouter = nombre(EditAjouter.get());
    choix.toutes = CheckBoxTous.coche();
    // The boxes are read even while the panel is hidden; toutes travels with them in the same
    // choice.
    for (const CaseCategorie& c : CATEGORIES)
      if ((this->*c.boite).coche()) choix.categories.insert(c.categorie);
    choix.hommes = CheckHomme.coche();
    choix.femmes = CheckFemme.coche();
    resultat_ = extraire(choix);
  }
  afficher_extraction();
  BtnEnregistrer.fixer_actif(!resultat_.empty());
}

void TFicheExtraire::afficher_extraction() { Memo1.fixer_texte(texte_extraction(resultat_)); }

void TFicheExtraire::BtnEnregistrerClick() {
  if (resultat_.empty()) return;
  try {
    // If this throws, the error is noted and the dialog stays open with resultat_ intact, so the
    // user can try again.
    enregistrer_extraction(resultat_);
  } catch (const std::exception& e) {
    noter_exception_avalee("TFicheExtraire.BtnEnregistrerClick: " + std::string(e.what()));
    return;
  }
  fixer_resultat_modal(1);
  cacher();
}

// The single form, built at the first call and kept until the program ends.
TFicheExtraire& fiche_extraire() {
  static TFicheExtraire f;
  return f;
}

void installer_fenetre_extraction() {
  installer_dialogue_extraction([] { fiche_extraire().preparer(); });
}

}  // namespace valdore
