/*
 * Runs the window in which a table or pool bout is loaded by its code, edited and stored. saisir()
 * resets the state, makes the input fields and shows the window modally; OK then decodes the code
 * into etat_ and fills the panels, and a later OK or a close request copies the fields back into
 * etat_ and hands it to valider_saisie(). charge_ tells whether a bout is loaded and so decides
 * what OK, the search and closing do, while sorte_ decides whether etat_.bout or etat_.match is
 * the one in use. The input fields exist only from creer_champs() to liberer_champs(), so loading
 * and storing must happen inside an opening.
 */
#include "tables/windows/match_entry_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/windows/pool_bout_choice.h"
#include "pools/windows/pool_entry_grid.h"
#include "pools/windows/referee_lists.h"
#include "services/pool_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"
#include "tables/cards.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/table_model.h"
#include "tables/team_entry.h"
#include "tables/team_matches.h"
#include "tables/windows/match_search.h"
#include "ui/help_window.h"

#include <algorithm>

namespace valdore {

namespace {

constexpr int LARGEUR = 640;
// Panel heights as hauteurs() applies them. With all four panels shown the window is 64 + 118 +
// 150 + 150 = 482 high.
constexpr int H_PANEL1 = 64, H_ARBI = 118, H_MATCH = 150, H_APPELS = 150;
// The two rows of the bout panel, shared by the names and score fields and reused inside the card
// boxes, so that one competitor's data stays on one line.
constexpr int Y_NOM1 = 30, Y_NOM2 = 58;

// The letter typed in a field for a status symbol (a, z, f), or 0.
char lettre_statut(Alo* s, const LettresSaisie& l) {
  // Both the one-letter symbol and the full word are accepted, so a status shows the same letter
  // whichever form was stored.
  if (s == sym("a") || s == sym("abandon")) return l.abandon;
  if (s == sym("z") || s == sym("exclusion")) return l.exclusion;
  if (s == sym("f") || s == sym("forfait")) return l.forfait;
  // 0 means "not a status"; both callers test it before building a string from the letter.
  return 0;
}

// A table result as its field shows it: the status letter, nothing, V + touches for the
// winner of a bout won on equal touches, else the touches.
std::string texte_score_tableau(Alo* liste, int cote, const LettresSaisie& l) {
  // The two results sit side by side in the list, so side 0 or 1 is simply added to the first
  // position.
  Alo* r = nieme(liste, M_RESULTAT1 + cote);
  if (!r) return std::string();
  if (r->genre() != Genre::entier) {
    const char c = lettre_statut(r, l);
    return c ? std::string(1, c) : std::string();
  }
  // 1 - cote reaches the other side: from side 0 it reads position M_RESULTAT1 + 1, from side 1
  // position M_RESULTAT1.
  Alo* autre = nieme(liste, M_RESULTAT1 + 1 - cote);
  Alo* v = nieme(liste, M_VAINQUEUR);
  // The victory letter is needed only when the touches do not tell who won. At 14-14 with side 0
  // the winner, side 0 shows the letter and 14 and side 1 shows 14; at 15-14 the fields show plain
  // 15 and 14.
  if (v && v == nieme(liste, cote) && autre && autre->genre() == Genre::entier &&
      EntToInt(autre) == EntToInt(r))
    return std::string(1, l.victoire) + std::to_string(EntToInt(r));
  return std::to_string(EntToInt(r));
}

// A pool cell as the bout's field shows it: the symbol's letter, then the score.
std::string texte_case_poule(Alo* cellule, const LettresSaisie& l) {
  // The cell starts with its symbol, and the score, if there is one, comes second. A won cell with
  // score 5 gives the victory letter followed by 5; a symbol that is neither a victory nor a
  // status adds no letter.
  Alo* s = car(cellule);
  std::string t;
  if (s == sym("v") || s == sym("w"))
    t = std::string(1, l.victoire);
  else if (const char c = lettre_statut(s, l))
    t = std::string(1, c);
  if (Alo* sc = nieme(cellule, 1)) t += AloToTexte(sc);
  return t;
}

}  // namespace

// Places the fixed controls and connects their handlers once for the run. What depends on the kind
// of entry or on the language is set again by saisir() at each opening.
TFsaisieMatch::TFsaisieMatch() : Fiche("TFsaisieMatch") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  for (Panneau* p : {&Panel1, &PanelHeurePisteArbi, &Panel3match, &PanelAppelsVideo}) {
    p->fixer_alignement(Alignement::haut);
    ajouter(*p);
  }
  Panel1.fixer_hauteur(H_PANEL1);
  // Panel1: the code, the buttons, the immediate print.
  Label1.fixer_position(10, 12);
  BtnOkSaisMatch.fixer_limites(118, 8, 140, 25);
  BtnChercher.fixer_limites(264, 8, 100, 25);
  BtnFermerSaisieMatch.fixer_limites(370, 8, 100, 25);
  btnaide.fixer_limites(476, 8, 80, 25);
  BtnOkSaisMatch.fixer_defaut(true);
  BtnFermerSaisieMatch.fixer_annulation(true);
  Label7.fixer_position(10, 40);
  Police bleue = Label7.police();
  bleue.couleur = couleurs::bleu;
  bleue.gras = true;
  Label7.fixer_police(bleue);
  CheckImprImmediate.fixer_limites(400, 40, 130, 17);
  LabelTPlus.fixer_position(534, 41);
  LabelTPlus.fixer_legende("T +");
  LabelMinutes.fixer_position(600, 41);
  for (Controle* c : std::initializer_list<Controle*>{
           &Label1, &BtnOkSaisMatch, &BtnChercher, &BtnFermerSaisieMatch, &btnaide, &Label7,
           &CheckImprImmediate, &LabelTPlus, &LabelMinutes})
    Panel1.ajouter(*c);
  // The referees, the time and the piste.
  Label2.fixer_position(10, 6);
  ListBoxArbi.fixer_limites(10, 24, 260, 70);
  // Both referee lists take the same rectangle, so exactly one of them may be visible; CheckVideo
  // chooses which.
  ListBoxVideo.fixer_limites(10, 24, 260, 70);
  ListBoxVideo.fixer_visible(false);
  CheckVideo.fixer_limites(120, 4, 100, 17);
  btn_ajouter_arbi.fixer_limites(276, 24, 80, 22);
  btn_supprimer_arbi.fixer_limites(276, 48, 80, 22);
  BtnMoveToFirst.fixer_limites(276, 72, 80, 22);
  btnArbitresAssauts.fixer_limites(500, 4, 140, 22);
  LabelHeure.fixer_position(380, 28);
  Label3.fixer_position(380, 56);
  LabelLegende.fixer_position(10, 98);
  LabelLegende.fixer_legende("R: Referee   V: Video Referee ");
  LabelLegende2.fixer_position(220, 98);
  LabelLegende2.fixer_legende("A: Assistant Referee");
  for (Controle* c : std::initializer_list<Controle*>{
           &Label2, &ListBoxArbi, &ListBoxVideo, &CheckVideo, &btn_ajouter_arbi,
           &btn_supprimer_arbi, &BtnMoveToFirst, &btnArbitresAssauts, &LabelHeure, &Label3,
           &LabelJour, &LabelLegende, &LabelLegende2})
    PanelHeurePisteArbi.ajouter(*c);
  // The bout.
  labelScore.fixer_position(10, 8);
  LabelNom1.fixer_position(10, Y_NOM1 + 2);
  LabelNom2.fixer_position(10, Y_NOM2 + 2);
  BtnAbandonEtc.fixer_limites(10, 88, 250, 24);
  BtnModifier.fixer_limites(270, 88, 90, 24);
  // Shares the place of BtnModifier. etat_champs_score() shows the one for individual bouts and
  // the other for team bouts, never both.
  BtnFinalScore.fixer_limites(270, 88, 90, 24);
  BtnDetailScore.fixer_limites(366, 88, 150, 24);
  CheckBoxEnCours.fixer_limites(10, 118, 150, 17);
  LabelRpla1.fixer_position(170, 118);
  LabelRpla2.fixer_position(170, 132);
  BtnClearCartons.fixer_limites(560, 118, 70, 22);
  LabelDbClic.fixer_position(380, 122);
  GroupBoxCartons.fixer_limites(300, 4, 120, 82);
  GroupBoxCartons_P.fixer_limites(424, 4, 120, 82);
  GroupBoxCartons_Coach.fixer_limites(548, 4, 60, 82);
  Etiquette* titres[] = {&TitreCartons, &TitreCartons_P, &TitreCartons_Coach};
  Panneau* boites[] = {&GroupBoxCartons, &GroupBoxCartons_P, &GroupBoxCartons_Coach};
  for (int k = 0; k < 3; ++k) {
    titres[k]->fixer_position(4, 0);
    boites[k]->ajouter(*titres[k]);
  }
  Etiquette* colonnes[] = {&LabJaune,   &LabRouge,  &LabNoir,       &LabJaune_P,
                           &LabRouge_P, &LabNoir_P, &LabJaune_Coach};
  // k / 3 picks the box and k % 3 the column. LabRouge_P, k = 4, goes into box 1 at x = 4 + 38 =
  // 42, and the coach's single column, k = 6, into box 2 at x = 4. The card fields in
  // creer_champs() use the same arithmetic and must stay in step.
  for (int k = 0; k < 7; ++k) {
    colonnes[k]->fixer_position(4 + 38 * (k % 3), 14);
    boites[k / 3]->ajouter(*colonnes[k]);
  }
  for (Controle* c : std::initializer_list<Controle*>{
           &labelScore, &LabelNom1, &LabelNom2, &BtnAbandonEtc, &BtnModifier, &BtnFinalScore,
           &BtnDetailScore, &CheckBoxEnCours, &LabelRpla1, &LabelRpla2, &BtnClearCartons,
           &LabelDbClic, &GroupBoxCartons, &GroupBoxCartons_P, &GroupBoxCartons_Coach})
    Panel3match.ajouter(*c);
  // The video appeals.
  ImageEtendre.fixer_limites(10, 4, 24, 20);
  ImageEtendre.fixer_legende("+");
  // Same rectangle as ImageEtendre: the two act as one toggle, and ImageEtendreClick() shows one
  // at a time.
  ImageReduire.fixer_limites(10, 4, 24, 20);
  ImageReduire.fixer_legende("-");
  BtnAddAppeal.fixer_limites(40, 4, 80, 22);
  BtnModifyAppeal.fixer_limites(124, 4, 80, 22);
  BtnDeleteAppeal.fixer_limites(208, 4, 80, 22);
  BtnClearAppeal.fixer_limites(292, 4, 80, 22);
  Radio_columns.fixer_limites(380, 7, 90, 17);
  Radio_rows.fixer_limites(474, 7, 90, 17);
  Radio_columns.fixer_legende("Columns");
  Radio_rows.fixer_legende("Rows");
  PanelExpliCol.fixer_limites(10, 28, 610, 18);
  LabelLegendeVideo.fixer_position(0, 2);
  PanelExpliCol.ajouter(LabelLegendeVideo);
  PanelExpliRow.fixer_limites(10, 28, 96, 88);
  LabelRoundRow.fixer_legende("Round");
  LabelRefRow.fixer_legende("Referee");
  LabelVideoRefRow.fixer_legende("Video referee");
  LabelDecisionRow.fixer_legende("Decision");
  for (Etiquette* e : {&LabelRoundRow, &LabelRefRow, &LabelVideoRefRow, &LabelDecisionRow})
    PanelExpliRow.ajouter(*e);
  MemoAppels.fixer_limites(10, 46, 610, 98);
  MemoAppels.fixer_lecture_seule(true);
  // A fixed-pitch font keeps the columns of the appeal lines aligned from one line to the next.
  Police fixe = MemoAppels.police();
  fixe.famille = "Courier New";
  MemoAppels.fixer_police(fixe);
  for (Controle* c : std::initializer_list<Controle*>{&ImageEtendre, &ImageReduire, &BtnAddAppeal,
                                                      &BtnModifyAppeal, &BtnDeleteAppeal,
                                                      &BtnClearAppeal, &Radio_columns, &Radio_rows,
                                                      &PanelExpliCol, &PanelExpliRow, &MemoAppels})
    PanelAppelsVideo.ajouter(*c);
  // "Columns" puts the legend down the left side of the memo and "Rows" puts it above, hence true
  // for the first and false for the second.
  Radio_columns.sur_clic = [this] { legende_par_lignes(true); };
  Radio_rows.sur_clic = [this] { legende_par_lignes(false); };

