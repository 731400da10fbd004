// Fuzz target of the text helpers that take records, datagrams and typed texts apart: any
// bytes, split into fields, lines, words and name=value pairs, read as numbers and names
// and unscrambled, must never crash or hang; popping always shortens the text, and the
// scrambler always gives the text back.
#include "base/scrambler.h"
#include "base/text_helpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace valdore;

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

// Pops every field of the text with the separators; each pop must shorten it, except the
// group end of a pair, which stays.
void vider(const std::string& separateurs, std::string texte) {
  for (int tour = 0; !texte.empty() && tour < 100000; ++tour) {
    const size_t avant = texte.size();
    extraire_champ2(separateurs, texte);
    if (texte.size() == avant) {
      verifier(separateurs.size() == 2 && texte[0] == separateurs[0]);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const std::string texte(reinterpret_cast<const char*>(donnees), taille);

  vider("|", texte);
  vider(";,", texte);
  vider("%|", texte);
  champ_n("|", texte, 3);
  sauter_champs(";", texte, 2);

  std::string lignes = texte;
  while (!lignes.empty()) {
    const size_t avant = lignes.size();
    extraire_ligne(lignes);
    verifier(lignes.size() < avant);
  }
  std::string mots = texte;
  while (!mots.empty()) {
    const size_t avant = mots.size();
    extraire_mot(mots);
    verifier(mots.size() < avant);
  }
  std::vector<std::string> l;
  texte_en_lignes(texte, l);

  valeur_de_cle(texte, "nom");
  attribut_xml(texte, "ID");
  for (int p = 1; p <= static_cast<int>(texte.size()) + 1; p += 7) {
    int q = p;
    entier_de_texte_pos(texte, q);
    verifier(q >= p);
    q = p;
    lire_decimal(texte, q);
    verifier(q >= p);
    apres_chiffres(texte, p);
    sous_chaine(texte, p, p + 5);
  }
  normaliser_heure(texte);
  reduire_espaces(texte);
  trim_guillemets(texte);
  majuscules_mots(texte);
  nom_fichier_valide(texte);
  cle_phonetique(texte);

  const size_t moitie = texte.size() / 2;
  const std::string a = texte.substr(0, moitie), b = texte.substr(moitie);
  verifier(!(inferieur_naturel(a, b) && inferieur_naturel(b, a)));
  verifier(!inferieur_naturel(a, a));

  const std::string recu = decoder_VLD1(texte);
  if (!recu.empty()) verifier(coder_VLD1(recu) == texte);
  verifier(decoder(cle_principale(), coder(cle_principale(), texte)) == texte);
  return 0;
}
