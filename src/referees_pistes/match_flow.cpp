/*
 * Puts bouts on a piste, takes them off and moves them through their rounds, keeping the piste's
 * record (FichePiste) in step with the pool or table data. The launching functions find the next
 * bout and hand it to installer_match, which checks it, ends the running bout, fills the record
 * and displays it. terminer_match_piste is the reverse: it empties the record, after noting in
 * f.precedent the bout that match_precedent can bring back. en_phase_poules() decides between the
 * pool path and the table path. commande_fenetre_piste ties the window's command names to these
 * steps.
 */
#include "referees_pistes/match_flow.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_setup.h"
#include "referees_pistes/piste_substitutes.h"
#include "services/network_services.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/piste_queries.h"
#include "tables/propagation.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {
// Null, or a value that is not an integer, counts as 0.
int entier(Alo* v) {
  return v && v->genre() == Genre::entier ? static_cast<Entier*>(v)->valeur : 0;
}

std::string nom_nation(Alo* e) {
  std::string n = nom_prenom_texte(e);
  const std::string nat = get_prop_texte(e, sym("nation1"));
  return nat.empty() ? n : n + " " + nat;
}

// Whether the winner of match n of the table has started his next bout.
bool suite_commencee(Alo* tableau, int n) {
  // Matches 2k-1 and 2k feed match k of the next table: winners of 5 and 6 both go to match 3. One
  // score or a winner there is enough to count as started; without a destination table nothing can
  // have started.
  Alo* destination = tableau_destination(SorteTransfert::vainqueurs, tableau);
  if (!destination) return false;
  Alo* l = liste_match(match_no(destination, (n + 1) / 2));
  return nieme(l, M_RESULTAT1) || nieme(l, M_RESULTAT2) || nieme(l, M_VAINQUEUR);
}

// Splits at '&' and trims each part: "4 & 7" gives "4" and "7". Empty parts are kept, because
// piste_prevue_match pairs the parts with the orders by position.
std::vector<std::string> champs_et(const std::string& t) {
  std::vector<std::string> r;
  size_t debut = 0;
  for (;;) {
    const size_t p = t.find('&', debut);
    r.push_back(
        trim_espaces(t.substr(debut, p == std::string::npos ? std::string::npos : p - debut)));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  return r;
}
}  // namespace

// Handed out by reference so that the dureematch1 command can replace it. It serves bouts that
// have no clock of their own.
std::string& duree_match_defaut() {
  static std::string d = "03:00";
  return d;
}

// Takes the bout off the piste and clears every trace of it in the record. The bout is remembered
// only when element 4 of its list is set, and installer_match leaves that element null for a new
// pool bout; otherwise f.precedent keeps the earlier bout.
void terminer_match_piste(FichePiste& f, bool envoyer) {
  if (f.liste_match && nieme(f.liste_match, 4)) {
    // Starts from a blank value so that pool fields of an older bout do not linger beside a table
    // bout, or the reverse.
    f.precedent = MatchPrecedent{};
    f.precedent.numero = f.numero;
    if (f.tableau) {
      f.precedent.tableau = f.tableau;
      f.precedent.round = f.round;
    } else {
      f.precedent.numero_poule = f.numero_poule;
      f.precedent.i = f.i;
      f.precedent.j = f.j;
    }
  }
  // The fields copied into f.precedent are wiped from here on, so the copy has to be made first.
  f.tenir_liste(nullptr);
  f.numero = 0;
  f.tableau = f.objet_tableau = f.objet_match = nullptr;
  f.numero_poule = 0;
  f.poule = f.cellule_ij = f.cellule_ji = nullptr;
  f.tir1_suiv = f.tir2_suiv = nullptr;
  f.i = f.j = 0;
  f.place_haute = f.place_basse = f.ind_prem_eq = 0;
  f.libelle_cas.clear();
  afficher_installation(f, std::string(), envoyer, false);
  raz_cartons_piste(f);
  f.rafraichir();
}

