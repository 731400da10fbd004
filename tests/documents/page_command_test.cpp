// The page command of the display selector: what an argument means on a document of five
// pages, and the hand-over from the network reader's thread to the window's timer.
#include "documents/page_command.h"

#include <gtest/gtest.h>

#include <thread>

namespace valdore {
namespace {

TEST(CommandePage, OnlyMovesAndPagesOfTheDocumentAreCommands) {
  using G = CommandePage::Genre;
  struct Cas {
    const char* argument;
    G genre;
    int numero;
  } cas[] = {
      {"-", G::precedente, 0},
      {"+", G::suivante, 0},
      {"3", G::page, 3},
      {"5", G::page, 5},
      {"003", G::page, 3},
      {"", G::aucune, 0},
      {"0", G::aucune, 0},
      {"6", G::aucune, 0},
      {"99999999999999999999", G::aucune, 0},
      {"2147483648", G::aucune, 0},
      {"3a", G::aucune, 0},
      {" 3", G::aucune, 0},
      {"-3", G::aucune, 0},
      {"++", G::aucune, 0},
  };
  for (const Cas& c : cas) {
    const CommandePage p = lire_commande_page(c.argument, 5);
    EXPECT_EQ(p.genre, c.genre) << c.argument;
    EXPECT_EQ(p.numero, c.numero) << c.argument;
  }
}

TEST(CommandePage, TheReaderKeepsACommandOnlyWhileTheTimerRunsAndTheMainThreadTakesIt) {
  BoiteCommandePage boite;
  bool garde = true;
  std::thread([&] { garde = boite.deposer("3"); }).join();
  EXPECT_FALSE(garde);
  EXPECT_FALSE(boite.prendre());
  boite.publier_minuterie_active(true);
  garde = true;
  std::thread([&] {
    for (int i = 1; i <= 1000; ++i) garde = boite.deposer(std::to_string(i)) && garde;
  }).join();
  EXPECT_TRUE(garde);
  EXPECT_EQ(boite.prendre(),
            std::optional<std::string>("1000"));  // the last one replaces the others
  EXPECT_FALSE(boite.prendre());
  // A timer stopped drops what waits.
  boite.deposer("2");
  boite.publier_minuterie_active(false);
  EXPECT_FALSE(boite.prendre());
}

}  // namespace
}  // namespace valdore
