// The slide show of a display station: the general ranking of 400 fencers shown as a
// slide-show model whose font and columns are fitted to each screen (1) or to the whole
// document (2), a page every 6 s, its rows replaced by a fresh ranking every 2 s (what the
// live-ranking refresh does), for one minute of 100 ms timer ticks. Reported: the worst tick
// (target under 30 ms) and the mean tick, against the reference of the same run: painting the shown
// page on a screen-sized picture through Qt (what the screen does at each turn anyway). Then the
// refresh of the rows alone at 400 rows against twice the refresh at 200 rows (its reference:
// a refresh linear in the rows gives a ratio near 1).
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

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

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
      Alo* e =
          StrToAlo("{[nom \"NOM" + std::to_string(i) +
                   "\"] [prenom \"Prenom\"] [presence present] [serie " + std::to_string(i) + "]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      put_prop(e, IntToEnt(i), StrToSym("rang"));
      put_prop(e, c_[static_cast<size_t>(i) % 20], StrToSym("club1"));
      tireurs->inserer_ligne(e);
    }
  }
  // Opened as a model read from a file, so that its adjustment mode is the one it names.
  void ouvrir(int ajustement) {
    Alo* m = creer_objet();
    put_prop(m, StrToSym("general_ranking"), StrToSym("type"));
    put_prop(m, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(m, StrToSym("champs_clas"), StrToSym("champs"));
    put_prop(m, StrToAlo("(marge_gche rang nomprenom club1 serie marge_dte)"),
             StrToSym("champs_info_select"));
    put_prop(m, StrToSym("grille"), StrToSym("grille"));
    put_prop(m, StrToSym("M"),
             StrToSym("typeClas"));  // no refresh of its own: the bench replaces the rows
    put_prop(m, sym_vrai(), StrToSym("diaporama"));
    put_prop(m, IntToEnt(6), StrToSym("tempo"));
    put_prop(m, IntToEnt(ajustement), StrToSym("ajustement"));
    put_prop(m, StrToChaine("classement_diapo.txt"), StrToSym("modele"));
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

using Chrono = std::chrono::steady_clock;
double ms_depuis(Chrono::time_point t) {
  return std::chrono::duration<double, std::milli>(Chrono::now() - t).count();
}

// The page on screen painted on a picture of the screen's size through Qt.
double ms_peinture_page() {
  Tfiche_imp& f = *fenetre_documents();
  QImage image(std::max(1, f.Image1.largeur()), std::max(1, f.Image1.hauteur()),
               QImage::Format_RGB32);
  const auto debut = Chrono::now();
  {
    QPainter p(&image);
    CanevasQt c(p, image.width(), image.height());
    f.Image1.dessiner(c);
  }
  return ms_depuis(debut);
}

void BM_DiaporamaClassement400(benchmark::State& etat) {
  Banc& b = banc();
  double pire = 0, total = 0, reference = 0;
  int ticks = 0;
  for (auto _ : etat) {
    b.ouvrir(static_cast<int>(etat.range(0)));
    for (int t = 1; t <= 600; ++t) {
      const auto debut = Chrono::now();
      if (t % 20 == 0) moteur_documents().remplacer_entrees(liste_entites(StrToSym("tireur")));
      b.horloge.avancer(100);
      const double ms = ms_depuis(debut);
      pire = std::max(pire, ms);
      total += ms;
      ++ticks;
      if (t % 60 == 0) reference = std::max(reference, ms_peinture_page());
    }
    fenetre_documents()->fermer();
  }
  etat.counters["worst_tick_ms"] = pire;
  etat.counters["mean_tick_ms"] = ticks ? total / ticks : 0;
  etat.counters["ms_projet"] = pire;
  etat.counters["ms_reference"] = reference;
  etat.counters["ratio"] = reference > 0 ? pire / reference : 0;
  etat.counters["pages"] = moteur_documents().nbpages;
  etat.counters["ajustement"] = moteur_documents().ajustement;
  etat.counters["police_pt"] = moteur_documents().police.taille;
}
// The font fitted to each screen (1) and to the whole document (2).
BENCHMARK(BM_DiaporamaClassement400)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first n rows of the fencers (a new list).
Alo* premiers_tireurs(int n) {
  Alo* r = nullptr;
  int i = 0;
  for (Alo* l = liste_entites(StrToSym("tireur")); consp(l) && i < n; l = cdr(l), ++i)
    r = cons(car(l), r);
  return reverse(r);
}

// The refresh of the shown rows (the list replaced, laid out again with its fitting) at 400
// rows, against twice the same at 200 rows: the median of five of each.
void BM_RafraichissementLineaire(benchmark::State& etat) {
  Banc& b = banc();
  std::vector<double> p400, p200;
  for (auto _ : etat) {
    b.ouvrir(2);
    b.horloge.avancer(100);
    for (int i = 0; i < 5; ++i) {
      Alo* l200 = premiers_tireurs(200);
      auto debut = Chrono::now();
      moteur_documents().remplacer_entrees(l200);
      p200.push_back(ms_depuis(debut));
      Alo* l400 = premiers_tireurs(400);
      debut = Chrono::now();
      moteur_documents().remplacer_entrees(l400);
      p400.push_back(ms_depuis(debut));
    }
    fenetre_documents()->fermer();
  }
  std::sort(p200.begin(), p200.end());
  std::sort(p400.begin(), p400.end());
  const double p = p400[p400.size() / 2], r = 2 * p200[p200.size() / 2];
  etat.counters["ms_projet"] = p;
  etat.counters["ms_reference"] = r;
  etat.counters["ratio"] = r > 0 ? p / r : 0;
}
BENCHMARK(BM_RafraichissementLineaire)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace valdore
