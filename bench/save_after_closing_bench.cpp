// Save-all right after closing a round of pools, at 400, 1,600 and 4,000 fencers (pools of
// six and seven, every bout entered): a folder opened, the round closed by the program's own
// closing, then the save-all timed. The reference, from the same run: the files that save
// changed, the same bytes written with plain open/write/close into the same folder (under
// other names, removed after); and the same bytes written durably by plain calls (see
// ecrire_durablement). Counters: the project's and the reference's time per save, medians of
// the runs (projet_ms, reference_ms), their ratio (rapport), the durable reference's time and
// ratio (reference_durable_ms, rapport_durable), the bytes and files written, and how many
// of those files changed. In the optimised build a ratio to the plain writes above
// RAPPORT_MAX fails the run, with the figures.
#include "base/interaction.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/random_source.h"
#include "pools/barrage.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "services/network_services.h"
#include "support/language_setup.h"
#include "tables/bout_results.h"
#include "tables/folder_services.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// The most a save-all may take against the plain writes of the same bytes.
constexpr double RAPPORT_MAX = 2.0;
// Saves per size: enough for medians in the optimised build; the test build only runs it.
#ifdef NDEBUG
constexpr int TOURS = 9;
#else
constexpr int TOURS = 3;
#endif

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Questions get yes; the typed numbers and fields are taken from a queue.
class PortBanc : public InteractionConsole {
 public:
  std::deque<std::vector<std::string>> champs;
  std::string dernier;  // the last text shown, for a failed set-up
  void message(SorteMessage, const std::string& t) override { dernier = t; }
  bool avertissement(const std::string& t) override {
    dernier = t;
    return true;
  }
  bool question(SorteQuestion, const std::string& t, bool) override {
    dernier = t;
    return true;
  }
  void choix_gen(const std::string&, const std::string&, bool, bool& confirme, std::string&,
                 int& indice) override {
    confirme = true;
    indice = 1;
  }
  void lire_entier(const std::string&, int& valeur, bool& confirme, bool) override {
    confirme = !champs.empty();
    if (!confirme) return;
    valeur = std::stoi(champs.front().at(0));
    champs.pop_front();
  }
  void lire_champs(const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&, const std::string&, std::string& t1, std::string& t2,
                   std::string& t3, int, bool& confirme) override {
    confirme = !champs.empty();
    if (!confirme) return;
    const std::vector<std::string> v = champs.front();
    champs.pop_front();
    if (v.size() > 0) t1 = v[0];
    if (v.size() > 1) t2 = v[1];
    if (v.size() > 2) t3 = v[2];
  }
};

struct Environnement {
  PortBanc port;
  essai::GrillesFormule grilles;
  essai::CrochetsDossier crochets;
  fs::path racine =
      fs::temp_directory_path() / ("valdore_bench_save_close_" + std::to_string(::getpid()));
  Environnement() {
    essai::preparer_langage_et_textes();
    raz_etat_poste();
    services_reseau().raz_date_OED();
    installer_services_entites();
    fixer_dossier_options("");
    installer_interaction(&port);
    installer_services_pools();
    grilles.interne = &services_poules();
    installer_services_poules(&grilles);
    installer_services_tableaux_moteur();
    installer_crochets_tableaux(&crochets);
    raz_dossiers_poules();
    installer_poules_saisie();
    installer_classements_poules();
    installer_barrages();
    SourceHasard::commune().semer(7);
  }
  ~Environnement() {
    std::error_code ec;
    fs::remove_all(racine, ec);
  }
};

Environnement& environnement() {
  static Environnement e;
  return e;
}

void fermer() {
  if (competition_ouverte()) fermer_compe(false, false, false);
  fin_fermer();
  vider_cache_tableaux();
  vider_poules();
  vider_classements();
}

bool ouvrir(const std::string& dossier) {
  return ouvrir_ceci(dossier + "/competition.vdw", false, false, false);
}

