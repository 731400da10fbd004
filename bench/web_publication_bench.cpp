// The published pages of one large competition: 400 fencers in 60 pools (40 of 7, 20 of 6,
// every bout fenced), the ranking after the pools, an A512 bracket down to the final with
// every match fenced, and the general ranking of the 400.
//
// - BM_PageWeb: each page kind as the publisher asks for it (web mode, the text returned):
//   its time and its bytes.
// - BM_RepublicationComplete: every page of the competition written and queued for the
//   upload, as a full republication does on the main thread (the uploads themselves run on
//   the worker thread); the optimised build stops with an error above 2 s.
// - BM_DoubleLignes: each writer at n and 2n rows (pools, ranking rows, bracket slots): the
//   ratio of the times, about 2 for a writer linear in its rows; the optimised build stops
//   with an error above 3 (a quadratic writer gives 4).
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "page_bench_helpers.h"
#include "pools/ranking_store.h"
#include "round_bench_fixture.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "web/list_pages.h"
#include "web/pool_web_pages.h"
#include "web/published_pages.h"
#include "web/request_queues.h"
#include "web/table_web_pages.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore::banc {
namespace {

using namespace banc_pages;

constexpr int TIREURS = 400, POULES = 60;

// The ranking rows of the stores: after a round (status, rank, entity, bouts, victories,
// touches given and received, index, bouts due) and the general ranking (status, rank,
// entity, the tables' mark).
Alo* lignes_tour(const std::vector<Alo*>& e, size_t n) {
  Alo* l = nullptr;
  for (size_t i = n; i-- > 0;)
    l = cons(liste9(StrToSym(i < 300 ? "q" : "e"), IntToEnt(static_cast<int>(i) + 1), e[i],
                    IntToEnt(6), IntToEnt(static_cast<int>(6 - i % 7)), IntToEnt(25), IntToEnt(18),
                    nullptr, IntToEnt(6)),
             l);
  return l;
}
Alo* lignes_generales(const std::vector<Alo*>& e, size_t n) {
  Alo* l = nullptr;
  for (size_t i = n; i-- > 0;)
    l = cons(liste5(StrToSym("q"), IntToEnt(static_cast<int>(i) + 1), e[i], StrToSym("t"), nullptr),
             l);
  return l;
}

struct Competition {
  TourDePoules& tour;
  PortParDefaut port;
  CrochetsBanc crochets;
  std::unique_ptr<TFicheEntites> descriptions;
  std::vector<Alo*> lignes;
  bool prete = false;

