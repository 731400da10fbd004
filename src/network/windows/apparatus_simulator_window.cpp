/*
 * Plays the part of a piste's scoring apparatus: it composes frames from the scores, cards, lamps
 * and clock shown in a window and feeds them to the program's own reception. A piste connected by
 * IP receives complete info frames through remettre_intake, another one receives separate serial
 * frames for scores, lamps and clock. The buttons and the timer end in the same sending methods,
 * which read the controls through etat(), so a value must be in its control before a send. The
 * piste window is looked up by name at each action, because handling a frame may remove or remake
 * it. The windows are owned by a registry keyed by piste name, which the installed hooks use to
 * open, start and stop them.
 */
#include "network/windows/apparatus_simulator_window.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/cyrano_link.h"
#include "platform/colours_fonts.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace valdore {

namespace {

// Accepts at most six digits once trimmed, so stoi can neither throw nor overflow. "12" gives 12,
// while an empty text, "-3" and "1234567" give 0.
int entier_de(const std::string& t) {
  const std::string s = trim_espaces(t);
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(s);
}

// Lets suivre_piste skip a panel it has already shown. A field added to the panel and displayed
// there must be compared here too, or its change alone would go unnoticed.
bool meme_panneau(const PanneauSimulation& a, const PanneauSimulation& b) {
  if (a.nom_d != b.nom_d || a.nom_g != b.nom_g || a.score_d != b.score_d ||
      a.score_g != b.score_g || a.round != b.round || a.chrono != b.chrono ||
      a.remplacant_d != b.remplacant_d || a.remplacant_g != b.remplacant_g)
    return false;
  for (int k = 0; k < 5; ++k)
    if (a.cartes_d[k] != b.cartes_d[k] || a.cartes_g[k] != b.cartes_g[k]) return false;
  return true;
}

void poser(Conteneur& parent, Controle& c, int x, int y, int l, int h) {
  parent.ajouter(c);
  c.fixer_limites(x, y, l, h);
}

// Tries the three kinds of control that take a caption; a control of another kind is left as it
// is.
void titrer(Controle& c, const std::string& t) {
  if (auto* b = dynamic_cast<Bouton*>(&c)) b->fixer_legende(t);
  if (auto* e = dynamic_cast<Etiquette*>(&c)) e->fixer_legende(t);
  if (auto* m = dynamic_cast<BoiteAMarque*>(&c)) m->fixer_legende(t);
}

}  // namespace

// The handlers are attached after the controls have their first values, so that filling the window
// does not run them. The timer is only prepared here; BtnGoStopClick starts it.
TFicheSimuAppPiste::TFicheSimuAppPiste(const std::string& piste)
    : Fiche("FicheSimuAppPiste"), piste_(piste) {
  fixer_bordure(Bordure::fixe);
  fixer_taille(453, 370);
  poser_controles();
  poser_cartes();
  brancher();
  TimerSimu.fixer_intervalle(1000);
  TimerSimu.fixer_gestionnaire([this] { TimerSimuTimer(); });
  LabelGcheSimuAPP.fixer_legende("");
  LabelDteSimuAPP.fixer_legende("");
}

// The timer's handler holds this window's pointer, so it must not fire during or after the
// destruction.
TFicheSimuAppPiste::~TFicheSimuAppPiste() { TimerSimu.arreter(); }

