/*
 * Lays out the FTP window, carries the settings between its fields and the FTP service's
 * parameters, and keeps the buttons in step with the service's switch. On activation the stored
 * parameters go into the fields, but only while champs_a_charger_ is set. In the other direction
 * lire_champs copies the fields back before a listing, a switching on or a closing, so the service
 * works with what is typed. Whatever changes the switch must be followed by maj_boutons, which
 * derives the visible controls from it.
 */
#include "web/windows/ftp_window.h"

#include "base/interaction.h"
#include "base/journal.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/colours_fonts.h"

#include <initializer_list>

namespace valdore {

// Only a reference to the services is kept, so they must outlive the window.
TFicheFTP::TFicheFTP(ServicesPublicationWeb& services) : Fiche("FTP_fiche"), services_(services) {
  fixer_taille(703, 435);
  construire();
  sur_activation = [this] { FormActivate(); };
  sur_fermeture = [this] { FormClose(); };
  BtnParcourir.sur_clic = [this] { BtnParcourirClick(); };
  BtnActiver.sur_clic = [this] { BtnActiverClick(); };
  BtnDesactiver.sur_clic = [this] {
    services_.arreter_ftp();
    maj_boutons();
  };
  // The fields are read first, so that the listing uses a folder or host changed since FTP was
  // switched on.
  BtnListe.sur_clic = [this] {
    lire_champs();
    services_.ftp().lister_distant();
  };
}

void TFicheFTP::construire() {
  for (Panneau* p : {&PanelLocal, &PanelHost, &PanelActions, &PanelPoulTab}) {
    ajouter(*p);
    p->fixer_alignement(Alignement::haut);
  }
  PanelLocal.fixer_hauteur(70);
  PanelHost.fixer_hauteur(170);
  PanelActions.fixer_hauteur(120);
  PanelPoulTab.fixer_alignement(Alignement::client);
  for (Controle* c :
       std::initializer_list<Controle*>{&Label12, &Label8, &EditAppliFTP, &BtnParcourir})
    PanelLocal.ajouter(*c);
  Label12.fixer_position(8, 6);
  Label8.fixer_position(24, 34);
  EditAppliFTP.fixer_limites(200, 30, 380, 24);
  BtnParcourir.fixer_limites(590, 29, 100, 26);
  PanelHost.ajouter(Label9);
  Label9.fixer_position(8, 6);
  struct Ligne {
    Etiquette* e;
    ZoneSaisie* z;
  };
  // The rows start at 30, 60, 90 and 120, which leaves y at 150; the warning below the last row
  // therefore sits at 152, inside the panel's 170.
  int y = 30;
  for (const Ligne& l : {Ligne{&Label4, &EditHost}, Ligne{&Label5, &EditUser},
                         Ligne{&Label6, &EditPass}, Ligne{&Label7, &EditRepDistant}}) {
    PanelHost.ajouter(*l.e);
    PanelHost.ajouter(*l.z);
    l.e->fixer_position(24, y + 4);
    l.z->fixer_limites(200, y, 380, 24);
    y += 30;
  }
  PanelHost.ajouter(LabelPasseEnClair);
  LabelPasseEnClair.fixer_position(200, y + 2);
  Police rouge;
  rouge.couleur = couleurs::rouge;
  LabelPasseEnClair.fixer_police(rouge);
  EditPass.fixer_caractere_masque('*');
  for (Controle* c : std::initializer_list<Controle*>{
           &Label13, &LabelFTPactif, &BtnActiver, &BtnDesactiver, &Label2, &BtnListe, &BtnSpecial})
    PanelActions.ajouter(*c);
  Label13.fixer_position(8, 6);
  LabelFTPactif.fixer_position(200, 6);
  Police bleue;
  bleue.couleur = couleurs::bleu;
  bleue.gras = true;
  LabelFTPactif.fixer_police(bleue);
  // Both buttons take the same rectangle; maj_boutons shows exactly one of them.
  BtnActiver.fixer_limites(24, 34, 160, 28);
  BtnDesactiver.fixer_limites(24, 34, 160, 28);
  Label2.fixer_position(200, 40);
  BtnListe.fixer_limites(24, 76, 160, 28);
  BtnSpecial.fixer_visible(false);
  PanelPoulTab.ajouter(LabelReste);
  LabelReste.fixer_position(8, 8);
}

// Runs at each activation of the window. The flag keeps a later activation, such as a return from
// another window, from overwriting text typed but not yet read; captions and buttons are refreshed
// every time.
void TFicheFTP::FormActivate() {
  if (champs_a_charger_) {
    ParametresFtp& p = services_.ftp().parametres;
    charger_parametres_ftp(p);
    EditAppliFTP.fixer_saisie(p.programme);
    EditHost.fixer_saisie(p.hote);
    EditUser.fixer_saisie(p.utilisateur);
    EditPass.fixer_saisie(p.passe);
    EditRepDistant.fixer_saisie(p.repertoire_distant);
    EditPass.prendre_focus();
    champs_a_charger_ = false;
  }
  fixer_legende(texte_maj("parametresFTP"));
  for (auto [e, cle] : {std::pair{&Label12, "machineLocale"},
                        {&Label8, "cheminFTPexe"},
                        {&Label9, "machineDistante"},
                        {&Label4, "hote"},
                        {&Label5, "user"},
                        {&Label6, "passwd"},
                        {&Label7, "repDistant"},
                        {&Label13, "actionsGene"},
                        {&LabelFTPactif, "FTPactif"},
                        {&Label2, "siActiveEchoue"},
                        {&LabelPasseEnClair, "ftp_passe_en_clair"}})
    e->fixer_legende(texte_maj(cle));
  for (auto [b, cle] : {std::pair{&BtnParcourir, "Parcourir"},
                        {&BtnActiver, "ActiverFTP"},
                        {&BtnDesactiver, "Desactiver"},
                        {&BtnListe, "ListeDistant"},
                        {&BtnSpecial, "specialPourHTTP"}})
    b->fixer_legende(texte_maj(cle));
  LabelReste.fixer_legende("");
  maj_boutons();
}

// The direct call fills the window even if showing it raises no activation event. If it does raise
// one, the second pass finds the flag down and leaves the fields alone.
void TFicheFTP::montrer_fiche() {
  montrer();
  FormActivate();
}

// Copies without checking; the parameters are validated in BtnActiverClick, before FTP is switched
// on.
void TFicheFTP::lire_champs() {
  ParametresFtp& p = services_.ftp().parametres;
  p.programme = EditAppliFTP.saisie();
  p.hote = EditHost.saisie();
  p.utilisateur = EditUser.saisie();
  p.passe = EditPass.saisie();
  p.repertoire_distant = EditRepDistant.saisie();
}

// The state of the switch is stored along with the fields.
void TFicheFTP::FormClose() {
  lire_champs();
  enregistrer_parametres_ftp(services_.ftp().parametres, services_.ftp().actif());
}

void TFicheFTP::BtnParcourirClick() {
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  d.titre = texte_maj("cheminFTPexe");
  d.nom_initial = EditAppliFTP.saisie();
  // A cancelled choice gives no value and leaves the field as it was. A chosen path reaches the
  // parameters at the next lire_champs.
  if (std::optional<std::string> choisi = choisir_nom_fichier(d))
    EditAppliFTP.fixer_saisie(*choisi);
}

void TFicheFTP::BtnActiverClick() {
  lire_champs();
  // Validation comes before the HTTP connection is cut, so that refused parameters leave that
  // connection running.
  if (!services_.ftp().parametres_valides(true)) return;
  if (services_.connecte_service_web()) {
    information(texte_maj("desactive_HTTP"));
    services_.connexion().couper_connexion();
  }
  // The listing shows at once whether the connection works.
  services_.ftp().activer();
  // Asks the service for its state again instead of assuming that the activation succeeded.
  maj_boutons();
}

void TFicheFTP::maj_boutons() {
  const bool on = services_.ftp().actif();
  BtnActiver.fixer_visible(!on);
  BtnDesactiver.fixer_visible(on);
  BtnListe.fixer_visible(on);
  PanelPoulTab.fixer_visible(on);
  LabelFTPactif.fixer_visible(on);
  // The flag is never lowered: switching on, off and on again writes one journal line for the run.
  if (on && !connexion_notee_) {
    connexion_notee_ = true;
    journal_info("connexion_FTP");
  }
}

// The window closes before FTP stops, so the closing handler stores the switch as it stood until
// then. The flag is raised last, so the next showing loads the parameters afresh.
void TFicheFTP::desactiver() {
  if (visible()) fermer();
  services_.arreter_ftp();
  champs_a_charger_ = true;
}

TFicheFTP& fenetre_ftp_programme() {
  static TFicheFTP f(services_publication_web());
  return f;
}

// Each slot fetches the window when it is called, so the first of these calls makes it, even one
// that only reports that FTP has stopped.
void installer_fenetre_ftp() {
  ServicesPublicationWeb& s = services_publication_web();
  s.montrer_ftp = [] { fenetre_ftp_programme().montrer_fiche(); };
  s.ftp_arrete = [] { fenetre_ftp_programme().maj_boutons(); };
  s.fermer_ftp = [] { fenetre_ftp_programme().desactiver(); };
}

}  // namespace valdore
