// Reading and writing a competition-sized file in the value text syntax: 400 fencers, 60
// pools, an A256 table and the rankings, wrapped in lines of 80 columns as the program
// writes them. Reports the throughput (bytes per second) of reading, of writing, and of
// loading from disk, at several sizes, with the fitted complexity (it must be linear).
//
// Target: the reader takes the competition file (3 MiB) from a memory file loaded from the
// disk at 200 MB/s or more, and keeps within 1.5 times that time after a warm-up that fragments the
// heap the way a competition's work does (BM_lire_tas_neuf, then BM_lire_tas_fragmente, which
// prints the ratio of its best reading time to the fresh heap's, and of the median times). The two
// run first, before the other benchmarks touch the heap.
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "lang/values.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace valdore;

namespace {

const char* const NOMS[] = {"DUPONT",  "MARTIN", "BERNARD", "DUBOIS", "THOMAS", "ROBERT",
                            "RICHARD", "PETIT",  "DURAND",  "LEROY",  "MOREAU", "SIMON"};
const char* const PRENOMS[] = {"Jean",
                               "Marie",
                               "Pierre",
                               "Sophie",
                               "Luc",
                               "Claire",
                               "Hugo",
                               "L\xe9"
                               "a",
                               "No\xebl",
                               "Zo\xe9"};
const char* const CLUBS[] = {"PARIS ESCRIME", "LYON CE",     "CE MARSEILLE", "BORDEAUX SE",
                             "US METZ",       "CE TOULOUSE", "ASPTT NANCY",  "CS BREST"};
const char* const NATIONS[] = {"FRA", "ITA", "GER", "HUN", "USA", "KOR", "JPN", "RUS"};

void ajouter_tireur(std::string& t, int cle) {
  t += "{[cle " + std::to_string(cle) + "] [classe tireur] [nom \"" + std::string(NOMS[cle % 12]) +
       "\"] [prenom \"" + PRENOMS[cle % 10] + "\"] [sexe " + (cle % 2 ? "masculin" : "feminin") +
       "] [club \"" + CLUBS[cle % 8] + "\"] [nation " + NATIONS[cle % 8] + "] [ligue \"LIGUE " +
       std::to_string(cle % 20) + "\"] [date_nais \"~" + std::to_string(1 + cle % 28) + "/" +
       std::to_string(1 + cle % 12) + "/" + std::to_string(1980 + cle % 25) + "\"] [licence \"" +
       std::to_string(100000 + cle * 7) + "\"] [licence_fie \"" +
       std::to_string(200000 + cle * 13) + "\"] [ranking " + std::to_string(cle) + "] [points " +
       std::to_string(cle * 3 % 500) + "." + std::to_string(10 + cle % 90) +
       "] [present vrai] [statut normal] [rang_initial " + std::to_string(cle) + "] [lateralite " +
       (cle % 5 ? "d" : "g") +
       "] [arme e] [categorie \"Senior\"] [commentaire \"inscrit le 12/05\"] [date_OED \"~~" +
       std::to_string(cle % 60) + ":00.00\"]}";
}

void ajouter_poule(std::string& t, int numero) {
  t += "{[classe poule] [nutour 1] [numero " + std::to_string(numero) + "] [piste_no " +
       std::to_string(numero % 16 + 1) + "] [heure \"~" + std::to_string(9 + numero % 6) +
       ":30\"] [arbitre " + std::to_string(1000 + numero) + "] [les_tir_feuille (";
  for (int i = 0; i < 7; ++i) t += std::to_string(numero * 7 + i) + " ";
  t += ")] [scores (";
  for (int i = 0; i < 7; ++i) {
    t += "(";
    for (int j = 0; j < 7; ++j)
      t += i == j ? "() " : (i + j) % 2 ? "(v 5) " : "(d " + std::to_string((i * j) % 5) + ") ";
    t += ") ";
  }
  t += ")] [ordre_des_matches \"1-4 2-5 3-6 7-1 5-4 2-3 6-7 5-1 4-3 6-2\"]}";
}

void ajouter_tableau(std::string& t, int taille) {
  t += "{[classe tableau] [nom a" + std::to_string(taille) + "] [taille " + std::to_string(taille) +
       "] [les_matches (";
  for (int m = 1; m <= taille / 2; ++m) {
    t += "{[match (" + std::to_string(m) + " " + std::to_string(taille + 1 - m) + " 15 " +
         std::to_string(m % 15) + " " + std::to_string(m) + " " + std::to_string(m) + " " +
         std::to_string(taille + 1 - m) + ")] [heure \"~" + std::to_string(10 + m % 8) + ":" +
         std::to_string(10 + m % 50) + "\"] [piste_no " + std::to_string(m % 8 + 1) +
         "] [arbitre " + std::to_string(1000 + m) + "] [duree \"~~0" + std::to_string(m % 9) + ":" +
         std::to_string(10 + m % 50) + ".00\"]} ";
  }
  t += ")]}";
}

// One competition's data as one readable text; copies are added until the text reaches the
// wanted size.
std::string texte_competition(size_t octets) {
  std::string t = "(";
  for (int copie = 0; t.size() < octets; ++copie) {
    t += "{[classe competition] [titre \"Championnat " + std::to_string(copie) +
         "\"] [date \"~12/5/2021\"] [tireurs (";
    for (int i = 1; i <= 400; ++i) ajouter_tireur(t, i), t += " ";
    t += ")] [poules (";
    for (int p = 1; p <= 60; ++p) ajouter_poule(t, p), t += " ";
    t += ")] [tableaux (";
    for (int taille = 256; taille >= 2; taille /= 2) ajouter_tableau(t, taille), t += " ";
    t += ")] [classement (";
    for (int i = 1; i <= 400; ++i)
      t += "(q " + std::to_string(i) + " " + std::to_string(i) + " 6 " + std::to_string(i % 7) +
           " 30 " + std::to_string(i % 30) + " " + std::to_string(i % 7) + ") ";
    t += ")]} ";
  }
  t += ")";
  return t;
}

// The competition as the program writes it, wrapped at 80 columns, and its lines.
struct Fichier {
  std::string texte;
  std::vector<std::string> lignes;
  Alo* valeur = nullptr;
};

Fichier& fichier_de(size_t octets) {
  static std::vector<std::pair<size_t, Fichier*>> faits;
  for (auto& [n, f] : faits)
    if (n == octets) return *f;
  init_atomes();
  auto* f = new Fichier;
  f->valeur = StrToAlo(texte_competition(octets));
  incr_compte(f->valeur);
  texte_alo_coupe(f->valeur, f->texte);
  size_t d = 0;
  for (size_t p; (p = f->texte.find("\r\n", d)) != std::string::npos; d = p + 2)
    f->lignes.push_back(f->texte.substr(d, p - d));
  f->lignes.push_back(f->texte.substr(d));
  faits.emplace_back(octets, f);
  return *f;
}

constexpr int64_t MO = 1 << 20;
constexpr int64_t FICHIER_COMPETITION = MO * 3;

// The best and the median time of the readings of one benchmark, in seconds.
struct Lectures {
  double meilleure = 0, mediane = 0;
};

// Readings of the file from its memory file, the lines already loaded (the reader never
// changes them), each value freed outside the timing. Besides the mean time of the
// benchmark, reports the best and the median reading ("MB_s_best", "MB_s_median"), which
// other work on the machine disturbs less (it can only add time). `entre` runs after each
// reading, outside the timing.
Lectures mesurer_lecture(benchmark::State& state, Fichier& f, TMemoryFile& m,
                         const std::function<void()>& entre = {}) {
  std::vector<double> durees;
  for (auto _ : state) {
    m.ligne_suivante = 0;
    m.ligne_courante.clear();
    m.colonne = 1;
    m.longueur = 0;
    const auto debut = std::chrono::steady_clock::now();
    Alo* v = lire(m);
    benchmark::DoNotOptimize(v);
    durees.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    state.PauseTiming();
    liberer(v);
    if (entre) entre();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.texte.size()));
  state.counters["file_MB"] = static_cast<double>(f.texte.size()) / 1e6;
  if (durees.empty()) return {};
  std::sort(durees.begin(), durees.end());
  const Lectures l{durees.front(), durees[durees.size() / 2]};
  state.counters["MB_s_best"] = static_cast<double>(f.texte.size()) / 1e6 / l.meilleure;
  state.counters["MB_s_median"] = static_cast<double>(f.texte.size()) / 1e6 / l.mediane;
  return l;
}

