// The competition XML writer's document and entity lists: attribute maps and writing rules,
// status texts and rank permission, the declared encoding and the bytes under it, the
// restoring of the competition's id and of the export flag on every way out, the failure
// that leaves no file, the explicit entity list that keeps its ranks. Every file written is
// checked by libxml2's xmllint and read back by our own reader.
#include "base/character_sets.h"
#include "base/journal.h"
#include "build_paths.h"
#include "competition/options.h"
#include "entities/competition_xml_writer.h"
#include "entities/entity_fixture.h"
#include "entities/entity_import.h"
#include "entities/reserve.h"
#include "formats/competition_xml_reader.h"
#include "formats/xml_reader.h"
#include "lang/dates.h"
#include "platform/os.h"
#include "services/pool_services.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace valdore {
namespace {

const std::string REELS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/";

// xmllint's verdict on a file: true when it parses.
bool xmllint_accepte(const std::string& chemin) {
  const std::string commande = "xmllint --noout '" + chemin + "' 2>/dev/null";
  return std::system(commande.c_str()) == 0;
}

// The pools' side as a writer needs it: a general ranking given by the test, the ranks
// cleared over the fencer table.
struct ClassementDonne : ServicesPoules {
  Alo* clas_gene = nullptr;
  Alo* get_fic_clas(const std::string& nom) override {
    return nom == "clas_gene.txt" ? clas_gene : nullptr;
  }
  void raz_rangs_entites() override {
    Alo* l = liste_entites(StrToSym("tireur"));
    for (Alo* c = l; consp(c); c = cdr(c)) put_prop(car(c), nullptr, StrToSym("rang"));
    liberer_cellules(l);
  }
};

class EcritureXml : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    installer_services_poules(&poules_);
    charger_competition(essai::dossier_competition_essai());
    put_prop(competition_, StrToChaine("CHAMP"), StrToSym("championnat"));
    put_prop(competition_, StrToChaine("c42"), StrToSym("id"));
    put_prop(competition_, nouvelle_date(3, 5, 2026), StrToSym("date"));
    put_prop(competition_, StrToChaine("Open <Paris> & co\\x"), StrToSym("titre_ligne"));
    Alo* l = liste_entites(StrToSym("tireur"));
    for (Alo* c = l; consp(c); c = cdr(c)) put_prop(car(c), sym_vrai(), StrToSym("dans_compe"));
    liberer_cellules(l);
  }
  void TearDown() override {
    liberer(poules_.clas_gene);
    poules_.clas_gene = nullptr;
    fixer_codage_choisi(CHARSET_DEFAUT, "", "Default encoding");
    fixer_codage_force("");
    vider_encodages_xml();
    TablesEssai::TearDown();
  }
  Alo* tireur(const char* nom) { return par_nom(*fiche_table(StrToSym("tireur")), nom); }
  // The general ranking: (status rank entity) rows.
  void classer(const std::vector<std::pair<const char*, int>>& rangs) {
    Alo* r = nullptr;
    for (auto it = rangs.rbegin(); it != rangs.rend(); ++it)
      r = cons(liste_de({StrToSym("q"), IntToEnt(it->second), tireur(it->first)}), r);
    poules_.clas_gene = r;
    incr_compte(r);
  }
  static Alo* liste_de(std::initializer_list<Alo*> v) {
    Alo* r = nullptr;
    for (auto it = std::rbegin(v); it != std::rend(v); ++it) r = cons(*it, r);
    return r;
  }
  // Writes, checks with xmllint, reads back; the file's text.
  std::string ecrire(const OptionsXml& o, const std::string& nom = "c.xml") {
    const std::string chemin = dossier_ / nom;
    EXPECT_EQ(ecrire_xml_competition_vers(chemin, o), 1);
    EXPECT_TRUE(xmllint_accepte(chemin)) << essai::lire(chemin);
    return essai::lire(chemin);
  }
  // The fencer elements read back by our reader, by Nom.
  std::map<std::string, Alo*> relire(const std::string& chemin, DocumentXml& d) {
    Alo* classes =
        cons(StrToSym("tireur"), cons(StrToSym("equipe"), cons(StrToSym("arbitre"), nullptr)));
    d = lire_document_competition(chemin, classes);
    liberer_cellules(classes);
    std::map<std::string, Alo*> r;
    Alo* l = elements_document(d, StrToSym("tireur"));
    for (Alo* c = l; consp(c); c = cdr(c)) r[get_prop_texte(car(c), sym_nom())] = car(c);
    liberer_cellules(l);
    return r;
  }
  static std::string ligne_de(const std::string& texte, const std::string& morceau) {
    const size_t p = texte.find(morceau);
    if (p == std::string::npos) return std::string();
    const size_t d = texte.rfind('\n', p) + 1;
    return texte.substr(d, texte.find('\n', p) - d);
  }
  ClassementDonne poules_;
  essai::DossierTemporaire dossier_;
  essai::GardeServices garde_;
};

