// Field values and display texts of entities: computed fields, categories, names,
// affiliations, short names and class labels.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "support/language_setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace valdore {
namespace {

// These tests build small entities in memory and check the values and texts worked out from them.
// The functions under test take more than their arguments: they also read global symbols such as
// ma_competition, contexte and info_categorie, the installed dictionary and the text table. SetUp
// therefore gives each test a new competition and empty symbols, and TearDown unbinds them,
// removes the installed hooks and reloads the texts. Values made by the helpers are held in
// gardes_ until the end of the test, so tests can share them between entities.
class ValeursChamps : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::preparer_langage_et_textes();
    // The class symbols carry the column widths and display lists that the display tests rely on.
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    raz_etat_poste();
    setqq(sym_options(), nullptr);
    // A test that leaves one of these unset must see null, not what an earlier test bound to it.
    for (const char* n : {"contexte", "info_categorie", "nobody"}) setqq(sym(n), nullptr);
    compe_ = garder(creer_objet());
    setqq(sym("ma_competition"), compe_);
    installer_codes_ligue();
  }
  void TearDown() override {
    // Symbols outlive the test, so they let go of its values before the held ones are released
    // below.
    for (const char* n : {"ma_competition", "contexte", "info_categorie", "nobody", "options"})
      setqq(sym(n), nullptr);
    // The lookup hook set by one test reads an entity that is released with that test, so it must
    // not stay installed.
    installer_chercher_entite_par_cle(nullptr);
    installer_calcul_code_ligue(nullptr);
    fixer_clubs_sur_ecrans_pistes(false);
    // An entity is held after the nation, league or club passed to it, so going backwards releases
    // it before what it refers to.
    for (auto it = gardes_.rbegin(); it != gardes_.rend(); ++it) dereferencer(*it);
    // Texts added by a test go away with the table.
    charger_fichier_textes(table_principale(), dossier_textes_ressources() + "/textes_fra.txt",
                           false, SorteTextes::principale);
  }

  // A value held for the test, freed at its end (the latest first).
  template <class T>
  T* garder(T* v) {
    // This count is the test's own share in the value; the dereferencer in TearDown gives it back
    // once, so a value held twice is also released twice.
    incr_compte(v);
    gardes_.push_back(v);
    return v;
  }
  Alo* lire(const std::string& texte) { return garder(StrToAlo(texte)); }
  // An entity of a class with the given properties (keys and values in value syntax).
  Objet* entite(const char* classe, std::initializer_list<std::pair<const char*, Alo*>> props) {
    Objet* e = garder(creer_objet());
    put_prop(e, sym(classe), sym_classe());
    // put_prop takes the object, then the value, then the property's name.
    for (auto& [cle, valeur] : props) put_prop(e, valeur, sym(cle));
    return e;
  }
  Objet* nation(const char* code) { return entite("nation", {{"nom", StrToChaine(code)}}); }
  Alo* date(int j, int m, int a) { return garder(nouvelle_date(j, m, a)); }

  // Bound to ma_competition, so setting a property here changes what the computed fields see.
  Objet* compe_ = nullptr;
  std::vector<Alo*> gardes_;
};

// ---------------------------------------------------------------------------------------
// Categories

TEST_F(ValeursChamps, CategoryByAgeCountsTheSeasonFromSeptember) {
  // Each entry is a category with its lowest and highest age, both included. The last entry has a
  // symbol where an age belongs: the search for age 33 runs past it and must still end in null.
  put_prop(sym("contexte"), lire("((junior 17 20) (cadet 15 16) (minime 13 14) (bizarre a 3))"),
           sym("info_categorie"));
  struct Cas {
    int jour, mois, annee;  // the competition
    const char* attendu;
  } cas[] = {
      {20, 10, 2022, "cadet"},  // 2022 - 2008 + 1 = 15
      {20, 6, 2022, "minime"},  // 14
      {1, 9, 2025, "junior"},   // 18
      {1, 9, 2040, nullptr},    // 33: no category
  };
  // From 1 September the season counts as the next year, and the age is that year less the birth
  // year: 1/9/2025 gives 2026 - 2008 = 18, while 20/6/2022 gives 2022 - 2008 = 14.
  Alo* naissance = date(15, 3, 2008);
  for (const Cas& c : cas) {
    Alo* r = categorie_de(date(c.jour, c.mois, c.annee), naissance);
    EXPECT_EQ(r, c.attendu ? sym(c.attendu) : nullptr) << c.jour << "/" << c.mois << "/" << c.annee;
  }
  // Without a competition date, or with a birth year of 0, there is no category.
  EXPECT_EQ(categorie_de(nullptr, naissance), nullptr);
  EXPECT_EQ(categorie_de(date(1, 10, 2022), garder(new Date(1, 1, 0))), nullptr);

  // The computed field of a fencer reads the competition's date.
  put_prop(compe_, date(20, 10, 2022), sym("date"));
  Objet* t = entite("tireur", {{"date_nais", naissance}});
  EXPECT_EQ(valeur_champ_calculee(t, sym("categorie")), sym("cadet"));
}

