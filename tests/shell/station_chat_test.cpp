// The chat of the stations after start-up: the "CHAT" buttons of the piste table and of the
// reception window, clicked on screen, both show the run's one chat window.
#include "dictionary/data_dictionary.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "lang/symbol_lookup.h"
#include "network/windows/chat_window.h"
#include "network/windows/reception_window.h"
#include "platform/qt/qt_form.h"
#include "program_start.h"
#include "referees_pistes/windows/piste_table_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace valdore {
namespace {

// A real click in the middle of the button of the window on screen.
void cliquer(FenetreQt& fenetre, const Controle& bouton) {
  fenetre.synchroniser();
  QApplication::processEvents();
  auto* b = qobject_cast<QAbstractButton*>(fenetre.widget_de(bouton));
  ASSERT_NE(b, nullptr) << bouton.nom();
  ASSERT_TRUE(b->isVisible()) << bouton.nom();
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
}

TEST(ChatStations, ThePisteTablesAndTheReceptionWindowsChatButtonsShowTheOneChatWindow) {
  essai::ProgrammeDemarre programme;
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  TFicheChat& chat = fenetre_chat_programme();
  chat.cacher();

  std::unique_ptr<TFicheEntites> pistes(creer_fiche_table(StrToSym("piste"), 10, 20));
  ASSERT_NE(pistes, nullptr);
  CommandesPiste* commandes = commandes_piste(*pistes);
  ASSERT_NE(commandes, nullptr);
  pistes->detachee = true;
  FenetreQt table(vue_table(*pistes));
  pistes->montrer();
  cliquer(table, commandes->BtnChat);
  EXPECT_TRUE(chat.visible());
  chat.cacher();
  pistes->cacher();

  TFicheReception& reception = fenetre_reception_programme();
  FenetreQt fenetre(reception);
  reception.montrer_reception();
  cliquer(fenetre, reception.BtnChat);
  EXPECT_TRUE(chat.visible());
  chat.cacher();
  reception.cacher();
  commandes->TimerEntites.arreter();
}

}  // namespace
}  // namespace valdore
