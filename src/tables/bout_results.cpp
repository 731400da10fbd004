#include "tables/bout_results.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "tables/bout_formula.h"
#include "tables/propagation.h"
#include "tables/result_xml.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace valdore {

namespace {

SuitesSaisie suites_installees;

double maintenant() {
  return static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
}

char premiere_lettre(const std::string& mot, char defaut) {
  const std::string t = texte(mot);
  for (char c : t)
    if (std::isalpha(static_cast<unsigned char>(c)))
      return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return defaut;
}

int entier_tete(const std::string& t, size_t debut) {
  long long n = 0;
  for (size_t i = debut; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    n = n * 10 + (t[i] - '0');
    if (n > 100000) break;
  }
  return static_cast<int>(n);
}

ScoreLu lire_score(const std::string& champ, int nombre_touches) {
  ScoreLu r;
  const std::string t = majuscules(sans_espaces(champ));
  if (t.empty()) return r;
  r.vide = false;
  const LettresSaisie l = lettres_saisie();
  const char c = t[0];
  if (c == l.abandon || c == l.exclusion || c == l.forfait) {
    r.statut = true;
    r.symbole = c == l.abandon ? sym("a") : c == l.exclusion ? sym("z") : sym("f");
    r.valeur = c == l.abandon     ? sym("abandon")
               : c == l.exclusion ? sym("exclusion")
                                  : sym("forfait");
    return r;
  }
  if (c == l.victoire) {
    r.victoire = true;
    r.symbole = sym("v");
    r.touches = t.size() > 1 ? entier_tete(t, 1) : nombre_touches;
  } else {
    r.touches = entier_tete(t, 0);
  }
  r.valeur = IntToEnt(r.touches);
  return r;
}

// The values of a list, kept to put the list back as it was.
struct Instantane {
  std::vector<Alo*> valeurs;
  explicit Instantane(Alo* l) {
    for (Alo* c = l; consp(c); c = cdr(c)) {
      valeurs.push_back(car(c));
      if (car(c)) incr_compte(car(c));
    }
  }
  void remettre(Alo* l) {
    for (size_t i = 0; i < valeurs.size(); ++i) set_nieme(l, static_cast<int>(i), valeurs[i]);
    tronquer(l, static_cast<int>(valeurs.size()));
  }
  ~Instantane() {
    for (Alo*& v : valeurs)
      if (v) dereferencer(v);
  }
};

std::string texte_statut(Alo* competiteur, const ScoreLu& s) {
  if (!s.statut) return std::string();
  if (s.symbole == sym("a") && get_prop(competiteur, sym("medical")) == sym("oui")) return "m";
  return AloToTexte(s.symbole);
}

// The confirmation of a winner: true to store it; en_cours set when the operator chose to
// keep the bout in progress.
bool confirmer_vainqueur(Alo* vainqueur, bool apres_statut, bool& garder_en_cours) {
  garder_en_cours = false;
  const std::string nom = nom_prenom_texte(vainqueur);
  if (apres_statut) return question(texte("vainqueur") + " : " + nom, true);
  int indice = 1;
  bool confirme = false;
  choix(texte_maj("vainqueur") + " : " + nom,
        texte_maj("vainqueur") + " : " + nom + "\r" + texte_maj("en_cours"), indice, confirme);
  if (!confirme || indice != 1) garder_en_cours = true;
  return true;
}

void couper_a(Alo* liste, int n) { tronquer(liste, n); }

Alo* enregistrement_live() { return creer_objet(); }

void poser_prop(Alo* o, const char* k, Alo* v) { put_prop(o, v, sym(k)); }

// The relay bouts with a score on both sides.
int relais_saisis(Alo* match) {
  Alo* scores = get_prop(match, sym("scores"));
  const int a = nombre_non_nil(nieme(scores, 0)), b = nombre_non_nil(nieme(scores, 1));
  return a < b ? a : b;
}

// A competitor excluded by his score field gets the exclusion status (his medical flag
// kept).
void marquer_exclusion(Alo* competiteur, const ScoreLu& s) {
  if (!s.statut || s.symbole != sym("z") || !est_competiteur(competiteur)) return;
  changer_statut_medical(competiteur, sym("exclusion"), get_prop(competiteur, sym("medical")));
}

}  // namespace

