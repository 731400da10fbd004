// The entry form: built from the dictionary, filled from an entity, stored all or nothing
// (a text that does not convert names its field and stores nothing), navigation among the
// rows of its table, affiliations taken over by a new record, and the status dialogs.
#include "competition/options.h"
#include "entities/entity_fixture.h"
#include "entities/row_operations.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

// Shared set-up of the entry form tests: the test competition is loaded, the fencer table is kept
// in t_, and each test builds its own form through fiche(). The fixture holds t_ as a plain
// pointer and does not release it.
class FicheSaisieEssai : public essai::TablesEssai {
 protected:
  void SetUp() override {
    // The base set-up comes first, then the competition, and t_ is looked up last so that it
    // refers to the fencer table of the competition just loaded.
    essai::TablesEssai::SetUp();
    charger_competition(essai::dossier_competition_essai());
    t_ = fiche_table(StrToSym("tireur"));
  }
  // The caller owns the form. Its lifetime matters, because the field descriptions refer to its
  // controls until it is destroyed.
  std::unique_ptr<TFicheSaisie> fiche() {
    return creer_fiche_saisie(StrToSym("tireur"), t_->champs_affiches, t_, texte("fermer"),
                              "Tireurs");
  }
  TFicheEntites* t_ = nullptr;
};

TEST_F(FicheSaisieEssai, OneLabelAndOneControlPerShownField) {
  auto f = fiche();
  ASSERT_FALSE(f->lignes.empty());
  size_t montres = 0;
  // The expected count is worked out from the table's own list of shown fields instead of being
  // fixed here. A field whose description carries sans_saisie gets no line on the form, so it is
  // left out.
  for (Alo* l = t_->champs_affiches; l; l = cdr(l))
    if (!get_prop(description_champ(StrToSym("tireur"), car(l)), StrToSym("sans_saisie")))
      ++montres;
  EXPECT_EQ(f->lignes.size(), montres);
  for (const auto& c : f->lignes) {
    ASSERT_NE(c.controle, nullptr);
    // The field's description carries its control while the form exists.
    EXPECT_NE(get_prop(c.description, StrToSym("edit")), nullptr) << c.nom->nom;
  }
  // The club is shown but cannot be typed over by the user. It receives its value from code, for
  // example through the search dialog.
  auto* club = f->edit_de(StrToSym("club1"));
  ASSERT_NE(club, nullptr);
  EXPECT_TRUE(club->lecture_seule());
  EXPECT_NE(f->premier_edit, nullptr);
  EXPECT_GT(f->largeur(), f->ScrollBox1.largeur());
  // The description is fetched before the form is destroyed, because it outlives the form while
  // the lines do not. Its edit property must then be empty, or it would refer to a control that no
  // longer exists.
  Alo* d = f->lignes.front().description;
  f.reset();
  EXPECT_EQ(get_prop(d, StrToSym("edit")), nullptr);
}

TEST_F(FicheSaisieEssai, StoringAnEditedFencer) {
  auto f = fiche();
  Alo* dupont = par_nom(*t_, "DUPONT");
  // The grid is placed on DUPONT's row so that the selected row and the record being edited agree.
  // The column comes first, then the row.
  vue_table(*t_).StringGrid1.selectionner(0, t_->ligne_index_nom("DUPONT"));
  // With false as second argument the form edits the given record itself. With true it opens a
  // blank record that borrows the affiliations of the given one.
  f->initSaisie(dupont, false, 0);
  Tedit1* prenom = f->edit_de(StrToSym("prenom"));
  ASSERT_NE(prenom, nullptr);
  EXPECT_EQ(prenom->saisie(), "Jean");
  prenom->fixer_saisie("Jean-Louis");
  EXPECT_TRUE(f->memorise());
  EXPECT_EQ(AloToTexte(get_prop(dupont, StrToSym("prenom"))), "Jean-Louis");
  // Getting dupont back shows that the existing record was changed in place and that no second one
  // was made.
  EXPECT_EQ(f->derniere_entite(), dupont);
}

