// The piste's live state written into the running bout: scores, cards, priority, round,
// lamps, sides and chrono into the table match list or the two pool cells; the end of the
// bout with its winner stored in the pool or the table.
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste_state.h"
#include "services/web_services.h"
#include "tables/bout_results.h"
#include "tables/match_codes.h"
#include "tables/propagation.h"
#include "tables/result_xml.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace valdore {

namespace {
// Milliseconds divided by 86,400,000 give a time counted in days, so half a day (43,200,000 ms)
// counts as 0.5; DateModif is stored in this unit.
double maintenant() {
  return static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
}
// Null and non-integer values both read as 0, so a missing score looks like a score of 0; callers
// that must tell them apart test the pointer as well.
int entier(Alo* v) {
  return v && v->genre() == Genre::entier ? static_cast<Entier*>(v)->valeur : 0;
}
// Reads the leading digits and stops at the first other character: "12a" gives 12, while "" and
// "-3" give 0.
int entier_de(const std::string& t) {
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    // Tested before the multiplication, so n is at most 100000 when it grows and the result stays
    // below 1,000,010, well within an int.
    if (n > 100000) break;
    n = n * 10 + (c - '0');
  }
  return n;
}
// The last time this station sent a running bout to the main computer (0: never).
double& derniere_envoi(FichePiste& f) {
  // The first lookup for a piste inserts 0. References into a std::map stay valid when other
  // entries are added, so the caller can keep this one and write the new time through it.
  static std::map<const FichePiste*, double> m;
  return m[&f];
}
// The position of an element in the list, the list made long enough.
void poser_liste(Alo*& l, int n, Alo* v) { set_nieme(l, n, v); }

// Writes the card pair (and for tables the penalty counts) of one competitor when it differs.
void cartons_competiteur(FichePiste& f, int position_liste, Alo* cellule, const std::string& jaune,
                         const std::string& rouge, const std::string& pj, const std::string& pr,
                         const std::string& pn, int cote_competiteur, bool& change, int& cote,
                         std::string& evenement) {
  // A pool bout keeps its cards at position 3 of the competitor's own cell, a table bout at
  // position 7 or 8 of the match list.
  Alo* cartons = f.poule ? nieme(cellule, 3) : nieme(f.liste_match, position_liste);
  const int y = entier_de(jaune), r = entier_de(rouge);
  if (consp(cartons) && nieme_entier(cartons, 0) == y && nieme_entier(cartons, 1) == r) return;
  change = true;
  if (!consp(cartons)) {
    // The new list is hung in its place first and filled afterwards by set_nieme, so the writes
    // below act on the stored list.
    cartons = liste1(IntToEnt(0));
    if (f.poule)
      set_nieme(cellule, 3, cartons);
    else
      poser_liste(f.liste_match, position_liste, cartons);
  }
  // A side already set by a score change keeps its event. If the cards of both competitors change,
  // the first call claims the side and the second leaves it alone.
  if (cote == 0) {
    cote = cote_competiteur;
    evenement = "-";
  }
  set_nieme(cartons, 0, IntToEnt(y));
  set_nieme(cartons, 1, IntToEnt(r));
  // Penalty counts go to positions 3 to 5 of the card list for table bouts; pool cells hold just
  // the yellow and red values.
  if (!f.poule) {
    set_nieme(cartons, 3, IntToEnt(entier_de(pj)));
    set_nieme(cartons, 4, IntToEnt(entier_de(pr)));
    set_nieme(cartons, 5, IntToEnt(entier_de(pn)));
  }
}

// Stores a value at the position of the match list (and of the pool cells) when it differs.
bool poser_si_different(Alo*& l, int n, Alo* v) {
  // The result tells the caller whether to copy the value into the two pool cells as well.
  if (egal_alo(nieme(l, n), v)) return false;
  set_nieme(l, n, v);
  return true;
}

// Whether the pool's order of bouts holds places i, j in that order.
bool dans_l_ordre_des_matchs(Alo* poule, int i, int j) {
  // The order is a flat list of places read two by two: (1 4 2 5) means 1 against 4, then 2
  // against 5. Asked for 4 and 1, the first pair matches in reverse and the answer is false; a
  // pair that isn't found also gives false.
  Alo* ordre = ordre_des_matches_de(poule, "*");
  bool r = false;
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
    const int a = EntToInt(car(c)), b = EntToInt(cadr(c));
    if ((a == i && b == j) || (a == j && b == i)) {
      r = a == i;
      break;
    }
  }
  // The list is released here, so nothing taken from it may outlive this point; the answer is
  // already a plain bool.
  liberer(ordre);
  return r;
}

