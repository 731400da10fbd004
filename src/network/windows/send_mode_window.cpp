/*
 * Lets the user choose how results travel to the main computer, and keeps that choice in the state
 * shared through envoi_resultats() and in the options. The constructor lays out the controls and
 * wires their events; activer fills them from the shared state, and montrer_adresse shows the
 * address fields for UDP alone. valider hands the fields to choisir_mode_envoi and ends the
 * showing once no fault comes back. Beyond its controls the dialog holds one flag.
 */
#include "network/windows/send_mode_window.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/network_services.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_table_view.h"

namespace valdore {

TFicheModeEnvoi::TFicheModeEnvoi() : Fiche("FicheModeEnvoi") {
  fixer_legende("Valdore");
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(460, 290);
  for (Controle* c :
       std::initializer_list<Controle*>{&RadioGroupMode, &LabelDepot, &LabelUDP, &LabelIP, &EditIp,
                                        &LabelPort, &EditPort, &Button1, &RadioGroupDirect})
    ajouter(*c);
  RadioGroupMode.fixer_limites(16, 12, 180, 70);
  // Two blank entries hold the places; activer empties the group and adds the real texts, in the
  // order that gives index 0 to the file deposit and 1 to UDP.
  RadioGroupMode.ajouter_element("");
  RadioGroupMode.ajouter_element("");
  LabelDepot.fixer_limites(16, 92, 420, 16);
  LabelUDP.fixer_limites(16, 114, 420, 16);
  LabelIP.fixer_limites(16, 150, 180, 16);
  EditIp.fixer_limites(210, 146, 150, 23);
  LabelPort.fixer_limites(16, 184, 180, 16);
  EditPort.fixer_limites(210, 180, 80, 23);
  EditPort.fixer_saisie("50100");
  Button1.fixer_legende("OK");
  Button1.fixer_limites(190, 236, 80, 28);
  Button1.fixer_defaut(true);
  RadioGroupDirect.fixer_limites(240, 12, 200, 70);
  RadioGroupDirect.ajouter_element("direct");
  RadioGroupDirect.ajouter_element("thread");
  RadioGroupDirect.fixer_visible(false);
  sur_activation = [this] { activer(); };
  RadioGroupMode.sur_clic = [this] { montrer_adresse(); };
  Button1.sur_clic = [this] { valider(); };
}

int TFicheModeEnvoi::choisir() {
  // Fills the fields before the modal loop starts. sur_activation runs the same method, and the
  // flag keeps the second call from reading the options again.
  activer();
  return montrer_modal();
}

void TFicheModeEnvoi::abandonner() {
  // Without the test, a call while the dialog is closed would set a result that belongs to no
  // showing.
  if (visible()) fixer_resultat_modal(resultats::annuler);
}

void TFicheModeEnvoi::activer() {
  EnvoiResultats& e = envoi_resultats();
  if (premiere_activation_) {
    premiere_activation_ = false;
    // Only the true symbol selects UDP; whatever else the option holds gives the file deposit.
    e.mode_udp = option("envois_valdore_ppal_par_UDP") == sym_vrai();
    Alo* c = competition_courante();
    e.ip_principal = get_prop_texte(c, sym("Ip_session_principale"));
    e.port_principal = get_prop_entier(c, sym("Port_session_principale"));
  }
  RadioGroupMode.fixer_legende(texte_maj("mode_envoi"));
  RadioGroupMode.vider();
  RadioGroupMode.ajouter_element(texte_maj("depot_fichiers"));
  RadioGroupMode.ajouter_element(texte_maj("par_UDP"));
  RadioGroupMode.fixer_indice(e.mode_udp ? 1 : 0);
  LabelDepot.fixer_legende(texte_maj("expli_depot_fichiers"));
  LabelUDP.fixer_legende(texte_maj("expli_par_UDP"));
  LabelIP.fixer_legende(texte_maj("ip_valdore_ppal"));
  LabelPort.fixer_legende(texte_maj("port_valdore_ppal"));
  RadioGroupDirect.fixer_indice(e.avec_thread ? 1 : 0);
  EditIp.fixer_saisie(e.ip_principal);
  EditPort.fixer_saisie(std::to_string(e.port_principal));
  // Called directly so that the address fields match the index just set, whether or not setting it
  // raises a click.
  montrer_adresse();
}

void TFicheModeEnvoi::montrer_adresse() {
  const bool udp = RadioGroupMode.indice() == 1;
  for (Controle* c : std::initializer_list<Controle*>{&LabelIP, &EditIp, &LabelPort, &EditPort})
    c->fixer_visible(udp);
}

void TFicheModeEnvoi::valider() {
  const bool udp = RadioGroupMode.indice() == 1;
  if (udp) {
    // Trimmed in the fields themselves, so the user sees the very text that is checked. For a
    // deposit the hidden fields stay as they are.
    EditIp.fixer_saisie(trim_espaces(EditIp.saisie()));
    EditPort.fixer_saisie(trim_espaces(EditPort.saisie()));
  }
  const std::string faute = choisir_mode_envoi(udp, EditIp.saisie(), EditPort.saisie());
  // The fault is a text key, turned into words by texte(). Returning here skips the options and
  // the modal result.
  if (!faute.empty()) {
    attention(texte(faute));
    return;
  }
  // The mode taken, on the piste window.
  if (TFicheEntites* t = table_pistes())
    if (VueTablePistes* v = vue_table_pistes(*t))
      v->afficher_mode_envoi(texte_maj("mode_envoi") + " : " +
                             texte(envoi_resultats().mode_udp ? "par_UDP" : "depot_fichiers"));
  // Null stands for false: activer's comparison with sym_vrai() reads it back as the deposit. Both
  // options must be set before enregistrer_options saves them.
  fixer_option("EnvoiValdorePpalParThread", envoi_resultats().avec_thread ? sym_vrai() : nullptr);
  fixer_option("envois_valdore_ppal_par_UDP", envoi_resultats().mode_udp ? sym_vrai() : nullptr);
  enregistrer_options();
  fixer_resultat_modal(resultats::ok);
}

}  // namespace valdore
