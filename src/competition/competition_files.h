// The competition's own files seen from the language's memory file: saving a pool or a table
// object into its file of the competition folder, with the save counters handed to the
// pools services, and the readable description of a competition file's name (pools,
// rankings, tables) that read errors show.
//
// It also keeps the opening's list of refused files: every file of the folder that exists
// but could not be read (damaged, not a regular file, counts beyond reason). The opening
// names them in its question, and the writers leave such a file alone until it is read
// again: its bytes are never replaced by what memory holds in its place.
#pragma once

#include "lang/values.h"

#include <string>
#include <string_view>
#include <vector>

namespace valdore {

// Saves a pool (pouleT<nutour>P<numero>.txt) or a table (tableau<NOM>.txt) object into the
// folder through the memory file it holds under MemoryFile (made when missing, with
// preparation set to 1); the lines are rebuilt under the options "0R" only when preparation
// is 1. The file name is given back in nom_fichier. True on success; never raises.
bool sauver_poule_ou_tableau(bool poule, Alo* objet, const std::string& dossier,
                             std::string& nom_fichier);
// Saves a pool or table with numSave, numSaveCopie at 0 and without ModifWeb in the file,
// then hands the outcome to the pools services (fixer_compteurs_sauvegarde) and puts
// ModifWeb back. Nothing on an auxiliary or display station.
void sauver_et_diffuser(bool poule, Alo* objet, const std::string& dossier, int copie);
// The description of a competition file from its name: "Pool 3 - Round 1", the ranking of
// a round, the phase of a table; empty for any other file.
std::string decrire_fichier_competition(const std::string& nom_fichier);
// Installs decrire_fichier_competition as the language's file description (start-up).
void installer_fichiers_competition();

// ---- files the user asked for that could not be written ----

// Tells that a file the user asked for (a document, an export, a page, a model, options)
// could not be written: the console line "ERROR cannot write <path>: <reason>" and the
// warning "ecriture_impossible" with the path and the reason through the interaction port.
// An empty reason is the last failed write's (derniere_erreur_ecriture of platform/os.h).
// Returns false, so that a writer can end with it.
bool dire_ecriture_impossible(const std::string& chemin, const std::string& raison = "");
// Writes the bytes whole (ecrire_fichier_sur) and tells a failure as above; true when written.
bool ecrire_fichier_dit(const std::string& chemin, std::string_view octets);

// ---- files of the folder that could not be read ----

// A reason of a refused file in the user's language: the text of the key (fic_raison_...);
// with a line number, "line N" and, when given, ": " and the reason.
std::string raison_fichier(const char* cle);
std::string raison_ligne(size_t numero, const std::string& raison = "");
// The number (from 1) of the first line of the bytes longer than LONGUEUR_LIGNE_MAX; 0 when
// none is.
size_t ligne_trop_longue_dans(const std::string& octets);
// The reason of a file whose bytes hold such a line ("line N: longer than ..."); empty when
// none does. No file of the folder is written with one.
std::string raison_ligne_trop_longue(const std::string& octets);
// The reason given to an absent or a non-regular file (empty for a regular one).
std::string raison_presence(const std::string& chemin);

// How a file of the folder stands before it is read: absent (nothing of that name),
// a regular file, or something else of that name (a folder, a FIFO, a device), which is
// never opened, so that no read can block or be endless.
enum class PresenceFichier { absent, fichier, autre };
PresenceFichier presence_fichier(const std::string& chemin);
// The console line of a file that could not be read: "ERROR E03 " + peux_pas_lire (path)
// when it exists (with the reason after " - " when one is given), "ERROR E04 " +
// fic_existe_pas (path) when it does not. Returns the line.
std::string signaler_fichier_illisible(const std::string& chemin, const std::string& raison = "");
// Records a file that exists and was refused (once per path), with the reason (the line
// where it can); the opening names them. raz at the start of each opening and at closing.
void noter_fichier_refuse(const std::string& chemin, const std::string& raison);
void raz_fichiers_refuses();
// The refused files, each as "name (reason)", in the order they were met.
const std::vector<std::string>& fichiers_refuses();
// True when that path was refused and has not been read since.
bool fichier_refuse(const std::string& chemin);
// The path was read after all: it is no longer refused.
void oublier_fichier_refuse(const std::string& chemin);
// Called by a writer before it writes that path: a refused file is first renamed to
// <path>.illisible (then .illisible-2, -3 ... when taken), so that its bytes are kept
// whole for the user and never replaced by what memory holds; it is no longer refused.
// Nothing for any other path. False when the refused file could not be kept aside (the
// writer must then not write).
bool mettre_de_cote_si_refuse(const std::string& chemin);

}  // namespace valdore
