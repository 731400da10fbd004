/*
 * Sends results to the main computer as datagrams or as files, and remembers those not yet
 * acknowledged. A document enters through envoyer_resultat, which registers it in UDP mode, queues
 * it and calls envoyer; that starts one batch at a time, on a thread of its own or in the caller.
 * The register termines_sans_ak keeps a finished result until traiter_accuse sees its echo,
 * renvoyer_termines queues it again, and the recovery functions carry it through a file. The queue
 * has its own lock, while etat_ guards the busy flag and the error text shared with the worker.
 */
#include "network/result_sender.h"

#include "base/errors.h"
#include "base/run_log.h"
#include "network/result_documents.h"
#include "platform/os.h"

#include <cstdio>

namespace valdore {

// Each method of the queue takes the lock for its whole body, because the worker removes texts
// while the caller adds them.
void FileTextes::ajouter(std::string t) {
  std::lock_guard<std::mutex> l(verrou_);
  textes_.push_back(std::move(t));
}
bool FileTextes::tete(std::string& t) const {
  std::lock_guard<std::mutex> l(verrou_);
  if (textes_.empty()) return false;
  // Copies the text out, so the caller holds no reference into the queue once the lock is
  // released.
  t = textes_.front();
  return true;
}
void FileTextes::retirer_tete() {
  std::lock_guard<std::mutex> l(verrou_);
  if (!textes_.empty()) textes_.pop_front();
}
size_t FileTextes::taille() const {
  std::lock_guard<std::mutex> l(verrou_);
  return textes_.size();
}
// The test runs with the lock held, so it must not call back into this queue. Texts are visited
// from the front, and the walk ends once max have been removed.
size_t FileTextes::retirer_si(const std::function<bool(const std::string&)>& test, size_t max) {
  std::lock_guard<std::mutex> l(verrou_);
  size_t n = 0;
  for (auto it = textes_.begin(); it != textes_.end() && n < max;) {
    if (test(*it)) {
      it = textes_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}
std::vector<std::string> FileTextes::copie() const {
  std::lock_guard<std::mutex> l(verrou_);
  return {textes_.begin(), textes_.end()};
}

// The worker only stores the text; the next call of envoyer shows it on the console, from the
// calling side, and clears it.
void EnvoiResultats::noter_erreur(const std::string& e) {
  std::lock_guard<std::mutex> l(etat_);
  erreur_ = e;
}

void EnvoiResultats::enregistrer(const std::string& document) {
  // Every document the main computer echoes waits: bouts, team matches and entities. A
  // later document of the same bout replaces the older one; an unfinished bout only takes
  // the older one out (it is not resent).
  const std::string cle = cle_bout_document(document);
  // An entity document has an empty key, so it takes no earlier entry out and several can wait
  // side by side.
  if (!cle.empty()) {
    for (std::string& e : termines_sans_ak)
      if (!e.empty() && cle_bout_document(e) == cle) {
        // The entry is emptied and not erased, so the list keeps its length, on which
        // compter_termines bases its total.
        e.clear();
        modifie = true;
      }
  }
  if (un_seul_match(document)) {
    const std::string s = attribut_document(document, "StatutMatch");
    if (s != "1" && s != "2" && s != "3") return;
  }
  termines_sans_ak.push_back(document);
  modifie = true;
}

void EnvoiResultats::envoyer_resultat(const std::string& document) {
  // File mode has no echo, so the register is filled in UDP mode only.
  if (mode_udp) enregistrer(document);
  file.ajouter(document);
  envoyer();
}

// Gives the position of the first waiting entry with this PoulTab and Numero, or -1. Emptied
// entries are skipped.
long EnvoiResultats::entree_numero(const std::string& poul_tab, const std::string& numero) const {
  for (size_t i = 0; i < termines_sans_ak.size(); ++i) {
    const std::string& e = termines_sans_ak[i];
    if (!e.empty() && attribut_document(e, "PoulTab") == poul_tab &&
        attribut_document(e, "Numero") == numero)
      return static_cast<long>(i);
  }
  return -1;
}

long EnvoiResultats::entree_places(const std::string& poul_tab, const std::string& p1,
                                   const std::string& p2) const {
  for (size_t i = 0; i < termines_sans_ak.size(); ++i) {
    const std::string& e = termines_sans_ak[i];
    if (e.empty() || attribut_document(e, "PoulTab") != poul_tab) continue;
    const std::string a = attribut_document(e, "Place1"), b = attribut_document(e, "Place2");
    // The places match either way round, since the two sides of a bout may be written in either
    // order.
    if ((a == p1 && b == p2) || (a == p2 && b == p1)) return static_cast<long>(i);
  }
  return -1;
}

// Takes the result of the two searches directly, where a negative position means nothing was
// found. The flag modifie then marks the register as changed since its last save.
bool EnvoiResultats::vider_entree(long i) {
  if (i < 0) return false;
  termines_sans_ak[static_cast<size_t>(i)].clear();
  modifie = true;
  return true;
}

bool EnvoiResultats::oter(const std::string& poul_tab, const std::string& numero) {
  return vider_entree(entree_numero(poul_tab, numero));
}

bool EnvoiResultats::oter_places(const std::string& poul_tab, const std::string& p1,
                                 const std::string& p2) {
  return vider_entree(entree_places(poul_tab, p1, p2));
}

bool EnvoiResultats::attend_places(const std::string& poul_tab, const std::string& p1,
                                   const std::string& p2) const {
  return entree_places(poul_tab, p1, p2) >= 0;
}

bool EnvoiResultats::attend_numero(const std::string& poul_tab, const std::string& numero) const {
  return entree_numero(poul_tab, numero) >= 0;
}

size_t EnvoiResultats::nb_non_acquittes() const {
  size_t n = 0;
  for (const std::string& e : termines_sans_ak) n += !e.empty();
  return n;
}

// Keeps the total stable while dropping emptied entries: with 5 entries all emptied, the list is
// cleared and termines_retires takes the 5, so the result stays 5 and the next entry makes 6.
// While one still waits, nothing moves.
long EnvoiResultats::compter_termines() {
  if (nb_non_acquittes() == 0 && !termines_sans_ak.empty()) {
    termines_retires += static_cast<long>(termines_sans_ak.size());
    termines_sans_ak.clear();
  }
  return static_cast<long>(termines_sans_ak.size()) + termines_retires;
}

// Writes the timestamp on the first line and then each waiting document. The flag modifie falls
// only on success, so after a failure the register still counts as changed.
bool EnvoiResultats::sauver_recuperation(const std::string& chemin, const std::string& horodatage) {
  std::string t = horodatage + "\r\n";
  size_t n = 0;
  for (const std::string& e : termines_sans_ak)
    if (!e.empty()) {
      t += e + "\r\n";
      ++n;
    }
  // With nothing waiting the file is removed, otherwise a later recovery would bring back results
  // that were already acknowledged.
  if (n == 0) {
    if (fichier_existe(chemin) && !supprimer_fichier(chemin)) {
      console_log(std::string("ERROR : ") + "suppression de " + chemin);
      return false;
    }
    modifie = false;
    return true;
  }
  std::string erreur;
  if (!ecrire_fichier_sur(chemin, t, &erreur)) {
    console_log(std::string("ERROR : ") + "sauvegarde des matchs sans AK " + chemin + " : " +
                erreur);
    return false;
  }
  modifie = false;
  if (console) console("Saving " + std::to_string(n) + " finished matches without AK");
  return true;
}

// Reads back what sauver_recuperation wrote. Line ends are dropped, the text before the first XML
// declaration is the timestamp, and each further declaration starts a new document. Without a
// declaration the whole text becomes the timestamp and the list is empty.
std::vector<std::string> EnvoiResultats::documents_recuperes(const std::string& texte, bool poules,
                                                             std::string& horodatage) {
  std::string joint;
  for (char c : texte)
    if (c != '\r' && c != '\n') joint += c;
  const std::string decl = "<?xml version=\"1.0\"";
  size_t p = joint.find(decl);
  horodatage = joint.substr(0, p);
  std::vector<std::string> r;
  while (p != std::string::npos) {
    const size_t q = joint.find(decl, p + 1);
    std::string d = joint.substr(p, q == std::string::npos ? std::string::npos : q - p);
    const std::string pt = attribut_document(d, "PoulTab");
    // A PoulTab made only of digits marks a pool bout, the same rule as in cle_bout_document. The
    // argument poules chooses which of the two sorts is returned.
    const bool de_poule = !pt.empty() && pt.find_first_not_of("0123456789") == std::string::npos;
    // Documents without a number or without both fencers are left out, which also drops entity
    // documents.
    if (de_poule == poules && !attribut_document(d, "Numero").empty() &&
        !attribut_document(d, "Tireur1").empty() && !attribut_document(d, "Tireur2").empty())
      r.push_back(std::move(d));
    p = q;
  }
  return r;
}

void EnvoiResultats::traiter_accuse(const std::string& datagramme) {
  const std::string etiquette = ETIQUETTE_ACCUSE_FIN_MATCH;
  if (datagramme.compare(0, etiquette.size(), etiquette) != 0) return;
  std::string echo = datagramme.substr(etiquette.size());
  // The echo carries the NoResu the datagram was sent with, and blanks for its line ends.
  const std::string no = attribut_document(echo, "NoResu");
  // The pattern must repeat the form written by inserer_no_resu, closing blank included, or the
  // echo would differ from the registered text by one character.
  if (!no.empty()) {
    const std::string motif = "NoResu=\"" + no + "\" ";
    const size_t p = echo.find(motif);
    if (p != std::string::npos) echo.erase(p, motif.size());
  }
  // Applies the replacement envoyer_datagramme makes before sending, one blank for each control
  // character. If the two rules differed, no echo of a document with line ends would match.
  auto aplati = [](std::string t) {
    for (char& c : t)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    return t;
  };
  // Only the very document echoed is taken out: a late echo of an older result leaves a
  // newer one of the same bout waiting.
  for (std::string& e : termines_sans_ak)
    if (!e.empty() && aplati(e) == echo) {
      e.clear();
      modifie = true;
      if (console)
        console("finmatch_ak, accusé réception de principal, résultat enlevé des terminés");
      return;
    }
}

// Queues copies, so the entries stay registered until their echo arrives. At most ten go per call,
// counted from the front, where the oldest stand.
int EnvoiResultats::renvoyer_termines() {
  if (!mode_udp) return 0;
  int n = 0;
  for (const std::string& e : termines_sans_ak) {
    if (e.empty()) continue;
    file.ajouter(e);
    if (++n == 10) break;
  }
  if (n > 0) {
    if (console) console("### résultats terminés renvoyés : " + std::to_string(n));
    envoyer();
  }
  return n;
}

void EnvoiResultats::purger() {
  const size_t n = file.taille();
  // Up to 16 waiting texts are left alone. Above that, 20 allow at most 6 removals and 40 allow
  // 20.
  if (n <= 16) return;
  const size_t max = n < 32 ? n / 3 : n / 2;
  // An unfinished bout goes only when a newer document of the same bout waits behind it:
  // a cancellation ("0" or "i") must reach the main computer.
  const std::vector<std::string> copie = file.copie();
  std::vector<std::string> cles;
  cles.reserve(copie.size());
  for (const std::string& d : copie) cles.push_back(cle_bout_document(d));
  size_t i = 0;
  std::vector<bool> remplace(copie.size(), false);
  // An entry is marked as soon as a later one has the same key; entries without a key are never
  // marked.
  for (size_t a = 0; a < copie.size(); ++a)
    if (!cles[a].empty())
      for (size_t b = a + 1; b < copie.size(); ++b)
        if (cles[b] == cles[a]) {
          remplace[a] = true;
          break;
        }
  // retirer_si walks the queue in the order of the copy (only the worker's head removal may
  // run meanwhile, and the worker is not busy during a purge).
  const size_t enleves = file.retirer_si(
      [&](const std::string&) {
        // The index advances at each visit, removed or not, because it follows the copy and not
        // the shrinking queue.
        const size_t k = i++;
        return k < copie.size() && remplace[k] && match_non_fini(copie[k]);
      },
      max);
  if (enleves > 0 && console)
    console(std::to_string(n) + " résultats à envoyer à principal, " + std::to_string(enleves) +
            " résultats supprimés");
}

void EnvoiResultats::attendre_fin() {
  if (travail_.joinable()) travail_.join();
}

// Shows the last error, stops if a batch is running, thins the queue, checks in file mode that the
// main computer is taking its files, then starts a batch. On an early return the texts stay queued
// for a later call.
void EnvoiResultats::envoyer() {
  {
    // The lock is held only for this block. The batch takes etat_ itself, and without a thread it
    // runs in this very call, so holding the lock further would block it.
    std::lock_guard<std::mutex> l(etat_);
    if (!erreur_.empty()) {
      if (console) console(erreur_);
      erreur_.clear();
    }
    if (occupe_) return;
  }
  purger();
  if (file.taille() == 0) return;
  // File mode has no echo, so one deposited file serves as a probe. Deposited at 10000 ms, it is
  // looked at from 40000 on; if it is still there, the main computer is not loading files and
  // nothing more is written.
  if (!mode_udp && !fichier_surveille_.empty() && maintenant_ms &&
      maintenant_ms() - depot_ms_ >= 30000) {
    if (fichier_existe(fichier_surveille_)) {
      // The flag limits the notice to one per interruption, although each later call comes back
      // through here.
      if (!interruption_) {
        interruption_ = true;
        if (console)
          console("INTERRUPTION DES ENVOIS DE FICHIERS, \"" + ip_principal +
                  "\" NE LES CHARGE PAS");
      }
      return;
    }
    // The file is gone, so the main computer is reading again; clearing the name lets the next
    // deposit become the new probe.
    fichier_surveille_.clear();
    if (interruption_) {
      interruption_ = false;
      if (console)
        console("FIN interruption des envois de fichiers, \"" + ip_principal +
                "\" les charge maintenant");
    }
  }
  // The previous batch has ended but its thread may still be joinable, and assigning over a
  // joinable std::thread ends the program.
  attendre_fin();
  {
    std::lock_guard<std::mutex> l(etat_);
    // Set before the thread starts, so a second call made before the worker first runs already
    // finds it busy.
    occupe_ = true;
  }
  auto batch = [this] {
    try {
      lot();
    } catch (...) {
      // An exception leaving a thread function would end the program. Catching it here also lets
      // the busy flag fall below, without which no further batch would start.
      noter_exception_avalee("envoi des résultats au principal");
    }
    std::lock_guard<std::mutex> l(etat_);
    occupe_ = false;
  };
  if (avec_thread)
    travail_ = std::thread(batch);
  else
    batch();
}

void EnvoiResultats::lot() {
  for (int i = 0; i < 10; ++i) {
    {
      std::lock_guard<std::mutex> l(etat_);
      // A failed deposit leaves its text at the head, so going on would only repeat the failure.
      // The batch stops until envoyer has shown and cleared the error.
      if (!erreur_.empty()) return;
    }
    std::string t;
    if (!file.tete(t)) return;
    // Longer texts are deposited as files even in UDP mode. The size is taken before the label and
    // the NoResu attribute are added.
    if (mode_udp && t.size() <= 16284) {
      envoyer_datagramme();
    } else if (deposer_fichier(t)) {
      // The text leaves the queue only once its file is written, so a failed deposit is tried
      // again by a later batch.
      file.retirer_tete();
    }
  }
}

bool EnvoiResultats::deposer_fichier(const std::string& texte) {
  // The results folder the main computer reads, whatever the case of its name.
  const std::string competition = dossier_competition ? dossier_competition() : "";
  const std::string resultats = dossier_depot_resultats(competition);
  if (resultats.empty()) {
    noter_erreur("Erreur lors d'un envoi à Valdore principal : le répertoire \"" + competition +
                 "/Resultats\" n'existe pas ou le réseau est coupé");
    return false;
  }
  std::string chemin;
  do {
    char nom[32];
    // The zero padding makes name order equal to number order, which the file poll of the main
    // computer relies on: 12 gives "000000012.xml". Names already present are skipped, so a file
    // still waiting is not overwritten.
    std::snprintf(nom, sizeof nom, "%09d.xml", ++compteur_fichiers_);
    chemin = resultats + "/" + nom;
  } while (fichier_existe(chemin));
  // Written under a hidden temporary name, flushed and renamed: the main computer never
  // lists a half-written file.
  if (!ecrire_fichier_sur(chemin, texte + "\r\n")) {
    noter_erreur("Erreur lors d'un envoi de résultat à Valdore principal, il sera renvoyé");
    return false;
  }
  // Only the first deposit since the last check is watched; later ones do not restart its 30 s.
  if (fichier_surveille_.empty()) {
    fichier_surveille_ = chemin;
    depot_ms_ = maintenant_ms ? maintenant_ms() : 0;
  }
  return true;
}

void EnvoiResultats::envoyer_datagramme() {
  std::string t;
  if (!file.tete(t)) return;
  // Taken out before the send, so a failed datagram is not repeated from the queue.
  file.retirer_tete();
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  // Only a single match is numbered, as sender address, port, bar and count, which
  // controler_no_resu splits at the bar. The number goes into this copy alone; the registered text
  // stays without it.
  if (un_seul_match(t))
    t = inserer_no_resu(t, (ip_locale ? ip_locale() : std::string("127.0.0.1")) + ":" +
                               std::to_string(port_local ? port_local() : 0) + "|" +
                               std::to_string(++compteur_no_resu_));
  try {
    if (envoyer_udp) envoyer_udp(ip_principal, port_principal, ETIQUETTE_AUX_VERS_PRINCIPAL + t);
  } catch (...) {
    // The register still holds a finished bout: the resend step sends it again.
    noter_exception_avalee("envoi UDP d'un résultat au principal");
  }
}

}  // namespace valdore