TEST_F(FicheSaisieEssai, ATextThatDoesNotConvertNamesItsFieldAndStoresNothing) {
  auto f = fiche();
  Alo* dupont = par_nom(*t_, "DUPONT");
  f->initSaisie(dupont, false, 0);
  // A valid change is made to another field first. It has to be held back when the ranking field
  // fails, which is what proves that storing is all or nothing.
  f->edit_de(StrToSym("prenom"))->fixer_saisie("Pierre");
  Tedit1* serie = f->edit_de(StrToSym("serie"));
  ASSERT_NE(serie, nullptr);
  serie->modifier_par_utilisateur("-", 1);  // a lone minus sign: no integer
  // Earlier dialogs are forgotten here, so the message read below can only come from this call of
  // memorise.
  effacer_dialogues_affiches();
  EXPECT_FALSE(f->memorise());
  // Nothing stored, not even the field that converted.
  EXPECT_EQ(AloToTexte(get_prop(dupont, StrToSym("prenom"))), "Jean");
  EXPECT_EQ(EntToInt(get_prop(dupont, StrToSym("serie"))), 1);
  // The message names the field; the form stays on it.
  const std::string m = essai::message_dernier_dialogue();
  // The label is read from the form line that owns the control, so the check does not depend on
  // the wording or language of the label.
  const std::string libelle = f->champ_de(serie)->etiquette->legende();
  EXPECT_NE(m.find(libelle), std::string::npos) << m;
  EXPECT_EQ(f->controle_courant, serie);
  // The closing is refused while the text stays wrong.
  EXPECT_FALSE(f->FormCloseQuery());
  serie->fixer_saisie("4");
  // Asking to close also stores. Once the bad text is replaced, this call writes the 4 and also
  // the "Pierre" that was still waiting in its field since the refused attempt.
  EXPECT_TRUE(f->FormCloseQuery());
  EXPECT_EQ(EntToInt(get_prop(dupont, StrToSym("serie"))), 4);
  EXPECT_EQ(AloToTexte(get_prop(dupont, StrToSym("prenom"))), "Pierre");
}

TEST_F(FicheSaisieEssai, ANewRecordTakesTheShownAffiliationsAndABlankOneIsDropped) {
  auto f = fiche();
  Alo* dupont = par_nom(*t_, "DUPONT");
  // This count includes the header row. It is used here for comparison, so the extra one does not
  // matter.
  const int n = t_->nb_lignes();
  f->initSaisie(dupont, true, 0);
  Tedit1* club = f->edit_de(StrToSym("club1"));
  // The control keeps two things: valeur, the club entity itself, and the text it shows. The new
  // record starts with the same club entity as DUPONT, while the name starts empty.
  EXPECT_EQ(club->valeur, get_prop(dupont, StrToSym("club1")));
  EXPECT_TRUE(f->edit_de(sym_nom())->saisie().empty());
  // Left blank: dropped silently.
  EXPECT_TRUE(f->memorise());
  // memorise returns true for a dropped record as well, so its result does not tell whether
  // something was added. A null derniere_entite does.
  EXPECT_EQ(f->derniere_entite(), nullptr);
  EXPECT_EQ(t_->nb_lignes(), n);
  // Named: added with the club of the record shown before it.
  f->initSaisie(dupont, true, 0);
  f->edit_de(sym_nom())->fixer_saisie("NOUVEAU");
  EXPECT_TRUE(f->memorise());
  Alo* nouveau = f->derniere_entite();
  ASSERT_NE(nouveau, nullptr);
  EXPECT_EQ(t_->nb_lignes(), n + 1);
  // The pointers are compared: the new fencer refers to the same club entity as DUPONT, not to a
  // copy of it.
  EXPECT_EQ(get_prop(nouveau, StrToSym("club1")), get_prop(dupont, StrToSym("club1")));
}

