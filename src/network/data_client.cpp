/*
 * Keeps a client station's data current by asking the main computer for one class at a time, over
 * UDP or through a web hook. init_les_classes_a_mettre_a_jour must run first, since it builds
 * etats_, the request states everything else works on. Each client_demande_maj ends a request gone
 * silent, picks the next class and sends it through demander. traiter_data_result_udp checks and
 * gathers the numbered packets, hands the joined text to appliquer and closes the request, which
 * frees the next turn. During the first loading client_demande_maj asks for whole classes;
 * afterwards its requests carry the dates already known.
 */
#include "network/data_client.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"

#include <algorithm>
#include <chrono>

namespace valdore {

namespace {

// Steady clock, so that a change of the computer's time of day neither expires a request early nor
// keeps it open.
int64_t ms_stable() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool dans(const std::vector<std::string>& l, const std::string& c) {
  return std::find(l.begin(), l.end(), c) != l.end();
}

}  // namespace

ClientDonnees::ClientDonnees() : horloge_ms(ms_stable) {}

// Forgets the requests, dates and letters, so loading starts again from nothing. index_ = -1 makes
// the first rotation step land on class 0, and the silence is counted from now.
void ClientDonnees::init_les_classes_a_mettre_a_jour() {
  dvpt("init_les_classes_a_mettre_a_jour");
  etats_.clear();
  for (const std::string& c : catalogue_classes()) {
    EtatClasse e;
    e.classe = c == "competition" ? classe_competition : c;
    etats_.push_back(std::move(e));
  }
  index_ = -1;
  cycle_ = 0;
  lettres_.clear();
  tampons_.clear();
  classes_vides_.clear();
  dernier_resultat_ms_ = horloge_ms();
}

// The pointer goes into etats_ and is valid until init_les_classes_a_mettre_a_jour rebuilds that
// vector. The competition is found under classe_competition, the name stored there.
ClientDonnees::EtatClasse* ClientDonnees::etat(const std::string& classe) {
  for (EtatClasse& e : etats_)
    if (e.classe == classe) return &e;
  return nullptr;
}

const ClientDonnees::EtatClasse* ClientDonnees::etat(const std::string& classe) const {
  return const_cast<ClientDonnees*>(this)->etat(classe);
}

int64_t ClientDonnees::numero_requete(const std::string& classe) const {
  const EtatClasse* e = etat(classe);
  return e ? e->no : 0;
}

bool ClientDonnees::requete_en_cours() const {
  return std::any_of(etats_.begin(), etats_.end(), [](const EtatClasse& e) { return !e.termine; });
}

// The matches of pools and of tables have their own date; every other class shares "matches".
// demander sends the result as date_match.
std::string classe_tampon_matchs(const std::string& classe) {
  if (classe == "poules") return "matches_poules";
  if (classe == "tableaux") return "matches_tableaux";
  return "matches";
}

int64_t ClientDonnees::tampon_classe(const std::string& classe) const {
  auto it = tampons_.find(classe);
  return it == tampons_.end() ? 0 : it->second;
}

// The class date never goes back: an older n leaves it as it is, because demander sends it as the
// point already reached. relever_compteur gets n in either case.
void ClientDonnees::noter_date_classe(int64_t n, const std::string& classe) {
  if (relever_compteur) relever_compteur(n);
  int64_t& t = tampons_[classe];
  if (n > t) t = n;
}

bool ClientDonnees::chargement_complet() const {
  return chargement_complet_lettres(lettres_, individuelle());
}

// Each class counts once, by its letter; a class without a letter or already held is ignored. With
// 8 classes and 2 letters held, progress is 2 * 100 / 8 = 25. discret silences the progress, not
// the end-of-loading calls.
void ClientDonnees::noter_classe_recue(const std::string& classe, bool discret) {
  const char l = lettre_classe(classe);
  if (!l || lettres_.find(l) != std::string::npos) return;
  const bool etait_complet = chargement_complet();
  lettres_ += l;
  const int n = std::max<int>(1, static_cast<int>(etats_.size()));
  if (!discret && progression)
    progression(std::min<int>(100, static_cast<int>(lettres_.size()) * 100 / n));
  // The hooks below run only on the passage from incomplete to complete, so later classes don't
  // fire them again.
  if (etait_complet || !chargement_complet()) return;
  if (chargement_termine) chargement_termine();
  if (suivre_envoi_donnees_web) suivre_envoi_donnees_web();
  if (onglets_de_la_phase) onglets_de_la_phase();
}

// Empty classes count as received at once, otherwise the loading would wait for data that the
// rotation skips. This can itself complete the loading and fire its hooks.
void ClientDonnees::fixer_classes_vides(const std::vector<std::string>& classes) {
  classes_vides_ = classes;
  if (chargement_complet()) return;
  for (const std::string& c : classes) noter_classe_recue(c, true);
}

void ClientDonnees::terminer(EtatClasse& e) {
  e.termine = true;
  e.paquets.clear();
  e.recus.clear();
  e.nb_recus = 0;
}

// Opens a new request: the number goes up so that answers to an earlier one can be told apart, and
// the packets gathered so far are dropped. With complet the three dates are not filled in.
void ClientDonnees::demander(EtatClasse& e, bool complet) {
  ++e.no;
  e.paquets.clear();
  e.recus.clear();
  e.nb_recus = 0;
  e.termine = false;
  e.heure_ms = horloge_ms();
  const bool initial = !chargement_complet();
  if (initial && classe_en_chargement) classe_en_chargement(e.classe);
  DemandeDonnees d;
  d.port = port_propre ? port_propre() : 0;
  d.classe = e.classe;
  d.no = e.no;
  d.quoi = e.quoi;
  if (!complet) {
    d.date = tampon_classe(e.classe);
    d.date_compe = tampon_classe(classe_competition);
    d.date_match = tampon_classe(classe_tampon_matchs(e.classe));
  }
  d.compe = id_reseau ? id_reseau() : std::string();
  // A web request that can't be started is closed at once; left open, it would block the other
  // classes until the delay ran out.
  if (!web())
    envoyer(adresse_principal, port_principal, texte_demande(d));
  else if (!demander_web || !demander_web(d))
    terminer(e);
  // A "cle" set by a "nil" answer serves for one request, already copied into d; the next one is
  // back to "ins".
  e.quoi = "ins";
}

// Starts a request for the class cible, or for the next one in rotation with "tous", leaving out
// the classes in sauter. Nothing is sent while any class is still open, nor when etats_ is empty,
// which the index arithmetic below relies on.
void ClientDonnees::client_demande_maj_exe(const std::string& cible,
                                           const std::vector<std::string>& sauter, bool complet) {
  if ((port_principal <= 0 && !web()) || etats_.empty()) return;
  for (const EtatClasse& e : etats_)
    if (!e.termine) {
      dvpt("client_demande_maj_exe, demande IL Y A CLASSE NON TERMINEE " + e.classe);
      return;
    }
  EtatClasse* choisi = nullptr;
  if (cible == "tous") {
    // Classes announced empty are skipped only during loading; afterwards they are polled too, as
    // they may have been filled since.
    const std::vector<std::string> vides =
        chargement_complet() ? std::vector<std::string>() : classes_vides_;
    const int n = static_cast<int>(etats_.size());
    int passes = 0;
    for (;;) {
      // index_ is kept between calls, so the rotation resumes after the last class chosen. With 3
      // classes, 2 is followed by 0.
      index_ = index_ + 1 >= n ? 0 : index_ + 1;
      EtatClasse& e = etats_[static_cast<size_t>(index_)];
      if (!dans(sauter, e.classe) && !dans(vides, e.classe)) {
        choisi = &e;
        break;
      }
      // Stops the search when every class is excluded: with 3 classes, it gives up on the fourth
      // miss.
      if (++passes > n) {
        dvpt("demande_maj_client_exe_, pas d'autre classe que les prioritaires");
        return;
      }
    }
  } else {
    choisi = etat(cible);
    if (!choisi) return;
  }
  demander(*choisi, complet);
}

void ClientDonnees::client_demande_maj() {
  const int64_t maintenant = horloge_ms();
  const int64_t t = static_cast<int64_t>(delai_s) * 1000;
  for (EtatClasse& e : etats_) {
    if (e.termine) continue;
    // heure_ms is renewed by each accepted packet, so a long answer isn't cut off as long as its
    // packets keep coming.
    if (maintenant - e.heure_ms < t) return;
    dvpt("client_demande_maj, plus de " + std::to_string(delai_s) +
         "s, ON ANNULE la requete, classe=" + e.classe);
    // Silence is measured from the last message of the main computer, not from this request. With
    // delai_s = 5, over 5 s gives yellow and over 10 s gives red with a warning; up to 5 s the
    // light stays as it is.
    const int64_t silence = maintenant - dernier_resultat_ms_;
    if (silence > 2 * t) {
      fixer_message("WARN: " + texte_maj("perte_connexion2"));
      if (indicateur) indicateur("rouge");
    } else if (silence > t && indicateur) {
      indicateur("jaune");
    }
    terminer(e);
    dvpt("client_demande_maj, on termine la requete " + e.classe + " termine:=true");
    break;
  }
  if (!chargement_complet()) {
    client_demande_maj_exe("tous", {}, true);
    return;
  }
  const std::string ph = phase();
  const bool en_phase = ph == "poules" || ph == "tableaux" || ph == "termine";
  // In a phase the turns go 1, 2, 0: the priority class, "classements", then the others in
  // rotation. Outside one they alternate 1, 0: the competition, then the others.
  cycle_ = cycle_ == 0 ? 1 : (cycle_ == 1 ? (en_phase ? 2 : 0) : 0);
  const bool suites = a_suites_tableaux();
  std::string prioritaire;
  if (ph == "poules" || (ph == "termine" && !suites))
    prioritaire = "poules";
  else if (ph == "tableaux" || (ph == "termine" && suites))
    prioritaire = "tableaux";
  if (prioritaire.empty()) {
    if (cycle_ == 1)
      client_demande_maj_exe(classe_competition, {}, false);
    else
      client_demande_maj_exe("tous", {classe_competition}, false);
    return;
  }
  if (cycle_ == 1)
    client_demande_maj_exe(prioritaire, {}, false);
  else if (cycle_ == 2)
    client_demande_maj_exe("classements", {}, false);
  else
    client_demande_maj_exe("tous", {prioritaire}, false);
}

// Web counterpart of the UDP intake: the answer comes whole, so there are no packets to gather. An
// answer starting with "false" is traced and not applied, but still closes the request.
void ClientDonnees::traiter_data_result_get_client_brivo(const std::string& reponse,
                                                         const std::string& classe) {
  static const std::string nom = "traiter_data_result_get_client_brivo";
  EtatClasse* e = etat(classe);
  if (!e) {
    dvpt(nom + ", bad class: " + classe);
    return;
  }
  if (commence_par_bom(reponse, "false", true)) {
    dvpt(nom + ", error: " + reponse.substr(0, 100));
  } else {
    std::string charge = reponse, entete;
    const size_t a = charge.find('{');
    // What precedes the first brace is the header holding the encoding; an answer that begins with
    // the brace has none and is kept whole.
    if (a != std::string::npos && a >= 1) {
      entete = charge.substr(0, a);
      charge.erase(0, a);
    }
    const std::string codage = valeur_de_cle(entete, "encoding");
    if (classe == classe_competition && !codage.empty() && codage != codage_courant())
      dvpt(nom + ", encoding=" + codage +
           " DIFFERENT DE current_encoding_symbole=" + codage_courant());
    if (codage == "UTF-8") {
      dvpt(nom + ", on applique Utf8ToAnsi");
      charge = utf8_en_ansi_si(charge, true);
    }
    dernier_resultat_ms_ = horloge_ms();
    if (appliquer) appliquer(classe, charge);
  }
  terminer(*e);
}

// Closing the request on a refusal lets the next client_demande_maj ask again without waiting for
// the delay.
void ClientDonnees::refuser(EtatClasse* e, const std::string& erreur) {
  erreur_ = erreur;
  dvpt(erreur);
  if (e) terminer(*e);
}

void ClientDonnees::traiter_data_result_udp(const std::string& adresse, int port_source,
                                            const std::string& texte) {
  if (port_principal <= 0) return;
  // Only the main computer this station joined is listened to: its address, and the port
  // of its station socket, from which it sends everything.
  if (adresse != adresse_principal || port_source != port_principal) {
    erreur_ = "data_result from " + adresse + ":" + std::to_string(port_source) + " ignored";
    return;
  }
  // Any message from the main computer proves the link alive, even one refused below, so this
  // comes before the checks on its content.
  dernier_resultat_ms_ = horloge_ms();
  if (indicateur) indicateur("vert");
  PaquetRecu p = lire_paquet(texte);
  if (!p.lu) {
    erreur_ = "message sans |%| : " + tronquer_points(texte, 120);
    dvpt("ERROR traiter_data_result_udp, " + erreur_);
    return;
  }
  EtatClasse* e = etat(p.classe);
  if (commence_par_bom(p.charge,
                       "\xA7"
                       "ERROR",
                       true)) {
    // Without its leading sign, a marked error passes the same ERROR test as an unmarked one. The
    // shortened text never reaches the length check, since the error branches return first.
    const size_t i = p.charge.find('\xA7');
    p.charge.erase(i, 1);
  }
  std::string err;
  if (!e) {
    err = "bad class, " + p.entete;
  } else if (commence_par_bom(p.charge, "ERROR", true)) {
    // An error answer closes the competition only when it answers this station's running
    // first request of the class.
    if (p.no == 1 && e->no == 1 && !e->termine) {
      terminer(*e);
      if (fermer_sur_erreur) fermer_sur_erreur(p.charge);
      return;
    }
    err = p.entete + "|%|" + tronquer_points(p.charge, 120);
  }
  if (!err.empty()) {
    erreur_ = err;
    dvpt("ERROR traiter_data_result_udp, " + err);
    return;
  }
  const std::string& h = p.entete;
  if (p.width != static_cast<int64_t>(p.charge.size()))
    return refuser(e, "ERROR LENGTH: traiter_data_result_udp, entete=" + h +
                          " longueur message=" + std::to_string(p.charge.size()));
  const int somme = somme_paquet(p.charge);
  if (p.sum != somme)
    return refuser(e, "ERROR SUM: traiter_data_result_udp, entete=" + h +
                          " sum message=" + std::to_string(somme));
  if (p.compe != (id_reseau ? id_reseau() : std::string())) {
    fixer_message("ERROR: " + texte_maj("fermer_cause_id_reseau"));
    if (autre_competition) autre_competition();
    return refuser(e, "ERROR compe: " + p.compe);
  }
  if (e->termine)
    return refuser(e, "traiter_data_result_udp, la requete est terminee pour " + p.classe);
  if (p.no != e->no)
    return refuser(e, "ERROR: traiter_data_result_udp, mauvaise no de requete (message/ici): " +
                          std::to_string(p.no) + " / " + std::to_string(e->no) + " pour " +
                          p.classe);
  if (p.nbpack <= 0) return refuser(e, "ERROR: traiter_data_result_udp, entete=" + h + " nbpack=0");
  if (p.charge.empty()) return refuser(e, "");
  // "nil" ends the request with nothing to apply, and the class counts as received. If the total
  // announced differs from the local count, the next request for this class asks for "cle".
  if (p.charge.rfind("nil", 0) == 0) {
    terminer(*e);
    if (p.classe != classe_competition) noter_classe_recue(p.classe, false);
    const int local = nb_entites_local(p.classe);
    if (p.a_total && local >= 0 && p.total != local) e->quoi = "cle";
    return;
  }
  // The first packet fixes the number of packets and later ones must agree with it. nupack runs
  // from 1 to nbpack, which keeps the index below in range; the upper limit bounds the allocation.
  if ((!e->recus.empty() && p.nbpack != static_cast<int64_t>(e->recus.size())) || p.nupack < 1 ||
      p.nupack > p.nbpack || p.nbpack > 100000)
    return refuser(e, "ERROR: traiter_data_result_udp, entete=" + h + " mauvais nombre de paquets");
  if (e->recus.empty()) {
    e->recus.assign(static_cast<size_t>(p.nbpack), false);
    e->paquets.assign(static_cast<size_t>(p.nbpack), std::string());
  }
  const size_t i = static_cast<size_t>(p.nupack - 1);
  if (e->recus[i])
    return refuser(e, "ERROR: traiter_data_result_udp, entete=" + h + " d\xE9j\xE0 paquet " +
                          std::to_string(p.nupack));
  const int64_t maintenant = horloge_ms();
  tracer_si("datareceived", "Reception: " + p.classe + " " + std::to_string(p.nupack) + " / " +
                                std::to_string(p.nbpack) + " (" +
                                std::to_string((maintenant - e->heure_ms) / 100) + "/10s)" +
                                (e->nb_recus + 1 == p.nbpack ? " > completed" : ""));
  e->heure_ms = maintenant;
  e->paquets[i] = std::move(p.charge);
  e->recus[i] = true;
  ++e->nb_recus;
  if (e->nb_recus == p.nbpack) {
    std::string charge;
    // Packets may arrive in any order; they are joined by position. This must precede terminer,
    // which empties them.
    for (const std::string& s : e->paquets) charge += s;
    const std::string classe = e->classe;
    terminer(*e);
    if (!charge.empty()) {
      // The request is already closed and e is not used after this call, so neither an exception
      // nor a rebuild of etats_ by the handler disturbs what follows.
      try {
        if (appliquer) appliquer(classe, charge);
      } catch (...) {
        noter_exception_avalee("traiter_data_result_udp, " + classe);
      }
      noter_classe_recue(classe, false);
    }
    return;
  }
  // Adds the current class's share to the classes held: with 10 classes, 3 letters and packet 2 of
  // 4, 200 / 40 + 300 / 10 = 35.
  if (!lettres_.empty() && progression) {
    const int64_t d = std::max<int64_t>(1, static_cast<int64_t>(etats_.size()));
    progression(static_cast<int>(std::min<int64_t>(
        100,
        e->nb_recus * 100 / (p.nbpack * d) + static_cast<int64_t>(lettres_.size()) * 100 / d)));
  }
  // Receipt for an intermediate packet; the one that completes the answer returned above without
  // any.
  envoyer(adresse_principal, port_principal,
          texte_accuse(port_propre ? port_propre() : 0, e->classe, e->no,
                       id_reseau ? id_reseau() : "", p.nupack));
}

}  // namespace valdore