void installer_suites_saisie(SuitesSaisie suites) {
  noter_couture(
      "installer_suites_saisie", true,
      membres_vides(
          {{"envoyer_match_live", static_cast<bool>(suites.envoyer_match_live)},
           {"redessiner_poule", static_cast<bool>(suites.redessiner_poule)},
           {"maj_match_gen_poule", static_cast<bool>(suites.maj_match_gen_poule)},
           {"etat_auxiliaires_change", static_cast<bool>(suites.etat_auxiliaires_change)}}));
  suites_installees = std::move(suites);
}

[[maybe_unused]] const bool instantane_suites_saisie = enregistrer_instantane_couture(
    "installer_suites_saisie", instantane_variable(suites_installees));

LettresSaisie lettres_saisie() {
  LettresSaisie l;
  l.abandon = premiere_lettre("abandon", 'A');
  l.exclusion = premiere_lettre("exclusion", 'E');
  l.forfait = premiere_lettre("forfait", 'F');
  l.victoire = premiere_lettre("victoire", 'V');
  return l;
}

ScoreLu lire_score_tableau(const std::string& champ, int n) { return lire_score(champ, n); }

ScoreLu lire_score_poule(const std::string& champ, int n) {
  ScoreLu r = lire_score(champ, n);
  if (!r.statut && !r.victoire) r.symbole = nullptr;
  return r;
}

int touches_limite_tableau() {
  if (est_par_equipes()) return 5 * nombre_relais();
  const int n = get_prop_entier(bouts::formule(), sym("nombre_touches_tableaux"));
  return n > 0 ? n : 15;
}

void poser_case_poule(Alo* cellule, Alo* symbole, Alo* score) {
  set_nieme_so(cellule, 0, symbole);
  const bool avec =
      symbole == sym("v") || symbole == sym("w") || symbole == sym("d") || symbole == sym("c");
  Alo* l = cellule;
  mettre_nieme(l, 1, avec ? score : nullptr);
}

void remettre_en_cours(Alo* tableau) {
  if (get_prop(tableau, sym("etat")) == sym("termine"))
    put_prop(tableau, sym("en_cours"), sym("etat"));
}

void marquer_match_en_cours(Alo* poule, char c, int a, int b) {
  if (c == ' ') return;
  Alo* paire = liste2(IntToEnt(a - 1), IntToEnt(b - 1));
  Alo* actuel = get_prop(poule, sym("en_cours"));
  const bool paire_seule = consp(actuel) && car(actuel) && car(actuel)->genre() == Genre::entier;
  if (c == '*') {
    put_prop(poule, paire, sym("en_cours"));
    return;
  }
  if (c >= 'a' && c <= 'j') {
    Alo* l = paire_seule ? nullptr : copylist(actuel);
    set_nieme(l, c - 'a', paire);
    put_prop(poule, l, sym("en_cours"));
    return;
  }
  liberer(paire);
}

// ---- table match ----

