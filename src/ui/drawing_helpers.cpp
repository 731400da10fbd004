/*
 * Draws names, fitted texts, fills and graph bars on a picture's canvas, putting back the font or
 * brush it changed. The styled name functions set the look and leave shortening and measuring to
 * ecrire_nom_ajuste, which can also run without drawing to learn a width. Measuring uses the
 * canvas's current font, so the font must be set first.
 */
#include "ui/drawing_helpers.h"

#include "base/text_helpers.h"

#include <algorithm>
#include <cmath>

namespace valdore {

namespace {

int largeur_de(Canevas& c, const std::string& t) {
  // Rounded up, so a text of 100.2 pixels counts as 101 and does not fit in 100.
  return static_cast<int>(std::ceil(c.largeur_texte(t)));
}

std::string joindre(const std::string& nom, const std::string& prenom) {
  return trim_espaces(nom + " " + prenom);
}

bool finit_par_blanc(const std::string& t) { return !t.empty() && t.back() == ' '; }

int ecrire_nom_style(SurfaceImage& image, bool dessiner, int x, int y, Couleur couleur, int largeur,
                     const std::string& nom, const std::string& prenom, bool italique) {
  Canevas& c = image.canevas();
  // The font belongs to the canvas, so it is saved whole and put back on both ways out, also when
  // the drawing throws.
  const Police avant = c.police;
  c.police.couleur = couleur;
  if (italique)
    c.police.italique = true;
  else
    c.police.gras = true;
  int r = 0;
  try {
    r = ecrire_nom_ajuste(image, dessiner, x, y, largeur, nom, prenom);
  } catch (...) {
    c.police = avant;
    throw;
  }
  c.police = avant;
  return r;
}

}  // namespace

int ecrire_nom_ajuste(SurfaceImage& image, bool dessiner, int x, int y, int largeur,
                      const std::string& nom_entier, const std::string& prenom_entier) {
  Canevas& c = image.canevas();
  std::string nom = nom_entier, prenom = prenom_entier;
  std::string t = joindre(nom, prenom);
  if (largeur > 0) {
    // Each pass takes one character. A name of 8 letters with a first name of 3 makes 12
    // characters; the name drops to 4 letters, and at 8 characters the loop stops even if the text
    // is still too wide, so the result can exceed largeur.
    while (t.size() >= 9 && largeur_de(c, t) > largeur) {
      bool couper_nom;
      if (finit_par_blanc(nom) || prenom.empty())
        couper_nom = true;
      else if (finit_par_blanc(prenom))
        couper_nom = false;
      else
        couper_nom = prenom.size() <= 3 || largeur_de(c, nom) >= largeur_de(c, prenom);
      // These two corrections move the cut to a part that has letters to give, and keep a short
      // first name whole.
      if (couper_nom && nom.empty()) couper_nom = false;
      if (!couper_nom && (prenom.empty() || (prenom.size() <= 3 && !nom.empty())))
        couper_nom = true;
      std::string& part = couper_nom ? nom : prenom;
      if (part.empty()) break;
      part.pop_back();
      t = joindre(nom, prenom);
    }
  }
  if (dessiner) c.ecrire(x, y, t);
  return largeur_de(c, t);
}

int ecrire_nom_italique(SurfaceImage& image, bool dessiner, int x, int y, Couleur couleur,
                        int largeur, const std::string& nom, const std::string& prenom) {
  return ecrire_nom_style(image, dessiner, x, y, couleur, largeur, nom, prenom, true);
}

int ecrire_nom_gras(SurfaceImage& image, bool dessiner, int x, int y, Couleur couleur, int largeur,
                    const std::string& nom, const std::string& prenom) {
  return ecrire_nom_style(image, dessiner, x, y, couleur, largeur, nom, prenom, false);
}

int ecrire_texte_ajuste(SurfaceImage& image, int x, int y, int largeur, const std::string& texte) {
  Canevas& c = image.canevas();
  const double taille_avant = c.police.taille;
  int w = largeur_de(c, texte);
  if (largeur > 0 && w > largeur) {
    // First guess, width taken as proportional to size: 150 pixels at size 12 into 100 gives 8.
    // The loop then corrects it by measuring, down to 7 at the lowest.
    int taille = std::max(7, static_cast<int>(largeur * taille_avant / w));
    c.police.taille = taille;
    w = largeur_de(c, texte);
    while (w > largeur && taille > 7) {
      c.police.taille = --taille;
      w = largeur_de(c, texte);
    }
  }
  c.ecrire(x, y, texte);
  c.police.taille = taille_avant;
  return w;
}

SurfaceImage& copier_image(const SurfaceImage& image, std::unique_ptr<SurfaceImage>& copie) {
  if (!copie)
    copie = image.nouvelle_copie();
  else
    copie->copier_depuis(image);
  copie->visible = false;
  copie->gauche = -200;
  copie->haut = 0;
  return *copie;
}

void remplir_image(SurfaceImage& image, Couleur couleur) {
  Canevas& c = image.canevas();
  const Couleur avant = c.couleur_brosse;
  c.couleur_brosse = couleur;
  c.remplir({0, 0, static_cast<double>(image.largeur()), static_cast<double>(image.hauteur())});
  c.couleur_brosse = avant;
}

void decaler_image(SurfaceImage& image, int n) { image.decaler(n); }

void graphe_defilant(SurfaceImage& image, int n, double pourcent1, double pourcent2,
                     Couleur couleur) {
  if (n <= 0) return;
  image.decaler(n);
  Canevas& c = image.canevas();
  const Couleur avant = c.couleur_brosse;
  const double w = image.largeur(), h = image.hauteur();
  c.couleur_brosse = couleurs::blanc;
  c.remplir({w - n, 0, w, h});
  const double grand = std::max(pourcent1, pourcent2), petit = std::min(pourcent1, pourcent2);
  // Rounding outwards keeps thin bars visible, and the bar is at least 2 pixels high. On a height
  // of 200, 30 and 50 percent give bas 60 and haut 100, filling y from 100 to 140.
  const int haut = static_cast<int>(std::ceil(h * grand / 100.0));
  const int bas = static_cast<int>(h * petit / 100.0);
  c.couleur_brosse = couleur;
  if (haut == 0)
    c.remplir({w - n, h - 1, w, h});
  else
    c.remplir({w - n, h - std::max(bas + 2, haut), w, h - bas});
  c.couleur_brosse = avant;
}

std::string nom_type(int genre) {
  std::string t = "DELACROIX Jean-Marie Pierre";
  if (genre == 1 || genre == 3) t += " FRA";
  if (genre == 2 || genre == 3) t += " Marseille";
  return t;
}

int largeur_nom_type(SurfaceImage& image, int genre) {
  return largeur_de(image.canevas(), nom_type(genre));
}

}  // namespace valdore
