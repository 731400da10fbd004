// The printer of the value text syntax into files: the readable text of a value wrapped in
// lines of about 80 columns (never inside a text), the file writers (always in clear and
// through the safe write, so that a failed write keeps the last good copy), the writers of
// definition forms and of selected properties, the description of a competition data
// file's name and the byte-sum checksum.
#pragma once

#include "base/file_helpers.h"
#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// Line end of the files the program writes.
inline constexpr const char* FIN_LIGNE = "\r\n";

// The readable text of the value (AloToStrOpt "R") as it goes into a file: every character
// below 32 becomes a blank (the reader would see a blank there, and a line end would cut a
// text), trimmed (one leading blank kept when there was one), a text shorter than 4
// characters padded to " x  ", then cut into lines at the first blank outside a text at
// column 81 or beyond; continuation lines begin with that blank. Appends to `sortie` the
// lines joined by FIN_LIGNE, without a line end after the last one. Linear in the length.
void texte_alo_coupe(const Alo* v, std::string& sortie);

// Writes the wrapped text of the value, without a line end after the last line (the
// scramble flag has no effect: files are written in clear).
void ecrire_alo(const Alo* v, bool brouiller, FichierTexte& f, int& position_cle);
// ecrire_alo then a line end.
void ecrire_alo_ln(const Alo* v, bool brouiller, FichierTexte& f, int& position_cle);
// When enabled: writes the value with ecrire_alo_ln into the file through the safe write;
// true, or false on any failure (the old file is then kept). When not enabled: true and
// nothing written.
bool ecrire_fichier_alo(bool actif, const std::string& nom_fichier, const Alo* v, bool brouiller);
// False when not enabled; else opens the file for a safe write (key position set to 1):
// what is written reaches the file when it is closed. True, or false when it cannot be
// opened (the failure is logged by the file helpers).
bool ouvrir_ecriture(bool actif, const std::string& nom_fichier, bool brouiller, int& position_cle,
                     FichierTexte& f, ModeEcriture mode = ModeEcriture::sure);
// Closes the file, which completes its safe write. False on failure (the old file is kept
// and the failure logged, naming "procedure fermer_ecr"). Never raises.
bool fermer_ecr(FichierTexte& f);
// The line as it is: the program writes every file in clear.
std::string coder_si_besoin(const std::string& ligne, bool brouiller, int& position_cle);
// One line per string; true, or false on failure (the old file is kept).
bool ecrire_lignes(const std::vector<std::string>& lignes, const std::string& nom_fichier,
                   ModeEcriture mode = ModeEcriture::sure);
// Writes a definition form: when the name is a symbol, a line "(" + head + " " + name and,
// for each property of the name's object, a line " " + key + " " + value in readable form;
// in every case a line ")  " and an empty line.
void ecrire_symbole(Alo* tete, Alo* nom, bool brouiller, int& position_cle, FichierTexte& f);
// Appends "{", the selected properties "[key value]" printed under the options (every
// property when the selection is the symbol tous; one blank between them; with layout 2 a
// CR LF after each), "} " and, with a layout above 0, CR LF. Nothing when the value is not
// an object. Properties holding nil or a foreign object are left out.
void objet_texte_selectif(const std::string& options, Alo* objet, Alo* selection,
                          std::string& texte, int& position_cle, bool brouiller, int disposition);
// Appends "[", the display text of the key value, " ", the objet_texte_selectif text, "] ".
void objet_texte_crochet(Alo* valeur_cle, const std::string& options, Alo* objet,
                         std::string& texte, int& position_cle, bool brouiller, int disposition,
                         Alo* selection);
// A readable description of a competition data file from the last element of its path
// (pools, pool rankings, tables); empty for any other file.
std::string description_fichier(const std::string& nom_fichier);
// What description_fichier answers with (the competition layer installs its file names).
void installer_description_fichiers(std::function<std::string(const std::string&)> descripteur);
// The describer installed (empty when none).
std::function<std::string(const std::string&)> description_fichiers_installee();
// The sum of the byte values of the text modulo 2048 (0 .. 2047).
int somme_octets_2048(const std::string& texte);

}  // namespace valdore
