#include "piste_display/photo_slide_show.h"

#include "display_support/display_dialogs.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/screen.h"

#include <initializer_list>

namespace valdore {

using namespace affichage;  // the display programs' dialogs

namespace {
constexpr Couleur JAUNE_CLAIR = 0x80FFFF;  // red 255, green 255, blue 128
constexpr Couleur BORDURES[] = {couleurs::blanc, couleurs::face_bouton, couleurs::argent,
                                couleurs::gris, couleurs::noir};

int64_t maintenant() { return horloge().millisecondes(); }
}  // namespace

TFicheDiapoPhotos::TFicheDiapoPhotos(ReglagesPiste& reglages)
    : Fiche("TFicheDiapoPhotos"), reglages_(reglages) {
  fixer_legende("Diaporama of pictures for Valdore");
  fixer_limites(0, 0, 866, 627);
  fixer_couleur(couleurs::face_bouton);
  int y = 80;
  for (auto [l, t] : std::initializer_list<std::pair<Etiquette*, const char*>>{
           {&Label8,
            "This panel shows jpeg, jpg and bmp pictures of a directory (not png, not gif)"},
           {&Label9, "of the computer or another computer of the local network"},
           {&Label6,
            "Use the open button and select a picture or any file in the directory to "
            "display"},
           {&Label5,
            "When pictures are on another computer or on a slow device, it is "
            "preferable to use the cache "},
           {&Label4, "\"esc\": exit full screen or window - Double click: show the toobar"}}) {
    l->fixer_legende(t);
    l->fixer_position(30, y);
    y += 28;
  }

  construire_outils();

  Image1.fixer_alignement(Alignement::client);
  Image1.sur_dessin = [this](Canevas& c) { dessiner(c); };
  Image1.fixer_suivi_souris(true);
  Image1.sur_souris_deplacee = [this](int, int) { bouger_souris(); };
  Image1.sur_double_clic = [this] { demande_outils_ = true; };
  ajouter(Image1);
  // The help lines lie over the picture area until a folder is listed.
  for (Etiquette* l : {&Label8, &Label9, &Label6, &Label5, &Label4}) ajouter(*l);

  sur_redimension = [this] { redessiner(); };
  sur_fermeture = [this] {
    TimerPhoto.arreter();
    mettre_en_pause(true);
    montrer_outils_diapo_2(true);
  };
  sur_touche_bas = [this](int code, bool) {
    if (code != touches_fiche::echap) return false;
    if (reglages_.plein_ecran)
      PleinEcranF111Click();
    else
      fermer();
    return true;
  };
  TimerPhoto.sur_minuterie = [this] { TimerPhotoTimer(); };
  mettre_en_pause(true);
}

void TFicheDiapoPhotos::construire_outils() {
  PanelToolsPhotos.fixer_alignement(Alignement::haut);
  PanelToolsPhotos.fixer_hauteur(57);
  PanelToolsPhotos.fixer_visible(false);
  ajouter(PanelToolsPhotos);
  PanelTools2.fixer_alignement(Alignement::droite);
  PanelTools2.fixer_largeur(150);
  PanelToolsPhotos.ajouter(PanelTools2);
  PanelTools1.fixer_alignement(Alignement::client);
  PanelTools1.sur_clic = [this] { utiliser_outils(); };
  PanelToolsPhotos.ajouter(PanelTools1);

  auto bouton = [](Panneau& p, Bouton& b, int x, int l, const char* legende, const char* indice) {
    b.fixer_limites(x, 4, l, 26);
    b.fixer_legende(legende);
    b.fixer_indice(indice);
    p.ajouter(b);
  };
  bouton(PanelTools1, BtnOuvrir, 4, 50, "Open", "Open");
  BtnOuvrir.sur_clic = [this] { Charger1Click(); };
  CheckBoxCache.fixer_limites(4, 34, 100, 18);
  CheckBoxCache.fixer_legende("Use the cache");
  CheckBoxCache.fixer_visible(false);
  CheckBoxCache.sur_clic = [this] {
    utiliser_outils();
    diaporama.utiliser_cache = CheckBoxCache.coche();
  };
  PanelTools1.ajouter(CheckBoxCache);
  bouton(PanelTools1, BtnPause, 60, 50, "Pause", "Pause");
  BtnPause.sur_clic = [this] { mettre_en_pause(true); };
  bouton(PanelTools1, BtnStart, 60, 50, "Start", "Start");
  BtnStart.sur_clic = [this] { mettre_en_pause(false); };
  LabelCount.fixer_position(116, 10);
  LabelCount.fixer_legende("0");
  PanelTools1.ajouter(LabelCount);
  Label1.fixer_position(140, 10);
  Label1.fixer_legende("Tempo");
  PanelTools1.ajouter(Label1);
  PanelMoins.fixer_limites(184, 6, 20, 22);
  PanelMoins.fixer_legende("-");
  PanelMoins.sur_clic = [this] {
    utiliser_outils();
    const std::string t = changer_tempo(EditTempo.saisie(), -1);
    if (!t.empty()) EditTempo.fixer_saisie(t);
  };
  PanelTools1.ajouter(PanelMoins);
  EditTempo.fixer_limites(206, 6, 34, 22);
  EditTempo.fixer_saisie("5");
  EditTempo.sur_modification = [this] {
    utiliser_outils();
    const std::string remis = lire_tempo(EditTempo.saisie(), diaporama.periode);
    if (!remis.empty()) EditTempo.fixer_saisie(remis);
  };
  PanelTools1.ajouter(EditTempo);
  PanelPlus.fixer_limites(242, 6, 20, 22);
  PanelPlus.fixer_legende("+");
  PanelPlus.sur_clic = [this] {
    utiliser_outils();
    const std::string t = changer_tempo(EditTempo.saisie(), 1);
    if (!t.empty()) EditTempo.fixer_saisie(t);
  };
  PanelTools1.ajouter(PanelPlus);
  Label7.fixer_position(272, 10);
  Label7.fixer_legende("Border:");
  PanelTools1.ajouter(Label7);
  ComboBox1.fixer_limites(320, 6, 100, 23);
  ComboBox1.fixer_liste_seule(true);
  for (const char* c : {"White", "Light gray", "Mid gray", "Gray", "Black"})
    ComboBox1.ajouter_element(c);
  ComboBox1.fixer_indice(1);
  ComboBox1.sur_changement = [this] {
    utiliser_outils();
    const int i = ComboBox1.indice();
    if (i >= 0 && i < 5) fixer_couleur(BORDURES[i]);
    redessiner();
  };
  PanelTools1.ajouter(ComboBox1);
  CheckBoxRandom.fixer_limites(430, 8, 80, 18);
  CheckBoxRandom.fixer_legende("Random");
  CheckBoxRandom.sur_clic = [this] {
    utiliser_outils();
    diaporama.au_hasard = CheckBoxRandom.coche();
  };
  PanelTools1.ajouter(CheckBoxRandom);
  CheckBoxDontHide.fixer_limites(520, 8, 130, 18);
  CheckBoxDontHide.fixer_legende("Don't hide tools");
  CheckBoxDontHide.sur_clic = [this] { utiliser_outils(); };
  PanelTools1.ajouter(CheckBoxDontHide);
  LabelInfos.fixer_position(116, 36);
  PanelTools1.ajouter(LabelInfos);

  bouton(PanelTools2, BtnExit, 100, 44, "Exit", "Exit");
  BtnExit.sur_clic = [this] { fermer(); };
  bouton(PanelTools2, BtnFermerOutils, 52, 44, "Hide", "Hide tools");
  BtnFermerOutils.sur_clic = [this] { BtnFermerOutilsClick(); };
  bouton(PanelTools2, BtnGrandDiaporama, 4, 44, "Full", "Full sceen");
  BtnGrandDiaporama.sur_clic = [this] { PleinEcranF111Click(); };
  bouton(PanelTools2, BtnPetiteFenetre, 4, 44, "Window", "Not full screen");
  BtnPetiteFenetre.sur_clic = [this] { PleinEcranF111Click(); };
  BtnPetiteFenetre.fixer_visible(false);
}

void TFicheDiapoPhotos::Initialiser(const std::string& dossier_cache) {
  diaporama.cache = CachePhotos(creer_dossier(dossier_cache) ? dossier_cache : "");
}

void TFicheDiapoPhotos::mettre_en_pause(bool pause) {
  diaporama.en_pause = pause;
  BtnStart.fixer_visible(pause);
  BtnPause.fixer_visible(!pause);
}

void TFicheDiapoPhotos::montrer_outils_diapo_2(bool montrer) {
  PanelToolsPhotos.fixer_visible(montrer);
  fixer_bordure(montrer ? Bordure::redimensionnable : Bordure::aucune);
  Image1.fixer_curseur_cache(!montrer);
}

void TFicheDiapoPhotos::bouger_souris() {
  derniere_souris_ = maintenant();
  Image1.fixer_curseur_cache(false);
}

void TFicheDiapoPhotos::Demarrer(bool avec_outils, const Fiche& ecran_piste) {
  fixer_limites(ecran_piste.gauche(), ecran_piste.haut(), ecran_piste.largeur(),
                ecran_piste.hauteur());
  rect_sauve_ = {ecran_piste.gauche(), ecran_piste.haut(), ecran_piste.largeur(),
                 ecran_piste.hauteur()};
  if (!avec_outils && !diaporama.prete && diaporama.cache.compter() > 0)
    charger_dossier_photos_2(true);
  montrer_outils_diapo_2(avec_outils || !diaporama.prete);
  derniere_souris_ = 0;
  CheckBoxDontHide.fixer_coche(false);
  basculer_plein_ecran_diapo_2(reglages_.plein_ecran, false);
  mettre_en_pause(!diaporama.prete);
  montrer();
  redessiner();
  amener_devant();
  TimerPhoto.demarrer();
}

void TFicheDiapoPhotos::Arreter() {
  TimerPhoto.arreter();
  mettre_en_pause(true);
  cacher();
}

void TFicheDiapoPhotos::BtnFermerOutilsClick() {
  montrer_outils_diapo_2(false);
  redessiner();
}

void TFicheDiapoPhotos::PleinEcranF111Click() {
  basculer_plein_ecran_diapo_2(!reglages_.plein_ecran, true);
  redessiner();
}

void TFicheDiapoPhotos::basculer_plein_ecran_diapo_2(bool plein, bool avec_outils) {
  if (plein) {
    reglages_.plein_ecran = true;
    fixer_bordure(Bordure::aucune);
    rect_sauve_ = {gauche(), haut(), largeur(), hauteur()};
    const RectEcran m =
        placer_sur_moniteur(moniteur_de(moniteurs(), rect_sauve_), true, false, false);
    fixer_limites(m.gauche, m.haut, m.largeur, m.hauteur);
    redessiner();
    if (avec_outils) montrer_outils_diapo_2(false);
    fixer_bordure(Bordure::aucune);
    BtnPetiteFenetre.fixer_visible(true);
    BtnGrandDiaporama.fixer_visible(false);
    mettre_en_pause(true);
  } else {
    reglages_.plein_ecran = false;
    fixer_bordure(Bordure::redimensionnable);
    fixer_limites(rect_sauve_.gauche, rect_sauve_.haut, rect_sauve_.largeur, rect_sauve_.hauteur);
    utiliser_outils();
    if (avec_outils) montrer_outils_diapo_2(true);
    BtnGrandDiaporama.fixer_visible(true);
    BtnPetiteFenetre.fixer_visible(false);
  }
}

void TFicheDiapoPhotos::Charger1Click() {
  const int n = diaporama.cache.compter();
  if (n == 0) {
    demande_ouvrir_ = true;
    return;
  }
  const std::string nombre = std::to_string(n);
  int index = 1;
  bool ok = false;
  choix_2("",
          "Show the pictures of a directory\rEmpty the cache (" + nombre +
              " pictures)\rShow only the pictures of the cache (" + nombre + " pictures)",
          index, ok);
  if (!ok) return;
  demande_ouvrir_ = index == 1;
  demande_vider_ = index == 2;
  demande_cache_ = index == 3;
}

void TFicheDiapoPhotos::charger_dossier_photos_2(bool cache_seul) {
  demande_ouvrir_ = demande_cache_ = false;
  std::string dossier;
  if (cache_seul) {
    if (!diaporama.cache.existe()) return;
    dossier = diaporama.cache.dossier();
  } else {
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
    const auto f = dialogues().fichier(d);
    if (!f) return;
    dossier = dossier_de(*f);
  }
  for (Etiquette* l : {&Label8, &Label9, &Label6, &Label5, &Label4}) l->fixer_visible(false);
  diaporama.charger_dossier(dossier);
  CheckBoxCache.fixer_visible(!diaporama.cache_source);
  // The piste display lists paused; the tools start the show.
  mettre_en_pause(true);
  LabelInfos.fixer_legende(diaporama.ligne_infos);
  redessiner();
}

void TFicheDiapoPhotos::TimerPhotoTimer() {
  if (reglages_.minimise) return;
  diaporama.compter_tic();
  LabelCount.fixer_legende(std::to_string(diaporama.compteur));
  const int64_t t = maintenant();
  if (demande_outils_) {
    demande_outils_ = false;
    montrer_outils_diapo_2(true);
    utiliser_outils();
    redessiner();
  } else if (PanelToolsPhotos.visible() && bordure() == Bordure::aucune &&
             !CheckBoxDontHide.coche() && t - derniere_utilisation_outils_ > 9000) {
    montrer_outils_diapo_2(false);
    redessiner();
  }
  if (!PanelToolsPhotos.visible() && bordure() == Bordure::aucune && !Image1.curseur_cache() &&
      t - derniere_souris_ > 5000)
    Image1.fixer_curseur_cache(true);
  if (diaporama.occupe) return;
  if (demande_ouvrir_)
    charger_dossier_photos_2(false);
  else if (demande_vider_) {
    demande_vider_ = false;
    diaporama.cache.vider();
  } else if (demande_cache_)
    charger_dossier_photos_2(true);
  if (diaporama.tourner()) {
    LabelInfos.fixer_legende(diaporama.ligne_infos);
    redessiner();
  }
}

void TFicheDiapoPhotos::redessiner() { Image1.redessiner(); }

void TFicheDiapoPhotos::dessiner(Canevas& c) {
  const int W = static_cast<int>(c.largeur()), H = static_cast<int>(c.hauteur());
  c.couleur_brosse = couleur();
  c.remplir(Rect{0, 0, double(W), double(H)});
  const Diaporama& d = diaporama;
  if (!d.prete || d.image_cachee || d.fichier_image.empty()) return;
  const PlaceImage p = placer_image(d.largeur_image, d.hauteur_image, W, H);
  const Rect r{double(p.gauche), double(p.haut), double(p.gauche + p.largeur),
               double(p.haut + p.hauteur)};
  c.image(r, d.fichier_image);
  if (d.liste.taille() <= 1 || legende_photos.empty()) return;
  c.police = Police{};
  c.police.gras = true;
  c.police.taille = 11;
  c.police.couleur = couleurs::bleu;
  c.couleur_brosse = JAUNE_CLAIR;
  c.brosse_pleine = true;
  const std::string t = " " + legende_photos + " ";
  c.ecrire(r.droite - 10 - c.largeur_texte(t), r.haut + 10, t);
}

}  // namespace valdore
