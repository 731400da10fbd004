/*
 * Copies JPEG photos between folders, one at a time in the background or in bulk from a window's
 * timer. Both ways end in copier_une_photo, which checks the content before writing.
 * CopiesDePhotos keeps one slot per side under a mutex, and a filled slot refuses requests until
 * its thread clears it. The bulk window does nothing until prete is set, so its queue and folders
 * must be filled first. Folders and names are joined as they stand, so a folder must end with its
 * separator.
 */
#include "piste_display/photo_copy.h"

#include "platform/os.h"

#include <thread>

namespace valdore {

namespace {
// Changes only the letters A to Z; bytes of accented letters pass through unchanged.
std::string minuscules(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return t;
}
// Judges by the first bytes, not the name. The casts matter where char is signed: 0xFF would
// otherwise read as -1 and never match.
bool est_jpeg(const std::string& o) {
  return o.size() > 3 && static_cast<unsigned char>(o[0]) == 0xFF &&
         static_cast<unsigned char>(o[1]) == 0xD8 && static_cast<unsigned char>(o[2]) == 0xFF;
}
bool finit_par_jpg(const std::string& n) {
  return n.size() > 4 && minuscules(n).compare(n.size() - 4, 4, ".jpg") == 0;
}
}  // namespace

bool copier_une_photo(const std::string& source, const std::string& destination,
                      const std::string& nom) {
  const auto octets = lire_fichier(source + nom);
  if (!octets || !est_jpeg(*octets)) return false;
  return ecrire_fichier_sur(destination + nom, *octets);
}

CopiesDePhotos& CopiesDePhotos::instance() {
  static CopiesDePhotos c;
  return c;
}

bool CopiesDePhotos::en_cours(int cote) const {
  std::lock_guard<std::mutex> v(m_);
  return !fentes_[cote & 1].empty();
}

bool CopiesDePhotos::copier_photo(int cote, const std::string& nom, const std::string& source,
                                  const std::string& destination) {
  cote &= 1;
  {
    // Testing and filling the slot under one lock stops two callers from both taking it. The block
    // ends before the thread starts, so the lock is not held meanwhile.
    std::lock_guard<std::mutex> v(m_);
    if (!fentes_[cote].empty() || nom.empty()) return false;
    fentes_[cote] = nom;
  }
  // The thread works on its own copies of the name and folders and empties its slot last.
  std::thread([this, cote, nom, source, destination] {
    // Runs without the lock, so a slow copy blocks neither en_cours nor the other side. The result
    // is not kept: a failed copy frees the slot too.
    copier_une_photo(source, destination, nom);
    std::lock_guard<std::mutex> v(m_);
    fentes_[cote].clear();
  }).detach();
  return true;
}

void compter_photos(const std::string& source, const std::string& local, int& total,
                    int& manquantes) {
  total = manquantes = -1;
  if (!dossier_existe(source)) return;
  total = manquantes = 0;
  for (const std::string& f : lister_fichiers(source)) {
    const std::string n = minuscules(nom_de(f));
    if (!finit_par_jpg(n)) continue;
    ++total;
    if (!fichier_existe(local + n)) ++manquantes;
  }
}

std::vector<std::string> lister_photos_a_copier(const std::string& source,
                                                const std::string& local) {
  std::vector<std::string> v;
  for (const std::string& f : lister_fichiers(source)) {
    const std::string n = minuscules(nom_de(f));
    if (finit_par_jpg(n) && !fichier_existe(local + n)) v.push_back(n);
  }
  return v;
}

TFicheCopie::TFicheCopie() : Fiche("TFicheCopie") {
  fixer_legende("Copying photos");
  fixer_couleur(0x00FFFF);
  fixer_limites(200, 200, 320, 150);
  Label2.fixer_limites(16, 16, 280, 20);
  Label1.fixer_limites(16, 44, 280, 20);
  BtnAnunler.fixer_legende("STOP");
  BtnAnunler.fixer_limites(16, 80, 100, 26);
  BtnAnunler.sur_clic = [this] { fermer(); };
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &Label2, &BtnAnunler}) ajouter(*c);
  TimerCopie.sur_minuterie = [this] { TimerCopieTimer(); };
  sur_fermeture = [this] {
    TimerCopie.arreter();
    file.clear();
    prete = false;
  };
}

void TFicheCopie::TimerCopieTimer() {
  if (!prete) return;
  Label2.fixer_legende(file.empty() ? "" : file.front());
  Label1.fixer_legende("Remain: " + std::to_string(file.size()));
  copier_lot_photos();
}

// The test of i == 0 lets at least one photo through per tick, however slow. After that the time
// is checked between files: an interval of 30 gives 60 ms, and a copy begun at 59 ms still runs to
// its end. Failed names leave the queue as well, so it always shrinks and the window can close.
void TFicheCopie::copier_lot_photos() {
  if (file.empty()) return;
  const int64_t debut = horloge().millisecondes();
  size_t i = 0;
  while (i < file.size() &&
         (i == 0 || horloge().millisecondes() - debut < 2 * TimerCopie.intervalle()))
    copier_une_photo(source, destination, file[i++]);
  file.erase(file.begin(), file.begin() + static_cast<long>(i));
  if (file.empty()) fermer();
}

}  // namespace valdore
