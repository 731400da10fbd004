// The one pair of text converters between the program's 8-bit code page and Qt.
#pragma once

#include <QString>

#include <string>

namespace valdore {

QString vers_qstring(const std::string& texte);
// Characters the code page lacks become "?".
std::string depuis_qstring(const QString& texte);

// Line breaks of the program's texts (CR, CR LF or LF) as Qt shows them (LF).
QString vers_qstring_lignes(const std::string& texte);

}  // namespace valdore
