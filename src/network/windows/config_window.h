// The configuration window of the station's network identity (TFicheConfig): the computer
// name, the local addresses, the UDP port, which the user may change (1 to 65535: the socket
// is made again on it, or the station is left without a port when it cannot be bound), an
// auxiliary station's way of sending results (its dialog reached by a button), and the
// settings of the two redirections of apparatus frames between copies of the program on one
// computer, which the endpoint applies.
//
// The two redirection panels stay hidden, as the window is laid out: closing the window
// rebuilds the endpoint's redirection settings from their controls, so they stay off unless
// a caller fills the controls. The user is spoken to only through the interaction port.
#pragma once

#include "network/endpoint.h"
#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <functional>

namespace valdore {

class TFicheConfig : public Fiche {
 public:
  explicit TFicheConfig(PointReseau& point);

  Panneau PanelInfoGene{"PanelInfoGene"}, Panel2{"Panel2"}, Panel3{"Panel3"}, Panel5{"Panel5"},
      Panel7{"Panel7"};
  Etiquette LabelNom{"LabelNom"}, LabelIP{"LabelIP"}, LabelPort{"LabelPort"},
      LabelEnvoiUDP{"LabelEnvoiUDP"}, LabelEnvoiUDP2{"LabelEnvoiUDP2"};
  ZoneSaisie EditPort{"EditPort"};
  BoutonCommande Button1{"Button1"}, Button2{"Button2"}, BtnOK{"BtnOK"};
  Etiquette Label1{"Label1"}, Label2{"Label2"}, LabelCompe{"LabelCompe"}, LabelId{"LabelId"},
      LabelPortRedir{"LabelPortRedir"}, Label5{"Label5"}, Label6{"Label6"},
      LabelPortSortie{"LabelPortSortie"};
  CaseACocher CheckBox1{"CheckBox1"}, CheckBox2{"CheckBox2"};
  ZoneSaisie EditCompe1{"EditCompe1"}, EditPort1{"EditPort1"}, EditCompe2{"EditCompe2"},
      EditPort2{"EditPort2"}, EditCompe3{"EditCompe3"}, EditPort3{"EditPort3"},
      EditPortSortie{"EditPortSortie"};

  // Shown modally with its data read again.
  void montrer_configuration();
  // The main window's banner shown again (start-up wires it to the main window, which reads
  // the station port); the sending-mode dialog of an auxiliary station, shown modally.
  std::function<void()> rafraichir_bandeau;
  std::function<void()> montrer_mode_envoi;

 private:
  void FormActivate();
  void Button1Click();
  void FormClose();
  void ajouter_redirection(ZoneSaisie& identifiant, ZoneSaisie& port);
  void poser_controles();
  void bandeau();

  PointReseau& point_;
};

// The run's window, over the program's endpoint; made at its first use.
TFicheConfig& fenetre_configuration_programme();
// What start-up sets on the run's window: applied to it at once if it is made, else when it is.
void preparer_fenetre_configuration_programme(std::function<void(TFicheConfig&)> preparer);

}  // namespace valdore
