/*
 * Decodes pictures on a worker thread and reports back through an event loop. demander queues a
 * request and files its callback under the same number; travailler decodes outside the lock,
 * stores the result in preparees_ and posts livrer, which looks the number up again. A callback
 * runs only if its number is still in rappels_, which is how a newer request or oublier silences
 * an older one. verrou_ guards the queue, the prepared pictures and fin_, whereas rappels_ has no
 * lock and must stay on the main thread.
 */
#include "platform/qt/qt_picture_decoder.h"

#include "platform/qt/qt_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QObject>

#include <algorithm>

namespace valdore {

namespace {

// Counted by order of decoding, as a lookup does not move an entry: after files A, B, C and D are
// decoded, the list is D, C, B.
constexpr size_t PREPAREES_GARDEES = 3;

// The file's size and modification time, (-1, 0) when it is missing.
std::pair<int64_t, int64_t> etat_fichier(const std::string& chemin) {
  const QFileInfo info(vers_qstring(chemin));
  if (!info.exists()) return {-1, 0};
  return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

}  // namespace

// The worker starts with the first picture asked for: start-up installs the decoder, but most
// runs show no photo before their first screen, or none at all.
DecodeurImagesQt::DecodeurImagesQt() : contexte_(std::make_unique<QObject>()) {}

DecodeurImagesQt::~DecodeurImagesQt() {
  {
    // fin_ is set under the lock so that the worker cannot miss it between testing its condition
    // and going to sleep. The join must precede the reset of contexte_, to which the worker posts.
    std::lock_guard<std::mutex> g(verrou_);
    fin_ = true;
    attente_.clear();
  }
  reveil_.notify_all();
  if (fil_.joinable()) fil_.join();
  // Callbacks posted and not yet run are dropped with their context.
  contexte_.reset();
}

void DecodeurImagesQt::demander(const void* proprietaire, const std::string& chemin, int largeur,
                                int hauteur, std::function<void(bool lue)> pret) {
  uint64_t numero = 0;
  {
    std::lock_guard<std::mutex> g(verrou_);
    numero = prochain_++;
    // An owner has at most one waiting request: a new one replaces it, so a size no longer wanted
    // is not decoded unless the worker has already taken it.
    attente_.erase(std::remove_if(attente_.begin(), attente_.end(),
                                  [&](const Demande& d) { return d.proprietaire == proprietaire; }),
                   attente_.end());
    attente_.push_back({numero, proprietaire, chemin, largeur, hauteur});
  }
  oublier(proprietaire);
  rappels_.push_back({numero, {proprietaire, std::move(pret)}});
  if (!fil_.joinable()) fil_ = std::thread([this] { travailler(); });
  reveil_.notify_one();
}

// Drops the callback only; a request already queued is still decoded and its picture kept for
// image_preparee.
void DecodeurImagesQt::oublier(const void* proprietaire) {
  rappels_.erase(std::remove_if(rappels_.begin(), rappels_.end(),
                                [&](const auto& r) { return r.second.first == proprietaire; }),
                 rappels_.end());
}

std::optional<QImage> DecodeurImagesQt::image_preparee(const std::string& chemin, int largeur,
                                                       int hauteur) const {
  const auto [octets, modification] = etat_fichier(chemin);
  std::lock_guard<std::mutex> g(verrou_);
  for (const Preparee& p : preparees_)
    if (p.chemin == chemin && p.largeur == largeur && p.hauteur == hauteur && p.octets == octets &&
        p.modification_ms == modification)
      return p.image;
  return std::nullopt;
}

bool DecodeurImagesQt::prete(const std::string& chemin, int largeur, int hauteur) const {
  return image_preparee(chemin, largeur, hauteur).has_value();
}

QImage DecodeurImagesQt::decoder(const std::string& chemin, int largeur, int hauteur) {
  QImageReader lecteur(vers_qstring(chemin));
  const QSize cible(largeur, hauteur);
  if (largeur > 0 && hauteur > 0 && lecteur.supportsOption(QImageIOHandler::ScaledSize))
    lecteur.setScaledSize(cible);
  QImage image = lecteur.read();
  if (image.isNull()) return image;
  // Reached at another size when the format's reader cannot scale while reading. With a width or
  // height of zero or less, the file's own size is kept.
  if (largeur > 0 && hauteur > 0 && image.size() != cible)
    image = image.scaled(cible, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The screen's own format: drawing it is then a copy of its pixels.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DecodeurImagesQt::travailler() {
  for (;;) {
    Demande d;
    {
      std::unique_lock<std::mutex> g(verrou_);
      reveil_.wait(g, [this] { return fin_ || !attente_.empty(); });
      if (fin_) return;
      d = std::move(attente_.front());
      attente_.pop_front();
    }
    // Read before decoding: if the file changes meanwhile, the older stamp fails to match in
    // image_preparee and the picture is not used.
    const auto [octets, modification] = etat_fichier(d.chemin);
    QImage image = decoder(d.chemin, d.largeur, d.hauteur);
    const bool lue = !image.isNull();
    {
      std::lock_guard<std::mutex> g(verrou_);
      if (fin_) return;
      if (lue) {
        // One entry per path: a decoding at 400 by 300 replaces that of the same file at 200 by
        // 150.
        preparees_.erase(std::remove_if(preparees_.begin(), preparees_.end(),
                                        [&](const Preparee& p) { return p.chemin == d.chemin; }),
                         preparees_.end());
        preparees_.insert(preparees_.begin(), Preparee{d.chemin, d.largeur, d.hauteur, octets,
                                                       modification, std::move(image)});
        if (preparees_.size() > PREPAREES_GARDEES) preparees_.resize(PREPAREES_GARDEES);
      }
      // Posted under the lock: the destructor cannot drop the context meanwhile.
      QMetaObject::invokeMethod(
          contexte_.get(), [this, n = d.numero, lue] { livrer(n, lue); }, Qt::QueuedConnection);
    }
  }
}

void DecodeurImagesQt::livrer(uint64_t numero, bool lue) {
  auto it = std::find_if(rappels_.begin(), rappels_.end(),
                         [&](const auto& r) { return r.first == numero; });
  if (it == rappels_.end()) return;
  // Moved out and erased before the call, since the callback may itself call demander or oublier,
  // which change rappels_ and would invalidate the iterator.
  std::function<void(bool)> pret = std::move(it->second.second);
  rappels_.erase(it);
  if (pret) pret(lue);
}

DecodeurImagesQt* decodeur_qt() { return dynamic_cast<DecodeurImagesQt*>(&decodeur_images()); }

}  // namespace valdore
