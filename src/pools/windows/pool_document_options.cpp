/*
 * Runs the two modal option dialogs of the pool documents and keeps the answers as properties of
 * the document's model. A call to lire_options sets the captions, fills the controls from the
 * model, waits in montrer_modal, then writes the answers back: the pools dialog on Cancel too, the
 * sheets dialog only on OK with a valid range. While a dialog is open, modele_ points at the model
 * so that the header picture and buttons can work on it; it goes back to null afterwards. Drawing
 * and editing of the header go through functions stored by installer_entete_dialogues_poules.
 */
#include "pools/windows/pool_document_options.h"

#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"

#include <algorithm>
#include <cstdlib>

namespace valdore {

namespace {

// The rounds a pools document may show: all of them in the tables or finished phase, else
// up to the current one (less one while it is composed).
int dernier_tour_document() {
  // With round 2 current and still being composed the result is 1; with round 1 being composed it
  // is 0, and the round list then stays empty.
  Alo* e = etat_courant();
  if (e == sym("tableaux") || e == sym("termine")) return nb_tours_poules();
  return std::max(0, tour_courant() - (tour_en_composition() ? 1 : 0));
}

// A field not yet created, an empty text or one that doesn't start with a number gives 0; the
// callers raise that to 1.
int entier_champ(const Tedit_entier* e) {
  return e ? std::atoi(trim_espaces(e->saisie()).c_str()) : 0;
}

// Draws nothing when no drawing function is installed or no model is open, so a repaint outside
// lire_options does no harm.
void dessiner(Canevas& c, Alo* modele) {
  if (entete_dialogues_poules().dessiner && modele) entete_dialogues_poules().dessiner(c, modele);
}

// The picture is redrawn after the editor returns, since the editor may have changed the header
// lines it shows.
void editer(Alo* modele, BoiteDessin& image) {
  if (entete_dialogues_poules().editer && modele) entete_dialogues_poules().editer(modele);
  image.redessiner();
}

}  // namespace

void installer_entete_dialogues_poules(EnteteDialogues e) {
  // The flag has to be read before the move on the next line, which may leave e.dessiner empty.
  noter_couture("installer_entete_dialogues_poules", static_cast<bool>(e.dessiner));
  entete_dialogues_poules() = std::move(e);
}

// The variable exists for the side effect of its initializer, which registers the storage before
// main runs.
[[maybe_unused]] const bool instantane_entete_dialogues_poules = enregistrer_instantane_couture(
    "installer_entete_dialogues_poules", instantane_stockage(&entete_dialogues_poules));

EnteteDialogues& entete_dialogues_poules() {
  // A local static is built on first call, so the registration above can take its address during
  // static initialization, whatever the order of the source files.
  static EnteteDialogues e;
  return e;
}

// ---------------------------------------------------------------------------------------

TLirePouClasFiche::TLirePouClasFiche() : Fiche("TLirePouClasFiche") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(470, 330);
  LabelTour.fixer_position(10, 12);
  ComboBoxTourNo.fixer_limites(110, 8, 70, 23);
  ComboBoxTourNo.fixer_liste_seule(true);
  Label1.fixer_position(190, 12);
  LabelPoules.fixer_position(10, 44);
  EditPoules.fixer_limites(110, 40, 100, 21);
  CheckBoxConstituees.fixer_limites(10, 70, 220, 20);
  CheckBoxArbitres.fixer_limites(10, 92, 220, 20);
  CheckNomSur10.fixer_limites(10, 114, 220, 20);
  CheckBoxAvecSousTitre.fixer_limites(10, 136, 220, 20);
  Image1.fixer_limites(240, 40, 220, 90);
  BtnModifTourPoules.fixer_limites(240, 134, 220, 25);
  // PanelBas holds the display station's options and is shown or hidden as a whole. It ends at 165
  // + 120 = 285, above the buttons at 295, and PanelClasmt fills its lower part exactly: 54 + 66 =
  // 120.
  PanelBas.fixer_limites(0, 165, 470, 120);
  LabelNbPoules.fixer_position(10, 8);
  CheckBoxClas.fixer_limites(10, 32, 220, 20);
  PanelClasmt.fixer_limites(0, 54, 470, 66);
  LabelNbLignes.fixer_position(10, 4);
  CheckSousTitre.fixer_limites(10, 24, 220, 20);
  CheckNomsChamps.fixer_limites(10, 44, 220, 20);
  BtnOK.fixer_limites(290, 295, 80, 25);
  BtnAnnuler.fixer_limites(380, 295, 80, 25);
  BtnOK.fixer_defaut(true);
  BtnOK.resultat_modal = resultats::ok;
  BtnAnnuler.fixer_annulation(true);
  BtnAnnuler.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelTour, &ComboBoxTourNo, &Label1, &LabelPoules, &EditPoules, &CheckBoxConstituees,
           &CheckBoxArbitres, &CheckNomSur10, &CheckBoxAvecSousTitre, &Image1, &BtnModifTourPoules,
           &PanelBas, &BtnOK, &BtnAnnuler})
    ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{&LabelNbPoules, &CheckBoxClas, &PanelClasmt})
    PanelBas.ajouter(*c);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelNbLignes, &CheckSousTitre, &CheckNomsChamps})
    PanelClasmt.ajouter(*c);
  // A change made by the user passes true, which also resets the range of pools to the whole of
  // the new round.
  ComboBoxTourNo.sur_changement = [this] { changement_tour(true); };
  CheckBoxConstituees.sur_clic = [this] { changement_tour(true); };
  CheckBoxClas.sur_clic = [this] { PanelClasmt.fixer_visible(CheckBoxClas.coche()); };
  // This box writes to the model at once, while the others wait for the dialog to close; the
  // storing block in lire_options therefore leaves sous_titre_coche alone.
  CheckBoxAvecSousTitre.sur_clic = [this] {
    if (modele_)
      put_prop(modele_, CheckBoxAvecSousTitre.coche() ? sym_vrai() : sym_faux(),
               sym("sous_titre_coche"));
  };
  // The handlers capture this and read modele_ when they fire, so they follow the model of the
  // current call though they are set once.
  Image1.sur_dessin = [this](Canevas& c) { dessiner(c, modele_); };
  BtnModifTourPoules.sur_clic = [this] { editer(modele_, Image1); };
}

