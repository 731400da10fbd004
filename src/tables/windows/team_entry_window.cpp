/*
 * Runs the modal window in which the scores, referees and substitutions of one team match are
 * edited. The constructor builds the fixed widgets; saisir then points s_ at the caller's entry,
 * makes the nine rows on first use, and has installeTout copy the entry into the fields before the
 * modal wait. Substitution clicks act on the entry at once and refresh the names, while typed
 * scores stay in the fields until FormClose copies them back and stores the entry. A non-null s_
 * means an entry is open, and rafraichir_noms and disposer need it set.
 */
#include "tables/windows/team_entry_window.h"

#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/field_values.h"
#include "lang/objects.h"
#include "platform/code_page.h"
#include "ui/help_window.h"

#include <initializer_list>

namespace valdore {

namespace {

// Sizes of the window.
constexpr int LARGEUR = 520, HAUTEUR_PANEL1 = 40, LARGEUR_ARBITRES = 260, HAUTEUR_REMPLACEMENT = 56;
// Names are 160 wide and score fields 40, so the columns span 20-180, 200-240, 275-315 and
// 335-495, inside the width of 520.
constexpr int X_NOM_G = 20, X_SCORE_G = 200, X_SCORE_D = 275, X_NOM_D = 335;
constexpr int Y_NOM = 46, Y_CHAMP = 44, PAS = 24;

std::string bout_texte(int b) { return b > 0 ? std::to_string(b) : std::string(); }

// A substitution panel: its two buttons and their labels, side by side.
void monter_panneau(Panneau& p, BoutonCommande& remplacant, Etiquette& rempl,
                    BoutonCommande& titulaire, Etiquette& titu) {
  // The lower button ends at 30 + 22 = 52, inside the panel height of 56. The panel width of 240
  // fits both places disposer uses: 20 to 260 and 275 to 515.
  remplacant.fixer_limites(4, 4, 160, 22);
  rempl.fixer_position(172, 8);
  titulaire.fixer_limites(4, 30, 160, 22);
  titu.fixer_position(172, 34);
  for (Controle* c : std::initializer_list<Controle*>{&remplacant, &rempl, &titulaire, &titu})
    p.ajouter(*c);
  p.fixer_taille(240, HAUTEUR_REMPLACEMENT);
}

}  // namespace

// Builds what does not depend on a match and wires the events. Rows are left to creer_lignes, and
// positions in the team area to disposer, because they change with the entry.
TSaisRencontre::TSaisRencontre() : Fiche("TSaisRencontre") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.fixer_hauteur(HAUTEUR_PANEL1);
  Label1.fixer_position(10, 4);
  Label2.fixer_position(10, 20);
  BtnOKsaisRencontre.fixer_limites(250, 8, 60, 25);
  BtnAide.fixer_limites(316, 8, 60, 25);
  // Takes the same corner as the OK button, which is hidden just below, so the two do not overlap
  // on screen.
  ButtonInverser.fixer_limites(250, 8, 90, 25);
  BtnOKsaisRencontre.fixer_visible(false);
  BtnAide.fixer_visible(false);
  PanelArbiPlusMoins.fixer_limites(350, 6, 160, 30);
  ImageEtendre.fixer_limites(2, 3, 24, 24);
  ImageReduire.fixer_limites(134, 3, 24, 24);
  ImageEtendre.fixer_legende("+");
  ImageReduire.fixer_legende("-");
  LabelArbiAssauts0.fixer_position(30, 8);
  for (Controle* c :
       std::initializer_list<Controle*>{&ImageEtendre, &LabelArbiAssauts0, &ImageReduire})
    PanelArbiPlusMoins.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{
           &Label1, &Label2, &BtnOKsaisRencontre, &BtnAide, &ButtonInverser, &PanelArbiPlusMoins})
    Panel1.ajouter(*c);
  PanelArbi.fixer_alignement(Alignement::gauche);
  PanelArbi.fixer_largeur(LARGEUR_ARBITRES);
  PanelArbi.fixer_visible(false);
  LabelArbiAssauts.fixer_position(20, 16);
  PanelArbi.ajouter(LabelArbiAssauts);
  PanelEquipes.fixer_alignement(Alignement::client);
  Police grasse = LabelEqGche.police();
  grasse.gras = true;
  LabelEqGche.fixer_police(grasse);
  LabelEqDte.fixer_police(grasse);
  monter_panneau(PanelEquipeGauche, BtnRemplGche, RempG, BtnTituGche, TituG);
  monter_panneau(PanelEquipeDroite, BtnRemplDte, RempD, BtnTituDte, TituD);
  monter_panneau(PanelGaucheFilles, BtnRemplGcheFille, RempGFille, BtnTituGcheFille, TituGFille);
  monter_panneau(PanelDroiteFilles, BtnRemplDteFille, RempDFille, BtnTituDteFille, TituDFille);
  PanelZ.fixer_visible(false);
  for (Controle* c : std::initializer_list<Controle*>{&LabelEqGche, &LabelEqDte, &PanelEquipeGauche,
                                                      &PanelEquipeDroite, &PanelGaucheFilles,
                                                      &PanelDroiteFilles, &PanelZ})
    PanelEquipes.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{&Panel1, &PanelArbi, &PanelEquipes})
    ajouter(*c);
  BtnRemplGche.sur_clic = [this] { BtnRemplGcheClick(); };
  BtnRemplDte.sur_clic = [this] { BtnRemplDteClick(); };
  BtnRemplGcheFille.sur_clic = [this] { BtnRemplGcheFilleClick(); };
  BtnRemplDteFille.sur_clic = [this] { BtnRemplDteFilleClick(); };
  BtnTituGche.sur_clic = [this] { BtnTituGcheClick(); };
  BtnTituDte.sur_clic = [this] { BtnTituDteClick(); };
  BtnTituGcheFille.sur_clic = [this] { BtnTituGcheFilleClick(); };
  BtnTituDteFille.sur_clic = [this] { BtnTituDteFilleClick(); };
  ButtonInverser.sur_clic = [this] { ButtonInverserClick(); };
  ImageEtendre.sur_clic = [this] { ImageEtendreClick(); };
  ImageReduire.sur_clic = [this] { ImageReduireClick(); };
  BtnAide.sur_clic = [this] { BtnAideClick(); };
  BtnOKsaisRencontre.sur_clic = [this] { BtnOKsaisRencontreClick(); };
  sur_activation = [this] { FormActivate(); };
  sur_fermeture = [this] { FormClose(); };
}

