/*
 * Keeps the tables in memory and in step with their files. A request by name looks in the cache
 * first, then reads the file if the station's role calls for it, and creates the table from its
 * description when no file exists. After a change, tableau_modifie marks the table, and
 * sauver_tableaux_modifies later writes what is marked. Entity keys read from a file are turned
 * into entities before the table is used. Names whose file could not be read are remembered so
 * that saving does not write over them.
 */
#include "tables/table_store.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "base/run_log.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "services/network_services.h"
#include "tables/formula_access.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

namespace valdore {

namespace {

// The cached tables, newest first; each holds one count on its object.
std::vector<Alo*>& cache() {
  static std::vector<Alo*> c;
  return c;
}

// Names (lower case) of tables whose existing file could not be read.
std::set<std::string>& illisibles() {
  static std::set<std::string> s;
  return s;
}

// Set during a save, so that a second save started meanwhile gives up and reports false.
bool sauvegarde_en_cours = false;

std::string cle_nom(Alo* nom) { return minuscules(AloToTexte(nom)); }

// Days as a real number: 43200000 milliseconds give 0.5.
double maintenant_jours() {
  return static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
}

// Turns a stored time in days back into an age in seconds: a difference of 0.5 gives 43200.
double secondes_depuis(Alo* tableau, Symbole* cle) {
  return (maintenant_jours() - DecToReal(get_prop(tableau, cle))) * 86400.0;
}

// The error code form is used so that a file system error answers false instead of throwing.
bool fichier_present(const std::string& chemin) {
  std::error_code ec;
  return !chemin.empty() && std::filesystem::is_regular_file(chemin, ec);
}

// An integer key in a list position resolved into its entity.
void resoudre_position(Alo* liste, int position, Alo* classe, Alo*& travail, int& objets,
                       int& crees) {
  // A place already holding an entity, or nil, is left alone, so resolving twice does no harm. A
  // key that finds no entity stays as it is.
  Alo* v = nieme(liste, position);
  if (!est_entier(v)) return;
  if (Alo* e = objet_de_cle(classe, travail, v, objets, crees, true)) poser(liste, position, e);
}

// Accepts one key or a list of keys; in a list, the cells are changed in place.
void resoudre_prop(Alo* objet, Symbole* cle, Alo* classe, Alo*& travail, int& objets, int& crees) {
  Alo* v = get_prop(objet, cle);
  if (est_entier(v)) {
    if (Alo* e = objet_de_cle(classe, travail, v, objets, crees, true)) put_prop(objet, e, cle);
  } else if (consp(v)) {
    for (Alo* c = v; c; c = cdr(c))
      if (est_entier(car(c)))
        if (Alo* e = objet_de_cle(classe, travail, car(c), objets, crees, true)) rplaca(c, e);
  }
}

// The class decides where a key is looked up: competitors for places, winners and byes, referees
// for the officials, and tireur for the team line-ups. The working list and both counters run
// through the whole table, so the working list is freed, and the lost entities reported, only at
// the end.
void resoudre_cles_tableau(Alo* t) {
  Alo* classe = table_competiteurs();
  Alo* arbitres = StrToSym("arbitre");
  Alo* tireurs = StrToSym("tireur");
  int objets = 0, crees = 0;
  Alo* travail = nullptr;
  if (Alo* l = get_prop(t, TSYM(les_tir))) resoudre_cles_liste_simple(l, classe, objets, crees);
  for (Alo* c = get_prop(t, TSYM(exempte)); c; c = cdr(c))
    resoudre_position(car(c), 2, classe, travail, objets, crees);
  for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
    Alo* m = car(c);
    Alo* l = liste_match(m);
    for (int p : {M_TIREUR1, M_TIREUR2, M_VAINQUEUR})
      resoudre_position(l, p, classe, travail, objets, crees);
    for (Symbole* k : {TSYM(arbitre), TSYM(arbitreVideo), TSYM(arbitres_assauts)})
      if (get_prop(m, k)) resoudre_prop(m, k, arbitres, travail, objets, crees);
    // The property holds one list for each team, hence the two levels.
    for (Alo* e = get_prop(m, TSYM(tireur)); e; e = cdr(e))
      if (consp(car(e))) {
        for (Alo* f = car(e); f; f = cdr(f))
          if (est_entier(car(f)))
            if (Alo* x = objet_de_cle(tireurs, travail, car(f), objets, crees, true)) rplaca(f, x);
      }
  }
  liberer_cellules(travail);
  rapport_entites_perdues(crees, objets, classe);
}

// Two separate marks: numSave for the competition's folder and numSaveCopie for the copy folder,
// so that one can be written while the other still waits.
void ecrire_marque_modifiee(Alo* t) {
  put_prop(t, IntToEnt(1), TSYM(numSave));
  put_prop(t, IntToEnt(1), TSYM(numSaveCopie));
  put_prop(t, services_reseau().new_date_OED(), TSYM(date_OED));
  put_prop(t, sym_vrai(), TSYM(ModifWeb));
}

// The maximum age of a cached table on a station that follows the main computer's files.
int age_de_relecture(Alo* t, int age) {
  // A short age asked by the caller, or a finished table, is kept as it is. With 300 asked, a
  // table in preparation or in progress gives 10; an empty one gives 30 when no active table
  // precedes it, 10 when the preceding one is not cached or shows signs of progress, and otherwise
  // 300.
  if (age < 100 || get_prop(t, TSYM(etat)) == TSYM(termine)) return age;
  Alo* etat = get_prop(t, TSYM(etat));
  if (etat == TSYM(preparation) || etat == TSYM(en_cours)) return 10;
  if (etat == TSYM(vide) || !etat) {
    Alo* precedent = tableau_actif_precedent(get_prop(t, sym_nom()));
    if (!precedent) return 30;
    Alo* p = tableau_en_cache(precedent);
    if (!p) return 10;
    Alo* plein = get_prop(p, TSYM(plein));
    if (plein && EntToInt(plein) > 0) return 10;
    Alo* ep = get_prop(p, TSYM(etat));
    if (!plein && ep != TSYM(vide) && ep != TSYM(preparation)) return 10;
  }
  return age;
}

// Matches are numbered from 1, so the counter rises before each call.
void propager_depuis(Alo* source) {
  if (!source) return;
  int n = 0;
  for (Alo* c = matches_tableau(source); c; c = cdr(c)) propage_resultat(source, ++n, false);
}

}  // namespace

