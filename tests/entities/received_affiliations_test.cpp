// An entity received from another station arrives with its affiliations as keys: they are
// resolved on arrival as the table load resolves them, so that the tables show and compare
// clubs, not numbers.
#include "entities/duplicates.h"
#include "entities/entity_fixture.h"
#include "entities/windows/table_view.h"
#include "formats/xml_reader.h"
#include "lang/objects.h"

namespace valdore {
namespace {

class AffiliationsRecues : public essai::TablesEssai {
 protected:
  std::string xml(const std::string& objet) {
    Alo* o = StrToAlo(objet);
    std::string t;
    objetToXML(o, t);
    liberer(o);
    return "<Tireur " + t + " />";
  }
};

TEST_F(AffiliationsRecues, AFencerSentByAnAuxiliaryGetsItsClubObject) {
  TFicheEntites& clubs = table("club");
  TFicheEntites& tireurs = table("tireur");
  Alo* club = entite("club", "[nom \"CERCLE 139\"]");
  ajouterEntite(&clubs, club, false);
  fixer_cle_entite(clubs, club, 139);
  mettre_a_jour_entite_recue(
      StrToSym("tireur"),
      xml("{[cle 100000] [classe tireur] [nom \"NEUF\"] [prenom \"Al\"] [club1 139]}"), "AUX1");
  Alo* neuf = par_nom(tireurs, "NEUF");
  ASSERT_NE(neuf, nullptr);
  EXPECT_EQ(get_prop(neuf, StrToSym("club1")), club);
  int col = -1;
  for (int c = 0; c < vue_table(tireurs).StringGrid1.nb_colonnes(); ++c)
    if (tireurs.champ_colonne(c) == StrToSym("club1")) col = c;
  ASSERT_GE(col, 0);
  EXPECT_EQ(vue_table(tireurs).StringGrid1.cellule(col, tireurs.ligne_index_nom("NEUF")),
            "CERCLE 139");
  // The same fencer sent again merges and keeps the object; an unknown key becomes a
  // placeholder as in a table load.
  mettre_a_jour_entite_recue(
      StrToSym("tireur"),
      xml("{[cle 100000] [classe tireur] [nom \"NEUF\"] [prenom \"Al\"] [club1 140]}"), "AUX1");
  Alo* autre = get_prop(neuf, StrToSym("club1"));
  ASSERT_TRUE(est_objet(autre));
  EXPECT_EQ(AloToTexte(get_prop(autre, sym_nom())), "@XXX140");
  EXPECT_EQ(tireurs.nb_lignes(), 2);
}

}  // namespace
}  // namespace valdore
