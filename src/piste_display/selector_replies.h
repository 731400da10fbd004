// What the piste display answers the display selector: the station messages "|VLD1|" it
// takes (what runs here, minimise, restore, display commands) and the replies it sends.
#pragma once

#include "piste_display/piste_state.h"

#include <functional>
#include <string>

namespace valdore {

std::string nom_mode_affichage(const std::string& mode);
std::string nom_ecran(const std::string& ecran);
// The AppliLancee body "&symbole=...&".
std::string corps_appli_lancee(const EtatPiste& e, const ReglagesPiste& r, bool diaporama_visible);

struct ActionsSelecteur {
  std::function<void(const std::string& adresse, int port, const std::string& texte)> envoyer;
  std::function<void()> minimiser, restaurer, montrer_diaporama, cacher_diaporama, cacher_outils;
  std::function<void(const std::string&)> changer_mode, console;
  std::function<bool()> diaporama_visible;
  std::function<std::string()> nom_ordinateur;
};

// One selector message (scrambled, as received) from the address.
void traiter_message_selecteur(const std::string& texte, const std::string& adresse,
                               const EtatPiste& e, ReglagesPiste& r, const ActionsSelecteur& a);

}  // namespace valdore
