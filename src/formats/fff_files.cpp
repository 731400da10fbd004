/*
 * Reads entry files whose first line declares the encoding, the kind and the origin, and whose
 * later lines hold comma-separated fields inside semicolon-separated groups. The caller cuts the
 * bytes into lines, recognises the first one, then passes it apart from the rest. Each line is
 * converted to the program's code page before it is split, and the declared kind and origin decide
 * which group supplies the ranking fields.
 */
#include "formats/fff_files.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/text_helpers.h"

namespace valdore {

namespace {

// Code page 850 bytes 0x80..0xFF in the program's code page (taken from iconv's CP850;
// a byte without counterpart maps to itself).
constexpr unsigned char CP850[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xC1, 0xC2, 0xC0, 0xA9, 0xB9, 0xBA, 0xBB, 0xBC, 0xA2, 0xA5, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xE3, 0xC3, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0xD5, 0xCD, 0xCE, 0xCF, 0xD9, 0xDA, 0xDB, 0xDC, 0xA6, 0xCC, 0xDF,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0xF2, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0xFE, 0xA0};

Symbole* s_sexe() {
  static Symbole* s = StrToSym("sexe");
  return s;
}
Symbole* s_licence() {
  static Symbole* s = StrToSym("licence");
  return s;
}
Symbole* s_licence_fie() {
  static Symbole* s = StrToSym("licence_fie");
  return s;
}
Symbole* s_dossard() {
  static Symbole* s = StrToSym("dossard");
  return s;
}

// Splits at a separator; each field trimmed of blanks and double quotes at both ends.
std::vector<std::string> decouper(const std::string& texte, char sep) {
  // Quotes do not protect a separator here, unlike in champs_colonnes. An empty text gives one
  // empty field.
  std::vector<std::string> r;
  size_t debut = 0;
  for (;;) {
    size_t p = texte.find(sep, debut);
    r.push_back(trim_guillemets(
        texte.substr(debut, p == std::string::npos ? std::string::npos : p - debut)));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  return r;
}

// Lets lines with missing groups or fields be read without length tests. The reference lasts only
// as long as v, except for the shared empty text.
const std::string& champ(const std::vector<std::string>& v, size_t i) {
  static const std::string vide;
  return i < v.size() ? v[i] : vide;
}

}  // namespace

// Accepts both LF and CR LF. Blank lines are kept, so that indexes still match line numbers, but a
// final newline adds no extra line: "a", CR LF, CR LF, "b" gives "a", "" and "b".
std::vector<std::string> lignes_de_fichier(const std::string& octets) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < octets.size()) {
    size_t p = octets.find('\n', debut);
    size_t fin = p == std::string::npos ? octets.size() : p;
    size_t f = fin;
    if (f > debut && octets[f - 1] == '\r') --f;
    lignes.push_back(octets.substr(debut, f - debut));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  return lignes;
}

bool est_ligne_fff(const std::string& ligne1) {
  return ligne1.size() >= 4 && minuscules(std::string_view(ligne1).substr(0, 4)) == "fff;";
}

std::string depuis_cp850(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) {
    // Plain char may be signed, so the byte is made unsigned before it is compared and used as an
    // index: 0x82 reads entry 2.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) c = static_cast<char>(CP850[b - 0x80]);
  }
  return r;
}

std::vector<FicheImportee> lire_fff(const std::string& ligne1,
                                    const std::vector<std::string>& suite, bool par_equipes) {
  // For example, "FFF;UTF8;classement;fie" sets classement and fie, so the rank and points are
  // later taken from the second group.
  std::vector<std::string> entete = decouper(ligne1, ';');
  const std::string codage = minuscules(champ(entete, 1));
  const std::string sorte = minuscules(champ(entete, 2));
  const std::string origine = minuscules(champ(entete, 3));
  const bool classement = sorte == "classement";
  const bool sauvegarde = sorte == "competition" || sorte == "sauvegarde";
  const bool fie = origine == "fie";

  std::vector<FicheImportee> fiches;
  for (size_t n = 1; n < suite.size(); ++n) {  // suite[0] is the event line
    std::string ligne = suite[n];
    std::vector<char32_t> hors_codage;
    if (codage == "utf8" || codage == "utf-8") {
      // Must look at the UTF-8 text before the conversion replaces it. When the conversion gives
      // nothing, the line stays as it was read, as it does for an encoding name not handled here.
      hors_codage = caracteres_hors_codage(ligne, codage_courant());
      auto t = utf8_vers_codage_souple(ligne, codage_courant());
      if (t) ligne = *t;
    } else if (codage == "dos") {
      ligne = depuis_cp850(ligne);
    }
    std::vector<std::string> groupes = decouper(ligne, ';');
    std::vector<std::string> g1 = decouper(champ(groupes, 0), ',');
    std::vector<std::string> g2 = decouper(champ(groupes, 1), ',');
    std::vector<std::string> g3 = decouper(champ(groupes, 2), ',');
    std::vector<std::string> g4 = decouper(champ(groupes, 3), ',');
    FicheImportee f;
    f.ligne = static_cast<int>(n) + 2;
    f.hors_codage = std::move(hors_codage);
    f.nom = champ(g1, 0);
    // A line without a name gives no record, but the numbers of the later ones still follow the
    // file, as they come from n.
    if (f.nom.empty()) continue;
    f.prenom = champ(g1, 1);
    f.date_nais = champ(g1, 2);
    const std::string sexe = champ(g1, 3);
    f.nation = champ(g1, 4);
    const std::string dossard = champ(g1, 5);
    if (par_equipes) f.equipe = champ(g1, 6);
    const std::string licence_fie = champ(g2, 0);
    f.licence = champ(g3, 0);
    f.ligue = champ(g3, 1);
    // With the fie origin the club stays empty, even if the third group has a third field.
    if (!fie) f.club = champ(g3, 2);
    // The order matters: fie is tested first, and any other origin takes the rank and points from
    // the third group, after the club. A saved competition gives only a rank, from the fourth
    // group; other kinds leave both empty.
    if (classement && fie) {
      f.serie = champ(g2, 1);
      f.points = champ(g2, 2);
    } else if (classement) {
      f.serie = champ(g3, 3);
      f.points = champ(g3, 4);
    } else if (sauvegarde) {
      f.serie = champ(g4, 0);
    }
    // A fixed value, as no field of the line is read for it.
    f.lateralite = "I";
    // These four go in even when their text is empty, and the sex is passed on as written in the
    // file.
    f.autres = {{s_sexe(), sexe},
                {s_licence(), f.licence},
                {s_licence_fie(), licence_fie},
                {s_dossard(), dossard}};
    fiches.push_back(std::move(f));
  }
  return fiches;
}

}  // namespace valdore
