/*
 * Two modal dialogs edit the options of a table document held as properties of a model: one picks
 * the tables to draw and what goes with them, the other a table and a range of its matches. Each
 * opening copies the model into the controls, applies the display rules, runs modally, and copies
 * the controls back only after OK. The lists show texts, so a parallel vector of names turns an
 * item index back into a table. Both dialogs are single instances reused from one opening to the
 * next, hence the refilling at each start. The last function plugs them into the table documents.
 */
#include "tables/windows/table_document_options.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/windows/pool_document_options.h"
#include "tables/table_documents.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <cstdlib>

namespace valdore {

namespace {

// Brings a table name read from the model to a symbol: a symbol passes as it is, any other value
// goes through its trimmed lower-case text. The lists are searched by pointer, so a name left as
// text would not be found in them.
Alo* nom_de(Alo* v) {
  if (!v) return nullptr;
  return est_symbole(v) ? v : StrToSym(minuscule_trim(AloToTexte(v)));
}

std::string texte_tableau(Alo* nom) {
  return "(" + majuscules(AloToStr(nom)) + ") " + nom_phase_tableau(nom) + " (" +
         texte(AloToStr(etat_tableau(nom))) + ")";
}

// Gives 0 for a field not yet created, an empty one or one that does not begin with a number.
// Callers raise the result to their own minimum, so "abc" in the number of matches is stored as 1.
int entier(const std::unique_ptr<Tedit_entier>& e) {
  return e ? std::atoi(trim_espaces(e->saisie()).c_str()) : 0;
}

// False becomes a null property rather than a false value, because the boxes are restored by
// testing whether the property is null.
Alo* oui(bool b) { return b ? static_cast<Alo*>(sym_vrai()) : nullptr; }

// The modal results set here are what the openings compare with after montrer_modal; the OK button
// is also the default one and the other the cancel one.
void preparer_bouton(BoutonCommande& ok, BoutonCommande& annuler) {
  ok.fixer_defaut(true);
  ok.resultat_modal = resultats::ok;
  annuler.fixer_annulation(true);
  annuler.resultat_modal = resultats::annuler;
}

// Needs both a model and an installed header drawer. The model is null outside an opening, so a
// repaint at that time draws no header.
void dessiner(Canevas& c, Alo* m) {
  if (m && entete_dialogues_poules().dessiner) entete_dialogues_poules().dessiner(c, m);
}
// The image is redrawn after the editor returns, so that header lines changed there show at once;
// it is redrawn even when nothing could be edited.
void editer(Alo* m, BoiteDessin& image) {
  if (m && entete_dialogues_poules().editer) entete_dialogues_poules().editer(m);
  image.redessiner();
}

}  // namespace

// ---------------------------------------------------------------------------------------

TChoixTableauFiche::TChoixTableauFiche() : Fiche("TChoixTableauFiche") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(620, 470);
  Label2.fixer_position(10, 10);
  ComboTableau.fixer_limites(10, 28, 330, 23);
  ComboTableau.fixer_liste_seule(true);
  // The controls that appear and disappear together share a panel, so the rules below switch one
  // panel instead of several controls. Positions inside a panel count from its corner:
  // ComboTableauGauche at 18, in PanelTabGauche at 44, in PanelPlus at 216, stands at 278 in the
  // form.
  PanelJusqua.fixer_limites(0, 56, 350, 28);
  Label3.fixer_position(10, 6);
  ComboTabFinal.fixer_limites(80, 2, 260, 23);
  ComboTabFinal.fixer_liste_seule(true);
  PanelJusqua.ajouter(Label3);
  PanelJusqua.ajouter(ComboTabFinal);
  CheckBoxArbitres.fixer_limites(10, 90, 330, 20);
  CheckNomSur10.fixer_limites(10, 110, 330, 20);
  CheckBoxNom.fixer_limites(10, 130, 330, 20);
  CheckBox2lignes.fixer_limites(10, 150, 330, 20);
  PanelPistes.fixer_limites(0, 170, 350, 44);
  CheckBoxPistes.fixer_limites(10, 2, 330, 20);
  CheckBoxPistesToutes.fixer_limites(10, 22, 330, 20);
  PanelPistes.ajouter(CheckBoxPistes);
  PanelPistes.ajouter(CheckBoxPistesToutes);
  PanelPlus.fixer_limites(0, 216, 350, 130);
  CheckBoxBattus.fixer_limites(10, 2, 330, 20);
  CheckBoxAutreTabGauche.fixer_limites(10, 22, 330, 20);
  PanelTabGauche.fixer_limites(0, 44, 350, 44);
  Label5.fixer_position(10, 0);
  ComboTableauGauche.fixer_limites(10, 18, 330, 23);
  ComboTableauGauche.fixer_liste_seule(true);
  PanelTabGauche.ajouter(Label5);
  PanelTabGauche.ajouter(ComboTableauGauche);
  PanelGaucheJusqua.fixer_limites(0, 90, 350, 28);
  Label4.fixer_position(10, 6);
  ComboTabFinalGauche.fixer_limites(80, 2, 260, 23);
  ComboTabFinalGauche.fixer_liste_seule(true);
  PanelGaucheJusqua.ajouter(Label4);
  PanelGaucheJusqua.ajouter(ComboTabFinalGauche);
  for (Controle* c : std::initializer_list<Controle*>{&CheckBoxBattus, &CheckBoxAutreTabGauche,
                                                      &PanelTabGauche, &PanelGaucheJusqua})
    PanelPlus.ajouter(*c);
  Image1.fixer_limites(360, 10, 250, 100);
  BtnModifTourPoules.fixer_limites(360, 114, 250, 25);
  PanelDiapo.fixer_limites(360, 146, 260, 240);
  LabelNbMatchs.fixer_position(0, 4);
  CheckBoxUneZone.fixer_limites(0, 28, 250, 20);
  LabelNuZone.fixer_position(0, 54);
  CheckBoxClas.fixer_limites(0, 80, 250, 20);
  PanelClasmt.fixer_limites(0, 102, 260, 110);
  LabelJusquauRang.fixer_position(0, 4);
  LabelNbLignes.fixer_position(0, 30);
  CheckSousTitre.fixer_limites(0, 56, 250, 20);
  CheckNomsChamps.fixer_limites(0, 78, 250, 20);
  for (Controle* c : std::initializer_list<Controle*>{&LabelJusquauRang, &LabelNbLignes,
                                                      &CheckSousTitre, &CheckNomsChamps})
    PanelClasmt.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{&LabelNbMatchs, &CheckBoxUneZone,
                                                      &LabelNuZone, &CheckBoxClas, &PanelClasmt})
    PanelDiapo.ajouter(*c);
  Button1.fixer_limites(440, 435, 80, 25);
  Button2.fixer_limites(530, 435, 80, 25);
  preparer_bouton(Button1, Button2);
  for (Controle* c : std::initializer_list<Controle*>{
           &Label2, &ComboTableau, &PanelJusqua, &CheckBoxArbitres, &CheckNomSur10, &CheckBoxNom,
           &CheckBox2lignes, &PanelPistes, &PanelPlus, &Image1, &BtnModifTourPoules, &PanelDiapo,
           &Button1, &Button2})
    ajouter(*c);
  // While attache_ is false the lists are being filled by choisir, and a change must not overwrite
  // the names just read from the model. An index outside the names, such as -1 for no selection,
  // gives no table, and the list of end tables is then emptied.
  ComboTableau.sur_changement = [this] {
    if (!attache_) return;
    const int i = ComboTableau.indice();
    choisi_ = i >= 0 && i < static_cast<int>(noms_tableaux.size())
                  ? noms_tableaux[static_cast<size_t>(i)]
                  : nullptr;
    nouveau_tableau(true);
  };
  ComboTabFinal.sur_changement = [this] {
    const int i = ComboTabFinal.indice();
    if (attache_ && i >= 0 && i < static_cast<int>(noms_fin.size()))
      fin_ = noms_fin[static_cast<size_t>(i)];
  };
  ComboTableauGauche.sur_changement = [this] {
    if (!attache_) return;
    const int i = ComboTableauGauche.indice();
    gauche_ = i >= 0 && i < static_cast<int>(noms_gauche.size())
                  ? noms_gauche[static_cast<size_t>(i)]
                  : nullptr;
    // The former end belongs to the series of the former left table; once cleared, the second
    // table from the new one is proposed, or the only one there is.
    fin_gauche_ = nullptr;
    remplir_jusqua(ComboTabFinalGauche, noms_fin_gauche, gauche_, 2, fin_gauche_);
  };
  ComboTabFinalGauche.sur_changement = [this] {
    const int i = ComboTabFinalGauche.indice();
    if (attache_ && i >= 0 && i < static_cast<int>(noms_fin_gauche.size()))
      fin_gauche_ = noms_fin_gauche[static_cast<size_t>(i)];
  };
  CheckBoxArbitres.sur_clic = [this] { regle_arbitres(); };
  CheckBoxUneZone.sur_clic = [this] { regle_arbitres(); };
  CheckBoxBattus.sur_clic = [this] { regle_battus(true); };
  CheckBoxAutreTabGauche.sur_clic = [this] { regle_autre_gauche(true); };
  // This box and the next exclude each other, but both may be unticked. Each acts only when it
  // becomes ticked, so unticking one leaves the other alone.
  CheckBoxPistes.sur_clic = [this] {
    if (CheckBoxPistes.coche()) CheckBoxPistesToutes.fixer_coche(false);
  };
  CheckBoxPistesToutes.sur_clic = [this] {
    if (CheckBoxPistesToutes.coche()) CheckBoxPistes.fixer_coche(false);
  };
  CheckBoxClas.sur_clic = [this] { PanelClasmt.fixer_visible(CheckBoxClas.coche()); };
  Image1.sur_dessin = [this](Canevas& c) { dessiner(c, modele_); };
  BtnModifTourPoules.sur_clic = [this] { editer(modele_, Image1); };
}