namespace {

// The referees, video calls, piste and time typed for a table bout, set on the match.
void poser_arbitres_piste_heure(const EtatSaisie& s, Alo* match) {
  if (s.arbitres_saisis) {
    put_prop(match, s.arbitres, sym("arbitre"));
    put_prop(match, s.arbitres_video, sym("arbitreVideo"));
  }
  std::vector<Alo*> appels;
  for (const std::string& a : s.appels_video) appels.push_back(new Chaine(a));
  put_prop(match, TListToListe(appels), sym("appels_video"));
  const std::string p = trim_espaces(s.piste);
  put_prop(match, p.empty() ? nullptr : static_cast<Alo*>(new Chaine(p)), sym("piste_no"));
  put_prop(match, s.heure.empty() ? nullptr : static_cast<Alo*>(new Chaine(s.heure)), sym("heure"));
}

// The winner of a table bout from the two scores read (nobody when both sides are out); false
// (and told) when the scores cannot stand, the user keeps the bout open or goes to enter the
// relays first.
bool decider_vainqueur_tableau(Alo* match, const ScoreLu& a, const ScoreLu& b, Alo* c1, Alo* c2,
                               int limite, bool& en_cours, Alo*& vainqueur) {
  const bool vides = a.vide && b.vide;
  bool erreur = false;
  if (a.statut && b.statut)
    vainqueur = sym_nobody();
  else if (a.statut)
    vainqueur = c2;
  else if (b.statut)
    vainqueur = c1;
  else if (!vides) {
    // The rules of fencing end a bout of the tables at its touch count: a higher score
    // cannot have been fenced and is refused, as in the pools.
    if (a.touches > limite || b.touches > limite) {
      attention(texte("score_trop_grand"));
      return false;
    }
    if (a.victoire && b.victoire)
      erreur = true;
    else if (a.victoire)
      (a.touches >= b.touches ? vainqueur = c1 : (erreur = true, nullptr));
    else if (b.victoire)
      (b.touches >= a.touches ? vainqueur = c2 : (erreur = true, nullptr));
    else if (!en_cours && a.touches != b.touches)
      vainqueur = a.touches > b.touches ? c1 : c2;
  }
  if (vainqueur) en_cours = false;
  if (erreur) {
    attention(texte("erreur") + ": " + texte("score"));
    return false;
  }
  if (!vainqueur && !en_cours && (a.touches > 0 || b.touches > 0)) {
    attention(texte_maj("pas_vainqueur"));
    return false;
  }
  if (vainqueur && !est_nobody(vainqueur)) {
    bool garder = false;
    if (!confirmer_vainqueur(vainqueur, a.statut || b.statut, garder)) return false;
    if (garder) {
      vainqueur = nullptr;
      en_cours = true;
    }
  }
  // A team match decided without its relay details: the operator may go and enter them
  // first. The question comes before anything is written, so that going to the details
  // leaves the stored result as it was: a team match is decided by the total of its
  // relays, and a final score written ahead of them could stand without the relays that
  // make it.
  if (est_par_equipes() && !vides && vainqueur && !a.statut && !b.statut) {
    const int attendus = nombre_relais();
    const int saisis = relais_saisis(match);
    Alo* tireurs = get_prop(match, sym("tireur"));
    if (saisis < attendus && nieme(tireurs, 0) && nieme(tireurs, 1) &&
        question(texte_maj("pas_detail_assaut") + " (" + std::to_string(attendus - saisis) + ")\r" +
                     texte_maj("modif"),
                 true))
      return false;
  }
  return true;
}

// Writes the decided scores of a table bout: the list cut short when both are empty, the
// competitors' statuses (an exclusion marked), the results and the winner.
void poser_score_tableau(Alo* match, Alo* liste, const ScoreLu& a, const ScoreLu& b, Alo* c1,
                         Alo* c2, Alo* vainqueur, std::string& statut1, std::string& statut2) {
  if (a.vide && b.vide) {
    couper_a(liste, 7);
    put_prop(match, nullptr, sym("scores"));
    put_prop(match, nullptr, sym("remplacement"));
  }
  statut1 = texte_statut(c1, a);
  statut2 = texte_statut(c2, b);
  if (!a.statut) changer_statut(c1, sym("normal"));
  if (!b.statut) changer_statut(c2, sym("normal"));
  // The rules of fencing scratch a fencer excluded in the tables: he has no place in the
  // rankings. His status says so wherever the exclusion was typed (entry window, piste,
  // received result), so that the general ranking lists him without a place.
  marquer_exclusion(c1, a);
  marquer_exclusion(c2, b);
  Alo* v1 = a.valeur;
  Alo* v2 = b.valeur;
  if (vainqueur && !est_nobody(vainqueur) && !a.statut && !b.statut) {
    if (!v1) v1 = IntToEnt(0);
    if (!v2) v2 = IntToEnt(0);
  }
  poser(liste, M_RESULTAT1, v1);
  poser(liste, M_RESULTAT2, v2);
  poser(liste, M_VAINQUEUR, vainqueur);
}

// A station sends the stored table bout to the main computer as XML.
void envoyer_bout_xml(const EtatSaisie& s, Alo* match, Alo* liste, Alo* c1, Alo* c2, bool lu,
                      const std::string& statut1, const std::string& statut2) {
  BoutXml b;
  b.nom_tableau = s.match.nom;
  b.match = match;
  b.liste = liste;
  b.numero = s.match.numero;
  b.tireur1 = c1;
  b.tireur2 = c2;
  b.resultat1 = nieme(liste, M_RESULTAT1);
  b.resultat2 = nieme(liste, M_RESULTAT2);
  b.statut1 = lu ? statut1 : std::string();
  b.statut2 = lu ? statut2 : std::string();
  b.cartons1 = nieme(liste, POS_CARTONS_1);
  b.cartons2 = nieme(liste, POS_CARTONS_2);
  b.piste = get_prop_texte(match, sym("piste_no"));
  b.heure = get_prop_texte(match, sym("heure"));
  xml_match(b);
}

// Sends the stored table bout to the live page.
void envoyer_live_tableau(const EtatSaisie& s, Alo* match, Alo* liste, Alo* c1, Alo* c2,
                          const std::string& statut1, const std::string& statut2) {
  Alo* e = enregistrement_live();
  incr_compte(e);
  poser_prop(e, "piste", get_prop(match, sym("piste_no")));
  poser_prop(e, "tableau", s.match.nom);
  poser_prop(e, "numero", IntToEnt(s.match.numero));
  poser_prop(e, "tireur1", c1);
  poser_prop(e, "tireur2", c2);
  poser_prop(e, "resultat1", nieme(liste, M_RESULTAT1));
  poser_prop(e, "resultat2", nieme(liste, M_RESULTAT2));
  poser_prop(e, "statut1", statut1.empty() ? nullptr : StrToSym(statut1));
  poser_prop(e, "statut2", statut2.empty() ? nullptr : StrToSym(statut2));
  poser_prop(e, "vainqueur", nieme(liste, M_VAINQUEUR));
  poser_prop(e, "cartons1", nieme(liste, POS_CARTONS_1));
  poser_prop(e, "cartons2", nieme(liste, POS_CARTONS_2));
  suites_installees.envoyer_match_live(e);
  dereferencer(e);
}

}  // namespace

