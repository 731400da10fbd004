// Table matches stored on the main computer followed by an auxiliary, on two computers of a
// private namespace network (support/network_namespaces.h): "PRINCIPAL" opens a 28-fencer
// competition from its home page, composes the pools of its first round by clicks, has every
// bout stored (as its match entry window stores one), closes the round and constitutes the
// tables by the proposed actions of its pools and tables windows. "TABLE-1" then finds it by
// discovery on its home page, joins it as an auxiliary (approved by the main computer's
// operator) and loads it while dropping 5 % of its datagrams; the completed load shows its
// tables tab (its operator clicks the tab when it does not). The main computer's operator
// then types table matches in the match entry window, one at a time: each reaches the
// auxiliary's tables window, whose bracket draws the match's box as fenced with the scores
// typed, within 3 s without loss, and within the exchange's time-outs at 5 % loss; the
// window is captured after following. Each computer is this
// test executable started again in its role (station_roles.h); skipped with a line where the
// kernel refuses namespaces.
#include "competition_state.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/colours_fonts.h"
#include "platform/qt/qt_form.h"
#include "pools/windows/pools_window.h"
#include "station_roles.h"
#include "support/child_program.h"
#include "support/network_namespaces.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/windows/bracket_image.h"
#include "tables/windows/match_entry_window.h"
#include "tables/windows/tables_window.h"

#include <QAction>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::dire;
using essai::moment;
using essai::ms_machine;

// The colours the bracket gives the box of a match that has a winner: fenced, fenced and
// locked, fenced and verified.
bool couleur_de_match_tire(Couleur c) {
  return c == couleur_rvb(144, 233, 135) || c == couleur_rvb(255, 128, 0) ||
         c == couleur_rvb(0, 255, 255);
}

// The score the bracket writes beside a match's winner: the winner's touches, then the
// loser's.
std::string score_du_vainqueur(Alo* l) {
  const bool premier = nieme(l, M_VAINQUEUR) == nieme(l, 0);
  return AloToTexte(nieme(l, premier ? 2 : 3)) + "/" + AloToTexte(nieme(l, premier ? 3 : 2));
}

// Whether the tables window's bracket shows the match as fenced: in the image of a series,
// the match's box filled last in one of those colours, and the score written.
bool dessine_tire(const std::string& code, const std::string& score) {
  for (const auto& serie : fenetre_tableaux().series()) {
    if (!serie) continue;
    const ZoneMatch* z = serie->image.zone_de(code);
    if (!z) continue;
    bool tiree = false, ecrit = false;
    for (const TraceDessin& t : serie->image.traces) {
      if (t.genre == TraceDessin::Genre::remplissage && t.rect.gauche == z->gauche &&
          t.rect.haut == z->haut && t.rect.largeur() == z->largeur)
        tiree = couleur_de_match_tire(t.brosse);
      ecrit |= t.genre == TraceDessin::Genre::texte && t.texte == score;
    }
    return tiree && ecrit;
  }
  return false;
}

// The matches of the active tables that this computer holds with a winner and, when
// `dessines`, that its tables window shows as fenced: "code touches touches".
std::set<std::string> matches_tenus(bool dessines) {
  std::set<std::string> r;
  for (Alo* nom : tableaux_actifs()) {
    int numero = 0;
    for (Alo* m = matches_tableau(get_tableau(nom)); consp(m); m = cdr(m)) {
      ++numero;
      Alo* l = liste_match(car(m));
      if (!est_competiteur(nieme(l, M_VAINQUEUR))) continue;
      const std::string code = code_match(nom, numero);
      if (!dessines || dessine_tire(code, score_du_vainqueur(l)))
        r.insert(code + " " + AloToTexte(nieme(l, 2)) + " " + AloToTexte(nieme(l, 3)));
    }
  }
  return r;
}

// A click on a window's proposed action once the window shows it.
void action_proposee(essai::ProgrammeStation& p, Panneau& panneau, Controle& bouton) {
  ASSERT_TRUE(essai::attendre_evenements(
      [&] {
        p.fenetre->synchroniser();
        return panneau.visible() && p.fenetre->widget_de(bouton) != nullptr;
      },
      30000))
      << essai::phase_formule();
  essai::cliquer(*p.fenetre, bouton);
}

