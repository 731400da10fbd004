/*
 * Runs the modal settings dialog of one piste. parametrer() loads the piste's settings into p_,
 * copies them to the controls and waits; OK validates what was typed, and the settings are written
 * to the piste only once the dialog has closed with OK. The handlers share f_, the piste being
 * edited, which is set only while parametrer() runs, and p_, the working copy. Mode changes, port
 * connection and colour act during the dialog, so Cancel does not take them back.
 */
#include "referees_pistes/windows/piste_setup_window.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/messages.h"
#include "lang/values.h"
#include "platform/dialogs.h"
#include "platform/focus.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_state.h"
#include "referees_pistes/windows/piste_window.h"

#include <initializer_list>

namespace valdore {

namespace {
// Wraps a handler so that a std::exception ends in a log entry carrying the handler's name instead
// of leaving the click callback. Anything not derived from std::exception still passes through.
template <class F>
void garde(const char* ou, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("TFicheParaPiste.") + ou + ": " + e.what());
  }
}
}  // namespace

// Only builds, places and wires the controls; captions and values are set at each opening by
// parametrer().
TFicheParaPiste::TFicheParaPiste() : Fiche("TFicheParaPiste") {
  fixer_taille(440, 300);
  nomPiste1.fixer_position(10, 12);
  EditNomPiste.fixer_limites(90, 8, 200, 23);
  BtnCouleur.fixer_limites(300, 8, 120, 25);
  RadioGroupFonct.fixer_limites(10, 40, 280, 76);
  CheckBoxSortie.fixer_limites(300, 44, 120, 20);
  BtnOK.fixer_limites(300, 70, 120, 25);
  BtnAnnuler.fixer_limites(300, 98, 120, 25);
  BtnOK.fixer_defaut(true);
  BtnAnnuler.fixer_annulation(true);
  PanelAPP.fixer_limites(0, 124, 440, 64);
  // Both group boxes take the same rectangle of PanelAPP, which works because disposer_panneaux()
  // shows at most one of them.
  GroupBoxIP.fixer_limites(10, 0, 420, 60);
  GroupBoxComIn.fixer_limites(10, 0, 420, 60);
  LabelIP.fixer_position(10, 8);
  EditIP.fixer_limites(10, 26, 200, 23);
  LabelPortIp.fixer_position(220, 8);
  EditPortIp.fixer_limites(220, 26, 90, 23);
  for (Controle* c : std::initializer_list<Controle*>{&LabelIP, &EditIP, &LabelPortIp, &EditPortIp})
    GroupBoxIP.ajouter(*c);
  LabelPortCom.fixer_position(10, 8);
  EditPortCom.fixer_limites(10, 26, 140, 23);
  BtnConnexionComAPP.fixer_limites(160, 25, 110, 25);
  LabelPortAPP.fixer_position(280, 30);
  for (Controle* c : std::initializer_list<Controle*>{&LabelPortCom, &EditPortCom,
                                                      &BtnConnexionComAPP, &LabelPortAPP})
    GroupBoxComIn.ajouter(*c);
  PanelAPP.ajouter(GroupBoxIP);
  PanelAPP.ajouter(GroupBoxComIn);
  PanelSortie.fixer_limites(0, 190, 440, 80);
  LabelSaisir.fixer_position(10, 4);
  LabelExemple.fixer_position(10, 22);
  EditIPsortie.fixer_limites(10, 42, 420, 23);
  for (Controle* c : std::initializer_list<Controle*>{&LabelSaisir, &LabelExemple, &EditIPsortie})
    PanelSortie.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{&nomPiste1, &EditNomPiste, &BtnCouleur,
                                                      &RadioGroupFonct, &CheckBoxSortie, &BtnOK,
                                                      &BtnAnnuler, &PanelAPP, &PanelSortie})
    ajouter(*c);
  RadioGroupFonct.sur_clic = [this] {
    garde("RadioGroupFonctClick", [this] { RadioGroupFonctClick(); });
  };
  CheckBoxSortie.sur_clic = [this] {
    garde("CheckBoxSortieClick", [this] {
      // The address is emptied on ticking as well as on unticking, so unticking and ticking again
      // loses what was typed.
      EditIPsortie.fixer_saisie("");
      disposer_panneaux();
      if (CheckBoxSortie.coche()) donner_focus(EditIPsortie);
    });
  };
  BtnConnexionComAPP.sur_clic = [this] {
    garde("BtnConnexionComAPPClick", [this] { BtnConnexionComAPPClick(); });
  };
  BtnOK.sur_clic = [this] { garde("BtnOKClick", [this] { BtnOKClick(); }); };
  BtnAnnuler.sur_clic = [this] { fixer_resultat_modal(resultats::annuler); };
  BtnCouleur.sur_clic = [this] { garde("BtnCouleurClick", [this] { BtnCouleurClick(); }); };
}

