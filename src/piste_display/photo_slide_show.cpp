/*
 * Lays the shared slide show over the piste window and answers its virtual steps. Demarrer takes
 * the piste window's rectangle, may list the cache, settles tools, full screen and pause in that
 * order, then shows the window and starts the timer; Arreter undoes this. The full-screen state
 * lives in the settings held by reference, so they must outlive this window.
 */
#include "piste_display/photo_slide_show.h"

#include "display_support/display_dialogs.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/screen.h"

namespace valdore {

using namespace affichage;  // the display programs' dialogs

TFicheDiapoPhotos::TFicheDiapoPhotos(ReglagesPiste& reglages)
    : FicheDiaporama("TFicheDiapoPhotos", "PanelToolsPhotos", "pictures"), reglages_(reglages) {
  fixer_legende("Diaporama of pictures for Valdore");
  fixer_limites(0, 0, 866, 627);
}

void TFicheDiapoPhotos::Initialiser(const std::string& dossier_cache) {
  diaporama.cache = CachePhotos(creer_dossier(dossier_cache) ? dossier_cache : "");
}

void TFicheDiapoPhotos::Demarrer(bool avec_outils, const Fiche& ecran_piste) {
  fixer_limites(ecran_piste.gauche(), ecran_piste.haut(), ecran_piste.largeur(),
                ecran_piste.hauteur());
  // Must be set before the switch below: when the settings say windowed,
  // basculer_plein_ecran_diapo_2 places the window from this rectangle.
  rect_sauve_ = {ecran_piste.gauche(), ecran_piste.haut(), ecran_piste.largeur(),
                 ecran_piste.hauteur()};
  // Comes before the tools are decided: if the cache gives pictures the panel stays hidden, and if
  // nothing is ready it is shown so the user can open a folder.
  if (!avec_outils && !diaporama.prete && diaporama.cache.compter() > 0)
    charger_dossier_photos(true);
  montrer_outils_diapo(avec_outils || !diaporama.prete);
  // Zero counts as a movement long past, so in full screen without tools the pointer can be hidden
  // from the first ticks.
  derniere_souris_ = 0;
  CheckBoxDontHide.fixer_coche(false);
  basculer_plein_ecran_diapo_2(reglages_.plein_ecran, false);
  // Has to follow the full-screen switch, which pauses on entering; this call decides whether the
  // show really runs.
  mettre_en_pause(!diaporama.prete);
  montrer();
  redessiner();
  amener_devant();
  Timer1.demarrer();
}

void TFicheDiapoPhotos::Arreter() {
  Timer1.arreter();
  mettre_en_pause(true);
  cacher();
}

void TFicheDiapoPhotos::basculer_plein_ecran_diapo_2(bool plein, bool avec_outils) {
  if (plein) {
    reglages_.plein_ecran = true;
    fixer_bordure(Bordure::aucune);
    // Saved before the window is enlarged, both to find its monitor and to restore its place on
    // leaving.
    rect_sauve_ = {gauche(), haut(), largeur(), hauteur()};
    const RectEcran m =
        placer_sur_moniteur(moniteur_de(moniteurs(), rect_sauve_), true, false, false);
    fixer_limites(m.gauche, m.haut, m.largeur, m.hauteur);
    redessiner();
    if (avec_outils) montrer_outils_diapo(false);
    fixer_bordure(Bordure::aucune);
    BtnPetiteFenetre.fixer_visible(true);
    BtnGrandDiaporama.fixer_visible(false);
    mettre_en_pause(true);
  } else {
    reglages_.plein_ecran = false;
    fixer_bordure(Bordure::redimensionnable);
    fixer_limites(rect_sauve_.gauche, rect_sauve_.haut, rect_sauve_.largeur, rect_sauve_.hauteur);
    utiliser_outils();
    if (avec_outils) montrer_outils_diapo(true);
    BtnGrandDiaporama.fixer_visible(true);
    BtnPetiteFenetre.fixer_visible(false);
  }
}

void TFicheDiapoPhotos::choisir_action(const std::string& items, int& index, bool& ok) {
  choix_2("", items, index, ok);
}

std::optional<std::string> TFicheDiapoPhotos::demander_fichier_du_dossier() {
  // The flag belongs to the caller and is shared, so the explanation appears once for all its
  // users; without a flag it is not shown.
  if (explication_montree && !*explication_montree) {
    *explication_montree = true;
    information_2(
        "In the next window, you can select \"Network\" on the left and wait a moment\r"
        "If you don't see the computer you search, type \\\\xxxx where xxxx is the name of "
        "the computer and click \"Open\"\r"
        "When you are in the directory you want, select a picture or any file in the "
        "directory");
  }
  DemandeFichier d;
  d.titre = "Select a picture or any file in the directory";
  return dialogues().fichier(d);
}

}  // namespace valdore
