// The bracket page of an A512 table down to the final, every match fenced, as the publisher
// asks for it (tableau_en_html, web mode, the text returned), against a plain string writer
// producing the same bytes from the same matches: one buffer, the page's rows written one
// after the other, each cell found from its row and column (a table's column holds its
// matches at a fixed period of rows) and its fields read straight from the match. The plain
// writer takes the page's head (up to the end of the tables' title row) and foot from the
// project's page; the run stops with an error when the two pages differ, and the optimised
// build stops with an error when the project's page takes more than 3 times the plain
// writer's.
#include "documents/match_texts.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "page_bench_helpers.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "web/table_web_pages.h"
#include "web/xhtml_pages.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

using namespace banc;
using namespace banc_pages;

constexpr int TAILLE = 512;
constexpr double RAPPORT_MAX = 3.0;

// The bracket as the plain writer reads it: the match lists of each table, from the first.
struct Crochets {
  std::vector<std::vector<Alo*>> tableaux;
  Symbole *nom, *prenom, *club;
};

void competiteur(std::string& r, Alo* e, const Crochets& c) {
  r += "&nbsp;";
  std::string n = get_prop_texte(e, c.nom);
  const std::string p = get_prop_texte(e, c.prenom);
  if (!p.empty()) {
    n += ' ';
    n += p;
  }
  ajouter_echappe_html(r, n);
  r += "&nbsp;";
}

// The quarter class of the slot among the table's places.
void quart(std::string& r, int place, int places) {
  r += " quarter";
  r += std::to_string(places > 3 ? (place * 4 / places) % 4 + 1 : 0);
}

// One cell: its class attribute (empty: none) and its text.
void cellule(std::string& r, const std::string& classe, const std::string& texte) {
  r += "  <td";
  if (!classe.empty()) {
    r += " class=\"";
    r += classe;
    r += '"';
  }
  r += '>';
  r += texte.empty() && !classe.empty() ? "&nbsp;&nbsp;&nbsp;&nbsp;" : texte;
  r += "</td>\r\n";
}

// What stands at (row, column) of the bracket: its class and text; false when no cell.
bool case_crochet(const Crochets& c, int ligne, int colonne, std::string& classe,
                  std::string& texte) {
  classe.clear();
  texte.clear();
  const int k_max = static_cast<int>(c.tableaux.size());
  // The first table's seeds and affiliations, beside its fencers.
  if (colonne == 0 || colonne == 2) {
    if (ligne % 2 == 1) {
      const int place = (ligne - 1) / 2;
      Alo* l = c.tableaux[0][static_cast<size_t>(place / 2)];
      Alo* e = nieme(l, place % 2 ? M_TIREUR2 : M_TIREUR1);
      if (colonne == 0) {
        classe = "D placeNumber";
        texte =
            "&nbsp;&nbsp;&nbsp;" + AloToTexte(nieme(l, place % 2 ? M_RANG2 : M_RANG1)) + "&nbsp;";
      } else {
        classe = "HBD nation";
        quart(classe, place, 2 * static_cast<int>(c.tableaux[0].size()));
        texte = "&nbsp;";
        ajouter_echappe_html(texte, get_prop_texte(e, c.club));
        texte += "&nbsp;";
      }
      return true;
    }
    if (colonne == 2 && ligne % 4 == 2) {
      classe = "D";
      return true;
    }
    return false;
  }
  if (colonne == 3 && ligne == 1) {
    texte = "&nbsp;";
    return true;
  }
  // Table k's column: its matches every 2b rows from row e0, the two fencers b rows apart;
  // the previous table's scores one row below each fencer; the winner of the last.
  const int k = colonne == 1 ? 0 : colonne - 2;
  if (k > k_max) return false;
  if (k == k_max) {
    Alo* l = c.tableaux[static_cast<size_t>(k - 1)][0];
    if (ligne == TAILLE) {
      classe = "HBD fencer quarter0";
      competiteur(texte, nieme(l, M_VAINQUEUR), c);
      return true;
    }
    if (ligne == TAILLE + 1) {
      classe = "score";
      ajouter_echappe_html(texte, texte_score_match(l, true));
      return true;
    }
    return false;
  }
  const int b = 2 << k, e0 = 1 << k;
  if (ligne < e0) return false;
  const int i = (ligne - e0) / (2 * b), o = (ligne - e0) % (2 * b);
  const std::vector<Alo*>& matches = c.tableaux[static_cast<size_t>(k)];
  if (i >= static_cast<int>(matches.size())) return false;
  if (o == 0 || o == b) {
    Alo* l = matches[static_cast<size_t>(i)];
    classe = "HBD fencer";
    quart(classe, 2 * i + (o ? 1 : 0), 2 * static_cast<int>(matches.size()));
    competiteur(texte, nieme(l, o ? M_TIREUR2 : M_TIREUR1), c);
    return true;
  }
  const bool trait = k > 0 && o < b;
  const bool score = k > 0 && (o == 1 || o == b + 1);
  if (score) {
    const std::vector<Alo*>& avant = c.tableaux[static_cast<size_t>(k - 1)];
    ajouter_echappe_html(
        texte, texte_score_match(avant[static_cast<size_t>(2 * i + (o > b ? 1 : 0))], true));
    classe = trait ? "D score" : "score";
    return true;
  }
  if (o == b / 2) {
    // The match's time, piste and referee: none shown for a match fenced without a referee
    // or a video (every match here).
    classe = trait ? "D timePiste" : "timePiste";
    return true;
  }
  if (trait) {
    classe = "D";
    return true;
  }
  return false;
}

