/*
 * Receives results by two routes that meet in traiter_document. Datagrams are checked for approval
 * and numbering, then queued by traiter_no_resu; traiter_flot later takes them out within a time
 * budget and echoes those that count as applied. Files are polled by lire_fichiers, which deletes
 * a file after it is applied and sets it aside after a second refusal. The flag en_cours_ is
 * shared by both routes, so neither starts while the other is running. The queue and its count of
 * unfinished bouts must change together, since the purge relies on that count.
 */
#include "network/result_intake.h"

#include "base/errors.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/field_values.h"
#include "lang/messages.h"
#include "platform/os.h"
#include "pools/formula.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace valdore {

// Returned by reference so that start-up code can put its own function in place. Being a local
// static, it is built at the first call, which makes it usable from other static initialisers such
// as the one below.
std::function<bool(const std::string&, int)>& station_approuvee_courante() {
  static std::function<bool(const std::string&, int)> f;
  return f;
}

[[maybe_unused]] const bool instantane_station_approuvee = enregistrer_instantane_couture(
    "station_approuvee_courante", instantane_stockage(&station_approuvee_courante));

// An installed function decides alone. The default looks only at the address and ignores the port.
bool station_approuvee(const std::string& adresse, int port) {
  if (station_approuvee_courante()) return station_approuvee_courante()(adresse, port);
  return adresse.rfind("127.", 0) == 0 || adresse == "::1" || adresse == "localhost";
}

// With 41 lines held, the oldest 11 are erased and the new one makes 31, so the trimming happens
// once in a while and not at each line.
void ReceptionResultats::ajouter_ligne_reception(const std::string& ligne) {
  if (journal.size() > 40) journal.erase(journal.begin(), journal.end() - 30);
  journal.push_back(ligne);
  if (ligne_reception) ligne_reception(ligne);
}

int ReceptionResultats::diffuser_politique(const std::string& id_reseau) {
  const int64_t t = ms();
  // The start value -1 means no broadcast yet, so the first call passes at once. After a call at
  // 1000 ms, one at 10000 returns 0 and one at 16000 goes through.
  if (diffusion_ms_ >= 0 && t - diffusion_ms_ < 15000) return 0;
  // The time is noted before the policy is checked, so a call that sends nothing also starts a new
  // 15 s wait.
  diffusion_ms_ = t;
  if (politique_envoi < 0 || politique_envoi > 4 || !envoyer_udp) return 0;
  const std::string m =
      "|quandenvoyeraprincipal|" + id_reseau + "|" + std::to_string(politique_envoi) + "|";
  int n = 0;
  for (const std::string& a : auxiliaires_connus) {
    // Splits at the last colon, so an address that itself contains colons stays whole. An entry
    // without a colon is skipped and not counted.
    const size_t deux_points = a.rfind(':');
    if (deux_points == std::string::npos) continue;
    envoyer_udp(a.substr(0, deux_points), std::atoi(a.c_str() + deux_points + 1), m);
    ++n;
  }
  return n;
}

// Datagrams received, documents applied and refusals keep their totals.
void ReceptionResultats::raz_compteurs() {
  compteurs.resultats = compteurs.perdus = compteurs.inversions = compteurs.supprimes = 0;
}

// The retry list holds file paths of the previous competition, so it goes too. The datagram queue
// and the last number of each sender are kept.
void ReceptionResultats::ouverture_competition() {
  premier_passage_ = true;
  auxiliaires_connus.clear();
  a_reessayer_.clear();
}

void ReceptionResultats::est_annonce_auxiliaire(const std::string& texte) {
  const std::string annonce = "|voicimonipcommeauxiliaire|";
  const std::string adresse_port =
      texte.compare(0, annonce.size(), annonce) == 0 ? texte.substr(annonce.size()) : texte;
  if (adresse_port.empty()) return;
  if (std::find(auxiliaires_connus.begin(), auxiliaires_connus.end(), adresse_port) ==
      auxiliaires_connus.end())
    auxiliaires_connus.push_back(adresse_port);
}