TEST_F(ValeursChamps, CategoryByBirthDatesMovesThemToTheReferenceSeason) {
  // Here the ranges are birth dates, valid for the reference season, and the rules sit in the
  // value of the symbol instead of on contexte. "2022-2023" counts as the season 2023. The entry
  // without dates matches nothing.
  setqq(sym("info_categorie"),
        lire("{[saison_reference \"2022-2023\"] [info_categorie_dates ("
             "(junior \"~1/1/2003\" \"~31/12/2005\") (cadet \"~1/1/2006\" \"~31/12/2008\") "
             "(bad 1 2))]}"));
  Alo* naissance = date(15, 3, 2005);
  // October 2022 is the season 2023: the birth date is not moved.
  EXPECT_EQ(categorie_de(date(20, 10, 2022), naissance), sym("junior"));
  // March 2022 is the season 2022: moved one year later, into 2006.
  EXPECT_EQ(categorie_de(date(20, 3, 2022), naissance), sym("cadet"));
  // Born before the first range starts: no category, and no nearest one in its place.
  EXPECT_EQ(categorie_de(date(20, 10, 2022), date(1, 1, 1990)), nullptr);

  // A single year is read like the pair above: 2023 again, so the birth date is not moved.
  put_prop(sym("info_categorie"), StrToChaine("2023"), sym("saison_reference"));
  EXPECT_EQ(categorie_de(date(20, 10, 2022), naissance), sym("junior"));
  // With no year to read there is no season to move to, and the answer is null even though the
  // unmoved date would fall within junior.
  put_prop(sym("info_categorie"), StrToChaine("saison"), sym("saison_reference"));
  EXPECT_EQ(categorie_de(date(20, 10, 2022), naissance), nullptr);
}

// ---------------------------------------------------------------------------------------
// Field texts

TEST_F(ValeursChamps, StoredTextKeysAreTranslated) {
  Objet* t = entite("tireur", {{"nom", StrToChaine("&present")}, {"prenom", StrToChaine("Anne")}});
  // The translation comes back as a symbol, whereas a plain stored name stays a string.
  EXPECT_EQ(valeur_champ_calculee(t, sym("nom")), StrToSym(texte("present")));
  // These checks compare pointers, so they pass only because the same text gives the same string
  // object.
  EXPECT_EQ(valeur_champ_calculee(t, sym("prenom")), StrToChaine("Anne"));
  EXPECT_EQ(valeur_champ_calculee(t, sym("absent_field")), nullptr);
  // A name that begins with "&" but names no text key is shown as it stands.
  Objet* u = entite("tireur",
                    {{"nom", StrToChaine("&lol9; &#0;")}, {"prenom", StrToChaine("&pas_une_cle")}});
  EXPECT_EQ(valeur_champ_calculee(u, sym("nom")), StrToChaine("&lol9; &#0;"));
  EXPECT_EQ(valeur_champ_calculee(u, sym("prenom")), StrToChaine("&pas_une_cle"));
}

