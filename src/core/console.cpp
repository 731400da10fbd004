/*
 * Keeps the console lines in one list in memory, guarded by a mutex; the four writing calls share
 * one append.
 */
#include "core/console.h"

#include <cstdio>
#include <mutex>

namespace valdore {

namespace {
std::mutex verrou;
std::vector<std::string> lignes;

void ajouter(const std::string& l) {
  std::lock_guard<std::mutex> g(verrou);
  // Bounds the memory: at 10001 lines the oldest 5000 go, leaving 5002 after the append.
  if (lignes.size() > 10000) lignes.erase(lignes.begin(), lignes.begin() + 5000);
  lignes.push_back(l);
}
}  // namespace

void console(const std::string& ligne) { ajouter(ligne); }
void erreur_console(const std::string& ligne) { ajouter(ligne); }
void tracer(const std::string& ligne) { ajouter(ligne); }
void dvpt(const std::string& ligne) { ajouter(ligne); }

std::vector<std::string> lignes_console() {
  std::lock_guard<std::mutex> g(verrou);
  return lignes;
}

void vider_lignes_console() {
  std::lock_guard<std::mutex> g(verrou);
  lignes.clear();
}

}  // namespace valdore
