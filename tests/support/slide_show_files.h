// What the slide shows' window tests share: pictures of one colour written by Qt's writers,
// and the toolkit's own dialogs but for the file chooser, which gives the file the test
// chose (Qt's file dialog reads its folder on a thread of its own, and an answer typed into
// it while that runs can be taken for a move into the folder, leaving the dialog open).
#pragma once

#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace valdore::essai {

// A picture of one colour, saved in the format its extension names.
inline void image_unie(const std::string& chemin, int l, int h, Qt::GlobalColor c) {
  QImage i(l, h, QImage::Format_RGB32);
  i.fill(c);
  ASSERT_TRUE(i.save(QString::fromStdString(chemin)));
}

class DialoguesFichierChoisi : public DialoguesQt {
 public:
  std::string choisi;  // empty: the chooser is cancelled
  int demandes = 0;
  std::optional<std::string> fichier(const DemandeFichier&) override {
    ++demandes;
    if (choisi.empty()) return std::nullopt;
    return choisi;
  }
};

}  // namespace valdore::essai