const char* const PRINCIPAL =
    ";|compe=banc|encoding=iso-8859-1|date=|arme=epee|sexe=masculin|type_compe=individuelle|titre="
    "Banc|etat=|\r\n"
    "(def ma_competition\r\n titre_reduit \"Banc\"\r\n type_compe individuelle\r\n arme epee\r\n "
    "sexe masculin\r\n"
    " id_reseau \"banc0001\"\r\n date ~12/4/2026\r\n)  \r\n\r\n";

// Every bout of every pool of the round entered through the bout entry (the better series
// wins 5 to a score of the pair).
bool tirer_tous_les_bouts(int tour) {
  for (int k = 1; k <= nb_poules_tour(tour); ++k) {
    Alo* p = get_poule(tour, k, "banc");
    Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
    const int n = longueur(feuille);
    for (int haute = 2; haute <= n; ++haute)
      for (int basse = 1; basse < haute; ++basse) {
        EtatSaisie s;
        s.sorte = StrToSym("matchPoule");
        s.bout = decode_match_pou_et_verifie(std::to_string(k) + caractere_place(haute) +
                                             caractere_place(basse));
        const int fh = get_prop_entier(nieme(feuille, haute - 1), StrToSym("serie"));
        const int fb = get_prop_entier(nieme(feuille, basse - 1), StrToSym("serie"));
        const std::string perdant = std::to_string((fh + fb) % 5);
        s.score1 = fh < fb ? "5" : perdant;
        s.score2 = fh < fb ? perdant : "5";
        if (!memoriser_match_poule(s)) return false;
      }
  }
  return true;
}

