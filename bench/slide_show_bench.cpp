// The slide show of a display station: the general ranking of 400 fencers shown as a
// slide-show model, a page every 6 s, its rows replaced by a fresh ranking every 2 s (what
// the live-ranking refresh does), for one minute of 100 ms timer ticks. Reported: the worst
// tick (target under 30 ms) and the mean tick.
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "documents/windows/document_window.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_services.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

struct Banc {
  Banc() {
    static int argc = 1;
    static char nom[] = "bench_slide_show";
    static char* argv[] = {nom, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    installer_mesureur_qt();
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    fixer_modes_application(true, false, false);
    Alo* c = creer_objet();
    put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(c, StrToChaine("Championnat de Valdore"), StrToSym("titre1"));
    setqq(StrToSym("ma_competition"), c);
    installer_services_entites();
    installer_horloge(&horloge);
    installer_documents();
    moteur_documents().init();
    installer_fenetre_documents();
    clubs = std::make_unique<TFicheEntites>(StrToSym("club"));
    tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
    std::vector<Alo*> c_;
    for (int i = 0; i < 20; ++i) {
      Alo* e = StrToAlo("{[nom \"Club " + std::to_string(i) + "\"]}");
      put_prop(e, StrToSym("club"), sym_classe());
      clubs->inserer_ligne(e);
      c_.push_back(e);
    }
    for (int i = 1; i <= 400; ++i) {
      Alo* e = StrToAlo("{[nom \"NOM" + std::to_string(i) + "\"] [prenom \"Prenom\"] [presence present] [serie " +
                        std::to_string(i) + "]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      put_prop(e, IntToEnt(i), StrToSym("rang"));
      put_prop(e, c_[static_cast<size_t>(i) % 20], StrToSym("club1"));
      tireurs->inserer_ligne(e);
    }
  }
  void ouvrir() {
    Alo* m = creer_objet();
    put_prop(m, StrToSym("general_ranking"), StrToSym("type"));
    put_prop(m, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(m, StrToSym("champs_clas"), StrToSym("champs"));
    put_prop(m, StrToAlo("(marge_gche rang nomprenom club1 serie marge_dte)"), StrToSym("champs_info_select"));
    put_prop(m, StrToSym("grille"), StrToSym("grille"));
    put_prop(m, StrToSym("M"), StrToSym("typeClas"));  // no refresh of its own: the bench replaces the rows
    put_prop(m, sym_vrai(), StrToSym("diaporama"));
    put_prop(m, IntToEnt(6), StrToSym("tempo"));
    put_prop(m, liste_entites(StrToSym("tireur")), StrToSym("les_entites_a_imp"));
    services_documents().document_new(m);
  }
  HorlogeManuelle horloge;
  std::unique_ptr<TFicheEntites> clubs, tireurs;
};

Banc& banc() {
  static Banc* b = new Banc;
  return *b;
}

void BM_DiaporamaClassement400(benchmark::State& etat) {
  Banc& b = banc();
  double pire = 0, total = 0;
  int ticks = 0;
  for (auto _ : etat) {
    b.ouvrir();
    for (int t = 1; t <= 600; ++t) {
      const auto debut = std::chrono::steady_clock::now();
      if (t % 20 == 0) moteur_documents().remplacer_entrees(liste_entites(StrToSym("tireur")));
      b.horloge.avancer(100);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
      pire = std::max(pire, ms);
      total += ms;
      ++ticks;
    }
    fenetre_documents()->fermer();
  }
  etat.counters["worst_tick_ms"] = pire;
  etat.counters["mean_tick_ms"] = ticks ? total / ticks : 0;
  etat.counters["pages"] = moteur_documents().nbpages;
}
BENCHMARK(BM_DiaporamaClassement400)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace valdore
