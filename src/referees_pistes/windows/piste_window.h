// The live window of one piste (TFichePiste): the fencers on the referee's right and left
// with their scores, lamps, cards and penalty cards, the chrono, the period or relay round,
// the priority and the apparatus state, the situation (piste, pool or table and bout, round,
// operating mode) and the buttons of the match flow. It shows the piste's state
// (referees_pistes/piste_state.h) and hands every button and menu item to the match flow by
// its component name; the two score entries run the state's change handler.
#pragma once

#include "platform/check_box.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "referees_pistes/piste_state.h"

namespace valdore {

class TFichePiste : public Fiche, public VuePiste {
 public:
  explicit TFichePiste(FichePiste& etat);

  FichePiste& etat;
  Panneau PanelAcquiAuto{"PanelAcquiAuto"}, PanelTir1{"PanelTir1"}, PanelTir2{"PanelTir2"},
      PanelChrono{"PanelChrono"}, PanelInfos{"PanelInfos"}, PanelFonc{"PanelFonc"},
      PanelInfoTir1{"PanelInfoTir1"}, PanelInfoTir2{"PanelInfoTir2"};
  // The apparatus: its connection, its error, and what it reports of each side.
  Etiquette LabelAPP{"LabelAPP"}, LabelConAPP{"LabelConAPP"}, NomDteRetourAPP{"NomDteRetourAPP"},
      NomGcheRetourAPP{"NomGcheRetourAPP"}, LabelVicDte{"LabelVicDte"},
      LabelVicGche{"LabelVicGche"}, LabelArbiDte{"LabelArbiDte"}, LabelArbiGche{"LabelArbiGche"},
      LabelCas{"LabelCas"}, LabelSituationVLD{"LabelSituationVLD"},
      LabelAttentePpal{"LabelAttentePpal"}, LabelPD{"LabelPD"}, LabelPG{"LabelPG"};
  ZoneSaisie EditScoreAPPD{"EditScoreAPPD"}, EditScoreAPPG{"EditScoreAPPG"};
  Etiquette LabelDte{"LabelDte"}, LabelGche{"LabelGche"}, LampeVerte{"LampeVerte"},
      LampeRouge{"LampeRouge"}, LampeBD{"LampeBD"}, LampeBG{"LampeBG"}, LabelChrono{"LabelChrono"},
      LabelRound{"LabelRound"}, LabelPriorite1{"LabelPriorite1"}, LabelPriorite2{"LabelPriorite2"},
      LabelEtat{"LabelEtat"}, LabelErreur{"LabelErreur"}, LabelPiste{"LabelPiste"},
      LabelPoulTab{"LabelPoulTab"}, LabelRoundMem{"LabelRoundMem"}, LabelFonc{"LabelFonc"},
      NomDtePiste{"NomDtePiste"}, NomGchePiste{"NomGchePiste"}, NatDte{"NatDte"},
      NatGche{"NatGche"}, LabelTirDte{"LabelTirDte"}, LabelTirGche{"LabelTirGche"};
  Panneau PanCartJD{"PanCartJD"}, PanCartRD{"PanCartRD"}, PanPCartD{"PanPCartD"},
      PanCartJG{"PanCartJG"}, PanCartRG{"PanCartRG"}, PanPCartG{"PanPCartG"};
  ZoneSaisie SpinEditDte{"SpinEditDte"}, SpinEditGche{"SpinEditGche"};
  Bouton BtnManuAuto{"BtnManuAuto"}, BtnFinMatch{"BtnFinMatch"}, BtnMatchSuiv{"BtnMatchSuiv"};
  Menu MenuPiste{"MenuPiste"};
  // The mirror of what the piste screen shows (values as last sent on the screen port), the
  // screen port's button and label, and the screen commands.
  Panneau PanelEcranPiste{"PanelEcranPiste"};
  Etiquette NoEPG{"NoEPG"}, NomEPG{"NomEPG"}, NatEPG{"NatEPG"}, NoEPD{"NoEPD"}, NomEPD{"NomEPD"},
      NatEPD{"NatEPD"}, LabelChronoEP{"LabelChronoEP"}, LabelRoundEP{"LabelRoundEP"},
      LabelPrioEP_G{"LabelPrioEP_G"}, LabelPrioEP_D{"LabelPrioEP_D"},
      LabelPortEcran{"LabelPortEcran"};
  ZoneSaisie EditScoreEPG{"EditScoreEPG"}, EditScoreEPD{"EditScoreEPD"};
  Panneau LampeRougeEP{"LampeRougeEP"}, LampeVerteEP{"LampeVerteEP"}, LampeB_EP_G{"LampeB_EP_G"},
      LampeB_EP_D{"LampeB_EP_D"}, PanCartJG_EP{"PanCartJG_EP"}, PanCartRG_EP{"PanCartRG_EP"},
      PanCartJD_EP{"PanCartJD_EP"}, PanCartRD_EP{"PanCartRD_EP"};
  Bouton BtnConnexionEcran{"BtnConnexionEcran"}, BtnRafraichir{"BtnRafraichir"},
      BtnClear{"BtnClear"}, BtnPUB{"BtnPUB"};
  CaseACocher CheckFinale{"CheckFinale"};

  void rafraichir() override;
  void montrer() override { Fiche::montrer(); }
  void cacher() override { Fiche::cacher(); }
  Couleur couleur_infos() const override { return PanelInfoTir1.couleur(); }
  // The window texts of the language.
  void textes_fenetre_piste();
  // The layout for an operator seated on the other side of the piste: the right fencer's
  // panels at the left edge and the left fencer's at the right (InverserLapiste1). The
  // competitors' sides do not change.
  void inverser_la_piste();
  bool piste_inversee() const { return miroir_; }

 private:
  void disposer();
  void construire_ecran();
  void afficher_miroir();
  bool en_affichage_ = false;
  bool miroir_ = false;
};

// Puts the piste windows and the piste-and-time window behind their seams (start-up).
void installer_fenetres_pistes();

}  // namespace valdore