void resoudre_cles_tableau_recu(Alo* t) { resoudre_cles_tableau(t); }

// Empty when there is no folder, or when the name cannot form a path inside it.
// relire_tous_tableaux tells the two apart by testing the folder.
std::string chemin_fichier_tableau(Alo* nom, const std::string& dossier) {
  if (dossier.empty()) return std::string();
  try {
    return chemin_dans(dossier, "tableau" + nom_majuscule(nom) + ".txt");
  } catch (...) {
    return std::string();
  }
}

Alo* tableau_en_cache(Alo* nom) {
  if (!nom) return nullptr;
  for (Alo* t : cache()) {
    if (!est_objet(t)) {
      dvpt("le tableau du cache n'est pas un objet");
      continue;
    }
    if (memes_noms(get_prop(t, sym_nom()), nom)) return t;
  }
  return nullptr;
}

const std::vector<Alo*>& cache_tableaux() { return cache(); }

// The cache takes one count on the table. Another object of the same name is taken out and
// released, so a pointer to it must not be used afterwards. If this same object is already cached,
// its earlier count is given back: from 1 it goes to 2, then returns to 1. The table ends at the
// front in both cases.
void mettre_tableau_en_cache(Alo* tableau) {
  if (!est_objet(tableau)) return;
  incr_compte(tableau);
  Alo* nom = get_prop(tableau, sym_nom());
  for (auto it = cache().begin(); it != cache().end(); ++it)
    if (*it != tableau && memes_noms(get_prop(*it, sym_nom()), nom)) {
      Alo* ancien = *it;
      cache().erase(it);
      liberer_fichier_memoire(ancien);
      dereferencer(ancien);
      // The erase has invalidated the iterator, so the loop must stop here.
      break;
    }
  for (auto it = cache().begin(); it != cache().end(); ++it)
    if (*it == tableau) {
      cache().erase(it);
      decr_compte(tableau);
      break;
    }
  cache().insert(cache().begin(), tableau);
}

