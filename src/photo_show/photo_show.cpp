/*
 * Runs a photo slide show without a window: it lists a folder's pictures, picks the next, reads it
 * from its source or a cached copy, and computes where pictures and windows go. A caller loads a
 * folder with charger_dossier, then calls compter_tic and tourner as its timer ticks; tourner goes
 * through montrer_suivante to essayer_suivante, which makes one attempt. ListePhotos keeps its
 * entries and a set of their paths in step, and its show counts drive the random choice.
 * CachePhotos holds just a folder name and asks the disk each time.
 */
#include "photo_show/photo_show.h"

#include "base/code_page.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/os.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace valdore {

namespace {

std::string en_minuscules(std::string t) {
  for (char& c : t) c = minuscule_car(c);
  return t;
}

bool finit_par(const std::string& t, const char* fin) {
  const std::string f(fin);
  return t.size() >= f.size() && t.compare(t.size() - f.size(), f.size(), f) == 0;
}

// Stops at one character so that the root "/" survives; "photos//" becomes "photos".
std::string sans_separateur_final(std::string d) {
  while (d.size() > 1 && (d.back() == '/' || d.back() == '\\')) d.pop_back();
  return d;
}

// FNV-1a over the bytes: a short, stable name part for one picture's path, size and date.
uint64_t empreinte(const std::string& octets) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : octets) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The whole number at the start of the text (an optional "-" then digits); false when none.
bool nombre_au_debut(const std::string& texte, int& n) {
  // Blanks are not skipped here: "12s" gives 12 and "-3" gives -3, while " 5" and "-" give false
  // and leave n untouched.
  size_t i = 0;
  const bool negatif = i < texte.size() && texte[i] == '-';
  if (negatif) ++i;
  // Capped at INT_MAX after each digit, so the next v * 10 + 9 fits in a long long however long
  // the text is, and the result fits in an int.
  long long v = 0;
  size_t chiffres = 0;
  for (; i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])); ++i, ++chiffres)
    v = std::min<long long>(v * 10 + (texte[i] - '0'), INT_MAX);
  if (chiffres == 0) return false;
  n = static_cast<int>(negatif ? -v : v);
  return true;
}

}  // namespace

bool est_photo(const std::string& nom) {
  const std::string n = en_minuscules(nom);
  return finit_par(n, ".jpeg") || finit_par(n, ".jpg") || finit_par(n, ".bmp");
}

// ---- the list ----

void ListePhotos::vider() {
  photos_.clear();
  connus_.clear();
}

void ListePhotos::ajouter(const std::string& nom, int32_t vues) {
  std::string chemin = joindre_chemin(dossier_, nom);
  // insert reports false for a path already in the set, which is what keeps a rescan from listing
  // it twice. The set takes its copy before the path is moved into the list.
  if (!connus_.insert(chemin).second) return;
  photos_.push_back({std::move(chemin), vues});
}

void ListePhotos::lister(const std::string& dossier) {
  vider();
  // Set before the loop because ajouter builds each path from it. A folder typed with or without a
  // final separator gives the same path texts.
  dossier_ = sans_separateur_final(dossier);
  for (const std::string& nom : lister_fichiers(dossier_))
    if (est_photo(nom)) ajouter(nom, 0);
}

int ListePhotos::rescanner() {
  // Newcomers start level with the least shown. With counts 3, 4, 3 a new picture gets 3; starting
  // at 0, it alone would be the random choice until it had caught up.
  int32_t moins = 0;
  if (!photos_.empty()) {
    moins = photos_.front().vues;
    for (const PhotoListee& p : photos_) moins = std::min(moins, p.vues);
  }
  const size_t avant = photos_.size();
  for (const std::string& nom : lister_fichiers(dossier_))
    if (est_photo(nom)) ajouter(nom, moins);
  return static_cast<int>(photos_.size() - avant);
}

void ListePhotos::retirer(int index) {
  if (index < 0 || index >= taille()) return;
  // The path leaves the set while the entry that holds it still exists. A later rescan can list
  // the file again if it is still in the folder. Entries after it move down one index.
  connus_.erase(photos_[index].chemin);
  photos_.erase(photos_.begin() + index);
}

void ListePhotos::trier() {
  // Paths that differ only in case keep their relative order. An index taken before the sort may
  // name another picture after it.
  std::stable_sort(photos_.begin(), photos_.end(), [](const PhotoListee& a, const PhotoListee& b) {
    return en_minuscules(a.chemin) < en_minuscules(b.chemin);
  });
}

