/*
 * Builds the status bar and the console panel, moves queued log lines into the memo, and reports
 * errors that no window caught. The console layer reaches the panel through the pointer registered
 * at the end of construction and cleared at destruction. Log lines wait in a queue until
 * vider_console_attente takes them, and a pause holds them there. The free functions work without
 * the panel: they switch trace names, measure memory and compose the status line, which the
 * top-level error handler logs after the error itself.
 */
#include "shell/console_panel.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/code_page.h"
#include "platform/error_hook.h"
#include "platform/os.h"
#include "services/pool_services.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace valdore {

namespace {

// Indexed by console level, 0 to 3; the clamp in colorer must follow the size of this array.
constexpr Couleur COULEURS_NIVEAUX[] = {couleurs::blanc, couleurs::aqua, couleurs::fuchsia,
                                        couleurs::rouge};
constexpr Couleur ORANGE_PAUSE = 0x4080FF;
constexpr int HAUTEUR_STATUT = 22;

// Pads to two digits, so that 9 h 7 gives "09-07" and the console files sort by time.
std::string deux(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

std::string texte_symbole(Alo* a) {
  if (!a) return "";
  return AloToStr(a);
}

}  // namespace

PanneauConsoles::PanneauConsoles() {
  StatusPanel.fixer_alignement(Alignement::bas);
  StatusPanel.fixer_hauteur(HAUTEUR_STATUT);
  int x = 4;
  // Labels 380 wide start at 4, 394 and 784, which leaves a gap of 10 between them.
  for (Etiquette* e : {&StatusLabel0, &StatusLabel1, &StatusLabel2}) {
    e->fixer_taille_auto(false);
    e->fixer_limites(x, 3, 380, 16);
    StatusPanel.ajouter(*e);
    x += 390;
  }
  PanelConsoles.fixer_alignement(Alignement::bas);
  PanelConsoles.fixer_hauteur(120);
  PanelBtnConsoles.fixer_alignement(Alignement::droite);
  PanelBtnConsoles.fixer_largeur(76);
  int y = 2;
  // The sixth button spans 97 to 115 and just fits the panel height of 120; a seventh would end at
  // 134.
  for (Bouton* b : {&BtnEffaceConsole, &BtnFermerConsole, &SpeedBtnBlanc, &BtnStopConsole,
                    &Button1M, &ButtonMAJ}) {
    b->fixer_limites(3, y, 70, 18);
    PanelBtnConsoles.ajouter(*b);
    y += 19;
  }
  ConsoleGen.fixer_alignement(Alignement::client);
  ConsoleGen.fixer_lecture_seule(true);
  ConsoleGen.fixer_max_lignes(2000);
  PanelConsoles.ajouter(PanelBtnConsoles);
  PanelConsoles.ajouter(ConsoleGen);
  PanelConsoles.fixer_visible(false);

  BtnEffaceConsole.sur_clic = [] { effacer_console(); };
  BtnFermerConsole.sur_clic = [] { cacher_console(); };
  SpeedBtnBlanc.sur_clic = [] { blanchir_console(); };
  BtnStopConsole.sur_clic = [this] { BtnStopConsoleClick(); };
  Button1M.sur_clic = [] {};
  ButtonMAJ.sur_clic = [] {};
  init_captions();
  // Registered last, once the controls have their layout and captions, because the console layer
  // may call the panel from here on.
  installer_panneau_console(this);
}

// Withdraws the pointer so that the console layer does not keep the address of a destroyed panel.
PanneauConsoles::~PanneauConsoles() { installer_panneau_console(nullptr); }

void PanneauConsoles::init_captions() {
  BtnEffaceConsole.fixer_legende(texte_maj("effacer"));
  BtnFermerConsole.fixer_legende(texte_maj("fermer"));
  SpeedBtnBlanc.fixer_legende(texte_maj("blanc"));
  BtnEffaceConsole.fixer_indice(texte("effacer"));
  BtnFermerConsole.fixer_indice(texte("fermer"));
  SpeedBtnBlanc.fixer_indice(texte("blanc"));
  // Follows the pause state, so that setting the captions again during a pause keeps "Start".
  BtnStopConsole.fixer_legende(pause_ ? "Start" : "Stop 30s");
  Button1M.fixer_legende("1M");
  ButtonMAJ.fixer_legende("MAJ");
}

void PanneauConsoles::effacer_statut() {
  StatusLabel0.fixer_legende("");
  StatusLabel1.fixer_legende("");
  StatusLabel2.fixer_legende("");
}

void PanneauConsoles::colorer(int niveau) {
  ConsoleGen.fixer_couleur(COULEURS_NIVEAUX[std::clamp(niveau, 0, 3)]);
}

void PanneauConsoles::hauteur_minimale(int pixels) {
  if (PanelConsoles.hauteur() < pixels) PanelConsoles.fixer_hauteur(pixels);
}

void PanneauConsoles::vider() { ConsoleGen.vider(); }
void PanneauConsoles::cacher() { PanelConsoles.fixer_visible(false); }
void PanneauConsoles::montrer() { PanelConsoles.fixer_visible(true); }

// Toggles the pause; the button and the timed resume in vider_console_attente both come through
// here, which keeps flag, caption and colour in step.
void PanneauConsoles::BtnStopConsoleClick() {
  pause_ = !pause_;
  if (pause_) {
    debut_pause_ = horloge().maintenant();
    BtnStopConsole.fixer_legende("Start");
    PanelBtnConsoles.fixer_couleur(ORANGE_PAUSE);
  } else {
    BtnStopConsole.fixer_legende("Stop 30s");
    PanelBtnConsoles.fixer_couleur(COULEUR_DEFAUT);
  }
}

void PanneauConsoles::vider_console_attente() {
  // The pause ends at the first call made after more than 30 seconds, and the same call then goes
  // on to show the lines held back.
  if (pause_ && ecart_secondes(horloge().maintenant(), debut_pause_) > 30) BtnStopConsoleClick();
  if (pause_) return;
  // Taken from the queue after the pause test, so that lines arriving during a pause stay queued.
  const std::vector<std::string> lignes = prendre_console_attente();
  if (lignes.empty()) return;
  // Some lines come in UTF-8 (texts of the system, literals of some sources): shown in the
  // code page like the others, not as two characters per accent; a line in the code page
  // passes unchanged.
  for (const std::string& l : lignes) ConsoleGen.ajouter(depuis_utf8(l));
  montrer();
}

std::optional<int> PanneauConsoles::SplitterPpalCanResize(int nouvelle,
                                                          int hauteur_client_fenetre) const {
  if (nouvelle < 32) return std::nullopt;
  // The cap of two thirds is applied last and wins: in a window 600 high, a request for 500 gives
  // 400.
  return std::min(std::max(nouvelle, StatusPanel.hauteur()), hauteur_client_fenetre * 2 / 3);
}

std::string PanneauConsoles::ecrire_console_fichier(const std::string& dossier,
                                                    const std::string& ligne_version) {
  if (!creer_dossier(dossier)) {
    Chaine argument(dossier);
    attention(message("rep_pas_cree", &argument));
    return "";
  }
  const DateHeure d = horloge().maintenant();
  const std::string base =
      joindre_chemin(dossier, "Console" + std::to_string(d.annee) + deux(d.mois) + deux(d.jour) +
                                  "_" + deux(d.heure) + "-" + deux(d.minute));
  std::string chemin = base + ".log";
  // The name stops at the minute, so a second file in the same minute gets "_1", the next "_2",
  // and no existing file is overwritten.
  for (int n = 1; fichier_existe(chemin); ++n) chemin = base + "_" + std::to_string(n) + ".log";
  std::string contenu = "Console - " + ligne_version + " - " + nom_ordinateur() + "\r\n";
  for (const std::string& l : ConsoleGen.lignes()) contenu += l + "\r\n";
  std::string erreur;
  if (!ecrire_fichier_sur(chemin, contenu, &erreur)) return "";
  return chemin;
}

bool basculer_trace(const std::string& nom) {
  std::string liste = liste_traces();
  // The bars on both sides make the search match whole names: "|a|" is not found in "|ab|".
  const std::string marque = "|" + nom + "|";
  const size_t p = liste.find(marque);
  if (p != std::string::npos) {
    liste.erase(p, marque.size() - 1);  // the name and one of its bars
    // Removing "b" from "|a|b|" leaves "|a|", but removing the last name leaves a lone bar, which
    // becomes the empty list.
    if (liste == "|") liste.clear();
    fixer_liste_traces(liste);
    return false;
  }
  // The list already ends with a bar, so "|a|" plus "b|" gives "|a|b|"; an empty list takes both
  // bars.
  fixer_liste_traces(liste.empty() ? marque : liste + nom + "|");
  return true;
}

double memoire_utilisee_mo() {
  std::ifstream f("/proc/self/statm");
  long pages_totales = 0, residentes = 0;
  // The first two fields of statm are total and resident sizes in pages: 25600 resident pages of
  // 4096 bytes give 100 MB.
  if (!(f >> pages_totales >> residentes)) return 0;
  return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// An unset source counts as 0 or as empty text. An exception midway discards the pieces already
// composed, and without an open competition the competition fields are left out.
std::string ligne_etat_minute(bool complet, const SourcesLigneEtat& s) {
  try {
    std::string l;
    if (!complet) l = "Minute " + std::to_string(s.minutes ? s.minutes() : 0);
    if (competition_ouverte()) {
      Alo* compe = competition_courante();
      l += " Identifier=" +
           (compe ? texte_symbole(get_prop(compe, StrToSym("id_reseau"))) : std::string());
      char m[32];
      std::snprintf(m, sizeof m, "%.1f", memoire_utilisee_mo());
      l += " " + texte("memoire") + " " + m + " MB";
      Alo *etat = nullptr, *sous_etat = nullptr;
      int tour = 0;
      services_poules().etat_formule(etat, sous_etat, tour);
      l += " etat=" + texte_symbole(etat) + " etatTour=" + texte_symbole(sous_etat) +
           " nutour=" + std::to_string(tour);
      l += " tireurs: " + std::to_string(s.presents ? s.presents(false) : 0);
      if (est_par_equipes()) l += " equipes: " + std::to_string(s.presents ? s.presents(true) : 0);
      l += " tours_poules=" + std::to_string(services_poules().nb_tours_poules());
      l += " suites_tableaux=" + std::to_string(services_poules().nb_suites_tableaux());
    }
    if (complet)
      l +=
          " traitement_en_cours_timer=" + (s.etape_minuterie ? s.etape_minuterie() : std::string());
    return l;
  } catch (...) {
    return "";
  }
}

namespace {
// Held in a function-local static, created at first use, so the handler can test it even before
// installation.
std::function<std::string()>& ligne_complete() {
  static std::function<std::string()> f;
  return f;
}
}  // namespace

void erreur_niveau_haut(const std::string& source, const std::string& message) {
  try {
    // The error is traced before the status line is composed, so a failure in the latter does not
    // lose it.
    tracer("ERROR TOP LEVEL IN " + (source.empty() ? std::string("Application") : source) + " - " +
           message);
    if (ligne_complete()) console_log(ligne_complete()());
  } catch (...) {
    noter_exception_stderr("erreur_niveau_haut");
  }
}

void installer_erreur_niveau_haut(std::function<std::string()> ligne_etat_complete) {
  // Stored before the handler is installed, so that the first error caught already finds its
  // status line.
  ligne_complete() = std::move(ligne_etat_complete);
  installer_gestionnaire_erreurs(erreur_niveau_haut);
}

}  // namespace valdore
