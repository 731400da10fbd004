/*
 * Shows one piste's state and lets the referee act on it: apparatus returns, clock, fencers,
 * scores, cards, and a mirror of what the piste's screen displays. The state lives in the
 * FichePiste held by reference; handlers change it or pass a command name to
 * commande_fenetre_piste, and rafraichir redraws the window from it. A flag shared by rafraichir
 * and the score entries keeps a redraw from being taken for typing. The constructor's order
 * counts: the match-flow handlers are wired before construire_ecran adds its own menu items, and
 * the captions and first refresh come once everything exists.
 */
#include "referees_pistes/windows/piste_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/piste_table_seam.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/colours_fonts.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste_screen.h"
#include "referees_pistes/windows/piste_setup_window.h"
#include "referees_pistes/windows/piste_table_window.h"
#include "referees_pistes/windows/serial_settings_window.h"
#include "referees_pistes/windows/time_piste_window.h"
#include "services/apparatus_link.h"

#include <initializer_list>
#include <vector>

namespace valdore {

namespace {
// The menu items of the match flow, by component name.
const char* const elements_menu[] = {"MatchSuivant1",
                                     "Matchprcdent1",
                                     "AutreMatchMemePouTab1",
                                     "PasserAutreMatchAutrePouTab",
                                     "ArretlaisseEncours1",
                                     "ArretEnTerminant1",
                                     "ArretEnAnnulant1",
                                     "Arretmatchparabandon1",
                                     "RoundSuivant1",
                                     "RoundPrecedent1",
                                     "Matchsuivantmanuel1",
                                     "Matchsuivantautomatique1",
                                     "Matchsuivantautosansnext1",
                                     "passercartonsmanuel1",
                                     "passercartonsauto1",
                                     "MenuCartonsSaisie",
                                     "dureematch1",
                                     "connexion1",
                                     "deconnexion1",
                                     "Parametrage1"};
// The inversions: of the window's layout, of the fencers' sides, and their explanation.
const char* const elements_inverser[] = {"InverserLapiste1", "InverserLestireurs1",
                                         "Explications1"};
// The substitutes of the two teams.
const char* const elements_remplacant[] = {
    "MettreRemp0",        "MettreRemp0AssautX", "RemettreTitulaire0", "OterRemp0",    "MettreRemp1",
    "MettreRemp1AssautX", "RemettreTitulaire1", "OterRemp1",          "decrireEquipe"};

// Reads the digits at the start of a text and stops at the first other character: "12a" gives 12,
// while "", " 5" and "-3" give -1.
int lire(const std::string& t) {
  int n = 0;
  bool chiffre = false;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    chiffre = true;
    // Stops before a sixth digit could count, which rules out an overflow: "123456" gives 12345,
    // and the largest result is 99999.
    if (n > 9999) break;
    n = n * 10 + (c - '0');
  }
  // Tells a typed "0" from a text without digits, since n is 0 in both cases.
  return chiffre ? n : -1;
}
}  // namespace

