// The four header lines of a document: their texts (free text or a placeholder of the
// competition's lines: "#1".."#4", "#e" its titre_ligne, "#d" its titre_diapo) and their
// style codes, as a model carries them (titre_modele with titre1..titre4, style1..style4) or
// as the defaults give them; the rules by which the header editor stores what is typed and
// steps a style; and the preview drawing of a model's header.
#pragma once

#include "lang/values.h"
#include "platform/canvas.h"

#include <string>

namespace valdore {

// The default text of line n (1..4) for the model (match sheets, single-line models,
// display stations).
std::string ligne_entete_defaut(Alo* modele, int n);
// The resolved text of line n: the model's own (with titre_modele) or the default, the
// placeholders replaced by the competition's values (empty when absent).
std::string texte_ligne_entete(Alo* modele, int n);
// The style code of line n: the model's style key, else "C++" for line 1, "C+" otherwise.
std::string style_ligne_entete(Alo* modele, int n);
// The title line of the message screen: on a display station the competition's titre_diapo
// when set, else its titre_ligne.
std::string titre_message_diapo();
// Whether the model is a match-sheet model of a single header line.
bool entete_une_ligne(Alo* modele);

// What the editor stores for a typed text: a text holding "#" longer than 2 characters
// becomes the two characters from the "#", lower-cased; a two-character text whose second
// character is "#" is swapped; a placeholder whose letter is not one of "1234ed" becomes "#".
std::string normaliser_saisie_entete(const std::string& saisie);

// The style buttons of the editor.
std::string basculer_gras(const std::string& style);
std::string changer_taille(const std::string& style, int pas);      // +1 or -1 "+" (0..2)
std::string changer_alignement(const std::string& style, int pas);  // left, centre, right
struct EtatBoutonsStyle {
  bool moins, plus, gauche, droite;
};
EtatBoutonsStyle etat_boutons_style(const std::string& style);

// The font size a style gives to a size v (the rules of the styled lines; display-station
// mode ignores "++" and "+").
int taille_selon_style(const std::string& style_majuscule, int v, bool diapo);

// Draws one header line on a preview of that width at y (pixels) and moves y down; false,
// drawing nothing, for a blank text.
bool dessiner_ligne_entete(Canevas& c, double largeur, const std::string& style, double& y,
                           const std::string& texte);
// The preview of the model's header: white, then its lines from the top.
void dessiner_entete(Canevas& c, Alo* modele);

}  // namespace valdore