  BtnOkSaisMatch.sur_clic = [this] { BtnOkSaisMatchClick(); };
  BtnChercher.sur_clic = [this] { BtnChercherClick(); };
  BtnFermerSaisieMatch.sur_clic = [this] { fermer(); };
  btnaide.sur_clic = [this] { aide("##" + cle_aide_); };
  BtnAbandonEtc.sur_clic = [this] { BtnAbandonEtcClick(); };
  BtnModifier.sur_clic = [this] { BtnModifierClick(); };
  // Shares BtnModifier's handler: for a team bout as for an individual one, the action is to
  // reopen the score fields.
  BtnFinalScore.sur_clic = [this] { BtnModifierClick(); };
  BtnDetailScore.sur_clic = [this] { BtnDetailScoreClick(); };
  btnArbitresAssauts.sur_clic = [this] { btnArbitresAssautsClick(); };
  BtnClearCartons.sur_clic = [this] { BtnClearCartonsClick(); };
  BtnAddAppeal.sur_clic = [this] { BtnAddAppealClick(); };
  BtnModifyAppeal.sur_clic = [this] { BtnModifyAppealClick(); };
  BtnDeleteAppeal.sur_clic = [this] { BtnDeleteAppealClick(); };
  BtnClearAppeal.sur_clic = [this] { BtnClearAppealClick(); };
  ImageEtendre.sur_clic = [this] { ImageEtendreClick(true); };
  ImageReduire.sur_clic = [this] { ImageEtendreClick(false); };
  // Besides swapping the visible list, this box decides which list the add, remove and
  // move-to-first buttons work on.
  CheckVideo.sur_clic = [this] {
    ListBoxVideo.fixer_visible(CheckVideo.coche());
    ListBoxArbi.fixer_visible(!CheckVideo.coche());
  };
  btn_ajouter_arbi.sur_clic = [this] { ajouter_arbitre(); };
  btn_supprimer_arbi.sur_clic = [this] { supprimer_arbitre(); };
  BtnMoveToFirst.sur_clic = [this] { arbitre_en_premier(); };
  // The choice is kept as a property of the competition, with null for "off", so saisir() only has
  // to test whether the property is there.
  CheckImprImmediate.sur_clic = [this] {
    put_prop(competition_courante(), CheckImprImmediate.coche() ? sym_vrai() : nullptr,
             sym("ImpressionImmediateMatch"));
  };
  // Closing stores the loaded bout first; the window closes only once it is stored.
  sur_fermeture_demandee = [this] { return valider(); };
  // The 3 stands for the three other panels, each of height 1 while hidden; hauteurs() computes
  // the same 67 when no bout is loaded.
  fixer_taille(LARGEUR, H_PANEL1 + 3);
}

