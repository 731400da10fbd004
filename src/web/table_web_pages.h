// The table pages: one or several suites of direct-elimination tables drawn as brackets with
// an HTML table. Each round is a column, the two competitors of a match stand in two rows of
// that column, the winner moves to the next column halfway between them, and cell borders
// draw the bracket's lines. The losers' series of a suite is drawn mirrored on the left, the
// third-place (and fifth-place) tables below the final, and for team events the relay-by-relay
// sheets of the matches between teams follow the brackets, reached through links on the scores.
//
// The bracket is laid out on a page grid (rows of cells, a cell a class string and a text,
// made on demand) and written out once. Every text that comes from the competition (names,
// affiliations, referees, team names, table titles) is escaped; a video address is linked only
// when it is an http or https address.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// ---- the page grid ----

struct CaseGrille {
  bool presente = false;
  std::string classes, texte;
};
class GrillePage {
 public:
  // Appends the text to the cell's text / the words to its class string; the missing rows and
  // cells are made. A negative place is ignored.
  void ajouter_texte_case(int colonne, int ligne, const std::string& texte);
  void ajouter_classe_case(int colonne, int ligne, const std::string& mots);
  const std::vector<std::vector<CaseGrille>>& lignes() const { return lignes_; }
  // Room for about so many rows and cells a row (a hint: the grid still grows as needed).
  void reserver(size_t lignes, size_t colonnes);
  // The number of cells a row is given room for: the widest row's, or more by reserver.
  size_t largeur() const { return largeur_; }
  // The grid as the rows of an HTML table (cells through classes_case).
  void ecrire_lignes(std::string& r) const;

 private:
  CaseGrille* cellule(int colonne, int ligne);
  std::vector<std::vector<CaseGrille>> lignes_;
  size_t largeur_ = 0;
};

// The quarter word of a competitor's slot: "class=quarterN;" with N = (slot x quarter) div
// slots, modulo 4, + 1 when slots is above 3 or tables are shown by level, else 0.
std::string classe_quart(int quart, int places, int place);

// Whether the address may stand in a link of a page: an http or https address without a blank
// or a control character.
bool adresse_video_acceptee(const std::string& adresse);
// The live video of a piste: the "URL" of the active row of the competition's table
// URL_live_video whose piste is that one (compared without regard to case or blanks), when
// it is an accepted address; empty otherwise.
std::string video_live_de_piste(const std::string& piste);

// The page of the suites, each from its start table to its end table (parallel lists): the
// first non-empty table of each suite on, the losers' series on the left and the third-place
// tables below (not in the referees mode, where the last column lists each final match's
// referees). With ecrire the page is written to chemin and texte emptied; without, texte is the
// page. Answers the first table laid out, nil when none was or the file could not be written
// (the console says so; texte is then left as it was).
Alo* tableau_en_html(bool ecrire, const std::string& chemin, const std::vector<Alo*>& debuts,
                     std::string& texte, bool web, bool arbitres, const std::vector<Alo*>& fins);

}  // namespace valdore