int ListePhotos::choisir_au_hasard(int courant, SourceHasard& hasard) const {
  if (photos_.empty()) return courant;
  int32_t moins = photos_.front().vues;
  for (const PhotoListee& p : photos_) moins = std::min(moins, p.vues);
  // Counts 1, 2, 1 leave indexes 0 and 2 to draw from. When all counts are level the current
  // picture is a candidate again, hence the redraws below.
  std::vector<int> moins_vues;
  for (int i = 0; i < taille(); ++i)
    if (photos_[i].vues == moins) moins_vues.push_back(i);
  const int k = static_cast<int>(moins_vues.size());
  if (k == 1) return moins_vues.front();
  // r from 1 to k - 1 names the r-th least-shown picture, 0 the last one.
  for (int essai = 0; essai < 4; ++essai) {
    // With candidates 2, 5 and 7, k is 3: r = 1 gives 2, r = 2 gives 5 and r = 0 gives 7.
    const int r = static_cast<int>(hasard.entier(k));
    const int choisi = r == 0 ? moins_vues.back() : moins_vues[r - 1];
    if (choisi != courant) return choisi;
  }
  return moins_vues.back();
}

// ---- the cache ----

bool CachePhotos::existe() const { return !dossier_.empty() && dossier_existe(dossier_); }

bool CachePhotos::est_le_dossier(const std::string& dossier) const {
  // Separators and case are levelled on both sides, so "C:/Cache/" matches "c:/cache". Without a
  // cache folder nothing matches.
  return !dossier_.empty() && en_minuscules(sans_separateur_final(dossier)) ==
                                  en_minuscules(sans_separateur_final(dossier_));
}

std::string CachePhotos::chemin_copie(const std::string& source) const {
  if (dossier_.empty()) return "";
  std::error_code e;
  const std::filesystem::path p = chemin_systeme(source);
  const auto taille = std::filesystem::file_size(p, e);
  if (e) return "";
  const auto date = std::filesystem::last_write_time(p, e);
  if (e) return "";
  // The null characters keep the parts apart: a path ending in "1" with size 23 cannot give the
  // same key as one ending in "12" with size 3.
  const std::string cle = source + '\0' + std::to_string(taille) + '\0' +
                          std::to_string(date.time_since_epoch().count());
  const std::string nom = en_minuscules(nom_de(source));
  // The name must hold a dot, as est_photo ensures for listed pictures; substr would throw on
  // npos. Keeping the extension lets compter and vider recognise the copy: "Finale.JPG" becomes
  // "finale_", 16 hex digits, then ".jpg".
  const size_t point = nom.rfind('.');
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(empreinte(cle)));
  return joindre_chemin(dossier_, nom.substr(0, point) + "_" + hex + nom.substr(point));
}

int CachePhotos::compter() const {
  if (!existe()) return 0;
  int n = 0;
  for (const std::string& nom : lister_fichiers(dossier_)) n += est_photo(nom) ? 1 : 0;
  return n;
}

void CachePhotos::vider() const {
  if (!existe()) return;
  // Files without a picture's extension are left in the folder.
  for (const std::string& nom : lister_fichiers(dossier_))
    if (est_photo(nom)) supprimer_fichier(joindre_chemin(dossier_, nom));
}

// ---- drawing and the period ----

PlaceImage placer_image(int w, int h, int W, int H) {
  PlaceImage p;
  // A missing dimension gives an all-zero place, and the divisions below never meet a zero.
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return p;
  // Compares w/h with W/H by cross-multiplying, in 64 bits so that large sizes do not overflow. A
  // 3000 by 4000 picture in 800 by 600 takes height 600, width 450 and left 175; a 4000 by 3000
  // one in 800 by 800 takes width 800, height 600 and top 100.
  if (int64_t(w) * H < int64_t(h) * W) {
    p.hauteur = H;
    p.largeur = static_cast<int>(int64_t(w) * H / h);
    p.gauche = (W - p.largeur) / 2;
  } else {
    p.largeur = W;
    p.hauteur = static_cast<int>(int64_t(h) * W / w);
    p.haut = (H - p.hauteur) / 2;
  }
  return p;
}

std::string lire_tempo(const std::string& texte, int& periode) {
  int n = 0;
  // periode is written only when the text stands: "35" returns "20" and leaves the old period in
  // place.
  if (!nombre_au_debut(texte, n) || n == 0) return "5";
  if (n > 20) return "20";
  periode = n;
  return "";
}