TEST_F(FicheSaisieEssai, NavigationAmongTheRows) {
  auto f = fiche();
  // Row 0 is the header, so the entities stand in rows 1 to nb_lignes() - 1.
  const int dernier = t_->nb_lignes() - 1;
  vue_table(*t_).StringGrid1.selectionner(0, dernier);
  f->initSaisie(t_->entite(dernier), false, 0);
  effacer_dialogues_affiches();
  // There is no row after the last one, so the click produces a message instead of a move.
  f->Suivant1Click();
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("sur_derniere"));
  f->Premier1Click();
  EXPECT_EQ(f->entite, t_->entite(1));
  f->Premier1Click();  // on row 1: row 1 again
  EXPECT_EQ(f->entite, t_->entite(1));
  f->Suivant1Click();
  EXPECT_EQ(f->entite, t_->entite(2));
  f->Nouveau1Click();
  EXPECT_EQ(f->entite, nullptr);
  // A new record has no entity, but the grid has kept its place on row 2. Going back therefore
  // returns to row 2 itself and not to row 1.
  f->Prcdent1Click();  // from a new record: the row that was current
  EXPECT_EQ(f->entite, t_->entite(2));
}

TEST_F(FicheSaisieEssai, TheTableWindowOpensItsEntryForm) {
  // This has to come before modifier1Click, so that the command of the table window has an entry
  // form to open.
  installer_fiche_saisie();
  TFicheEntites* w = t_;
  vue_table(*w).StringGrid1.selectionner(0, 1);
  Alo* e = w->entite(1);
  // The answer is queued before the command runs, and the function then acts on the opened form in
  // place of the user. The cast to a reference throws if a different form was opened.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& s = dynamic_cast<TFicheSaisie&>(f);
    s.edit_de(StrToSym("prenom"))->fixer_saisie("Changed");
    // memorise is not called by the test: the new first name reaches the entity through the
    // closing button alone.
    s.btnfermer.cliquer();
  }));
  modifier1Click(*w);
  EXPECT_EQ(AloToTexte(get_prop(e, StrToSym("prenom"))), "Changed");
}

TEST_F(FicheSaisieEssai, ImportingFromTheReserveBringsTheFencerAndItsNewClub) {
  // Both counts are taken before anything is built, so the differences of one below measure what
  // the import added.
  const int tireurs = nb_entites(StrToSym("tireur"));
  const int clubs = nb_entites(StrToSym("club"));
  Alo* club = entite("club", "[nom \"CLUB DE RESERVE\"]");
  Alo* r = entite("tireur", "[nom \"RESERVISTE\"] [prenom \"Paul\"]");
  // The club is linked to the fencer but is put in no list of its own. The import can find it only
  // by following the club1 of the fencer.
  put_prop(r, club, StrToSym("club1"));
  affecter_liste(t_->liste_reserve, liste1(r));
  auto s = fiche();
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TchercheEnt&>(f);
    d.Edit1.taper_texte("RES");
    d.fleche(1);
    d.ButtonOK.cliquer();
  }));
  Alo* e = s->importer(false);
  ASSERT_NE(e, nullptr);
  // The import gives a new entity, and the record in the reserve remains a separate one.
  EXPECT_NE(e, r);
  EXPECT_EQ(nb_entites(StrToSym("tireur")), tireurs + 1);
  EXPECT_EQ(get_prop_texte(e, StrToSym("prenom")), "Paul");
  // The club came into its table with the fencer.
  EXPECT_EQ(nb_entites(StrToSym("club")), clubs + 1);
  Alo* c = get_prop(e, StrToSym("club1"));
  EXPECT_EQ(get_prop_texte(c, StrToSym("nom")), "CLUB DE RESERVE");
  // indice_entite gives 0 when there is no row, which is also the number of the header. A result
  // above 0 therefore proves that the club stands in its table.
  EXPECT_GT(indice_entite(*fiche_table(StrToSym("club")), c), 0);
}

