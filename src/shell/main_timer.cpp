/*
 * Turns the ticks of one platform timer into periodic jobs, and carries out the saves and backups
 * of the competition. Each tick checks the two watchdogs, then the hooks, then walks the registry
 * in rank order, running the entries whose period and phase match the tick counter. Saves go
 * through caller-supplied steps, and a flag shared by the save methods keeps a second save from
 * starting inside the first. Exceptions of jobs and of save steps are caught and logged where they
 * occur, so one failure doesn't stop those that follow.
 */
#include "shell/main_timer.h"

#include "base/console.h"
#include "base/number_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"

#include <algorithm>
#include <exception>

namespace valdore {

namespace {

constexpr uint32_t TICKS_MAX = 36000;
constexpr size_t HISTORIQUE_MAX = 10;

DateHeure maintenant() { return horloge().maintenant(); }

// Rethrows the stored exception to get at its text; anything not derived from std::exception has
// no text to read and gets a fixed one.
std::string message_de(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown error";
  }
}

// An unset hook counts as false, so hooks tested through this are optional.
bool vrai_si(const std::function<bool()>& f) { return f && f(); }

}  // namespace

TacheMinuterie tache_minuterie(const std::string& etiquette, Periode periode, int phase, int rang,
                               std::function<bool()> condition, std::function<void()> action,
                               const std::string& prefixe_erreur) {
  TacheMinuterie t;
  t.cle = t.etiquette = etiquette;
  t.periode = periode;
  t.phase = phase;
  t.rang = rang;
  t.condition = std::move(condition);
  t.action = std::move(action);
  t.prefixe_erreur = prefixe_erreur;
  return t;
}

// Held by shared pointer, so the running mark set by one tick is seen by the ticks nested inside
// it, and an entry removed or replaced during its own action stays alive until the tick's copy of
// the list goes.
struct MinuteriePrincipale::Entree {
  TacheMinuterie tache;
  uint64_t ordre = 0;
  bool en_cours = false;  // its invocation is on the stack
};

// The callback captures this object, which is why the destructor stops the timer. Nothing ticks
// until demarrer(); the period of the first automatic backup counts from here unless
// fixer_derniere_sauvegarde() changes it.
MinuteriePrincipale::MinuteriePrincipale() {
  minuterie_.sur_minuterie = [this] { tick(); };
  debut_etape_ = maintenant();
  derniere_svg_ = debut_etape_;
  regler_vitesse_timer(5);
}

MinuteriePrincipale::~MinuteriePrincipale() { minuterie_.arreter(); }

void MinuteriePrincipale::regler_vitesse_timer(int vitesse) {
  vitesse_ = fixer_vitesse_timer(vitesse >= 1 && vitesse <= 5 ? vitesse : 5);
  // Indexed by speed minus one, so the value returned by fixer_vitesse_timer must stay within 1 to
  // 5.
  static constexpr int INTERVALLES[] = {150, 100, 60, 40, 20};
  intervalle_ = INTERVALLES[vitesse_ - 1];
  // Integer divisions: speed 5 (20 ms) gives 100, 50, 20 and 10 ticks, speed 1 (150 ms) gives 13,
  // 6, 2 and 1. The lower bounds keep the counts usable as divisors in the phase tests.
  nb_2s_ = std::max(5, 2000 / intervalle_);
  nb_1s_ = std::max(5, 1000 / intervalle_);
  nb_400ms_ = std::max(1, 400 / intervalle_);
  nb_200ms_ = std::max(1, 200 / intervalle_);
  minuterie_.fixer_intervalle(intervalle_);
}

// The phase is reduced modulo the tick count, so phases that are apart at high speed can share a
// tick at low speed. At speed 5, phase 3 runs on ticks 3, 13, 23; at speed 1 the count is 1 and
// every phase runs on every tick.
bool MinuteriePrincipale::phase_200ms(int phase) const {
  return nb_200ms_ <= 1 ||
         compteur_ % static_cast<uint32_t>(nb_200ms_) == static_cast<uint32_t>(phase % nb_200ms_);
}

bool MinuteriePrincipale::phase_400ms(int phase) const {
  return nb_400ms_ <= 1 ||
         compteur_ % static_cast<uint32_t>(nb_400ms_) == static_cast<uint32_t>(phase % nb_400ms_);
}

// The offset 11 is fixed, so jobs of this period ignore their own phase. At speed 5 they run on
// ticks 11, 61, 111; at speed 1, where the count is 6, on ticks 5, 11, 17.
bool MinuteriePrincipale::phase_1s() const {
  return compteur_ % static_cast<uint32_t>(nb_1s_) == static_cast<uint32_t>(11 % nb_1s_);
}

