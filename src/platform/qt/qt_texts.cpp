/*
 * Converts text one character at a time through the code page's two lookups, one byte to one
 * UTF-16 unit and back. The line variant converts first, then reduces the breaks.
 */
#include "platform/qt/qt_texts.h"

#include "platform/code_page.h"

namespace valdore {

QString vers_qstring(const std::string& texte) {
  QString r;
  r.resize(static_cast<qsizetype>(texte.size()));
  QChar* d = r.data();
  for (size_t i = 0; i < texte.size(); ++i)
    d[i] = QChar(static_cast<char16_t>(unicode_de_octet(static_cast<unsigned char>(texte[i]))));
  return r;
}

std::string depuis_qstring(const QString& texte) {
  std::string r;
  r.reserve(static_cast<size_t>(texte.size()));
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    // Both halves are consumed together, so the pair gives one "?" and not two.
    if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
      r += '?';  // a character beyond the basic plane: none in the code page
      ++i;
      continue;
    }
    const int b = octet_de_unicode(c.unicode());
    r += b < 0 ? '?' : static_cast<char>(b);
  }
  return r;
}

QString vers_qstring_lignes(const std::string& texte) {
  QString q = vers_qstring(texte);
  // CR LF goes first: replacing CR alone would turn it into two line feeds.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}

}  // namespace valdore
