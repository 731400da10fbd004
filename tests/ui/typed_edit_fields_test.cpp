// Typed edit fields: the key filters (with the French digit row), the values read back, the
// enumerated letters, the status-line texts, and the factory over every field type of the
// data dictionary.
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "support/service_guard.h"
#include "support/value_balance.h"
#include "ui/dialog_window.h"
#include "ui/typed_edit_fields.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// A field description held for the test.
struct Champ {
  // Each Champ holds one count on its object and gives it back in the destructor. Pass it by
  // reference or pointer: a copy would give the same count back twice.
  Alo* obj;
  explicit Champ(const char* nom, Alo* type, Alo* style = nullptr) : obj(creer_objet()) {
    incr_compte(obj);
    put_prop(obj, StrToSym(nom), voc().nomchamp);
    put_prop(obj, type, voc().type);
    if (style) put_prop(obj, style, voc().style);
  }
  ~Champ() { dereferencer(obj); }
  // Adds a further attribute, value first and key second as in put_prop. The tests call it before
  // controle_de, so that the factory finds the attribute when it builds the control.
  void mettre(Alo* valeur, Symbole* cle) { put_prop(obj, valeur, cle); }
};

class ChampsTypes : public TestValeurs {
 protected:
  // What lives on symbols for the whole run is made before the leak count starts: the
  // vocabulary, the options object, a test class and a test enumerated type.
  static void SetUpTestSuite() {
    init_atomes();
    init_symboles();
    // Read before the put_prop that follows, so that TearDownTestSuite knows whether the options
    // object was there beforehand.
    options_avant_ = val_symbole(voc().options) != nullptr;
    // With this option off, enumerated fields get the letter control that most tests here type
    // into. The test of the drop-down lists turns it on for a moment.
    put_prop(voc().options, sym_faux(), StrToSym("avecboitechoix"));
    put_prop(StrToSym("essai_club"), voc().entite, voc().typetype);
    // The order counts: letters are given out in it, and a double click steps through it. The
    // first two names get texts with the same initial in the test of the letters.
    def_enumere("essai_teinte",
                liste3(StrToSym("essai_rouge"), StrToSym("essai_rose"), StrToSym("essai_vert")));
  }

  // Other tests expect no options object: the one made here goes again.
  static void TearDownTestSuite() {
    if (!options_avant_) setqq(voc().options, nullptr);
    put_prop(StrToSym("essai_club"), nullptr, voc().typetype);
  }
  // Static because the suite's set-up and tear-down are static and run outside any single test
  // object.
  static inline bool options_avant_ = false;

  void SetUp() override {
    TestValeurs::SetUp();
    ASSERT_TRUE(charger_fichier_textes(table_principale(),
                                       dossier_textes_ressources() + "/textes_eng.txt", false,
                                       SorteTextes::principale));
    // These settings are global, so each test starts from known values whatever ran before it.
    fixer_alphabet_latin(true);
    fixer_majuscules_automatiques(true);
    installer_dialogues(&dlg_);
    // Controls write their hint through this pointer when they get the focus; the tests read it
    // back from etat_.
    fiche_.barre_etat = &etat_;
  }
  void TearDown() override {
    // Some tests switch the Latin alphabet off and do not switch it back. Doing it here also
    // covers a test left early by a fatal assertion.
    fixer_alphabet_latin(true);
    TestValeurs::TearDown();
  }

  // The control of the field, in the form, with the focus.
  template <class T = Tedit1>
  std::unique_ptr<T> controle_de(Champ& c) {
    // Ownership passes from the base pointer to one of the wanted type: e lets go of the control
    // and r takes the same object, so there is one owner throughout. The form receives a reference
    // and the caller keeps the control, which therefore has to live as long as the test uses it.
    std::unique_ptr<Controle> e = creer_edit_champ(c.obj, fiche_);
    auto* t = dynamic_cast<T*>(e.get());
    EXPECT_NE(t, nullptr);
    e.release();
    std::unique_ptr<T> r(t);
    fiche_.ajouter(*r);
    return r;
  }

  essai::GardeServices garde_;
  DialoguesEnregistres dlg_;
  TformSais fiche_{"fiche"};
  Etiquette etat_{"etat"};
};