TEST_F(ValeursChamps, FieldTexts) {
  // The bracketed pair holds the masculine form, then the feminine one; the entity's sexe chooses
  // between them.
  ajouter_texte(table_principale(), "present", "[pr\xE9sent/pr\xE9sente]");
  Objet* femme = entite("tireur", {{"sexe", sym_feminin()},
                                   {"presence", sym("present")},
                                   {"serie", lire("(12 a b)")},
                                   {"groupeG", IntToEnt(3)},
                                   {"raison", sym("0D")},
                                   {"points", nouveau_decimal(12.5)}});
  Objet* homme = entite("tireur", {{"sexe", sym_masculin()}, {"presence", sym("present")}});
  EXPECT_EQ(texte_champ(femme, sym("presence")), "pr\xE9sente");
  EXPECT_EQ(texte_champ(homme, sym("presence")), "pr\xE9sent");
  // A rank held as a list loses its parentheses, and a single integer, checked last, is shown by
  // its digits.
  EXPECT_EQ(texte_champ(femme, sym("serie")), "12 a b");
  EXPECT_EQ(texte_champ(femme, sym("groupeG")), texte("qualifie1%") + "++");
  EXPECT_EQ(texte_champ(femme, sym("raison")), "0 " + texte("defaite"));
  // Decimals are shown with two places, so 12.5 gains a zero.
  EXPECT_EQ(texte_champ(femme, sym("points")), "12.50");
  EXPECT_EQ(texte_champ(femme, sym("licence")), "");
  EXPECT_EQ(texte_serie(IntToEnt(7)), "7");
}

TEST_F(ValeursChamps, GroupMarksAndReasons) {
  struct Marque {
    int n;
    std::string attendu;
  } marques[] = {{5, texte("qualifie1%") + "++"},
                 {2, texte("qualifie1%") + "++"},
                 {1, "+"},
                 {0, "?"},
                 {-1, "-"},
                 {-2, texte("elimine1%") + "--"},
                 {-9, texte("elimine1%") + "--"}};
  // Only 1, 0 and -1 have marks of their own. From 2 up every count here gives the same text, and
  // so does every count from -2 down, so 5 reads like 2 and -9 like -2.
  for (const Marque& m : marques) EXPECT_EQ(texte_marque_groupe(m.n), m.attendu) << m.n;

  struct Raison {
    Alo* v;
    std::string attendu;
  } raisons[] = {{sym("rang"), texte("rang")},
                 {sym("0D"), "0 " + texte("defaite")},
                 {sym("1D"), "1 " + texte("defaite")},
                 {StrToChaine("0V"), "0 " + texte("victoire")},
                 {sym("suivant"), texte("suivant")},
                 {sym("autre"), ""},
                 {IntToEnt(1), ""},
                 {nullptr, ""}};
  // A reason may be a symbol or a string, with the digit split from the translated word. An
  // unknown symbol, an integer and null all give an empty text.
  for (const Raison& r : raisons) EXPECT_EQ(texte_raison(r.v), r.attendu) << AloToStr(r.v);
}

// ---------------------------------------------------------------------------------------
// Names and affiliations

TEST_F(ValeursChamps, NameAndFirstNameIsCachedAndRefreshed) {
  Objet* t = entite("tireur", {{"nom", StrToChaine("DUPONT")}, {"prenom", StrToChaine("Jean")}});
  EXPECT_EQ(nom_prenom_texte(t), "DUPONT Jean");
  Alo* premier = get_prop(t, sym("NomPrenom"));
  // The first call stored its result on the entity, and this one must return the same object, not
  // an equal copy.
  EXPECT_EQ(nom_prenom(t), premier);
  put_prop(t, StrToChaine("DURAND"), sym("nom"));
  // The stored text cannot be trusted blindly: after a change of name it is made again and stored
  // again.
  EXPECT_EQ(nom_prenom_texte(t), "DURAND Jean");
  EXPECT_EQ(AloToTexte(get_prop(t, sym("NomPrenom"))), "DURAND Jean");
  // The field asked for begins with a small n, the property that holds the cached text with a
  // capital.
  EXPECT_EQ(valeur_champ_calculee(t, sym("nomPrenom")), get_prop(t, sym("NomPrenom")));
  // Without a first name there is no trailing blank.
  Objet* sans_prenom = entite("tireur", {{"nom", StrToChaine("SEUL")}});
  EXPECT_EQ(nom_prenom_texte(sans_prenom), "SEUL");

  // The entity bound to nobody is a special case: nine dashes instead of its three, and three
  // blanks for nation and club whatever nation1 holds.
  Objet* personne =
      entite("tireur", {{"nom", StrToChaine("---")}, {"nation1", StrToChaine("---")}});
  setqq(sym("nobody"), personne);
  EXPECT_EQ(nom_prenom_texte(personne), "---------");
  EXPECT_EQ(code_nation(personne), "   ");
  EXPECT_EQ(nom_club(personne), "   ");
}

