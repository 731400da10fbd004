// Test entry point shared by every test executable: window tests need a QApplication on
// the offscreen platform, so one is made before any test runs. Text is measured with the real
// fonts, as on screen, so that sizes computed by window code match what the binding shows.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/qt/qt_services.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  valdore::installer_mesureur_qt();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