// The readings on the fresh heap, for the ratios of the fragmented ones.
Lectures lecture_tas_neuf;

// Between two readings the caches are filled with other data, as the work between two loads
// does (and as the fragmenting rounds do), so that both readings start from cold caches and
// differ only by the state of the heap.
void refroidir_caches() {
  static std::vector<uint64_t>* autre = new std::vector<uint64_t>(64 << 17);  // 64 MiB
  for (uint64_t& x : *autre) x += 1;
  benchmark::DoNotOptimize(autre->data());
}

// A file of this process in the temporary folder.
std::string chemin_temporaire(const std::string& nom) {
  return (std::filesystem::temp_directory_path() /
          ("valdore_bench_" + nom + "_" + std::to_string(::getpid()) + ".vdw"))
      .string();
}

// The memory file of the competition as the program has it after loading the file from the
// disk (the reading itself is what is timed); false when it cannot be loaded.
bool charger(TMemoryFile& m, const Fichier& f) {
  std::ofstream(m.nom_fichier, std::ios::binary) << f.texte << "\r\n";
  const bool charge = m.Charger(false);
  std::remove(m.nom_fichier.c_str());
  return charge;
}

void BM_lire_tas_neuf(benchmark::State& state) {
  Fichier& f = fichier_de(static_cast<size_t>(state.range(0)));
  TMemoryFile m(chemin_temporaire("tas_neuf"));
  if (!charger(m, f)) {
    state.SkipWithError("the competition file could not be loaded");
    return;
  }
  lecture_tas_neuf = mesurer_lecture(state, f, m, refroidir_caches);
}

