/*
 * Runs GoogleTest cases over the data dictionary, the class and type descriptions read from
 * def_classe and def_enumere forms. Cases query the shared built-in individual and team
 * dictionaries, evaluate single forms, install a dictionary on the global class symbols, or load
 * one from a schema file and see how errors fall back to the built-in one. Symbols, the text table
 * and the console lines are global to the process, so the fixture initialises atoms, primitives
 * and symbols in that order, clears the console, and reinstalls the individual dictionary after
 * each test.
 */
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/scrambler.h"
#include "base/texts.h"
#include "build_paths.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Root of the prepared schema folders. Each faulty case has its own subfolder holding a
// schemaEq.ptt, except the absent case, where the file is missing.
const std::string SCHEMAS = std::string(VALDORE_TEST_DATA_DIR) + "/dictionary/data/schemas";

// Holds the set-up, clean-up and printing helpers of the tests. Apart from the temporary folder
// and the saved options flag it keeps no state: what a test defines lands on global symbols, which
// is why the tests use names of their own such as essai_champs.
class Dictionnaire : public ::testing::Test {
 protected:
  // The vocabulary is read only after the three init calls. The option starts on, so a test that
  // needs schema files from disk must switch it off itself.
  void SetUp() override {
    init_atomes();
    init_primitives();
    init_symboles();
    // Taken before option(true), which writes a property on the same symbol and could give it a
    // value.
    options_avant_ = voc().options->valeur != nullptr;
    option(true);
    // Lets console_contient find only lines written by the running test.
    vider_lignes_console();
  }
  // Folder removal uses the error_code overload, so a file that cannot be deleted does not throw
  // out of the clean-up. The option is turned back on before the options symbol is reset, because
  // option() writes on that symbol.
  void TearDown() override {
    std::error_code ec;
    if (!dossier_.empty()) fs::remove_all(dossier_, ec);
    option(true);
    if (!options_avant_) setqq(voc().options, nullptr);
    // Leave the symbols as a start-up leaves them: no competition class installed.
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
  }

  // True when the options symbol had a value before the test. TearDown then leaves that value in
  // place instead of setting it to nil.
  bool options_avant_ = false;

  // On is stored as nil and off as the symbol faux, so a missing property counts as on. Testing
  // the property for vrai would therefore read the default wrongly.
  static void option(bool de_l_application) {
    if (de_l_application)
      put_prop(voc().options, nullptr, voc().descri_from_app);
    else
      put_prop(voc().options, sym_faux(), voc().descri_from_app);
  }

  // Throws on an unknown class, so callers can chain on the reference without a null check. The
  // reference is used after the pointer returned by dictionnaire_integre has gone, so it relies on
  // the built-in dictionary staying alive.
  static const DescriptionClasse& classe(SorteCompetition sorte, const std::string& nom) {
    const DescriptionClasse* c = dictionnaire_integre(sorte)->classe(nom);
    if (!c) throw std::runtime_error("classe absente : " + nom);
    return *c;
  }

  // Evaluates one form read from a text, as a definition file would.
  static Alo* evaluer(const std::string& texte) {
    Alo* forme = StrToAlo(texte);
    Alo* r = nullptr;
    try {
      // Evaluation may throw, as it does for the refused forms further down. The form is freed on
      // both paths, and the value returned is handed to the caller unfreed.
      r = eval(forme);
    } catch (...) {
      liberer(forme);
      throw;
    }
    liberer(forme);
    return r;
  }

  // Option R keeps the quotes of a text, so a label given as a text prints as "C" with its quotes,
  // while a symbol prints bare. Expected values rely on this to tell the two apart.
  static std::string imprime(const Alo* v) { return AloToStrOpt("R", v); }
  // The first n elements of a list, printed.
  static std::string premiers(Alo* l, int n) {
    // The list returned by firstn belongs to this function and is freed once printed. The list l
    // stays with the class that owns it.
    Alo* debut = firstn(l, n);
    std::string r = imprime(debut);
    liberer(debut);
    return r;
  }

  // Joins the symbol names with single spaces, in list order; an empty list gives an empty text.
  // Order therefore counts in every comparison made with it.
  static std::string noms(const std::vector<Symbole*>& l) {
    std::string r;
    for (Symbole* s : l) r += (r.empty() ? "" : " ") + s->nom;
    return r;
  }

  // Looks for a piece inside each line, not for a whole line, among those written since the
  // console was last cleared.
  static bool console_contient(const std::string& morceau) {
    for (const std::string& l : lignes_console())
      if (l.find(morceau) != std::string::npos) return true;
    return false;
  }

