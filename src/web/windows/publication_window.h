// The publication window (THTTP_fiche), one for the run: the connection fields and button of
// the web service, the three publication switches (pages, live bouts, web data), the two
// publication logs, and the menus of page publication, web data and web entry, live bouts and
// the settings (login by web identifier, the service's address, the referee shown on the
// pages, the durations and the HTTP time-out).
//
// It writes what is typed into the connection state (web/web_connection.h) and follows that
// state through maj_boutons; the connection itself, the pages, the live bouts and the options
// are the web library's. While connected, its 200 ms timer (TimerHTTP) shows the waiting
// counts of the page queue and of the live-match queue. The two logs share the central panel
// through a splitter (the pages log keeps its share of the height when the window is resized,
// never below 60 pixels). The buttons of the service's pages open them in the browser through
// the desktop service. The parts of publishing still to come (the data-record upload) tell the
// user they are not available.
//
// Security: the password field shows "*" for each character, and the referees' initial web
// password is never shown in a caption (a placeholder names it).
#pragma once

#include "platform/clock.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "platform/splitter.h"
#include "web/publication_services.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheHTTP : public Fiche {
 public:
  explicit TFicheHTTP(ServicesPublicationWeb& services);
  ~TFicheHTTP() override;

  Menu MainMenu1{"MainMenu1"};
  ElementMenu *MenuWebHTTP = nullptr, *MenuActiverHTML_O_N = nullptr,
              *EnvoyertouslesfichiersHTML1 = nullptr, *ViderFileFichiers1 = nullptr;
  ElementMenu *MenuBrivo = nullptr, *MenuActiverBRIVO_O_N = nullptr,
              *Uploadallthecompetitiondata1 = nullptr, *titre_reception1 = nullptr,
              *quienvoie1 = nullptr, *passe_arbitres1 = nullptr, *quellesdonnees1 = nullptr,
              *compositionquipesparcapitaine1 = nullptr,
              *Deletethecompetitioncloseconnection1 = nullptr;
  ElementMenu *MenuLIVE = nullptr, *MenuActiverLIVE_O_N = nullptr, *ViderFileMatchs1 = nullptr,
              *Refreshperiod1 = nullptr, *DelaySuppressfinishedmatches1 = nullptr,
              *Suppressfinishedmatches1 = nullptr, *Suppressfinishedmatches2 = nullptr;
  ElementMenu *MenuParamHTTP = nullptr, *ConnectwithBrivoId1 = nullptr,
              *MenuConnexion_valdore_service = nullptr, *MenuAutreConnexion = nullptr,
              *ArbitresToujouts1 = nullptr, *Arbitrequandlematchestcommence1 = nullptr,
              *delaientreenvoisfichiers1 = nullptr, *tempsmaxicom2 = nullptr,
              *VoircompteurIdHTTPcreate1 = nullptr;

  Panneau PanelConnexion{"PanelConnexion"}, PanelLogin{"PanelLogin"},
      PanelMatchEnCours{"PanelMatchEnCours"}, PanelEnCoursHTTP{"PanelEnCoursHTTP"},
      PanelCentral{"PanelCentral"}, PanelFichiersPere{"PanelFichiersPere"},
      PanelFichiers{"PanelFichiers"}, PanelBrivoPere{"PanelBrivoPere"}, PanelBrivo{"PanelBrivo"};
  Etiquette LabelSiteWeb{"LabelSiteWeb"}, LabelUrlSiteWeb{"LabelUrlSiteWeb"},
      LabelOrganismeFichier{"LabelOrganismeFichier"}, LabelPassFichier{"LabelPassFichier"},
      LabelEventFichier{"LabelEventFichier"}, LabelCompeFichier{"LabelCompeFichier"},
      LabelBrivoID{"LabelBrivoID"}, LabelMatchsHTTP{"LabelMatchsHTTP"},
      LabelOFFlive{"LabelOFFlive"}, LabelAttenteMatch{"LabelAttenteMatch"},
      LabelFichiersHTTP{"LabelFichiersHTTP"}, LabelOFFfichiers{"LabelOFFfichiers"},
      LabelAttenteFichiers{"LabelAttenteFichiers"}, LabelBrivo{"LabelBrivo"},
      Label_pas_de_reception{"Label_pas_de_reception"}, LabelOFFbrivo{"LabelOFFbrivo"};
  ZoneSaisie EditOrganisme{"EditOrganisme"}, EditPass{"EditPass"}, EditEvent{"EditEvent"},
      EditCompe{"EditCompe"}, EditBrivoID{"EditBrivoID"};
  BoutonCommande BtnConnexionWeb{"BtnConnexionWeb"}, BtnOrgansimConnect{"BtnOrgansimConnect"},
      BtnSiteWebMatchs{"BtnSiteWebMatchs"}, BtnSiteWebFichiers{"BtnSiteWebFichiers"},
      BtnEffaceMemo1{"BtnEffaceMemo1"}, BtnSiteWebBrivo{"BtnSiteWebBrivo"},
      BtnStatsCompe{"BtnStatsCompe"}, BtnSiteWebAssistant{"BtnSiteWebAssistant"},
      SpeedButton1{"SpeedButton1"};
  Memo MemoFichiersWeb{"MemoFichiersWeb"}, MemoBrivo{"MemoBrivo"};
  Separateur SplitterHTTP{"SplitterHTTP"};
  Minuterie TimerHTTP{200};
  // The pages log's share of the central panel's height, per cent.
  int part_fichiers() const { return part_fichiers_; }

  // Shows the window (its first showing after a closed competition reloads the fields).
  void montrer_fiche_http();
  // The controls follow the connection state.
  void maj_boutons();
  // The waiting counters of the page queue and of the live-match queue (TimerHTTP's step).
  void maj_compteurs();
  // The competition closed: the window closes and reloads its fields at its next showing.
  void oublier_competition();
  // The service's address in its label, and the panel's colour for a special one.
  void afficher_serveur();
  // The login by web identifier, or by organisation, event and competition.
  void choisir_connexion_id_brivo(bool on);
  // The web data switch (stored in the competition on a main or standalone computer).
  void activer_envoi_brivo(bool on);

 private:
  void construire_menus();
  void construire_controles();
  void brancher();
  void activer();
  void premiere_activation();
  void textes();
  void ouvrir_menu_web();
  void ouvrir_menu_brivo();
  void ouvrir_menu_live();
  void ouvrir_menu_parametres();
  void basculer_html();
  void basculer_live();
  void autre_serveur();
  void cliquer_connexion();
  void brancher_live();
  void brancher_pages_web();
  void redimensionner();
  void voir_compteurs_http();

  ServicesPublicationWeb& services_;
  bool premiere_ = true;
  int part_fichiers_ = 45;
};

// The run's window, over the run's web services.
TFicheHTTP& fenetre_http_programme();
// Registers the window with the web services (start-up): the web commands open it, its memos
// take the logs, it follows the connection and closes with the competition.
void installer_fenetre_http();

}  // namespace valdore
