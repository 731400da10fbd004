/*
 * Answers the display selector and carries out its commands. A message is decoded, its fields are
 * taken off the front one by one, and the command word picks an action from ActionsSelecteur,
 * followed by a reply to the sender's address at the port named in the message. The only setting
 * written directly is the pair of alternating screens; mode changes go through a callback.
 */
#include "piste_display/selector_replies.h"

#include "display_support/display_strings.h"
#include "piste_display/piste_screen.h"

namespace valdore {

std::string nom_mode_affichage(const std::string& m) {
  if (m == "L") return "Dispay mode: Big names";
  if (m == "T") return "Dispay mode: Alternate(Timer)";
  if (m == "F") return "Dispay mode: Alternate(Fencing)";
  if (m == "O") return "Dispay mode: Logo";
  if (m == "E") return "Dispay mode: Logo(Temporary)";
  return "Dispay mode: Classic";
}

std::string nom_ecran(const std::string& e) {
  if (e == "C") return "Classic";
  if (e == "L") return "Big names";
  if (e == "O") return "Logo";
  return "???";
}

// A visible slide show hides the mode: the key is then "photos". Otherwise mode T with screens C
// and L gives the key "display_T" and a mode text ending in " Classic/Big names".
std::string corps_appli_lancee(const EtatPiste& e, const ReglagesPiste& r, bool diapo) {
  std::string texte_mode, cle;
  if (diapo) {
    texte_mode = "Photos";
    cle = "photos";
  } else {
    cle = "display_" + r.mode_affichage;
    texte_mode = nom_mode_affichage(r.mode_affichage);
    if (r.mode_affichage == "T")
      texte_mode += " " + nom_ecran(r.ecrans_minuterie[0]) + "/" + nom_ecran(r.ecrans_minuterie[1]);
    if (r.mode_affichage == "F")
      texte_mode += " " + nom_ecran(r.ecrans_rivirer[0]) + "/" + nom_ecran(r.ecrans_rivirer[1]);
  }
  return "&symbole=" + r.code_session + "&piste=" + nom_piste(e.piste) + "&compe=" + e.compe +
         "&mode_etendu=" + texte_mode + "&mode=" + cle + "&visible=" + (r.minimise ? "0" : "1") +
         "&";
}

void traiter_message_selecteur(const std::string& recu, const std::string& adresse,
                               const EtatPiste& e, ReglagesPiste& r, const ActionsSelecteur& a) {
  std::string texte = decoder_VLD1_2(recu);
  if (texte.rfind("|VLD1|", 0) != 0) return;
  if (a.console) a.console(texte);
  // Without its leading bar the text yields "VLD1" first; the port is the third field and the
  // command the fifth. Each call moves on to the next field, so the unused ones must be taken off
  // too.
  texte.erase(0, 1);
  extraire_champ2_2('|', texte);
  extraire_champ2_2('|', texte);
  const std::string port_texte = extraire_champ2_2('|', texte);
  extraire_champ2_2('|', texte);
  const std::string commande = extraire_champ2_2('|', texte);
  // At most five digits, so std::stoi cannot overflow. A message without a usable port is dropped
  // before its command runs.
  if (port_texte.empty() || !que_des_chiffres_2(port_texte) || port_texte.size() > 5) return;
  const int port = std::stoi(port_texte);
  const std::string nom = a.nom_ordinateur ? a.nom_ordinateur() : "";
  auto repondre = [&](const std::string& mot) {
    if (a.envoyer)
      a.envoyer(adresse, port,
                "|VLD1|" + nom + "|" + std::to_string(r.port_udp) + "|Lumora|" + mot + "|");
  };
  const bool diapo = a.diaporama_visible && a.diaporama_visible();
  if (commande == "DemandeAppliLancee") {
    repondre("AppliLancee|" + corps_appli_lancee(e, r, diapo));
  } else if (commande == "Minimize") {
    if (a.minimiser) a.minimiser();
    repondre("OkMinimize");
  } else if (commande == "Restore") {
    if (a.restaurer) a.restaurer();
    repondre("OkRestore");
  } else if (commande.rfind("display_", 0) == 0) {
    const std::string apres = commande.substr(8);
    if (apres.empty()) return;
    const char l = apres[0];
    if (l == 'P') {
      if (a.montrer_diaporama) a.montrer_diaporama();
    } else if (l == 'C' || l == 'L' || l == 'T' || l == 'F' || l == 'O') {
      if (a.cacher_diaporama) a.cacher_diaporama();
      auto ecran = [](char c) { return c == 'C' || c == 'L' || c == 'O'; };
      // "display_TCL" selects mode T with screens C and L. Unless both letters are valid the
      // former pair stays, yet the mode still changes. The pair is stored before changer_mode, so
      // that callback already finds it.
      if ((l == 'T' || l == 'F') && apres.size() >= 3 && ecran(apres[1]) && ecran(apres[2])) {
        auto& paire = l == 'T' ? r.ecrans_minuterie : r.ecrans_rivirer;
        paire = {std::string(1, apres[1]), std::string(1, apres[2])};
      }
      if (a.changer_mode) a.changer_mode(std::string(1, l));
      if (a.cacher_outils) a.cacher_outils();
    } else {
      // Unknown letters get no reply, E included.
      return;
    }
    repondre("Ok_" + commande);
  }
}

}  // namespace valdore
