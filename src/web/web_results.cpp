/*
 * Fetches the results typed on the web service and brings them into the open competition.
 * demander_resultats_brivo starts a GET, whose answer reaches traiter_data_result_get_serveur and
 * is split into a header, an object and an attempt number. appliquer_resultats_brivo then applies
 * the bouts, the passwords and the substitutes in that order, and asks the service to delete the
 * results up to the header's number. An answer that cannot be read is kept in a file and counted
 * in illisibles, which a readable one sets back to zero.
 */
#include "web/web_results.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "network/competition_data.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_substitutes.h"
#include "services/web_requests.h"
#include "tables/general_matches.h"
#include "tables/table_store.h"
#include "web/data_records.h"
#include "web/http_helpers.h"
#include "web/web_connection.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace valdore {

namespace {

std::atomic<int> illisibles{0};

bool principal_reseau() { return !estAuxiliaireOuDiapo() && !ouvertDuReseau(); }

std::string dossier_courant_competition() { return fenetre_application().dossier_competition(); }

// Appends a line to a file of the competition folder (written whole, safely).
void ajouter_ligne(const std::string& nom, const std::string& ligne) {
  // Without a competition folder the line is dropped silently. Otherwise the whole file is read,
  // extended and written again, so each line costs more as the file grows.
  const std::string dossier = dossier_courant_competition();
  if (dossier.empty()) return;
  const std::string chemin = chemin_dans(dossier, nom);
  std::string contenu;
  if (fichier_existe(chemin)) lire_contenu(chemin, contenu);
  contenu += ligne + "\r\n";
  std::string erreur;
  if (!ecrire_fichier_sur(chemin, contenu, &erreur))
    noter_exception_avalee("web results, " + nom + ": " + erreur);
}

std::string horodatage() {
  const DateHeure t = horloge().maintenant();
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", t.annee, t.mois, t.jour, t.heure,
                t.minute, t.seconde);
  return b;
}

// The display name of a competitor key of the competitors' class, the key itself when
// unknown.
std::string nom_competiteur(Alo* cle, bool membre) {
  Alo* classe = membre ? static_cast<Alo*>(StrToSym("tireur")) : table_competiteurs();
  TFicheEntites* t = fiche_table(classe);
  Alo* e = nullptr;
  int ligne = 0;
  // cle may be a key or the entity itself, whose key property is then used. e stays null when the
  // table, the key or the row is missing, and the key is printed instead.
  if (t && cle) ligne_de_cle(t, est_objet(cle) ? get_prop(cle, sym_cle()) : cle, e, ligne);
  if (!est_objet(e)) return AloToTexte(cle);
  return membre ? nom_prenom_texte(e) : nom_et_nation(e);
}

// The match printed with its competitors' keys replaced by their names.
std::string texte_match_journal(Alo* m) {
  if (!est_objet(m)) return std::string();
  const bool equipes = !est_individuelle();
  // The match is altered in place to be printed. Each old value gets one more reference here so
  // that it outlives its replacement; the loop after the printing puts it back and gives that
  // reference up.
  std::vector<std::pair<Alo*, Alo*>> anciens;
  auto remplacer = [&](const char* cle, Alo* valeur) {
    Alo* k = StrToSym(cle);
    Alo* a = get_prop(m, k);
    if (!a) return;
    incr_compte(a);
    anciens.emplace_back(k, a);
    put_prop(m, valeur, k);
  };
  for (const char* k : {"tireur1", "tireur2"}) {
    Alo* v = get_prop(m, StrToSym(k));
    // In a team event tireur1 and tireur2 can hold lists of members, which become lists of names;
    // in an individual event each holds one competitor.
    if (equipes && consp(v)) {
      std::vector<Alo*> noms;
      for (Alo* l = v; consp(l); l = cdr(l))
        noms.push_back(StrToChaine(nom_competiteur(car(l), true)));
      remplacer(k, TListToListe(noms));
    } else if (v && !equipes) {
      remplacer(k, StrToChaine(nom_competiteur(v, false)));
    }
  }
  if (equipes)
    for (const char* k : {"equipe1", "equipe2"})
      if (Alo* v = get_prop(m, StrToSym(k))) remplacer(k, StrToChaine(nom_competiteur(v, false)));
  std::string t;
  int position = 0;
  objet_texte_selectif("0R", m, StrToSym("tous"), t, position, false, 0);
  for (auto& [k, a] : anciens) {
    put_prop(m, a, k);
    decr_compte(a);
  }
  return trim_espaces(t);
}

