/*
 * Keeps the console's queues, colour levels, status and trace settings in one object behind a
 * mutex. Writers stamp their lines and append them to a bounded queue and to a longer history;
 * readers swap a queue out whole. A colour is first only pending, then becomes current when it is
 * applied to the panel. The mutex is not recursive, so the panel, the help sink and the other
 * public functions that lock are called only after it is released.
 */
#include "base/console.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "base/journal.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "platform/clock.h"

#include <deque>
#include <mutex>

namespace valdore {

namespace {

constexpr size_t LARGEUR_LIGNE = 130;
constexpr size_t HISTORIQUE_MAX = 2000;

struct EtatConsole {
  std::mutex verrou;
  std::deque<std::string> attente;
  // Runs in step with couleurs_piste: entry i of one belongs to entry i of the other, so both must
  // be trimmed, swapped and cleared together.
  std::deque<std::string> attente_piste;
  std::deque<int> couleurs_piste;  // the colour of each line of attente_piste
  std::deque<std::string> historique;
  // The level last applied or reset; en_attente holds the next one until appliquer_couleur_console
  // moves it here.
  int courant = NIVEAU_BLANC;
  int en_attente = AUCUN_NIVEAU;
  bool piste_rouge = false;
  std::string statut;
  std::string traces;
  bool developpement = false;
  bool copie_aide = false;
  std::function<void(const std::string&)> sortie_aide;
};

// Built on first use, so code that runs during static initialisation can already write to the
// console.
EtatConsole& etat() {
  static EtatConsole e;
  return e;
}

PanneauConsole& panneau_nul() {
  static PanneauConsole p;
  return p;
}
// Not owned: whoever installs a panel keeps it alive until another one, or nullptr, replaces it.
// With nullptr the calls go to the base class, whose methods do nothing.
PanneauConsole* panneau = nullptr;
PanneauConsole& le_panneau() { return panneau ? *panneau : panneau_nul(); }

std::string deux(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

std::string heure_secondes() {
  DateHeure d = horloge().maintenant();
  return deux(d.heure) + ":" + deux(d.minute) + ":" + deux(d.seconde);
}

std::string heure_minutes() {
  DateHeure d = horloge().maintenant();
  return deux(d.heure) + ":" + deux(d.minute);
}

// With the lock held.
void mettre_en_file(std::deque<std::string>& file, std::string ligne, bool garder) {
  EtatConsole& e = etat();
  if (garder) {
    // Copied here before the move below empties the string. A line pushed out of its queue by
    // newer ones is therefore still found in the history.
    e.historique.push_back(ligne);
    while (e.historique.size() > HISTORIQUE_MAX) e.historique.pop_front();
  }
  file.push_back(std::move(ligne));
  while (file.size() > LIGNES_CONSOLE_MAX) file.pop_front();
}

// The text cut to n characters followed by " ..." when longer.
std::string couper(const std::string& t, size_t n) {
  // A text of exactly n characters stays whole; a cut one ends up n + 4 long, so 201 characters
  // with n = 200 give 204.
  if (t.size() <= n) return t;
  return t.substr(0, n) + " ...";
}

// Lines of a text: cut at CR, LF or CR LF.
std::vector<std::string> lignes_de(const std::string& t) {
  // The last line is pushed even when empty: "a\r\nb\r" gives "a", "b" and "", and an empty text
  // gives one empty line.
  std::vector<std::string> r;
  std::string ligne;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\r' || c == '\n') {
      r.push_back(ligne);
      ligne.clear();
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      ligne += c;
    }
  }
  r.push_back(ligne);
  return r;
}

// The caller must hold the lock. A warning only ever raises the level. An error below fuchsia sets
// its own level; on a console already showing errors it asks for 5 - courant, so 2 gives 3 and 3
// gives 2. That step needs en_attente to be empty: with 0 current and 2 pending, the subtraction
// would give 5, which is no level.
void niveau_sans_verrou(int niveau) {
  EtatConsole& e = etat();
  int c = e.en_attente != AUCUN_NIVEAU ? e.en_attente : e.courant;
  if (niveau < NIVEAU_FUCHSIA) {
    if (niveau > c) e.en_attente = niveau;
  } else if (c < NIVEAU_FUCHSIA) {
    e.en_attente = niveau;
  } else if (e.en_attente == AUCUN_NIVEAU) {
    // Each new error flashes the console between fuchsia and red.
    e.en_attente = 5 - e.courant;
  }
}

// Each "|"-separated piece of the text as "hh:nn piece".
std::vector<std::string> morceaux_horodates(const std::string& texte) {
  // Read once, so all the pieces of a text carry the same time. console_couleur and console_piste
  // call this with the lock held, so the clock must not write to the console.
  const std::string h = heure_minutes();
  std::vector<std::string> r;
  size_t debut = 0;
  while (true) {
    // Empty pieces are kept: "a||b" gives three entries, and a text without a bar gives one.
    size_t barre = texte.find('|', debut);
    std::string morceau =
        texte.substr(debut, barre == std::string::npos ? std::string::npos : barre - debut);
    r.push_back(h + " " + trim_guillemets(morceau));
    if (barre == std::string::npos) break;
    debut = barre + 1;
  }
  return r;
}

}  // namespace