// The close handler is removed first, because valider() reads the input fields that are released
// next. The fields go while the panels showing them still exist, and the last reference held on a
// table or pool object is given back.
TFsaisieMatch::~TFsaisieMatch() {
  sur_fermeture_demandee = nullptr;
  liberer_champs();
  if (tenu_) dereferencer(tenu_);
}

// The window is built on the first call and then reused, so whatever must not survive from one
// opening to the next has to be reset by saisir().
TFsaisieMatch& fiche_saisie_match() {
  static TFsaisieMatch f;
  return f;
}

bool TFsaisieMatch::est_pool() const { return sorte_ == sym("matchPoule"); }

// Takes the field number, 1 or 2. In a pool haute and basse count from 1, hence the - 1: with
// haute 4 and basse 2, field 1 is the fencer at index 3 and field 2 the one at index 1. In a table
// the two competitors are entries 0 and 1 of the match's list.
Alo* TFsaisieMatch::competiteur(int champ) const {
  if (est_pool())
    return nieme(etat_.bout.tireurs, (champ == 1 ? etat_.bout.haute : etat_.bout.basse) - 1);
  return nieme(etat_.match.liste, champ - 1);
}

// ---- the fields of one opening ----

void TFsaisieMatch::creer_champs() {
  // Dropping any earlier set first means a repeated call still leaves a single set of fields.
  liberer_champs();
  EditCode = creer_edit_alphanum(this);
  EditCode->fixer_taille(40, 20);
  // Placed from the right edge of Label1, so the caption has to be set before this runs; saisir()
  // does so, and likewise for the time and piste captions measured below.
  EditCode->fixer_position(Label1.droite() + 8, 10);
  Panel1.ajouter(*EditCode);
  // Enter in the code field or in a score field is the OK button.
  EditCode->sur_touche_entree = [this] {
    BtnOkSaisMatchClick();
    return true;
  };
  EditMinutes = creer_edit_entier(this);
  EditMinutes->fixer_limites(560, 38, 36, 20);
  Panel1.ajouter(*EditMinutes);
  // Each change is stored on the competition at once, without waiting for OK; an emptied field
  // removes the property, and the next opening then shows 10.
  EditMinutes->sur_modification = [this] {
    const std::string t = trim_espaces(EditMinutes->saisie());
    put_prop(competition_courante(), t.empty() ? nullptr : static_cast<Alo*>(StrToSym(t)),
             sym("DeltaImpImmediateMatch"));
  };
  EditHeure = creer_edit_chaine(this);
  EditPiste = creer_edit_alphanum(this);
  // The time and piste fields start at the same x, 8 beyond the wider of their two captions.
  const int x = 8 + std::max(LabelHeure.droite(), Label3.droite());
  EditHeure->fixer_limites(x, 26, 60, 20);
  EditPiste->fixer_limites(x, 54, 60, 20);
  LabelJour.fixer_position(EditHeure->droite() + 10, 28);
  PanelHeurePisteArbi.ajouter(*EditHeure);
  PanelHeurePisteArbi.ajouter(*EditPiste);
  for (int c = 1; c <= 2; ++c) {
    auto e = creer_edit_alphanum(this);
    e->fixer_taille(30, 20);
    // c is captured by value, so each handler keeps its own field number after the loop has moved
    // on.
    e->sur_touche = [this, c](char& k) { touche_score(c, k); };
    e->sur_touche_entree = [this] {
      BtnOkSaisMatchClick();
      return true;
    };
    // champ_focus_ records which competitor the status button applies to; the button is enabled
    // only while a score field has the focus.
    e->sur_entree = [this, c] {
      champ_focus_ = c;
      BtnAbandonEtc.fixer_actif(true);
    };
    e->sur_sortie = [this] {
      champ_focus_ = 0;
      BtnAbandonEtc.fixer_actif(false);
    };
    Panel3match.ajouter(*e);
    (c == 1 ? editScore1 : editScore2) = std::move(e);
  }
  // Cards belong to result entry only. For the other kinds the pointers stay null, which is why
  // montrer_cartons() and lire_champs_cartons() test each of them.
  const bool avec_cartons = sorte_ == sym("match") || sorte_ == sym("matchPoule");
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 7; ++k) {
      if (!avec_cartons) continue;
      auto e = creer_edit_entier(this);
      e->fixer_limites(4 + 38 * (k % 3), (t == 0 ? Y_NOM1 : Y_NOM2), 32, 20);
      // The handler keeps a raw pointer because e is moved from at the end of the turn. The
      // handler belongs to the field it points to, so the pointer lasts as long as it is needed.
      Tedit_entier* brut = e.get();
      e->sur_double_clic = [brut] {
        // Adds one card: "2" becomes "3", and a blank or unreadable field counts as 0 and becomes
        // "1".
        brut->fixer_saisie(std::to_string(entier_de_texte(brut->saisie(), 0) + 1));
      };
      Panneau* boite = k < 3   ? &GroupBoxCartons
                       : k < 6 ? &GroupBoxCartons_P
                               : &GroupBoxCartons_Coach;
      boite->ajouter(*e);
      cartons[t][k] = std::move(e);
    }
}

// Leaves the pointers null. BtnOkSaisMatchClick() tests EditCode for this, but most other methods
// do not, so they must not run after it.
void TFsaisieMatch::liberer_champs() {
  EditCode.reset();
  editScore1.reset();
  editScore2.reset();
  EditPiste.reset();
  EditHeure.reset();
  EditMinutes.reset();
  for (auto& t : cartons)
    for (auto& c : t) c.reset();
}

// ---- opening ----

