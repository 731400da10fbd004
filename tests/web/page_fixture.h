// The set-up of the page writers' tests: a small individual competition (the pools tests'
// fencers, nations, clubs and a league), the program's HTML folder with its two style sheets
// and a flags folder in a second temporary folder, the competition's web folder, and the
// check of a page by libxml2's xmllint.
#pragma once

#include "base/console.h"
#include "documents/document_engine.h"
#include "entities/table_setup.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "page_checks.h"
#include "platform/os.h"
#include "pools/round_fixture.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace valdore::essai {

class PagesEssai : public TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    ancien_ressources_[0] = dossier_ressources_table(0);
    ancien_ressources_[1] = dossier_ressources_table(1);
    ancien_drapeaux_ = dossier_drapeaux();
    fixer_dossiers_ressources(ressources_.chemin(), ressources_.chemin());
    fixer_dossier_drapeaux(ressources_ / "Drapeaux");
    creer_dossier(ressources_ / "HTML");
    creer_dossier(ressources_ / "Drapeaux");
    poser(ressources_ / "HTML/style.css", "body { color: black; }\n");
    poser(ressources_ / "HTML/print.css", "body { color: gray; }\n");
    put_prop(competition_, StrToSym("international"), StrToSym("domaine_compe"));
    fra_ = nation(1, "FRA");
    ita_ = nation(2, "ITA");
    lyon_ = club(1, "Lyon");
    nice_ = club(2, "Nice");
    idf_ = entite("ligue", 1, "[nom \"IDF\"]");
    t_ = tireurs(4);
    for (size_t i = 0; i < t_.size(); ++i) {
      put_prop(t_[i], i % 2 ? ita_ : fra_, StrToSym("nation1"));
      put_prop(t_[i], i % 2 ? nice_ : lyon_, StrToSym("club1"));
      put_prop(t_[i], idf_, StrToSym("ligue1"));
      put_prop(t_[i], StrToSym("present"), StrToSym("presence"));
      put_prop(t_[i], IntToEnt(static_cast<int>(i) + 1), StrToSym("serie"));
      put_prop(t_[i], StrToChaine("P"), StrToSym("prenom"));
    }
  }
  void TearDown() override {
    fixer_dossiers_ressources(ancien_ressources_[0], ancien_ressources_[1]);
    fixer_dossier_drapeaux(ancien_drapeaux_);
    TourEssai::TearDown();
  }

  Alo* club(int cle, const std::string& nom) {
    return entite("club", cle, "[nom \"" + nom + "\"]");
  }

  // A page of the competition's web folder.
  std::string page(const std::string& nom) const { return dossier_ / ("Web/" + nom); }

  // Stores a ranking of rows (status, rank, entity, then three bouts fenced of three due, the
  // victories falling with the rank, 10 touches given and 5 received).
  void ranger(const std::string& nom, int tour,
              const std::vector<std::pair<const char*, Alo*>>& rangs) {
    Alo* l = nullptr;
    for (size_t i = rangs.size(); i-- > 0;) {
      const int rang = static_cast<int>(i) + 1;
      Alo* ligne = liste9(StrToSym(rangs[i].first), IntToEnt(rang), rangs[i].second, IntToEnt(3),
                          IntToEnt(rang > 3 ? 0 : 3 - rang), IntToEnt(10), IntToEnt(5), nullptr,
                          IntToEnt(3));
      l = cons(ligne, l);
    }
    enregistrer_classement(nom, tour, l);
  }

  // Stores the general ranking: rows (status, rank, entity, the tables' mark t, no status of
  // their own).
  void ranger_general(const std::vector<Alo*>& entites) {
    Alo* l = nullptr;
    for (size_t i = entites.size(); i-- > 0;)
      l = cons(liste5(StrToSym("q"), IntToEnt(static_cast<int>(i) + 1), entites[i], StrToSym("t"),
                      nullptr),
               l);
    enregistrer_classement("clas_gene.txt", 0, l);
  }

  GardeServices garde_;
  DossierTemporaire ressources_;
  std::string ancien_ressources_[2], ancien_drapeaux_;
  Alo *fra_ = nullptr, *ita_ = nullptr, *lyon_ = nullptr, *nice_ = nullptr, *idf_ = nullptr;
  std::vector<Alo*> t_;
};

// The cell texts (between <td ...> and </td>, or the th of the header) of a row of a list
// page's table, the header row being row 0; their &nbsp; removed.
inline std::vector<std::string> cellules(const std::string& page, const char* balise, int ligne) {
  std::vector<std::string> r;
  const std::string ouvre = std::string("<") + balise, ferme = std::string("</") + balise + ">";
  size_t p = page.find("<table");
  for (int i = 0; i <= ligne && p != std::string::npos; ++i) p = page.find("<tr", p + 1);
  const size_t fin = p == std::string::npos ? p : page.find("</tr>", p);
  while (p != std::string::npos && (p = page.find(ouvre, p)) != std::string::npos && p < fin) {
    const size_t d = page.find('>', p) + 1;
    const size_t f = page.find(ferme, d);
    std::string c = page.substr(d, f - d);
    for (size_t q; (q = c.find("&nbsp;")) != std::string::npos;) c.erase(q, 6);
    r.push_back(c);
    p = f;
  }
  return r;
}

}  // namespace valdore::essai