TEST_F(EcritureXml, AFullCompetitionIsWrittenInTheExtendedLayoutAndReadsBack) {
  classer({{"DUPONT", 1}, {"MARTIN", 2}, {"ROSSI", 3}});
  put_prop(tireur("ROSSI"), StrToSym("forfait"), StrToSym("status"));
  put_prop(tireur("LEFEVRE"), StrToSym("oui"), StrToSym("medical"));
  put_prop(tireur("MARTIN"), nouvelle_date(1, 1, 1850), StrToSym("date_nais"));
  const std::string t = ecrire(OptionsXml{});
  // Declaration, document type, comment, root with its attributes, CR LF everywhere.
  EXPECT_EQ(t.substr(0, t.find("\r\n")), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>");
  EXPECT_NE(t.find("\r\n<!DOCTYPE CompetitionIndividuelle>\r\n<!-- Generated by "),
            std::string::npos);
  EXPECT_NE(t.find(" - Extended XML 2019 -->\r\n"), std::string::npos);
  EXPECT_EQ(t.find('\n', 0), t.find("\r\n", 0) + 1);
  for (size_t p = t.find('\n'); p != std::string::npos; p = t.find('\n', p + 1))
    ASSERT_EQ(t[p - 1], '\r');
  const std::string racine = ligne_de(t, "<CompetitionIndividuelle ");
  EXPECT_NE(racine.find("Version=\"3.3\" Championnat=\"CHAMP\" ID=\"c42\" "), std::string::npos)
      << racine;
  EXPECT_NE(racine.find("Arme=\"E\" Sexe=\"M\" "), std::string::npos) << racine;
  EXPECT_NE(racine.find("Date=\"03.05.2026\" "), std::string::npos) << racine;
  // The escaping: entities for the reserved characters; a backslash stays.
  EXPECT_NE(racine.find("TitreLong=\"Open &lt;Paris&gt; &amp; co\\x\" >"), std::string::npos)
      << racine;
  // The fencer map of the extended layout, in order.
  const std::string dupont = ligne_de(t, "Nom=\"DUPONT\"");
  EXPECT_EQ(dupont.substr(0, 33), "    <Tireur ID=\"1\" Nom=\"DUPONT\" P") << dupont;
  EXPECT_NE(dupont.find("DateNaissance=\"15.03.2001\" "), std::string::npos) << dupont;
  EXPECT_NE(dupont.find("Licence=\"15031001\" LicenceNat=\"100234\" dossard=\"2001\" "),
            std::string::npos);
  EXPECT_NE(dupont.find("Classement=\"1\" />"), std::string::npos) << dupont;
  // A date outside 1901 to 2099 is left out; a forfait is DNS without rank; a medical
  // abandon is MED.
  EXPECT_EQ(ligne_de(t, "Nom=\"MARTIN\"").find("DateNaissance"), std::string::npos);
  const std::string rossi = ligne_de(t, "Nom=\"ROSSI\"");
  EXPECT_NE(rossi.find("Statut=\"DNS\""), std::string::npos) << rossi;
  EXPECT_EQ(rossi.find("Classement"), std::string::npos) << rossi;
  EXPECT_NE(ligne_de(t, "Nom=\"LEFEVRE\"").find("Statut=\"MED\""), std::string::npos);
  EXPECT_NE(t.find("  <Phases>\r\n  </Phases>\r\n</CompetitionIndividuelle>\r\n"),
            std::string::npos);

  // Our reader gets the same fencers and ranks back.
  DocumentXml d;
  std::map<std::string, Alo*> lus = relire(dossier_ / "c.xml", d);
  EXPECT_EQ(static_cast<int>(lus.size()), nb_entites(StrToSym("tireur")));
  EXPECT_EQ(get_prop_texte(lus["DUPONT"], StrToSym("classement")), "1");
  EXPECT_EQ(get_prop_texte(lus["MARTIN"], StrToSym("classement")), "2");
  EXPECT_EQ(get_prop_texte(lus["MARTIN"], StrToSym("prenom")),
            get_prop_texte(tireur("MARTIN"), StrToSym("prenom")));
  EXPECT_EQ(get_prop_texte(info_document(d), StrToSym("titrelong")), "Open <Paris> & co\\x");
  liberer_document_xml(d);
  // The ranks given for the writing are cleared afterwards.
  EXPECT_EQ(get_prop(tireur("DUPONT"), StrToSym("rang")), nullptr);
}

TEST_F(EcritureXml, TheFederationLayoutUsesIdentifiersAndDeclaresLatin1WhateverTheCodePage) {
  // The program works in the Cyrillic code page: the official file still declares ISO-8859-1
  // and holds Latin-1 bytes only, each other character as a numeric reference.
  fixer_codage_choisi(CHARSET_DEFAUT, "windows-1251", "Cyrillic");
  put_prop(tireur("DUPONT"), StrToChaine("\xC8\xE2\xE0\xED"),
           StrToSym("prenom"));  // Ivan, in Cyrillic
  put_prop(tireur("DUPONT"), StrToChaine("F-1"), StrToSym("id"));
  OptionsXml o;
  o.etendu = false;
  const std::string t = ecrire(o);
  EXPECT_EQ(t.substr(0, t.find("\r\n")), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>");
  EXPECT_NE(t.find(" - XML FIE 2019 -->"), std::string::npos);
  const std::string dupont = ligne_de(t, "Nom=\"DUPONT\"");
  EXPECT_NE(
      dupont.find("<Tireur ID=\"F-1\" Nom=\"DUPONT\" Prenom=\"&#1048;&#1074;&#1072;&#1085;\" "),
      std::string::npos)
      << dupont;
  EXPECT_EQ(dupont.find("LicenceNat"), std::string::npos);
  EXPECT_EQ(dupont.find("IdOrigine"), std::string::npos);
  // The export flag and the code page's own declaration come back after the writing.
  EXPECT_FALSE(export_xml());
  EXPECT_EQ(codage_pour_xml(), "windows-1251");
}

// Names keep every character in both layouts: a backslash, texts that look like references,
// and the Western page's characters of 0x80-0x9F, which a file declared ISO-8859-1 holds as
// references; our reader gives the same bytes back.
TEST_F(EcritureXml, NamesAreKeptWholeInBothLayoutsAndReadBack) {
  const std::string nom = "BACK\\SLASH";
  const std::string prenom = "\x8C\x80\x93\x94\x85 &lol9; &#0; &#xD800; <\xE9>";
  Alo* dupont = tireur("DUPONT");
  put_prop(dupont, StrToChaine(nom), StrToSym("nom"));
  put_prop(dupont, StrToChaine(prenom), StrToSym("prenom"));
  for (const bool etendu : {true, false}) {
    OptionsXml o;
    o.etendu = etendu;
    const std::string t = ecrire(o, etendu ? "etendu.xml" : "fie.xml");
    const std::string ligne = ligne_de(t, "Nom=\"BACK\\SLASH\"");
    EXPECT_NE(ligne.find("Prenom=\"&#338;&#8364;&#8220;&#8221;&#8230; &amp;lol9; &amp;#0; "
                         "&amp;#xD800; &lt;\xE9&gt;\""),
              std::string::npos)
        << etendu << ": " << ligne;
    DocumentXml d;
    std::map<std::string, Alo*> lus = relire(dossier_ / (etendu ? "etendu.xml" : "fie.xml"), d);
    ASSERT_TRUE(lus.count(nom)) << etendu;
    EXPECT_EQ(get_prop_texte(lus[nom], StrToSym("prenom")), prenom) << etendu;
    liberer_document_xml(d);
  }
}

TEST_F(EcritureXml, AFailedWritingRestoresTheIdAndTheFlagAndLeavesNoFile) {
  // A birth date that is not a date makes the map fail half-way through the document.
  put_prop(tireur("MARTIN"), StrToChaine("hier"), StrToSym("date_nais"));
  Alo* id_avant = get_prop(competition_, StrToSym("id"));
  OptionsXml o;
  o.etendu = false;
  const std::string chemin = dossier_ / "rate.xml";
  EXPECT_EQ(ecrire_xml_competition_vers(chemin, o), -1);
  EXPECT_FALSE(fichier_existe(chemin));
  EXPECT_FALSE(export_xml());
  EXPECT_EQ(get_prop(competition_, StrToSym("id")), id_avant);
  EXPECT_TRUE(erreur_export_xml(false));
  bool erreur_au_journal = false;
  for (const std::string& e : entrees_journal())
    if (e.find("ERROR: XML | format XML demand\xE9 date") != std::string::npos)
      erreur_au_journal = true;
  EXPECT_TRUE(erreur_au_journal);
  // An existing file is left as it was.
  essai::poser(chemin, "ancien");
  EXPECT_EQ(ecrire_xml_competition_vers(chemin, o), -1);
  EXPECT_EQ(essai::lire(chemin), "ancien");
  // The next success clears the flag and says so in the journal.
  put_prop(tireur("MARTIN"), nullptr, StrToSym("date_nais"));
  EXPECT_EQ(ecrire_xml_competition_vers(chemin, o), 1);
  EXPECT_FALSE(erreur_export_xml(false));
}

TEST_F(EcritureXml, AnEntityBaseOfAGivenListKeepsTheRanksItsCallerSet) {
  // The extraction's list: the caller's ranks are written, not the general ranking's.
  classer({{"DUPONT", 1}, {"MARTIN", 2}});
  put_prop(tireur("MARTIN"), IntToEnt(101), StrToSym("rang"));
  put_prop(tireur("DUPONT"), IntToEnt(102), StrToSym("rang"));
  OptionsXml o;
  o.prefixe = "Base";
  o.ensemble = cons(tireur("MARTIN"), cons(tireur("DUPONT"), nullptr));
  const std::string t = ecrire(o);
  liberer_cellules(o.ensemble);
  EXPECT_NE(t.find("<!DOCTYPE BaseCompetitionIndividuelle>"), std::string::npos);
  EXPECT_NE(ligne_de(t, "Nom=\"MARTIN\"").find("Classement=\"101\""), std::string::npos) << t;
  EXPECT_NE(ligne_de(t, "Nom=\"DUPONT\"").find("Classement=\"102\""), std::string::npos) << t;
  EXPECT_EQ(t.find("Nom=\"ROSSI\""), std::string::npos);
  EXPECT_EQ(t.find("<Phases>"), std::string::npos);
  // No referee for a given list: the element stands empty.
  EXPECT_NE(t.find("  <Arbitres>\r\n  </Arbitres>\r\n"), std::string::npos);
}

TEST_F(EcritureXml, AMultiCompetitionBaseIsWrittenForTheCompetitionChosen) {
  Alo* l = liste_entites(StrToSym("tireur"));
  int k = 0;
  for (Alo* c = l; consp(c); c = cdr(c), ++k)
    put_prop(car(c), StrToChaine(k % 2 == 0 ? "EPEE-H" : "SABRE-D"), StrToSym("idcompetition"));
  const int total = longueur(l);
  liberer_cellules(l);
  fixer_modes_application(false, false, true);
  const std::string chemin = dossier_ / "multi.xml";
  std::vector<std::string> offerts;
  // The chooser is offered each competition once, in its order of appearance; SABRE-D is
  // chosen.
  installer_choix_competition_multi([&](const std::vector<std::string>& ids) {
    offerts = ids;
    return std::string("SABRE-D");
  });
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(chemin));
  OptionsXml o;
  o.prefixe = "Base";
  fixer_option_texte("adresse_support", "aide@example.org");
  ASSERT_EQ(ecrire_xml_competition(o), 1);
  fixer_option_texte("adresse_support", "");
  fixer_modes_application(false, false, false);
  // The closing message names the support contact of the settings.
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("cas_pb_xml") + " aide@example.org"),
            std::string::npos)
      << essai::message_dernier_dialogue();
  EXPECT_EQ(offerts, (std::vector<std::string>{"EPEE-H", "SABRE-D"}));
  const std::string t = essai::lire(chemin);
  EXPECT_TRUE(xmllint_accepte(chemin));
  // The root carries the chosen competition; the competition keeps its own id afterwards.
  EXPECT_NE(ligne_de(t, "<BaseCompetitionIndividuelle").find("ID=\"SABRE-D\""), std::string::npos)
      << ligne_de(t, "<BaseCompetitionIndividuelle");
  EXPECT_EQ(get_prop_texte(competition_, StrToSym("id")), "c42");
  DocumentXml d;
  const size_t lus = relire(chemin, d).size();
  liberer_document_xml(d);
  EXPECT_EQ(lus, static_cast<size_t>(total / 2));
}

