/*
 * Keeps a memo's lines and their colours in two parallel vectors, which must always have the same
 * length. Text arriving as one string is first cut into lines, then the oldest lines beyond the
 * maximum are dropped, and the change is signalled last. Appending takes a shorter path that makes
 * room beforehand and signals just the new line.
 */
#include "platform/memo.h"

namespace valdore {

namespace {

std::vector<std::string> couper_lignes(const std::string& texte) {
  std::vector<std::string> r;
  if (texte.empty()) return r;
  std::string courante;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '\r' || c == '\n') {
      r.push_back(courante);
      courante.clear();
      // Skips the LF of a CR LF pair so that it counts as one break. Thus "a", CR LF, CR LF, "b"
      // gives three lines, the middle one empty.
      if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else {
      courante += c;
    }
  }
  // A final line break ends the last line; it does not open an empty one.
  char fin = texte.back();
  if (fin != '\r' && fin != '\n') r.push_back(courante);
  return r;
}

}  // namespace

std::string Memo::texte() const {
  std::string r;
  for (size_t i = 0; i < lignes_.size(); ++i) {
    if (i) r += "\r\n";
    r += lignes_[i];
  }
  return r;
}

void Memo::ajouter(const std::string& ligne, Couleur couleur) {
  if (max_lignes_ > 0 && lignes_.size() >= max_lignes_) {
    // The extra 1 leaves room for the new line: with 5 lines and a maximum of 5, one goes, and the
    // new line takes index 4.
    const auto n = static_cast<std::ptrdiff_t>(lignes_.size() - max_lignes_ + 1);
    lignes_.erase(lignes_.begin(), lignes_.begin() + n);
    couleurs_.erase(couleurs_.begin(), couleurs_.begin() + n);
  }
  lignes_.push_back(ligne);
  couleurs_.push_back(couleur);
  signaler(Changement{Aspect::ligne_ajoutee, static_cast<int>(lignes_.size() - 1)});
}

Couleur Memo::couleur_ligne(size_t i) const {
  return i < couleurs_.size() ? couleurs_[i] : COULEUR_DEFAUT;
}

void Memo::fixer_lignes(std::vector<std::string> lignes) {
  lignes_ = std::move(lignes);
  // Colours must match the new lines before couper() runs, as it erases the same number from both
  // vectors.
  couleurs_.assign(lignes_.size(), COULEUR_DEFAUT);
  couper();
  signaler(Aspect::contenu);
}

void Memo::fixer_texte(const std::string& texte) { fixer_lignes(couper_lignes(texte)); }

void Memo::vider() {
  if (lignes_.empty()) return;
  lignes_.clear();
  couleurs_.clear();
  signaler(Aspect::contenu);
}

void Memo::fixer_max_lignes(size_t n) {
  max_lignes_ = n;
  size_t avant = lignes_.size();
  couper();
  if (lignes_.size() != avant) signaler(Aspect::contenu);
  signaler(Aspect::apparence);
}

void Memo::fixer_lecture_seule(bool l) {
  if (l == lecture_seule_) return;
  lecture_seule_ = l;
  signaler(Aspect::apparence);
}

void Memo::modifier_par_utilisateur(const std::string& texte) {
  if (lecture_seule_ || !actif()) return;
  lignes_ = couper_lignes(texte);
  couleurs_.assign(lignes_.size(), COULEUR_DEFAUT);
  couper();
  signaler(Aspect::contenu);
  // Runs for user edits only; the methods that change the text from the program do not call it.
  if (sur_modification) sur_modification();
}

void Memo::couper() {
  // The size test comes first because the subtraction is unsigned. With 8 lines and a maximum of
  // 5, the 3 oldest go. Signalling is left to the caller.
  if (max_lignes_ > 0 && lignes_.size() > max_lignes_) {
    const auto n = static_cast<std::ptrdiff_t>(lignes_.size() - max_lignes_);
    lignes_.erase(lignes_.begin(), lignes_.begin() + n);
    couleurs_.erase(couleurs_.begin(), couleurs_.begin() + n);
  }
}

}  // namespace valdore