// The main computer's competition brought to its tables: the first round composed by
// clicks, every bout stored, the round closed and the tables constituted by the proposed
// actions of the pools and tables windows.
void jusqu_aux_tableaux(essai::ProgrammeStation& p) {
  essai::composer_premier_tour(p);
  if (::testing::Test::HasFatalFailure()) return;
  const size_t bouts = essai::bouts_du_tour().size();
  ASSERT_EQ(static_cast<size_t>(essai::stocker_bouts_du_tour()), bouts);
  TFichePoules& poules = fiche_poules_fenetre();
  action_proposee(p, poules.PanelActionProposee, poules.BtnActionProposee);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(essai::attendre_evenements([] { return !etat_est("poules", "en_cours"); }, 30000));
  ASSERT_NE(p.fiche->onglet("tableaux"), nullptr);
  essai::cliquer(*p.fenetre, p.fiche->onglet("tableaux")->panneau);
  TFicheTableaux& tableaux = fenetre_tableaux();
  action_proposee(p, tableaux.PanelActionProposee, tableaux.BtnActionProposee);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(essai::attendre_evenements(
      [] { return essai::phase_formule() == "tableaux en_cours"; }, 30000))
      << essai::phase_formule();
}

// The main computer: the competition opened and brought to its tables; then, at each signal
// of the test (named by the match's index from 0), the first table match ready to be fenced
// typed in the match entry window opened from the competition menu, won by the first
// competitor 15 to a score that differs from match to match.
void principal(essai::ProgrammeStation& p) {
  const std::string fichier = std::getenv(essai::VARIABLE_COMPE);
  essai::ouvrir_competition_recente(p, fichier);
  if (::testing::Test::HasFatalFailure()) return;
  jusqu_aux_tableaux(p);
  if (::testing::Test::HasFatalFailure()) return;
  dire("tables " + std::to_string(essai::matches_prets().size()));
  const bool montre =
      essai::dans_saisie_match(p, "SaisieMatchTableau", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
        for (int i = 0;; ++i) {
          if (!essai::attendre_signal(std::to_string(i), 600000)) return;
          const auto prets = essai::matches_prets();
          ASSERT_FALSE(prets.empty());
          const std::string code = code_match(prets[0].first, prets[0].second);
          const std::string perdant = std::to_string(5 + i % 9);
          essai::taper_match(d, f, code, "15", perdant);
          if (::testing::Test::HasFatalFailure()) return;
          dire("stored " + code + " 15 " + perdant + " @" + std::to_string(ms_machine()));
        }
      });
  ASSERT_TRUE(montre) << "the match entry window never came on screen";
}

// The auxiliary: joined and loaded; its tables tab opened by a click, as its operator
// opens it, the tab that the load left on screen written first; then every match its tables
// window draws as fenced written as it comes; the main window captured a moment after the
// first.
void auxiliaire(essai::ProgrammeStation& p) {
  essai::joindre_principal(p);
  if (::testing::Test::HasFatalFailure()) return;
  dire("loaded " + std::to_string(matches_tenus(true).size()));
  dire("showing " + p.fiche->donnee_courante());
  Onglet* o = p.fiche->onglet("tableaux");
  ASSERT_TRUE(o && essai::attendre_evenements([&] { return p.fiche->onglet_montre(*o); }, 30000))
      << "the tables tab never offered";
  if (p.fiche->donnee_courante() != "tableaux") essai::cliquer(*p.fenetre, o->panneau);
  ASSERT_EQ(p.fiche->donnee_courante(), "tableaux");
  std::set<std::string> vus = matches_tenus(true), tenus;
  dire("tables tab " + std::to_string(vus.size()));
  essai::CaptureDifferee capture{"namespace_auxiliary_tables_following"};
  essai::attendre_evenements(
      [&] {
        // What the computer holds is written too, for the message of a failed check.
        for (const std::string& m : matches_tenus(false))
          if (tenus.insert(m).second) dire("held " + m + " @" + std::to_string(ms_machine()));
        for (const std::string& m : matches_tenus(true))
          if (vus.insert(m).second) {
            dire("drawn " + m + " @" + std::to_string(ms_machine()));
            capture.armer(1500);
          }
        capture.verifier(*p.fenetre);
        return false;
      },
      600000);
}