// Fills a list with the active tables that have a state, keeping noms[i] as the name of item i. On
// entry choisi is the wanted table; on return it is the selected one, the first item when the
// wanted one is absent, or null for an empty list. A replacement leaves trouve false, which is how
// the caller learns of it.
void TChoixTableauFiche::remplir_tableaux(ListeDeroulante& boite, std::vector<Alo*>& noms,
                                          bool avec_battus, bool& trouve, Alo*& choisi) {
  boite.vider();
  noms.clear();
  trouve = false;
  // The limit counts the tables listed in one series, not in the whole list, since the count
  // restarts whenever the series changes. This relies on tables of a series following one another
  // in the active tables.
  const int limite = avec_tableaux_par_niveau() ? nb_niveaux_tableaux() : 100;
  Alo* suite_courante = nullptr;
  int compte = 0;
  bool premier_de_suite = true;
  for (Alo* nom : tableaux_actifs()) {
    Alo* suite = suite_du_nom_tableau(nom);
    if (suite != suite_courante) {
      suite_courante = suite;
      compte = 0;
      premier_de_suite = true;
    }
    if (compte >= limite) continue;
    // The losers' mark is tested first, then natural progression, then the first place in the
    // series, so a first table that is also linked to a losers' table shows "<<< " and not "+++ ".
    std::string prefixe = premier_tableau_des_battus(nom) ? "<<< "
                          : suite_naturelle(nom)          ? "------ "
                          : premier_de_suite              ? "+++ "
                                                          : "       ";
    premier_de_suite = false;
    // A table without a state is left out and not counted. With a limit of 2, a series whose first
    // table has no state still lists its second and third.
    if (!etat_tableau(nom)) continue;
    boite.ajouter_element(prefixe + texte_tableau(nom));
    noms.push_back(nom);
    ++compte;
  }
  auto it = std::find(noms.begin(), noms.end(), choisi);
  if (choisi && it != noms.end()) {
    trouve = true;
    boite.fixer_indice(static_cast<int>(it - noms.begin()));
  } else if (!noms.empty()) {
    boite.fixer_indice(0);
    choisi = noms.front();
  } else {
    boite.fixer_indice(-1);
    choisi = nullptr;
  }
  // Only the main list governs the losers' box, which makes sense just for a table that has a
  // losers' table; the left list passes false and leaves the box untouched.
  if (avec_battus) {
    const bool b = choisi && premier_tableau_des_battus(choisi);
    CheckBoxBattus.fixer_actif(b);
    if (!b) CheckBoxBattus.fixer_coche(false);
  }
}