// Returns true only when the bout is on the piste; each refusal goes through terminer_match_piste,
// so the piste is then left empty and not on its former bout. Mind the argument order: j comes
// before i and suiv2 before suiv1. i and j are places counted from 1.
bool installer_match(FichePiste& f, bool confirmer, Alo* tableau, int suiv2, int suiv1, int j,
                     int i, char lettre, int numero_poule, int numero) {
  const bool poules = en_phase_poules();
  if ((poules && numero_poule <= 0) || (!poules && !tableau)) {
    terminer_match_piste(f, true);
    return false;
  }
  // This may rewrite f.precedent, so a caller must not pass values read from it by reference.
  if (f.match_en_cours()) terminer_match_piste(f, true);
  // '?' keeps the letter already on the record, which is what going back to the previous bout
  // uses; a space does replace it.
  if (lettre != '?') f.lettre_cas = lettre;
  std::string chrono;
  if (poules) {
    Alo* p = get_poule(tour_courant(), numero_poule, "installe_ce_match");
    if (!p) {
      terminer_match_piste(f, true);
      return false;
    }
    if (get_prop_entier(p, sym("bloque")) > 0) {
      console_piste(0, "Start a match on piste " + f.nom + " : poule " +
                           std::to_string(numero_poule) + " is locked or checked");
      terminer_match_piste(f, true);
      return false;
    }
    Alo* feuille = get_prop(p, sym("les_tir_feuille"));
    // Places count from 1 and the lists from 0, hence the -1. cij holds the result of i against j
    // and cji the same bout seen from j, so both are needed.
    Alo* ci = nieme(feuille, i - 1);
    Alo* cj = nieme(feuille, j - 1);
    Alo* cij = cellule_poule(p, i - 1, j - 1);
    Alo* cji = cellule_poule(p, j - 1, i - 1);
    if (!ci || !cj || !cij || !cji) {
      terminer_match_piste(f, true);
      return false;
    }
    // A status other than null or c is treated as a finished bout, and reopening it needs the
    // operator's consent. With confirmer false it is installed without asking.
    Alo* statut = car(cij);
    if (statut && statut != sym("c") && confirmer &&
        !question_rouge(texte_maj("MatchTermine") + " :\r" + nom_nation(ci) + " : " +
                            AloToTexte(nieme(cij, 1)) + "\r" + nom_nation(cj) + " : " +
                            AloToTexte(nieme(cji, 1)) + "\r" + texte_maj("voulez-vousLeModifier"),
                        false)) {
      terminer_match_piste(f, true);
      return false;
    }
    f.numero_poule = numero_poule;
    f.numero = numero;
    f.poule = p;
    f.i = i;
    f.j = j;
    f.cellule_ij = cij;
    f.cellule_ji = cji;
    f.tir1_suiv = suiv1 > 0 ? nieme(feuille, suiv1 - 1) : nullptr;
    f.tir2_suiv = suiv2 > 0 ? nieme(feuille, suiv2 - 1) : nullptr;
    // A pool bout has no list of its own, so one is made from the two competitors and their
    // results. Table bouts below hold the match's own list instead, where a change goes straight
    // to the match.
    f.tenir_liste(liste5(ci, cj, nieme(cij, 1), nieme(cji, 1), nullptr));
    // A team pool: the team match of the two places, from the pool's grid of team matches.
    f.libelle_cas.clear();
    if (!est_individuelle()) {
      // The grid is addressed by the higher place, then the lower. For i = 2 and j = 5 the team
      // match is element (4, 1); ind_prem_eq is 1 because i is not the higher place, and the label
      // is "C1".
      f.place_haute = std::max(i, j);
      f.place_basse = std::min(i, j);
      f.ind_prem_eq = f.place_haute == i ? 0 : 1;
      f.objet_match = element_grille(grille_plus(p), f.place_haute - 1, f.place_basse - 1);
      f.libelle_cas = "C" + std::to_string(f.ind_prem_eq);
    }
    chrono = chrono_texte(nieme(cij, 8));
  } else {
    Alo* t = get_tableau(tableau);
    // An unknown table and an unknown match number both end in a null m, so a single test refuses
    // them.
    Alo* m = t ? match_no(t, numero) : nullptr;
    if (!m) {
      terminer_match_piste(f, true);
      return false;
    }
    Alo* l = liste_match(m);
    Alo* c1 = nieme(l, M_TIREUR1);
    Alo* c2 = nieme(l, M_TIREUR2);
    const std::string ref = AloToTexte(tableau) + " " + std::to_string(numero);
    if (get_prop_entier(m, sym("bloque")) > 0) {
      console_piste(
          0, "Start a match on piste " + f.nom + " : the match is locked or checked : " + ref);
      terminer_match_piste(f, true);
      return false;
    }
    bool installe = true;
    // An opponent marked as nobody means the match does not exist, while a null one is merely not
    // known yet. Both refuse the bout, with different messages.
    if (est_nobody(c1) || est_nobody(c2)) {
      console_piste(1, texte_maj("piste") + " " + f.nom + ", " + texte("existe_pas") + " " + ref);
      installe = false;
    } else if (!c1 || !c2) {
      console_piste(
          1, texte_maj("match_non_lance") + " (" + texte("piste") + " " + f.nom + ") " + ref);
      installe = false;
    } else if (nieme(l, M_VAINQUEUR)) {
      // Going back to a finished match clears its winner: the winner's next bout must not
      // have started, and the operator is asked first.
      if (suite_commencee(t, numero)) {
        console_piste(1, texte_maj("match_suivant_commence") + " " + ref);
        information(texte_maj("match_suivant_commence") + " " + ref);
        installe = false;
      } else if (confirmer &&
                 !question_rouge(texte_maj("MatchTermine") + " :\r" + nom_nation(c1) + " : " +
                                     AloToTexte(nieme(l, M_RESULTAT1)) + "\r" + nom_nation(c2) +
                                     " : " + AloToTexte(nieme(l, M_RESULTAT2)) + "\r" +
                                     texte_maj("voulez-vousLeModifier"),
                                 false)) {
        installe = false;
      }
    }
    if (!installe) {
      terminer_match_piste(f, true);
      return false;
    }
    // Reached only once the checks above have let the finished match through. The winner is
    // removed before propage_resultat runs, so that it works on a match without a winner.
    if (nieme(l, M_VAINQUEUR)) {
      poser(l, M_VAINQUEUR, nullptr);
      propage_resultat(t, numero, false);
    }
    f.tableau = tableau;
    f.objet_tableau = t;
    f.objet_match = m;
    f.numero = numero;
    // The competitors of a table match are always places 1 and 2.
    f.i = 1;
    f.j = 2;
    f.tenir_liste(l);
    chrono = chrono_texte(nieme(l, 14));
  }
  if (chrono.empty()) chrono = duree_match_defaut();
  // Only a warning on the console: the bout is installed all the same. lancer_match is where the
  // operator can still refuse.
  if (f.entite && get_prop(f.entite, sym("etatAPP")) != sym("waiting"))
    console_piste(0, "NEXT : " + texte("pas_attente") + " " + f.nom + " (warning)");
  fixer_mode_piste(f, true);
  afficher_installation(f, chrono, true, true);
  return true;
}