void oter_tableau_du_cache(Alo* nom) {
  for (auto it = cache().begin(); it != cache().end(); ++it)
    if (memes_noms(get_prop(*it, sym_nom()), nom)) {
      Alo* t = *it;
      cache().erase(it);
      liberer_fichier_memoire(t);
      dereferencer(t);
      return;
    }
}

// The cache is emptied by the swap before any object is released, so a lookup made during the
// release cannot return a table that is going away. The unreadable names are forgotten as well.
void vider_objets_tableaux() {
  std::vector<Alo*> tous;
  tous.swap(cache());
  for (Alo* t : tous) {
    liberer_fichier_memoire(t);
    dereferencer(t);
  }
  illisibles().clear();
}

bool tableau_illisible(Alo* nom) { return illisibles().count(cle_nom(nom)) > 0; }

// A nil result has two meanings: with illisible false the file is missing and a new table may be
// made; with illisible true something is there that could not be read and must be kept. The table
// returned is not yet cached.
Alo* lire_fichier_tableau(Alo* nom, bool relire, bool reessayer, bool& illisible) {
  illisible = false;
  const std::string chemin = chemin_fichier_tableau(nom, crochets_tableaux().dossier_competition());
  if (!fichier_present(chemin)) {
    // Something of that name that is not a file (a folder, a FIFO) is unreadable, not
    // missing: it is never opened, and never replaced by an empty table.
    if (!chemin.empty() && presence_fichier(chemin) == PresenceFichier::autre) {
      illisible = true;
      illisibles().insert(cle_nom(nom));
    }
    return nullptr;
  }
  Alo* t = nullptr;
  // Three tries, 50 milliseconds apart, for a first reading that asks for them; a second reading
  // of a cached table gets one, as the old object can still serve.
  int essais = reessayer && !relire ? 3 : 1;
  // A line beyond reason is never parsed: the file is unreadable.
  if (const std::optional<std::string> octets = lire_fichier(chemin);
      octets && !raison_ligne_trop_longue(*octets).empty())
    essais = 0;
  for (int i = 0; i < essais && !t; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    t = lire_fichier_alo(chemin);
    if (t && !est_objet(t)) {
      liberer(t);
      t = nullptr;
    }
  }
  // A file whose content names another table is treated as unreadable too.
  if (!t || !memes_noms(get_prop(t, sym_nom()), nom)) {
    if (t) liberer(t);
    illisible = true;
    illisibles().insert(cle_nom(nom));
    return nullptr;
  }
  // A good reading lifts the mark, so the table can be saved again.
  illisibles().erase(cle_nom(nom));
  // What comes from the file has nothing to save until tableau_modifie marks it.
  put_prop(t, IntToEnt(0), TSYM(numSave));
  put_prop(t, IntToEnt(0), TSYM(numSaveCopie));
  put_prop(t, nouveau_decimal(maintenant_jours()), TSYM(readTime));
  put_prop(t, nouveau_decimal(maintenant_jours()), TSYM(readTimeVrai));
  resoudre_cles_tableau(t);
  return t;
}

Alo* lire_fichier_tableau(Alo* nom, bool relire, bool reessayer) {
  bool illisible = false;
  return lire_fichier_tableau(nom, relire, reessayer, illisible);
}

