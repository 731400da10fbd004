/*
 * Edits the header lines of a model in place and redraws a preview as they change. editer_entete
 * sets the model, fills the fields and waits in the modal dialog; meanwhile the field and button
 * callbacks write the numbered "titre" and "style" properties. ligne_ tells the style buttons
 * which line to act on, and initialise_ tells changes typed by the user from those made while the
 * fields are filled.
 */
#include "documents/windows/header_editor.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/header_lines.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"

namespace valdore {

namespace {}  // namespace

TFicheEditEntete::TFicheEditEntete() : Fiche("TFicheEditEntete") {
  fixer_taille(640, 420);
  fixer_legende(texte_maj("titre_editeur_entete"));
  fixer_centree(true);
  Etiquette* rappels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  for (int i = 0; i < 4; ++i) {
    ZoneSaisie& e = champ(i + 1);
    ajouter(e);
    e.fixer_limites(10, 10 + 30 * i, 380, 24);
    e.sur_modification = [this, i] { saisie(i + 1); };
    // Each line has its own style, so the buttons' enabled state is worked out again when the
    // focus moves to another line.
    e.sur_entree = [this, i] {
      ligne_ = i + 1;
      maj_boutons();
    };
  }
  for (int i = 0; i < 6; ++i) {
    ajouter(*rappels[i]);
    rappels[i]->fixer_position(400, 10 + 20 * i);
  }
  ajouter(Panel1);
  Panel1.fixer_limites(10, 132, 380, 32);
  // The size and alignment steps share the signature that changer_style expects; the bold toggle
  // takes no direction, so a lambda drops the second argument.
  struct Bouton_ {
    BoutonRapide* b;
    const char* legende;
    std::function<void()> clic;
  } boutons[] = {
      {&SpeedBtnGras, "A",
       [this] { changer_style([](const std::string& s, int) { return basculer_gras(s); }, 0); }},
      {&SpeedBtnMoins, "-", [this] { changer_style(changer_taille, -1); }},
      {&SpeedBtnPlus, "+", [this] { changer_style(changer_taille, 1); }},
      {&SpeedBtnGauche, "<", [this] { changer_style(changer_alignement, -1); }},
      {&SpeedBtnDroite, ">", [this] { changer_style(changer_alignement, 1); }},
  };
  int x = 2;
  for (Bouton_& b : boutons) {
    Panel1.ajouter(*b.b);
    b.b->fixer_limites(x, 3, 30, 26);
    b.b->fixer_legende(b.legende);
    b.b->sur_clic = b.clic;
    x += 34;
  }
  ajouter(SpeedButton1);
  SpeedButton1.fixer_limites(300, 135, 90, 26);
  SpeedButton1.fixer_legende("RESET");
  SpeedButton1.sur_clic = [this] {
    if (!avertissement(texte("reset_entete"))) return;
    // Clearing "titre_modele" along with the lines and styles removes the mark that saisie sets on
    // a model with typed lines.
    for (const char* c : {"titre_modele", "titre1", "titre2", "titre3", "titre4", "style1",
                          "style2", "style3", "style4"})
      put_prop(modele_, nullptr, sym(c));
    remplir();
  };
  ajouter(BtnOk);
  BtnOk.fixer_limites(540, 380, 90, 28);
  BtnOk.fixer_legende(texte_maj("ok"));
  BtnOk.resultat_modal = resultats::ok;
  ajouter(Image1);
  Image1.fixer_limites(10, 175, 620, 195);
  Image1.sur_dessin = [this](Canevas& c) {
    // There is a model only while editer_entete runs, so a repaint outside it draws nothing.
    if (modele_) dessiner_entete(c, modele_);
  };
}

ZoneSaisie& TFicheEditEntete::champ(int n) {
  return n == 1 ? Edit1 : n == 2 ? Edit2 : n == 3 ? Edit3 : Edit4;
}

// The model and the line must be set before remplir, which reads both. initialise_ turns true only
// after the filling, so that opening the editor does not mark the model as changed. The pointer is
// dropped once the dialog closes.
void TFicheEditEntete::editer_entete(Alo* modele) {
  initialise_ = false;
  ligne_ = 1;
  modele_ = modele;
  Alo* compe = competition_courante();
  Etiquette* rappels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  const char* cles[] = {"titre1", "titre2", "titre3", "titre4", "titre_ligne", "titre_diapo"};
  const char* noms[] = {"#1 = ", "#2 = ", "#3 = ", "#4 = ", "#e = ", "#d = "};
  for (int i = 0; i < 6; ++i)
    rappels[i]->fixer_legende(noms[i] + get_prop_texte(compe, sym(cles[i])));
  // The style buttons are hidden for a model with "feuille_match" set.
  Panel1.fixer_visible(!get_prop(modele, sym("feuille_match")));
  remplir();
  initialise_ = true;
  montrer_modal();
  modele_ = nullptr;
}

void TFicheEditEntete::remplir() {
  // The flag is saved and restored because remplir runs both at opening, when it is false, and
  // after RESET, when it is true.
  const bool initialise = initialise_;
  initialise_ = false;
  const bool une = entete_une_ligne(modele_);
  for (int n = 1; n <= 4; ++n) {
    Alo* t = get_prop(modele_, sym("titre" + std::to_string(n)));
    champ(n).fixer_saisie(t ? AloToTexte(t) : ligne_entete_defaut(modele_, n));
    // A one-line header shows the first field alone.
    champ(n).fixer_visible(n == 1 || !une);
  }
  initialise_ = initialise;
  maj_boutons();
  Image1.redessiner();
}

void TFicheEditEntete::saisie(int n) {
  ZoneSaisie& e = champ(n);
  const std::string tape = e.saisie();
  const std::string t = normaliser_saisie_entete(tape);
  // Only the stored copy is trimmed: the field keeps a trailing space, so the user can go on to
  // the next word.
  put_prop(modele_, StrToChaine(trim_espaces(t)), sym("titre" + std::to_string(n)));
  // Writing the corrected text back can call this method again, so the flag is lowered meanwhile
  // to avoid a nested mark and redraw. The caret is then put at the end of the text.
  if (t != tape) {
    const bool initialise = initialise_;
    initialise_ = false;
    e.fixer_saisie(t);
    e.fixer_selection(static_cast<int>(t.size()), 0);
    initialise_ = initialise;
  }
  if (initialise_) {
    put_prop(modele_, sym_vrai(), sym("titre_modele"));
    Image1.redessiner();
  }
}

// Applies one step function to the current line's style and stores the result. The buttons are
// refreshed afterwards because the new style may have reached a limit.
void TFicheEditEntete::changer_style(std::string (*pas)(const std::string&, int), int sens) {
  if (!modele_) return;
  const std::string s = pas(style_ligne_entete(modele_, ligne_), sens);
  put_prop(modele_, StrToChaine(s), sym("style" + std::to_string(ligne_)));
  maj_boutons();
  Image1.redessiner();
}

void TFicheEditEntete::maj_boutons() {
  const EtatBoutonsStyle e = etat_boutons_style(modele_ ? style_ligne_entete(modele_, ligne_) : "");
  SpeedBtnMoins.fixer_actif(e.moins);
  SpeedBtnPlus.fixer_actif(e.plus);
  SpeedBtnGauche.fixer_actif(e.gauche);
  SpeedBtnDroite.fixer_actif(e.droite);
}

TFicheEditEntete& editeur_entete() {
  // Allocated once and kept until the process ends, so it is not destroyed among the other statics
  // at exit.
  static TFicheEditEntete* e = new TFicheEditEntete;
  return *e;
}

}  // namespace valdore