void TFsaisieMatch::saisir(Alo* sorte, bool cartons_seuls, const std::string& code) {
  // The window is reused, so everything left by the previous opening is cleared before the fields
  // are made. Order matters further down: captions first, then creer_champs(), which measures
  // them, then the values.
  fiche_aide().cacher();
  appels_.clear();
  lettres_ = lettres_saisie();
  champ_focus_ = 0;
  sorte_ = sorte;
  cartons_seuls_ = cartons_seuls;
  code_donne_ = code;
  charge_ = false;
  etat_ = EtatSaisie{};
  const bool resultat = sorte == sym("match") || sorte == sym("matchPoule");
  // One key serves three uses: the window title here, the title restored after storing, and the
  // help section opened by the help button.
  cle_aide_ = resultat ? "sais_matches" : sorte == sym("arbitre") ? "sais_arbitres" : "sais_pistes";
  fixer_legende(titre_fenetre(texte_maj(cle_aide_), false));
  Label1.fixer_legende(texte_maj("match_no"));
  Label2.fixer_legende(majuscule_initiale(texte_pluriel("arbitre")));
  Label3.fixer_legende(texte_maj("piste"));
  LabelHeure.fixer_legende(texte_maj("heure"));
  labelScore.fixer_legende(texte_maj("score"));
  labelScore.fixer_visible(!cartons_seuls);
  BtnModifier.fixer_legende(texte_maj("modifier"));
  // Must follow the captions of Label1, Label3 and LabelHeure, whose right edges give the fields
  // their positions.
  creer_champs();
  EditCode->fixer_saisie(code);
  // Immediate print of the match sheets: for table results only.
  const bool impression = sorte == sym("match") && !cartons_seuls;
  for (Controle* c : std::initializer_list<Controle*>{&CheckImprImmediate, &LabelTPlus,
                                                      EditMinutes.get(), &LabelMinutes})
    c->fixer_visible(impression);
  Alo* compe = competition_courante();
  CheckImprImmediate.fixer_coche(get_prop(compe, sym("ImpressionImmediateMatch")) != nullptr);
  const std::string delta = trim_espaces(get_prop_texte(compe, sym("DeltaImpImmediateMatch")));
  {
    // The change handler is taken off while the field is filled. Otherwise showing the default 10
    // could store it on the competition although nobody typed it.
    auto garde = EditMinutes->sur_modification;
    EditMinutes->sur_modification = nullptr;
    EditMinutes->fixer_saisie(delta.empty() ? "10" : delta);
    EditMinutes->sur_modification = garde;
  }
  LabelMinutes.fixer_legende("min");
  // Card boxes: no non-combativity box for a pool bout.
  GroupBoxCartons_P.fixer_visible(sorte != sym("matchPoule"));
  // The coach's box closes the gap left by the hidden box. In a pool it moves to 420 + 10 = 430,
  // otherwise to 544 + 10 = 554. The visibility must therefore be set just before.
  GroupBoxCartons_Coach.fixer_position(
      (GroupBoxCartons_P.visible() ? GroupBoxCartons_P : GroupBoxCartons).droite() + 10,
      GroupBoxCartons_Coach.haut());
  TitreCartons.fixer_legende(majuscule_initiale(texte_pluriel("carton")));
  TitreCartons_P.fixer_legende(texte_maj("non_combativite"));
  TitreCartons_Coach.fixer_legende(texte_maj("carton_coach"));
  LabJaune.fixer_legende(texte_maj("jaune"));
  LabRouge.fixer_legende(texte_maj("rouge"));
  LabNoir.fixer_legende(texte_maj("noir"));
  LabJaune_P.fixer_legende(texte_maj("jaune"));
  LabRouge_P.fixer_legende(texte_maj("rouge"));
  LabNoir_P.fixer_legende(texte_maj("noir"));
  LabJaune_Coach.fixer_legende(texte_maj("jaune"));
  LabelDbClic.fixer_legende(resultat ? texte_maj("dbclick") + " : +1" : std::string());
  // In auxiliary mode the time and the piste can be seen but not edited while results are entered.
  if (mode_auxiliaire() && resultat) {
    EditHeure->fixer_actif(false);
    EditPiste->fixer_actif(false);
  }
  // The same collection is passed to each texte_menu() call of the opening, including the later
  // changes of the OK caption, so it is emptied once here and not in between.
  raccourcis_.clear();
  BtnOkSaisMatch.fixer_legende(texte_menu("charger", raccourcis_));
  BtnChercher.fixer_legende(texte_menu("chercher", raccourcis_));
  btn_ajouter_arbi.fixer_legende(texte_menu("ajouter", raccourcis_));
  btn_supprimer_arbi.fixer_legende(texte_menu("supprimer", raccourcis_));
  BtnMoveToFirst.fixer_legende(texte_menu("premier", raccourcis_));
  BtnFermerSaisieMatch.fixer_legende(texte_menu("fermer", raccourcis_));
  btnaide.fixer_legende(texte_menu("aide", raccourcis_));
  BtnChercher.fixer_visible(true);
  BtnOkSaisMatch.fixer_visible(true);
  CheckBoxEnCours.fixer_legende(texte_maj("en_cours"));
  CheckBoxEnCours.fixer_visible(false);
  CheckBoxEnCours.fixer_coche(false);
  BtnFinalScore.fixer_legende(texte_maj("score_final"));
  BtnDetailScore.fixer_legende(texte_maj("scores_detailles"));
  btnArbitresAssauts.fixer_legende(texte_maj("arbitres_assauts"));
  btnArbitresAssauts.fixer_visible(!est_individuelle());
  BtnAbandonEtc.fixer_legende(texte_maj("abandon") + ", " + texte_maj("exclusion") + ", " +
                              texte_maj("forfait"));
  BtnAbandonEtc.fixer_actif(false);
  BtnClearCartons.fixer_legende(texte_maj("effacer"));
  CheckImprImmediate.fixer_legende(texte("ImprImmediate"));
  CheckVideo.fixer_legende(texte_maj("video"));
  CheckVideo.fixer_coche(false);
  ListBoxVideo.fixer_visible(false);
  ListBoxArbi.fixer_visible(true);
  LabelLegende2.fixer_visible(est_individuelle());
  BtnAddAppeal.fixer_legende("Add");
  BtnModifyAppeal.fixer_legende("Modify");
  BtnDeleteAppeal.fixer_legende("Delete");
  BtnClearAppeal.fixer_legende("Clear");
  LabelLegendeVideo.fixer_legende(
      est_individuelle() ? "Number    Score    Time      Caller      Ref+Video+Decision"
                         : "Number  Round    Score    Time      Caller      Ref+Video+Decision");
  {
    // The row legend steps by 16: its labels start at 4, 20, 36 and 52 for an individual
    // competition, and one step lower, at 20, for teams.
    const int y0 = est_individuelle() ? 4 : 20;
    int k = 0;
    for (Etiquette* e : {&LabelRoundRow, &LabelRefRow, &LabelVideoRefRow, &LabelDecisionRow})
      e->fixer_position(4, y0 + 16 * k++);
  }
  Radio_rows.fixer_coche(true);
  // Each opening starts with the appeals collapsed; this comes after the radio choice so that both
  // legends end up hidden.
  ImageEtendreClick(false);
  MemoAppels.vider();
  Label7.fixer_legende("");
  PanelHeurePisteArbi.fixer_visible(false);
  Panel3match.fixer_visible(false);
  PanelAppelsVideo.fixer_visible(false);
  hauteurs();
  EditCode->prendre_focus();
  // A code given by the caller is loaded before the window appears. If it is refused, the window
  // still opens with the code in its field, ready to be corrected.
  if (!code.empty()) BtnOkSaisMatchClick();
  // Returns once the window is closed. The clean-up has to wait until then, because the close
  // handler still reads the fields and etat_ to store the bout.
  montrer_modal();
  relacher();
  charge_ = false;
  etat_ = EtatSaisie{};
  appels_.clear();
  liberer_champs();
}

// Must be called after any change of panel visibility. A hidden panel shrinks to height 1 instead
// of being removed: a pool bout, with Panel1 and the bout panel only, gives 64 + 1 + 150 + 1 =
// 216.
void TFsaisieMatch::hauteurs() {
  PanelHeurePisteArbi.fixer_hauteur(PanelHeurePisteArbi.visible() ? H_ARBI : 1);
  Panel3match.fixer_hauteur(Panel3match.visible() ? H_MATCH : 1);
  PanelAppelsVideo.fixer_hauteur(PanelAppelsVideo.visible() ? H_APPELS : 1);
  fixer_taille(LARGEUR, Panel1.hauteur() + PanelHeurePisteArbi.hauteur() + Panel3match.hauteur() +
                            PanelAppelsVideo.hauteur());
}

// ---- OK ----

