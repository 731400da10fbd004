// The working data of the referee assignment, as plain C++ values: the rows to referee (one
// per pool or bout), the referees offered, the assignment states and the counters read by the
// evaluation, the search and the window.
//
// Nothing here points into the object language except the two `objet`/`entite` handles, which
// only the main thread follows (to write the result back, to show names). Everything else is
// copied values, so that the search's worker can be given a copy of the whole context and never
// shares a byte with the main thread.
//
// Slots: index 0 = referee 1, 1 and 2 = the further referees (assistants in individual bouts),
// 3 = the video referee. A referee is known by its index in Contexte::arbitres; -1 is empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace valdore {

class Alo;  // entities and pools are only carried here, never followed

// An affiliation value (a nation, league or club entity, compared by identity); 0 = none.
using Affil = std::uintptr_t;

struct TripleAffil {
  Affil nation = 0, ligue = 0, club = 0;
  Affil operator[](int i) const { return i == 0 ? nation : i == 1 ? ligue : club; }
};

struct ArbitreAffect {
  Alo* entite = nullptr;        // the referee entity (main thread only)
  std::string nom;              // display name
  std::string affil_courte[3];  // names at nation1, ligue1, club1
  Affil nation1 = 0, ligue1 = 0, club1 = 0, nation2 = 0, nation3 = 0, nation4 = 0;
  char groupe = 0;          // 'A', 'B' or 0
  std::vector<int> quarts;  // the zones it may take in quarter mode
  int moins = 0;            // 0, -1, -2 (activity shortfall)
};

// Row states.
enum EtatLigne : int { a_affecter = 0, termine = 1, pas_de_match = 2, hors_periode = 3 };

struct LigneAffect {
  int id_poule = 0;            // pool mode: the pool number
  std::string tableau;         // match mode: the table name (A64)
  Alo* nom_tableau = nullptr;  // its symbol (main thread only)
  std::string phase;           // match mode: the table's phase name
  int numero = 0;              // bout number in the table, from 1 (0 for pools)
  int heure = -1;              // minutes since midnight; -1 without hour
  std::string piste;           // trimmed piste text
  int etat = a_affecter;
  int quart = 0, demi = 0, huitieme = 0;
  int taille = 0;                                 // the table's size (2 x bouts); 0 for pools
  std::array<std::vector<TripleAffil>, 2> cotes;  // the competitors' affiliations, by side
  std::array<std::string, 2> noms;                // display names of the two competitors
  std::array<std::vector<std::string>, 2> affil_textes[3];  // [field][side] names
  Alo* objet = nullptr;  // the pool, or the bout list of the table (main thread only)
};

struct Entree {
  bool presente = false;
  std::array<int, 4> places{{-1, -1, -1, -1}};
  bool operator==(const Entree& o) const { return presente == o.presente && places == o.places; }
};

// The counts of one evaluation, from which the texts are built when they are shown.
struct BilanAffect {
  int non_favorise = 0, non_favorise_malus = 0, manque = 0, manque_malus = 0, trop = 0,
      trop_malus = 0;
  int deux_fois = 0, conflits[4] = {0, 0, 0, 0}, sans_groupe_a = 0, mauvaise_zone = 0,
      meme_heure = 0;
  int successifs = 0, successifs_malus = 0, pistes_differentes = 0, meme_affiliation = 0;
  int phase = 1, vides = 0;
};

struct EtatAffect {
  int numero = 0;
  std::vector<Entree> entrees;  // one per row (presente for the rows to assign at opening)
  int remplissage = 0, qualite = 0;
  std::vector<int> vecteur;  // random 0..2 then the summary counts
  BilanAffect bilan;
  int noEssai = 0, qualitePred = 0, rangPred = 0, nfois = 1;
  bool operator==(const EtatAffect& o) const { return entrees == o.entrees; }
};