TEST_F(ValeursChamps, AffiliationTexts) {
  Objet* fra = nation("FRA");
  Objet* ligue = entite(
      "ligue",
      {{"nom", StrToChaine("IDF")}, {"cid", StrToChaine("75")}, {"region", StrToChaine("Ile")}});
  Objet* club = entite("club", {{"nom", StrToChaine("PARIS UC")}});
  Objet* t = entite(
      "tireur",
      {{"nom", StrToChaine("DUPONT")}, {"nation1", fra}, {"ligue1", ligue}, {"club1", club}});
  // The integer levels are codes, not a sum of bits: 3 is nation and club, but 5 is the league's
  // cid and 6 its region. Null gives the same as 3.
  struct Cas {
    Alo* niveau;
    const char* attendu;
  } cas[] = {
      {IntToEnt(1), " FRA"},          {IntToEnt(2), " PARIS UC"},
      {IntToEnt(3), " FRA PARIS UC"}, {IntToEnt(4), " IDF"},
      {IntToEnt(5), " 75"},           {IntToEnt(6), " Ile"},
      {nullptr, " FRA PARIS UC"},     {sym("tous"), " FRA IDF PARIS UC"},
      {sym("ligue1"), " IDF"},        {lire("(club1 nation1)"), " FRA PARIS UC"},
  };
  // The order is fixed as nation, league, club, so the list (club1 nation1) still begins with FRA.
  // Each part brings its own leading blank, which lets the text be appended straight to a name.
  for (const Cas& c : cas)
    EXPECT_EQ(texte_affiliation_niveau(t, c.niveau), c.attendu) << AloToStr(c.niveau);
  EXPECT_EQ(nom_et_affiliation(t, sym("tous")), "DUPONT FRA IDF PARIS UC");
  EXPECT_EQ(nom_et_nation(t), "DUPONT FRA");
  // Both functions take the nation or club itself as well as a fencer who refers to it.
  EXPECT_EQ(code_nation(fra), "FRA");
  EXPECT_EQ(nom_club(club), "PARIS UC");
  EXPECT_EQ(code_nation_ou_club(t), "FRA");
  fixer_clubs_sur_ecrans_pistes(true);
  EXPECT_EQ(code_nation_ou_club(t), "PARIS UC");

  // The list has the nation at index 0 and the club at index 2, and the caller frees it.
  Alo* a = affiliation_de(t);
  EXPECT_EQ(nieme(a, 0), fra);
  EXPECT_EQ(nieme(a, 2), club);
  liberer(a);

  // The league codes, computed fields and path accessor alike.
  EXPECT_EQ(AloToTexte(valeur_champ_calculee(t, sym("cid"))), "75");
  EXPECT_EQ(AloToTexte(valeur_champ_calculee(t, sym("region"))), "Ile");
  EXPECT_EQ(AloToTexte(Gget_prop_l(t, sym("cid"))), "75");
}

TEST_F(ValeursChamps, LeagueStillHeldAsAKeyIsLookedUp) {
  // Static, so that the lambda below can reach it without a capture.
  static Objet* trouvee = nullptr;
  trouvee = entite("ligue", {{"nom", StrToChaine("BRE")}, {"cid", StrToChaine("35")}});
  Objet* t = entite("tireur", {{"ligue1", IntToEnt(12)}});
  // With no lookup installed the key itself comes back, and the code that needs a real league is
  // null.
  EXPECT_EQ(ligue_de(t), IntToEnt(12));
  EXPECT_EQ(cid_ffe(t), nullptr);
  installer_chercher_entite_par_cle([](Alo* classe, int32_t cle) -> Alo* {
    return classe == StrToSym("ligue") && cle == 12 ? trouvee : nullptr;
  });
  EXPECT_EQ(ligue_de(t), trouvee);
  EXPECT_EQ(AloToTexte(cid_ffe(t)), "35");
  EXPECT_EQ(texte_affiliation_niveau(t, IntToEnt(4)), " BRE");
}

