// The pools page of a round of 60 pools (400 fencers, 40 pools of 7 and 20 of 6, every bout
// fenced) as the publisher asks for it (poules_en_html, web mode, the text returned), against
// a plain string writer producing the same bytes from the same pools: one buffer, the names,
// clubs, grid cells and ranking rows read straight from each pool. The plain writer takes the
// texts of the language once (each pool's title through the same message), the page's head
// and foot from the project's page, and writes every pool itself; the run stops with an error
// when the two pages differ, and the optimised build stops with an error when the project's
// page takes more than 3 times the plain writer's.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "page_bench_helpers.h"
#include "pools/pool_entry.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "round_bench_fixture.h"
#include "web/pool_web_pages.h"
#include "web/xhtml_pages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace valdore::banc {
namespace {

using namespace banc_pages;

constexpr int TIREURS = 400, POULES = 60;
constexpr double RAPPORT_MAX = 3.0;

// What the plain writer takes once for the whole page.
struct Constantes {
  std::string vic, indice, td;
  LettresGrille lettres;
  Symbole *nom, *prenom, *club, *feuille, *scores;
  Symbole *v, *d, *w, *c, *etoiles;
};

Constantes constantes() {
  Constantes k;
  k.vic = echapper_html(texte("vic_match%"));
  k.indice = echapper_html(texte_maj("indice"));
  k.td = echapper_html(texte("td%"));
  k.lettres = lettres_grille();
  k.nom = StrToSym("nom");
  k.prenom = StrToSym("prenom");
  k.club = StrToSym("club1");
  k.feuille = StrToSym("les_tir_feuille");
  k.scores = StrToSym("scores");
  k.v = StrToSym("v");
  k.d = StrToSym("d");
  k.w = StrToSym("w");
  k.c = StrToSym("c");
  k.etoiles = StrToSym("***");
  return k;
}

void nombre(std::string& r, Alo* v) {
  if (est_entier(v)) r += std::to_string(EntToInt(v));
}

// One cell of the grid: the letters of a victory, the touches of a defeat.
void cellule(std::string& r, Alo* c, const Constantes& k) {
  Alo* s = consp(c) ? car(c) : nullptr;
  Alo* score = consp(c) ? nieme(c, 1) : nullptr;
  const size_t avant = r.size();
  if (s == k.v) {
    r += k.lettres.victoire;
  } else if (s == k.w) {
    r += k.lettres.victoire;
    nombre(r, score);
  } else if (s == k.d) {
    nombre(r, score);
  } else if (s == k.c) {
    r += '#';
    nombre(r, score);
  } else if (s == k.etoiles) {
    r += "***";
  }
  if (r.size() == avant) r += "&nbsp;";
}

// The victories ratio, index and touches given of a ranking row.
void scores_ligne(std::string& r, Alo* ligne) {
  const int m = ligne ? colonne_entiere(ligne, COL_TIRES) : 0;
  if (m <= 0) {
    r += "\r\n  <td></td>\r\n  <td></td>\r\n  <td></td>";
    return;
  }
  const int dus = colonne_entiere(ligne, COL_DUS);
  const int diviseur = nieme(ligne, COL_RANG_POULE) || m == dus || dus == 0 ? m : dus;
  char t[32];
  std::snprintf(t, sizeof t, "%.3f",
                static_cast<double>(colonne_entiere(ligne, COL_VICTOIRES)) / diviseur);
  const int td = colonne_entiere(ligne, COL_TD), tr = colonne_entiere(ligne, COL_TR);
  r += "\r\n  <td>";
  r += t;
  r += "</td>\r\n  <td>";
  r += std::to_string(td - tr);
  r += "</td>\r\n  <td>";
  r += std::to_string(td);
  r += "</td>";
}

void tireur(std::string& r, Alo* e, int i, Alo* rangee, Alo* ligne, const Constantes& k) {
  r += "\r\n<tr>\r\n  <td>";
  std::string nom = get_prop_texte(e, k.nom);
  const std::string prenom = get_prop_texte(e, k.prenom);
  if (!prenom.empty()) {
    nom += ' ';
    nom += prenom;
  }
  ajouter_echappe_html(r, nom);
  r += "</td>\r\n  <td>&nbsp;";
  ajouter_echappe_html(r, get_prop_texte(e, k.club));
  r += "&nbsp;</td>\r\n  <td></td>";
  int j = 1;
  for (Alo* c = rangee; consp(c); c = cdr(c), ++j) {
    r += i == 1 ? (j == 1 ? "\r\n  <td class=\"HGBD\"" : "\r\n  <td class=\"HBD\"")
                : (j == 1 ? "\r\n  <td class=\"GBD\"" : "\r\n  <td class=\"BD\"");
    if (j == i) {
      r += " bgcolor=\"#CCCCCC\">&nbsp;</td>";
      continue;
    }
    r += '>';
    cellule(r, car(c), k);
    r += "</td>";
  }
  r += "\r\n  <td></td>";
  scores_ligne(r, ligne);
  r += "\r\n</tr>";
}

// The plain writer: every pool's caption, its table head and its rows, between the head and
// foot given.
std::string page_simple(const std::vector<Alo*>& poules, const std::string& tete,
                        const std::string& pied) {
  const Constantes k = constantes();
  std::string r;
  r.reserve(tete.size() + pied.size() + poules.size() * 4096);
  r += tete;
  int numero = 0;
  for (Alo* p : poules) {
    ++numero;
    if (numero > 1) r += "<p><small>&nbsp;</small></p>";
    const std::string titre =
        echapper_html(majuscule_initiale(message_args("poule_no", {IntToEnt(numero)})));
    Alo* feuille = get_prop(p, k.feuille);
    const int n = longueur(feuille);
    r += "\r\n<table class=\"poule\" summary=\"";
    r += titre;
    r += "\">\r\n<col />\r\n<col />\r\n<col width=\"15\" />";
    for (int j = 0; j < n; ++j)
      r += "\r\n<col width=\"30\" align=\"center\" bgcolor=\"#CCFFCC\" />";
    r += "\r\n<col width=\"15\" />\r\n<col width=\"80\" align=\"center\" />\r\n"
         "<col width=\"60\" align=\"center\" />\r\n<col width=\"50\" align=\"center\" />\r\n"
         "<tr>\r\n<th><b>&nbsp;";
    r += titre;
    r += "&nbsp;</b></th>\r\n  <th></th>\r\n  <th></th>";
    for (int j = 0; j < n; ++j) r += "\r\n  <th bgcolor=\"#FFFFFF\"></th>";
    r += "\r\n  <th></th>\r\n  <th>";
    r += k.vic;
    r += "</th>\r\n  <th>";
    r += k.indice;
    r += "</th>\r\n  <th>";
    r += k.td;
    r += "</th>\r\n</tr>";
    Alo* rangee = grille_poule(p);
    Alo* lignes = get_prop(p, k.scores);
    int i = 1;
    for (Alo* f = feuille; consp(f); f = cdr(f), ++i) {
      tireur(r, car(f), i, consp(rangee) ? car(rangee) : nullptr,
             consp(lignes) ? car(lignes) : nullptr, k);
      rangee = consp(rangee) ? cdr(rangee) : nullptr;
      lignes = consp(lignes) ? cdr(lignes) : nullptr;
    }
    r += "\r\n</table>\r\n";
  }
  r += pied;
  return r;
}

TourDePoules& tour() {
  static TourDePoules& t = [&]() -> TourDePoules& {
    TourDePoules& t = tour_de_poules("web_pool_page", 1.0, TIREURS, POULES);
    Symbole *prenom = StrToSym("prenom"), *club = StrToSym("club1");
    for (size_t i = 0; i < t.tireurs.size(); ++i) {
      char texte[32];
      std::snprintf(texte, sizeof texte, "P%zu", i + 1);
      put_prop(t.tireurs[i], StrToChaine(texte), prenom);
      std::snprintf(texte, sizeof texte, "Club %zu", (i + 1) % 40);
      put_prop(t.tireurs[i], StrToChaine(texte), club);
    }
    return t;
  }();
  return t;
}

void BM_PagePoulesWeb(benchmark::State& etat) {
  TourDePoules& t = tour();
  size_t octets = 0;
  // One run of both writers, their times added to p and r; false when the run stopped.
  const auto mesure = [&](std::vector<double>& p, std::vector<double>& r) {
    std::string titre, page;
    auto debut = banc_pages::Horloge::now();
    poules_en_html(false, "", 1, titre, page, true, true);
    p.push_back(ms_depuis(debut));
    octets = page.size();
    // The head up to the first pool's table, the foot from the end of the last table.
    const size_t premiere = page.find("\r\n<table class=\"poule\"");
    const size_t fin = page.rfind("\r\n</table>\r\n");
    if (titre.empty() || premiere == std::string::npos || fin == std::string::npos) {
      etat.SkipWithError("the page was not written");
      return false;
    }
    const std::string tete = page.substr(0, premiere), pied = page.substr(fin + 12);
    debut = banc_pages::Horloge::now();
    const std::string simple = page_simple(t.poules, tete, pied);
    r.push_back(ms_depuis(debut));
    return memes_pages(etat, simple, page);
  };
  etat.counters["poules"] = static_cast<double>(t.poules.size());
  comparer_pages(etat, mesure, octets, RAPPORT_MAX);
}
BENCHMARK(BM_PagePoulesWeb)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore::banc