// Goes on after a failure so that each refused file is noted, not just the first. With no series
// there is nothing to read and the answer is true.
bool relire_tous_tableaux() {
  if (nb_suites_tableaux() == 0) return true;
  bool ok = true;
  const std::string dossier = crochets_tableaux().dossier_competition();
  for (Alo* nom : tableaux_actifs()) {
    bool illisible = false;
    Alo* t = lire_fichier_tableau(nom, false, true, illisible);
    if (t) {
      mettre_tableau_en_cache(t);
      crochets_tableaux().creer_matchs_gen_tableau(t, -1);
      continue;
    }
    const std::string chemin = chemin_fichier_tableau(nom, dossier);
    if (chemin.empty() && !dossier.empty()) {
      // A table name of the main file that leaves the folder: the main file is refused.
      noter_fichier_refuse(joindre_chemin(dossier, nom_fichier_principal().substr(1)),
                           message_args("fic_raison_hors_dossier", {StrToChaine(AloToTexte(nom))}));
      ok = false;
      continue;
    }
    // A damaged file is refused by name in every phase; a missing one only matters once
    // the tables have begun.
    if (illisible) noter_fichier_refuse(chemin, raison_presence(chemin));
    // Before the tables have begun, a table that could not be read does not make the result false.
    if (avant_tableaux()) continue;
    signaler_fichier_illisible(chemin);
    // An unreadable file was already noted above; this adds the missing one.
    if (!illisible) noter_fichier_refuse(chemin, raison_presence(chemin));
    ok = false;
  }
  return ok;
}

void creer_tous_matchs_gen_tableaux() {
  for (Alo* t : cache()) crochets_tableaux().creer_matchs_gen_tableau(t, -1);
}

// A competition opened from the network has no table files to read, so only the cache answers.
Alo* get_tableau(Alo* nom) {
  if (ouvertDuReseau()) return tableau_en_cache(nom);
  return get_tableau_via_cache(nom, 300, "get_tableau");
}

// An inactive table gives nil at once, without being read or created.
Alo* get_tableau_si_actif(Alo* nom) {
  if (!est_tableau_actif(nom)) return nullptr;
  if (ouvertDuReseau()) return tableau_en_cache(nom);
  return get_tableau_via_cache(nom, 300, "get_tableau_si_actif");
}

Alo* get_tableau_via_cache(Alo* nom, int age_max, const std::string& appelant) {
  bool cree = false;
  return get_tableau_via_cache_suite(nom, age_max, appelant, cree);
}