// The live record of the bout for the web, with the keys of the bout entry's records: the
// piste, the pool (and its bout number pool x 100 + higher place x 10 + lower place) or the
// table and its match number, both competitors with their scores, cards and the winner, the
// order flag; while the bout runs also the sides, priority, lamps, chrono, round and, in
// team matches, the fencers of the relay bout.
void enregistrement_live(FichePiste& f, bool fini) {
  if (!f.liste_match) return;
  // A stored pool bout goes as the bout entry sends it, from the pool's grid.
  if (fini && f.poule) {
    // The result is read from the pool, so the final scores must be in both cells before this
    // call; enregistrerMatchTermine writes them first.
    maj_match_depuis_grille(f.poule, f.numero_poule, f.i, f.j);
    return;
  }
  Alo* e = creer_objet();
  // This reference is the one given back by dereferencer after sending; a new early return in
  // between would have to release it too.
  incr_compte(e);
  put_prop(e, new Chaine(f.nom), sym("piste"));
  Alo* c1 = nieme(f.liste_match, 0);
  Alo* c2 = nieme(f.liste_match, 1);
  if (f.tableau) {
    put_prop(e, f.tableau, sym("tableau"));
    put_prop(e, IntToEnt(f.numero), sym("numero"));
    put_prop(e, sym("vrai"), sym("ordre"));
  } else {
    put_prop(e, IntToEnt(f.numero_poule), sym("poule"));
    // Places 2 and 5 of pool 3 give 3 x 100 + 5 x 10 + 2 = 352, whichever of them is competitor 1;
    // the order flag below carries the direction.
    put_prop(e, IntToEnt(f.numero_poule * 100 + std::max(f.i, f.j) * 10 + std::min(f.i, f.j)),
             sym("numero"));
    put_prop(e, dans_l_ordre_des_matchs(f.poule, f.i, f.j) ? sym("vrai") : nullptr, sym("ordre"));
  }
  put_prop(e, c1, sym("tireur1"));
  put_prop(e, c2, sym("tireur2"));
  put_prop(e, nieme(f.liste_match, 2), sym("resultat1"));
  put_prop(e, nieme(f.liste_match, 3), sym("resultat2"));
  put_prop(e, nieme(f.liste_match, 4), sym("vainqueur"));
  // Cards are read from where cartons_competiteur puts them: the match list for a table, the
  // competitor's own cell for a pool.
  put_prop(e, f.tableau ? nieme(f.liste_match, 7) : nieme(f.cellule_ij, 3), sym("cartons1"));
  put_prop(e, f.tableau ? nieme(f.liste_match, 8) : nieme(f.cellule_ji, 3), sym("cartons2"));
  put_prop(e, IntToEnt(f.inverse ? 1 : 0), sym("inverse"));
  // A finished bout is sent with round 0, and a negative round is raised to 0.
  put_prop(e, IntToEnt(fini ? 0 : std::max(f.round, 0)), sym("round"));
  if (!fini) {
    put_prop(e, IntToEnt(entier_de(f.priorite)), sym("priorite"));
    put_prop(e, new Chaine(f.chrono), sym("chrono"));
    // Competitor 1's lamp and white are those of his side.
    const bool droite1 = !f.inverse;
    put_prop(e, new Chaine(droite1 ? f.lampe_verte : f.lampe_rouge), sym("lampe1"));
    put_prop(e, new Chaine(droite1 ? f.lampe_rouge : f.lampe_verte), sym("lampe2"));
    put_prop(e, new Chaine(droite1 ? f.blanche_d : f.blanche_g), sym("blanche1"));
    put_prop(e, new Chaine(droite1 ? f.blanche_g : f.blanche_d), sym("blanche2"));
    // The piste's entity holds the two people on the strip. When they are the very objects of the
    // match list, the relay keys would add nothing and are left out.
    if (f.entite &&
        (c1 != get_prop(f.entite, sym("entite1")) || c2 != get_prop(f.entite, sym("entite2")))) {
      put_prop(e, get_prop(f.entite, sym("entite1")), sym("relais1"));
      put_prop(e, get_prop(f.entite, sym("entite2")), sym("relais2"));
    }
  }
  services_web().envoyer_match_live(e);
  dereferencer(e);
}

