// The main computer's reception window (TFicheReception): what comes in from the auxiliary
// stations. The bouts in progress they send (in the grid, by phase and match number, a row
// leaving once the bout has a winner; or only the last one in a line of text), the reception
// log, the counters of the result intake and of the data service, the queue limit, and the
// policy telling every auxiliary when to send the state of its running bouts.
//
// It reads and resets the intake's counters and the endpoint's count of other datagrams; it
// asks the user only for the queue limit (through the interaction port). "CHAT" opens the
// chat of the stations as the piste table's does (services_reseau().ouvrir_chat()).
#pragma once

#include "lang/values.h"
#include "network/data_service.h"
#include "network/endpoint.h"
#include "network/result_intake.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

#include <cstdint>
#include <functional>
#include <string>

namespace valdore {

class TFicheReception : public Fiche {
 public:
  TFicheReception(ReceptionResultats& reception, PointReseau& point, ServiceDonnees& service);
  ~TFicheReception() override;

  Menu MainMenu1{"MainMenu1"};
  ElementMenu* MeParameters = nullptr;
  ElementMenu* MeEmptytheQueueLimit = nullptr;
  ElementMenu* emptythequeuenow1 = nullptr;
  ElementMenu* Feireerreur1 = nullptr;
  ElementMenu* Faireerreurtoplevel1 = nullptr;
  Panneau Panel1{"Panel1"}, Panel4{"Panel4"}, Panel2{"Panel2"}, Panel3{"Panel3"};
  GrilleTexte StringGrid1{"StringGrid1"};
  Memo MemoListe{"MemoListe"}, Memo1{"Memo1"};
  Etiquette LabelUDPparSec{"LabelUDPparSec"}, LabelTotalUDP{"LabelTotalUDP"},
      LabelReceivedUDPps{"LabelReceivedUDPps"}, LabelTreatedUDPps{"LabelTreatedUDPps"},
      LabelAttenteUDP{"LabelAttenteUDP"}, LabelUDP{"LabelUDP"}, LabelDeletedUDP{"LabelDeletedUDP"},
      LabelPertesUDP{"LabelPertesUDP"}, OtherUDPtitre{"OtherUDPtitre"},
      OtherUDPtotal{"OtherUDPtotal"}, OthersParSec{"OthersParSec"},
      AttenteDemandeClient{"AttenteDemandeClient"}, ClassesDemandeClient{"ClassesDemandeClient"},
      LabelMessage{"LabelMessage"}, LabelPilotage{"LabelPilotage"}, LabelEnvoyer{"LabelEnvoyer"};
  BoutonCommande BtnRAZ{"BtnRAZ"}, ButtonClear0{"ButtonClear0"}, ButtonSupprFini{"ButtonSupprFini"},
      ButtonSupprAll{"ButtonSupprAll"}, Button3{"Button3"}, BtnChat{"BtnChat"};
  CaseACocher CheckBoxTable{"CheckBoxTable"};
  ListeDeroulante ComboQuandEnvoyer{"ComboQuandEnvoyer"};

  // The translated texts (start-up, and a language change).
  void init_textes_reception();
  // The counters (every 200 ms from the main timer); the rates are those of the last second.
  void maj_compteurs_udp();
  // A bout received from an auxiliary (pool or table): its row, or the message line.
  void ajouter_match_recu(const std::string& phase, int numero, int round, Alo* score2, Alo* score1,
                          const std::string& statut, Alo* tireur2, Alo* tireur1);
  // Shown (not modally), its view made again.
  void montrer_reception();
  // The table view (grid) rather than the message line.
  bool mode_table() const { return mode_table_; }
  // The phases in descending order (tables phase of the formula); start-up wires it.
  std::function<bool()> phase_tableaux;

 private:
  void activer();
  void redimensionner();
  void ligne_journal(const std::string& ligne);
  void demander_limite();

  ReceptionResultats& reception_;
  PointReseau& point_;
  ServiceDonnees& service_;
  bool mode_table_ = false;
  int64_t dernier_ms_ = -1;
  long derniers_recus_ = 0, derniers_traites_ = 0, derniers_autres_ = 0;
};

// The run's window, over the program's result intake, endpoint and data service; made at its
// first use.
TFicheReception& fenetre_reception_programme();
// What start-up sets on the run's window: applied to it at once if it is made, else when it is.
void preparer_fenetre_reception_programme(std::function<void(TFicheReception&)> preparer);
// The run's window if it is made already, else null.
TFicheReception* fenetre_reception_si_faite();

// The phase name of a received bout as the grid shows it: lower case, "tableau préliminaire
// de" as "tab. prélim.", "tableau de" and "tableau" as "tab.", "poule no" as "poule", then
// a capital first letter.
std::string phase_abregee(const std::string& phase);

}  // namespace valdore
