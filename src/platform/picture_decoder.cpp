/*
 * Keeps the current picture decoder behind one static pointer and supplies the default, which asks
 * only for the picture's size and calls back before demander returns.
 */
#include "platform/picture_decoder.h"

#include "platform/canvas.h"

namespace valdore {

void DecodeurImages::demander(const void*, const std::string& chemin, int, int,
                              std::function<void(bool lue)> pret) {
  int l = 0, h = 0;
  if (pret) pret(lecteur_images().taille(chemin, l, h));
}

namespace {
DecodeurImages*& decodeur_courant() {
  static DecodeurImages aucun;
  static DecodeurImages* d = &aucun;
  return d;
}
}  // namespace

DecodeurImages& decodeur_images() { return *decodeur_courant(); }

void installer_decodeur_images(DecodeurImages* d) {
  static DecodeurImages aucun;
  // Takes effect from the next decodeur_images() call; a reference obtained earlier still names
  // the previous decoder.
  decodeur_courant() = d ? d : &aucun;
}

}  // namespace valdore