// The value has the form sender, bar, number, as envoyer_datagramme writes it; without a bar the
// datagram is accepted unchecked. False tells the caller to drop it.
bool ReceptionResultats::controler_no_resu(const std::string& no_resu) {
  const size_t barre = no_resu.find('|');
  if (barre == std::string::npos) return true;
  const std::string emetteur = no_resu.substr(0, barre);
  long n = 0;
  for (size_t i = barre + 1; i < no_resu.size() && std::isdigit((unsigned char)no_resu[i]); ++i)
    n = n * 10 + (no_resu[i] - '0');
  auto it = derniers_no_resu_.find(emetteur);
  // Number 1 is a sender's first datagram since it started: its count starts again.
  if (n <= 1 || it == derniers_no_resu_.end()) {
    derniers_no_resu_[emetteur] = n;
    return true;
  }
  ++compteurs.resultats;
  const long attendu = it->second + 1;
  it->second = n;
  if (n == attendu) return true;
  if (n > attendu) {
    // A gap is counted at once: after 4, the arrival of 7 adds 2 lost, for 5 and 6, and 7 is still
    // accepted.
    compteurs.perdus += n - attendu;
    return true;
  }
  ++compteurs.inversions;
  // A late number was counted as lost when the gap showed, so one is taken back. The datagram is
  // refused all the same, because a newer result from that sender has already been accepted.
  --compteurs.perdus;
  return false;
}

// Has three strengths: a forced purge empties the queue without counting or reporting, a queue
// above limite_file is emptied and counted, and one above 100 only loses some outdated unfinished
// bouts.
void ReceptionResultats::purger(bool maintenant) {
  const size_t n = file_.size();
  size_t enleves = 0;
  if (maintenant || n > static_cast<size_t>(limite_file)) {
    file_.clear();
    non_finis_ = 0;
    if (maintenant) return;
    enleves = n;
  } else if (n > 100 && non_finis_ > 0) {
    // Caps what one purge may take: 120 waiting allows 12, and 240 allows 60.
    const size_t max = n >= 200 ? n / 4 : n / 10;
    // An unfinished bout goes only when a newer document of the same bout waits: a
    // cancellation is applied, never dropped for nothing.
    std::unordered_map<std::string, size_t> dernier;
    // Later positions overwrite earlier ones, so the map ends with the last position of each bout.
    // An entry is outdated when its own position is smaller.
    for (size_t i = 0; i < n; ++i)
      if (!file_[i].cle.empty()) dernier[file_[i].cle] = i;
    std::deque<Recu> reste;
    for (size_t i = 0; i < n; ++i) {
      // A non_fini entry has a key, because match_non_fini and cle_bout_document both rest on
      // un_seul_match. The lookup therefore finds a real position.
      if (enleves < max && file_[i].non_fini && dernier[file_[i].cle] > i) {
        ++enleves;
        --non_finis_;
        continue;
      }
      reste.push_back(std::move(file_[i]));
    }
    file_.swap(reste);
  }
  compteurs.supprimes += static_cast<long>(enleves);
  if (enleves > 0 && console)
    console((enleves >= static_cast<size_t>(limite_file) ? "### UDP messages deleted : "
                                                         : "UDP messages deleted : ") +
            std::to_string(enleves));
}