TEST_F(ChampsTypes, DigitRowMapping) {
  struct Cas {
    char touche;
    char attendu;
  } cas[] = {{'\xE0', '0'}, {'&', '1'}, {'\xE9', '2'}, {'"', '3'}, {'\'', '4'},
             {'(', '5'},    {'-', '6'}, {'\xE8', '7'}, {'_', '8'}, {'\xE7', '9'},
             {'5', '5'},    {'a', 0},   {8, 8},        {22, 0}};
  for (const Cas& c : cas) {
    char k = c.touche;
    // The key is changed in place, hence the copy in k. A digit passes as it is, a character of
    // the French row becomes the digit on its key, 8 passes through, and 0 means that the key is
    // refused.
    touche_chiffre("0123456789", RANGEE_CHIFFRES, k);
    // The cast through unsigned char prints \xE9 as 233; a signed char would show a negative
    // number.
    EXPECT_EQ(k, c.attendu) << static_cast<int>(static_cast<unsigned char>(c.touche));
  }
}

TEST_F(ChampsTypes, NumberDateAndTimeFiltersAndTheirValues) {
  // In the first row the literal is cut after \xE7, since the digits 1 and 2 would otherwise be
  // read as part of the hexadecimal escape.
  struct Cas {
    Symbole* type;
    const char* tape;
    const char* attendu;
  } cas[] = {
      {voc().entier,
       "\xE9x\xE7"
       "12",
       "2912"},                                   // e acute is 2, c cedilla 9, a letter dropped
      {voc().entier, "1234567", "123456"},        // the entry form's limit of 6
      {voc().decimal, "3,5.2", "3.52"},           // a comma gives a point; a second one is refused
      {voc().date, "21;6;2024/1", "21/6/20241"},  // a semicolon gives a slash; a third is refused
      {voc().date, "1999", "1999"},
      {voc().moment, "12/30:5:1", "12:30:51"},  // a slash gives a colon; a third is refused
  };
  for (const Cas& c : cas) {
    Champ ch("f", c.type);
    auto e = controle_de(ch);
    e->taper_texte(c.tape);
    EXPECT_EQ(e->saisie(), c.attendu) << c.tape;
  }
  // Values read back.
  Champ ent("n", voc().entier), dec("d", voc().decimal), dat("j", voc().date),
      mom("h", voc().moment);
  auto ee = controle_de(ent);
  auto ed = controle_de(dec);
  auto ej = controle_de(dat);
  auto eh = controle_de(mom);
  ee->taper_texte("42");
  // The integer is compared directly and not freed. Decimals, dates and moments come back as
  // values that the caller has to free, as the calls to liberer below do.
  EXPECT_EQ(ee->resultat(), IntToEnt(42));
  ed->taper_texte("3.25");
  Alo* d = ed->resultat();
  EXPECT_DOUBLE_EQ(DecToReal(d), 3.25);
  liberer(d);
  // The point alone is a character the filter lets through while typing, so the conversion is what
  // has to refuse it.
  ed->fixer_saisie(".");
  EXPECT_THROW(ed->resultat(), erreur_conversion);
  ej->taper_texte("1999");
  Alo* j = ej->resultat();
  EXPECT_TRUE(est_date(j));
  // EXPECT_TRUE does not stop the test, so a missing date is turned into the year 0 and reported
  // as a mismatch instead of being dereferenced.
  EXPECT_EQ(j ? static_cast<Date*>(j)->annee : 0, 1999);
  liberer(j);
  eh->taper_texte("12:25");
  Alo* h = eh->resultat();
  EXPECT_EQ(moment_hhmm(h), "12:25");
  liberer(h);
}

TEST_F(ChampsTypes, EmptyControlsGiveNil) {
  Champ ent("n", voc().entier), dec("d", voc().decimal), dat("j", voc().date),
      chn("c", voc().chaine), sym("s", voc().symbole), enu("e", StrToSym("oui_non"));
  // Nothing is typed, so an empty entry has to give nil without a conversion error, even for
  // numbers and dates.
  for (Champ* c : {&ent, &dec, &dat, &chn, &sym, &enu}) {
    auto e = controle_de(*c);
    EXPECT_EQ(e->resultat(), nullptr) << AloToStr(get_prop(c->obj, voc().type));
  }
  // The base class knows no type to convert to, so it throws even though it is empty as well.
  Tedit1 base;
  EXPECT_THROW(base.resultat(), erreur_gene);
}

TEST_F(ChampsTypes, TextsAreReducedAndSymbolsInterned) {
  Champ c("c", voc().chaine), s("s", voc().symbole);
  auto ec = controle_de(c);
  auto es = controle_de(s);
  // Setting the text at once leaves the double blank and the trailing one in the control; they go
  // when the value is read.
  ec->fixer_saisie("Saint  Maur ");
  Alo* t = ec->resultat();
  EXPECT_EQ(texte_atome(t), "Saint Maur");
  liberer(t);
  es->fixer_saisie("Grand Est");
  // Capitals become small letters and the blank an underscore. Symbols are interned, so comparing
  // pointers is enough, and nothing is freed here.
  EXPECT_EQ(es->resultat(), StrToSym("grand_est"));
}

