// The file menu of a table window: the column text export (header of class names, display
// texts, the general rank carried while writing) and the exchange of the licence numbers.
#include "entities/entity_fixture.h"
#include "entities/table_commands.h"
#include "formats/column_files.h"
#include "formats/imported_record.h"
#include "platform/os.h"
#include "services/pool_services.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <map>

namespace valdore {
namespace {

// A general ranking of two fencers, as the pools layer keeps it.
class ClassementGeneral : public ServicesPoules {
 public:
  Alo* get_fic_clas(const std::string& nom) override {
    return nom == "clas_gene.txt" ? lignes : nullptr;
  }
  void raz_rangs_entites() override {
    for (Alo* l = lignes; consp(l); l = cdr(l))
      put_prop(nieme(car(l), 2), nullptr, StrToSym("rang"));
    ++raz;
  }
  Alo* lignes = nullptr;
  int raz = 0;
};

class CommandesFichier : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    charger_competition(essai::dossier_competition_essai());
    t_ = fiche_table(StrToSym("tireur"));
  }
  TFicheEntites* t_ = nullptr;
  essai::DossierTemporaire dossier_;
};

TEST_F(CommandesFichier, TheExportHeadsColumnsWithClassNamesAndCarriesTheRank) {
  Alo* tireur = StrToSym("tireur");
  put_prop(tireur, StrToAlo("(nom nation1 club1 rang)"), StrToSym("champs_export"));
  ClassementGeneral classement;
  Alo* dupont = par_nom(*t_, "DUPONT");
  Alo* rossi = par_nom(*t_, "ROSSI");
  classement.lignes =
      liste2(liste3(StrToSym("q"), IntToEnt(2), dupont), liste3(StrToSym("q"), IntToEnt(1), rossi));
  installer_services_poules(&classement);
  const std::string chemin = dossier_ / "export.txt";
  ASSERT_TRUE(exporter_table(*t_, chemin));
  installer_services_poules(nullptr);
  liberer(classement.lignes);
  const std::string octets = lire_fichier(chemin).value_or("");
  EXPECT_EQ(octets.rfind("nom;nation;club;rang;\r\n", 0), 0u) << octets;
  EXPECT_NE(octets.find("\r\nDUPONT;FRA;"), std::string::npos) << octets;
  EXPECT_NE(octets.find(";2;\r\n"), std::string::npos) << octets;
  EXPECT_NE(octets.find("\r\nROSSI;ITA;"), std::string::npos) << octets;
  // Alphabetical: DUPONT before ROSSI before SATO, whatever the rows' order.
  EXPECT_LT(octets.find("DUPONT"), octets.find("ROSSI"));
  EXPECT_LT(octets.find("ROSSI"), octets.find("SATO"));
  // The ranks are cleared once the file is written.
  EXPECT_EQ(classement.raz, 1);
  EXPECT_EQ(get_prop(dupont, StrToSym("rang")), nullptr);
}

TEST_F(CommandesFichier, AnExportThatCannotBeWrittenSaysSo) {
  put_prop(StrToSym("tireur"), StrToAlo("(nom)"), StrToSym("champs_export"));
  EXPECT_FALSE(exporter_table(*t_, dossier_ / "absent/export.txt"));
}

TEST_F(CommandesFichier, TheLicenceNumbersMoveAfterTheQuestion) {
  Alo* dupont = par_nom(*t_, "DUPONT");
  Alo* rossi = par_nom(*t_, "ROSSI");
  dialogues_.ajouter_reponse(repondre(resultats::non));
  LicenceFIELicence1Click(*t_);
  // One text serves the menu item and its question.
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("LicenceFIE_LicenceNat")),
            std::string::npos);
  EXPECT_EQ(AloToTexte(get_prop(dupont, StrToSym("licence"))), "100234");
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  LicenceFIELicence1Click(*t_);
  EXPECT_EQ(AloToTexte(get_prop(dupont, StrToSym("licence"))), "15031001");
  EXPECT_EQ(get_prop(dupont, StrToSym("licence_fie")), nullptr);
  EXPECT_EQ(AloToTexte(get_prop(rossi, StrToSym("licence"))), "02059902");
  // Nothing left to move: no question.
  const size_t avant = dialogues_affiches().size();
  LicenceFIELicence1Click(*t_);
  EXPECT_EQ(dialogues_affiches().size(), avant);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// A value holding the column separator or a line break stays in its column: the exported
// table reads back through the column reader with every value in place.
TEST_F(CommandesFichier, AnExportedTableReadsBackWithTheSameValues) {
  put_prop(StrToSym("tireur"), StrToAlo("(nom prenom licence)"), StrToSym("champs_export"));
  Alo* dupont = par_nom(*t_, "DUPONT");
  Alo* rossi = par_nom(*t_, "ROSSI");
  put_prop(dupont, StrToChaine("Jean;Pierre"), StrToSym("prenom"));
  put_prop(rossi, StrToChaine("Marco\r\nAntonio"), StrToSym("prenom"));
  const std::string chemin = dossier_ / "export.txt";
  ASSERT_TRUE(exporter_table(*t_, chemin));
  const std::vector<std::string> lignes = lignes_de_fichier(lire_fichier(chemin).value_or(""));
  const std::vector<FicheImportee> lues = lire_lignes_colonnes(StrToSym("tireur"), lignes, true);
  ASSERT_EQ(lues.size(), static_cast<size_t>(t_->nb_lignes() - 1));
  std::map<std::string, const FicheImportee*> par_nom_lu;
  for (const FicheImportee& f : lues) par_nom_lu[f.nom] = &f;
  for (int r = 1; r < t_->nb_lignes(); ++r) {
    Alo* e = t_->entite(r);
    const std::string nom = get_prop_texte(e, StrToSym("nom"));
    ASSERT_TRUE(par_nom_lu.count(nom)) << nom;
    const FicheImportee& f = *par_nom_lu[nom];
    EXPECT_EQ(f.licence, texte_colonne_export(e, StrToSym("licence"))) << nom;
    EXPECT_EQ(f.prenom, texte_colonne_export(e, StrToSym("prenom"))) << nom;
  }
  EXPECT_EQ(par_nom_lu["DUPONT"]->prenom, "Jean Pierre");
  EXPECT_EQ(par_nom_lu["ROSSI"]->prenom, "Marco  Antonio");
  EXPECT_EQ(par_nom_lu["DUPONT"]->licence, "100234");
}

TEST(NomsFichiersWeb, AreMadeSafeAndEndInAnHtmlExtension) {
  const std::pair<const char*, const char*> cas[] = {{"mon tableau.HTML", "montableau.HTML"},
                                                     {"", "tableau.htm"},
                                                     {"../../x", "....x.htm"},
                                                     {"a32", "a32.htm"},
                                                     {"tab_A-1.htm", "tab_A-1.htm"}};
  for (const auto& [avant, apres] : cas) EXPECT_EQ(nom_fichier_web_corrige(avant), apres) << avant;
}

}  // namespace
}  // namespace valdore
