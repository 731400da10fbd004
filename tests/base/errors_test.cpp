// The program's error: the message rules of erreur (cut, prefix, translation of "annuler"),
// its trace, and lever_erreur with and without logging.
#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace valdore {
namespace {

// Only erreur_gene is caught, so an exception of another type escapes and fails the calling test.
// A callback that returns normally adds a failure and gives "".
std::string message_de(void (*lever)(const std::string&), const std::string& m) {
  try {
    lever(m);
  } catch (const erreur_gene& e) {
    return e.message();
  }
  ADD_FAILURE() << "nothing raised for " << m;
  return "";
}

[[noreturn]] void par_erreur(const std::string& m) { erreur(m); }
// lever_erreur takes a second argument, so its flag is bound here to fit the plain function
// pointer message_de expects.
[[noreturn]] void sans_log(const std::string& m) { lever_erreur(m, false); }
[[noreturn]] void avec_log(const std::string& m) { lever_erreur(m, true); }

// Matches part of a line, over whatever the console has kept, so a test empties the console before
// relying on the answer.
bool trace_contient(const std::string& texte) {
  const std::vector<std::string> lignes = lignes_console();
  return std::any_of(lignes.begin(), lignes.end(),
                     [&](const std::string& l) { return l.find(texte) != std::string::npos; });
}

TEST(Errors, MessageRules) {
  const std::string long400(400, 'x');
  struct Cas {
    std::string message, attendu;
  };
  // A message beginning with "warn" or "error" in whatever case shown here keeps its own prefix;
  // "err" is too short and " warn" starts with a space, so both get "ERROR: ". The cut counts the
  // message alone: 400 characters become 7 + 300 + 3 = 310. Only the exact lower-case "annuler" is
  // translated.
  const Cas cas[] = {
      {"x", "ERROR: x"},
      {"warning: half done", "warning: half done"},
      {"WARNX", "WARNX"},  // the first five characters only have to begin with "warn"
      {"Error in pool 3", "Error in pool 3"},
      {"errors", "errors"},
      {" warn", "ERROR:  warn"},
      {"err", "ERROR: err"},
      {"", "ERROR: "},
      {long400, "ERROR: " + std::string(300, 'x') + "..."},
      {"annuler", texte("annuler")},
      {"Annuler", "ERROR: Annuler"},
  };
  for (const Cas& c : cas) EXPECT_EQ(message_de(par_erreur, c.message), c.attendu) << c.message;
}

TEST(Errors, ErreurTracesWhatItRaises) {
  vider_lignes_console();
  EXPECT_EQ(message_de(par_erreur, "pool 4 has no piste"), "ERROR: pool 4 has no piste");
  EXPECT_TRUE(trace_contient("ERROR: pool 4 has no piste"));
}

TEST(Errors, LeverErreurLogsOnlyWhenAsked) {
  vider_lignes_console();
  // Without logging the message is raised as given; the "ERROR: " prefix comes only with the
  // logged form below.
  EXPECT_EQ(message_de(sans_log, "silent failure"), "silent failure");
  EXPECT_FALSE(trace_contient("silent failure"));

  EXPECT_EQ(message_de(avec_log, "loud failure"), "ERROR: loud failure");
  EXPECT_TRUE(trace_contient("ERROR: loud failure"));
}

// A swallowed failure is named by its kind and message, and logged without raising.
TEST(Errors, SwallowedFailuresAreNamedAndLogged) {
  // exception_en_cours takes no argument and describes the exception being handled, so it has to
  // be called inside the catch block.
  auto nom_de = [](auto lever) {
    try {
      lever();
    } catch (...) {
      return exception_en_cours();
    }
    return std::string("nothing raised");
  };
  EXPECT_EQ(nom_de([] { throw erreur_gene("ERROR: bad value"); }), "erreur_gene: ERROR: bad value");
  EXPECT_EQ(nom_de([] { throw std::runtime_error("disk"); }), "std::exception: disk");
  EXPECT_EQ(nom_de([] { throw 3; }), "unknown exception");

  // The mode outlives the test, so its old value is put back before the check.
  const bool dvpt_avant = mode_developpement();
  fixer_mode_developpement(true);
  vider_lignes_console();
  try {
    throw std::runtime_error("panel gone");
  } catch (...) {
    noter_exception_avalee("showing the panel");
  }
  fixer_mode_developpement(dvpt_avant);
  EXPECT_TRUE(trace_contient("swallowed in showing the panel: std::exception: panel gone"));
}

TEST(Errors, TronquerPoints) {
  // The limit counts the characters kept, not the dots: "abcdef" cut at 3 comes back 6 long, while
  // a text of exactly 3 is untouched.
  EXPECT_EQ(tronquer_points("abcdef", 3), "abc...");
  EXPECT_EQ(tronquer_points("abc", 3), "abc");
  EXPECT_EQ(tronquer_points("", 0), "");
  EXPECT_EQ(tronquer_points("a", 0), "...");
}

}  // namespace
}  // namespace valdore
