// The apparatus simulator window of a piste (TFicheSimuAppPiste): it plays the piste's
// scoring apparatus. For a piste linked by IP it hands INFO, NEXT and PREV frames straight to
// the manager's Cyrano intake as if they came from the apparatus' address (nothing goes over
// the network); for a serial piste it puts the serial apparatus' frames into the piste's
// serial intake. Manual controls send single frames (scores, round, priority, cards, lamps,
// end of bout, swapped blocks, NEXT, PREV, a typed frame); "GO" runs whole bouts from a timer.
//
// The window names its piste and finds the piste's state again at every step: a piste gone
// (its windows made again) stops the timer, nothing is sent. The bout the piste shows comes
// back into the controls whenever the piste changes it (a new bout, a score set on the piste).
#pragma once

#include "network/apparatus_simulator.h"
#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace valdore {

class TFicheSimuAppPiste : public Fiche {
 public:
  explicit TFicheSimuAppPiste(const std::string& piste);
  ~TFicheSimuAppPiste() override;

  Panneau Panel1{"Panel1"}, PanelAuto{"PanelAuto"}, Panel2{"Panel2"}, Panel3{"Panel3"},
      Panel5{"Panel5"};
  Etiquette Label2{"Label2"}, Label3{"Label3"}, Label1{"Label1"}, Label4{"Label4"},
      LabelRound{"LabelRound"}, Label8{"Label8"}, LabelC{"LabelC"}, LabelP{"LabelP"};
  ZoneSaisie ScoreGauche{"ScoreGauche"}, ScoreDroite{"ScoreDroite"}, EditRound{"EditRound"},
      EditIP{"EditIP"};
  BoutonCommande Button4{"Button4"}, Button5{"Button5"}, Button6{"Button6"}, Button7{"Button7"},
      BtnRoundPlus{"BtnRoundPlus"}, BtnRoundMoins{"BtnRoundMoins"}, BtnRAZ{"BtnRAZ"},
      BtnEnvoiPannel{"BtnEnvoiPannel"};
  GroupeRadio RadioPriorite{"RadioPriorite"};
  // The card panels: C (card) and P (P-card) rows, G left and D right, J yellow, R red,
  // N black; each shows its count, a double click raises it.
  ZoneSaisie PanelCGJ{"PanelCGJ"}, PanelCGR{"PanelCGR"}, PanelCGN{"PanelCGN"}, PanelPGJ{"PanelPGJ"},
      PanelPGR{"PanelPGR"}, PanelPGN{"PanelPGN"}, PanelCDJ{"PanelCDJ"}, PanelCDR{"PanelCDR"},
      PanelCDN{"PanelCDN"}, PanelPDJ{"PanelPDJ"}, PanelPDR{"PanelPDR"}, PanelPDN{"PanelPDN"};
  // The card check boxes beside the card rows (yellow and red of each side): a click sends
  // the score frame.
  CaseACocher CheckCartJG{"CheckCartJG"}, CheckCartRG{"CheckCartRG"}, CheckCartJD{"CheckCartJD"},
      CheckCartRD{"CheckCartRD"};
  Etiquette Label6{"Label6"}, LabelParSeconde{"LabelParSeconde"}, LabelPeriode{"LabelPeriode"},
      Label7{"Label7"}, LabelChrono{"LabelChrono"};
  BoutonCommande BtnGoStop{"BtnGoStop"};
  ZoneSaisie EditPeriod{"EditPeriod"}, EditChrono{"EditChrono"};
  Etiquette Lampes{"Lampes"};
  CaseACocher LampeRouge{"LampeRouge"}, BlancGauche{"BlancGauche"}, LampeVerte{"LampeVerte"},
      Blancdroite{"Blancdroite"}, CheckRplaGche{"CheckRplaGche"}, CheckRplaDte{"CheckRplaDte"};
  BoutonCommande BtnEnvoi{"BtnEnvoi"};
  Etiquette LabelGcheSimuAPP{"LabelGcheSimuAPP"}, LabelDteSimuAPP{"LabelDteSimuAPP"};
  BoutonCommande BtnFinMatch{"BtnFinMatch"}, BtnInverser{"BtnInverser"}, BtnRivirer{"BtnRivirer"},
      BtnNext{"BtnNext"}, BtnPrev{"BtnPrev"};
  BoutonCommande BtnComposerEnvoyer{"BtnComposerEnvoyer"}, BtnComposer{"BtnComposer"},
      btnEnvoyer{"btnEnvoyer"};
  ZoneSaisie EditMessage{"EditMessage"};
  Minuterie TimerSimu;

  const std::string& piste() const { return piste_; }
  // The window's data shown again (what showing it does).
  void FormActivate();
  // "GO"/"STOP": the timer started or stopped.
  void BtnGoStopClick();
  bool en_marche() const { return TimerSimu.actif(); }
  // One tick of the timer (what it runs).
  void TimerSimuTimer();
  // The simulator's controls as values.
  EtatSimulateur etat() const;

 private:
  void poser_controles();
  void poser_cartes();
  void brancher();
  void mettre_textes();
  FichePiste* fiche_piste() const;
  void suivre_piste(FichePiste& f);
  void remettre_a_zero();
  void envoyerPanneau();
  void BtnEnvoiClick();
  void envoyer_info(bool fin, bool inverse);
  void remettre_intake(const std::string& trame, const std::string& adresse);
  void envoyer_court(bool next);
  void changer_score(ZoneSaisie& score, int delta);
  void changer_carton(ZoneSaisie& panneau, int maximum, bool pcarte, bool droite);
  void EditPeriodChange();
  void pas_automatique(FichePiste& f);
  void pas_serie();
  void compter_message();
  std::string adresse_source(const FichePiste& f) const;

  std::string piste_;
  bool remise_a_zero_ = false;
  int64_t dernier_next_ = 0, reference_cadence_ = 0, reference_chrono_ = 0;
  long compte_cadence_ = 0, tics_ = 0;
  PanneauSimulation vu_;  // what the piste last showed the simulator
};

// A new simulator window for the piste: the program's character set applied to it and all it
// holds (appliquer_charset_fiche), bound to the piste, in the colour of the piste window's
// fencer information panels (the style's when the piste has no window), the side labels
// empty.
std::unique_ptr<TFicheSimuAppPiste> ouvrir_simulateur(FichePiste& f);
// The simulator windows of the run, one per piste name, made on first use (ouvrir_simulateur);
// start-up installs them behind the apparatus link (simulateurs_pistes). Freed with
// fermer_simulateurs.
TFicheSimuAppPiste* simulateur_de_piste(const std::string& piste, bool creer);
void installer_simulateurs_pistes();
void fermer_simulateurs();

}  // namespace valdore
