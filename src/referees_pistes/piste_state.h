// The live state of one piste: the bout or table match that runs on it and what the scoring
// apparatus reports (scores, the four lamps, cards and penalty cards of both sides, priority,
// apparatus state, period or relay round, chrono), with the setters through which the
// apparatus links and a test feed change it, and the writing of that state into the bout.
//
// Sides are the referee's: competitor 1 of the bout stands on the right unless the piste's
// inverted flag is set. Live values are short texts ("0"/"1", digit counts, "mm:ss"). Every
// setter stores its value when it differs, refreshes the piste's window (through the view
// that start-up installs) and sets the caller's change flag to true; a setter never clears
// the flag, so one flag can pass through all the setters of one message. An empty value
// changes nothing (card setters read it as "0").
//
// A FichePiste is owned by the piste table's registry (referees_pistes/piste.h); it borrows
// the competition's objects (the pool, its cells, the table, its match) and holds only the
// match list it builds for a pool bout.
#pragma once

#include "lang/values.h"
#include "platform/colours_fonts.h"
#include "platform/serial_port.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace valdore {

class FichePiste;

// What a piste window shows of its state: start-up installs the windows' factory; without
// one a piste has no window (its state still runs).
class VuePiste {
 public:
  virtual ~VuePiste() = default;
  virtual void rafraichir() = 0;
  virtual void montrer() = 0;
  virtual void cacher() = 0;
  // The colour of the window's fencer information panels, the piste's own colour that the
  // user may choose (COULEUR_DEFAUT for the style's); the piste's simulator takes it.
  virtual Couleur couleur_infos() const { return COULEUR_DEFAUT; }
};
using FabriqueVuePiste = std::function<std::unique_ptr<VuePiste>(FichePiste&)>;
void installer_fabrique_vue_piste(FabriqueVuePiste fabrique);
FabriqueVuePiste& fabrique_vue_piste();

// The previous match of a piste: the last one that ended with a winner.
struct MatchPrecedent {
  int numero_poule = 0;
  Alo* tableau = nullptr;  // table name (a symbol)
  int numero = 0;
  int i = 0, j = 0;
  int round = 0;
};

// What the piste's apparatus simulator shows of the bout (its window comes with the simulator;
// until one is open, ouvert stays false and nothing is refreshed): names with nations, scores,
// cards (yellow, red, the three P-card counts), the round letter, the chrono and the two
// substitute check boxes, each on the side where it stands.
struct PanneauSimulation {
  bool ouvert = false;
  std::string nom_d, nom_g, score_d = "0", score_g = "0";
  std::string cartes_d[5] = {"0", "0", "0", "0", "0"}, cartes_g[5] = {"0", "0", "0", "0", "0"};
  bool pcartes_visibles = false;  // only for a table match
  std::string round, chrono;
  bool remplacant_d = false, remplacant_g = false;
};

class FichePiste {
 public:
  explicit FichePiste(Alo* entite);
  ~FichePiste();
  FichePiste(const FichePiste&) = delete;
  FichePiste& operator=(const FichePiste&) = delete;

  std::string nom;        // the piste entity's piste
  Alo* entite = nullptr;  // the bound piste entity (held)
  char lettre_cas = ' ';
  int numero = 0;          // bout number in the pool, match number in the table; 0: none
  Alo* tableau = nullptr;  // running table name (nil in pools)
  Alo* objet_tableau = nullptr;
  Alo* objet_match = nullptr;
  Alo* liste_match = nullptr;  // the running bout as a list (held)
  int numero_poule = 0;
  Alo* poule = nullptr;
  int i = 0, j = 0;  // places of competitors 1 and 2 (from 1)
  Alo* cellule_ij = nullptr;
  Alo* cellule_ji = nullptr;
  Alo* tir1_suiv = nullptr;
  Alo* tir2_suiv = nullptr;
  // A team pool match: the two places, the larger first, and whether the first team of the
  // pool's grid of team matches (the larger place) is competitor 2 of the bout (1) or not (0);
  // the team match itself is objet_match, the grid's element.
  int place_haute = 0, place_basse = 0;
  int ind_prem_eq = 0;
  std::string libelle_cas;  // LabelCas (shown in the development mode)
  int round = 0;            // period or relay bout, from 1; 0 when no match
  MatchPrecedent precedent;

  // Modes.
  bool automatique = false;             // operating mode Automatique (else Manuel)
  std::string mode_suivant = "Manuel";  // Manuel, Automatique, automatiqueSansNext
  bool cartons_manuels = false;
  PanneauSimulation simulateur;
  // The substitutes an apparatus calls: 0 none, 1 "une fois" (the substitute once, at the
  // relay of the call).
  int remplacement_cyrano = 1;
  bool inverse = false;
  std::string priorite_gardee = "0";