// The running bout has to be recorded first, and a failure there stops the launch with that bout
// untouched by the steps below. The question about an apparatus that is not waiting is asked only
// when demander is set.
void lancer_match(FichePiste& f, bool demander) {
  if (!enregistrerMatchTermine(f, demander, true)) return;
  if (f.entite && get_prop(f.entite, sym("etatAPP")) != sym("waiting") && demander &&
      !question_jaune(texte("pas_attente") + " " + f.nom + "\r" + texte_maj("lancer"), false))
    return;
  if (en_phase_poules())
    lancer_match_suivant_poule(f);
  else
    lancer_match_suivant(f, demander);
}

// The next bout is looked up by the piste's name. When none is found the reason goes to the
// console and the piste is emptied.
void lancer_match_suivant_poule(FichePiste& f) {
  MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, f.nom);
  if (m.numero <= 0 || !m.poule) {
    std::string t = texte_match_suivant(m.numero, f.nom, m.piste_avec_poules);
    // Drops up to four leading fields: "a|b|c|d|text" leaves "text". With fewer separators, what
    // follows the last one remains.
    for (int k = 0; k < 4; ++k) {
      const size_t p = t.find('|');
      if (p == std::string::npos) break;
      t.erase(0, p + 1);
    }
    console_piste(1, t);
    terminer_match_piste(f, true);
    return;
  }
  const char lettre = m.lettre.empty() ? ' ' : m.lettre[0];
  installer_match(f, true, nullptr, m.j_suivant, m.i_suivant, m.j, m.i, lettre, m.numero_poule,
                  m.numero);
}

