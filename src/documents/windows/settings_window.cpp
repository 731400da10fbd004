/*
 * Lets the user adjust the layout of the document on view, writing each setting to the model or to
 * the engine m_ and then laying the page out again. Check boxes and lists act at once, the number
 * fields on Enter or their button. afficher_reglages fills the controls with remplissage_ raised,
 * so that the handlers testing it do not take the filling for user input. avec_impression_ decides
 * whether the print panel shows and whether relayout does anything, and occupe is raised while a
 * dialog opened from here is running.
 */
#include "documents/windows/settings_window.h"

#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "documents/banner_names.h"
#include "documents/document_engine.h"
#include "documents/windows/document_window.h"
#include "documents/windows/header_editor.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace valdore {

namespace {}  // namespace

// Reads the leading digits and forces the result into mini..maxi. Within 30..300, "120 %" gives
// 120, "999" gives 300, and an empty or non-numeric text counts as 0 and gives 30. The cap at
// 1000000 on each step keeps a long run of digits from overflowing.
int TFicheReglageDoc::nombre_saisi(const std::string& t, int mini, int maxi) {
  long long n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    n = std::min<long long>(n * 10 + (c - '0'), 1000000);
  }
  return static_cast<int>(std::clamp<long long>(n, mini, maxi));
}

std::string choisir_banniere(const std::string& actuelle) {
  // A banner set is removed by its box; none set: a picture of the banner folder.
  if (!actuelle.empty()) return std::string();
  DemandeFichier d;
  d.genre = GenreFichier::ouvrir;
  d.titre = texte("choixBanniere");
  d.dossier_initial = dossier_bannieres();
  d.extension_defaut = "jpg";
  d.filtre = "*.jpg|*.jpg|*.*|*.*";
  const std::optional<std::string> choisi = dialogues().fichier(d);
  // A cancelled choice gives the same empty text as a removal, so the caller can store the result
  // without telling them apart.
  if (!choisi) return std::string();
  return *choisi;
}