void ReceptionResultats::traiter_no_resu(const std::string& datagramme, const std::string& adresse,
                                         int port) {
  ++compteurs.recus;
  // The function set on this object wins over the program-wide one. The namespace must be written
  // out because the member of the same name hides the free function.
  const bool approuvee = station_approuvee ? station_approuvee(adresse, port)
                                           : valdore::station_approuvee(adresse, port);
  if (!approuvee) {
    ++compteurs.refuses;
    if (console) console("Résultat refusé : station non approuvée " + adresse);
    return;
  }
  // The scan of NoResu reads the head of the text only: the tag stands in the first line.
  const std::string no = attribut_document(datagramme.substr(0, 400), "NoResu");
  // Comes after the approval test, so a refused station cannot disturb the numbering of the
  // others.
  if (!no.empty() && !controler_no_resu(no)) return;
  // The purge runs before the new entry goes in, so the newest datagram is not among those it can
  // remove.
  if (file_.size() > static_cast<size_t>(limite_file) || file_.size() > 100) purger(false);
  Recu r{datagramme, adresse, port, cle_bout_document(datagramme), match_non_fini(datagramme)};
  non_finis_ += r.non_fini;
  file_.push_back(std::move(r));
}

// One call in ten with datagrams waiting does nothing. The flag en_cours_ stops a callback reached
// from here from starting a second pass on the same queue.
int ReceptionResultats::traiter_flot() {
  if (en_cours_ || file_.empty()) return 0;
  appels_ = (appels_ + 1) % 1000;
  if (appels_ % 10 == 0) return 0;
  en_cours_ = true;
  const int64_t debut = ms();
  int nb = 0;
  const std::string etiquette = ETIQUETTE_AUX_VERS_PRINCIPAL;
  try {
    // The clock is read between documents, so one long document may overrun the budget. Without
    // maintenant_ms the time stays 0 and the whole queue is handled.
    while (!file_.empty() && ms() - debut < budget_ms) {
      Recu r = std::move(file_.front());
      file_.pop_front();
      non_finis_ -= r.non_fini;
      ++nb;
      // The label is taken off before parsing, and the echo below sends this bare text, which the
      // sender compares with its own copy.
      std::string texte = r.texte.compare(0, etiquette.size(), etiquette) == 0
                              ? r.texte.substr(etiquette.size())
                              : r.texte;
      const std::string ip = attribut_document(texte, "IP"), p = attribut_document(texte, "Port");
      if (!ip.empty() && !p.empty()) est_annonce_auxiliaire(ip + ":" + p);
      source_en_cours = r.adresse;
      const int compte = traiter_document(texte, r.adresse + ":" + std::to_string(r.port));
      source_en_cours.clear();
      // The echo goes back where the datagram came from, not to the address the document
      // names (a station with two adapters names the other one).
      if (compte > 0 && envoyer_udp)
        envoyer_udp(r.adresse, r.port, ETIQUETTE_ACCUSE_FIN_MATCH + texte);
    }
  } catch (...) {
    // The entry that raised the exception has already left the queue, so the next call goes on
    // with the one after it.
    noter_exception_avalee("traitement des résultats UDP");
  }
  compteurs.derniere_etape_nb = nb;
  compteurs.derniere_etape_ms = static_cast<long>(ms() - debut);
  en_cours_ = false;
  return nb;
}

int ReceptionResultats::traiter_document(const std::string& texte, const std::string& source) {
  DocumentResultats d;
  try {
    lire_document_resultats(texte, d);
  } catch (const erreur_gene& e) {
    if (console) console("ERROR : " + e.message() + " (" + source + ")");
    return -1;
  }
  // d.competition was lower-cased by the reader, so id_reseau has to return lower case for the two
  // to agree.
  const std::string propre = id_reseau ? id_reseau() : "";
  if (d.competition.empty()) {
    if (console) console("Match recu sans identifiant réseau de compétition");
    return -1;
  }
  if (d.competition != propre) {
    if (console)
      console("Match recu avec mauvais identifiant réseau de compétition : " + d.competition +
              " au lieu de " + propre);
    return -1;
  }
  int compte = 0;
  for (Alo* e : d.elements) {
    const int r = appliquer ? appliquer(d.genre, e, d.no_phase) : -1;
    // A failed element counts as one: results 1, 0 and -1 give 2. A positive sum makes
    // traiter_flot send the echo, so the sender stops repeating the document.
    compte += r < 0 ? 1 : r;
  }
  ++compteurs.documents_appliques;
  ajouter_ligne_reception("FROM " + source + " " + d.doctype + " : " +
                          std::to_string(d.elements.size()));
  if (console)
    console("FROM " + source + " : " + std::to_string(d.elements.size()) + " " + d.genre);
  return compte;
}

