/*
 * Reads a page command's argument into a page move, and passes such arguments between threads
 * through a one-place box whose mutex guards the text and whose atomic flag tells whether deposits
 * are accepted.
 */
#include "documents/page_command.h"

#include <climits>

namespace valdore {

CommandePage lire_commande_page(const std::string& argument, int nb_pages) {
  CommandePage c;
  if (argument == "-") {
    c.genre = CommandePage::Genre::precedente;
    return c;
  }
  if (argument == "+") {
    c.genre = CommandePage::Genre::suivante;
    return c;
  }
  if (argument.empty()) return c;
  int n = 0;
  for (char ch : argument) {
    if (ch < '0' || ch > '9') return c;
    const int chiffre = ch - '0';
    // The test comes before the multiplication so that it cannot overflow: after 214748364 a digit
    // 7 still passes and gives INT_MAX, while an 8 is refused.
    if (n > (INT_MAX - chiffre) / 10) return c;
    n = n * 10 + chiffre;
  }
  if (n < 1 || n > nb_pages) return c;
  c.genre = CommandePage::Genre::page;
  c.numero = n;
  return c;
}

bool BoiteCommandePage::deposer(const std::string& argument) {
  if (!active_.load()) return false;
  std::lock_guard<std::mutex> garde(verrou_);
  attente_ = argument;
  return true;
}

std::optional<std::string> BoiteCommandePage::prendre() {
  std::lock_guard<std::mutex> garde(verrou_);
  std::optional<std::string> a = std::move(attente_);
  // A moved-from optional still holds a value, so this reset is what empties the box.
  attente_.reset();
  return a;
}

void BoiteCommandePage::publier_minuterie_active(bool active) {
  active_.store(active);
  if (!active) prendre();
}

BoiteCommandePage& boite_commande_page() {
  static BoiteCommandePage b;
  return b;
}

}  // namespace valdore
