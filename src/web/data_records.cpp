/*
 * Sends the open competition's data to the web service in a repeating cycle of three steps,
 * prepare, envoie and traite, which cycle_envoi_brivo advances one at a time. The first round
 * after demarrer_envoi_brivo only asks for the service's stamps; these are kept in
 * tampons_serveur_, and later rounds collect what is newer. What an upload takes is set aside
 * until the answer is read: abandonner_pris then gives it up, or rendre_pris puts it back for
 * another round. The post runs in a worker thread, which hands its answer over under verrou_ and
 * moves the step on before it clears the busy flag. arreter ends the cycle when the competition
 * closes.
 */
#include "web/data_records.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "entities/web_rows.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "network/competition_data.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_modification.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/web_requests.h"
#include "tables/constitution.h"
#include "tables/general_matches.h"
#include "tables/table_store.h"
#include "web/published_pages.h"
#include "web/web_connection.h"
#include "web/web_entry_options.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace valdore {

namespace {

int64_t tampon(Alo* o) { return services_reseau().date_OED_de(o); }

int64_t maintenant_ms() { return horloge().millisecondes(); }

// The answer begins with "false" (case ignored, a UTF-8 byte-order mark skipped).
bool reponse_fausse(const std::string& reponse) {
  // Only the first five characters count once the mark is gone, so "False|bad key" is a failure.
  // An answer shorter than five characters is never one.
  std::string r = reponse;
  if (r.rfind("\xEF\xBB\xBF", 0) == 0) r.erase(0, 3);
  return minuscules(r.substr(0, 5)) == "false";
}

// The second "|"-separated field of an answer.
std::string deuxieme_champ(const std::string& reponse) {
  // "false|bad key|7" gives "bad key". Without a second bar the rest of the answer is taken, and
  // without any bar the result is empty.
  const size_t a = reponse.find('|');
  if (a == std::string::npos) return std::string();
  const size_t b = reponse.find('|', a + 1);
  return reponse.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// A long operation on pools or tables runs: their objects may be half-made.
bool mise_a_jour_en_cours() {
  return composition_poules_en_cours() || constitution_en_cours() || modification_en_cours();
}

JournalWeb& journal_donnees() { return connexion_web().journal_brivo(); }

// A text as the value syntax writes it (quoted, escaped), appended. The text is not interned:
// the contents of an upload live only as long as its form.
void ajouter_relisible(std::string& sortie, std::string texte) {
  const Chaine c(std::move(texte));
  c.ajouter_texte(sortie, "R");
}

// The record list of one entry: one inner list (web identifier, key, stamp, content) per
// record, in the value syntax.
struct Enregistrements {
  // The outer list is opened at once and closed only in the copy that texte() returns, so texte_
  // itself is incomplete and more records can still be added. Two records give ((id key stamp
  // content) (id key stamp content)).
  size_t nombre = 0;
  std::string texte_ = "(";
  void ajouter(const std::string& cle, int64_t date, std::string contenu) {
    if (nombre++ > 0) texte_ += ' ';
    texte_ += '(';
    ajouter_relisible(texte_, id_compe_web());
    texte_ += ' ';
    ajouter_relisible(texte_, cle);
    texte_ += ' ' + std::to_string(date) + ' ';
    ajouter_relisible(texte_, std::move(contenu));
    texte_ += ')';
  }
  bool vide() const { return nombre == 0; }
  std::string texte() const { return texte_ + ")"; }
};

// The names stand in the order in which Enregistrements::ajouter writes its four values; a change
// to one needs the same change in the other.
const char* const CHAMPS_ENREGISTREMENT = "(\"IdCompe\" \"Cle\" \"date_OED\" \"Contenu\")";

// The content of an object: its chosen properties, after its key was written into `cle`.
std::string contenu_objet(Alo* objet, const std::string& cle, Alo* champs) {
  // The key is written on the live object itself, before the printing, and it stays there
  // afterwards.
  put_prop(objet, StrToChaine(cle), sym_cle());
  std::string t;
  int position = 0;
  objet_texte_selectif("0R", objet, champs, t, position, false, 0);
  return t;
}

std::string texte_prop(Alo* objet, const char* cle) {
  return AloToTexte(get_prop(objet, StrToSym(cle)));
}

}  // namespace

// Each key stands between two dashes: 3 and 12 give "-3-12-", so key 1 is not found inside 12. No
// key gives "-". The closing dash lets collecter_poules append its dropped pools directly.
std::string ensemble_cles(const std::vector<std::string>& cles) {
  std::string t = "-";
  for (const std::string& c : cles) t += c + "-";
  return t;
}

// ---------------------------------------------------------------------------------------
// The client side

std::string url_prog() { return connexion_web().url_prog_service(); }

// A competition opened from the internet goes by its network identifier when it has one; otherwise
// the identifier received at connection is used, which may be empty.
std::string id_compe_web() {
  if (ouvert_internet() && !id_reseau_courant().empty()) return id_reseau_courant();
  return connexion_web().etat().id_brivo;
}

bool envoi_brivo_actif() { return connexion_web().etat().id_brivo_present; }

// Sending needs only an identifier, while receiving also depends on a setting of its own.
bool reception_brivo_active() { return envoi_brivo_actif() && reception_brivo(); }

// Lines of the form name=value, used as they are in the upload form and encoded by
// requete_authentification for an address. The password goes as its digest.
std::vector<std::string> champs_authentification() {
  ConnexionWeb& c = connexion_web();
  const EtatConnexionWeb& e = c.etat();
  return {"Organisme=" + trim_espaces(e.organisation), "Event=" + trim_espaces(e.evenement),
          "Compe=" + trim_espaces(e.competition), "pass=" + c.digest()};
}

std::string requete_authentification() {
  std::string q;
  for (const std::string& l : champs_authentification()) {
    // The split is at the first "=", so a value that holds one stays whole. The result begins with
    // "&" and must therefore follow an address that already has a parameter.
    const size_t e = l.find('=');
    q += "&" + l.substr(0, e) + "=" + encoder_url(l.substr(e + 1));
  }
  return q;
}

// True when the service did not answer "false". If the program is closing, the answer is neither
// judged nor logged and the result is false.
bool supprimer_compe_brivo() {
  const std::string url = joindre_adresse(url_prog(), requetes_web::brivo_effacer_competition) +
                          "?IdCompe=" + encoder_url(id_compe_web()) +
                          "&delai=" + std::to_string(delai_charge_serveur()) +
                          requete_authentification();
  const std::string reponse = GetDirect(url, false);
  if (fermeture_demandee()) return false;
  std::string m = "Delete competition data on the server ";
  const bool ok = !reponse_fausse(reponse);
  m += ok ? std::string(": OK") : "ERROR : " + deuxieme_champ(reponse);
  journal_donnees().ajouter("");
  // The request carried the digest, so the line passes through masquer_secrets in case the error
  // text repeats it.
  journal_donnees().ajouter(masquer_secrets(m, connexion_web().digest()));
  return ok;
}

// With tout, everything gets a new stamp and so becomes newer than what the service holds; without
// it, only objects whose stamp is 0 get one. An auxiliary sender leaves the stamps alone.
void marquer_tout_a_envoyer(bool tout) {
  if (mode_envoi_aux()) return;
  try {
    Alo* t = services_reseau().new_date_OED();
    // One stamp object is shared by everything dated here. The count taken now keeps it alive
    // between the assignments, and dereferencer gives it back at the end.
    incr_compte(t);
    for (Alo* o : {competition_courante(), formule_courante()})
      if (est_objet(o) && (tout || tampon(o) == 0)) put_prop(o, t, StrToSym("date_OED"));
    for (Alo* l = get_prop(classe_competition(), StrToSym("tables")); consp(l); l = cdr(l))
      if (TFicheEntites* f = fiche_table(car(l))) marquer_date_oed_table(f, t, tout);
    services_poules().rafraichir_formule();
    auto dater = [&](Alo* o) {
      if (est_objet(o) && (tout || tampon(o) == 0)) put_prop(o, t, StrToSym("date_OED"));
    };
    for (Alo* p : poules_du_cache()) dater(p);
    for (Alo* p : cache_tableaux()) dater(p);
    for (Alo* c = classements_en_memoire(); consp(c); c = cdr(c)) dater(car(c));
    dater_matchs_gen(t, tout);
    dereferencer(t);
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("marquer_tout_a_envoyer: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------------
// The upload cycle

EnvoiBrivo::EnvoiBrivo() = default;

// The worker uses this object, so it is joined before any member goes; destroying a thread that is
// still joinable would also end the program.
EnvoiBrivo::~EnvoiBrivo() {
  attendre();
  for (Alo*& m : matchs_pris_) dereferencer(m);
}

void EnvoiBrivo::attendre() {
  if (travailleur_.joinable()) travailleur_.join();
}

EnvoiBrivo& envoi_brivo() {
  static EnvoiBrivo e;
  return e;
}

void EnvoiBrivo::vider_listes_brivo() {
  entrees_.clear();
  formulaire_.clear();
}

// Holds one count on the stamps object and frees the previous one. Null forgets the service's
// stamps, after which date_OED_table_brivo answers 0 for each table.
void EnvoiBrivo::fixer_tampons(Alo* tampons) {
  if (tampons_serveur_) {
    decr_compte(tampons_serveur_);
    liberer(tampons_serveur_);
  }
  tampons_serveur_ = tampons;
  if (tampons_serveur_) incr_compte(tampons_serveur_);
}

// Puts the cycle back to its first step with no known stamps. The worker is joined first because
// the lines after it change what the worker shares.
void EnvoiBrivo::demarrer_envoi_brivo() {
  attendre();
  rendre_pris();
  // Undated objects need a stamp before the first collection: collecter_tableaux, for one, skips a
  // stamp of 0 even when the service has none.
  marquer_tout_a_envoyer(false);
  fixer_tampons(nullptr);
  complet_ = false;
  seulement_dates_ = true;
  dernier_pas_ms_ = maintenant_ms();
  // The time is noted here, so the first step comes one period from now and not after an extra
  // call of the cycle.
  pas_note_ = true;
  occupe_.store(false, std::memory_order_release);
  etape_.store(prepare, std::memory_order_release);
  vider_listes_brivo();
}

// Joins the worker before anything is cleared, so no late answer can land in the state of the next
// competition.
void EnvoiBrivo::arreter() {
  attendre();
  // What was taken belongs to the competition that closes: its deleted keys stayed with its
  // classes (saved with it); its dropped pools are no key of the next competition.
  rendre_pris();
  poules_abandonnees_.clear();
  vider_listes_brivo();
  fixer_tampons(nullptr);
  etape_.store(prepare, std::memory_order_release);
  occupe_.store(false, std::memory_order_release);
  dernier_pas_ms_ = 0;
  pas_note_ = false;
  periode_ = 5;
  complet_ = seulement_dates_ = false;
}

// Writes the key in the form collecter_poules uses, followed by a dash: round 2, pool 5 appends
// "2:5-". Entries are only ever added at the end, which abandonner_pris relies on.
void EnvoiBrivo::noter_poule_abandonnee(int tour, int numero) {
  poules_abandonnees_ += std::to_string(tour) + ":" + std::to_string(numero) + "-";
}

// The stamp the service holds for a table, or 0 when a full upload is wanted, no stamps were
// received or the table is not among them. The value may be an integer, a text of digits, or a
// list that begins with one of these.
int64_t EnvoiBrivo::date_OED_table_brivo(const std::string& nom) const {
  if (complet_ || !est_objet(tampons_serveur_)) return 0;
  Alo* v = get_prop(tampons_serveur_, StrToSym(nom.c_str()));
  if (consp(v)) v = car(v);
  if (est_entier(v)) return EntToInt(v);
  return est_chaine(v) ? std::atoll(AloToTexte(v).c_str()) : 0;
}

void EnvoiBrivo::ajouter_enregistrement_brivo(const std::string& nom,
                                              const std::string& suppression,
                                              const std::string& champs,
                                              const std::string& valeurs) {
  // The summary grows with each entry and becomes the log line of pas_envoyer, for example
  // "competition brivo_poules".
  entrees_.push_back({nom, suppression, champs, valeurs});
  resume_ += " " + nom;
}

// ---- what an upload takes away, and puts back ----

void EnvoiBrivo::rendre_pris() {
  // Nothing was given up: the deleted keys stayed with their classes, the dropped pools in
  // their list, the bouts in theirs; a full upload is asked again.
  cles_prises_.clear();
  poules_prises_.clear();
  // Undoes what collecter_matchs did to each bout: the mark is removed and the count it took is
  // given back.
  for (Alo*& m : matchs_pris_) {
    if (est_objet(m)) del_prop(m, StrToSym("brivo_envoye"), true);
    dereferencer(m);
  }
  matchs_pris_.clear();
  // pas_preparer has already lowered complet_, so the request for a full upload has to be raised
  // again here or the next round would send only the changes.
  if (complet_pris_) complet_ = true;
  complet_pris_ = false;
}

void EnvoiBrivo::abandonner_pris() {
  // The service holds them: the deleted keys sent leave their classes, the dropped pools
  // sent leave the list (those dropped since stay).
  for (auto& [table, cles] : cles_prises_) {
    // The class name is the table name without its first six characters, "brivo_".
    Alo* classe = StrToSym(table.substr(6).c_str());
    Alo* nom = StrToSym("cles_supprimees");
    // The list is rebuilt from what was not sent: with 4, 9 and 11 in the class and 4 and 11 sent,
    // 9 remains. An element that is not an integer is kept too.
    std::vector<Alo*> restent;
    for (Alo* l = get_prop(classe, nom); consp(l); l = cdr(l))
      if (!est_entier(car(l)) ||
          std::find(cles.begin(), cles.end(), EntToInt(car(l))) == cles.end())
        restent.push_back(car(l));
    liberer_prop_liste(classe, nom);
    for (Alo* k : restent) ajouter_prop_liste(classe, k, nom);
  }
  cles_prises_.clear();
  // The keys sent are the start of the list as long as it has only grown: with "1:4-" sent and
  // "1:4-2:1-" now, "2:1-" stays for the next upload.
  if (poules_abandonnees_.rfind(poules_prises_, 0) == 0)
    poules_abandonnees_.erase(0, poules_prises_.size());
  poules_prises_.clear();
  complet_pris_ = false;
  // On a station relaying to the web, a bout sent is taken out of the list once the service
  // holds it, unless it changed again since it was prepared.
  for (Alo*& m : matchs_pris_) {
    // brivo_envoye holds the stamp the bout had when it was prepared. If date_OED is now another
    // value, the bout changed during the upload and must stay in the list to be sent again.
    if (est_objet(m) && get_prop(m, StrToSym("brivo_envoye")) == get_prop(m, StrToSym("date_OED")))
      retirer_match_gen(m);
    if (est_objet(m)) del_prop(m, StrToSym("brivo_envoye"), true);
    // The count taken by collecter_matchs kept the bout valid even after its removal from the
    // list; it is given back last.
    dereferencer(m);
  }
  matchs_pris_.clear();
}

// Turns a batch of table rows into one entry. A key with a row is a changed record, and a key
// without one is a deletion: keys 3 and 7 with a row for 3 alone give the set "-3-7-" and one
// record.
void EnvoiBrivo::recevoir_lot(const LotBaseWeb& lot) {
  std::set<int32_t> lignes;
  std::vector<std::string> cles;
  for (const LotBaseWeb::Ligne& l : lot.lignes) lignes.insert(l.cle);
  if (!lot.remplacer_tout)
    for (int32_t k : lot.cles) {
      cles.push_back(std::to_string(k));
      if (lignes.count(k)) continue;
      // A deleted key stays with its class until the service has removed its record.
      cles_prises_[lot.table].push_back(k);
      ajouter_prop_liste(StrToSym(lot.table.substr(6).c_str()), IntToEnt(k),
                         StrToSym("cles_supprimees"));
    }
  Enregistrements e;
  for (const LotBaseWeb::Ligne& l : lot.lignes)
    e.ajouter(std::to_string(l.cle), l.date_OED, l.contenu);
  // Without rows the values are an empty text and not "()", so the form leaves the field out.
  ajouter_enregistrement_brivo(
      lot.table, lot.remplacer_tout ? SUPPRESSION_TOUT : ensemble_cles(cles), CHAMPS_ENREGISTREMENT,
      lot.lignes.empty() ? std::string() : e.texte());
}

// ---- the collectors ----

int EnvoiBrivo::collecter_entites(std::string& erreur) {
  // Adds up the rows of the entity tables. A negative count from one table is a failure, and it
  // stops the collection with -1.
  int n = 0;
  for (const char* classe : {"nation", "ligue", "club", "equipe", "tireur", "arbitre", "assistant",
                             "tour_de_poules", "suite_tableaux", "description_tableau"}) {
    // An individual competition has no teams to send.
    if (std::string(classe) == "equipe" && est_individuelle()) continue;
    TFicheEntites* t = fiche_table(StrToSym(classe));
    if (!t) continue;
    const int k = lignes_pour_base_web(*t, erreur);
    if (k < 0) return -1;
    n += k;
  }
  return n;
}

int EnvoiBrivo::collecter_poules() {
  const std::vector<Alo*> poules = poules_du_cache();
  // An empty cache adds no entry, except in a full upload, where an entry without records still
  // clears the service's table.
  if (poules.empty() && !complet_) return 0;
  const int64_t d = date_OED_table_brivo("brivo_poules");
  Enregistrements e;
  std::vector<std::string> cles;
  for (Alo* p : poules) {
    // With no stamp from the service, every pool is taken, even an undated one; otherwise only
    // those strictly newer.
    if (!est_objet(p) || (d != 0 && tampon(p) <= d)) continue;
    const std::string cle = texte_prop(p, "nutour") + ":" + texte_prop(p, "numero");
    e.ajouter(cle, tampon(p), contenu_objet(p, cle, champs_oed_poules()));
    cles.push_back(cle);
  }
  // The dropped pools stay listed until the service holds the upload (a full upload removes
  // them with every other record).
  poules_prises_ = poules_abandonnees_;
  // The keys of the pools sent and of those dropped join into one set: "-1:3-" and "1:4-" give
  // "-1:3-1:4-".
  const std::string suppression =
      complet_ ? std::string(SUPPRESSION_TOUT) : ensemble_cles(cles) + poules_abandonnees_;
  if (e.vide() && !complet_ && poules_prises_.empty()) return 0;
  ajouter_enregistrement_brivo("brivo_poules", suppression, CHAMPS_ENREGISTREMENT,
                               e.vide() ? std::string() : e.texte());
  // Only records are counted: an entry that does nothing but delete returns 0. This is why the
  // form is decided on entrees_ and not on this number.
  return static_cast<int>(e.nombre);
}

// Serves both kinds of bouts, each with its own table and stamp; the flag chooses pool bouts or
// tableau bouts.
int EnvoiBrivo::collecter_matchs(bool poules) {
  const char* table = poules ? "brivo_matches_p" : "brivo_matches_t";
  if (nombre_matchs_gen() == 0 && !complet_) return 0;
  const int64_t d = date_OED_table_brivo(table);
  const bool client = ouvert_internet();
  Enregistrements e;
  std::vector<std::string> cles;
  for (Alo* m : matchs_gen_modifies(poules, d)) {
    const std::string poul_tab = texte_prop(m, "PoulTab");
    // A PoulTab that begins with a digit belongs to a pool, any other to a tableau, and an empty
    // one to neither.
    if (poul_tab.empty() || chiffre(poul_tab[0]) != poules) continue;
    // A pool bout's key starts with its phase, as in "1:3:7" for phase 1, pool 3, bout 7; a
    // tableau bout's key has only the tableau and the number.
    const std::string cle = (poules ? texte_prop(m, "phase") + ":" : std::string()) + poul_tab +
                            ":" + texte_prop(m, "numero");
    e.ajouter(cle, tampon(m), contenu_objet(m, cle, StrToSym("tous")));
    cles.push_back(cle);
    // The stamp at this moment is noted on the bout, and a count is taken so that the bout
    // outlives its list until the answer is read.
    if (client) {
      put_prop(m, get_prop(m, StrToSym("date_OED")), StrToSym("brivo_envoye"));
      incr_compte(m);
      matchs_pris_.push_back(m);
    }
  }
  if (e.vide() && !complet_) return 0;
  ajouter_enregistrement_brivo(table, complet_ ? SUPPRESSION_TOUT : ensemble_cles(cles),
                               CHAMPS_ENREGISTREMENT, e.vide() ? std::string() : e.texte());
  return static_cast<int>(e.nombre);
}

int EnvoiBrivo::collecter_tableaux() {
  const std::vector<Alo*>& tableaux = cache_tableaux();
  if (tableaux.empty() && !complet_) return 0;
  const int64_t d = date_OED_table_brivo("brivo_tableaux");
  Enregistrements e;
  std::vector<std::string> cles;
  for (Alo* t : tableaux) {
    if (!est_objet(t) || tampon(t) <= d) continue;
    const std::string cle = texte_prop(t, "nom");
    e.ajouter(cle, tampon(t), contenu_objet(t, cle, champs_oed_tableaux()));
    cles.push_back(cle);
  }
  if (e.vide() && !complet_) return 0;
  ajouter_enregistrement_brivo("brivo_tableaux", complet_ ? SUPPRESSION_TOUT : ensemble_cles(cles),
                               CHAMPS_ENREGISTREMENT, e.vide() ? std::string() : e.texte());
  return static_cast<int>(e.nombre);
}

int EnvoiBrivo::collecter_classements(std::string& erreur) {
  try {
    Alo* liste = classements_en_memoire();
    if (!consp(liste) && !complet_) return 0;
    const int64_t d = date_OED_table_brivo("brivo_classements");
    Enregistrements e;
    std::vector<std::string> cles;
    for (Alo* c = liste; consp(c); c = cdr(c)) {
      Alo* k = car(c);
      if (!est_objet(k)) continue;
      const int64_t s = tampon(k);
      // A ranking without a stamp is always sent, whatever the service holds.
      if (s != 0 && s <= d) continue;
      // marquer_tout_a_envoyer does nothing in this mode, so the ranking is stamped here to keep
      // it from leaving in every round. The record itself still carries 0, read just before.
      if (s == 0 && mode_envoi_aux()) put_prop(k, StrToChaine("1"), StrToSym("date_OED"));
      const std::string cle = texte_prop(k, "nom");
      e.ajouter(cle, s, contenu_objet(k, cle, champs_oed_classements()));
      cles.push_back(cle);
    }
    if (e.vide() && !complet_) return 0;
    ajouter_enregistrement_brivo("brivo_classements",
                                 complet_ ? SUPPRESSION_TOUT : ensemble_cles(cles),
                                 CHAMPS_ENREGISTREMENT, e.vide() ? std::string() : e.texte());
    return static_cast<int>(e.nombre);
  } catch (const std::exception& x) {
    erreur = "ERROR 635 TOP ElementsClasmtAEnvoyerSurBrivo";
    noter_exception_avalee(erreur + ": " + x.what());
    return -1;
  }
}

// Returns the number of records collected, or -1 with erreur filled. Entries already added stay in
// place on a failure; the caller then puts back what was taken.
int EnvoiBrivo::preparer_donnes_pour_brivo(std::string& erreur) {
  try {
    int n = collecter_entites(erreur);
    if (n < 0) return -1;
    n += collecter_poules();
    n += collecter_matchs(true);
    n += collecter_tableaux();
    n += collecter_matchs(false);
    const int k = collecter_classements(erreur);
    if (k < 0) return -1;
    return n + k;
  } catch (const std::exception& x) {
    erreur = "ERROR 634 TOP preparer_donnes_pour_brivo";
    noter_exception_avalee(erreur + ": " + x.what());
    return -1;
  }
}

// ---- the form ----

std::string EnvoiBrivo::texte_contenu_competition() {
  Alo* c = competition_courante();
  const int64_t d = date_OED_table_brivo("brivo_compe_info");
  if (!est_objet(c) || (!complet_ && tampon(c) <= d)) return std::string();
  std::string t = "{";
  texte_competition_a_envoyer(t);
  t += "}";
  // A text of two characters is just "{}": there is nothing to send, and the empty result says so
  // to the caller.
  return t.size() < 3 ? std::string() : t;
}

void EnvoiBrivo::ajouter_champs_competition(const std::string& contenu) {
  Alo* c = competition_courante();
  // The one-line title is preferred; titre1 serves when it is blank.
  std::string titre = trim_espaces(texte_prop(c, "titre_ligne"));
  if (titre.empty()) titre = trim_espaces(texte_prop(c, "titre1"));
  std::string fichiers;
  for (Alo* l = liste_pages_publiees(); consp(l); l = cdr(l))
    fichiers += "<WebFile FileName=\"" + AloToTexte(nieme(car(l), 1)) + "\" Title=\"" +
                AloToTexte(nieme(car(l), 2)) + "\" />";
  // These fields go with each data upload, even when the content is empty because the competition
  // itself has not changed.
  for (const std::string& l : std::vector<std::string>{
           "encoding=" + encodage_http(), "Cat=" + texte_prop(c, "categorie"),
           "Arme=" + texte_prop(c, "arme"), "Sexe=" + texte_prop(c, "sexe"),
           "Ind_Eq=" + texte_prop(c, "type_compe"), "Titre=" + titre,
           "Ville=" + texte_prop(c, "ville_org"), "Pays=" + texte_prop(c, "nation_org"),
           "Debut=" + texte_prop(c, "date"), "Fin=" + texte_prop(c, "dateFin"),
           "date_OED=" + std::to_string(tampon(c)), "Contenu=" + contenu, "WebFiles=" + fichiers,
           "delai=" + std::to_string(delai_charge_serveur())})
    formulaire_.push_back(l);
}

// Returns true when formulaire_ is ready to be posted. False with an empty erreur means there is
// nothing to send; false with a text means the collection failed.
bool EnvoiBrivo::preparer_toutes_les_donnes_pour_brivo(std::string& erreur) {
  erreur.clear();
  resume_.clear();
  bool resultat = seulement_dates_;
  try {
    if (!envoi_brivo_actif()) return false;
    vider_listes_brivo();
    formulaire_ = {"IdCompe=" + id_compe_web(),
                   std::string("JusteGetDates=") + (seulement_dates_ ? "1" : "0")};
    // The request for stamps needs only the identifier and the flag, so nothing is collected and
    // nothing is taken.
    if (seulement_dates_) {
      resume_ = "connect";
      return true;
    }
    const std::string contenu = texte_contenu_competition();
    if (!contenu.empty()) resume_ = "competition";
    ajouter_champs_competition(contenu);
    const int n = preparer_donnes_pour_brivo(erreur);
    if (n < 0) {
      rendre_pris();
      return false;
    }
    // Either a changed competition or one entry is enough to post. Otherwise the round ends here,
    // and what was set aside goes back.
    if (!contenu.empty() || !entrees_.empty()) {
      formulaire_.push_back("nombre=" + std::to_string(entrees_.size()));
      // Each entry's fields carry its index, as in table0, delete0, champs0 and valeurs0, and
      // "nombre" says how many to expect. Empty parts are left out.
      for (size_t i = 0; i < entrees_.size(); ++i) {
        const std::string k = std::to_string(i);
        const EntreeBrivo& e = entrees_[i];
        formulaire_.push_back("table" + k + "=" + e.nom);
        if (!e.suppression.empty()) formulaire_.push_back("delete" + k + "=" + e.suppression);
        if (!e.champs.empty()) formulaire_.push_back("champs" + k + "=" + e.champs);
        if (!e.valeurs.empty()) formulaire_.push_back("valeurs" + k + "=" + e.valeurs);
      }
      // The upload changes the service's data: it carries the connection's credential.
      for (const std::string& l : champs_authentification()) formulaire_.push_back(l);
      resultat = true;
    } else {
      rendre_pris();
    }
  } catch (const std::exception& x) {
    erreur = "ERROR 633 top preparer_toutes_les_donnes_pour_brivo";
    noter_exception_avalee(erreur + ": " + x.what());
    rendre_pris();
    resultat = false;
  }
  // While the program closes, a failure is not reported.
  if (fermeture_demandee()) erreur.clear();
  return resultat;
}

// ---- the steps ----

void EnvoiBrivo::cycle_envoi_brivo() {
  if (!competition_ouverte() || !envoi_brivo_actif() || !connexion_web().HTTPbrivoEnvoi_actif())
    return;
  // A long operation runs: the prepared upload waits for its end.
  if (mise_a_jour_en_cours()) return;
  // The first call after arreter only notes the time, so that the period is measured from here.
  if (!pas_note_) {
    pas_note_ = true;
    dernier_pas_ms_ = maintenant_ms();
    return;
  }
  // The worker still runs: its thread must not be joined here, or the main thread would wait for
  // the network.
  if (occupe_.load(std::memory_order_acquire)) return;
  if (travailleur_.joinable()) {
    // The worker has just ended: its answer is read after one more period.
    travailleur_.join();
    dernier_pas_ms_ = maintenant_ms();
    return;
  }
  // The period is in tenths of a second: 5 is half a second and 30 is three seconds. At 499 ms the
  // division gives 4 and the step waits; at 500 ms it runs.
  if ((maintenant_ms() - dernier_pas_ms_) / 100 < periode_) return;
  switch (etape()) {
    case prepare:
      pas_preparer();
      break;
    case envoie:
      pas_envoyer();
      break;
    case traite:
      pas_traiter();
      break;
  }
}

// Moves on to envoie only when a form is ready; otherwise the step stays at prepare and is tried
// again after 3 seconds, or 6 after an error.
void EnvoiBrivo::pas_preparer() {
  occupe_.store(true, std::memory_order_release);
  std::string erreur;
  try {
    const bool a_poster = preparer_toutes_les_donnes_pour_brivo(erreur);
    if (!erreur.empty()) {
      journal_donnees().ajouter(erreur);
      periode_ = 60;
    } else if (a_poster) {
      etape_.store(envoie, std::memory_order_release);
      periode_ = 5;
    } else {
      periode_ = 30;
    }
  } catch (const std::exception& x) {
    noter_exception_avalee(std::string("cycle_envoi_brivo: ") + x.what());
  }
  // Tested after the step was stored: a full upload counts as taken only if it really goes to the
  // sender. Both request flags serve one round, so the next one sends only the changes.
  complet_pris_ = complet_ && etape() == envoie;
  complet_ = false;
  seulement_dates_ = false;
  occupe_.store(false, std::memory_order_release);
  dernier_pas_ms_ = maintenant_ms();
}

void EnvoiBrivo::pas_envoyer() {
  journal_donnees().ajouter("Data sent to brivo server: " + resume_);
  // Assigning a new thread over one still joinable would end the program, so the old one is joined
  // first.
  attendre();
  occupe_.store(true, std::memory_order_release);
  const std::string url = joindre_adresse(url_prog(), requetes_web::brivo_installer_tout);
  // The worker gets its own copies of the address and the form, so the main thread may change
  // formulaire_ while the post runs.
  travailleur_ = std::thread([this, url, formulaire = formulaire_] {
    std::string reponse;
    try {
      reponse = PutDeThread(url, formulaire);
      const size_t nc = reponse.find("num_connect=");
      if (nc != std::string::npos) {
        // 12 is the length of "num_connect=", so the number is read right after it. A first
        // attempt is not worth a log line.
        const int n = std::atoi(reponse.c_str() + nc + 12);
        if (n > 1) {
          const std::string m = "Store Brivo data, connection BD at attempt " + std::to_string(n);
          journal_donnees().ajouter(m);
        }
      }
    } catch (const std::exception&) {
      // An exception becomes an answer in the service's own failure form, so lire_reponse logs it
      // through its second field and the main thread handles it like any refusal.
      reponse = "false|ERROR 637 top envoyerTousLesEnregistrementsHTTP";
    }
    {
      std::lock_guard<std::mutex> g(verrou_);
      reponse_ = std::move(reponse);
    }
    // The step is stored before the flag is cleared: a main thread that sees the worker free then
    // also sees traite and the answer.
    etape_.store(traite, std::memory_order_release);
    occupe_.store(false, std::memory_order_release);
  });
}

// True only when the answer held a readable stamps object, which is then in place for the next
// collection. Each failure is logged and leaves the previous stamps untouched.
bool EnvoiBrivo::lire_reponse(const std::string& reponse) {
  if (reponse_fausse(reponse)) {
    journal_donnees().ajouter("ERROR 630: " + deuxieme_champ(reponse));
    return false;
  }
  journal_donnees().ajouter("brivo server > ok");
  // Text before the first "{" is ignored. An empty answer, as when the competition is closing,
  // fails here.
  const size_t a = reponse.find('{');
  if (a == std::string::npos) {
    journal_donnees().ajouter("ERROR 631: bad resultat_du_send_brivo, no \"{\"");
    return false;
  }
  try {
    Alo* v = StrToAlo(reponse.substr(a));
    if (!est_objet(v)) {
      liberer(v);
      journal_donnees().ajouter("ERROR 632: bad resultat_du_send_brivo, \"except\"");
      return false;
    }
    // The object passes to fixer_tampons, which frees it when the next answer replaces it.
    fixer_tampons(v);
    return true;
  } catch (const std::exception& x) {
    noter_exception_avalee(std::string("lire_reponse: ") + x.what());
    journal_donnees().ajouter("ERROR 632: bad resultat_du_send_brivo, \"except\"");
    return false;
  }
}

// Settles the upload: a good answer gives up what was taken, any other puts it back. In both cases
// the cycle returns to prepare.
void EnvoiBrivo::pas_traiter() {
  occupe_.store(true, std::memory_order_release);
  std::string reponse;
  {
    std::lock_guard<std::mutex> g(verrou_);
    // The answer is moved out and an empty text left behind, so it cannot be read twice.
    reponse = std::exchange(reponse_, std::string());
  }
  // The competition closing meanwhile: the answer is not read.
  if (fermeture_demandee()) reponse.clear();
  if (lire_reponse(reponse))
    abandonner_pris();
  else
    rendre_pris();
  etape_.store(prepare, std::memory_order_release);
  vider_listes_brivo();
  // Three seconds pass before the next collection.
  periode_ = 30;
  occupe_.store(false, std::memory_order_release);
  dernier_pas_ms_ = maintenant_ms();
}

}  // namespace valdore