// Both hooks are optional, and an unset one is skipped. A bout belongs to a pool or to a table, so
// normally one of the two calls runs.
void redessiner(FichePiste& f) {
  if (f.poule && suites_piste().redessiner_poule) suites_piste().redessiner_poule(f.poule);
  if (f.objet_tableau && suites_piste().rafraichir_match)
    suites_piste().rafraichir_match(f.objet_tableau, f.numero);
}
}  // namespace

// Passes change as false, so the bout is recorded only if the update itself finds a difference.
void memoriser_etat_match(FichePiste& f) { maj_etat_match(f, true, false); }

// Brings the match list in line with the piste: clears an old winner, resets or compares the
// scores, lets etat_match_courant store the rest, then redraws. The change flag, side and event
// gathered on the way decide whether the bout is recorded and what is passed on.
void maj_etat_match(FichePiste& f, bool depuis_saisie, bool change) {
  if (!f.liste_match) return;
  std::string evenement;
  int cote = 0;
  bool raz = false;
  // A stored winner is cleared: the bout runs again.
  if (nieme(f.liste_match, 4)) {
    set_nieme(f.liste_match, 4, nullptr);
    change = true;
  }
  // A stored score of -1 on either side asks for a reset. Both scores are emptied and the list or
  // cells cut back, which drops cards, priority, round, lamps, sides and chrono;
  // etat_match_courant then writes them again from the piste.
  if (entier(nieme(f.liste_match, 2)) == -1 || entier(nieme(f.liste_match, 3)) == -1) {
    set_nieme(f.liste_match, 2, nullptr);
    set_nieme(f.liste_match, 3, nullptr);
    if (f.poule) {
      for (Alo* c : {f.cellule_ij, f.cellule_ji}) {
        poser_case_poule(c, nullptr, nullptr);
        tronquer(c, 3);
      }
    } else {
      tronquer(f.liste_match, 7);
    }
    if (f.objet_match) put_prop(f.objet_match, nullptr, sym("scores"));
    change = true;
    raz = true;
  } else {
    // A negative piste score is corrected in the record itself and counts as a change.
    if (f.score_droite < 0) f.score_droite = 0, change = true;
    if (f.score_gauche < 0) f.score_gauche = 0, change = true;
    // Scores arrive by side and are stored by competitor. With right 5 and left 3, competitor 1
    // has 5 normally and 3 when the sides are inverted.
    const int s1 = f.inverse ? f.score_gauche : f.score_droite;
    const int s2 = f.inverse ? f.score_droite : f.score_gauche;
    const int valeurs[2] = {s1, s2};
    for (int k = 0; k < 2; ++k) {
      Alo* ancien = nieme(f.liste_match, 2 + k);
      // The pointer test matters at the start of a bout: a missing score reads as 0, and without
      // the test a real 0 would never be stored.
      if (ancien && entier(ancien) == valeurs[k]) continue;
      // Going from 4 to 5 gives "T" and from 5 to 4 gives "CT"; a missing score becoming 0 is
      // stored without an event. If both scores moved, competitor 2 is the side reported.
      if (valeurs[k] != entier(ancien)) {
        cote = k + 1;
        evenement = valeurs[k] < entier(ancien) ? "CT" : "T";
      }
      set_nieme(f.liste_match, 2 + k, IntToEnt(valeurs[k]));
      if (f.poule)
        poser_case_poule(k == 0 ? f.cellule_ij : f.cellule_ji, sym("c"), IntToEnt(valeurs[k]));
      if (f.entite) put_prop(f.entite, IntToEnt(valeurs[k]), sym(k == 0 ? "score1" : "score2"));
      change = true;
    }
    // In team matches the running score is also kept for the current relay, provided the round
    // lies between 1 and borne_rounds().
    if (!est_individuelle() && f.objet_match && f.round > 0 && f.round <= borne_rounds()) {
      if (entier(score_relais(f, 0, f.round)) != s1 || entier(score_relais(f, 1, f.round)) != s2 ||
          !score_relais(f, 0, f.round)) {
        maj_scores_assaut(f, IntToEnt(s1), IntToEnt(s2));
        change = true;
      }
    }
  }
  etat_match_courant(f, change, cote, evenement);
  redessiner(f);
  // Redrawing happens on each update, but recording needs a numbered bout and a change.
  if (f.numero > 0 && change) enregistrer_etat_match(f, true, true, true, raz, cote, evenement);
  (void)depuis_saisie;
}