// The piste is kept by reference and must outlive the window. Controls are built first, then the
// menu and its handlers, then the screen panel; textes_fenetre_piste uses items made by
// construire_ecran without testing them, so it has to come after it.
TFichePiste::TFichePiste(FichePiste& e) : Fiche("TFichePiste"), etat(e) {
  // The clock sits between the two apparatus panels, which disposer places at 0 and 380 with a
  // width of 180: together they fill the 560 pixels of the window.
  PanelChrono.fixer_limites(180, 0, 200, 150);
  PanelInfos.fixer_limites(0, 260, 560, 100);
  PanelAcquiAuto.fixer_limites(0, 360, 560, 50);
  for (Panneau* p : {&PanelTir2, &PanelChrono, &PanelTir1, &PanelInfoTir2, &PanelInfoTir1,
                     &PanelInfos, &PanelAcquiAuto})
    ajouter(*p);
  // Places the four panels that belong to a side, the ones that change places when the layout is
  // inverted.
  disposer();
  // The fencers as the apparatus sees them, laid out alike on either side.
  auto appareil = [](Panneau& panneau, Etiquette& cote, Etiquette& arbitre, Etiquette& lampe,
                     Etiquette& blanche, Etiquette& nom, ZoneSaisie& score, Etiquette& victoire) {
    cote.fixer_position(8, 4);
    arbitre.fixer_position(8, 20);
    lampe.fixer_limites(8, 40, 80, 36);
    blanche.fixer_limites(96, 40, 70, 36);
    blanche.fixer_couleur(couleurs::blanc);
    nom.fixer_position(8, 82);
    score.fixer_limites(8, 102, 40, 22);
    // Filled from the apparatus by rafraichir, so it is closed to typing, unlike the score entries
    // of the match below.
    score.fixer_lecture_seule(true);
    victoire.fixer_position(56, 106);
    for (Controle* c : std::initializer_list<Controle*>{&cote, &arbitre, &lampe, &blanche, &nom,
                                                        &score, &victoire})
      panneau.ajouter(*c);
  };
  // The suffix 2 goes with the left side and 1 with the right one, here and in the panels of the
  // match.
  appareil(PanelTir2, LabelGche, LabelArbiGche, LampeRouge, LampeBG, NomGcheRetourAPP,
           EditScoreAPPG, LabelVicGche);
  appareil(PanelTir1, LabelDte, LabelArbiDte, LampeVerte, LampeBD, NomDteRetourAPP, EditScoreAPPD,
           LabelVicDte);
  // The coloured lamps differ by side, so they are set here and not in the shared layout, which
  // colours only the white ones.
  LampeRouge.fixer_couleur(couleurs::rouge);
  LampeVerte.fixer_couleur(couleurs::citron);
  LabelChrono.fixer_limites(40, 10, 120, 30);
  LabelChrono.fixer_police(Police{"", 20, true});
  LabelRound.fixer_position(10, 50);
  LabelPriorite1.fixer_position(60, 50);
  LabelPriorite2.fixer_position(80, 50);
  LabelEtat.fixer_position(10, 75);
  LabelCas.fixer_position(150, 50);
  for (Controle* c : std::initializer_list<Controle*>{&LabelChrono, &LabelRound, &LabelPriorite1,
                                                      &LabelPriorite2, &LabelEtat, &LabelCas})
    PanelChrono.ajouter(*c);
  // The two fencers of the match, laid out alike on either side.
  auto cote = [](Panneau& panneau, Etiquette& nom, Etiquette& nat, Etiquette& tag,
                 ZoneSaisie& score, Panneau& jaune, Panneau& rouge, Panneau& penalite,
                 Etiquette& libelle_penalite) {
    nom.fixer_position(8, 6);
    nat.fixer_position(8, 26);
    tag.fixer_position(8, 46);
    // Left open to typing: this is where the referee corrects the score. rafraichir disables it
    // while a connected apparatus runs the bout in automatic mode.
    score.fixer_limites(8, 70, 60, 24);
    jaune.fixer_limites(80, 70, 24, 30);
    rouge.fixer_limites(110, 70, 24, 30);
    penalite.fixer_limites(140, 70, 24, 30);
    libelle_penalite.fixer_position(170, 78);
    jaune.fixer_couleur(couleurs::jaune);
    rouge.fixer_couleur(couleurs::rouge);
    for (Controle* c : std::initializer_list<Controle*>{&nom, &nat, &tag, &score, &jaune, &rouge,
                                                        &penalite, &libelle_penalite})
      panneau.ajouter(*c);
  };
  cote(PanelInfoTir2, NomGchePiste, NatGche, LabelTirGche, SpinEditGche, PanCartJG, PanCartRG,
       PanPCartG, LabelPG);
  cote(PanelInfoTir1, NomDtePiste, NatDte, LabelTirDte, SpinEditDte, PanCartJD, PanCartRD,
       PanPCartD, LabelPD);
  LabelSituationVLD.fixer_position(8, 4);
  LabelPiste.fixer_position(8, 22);
  LabelPoulTab.fixer_position(120, 22);
  LabelRoundMem.fixer_position(400, 22);
  LabelAttentePpal.fixer_position(270, 78);
  PanelFonc.fixer_limites(8, 42, 240, 54);
  LabelFonc.fixer_position(6, 4);
  BtnManuAuto.fixer_limites(6, 24, 220, 26);
  PanelFonc.ajouter(LabelFonc);
  PanelFonc.ajouter(BtnManuAuto);
  BtnFinMatch.fixer_limites(270, 42, 130, 30);
  BtnMatchSuiv.fixer_limites(410, 42, 130, 30);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelSituationVLD, &LabelPiste, &LabelPoulTab, &LabelRoundMem, &LabelAttentePpal,
           &PanelFonc, &BtnFinMatch, &BtnMatchSuiv})
    PanelInfos.ajouter(*c);
  LabelAPP.fixer_position(8, 6);
  LabelConAPP.fixer_position(60, 6);
  LabelErreur.fixer_position(8, 26);
  for (Controle* c : std::initializer_list<Controle*>{&LabelAPP, &LabelConAPP, &LabelErreur})
    PanelAcquiAuto.ajouter(*c);
  // The name doubles as caption until textes_fenetre_piste replaces it, and it is the command word
  // sent on a click.
  for (const char* n : elements_menu) MenuPiste.ajouter(n, n);
  ElementMenu& inverser = MenuPiste.ajouter("Inverser1", "Inverser1");
  for (const char* n : elements_inverser) inverser.ajouter(n, n);
  ElementMenu& remplacant = MenuPiste.ajouter("Remplacant1", "Remplacant1");
  for (const char* n : elements_remplacant) remplacant.ajouter(n, n);
  // The substitutes an apparatus calls: none, or the substitute once at the relay of the call.
  for (const auto& [n, mode] : {std::pair<const char*, int>{"PasRemplacementCyrano", 0},
                                std::pair<const char*, int>{"RemplacementCyranoUneFois", 1}}) {
    // Copied to a plain variable because a structured binding cannot be captured by a lambda
    // before C++20.
    const int m = mode;
    remplacant.ajouter(n, n).sur_clic = [this, m] {
      // The mode is stored in the piste, and the refresh moves the check mark from one item to the
      // other.
      etat.remplacement_cyrano = m;
      rafraichir();
    };
  }
  fixer_menu_principal(&MenuPiste);
  // Handled in the window itself, as only the layout changes. InverserLestireurs1 in the same
  // submenu goes to the match flow instead.
  inverser.trouver("InverserLapiste1")->sur_clic = [this] { inverser_la_piste(); };
  inverser.trouver("Explications1")->sur_clic = [] {
    information(texte("inverseExpli1") + "\r" + texte("inverseExpli2") + "\r" +
                texte("inverseExpli3"));
  };
  // Gathers the items whose click is a match-flow command. The two submenu titles, the layout
  // inversion, the explanation and the two substitution modes stay out, since the loop below would
  // overwrite the handlers they have just been given.
  std::vector<ElementMenu*> flux;
  // Runs before construire_ecran on purpose of order: the Lumora and simulation items are not in
  // the menu yet, and if they were, they would be collected here and sent as match-flow commands.
  for (const auto& el : MenuPiste.elements())
    if (el.get() != &inverser && el.get() != &remplacant) flux.push_back(el.get());
  flux.push_back(inverser.trouver("InverserLestireurs1"));
  for (const char* n : elements_remplacant) flux.push_back(remplacant.trouver(n));
  for (ElementMenu* el : flux) {
    const std::string n = el->nom();
    el->sur_clic = [this, n] {
      // A command that throws must not carry its exception out of the click handler; it is noted
      // under the item's name and the window goes on.
      try {
        commande_fenetre_piste(etat, n);
      } catch (const std::exception& ex) {
        noter_exception_avalee("TFichePiste." + n + ": " + ex.what());
      }
    };
  }
  // The buttons take the same path as the menu items, with their component name as the command.
  for (Bouton* b : {&BtnManuAuto, &BtnFinMatch, &BtnMatchSuiv}) {
    const std::string n = b->nom();
    b->sur_clic = [this, n] {
      try {
        commande_fenetre_piste(etat, n);
      } catch (const std::exception& ex) {
        noter_exception_avalee("TFichePiste." + n + ": " + ex.what());
      }
    };
  }
  // The score entries carry the change handler of the bout's state.
  auto saisie = [this](ZoneSaisie& z, bool droite) {
    // The entry is captured by reference, which holds because it is a member of this window; the
    // side is copied.
    z.sur_modification = [this, &z, droite] {
      // Set while rafraichir writes into the entries, so that its own writing is not taken for a
      // new score and memorised.
      if (en_affichage_) return;
      // An emptied or unreadable entry counts as 0, and "7" as 7. The score is put in the piste
      // before the state is memorised, so that the memorised state includes it.
      const int v = lire(z.saisie());
      (droite ? etat.score_droite : etat.score_gauche) = v < 0 ? 0 : v;
      try {
        memoriser_etat_match(etat);
      } catch (const std::exception& ex) {
        noter_exception_avalee("TFichePiste.memoriser_etat_match: " + std::string(ex.what()));
      }
    };
  };
  saisie(SpinEditDte, true);
  saisie(SpinEditGche, false);
  // Adds the screen panel and the last menu items, which the two calls that follow rely on.
  construire_ecran();
  textes_fenetre_piste();
  rafraichir();
}