int TLirePouClasFiche::tour_choisi() const { return ComboBoxTourNo.indice() + 1; }

// Brings the pool count and the ranking options in line with the chosen round. With
// par_utilisateur false the range already in EditPoules is kept, which lire_options needs after
// restoring it from the model.
void TLirePouClasFiche::changement_tour(bool par_utilisateur) {
  const int tour = tour_choisi();
  const int n = nb_poules_tour(tour);
  Label1.fixer_legende(message_nombre("il_y_a", sym("poule"), n, nullptr));
  if (par_utilisateur) EditPoules.fixer_saisie("1-" + std::to_string(n));
  Alo* formule = formule_courante();
  // The provisional ranking needs results rather than constituted pools, the current round, and a
  // round whose qualifies_par_poule is 0. In the last round the formula must also have
  // qual_fin_poules_sur at 1. With round 2 of 3 current, choosing round 1 refuses it, and choosing
  // round 2 doesn't look at the formula.
  const bool permis = !CheckBoxConstituees.coche() && tour == tour_courant() &&
                      get_prop_entier(tour_de_poules_no(tour), sym("qualifies_par_poule")) == 0 &&
                      (tour_courant() != nb_tours_poules() ||
                       get_prop_entier(formule, sym("qual_fin_poules_sur")) == 1);
  CheckBoxClas.fixer_actif(permis);
  // Unchecking matters beyond the display: on closing, a checked box would store a number of
  // ranking lines.
  if (!permis) CheckBoxClas.fixer_coche(false);
  PanelClasmt.fixer_visible(permis && CheckBoxClas.coche());
}

