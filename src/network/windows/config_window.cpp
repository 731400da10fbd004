/*
 * Shows the station's name, addresses and UDP port, and passes changes on to the endpoint.
 * FormActivate fills the controls from the endpoint's present state, so it has to run before the
 * modal display. Settings take two paths: Button1Click applies a new port at once, while the
 * redirection and relay fields are read by FormClose when the window closes.
 */
#include "network/windows/config_window.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/made_on_first_use.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "network/network_services.h"
#include "platform/colours_fonts.h"
#include "platform/os.h"

#include <initializer_list>

namespace valdore {

TFicheConfig::TFicheConfig(PointReseau& point) : Fiche("FicheConfig"), point_(point) {
  fixer_legende("Configuration");
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(520, 430);
  poser_controles();
  // The data is read when the window is shown, not at each activation: the edit stays as
  // it is when a message over it closes.
  sur_fermeture = [this] { FormClose(); };
  Button1.sur_clic = [this] { Button1Click(); };
  Button2.sur_clic = [this] {
    if (montrer_mode_envoi) montrer_mode_envoi();
    // The callback may have changed the sending mode, so the labels are filled again. This also
    // puts EditPort back to the endpoint's port and locks it, dropping a number not yet applied.
    FormActivate();
  };
  BtnOK.sur_clic = [this] { fermer(); };
  CheckBox1.sur_clic = [this] { Panel3.fixer_visible(CheckBox1.coche()); };
  CheckBox2.sur_clic = [this] {
    Panel7.fixer_visible(CheckBox2.coche());
    // The default goes into a blank field only, so a port already typed survives unchecking and
    // checking the box.
    if (CheckBox2.coche() && trim_espaces(EditPortSortie.saisie()).empty())
      EditPortSortie.fixer_saisie(std::to_string(PORT_UDP_PREMIER));
  };
}

namespace {

// A hidden redirection panel: two lines that explain it, its check box, and the inner panel
// of its settings (hidden until the box is checked).
void poser_panneau_redirection(Panneau& panneau, int hauteur, Etiquette& ligne1, const char* texte1,
                               Etiquette& ligne2, const char* texte2, CaseACocher& boite,
                               Panneau& interieur, int hauteur_interieur) {
  panneau.fixer_hauteur(hauteur);
  panneau.fixer_visible(false);
  for (Controle* c : std::initializer_list<Controle*>{&ligne1, &ligne2, &boite, &interieur})
    panneau.ajouter(*c);
  ligne1.fixer_position(12, 6);
  ligne1.fixer_legende(texte1);
  ligne2.fixer_position(12, 24);
  ligne2.fixer_legende(texte2);
  boite.fixer_limites(12, 44, 200, 17);
  // The inner panel starts at 66: with a height of 92 it ends at 158 in the 160-high Panel2, with
  // 30 at 96 in the 110-high Panel5. A taller one needs a taller outer panel.
  interieur.fixer_limites(12, 66, 480, hauteur_interieur);
  interieur.fixer_visible(false);
}

}  // namespace

void TFicheConfig::poser_controles() {
  for (Panneau* p : {&PanelInfoGene, &Panel2, &Panel5}) {
    ajouter(*p);
    p->fixer_alignement(Alignement::haut);
  }
  // FormActivate takes this height for the whole window, so a control of this panel placed below
  // 150 would be cut off.
  PanelInfoGene.fixer_hauteur(150);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelNom, &LabelIP, &LabelPort, &EditPort, &Button1,
                                        &LabelEnvoiUDP, &LabelEnvoiUDP2, &Button2, &BtnOK})
    PanelInfoGene.ajouter(*c);
  LabelNom.fixer_position(12, 10);
  LabelIP.fixer_position(12, 32);
  LabelPort.fixer_position(12, 60);
  EditPort.fixer_limites(120, 56, 70, 23);
  Button1.fixer_limites(200, 55, 90, 25);
  LabelEnvoiUDP.fixer_position(12, 96);
  LabelEnvoiUDP2.fixer_position(12, 118);
  Button2.fixer_limites(300, 92, 90, 25);
  for (BoutonCommande* b : {&Button1, &Button2}) b->fixer_legende("Modifier");
  BtnOK.fixer_legende("OK");
  BtnOK.fixer_limites(420, 10, 80, 25);
  BtnOK.fixer_visible(false);
  EditPort.fixer_lecture_seule(true);
  EditPort.fixer_couleur(couleurs::argent);

  // The incoming redirection: frames of other competitions handed on to their copy.
  poser_panneau_redirection(
      Panel2, 160, Label1,
      "Redirection des messages des appareils de piste vers une autre copie du programme", Label2,
      "sur le m\xEAme ordinateur, pour certaines comp\xE9titions", CheckBox1, Panel3, 92);
  // A hex escape swallows every hex digit after it. Here the "t" ends it, but a letter from a to f
  // in that place would need the literal split in two.
  LabelCompe.fixer_legende("Comp\xE9tition");
  LabelId.fixer_legende("Identifiant r\xE9seau");
  LabelPortRedir.fixer_legende("Port");
  for (Controle* c : std::initializer_list<Controle*>{&LabelCompe, &LabelId, &LabelPortRedir})
    Panel3.ajouter(*c);
  LabelCompe.fixer_position(0, 0);
  LabelId.fixer_position(100, 0);
  LabelPortRedir.fixer_position(300, 0);
  const std::pair<ZoneSaisie*, ZoneSaisie*> rangs[] = {
      {&EditCompe1, &EditPort1}, {&EditCompe2, &EditPort2}, {&EditCompe3, &EditPort3}};
  const char* ports[] = {"50101", "50103", "50102"};
  for (int k = 0; k < 3; ++k) {
    Panel3.ajouter(*rangs[k].first);
    Panel3.ajouter(*rangs[k].second);
    // The rows start at 18, 42 and 66, and the last ends at 88, inside the 92 of Panel3.
    rangs[k].first->fixer_limites(100, 18 + 24 * k, 190, 22);
    rangs[k].second->fixer_limites(300, 18 + 24 * k, 70, 22);
    // A preset port makes no redirection by itself, since ajouter_redirection skips a row without
    // an identifier.
    rangs[k].second->fixer_saisie(ports[k]);
  }

  // The outgoing relay: the frames to the apparatus sent through another copy.
  poser_panneau_redirection(
      Panel5, 110, Label5,
      "Passage des messages de la comp\xE9tition vers les appareils de piste par une autre", Label6,
      "copie du programme sur le m\xEAme ordinateur, qui sert de relais", CheckBox2, Panel7, 30);
  Panel7.ajouter(LabelPortSortie);
  Panel7.ajouter(EditPortSortie);
  LabelPortSortie.fixer_legende("Port");
  LabelPortSortie.fixer_position(0, 4);
  EditPortSortie.fixer_limites(60, 0, 70, 22);
}

