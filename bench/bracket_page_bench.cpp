// The page of an A512 table as it is published (tableau_en_html, then the page around it),
// constituted from a ranking of 512, against a plain string writer producing the same bytes
// from the same bouts (one buffer, the fields read straight from each bout). The plain writer
// takes the page's head (up to the end of the title row) and foot from the project's page and
// writes every bout itself; the run stops with an error when the two pages differ.
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "page_bench_helpers.h"
#include "pools/pool_pages.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/table_web_files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace valdore {
namespace {

using namespace banc;
using namespace banc_pages;

// The plain writer: one row per bout (number, each competitor's name, nation and result).
std::string page_simple(Alo* tableau, const std::string& tete, const std::string& pied) {
  std::string r;
  r.reserve(tete.size() + pied.size() +
            static_cast<size_t>(longueur(matches_tableau(tableau))) * 160);
  r += tete;
  Symbole *numero = StrToSym("numero"), *prenom = StrToSym("prenom");
  auto competiteur = [&](Alo* e) {
    if (!e) return;
    if (est_nobody(e)) {
      r += '-';
      return;
    }
    r += get_prop_texte(e, sym_nom());
    const std::string p = get_prop_texte(e, prenom);
    if (!p.empty()) {
      r += ' ';
      r += p;
    }
  };
  auto champ = [&](Alo* v) {
    if (v) r += AloToTexte(v);
  };
  for (Alo* c = matches_tableau(tableau); consp(c); c = cdr(c)) {
    Alo* l = liste_match(car(c));
    r += "<tr><td>";
    r += std::to_string(get_prop_entier(car(c), numero));
    r += "</td><td>";
    competiteur(nieme(l, M_TIREUR1));
    r += "</td><td>";
    r += code_nation(nieme(l, M_TIREUR1));
    r += "</td><td>";
    champ(nieme(l, M_RESULTAT1));
    r += "</td><td>";
    competiteur(nieme(l, M_TIREUR2));
    r += "</td><td>";
    r += code_nation(nieme(l, M_TIREUR2));
    r += "</td><td>";
    champ(nieme(l, M_RESULTAT2));
    r += "</td></tr>\n";
  }
  r += pied;
  return r;
}

void BM_PageTableauA512(benchmark::State& etat) {
  Banc b(512);
  b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
  b.classement(512);
  if (!constituer()) {
    etat.SkipWithError("constitution failed");
    return;
  }
  Alo* nom = StrToSym("a512");
  Alo* tableau = get_tableau(nom);
  std::vector<double> projet, reference;
  size_t octets = 0;
  for (auto _ : etat) {
    auto debut = Horloge::now();
    const PageHtml p = tableau_en_html({nom}, {nom}, false, nullptr);
    const std::string page = page_xhtml(p.titre, p.contenu);
    projet.push_back(ms_depuis(debut));
    octets = page.size();
    const size_t fin_titres = page.find("</tr>\n");
    const size_t fin_table = page.rfind("</table>\n");
    if (p.titre.empty() || fin_titres == std::string::npos || fin_table == std::string::npos) {
      etat.SkipWithError("the page was not written");
      return;
    }
    const std::string tete = page.substr(0, fin_titres + 6), pied = page.substr(fin_table);
    debut = Horloge::now();
    const std::string simple = page_simple(tableau, tete, pied);
    reference.push_back(ms_depuis(debut));
    if (!memes_pages(etat, simple, page)) return;
  }
  rapporter(etat, projet, reference, octets);
}
BENCHMARK(BM_PageTableauA512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
