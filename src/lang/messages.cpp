#include "lang/messages.h"

#include "base/errors.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <vector>

namespace valdore {

namespace {

constexpr size_t NPOS = std::string::npos;

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// What one argument puts into the message. Language texts (a translated symbol, a class
// noun) go in with their markup and are cleaned with the message. The user's data (display
// texts, numbers) go in as an agreement marker followed by a placeholder; the placeholder
// survives the cleaning and is replaced by the data as they are at the very end.
struct Argument {
  std::string marque;  // agreement marker taken from the argument, e.g. "(+)"
  std::string corps;   // the text itself
  bool donnees = false;
  std::string insere(size_t indice) const;
  // The text the agreement reads: marker and text.
  std::string pour_accord() const { return marque + corps; }
};

// Placeholder of argument i: control characters that no markup rule touches, long enough
// that a pair of parentheses around it is not taken for a marker.
std::string repere(size_t indice) { return "\x01\x01" + std::to_string(indice) + "\x02\x02"; }

std::string Argument::insere(size_t indice) const {
  return donnees ? marque + repere(indice) : corps;
}

// A leading agreement marker of a text: "(" then at most two of m f n 0 + ? then ")".
size_t longueur_marque(const std::string& t) {
  if (t.size() < 2 || t[0] != '(') return 0;
  for (size_t i = 1; i < t.size() && i <= 3; ++i) {
    char c = t[i];
    if (c == ')') return i + 1;
    if (c != 'm' && c != 'f' && c != 'n' && c != '0' && c != '+' && c != '?') return 0;
  }
  return 0;
}

Argument donnees(const std::string& texte_arg) {
  Argument a;
  a.donnees = true;
  size_t n = alphabet_latin() ? longueur_marque(texte_arg) : 0;
  a.marque = texte_arg.substr(0, n);
  a.corps = texte_arg.substr(n);
  return a;
}

Argument langue(const std::string& texte_arg) {
  Argument a;
  a.corps = texte_arg;
  return a;
}

bool est_description_de_classe(Alo* v) {
  if (!est_objet(v)) return false;
  Alo* type = get_prop(v, StrToSym("type"));
  if (!est_symbole(type)) return false;
  Alo* description = val_symbole(type);
  return est_objet(description) &&
         get_prop(description, StrToSym("typetype")) == StrToSym("entite");
}

Argument argument_de(Alo* v) {
  bool latin = alphabet_latin();
  if (est_symbole(v)) return langue(texte_brut(static_cast<Symbole*>(v)->nom));
  if (est_entier(v)) {
    int32_t n = static_cast<Entier*>(v)->valeur;
    Argument a = donnees(std::to_string(n));
    if (latin) a.marque = n < 2 ? "(0)" : "(+)";
    return a;
  }
  if (est_decimal(v)) {
    Argument a = donnees(AloToStr(v));
    if (latin) a.marque = static_cast<Decimal*>(v)->valeur > 1 ? "(+)" : "(0)";
    return a;
  }
  if (est_description_de_classe(v)) {
    // A class description shows as its class name (its nom when it has one).
    std::string nom =
        get_prop(v, sym_nom()) ? AloToTexte(v) : SymToStr(get_prop(v, StrToSym("type")));
    if (!latin) return langue(nom);
    return langue(nettoyer_texte(accorder_texte_avec(texte_brut(nom), marque_genre(v))));
  }
  return donnees(AloToTexte(v));
}

std::string numero_texte(int numero) { return std::to_string(numero); }

std::string inserer(int numero, const std::string& texte_arg, const std::string& texte) {
  std::string t = texte;
  std::string marque = "^" + numero_texte(numero);
  for (size_t p = t.find(marque); p != NPOS; p = t.find(marque, p)) {
    p += marque.size();
    t.insert(p, texte_arg);
    p += texte_arg.size();
  }
  return t;
}

std::string substituer(const std::string& texte, const std::vector<Argument>& args) {
  std::string t = texte;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      int k = static_cast<int>(i + 1);
      t = inserer(k, args[i].insere(i), t);
      t = accorder_arg(k, args[i].pour_accord(), t);
    }
    // The brackets agree with what the message now holds after each mark.
    for (int passe = 0; passe < 3; ++passe) {
      for (size_t i = 0; i < args.size(); ++i) {
        int k = static_cast<int>(i + 1);
        std::string marque = "^" + numero_texte(k);
        size_t p = t.find(marque);
        if (p == NPOS) continue;
        size_t debut = p + marque.size();
        if (debut >= t.size() || t[debut] == ' ') continue;
        size_t fin = t.find(' ', debut);
        std::string mot = t.substr(debut, fin == NPOS ? NPOS : fin - debut);
        // The word read for the agreement carries the argument's own text, not its placeholder.
        if (args[i].donnees) {
          std::string r = repere(i);
          size_t q = mot.find(r);
          if (q != NPOS) mot.replace(q, r.size(), args[i].corps);
        }
        t = accorder_arg(k, mot, t);
      }
    }
  } catch (...) {
    // The message keeps what was done so far.
    noter_exception_avalee(
        "substituer: an argument of a message (the message keeps what was done)");
  }
  return t;
}

