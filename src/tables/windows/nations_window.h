// The nations ranking window (TFicheClasNat): the titles of the page, the choice of the
// ranking type and method, the number of fencers counted per nation, the buttons that load
// the result folder and make the ranking, and the result area. The ranking itself and its
// page are tables/nations_ranking.h; this window gathers the choices and shows the result.
#pragma once

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"
#include "tables/nations_ranking.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheClasNat : public Fiche {
 public:
  TFicheClasNat();

  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"};
  Memo MemoEntete{"MemoEntete"};
  GroupeRadio RadioGroupType{"RadioGroupType"};
  GroupeRadio RadioMethode{"RadioMethode"};
  ZoneSaisie Edit1{"Edit1"};
  BoutonCommande Button2{"Button2"}, Button1{"Button1"};
  Memo Memo1{"Memo1"};

  // Hides the titles and shows the window (not modal).
  void ouvrir();
  // "Charger": the open dialog in "Clasmt-Nations" under the competitions folder (or that
  // folder), then the chosen file's folder loaded.
  void Button2Click();
  // Loads the result files of the folder, its titles file when present, refreshes the titles.
  void charger_dossier(const std::string& dossier);
  // "Faire le classement": the ranking, the result area, the page (through the save dialog)
  // and the result lines beside it as ".txt".
  void Button1Click();
  void RadioGroupTypeClick();
  void RadioMethodeClick();
  void Edit1Change();
  // Writes the titles to "titresClasNations.txt" in the result folder.
  void FormClose();

  MethodeNations methode() const;
  int nombre_tireurs() const;
  const std::string& dossier_resultats() const { return dossier_; }
  const std::vector<std::string>& fichiers() const { return fichiers_; }

 private:
  void rafraichir_titres();
  std::string dossier_;
  std::vector<std::string> fichiers_;
};

}  // namespace valdore
