// What the pistes ask of the station network for their apparatus: the HELLO that keeps a
// network apparatus alive, the apparatus simulation, the register of finished results that
// wait for the main computer's acknowledgement, and the station's attachments (the known
// auxiliary computers, the main computer this station is attached to). The network side
// owns this port; until it is built the do-nothing default stands behind it: no HELLO
// leaves, no simulator runs, the register is empty and no computer is known.
//
// The pools and tables windows repeat the piste window's label of the results waiting for
// their acknowledgement: they register here, and the piste window's counts step, the one
// reader of the register, hands each of them the text it shows itself.
#pragma once

#include "base/seams.h"
#include "lang/values.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>
namespace valdore {

class LiaisonAppareils {
 public:
  virtual ~LiaisonAppareils() = default;

  // HELLO to the network apparatus of the piste (its name, address and port).
  virtual void envoyer_hello(const std::string& piste, const std::string& ip, int port) {}
  // The bout now installed on the piste (its piste entity) goes to its network apparatus
  // (DISP) and to its piste displays.
  virtual void envoyer_disp(Alo* piste, const std::string& chrono) {}

  // ---- the register of results awaiting the main computer's acknowledgement ----
  virtual size_t nb_resultats_non_acquittes() { return 0; }
  // Sends them again; and writes them to the recovery file.
  virtual void renvoyer_resultats_non_acquittes() {}
  virtual void sauver_resultats_non_acquittes() {}
  virtual void vider_resultats_non_acquittes() {}
  // The counts shown every second on an auxiliary's piste window: whether results go by
  // datagram (the counts show only then), the finished bouts sent (the register's length and
  // the acknowledged ones dropped from it before) and those still waiting. When none waits
  // the register's length moves into the dropped total and the register is emptied. With
  // them, the apparatus simulators' two counters: the ticks that only moved the chrono (no
  // touch) and the ticks that scored a touch.
  struct CompteursTermines {
    bool udp = false;
    long termines = 0;
    size_t sans_accuse = 0;
    long simulation_chrono = 0;
    long simulation_score = 0;
  };
  virtual CompteursTermines compter_termines() { return {}; }
  // The finished count back to 0 (the piste window's reset).
  virtual void raz_termines() {}

  // ---- the apparatus simulation ----
  // The percentage (1..100) of the scores the simulators change.
  virtual void fixer_pourcentage_simulation(int pourcentage) {}
  // Starts the simulated apparatus of a piste (a simulated NEXT, then a message every tempo
  // tenths of a second), its random base 0..99; stops it.
  virtual void lancer_simulation_piste(const std::string& piste, const std::string& ip, int port,
                                       int tempo, int base_aleatoire) {}
  virtual void arreter_simulation_piste(const std::string& piste) {}
  // The messages the simulators sent; the counters reset.
  virtual long messages_simules() { return 0; }
  virtual void raz_compteurs_simulation() {}

  // ---- the station's attachments ----
  // The known auxiliary computers, "address:port" each.
  virtual std::vector<std::string> auxiliaires_connus() { return {}; }
  // The address of the main computer this auxiliary station is attached to (empty: none).
  virtual std::string adresse_principal() { return ""; }
  // Sends one datagram to address:port.
  virtual void envoyer_udp(const std::string& adresse, int port, const std::string& texte) {}

  // ---- the piste table's controls of the link ----
  // Shows the sending-mode dialog of an auxiliary station modally; false while the network
  // side has none (the caller then says the command is not available yet).
  virtual bool montrer_mode_envoi() { return false; }
  // Ends the sending-mode dialog, no mode taken, when it is on screen (the competition is
  // being closed under it).
  virtual void fermer_mode_envoi() {}
  // The syntax errors counted in received apparatus messages; their reset.
  virtual int nb_erreurs_cyrano() { return 0; }
  virtual void raz_erreurs_cyrano() {}
  // The simulator window of the piste (its period in tenths of a second, 0 to keep it),
  // shown and started when asked; false while the network side has none.
  virtual bool panneau_simulation(const std::string& piste, int periode, bool montrer) {
    return false;
  }
};

// ---- the other windows that show the results waiting for an acknowledgement ----
// A window's label of those results: visible false while results go by file deposit (the
// label hides), else the text the piste window shows (empty when none waits).
using AfficheurSansAccuse = std::function<void(bool udp, const std::string& texte)>;
inline std::map<std::string, AfficheurSansAccuse>& afficheurs_sans_accuse() {
  static std::map<std::string, AfficheurSansAccuse> a;
  return a;
}
// Registers the label of a window under its name (a later one of the same name replaces it;
// an empty function takes it out).
inline void abonner_afficheur_sans_accuse(const std::string& nom, AfficheurSansAccuse a) {
  if (a)
    afficheurs_sans_accuse()[nom] = std::move(a);
  else
    afficheurs_sans_accuse().erase(nom);
}
// Hands the piste window's text to every registered label.
inline void afficher_sans_accuse_ailleurs(bool udp, const std::string& texte) {
  for (const auto& [nom, a] : afficheurs_sans_accuse()) a(udp, texte);
}

inline LiaisonAppareils*& liaison_appareils_courante() {
  static LiaisonAppareils nul;
  static LiaisonAppareils* courante = &nul;
  return courante;
}
inline LiaisonAppareils& liaison_appareils() { return *liaison_appareils_courante(); }
inline void installer_liaison_appareils(LiaisonAppareils* l) {
  noter_couture("installer_liaison_appareils", l != nullptr);
  static LiaisonAppareils nul;
  liaison_appareils_courante() = l ? l : &nul;
}

}  // namespace valdore