// A fixed pseudo-random sequence, so that every run fragments the heap the same way.
uint32_t hasard(uint32_t& graine) {
  graine = graine * 1664525u + 1013904223u;
  return graine >> 8;
}

// What a competition's work leaves in the heap: rounds of records with texts of every
// length (not interned, as texts built by the program are), decimals, dates and lists of
// varying lengths, printed texts and buffers, of which a random part is freed in random
// order while the rest stays alive, as entities, pools and documents do. Forty rounds make
// the warm-up; two more run between two readings (outside the timing), as the program's
// work goes on between two loads, so that every reading meets a freshly fragmented heap.
struct Fragmentation {
  uint32_t graine = 2024;
  std::vector<Alo*> gardees;
  std::vector<std::string> textes;

  Fragmentation() {
    for (int t = 0; t < 40; ++t) tour();
  }

  void entre_lectures() {
    tour();
    tour();
    // The survivors stay about as many: as many random ones as the two rounds kept go.
    while (gardees.size() > 40 * 4000 / 3) {
      std::swap(gardees[hasard(graine) % gardees.size()], gardees.back());
      dereferencer(gardees.back());
      gardees.pop_back();
    }
    while (textes.size() > 40 * 4000 / 2) {
      std::swap(textes[hasard(graine) % textes.size()], textes.back());
      textes.pop_back();
    }
  }

