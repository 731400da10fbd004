// Operating-system services: files and folders, the case-insensitive lookup of an existing
// file name (competition folders come from systems whose file names ignore case), the user's
// configuration folder, the executable's path, the computer name and the local IPv4
// addresses.
//
// Paths are texts in the program's code page; "/" and "\" both separate folders (paths
// written by the Windows programs use "\"). They are converted to the file system's UTF-8
// names here, and names read from the file system are converted back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdore {

std::filesystem::path chemin_systeme(const std::string& chemin);
std::string chemin_programme(const std::filesystem::path& p);

bool fichier_existe(const std::string& chemin);
bool dossier_existe(const std::string& chemin);

// The path of the existing file or folder whose name matches the given one ignoring case,
// folder by folder (an exact match wins over the others; among several matches that differ
// only in case, the first in byte order). Empty when there is none.
std::string trouver_fichier(const std::string& chemin);

// While a set of writes covers a folder (base/file_set.h), trouver_fichier answers the
// names of that folder that differ only in case from one listing of the folder, read at the
// first such lookup, in place of listing the folder again for every new file name. Scopes
// nest (system paths, counted). The listing is read again after the folder changed through
// these helpers (a file removed, renamed, copied or put in place by a safe write, a folder
// created) or when oublier_listage_dossier says so (the set's renames); a name it gives
// that has gone meanwhile sends the lookup back to the folder itself.
void garder_listage_dossier(const std::string& dossier_systeme);
void lacher_listage_dossier(const std::string& dossier_systeme);
void oublier_listage_dossier(const std::string& dossier_systeme);

// Creates the folder and its missing parents; true when it exists afterwards.
bool creer_dossier(const std::string& chemin);
// Names (not paths) of the files, or of the folders, of a folder that match a pattern of
// "*" and "?" ignoring case, in byte order.
std::vector<std::string> lister_fichiers(const std::string& dossier,
                                         const std::string& motif = "*");
std::vector<std::string> lister_dossiers(const std::string& dossier,
                                         const std::string& motif = "*");
bool correspond_motif(const std::string& nom, const std::string& motif);

bool supprimer_fichier(const std::string& chemin);
bool renommer_fichier(const std::string& ancien, const std::string& nouveau);
bool copier_fichier(const std::string& source, const std::string& cible, bool ecraser);

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> lire_fichier(const std::string& chemin);
// Writes the bytes as the whole content of a file so that it is never left half-written: a
// temporary file in the same folder, flushed to disk, then renamed over the old one (whose
// name is found ignoring case). Only a regular file is replaced: a symbolic link to one is
// written through (the link stays, its target gets the bytes; a dangling link gets its
// target created), and a folder, a device, a pipe or a link to one is refused. On failure
// the old file is kept, nothing else is left behind, the error text goes to *erreur when
// given and the reason to derniere_erreur_ecriture(). Logs nothing.
bool ecrire_fichier_sur(const std::string& chemin, std::string_view octets,
                        std::string* erreur = nullptr);

// For tests of the writers above this layer: the n-th safe write from now (1: the next one;
// ecrire_fichier_sur or valider_temporaire) fails as a full disk would, after part of its
// bytes reached the temporary file; each later one succeeds again, unless et_suivantes (a
// disk that stays full). 0 turns it off.
void fixer_defaillance_ecriture(int n, bool et_suivantes = false);

// The two steps of a safe write, for writers that stream into the temporary file (system
// paths): creates the temporary file beside the target with the target's permissions (-1
// with errno set on failure, a target refused by verifier_cible_ordinaire included); then
// flushes, closes and renames it over the target (0, or
// the error number after removing the temporary file).
// The file a safe write replaces (system path): the end of a chain of symbolic links
// (which may not exist yet, for a dangling link), so that the link keeps pointing at the
// new content; the path itself otherwise.
std::string cible_reelle(const std::string& cible);
// The error number of a target that is neither a regular file nor absent: a device, a pipe
// or a socket (a folder gives EISDIR, a link still unresolved ELOOP). Beyond the system's
// numbers; texte_erreur_systeme gives its words.
constexpr int ERREUR_PAS_FICHIER_ORDINAIRE = 0x10000;
// 0 when a safe write may replace the target (system path, links already followed): a
// regular file or nothing of that name; otherwise the error number above.
int verifier_cible_ordinaire(const std::string& cible);
// The system's words for an error number, ERREUR_PAS_FICHIER_ORDINAIRE included.
std::string texte_erreur_systeme(int code);
// The reason (texte_erreur_systeme) of the last safe write of this thread that failed, for
// writers whose interfaces give only true or false (a PDF, a picture); writers that fail
// for a reason of their own note it with noter_erreur_ecriture.
const std::string& derniere_erreur_ecriture();
void noter_erreur_ecriture(const std::string& raison);
int creer_temporaire_voisin(const std::string& cible, std::string& temporaire);
int valider_temporaire(int fd, const std::string& temporaire, const std::string& cible);

