// The short status codes put in place of the statuses of a page's rows, several properties
// in one pass: a normal status drops the property (the pass goes on past it), the others
// take their code (dnf, exc, dns), values that are no status stay, and properties not asked
// for are left alone.
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "tables/general_ranking.h"
#include "tables/table_fixture.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

class ConversionStatuts : public essai::CompetitionEssai {};

TEST_F(ConversionStatuts, EachAskedPropertyTakesItsShortCodeInOnePass) {
  struct Cas {
    const char* avant;
    const char* apres;
  };
  const Cas cas[] = {
      // The normal status first, then last: its property goes and the next ones still change.
      {"{[statut_clas normal] [vic_match abandon] [groupe exclusion] [nom \"A\"]}",
       "{[vic_match dnf] [groupe exc] [nom \"A\"]}"},
      {"{[nom \"B\"] [vic_match forfait] [statut_clas n]}", "{[nom \"B\"] [vic_match dns]}"},
      // Values that are no status, and a status under a property not asked for.
      {"{[statut_clas 3] [groupe q] [status abandon]}",
       "{[statut_clas 3] [groupe q] [status abandon]}"},
      {"{[nom \"C\"]}", "{[nom \"C\"]}"},
  };
  const std::vector<Symbole*> cles = {StrToSym("statut_clas"), StrToSym("vic_match"),
                                      StrToSym("groupe")};
  Alo* entites = nullptr;
  for (auto it = std::rbegin(cas); it != std::rend(cas); ++it)
    entites = cons(StrToAlo(it->avant), entites);
  entites = cons(StrToSym("pas_un_objet"), entites);  // skipped
  convertir_attributs(entites, cles);
  Alo* c = cdr(entites);
  for (const Cas& k : cas) {
    EXPECT_EQ(AloToStrOpt("R", car(c)), k.apres) << k.avant;
    c = cdr(c);
  }
  liberer(entites);
}

}  // namespace
}  // namespace valdore