namespace {
// A command of the window under its own guard.
template <class F>
void garde(const std::string& nom, F&& f) {
  // Runs the command at once and stops a standard exception here, noting it under the handler's
  // name. The name serves the log only.
  try {
    f();
  } catch (const std::exception& ex) {
    noter_exception_avalee("TFichePiste." + nom + ": " + ex.what());
  }
}
}  // namespace

// Builds the mirror of the piste's screen with its buttons, and the Lumora and simulation items.
// The position given here is provisional: rafraichir moves the panel below the last one shown.
void TFichePiste::construire_ecran() {
  PanelEcranPiste.fixer_limites(0, 410, 560, 92);
  ajouter(PanelEcranPiste);
  // The screen's left side at the left, as the referee sees it.
  auto place = [this](Controle& c, int x, int y, int l, int h) {
    c.fixer_limites(x, y, l, h);
    PanelEcranPiste.ajouter(c);
  };
  place(NoEPG, 6, 4, 40, 16);
  place(NomEPG, 50, 4, 100, 16);
  place(NatEPG, 154, 4, 40, 16);
  // From here on the right side is the reflection of the left one, at 560 - x - width: the card at
  // 48, 14 wide, has its counterpart at 498. Moving one control means recomputing the other.
  place(EditScoreEPG, 6, 24, 36, 22);
  place(PanCartJG_EP, 48, 24, 14, 22);
  place(PanCartRG_EP, 66, 24, 14, 22);
  place(LampeRougeEP, 86, 24, 40, 22);
  place(LampeB_EP_G, 130, 24, 30, 22);
  place(LabelPrioEP_G, 164, 28, 14, 16);
  place(LabelChronoEP, 236, 4, 90, 20);
  place(LabelRoundEP, 250, 28, 60, 16);
  // The name row is not reflected but shifted by 360 pixels, so that number, name and nation read
  // in the same order on both sides.
  place(NoEPD, 366, 4, 40, 16);
  place(NomEPD, 410, 4, 100, 16);
  place(NatEPD, 514, 4, 40, 16);
  place(EditScoreEPD, 518, 24, 36, 22);
  place(PanCartJD_EP, 498, 24, 14, 22);
  place(PanCartRD_EP, 480, 24, 14, 22);
  place(LampeVerteEP, 434, 24, 40, 22);
  place(LampeB_EP_D, 400, 24, 30, 22);
  place(LabelPrioEP_D, 382, 28, 14, 16);
  place(BtnConnexionEcran, 6, 60, 100, 26);
  place(LabelPortEcran, 112, 66, 120, 16);
  place(BtnRafraichir, 236, 60, 80, 26);
  place(BtnClear, 320, 60, 70, 26);
  place(BtnPUB, 394, 60, 60, 26);
  place(CheckFinale, 460, 62, 94, 22);
  // These entries show what the screen has; scores are typed in the match panels.
  EditScoreEPG.fixer_lecture_seule(true);
  EditScoreEPD.fixer_lecture_seule(true);
  LampeRougeEP.fixer_couleur(couleurs::rouge);
  LampeVerteEP.fixer_couleur(couleurs::citron);
  LampeB_EP_G.fixer_couleur(couleurs::blanc);
  LampeB_EP_D.fixer_couleur(couleurs::blanc);
  PanCartJG_EP.fixer_couleur(couleurs::jaune);
  PanCartJD_EP.fixer_couleur(couleurs::jaune);
  PanCartRG_EP.fixer_couleur(couleurs::rouge);
  PanCartRD_EP.fixer_couleur(couleurs::rouge);
  BtnConnexionEcran.sur_clic = [this] {
    garde("BtnConnexionEcranClick", [this] { basculer_port_ecran(etat); });
  };
  BtnRafraichir.sur_clic = [this] {
    garde("BtnRafraichirClick", [this] { rafraichir_ecran_piste(etat); });
  };
  // Erasing changes the values the mirror reads, so the mirror is redrawn straight away instead of
  // waiting for the next refresh.
  BtnClear.sur_clic = [this] {
    garde("BtnClearClick", [this] {
      effacer_ecran(etat);
      afficher_miroir();
    });
  };
  BtnPUB.sur_clic = [this] { garde("BtnPUBClick", [this] { envoyer_pub_ecran(etat); }); };
  // The tick is copied to the piste before the changes are sent, so that the sending sees the new
  // value. The piste keeps the reference value: afficher_miroir sets the box from it.
  CheckFinale.sur_clic = [this] {
    garde("CheckFinaleClick", [this] {
      etat.finale = CheckFinale.coche();
      envoyer_changements_ecran(etat);
    });
  };
  // The piste display programs: their addresses (the item opens the set-up dialog) and the
  // photo commands; the apparatus simulator of the piste.
  ElementMenu& lumora = MenuPiste.ajouter("Lumora1", "Lumora1");
  // Sends the same command word as the Parametrage1 item, so both lead to the same dialog.
  lumora.ajouter("Lumorais1", "Lumorais1").sur_clic = [this] {
    garde("Lumorais1Click", [this] { commande_fenetre_piste(etat, "Parametrage1"); });
  };
  // Pairs the menu item with the command word for the display programs; the item's name serves for
  // the menu and the log, the second word is what is sent.
  const std::pair<const char*, const char*> photos[] = {
      {"PicturesonLumorauntilnextmatch1", "PHOTO-NEXT"},
      {"PicturesonLumorauntilchangescore1", "PHOTO-SCORE"},
      {"STOPpicturesonLumora1", "PHOTO-STOP"}};
  for (const auto& [nom, commande] : photos) {
    // Copied because the structured bindings cannot be captured before C++20, and because the
    // handler outlives the loop.
    const std::string n = nom, c = commande;
    lumora.ajouter(n, n).sur_clic = [this, n, c] {
      garde(n, [this, c] { envoyer_photos_afficheurs(etat, c); });
    };
  }
  MenuPiste.ajouter("SimuAppPiste", "SimuAppPiste").sur_clic = [this] {
    garde("SimuAppPisteClick", [this] {
      // A false result means that no simulation panel was opened, and the user is told so.
      if (!liaison_appareils().panneau_simulation(etat.nom, 0, true))
        information(texte("partie_pas_encore_disponible"));
    });
  };
}

