#include "pools/pool_store.h"

#include "base/console.h"
#include "base/number_helpers.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "pools/bout_order.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "services/web_services.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace valdore {

namespace {

// A cached pool (held by the cache) with its read times in milliseconds of the platform
// clock: last check and last real read of its file; and its round and number as they were
// when it was put in the cache, which find it without reading the properties of every pool.
struct EntreePoule {
  Alo* poule = nullptr;
  int64_t lu = 0;
  int64_t lu_vrai = 0;
  int tour = 0;
  int numero = 0;
};
std::vector<EntreePoule> cache;
bool sauvegarde_en_cours = false;

int64_t maintenant_ms() { return horloge().maintenant().en_millisecondes(); }

std::string nom_fichier_poule(int tour, int numero) {
  return "pouleT" + std::to_string(tour) + "P" + std::to_string(numero) + ".txt";
}

// Interned once: every access to a pool looks it up.
Symbole* cle_tour() {
  static Symbole* const c = sym("nutour");
  return c;
}
Symbole* cle_numero() {
  static Symbole* const c = sym("numero");
  return c;
}

std::vector<EntreePoule>::iterator trouver(int tour, int numero) {
  // What decides is the pool's own round and number. The ones noted in the cache find it
  // at once (a round's every pool is looked up in turn by the rankings: reading the
  // properties of every cached pool at each look-up made that quadratic); when they do not
  // hold any more, every pool is read as before.
  auto correspond = [&](const EntreePoule& e) {
    // The number first: it tells the pools of one round apart, where the round does not.
    return get_prop_entier(e.poule, cle_numero()) == numero &&
           get_prop_entier(e.poule, cle_tour()) == tour;
  };
  auto it = std::find_if(cache.begin(), cache.end(), [&](const EntreePoule& e) {
    return e.numero == numero && e.tour == tour;
  });
  if (it != cache.end() && correspond(*it)) return it;
  return std::find_if(cache.begin(), cache.end(), correspond);
}

void lacher(Alo* p) {
  if (!p) return;
  liberer_fichier_memoire(p);
  dereferencer(p);
}

// Puts the pool first in the cache in place of any pool of its round and number.
void placer(Alo* p, int tour, int numero, int64_t lu, int64_t lu_vrai) {
  incr_compte(p);
  auto it = trouver(tour, numero);
  if (it != cache.end()) {
    Alo* ancienne = it->poule;
    cache.erase(it);
    if (ancienne != p)
      lacher(ancienne);
    else
      decr_compte(p);
  }
  cache.insert(cache.begin(), EntreePoule{p, lu, lu_vrai, get_prop_entier(p, cle_tour()),
                                          get_prop_entier(p, cle_numero())});
}

// The keys of the pool read from its file replaced by entities.
void resoudre_cles_poule(Alo* p) {
  Alo* competiteurs = table_competiteurs();
  for (const char* cle : {"les_tir_cons", "les_tir_feuille", "statuts_de_grille"})
    if (consp(get_prop(p, sym(cle)))) resoudre_cles_table(get_prop(p, sym(cle)), competiteurs);
  if (consp(get_prop(p, sym("scores"))))
    resoudre_cles_liste(get_prop(p, sym("scores")), competiteurs);
  for (const char* cle : {"arbitre", "arbitreVideo"}) {
    Alo* v = get_prop(p, sym(cle));
    if (consp(v)) {
      resoudre_cles_table(v, sym("arbitre"));
    } else if (est_entier(v)) {
      Alo* travail = nullptr;
      int objets = 0, crees = 0;
      Alo* e = objet_de_cle(sym("arbitre"), travail, v, objets, crees, true);
      liberer_cellules(travail);
      rapport_entites_perdues(crees, objets, sym("arbitre"));
      put_prop(p, e, sym(cle));
    }
  }
  // Team pools: the fencers of the detailed relay results.
  for (Alo* l = get_prop(p, sym("grille_plus")); consp(l); l = cdr(l))
    for (Alo* c = car(l); consp(c); c = cdr(c))
      if (est_objet(car(c)) && consp(get_prop(car(c), sym("tireur"))))
        resoudre_cles_table(get_prop(car(c), sym("tireur")), sym("tireur"));
}

// The cell (i, j) of a grid given as a list of rows.
Alo* cellule_grille(Alo* grille, int i, int j) { return nieme(nieme(grille, i), j); }

void poser_cellule(Alo* grille, int i, int j, Alo* cellule) {
  Alo* rangee = nieme(grille, i);
  if (consp(rangee))
    set_nieme(rangee, j, cellule);
  else
    liberer(cellule);  // a grid with a missing row (a damaged file): the cell goes nowhere
}

int32_t cle_de(Alo* e) { return get_prop_entier(e, sym_cle()); }

// True when both sheets hold entities of the same keys in the same order.
bool memes_cles_meme_ordre(Alo* a, Alo* b) {
  if (longueur(a) != longueur(b)) return false;
  for (; consp(a); a = cdr(a), b = cdr(b))
    if (car(a) != car(b) && (cle_de(car(a)) == 0 || cle_de(car(a)) != cle_de(car(b)))) return false;
  return true;
}

// The place (from 1) of the entity of that key in the sheet; 0 when absent.
int place_par_cle(Alo* feuille, Alo* entite) {
  int i = 1;
  for (Alo* c = feuille; consp(c); c = cdr(c), ++i)
    if (car(c) == entite || (cle_de(entite) != 0 && cle_de(car(c)) == cle_de(entite))) return i;
  return 0;
}

// The pool that stands for one whose file could not be read: empty, never written.
Alo* poule_illisible_vide(int tour, int numero) {
  Objet* vide = creer_objet();
  put_prop(vide, IntToEnt(numero), sym("numero"));
  put_prop(vide, IntToEnt(tour), sym("nutour"));
  put_prop(vide, IntToEnt(0), sym("numSave"));
  put_prop(vide, IntToEnt(0), sym("numSaveCopie"));
  put_prop(vide, sym_vrai(), sym("illisible"));
  return vide;
}

// The key of the first competitor that stands twice in the pool's lists; empty when none.
std::string entite_en_double(Alo* p) {
  for (const char* cle : {"les_tir_cons", "les_tir_feuille"})
    for (Alo* c = get_prop(p, sym(cle)); consp(c); c = cdr(c))
      if (car(c))
        for (Alo* d = cdr(c); consp(d); d = cdr(d))
          if (car(d) == car(c)) {
            const int32_t k = est_objet(car(c)) ? cle_de(car(c)) : 0;
            return k != 0 ? std::to_string(k) : AloToTexte(car(c));
          }
  return std::string();
}

// The highest score a cell of a grid can hold (team relays go well beyond a bout's).
constexpr int SCORE_MAX = 999;

// What makes the object read from the file of pool `numero` no such pool: an object of
// another kind (an entity, a table), another pool's number (the round is the file's own), a grid
// that is not one row and one column per competitor of the sheet, a score out of range.
// Empty when it is sound.
std::string defaut_poule(Alo* p, int numero) {
  Alo* classe = get_prop(p, sym_classe());
  Alo* feuille = get_prop(p, sym("les_tir_feuille"));
  Alo* cons_ = get_prop(p, sym("les_tir_cons"));
  if (classe || get_prop(p, sym("les_matches")) || (!consp(feuille) && !consp(cons_)) ||
      (feuille && !consp(feuille)) || (cons_ && !consp(cons_)))
    return message_args("fic_raison_pas_poule",
                        {StrToChaine(classe ? AloToTexte(classe) : std::string("?"))});
  auto attendu = [&](const char* cle, int valeur) -> std::string {
    Alo* v = get_prop(p, sym(cle));
    if (!v || (est_entier(v) && EntToInt(v) == valeur)) return std::string();
    return message_args("fic_raison_attendu",
                        {StrToChaine(std::string(cle) + " " + AloToTexte(v)), IntToEnt(valeur)});
  };
  if (std::string r = attendu("numero", numero); !r.empty()) return r;
  Alo* grille = get_prop(p, sym("grille"));
  if (!grille) return std::string();
  const int n = longueur(consp(feuille) ? feuille : cons_);
  bool forme = consp(grille) && longueur(grille) == n;
  for (Alo* r = grille; forme && consp(r); r = cdr(r))
    forme = consp(car(r)) && longueur(car(r)) == n;
  if (!forme)
    return message_args("fic_raison_grille",
                        {IntToEnt(consp(grille) ? longueur(grille) : 0), IntToEnt(n)});
  for (Alo* r = grille; consp(r); r = cdr(r))
    for (Alo* c = car(r); consp(c); c = cdr(c)) {
      Alo* score = consp(car(c)) ? nieme(car(c), 1) : nullptr;
      if (score && (!est_entier(score) || EntToInt(score) < 0 || EntToInt(score) > SCORE_MAX))
        return message_args("fic_raison_score", {StrToChaine(AloToTexte(score))});
    }
  return std::string();
}

// The most pools a round can have: one per competitor of the table (a round needs at
// least one competitor a pool), and never more than this bound.
constexpr int POULES_MAX = 10000;

}  // namespace