// Stores everything but the scores. Of these values only the cards raise the change flag: a new
// priority, round, lamp, side or chrono is written to the list, yet alone it doesn't make
// maj_etat_match record the bout.
void etat_match_courant(FichePiste& f, bool& change, int& cote, std::string& evenement) {
  if (!f.liste_match) return;
  try {
    const bool d1 = !f.inverse;  // competitor 1 on the right
    // With manual cards, the values already stored are kept and those on the piste are ignored.
    if (!f.cartons_manuels) {
      cartons_competiteur(f, 7, f.cellule_ij, d1 ? f.jaune_d : f.jaune_g,
                          d1 ? f.rouge_d : f.rouge_g, d1 ? f.pj_d : f.pj_g, d1 ? f.pr_d : f.pr_g,
                          d1 ? f.pn_d : f.pn_g, 1, change, cote, evenement);
      cartons_competiteur(f, 8, f.cellule_ji, d1 ? f.jaune_g : f.jaune_d,
                          d1 ? f.rouge_g : f.rouge_d, d1 ? f.pj_g : f.pj_d, d1 ? f.pr_g : f.pr_d,
                          d1 ? f.pn_g : f.pn_d, 2, change, cote, evenement);
    }
    int p = entier_de(f.priorite);
    // Priority comes by side, 1 for right and 2 for left. When inverted, 3 - p swaps the two, so
    // the list holds the competitor's number; 0 means nobody and stays 0.
    if (f.inverse && p > 0) p = 3 - p;
    if (poser_si_different(f.liste_match, 9, IntToEnt(p)) && f.poule) {
      set_nieme(f.cellule_ij, 4, IntToEnt(p));
      set_nieme(f.cellule_ji, 4, IntToEnt(p));
    }
    // The second test makes sure a missing round is written even if the numbers compare equal.
    if (nieme_entier(f.liste_match, 10) != f.round || !nieme(f.liste_match, 10))
      fixer_round_match(f);
    for (int k = 0; k < 2; ++k) {
      // True for the competitor on the right: competitor 1 when the sides are normal, competitor 2
      // when they are inverted.
      const bool droite = (k == 0) == d1;
      Alo* paire = liste2(IntToEnt(entier_de(droite ? f.lampe_verte : f.lampe_rouge)),
                          IntToEnt(entier_de(droite ? f.blanche_d : f.blanche_g)));
      if (!egal_alo(nieme(f.liste_match, 11 + k), paire)) {
        set_nieme(f.liste_match, 11 + k, paire);
        // The match list takes the pair itself, so the pool cell gets a copy and the two share no
        // list cells.
        if (f.poule) set_nieme(k == 0 ? f.cellule_ij : f.cellule_ji, 6, copylist(paire));
      } else {
        // An unchanged pair was never stored and is still owned here.
        liberer(paire);
      }
    }
    if (poser_si_different(f.liste_match, 13, IntToEnt(f.inverse ? 1 : 0)) && f.poule) {
      set_nieme(f.cellule_ij, 7, IntToEnt(f.inverse ? 1 : 0));
      set_nieme(f.cellule_ji, 7, IntToEnt(f.inverse ? 1 : 0));
    }
    // Times are compared as text, so the chrono is parsed only when it shows something new. If
    // parsing gives null, the list position is emptied while the pool cells keep their last time.
    if (chrono_texte(nieme(f.liste_match, 14)) != f.chrono) {
      Alo* c = lire_temps('C', f.chrono);
      set_nieme(f.liste_match, 14, c);
      if (f.poule && c) {
        set_nieme(f.cellule_ij, 8, c);
        set_nieme(f.cellule_ji, 8, c);
      }
    }
  } catch (const std::exception& e) {
    // The error is noted and not passed on: values stored before it remain, and the caller still
    // redraws and records.
    noter_exception_avalee("etat_match_courant: " + std::string(e.what()));
  }
}