// Keeps a reference to the engine, which must outlive the window. Captions and values are left to
// afficher_reglages, which also supplies the model.
TFicheReglageDoc::TFicheReglageDoc(MoteurDocument& moteur) : Fiche("TFicheReglageDoc"), m_(moteur) {
  fixer_taille(330, 520);
  fixer_bordure(Bordure::fixe);
  ajouter(PanelEntete);
  PanelEntete.fixer_limites(0, 0, 330, 32);
  PanelEntete.ajouter(SpeedBtnEntete);
  SpeedBtnEntete.fixer_limites(4, 4, 150, 24);
  SpeedBtnEntete.sur_clic = [this] {
    toucher();
    if (!modele_) return;
    // Raised around the editor call and lowered before the new layout, which takes in whatever was
    // changed in the header.
    occupe = true;
    editeur_entete().editer_entete(modele_);
    occupe = false;
    relayout();
  };
  PanelEntete.ajouter(SpeedButtonFermer);
  SpeedButtonFermer.fixer_limites(170, 4, 150, 24);
  SpeedButtonFermer.sur_clic = [this] { fermer(); };

  poser_bannieres();

  ajouter(Panel_imp);
  Panel_imp.fixer_limites(0, 100, 330, 420);
  Panel_imp.ajouter(RadioGroupAjustement);
  RadioGroupAjustement.fixer_limites(4, 4, 320, 80);
  // A non-zero choice forces the adjustment and shows the page again; 0 is only stored, and the
  // page on view stays as it is.
  RadioGroupAjustement.sur_clic = [this] {
    if (remplissage_ || mode_diapo()) return;
    toucher();
    m_.ajustement = std::clamp(RadioGroupAjustement.indice(), 0, 2);
    if (m_.ajustement > 0) {
      m_.ajuster_force = true;
      m_.montrer_page(false);
    }
  };
  Panel_imp.ajouter(SpeedPolice);
  SpeedPolice.fixer_limites(4, 90, 150, 24);
  SpeedPolice.sur_clic = [this] {
    toucher();
    occupe = true;
    // The document window may not exist, in which case the button does nothing more.
    if (Tfiche_imp* f = fenetre_documents()) f->choisir_police();
    occupe = false;
  };
  Panel_imp.ajouter(SpeedCouleur);
  SpeedCouleur.fixer_limites(170, 90, 150, 24);
  SpeedCouleur.sur_clic = [this] {
    toucher();
    occupe = true;
    if (Tfiche_imp* f = fenetre_documents()) f->changeCouleur();
    occupe = false;
  };
  Panel_imp.ajouter(SpeedButtonRubriques);
  SpeedButtonRubriques.fixer_limites(4, 120, 150, 24);
  SpeedButtonRubriques.sur_clic = [this] {
    toucher();
    occupe = true;
    if (Tfiche_imp* f = fenetre_documents()) f->BtnRubriquesClick();
    occupe = false;
  };
  struct Champ {
    Etiquette* l;
    ZoneSaisie* e;
    BoutonRapide* b;
    std::function<void()> appliquer;
  } champs[] = {
      {&LabelInterligne, &EditInterligne, &BtnInterligne, [this] { appliquer_interligne(); }},
      {&LabelSousTitres, &EditSousTitres, &BtnSousTitre, [this] { appliquer_sous_titre(); }},
      {&LabelMargeHaute, &EditMargeHaute, &SpeedBtnMargeHaute, [this] { appliquer_marge(true); }},
      {&LabelMargeBasse, &EditMargeBasse, &SpeedBtnMargeBasse, [this] { appliquer_marge(false); }},
  };
  // The four rows sit at 154, 184, 214 and 244, so y ends at 274 and the two check boxes below
  // land at 274 and 304.
  int y = 154;
  for (Champ& c : champs) {
    Panel_imp.ajouter(*c.l);
    c.l->fixer_position(4, y + 4);
    Panel_imp.ajouter(*c.e);
    c.e->fixer_limites(150, y, 60, 24);
    // Copied because champs is gone when the constructor returns, while the handlers live as long
    // as the window.
    auto a = c.appliquer;
    c.e->sur_touche_entree = [a] {
      a();
      return true;
    };
    Panel_imp.ajouter(*c.b);
    c.b->fixer_limites(220, y, 100, 24);
    c.b->sur_clic = a;
    y += 30;
  }
  Panel_imp.ajouter(CheckCacherSousTitre);
  CheckCacherSousTitre.fixer_limites(4, y, 320, 24);
  // The box says "hide" but the property says "shown", so a tick stores false.
  CheckCacherSousTitre.sur_clic = [this] {
    if (remplissage_ || !modele_) return;
    toucher();
    put_prop(modele_, CheckCacherSousTitre.coche() ? sym_faux() : sym_vrai(),
             sym("sous_titre_coche"));
    relayout();
  };
  Panel_imp.ajouter(CheckCacherNomsChamps);
  CheckCacherNomsChamps.fixer_limites(4, y + 30, 320, 24);
  // Here the presence of the property is what counts: afficher_reglages only tests that it exists,
  // so unticking deletes it instead of storing false.
  CheckCacherNomsChamps.sur_clic = [this] {
    if (remplissage_ || !modele_) return;
    toucher();
    if (CheckCacherNomsChamps.coche())
      put_prop(modele_, sym_vrai(), sym("cacher_noms_champs"));
    else
      del_prop(modele_, sym("cacher_noms_champs"), true);
    relayout();
  };
  sur_touche_bas = [this](int code, bool) {
    if (code != touches_fiche::echap) return false;
    fermer();
    return true;
  };
}