void resoudre_cles_poule_recue(Alo* p) { resoudre_cles_poule(p); }

// ---------------------------------------------------------------------------------------
// The pool object

Alo* grille_poule(Alo* p) {
  Alo* g = get_prop(p, sym("grille"));
  if (g) return g;
  const int n = longueur(get_prop(p, sym("les_tir_feuille")));
  Alo* grille = nullptr;
  for (int i = n - 1; i >= 0; --i) {
    Alo* rangee = nullptr;
    for (int j = n - 1; j >= 0; --j)
      rangee = cons(i == j ? cons(sym("***"), nullptr) : liste2(nullptr, nullptr), rangee);
    grille = cons(rangee, grille);
  }
  put_prop(p, grille, sym("grille"));
  return grille;
}

Alo* cellule_poule(Alo* p, int i, int j) { return cellule_grille(grille_poule(p), i, j); }

Alo* poule(int tour, int numero, Alo* entites, bool demander_pistes, char dedoublement,
           Alo* ordre_fourni, Alo* precedente, bool cas_speciaux) {
  Objet* p = creer_objet();
  put_prop(p, IntToEnt(tour), sym("nutour"));
  put_prop(p, IntToEnt(numero), sym("numero"));
  put_prop(p, copylist(entites), sym("les_tir_cons"));
  put_prop(p, IntToEnt(0), sym("numSave"));
  put_prop(p, IntToEnt(0), sym("numSaveCopie"));
  choisir_ordre_des_matches(tour_de_poules_formule(tour), numero, p, nb_ordres_poule(precedente),
                            demander_pistes, dedoublement, ordre_fourni, cas_speciaux);
  if (precedente)
    for (const char* cle : {"arbitre", "piste_no", "heure"}) copier_prop(precedente, sym(cle), p);
  if (longueur(entites) == 1) calcule_poule(p, tour_de_poules_formule(tour), false);
  return p;
}