  // The live values.
  std::string chrono = "03:00";
  std::string jaune_d = "0", rouge_d = "0", jaune_g = "0", rouge_g = "0";
  std::string pj_d = "0", pr_d = "0", pn_d = "0", pj_g = "0", pr_g = "0", pn_g = "0";
  std::string lampe_rouge = "0", lampe_verte = "0", blanche_d = "0", blanche_g = "0";
  std::string priorite = "0";
  std::string libelle_round = "P1";  // LabelRound
  // The two score entries (SpinEditDte, SpinEditGche) and what the window shows.
  int score_droite = 0, score_gauche = 0;
  std::string libelle_etat;      // LabelEtat
  std::string libelle_priorite;  // LabelPriorite2
  bool erreur_visible = false;   // LabelErreur
  // What the apparatus reports back: its scores (EditScoreAPPD, EditScoreAPPG) and the
  // victory marks of both sides (LabelVicDte, LabelVicGche).
  std::string score_app_d, score_app_g, victoire_d, victoire_g;
  // Results waiting to go to the main computer (LabelAttentePpal).
  std::string attente_envoi;
  // Penalty panels: caption ("" for 0 and 1) and colour ("", "jaune", "rouge", "noir").
  std::string legende_pcarte_d, couleur_pcarte_d, legende_pcarte_g, couleur_pcarte_g;

  // The serial lines: the apparatus (ComPortAPP) and the piste screen (ComPortEcranPiste).
  PortSerie port_app, port_ecran;
  // Apparatus bytes received and not yet cut into frames; bytes that arrived while this
  // piste was processing its frames (a question may be open); the re-entry flag.
  std::string tampon_appareil, attente_appareil;
  bool trames_en_cours = false;
  // The last bout ended by an apparatus reset to 0/0.
  bool fin_par_raz = false;
  // The exchanges with a network apparatus, in milliseconds of the clock (0: none since the
  // last reset): the last HELLO sent, the last DISP sent, the last message received; the
  // HELLOs sent since the DISP; the last error text.
  int64_t heure_hello = 0, heure_disp = 0, heure_reception = 0;
  int hello_depuis_disp = 0;
  std::string derniere_erreur;
  // The piste screen: the last message sent of each field (the mirror of what it shows),
  // its receive buffer and the bytes that came while its messages were handled.
  std::map<std::string, std::string> miroir_ecran;
  std::string tampon_ecran, attente_ecran;
  bool ecran_en_cours = false;
  // The final bout mark of the screen (CheckFinale): "Q11" when set, else "Q01".
  bool finale = false;

  VuePiste* vue() { return vue_.get(); }
  void rafraichir();
  // Whether a bout or table match runs on the piste.
  bool match_en_cours() const { return liste_match != nullptr; }
  // Takes or releases the running match list.
  void tenir_liste(Alo* l);

 private:
  std::unique_ptr<VuePiste> vue_;
};

// ---- setters (the change flag is only ever set) ----
void fixer_lampe_verte(FichePiste& f, const std::string& v, bool& change);
void fixer_lampe_rouge(FichePiste& f, const std::string& v, bool& change);
void fixer_lampe_blanche_droite(FichePiste& f, const std::string& v, bool& change);
void fixer_lampe_blanche_gauche(FichePiste& f, const std::string& v, bool& change);
void fixer_carton_jaune_droite(FichePiste& f, const std::string& v, bool& change);
void fixer_carton_jaune_gauche(FichePiste& f, const std::string& v, bool& change);
void fixer_carton_rouge_droite(FichePiste& f, const std::string& v, bool& change);
void fixer_carton_rouge_gauche(FichePiste& f, const std::string& v, bool& change);
// Penalty code 0-5: 1 one yellow, 2 one red, 3 two red, 4 one black, 5 two black.
void fixer_carton_p_droite(FichePiste& f, const std::string& v, bool& change);
void fixer_carton_p_gauche(FichePiste& f, const std::string& v, bool& change);
// "N" none, "R" right, "L" left, or the digit itself.
void fixer_priorite(FichePiste& f, const std::string& v, bool& change);
// The first letter selects fencing, halt, pause, waiting, ending; another gives no state.
void fixer_etat_appareil(FichePiste& f, Alo* entite, const std::string& v, bool& change);
void afficher_erreur_appareil(Alo* entite, bool erreur);
// A number, or "P"/"R" followed by a number.
void fixer_round(FichePiste& f, const std::string& v);
void fixer_chrono(FichePiste& f, const std::string& v, bool& change);
// The two relay scores at the running relay bout (team matches).
void maj_scores_assaut(FichePiste& f, Alo* score1, Alo* score2);
// The relay score of competitor k (0 or 1) of the bout at relay bout n (from 1) of the team
// match: the lists of a team pool's match are the larger place's first.
Alo* score_relais(const FichePiste& f, int k, int n);
// The per-period (relay) scores of the bout start again at the piste's round: that round
// takes the bout's current scores and every later one is cleared (a new period or relay
// reported by the apparatus). Nothing without the bout's match object or outside the rounds.
void reinit_scores_relais(FichePiste& f);
// Element n (from 1) of a relay score list := value, every later element cleared.
void poser_score_relais(Alo*& liste, int n, Alo* valeur);