// The panels are stacked without a gap, with heights 160, 50, 50, 46 and 60, so the last one ends
// at 366; a change of height moves those below. Positions inside a panel are relative to it. Many
// of the captions set here are replaced by mettre_textes.
void TFicheSimuAppPiste::poser_controles() {
  for (Panneau* p : {&Panel1, &PanelAuto, &Panel2, &Panel3, &Panel5}) ajouter(*p);
  Panel1.fixer_limites(0, 0, 453, 160);
  poser(Panel1, Label2, 8, 4, 60, 16);
  poser(Panel1, Label3, 230, 4, 60, 16);
  poser(Panel1, Label1, 8, 24, 40, 16);
  poser(Panel1, ScoreGauche, 50, 22, 36, 22);
  poser(Panel1, Button4, 90, 22, 24, 22);
  poser(Panel1, Button5, 116, 22, 24, 22);
  poser(Panel1, Label4, 230, 24, 40, 16);
  poser(Panel1, ScoreDroite, 272, 22, 36, 22);
  poser(Panel1, Button6, 312, 22, 24, 22);
  poser(Panel1, Button7, 338, 22, 24, 22);
  poser(Panel1, LabelRound, 8, 102, 40, 16);
  poser(Panel1, EditRound, 50, 100, 36, 22);
  poser(Panel1, BtnRoundPlus, 90, 100, 24, 22);
  poser(Panel1, BtnRoundMoins, 116, 100, 24, 22);
  poser(Panel1, RadioPriorite, 150, 92, 120, 66);
  poser(Panel1, BtnRAZ, 280, 100, 70, 24);
  poser(Panel1, BtnEnvoiPannel, 355, 100, 92, 24);
  poser(Panel1, Label8, 280, 128, 20, 16);
  poser(Panel1, EditIP, 300, 126, 120, 22);
  const std::pair<Controle*, const char*> textes[] = {{&Label2, "Gauche"},
                                                      {&Label3, "Droite"},
                                                      {&Label1, "Score"},
                                                      {&Label4, "Score"},
                                                      {&Button4, "+"},
                                                      {&Button5, "-"},
                                                      {&Button6, "+"},
                                                      {&Button7, "-"},
                                                      {&LabelRound, "Round"},
                                                      {&BtnRoundPlus, "+"},
                                                      {&BtnRoundMoins, "-"},
                                                      {&BtnRAZ, "RESET"},
                                                      {&BtnEnvoiPannel, "Envoyer pannel"},
                                                      {&Label8, "IP"}};
  for (const auto& [c, t] : textes) titrer(*c, t);
  for (ZoneSaisie* z : {&ScoreGauche, &ScoreDroite}) z->fixer_saisie("0");
  EditRound.fixer_saisie("1");
  RadioPriorite.fixer_legende("Priorit\xE9");
  // The order carries meaning: etat() sends the index itself, 0 for none, 1 for right and 2 for
  // left. mettre_textes must refill the list in this same order.
  for (const char* e : {"Aucune", "Droite", "Gauche"}) RadioPriorite.ajouter_element(e);
  RadioPriorite.fixer_indice(0);

  PanelAuto.fixer_limites(0, 160, 453, 50);
  poser(PanelAuto, Label6, 8, 4, 150, 16);
  poser(PanelAuto, BtnGoStop, 8, 22, 50, 24);
  poser(PanelAuto, LabelParSeconde, 64, 26, 60, 16);
  poser(PanelAuto, LabelPeriode, 130, 26, 200, 16);
  poser(PanelAuto, EditPeriod, 336, 24, 36, 22);
  poser(PanelAuto, Label7, 376, 26, 70, 16);
  poser(PanelAuto, LabelChrono, 300, 4, 50, 16);
  poser(PanelAuto, EditChrono, 352, 0, 50, 22);
  titrer(Label6, "Progression automatique");
  titrer(BtnGoStop, "GO");
  titrer(LabelPeriode, "P\xE9riode envoi automatique (1/10s)");
  titrer(Label7, "3 -> 0.3s  ");
  titrer(LabelChrono, "Chrono");
  // Ten tenths of a second, which agrees with the 1000 ms interval set by the constructor.
  EditPeriod.fixer_saisie("10");
  EditChrono.fixer_saisie("03:00");

  Panel2.fixer_limites(0, 210, 453, 50);
  poser(Panel2, Lampes, 8, 4, 60, 16);
  poser(Panel2, LampeRouge, 8, 26, 70, 17);
  poser(Panel2, BlancGauche, 80, 26, 70, 17);
  poser(Panel2, LampeVerte, 230, 26, 70, 17);
  poser(Panel2, Blancdroite, 302, 26, 70, 17);
  poser(Panel2, BtnEnvoi, 380, 22, 66, 24);
  poser(Panel2, CheckRplaGche, 80, 4, 100, 17);
  poser(Panel2, CheckRplaDte, 302, 4, 100, 17);
  const std::pair<Controle*, const char*> lampes[] = {{&Lampes, "Lampes"},
                                                      {&LampeRouge, "Rouge"},
                                                      {&BlancGauche, "Blanc"},
                                                      {&LampeVerte, "Verte"},
                                                      {&Blancdroite, "Blanc"},
                                                      {&BtnEnvoi, "Envoyer"},
                                                      {&CheckRplaGche,
                                                       "Rempla\xE7"
                                                       "ant"},
                                                      {&CheckRplaDte,
                                                       "Rempla\xE7"
                                                       "ant"}};
  for (const auto& [c, t] : lampes) titrer(*c, t);

  Panel3.fixer_limites(0, 260, 453, 46);
  poser(Panel3, LabelGcheSimuAPP, 8, 2, 200, 16);
  poser(Panel3, LabelDteSimuAPP, 230, 2, 200, 16);
  poser(Panel3, BtnFinMatch, 8, 20, 90, 24);
  poser(Panel3, BtnInverser, 102, 20, 70, 24);
  poser(Panel3, BtnRivirer, 176, 20, 70, 24);
  poser(Panel3, BtnNext, 250, 20, 70, 24);
  poser(Panel3, BtnPrev, 324, 20, 124, 24);
  const std::pair<Controle*, const char*> commandes[] = {{&BtnFinMatch, "Fin de match"},
                                                         {&BtnInverser, "Inverser"},
                                                         {&BtnRivirer, "Ravuder"},
                                                         {&BtnNext, "NEXT"},
                                                         {&BtnPrev, "PREV"}};
  for (const auto& [c, t] : commandes) titrer(*c, t);
  BtnRivirer.fixer_visible(false);

  Panel5.fixer_limites(0, 306, 453, 60);
  poser(Panel5, BtnComposerEnvoyer, 4, 4, 190, 24);
  poser(Panel5, BtnComposer, 198, 4, 130, 24);
  poser(Panel5, btnEnvoyer, 332, 4, 80, 24);
  poser(Panel5, EditMessage, 4, 32, 444, 22);
  titrer(BtnComposerEnvoyer, "Composer et envoyer message");
  titrer(BtnComposer, "Composer message ");
  titrer(btnEnvoyer, "envoyer");
}