  Competition() : tour(tour_de_poules("web_publication", 1.0, TIREURS, POULES)) {
    for (Alo* e : tour.tireurs) {
      put_prop(e, StrToChaine("Prenom"), StrToSym("prenom"));
      put_prop(e, StrToSym("present"), StrToSym("presence"));
    }
    installer_interaction(&port);
    crochets.dossier = tour.dossier;
    installer_crochets_tableaux(&crochets);
    installer_services_tableaux_moteur();
    // The series A: A512 down to the final.
    descriptions = std::make_unique<TFicheEntites>(StrToSym("description_tableau"));
    Alo* noms = nullptr;
    for (int t = 2; t <= 512; t *= 2) noms = cons(nom_tableau(StrToSym("a"), t), noms);
    put_prop(tour.suite, StrToSym("a"), StrToSym("nomSy"));
    put_prop(tour.suite, StrToSym("classement_initial"), StrToSym("critere_constitution"));
    put_prop(tour.suite, StrToAlo("((classement_initial 1 512))"), StrToSym("origines"));
    put_prop(tour.suite, noms, StrToSym("LesTableaux"));
    for (int t = 512; t >= 2; t /= 2) {
      Alo* d = creer_objet();
      put_prop(d, nom_tableau(StrToSym("a"), t), sym_nom());
      put_prop(d, StrToSym("a"), StrToSym("suite"));
      put_prop(d, IntToEnt(t), StrToSym("taille"));
      if (t > 2) put_prop(d, nom_tableau(StrToSym("a"), t / 2), StrToSym("destination_vainqueurs"));
      lignes.push_back(Banc::ligne_formule(*descriptions, d));
    }
    // The pools are over: the ranking after the round, then the tables.
    Alo* l = nullptr;
    for (size_t i = tour.tireurs.size(); i-- > 0;)
      l = cons(liste3(StrToSym("q"), IntToEnt(static_cast<int>(i) + 1), tour.tireurs[i]), l);
    stocker_classement("clas_fin_poules", 100, l);
    if (!constituer()) return;
    for (int passe = 0; passe < 10; ++passe) tout_jouer();
    classements(tour.tireurs.size());
    prete = true;
  }
  // The stored rankings of the first n fencers.
  void classements(size_t n) {
    enregistrer_classement("claspou_fin_1.txt", 1, lignes_tour(tour.tireurs, n));
    enregistrer_classement("clas_gene.txt", 0, lignes_generales(tour.tireurs, n));
  }
  void poules(int n) { put_prop(tour.ligne_tour, IntToEnt(n), StrToSym("nombre_poules")); }
};

Competition& competition() {
  static Competition* c = new Competition;
  return *c;
}

// The page kinds: the file name the publisher gives it, and its writer (web mode).
struct SortePage {
  const char* fichier;
  std::function<std::string()> ecrire;
};

const std::vector<SortePage>& sortes() {
  static const std::vector<SortePage> s = {
      {"tireurs.htm",
       [] {
         std::string titre, texte;
         liste_en_html(StrToSym("tireur"), "", true, titre, texte);
         return texte;
       }},
      {"poules1.htm",
       [] {
         std::string titre, texte;
         poules_en_html(false, "", 1, titre, texte, true, true);
         return texte;
       }},
      {"claspoules1.htm",
       [] {
         std::string titre, texte;
         classement_poules_en_html('T', "", 1, titre, texte, true);
         return texte;
       }},
      {"tableaua.htm",
       [] {
         std::string texte;
         tableau_en_html(false, "", {StrToSym("a512")}, texte, true, false, {StrToSym("a2")});
         return texte;
       }},
      {"clasfinal.htm",
       [] {
         std::string titre, texte;
         classement_general_en_html("", 1, true, titre, texte);
         return texte;
       }},
      {"menu.html",
       [] {
         enregistrer_page_publiee(2, "tireurs.htm", "Tireurs");
         enregistrer_page_publiee(106, "poules1.htm", "Poules");
         enregistrer_page_publiee(107, "claspoules1.htm", "Classement");
         enregistrer_page_publiee(1051, "tableaua.htm", "Tableau A");
         enregistrer_page_publiee(3000, "clasfinal.htm", "Classement general");
         return menu_html("Cercle #1", "Open", "Epee");
       }},
  };
  return s;
}

bool preparee(benchmark::State& etat) {
  if (competition().prete) return true;
  etat.SkipWithError("the competition's tables could not be constituted");
  return false;
}

void BM_PageWeb(benchmark::State& etat) {
  if (!preparee(etat)) return;
  const SortePage& s = sortes()[static_cast<size_t>(etat.range(0))];
  etat.SetLabel(s.fichier);
  std::vector<double> temps;
  size_t octets = 0;
  for (auto _ : etat) {
    const auto t = Horloge::now();
    const std::string page = s.ecrire();
    temps.push_back(ms_depuis(t));
    octets = page.size();
    if (page.empty()) {
      etat.SkipWithError((std::string(s.fichier) + ": no page written").c_str());
      return;
    }
  }
  etat.counters["ms"] = mediane(temps);
  etat.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_PageWeb)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_RepublicationComplete(benchmark::State& etat) {
  if (!preparee(etat)) return;
  std::vector<double> temps;
  size_t octets = 0;
  const std::string url = "http://127.0.0.1:1/prog/storeFileValdoreV5.php";
  for (auto _ : etat) {
    FileEnvoiHttp file;
    octets = 0;
    const auto t = Horloge::now();
    for (const SortePage& s : sortes()) {
      const std::string page = s.ecrire();
      octets += page.size();
      file.ajouter_requete_fichier(
          s.fichier, url,
          {"Organisme=cercle", "Event=open", "Compe=epee", "pass=1",
           std::string("file=") + s.fichier, "encoding=iso-8859-1", "delai=0", "content=" + page});
    }
    temps.push_back(ms_depuis(t));
    file.vider();
  }
  const double ms = mediane(temps);
  etat.counters["ms"] = ms;
  etat.counters["octets"] = static_cast<double>(octets);
#ifdef NDEBUG
  if (ms > 2000) etat.SkipWithError("the whole republication takes more than 2 s");
#endif
}
BENCHMARK(BM_RepublicationComplete)->Unit(benchmark::kMillisecond);

// The writer at n and 2n rows: pools (30, 60), ranking rows (200, 400), bracket (from A256
// and from A512).
void BM_DoubleLignes(benchmark::State& etat) {
  if (!preparee(etat)) return;
  Competition& c = competition();
  const int k = static_cast<int>(etat.range(0));
  const SortePage& s = sortes()[static_cast<size_t>(k)];
  etat.SetLabel(s.fichier);
  const auto taille = [&](bool double_) {
    if (k == 1) c.poules(double_ ? POULES : POULES / 2);
    if (k == 2 || k == 4) c.classements(double_ ? TIREURS : TIREURS / 2);
  };
  const auto ecrire = [&](bool double_) {
    if (k != 3) return s.ecrire();
    std::string texte;
    tableau_en_html(false, "", {StrToSym(double_ ? "a512" : "a256")}, texte, true, false,
                    {StrToSym("a2")});
    return texte;
  };
  std::vector<double> simple, double_;
  size_t octets[2] = {0, 0};
  for (auto _ : etat) {
    for (bool d : {false, true}) {
      taille(d);
      const auto t = Horloge::now();
      const std::string page = ecrire(d);
      (d ? double_ : simple).push_back(ms_depuis(t));
      octets[d] = page.size();
    }
  }
  taille(true);
  const double a = mediane(simple), b = mediane(double_);
  etat.counters["ms_n"] = a;
  etat.counters["ms_2n"] = b;
  etat.counters["octets_n"] = static_cast<double>(octets[0]);
  etat.counters["octets_2n"] = static_cast<double>(octets[1]);
  etat.counters["rapport"] = a > 0 ? b / a : 0;
#ifdef NDEBUG
  if (a > 0 && b / a > 3) etat.SkipWithError("the writer's time grows faster than its rows");
#endif
}
BENCHMARK(BM_DoubleLignes)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore::banc