bool TLirePouClasFiche::lire_options(Alo* modele) {
  // The two number fields are made on the first call and kept, as the form serves the whole run;
  // they are created together, so testing one is enough.
  if (!EditNbPoules) {
    EditNbPoules = creer_edit_entier(this);
    EditNbPoules->fixer_limites(LabelNbPoules.droite() + 10, 4, 40, 18);
    PanelBas.ajouter(*EditNbPoules);
    EditNbLignes = creer_edit_entier(this);
    EditNbLignes->fixer_limites(LabelNbLignes.droite() + 10, 0, 40, 18);
    PanelClasmt.ajouter(*EditNbLignes);
  }
  // Without a model, the box still holds its state from the previous call at this point, and that
  // state picks the shared model. It is set from the chosen model further down.
  Alo* m = modele ? modele
                  : modele_partage(CheckBoxConstituees.coche() ? "modele_poule_const"
                                                               : "modele_poule_resu");
  modele_ = m;
  const bool diapo = mode_diapo();
  const bool individuelle = est_individuelle();
  fixer_legende(texte_maj("poules"));
  LabelTour.fixer_legende(texte_maj("tour_no"));
  LabelPoules.fixer_legende(texte_maj("poules"));
  CheckBoxConstituees.fixer_legende(texte_maj("poules_const"));
  CheckBoxArbitres.fixer_legende(texte_maj("avec_arbi"));
  CheckNomSur10.fixer_legende(texte_maj("useNomsCourts"));
  CheckBoxAvecSousTitre.fixer_legende(texte_maj("avec_soustitre"));
  BtnModifTourPoules.fixer_legende(texte_maj("entete"));
  LabelNbPoules.fixer_legende(texte_maj("NbPoulesPP"));
  CheckBoxClas.fixer_legende(texte_maj("clasmt_prov"));
  LabelNbLignes.fixer_legende(texte_maj("NbLignesPP"));
  CheckSousTitre.fixer_legende(texte_maj("avec_soustitre"));
  CheckNomsChamps.fixer_legende(texte_maj("avec_noms_champs"));
  BtnOK.fixer_legende(texte_maj("ok"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  // Set-up.
  CheckBoxConstituees.fixer_actif(false);
  CheckBoxConstituees.fixer_coche(get_prop(m, sym("poulesConst")) != nullptr);
  ComboBoxTourNo.vider();
  const int dernier = dernier_tour_document();
  for (int t = 1; t <= dernier; ++t) ComboBoxTourNo.ajouter_element(std::to_string(t));
  // The latest round allowed is preselected; item 0 is round 1, hence the minus one.
  ComboBoxTourNo.fixer_indice(dernier - 1);
  const int tour = tour_choisi();
  const int n = nb_poules_tour(tour);
  // The stored range is reused only if it was stored for the round now selected. With 12 pools, a
  // stored 3 to 1000 shows as "3-12"; for another round the field shows "1-12".
  int de = 1, a = n;
  if (get_prop_entier(m, sym("tour")) == tour) {
    de = std::max(1, get_prop_entier(m, sym("de")));
    if (get_prop_entier(m, sym("a")) != 0) a = std::min(n, get_prop_entier(m, sym("a")));
  }
  EditPoules.fixer_saisie(std::to_string(de) + "-" + std::to_string(a));
  // A missing property counts as checked here, and only an explicit false unchecks the box.
  CheckBoxArbitres.fixer_coche(get_prop(m, sym("arbitre")) != sym_faux());
  CheckNomSur10.fixer_visible(diapo && individuelle);
  CheckNomSur10.fixer_coche(get_prop(m, sym("NomSur10")) != nullptr);
  EditNbPoules->fixer_saisie(std::to_string(std::max(1, get_prop_entier(m, sym("nbPoulesPage")))));
  // One number carries two answers: 0 means no ranking, and a positive value means the box is
  // checked with that many lines per page. Team events always get 0.
  const int lignes = individuelle ? get_prop_entier(m, sym("lignes")) : 0;
  CheckBoxClas.fixer_visible(individuelle);
  CheckBoxClas.fixer_coche(lignes > 0);
  PanelClasmt.fixer_visible(lignes > 0);
  EditNbLignes->fixer_saisie(std::to_string(std::max(1, lignes)));
  CheckSousTitre.fixer_coche(get_prop(m, sym("sous_titre")) != nullptr);
  CheckNomsChamps.fixer_coche(get_prop(m, sym("avec_noms_champs")) != nullptr);
  CheckBoxAvecSousTitre.fixer_coche(get_prop(m, sym("sous_titre_coche")) != sym_faux());
  // This has to follow the ranking settings above, because it may uncheck the box and hide its
  // panel when the round doesn't allow a ranking.
  changement_tour(false);
  PanelBas.fixer_visible(diapo);
  Image1.redessiner();
  const bool ok = montrer_modal() == resultats::ok;
  // On close, OK or cancel alike, the options shown are stored.
  put_prop(m, sym("poule"), sym("type"));
  put_prop(m, IntToEnt(tour_choisi()), sym("tour"));
  const int nt = nb_poules_tour(tour_choisi());
  int premier = 1, fin = nt;
  // A range that can't be read falls back to the whole round instead of keeping the dialog open.
  if (!lire_plage_poules(EditPoules.saisie(), nt, premier, fin)) {
    premier = 1;
    fin = nt;
  }
  // The whole round is stored as 1 to 1000, not with its present size. If 12 pools later become
  // 14, the next opening cuts 1000 down to 14 and still covers them all.
  if (premier == 1 && fin == nt) fin = 1000;
  put_prop(m, IntToEnt(premier), sym("de"));
  put_prop(m, IntToEnt(fin), sym("a"));
  put_prop(m, CheckBoxConstituees.coche() ? static_cast<Alo*>(sym_vrai()) : nullptr,
           sym("poulesConst"));
  // False is stored explicitly, since a missing value would read as checked at the next opening.
  put_prop(m, CheckBoxArbitres.coche() ? sym_vrai() : sym_faux(), sym("arbitre"));
  // The box is hidden in the other cases, so the model keeps the value it had.
  if (diapo && individuelle)
    put_prop(m, CheckNomSur10.coche() ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("NomSur10"));
  // Stays 0 unless the station is a display, the event is individual and the ranking box is
  // checked; an empty or zero line count then becomes 1.
  int lignes_finales = 0;
  if (diapo) {
    put_prop(m, IntToEnt(std::max(1, entier_champ(EditNbPoules.get()))), sym("nbPoulesPage"));
    if (individuelle && CheckBoxClas.coche())
      lignes_finales = std::max(1, entier_champ(EditNbLignes.get()));
  } else {
    put_prop(m, IntToEnt(100), sym("nbPoulesPage"));
  }
  // Both ranking keys come from the same number, so they can't disagree.
  put_prop(m, IntToEnt(lignes_finales), sym("lignes"));
  put_prop(m, lignes_finales > 0 ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("avec_clasmt"));
  put_prop(m, CheckSousTitre.coche() ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("sous_titre"));
  put_prop(m, CheckNomsChamps.coche() ? static_cast<Alo*>(sym_vrai()) : nullptr,
           sym("avec_noms_champs"));
  modele_ = nullptr;
  return ok;
}

// ---------------------------------------------------------------------------------------

TLireFeuillePoulesFiche::TLireFeuillePoulesFiche() : Fiche("TLireFeuillePoulesFiche") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(470, 170);
  LabelPoules.fixer_position(10, 12);
  EditPoules.fixer_limites(110, 8, 100, 21);
  Image1.fixer_limites(240, 8, 220, 90);
  BtnModifTourPoules.fixer_limites(240, 102, 220, 25);
  BtnOK.fixer_limites(290, 135, 80, 25);
  BtnAnnuler.fixer_limites(380, 135, 80, 25);
  BtnOK.fixer_defaut(true);
  BtnOK.resultat_modal = resultats::ok;
  BtnAnnuler.fixer_annulation(true);
  BtnAnnuler.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{&LabelPoules, &EditPoules, &Image1,
                                                      &BtnModifTourPoules, &BtnOK, &BtnAnnuler})
    ajouter(*c);
  Image1.sur_dessin = [this](Canevas& c) { dessiner(c, modele_); };
  BtnModifTourPoules.sur_clic = [this] { editer(modele_, Image1); };
}