void TFicheSimuAppPiste::poser_cartes() {
  // Left at 8, right at 230; the card row C at 50, the P-card row at 74.
  struct Carte {
    ZoneSaisie* z;
    int x, y;
    Couleur c;
    const char* indice;
  };
  const Couleur j = couleurs::jaune, r = couleurs::rouge, n = couleurs::noir;
  const char* ic = "Double click to change Card";
  const char* ip = "Double click to change P-Card";
  const Carte cartes[] = {
      {&PanelCGJ, 50, 50, j, ic},  {&PanelCGR, 76, 50, r, ic},  {&PanelCGN, 102, 50, n, ic},
      {&PanelPGJ, 50, 74, j, ip},  {&PanelPGR, 76, 74, r, ip},  {&PanelPGN, 102, 74, n, ip},
      {&PanelCDJ, 272, 50, j, ic}, {&PanelCDR, 298, 50, r, ic}, {&PanelCDN, 324, 50, n, ic},
      {&PanelPDJ, 272, 74, j, ip}, {&PanelPDR, 298, 74, r, ip}, {&PanelPDN, 324, 74, n, ip}};
  for (const Carte& c : cartes) {
    poser(Panel1, *c.z, c.x, c.y, 24, 22);
    c.z->fixer_saisie("0");
    // The value is changed only by a double click, through changer_carton, which keeps it within
    // the panel's maximum.
    c.z->fixer_lecture_seule(true);
    c.z->fixer_couleur(c.c);
    c.z->fixer_indice(c.indice);
    // The default text would be hard to read on black.
    if (c.c == n) {
      Police p = c.z->police();
      p.couleur = couleurs::blanc;
      c.z->fixer_police(p);
    }
  }
  // Although hidden, the two panels still hold a value: etat() reads it as the third card and
  // remettre_a_zero clears it.
  PanelCGN.fixer_visible(false);
  PanelCDN.fixer_visible(false);
  // The card check boxes where the hidden black card panels would stand, beside each side's
  // card row.
  poser(Panel1, CheckCartJG, 104, 52, 60, 17);
  poser(Panel1, CheckCartRG, 166, 52, 60, 17);
  poser(Panel1, CheckCartJD, 326, 52, 60, 17);
  poser(Panel1, CheckCartRD, 388, 52, 60, 17);
  poser(Panel1, LabelC, 30, 54, 16, 16);
  poser(Panel1, LabelP, 30, 78, 16, 16);
  LabelC.fixer_legende("C");
  LabelC.fixer_indice("Card");
  LabelP.fixer_legende("P");
  LabelP.fixer_indice("P-Card");
}

