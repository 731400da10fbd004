// The interpreter of definition forms and the loaders of definition files.
#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/dialogs.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Tests evaluation of single forms and loading of definition files against a scripted user
// interface. Each test starts from a known text table, an empty temporary folder and a cleared
// script of answers. Forms go through evaluer or erreur_de, files are written with fichier and
// handed to a loader, and the effects are then read back from symbol values, properties, recorded
// dialogs or console lines. Symbols are global to the program, so the fixture unbinds in TearDown
// the listed ones that the test itself bound. A test that binds a new symbol has to add it to
// symboles_ or undo the binding itself.
class Interpreteur : public TestValeurs {
 protected:
  void SetUp() override {
    TestValeurs::SetUp();
    init_primitives();
    // Runs after init_primitives, so a symbol bound by the primitives or by an earlier part of the
    // program counts as already bound and TearDown leaves it alone.
    for (const char* n : symboles_)
      if (val_symbole(StrToSym(n))) deja_lies_.push_back(n);
    // The random suffix keeps two runs on the same machine from sharing a folder, which TearDown
    // deletes with all its contents.
    std::random_device rd;
    dossier_ = fs::temp_directory_path() / ("valdore_interp_" + std::to_string(rd()));
    fs::create_directories(dossier_);
    port_.effacer();
    // The table is emptied first so that the messages compared in the tests come from the entries
    // added here. Accented letters are single bytes such as \xE9, not UTF-8, and the expected
    // strings have to use the same bytes.
    liberer_textes(table_principale());
    ajouter_texte(table_principale(), "fic_pas_charge",
                  "Le fichier ^1 n'a pas pu \xEAtre charg\xE9");
    ajouter_texte(table_principale(), "fic_non_trouve", "Fichier ^1 non trouv\xE9");
    ajouter_texte(table_principale(), "cherche_fic", "O\xF9 est le fichier ^1 ?");
    // The bracketed part selects an ending from the number: the loading test expects "charg\xE9 en
    // 2 essais" for 2.
    ajouter_texte(table_principale(), "charge_essai", "charg\xE9 en ^1 essai[1||s]");
  }
  // Bindings and texts are released before the base TearDown, which therefore runs with nothing of
  // this fixture still held.
  void TearDown() override {
    for (const char* n : symboles_) {
      if (std::find(deja_lies_.begin(), deja_lies_.end(), std::string(n)) != deja_lies_.end())
        continue;
      if (val_symbole(StrToSym(n))) setqq(StrToSym(n), nullptr);
    }
    liberer_textes(table_principale());
    std::error_code ec;
    // With the error_code argument a failed removal is ignored instead of throwing out of
    // TearDown.
    fs::remove_all(dossier_, ec);
    TestValeurs::TearDown();
  }
  // Binary mode writes line ends and accented bytes unchanged. The stream is a temporary,
  // destroyed at the end of its statement, so the file is flushed and closed before its path is
  // returned.
  std::string fichier(const std::string& nom, const std::string& contenu) {
    std::string p = (dossier_ / nom).string();
    std::ofstream(p, std::ios::binary) << contenu;
    return p;
  }
  // Evaluates the text of one form, frees the form; the result of eval.
  Alo* evaluer(const std::string& texte) {
    // The form is released on both paths, since many tests make eval throw. A result that is part
    // of the form stays usable only if something else holds it, as the binding made by setqq does.
    Alo* forme = StrToAlo(texte);
    Alo* r = nullptr;
    try {
      r = eval(forme);
    } catch (...) {
      dereferencer(forme);
      throw;
    }
    dereferencer(forme);
    return r;
  }
  // Gives the message of an erreur_gene, or "(no error)", which matches none of the expected
  // messages. Another exception type passes through and fails the test. The result of a successful
  // evaluation is dropped.
  std::string erreur_de(const std::string& texte) {
    try {
      evaluer(texte);
    } catch (const erreur_gene& e) {
      return e.message();
    }
    return "(no error)";
  }
  // The symbols the tests bind, unbound afterwards so that nothing is left.
  const std::vector<const char*> symboles_ = {"x_interp", "tireur_interp", "a_interp",
                                              "b_interp", "c_interp",      "d_interp",
                                              "contexte", "options",       "info_categorie"};
  std::vector<std::string> deja_lies_;  // bound before the test: left alone
  fs::path dossier_;
  essai::GardeServices garde_;
  essai::InteractionScriptee& port_ = essai::port_scripte();
};