// The folder of n fencers with its round composed and every bout entered, saved; closed.
std::string preparer_dossier(int n, std::string& pourquoi) {
  Environnement& env = environnement();
  const std::string dossier = (env.racine / ("avant" + std::to_string(n))).string();
  if (fs::exists(dossier + "/competition.vdw") && fs::exists(dossier + "/pret")) return dossier;
  fs::create_directories(dossier);
  std::ofstream(dossier + "/competition.vdw", std::ios::binary) << PRINCIPAL;
  for (const char* t : {"tireur", "arbitre", "assistant", "club", "ligue", "nation"})
    std::ofstream(dossier + "/" + t + ".txt", std::ios::binary) << "";
  pourquoi = "open";
  if (!ouvrir(dossier)) return "";
  Alo* f = creer_objet();
  put_prop(f, StrToSym("formule"), sym_classe());
  put_prop(f, IntToEnt(5), StrToSym("nombre_touches_poules"));
  put_prop(f, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
  setqq(StrToSym("ma_formule"), f);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  Alo* fra = StrToAlo("{[nom \"FRA\"]}");
  fiche_table(StrToSym("nation"))->inserer_ligne(fra);
  for (int i = 1; i <= n; ++i) {
    Alo* e = StrToAlo("{[nom \"T" + std::to_string(10000 + i) + "\"] [prenom \"P\"]}");
    put_prop(e, IntToEnt(i), StrToSym("serie"));
    put_prop(e, StrToSym("present"), StrToSym("presence"));
    put_prop(e, fra, StrToSym("nation1"));
    fiche_table(voc().tireur)->inserer_ligne(e);
  }
  const int poules = (n + 6) / 7;
  int cle = 1;
  auto ligne = [&](const char* classe, const std::string& texte) {
    Alo* r = StrToAlo(texte);
    put_prop(r, StrToSym(classe), sym_classe());
    put_prop(r, IntToEnt(cle++), sym_cle());
    fiche_table(StrToSym(classe))->ajouter_ligne_chargee(r);
  };
  ligne("tour_de_poules", "{[nombre_poules " + std::to_string(poules) + "]}");
  ligne("suite_tableaux",
        "{[nom a] [nomSy a] [critere_constitution classement_initial] [origines "
        "((classement_initial 1 256))] "
        "[LesTableaux (a256 a128 a64 a32 a16 a8 a4 a2)]}");
  for (int t = 256; t >= 2; t /= 2) {
    const std::string s = std::to_string(t);
    if (t > 2)
      ligne("description_tableau", "{[nom a" + s + "] [suite a] [taille " + s +
                                       "] [destination_vainqueurs a" + std::to_string(t / 2) +
                                       "] [groupe_clasmt_battus " + std::to_string(t / 2 + 1) +
                                       "] [rang_premier_battu " + std::to_string(t / 2 + 1) + "]}");
    else
      ligne("description_tableau",
            "{[nom a2] [suite a] [taille 2] [groupe_clasmt_vainqueur 1] [rang_premier_vainqueur 1] "
            "[groupe_clasmt_battus 2] [rang_premier_battu 2]}");
  }
  marquer_modifiee();
  pourquoi = "first save";
  if (!enregistrer_tout().empty()) return "";
  pourquoi = "composition";
  env.port.champs = {{std::to_string(poules)}, {"256"}};
  if (!fiche_poules::constitution2Click()) return "";
  pourquoi = "composition: " + std::to_string(nb_poules_tour(1)) + " pools";
  if (nb_poules_tour(1) != poules) return "";
  pourquoi = "bouts";
  if (!tirer_tous_les_bouts(1)) return "";
  pourquoi = "second save";
  if (!enregistrer_tout().empty()) return "";
  fermer();
  std::ofstream(dossier + "/pret") << "";
  return dossier;
}

// The files of the folder by name: their inode and change time (a file the save put in
// place by a rename has a new inode or, when the number was reused, a new change time) and
// their bytes.
struct Fichier {
  ino_t inode = 0;
  int64_t change = 0;
  std::string octets;
};
std::map<std::string, Fichier> contenu(const std::string& dossier) {
  std::map<std::string, Fichier> r;
  for (const auto& e : fs::directory_iterator(dossier))
    if (e.is_regular_file()) {
      struct stat st {};
      if (::stat(e.path().c_str(), &st) != 0) continue;
      std::ifstream f(e.path(), std::ios::binary);
      r[e.path().filename().string()] = {st.st_ino,
                                         st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec,
                                         std::string(std::istreambuf_iterator<char>(f), {})};
    }
  return r;
}

// The reference: each file written with open, write and close, in the same folder.
double ecrire_simplement(const std::string& dossier,
                         const std::map<std::string, std::string>& fichiers) {
  const auto t0 = std::chrono::steady_clock::now();
  for (const auto& [nom, octets] : fichiers) {
    const std::string chemin = dossier + "/ref-" + nom;
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    size_t fait = 0;
    while (fait < octets.size()) {
      const ssize_t w = ::write(fd, octets.data() + fait, octets.size() - fait);
      if (w <= 0) break;
      fait += static_cast<size_t>(w);
    }
    ::close(fd);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (const auto& f : fichiers) ::unlink((dossier + "/ref-" + f.first).c_str());
  return s;
}

// The durable reference: what a save that survives a stop needs at the least, by plain
// calls: each file written to a temporary file beside it and flushed to disk (fdatasync),
// all renamed over their names, then one flush of the folder. The save does that and
// writes a journal of the renames (flushed, removed after), so that the set is whole.
double ecrire_durablement(const std::string& dossier,
                          const std::map<std::string, std::string>& fichiers) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::pair<std::string, std::string>> renommages;
  for (const auto& [nom, octets] : fichiers) {
    const std::string chemin = dossier + "/ref-" + nom;
    const std::string temporaire = dossier + "/.ref-" + nom + ".tmp";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    size_t fait = 0;
    while (fait < octets.size()) {
      const ssize_t w = ::write(fd, octets.data() + fait, octets.size() - fait);
      if (w <= 0) break;
      fait += static_cast<size_t>(w);
    }
    ::fdatasync(fd);
    ::close(fd);
    renommages.emplace_back(temporaire, chemin);
  }
  for (const auto& [temporaire, chemin] : renommages) ::rename(temporaire.c_str(), chemin.c_str());
  if (const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (const auto& r : renommages) ::unlink(r.second.c_str());
  return s;
}

void BM_SauverToutApresCloture(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  Environnement& env = environnement();
  std::string pourquoi;
  const std::string avant = preparer_dossier(n, pourquoi);
  if (avant.empty()) {
    fermer();
    etat.SkipWithError(
        ("the folder could not be prepared: " + pourquoi + ": " + env.port.dernier).c_str());
    return;
  }
  const std::string dossier = (env.racine / ("essai" + std::to_string(n))).string();
  std::vector<double> projet, reference, reference_durable;
  double octets = 0, fichiers = 0, differents = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    std::error_code ec;
    fs::remove_all(dossier, ec);
    fs::create_directories(dossier);
    for (const auto& e : fs::directory_iterator(avant))
      if (e.is_regular_file() && e.path().filename() != "etat.txt")
        fs::copy_file(e.path(), fs::path(dossier) / e.path().filename());
    const auto ancien = contenu(dossier);
    if (!ouvrir(dossier) || !services_poules().cloturer_tour_poules(false)) {
      fermer();
      etat.SkipWithError("the round could not be closed");
      break;
    }
    etat.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const std::string rapport = enregistrer_tout();
    projet.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    etat.PauseTiming();
    if (!rapport.empty()) {
      fermer();
      etat.SkipWithError("the save-all failed");
      break;
    }
    // What the save wrote: every file put in place anew (changed or not), the lock apart.
    std::map<std::string, std::string> changes;
    for (auto& [nom, f] : contenu(dossier)) {
      auto it = ancien.find(nom);
      if (nom != "etat.txt" && nom.rfind(".", 0) != 0 &&
          (it == ancien.end() || it->second.inode != f.inode || it->second.change != f.change))
        changes[nom] = std::move(f.octets);
    }
    fichiers = static_cast<double>(changes.size());
    differents = 0;
    for (const auto& [nom, o] : changes)
      if (auto it = ancien.find(nom); it == ancien.end() || it->second.octets != o) ++differents;
    octets = 0;
    for (const auto& c : changes) octets += static_cast<double>(c.second.size());
    // The two references in turn, so that neither always runs first after the save.
    if (projet.size() % 2 == 0) {
      reference.push_back(ecrire_simplement(dossier, changes));
      reference_durable.push_back(ecrire_durablement(dossier, changes));
    } else {
      reference_durable.push_back(ecrire_durablement(dossier, changes));
      reference.push_back(ecrire_simplement(dossier, changes));
    }
    fermer();
    etat.ResumeTiming();
  }
  if (reference.empty()) return;
  const double p = mediane(projet) * 1000, r = mediane(reference) * 1000,
               d = mediane(reference_durable) * 1000;
  etat.counters["projet_ms"] = p;
  etat.counters["reference_ms"] = r;
  etat.counters["rapport"] = r > 0 ? p / r : 0;
  etat.counters["reference_durable_ms"] = d;
  etat.counters["rapport_durable"] = d > 0 ? p / d : 0;
  etat.counters["octets"] = octets;
  etat.counters["fichiers"] = fichiers;
  etat.counters["fichiers_changes"] = differents;
#ifdef NDEBUG
  // The figures in the message: the framework shows no counter of a run that failed.
  if (r > 0 && p / r > RAPPORT_MAX)
    etat.SkipWithError(("the save-all takes " + std::to_string(p / r) +
                        " times the plain writes of the same bytes (" + std::to_string(p) +
                        " ms against " + std::to_string(r) + " ms), above " +
                        std::to_string(RAPPORT_MAX) + "; " + std::to_string(d > 0 ? p / d : 0) +
                        " times the durable plain writes (" + std::to_string(d) + " ms); " +
                        std::to_string(static_cast<int>(fichiers)) + " files, " +
                        std::to_string(static_cast<int>(octets)) + " bytes")
                           .c_str());
#endif
}
BENCHMARK(BM_SauverToutApresCloture)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TOURS);

}  // namespace
}  // namespace valdore
