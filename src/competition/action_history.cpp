#include "competition/action_history.h"

#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "platform/clock.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

namespace valdore {

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t TAILLE_INCONNUE = static_cast<uintmax_t>(-1);

std::string deux(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// What the program knows of one history file during the run.
struct Suivi {
  // Size of the file after our last write: a file of that size needs no new check.
  uintmax_t taille_connue = TAILLE_INCONNUE;
  // Stamped lines not written yet (the file could not be opened).
  std::vector<std::string> en_attente;
  // The header lines go first when the file turns out to be missing or damaged; for a
  // history being started they are already at the front of the waiting lines.
  bool entetes_en_attente = false;
};

std::mutex verrou;
std::map<std::string, Suivi>& suivis() {
  static std::map<std::string, Suivi> s;
  return s;
}

Alo* competition_courante_objet() {
  Alo* c = val_symbole(StrToSym("ma_competition"));
  if (!est_objet(c)) c = val_symbole(StrToSym("mes_CommonData"));
  return est_objet(c) ? c : nullptr;
}

std::vector<std::string> lignes_entete(const std::string& tampon) {
  Alo* c = competition_courante_objet();
  std::string titre = get_prop_texte(c, StrToSym("titre_reduit")) + " : " +
                      get_prop_texte(c, StrToSym("titre_ligne"));
  return {tampon + titre, tampon + contexte_logs().ligne_version};
}

std::string dossier_competition() {
  ContexteLogs& c = contexte_logs();
  try {
    return c.dossier_competition ? c.dossier_competition() : std::string();
  } catch (...) {
    return std::string();
  }
}

// The state of an existing history, read once: whether it reads as text, and for an old
// scrambled history its lines in clear.
enum class EtatFichier { lisible, endommage, brouille, verrouille };

EtatFichier examiner(const std::string& chemin, std::string& contenu,
                     std::vector<std::string>& clair) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return EtatFichier::verrouille;
  contenu.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (f.bad()) return EtatFichier::verrouille;
  if (!contenu.empty() && contenu[0] == '!') {
    TMemoryFile m(chemin);
    if (m.Charger(false)) {
      clair = m.lignes;
      return EtatFichier::brouille;
    }
    return EtatFichier::endommage;
  }
  // Only what follows the last damage line counts: a damage already marked is not marked
  // again at every action.
  size_t depuis = contenu.rfind(MARQUE_HISTORIQUE_DETRUIT);
  depuis = depuis == std::string::npos ? 0 : depuis;
  if (contenu.find('\0', depuis) != std::string::npos) return EtatFichier::endommage;
  return EtatFichier::lisible;
}

std::string texte_des_lignes(const std::vector<std::string>& lignes) {
  std::string t;
  for (const std::string& l : lignes) t += l + "\r\n";
  return t;
}

// Writes the waiting lines of the history. With the lock held. True when none is left.
bool ecrire_en_attente(const std::string& chemin, Suivi& s) {
  if (s.en_attente.empty()) return true;
  std::string tampon = tampon_historique();
  std::vector<std::string> avant;
  std::error_code ec;
  bool existe = fs::exists(chemin, ec);
  std::string contenu;
  bool ajouter_fin_de_ligne = false;
  if (!existe) {
    if (!s.entetes_en_attente) avant = lignes_entete(tampon);
  } else {
    uintmax_t taille = fs::file_size(chemin, ec);
    if (ec || taille != s.taille_connue) {
      std::vector<std::string> clair;
      switch (examiner(chemin, contenu, clair)) {
        case EtatFichier::verrouille:
          return false;
        case EtatFichier::brouille: {
          // A history written scrambled by an older version: rewritten once in clear, whole,
          // through a safe write, with the new lines after it.
          std::vector<std::string> tout = clair;
          tout.insert(tout.end(), s.en_attente.begin(), s.en_attente.end());
          if (!ecrire_fichier_sur(chemin, texte_des_lignes(tout))) return false;
          s.en_attente.clear();
          s.entetes_en_attente = false;
          s.taille_connue = fs::file_size(chemin, ec);
          if (ec) s.taille_connue = TAILLE_INCONNUE;
          return true;
        }
        case EtatFichier::endommage:
          avant.push_back(tampon + MARQUE_HISTORIQUE_DETRUIT);
          if (!contenu.empty())
            avant.push_back(tampon + "    Il est probablement en partie illisible");
          if (!s.entetes_en_attente) {
            for (std::string& l : lignes_entete(tampon)) avant.push_back(std::move(l));
          }
          break;
        case EtatFichier::lisible:
          break;
      }
      ajouter_fin_de_ligne = !contenu.empty() && contenu.back() != '\n' && contenu.back() != '\r';
    }
  }
  std::FILE* f = std::fopen(chemin.c_str(), "ab");
  if (!f) return false;
  std::string texte = ajouter_fin_de_ligne ? "\r\n" : "";
  texte += texte_des_lignes(avant) + texte_des_lignes(s.en_attente);
  bool ok = std::fwrite(texte.data(), 1, texte.size(), f) == texte.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    // The lines stay waiting; the file is checked again at the next attempt.
    s.taille_connue = TAILLE_INCONNUE;
    return false;
  }
  s.en_attente.clear();
  s.entetes_en_attente = false;
  s.taille_connue = fs::file_size(chemin, ec);
  if (ec) s.taille_connue = TAILLE_INCONNUE;
  return true;
}

