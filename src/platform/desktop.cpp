/*
 * Sorts addresses by scheme, splits command lines into arguments, and gives access to one current
 * desktop service for the whole program. ouvrir_document classifies the address and hands it to
 * the service's ouvrir. The recording service is current until another is installed; it stores
 * each request and answers from its reussite flag.
 */
#include "platform/desktop.h"

#include "platform/code_page.h"

#include <cctype>

namespace valdore {

namespace {

BureauEnregistreur& par_defaut() {
  static BureauEnregistreur b;
  return b;
}

ServicesBureau*& courant() {
  static ServicesBureau* b = &par_defaut();
  return b;
}

}  // namespace

GenreDocument genre_document(const std::string& s) {
  // A scheme is letters, digits, "+", "-", "." before a ":", starting with a letter.
  size_t i = 0;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.'))
    ++i;
  // An empty string, a plain path or a name without a colon ends here.
  if (i == 0 || i >= s.size() || s[i] != ':' || !std::isalpha(static_cast<unsigned char>(s[0])))
    return GenreDocument::fichier;
  if (i == 1) return GenreDocument::fichier;  // a drive letter
  // Lower case makes "HTTP:" and "http:" the same scheme.
  const std::string schema = minuscules(s.substr(0, i));
  if (schema == "http" || schema == "https" || schema == "ftp" || schema == "mailto")
    return GenreDocument::adresse_web;
  if (schema == "file") return GenreDocument::fichier;
  return GenreDocument::refuse;
}

bool ServicesBureau::ouvrir_document(const std::string& chemin_ou_adresse) {
  if (chemin_ou_adresse.empty()) return false;
  return ouvrir(chemin_ou_adresse, genre_document(chemin_ou_adresse));
}

std::vector<std::string> arguments_de_commande(const std::string& ligne) {
  auto blanc = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0; };
  std::vector<std::string> r;
  std::string courant;
  int guillemets = 0;  // double quotes met in a row
  bool entre_guillemets = false;
  for (const char c : ligne) {
    if (c == '"') {
      // The third quote in a row becomes a literal one, so """b""" gives "b" with its quotes kept.
      if (++guillemets == 3) {
        guillemets = 0;
        courant += c;
      }
      continue;
    }
    // A run of quotes is judged at the next other character: a single one opens or closes quoting,
    // while a pair has no effect. For "a b" c, the space after a is kept and the one after b
    // separates, giving two arguments.
    if (guillemets == 1) entre_guillemets = !entre_guillemets;
    guillemets = 0;
    if (!entre_guillemets && blanc(static_cast<unsigned char>(c))) {
      // Empty arguments are dropped, so repeated blanks add nothing.
      if (!courant.empty()) r.push_back(std::move(courant));
      courant.clear();
    } else {
      courant += c;
    }
  }
  if (!courant.empty()) r.push_back(std::move(courant));
  return r;
}

ServicesBureau& bureau() { return *courant(); }

void installer_bureau(ServicesBureau* b) { courant() = b ? b : &par_defaut(); }

BureauEnregistreur::~BureauEnregistreur() {
  // Restores the default service so that courant does not keep pointing at a destroyed one.
  if (&bureau() == this) installer_bureau(nullptr);
}

bool BureauEnregistreur::lancer_processus(const std::string& programme,
                                          const std::vector<std::string>& arguments,
                                          const std::string& dossier_travail) {
  processus_.push_back({programme, arguments, dossier_travail});
  return reussite && !programme.empty();
}

bool BureauEnregistreur::ouvrir(const std::string& chemin_ou_adresse, GenreDocument genre) {
  // Recorded before the answer is worked out, so refused addresses appear in the list too.
  documents_.push_back(chemin_ou_adresse);
  return reussite && genre != GenreDocument::refuse;
}

}  // namespace valdore
