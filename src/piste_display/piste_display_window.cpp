/*
 * Runs the main window of the piste display and the UDP endpoint that feeds it. Datagrams reach
 * recevoir, which passes them by their prefix to the selector handler or to intake; both work on
 * the shared etat and reglages and come back through callbacks wired in the constructor. Drawing
 * goes through affichage into ecran, whose recorded traces ImageEcran replays. ChangerMode sets
 * what is shown, while Timer1 alternates screens and hides an idle pointer. Initialiser must
 * follow construction: it sets the folders first, then loads the language and the sender list,
 * looks for a port and starts the timer last.
 */
#include "piste_display/piste_display_window.h"

#include "display_support/display_dialogs.h"
#include "display_support/display_log.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/canvas.h"
#include "platform/os.h"
#include "platform/screen.h"

#include <fstream>

namespace valdore {

using namespace affichage;  // the display programs' dialogs

namespace {
// Uses a different horloge call from the mouse timing, which reads millisecondes(); values of the
// two must not be subtracted from each other.
int64_t maintenant_ms() { return horloge().maintenant().en_millisecondes(); }
}  // namespace

// Wires the parts together. The callbacks given to intake capture this and touch members such as
// Console and FicheDiapo, so none of them may run before construction is finished.
TFicheEcranPiste::TFicheEcranPiste()
    : Fiche("TFicheEcranPiste"),
      intake(
          etat, reglages,
          ActionsIntake{
              .console = [this](const std::string& t) { Console.Ajouter(t); },
              .rejet =
                  [this](const std::string&, const std::string&) {
                    LabelErrors.fixer_legende("ERRORS: " + std::to_string(etat.compteur_erreurs));
                  },
              .diaporama_visible = [this] { return diaporama_visible(); },
              .arreter_diaporama = [this] { FicheDiapo.Arreter(); },
              .demarrer_diaporama = [this] { FicheDiapo.Demarrer(false, *this); },
              .redessiner = [this] { redessiner(); },
              .changer_mode = [this](const std::string& m) { ChangerMode(m); },
              .maintenant_ms = maintenant_ms,
          }) {
  fixer_legende("Affichage");
  fixer_limites(40, 40, 800, 450);
  fixer_couleur(couleurs::noir);

  construire_outils();

  ImageEcran.fixer_alignement(Alignement::client);
  ImageEcran.sur_dessin = [this](Canevas& c) { rejouer(ecran.traces(), c); };
  // On screen the binding keeps the painted screen and paints only what changed.
  ImageEcran.fixer_enregistrement(&ecran.traces());
  ImageEcran.fixer_suivi_souris(true);
  ImageEcran.sur_souris_deplacee = [this](int, int) { ImageEcranMouseMove(); };
  ImageEcran.sur_double_clic = [this] {
    MontrerOutils(true);
    FormResize();
  };
  ajouter(ImageEcran);
  sur_redimension = [this] { FormResize(); };
  sur_minimisation = [this] { reglages.minimise = true; };
  sur_restauration = [this] { reglages.minimise = false; };

  construire_menu();
  PanelMargeDroite.fixer_alignement(Alignement::droite);
  PanelMargeDroite.fixer_largeur(6);
  PanelMargeDroite.fixer_visible(false);
  ajouter(PanelMargeDroite);
  PanelMargeBasse.fixer_alignement(Alignement::bas);
  PanelMargeBasse.fixer_hauteur(6);
  PanelMargeBasse.fixer_visible(false);
  ajouter(PanelMargeBasse);
  BtnPiste.sur_clic = [this] { BtnPisteClick(); };
  Console.montrer_messages = &reglages.montrer_messages;
  FicheConfig.port = [this] { return reglages.port_udp; };
  // OuvrirPort closes the old socket before it tries the new port, so after a failure no port is
  // open; -1 records that, and TitreFenetre then shows NIL.
  FicheConfig.ouvrir = [this](int p) {
    reglages.port_udp = p;
    if (OuvrirPort(p)) return true;
    reglages.port_udp = -1;
    return false;
  };
  FicheConfig.apres_changement = [this] { MettreTextes(); };
  sur_fermeture_demandee = [this] {
    return question_2(texte_maj_2("justequitter") + " Lumora ?", false);
  };
  // Ctrl+K brings the tools back.
  sur_touche_bas = [this](int code, bool ctrl) {
    if (!(ctrl && code == 'K')) return false;
    MontrerOutils(true);
    FormResize();
    return true;
  };

  Timer1.sur_minuterie = [this] {
    ChangerEcranAlterne();
    // Initialiser draws before the timer starts; one more FormResize on the first tick picks up a
    // picture size settled since then.
    if (premier_tic_) {
      premier_tic_ = false;
      FormResize();
    }
    gerer_curseur();
    // The slide show lies on the piste window's rectangle (unless it covers its monitor).
    if (FicheDiapo.visible() && !reglages.plein_ecran &&
        (FicheDiapo.gauche() != gauche() || FicheDiapo.haut() != haut() ||
         FicheDiapo.largeur() != largeur() || FicheDiapo.hauteur() != hauteur()))
      FicheDiapo.fixer_limites(gauche(), haut(), largeur(), hauteur());
  };

  actions_selecteur_.envoyer = [this](const std::string& a, int p, const std::string& t) {
    Envoyer(a, p, t);
  };
  actions_selecteur_.minimiser = [this] {
    minimiser(true);
    reglages.minimise = true;
  };
  actions_selecteur_.restaurer = [this] {
    minimiser(false);
    reglages.minimise = false;
  };
  actions_selecteur_.changer_mode = [this](const std::string& m) { ChangerMode(m); };
  actions_selecteur_.cacher_outils = [this] {
    MontrerOutils(false);
    FormResize();
  };
  actions_selecteur_.diaporama_visible = [this] { return diaporama_visible(); };
  actions_selecteur_.montrer_diaporama = [this] {
    FicheDiapo.Demarrer(false, *this);
    FicheDiapo.BtnFermerOutilsClick();
  };
  actions_selecteur_.cacher_diaporama = [this] { FicheDiapo.Arreter(); };
  FicheDiapo.explication_montree = &explication_montree_;
  actions_selecteur_.console = [this](const std::string& t) { Console.Ajouter(t); };
  actions_selecteur_.nom_ordinateur = [] { return nom_ordinateur().substr(0, 15); };
  affichage.changer_mode = [this](const std::string& m) { ChangerMode(m); };
  // The folders are read from reglages at call time, which matters because Initialiser fills
  // dossier_photos after the constructor has run.
  affichage.copier_photo = [this](int cote, const std::string& nom) {
    CopiesDePhotos::instance().copier_photo(cote, nom, reglages.source_photos,
                                            reglages.dossier_photos);
  };
  affichage.SetCanvas(&ecran);
}

TFicheEcranPiste::~TFicheEcranPiste() = default;

void TFicheEcranPiste::construire_outils() {
  PanelTools.fixer_hauteur(32);
  PanelTools.fixer_alignement(Alignement::haut);
  PanelTools.fixer_couleur(couleurs::face_bouton);
  ajouter(PanelTools);
  BtnMenu.fixer_limites(4, 4, 60, 24);
  BtnMenu.fixer_legende("Menu");
  BtnMenu.fixer_indice("Menu");
  BtnMenu.sur_clic = [this] { BtnMenuClick(); };
  PanelTools.ajouter(BtnMenu);
  BtnClear.fixer_limites(68, 4, 60, 24);
  BtnClear.fixer_legende("Clear");
  BtnClear.fixer_indice("Clear");
  BtnClear.sur_clic = [this] { BtnEffacerClick(); };
  PanelTools.ajouter(BtnClear);
  BtnDiapoPhotos.fixer_limites(132, 4, 60, 24);
  BtnDiapoPhotos.fixer_legende("Photos");
  BtnDiapoPhotos.fixer_indice("Diapo Photos");
  BtnDiapoPhotos.sur_clic = [this] { Picturesofadirectory1Click(); };
  PanelTools.ajouter(BtnDiapoPhotos);
  BtnPiste.fixer_limites(196, 4, 90, 24);
  BtnPiste.fixer_legende("Piste = *");
  PanelTools.ajouter(BtnPiste);
  CBAvecLampesBlanches.fixer_limites(294, 8, 100, 18);
  CBAvecLampesBlanches.fixer_legende("White lamps");
  // Ticked before its action is attached, so no redraw follows. The click is what writes
  // reglages.lampes_blanches here, so the setting's starting value has to agree with this tick.
  CBAvecLampesBlanches.fixer_coche(true);
  CBAvecLampesBlanches.sur_clic = [this] {
    reglages.lampes_blanches = CBAvecLampesBlanches.coche();
    redessiner();
  };
  PanelTools.ajouter(CBAvecLampesBlanches);
  LabelErrors.fixer_limites(400, 8, 120, 18);
  Police rouge;
  rouge.couleur = couleurs::rouge;
  LabelErrors.fixer_police(rouge);
  PanelTools.ajouter(LabelErrors);
  BtnFermerOutils.fixer_limites(740, 4, 50, 24);
  BtnFermerOutils.fixer_legende("Hide");
  BtnFermerOutils.fixer_indice("Hide tools");
  BtnFermerOutils.sur_clic = [this] {
    MontrerOutils(false);
    FormResize();
  };
  PanelTools.ajouter(BtnFermerOutils);
  BtnGrandDiaporama.fixer_limites(680, 4, 56, 24);
  BtnGrandDiaporama.fixer_legende("Full");
  BtnGrandDiaporama.fixer_indice("Full sceen");
  BtnGrandDiaporama.sur_clic = [this] { PleinEcranOuPas(); };
  PanelTools.ajouter(BtnGrandDiaporama);
  // Same place as BtnGrandDiaporama: one of the two is visible at a time, and PleinEcranOuPas
  // swaps them.
  BtnPetiteFenetre.fixer_limites(680, 4, 56, 24);
  BtnPetiteFenetre.fixer_legende("Window");
  BtnPetiteFenetre.fixer_indice("Not full screen");
  BtnPetiteFenetre.fixer_visible(false);
  BtnPetiteFenetre.sur_clic = [this] { PleinEcranOuPas(); };
  PanelTools.ajouter(BtnPetiteFenetre);
}

std::string TFicheEcranPiste::titre_programme() { return "Lumora 1.4 - 8/3/2022"; }

void TFicheEcranPiste::Initialiser(const std::string& dossier_programme) {
  reglages.minimise = false;
  fixer_legende(titre_programme());
  dossier_programme_ = dossier_programme;
  dossier_base_ = dossier_de(dossier_programme);
  // A program folder without a parent serves as its own base, so Ressources1 is then looked for
  // inside it.
  if (dossier_base_.empty()) dossier_base_ = dossier_programme;
  // Set before ChargerLangue, which writes a log line.
  fixer_dossier_journal_2(joindre_chemin(dossier_programme_, "log"));
  const std::string r1 = joindre_chemin(dossier_base_, "Ressources1");
  reglages.dossier_drapeaux = joindre_chemin(r1, "Drapeaux") + "/";
  reglages.dossier_photos = joindre_chemin(r1, "Photos") + "/";
  reglages.dossier_images = joindre_chemin(r1, "Images") + "/";
  if (!dossier_existe(reglages.dossier_photos)) creer_dossier(reglages.dossier_photos);
  FicheDiapo.Initialiser(joindre_chemin(r1, "cacheDiapoPhotos"));
  reglages.fichier_logo =
      joindre_chemin(joindre_chemin(dossier_programme_, "Ressources2"), "logo.bmp");
  installer_attention_2(attention_dialogue_2);
  ChargerLangue();
  // Read before a port is opened: an empty list means that all senders are heard, so a message
  // arriving earlier would be judged without the list.
  lire_expediteurs_autorises();
  chercher_port();
  derniere_souris_ = horloge().millisecondes();
  FormResize();
  MettreTextes();
  rect_fenetre = {gauche(), haut(), largeur(), hauteur()};
  Timer1.demarrer();
}

void TFicheEcranPiste::lire_expediteurs_autorises() {
  // One address a line; no file (the default): every sender is heard.
  std::ifstream f(
      joindre_chemin(joindre_chemin(dossier_base_, "Ressources1"), "expediteursLumora.opt"));
  std::string ligne;
  while (std::getline(f, ligne)) {
    // getline stops at \n, which leaves the \r of a file with Windows line ends; recevoir compares
    // addresses as exact text, so no stray character may stay.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const std::string a = trim_espaces_2(ligne);
    if (!a.empty()) reglages.expediteurs_autorises.push_back(a);
  }
}

void TFicheEcranPiste::TitreFenetre() {
  std::string t =
      titre_programme() + " - " + nom_ordinateur() + " - IP: " + texte_adresses_locales() +
      " Port: " + (reglages.port_udp < 0 ? std::string("NIL") : std::to_string(reglages.port_udp));
  if (!reglages.code_session.empty()) t += " - Switch: " + reglages.code_session;
  fixer_legende(t);
}

// Tools and window border go together, and the pointer disappears with them at once. The room left
// for the picture changes, so callers follow with FormResize.
void TFicheEcranPiste::MontrerOutils(bool montrer) {
  PanelTools.fixer_visible(montrer);
  fixer_bordure(montrer ? Bordure::redimensionnable : Bordure::aucune);
  ImageEcran.fixer_curseur_cache(!montrer);
}

void TFicheEcranPiste::ImageEcranMouseMove() {
  derniere_souris_ = horloge().millisecondes();
  ImageEcran.fixer_curseur_cache(false);
}

// Called at each timer tick. While the tools show, the pointer stays visible; otherwise it goes
// after more than 5000 ms without movement: last moved at 10000, it is hidden on the first tick
// after 15000.
void TFicheEcranPiste::gerer_curseur() {
  if (PanelTools.visible())
    ImageEcran.fixer_curseur_cache(false);
  else if (horloge().millisecondes() - derniere_souris_ > 5000)
    ImageEcran.fixer_curseur_cache(true);
}

void TFicheEcranPiste::PleinEcranOuPas() {
  if (!reglages.plein_ecran) {
    reglages.plein_ecran = true;
    fixer_bordure(Bordure::aucune);
    // Must be noted before fixer_limites covers the screen, as it is the rectangle restored on the
    // way back.
    rect_fenetre = {gauche(), haut(), largeur(), hauteur()};
    const TailleEcran e = taille_ecran();
    fixer_limites(0, 0, e.largeur, e.hauteur);
    PanelTools.fixer_visible(false);
    BtnPetiteFenetre.fixer_visible(true);
    BtnGrandDiaporama.fixer_visible(false);
  } else {
    reglages.plein_ecran = false;
    fixer_bordure(Bordure::redimensionnable);
    fixer_limites(rect_fenetre.gauche, rect_fenetre.haut, rect_fenetre.largeur,
                  rect_fenetre.hauteur);
    PanelTools.fixer_visible(true);
    BtnPetiteFenetre.fixer_visible(false);
    BtnGrandDiaporama.fixer_visible(true);
  }
  FormResize();
}

// In mode L the answer is yes and in C no, whatever ecran_courant holds. The other modes follow
// ecran_courant, so in T it changes with each switch; the logo modes keep the last value.
bool TFicheEcranPiste::mode_grands_noms() const {
  return reglages.mode_affichage == "L" ||
         (reglages.mode_affichage != "C" && reglages.ecran_courant == "L");
}

void TFicheEcranPiste::FormResize() {
  // At least 1 in each direction, so that affichage is not given an empty size.
  const int l = std::max(1, ImageEcran.largeur()), h = std::max(1, ImageEcran.hauteur());
  affichage.Dimensionner(l, h);
  if (reglages.mode_affichage == "O" || reglages.mode_affichage == "E")
    affichage.AfficherLogo();
  else
    affichage.Afficher();
  ImageEcran.redessiner();
  if (apres_dessin) apres_dessin(ecran);
}

// Redraws at the size last given by FormResize; call FormResize instead when the picture's size
// may have changed.
void TFicheEcranPiste::redessiner() {
  affichage.Afficher();
  ImageEcran.redessiner();
  if (apres_dessin) apres_dessin(ecran);
}

void TFicheEcranPiste::Picturesofadirectory1Click() {
  etat.commande_photo.clear();
  FicheDiapo.Demarrer(true, *this);
}

void TFicheEcranPiste::BtnEffacerClick() {
  affichage.titre_programme = titre_programme();
  affichage.Effacer(true);
  ImageEcran.redessiner();
  if (apres_dessin) apres_dessin(ecran);
}

// Enters a mode by its letter, with "?" asking for the way back from a logo. From F, "E" stores F
// in mode_avant_logo and shows the logo; "O" then keeps that F; "?" returns to F on its first
// screen. Outside a logo mode "?" gives C.
void TFicheEcranPiste::ChangerMode(const std::string& lettre_demandee) {
  std::string lettre = lettre_demandee;
  const bool logo = reglages.mode_affichage == "O" || reglages.mode_affichage == "E";
  if (lettre == "O" || lettre == "E") {
    if (!logo) reglages.mode_avant_logo = reglages.mode_affichage;
    reglages.mode_affichage = lettre;
    affichage.AfficherLogo();
    ImageEcran.redessiner();
    if (apres_dessin) apres_dessin(ecran);
    return;
  }
  if (logo) {
    if (lettre == "?") lettre = reglages.mode_avant_logo;
    affichage.Noircir();
  }
  if (lettre == "?") lettre = "C";
  reglages.mode_affichage = lettre;
  if (lettre == "C" || lettre == "L") reglages.ecran_courant = lettre;
  if (lettre == "T") {
    reglages.ecran_courant = reglages.ecrans_minuterie[0];
    // The period counts from now, so the first screen gets its full time.
    reglages.dernier_changement = maintenant_ms();
  }
  if (lettre == "F") reglages.ecran_courant = reglages.ecrans_rivirer[0];
  FormResize();
}

void TFicheEcranPiste::ChangerEcranAlterne() {
  const std::string avant = reglages.ecran_courant;
  const int64_t maintenant = maintenant_ms();
  if (reglages.mode_affichage == "T") {
    const auto& p = reglages.ecrans_minuterie;
    // With the pair C and L and periods 10 and 5, C stays at least 10 seconds and L at least 5,
    // the change waiting for the next tick.
    const int periode = reglages.ecran_courant == p[0] ? reglages.periodes_minuterie[0]
                                                       : reglages.periodes_minuterie[1];
    if (ecart_secondes_2(maintenant, reglages.dernier_changement) >= periode)
      reglages.ecran_courant = reglages.ecran_courant == p[0] ? p[1] : p[0];
  } else if (reglages.mode_affichage == "F") {
    const auto& p = reglages.ecrans_rivirer;
    // A missing name forces the first screen, and that test comes before the pause, which shows
    // the second. With both names and no pause, 4 seconds without activity bring the second: last
    // activity at 20000 ms, switch at 24000. A derniere_activite of 0 blocks this timed switch.
    if (etat.droite.nom.empty() || etat.gauche.nom.empty())
      reglages.ecran_courant = p[0];
    else if (etat.etat_pause)
      reglages.ecran_courant = p[1];
    else if (reglages.ecran_courant != p[1] && etat.derniere_activite != 0 &&
             ecart_secondes_2(maintenant, etat.derniere_activite) >= 4)
      reglages.ecran_courant = p[1];
  } else {
    return;
  }
  // Ticks that change nothing stop here, which spares a redraw each time.
  if (reglages.ecran_courant != avant) {
    reglages.dernier_changement = maintenant;
    affichage.Effacer(false);
    redessiner();
  }
}

// ---- UDP endpoint ----

void TFicheEcranPiste::chercher_port() {
  if (reglages.port_udp >= 0) return;
  // Tries 50100 to 50120 in turn: when 50100 cannot be bound, 50101 is next. If all 21 fail,
  // port_udp stays negative and nothing is received.
  for (int p = 50100; p <= 50120; ++p)
    if (OuvrirPort(p)) {
      reglages.port_udp = p;
      return;
    }
}

bool TFicheEcranPiste::OuvrirPort(int port) {
  // The old socket is let go first; held open, it could stop the same port from being bound again.
  socket_.reset();
  socket_ = creer_socket_udp();
  if (!socket_) return false;
  socket_->taille_lecture = 8192;
  // Attached before lier, so no datagram can arrive without a handler.
  socket_->sur_datagramme = [this](const DatagrammeUdp& d) { recevoir(d); };
  std::string raison;
  if (!socket_->lier(port, raison)) {
    socket_.reset();
    return false;
  }
  return true;
}

void TFicheEcranPiste::Envoyer(const std::string& adresse, int port, const std::string& texte) {
  if (!socket_) return;
  std::string t = texte;
  // rfind with position 0 tests for a prefix without searching further. Texts starting with
  // "|VLD1|" or "|EFPC|" are coded for their protocol; others leave unchanged.
  if (t.rfind("|VLD1|", 0) == 0)
    t = coder_VLD1_2(t);
  else if (t.rfind("|EFPC|", 0) == 0)
    t = coder_EFPC_2(t);
  // Cut after coding, because coding can change the length; 8192 is also the limit recevoir
  // applies.
  if (t.size() > 8192) t.resize(8192);
  std::string raison;
  socket_->envoyer(adresse, port, t, false, raison);
}

void TFicheEcranPiste::recevoir(const DatagrammeUdp& d) {
  // Oversized datagrams are dropped whole, since a cut message could be misread.
  if (d.trop_long || d.octets.size() > 8192) return;
  // A sender list, when one is set up, is the only source the display obeys.
  if (!reglages.expediteurs_autorises.empty()) {
    bool connu = false;
    for (const auto& a : reglages.expediteurs_autorises) connu = connu || a == d.adresse;
    if (!connu) {
      journal_2("Message refused, sender not allowed: " + d.adresse);
      return;
    }
  }
  // No closing bar in this prefix, unlike in Envoyer, so tags that go on after the 1 match as
  // well. All the rest, "|EFPC|" included, goes to intake.
  if (d.octets.rfind("|VLD1", 0) == 0)
    traiter_message_selecteur(d.octets, d.adresse, etat, reglages, actions_selecteur_);
  else
    intake.traiter_message_cyrano(d.octets);
}

}  // namespace valdore
