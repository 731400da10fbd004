/*
 * Copies the open competition into backup folders or a permanent copy folder, and decides when
 * that may happen. sauvegarder calls enregistrer_copie_sauvegarde, which finds or makes the
 * target, fills it from the folder's files or from memory, then writes the mark that some kinds
 * need. Copying files goes through copier_fichiers_competition, whose guard flag refuses a second
 * copy while the first one runs. Guard, times and failure counts are shared through
 * etat_sauvegardes(), the paths and the copy switch through dossiers_competition(). The pump and
 * the memory writer are installed from outside: without a pump a file copy blocks its caller,
 * without a writer a save from memory fails.
 */
#include "competition/backups.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "platform/clock.h"
#include "platform/os.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace valdore {

namespace {

// A static inside a function is built at the first call, so an installer may run at any point of
// the program's start. An empty function means that no pump is installed.
std::function<void()>& pompe() {
  static std::function<void()> p;
  return p;
}

EcritureEnMemoire& ecriture_memoire() {
  static EcritureEnMemoire e;
  return e;
}

int64_t maintenant_ms() { return horloge().millisecondes(); }

// The backup folder key for the first or the second folder.
Symbole* cle_svg(const std::string& second) {
  return sym(second == "2" ? "RepertoireSVG2" : "RepertoireSVG");
}

// rfind with position 0 can only match at the start, so the rest of a long text is not searched.
bool commence(const std::string& t, const char* debut) { return t.rfind(debut, 0) == 0; }

// Whether the name ends with "-" + 4 digits + "_" + 6 digits (a backup's stamp).
bool finit_par_tampon(const std::string& nom) {
  // The stamp is 12 characters long, 1 + 4 + 1 + 6, as in "-0811_142530"; this test also keeps the
  // substr below from starting before the text.
  if (nom.size() < 12) return false;
  const std::string f = nom.substr(nom.size() - 12);
  if (f[0] != '-' || f[5] != '_') return false;
  // Index 0 is the dash and index 5 the underscore, both checked already; the other ten must be
  // digits. Their values are not checked, so "-9999_999999" passes too.
  for (size_t i = 1; i < 12; ++i)
    if (i != 5 && (f[i] < '0' || f[i] > '9')) return false;
  return true;
}

// The copy folder stops being written, with the warning.
void arreter_copie(const std::string& raison) {
  DossiersCompetition& d = dossiers_competition();
  // With copying already off nothing is shown, so the user gets the warning once and not at each
  // later check.
  if (!d.copie_active) return;
  // The switch goes down before the message, so a copie_active call made while the message is open
  // already answers false.
  d.copie_active = false;
  tracer("### " + raison);
  attention(raison);
}

}  // namespace

EtatSauvegardes& etat_sauvegardes() {
  static EtatSauvegardes e;
  return e;
}

void installer_pompe_evenements(std::function<void()> p) {
  // The test for an empty function must come before the move, which leaves p in an unspecified
  // state.
  noter_couture("installer_pompe_evenements", static_cast<bool>(p));
  pompe() = std::move(p);
}
void installer_ecriture_en_memoire(EcritureEnMemoire e) {
  noter_couture("installer_ecriture_en_memoire", static_cast<bool>(e));
  ecriture_memoire() = std::move(e);
}

// ---------------------------------------------------------------------------------------
// The copy's health

bool copie_active() {
  DossiersCompetition& d = dossiers_competition();
  if (!d.copie_active || d.copie.empty()) return false;
  std::optional<std::string> marque = lire_marque(d.copie, FICHIER_COPIE);
  if (!marque) {
    // The count goes up at each check without a mark, and a check that succeeds does not lower it;
    // only a copy started or resumed by enregistrer_copie_sauvegarde sets it back to 0. Failures 1
    // to 19 just skip the copy for that call, which leaves time for a folder that is briefly out
    // of reach.
    if (++etat_sauvegardes().echecs_copie >= 20) {
      d.copie_active = false;
      tracer("### " + majuscules(texte_maj("echec_copie") + " - " + texte("plus_copie")));
    }
    return false;
  }
  // The comparison is on the exact text of the path, so the mark has to be written from
  // d.competition, as enregistrer_copie_sauvegarde does.
  if (*marque != d.competition) {
    arreter_copie(texte_maj("plus_copie") + "\r" + message_chemin("copie_autre_dossier", *marque));
    return false;
  }
  return true;
}