// Whether the match would be refused with a code shown on the console.
bool code_console(const std::string& code) {
  return code != "OK" && code != "REFUSED" && code != "##EP9##";
}

// The bouts of the list applied one at a time, so that each journal line names its match;
// on the main computer, the first match of the other phase is still passed once, for its
// refusal to be journalled (the rule of the whole list).
MatchsAppliques appliquer_matchs(Alo* matches, const ContexteMatchs& c) {
  MatchsAppliques total;
  bool passe = false;
  for (Alo* l = matches; consp(l); l = cdr(l)) {
    Alo* m = car(l);
    if (!est_objet(m)) continue;
    const std::string pt = AloToTexte(get_prop(m, StrToSym("PoulTab")));
    // A name of digits alone, such as 3, is a pool; anything else, such as A32 or an empty text,
    // counts as a table.
    const bool bout_de_poule =
        !pt.empty() && pt.find_first_not_of("0123456789") == std::string::npos;
    const bool dans_phase =
        bout_de_poule ? c.phase == "poules" : (c.phase == "tableaux" || c.phase == "termine");
    // A bout outside the phase gets through only when none was passed before it. In the pools
    // phase, the list table, pool, table passes the first two and skips the third, while pool,
    // table passes only the pool.
    if (!dans_phase && passe) continue;
    passe = true;
    MatchsAppliques r;
    // maj_matches_avec_data takes a list, so the bout is wrapped in one. m is still printed for
    // the journal below, so only the wrapping cell may be released.
    Alo* seul = liste1(m);
    maj_matches_avec_data(seul, c, r);
    liberer_cellules(seul);
    total.poules.insert(r.poules.begin(), r.poules.end());
    total.suites.insert(r.suites.begin(), r.suites.end());
    total.plus_grand_tampon = std::max(total.plus_grand_tampon, r.plus_grand_tampon);
    for (const std::string& j : r.journal) {
      // An entry is a code, a space and a message: "REFUSED a b" gives REFUSED and "a b". Without
      // a space it is all code and the message is empty.
      const size_t b = j.find(' ');
      const std::string code = j.substr(0, b);
      const std::string message = b == std::string::npos ? std::string() : j.substr(b + 1);
      journal_resultats_brivo(code_console(code), code, m, message);
      total.journal.push_back(j);
    }
    total.refus.insert(total.refus.end(), r.refus.begin(), r.refus.end());
  }
  return total;
}

// The unreadable answer kept; true when its results may now be deleted on the service.
bool garder_reponse_illisible(const std::string& entete, const std::string& reponse) {
  // With the limit at 3, the first two unreadable answers in a row return false; the third returns
  // true and restarts the count at 0.
  const int n = ++illisibles;
  ajouter_ligne("BrivoResults_illisibles.txt",
                horodatage() + ";" + std::to_string(n) + ";" + entete + reponse);
  const std::string m = "WARN: " + texte_maj("resultats_web_illisibles") + " (" +
                        std::to_string(n) + "/" + std::to_string(ESSAIS_REPONSE_ILLISIBLE) + ")";
  console(m);
  connexion_web().journal_brivo().ajouter(m);
  if (n < ESSAIS_REPONSE_ILLISIBLE) return false;
  illisibles = 0;
  return true;
}

}  // namespace

int reponses_illisibles() { return illisibles.load(); }
void raz_reponses_illisibles() { illisibles = 0; }

// ---------------------------------------------------------------------------------------
// The results

void installer_resultats_brivo(RequeteGetHttp& get) {
  get.gestionnaires[GESTIONNAIRE_RESULTATS_SERVEUR] = [&get](const std::string& reponse,
                                                             const std::string& classe) {
    traiter_data_result_get_serveur(get, reponse, classe);
  };
}