// With no name, nil. Over the network the cache alone is used; a station that follows the files
// reads again when its copy is too old; the others read only what is not cached. If nothing new is
// read, the cached table is returned, and a new one is created only when there is neither cached
// table nor file. cree is true in that last case alone.
Alo* get_tableau_via_cache_suite(Alo* nom, int age_max, const std::string& appelant, bool& cree) {
  cree = false;
  if (!nom) {
    dvpt("get_tableau_via_cache_suite, (ERREUR) (" + appelant + "), NOM=NIL");
    return nullptr;
  }
  Alo* en_cache = tableau_en_cache(nom);
  const bool sur_fichier = estAuxiliaireOuDiapoSurFichier();
  // Only a trace for development: a caller whose name contains initialisation is expected to find
  // the cache empty.
  if (estPosteSeul() && !en_cache && appelant.find("initialisation") == std::string::npos)
    dvpt("get_tableau, principal (" + appelant + "), tableau absent du cache : " + AloToTexte(nom));
  bool lire = false;
  if (ouvertDuReseau()) {
    lire = false;
  } else if (sur_fichier) {
    if (!en_cache) {
      lire = true;
    } else {
      const int age = age_de_relecture(en_cache, age_max);
      // readTime is compared with the age computed above, readTimeVrai with a fixed limit: even
      // with an age of 300, a table last read from its file 60 seconds ago is due for reading.
      lire = secondes_depuis(en_cache, TSYM(readTime)) >= age ||
             secondes_depuis(en_cache, TSYM(readTimeVrai)) >= 60;
    }
  } else {
    lire = !en_cache;
  }
  Alo* nouveau = nullptr;
  bool illisible = false;
  if (lire) nouveau = lire_fichier_tableau(nom, en_cache != nullptr, true, illisible);
  if (!nouveau) {
    if (en_cache) {
      // A station that follows the files notes the check, so that it does not read again at
      // every access while the file cannot be read.
      if (lire && sur_fichier)
        put_prop(en_cache, nouveau_decimal(maintenant_jours()), TSYM(readTime));
      return en_cache;
    }
    if (illisible) {
      // Never replace a table whose file exists: the next access reads it again.
      Alo* arg = liste1(
          StrToChaine(chemin_fichier_tableau(nom, crochets_tableaux().dossier_competition())));
      erreur_console("ERROR E03 " + message("peux_pas_lire", arg));
      liberer(arg);
      return nullptr;
    }
    if (ouvertDuReseau()) return nullptr;
    // A name without a description in the formula cannot be created.
    Alo* d = description_tableau_de(nom);
    if (!d) return nullptr;
    nouveau = creer_tableau(d, 1024);
    if (!nouveau) return nullptr;
    cree = true;
  }
  std::vector<int> a_propager;
  if (en_cache && sur_fichier) {
    // Results this station entered and still waits to see acknowledged stay as entered.
    Alo* ancien = matches_tableau(en_cache);
    int n = 0;
    // Both lists advance together, so the match at one rank of the old table replaces the one at
    // the same rank of the new; the walk stops at the shorter list.
    for (Alo* c = matches_tableau(nouveau); c && ancien; c = cdr(c), ancien = cdr(ancien)) {
      ++n;
      Alo* m = car(ancien);
      if (crochets_tableaux().match_en_attente_accuse(nom, n) && vainqueur_match(liste_match(m))) {
        rplaca(c, m);
        a_propager.push_back(n);
      }
    }
  }
  if (estPosteSeul()) crochets_tableaux().creer_matchs_gen_tableau(nouveau, -1);
  // From here on en_cache may have been released and must not be used. The propagations come
  // after, once a lookup by name finds the new table.
  mettre_tableau_en_cache(nouveau);
  for (int n : a_propager) propage_resultat(nouveau, n, false);
  if (sur_fichier) crochets_tableaux().matches_de_piste(nouveau);
  if (sur_fichier) {
    // The fresh table may lack results already known upstream, so the cached tables that feed it,
    // by their winners and by their losers, are propagated again. A source that is not cached is
    // skipped.
    propager_depuis(tableau_en_cache(tableau_actif_precedent(nom)));
    propager_depuis(tableau_en_cache(tableau_source_battus(nom)));
  }
  return nouveau;
}

// The caller's name is compared whole, so it acts as a code: a new function that changes results
// or competitors must be added here, or its changes will not reopen the competition.
bool change_de_resultat(const std::string& appelant) {
  static const char* const resultats[] = {
      "memoriser_match",        "memoriserRencontre", "rencontre",       "propagation",
      "propager_tableau",       "propage_rangs",      "XML_to_tableau_", "vider_tableau",
      "remplir_tableau_simule", "placer_tableau",     "creer_tableau"};
  for (const char* r : resultats)
    if (appelant == r) return true;
  return false;
}

