// The page command of the display selector: "SetPage_" followed by an argument ("-", "+" or a
// page number). The network reader's thread hands the argument to the box; the document
// window's 100 ms timer, on the main thread, takes it at its next tick. The reader keeps an
// argument only while the timer runs, which the main thread publishes to the box, so that the
// reader never reads the window's own state.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace valdore {

struct CommandePage {
  enum class Genre { aucune, precedente, suivante, page };
  Genre genre = Genre::aucune;
  int numero = 0;
};

// "-" the previous page, "+" the next, digits the page of that number within 1..nb_pages;
// anything else (empty, 0, a number out of range or too long for an int, other characters)
// is no command.
CommandePage lire_commande_page(const std::string& argument, int nb_pages);

class BoiteCommandePage {
 public:
  // Any thread: keeps the argument (replacing one not yet taken) while the timer runs; true
  // then, and the network layer answers "Ok_" followed by the argument.
  bool deposer(const std::string& argument);
  // Main thread: the waiting argument, cleared.
  std::optional<std::string> prendre();
  // Main thread: whether the document window's timer runs.
  void publier_minuterie_active(bool active);
  bool minuterie_active() const { return active_.load(); }

 private:
  std::mutex verrou_;
  std::optional<std::string> attente_;
  std::atomic<bool> active_{false};
};

BoiteCommandePage& boite_commande_page();

}  // namespace valdore