// Ties the controls to the methods that send. The handlers capture this and look the piste up when
// they run, so they stay valid when the piste window is made again.
void TFicheSimuAppPiste::brancher() {
  sur_activation = [this] { FormActivate(); };
  // Closing the window stops the automatic play. The interval returns to one second, but
  // EditPeriod keeps its text, which BtnGoStopClick reads again at the next start.
  sur_fermeture = [this] {
    TimerSimu.arreter();
    TimerSimu.fixer_intervalle(1000);
  };
  Button4.sur_clic = [this] { changer_score(ScoreGauche, 1); };
  Button5.sur_clic = [this] { changer_score(ScoreGauche, -1); };
  Button6.sur_clic = [this] { changer_score(ScoreDroite, 1); };
  Button7.sur_clic = [this] { changer_score(ScoreDroite, -1); };
  BtnRoundPlus.sur_clic = [this] { changer_score(EditRound, 1); };
  BtnRoundMoins.sur_clic = [this] { changer_score(EditRound, -1); };
  RadioPriorite.sur_clic = [this] { envoyerPanneau(); };
  for (CaseACocher* c : {&CheckCartJG, &CheckCartRG, &CheckCartJD, &CheckCartRD})
    c->sur_clic = [this] { envoyerPanneau(); };
  BtnEnvoiPannel.sur_clic = [this] { envoyerPanneau(); };
  for (CaseACocher* c : {&LampeRouge, &BlancGauche, &LampeVerte, &Blancdroite})
    c->sur_clic = [this] { BtnEnvoiClick(); };
  BtnEnvoi.sur_clic = [this] { BtnEnvoiClick(); };
  // The controls are cleared first because both sends read them. On a serial piste lamps and
  // scores travel in separate frames, so both calls are needed.
  BtnRAZ.sur_clic = [this] {
    remettre_a_zero();
    BtnEnvoiClick();
    envoyerPanneau();
  };
  // Yellow and black card panels go up to 1, red panels and the red and black P-cards to 2.
  const std::tuple<ZoneSaisie*, int, bool, bool> cartes[] = {
      {&PanelCGJ, 1, false, false}, {&PanelCGR, 2, false, false}, {&PanelCGN, 1, false, false},
      {&PanelPGJ, 1, true, false},  {&PanelPGR, 2, true, false},  {&PanelPGN, 2, true, false},
      {&PanelCDJ, 1, false, true},  {&PanelCDR, 2, false, true},  {&PanelCDN, 1, false, true},
      {&PanelPDJ, 1, true, true},   {&PanelPDR, 2, true, true},   {&PanelPDN, 2, true, true}};
  // The values are copied into the handler, since the array they come from ends with this method.
  for (const auto& [z, maximum, pcarte, droite] : cartes)
    z->sur_double_clic = [this, z = z, maximum = maximum, pcarte = pcarte, droite = droite] {
      changer_carton(*z, maximum, pcarte, droite);
    };
  BtnFinMatch.sur_clic = [this] { envoyer_info(true, false); };
  BtnInverser.sur_clic = [this] { envoyer_info(false, true); };
  BtnComposerEnvoyer.sur_clic = [this] { envoyer_info(false, false); };
  // Composing alone shows the frame that would be sent, and sends nothing.
  BtnComposer.sur_clic = [this] {
    if (FichePiste* f = fiche_piste())
      EditMessage.fixer_saisie(info_simulateur(*f, etat(), false, false));
  };
  BtnNext.sur_clic = [this] { envoyer_court(true); };
  BtnPrev.sur_clic = [this] { envoyer_court(false); };
  BtnRivirer.sur_clic = [this] {
    if (FichePiste* f = fiche_piste()) remettre_intake(ravuder_simulateur(*f), adresse_source(*f));
  };
  // Sends the text as it stands in the box, edited by hand or not, without composing it again from
  // the controls.
  btnEnvoyer.sur_clic = [this] {
    if (FichePiste* f = fiche_piste())
      remettre_intake(trim_espaces(EditMessage.saisie()), get_prop_texte(f->entite, sym("Ip")));
  };
  EditPeriod.sur_modification = [this] { EditPeriodChange(); };
  BtnGoStop.sur_clic = [this] { BtnGoStopClick(); };
}

// Returns the first piste window with this simulator's name, or null when it is gone. The pointer
// must not be kept across a call that delivers a frame.
FichePiste* TFicheSimuAppPiste::fiche_piste() const {
  for (FichePiste* f : fiches_pistes())
    if (f && f->nom == piste_) return f;
  return nullptr;
}

void TFicheSimuAppPiste::mettre_textes() {
  fixer_legende(texte_maj("SimulAppPisteSerie") + ", " + libelle_piste(piste_));
  titrer(Label2, texte_maj("simu_gauche"));
  titrer(Label3, texte_maj("simu_droite"));
  titrer(LabelRound, texte_maj("round"));
  titrer(Label1, texte_maj("score"));
  titrer(Label4, texte_maj("score"));
  titrer(LabelPeriode, texte_maj("periode_auto") + " (1/10s)");
  // Uses the label's own width to end it 3 units before the box: with the box at 336 and a width
  // of 200, it starts at 133.
  LabelPeriode.fixer_position(EditPeriod.gauche() - 3 - LabelPeriode.largeur(),
                              LabelPeriode.haut());
  titrer(Label6, texte_maj("progression_auto"));
  titrer(BtnEnvoiPannel, texte_maj("envoyer"));
  RadioPriorite.fixer_legende(texte_maj("priorite"));
  // Emptying the list would lose the selected priority, so it is saved and then put back.
  const int choix = RadioPriorite.indice();
  RadioPriorite.vider();
  for (const char* k : {"aucune", "simu_droite", "simu_gauche"})
    RadioPriorite.ajouter_element(texte_maj(k));
  RadioPriorite.fixer_indice(choix);
  titrer(CheckCartJG, texte_maj("jaune"));
  titrer(CheckCartRG, texte_maj("rouge"));
  titrer(CheckCartJD, texte_maj("jaune"));
  titrer(CheckCartRD, texte_maj("rouge"));
  titrer(Lampes, texte_maj("lampes"));
  titrer(LampeRouge, texte_maj("rouge"));
  titrer(BlancGauche, texte_maj("blanc"));
  titrer(LampeVerte, texte_maj("vert"));
  titrer(Blancdroite, texte_maj("blanc"));
  titrer(BtnInverser, texte_maj("inverser"));
  titrer(BtnFinMatch, texte_maj(est_individuelle() ? "FinMatch" : "FinRoundMatch"));
  titrer(BtnNext, texte_maj("suivant"));
  titrer(BtnPrev, texte_maj("precedent"));
  LabelParSeconde.fixer_legende("");
}