// The three modes and the settings that change the criteria.
struct ModesAffect {
  bool poules = true;      // pool mode (else match mode)
  bool individuel = true;  // individual competition
  bool quatre_nations = false;
  bool groupes = false;
  int division = 0;      // D: 0, 2, 4, 8 (quarter mode)
  int nb_par_match = 1;  // P, 1..4
  bool avec_video = false;
  int phase_recherche = 0;  // while the search runs: its phase, the evaluated slot (else 0)
  bool match_individuel() const { return !poules && individuel; }
};

// Positions of the criteria bars (their maxima are fixed: 8 or 6).
struct PositionsBarres {
  int nat1 = 8, nat2 = 0, nat3 = 0, nat4 = 0, groupe_a = 8, quart = 8;
  int assez = 1, pas_trop = 1, une_piste = 4, affi_diff = 3, moins_fait = 0;
};

// The whole context of one opening: what the evaluation and the search read. Copied as a
// whole into the search's worker.
struct ContexteAffect {
  ModesAffect modes;
  PositionsBarres barres;
  std::vector<LigneAffect> lignes;
  std::vector<ArbitreAffect> arbitres;  // every referee known to the opening
  std::vector<int> liste;               // the window's referee list (indexes), in grid order
  int pause = 1500;                     // three halves of the smallest gap between hours
  int nb_heures = 0;                    // distinct hours among the rows to assign
  // Recomputes the hour data from the rows in state 0.
  void calculer_heures();
};

// Counters over the rows in state 0.
struct Compteurs {
  int lignes = 0;  // rows in state 0
  int remplis[4] = {0, 0, 0, 0}, vides[4] = {0, 0, 0, 0};
  int roles_arbitre = 0, roles_assistant = 0, roles_video = 0, total = 0;
  int premier_incomplet = 5;                                         // 1..4, 5 when all is filled
  int complets = 0;                                                  // slots complete everywhere
  int en_usage = 1;                                                  // slots in use
  int bas_phase = 0, haut_phase = 0, bas_total = 0, haut_total = 0;  // load targets
};
Compteurs compter_affectations(const ContexteAffect& c, const EtatAffect& e);

// The per-referee view: for each referee index, the rows where it stands in time order
// (comparer_cles).
using VueArbitres = std::vector<std::vector<int>>;
VueArbitres vue_arbitres(const ContexteAffect& c, const EtatAffect& e);
// Orders two rows: by hour (a row without hour last), then id, then bout number.
bool cle_avant(const LigneAffect& a, const LigneAffect& b);
// Inserts row i into a time-ordered list at its place.
void inserer_cle(const ContexteAffect& c, std::vector<int>& cles, int i);

// -10 either hour missing, 0 equal, 1/2 second later by at most/more than the pause, -1/-2 earlier.
int comparer_heures(int h1, int h2, int pause);
bool memes_pistes(const std::string& a, const std::string& b);  // ignoring case

// Leading filled referee slots among 1..3.
int nb_arbitres_ligne(const Entree& e);
// Closes the holes of slots 1..3 (the video slot stays).
void fermer_trous(Entree& e);
// Takes the referee of a slot off: slot 3 (video) empties; slots 0..2 move the next ones up.
void oter_slot(Entree& e, int slot);
// Clears one slot everywhere (0..3) or everything (-1).
void supprimer_phase(EtatAffect& e, int slot);
// True when a and b hold the same referees on every row (slots as sets).
bool memes_arbitres_par_ligne(const EtatAffect& a, const EtatAffect& b);

// Texts of the window.
std::string texte_heure_affectation(int minutes);  // h:mm, empty without hour
std::string texte_cle(const LigneAffect& l);       // P3, 14:30-P3 or A64-5, ...
// The pool ("Poule 3", message poule_no) or the table's phase name.
std::string texte_id(const LigneAffect& l);
std::string texte_arbitre_court(const ContexteAffect& c, int arbitre, int champ_affiche);

}  // namespace valdore