// The two banner rows: their check box, position, size and white band.
void TFicheReglageDoc::poser_bannieres() {
  ajouter(PanelBannieres);
  PanelBannieres.fixer_limites(0, 34, 330, 64);
  CaseACocher* cases[] = {&CheckBoxBanniere1, &CheckBoxBanniere2};
  ListeDeroulante* positions[] = {&ComboPosition1, &ComboPosition2};
  ListeDeroulante* tailles[] = {&ComboTQ1, &ComboTQ2};
  CaseACocher* blancs[] = {&CheckBlanc1, &CheckBlanc2};
  // Row 0 is the top banner and row 1 the bottom one; their properties end in 1 and 2, hence n = i
  // + 1.
  for (int i = 0; i < 2; ++i) {
    const int y = 4 + 30 * i, n = i + 1;
    const std::string s = std::to_string(n);
    PanelBannieres.ajouter(*cases[i]);
    cases[i]->fixer_limites(4, y, 120, 24);
    cases[i]->sur_clic = [this, n] { banniere_cliquee(n); };
    PanelBannieres.ajouter(*positions[i]);
    positions[i]->fixer_limites(126, y, 70, 24);
    positions[i]->fixer_liste_seule(true);
    // i and s are captured by value and the combo is reached through this, since the arrays and
    // the loop variables do not outlive this method.
    positions[i]->sur_changement = [this, i, s] {
      if (remplissage_ || !modele_) return;
      toucher();
      const char* p[] = {"G", "C", "D"};
      const int j = (i == 0 ? ComboPosition1 : ComboPosition2).indice();
      // List positions 0, 1 and 2 store G, C and D; no selection (-1) is clamped to G.
      // remplir_bannieres reads the same letters back.
      put_prop(modele_, StrToChaine(p[std::clamp(j, 0, 2)]), StrToSym("posiBanniere" + s));
      relayout();
    };
    PanelBannieres.ajouter(*tailles[i]);
    tailles[i]->fixer_limites(198, y, 70, 24);
    tailles[i]->fixer_liste_seule(true);
    tailles[i]->sur_changement = [this, i, s] {
      if (remplissage_ || !modele_) return;
      toucher();
      const bool cent = (i == 0 ? ComboTQ1 : ComboTQ2).indice() == 1;
      put_prop(modele_, StrToChaine(cent ? "1" : "0"), StrToSym("TqBanniere" + s));
      relayout();
    };
    PanelBannieres.ajouter(*blancs[i]);
    blancs[i]->fixer_limites(270, y, 56, 24);
    blancs[i]->sur_clic = [this, i, s] {
      if (remplissage_ || !modele_) return;
      toucher();
      const bool blanc = (i == 0 ? CheckBlanc1 : CheckBlanc2).coche();
      put_prop(modele_, blanc ? sym_vrai() : sym_faux(), StrToSym("blancBanniere" + s));
      relayout();
    };
  }
}

// Stamps the time of the latest user action, in clock milliseconds.
void TFicheReglageDoc::toucher() { derniere_utilisation = horloge().millisecondes(); }

// When the window was opened without printing, changes go to the model and the engine's page is
// not laid out again.
void TFicheReglageDoc::relayout() {
  if (avec_impression_) m_.reinitialise_et_meme_page();
}