// The plain writer: every row of the bracket below the title row, between the head and foot.
std::string page_simple(const Crochets& c, const std::string& tete, const std::string& pied) {
  std::string r;
  r.reserve(tete.size() + pied.size() + static_cast<size_t>(TAILLE) * 800);
  r += tete;
  const int colonnes = static_cast<int>(c.tableaux.size()) + 3;
  std::vector<std::string> classes(static_cast<size_t>(colonnes)),
      textes(static_cast<size_t>(colonnes));
  std::vector<bool> presentes(static_cast<size_t>(colonnes));
  // The first table's last fencer stands on the last row.
  for (int ligne = 1; ligne < 2 * TAILLE; ++ligne) {
    int fin = 0;
    for (int j = 0; j < colonnes; ++j) {
      const size_t u = static_cast<size_t>(j);
      presentes[u] = case_crochet(c, ligne, j, classes[u], textes[u]);
      if (presentes[u]) fin = j + 1;
    }
    r += "<tr>\r\n";
    if (fin == 0) r += "  <td>&nbsp;</td>\r\n";
    for (int j = 0; j < fin; ++j) {
      const size_t u = static_cast<size_t>(j);
      if (presentes[u])
        cellule(r, classes[u], textes[u]);
      else
        r += "  <td>&nbsp;</td>\r\n";
    }
    r += "</tr>\r\n";
  }
  r += pied;
  return r;
}

// The competition of 512 fencers, its tables constituted and fenced, once for the process.
struct Competition {
  Banc banc{TAILLE};
  Crochets crochets;
  bool prete = false;

  Competition() {
    banc.serie("a", TAILLE, 2, "((classement_initial 1 512))", "classement_initial");
    banc.classement(TAILLE);
    if (!constituer()) return;
    for (int passe = 0; passe < 10; ++passe) tout_jouer();
    crochets.nom = StrToSym("nom");
    crochets.prenom = StrToSym("prenom");
    crochets.club = StrToSym("club1");
    for (int t = TAILLE; t >= 2; t /= 2) {
      crochets.tableaux.emplace_back();
      Alo* tableau = get_tableau(nom_tableau(StrToSym("a"), t));
      for (Alo* m = matches_tableau(tableau); consp(m); m = cdr(m))
        crochets.tableaux.back().push_back(liste_match(car(m)));
    }
    prete = true;
  }
};

void BM_PageTableauWebA512(benchmark::State& etat) {
  static Competition* competition = new Competition;
  if (!competition->prete) {
    etat.SkipWithError("constitution failed");
    return;
  }
  const Crochets& c = competition->crochets;
  size_t octets = 0;
  // One run of both writers, their times added to p and r; false when the run stopped.
  const auto mesure = [&](std::vector<double>& p, std::vector<double>& r) {
    std::string page;
    auto debut = banc_pages::Horloge::now();
    Alo* premier =
        tableau_en_html(false, "", {StrToSym("a512")}, page, true, false, {StrToSym("a2")});
    p.push_back(ms_depuis(debut));
    octets = page.size();
    // The head up to the end of the title row, the foot from the end of the table.
    const size_t tableau = page.find("<table class=\"tableau\"");
    const size_t fin_titres =
        tableau == std::string::npos ? tableau : page.find("</tr>\r\n", tableau);
    const size_t fin_table = page.rfind("\r\n</table>\r\n");
    if (!premier || fin_titres == std::string::npos || fin_table == std::string::npos) {
      etat.SkipWithError("the page was not written");
      return false;
    }
    const std::string tete = page.substr(0, fin_titres + 7), pied = page.substr(fin_table);
    debut = banc_pages::Horloge::now();
    const std::string simple = page_simple(c, tete, pied);
    r.push_back(ms_depuis(debut));
    return memes_pages(etat, simple, page);
  };
  etat.counters["places"] = TAILLE;
  comparer_pages(etat, mesure, octets, RAPPORT_MAX);
}
BENCHMARK(BM_PageTableauWebA512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