// Draws the panel from the values held for the screen, read through valeur_miroir, and not
// straight from the bout: the two can differ until the changes are sent. Called at the end of
// rafraichir and after the screen has been erased.
void TFichePiste::afficher_miroir() {
  const FichePiste& e = etat;
  auto v = [&](const char* n) { return valeur_miroir(e, n); };
  NoEPG.fixer_legende(v("champ16"));
  NomEPG.fixer_legende(v("champ0"));
  NatEPG.fixer_legende(v("champ1"));
  NoEPD.fixer_legende(v("champ17"));
  NomEPD.fixer_legende(v("champ2"));
  NatEPD.fixer_legende(v("champ3"));
  EditScoreEPG.fixer_saisie(v("champ4"));
  EditScoreEPD.fixer_saisie(v("champ5"));
  // A field without a value hides the entry, so that an erased screen does not look like a score.
  EditScoreEPG.fixer_visible(!v("champ4").empty());
  EditScoreEPD.fixer_visible(!v("champ5").empty());
  LabelChronoEP.fixer_legende(v("chrono"));
  LabelRoundEP.fixer_legende(v("champ7"));
  LampeRougeEP.fixer_visible(v("R1") == "1");
  LampeVerteEP.fixer_visible(v("G1") == "1");
  LampeB_EP_G.fixer_visible(v("Y1") == "1");
  LampeB_EP_D.fixer_visible(v("Y2") == "1");
  // The cards as counted by the piste (the screen marks them only).
  PanCartJG_EP.fixer_visible(e.miroir_ecran.count("champ10") && e.jaune_g == "1");
  // Two conditions for a card: the mirror holds its field, whatever the value, and the bout's
  // count gives it. A yellow card needs exactly "1", a red one anything but "0".
  PanCartJD_EP.fixer_visible(e.miroir_ecran.count("champ13") && e.jaune_d == "1");
  PanCartRG_EP.fixer_visible(e.miroir_ecran.count("champ11") && e.rouge_g != "0");
  PanCartRD_EP.fixer_visible(e.miroir_ecran.count("champ14") && e.rouge_d != "0");
  // A single red card shows as plain colour; with a count of "2" the figure is written on it.
  PanCartRG_EP.fixer_legende(e.rouge_g >= "2" ? e.rouge_g : "");
  PanCartRD_EP.fixer_legende(e.rouge_d >= "2" ? e.rouge_d : "");
  LabelPrioEP_G.fixer_legende(v("champ8") == "P" ? "P" : "");
  LabelPrioEP_D.fixer_legende(v("champ9") == "P" ? "P" : "");
  // Asked of the port at each drawing, so the button offers the opposite action: disconnection
  // when open, connection when closed.
  const bool ouvert = e.port_ecran.ouvert();
  BtnConnexionEcran.fixer_legende(texte_maj(ouvert ? "Deconnexion" : "Connexion"));
  LabelPortEcran.fixer_legende(
      ouvert ? message("connexionPort", new Chaine(e.port_ecran.reglages.port))
             : texte("nonconnecte"));
  CheckFinale.fixer_coche(e.finale);
  // This caption contains the address stored in the piste's entity, so it is renewed here and left
  // out of textes_fenetre_piste.
  if (ElementMenu* el = MenuPiste.trouver("Lumorais1"))
    el->fixer_legende("Lumora: " + get_prop_texte(e.entite, StrToSym("IpSortie")));
}

