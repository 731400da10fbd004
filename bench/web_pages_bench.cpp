// The page writers: the HTML page of the general ranking (liste_html, the one writer of the
// list and ranking pages, on the ranking's web fields) at 400, 1,600 and 4,000 fencers,
// against a plain string writer producing the same bytes from the same rows (one buffer, the
// fields read straight from each row). The plain writer takes the page's head and foot from
// the project's page (they do not grow with the ranking) and writes every row itself; the
// run stops with an error when the two pages differ.
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "page_bench_helpers.h"
#include "support/language_setup.h"
#include "web/list_pages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

using namespace banc_pages;

// A competition of n ranked fencers in 20 clubs (made again for each size: the writer clears
// the ranks of every competitor of the table, as a real ranking of every fencer would).
struct Banc {
  Banc() {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* c = creer_objet();
    put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(c, StrToChaine("Championnat de Valdore"), StrToSym("titre1"));
    setqq(StrToSym("ma_competition"), c);
    installer_services_entites();
  }
  void preparer(int n) {
    if (n == static_cast<int>(rangs.size())) return;
    rangs.clear();
    c_.clear();
    tireurs.reset();
    clubs.reset();
    clubs = std::make_unique<TFicheEntites>(StrToSym("club"));
    tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
    for (int i = 0; i < 20; ++i) {
      Alo* e = StrToAlo("{[nom \"Club " + std::to_string(i) + "\"]}");
      put_prop(e, StrToSym("club"), sym_classe());
      clubs->inserer_ligne(e);
      c_.push_back(e);
    }
    for (int i = 1; i <= n; ++i) {
      Alo* e = StrToAlo("{[nom \"NOM" + std::to_string(i) +
                        "\"] [prenom \"Prenom\"] [presence present]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      put_prop(e, c_[static_cast<size_t>(i) % 20], StrToSym("club1"));
      tireurs->inserer_ligne(e);
      rangs.push_back(e);
    }
  }
  // Every fencer ranked 1 to n (a new list); the writer clears the ranks after.
  Alo* classement() const {
    Alo* l = nullptr;
    for (int i = static_cast<int>(rangs.size()) - 1; i >= 0; --i) {
      put_prop(rangs[static_cast<size_t>(i)], IntToEnt(i + 1), StrToSym("rang"));
      l = cons(rangs[static_cast<size_t>(i)], l);
    }
    return l;
  }
  std::unique_ptr<TFicheEntites> clubs, tireurs;
  std::vector<Alo*> c_, rangs;
};

Banc& banc() {
  static Banc* b = new Banc;
  return *b;
}

// The plain writer: the rows of the general ranking (rank, family name, first name, club,
// with the medal colours) in one buffer, between the head and foot given.
std::string page_simple(Alo* lignes, const std::string& tete, const std::string& pied) {
  std::string r;
  r.reserve(tete.size() + pied.size() + static_cast<size_t>(longueur(lignes)) * 220);
  r += tete;
  Symbole *rang = StrToSym("rang"), *nom = StrToSym("nom"), *prenom = StrToSym("prenom"),
          *club = StrToSym("club1");
  for (Alo* l = lignes; consp(l); l = cdr(l)) {
    Alo* e = car(l);
    const int n = get_prop_entier(e, rang);
    r += n == 1   ? "<tr bgcolor=\"#F7F74C\">\r\n"
         : n == 2 ? "<tr bgcolor=\"#C3C3C3\">\r\n"
         : n == 3 ? "<tr bgcolor=\"#B58231\">\r\n"
                  : "<tr bgcolor=\"#FFCCCC\">\r\n";
    r += "  <td class=\"GBD\" align=\"right\">&nbsp;";
    r += std::to_string(n);
    r += "&nbsp;</td>\r\n  <td class=\"BD\">&nbsp;";
    r += get_prop_texte(e, nom);
    r += "&nbsp;</td>\r\n  <td class=\"BD\">&nbsp;";
    r += get_prop_texte(e, prenom);
    r += "&nbsp;</td>\r\n  <td class=\"BD\">&nbsp;&nbsp;";
    r += get_prop_texte(get_prop(e, club), nom);
    r += "&nbsp;&nbsp;</td>\r\n</tr>\r\n";
  }
  r += pied;
  return r;
}

void BM_PageClassementGeneral(benchmark::State& etat) {
  Banc& b = banc();
  b.preparer(static_cast<int>(etat.range(0)));
  Alo* classe = StrToSym("tireur");
  Alo* champs = get_prop(classe, StrToSym("champs_clas_web"));
  std::vector<double> projet, reference;
  size_t octets = 0;
  for (auto _ : etat) {
    Alo* lignes = b.classement();
    std::string page;
    auto t = Horloge::now();
    liste_html(false, "", 'F', page, false, false, true, couleur_medailles, "",
               "Classement general", champs, lignes, classe);
    projet.push_back(ms_depuis(t));
    octets = page.size();
    // The head up to the end of the title row, the foot from the end of the table.
    const size_t fin_titres = page.find("</tr>\r\n");
    const size_t fin_table = page.rfind("</table>");
    if (page.empty() || fin_titres == std::string::npos || fin_table == std::string::npos) {
      etat.SkipWithError("the page was not written");
      liberer_cellules(lignes);
      return;
    }
    const std::string tete = page.substr(0, fin_titres + 7), pied = page.substr(fin_table);
    liberer_cellules(lignes);
    lignes = b.classement();
    t = Horloge::now();
    const std::string simple = page_simple(lignes, tete, pied);
    reference.push_back(ms_depuis(t));
    liberer_cellules(lignes);
    if (!memes_pages(etat, simple, page)) return;
  }
  rapporter(etat, projet, reference, octets);
}
BENCHMARK(BM_PageClassementGeneral)->Arg(400)->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
