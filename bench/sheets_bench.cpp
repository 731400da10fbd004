// The competition-day sheets: layout and PDF of the pools document of 60 pools of 6, with a
// cold pool cache (each pool file read once, then the document) and a warm one (target under
// 500 ms); a table of 256 in 16 zones of 16 slots with the losers' series on the left, to
// PDF (under 1 s); and 128 match sheets sorted by referee, to PDF (under 500 ms), plain (four a
// page) and with the video form (three a page).
#include "build_paths.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_services.h"
#include "pools/bout_order.h"
#include "pools/pool_folders.h"
#include "pools/pool_store.h"
#include "support/language_setup.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

std::string fichier_pdf(const char* nom) {
  // The process id in the name keeps two runs going at once from writing the same PDF.
  return (std::filesystem::temp_directory_path() /
          ("valdore_bench_" + std::string(nom) + std::to_string(::getpid()) + ".pdf"))
      .string();
}

// A competition of 360 fencers in 60 pools of 6 saved in a folder, a table of 256 of them
// and its losers' tables, kept for the run.
struct Banc {
  // The steps depend on their order: the Qt application exists before text is measured, the
  // entities before the pools and tables that point to them, and the pools are in the cache before
  // they are saved.
  Banc() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all
    // three are static like the application itself.
    static int argc = 1;
    static char nom[] = "bench_sheets";
    static char* argv[] = {nom, nullptr};
    // The last argument 0 leaves a platform already set in the environment alone. It has to come
    // before the application is constructed, because Qt picks its platform plugin there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    installer_mesureur_qt();
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* c = creer_objet();
    put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(c, StrToChaine("Championnat de Valdore"), StrToSym("titre1"));
    setqq(StrToSym("ma_competition"), c);
    Alo* f = creer_objet();
    put_prop(f, StrToSym("poules"), StrToSym("etat"));
    put_prop(f, IntToEnt(1), StrToSym("nutour"));
    put_prop(f, IntToEnt(5), StrToSym("nombre_touches_poules"));
    put_prop(f, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
    setqq(StrToSym("ma_formule"), f);
    installer_services_entites();
    installer_documents();
    fixer_chemin_ordre_des_matches(std::string(VALDORE_RESOURCES_DIR) + "/OrdreMatches.txt");
    dossier = (std::filesystem::temp_directory_path() /
               ("valdore_bench_poules_" + std::to_string(::getpid())))
                  .string();
    std::filesystem::create_directories(dossier);
    // The bench is kept for the run; its folder goes when the run ends.
    static const std::string a_retirer = dossier;
    // atexit takes a plain function, so the lambda captures nothing and reads the static path.
    // That string is built before the registration and is therefore destroyed only after the
    // handler has run. The error_code form keeps a failed removal from throwing during exit.
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(a_retirer, e);
    });
    const std::string d = dossier;
    // The callback holds its own copy of the path, so it does not depend on this object.
    dossiers_poules().competition = [d] { return d; };
    tours = std::make_unique<TFicheEntites>(StrToSym("tour_de_poules"));
    // 60 pools of 6 must agree with the 360 fencers and the pool loop below.
    Alo* t = StrToAlo("{[nombre_poules 60] [entites_par_poule 6]}");
    put_prop(t, StrToSym("tour_de_poules"), sym_classe());
    tours->inserer_ligne(t);
    tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
    arbitres = std::make_unique<TFicheEntites>(StrToSym("arbitre"));
    for (int i = 1; i <= 360; ++i) {
      Alo* e = StrToAlo("{[nom \"NOM" + std::to_string(i) +
                        "\"] [prenom \"Prenom\"] [presence present]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      tireurs->inserer_ligne(e);
      // Fencer i is at t_[i - 1], which the pools and the seeding rely on.
      t_.push_back(e);
    }
    for (int i = 1; i <= 30; ++i) {
      // Names run down from ARBITRE99 to ARBITRE70, so sorting by name reverses the order of
      // creation and the match sheets really have to be reordered. All the numbers have two
      // digits, so text order is also number order.
      Alo* a = StrToAlo("{[nom \"ARBITRE" + std::to_string(100 - i) + "\"] [prenom \"Lea\"]}");
      put_prop(a, StrToSym("arbitre"), sym_classe());
      arbitres->inserer_ligne(a);
      a_.push_back(a);
    }
    for (int n = 1; n <= 60; ++n) {
      Alo* l = nullptr;
      // cons adds at the front, so counting down from 6 gives the fencers in ascending order: pool
      // 1 takes t_[0] to t_[5], pool 60 takes t_[354] to t_[359].
      for (int i = 6; i >= 1; --i) l = cons(t_[static_cast<size_t>(6 * (n - 1) + i - 1)], l);
      Alo* p = poule(1, n, l, false, 'N', nullptr, nullptr, false);
      liberer_cellules(l);
      // Each referee gets two pools; for example a_[0] has pools 30 and 60.
      put_prop(p, a_[static_cast<size_t>(n % 30)], StrToSym("arbitre"));
      grille_poule(p);
      mettre_poule_cache(1, n, p);
    }
    // The cold benchmark reads its pool files back from this folder.
    verifier_sauvegarde_poules(dossier);
    // The table of 256 seeded in the standard order, a referee for each match.
    const std::vector<int> graines = ordre_placement(256);
    // The first letter sends a table to the main list or the losers' list. a256 must stay first,
    // because principaux[0] is used as the table of 256 here and in the match sheets.
    for (const char* n : {"a256", "a128", "a64", "a32", "a16", "a8", "a4", "a2", "b128", "b64",
                          "b32", "b16", "b8", "b4", "b2"}) {
      Alo* desc = StrToAlo(std::string("{[nom ") + n + "]}");
      Alo* tab = creer_tableau(desc, 1024);
      liberer(desc);
      mettre_tableau_en_cache(tab);
      (n[0] == 'a' ? principaux : battus).push_back(tab);
    }
    int m = 0;
    // Match m takes entries 2m and 2m + 1 of the placement order: 0 and 1 for the first match, 254
    // and 255 for the last. The entries are seeds counted from 1, hence the - 1 on the index. Only
    // this table is given fencers here.
    for (Alo* x = matches_tableau(principaux[0]); consp(x); x = cdr(x), ++m) {
      Alo* l = liste_match(car(x));
      for (int s = 0; s < 2; ++s)
        poser(l, s, t_[static_cast<size_t>(graines[static_cast<size_t>(2 * m + s)] - 1)]);
      // The referee is stored in a one-element list, unlike in the pools, and the match sheets
      // read it back with car. With 128 matches for 30 referees, the first eight get five matches
      // and the others four.
      put_prop(car(x), liste1(a_[static_cast<size_t>(m % 30)]), StrToSym("arbitre"));
    }
  }
  ~Banc() = default;
  std::string dossier;
  std::unique_ptr<TFicheEntites> tours, tireurs, arbitres;
  std::vector<Alo*> t_, a_, principaux, battus;
};