// Writes without comparing, at position 10 of the list and position 5 of both pool cells. The
// match list must exist; etat_match_courant checks that before calling.
void fixer_round_match(FichePiste& f) {
  set_nieme(f.liste_match, 10, IntToEnt(f.round));
  if (f.poule) {
    set_nieme(f.cellule_ij, 5, IntToEnt(f.round));
    set_nieme(f.cellule_ji, 5, IntToEnt(f.round));
  }
}

// Choice 1 sends on a change, 2 after 10 seconds, 3 after 5 and 4 on each call; any other value
// sends only when forced. After 7.5 seconds without a change, choice 3 sends and choice 2 does
// not.
bool envoyer_au_principal_maintenant(int choix, bool forcer, bool etat_change, double secondes) {
  return forcer || (choix == 1 && etat_change) || (choix == 2 && secondes >= 10) ||
         (choix == 3 && secondes >= 5) || choix == 4;
}

// Passes the running bout on: to the main computer from an auxiliary station, to the network
// mirror from the others, then to the web. The last three arguments are accepted but not used.
void enregistrer_etat_match(FichePiste& f, bool change, bool etat_change, bool forcer, bool, int,
                            const std::string&) {
  if (!f.liste_match) return;
  if (mode_auxiliaire()) {
    const double maintenant_s =
        static_cast<double>(horloge().maintenant().en_millisecondes()) / 1000.0;
    double& dernier = derniere_envoi(f);
    // For a piste that has never sent, the last time is 0, so the elapsed time is the whole clock
    // reading and the timed choices send at once.
    if (envoyer_au_principal_maintenant(choix_envoi_principal(), forcer, etat_change,
                                        maintenant_s - dernier)) {
      dernier = maintenant_s;
      if (f.tableau) {
        BoutXml b;
        b.nom_tableau = f.tableau;
        b.match = f.objet_match;
        b.liste = f.liste_match;
        b.numero = f.numero;
        b.tireur1 = nieme(f.liste_match, 0);
        b.tireur2 = nieme(f.liste_match, 1);
        b.resultat1 = nieme(f.liste_match, 2);
        b.resultat2 = nieme(f.liste_match, 3);
        b.chrono = f.chrono;
        b.cartons1 = nieme(f.liste_match, 7);
        b.cartons2 = nieme(f.liste_match, 8);
        xml_match(b);
      } else if (f.poule && port_poules_saisie().ecrire_matchs_xml) {
        port_poules_saisie().ecrire_matchs_xml(f.poule, f.numero_poule, f.i, f.j);
      }
    }
  }
  // From here a state change counts as a change, so it also reaches the mirror, the date stamp and
  // the web.
  change = change || etat_change;
  // The network's mirror of the table match (the main computer's).
  if (change && f.objet_tableau && !estAuxiliaireOuDiapo())
    crochets_tableaux().maj_match_gen(f.objet_tableau, f.numero);
  // Done on each call, even when nothing changed.
  if (f.poule) marquer_match_en_cours(f.poule, f.lettre_cas, f.i, f.j);
  if (change && f.objet_match)
    put_prop(f.objet_match, nouveau_decimal(maintenant()), sym("DateModif"));
  if (change) enregistrement_live(f, false);
  if (etat_change) {
    if (f.objet_tableau) tableau_modifie(f.objet_tableau, "Piste.enregistrer_etat_match");
    if (f.poule) marquer_modifie(f.poule, "MAJ_match_ailleurs");
  }
}