TEST_F(ValeursChamps, FederationOfTheContext) {
  // The accented literals are cut after the escape because d and a are hexadecimal digits: written
  // in one piece, \xE9d would be read as a single longer escape.
  struct Cas {
    const char* federation;
    bool ffe, fis;
  } cas[] = {{"FFE", true, false},
             {"F\xE9"
              "d. Fran\xE7"
              "aise d'Escrime",
              true, false},
             {"fis", false, true},
             {"Federazione Italiana Scherma", false, true},
             {"FIE", false, false},
             {"", false, false}};
  for (const Cas& c : cas) {
    // Each case puts a new context on the same competition, so an answer remembered from the
    // previous case would fail here.
    Objet* ctx = garder(creer_objet());
    put_prop(ctx, StrToChaine(c.federation), sym("federation"));
    put_prop(compe_, ctx, sym("contexte"));
    EXPECT_EQ(est_ffe(), c.ffe) << c.federation;
    EXPECT_EQ(est_fis(), c.fis) << c.federation;
  }
}

// ---------------------------------------------------------------------------------------
// Short names and display texts

TEST_F(ValeursChamps, InitialsAndTruncatedNames) {
  // Blanks and hyphens separate the parts, and each part gives one letter followed by a dot or a
  // blank. The width cuts the result without padding it: "J.P." at width 3 is "J.P". An accented
  // capital loses its accent.
  struct Init {
    const char* prenom;
    int largeur;
    bool points;
    const char* attendu;
  } inits[] = {{"Jean-Pierre", 10, false, "J P "},
               {" jean pierre ", 10, true, "J.P."},
               {"Jean-Pierre", 3, true, "J.P"},
               {"\xC9milie", 4, true, "E."},
               {"", 4, true, ""}};
  for (const Init& i : inits)
    EXPECT_EQ(initiales(i.prenom, i.largeur, i.points), i.attendu) << i.prenom;

  Objet* fra = nation("FRA");
  Objet* chn = nation("CHN");
  struct Cas {
    const char *classe, *nom, *prenom;
    // The nation decides the order of the parts: for CHN the family name stays in front of the
    // initials even with dots.
    Objet* pays;
    int largeur;
    // With dots the initials go first and shrink to fit 10: "J.P." + blank + 4 letters fits, with
    // 6 letters the blank goes (4 + 6 = 10), and with 7 only "J." remains (2 + 1 + 7 = 10).
    bool points;
    const char* attendu;
  } cas[] = {
      {"tireur", "ABCDEFGHIJKL", "Jean", fra, 10, false, "ABCDEFGHI."},
      {"tireur", "ABCDEFGH J", "Jean", fra, 9, false, "ABCDEFGH "},  // blank kept: no dot
      {"tireur", "ABCD", "Jean-Pierre", fra, 10, false, "ABCD J P  "},
      {"tireur", "ABCD", "Jean-Pierre", fra, 10, true, "J.P. ABCD "},
      {"tireur", "ABCDEF", "Jean-Pierre", fra, 10, true, "J.P.ABCDEF"},
      {"tireur", "ABCDEFG", "Jean-Pierre", fra, 10, true, "J. ABCDEFG"},
      {"tireur", "WANG", "Li Na", chn, 10, true, "WANG L.N. "},
      {"arbitre", "ABCD", "Marc", fra, 8, false, "ABCD M  "},
      {"club", "ABCD", "Marc", fra, 8, false, "ABCD    "},
      {"tireur", "ABCDEFGHI", "Marc", fra, 10, false, "ABCDEFGHI "},
  };
  // Each expected text fills its width exactly. A name too long loses its end to a dot, so 12
  // letters at width 10 give 9 and the dot. Fencers and referees get initials, a club does not.
  for (const Cas& c : cas) {
    Objet* e = entite(
        c.classe,
        {{"nom", StrToChaine(c.nom)}, {"prenom", StrToChaine(c.prenom)}, {"nation1", c.pays}});
    EXPECT_EQ(nom_tronque(e, c.largeur, c.points), c.attendu) << c.nom << " " << c.prenom;
  }
}