void installer_panneau_console(PanneauConsole* p) {
  noter_couture("installer_panneau_console", p != nullptr);
  panneau = p;
}

PanneauConsole* panneau_console_installe() { return panneau; }

void console(const std::string& ligne) {
  if (ligne.empty()) return;
  try {
    // Queuing and raising the level each take the lock on their own, so another thread's line may
    // come between them.
    console_ecrire("", ligne);
    niveau_message(ligne);
  } catch (...) {
    noter_exception_stderr("console: queuing a console line");
  }
}

// Unlike console, this leaves the level alone and accepts an empty text, which queues a bare time
// stamp. A text of 60 short lines leaves its last 50 waiting, all indented, because the stamped
// first line has been pushed out.
void console_ecrire(const std::string& options, const std::string& texte) {
  try {
    const std::string& t = texte;
    std::string h = heure_secondes();
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    bool premiere = true;
    for (const std::string& ligne : lignes_de(t)) {
      size_t debut = 0;
      // The test comes last so that an empty line still queues one entry. A line of 300 characters
      // gives pieces of 130, 130 and 40; one of exactly 130 gives a single piece.
      do {
        std::string morceau = ligne.substr(debut, LARGEUR_LIGNE);
        mettre_en_file(e.attente, (premiere ? h : std::string("   ")) + " " + morceau, true);
        premiere = false;
        debut += LARGEUR_LIGNE;
      } while (debut < ligne.size());
    }
  } catch (...) {
    noter_exception_stderr("console_ecrire: queuing console lines");
  }
}

// Each entry is queued as it stands, without cutting at line ends or at 130 characters, and the
// level does not change.
void console_lignes(const std::vector<std::string>& lignes) {
  try {
    std::string h = heure_secondes();
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    for (const std::string& l : lignes) mettre_en_file(e.attente, h + " " + l, true);
  } catch (...) {
    noter_exception_stderr("console_lignes: queuing console lines");
  }
}

void niveau_message(const std::string& texte) {
  try {
    std::string m = minuscules(texte);
    // Error words are tested first, so a text holding both "warn" and "error" asks for fuchsia.
    if (m.find("erreur") != std::string::npos || m.find("error") != std::string::npos ||
        m.find("###") != std::string::npos) {
      niveau_console(NIVEAU_FUCHSIA);
    } else if (m.find("warn") != std::string::npos) {
      niveau_console(NIVEAU_AQUA);
    }
  } catch (...) {
    noter_exception_stderr("niveau_message: the console colour of a line");
  }
}

void niveau_console(int niveau) {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  niveau_sans_verrou(niveau);
}

int niveau_console_courant() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.courant;
}

int niveau_console_en_attente() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.en_attente;
}