void TFsaisieMatch::BtnOkSaisMatchClick() {
  // Outside an opening there are no fields, and the click is ignored.
  if (!EditCode) return;
  // A locked code in a window that is not showing is a leftover state; unlocking it lets a new
  // code be typed.
  if (!visible() && EditCode->lecture_seule()) {
    dvpt("BtnOkSaisMatchClick, fen\xEAtre non visible, on passe en saisie no");
    EditCode->fixer_lecture_seule(false);
  }
  // OK has two meanings. With a bout loaded it stores: when the caller gave the code, the window
  // was opened for that bout alone and closes, with the close handler doing the storing; otherwise
  // valider() stores and leaves the window ready for another code. With nothing loaded it loads.
  if (charge_) {
    if (!code_donne_.empty())
      fermer();
    else
      valider();
    return;
  }
  charger_code();
}

// Decodes the typed code and, if it names a valid bout, fills and shows the panels. On a refused
// code it returns false with charge_ still false and the focus back in the code field, so nothing
// can be stored.
bool TFsaisieMatch::charger_code() {
  const std::string code = trim_espaces(EditCode->saisie());
  etat_ = EtatSaisie{};
  etat_.sorte = sorte_;
  etat_.cartons_seuls = cartons_seuls_;
  if (est_pool()) {
    etat_.bout = decode_match_pou_et_verifie(code);
    if (!etat_.bout.valide) {
      EditCode->prendre_focus();
      return false;
    }
  } else {
    etat_.match = decode_match_et_verifie(code, sorte_);
    if (!etat_.match.valide) {
      EditCode->prendre_focus();
      return false;
    }
    etat_.decide = etat_.match.decide;
  }
  // Team scores start locked because they normally come from the relays, through BtnDetailScore;
  // an individual score is locked only if the bout is already decided. BtnModifierClick() lifts
  // the lock in both cases.
  etat_.scores_fermes = !est_individuelle() || etat_.decide;
  charge_ = true;
  const std::string titre = est_pool() ? message("poule_no", IntToEnt(etat_.bout.poule))
                                       : nom_phase_tableau(etat_.match.nom);
  fixer_legende(titre_fenetre(majuscule_initiale(titre), false));
  Label7.fixer_legende(majuscule_initiale(titre));
  // The code stays locked while the bout is loaded: the referee and relay actions read it from the
  // field and it must keep matching the bout in etat_.
  EditCode->fixer_lecture_seule(true);
  EditCode->fixer_couleur(couleurs::argent);
  BtnChercher.fixer_visible(false);
  BtnOkSaisMatch.fixer_legende(texte_menu("autreMatch", raccourcis_));
  // With a code given by the caller there is no "other match" to go to, so the button is hidden.
  BtnOkSaisMatch.fixer_visible(code_donne_.empty());
  // A bout shown by a piste window is being fenced there.
  CheckBoxEnCours.fixer_coche(cartons_seuls_ || (!est_pool() && services_arbitres().piste_de_match(
                                                                    etat_.match.match) != nullptr));
  // When only cards are entered the box is ticked above and cannot be changed.
  CheckBoxEnCours.fixer_actif(!cartons_seuls_);
  PanelHeurePisteArbi.fixer_visible(!cartons_seuls_ && !est_pool());
  Panel3match.fixer_visible(true);
  PanelAppelsVideo.fixer_visible(!cartons_seuls_ && !est_pool());
  if (est_pool())
    installer_match_poule();
  else
    installer_match();
  hauteurs();
  const bool resultat = sorte_ == sym("match") || sorte_ == sym("matchPoule");
  // With cards only, the score fields are hidden, so the focus is left alone; for the referee
  // entry it is not moved either.
  if (cartons_seuls_) {
  } else if (resultat) {
    editScore1->prendre_focus();
  } else if (sorte_ == sym("piste")) {
    EditHeure->prendre_focus();
  }
  return true;
}

// The two lists are marked differently, which is why the marks chosen by the add, remove and
// move-to-first actions must follow CheckVideo too.
void TFsaisieMatch::remplir_arbitres(Alo* arbitres, Alo* video) {
  remplir_liste_arbitres(ListBoxArbi, arbitres, MarquesArbitres::bout);
  remplir_liste_arbitres(ListBoxVideo, video, MarquesArbitres::video);
}

// Works on the list CheckVideo shows. arbitres_changes_ is raised only if a referee was really
// added, since valider() passes the lists on only when it is set.
void TFsaisieMatch::ajouter_arbitre() {
  const bool video = CheckVideo.coche();
  if (ajouter_arbitre_liste(video ? ListBoxVideo : ListBoxArbi,
                            video ? MarquesArbitres::video : MarquesArbitres::bout,
                            "match " + EditCode->saisie()))
    arbitres_changes_ = true;
}

// The counterpart of ajouter_arbitre(): same choice of list, and the change is noted only if a
// referee was really removed.
void TFsaisieMatch::supprimer_arbitre() {
  const bool video = CheckVideo.coche();
  if (supprimer_arbitre_liste(video ? ListBoxVideo : ListBoxArbi,
                              video ? MarquesArbitres::video : MarquesArbitres::bout,
                              "match " + EditCode->saisie()))
    arbitres_changes_ = true;
}

// Moves the selected referee to the top and keeps it selected: with A, B, C and C selected the
// list becomes C, A, B.
void TFsaisieMatch::arbitre_en_premier() {
  BoiteListe& l = CheckVideo.coche() ? ListBoxVideo : ListBoxArbi;
  const int i = l.indice();
  // Covers both no selection and a referee who is already first, so neither counts as a change.
  if (i <= 0) return;
  // The object is read before its line is deleted. It goes back with an empty text, and
  // marquer_liste_arbitres() then redoes the marks for the new order.
  void* o = l.objet(i);
  l.supprimer(i);
  l.inserer(0, "", o);
  l.fixer_indice(0);
  marquer_liste_arbitres(l, CheckVideo.coche() ? MarquesArbitres::video : MarquesArbitres::bout);
  arbitres_changes_ = true;
}

// Sets the score controls from three facts: teams or not, cards only or not, scores locked or not.
// A locked score offers the button that reopens it, an open one offers the status button and the
// "in progress" box, and the relay button is there for teams in either state. With cards only they
// are all hidden. Call it again whenever scores_fermes changes.
void TFsaisieMatch::etat_champs_score() {
  const bool equipes = !est_individuelle();
  const bool fermes = etat_.scores_fermes;
  BtnModifier.fixer_visible(!equipes && !cartons_seuls_ && fermes);
  BtnFinalScore.fixer_visible(equipes && !cartons_seuls_ && fermes);
  BtnDetailScore.fixer_visible(equipes && !cartons_seuls_);
  CheckBoxEnCours.fixer_visible(!cartons_seuls_ && !fermes);
  BtnAbandonEtc.fixer_visible(!cartons_seuls_ && !fermes);
  for (Tedit_alphanum* e : {editScore1.get(), editScore2.get()}) {
    e->fixer_visible(!cartons_seuls_);
    e->fixer_lecture_seule(fermes);
    e->fixer_couleur(fermes ? couleurs::argent : couleurs::blanc);
  }
}

// The order of the seven values must match lire_champs_cartons() and the column headings; swapping
// two in one place would store one card as another.
void TFsaisieMatch::montrer_cartons(int t, const Cartons& c) {
  const int v[7] = {c.jaune, c.rouge, c.noir, c.p_jaune, c.p_rouge, c.p_noir, c.coach};
  for (int k = 0; k < 7; ++k)
    if (cartons[t][k]) cartons[t][k]->fixer_saisie(std::to_string(v[k]));
}

