/*
 * Works out the order in which tied items come out. ordre_tirage builds indices into the names,
 * either wholly from the shared random source or by asking the user place by place, and it goes
 * over to the random draw when a choice is cancelled. The items themselves are moved by the
 * tirage_au_sort template in the header. The two vider_liste_objets overloads release what a list
 * holds, so they suit only lists that own their items.
 */
#include "lang/list_helpers.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "lang/objects.h"
#include "platform/random_source.h"

namespace valdore {

void trace_vide(const std::string&) {}

void vider_liste_objets(std::vector<Alo*>& liste) {
  for (Alo*& v : liste) liberer(v);
  liste.clear();
}

void vider_liste_objets(std::vector<Etranger*>& liste) {
  for (Etranger* e : liste) delete e;
  liste.clear();
}

namespace {

// Draws the items left at random, each put at the front of the drawn ones.
void tirer_au_hasard(std::vector<int>& restants, std::vector<int>& ordre, size_t debut) {
  std::vector<int> tires;
  while (!restants.empty()) {
    const auto r =
        static_cast<size_t>(SourceHasard::commune().entier(static_cast<int64_t>(restants.size())));
    tires.insert(tires.begin(), restants[r]);
    restants.erase(restants.begin() + static_cast<std::ptrdiff_t>(r));
  }
  // Places before debut were already chosen by the user and stay in front.
  ordre.insert(ordre.begin() + static_cast<std::ptrdiff_t>(debut), tires.begin(), tires.end());
}

}  // namespace

std::vector<int> ordre_tirage(const std::vector<std::string>& noms, const std::string& valeur,
                              bool demander) {
  std::vector<int> restants;
  for (size_t i = 0; i < noms.size(); ++i) restants.push_back(static_cast<int>(i));
  std::vector<int> ordre;
  if (!demander) {
    tirer_au_hasard(restants, ordre, 0);
    return ordre;
  }
  while (restants.size() > 1) {
    std::vector<std::string> elements;
    for (int i : restants) elements.push_back(noms[static_cast<size_t>(i)]);
    const std::optional<int> choisi = choix_parmi(
        texte("tir_meme_clas") + " : " + valeur + "\r" + texte("qui_devant"), elements, -1);
    if (!choisi || *choisi < 0 || *choisi >= static_cast<int>(restants.size())) {
      tirer_au_hasard(restants, ordre, ordre.size());
      return ordre;
    }
    ordre.push_back(restants[static_cast<size_t>(*choisi)]);
    restants.erase(restants.begin() + *choisi);
  }
  // A single item left needs no question and takes the last place.
  ordre.insert(ordre.end(), restants.begin(), restants.end());
  return ordre;
}

// de and a count from 0 and both are included: de 2 and a 4 give "random rank 3 for 3 entities".
void noter_tirage(const std::string& message, int de, int a) {
  console_log(message + ", random rank " + std::to_string(de + 1) + " for " +
              std::to_string(a - de + 1) + " entities");
}

void tirage_au_sort(std::vector<Alo*>& liste, int de, int a, const std::string& message,
                    bool demander) {
  tirage_au_sort(liste, de, a, message, demander, [](Alo* v) { return AloToTexte(v); });
}

}  // namespace valdore
