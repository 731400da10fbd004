/*
 * Gives the slide show its own modal window and ties that window's rectangle to the main window's.
 * Montrer activates it, paused and with its tools shown; basculer_plein_ecran moves it to and from
 * the rectangle described by the placement text. lire_placement_ecran records the text it used,
 * and appliquer_placement_recu compares against that record to act only on a change. The main
 * window and the placement source are optional, and each use tests for them.
 */
#include "photo_show/windows/photo_window.h"

#include "base/interaction.h"
#include "platform/os.h"
#include "platform/screen.h"

namespace valdore {

TFicheDiapoPhotosAppli::TFicheDiapoPhotosAppli()
    : FicheDiaporama("TFicheDiapoPhotos", "PanelTools", "photos") {
  fixer_legende("Valdore photos display");
  fixer_limites(0, 0, 942, 674);
}

void TFicheDiapoPhotosAppli::Initialiser(const std::string& dossier_cache) {
  // A folder that does not exist is treated as no cache at all.
  diaporama.cache = CachePhotos(
      !dossier_cache.empty() && dossier_existe(dossier_cache) ? dossier_cache : std::string());
}

void TFicheDiapoPhotosAppli::Montrer() {
  // Activated once, as it comes on screen: the file dialog it opens does not pause the show
  // nor move the window when it closes.
  FormActivate();
  montrer_modal();
}

void TFicheDiapoPhotosAppli::FormActivate() {
  Timer1.demarrer();
  mettre_en_pause(true);
  if (fenetre_principale) {
    const Fiche& p = *fenetre_principale;
    // A main window at (100, 80) measuring 1000 by 750 puts this one at (150, 130), 800 by 600.
    // Without a main window the present rectangle stays.
    fixer_limites(p.gauche() + 50, p.haut() + 50, p.largeur() * 4 / 5, p.hauteur() * 4 / 5);
  }
  plein_ecran_ = false;
  montrer_outils_diapo(true);
  derniere_souris_ = 0;
  CheckBoxDontHide.fixer_coche(false);
  BtnGrandDiaporama.fixer_visible(true);
  BtnPetiteFenetre.fixer_visible(false);
}

bool TFicheDiapoPhotosAppli::programme_minimise() const {
  return fenetre_principale && fenetre_principale->minimisee();
}

RectEcran TFicheDiapoPhotosAppli::lire_placement_ecran() {
  // The monitor is found from where the window is now, so the same text can give another rectangle
  // once the window has been moved to another screen.
  const RectEcran m = moniteur_de(moniteurs(), {gauche(), haut(), largeur(), hauteur()});
  // Recorded at each reading, which is what lets appliquer_placement_recu recognise a text already
  // used. With no source the text is empty and the whole monitor results.
  placement_applique_ = placement ? placement() : std::string();
  return placer_par_pourcentages(m, placement_applique_);
}

void TFicheDiapoPhotosAppli::placer_fenetre_diapo() {
  const RectEcran r = lire_placement_ecran();
  fixer_limites(r.gauche, r.haut, r.largeur, r.hauteur);
  if (fenetre_principale) fenetre_principale->fixer_limites(r.gauche, r.haut, r.largeur, r.hauteur);
}

bool TFicheDiapoPhotosAppli::appliquer_placement_recu() {
  if ((placement ? placement() : std::string()) == placement_applique_) return false;
  // Goes through lire_placement_ecran, which updates placement_applique_; a second call with the
  // same text then returns false.
  placer_fenetre_diapo();
  BtnFermerOutilsClick();
  return true;
}

void TFicheDiapoPhotosAppli::caler_fenetre_principale() {
  if (fenetre_principale) fenetre_principale->fixer_limites(gauche(), haut(), largeur(), hauteur());
}

void TFicheDiapoPhotosAppli::BtnFermerOutilsClick() {
  montrer_outils_diapo(false);
  caler_fenetre_principale();
  fixer_bordure(Bordure::aucune);
  redessiner();
}

void TFicheDiapoPhotosAppli::basculer_plein_ecran(bool plein, bool) {
  plein_ecran_ = plein;
  if (plein) {
    fixer_bordure(Bordure::aucune);
    // Must be saved before placer_fenetre_diapo changes the rectangle. The return from full screen
    // restores this value, so it relies on an earlier entry.
    rect_sauve_ = {gauche(), haut(), largeur(), hauteur()};
    placer_fenetre_diapo();
    montrer_outils_diapo(false);
    BtnPetiteFenetre.fixer_visible(true);
    BtnGrandDiaporama.fixer_visible(false);
    mettre_en_pause(false);
  } else {
    fixer_bordure(Bordure::redimensionnable);
    fixer_limites(rect_sauve_.gauche, rect_sauve_.haut, rect_sauve_.largeur, rect_sauve_.hauteur);
    utiliser_outils();
    montrer_outils_diapo(true);
    BtnGrandDiaporama.fixer_visible(true);
    BtnPetiteFenetre.fixer_visible(false);
  }
}

void TFicheDiapoPhotosAppli::choisir_action(const std::string& items, int& index, bool& ok) {
  choix("", items, index, ok);
}

std::optional<std::string> TFicheDiapoPhotosAppli::demander_fichier_du_dossier() {
  DemandeNomFichier d;
  // The dialog picks a file, so the title tells the user that any file will do to point out the
  // directory.
  d.titre = "Select a picture or any file in the directory";
  return choisir_nom_fichier(d);
}

}  // namespace valdore