// Makes nine rows whatever the number of bouts and keeps them for later openings; installeTout
// hides those a match does not use.
void TSaisRencontre::creer_lignes() {
  if (lignes_creees_) return;
  lignes_creees_ = true;
  for (int r = 0; r < 9; ++r) {
    Ligne& l = lignes[r];
    const std::string n = std::to_string(r);
    l.nom_gauche = std::make_unique<Etiquette>("NomGauche" + n);
    l.nom_droite = std::make_unique<Etiquette>("NomDroite" + n);
    l.nom_gauche->fixer_taille_auto(false);
    l.nom_droite->fixer_taille_auto(false);
    l.nom_gauche->fixer_taille(160, 16);
    l.nom_droite->fixer_taille(160, 16);
    l.score_gauche = creer_edit_entier(this);
    l.score_droite = creer_edit_entier(this);
    l.score_gauche->fixer_taille(40, 18);
    l.score_droite->fixer_taille(40, 18);
    l.arbitre = std::make_unique<ListeDeroulante>("Arbitre" + n);
    l.arbitre->fixer_liste_seule(true);
    // Set once, as disposer does not move the lists. The vertical offset equals the one disposer
    // gives the score fields of the same row.
    l.arbitre->fixer_limites(20, Y_CHAMP + PAS * r, 220, 20);
    for (Controle* c : std::initializer_list<Controle*>{l.nom_gauche.get(), l.score_gauche.get(),
                                                        l.score_droite.get(), l.nom_droite.get()})
      PanelEquipes.ajouter(*c);
    PanelArbi.ajouter(*l.arbitre);
  }
}