// ---------------------------------------------------------------------------------------
// The cache

Alo* poule_en_cache(int tour, int numero) {
  auto it = trouver(tour, numero);
  return it == cache.end() ? nullptr : it->poule;
}

void mettre_poule_cache(int tour, int numero, Alo* p) {
  const int64_t t = maintenant_ms();
  placer(p, tour, numero, t, t);
}

void oter_poule_cache(int tour, int numero) {
  auto it = trouver(tour, numero);
  if (it == cache.end()) return;
  Alo* p = it->poule;
  cache.erase(it);
  lacher(p);
}

void vider_poules() {
  std::vector<EntreePoule> tous;
  tous.swap(cache);
  for (auto& e : tous) lacher(e.poule);
}

int nb_poules_en_cache() { return static_cast<int>(cache.size()); }

std::vector<Alo*> poules_du_cache() {
  std::vector<Alo*> v;
  v.reserve(cache.size());
  for (const EntreePoule& e : cache) v.push_back(e.poule);
  return v;
}

void oublier_lectures_poules() {
  // Far enough in the past that every delay has run, with no overflow in the difference.
  for (EntreePoule& e : cache) e.lu = std::numeric_limits<int64_t>::min() / 4;
}

bool poule_illisible(Alo* p) { return get_prop(p, sym("illisible")) != nullptr; }

// ---------------------------------------------------------------------------------------
// Reading

