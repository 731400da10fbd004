// The drawing primitives (text fitting by kind, ranking messages, piste labels), the header
// lines and their editor's rules, the styled-line sizes, the model's keys and page format,
// the bracket rows and the proportional narrowing of columns.
#include "base/text_helpers.h"
#include "document_fixture.h"
#include "documents/drawing_primitives.h"
#include "documents/header_lines.h"

#include <cmath>

namespace valdore {
namespace {

using essai::DocumentsEssai;

TEST(Primitives, TextsAreFittedByTheirKind) {
  MesureurLargeurs m;
  const Police p;
  // The width of a text in the page font, so that the cases hold with any fonts.
  auto l = [&](const std::string& t) { return static_cast<int>(std::ceil(m.largeur(p, t))); };
  struct Cas {
    std::string texte, genre;
    int largeur;
    std::string attendu;
  } cas[] = {
      {"14/03/2026", "date", l("03/2026"), "03/2026"},
      {"14/03/2026", "date", l("2026"), "2026"},
      {"14/03/2026", "date", l("###"), "###"},
      {"12:45", "moment", l("12"), "12"},
      {"12345678", "entier", l("####"), "####"},
      {"3.14159", "decimal", l("3.14"), "3.14"},
      {"Jean-Christophe", "prenom", l("Jean-Christophe") / 2, "J."},
      // A text cut to its column ends with an ellipsis; the blank before it goes.
      {"abcdef", "chaine", l("abc\x85"), "abc\x85"},
      {"ab cdef", "chaine", l("ab \x85"), "ab\x85"},
      {"abc", "chaine", l("abc"), "abc"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(texte_cellule(c.texte, c.genre, m, p, c.largeur), c.attendu) << c.texte;
  // The word cut keeps the first word and its blank; one word cut stays as cut.
  EXPECT_EQ(texte_ajuste("Jean Pierre", "chaine", m, p, true, true, l("Jean Pi")), "Jean ");
  EXPECT_EQ(texte_ajuste("Maximilien", "chaine", m, p, true, true, l("Maxi")), "Maxi");
  EXPECT_EQ(texte_tronque("   ", m, p, 40), " ");
  EXPECT_GT(m.taille_cache(), 0u);
}

TEST_F(DocumentsEssai, RankingMessagesPistesAndTitleLines) {
  Alo* messages = garder(StrToAlo("(\"K:1-3:Finale\" \"K:4-8:Demi\" \"bad\" \"L:1-9:Autre\")"));
  EXPECT_EQ(message_de_rang(messages, "K", 5), "Demi");
  EXPECT_EQ(message_de_rang(messages, "K", 2), "Finale");
  EXPECT_EQ(message_de_rang(messages, "K", 9), "");
  EXPECT_EQ(libelle_piste_document("Podium bleu"), "Podium bleu");
  EXPECT_EQ(libelle_piste_document("3"), majuscule_initiale(texte("piste")) + " 3");
  Alo* d =
      garder(StrToAlo("{[texte \"a\xA4"
                      "b\xA4"
                      "c\"]}"));
  EXPECT_EQ(nb_lignes_titre(d), 3);
  EXPECT_EQ(nb_lignes_titre(nullptr), 1);
}

TEST_F(DocumentsEssai, HeaderLinesResolveThePlaceholdersAndTheEditorsRules) {
  Alo* m = garder(creer_objet());
  EXPECT_EQ(texte_ligne_entete(m, 1), "Challenge de Valdore");
  EXPECT_EQ(texte_ligne_entete(m, 4), "");
  // Without titre_modele the model's own lines are not used.
  put_prop(m, StrToChaine("Mon titre"), StrToSym("titre1"));
  EXPECT_EQ(texte_ligne_entete(m, 1), "Challenge de Valdore");
  put_prop(m, sym_vrai(), StrToSym("titre_modele"));
  EXPECT_EQ(texte_ligne_entete(m, 1), "Mon titre");
  put_prop(m, StrToChaine("#e"), StrToSym("titre2"));
  EXPECT_EQ(texte_ligne_entete(m, 2), "Challenge de Valdore - epee");
  EXPECT_EQ(style_ligne_entete(m, 1), "C++");
  EXPECT_EQ(style_ligne_entete(m, 3), "C+");
  EXPECT_EQ(normaliser_saisie_entete("Open #1 cup"), "#1");
  EXPECT_EQ(normaliser_saisie_entete("#7"), "#");
  EXPECT_EQ(normaliser_saisie_entete("1#"), "#1");
  EXPECT_EQ(normaliser_saisie_entete("#E"), "#");
  EXPECT_EQ(changer_taille(changer_taille(changer_taille("C+", 1), 1), 1), "C++");
  EXPECT_EQ(changer_taille("C", -1), "C");
  EXPECT_FALSE(etat_boutons_style("C").moins);
  EXPECT_EQ(changer_alignement("BD", 1), "BD");
  EXPECT_FALSE(etat_boutons_style("BD").droite);
  EXPECT_EQ(changer_alignement("BD", -1), "BC");
  EXPECT_EQ(changer_alignement("BC", -1), "B");
  EXPECT_EQ(basculer_gras("C+"), "C+B");
  EXPECT_EQ(basculer_gras("C+B"), "C+");
  EXPECT_EQ(taille_selon_style("C++", 10, false), 13);
  EXPECT_EQ(taille_selon_style("C+", 10, false), 11);
  EXPECT_EQ(taille_selon_style("C++", 10, true), 10);
  EXPECT_EQ(taille_selon_style("B-", 10, false), 8);
  EXPECT_EQ(taille_selon_style("--", 9, false), 8);
}

TEST(ModeleDocument, TempoAndThePageFormatList) {
  init_atomes();
  struct Cas {
    const char* texte;
    int tempo;
  } cas[] = {{"{[tempo 0]}", 6}, {"{[tempo 1]}", 3}, {"{[tempo 90]}", 60}, {"{}", 6}};
  for (const Cas& c : cas) {
    Alo* m = StrToAlo(c.texte);
    incr_compte(m);
    EXPECT_EQ(tempo_modele(m), c.tempo) << c.texte;
    dereferencer(m);
  }
  Alo* l = StrToAlo("(1 150 \"Arial\" 12 255 3 65535 25 15 14)");
  incr_compte(l);
  FormatPage f = lire_format_page(l, false, "list", 1.0, 1.0);
  EXPECT_TRUE(f.paysage);
  EXPECT_EQ(f.interligne_pourcent, 150);
  EXPECT_EQ(f.police.famille, "Arial");
  EXPECT_TRUE(f.police.gras && f.police.italique);
  EXPECT_DOUBLE_EQ(f.marge_haute, 2.5);
  EXPECT_EQ(f.taille_sous_titre, 14);
  // Display stations ignore the margins; the defaults are theirs.
  FormatPage d = lire_format_page(l, true, "list", 1.0, 1.0);
  EXPECT_DOUBLE_EQ(d.marge_haute, 0.2);
  FormatPage vide = lire_format_page(nullptr, false, "referee_activity2", 1.0, 1.0);
  EXPECT_EQ(vide.police.famille, "Courier New");
  EXPECT_EQ(vide.police.taille, 10);
  EXPECT_EQ(vide.couleur_fond, couleurs::blanc);
  Alo* ecrit = liste_format_page(f, false);
  EXPECT_EQ(longueur(ecrit), 12);
  EXPECT_EQ(AloToStr(ecrit), "(1 150 Arial 12 255 3 65535 25 15 14 25 15)");
  liberer(ecrit);
  dereferencer(l);
}

TEST(Colonnes, ProportionalNarrowingRoundsItsStepUpAndStopsAtTheFloors) {
  std::vector<int> w{100, 50};
  EXPECT_TRUE(reduire_colonnes(w, {0, 1}, 33, 20));
  EXPECT_EQ(w, (std::vector<int>{76, 41}));
  // A small excess still narrows (an integer step of 0 would loop for ever).
  std::vector<int> p{100, 50};
  EXPECT_TRUE(reduire_colonnes(p, {0, 1}, 1, 20));
  EXPECT_LT(p[0] + p[1], 150);
  // At their floors nothing changes any more: the caller's loop ends.
  std::vector<int> f{20, 20};
  EXPECT_FALSE(reduire_colonnes(f, {0, 1}, 50, 20));
}

TEST(Colonnes, TheDisplayFitEndsWhenTheColumnsAreAtTheirFloors) {
  // Margins 10 and 30 (floor 4), names 200 and 150 (floor 60, cap 120), another column 300:
  // a page of 400 cannot take them; the fit stops at the floors instead of looping.
  std::vector<int> w{10, 200, 150, 300, 30};
  const int reste = ajuster_largeurs_page(w, {0, 4}, {1, 2}, 400, 4, 60, 120, true);
  EXPECT_EQ(w[1], 60);
  EXPECT_EQ(w[2], 60);
  EXPECT_EQ(w[0], 4);
  EXPECT_EQ(w[4], 4);
  EXPECT_EQ(reste, 4 + 60 + 60 + 300 + 4 - 400);
  // A page wide enough after the cap: only the cap applies.
  std::vector<int> v{10, 200, 100, 30};
  EXPECT_LE(ajuster_largeurs_page(v, {0, 3}, {1, 2}, 400, 4, 60, 120, true), 0);
  EXPECT_EQ(v, (std::vector<int>{10, 120, 100, 30}));
}

TEST(Tableaux, BracketRowsArePowersOfTwoAndNeverZero) {
  // Boxes of two 0.5 cm lines: room for 11 gives 8, for 16 gives 16, for none gives 2.
  EXPECT_EQ(rangees_tableau(11.0, 0.5, 1.0), 8);
  EXPECT_EQ(rangees_tableau(16.0, 0.5, 1.0), 16);
  EXPECT_EQ(rangees_tableau(0.3, 0.5, 1.0), 2);
  EXPECT_EQ(rangees_tableau(-2.0, 0.5, 1.0), 2);
}

}  // namespace
}  // namespace valdore
