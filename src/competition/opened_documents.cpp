/*
 * Decides whether a name may be handed to the desktop's default program. Writers register the path
 * they produced, normal() reduces it to one spelling, and document_ouvrable later looks up that
 * same spelling. The registry lives in memory only, and one mutex guards each access to it.
 */
#include "competition/opened_documents.h"

#include "base/code_page.h"
#include "base/console.h"
#include "platform/desktop.h"
#include "platform/os.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace valdore {

namespace {

std::mutex verrou;

// Callers hold `verrou` for as long as they use the returned set.
std::set<std::string>& ecrits() {
  static std::set<std::string> s;
  return s;
}

// The absolute, normalised form of a path (empty when it cannot be made).
std::string normal(const std::string& chemin) {
  // Links and ".." are resolved too, so "a/../b.html" and "b.html" in one folder become the same
  // key.
  std::error_code ec;
  const std::filesystem::path p =
      std::filesystem::weakly_canonical(std::filesystem::absolute(chemin, ec), ec);
  return ec ? std::string() : p.string();
}

bool adresse_http(const std::string& a) {
  const std::string m = minuscules(a);
  if (m.rfind("http://", 0) != 0 && m.rfind("https://", 0) != 0) return false;
  // No blank or control character: the address is passed as one argument as it stands.
  for (char c : a)
    if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
  return true;
}

}  // namespace

void noter_document_ecrit(const std::string& chemin) {
  const std::string n = normal(chemin);
  if (n.empty()) return;
  std::lock_guard<std::mutex> g(verrou);
  ecrits().insert(n);
}

bool document_ouvrable(const std::string& a) {
  if (a.empty()) return false;
  if (adresse_http(a)) return true;
  // A "file:" address is refused even when it names a noted file, because notes are kept as plain
  // paths.
  if (genre_document(a) != GenreDocument::fichier || a.rfind("file:", 0) == 0) return false;
  const std::string n = normal(a);
  if (n.empty() || !fichier_existe(n)) return false;
  std::lock_guard<std::mutex> g(verrou);
  return ecrits().count(n) > 0;
}

bool ouvrir_document(const std::string& a) {
  // The check is made here again, so callers need not ask document_ouvrable first.
  if (!document_ouvrable(a)) {
    erreur_console("ERROR: refused to open " + a +
                   " (neither a web page nor a file written by the program)");
    return false;
  }
  return bureau().ouvrir_document(a);
}

void oublier_documents_ecrits() {
  std::lock_guard<std::mutex> g(verrou);
  ecrits().clear();
}

}  // namespace valdore