// Takes a table, its description or its name; the last two are looked up in the cache, and nothing
// is marked when the table is not there. Auxiliary and slideshow stations never mark a table.
void tableau_modifie(Alo* tableau, const std::string& appelant) {
  if (estAuxiliaireOuDiapo()) return;
  Alo* t = tableau;
  if (est_objet(t) && get_prop(t, sym_classe()) == TSYM(description_tableau))
    t = get_prop(t, sym_nom());
  if (!est_objet(t)) {
    Alo* nom = t;
    t = tableau_en_cache(nom);
    if (!t) {
      console("ERROR, tableau not in the cache (tableau_modifie) : " + AloToTexte(nom));
      return;
    }
  }
  Alo* etat = get_prop(t, TSYM(etat));
  // Only a result or a competitor changed reopens a finished competition; a lock, a referee,
  // a document mark or a who-starts draw only saves the table.
  if (etat && etat != TSYM(vide) && change_de_resultat(appelant)) {
    Symbole *phase = nullptr, *sous = nullptr;
    int tour = 0;
    etat_formule(phase, sous, tour);
    // Any other phase is left alone, so a change made before the tables begin does not move the
    // competition forward.
    if (phase == TSYM(tableaux) || phase == TSYM(termine))
      fixer_etat_formule(TSYM(tableaux), TSYM(en_cours), tour);
  }
  crochets_tableaux().tableau_change(t);
  put_prop(t, IntToEnt(1), TSYM(preparation));
  ecrire_marque_modifiee(t);
  Alo* nom = get_prop(t, sym_nom());
  // A table of two fed by the losers of another marks that source for saving as well. Only the
  // save marks are set on the source, and the search stops at the first one found.
  if (get_prop_entier(t, TSYM(taille)) == 2) {
    for (Alo* a : tableaux_actifs())
      if (memes_noms(premier_tableau_des_battus(a), nom)) {
        if (Alo* source = tableau_en_cache(a)) ecrire_marque_modifiee(source);
        break;
      }
  }
}

// True means that no table is left waiting for the main folder. A copy still to be written does
// not change the answer.
bool sauver_tableaux_modifies() {
  if (estAuxiliaireOuDiapo()) return true;
  if (sauvegarde_en_cours) {
    console_log("Collision in tableau saving, will be done later");
    return false;
  }
  sauvegarde_en_cours = true;
  bool ok = true;
  try {
    const std::string dossier = crochets_tableaux().dossier_competition();
    const bool copie = crochets_tableaux().copie_active();
    const std::string dossier_copie = crochets_tableaux().dossier_copie();
    // Works on a copy of the list, so a change to the cache during a save does not disturb the
    // loop.
    const std::vector<Alo*> tables = cache();
    for (Alo* t : tables) {
      if (tableau_illisible(get_prop(t, sym_nom()))) {
        // Its file holds data this station could not read: never write over it.
        if (get_prop_entier(t, TSYM(numSave)) > 0) ok = false;
        continue;
      }
      if (get_prop_entier(t, TSYM(numSave)) > 0) sauver_et_diffuser(false, t, dossier, 0);
      if (copie && get_prop_entier(t, TSYM(numSaveCopie)) > 0)
        sauver_et_diffuser(false, t, dossier_copie, 1);
      // A mark still set after the save means that the table was not written, so the caller has to
      // try again.
      if (get_prop_entier(t, TSYM(numSave)) > 0) ok = false;
    }
  } catch (...) {
    ok = false;
  }
  // Reached after an exception too, since the handler above absorbs it; otherwise later saves
  // would all be turned away.
  sauvegarde_en_cours = false;
  return ok;
}

// Case is ignored. tableaua16.txt is accepted: a digit stands just before the extension.
// tableaux.txt is refused for want of that digit, and tableaua16.old.txt because its first dot is
// not that of the extension. This keeps supprimer_fichiers_tableaux away from other files.
bool est_fichier_tableau(const std::string& nom) {
  const std::string n = minuscules(nom);
  if (n.size() <= 10 || n.compare(0, 7, "tableau") != 0 || n.compare(n.size() - 4, 4, ".txt") != 0)
    return false;
  if (n.find('.') != n.size() - 4) return false;
  return std::isdigit(static_cast<unsigned char>(n[n.size() - 5])) != 0;
}

// Counts the files really removed, not those found.
int supprimer_fichiers_tableaux(const std::string& dossier) {
  int n = 0;
  for (const std::string& nom : lister_fichiers(dossier, "*"))
    if (est_fichier_tableau(nom) && supprimer_avec_ensemble(joindre_chemin(dossier, nom))) ++n;
  return n;
}

// Saves the cached tables whether modified or not. The first failure stops the work, so the folder
// may then hold only some of them.
bool sauver_tous_tableaux_dans(const std::string& dossier) {
  try {
    for (Alo* t : cache()) {
      std::string nom_fichier;
      if (!sauver_poule_ou_tableau(false, t, dossier, nom_fichier)) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace valdore