TEST_F(Interpreteur, AtomsSymbolsAndNil) {
  EXPECT_EQ(eval(nullptr), nullptr);
  // Comparing pointers works here because two calls of IntToEnt(3) give equal values; the integer
  // checks in this file rely on it.
  EXPECT_EQ(eval(IntToEnt(3)), IntToEnt(3));
  Symbole* x = StrToSym("x_interp");
  setqq(x, IntToEnt(5));
  EXPECT_EQ(eval(x), IntToEnt(5));
}

TEST_F(Interpreteur, ArgumentsAreNotEvaluated) {
  // If setqq evaluated its arguments, (1 2) would be taken as a call of 1 and fail. Instead the
  // list itself becomes the value, and it outlives the form that evaluer has released.
  Alo* r = evaluer("(setqq x_interp (1 2))");
  Alo* v = val_symbole(StrToSym("x_interp"));
  EXPECT_EQ(r, v);
  EXPECT_EQ(AloToStr(v), "(1 2)");
  // y_interp has no value here, yet the symbol itself is stored, and the list bound before is
  // replaced.
  evaluer("(setqq x_interp y_interp)");
  EXPECT_EQ(val_symbole(StrToSym("x_interp")), StrToSym("y_interp"));
}

TEST_F(Interpreteur, DefStoresEachPairAndIgnoresATrailingKey) {
  // Pairs are read from left to right: nom with dupont, rang with 3. The last key, sexe, has no
  // value after it, so it is dropped without an error and reads back as nil.
  Alo* r = evaluer("(def tireur_interp nom dupont rang 3 sexe)");
  Symbole* t = StrToSym("tireur_interp");
  EXPECT_EQ(r, t);
  EXPECT_EQ(get_prop(t, sym_nom()), StrToSym("dupont"));
  EXPECT_EQ(get_prop(t, StrToSym("rang")), IntToEnt(3));
  EXPECT_EQ(get_prop(t, sym_sexe()), nullptr);
  // A second def completes the same object; nil removes a key.
  evaluer("(def tireur_interp rang () club \"CE Paris\")");
  EXPECT_EQ(get_prop(t, StrToSym("rang")), nullptr);
  EXPECT_EQ(get_prop_texte(t, StrToSym("club")), "CE Paris");
}

TEST_F(Interpreteur, FailuresNameTheirCause) {
  // Three function cells that cannot be called, each for its own reason: a list, a symbol, and an
  // integer code with no primitive behind it.
  Symbole* f = StrToSym("fonc_liste_interp");
  Alo* corps = StrToAlo("(lambda (x) x)");
  set_fonc(f, corps);
  Symbole* g = StrToSym("fonc_texte_interp");
  set_fonc(g, StrToSym("pas_un_code"));
  Symbole* h = StrToSym("fonc_code_interp");
  set_fonc(h, IntToEnt(150));
  // The messages are matched as substrings. Some literals are cut just after \xE9 because a hex
  // escape takes in every hex digit that follows: "\xE9finie" would read the f as part of the
  // escape.
  struct Cas {
    const char* forme;
    const char* message;
  } cas[] = {
      {"(def 3 x 1)", "def, l'entit\xE9"},
      {"(def x_interp 3 1)", "def, le nom de champ"},
      {"(foo_interp 1)",
       "eval, fonction ind\xE9"
       "finie : foo_interp"},
      {"(setqq x_interp)", "appel avec arit\xE9 incorrecte (1) de la fonction pascal : setqq"},
      {"(3 4)", "eval, le nom de fonction"},
      {"(fonc_liste_interp 1)",
       "eval, les fonctions Alo ne sont pas implant\xE9"
       "es"},
      {"(fonc_texte_interp)", "eval, fonction incorrecte : pas_un_code"},
      {"(fonc_code_interp 1)",
       "fonction pascal non d\xE9"
       "finie 150 : ()"},
  };
  // The form is evaluated a second time only when the check fails, to print the message it really
  // gave.
  for (const Cas& c : cas)
    EXPECT_NE(erreur_de(c.forme).find(c.message), std::string::npos)
        << c.forme << " gave " << erreur_de(c.forme);
  // Empty the function cells again; the list cell's count goes with it.
  f->fonction = nullptr;
  dereferencer(corps);
  g->fonction = nullptr;
  h->fonction = nullptr;
}