TEST_F(ValeursChamps, ShortNameIsMadeOnceWithTheOptionsWidth) {
  fixer_taille_noms_courts(12);
  Objet* t =
      entite("tireur", {{"nom", StrToChaine("ABCDEFGHIJKLMNO")}, {"prenom", StrToChaine("Jo")}});
  EXPECT_EQ(nom_sur_10(t, false), "ABCDEFGHIJK.");
  // The ten characters are cut from the stored twelve, hence no dot: shortening the name afresh to
  // 10 would have given "ABCDEFGHI.".
  EXPECT_EQ(nom_sur_10(t, true), "ABCDEFGHIJ");
  put_prop(t, StrToChaine("XY"), sym("nom"));
  EXPECT_EQ(nom_sur_10(t, false), "ABCDEFGHIJK.");  // cached
  Objet* court = entite("tireur", {{"nom", StrToChaine("XY")}});
  // The same flag also pads: a two-letter name comes back ten characters wide.
  EXPECT_EQ(nom_sur_10(court, true), "XY        ");
  // A short name with room left gives the same text at every call, blanks included.
  Objet* jo = entite("tireur", {{"nom", StrToChaine("LI")}, {"prenom", StrToChaine("Jo")}});
  const std::string premier = nom_sur_10(jo, false);
  EXPECT_EQ(nom_sur_10(jo, false), premier);
  EXPECT_EQ(nom_sur_10(jo, false), premier);
}

TEST_F(ValeursChamps, DisplayTextsFollowTheClassLists) {
  Objet* fra = nation("FRA");
  Objet* t = entite("tireur", {{"nom", StrToChaine("DUPONT")},
                               {"prenom", StrToChaine("Jean")},
                               {"serie", IntToEnt(3)},
                               {"nation1", fra}});
  // nom 20, prenom 20, presence 10, serie 3, nation1 5, ligue1 20, club1 20 characters.
  EXPECT_EQ(texte_affichage(t), std::string("DUPONT") + std::string(14, ' ') + " " + "Jean" +
                                    std::string(16, ' ') + " " + std::string(10, ' ') + " " +
                                    "  3 " + "FRA   " + std::string(20, ' ') + " " +
                                    std::string(20, ' ') + " ");
  // The reduced form does not pad: a field is its text and one blank, so a missing one leaves a
  // single extra blank.
  EXPECT_EQ(texte_affichage_reduit(t), "DUPONT Jean FRA  ");
  // Without a reduced list the full list is used, still unpadded: the two blanks before 3 come
  // from the empty presence, the last three from FRA, the league and the club.
  put_prop(sym("tireur"), nullptr, sym("affichage_red"));
  EXPECT_EQ(texte_affichage_reduit(t), "DUPONT Jean  3 FRA   ");
}

TEST_F(ValeursChamps, ClassLabels) {
  // The second argument is a count in text form: "1" and an empty text give the singular, the
  // other counts here the plural. A class unknown to the dictionary is shown by its symbol.
  EXPECT_EQ(libelle_classe(nullptr, "2"), "");
  EXPECT_EQ(libelle_classe(sym("nation"), "1"), "nation");
  EXPECT_EQ(libelle_classe(sym("nation"), "3"), "nations");
  EXPECT_EQ(libelle_classe(sym("tireur"), ""), "tireur");
  EXPECT_EQ(libelle_classe(sym("tireur"), "12"), "tireurs");
  EXPECT_EQ(libelle_classe(sym("inconnue"), "1"), "inconnue");
  EXPECT_EQ(libelle_classe(sym("ligue"), "2"), "ligues");
  ajouter_texte(table_principale(), "region_essai", "(f)r\xE9gion[|s]");
  // The competition can name another text key for its leagues. The gender mark in front is
  // dropped, and the bracketed part gives nothing or an s, depending on the count.
  put_prop(compe_, sym("region_essai"), sym("texte_ligue"));
  EXPECT_EQ(libelle_classe(sym("ligue"), "2"), "r\xE9gions");
}

}  // namespace
}  // namespace valdore