// Closes the bout with its winner. It returns false when the user declines, or when demander is
// set and a tie has no priority; having no bout to close counts as success. The match list is
// first written after the questions, so a refusal leaves the bout as it was.
bool enregistrerMatchTermine(FichePiste& f, bool demander, bool terminer, bool envoyer) {
  if (!f.liste_match || f.numero == 0) return true;
  const int s1 = entier(nieme(f.liste_match, 2)), s2 = entier(nieme(f.liste_match, 3));
  Alo* c1 = nieme(f.liste_match, 0);
  Alo* c2 = nieme(f.liste_match, 1);
  Alo* vainqueur = nullptr;
  if (s1 == s2 && f.priorite_gardee == "0") {
    if (demander) {
      attention(texte_maj("EnregMatchEnCours") + "\r\n" + texte("pas_vainqueur"));
      return false;
    }
    const DateHeure t = horloge().maintenant();
    char hh[8];
    std::snprintf(hh, sizeof hh, "%02d:%02d", t.heure, t.minute);
    // Without questions, a tie with no priority is logged and still saved, with a null winner.
    console_piste(0, std::string(hh) + " " + texte("MatchSansVain") + " " + nom_prenom_texte(c1) +
                         " / " + nom_prenom_texte(c2));
  } else if (s1 == s2) {
    // The kept priority names a side: "1" is the right, which is competitor 1 unless the sides are
    // inverted, when it is competitor 2.
    const bool premier =
        (f.priorite_gardee == "1" && !f.inverse) || (f.priorite_gardee == "2" && f.inverse);
    vainqueur = premier ? c1 : c2;
    if (demander &&
        !question(texte("vainqueur") + " PAR PRIORITE : " + nom_prenom_texte(vainqueur) + " " +
                      std::to_string(s2) + "/" + std::to_string(s1),
                  true))
      return false;
  } else {
    vainqueur = s1 > s2 ? c1 : c2;
    const std::string score =
        std::to_string(std::max(s1, s2)) + "/" + std::to_string(std::min(s1, s2));
    if (demander &&
        !question(texte("vainqueur") + " : " + nom_prenom_texte(vainqueur) + " " + score, true))
      return false;
  }
  // The winner goes into the list before the table result is propagated and before the live record
  // reads it.
  set_nieme(f.liste_match, 4, vainqueur);
  if (f.tableau && f.objet_tableau) {
    if (f.objet_match) put_prop(f.objet_match, nouveau_decimal(maintenant()), sym("DateModif"));
    remettre_en_cours(f.objet_tableau);
    tableau_modifie(f.objet_tableau, "Piste.enregistrerMatchTermine");
    propage_resultat(f.objet_tableau, f.numero, false);
  } else if (f.poule) {
    const int limite = get_prop_entier(formule_courante(), sym("nombre_touches_poules"));
    if (vainqueur) {
      const bool premier = vainqueur == c1;
      const int tg = premier ? s1 : s2;
      // The winner's cell gets "v" at the full number of hits and "w" below it. With a limit of 5,
      // a 5/3 win stores v 5 and a 4/3 win stores w 4; a limit of 0 or less counts as 5.
      poser_case_poule(premier ? f.cellule_ij : f.cellule_ji,
                       tg == (limite > 0 ? limite : 5) ? sym("v") : sym("w"), IntToEnt(tg));
      poser_case_poule(premier ? f.cellule_ji : f.cellule_ij, sym("d"),
                       IntToEnt(premier ? s2 : s1));
    } else {
      // With no winner both cells keep the "c" mark that maj_etat_match gives a running bout.
      poser_case_poule(f.cellule_ij, sym("c"), IntToEnt(s1));
      poser_case_poule(f.cellule_ji, sym("c"), IntToEnt(s2));
    }
    marquer_match_en_cours(f.poule, f.lettre_cas, f.i, f.j);
    marquer_modifie(f.poule, "Piste.enregistrerMatchTermine");
    Alo* tour = tour_de_poules_formule(tour_courant());
    // Runs after both cells are filled, so the pool is examined with this result in it.
    maj_complete_poule(f.poule, tour, f.numero_poule);
    if (tour) put_prop(tour, sym("vrai"), sym("ModifWeb"));
    if (mode_auxiliaire() && port_poules_saisie().ecrire_matchs_xml)
      port_poules_saisie().ecrire_matchs_xml(f.poule, f.numero_poule, f.j, f.i);
  }
  if (f.objet_tableau && !estAuxiliaireOuDiapo())
    crochets_tableaux().maj_match_gen(f.objet_tableau, f.numero);
  redessiner(f);
  enregistrement_live(f, true);
  // Comes last, after the redraw and the live record, which still need the bout held by the piste.
  if (terminer) terminer_match_piste(f, envoyer);
  return true;
}

}  // namespace valdore

namespace valdore {
namespace {
// Starts at 0, which sends only when forced. The setter checks no range, and any value outside 1
// to 4 acts like 0.
int& choix_envoi() {
  static int c = 0;
  return c;
}
}  // namespace
int choix_envoi_principal() { return choix_envoi(); }
void fixer_choix_envoi_principal(int choix) { choix_envoi() = choix; }
}  // namespace valdore
