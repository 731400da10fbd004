// The small windows of the piste display program: the language window, the console of
// received texts, the about box and the port configuration window. They live in a namespace
// of their own: the tournament manager has windows of the same names (its about box, its
// network configuration), and a program or test may link both.
#pragma once

#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <functional>
#include <string>

namespace valdore::lumora {

class TFicheLangue : public Fiche {
 public:
  TFicheLangue();
  Etiquette Label1{"Label1"};
  GroupeRadio RGLangues{"RGLangues"};
  Bouton BtnOk{"BtnOk"}, BtnAnnuler{"BtnAnnuler"};
  // The chosen file name ("textes_fra.txt"...), kept when no item is chosen.
  std::string fichier_choisi;
  static const char* fichier_de(int item);
};

class TConsole : public Fiche {
 public:
  TConsole();
  Panneau Panel1{"Panel1"};
  Bouton Button1{"Button1"};
  Memo Memo1{"Memo1"};
  bool* montrer_messages = nullptr;
  // Adds a line when the received texts are shown: at most 100 lines, the two oldest go.
  void Ajouter(const std::string& texte);
};

class TFicheInfoWeb : public Fiche {
 public:
  TFicheInfoWeb();
  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"},
      Label5{"Label5"};
};

class TFicheConfig : public Fiche {
 public:
  TFicheConfig();
  Etiquette LabelNom{"LabelNom"}, LabelIP{"LabelIP"}, LabelPort{"LabelPort"};
  ZoneSaisie EditPort{"EditPort"};
  Bouton Button1{"Button1"}, BtnOK{"BtnOK"};
  // The port in use, and what opens a new one (true when it could be bound).
  std::function<int()> port;
  std::function<bool(int)> ouvrir;
  std::function<void()> apres_changement;
  void FormActivate();
  void Button1Click();
};

}  // namespace valdore::lumora