void TFicheParaPiste::textes() {
  fixer_legende(
      "Param\xE9"
      "trage de fen\xEA"
      "tre de piste");
  nomPiste1.fixer_legende(texte_maj("piste"));
  BtnCouleur.fixer_legende(texte_maj("couleur"));
  BtnOK.fixer_legende(texte_maj("OK"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  RadioGroupFonct.fixer_legende(texte_maj("fonctionnement"));
  // Emptying the list would lose the choice, so the index is kept and put back. The order of the
  // items is the mode number used everywhere else: 0 manual, 1 IP, 2 serial.
  const int i = RadioGroupFonct.indice();
  RadioGroupFonct.vider();
  for (const char* k : {"manuel", "ConnexionIP", "ConnexionSerie"})
    RadioGroupFonct.ajouter_element(texte_maj(k));
  RadioGroupFonct.fixer_indice(i);
  CheckBoxSortie.fixer_legende("Lumora");
  LabelIP.fixer_legende(texte_maj("IP"));
  LabelPortIp.fixer_legende(texte_maj("Port"));
  LabelPortCom.fixer_legende(texte_maj("ConnexionSerie"));
  LabelSaisir.fixer_legende(texte_maj("saisirIpExemple"));
  LabelExemple.fixer_legende("192.168.0.12:50100+192.168.0.15:50120");
}

// Without a piste the port counts as closed, so the button offers to connect.
void TFicheParaPiste::afficher_etat_port() {
  const bool ouvert = f_ && f_->port_app.ouvert();
  BtnConnexionComAPP.fixer_legende(texte_maj(ouvert ? "Deconnexion" : "Connexion"));
  LabelPortAPP.fixer_legende(ouvert
                                 ? message("connexionPort", new Chaine(f_->port_app.reglages.port))
                                 : texte("nonconnecte"));
}

// Stacks the visible panels and fits the window's height to them. In mode 1 with the output
// ticked, PanelSortie starts at 124 + 64 = 188, bas becomes 188 + 42 + 23 + 5 = 258 and the height
// 298; in mode 0 without output the height is 124 + 40 = 164.
void TFicheParaPiste::disposer_panneaux() {
  const int mode = RadioGroupFonct.indice();
  PanelAPP.fixer_visible(mode != 0);
  GroupBoxIP.fixer_visible(mode == 1);
  GroupBoxComIn.fixer_visible(mode == 2);
  int bas = 124;
  if (mode != 0) bas = PanelAPP.haut() + PanelAPP.hauteur();
  PanelSortie.fixer_position(0, bas);
  PanelSortie.fixer_visible(CheckBoxSortie.coche());
  if (CheckBoxSortie.coche())
    bas = PanelSortie.haut() + EditIPsortie.haut() + EditIPsortie.hauteur() + 5;
  fixer_taille(largeur(), bas + 40);
}

// Copies the controls as typed, with no check; BtnOKClick() does the validation.
void TFicheParaPiste::vers_parametres() {
  p_.nom = EditNomPiste.saisie();
  p_.mode = RadioGroupFonct.indice();
  p_.ip = EditIP.saisie();
  p_.port = EditPortIp.saisie();
  p_.sortie = CheckBoxSortie.coche();
  p_.ip_sortie = EditIPsortie.saisie();
  p_.port_com = EditPortCom.saisie();
}

void TFicheParaPiste::RadioGroupFonctClick() {
  // What was typed is gathered first, so the mode change works on the current entries and not on
  // those of the opening. The name and ports are then shown again from p_.
  vers_parametres();
  const int mode = RadioGroupFonct.indice();
  changer_mode_piste(*f_, p_, mode);
  EditNomPiste.fixer_saisie(p_.nom);
  EditPortIp.fixer_saisie(p_.port);
  EditPortCom.fixer_saisie(p_.port_com);
  afficher_etat_port();
  disposer_panneaux();
  if (mode == 1) donner_focus(EditIP);
}

void TFicheParaPiste::BtnConnexionComAPPClick() {
  if (!f_) return;
  if (f_->port_app.ouvert()) {
    reconfigurer_port_piste(*f_, true, 'n', true);
  } else {
    // The port typed: told, its settings asked, then opened; the piste records its state.
    const std::string nom = trim_espaces(EditPortCom.saisie());
    // With an empty name this step is skipped, but the reconfiguration below still runs.
    if (!nom.empty()) basculer_port_com(*f_, f_->port_app, nom);
    reconfigurer_port_piste(*f_, true, '=', true);
  }
  afficher_etat_port();
}

void TFicheParaPiste::BtnCouleurClick() {
  // Gives null when the piste has no view or one of another type; the colour dialog is then not
  // opened.
  auto* w = f_ ? dynamic_cast<TFichePiste*>(f_->vue()) : nullptr;
  if (!w) return;
  DemandeCouleur d;
  d.titre = texte_maj("couleur");
  // A colour is proposed only if the panel has one of its own; the default marker is not passed on
  // as a colour.
  if (w->PanelInfoTir1.couleur() != COULEUR_DEFAUT) d.couleur = w->PanelInfoTir1.couleur();
  // The colour of the window's two fencer panels; it is not kept with the piste.
  if (const std::optional<Couleur> c = dialogues().couleur(d)) {
    w->PanelInfoTir1.fixer_couleur(*c);
    w->PanelInfoTir2.fixer_couleur(*c);
  }
}

void TFicheParaPiste::BtnOKClick() {
  vers_parametres();
  std::string m;
  champ_ = valider_parametres_piste(p_, m);
  // The fields are refilled from p_ even after a refusal. This matters on success too:
  // parametrer() reads the controls again after closing, so a value adjusted by validation would
  // otherwise be lost.
  EditNomPiste.fixer_saisie(p_.nom);
  EditIP.fixer_saisie(p_.ip);
  EditPortIp.fixer_saisie(p_.port);
  EditIPsortie.fixer_saisie(p_.ip_sortie);
  if (!champ_.empty()) {
    attention(m);
    // champ_ names the refused field; any name other than these three leads to the output address.
    ZoneSaisie& z = champ_ == "nom"    ? EditNomPiste
                    : champ_ == "ip"   ? EditIP
                    : champ_ == "port" ? EditPortIp
                                       : EditIPsortie;
    donner_focus(z);
    return;
  }
  fixer_resultat_modal(resultats::ok);
}

bool TFicheParaPiste::parametrer(FichePiste& f) {
  f_ = &f;
  champ_.clear();
  p_ = lire_parametres_piste(f);
  textes();
  EditNomPiste.fixer_saisie(p_.nom);
  // Must come after textes(), which puts back the index left by the previous opening. The mode and
  // the output box must both be set before disposer_panneaux() reads them.
  RadioGroupFonct.fixer_indice(p_.mode);
  CheckBoxSortie.fixer_coche(p_.sortie);
  EditIP.fixer_saisie(p_.ip);
  EditPortIp.fixer_saisie(p_.port);
  EditPortCom.fixer_saisie(p_.port_com);
  EditIPsortie.fixer_saisie(p_.ip_sortie);
  afficher_etat_port();
  disposer_panneaux();
  donner_focus(EditNomPiste);
  const bool ok = montrer_modal() == resultats::ok;
  if (ok) {
    vers_parametres();
    ecrire_parametres_piste(f, p_);
  }
  // The dialog object outlives this call, so the pointer to the caller's piste is dropped.
  f_ = nullptr;
  return ok;
}

// One instance, made on the first call and never deleted; its controls keep their contents between
// openings until parametrer() refills them.
TFicheParaPiste& fiche_para_piste() {
  static TFicheParaPiste* f = new TFicheParaPiste;
  return *f;
}

void installer_dialogue_para_piste() {
  // The lambda fetches the dialog when it is called, so installing it creates no window.
  installer_dialogue_parametres_piste(
      [](FichePiste& f) { return fiche_para_piste().parametrer(f); });
}

}  // namespace valdore