// When the next match is not found or lacks a competitor, and demander is set, the operator may
// choose another match of this piste. Declining falls through to the normal path, where
// installer_match itself refuses an incomplete match.
void lancer_match_suivant(FichePiste& f, bool demander) {
  Alo* nom = nullptr;
  Alo* match = nullptr;
  bool utilisee = false;
  int numero = 0;
  const bool trouve = prochain_match_piste(f.nom, nom, match, utilisee, numero);
  if (demander && (!trouve || !match_a_deux_tireurs(liste_match(match)))) {
    Alo* en_cours = matchs_en_cours_piste(f.nom);
    std::vector<std::string> lignes;
    // Filled in step with lignes, so the index chosen in the list of texts also finds the table
    // and number here.
    std::vector<std::pair<Alo*, int>> matchs;
    for (Alo* c = en_cours; consp(c) && lignes.size() < 20; c = cdr(c)) {
      Alo* m = car(c);
      Alo* l = liste_match(m);
      lignes.push_back(get_prop_texte(m, sym("nomtab")) + " (" + get_prop_texte(m, sym("numero")) +
                       ") : " + nom_prenom_texte(nieme(l, 0)) + " / " +
                       nom_prenom_texte(nieme(l, 1)));
      matchs.emplace_back(get_prop(m, sym("nomtab")), get_prop_entier(m, sym("numero")));
    }
    // The lines and pairs are complete and no longer need the list's cells, so these are released
    // before the dialogs open.
    liberer_cellules(en_cours);
    if (!lignes.empty() &&
        question(texte_maj("MatchSuivant") + ", " + texte("match_non_lance") + "\r\r" +
                     texte_maj("autreMatch") + ", " + texte("piste") + " " + f.nom + " ?",
                 true)) {
      if (auto k = choix_parmi(texte_maj("autreMatch"), lignes, 0)) {
        nom = matchs[static_cast<size_t>(*k)].first;
        numero = matchs[static_cast<size_t>(*k)].second;
        installer_match(f, true, nom, 0, 0, 2, 1, ' ', 0, numero);
        return;
      }
    }
  }
  if (!trouve) {
    std::string t = texte_match_suivant_piste(f.nom, utilisee);
    size_t debut = 0;
    // Steps past five separators to keep only the sixth field: "a|b|c|d|e|text|g" gives "text". If
    // there are fewer than five, the whole text is shown.
    for (int k = 0; k < 5 && debut != std::string::npos; ++k) {
      debut = t.find('|', debut);
      if (debut != std::string::npos) ++debut;
    }
    if (debut != std::string::npos) {
      const size_t fin = t.find('|', debut);
      t = t.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    }
    console_piste(1, t);
    terminer_match_piste(f, true);
    return;
  }
  installer_match(f, true, nom, 0, 0, 2, 1, ' ', 0, numero);
}