TEST_F(ChampsTypes, StylesReCaseOrMapTheKeysOnlyInTheLatinAlphabet) {
  Champ titre("nom", voc().chaine, voc().titre), titre1("t1", voc().chaine, voc().titre1),
      maj("m", voc().chaine, voc().majuscule), chif("c", voc().chaine, voc().chiffre);
  auto et = controle_de(titre);
  et->taper_texte("jean-pierre de la");
  EXPECT_EQ(et->saisie(), "Jean-Pierre De La");
  // Re-casing rewrites the text while it is being typed, so the caret has to come back to the end,
  // here after 17 characters. Left elsewhere, it would make the next key land inside the text.
  EXPECT_EQ(et->debut_selection(), 17);
  auto e1 = controle_de(titre1);
  e1->taper_texte("paris nord");
  EXPECT_EQ(e1->saisie(), "Paris nord");
  auto em = controle_de(maj);
  em->taper_texte("dupont\xE9");
  EXPECT_EQ(em->saisie(), "DUPONT\xC9");
  auto ec = controle_de(chif);
  // The filter of the digit row works on a text field too: & gives 1, e acute gives 2, x is
  // dropped and 3 passes, so the value is the text "123".
  ec->taper_texte("&\xE9x3");
  EXPECT_EQ(ec->saisie(), "123");

  // Switched off before the control is built. The same upper-case field then leaves the keys as
  // they were typed.
  fixer_alphabet_latin(false);
  auto ebrut = controle_de(maj);
  ebrut->taper_texte("dupont");
  EXPECT_EQ(ebrut->saisie(), "dupont");
}

