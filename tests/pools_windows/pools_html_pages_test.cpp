// The pools window's HTML menu as a person uses it: "to a file" chosen, then the pools page
// and the ranking page of the closed round written into the files chosen in the save
// dialog. The pools page is the web pages' writer's, asked through the web seam in its local
// mode (a stand-in here); the ranking page is well-formed XHTML for xmllint, and a fencer
// whose name holds the reserved characters of XML is written escaped.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/pool_pages.h"
#include "pools/round_fixture.h"
#include "pools/windows/pools_window.h"
#include "support/document_stand_ins.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace valdore::essai {
namespace {

// The web pages' writers of the pools and tables as a stand-in that says it is there.
class EcrivainsPages : public PagesPubliees {
 public:
  bool pages_html_disponibles() const override { return true; }
};

class PagesHtmlFenetrePoules : public TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    t_ = tireurs(24);
    put_prop(t_[0], StrToChaine("DUPONT & FILS <A>"), StrToSym("nom"));
    ligne_tour(4, 6, 0, 24);
    for (int n = 1; n <= 4; ++n) {
      std::vector<Alo*> m;
      for (int k = 0; k < 6; ++k) m.push_back(t_[static_cast<size_t>(k * 4 + n - 1)]);
      remplir(poule_de(1, n, m), 1, n);
    }
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
    // The round entered and closed: its ranking is stored.
    fermer_tour();
    fixer_competition_ouverte(true);
    installer_fenetre_poules();
    installer_services_web(&web_);
  }
  void TearDown() override {
    options_html() = OptionsHtml{};
    fiche_poules_fenetre().vider_listes_affichage();
    fiche_poules_fenetre().cacher();
    fixer_competition_ouverte(false);
    TourEssai::TearDown();
  }
  // The item of the HTML menu, triggered as the user chooses it.
  static void choisir(FenetreQt& q, const char* nom) {
    QAction* a = q.action_de(*fiche_poules_fenetre().element(nom));
    ASSERT_NE(a, nullptr) << nom;
    a->trigger();
    QApplication::processEvents();
  }
  static bool xmllint_accepte(const std::string& chemin) {
    return std::system(("xmllint --noout '" + chemin + "' 2>/dev/null").c_str()) == 0;
  }
  GardeServices garde_;
  EcrivainsPages web_;
  DossierTemporaire sortie_;
  std::vector<Alo*> t_;
};

TEST_F(PagesHtmlFenetrePoules, ThePoolsPageComesFromTheWebWriterAndTheRankingIsWellFormed) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  f.montrer();
  q.resize(1200, 800);
  q.synchroniser();
  choisir(q, "faireunfichier1");
  EXPECT_TRUE(options_html().en_fichier);
  const std::string poules = sortie_ / "poules1.htm", classement = sortie_ / "claspoules1.htm";
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(poules));
  choisir(q, "poulesHTML1");
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(classement));
  choisir(q, "classementHTML1");
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  // The pools page: the web writer asked for round 1 in its local mode, at the chosen path.
  EXPECT_EQ(web_.demandes, std::vector<std::string>{"poules 1 local"});
  EXPECT_EQ(lire(poules), "<html>Poules 1</html>");
  ASSERT_TRUE(std::filesystem::exists(classement));
  EXPECT_TRUE(xmllint_accepte(classement)) << lire(classement);
  const std::string contenu = lire(classement);
  EXPECT_NE(contenu.find("DUPONT &amp; FILS &lt;A&gt;"), std::string::npos);
  EXPECT_EQ(contenu.find("FILS <A>"), std::string::npos);
  for (size_t i = 1; i < t_.size(); ++i)
    EXPECT_NE(contenu.find(get_prop_texte(t_[i], StrToSym("nom"))), std::string::npos) << i;
  f.cacher();
}

// Without the web pages' writers (a station built without web publishing) the item says that
// the part is not there, and no file is asked for.
TEST_F(PagesHtmlFenetrePoules, WithoutTheWebWritersThePoolsPageIsNotAvailable) {
  installer_services_web(nullptr);
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  f.montrer();
  q.synchroniser();
  choisir(q, "faireunfichier1");
  choisir(q, "poulesHTML1");
  EXPECT_EQ(message_dernier_dialogue(), texte("partie_pas_encore_disponible"));
  EXPECT_FALSE(std::filesystem::exists(sortie_ / "poules1.htm"));
  f.cacher();
}

}  // namespace
}  // namespace valdore::essai