bool verifier_marque_copie() {
  DossiersCompetition& d = dossiers_competition();
  if (!d.copie_active || d.copie.empty()) return true;
  std::optional<std::string> marque = lire_marque(d.copie, FICHIER_COPIE);
  // Unlike copie_active, a missing mark passes here and is not counted: only a mark that names
  // another folder stops the copy.
  if (marque && *marque != d.competition) {
    arreter_copie(texte_maj("plus_copie") + "\r" + message_chemin("copie_autre_dossier", *marque));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Dated folders

std::string nom_dossier_sauvegarde(const std::string& racine,
                                   const std::string& dossier_competition, const DateHeure& m) {
  std::string nom = nom_de_fichier(dossier_competition);
  // Without this, a backup opened as a competition would pile up stamps: "Open-0811_142530" saved
  // on 9 November at 08:05:03 gives "Open-1109_080503", not a name with both stamps.
  if (finit_par_tampon(nom)) nom.resize(nom.size() - 12);
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "-%02d%02d_%02d%02d%02d", m.mois, m.jour, m.heure, m.minute,
                m.seconde);
  const std::string base = joindre_chemin(racine, nom + tampon);
  // A plain file of that name blocks it as much as a folder does, since the folder could not be
  // created over it.
  if (!dossier_existe(base) && !fichier_existe(base)) return base;
  // A second backup within the same second gets "b", the next "c". After "z", 26 names in all are
  // taken and the empty result tells the caller to give up.
  for (char c = 'b'; c <= 'z'; ++c) {
    const std::string essai = base + c;
    if (!dossier_existe(essai) && !fichier_existe(essai)) return essai;
  }
  return std::string();
}

std::string dossier_sauvegarde_date(const std::string& sorte, const std::string& second,
                                    std::string& erreur) {
  const std::string libelle = second.empty() ? " (1)" : " (2)";
  const std::string racine =
      chemin_absolu_competitions(get_prop_texte(competition_courante(), cle_svg(second)));
  // Only the first folder gets its own error for an empty path.
  if (second.empty() && racine.empty()) {
    erreur = "E10 copy/backup the path is empty";
    return std::string();
  }
  if (commence(sorte, "sauvegarde") && !dossier_existe(racine)) {
    // The root is created on demand for the first folder only. A second folder that is absent, for
    // instance on an unplugged disk, is reported as E11 and not made anew.
    if (second.empty()) creer_repertoire(racine, false);
    if (!dossier_existe(racine)) {
      erreur = "E11 " + texte_maj("echec_sauvegarde") + libelle + ", " +
               message_chemin("rep_pas_cree", racine);
      return std::string();
    }
  }
  const std::string nom =
      nom_dossier_sauvegarde(racine, repertoire_competition(), horloge().maintenant());
  if (nom.empty() || !creer_repertoire(nom, false)) {
    erreur = "E12 " + texte_maj("echec_sauvegarde") + libelle + ", " +
             message_chemin("rep_pas_cree", nom);
    return std::string();
  }
  return nom;
}

// ---------------------------------------------------------------------------------------
// Copying the files

namespace {

// Copies the chosen files through the safe write, by a few workers at once (the disk's
// flushes then overlap); the error of the first failure, after which no further file is
// started. Only operating-system calls: it runs on worker threads.
std::string copier_les_fichiers(const std::string& source, const std::string& cible) {
  std::vector<std::string> noms;
  try {
    for (const std::string& nom : lister_fichiers(source)) {
      // The extension and the "etat." prefix are compared in lower case, so "A.VDW" is taken and
      // "Etat.txt" left out; the original spelling is kept for the copy.
      const std::string m = minuscules(nom);
      if (finit_par(m, ".vdw") || finit_par(m, ".log") ||
          (finit_par(m, ".txt") && !commence(m, "etat.")))
        noms.push_back(nom);
    }
  } catch (const std::exception& x) {
    return std::string("E14 copy/backup, ") + x.what();
  }
  std::atomic<size_t> suivant{0};
  std::mutex verrou;
  std::string erreur;
  auto travail = [&] {
    // The atomic counter hands each index to one worker only. A worker takes the next index when
    // its file is done, so one large file does not hold up the others.
    for (size_t i = suivant++; i < noms.size(); i = suivant++) {
      {
        std::lock_guard<std::mutex> g(verrou);
        // Checked before each file: after a failure the other workers finish the file they are on
        // and then stop.
        if (!erreur.empty()) return;
      }
      std::string raison;
      std::optional<std::string> octets = lire_fichier(joindre_chemin(source, noms[i]));
      if (!octets)
        raison = "E14 copy/backup, cannot read " + joindre_chemin(source, noms[i]);
      else if (!ecrire_fichier_sur(joindre_chemin(cible, noms[i]), *octets, &raison))
        raison = "E14 copy/backup, " + raison;
      if (!raison.empty()) {
        std::lock_guard<std::mutex> g(verrou);
        // Several workers can fail at nearly the same time; the first reason is kept, as the later
        // ones often follow from it.
        if (erreur.empty()) erreur = raison;
        return;
      }
    }
  };
  // One worker per file up to 8, and at least 1 when there is no file. The calling thread counts
  // as one: 3 files start 2 threads, 20 files start 7.
  const size_t nb = std::min<size_t>(8, std::max<size_t>(1, noms.size()));
  std::vector<std::thread> ouvriers;
  try {
    for (size_t i = 1; i < nb; ++i) ouvriers.emplace_back(travail);
  } catch (const std::exception&) {
    // Fewer workers: the ones started and this thread do the work.
  }
  travail();
  // All threads must be joined before the return, because they use the local names, counter and
  // error by reference.
  for (std::thread& t : ouvriers) t.join();
  return erreur;
}

}  // namespace

bool copier_fichiers_competition(const std::string& source, const std::string& cible,
                                 std::string& erreur) {
  EtatSauvegardes& e = etat_sauvegardes();
  // The pump may process an event that asks for another copy while this one runs; that inner call
  // ends here, before it touches the guard or the target.
  if (e.copie_ou_sauvegarde) {
    erreur = "E13 copy/backup, already copying";
    return false;
  }
  e.copie_ou_sauvegarde = true;
  e.debut_copie_ms = maintenant_ms();
  // The guard comes down on every way out.
  struct Garde {
    bool& g;
    ~Garde() { g = false; }
  } garde{e.copie_ou_sauvegarde};
  std::string resultat;
  // The copied files reach their names together: a backup or a copy stopped halfway keeps
  // its last whole state.
  EnsembleFichiers ensemble({cible});
  try {
    if (!pompe()) {
      resultat = copier_les_fichiers(source, cible);
    } else {
      // The files are copied by workers while the window keeps living: the pump runs every
      // half slice until the copy is done (the guard keeps the timed saves away meanwhile).
      std::future<std::string> copie = std::async(
          std::launch::async, [source, cible] { return copier_les_fichiers(source, cible); });
      // launch::async matters here: a deferred task would never become ready and this loop would
      // not end. Each turn waits at most 25 ms, half of TRANCHE_COPIE_MS, then lets the pump run
      // once.
      while (copie.wait_for(std::chrono::milliseconds(TRANCHE_COPIE_MS / 2)) !=
             std::future_status::ready) {
        // A failing event handler must not end the copy: the exception is noted and the loop goes
        // on waiting for the worker.
        try {
          pompe()();
        } catch (...) {
          noter_exception_avalee("sauvegarde du dossier: pompe d'evenements pendant la copie");
        }
      }
      // get() also throws again here whatever exception ended the worker, and the catch below
      // turns it into an E14 text.
      resultat = copie.get();
    }
  } catch (const std::exception& x) {
    resultat = std::string("E14 copy/backup, ") + x.what();
  }
  // The set is validated only after a copy without error; a failed validation then takes the same
  // way out as a failed copy, through abandonner.
  if (resultat.empty() && !ensemble.valider(&resultat)) resultat = "E14 copy/backup, " + resultat;
  if (!resultat.empty()) {
    ensemble.abandonner();
    erreur = resultat;
  }
  return resultat.empty();
}

// ---------------------------------------------------------------------------------------
// The operation

bool enregistrer_copie_sauvegarde(const std::string& sorte, const std::string& second,
                                  bool depuis_fichiers, std::string& dossier) {
  EtatSauvegardes& e = etat_sauvegardes();
  DossiersCompetition& d = dossiers_competition();
  bool resultat = false;
  bool inattendue = false;
  const int64_t debut = maintenant_ms();
  // Set at the start and whatever the outcome, so a failing automatic backup is tried again after
  // a full period and not at once.
  e.derniere_sauvegarde_ms = debut;
  try {
    std::string erreur;
    if (sorte == "copie") {
      dossier = nouveau_repertoire(
          "copie", joindre_chemin(repertoire_base(), nom_de_fichier(d.competition) + "-COPY"));
      // An empty name means that no folder was obtained: the operation ends without an error line,
      // and d.copie keeps its former value.
      if (dossier.empty()) return false;
      d.copie = dossier;
      marquer_modifiee();
    } else if (sorte == "reprisecopie") {
      dossier = d.copie;
      creer_repertoire_avertir(dossier);
      if (!dossier_existe(dossier)) erreur = "reprisecopie, cannot create " + dossier;
    } else if (sorte != "enregistrer") {
      dossier = dossier_sauvegarde_date(sorte, second, erreur);
    }
    if (!erreur.empty()) {
      erreur_console("ERROR, " + erreur);
      return false;
    }
    if (depuis_fichiers) {
      if (!copier_fichiers_competition(d.competition, dossier, erreur)) {
        erreur_console("ERROR copy/backup -> " + erreur);
        return false;
      }
    } else {
      std::string piece;
      // The title is changed before the write, so that the data written to the new folder carries
      // the folder's own name.
      if (sorte == "enregistrer")
        put_prop(competition_courante(), StrToChaine(nom_de_fichier(dossier)), sym("titre_reduit"));
      // When no writer is installed this counts as a failure, and the line below names
      // "competition" as the failed piece.
      const bool ecrit = ecriture_memoire() ? ecriture_memoire()(dossier, piece) : false;
      if (!ecrit) {
        erreur_console("ERROR saveall/copy/backup from memory, sorte=" + sorte + "| pathRep=" +
                       dossier + " -> " + (piece.empty() ? std::string("competition") : piece));
        return false;
      }
    }
    if (sorte == "copie" || sorte == "enregistrer") {
      creer_repertoire(joindre_chemin(dossier, "atirer"), false);
      creer_repertoire(joindre_chemin(dossier, "Resultats"), false);
    }
    if (sorte == "copie" || sorte == "reprisecopie") {
      // The mark comes after the content, and copying is switched on only once the mark is there,
      // since copie_active would count its absence as a failure. A mark that cannot be written
      // throws, so the catch below records the failure.
      if (!ecrire_marque(dossier, FICHIER_COPIE, d.competition))
        throw erreur_gene("cannot write copie.txt");
      d.copie = dossier;
      d.copie_active = true;
      e.echecs_copie = 0;
    }
    if (commence(sorte, "sauvegarde") && !ecrire_marque(dossier, FICHIER_BACKUP, d.competition))
      throw erreur_gene("cannot write BACKUP.txt");
    resultat = true;
    e.modifiee_depuis_sauvegarde = false;
    // dernier_echec is filled only by the catch below. When the same kind into the same folder
    // then succeeds, the journal gets a line that closes the earlier error.
    if (e.dernier_echec == sorte + "|" + dossier)
      journal_info("OK: backup, sorte=" + sorte + "| pathRep=" + dossier);
    e.dernier_echec.clear();
  } catch (const std::exception& x) {
    inattendue = true;
    e.dernier_echec = sorte + "|" + dossier;
    const std::string ligne =
        "ERROR: E9 saveall/copy/backup, sorte=" + sorte + "| pathRep=" + dossier + "| " + x.what();
    erreur_console(ligne);
    journal_erreur(ligne);
  }
  // Only a failure by exception marks the folder; the early returns above have already left the
  // function with their console line.
  if (!resultat && inattendue && !dossier.empty()) ecrire_marque_erreur(dossier);
  if (resultat && (sorte == "sauvegarde" || sorte == "sauvegardeAuto"))
    console("Sauvegarde , durée : " + std::to_string(maintenant_ms() - debut) + " ms");
  return resultat;
}

bool sauvegarder(const std::string& sorte, bool depuis_fichiers) {
  EtatSauvegardes& e = etat_sauvegardes();
  // An automatic backup asked for less than 5 seconds after the last save started is skipped and
  // reported as a success.
  if (sorte == "sauvegardeAuto" && maintenant_ms() - e.derniere_sauvegarde_ms < 5000) return true;
  std::string dossier;
  const bool r = enregistrer_copie_sauvegarde(sorte, "", depuis_fichiers, dossier);
  // The second folder is tried even when the first one failed, and its result does not change the
  // returned value, which speaks for the first folder alone.
  if ((sorte == "sauvegarde" || sorte == "sauvegardeAuto") &&
      !get_prop_texte(competition_courante(), sym("RepertoireSVG2")).empty()) {
    std::string second;
    enregistrer_copie_sauvegarde(sorte, "2", depuis_fichiers, second);
  }
  return r;
}

bool sauvegarder_maintenant(const std::string& sorte) { return sauvegarder(sorte, true); }

bool sauvegarde_auto_due() {
  const EtatSauvegardes& e = etat_sauvegardes();
  const int periode = periode_svg_option();
  // The period is in minutes: 10 means more than 600000 ms since the last save. The cast to 64
  // bits comes before the products, so a large period cannot overflow an int.
  return competition_ouverte() && e.modifiee_depuis_sauvegarde && periode > 0 &&
         maintenant_ms() - e.derniere_sauvegarde_ms > int64_t(periode) * 60 * 1000 &&
         !e.copie_ou_sauvegarde && !mode_commondata();
}

// ---------------------------------------------------------------------------------------
// Backup folders

void creer_repertoire_svg(const std::string& second) {
  if (mode_commondata()) return;
  const std::string& f = repertoire_competition();
  std::string choisi;
  // The first folder is settled without a question when "-BAK" next to the competition exists or
  // can be made; the user is asked only when that fails, and for the second folder in each case.
  if (second.empty()) {
    const std::string proposition = f + "-BAK";
    creer_repertoire(proposition, false);
    if (dossier_existe(proposition)) choisi = proposition;
  }
  if (choisi.empty()) {
    information(texte("CreerRepSVG1") + "\r" + texte("CreerRepSVG2"));
    std::string proposition = nom_de_fichier(f) + "-BAK";
    if (!second.empty()) proposition = joindre_chemin(repertoire_base(), proposition);
    choisi = nouveau_repertoire("repsvg", proposition);
  }
  // No choice removes the stored path, so a former folder is not kept when the dialog gives
  // nothing.
  if (choisi.empty())
    del_prop(competition_courante(), cle_svg(second), true);
  else
    put_prop(competition_courante(), StrToChaine(choisi), cle_svg(second));
  marquer_modifiee();
}

void verifier_repertoires_sauvegarde() {
  if (mode_commondata() || estAuxiliaireOuDiapo()) return;
  Alo* c = competition_courante();
  const std::string svg = chemin_absolu_competitions(get_prop_texte(c, cle_svg("")));
  if (svg.empty() || !dossier_existe(svg)) {
    const std::string defaut = repertoire_competition() + "-BAK";
    // The default path is stored before the folder is created and stays stored if that fails; the
    // next backup into the first folder then tries to create it again.
    put_prop(c, StrToChaine(defaut), cle_svg(""));
    if (creer_repertoire(defaut, false))
      information(texte_maj("CreerRepSVG1") + "\r" + defaut);
    else
      attention(texte_maj("CreerRepSVG1") + "\r" + message_chemin("rep_pas_cree", defaut));
  }
  const std::string svg2 = get_prop_texte(c, cle_svg("2"));
  if (!svg2.empty() && !dossier_existe(chemin_absolu_competitions(svg2))) {
    attention(texte_maj("RepSVG") + " (2) " + texte("non_accessible"));
    del_prop(c, cle_svg("2"), true);
  }
  DossiersCompetition& d = dossiers_competition();
  if (d.copie_active && !get_prop_texte(c, sym("chemincopie")).empty()) {
    // A copy folder that has gone is not created again here: copying is switched off and the user
    // told. If it exists, its mark must also pass before the folder is announced.
    if (dossier_existe(d.copie)) {
      if (verifier_marque_copie()) information(texte_maj("rep_copie") + "\r" + d.copie);
    } else {
      d.copie_active = false;
      attention(texte_maj("plus_copie"));
    }
  }
}

void supprimer_repertoire_svg(const std::string& second) {
  Alo* c = competition_courante();
  const std::string dossier = get_prop_texte(c, cle_svg(second));
  if (dossier.empty()) {
    information(texte("no_backup") + (second.empty() ? " (1)" : " (2)"));
    return;
  }
  // Only the stored path is forgotten; the folder and the backups in it stay on the disk.
  if (question(texte(second.empty() ? "StopSVG1" : "StopSVGno2") + " ?" + "\r" + dossier, false)) {
    del_prop(c, cle_svg(second), true);
    if (!second.empty()) marquer_modifiee();
  }
}

void choisir_periode_sauvegarde() {
  int periode = periode_svg_option();
  bool confirme = false;
  lire_entier(texte_maj("periode_svg_auto") + ", " + texte("en_minutes"), periode, confirme);
  // Without confirmation the option keeps its value, whatever was typed into the local variable.
  if (!confirme) return;
  fixer_option_entiere("periodeSVG", periode);
  enregistrer_options();
}

}  // namespace valdore