Alo* lire_poule(int tour, int numero, const std::string& chemin, bool& lu, int essais) {
  lu = false;
  raison_illisible().clear();
  Alo* v = nullptr;
  TMemoryFile* mf = nullptr;
  // Only a regular file is read, and a missing one is not tried again: waiting would not
  // make it appear, and a count of pools read from a file must not turn into waits.
  const PresenceFichier presence = presence_fichier(chemin);
  if (presence != PresenceFichier::fichier) {
    essais = 0;
    if (presence == PresenceFichier::autre)
      raison_illisible() = raison_fichier("fic_raison_pas_fichier");
  } else if (const std::optional<std::string> octets = lire_fichier(chemin)) {
    // A line beyond reason is never parsed (no pool file is written with one).
    raison_illisible() = raison_ligne_trop_longue(*octets);
    if (!raison_illisible().empty()) essais = 0;
  }
  for (int essai = 1; essai <= essais && !v; ++essai) {
    TMemoryFile::Liberer(mf);
    mf = TMemoryFile::CreateMode(chemin, '1');
    try {
      if (mf->Charger(false)) v = lire(*mf);
    } catch (...) {
      v = nullptr;
    }
    if (v && !est_objet(v)) {
      // Anything but an object is no pool (a symbol or number is never freed: drop it).
      liberer(v);
      v = nullptr;
    }
    if (!v && essai < essais) attendre_ms(50);
  }
  if (!v) {
    TMemoryFile::Liberer(mf);
    return poule_illisible_vide(tour, numero);
  }
  lu = true;
  put_prop(v, IntToEnt(tour), sym("nutour"));
  put_prop(v, IntToEnt(0), sym("numSave"));
  put_prop(v, IntToEnt(0), sym("numSaveCopie"));
  put_prop(v, IntToEnt(0), sym("preparation"));
  // The lines just read (the reader leaves them as they are) are what an unchanged pool
  // writes back.
  put_prop(v, mf, sym("MemoryFile"));
  resoudre_cles_poule(v);
  // A pool that lists one competitor twice cannot be fenced or ranked, nor can what is not
  // this pool: it is refused as a damaged file, and its file is left as it is.
  const std::string double_ = entite_en_double(v);
  std::string defaut = double_.empty() ? defaut_poule(v, numero) : std::string();
  if (!double_.empty()) {
    Alo* cle = StrToChaine(double_);
    defaut = message("fic_raison_double", cle);
    liberer(cle);
  }
  if (!defaut.empty()) {
    lu = false;
    raison_illisible() = defaut;
    liberer_fichier_memoire(v);
    liberer(v);
    return poule_illisible_vide(tour, numero);
  }
  return v;
}

std::string& raison_illisible() {
  static std::string r;
  return r;
}

Alo* chercher_poule(int tour, int numero, bool frais, const std::string& appelant) {
  auto it = trouver(tour, numero);
  if (ouvertDuReseau()) return it == cache.end() ? nullptr : it->poule;
  // The path is made only when the file is read: the main station answers from its cache.
  auto chemin = [&] {
    return joindre_chemin(dossier_competition_poules(), nom_fichier_poule(tour, numero));
  };
  if (!estAuxiliaireOuDiapo()) {
    if (it == cache.end()) {
      erreur_console("get_poule, principal (" + appelant + "), poule absente du cache : pouleT" +
                     std::to_string(tour) + "P" + std::to_string(numero));
      return nullptr;
    }
    if (!poule_illisible(it->poule)) return it->poule;
    // An unreadable pool is read again on every access until its file reads (one try, so
    // that an access never waits).
    bool lu = false;
    Alo* p = lire_poule(tour, numero, chemin(), lu, 1);
    if (!lu) {
      liberer(p);
      return it->poule;
    }
    oublier_fichier_refuse(chemin());
    mettre_poule_cache(tour, numero, p);
    return p;
  }
  const int64_t maintenant = maintenant_ms();
  if (it != cache.end() && !poule_illisible(it->poule) &&
      maintenant - it->lu < (frais ? 3000 : 20000) && maintenant - it->lu_vrai < 60000)
    return it->poule;
  if (!fichier_existe(chemin())) return nullptr;
  bool lu = false;
  Alo* p = lire_poule(tour, numero, chemin(), lu);
  if (!lu) {
    // The copy held here stays until the file reads again, tried at the next due check.
    liberer(p);
    if (it == cache.end()) return nullptr;
    it->lu = maintenant;
    return it->poule;
  }
  Alo* ancienne = it == cache.end() ? nullptr : it->poule;
  if (ancienne && mode_auxiliaire()) {
    Alo* bouts = services_reseau().matchs_non_acquittes_poule(tour, numero);
    copier_matchs_non_acquittes(ancienne, p, bouts);
    liberer(bouts);
  }
  placer(p, tour, numero, maintenant, maintenant);
  return p;
}

Alo* get_poule(int tour, int numero, const std::string& appelant) {
  if (ouvertDuReseau()) return poule_en_cache(tour, numero);
  return chercher_poule(tour, numero, false, appelant + " get_poule");
}