Banc& banc() {
  // Built at the first call and never deleted, so the benchmarks share one set of data and its
  // construction stays outside their timed loops.
  static Banc* b = new Banc;
  return *b;
}

// The model is returned with one reference taken; the caller gives it back with dereferencer.
Alo* modele_poules() {
  Alo* m = StrToAlo("{[type poule] [classedebase tireur] [champs champs_poules] [tour 1]}");
  put_prop(
      m,
      StrToAlo(
          "(marge_gche nomprenom club1 grille_feuille marge1 vic_match indice td rang marge2)"),
      StrToSym("champs_info_select"));
  incr_compte(m);
  return m;
}

// Argument 1 empties the pool cache and reloads it from the files inside the timed loop; argument
// 0 uses the pools already in the cache.
void BM_PoulesSoixantePdf(benchmark::State& etat) {
  Banc& b = banc();
  const bool froid = etat.range(0) == 1;
  installer_service_impression(&impression_qt());
  Alo* m = modele_poules();
  const std::string chemin = fichier_pdf("poules");
  int lectures = 0;
  for (auto _ : etat) {
    if (froid) {
      // A cold cache: every pool read from its file, once.
      vider_poules();
      for (int n = 1; n <= 60; ++n) {
        bool lu = false;
        Alo* p = lire_poule(1, n, b.dossier + "/pouleT1P" + std::to_string(n) + ".txt", lu, 1);
        mettre_poule_cache(1, n, p);
        // Stays at 0 in the warm case and, when every file is read, reaches 60 per iteration in
        // the cold one.
        lectures += lu ? 1 : 0;
      }
    }
    moteur_documents().document(m, nullptr);
    // A failed write marks the benchmark as an error, so no timing is reported for a missing
    // document.
    if (!moteur_documents().ecrire_pdf(chemin)) etat.SkipWithError("the PDF was not written");
  }
  etat.counters["pages"] = moteur_documents().nbpages;
  etat.counters["files_read_per_run"] =
      etat.iterations() ? static_cast<double>(lectures) / etat.iterations() : 0;
  std::filesystem::remove(chemin);
  installer_service_impression(nullptr);
  moteur_documents().liberer_donnees();
  dereferencer(m);
}
BENCHMARK(BM_PoulesSoixantePdf)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond);