// One computer of the test below, started by it in its namespace.
TEST(TableauxEspaces, DISABLED_Ordinateur) {
  const char* role = std::getenv("VALDORE_ESSAI_STATION");
  ASSERT_NE(role, nullptr);
  essai::ProgrammeStation p(false);
  if (std::string(role) == "principal")
    principal(p);
  else
    auxiliaire(p);
}

TEST(TableauxEspaces, TableMatchesStoredOnTheMainComputerReachTheAuxiliarysBracketUnderLoss) {
  essai::EssaiSuivi suivi;
  std::string raison;
  if (!suivi.creer(2, "TableauxEspaces.DISABLED_Ordinateur", raison))
    GTEST_SKIP() << "network namespaces: " << raison;
  auto principal = suivi.lancer(0, "PRINCIPAL", "principal");
  ASSERT_TRUE(principal->attendre("tables ", 300000)) << principal->tout();
  ASSERT_GT(std::atoi(principal->lignes.back().c_str() + 7), 0) << principal->tout();
  ASSERT_TRUE(suivi.reseau.perte(1, 5)) << "nft refuses the loss rules";
  auto aux = suivi.lancer(1, "TABLE-1", "auxiliaire");
  ASSERT_TRUE(aux->attendre("loaded ", 300000)) << aux->tout() << principal->tout();
  EXPECT_EQ(aux->lignes.back(), "loaded 0") << "no match fenced yet";
  ASSERT_TRUE(aux->attendre("tables tab ", 30000)) << aux->tout();

  // What the load lost (the counter goes with the rule, changed below).
  const long perdus_au_chargement = suivi.reseau.perdus(1);

  // Each match typed on the main computer, then awaited on the auxiliary's bracket. A match
  // comes with the next tables request (every 1.2 s in the tables phase). The first three
  // meet no loss and each comes within 3 s. The next two meet 5 % loss again: a request
  // or answer lost costs the exchange's time-out (5 s) before it is asked again, twice at
  // worst, and a margin for a loaded machine.
  const int matches = 5, sans_perte = 3;
  ASSERT_TRUE(suivi.reseau.perte(1, 0));
  for (int i = 0; i < matches; ++i) {
    if (i == sans_perte) ASSERT_TRUE(suivi.reseau.perte(1, 5));
    suivi.signaler(std::to_string(i));
    ASSERT_TRUE(principal->attendre("stored ", 30000)) << principal->tout();
    const std::string stocke = principal->lignes.back();
    const std::string match = stocke.substr(7, stocke.rfind(" @") - 7);
    const bool recu = aux->attendre("drawn " + match + " ", 15000);
    ASSERT_TRUE(recu) << match << "\n" << aux->tout() << principal->tout();
    const long long ms = moment(aux->lignes.back()) - moment(stocke);
    std::printf("table match %s on the auxiliary's bracket after %lld ms%s\n", match.c_str(), ms,
                i < sans_perte ? "" : " (5 % loss)");
    EXPECT_LT(ms, i < sans_perte ? 3000 : 3000 + 2 * 5000 + 2000) << match;
  }
  EXPECT_GT(perdus_au_chargement + suivi.reseau.perdus(1), 0);
  // The auxiliary's tables window after following, on screen.
  if (aux->ligne("screenshot ").empty()) aux->attendre("screenshot ", 5000);
  const std::string png = aux->ligne("screenshot ");
  ASSERT_FALSE(png.empty()) << aux->tout();
  EXPECT_FALSE(QImage(QString::fromStdString(png.substr(11))).isNull()) << png;
}

}  // namespace
}  // namespace valdore