void TFicheConfig::montrer_configuration() {
  FormActivate();
  montrer_modal();
}

void TFicheConfig::bandeau() {
  if (rafraichir_bandeau) rafraichir_bandeau();
}

void TFicheConfig::FormActivate() {
  fixer_legende(texte("config"));
  LabelNom.fixer_legende(texte("cet_ordi_est") + ": " + nom_ordinateur());
  LabelIP.fixer_legende(texte("ip") + ": " + point_.relire_ips_locales());
  bandeau();
  LabelPort.fixer_legende(texte("No_port"));
  EditPort.fixer_saisie(std::to_string(point_.port()));
  EditPort.fixer_lecture_seule(true);
  EditPort.fixer_couleur(couleurs::argent);
  for (BoutonCommande* b : {&Button1, &Button2}) b->fixer_legende(texte_maj("modifier"));
  // Button2 and both labels are cleared first because each branch below sets only what it needs:
  // file deposit fills one label, and a station that is not auxiliary fills none.
  Button2.fixer_visible(false);
  LabelEnvoiUDP.fixer_legende("");
  LabelEnvoiUDP2.fixer_legende("");
  if (mode_auxiliaire()) {
    const EnvoiResultats& e = envoi_resultats();
    const std::string mode = texte_maj("mode_envoi") + " : ";
    if (e.mode_udp) {
      LabelEnvoiUDP.fixer_legende(mode + texte("par_UDP"));
      LabelEnvoiUDP2.fixer_legende("IP=" + e.ip_principal +
                                   " Port=" + std::to_string(e.port_principal));
      Button2.fixer_visible(true);
    } else {
      LabelEnvoiUDP.fixer_legende(mode + texte("depot_fichiers"));
    }
  }
  // Only the general panel shows.
  fixer_taille(largeur(), PanelInfoGene.hauteur());
}