// Lists the tables that can end the run starting at tableau, with noms in item order as above. An
// end still present in the list is kept; otherwise the k-th item is selected and written to fin. A
// null tableau gives an empty list and a null end.
void TChoixTableauFiche::remplir_jusqua(ListeDeroulante& boite, std::vector<Alo*>& noms,
                                        Alo* tableau, int k, Alo*& fin) {
  boite.vider();
  noms.clear();
  if (tableau) {
    int compte = 0;
    const int limite = avec_tableaux_par_niveau() ? nb_niveaux_tableaux() : 1000;
    for (Alo* t : suite_depuis_tableau(tableau)) {
      if (!etat_tableau(t) || compte >= limite) continue;
      boite.ajouter_element(texte_tableau(t));
      noms.push_back(t);
      ++compte;
    }
  }
  auto it = std::find(noms.begin(), noms.end(), fin);
  if (fin && it != noms.end()) {
    boite.fixer_indice(static_cast<int>(it - noms.begin()));
  } else if (!noms.empty()) {
    // The position k counts from 1 and is cut to the length of the list: k = 3 selects index 2
    // among five tables, but index 1 when there are only two. It must be at least 1, or the index
    // would be negative.
    const int i = std::min(static_cast<int>(noms.size()), k) - 1;
    boite.fixer_indice(i);
    fin = noms[static_cast<size_t>(i)];
  } else {
    boite.fixer_indice(-1);
    fin = nullptr;
  }
}