int ReceptionResultats::lire_fichiers(const std::string& dossier_competition) {
  if (en_cours_) return 0;
  // Every results folder, whatever the case of its name (an auxiliary's opening and its
  // sender may have made two on a file system that tells cases apart); the files in the order
  // of their names, which is the order of deposit.
  std::vector<std::pair<std::string, std::string>> fichiers;  // name, folder
  for (const std::string& d : dossiers_resultats(dossier_competition))
    for (const std::string& n : lister_fichiers(d, "*.xml")) fichiers.emplace_back(n, d);
  // Pairs sort by file name first and by folder second, which merges several folders into one
  // order of deposit.
  std::sort(fichiers.begin(), fichiers.end());
  if (fichiers.empty()) return 0;
  // The flag falls only when files are found, so an empty folder does not use up the operator's
  // question.
  if (premier_passage_) {
    premier_passage_ = false;
    // Results finished on the auxiliaries while this computer was off: the operator says
    // whether they are loaded now; they are kept either way (nothing is destroyed unread).
    if (charger_au_premier_passage && !charger_au_premier_passage(fichiers.size())) return 0;
  }
  if (fichiers.size() > 10 && a_reessayer_.empty())
    ajouter_ligne_reception("Lecture nouveaux fichiers xml : " + std::to_string(fichiers.size()));
  en_cours_ = true;
  const int64_t debut = ms();
  int lus = 0;
  for (const auto& [n, resultats] : fichiers) {
    // Tested only once a file has been applied, so each poll can make progress even when the
    // budget is very small.
    if (lus > 0 && ms() - debut >= budget_ms) break;
    const std::string chemin = resultats + "/" + n;
    const std::optional<std::string> contenu = lire_fichier(chemin);
    int r = contenu ? traiter_document(*contenu, n) : -1;
    if (r < 0) {
      // Tried again at the next poll; then kept aside in "erreurs" for the operator.
      if (std::find(a_reessayer_.begin(), a_reessayer_.end(), chemin) == a_reessayer_.end()) {
        // Stopping here keeps later files from being applied ahead of this one, and gives a file
        // that could not be read yet until the next poll.
        a_reessayer_.push_back(chemin);
        break;
      }
      creer_dossier(resultats + "/erreurs");
      renommer_fichier(chemin, resultats + "/erreurs/" + n);
      // Forgetting the path gives a new file that later takes the same name its own second chance.
      a_reessayer_.erase(std::find(a_reessayer_.begin(), a_reessayer_.end(), chemin));
      if (console) console("ERROR : Cannot read an xml result file " + n);
      continue;
    }
    // Reached only when traiter_document accepted the file, so a refused one is never deleted
    // here.
    supprimer_fichier(chemin);
    ++lus;
  }
  en_cours_ = false;
  return lus;
}

// The parameters take fencer 2 before fencer 1, while the text names fencer 1 first. Poule and
// tour are used only when tableau is null.
std::string texte_modif_match_fini(const std::string& source, bool accepte, Alo* tableau,
                                   Alo* tireur2, Alo* tireur1, int poule, int tour) {
  std::string t =
      "FROM " + source + " " + texte(accepte ? "modif_match_fini" : "modif_match_fini_non");
  if (tableau)
    t += " " + nom_phase_tableau(tableau);
  else
    t += " " + majuscule_initiale(message("tour_no", IntToEnt(tour))) + " " +
         majuscule_initiale(message("poule_no", IntToEnt(poule)));
  return t + " : " + nom_prenom_texte(tireur1) + "/" + nom_prenom_texte(tireur2);
}

}  // namespace valdore