// Returns false only when no bout is remembered; true does not mean that the bout was installed,
// since installer_match may still refuse it.
bool match_precedent(FichePiste& f, bool) {
  // A copy, because installer_match ends the running bout first and that can overwrite
  // f.precedent.
  const MatchPrecedent p = f.precedent;
  if (p.numero == 0) return false;
  // A stored winner is cleared by going back: always asked (installer_match refuses when
  // the winner's next bout has started).
  if (en_phase_poules())
    installer_match(f, true, nullptr, 0, 0, p.j, p.i, '?', p.numero_poule, p.numero);
  else
    installer_match(f, true, p.tableau, 0, 0, 2, 1, '?', 0, p.numero);
  return true;
}

// Finds the piste planned for a bout. A pool split into several orders lists its pistes separated
// by '&', the first for order a, the second for b: with "4&7", a bout found in order b gives "7".
// Without places, or with a single order, the whole text is returned, as it is for a bout found in
// no order. An order without a matching field gives an empty text.
std::string piste_prevue_match(Alo* objet, int i, int j) {
  const std::string piste = trim_espaces(get_prop_texte(objet, sym("piste_no")));
  Alo* ordres = get_prop(objet, sym("ordre_des_matches"));
  if (i <= 0 || j <= 0 || nb_ordres_poule(objet) <= 1 || !consp(ordres)) return piste;
  const std::vector<std::string> champs = champs_et(piste);
  const int n = nb_ordres_poule(objet);
  for (int k = 0; k < n && k < 10; ++k) {
    Alo* ordre = ordre_pour_lettre(ordres, std::string(1, static_cast<char>('a' + k)));
    bool trouve = false;
    // The order is a flat list read two by two: (1 4 2 5) means 1-4 then 2-5. A bout matches
    // whichever way round its places are given.
    for (Alo* b = ordre; consp(b) && consp(cdr(b)) && !trouve; b = cddr(b)) {
      const int a = entier(car(b)), d = entier(cadr(b));
      trouve = (a == i && d == j) || (a == j && d == i);
    }
    // The order obtained for each letter is released on every turn, before the possible return.
    liberer(ordre);
    if (trouve)
      return static_cast<size_t>(k) < champs.size() ? champs[static_cast<size_t>(k)]
                                                    : std::string();
  }
  return piste;
}

// Names are compared without regard to case or outer spaces. On a mismatch the operator decides
// whether to go on; the second question only changes how the next match is chosen and has no
// effect on the result.
bool verifier_piste_match(FichePiste& f, Alo* objet, int i, int j) {
  const std::string prevue = piste_prevue_match(objet, i, j);
  if (minuscule_trim(prevue) == minuscule_trim(f.nom)) return true;
  if (!question(texte("prevuAilleurs") + " " + prevue, false)) return false;
  if (f.mode_suivant != "Manuel" && question(texte_maj("suivantManuel"), true))
    f.mode_suivant = "Manuel";
  return true;
}

void remettre_match_a_zero(FichePiste& f) {
  if (!f.liste_match) return;
  set_nieme(f.liste_match, 2, IntToEnt(-1));
  maj_etat_match(f, false, true);
  // terminer_match_piste sets f.poule to null, so the pool is kept aside for the steps that
  // follow.
  Alo* p = f.poule;
  terminer_match_piste(f, true);
  if (p) {
    est_poule_commencee(p);
    if (Alo* tour = tour_de_poules_no(tour_courant())) put_prop(tour, sym("vrai"), sym("ModifWeb"));
  }
}

// Does nothing on the last round or when no round is set. The number is raised before the scores
// are written, so functions that read f.round already see the new round.
void RoundSuivant(FichePiste& f) {
  if (!(f.round > 0 && f.round < borne_rounds())) return;
  ++f.round;
  if (!est_individuelle()) {
    if (f.poule) {
      set_nieme(f.cellule_ij, 3, nullptr);
      set_nieme(f.cellule_ji, 3, nullptr);
    } else {
      set_nieme(f.liste_match, 7, nullptr);
      set_nieme(f.liste_match, 8, nullptr);
    }
    raz_cartons_piste(f);
    maj_scores_assaut(f, nieme(f.liste_match, 2), nieme(f.liste_match, 3));
  }
  fixer_round_match(f);
  afficher_match_piste(f, false);
  afficher_round_piste(f, f.round);
}