// Runs at each activation, and is also called directly when a simulator is created or shown. It
// takes the current language's texts, restarts the counters and copies the piste's present state
// into the controls.
void TFicheSimuAppPiste::FormActivate() {
  mettre_textes();
  BtnEnvoi.fixer_visible(false);
  Panel5.fixer_visible(true);
  FichePiste* f = fiche_piste();
  // The bout commands of this panel act through frames meant for an IP piste, so it is hidden for
  // the others.
  Panel3.fixer_visible(f && piste_connectee_ip(*f));
  fixer_taille(largeur(), Panel5.bas());
  for (ZoneSaisie* z : {&EditRound, &ScoreGauche, &ScoreDroite}) z->fixer_lecture_seule(true);
  reference_chrono_ = horloge().millisecondes();
  // Zero means that no NEXT was sent yet, which lets pas_automatique send one without waiting.
  dernier_next_ = 0;
  tics_ = 0;
  if (f) suivre_piste(*f);
}

// Copies the piste's panel into the controls only when it differs from the last one copied. Values
// changed by hand in the window therefore stay until the piste's own panel changes.
void TFicheSimuAppPiste::suivre_piste(FichePiste& f) {
  PanneauSimulation& p = f.simulateur;
  p.ouvert = true;
  if (meme_panneau(p, vu_)) return;
  vu_ = p;
  ScoreDroite.fixer_saisie(p.score_d.empty() ? "0" : p.score_d);
  ScoreGauche.fixer_saisie(p.score_g.empty() ? "0" : p.score_g);
  // The five places are yellow, red, P-yellow, P-red and P-black; the hidden black card panels
  // have no place here. Both sides must keep the same order.
  ZoneSaisie* droite[5] = {&PanelCDJ, &PanelCDR, &PanelPDJ, &PanelPDR, &PanelPDN};
  ZoneSaisie* gauche[5] = {&PanelCGJ, &PanelCGR, &PanelPGJ, &PanelPGR, &PanelPGN};
  for (int k = 0; k < 5; ++k) {
    droite[k]->fixer_saisie(p.cartes_d[k].empty() ? "0" : p.cartes_d[k]);
    gauche[k]->fixer_saisie(p.cartes_g[k].empty() ? "0" : p.cartes_g[k]);
  }
  // An empty round or clock leaves the box as it is, whereas empty scores and cards are shown as
  // "0".
  if (!p.round.empty()) EditRound.fixer_saisie(p.round);
  if (!p.chrono.empty()) EditChrono.fixer_saisie(p.chrono);
  CheckRplaDte.fixer_coche(p.remplacant_d);
  CheckRplaGche.fixer_coche(p.remplacant_g);
  LabelDteSimuAPP.fixer_legende(p.nom_d);
  LabelGcheSimuAPP.fixer_legende(p.nom_g);
}

// Takes a snapshot of the controls for the frame composers. A score or round that cannot be read
// counts as 0, and the cards are passed on as text in the order yellow, red, black.
EtatSimulateur TFicheSimuAppPiste::etat() const {
  EtatSimulateur e;
  e.score_d = entier_de(ScoreDroite.saisie());
  e.score_g = entier_de(ScoreGauche.saisie());
  e.round = entier_de(EditRound.saisie());
  // A list with nothing selected may give a negative index, which is sent as no priority.
  e.priorite = std::max(0, RadioPriorite.indice());
  const ZoneSaisie* cd[3] = {&PanelCDJ, &PanelCDR, &PanelCDN};
  const ZoneSaisie* pd[3] = {&PanelPDJ, &PanelPDR, &PanelPDN};
  const ZoneSaisie* cg[3] = {&PanelCGJ, &PanelCGR, &PanelCGN};
  const ZoneSaisie* pg[3] = {&PanelPGJ, &PanelPGR, &PanelPGN};
  for (int k = 0; k < 3; ++k) {
    e.carte_d[k] = cd[k]->saisie();
    e.pcarte_d[k] = pd[k]->saisie();
    e.carte_g[k] = cg[k]->saisie();
    e.pcarte_g[k] = pg[k]->saisie();
  }
  e.rouge = LampeRouge.coche();
  e.verte = LampeVerte.coche();
  e.blanche_g = BlancGauche.coche();
  e.blanche_d = Blancdroite.coche();
  e.remplacant_d = CheckRplaDte.coche();
  e.remplacant_g = CheckRplaGche.coche();
  e.chrono = EditChrono.saisie();
  return e;
}

void TFicheSimuAppPiste::remettre_a_zero() {
  // The sending methods return at once while this flag is set. Without it, a handler fired by one
  // of the changes below could send a half-cleared state.
  remise_a_zero_ = true;
  ScoreDroite.fixer_saisie("0");
  ScoreGauche.fixer_saisie("0");
  RadioPriorite.fixer_indice(0);
  for (ZoneSaisie* z : {&PanelCGJ, &PanelCGR, &PanelCGN, &PanelPGJ, &PanelPGR, &PanelPGN, &PanelCDJ,
                        &PanelCDR, &PanelCDN, &PanelPDJ, &PanelPDR, &PanelPDN})
    z->fixer_saisie("0");
  for (CaseACocher* c : {&LampeRouge, &BlancGauche, &LampeVerte, &Blancdroite})
    c->fixer_coche(false);
  EditMessage.fixer_saisie("");
  LabelGcheSimuAPP.fixer_legende("");
  LabelDteSimuAPP.fixer_legende("");
  remise_a_zero_ = false;
  EditChrono.fixer_saisie(duree_match_defaut());
}