void blanchir_console() {
  {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    e.courant = NIVEAU_BLANC;
    // Drops a pending level too, or the next appliquer_couleur_console would colour the console
    // again.
    e.en_attente = AUCUN_NIVEAU;
  }
  try {
    // Called outside the lock, so a panel that asks for the console's state from here does not
    // deadlock.
    le_panneau().colorer(NIVEAU_BLANC);
  } catch (...) {
    noter_exception_stderr("blanchir_console: colorer le panneau");
  }
}

void appliquer_couleur_console() {
  int niveau;
  {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    // With nothing pending the panel is left alone, so repeated calls do not repaint it.
    if (e.en_attente == AUCUN_NIVEAU) return;
    e.courant = e.en_attente;
    e.en_attente = AUCUN_NIVEAU;
    // Copied while locked, because another thread may change courant once the lock is released.
    niveau = e.courant;
  }
  try {
    le_panneau().colorer(niveau);
    if (niveau >= NIVEAU_FUCHSIA) le_panneau().hauteur_minimale(150);
  } catch (...) {
    noter_exception_stderr("appliquer_couleur_console: colouring the console panel");
  }
}

void effacer_console() {
  {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    e.courant = NIVEAU_BLANC;
    e.en_attente = AUCUN_NIVEAU;
    // Lines not yet taken would otherwise reappear in the emptied panel. The history and the
    // pistes' queue are kept.
    e.attente.clear();
  }
  try {
    le_panneau().colorer(NIVEAU_BLANC);
    le_panneau().vider();
  } catch (...) {
    noter_exception_stderr("effacer_console: emptying the console panel");
  }
}

void cacher_console() {
  effacer_console();
  // A separate try: a panel that failed to empty itself is still hidden.
  try {
    le_panneau().cacher();
  } catch (...) {
    noter_exception_stderr("cacher_console: hiding the console panel");
  }
}

void montrer_console() {
  try {
    le_panneau().montrer();
  } catch (...) {
    noter_exception_stderr("montrer_console: showing the console panel");
  }
}

// The words of the text play no part in the level here; only the red colour changes it.
void console_couleur(int couleur, const std::string& texte) {
  try {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    for (std::string& m : morceaux_horodates(texte)) mettre_en_file(e.attente, std::move(m), true);
    // Red at once: the next colour applied is red, whatever was pending.
    if (couleur == COULEUR_ROUGE) e.en_attente = NIVEAU_ROUGE;
  } catch (...) {
    noter_exception_stderr("console_couleur: queuing a coloured console line");
  }
}

void console_piste(int couleur, const std::string& texte) {
  try {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    for (std::string& m : morceaux_horodates(texte)) {
      mettre_en_file(e.attente_piste, std::move(m), true);
      // The line queue trims itself on each push but the colours do not. With 49 lines waiting and
      // 3 pieces added, the lines stay at 50 while the colours reach 52, and the loop below drops
      // the 2 oldest.
      e.couleurs_piste.push_back(couleur);
    }
    // The queue keeps its last lines; their colours go with them.
    while (e.couleurs_piste.size() > e.attente_piste.size()) e.couleurs_piste.pop_front();
    // Stays set until prendre_console_piste_rouge reads it, even if the red line itself has left
    // the queue.
    if (couleur == COULEUR_ROUGE) e.piste_rouge = true;
  } catch (...) {
    noter_exception_stderr("console_piste: queuing a piste console line");
  }
}

// Each piece enters the history twice, once through each call.
void console_et_piste(int couleur, const std::string& texte) {
  console_couleur(couleur, texte);
  console_piste(couleur, texte);
}

std::vector<std::string> prendre_console_attente() {
  std::deque<std::string> pris;
  {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    // The swap keeps the lock short: the strings are copied to the result after writers can go on.
    pris.swap(e.attente);
  }
  return {pris.begin(), pris.end()};
}

// Empties the same queue as prendre_console_piste_couleurs and drops the colours, so a line
// reaches only one of the two callers.
std::vector<std::string> prendre_console_piste_attente() {
  std::vector<std::string> r;
  for (LigneCouleur& l : prendre_console_piste_couleurs()) r.push_back(std::move(l.texte));
  return r;
}

