// The photo slide show without its window: the list of the pictures of one folder (JPEG and
// BMP files) with how often each was shown, the local cache of pictures read from a slow or
// remote folder, the choice of the next picture (in order, or at random among the least shown
// so that none comes back before every other was shown as often), the rescans that add the
// pictures that appeared, the fitting of a picture into its area, the period typed by the
// user, and the placement of a window on a monitor. The manager's slide show and the piste
// display's both stand on it; their windows keep the tools, the timer and the drawing.
//
// It promises: no picture is listed twice, a rescan costs one lookup per file of the folder,
// and a picture that cannot be read leaves the list with its cached copy. It leaves to its
// callers: asking for the folder, decoding for real (the reader of picture sizes stands in
// for the load), drawing, and when to tick.
#pragma once

#include "platform/random_source.h"
#include "platform/screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace valdore {

// A file whose lower-cased name ends with ".jpeg", ".jpg" or ".bmp" (PNG and GIF are not
// shown).
bool est_photo(const std::string& nom);

struct PhotoListee {
  std::string chemin;  // folder + "/" + the lower-cased file name
  int32_t vues = 0;    // how many times it was shown
};

// The pictures of one folder, in listing order until the first turn sorts them.
class ListePhotos {
 public:
  // Replaces the list with the pictures of the folder, each shown 0 times; an unreadable
  // folder gives an empty list.
  void lister(const std::string& dossier);
  // Appends every picture of the folder not yet listed (same path text), with the lowest
  // showings of the list (0 for an empty list); the number added. Pictures that have gone
  // stay until they fail to load.
  int rescanner();
  void retirer(int index);
  // Sorts by path ignoring case.
  void trier();
  void vider();
  // Among the least-shown pictures: one of them at random, never the current one when there
  // is a choice (at most four draws, then the last of them); -1 kept for an empty list.
  int choisir_au_hasard(int courant, SourceHasard& hasard) const;

  const std::string& dossier() const { return dossier_; }
  const std::vector<PhotoListee>& photos() const { return photos_; }
  std::vector<PhotoListee>& photos() { return photos_; }
  int taille() const { return static_cast<int>(photos_.size()); }

 private:
  void ajouter(const std::string& nom, int32_t vues);
  std::string dossier_;
  std::vector<PhotoListee> photos_;
  std::unordered_set<std::string> connus_;
};

// The local copies of pictures read from elsewhere. A copy is named after the picture's full
// path, size and modification time: two folders' pictures of one name keep their own copies,
// and a picture changed at its source is copied again.
class CachePhotos {
 public:
  // An empty folder: no cache (every count is 0 and nothing is copied).
  explicit CachePhotos(std::string dossier = "") : dossier_(std::move(dossier)) {}
  bool existe() const;
  const std::string& dossier() const { return dossier_; }
  // The copy's path for a picture; empty without a cache or when the picture cannot be read.
  std::string chemin_copie(const std::string& source) const;
  // True when the folder is the cache folder itself (ignoring case).
  bool est_le_dossier(const std::string& dossier) const;
  int compter() const;
  // Deletes every picture of the cache folder; errors are ignored.
  void vider() const;

 private:
  std::string dossier_;
};

// Fits a picture of w by h into an area of W by H with its aspect kept: the full height and
// centred across, or the full width and centred down. Coordinates relative to the area.
struct PlaceImage {
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};
PlaceImage placer_image(int w, int h, int W, int H);

// The period typed in the tool panel: the whole number at the start of the text. Returns the
// text to put back ("5" for none or 0, "20" above 20) or empty when the text stands; the
// period takes the number when it stands.
std::string lire_tempo(const std::string& texte, int& periode);
// The text after "+" (pas 1) or "-" (pas -1): empty when unchanged (outside 1 to 20).
std::string changer_tempo(const std::string& texte, int pas);

// The slide show's state and its turns, shared by both windows.
class Diaporama {
 public:
  explicit Diaporama(std::string dossier_cache = "") : cache(std::move(dossier_cache)) {}

  // Reads a picture's pixel size (the load); false when it cannot be read. Defaults to the
  // platform's reader of picture files.
  std::function<bool(const std::string& chemin, int& largeur, int& hauteur)> lire_image;
  // Lists the folder and shows its first picture: the show runs. Errors are ignored.
  void charger_dossier(const std::string& dossier);
  // One turn: tries the next pictures until one loads (at most as many tries as pictures);
  // false when none did.
  bool montrer_suivante();
  // Rescans when listed, not busy, not paused and 15 seconds after the last listing.
  bool rescanner_si_du();
  // The tick counter + 1, back to 0 when it reaches the period.
  void compter_tic();
  // The show part of a tick, unless paused: the rescan when due, then at a counter of 0 the
  // next picture (more than one listed) or the picture hidden (none listed; a single one
  // stays). True when what is drawn changed.
  bool tourner();

  ListePhotos liste;
  CachePhotos cache;
  SourceHasard* hasard = &SourceHasard::commune();
  int periode = 5, compteur = 0, courant = -1;
  bool prete = false, en_pause = true, occupe = false, listee = false, cache_source = false;
  bool au_hasard = false, utiliser_cache = false;
  int64_t dernier_listage_ms = 0;
  // The picture drawn: the file read (the cache copy or the source) and its size.
  std::string fichier_image;
  int largeur_image = 0, hauteur_image = 0;
  bool image_cachee = true;
  // "Picture i/n - Read=...": the line of the tool panel.
  std::string ligne_infos;

 private:
  bool essayer_suivante();
  int64_t maintenant() const;
};

// ---- placement on a monitor ----

// A window's or a monitor's rectangle, in screen pixels.
using RectEcran = Moniteur;
// The monitor of a window: with two monitors or more, the first that holds the window's
// centre, else the first that holds its top-left corner, else 0. The monitor's rectangle
// comes back (monitor 0 from (0, 0)).
RectEcran moniteur_de(const std::vector<RectEcran>& moniteurs, const RectEcran& fenetre);
// The number after the key in the placement text, blanks skipped, clamped to [bas, haut];
// the default (unclamped) when the key is absent.
int lire_pourcentage(const std::string& texte, const std::string& cle, int bas, int haut,
                     int defaut);
// The rectangle that the placement text ("top=", "left=", "height=", "width=") describes on
// the monitor.
RectEcran placer_par_pourcentages(const RectEcran& moniteur, const std::string& placement);
// The whole monitor, or a quarter of it (left or right half, top or bottom half).
RectEcran placer_sur_moniteur(const RectEcran& moniteur, bool entier, bool moitie_gauche,
                              bool moitie_haute);

}  // namespace valdore