void copier_matchs_non_acquittes(Alo* ancienne, Alo* nouvelle, Alo* bouts) {
  if (!consp(bouts)) return;
  Alo* feuille_a = get_prop(ancienne, sym("les_tir_feuille"));
  Alo* feuille_n = get_prop(nouvelle, sym("les_tir_feuille"));
  Alo* grille_a = grille_poule(ancienne);
  Alo* grille_n = grille_poule(nouvelle);
  const bool memes = memes_cles_meme_ordre(feuille_a, feuille_n);
  for (Alo* c = bouts; consp(c); c = cdr(c)) {
    const int i = EntToInt(caar(c)), j = EntToInt(cadr(car(c)));
    int ni = i, nj = j;
    if (!memes) {
      Alo* ei = nieme(feuille_a, i - 1);
      Alo* ej = nieme(feuille_a, j - 1);
      ni = ei ? place_par_cle(feuille_n, ei) : 0;
      nj = ej ? place_par_cle(feuille_n, ej) : 0;
    }
    if (i < 1 || j < 1 || ni < 1 || nj < 1 || i == j) {
      erreur_console("ERROR MAJ_poule_avec_matchs_termines, bout " + std::to_string(i) + "-" +
                     std::to_string(j) + " of pouleT" + get_prop_texte(ancienne, sym("nutour")) +
                     "P" + get_prop_texte(ancienne, sym("numero")) +
                     " dropped: its fencers are not in the pool read again");
      continue;
    }
    poser_cellule(grille_n, ni - 1, nj - 1, copylist(cellule_grille(grille_a, i - 1, j - 1)));
    poser_cellule(grille_n, nj - 1, ni - 1, copylist(cellule_grille(grille_a, j - 1, i - 1)));
  }
}

bool charger_poules() {
  Symbole* etat = etat_phase();
  if (etat == sym("debut") || nb_tours_poules_formule() == 0) return true;
  int k = 0;
  if (etat == sym("poules"))
    k = etape_phase() == sym("constitution") ? tour_phase() - 1 : tour_phase();
  else
    k = nb_tours_poules_formule();
  bool ok = true;
  // The round and the counts come from files: bounded by the rounds of the formula and by
  // the competitors of the table, so that a damaged count is refused rather than walked.
  if (k > nb_tours_poules_formule()) {
    erreur_console("ERROR E05 round " + std::to_string(k) + " beyond the " +
                   std::to_string(nb_tours_poules_formule()) + " rounds of the formula");
    noter_fichier_refuse(
        joindre_chemin(dossier_competition_poules(), nom_fichier_principal().substr(1)),
        "nutour " + std::to_string(k));
    k = nb_tours_poules_formule();
    ok = false;
  }
  const int plafond = std::min(POULES_MAX, std::max(1, nb_entites(table_competiteurs())));
  for (int i = 1; i <= k; ++i) {
    const int n = nb_poules_tour_formule(i);
    if (n < 0 || n > plafond) {
      const std::string fichier =
          joindre_chemin(dossier_competition_poules(), "tour_de_poules.txt");
      erreur_console("ERROR E05 " + fichier + ": round " + std::to_string(i) + ", nombre_poules " +
                     std::to_string(n) + " (at most " + std::to_string(plafond) + ")");
      noter_fichier_refuse(fichier,
                           "round " + std::to_string(i) + ": nombre_poules " + std::to_string(n));
      ok = false;
      continue;
    }
    for (int p = 1; p <= n; ++p) {
      const std::string chemin =
          joindre_chemin(dossier_competition_poules(), nom_fichier_poule(i, p));
      bool lu = false;
      Alo* objet = lire_poule(i, p, chemin, lu);
      mettre_poule_cache(i, p, objet);
      if (!lu) {
        ok = false;
        signaler_fichier_illisible(chemin, raison_illisible());
        noter_fichier_refuse(chemin, presence_fichier(chemin) == PresenceFichier::absent
                                         ? raison_presence(chemin)
                                         : raison_illisible());
      }
    }
  }
  return ok;
}

// ---------------------------------------------------------------------------------------
// Marking and saving

bool& poules_modifiees() {
  static bool b = false;
  return b;
}
bool& poules_modifiees_web() {
  static bool b = false;
  return b;
}