  // A temporary folder of its own for each test.
  fs::path dossier_temporaire() {
    // The folder name comes from the running test, so tests do not share one. A second call in the
    // same test would empty the folder made by the first.
    fs::path d = fs::temp_directory_path() /
                 ("valdore_dictionnaire_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, so that a test expecting a missing file does
    // not find an old one.
    fs::remove_all(d);
    fs::create_directories(d);
    dossier_ = d;
    return d;
  }
  fs::path dossier_;  // removed after the test

  // Replaces the file if it exists and closes it on return, so it can be read back at once. Binary
  // mode keeps the written line end as CR LF on Windows too, where text mode would add a second
  // CR.
  static void ecrire(const fs::path& chemin, const std::vector<std::string>& lignes) {
    std::ofstream out(chemin, std::ios::binary);
    for (const std::string& l : lignes) out << l << "\r\n";
  }
};

// ---------------------------------------------------------------------------------------
// The built-in classes, against the counts and field lists of their definitions.

struct CompteClasse {
  SorteCompetition sorte;
  const char* classe;
  int champs;
  // Length of champs_affiches, the fields shown in the table. It can be well below the field
  // count: the individual tireur shows 27 of its 55 fields.
  int affiches;
  int ordres;
  int cles_champs;  // class-level keys that begin champs_
  int cles;         // class-level keys as written
  // The first three displayed fields, separated by spaces. Parentheses are added at the comparison
  // to match a printed list.
  const char* premiers_affiches;
};

// Each row is checked against the built-in dictionary of its kind. tireur has a row for each kind
// because its definitions differ, 55 fields against 32, whereas arbitre, shared by both, is
// checked under one kind. Changing a schema resource means updating its row here.
TEST_F(Dictionnaire, BuiltInClassesHaveTheirFieldsOrdersAndColumns) {
  const auto I = SorteCompetition::individuelle;
  const auto E = SorteCompetition::par_equipes;
  const CompteClasse table[] = {
      {I, "competition", 32, 32, 0, 0, 2, "titre_reduit domaine_compe championnat"},
      {E, "competition", 32, 32, 0, 0, 2, "titre_reduit domaine_compe championnat"},
      {I, "formule", 9, 9, 0, 0, 0, "nombre_entites clasmt_origine entree_progressive"},
      {E, "formule", 9, 9, 0, 0, 0, "nombre_entites clasmt_origine entree_progressive"},
      {I, "tireur", 55, 27, 17, 47, 71, "nom prenom categorie"},
      {E, "tireur", 32, 24, 15, 13, 34, "nom prenom categorie"},
      {E, "equipe", 43, 21, 15, 43, 65, "nom categorie capitaine"},
      {I, "tour_de_poules", 16, 13, 0, 0, 4, "numero entites_depart entites_exemptees"},
      {E, "suite_tableaux", 20, 17, 1, 0, 7, "nom nom_etendu nom_tableaux"},
      {I, "description_tableau", 13, 10, 1, 0, 4, "nom nom_etendu destination_vainqueurs"},
      {I, "multi_affichage", 4, 3, 0, 0, 1, "nom nom_etendu liste_tab_a_imp"},
      {I, "criteres_arbitres", 3, 3, 0, 0, 0, "critere_decal_1 critere_decal_2 critere_decal_3"},
      {E, "arbitre", 41, 21, 13, 15, 34, "nom prenom presence"},
      {I, "assistant", 9, 5, 1, 7, 12, "nom prenom pass"},
      {I, "club", 11, 6, 7, 4, 16, "nom ligue1 nation1"},
      {I, "ligue", 9, 5, 6, 4, 15, "nom nation1 drapeau"},
      {E, "nation", 8, 4, 2, 4, 10, "nom drapeau continent"},
      {I, "matchEnCours", 11, 9, 0, 2, 2, "phase match round"},
      {I, "Piste", 23, 19, 0, 0, 3, "piste connecte ip"},
      {E, "URL_live_video", 3, 3, 1, 0, 3, "nom actif url"},
      {I, "Fichier_web", 4, 4, 1, 0, 4, "fichier depuis jusqua"},
  };
  for (const CompteClasse& t : table) {
    SCOPED_TRACE(std::string(t.classe) + (t.sorte == I ? " (individual)" : " (team)"));
    const DescriptionClasse& c = classe(t.sorte, t.classe);
    EXPECT_EQ(static_cast<int>(c.champs().size()), t.champs);
    EXPECT_EQ(longueur(c.champs_affiches()), t.affiches);
    EXPECT_EQ(static_cast<int>(c.ordres_definis().size()), t.ordres);
    EXPECT_EQ(static_cast<int>(c.cles_colonnes().size()), t.cles_champs);
    // Counts the class-level keys by walking the property list of the class object. Properties
    // whose value is an object are fields and are skipped. So are type, typetype, tous_les_champs
    // and champs_affiches, which def_classe computes; what remains is what the definition wrote.
    int cles = 0;
    const Vocabulaire& v = voc();
    for (Propriete* p = c.objet()->premiere; p; p = p->suivant)
      if (!est_objet(p->valeur) && p->cle != v.type && p->cle != v.typetype &&
          p->cle != v.tous_les_champs && p->cle != v.champs_affiches)
        ++cles;
    EXPECT_EQ(cles, t.cles);
    EXPECT_EQ(premiers(c.champs_affiches(), 3), std::string("(") + t.premiers_affiches + ")");
    // Every field stands in tous_les_champs, in form order, after the computed heads.
    EXPECT_EQ(longueur(c.tous_les_champs()),
              t.champs + (c.champ(sym_cle()) ? 0 : 1) + (c.champ(sym_classe()) ? 0 : 1));
    // A class is recognised by its type property pointing back to its own symbol, with entite as
    // typetype. The interpreter form leaves the same two marks on a class it defines.
    EXPECT_EQ(get_prop(c.objet(), v.type), c.symbole());
    EXPECT_EQ(get_prop(c.objet(), v.typetype), v.entite);
  }
}

// The built-in texts are the resource files, byte for byte, as the build compiled them in.
TEST_F(Dictionnaire, BuiltInTextsAreTheSchemaResourceFiles) {
  const std::pair<const char*, const char*> cas[] = {
      {"individual_classes.ptt", texte_classes_individuelles()},
      {"team_classes.ptt", texte_classes_equipes()},
      {"common_classes.ptt", texte_classes_communes()},
  };
  for (const auto& [nom, texte] : cas) {
    // Opened in binary so that line ends and code page bytes are compared unconverted.
    std::ifstream in(std::string(VALDORE_RESOURCES_DIR) + "/schemas/" + nom, std::ios::binary);
    ASSERT_TRUE(in) << nom;
    const std::string octets((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // Without this check an empty resource and an empty built-in text would compare equal and
    // pass.
    EXPECT_FALSE(octets.empty()) << nom;
    EXPECT_EQ(std::string(texte), octets) << nom;
  }
}

TEST_F(Dictionnaire, EachKindHoldsItsClassesInOrder) {
  // Builds the class names in dictionary order. They come out in lower case, although the count
  // table asks for matchEnCours or Piste, so a lookup by name takes no account of case.
  auto liste = [](SorteCompetition s) {
    std::string r;
    for (const DescriptionClasse& c : dictionnaire_integre(s)->classes())
      r += (r.empty() ? "" : " ") + c.nom();
    return r;
  };
  // Both kinds end with these 14 shared classes. The team kind differs by one more class, equipe,
  // placed after tireur.
  const std::string communes =
      "tour_de_poules suite_tableaux description_tableau multi_affichage criteres_arbitres "
      "arbitre assistant club ligue nation matchencours piste url_live_video fichier_web";
  EXPECT_EQ(liste(SorteCompetition::individuelle), "competition formule tireur " + communes);
  EXPECT_EQ(liste(SorteCompetition::par_equipes), "competition formule tireur equipe " + communes);
}

// cle and classe are put in front of tous_les_champs only when the class does not define them. The
// competition defines neither, so its 32 fields give a list of 34; a class of 4 fields with its
// own cle gives 5.
TEST_F(Dictionnaire, ComputedFieldListsKeepClassAndKeyInFront) {
  const auto I = SorteCompetition::individuelle;
  // The competition has neither field: cle, then classe, then its fields.
  EXPECT_EQ(premiers(classe(I, "competition").tous_les_champs(), 3), "(cle classe titre_reduit)");
  // The fencer has its own cle, which keeps its place after num.
  EXPECT_EQ(premiers(classe(I, "tireur").tous_les_champs(), 4), "(classe num cle rang)");
  // The first fields of the fencer are all invisible document columns.
  EXPECT_EQ(nieme(classe(I, "tireur").tous_les_champs(), 21), StrToSym("nom"));
}

TEST_F(Dictionnaire, CompetitionClassListsItsTables) {
  for (SorteCompetition s : {SorteCompetition::individuelle, SorteCompetition::par_equipes}) {
    const DescriptionClasse& c = classe(s, "competition");
    EXPECT_EQ(noms(c.noms(voc().entites_premieres)), "tireur arbitre");
    // The team competition has equipe between tireur and arbitre; the rest of the list is common
    // to both kinds. entites_premieres stays the same, without equipe.
    std::string tables = s == SorteCompetition::individuelle ? "tireur arbitre assistant"
                                                             : "tireur equipe arbitre assistant";
    EXPECT_EQ(noms(c.noms(voc().tables)),
              tables + " club ligue nation piste url_live_video fichier_web");
  }
}

// One attribute of one field of one class. The expected value is the printed form, so "\"CID
// FFE\"" stands for a text and ville for a symbol.
struct Attribut {
  SorteCompetition sorte;
  const char* classe;
  const char* champ;
  const char* attribut;
  const char* valeur;  // printed readable; "" for absent
};

TEST_F(Dictionnaire, FieldAttributesAreAsDefined) {
  const auto I = SorteCompetition::individuelle;
  const auto E = SorteCompetition::par_equipes;
  // Accented letters and separators are single code page bytes written as hex escapes. The
  // literals are cut before agrees because its a is a hex digit, which the compiler would
  // otherwise take into the \xA4 escape. Rows with an empty value check that one kind lacks an
  // attribute the other has, as pasclas on num.
  const Attribut table[] = {
      {I, "competition", "ville_org", "texte", "ville"},
      {I, "competition", "nation_org", "maxcar", "3"},
      {I, "competition", "nation_org", "style", "majuscule"},
      {I, "competition", "type_compe", "defaut", "individuelle"},
      {I, "competition", "type_compe", "saisie_bloquee", "vrai"},
      {I, "competition", "titre_reduit", "type", "chaine"},
      {I, "competition", "titre_reduit", "texte", "titre_reduit"},
      {I, "competition", "idtournoi", "texte", "idtournoi"},
      {I, "formule", "nombre_touches_poules", "defaut", "5"},
      {I, "formule", "nombre_touches_tableaux", "defaut", "15"},
      {E, "formule", "nombre_touches_poules", "defaut", "45"},
      {E, "formule", "nombre_touches_tableaux", "defaut", "45"},
      {I, "tireur", "num", "pasclas", "vrai"},
      {E, "tireur", "num", "pasclas", ""},
      {E, "tireur", "num", "taille", "16"},
      {I, "tireur", "prenom", "taille", "80"},
      {E, "tireur", "prenom", "taille", "100"},
      {I, "tireur", "marge_gche", "taille", "5"},
      {E, "tireur", "marge_gche", "taille", ""},
      {I, "tireur", "poule", "nomchamp", "poule"},
      {I, "tireur", "nom", "obligatoire", "vrai"},
      {I, "tireur", "ligue1", "mere", "nation1"},
      {I, "tireur", "ligue1", "fille", "club1"},
      {I, "tireur", "club1", "si_modifie", "(verif_club maj_affiliation)"},
      {I, "tireur", "nomprenom", "si_besoin", "calcul_nomprenom"},
      {I, "tireur", "region", "texte", "\"R\xE9gion\""},
      {I, "tireur", "lateralite", "type", "droitegauche"},
      {I, "tireur", "drapeau", "type", "image"},
      {E, "tireur", "handicat", "texte", "wheelchair-category"},
      {E, "equipe", "pass", "type", "pass_affi"},
      {E, "equipe", "pass_bloque", "defaut", "non"},
      {I, "tour_de_poules", "entites_par_poule", "defaut", "6"},
      {I, "tour_de_poules", "numero", "saisie_bloquee", "vrai"},
      {I, "tour_de_poules", "critere_placement", "type", "affiliation"},
      {I, "suite_tableaux", "critere_constitution", "defaut", "classement_initial"},
      {I, "suite_tableaux", "hasard_par_2", "defaut", "non"},
      {I, "suite_tableaux", "protege_debut", "defaut", "oui"},
      {I, "suite_tableaux", "nom", "type", "symbole"},
      {I, "arbitre", "titre", "defaut", "&arbitre"},
      {I, "arbitre", "vref_remain", "texte",
       "\"Video\xA4referee\xA4"
       "agrees\""},
      {I, "arbitre", "ratio_vref_agree", "texte",
       "\"%_video\xA4referee\xA4"
       "agrees\""},
      {I, "arbitre", "presence", "defaut", "present"},
      {I, "ligue", "cid", "texte", "\"CID FFE\""},
      {I, "nation", "nom", "maxcar", "3"},
      {I, "matchEnCours", "match", "texte", "no"},
      {I, "Piste", "connecte", "defaut", "oui"},
      {I, "Piste", "actif", "defaut", "non"},
      {I, "Piste", "auto", "defaut", "manuel"},
      {I, "Piste", "etatapp", "type", "etats_app"},
      {I, "URL_live_video", "actif", "defaut", "oui"},
      {I, "Fichier_web", "rang", "type", "entier"},
  };
  for (const Attribut& t : table) {
    SCOPED_TRACE(std::string(t.classe) + "." + t.champ + "." + t.attribut);
    const DescriptionChamp* ch = classe(t.sorte, t.classe).champ(t.champ);
    // The field is dereferenced just below, so a missing one ends the test here, and the rows
    // after it are not checked.
    ASSERT_NE(ch, nullptr);
    Alo* v = ch->attribut(StrToSym(t.attribut));
    // An absent attribute comes back as null and is compared as an empty text. imprime is not
    // called on it.
    EXPECT_EQ(v ? imprime(v) : "", t.valeur);
  }
}

TEST_F(Dictionnaire, FieldViewsAnswerTypedQueries) {
  const DescriptionClasse& t = classe(SorteCompetition::individuelle, "tireur");
  // Affiliation fields form a chain through fille and mere: nation1 leads to ligue1, which leads
  // to club1. nation1 is at the top, so its mere is null. Numeric attributes are optional values,
  // so an absent taille_doc gives nullopt and not 0.
  const DescriptionChamp& nation = *t.champ("nation1");
  EXPECT_EQ(nation.type(), voc().nation);
  EXPECT_EQ(nation.taille(), 42);
  EXPECT_EQ(nation.taillecar(), 5);
  EXPECT_EQ(nation.maxcar(), 3);
  EXPECT_EQ(nation.taille_doc(), std::nullopt);
  EXPECT_EQ(nation.fille(), StrToSym("ligue1"));
  EXPECT_EQ(nation.mere(), nullptr);
  const DescriptionChamp& nom = *t.champ("nom");
  EXPECT_TRUE(nom.obligatoire());
  EXPECT_EQ(nom.style(), voc().majuscule);
  EXPECT_FALSE(nom.sans_saisie());
  EXPECT_FALSE(nom.invisible());
  // The field name and its label key may differ: rangg is labelled by the key rang. Here the key
  // comes from the definition, while a field without a label attribute uses its own name.
  const DescriptionChamp& rang = *t.champ("rangg");
  EXPECT_TRUE(rang.sans_saisie());
  EXPECT_TRUE(rang.invisible());
  EXPECT_TRUE(rang.pas_poule());
  EXPECT_FALSE(rang.pas_tab());
  EXPECT_EQ(rang.cle_libelle(), StrToSym("rang"));
  EXPECT_EQ(t.champ("categorie")->si_besoin(), voc().calcul_categorie);
  EXPECT_EQ(t.champ("presence")->defaut(), StrToSym("present"));
  // An unknown name is answered with null, not with an exception, so callers test the pointer
  // before using it.
  EXPECT_EQ(t.champ("inconnu"), nullptr);
  EXPECT_TRUE(t.indicateur(voc().de_base));
  EXPECT_FALSE(t.indicateur(voc().sans_navigation));
  EXPECT_EQ(noms(t.noms(voc().affiliations)), "club1 ligue1 nation1");
  // An order is a flat list that alternates a criterion and a direction. A criterion is either a
  // field name, such as prenom, or a list, such as (nation1 nom), so a reader must step through it
  // two elements at a time.
  EXPECT_EQ(imprime(t.ordre(StrToSym("ordre_structure"))),
            "((nation1 nom) croissant (ligue1 nom) croissant (club1 nom) croissant nom "
            "croissant prenom croissant)");
  EXPECT_EQ(t.ordre(StrToSym("ordre_groupes")), nullptr);
  // A class-level key is no field, a field is no class-level key.
  EXPECT_EQ(t.champ("affichage"), nullptr);
  EXPECT_EQ(t.cle("nom"), nullptr);
}

TEST_F(Dictionnaire, LabelsShowTheirTextOrTheKeyAsWritten) {
  table_principale().vider();  // whatever an earlier test of this run loaded
  // The label key of nation1 on arbitre is nation, so adding that one text is enough for libelle
  // to return it in place of the key.
  ajouter_texte(table_principale(), "nation", "Nation du tireur");
  const DescriptionClasse& a = classe(SorteCompetition::individuelle, "arbitre");
  EXPECT_EQ(a.champ("nation1")->libelle(), "Nation du tireur");
  // A quoted label that is no text key shows as written, line separators included.
  EXPECT_EQ(a.champ("vref_remain")->libelle(),
            "Video\xA4referee\xA4"
            "agrees");
  // The text table is global, so the label added above must not stay for the tests that follow.
  table_principale().vider();
}

TEST_F(Dictionnaire, ShippedLanguageFilesHoldEveryKeyTheDictionaryNames) {
  // Field labels, class names, order and selection names and enumerated values are all
  // looked up as text keys.
  std::vector<std::string> cles;
  // Takes a symbol or a quoted text alike and skips empty ones. Keys are not deduplicated: one
  // used by several fields is looked up, and reported if missing, as many times.
  auto ajouter = [&](Alo* cle) {
    std::string t = texte_atome(cle);
    if (!t.empty()) cles.push_back(t);
  };
  for (SorteCompetition s : {SorteCompetition::individuelle, SorteCompetition::par_equipes})
    for (const DescriptionClasse& c : dictionnaire_integre(s)->classes()) {
      ajouter(c.symbole());
      for (const DescriptionChamp& ch : c.champs()) ajouter(ch.cle_libelle());
      for (Symbole* o : c.ordres_definis()) ajouter(o);
      for (Symbole* sel : c.noms(voc().selections_doc)) ajouter(sel);
      // For a field whose type is not enumerated, valeurs_enumere gives nil and the inner loop
      // does not run, so no test on the type is needed.
      for (const DescriptionChamp& ch : c.champs())
        for (Alo* l = valeurs_enumere(ch.type()); consp(l); l = cdr(l)) ajouter(car(l));
    }
  // These types are added by name, so that their values are checked even if no field of the
  // classes above uses them.
  for (const char* t : {"booleen", "etats_APP", "serie_points", "sexe_compe", "type_compe",
                        "domaine_compe", "arme"})
    for (Alo* l = valeurs_enumere(StrToSym(t)); consp(l); l = cdr(l)) ajouter(car(l));
  for (const char* fichier : {"textes_fra.txt", "textes_eng.txt"}) {
    SCOPED_TRACE(fichier);
    // A new table for each language, so that a key present in French cannot hide its absence from
    // the English file.
    ListeTextes table;
    ASSERT_TRUE(charger_fichier_textes(
        table, std::string(VALDORE_RESOURCES_DIR) + "/Ressources2/Textes/" + fichier, false,
        SorteTextes::documents));
    for (const std::string& cle : cles) EXPECT_NE(table.chercher(cle), nullptr) << cle;
  }
}

// ---------------------------------------------------------------------------------------
// Document columns and orders, under the spellings the document window uses.

TEST_F(Dictionnaire, RankedSlideShowColumnsAnswerUnderBothSpellings) {
  const DescriptionClasse& ti = classe(SorteCompetition::individuelle, "tireur");
  const DescriptionClasse& te = classe(SorteCompetition::par_equipes, "tireur");
  const DescriptionClasse& eq = classe(SorteCompetition::par_equipes, "equipe");
  // colonnes_doc and colonnes_doc_choisies accept rang_diapo and diapo_rang in either order. The
  // comparisons are between pointers: both spellings must lead to the same list, not to two equal
  // ones.
  for (const DescriptionClasse* c : {&ti, &te, &eq}) {
    SCOPED_TRACE(c->nom());
    Alo* a = c->colonnes_doc("champs_doc_rang_diapo");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, c->colonnes_doc("champs_doc_diapo_rang"));
    EXPECT_EQ(c->colonnes_doc_choisies("champs_doc_rang_diapo"),
              c->colonnes_doc_choisies("champs_doc_diapo_rang"));
    EXPECT_NE(c->colonnes_doc_choisies("champs_doc_rang_diapo"), nullptr);
  }
  // The team fencer writes it champs_doc_diapo_rang; the key stays as written.
  EXPECT_EQ(te.colonnes_doc("champs_doc_rang_diapo"), te.cle("champs_doc_diapo_rang"));
  // cle looks for the exact spelling, unlike colonnes_doc. Code that reads these columns through
  // cle would miss them for one of the two tireur classes, since each writes the key its own way.
  EXPECT_EQ(te.cle("champs_doc_rang_diapo"), nullptr);
  EXPECT_EQ(ti.colonnes_doc("champs_doc_diapo_rang"), ti.cle("champs_doc_rang_diapo"));
  EXPECT_EQ(ti.colonnes_doc("champs_inconnus"), nullptr);
  // Lists are used as written, repeated names included.
  EXPECT_EQ(imprime(te.colonnes_doc_choisies("champs_doc")),
            "(marge_gche nomprenom equipe marge_dte marge1 marge_dte)");
  EXPECT_EQ(
      imprime(
          classe(SorteCompetition::individuelle, "arbitre").colonnes_doc_choisies("champs_activ2")),
      "(marge_gche nomprenom categorie nation1 @ marge_dte)");
}

TEST_F(Dictionnaire, OfferedOrdersAreThoseTheClassDefines) {
  const DescriptionClasse& eq = classe(SorteCompetition::par_equipes, "equipe");
  // ordres_doc names ordre_licence and ordre_licence_fie, which teams do not define.
  EXPECT_EQ(longueur(eq.cle("ordres_doc")), 12);
  EXPECT_EQ(noms(eq.ordres_doc()),
            "ordre_alpha ordre_structure ordre_serie ordre_club ordre_ligue ordre_cid "
            "ordre_region ordre_nation ordre_id ordre_points");
  EXPECT_EQ(noms(classe(SorteCompetition::individuelle, "tireur").ordres_doc()),
            "ordre_alpha ordre_structure ordre_serie ordre_club ordre_ligue ordre_cid "
            "ordre_region ordre_nation ordre_licence ordre_licence_fie ordre_id ordre_points");
  // Holds for every class of both kinds: an order offered for documents or rankings can be
  // resolved by ordre, so callers may use the names without checking them again.
  for (SorteCompetition s : {SorteCompetition::individuelle, SorteCompetition::par_equipes})
    for (const DescriptionClasse& c : dictionnaire_integre(s)->classes()) {
      SCOPED_TRACE(c.nom());
      for (Symbole* o : c.ordres_doc()) EXPECT_NE(c.ordre(o), nullptr) << o->nom;
      for (Symbole* o : c.ordres_clas()) EXPECT_NE(c.ordre(o), nullptr) << o->nom;
    }
}

// ---------------------------------------------------------------------------------------
// def_classe as the interpreter evaluates it

TEST_F(Dictionnaire, EmptyClassFormGivesAnEmptyEntityClass) {
  // The form evaluates to the class symbol itself, and the class is attached to that symbol. With
  // no field, champs_affiches is nil, but tous_les_champs still holds its two computed names.
  Alo* r = evaluer("(def_classe essai_vide)");
  Symbole* x = StrToSym("essai_vide");
  EXPECT_EQ(r, x);
  EXPECT_EQ(get_prop(x, voc().type), x);
  EXPECT_EQ(get_prop(x, voc().typetype), voc().entite);
  EXPECT_EQ(get_prop(x, voc().champs_affiches), nullptr);
  EXPECT_EQ(imprime(get_prop(x, voc().tous_les_champs)), "(cle classe)");
  // A nil argument gives nil and raises no error.
  EXPECT_EQ(def_classe(nullptr), nullptr);
}

TEST_F(Dictionnaire, ClassFormSortsFieldsFromClassKeys) {
  // After the class name the form is read as pairs of name and value. A value in braces makes a
  // field; anything else, such as the list (b croissant) or vrai, makes a class-level key. Here
  // that gives the fields a, cle, b and c, and the keys ordre_alpha and drapeau.
  evaluer(
      "(def_classe essai_champs ordre_alpha (b croissant) a {[taille 10]} "
      "cle {[type entier]} b {[invisible faux]} c {[texte \"C\"] [type entier]} drapeau vrai "
      "orphelin)");
  Symbole* x = StrToSym("essai_champs");
  auto c = classe_installee(x);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->champs().size(), 4u);  // a, cle, b, c
  // An invisible attribute keeps a field out of the table whatever its value.
  EXPECT_EQ(imprime(get_prop(x, voc().champs_affiches)), "(a cle c)");
  // A class with its own cle keeps it in place; classe goes in front.
  EXPECT_EQ(imprime(get_prop(x, voc().tous_les_champs)), "(classe a cle b c)");
  // a gives only a taille, so the rest is filled in: its type becomes chaine and its own name
  // serves as label key. Field c gives both and keeps them.
  const DescriptionChamp* a = c->champ("a");
  EXPECT_EQ(get_prop(a->objet(), voc().nomchamp), StrToSym("a"));
  EXPECT_EQ(a->cle_libelle(), StrToSym("a"));
  EXPECT_EQ(a->type(), voc().chaine);
  EXPECT_EQ(get_prop(a->objet(), voc().type), voc().chaine);
  EXPECT_EQ(imprime(c->champ("c")->cle_libelle()), "\"C\"");
  EXPECT_EQ(c->cle("drapeau"), sym_vrai());
  EXPECT_EQ(c->champ("drapeau"), nullptr);
  // The trailing name without a value is ignored.
  EXPECT_EQ(get_prop(x, StrToSym("orphelin")), nullptr);
}

TEST_F(Dictionnaire, SecondClassFormCompletesTheFirst) {
  // Defines a, b and a class key first; the second form then gives another a and a new field c.
  evaluer("(def_classe essai_suite a {[taille 10]} b {} sans_navigation vrai)");
  evaluer("(def_classe essai_suite a {[taille 20]} c {})");
  Symbole* x = StrToSym("essai_suite");
  auto c = classe_installee(x);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->champ("a")->taille(), 20);
  EXPECT_NE(c->champ("b"), nullptr);  // left from the first form
  EXPECT_EQ(c->cle(voc().sans_navigation), sym_vrai());
  // The computed list is made from the fields of the latest form alone. b can still be reached
  // through champ but is no longer listed, so walking this list does not meet every field of a
  // class completed this way.
  EXPECT_EQ(imprime(get_prop(x, voc().tous_les_champs)), "(cle classe a c)");
}

