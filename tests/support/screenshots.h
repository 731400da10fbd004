// Screenshots of windows in tests: offscreen grabs written as PNG files under the test
// output folder, so that they can be looked at after a run.
#pragma once

#include <string>

class QWidget;

namespace valdore::essai {

// The test output folder (created when missing).
std::string dossier_sortie();
// Grabs the widget (after processing pending events) into <output folder>/<nom>.png; the
// path written, or empty when the file could not be written.
std::string capturer(QWidget& w, const std::string& nom);

}  // namespace valdore::essai