// Works on the caller's object through s_, so s must live until this call returns. A
// std::exception is noted and not passed on.
void TSaisRencontre::saisir(SaisieRencontre& s) {
  s_ = &s;
  try {
    fixer_legende(texte_maj("scores_detailles"));
    std::string lettres = " -_'\".,;:!*";
    BtnOKsaisRencontre.fixer_legende(texte_menu("ok", lettres));
    BtnAide.fixer_legende(texte_menu("aide", lettres));
    ButtonInverser.fixer_legende(texte_menu("inverser", lettres));
    Label1.fixer_legende(texte_maj("match_no") + " " + s.code);
    Label2.fixer_legende(s.entete);
    ButtonInverser.fixer_visible(!s.arbitres_seuls);
    // Must come before installeTout, which uses all nine rows without testing their pointers.
    creer_lignes();
    const std::string garcons = s.mixte ? " " + texte("garcons") : std::string();
    const std::string filles = " " + texte("filles");
    BtnRemplGche.fixer_legende(texte_maj("remplacant") + garcons);
    BtnRemplDte.fixer_legende(texte_maj("remplacant") + garcons);
    BtnTituGche.fixer_legende(texte_maj("titulaire") + garcons);
    BtnTituDte.fixer_legende(texte_maj("titulaire") + garcons);
    BtnRemplGcheFille.fixer_legende(texte_maj("remplacant") + filles);
    BtnRemplDteFille.fixer_legende(texte_maj("remplacant") + filles);
    BtnTituGcheFille.fixer_legende(texte_maj("titulaire") + filles);
    BtnTituDteFille.fixer_legende(texte_maj("titulaire") + filles);
    PanelArbiPlusMoins.fixer_visible(s.nom_tableau != nullptr);
    // In referee mode only the referees are edited: their column is shown at once.
    arbitres_visibles_ = s.arbitres_seuls;
    installeTout();
    montrer_modal();
  } catch (const std::exception& e) {
    noter_exception_avalee("ERROR saisir_rencontre: " + std::string(e.what()));
  }
  // FormClose clears s_, so this runs only when the closing event has not already stored the
  // entry. No pointer to the caller's object stays behind.
  if (s_) FormClose();
}

void TSaisRencontre::installeTout() {
  if (!s_) return;
  SaisieRencontre& s = *s_;
  LabelEqGche.fixer_legende(get_prop_texte(s.equipes[s.cote_gauche], sym_nom()));
  LabelEqDte.fixer_legende(get_prop_texte(s.equipes[s.cote_droit], sym_nom()));
  const std::string arbitres = majuscules(texte_pluriel("arbitre"));
  LabelArbiAssauts.fixer_legende(arbitres);
  LabelArbiAssauts0.fixer_legende(arbitres);
  // Covers all nine rows because the widgets still hold the previous match. With s.n = 5, rows 0
  // to 4 are filled and rows 5 to 8 are blanked and hidden.
  for (int r = 0; r < 9; ++r) {
    Ligne& l = lignes[r];
    const bool montre = r < s.n;
    // Loaded even in referee mode, where the field is hidden: FormClose reads the fields back
    // whatever their visibility, so a blank one would wipe the stored score.
    l.score_gauche->fixer_saisie(montre ? s.scores[s.cote_gauche][static_cast<size_t>(r)]
                                        : std::string());
    l.score_droite->fixer_saisie(montre ? s.scores[s.cote_droit][static_cast<size_t>(r)]
                                        : std::string());
    l.score_gauche->fixer_visible(montre && !s.arbitres_seuls);
    l.score_droite->fixer_visible(montre && !s.arbitres_seuls);
    l.nom_gauche->fixer_visible(montre);
    l.nom_droite->fixer_visible(montre);
    l.arbitre->fixer_visible(montre);
    // Emptied first, or each opening would add the referees again. Filling in the order of
    // s.arbitres lets a list index serve as the value kept in arbitre_choisi, with -1 for no
    // choice.
    l.arbitre->vider();
    for (Alo* a : s.arbitres) l.arbitre->ajouter_element(nom_et_nation(a));
    l.arbitre->fixer_indice(montre ? s.arbitre_choisi[static_cast<size_t>(r)] : -1);
  }
  rafraichir_noms();
  disposer();
  FormActivate();
}