// A class name or field name must be a symbol: a number, a text and a list are refused in turn. In
// the third row a {} is read as a pair, which puts (b) in the place of a name.
TEST_F(Dictionnaire, ClassFormRefusesNamesThatAreNoSymbols) {
  struct Cas {
    const char* forme;
    const char* contexte;
  } table[] = {
      {"(def_classe 3 a {})", "def_classe, l'entit\xE9"},
      {"(def_classe essai_refus \"a\" {})", "def_classe, le nom de champ"},
      {"(def_classe essai_refus a {} (b) {})", "def_classe, le nom de champ"},
  };
  for (const Cas& t : table) {
    SCOPED_TRACE(t.forme);
    try {
      evaluer(t.forme);
      // Reached only when the form was accepted. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const erreur_gene& e) {
      EXPECT_NE(e.message().find(t.contexte), std::string::npos) << e.message();
    }
  }
}

TEST_F(Dictionnaire, FreeTextClassIsDefinedAtStartUp) {
  // Defines the class directly on the classetexte symbol; no dictionary has to be installed first.
  definir_classe_texte();
  auto c = classe_installee(voc().classetexte);
  ASSERT_TRUE(c);
  EXPECT_EQ(imprime(c->cle("champs_doc")), "(marge_gche texte)");
  EXPECT_EQ(imprime(c->cle("champs_doc_select")), "(marge_gche texte)");
  EXPECT_EQ(c->champs().size(), 2u);
  EXPECT_EQ(c->champ("marge_gche")->cle_libelle(), StrToSym("marge"));
  EXPECT_TRUE(c->champ("texte")->invisible());
  // The class has two fields, yet none of them is displayed in the table.
  EXPECT_EQ(c->champs_affiches(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Types

TEST_F(Dictionnaire, StartUpCreatesBaseAndEnumeratedTypes) {
  // Base types and enumerated types are separate: chaine is a base type, has no value list and is
  // not reported as enumerated.
  for (const char* t : {"chaine", "entier", "decimal", "symbole", "date", "moment"})
    EXPECT_TRUE(est_type_de_base(StrToSym(t))) << t;
  struct Cas {
    const char* type;
    const char* valeurs;
  } table[] = {
      {"booleen", "(vrai faux)"},
      {"DroiteGauche", "(droite gauche inconnu)"},
      {"etats_APP", "(fencing halt pause waiting ending)"},
      {"critere_constitution",
       "(progression_naturelle classement_initial classement_initial_par_groupes)"},
      {"status", "(normal abandon exclusion forfait)"},
      {"sexe_compe", "(masculin feminin mixte)"},
      {"categorie",
       "(veteran veteran4 veteran3 veteran2 veteran1 senior junior cadet minime benjamin "
       "pupille poussin)"},
      {"groupe", "(exempte1 qualifie1 elimine1 abandon1 exclusion1 forfait1)"},
  };
  // The values are compared in order, and the order matters: LettreToEnumere settles on the first
  // value that matches.
  for (const Cas& t : table) {
    EXPECT_TRUE(est_type_enumere(StrToSym(t.type))) << t.type;
    EXPECT_EQ(imprime(valeurs_enumere(StrToSym(t.type))), t.valeurs);
  }
  EXPECT_FALSE(est_type_enumere(StrToSym("chaine")));
  EXPECT_EQ(valeurs_enumere(StrToSym("chaine")), nullptr);
}

// Case is ignored: F gives feminin and Exclu gives exclusion. An empty text, a digit or a letter
// that starts no value gives nil.
TEST_F(Dictionnaire, LetterFindsTheFirstValueOfAnEnumeratedType) {
  struct Cas {
    const char* texte;
    const char* type;
    const char* attendu;  // "" for nil
  } table[] = {
      {"a", "status", "abandon"}, {"Exclu", "status", "exclusion"}, {"", "status", ""},
      {"x", "oui_non", ""},       {"f", "sexe", "feminin"},         {"F", "sexe_compe", "feminin"},
      {"7", "presence", ""},
  };
  for (const Cas& t : table) {
    Alo* v = LettreToEnumere(t.texte, StrToSym(t.type));
    EXPECT_EQ(v ? AloToStr(v) : "", t.attendu) << t.texte << " / " << t.type;
  }
  // Must come before the next call, which does write this message. It shows that a letter without
  // a match is silent, while a type that is not enumerated is reported.
  EXPECT_FALSE(console_contient("LettreToEnumere"));
  // A wrong type gives nil and a console line, not an exception, so a caller that ignores the
  // console cannot tell it from a letter without a match.
  EXPECT_EQ(LettreToEnumere("a", StrToSym("chaine")), nullptr);
  EXPECT_TRUE(console_contient("ERROR, LettreToEnumere sur un non \xE9num\xE9r\xE9 : chaine"));
}

TEST_F(Dictionnaire, EnumeratedTypeIsReplacedAndChecked) {
  Symbole* t = def_enumere("essai_couleurs", StrToAlo("(rouge vert)"));
  EXPECT_EQ(t, StrToSym("essai_couleurs"));
  // A second definition replaces the whole list; rouge and vert are not kept beside bleu.
  def_enumere("essai_couleurs", StrToAlo("(bleu)"));
  EXPECT_EQ(imprime(valeurs_enumere(t)), "(bleu)");
  try {
    // A value that is not a list is refused with an exception, and the earlier values stay, as the
    // check after the catch confirms.
    def_enumere("essai_couleurs", IntToEnt(3));
    ADD_FAILURE() << "no error";
  } catch (const erreur_gene& e) {
    EXPECT_NE(e.message().find("def_enumere"), std::string::npos);
  }
  EXPECT_EQ(imprime(valeurs_enumere(t)), "(bleu)");
  // The form evaluates the same way.
  evaluer("(def_enumere essai_couleurs (jaune noir))");
  EXPECT_EQ(imprime(valeurs_enumere(t)), "(jaune noir)");
}

TEST_F(Dictionnaire, AffiliationTypeFollowsTheCompetitorClass) {
  // The affiliation values are worked out from the class installed on the symbol at the time of
  // the call. After another dictionary is installed the type must be defined again: for teams,
  // equipe then comes first.
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  EXPECT_EQ(imprime(valeurs_enumere(definir_type_affiliation(voc().tireur))),
            "(club ligue nation)");
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  EXPECT_EQ(imprime(valeurs_enumere(definir_type_affiliation(voc().tireur))),
            "(equipe club ligue nation)");
}

// ---------------------------------------------------------------------------------------
// Installing a dictionary on the class symbols

TEST_F(Dictionnaire, InstallingGivesTheOpenCompetitionItsOwnCopy) {
  auto d = dictionnaire_integre(SorteCompetition::par_equipes);
  d->installer();
  auto eq = classe_installee(voc().equipe);
  ASSERT_TRUE(eq);
  // Installing copies the class object and its field objects as well, since a taille_doc set on
  // the installed nom field does not show on the nom field of the dictionary.
  EXPECT_NE(eq->objet(), d->classe(voc().equipe)->objet());
  EXPECT_EQ(eq->champs().size(), 43u);
  // What a table adds to the installed copy stays out of the shared dictionary.
  put_prop(eq->champ("nom")->objet(), IntToEnt(150), voc().taille_doc);
  // Writing on the class symbol reaches the installed copy in the same way, here with a
  // class-level key.
  put_prop(voc().competition, sym_vrai(), StrToSym("essai_marque"));
  EXPECT_EQ(d->classe(voc().equipe)->champ("nom")->taille_doc(), std::nullopt);
  EXPECT_EQ(d->classe(voc().competition)->cle("essai_marque"), nullptr);
  // The next opening starts from the dictionary again; a team class does not survive in
  // an individual competition.
  d->installer();
  // The class is looked up again because eq was taken before the second install. The 150 set on
  // the earlier copy is gone.
  EXPECT_EQ(classe_installee(voc().equipe)->champ("nom")->taille_doc(), std::nullopt);
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  // Installing also clears the symbols of classes the new dictionary lacks; otherwise equipe would
  // remain from the team competition.
  EXPECT_FALSE(classe_installee(voc().equipe));
  EXPECT_EQ(classe_installee(voc().tireur)->champs().size(), 55u);
  // The competition check of a main file finds every class it requires.
  for (Symbole* s :
       {voc().competition, voc().arbitre, voc().club, voc().ligue, voc().nation, voc().formule,
        voc().tour_de_poules, voc().suite_tableaux, voc().description_tableau,
        voc().criteres_arbitres, voc().matchencours, voc().tireur, voc().piste, voc().fichier_web})
    EXPECT_EQ(get_prop(s, voc().type), s) << s->nom;
}

TEST_F(Dictionnaire, BuiltInDictionaryIsBuiltOnceAndShared) {
  auto a = dictionnaire_integre(SorteCompetition::individuelle);
  EXPECT_EQ(a, dictionnaire_integre(SorteCompetition::individuelle));
  EXPECT_NE(a, dictionnaire_integre(SorteCompetition::par_equipes));
  // The folder does not exist, but the option is on, so it is not consulted and the shared
  // built-in dictionary comes back. Comparing pointers shows that no second copy was built.
  EXPECT_EQ(charger_dictionnaire_competition(SorteCompetition::individuelle, "/nulle/part"), a);
}

// ---------------------------------------------------------------------------------------
// Schema files

TEST_F(Dictionnaire, SchemaNamesAreServedFromTheBuiltInTexts) {
  // With the option on, a schema file name is read from the built-in texts, whatever its
  // case and whether or not a file of that name exists.
  fs::path d = dossier_temporaire();
  // The temporary folder is empty, so the definitions cannot come from disk. The file name alone
  // selects the team texts, and its upper case makes no difference.
  ASSERT_TRUE(charger_definitions((d / "SCHEMAEQ.PTT").string(), FiltreDefinitions::schema()));
  // equipe is the telling class: the individual dictionary, which TearDown leaves installed, does
  // not have it.
  auto eq = classe_installee(voc().equipe);
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->champs().size(), 43u);
  EXPECT_TRUE(classe_installee(voc().fichier_web));
}

TEST_F(Dictionnaire, SchemaFileReplacesTheBuiltInTextsWhenTheOptionSaysSo) {
  fs::path d = dossier_temporaire();
  std::vector<std::string> lignes = lignes_integrees(SorteCompetition::par_equipes);
  // Added after the built-in lines, which already define club with 11 fields. The new form brings
  // it to 12, so the order of the lines matters when a form completes an earlier one.
  lignes.push_back("(def_classe club surnom {[type chaine] [taillecar 12]})");
  ecrire(d / "schemaEq.ptt", lignes);

  // With the option on the file is not read.
  EXPECT_EQ(dictionnaire_competition(SorteCompetition::par_equipes, d.string()),
            dictionnaire_integre(SorteCompetition::par_equipes));

  option(false);
  // Starts with a value that is not empty, so the check below shows that a successful load clears
  // the error text.
  std::string erreur = "?";
  auto a = charger_dictionnaire_competition(SorteCompetition::par_equipes, d.string(), &erreur);
  EXPECT_EQ(erreur, "");
  EXPECT_EQ(a->source(), (d / "schemaEq.ptt").string());
  EXPECT_NE(a->classe("club")->champ("surnom"), nullptr);
  // The loading call also installs the dictionary: the new field is on the club symbol, not just
  // in the returned object.
  EXPECT_NE(classe_installee(voc().club)->champ("surnom"), nullptr);
  // A later def_classe completes the class: the fields it did not name stay.
  EXPECT_EQ(a->classe("club")->champs().size(), 12u);
  // Read once, then shared until the file changes.
  EXPECT_EQ(dictionnaire_competition(SorteCompetition::par_equipes, d.string()), a);
  lignes.push_back("(def_classe club devise {})");
  // Gives the second write a later modification time than the first, so that the change of the
  // file can be noticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ecrire(d / "schemaEq.ptt", lignes);
  auto b = dictionnaire_competition(SorteCompetition::par_equipes, d.string());
  // a is still held, so the two pointers can be compared. A reload gives a new dictionary and does
  // not alter the one already handed out.
  EXPECT_NE(b, a);
  EXPECT_NE(b->classe("club")->champ("devise"), nullptr);
}

TEST_F(Dictionnaire, ScrambledSchemaFileIsRead) {
  fs::path d = dossier_temporaire();
  std::vector<std::string> lignes = lignes_integrees(SorteCompetition::individuelle);
  // Declared outside the loop, so it is not set back to 1 for each line.
  int position = 1;
  // The ! is put in front of the first line after that line has been coded, so it stands in plain
  // form at the very start of the file. The other lines carry no mark.
  for (size_t i = 0; i < lignes.size(); ++i)
    lignes[i] = (i == 0 ? "!" : "") + coder_pos(cle_principale(), position, lignes[i]);
  ecrire(d / "schemaIndiv.ptt", lignes);
  auto a = DictionnaireDonnees::depuis_fichier((d / "schemaIndiv.ptt").string(),
                                               SorteCompetition::individuelle);
  EXPECT_EQ(a->classe("tireur")->champs().size(), 55u);
  EXPECT_EQ(a->classes().size(),
            dictionnaire_integre(SorteCompetition::individuelle)->classes().size());
}

// One faulty schema and what its error must say. The field fichier names a folder, not a file; the
// schema inside it is schemaEq.ptt. The pieces are searched separately, so the wording between
// them may change.
struct SchemaFautif {
  const char* fichier;
  std::vector<const char*> message;  // pieces the error must hold
};

TEST_F(Dictionnaire, FaultySchemaFileIsReportedAndTheBuiltInDictionaryUsed) {
  const SchemaFautif table[] = {
      {"illisible", {"illisible/schemaEq.ptt", "EOF pendant une lecture"}},
      {"type_inconnu",
       {"type_inconnu/schemaEq.ptt", "classe club, champ ligue1", "type inconnu liguee"}},
      {"sans_tables", {"sans_tables/schemaEq.ptt", "classe competition", "sans tables"}},
      {"taille_texte", {"classe nation, champ nom", "taille doit \xEAtre un entier"}},
      {"mere_inconnue", {"classe club, champ ligue1", "mere ne nomme aucun champ", "nation9"}},
      {"ordre_mal_forme", {"classe club", "l'ordre ordre_alpha"}},
      {"autre_forme", {"seules les formes def_classe et def_enumere"}},
      {"sans_equipe", {"classe equipe", "classe manquante"}},
      {"absent", {"absent/schemaEq.ptt", "introuvable"}},
  };
  // A whole individual dictionary given as the team schema lacks the team class.
  fs::path sans_equipe = dossier_temporaire() / "sans_equipe";
  // This case is written during the test from the built-in individual lines, so it follows the
  // schema resources when they change, unlike the prepared folders.
  fs::create_directories(sans_equipe);
  ecrire(sans_equipe / "schemaEq.ptt", lignes_integrees(SorteCompetition::individuelle));
  // With the option on the folders would not be read and no error would appear.
  option(false);
  for (const SchemaFautif& t : table) {
    SCOPED_TRACE(t.fichier);
    // Cleared for each row; otherwise the ERROR line of the previous case would satisfy the check
    // for this one.
    vider_lignes_console();
    std::string erreur;
    std::string dossier =
        std::string(t.fichier) == "sans_equipe" ? sans_equipe.string() : SCHEMAS + "/" + t.fichier;
    auto d = charger_dictionnaire_competition(SorteCompetition::par_equipes, dossier, &erreur);
    for (const char* morceau : t.message)
      EXPECT_NE(erreur.find(morceau), std::string::npos) << erreur;
    // The caller gets a usable dictionary in every case, a missing file included. Only the error
    // text and the console line tell that the requested schema was not used.
    EXPECT_EQ(d, dictionnaire_integre(SorteCompetition::par_equipes));
    EXPECT_TRUE(console_contient("ERROR: "));
    // Nothing of the faulty file reached the classes of the competition.
    EXPECT_EQ(classe_installee(voc().equipe)->champs().size(), 43u);
    EXPECT_FALSE(classe_installee(voc().club)->champ("devise"));
  }
}

TEST_F(Dictionnaire, SchemaEnumeratedTypesAreDefinedOnlyWithAGoodDictionary) {
  // Removes a value left by an earlier run in the same process, which would make the type look
  // defined before the test begins.
  setqq(StrToSym("essai_main"), nullptr);
  std::vector<std::string> lignes = lignes_integrees(SorteCompetition::individuelle);
  lignes.push_back("(def_enumere essai_main (droite gauche ambidextre))");
  lignes.push_back("(def_classe tireur main {[type essai_main]})");
  // A faulty dictionary defines none of its types.
  std::vector<std::string> fautives = lignes;
  // The fault comes after a valid def_enumere. Types are therefore held back until the whole
  // dictionary has been accepted, while tireur may already use essai_main in the same text.
  fautives.push_back("(def_classe club devise {[type inconnu_ici]})");
  EXPECT_THROW(DictionnaireDonnees::construire(fautives, "essai", SorteCompetition::individuelle),
               erreur_gene);
  EXPECT_FALSE(est_type_enumere(StrToSym("essai_main")));
  auto d = DictionnaireDonnees::construire(lignes, "essai", SorteCompetition::individuelle);
  EXPECT_EQ(imprime(valeurs_enumere(StrToSym("essai_main"))), "(droite gauche ambidextre)");
  EXPECT_EQ(d->classe("tireur")->champ("main")->type(), StrToSym("essai_main"));
  // A class may not take the name of a type or of a setting, which installing would replace.
  for (const char* nom : {"sexe", "essai_main", "options"}) {
    std::vector<std::string> l = lignes;
    l.push_back(std::string("(def_classe ") + nom + " nom {})");
    // Gives the options symbol a property, so that it really holds settings when the class named
    // options is tried. It is removed after each name.
    put_prop(voc().options, sym_vrai(), StrToSym("essai_reglage"));
    try {
      DictionnaireDonnees::construire(l, "essai", SorteCompetition::individuelle);
      ADD_FAILURE() << nom;
    } catch (const erreur_gene& e) {
      // The error shows the class name in lower case, so the expected text is converted the same
      // way.
      EXPECT_NE(e.message().find("classe " + std::string(minuscules(nom)) + " : ce nom"),
                std::string::npos)
          << e.message();
    }
    put_prop(voc().options, nullptr, StrToSym("essai_reglage"));
  }
  // A base type or a class cannot be turned into an enumerated type.
  for (const char* nom : {"chaine", "image"}) {
    std::vector<std::string> l = lignes;
    l.push_back(std::string("(def_enumere ") + nom + " (a b))");
    try {
      DictionnaireDonnees::construire(l, "essai", SorteCompetition::individuelle);
      ADD_FAILURE() << nom;
    } catch (const erreur_gene& e) {
      EXPECT_NE(e.message().find("n'est pas un type"), std::string::npos) << e.message();
    }
  }
  std::vector<std::string> l = lignes;
  // club is a class of this very dictionary, so the name is refused as a type although the two
  // forms are separate.
  l.push_back("(def_enumere club (a b))");
  EXPECT_THROW(DictionnaireDonnees::construire(l, "essai", SorteCompetition::individuelle),
               erreur_gene);
  // The refused definitions above left the symbols as they were: chaine is still a base type and
  // club did not become an enumerated one.
  EXPECT_TRUE(est_type_de_base(StrToSym("chaine")));
  EXPECT_FALSE(est_type_enumere(StrToSym("club")));
}

TEST_F(Dictionnaire, FaultyFormLeavesNoValueBehind) {
  // A dictionary that fails half-way frees what it built (the sanitizer build checks the
  // memory); the symbols of its classes are untouched.
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  // Only the address is kept, because the check is about identity: the symbol must still hold the
  // same object, not an equal new one.
  Objet* avant = static_cast<Objet*>(voc().club->valeur);
  // club is complete, so something has been built when the fault is met. The ligue form runs over
  // two lines, which the reader joins, and its type nation9 is unknown.
  std::vector<std::string> lignes = {"(def_classe club nom {[type chaine]})",
                                     "(def_classe ligue nom {[type chaine]} nation1 {[type ",
                                     "nation9]})"};
  EXPECT_THROW(DictionnaireDonnees::construire(lignes, "essai", SorteCompetition::individuelle),
               erreur_gene);
  EXPECT_EQ(voc().club->valeur, avant);
}

// The two schema files are served from the built-in texts, in the code page, while the
// option is on; with it off, the disk is read.
TEST_F(Dictionnaire, BuiltInSchemaFilesServedToTheMemoryFile) {
  // The folder is not created, so any line that is loaded has to come from the built-in texts.
  const std::string dossier = std::filesystem::temp_directory_path().string() + "/sans_schema";
  for (const char* nom : {"schemaEq.ptt", "SCHEMAEQ.PTT", "schemaIndiv.ptt"}) {
    TMemoryFile f(dossier + "/" + nom);  // no such file on disk
    ASSERT_TRUE(f.Charger(true)) << nom;
    ASSERT_FALSE(f.lignes.empty());
    // rfind with position 0 tests whether the line begins with the given text, without searching
    // the rest of it.
    EXPECT_EQ(f.lignes.front().rfind("(def_classe", 0), 0u) << f.lignes.front();
    // Byte C3 begins most accented French letters in UTF-8, é being C3 A9, whereas the code page
    // writes é as the single byte E9. Finding none means the lines were not served as UTF-8.
    bool utf8 = false;
    for (const std::string& l : f.lignes)
      if (l.find("\xc3") != std::string::npos) utf8 = true;
    EXPECT_FALSE(utf8);
  }
  // The same name now fails to load, since with the option off the missing file is no longer
  // replaced by the built-in text. TearDown turns the option back on.
  option(false);
  TMemoryFile f(dossier + "/schemaEq.ptt");
  EXPECT_FALSE(f.Charger(false));
}

}  // namespace
}  // namespace valdore
