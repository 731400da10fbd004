/*
 * Answers the data requests of approved stations from two queues. memoriser_data_request files a
 * request in demandes_, and the pump servir_demandes_udp later takes it out through
 * preparer_reponse_data, which sends a short answer at once and places a long one in envois_. From
 * there envoi_data_exe sends one packet, then waits until recevoir_accuse_paquet sets the pret
 * flag again. decisions_ records the operator's verdict by address and reply port and is consulted
 * before a request is queued.
 */
#include "network/data_service.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace valdore {

namespace {

// A steady clock does not follow changes of the system time, so the differences used for time-outs
// and for travail_ms stay valid. Its origin is arbitrary: a single value means nothing alone.
int64_t ms_stable() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ServiceDonnees::ServiceDonnees() : horloge_ms(ms_stable) {}

bool ServiceDonnees::classe_servie(const std::string& classe) const {
  // The length is bounded before the search; the longest name in the catalogue,
  // "description_tableau", has 19 characters.
  if (classe.empty() || classe.size() > 20) return false;
  return std::find(classes_servies.begin(), classes_servies.end(), classe) != classes_servies.end();
}

bool ServiceDonnees::approuve(const std::string& adresse, int port) const {
  // find is used rather than the [] operator, which would insert a refusal for a station merely
  // being looked up.
  auto it = decisions_.find({adresse, port});
  return it != decisions_.end() && it->second;
}

bool ServiceDonnees::station_admise(const std::string& adresse, int port) {
  auto it = decisions_.find({adresse, port});
  if (it != decisions_.end()) return it->second;
  // Without an approval rule no station is served: the identifier alone gives no access.
  // While the operator is asked, the station's further requests are dropped (the question
  // is put once; the auxiliary asks again after its time-out).
  decisions_[{adresse, port}] = false;
  const bool oui = approuver ? approuver(adresse, port) : false;
  decisions_[{adresse, port}] = oui;
  return oui;
}

bool ServiceDonnees::admettre(const std::string& adresse, int port) {
  // One approved port is enough, even when the port given was itself refused: with port 50100
  // approved, port 50105 of the same address passes without a question. Data requests go through
  // station_admise instead, which looks at the exact port.
  for (const auto& [station, oui] : decisions_)
    if (oui && station.first == adresse) return true;
  return station_admise(adresse, port);
}

void ServiceDonnees::vider() {
  demandes_.clear();
  envois_.clear();
}

void ServiceDonnees::memoriser_data_request(const std::string& adresse, int port_source,
                                            const std::string& texte) {
  if (!competition_ouverte()) return;
  const int64_t debut = horloge_ms();
  const int port = corriger_port_pair(port_source, texte);
  // The station is noted before its class and its approval are examined, so pairs_ also holds
  // stations that are refused afterwards.
  if (std::none_of(pairs_.begin(), pairs_.end(),
                   [&](const auto& p) { return p.first == adresse && p.second == port; }))
    pairs_.emplace_back(adresse, port);
  const std::string classe = valeur_de_cle(texte, "classe");
  // The class is checked before the station, so an unknown class does not put a question to the
  // operator.
  if (!classe_servie(classe)) {
    dvpt("memoriser_data_request, classe inconnue : \"" + classe + "\"");
    dvpt("memoriser_data_request, les_classes_udp_serveur=" + texte_catalogue_classes());
    return;
  }
  if (!station_admise(adresse, port)) return;
  // A new request of a class drops the answer still being sent to that station.
  envois_.erase(std::remove_if(envois_.begin(), envois_.end(),
                               [&](const Envoi& e) {
                                 const bool meme =
                                     e.adresse == adresse && e.port == port && e.classe == classe;
                                 if (meme)
                                   dvpt("suppression demandee, num_requete=" +
                                        std::to_string(e.no) + " classe=" + classe);
                                 return meme;
                               }),
                envois_.end());
  // A repeated request replaces the text of the waiting one and keeps its place in the queue, so a
  // station port has at most one waiting request per class.
  auto it = std::find_if(demandes_.begin(), demandes_.end(), [&](const Demande& d) {
    return d.adresse == adresse && d.port == port && d.classe == classe;
  });
  if (it != demandes_.end())
    it->texte = texte;
  else
    demandes_.push_back({adresse, port, classe, texte});
  travail_ms += horloge_ms() - debut;
}

void ServiceDonnees::recevoir_accuse_paquet(const std::string& adresse, int port_source,
                                            const std::string& texte) {
  if (!competition_ouverte()) return;
  const int port = corriger_port_pair(port_source, texte);
  const std::string classe = valeur_de_cle(texte, "classe");
  if (!classe_servie(classe)) return;
  const int64_t no = entier_de_champ(texte, "no");
  const int64_t nupack = entier_de_champ(texte, "nupack");
  if (valeur_de_cle(texte, "compe") != id_reseau()) return;
  // The acknowledgement must name the last packet sent. With envoyes at 2, nupack=2 releases
  // packet 3; a late repeat of nupack=1 matches nothing and is ignored.
  for (Envoi& e : envois_)
    if (e.adresse == adresse && e.port == port && e.classe == classe && e.no == no &&
        static_cast<int64_t>(e.envoyes) == nupack) {
      e.pret = true;
      return;
    }
}

bool ServiceDonnees::envoi_data_exe() {
  const int64_t maintenant = horloge_ms();
  for (size_t i = 0; i < envois_.size();) {
    Envoi& e = envois_[i];
    if (e.pret) {
      // The flag is lowered with each packet, so the next one waits for its own acknowledgement.
      e.pret = false;
      const size_t n = ++e.envoyes;
      envoyer(e.adresse, e.port, datagramme_paquet(e.entete, n, e.paquets[n - 1]));
      e.dernier_ms = maintenant;
      // The answer is forgotten as soon as its last packet leaves, without waiting for the final
      // acknowledgement. The reference e is no longer valid after the erase, hence the immediate
      // return.
      if (n == e.paquets.size()) envois_.erase(envois_.begin() + static_cast<long>(i));
      return true;
    }
    // The silence is counted from the last packet sent: with delai_s at 5, the answer is dropped
    // after 5000 ms. The erase moves the next answer to index i, so i is not advanced.
    if (maintenant - e.dernier_ms >= static_cast<int64_t>(delai_s) * 1000) {
      dvpt("suppression pour timeout, num_requete=" + std::to_string(e.no) + " classe=" + e.classe);
      envois_.erase(envois_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  return false;
}

bool ServiceDonnees::preparer_reponse_data() {
  if (demandes_.empty()) return false;
  const Demande d = demandes_.front();
  // The request leaves the queue before its answer is built, so one that throws is not taken up
  // again at each round.
  demandes_.erase(demandes_.begin());
  DemandeDonnees q = lire_demande(d.texte);
  q.classe = d.classe;
  if (q.quoi.empty()) q.quoi = "ins";
  ReponseDonnees r;
  try {
    if (q.compe != id_reseau()) {
      // The literal is cut after \xA7 because the E of ERROR is a hexadecimal digit and would be
      // read as part of the escape.
      r.erreur =
          "\xA7"
          "ERROR " +
          texte_maj("fermer_cause_id_reseau");
    } else if (source) {
      r = source(q);
    } else {
      r.charge = "nil";
    }
  } catch (...) {
    // The request is dropped: the auxiliary's time-out asks again.
    noter_exception_avalee("preparer_reponse_data");
    return true;
  }
  std::string charge = r.charge;
  std::string extra = r.extra;
  if (!r.erreur.empty()) {
    charge = r.erreur[0] == '\xA7' ? r.erreur : "ERROR in valdore MAIN, " + r.erreur;
    extra.clear();
    if (q.no > 1 && r.erreur[0] != '\xA7') dvpt(charge);
  }
  const std::string compe = id_reseau();
  if (charge.size() > TAILLE_PAQUET) {
    // Nothing is sent here: pret starts true, so a following envoi_data_exe sends packet 1 without
    // an acknowledgement.
    Envoi e;
    e.adresse = d.adresse;
    e.port = d.port;
    e.classe = d.classe;
    e.no = q.no;
    e.paquets = decouper_charge(charge);
    e.entete = entete_reponse(port_propre(), d.classe, q.no, compe, extra, e.paquets.size());
    e.dernier_ms = horloge_ms();
    envois_.push_back(std::move(e));
  } else {
    envoyer(d.adresse, d.port,
            datagrammes_reponse(port_propre(), d.classe, q.no, compe, extra, charge).front());
  }
  return true;
}

void ServiceDonnees::servir_demandes_udp() {
  // A call that arrives while the pump is already running, for instance from inside one of its
  // hooks, returns without touching the queues.
  if (pompe_en_cours_) return;
  pompe_en_cours_ = true;
  const int64_t debut = horloge_ms();
  try {
    for (;;) {
      // The 100 ms limit is tested between rounds; a round already begun runs to its end.
      if (horloge_ms() - debut >= 100) break;
      // Both steps run in each round. Joining them with || would skip the preparation of answers
      // whenever a packet had been sent.
      const bool a = envoi_data_exe();
      const bool b = preparer_reponse_data();
      if (!a && !b) break;
    }
  } catch (...) {
    noter_exception_avalee("servir_demandes_udp");
  }
  travail_ms += horloge_ms() - debut;
  // Reached after a caught exception too; otherwise a failed send would leave the pump blocked for
  // good.
  pompe_en_cours_ = false;
}

}  // namespace valdore