bool MinuteriePrincipale::phase_2s() const {
  return compteur_ % static_cast<uint32_t>(nb_2s_) == static_cast<uint32_t>(11 % nb_2s_);
}

bool MinuteriePrincipale::due(Periode p, int phase) const {
  switch (p) {
    case Periode::chaque_tick:
      return true;
    case Periode::ms200:
      return phase_200ms(phase);
    case Periode::ms400:
      return phase_400ms(phase);
    case Periode::s1:
      return phase_1s();
    case Periode::s2:
      return phase_2s();
  }
  return false;
}

// A replaced job gets a new order number, so it moves behind the other jobs of its rank. With A, B
// and C at rank 50, registering A again gives B, C, A.
void MinuteriePrincipale::enregistrer(TacheMinuterie tache) {
  auto e = std::make_shared<Entree>();
  e->ordre = ++ordre_;
  e->tache = std::move(tache);
  // Replacing keeps the others' order; the list is copied, so that a tick running over the
  // old list (a job that registers jobs) is not disturbed.
  std::vector<std::shared_ptr<Entree>> nouvelles;
  nouvelles.reserve(taches_.size() + 1);
  for (const auto& t : taches_)
    if (t->tache.cle != e->tache.cle) nouvelles.push_back(t);
  nouvelles.push_back(e);
  std::stable_sort(nouvelles.begin(), nouvelles.end(), [](const auto& a, const auto& b) {
    return a->tache.rang != b->tache.rang ? a->tache.rang < b->tache.rang : a->ordre < b->ordre;
  });
  taches_ = std::move(nouvelles);
}

bool MinuteriePrincipale::retirer(const std::string& cle) {
  std::vector<std::shared_ptr<Entree>> nouvelles;
  for (const auto& t : taches_)
    if (t->tache.cle != cle) nouvelles.push_back(t);
  const bool retiree = nouvelles.size() != taches_.size();
  taches_ = std::move(nouvelles);
  return retiree;
}

bool MinuteriePrincipale::contient(const std::string& cle) const {
  return std::any_of(taches_.begin(), taches_.end(),
                     [&](const auto& t) { return t->tache.cle == cle; });
}

std::vector<std::string> MinuteriePrincipale::cles() const {
  std::vector<std::string> r;
  for (const auto& t : taches_) r.push_back(t->tache.cle);
  return r;
}

void MinuteriePrincipale::demarrer() {
  minuterie_.fixer_intervalle(intervalle_);
  minuterie_.demarrer();
}

void MinuteriePrincipale::arreter() { minuterie_.arreter(); }

// Restarts the clock that the E101 watchdog reads, so its limit applies to the time since the last
// label change, not to the whole tick. An empty label marks the end of a step and is kept out of
// the history.
void MinuteriePrincipale::noter_etape(const std::string& etiquette) {
  etape_ = etiquette;
  debut_etape_ = maintenant();
  if (!etiquette.empty()) {
    historique_.push_back(etiquette);
    while (historique_.size() > HISTORIQUE_MAX) historique_.pop_front();
  }
}

void MinuteriePrincipale::tick() {
  if (vrai_si(ouverture_en_cours)) return;
  bool a_mis_occupe = false;
  try {
    const DateHeure now = maintenant();
    // Save watchdog: logged once per save; the flag stays with the save that set it.
    if (sauvegarde_en_cours_ && !e100_signale_ && ecart_secondes(now, debut_sauvegarde_) > 9) {
      e100_signale_ = true;
      erreur_console(
          "ERROR E100 copieFichierEnCours top long | copieFichierEnCours still set by the running "
          "save");
    }
    // Tick watchdog: a job of an earlier tick still runs behind a dialog.
    if (occupe_ && !vrai_si(reponse_hello_en_cours) && ecart_secondes(now, debut_etape_) > 3) {
      // This tick then goes on and may run jobs itself. The blocked one is skipped through its own
      // en_cours mark, not through this flag.
      occupe_ = false;
      std::string l = "ERROR E101 traitement_en_cours top long :" + etape_;
      if (etape_.empty() && !historique_.empty()) l += " | traitement avant: " + historique_.back();
      l += " | traitement_en_cours REMIS A FAUX";
      erreur_console(l);
    }
    if (vrai_si(arret_en_cours)) return;
    // Comes before the busy test, so this check is also made on ticks that find a job still
    // running.
    if (avant_taches && !avant_taches()) return;
    if (occupe_) return;
    occupe_ = a_mis_occupe = true;
    // Advances only on ticks that reach the jobs: while the busy flag holds ticks back, the phases
    // wait too. The value stays between 0 and 36000.
    if (++compteur_ > TICKS_MAX) compteur_ = 0;
    const int64_t t0 = horloge().millisecondes();
    executer_taches();
    temps_utilise_ += horloge().millisecondes() - t0;
  } catch (...) {
    erreur_console("ERROR Timer 666 : " + message_de(std::current_exception()));
  }
  // Only the tick that set the flag clears it. A nested tick that returned early because of the
  // flag must leave it, and the current label, to the outer one.
  if (a_mis_occupe) {
    occupe_ = false;
    noter_etape("");
  }
}