// Reads a competitor's row back in the order used by montrer_cartons(). A field that was not made,
// is blank or cannot be read counts as 0.
Cartons TFsaisieMatch::lire_champs_cartons(int t) const {
  int v[7] = {0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 7; ++k)
    if (cartons[t][k]) v[k] = entier_de_texte(cartons[t][k]->saisie(), 0);
  Cartons c;
  c.jaune = v[0];
  c.rouge = v[1];
  c.noir = v[2];
  c.p_jaune = v[3];
  c.p_rouge = v[4];
  c.p_noir = v[5];
  c.coach = v[6];
  return c;
}

// Fills the panels from the table match in etat_. Piste, time and referees are filled for every
// kind of table entry; scores, cards and appeals only when results are entered.
void TFsaisieMatch::installer_match() {
  tenir(etat_.match.tableau);
  arbitres_changes_ = false;
  Alo* m = etat_.match.match;
  Alo* l = etat_.match.liste;
  EditPiste->fixer_saisie(get_prop_texte(m, sym("piste_no")));
  EditHeure->fixer_saisie(get_prop_texte(m, sym("heure")));
  remplir_arbitres(get_prop(m, sym("arbitre")), get_prop(m, sym("arbitreVideo")));
  // Filling the lists is not an edit, so the flag is lowered again here; from now on only the
  // referee buttons raise it.
  arbitres_changes_ = false;
  LabelNom1.fixer_legende(nom_prenom_texte(nieme(l, 0)));
  LabelNom2.fixer_legende(nom_prenom_texte(nieme(l, 1)));
  const bool resultat = sorte_ == sym("match");
  // Shows or hides the result controls as a group. etat_champs_score() has to come afterwards, as
  // it hides again those the bout's state does not allow.
  for (Controle* c : std::initializer_list<Controle*>{
           editScore1.get(), editScore2.get(), &GroupBoxCartons, &GroupBoxCartons_P,
           &GroupBoxCartons_Coach, &BtnClearCartons, &labelScore, &BtnAbandonEtc, &CheckBoxEnCours,
           &LabelDbClic})
    c->fixer_visible(resultat);
  GroupBoxCartons_P.fixer_visible(resultat);
  if (!resultat) {
    BtnModifier.fixer_visible(false);
    BtnFinalScore.fixer_visible(false);
    BtnDetailScore.fixer_visible(false);
    return;
  }
  etat_champs_score();
  // The cap of 240 keeps the 30-wide fields clear of the card boxes, which start at 300, however
  // long the names are.
  const int x = std::min(240, 8 + std::max(LabelNom1.droite(), LabelNom2.droite()));
  editScore1->fixer_position(x, Y_NOM1);
  editScore2->fixer_position(x, Y_NOM2);
  editScore1->fixer_saisie(texte_score_tableau(l, 0, lettres_));
  editScore2->fixer_saisie(texte_score_tableau(l, 1, lettres_));
  montrer_cartons(0, cartons_affiches(nieme(l, 0), l, POS_CARTONS_1));
  montrer_cartons(1, cartons_affiches(nieme(l, 1), l, POS_CARTONS_2));
  // Days are stored from 0: a stored 1 is shown as 2, and day 0 shows nothing.
  const int jour = get_prop_entier(etat_.match.tableau, sym("jour"));
  LabelJour.fixer_legende(jour > 0 ? texte_maj("jour") + " " + std::to_string(jour + 1)
                                   : std::string());
  // The appeals are copied as texts. The appeal buttons change this copy only, and valider() hands
  // it over with the rest of the bout.
  appels_.clear();
  for (Alo* c = get_prop(m, sym("appels_video")); consp(c); c = cdr(c))
    appels_.push_back(AloToTexte(car(c)));
  afficher_appels();
  afficher_remplacants();
}

// Describes the replacement of each side, 0 and 1. Both lines are blank for an individual
// competition or a pool, so it can be called without checking the kind of bout.
void TFsaisieMatch::afficher_remplacants() {
  const bool equipes = !est_individuelle() && !est_pool() && etat_.match.match;
  LabelRpla1.fixer_legende(equipes ? services_arbitres().decrire_remplacant(etat_.match.match, 0)
                                   : std::string());
  LabelRpla2.fixer_legende(equipes ? services_arbitres().decrire_remplacant(etat_.match.match, 1)
                                   : std::string());
}

namespace {

// The last total typed among a team's relay scores (nil when none).
Alo* dernier_total(Alo* scores_equipe) {
  // Empty relays are skipped and later totals replace earlier ones: 5, empty, 12, empty gives 12.
  // As the totals are cumulative, the last one is the team's score.
  Alo* r = nullptr;
  for (Alo* l = scores_equipe; consp(l); l = cdr(l))
    if (car(l)) r = car(l);
  return r;
}

// 1 + the highest relay position (from 0) holding a total in either team's scores.
int relais_atteint(Alo* scores) {
  // One team may be filled in further than the other, so the larger reach wins: 5, 10, empty
  // against 4, empty, empty gives 2. With no total at all the result is 0.
  int n = 0;
  for (int c = 0; c < 2; ++c) {
    int k = 0;
    for (Alo* l = nieme(scores, c); consp(l); l = cdr(l), ++k)
      if (car(l)) n = std::max(n, k + 1);
  }
  return n;
}

}  // namespace

// Opens the relay entry of a team bout, then copies each team's last running total into the score
// fields. The bout itself is stored only by valider(). An exception is reported on the console and
// leaves the window open.
void TFsaisieMatch::BtnDetailScoreClick() {
  if (!charge_ || est_individuelle()) return;
  try {
    // Read before the relay window opens: if either field holds a status such as an abandonment,
    // the relay totals must not overwrite it afterwards.
    const bool statut = lire_score_tableau(editScore1->saisie(), 1000).statut ||
                        lire_score_tableau(editScore2->saisie(), 1000).statut;
    Alo* rencontre = nullptr;
    int cote1 = 0;  // the side, in the match's scores, of the competitor of the first field
    if (!est_pool()) {
      rencontre = etat_.match.match;
      saisir_rencontre(EditCode->saisie(), Label7.legende(), false, etat_.match.numero, rencontre,
                       0, etat_.match.nom, sorte_);
      afficher_remplacants();
    } else {
      const BoutCharge& b = etat_.bout;
      const RencontrePoule r = rencontre_de_grille(b.objet, b.poule, b.haute, b.basse);
      rencontre = r.match;
      if (!rencontre) return;
      // The pool match may list its two teams in the other order than the window. If place_i is
      // the row of the first field, its side is r.premier; if not, it is the other one: with
      // premier 0 and place_i equal to basse, the first field takes side 1.
      cote1 = r.place_i == b.haute ? r.premier : 1 - r.premier;
      const std::string titre = majuscule_initiale(message("tour_no", IntToEnt(b.tour))) + " " +
                                majuscule_initiale(message("poule_no", IntToEnt(b.poule)));
      saisir_rencontre(EditCode->saisie(), titre, false,
                       numero_rencontre_poule(b.poule, b.haute, b.basse), rencontre, b.poule,
                       nullptr, sorte_);
      LabelRpla1.fixer_legende("");
      LabelRpla2.fixer_legende("");
      if (!statut) {
        // The relay the match has reached, shown by both cells of the grid.
        const int atteint = relais_atteint(get_prop(rencontre, sym("scores")));
        // The bout has two mirrored cells, one in each team's row, and both must agree. Position 5
        // is written only in cells that have more than five elements.
        for (Alo* cellule : {nieme(nieme(b.grille, b.haute - 1), b.basse - 1),
                             nieme(nieme(b.grille, b.basse - 1), b.haute - 1)})
          if (longueur(cellule) > 5) set_nieme(cellule, 5, IntToEnt(atteint));
      }
    }
    if (statut || !rencontre) return;
    // The running totals become the bout's score, stored with it on OK under the rules.
    Alo* scores = get_prop(rencontre, sym("scores"));
    Alo* t1 = dernier_total(nieme(scores, cote1));
    Alo* t2 = dernier_total(nieme(scores, 1 - cote1));
    editScore1->fixer_saisie(t1 ? AloToTexte(t1) : std::string());
    editScore2->fixer_saisie(t2 ? AloToTexte(t2) : std::string());
    // The copied totals are left open so that they can still be corrected before OK.
    etat_.scores_fermes = false;
    etat_champs_score();
    editScore1->perdre_focus();
  } catch (const std::exception& e) {
    erreur_console("ERROR BtnDetailScoreClick | " + std::string(e.what()));
  }
}