void marquer_modifie(Alo* objet, const std::string& appelant) {
  (void)appelant;
  if (estAuxiliaireOuDiapo() || !est_objet(objet)) return;
  put_prop(objet, services_reseau().new_date_OED(), sym("date_OED"));
  poules_modifiees() = true;
  poules_modifiees_web() = true;
  put_prop(objet, IntToEnt(1), sym("preparation"));
  for (const char* cle : {"numSave", "numSaveCopie"})
    if (get_prop_entier(objet, sym(cle)) == 0) put_prop(objet, IntToEnt(1), sym(cle));
}

void marquer_objets_a_sauver(Alo* objets, bool raz, const std::string& appelant) {
  for (Alo* c = objets; consp(c); c = cdr(c)) {
    if (raz) {
      put_prop(car(c), IntToEnt(0), sym("numSave"));
      put_prop(car(c), IntToEnt(0), sym("numSaveCopie"));
    }
    services_reseau().maj_compteur_OED(get_prop(car(c), sym("date_OED")), appelant);
  }
}

bool sauver_poules() {
  if (estAuxiliaireOuDiapo()) return true;
  if (sauvegarde_en_cours) {
    console_log("Collision in poule saving, will be done later");
    return false;
  }
  sauvegarde_en_cours = true;
  bool tout = true;
  try {
    // A copy of the list: saving may replace pools of the cache.
    std::vector<Alo*> poules;
    for (auto& e : cache) poules.push_back(e.poule);
    static Symbole* const cle_num = sym("numSave");
    static Symbole* const cle_copie = sym("numSaveCopie");
    for (Alo* p : poules) {
      // A pool with nothing to save is passed over on its counters alone (after a round is
      // closed, hundreds of them): the rest of its properties is not looked through.
      const bool a_sauver = get_prop_entier(p, cle_num) > 0;
      const bool copie = copie_poules_active() && get_prop_entier(p, cle_copie) > 0;
      if (!a_sauver && !copie) continue;
      if (poule_illisible(p)) {
        // Its content is not the file's: writing it would destroy the real pool.
        if (a_sauver) tout = false;
        continue;
      }
      if (a_sauver) sauver_et_diffuser(true, p, dossier_competition_poules(), 0);
      // Read again: the first save may have changed the counters.
      if (copie_poules_active() && get_prop_entier(p, cle_copie) > 0)
        sauver_et_diffuser(true, p, dossier_copie_poules(), 1);
      if (get_prop_entier(p, cle_num) >= 1) tout = false;
    }
  } catch (...) {
    tout = false;
  }
  sauvegarde_en_cours = false;
  return tout;
}

bool verifier_sauvegarde_poules(const std::string& dossier) {
  for (auto& e : cache) {
    if (poule_illisible(e.poule)) continue;
    std::string nom;
    if (!sauver_poule_ou_tableau(true, e.poule, dossier, nom)) return false;
  }
  return true;
}

void oter_poules_des_tours(int n, bool garder_classement_entree) {
  std::vector<EntreePoule> gardees;
  std::vector<Alo*> otees;
  for (auto& e : cache) {
    if (get_prop_entier(e.poule, sym("nutour")) >= n)
      otees.push_back(e.poule);
    else
      gardees.push_back(e);
  }
  cache.swap(gardees);
  // The web service's copy loses these pools at its next upload.
  if (!mode_auxiliaire() && !ouvert_internet())
    for (Alo* p : otees)
      services_web().noter_poule_abandonnee(get_prop_entier(p, sym("nutour")),
                                            get_prop_entier(p, sym("numero")));
  for (Alo* p : otees) lacher(p);
  std::vector<std::string> noms;
  for (Alo* c = classements_en_memoire(); consp(c); c = cdr(c))
    noms.push_back(AloToTexte(get_prop(car(c), sym_nom())));
  auto numero_apres = [](const std::string& nom, const std::string& debut, int& k) {
    if (nom.rfind(debut, 0) != 0) return false;
    const std::string reste = nom.substr(debut.size());
    if (reste.empty() || reste.find_first_not_of("0123456789") != std::string::npos) return false;
    k = std::stoi(reste);
    return true;
  };
  for (const std::string& nom : noms) {
    int k = 0;
    bool oter = nom == "clas_fin_poules" || nom == "claspou_prov" || nom == "clas_gene";
    if (numero_apres(nom, "claspou_init_", k)) oter = k >= (garder_classement_entree ? n + 1 : n);
    if (numero_apres(nom, "claspou_fin_", k)) oter = k >= n;
    if (oter) oter_classement_cache(nom);
  }
}

// ---------------------------------------------------------------------------------------
// Queries