// Moves whole panels, so the controls, their handlers and the data they show travel with them. The
// two lower panels are 280 wide and fill the 560 pixels between them. The clock, the information
// panel and the screen mirror keep their place.
void TFichePiste::disposer() {
  // Right fencer's panels at the right edge, or at the left one for the other side's seat.
  PanelTir1.fixer_limites(miroir_ ? 0 : 380, 0, 180, 150);
  PanelTir2.fixer_limites(miroir_ ? 380 : 0, 0, 180, 150);
  PanelInfoTir1.fixer_limites(miroir_ ? 0 : 280, 150, 280, 110);
  PanelInfoTir2.fixer_limites(miroir_ ? 280 : 0, 150, 280, 110);
}

// Changes the view alone: the piste's own inversion, etat.inverse, and its scores are untouched,
// so the same fencer keeps the same score at the other end of the window.
void TFichePiste::inverser_la_piste() {
  miroir_ = !miroir_;
  disposer();
  if (ElementMenu* el = MenuPiste.trouver("InverserLapiste1")) el->fixer_coche(miroir_);
}

// Sets the texts that depend on the language. The fencers' labels are written here for the normal
// order, so a rafraichir has to follow for an inverted piste to get the right ones.
void TFichePiste::textes_fenetre_piste() {
  fixer_legende(texte_maj("fenetre_piste") + " " + etat.nom);
  LabelGche.fixer_legende(texte_maj("gauche"));
  LabelDte.fixer_legende(texte_maj("droite"));
  LabelSituationVLD.fixer_legende(texte_maj("SituationVLD"));
  LabelAPP.fixer_legende(texte_maj("APP"));
  LabelArbiGche.fixer_legende(texte("deLarbitre"));
  LabelArbiDte.fixer_legende(texte("deLarbitre"));
  LabelPG.fixer_legende("P-card");
  LabelPD.fixer_legende("P-card");
  LabelTirGche.fixer_legende(texte("tireur2"));
  LabelTirDte.fixer_legende(texte("tireur1"));
  LabelPriorite1.fixer_legende("P:");
  LabelErreur.fixer_legende(texte("erreur"));
  BtnFinMatch.fixer_legende(texte_maj("FinMatch"));
  BtnMatchSuiv.fixer_legende(texte_maj("MatchSuivant"));
  // Item name and text key side by side; they often differ by no more than the final digit, but
  // the menu is searched by the first and the texts by the second.
  const std::pair<const char*, const char*> legendes[] = {
      {"MatchSuivant1", "MatchSuivant"},
      {"Matchprcdent1", "MatchPrecedent"},
      {"AutreMatchMemePouTab1", "autreMatchMmPoule"},
      {"PasserAutreMatchAutrePouTab", "autreMatch"},
      {"ArretlaisseEncours1", "ArretlaisseEncours"},
      {"ArretEnTerminant1", "ArretEnTerminant"},
      {"ArretEnAnnulant1", "ArretEnAnnulant"},
      {"Arretmatchparabandon1", "ArretParAbandon"},
      {"RoundSuivant1", "suivant"},
      {"RoundPrecedent1", "precedent"},
      {"Matchsuivantmanuel1", "Matchsuivantmanuel"},
      {"Matchsuivantautomatique1", "Matchsuivantautomatique"},
      {"Matchsuivantautosansnext1", "Matchsuivantautosansnext"},
      {"passercartonsmanuel1", "PasseManuel"},
      {"passercartonsauto1", "PasseAuto"},
      {"Inverser1", "Inverser"},
      {"InverserLapiste1", "InverserLapiste"},
      {"InverserLestireurs1", "InverserLestireurs"},
      {"Explications1", "Explications"},
      {"MenuCartonsSaisie", "Carton"},
      {"dureematch1", "duree"},
      {"connexion1", "Connexion"},
      {"deconnexion1", "Deconnexion"},
      {"Parametrage1", "parametrage"}};
  MenuPiste.trouver("Lumora1")->fixer_legende("Lumora");
  MenuPiste.trouver("PicturesonLumorauntilnextmatch1")
      ->fixer_legende("Pictures on Lumora until next match");
  MenuPiste.trouver("PicturesonLumorauntilchangescore1")
      ->fixer_legende("Pictures on Lumora until change of score");
  MenuPiste.trouver("STOPpicturesonLumora1")->fixer_legende("STOP pictures on Lumora");
  MenuPiste.trouver("SimuAppPiste")->fixer_legende("Simulation");
  BtnRafraichir.fixer_legende(texte_maj("actualiser"));
  BtnClear.fixer_legende("Clear");
  BtnPUB.fixer_legende("PUB");
  CheckFinale.fixer_legende("Finale");
  for (const auto& [n, k] : legendes)
    if (ElementMenu* el = MenuPiste.trouver(n)) el->fixer_legende(texte_maj(k));
  if (ElementMenu* r = MenuPiste.trouver("Remplacant1")) {
    r->fixer_legende(texte_maj("rempla_equipe_menu"));
    r->trouver("PasRemplacementCyrano")->fixer_legende(texte("pas_remplacement"));
    r->trouver("RemplacementCyranoUneFois")->fixer_legende(texte("remplacement_unefois"));
    for (const char* n : elements_remplacant) {
      const std::string nom = n;
      // The digit in the name counts the teams from 0 and the caption from 1: "OterRemp1" speaks
      // of team 2, "MettreRemp0AssautX" of team 1. "decrireEquipe" has no digit and gets "1".
      const std::string equipe = nom.find('1') != std::string::npos ? "2" : "1";
      // Chooses the message by the start of the name; rfind with position 0 is a prefix test.
      // "MettreRemp0AssautX" gives "MettreRempAssautX", "MettreRemp0" gives "MettreRemp", and a
      // name with none of the prefixes falls to "decrireEquipe".
      const char* k =
          nom.rfind("MettreRemp", 0) == 0
              ? (nom.find("AssautX") != std::string::npos ? "MettreRempAssautX" : "MettreRemp")
          : nom.rfind("Remettre", 0) == 0 ? "RemettreTituAssautX"
          : nom.rfind("Oter", 0) == 0     ? "OterRemp"
                                          : "decrireEquipe";
      if (ElementMenu* el = r->trouver(n)) el->fixer_legende(message(k, new Chaine(equipe)));
    }
  }
}

