// The composite document ("Document global") of a finished competition written as one PDF
// with running page numbers: the competitors' list, the pools and rankings of both rounds, the
// ranking after the pools, the series in parts and the general ranking, each produced by its
// owner as start-up installs them (target: 400 fencers under 5 s; 750 fencers make about 150
// pages). The reference is a plain QPdfWriter program writing as many A4 pages of 60 text
// lines each in the same run; the pages written are reported as a counter (the exact
// numbering is checked by the window tests with pdfinfo and pdftotext).
#include "competition/current_competition.h"
#include "documents/composite_document.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "finished_competition.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_services.h"
#include "pools/ranking_store.h"
#include "shell/startup.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/table_services.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

using namespace banc;
using Horloge = std::chrono::steady_clock;

double ms_depuis(Horloge::time_point t) {
  return std::chrono::duration<double, std::milli>(Horloge::now() - t).count();
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The same number of A4 pages of 60 lines of text, by Qt alone.
void pdf_reference(const std::string& chemin, int pages) {
  QPdfWriter w(QString::fromStdString(chemin));
  w.setResolution(96);
  w.setPageSize(QPageSize(QPageSize::A4));
  w.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  QPainter p(&w);
  p.setFont(QFont("Liberation Serif", 10));
  for (int i = 0; i < pages; ++i) {
    if (i > 0) w.newPage();
    for (int l = 0; l < 60; ++l)
      p.drawText(20, 40 + l * 17,
                 QString("%1  NOM%2 Prenom  Club %3  page %4")
                     .arg(l + 1)
                     .arg(i * 60 + l)
                     .arg(l % 20)
                     .arg(i + 1));
  }
}

void BM_DocumentGlobalPdf(benchmark::State& etat) {
  static int argc = 1;
  static char nom[] = "bench_composite_document";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  installer_mesureur_qt();
  // The rankings go to the pools' store and are read from it, as start-up wires them, so that
  // the ranking after the pools is the one its document reads.
  installer_classements_poules();
  const int tireurs = static_cast<int>(etat.range(0));
  CompetitionFinie c(tireurs);
  // The rankings a finished competition has stored: each round's, and the general ranking.
  for (int tour = 1; tour <= 2; ++tour) {
    Alo* l = nullptr;
    for (int i = tireurs; i-- > 0;)
      l = cons(liste3(StrToSym("q"), IntToEnt(i + 1), c.b.entites[static_cast<size_t>(i)]), l);
    enregistrer_classement("claspou_fin_" + std::to_string(tour), tour, l);
  }
  calculer_clas_gene(false);
  // Every fencer of a finished competition is in its general ranking.
  const int classes = longueur(classement_stocke("clas_gene"));
  if (classes != tireurs) {
    etat.SkipWithError("the general ranking does not rank every fencer");
    return;
  }
  for (Alo* e : c.b.entites) put_prop(e, StrToSym("present"), StrToSym("presence"));
  installer_documents();
  moteur_documents().init();
  installer_service_impression(&impression_qt());
  installer_parties_document_global();
  fixer_competition_ouverte(true);
  DocumentGlobal& d = document_global();
  d.activer();
  d.en_cours = true;
  const std::string pdf = (std::filesystem::temp_directory_path() /
                           ("valdore_bench_global_" + std::to_string(::getpid()) + ".pdf"))
                              .string();
  const std::string ref = (std::filesystem::temp_directory_path() /
                           ("valdore_bench_global_ref_" + std::to_string(::getpid()) + ".pdf"))
                              .string();
  std::vector<double> projet, reference;
  int pages = 0;
  for (auto _ : etat) {
    auto t = Horloge::now();
    pages = d.imprimer(pdf);
    projet.push_back(ms_depuis(t));
    t = Horloge::now();
    pdf_reference(ref, std::max(1, pages));
    reference.push_back(ms_depuis(t));
  }
  d.en_cours = false;
  const double p = mediane(projet), r = mediane(reference);
  etat.counters["ms_valdore"] = p;
  etat.counters["ms_reference"] = r;
  etat.counters["rapport"] = r > 0 ? p / r : 0;
  etat.counters["pages"] = pages;
  etat.counters["parties_tableaux"] = d.nb_parties_tableaux;
  etat.counters["classement_general"] = classes;
  std::filesystem::remove(pdf);
  std::filesystem::remove(ref);
  d.raz();
  moteur_documents().liberer_donnees();
  installer_service_impression(nullptr);
  fixer_competition_ouverte(false);
  installer_port_classements(PortClassements{});
}
// 400 fencers as the target names them, and 750, whose document is about 150 pages.
BENCHMARK(BM_DocumentGlobalPdf)->Arg(400)->Arg(750)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace valdore
