#include "piste_display/piste_display_window.h"

#include "platform/canvas.h"
#include "platform/os.h"

namespace valdore {

TFicheEcranPiste::TFicheEcranPiste() : Fiche("TFicheEcranPiste") {
  fixer_legende("Affichage");
  fixer_limites(40, 40, 800, 450);
  fixer_couleur(couleurs::noir);

  PanelTools.fixer_hauteur(32);
  PanelTools.fixer_alignement(Alignement::haut);
  PanelTools.fixer_couleur(couleurs::face_bouton);
  ajouter(PanelTools);

  BtnMenu.fixer_limites(4, 4, 60, 24);
  BtnMenu.fixer_legende("Menu");
  BtnMenu.fixer_indice("Menu");
  BtnMenu.sur_clic = [this] { BtnMenuClick(); };
  PanelTools.ajouter(BtnMenu);

  ImageEcran.fixer_alignement(Alignement::client);
  ImageEcran.sur_dessin = [this](Canevas& c) { dessiner_ecran(c); };
  ajouter(ImageEcran);

  Quitter1 = &PopupMenu1.ajouter("Quitter1", "Quitter");
  Quitter1->sur_clic = [this] { fermer(); };
  ajouter_menu_popup(PopupMenu1);
}

TFicheEcranPiste::~TFicheEcranPiste() = default;

std::string TFicheEcranPiste::titre_programme() { return "Lumora 1.4 - 8/3/2022"; }

void TFicheEcranPiste::Initialiser() {
  fixer_legende(titre_programme());
  TitreFenetre();
}

void TFicheEcranPiste::TitreFenetre() {
  // Without a reception port the caption says so rather than showing a port that is not one.
  std::string t =
      titre_programme() + " - " + nom_ordinateur() + " - IP: " + texte_adresses_locales() +
      (port_udp < 0 ? std::string(" - no reception port") : " Port: " + std::to_string(port_udp));
  if (!code_session.empty()) t += " - Switch: " + code_session;
  fixer_legende(t);
}

void TFicheEcranPiste::BtnMenuClick() {
  int x = BtnMenu.gauche() + gauche() + 6;
  int y = BtnMenu.haut() + haut() + BtnMenu.hauteur() + 32;
  if (bordure() == Bordure::aucune) y -= 27;
  PopupMenu1.montrer_a_la_souris(x, y);
}

void TFicheEcranPiste::dessiner_ecran(Canevas& c) {
  // The title screen: black, the program's title in white in the middle.
  c.couleur_brosse = couleurs::noir;
  c.remplir(Rect{0, 0, c.largeur(), c.hauteur()});
  const std::string titre = titre_programme();
  c.police = Police{"Arial", 28, true};
  c.police.couleur = couleurs::blanc;
  while (c.police.taille > 8 && c.largeur_texte(titre) > c.largeur() * 0.8) c.police.taille -= 1;
  c.brosse_pleine = false;
  c.ecrire((c.largeur() - c.largeur_texte(titre)) / 2, (c.hauteur() - c.hauteur_texte(titre)) / 2,
           titre);
}

}  // namespace valdore