void demander_resultats_brivo(RequeteGetHttp& get) {
  get.lancer(joindre_adresse(url_prog(), requetes_web::brivo_resultats),
             "classe=matches&IdCompe=" + encoder_url(id_compe_web()) +
                 "&delai=" + std::to_string(delai_charge_serveur()),
             GESTIONNAIRE_RESULTATS_SERVEUR, "matches");
}

void traiter_data_result_get_serveur(RequeteGetHttp& get, const std::string& reponse,
                                     const std::string& action) {
  // The role and the closing are tested when the answer arrives. An answer dropped here asks for
  // no deletion, so its results are not lost on the service.
  if (!principal_reseau() || fermeture_demandee()) return;
  if (minuscules(reponse.substr(0, 5)) == "false") {
    tracer("INPUT FROM BRIVO ERROR: " + reponse);
    return;
  }
  std::string corps = reponse, entete;
  // The text before the first brace is the header: 12;{...}2 gives the header "12;" and the body
  // {...}2. With no brace, or with one in first place, the header stays empty and no deletion can
  // follow.
  const size_t a = corps.find('{');
  if (a != std::string::npos && a >= 1) {
    entete = corps.substr(0, a);
    corps.erase(0, a);
  }
  const size_t f = corps.rfind('}');
  if (f != std::string::npos) {
    // A number may follow the last brace. Only 2 or more is reported; an absent one reads as 0.
    const int n = std::atoi(corps.c_str() + f + 1);
    if (n > 1) {
      const std::string m = "Get result from brivo, connection BD at attempt " + std::to_string(n);
      console_log(m);
      connexion_web().journal_brivo().ajouter(m);
    }
  }
  appliquer_resultats_brivo(get, entete, corps, action);
}

void appliquer_resultats_brivo(RequeteGetHttp& get, const std::string& entete,
                               const std::string& reponse, const std::string& action) {
  Symbole *phase = nullptr, *etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  Alo* payload = nullptr;
  try {
    // The text is cut after the last brace so that the attempt number is not read as part of the
    // value. A reading error leaves payload null and takes the same path as a value that is not an
    // object.
    const size_t f = reponse.rfind('}');
    payload = StrToAlo(f == std::string::npos ? reponse : reponse.substr(0, f + 1));
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("appliquer_resultats_brivo: ") + e.what());
    payload = nullptr;
  }
  if (!est_objet(payload)) {
    liberer(payload);
    if (garder_reponse_illisible(entete, reponse))
      supprimer_resultats_brivo(get, id_compe_web(), entete);
    return;
  }
  illisibles = 0;
  if (action != "matches") {
    tracer("INPUT FROM BRIVO ERROR, action is not matches: " + reponse);
  } else {
    ContexteMatchs c;
    c.tour_courant = tour;
    c.phase = phase ? phase->nom : std::string();
    const MatchsAppliques r = appliquer_matchs(get_prop(payload, StrToSym("matches")), c);
    // The refresh comes once, after all the bouts, for the pools or suites they touched. In any
    // other phase nothing is recalculated or redrawn.
    if (c.phase == "poules")
      recalculer_poules_recues(tour, etape && etape->nom == std::string("en_cours"), r.poules);
    else if (c.phase == "tableaux" || c.phase == "termine")
      redessiner_tableaux_recus(true, r.suites);
    maj_passwd(payload);
    maj_remplace(payload);
  }
  // Released only now, because the bouts, passwords and substitutes are all read from it.
  liberer(payload);
  // When this runs from the GET handler the worker is already free, since traiter_resultat_get
  // frees it before calling the handler; otherwise lancer would refuse the deletion.
  supprimer_resultats_brivo(get, id_compe_web(), entete);
}

void supprimer_resultats_brivo(RequeteGetHttp& get, const std::string& id_web,
                               const std::string& entete) {
  // atoi stops at the first character that is not a digit: "12;x" gives 12, and an empty header
  // gives 0, which sends nothing.
  const int n = std::atoi(trim_espaces(entete).c_str());
  if (n <= 0) return;
  // The deletion changes the service's data: it carries the connection's credential.
  get.lancer(joindre_adresse(url_prog(), requetes_web::brivo_effacer_resultats),
             "classe=matches&IdCompe=" + encoder_url(id_web) + "&no_get=" + std::to_string(n) +
                 "&delai=" + std::to_string(delai_charge_serveur()) + requete_authentification(),
             std::string(), "matches");
}