TEST_F(FicheSaisieEssai, ChoosingAClubFillsTheLeagueAndTheNation) {
  auto f = fiche();
  Alo* dupont = par_nom(*t_, "DUPONT");
  f->initSaisie(dupont, false, 0);
  Tedit1* club = f->edit_de(StrToSym("club1"));
  club->prendre_focus();
  // The search command works on the field held in controle_courant, so the test sets it by hand
  // next to the focus.
  f->controle_courant = club;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& d) {
    auto& r = dynamic_cast<TchercheEnt&>(d);
    // The search ignores case: "milano" is enough to reach MILANO SCHERMA.
    r.Edit1.taper_texte("milano");
    r.ButtonOK.cliquer();
  }));
  f->chercherdanscomptition1Click();
  EXPECT_EQ(club->saisie(), "MILANO SCHERMA");
  // Only the club was chosen. The league and the nation follow from the club's own affiliations,
  // and their former contents are replaced.
  EXPECT_EQ(f->edit_de(StrToSym("ligue1"))->saisie(), "LOMBARDIA");
  EXPECT_EQ(f->edit_de(StrToSym("nation1"))->saisie(), "ITA");
  // Choosing a league clears the club below it.
  f->controle_courant = f->edit_de(StrToSym("ligue1"));
  // The argument is the control of the level that changed. The club below it loses both its text
  // and its entity: with valeur left behind, the field would look empty and still refer to a club.
  f->raz_affil_fille(f->controle_courant);
  EXPECT_TRUE(club->saisie().empty());
  EXPECT_EQ(club->valeur, nullptr);
}

TEST_F(FicheSaisieEssai, ALicenceOfAKnownClubFillsAnEmptyClubFromTheContext) {
  TFicheEntites& clubs = *fiche_table(StrToSym("club"));
  // The club is placed in the context list and not in the competition's table, so an extra row in
  // that table later on can only be the import.
  Alo* contexte = liste1(entite("club", "[nom \"CERCLE X\"] [code \"12345678\"]"));
  affecter_liste(clubs.liste_contexte, contexte);
  // The two descriptions are marked before the form is built. They outlive the form, so the mark
  // is taken off again at the end of the test.
  for (const char* champ : {"club1", "licence"})
    put_prop(description_champ(StrToSym("tireur"), StrToSym(champ)), StrToSym("controle_club_ffe"),
             StrToSym("controle"));
  auto f = fiche();
  f->initSaisie(par_nom(*t_, "DUPONT"), true, 0);
  f->FormActivate();
  Tedit1* club = f->edit_de(StrToSym("club1"));
  // The new record has inherited DUPONT's club. Entity and text are both emptied, since the
  // licence is meant to fill a club that is empty.
  club->valeur = nullptr;
  club->fixer_saisie("");
  Tedit1* licence = f->edit_de(StrToSym("licence"));
  // The first eight characters, 12345678, equal the code of CERCLE X; the last three play no part
  // in the code. The 99999999 used further down equals no club code.
  licence->fixer_saisie("12345678901");
  f->controle_courant = licence;
  const int n = clubs.nb_lignes();
  // verif_der_edit checks the field in controle_courant, which is why that is set before each of
  // the two calls.
  f->verif_der_edit();
  EXPECT_EQ(club->saisie(), "CERCLE X");
  ASSERT_EQ(clubs.nb_lignes(), n + 1);  // imported into the competition's clubs
  // The field must refer to the row now present in the competition's table, found again by its
  // name.
  EXPECT_EQ(club->valeur, clubs.entite(clubs.ligne_index_nom("CERCLE X")));
  // A licence that matches no club: the message, the field kept.
  licence->fixer_saisie("99999999");
  f->controle_courant = licence;
  effacer_dialogues_affiches();
  // The message waits for an answer, so the OK is queued before the check that raises it.
  dialogues_.ajouter_reponse(repondre(resultats::ok));
  f->verif_der_edit();
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("licence_sans_club")), std::string::npos);
  for (const char* champ : {"club1", "licence"})
    put_prop(description_champ(StrToSym("tireur"), StrToSym(champ)), nullptr, StrToSym("controle"));
}