bool memoriser_match(EtatSaisie& s) {
  if (!s.match.valide || !s.match.match) return true;
  Alo* match = s.match.match;
  Alo* liste = s.match.liste;
  Alo* tableau = s.match.tableau;
  Instantane avant(liste);
  // The competitors' statuses as they were, put back with the list when the store fails.
  struct StatutAvant {
    Alo* competiteur;
    Alo* statut;
    Alo* medical;
  };
  std::vector<StatutAvant> statuts_avant;
  for (int p : {M_TIREUR1, M_TIREUR2}) {
    Alo* c = nieme(liste, p);
    if (est_competiteur(c))
      statuts_avant.push_back({c, get_prop(c, sym("status")), get_prop(c, sym("medical"))});
  }
  try {
    bool en_cours = s.en_cours;
    if (!s.cartons_seuls) poser_arbitres_piste_heure(s, match);
    if (s.sorte == sym("arbitre") || s.sorte == sym("piste")) return true;

    Alo* c1 = nieme(liste, M_TIREUR1);
    Alo* c2 = nieme(liste, M_TIREUR2);
    std::string statut1, statut2;
    bool lu = false;
    if (!s.scores_fermes && !s.cartons_seuls) {
      lu = true;
      const int limite = touches_limite_tableau();
      const ScoreLu a = lire_score_tableau(s.score1, limite),
                    b = lire_score_tableau(s.score2, limite);
      Alo* vainqueur = nullptr;
      if (!decider_vainqueur_tableau(match, a, b, c1, c2, limite, en_cours, vainqueur))
        return false;
      // Written from here on.
      poser_score_tableau(match, liste, a, b, c1, c2, vainqueur, statut1, statut2);
    }
    // Cards all zero make no slot where there is none (a cleared match stays cut short).
    auto nuls = [](const Cartons& c) {
      return !c.jaune && !c.rouge && !c.noir && !c.p_jaune && !c.p_rouge && !c.p_noir && !c.coach;
    };
    if (!nuls(s.cartons1) || consp(nieme(liste, POS_CARTONS_1)))
      maj_cartons_coach(c1, liste, POS_CARTONS_1, s.cartons1);
    if (!nuls(s.cartons2) || consp(nieme(liste, POS_CARTONS_2)))
      maj_cartons_coach(c2, liste, POS_CARTONS_2, s.cartons2);
    put_prop(match, nouveau_decimal(maintenant()), sym("DateModif"));
    if (mode_auxiliaire()) envoyer_bout_xml(s, match, liste, c1, c2, lu, statut1, statut2);
    if (!propage_resultat(
            tableau, s.match.numero,
            get_prop(competition_courante(), sym("ImpressionImmediateMatch")) != nullptr))
      throw std::runtime_error("propage_resultat");
    remettre_en_cours(tableau);
    tableau_modifie(tableau, "memoriser_match");
    if (!s.cartons_seuls) crochets_tableaux().signaler_modification(s.match.nom, s.match.numero);
    if (!estAuxiliaireOuDiapo()) {
      crochets_tableaux().maj_match_gen(tableau, s.match.numero);
      const bool decide = nieme(liste, M_VAINQUEUR) != nullptr;
      if (decide != s.decide && suites_installees.etat_auxiliaires_change)
        suites_installees.etat_auxiliaires_change();
      if (!s.cartons_seuls && suites_installees.envoyer_match_live)
        envoyer_live_tableau(s, match, liste, c1, c2, statut1, statut2);
    }
    s.decide = nieme(liste, M_VAINQUEUR) != nullptr;
    return true;
  } catch (const std::exception& e) {
    // Nothing half-stored: the match list is put back and the entry stays as typed.
    avant.remettre(liste);
    for (const StatutAvant& a : statuts_avant)
      changer_statut_medical(a.competiteur, a.statut, a.medical);
    propage_resultat(tableau, s.match.numero, false);
    erreur_console("ERROR on exit of match entering | " + std::string(e.what()));
    attention(texte("erreur") + ": " + e.what());
    return false;
  }
}