// Sets which panels show from the referees and zone boxes. With referees a single table is drawn,
// so neither an end nor a left table is offered; a zone keeps the end but removes the left side.
// The number of matches shows in slide mode or for a zone, the zone number for a zone only.
void TChoixTableauFiche::regle_arbitres() {
  const bool arbitres = CheckBoxArbitres.coche(), zone = CheckBoxUneZone.coche();
  PanelJusqua.fixer_visible(!arbitres);
  PanelPlus.fixer_visible(!arbitres && !zone);
  const bool diapo = mode_diapo();
  LabelNbMatchs.fixer_visible(diapo || zone);
  // The number fields are created by the first choisir, hence the tests for null here.
  if (EditNbMatchs) EditNbMatchs->fixer_visible(diapo || zone);
  LabelNuZone.fixer_visible(zone);
  if (EditNuZone) EditNuZone->fixer_visible(zone);
}

// Applied after another first table is chosen. The old end is dropped and the third table of the
// run proposed, where the opening proposes the second.
void TChoixTableauFiche::nouveau_tableau(bool) {
  fin_ = nullptr;
  remplir_jusqua(ComboTabFinal, noms_fin, choisi_, 3, fin_);
  // The losers' table depends on the first table, so the tick does not survive a change. The left
  // names may remain, but choisir stores them only when one of the two left boxes is ticked.
  CheckBoxBattus.fixer_coche(false);
  PanelGaucheJusqua.fixer_visible(CheckBoxAutreTabGauche.coche());
  const bool b = choisi_ && premier_tableau_des_battus(choisi_);
  CheckBoxBattus.fixer_actif(b);
}

// The losers' table is worked out from the first table, so its own list stays hidden and only the
// end of its run is offered. A click passes true and forgets the previous left end; the opening
// passes false to keep the end read from the model.
void TChoixTableauFiche::regle_battus(bool par_utilisateur) {
  if (CheckBoxBattus.coche()) {
    CheckBoxAutreTabGauche.fixer_coche(false);
    PanelTabGauche.fixer_visible(false);
    Alo* battus = choisi_ ? premier_tableau_des_battus(choisi_) : nullptr;
    PanelGaucheJusqua.fixer_visible(battus != nullptr);
    if (battus) {
      gauche_ = battus;
      if (par_utilisateur) fin_gauche_ = nullptr;
      remplir_jusqua(ComboTabFinalGauche, noms_fin_gauche, gauche_, 2, fin_gauche_);
    }
  } else if (!CheckBoxAutreTabGauche.coche()) {
    gauche_ = fin_gauche_ = nullptr;
    PanelGaucheJusqua.fixer_visible(false);
  }
}

// Counterpart of regle_battus for a left table picked by hand: ticking it unticks the losers' box.
// The left table is taken from the current selection of its list, so that list must be filled
// before this runs.
void TChoixTableauFiche::regle_autre_gauche(bool par_utilisateur) {
  const bool autre = CheckBoxAutreTabGauche.coche();
  if (autre) CheckBoxBattus.fixer_coche(false);
  PanelTabGauche.fixer_visible(autre);
  PanelGaucheJusqua.fixer_visible(autre);
  if (!autre) {
    // If the losers' box is ticked, the left names are its own and must stay.
    if (!CheckBoxBattus.coche()) gauche_ = fin_gauche_ = nullptr;
    return;
  }
  const int i = ComboTableauGauche.indice();
  gauche_ = i >= 0 && i < static_cast<int>(noms_gauche.size()) ? noms_gauche[static_cast<size_t>(i)]
                                                               : nullptr;
  if (par_utilisateur) fin_gauche_ = nullptr;
  remplir_jusqua(ComboTabFinalGauche, noms_fin_gauche, gauche_, 2, fin_gauche_);
}

