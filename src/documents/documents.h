// The documents subsystem's face to the rest of the program: the real ServicesDocuments,
// which opens every document of the competition in the document engine (and through it in
// the document window that start-up installs), and its installer.
//
// installer_documents() installs these services in place of the do-nothing default; start-up
// calls it once, before installer_fenetre_documents() (documents/windows) binds the window.
// The list-options dialog, model files and menus, the slide show and the composite document
// are not built yet: lire_info_liste confirms at once, the model menus stay empty.
#pragma once

#include "services/document_services.h"

namespace valdore {

class MoteurDocument;

class ServicesDocumentsReels : public ServicesDocuments {
 public:
  bool disponible() const override { return true; }
  void document(Alo* modele, Alo* parametres) override;
  void document_new(Alo* modele) override;
  void init_fenetre_documents() override;
  void liberer_modeles() override;
  Alo* modele_texte_defaut() override;
  Alo* modele_texte_placement() override;
  bool lire_info_liste(Alo* modele) override { return modele != nullptr; }
  std::string texte_ordre(Alo* cle_ordre) override;
};

// Installs the real document services (kept for the run).
void installer_documents();

}  // namespace valdore