void MinuteriePrincipale::executer_taches() {
  // A copy of the list: a job may register or remove jobs, and ticks run inside a job's
  // dialog go over the list again.
  const std::vector<std::shared_ptr<Entree>> taches = taches_;
  for (const auto& e : taches) {
    TacheMinuterie& t = e->tache;
    if (e->en_cours || !due(t.periode, t.phase)) continue;
    noter_etape(t.etiquette);
    // Set before the condition is tested, since a condition may also open a dialog whose loop runs
    // ticks. The catch below lets control reach the reset even when the job throws, otherwise the
    // job would never run again.
    e->en_cours = true;
    try {
      if (!t.condition || t.condition()) {
        if (t.action) t.action();
      }
    } catch (...) {
      const std::string m = message_de(std::current_exception());
      erreur_console(t.prefixe_erreur +
                     (t.erreur_avec_etiquette ? t.etiquette + " | " : std::string()) + m);
    }
    e->en_cours = false;
    noter_etape("");
  }
}

// ---- saving ----

void MinuteriePrincipale::debut_sauvegarde() {
  sauvegarde_en_cours_ = true;
  e100_signale_ = false;
  debut_sauvegarde_ = maintenant();
}

void MinuteriePrincipale::fin_sauvegarde() {
  sauvegarde_en_cours_ = false;
  e100_signale_ = false;
}

namespace {

// Runs one step; an exception is logged with the words of the caller and counts as failed.
bool etape_sauvegarde(const std::function<bool()>& f, const std::string& prefixe,
                      const std::string& etape) {
  if (!f) return true;
  try {
    return f();
  } catch (...) {
    erreur_console(prefixe + etape + " | " + message_de(std::current_exception()));
    return false;
  }
}

}  // namespace

// Without an ensemble hook the steps run directly, relying on each one to catch its own
// exceptions. With it, an exception of the hook itself is logged as step "set" and makes the save
// fail.
bool MinuteriePrincipale::en_un_ensemble(const std::function<bool()>& etapes,
                                         const std::string& prefixe) {
  return enregistreurs.ensemble
             ? etape_sauvegarde([&] { return enregistreurs.ensemble(etapes); }, prefixe, "set")
             : etapes();
}

bool MinuteriePrincipale::enregistrer_compe_tables_formule(const std::string& appelant) {
  if (sauvegarde_en_cours_) return false;
  debut_sauvegarde();
  const std::string prefixe = "ERROR: E5 " + appelant + " saving ";
  const std::function<bool()> etapes = [&] {
    bool ok = etape_sauvegarde(enregistreurs.competition, prefixe, "competition");
    // The call stands to the left of "&& ok" so that it runs even after an earlier failure: if the
    // competition file fails, the tables and the formula are still written and the result is
    // false.
    ok = etape_sauvegarde(enregistreurs.tables, prefixe, "tables") && ok;
    return etape_sauvegarde(enregistreurs.formule, prefixe, "formula") && ok;
  };
  const bool ok = en_un_ensemble(etapes, prefixe);
  fin_sauvegarde();
  return ok;
}