TEST_F(ChampsTypes, EnumeratedLettersComeFromTheTextsAndKeysIgnoreCase) {
  // The texts have to be in the table before the control is built, because its letters are taken
  // from them.
  ajouter_texte(table_principale(), "essai_rouge", "Rouge");
  ajouter_texte(table_principale(), "essai_rose", "Rose");
  ajouter_texte(table_principale(), "essai_vert", "\xC9meraude");
  Champ c("teinte", StrToSym("essai_teinte"));
  // Rose is the default, which the backspace further down brings back.
  c.mettre(StrToSym("essai_rose"), voc().defaut);
  auto e = controle_de<Tedit_enumere>(c);
  std::vector<std::string> lettres;
  for (Alo* l = e->entrees(); consp(l); l = cdr(l)) lettres.push_back(texte_atome(car(car(l))));
  // Two texts beginning with R: the second takes its first letter not yet used; accents go.
  EXPECT_EQ(lettres, (std::vector<std::string>{"R", "o", "E"}));

  e->taper('e');  // case ignored: E
  EXPECT_EQ(e->saisie(), "\xC9meraude");
  EXPECT_EQ(e->lalettre, "E");
  EXPECT_EQ(e->resultat(), StrToSym("essai_vert"));
  e->taper('O');
  EXPECT_EQ(e->saisie(), "Rose");
  e->taper('z');  // no such letter: nothing changes
  EXPECT_EQ(e->saisie(), "Rose");
  e->taper(touches::retour_arriere);  // the default
  EXPECT_EQ(e->saisie(), "Rose");
  e->taper('e');
  // Emeraude is the last of the three, so the step wraps round to Rouge, and the next one goes on
  // to Rose.
  e->double_cliquer();  // after the last, the first
  EXPECT_EQ(e->saisie(), "Rouge");
  e->double_cliquer();
  EXPECT_EQ(e->saisie(), "Rose");

  fixer_alphabet_latin(false);
  auto e2 = controle_de<Tedit_enumere>(c);
  lettres.clear();
  for (Alo* l = e2->entrees(); consp(l); l = cdr(l)) lettres.push_back(texte_atome(car(car(l))));
  // Outside the Latin alphabet the choices are numbered in their order instead of taking letters
  // from their texts.
  EXPECT_EQ(lettres, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ChampsTypes, PasswordFilterExplainsARefusedCharacter) {
  Champ c("pass", voc().pass);
  auto e = controle_de<Tedit_pass>(c);
  // Queued before typing, since the dialog opens in the middle of taper_texte. The key after the
  // refused one still arrives: "ab%1" leaves "ab1".
  dlg_.ajouter_reponse(repondre(resultats::ok));
  e->taper_texte("ab%1");
  EXPECT_EQ(e->saisie(), "ab1");
  ASSERT_EQ(dialogues_affiches().size() >= 1, true);
  EXPECT_NE(dialogues_affiches().back().lignes.at(0).find(": %"), std::string::npos);
  // Pasting passes the filter (the password dialog checks it when it ends).
  EXPECT_TRUE(e->coller("x y"));
  // Pasted text is added after what was typed, blank included.
  EXPECT_EQ(e->saisie(), "ab1x y");
}

TEST_F(ChampsTypes, ShownPasswordOpensThePasswordDialog) {
  Champ c("code", StrToSym("pass_affi"));
  auto e = controle_de<Tedit_pass_affi>(c);
  EXPECT_EQ(e->caractere_masque(), '*');
  dlg_.ajouter_reponse(repondre_champs({"secret1"}));
  // The key opens the dialog and is not itself entered: the x is nowhere in the result, which is
  // the dialog's answer. Cancelling the second dialog keeps the earlier password.
  e->taper('x');
  EXPECT_EQ(e->saisie(), "secret1");
  dlg_.ajouter_reponse(repondre(resultats::annuler));
  e->double_cliquer();
  EXPECT_EQ(e->saisie(), "secret1");
}

TEST_F(ChampsTypes, EnteringAControlTellsWhatToType) {
  Champ ent("n", voc().entier), dec("d", voc().decimal), dat("j", voc().date),
      mom("h", voc().moment), chn("c", voc().chaine), chif("x", voc().chaine, voc().chiffre),
      enu("e", StrToSym("oui_non")), bloq("b", voc().chaine);
  // Set before the control is built. A locked field then announces that it cannot be typed into
  // instead of giving the hint of its type.
  bloq.mettre(sym_vrai(), voc().saisie_bloquee);
  struct Cas {
    Champ* champ;
    std::string attendu;
  } cas[] = {
      {&ent, "0123456789"},
      {&chif, "0123456789"},
      {&dec, "0123456789.,"},
      {&dat, "examples: 1999  6/1999  21/6/1999"},
      {&mom, "examples: 12  12:25  12:25:5"},
      {&chn, ""},
      {&enu, "Y, N or double click or <-"},
      {&bloq, texte("pas_saisie")},
  };
  for (const Cas& c : cas) {
    auto e = controle_de(*c.champ);
    // The plain text field comes right after the time field, so its empty hint also proves that
    // the previous control's hint is wiped.
    e->prendre_focus();
    EXPECT_EQ(etat_.legende(), c.attendu);
    EXPECT_EQ(fiche_.controle_courant, e.get());
  }
}

TEST_F(ChampsTypes, EntityFieldShowsTheAffiliationPanelAndMenu) {
  Panneau affil("affil");
  Menu menu("menu");
  ElementMenu& item = menu.ajouter("affiliation1", "Affiliation");
  fiche_.panneau_affiliation = &affil;
  fiche_.element_affiliation = &item;
  Champ c("club", StrToSym("essai_club"));
  auto e = controle_de<Tedit_entite>(c);
  EXPECT_TRUE(e->lecture_seule());
  // Both are switched off first, so that what is seen afterwards can come from nothing but the
  // focus.
  affil.fixer_visible(false);
  item.fixer_actif(false);
  e->prendre_focus();
  EXPECT_TRUE(affil.visible());
  EXPECT_TRUE(item.actif());
  EXPECT_EQ(etat_.legende(), "Use the affiliation menu");
}

TEST_F(ChampsTypes, AKeyAcceptedMovesTheFocusToTheNextControl) {
  Champ a("a", voc().entier), b("b", voc().entier);
  auto ea = controle_de(a);
  auto eb = controle_de(b);
  ea->suivant = eb.get();
  ea->prendre_focus();
  // An integer field drops the letter, and a dropped key must not move the user on to the next
  // field with this one still empty.
  ea->taper('x');  // refused: the focus stays
  EXPECT_TRUE(ea->a_le_focus());
  ea->taper('4');
  EXPECT_TRUE(eb->a_le_focus());
  EXPECT_EQ(ea->saisie(), "4");
}

TEST_F(ChampsTypes, FactoryWidthsLimitsAndLockedFields) {
  Champ c("nom", voc().chaine, voc().majuscule);
  c.mettre(IntToEnt(20), voc().maxcar);
  c.mettre(IntToEnt(10), voc().taillecar);
  c.mettre(sym_vrai(), voc().saisie_bloquee);
  auto e = controle_de(c);
  EXPECT_EQ(e->longueur_max(), 20);
  // 190 pixels for 20 characters.
  EXPECT_EQ(e->largeur(), 9 * 20 + 10);
  EXPECT_TRUE(e->lecture_seule());
  EXPECT_FALSE(e->arret_tab());
  Champ n("n", voc().entier);
  n.mettre(IntToEnt(9), voc().maxcar);
  auto en = controle_de(n);
  // The 9 characters asked for are cut to the integer limit of 6, and the width follows the cut
  // value: 7 * 6 + 10 = 52.
  EXPECT_EQ(en->longueur_max(), 6);
  EXPECT_EQ(en->largeur(), 7 * 6 + 10);
}

TEST_F(ChampsTypes, DropDownListsReplaceLetterControlsExceptForTheStatus) {
  put_prop(voc().options, sym_vrai(), StrToSym("avecboitechoix"));
  Champ oui_non("present", StrToSym("oui_non")), statut("status", StrToSym("status"));
  std::unique_ptr<Controle> a = creer_edit_champ(oui_non.obj, fiche_);
  std::unique_ptr<Controle> b = creer_edit_champ(statut.obj, fiche_);
  // Put back before the first assertion, so that a fatal failure cannot leave drop-down lists on
  // for the tests that follow.
  put_prop(voc().options, sym_faux(), StrToSym("avecboitechoix"));
  auto* combo = dynamic_cast<TComboBox1*>(a.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->liste_seule());
  EXPECT_EQ(combo->largeur(), 100);
  EXPECT_NE(dynamic_cast<Tedit_enumere*>(b.get()), nullptr);
  // A drop-down list has to report itself to the form as the typed controls do, or
  // controle_courant would still name an earlier control.
  combo->entrer_par_utilisateur();
  EXPECT_EQ(fiche_.controle_courant, combo);
}

TEST(ChampsDictionnaire, EveryFieldTypeOfTheDictionaryGetsItsControl) {
  init_atomes();
  init_symboles();
  int vus = 0;
  for (SorteCompetition sorte : {SorteCompetition::individuelle, SorteCompetition::par_equipes}) {
    // Each kind of competition installs its own dictionary, and the fields are read back from the
    // installed class, so the factory is tested on what is in force and not on the built-in
    // description.
    dictionnaire_integre(sorte)->installer();
    TformSais fiche("fiche");
    for (const DescriptionClasse& cl : dictionnaire_integre(sorte)->classes()) {
      std::optional<DescriptionClasse> inst = classe_installee(cl.symbole());
      ASSERT_TRUE(inst);
      for (const DescriptionChamp& ch : inst->champs()) {
        std::unique_ptr<Controle> c = creer_edit_champ(ch.objet(), fiche);
        ASSERT_NE(c, nullptr);
        Alo* type = ch.attribut(voc().type);
        const std::string nom = AloToStr(type);
        const Vocabulaire& v = voc();
        bool bon = false;
        // The first match decides which control is expected, so the order counts: enumerated
        // types, then the basic ones, the shown password by its name, the entity classes, and a
        // text control for whatever is left.
        if (est_type_enumere(type))
          bon = dynamic_cast<Tedit_enumere*>(c.get()) != nullptr;
        else if (type == v.entier)
          bon = dynamic_cast<Tedit_entier*>(c.get()) != nullptr;
        else if (type == v.decimal)
          bon = dynamic_cast<Tedit_decimal*>(c.get()) != nullptr;
        else if (type == v.date)
          bon = dynamic_cast<Tedit_date*>(c.get()) != nullptr;
        else if (type == v.moment)
          bon = dynamic_cast<Tedit_moment*>(c.get()) != nullptr;
        else if (type == v.symbole)
          bon = dynamic_cast<Tedit_symbole*>(c.get()) != nullptr;
        else if (nom == "pass_affi")
          bon = dynamic_cast<Tedit_pass_affi*>(c.get()) != nullptr;
        else if (est_classe_entite(type))
          bon = dynamic_cast<Tedit_entite*>(c.get()) != nullptr;
        else
          bon = dynamic_cast<Tedit_chaine*>(c.get()) != nullptr;  // chaine, image and the rest
        EXPECT_TRUE(bon) << cl.nom() << "." << ch.nom()->nom << " : " << nom;
        ++vus;
      }
    }
  }
  // Guards against loops that find no class or field and would pass without checking anything; the
  // count runs over both dictionaries.
  EXPECT_GT(vus, 300);
}

}  // namespace
}  // namespace valdore
