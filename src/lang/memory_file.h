// The memory file: a text file loaded whole into a list of lines (unscrambled on the way
// when it is a scrambled file, or served from the built-in dictionary texts for the two
// schema files), consumed line by line by the value and XML readers through a line feeder
// that removes comments, and written back from its lines.
//
// Pools and tables keep their memory file attached to their object under the key
// MemoryFile (a foreign object, never printed), so that saving rewrites the file from lines
// rebuilt only when the pool or table has changed.
#pragma once

#include "lang/values.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace valdore {

// The line that the feeder hands out after the last line: the single character 25. A line
// of a file that begins with that character ends the text the same way.
constexpr char MARQUE_FIN = '\x19';
// The file name of a memory file made for a text (StrToAlo), used in read errors.
inline constexpr const char* NOM_SOURCE_TEXTE = "#+string+#";

// The lines of a memory file. A file loaded from the disk keeps its text as it was read,
// in one block, with the bounds of its lines: no string is made for each of tens of
// thousands of lines, and the readers look at them through `vue`. Anything that asks for a
// line as a string, or changes the lines, turns the block into one string a line first (once);
// from then on they are a plain list of strings.
class LignesFichier {
 public:
  using value_type = std::string;
  using iterator = std::vector<std::string>::iterator;
  using const_iterator = std::vector<std::string>::const_iterator;

  LignesFichier() = default;
  LignesFichier(const LignesFichier&) = default;
  LignesFichier(LignesFichier&&) noexcept = default;
  LignesFichier& operator=(const LignesFichier&) = default;
  LignesFichier& operator=(LignesFichier&&) noexcept = default;
  ~LignesFichier();
  LignesFichier& operator=(std::vector<std::string> lignes);

  size_t size() const { return bloc_ ? bornes_.size() : lignes_.size(); }
  bool empty() const { return size() == 0; }
  // The line i (from 0) without making a string of it; valid until the lines change.
  std::string_view vue(size_t i) const {
    if (!bloc_) return lignes_[i];
    return std::string_view(texte_.data() + bornes_[i].debut, bornes_[i].longueur);
  }

  // The list of strings (the block, when there is one, cut into strings first).
  std::vector<std::string>& vecteur() {
    materialiser();
    return lignes_;
  }
  const std::vector<std::string>& vecteur() const {
    materialiser();
    return lignes_;
  }
  operator const std::vector<std::string>&() const { return vecteur(); }
  std::string& operator[](size_t i) { return vecteur()[i]; }
  const std::string& operator[](size_t i) const { return vecteur()[i]; }
  std::string& front() { return vecteur().front(); }
  const std::string& front() const { return vecteur().front(); }
  std::string& back() { return vecteur().back(); }
  const std::string& back() const { return vecteur().back(); }
  iterator begin() { return vecteur().begin(); }
  iterator end() { return vecteur().end(); }
  const_iterator begin() const { return vecteur().begin(); }
  const_iterator end() const { return vecteur().end(); }
  void push_back(const std::string& l) { vecteur().push_back(l); }
  void push_back(std::string&& l) { vecteur().push_back(std::move(l)); }
  void reserve(size_t n) { vecteur().reserve(n); }
  iterator erase(const_iterator a) { return vecteur().erase(a); }
  iterator erase(const_iterator a, const_iterator b) { return vecteur().erase(a, b); }
  void clear();
  // The first line removed (the block kept when there is one).
  void retirer_premiere();