void TSaisRencontre::rafraichir_noms() {
  SaisieRencontre& s = *s_;
  for (int r = 0; r < 9; ++r) {
    lignes[r].nom_gauche->fixer_legende(r < s.n ? s.nom_ligne(s.cote_gauche, r) : std::string());
    lignes[r].nom_droite->fixer_legende(r < s.n ? s.nom_ligne(s.cote_droit, r) : std::string());
  }
  RempG.fixer_legende(bout_texte(s.debut(s.cote_gauche, false)));
  TituG.fixer_legende(bout_texte(s.retour(s.cote_gauche, false)));
  RempD.fixer_legende(bout_texte(s.debut(s.cote_droit, false)));
  TituD.fixer_legende(bout_texte(s.retour(s.cote_droit, false)));
  RempGFille.fixer_legende(bout_texte(s.debut(s.cote_gauche, true)));
  TituGFille.fixer_legende(bout_texte(s.retour(s.cote_gauche, true)));
  RempDFille.fixer_legende(bout_texte(s.debut(s.cote_droit, true)));
  TituDFille.fixer_legende(bout_texte(s.retour(s.cote_droit, true)));
}

// Places everything for the current entry. Inversion swaps only positions: the "gauche" widgets
// keep belonging to s.cote_gauche, which is why FormClose can read them back without looking at
// s.inverse.
void TSaisRencontre::disposer() {
  SaisieRencontre& s = *s_;
  const bool inv = s.inverse;
  const int x_eq_g = inv ? X_NOM_D : X_NOM_G, x_eq_d = inv ? X_NOM_G : X_NOM_D;
  LabelEqGche.fixer_position(x_eq_g, 16);
  LabelEqDte.fixer_position(x_eq_d, 16);
  for (int r = 0; r < 9; ++r) {
    Ligne& l = lignes[r];
    l.nom_gauche->fixer_position(inv ? X_NOM_D : X_NOM_G, Y_NOM + PAS * r);
    l.score_gauche->fixer_position(inv ? X_SCORE_D : X_SCORE_G, Y_CHAMP + PAS * r);
    l.score_droite->fixer_position(inv ? X_SCORE_G : X_SCORE_D, Y_CHAMP + PAS * r);
    l.nom_droite->fixer_position(inv ? X_NOM_G : X_NOM_D, Y_NOM + PAS * r);
  }
  // The substitution panels start 8 below the last row's pitch: nine bouts give 44 + 24 * 9 + 8 =
  // 268.
  const int y_rempl = Y_CHAMP + PAS * s.n + 8;
  const int x_g = inv ? X_SCORE_D : X_NOM_G, x_d = inv ? X_NOM_G : X_SCORE_D;
  PanelEquipeGauche.fixer_position(x_g, y_rempl);
  PanelEquipeDroite.fixer_position(x_d, y_rempl);
  PanelGaucheFilles.fixer_position(x_g, y_rempl + HAUTEUR_REMPLACEMENT + 4);
  PanelDroiteFilles.fixer_position(x_d, y_rempl + HAUTEUR_REMPLACEMENT + 4);
  const bool rempl = !s.armes_mixtes;
  PanelEquipeGauche.fixer_visible(rempl);
  PanelEquipeDroite.fixer_visible(rempl);
  PanelGaucheFilles.fixer_visible(s.mixte);
  PanelDroiteFilles.fixer_visible(s.mixte);
  int hauteur = y_rempl;
  // With nine bouts and no mixed weapons the height is 268 + 64 = 332, or 392 in a mixed event,
  // plus 40 for the top panel. In referee mode it stops where the substitution panels begin.
  if (!s.arbitres_seuls && !s.armes_mixtes) hauteur += HAUTEUR_REMPLACEMENT + 8;
  if (!s.arbitres_seuls && s.mixte) hauteur += HAUTEUR_REMPLACEMENT + 4;
  PanelArbi.fixer_visible(arbitres_visibles_);
  fixer_taille(LARGEUR + (arbitres_visibles_ ? LARGEUR_ARBITRES : 0), HAUTEUR_PANEL1 + hauteur);
  // Tab runs through the referee lists, then the scores row by row, the column shown on the
  // left first.
  std::vector<Controle*> ordre;
  // The second bound protects the fixed array of nine rows should s.n be larger.
  for (int r = 0; r < s.n && r < 9; ++r) ordre.push_back(lignes[r].arbitre.get());
  for (int r = 0; r < s.n && r < 9; ++r) {
    ordre.push_back(inv ? lignes[r].score_droite.get() : lignes[r].score_gauche.get());
    ordre.push_back(inv ? lignes[r].score_gauche.get() : lignes[r].score_droite.get());
  }
  fixer_ordre_tabulation(std::move(ordre));
}

