/*
 * Builds the slide show window and drives it from a timer tick. Buttons, keys and the double click
 * either act at once or raise a request flag, and Timer1Timer consumes those flags, lets the model
 * turn the picture and refreshes the labels. Redraws go through redessiner to Image1, whose paint
 * handler dessiner shows the picture only once the decoder holds it at the wanted size. Tool use
 * and mouse movement each leave a time stamp, which the tick compares with the clock to hide the
 * panel and the pointer. Derived windows supply full screen, dialogs and the minimised state
 * through virtual steps.
 */
#include "photo_show/windows/slide_show_form.h"

#include "platform/canvas.h"
#include "platform/os.h"
#include "platform/picture_decoder.h"

#include <initializer_list>
#include <utility>

namespace valdore {

namespace {
constexpr Couleur JAUNE_CLAIR = 0x80FFFF;  // red 255, green 255, blue 128
// Indexed by the selected entry of ComboBox1, so the order must match the names added in
// construire_outils: entry 1, "Light gray", gives couleurs::face_bouton.
constexpr Couleur BORDURES[] = {couleurs::blanc, couleurs::face_bouton, couleurs::argent,
                                couleurs::gris, couleurs::noir};

int64_t maintenant() { return horloge().millisecondes(); }
}  // namespace

FicheDiaporama::FicheDiaporama(const std::string& nom, const std::string& nom_outils,
                               std::string mot_photos)
    : Fiche(nom), PanelTools(nom_outils), mot_photos_(std::move(mot_photos)) {
  // Same colour as BORDURES[1], the entry construire_outils preselects, so the window and the list
  // agree before the user touches either.
  fixer_couleur(couleurs::face_bouton);
  construire_aide();
  construire_outils();

  Image1.fixer_alignement(Alignement::client);
  Image1.sur_dessin = [this](Canevas& c) { dessiner(c); };
  Image1.fixer_suivi_souris(true);
  Image1.sur_souris_deplacee = [this](int, int) { bouger_souris(); };
  // Only raises a flag; the next tick shows the tools, so they can take up to about a second to
  // appear.
  Image1.sur_double_clic = [this] { demande_outils_ = true; };
  ajouter(Image1);
  // The help lines lie over the picture area until a folder is listed.
  for (Etiquette* l : {&Label8, &Label9, &Label6, &Label5, &Label4}) ajouter(*l);

  sur_redimension = [this] { redessiner(); };
  // Stops the ticks before changing the state, then leaves the panel, the frame and the pointer
  // visible, so a window closed with its tools hidden does not come back bare.
  sur_fermeture = [this] {
    Timer1.arreter();
    mettre_en_pause(true);
    montrer_outils_diapo(true);
  };
  sur_touche_bas = [this](int code, bool) {
    if (code == touches_fiche::f11) {
      PleinEcranF111Click();
      return true;
    }
    // Escape works in two steps: in full screen it returns to the window, and only outside full
    // screen does it close. Keys other than F11 and Escape are reported as not handled.
    if (code != touches_fiche::echap) return false;
    if (plein_ecran())
      PleinEcranF111Click();
    else
      fermer();
    return true;
  };
  Timer1.sur_minuterie = [this] { Timer1Timer(); };
  mettre_en_pause(true);
}

// The callbacks given to the decoder capture this, and this is also the key they are registered
// under. They are withdrawn here because one that ran after destruction would touch a dead object.
FicheDiaporama::~FicheDiaporama() { decodeur_images().oublier(this); }

void FicheDiaporama::construire_aide() {
  int y = 80;
  // The order of the list is the order on screen, whatever the label numbers: Label8 at y = 80,
  // then 108, 136, 164 and 192.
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
}

namespace {
void poser_bouton(Panneau& p, Bouton& b, int x, int l, const char* legende, const char* indice) {
  b.fixer_limites(x, 4, l, 26);
  b.fixer_legende(legende);
  b.fixer_indice(indice);
  p.ajouter(b);
}
}  // namespace

// The option controls call utiliser_outils in their handlers, which restarts the delay before the
// tick hides the panel. A new option should do the same, or the panel may vanish while it is in
// use.
void FicheDiaporama::construire_outils() {
  PanelTools.fixer_alignement(Alignement::haut);
  PanelTools.fixer_hauteur(57);
  PanelTools.fixer_visible(false);
  ajouter(PanelTools);
  PanelTools2.fixer_alignement(Alignement::droite);
  PanelTools2.fixer_largeur(150);
  PanelTools.ajouter(PanelTools2);
  PanelTools1.fixer_alignement(Alignement::client);
  PanelTools1.sur_clic = [this] { utiliser_outils(); };
  PanelTools.ajouter(PanelTools1);

  poser_bouton(PanelTools1, BtnOuvrir, 4, 50, "Open", "Open");
  BtnOuvrir.sur_clic = [this] { Charger1Click(); };
  CheckBoxCache.fixer_limites(4, 34, 100, 18);
  CheckBoxCache.fixer_legende("Use the cache");
  // Stays hidden until a folder is listed; charger_dossier_photos then shows it unless the
  // pictures come from the cache itself.
  CheckBoxCache.fixer_visible(false);
  CheckBoxCache.sur_clic = [this] {
    utiliser_outils();
    diaporama.utiliser_cache = CheckBoxCache.coche();
  };
  PanelTools1.ajouter(CheckBoxCache);
  poser_bouton(PanelTools1, BtnPause, 60, 50, "Pause", "Pause");
  BtnPause.sur_clic = [this] { mettre_en_pause(true); };
  // Start lies exactly over Pause; mettre_en_pause keeps just one of them visible.
  poser_bouton(PanelTools1, BtnStart, 60, 50, "Start", "Start");
  BtnStart.sur_clic = [this] { mettre_en_pause(false); };
  LabelCount.fixer_position(116, 10);
  LabelCount.fixer_legende("0");
  PanelTools1.ajouter(LabelCount);
  construire_tempo();
  Label7.fixer_position(272, 10);
  Label7.fixer_legende("Border:");
  PanelTools1.ajouter(Label7);
  ComboBox1.fixer_limites(320, 6, 100, 23);
  ComboBox1.fixer_liste_seule(true);
  for (const char* c : {"White", "Light gray", "Mid gray", "Gray", "Black"})
    ComboBox1.ajouter_element(c);
  // Selected before the handler is attached, so the preselection runs neither the border change
  // nor the redraw.
  ComboBox1.fixer_indice(1);
  ComboBox1.sur_changement = [this] {
    utiliser_outils();
    appliquer_bordure();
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
  construire_boutons_droite();
}

void FicheDiaporama::construire_tempo() {
  Label1.fixer_position(140, 10);
  Label1.fixer_legende("Tempo");
  PanelTools1.ajouter(Label1);
  // Captures only this, by value, so the copies held by the two click handlers stay valid after
  // this method returns. An empty result from changer_tempo leaves the field as it is.
  auto pas = [this](int n) {
    utiliser_outils();
    const std::string t = changer_tempo(EditTempo.saisie(), n);
    if (!t.empty()) EditTempo.fixer_saisie(t);
  };
  PanelMoins.fixer_limites(184, 6, 20, 22);
  PanelMoins.fixer_legende("-");
  PanelMoins.sur_clic = [pas] { pas(-1); };
  PanelTools1.ajouter(PanelMoins);
  EditTempo.fixer_limites(206, 6, 34, 22);
  EditTempo.fixer_saisie("5");
  EditTempo.sur_modification = [this] {
    utiliser_outils();
    // A non-empty result is text to put back into the field; an empty one leaves what the user
    // typed.
    const std::string remis = lire_tempo(EditTempo.saisie(), diaporama.periode);
    if (!remis.empty()) EditTempo.fixer_saisie(remis);
  };
  PanelTools1.ajouter(EditTempo);
  PanelPlus.fixer_limites(242, 6, 20, 22);
  PanelPlus.fixer_legende("+");
  PanelPlus.sur_clic = [pas] { pas(1); };
  PanelTools1.ajouter(PanelPlus);
}

void FicheDiaporama::construire_boutons_droite() {
  poser_bouton(PanelTools2, BtnExit, 100, 44, "Exit", "Exit");
  BtnExit.sur_clic = [this] { fermer(); };
  poser_bouton(PanelTools2, BtnFermerOutils, 52, 44, "Hide", "Hide tools");
  BtnFermerOutils.sur_clic = [this] { BtnFermerOutilsClick(); };
  poser_bouton(PanelTools2, BtnGrandDiaporama, 4, 44, "Full", "Full sceen - F11");
  BtnGrandDiaporama.sur_clic = [this] { PleinEcranF111Click(); };
  // Shares the place of the "Full" button. The derived window's full-screen switch swaps the two,
  // so the button on show names the move that is possible.
  poser_bouton(PanelTools2, BtnPetiteFenetre, 4, 44, "Window", "Not full screen - F11");
  BtnPetiteFenetre.sur_clic = [this] { PleinEcranF111Click(); };
  BtnPetiteFenetre.fixer_visible(false);
}

// The range check ignores a list without a selection and keeps the index inside the five colours;
// the window then keeps its present colour. The caller has to redraw.
void FicheDiaporama::appliquer_bordure() {
  const int i = ComboBox1.indice();
  if (i >= 0 && i < 5) fixer_couleur(BORDURES[i]);
}

// Changes the flag and both buttons together; writing diaporama.en_pause directly would leave the
// wrong button on show.
void FicheDiaporama::mettre_en_pause(bool pause) {
  diaporama.en_pause = pause;
  BtnStart.fixer_visible(pause);
  BtnPause.fixer_visible(!pause);
}

// Panel, frame and pointer change together. The frame also serves as state: the tick hides the
// panel or the pointer only while the border is Bordure::aucune.
void FicheDiaporama::montrer_outils_diapo(bool montrer) {
  PanelTools.fixer_visible(montrer);
  fixer_bordure(montrer ? Bordure::redimensionnable : Bordure::aucune);
  Image1.fixer_curseur_cache(!montrer);
}

// Shows the pointer again and restarts the 5000 ms after which the tick may hide it.
void FicheDiaporama::bouger_souris() {
  derniere_souris_ = maintenant();
  Image1.fixer_curseur_cache(false);
}

void FicheDiaporama::BtnFermerOutilsClick() {
  montrer_outils_diapo(false);
  redessiner();
}

// The derived window does the switch itself; passing true makes the tools follow it, hidden on
// entering and shown on leaving.
void FicheDiaporama::PleinEcranF111Click() {
  basculer_plein_ecran(!plein_ecran(), true);
  redessiner();
}

// Never lists or empties anything itself: it sets flags for executer_demandes. With 12 pictures
// cached, the second choice reads "Empty the cache (12 pictures)" when mot_photos_ is "pictures",
// and picking it gives index 2, which sets demande_vider_ alone. Cancelling leaves the flags
// untouched.
void FicheDiaporama::Charger1Click() {
  const int n = diaporama.cache.compter();
  if (n == 0) {
    demande_ouvrir_ = true;
    return;
  }
  const std::string nombre = std::to_string(n) + " " + mot_photos_;
  int index = 1;
  bool ok = false;
  choisir_action("Show the " + mot_photos_ + " of a directory\rEmpty the cache (" + nombre +
                     ")\rShow only the " + mot_photos_ + " of the cache (" + nombre + ")",
                 index, ok);
  if (!ok) return;
  demande_ouvrir_ = index == 1;
  demande_vider_ = index == 2;
  demande_cache_ = index == 3;
}

void FicheDiaporama::charger_dossier_photos(bool cache_seul) {
  // Cleared before anything can fail or be cancelled; otherwise a cancelled dialog would open
  // again at the next tick.
  demande_ouvrir_ = demande_cache_ = false;
  std::string dossier;
  if (cache_seul) {
    if (!diaporama.cache.existe()) return;
    dossier = diaporama.cache.dossier();
  } else {
    const std::optional<std::string> f = demander_fichier_du_dossier();
    if (!f) return;
    // The chosen file only serves to find its folder; which file was picked makes no difference to
    // the listing.
    dossier = dossier_de(*f);
  }
  for (Etiquette* l : {&Label8, &Label9, &Label6, &Label5, &Label4}) l->fixer_visible(false);
  diaporama.charger_dossier(dossier);
  CheckBoxCache.fixer_visible(!diaporama.cache_source);
  mettre_en_pause(!lancer_apres_listage());
  LabelInfos.fixer_legende(diaporama.ligne_infos);
  redessiner();
}

// Carries out at most one request per tick, a folder first. The emptying flag is cleared here,
// while charger_dossier_photos clears the other two.
void FicheDiaporama::executer_demandes() {
  if (demande_ouvrir_)
    charger_dossier_photos(false);
  else if (demande_vider_) {
    demande_vider_ = false;
    diaporama.cache.vider();
  } else if (demande_cache_)
    charger_dossier_photos(true);
}

// Order matters: the panel and pointer are handled before the test of occupe, so they still
// respond while the model is busy, whereas requests and picture turns wait for a later tick. While
// the program is minimised nothing runs, and raised flags simply stay set.
void FicheDiaporama::Timer1Timer() {
  if (programme_minimise()) return;
  diaporama.compter_tic();
  LabelCount.fixer_legende(std::to_string(diaporama.compteur));
  const int64_t t = maintenant();
  if (demande_outils_) {
    demande_outils_ = false;
    montrer_outils_diapo(true);
    // Stamps the tools as just used, so the hiding delay counts from their appearance and not from
    // an older click.
    utiliser_outils();
    // Applies to a panel shown in a frameless window. With the last use stamped at 1000, the first
    // tick after 10000 hides it, unless "Don't hide tools" is ticked.
    redessiner();
  } else if (PanelTools.visible() && bordure() == Bordure::aucune && !CheckBoxDontHide.coche() &&
             t - derniere_utilisation_outils_ > 9000) {
    montrer_outils_diapo(false);
    redessiner();
  }
  if (!PanelTools.visible() && bordure() == Bordure::aucune && !Image1.curseur_cache() &&
      t - derniere_souris_ > 5000)
    Image1.fixer_curseur_cache(true);
  if (diaporama.occupe) return;
  executer_demandes();
  if (diaporama.tourner()) {
    LabelInfos.fixer_legende(diaporama.ligne_infos);
    redessiner();
  }
}

void FicheDiaporama::redessiner() { Image1.redessiner(); }

// Fills the whole area first, so the bands beside a picture of another shape take the border
// colour, and a window with nothing to show is left plain.
void FicheDiaporama::dessiner(Canevas& c) {
  const int W = static_cast<int>(c.largeur()), H = static_cast<int>(c.hauteur());
  c.couleur_brosse = couleur();
  c.remplir(Rect{0, 0, double(W), double(H)});
  const Diaporama& d = diaporama;
  if (!d.prete || d.image_cachee || d.fichier_image.empty()) return;
  const PlaceImage p = placer_image(d.largeur_image, d.hauteur_image, W, H);
  // The picture is drawn once decoded at its size; until then the decoder's worker reads it
  // and the window is drawn again when it is ready.
  DecodeurImages& decodeur = decodeur_images();
  // Readiness is asked for the exact placed size, so resizing the window leads to a new decoding
  // even of the same file.
  if (!decodeur.prete(d.fichier_image, p.largeur, p.hauteur)) {
    // A repaint during the wait finds the same path and size and asks nothing more; a change in
    // any of the three sends a new request.
    if (demande_image_ != d.fichier_image || demande_largeur_ != p.largeur ||
        demande_hauteur_ != p.hauteur) {
      demande_image_ = d.fichier_image;
      demande_largeur_ = p.largeur;
      demande_hauteur_ = p.hauteur;
      decodeur.demander(this, d.fichier_image, p.largeur, p.hauteur, [this](bool lue) {
        // Forgetting the request lets a later paint ask again. A failed reading does not redraw,
        // since that paint would at once ask for the same picture and could repeat without end.
        demande_image_.clear();
        if (lue) redessiner();
      });
    }
    return;
  }
  const Rect r{double(p.gauche), double(p.haut), double(p.gauche + p.largeur),
               double(p.haut + p.hauteur)};
  c.image(r, d.fichier_image);
  if (d.liste.taille() > 1 && !legende_photos.empty()) dessiner_legende(c, r.droite, r.haut);
}

// Writes the caption inside the picture's top right corner. The font is set before largeur_texte
// because the width depends on it. With the right edge at 800 and a text 120 wide, writing starts
// at 670 and ends at 790, 10 short of the edge. The added spaces widen the yellow background
// around the words.
void FicheDiaporama::dessiner_legende(Canevas& c, double droite, double haut) {
  c.police = Police{};
  c.police.gras = true;
  c.police.taille = 11;
  c.police.couleur = couleurs::bleu;
  c.couleur_brosse = JAUNE_CLAIR;
  c.brosse_pleine = true;
  const std::string t = " " + legende_photos + " ";
  c.ecrire(droite - 10 - c.largeur_texte(t), haut + 10, t);
}

}  // namespace valdore
