// Extraction of a new entity base from a ranking: the competitors of the chosen ranking (the
// general ranking, its qualified, its eliminated, or the current ranking list) within a
// range of ranks, of the chosen categories and sexes, optionally renumbered, written as an
// entity base XML file ("Base" root) that keeps the ranks of the extraction.
#pragma once

#include "lang/values.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

// The ranking codes.
constexpr int EXTRAIRE_CLAS_GENE = 0, EXTRAIRE_QUALIFIES = 1, EXTRAIRE_EN_LICE = 2,
              EXTRAIRE_ELIMINES = 3;

struct ChoixExtraction {
  int classement = EXTRAIRE_CLAS_GENE;
  int de_rang = 0;
  int a_rang = 0;                    // 0: no upper bound
  int ajouter = 0;                   // added to each kept rank when above 0
  bool toutes = true;                // every category and sex
  std::set<std::string> categories;  // veteran4 ... poussin, when not toutes
  bool hommes = true, femmes = true;
};

// The kept competitors, in ascending rang then nom, each with its (renumbered) rang.
std::vector<Alo*> extraire(const ChoixExtraction& choix);
// The result text: "---  " + the count message + "  ---", then one line per entity.
std::string texte_extraction(const std::vector<Alo*>& entites);
// Writes the entity base of exactly those entities (through the save dialog, or to the
// given path); the writer's result (1, -1, 0).
int enregistrer_extraction(const std::vector<Alo*>& entites,
                           const std::string& chemin = std::string());
// The rankings offered, each with its code, and the state text of the competition (finished
// with its count of ranked competitors, or in progress). A finished competition offers its
// qualified and eliminated when more than one competitor is ranked at the end, else the
// general ranking; one in progress offers the competitors still in lice and the eliminated.
std::vector<std::pair<int, std::string>> classements_extraction(std::string& etat);

// The menu command: on the main computer with a dated competition ("pas_date" otherwise),
// the extraction dialog once start-up installed it; without it the ranking, the ranks and
// the number to add are asked through the interaction port, the result shown, then written
// when the user agrees.
void Extraction1Click();
// The extraction dialog (start-up); an empty function puts the questions back.
void installer_dialogue_extraction(std::function<void()> montrer);

}  // namespace valdore
