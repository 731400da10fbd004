/*
 * Renders a widget into a PNG under the output folder fixed at build time; a second capture of the
 * same name replaces the first.
 */
#include "support/screenshots.h"

#include "build_paths.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

#include <filesystem>

namespace valdore::essai {

std::string dossier_sortie() {
  std::filesystem::path d(VALDORE_TEST_OUTPUT_DIR);
  std::error_code ec;
  // The error code keeps a failure here from throwing.
  std::filesystem::create_directories(d, ec);
  return d.string();
}

std::string capturer(QWidget& w, const std::string& nom) {
  QCoreApplication::processEvents();
  const std::string chemin = dossier_sortie() + "/" + nom + ".png";
  if (!w.grab().save(QString::fromStdString(chemin), "PNG")) return "";
  return chemin;
}

}  // namespace valdore::essai