// Opens the same relay window as BtnDetailScoreClick(), with the third argument true, to work on
// the referees of the relays. It applies only to team matches of a table and leaves the score
// fields untouched.
void TFsaisieMatch::btnArbitresAssautsClick() {
  if (!charge_ || est_individuelle() || est_pool() || !etat_.match.match) return;
  saisir_rencontre(EditCode->saisie(), Label7.legende(), true, etat_.match.numero,
                   etat_.match.match, 0, etat_.match.nom, sorte_);
}

// Fills the bout panel from the pool grid. The referee and appeal panels stay hidden for a pool,
// so there is nothing to load into them.
void TFsaisieMatch::installer_match_poule() {
  tenir(etat_.bout.objet);
  for (Controle* c : std::initializer_list<Controle*>{&GroupBoxCartons, &GroupBoxCartons_Coach,
                                                      &BtnClearCartons, &labelScore, &LabelDbClic})
    c->fixer_visible(true);
  etat_champs_score();
  Alo* t1 = competiteur(1);
  Alo* t2 = competiteur(2);
  LabelNom1.fixer_legende(nom_prenom_texte(t1));
  LabelNom2.fixer_legende(nom_prenom_texte(t2));
  const int x = 8 + std::max(LabelNom1.droite(), LabelNom2.droite());
  editScore1->fixer_position(x, Y_NOM1);
  editScore2->fixer_position(x, Y_NOM2);
  Alo* grille = etat_.bout.grille;
  // Each fencer's result is in his own row, at the opponent's column. With haute 4 and basse 2,
  // the first field reads row index 3, column index 1, and the second field row index 1, column
  // index 3.
  Alo* c1 = nieme(nieme(grille, etat_.bout.haute - 1), etat_.bout.basse - 1);
  Alo* c2 = nieme(nieme(grille, etat_.bout.basse - 1), etat_.bout.haute - 1);
  editScore1->fixer_saisie(texte_case_poule(c1, lettres_));
  editScore2->fixer_saisie(texte_case_poule(c2, lettres_));
  montrer_cartons(0, cartons_affiches(t1, c1, POS_CARTONS_CELLULE));
  montrer_cartons(1, cartons_affiches(t2, c2, POS_CARTONS_CELLULE));
  LabelRpla1.fixer_legende("");
  LabelRpla2.fixer_legende("");
}

// Rebuilds all the lines, numbered from 1, so the numbers close up after a deletion.
void TFsaisieMatch::afficher_appels() {
  std::vector<std::string> lignes;
  for (size_t i = 0; i < appels_.size(); ++i)
    lignes.push_back(ligne_appel_video(static_cast<int>(i) + 1, appels_[i]));
  MemoAppels.fixer_lignes(std::move(lignes));
}

// ---- storing ----

bool TFsaisieMatch::valider() {
  // With no bout loaded there is nothing to store, and true lets the window close.
  if (!charge_) return true;
  // From here the fields are copied into etat_, the only thing valider_saisie() receives. A field
  // added to the window has to be copied here as well, or it will not be stored.
  etat_.score1 = editScore1->saisie();
  etat_.score2 = editScore2->saisie();
  etat_.en_cours = CheckBoxEnCours.coche();
  etat_.cartons1 = lire_champs_cartons(0);
  etat_.cartons2 = lire_champs_cartons(1);
  etat_.piste = EditPiste->saisie();
  etat_.heure = trim_espaces(EditHeure->saisie());
  etat_.appels_video = appels_;
  // The referee lists as shown, held while the bout is stored.
  auto objets = [](const BoiteListe& l) {
    Alo* r = liste_objets_listbox(l);
    if (r) incr_compte(r);
    return r;
  };
  // Untouched referee lists are passed as null with this flag false, which sets "not edited" apart
  // from a list that was emptied on purpose.
  etat_.arbitres_saisis = arbitres_changes_ && !est_pool();
  etat_.arbitres = etat_.arbitres_saisis ? objets(ListBoxArbi) : nullptr;
  etat_.arbitres_video = etat_.arbitres_saisis ? objets(ListBoxVideo) : nullptr;
  struct Rendre {
    EtatSaisie& e;
    ~Rendre() {
      for (Alo** l : {&e.arbitres, &e.arbitres_video})
        if (*l) {
          dereferencer(*l);
          *l = nullptr;
        }
    }
  } rendre{etat_};
  bool stocke = false;
  try {
    stocke = valider_saisie(etat_);
  } catch (const erreur_gene& e) {
    // A store that fails part-way is not a store: the bout stays on screen as typed.
    erreur_console("ERROR on exit of match entering | " + std::string(e.what()));
    attention(texte("erreur") + ": " + e.what());
    stocke = false;
  }
  // charge_ stays true, so the close request is refused and OK can be tried again.
  if (!stocke) return false;
  apres_stockage();
  return true;
}

// Puts the window back to its unloaded state after a successful store and proposes the next code.
// It also runs when the window is closing, so it needs the input fields to be still there.
void TFsaisieMatch::apres_stockage() {
  relacher();
  EditCode->fixer_lecture_seule(false);
  EditCode->fixer_couleur(couleurs::blanc);
  std::string suivant;
  if (sorte_ == sym("match")) {
    // The proposed code is worked out before etat_ is cleared, since it needs the table's name and
    // the match number.
    suivant = code_match(etat_.match.nom, 0);
  } else if (sorte_ == sym("piste") || sorte_ == sym("arbitre")) {
    // Pistes and referees are usually entered match after match: in a table of 16, match 7
    // proposes match 8 and match 16 proposes nothing.
    if (etat_.match.numero + 1 <= etat_.match.nb_matches)
      suivant = code_match(etat_.match.nom, etat_.match.numero + 1);
  }
  EditCode->fixer_saisie(suivant);
  charge_ = false;
  etat_ = EtatSaisie{};
  appels_.clear();
  MemoAppels.vider();
  BtnOkSaisMatch.fixer_legende(texte_menu("charger", raccourcis_));
  BtnOkSaisMatch.fixer_visible(true);
  BtnChercher.fixer_visible(true);
  CheckBoxEnCours.fixer_visible(false);
  CheckBoxEnCours.fixer_coche(false);
  PanelHeurePisteArbi.fixer_visible(false);
  Panel3match.fixer_visible(false);
  PanelAppelsVideo.fixer_visible(false);
  hauteurs();
  Label7.fixer_legende("");
  EditCode->prendre_focus();
  fixer_legende(titre_fenetre(texte_maj(cle_aide_), false));
}

