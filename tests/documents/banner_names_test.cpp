// The banner names of models: a model fetched from the web service may name only a file of
// the banner folder; a local model's name is used as it stands.
#include "documents/banner_names.h"
#include "lang/objects.h"
#include "support/language_setup.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(NomsBannieres, AWebModelNamesOnlyAFileOfTheBannerFolder) {
  essai::preparer_langage_et_textes();
  Alo* web = creer_objet();
  put_prop(web, StrToChaine("gala"), StrToSym("nom"));
  Alo* local = creer_objet();
  put_prop(local, StrToChaine("gala.txt"), StrToSym("modele"));
  for (const char* refuse :
       {"../secret.jpg", "/etc/passwd", "C:\\Windows\\x.jpg", "sous\\x.jpg", "..", "a/b.jpg"}) {
    EXPECT_EQ(banniere_a_charger(web, refuse), "") << refuse;
    EXPECT_EQ(banniere_a_charger(local, refuse), refuse) << refuse;
  }
  EXPECT_EQ(banniere_a_charger(web, "logo.jpg"), dossier_bannieres() + "/logo.jpg");
  EXPECT_EQ(banniere_a_charger(local, "logo.jpg"), "logo.jpg");
  // A web model saved here afterwards (it has its file) is a local model.
  put_prop(web, StrToChaine("gala.txt"), StrToSym("modele"));
  EXPECT_EQ(banniere_a_charger(web, "../x.jpg"), "../x.jpg");
  liberer(web);
  liberer(local);
}

}  // namespace
}  // namespace valdore
