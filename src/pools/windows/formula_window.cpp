// The formula window: layout, captions, the handlers of its buttons and the load page.
#include "pools/windows/formula_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/document_versions.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/row_operations.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/table_window.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/formula_checks.h"
#include "pools/formula_files.h"
#include "pools/formula_keys.h"
#include "pools/pool_entry.h"
#include "services/document_services.h"
#include "services/table_services.h"
#include "ui/help_window.h"

#include <algorithm>

namespace valdore {

namespace {

const ClesFormule& k() { return cles_formule(); }

const Couleur VIOLET = couleur_rvb(128, 0, 128);
const Couleur CYAN_CLAIR = couleur_rvb(224, 255, 255);
const int HAUTEUR_TITRE = 30;

// Owns the window of the run and is empty until something makes it. As a local static, the pointer
// is set up at the first call and not with the file's other globals.
std::unique_ptr<Tficheformule>& fenetre_du_programme() {
  static std::unique_ptr<Tficheformule> f;
  return f;
}

// The window that the seam leads to, not owned here. The destructor compares itself with it, so
// that destroying some other window does not empty the seam.
Tficheformule* fenetre_liee = nullptr;

std::string titre_valeur(const std::string& titre, const std::string& valeur) {
  return titre + " : " + valeur;
}

// The display text of a value of the formula (translated when it is a symbol).
std::string texte_valeur(Alo* v) {
  if (!v) return std::string();
  // The symbol test has to come before the cast, which is valid only for a symbol. Other values
  // are shown as plain text without translation.
  if (est_symbole(v)) return texte(static_cast<Symbole*>(v)->nom);
  return AloToTexte(v);
}

// Locks (vrai) or opens (nil) the entry of a field of a class.
void bloquer_champ(Alo* classe, const char* champ, Alo* valeur) {
  // A field that has no description object in the class is passed over silently. The lock sits on
  // the class's description, so it holds for each row of the class until it is changed again.
  Alo* d = description_champ(classe, sym(champ));
  if (est_objet(d)) put_prop(d, valeur, k().saisie_bloquee);
}

// bloquer_champs_suites: with vrai the structural fields of the series are locked; with nil
// every field is opened. nom_etendu is always open.
void bloquer_champs_suites(Alo* valeur) {
  for (const char* c : {"nom", "nom_tableaux", "origine1", "origine2", "origine3", "origine4",
                        "origine5", "origine6", "entites_exemptees", "qualifies"})
    bloquer_champ(k().suite_tableaux, c, valeur);
  bloquer_champ(k().suite_tableaux, "nom_etendu", nullptr);
}

// bloquer_champs_descriptions: mode 0 opens the names only, 1 the destinations, 2 the groups;
// -1 puts back the dictionary's locks (the name locked, the rest open).
void bloquer_champs_descriptions(int mode) {
  Alo* vrai = sym_vrai();
  // In these calls vrai locks and nil opens. Mode 1, for example, locks nom_etendu, opens both
  // destinations and locks both groups, while -1 satisfies all three open conditions at once.
  bloquer_champ(k().description_tableau, "nom", vrai);
  bloquer_champ(k().description_tableau, "nom_etendu", mode <= 0 ? nullptr : vrai);
  for (const char* c : {"destination_vainqueurs", "destination_battus"})
    bloquer_champ(k().description_tableau, c, mode == 1 || mode < 0 ? nullptr : vrai);
  for (const char* c : {"groupe_clasmt_vainqueur", "groupe_clasmt_battus"})
    bloquer_champ(k().description_tableau, c, mode == 2 || mode < 0 ? nullptr : vrai);
}

// Symbols are compared by address, not by their text.
bool phase_tableaux_ou_terminee(Alo* phase) {
  return phase == k().tableaux || phase == k().termine;
}

void marquer_onglet_classe(const char* nom) {
  if (pages_principales().montrer_onglet) pages_principales().montrer_onglet(sym(nom), false);
}

// Joins the translated lines with a carriage return between them and none at the end. When the
// result serves as the list of answers of choix, the order of the keys fixes the numbers that the
// callers test, the first key being 1.
std::string lignes_maj(std::initializer_list<const char*> cles) {
  std::string r;
  for (const char* c : cles) r += (r.empty() ? "" : "\r") + texte_maj(c);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

Tficheformule::Tficheformule() : Fiche("Tficheformule") {
  fixer_taille(1000, 700);
  ajouter(PanelToutFormule);
  ajouter(PanelChargerFormule);
  PanelToutFormule.fixer_alignement(Alignement::client);
  PanelChargerFormule.fixer_alignement(Alignement::client);
  PanelChargerFormule.fixer_visible(false);
  // The order matters: the parameters' step makes PanelGeneEtPoules, which the pools' step fills,
  // and the series' step makes PanelSuitesEtTableaux, which the descriptions' step fills. Swapping
  // two steps would put children into a parent that is not yet in place, and would change the
  // order in which the docked panels are added.
  construire_parametres();
  construire_panneau_poules();
  construire_panneau_suites();
  construire_panneau_tableaux();
  construire_page_chargement();
  relier_boutons();
  // The values are read again each time the form is activated, since the formula can change while
  // another window is in front.
  sur_activation = [this] { afficher_parametres(); };
  // With false the captions are followed by the values, so making the window already reads the
  // current formula.
  formule_en_texte(false);
}

// The general parameters: the competition's, the pools' and the tables' labels, and the
// buttons beside them.
void Tficheformule::construire_parametres() {
  PanelToutFormule.ajouter(PanelGeneEtPoules);
  PanelGeneEtPoules.fixer_alignement(Alignement::haut);
  PanelGeneEtPoules.fixer_hauteur(310);
  PanelGeneEtPoules.ajouter(PanelParamPpaux);
  PanelParamPpaux.fixer_alignement(Alignement::haut);
  PanelParamPpaux.fixer_hauteur(150);
  Etiquette* gauche[] = {&LabelParamGen, &LabelNbTir, &LabelClasmtOrg, &LabelEntreesProg,
                         &labelSur2pistes};
  Etiquette* milieu[] = {&LabelParamPoules, &LabelNbTouchesPoul, &LabelPoulesNiveaux,
                         &LabelQualNtours, &LabelClasSurN};
  Etiquette* droite[] = {&LabelParamTab, &LabelNbTouchesTab};
  // Both arrays must keep five entries to match this bound. Row i is placed at 8 + 22 * i, which
  // gives 8, 30, 52, 74 and 96.
  for (int i = 0; i < 5; ++i) {
    PanelParamPpaux.ajouter(*gauche[i]);
    gauche[i]->fixer_position(10, 8 + 22 * i);
    PanelParamPpaux.ajouter(*milieu[i]);
    milieu[i]->fixer_position(330, 8 + 22 * i);
  }
  for (int i = 0; i < 2; ++i) {
    PanelParamPpaux.ajouter(*droite[i]);
    droite[i]->fixer_position(640, 8 + 22 * i);
  }
  for (Etiquette* e : {&LabelParamGen, &LabelParamPoules, &LabelParamTab})
    e->fixer_police(Police{"Arial", 10, true});
  Bouton* boutons[] = {&BtnModifParamGen, &BtnDocFormule, &BtnReset, &BtnAide, &BitBtn1};
  for (int i = 0; i < 5; ++i) {
    PanelParamPpaux.ajouter(*boutons[i]);
    // Three buttons go on a row: index 4 falls in column 1 of row 1, so its left is 640 + 110 =
    // 750 and its top is 60 + 32 = 92.
    boutons[i]->fixer_limites(640 + (i % 3) * 110, 60 + (i / 3) * 32, 105, 26);
  }
}

// The rounds of pools: their title bar with its buttons, and their grid.
void Tficheformule::construire_panneau_poules() {
  PanelGeneEtPoules.ajouter(PanelParamPoules);
  PanelParamPoules.fixer_alignement(Alignement::client);
  PanelParamPoules.ajouter(PanelTitrePoules);
  PanelTitrePoules.fixer_alignement(Alignement::haut);
  PanelTitrePoules.fixer_hauteur(HAUTEUR_TITRE);
  PanelTitrePoules.fixer_couleur(couleurs::face_bouton);
  PanelTitrePoules.ajouter(ImageEtendreForPoules);
  PanelTitrePoules.ajouter(ImageReduireForPoules);
  ImageEtendreForPoules.fixer_limites(4, 3, 24, 24);
  ImageReduireForPoules.fixer_limites(30, 3, 24, 24);
  PanelTitrePoules.ajouter(LabelForPoules);
  LabelForPoules.fixer_position(60, 7);
  // Each button is 110 wide with a gap of 4, so the lefts are 560, 674 and 788.
  int x = 560;
  for (Bouton* b : {&BtnAjoutTourPoules, &BtnModifTourPoules, &BtnSupprTourPoules}) {
    PanelTitrePoules.ajouter(*b);
    b->fixer_limites(x, 2, 110, 26);
    x += 114;
  }
  PanelParamPoules.ajouter(PanelGrillePoule);
  PanelGrillePoule.fixer_alignement(Alignement::client);

  // Added after the pools' section and before that of the tables, so that the bar docks between
  // the two. Its height and colour are changed when the pools are reduced or extended.
  PanelToutFormule.ajouter(Splitter1);
  Splitter1.fixer_alignement(Alignement::haut);
  Splitter1.fixer_hauteur(5);
  Splitter1.fixer_couleur(VIOLET);
}

// The series of tables: their title bar with its labels and buttons, and their grid.
void Tficheformule::construire_panneau_suites() {
  PanelToutFormule.ajouter(PanelSuitesEtTableaux);
  PanelSuitesEtTableaux.fixer_alignement(Alignement::client);
  PanelSuitesEtTableaux.ajouter(PanelParamSuitesTab);
  PanelParamSuitesTab.fixer_alignement(Alignement::haut);
  // The title bar takes 30 + 60 = 90 and the grid gets 150, which makes 240.
  // ImageEtendreSuitesTabClick comes back to this same height.
  PanelParamSuitesTab.fixer_hauteur(HAUTEUR_TITRE + 60 + 150);
  PanelParamSuitesTab.ajouter(PanelTitreSuites);
  PanelTitreSuites.fixer_alignement(Alignement::haut);
  PanelTitreSuites.fixer_hauteur(HAUTEUR_TITRE + 60);
  PanelTitreSuites.fixer_couleur(couleurs::face_bouton);
  PanelTitreSuites.ajouter(ImageEtendreSuitesTab);
  PanelTitreSuites.ajouter(ImageReduireSuitesTab);
  ImageEtendreSuitesTab.fixer_limites(4, 3, 24, 24);
  ImageReduireSuitesTab.fixer_limites(30, 3, 24, 24);
  PanelTitreSuites.ajouter(LabelForSuiteTab);
  LabelForSuiteTab.fixer_position(60, 7);
  // The three lines of the series stand at 30, 49 and 68, inside the 90 of the title bar and below
  // its buttons.
  int y = 30;
  for (Etiquette* e : {&Label1_suite_tab, &Label2_suite_tab, &Label3_suite_tab}) {
    PanelTitreSuites.ajouter(*e);
    e->fixer_position(60, y);
    y += 19;
  }
  Label1_suite_tab.fixer_police(Police{"Arial", 9, true});
  // Five buttons of 128 in steps of 132 run from 340 to 996, which just fits the form's width of
  // 1000. A sixth or a wider one would pass the edge.
  int x = 340;
  for (Bouton* b : {&BtnChargeSuiteTab, &BtnSaveFormule, &BtnResetFormuTab, &BtnModifierSuiteTab,
                    &BtnModificationForteSuiteTab}) {
    PanelTitreSuites.ajouter(*b);
    b->fixer_limites(x, 2, 128, 26);
    x += 132;
  }
  PanelParamSuitesTab.ajouter(PanelGrilleSuitesTab);
  PanelGrilleSuitesTab.fixer_alignement(Alignement::client);
}

// The descriptions of tables: their title bar with its buttons, and their grid.
void Tficheformule::construire_panneau_tableaux() {
  PanelSuitesEtTableaux.ajouter(Splitter2);
  Splitter2.fixer_alignement(Alignement::haut);
  Splitter2.fixer_hauteur(5);
  Splitter2.fixer_couleur(VIOLET);

  PanelSuitesEtTableaux.ajouter(PanelParamTableaux);
  PanelParamTableaux.fixer_alignement(Alignement::client);
  PanelParamTableaux.ajouter(PanelTitreTableaux);
  PanelTitreTableaux.fixer_alignement(Alignement::haut);
  PanelTitreTableaux.fixer_hauteur(HAUTEUR_TITRE);
  PanelTitreTableaux.fixer_couleur(couleurs::face_bouton);
  PanelTitreTableaux.ajouter(ImageEtendreTab);
  PanelTitreTableaux.ajouter(ImageReduireTab);
  ImageEtendreTab.fixer_limites(4, 3, 24, 24);
  ImageReduireTab.fixer_limites(30, 3, 24, 24);
  PanelTitreTableaux.ajouter(LabelDescriTab);
  LabelDescriTab.fixer_position(60, 7);
  // The two buttons share a panel of their own so that reducing the section can hide them together
  // in one call.
  PanelTitreTableaux.ajouter(PanelTableauxBtn);
  PanelTableauxBtn.fixer_limites(560, 0, 300, HAUTEUR_TITRE);
  PanelTableauxBtn.ajouter(BtnModifieTab);
  PanelTableauxBtn.ajouter(BtnModificationForteTab);
  BtnModifieTab.fixer_limites(0, 2, 128, 26);
  BtnModificationForteTab.fixer_limites(132, 2, 150, 26);
  PanelParamTableaux.ajouter(PanelGrilleTableaux);
  PanelGrilleTableaux.fixer_alignement(Alignement::client);
}

// The load page: its title bar with the cancel button, and the list of formulas to load.
void Tficheformule::construire_page_chargement() {
  PanelChargerFormule.ajouter(PanelTitreCharger);
  PanelTitreCharger.fixer_alignement(Alignement::haut);
  PanelTitreCharger.fixer_hauteur(34);
  PanelTitreCharger.ajouter(BtnAnnulerCharger);
  BtnAnnulerCharger.fixer_limites(4, 4, 110, 26);
  // The box stays empty until BtnChargeSuiteTabClick fills it with one panel for each formula
  // found.
  PanelChargerFormule.ajouter(ScrollBoxCharger);
  ScrollBoxCharger.fixer_alignement(Alignement::client);
  ScrollBoxCharger.fixer_couleur(couleurs::blanc);
}

// The buttons and images of the panels, each to its command.
void Tficheformule::relier_boutons() {
  // Each handler captures this, which holds because the buttons are members of the window and go
  // with it. The window must therefore stay at the address where it was built.
  BtnModifParamGen.sur_clic = [this] { modifierClick(); };
  BtnDocFormule.sur_clic = [this] { document1Click(); };
  BtnReset.sur_clic = [this] { raz1Click(); };
  BtnAide.sur_clic = [this] { aide1Click(); };
  BitBtn1.sur_clic = [this] { BitBtn1Click(); };
  BtnAjoutTourPoules.sur_clic = [this] { BtnAjoutTourPoulesClick(); };
  BtnModifTourPoules.sur_clic = [this] { BtnModifTourPoulesClick(); };
  BtnSupprTourPoules.sur_clic = [this] { BtnSupprTourPoulesClick(); };
  BtnChargeSuiteTab.sur_clic = [this] { BtnChargeSuiteTabClick(); };
  BtnSaveFormule.sur_clic = [this] { BtnSaveFormuleClick(); };
  BtnResetFormuTab.sur_clic = [this] { BtnResetFormuTabClick(); };
  BtnModifierSuiteTab.sur_clic = [this] { BtnModifierSuiteTabClick(); };
  BtnModificationForteSuiteTab.sur_clic = [this] { BtnModificationForteSuiteTabClick(); };
  BtnModifieTab.sur_clic = [this] { BtnModifieTabClick(); };
  BtnModificationForteTab.sur_clic = [this] { BtnModificationForteTabClick(); };
  ImageEtendreForPoules.sur_clic = [this] { ImageEtendreForPoulesClick(); };
  ImageReduireForPoules.sur_clic = [this] { ImageReduireForPoulesClick(); };
  ImageEtendreSuitesTab.sur_clic = [this] { ImageEtendreSuitesTabClick(); };
  ImageReduireSuitesTab.sur_clic = [this] { ImageReduireSuitesTabClick(); };
  ImageEtendreTab.sur_clic = [this] { ImageEtendreTabClick(); };
  ImageReduireTab.sur_clic = [this] { ImageReduireTabClick(); };
  BtnAnnulerCharger.sur_clic = [this] { BtnAnnulerChargerClick(); };
}

// Empties the seam first when it leads here, so that a later call cannot reach a destroyed window.
// The grids are then taken out of the panels, because they belong to the table windows and have to
// survive this one.
Tficheformule::~Tficheformule() {
  if (fenetre_liee == this) {
    fenetre_formule() = FenetreFormule{};
    fenetre_liee = nullptr;
  }
  lacher_grilles();
}

// ---------------------------------------------------------------------------------------
// Texts and display

void Tficheformule::formule_en_texte(bool drapeau) {
  // Sets the captions and the state of the buttons. With drapeau true it stops there; with false
  // it goes on to refresh the values, the visible sections and, after a load, the tables' data
  // through afficher_parametres.
  fixer_legende(titre_fenetre(texte_maj("formule"), false));
  BtnDocFormule.fixer_legende(texte_maj("document"));
  BtnAjoutTourPoules.fixer_legende(texte_maj("Ajouter"));
  BtnChargeSuiteTab.fixer_legende(texte_maj("chargerFormule"));
  BtnSaveFormule.fixer_legende(texte_maj("enregister_modele"));
  BtnModifParamGen.fixer_legende(texte_maj("modifier"));
  BtnModifTourPoules.fixer_legende(texte_maj("modifier"));
  BtnSupprTourPoules.fixer_legende(texte_maj("supprimer"));
  BtnModifierSuiteTab.fixer_legende(texte_maj("modifier"));
  BtnModifieTab.fixer_legende(texte_maj("modifier"));
  BtnModificationForteSuiteTab.fixer_legende(texte_maj("modification_importante"));
  BtnModificationForteTab.fixer_legende(texte_maj("modification_importante"));
  BtnResetFormuTab.fixer_legende(texte_maj("raz_formule"));
  BtnReset.fixer_legende(texte_maj("raz_formule"));
  BtnAide.fixer_legende(texte_maj("aide"));
  BitBtn1.fixer_legende(texte_maj("table"));
  BtnAnnulerCharger.fixer_legende(texte_maj("annuler"));
  for (Bouton* b : {&ImageEtendreForPoules, &ImageEtendreSuitesTab, &ImageEtendreTab}) {
    b->fixer_legende("+");
    b->fixer_indice(texte_maj("etendre"));
  }
  for (Bouton* b : {&ImageReduireForPoules, &ImageReduireSuitesTab, &ImageReduireTab}) {
    b->fixer_legende("-");
    b->fixer_indice(texte_maj("reduire"));
  }
  for (Bouton* b : {&BtnModifParamGen, &BtnModifTourPoules, &BtnModifierSuiteTab, &BtnModifieTab})
    b->fixer_indice(texte_maj("modifier"));
  for (Bouton* b : {&BtnModificationForteSuiteTab, &BtnModificationForteTab})
    b->fixer_indice(texte_maj("modification_importante"));
  // Loading and resetting the tables depend on avant_tableaux, and resetting also needs a series
  // to reset. Saving a model needs a series but is allowed at any stage.
  const bool avant = services_tableaux().avant_tableaux();
  const bool avec_suites = nb_suites_tableaux() > 0;
  BtnChargeSuiteTab.fixer_actif(avant);
  BtnResetFormuTab.fixer_actif(avec_suites && avant);
  BtnSaveFormule.fixer_actif(avec_suites);
  // On an auxiliary or slide-show station the editing buttons are hidden and not just disabled.
  // BtnDocFormule and BitBtn1 are left out of the list and so remain visible there.
  const bool edition = !estAuxiliaireOuDiapo();
  for (Bouton* b :
       {&BtnModifParamGen, &BtnReset, &BtnAjoutTourPoules, &BtnModifTourPoules, &BtnSupprTourPoules,
        &BtnChargeSuiteTab, &BtnSaveFormule, &BtnResetFormuTab, &BtnModifierSuiteTab,
        &BtnModificationForteSuiteTab, &BtnModifieTab, &BtnModificationForteTab, &BtnAide})
    b->fixer_visible(edition);
  if (!drapeau) afficher_parametres();
}

// Clears the texts that depend on the formula. The headings of the three parameter columns and the
// title of the descriptions are fixed words and stay.
void Tficheformule::vider_libelles() {
  for (Etiquette* e :
       {&LabelNbTir, &LabelClasmtOrg, &LabelEntreesProg, &labelSur2pistes, &LabelNbTouchesPoul,
        &LabelPoulesNiveaux, &LabelQualNtours, &LabelClasSurN, &LabelNbTouchesTab, &LabelForPoules,
        &LabelForSuiteTab, &Label1_suite_tab, &Label2_suite_tab, &Label3_suite_tab})
    e->fixer_legende("");
}

// Does more than fill labels: it also shows or hides the tables' section and, just after a load,
// makes the tables' data. Callers rely on this last effect, so it is not a mere redraw.
void Tficheformule::afficher_parametres() {
  Alo* f = formule_courante();
  LabelParamGen.fixer_legende(texte_maj("parametres_principaux"));
  LabelParamPoules.fixer_legende(texte_maj("poules"));
  LabelParamTab.fixer_legende(majuscule_initiale(texte_accorde("tableau", "(+)")));
  const int tours = nb_tours_poules();
  std::string poules = texte_maj("poules") + " : " + message("tour_poules", IntToEnt(tours));
  // The round count is followed by a detail only when there are rounds. A last round by level has
  // no single number of entities left, so its label replaces that count.
  if (tours > 0) {
    poules += " - ";
    poules += avec_dernier_tour_par_niveau()
                  ? texte_maj("dernier_tour_par_niveau")
                  : message_nombre("il_y_a", sym("qualifie"), nb_entites_fin_poules(), nullptr);
  }
  LabelForPoules.fixer_legende(poules);
  LabelForSuiteTab.fixer_legende(majuscule_initiale(texte_pluriel("suite_tableaux")) + " : " +
                                 std::to_string(nb_suites_tableaux()));
  LabelDescriTab.fixer_legende(majuscule_initiale(texte_pluriel("description_tableau")));
  Alo* classe = table_competiteurs();
  Alo* pluriel = StrToChaine(libelle_classe(classe, "2"));
  LabelNbTir.fixer_legende(titre_valeur(majuscule_initiale(message("nombre_de", pluriel)),
                                        std::to_string(get_prop_entier(f, k().nombre_entites))));
  // The string was made for this one message and is released once the caption has been built from
  // it.
  liberer(pluriel);
  LabelClasmtOrg.fixer_legende(
      titre_valeur(texte_maj("clasmt_origine"), texte_valeur(get_prop(f, sym("clasmt_origine")))));
  LabelEntreesProg.fixer_legende(titre_valeur(texte_maj("entree_progressive"),
                                              texte_valeur(get_prop(f, k().entree_progressive))));
  labelSur2pistes.fixer_legende(titre_valeur(
      texte_maj("poules_dedoublables"), texte_valeur(get_prop(f, sym("poules_dedoublables")))));
  // The caption is set in every case, but the line is shown only for an individual competition.
  labelSur2pistes.fixer_visible(est_individuelle());
  LabelNbTouchesPoul.fixer_legende(titre_valeur(
      texte_maj("nombre_touches_poules"), texte_valeur(get_prop(f, sym("nombre_touches_poules")))));
  LabelPoulesNiveaux.fixer_legende(
      titre_valeur(texte_maj("dernier_tour_par_niveau"),
                   texte_valeur(get_prop(f, k().dernier_tour_par_niveau))));
  LabelQualNtours.fixer_legende(majuscule_initiale(
      message("qual_fin_poules_sur_x", IntToEnt(get_prop_entier(f, sym("qual_fin_poules_sur"))))));
  LabelClasSurN.fixer_legende(majuscule_initiale(
      message("clas_fin_poules_sur_x", IntToEnt(get_prop_entier(f, sym("clas_fin_poules_sur"))))));
  LabelNbTouchesTab.fixer_legende(
      titre_valeur(texte_maj("nombre_touches_tableaux"),
                   texte_valeur(get_prop(f, sym("nombre_touches_tableaux")))));
  Label1_suite_tab.fixer_legende(libelle_suite(1));
  Label2_suite_tab.fixer_legende(libelle_suite(2));
  Label3_suite_tab.fixer_legende(libelle_suite(3));
  // Without pools the tables are always shown. With pools, at least two entities must be left and
  // the last round must not be by level: three rounds that leave a single entity hide the section
  // and its splitter.
  const bool tableaux_montres =
      tours == 0 || (nb_entites_fin_poules() >= 2 && !est_dernier_tour_par_niveau(tours));
  PanelSuitesEtTableaux.fixer_visible(tableaux_montres);
  Splitter1.fixer_visible(tableaux_montres);
  if (tours > 0) marquer_onglet_classe("poules");
  if (nb_suites_tableaux() > 0) marquer_onglet_classe("tableaux");
  // ImageGoClick raises this flag after reading a file. The tables' data is made here once, and
  // the flag is lowered at the end so that later refreshes do not make it again.
  if (formule_chargee()) {
    if (tableaux_pour_formule().creer_tableaux_vides)
      tableaux_pour_formule().creer_tableaux_vides();
    bool cree = false;
    services_tableaux().initialisation_donnees_tableaux("description_et_maj", cree);
    fixer_formule_chargee(false);
  }
  // Read after the step above, so that the buttons follow the state it leaves and not the one
  // before it.
  const bool avant = services_tableaux().avant_tableaux();
  BtnResetFormuTab.fixer_actif(nb_suites_tableaux() > 0 && avant);
  BtnSaveFormule.fixer_actif(nb_suites_tableaux() > 0);
  disposer();
}

void Tficheformule::placer_grilles() {
  struct Hote {
    Symbole* classe;
    Panneau* hote;
  } hotes[] = {{k().tour_de_poules, &PanelGrillePoule},
               {k().suite_tableaux, &PanelGrilleSuitesTab},
               {k().description_tableau, &PanelGrilleTableaux}};
  for (const Hote& h : hotes) {
    // A class whose table window is not open has no grid to place, and its panel stays as it is.
    TFicheEntites* t = fiche_table(h.classe);
    if (!t) continue;
    // Only the parent changes: the grid remains a member of its table window, which is why
    // lacher_grilles has to take it out before either window goes.
    h.hote->ajouter(vue_table(*t).StringGrid1);
    vue_table(*t).StringGrid1.fixer_alignement(Alignement::client);
    h.hote->disposer();
  }
}

void Tficheformule::lacher_grilles() {
  for (Panneau* h : {&PanelGrillePoule, &PanelGrilleSuitesTab, &PanelGrilleTableaux}) {
    // A copy of the list is walked, because retirer changes the panel's own list of children
    // during the loop.
    const std::vector<Controle*> enfants = h->enfants();
    for (Controle* c : enfants) h->retirer(*c);
  }
}

// Shows the formula inside the main window and not as a form of its own: the form is hidden and
// its two main panels are moved to the formula page. When the main window offers no such page the
// panels stay where they are.
void Tficheformule::placer_fenetre() {
  cacher();
  montrer_page_chargement(false);
  Panneau* page = pages_principales().page ? pages_principales().page(k().formule) : nullptr;
  if (page) {
    page->ajouter(PanelToutFormule);
    page->ajouter(PanelChargerFormule);
    PanelToutFormule.fixer_alignement(Alignement::client);
    PanelChargerFormule.fixer_alignement(Alignement::client);
    page->disposer();
  }
  if (pages_principales().montrer_onglet) pages_principales().montrer_onglet(k().formule, true);
}

void Tficheformule::montrer_page_chargement(bool oui) {
  PanelToutFormule.fixer_visible(!oui);
  PanelChargerFormule.fixer_visible(oui);
  // The parent is this form at first and the main window's page after placer_fenetre, so the
  // layout is asked of whichever holds the panel now.
  if (Conteneur* p = PanelToutFormule.parent()) p->disposer();
}

void Tficheformule::proteger_lignes_formule() {
  Symbole *phase = nullptr, *etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  // A formula without a phase counts as not started, which leaves all its rounds free.
  const bool debut = !phase || phase == k().debut;
  for (int i = 1; i <= nb_tours_poules(); ++i) {
    Alo* t = tour_de_poules_no(i);
    // With round 2 of 3 being fenced, round 1 gets bloque, rounds 2 and 3 stay free, and round 2
    // alone gets nonSuppr. In the phases after the pools each round gets bloque. The marks are
    // written both ways, so going back a step clears the old ones.
    const bool libre = debut || (phase == k().poules && i >= tour);
    put_prop(t, libre ? nullptr : sym_vrai(), sym("bloque"));
    put_prop(t, phase == k().poules && i == tour ? sym_vrai() : nullptr, sym("nonSuppr"));
  }
  for (int i = 1; i <= nb_suites_tableaux(); ++i) {
    Alo* s = entite_ligne(k().suite_tableaux, i);
    // When the tables' side has not supplied etat_suite the state is null, and both marks are
    // cleared.
    Symbole* etat =
        tableaux_pour_formule().etat_suite ? tableaux_pour_formule().etat_suite(s) : nullptr;
    // A series that is neither vide nor termine gets nonSuppr without bloque, so it can still be
    // edited. One that is termine gets both.
    put_prop(s, etat && etat->nom == "termine" ? sym_vrai() : nullptr, sym("bloque"));
    put_prop(s, etat && etat->nom != "vide" ? sym_vrai() : nullptr, sym("nonSuppr"));
  }
}

// Brings the window into line with the formula and the stage of the competition, then places it in
// the main window. It returns false, without protecting the rows or placing the window, when the
// formula is empty on a lone station and assistant_formule() returns false.
bool Tficheformule::nombre_tours_poules() {
  // Lowering the flag first means that the refresh just below will not make the tables' data. A
  // caller that has just loaded a formula must therefore call afficher_parametres beforehand.
  fixer_formule_chargee(false);
  formule_en_texte(false);
  Symbole *phase = nullptr, *etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  // While round 1 is still at constitution, or the tables are with no pools before them, the state
  // goes back to debut. That lifts the limits on the rounds and enables the reset button.
  if ((phase == k().poules && etape == k().constitution && tour == 1) ||
      (nb_tours_poules() == 0 && phase == k().tableaux && etape == k().constitution))
    fixer_etat_formule(k().debut, nullptr, 0);
  // Read again because the state may just have been put back to debut, and the lines below depend
  // on the new value.
  etat_formule(phase, etape, tour);
  BtnReset.fixer_actif(!phase || phase == k().debut);
  BtnReset.fixer_visible(!ouvertDuReseau() && !estAuxiliaireOuDiapo());
  if (formule_vide() && estPosteSeul() && !assistant_formule()) return false;
  proteger_lignes_formule();
  formule_en_texte(false);
  placer_fenetre();
  return true;
}

// Common end of the editing commands: the formula is refreshed first, so that the labels are read
// from up-to-date values.
void Tficheformule::fin_edition() {
  rafraichir_formule();
  afficher_parametres();
}

// ---------------------------------------------------------------------------------------
// General parameters

void Tficheformule::modifierClick() {
  Alo* f = formule_courante();
  if (!f) return;
  Symbole *phase = nullptr, *etape = nullptr;
  int courant = 0;
  etat_formule(phase, etape, courant);
  const int tours = nb_tours_poules();
  const bool tab = phase_tableaux_ou_terminee(phase);
  Alo* vrai = sym_vrai();
  // The locks go on the field descriptions before the entry form is made. The touch count stays
  // open in round 1, whose pools are adapted further down, and is locked from round 2 on and in
  // the tables.
  bloquer_champ(k().formule, "nombre_touches_poules",
                tab || (phase == k().poules && courant >= 2) ? vrai : nullptr);
  // Locked once the last round is being fenced: with 3 rounds, at round 3 in the step en_cours.
  // While that round is at constitution the option stays open.
  bloquer_champ(
      k().formule, "dernier_tour_par_niveau",
      tab || (phase == k().poules && courant == tours && etape == k().en_cours) ? vrai : nullptr);
  bloquer_champ(k().formule, "qual_fin_poules_sur", tab ? vrai : nullptr);
  bloquer_champ(k().formule, "clas_fin_poules_sur", tab ? vrai : nullptr);
  // Both values are kept from before the entry, since the form writes straight into the formula
  // and the changes are found by comparison afterwards.
  Alo* ancien_niveau = get_prop(f, k().dernier_tour_par_niveau);
  const int anciennes_touches = get_prop_entier(f, sym("nombre_touches_poules"));
  fiche_parametres = creer_fiche_saisie(k().formule, get_prop(k().formule, sym("champs_affiches")),
                                        nullptr, texte("fermer"), texte_maj("formule"));
  if (fiche_parametres) {
    fiche_parametres->placer(50, 50);
    fiche_parametres->initSaisie(f, false, 1);
    fiche_parametres->montrer_saisie();
  }
  Alo* nouveau_niveau = get_prop(f, k().dernier_tour_par_niveau);
  if (nouveau_niveau != ancien_niveau) {
    // Wider than the lock above: it refuses the change in any step of the last round other than
    // constitution, where the lock covers en_cours alone. The old value is then put back and the
    // user is told.
    if (tab || (courant == tours && phase == k().poules && etape != k().constitution)) {
      put_prop(f, ancien_niveau, k().dernier_tour_par_niveau);
      information(texte("dernier_tour_par_niveau") + "\r" + texte("champ_non_modifiable") + "\r" +
                  texte("maintenant"));
    } else {
      information(texte("dernier_tour_par_niveau") + " : " + texte_valeur(nouveau_niveau));
    }
  }
  if (tours > 0) {
    if (est_dernier_tour_par_niveau(tours)) {
      GardeControle garde(true, false);
      valdore::verifier_tour_de_poules(k().tour_de_poules, tour_de_poules_no(tours), false);
    } else {
      const int qual = get_prop_entier(f, sym("qual_fin_poules_sur"));
      const int clas = get_prop_entier(f, sym("clas_fin_poules_sur"));
      // With 3 rounds, values of 2 for qual and 5 for clas become 3 and 3. The classification is
      // held between 1 and the number of rounds, and the qualification may be 1 or equal to it,
      // nothing between. The clamp needs an upper bound of at least 1, which the test on tours
      // ensures.
      const int clas_b = std::clamp(clas, 1, tours);
      int qual_b = std::clamp(qual, 1, tours);
      if (qual_b != 1) qual_b = clas_b;
      std::string rapport;
      const std::pair<const char*, std::pair<int, int>> valeurs[] = {
          {"qual_fin_poules_sur", {qual, qual_b}}, {"clas_fin_poules_sur", {clas, clas_b}}};
      // Only the values that had to change are written, and they are reported together in a single
      // message.
      for (const auto& [cle, v] : valeurs) {
        if (v.first == v.second) continue;
        put_prop(f, IntToEnt(v.second), sym(cle));
        rapport += (rapport.empty() ? "" : "\r") + texte(cle) + ", " +
                   majuscules(texte("je_modifie")) + " : " + std::to_string(v.second);
      }
      if (!rapport.empty()) attention(rapport);
    }
  }
  // A new touch count while round 1 is being fenced: its pools follow it at once.
  const int touches = get_prop_entier(f, sym("nombre_touches_poules"));
  if (touches != anciennes_touches && phase == k().poules && etape == k().en_cours &&
      courant == 1) {
    adapter_touches_tour(1, touches);
    information(texte_maj("recalcule_poules"));
  }
  // The entry form is released before the refresh, so that the member does not keep a finished
  // form.
  fiche_parametres.reset();
  fin_edition();
}

// ---------------------------------------------------------------------------------------
// Rounds

void Tficheformule::BtnAjoutTourPoulesClick() {
  Symbole *phase = nullptr, *etape = nullptr;
  int courant = 0;
  etat_formule(phase, etape, courant);
  // Checked before anything is read or added: once the tables have begun, the number of rounds is
  // settled.
  if (phase_tableaux_ou_terminee(phase)) {
    attention(texte("non_modifiable_now"));
    return;
  }
  const int n = nb_tours_poules();
  // The new round follows on from the last one: it takes that round's entites_fin as entrants and
  // copies its pool size and its two criteria. If 24 entities leave the last round, 24 enter the
  // new one. Without any round it starts from 0 entrants and pools of 6.
  Alo* dernier = tour_de_poules_no(n);
  int entrants = dernier ? get_prop_entier(dernier, k().entites_fin) : 0;
  const int taille = dernier ? get_prop_entier(dernier, k().entites_par_poule) : 6;
  ajouter_tour(entrants, n + 1, 0, taille,
               dernier ? get_prop(dernier, k().critere_decal_1) : nullptr,
               dernier ? get_prop(dernier, sym("critere_placement")) : nullptr);
  fin_edition();
}

void Tficheformule::BtnModifTourPoulesClick() {
  if (TFicheEntites* t = fiche_table(k().tour_de_poules)) {
    // The guard covers the edit alone. It ends with this block, before fin_edition refreshes the
    // formula.
    GardeControle garde(true, false);
    modifier1Click(*t);
  }
  fin_edition();
}

void Tficheformule::BtnSupprTourPoulesClick() {
  if (TFicheEntites* t = fiche_table(k().tour_de_poules)) {
    GardeControle garde(true, false);
    Supprimer1Click(*t);
  }
  fin_edition();
}

// ---------------------------------------------------------------------------------------
// Series

void Tficheformule::BtnModifierSuiteTabClick() {
  if (TFicheEntites* t = fiche_table(k().suite_tableaux)) {
    GardeControle garde(true, false);
    // The structural fields are locked for this edit only and opened again right after it. An
    // early return between the two calls would leave them locked for the other commands.
    bloquer_champs_suites(sym_vrai());
    modifier1Click(*t);
    bloquer_champs_suites(nullptr);
  }
  fin_edition();
}

void Tficheformule::BtnModificationForteSuiteTabClick() {
  TFicheEntites* t = fiche_table(k().suite_tableaux);
  if (!t) return;
  int indice = 1;
  bool confirme = false;
  // The answers are numbered in the order of their lines: 1 modifies, 2 deletes, 3 adds. The first
  // one is preselected, and nothing is done without confirmation.
  choix(texte_maj("modif_suites") + "\r" +
            lignes_maj(
                {"eviter0", "eviter1", "eviter2", "modif_suites_expli1", "modif_suites_expli2"}),
        lignes_maj({"modification_importante", "supprimer", "ajouter"}), indice, confirme);
  if (!confirme || indice < 1) return;
  {
    GardeControle garde(true, false);
    // Opened explicitly, so that the edit does not depend on what an earlier command left on the
    // shared descriptions.
    bloquer_champs_suites(nullptr);
    if (indice == 1)
      modifier1Click(*t);
    else if (indice == 2)
      Supprimer1Click(*t);
    else
      ajouter1Click(*t);
    // The formula is checked before the tables are recomputed, since the recomputation has to
    // start from series that agree with each other. Both steps stay under the guard.
    verifier_formule(nullptr, false);
    recalculer_tableaux_actifs();
  }
  fin_edition();
}

// ---------------------------------------------------------------------------------------
// Descriptions

void Tficheformule::modifier_descriptions(int mode) {
  if (TFicheEntites* t = fiche_table(k().description_tableau)) {
    GardeControle garde(true, true);
    // The mode decides which fields can be entered in this edit, and the call with -1 afterwards
    // restores the usual locks for the next user of the class.
    bloquer_champs_descriptions(mode);
    modifier1Click(*t);
    bloquer_champs_descriptions(-1);
    // Mode 0 touches names alone, which leaves the tables as they are. Destinations and groups
    // change where entities go or how they are ranked, so the active tables are recomputed.
    if (mode == 1 || mode == 2) recalculer_tableaux_actifs();
  }
  fin_edition();
}

void Tficheformule::BtnModifieTabClick() { modifier_descriptions(0); }

void Tficheformule::BtnModificationForteTabClick() {
  int indice = 1;
  bool confirme = false;
  choix(texte_maj("modification_importante") + "\r" +
            lignes_maj({"eviter0", "eviter1", "eviter2", "modif_destination_expli1",
                        "modif_destination_expli2", "modif_gpe_clas_expli1",
                        "modif_gpe_clas_expli2"}),
        lignes_maj({"modif_destination", "modif_gpe_clas"}), indice, confirme);
  if (!confirme || indice < 1) return;
  // The numbers of the answers match the modes: 1 opens the destinations and 2 the groups.
  modifier_descriptions(indice == 2 ? 2 : 1);
}

// ---------------------------------------------------------------------------------------
// Resets, document, help

void Tficheformule::raz1Click() {
  if (!question(texte("raz_formule"), false)) return;
  // Empties the whole formula, then sets the state to debut before nombre_tours_poules, which
  // reads that state to set the locks and the reset button. The reverse order would show the locks
  // of the old stage.
  vider_formule(true);
  fixer_etat_formule(k().debut, nullptr, 0);
  nombre_tours_poules();
}

void Tficheformule::BtnResetFormuTabClick() {
  if (!question(texte("raz_formule") + " (" + texte_maj("tableaux") + ")", false)) return;
  // With false only the tables' part goes, as the question announces. The state is not set here;
  // nombre_tours_poules puts it back to debut if its own conditions are met.
  vider_formule(false);
  nombre_tours_poules();
}

void Tficheformule::document1Click() {
  // In the official-rules mode the formula document carries a version, kept on the formula.
  VersionDocument version;
  std::string code;
  // Outside this mode, or while a global document is being made, the version keeps its initial
  // value and the code stays empty. Both are still written on the model below.
  if (mode_FIE() && !services_documents().document_global_en_cours()) {
    if (gerer_version_document("Formule", formule_courante(), "Formule", texte_maj("formu_compe"),
                               "Formule"))
      marquer_modifiee();
    // Read after gerer_version_document, so that a version just changed is the one printed.
    version = lire_version_document("Formule", formule_courante());
    code = "FE_FIE_0004";
  }
  Alo* lignes = texte_formule();
  Alo* modele = nouvelle_demande_document(false, "." + texte_maj("formu_compe"), lignes, false);
  // When no model is made the lines are still held here and have to be released. Otherwise they go
  // on with the model and must not be freed in this method.
  if (!modele) {
    liberer(lignes);
    return;
  }
  put_prop(modele, IntToEnt(version.numero), sym("NoVersion"));
  // A date goes with a numbered version only; without a number the property is cleared.
  put_prop(modele, version.numero > 0 ? nouveau_decimal(version.date) : nullptr,
           sym("DateVersion"));
  put_prop(modele, nullptr, sym("legende"));
  put_prop(modele, StrToChaine(code), sym("fe_fie"));
  services_documents().document_new(modele);
}

void Tficheformule::aide1Click() { aide("##aide_formule"); }

void Tficheformule::BitBtn1Click() {
  if (pages_principales().montrer_onglet) pages_principales().montrer_onglet(k().formule, false);
}

// ---------------------------------------------------------------------------------------
// Sections

void Tficheformule::ImageEtendreForPoulesClick() {
  poules_reduites = false;
  Splitter1.fixer_hauteur(5);
  Splitter1.fixer_couleur(VIOLET);
  // With the general parameters at 150 this gives 150 + 30 + 100 = 280: the title bar plus 100 for
  // the grid.
  PanelGeneEtPoules.fixer_hauteur(PanelParamPpaux.hauteur() + HAUTEUR_TITRE + 100);
  disposer();
}

void Tficheformule::ImageReduireForPoulesClick() {
  poules_reduites = true;
  Splitter1.fixer_hauteur(1);
  Splitter1.fixer_couleur(couleurs::face_bouton);
  // Leaves 2 beyond the title bar, for example 150 + 30 + 2 = 182, so the grid is squeezed out of
  // view while the button that extends it again stays within reach.
  PanelGeneEtPoules.fixer_hauteur(PanelParamPpaux.hauteur() + HAUTEUR_TITRE + 2);
  disposer();
}

void Tficheformule::ImageEtendreSuitesTabClick() {
  suites_reduites = false;
  Splitter2.fixer_hauteur(5);
  Splitter2.fixer_couleur(VIOLET);
  PanelParamSuitesTab.fixer_hauteur(PanelTitreSuites.hauteur() + 150);
  disposer();
}

void Tficheformule::ImageReduireSuitesTabClick() {
  suites_reduites = true;
  // The splitter shrinks to a thin line in the colour of the panel, and extending the series
  // restores its 5 and its violet.
  Splitter2.fixer_hauteur(1);
  Splitter2.fixer_couleur(couleurs::face_bouton);
  PanelParamSuitesTab.fixer_hauteur(PanelTitreSuites.hauteur() + 2);
  disposer();
}

void Tficheformule::ImageEtendreTabClick() {
  PanelGrilleTableaux.fixer_visible(true);
  PanelTableauxBtn.fixer_visible(true);
  disposer();
}

void Tficheformule::ImageReduireTabClick() {
  // This section fills the space that is left, so it has no height of its own to reduce. Its grid
  // and its buttons are hidden instead, and the title bar stays.
  PanelGrilleTableaux.fixer_visible(false);
  PanelTableauxBtn.fixer_visible(false);
  disposer();
}

// Escape hides the form and is reported as handled with true; other keys are left to the caller.
bool Tficheformule::FormKeyDown(const std::string& touche) {
  if (touche != "Escape") return false;
  cacher();
  return true;
}

// ---------------------------------------------------------------------------------------
// Files

void Tficheformule::BtnSaveFormuleClick() {
  enregistrer_formule_modele();
  afficher_parametres();
}

void Tficheformule::BtnChargeSuiteTabClick() {
  // The question is asked only when there are series that the load would replace.
  if (nb_suites_tableaux() > 0 && !question(texte("sur_changer_formu"), false)) return;
  BtnAnnulerCharger.fixer_legende(texte_maj("annuler"));
  // The entries own their panels, labels and buttons, so this drops the previous list before a new
  // one is built.
  entrees.clear();
  const bool francais = langue_francaise();
  int indice = francais ? 1 : 2;
  bool confirme = false;
  // The literal is cut after \xe7 on purpose: a hexadecimal escape takes in every hex digit that
  // follows, so the a of the next letters would become part of the character. The preselected
  // answer follows the language, 1 for French and 2 otherwise.
  choix(texte_maj("chargerFormule"),
        std::string("Charger une formule en Fran\xe7"
                    "ais\rLoad a formula in English\r") +
            texte_maj("charger_formule_perso"),
        indice, confirme);
  if (!confirme || indice < 1 || indice > 3) return;
  const std::string dossier = indice == 1   ? dossier_formules_standard(true)
                              : indice == 2 ? dossier_formules_standard(false)
                                            : dossier_formules_perso();
  // A missing folder ends the command before the load page is shown, so the formula stays on
  // screen.
  if (!dossier_existe(dossier)) {
    attention(texte("erreur"));
    return;
  }
  int haut = 2;
  const std::vector<EntreeFormule> liste = lister_formules(dossier);
  for (size_t i = 0; i < liste.size(); ++i) {
    const EntreeFormule& e = liste[i];
    std::vector<std::string> textes = {chemin_court_formule(e.chemin), e.titre};
    textes.insert(textes.end(), e.descriptions.begin(), e.descriptions.end());
    EntreeAffichee a;
    a.chemin = e.chemin;
    a.panneau = std::make_unique<Panneau>("panelfta_" + std::to_string(i));
    // Each line takes 20, with 10 of margin: four texts make a panel of 90, and if it starts at 2
    // the next one starts at 94.
    const int hauteur = 20 * static_cast<int>(textes.size()) + 10;
    a.panneau->fixer_limites(2, haut, 800, hauteur);
    a.panneau->fixer_couleur(CYAN_CLAIR);
    haut += hauteur + 2;
    // The index is captured by value, so each handler keeps its own number after the loop. It must
    // match the entry's place in entrees, which holds because each pass adds exactly one entry.
    const int n = static_cast<int>(i);
    a.panneau->sur_clic = [this, n] { ImageGoClick(n); };
    a.go = std::make_unique<Bouton>("ImageGo_" + std::to_string(i));
    a.go->fixer_limites(640, 5, 24, 24);
    a.go->fixer_legende(">");
    a.go->fixer_indice(texte_maj("go"));
    a.go->sur_clic = [this, n] { ImageGoClick(n); };
    for (size_t j = 0; j < textes.size(); ++j) {
      auto l =
          std::make_unique<Etiquette>("labelfta_" + std::to_string(i) + "_" + std::to_string(j));
      l->fixer_position(16, 5 + 20 * static_cast<int>(j));
      l->fixer_legende(textes[j]);
      if (j == 1) l->fixer_police(Police{"Arial", 9, true});
      a.panneau->ajouter(*l);
      a.etiquettes.push_back(std::move(l));
    }
    a.panneau->ajouter(*a.go);
    ScrollBoxCharger.ajouter(*a.panneau);
    // Moving the entry is fine for the containers that already refer to its controls: each control
    // is held through a unique_ptr, so its address does not change, even when the vector grows.
    entrees.push_back(std::move(a));
  }
  montrer_page_chargement(true);
  disposer();
}

void Tficheformule::ImageGoClick(int indice) {
  // The handlers hold an index and not a pointer, so it is checked against the present list.
  if (indice < 0 || indice >= static_cast<int>(entrees.size())) return;
  const std::string chemin = entrees[static_cast<size_t>(indice)].chemin;
  {
    GardeControle garde(true, false);
    // When nothing is read the formula is not reworked here, but the load page is still closed and
    // the window refreshed below.
    const int n = lire_formule(chemin);
    if (n > 0) {
      // What belongs to the former formula, the by-level property and the matches, goes before the
      // new one is checked.
      del_prop(formule_courante(), k().tableaux_par_niveau, true);
      if (tableaux_pour_formule().liberer_matchs) tableaux_pour_formule().liberer_matchs();
      // The descriptions read from the file are kept only on a confirmed first answer. A cancel,
      // like the second answer, has them recalculated.
      bool garder = false;
      if (nb_entites(k().description_tableau) > 0) {
        int choisi = 1;
        bool confirme = false;
        choix(texte_maj("formule_descri_tab"), lignes_maj({"utiliser_tab", "recalculer_tab"}),
              choisi, confirme);
        garder = confirme && choisi == 1;
      }
      verifier_formule(nullptr, garder);
      Symbole *phase = nullptr, *etape = nullptr;
      int tour = 0;
      etat_formule(phase, etape, tour);
      // A competition that was finished returns to the making of its tables, at the number that
      // follows the pools: with 2 rounds, 3.
      if (phase == k().termine)
        fixer_etat_formule(k().tableaux, k().constitution, nb_tours_poules() + 1);
      rafraichir_formule();
      if (tableaux_pour_formule().detruire_fichiers_tableaux)
        tableaux_pour_formule().detruire_fichiers_tableaux();
      // Raised once the old matches and table files are gone, so that the tables' data is then
      // made for the new formula.
      fixer_formule_chargee(true);
    }
  }
  // Has to come before nombre_tours_poules, which lowers the flag at once: in the other order the
  // tables' data of the loaded formula would not be made here.
  afficher_parametres();
  montrer_page_chargement(false);
  nombre_tours_poules();
}

void Tficheformule::BtnAnnulerChargerClick() {
  // Nothing has been read at this point, so going back to the formula's panel is enough to cancel.
  montrer_page_chargement(false);
  if (pages_principales().montrer_onglet) pages_principales().montrer_onglet(k().formule, true);
}

// ---------------------------------------------------------------------------------------
// The window of the run

namespace {

// Whether start-up installed the window of the run; it is then made at its first use (the
// first call of its seam or of fiche_formule), not at start-up, since it starts hidden.
bool& fenetre_installee() {
  static bool installee = false;
  return installee;
}

// The window of the run, made now if it is not yet (it is then the one the seam reaches).
Tficheformule& fenetre_du_programme_faite() {
  if (!fenetre_du_programme()) {
    fenetre_du_programme() = std::make_unique<Tficheformule>();
    // Linking the window here lets its destructor recognise itself and empty the seam.
    fenetre_liee = fenetre_du_programme().get();
  }
  return *fenetre_du_programme();
}

}  // namespace

// Before installation this gives the existing window or null, so callers have to test the result.
// Once installed, it makes the window if needed and does not return null.
Tficheformule* fiche_formule() {
  return fenetre_installee() ? &fenetre_du_programme_faite() : fenetre_du_programme().get();
}

namespace {

// Fills the model's seam with the window that fenetre() gives at each call.
template <class Obtenir>
void remplir_couture(Obtenir fenetre) {
  // Each entry keeps its own copy of the getter and asks it for the window at the moment of the
  // call. The same code thus serves a window that already exists and one made on demand.
  FenetreFormule& s = fenetre_formule();
  s.nombre_tours_poules = [fenetre] { return fenetre()->nombre_tours_poules(); };
  s.vider_libelles = [fenetre] { fenetre()->vider_libelles(); };
  s.afficher_parametres = [fenetre] { fenetre()->afficher_parametres(); };
  s.grilles_creees = [fenetre] { fenetre()->placer_grilles(); };
  s.grilles_fermees = [fenetre] { fenetre()->lacher_grilles(); };
  s.modifier_parametres = [fenetre] { fenetre()->modifierClick(); };
}

}  // namespace

// The caller keeps ownership of f. The seam holds a reference to it, which stays valid until f is
// destroyed, when its destructor empties the seam, or until another window is linked.
void lier_fenetre_formule(Tficheformule& f) {
  fenetre_liee = &f;
  remplir_couture([&f] { return &f; });
}

void installer_fenetre_formule() {
  // A window that already exists is linked at once, and the flag for making it later is not
  // needed.
  if (fenetre_du_programme()) {
    lier_fenetre_formule(*fenetre_du_programme());
    return;
  }
  // fiche_formule reads this flag too, so from here on either way in makes the same single window.
  fenetre_installee() = true;
  // Each entry makes the window at its first call; the seam is emptied when the window goes.
  remplir_couture([] { return &fenetre_du_programme_faite(); });
}

}  // namespace valdore
