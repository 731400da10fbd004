// Pictures decoded off the main thread: a window that shows large photos asks for a picture
// file at the size it will be drawn, and is called back on the main thread once the picture
// is decoded and scaled; drawing it then costs a copy of its pixels only. The Qt binding
// installs a decoder that reads the file with the toolkit's picture reader on a worker thread
// and hands the picture back under a lock; until then the decoder answers at once, and the
// canvas reads the file itself when it draws it.
//
// It promises: the callback runs on the main thread, at most once per request (the Qt decoder
// later, from the event loop; the default at once), and never after oublier() for its owner
// or after the decoder is gone. It leaves to
// its callers: drawing the picture (Canevas::image with the same path and size) and asking
// again when the size they draw at changes.
#pragma once

#include <functional>
#include <string>

namespace valdore {

class DecodeurImages {
 public:
  virtual ~DecodeurImages() = default;
  // Asks for the picture file scaled to largeur by hauteur pixels; `pret` receives false when
  // the file cannot be read. A request of the same owner still waiting is replaced. The
  // default reads nothing and answers at once (the canvas decodes when it draws).
  virtual void demander(const void* proprietaire, const std::string& chemin, int largeur,
                        int hauteur, std::function<void(bool lue)> pret);
  // True when the picture is decoded at that size, so that drawing it decodes nothing (the
  // default: always, the canvas reading the file itself).
  virtual bool prete(const std::string& chemin, int largeur, int hauteur) const { return true; }
  // Forgets the owner's requests: their callbacks will not run (a window that goes away).
  virtual void oublier(const void* proprietaire) {}
};

DecodeurImages& decodeur_images();
// Installs a decoder (nullptr: back to the one that answers at once). The caller keeps it
// alive.
void installer_decodeur_images(DecodeurImages* d);

}  // namespace valdore