// Puts the arguments' own texts in place of their placeholders.
std::string remettre_donnees(const std::string& texte, const std::vector<Argument>& args) {
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    if (texte[i] == '\x01' && i + 1 < texte.size() && texte[i + 1] == '\x01') {
      size_t j = i + 2;
      size_t n = 0;
      bool chiffres = false;
      while (j < texte.size() && chiffre(texte[j])) {
        n = n * 10 + static_cast<size_t>(texte[j] - '0');
        ++j;
        chiffres = true;
      }
      if (chiffres && j + 1 < texte.size() && texte[j] == '\x02' && texte[j + 1] == '\x02' &&
          n < args.size()) {
        r += args[n].corps;
        i = j + 2;
        continue;
      }
    }
    r += texte[i++];
  }
  return r;
}

std::vector<Argument> arguments_de(Alo* arguments) {
  std::vector<Argument> args;
  if (!arguments) return args;
  if (!consp(arguments)) {
    args.push_back(argument_de(arguments));
    return args;
  }
  for (Alo* l = arguments; consp(l); l = cdr(l)) args.push_back(argument_de(car(l)));
  return args;
}

std::string composer(const std::string& brut, const std::vector<Argument>& args) {
  std::string t = substituer(brut, args);
  return remettre_donnees(nettoyer_texte(t), args);
}

}  // namespace

std::string substituer_args(const std::string& texte, Alo* arguments) {
  std::vector<Argument> args;
  try {
    args = arguments_de(arguments);
  } catch (...) {
    return texte;
  }
  return remettre_donnees(substituer(texte, args), args);
}

std::string inserer_arg(int numero, const std::string& texte_arg, const std::string& texte) {
  return inserer(numero, texte_arg, texte);
}

std::string accorder_arg(int numero, const std::string& texte_arg, const std::string& texte) {
  if (!alphabet_latin()) return texte;
  std::string t = texte;
  std::string debut_lien = "[" + numero_texte(numero);
  for (size_t p = t.find(debut_lien); p != NPOS;) {
    size_t f = crochet_fermant(t, p);
    if (f == NPOS) {
      p = t.find(debut_lien, p + 1);
      continue;
    }
    std::string r = accorder(t.substr(p, f - p + 1), texte_arg);
    t.replace(p, f - p + 1, r);
    p = t.find(debut_lien, p + r.size());
  }
  return t;
}

std::string accorder(const std::string& crochet, const std::string& texte_arg) {
  if (!alphabet_latin()) return crochet;
  GenreNombre gn = lire_genre_nombre(texte_arg, true);
  std::string prefixe;
  std::string c = crochet;
  size_t barre = c.find('|');
  if (barre != NPOS && barre + 1 < c.size() && c[barre + 1] == '^') {
    // A mark of another argument inside the bracket.
    size_t q = barre + 2;
    while (q < c.size() && chiffre(c[q])) ++q;
    if (q < c.size() && c[q] == ']') return crochet;
    size_t fin = c.rfind(']');
    if (fin == NPOS || fin <= barre) return crochet;
    std::string interieur = c.substr(barre + 1, fin - barre - 1);
    size_t d = q - (barre + 1);  // index after the mark's digits in the inner text
    if (d >= interieur.size() || interieur[d] != '(') interieur.insert(d, "()");
    GenreNombre propre = lire_genre_nombre(interieur.substr(d), false);
    if (gn.genre != '?' && propre.genre == '?') interieur.insert(d + 1, 1, gn.genre);
    if (gn.nombre != '?' && propre.nombre == '?') interieur.insert(d + 1, 1, gn.nombre);
    size_t ouvre = interieur.find('[');
    if (ouvre != NPOS) {
      // The inner bracket is bound to the same argument as the outer one.
      interieur.insert(ouvre + 1, c.substr(1, barre));
      prefixe = interieur.substr(0, ouvre);
    } else {
      prefixe = interieur;
    }
    c = interieur;
    barre = c.find('|');
    if (barre == NPOS) return prefixe;
  }
  if (barre == NPOS) return crochet;
  // Number: the part between the first "|" and the second (or "]") for the singular, the
  // part after the second for the plural (empty without a second).
  size_t ferme = c.find(']', barre + 1);
  if (ferme == NPOS) ferme = c.size();
  size_t barre2 = c.find('|', barre + 1);
  if (barre2 != NPOS && barre2 > ferme) barre2 = NPOS;
  std::string partie;
  if (gn.nombre == '0') {
    size_t fin = barre2 == NPOS ? ferme : barre2;
    partie = c.substr(barre + 1, fin - barre - 1);
  } else if (barre2 != NPOS) {
    partie = c.substr(barre2 + 1, ferme - barre2 - 1);
  }
  // Gender.
  size_t o1 = partie.find('/');
  if (o1 != NPOS) {
    size_t o2 = partie.find('/', o1 + 1);
    if (o2 == NPOS) {
      partie = (gn.genre == 'm' || gn.genre == 'n') ? partie.substr(0, o1) : partie.substr(o1 + 1);
    } else if (gn.genre == 'm') {
      partie = partie.substr(0, o1);
    } else if (gn.genre == 'f') {
      partie = partie.substr(o1 + 1, o2 - o1 - 1);
    } else {
      partie = partie.substr(o2 + 1);
    }
  }
  return prefixe + partie;
}

