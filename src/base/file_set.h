// Sets of files written together: a save that writes several files of a folder (the whole
// competition, the constitution of the tables, the closing of a round) leaves the folder
// holding either the whole old set or the whole new one, whenever the program stops.
//
// While an EnsembleFichiers is open, every safe write (ecrire_fichier_sur, the text files of
// base/file_helpers.h) whose target lies directly in one of the set's folders stops once its
// temporary file is written and closed: the temporary file is kept
// under its own name and the target is left as it was. valider() then writes a small journal
// naming every pair (temporary name, file name) with the size and a checksum of the
// temporary file's bytes, followed by a closing line; flushes the journal, the set's files
// and the folder all at once; renames the files in the order they were written; flushes the
// folder and removes the journal. A folder that is opened with a journal in
// it is mended by reprendre_ensemble_interrompu: a complete journal whose files are all as it
// names them (each temporary file still there holds its size and checksum, each one gone was
// renamed: its target holds them) is finished (the renames that remain are made); an
// incomplete one, or one a file does not match (the stop came before every flush was done,
// so no rename had started), is dropped with the temporary files it names. Journals of the
// older kind, without sizes and checksums ("ensemble 1"), are finished when complete.
// Nothing else changes: the files keep their names and formats.
// A write whose target already holds exactly its bytes is left out (the target stays as it
// is, and an older write of it still waiting goes): a set writes only what changed.
//
// Sets nest: a set over a folder that an open set already covers joins it, and only the
// first set over a folder commits it. Sets are kept by folder, not by thread: the writes of
// a backup's workers into its folder belong to the set opened over that folder. A set closed
// without valider() (a piece failed, the disk is full) keeps its written files pending: the next
// set of those folders takes them and renames them with its own, so that what the writers already
// count as written is never lost; a write of a pending target outside any set drops the pending one
// (the newer bytes win). The pending files are dropped by abandonner_ecritures_en_attente (closing
// without saving, after an emergency backup), and by the next opening's clean-up if the program
// stops first.
//
// Removals belong to sets too (supprimer_avec_ensemble): a data file of the folder that the
// program drops (the table files when the formula changes, a provisional ranking) is moved
// aside at once under a hidden name, so that no reader finds it, and stays pending like a
// write. The next set committed over its folder names it in its journal and removes it after
// its renames; a complete journal found at opening finishes those removals, while an
// incomplete journal, or none, puts the file back under its name: the folder then holds the
// save that was there before, the removed file with it. Closing without saving, like
// abandonner(), puts the pending removals back.
//
// Thread-safe: writes into folders that no set covers go through untouched.
#pragma once

#include <string>
#include <vector>

namespace valdore {

// The journal's name in the folder (a hidden name that no copy or backup takes).
inline constexpr const char* FICHIER_JOURNAL_ENSEMBLE = ".valdore_ensemble.jnl";

class EnsembleFichiers {
 public:
  // Opens a set over these folders (empty paths are ignored), or joins the set open now.
  explicit EnsembleFichiers(const std::vector<std::string>& dossiers);
  // Without valider(): the set's files stay pending for the next set.
  ~EnsembleFichiers();
  EnsembleFichiers(const EnsembleFichiers&) = delete;
  EnsembleFichiers& operator=(const EnsembleFichiers&) = delete;

  // The outermost set: the journal, the renames, the journal removed, folder by folder; true
  // when every folder holds the new set. When a journal cannot be written (a full disk), no
  // file of that folder is renamed and they stay pending; false with the reason in *erreur.
  // A folder that an outer set covers is left to it. Once only.
  bool valider(std::string* erreur = nullptr);
  // Drops the files this set wrote into the folders it commits (a copy into a new folder
  // that failed: nothing of it is kept); valider() then does nothing.
  void abandonner();

 private:
  std::vector<std::string> couverts_;  // the set's folders (system paths)
  std::vector<std::string> propres_;   // those it commits (no outer set covered them)
  bool valide_ = false;
};

// The number of files written by sets and not yet renamed (open or pending sets).
int ecritures_en_attente();
// The number of removals waiting for the next set of their folder.
int suppressions_en_attente();
// Removes the temporary files of the pending writes, puts the files of the pending removals
// back under their names, and forgets both.
void abandonner_ecritures_en_attente();

// Whether a set may remove that name of a folder: a plain name, not hidden, of one of the
// program's data files of a competition folder (a name that begins with "tableau", "poule"
// or "clas" and ends with ".txt", case ignored). A journal never removes any other file.
bool fichier_supprimable_par_ensemble(const std::string& nom);
// Removes the file as a part of the next set over its folder (see above): true when the file
// was there and is now gone from its name. A name that no set may remove is removed at once
// (supprimer_fichier). False, with the file left, when it is absent or cannot be moved.
bool supprimer_avec_ensemble(const std::string& chemin);

// What reprendre_ensemble_interrompu found.
struct RepriseEnsemble {
  bool journal = false;  // a journal was there
  bool complet = false;  // it was complete: the set was finished
  int fichiers = 0;      // files renamed (complete) or temporary files dropped (incomplete)
  int supprimes = 0;     // files the complete journal removed
  int remis = 0;         // removed files put back (the set that removed them did not commit)
  std::string erreur;    // a rename that failed, or the journal that could not be removed
};
// Finishes or drops the set that a stop left in the folder (see above), then puts back the
// files moved aside by removals that no complete journal names (or drops them when a newer
// file took the name since). Names in the journal that are not plain names of the folder, or
// not temporary names of ours, or removals of files that are not the program's own
// (fichier_supprimable_par_ensemble), are never touched. Without a journal only the files
// moved aside are put back.
RepriseEnsemble reprendre_ensemble_interrompu(const std::string& dossier);

}  // namespace valdore