// For teams, the scores of the round being left are blanked while f.round still names it; only
// then does the number go down. This is the opposite order to RoundSuivant.
void round_precedent(FichePiste& f) {
  if (f.round <= 1) return;
  if (!est_individuelle()) maj_scores_assaut(f, nullptr, nullptr);
  --f.round;
  fixer_round_match(f);
  if (!est_individuelle() && f.objet_match) {
    // The relay scores are read for the round just reached. They are put on the piste unless it is
    // automatic and not connected by IP, in which case the scores already in the bout's list are
    // stored for that round.
    Alo* s1 = score_relais(f, 0, f.round);
    Alo* s2 = score_relais(f, 1, f.round);
    if (f.automatique && !piste_connectee_ip(f))
      maj_scores_assaut(f, nieme(f.liste_match, 2), nieme(f.liste_match, 3));
    else
      fixer_scores_piste(f, s1, s2);
  }
  afficher_match_piste(f, false);
  afficher_round_piste(f, f.round);
}

// The target is the digit in second place of a two-character label: "R3" leads to round 3. Any
// other label leaves the target at the current round, so nothing moves.
void aller_au_round(FichePiste& f, bool rafraichir) {
  int cible = f.round;
  if (f.libelle_round.size() == 2 && f.libelle_round[1] >= '0' && f.libelle_round[1] <= '9')
    cible = f.libelle_round[1] - '0';
  // An apparatus may send a round beyond the format's bound, or 0: held within the bound so
  // that stepping towards it ends.
  cible = std::clamp(cible, 1, borne_rounds());
  if (cible == f.round || f.round <= 0) return;
  if (est_individuelle()) {
    f.round = cible;
    fixer_round_match(f);
    afficher_match_piste(f, false);
  } else {
    // Teams go one round at a time because each step also handles scores, and cards when going
    // forward; an individual bout can jump. The loop also ends if a step leaves the round
    // unchanged.
    for (int garde = 0; garde < 2 * borne_rounds() && f.round != cible; ++garde) {
      const int avant = f.round;
      if (f.round < cible)
        RoundSuivant(f);
      else
        round_precedent(f);
      if (f.round == avant) break;
    }
  }
  if (rafraichir) f.rafraichir();
}

// The round is adopted before the state is updated, so that the score is taken under the right
// round. Manual pistes and those connected by IP are left alone. The display is not refreshed
// here.
void adopter_score_appareil(FichePiste& f) {
  if (!f.automatique || piste_connectee_ip(f)) return;
  aller_au_round(f, false);
  maj_etat_match(f, false, true);
}

void fixer_mode_match_suivant(FichePiste& f, const std::string& mode) { f.mode_suivant = mode; }

bool& diffusion_askipconfig() {
  static bool oui = true;
  return oui;
}

namespace {
std::string& annonce_gardee() {
  static std::string a;
  return a;
}
// The code of the running bout for the entry window: the table match, or the pool bout by
// its higher and lower place.
std::string code_saisie(const FichePiste& f) {
  // The higher place goes first whichever way the bout is installed: i = 2 and j = 5 give the code
  // for 5 then 2.
  if (f.tableau) return code_match(f.tableau, f.numero);
  return code_match_poule(f.numero_poule, std::max(f.i, f.j), std::min(f.i, f.j));
}
}  // namespace

const std::string& derniere_annonce_pistes() { return annonce_gardee(); }