// An address typed in the window takes precedence over the piste's own, so a frame can be made to
// come from another apparatus.
std::string TFicheSimuAppPiste::adresse_source(const FichePiste& f) const {
  const std::string ip = trim_espaces(EditIP.saisie());
  return ip.empty() ? get_prop_texte(f.entite, sym("Ip")) : ip;
}

// The frame is counted, then handled like one received from the network. That handling may remake
// the piste windows, so a caller must look its piste up again before using it further.
void TFicheSimuAppPiste::remettre_intake(const std::string& trame, const std::string& adresse) {
  ++simulation_appareils().trames;
  recevoir_message_cyrano(trame, adresse);
}

// Sends the scores and cards side of the window. An IP piste has no partial frame here and
// receives the complete info frame instead.
void TFicheSimuAppPiste::envoyerPanneau() {
  if (remise_a_zero_) return;
  FichePiste* f = fiche_piste();
  if (!f) return;
  if (piste_connectee_ip(*f)) return envoyer_info(false, false);
  ++simulation_appareils().trames;
  injecter_reception_appareil(*f, trame_serie_scores(etat()));
}

// The lamps' counterpart of envoyerPanneau: only the serial frame differs, the IP path being the
// same.
void TFicheSimuAppPiste::BtnEnvoiClick() {
  if (remise_a_zero_) return;
  FichePiste* f = fiche_piste();
  if (!f) return;
  if (piste_connectee_ip(*f)) return envoyer_info(false, false);
  ++simulation_appareils().trames;
  injecter_reception_appareil(*f, trame_serie_lampes(etat()));
}

// Composes an info frame from the piste and the controls; fin marks the end of the bout and
// inverse asks for the swap of sides. It stops before composing when the piste has no fencers.
void TFicheSimuAppPiste::envoyer_info(bool fin, bool inverse) {
  if (remise_a_zero_) return;
  FichePiste* f = fiche_piste();
  if (!f) return;
  if (!piste_avec_tireurs(*f)) {
    console("\xA4\xA4\xA4 simulateur, tireur vide");
    return;
  }
  // During automatic play nothing is sent between two bouts. A send by hand with the timer stopped
  // is not held back by this test.
  if (TimerSimu.actif() && !piste_avec_match(*f)) return;
  if (TimerSimu.actif()) compter_message();
  const std::string trame = info_simulateur(*f, etat(), fin, inverse);
  // The box shows the frame just before it is delivered, ready to be edited and sent again with
  // btnEnvoyer.
  EditMessage.fixer_saisie(trame);
  remettre_intake(trame, adresse_source(*f));
}

// Asks for the next or the previous bout. Unlike envoyer_info it needs neither fencers nor a
// current bout, which is what allows it to bring one in.
void TFicheSimuAppPiste::envoyer_court(bool next) {
  FichePiste* f = fiche_piste();
  if (!f) return;
  remettre_intake(next ? next_simulateur(*f) : prev_simulateur(*f), adresse_source(*f));
  // The piste may have gone with the frame (its windows made again).
  if (FichePiste* g = fiche_piste()) EditChrono.fixer_saisie(g->chrono);
}

// The value cannot fall below 0: "0" with -1 stays "0", and "4" with 1 becomes "5". The round box
// uses the same method.
void TFicheSimuAppPiste::changer_score(ZoneSaisie& score, int delta) {
  score.fixer_saisie(std::to_string(std::max(0, entier_de(score.saisie()) + delta)));
  envoyerPanneau();
}

// Each double click adds one and returns to 0 past the maximum: with 2 it goes 0, 1, 2, 0. The new
// value is computed before the side's P-cards are cleared, otherwise the count would start again
// from 0 each time.
void TFicheSimuAppPiste::changer_carton(ZoneSaisie& panneau, int maximum, bool pcarte,
                                        bool droite) {
  int v = entier_de(panneau.saisie()) + 1;
  if (v > maximum) v = 0;
  // One kind of P-card at most per side.
  if (pcarte) {
    ZoneSaisie* const cote[2][3] = {{&PanelPGJ, &PanelPGR, &PanelPGN},
                                    {&PanelPDJ, &PanelPDR, &PanelPDN}};
    for (ZoneSaisie* z : cote[droite ? 1 : 0]) z->fixer_saisie("0");
  }
  panneau.fixer_saisie(std::to_string(v));
  envoyerPanneau();
}

