// The result sender of an auxiliary station: the results queue (shared with the worker
// thread that sends a batch), the two transports (a file deposited in the main computer's
// results folder, or a "|auxtomain|" datagram), and the register of finished bouts not yet
// acknowledged, resent until the main computer echoes them.
//
// Files are written under a name the main computer's listing ignores (".tmp"), closed, then
// renamed to their 9-digit ".xml" name; the text leaves the queue only once that succeeded.
// Every document that the main computer acknowledges (bouts, team matches, entities) waits
// in the register; an acknowledgement empties an entry only when it echoes that very text,
// so that a late echo of an older result leaves the newer one waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// A first-in first-out list of texts, each operation under one lock (the main thread appends
// while a worker sends).
class FileTextes {
 public:
  void ajouter(std::string t);
  bool tete(std::string& t) const;
  void retirer_tete();
  size_t taille() const;
  // Removes, from the head, the texts for which the test holds, at most `max`; the number.
  size_t retirer_si(const std::function<bool(const std::string&)>& test, size_t max);
  std::vector<std::string> copie() const;

 private:
  mutable std::mutex verrou_;
  std::deque<std::string> textes_;
};

struct EnvoiResultats {
  // ---- settings (sending-mode dialog, UDP-client opening) ----
  bool mode_udp = false;
  std::string ip_principal;
  int port_principal = 0;
  bool avec_thread = true;

  // ---- what the sender reaches ----
  std::function<std::string()> dossier_competition;  // the main computer's folder
  std::function<void(const std::string&, int, const std::string&)> envoyer_udp;
  std::function<std::string()> ip_locale;
  std::function<int()> port_local;
  std::function<void(const std::string&)> console;
  std::function<int64_t()> maintenant_ms;

  FileTextes file;
  std::vector<std::string> termines_sans_ak;
  bool modifie = false;  // the register changed since its last saving
  // The finished bouts dropped from the register once all were acknowledged (the piste
  // window's finished count goes on counting them).
  long termines_retires = 0;

  // Queues the document, registers it when it waits for an acknowledgement, and sends.
  void envoyer_resultat(const std::string& document);
  // One sending step (the main timer's).
  void envoyer();
  // "|maintoaux-finmatch-ak|" + the document echoed.
  void traiter_accuse(const std::string& datagramme);
  // Hands the waiting entries to the queue again, at most 10 per call; the number.
  int renvoyer_termines();
  // The register: entry of a bout taken out (true when one was); a document put in.
  bool oter(const std::string& poul_tab, const std::string& numero);
  bool oter_places(const std::string& poul_tab, const std::string& p1, const std::string& p2);
  void enregistrer(const std::string& document);
  size_t nb_non_acquittes() const;
  // The counts step of the piste window: when no entry waits, the register's length goes
  // into termines_retires and the register is emptied; the finished count (the register's
  // length plus termines_retires).
  long compter_termines();
  // Whether the register holds a result of that bout, still waiting for the main computer:
  // the pool bout between the two places (in either order), or the table match of that
  // number. Data the main computer sends meanwhile is older than it and must not replace it.
  bool attend_places(const std::string& poul_tab, const std::string& p1,
                     const std::string& p2) const;
  bool attend_numero(const std::string& poul_tab, const std::string& numero) const;

  // ---- the recovery file of the waiting results ----
  // Writes the saving time and every waiting document (temporary file, then renamed); the
  // file is deleted when none waits. On failure the changed flag stays set, the error is
  // logged, and false is returned.
  bool sauver_recuperation(const std::string& chemin, const std::string& horodatage);
  // The documents of a recovery file's text, in order (its saving time in horodatage);
  // pools phase: pool bouts only, else table bouts only; each with Numero and both keys.
  static std::vector<std::string> documents_recuperes(const std::string& texte, bool poules,
                                                      std::string& horodatage);

  // The waiting batch of the worker thread ends (tests join it).
  void attendre_fin();
  ~EnvoiResultats() { attendre_fin(); }

 private:
  void lot();
  void purger();
  bool deposer_fichier(const std::string& texte);
  void envoyer_datagramme();
  void noter_erreur(const std::string& e);
  // The index of the bout's waiting entry in the register (-1 when none).
  long entree_numero(const std::string& poul_tab, const std::string& numero) const;
  long entree_places(const std::string& poul_tab, const std::string& p1,
                     const std::string& p2) const;
  bool vider_entree(long i);

  std::mutex etat_;
  bool occupe_ = false;
  std::string erreur_;
  int compteur_fichiers_ = 0;
  int64_t compteur_no_resu_ = 0;
  std::string fichier_surveille_;
  int64_t depot_ms_ = 0;
  bool interruption_ = false;
  std::thread travail_;
};

}  // namespace valdore
