/*
 * Prepares what the competition's web side needs from the tables. lignes_pour_base_web gathers the
 * changed rows and deleted keys of one table into a batch and hands it to the web service.
 * tableaux_web_par_defaut refills a table with one row per web page of direct elimination
 * tableaux; it takes the sizes of each series from the formula's descriptions and lets
 * pages_web_suite, which knows only sizes and the functions it is given, decide how to cut them
 * into pages.
 */
#include "entities/web_rows.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/row_operations.h"
#include "entities/sorting.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_services.h"

#include <algorithm>
#include <set>

namespace valdore {

namespace {

bool est_table_formule(Symbole* classe) {
  if (!classe) return false;
  const std::string n = classe->nom;
  return n == "tour_de_poules" || n == "suite_tableaux" || n == "description_tableau";
}

}  // namespace

// Answers the number of rows and deleted keys gathered, 0 when there is nothing to send, or -1
// with erreur filled when an erreur_gene was caught.
int lignes_pour_base_web(TFicheEntites& t, std::string& erreur) {
  erreur.clear();
  Symbole* classe = t.classe_table;
  const std::string nom_classe = classe ? classe->nom : std::string();
  try {
    if (!classe) return 0;
    ServicesWeb& web = services_web();
    const bool formule = est_table_formule(classe);
    LotBaseWeb lot;
    lot.table = "brivo_" + nom_classe;
    lot.id_compe = web.id_compe_web();
    lot.colonnes = {"IdCompe", "Cle", "date_OED", "Contenu"};
    const int64_t dernier = web.dernier_tampon_base_web(lot.table);
    const bool complet = web.envoi_complet_base_web();
    // An empty table is still sent in a complete sending, because the batch then replaces
    // everything and has to clear what was there.
    if (t.nb_lignes() <= 1 && !complet) return 0;
    int n = 0;
    for (int r = 1; r < t.nb_lignes(); ++r) {
      Alo* e = t.entite(r);
      std::string contenu;
      int64_t plus_grand = 0;
      int erreurs = 0;
      // Given only when the entity (for a formula table, the table) changed after the stamp.
      ecrire_entite_table(&t, e, complet ? 0 : dernier, plus_grand, contenu, erreurs, 0,
                          StrToSym("tous"));
      if (erreurs > 0) lever_erreur("lignes_pour_base_web, entity of another class", false);
      // Trailing line ends and spaces are removed first, so that a text made only of them counts
      // as empty and the entity is skipped as unchanged.
      while (!contenu.empty() &&
             (contenu.back() == '\n' || contenu.back() == '\r' || contenu.back() == ' '))
        contenu.pop_back();
      if (contenu.empty()) continue;
      const int32_t cle = get_prop_entier(e, sym_cle());
      lot.cles.push_back(cle);
      lot.lignes.push_back({lot.id_compe, cle, services_reseau().date_OED_de(e), contenu});
      ++n;
    }
    Symbole* supprimees = StrToSym("cles_supprimees");
    // Deleted keys matter only when rows are sent one by one; a batch that replaces everything has
    // no need of them. They enter cles without a matching line: 3 changed rows and 2 other deleted
    // keys give 5 keys, 3 lines and n = 5.
    if (!complet && !formule && !suppression_en_cours()) {
      for (Alo* l = get_prop(classe, supprimees); consp(l); l = cdr(l)) {
        if (!est_entier(car(l))) continue;
        const int32_t cle = EntToInt(car(l));
        if (std::find(lot.cles.begin(), lot.cles.end(), cle) == lot.cles.end())
          lot.cles.push_back(cle);
        ++n;
      }
      liberer_prop_liste(classe, supprimees);
    }
    if (complet || n > 0) {
      // A formula table is replaced whole as soon as one of its rows is given, so the single keys
      // are dropped.
      lot.remplacer_tout = complet || formule;
      if (lot.remplacer_tout) lot.cles.clear();
      web.envoyer_lot_base_web(lot);
    }
    return n;
  } catch (const erreur_gene& e) {
    erreur = "ERROR 636 TOP ElementsAEnvoyerSurBrivo " + nom_classe;
    noter_exception_avalee(erreur + ": " + e.message());
    return -1;
  }
}

// Answers pairs of first and last tableau for the pages of a series that goes from size n down to
// size m, halving each time. Nothing is answered below size 3 or when m is out of range.
std::vector<std::pair<std::string, std::string>> pages_web_suite(
    int n, int m, const std::function<std::string(int)>& nom,
    const std::function<bool(int)>& debut_battus,
    const std::function<std::string(int)>& dernier_battus) {
  std::vector<std::pair<std::string, std::string>> r;
  if (n < 3 || m < 1 || m > n) return r;
  std::set<std::string> faits;
  auto page = [&](const std::string& depuis, const std::string& jusqua) {
    // The first page to claim a starting tableau keeps it, so the main pages are added before
    // those of the losers.
    if (faits.insert(depuis).second) r.emplace_back(depuis, jusqua);
  };
  int niveaux = 1;
  std::vector<int> battus;
  // From 64 to 2 the sizes are 32, 16, 8, 4, 2, so niveaux ends at 6. The test on t > 1 ends the
  // loop when halving never meets m.
  for (int t = n; t != m && t > 1;) {
    t /= 2;
    ++niveaux;
    if (t >= 5 && debut_battus(t)) battus.push_back(t);
  }
  std::string debut = nom(n);
  if (niveaux > 4) {
    int d = n;
    // More than four levels are cut in two pages. With 64 to 2, niveaux / 2 - 1 is 2, so d goes to
    // 16: the first page runs from 64 to 16 and the second starts at 8.
    for (int k = 0; k < niveaux / 2 - 1; ++k) d /= 2;
    page(nom(n), nom(d));
    debut = nom(d / 2);
  }
  page(debut, nom(m));
  for (int t : battus) page(nom(t), dernier_battus(t));
  return r;
}

namespace {

// The first and last sizes of the tables of a series, from the formula's descriptions.
std::pair<int, int> tailles_serie(Alo* serie) {
  // A series without any described tableau gives 0 and 0, for which pages_web_suite makes no page.
  int premier = 0, dernier = 0;
  TFicheEntites* d = fiche_table(StrToSym("description_tableau"));
  if (!d) return {0, 0};
  for (int r = 1; r < d->nb_lignes(); ++r) {
    Alo* s = nullptr;
    int taille = 0;
    services_poules().decomposer_nom_tableau(get_prop(d->entite(r), StrToSym("nom")), s, taille);
    if (s != serie || taille <= 0) continue;
    if (taille > premier) premier = taille;
    if (dernier == 0 || taille < dernier) dernier = taille;
  }
  return {premier, dernier};
}

std::string nom_de_tableau(Alo* serie, int taille) {
  Alo* n = services_poules().nom_tableau(serie, taille);
  return n ? majuscules(AloToStr(n)) : std::string();
}

}  // namespace

void tableaux_web_par_defaut(TFicheEntites& t) {
  // The rows already in the table are all removed: the defaults replace them and are not merged
  // with them.
  if (t.nb_lignes() > 1) supprimer_lignes(t, 1, t.nb_lignes() - 1, false, false, true, true);
  Alo* suites = services_tableaux().suites_progression_naturelle();
  std::set<std::string> faits;
  for (Alo* c = suites; consp(c); c = cdr(c)) {
    Alo* serie = get_prop(car(c), StrToSym("nom"));
    const auto [n, m] = tailles_serie(serie);
    auto nom = [serie](int taille) { return nom_de_tableau(serie, taille); };
    auto debut_battus = [serie](int taille) {
      return services_poules().premier_tableau_des_battus(
                 services_poules().nom_tableau(serie, taille)) != nullptr;
    };
    auto dernier_battus = [serie](int taille) {
      // The losers' tableaux belong to another series, so the page ends at the smallest size of
      // that series and not of this one.
      Alo* suite =
          services_tableaux().suite_depuis_tableau(services_poules().nom_tableau(serie, taille));
      Alo* s2 = get_prop(suite, StrToSym("nom"));
      const int dernier = tailles_serie(s2).second;
      return nom_de_tableau(s2, dernier);
    };
    for (const auto& [depuis, jusqua] : pages_web_suite(n, m, nom, debut_battus, dernier_battus)) {
      // This set covers all the series, while the one in pages_web_suite covers a single call;
      // since the file name comes from depuis, it keeps two rows from naming the same file. A
      // tableau without a name is skipped.
      if (depuis.empty() || !faits.insert(depuis).second) continue;
      Alo* e = nouvel_objet(t.classe_table);
      put_prop(e, StrToChaine("tableau_" + depuis + ".htm"), StrToSym("fichier"));
      put_prop(e, StrToChaine(depuis), StrToSym("depuis"));
      put_prop(e, StrToChaine(jusqua), StrToSym("jusqua"));
      put_prop(e, IntToEnt(1), StrToSym("rang"));
      ajouterEntite(&t, e, false);
    }
  }
  liberer_cellules(suites);
  trier_table(t);
  t.afficher_tout();
  t.combien();
}

}  // namespace valdore