bool MinuteriePrincipale::enregistrer_poules_clas_tab(const std::string& appelant) {
  if (sauvegarde_en_cours_) return false;
  debut_sauvegarde();
  const std::string prefixe = "ERROR: E6 " + appelant + " ";
  // Adapts a step without a result to etape_sauvegarde and drops the outcome: an exception is
  // logged but doesn't make the save fail. The two deletions below run before the set of files is
  // begun.
  auto faire = [&](const std::function<void()>& f, const char* etape) {
    etape_sauvegarde(f ? std::function<bool()>([&f] {
                       f();
                       return true;
                     })
                       : std::function<bool()>(),
                     prefixe, etape);
  };
  faire(enregistreurs.supprimer_claspou_prov, "suppr_fic_claspou_prov");
  faire(enregistreurs.supprimer_clastab_prov, "suppr_fic_clastab_prov");
  const std::function<bool()> etapes = [&] {
    bool ok = etape_sauvegarde(enregistreurs.poules, prefixe, "enregistrerLesPoules");
    ok = etape_sauvegarde(enregistreurs.classements, prefixe, "enregistrerLesClas") && ok;
    faire(enregistreurs.clas_poules_en_cours, "FaireClasPoulesEnCours");
    return etape_sauvegarde(enregistreurs.tableaux, prefixe, "enregistrerLesTableaux") && ok;
  };
  const bool ok = en_un_ensemble(etapes, prefixe);
  fin_sauvegarde();
  return ok;
}

// Each call counts as a request, and the first of a series fixes the start of the waiting time.
// Failures within 4 s leave the count standing for a later call to try again. With failing calls
// at 0, 3 and 5 s, the third gives up: it logs the outcome as #3 and starts a new series.
void MinuteriePrincipale::sauvegarde_immediate(const std::string& appelant) {
  if (!estPosteSeul()) return;
  const DateHeure now = maintenant();
  if (immediates_ == 0) premiere_immediate_ = now;
  const int n = ++immediates_;
  if (sauvegarde_en_cours_) return;
  auto sauvegarder = [&](const std::function<bool(const std::string&)>& f, const std::string& nom) {
    return etape_sauvegarde(
        f ? std::function<bool()>([&] { return f(nom); }) : std::function<bool()>(),
        "ERROR E17 backup ", nom);
  };
  // The pools are not saved when the competition save failed, and the backup is made only after
  // both succeeded, so it isn't taken from a half-saved folder.
  const bool saves =
      enregistrer_compe_tables_formule(appelant) && enregistrer_poules_clas_tab(appelant);
  bool sauvegarde = saves && sauvegarder(enregistreurs.sauvegarder_maintenant, "sauvegarde");
  if (saves && sauvegarde) {
    immediates_ = 0;
    return;
  }
  if (ecart_secondes(now, premiere_immediate_) <= 4) return;
  bool memoire = false;
  // Last attempt, made only when the files themselves were saved: the normal backup once more,
  // then the one from memory.
  if (saves && !sauvegarde) {
    sauvegarde = sauvegarder(enregistreurs.sauvegarder_maintenant, "sauvegarde");
    if (!sauvegarde) {
      memoire = true;
      sauvegarde = sauvegarder(enregistreurs.sauvegarder_memoire, "sauvegarde");
    }
  }
  const std::string numero = " #" + std::to_string(n);
  if (saves)
    dvpt("ok save in immediate save-backup" + numero);
  else
    erreur_console("ERROR E16 save " + texte("echec_enregistrement") + numero);
  if (sauvegarde)
    dvpt("ok backup in immediate save-backup" + numero);
  else
    erreur_console("ERROR E17 backup " + texte("echec_sauvegarde") +
                   (memoire ? " (from memory)" : "") + numero);
  immediates_ = 0;
}

bool MinuteriePrincipale::sauvegarde_auto_due() const {
  // Auxiliary and display stations write nothing of the competition's (their backup-due
  // flag is never set by their own changes either).
  return !sauvegarde_en_cours_ && !mode_commondata() && estPosteSeul() && periode_svg > 0 &&
         competition_ouverte() && sauvegarde_due &&
         ecart_secondes(maintenant(), derniere_svg_) > periode_svg * 60;
}

void MinuteriePrincipale::sauvegarde_auto() {
  // Cleared before the backup, not after, so that a change that sets the flag while the backup
  // runs is not lost when it succeeds.
  sauvegarde_due = false;
  bool ok = false;
  try {
    ok = !enregistreurs.sauvegarder_maintenant ||
         enregistreurs.sauvegarder_maintenant("sauvegardeAuto");
  } catch (...) {
    erreur_console("ERROR : E15 backup timer | " + message_de(std::current_exception()));
  }
  const DateHeure now = maintenant();
  if (ok) {
    derniere_svg_ = now;
  } else {
    // The next attempt comes 2 minutes before a full period.
    sauvegarde_due = true;
    // With a period of 15 minutes, dating the last backup 120 s back leaves 780 s, so the job is
    // due again after 13 minutes.
    derniere_svg_ = DateHeure::depuis_millisecondes(now.en_millisecondes() - 120000);
  }
}

}  // namespace valdore