// The box is in tenths of a second: 3 gives 300 ms. An empty, zero or unreadable text counts as
// 10, that is 1000 ms, so the timer never gets a zero interval.
void TFicheSimuAppPiste::EditPeriodChange() {
  int n = entier_de(EditPeriod.saisie());
  if (n <= 0) n = 10;
  TimerSimu.fixer_intervalle(n * 100);
}

// Switches between play and stop, so a caller that wants a given state must compare it with the
// present one first.
void TFicheSimuAppPiste::BtnGoStopClick() {
  if (TimerSimu.actif()) {
    TimerSimu.arreter();
    BtnGoStop.fixer_legende("GO");
    LabelParSeconde.fixer_legende("");
  } else {
    // Closing the window has set the interval back to one second; the box is read again so that
    // play starts at the period shown.
    EditPeriodChange();
    TimerSimu.demarrer();
    BtnGoStop.fixer_legende("STOP");
    FichePiste* f = fiche_piste();
    if (f && !piste_avec_match(*f)) envoyer_court(true);
    // The rate is measured from this moment, without the messages or the time of an earlier run.
    reference_cadence_ = horloge().millisecondes();
    compte_cadence_ = 0;
  }
  BtnGoStop.perdre_focus();
}

void TFicheSimuAppPiste::TimerSimuTimer() {
  // A hidden window skips its step while the timer goes on, unless all the pistes are being
  // simulated.
  if (!visible() && !simulation_appareils().toutes_pistes) return;
  FichePiste* f = fiche_piste();
  if (!f) {
    // The piste is gone: its simulator has nothing left to play.
    TimerSimu.arreter();
    BtnGoStop.fixer_legende("GO");
    return;
  }
  // A failing step is logged and ends here, so the next tick can play on.
  try {
    if (piste_connectee_ip(*f))
      pas_automatique(*f);
    else
      pas_serie();
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("TFicheSimuAppPiste.TimerSimuTimer: ") + e.what());
  }
}

// One step of automatic play on an IP piste: bring in a bout when there is none, otherwise advance
// the clock, perhaps add a touch, send the state, and close the bout when it is over.
void TFicheSimuAppPiste::pas_automatique(FichePiste& f) {
  ++tics_;
  if (piste_avec_match(f) && !piste_avec_tireurs(f)) {
    console("\xA4\xA4\xA4 simulateur, mauvaise cl\xE9 tireur " +
            get_prop_texte(f.entite, sym("tireur2")) + "/" +
            get_prop_texte(f.entite, sym("tireur1")) + " on fait NEXT");
    commande_fenetre_piste(f, "ArretlaisseEncours1");
  }
  // The command above may have removed or remade the piste window, so f is not used after this
  // point.
  FichePiste* g = fiche_piste();
  if (!g) return;
  if (!piste_avec_match(*g)) {
    LabelParSeconde.fixer_legende("");
    const int64_t ms = horloge().millisecondes();
    // Waiting for a bout, NEXT is repeated at most once a second, even when the timer ticks every
    // 100 ms.
    if (dernier_next_ == 0 || ms - dernier_next_ >= 1000) {
      dernier_next_ = ms;
      envoyer_court(true);
    }
    return;
  }
  // This comes first because the scores and the clock written further down must replace what it
  // copies.
  suivre_piste(*g);
  // The bout's scores, each on the side where its fencer stands.
  const int s1 = entier_de(get_prop_texte(g->entite, sym("score1")));
  const int s2 = entier_de(get_prop_texte(g->entite, sym("score2")));
  // Normally score1 belongs to the right and score2 to the left: 7 and 4 give right 7, left 4, and
  // with inverse set, right 4, left 7.
  int droite = g->inverse ? s2 : s1, gauche = g->inverse ? s1 : s2;
  EditChrono.fixer_saisie(chrono_moins_une_seconde(EditChrono.saisie(), duree_match_defaut()));
  ++tics_;
  SimulationAppareils& s = simulation_appareils();
  SourceHasard& hasard = SourceHasard::commune();
  // A first draw, with the percentage and the tick count, decides whether there is a touch; a
  // second one gives it to the left from 50 up and to the right below.
  if (touche_simulee(s.pourcentage, tics_, static_cast<int>(hasard.entier(100)))) {
    ++s.tics_touche;
    if (hasard.entier(100) >= 50)
      ++gauche;
    else
      ++droite;
  } else {
    ++s.tics_sans_touche;
  }
  // The boxes must be filled before envoyer_info, which composes its frame from them.
  ScoreDroite.fixer_saisie(std::to_string(droite));
  ScoreGauche.fixer_saisie(std::to_string(gauche));
  Alo* phase = nullptr;
  Alo* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  // The end depends on the kind of event, on whether the pools are being fenced, on the higher
  // score and on the round.
  const bool fin = fin_bout_simule(est_individuelle(), phase == sym("poules"),
                                   std::max(droite, gauche), g->round);
  // The final score goes out before NEXT replaces the bout, in the same step.
  envoyer_info(fin, false);
  if (fin) envoyer_court(true);
}