TEST_F(Interpreteur, PrimitivesOfOtherSubsystemsAreRegisteredByCode) {
  // Static, so that the lambda can write to it without a capture.
  static Alo* recu = nullptr;
  // A list primitive receives its arguments as one list and sets no fixed count: despite the name
  // bound to it, four arguments are accepted and give 4.
  definir_primitive_liste(399, [](Alo* args) {
    recu = IntToEnt(longueur(args));
    return recu;
  });
  lier_primitive("trois_args_interp", 399);
  EXPECT_EQ(evaluer("(trois_args_interp a b c d)"), IntToEnt(4));
  definir_primitive1(198, [](Alo* a) { return a; });
  lier_primitive("un_arg_interp", 198);
  EXPECT_EQ(evaluer("(un_arg_interp 7)"), IntToEnt(7));
  // With a fixed arity of one, two arguments are refused, and the message carries the count
  // received, here (2).
  EXPECT_NE(erreur_de("(un_arg_interp 7 8)").find("(2)"), std::string::npos);
  // The code is refused at registration itself, before any name is bound to it.
  EXPECT_THROW(definir_primitive2(301, [](Alo*, Alo*) { return nullptr; }), erreur_gene);
}

TEST_F(Interpreteur, ListFilterEvaluatesOnlyTheNamedDefinitions) {
  std::string p = fichier("defs.txt",
                          "; a comment line\n"
                          "(def a_interp k 1)\n"
                          "(def c_interp k 2)\n"
                          "(setqq d_interp 1)\n");
  // b_interp is named but absent from the file, which is not an error. The file also holds
  // c_interp and a setqq, neither of them wanted by the filter.
  Alo* filtre = StrToAlo("(a_interp b_interp)");
  EXPECT_TRUE(charger_definitions(p, filtre));
  dereferencer(filtre);
  EXPECT_EQ(get_prop(StrToSym("a_interp"), StrToSym("k")), IntToEnt(1));
  EXPECT_EQ(val_symbole(StrToSym("c_interp")), nullptr);
  EXPECT_EQ(val_symbole(StrToSym("d_interp")), nullptr);
  // With tous, every form.
  EXPECT_TRUE(charger_definitions(p, StrToSym("tous")));
  EXPECT_EQ(get_prop(StrToSym("c_interp"), StrToSym("k")), IntToEnt(2));
  EXPECT_EQ(val_symbole(StrToSym("d_interp")), IntToEnt(1));
}

