// The documents: layout and page count of the general ranking of 400 fencers on 8 columns
// (about 11 pages; target under 50 ms), going from page 1 to the last page (under 100 ms), a
// forward move (one page), showing one page with the column check over the 400 rows (under
// 10 ms, the widths cached by font and text), and a PDF of 150 pages of lists (under 3 s and
// 300 MB: the peak resident size is reported).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_services.h"
#include "support/language_setup.h"

namespace valdore {
namespace {

// The peak resident size of the process in MB (VmHWM).
double pic_memoire_mo() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::atof(ligne.c_str() + 6) / 1024.0;
  return 0;
}

// A competition of 400 ranked fencers in 20 clubs, kept for the run.
struct Banc {
  Banc() {
    static int argc = 1;
    static char nom[] = "bench_documents";
    static char* argv[] = {nom, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    installer_mesureur_qt();
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* c = creer_objet();
    put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(c, StrToChaine("Championnat de Valdore"), StrToSym("titre1"));
    put_prop(c, StrToChaine("Epee dames"), StrToSym("titre2"));
    setqq(StrToSym("ma_competition"), c);
    installer_services_entites();
    installer_documents();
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
    modele = creer_objet();
    incr_compte(modele);
    put_prop(modele, StrToSym("general_ranking"), StrToSym("type"));
    put_prop(modele, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(modele, StrToSym("champs_clas"), StrToSym("champs"));
    put_prop(modele, StrToAlo("(marge_gche rang nomprenom club1 ligue1 nation1 serie marge_dte)"),
             StrToSym("champs_info_select"));
    put_prop(modele, StrToSym("grille"), StrToSym("grille"));
    parametres = creer_objet();
    incr_compte(parametres);
    put_prop(parametres, liste_entites(StrToSym("tireur")), StrToSym("les_entites_a_imp"));
  }
  void ouvrir() { moteur_documents().document(modele, parametres); }
  std::unique_ptr<TFicheEntites> clubs, tireurs;
  Alo* modele = nullptr;
  Alo* parametres = nullptr;
};

Banc& banc() {
  static Banc* b = new Banc;
  return *b;
}

void BM_MiseEnPageClassementGeneral400(benchmark::State& etat) {
  Banc& b = banc();
  for (auto _ : etat) b.ouvrir();
  etat.counters["pages"] = moteur_documents().nbpages;
}
BENCHMARK(BM_MiseEnPageClassementGeneral400)->Unit(benchmark::kMillisecond);

void BM_PremiereADernierePage(benchmark::State& etat) {
  Banc& b = banc();
  b.ouvrir();
  for (auto _ : etat) {
    moteur_documents().premiere();
    moteur_documents().derniere();
  }
  etat.counters["pages"] = moteur_documents().page_affichee;
}
BENCHMARK(BM_PremiereADernierePage)->Unit(benchmark::kMillisecond);

void BM_PageSuivante(benchmark::State& etat) {
  Banc& b = banc();
  b.ouvrir();
  MoteurDocument& m = moteur_documents();
  for (auto _ : etat) {
    if (!m.suite_liste) {
      etat.PauseTiming();
      m.premiere();
      etat.ResumeTiming();
    }
    m.suivante();
  }
}
BENCHMARK(BM_PageSuivante)->Unit(benchmark::kMillisecond);

void BM_PageAvecVerificationDesColonnes400(benchmark::State& etat) {
  Banc& b = banc();
  b.ouvrir();
  MoteurDocument& m = moteur_documents();
  for (auto _ : etat) {
    m.ajuster_colonnes_demande = true;
    m.page_affichee = -1;
    m.page_a_imp = 1;
    m.montrer_page(false);
  }
}
BENCHMARK(BM_PageAvecVerificationDesColonnes400)->Unit(benchmark::kMillisecond);

void BM_Pdf150Pages(benchmark::State& etat) {
  Banc& b = banc();
  installer_service_impression(&impression_qt());
  // 150 pages of lists: the 400 fencers over and over.
  Alo* lignes = nullptr;
  for (int i = 0; i < 19; ++i) lignes = nconc(lignes, liste_entites(StrToSym("tireur")));
  Alo* p = creer_objet();
  incr_compte(p);
  put_prop(p, lignes, StrToSym("les_entites_a_imp"));
  Alo* m = creer_objet();
  incr_compte(m);
  put_prop(m, StrToSym("list"), StrToSym("type"));
  put_prop(m, StrToSym("tireur"), StrToSym("classedebase"));
  put_prop(m, StrToSym("champs_doc"), StrToSym("champs"));
  put_prop(m, StrToAlo("(marge_gche nomprenom club1 presence serie marge_dte)"), StrToSym("champs_info_select"));
  moteur_documents().document(m, p);
  const std::string chemin =
      (std::filesystem::temp_directory_path() / ("valdore_bench_" + std::to_string(::getpid()) + ".pdf")).string();
  for (auto _ : etat)
    if (!moteur_documents().ecrire_pdf(chemin)) etat.SkipWithError("the PDF was not written");
  etat.counters["pages"] = moteur_documents().nbpages;
  etat.counters["peak_MB"] = pic_memoire_mo();
  std::filesystem::remove(chemin);
  installer_service_impression(nullptr);
  moteur_documents().liberer_donnees();
  dereferencer(m);
  dereferencer(p);
  (void)b;
}
BENCHMARK(BM_Pdf150Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace valdore