// ---- pool bout ----

namespace {

// A pool bout being stored: its cells in the pool's grid (the higher place's, the lower's),
// its fencers and their places.
struct BoutPoule {
  Alo* poule;
  Alo* grille;
  int h, b;
  Alo* cellule1;
  Alo* cellule2;
  Alo* t1;
  Alo* t2;
};

// The outcome of a pool bout from the two scores read: r is 1 when the higher place wins, 2 the
// lower, -1 both out, 0 none, with the cells' status symbols; false (and told) when the scores
// cannot stand or the user gives up.
bool decider_bout_poule(const BoutPoule& p, const ScoreLu& a, const ScoreLu& d, int limite,
                        bool vide, bool recu, bool& en_cours, int& r, Alo*& sym1, Alo*& sym2) {
  if (a.statut && d.statut) {
    r = -1;
    sym1 = a.symbole;
    sym2 = d.symbole;
  } else if (a.statut) {
    r = 2;
    sym1 = a.symbole;
    sym2 = sym("xx");
  } else if (d.statut) {
    r = 1;
    sym1 = sym("xx");
    sym2 = d.symbole;
  } else if (!vide) {
    if (a.touches > limite || d.touches > limite) {
      attention(texte("score_trop_grand"));
      return false;
    }
    if ((a.victoire && d.victoire) || (a.victoire && a.touches < d.touches) ||
        (d.victoire && d.touches < a.touches)) {
      attention(texte("erreur"));
      return false;
    }
    if (!en_cours) {
      if (a.victoire || (!d.victoire && a.touches > d.touches))
        r = 1;
      else if (d.victoire || d.touches > a.touches)
        r = 2;
    }
  }
  if (r != 0) en_cours = false;
  if (!en_cours && !vide && r == 0) {
    attention(texte_maj("pas_vainqueur"));
    return false;
  }
  if (r > 0 && !recu) {
    bool garder = false;
    if (!confirmer_vainqueur(r == 1 ? p.t1 : p.t2, a.statut || d.statut, garder)) return false;
    if (garder) {
      r = 0;
      en_cours = true;
    }
  }
  return true;
}

// Brings the two fencers back into the pool: their withdrawal cells against every other
// fencer cleared, each kept in effacees to be put back if the store fails; true when any was.
bool ramener_dans_la_poule(const EtatSaisie& s, const BoutPoule& p,
                           std::vector<std::pair<Alo*, Instantane*>>& effacees) {
  bool toute_la_poule = false;
  const int n = longueur(s.bout.tireurs);
  for (int k = 0; k < n; ++k) {
    for (int idx : {p.h, p.b}) {
      for (Alo* c : {nieme(nieme(p.grille, idx), k), nieme(nieme(p.grille, k), idx)}) {
        if (!consp(c) || c == p.cellule1 || c == p.cellule2) continue;
        Alo* sy = car(c);
        if (sy == sym("a") || sy == sym("z") || sy == sym("f") || sy == sym("xx")) {
          effacees.emplace_back(c, new Instantane(c));
          poser_case_poule(c, nullptr, nullptr);
          toute_la_poule = true;
        }
      }
    }
  }
  return toute_la_poule;
}

// Writes the bout's two cells: victory and defeat, a bout under way, the statuses, or empty;
// the fencers not out back to normal, and an empty bout no longer under way.
void poser_cases_bout(const BoutPoule& p, const ScoreLu& a, const ScoreLu& d, int limite, bool vide,
                      bool en_cours, int r, Alo* sym1, Alo* sym2) {
  if (r > 0 && !a.statut && !d.statut) {
    Alo* gagnante = r == 1 ? p.cellule1 : p.cellule2;
    Alo* perdante = r == 1 ? p.cellule2 : p.cellule1;
    const int tg = r == 1 ? a.touches : d.touches;
    poser_case_poule(gagnante, tg == limite ? sym("v") : sym("w"), IntToEnt(tg));
    poser_case_poule(perdante, sym("d"), IntToEnt(r == 1 ? d.touches : a.touches));
  } else if (en_cours && !vide && !a.statut && !d.statut) {
    poser_case_poule(p.cellule1, sym("c"), IntToEnt(a.touches));
    poser_case_poule(p.cellule2, sym("c"), IntToEnt(d.touches));
  } else if (a.statut || d.statut) {
    poser_case_poule(p.cellule1, sym1, nullptr);
    poser_case_poule(p.cellule2, sym2, nullptr);
  } else {
    poser_case_poule(p.cellule1, nullptr, nullptr);
    poser_case_poule(p.cellule2, nullptr, nullptr);
  }
  if (!a.statut) changer_statut(p.t1, sym("normal"));
  if (!d.statut) changer_statut(p.t2, sym("normal"));
  if (vide) {
    tronquer(p.cellule1, 3);
    tronquer(p.cellule2, 3);
    put_prop(p.poule, nullptr, sym("en_cours"));
  }
}

// Sends the stored pool bout to the live page.
void envoyer_live_poule(const EtatSaisie& s, const BoutPoule& p, PortPoulesSaisie& port) {
  Alo* e = enregistrement_live();
  incr_compte(e);
  poser_prop(e, "piste", get_prop(p.poule, sym("piste_no")));
  poser_prop(e, "poule", IntToEnt(s.bout.poule));
  poser_prop(e, "numero", IntToEnt(port.numero_match_poule(p.poule, s.bout.haute, s.bout.basse)));
  poser_prop(e, "tireur1", p.t1);
  poser_prop(e, "tireur2", p.t2);
  poser_prop(e, "resultat1", nieme(p.cellule1, 1));
  poser_prop(e, "resultat2", nieme(p.cellule2, 1));
  poser_prop(e, "statut1", car(p.cellule1));
  poser_prop(e, "statut2", car(p.cellule2));
  poser_prop(e, "cartons1", nieme(p.cellule1, POS_CARTONS_CELLULE));
  poser_prop(e, "cartons2", nieme(p.cellule2, POS_CARTONS_CELLULE));
  suites_installees.envoyer_match_live(e);
  dereferencer(e);
}

}  // namespace