// In auxiliary mode, keeps a counted reference on the table or pool being edited so that it is not
// freed while on screen. At most one object is held: a different one replaces the last, and the
// same one is not counted twice.
void TFsaisieMatch::tenir(Alo* objet) {
  if (!mode_auxiliaire() || !objet || tenu_ == objet) return;
  relacher();
  incr_compte(objet);
  tenu_ = objet;
}

// Can be called repeatedly; with nothing held it returns at once, as when saisir() calls it after
// a close that has already stored the bout.
void TFsaisieMatch::relacher() {
  if (!tenu_) return;
  Alo* o = tenu_;
  // Cleared before the release, so that if dereferencer() throws, a later call does not give the
  // same reference back a second time. The error is only noted and closing goes on.
  tenu_ = nullptr;
  try {
    dereferencer(o);
  } catch (const erreur_gene& e) {
    noter_exception_avalee(std::string("TFsaisieMatch, OCC_MOINS: ") + e.what());
  }
}

// ---- score keys ----

void TFsaisieMatch::touche_score(int champ, char& k) {
  // Filters one key of a score field. k is passed by reference: setting it to 0 swallows the key,
  // any other value is what the field receives.
  Tedit_alphanum* e = champ_score(champ);
  if (!e) return;
  const char u = touche_saisie(k);
  const LettresSaisie& l = lettres_;
  if (u == l.abandon || u == l.exclusion || u == l.forfait) {
    Alo* t = competiteur(champ);
    bool forfait_permis = false;
    Alo* statut = nullptr;
    if (est_pool()) {
      // In a pool a forfeit is offered only if the fencer was in no pool of the previous round. In
      // a table he must have had no pool in the last pool round and no match in the tables.
      forfait_permis = !services_poules().poule_du_tireur(t, etat_.bout.tour - 1, statut);
    } else {
      forfait_permis =
          !services_poules().poule_du_tireur(t, services_poules().nb_tours_poules(), statut) &&
          !services_tableaux().tableaux_avec_matchs(t, "");
    }
    // A forfeit key typed when no forfeit is allowed falls back to proposing an abandonment.
    Alo* propose = u == l.abandon     ? sym("a")
                   : u == l.exclusion ? sym("z")
                                      : (forfait_permis ? sym("f") : sym("a"));
    Alo* choisi = dialogue_statut(true, propose, t, forfait_permis, true, false);
    // The key is swallowed because the field is written from the dialog's answer instead; if the
    // dialog is cancelled the field keeps what it had.
    k = 0;
    if (!choisi) return;
    e->fixer_saisie(std::string(1, lettre_statut(choisi, l)));
    return;
  }
  if (u == l.victoire) {
    // The victory letter always comes first, so it replaces the old content, and the digits of the
    // score are typed after it.
    e->fixer_saisie("");
    k = u;
    return;
  }
  // A status letter cannot be mixed with digits: typing 7 over an abandonment leaves just 7.
  if (!e->saisie().empty()) {
    const char premier = e->saisie()[0];
    if (premier == l.abandon || premier == l.exclusion || premier == l.forfait) e->fixer_saisie("");
  }
  // Only digits and backspace, code 8, get through; anything else becomes 0 and is dropped.
  k = (u >= '0' && u <= '9') || u == 8 ? u : 0;
}

// Acts as if the abandonment letter had been typed in the focused field. This opens the status
// dialog, where another status can still be chosen; without a focused score field nothing happens.
void TFsaisieMatch::BtnAbandonEtcClick() {
  const int c = champ_focus_;
  if (c != 1 && c != 2) return;
  char k = lettres_.abandon;
  touche_score(c, k);
}

// Only the copy in etat_ is marked undecided, which unlocks the fields; the stored result stays as
// it was until valider() succeeds.
void TFsaisieMatch::BtnModifierClick() {
  etat_.decide = false;
  etat_.scores_fermes = false;
  etat_champs_score();
  editScore1->prendre_focus();
}

// Works on values read from the fields, so a false return leaves the screen unchanged, and cleared
// cards are stored only with the bout.
void TFsaisieMatch::BtnClearCartonsClick() {
  Cartons c1 = lire_champs_cartons(0), c2 = lire_champs_cartons(1);
  if (!effacer_cartons(c1, c2)) return;
  montrer_cartons(0, c1);
  montrer_cartons(1, c2);
}

// Like the three handlers below, changes only the appeals held in appels_ and redraws them if
// something changed; they reach the match when the bout is stored.
void TFsaisieMatch::BtnAddAppealClick() {
  if (ajouter_appel_video(appels_, !est_individuelle())) afficher_appels();
}
void TFsaisieMatch::BtnModifyAppealClick() {
  if (modifier_appel_video(appels_, !est_individuelle())) afficher_appels();
}
void TFsaisieMatch::BtnDeleteAppealClick() {
  if (supprimer_appel_video(appels_)) afficher_appels();
}
void TFsaisieMatch::BtnClearAppealClick() {
  if (effacer_appels_video(appels_)) afficher_appels();
}

// Shows or hides the contents of the appeal panel, whose height stays the same. On expanding, the
// legend matching the selected radio button comes back; on collapsing both legends are hidden,
// since either may have been showing.
void TFsaisieMatch::ImageEtendreClick(bool etendre) {
  ImageEtendre.fixer_visible(!etendre);
  ImageReduire.fixer_visible(etendre);
  for (Controle* c :
       std::initializer_list<Controle*>{&BtnAddAppeal, &BtnModifyAppeal, &BtnDeleteAppeal,
                                        &BtnClearAppeal, &Radio_columns, &Radio_rows, &MemoAppels})
    c->fixer_visible(etendre);
  if (etendre)
    legende_par_lignes(Radio_columns.coche());
  else {
    PanelExpliCol.fixer_visible(false);
    PanelExpliRow.fixer_visible(false);
  }
}

// true selects the legend at the left. Both layouts of the memo end at the same edges, 620 to the
// right (110 + 510 or 10 + 610) and 144 down (28 + 116 or 46 + 98), so only its top left corner
// moves.
void TFsaisieMatch::legende_par_lignes(bool lignes) {
  PanelExpliRow.fixer_visible(lignes);
  PanelExpliCol.fixer_visible(!lignes);
  // The row legend stands left of the lines, the column legend above them.
  if (lignes)
    MemoAppels.fixer_limites(110, 28, 510, 116);
  else
    MemoAppels.fixer_limites(10, 46, 610, 98);
}

// Lets the user pick a bout instead of typing its code. The choice is turned into a code and sent
// through the OK button's path, so it gets the same checks as a typed one. It does nothing while a
// bout is loaded, as OK would then store that bout.
void TFsaisieMatch::BtnChercherClick() {
  if (charge_) return;
  std::string code;
  if (est_pool()) {
    int poule = 0, a = 0, b = 0;
    chercher_match_poule_tour(poule, a, b);
    // Pool 0 means that no bout was chosen.
    if (poule == 0) return;
    code = code_match_poule(poule, a, b);
  } else {
    Alo* nom = nullptr;
    int n = 0;
    if (!chercher_match_tableau(nom, n)) return;
    code = code_match(nom, n);
  }
  EditCode->fixer_saisie(code);
  BtnOkSaisMatchClick();
}

// Registers the window as the way to enter a match, so callers need not know this class.
// fiche_saisie_match() is called inside the lambda, so the window is not built at registration but
// at the first entry.
void installer_fenetre_saisie_match() {
  installer_saisie_match([](Alo* sorte, bool cartons_seuls, const std::string& code) {
    fiche_saisie_match().saisir(sorte, cartons_seuls, code);
  });
}

}  // namespace valdore
