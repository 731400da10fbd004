// The chat window of the station (TFicheChat, "Envoi d'un message"): the messages sent and
// received, one after another, and the lines being typed. "Envoyer" sends them (to the main
// computer from an auxiliary station, to every announced auxiliary from the main computer)
// and shows the station's own copy; a received message shows the window with an aqua
// background until "Fond blanc" is pressed; "Effacer" empties the exchange.
#pragma once

#include "network/chat.h"
#include "network/endpoint.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"

#include <functional>
#include <string>

namespace valdore {

class TFicheChat : public Fiche {
 public:
  // The station's endpoint and what the chat needs of the station (the program's, or a
  // stand-in station's).
  explicit TFicheChat(PointReseau& point, std::function<PosteChat()> poste = poste_chat_programme);

  Panneau PanelHaut{"PanelHaut"}, PanelEnvoi{"PanelEnvoi"};
  BoutonCommande BtnEffacer{"BtnEffacer"}, Button1{"Button1"}, BtnEnvoyer{"BtnEnvoyer"};
  Memo MemoChat{"MemoChat"}, MemoSaisieChat{"MemoSaisieChat"};

  // A chat text (its tag first) added to the exchange: a blank line, then each of its
  // "|"-separated pieces on a line; a received one turns the background aqua. The window
  // is shown.
  void afficher_message_chat(const std::string& texte, bool recu);

 private:
  void FormResize();

  PointReseau& point_;
  std::function<PosteChat()> poste_;
};

// The run's window, over the program's endpoint.
TFicheChat& fenetre_chat_programme();

}  // namespace valdore
