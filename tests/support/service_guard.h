// The one known state a test starts from and leaves behind: a GardeServices made at the start
// of a test (a fixture member, or a local at the top of a test body) snapshots every service
// installed (the interaction port, the dialogs service, the clock, the desktop, the text
// measurer, the error handler and the hooks of the base and language layers) and clears the
// console's pending lines and the scripted port's record and queue; its destruction puts
// every service back as it was and clears the console and the records again. A test then installs
// only what it needs and lists no resets by hand.
//
// The seams of the model that register their snapshot with the register of the seams
// (base/seams.h, enregistrer_instantane_couture) are covered too, in every executable that
// links them. The test helpers of the layers above (the window's records, the subsystems'
// services) register their own snapshots with enregistrer_instantane, so that every
// executable's guard covers every service it links.
#pragma once

#include <functional>
#include <vector>

namespace valdore::essai {

class GardeServices {
 public:
  // Takes a snapshot and returns what puts it back.
  using Instantane = std::function<std::function<void()>()>;

  GardeServices();
  ~GardeServices();
  GardeServices(const GardeServices&) = delete;
  GardeServices& operator=(const GardeServices&) = delete;

  // One more service to snapshot and restore, for every guard made afterwards; a
  // registration made by a header's inline variable runs once per executable.
  static bool enregistrer_instantane(Instantane instantane);

 private:
  std::vector<std::function<void()>> restaurer_;
};

}  // namespace valdore::essai