// Redraws the whole window from the piste, so a handler that changes the state needs just this
// call. It also sets the window's height and places the screen mirror.
void TFichePiste::rafraichir() {
  // Raised before the first write and lowered at the end; in between, the score entries ignore
  // their own change events.
  en_affichage_ = true;
  const FichePiste& e = etat;
  // Lamps and cards are kept as text in the piste, so they are compared with "1" and "0" and not
  // tested as numbers.
  LampeVerte.fixer_visible(e.lampe_verte == "1");
  LampeRouge.fixer_visible(e.lampe_rouge == "1");
  LampeBD.fixer_visible(e.blanche_d == "1");
  LampeBG.fixer_visible(e.blanche_g == "1");
  PanCartJD.fixer_visible(e.jaune_d == "1");
  PanCartJG.fixer_visible(e.jaune_g == "1");
  PanCartRD.fixer_visible(e.rouge_d != "0");
  // One red card needs no figure; from the second on, the count is written on the card.
  PanCartRD.fixer_legende(e.rouge_d == "1" ? "" : e.rouge_d);
  PanCartRG.fixer_visible(e.rouge_g != "0");
  PanCartRG.fixer_legende(e.rouge_g == "1" ? "" : e.rouge_g);
  auto pcarte = [](Panneau& p, const std::string& couleur, const std::string& legende) {
    // An empty colour means no P-card. Other than "jaune" and "rouge", a colour word gives a black
    // card.
    p.fixer_visible(!couleur.empty());
    p.fixer_couleur(couleur == "jaune"   ? couleurs::jaune
                    : couleur == "rouge" ? couleurs::rouge
                                         : couleurs::noir);
    p.fixer_legende(legende);
  };
  pcarte(PanPCartD, e.couleur_pcarte_d, e.legende_pcarte_d);
  pcarte(PanPCartG, e.couleur_pcarte_g, e.legende_pcarte_g);
  LabelPD.fixer_visible(!e.couleur_pcarte_d.empty());
  LabelPG.fixer_visible(!e.couleur_pcarte_g.empty());
  LabelChrono.fixer_legende(e.chrono);
  LabelRound.fixer_legende(e.libelle_round);
  LabelPriorite2.fixer_legende(e.libelle_priorite);
  LabelEtat.fixer_legende(e.libelle_etat);
  LabelErreur.fixer_visible(e.erreur_visible);
  LabelPiste.fixer_legende(texte_maj("piste") + " " + e.nom);
  Alo* ent = e.entite;
  // Without an entity or without a value for PoulTabAffi the label is empty. The bout number is
  // appended when it is above 0: number 12 adds " - ", the word for a bout and 12.
  LabelPoulTab.fixer_legende(
      ent && get_prop(ent, StrToSym("PoulTabAffi"))
          ? get_prop_texte(ent, StrToSym("PoulTabAffi")) +
                (e.numero > 0 ? " - " + texte("match") + " " + std::to_string(e.numero) : "")
          : std::string());
  // An individual bout counts periods and a team match rounds; a round of 0 leaves the label
  // empty.
  LabelRoundMem.fixer_legende(e.round > 0 ? texte_maj(est_individuelle() ? "periode" : "round") +
                                                " " + std::to_string(e.round)
                                          : std::string());
  // The substitutes, of team competitions only, with the apparatus' substitution mode checked.
  if (ElementMenu* r = MenuPiste.trouver("Remplacant1")) r->fixer_actif(!est_individuelle());
  // The two modes exclude each other: 0 checks this item, 1 checks the next.
  if (ElementMenu* el = MenuPiste.trouver("PasRemplacementCyrano"))
    el->fixer_coche(e.remplacement_cyrano == 0);
  if (ElementMenu* el = MenuPiste.trouver("RemplacementCyranoUneFois"))
    el->fixer_coche(e.remplacement_cyrano == 1);
  const std::string n1 = get_prop_texte(ent, StrToSym("nom1")),
                    n2 = get_prop_texte(ent, StrToSym("nom2"));
  const std::string a1 = get_prop_texte(ent, StrToSym("nat1")),
                    a2 = get_prop_texte(ent, StrToSym("nat2"));
  // Fencer 1 stands on the right unless the piste is inverted. The names and nations are stored by
  // fencer and exchanged here, whereas the scores are stored by side and need no exchange.
  NomDtePiste.fixer_legende(e.inverse ? n2 : n1);
  NomGchePiste.fixer_legende(e.inverse ? n1 : n2);
  NatDte.fixer_legende(e.inverse ? a2 : a1);
  NatGche.fixer_legende(e.inverse ? a1 : a2);
  LabelTirDte.fixer_legende(texte(e.inverse ? "tireur2" : "tireur1"));
  LabelTirGche.fixer_legende(texte(e.inverse ? "tireur1" : "tireur2"));
  // What a network apparatus in automatic mode reports of each side.
  const bool retour = e.automatique && piste_connectee_ip(e);
  NomDteRetourAPP.fixer_legende(retour ? (e.inverse ? n2 + " - " + a2 : n1 + " - " + a1)
                                       : std::string());
  NomGcheRetourAPP.fixer_legende(retour ? (e.inverse ? n1 + " - " + a1 : n2 + " - " + a2)
                                        : std::string());
  EditScoreAPPD.fixer_saisie(score_appareil_droite(e));
  EditScoreAPPG.fixer_saisie(score_appareil_gauche(e));
  LabelVicDte.fixer_legende(e.victoire_d);
  LabelVicGche.fixer_legende(e.victoire_g);
  // The case label is a help for development and stays hidden in normal use, although its text is
  // kept up to date.
  LabelCas.fixer_visible(mode_developpement());
  LabelCas.fixer_legende(e.libelle_cas);
  LabelAttentePpal.fixer_legende(e.attente_envoi);
  LabelConAPP.fixer_legende(libelle_connexion(e));
  // The apparatus panel only for a connected apparatus; the window ends below the last panel shown.
  const bool connecte = appareil_connecte(e);
  PanelAcquiAuto.fixer_visible(connecte);
  // Gives 360 + 50 = 410 with the apparatus panel and 260 + 100 = 360 without it. The screen
  // mirror is added further down.
  fixer_taille(560, connecte ? PanelAcquiAuto.haut() + PanelAcquiAuto.hauteur()
                             : PanelInfos.haut() + PanelInfos.hauteur());
  // Written only when the text differs, so a refresh leaves an entry alone that already shows the
  // score. An emptied entry is filled again with "0", and "07" becomes "7".
  if (SpinEditDte.saisie() != std::to_string(e.score_droite))
    SpinEditDte.fixer_saisie(std::to_string(e.score_droite));
  if (SpinEditGche.saisie() != std::to_string(e.score_gauche))
    SpinEditGche.fixer_saisie(std::to_string(e.score_gauche));
  LabelFonc.fixer_legende(texte_maj("fonctionnement") + " : " +
                          texte_maj(e.automatique ? "automatique" : "manuel"));
  // The label above names the present mode, and the button the mode a click leads to.
  BtnManuAuto.fixer_legende(texte_maj(e.automatique ? "PasseManuel" : "PasseAuto"));
  PanelFonc.fixer_couleur(e.automatique ? couleurs::sarcelle : couleurs::fuchsia);
  // Typing and the match buttons are closed only when the mode is automatic and an apparatus is
  // connected. If the connection is lost, the referee gets them back without changing the mode.
  for (Controle* c :
       std::initializer_list<Controle*>{&SpinEditDte, &SpinEditGche, &BtnFinMatch, &BtnMatchSuiv})
    c->fixer_actif(!e.automatique || !appareil_connecte(e));
  // Without an apparatus there is nothing to run the bout automatically, so the switch is closed.
  BtnManuAuto.fixer_actif(appareil_connecte(e));
  afficher_miroir();
  // The mirror goes where the window ends at this point, then the window grows by its 92 pixels:
  // 410 becomes 502, 360 becomes 452. The earlier fixer_taille is what keeps the height from
  // growing at each refresh.
  PanelEcranPiste.fixer_position(0, hauteur());
  fixer_taille(560, hauteur() + PanelEcranPiste.hauteur());
  en_affichage_ = false;
}

// Registers the windows behind the seams through which the rest of the program reaches them, so it
// has to run before a piste window is asked for. The factory hands ownership of the new window to
// its caller, while the window keeps just a reference to the piste.
void installer_fenetres_pistes() {
  installer_fabrique_vue_piste(
      [](FichePiste& f) -> std::unique_ptr<VuePiste> { return std::make_unique<TFichePiste>(f); });
  installer_fenetre_temps_pistes();
  installer_dialogue_para_piste();
  installer_dialogue_reglages_port_serie();
  installer_fenetre_table_pistes(preparer_fenetre_table_pistes);
}

}  // namespace valdore