TEST_F(Interpreteur, FilesFromOutsideDefineOnlyTheirOwnNames) {
  // A context file that also tries to rebind the options and a symbol.
  std::string p = fichier("contexte_x.txt",
                          "(def contexte federation \"FFE\" texte_ligue etat)\n"
                          "(def options url_valdore_service_spe \"http://ailleurs\")\n"
                          "(setqq x_interp pirate)\n"
                          "(def_classe tireur_interp nom {[type chaine]})\n");
  // One form of the four passes. The def of options is dropped for its name, and the setqq and
  // def_classe forms are skipped as well.
  EXPECT_TRUE(charger_definitions(p, FiltreDefinitions::contexte()));
  EXPECT_EQ(get_prop_texte(StrToSym("contexte"), StrToSym("federation")), "FFE");
  // Checks the property rather than the binding, since options may already be bound by another
  // part of the program.
  EXPECT_EQ(get_prop(StrToSym("options"), StrToSym("url_valdore_service_spe")), nullptr);
  EXPECT_EQ(val_symbole(StrToSym("x_interp")), nullptr);
  EXPECT_EQ(val_symbole(StrToSym("tireur_interp")), nullptr);
  // A categories file: info_categorie only.
  std::string q = fichier("categories_x.txt",
                          "(def info_categorie saison_reference \"2022-2023\")\n"
                          "(def contexte federation \"autre\")\n");
  EXPECT_TRUE(charger_definitions(q, FiltreDefinitions::categories()));
  EXPECT_EQ(get_prop_texte(StrToSym("info_categorie"), StrToSym("saison_reference")), "2022-2023");
  // Still the value from the first file: the def of contexte in the categories file was skipped.
  EXPECT_EQ(get_prop_texte(StrToSym("contexte"), StrToSym("federation")), "FFE");
  // The options file: its own definition and setqq forms.
  std::string o = fichier("options.opt",
                          "(def options vitesse_timer 5)\n"
                          "(setqq x_interp 3)\n"
                          "(def contexte federation \"options\")\n");
  // This filter is wider than the two before it: setqq may bind a symbol such as x_interp, while a
  // def of another name is still skipped.
  EXPECT_TRUE(charger_definitions(o, FiltreDefinitions::options()));
  EXPECT_EQ(get_prop(StrToSym("options"), StrToSym("vitesse_timer")), IntToEnt(5));
  EXPECT_EQ(val_symbole(StrToSym("x_interp")), IntToEnt(3));
  EXPECT_EQ(get_prop_texte(StrToSym("contexte"), StrToSym("federation")), "FFE");
  // These symbols may be bound by other parts of the program: take back what was added.
  put_prop(StrToSym("options"), nullptr, StrToSym("vitesse_timer"));
  put_prop(StrToSym("contexte"), nullptr, StrToSym("federation"));
  put_prop(StrToSym("contexte"), nullptr, StrToSym("texte_ligue"));
  put_prop(StrToSym("info_categorie"), nullptr, StrToSym("saison_reference"));
}

TEST_F(Interpreteur, AFailingFormStopsTheLoadingAndKeepsWhatWasDone) {
  // The string opened in the third form is never closed, so the reader runs to the end of the file
  // and the def of d_interp is swallowed with it. The two forms before it have already been
  // evaluated.
  std::string p = fichier("casse.txt",
                          "(def a_interp k 1)\n"
                          "(def b_interp k 2)\n"
                          "(def c_interp k \"pas fini\n"
                          "(def d_interp k 4)\n");
  EXPECT_FALSE(charger_definitions(p, FiltreDefinitions::toutes()));
  EXPECT_EQ(get_prop(StrToSym("a_interp"), StrToSym("k")), IntToEnt(1));
  EXPECT_EQ(get_prop(StrToSym("b_interp"), StrToSym("k")), IntToEnt(2));
  EXPECT_EQ(val_symbole(StrToSym("d_interp")), nullptr);
  ASSERT_EQ(port_.posees().size(), 1u);
  EXPECT_EQ(port_.dernier_texte(), "Le fichier " + p + " n'a pas pu \xEAtre charg\xE9");
  // An evaluation error too.
  std::string q =
      fichier("eval.txt", "(def a_interp k 5)\n(inconnue_interp)\n(def b_interp k 6)\n");
  EXPECT_FALSE(charger_definitions(q, FiltreDefinitions::toutes()));
  EXPECT_EQ(get_prop(StrToSym("a_interp"), StrToSym("k")), IntToEnt(5));
  // Still 2 from the first file: loading stopped at the unknown function, before the form that
  // would have set 6.
  EXPECT_EQ(get_prop(StrToSym("b_interp"), StrToSym("k")), IntToEnt(2));
  // A missing file: false, reported by the file layer, no dialog here.
  EXPECT_FALSE(
      charger_definitions((dossier_ / "absent.txt").string(), FiltreDefinitions::toutes()));
  // The count is cumulative: one dialog for each of the two broken files, none for the missing
  // one.
  EXPECT_EQ(port_.posees().size(), 2u);
}

