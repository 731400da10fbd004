// The documents of the pools phase through the document engine, written as PDF and checked
// with qpdf: the time-and-piste document of a 50-fencer round of pools (every fencer with the
// piste and time of his pool) and the ranking after the round, as the pools window's items
// make them.
#include "document_fixture.h"
#include "lang/lists.h"
#include "lang/value_reader.h"
#include "platform/qt/qt_printing.h"
#include "pools/pool_documents.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "support/screenshots.h"

#include <array>
#include <cstdio>
#include <filesystem>

namespace valdore {
namespace {

// Takes a prepared competition through the document engine to a PDF on disk, which an outside
// program then judges. The fixture builds the formula, round and pools that both tests start from.
// Each test fills a shared model, passes it to the call that makes the document, checks the type
// and rows the engine now holds, and writes the PDF last, because the file comes from the engine's
// current document. The command's output is gathered with its error stream; if the pipe cannot be
// opened the text stays empty and the search for the success message fails.
std::string sortie(const std::string& commande) {
  std::string r;
  FILE* f = popen((commande + " 2>&1").c_str(), "r");
  if (!f) return r;
  std::array<char, 512> b;
  while (fgets(b.data(), b.size(), f)) r += b.data();
  pclose(f);
  return r;
}

class DocumentsPhasePdf : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_service_impression(&impression_qt());
    tireurs_ = tireurs(50);
    formule_ = garder(creer_objet());
    setqq(StrToSym("ma_formule"), formule_);
    put_prop(formule_, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule_, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule_, IntToEnt(1), StrToSym("nutour"));
    Alo* tour = StrToAlo("{[nombre_poules 7] [numero 1]}");
    put_prop(tour, StrToSym("tour_de_poules"), sym_classe());
    table("tour_de_poules").ajouter_ligne_chargee(tour);
    for (int p = 0; p < 7; ++p) {
      Alo* l = nullptr;
      // Steps of seven down from 49 - p, each fencer put in front, give a list in rising order.
      // Pool 1 gets indexes 0, 7 and so on to 49, eight fencers; the other six pools get seven
      // each, which makes 50.
      for (int k = 49 - p; k >= 0; k -= 7) l = cons(tireurs_[static_cast<size_t>(k)], l);
      Alo* x = poule(1, p + 1, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      put_prop(x, StrToChaine(std::to_string(p + 1)), StrToSym("piste_no"));
      // The hour changes after four pools and odd values of p fall on the half hour: p = 1 gives
      // 9:30, p = 4 gives 10:00.
      put_prop(x, StrToAlo("\"~" + std::to_string(9 + p / 4) + ":" + (p % 2 ? "30" : "00") + "\""),
               StrToSym("heure"));
      mettre_poule_cache(1, p + 1, x);
    }
  }
  void TearDown() override {
    vider_poules();
    vider_classements();
    for (const char* m : {"modele_heure_piste", "info_clas_poule"}) setqq(StrToSym(m), nullptr);
    setqq(StrToSym("ma_formule"), nullptr);
    installer_service_impression(nullptr);
    DocumentsEssai::TearDown();
  }
  void verifier_pdf(const std::string& nom) {
    const std::string pdf = essai::dossier_sortie() + "/" + nom + ".pdf";
    // Removed first, so that a file left by an earlier run cannot be checked in place of the new
    // one.
    std::filesystem::remove(pdf);
    ASSERT_TRUE(moteur().ecrire_pdf(pdf)) << nom;
    const std::string q = sortie("qpdf --check '" + pdf + "'");
    EXPECT_NE(q.find("No syntax or stream encoding errors"), std::string::npos) << q;
  }
  std::vector<Alo*> tireurs_;
  Alo* formule_ = nullptr;
};

TEST_F(DocumentsPhasePdf, TheTimeAndPisteDocumentOfTheRound) {
  Alo* m = modele_partage("modele_heure_piste");
  put_prop(m, StrToSym("time_piste"), StrToSym("type"));
  put_prop(m, StrToSym("tireur"), StrToSym("classeDeBase"));
  put_prop(m, StrToAlo("(marge_gche nomprenom heure_piste marge_dte)"),
           StrToSym("champs_info_select"));
  document_heures_pistes(m);
  EXPECT_EQ(moteur().typedoc, "time_piste");
  EXPECT_EQ(longueur(moteur().les_entites_a_imp), 50);
  // Index 0 is in pool 1, on piste 1 at 9:00; the text is expected to show the hour with two
  // digits.
  const std::string t = get_prop_texte(tireurs_[0], StrToSym("heure_piste"));
  EXPECT_NE(t.find("09:00"), std::string::npos) << t;
  EXPECT_NE(t.find(texte("poule") + " 1)"), std::string::npos) << t;
  verifier_pdf("pools_time_piste");
}

TEST_F(DocumentsPhasePdf, TheProvisionalRankingOfTheRound) {
  Alo* lignes = nullptr;
  // Counting down while adding in front leaves rank 1, with the first fencer, at the head of the
  // list.
  for (int i = 50; i-- > 0;)
    lignes = cons(liste3(StrToSym("q"), IntToEnt(i + 1), tireurs_[static_cast<size_t>(i)]), lignes);
  enregistrer_classement("claspou_init_1", 1, lignes);
  Alo* m = modele_partage("info_clas_poule");
  put_prop(m, StrToSym("poule_ranking"), StrToSym("type"));
  put_prop(m, StrToSym("tireur"), StrToSym("classeDeBase"));
  put_prop(m, StrToSym("i"), StrToSym("typeClas"));
  put_prop(m, IntToEnt(1), StrToSym("tour"));
  put_prop(m, StrToAlo("(marge_gche rang nomprenom club1 marge_dte)"),
           StrToSym("champs_info_select"));
  ASSERT_TRUE(document_classement_poules(m));
  EXPECT_EQ(moteur().typedoc, "poule_ranking");
  EXPECT_EQ(longueur(moteur().les_entites_a_imp), 50);
  verifier_pdf("pools_entry_ranking");
}

}  // namespace
}  // namespace valdore