// Runs in three stages: model to controls, modal display, controls to model. The rules are called
// by hand during the first stage because the list handlers are held off by attache_.
bool TChoixTableauFiche::choisir(Alo* m, bool depuis_arbitrage) {
  if (!m) return false;
  // Created at the first opening and kept for the next ones. They must exist before the captions
  // and values below, which use them without a test.
  if (!EditNbMatchs) {
    EditNbMatchs = creer_edit_entier(this);
    EditNuZone = creer_edit_entier(this);
    EditJusquauRang = creer_edit_entier(this);
    EditNbLignes = creer_edit_entier(this);
    PanelDiapo.ajouter(*EditNbMatchs);
    PanelDiapo.ajouter(*EditNuZone);
    PanelClasmt.ajouter(*EditJusquauRang);
    PanelClasmt.ajouter(*EditNbLignes);
  }
  attache_ = false;
  // The image and the header button reach the model through this field, so it is set before the
  // dialog shows and cleared as soon as it closes.
  modele_ = m;
  // Written before the dialog shows, so it remains after a cancel; an existing value is kept.
  if (!get_prop(m, sym("n_lignes"))) put_prop(m, IntToEnt(1), sym("n_lignes"));
  const bool diapo = mode_diapo(), individuelle = est_individuelle();
  fixer_legende(texte_maj("choix_tableau"));
  Label2.fixer_legende(texte_maj("choix_tableau"));
  Label5.fixer_legende(texte_maj("choix_tableau"));
  Label3.fixer_legende(texte_maj("jusqua"));
  Label4.fixer_legende(texte_maj("jusqua"));
  CheckBoxArbitres.fixer_legende(texte_maj("avec_arbi"));
  CheckNomSur10.fixer_legende(texte_maj("useNomsCourts"));
  CheckBoxNom.fixer_legende(texte_maj("avec_nom_tab"));
  CheckBox2lignes.fixer_legende(texte_maj("sur2lignes"));
  CheckBoxPistes.fixer_legende(texte_maj("avec_pistes_heures_prets"));
  CheckBoxPistesToutes.fixer_legende(texte_maj("avec_pistes_heures"));
  CheckBoxBattus.fixer_legende(texte_maj("battus_a_gauche"));
  CheckBoxAutreTabGauche.fixer_legende(texte_maj("autre_tab_a_gauche"));
  LabelNbMatchs.fixer_legende(
      premiere_majuscule(message_args("nombre_de", {StrToChaine(texte("matchs"))})) +
      " (1 2 4 8 16...)");
  CheckBoxUneZone.fixer_legende(texte_maj(diapo ? "sans_defilement" : "partie_tableau"));
  LabelNuZone.fixer_legende(texte_maj("zone"));
  CheckBoxClas.fixer_legende(texte_maj("avec_classement"));
  LabelJusquauRang.fixer_legende(texte_maj("jusquAuRang"));
  LabelNbLignes.fixer_legende(texte_maj("nb_ligne_pp"));
  CheckSousTitre.fixer_legende(texte_maj("avec_soustitre"));
  CheckNomsChamps.fixer_legende(texte_maj("avec_noms_champs"));
  BtnModifTourPoules.fixer_legende(texte_maj("entete"));
  Button1.fixer_legende(texte_maj("ok"));
  Button2.fixer_legende(texte_maj("annuler"));
  // The fields are placed after the captions are set, because each stands 10 to the right of its
  // label, whose width depends on the text.
  EditNbMatchs->fixer_limites(LabelNbMatchs.droite() + 10, 2, 40, 18);
  EditNuZone->fixer_limites(LabelNuZone.droite() + 10, 52, 40, 18);
  EditJusquauRang->fixer_limites(LabelJusquauRang.droite() + 10, 2, 40, 18);
  EditNbLignes->fixer_limites(LabelNbLignes.droite() + 10, 28, 40, 18);
  choisi_ = nom_de(get_prop(m, sym("de")));
  fin_ = nom_de(get_prop(m, sym("a")));
  gauche_ = nom_de(get_prop(m, sym("nom_t1_gauche")));
  fin_gauche_ = nom_de(get_prop(m, sym("nom_t2_gauche")));
  CheckBoxArbitres.fixer_coche(depuis_arbitrage || get_prop(m, sym("arbitre")));
  CheckNomSur10.fixer_visible(diapo && individuelle);
  CheckNomSur10.fixer_coche(get_prop(m, sym("NomSur10")) != nullptr);
  // One property holds both boxes: 1 ticks the first, 2 the second, and another value neither.
  const int piste = get_prop_entier(m, sym("piste"));
  CheckBoxPistes.fixer_coche(piste == 1);
  CheckBoxPistesToutes.fixer_coche(piste == 2);
  CheckBoxNom.fixer_coche(get_prop(m, sym("avec_nom")) != nullptr);
  CheckBox2lignes.fixer_coche(get_prop(m, sym("sur2lignes")) != nullptr);
  CheckBoxAutreTabGauche.fixer_coche(get_prop(m, sym("avec_gauche")) != nullptr);
  CheckBoxBattus.fixer_coche(get_prop(m, sym("avec_battus")) != nullptr);
  CheckBoxUneZone.fixer_coche(get_prop(m, sym("uneZone")) != nullptr);
  // Zero, as for a model never filled, shows a default instead: 4 matches here, rank 1000 below.
  // The number of lines is shown as at least 1.
  const int nb = get_prop_entier(m, sym("NombreMatches"));
  EditNbMatchs->fixer_saisie(std::to_string(nb == 0 ? 4 : nb));
  EditNuZone->fixer_saisie(std::to_string(get_prop_entier(m, sym("NumeroPage"))));
  const int rang = get_prop_entier(m, sym("jusquauRang"));
  EditJusquauRang->fixer_saisie(std::to_string(rang == 0 ? 1000 : rang));
  EditNbLignes->fixer_saisie(std::to_string(std::max(1, get_prop_entier(m, sym("lignes")))));
  CheckBoxClas.fixer_visible(diapo);
  // The ranking has no flag of its own on reading: a number of lines above 0 means it is wanted.
  // This is why 0 lines are stored when the box is unticked.
  CheckBoxClas.fixer_coche(get_prop_entier(m, sym("lignes")) > 0);
  PanelClasmt.fixer_visible(CheckBoxClas.coche());
  CheckSousTitre.fixer_coche(get_prop(m, sym("sous_titre")) != nullptr);
  CheckNomsChamps.fixer_coche(get_prop(m, sym("avec_noms_champs")) != nullptr);
  bool trouve = false;
  remplir_tableaux(ComboTableau, noms_tableaux, true, trouve, choisi_);
  // The table of the model is no longer in the list and another has taken its place, so the
  // options tied to it, namely its end, the referees and the left side, are dropped. Referees stay
  // ticked if the opening asks for them.
  if (!trouve) {
    fin_ = nullptr;
    CheckBoxArbitres.fixer_coche(depuis_arbitrage);
    CheckBoxBattus.fixer_coche(false);
    CheckBoxAutreTabGauche.fixer_coche(false);
  }
  remplir_jusqua(ComboTabFinal, noms_fin, choisi_, 2, fin_);
  bool trouve_gauche = false;
  // A copy is passed because the filling replaces an absent table by the first item; gauche_ must
  // not silently take that value and is cleared below instead.
  Alo* gauche = gauche_;
  remplir_tableaux(ComboTableauGauche, noms_gauche, false, trouve_gauche, gauche);
  if (!trouve_gauche) {
    gauche_ = fin_gauche_ = nullptr;
  }
  // Both panels are hidden first, then the rule of the ticked box shows what it needs. The losers'
  // box is tested first and so prevails if the model has both.
  PanelTabGauche.fixer_visible(false);
  PanelGaucheJusqua.fixer_visible(false);
  if (CheckBoxBattus.coche())
    regle_battus(false);
  else if (CheckBoxAutreTabGauche.coche())
    regle_autre_gauche(false);
  // From here on a change in the lists comes from the user and is taken into account.
  attache_ = true;
  regle_arbitres();
  Image1.redessiner();
  const bool ok = montrer_modal() == resultats::ok;
  attache_ = false;
  modele_ = nullptr;
  if (!ok) return false;
  const bool arbitres = CheckBoxArbitres.coche(), zone = CheckBoxUneZone.coche();
  int p = CheckBoxPistes.coche() ? 1 : CheckBoxPistesToutes.coche() ? 2 : 0;
  // The typed number counts only in slide mode or for a zone; otherwise 1000 is stored. The next
  // opening shows that stored value in the field.
  put_prop(m, IntToEnt(zone || diapo ? std::max(1, entier(EditNbMatchs)) : 1000),
           sym("NombreMatches"));
  put_prop(m, IntToEnt(zone ? std::max(1, entier(EditNuZone)) : 1), sym("NumeroPage"));
  Alo* a = fin_;
  Alo *g1 = nullptr, *g2 = nullptr;
  bool battus = false, autre = false;
  // Starts from the values of the model, so that with referees the ranking settings are written
  // back unchanged.
  int lignes = get_prop_entier(m, sym("lignes")), jusqua = get_prop_entier(m, sym("jusquauRang"));
  // With referees the run ends at its first table and piste is forced to 1 whatever the boxes say,
  // while the left side is stored as absent.
  if (arbitres) {
    a = choisi_;
    p = 1;
  } else {
    battus = CheckBoxBattus.coche();
    autre = CheckBoxAutreTabGauche.coche();
    // With a zone the two left names are stored as null, although the flags still record the
    // ticked box.
    if ((battus || autre) && !zone) {
      g1 = gauche_;
      g2 = fin_gauche_;
    }
    if (CheckBoxClas.coche()) {
      // Lower bounds of 1 line and rank 4: a typed rank of 2 is stored as 4, and so is an empty
      // field, which reads as 0.
      lignes = std::max(1, entier(EditNbLignes));
      jusqua = std::max(4, entier(EditJusquauRang));
    } else {
      lignes = jusqua = 0;
    }
  }
  put_prop(m, choisi_, sym("de"));
  put_prop(m, a, sym("a"));
  put_prop(m, g1, sym("nom_t1_gauche"));
  put_prop(m, g2, sym("nom_t2_gauche"));
  put_prop(m, oui(battus), sym("avec_battus"));
  put_prop(m, oui(autre), sym("avec_gauche"));
  put_prop(m, oui(arbitres), sym("arbitre"));
  // Written only when the box was visible, so a choice made in slide mode for an individual event
  // survives an opening in another mode.
  if (diapo && individuelle) put_prop(m, oui(CheckNomSur10.coche()), sym("NomSur10"));
  put_prop(m, IntToEnt(p), sym("piste"));
  put_prop(m, oui(CheckBoxNom.coche()), sym("avec_nom"));
  put_prop(m, oui(CheckBox2lignes.coche()), sym("sur2lignes"));
  put_prop(m, oui(zone), sym("uneZone"));
  put_prop(m, IntToEnt(jusqua), sym("jusquauRang"));
  put_prop(m, IntToEnt(lignes), sym("lignes"));
  // Derived from the number of lines, so the two properties always agree after OK.
  put_prop(m, oui(lignes > 0), sym("avec_clasmt"));
  put_prop(m, oui(CheckSousTitre.coche()), sym("sous_titre"));
  put_prop(m, oui(CheckNomsChamps.coche()), sym("avec_noms_champs"));
  return true;
}

