// The small drawing operations of every document renderer: fitting a text into a cell width
// (a rule per kind of value, and the "####" mark), the ranking message of a rank, the piste
// label, the number of lines of a column title, grey rules and frames given in centimetres,
// and the rounding of centimetres to device pixels.
//
// Widths are measured in the canvas's current font through a MesureurLargeurs, whose cache
// is keyed by font and text (a page of 400 rows measures the same texts again and again).
// Nothing here fails: the worst fitted text is "#" or empty.
#pragma once

#include "lang/values.h"
#include "platform/canvas.h"

#include <string>
#include <unordered_map>

namespace valdore {

// The text in lower / upper case (Latin-1 letters as the C locale knows them).
std::string en_minuscules(std::string t);
std::string en_majuscules(std::string t);

// Rounds to the nearest integer, halves to even (the rounding of every length to pixels).
int arrondi_pair(double x);

// Text widths and heights in reference pixels in a font, through the installed text measurer
// (the screen's fonts: layout measures the same on screen, in a PDF and on a printer), with a
// cache keyed by font and text.
class MesureurLargeurs {
 public:
  double largeur(const Police& p, const std::string& texte);
  double hauteur(const Police& p);
  void vider() { cache_.clear(); }
  size_t taille_cache() const { return cache_.size(); }

 private:
  struct Cle {
    Police police;
    std::string texte;
    bool operator==(const Cle&) const = default;
  };
  struct Hachage {
    size_t operator()(const Cle& c) const;
  };
  std::unordered_map<Cle, double, Hachage> cache_;
};

// The ellipsis in the code page texts are drawn in ("..." when the page has none).
std::string points_de_suspension();
// The text as it stands when it fits in `largeur` pixels; otherwise cut from its end (and
// its trailing blanks) until it fits followed by the ellipsis, which shows that it was cut;
// the ellipsis alone, or nothing, when no character fits beside it.
std::string couper_avec_points(std::string texte, MesureurLargeurs& m, const Police& p,
                               int largeur);

// The text (trimmed when the trim option is on; a blank when empty) cut from its end until it
// is at most `largeur` pixels wide in the font (largeur below 2 counts as 2): for column
// headings, whose short forms stay readable without an ellipsis.
std::string texte_tronque(const std::string& texte, MesureurLargeurs& m, const Police& p,
                          int largeur);

// The text fitted to the width by its kind: `genre` is a field name (prenom) or a value type
// (date, moment, entier, decimal, chaine, ...). With `couper_mot` and kind chaine the text is
// cut after its last blank or hyphen among its last four characters (the rest goes on a next
// line); without it a text of kind chaine (or any other kind without its own rule) that is
// too wide is cut by couper_avec_points.
std::string texte_ajuste(const std::string& texte, const std::string& genre, MesureurLargeurs& m,
                         const Police& p, bool couper_mot, bool nettoyer, int largeur);
inline std::string texte_cellule(const std::string& t, const std::string& genre,
                                 MesureurLargeurs& m, const Police& p, int largeur) {
  return texte_ajuste(t, genre, m, p, false, true, largeur);
}

// 1 + the number of "¤" in the field description's text; 1 without text.
int nb_lignes_titre(Alo* description);

// The message of the competition's message_clas entries "KEY:a-b:message" for the key and a
// rank within a..b; empty when none matches (malformed entries are skipped).
std::string message_de_rang(Alo* messages_clas, const std::string& cle, int rang);

// A piste name as shown: as it is when it holds "podium" or "piste" (any case), else the
// word of "piste" with a capital, a blank and the name.
std::string libelle_piste_document(const std::string& nom);

// Whether the field is name-like (may be narrowed): NomPrenom, nom, prenom, club, ligue,
// club1, ligue1 (any case).
bool est_champ_nom(const std::string& champ);
// Whether the field's name begins with "marge" (any case).
bool est_champ_marge(const std::string& champ);

}  // namespace valdore