std::string message_args(const std::string& cle, std::initializer_list<Alo*> arguments) {
  Alo* l = nullptr;
  for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it) l = cons(*it, l);
  const std::string r = message(cle, l);
  liberer(l);
  return r;
}

std::string message(const std::string& cle, Alo* arguments) {
  std::vector<Argument> args;
  try {
    args = arguments_de(arguments);
  } catch (...) {
    noter_exception_avalee("message: the arguments of a message");
  }
  return composer(texte_brut(cle), args);
}

std::string message_alo(bool brut, Alo* valeur_cle, Alo* arguments) {
  std::string t = AloToTexte(valeur_cle);
  if (!brut) return message(t, arguments);
  std::vector<Argument> args;
  try {
    args = arguments_de(arguments);
  } catch (...) {
    noter_exception_avalee("message_alo: the arguments of a message");
  }
  return composer(t, args);
}

std::string message_cle_alo(Alo* valeur_cle, Alo* arguments) {
  std::vector<Argument> args;
  try {
    args = arguments_de(arguments);
  } catch (...) {
    noter_exception_avalee("message_cle_alo: the arguments of a message");
  }
  return composer(texte_pourcent(AloToTexte(valeur_cle)), args);
}

std::string message_nombre(const std::string& cle, Alo* classe, int nombre, Alo* entite) {
  char g = get_prop(entite, sym_genre()) == sym_feminin() ? 'f' : 'm';
  char n = nombre > 1 ? '+' : '?';
  std::string marque = {'(', g, n, ')'};
  std::string nom = est_symbole(classe) ? static_cast<Symbole*>(classe)->nom : AloToTexte(classe);
  if (nom == "ligue") {
    Alo* competition = val_symbole(StrToSym("ma_competition"));
    Alo* mot = est_objet(competition) ? get_prop(competition, StrToSym("texte_ligue")) : nullptr;
    if (mot) nom = AloToTexte(mot);
  }
  std::vector<Argument> args;
  args.push_back(argument_de(IntToEnt(nombre)));
  // The noun is a language text: it goes in agreed and cleaned, with its marker in front so
  // that the message's brackets bound to it agree too.
  Argument nom_accorde = langue(texte_accorde(nom, marque));
  if (alphabet_latin()) nom_accorde.corps = marque + nom_accorde.corps;
  args.push_back(nom_accorde);
  return composer(texte_brut(cle), args);
}

bool genre_valide(const Alo* v) {
  return v == sym_masculin() || v == sym_feminin() || v == sym_neutre();
}

Alo* genre_de(Alo* v) {
  if (!est_objet(v) && !est_symbole(v)) return nullptr;
  Alo* g = get_prop(v, sym_sexe());
  if (genre_valide(g)) return g;
  g = get_prop(v, sym_genre());
  if (genre_valide(g)) return g;
  return nullptr;
}

char lettre_genre(Alo* v) {
  Alo* g = genre_de(v);
  if (!g && (est_objet(v) || est_symbole(v))) g = genre_de(get_prop(v, sym_classe()));
  if (g == sym_feminin()) return 'f';
  if (g == sym_neutre()) return 'n';
  return 'm';
}

std::string marque_genre(Alo* v) { return std::string("(") + lettre_genre(v) + ")"; }

std::string marque_nombre(long long nombre) { return nombre < 2 ? "(0)" : "(+)"; }

std::string marque_accord(Alo* v, long long nombre) {
  return std::string("(") + lettre_genre(v) + (nombre < 2 ? "0" : "+") + ")";
}

}  // namespace valdore
