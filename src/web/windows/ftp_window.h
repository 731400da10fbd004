// The FTP settings window (TFTP_fiche), one for the run: the client program, the server's
// host, user, password and remote folder, and the buttons that switch FTP publication on
// and off and list the remote folder. The publication itself is web/ftp_publication.h.
//
// Security: the password field shows "*" for each character, and the window tells the user
// that FTP sends the password in clear over the network.
#pragma once

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "web/publication_services.h"

namespace valdore {

class TFicheFTP : public Fiche {
 public:
  explicit TFicheFTP(ServicesPublicationWeb& services);

  Panneau PanelLocal{"PanelLocal"}, PanelHost{"PanelHost"}, PanelActions{"PanelActions"},
      PanelPoulTab{"PanelPoulTab"};
  Etiquette Label12{"Label12"}, Label8{"Label8"}, Label9{"Label9"}, Label4{"Label4"},
      Label5{"Label5"}, Label6{"Label6"}, Label7{"Label7"}, Label13{"Label13"},
      LabelFTPactif{"LabelFTPactif"}, Label2{"Label2"}, LabelReste{"LabelReste"},
      LabelPasseEnClair{"LabelPasseEnClair"};
  ZoneSaisie EditAppliFTP{"EditAppliFTP"}, EditHost{"EditHost"}, EditUser{"EditUser"},
      EditPass{"EditPass"}, EditRepDistant{"EditRepDistant"};
  BoutonCommande BtnParcourir{"BtnParcourir"}, BtnActiver{"BtnActiver"},
      BtnDesactiver{"BtnDesactiver"}, BtnListe{"BtnListe"}, BtnSpecial{"BtnSpecial"};

  // Shows the window (its fields loaded at the first showing after a reset).
  void montrer_fiche();
  // The buttons follow the FTP switch.
  void maj_boutons();
  // Closes the window when shown, switches FTP off; the fields are loaded at the next showing.
  void desactiver();
  // The fields are loaded again at the next showing (a competition opened or closed).
  void recharger_champs() { champs_a_charger_ = true; }

 private:
  void construire();
  void FormActivate();
  void FormClose();
  void lire_champs();
  void BtnParcourirClick();
  void BtnActiverClick();

  ServicesPublicationWeb& services_;
  bool champs_a_charger_ = true;
  bool connexion_notee_ = false;
};

// The run's window, over the run's web services.
TFicheFTP& fenetre_ftp_programme();
// Registers the window with the web services (start-up): the FTP commands of the menus open
// it; it follows FTP being switched off by an HTTP connection or a competition closed.
void installer_fenetre_ftp();

}  // namespace valdore
