// The referee activity: pools counted by role, the weighted total and the shortfall mark.
#include "pools/pool_fixture.h"
#include "referees_pistes/referee_activity.h"
#include "referees_pistes/referees_pistes_services.h"
#include "services/document_services.h"
#include "support/service_guard.h"

namespace valdore {
namespace {

TEST(RefereeActivity, ShortfallMarks) {
  const struct {
    // The gaps below the second figure are 16, 1, 10, 16 and 0, giving marks of -2, 0, -1, -2 and
    // 0; two zeros must give no mark.
    int total, moyenne, moins;
  } cas[] = {{34, 50, -2}, {34, 35, 0}, {25, 35, -1}, {19, 35, -2}, {0, 0, 0}};
  for (const auto& c : cas)
    EXPECT_EQ(marque_moins(c.total, c.moyenne), c.moins) << c.total << " " << c.moyenne;
}

class ActiviteEssai : public essai::PoulesEssai {
 protected:
  essai::GardeServices garde_;
};

TEST_F(ActiviteEssai, PoolsCountByRoleAndTheTotalWeighsThem) {
  tour(3);
  etat("poules", "en_cours", 1);
  Alo* a = entite("arbitre", 1, "[nom \"A\"] [presence present]");
  Alo* b = entite("arbitre", 2, "[nom \"B\"] [presence present]");
  entite("arbitre", 3, "[nom \"C\"] [presence present]");
  // A referees all three pools and B is video referee of pool 1 only, while C is present without
  // any role.
  for (int p = 1; p <= 3; ++p) {
    Alo* l = cons(tireur(10 + p, "T"), nullptr);
    Alo* x = poule(1, p, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    // The referees of a pool are a list, even for one, whereas the video referee is stored
    // directly.
    put_prop(x, cons(a, nullptr), StrToSym("arbitre"));
    if (p == 1) put_prop(x, b, StrToSym("arbitreVideo"));
    mettre_poule_cache(1, p, x);
  }
  // Roles 3 joins referee (1) and video (2). The last argument asks for the list of referees,
  // which leaves out C because he has no pool.
  Alo* r = calculer_activite_arbitres(3, false, PorteeActivite{}, true);
  EXPECT_EQ(longueur(r), 2);
  // Frees the list's cells only; the referees stay valid and are read just below.
  liberer_cellules(r);
  EXPECT_EQ(get_prop_entier(a, StrToSym("poules")), 3);
  // Each pool refereed weighs 10 and a video role 2, so A gets 3 x 10 and B gets 1 x 2.
  EXPECT_EQ(get_prop_entier(a, StrToSym("total")), 30);
  EXPECT_EQ(get_prop_entier(b, StrToSym("total")), 2);
  // Video roles only (2): the referee's pools do not raise its counter.
  r = calculer_activite_arbitres(2, false, PorteeActivite{}, false);
  EXPECT_EQ(r, nullptr);
  // A had 3 from the previous call, so each calculation must start its counters afresh instead of
  // adding to them.
  EXPECT_EQ(get_prop_entier(a, StrToSym("poules")), 0);
  EXPECT_EQ(get_prop_entier(b, StrToSym("poules")), 1);
  // The round being assigned left out: nobody has anything.
  PorteeActivite sauf;
  sauf.tours_exclus.push_back(1);
  calculer_activite_arbitres(3, true, sauf, false);
  EXPECT_EQ(get_prop_entier(a, StrToSym("total")), 0);
  // -1 removes the counters altogether: the property is then absent, not 0.
  marquer_arbitres_activite(-1);
  EXPECT_EQ(get_prop(a, StrToSym("poules")), nullptr);
}

// A documents stand-in that reads what the document window would show.
struct DocumentsLus : ServicesDocuments {
  bool disponible() const override { return true; }
  void document(Alo* modele, Alo* p) override {
    type = AloToTexte(get_prop(modele, StrToSym("type")));
    champs = AloToTexte(get_prop(modele, StrToSym("champs")));
    // The totals are copied during the call, because the activity is cleared before
    // document_activite_arbitres returns.
    for (Alo* x = get_prop(modele, StrToSym("les_entites_a_imp")); consp(x); x = cdr(x))
      totaux.push_back(get_prop_entier(car(x), StrToSym("total")));
    for (Alo* x = get_prop(StrToSym("arbitre"), StrToSym("champs_activ2_select")); consp(x);
         x = cdr(x))
      colonnes += AloToTexte(car(x)) + " ";
  }
  void document_new(Alo* modele) override { document(modele, nullptr); }
  std::string type, champs, colonnes;
  std::vector<int> totaux;
};

TEST_F(ActiviteEssai, TheActivityDocumentShowsTheActiveRefereesWithTheColumnsInUseAndClearsAfter) {
  tour(3);
  etat("poules", "en_cours", 1);
  Alo* a = entite("arbitre", 1, "[nom \"A\"] [presence present]");
  entite("arbitre", 2, "[nom \"B\"] [presence present]");
  put_prop(StrToSym("arbitre"), StrToAlo("(marge_gche nomprenom @ nation1 marge_dte)"),
           StrToSym("champs_activ2_select"));
  // The "@" stands after nation1 here but before it in the selected list, so the expected order
  // shows which list was used.
  put_prop(StrToSym("arbitre"), StrToAlo("(marge_gche nomprenom nation1 @ marge_dte)"),
           StrToSym("champs_activ2"));
  for (int p = 1; p <= 2; ++p) {
    Alo* l = cons(tireur(10 + p, "T"), nullptr);
    Alo* x = poule(1, p, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    put_prop(x, cons(a, nullptr), StrToSym("arbitre"));
    mettre_poule_cache(1, p, x);
  }
  DocumentsLus docs;
  installer_services_documents(&docs);
  ServicesArbitresPistes arbitres;
  arbitres.document_activite_arbitres(0);
  // docs is local to the test, so it is uninstalled before it goes out of scope.
  installer_services_documents(nullptr);
  EXPECT_EQ(docs.type, "referee_activity2");
  EXPECT_EQ(docs.champs, "champs_activ2");
  // Only the referee who refereed is listed; the "@" place holds the columns that counted.
  EXPECT_EQ(docs.totaux, std::vector<int>{20});
  EXPECT_EQ(docs.colonnes, "marge_gche nomprenom @poules @total nation1 marge_dte ");
  EXPECT_EQ(get_prop(a, StrToSym("total")), nullptr);
}

}  // namespace
}  // namespace valdore
