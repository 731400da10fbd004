/*
 * Shifts each character of a text by the value of a key character, forwards to scramble and
 * backwards to unscramble, both through transformer. The key position moves along with the text
 * and wraps at the key's end, so both directions must start from the same position. The marker
 * functions leave their marker readable and work on what follows, with a copy of the current key
 * taken under the lock.
 */
#include "base/scrambler.h"

#include <mutex>

namespace valdore {

const char* const CLE_PRINCIPALE_DEFAUT = "LesEscrimeursCroisentLeFerSurLaPisteDuMatin";
const char* const CLE_EFPC_DEFAUT = "SixteSeptimeOctavePrimeSecondeTierce";

namespace {

const std::string MARQUE_VLD1 = "|VLD1|";
const std::string MARQUE_EFPC = "|EFPC|";

// The keys are read by the network listener thread as well as the main thread.
std::mutex verrou_cles;
std::string principale_courante = CLE_PRINCIPALE_DEFAUT;
std::string efpc_courante = CLE_EFPC_DEFAUT;

// A key character as the shift uses it: control characters and the upper half count as a
// blank, so every shift lies in 0..95.
int decalage(char k) {
  int c = static_cast<unsigned char>(k);
  if (c < 32 || c >= 128) c = 32;
  return c - 32;
}

// sens is +1 to scramble, -1 to undo. With key "A" (shift 33), "a" is 65 above the blank: (65 +
// 33) % 96 = 2 gives a double quote, and back, 2 - 33 = -31, plus 96, is 65 again.
std::string transformer(const std::string& cle, int& position, const std::string& texte, int sens) {
  std::string resultat = texte;
  if (texte.empty() || cle.empty()) return resultat;
  const int longueur = static_cast<int>(cle.size());
  if (position < 1 || position > longueur) position = 1;
  for (char& car : resultat) {
    int c = static_cast<unsigned char>(car);
    // Shifted characters stay at 32 or above, so the inverse skips the same control characters and
    // keeps in step with the key.
    if (c < 32) continue;
    int k = decalage(cle[position - 1]);
    position = position == longueur ? 1 : position + 1;
    if (c < 128) {
      int r = ((c - 32) + sens * k) % 96;
      // In C++ the remainder of a negative number is negative or zero, hence the correction.
      if (r < 0) r += 96;
      c = 32 + r;
    } else {
      int r = ((c - 128) + sens * k) % 128;
      if (r < 0) r += 128;
      c = 128 + r;
    }
    car = static_cast<char>(static_cast<unsigned char>(c));
  }
  return resultat;
}

bool commence_par(const std::string& texte, const std::string& debut) {
  return texte.compare(0, debut.size(), debut) == 0;
}

}  // namespace

std::string cle_principale() {
  std::lock_guard<std::mutex> g(verrou_cles);
  return principale_courante;
}

std::string cle_efpc() {
  std::lock_guard<std::mutex> g(verrou_cles);
  return efpc_courante;
}

bool fixer_cles_brouillage(const std::string& principale, const std::string& efpc) {
  std::lock_guard<std::mutex> g(verrou_cles);
  // Each key is judged alone: one may be replaced even when the result is false.
  if (!principale.empty()) principale_courante = principale;
  if (!efpc.empty()) efpc_courante = efpc;
  return !principale.empty() && !efpc.empty();
}

void retablir_cles_brouillage() {
  std::lock_guard<std::mutex> g(verrou_cles);
  principale_courante = CLE_PRINCIPALE_DEFAUT;
  efpc_courante = CLE_EFPC_DEFAUT;
}

std::string coder_pos(const std::string& cle, int& position, const std::string& texte) {
  return transformer(cle, position, texte, +1);
}

std::string decoder_pos(const std::string& cle, int& position, const std::string& texte) {
  return transformer(cle, position, texte, -1);
}

std::string coder(const std::string& cle, const std::string& texte) {
  int position = 1;
  return coder_pos(cle, position, texte);
}

std::string decoder(const std::string& cle, const std::string& texte) {
  int position = 1;
  return decoder_pos(cle, position, texte);
}

std::string coder_VLD1(const std::string& texte) {
  if (!commence_par(texte, MARQUE_VLD1)) return "";
  return MARQUE_VLD1 + coder(cle_principale(), texte.substr(MARQUE_VLD1.size()));
}

std::string decoder_VLD1(const std::string& texte) {
  // A lone marker gives an empty text here, whereas coder_VLD1 returns the marker.
  if (!commence_par(texte, MARQUE_VLD1) || texte.size() == MARQUE_VLD1.size()) return "";
  return MARQUE_VLD1 + decoder(cle_principale(), texte.substr(MARQUE_VLD1.size()));
}

std::string coder_EFPC(const std::string& texte) {
  if (!commence_par(texte, MARQUE_EFPC)) return "";
  return MARQUE_EFPC + coder(cle_efpc(), texte.substr(MARQUE_EFPC.size()));
}

}  // namespace valdore