// ---------------------------------------------------------------------------------------

TChoixMatchEquipeFiche::TChoixMatchEquipeFiche() : Fiche("TChoixMatchEquipeFiche") {
  fixer_legende("ChoixMatchEquipeFiche");
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(520, 230);
  PanelGauche.fixer_limites(0, 0, 420, 230);
  PanelHaut.fixer_limites(0, 0, 420, 100);
  Label2.fixer_position(10, 8);
  ComboTableau.fixer_limites(10, 26, 400, 23);
  ComboTableau.fixer_liste_seule(true);
  LabelNumMatchs.fixer_position(10, 60);
  CheckNomSur10.fixer_limites(200, 58, 200, 20);
  for (Controle* c : std::initializer_list<Controle*>{&Label2, &ComboTableau, &LabelNumMatchs,
                                                      &EditNumMatchs, &CheckNomSur10})
    PanelHaut.ajouter(*c);
  PanelNoms.fixer_limites(0, 100, 420, 130);
  Image1.fixer_limites(10, 4, 400, 90);
  BtnModifEntete.fixer_limites(10, 98, 200, 25);
  PanelNoms.ajouter(Image1);
  PanelNoms.ajouter(BtnModifEntete);
  PanelGauche.ajouter(PanelHaut);
  PanelGauche.ajouter(PanelNoms);
  PanelDroit.fixer_limites(420, 0, 100, 230);
  ButtonOK.fixer_limites(10, 10, 80, 25);
  ButtonCancel.fixer_limites(10, 42, 80, 25);
  preparer_bouton(ButtonOK, ButtonCancel);
  PanelDroit.ajouter(ButtonOK);
  PanelDroit.ajouter(ButtonCancel);
  ajouter(PanelGauche);
  ajouter(PanelDroit);
  ComboTableau.sur_changement = [this] { maj_plage_matchs(); };
  Image1.sur_dessin = [this](Canevas& c) { dessiner(c, modele_); };
  BtnModifEntete.sur_clic = [this] { editer(modele_, Image1); };
}