// force ignores the setting and also tells the user when there is no port; an ordinary call then
// returns silently.
void diffuser_askipconfig(bool force) {
  if (!force && !diffusion_askipconfig()) return;
  const int port = services_reseau().port_udp();
  if (port < 0) {
    if (force) information(texte("pas_de_port"));
    return;
  }
  annonce_gardee() = annonce_pistes(services_reseau().premiere_ip_locale(), port, nom_ordinateur(),
                                    !estAuxiliaireOuDiapo(), id_reseau_courant());
  // An empty announcement stops the broadcast. The message sent below carries only the port; the
  // announcement itself is kept for derniere_annonce_pistes.
  if (annonce_gardee().empty()) return;
  const std::string m = "|VLD1|ASKIPCONFIG|" + std::to_string(port) + "|";
  services_reseau().diffuser_udp(port, m);
  // The message also goes to ports 50100 to 50110, skipping the one already served. With port
  // 50103 that makes 11 sends, with a port outside the range 12.
  for (int p = 50100; p <= 50110; ++p)
    if (p != port) services_reseau().diffuser_udp(p, m);
}

// Returns true when the name is known, even if the command was declined or had nothing to do, and
// false otherwise. Branches that return early skip the refresh at the end.
bool commande_fenetre_piste(FichePiste& f, const std::string& nom) {
  if (nom == "connexion1") {
    reconfigurer_port_piste(f, false, 'o', true);
    return true;
  }
  if (nom == "deconnexion1") {
    reconfigurer_port_piste(f, false, 'n', true);
    terminer_match_piste(f, false);
    return true;
  }
  if (nom == "Parametrage1") {
    parametrer_fenetre_piste(f);
    return true;
  }
  if (commande_remplacant(f, nom)) return true;
  if (nom == "MatchSuivant1" || nom == "BtnMatchSuiv") {
    lancer_match(f, true);
  } else if (nom == "BtnFinMatch" || nom == "ArretEnTerminant1") {
    // The bout leaves the piste only if its result could be recorded; otherwise it stays in place.
    if (enregistrerMatchTermine(f, true, false)) terminer_match_piste(f, false);
    if (nom == "ArretEnTerminant1") information(texte("reset_possible"));
  } else if (nom == "ArretlaisseEncours1") {
    // Nothing is recorded or reset in this branch; the record simply lets go of the bout.
    terminer_match_piste(f, false);
    information(texte("utiliser_next") + "\r" + texte("reset_possible"));
  } else if (nom == "ArretEnAnnulant1") {
    remettre_match_a_zero(f);
    information(texte("reset_possible"));
  } else if (nom == "Arretmatchparabandon1") {
    // The withdrawal is typed into the entry window on this bout.
    if (f.match_en_cours())
      saisir_match(sym(f.tableau ? "match" : "matchPoule"), false, code_saisie(f));
    terminer_match_piste(f, false);
    information(texte("reset_possible"));
  } else if (nom == "MenuCartonsSaisie") {
    if (!f.match_en_cours()) return true;
    // The cards are typed into the entry window, so they must be brought back to the piste and
    // displayed before the state is stored.
    saisir_match(sym(f.tableau ? "match" : "matchPoule"), f.cartons_manuels, code_saisie(f));
    cartons_vers_piste(f);
    afficher_cartons_piste(f);
    enregistrer_etat_match(f, true, true, false, false, 0, "");
  } else if (nom == "Matchprcdent1") {
    if (!est_individuelle()) return true;
    // Going back is refused as soon as either side has scored.
    if (entier(nieme(f.liste_match, 2)) > 0 || entier(nieme(f.liste_match, 3)) > 0) return true;
    if (!match_precedent(f, false)) fixer_mode_piste(f, false);
  } else if (nom == "RoundSuivant1") {
    // Repeats the test made in RoundSuivant so that the state is stored only when the round really
    // moves.
    if (f.round > 0 && f.round < borne_rounds()) {
      RoundSuivant(f);
      enregistrer_etat_match(f, true, true, true, false, 0, "");
    }
  } else if (nom == "RoundPrecedent1") {
    if (f.round >= 2) {
      round_precedent(f);
      enregistrer_etat_match(f, true, true, true, false, 0, "");
    }
  } else if (nom == "BtnManuAuto") {
    // The mode is switched first: adopter_score_appareil acts only if the piste has just become
    // automatic.
    basculer_mode_piste(f);
    adopter_score_appareil(f);
  } else if (nom == "Matchsuivantmanuel1") {
    fixer_mode_match_suivant(f, "Manuel");
  } else if (nom == "Matchsuivantautomatique1") {
    fixer_mode_match_suivant(f, "Automatique");
  } else if (nom == "Matchsuivantautosansnext1") {
    fixer_mode_match_suivant(f, "automatiqueSansNext");
  } else if (nom == "passercartonsmanuel1") {
    f.cartons_manuels = true;
  } else if (nom == "passercartonsauto1") {
    f.cartons_manuels = false;
  } else if (nom == "InverserLestireurs1") {
    if (piste_connectee_ip(f)) return true;
    // Only the side flag changes; the display and the match state are then brought into line with
    // it.
    f.inverse = !f.inverse;
    afficher_match_piste(f, false);
    maj_etat_match(f, false, true);
  } else if (nom == "AutreMatchMemePouTab1" || nom == "PasserAutreMatchAutrePouTab") {
    if (!enregistrerMatchTermine(f, true, true)) return true;
    if (en_phase_poules()) {
      // The pool comes from the remembered bout, not from the running fields, so the command stops
      // here when no pool bout is remembered.
      const int n = f.precedent.numero_poule;
      Alo* p = n > 0 ? get_poule(tour_courant(), n, "PasserAutreMatchAutrePouTabClick") : nullptr;
      if (!p) return true;
      const int k = longueur(get_prop(p, sym("les_tir_feuille")));
      std::vector<std::string> lignes;
      std::vector<std::pair<int, int>> places;
      // Lists each pair once, lower place first: four competitors give 1-2, 1-3, 1-4, 2-3, 2-4 and
      // 3-4. places follows the same order, so the chosen line indexes it directly.
      for (int a = 1; a <= k; ++a)
        for (int b = a + 1; b <= k; ++b) {
          lignes.push_back(std::to_string(a) + "-" + std::to_string(b));
          places.emplace_back(a, b);
        }
      if (auto c = choix_parmi(texte_maj("Choixmatch"), lignes, 0)) {
        auto [a, b] = places[static_cast<size_t>(*c)];
        if (verifier_piste_match(f, p, a, b))
          installer_match(f, true, nullptr, 0, 0, b, a, ' ', n, numero_match_poule(p, a, b));
      }
    } else {
      Alo* t = f.precedent.tableau;
      Alo* objet = t ? get_tableau(t) : nullptr;
      if (!objet) return true;
      std::vector<std::string> lignes;
      const int n = longueur(matches_tableau(objet));
      for (int k = 1; k <= n; ++k) lignes.push_back(std::to_string(k));
      if (auto c = choix_parmi(texte_maj("Choixmatch"), lignes, 0)) {
        // The choice counts from 0 and matches from 1, so the first line is match 1. The zero
        // places passed next make the check use the match's own piste as it stands.
        Alo* m = match_no(objet, *c + 1);
        if (verifier_piste_match(f, m, 0, 0))
          installer_match(f, true, t, 0, 0, 2, 1, ' ', 0, *c + 1);
      }
    }
  } else if (nom == "dureematch1") {
    std::string r = duree_match_defaut();
    std::string b, c;
    bool confirme = false;
    lire_champs_gen("string", "", texte_maj("duree") + "/" + texte_maj("match") + " : ", confirme,
                    r, b, "", 300);
    if (confirme) {
      // The entry is parsed and written back in the program's clock format. If it cannot be
      // parsed, the former duration stays.
      Alo* ch = lire_temps('C', r);
      if (ch) duree_match_defaut() = chrono_texte(ch);
      liberer(ch);
    }
  } else {
    return false;
  }
  f.rafraichir();
  return true;
}

}  // namespace valdore