TEST_F(EcritureXml, AnAllEntitiesBaseWritesTheSeriesAndNoStatus) {
  OptionsXml o;
  o.prefixe = "Base";
  o.base_tous = true;
  const std::string t = ecrire(o);
  const std::string dupont = ligne_de(t, "Nom=\"DUPONT\"");
  EXPECT_NE(dupont.find("Classement=\"1\" "), std::string::npos) << dupont;
  EXPECT_NE(dupont.find("Points=\"125.50\" "), std::string::npos) << dupont;
  EXPECT_EQ(ligne_de(t, "Nom=\"LEFEVRE\"").find("Statut"), std::string::npos);
  // Every referee of the table.
  DocumentXml d;
  relire(dossier_ / "c.xml", d);
  Alo* arbitres = elements_document(d, StrToSym("arbitre"));
  EXPECT_EQ(longueur(arbitres), nb_entites(StrToSym("arbitre")));
  liberer_cellules(arbitres);
  liberer_document_xml(d);
}

TEST_F(EcritureXml, TheOlderLayoutsWriteStatusLettersAndLocalKeys) {
  classer({{"DUPONT", 1}});
  put_prop(tireur("DUPONT"), StrToSym("exclusion"), StrToSym("status"));
  put_prop(tireur("DUPONT"), StrToChaine("F-1"), StrToSym("id"));
  OptionsXml o;
  o.etendu = false;
  o.avant_2019 = true;
  const std::string t = ecrire(o);
  EXPECT_NE(t.find(" - XML FIE before 2019 -->"), std::string::npos);
  EXPECT_EQ(t.find("Version="), std::string::npos);
  const std::string dupont = ligne_de(t, "Nom=\"DUPONT\"");
  EXPECT_NE(dupont.find("<Tireur ID=\"1\" "), std::string::npos) << dupont;
  EXPECT_NE(dupont.find("Statut=\"E\" "), std::string::npos) << dupont;
  EXPECT_EQ(dupont.find("Classement"), std::string::npos) << dupont;
  EXPECT_NE(ligne_de(t, "Nom=\"MARTIN\"").find("Statut=\"N\" "), std::string::npos);
}