TEST(StatutsCompetiteurs, TheConversionsOfTheStatusTable) {
  // This test uses no fixture, so it prepares the language and the texts itself.
  essai::preparer_langage_et_textes();
  const std::pair<const char*, const char*> table[] = {
      {"normal", "n"}, {"abandon", "a"}, {"exclusion", "z"}, {"forfait", "f"}};
  // Each pair is checked in both directions, which keeps the two conversions exact inverses of
  // each other. A status added to one must be added to the other.
  for (const auto& [stocke, affiche] : table) {
    EXPECT_EQ(statut_vers_affiche(StrToSym(stocke)), StrToSym(affiche));
    EXPECT_EQ(statut_depuis_affiche(StrToSym(affiche)), StrToSym(stocke));
  }
  // The displayed letter goes in and the stored status comes out, with null standing for normal. A
  // caller can therefore test the result directly to learn whether there is something special to
  // show.
  EXPECT_EQ(statut_non_normal(StrToSym("n")), nullptr);
  EXPECT_EQ(statut_non_normal(StrToSym("z")), StrToSym("exclusion"));
  // Both forms are accepted: here the displayed letter, on the next line the stored word.
  EXPECT_EQ(statut_court(StrToSym("a")), StrToSym("DNF"));
  EXPECT_EQ(statut_court(StrToSym("forfait")), StrToSym("DNS"));
  EXPECT_EQ(statut_court(StrToSym("normal")), nullptr);
  // A symbol outside the table comes back unchanged instead of becoming null.
  EXPECT_EQ(statut_vers_affiche(StrToSym("autre")), StrToSym("autre"));
  EXPECT_EQ(choix_statuts(true, false, true).size(), 2u);
  // The middle flag accounts for three lines, both kinds of abandon and the exclusion: 2 choices
  // without it, 5 with it.
  EXPECT_EQ(choix_statuts(true, true, true).size(), 5u);
  EXPECT_TRUE(choix_statuts(false, false, false).empty());
}

TEST_F(FicheSaisieEssai, TheStatusDialogSetsTheStatus) {
  Alo* dupont = par_nom(*t_, "DUPONT");
  // Choices normal and forfeit; the second line is the forfeit.
  dialogues_.ajouter_reponse(repondre_choix(2));
  // The dialog returns the displayed letter but writes the stored word on the entity, here "f"
  // against "forfait". It also sets medical.
  EXPECT_EQ(dialogue_statut(true, StrToSym("n"), dupont, true, false, true), StrToSym("f"));
  EXPECT_EQ(get_prop(dupont, StrToSym("status")), StrToSym("forfait"));
  EXPECT_EQ(get_prop(dupont, StrToSym("medical")), StrToSym("non"));
  EXPECT_EQ(essai::choix_dernier_dialogue().size(), 2u);
  // The abandon dialog: technical.
  dialogues_.ajouter_reponse(repondre_choix(2));
  EXPECT_EQ(dialogue_abandon(dupont), StrToSym("a"));
  EXPECT_EQ(get_prop(dupont, StrToSym("status")), StrToSym("abandon"));
  // Both kinds of abandon are stored under the same status; medical is what tells the technical
  // one from the other.
  EXPECT_EQ(get_prop(dupont, StrToSym("medical")), StrToSym("non"));
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  // Null means that the user cancelled, which keeps it distinct from every status letter.
  EXPECT_EQ(dialogue_statut(true, StrToSym("a"), dupont, true, true, true), nullptr);
}

// The competition's progress as the pools and tables layers would answer it: the formula's
// phase, who stands in which round's pools, the final pool rankings, the ranking files and
// who has matches in the tables.
class PoulesProgression : public ServicesPoules {
 public:
  // The answers go out through the three references. A name left null gives a null symbol and is
  // not passed to StrToSym.
  void etat_formule(Alo*& p, Alo*& s, int& t) override {
    p = phase ? StrToSym(phase) : nullptr;
    s = sous_etat ? StrToSym(sous_etat) : nullptr;
    t = tour;
  }
  int nb_tours_poules() override { return tours; }
  int nb_suites_tableaux() override { return 1; }
  // Round 1 alone can have a final ranking here; asking for another round gives null.
  Alo* classement_fin_tour(int t) override { return t == 1 ? fin_tour1 : nullptr; }
  // Rows are given for the one file name set by the test, so a case decides which ranking file is
  // found.
  Alo* get_fic_clas(const std::string& nom) override {
    return nom == fichier ? lignes_fichier : nullptr;
  }
  // This one asks about exactly round t, the next one about all rounds up to t. With tour_poule at
  // 1 and t at 2, this gives null and the next gives true. A tour_poule of 0 means no pool at all.
  Alo* poule_de_tireur_tour(Alo* e, int t, Alo*& statut) override {
    statut = nullptr;
    return e == tireur && t == tour_poule ? sym_vrai() : nullptr;
  }
  bool poule_du_tireur(Alo* e, int t, Alo*& statut) override {
    statut = nullptr;
    return e == tireur && tour_poule >= 1 && tour_poule <= t;
  }
  const char* phase = nullptr;
  const char* sous_etat = nullptr;
  int tour = 0, tours = 2, tour_poule = 0;
  Alo* tireur = nullptr;
  Alo* fin_tour1 = nullptr;
  std::string fichier;
  Alo* lignes_fichier = nullptr;
};

