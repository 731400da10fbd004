/*
 * Makes folder paths, finds free folder names, runs the file dialogs and carries a few helpers of
 * the main window. A dialog call fills a DemandeNomFichier, hands it to choisir_nom_fichier and
 * turns a cancel or a standard exception into an empty path. The new-folder dialog chains the
 * rest: it splits the proposal, looks for a free name, checks the answer, then creates the folder.
 * The state kept between calls is the competitions folder, the action that closes the secondary
 * windows and the flag raised while that action runs.
 */
#include "competition/folder_helpers.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "lang/messages.h"
#include "lang/values.h"
#include "platform/os.h"

#include <fstream>
#include <unistd.h>

namespace valdore {

namespace {

// Empty means that no folder was fixed; dossier_competitions() then works out the default at each
// call.
std::string& dossier_competitions_variable() {
  static std::string d;
  return d;
}

std::function<void()>& action_fermeture() {
  static std::function<void()> a;
  return a;
}
bool fermeture_secondaires = false;

bool separateur(char c) { return c == '/' || c == '\\'; }

// First letter in capitals.
std::string capitale(std::string t) {
  if (!t.empty()) t[0] = majuscule_car(t[0]);
  return t;
}

}  // namespace

std::string message_chemin(const std::string& cle, const std::string& chemin) {
  Chaine argument(chemin);
  return message(cle, &argument);
}

void fixer_dossier_competitions(const std::string& dossier) {
  dossier_competitions_variable() = dossier;
}

std::string dossier_competitions() {
  if (!dossier_competitions_variable().empty()) return dossier_competitions_variable();
  return joindre_chemin(repertoire_base(), "competitions");
}

// ---------------------------------------------------------------------------------------
// Folders

bool creer_repertoire(const std::string& chemin, bool avertir) {
  if (chemin.empty()) return false;
  if (dossier_existe(chemin)) return true;
  std::string p = chemin;
  // The closing separator lets the loop treat the last component like the others: "/a/b" becomes
  // "/a/b/" and yields "/a", then "/a/b".
  if (!separateur(p.back())) p += '/';
  size_t depart = 0;
  const bool reseau = p.size() > 2 && separateur(p[0]) && separateur(p[1]);
  if (reseau) {
    // Past the server's name: the first component made is the share.
    const size_t serveur = p.find_first_of("/\\", 2);
    // For "//srv/share/x" the separator after the server is at 5, so the walk starts at 6 and the
    // first folder tried is "//srv/share".
    depart = serveur == std::string::npos ? p.size() : serveur + 1;
  } else if (separateur(p[0])) {
    depart = 1;
  }
  for (size_t i = depart; i < p.size(); ++i) {
    if (!separateur(p[i])) continue;
    const std::string partie = p.substr(0, i);
    if (partie.empty() || dossier_existe(partie)) continue;
    // A failure stops the walk at once; the parents already made stay on disk.
    if (!creer_repertoire_si_absent(partie)) {
      const std::string m = message_chemin("rep_pas_cree", partie);
      tracer(m);
      if (avertir) attention(m);
      return false;
    }
  }
  return dossier_existe(chemin);
}

bool creer_repertoire_avertir(const std::string& chemin) { return creer_repertoire(chemin, true); }

bool creer_repertoire_parent(const std::string& fichier) {
  const std::string d = repertoire_de(fichier);
  return d.empty() || creer_repertoire(d, false);
}

std::string nom_repertoire_libre(const std::string& dossier, const std::string& nom_propose) {
  std::string nom = nom_propose;
  if (!nom.empty() && nom.back() == ')') {
    const size_t ouvrante = nom.rfind('(');
    // At least one character must stand between the parentheses: "Open()" is kept whole, "Open(3)"
    // is cut to "Open". Without the cut, a taken "Open(3)" would lead to "Open(3)(2)".
    if (ouvrante != std::string::npos && ouvrante + 2 < nom.size()) {
      bool chiffres = true;
      for (size_t i = ouvrante + 1; i + 1 < nom.size(); ++i)
        if (nom[i] < '0' || nom[i] > '9') chiffres = false;
      if (chiffres) nom = nom.substr(0, ouvrante);
    }
  }
  if (!dossier_existe(joindre_chemin(dossier, nom))) return nom;
  // With "Open" and "Open(2)" taken, the result is "Open(3)". Nothing is reserved: the name is
  // only free at the time of the test.
  for (int n = 2;; ++n) {
    const std::string essai = nom + "(" + std::to_string(n) + ")";
    if (!dossier_existe(joindre_chemin(dossier, essai))) return essai;
  }
}

std::string nouveau_repertoire(const std::string& but, const std::string& proposition) {
  std::string depart, nom;
  const size_t p = proposition.find_last_of("/\\");
  if (p != std::string::npos) {
    depart = proposition.substr(0, p);
    nom = proposition.substr(p + 1, 255);
  } else {
    depart = dossier_competitions();
    nom = proposition;
  }
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::enregistrer;
  if (but == "creation")
    d.titre = texte_maj("enreg_compe");
  else if (but == "copie")
    d.titre = texte_maj("enreg_copie");
  else if (but == "repsvg")
    d.titre = texte_maj("CreerRepSVG1");
  else if (but == "sauvegarde")
    d.titre = texte_maj("faire_sauvegarde");
  d.dossier_initial = depart;
  d.nom_initial = nom_repertoire_libre(depart, nom);
  std::optional<std::string> choisi;
  try {
    choisi = choisir_nom_fichier(d);
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR new folder dialog: ") + e.what());
    return std::string();
  }
  if (!choisi || choisi->empty()) return std::string();
  // Tested before creating, because creer_repertoire answers true for a folder that is already
  // there, and the caller would take it for a new one.
  if (fichier_existe(*choisi) || dossier_existe(*choisi)) {
    attention(message_chemin("fic_existe", *choisi));
    return std::string();
  }
  // No warning is asked of creer_repertoire, since the one below names the whole chosen path;
  // otherwise the user would see two.
  if (!creer_repertoire(*choisi, false)) {
    attention(message_chemin("rep_pas_cree", *choisi));
    return std::string();
  }
  return *choisi;
}

// ---------------------------------------------------------------------------------------
// File dialogs

std::string choisir_fichier(const std::string& titre, const std::string& dossier,
                            const std::string& motif) {
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  const size_t point = motif.rfind('.');
  const std::string extension =
      point == std::string::npos ? std::string() : motif.substr(point + 1);
  // "*.fta" gives "fta" and its own filter; "*.*" gives "*", a single character, and falls to the
  // general filter.
  if (extension.size() == 3) {
    d.filtre = "*." + extension + "|*." + extension + "|*.*|*.*";
    d.extension_defaut = extension;
  } else {
    d.filtre = "*.*|*.*";
  }
  d.titre = capitale(titre);
  // A pattern without a star is taken as a file name and proposed as it stands.
  if (motif.find('*') == std::string::npos) d.nom_initial = motif;
  d.dossier_initial = !dossier.empty() ? dossier : repertoire_de(repertoire_base());
  dvpt("get_nomfic, initialDir=" + d.dossier_initial +
       " defaultExt=" + (d.extension_defaut.empty() ? std::string() : "*." + d.extension_defaut) +
       " filter=" + d.filtre + " filename=" + d.nom_initial);
  try {
    std::optional<std::string> r = choisir_nom_fichier(d);
    return r ? *r : std::string();
  } catch (const std::exception&) {
    return std::string();
  }
}

std::string choisir_fichier_enregistrement(const std::string& titre, const std::string& dossier,
                                           const std::string& nom, const std::string& extension) {
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::enregistrer;
  if (!dossier.empty() && dossier_existe(dossier)) {
    d.dossier_initial = dossier;
  } else {
    d.dossier_initial = dossiers_competition().auxiliaire;
    // "a_calculer" is a marker value here, not a path, so no folder is created for it.
    if (!d.dossier_initial.empty() && d.dossier_initial != "a_calculer")
      creer_repertoire_avertir(d.dossier_initial);
  }
  d.titre = capitale(titre);
  d.extension_defaut = extension;
  d.nom_initial = nom;
  d.filtre = "*." + extension + "|*." + extension + "|*.*|*.*";
  try {
    std::optional<std::string> r = choisir_nom_fichier(d);
    return r ? *r : std::string();
  } catch (const std::exception&) {
    return std::string();
  }
}

bool confirmer_ecrasement(const std::string& chemin) {
  // An empty path is refused, so the result of a cancelled dialog can be passed in directly.
  if (chemin.empty()) return false;
  if (!fichier_existe(chemin)) return true;
  return question_rouge(message_chemin("ecraser", chemin), false);
}

// ---------------------------------------------------------------------------------------
// Main window helpers

std::string texte_memoire(const std::string& libelle) {
  long pages = 0, residentes = 0;
  std::ifstream f("/proc/self/statm");
  // The second field of statm is the resident size in pages: 2560 pages of 4096 bytes make
  // 10485760. Both counts start at 0, so a file that cannot be opened shows as 0.
  f >> pages >> residentes;
  const int64_t octets = static_cast<int64_t>(residentes) * ::sysconf(_SC_PAGESIZE);
  return libelle + " " + milliers(octets);
}

void installer_fermeture_fenetres_secondaires(std::function<void()> action) {
  // Noted before the next line moves the action away, after which the parameter can no longer be
  // tested.
  noter_couture("installer_fermeture_fenetres_secondaires", static_cast<bool>(action));
  action_fermeture() = std::move(action);
}

void fermer_fenetres_secondaires() {
  fermeture_secondaires = true;
  try {
    if (action_fermeture()) action_fermeture()();
    cacher_console();
  } catch (...) {
    // The exception stops here so that the flag is lowered below in every case; left raised, it
    // would make later closings by the user look like the program's own.
    noter_exception_avalee("fermer_fenetres_secondaires");
  }
  fermeture_secondaires = false;
}

bool fermeture_fenetres_secondaires() { return fermeture_secondaires; }

void message_compe_finie(bool avec_pistes) {
  console_couleur(65280, texte_maj("compe_finie"));
  if (avec_pistes) console_couleur(65280, " " + texte("deconnexionPistes"));
}

}  // namespace valdore