std::vector<std::string> lignes_tamponnees(const std::string& texte, const std::string& tampon) {
  std::vector<std::string> r;
  std::string ligne;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '\r' || c == '\n') {
      r.push_back(tampon + ligne);
      ligne.clear();
      if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else {
      ligne += c;
    }
  }
  r.push_back(tampon + ligne);
  return r;
}

std::string chemin_historique(const std::string& dossier) {
  return (fs::path(dossier) / NOM_HISTORIQUE).string();
}

}  // namespace

std::string tampon_historique() {
  DateHeure d = horloge().maintenant();
  return deux(d.jour) + "/" + deux(d.mois) + "/" + std::to_string(d.annee) + " " + deux(d.heure) +
         ":" + deux(d.minute) + ":" + deux(d.seconde) + "  ";
}

void debuter_historique_dans(const std::string& dossier) {
  try {
    if (dossier.empty()) return;
    std::string chemin = chemin_historique(dossier);
    std::lock_guard<std::mutex> g(verrou);
    Suivi& s = suivis()[chemin];
    std::vector<std::string> entete = lignes_entete(tampon_historique());
    s.en_attente.insert(s.en_attente.begin(), entete.begin(), entete.end());
    s.entetes_en_attente = true;
    ecrire_en_attente(chemin, s);
  } catch (...) {
    noter_exception_avalee("debuter_historique_dans: writing the history header");
  }
}

void historique_action_dans(const std::string& dossier, const std::string& texte) {
  try {
    if (dossier.empty()) return;
    std::string chemin = chemin_historique(dossier);
    std::vector<std::string> lignes = lignes_tamponnees(texte, tampon_historique());
    std::lock_guard<std::mutex> g(verrou);
    Suivi& s = suivis()[chemin];
    s.en_attente.insert(s.en_attente.end(), lignes.begin(), lignes.end());
    ecrire_en_attente(chemin, s);
  } catch (...) {
    noter_exception_avalee("historique_action_dans: writing an action to the history");
  }
}

void debuter_historique() { debuter_historique_dans(dossier_competition()); }

void historique_action(const std::string& texte) {
  historique_action_dans(dossier_competition(), texte);
}

bool reessayer_historique() {
  try {
    std::lock_guard<std::mutex> g(verrou);
    bool tout = true;
    for (auto& [chemin, s] : suivis()) tout = ecrire_en_attente(chemin, s) && tout;
    return tout;
  } catch (...) {
    return false;
  }
}

std::vector<std::string> historique_en_attente() {
  std::lock_guard<std::mutex> g(verrou);
  std::vector<std::string> r;
  for (auto& [chemin, s] : suivis()) r.insert(r.end(), s.en_attente.begin(), s.en_attente.end());
  return r;
}

ServicesSortiesExcept& services_sorties_except() {
  static ServicesSortiesExcept s;
  return s;
}

bool verifier_sorties_except() {
  static int64_t dernier_appel = -1;
  int64_t maintenant = horloge().millisecondes();
  int64_t precedent = dernier_appel;
  dernier_appel = maintenant;
  ServicesSortiesExcept& s = services_sorties_except();
  if (!s.competiteur_sorti || !s.competiteur_sorti()) return false;
  if (precedent >= 0 && maintenant - precedent <= 299 * 1000) return false;
  if (!question(texte("verif_sortie_except"), true)) return false;
  if (s.montrer_statistiques_abandons) s.montrer_statistiques_abandons();
  return true;
}

}  // namespace valdore