// The taker of the safe writes that belong to a set of files written together
// (base/file_set.h): when installed, valider_temporaire hands the temporary file over
// (system paths) before flushing it; a taker that returns true keeps it (closed),
// flushes it to disk and renames it later, and the write counts as done. It is
// also told of every write it does not take, so that an older pending write of that target is
// dropped. Callable from any thread.
using PreneurEcritures = bool (*)(const std::string& temporaire, const std::string& cible);
void installer_preneur_ecritures(PreneurEcritures preneur);
// Asked by a safe write whose target (system path) already holds exactly its bytes: whether it
// may leave the target as it is. True only for a target that an open set covers, and never
// while fixer_defaillance_ecriture has a failure set up; in every case a write of that target
// still waiting for its set is forgotten (the bytes on disk are the newest). The set's answer is
// installed with the taker; false when none is.
using ConsentementInchange = bool (*)(const std::string& cible);
void installer_consentement_inchange(ConsentementInchange consentement);
bool ecriture_inchangee_permise(const std::string& cible);
// Writes every byte to the file descriptor (again after an interruption): 0, or the error
// number.
int ecrire_entierement(int fd, std::string_view octets);
// Whether the regular file (system path) holds exactly these bytes (false when it cannot be
// read).
bool fichier_contient(const std::string& chemin, std::string_view octets);

// The last safe write that failed, on any thread (ecrire_fichier_sur, valider_temporaire,
// and the text files of base/file_helpers.h, which note theirs): the target and the
// system's error number; an empty path when none failed since the last raz. For the saves
// that must tell the user which file failed and why.
struct EchecEcriture {
  std::string chemin;
  int code = 0;
};
void noter_echec_ecriture(const std::string& chemin, int code);
EchecEcriture dernier_echec_ecriture();
void raz_echec_ecriture();

// Removes the temporary files that an interrupted safe write left in the folder (our own
// names only, older than the given age so that a write in progress keeps its file); the
// number removed. Run when a folder is opened.
int supprimer_temporaires_abandonnes(const std::string& dossier, int age_minimal_s = 60);

// Folder and name parts of a path ("a/b/c.txt" gives "a/b" and "c.txt"; either separator).
std::string dossier_de(const std::string& chemin);
std::string nom_de(const std::string& chemin);
// Joins with "/" unless the folder already ends with a separator.
std::string joindre_chemin(const std::string& dossier, const std::string& nom);

std::string chemin_executable();
std::string dossier_executable();
// The user's configuration folder of the suite: $XDG_CONFIG_HOME/Valdore, or
// ~/.config/Valdore (not created here).
std::string dossier_configuration();

// The computer's name (the host name up to its first dot); empty when it cannot be read.
std::string nom_ordinateur();
// The IPv4 addresses of the computer's interfaces in dotted form, in interface order,
// without 127.0.0.1 and 0.0.0.0. Read from the system at most once a second (a reading of
// less than a second ago is given again).
std::vector<std::string> adresses_ipv4_locales();
// Those addresses joined by " / ", or "127.0.0.1" when there is none.
std::string texte_adresses_locales();

// Memory of the system's large pages (two megabytes) for a table read at random over
// megabytes: each page then costs the processor one address translation instead of one per
// four kilobytes. The block, of at least `octets` bytes and aligned on a large page, is
// fresh (zeros) and backed by large pages where the system gives them (by ordinary pages
// otherwise); nullptr when the memory cannot be had. Only rendre_grandes_pages frees it,
// with the same size.
void* prendre_grandes_pages(size_t octets);
void rendre_grandes_pages(void* bloc, size_t octets);
constexpr size_t GRANDE_PAGE = size_t{2} << 20;

}  // namespace valdore
