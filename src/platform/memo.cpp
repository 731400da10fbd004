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

void Memo::ajouter(const std::string& ligne) {
  if (max_lignes_ > 0 && lignes_.size() >= max_lignes_) {
    lignes_.erase(lignes_.begin(),
                  lignes_.begin() + static_cast<std::ptrdiff_t>(lignes_.size() - max_lignes_ + 1));
  }
  lignes_.push_back(ligne);
  signaler(Changement{Aspect::ligne_ajoutee, static_cast<int>(lignes_.size() - 1)});
}

void Memo::fixer_lignes(std::vector<std::string> lignes) {
  lignes_ = std::move(lignes);
  couper();
  signaler(Aspect::contenu);
}

void Memo::fixer_texte(const std::string& texte) { fixer_lignes(couper_lignes(texte)); }

void Memo::vider() {
  if (lignes_.empty()) return;
  lignes_.clear();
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
  couper();
  signaler(Aspect::contenu);
  if (sur_modification) sur_modification();
}

void Memo::couper() {
  if (max_lignes_ > 0 && lignes_.size() > max_lignes_)
    lignes_.erase(lignes_.begin(),
                  lignes_.begin() + static_cast<std::ptrdiff_t>(lignes_.size() - max_lignes_));
}

}  // namespace valdore