  // A block of text and the bounds of its lines (start, length) replace the lines.
  struct Borne {
    uint32_t debut;
    uint32_t longueur;
  };
  // `ordinaires`, when given: one byte a line, not 0 for a line known to hold no control
  // character nor "!".
  void adopter(std::string texte, std::vector<Borne> bornes, std::vector<uint8_t> ordinaires = {});
  bool en_bloc() const { return bloc_; }
  // The line i of the block is known to hold no control character nor "!" (found as the
  // text was cut into lines): the line feeder, when ";" is no comment, takes it as it stands
  // without looking at it. False when it is not known.
  bool ordinaire(size_t i) const { return bloc_ && i < ordinaires_.size() && ordinaires_[i] != 0; }
  // Changing the line i in its place in the block: its bytes, then its new length (never
  // more than it was). On a list of strings, the string's own bytes and a resize. What was
  // known of the line is forgotten.
  char* octets(size_t i) {
    if (!bloc_) return lignes_[i].data();
    oublier(i);
    return texte_.data() + bornes_[i].debut;
  }
  void raccourcir(size_t i, size_t n) {
    if (bloc_) {
      oublier(i);
      bornes_[i].longueur = static_cast<uint32_t>(n);
    } else {
      lignes_[i].resize(n);
    }
  }
  // The first line from i on (i itself included) that holds a byte above 127, size() when
  // none does. A loaded block is searched whole, sixteen bytes at a time, not line by line:
  // most lines of a UTF-8 file are plain ASCII.
  size_t prochaine_non_ascii(size_t i) const;

  friend bool operator==(const LignesFichier& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
      if (a.vue(i) != b[i]) return false;
    return true;
  }
  friend bool operator==(const LignesFichier& a, const LignesFichier& b) {
    return a == b.vecteur();
  }

 private:
  void materialiser() const;
  void rendre_bloc() const;
  void oublier(size_t i) {
    if (i < ordinaires_.size()) ordinaires_[i] = 0;
  }
  mutable std::vector<std::string> lignes_;
  mutable std::string texte_;
  mutable std::vector<Borne> bornes_;
  mutable std::vector<uint8_t> ordinaires_;  // by line of the block (see ordinaire)
  mutable bool bloc_ = false;
};

class TMemoryFile : public Etranger {
 public:
  LignesFichier lignes;        // the file's lines
  int ligne_suivante = 0;      // index (from 0) of the next line the feeder hands out
  std::string ligne_courante;  // the line being read, after the feeder's processing
  int colonne = 1;             // current position in the current line, from 1
  int longueur = 0;            // usable length of the current line (cut by a comment)
  std::string nom_fichier;     // the path, or NOM_SOURCE_TEXTE
  char mode = '?';             // scrambling: '?' not yet known, '0' clear, '1' scrambled
  int position_cle = 1;        // running position in the scrambler's key, from 1
  // Line number (from 1) of the current line in the file, for read errors; the end marker
  // counts as the line after the last.
  int numero_ligne = 0;
  // The alternative encoding named by alt_encoding="..." inside an XML comment, for the
  // XML reader; empty when none was seen.
  std::string encodage_alternatif;
  // The current line as the XML reader reads it: ligne_courante, or a line of the file that
  // the feeder would take as it stands, looked at in its place instead of copied
  // (LigneSuivanteXml). Only while the XML reader reads (lectures_xml counts its calls under
  // way); when it returns, ligne_courante is the current line again.
  const char* ligne_xml = nullptr;
  size_t taille_xml = 0;
  bool xml_en_place = false;
  int lectures_xml = 0;

  explicit TMemoryFile(std::string nom, char mode = '?');

  // TMemoryFile.Create / CreateMode: a new memory file, reset, with that name (and the
  // scramble mode given, used for saving; loading starts again from '?').
  static TMemoryFile* Create(const std::string& nom);
  static TMemoryFile* CreateMode(const std::string& nom, char mode);
  // Frees the memory file and sets the variable to nil; a failure writes the console line
  // "ERROR liberer sur MemoryFile" and the run goes on.
  static void Liberer(TMemoryFile*& f);

