/*
 * Composes, reads and dispatches the messages that stations exchange. A received text enters
 * through traiter_message_VLD1, which unscrambles it, deals first with the piste-table exchange,
 * whose fields are laid out differently, and then reads the envelope and matches its command. The
 * work itself is done by the callbacks held in the shared context, each tested before it is
 * called, so that a command whose callback is unset has no effect. Answers go back through the
 * same context, to the port that the sender wrote in its message.
 */
#include "network/station_messages.h"

#include "base/console.h"
#include "base/run_log.h"
#include "base/scrambler.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/messages.h"
#include "lang/values.h"
#include "network/cyrano_frames.h"
#include "referees_pistes/apparatus_frames.h"

namespace valdore {

namespace {
// A field past the end reads as empty, so a short message or table entry needs no length check by
// the callers.
std::string champ(const std::vector<std::string>& v, size_t k) {
  return k < v.size() ? v[k] : std::string();
}
// An entry's station: its first address, its port and its computer name.
// The consoles' magenta (blue-green-red).
constexpr int COULEUR_MAGENTA = 0xFF00FF;
std::string poste(const std::vector<std::string>& e) {
  return champ(e, 3) + ":" + champ(e, 4) + " " + champ(e, 5);
}
}  // namespace

// The single context of the process, made at the first call; the program must fill its callbacks
// before messages can have an effect.
ContexteStation& contexte_station() {
  static ContexteStation c;
  return c;
}

// With no arguments the text ends at the bar after the command: computer A, port 5, application
// Valdore and command Restore give "|VLD1|A|5|Valdore|Restore|".
std::string message_station(const std::string& ordinateur, int port, const std::string& application,
                            const std::string& commande, const std::string& arguments) {
  std::string r =
      "|VLD1|" + ordinateur + "|" + std::to_string(port) + "|" + application + "|" + commande + "|";
  if (!arguments.empty()) r += arguments + "|";
  return r;
}

// Dropping the leading bar makes the marker field 0 and the computer field 1. Only field 5 is kept
// as arguments, so a bar inside them would cut them short. When the marker is absent, m is left as
// it was.
bool lire_message_station(const std::string& clair, MessageStation& m) {
  if (clair.rfind("|VLD1|", 0) != 0) return false;
  const std::vector<std::string> v = couper_champs(clair.substr(1), '|');
  m.ordinateur = champ(v, 1);
  m.port = entier_trame(champ(v, 2));
  m.application = champ(v, 3);
  m.commande = champ(v, 4);
  m.arguments = champ(v, 5);
  return true;
}

std::string arguments_station(const std::vector<std::pair<std::string, std::string>>& paires) {
  std::string r;
  for (const auto& [k, v] : paires) {
    std::string w = v;
    // A separator left in a value would end its pair or its envelope field early; ("a", "x|y") and
    // ("b", "2") become "&a=x-y&b=2&". The keys are not changed.
    for (char& c : w)
      if (c == '|' || c == '&' || c == '^') c = '-';
    r += "&" + k + "=" + w;
  }
  return r.empty() ? r : r + "&";
}

std::string valeur_argument(const std::string& arguments, const std::string& cle) {
  std::string a = arguments;
  for (char& c : a)
    if (c == '&') c = '|';
  // The separator in front is part of the pattern, so that key "a" is not found inside "ba=1".
  const std::string motif = "|" + cle + "=";
  const size_t p = a.find(motif);
  if (p == std::string::npos) return "";
  const size_t debut = p + motif.size();
  const size_t fin = a.find('|', debut);
  return fin == std::string::npos ? a.substr(debut, 255) : a.substr(debut, fin - debut);
}

// Entries are parted by ";" and their fields by ":". Field 0 holds the application, field 2 the
// piste or identifier, fields 3 to 5 the station. Every received entry is compared with every own
// entry, so one entry can give several conflicts.
std::vector<std::string> conflits_ipconfig(const std::string& recue, const std::string& propre) {
  std::vector<std::string> lignes;
  std::vector<std::vector<std::string>> eux, nous;
  for (const std::string& e : couper_champs(recue, ';')) {
    std::vector<std::string> f = couper_champs(e, ':');
    if (f.size() < 2 || f[0].empty()) continue;
    eux.push_back(std::move(f));
  }
  for (const std::string& e : couper_champs(propre, ';'))
    if (!e.empty()) nous.push_back(couper_champs(e, ':'));
  const std::string conflit = "Warn : " + texte("conflit_piste");
  for (const auto& r : eux)
    for (const auto& o : nous) {
      const bool rm = champ(r, 0) == "valdoremain", om = champ(o, 0) == "valdoremain";
      // Port and computer name tell two stations apart; the address is not compared.
      const bool autre_poste = champ(r, 4) != champ(o, 4) || champ(r, 5) != champ(o, 5);
      if (!rm && !om) {
        // The same application name is a conflict whatever the piste, while the same piste counts
        // only between two different stations. A "valdoremain" entry facing an ordinary one gives
        // nothing.
        const bool meme_app = champ(r, 0) == champ(o, 0);
        const bool meme_piste = minuscule_trim(champ(r, 2)) == minuscule_trim(champ(o, 2));
        if (meme_app || (meme_piste && autre_poste)) {
          lignes.push_back(conflit);
          lignes.push_back(message_args(
              "ordi_connecte_piste",
              {StrToChaine(poste(r)), StrToChaine(champ(r, 2) + " : " + champ(r, 0))}));
          lignes.push_back(message_args(
              "ordi_connecte_piste",
              {StrToChaine(poste(o)), StrToChaine(champ(o, 2) + " : " + champ(o, 0))}));
        }
      } else if (rm && om) {
        if (minuscule_trim(champ(r, 2)) == minuscule_trim(champ(o, 2)) && autre_poste)
          lignes.push_back("Warn : " + texte_maj("id_reseau_double") + " : " + champ(r, 2) + " > " +
                           poste(r) + " / " + poste(o));
      }
    }
  return lignes;
}

void verifier_ipconfig(const std::string& adresse, const std::string& port,
                       const std::string& table) {
  (void)adresse;
  (void)port;
  const ContexteStation& c = contexte_station();
  const std::string propre = c.table_pistes_gardee ? c.table_pistes_gardee() : std::string();
  for (const std::string& l : conflits_ipconfig(table, propre))
    console_et_piste(COULEUR_MAGENTA, l);
}

void traiter_message_VLD1(const std::string& texte, const std::string& adresse) {
  const ContexteStation& c = contexte_station();
  const std::string clair = decoder_VLD1(texte);
  // The substr(1) below would throw on an empty text.
  if (clair.empty()) return;
  const std::vector<std::string> v = couper_champs(clair.substr(1), '|');
  // In the table exchange the word directly follows the marker, where the envelope has the
  // computer name; it must therefore be tested before the envelope is read.
  const std::string w = mot_commande(champ(v, 1));
  const bool diapo = c.poste_diaporama && c.poste_diaporama();
  const bool commondata = c.mode_commondata && c.mode_commondata();
  if (w == "IPCONFIG" || w == "ASKIPCONFIG") {
    if (diapo || commondata) return;
    if (w == "IPCONFIG") return verifier_ipconfig(adresse, champ(v, 2), champ(v, 3));
    const std::string table = c.table_pistes ? c.table_pistes() : std::string();
    if (!table.empty() && c.repondre && c.port)
      c.repondre(adresse, entier_trame(champ(v, 2)),
                 "|VLD1|IPCONFIG|" + std::to_string(c.port()) + "|" + table + "|");
    return;
  }
  MessageStation m;
  lire_message_station(clair, m);
  // In this mode a single command is handled and the others are dropped without a log line.
  if (commondata) {
    if (m.commande == "DemandeCommonData" && c.decouverte) c.decouverte(m, adresse);
    return;
  }
  auto repondre = [&](const std::string& mot) {
    if (c.envoyer && c.port)
      c.envoyer(adresse, m.port,
                message_station(c.ordinateur, c.port(), c.application ? c.application() : "Valdore",
                                mot));
  };
  if (m.commande == "DemandeCompetition") {
    if (!(c.auxiliaire_ou_web && c.auxiliaire_ou_web()) && c.decouverte) c.decouverte(m, adresse);
    return;
  }
  if (m.commande == "OkCommonData" || m.commande == "OkCompetition" ||
      m.commande == "DemandeAppliLancee" || m.commande == "AppliLancee") {
    if (c.decouverte) c.decouverte(m, adresse);
    return;
  }
  // Remote control: a display station obeys the selector; the main computer and the
  // auxiliary stations are never minimised or paged from the network.
  const bool controle =
      m.commande == "Minimize" || m.commande == "Restore" || m.commande.rfind("SetPage_", 0) == 0;
  if (controle) {
    if (!diapo) {
      console_log("Commande " + m.commande +
                  " ignor\xE9"
                  "e (pas un poste diaporama) de " +
                  adresse);
      return;
    }
    // Answered only when done: a station that cannot do it says nothing.
    if (m.commande == "Minimize") {
      if (c.minimiser) c.minimiser(), repondre("OkMinimize");
    } else if (m.commande == "Restore") {
      if (c.restaurer) c.restaurer(), repondre("OkRestore");
    } else if (c.page && c.page(m.commande.substr(8))) {
      // substr(8) removes "SetPage_": for "SetPage_3" the callback receives "3" and the answer is
      // "Ok_SetPage_3".
      repondre("Ok_" + m.commande);
    }
    return;
  }
  console_log("Pas de traitement du message : " + clair);
}

}  // namespace valdore
