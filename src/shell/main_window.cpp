#include "shell/main_window.h"

#include "base/code_page.h"
#include "shell/new_competition.h"
#include "ui/help_window.h"
#include "base/texts.h"
#include "shell/file_commands.h"

namespace valdore {

namespace {

// The set of letters that no accelerator takes, at the start of each group of captions.
const char* const LETTRES_EXCLUES = " -_'\".,;:!*";

// First letter in capitals, as texte_maj does for a key.
std::string capitale(std::string t) {
  if (!t.empty() && alphabet_latin() && majuscules_automatiques()) t[0] = majuscule_car(t[0]);
  return t;
}

}  // namespace

TFicheAppli::TFicheAppli(bool mode_diapo) : Fiche("TFicheAppli"), mode_diapo_(mode_diapo) {
  fixer_limites(20, 20, 1200, 720);
  Fichier1 = &MainMenu1.ajouter("Fichier1", "");
  Nouvellecomptition1 = &Fichier1->ajouter("Nouvellecomptition1", "");
  Nouvellecomptition1->sur_clic = [] { NouvellecomptitionClick(); };
  Nouvellecomptition1->fixer_visible(!mode_diapo);
  Quitter1 = &Fichier1->ajouter("Quitter1", "");
  Quitter1->sur_clic = [this] { Quitter1Click(); };
  Mode1 = &MainMenu1.ajouter("Mode1", "");
  Communication1 = &MainMenu1.ajouter("Communication1", "");
  Comptition1 = &MainMenu1.ajouter("Comptition1", "");
  Tables1 = &MainMenu1.ajouter("Tables1", "");
  Documents1 = &MainMenu1.ajouter("Documents1", "");
  HTML1 = &MainMenu1.ajouter("HTML1", "");
  MenuWeb = &MainMenu1.ajouter("MenuWeb", "");
  MenuORIS = &MainMenu1.ajouter("MenuORIS", "");
  fenetres1 = &MainMenu1.ajouter("fenetres1", "");
  Aide1 = &MainMenu1.ajouter("Aide1", "");
  general1 = &Aide1->ajouter("general1", "");
  general1->sur_clic = [this] { aide(mode_diapo_ ? "##aide_diapovaldore_gene" : "##aide_valdore_gene"); };
  contexte1 = &Aide1->ajouter("contexte1", "");
  contexte1->sur_clic = [] { aide("##aide_valdore_contexte"); };
  tables1 = &Aide1->ajouter("tables1", "");
  tables1->sur_clic = [] { aide("##aide_tables"); };
  Documentation1 = &Aide1->ajouter("Documentation1", "");
  Documentation1->sur_clic = [] { valdore::Documentation1Click(); };
  fixer_menu_principal(&MainMenu1);
  installer_commandes_fichier(*this);
  init_captions();
}

TFicheAppli::~TFicheAppli() { retirer_commandes_fichier(*this); }

void TFicheAppli::init_captions() {
  // Product title by station role (auxiliary, multi-competition and remote-controlled modes
  // come with the station roles).
  titre_produit_ = mode_diapo_ ? "DiapoValdore" : "Valdore";
  // No competition open: the caption is the product title.
  fixer_legende(titre_produit_);

  // Top-level menus: unique accelerators among them.
  std::string lettres = LETTRES_EXCLUES;
  Fichier1->fixer_legende(texte_menu("fichier", lettres));
  Mode1->fixer_legende(texte_menu("mode_vld", lettres));
  Communication1->fixer_legende(texte_menu("reseau", lettres));
  Comptition1->fixer_legende(texte_menu("competition", lettres));
  Tables1->fixer_legende(ajouter_raccourci(capitale(texte_pluriel("table")), lettres));
  Documents1->fixer_legende(mode_diapo_ ? texte_menu("affichage", lettres) : texte_menu("document", lettres));
  HTML1->fixer_legende(texte_menu("HTML", lettres));
  MenuWeb->fixer_legende(texte_menu("web", lettres));
  MenuORIS->fixer_legende(ajouter_raccourci("ORIS", lettres));
  fenetres1->fixer_legende(ajouter_raccourci(majuscules(texte_pluriel("fenetre")), lettres));
  Aide1->fixer_legende(texte_menu("aide", lettres));
  std::string lettres_aide = LETTRES_EXCLUES;
  general1->fixer_legende(texte_menu("aide_generale", lettres_aide));
  contexte1->fixer_legende(texte_menu("aide_contextes", lettres_aide));
  tables1->fixer_legende(texte_menu("aide_tableaux", lettres_aide));
  Documentation1->fixer_legende(texte_menu("documentation", lettres_aide));

  // Quit: the text, then the product title up to its first "(".
  std::string lettres_fichier = LETTRES_EXCLUES;
  Nouvellecomptition1->fixer_legende(texte_menu("nouvelle_competition", lettres_fichier));
  Quitter1->fixer_legende(
      ajouter_raccourci(texte("justequitter") + " " + titre_produit_.substr(0, titre_produit_.find('(')), lettres_fichier));
  legendes_commandes_fichier(*this);

  // The HTML menu is not offered on a display station.
  HTML1->fixer_visible(!mode_diapo_);
  // State with no competition open: the competition, documents, HTML and ORIS menus are
  // disabled and the web menu is hidden.
  Comptition1->fixer_actif(false);
  Documents1->fixer_actif(false);
  HTML1->fixer_actif(false);
  MenuORIS->fixer_actif(false);
  MenuWeb->fixer_visible(false);
}

void TFicheAppli::Quitter1Click() {
  // With no competition open, closing is always allowed.
  fermer();
}

}  // namespace valdore