std::string changer_tempo(const std::string& texte, int pas) {
  if (texte.empty()) return "5";
  int n = 0;
  if (!nombre_au_debut(texte, n)) return "";
  const int suivant = n + pas;
  // "7" with -1 gives "6"; "20" with 1 gives an empty text, since 21 is out of range.
  return suivant >= 1 && suivant <= 20 ? std::to_string(suivant) : "";
}

// ---- the show ----

int64_t Diaporama::maintenant() const { return horloge().millisecondes(); }

void Diaporama::charger_dossier(const std::string& dossier) {
  // Keeps rescanner_si_du from touching the list while it is being filled and its first picture
  // read.
  occupe = true;
  liste.lister(dossier);
  cache_source = cache.est_le_dossier(dossier);
  listee = true;
  // Not 0, the value at which tourner changes picture, so the first one gets its time on screen:
  // with a period of 5 the count goes 2, 3, 4, then 0.
  compteur = 1;
  // Makes courant + 1 the first index when pictures are shown in order.
  courant = -1;
  montrer_suivante();
  en_pause = false;
  dernier_listage_ms = maintenant();
  occupe = false;
}

bool Diaporama::rescanner_si_du() {
  if (!listee || occupe || en_pause || maintenant() - dernier_listage_ms < 15000) return false;
  liste.rescanner();
  dernier_listage_ms = maintenant();
  return true;
}

bool Diaporama::montrer_suivante() {
  // Taken before the loop because each failed attempt shortens the list; three unreadable pictures
  // mean three tries and an empty list.
  const int essais = liste.taille();
  for (int i = 0; i < essais; ++i)
    if (essayer_suivante()) return true;
  return false;
}

bool Diaporama::essayer_suivante() {
  int index = au_hasard ? liste.choisir_au_hasard(courant, *hasard) : courant + 1;
  if (!au_hasard && index >= liste.taille()) index = 0;
  // choisir_au_hasard hands back courant for an empty list, which may be -1; the next test then
  // ends the attempt.
  if (index < 0) index = 0;
  if (index >= liste.taille()) return false;
  // Sorting waits for index 0, so in an ordered show the pictures appended by a rescan take their
  // place by name without disturbing the round under way.
  if (index == 0) {
    // A drawn picture stays the one drawn: sorting the list may move another to index 0
    // (one listed by a rescan), which could be a picture shown more often.
    const std::string choisi = liste.photos()[0].chemin;
    liste.trier();
    if (au_hasard)
      for (int i = 0; i < liste.taille(); ++i)
        if (liste.photos()[i].chemin == choisi) index = i;
  }
  const std::string chemin = liste.photos()[index].chemin;
  // When the folder shown is the cache itself, each picture counts as its own copy and is neither
  // looked up nor copied again.
  const std::string copie = cache_source ? chemin : cache.chemin_copie(chemin);
  const bool avec_cache = cache_source || (utiliser_cache && cache.existe() && !copie.empty());
  auto lire = [this](const std::string& c, int& l, int& h) {
    if (lire_image) return lire_image(c, l, h);
    return lecteur_images().taille(c, l, h) && l > 0 && h > 0;
  };
  int l = 0, h = 0;
  std::string lu;
  enum { pas_de_cache, du_cache, copiee } origine = pas_de_cache;
  const int64_t debut = maintenant();
  if (fichier_existe(chemin)) {
    if (avec_cache && fichier_existe(copie)) {
      if (lire(copie, l, h)) {
        lu = copie;
        origine = du_cache;
      } else {
        // An unreadable copy is dropped so that the source is tried next and a fresh copy made.
        supprimer_fichier(copie);
      }
    }
    if (lu.empty() && !cache_source && lire(chemin, l, h)) {
      lu = chemin;
      // A copy that cannot be made leaves the picture read from its source.
      if (avec_cache && copier_fichier(chemin, copie, true)) {
        lu = copie;
        origine = copiee;
      }
    }
  }
  if (lu.empty()) {
    if (avec_cache && !copie.empty()) supprimer_fichier(copie);
    // courant is left alone: in order, if index 4 fails after courant 3, the next attempt takes 4
    // again, which now holds the following picture.
    liste.retirer(index);
    ligne_infos.clear();
    return false;
  }
  courant = index;
  prete = true;
  image_cachee = false;
  fichier_image = lu;
  largeur_image = l;
  hauteur_image = h;
  ++liste.photos()[index].vues;
  std::string infos = "Read=" + std::to_string(maintenant() - debut) + "ms";
  if (!avec_cache)
    infos += " - No cache";
  else if (origine == du_cache)
    infos += " - From: " + nom_de(sans_separateur_final(cache.dossier())) + "/" + nom_de(lu);
  else
    infos += " - Copied in the cache";
  if (!cache_source) infos += " - Source: " + chemin;
  ligne_infos =
      "Picture " + std::to_string(index + 1) + "/" + std::to_string(liste.taille()) + " - " + infos;
  return true;
}

