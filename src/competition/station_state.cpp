/*
 * Carries the state of a competition from the main computer to the other stations through a small
 * text file. The main computer's timer calls ecrire_etat_competition, which limits how often it
 * writes and composes the text with lignes_etat_competition. The other stations call
 * lire_etat_pour_aux, which updates the formula, reloads whatever has a higher change number in
 * the file, and passes the progress on to installed hooks. The writer's timing and the last phase
 * read are kept for the whole run. Result files are numbered here as well.
 */
#include "competition/station_state.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/os.h"
#include "services/pool_services.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace valdore {

namespace {

// Bounds on what is read: 1,048,576 bytes for the file and 4096 characters for a line.
constexpr size_t TAILLE_MAX = 1 << 20;
constexpr size_t LIGNE_MAX = 4096;
// This order is the layout of the file's third line. The reader finds a class by its index here,
// so both sides must keep the same order.
const char* const CLASSES_ETAT[] = {"tireur", "equipe", "arbitre", "club", "ligue", "nation"};

// `derniere` has a meaning only once `deja` is true; until then the first write goes without
// waiting.
struct Ecrivain {
  bool deja = false;
  DateHeure derniere;
  bool anticipee = false;
};
Ecrivain& ecrivain() {
  static Ecrivain e;
  return e;
}

// The phase held by this station before the reading (to see it change).
struct Phase {
  std::string etat, etat_tour;
  int tour = 0;
};
// It starts empty, so the first state read in a run counts as a change of phase.
Phase& phase_connue() {
  static Phase p;
  return p;
}

std::string texte_de(Alo* a) { return a ? AloToStr(a) : std::string(); }

Alo* formule() { return val_symbole(StrToSym("ma_formule")); }

// A missing object or number reads 0, so any positive number in the file is newer.
int32_t no_de(Alo* objet) {
  Alo* v = objet ? get_prop(objet, StrToSym("NoDerModif")) : nullptr;
  return est_entier(v) ? EntToInt(v) : 0;
}

void fixer_no(Alo* objet, int32_t n) {
  if (objet) put_prop(objet, IntToEnt(n), StrToSym("NoDerModif"));
}

// The integers of a list line "(a b c)"; nothing for a line that is not one.
std::vector<int32_t> entiers_ligne(const std::string& ligne) {
  std::string t = trim_espaces(ligne);
  std::vector<int32_t> r;
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') return r;
  std::istringstream s(t.substr(1, t.size() - 2));
  std::string mot;
  while (s >> mot) {
    // One bad word rejects the whole line: "(3 0 12)" gives 3, 0, 12, but "(3 x 12)" gives
    // nothing, so no number can slip to another class's position.
    if (mot.size() > 10 || mot.find_first_not_of("-0123456789") != std::string::npos) return {};
    r.push_back(static_cast<int32_t>(std::stol(mot)));
  }
  return r;
}

std::vector<std::string> lire_lignes_fichier(const std::string& chemin) {
  std::vector<std::string> lignes;
  struct stat st {};
  // Only a regular file is opened, since opening a pipe or a device could block the station.
  if (::stat(chemin_systeme(chemin).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return lignes;
  std::ifstream f(chemin_systeme(chemin), std::ios::binary);
  std::string contenu(TAILLE_MAX, '\0');
  f.read(contenu.data(), static_cast<std::streamsize>(TAILLE_MAX));
  contenu.resize(static_cast<size_t>(f.gcount()));
  std::string ligne;
  for (size_t i = 0; i < contenu.size(); ++i) {
    const char c = contenu[i];
    // CR, LF and CR LF each end one line. Blank lines are kept, because the reader relies on line
    // positions.
    if (c == '\r' || c == '\n') {
      lignes.push_back(ligne);
      ligne.clear();
      if (c == '\r' && i + 1 < contenu.size() && contenu[i + 1] == '\n') ++i;
    } else if (ligne.size() < LIGNE_MAX) {
      ligne += c;
    }
  }
  if (!ligne.empty()) lignes.push_back(ligne);
  return lignes;
}

}  // namespace

SourcesEtatCompetition& sources_etat_competition() {
  static SourcesEtatCompetition s;
  return s;
}

SuiviAuxiliaire& suivi_auxiliaire() {
  static SuiviAuxiliaire s;
  return s;
}

// A class's change number lives on its description, the object the class symbol holds; a
// class without description (no dictionary installed) has none, and none is made for it.
int32_t no_der_modif(const std::string& nom_classe) {
  Alo* d = val_symbole(StrToSym(nom_classe));
  return est_objet(d) ? no_de(d) : 0;
}
void fixer_no_der_modif(const std::string& nom_classe, int32_t n) {
  Alo* d = val_symbole(StrToSym(nom_classe));
  if (est_objet(d)) fixer_no(d, n);
}

// The first three lines have fixed positions: phase, step and round; the change numbers of
// competition and formula; the six class numbers. The two progress parts follow, and their
// headings are written even when no source is installed, because the reader looks for them.
std::vector<std::string> lignes_etat_competition() {
  Alo *etat = nullptr, *sous_etat = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous_etat, tour);
  std::vector<std::string> l;
  l.push_back("(" + texte_de(etat) + " " + texte_de(sous_etat) + " " + std::to_string(tour) + ")");
  l.push_back("(" + std::to_string(no_de(competition_courante())) + " " +
              std::to_string(no_de(formule())) + ")");
  std::string classes = "(";
  for (const char* c : CLASSES_ETAT) {
    // In an individual competition teams are written as 0, which is never above a reader's own
    // number unless that is negative, so no reload is asked for.
    const int32_t n = std::string(c) == "equipe" && est_individuelle() ? 0 : no_der_modif(c);
    classes += (classes.size() > 1 ? " " : "") + std::to_string(n);
  }
  l.push_back(classes + ")");
  const SourcesEtatCompetition& s = sources_etat_competition();
  l.push_back("POULES");
  if (s.progression_poules)
    for (const std::string& p : s.progression_poules()) l.push_back(p);
  l.push_back("+-+-+");
  l.push_back("TABLEAUX");
  if (s.progression_tableaux)
    for (const std::string& p : s.progression_tableaux()) l.push_back(p);
  return l;
}

// Shortens the wait of the next write from 30 seconds to just over 2.
void demander_ecriture_etat() { ecrivain().anticipee = true; }

void raz_ecriture_etat() { ecrivain() = Ecrivain{}; }

bool ecrire_etat_competition(const std::string& dossier) {
  try {
    if (!competition_ouverte() || estAuxiliaireOuDiapo() || mode_commondata() || dossier.empty())
      return false;
    Alo* compe = competition_courante();
    if (compe && get_prop(compe, StrToSym("client_serveur_oblige")) == StrToSym("vrai"))
      return false;
    // The presence of this file in the folder turns the writing off.
    if (!trouver_fichier(joindre_chemin(dossier, "aaPasFaireCela.txt")).empty()) return false;
    Ecrivain& e = ecrivain();
    const DateHeure now = horloge().maintenant();
    if (e.deja) {
      const int32_t ecart = ecart_secondes(now, e.derniere);
      // A change of phase, step or round (signaler_changement_etat) asks for an early write
      // as a result does.
      if (prendre_changement_etat()) e.anticipee = true;
      // With a last write at 10:00:00 and a request at 10:00:01, a call at 10:00:02 is refused and
      // one at 10:00:03 writes; without a request the wait lasts until 10:00:30. A refused call
      // leaves `anticipee` set, so the request is not lost.
      if (!(ecart >= 30 || (e.anticipee && ecart > 2))) return false;
    } else {
      // The first write already carries the current phase, so a pending change signal is taken
      // here and its answer dropped.
      prendre_changement_etat();
    }
    std::string contenu;
    for (const std::string& l : lignes_etat_competition()) contenu += l + "\r\n";
    if (!ecrire_fichier_sur(joindre_chemin(dossier, NOM_FICHIER_ETAT_COMPETITION), contenu))
      return false;
    // A failed copy is only traced: the main file is written, so the call still succeeds and the
    // copy waits for the next write.
    if (const auto& copie = sources_etat_competition().dossier_copie)
      if (const std::string d = copie();
          !d.empty() &&
          !ecrire_fichier_sur(joindre_chemin(d, NOM_FICHIER_ETAT_COMPETITION), contenu))
        tracer("ERROR: state file not written in the copy folder " + d);
    // Reached only after the main file was written. A failure leaves the timing untouched, so the
    // next call may try at once.
    e.deja = true;
    e.derniere = now;
    e.anticipee = false;
    return true;
  } catch (...) {
    // The next call of the timer tries again.
    noter_exception_avalee("ecriture du fichier d'etat " +
                           joindre_chemin(dossier, NOM_FICHIER_ETAT_COMPETITION));
    return false;
  }
}

int& dernier_numero_resultats() {
  static int n = 0;
  return n;
}

// Returns the highest number that begins a result file's name, 0 when there is none, and -1 when
// the folder cannot be created. "0012_a.xml" counts as 12 and "a.xml" as 0.
int numeroter_resultats(const std::string& dossier_competition) {
  const std::string dossier = joindre_chemin(dossier_competition, "resultats");
  if (!creer_dossier(dossier)) {
    Chaine argument(dossier);
    attention(message("rep_pas_cree", &argument));
    return -1;
  }
  int plus_grand = 0;
  for (const std::string& nom : lister_fichiers(dossier, "*.xml")) {
    if (nom.size() < 3 || nom.compare(nom.size() - 3, 3, "xml") != 0) continue;
    int n = 0;
    size_t i = 0;
    // Nine digits at most, so the value stays within an int.
    while (i < nom.size() && i < 9 && std::isdigit(static_cast<unsigned char>(nom[i])))
      n = n * 10 + (nom[i++] - '0');
    plus_grand = std::max(plus_grand, n);
  }
  return plus_grand;
}

void numeroter_resultats_ouverture(const std::string& dossier_competition) {
  const int n = numeroter_resultats(dossier_competition);
  // The failure value -1 becomes 0, so numbering starts as in an empty folder.
  dernier_numero_resultats() = n < 0 ? 0 : n;
}

bool recharger_table_reception(const std::string& classe, const std::vector<int32_t>& numeros,
                               size_t index) {
  // Only a strictly higher number reloads: with 4 here and 6 in the file the table is reloaded and
  // 6 is noted, and the next reading finds them equal. The number is noted after the reload, never
  // before.
  if (index >= numeros.size() || no_der_modif(classe) >= numeros[index]) return false;
  const SuiviAuxiliaire& s = suivi_auxiliaire();
  if (s.recharger_table && !s.recharger_table(classe)) return false;  // tried again next time
  fixer_no_der_modif(classe, numeros[index]);
  return true;
}

std::vector<std::string> recharger_tables_reception(const std::vector<int32_t>& numeros) {
  std::vector<std::string> r;
  // A line that entiers_ligne rejected arrives empty and leaves the tables alone.
  if (numeros.size() < 6) return r;
  // Affiliations first, then the people who point to them.
  for (size_t i : {5, 4, 3, 2, 1, 0}) {
    const std::string classe = CLASSES_ETAT[i];
    if (classe == "equipe" && !est_par_equipes()) continue;
    if (recharger_table_reception(classe, numeros, i)) r.push_back(classe);
  }
  return r;
}

void recharger_compe_formule_si_besoin(int32_t no_competition, int32_t no_formule,
                                       LectureEtat& lecture) {
  SuiviAuxiliaire& s = suivi_auxiliaire();
  // The competition needs a hook that succeeds, whereas the formula below takes the new number
  // even without a hook. The current competition is asked for again after the reload, so the
  // number lands on the object then in place.
  if (no_de(competition_courante()) < no_competition && s.recharger_competition &&
      s.recharger_competition()) {
    fixer_no(competition_courante(), no_competition);
    lecture.competition_rechargee = true;
  }
  if (no_de(formule()) < no_formule && (!s.recharger_formule || s.recharger_formule())) {
    fixer_no(formule(), no_formule);
    lecture.formule_rechargee = true;
  }
}

// Reads in file order and returns what it has gathered as soon as a part is missing. `lue` becomes
// true once the first line gives at least two words, even if the rest is cut.
LectureEtat lire_etat_pour_aux(const std::string& dossier) {
  LectureEtat r;
  try {
    const std::vector<std::string> lignes =
        lire_lignes_fichier(joindre_chemin(dossier, NOM_FICHIER_ETAT_COMPETITION));
    if (lignes.empty()) return r;
    std::string t = trim_espaces(lignes[0]);
    std::vector<std::string> mots;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
      std::istringstream s(t.substr(1, t.size() - 2));
      std::string m;
      while (s >> m && mots.size() < 4) mots.push_back(m);
    }
    if (mots.size() < 2) {
      dvpt("lire_fic_etat_pour_aux1 etat=" + (mots.empty() ? std::string() : mots[0]) +
           " etatTour=");
      return r;
    }
    r.lue = true;
    r.etat = mots[0];
    r.etat_tour = mots[1];
    // At most six digits are accepted, which keeps std::stoi in range; any other word leaves the
    // round at its default.
    if (mots.size() > 2 && mots[2].size() <= 6 &&
        mots[2].find_first_not_of("0123456789") == std::string::npos)
      r.tour = std::stoi(mots[2]);
    Phase& avant = phase_connue();
    // The formula receives the phase before any hook runs, so hooks that consult it see the new
    // one.
    if (Alo* f = formule()) {
      put_prop(f, StrToSym(r.etat), StrToSym("etat"));
      put_prop(f, StrToSym(r.etat_tour), StrToSym("etatTour"));
      put_prop(f, IntToEnt(r.tour), StrToSym("nutour"));
    }
    SuiviAuxiliaire& s = suivi_auxiliaire();
    // The round counts only in the pools: going from 1 to 2 under "poules" is a change, under
    // "tableaux" it is not.
    r.phase_changee = r.etat != avant.etat || r.etat_tour != avant.etat_tour ||
                      (r.etat == "poules" && r.tour != avant.tour);
    // Computed now because `avant` refers to the stored phase, which is overwritten before
    // etat_recu needs these two answers.
    const bool passe_poules = (r.etat == "poules") != (avant.etat == "poules");
    const bool passe_tableaux = (r.etat == "tableaux") != (avant.etat == "tableaux");
    if (r.phase_changee) {
      dvpt("REMISE A ZERO de matchsTerminesDesPoulesEtTableaux_ " + avant.etat + "->" + r.etat +
           " " + avant.etat_tour + "->" + r.etat_tour + " " + std::to_string(avant.tour) + "->" +
           std::to_string(r.tour));
      if (s.phase_changee) s.phase_changee();
      if (lignes.size() > 1) {
        const std::vector<int32_t> n = entiers_ligne(lignes[1]);
        if (n.size() >= 2) recharger_compe_formule_si_besoin(n[0], n[1], r);
      }
      // Stored after the hook and the reloads: if one of them throws, the old phase stays and the
      // next reading sees the change again.
      avant = Phase{r.etat, r.etat_tour, r.tour};
    }
    if (lignes.size() < 3) return r;
    r.tables_rechargees = recharger_tables_reception(entiers_ligne(lignes[2]));
    size_t i = 3;
    if (i >= lignes.size() || lignes[i] != "POULES") return r;
    std::string poules;
    const std::string mot_poules = minuscules(trim_espaces(texte("poules")));
    for (++i; i < lignes.size() && lignes[i] != "+-+-+"; ++i) {
      const std::string l = trim_espaces(lignes[i]);
      // Blank lines and the heading in this station's own language are left out; the other lines
      // are joined with a CR.
      if (l.empty() || minuscules(l) == mot_poules) continue;
      poules += (poules.empty() ? "" : "\r") + lignes[i];
    }
    if (i >= lignes.size()) return r;  // cut before the end of the pools part
    if (s.progression_poules) s.progression_poules(poules);
    ++i;
    if (i >= lignes.size() || lignes[i] != "TABLEAUX") return r;
    // This part has no end marker, so it takes every remaining line.
    const std::vector<std::string> tableaux(lignes.begin() + static_cast<long>(i) + 1,
                                            lignes.end());
    if (s.progression_tableaux) s.progression_tableaux(tableaux);
    // Called last, and only when both headings and the end of the pools part were found.
    if (s.etat_recu) s.etat_recu(passe_poules, passe_tableaux);
  } catch (...) {
    noter_exception_avalee("lecture du fichier d'etat: progression");
  }
  return r;
}

}  // namespace valdore
