/*
 * Builds a tool window whose buttons forward to one document window, and keeps a one-row grid in
 * step with that window's column grid. The constructor lays the controls out from two tables and
 * wires their callbacks; whatever depends on the document or the mode is refreshed by
 * FormActivate. Columns travel both ways: copier_colonnes brings them in, GrilleMouseUp sends them
 * back, and en_copie_ keeps the first from setting off the second. The callbacks hold a reference
 * to the document window, so it must outlive the bar.
 */
#include "documents/windows/floating_tool_bar.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/display_models.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "documents/windows/document_window.h"
#include "lang/values.h"
#include "pools/pool_documents.h"

#include <functional>

namespace valdore {

TFicheToolBar::TFicheToolBar(Tfiche_imp& fenetre) : Fiche("FicheToolBar"), f_(fenetre) {
  fixer_legende("Tool bar affichage");
  fixer_bordure(Bordure::fixe);
  fixer_taille(698, 124);
  struct Place {
    Controle* c;
    std::string legende;
    std::function<void()> clic;
  };
  // Capturing this reference by reference binds the callbacks to the window itself, so they stay
  // valid after the constructor returns.
  Tfiche_imp& f = f_;
  // Closes the bar, then does what the window's button does.
  auto puis = [this](std::function<void()> action) {
    // The action is captured by value because the parameter is gone by the time the button is
    // clicked.
    return [this, action] {
      fermer();
      action();
    };
  };
  Place ligne1[] = {
      {&BtnReglage, texte_maj("reglages"), [&f] { f.BtnReglageClick(); }},
      {&BtnMoins, "-", [&f] { f.changer_periode(-1); }},
      {&BtnChrono, "6", [&f] { f.BtnChronoClick(); }},
      {&BtnPlus, "+", [&f] { f.changer_periode(1); }},
      {&BtnRubriques, "x?", [&f] { f.BtnRubriquesClick(); }},
      {&BtnLangue, "A/B", [&f] { f.BtnLangueClick(); }},
      {&BtnPolice, "Aa", [&f] { f.BtnPoliceClick(); }},
      {&BtnPolicePlus, "A", [&f] { f.changer_taille_police(1); }},
      {&BtnPoliceMoins, "a", [&f] { f.changer_taille_police(-1); }},
      {&BtnAjusterBis, "<->", [&f] { f.BtnAjusterClick(); }},
      {&BtnInterlignePlus, "=+", [&f] { f.changer_interligne(1); }},
      {&BtnInterligneMoins, "=-", [&f] { f.changer_interligne(-1); }},
      {&BtnSaveModel, texte_maj("modele"), [&f] { f.BtnSaveModelClick(); }},
      {&BtnAide, "?", [] { aide("##aide_document_gene"); }},
      {&BtnExit, "Exit", puis([&f] { f.fermer(); })},
  };
  // BtnPause and BtnMessage have no action here and are hidden below; PanelNoPage gets its click
  // handler after the layout.
  Place ligne2[] = {
      {&BtnPremPage, "|<", [&f] { f.premire1Click(); }},
      {&BtnPagePred, "<", [&f] { f.prcdente1Click(); }},
      {&BtnPause, "||", nullptr},
      {&PanelNoPage, "", nullptr},
      {&BtnPageSuiv, ">", [&f] { f.suivante1Click(); }},
      {&BtnDerPage, ">|", [&f] { f.dernire1Click(); }},
      {&BtnMessage, "M", nullptr},
      {&BtnPetiteFenetre, "[-]", puis([&f] { f.BtnPetiteFenetreClick(); })},
      {&BtnPetitDiaporama, ">-", puis([&f] { f.BtnPetitDiaporamaClick(); })},
      {&BtnGrandeFenetre, "[+]", puis([&f] { f.BtnGrandeFenetreClick(); })},
      {&BtnGrandDiaporama, ">+", puis([&f] { f.BtnGrandDiaporamaClick(); })},
  };
  int y = 4;
  // Places one row from left to right, then moves y down for the next. A caption of more than 4
  // bytes gets 70 pixels, a shorter one 40: "Exit" gets 40, and in the second row x runs 4, 48,
  // 92. After both rows y is 64, which puts the labels at 64 and the grid at 82, ending at 106 in
  // a height of 124.
  auto poser = [&](Place* debut, Place* fin) {
    int x = 4;
    for (Place* p = debut; p != fin; ++p) {
      ajouter(*p->c);
      const int largeur = p->legende.size() > 4 ? 70 : 40;
      p->c->fixer_limites(x, y, largeur, 26);
      x += largeur + 4;
      if (auto* b = dynamic_cast<Bouton*>(p->c)) {
        b->fixer_legende(p->legende);
        b->sur_clic = p->clic;
      }
    }
    y += 30;
  };
  poser(std::begin(ligne1), std::end(ligne1));
  poser(std::begin(ligne2), std::end(ligne2));
  PanelNoPage.sur_clic = [&f] { f.PanelNoPageClick(); };
  BtnPause.fixer_visible(false);
  BtnMessage.fixer_visible(false);
  BtnMessage.fixer_indice("Show a message");
  ajouter(Label1);
  Label1.fixer_limites(4, y, 340, 16);
  ajouter(Label2);
  Label2.fixer_limites(350, y, 340, 16);
  ajouter(Grille);
  Grille.fixer_limites(4, y + 18, 690, 24);
  Grille.fixer_nb_lignes(1);
  // Both events ignore their column numbers because GrilleMouseUp sends the whole set of columns
  // again.
  Grille.sur_largeur_colonne = [this](int) { GrilleMouseUp(); };
  Grille.sur_colonne_deplacee = [this](int, int) { GrilleMouseUp(); };
  sur_activation = [this] { FormActivate(); };
  sur_touche_bas = [this](int code, bool) {
    if (code != touches_fiche::echap) return false;
    fermer();
    return true;
  };
}

void TFicheToolBar::FormActivate() {
  MoteurDocument& m = f_.moteur();
  fixer_largeur(f_.largeur());
  fixer_legende("DIAPOVALDORE - " + texte("reglages"));
  Label1.fixer_legende(texte("k_meme_place"));
  Label2.fixer_legende(texte("esc_ferme"));
  // The period buttons and the window-size and slide-show buttons are shown only in slide-show
  // mode; the others stay in both modes.
  const bool diapo = mode_diapo();
  for (Controle* c :
       {static_cast<Controle*>(&BtnMoins), static_cast<Controle*>(&BtnChrono),
        static_cast<Controle*>(&BtnPlus), static_cast<Controle*>(&BtnPetiteFenetre),
        static_cast<Controle*>(&BtnPetitDiaporama), static_cast<Controle*>(&BtnGrandeFenetre),
        static_cast<Controle*>(&BtnGrandDiaporama)})
    c->fixer_visible(diapo);
  BtnPause.fixer_visible(false);
  BtnPagePred.fixer_visible(m.typedoc != "match_sheets");
  BtnAide.fixer_visible(m.typedoc != "text");
  BtnSaveModel.fixer_actif(modele_enregistrable(m));
  BtnLangue.fixer_actif(seconde_langue_documents());
  BtnChrono.fixer_legende(std::to_string(m.tempo));
  PanelNoPage.fixer_legende(m.texte_no_page());
  // The hints of the window's panel.
  for (auto* b : {&BtnReglage,       &BtnMoins,          &BtnChrono,          &BtnPlus,
                  &BtnRubriques,     &BtnLangue,         &BtnPolice,          &BtnPolicePlus,
                  &BtnPoliceMoins,   &BtnInterlignePlus, &BtnInterligneMoins, &BtnSaveModel,
                  &BtnAide,          &BtnPremPage,       &BtnPagePred,        &BtnPause,
                  &BtnPageSuiv,      &BtnDerPage,        &BtnPetiteFenetre,   &BtnPetitDiaporama,
                  &BtnGrandeFenetre, &BtnGrandDiaporama})
    if (const Controle* c = f_.PanelOutils.trouver(b->nom())) b->fixer_indice(c->indice());
  // The window's button is called BtnAjuster, so the lookup by name used above would not match
  // this one and its hint is read directly.
  BtnAjusterBis.fixer_indice(f_.BtnAjuster.indice());
  copier_colonnes();
}

void TFicheToolBar::copier_colonnes() {
  // Setting a width can fire the grid's own column event; without this flag GrilleMouseUp would
  // push a half-copied set of columns back to the window.
  en_copie_ = true;
  const GrilleTexte& g = f_.GrilleAffi;
  Grille.fixer_nb_colonnes(g.nb_colonnes());
  for (int i = 0; i < g.nb_colonnes(); ++i) {
    Grille.fixer_largeur_colonne(i, g.largeur_colonne(i));
    Grille.fixer_cellule(i, 0, g.cellule(i, 0));
    // The cell's object goes along with its text, so that a column moved in the bar can be handed
    // back complete.
    Grille.fixer_objet(i, 0, g.objet(i, 0));
  }
  en_copie_ = false;
}

void TFicheToolBar::GrilleMouseUp() {
  if (en_copie_) return;
  GrilleTexte& g = f_.GrilleAffi;
  // The count is set first so that each column written in the loop exists in the window's grid.
  g.fixer_nb_colonnes(Grille.nb_colonnes());
  for (int i = 0; i < Grille.nb_colonnes(); ++i) {
    g.fixer_largeur_colonne(i, Grille.largeur_colonne(i));
    g.fixer_cellule(i, 0, Grille.cellule(i, 0));
    g.fixer_objet(i, 0, Grille.objet(i, 0));
  }
  // Called last, once the window's grid holds the complete new set of columns.
  f_.GrilleAffiMouseUp();
}

}  // namespace valdore
