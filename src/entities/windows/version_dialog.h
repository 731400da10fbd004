// The version dialog of the official-rules mode (TFicheVersionDocu): the document's title and
// subtitle, its version number and date, the modifications logged since that version (or
// all of them), and the buttons to pass to the next number or to fold the modifications into
// a number typed. installer_fenetres_entites installs it as the model's version dialog
// (entities/document_versions.h).
#pragma once

#include "entities/document_versions.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"

#include <optional>
#include <string>

namespace valdore {

class TFicheVersionDocu : public Fiche {
 public:
  TFicheVersionDocu();

  Panneau Panel1{"Panel1"};
  Etiquette Label0{"Label0"}, Label1{"Label1"}, Label2{"Label2"}, Label4{"Label4"},
      Label5{"Label5"}, Label6{"Label6"}, Label3{"Label3"};
  BoutonCommande BtnModifs{"BtnModifs"}, BtnOk{"BtnOk"};
  Memo Memo1{"Memo1"};
  Panneau Panel2{"Panel2"};
  BoutonCommande BtnNewVersion{"BtnNewVersion"}, BtnMAJversion{"BtnMAJversion"};

  std::string nom_log;
  int numero = 0;
  double date = 0;
  bool toutes = false;

  // The captions: the document's title and subtitle, the version line, the fixed texts.
  void traduire(const std::string& titre, const std::string& sous_titre,
                const std::string& version);
  void remplir();
  void BtnModifsClick();
  void BtnMAJversionClick();
};

// Shows the dialog modally for the version: the next number (new version), the number
// typed, or none (closed with OK).
std::optional<int> demander_version_document(const std::string& titre,
                                             const std::string& sous_titre,
                                             const std::string& nom_log,
                                             const VersionDocument& version);

}  // namespace valdore
