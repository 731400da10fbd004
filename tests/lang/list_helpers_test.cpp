// List helpers: counts, emptying lists with what they hold, and the random drawing of a
// range (at random, or in the order the user chooses).
#include "base/run_log.h"
#include "base/texts.h"
#include "lang/list_helpers.h"
#include "platform/dialogs.h"
#include "platform/random_source.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace valdore {
namespace {

class ListHelpers : public TestValeurs {};

std::string nom_de(int i) { return std::to_string(i); }

struct Compte : Etranger {
  explicit Compte(int& n) : detruits(n) {}
  ~Compte() override { ++detruits; }
  int& detruits;
};

TEST_F(ListHelpers, CountsAndEmptying) {
  std::vector<int> trois{1, 2, 3};
  EXPECT_EQ(nb_elements(&trois), 3);
  EXPECT_EQ(nb_elements<int>(nullptr), 0);
  trace_vide("ignored");

  // The values are released (the balance of the fixture sees them freed); a held value
  // keeps living with its other holder.
  Alo* garde = new Chaine("kept");
  incr_compte(garde);
  std::vector<Alo*> valeurs{new Chaine("a"), nullptr, new Decimal(1.5), garde};
  vider_liste_objets(valeurs);
  EXPECT_TRUE(valeurs.empty());
  EXPECT_EQ(static_cast<Chaine*>(garde)->texte, "kept");
  decr_compte(garde);
  liberer(garde);

  int detruits = 0;
  std::vector<Etranger*> objets{new Compte(detruits), new Compte(detruits)};
  vider_liste_objets(objets);
  EXPECT_TRUE(objets.empty());
  EXPECT_EQ(detruits, 2);
}

TEST_F(ListHelpers, RandomDrawReordersOnlyTheRange) {
  const std::vector<int> depart{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::set<std::vector<int>> ordres;
  for (uint64_t graine = 1; graine <= 20; ++graine) {
    SourceHasard::commune().semer(graine);
    std::vector<int> l = depart;
    tirage_au_sort(l, 2, 7, "", false, nom_de);
    EXPECT_EQ(l[0], 0);
    EXPECT_EQ(l[1], 1);
    EXPECT_EQ(l[8], 8);
    EXPECT_EQ(l[9], 9);
    std::vector<int> milieu(l.begin() + 2, l.begin() + 8);
    std::sort(milieu.begin(), milieu.end());
    EXPECT_EQ(milieu, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    ordres.insert(l);

    // The same seed gives the same drawing.
    SourceHasard::commune().semer(graine);
    std::vector<int> encore = depart;
    tirage_au_sort(encore, 2, 7, "", false, nom_de);
    EXPECT_EQ(encore, l);
  }
  EXPECT_GT(ordres.size(), 10u);

  // A range clipped to the list, or empty, leaves what is outside it alone.
  std::vector<int> court{5, 6, 7};
  tirage_au_sort(court, -4, 99, "", false, nom_de);
  std::sort(court.begin(), court.end());
  EXPECT_EQ(court, (std::vector<int>{5, 6, 7}));
  std::vector<int> rien{1, 2};
  tirage_au_sort(rien, 1, 0, "", false, nom_de);
  EXPECT_EQ(rien, (std::vector<int>{1, 2}));
}

TEST_F(ListHelpers, DrawWithAMessageIsLogged) {
  char modele[] = "/tmp/valdore_tirage_XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  const ContexteLogs ancien = contexte_logs();
  const std::string ancien_dossier = dossier_logs();
  contexte_logs().competition_ouverte = [] { return true; };
  fixer_dossier_logs(modele);
  oublier_log_execution();

  std::vector<int> l{0, 1, 2, 3, 4, 5, 6, 7};
  tirage_au_sort(l, 2, 7, "tableau creation", false, nom_de);
  std::ifstream f(chemin_log_execution());
  std::stringstream journal;
  journal << f.rdbuf();
  EXPECT_NE(journal.str().find("tableau creation, random rank 3 for 6 entities"), std::string::npos)
      << journal.str();

  oublier_log_execution();
  contexte_logs() = ancien;
  fixer_dossier_logs(ancien_dossier);
  ASSERT_EQ(std::system(("rm -rf '" + std::string(modele) + "'").c_str()), 0);
}

TEST_F(ListHelpers, OrderChosenByTheUser) {
  essai::GardeServices garde;
  essai::InteractionScriptee& port = essai::port_scripte();
  Alo* a = StrToSym("ana");
  Alo* b = StrToSym("bob");
  Alo* c = StrToSym("cyd");
  std::vector<Alo*> l{nullptr, a, b, c};
  port.ajouter_reponse(essai::ReponseScriptee::choisir(3));  // cyd first
  port.ajouter_reponse(essai::ReponseScriptee::choisir(1));  // then ana
  tirage_au_sort(l, 1, 3, "rank 4", true);
  EXPECT_EQ(l, (std::vector<Alo*>{nullptr, c, a, b}));

  // One question per position while more than one item is left, each listing those left.
  ASSERT_EQ(port.posees().size(), 2u);
  EXPECT_EQ(port.posees()[0].choix, (std::vector<std::string>{"ana", "bob", "cyd"}));
  EXPECT_EQ(port.posees()[1].choix, (std::vector<std::string>{"ana", "bob"}));
  EXPECT_EQ(port.texte(0), texte("tir_meme_clas") + " : rank 4\r" + texte("qui_devant"));

  // A cancelled choice draws the rest at random: every item is still there once.
  port.effacer();
  port.ajouter_reponse(essai::ReponseScriptee::choisir(2));
  port.ajouter_reponse(essai::ReponseScriptee::annuler());
  std::vector<Alo*> m{a, b, c, nullptr};
  tirage_au_sort(m, 0, 3, "", true);
  EXPECT_EQ(m[0], b);
  std::vector<Alo*> trie = m;
  std::sort(trie.begin(), trie.end());
  std::vector<Alo*> attendu{a, b, c, nullptr};
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(trie, attendu);
}

}  // namespace
}  // namespace valdore
