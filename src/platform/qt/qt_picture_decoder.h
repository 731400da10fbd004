// The Qt decoder of pictures: one worker thread (started at the first request) reads each
// picture file asked for with QImageReader, scaled to the size asked (JPEG files are scaled
// while they are decoded, so a 24-megapixel photo never lies whole in memory), and puts it
// among the prepared pictures under a lock; the callback is then posted to the main thread's
// event loop. The Qt canvas draws a prepared picture of the path and size it is asked for by
// copying its pixels.
//
// It promises: the main thread never decodes nor scales a picture it asked for; the worker
// ends with the decoder (its destructor waits for the picture under way); a few prepared
// pictures are kept (the latest ones), each checked against its file's size and time.
#pragma once

#include "platform/picture_decoder.h"

#include <QImage>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QObject;

namespace valdore {

class DecodeurImagesQt : public DecodeurImages {
 public:
  DecodeurImagesQt();
  ~DecodeurImagesQt() override;
  DecodeurImagesQt(const DecodeurImagesQt&) = delete;
  DecodeurImagesQt& operator=(const DecodeurImagesQt&) = delete;

  void demander(const void* proprietaire, const std::string& chemin, int largeur, int hauteur,
                std::function<void(bool lue)> pret) override;
  bool prete(const std::string& chemin, int largeur, int hauteur) const override;
  void oublier(const void* proprietaire) override;

  // The prepared picture of the path at that size (a shared copy), or none.
  std::optional<QImage> image_preparee(const std::string& chemin, int largeur, int hauteur) const;
  // Decodes the file scaled to that size in the caller's thread (the worker's step); a null
  // picture when the file cannot be read.
  static QImage decoder(const std::string& chemin, int largeur, int hauteur);

 private:
  struct Demande {
    uint64_t numero;
    const void* proprietaire;
    std::string chemin;
    int largeur, hauteur;
  };
  struct Preparee {
    std::string chemin;
    int largeur, hauteur;
    int64_t octets;
    int64_t modification_ms;
    QImage image;
  };
  void travailler();
  void livrer(uint64_t numero, bool lue);

  mutable std::mutex verrou_;
  std::condition_variable reveil_;
  std::deque<Demande> attente_;
  // The requests whose callback may still run, by number (main thread only).
  std::vector<std::pair<uint64_t, std::pair<const void*, std::function<void(bool)>>>> rappels_;
  std::vector<Preparee> preparees_;
  uint64_t prochain_ = 1;
  bool fin_ = false;
  std::unique_ptr<QObject> contexte_;
  std::thread fil_;
};

// The installed decoder when it is the Qt one (the Qt canvas draws its prepared pictures),
// else nullptr.
DecodeurImagesQt* decodeur_qt();

}  // namespace valdore