// Shows the window for one model. remplissage_ must be raised before the first control is filled
// and lowered before the window is shown, or the user's own changes would be ignored.
void TFicheReglageDoc::afficher_reglages(Alo* modele, bool avec_impression) {
  remplissage_ = true;
  modele_ = modele;
  avec_impression_ = avec_impression;
  occupe = false;
  fixer_legende(texte_maj("reglages"));
  SpeedBtnEntete.fixer_legende(texte_maj("entete"));
  SpeedButtonFermer.fixer_legende(texte_maj("fermer"));
  SpeedPolice.fixer_legende(texte_maj("police"));
  SpeedButtonRubriques.fixer_legende(texte_maj("rub_a_imp"));
  SpeedCouleur.fixer_legende(texte_maj("couleur"));
  LabelInterligne.fixer_legende(texte_maj("interligne"));
  LabelSousTitres.fixer_legende(texte_maj("taille_noms_tableaux"));
  LabelMargeHaute.fixer_legende(texte_maj("margehaute"));
  LabelMargeBasse.fixer_legende(texte_maj("margeBasse"));
  for (BoutonRapide* b : {&BtnInterligne, &BtnSousTitre, &SpeedBtnMargeHaute, &SpeedBtnMargeBasse})
    b->fixer_legende(texte_maj("appliquer"));
  CheckCacherSousTitre.fixer_legende(texte_maj("cacher_soustitre"));
  CheckCacherNomsChamps.fixer_legende(texte_maj("cacher_noms_champs"));
  SpeedBtnEntete.fixer_visible(avec_impression);
  Panel_imp.fixer_visible(avec_impression);
  SpeedButtonFermer.fixer_visible(!avec_impression);
  if (avec_impression) {
    RadioGroupAjustement.fixer_legende(texte("ajuste_col"));
    RadioGroupAjustement.vider();
    for (const char* c : {"pas_ajuste_auto", "ajuste_auto_sauf", "ajuste_auto"})
      RadioGroupAjustement.ajouter_element(texte(c));
    RadioGroupAjustement.fixer_indice(m_.ajustement);
    RadioGroupAjustement.fixer_visible(!mode_diapo());
    // A missing property leaves the box unticked: only a stored false means the subtitle is
    // hidden.
    CheckCacherSousTitre.fixer_coche(get_prop(modele, sym("sous_titre_coche")) == sym_faux());
    CheckCacherNomsChamps.fixer_coche(get_prop(modele, sym("cacher_noms_champs")) != nullptr);
    CheckCacherSousTitre.fixer_visible(mode_diapo());
    CheckCacherNomsChamps.fixer_visible(mode_diapo());
    SpeedCouleur.fixer_visible(mode_diapo());
    LabelSousTitres.fixer_visible(mode_diapo());
    EditSousTitres.fixer_visible(mode_diapo());
    BtnSousTitre.fixer_visible(mode_diapo());
    // The line spacing is a factor shown as a percentage and rounded: 1.5 shows 150. The margins
    // are shown at ten times their stored value and cut to a whole number; the tiny addition keeps
    // a product such as 6.9999999 from showing 6 instead of 7.
    EditInterligne.fixer_saisie(std::to_string(static_cast<int>(m_.interligne * 100 + 0.5)));
    EditSousTitres.fixer_saisie(std::to_string(m_.taille_sous_titre));
    EditMargeHaute.fixer_saisie(std::to_string(static_cast<int>(m_.marge_haute * 10 + 1e-6)));
    EditMargeBasse.fixer_saisie(std::to_string(static_cast<int>(m_.marge_basse * 10 + 1e-6)));
  }
  remplir_bannieres();
  // Must follow remplir_bannieres, which sets the visibility of these same second-row controls
  // from the model.
  const bool deux_rangs = !(avec_impression && mode_diapo());
  CheckBoxBanniere2.fixer_visible(deux_rangs);
  if (!deux_rangs) {
    ComboPosition2.fixer_visible(false);
    ComboTQ2.fixer_visible(false);
    CheckBlanc2.fixer_visible(false);
  }
  remplissage_ = false;
  toucher();
  montrer();
}