void Diaporama::compter_tic() {
  ++compteur;
  // The test is >= so that a period shortened in mid-count still wraps: at 7, a period lowered to
  // 3 gives 0 on the next tick.
  if (compteur >= periode) compteur = 0;
}

bool Diaporama::tourner() {
  if (en_pause) return false;
  rescanner_si_du();
  if (compteur != 0) return false;
  if (liste.taille() > 1) return montrer_suivante();
  // The flag makes an emptied list report a change once, not at each zero count; the next picture
  // read clears it.
  if (liste.taille() == 0 && !image_cachee) {
    image_cachee = true;
    return true;
  }
  return false;
}

// ---- placement ----

RectEcran moniteur_de(const std::vector<RectEcran>& moniteurs, const RectEcran& f) {
  if (moniteurs.empty()) return {};
  auto premier = [&] {
    RectEcran m = moniteurs.front();
    m.haut = m.gauche = 0;
    return m;
  };
  if (moniteurs.size() < 2) return premier();
  auto contient = [](const RectEcran& m, int x, int y) {
    // Edges count as inside on both sides, so a point on the border of two monitors goes to the
    // one listed first.
    return x >= m.gauche && x <= m.gauche + m.largeur && y >= m.haut && y <= m.haut + m.hauteur;
  };
  const int cx = f.gauche + f.largeur / 2, cy = f.haut + f.hauteur / 2;
  size_t i = 0;
  while (i < moniteurs.size() && !contient(moniteurs[i], cx, cy)) ++i;
  if (i == moniteurs.size()) {
    i = 0;
    while (i < moniteurs.size() && !contient(moniteurs[i], f.gauche, f.haut)) ++i;
  }
  if (i == moniteurs.size() || i == 0) return premier();
  return moniteurs[i];
}

int lire_pourcentage(const std::string& texte, const std::string& cle, int bas, int haut,
                     int defaut) {
  const size_t p = texte.find(cle);
  if (p == std::string::npos) return defaut;
  size_t i = p + cle.size();
  while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
  int n = 0;
  // A key with no number after it reads as 0 and is then raised to bas: "height=" gives 20,
  // whereas an absent key gives defaut.
  if (!nombre_au_debut(texte.substr(i), n)) n = 0;
  // The inner max keeps the upper bound from falling below bas, which std::clamp requires.
  return std::clamp(n, bas, std::max(bas, haut));
}

RectEcran placer_par_pourcentages(const RectEcran& m, const std::string& placement) {
  // The offsets are read first because they limit the sizes. On a 1920 by 1080 monitor at (0, 0),
  // "left=80 width=50" cuts the width to 20 percent: left 1536, width 384, ending exactly at 1920.
  const int haut = lire_pourcentage(placement, "top=", 0, 80, 0);
  const int gauche = lire_pourcentage(placement, "left=", 0, 80, 0);
  const int hauteur = lire_pourcentage(placement, "height=", 20, 100 - haut, 100);
  const int largeur = lire_pourcentage(placement, "width=", 20, 100 - gauche, 100);
  RectEcran r;
  r.haut = static_cast<int>(int64_t(haut) * m.hauteur / 100) + m.haut;
  r.gauche = static_cast<int>(int64_t(gauche) * m.largeur / 100) + m.gauche;
  // Sizes round up where offsets round down: 33 percent of 768 is 253.44 and gives 254.
  r.hauteur = static_cast<int>((int64_t(hauteur) * m.hauteur + 99) / 100);
  r.largeur = static_cast<int>((int64_t(largeur) * m.largeur + 99) / 100);
  return r;
}

RectEcran placer_sur_moniteur(const RectEcran& m, bool entier, bool moitie_gauche,
                              bool moitie_haute) {
  if (entier) return m;
  RectEcran r;
  // The bottom right quarter of 1920 by 1080 at (0, 0) starts at (960, 540) and measures 960 by
  // 540.
  r.gauche = m.gauche + (moitie_gauche ? 0 : m.largeur / 2);
  r.haut = m.haut + (moitie_haute ? 0 : m.hauteur / 2);
  r.hauteur = m.hauteur / 2;
  r.largeur = m.largeur / 2;
  return r;
}

}  // namespace valdore