// One step of automatic play on a serial piste. It does not look at the bout: one of the two
// scores moves on at each tick and the clock follows real time.
void TFicheSimuAppPiste::pas_serie() {
  FichePiste* f = fiche_piste();
  if (!f) return;
  // The left side is chosen when the draw is below the threshold, 35 for periods of a second or
  // more and 20 for shorter ones; the right side scores otherwise.
  const int seuil = TimerSimu.intervalle() >= 1000 ? 35 : 20;
  ZoneSaisie& z = SourceHasard::commune().entier(100) < seuil ? ScoreGauche : ScoreDroite;
  z.fixer_saisie(std::to_string(score_serie_suivant(entier_de(z.saisie()))));
  const int64_t ms = horloge().millisecondes();
  // The clock frame depends on elapsed time, not on ticks: with ticks every 300 ms it first goes
  // out at the fourth one, after 1200 ms.
  if (ms - reference_chrono_ >= 1000) {
    reference_chrono_ = ms;
    EditChrono.fixer_saisie(chrono_moins_une_seconde(EditChrono.saisie(), "03:00"));
    ++simulation_appareils().trames;
    injecter_reception_appareil(*f, trame_serie_chrono(EditChrono.saisie()));
  }
  // Delivering the clock frame may have remade the piste window, hence the second search.
  if (FichePiste* g = fiche_piste()) {
    if (TimerSimu.actif()) compter_message();
    ++simulation_appareils().trames;
    injecter_reception_appareil(*g, trame_serie_scores(etat()));
  }
}

// Counts the automatic messages and refreshes the displayed rate once at least five seconds have
// passed. The duration is passed in tenths of a second: 17 messages in 5100 ms are given as 17 and
// 51. Both references then restart for the next measure.
void TFicheSimuAppPiste::compter_message() {
  ++compte_cadence_;
  const int64_t ms = horloge().millisecondes();
  if (ms - reference_cadence_ < 5000) return;
  LabelParSeconde.fixer_legende(texte_cadence(compte_cadence_, (ms - reference_cadence_) / 100));
  compte_cadence_ = 0;
  reference_cadence_ = ms;
}

// Builds the window without activating or registering it; the caller owns the result. The colour
// follows the piste's view when it has one.
std::unique_ptr<TFicheSimuAppPiste> ouvrir_simulateur(FichePiste& f) {
  auto w = std::make_unique<TFicheSimuAppPiste>(f.nom);
  appliquer_charset_fiche(*w);
  if (const VuePiste* v = f.vue()) w->fixer_couleur(v->couleur_infos());
  return w;
}

namespace {
// Owns the simulators, one per piste name. They live until fermer_simulateurs or the end of the
// program, whether shown or not.
std::map<std::string, std::unique_ptr<TFicheSimuAppPiste>>& simulateurs() {
  static std::map<std::string, std::unique_ptr<TFicheSimuAppPiste>> m;
  return m;
}
}  // namespace

// Gives the simulator of a piste, making it on request. The result is null when there is none and
// creer is false, or when no piste has that name. The registry keeps ownership, so the pointer
// must not be deleted or kept past fermer_simulateurs.
TFicheSimuAppPiste* simulateur_de_piste(const std::string& piste, bool creer) {
  auto& m = simulateurs();
  auto it = m.find(piste);
  if (it != m.end()) return it->second.get();
  if (!creer) return nullptr;
  FichePiste* f = nullptr;
  for (FichePiste* g : fiches_pistes())
    if (!f && g && g->nom == piste) f = g;
  if (!f) return nullptr;
  std::unique_ptr<TFicheSimuAppPiste> w = ouvrir_simulateur(*f);
  TFicheSimuAppPiste* r = w.get();
  // Registered before its activation, so that a search made meanwhile finds this window and does
  // not create a second one.
  m[piste] = std::move(w);
  r->FormActivate();
  return r;
}

// Gives the rest of the program two hooks that need no knowledge of this window class: one
// prepares a simulator, the other starts or stops it.
void installer_simulateurs_pistes() {
  SimulateursPistes& s = simulateurs_pistes();
  s.panneau = [](const std::string& piste, int periode, bool montrer) {
    TFicheSimuAppPiste* w = simulateur_de_piste(piste, true);
    if (!w) return false;
    // A period of 0 or less leaves the one already in the box.
    if (periode > 0) w->EditPeriod.modifier_par_utilisateur(std::to_string(periode), 0);
    if (montrer) {
      w->FormActivate();
      w->montrer();
    }
    return true;
  };
  s.marche = [](const std::string& piste, bool marche) {
    TFicheSimuAppPiste* w = simulateur_de_piste(piste, false);
    // The click is a toggle, so it is made only when the state differs. A simulator that was never
    // created is not created here.
    if (w && w->en_marche() != marche) w->BtnGoStopClick();
  };
}

// All timers are stopped before the first window is destroyed, so none can tick while the registry
// is being emptied.
void fermer_simulateurs() {
  for (auto& [nom, w] : simulateurs()) w->TimerSimu.arreter();
  simulateurs().clear();
}

}  // namespace valdore