// Brings both rows in line with the model. Callers raise remplissage_ around it, because it
// changes lists and boxes that have handlers.
void TFicheReglageDoc::remplir_bannieres() {
  CaseACocher* cases[] = {&CheckBoxBanniere1, &CheckBoxBanniere2};
  ListeDeroulante* positions[] = {&ComboPosition1, &ComboPosition2};
  ListeDeroulante* tailles[] = {&ComboTQ1, &ComboTQ2};
  CaseACocher* blancs[] = {&CheckBlanc1, &CheckBlanc2};
  for (int i = 0; i < 2; ++i) {
    const std::string s = std::to_string(i + 1);
    cases[i]->fixer_legende(texte_maj("banniere") + " (" + texte(i == 0 ? "haut" : "bas") + ")");
    const bool mise =
        !get_prop_texte(modele_, sym(i == 0 ? "banniereHaute" : "banniereBasse")).empty();
    cases[i]->fixer_coche(mise);
    positions[i]->vider();
    for (const char* c : {"gauche", "centre", "droite"}) positions[i]->ajouter_element(texte(c));
    const std::string p = get_prop_texte(modele_, StrToSym("posiBanniere" + s));
    // A missing or unknown letter falls back to the centre.
    positions[i]->fixer_indice(p == "G" ? 0 : p == "D" ? 2 : 1);
    tailles[i]->vider();
    tailles[i]->ajouter_element(texte("automatique"));
    tailles[i]->ajouter_element("100%");
    tailles[i]->fixer_indice(get_prop_texte(modele_, StrToSym("TqBanniere" + s)) == "1" ? 1 : 0);
    blancs[i]->fixer_legende(texte("blanc"));
    // The white band is on unless false is stored. Its box is seen only in slide mode, and only
    // when a banner is set.
    blancs[i]->fixer_coche(get_prop(modele_, StrToSym("blancBanniere" + s)) != sym_faux());
    positions[i]->fixer_visible(mise);
    tailles[i]->fixer_visible(mise);
    blancs[i]->fixer_visible(mise && mode_diapo());
  }
}

// Sets or removes banner n, 1 for the top and 2 for the bottom. An empty text stored in the model
// means no banner.
void TFicheReglageDoc::banniere_cliquee(int n) {
  if (remplissage_ || !modele_) return;
  toucher();
  Symbole* cle = sym(n == 1 ? "banniereHaute" : "banniereBasse");
  occupe = true;
  const std::string choisi = choisir_banniere(get_prop_texte(modele_, cle));
  occupe = false;
  put_prop(modele_, StrToChaine(choisi), cle);
  // The click has already changed the box, so it is refilled from the model: after a cancelled
  // choice the tick disappears again.
  remplissage_ = true;
  remplir_bannieres();
  remplissage_ = false;
  relayout();
}

// The percentage is held to 30..300 and written back, so typing 20 leaves 30 in the field, even
// when there is no document window to apply it to.
void TFicheReglageDoc::appliquer_interligne() {
  toucher();
  const int p = nombre_saisi(EditInterligne.saisie(), 30, 300);
  if (Tfiche_imp* f = fenetre_documents(); f && avec_impression_) f->changer_interligne_pct(p);
  EditInterligne.fixer_saisie(std::to_string(p));
}

// Accepts sizes from 5 to 200. The size is kept in the engine, not in the model, and is followed
// by a full reinitialise instead of relayout.
void TFicheReglageDoc::appliquer_sous_titre() {
  toucher();
  const int n = nombre_saisi(EditSousTitres.saisie(), 5, 200);
  if (avec_impression_) {
    m_.taille_sous_titre = n;
    m_.reinitialise();
  }
  EditSousTitres.fixer_saisie(std::to_string(n));
}

// Takes 0 to 100 and stores a tenth of it: 15 typed becomes 1.5, the reverse of the conversion in
// afficher_reglages. The format is saved before the page is laid out again.
void TFicheReglageDoc::appliquer_marge(bool haute) {
  toucher();
  ZoneSaisie& e = haute ? EditMargeHaute : EditMargeBasse;
  const int mm = nombre_saisi(e.saisie(), 0, 100);
  (haute ? m_.marge_haute : m_.marge_basse) = mm / 10.0;
  if (Tfiche_imp* f = fenetre_documents(); f && avec_impression_) f->enregistrer_format();
  relayout();
  e.fixer_saisie(std::to_string(mm));
}

// Made on first use with the shared engine and never deleted, so no destructor runs for it at
// exit.
TFicheReglageDoc& fenetre_reglages() {
  static TFicheReglageDoc* f = new TFicheReglageDoc(moteur_documents());
  return *f;
}

}  // namespace valdore
