// The test helpers every lower layer relies on: the guard puts every service back, and the
// scripted port answers as the dialog window would.
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace valdore {
namespace {

using essai::ReponseScriptee;

TEST(GardeServices, PutsBackEveryServiceAndClearsTheRecords) {
  Horloge* horloge_avant = &horloge();
  ServiceDialogues* dialogues_avant = &dialogues();
  ServicesBureau* bureau_avant = &bureau();
  Interaction* port_avant = interaction_installee();
  HorlogeManuelle h;
  DialoguesEnregistres d;
  BureauEnregistreur b;
  InteractionConsole console_port;
  {
    essai::GardeServices garde;
    installer_horloge(&h);
    installer_dialogues(&d);
    installer_bureau(&b);
    installer_interaction(&console_port);
    installer_rapport_erreur([](const std::string&) {});
    essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
    console("une ligne");
  }
  EXPECT_EQ(&horloge(), horloge_avant);
  EXPECT_EQ(&dialogues(), dialogues_avant);
  EXPECT_EQ(&bureau(), bureau_avant);
  EXPECT_EQ(interaction_installee(), port_avant);
  EXPECT_FALSE(rapport_erreur_installe());
  EXPECT_EQ(essai::port_scripte().reponses_en_attente(), 0u);
  EXPECT_TRUE(console_attente().empty());
}

TEST(PortScripte, AnswersInTurnAndRecordsWhatWasAsked) {
  essai::GardeServices garde;
  essai::InteractionScriptee& port = essai::port_scripte();
  port.ajouter_reponse(ReponseScriptee::oui());
  port.ajouter_reponse(ReponseScriptee::ok());
  port.ajouter_reponse(ReponseScriptee::choisir(3));
  port.ajouter_reponse(ReponseScriptee::champs({"abc", "12"}));
  information("Bonjour");
  EXPECT_TRUE(question("Continuer", false));
  // A letter preselects the last item that begins with it; OK keeps it.
  bool confirme = false;
  std::string lettre = "b";
  int indice = 0;
  choix_gen("Lequel", "alpha\rbeta\rbis\rgamma", true, confirme, lettre, indice);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(indice, 3);
  EXPECT_EQ(lettre, "b");
  EXPECT_EQ(port.derniere().preselection, 3);
  EXPECT_EQ(port.derniere().choix, (std::vector<std::string>{"alpha", "beta", "bis", "gamma"}));
  indice = 1;
  choix("Encore", "un\rdeux\rtrois", indice, confirme);
  EXPECT_EQ(indice, 3);
  std::string t1 = "x", t2;
  lire_champs("string", "int", "Nom", confirme, t1, t2, "Age");
  EXPECT_TRUE(confirme);
  EXPECT_EQ(t1, "abc");
  EXPECT_EQ(t2, "12");
  ASSERT_EQ(port.posees().size(), 5u);
  EXPECT_EQ(port.texte(0), "Bonjour");
  EXPECT_EQ(port.posees()[4].champs, (std::vector<std::string>{"x", ""}));

  // The queue empty: the safe answers, values unchanged.
  int n = 7;
  lire_entier("Combien", n, confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(question("Encore", true));

  // An answer of another kind than the question asks fails the test at once.
  port.ajouter_reponse(ReponseScriptee::choisir(1));
  EXPECT_THROW(question("Oui ou non", true), std::logic_error);
}

// File names, reports and help: the console port cancels and writes to the console; the
// scripted port answers a file name from its queue, keeps the report as its window would
// and the help keys asked.
TEST(PortScripte, FileNamesReportsAndHelp) {
  essai::GardeServices garde;
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::enregistrer;
  d.titre = "Enregistrer";
  d.filtre = "texte|*.txt";
  installer_interaction(nullptr);
  EXPECT_EQ(choisir_nom_fichier(d), std::nullopt);
  afficher_texte_aide("rapport");
  ASSERT_FALSE(console_attente().empty());
  EXPECT_NE(console_attente().back().find("rapport"), std::string::npos);

  essai::InteractionScriptee& port = essai::port_scripte();
  installer_interaction(&port);
  port.ajouter_reponse(ReponseScriptee::fichier("/tmp/a.txt"));
  port.ajouter_reponse(ReponseScriptee::annuler());
  EXPECT_EQ(choisir_nom_fichier(d), std::optional<std::string>("/tmp/a.txt"));
  EXPECT_EQ(choisir_nom_fichier(d), std::nullopt);
  EXPECT_EQ(choisir_nom_fichier(d), std::nullopt);  // nothing queued: cancelled
  ASSERT_EQ(port.fichiers_demandes().size(), 3u);
  EXPECT_EQ(port.fichiers_demandes()[0].filtre, "texte|*.txt");
  EXPECT_TRUE(port.posees().empty());  // file names are kept apart from the questions
  port.ajouter_reponse(ReponseScriptee::oui());
  EXPECT_THROW(choisir_nom_fichier(d), std::logic_error);

  afficher_texte_aide("un\rdeux");
  ajouter_texte_aide("trois");
  EXPECT_EQ(port.rapport(), (std::vector<std::string>{"un", "deux", "trois"}));
  EXPECT_TRUE(port.rapport_montre());
  cacher_rapport();
  EXPECT_FALSE(port.rapport_montre());
  afficher_texte_aide_rouge("erreur");
  EXPECT_EQ(port.rapport(), (std::vector<std::string>{"erreur"}));
  aide("barrage");
  EXPECT_EQ(port.aides(), (std::vector<std::string>{"barrage"}));
}

}  // namespace
}  // namespace valdore
