// The evaluation of a whole assignment state: the imperfections counted per referee and per
// row, the fill percentage of the slot being worked, and one quality from 0 to 1000 (shown as
// a satisfaction percentage with one decimal).
//
// evaluer_affectation only counts (it builds no text and calls no window), so the search's
// worker runs it on its own copy; the texts are built on the main thread, when they are shown,
// from the counts kept on the state (textes_imperfections).
#pragma once

#include "referees_pistes/assignment_criteria.h"
#include "referees_pistes/assignment_data.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

using Alea = std::mt19937_64;

// What a recording evaluation learns of the conflicts (read by the repair).
struct Enregistrement {
  std::vector<std::pair<int, int>> conflits;  // (referee, row) in conflict at some level
  std::vector<std::pair<int, int>> zones;     // (referee, row) outside its zone
  std::vector<int> successifs;                // referees with successive rows on other pistes
};

// One finding of a detailed evaluation, turned into a text on the main thread
// (texte_analyse_detaillee).
struct Constat {
  enum Sorte {
    trop,
    manque,
    non_favorise,
    meme_heure,
    successifs,
    pistes_differentes,  // per referee
    meme_affiliation,
    deux_fois,
    sans_groupe_a,  // per row
    conflit,
    mauvaise_zone
  };  // per row and referee
  Sorte sorte;
  int arbitre = -1, ligne = -1, niveau = 0, montant = 1;
};

int malus_ecart(int m);
// round(q0 x e^(-d/q0)); 0 when q0 = 0.
int attenuation(int d, int q0);
// Fill percentage of a slot (0..3) over the rows in state 0, and the empty count.
int taux_remplissage(const ContexteAffect& c, const EtatAffect& e, int slot, int& vides);

// Evaluates the state: writes remplissage, qualite, vecteur and bilan on it; returns the
// quality. `alea` draws the vector's first element; `rec` (may be null) records the
// conflicts; `detail` (may be null) receives every finding, for the detailed analysis.
int evaluer_affectation(const ContexteAffect& c, const Poids& p, EtatAffect& e, Alea& alea,
                        Enregistrement* rec = nullptr, std::vector<Constat>* detail = nullptr);

// The texts of the last evaluation: the head line, then one line per imperfection kind.
std::vector<std::string> textes_imperfections(const ContexteAffect& c, const EtatAffect& e);
// The detailed analysis of the last evaluation, lines separated by CR: the rows to treat and
// the role counts, the conflict and zone lines, then the per-referee and per-row lines, the
// summary lines and the head line between rules of stars.
std::string texte_analyse_detaillee(const ContexteAffect& c, const EtatAffect& e,
                                    const std::vector<Constat>& detail, int champ_affiche);
// The rows to treat ("Poules à traiter : 4") and the role counts of the state.
std::string texte_a_traiter(const ContexteAffect& c);
std::string texte_compte_roles(const ContexteAffect& c, int arbitres, int assistants, int videos);
// The satisfaction text ("Satisfaction 87.5%").
std::string texte_satisfaction(int qualite);

}  // namespace valdore
