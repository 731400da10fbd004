// Display scripts: the checker's faults, the rotation of the rule in force as the competition
// moves on (a document with passes holds the rotation until they are done), the bound on
// nested script switches, and the web model query with its values percent-encoded.
#include "documents/display_scripts.h"
#include "documents/document_fixture.h"
#include "documents/model_files.h"
#include "lang/value_reader.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "services/pool_services.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace valdore {
namespace {

class EtatEssai : public ServicesPoules {
 public:
  void etat_formule(Alo*& phase, Alo*& sous_etat, int& t) override {
    phase = StrToSym(phase_);
    sous_etat = StrToSym(sous_etat_);
    t = tour_;
  }
  std::string phase_ = "debut", sous_etat_ = "constitution";
  int tour_ = 0;
};

class ScriptsEssai : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    fixer_racine_modeles(dossier_.chemin());
    installer_services_poules(&etat_);
    for (const char* t : {"list", "poule", "time_piste"})
      enregistrer_ouvreur_document(t, [this, t](Alo* m) {
        montres_.push_back(std::string(t) + ":" + get_prop_texte(m, StrToSym("modele")) + ":" +
                           std::to_string(get_prop_entier(m, StrToSym("nbFois"))));
        return true;
      });
  }
  void TearDown() override {
    abandonner_script();
    for (const char* t : {"list", "poule", "time_piste"}) enregistrer_ouvreur_document(t, nullptr);
    fixer_racine_modeles(std::string());
    DocumentsEssai::TearDown();
  }
  void fichier(const std::string& relatif, const std::string& contenu) {
    const std::filesystem::path p = std::filesystem::path(dossier_.chemin()) / relatif;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << contenu;
  }
  Alo* lire(const char* texte) { return garder(StrToAlo(texte)); }
  essai::DossierTemporaire dossier_;
  EtatEssai etat_;
  std::vector<std::string> montres_;
};

TEST_F(ScriptsEssai, TheCheckerAcceptsAGoodScriptAndFindsTheFaults) {
  fichier("list/tireurs.txt", "{[type list]}");
  fichier("poule/poules.txt", "{[type poule]}");
  EXPECT_TRUE(verifier_script(nullptr));
  EXPECT_TRUE(verifier_script(lire("((if (state start) then (show list tireurs.txt)))")));
  struct Cas {
    const char* script;
  } fautes[] = {
      {"12"},
      {"((if (state bientot) then (show list tireurs.txt)))"},
      {"((if (substate demain) then (show list tireurs.txt)))"},
      {"((if (round deux) then (show list tireurs.txt)))"},
      {"((if (colour red) then (show list tireurs.txt)))"},
      {"((if (state start) (show list tireurs.txt)))"},
      {"((if (state start) then (show list absent.txt)))"},
      {"((if (state start) then (show list poules.txt)))"},
      {"((if (state start) then (show bracket tireurs.txt)))"},
      {"((if (state start) then (dance)))"},
      {"((if (state start) then (script absent.txt)))"},
      {"((if (state start) then show))"},
  };
  for (const Cas& c : fautes) EXPECT_FALSE(verifier_script(lire(c.script))) << c.script;
}

TEST_F(ScriptsEssai, TheRuleInForceRotatesItsDocumentsAndHoldsForTheirPasses) {
  fichier("list/tireurs.txt", "{[type list]}");
  fichier("poule/poules.txt", "{[type poule]}");
  fichier("time_piste/heures.txt", "{[type time_piste]}");
  fixer_script_courant(
      lire("((if (state start) then (show list tireurs.txt))"
           " (if (state poules) (substate ongoing) then (show poule poules.txt 2)"
           " (show time_piste heures.txt)))"));
  executer_script(true, false);
  ASSERT_EQ(montres_.size(), 1u);
  EXPECT_EQ(montres_[0], "list:tireurs.txt:1");
  // The same state: the rotation goes on, nothing is opened again.
  executer_script(false, false);
  EXPECT_EQ(montres_.size(), 1u);
  // The pools run: the new rule's rotation goes on from the position after the one shown
  // last (the timetable), then the pools twice through, held until their passes are done.
  etat_.phase_ = "poules";
  etat_.sous_etat_ = "en_cours";
  etat_.tour_ = 1;
  executer_script(false, false);
  ASSERT_EQ(montres_.size(), 2u);
  EXPECT_EQ(montres_[1], "time_piste:heures.txt:1");
  EXPECT_FALSE(script_non_interruptible());
  executer_script(false, false);
  EXPECT_EQ(montres_.size(), 2u);
  // The slide show has shown the timetable once: the next document of the rule.
  EXPECT_TRUE(action_suivante_script(-1));
  ASSERT_EQ(montres_.size(), 3u);
  EXPECT_EQ(montres_[2], "poule:poules.txt:2");
  EXPECT_TRUE(script_non_interruptible());
  executer_script(false, false);
  EXPECT_EQ(montres_.size(), 3u);
  // A new round restarts the rule's rotation.
  lever_non_interruptible();
  etat_.tour_ = 2;
  executer_script(false, false);
  ASSERT_EQ(montres_.size(), 4u);
  EXPECT_EQ(montres_[3], "time_piste:heures.txt:1");
  // (round 2) never holds outside the pools.
  etat_.phase_ = "tableaux";
  fixer_script_courant(lire("((if (round 2) then (show list tireurs.txt)))"));
  etat_.tour_ = 2;
  executer_script(false, false);
  EXPECT_EQ(montres_.size(), 4u);
}