  // New empty line list, next line 0, current line empty, column 1, length 0, mode '?',
  // key position 1.
  void Init();
  // Loads the file into the lines: a scrambled file (first line beginning with "!") is
  // unscrambled, the two schema files are served from the built-in texts while the option
  // descri_from_app is on. True on success; on failure false, the lines read so far stay,
  // and with `rapport` a trace names the file. Never raises.
  bool Charger(bool rapport);
  // Makes the next line current: control characters become blanks, leading blanks are
  // passed over, a ";" outside double quotes ends the line (with commentaires_pv), an XML
  // comment is removed (with commentaires_xml), and lines left empty are passed over.
  // After the last line the current line is the end marker.
  void LigneSuivante(bool commentaires_pv, bool commentaires_xml);
  // Writes every line followed by a line end, in clear (the flag, a scramble request, has
  // no effect), through the safe write: on failure the old file is kept and false returned.
  // Never raises.
  bool Sauver(bool drapeau = false);

  // LigneSuivante(false, commentaires_xml) seen through ligne_xml: a line that it would take
  // as it stands is looked at in its place (ligne_courante is then left as it was); any other
  // is made in ligne_courante. The line stays valid until the lines change.
  void LigneSuivanteXml(bool commentaires_xml) { prendre_ligne(false, commentaires_xml, true); }
  // The line that ligne_xml shows copied into ligne_courante when it stands in its place,
  // and ligne_xml pointed at ligne_courante (again, after a change of it).
  void FixerLigneXml();

  // For the readers: the current line is the end marker.
  bool a_la_fin() const { return !ligne_courante.empty() && ligne_courante[0] == MARQUE_FIN; }

 private:
  // LigneSuivante, the line shown through ligne_xml when `en_place`.
  void prendre_ligne(bool commentaires_pv, bool commentaires_xml, bool en_place);
  bool parcourir_ligne(std::string_view source, bool longue, bool commentaires_pv,
                       bool commentaires_xml);
};

// TMemoryFile.Charger; then, when there is a line, n is the signed integer at the start of
// the first line and that line is removed; otherwise n is 0.
bool charger_avec_compte(TMemoryFile& f, bool rapport, int& n);
// Removes the XML comment that starts at position `debut` (1-based, at "<!--") of the
// current line, appending the following lines while the comment goes on; a comment that
// never ends is removed to the end of the text.
void sauter_commentaire_xml(TMemoryFile& f, int debut);
// Appends the object's text as lines: "{" + the first property, then a blank + each other
// property ("[" key " " value "]" under the options), then "} ". Properties holding nil or
// a foreign object are left out. Nothing for a value that is not an object, nor on an
// auxiliary or display station.
void ajouter_objet_lignes(TMemoryFile& f, const std::string& options, Alo* objet);

// Serves some file names from built-in texts instead of the disk while the option
// descri_from_app is on: the source appends the file's lines and answers true for a name it
// serves. The data dictionary installs it for its two schema files.
void installer_source_integree(
    std::function<bool(const std::string&, std::vector<std::string>&)> source);
// The source installed (empty when none).
std::function<bool(const std::string&, std::vector<std::string>&)> source_integree_installee();
// The place of the first byte above 127 of the text from `depuis` on, or the text's size
// when there is none (looked at sixteen bytes at a time).
size_t premier_non_ascii(std::string_view t, size_t depuis);
// Appends the lines of a UTF-8 text in the code page (cut at LF, a CR before it dropped).
void ajouter_lignes_de_texte(std::vector<std::string>& lignes, const std::string& texte);
// Removes the MemoryFile property of the object and frees that memory file.
void liberer_fichier_memoire(Alo* objet);
// liberer_fichier_memoire of every element, then frees the list; the variable becomes nil.
void liberer_fichiers_memoire(Alo*& liste);

// What the memory file needs to know of the running station, set by the application shell
// (station roles and start-up modes). Until it does, the station is a plain main computer.
struct RolesPosteFichiers {
  std::function<bool()> auxiliaire_ou_diapo;  // estAuxiliaireOuDiapo
  std::function<bool()> mode_diapo;           // display-station mode
};
void installer_roles_poste_fichiers(RolesPosteFichiers roles);
// The roles installed (empty when none).
RolesPosteFichiers roles_poste_fichiers_installes();

}  // namespace valdore
