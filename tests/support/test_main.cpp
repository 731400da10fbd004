// Test entry point shared by every test executable: window tests need a QApplication on
// the offscreen platform, so one is made before any test runs. Text is measured with the real
// fonts, as on screen, so that sizes computed by window code match what the binding shows.
// The model-only build (VALDORE_ESSAIS_SANS_FENETRE) makes neither: its tests see no window.
#ifndef VALDORE_ESSAIS_SANS_FENETRE
#include <QApplication>
#endif
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "base/run_log.h"
#ifndef VALDORE_ESSAIS_SANS_FENETRE
#include "platform/qt/qt_services.h"
#endif

namespace {

// The run log keeps the folder that a test gave it. When that test's temporary folder is gone
// at its end, the log goes to a folder of this run's own (removed at the end), so that the next
// test's lines do not make the removed folder again.
class DossierLogsApresEssai : public ::testing::EmptyTestEventListener {
 public:
  explicit DossierLogsApresEssai(std::string dossier) : dossier_(std::move(dossier)) {}
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    if (!std::filesystem::exists(valdore::dossier_logs(), ec))
      valdore::fixer_dossier_logs(dossier_);
  }

 private:
  std::string dossier_;
};

}  // namespace

int main(int argc, char** argv) {
#ifndef VALDORE_ESSAIS_SANS_FENETRE
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  valdore::installer_mesureur_qt();
#endif
  ::testing::InitGoogleTest(&argc, argv);
  const std::filesystem::path logs =
      std::filesystem::temp_directory_path() / ("valdore_tests_logs_" + std::to_string(::getpid()));
  ::testing::UnitTest::GetInstance()->listeners().Append(new DossierLogsApresEssai(logs.string()));
  const int r = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(logs, ec);
  return r;
}
