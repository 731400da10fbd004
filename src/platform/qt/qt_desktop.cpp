/*
 * Hands documents, web addresses and programs over to the desktop through Qt. ouvrir builds a QUrl
 * from its text according to the kind it is given, and lancer_processus starts a program without
 * waiting for it to end. Both report failure by returning false.
 */
#include "platform/qt/qt_desktop.h"

#include "platform/os.h"
#include "platform/qt/qt_texts.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace valdore {

BureauQt::~BureauQt() {
  // Uninstalls itself only while it is still the installed service, so a replacement installed
  // since then stays in place.
  if (&bureau() == this) installer_bureau(nullptr);
}

bool BureauQt::ouvrir(const std::string& chemin_ou_adresse, GenreDocument genre) {
  QUrl url;
  switch (genre) {
    case GenreDocument::refuse:
      return false;
    case GenreDocument::adresse_web:
      url = QUrl(vers_qstring(chemin_ou_adresse), QUrl::TolerantMode);
      break;
    case GenreDocument::fichier: {
      QUrl u(vers_qstring(chemin_ou_adresse));
      if (u.isLocalFile()) {
        url = u;
      } else {
        // A plain path: the existing file of that name, whatever the case of its letters.
        std::string trouve = trouver_fichier(chemin_ou_adresse);
        if (trouve.empty()) return false;
        url = QUrl::fromLocalFile(QString::fromStdString(chemin_systeme(trouve).string()));
      }
      break;
    }
  }
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

bool BureauQt::lancer_processus(const std::string& programme,
                                const std::vector<std::string>& arguments,
                                const std::string& dossier_travail) {
  if (programme.empty()) return false;
  QStringList args;
  for (const auto& a : arguments) args << vers_qstring(a);
  // A null folder makes the program start in the caller's working directory.
  const QString dossier = dossier_travail.empty()
                              ? QString()
                              : QString::fromStdString(chemin_systeme(dossier_travail).string());
  // The arguments travel as a list, so one that holds a space stays a single argument.
  return QProcess::startDetached(QString::fromStdString(chemin_systeme(programme).string()), args,
                                 dossier);
}

}  // namespace valdore