// The read-only flag of EditPort holds the state of the button: locked, a click opens the field
// for typing; open, a click applies the number. An incorrect number leaves the field open for
// correction.
void TFicheConfig::Button1Click() {
  try {
    if (EditPort.lecture_seule()) {
      EditPort.fixer_lecture_seule(false);
      EditPort.fixer_couleur(couleurs::blanc);
      Button1.fixer_legende(texte_maj("appliquer"));
      return;
    }
    // Only a real port is taken: 0 would leave the old socket bound while the banner
    // says otherwise, and a number past 65535 is no port at all.
    const int p = lire_port_udp(EditPort.saisie());
    if (p < 0) {
      information(texte("port_incorrect"));
      return;
    }
    if (p == point_.port()) return;
    // The port is stored before the server is made, since creer_serveur_udp takes no argument.
    point_.fixer_port(p);
    if (point_.creer_serveur_udp()) {
      EditPort.fixer_lecture_seule(true);
      EditPort.fixer_couleur(couleurs::argent);
      Button1.fixer_legende(texte_maj("modifier"));
      bandeau();
      information(texte("port_active") + " " + std::to_string(p));
      fermer();
    } else {
      information(texte("port_non_active") + " " + std::to_string(p));
      // After a failure the endpoint holds -1 and the field stays open. The same number can then
      // be tried again: 50101 differs from -1, so it passes the unchanged-port test above.
      point_.fixer_port(-1);
      bandeau();
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("TFicheConfig.Button1Click: ") + e.what());
  }
}

void TFicheConfig::ajouter_redirection(ZoneSaisie& identifiant, ZoneSaisie& port) {
  const std::string id = trim_espaces(identifiant.saisie());
  const int p = lire_port_udp(port.saisie());
  if (id.empty() || p < 0) return;
  auto& l = point_.redirections_entree;
  // Insertion at the front reverses the order of the calls: rows 1, 2 and 3 end up as 3, 2, 1. The
  // identifier is stored in its minuscule_trim form, so code that compares with it must use the
  // same form.
  l.insert(l.begin(), {minuscule_trim(id), p});
}

void TFicheConfig::FormClose() {
  // The list is rebuilt from the controls at each close; without the clear, a second close would
  // add the same rows again.
  point_.redirections_entree.clear();
  ajouter_redirection(EditCompe1, EditPort1);
  ajouter_redirection(EditCompe2, EditPort2);
  ajouter_redirection(EditCompe3, EditPort3);
  // The list is filled even when the box is unchecked, so this flag, not the list, says whether
  // redirection is on. A checked box with three incomplete rows gives false.
  point_.redirection_entree_active = CheckBox1.coche() && !point_.redirections_entree.empty();
  point_.port_relais_sortie = CheckBox2.coche() ? lire_port_udp(EditPortSortie.saisie()) : -1;
}

namespace {

// The static inside the function is made at the first call, so a preparer can be handed over
// before the window exists.
PreparationDifferee<TFicheConfig>& preparation_configuration() {
  static PreparationDifferee<TFicheConfig> p;
  return p;
}

}  // namespace

TFicheConfig& fenetre_configuration_programme() {
  static TFicheConfig f(point_reseau_programme());
  // This runs at every call, not just the one that makes the window, so a preparer set later still
  // reaches PreparationDifferee together with the window.
  preparation_configuration().faite(f);
  return f;
}

// Only stores the function. The window is not made here but at the first call of
// fenetre_configuration_programme.
void preparer_fenetre_configuration_programme(std::function<void(TFicheConfig&)> preparer) {
  preparation_configuration().fixer(std::move(preparer));
}

}  // namespace valdore
