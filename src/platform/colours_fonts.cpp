/*
 * Maps font names to installed families and estimates text size from the font alone, behind a
 * replaceable measurer that falls back to the estimate.
 */
#include "platform/colours_fonts.h"

#include "platform/code_page.h"

#include <cmath>

namespace valdore {

namespace {

bool famille_fixe(const std::string& famille) {
  std::string f = minuscules(famille);
  return f == "courier new" || f == "courier" || f == "liberation mono" || f == "monospace";
}

MesureurApproche& approche() {
  static MesureurApproche m;
  return m;
}

MesureurTexte*& mesureur_courant() {
  // Starts at the estimate and is never set to null, so mesureur_texte can dereference it without
  // a check.
  static MesureurTexte* m = &approche();
  return m;
}

}  // namespace

std::string famille_systeme(const std::string& famille) {
  std::string f = minuscules(famille);
  if (f == "times new roman") return "Liberation Serif";
  if (f == "arial") return "Liberation Sans";
  if (f == "courier new") return "Liberation Mono";
  return famille;
}

double MesureurApproche::largeur(const Police& p, const std::string& texte) const {
  // At 12 points the font is 16 pixels, so 8 per character, or 8.8 in bold: five bold characters
  // measure 44.
  double par_caractere = points_en_pixels(p.taille) * (famille_fixe(p.famille) ? 0.6 : 0.5);
  if (p.gras) par_caractere *= 1.1;
  return std::round(par_caractere * static_cast<double>(texte.size()));
}

double MesureurApproche::hauteur(const Police& p) const {
  return std::round(points_en_pixels(p.taille) * 1.15);
}

MesureurTexte& mesureur_texte() { return *mesureur_courant(); }

void installer_mesureur_texte(MesureurTexte* m) { mesureur_courant() = m ? m : &approche(); }

}  // namespace valdore