// A count text without leading zeros ("" is "0").
std::string texte_compte(const std::string& v);
// The penalty code of penalty yellow, red and black counts (0 to 5).
int code_cartons_p(int jaunes, int rouges, int noirs);
// The relay bouts of a team match (8 mixed, 4 mixed weapons, 9 otherwise); the bound of
// periods and relay rounds.
int borne_rounds();

// ---- the window's operations ----
// Refreshes the simulator panel from the piste entity when the panel is open (names, scores,
// cards, round, the chrono when given; the substitute boxes unchecked on demand), and the
// apparatus' names, scores and round label of the piste window with it. Without a bout
// (nom1 empty or "-") the panel is emptied.
void infos_piste_texte(FichePiste& f, bool vider_remplacants, const std::string& chrono);
// Writes score1/score2 on the entity and the two score entries (right = score 1 unless
// inverted) without running their change handler.
void fixer_scores_piste(FichePiste& f, Alo* s1, Alo* s2);
// Fills the names, nations and sides from the running match; with the rule, the inverted
// flag comes from the pools' side-keeping rule.
void afficher_match_piste(FichePiste& f, bool cote_selon_regle);
void cartons_vers_piste(FichePiste& f);
void afficher_cartons_piste(FichePiste& f);
void afficher_round_piste(FichePiste& f, int n);
void afficher_installation(FichePiste& f, const std::string& chrono, bool envoyer, bool rafraichir);
void fixer_mode_piste(FichePiste& f, bool automatique);
void basculer_mode_piste(FichePiste& f);
void raz_etat_appareil(FichePiste& f);
void raz_cartons_piste(FichePiste& f);
bool appareil_connecte(const FichePiste& f);
// How the apparatus is reached, as the window shows it: "Connexion : IP : " + address (with
// " (2e piste)" on the second address of a two-piste apparatus, " (1re piste)" on the first),
// or the serial port's description; empty when neither is set.
std::string libelle_connexion(const FichePiste& f);
// The apparatus score texts, right-aligned to 2 characters.
std::string score_appareil_droite(const FichePiste& f);
std::string score_appareil_gauche(const FichePiste& f);
bool piste_connectee_ip(const FichePiste& f);

// ---- the state written into the bout ----
// The change handler of the two score entries.
void memoriser_etat_match(FichePiste& f);
// Copies the window's state into the bout and publishes it.
void maj_etat_match(FichePiste& f, bool depuis_saisie, bool change);
// Cards, priority, round, lamps, sides and chrono into the bout.
void etat_match_courant(FichePiste& f, bool& change, int& cote, std::string& evenement);
void fixer_round_match(FichePiste& f);
// Publishes a change of the running bout (mirror, live record, result to the main computer).
void enregistrer_etat_match(FichePiste& f, bool change, bool etat_change, bool forcer, bool raz,
                            int cote, const std::string& evenement);
// Whether an auxiliary station sends the bout now: the sending choice (0 on score change,
// 1 on situation change, 2 every 10 s, 3 every 5 s, 4 always), the seconds since the last send.
bool envoyer_au_principal_maintenant(int choix, bool forcer, bool etat_change, double secondes);
// The piste table's choice of when an auxiliary station sends a running bout (ComboQuandEnvoyer).
int choix_envoi_principal();
void fixer_choix_envoi_principal(int choix);
// Stores the finished bout with its winner; true when stored or nothing to store, false when
// the user refused or no winner could be decided while asking.
bool enregistrerMatchTermine(FichePiste& f, bool demander, bool terminer, bool envoyer = true);

// Tells the pools and tables windows that a bout changed (start-up installs the redraws).
struct SuitesPiste {
  std::function<void(Alo* poule)> redessiner_poule;
  std::function<void(Alo* tableau, int numero)> rafraichir_match;
};
void installer_suites_piste(SuitesPiste s);
SuitesPiste& suites_piste();

}  // namespace valdore
