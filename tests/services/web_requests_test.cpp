// The addresses of the web service's and the update site's requests: both hosts come from the
// settings only (nothing when unset), and a host joined to a request path never doubles or
// drops the "/" between them.
#include "services/web_requests.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(RequetesWeb, TheHostsAreTheSettingsAloneTrimmedOfBlanksAndTrailingSlashes) {
  essai::DossierTemporaire d;
  Reglages r(d / "reglages.txt");
  EXPECT_EQ(hote_service_web(r), "") << "no built-in host";
  EXPECT_EQ(hote_mise_a_jour(r), "");
  EXPECT_EQ(joindre_adresse(hote_service_web(r), requetes_web::hello), "")
      << "an unset host gives no address, never a relative one";
  EXPECT_EQ(url_prog_de(hote_service_web(r)), "");
  ASSERT_TRUE(r.ecrire("Web/adresse_service", "  https://service.example/ "));
  ASSERT_TRUE(r.ecrire("Web/adresse_version", "http://maj.example//"));
  EXPECT_EQ(hote_service_web(r), "https://service.example");
  EXPECT_EQ(hote_mise_a_jour(r), "http://maj.example");
  EXPECT_EQ(joindre_adresse(hote_mise_a_jour(r), requetes_web::version),
            "http://maj.example/prog/VersionV10.php");
  EXPECT_EQ(joindre_adresse(hote_service_web(r), requetes_web::hello),
            "https://service.example/prog/helloValdoreV4.php");
}

TEST(RequetesWeb, PathsJoinWithExactlyOneSlash) {
  struct Cas {
    const char* base;
    const char* chemin;
    const char* attendu;
  } cas[] = {
      {"http://h/prog", requetes_web::stocker_page, "http://h/prog/storeFileValdoreV5.php"},
      {"http://h/prog/", requetes_web::stocker_page, "http://h/prog/storeFileValdoreV5.php"},
      {"http://h/prog", requetes_web::brivo_donnees_classe, "http://h/prog/brivo_data_request.php"},
      {"http://h", "//index.php", "http://h/index.php"},
      {"http://h", "", "http://h/"},
  };
  for (const Cas& c : cas) EXPECT_EQ(joindre_adresse(c.base, c.chemin), c.attendu) << c.chemin;
  EXPECT_EQ(url_prog_de("http://h"), "http://h/prog");
}

}  // namespace
}  // namespace valdore