bool maj_passwd(Alo* payload) {
  try {
    for (Alo* l = get_prop(payload, StrToSym("passwd")); consp(l); l = cdr(l)) {
      Alo* o = car(l);
      TFicheEntites* t = fiche_table(StrToSym(AloToTexte(get_prop(o, StrToSym("classe"))).c_str()));
      if (!t) continue;
      Alo* e = nullptr;
      int ligne = 0;
      ligne_de_cle(t, get_prop(o, sym_cle()), e, ligne);
      if (!est_objet(e)) continue;
      const std::string p = trim_espaces(AloToTexte(get_prop(o, StrToSym("pass"))));
      const std::string local = trim_espaces(AloToTexte(get_prop(e, StrToSym("pass"))));
      const std::string nom = nom_prenom_texte(e);
      // A password already set here is kept. A different one received, letter case aside, only
      // marks the entity with ERROR in statut_new_pass; an equal one is just traced. The messages
      // name the person, not the password.
      if (!local.empty()) {
        if (minuscules(p) != minuscules(local)) {
          console("WARN: " + texte("pass_saisi_brivo") + ", " + nom + " : " +
                  texte("user_deja_pass"));
          put_prop(e, StrToChaine("ERROR"), StrToSym("statut_new_pass"));
        } else {
          dvpt("maj_passwd, " + nom + " a d\xE9j\xE0 ce mot de passe");
        }
      } else {
        put_prop(e, StrToChaine(p), StrToSym("pass"));
        dvpt("maj_passwd, " + nom + " prend le mot de passe");
      }
      marquer_modification(t->classe_table, e);
      t->afficher_ligne_de(e);
    }
    return true;
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("maj_passwd: ") + e.what());
    return false;
  }
}

bool maj_remplace(Alo* payload) {
  try {
    for (Alo* l = get_prop(payload, StrToSym("remplace")); consp(l); l = cdr(l)) {
      Alo* m = car(l);
      const std::string nom = AloToTexte(get_prop(m, StrToSym("PoulTab")));
      if (nom.empty() || nom.find_first_not_of("0123456789") == std::string::npos) continue;
      Alo* t = tableau_en_cache(StrToSym(nom.c_str()));
      if (!t) continue;
      const int n = get_prop_entier(m, StrToSym("numero"));
      // numero counts from 1 and nieme from 0, so numero 5 reads index 4. Below 1 there is no
      // match and the entry is skipped.
      Alo* h = n >= 1 ? nieme(get_prop(t, StrToSym("les_matches")), n - 1) : nullptr;
      Alo* recu = get_prop(m, StrToSym("remplacement"));
      // The same substitute can be received again, as results are fetched until they are deleted;
      // an equal one leaves the table unmarked and undrawn.
      if (!est_objet(h) || egal_souple_alo(get_prop(h, StrToSym("remplacement")), recu)) continue;
      put_prop(h, recu, StrToSym("remplacement"));
      maj_match_gen_tableau(t, n);
      tableau_modifie(t, "maj_remplace");
      // The piste window is looked up by table name and number, then by the match itself; it is
      // updated only if it holds a match.
      FichePiste* w = fenetre_piste_de_poule(get_prop(t, sym_nom()), n);
      if (!w) w = fenetre_piste_de_match(h);
      if (w && w->objet_match)
        suivre_remplacement_recu(*w,
                                 "maj_remplace, on devrait etre un serveur ici, envoi de DISP sans "
                                 "scores");
    }
    return true;
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("maj_remplace: ") + e.what());
    return false;
  }
}

void journal_resultats_brivo(bool montrer, const std::string& code, Alo* match,
                             const std::string& message) {
  // Shown before the write, so the operator sees the message even when the journal fails. The
  // failure is noted and not passed on, which lets the remaining bouts be applied.
  if (montrer) console("Reception of results: " + message);
  try {
    ajouter_ligne("BrivoResults.log", horodatage() + ";" + code + ";" + etat_competition_en() +
                                          ";" + message + ";" + texte_match_journal(match));
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("journal_resultats_brivo: ") + e.what());
  }
}

}  // namespace valdore
