// The pools window's HTML menu as a person uses it: "to a file" chosen, then the pools page
// and the ranking page of the closed round written into the files chosen in the save
// dialog. Each file is well-formed XHTML for xmllint, and a fencer whose name holds the
// reserved characters of XML is written escaped.
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/pool_pages.h"
#include "pools/round_fixture.h"
#include "pools/windows/pools_window.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace valdore::essai {
namespace {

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
  DossierTemporaire sortie_;
  std::vector<Alo*> t_;
};

TEST_F(PagesHtmlFenetrePoules, ThePoolsAndRankingPagesOfTheHtmlMenuAreWellFormedXhtml) {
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
  for (const std::string& page : {poules, classement}) {
    ASSERT_TRUE(std::filesystem::exists(page)) << page;
    EXPECT_TRUE(xmllint_accepte(page)) << lire(page);
    const std::string contenu = lire(page);
    EXPECT_NE(contenu.find("DUPONT &amp; FILS &lt;A&gt;"), std::string::npos) << page;
    EXPECT_EQ(contenu.find("FILS <A>"), std::string::npos) << page;
  }
  // Each fencer of the four pools is on the pools page.
  const std::string contenu = lire(poules);
  for (size_t i = 1; i < t_.size(); ++i)
    EXPECT_NE(contenu.find(get_prop_texte(t_[i], StrToSym("nom"))), std::string::npos) << i;
  f.cacher();
}

}  // namespace
}  // namespace valdore::essai
