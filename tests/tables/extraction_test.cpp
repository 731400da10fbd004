// Extraction of an entity base from the general ranking: the range of ranks, the excluded
// left out, the sexes, the renumbering, and the base file that keeps the extraction's ranks
// (checked by xmllint and read back by our reader).
#include "formats/competition_xml_reader.h"
#include "tables/extraction.h"
#include "tables/table_fixture.h"

#include <cstdlib>

namespace valdore {
namespace {

class Extraction : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    t_ = tireurs(6);
    Alo* l = nullptr;
    for (int i = 5; i >= 0; --i)
      l = cons(liste3(StrToSym("e"), IntToEnt(i + 1), t_[static_cast<size_t>(i)]), l);
    stocker_classement("clas_gene", 1, l);
  }
  std::vector<std::string> noms(const std::vector<Alo*>& v) {
    std::vector<std::string> r;
    for (Alo* e : v)
      r.push_back(get_prop_texte(e, sym_nom()) + ":" +
                  std::to_string(get_prop_entier(e, StrToSym("rang"))));
    return r;
  }
  std::vector<Alo*> t_;
};

TEST_F(Extraction, TheRangeTheExcludedAndTheSexesChooseTheCompetitors) {
  put_prop(t_[1], StrToSym("exclusion"), StrToSym("status"));
  put_prop(t_[2], sym_feminin(), sym_sexe());
  ChoixExtraction c;
  c.de_rang = 1;
  c.a_rang = 0;  // no upper bound
  EXPECT_EQ(noms(extraire(c)),
            (std::vector<std::string>{"T001:1", "T003:3", "T004:4", "T005:5", "T006:6"}));
  c.a_rang = 4;
  EXPECT_EQ(noms(extraire(c)), (std::vector<std::string>{"T001:1", "T003:3", "T004:4"}));
  // Women left out even when their category would pass.
  c.toutes = false;
  c.femmes = false;
  c.categories = {"veteran4", "veteran3", "veteran2", "veteran1", "senior", "junior",
                  "cadet",    "minime",   "benjamin", "pupille",  "poussin"};
  for (Alo* e : extraire(c)) EXPECT_NE(get_prop(e, sym_sexe()), sym_feminin());
  // The eliminated of the general ranking, nobody here beyond the ranks asked.
  c.toutes = true;
  c.de_rang = 50;
  EXPECT_TRUE(extraire(c).empty());
}

TEST_F(Extraction, TheBaseFileKeepsTheRanksOfTheExtraction) {
  ChoixExtraction c;
  c.de_rang = 1;
  c.a_rang = 3;
  c.ajouter = 100;
  const std::vector<Alo*> r = extraire(c);
  EXPECT_EQ(noms(r), (std::vector<std::string>{"T001:101", "T002:102", "T003:103"}));
  EXPECT_NE(texte_extraction(r).find("101)  "), std::string::npos);
  const std::string chemin = dossier_ / "base.xml";
  ASSERT_EQ(enregistrer_extraction(r, chemin), 1);
  EXPECT_EQ(std::system(("xmllint --noout '" + chemin + "' 2>/dev/null").c_str()), 0);
  Alo* classes = cons(StrToSym("tireur"), nullptr);
  DocumentXml d = lire_document_competition(chemin, classes);
  liberer_cellules(classes);
  EXPECT_EQ(d.doctype, StrToSym("BaseCompetitionIndividuelle"));
  std::vector<std::string> lus;
  Alo* l = elements_document(d, StrToSym("tireur"));
  for (Alo* e = l; consp(e); e = cdr(e))
    lus.push_back(get_prop_texte(car(e), sym_nom()) + ":" +
                  get_prop_texte(car(e), StrToSym("classement")));
  liberer_cellules(l);
  liberer_document_xml(d);
  std::sort(lus.begin(), lus.end());
  EXPECT_EQ(lus, (std::vector<std::string>{"T001:101", "T002:102", "T003:103"}));
  // Nothing kept, nothing written.
  EXPECT_EQ(enregistrer_extraction({}, dossier_ / "vide.xml"), 0);
}

}  // namespace
}  // namespace valdore