int numero_match_poule(Alo* p, int i, int j) {
  Alo* ordre = ordre_des_matches_de(p, "*");
  int r = 0, numero = 1;
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c), ++numero) {
    const int a = EntToInt(car(c)), b = EntToInt(cadr(c));
    if ((a == i && b == j) || (a == j && b == i)) {
      r = numero;
      break;
    }
  }
  liberer(ordre);
  return r;
}

std::string code_resultat_bout(Alo* p, int i, int j, std::string& statut_i, std::string& statut_j) {
  Alo* feuille = get_prop(p, sym("les_tir_feuille"));
  Alo* ci = cellule_poule(p, i, j);
  Alo* cj = cellule_poule(p, j, i);
  auto statut = [&](Alo* cellule, Alo* entite) -> std::string {
    Alo* sy = car(cellule);
    if (sy == sym("a") && get_prop(entite, sym("medical")) == sym("oui")) return "m";
    if (sy == sym("a") || sy == sym("z") || sy == sym("f")) return texte_atome(sy);
    return "";
  };
  statut_i = statut(ci, nieme(feuille, i));
  statut_j = statut(cj, nieme(feuille, j));
  auto victoire = [](Alo* cellule) { return car(cellule) == sym("v") || car(cellule) == sym("w"); };
  if (!statut_i.empty() && !statut_j.empty()) return "3";
  if (victoire(ci) || !statut_j.empty()) return "1";
  if (victoire(cj) || !statut_i.empty()) return "2";
  if (cadr(ci) || cadr(cj)) return "0";
  return "i";
}

void ecrire_matchs_xml(Alo* p, bool tous, int numero_poule, int i, int j) {
  const int n = longueur(get_prop(p, sym("les_tir_feuille")));
  const int tour = get_prop_entier(p, sym("nutour"));
  ServicesReseau& reseau = services_reseau();
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      if (tous) {
        if (!car(cellule_poule(p, a, b)) || !car(cellule_poule(p, b, a))) continue;
      } else if (!((a + 1 == i && b + 1 == j) || (a + 1 == j && b + 1 == i))) {
        continue;
      }
      std::string statut_a, statut_b;
      const std::string code = code_resultat_bout(p, a, b, statut_a, statut_b);
      const std::string element = reseau.match_en_xml(
          p, numero_match_poule(p, a + 1, b + 1), a + 1, b + 1, cellule_poule(p, a, b),
          cellule_poule(p, b, a), statut_a, statut_b, code);
      if (element.empty()) continue;
      const std::string document =
          reseau.entete_xml_rivirer("Matches") + element + reseau.fin_xml_rivirer("Matches");
      reseau.envoyer_resultat_au_principal(document);
      // Every result, decided or not, waits for its acknowledgement: a result cleared or
      // put back in progress must reach the main computer as surely as a decided one, and
      // it replaces the bout's older document.
      if (reseau.envoi_resultats_udp()) {
        reseau.oter_non_acquitte_places(tour, numero_poule, a + 1, b + 1);
        reseau.ajouter_non_acquitte(document);
      }
    }
}

int nb_poules_courant() {
  if (!phase_poules()) return 0;
  if (estAuxiliaireOuDiapo()) {
    if (etape_phase() == sym("constitution")) return 0;
    if (ouvertDuReseau()) {
      const int n = get_prop_entier(formule_des_poules(), sym("nombre_poules"));
      if (n != 0) return n;
    }
  }
  return nb_poules_tour_formule(tour_phase());
}

Alo* nb_sans_piste_heure_arbi_resu(int tour) {
  int sans_piste = 0, sans_heure = 0, sans_resultat = 0;
  const int n = nb_poules_tour_formule(tour);
  for (int i = 1; i <= n; ++i) {
    Alo* p = poule_en_cache(tour, i);
    if (!p) continue;
    Alo* complete = get_prop(p, sym("complete"));
    if (!p || (complete && AloToBool(complete))) continue;
    if (get_prop_texte(p, sym("piste_no")).empty()) ++sans_piste;
    if (!get_prop(p, sym("heure"))) ++sans_heure;
    if (get_prop_entier(p, sym("plein")) == 0) ++sans_resultat;
  }
  return cons(
      IntToEnt(sans_piste),
      cons(IntToEnt(sans_heure), cons(IntToEnt(0), cons(IntToEnt(sans_resultat), nullptr))));
}

}  // namespace valdore