bool memoriser_match_poule(EtatSaisie& s) {
  if (!s.bout.valide || !s.bout.objet) return true;
  Alo* poule = s.bout.objet;
  PortPoulesSaisie& port = port_poules_saisie();
  Alo* grille = s.bout.grille ? s.bout.grille : port.grille_poule(poule);
  const int h = s.bout.haute - 1, b = s.bout.basse - 1;
  Alo* cellule1 = nieme(nieme(grille, h), b);
  Alo* cellule2 = nieme(nieme(grille, b), h);
  Alo* t1 = nieme(s.bout.tireurs, h);
  Alo* t2 = nieme(s.bout.tireurs, b);
  if (!consp(cellule1) || !consp(cellule2)) return true;
  const BoutPoule p{poule, grille, h, b, cellule1, cellule2, t1, t2};
  Instantane avant1(cellule1), avant2(cellule2);
  std::vector<std::pair<Alo*, Instantane*>> effacees;
  bool vide = false;
  bool toute_la_poule = false;
  try {
    if (!s.cartons_seuls) {
      vide = trim_espaces(s.score1).empty() && trim_espaces(s.score2).empty();
      const int limite = s.bout.touches > 0 ? s.bout.touches : 5;
      const ScoreLu a = lire_score_poule(s.score1, limite), d = lire_score_poule(s.score2, limite);
      bool en_cours = s.en_cours;
      int r = 0;  // 1 the higher place wins, 2 the lower, -1 both out, 0 none
      Alo* sym1 = nullptr;
      Alo* sym2 = nullptr;
      if (!decider_bout_poule(p, a, d, limite, vide, s.recu, en_cours, r, sym1, sym2)) return false;
      // Checked and confirmed: the bout is written from here on, and only now is a fencer
      // who was out brought back into the pool (his withdrawal cells cleared).
      if (!a.statut && !d.statut) {
        if (ramener_dans_la_poule(s, p, effacees)) toute_la_poule = true;
      } else {
        toute_la_poule = true;
      }
      poser_cases_bout(p, a, d, limite, vide, en_cours, r, sym1, sym2);
    }
    Cartons c1 = s.cartons1, c2 = s.cartons2;
    c1.p_jaune = c1.p_rouge = c1.p_noir = 0;
    c2.p_jaune = c2.p_rouge = c2.p_noir = 0;
    maj_cartons_coach(t1, cellule1, POS_CARTONS_CELLULE, c1);
    maj_cartons_coach(t2, cellule2, POS_CARTONS_CELLULE, c2);
    if (!vide) put_prop(poule, liste2(IntToEnt(h), IntToEnt(b)), sym("en_cours"));
    Alo* tour = bouts::tour_de_poules(s.bout.tour);
    if (tour) {
      put_prop(tour, sym("vrai"), sym("ModifWeb"));
      put_prop(tour, nouveau_decimal(maintenant()), sym("DateModif"));
    }
    port.marquer_modifie(poule, "saisie_match_pou");
    for (auto& e : effacees) delete e.second;
    effacees.clear();
    if (!estAuxiliaireOuDiapo() || ouvert_internet()) {
      if (suites_installees.maj_match_gen_poule)
        suites_installees.maj_match_gen_poule(poule, toute_la_poule ? -1 : h,
                                              toute_la_poule ? -1 : b);
      if (!s.cartons_seuls) {
        if (suites_installees.envoyer_match_live) envoyer_live_poule(s, p, port);
        if (!mode_auxiliaire()) port.maj_complete_poule(poule, tour, s.bout.poule);
        if (suites_installees.redessiner_poule) suites_installees.redessiner_poule(poule);
      }
    } else {
      if (!s.cartons_seuls && suites_installees.redessiner_poule)
        suites_installees.redessiner_poule(poule);
      port.ecrire_matchs_xml(poule, s.bout.poule, s.bout.haute, s.bout.basse);
    }
    return true;
  } catch (const std::exception& e) {
    avant1.remettre(cellule1);
    avant2.remettre(cellule2);
    for (auto& c : effacees) {
      c.second->remettre(c.first);
      delete c.second;
    }
    erreur_console("ERROR on exit of match entering | " + std::string(e.what()));
    attention(texte("erreur") + ": " + e.what());
    return false;
  }
}

bool valider_saisie(EtatSaisie& s) {
  const bool pool = s.sorte == sym("matchPoule");
  return pool ? memoriser_match_poule(s) : memoriser_match(s);
}

}  // namespace valdore