// Common path of the eight substitution buttons. cote is the team's index in the entry, not a
// screen side, so the buttons stay right after an inversion.
void TSaisRencontre::remplacement(int cote, bool filles, bool retour) {
  if (!s_) return;
  const bool change = retour ? demander_retour_titulaire(*s_, cote, filles)
                             : demander_remplacement(*s_, cote, filles);
  // Refreshes names and bout labels only. A call to installeTout here would overwrite scores typed
  // but not yet stored.
  if (change) rafraichir_noms();
}

// The fallback index has no effect, here and in the handlers below: remplacement returns at once
// when s_ is null.
void TSaisRencontre::BtnRemplGcheClick() { remplacement(s_ ? s_->cote_gauche : 1, false, false); }
void TSaisRencontre::BtnRemplDteClick() { remplacement(s_ ? s_->cote_droit : 0, false, false); }
void TSaisRencontre::BtnRemplGcheFilleClick() {
  remplacement(s_ ? s_->cote_gauche : 1, true, false);
}
void TSaisRencontre::BtnRemplDteFilleClick() { remplacement(s_ ? s_->cote_droit : 0, true, false); }
void TSaisRencontre::BtnTituGcheClick() { remplacement(s_ ? s_->cote_gauche : 1, false, true); }
void TSaisRencontre::BtnTituDteClick() { remplacement(s_ ? s_->cote_droit : 0, false, true); }
void TSaisRencontre::BtnTituGcheFilleClick() { remplacement(s_ ? s_->cote_gauche : 1, true, true); }
void TSaisRencontre::BtnTituDteFilleClick() { remplacement(s_ ? s_->cote_droit : 0, true, true); }

// The flag lives in the entry, not in the window, so it goes back to the caller with the rest of
// the data. Typed text moves along with its field.
void TSaisRencontre::ButtonInverserClick() {
  if (!s_) return;
  s_->inverse = !s_->inverse;
  disposer();
}

// The flag is kept even without an open entry, but saisir sets it anew from arbitres_seuls at the
// next opening.
void TSaisRencontre::ImageEtendreClick() {
  arbitres_visibles_ = true;
  if (s_) disposer();
}

void TSaisRencontre::ImageReduireClick() {
  arbitres_visibles_ = false;
  if (s_) disposer();
}

void TSaisRencontre::BtnAideClick() { aide("##aide_scores_detailles"); }

void TSaisRencontre::BtnOKsaisRencontreClick() { fermer(); }

// Runs both on activation and at the end of installeTout. Referee mode is left out because its
// score fields are hidden; the visibility test below covers a match with no bouts.
void TSaisRencontre::FormActivate() {
  if (!s_ || s_->arbitres_seuls) return;
  // The first score field of the column shown on the left.
  Tedit_entier* c = s_->inverse ? lignes[0].score_droite.get() : lignes[0].score_gauche.get();
  if (c && c->visible()) c->prendre_focus();
}

// s_ is cleared before anything is read or stored, so a second call, from saisir or the closing
// event, returns at once and the entry is not stored twice.
void TSaisRencontre::FormClose() {
  if (!s_) return;
  SaisieRencontre& s = *s_;
  s_ = nullptr;
  for (int r = 0; r < s.n && r < 9; ++r) {
    // Stored by team index, matching the way installeTout loaded the fields. Rows beyond s.n are
    // left untouched in the entry.
    s.scores[s.cote_gauche][static_cast<size_t>(r)] = lignes[r].score_gauche->saisie();
    s.scores[s.cote_droit][static_cast<size_t>(r)] = lignes[r].score_droite->saisie();
    s.arbitre_choisi[static_cast<size_t>(r)] = lignes[r].arbitre->indice();
  }
  memoriser_rencontre(s);
}

// The static is built at the first call, so installing the handler below does not create the
// window; the first match entry does.
TSaisRencontre& fiche_saisie_rencontre() {
  static TSaisRencontre f;
  return f;
}

void installer_fenetre_saisie_rencontre() {
  installer_saisie_rencontre([](SaisieRencontre& s) { fiche_saisie_rencontre().saisir(s); });
}

}  // namespace valdore