std::vector<LigneCouleur> prendre_console_piste_couleurs() {
  std::deque<std::string> pris;
  std::deque<int> couleurs;
  {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    pris.swap(e.attente_piste);
    couleurs.swap(e.couleurs_piste);
  }
  std::vector<LigneCouleur> r;
  // A line whose colour is missing, as when storing the colour failed, comes out black.
  for (size_t i = 0; i < pris.size(); ++i)
    r.push_back({std::move(pris[i]), i < couleurs.size() ? couleurs[i] : COULEUR_NOIRE});
  return r;
}

bool prendre_console_piste_rouge() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  // Read and reset under one lock, so a red set by another thread in between is not lost.
  bool r = e.piste_rouge;
  e.piste_rouge = false;
  return r;
}

std::vector<std::string> console_attente() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return {e.attente.begin(), e.attente.end()};
}

void fixer_message(const std::string& texte) {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.statut = texte;
}

std::string message_statut() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.statut;
}

// A line of 450 characters gives 404 in the run log and 204 on the console. The level is judged on
// the shorter text, so "error" after character 200 does not raise it.
void tracer(const std::string& ligne) {
  try {
    console_log(couper(ligne, 400));
    console(couper(ligne, 200));
  } catch (...) {
    noter_exception_stderr("tracer: a trace line");
  }
}

// In development mode the run log gets the text twice: whole from here, then with "DVPT: " and cut
// through dvpt.
void tracer_dvpt(const std::string& ligne) {
  try {
    console_log(ligne);
    dvpt(ligne);
  } catch (...) {
    noter_exception_stderr("tracer_dvpt: a developer trace line");
  }
}

void dvpt(const std::string& ligne) {
  try {
    std::function<void(const std::string&)> sortie;
    {
      EtatConsole& e = etat();
      std::lock_guard<std::mutex> g(e.verrou);
      if (!e.developpement) return;
      // The sink is copied so that it can be called without the lock, and it stays valid even if
      // another is installed meanwhile. It remains empty when the copy is off.
      if (e.copie_aide) sortie = e.sortie_aide;
    }
    tracer("DVPT: " + ligne);
    if (sortie) sortie(ligne);
  } catch (...) {
    noter_exception_stderr("dvpt: a developer trace line");
  }
}

void tracer_si(const std::string& nom, const std::string& texte) {
  bool oui;
  {
    EtatConsole& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    // The bars on both sides prevent partial matches: in "|sqlx|net|" the name "sql" is not found.
    // The list itself must therefore begin and end with a bar.
    oui = e.traces.find("|" + nom + "|") != std::string::npos;
  }
  if (oui) console(texte);
}

// The competition's state goes only to the run log, and the journal gets the uncut text. The
// console changes colour only if the cut text holds one of the words niveau_message looks for.
void erreur_console(const std::string& ligne) {
  try {
    std::string etat_compe = ligne_etat_competition();
    console_log(couper(ligne, 400) + (etat_compe.empty() ? "" : " " + etat_compe));
    console(couper(ligne, 200));
    journal_erreur(ligne);
  } catch (...) {
    noter_exception_stderr("erreur_console: an error line");
  }
}

bool mode_developpement() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.developpement;
}

void fixer_mode_developpement(bool oui) {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.developpement = oui;
}

void fixer_copie_traces_aide(bool oui) {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.copie_aide = oui;
}

void installer_sortie_aide(std::function<void(const std::string&)> sortie) {
  noter_couture("installer_sortie_aide", static_cast<bool>(sortie));
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.sortie_aide = std::move(sortie);
}

std::string liste_traces() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.traces;
}

void fixer_liste_traces(const std::string& liste) {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.traces = liste;
}

std::vector<std::string> lignes_console() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return {e.historique.begin(), e.historique.end()};
}

// The levels, the status message and the pistes' red flag are not reset.
void vider_lignes_console() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.historique.clear();
  e.attente.clear();
  e.attente_piste.clear();
  e.couleurs_piste.clear();
}

std::function<void(const std::string&)> sortie_aide_installee() {
  EtatConsole& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.sortie_aide;
}

}  // namespace valdore