// A null model or Cancel returns false with les_entites_a_imp untouched. The range is asked for
// only when that property holds the symbol saisie; otherwise the dialog just shows the header and
// asks for confirmation.
bool TLireFeuillePoulesFiche::lire_options(Alo* modele) {
  if (!modele) return false;
  modele_ = modele;
  fixer_legende(texte_maj("feuilles_pou"));
  LabelPoules.fixer_legende(texte_maj("poules"));
  BtnModifTourPoules.fixer_legende(texte_maj("entete"));
  BtnOK.fixer_legende(texte_maj("ok"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  const bool saisie = get_prop(modele, sym("les_entites_a_imp")) == sym("saisie");
  const int n = nb_poules_tour(tour_courant());
  LabelPoules.fixer_visible(saisie);
  EditPoules.fixer_visible(saisie);
  if (saisie) EditPoules.fixer_saisie("1-" + std::to_string(n));
  Image1.redessiner();
  const bool ok = montrer_modal() == resultats::ok;
  // Cleared before the returns below, so that no way out leaves a stale pointer behind.
  modele_ = nullptr;
  if (!ok) return false;
  if (!saisie) return true;
  int de = 0, a = 0;
  // The range is kept within the round's pools; one that holds none prints nothing.
  if (!lire_plage_poules(EditPoules.saisie(), n, de, a)) return false;
  // Built from the end because cons adds at the front: pools 2 to 4 are added as 4, 3, 2 and give
  // (2 3 4). The list replaces the symbol saisie, so a second call on the same model no longer
  // asks for a range.
  Alo* l = nullptr;
  for (int k = a; k >= de; --k) l = cons(IntToEnt(k), l);
  put_prop(modele, l, sym("les_entites_a_imp"));
  return true;
}

TLirePouClasFiche& fiche_lire_pou_clas() {
  static TLirePouClasFiche f;
  return f;
}
TLireFeuillePoulesFiche& fiche_lire_feuille_poules() {
  static TLireFeuillePoulesFiche f;
  return f;
}

void installer_dialogues_documents_poules_fenetres() {
  DialoguesDocumentsPoules d;
  // The forms are fetched inside the lambdas, so each window is built when its dialog is first
  // needed, not at start-up.
  d.lire_options_poules = [](Alo* m) { return fiche_lire_pou_clas().lire_options(m); };
  d.lire_options_feuilles = [](Alo* m) { return fiche_lire_feuille_poules().lire_options(m); };
  installer_dialogues_documents_poules(std::move(d));
}

}  // namespace valdore