TEST_F(Interpreteur, AMissingFileIsAskedFor) {
  std::string ailleurs = fichier("contexte_gene.txt", "(def a_interp k 9)\n");
  // The folder "ici" is never created, so this path cannot be opened, but its file name equals
  // that of the file offered as the answer.
  std::string attendu = (dossier_ / "ici" / "contexte_gene.txt").string();
  // Answers are queued before the call that asks for them, since the loader puts its question
  // while it runs.
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(ailleurs));
  EXPECT_TRUE(charger_definitions_cherche(attendu));
  EXPECT_EQ(get_prop(StrToSym("a_interp"), StrToSym("k")), IntToEnt(9));
  ASSERT_EQ(port_.posees().size(), 1u);
  ASSERT_EQ(port_.fichiers_demandes().size(), 1u);
  EXPECT_EQ(port_.texte(0), "O\xF9 est le fichier contexte_gene.txt ?");
  EXPECT_EQ(port_.fichiers_demandes()[0].nom_initial, "contexte_gene.txt");
  // Another name is refused.
  std::string autre = fichier("autre.txt", "(def b_interp k 1)\n");
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(autre));
  // autre.txt exists and is readable, but its name differs from the one asked for, so it is not
  // loaded and b_interp stays unbound.
  EXPECT_FALSE(charger_definitions_cherche(attendu));
  EXPECT_EQ(port_.dernier_texte(), "Fichier contexte_gene.txt non trouv\xE9");
  EXPECT_EQ(val_symbole(StrToSym("b_interp")), nullptr);
  // Nothing chosen.
  port_.ajouter_reponse(essai::ReponseScriptee::annuler());
  EXPECT_FALSE(charger_definitions_cherche(attendu));
}

TEST_F(Interpreteur, AValueFileIsReadAgainWhileItIsBeingWritten) {
  // Earlier lines are cleared so that the searches below see only what this test writes to the
  // console.
  vider_lignes_console();
  std::string p = (dossier_ / "table.txt").string();
  // The writer puts the file in place a moment after the first attempt.
  std::thread ecrivain([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    std::string tmp = p + ".tmp";
    std::ofstream(tmp, std::ios::binary) << "{[nom \"A\"]}\n";
    // Renaming a finished temporary file makes it appear whole under its final name; writing
    // directly to p could let the reader meet half a value.
    fs::rename(tmp, p);
  });
  Alo* v = charger_fichier_alo(p, true);
  // Joined before the ASSERT, which returns from the test on failure: destroying a thread that is
  // still joinable ends the whole program.
  ecrivain.join();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(get_prop_texte(v, sym_nom()), "A");
  // The value read belongs to the caller, who releases it.
  liberer(v);
  // The second attempt, or the third on a machine too busy to run the writer in time.
  bool trace = false;
  for (const std::string& l : lignes_console())
    for (const char* n : {"2", "3"})
      if (l.find("\"" + p + "\" charg\xE9 en " + n + " essais") != std::string::npos) trace = true;
  EXPECT_TRUE(trace);
  // Never there: nil after three attempts, and a trace.
  vider_lignes_console();
  EXPECT_EQ(charger_fichier_alo((dossier_ / "jamais.txt").string(), true), nullptr);
  bool erreur = false;
  for (const std::string& l : lignes_console())
    if (l.find("ERROR: \"Le fichier ") != std::string::npos) erreur = true;
  EXPECT_TRUE(erreur);
  // Without the report flag: silent.
  vider_lignes_console();
  EXPECT_EQ(charger_fichier_alo((dossier_ / "jamais.txt").string(), false), nullptr);
  EXPECT_TRUE(lignes_console().empty());
  vider_lignes_console();
}

}  // namespace
}  // namespace valdore