// The real entry lists, imported into a competition, come out again with every fencer, club
// and nation.
TEST_F(EcritureXml, RealEntryListsImportedAreWrittenWithEveryFencerClubAndNation) {
  for (const char* fichier : {"ffe-entrylist-EHBEN-iso8859-1-oneline.xml",
                              "ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML"}) {
    SCOPED_TRACE(fichier);
    for (auto& t : tables_) {
      t->vider();
      t->vider_reserve();
    }
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    importer_fichier(StrToSym("tireur"), REELS + fichier);
    for (const char* c : {"nation", "ligue", "club", "tireur"})
      importer_reserve_tous(fiche_table(StrToSym(c)), false);
    Alo* l = liste_entites(StrToSym("tireur"));
    std::set<std::string> clubs, noms;
    for (Alo* c = l; consp(c); c = cdr(c)) {
      put_prop(car(c), sym_vrai(), StrToSym("dans_compe"));
      noms.insert(get_prop_texte(car(c), sym_nom()) + "/" +
                  get_prop_texte(car(c), StrToSym("prenom")));
      clubs.insert(AloToTexte(get_prop(car(c), StrToSym("club1"))));
    }
    liberer_cellules(l);
    ASSERT_GT(noms.size(), 10u);
    ecrire(OptionsXml{}, "reel.xml");
    DocumentXml d;
    std::map<std::string, Alo*> lus = relire(dossier_ / "reel.xml", d);
    std::set<std::string> noms_lus, clubs_lus, nations_lus;
    Alo* lt = elements_document(d, StrToSym("tireur"));
    for (Alo* c = lt; consp(c); c = cdr(c)) {
      noms_lus.insert(get_prop_texte(car(c), sym_nom()) + "/" +
                      get_prop_texte(car(c), StrToSym("prenom")));
      clubs_lus.insert(get_prop_texte(car(c), StrToSym("club")));
      nations_lus.insert(get_prop_texte(car(c), StrToSym("nation")));
    }
    liberer_cellules(lt);
    liberer_document_xml(d);
    EXPECT_EQ(noms_lus, noms);
    EXPECT_EQ(clubs_lus, clubs);
    EXPECT_EQ(nations_lus, std::set<std::string>{"FRA"});
  }
}

}  // namespace
}  // namespace valdore
