// The values and texts through which every window, document and export shows entities:
// field values stored or computed (age category, name and first name, the federation's CID
// and region), the text of a field with its translations and marks, names with their
// nation or affiliation, short names fitted to a width, initials, and the label of a class
// agreed in gender and number.
//
// They read the open competition, its context and category information
// (shell/current_competition.h), the options (shell/options.h) and the language texts.
#pragma once

#include "lang/values.h"

#include <cstdint>
#include <string>

namespace valdore {

// ---------------------------------------------------------------------------------------
// Field values

// The value of the field: by the field's si_besoin in the class (calcul_categorie,
// calcul_nomPrenom, calcul_cid_ffe, calcul_region_ffe), else the stored value; a stored
// value whose display text begins with "&" gives the symbol of the text of the key that
// follows (at most 255 characters).
Alo* valeur_calculee(Alo* classe, Alo* entite, Alo* champ);
// valeur_calculee with the entity's class.
Alo* valeur_champ_calculee(Alo* entite, Alo* champ);
// valeur_calculee once the field's description has been looked up in the class (the
// class's property of the field's name), for a writer of many rows of one class.
Alo* valeur_decrite(Alo* description, Alo* entite, Symbole* champ);
// The computing rule of a field's description (its si_besoin), read once for a column, and
// valeur_decrite with that rule already read.
Alo* regle_decrite(Alo* description);
// The rule of the field as valeur_calculee finds it in the class.
Alo* regle_du_champ(Alo* classe, Symbole* champ);
Alo* valeur_selon_regle(Alo* regle, Alo* entite, Symbole* champ);
// The text of the field for documents: empty without value; series, group marks and
// reasons by their own texts; enumerated values (and exempte) agreed with the entity's
// gender; otherwise the value's display text.
std::string texte_champ(Alo* entite, Alo* champ);
// A list: its first element's text, a blank, the rest's text; otherwise the value's text.
std::string texte_serie(Alo* valeur);
// 2 or more: the qualified word + "++"; 1 "+"; 0 "?"; -1 "-"; -2 or less: the eliminated
// word + "--".
std::string texte_marque_groupe(int32_t n);
// rang, 0D, 1D, 0V, suivant by their texts; anything else empty.
std::string texte_raison(Alo* raison);

// The age category symbol of a birth date at a reference date, or nil: by the birth-date
// bounds of the category information when it has a reference season, otherwise by the age
// bounds of the context.
Alo* categorie_de(Alo* date_reference, Alo* date_naissance);

// ---------------------------------------------------------------------------------------
// Names and affiliations

// The name and first name text value, cached in NomPrenom ("---------" for nobody).
Alo* nom_prenom(Alo* entite);
std::string nom_prenom_texte(Alo* entite);
// The name, a blank and the nation code, trimmed.
std::string nom_et_nation(Alo* entite);
// The name, a blank and texte_affiliation_niveau.
std::string nom_et_affiliation(Alo* entite, Alo* niveau);
// The affiliation text of a level: 1 nation, 2 club, 3 none, 4 league, 5 the league's CID,
// 6 its region, tous (nation, league, club), nil (nation, club), or a field symbol or list
// among nation1, ligue1, club1. Each part after one blank.
std::string texte_affiliation_niveau(Alo* entite, Alo* niveau);
// Three blanks for nobody; the entity's own name for a nation (a club); else the name of
// its nation1 (club1).
std::string code_nation(Alo* entite);
std::string nom_club(Alo* entite);
// nom_club while piste screens show clubs, else code_nation.
std::string code_nation_ou_club(Alo* entite);
// Whether piste screens show clubs instead of nations (a display option of the pistes).
bool clubs_sur_ecrans_pistes();
void fixer_clubs_sur_ecrans_pistes(bool oui);

// The list (nation1 ligue1 club1) of the entity (a new list; the caller frees its cells).
Alo* affiliation_de(Alo* entite);
// The entity's ligue1, looked up in the league table when it is still a key.
Alo* ligue_de(Alo* entite);
// The cid, resp. region, of the entity's league.
Alo* cid_ffe(Alo* entite);
Alo* region_ffe(Alo* entite);
// Whether the context's federation is the French, resp. Italian, federation.
bool est_ffe();
bool est_fis();

// How an entity still held as a key is found in its table (the entity tables install it);
// without one, a key stays a key.
using ChercherEntiteParCle = Alo* (*)(Alo* classe, int32_t cle);
void installer_chercher_entite_par_cle(ChercherEntiteParCle chercher);

// Installs cid_ffe and region_ffe as the rule of the path accessor for the keys cid and
// region (core/objects.h). Done once at start-up by the entities layer.
void installer_codes_ligue();

// ---------------------------------------------------------------------------------------
// Display texts and short names

// Each field of the class's affichage framed to its taillecar (10 when absent), followed
// by one blank.
std::string texte_affichage(Alo* entite);
// Each field of affichage_red (of affichage when none): its display text and one blank.
std::string texte_affichage_reduit(Alo* entite);
// The name fitted to the width; for fencers, referees and assistants with room left, the
// initials of the first name beside it.
std::string nom_tronque(Alo* entite, int largeur, bool points);
// The cached short name (NomSur10), made once with the options' short-name width; with
// pad, fitted to 10 characters with the transliteration.
std::string nom_sur_10(Alo* entite, bool cadrer);
// For each run of letters A to Z of the trimmed upper-cased first name, its first letter
// followed by "." (dotted) or a blank; cut to the width.
std::string initiales(const std::string& prenom, int largeur, bool points);

// The class's name (for ligue the competition's own word) agreed in gender and number; the
// number text is plural unless empty, "0" or "1". Empty for no class.
std::string libelle_classe(Alo* classe, const std::string& nombre);

}  // namespace valdore