// Proposes the range of matches for the selected table and remembers that table in dernier_. The
// range comes from the model, not from what was typed, so changing table replaces the typed text.
// It needs modele_ to be set.
void TChoixMatchEquipeFiche::maj_plage_matchs() {
  const int i = ComboTableau.indice();
  if (i < 0 || i >= static_cast<int>(noms_tableaux.size())) return;
  dernier_ = noms_tableaux[static_cast<size_t>(i)];
  Alo* t = get_tableau_via_cache(dernier_, 5, "maj_plage_matchs");
  const int n = longueur(matches_tableau(t));
  // The stored bounds are fitted to this table: with 8 matches, 3 to 12 becomes "3-8", and 10 to
  // 12 becomes "8-8". A missing start reads as 0 and becomes 1; a missing end becomes the last
  // match.
  const int de = std::max(1, std::min(n, get_prop_entier(modele_, sym("de"))));
  int a = n;
  if (get_prop(modele_, sym("a")))
    a = std::max(de, std::min(n, get_prop_entier(modele_, sym("a"))));
  EditNumMatchs.fixer_saisie(std::to_string(de) + "-" + std::to_string(a));
}

// Refills the list at each opening, runs the dialog and writes the choice only once the typed
// range has been accepted. Besides a cancel, an empty list of tables or a refused range also
// answers false, with nothing stored but n_lignes.
bool TChoixMatchEquipeFiche::choisir_rencontres(Alo* m) {
  if (!m) return false;
  modele_ = m;
  if (!get_prop(m, sym("n_lignes"))) put_prop(m, IntToEnt(1), sym("n_lignes"));
  fixer_legende(texte_maj("detail_rencontres"));
  Label2.fixer_legende(texte_maj("choix_tableau"));
  LabelNumMatchs.fixer_legende(texte_maj("matchs"));
  EditNumMatchs.fixer_limites(LabelNumMatchs.droite() + 15, 56, 80, 21);
  CheckNomSur10.fixer_legende(texte_maj("useNomsCourts"));
  BtnModifEntete.fixer_legende(texte_maj("entete"));
  ButtonOK.fixer_legende(texte_maj("ok"));
  ButtonCancel.fixer_legende(texte_maj("annuler"));
  CheckNomSur10.fixer_visible(mode_diapo());
  CheckNomSur10.fixer_coche(get_prop(m, sym("nomSur10")) != nullptr);
  ComboTableau.vider();
  noms_tableaux.clear();
  const int limite = avec_tableaux_par_niveau() ? nb_niveaux_tableaux() : 100;
  Alo* suite = nullptr;
  int compte = 0;
  for (Alo* nom : tableaux_actifs()) {
    if (suite_du_nom_tableau(nom) != suite) {
      suite = suite_du_nom_tableau(nom);
      compte = 0;
    }
    // Tables without a state are neither listed nor counted, as in the other dialog, and the count
    // restarts with each series.
    if (!etat_tableau(nom) || compte >= limite) continue;
    ComboTableau.ajouter_element(nom_phase_tableau(nom) + " (" +
                                 texte(AloToStr(etat_tableau(nom))) + ")");
    noms_tableaux.push_back(nom);
    ++compte;
  }
  // The table proposed is the one used last in this dialog, kept in the instance between openings,
  // and not the PoulTab of the model.
  auto it = std::find(noms_tableaux.begin(), noms_tableaux.end(), dernier_);
  if (dernier_ && it != noms_tableaux.end()) {
    ComboTableau.fixer_indice(static_cast<int>(it - noms_tableaux.begin()));
  } else if (!noms_tableaux.empty()) {
    ComboTableau.fixer_indice(0);
  } else {
    ComboTableau.fixer_indice(-1);
    dernier_ = nullptr;
  }
  // Called once the selection is set: it fills the range and, if the first item was taken by
  // default, records it in dernier_. With an empty list it returns at once and dernier_ stays
  // null, which makes OK answer false below.
  maj_plage_matchs();
  Image1.redessiner();
  const bool ok = montrer_modal() == resultats::ok;
  modele_ = nullptr;
  if (!ok || !dernier_) return false;
  Alo* t = get_tableau_via_cache(dernier_, 5, "choisir_rencontres");
  int de = 1, a = 1;
  // The range typed is kept within the table's matches; one that holds none is refused.
  if (!lire_plage_matchs(EditNumMatchs.saisie(), longueur(matches_tableau(t)), de, a)) return false;
  put_prop(m, dernier_, sym("PoulTab"));
  // Here de and a are match numbers, whereas the other dialog stores table names under the same
  // two properties; a model filled by one is not fit for the other.
  put_prop(m, IntToEnt(de), sym("de"));
  put_prop(m, IntToEnt(a), sym("a"));
  put_prop(m, oui(CheckNomSur10.coche()), sym("nomSur10"));
  return true;
}

// Built at the first call and kept until the program ends, so pointers to it stay valid, but its
// fields carry over from one opening to the next. The same holds for the function below.
TChoixTableauFiche& fiche_choix_tableau_document() {
  static TChoixTableauFiche f;
  return f;
}
TChoixMatchEquipeFiche& fiche_choix_match_equipe() {
  static TChoixMatchEquipeFiche f;
  return f;
}

// Takes the current set of dialogs, replaces two entries and installs it again, so the entries
// already there are kept. It must therefore run after whatever installs a whole set. The forms are
// built only when a dialog is first asked for, and options_tableau opens without the referees
// preset.
void installer_dialogues_documents_tableaux_fenetres() {
  DialoguesDocumentsTableaux d = dialogues_documents_tableaux();
  d.options_tableau = [](Alo* m) { return fiche_choix_tableau_document().choisir(m); };
  d.choisir_rencontres = [](Alo* m) { return fiche_choix_match_equipe().choisir_rencontres(m); };
  installer_dialogues_documents_tableaux(std::move(d));
}

}  // namespace valdore
