/*
 * Holds the state of an edit box and applies to it what the program and the user do. Every change
 * of the text ends in changer_texte, which stores it, places the caret, drops the selection,
 * signals, then runs sur_modification. Typed and pasted keys pass through sur_touche first, and
 * what it lets through reaches the text by remplacer_selection or a one-character erase. The focus
 * is kept per form in platform/focus, which calls back focus_perdu and focus_recu.
 */
#include "platform/edit_box.h"

#include <algorithm>

namespace valdore {

ZoneSaisie::ZoneSaisie(std::string nom) : Controle(std::move(nom)) { fixer_taille(121, 21); }

ZoneSaisie::~ZoneSaisie() = default;

// The new state is complete before sur_modification runs, so the handler reads the new text and
// may set another, which re-enters here; setting an equal text does not run it again.
void ZoneSaisie::changer_texte(std::string t, int caret) {
  const bool change = t != texte_;
  texte_ = std::move(t);
  debut_selection_ = std::clamp(caret, 0, static_cast<int>(texte_.size()));
  longueur_selection_ = 0;
  if (change) signaler(Aspect::contenu);
  signaler(Aspect::selection);
  if (change && sur_modification) {
    // The copy keeps the callable alive if the handler replaces or clears sur_modification while
    // running; the other handlers are copied for the same reason.
    auto handler = sur_modification;
    handler();
  }
}

void ZoneSaisie::fixer_saisie(const std::string& t) {
  std::string n = t;
  if (longueur_max_ > 0 && static_cast<int>(n.size()) > longueur_max_)
    n.resize(static_cast<size_t>(longueur_max_));
  // t.size() can exceed the cut text; changer_texte clamps the caret to its end.
  changer_texte(std::move(n), static_cast<int>(t.size()));
}

void ZoneSaisie::fixer_selection(int debut, int longueur) {
  const int n = static_cast<int>(texte_.size());
  debut = std::clamp(debut, 0, n);
  // In a text of 5 characters, (3, 10) becomes (3, 2). Bounding the start first keeps n - debut
  // from being negative.
  longueur = std::clamp(longueur, 0, n - debut);
  if (debut == debut_selection_ && longueur == longueur_selection_) return;
  debut_selection_ = debut;
  longueur_selection_ = longueur;
  signaler(Aspect::selection);
}

std::string ZoneSaisie::texte_selectionne() const {
  return texte_.substr(static_cast<size_t>(debut_selection_),
                       static_cast<size_t>(longueur_selection_));
}

void ZoneSaisie::remplacer_selection(const std::string& t) {
  std::string insere = t;
  if (longueur_max_ > 0) {
    // With a limit of 10 and 3 of 8 characters selected, place is 10 - (8 - 3) = 5, since the
    // selected characters leave.
    const int place = longueur_max_ - (static_cast<int>(texte_.size()) - longueur_selection_);
    if (place <= 0) return;
    if (static_cast<int>(insere.size()) > place) insere.resize(static_cast<size_t>(place));
  }
  std::string n = texte_;
  n.replace(static_cast<size_t>(debut_selection_), static_cast<size_t>(longueur_selection_),
            insere);
  changer_texte(std::move(n), debut_selection_ + static_cast<int>(insere.size()));
}

void ZoneSaisie::fixer_longueur_max(int n) {
  n = std::max(0, n);
  if (n == longueur_max_) return;
  longueur_max_ = n;
  signaler(Aspect::apparence);
}

void ZoneSaisie::fixer_lecture_seule(bool l) {
  if (l == lecture_seule_) return;
  lecture_seule_ = l;
  signaler(Aspect::apparence);
}

void ZoneSaisie::fixer_caractere_masque(char c) {
  if (c == masque_) return;
  masque_ = c;
  signaler(Aspect::apparence);
}

void ZoneSaisie::fixer_arret_tab(bool a) {
  if (a == arret_tab_) return;
  arret_tab_ = a;
  signaler(Aspect::apparence);
}

void ZoneSaisie::prendre_focus() { donner_focus(*this); }

bool ZoneSaisie::a_le_focus() { return focus_de(fiche()) == this; }

void ZoneSaisie::perdre_focus() { retirer_focus(*this); }

// The form's focus entry is already changed when this is called, so a_le_focus() is false inside
// sur_sortie.
void ZoneSaisie::focus_perdu() {
  signaler(Aspect::selection);
  if (sur_sortie) {
    auto handler = sur_sortie;
    handler();
  }
}

void ZoneSaisie::focus_recu() {
  signaler(Aspect::selection);
  if (sur_entree) {
    auto handler = sur_entree;
    handler();
  }
}

bool ZoneSaisie::taper(char touche) {
  if (!actif()) return false;
  if (sur_touche) {
    auto handler = sur_touche;
    handler(touche);
  }
  // Tested after the handler, so sur_touche also sees the keys typed in a read-only box.
  if (touche == 0 || lecture_seule_) return false;
  if (touche == touches::retour_arriere) {
    if (longueur_selection_ > 0) {
      remplacer_selection("");
    } else if (debut_selection_ > 0) {
      std::string n = texte_;
      n.erase(static_cast<size_t>(debut_selection_ - 1), 1);
      changer_texte(std::move(n), debut_selection_ - 1);
    } else {
      return false;
    }
    return true;
  }
  // Where char is signed, codes from 128 up are negative; without the cast, accented letters would
  // be refused as control codes.
  if (static_cast<unsigned char>(touche) < 32) return false;
  const size_t avant = texte_.size() - static_cast<size_t>(longueur_selection_);
  if (longueur_max_ > 0 && static_cast<int>(avant) >= longueur_max_) return false;
  remplacer_selection(std::string(1, touche));
  return true;
}

bool ZoneSaisie::taper_entree() {
  if (!actif() || !sur_touche_entree) return false;
  auto handler = sur_touche_entree;
  return handler();
}

void ZoneSaisie::taper_texte(const std::string& t) {
  for (char c : t) taper(c);
}

bool ZoneSaisie::coller(const std::string& t) {
  if (!actif()) return false;
  char touche = touches::coller;
  if (sur_touche) {
    auto handler = sur_touche;
    handler(touche);
  }
  // Any other value left by the handler, not only 0, refuses the paste.
  if (touche != touches::coller || lecture_seule_) return false;
  std::string propre;
  // Control codes such as line breaks and tabs are dropped, so "a\r\nb" goes in as "ab".
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 32) propre += c;
  remplacer_selection(propre);
  return true;
}

void ZoneSaisie::modifier_par_utilisateur(const std::string& t, int caret) {
  if (lecture_seule_) return;
  std::string n = t;
  if (longueur_max_ > 0 && static_cast<int>(n.size()) > longueur_max_)
    n.resize(static_cast<size_t>(longueur_max_));
  changer_texte(std::move(n), caret);
}

void ZoneSaisie::selectionner_par_utilisateur(int debut, int longueur) {
  fixer_selection(debut, longueur);
}

void ZoneSaisie::entrer_par_utilisateur() { prendre_focus(); }

void ZoneSaisie::sortir_par_utilisateur() { perdre_focus(); }

void ZoneSaisie::double_cliquer() {
  if (actif() && sur_double_clic) {
    auto handler = sur_double_clic;
    handler();
  }
}

void ZoneSaisie::bouger_souris() {
  if (sur_mouvement_souris) {
    auto handler = sur_mouvement_souris;
    handler();
  }
}

}  // namespace valdore
