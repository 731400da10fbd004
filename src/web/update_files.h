// The update of the program's files from the maker's update site: once a day the list of
// published files ("update.txt" under the update base, in the program's value syntax: objects
// with "chemin", "date" and "type") is compared with the local list of installed files
// (Ressources1's "update.txt"; a value that is not a list forbids updates), and the newer
// files are downloaded one a step, each replaced file kept as a backup until the new one is
// written.
//
// Security: the update site is outside input. Beside the list it publishes a checksum list
// ("update.sha256": one line "<SHA-256 in hex> <chemin>" a file) and its Ed25519 signature
// ("update.sha256.sig", hex), made with the maker's key whose public half ships with the
// program. A list whose signature does not verify installs nothing; a downloaded file whose
// checksum is not the signed one is refused; a path with "..", an absolute or drive form, a
// backslash or a control character is refused; a program file (the system folder's files and
// the binary ".b16" files) is replaced only when the operator agrees (interaction port). A
// failure after a backup was made puts the backup back.
//
// Leaves to callers: when to run (the main timer); the window that shows the lines.
#pragma once

#include "lang/values.h"
#include "platform/clock.h"
#include "platform/http.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

// ---- checks ----

// The SHA-256 of the bytes, 64 lower-case hex digits.
std::string sha256_hex(const std::string& octets);
// Whether the signature (64 bytes) of the message verifies with the Ed25519 public key (PEM).
bool signature_ed25519_valide(const std::string& cle_publique_pem, const std::string& message,
                              const std::string& signature);
// The bytes of a hex text (blanks and line ends ignored); nothing when malformed.
std::optional<std::string> octets_hex(const std::string& texte);
// The checksum list: chemin -> checksum; nothing when a line is malformed.
std::optional<std::map<std::string, std::string>> lire_sommes_maj(const std::string& texte);
// A remote path that may be joined to the program folder: not empty, relative, no "..", no
// drive ("c:"), no backslash, no control character.
bool chemin_maj_sur(const std::string& chemin);
// The public key that ships with the program.
const char* cle_publique_mise_a_jour();

// ---- file forms ----

// ".b16" text: every byte two letters "A".."P", high nibble first; a last single letter is
// ignored.
std::string decoder_b16(const std::string& texte);
// Text written as lines: a line feed ends a line, every other character below 32 is dropped,
// lines end with CR LF, and the rest after the last line feed is the last line.
std::string texte_en_lignes(const std::string& texte);

// ---- the update ----

class MiseAJour {
 public:
  // Where things are: the update base (host + "/applis/vld10/"), the program folder, the
  // system folder's name, the language texts file's name, the local list's path, the public
  // key (PEM).
  std::string base, dossier_appli, nom_dossier_systeme, fichier_textes, liste_locale;
  std::string cle_publique = cle_publique_mise_a_jour();
  // The download (default: a GET of at most 15 s, redirects followed).
  std::function<ReponseHttp(const std::string&)> telecharger;
  // A line for the window's memo; the window opened at the first logged file.
  std::function<void(const std::string&)> ligne;
  std::function<void(const std::string&)> ouvrir_fenetre;
  // The language texts were replaced (the texts are loaded again).
  std::function<void()> textes_remplaces;

  // One step: on the first, the lists are fetched and checked; then one file is installed.
  void etape();
  void arreter() { arrete_ = true; }
  bool fini() const { return fini_; }
  const std::string& succes() const { return succes_; }
  const std::string& echecs() const { return echecs_; }
  const std::string& resume() const { return resume_; }
  ~MiseAJour();

 private:
  bool demarrer();
  void entree_suivante();
  bool installer(Alo* entree);
  bool ecrire_fichier(const std::string& chemin, const std::string& corps, bool b16);
  void finir();
  Alo* entree_locale(const std::string& chemin);
  void echec(const std::string& message, const std::string& chemin);
  void reussite(const std::string& chemin);
  std::string court(const std::string& chemin) const;
  ReponseHttp get(const std::string& url);

  bool demarre_ = false, occupe_ = false, arrete_ = false, fini_ = false, textes_ = false;
  Alo* distantes_ = nullptr;  // the remote entries still to examine (a list)
  Alo* tete_distantes_ = nullptr;
  Alo* locales_ = nullptr;
  std::map<std::string, std::string> sommes_;
  std::string succes_, echecs_, resume_, titres_[3];
};

}  // namespace valdore
