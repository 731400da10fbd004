/*
 * Works out the text and style code of the document header lines and draws them as a preview.
 * Drawing takes the text and style of a line from the model or the defaults and hands them to
 * dessiner_ligne_entete, which moves a shared y down the page. The editing functions only turn one
 * string into another and leave storing it to the caller. Both sides rely on the same style signs:
 * B for bold, C and D for centre and right, + and - for size.
 */
#include "documents/header_lines.h"

#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "documents/drawing_primitives.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"

#include <algorithm>
#include <cmath>

namespace valdore {

namespace {

bool contient(const std::string& t, const char* s) { return t.find(s) != std::string::npos; }

}  // namespace

bool entete_une_ligne(Alo* modele) {
  return get_prop(modele, sym("feuille_match")) && get_prop(modele, sym("video")) != sym_vrai();
}

std::string ligne_entete_defaut(Alo* modele, int n) {
  if (get_prop(modele, sym("feuille_match"))) {
    if (get_prop(modele, sym("video")) == sym_vrai()) return n == 1 ? "#1" : n == 2 ? "#2" : "";
    return n == 1 ? "#e" : "";
  }
  if (get_prop_entier(modele, sym("n_lignes")) != 1 && !mode_diapo())
    return "#" + std::to_string(n);
  if (n != 1) return "";
  if (mode_diapo() && !get_prop_texte(competition_courante(), sym("titre_diapo")).empty())
    return "#d";
  return "#e";
}

std::string texte_ligne_entete(Alo* modele, int n) {
  std::string t =
      get_prop(modele, sym("titre_modele"))
          ? trim_espaces(get_prop_texte(modele, sym(("titre" + std::to_string(n)).c_str())))
          : ligne_entete_defaut(modele, n);
  // Only a text of exactly two characters that starts with "#" is looked up. "#x" or "#12" comes
  // back as it stands, and a value found in the competition is not expanded a second time.
  if (t.size() == 2 && t[0] == '#') {
    const char c = t[1];
    Alo* compe = competition_courante();
    if (c >= '1' && c <= '4') return get_prop_texte(compe, sym((std::string("titre") + c).c_str()));
    if (c == 'e') return get_prop_texte(compe, sym("titre_ligne"));
    if (c == 'd') return get_prop_texte(compe, sym("titre_diapo"));
  }
  return t;
}

std::string titre_message_diapo() {
  Alo* compe = competition_courante();
  const std::string diapo =
      mode_diapo() ? get_prop_texte(compe, sym("titre_diapo")) : std::string();
  return diapo.empty() ? get_prop_texte(compe, sym("titre_ligne")) : diapo;
}

std::string style_ligne_entete(Alo* modele, int n) {
  Alo* s = get_prop(modele, sym(("style" + std::to_string(n)).c_str()));
  if (s) return AloToTexte(s);
  return n == 1 ? "C++" : "C+";
}

std::string normaliser_saisie_entete(const std::string& saisie) {
  std::string t = saisie;
  const size_t p = t.find('#');
  if (p == std::string::npos) return t;
  // "Titre #E 2" becomes "#e"; a "#" at the very end of a longer text leaves just "#".
  if (t.size() > 2) {
    t = t.substr(p, 2);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (t.size() == 2) {
    if (t[1] == '#') std::swap(t[0], t[1]);
    if (t[0] == '#' && std::string("1234ed").find(t[1]) == std::string::npos) t = "#";
  }
  return t;
}

std::string basculer_gras(const std::string& style) {
  std::string s = style;
  const size_t i = s.find_first_of("Bb");
  if (i != std::string::npos)
    s.erase(i, 1);
  else
    s += "B";
  return s;
}

std::string changer_taille(const std::string& style, int pas) {
  std::string s;
  int n = 0;
  for (char c : style) {
    // Every "+" is taken out and the new number of them is put at the end, so they stay side by
    // side for the "++" searches: "C+B" with pas 1 gives "CB++".
    if (c == '+')
      ++n;
    else
      s += c;
  }
  n = std::clamp(n + pas, 0, 2);
  return s + std::string(static_cast<size_t>(n), '+');
}

std::string changer_alignement(const std::string& style, int pas) {
  std::string s = style;
  int a = 1;
  auto oter = [&s](char c) {
    const size_t i = s.find_first_of(std::string(1, c) + static_cast<char>(std::tolower(c)));
    if (i == std::string::npos) return false;
    s.erase(i, 1);
    return true;
  };
  // No letter counts as left, and left is written back without a letter: "C+" gives "+D" for pas 1
  // and "+" for pas -1.
  if (oter('G'))
    a = 1;
  else if (oter('C'))
    a = 2;
  else if (oter('D'))
    a = 3;
  a = std::clamp(a + pas, 1, 3);
  return s + (a == 2 ? "C" : a == 3 ? "D" : "");
}

EtatBoutonsStyle etat_boutons_style(const std::string& style) {
  const std::string s = en_majuscules(style);
  // The flags mirror the limits of changer_taille and changer_alignement: "D++" allows only moins
  // and gauche.
  return {contient(s, "+"), !contient(s, "++"), contient(s, "C") || contient(s, "D"),
          !contient(s, "D")};
}

int taille_selon_style(const std::string& s, int v, bool diapo) {
  // The doubled signs are tested first because "++" also contains "+". A size of 20 gives 26 for
  // "++" (the largest of 11, 23 and 26) and 22 for "+". With diapo set, these two branches return
  // nothing themselves and end at the plain v.
  if (contient(s, "++")) {
    if (!diapo) return std::max({11, v + 3, arrondi_pair(v * 1.3)});
  } else if (contient(s, "+")) {
    if (!diapo) return std::max({9, v + 1, arrondi_pair(v * 1.1)});
  } else if (contient(s, "--")) {
    return std::max(8, arrondi_pair(v * 0.85));
  } else if (contient(s, "-")) {
    return std::max(8, std::min(v - 2, arrondi_pair(v * 0.8)));
  }
  return v;
}

bool dessiner_ligne_entete(Canevas& c, double largeur, const std::string& style, double& y,
                           const std::string& texte) {
  const std::string t = trim_espaces(texte);
  if (t.empty()) return false;
  const std::string s = en_majuscules(style);
  // The font is put back at the end; otherwise the next line would take this line's enlarged size
  // as its base and the sizes would build up.
  const Police avant = c.police;
  const int v = static_cast<int>(avant.taille);
  if (contient(s, "B")) c.police.gras = true;
  // The preview reads "--" as "-" (its rule knows one smaller step only).
  const int taille = contient(s, "+")   ? taille_selon_style(s, v, mode_diapo())
                     : contient(s, "-") ? taille_selon_style("-", v, mode_diapo())
                                        : v;
  c.police.taille = taille;
  // The 30 pixels are a margin of 15 on each side. For a width of 430 and a text of 100, centred
  // text starts at 165 and right-aligned text at 315. A text wider than w gives a negative x and
  // starts at the left margin instead.
  const int w = static_cast<int>(largeur) - 30;
  const int lt = static_cast<int>(c.largeur_texte(t));
  int x = 0;
  if (contient(s, "C"))
    x = (w - lt) / 2;
  else if (contient(s, "D"))
    x = w - lt;
  c.ecrire(x < 0 ? 15 : x + 15, y, t);
  // Integer arithmetic for a line step of 1.2 times the text height: 17 gives 20.
  y += static_cast<int>(c.hauteur_texte(t)) * 12 / 10;
  c.police = avant;
  return true;
}

void dessiner_entete(Canevas& c, Alo* modele) {
  c.police.famille = mode_diapo() ? "Arial" : "Times New Roman";
  c.couleur_brosse = couleurs::blanc;
  c.remplir({0, 0, c.largeur(), c.hauteur()});
  c.brosse_pleine = false;
  double y = 0;
  dessiner_ligne_entete(c, c.largeur(), style_ligne_entete(modele, 1), y,
                        texte_ligne_entete(modele, 1));
  if (entete_une_ligne(modele)) return;
  for (int n = 2; n <= 4; ++n)
    dessiner_ligne_entete(c, c.largeur(), style_ligne_entete(modele, n), y,
                          texte_ligne_entete(modele, n));
}

}  // namespace valdore