class TableauxProgression : public ServicesTableaux {
 public:
  bool tableaux_avec_matchs(Alo* e, const std::string&) override { return e == dans_tableaux; }
  // The entity is the third element of a row, the layout that classement() builds. The loop does
  // not stop at a match, so the last matching row would win.
  Alo* chercher_dans_classement(Alo* e, Alo* lignes) override {
    Alo* r = nullptr;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      if (nieme(car(c), 2) == e) r = car(c);
    return r;
  }
  Alo* dans_tableaux = nullptr;
};

// Adds scripted pools and tables to the form's fixture. Tests change the fields of the two
// services between calls, and the code under test then sees a different stage of the competition.
class StatutSelonProgression : public FicheSaisieEssai {
 protected:
  void SetUp() override {
    FicheSaisieEssai::SetUp();
    dupont_ = par_nom(*t_, "DUPONT");
    poules_.tireur = dupont_;
    installer_services_poules(&poules_);
    installer_services_tableaux(&tableaux_);
  }
  void TearDown() override {
    // The rankings are lists made by the tests, so they are released here, ahead of the base
    // tear-down, while the dupont_ they refer to still exists.
    for (Alo* l : lignes_) liberer(l);
    FicheSaisieEssai::TearDown();
  }
  // A ranking of one row for Dupont with that status letter.
  Alo* classement(const char* lettre) {
    // The entity is put at index 2, where chercher_dans_classement looks for it.
    Alo* l = liste1(liste3(StrToSym(lettre), IntToEnt(1), dupont_));
    lignes_.push_back(l);
    return l;
  }
  Alo* dupont_ = nullptr;
  PoulesProgression poules_;
  TableauxProgression tableaux_;
  std::vector<Alo*> lignes_;
};

TEST_F(StatutSelonProgression, TheSituationFollowsThePoolsAndTheTables) {
  // The first seven members are the inputs copied into the services, the last four the expected
  // answers of situation_statut.
  struct Cas {
    const char* phase;
    const char* sous_etat;
    int tour, tour_poule;
    const char* fin_tour1;  // status letter of Dupont's line in the final ranking of round 1
    bool dans_tableaux;
    const char* fichier;  // ranking file holding Dupont
    bool elimine, sortie, matches, qualifie;
  };
  // Neighbouring rows often differ in one input, which is then the deciding one. When round 2 is
  // composed, the letter q gives qualified and e gives eliminated. During the tables, the same
  // fencer without a match is an exceptional exit, or qualified once clastab_initial.txt holds
  // him.
  const Cas cas[] = {
      {"debut", nullptr, 0, 0, nullptr, false, "", false, false, false, false},
      // Composing round 1 counts as the start, whoever is in its pools.
      {"poules", "constitution", 1, 1, nullptr, false, "", false, false, false, false},
      {"poules", "en_cours", 1, 1, nullptr, false, "", false, false, true, false},
      {"poules", "en_cours", 1, 0, nullptr, false, "", false, false, false, false},
      // Composing round 2: in a pool of round 1 and not out.
      {"poules", "constitution", 2, 1, "q", false, "", false, false, false, true},
      {"poules", "constitution", 2, 1, "e", false, "", true, false, false, false},
      {"tableaux", "en_cours", 1, 1, "q", true, "", false, false, true, false},
      // In a pool, not out, no match and not in the tables' entry ranking: an exceptional exit.
      {"tableaux", "en_cours", 1, 1, "q", false, "", false, true, false, false},
      {"tableaux", "en_cours", 1, 1, "q", false, "clastab_initial.txt", false, false, false, true},
      {"tableaux", "constitution", 1, 1, "x", false, "clas_fin_poules.txt", false, false, false,
       true},
      {"termine", nullptr, 1, 1, "q", true, "", false, false, true, false},
  };
  for (const Cas& c : cas) {
    // Names the failing case in the output. The sub-state may be null and is replaced by an empty
    // text, as a std::string cannot be built from a null pointer.
    SCOPED_TRACE(std::string(c.phase) + " " + (c.sous_etat ? c.sous_etat : "") + " " +
                 std::to_string(c.tour));
    poules_.phase = c.phase;
    poules_.sous_etat = c.sous_etat;
    poules_.tour = c.tour;
    poules_.tour_poule = c.tour_poule;
    poules_.fin_tour1 = c.fin_tour1 ? classement(c.fin_tour1) : nullptr;
    poules_.fichier = c.fichier;
    // The row for Dupont is built for every case, but get_fic_clas hands it out only when the file
    // asked for is the one named in the case.
    poules_.lignes_fichier = classement("q");
    tableaux_.dans_tableaux = c.dans_tableaux ? dupont_ : nullptr;
    const SituationStatut s = situation_statut(dupont_);
    EXPECT_EQ(s.elimine, c.elimine);
    EXPECT_EQ(s.sortie_except, c.sortie);
    EXPECT_EQ(s.dans_matches, c.matches);
    EXPECT_EQ(s.qualifie, c.qualifie);
  }
}