void BM_Tableau256En16ZonesAvecBattusPdf(benchmark::State& etat) {
  Banc& b = banc();
  installer_service_impression(&impression_qt());
  // Eight matches of two slots make 16 slots a zone, and 256 / 16 gives the 16 zones. The model is
  // built once, before the loop, so only layout and PDF writing are timed.
  Alo* m = StrToAlo(
      "{[type tableau] [classedebase tireur] [champs champs_tab] [NombreMatches 8] [taille 256] "
      "[piste 2] "
      "[nomMatch vrai] [tab_battus vrai] [nomsTableauxGauche1 (b128)]}");
  put_prop(m, StrToAlo("(marge_gche num nomprenom club1)"), StrToSym("champs_info_select"));
  Alo* l = nullptr;
  for (Alo* t : b.principaux) l = add(l, t);
  put_prop(m, l, StrToSym("lesTableaux1"));
  Alo* g = nullptr;
  for (Alo* t : b.battus) g = add(g, t);
  put_prop(m, g, StrToSym("tableauxGauche1"));
  incr_compte(m);
  const std::string chemin = fichier_pdf("tableau");
  for (auto _ : etat) {
    moteur_documents().document(m, nullptr);
    if (!moteur_documents().ecrire_pdf(chemin)) etat.SkipWithError("the PDF was not written");
  }
  etat.counters["pages"] = moteur_documents().nbpages;
  std::filesystem::remove(chemin);
  installer_service_impression(nullptr);
  moteur_documents().liberer_donnees();
  dereferencer(m);
}
BENCHMARK(BM_Tableau256En16ZonesAvecBattusPdf)->Unit(benchmark::kMillisecond);

// Unlike the two benchmarks above, the sorting and the building of the model are timed too, since
// both are done again at each iteration.
void BM_FeuillesDeMatch128ParArbitrePdf(benchmark::State& etat) {
  Banc& b = banc();
  installer_service_impression(&impression_qt());
  const std::string chemin = fichier_pdf("feuilles");
  Alo* m = nullptr;
  for (auto _ : etat) {
    // The 128 codes of the table of 256, sorted by the name of their referee.
    std::vector<std::pair<std::string, int>> codes;
    for (int n = 1; n <= 128; ++n)
      codes.push_back(
          {nom_prenom_texte(car(get_prop(match_no(b.principaux[0], n), StrToSym("arbitre")))), n});
    // Pairs compare by name, then by match number, so the matches of one referee stay in ascending
    // order.
    std::stable_sort(codes.begin(), codes.end());
    Alo* lignes = nullptr;
    for (auto& c : codes) lignes = add(lignes, StrToChaine(code_match(StrToSym("a256"), c.second)));
    // Gives up the model of the previous iteration before a new one is built; m is still null on
    // the first pass. The last model is released after the loop.
    dereferencer_protege(m);
    m = StrToAlo("{[type match_sheets] [classedebase tireur] [champs champs_match]}");
    put_prop(m, StrToAlo("(marge_gche nomprenom club1 grille_match marge_dte)"),
             StrToSym("champs_info_select"));
    // Argument 1 asks for the video form; without it the property is left unset.
    if (etat.range(0) == 1) put_prop(m, sym_vrai(), StrToSym("video"));
    put_prop(m, lignes, StrToSym("les_entites_a_imp"));
    incr_compte(m);
    moteur_documents().document(m, nullptr);
    if (!moteur_documents().ecrire_pdf(chemin)) etat.SkipWithError("the PDF was not written");
  }
  etat.counters["pages"] = moteur_documents().nbpages;
  std::filesystem::remove(chemin);
  installer_service_impression(nullptr);
  moteur_documents().liberer_donnees();
  dereferencer_protege(m);
}
BENCHMARK(BM_FeuillesDeMatch128ParArbitrePdf)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("video")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
