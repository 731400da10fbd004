#include "lang/value_reader.h"

#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "base/scrambler.h"
#include "base/text_helpers.h"
#include "base/file_helpers.h"
#include "platform/os.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace valdore {

namespace {

// Characters that end a bare token.
bool delimiteur(char c) {
  switch (c) {
    case ' ': case '"': case '\'': case '(': case ')': case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Lines longer than this are shown in read errors as a window around the column, so that
// the caret still fits in the message.
constexpr int LARGEUR_EXTRAIT = 60;

class Lecteur {
 public:
  explicit Lecteur(TMemoryFile& f) : f_(f) {}

  Alo* lire_forme(int profondeur) {
    // Blanks and stray ")" between forms are passed over.
    for (;;) {
      passer_blancs();
      if (f_.a_la_fin() || car() != ')') break;
      ++f_.colonne;
    }
    if (f_.a_la_fin()) {
      if (profondeur <= 1) return nullptr;
      erreur_lecture(f_, "EOF pendant une lecture");
    }
    switch (car()) {
      case '(':
        return lire_liste(profondeur);
      case '{':
        return lire_objet(profondeur);
      case '[':
        erreur_lecture(f_, "\"[\" en dehors d'un objet");
      case '"':
        return lire_texte();
      case '\'':
      case ']':
      case '}':
        // No form begins with these: reading a token here would make no progress.
        erreur_lecture(f_, std::string("caractere inattendu \"") + car() + "\"");
      default:
        return lire_jeton();
    }
  }

 private:
  TMemoryFile& f_;

  char car() const { return f_.ligne_courante[static_cast<size_t>(f_.colonne - 1)]; }

  // Passes over blanks, moving on to the following lines as needed; stops on a character
  // of the current line or at the end marker (which is never passed).
  void passer_blancs() {
    for (;;) {
      if (f_.a_la_fin()) return;
      const std::string& l = f_.ligne_courante;
      int c = f_.colonne;
      const int n = f_.longueur;
      while (c <= n && l[static_cast<size_t>(c - 1)] == ' ') ++c;
      f_.colonne = c;
      if (c <= n) return;
      f_.LigneSuivante(true, false);
    }
  }

  void verifier_profondeur(int profondeur) {
    if (profondeur > PROFONDEUR_MAX_LECTURE)
      erreur_lecture(f_, "imbrication trop profonde (plus de " +
                             std::to_string(PROFONDEUR_MAX_LECTURE) + " niveaux)");
  }

  Alo* lire_liste(int profondeur) {
    verifier_profondeur(profondeur);
    ++f_.colonne;
    Alo* tete = nullptr;
    Alo* queue = nullptr;
    try {
      for (;;) {
        passer_blancs();
        if (f_.a_la_fin()) erreur_lecture(f_, "EOF pendant une lecture");
        const char c = car();
        if (c == ')') {
          ++f_.colonne;
          return tete;
        }
        if (c == ']' || c == '}') erreur_lecture(f_, "\")\" attendue");
        Alo* cellule = cons(lire_forme(profondeur + 1), nullptr);
        if (queue)
          rplacd(queue, cellule);
        else
          tete = cellule;
        queue = cellule;
      }
    } catch (...) {
      liberer(tete);
      throw;
    }
  }

  Alo* lire_objet(int profondeur) {
    verifier_profondeur(profondeur);
    ++f_.colonne;
    Alo* objet = creer_objet();
    try {
      for (;;) {
        passer_blancs();
        if (f_.a_la_fin()) erreur_lecture(f_, "EOF pendant une lecture");
        const char c = car();
        if (c == '}') {
          ++f_.colonne;
          return objet;
        }
        if (c != '[') erreur_lecture(f_, "\"[\" ou \"}\" attendu");
        ++f_.colonne;
        lire_propriete(objet, profondeur);
      }
    } catch (...) {
      liberer(objet);
      throw;
    }
  }

  void lire_propriete(Alo* objet, int profondeur) {
    passer_blancs();
    const int ligne_cle = f_.numero_ligne;
    const int colonne_cle = f_.colonne;
    Alo* cle = lire_forme(profondeur + 1);
    if (!est_symbole(cle)) {
      // The caret goes under the key.
      std::string message = "le nom de propriete is not a symbole ";
      message += cle ? ": " + AloToStr(cle) : std::string("is NIL ");
      liberer(cle);
      if (f_.numero_ligne == ligne_cle) f_.colonne = colonne_cle;
      erreur_lecture(f_, message);
    }
    passer_blancs();
    if (f_.a_la_fin()) erreur_lecture(f_, "EOF pendant une lecture");
    Alo* valeur = nullptr;
    if (car() != ']') {
      valeur = lire_forme(profondeur + 1);
      passer_blancs();
      if (f_.a_la_fin() || car() != ']') {
        liberer(valeur);
        erreur_lecture(f_, f_.a_la_fin() ? "EOF pendant une lecture" : "\"]\" attendu");
      }
    }
    ++f_.colonne;
    // A missing or nil value sets nothing; a repeated key replaces the earlier value.
    if (valeur) put_prop(objet, valeur, cle);
  }

  Alo* lire_texte() {
    const std::string& l = f_.ligne_courante;
    const size_t n = static_cast<size_t>(f_.longueur);
    size_t i = static_cast<size_t>(f_.colonne);  // index of the character after the quote
    std::string t;
    for (;;) {
      // Plain characters are copied by runs.
      size_t j = i;
      while (j < n) {
        const char c = l[j];
        if (c == '"' || c == '`' || c == '\\') break;
        ++j;
      }
      t.append(l, i, j - i);
      i = j;
      if (i >= n) {
        f_.colonne = static_cast<int>(n) + 1;
        erreur_lecture(f_, "chaine d\xe9passant la fin de la ligne");
      }
      const char c = l[i];
      const char s = i + 1 < n ? l[i + 1] : '\0';
      if (c == '"') {
        if (s == '"') {
          t += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      if (c == '`' && s == '`') {
        t += '"';
        i += 2;
        continue;
      }
      // "\`" is a grave accent that stands next to another one or to a double quote.
      if (c == '\\' && (s == '{' || s == '[' || s == '\\' || s == ']' || s == '}' || s == '`')) {
        t += s;
        i += 2;
        continue;
      }
      t += c;
      ++i;
    }
    f_.colonne = static_cast<int>(i) + 1;
    if (t.size() >= 2 && t[0] == '~' && t[1] == '~') return lire_temps('C', t.substr(2));
    if (!t.empty() && t[0] == '~') return lire_temps('?', t.substr(1));
    return StrToChaine(t);
  }

  Alo* lire_jeton() {
    const std::string& l = f_.ligne_courante;
    const size_t n = static_cast<size_t>(f_.longueur);
    const size_t debut = static_cast<size_t>(f_.colonne - 1);
    size_t i = debut;
    while (i < n && !delimiteur(l[i])) ++i;
    const std::string_view jeton(l.data() + debut, i - debut);
    Alo* v = jeton_est_nombre(jeton) ? lire_nombre(jeton) : StrToSym(std::string(jeton));
    f_.colonne = static_cast<int>(i) + 1;
    return v;
  }

  // A token that jeton_est_nombre accepted. The caret of a number too large stays at the
  // token's first character.
  Alo* lire_nombre(std::string_view jeton) {
    // Plain integers of up to 9 digits need no further check.
    if (jeton.size() <= 9) {
      bool chiffres = true;
      for (char c : jeton) chiffres = chiffres && chiffre(c);
      if (chiffres) {
        int32_t n = 0;
        for (char c : jeton) n = n * 10 + (c - '0');
        return IntToEnt(n);
      }
    }
    size_t i = 0;
    bool negatif = false;
    if (jeton[0] == '+' || jeton[0] == '-') {
      negatif = jeton[0] == '-';
      i = 1;
    }
    std::string entiere, fraction;
    bool separateur = false;
    for (; i < jeton.size(); ++i) {
      const char c = jeton[i];
      if (c == '.' || c == ',')
        separateur = true;
      else if (separateur)
        fraction += c;
      else
        entiere += c;
    }
    // Value of the integer part, saturating above 10^10 (beyond every limit below).
    int64_t valeur = 0;
    for (char c : entiere) {
      valeur = valeur * 10 + (c - '0');
      if (valeur > 10000000000LL) break;
    }
    if (!separateur) {
      const int64_t signe = negatif ? -valeur : valeur;
      if (signe > std::numeric_limits<int32_t>::max() ||
          signe < std::numeric_limits<int32_t>::min())
        erreur_lecture(f_, "nombre entier trop grand");
      return IntToEnt(static_cast<int32_t>(signe));
    }
    // The program writes any decimal in plain digits, so a stored file may hold decimals of
    // 10^9 and more: they read back. The limit stays for what users type (a text read alone).
    if (valeur > 1000000000LL && f_.nom_fichier == NOM_SOURCE_TEXTE)
      erreur_lecture(f_, "nombre decimal trop grand");
    std::string texte = (entiere.empty() ? "0" : entiere) + "." + (fraction.empty() ? "0" : fraction);
    double x = 0;
    std::from_chars(texte.data(), texte.data() + texte.size(), x);
    return nouveau_decimal(negatif ? -x : x);
  }
};

std::string sans_controles(std::string t) {
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return t;
}

}  // namespace

bool jeton_est_nombre(std::string_view jeton) {
  size_t i = 0;
  if (!jeton.empty() && (jeton[0] == '+' || jeton[0] == '-')) i = 1;
  int chiffres = 0, separateurs = 0;
  for (; i < jeton.size(); ++i) {
    const char c = jeton[i];
    if (chiffre(c))
      ++chiffres;
    else if ((c == '.' || c == ',') && ++separateurs <= 1)
      continue;
    else
      return false;
  }
  return chiffres > 0;
}

void erreur_lecture(TMemoryFile& f, const std::string& message) {
  std::string t = f.nom_fichier == NOM_SOURCE_TEXTE
                      ? std::string("Erreur de lecture ")
                      : "Erreur de lecture dans le fichier " + f.nom_fichier + " ";
  const int colonne = f.colonne < 1 ? 1 : f.colonne;
  t += "\r\n" + message + " (ligne " + std::to_string(f.numero_ligne) + ", colonne " +
       std::to_string(colonne) + ") \r\n";
  // The line as the reader sees it, or a window of it around the column.
  const int longueur = std::min<int>(f.longueur, static_cast<int>(f.ligne_courante.size()));
  int debut = 0;
  int fin = longueur;
  if (longueur > LARGEUR_EXTRAIT) {
    debut = std::max(0, std::min(colonne - 1 - LARGEUR_EXTRAIT / 2, longueur - LARGEUR_EXTRAIT));
    fin = debut + LARGEUR_EXTRAIT;
  }
  t += sans_controles(f.ligne_courante.substr(static_cast<size_t>(debut),
                                              static_cast<size_t>(fin - debut)));
  t += "\r\n";
  t += std::string(static_cast<size_t>(std::max(0, colonne - 1 - debut)), '-');
  t += "^";
  erreur(t);
}

Alo* lire(TMemoryFile& f) {
  Lecteur lecteur(f);
  return lecteur.lire_forme(1);
}

Alo* StrToAlo(const std::string& texte) {
  TMemoryFile f(NOM_SOURCE_TEXTE);
  f.ligne_courante = texte;
  f.longueur = static_cast<int>(texte.size());
  f.colonne = 1;
  f.numero_ligne = 1;
  return lire(f);
}

Alo* StrToAloSur(const std::string& texte) {
  try {
    return StrToAlo(texte);
  } catch (...) {
    return nullptr;
  }
}

Alo* lire_fichier_alo(const std::string& nom_fichier) {
  TMemoryFile f(nom_fichier);
  if (!f.Charger(false)) return nullptr;
  try {
    return lire(f);
  } catch (...) {
    return nullptr;
  }
}

std::string lire_fichier_joint(const std::string& nom_fichier, const std::string& separateur,
                               bool rapport) {
  TMemoryFile f(nom_fichier);
  if (!f.Charger(rapport)) return "";
  std::string r;
  for (const std::string& l : f.lignes) {
    r += separateur;
    r += l;
  }
  if (r.size() > 1) r.erase(0, 1);
  return r;
}

Alo* lire_valeur_champ(const std::string& texte, const std::string& nom) {
  std::string v = trim_espaces(valeur_de_cle(texte, nom));
  if (v.empty()) return nullptr;
  if (nom == "date" && v.find('"') == std::string::npos && v[0] != '~') v = "\"~" + v + "\"";
  return StrToAloSur(v);
}

void lire_premiere_ligne_sans_raz(const std::string& nom_fichier, std::string& ligne) {
  ligne.clear();
  try {
    // A missing file is no error here: nothing to report.
    const std::string chemin = trouver_fichier(nom_fichier);
    if (chemin.empty() || !fichier_existe(chemin)) return;
    FichierTexte f;
    ouvrir_lecture(f, chemin);
    std::string l;
    if (f.lire_ligne(l)) ligne = l;
    fermer_fichier(f, nom_fichier);
  } catch (...) {
    ligne.clear();
    return;
  }
  if (!ligne.empty() && ligne[0] == '!') {
    int position = 1;
    ligne = decoder_pos(cle_principale(), position, ligne.substr(1));
  }
}

bool symbole_valide(const std::string& nom) {
  if (nom.empty()) return false;
  for (char c : nom) {
    if (static_cast<unsigned char>(c) < 32 || c == ';') return false;
    // Blanks are allowed: the symbol's name has "_" in their place.
    if (c != ' ' && delimiteur(c)) return false;
  }
  std::string final_nom = nom;
  for (char& c : final_nom)
    if (c == ' ') c = '_';
  return !jeton_est_nombre(final_nom);
}

bool texte_champ_valide(const std::string& texte) { return texte.empty() || texte[0] != '~'; }

}  // namespace valdore
