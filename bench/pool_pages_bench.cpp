// The pool pages of a round of 60 pools (420 fencers, every bout fenced): the page of the
// round's pools as it is published (poules_en_html, then the page around it), against a
// plain string writer producing the same bytes from the same pools (one buffer, the grid read
// straight from each pool). The plain writer takes the texts of the language once (the pool
// titles through the same message), the page's head from the project's page, and writes
// every pool itself; the run stops with an error when the two pages differ.
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "page_bench_helpers.h"
#include "pools/pool_documents.h"
#include "pools/pool_entry.h"
#include "pools/pool_pages.h"
#include "pools/pool_store.h"
#include "round_bench_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace valdore::banc {
namespace {

using namespace banc_pages;

// The plain writer: each pool's title, its table head and its rows (place, name, affiliation
// by nation, one cell per bout), between the head and foot given.
std::string page_simple(const std::vector<Alo*>& poules, const std::string& tete,
                        const std::string& pied) {
  std::string r;
  r.reserve(tete.size() + pied.size() + poules.size() * 2048);
  r += tete;
  const std::string nom = texte_maj("nom"), affiliation = texte_maj("affiliation");
  const LettresGrille l = lettres_grille();
  Symbole *v = StrToSym("v"), *d = StrToSym("d"), *w = StrToSym("w"), *etoiles = StrToSym("***");
  Symbole *feuille = StrToSym("les_tir_feuille"), *nation = StrToSym("nation1");
  int k = 0;
  for (Alo* p : poules) {
    ++k;
    r += "<h2>";
    r += premiere_majuscule(message_args("poule_no", {IntToEnt(k)}));
    r += "</h2>\n<table>\n<tr><th></th><th>";
    r += nom;
    r += "</th><th>";
    r += affiliation;
    r += "</th>";
    Alo* f = get_prop(p, feuille);
    const int taille = longueur(f);
    for (int j = 1; j <= taille; ++j) {
      r += "<th>";
      r += std::to_string(j);
      r += "</th>";
    }
    r += "</tr>\n";
    int i = 0;
    for (Alo* t = f; consp(t); t = cdr(t), ++i) {
      r += "<tr><td>";
      r += std::to_string(i + 1);
      r += "</td><td>";
      r += get_prop_texte(car(t), sym_nom());
      r += "</td><td>";
      r += get_prop_texte(get_prop(car(t), nation), sym_nom());
      r += "</td>";
      Alo* ligne = nieme(grille_poule(p), i);
      for (Alo* c = ligne; consp(c); c = cdr(c)) {
        Alo* s = car(car(c));
        Alo* score = nieme(car(c), 1);
        r += "<td>";
        if (s == v) {
          r += l.victoire;
        } else if (s == w) {
          r += l.victoire;
          r += std::to_string(EntToInt(score));
        } else if (s == d) {
          r += std::to_string(EntToInt(score));
        } else if (s == etoiles) {
          r += "***";
        }
        r += "</td>";
      }
      r += "</tr>\n";
    }
    r += "</table>\n";
  }
  r += pied;
  return r;
}

void BM_PagePoulesTour(benchmark::State& etat) {
  TourDePoules& t = tour_de_poules("pool_pages", 1.0, 420);
  std::vector<double> projet, reference;
  size_t octets = 0;
  for (auto _ : etat) {
    auto debut = Horloge::now();
    const PageHtml p = poules_en_html(1);
    const std::string page = page_xhtml(p.titre, p.contenu);
    projet.push_back(ms_depuis(debut));
    octets = page.size();
    // The head up to the first pool, the foot from the end of the last table.
    const size_t premiere = page.find("<h2>");
    const size_t fin = page.rfind("</table>\n");
    if (p.titre.empty() || premiere == std::string::npos || fin == std::string::npos) {
      etat.SkipWithError("the page was not written");
      return;
    }
    const std::string tete = page.substr(0, premiere), pied = page.substr(fin + 9);
    debut = Horloge::now();
    const std::string simple = page_simple(t.poules, tete, pied);
    reference.push_back(ms_depuis(debut));
    if (!memes_pages(etat, simple, page)) return;
  }
  etat.counters["poules"] = static_cast<double>(t.poules.size());
  rapporter(etat, projet, reference, octets);
}
BENCHMARK(BM_PagePoulesTour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore::banc
