// The connection to the web service: values encoded in the address, the address never logged
// whole, the display password taken from the installation's settings, and the answers.
#include "base/console.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "shell/web_open.h"
#include "support/language_setup.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(ConnexionWeb, ValuesAreEncodedAndTheParameterNamesStay) {
  EXPECT_EQ(encoder_valeur_url("ab-12._~"), "ab-12._~");
  // The accented letter is one byte, so it gives one escape, %E9, not a UTF-8 pair; a space
  // becomes %20, not a plus sign.
  EXPECT_EQ(encoder_valeur_url("a&b=c d/\xE9"), "a%26b%3Dc%20d%2F%E9");
  // An id holding "&Pass=1" must not add a second Pass parameter: its & and = become %26 and %3D.
  // A raw # would begin the fragment and cut off the rest.
  EXPECT_EQ(requete_connexion_web("https://s/prog", "x&Pass=1", "d#1", 0, false, ""),
            "https://s/prog/brivo_connexionV3.php?IdCompe=x%26Pass%3D1&Pass=d%231&delai=0");
  // With the author flag set, another script is called, System comes first and the delay of 0 is
  // left out.
  EXPECT_EQ(requete_connexion_web("https://s/prog", "c12", "dd", 0, true, "sys 1"),
            "https://s/prog/brivo_connexion_auteur.php?System=sys%201&IdCompe=c12&Pass=dd");
  EXPECT_EQ(adresse_sans_requete("https://s/prog/brivo_connexionV3.php?IdCompe=a&Pass=secret"),
            "https://s/prog/brivo_connexionV3.php");
}

TEST(ConnexionWeb, Answers) {
  struct Cas {
    // The input is the reply and the author flag; the other members are the expected result, with
    // sans for sans_donnees and mauvais for mauvais_mot_de_passe.
    const char* reponse;
    bool auteur, ok;
    const char* genre;
    const char* codage;
    bool sans, mauvais;
  };
  // Spaces around the fields and a leading byte order mark are dropped. An unknown kind after
  // "true" fails as sans_donnees, with genre and codage left empty. The same refusal counts as a
  // wrong password only with the author flag; an empty reply fails with neither flag.
  const Cas cas[] = {
      {"true|x|individuelle | utf-8 ", false, true, "individuelle", "utf-8", false, false},
      {"\xEF\xBB\xBFtrue|x|par_equipes|iso-8859-1", false, true, "par_equipes", "iso-8859-1", false,
       false},
      {"true|x|autre|utf-8", false, false, "", "", true, false},
      {"false wrong password", true, false, "", "", false, true},
      {"false wrong password", false, false, "", "", false, false},
      {"", false, false, "", "", false, false},
  };
  for (const Cas& c : cas) {
    const ReponseConnexionWeb r = analyser_reponse_connexion(c.reponse, c.auteur);
    EXPECT_EQ(r.ok, c.ok) << c.reponse;
    EXPECT_EQ(r.genre, c.genre) << c.reponse;
    EXPECT_EQ(r.codage, c.codage) << c.reponse;
    EXPECT_EQ(r.sans_donnees, c.sans) << c.reponse;
    EXPECT_EQ(r.mauvais_mot_de_passe, c.mauvais) << c.reponse;
  }
}

TEST(ConnexionWeb, ADisplayStationUsesTheInstallationsPasswordAndTheAddressIsNotLogged) {
  essai::preparer_langage_et_textes();
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  essai::DossierTemporaire d;
  Reglages reglages(d / "reglages.txt");
  reglages.ecrire("Web/adresse_service", "https://service.example");
  std::vector<std::string> vues;
  transport_web().get_direct = [&](const std::string& url) {
    vues.push_back(url);
    return std::string("true|x|individuelle|utf-8");
  };
  std::string requete = "c 12", genre, codage;
  // No password set for this installation: nothing is sent.
  EXPECT_FALSE(demander_compe_web(requete, genre, codage, true, reglages));
  EXPECT_TRUE(vues.empty());
  reglages.ecrire("Web/mot_de_passe_affichage", "s3cret&x");
  // Only console lines added from here on are checked below.
  const size_t avant = lignes_console().size();
  fixer_mode_developpement(true);
  ASSERT_TRUE(demander_compe_web(requete, genre, codage, true, reglages));
  fixer_mode_developpement(false);
  // The caller's id comes back unencoded; only the address carries c%2012.
  EXPECT_EQ(requete, "c 12");
  EXPECT_EQ(genre, "individuelle");
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_EQ(
      vues[0],
      "https://service.example/prog/brivo_connexionV3.php?IdCompe=c%2012&Pass=s3cret%26x&delai=0");
  const auto l = lignes_console();
  // The text searched for precedes the ampersand, so it reads the same raw or encoded and either
  // form would be found.
  for (size_t i = avant; i < l.size(); ++i)
    EXPECT_EQ(l[i].find("s3cret"), std::string::npos) << l[i];
  // The lambda refers to the local vues, so it must not outlive this test.
  transport_web() = TransportWeb{};
  installer_dialogues(nullptr);
}

}  // namespace
}  // namespace valdore