TEST_F(ScriptsEssai, NestedScriptSwitchesAreBounded) {
  fichier("list/tireurs.txt", "{[type list]}");
  // A script that switches to itself ends.
  fichier("scripts/boucle.txt", "((if then (script boucle.txt)))");
  fixer_script_courant(lire("((if then (script boucle.txt)))"));
  executer_script(false, false);
  EXPECT_TRUE(montres_.empty());
  // A chain of switches: followed up to the bound, not beyond.
  auto chaine = [&](int longueur) {
    for (int i = 0; i < longueur; ++i)
      fichier("scripts/c" + std::to_string(i) + ".txt",
              "((if then (script c" + std::to_string(i + 1) + ".txt)))");
    fichier("scripts/c" + std::to_string(longueur) + ".txt", "((if then (show list tireurs.txt)))");
    montres_.clear();
    abandonner_script();
    fixer_script_courant(lire("((if then (script c0.txt)))"));
    executer_script(false, false);
    return montres_.size();
  };
  EXPECT_EQ(chaine(PROFONDEUR_SCRIPTS_MAX - 1), 1u);
  EXPECT_EQ(chaine(PROFONDEUR_SCRIPTS_MAX + 2), 0u);
}

TEST(ScriptsWeb, TheModelQueryEncodesEachValueInItsPlace) {
  EXPECT_EQ(adresse_modele_web("https://srv", "Valdore", "gala", "iso-8859-1"),
            "https://srv/prog/disp_get_model.php?System=Valdore&Name=gala&encoding=iso-8859-1");
  EXPECT_EQ(
      adresse_modele_web("https://srv", "A&B=1", "x y#z?", "utf-8"),
      "https://srv/prog/disp_get_model.php?System=A%26B%3D1&Name=x%20y%23z%3F&encoding=utf-8");
  EXPECT_EQ(encoder_url("\xe9t\xe9/%"), "%E9t%E9%2F%25");
}

// The remote model: fetched from the address of the broadcast system, read as a value with
// the title that follows its ";", marked as a slide show and shown through the opener of its
// type; a failed answer is told and shows nothing, and without fetching the last model is
// shown again.
TEST_F(ScriptsEssai, TheRemoteModelIsFetchedAndShownAsASlideShow) {
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  std::vector<std::string> demandes;
  std::string reponse;
  Alo* montre = nullptr;
  SourceModelesWeb& source = source_modeles_web();
  const SourceModelesWeb avant = source;
  source.get = [&](const std::string& a) {
    demandes.push_back(a);
    return reponse;
  };
  source.adresse_service = [] { return std::string("https://srv"); };
  source.systeme = [] { return std::string("cercle #1"); };
  source.codage = [] { return std::string("iso-8859-1"); };
  enregistrer_ouvreur_document("list", [&](Alo* m) {
    montre = m;
    return true;
  });
  struct Cas {
    const char* reponse;
    bool montre;
    const char* titre;
  };
  for (const Cas& c :
       {Cas{"{[type list] [classedebase tireur]} ; Salle d'armes ", true, "Salle d'armes"},
        Cas{"{[type list] [titre \"Ancien\"]}", true, "Ancien"},
        Cas{"false|unknown model", false, ""},
        Cas{"\xEF\xBB\xBF"
            "FALSE",
            false, ""},
        Cas{"", false, ""}, Cas{"; nothing but a comment", false, ""}}) {
    SCOPED_TRACE(c.reponse);
    reponse = c.reponse;
    demandes.clear();
    montre = nullptr;
    effacer_dialogues_affiches();
    charger_modele_web_et_appliquer("gala 1", true);
    EXPECT_EQ(demandes, std::vector<std::string>{adresse_modele_web("https://srv", "cercle #1",
                                                                    "gala 1", "iso-8859-1")});
    ASSERT_EQ(montre != nullptr, c.montre);
    if (montre) {
      EXPECT_EQ(montre, modele_distant());
      EXPECT_EQ(get_prop(montre, StrToSym("diaporama")), sym_vrai());
      EXPECT_EQ(get_prop_texte(montre, StrToSym("titre")), c.titre);
      EXPECT_TRUE(dialogues_affiches().empty());
    } else {
      EXPECT_EQ(essai::message_dernier_dialogue().rfind("ERROR, bad model ", 0), 0u);
    }
  }
  // Without fetching: the last model, nothing asked of the service.
  demandes.clear();
  charger_modele_web_et_appliquer("", false);
  EXPECT_TRUE(demandes.empty());
  EXPECT_EQ(montre, modele_distant());
  EXPECT_EQ(get_prop_texte(montre, StrToSym("titre")), "Ancien");
  enregistrer_ouvreur_document("list", nullptr);
  source = avant;
  installer_dialogues(nullptr);
}

}  // namespace
}  // namespace valdore
