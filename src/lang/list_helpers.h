// Small helpers on the platform's pointer lists (std::vector of values or foreign objects):
// the count, emptying a list with what it holds, the random drawing of a range of items
// (or their order chosen by the user), and the trace sink that ignores its text.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// Its count; 0 for no list.
template <class T>
int nb_elements(const std::vector<T>* liste) {
  return liste ? static_cast<int>(liste->size()) : 0;
}

// A message sink that ignores its text, for an operation that wants a trace callback when
// none is wanted.
void trace_vide(const std::string& texte);

// Releases every value of the list (liberer), then clears it.
void vider_liste_objets(std::vector<Alo*>& liste);
// Frees every object of the list, then clears it.
void vider_liste_objets(std::vector<Etranger*>& liste);

// The new order of the n items of a drawing, as indices into the items: without ask, each
// item is drawn at random (shared random source) among those left and put in front of the
// ones drawn before it; with ask, for each position while more than one item is left, the
// user chooses among the names of the items left which one takes it (the choice dialog
// asks texte("tir_meme_clas") + " : " + tied value + a line break + texte("qui_devant")),
// and a cancelled choice draws the rest at random.
std::vector<int> ordre_tirage(const std::vector<std::string>& noms, const std::string& valeur,
                              bool demander);

// Reorders the items de..a (from 0, clipped to the list) at random, or by the user's choice
// with ask. With a message, first writes to the run log the message + ", random rank " +
// (de + 1) + " for " + (a - de + 1) + " entities". The message is also the tied value
// that the choice dialog shows. nom(item) gives the text the dialog lists for an item.
template <class T, class Nom>
void tirage_au_sort(std::vector<T>& liste, int de, int a, const std::string& message, bool demander,
                    const Nom& nom);
// The same for a list of values, each listed by its display text (AloToTexte).
void tirage_au_sort(std::vector<Alo*>& liste, int de, int a, const std::string& message,
                    bool demander);

// Writes the line of a drawing to the run log (used by tirage_au_sort).
void noter_tirage(const std::string& message, int de, int a);

template <class T, class Nom>
void tirage_au_sort(std::vector<T>& liste, int de, int a, const std::string& message, bool demander,
                    const Nom& nom) {
  if (de < 0) de = 0;
  if (a >= static_cast<int>(liste.size())) a = static_cast<int>(liste.size()) - 1;
  if (de > a) return;
  if (!message.empty()) noter_tirage(message, de, a);
  std::vector<std::string> noms;
  if (demander)
    for (int i = de; i <= a; ++i) noms.push_back(nom(liste[static_cast<size_t>(i)]));
  else
    noms.resize(static_cast<size_t>(a - de + 1));
  const std::vector<int> ordre = ordre_tirage(noms, message, demander);
  std::vector<T> pris(liste.begin() + de, liste.begin() + a + 1);
  for (size_t k = 0; k < ordre.size(); ++k)
    liste[static_cast<size_t>(de) + k] = pris[static_cast<size_t>(ordre[k])];
}

}  // namespace valdore
