/*
 * Moves competitors out of the matches of one table into the matches of the tables that follow,
 * and goes on from there while places keep changing. Two walks do this: one transfers a whole
 * table at a time, the other follows a single match. Both find the next table through
 * tableau_destination, check the size ratio and write through transferer, which also resets the
 * match it touches. The next step reads its winner and loser after that reset, so a bye can travel
 * through several tables in one call. Seed numbers go separately, through propage_rangs.
 */
#include "tables/propagation.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "tables/formula_access.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

namespace valdore {

namespace {

// Both walks start at depth 1 and give up here, so destinations that lead back to an earlier table
// cannot recurse without end.
constexpr int PROFONDEUR_MAX = 100;

// The destination name a table sends its winners or losers to, when fed by transfer.
Alo* nom_destination(SorteTransfert sorte, Alo* nom) {
  Alo* d = description_tableau_de(nom);
  Alo* dest = get_prop(d, sorte == SorteTransfert::vainqueurs ? TSYM(destination_vainqueurs)
                                                              : TSYM(destination_battus));
  if (!dest) return nullptr;
  // Losers skip this test: even a losers' destination within the same series has to pass the one
  // below.
  if (sorte == SorteTransfert::vainqueurs &&
      memes_noms(suite_du_nom_tableau(dest), suite_du_nom_tableau(nom)))
    return dest;
  Alo* serie = suite_du_tableau(dest);
  if (suite_naturelle(serie) && memes_noms(car(tableaux_suite(serie)), dest)) return dest;
  return nullptr;
}

// Matches are counted, not competitors: 8 matches into 4 give 2, 8 into 8 give 1. Any other pair,
// such as 8 into 2, raises, so callers need this result before they write a place.
int rapport_tailles_transfert(Alo* source, Alo* destination) {
  const int ns = longueur(source);
  const int nd = longueur(destination);
  if (ns == nd) return 1;
  if (ns == 2 * nd) return 2;
  erreur("transfert_les_vains, mauvaises tailles");
}

// Writes one competitor coming from source match n (from 1) into its place; the destination
// match number when the place changed, else 0.
int transferer(SorteTransfert sorte, int rapport, Alo* destination, int n, Alo* competiteur,
               bool forcer, bool ecraser) {
  int numero = 0;
  int position = 0;
  // Two source matches feed one destination match: match 5 goes to match 3, first place, and match
  // 6 to match 3, second place.
  if (rapport == 2) {
    numero = (n + 1) / 2;
    position = (n % 2 == 1) ? M_TIREUR1 : M_TIREUR2;
  } else {
    // With equal sizes the match number stays. Winners and losers take opposite sides: the winner
    // of match 5 goes to the first place of match 5, the loser of match 5 to the second.
    numero = n;
    const bool impair = n % 2 == 1;
    if (sorte == SorteTransfert::vainqueurs)
      position = impair ? M_TIREUR1 : M_TIREUR2;
    else
      position = impair ? M_TIREUR2 : M_TIREUR1;
  }
  Alo* match = nieme(destination, numero - 1);
  Alo* l = liste_match(match);
  if (!l) return 0;
  Alo* occupant = nieme(l, position);
  // An unchanged occupant returns 0, which stops the walk and keeps the results already stored in
  // that match. With forcer the place is written again and the match is reset all the same.
  if (!forcer && occupant == competiteur) return 0;
  // Without ecraser a competitor already in the place stays, even if a different one arrives.
  if (!ecraser && est_competiteur(occupant)) return 0;
  poser(l, position, competiteur);
  // The reset has to follow the write, because it looks at both places to see whether a bye
  // decides the match.
  reinitialiser_match_objet(match);
  return numero;
}

Alo* competiteur_de(SorteTransfert sorte, Alo* liste) {
  return sorte == SorteTransfert::vainqueurs ? vainqueur_match(liste) : battu_match(liste);
}

void marquer_destination(Alo* destination) {
  tableau_modifie(destination, "propagation");
  crochets_tableaux().signaler_modification(get_prop(destination, sym_nom()), -1);
}

// Returns the transfer sums of this table and of those below it. A transfer that changes nothing
// ends the branch, so deeper tables are not visited. Errors are not caught here but reach
// propager_tableau_complet.
int propager_tableau(SorteTransfert sorte, Alo* tableau, bool ecraser, int profondeur,
                     bool forcer) {
  if (profondeur >= PROFONDEUR_MAX) {
    console("ERROR, " + texte("circu_tab"));
    return 0;
  }
  Alo* dest = tableau_destination(sorte, tableau);
  if (!dest) return 0;
  const int r = transfert_les_vains(sorte, matches_tableau(tableau), matches_tableau(dest), forcer,
                                    ecraser, dest);
  if (r == 0) return r;
  // A bye gives its opponent the win.
  for (Alo* c = matches_tableau(dest); c; c = cdr(c)) {
    Alo* l = liste_match(car(c));
    if (est_nobody(nieme(l, M_TIREUR1)))
      poser(l, M_VAINQUEUR, nieme(l, M_TIREUR2));
    else if (est_nobody(nieme(l, M_TIREUR2)))
      poser(l, M_VAINQUEUR, nieme(l, M_TIREUR1));
  }
  tableau_modifie(dest, "propager_tableau");
  return r + propager_tableau(SorteTransfert::vainqueurs, dest, ecraser, profondeur + 1, forcer) +
         propager_tableau(SorteTransfert::battus, dest, ecraser, profondeur + 1, forcer);
}

// One step of propage_resultat; the destination match changed (0 when none).
bool propager_un(SorteTransfert sorte, Alo* tableau, int numero, bool montrer, int profondeur,
                 Alo*& dest_vainqueurs, int& match_vainqueurs);

// The winners' side is followed to its end before the losers' side starts. dv and ev carry the
// winners' destination and match number over to the losers' step, which hands them to the print
// hook. An error on the winners' side leaves the losers' side undone.
bool propage_resultat_profondeur(Alo* tableau, int numero, bool montrer, int profondeur) {
  if (profondeur >= PROFONDEUR_MAX) {
    console("ERROR, " + texte("circu_tab"));
    return false;
  }
  Alo* dv = nullptr;
  int ev = 0;
  if (!propager_un(SorteTransfert::vainqueurs, tableau, numero, montrer, profondeur, dv, ev))
    return false;
  return propager_un(SorteTransfert::battus, tableau, numero, montrer, profondeur, dv, ev);
}

// The result true means no error, not that something moved: a missing destination and an unchanged
// place both return true. An exception from here down becomes false.
bool propager_un(SorteTransfert sorte, Alo* tableau, int numero, bool montrer, int profondeur,
                 Alo*& dest_vainqueurs, int& match_vainqueurs) {
  Alo* dest = tableau_destination(sorte, tableau);
  if (!dest) return true;
  try {
    Alo* source = matches_tableau(tableau);
    Alo* dm = matches_tableau(dest);
    const int rapport = rapport_tailles_transfert(source, dm);
    Alo* l = liste_match(nieme(source, numero - 1));
    // A nil competitor is written as well, so a match that lost its winner empties the place
    // further down. The whole-table transfer does this only with forcer.
    const int e = transferer(sorte, rapport, dm, numero, competiteur_de(sorte, l), false, true);
    if (e == 0) return true;
    marquer_destination(dest);
    if (estPosteSeul()) crochets_tableaux().maj_match_gen(dest, e);
    if (montrer) {
      if (sorte == SorteTransfert::vainqueurs)
        crochets_tableaux().impression_immediate_match(dest, e, nullptr, 0);
      else
        crochets_tableaux().impression_immediate_match(dest, e, dest_vainqueurs, match_vainqueurs);
    }
    if (sorte == SorteTransfert::vainqueurs) {
      dest_vainqueurs = dest;
      match_vainqueurs = e;
    }
    // Match e was just reset, so its own winner may have gone or come from a bye. Starting at
    // match 5 of 8, the walk reaches match 3 of 4, then match 2 of 2, for as long as places
    // change.
    return propage_resultat_profondeur(dest, e, montrer, profondeur + 1);
  } catch (...) {
    return false;
  }
}

}  // namespace

Alo* tableau_destination(SorteTransfert sorte, Alo* tableau) {
  Alo* nom = nom_destination(sorte, get_prop(tableau, sym_nom()));
  return nom ? tableau_en_cache(nom) : nullptr;
}

// The first active table in list order whose description names this destination is returned.
Alo* tableau_source_battus(Alo* nom) {
  for (Alo* a : tableaux_actifs())
    if (memes_noms(get_prop(description_tableau_de(a), TSYM(destination_battus)), nom)) return a;
  return nullptr;
}

void reinitialiser_match_place(Alo* liste) {
  poser(liste, M_RESULTAT1, nullptr);
  poser(liste, M_RESULTAT2, nullptr);
  Alo* a = nieme(liste, M_TIREUR1);
  Alo* b = nieme(liste, M_TIREUR2);
  if (est_nobody(a))
    poser(liste, M_VAINQUEUR, b);
  else if (est_nobody(b))
    poser(liste, M_VAINQUEUR, a);
  else
    poser(liste, M_VAINQUEUR, nullptr);
}

void reinitialiser_match_objet(Alo* match) {
  Alo* l = liste_match(match);
  reinitialiser_match_place(l);
  // The bout data after the seeds belong to the bout that is no longer to be fenced.
  if (longueur(l) > M_CARTONS1) l = tronquer(l, M_CARTONS1);
  for (Symbole* cle : {TSYM(imprime), TSYM(appels_video), TSYM(tireur), TSYM(ordre_des_matches),
                       TSYM(scores), TSYM(remplacement), TSYM(arbitres_assauts), TSYM(d_abord)})
    if (get_prop(match, cle)) put_prop(match, nullptr, cle);
  if (get_prop_entier(match, TSYM(bloque)) != 0) put_prop(match, IntToEnt(0), TSYM(bloque));
}

// Only results and winners are reset here; the per-bout data that reinitialiser_match_objet clears
// stays.
void reinitialiser_matches_tableau(Alo* tableau) {
  for (Alo* c = matches_tableau(tableau); c; c = cdr(c))
    reinitialiser_match_place(liste_match(car(c)));
}

int transfert_les_vains(SorteTransfert sorte, Alo* source, Alo* destination, bool forcer,
                        bool ecraser, Alo* tableau_dest) {
  const int rapport = rapport_tailles_transfert(source, destination);
  int somme = 0;
  int i = 0;
  for (Alo* c = source; c; c = cdr(c)) {
    ++i;
    Alo* competiteur = competiteur_de(sorte, liste_match(car(c)));
    if (!competiteur && !forcer) continue;
    const int e = transferer(sorte, rapport, destination, i, competiteur, forcer, ecraser);
    if (e == 0) continue;
    // Match numbers start at 1, so the sum is 0 exactly when nothing was written. It is not a
    // count: changes in matches 1 and 3 give 4.
    somme += e;
    if (estPosteSeul()) crochets_tableaux().maj_match_gen(tableau_dest, e);
  }
  return somme;
}

bool propage_resultat(Alo* tableau, int numero, bool montrer) {
  return propage_resultat_profondeur(tableau, numero, montrer, 1);
}

int propager_tableau_complet(Alo* tableau, bool ecraser, bool forcer) {
  Alo* t = est_objet(tableau) ? tableau : get_tableau(tableau);
  if (!t) return 0;
  int r = 0;
  for (SorteTransfert s : {SorteTransfert::vainqueurs, SorteTransfert::battus}) {
    // Each side has its own try, so a failure among the winners still lets the losers through. The
    // changes made before a failure stay, but the sum for that side is lost.
    try {
      r += propager_tableau(s, t, ecraser, 1, forcer);
    } catch (...) {
      noter_exception_avalee("propagation du tableau");
    }
  }
  return r;
}

int propager_tous_tableaux(bool ecraser, bool forcer) {
  int r = 0;
  for (Alo* nom : tableaux_actifs()) r += propager_tableau_complet(nom, ecraser, forcer);
  return r;
}

// Returns true when there is no next table of half the size in the series, as there is nothing to
// carry. False means that the match counts do not fit or a seed is not an integer.
bool propage_rangs(Alo* nom, Alo* tableau, int nombre) {
  Alo* dest = tableau_destination(SorteTransfert::vainqueurs, tableau);
  const int taille = get_prop_entier(tableau, TSYM(taille));
  if (!dest ||
      !memes_noms(suite_du_nom_tableau(get_prop(dest, sym_nom())), suite_du_nom_tableau(nom)) ||
      get_prop_entier(dest, TSYM(taille)) * 2 != taille)
    return true;
  Alo* source = matches_tableau(tableau);
  Alo* dm = matches_tableau(dest);
  // The loop below takes two source matches per destination match without testing for the end of
  // the list, and relies on this check.
  if (longueur(source) != 2 * longueur(dm)) return false;
  Alo* c = source;
  for (Alo* d = dm; d; d = cdr(d)) {
    Alo* l1 = liste_match(car(c));
    Alo* l2 = liste_match(car(cdr(c)));
    c = cdr(cdr(c));
    Alo* a1 = nieme(l1, M_RANG1);
    Alo* b1 = nieme(l1, M_RANG2);
    Alo* a2 = nieme(l2, M_RANG1);
    Alo* b2 = nieme(l2, M_RANG2);
    if (!est_entier(a1) || !est_entier(b1) || !est_entier(a2) || !est_entier(b2)) return false;
    Alo* ld = liste_match(car(d));
    // The better (lower) seed of each source match is expected to win: matches 1-8 and 5-4 give
    // the destination match the seeds 1 and 4.
    poser(ld, M_RANG1, EntToInt(a1) < EntToInt(b1) ? a1 : b1);
    poser(ld, M_RANG2, EntToInt(a2) < EntToInt(b2) ? a2 : b2);
  }
  tableau_modifie(dest, "propage_rangs");
  // Starting with nombre 16, the calls run with 16, 8 and 4, and the last one fills the table of
  // 2.
  if (nombre / 2 > 3) return propage_rangs(get_prop(dest, sym_nom()), dest, nombre / 2);
  return true;
}

}  // namespace valdore
