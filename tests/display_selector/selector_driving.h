// What a person does with the selector's window in the process tests, by real events through
// the toolkit: clicking a program's line, picking an item of a choice dialog opened by a
// button; and the lines of a computer looked up by port or by program name. The piste
// display's folder of an installation (its program beside its texts) is laid out here too.
#pragma once

#include "display_selector/selector_window.h"
#include "display_support/display_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace valdore::essai {

inline bool attendre_selecteur(const std::function<bool()>& condition, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (condition()) return true;
    QTest::qWait(20);
  }
  return condition();
}

// The line of the program on that port, or whose name holds `nom` (from 0; -1 when none).
inline int ligne_port(const Tordi& o, int port) {
  for (size_t i = 0; i < o.applis.size(); ++i)
    if (o.applis[i]->port == std::to_string(port)) return static_cast<int>(i);
  return -1;
}
inline int ligne_nommee(const Tordi& o, const std::string& nom) {
  for (size_t i = 0; i < o.applis.size(); ++i)
    if (o.applis[i]->nom_appli.find(nom) != std::string::npos) return static_cast<int>(i);
  return -1;
}
inline Tinfo* appli_port(Tordi& o, int port) {
  const int i = ligne_port(o, port);
  return i < 0 ? nullptr : o.applis[static_cast<size_t>(i)].get();
}

// A click on the line, as a person does.
inline void cliquer_ligne(FenetreQt& fen, Tordi& o, int i) {
  auto* lw = qobject_cast<QListWidget*>(fen.widget_de(o.ListBox));
  ASSERT_NE(lw, nullptr);
  ASSERT_NE(lw->item(i), nullptr);
  QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, lw->visualItemRect(lw->item(i)).center());
  ASSERT_EQ(o.ListBox.indice(), i);
}

// Opens the choice dialog by the button and picks the item (from 1).
inline void choisir(FenetreQt& fen, const Bouton& b, int item) {
  const bool montre = agir_sur_fenetre<affichage::TFicheDialogue>(
      [&] { cliquer_bouton(fen, b); },
      [&](DialogueFicheQt& d, affichage::TFicheDialogue& f) {
        auto radios = d.widget_de(f.RadioGroup1)->findChildren<QRadioButton*>();
        ASSERT_GE(static_cast<int>(radios.size()), item);
        radios[static_cast<size_t>(item - 1)]->click();
        cliquer_bouton(d, f.btnOk);
      });
  ASSERT_TRUE(montre);
}

// The piste display installed in `base`/Lumora with its English texts; its program's path.
inline std::string installer_lumora(const std::filesystem::path& base, const std::string& exe) {
  namespace fs = std::filesystem;
  const fs::path prog = base / "Lumora";
  fs::create_directories(prog / "Ressources2" / "Textes");
  fs::create_directories(base / "Ressources1");
  fs::copy_file(exe, prog / "lumora", fs::copy_options::overwrite_existing);
  const std::string textes = (prog / "Ressources2" / "Textes" / "textes_eng.txt").string();
  std::ofstream(textes, std::ios::binary) << "#textes_valdore=English/en\r\n#justequitter=quit\r\n";
  std::ofstream((base / "Ressources1" / "langLumora.opt").string(), std::ios::binary)
      << textes << "\r\n";
  return (prog / "lumora").string();
}

}  // namespace valdore::essai