  void tour() {
    const bool uniques = chaines_uniques();
    fixer_chaines_uniques(false);
    std::vector<Alo*> faites;
    std::vector<std::string> tampons;
    for (int i = 0; i < 4000; ++i) {
      Objet* o = creer_objet();
      const int nb = 3 + static_cast<int>(hasard(graine) % 20);
      for (int k = 0; k < nb; ++k) {
        Alo* v = nullptr;
        switch (hasard(graine) % 5) {
          case 0:
            v = StrToChaine(std::string(1 + hasard(graine) % 120, 'x'));
            break;
          case 1:
            v = nouveau_decimal(hasard(graine) / 7.0);
            break;
          case 2:
            v = nouvelle_date(1 + hasard(graine) % 28, 1 + hasard(graine) % 12, 2020);
            break;
          case 3: {
            Alo* l = nullptr;
            for (uint32_t e = hasard(graine) % 30; e > 0; --e)
              l = cons(IntToEnt(static_cast<int32_t>(e)), l);
            v = l;
            break;
          }
          default:
            v = IntToEnt(static_cast<int32_t>(hasard(graine) % 100000));
        }
        put_prop(o, v, StrToSym("champ" + std::to_string(k)));
      }
      faites.push_back(o);
      tampons.push_back(std::string(8 + hasard(graine) % 2000, 'y'));
    }
    // Two records in three are freed, in random order; one buffer in two.
    for (size_t i = faites.size(); i > 1; --i) std::swap(faites[i - 1], faites[hasard(graine) % i]);
    for (size_t i = 0; i < faites.size(); ++i) {
      if (i % 3 == 0) {
        incr_compte(faites[i]);
        gardees.push_back(faites[i]);
      } else {
        liberer(faites[i]);
      }
    }
    for (size_t i = 0; i < tampons.size(); ++i)
      if (hasard(graine) % 2) textes.push_back(std::move(tampons[i]));
    fixer_chaines_uniques(uniques);
  }
};

void BM_lire_tas_fragmente(benchmark::State& state) {
  Fichier& f = fichier_de(static_cast<size_t>(state.range(0)));
  static Fragmentation* fragmentation = new Fragmentation();
  TMemoryFile m(chemin_temporaire("tas_fragmente"));
  if (!charger(m, f)) {
    state.SkipWithError("the competition file could not be loaded");
    return;
  }
  const Lectures l = mesurer_lecture(state, f, m, [] {
    fragmentation->entre_lectures();
    refroidir_caches();
  });
  // The ratio of the best times (what the heap costs), and of the median times.
  if (lecture_tas_neuf.meilleure > 0) {
    state.counters["ratio"] = l.meilleure / lecture_tas_neuf.meilleure;
    state.counters["ratio_median"] = l.mediane / lecture_tas_neuf.mediane;
  }
}

void BM_lire(benchmark::State& state) {
  Fichier& f = fichier_de(static_cast<size_t>(state.range(0)));
  TMemoryFile m("competition.vdw");
  for (auto _ : state) {
    m.lignes = f.lignes;  // as loaded
    m.ligne_suivante = 0;
    m.ligne_courante.clear();
    m.colonne = 1;
    m.longueur = 0;
    Alo* v = lire(m);
    benchmark::DoNotOptimize(v);
    state.PauseTiming();
    liberer(v);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.texte.size()));
  state.SetComplexityN(static_cast<int64_t>(f.texte.size()));
  state.counters["file_MB"] = static_cast<double>(f.texte.size()) / 1e6;
}

void BM_ecrire(benchmark::State& state) {
  Fichier& f = fichier_de(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::string t;
    texte_alo_coupe(f.valeur, t);
    benchmark::DoNotOptimize(t.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.texte.size()));
  state.SetComplexityN(static_cast<int64_t>(f.texte.size()));
}

// From disk: the memory file's load (lines, scramble detection) and the reading.
void BM_charger_et_lire(benchmark::State& state) {
  Fichier& f = fichier_de(static_cast<size_t>(state.range(0)));
  const std::string chemin = chemin_temporaire("competition");
  std::ofstream(chemin, std::ios::binary) << f.texte << "\r\n";
  for (auto _ : state) {
    Alo* v = lire_fichier_alo(chemin);
    benchmark::DoNotOptimize(v);
    state.PauseTiming();
    liberer(v);
    state.ResumeTiming();
  }
  std::remove(chemin.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.texte.size()));
}

}  // namespace

BENCHMARK(BM_lire_tas_neuf)->Arg(FICHIER_COMPETITION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lire_tas_fragmente)->Arg(FICHIER_COMPETITION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lire)
    ->Arg(MO * 3 / 4)
    ->Arg(MO * 3 / 2)
    ->Arg(MO * 3)
    ->Arg(MO * 6)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ecrire)
    ->Arg(MO * 3 / 4)
    ->Arg(MO * 3 / 2)
    ->Arg(MO * 3)
    ->Arg(MO * 6)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_charger_et_lire)->Arg(MO * 3)->Unit(benchmark::kMillisecond);
