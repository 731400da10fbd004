// The piste screen: TAffichagePiste paints the bout of one piste on a canvas, on a grid of
// 40 columns by 20 rows: the classic screen, the big-names screen, the logo, the title
// screen; flags and photos from the program's folders.
#pragma once

#include "piste_display/piste_state.h"
#include "platform/canvas.h"

#include <functional>
#include <string>

namespace valdore {

struct DispositionPiste {
  int largeur = 0, hauteur = 0, milieu = 0, colonne = 0, ligne = 0;
  double taille_chrono = 24;
  int largeur_chrono = 0, hauteur_chrono = 0;
  int lampe_gauche_x = 0, lampe_droite_x = 0, haut_scores = 0;
};

// The screen as last painted: every drawing operation since the last fill of the whole
// screen, replayed when the window paints or a picture of the screen is written.
class EcranMemorise : public CanevasEnregistreur {
 public:
  using CanevasEnregistreur::CanevasEnregistreur;
  void remplir(const Rect& r) override;
  void redimensionner(double largeur, double hauteur);
  double largeur() const override { return l_; }
  double hauteur() const override { return h_; }

 private:
  double l_ = 0, h_ = 0;
  friend class TAffichagePiste;
};

// Text fitting: the largest size at which the text is strictly narrower and lower than the
// limits (a width limit of INT32_MAX means none); 24 points when it cannot be measured.
void ajuster_police(Canevas& c, const std::string& texte, int limite_largeur, int limite_hauteur,
                    const EtatPiste* etat = nullptr, const ReglagesPiste* reglages = nullptr);
// The stopwatch text and whether the hundredths form is used.
std::string format_chrono(const std::string& chrono, bool est_efp11, bool& centiemes);
// "Poule 4", the table title, or "Tableau T16"; empty without code.
std::string legende_poule_tableau(const EtatPiste& e);
// The piste label: "Piste 3", or the piste as received when it names a piste or a podium.
std::string nom_piste(const std::string& piste);

class TAffichagePiste {
 public:
  TAffichagePiste(EtatPiste& etat, ReglagesPiste& reglages) : etat_(etat), r_(reglages) {}
  TAffichagePiste& SetCanvas(Canevas* c) {
    c_ = c;
    return *this;
  }
  // Lays the grid over a picture of that size and paints the empty frame.
  void Dimensionner(int largeur, int hauteur);
  void Afficher(int = 0);
  void AfficherClassique();
  void AfficherGrandsNoms();
  void AfficherLogo();
  void Effacer(bool avec_titre);
  void Noircir();
  void RemettreAZero();
  std::string GetPiste() const { return etat_.piste; }
  const DispositionPiste& disposition() const { return d_; }

  // The program title of the title screen; the mode switch used by the temporary logo; the
  // photo copy asked for a missing photo (side 0 left, 1 right).
  std::string titre_programme = "Lumora 1.4 - 8/3/2022";
  std::function<void(const std::string&)> changer_mode;
  std::function<void(int cote, const std::string& fichier)> copier_photo;

 private:
  Canevas& c() { return *c_; }
  void boite(int x1, int y1, int x2, int y2, Couleur fond);
  void ellipse(int x1, int y1, int x2, int y2, Couleur fond);
  void triangle(int xa, int ya, int xb, int yb, int xc, int yc, Couleur fond);
  void ecrire(double x, double y, const std::string& t, Couleur couleur, bool fond_plein,
              Couleur fond = 0);
  Couleur couleur_cote(bool moitie_gauche) const;
  const EtatTireur& tireur_cote(bool moitie_gauche) const;
  void AfficherChrono();
  void AfficherVainqueur();
  void AfficherDrapeau(bool moitie_gauche, bool grands_noms, int w3, int h3);
  void AfficherPhoto(bool moitie_gauche);
  void AfficherCartonsClassique();
  EtatPiste& etat_;
  ReglagesPiste& r_;
  Canevas* c_ = nullptr;
  DispositionPiste d_;
};

}  // namespace valdore
