// The documents subsystem's face to the rest of the program: the real ServicesDocuments,
// which opens every document of the competition in the document engine (and through it in
// the document window that start-up installs), and its installer.
//
// installer_documents() installs these services in place of the do-nothing default; start-up
// calls it once, before installer_fenetre_documents() (documents/windows) binds the window.
// The model files of each document type are here (documents/model_files.h), and the built-in
// default models (documents/default_models.h); the model part of the document menus is built
// by the windows layer, which installs it here (until then the menus list no model).
// The dialogs of the list options, the match-sheet selection and the composite document
// belong to the windows layer, which installs them here (until then lire_info_liste
// confirms at once and the match-sheet selection takes the model as it is).
#pragma once

#include "services/document_services.h"

#include <functional>

namespace valdore {

class MoteurDocument;

class ServicesDocumentsReels : public ServicesDocuments {
 public:
  bool disponible() const override { return true; }
  bool modeles_disponibles() const override { return true; }
  Alo* charger_fichier_modele(const std::string& dossier, const std::string& fichier) override;
  // Through modele_de_menu (nil without it).
  Alo* charger_modele_menu(ElementMenu& element, Alo* type) override;
  // The remembered sub-folder of the type is used when the caller gives none, and updated.
  Alo* choisir_modele(Alo* type, const std::string& fichier_retenu) override;
  // Through remplir_menu_modeles, with the remembered sub-folder when the caller gives none
  // (nothing without it).
  void maj_menu_modeles(Fiche& fenetre, ElementMenu& element, Alo* type,
                        const std::string& fichier_retenu) override;
  // Through the display scripts' remote model (documents/display_scripts.h).
  using ServicesDocuments::charger_modele_web_et_appliquer;
  void charger_modele_web_et_appliquer(const std::string& nom, bool charger) override;
  // The remote control asked for another placement: while the document window shows a
  // document (document_montre, the windows layer's), the remote model fetched last is shown
  // again, and the window takes the new placement as it opens.
  void charger_modele_web_et_appliquer() override;
  void document(Alo* modele, Alo* parametres) override;
  void document_new(Alo* modele) override;
  void init_fenetre_documents() override;
  void liberer_modeles() override;
  Alo* modele_texte_defaut() override;
  Alo* modele_texte_placement() override;
  Alo* modele_defaut(const std::string& nom) override;
  void modele_tableau_defaut(Symbole* symbole, int colonnes) override;
  int nb_colonnes_tableaux(Alo* zones) override;
  bool lire_info_liste(Alo* modele) override {
    if (!modele) return false;
    return dialogue_info_liste ? dialogue_info_liste(modele) : true;
  }
  bool choisir_feuilles_match(Alo* modele) override {
    if (!modele) return false;
    return dialogue_feuilles_match ? dialogue_feuilles_match(modele) : true;
  }
  bool document_global_en_cours() override;
  void raz_document_global() override;
  void ouvrir_document_global() override;
  std::string texte_ordre(Alo* cle_ordre) override;
  bool commande_page_distante(const std::string& argument) override;
  bool scripts_disponibles() const override { return true; }
  bool verifier_script(Alo* script) override;
  // The periodic run of the current script (main timer): not while a dialog is open.
  void executer_script() override;
  void demarrer_script(Alo* script) override;
  std::string cle_bannieres_defaut() override;
  // The settings window belongs to the document window's layer, which installs it here.
  bool reglages_disponibles() const override { return static_cast<bool>(afficheur_reglages); }
  void afficher_reglages(Alo* modele, bool avec_impression) override {
    if (afficheur_reglages) afficheur_reglages(modele, avec_impression);
  }
  std::function<void(Alo*, bool)> afficheur_reglages;
  void montrer_fenetre_message() override {
    if (fenetre_message) fenetre_message();
  }
  void montrer_message_diapo() override;
  // The display-message window, installed with the document window.
  std::function<void()> fenetre_message;
  // The message confirmed and not yet shown, and the showing of it (the document window).
  std::function<bool()> message_en_attente;
  std::function<void()> ouvrir_message;
  std::function<bool()> document_montre;
  // The dialogs of the windows layer: list options, match-sheet selection, composite window.
  std::function<bool(Alo*)> dialogue_info_liste, dialogue_feuilles_match;
  std::function<void()> fenetre_document_global;
  // The model part of the document menus (the windows layer): the items of the model files of
  // a type's sub-folder put again after the menu's fixed items, and the model an item names.
  std::function<void(Fiche& fenetre, ElementMenu& menu, const std::string& type,
                     const std::string& sous_dossier)>
      remplir_menu_modeles;
  std::function<Alo*(ElementMenu& element, const std::string& type)> modele_de_menu;
};

// The real services installed by installer_documents (nullptr before).
ServicesDocumentsReels* services_documents_reels();

// Installs the real document services (kept for the run).
void installer_documents();

}  // namespace valdore
