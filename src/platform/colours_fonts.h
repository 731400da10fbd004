// Colours, fonts, rectangles and text measurement shared by the controls and the canvas.
//
// Colours are the platform's blue-green-red integers as stored files hold them
// (0x00BBGGRR: red in the lowest byte); they are converted only where they are drawn.
// Sizes are pixels at the fixed reference resolution of 96 pixels per inch, so that a width
// stored in a model file means the same on every screen; font sizes are points.
#pragma once

#include <cstdint>
#include <string>

namespace valdore {

using Couleur = int32_t;

// "No colour of its own": the control takes the colour of its style or parent.
constexpr Couleur COULEUR_DEFAUT = -1;

constexpr Couleur couleur_rvb(int r, int g, int b) {
  return static_cast<Couleur>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int rouge_de(Couleur c) { return c & 0xFF; }
constexpr int vert_de(Couleur c) { return (c >> 8) & 0xFF; }
constexpr int bleu_de(Couleur c) { return (c >> 16) & 0xFF; }

// The named colours of the desktop toolkit, in the same blue-green-red form.
namespace couleurs {
constexpr Couleur noir = 0x000000;
constexpr Couleur marron = 0x000080;
constexpr Couleur vert = 0x008000;
constexpr Couleur olive = 0x008080;
constexpr Couleur marine = 0x800000;
constexpr Couleur violet = 0x800080;
constexpr Couleur sarcelle = 0x808000;
constexpr Couleur gris = 0x808080;
constexpr Couleur argent = 0xC0C0C0;
constexpr Couleur rouge = 0x0000FF;
constexpr Couleur citron = 0x00FF00;
constexpr Couleur jaune = 0x00FFFF;
constexpr Couleur bleu = 0xFF0000;
constexpr Couleur fuchsia = 0xFF00FF;
constexpr Couleur aqua = 0xFFFF00;
constexpr Couleur blanc = 0xFFFFFF;
constexpr Couleur bleu_ciel = 0xF0CAA6;
constexpr Couleur face_bouton = 0xF0F0F0;  // the window face of the standard style
}  // namespace couleurs

constexpr double PIXELS_PAR_POUCE = 96.0;
constexpr double cm_en_pixels(double cm) { return cm * PIXELS_PAR_POUCE / 2.54; }
constexpr double pixels_en_cm(double px) { return px * 2.54 / PIXELS_PAR_POUCE; }
// Font points to reference pixels (1 point = 1/72 inch).
constexpr double points_en_pixels(double pt) { return pt * PIXELS_PAR_POUCE / 72.0; }

struct Police {
  std::string famille = "Arial";
  double taille = 10;  // points
  bool gras = false;
  bool italique = false;
  bool souligne = false;
  bool barre = false;
  Couleur couleur = couleurs::noir;
  bool operator==(const Police&) const = default;
};

// The installed family that serves a family named by documents and forms: "Times New Roman",
// "Arial" and "Courier New" (any case) are served by the metric-compatible Liberation fonts;
// any other name is returned unchanged.
std::string famille_systeme(const std::string& famille);

struct Rect {
  double gauche = 0, haut = 0, droite = 0, bas = 0;
  double largeur() const { return droite - gauche; }
  double hauteur() const { return bas - haut; }
  bool operator==(const Rect&) const = default;
};

// Text measurement in reference pixels. The Qt binding installs one that asks the real fonts;
// until then an estimate serves (about half the font's pixel size per character, 0.6 for the
// fixed-pitch families), so that window code measures the same way with or without a screen.
class MesureurTexte {
 public:
  virtual ~MesureurTexte() = default;
  virtual double largeur(const Police& p, const std::string& texte) const = 0;
  // Height of one line of text in this font.
  virtual double hauteur(const Police& p) const = 0;
};

class MesureurApproche final : public MesureurTexte {
 public:
  double largeur(const Police& p, const std::string& texte) const override;
  double hauteur(const Police& p) const override;
};

MesureurTexte& mesureur_texte();
// Installs a measurer (nullptr: back to the estimate). The caller keeps it alive.
void installer_mesureur_texte(MesureurTexte* m);

}  // namespace valdore
