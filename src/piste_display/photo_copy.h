// Fencers' photos fetched from another computer's photo folder: one background copy per
// side of the screen for a photo the screen misses, and the bulk copy of every missing photo
// in slices of the copy window's timer.
#pragma once

#include "platform/clock.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <mutex>
#include <string>
#include <vector>

namespace valdore {

// Copies source + name to destination + name when the source is a JPEG picture; any failure
// leaves no file.
bool copier_une_photo(const std::string& source, const std::string& destination,
                      const std::string& nom);

// The two copy slots (left 0, right 1): a request while that side's copy runs is dropped.
class CopiesDePhotos {
 public:
  // Starts the copy of the name for the side on a thread of its own; false when dropped.
  bool copier_photo(int cote, const std::string& nom, const std::string& source,
                    const std::string& destination);
  bool en_cours(int cote) const;
  static CopiesDePhotos& instance();

 private:
  mutable std::mutex m_;
  std::string fentes_[2];
};

// The photos of the source folder (lower-cased names ending in ".jpg") and those missing in
// the local folder; both -1 when the source cannot be listed.
void compter_photos(const std::string& source, const std::string& local, int& total,
                    int& manquantes);
std::vector<std::string> lister_photos_a_copier(const std::string& source,
                                                const std::string& local);

// The bulk copy window: the next name, the count left, a STOP button; its timer copies a
// slice of the queue every 30 ms and closes the window when the queue is empty.
class TFicheCopie : public Fiche {
 public:
  TFicheCopie();
  Etiquette Label1{"Label1"}, Label2{"Label2"};
  Bouton BtnAnunler{"BtnAnunler"};
  Minuterie TimerCopie{30};
  std::vector<std::string> file;
  bool prete = false;
  std::string source, destination;
  void TimerCopieTimer();
  // One slice: copies names from the head until twice the timer's interval has passed.
  void copier_lot_photos();
};

}  // namespace valdore