TEST_F(StatutSelonProgression, TheFormOffersOnlyTheChangesTheProgressAllows) {
  auto f = fiche();
  f->initSaisie(dupont_, false, 0);
  Alo* d = description_champ(StrToSym("tireur"), StrToSym("status"));
  std::string sortie;
  // In bouts of the current pools: the change is made on the pool sheet.
  poules_.phase = "poules";
  poules_.sous_etat = "en_cours";
  poules_.tour = 1;
  poules_.tour_poule = 1;
  Alo* statut = get_prop(dupont_, StrToSym("status"));
  f->changer_statut_champ(false, d, sortie);
  EXPECT_NE(sortie.find(texte("dans_poules")), std::string::npos);
  // The first call, with false, is judged by the text left in sortie. The count is taken after it,
  // so the one extra dialog belongs to the call with true.
  const size_t avant = dialogues_affiches().size();
  f->changer_statut_champ(true, d, sortie);
  ASSERT_EQ(dialogues_affiches().size(), avant + 1);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte_maj("faire_saisie_dans_poule")),
            std::string::npos);
  // A refused change must leave the status as it was before both calls.
  EXPECT_EQ(get_prop(dupont_, StrToSym("status")), statut);
  // Out after the pools: no change but the abandon's kind.
  poules_.phase = "tableaux";
  // Only the phase and the ranking change; the sub-state, round and pool stay as set above. The
  // letter e makes Dupont eliminated.
  poules_.fin_tour1 = classement("e");
  f->changer_statut_champ(true, d, sortie);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte_maj("modif_impossible")),
            std::string::npos);
  // Qualified for the next round: normal, both abandons and exclusion, no forfeit.
  poules_.phase = "poules";
  poules_.sous_etat = "constitution";
  poules_.tour = 2;
  poules_.fin_tour1 = classement("q");
  // Cancelling leaves the status alone, so the next call starts from the same state and its larger
  // number of choices comes from the option.
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  f->changer_statut_champ(true, d, sortie);
  EXPECT_EQ(essai::choix_dernier_dialogue().size(), 4u);
  // With the constraint off every status is offered.
  fixer_option("statutsAvecContrainte", StrToSym("faux"));
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  f->changer_statut_champ(true, d, sortie);
  EXPECT_EQ(essai::choix_dernier_dialogue().size(), 5u);
  // The option lives outside the form and the fixture's own fields, so it is put back for whatever
  // runs next.
  fixer_option("statutsAvecContrainte", sym_vrai());
}

}  // namespace
}  // namespace valdore
