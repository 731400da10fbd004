/*
 * Keeps what one piste shows and knows in step with three sources: the texts its apparatus
 * reports, the bout's match list, and the piste entity's properties. Reports come in through
 * setters that normalise a text, store it and refresh the window. Installing a match runs the
 * other way: the entity is filled from the match, the round is found, then names, sides, scores
 * and cards are shown in that order, because scores and cards are placed by the inverted flag.
 * Entity properties stay in competitor order; only the window fields are swapped to right and
 * left.
 */
#include "referees_pistes/piste_state.h"

#include "base/console.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/piste_bouts.h"
#include "referees_pistes/piste_table_menus.h"
#include "services/apparatus_link.h"
#include "tables/team_entry.h"
#include "tables/team_matches.h"

#include <cctype>

namespace valdore {

namespace {

// Stores the value when it differs; true when it changed.
bool poser(std::string& champ, const std::string& v) {
  // An equal value returns false, which is what keeps a repeated report from refreshing the window
  // or raising the change flag.
  if (champ == v) return false;
  champ = v;
  return true;
}
// Only the exact text "1" lights a lamp; anything else, "01" included, reads as off.
std::string allume(const std::string& v) { return v == "1" ? "1" : "0"; }

// The empty test must come before allume, which would otherwise turn a missing value into "0" and
// put the lamp out.
void lampe(FichePiste& f, std::string& champ, const std::string& v, bool& change) {
  if (v.empty()) return;
  if (poser(champ, allume(v))) {
    change = true;
    f.rafraichir();
  }
}
// Unlike a lamp, an empty card text is not skipped: texte_compte makes it "0", so it resets the
// count. "02" is stored as "2".
void carton(FichePiste& f, std::string& champ, const std::string& v, bool& change) {
  if (poser(champ, texte_compte(v))) {
    change = true;
    f.rafraichir();
  }
}
// Unpacks one penalty code into a colour, a caption and three counts for one side. Code "3" gives
// "rouge" with n = 2: caption "2", red count "2", yellow and black "0". Code "0" or an unknown
// code leaves no colour and all three counts at "0".
void carton_p(FichePiste& f, const std::string& v, bool droite, bool& change) {
  const std::string code = texte_compte(v);
  std::string couleur;
  int n = 0;
  if (code == "1")
    couleur = "jaune", n = 1;
  else if (code == "2")
    couleur = "rouge", n = 1;
  else if (code == "3")
    couleur = "rouge", n = 2;
  else if (code == "4")
    couleur = "noir", n = 1;
  else if (code == "5")
    couleur = "noir", n = 2;
  // References, so the assignments below write straight into the fields of the chosen side.
  std::string& legende = droite ? f.legende_pcarte_d : f.legende_pcarte_g;
  std::string& teinte = droite ? f.couleur_pcarte_d : f.couleur_pcarte_g;
  // The caption stays empty for the counts 0 and 1: those always report a change.
  if (legende != std::to_string(n) || teinte != couleur) change = true;
  legende = n > 1 ? std::to_string(n) : std::string();
  teinte = couleur;
  // The order yellow, red, black matters: the colour tests below pick the count by its index here.
  std::string* comptes[3] = {droite ? &f.pj_d : &f.pj_g, droite ? &f.pr_d : &f.pr_g,
                             droite ? &f.pn_d : &f.pn_g};
  // Cleared first, so that at most one count is non-zero afterwards. The code carries a single
  // colour, and counts of another colour from an earlier code do not survive it.
  for (std::string* c : comptes) *c = "0";
  if (couleur == "jaune")
    *comptes[0] = std::to_string(n);
  else if (couleur == "rouge")
    *comptes[1] = std::to_string(n);
  else if (couleur == "noir")
    *comptes[2] = std::to_string(n);
  f.rafraichir();
}

// Cuts at 10 bytes of the std::string; a shorter name is returned whole.
std::string nom_court(Alo* e) {
  std::string n = get_prop_texte(e, sym("nom"));
  return n.size() > 10 ? n.substr(0, 10) : n;
}
}  // namespace

// The static is built on the first call, so the factory can be installed or read at any point of
// start-up. It starts empty, which means no window.
FabriqueVuePiste& fabrique_vue_piste() {
  static FabriqueVuePiste f;
  return f;
}
void installer_fabrique_vue_piste(FabriqueVuePiste fabrique) {
  // Noted before the move below, since a moved-from std::function can no longer be relied on to
  // tell whether it was set.
  noter_couture("installer_fabrique_vue_piste", static_cast<bool>(fabrique));
  fabrique_vue_piste() = std::move(fabrique);
}

SuitesPiste& suites_piste() {
  static SuitesPiste s;
  return s;
}
void installer_suites_piste(SuitesPiste s) {
  // One of the two callbacks is enough for the seam to be noted as installed; a user of
  // suites_piste() has to test the one it calls.
  noter_couture("installer_suites_piste", s.redessiner_poule || s.rafraichir_match);
  suites_piste() = std::move(s);
}

// Binds the piste to its entity and starts it in manual mode. The view is made last, so the
// factory receives a piste whose name, lamps and cards already have their starting values.
FichePiste::FichePiste(Alo* e) : entite(e) {
  incr_compte(entite);
  if (entite) {
    // put_prop takes the object, the value, then the property name; a null value stands for nil.
    put_prop(entite, nullptr, sym("a_lancer"));
    nom = get_prop_texte(entite, sym("piste"));
    // Matches the initial automatique = false: the property holds Manuel in manual mode and nil in
    // automatic mode, as in fixer_mode_piste.
    put_prop(entite, sym("Manuel"), sym("auto"));
  }
  raz_etat_appareil(*this);
  raz_cartons_piste(*this);
  if (fabrique_vue_piste()) vue_ = fabrique_vue_piste()(*this);
}

// The view goes first because it was created with a reference to this piste; the match list and
// the entity are released only once nothing displays them.
FichePiste::~FichePiste() {
  vue_.reset();
  tenir_liste(nullptr);
  dereferencer(entite);
}

// Does nothing without a view, which is also the case while the factory is still running in the
// constructor.
void FichePiste::rafraichir() {
  if (vue_) vue_->rafraichir();
}

// The new list is counted before the old one is released, so a list reachable only through the old
// one survives the exchange. liste_match already points to the new list when the release happens.
// Passing null just releases.
void FichePiste::tenir_liste(Alo* l) {
  if (l == liste_match) return;
  incr_compte(l);
  Alo* ancienne = liste_match;
  liste_match = l;
  dereferencer(ancienne);
}

// The last character is never removed: "007" gives "7" and "00" gives "0". Text that is not digits
// passes through unchecked.
std::string texte_compte(const std::string& v) {
  std::string t = v;
  while (t.size() > 1 && t[0] == '0') t.erase(0, 1);
  return t.empty() ? "0" : t;
}

// Tests the heaviest colour first, and the lighter ones are lost in the code: one yellow and two
// reds give 3, and two yellows still give 1.
int code_cartons_p(int jaunes, int rouges, int noirs) {
  if (noirs >= 2) return 5;
  if (noirs == 1) return 4;
  if (rouges >= 2) return 3;
  if (rouges == 1) return 2;
  if (jaunes >= 1) return 1;
  return 0;
}

// Mixed weapons is tested first, so its 4 wins over 8 should both tests hold. An individual bout
// that meets neither test gets 9 as its bound.
int borne_rounds() {
  if (est_equipes_armes_mixtes()) return 4;
  if (est_equipes_mixtes()) return 8;
  return 9;
}

void fixer_lampe_verte(FichePiste& f, const std::string& v, bool& c) {
  lampe(f, f.lampe_verte, v, c);
}
void fixer_lampe_rouge(FichePiste& f, const std::string& v, bool& c) {
  lampe(f, f.lampe_rouge, v, c);
}
void fixer_lampe_blanche_droite(FichePiste& f, const std::string& v, bool& c) {
  lampe(f, f.blanche_d, v, c);
}
void fixer_lampe_blanche_gauche(FichePiste& f, const std::string& v, bool& c) {
  lampe(f, f.blanche_g, v, c);
}
void fixer_carton_jaune_droite(FichePiste& f, const std::string& v, bool& c) {
  carton(f, f.jaune_d, v, c);
}
void fixer_carton_jaune_gauche(FichePiste& f, const std::string& v, bool& c) {
  carton(f, f.jaune_g, v, c);
}
void fixer_carton_rouge_droite(FichePiste& f, const std::string& v, bool& c) {
  carton(f, f.rouge_d, v, c);
}
void fixer_carton_rouge_gauche(FichePiste& f, const std::string& v, bool& c) {
  carton(f, f.rouge_g, v, c);
}
void fixer_carton_p_droite(FichePiste& f, const std::string& v, bool& c) {
  carton_p(f, v, true, c);
}
void fixer_carton_p_gauche(FichePiste& f, const std::string& v, bool& c) {
  carton_p(f, v, false, c);
}

// The letters are turned into digits before the comparison, so "R" after "1" is no change. Another
// text is stored as it stands, with an empty label.
void fixer_priorite(FichePiste& f, const std::string& v, bool& change) {
  if (v.empty()) return;
  const std::string p = v == "N" ? "0" : v == "R" ? "1" : v == "L" ? "2" : v;
  if (!poser(f.priorite, p)) return;
  f.libelle_priorite = p == "1"   ? texte_maj("Droite")
                       : p == "2" ? texte_maj("Gauche")
                                  : std::string();
  // In automatic mode a second copy is kept. raz_etat_appareil resets priorite but not this copy,
  // which goes back to "0" when a match is installed.
  if (f.automatique) f.priorite_gardee = p;
  change = true;
  f.rafraichir();
}

// Stores the state as a symbol on the given entity and its translated label on the piste. Only the
// first letter counts, in either case: "f" and "Fencing" both give fencing. An unknown letter sets
// the state to nil and empties the label.
void fixer_etat_appareil(FichePiste& f, Alo* entite, const std::string& v, bool& change) {
  if (v.empty() || !entite) return;
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values.
  const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
  const char* nom = l == 'E'   ? "ending"
                    : l == 'F' ? "fencing"
                    : l == 'H' ? "halt"
                    : l == 'P' ? "pause"
                    : l == 'W' ? "waiting"
                               : nullptr;
  Alo* membre = nom ? sym(nom) : nullptr;
  // Compared before the write below, which would hide the difference. After
  // afficher_erreur_appareil has stored "erreur", the next state reported here therefore counts as
  // a change.
  if (get_prop(entite, sym("etatAPP")) != membre) change = true;
  put_prop(entite, membre, sym("etatAPP"));
  f.libelle_etat = nom ? texte(nom) : std::string();
  f.rafraichir();
}

// With erreur false the stored state is left alone; it is the next state report that replaces
// "erreur".
void afficher_erreur_appareil(Alo* entite, bool erreur) {
  if (!entite) return;
  if (erreur) put_prop(entite, sym("erreur"), sym("etatAPP"));
}

// A single character gets the prefix of the competition type: "3" becomes "P3" in an individual
// event and "R3" in a team one; "P2" is kept as received. Only the label changes, not f.round.
void fixer_round(FichePiste& f, const std::string& v) {
  if (v.empty()) return;
  const std::string r = v.size() == 1 ? std::string(est_individuelle() ? "P" : "R") + v : v;
  if (!poser(f.libelle_round, r)) return;
  if (f.automatique && est_individuelle() && f.entite)
    put_prop(f.entite, new Chaine(r), sym("round"));
  f.rafraichir();
}

void fixer_chrono(FichePiste& f, const std::string& v, bool& change) {
  if (v.empty()) return;
  if (poser(f.chrono, v)) {
    change = true;
    f.rafraichir();
  }
}

// For n = 2 and value 5, (3 9 12) becomes (3 5 nil): the value goes to index 1 and clearing starts
// at index 2. Later cells are emptied, not removed. The list is taken by reference because its
// head may change, so the caller has to store it back.
void poser_score_relais(Alo*& liste, int n, Alo* valeur) {
  if (n < 1) return;
  set_nieme(liste, n - 1, valeur);
  for (Alo* c = nthcdr(liste, n); consp(c); c = cdr(c)) rplaca(c, nullptr);
}

Alo* score_relais(const FichePiste& f, int k, int n) {
  Alo* scores = f.objet_match ? get_prop(f.objet_match, sym("scores")) : nullptr;
  // In a team pool match whose first grid team is competitor 2, the lists are crossed: k = 0 reads
  // list 1 and k = 1 reads list 0.
  const bool croises = f.poule && f.ind_prem_eq == 1;
  return nieme(nieme(scores, croises ? 1 - k : k), n - 1);
}

// Takes the scores in competitor order, whatever side the fencers stand on. Without a match
// object, or with a round outside 1 to borne_rounds(), nothing is written.
void maj_scores_assaut(FichePiste& f, Alo* s1, Alo* s2) {
  if (!f.objet_match || f.round < 1 || f.round > borne_rounds()) return;
  if (f.poule) {
    if (mode_developpement())
      console("Maj_scores_assaut, ind_prem_eq=" + std::to_string(f.ind_prem_eq) +
              " tireurs_inverses=" + (f.inverse ? "1" : "0"));
    // Same crossing as in score_relais, so that what is written here is read back there for the
    // same competitor.
    if (f.ind_prem_eq == 1) std::swap(s1, s2);
  }
  Alo* scores = get_prop(f.objet_match, sym("scores"));
  // A match without scores gets a pair of empty lists, so that car and cadr below have cells to be
  // written back into.
  if (!consp(scores)) {
    put_prop(f.objet_match, liste2(nullptr, nullptr), sym("scores"));
    scores = get_prop(f.objet_match, sym("scores"));
  }
  Alo* a = car(scores);
  Alo* b = cadr(scores);
  // Both lists are held while they are edited and put back, and let go only once the pair refers
  // to them again.
  incr_compte(a);
  incr_compte(b);
  poser_score_relais(a, f.round, s1);
  poser_score_relais(b, f.round, s2);
  rplaca(scores, a);
  rplaca(cdr(scores), b);
  decr_compte(a);
  decr_compte(b);
}

void reinit_scores_relais(FichePiste& f) {
  if (!f.liste_match) return;
  // Elements 2 and 3 of the match list are the scores of the competitors at elements 0 and 1.
  maj_scores_assaut(f, nieme(f.liste_match, 2), nieme(f.liste_match, 3));
}

// ---- the window's operations ----

bool piste_connectee_ip(const FichePiste& f) {
  return f.entite && !get_prop_texte(f.entite, sym("Ip")).empty();
}

// The network address takes precedence over the serial line. A network piste counts as connected
// unless its property is explicitly "non", so nil means connected; a serial one needs the mark
// "(+)" in its ComIn text.
bool appareil_connecte(const FichePiste& f) {
  if (!f.entite) return false;
  if (piste_connectee_ip(f)) return get_prop(f.entite, sym("connecte")) != sym("non");
  const std::string com = get_prop_texte(f.entite, sym("ComIn"));
  return com.find("(+)") != std::string::npos;
}

std::string libelle_connexion(const FichePiste& f) {
  if (!f.entite) return "";
  const std::string ip = get_prop_texte(f.entite, sym("Ip")),
                    ip2 = get_prop_texte(f.entite, sym("Ip2"));
  std::string t;
  if (!ip.empty()) {
    t = "IP : " + ip;
    // Ip2 holds the second piste's address: a piste whose own address equals it is the second, and
    // one with a different non-empty Ip2 is the first.
    if (ip == ip2)
      t += " (2e piste)";
    else if (!ip2.empty())
      t += " (1re piste)";
  } else {
    t = get_prop_texte(f.entite, sym("ComIn"));
  }
  return t.empty() ? t : texte_maj("connexion") + " : " + t;
}

namespace {
// "5" becomes " 5", an empty text two spaces, and "12" is unchanged. The size test also keeps the
// unsigned subtraction from wrapping round.
std::string a_droite_2(const std::string& t) {
  return t.size() < 2 ? std::string(2 - t.size(), ' ') + t : t;
}
}  // namespace
std::string score_appareil_droite(const FichePiste& f) { return a_droite_2(f.score_app_d); }
std::string score_appareil_gauche(const FichePiste& f) { return a_droite_2(f.score_app_g); }

// The entity gets the values as given, nil included, in competitor order. With scores 5 and 3 and
// the inverted flag set, the right shows 3 and the left 5.
void fixer_scores_piste(FichePiste& f, Alo* s1, Alo* s2) {
  if (f.entite) {
    put_prop(f.entite, s1, sym("score1"));
    put_prop(f.entite, s2, sym("score2"));
  }
  // A nil or non-integer score shows as 0.
  const int a = s1 && s1->genre() == Genre::entier ? static_cast<Entier*>(s1)->valeur : 0;
  const int b = s2 && s2->genre() == Genre::entier ? static_cast<Entier*>(s2)->valeur : 0;
  f.score_droite = f.inverse ? b : a;
  f.score_gauche = f.inverse ? a : b;
  f.rafraichir();
}

namespace {
// The team members who fence the running relay bout for competitors 1 and 2 of a team
// match, from the line-ups and relay strings with their substitutions; both nil unless both
// are found and belong to the match's two teams.
std::pair<Alo*, Alo*> tireurs_du_relais(const FichePiste& f) {
  Alo* m = f.objet_match;
  if (est_individuelle() || !m || f.round < 1) return {nullptr, nullptr};
  Alo* t[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    // The match's line-ups and relay orders are stored in grid order, so they are crossed in the
    // same way as the scores.
    const int cote = f.poule && f.ind_prem_eq == 1 ? 1 - k : k;
    Alo* composition = nieme(get_prop(m, sym("tireur")), cote);
    if (est_equipes_armes_mixtes()) {
      // With mixed weapons the line-up itself is the order: relay n is fenced by its nth member.
      t[k] = nieme(composition, f.round - 1);
      continue;
    }
    // Otherwise the nth character of the relay string, once substitutions are applied, designates
    // the member. A round past the end of the string finds nobody.
    const std::string ordre = ordre_relais_avec_remplacements(
        AloToTexte(nieme(get_prop(m, sym("ordre_des_matches")), cote)),
        get_prop(m, sym("remplacement")), cote);
    if (f.round <= static_cast<int>(ordre.size()))
      t[k] = tireur_du_caractere(composition, ordre[static_cast<size_t>(f.round - 1)]);
  }
  // One fencer alone is not enough: both are dropped, and afficher_match_piste then shows the two
  // teams.
  if (!t[0] || !t[1]) return {nullptr, nullptr};
  Alo* e1 = nieme(f.liste_match, 0);
  Alo* e2 = nieme(f.liste_match, 1);
  Alo* q0 = get_prop(t[0], sym("equipe"));
  Alo* q1 = get_prop(t[1], sym("equipe"));
  // The pair is ordered by the teams in the match list, so the first fencer returned always
  // belongs to competitor 1.
  if (q0 == e1 && q1 == e2) return {t[0], t[1]};
  if (q0 == e2 && q1 == e1) return {t[1], t[0]};
  return {nullptr, nullptr};
}
}  // namespace

// Uses f.round to find the relay fencers, so the round must be set before the call. Without them,
// the competitors of the match list are shown; without a match, the properties become nil.
void afficher_match_piste(FichePiste& f, bool cote_selon_regle) {
  const auto relais = tireurs_du_relais(f);
  Alo* t1 = relais.first ? relais.first : nieme(f.liste_match, 0);
  Alo* t2 = relais.second ? relais.second : nieme(f.liste_match, 1);
  if (f.entite) {
    put_prop(f.entite, identifiant_tireur(t1), sym("tireur1"));
    put_prop(f.entite, identifiant_tireur(t2), sym("tireur2"));
    put_prop(f.entite, t1, sym("entite1"));
    put_prop(f.entite, t2, sym("entite2"));
    put_prop(f.entite, t1 ? new Chaine(nom_court(t1)) : nullptr, sym("nom1"));
    put_prop(f.entite, t2 ? new Chaine(nom_court(t2)) : nullptr, sym("nom2"));
    put_prop(f.entite, t1 ? get_prop(t1, sym("nation1")) : nullptr, sym("nat1"));
    put_prop(f.entite, t2 ? get_prop(t2, sym("nation1")) : nullptr, sym("nat2"));
    put_prop(f.entite, f.round > 0 ? IntToEnt(f.round) : nullptr, sym("round"));
  }
  // The rule is asked about the two competitors of the match, not the relay fencers, so a team
  // keeps its side whoever fences. If either is missing, the flag stays as it was.
  if (cote_selon_regle && nieme(f.liste_match, 0) && nieme(f.liste_match, 1))
    f.inverse = !garder_cote_tireurs(nieme(f.liste_match, 0), nieme(f.liste_match, 1));
  f.rafraichir();
}

// Takes the cards from element 3 of each competitor's cell in a pool, or from elements 7 and 8 of
// the match list otherwise. afficher_cartons_piste reads only what is put here on the entity, so
// this has to run first.
void cartons_vers_piste(FichePiste& f) {
  if (!f.entite) return;
  if (f.poule) {
    put_prop(f.entite, nieme(f.cellule_ij, 3), sym("carton1"));
    put_prop(f.entite, nieme(f.cellule_ji, 3), sym("carton2"));
  } else {
    put_prop(f.entite, nieme(f.liste_match, 7), sym("carton1"));
    put_prop(f.entite, nieme(f.liste_match, 8), sym("carton2"));
  }
}

void afficher_cartons_piste(FichePiste& f) {
  if (!f.entite) return;
  Alo* c1 = get_prop(f.entite, sym("carton1"));
  Alo* c2 = get_prop(f.entite, sym("carton2"));
  Alo* droite = f.inverse ? c2 : c1;
  Alo* gauche = f.inverse ? c1 : c2;
  auto n = [](Alo* l, int k) { return std::to_string(nieme_entier(l, k)); };
  // This flag is dropped: showing cards already stored is not a change of the bout.
  bool c = false;
  // In a card list, elements 0 and 1 are the yellow and red cards, and 3, 4 and 5 the yellow, red
  // and black penalty cards. With 0, 1, 0 in the last three, the penalty code is 2.
  fixer_carton_jaune_droite(f, n(droite, 0), c);
  fixer_carton_rouge_droite(f, n(droite, 1), c);
  fixer_carton_jaune_gauche(f, n(gauche, 0), c);
  fixer_carton_rouge_gauche(f, n(gauche, 1), c);
  fixer_carton_p_droite(
      f,
      std::to_string(code_cartons_p(nieme_entier(droite, 3), nieme_entier(droite, 4),
                                    nieme_entier(droite, 5))),
      c);
  fixer_carton_p_gauche(
      f,
      std::to_string(code_cartons_p(nieme_entier(gauche, 3), nieme_entier(gauche, 4),
                                    nieme_entier(gauche, 5))),
      c);
}

void afficher_round_piste(FichePiste& f, int n) {
  f.libelle_round = std::string(est_individuelle() ? "P" : "R") + std::to_string(n);
  f.rafraichir();
}

// Installs the current match on the piste, or empties the piste when liste_match is null. The
// caller sets the match fields first.
void afficher_installation(FichePiste& f, const std::string& chrono, bool envoyer, bool) {
  if (f.entite) {
    if (f.tableau && f.liste_match) {
      f.priorite_gardee = "0";
      put_prop(f.entite, f.tableau, sym("PoulTab"));
      put_prop(f.entite, new Chaine(AloToTexte(f.tableau)), sym("PoulTabAffi"));
      put_prop(f.entite, IntToEnt(f.numero), sym("numero"));
      put_prop(f.entite, f.objet_match ? get_prop(f.objet_match, sym("heure")) : nullptr,
               sym("heure"));
    } else if (f.poule && f.liste_match) {
      f.priorite_gardee = "0";
      put_prop(f.entite, IntToEnt(f.numero_poule), sym("PoulTab"));
      put_prop(f.entite, new Chaine(texte_maj("poule") + " " + std::to_string(f.numero_poule)),
               sym("PoulTabAffi"));
      put_prop(f.entite, IntToEnt(f.numero), sym("numero"));
      put_prop(f.entite, get_prop(f.poule, sym("heure")), sym("heure"));
      put_prop(f.entite, f.tir1_suiv, sym("tir1Suiv"));
      put_prop(f.entite, f.tir2_suiv, sym("tir2Suiv"));
    } else {
      // With no match, the entity must not keep the description of the last one.
      for (const char* k :
           {"PoulTab", "PoulTabAffi", "numero", "arbitre", "heure", "tir1Suiv", "tir2Suiv"})
        put_prop(f.entite, nullptr, sym(k));
    }
  }
  // The round: 1, or in team matches the last relay bout with a score.
  int r = 1;
  // Scans both lists and keeps the last relay where either side has a score: (5 10) against (3 8)
  // gives round 2. No score at all leaves 1.
  if (!est_individuelle() && f.objet_match) {
    Alo* scores = get_prop(f.objet_match, sym("scores"));
    for (int k = 0; k < borne_rounds(); ++k)
      if (nieme(car(scores), k) || nieme(cadr(scores), k)) r = k + 1;
  }
  f.round = f.liste_match ? r : 0;
  // Must follow the round, which selects the relay fencers, and precede the scores and cards,
  // which are placed by the inverted flag it sets.
  afficher_match_piste(f, f.liste_match != nullptr);
  fixer_scores_piste(f, nieme(f.liste_match, 2), nieme(f.liste_match, 3));
  cartons_vers_piste(f);
  afficher_cartons_piste(f);
  // An empty chrono keeps the time already shown.
  if (!chrono.empty()) f.chrono = chrono;
  // A network apparatus in automatic mode starts from the installed match: its score texts
  // show the match's scores, its victory marks, state and error are cleared.
  if (envoyer && f.automatique && piste_connectee_ip(f)) {
    f.score_app_d = std::to_string(f.score_droite);
    f.score_app_g = std::to_string(f.score_gauche);
    f.victoire_d.clear();
    f.victoire_g.clear();
    f.libelle_etat.clear();
    f.erreur_visible = false;
  }
  // The label shows 1 when no match runs, although f.round is then 0.
  afficher_round_piste(f, f.round > 0 ? f.round : 1);
  // The network apparatus and the piste displays get the bout just installed.
  if (envoyer && f.liste_match && piste_connectee_ip(f))
    liaison_appareils().envoyer_disp(f.entite, chrono);
}

void fixer_mode_piste(FichePiste& f, bool automatique) {
  f.automatique = automatique;
  if (f.entite) put_prop(f.entite, automatique ? nullptr : sym("Manuel"), sym("auto"));
  // Without a connected apparatus the next mode falls back to Manuel, even when automatic has just
  // been chosen; with one, it is left as it was.
  if (!appareil_connecte(f)) f.mode_suivant = "Manuel";
  f.rafraichir();
}

void basculer_mode_piste(FichePiste& f) { fixer_mode_piste(f, !f.automatique); }

// Writes the fields directly, with no refresh and no change flag, so the caller refreshes when the
// window must follow. Cards, chrono and priorite_gardee are kept.
void raz_etat_appareil(FichePiste& f) {
  f.priorite = "0";
  f.libelle_priorite.clear();
  f.libelle_round = std::string(est_individuelle() ? "P" : "R") + "1";
  f.lampe_rouge = f.lampe_verte = f.blanche_d = f.blanche_g = "0";
}

// Also without a refresh; captions and colours are cleared together with the counts they stand
// for.
void raz_cartons_piste(FichePiste& f) {
  for (std::string* s : {&f.jaune_d, &f.rouge_d, &f.jaune_g, &f.rouge_g, &f.pj_d, &f.pr_d, &f.pn_d,
                         &f.pj_g, &f.pr_g, &f.pn_g})
    *s = "0";
  f.legende_pcarte_d.clear();
  f.couleur_pcarte_d.clear();
  f.legende_pcarte_g.clear();
  f.couleur_pcarte_g.clear();
}

void infos_piste_texte(FichePiste& f, bool vider_remplacants, const std::string& chrono) {
  PanneauSimulation& p = f.simulateur;
  // With the panel closed nothing at all is updated, including the piste's own score texts at the
  // end.
  if (!p.ouvert || !f.entite) return;
  Alo* e = f.entite;
  auto texte_de = [&](const char* k) {
    Alo* v = get_prop(e, sym(k));
    // A property may hold an object rather than a text; its "nom" is then shown.
    if (v && v->genre() == Genre::objet) return get_prop_texte(v, sym("nom"));
    return v ? AloToTexte(v) : std::string();
  };
  const std::string n1 = texte_de("nom1"), n2 = texte_de("nom2");
  const bool sans_match = n1.empty() || n1 == "-";
  auto cartes = [&](const char* k, std::string(&c)[5]) {
    Alo* l = sans_match ? nullptr : get_prop(e, sym(k));
    // Skips element 2 of the card list: the panel's five counts are yellow, red and the three
    // penalty counts.
    const int elements[5] = {0, 1, 3, 4, 5};
    for (int x = 0; x < 5; ++x) {
      Alo* v = nieme(l, elements[x]);
      c[x] = v ? AloToTexte(v) : "0";
    }
  };
  std::string nom1 = sans_match ? "" : n1 + " " + texte_de("nat1");
  std::string nom2 = sans_match ? "" : n2 + " " + texte_de("nat2");
  std::string s1 = sans_match ? "0" : texte_de("score1"),
              s2 = sans_match ? "0" : texte_de("score2");
  if (s1.empty()) s1 = "0";
  if (s2.empty()) s2 = "0";
  std::string c1[5], c2[5];
  cartes("carton1", c1);
  cartes("carton2", c2);
  // Everything up to here is in competitor order; the swap to right and left is made once, for
  // names, scores and cards alike.
  p.nom_d = f.inverse ? nom2 : nom1;
  p.nom_g = f.inverse ? nom1 : nom2;
  p.score_d = f.inverse ? s2 : s1;
  p.score_g = f.inverse ? s1 : s2;
  for (int x = 0; x < 5; ++x) {
    p.cartes_d[x] = f.inverse ? c2[x] : c1[x];
    p.cartes_g[x] = f.inverse ? c1[x] : c2[x];
  }
  p.pcartes_visibles = f.tableau != nullptr;
  const std::string r = texte_de("round");
  // The entity's round may be a bare number or carry a letter: "R3" gives "3", and "3" stays "3".
  p.round = r.size() > 1 ? r.substr(1, 1) : r;
  if (!chrono.empty()) p.chrono = chrono;
  if (vider_remplacants) p.remplacant_d = p.remplacant_g = false;
  // The piste window shows the same as the apparatus' report.
  f.score_app_d = p.score_d;
  f.score_app_g = p.score_g;
  if (sans_match) f.victoire_d.clear(), f.victoire_g.clear();
  f.rafraichir();
}

}  // namespace valdore
