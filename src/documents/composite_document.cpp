/*
 * Turns the remembered choices into a run of documents, shown one at a time or sent together into
 * one print job. activer sets the first choices and rebuilds the table parts, whose zones are
 * stored in cached models shared with the default models. afficher_partie fetches a part's model,
 * writes the keys for the current request and hands it to the installed producer. imprimer calls
 * produire_parties between the start and the end of the job. The number of parts and the cached
 * part models must agree, so raz resets both.
 */
#include "documents/composite_document.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "documents/default_models.h"
#include "documents/document_engine.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "tables/formula_access.h"
#include "tables/table_model.h"

#include <algorithm>

namespace valdore {

namespace {

// The table names of a series' LesTableaux from the first active table that has a state.
std::vector<Alo*> noms_a_partir_du_premier_actif(Alo* suite) {
  // The active test applies until the first match; every later name is kept whatever its state.
  // With names A, B, C, D and C the first active one that has a state, the result is C, D. Without
  // a match the result is empty and the series yields no part.
  std::vector<Alo*> noms;
  const std::vector<Alo*> actifs = tableaux_actifs();
  bool trouve = false;
  for (Alo* c = get_prop(suite, sym("LesTableaux")); consp(c); c = cdr(c)) {
    Alo* nom = car(c);
    if (!trouve) {
      // The list may hold names that are not symbols, while the search compares pointers, so each
      // name is turned into its symbol first.
      Alo* sy = nom && nom->genre() == Genre::symbole ? nom : StrToSym(AloToTexte(nom));
      trouve = std::find(actifs.begin(), actifs.end(), sy) != actifs.end() && etat_tableau(sy);
      if (!trouve) continue;
      nom = sy;
    }
    noms.push_back(nom && nom->genre() == Genre::symbole ? nom : StrToSym(AloToTexte(nom)));
  }
  return noms;
}

}  // namespace

void installer_actions_document_global(ActionsDocumentGlobal a) {
  actions_document_global() = std::move(a);
}

ActionsDocumentGlobal& actions_document_global() {
  // A function-local static is built on first call, so start-up code can install the producers
  // without depending on the initialisation order of other files.
  static ActionsDocumentGlobal a;
  return a;
}

DocumentGlobal& document_global() {
  static DocumentGlobal d;
  return d;
}

bool document_global_avec_poules() { return nb_tours_poules() > 0; }
bool document_global_avec_tableaux() { return nb_suites_tableaux() > 0; }

void DocumentGlobal::activer() {
  // The defaults are set on the first activation after raz; later ones keep the user's choices.
  // The table parts are rebuilt every time, since the tables may have changed in between.
  if (!deja_affichee) {
    choix_affiliation = compe_internationale() ? 0 : 2;
    choix_ordre = 1;
  }
  if (document_global_avec_tableaux())
    reconstruire_parties_tableaux();
  else
    nb_parties_tableaux = 0;
  deja_affichee = true;
}

void DocumentGlobal::reconstruire_parties_tableaux() {
  nb_parties_tableaux = 0;
  Alo* lignes = liste_entites(sym("multi_affichage"));
  const int n = longueur(lignes);
  // Reads radios_visibles before the next line overwrites it. "These tables" is thus selected when
  // rows appear where there were none, and a later rebuild leaves the user's choice alone.
  if (!radios_visibles && n > 0) ces_tableaux = true;
  radios_visibles = n > 0;
  if (n > 0 && ces_tableaux) {
    // One row with the serie "global" is enough to exclude all the rows that are not global, so
    // the whole list has to be scanned before a part is added.
    bool globales = false;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      globales |= get_prop(car(c), sym("serie")) == sym("global");
    // The number of competitors decides which rows apply: before the tables it is the number
    // coming out of the pools, afterwards the length of the initial ranking.
    const int competiteurs =
        avant_tableaux() ? nb_entites_fin_poules() : longueur(clastab_initial());
    for (Alo* c = lignes; consp(c) && nb_parties_tableaux < PARTIES_TABLEAUX_MAX; c = cdr(c)) {
      Alo* ligne = car(c);
      if (globales && get_prop(ligne, sym("serie")) != sym("global")) continue;
      if (!dans_max_min(ligne, competiteurs)) continue;
      const std::string nom = get_prop_texte(ligne, sym("nom_etendu"));
      ajouter_partie_tableau(nullptr, nullptr, nom, nom, get_prop(ligne, sym("liste_tab_a_imp")));
    }
  }
  liberer_cellules(lignes);
  // Leaves even when every row was filtered out: the series are not used as a fallback while
  // "these tables" is selected.
  if (n > 0 && ces_tableaux) return;
  Alo* suites = liste_entites(sym("suite_tableaux"));
  for (Alo* c = suites; consp(c); c = cdr(c)) {
    const std::vector<Alo*> noms = noms_a_partir_du_premier_actif(car(c));
    size_t i = 0;
    while (i < noms.size()) {
      const size_t reste = noms.size() - i;
      // The display name, or the table's own name when the formula gives none.
      std::string nom = nom_phase_tableau(noms[i]);
      if (nom.empty()) nom = majuscules(AloToTexte(noms[i]));
      // With more than four tables left, a part takes three; otherwise it takes all the rest.
      // Seven tables give 3 + 4, eight give 3 + 3 + 2. As a cut leaves at least two tables, a part
      // with a single table arises only from a series with one name.
      if (reste > 4) {
        ajouter_partie_tableau(noms[i], noms[i + 2], nom, nom, nullptr);
        i += 3;
      } else {
        ajouter_partie_tableau(noms[i], noms.back(), nom, nom, nullptr);
        break;
      }
    }
  }
  liberer_cellules(suites);
}

void DocumentGlobal::ajouter_partie_tableau(Alo* premier, Alo* dernier,
                                            const std::string& libelle_bouton,
                                            const std::string& libelle, Alo* zones) {
  Alo* z = zones;
  if (!z) {
    if (!premier || !dernier) return;
    // Wraps the pair as one zone in a list of zones, the nesting that nb_colonnes_tableaux takes
    // apart.
    z = liste1(liste1(liste2(premier, dernier)));
  } else {
    // The model receives a copy, so the list stored or released below is not the one belonging to
    // the row.
    z = copylist(z);
  }
  if (nb_parties_tableaux >= PARTIES_TABLEAUX_MAX) {
    liberer(z);
    return;
  }
  // parties counts from 0 and the models from 1: the slot is taken before the increment, the model
  // position after it. Only the labels are rewritten, so the slot's check mark survives a rebuild.
  PartieTableau& p = parties[static_cast<size_t>(nb_parties_tableaux)];
  ++nb_parties_tableaux;
  p.libelle = libelle;
  p.libelle_bouton = libelle_bouton;
  Alo* m = modele_partie_tableau(nb_parties_tableaux, nb_colonnes_tableaux(z));
  put_prop(m, z, sym("liste_tab_a_imp"));
}

Alo* DocumentGlobal::modele_partie(int i) const {
  if (i < 1 || i > nb_parties_tableaux) return nullptr;
  // The column count of 0 has no effect here, because ajouter_partie_tableau already had the model
  // of each counted part built.
  return modele_partie_tableau(i, 0);
}

void DocumentGlobal::afficher_partie(PartieGlobale p, int numero) {
  ActionsDocumentGlobal& a = actions_document_global();
  switch (p) {
    case PartieGlobale::affiliation: {
      Alo* m = choix_affiliation == 0   ? modele_nations_defaut()
               : choix_affiliation == 1 ? modele_ligues_defaut()
                                        : modele_clubs_defaut();
      if (a.affiliation) a.affiliation(choix_affiliation, m);
      break;
    }
    case PartieGlobale::entites:
      if (a.entites)
        a.entites(choix_ordre == 0 ? modele_entites_alpha_defaut() : modele_entites_serie_defaut());
      break;
    case PartieGlobale::statistiques:
      if (a.statistiques) a.statistiques();
      break;
    case PartieGlobale::formule:
      if (a.formule) a.formule();
      break;
    case PartieGlobale::poules: {
      Alo* m = modele_poules_defaut();
      // The model is shared between calls, so every key that shapes this request is written again,
      // and the keys in the list below are set to nil to clear earlier values. The range from 1 to
      // nb_poules_tour covers all pools of the round.
      put_prop(m, sym("poule"), sym("type"));
      put_prop(m, IntToEnt(numero), sym("tour"));
      put_prop(m, IntToEnt(1), sym("de"));
      put_prop(m, IntToEnt(nb_poules_tour(numero)), sym("a"));
      put_prop(m, sym_vrai(), sym("arbitre"));
      put_prop(m, IntToEnt(100), sym("nbPoulesPage"));
      put_prop(m, IntToEnt(0), sym("lignes"));
      for (const char* c :
           {"poulesConst", "NomSur10", "avec_clasmt", "sous_titre", "avec_noms_champs"})
        put_prop(m, nullptr, sym(c));
      if (a.poules) a.poules(m);
      break;
    }
    case PartieGlobale::clas_poules:
    case PartieGlobale::clas_fin_poules: {
      Alo* m = modele_clas_poules_defaut();
      const bool fin = p == PartieGlobale::clas_fin_poules;
      // The ranking after the pools ignores numero and stores 100 with type "f"; a round's ranking
      // stores its own number with type "t". Both use the same cached model, so both keys must be
      // set each time.
      put_prop(m, IntToEnt(fin ? 100 : numero), sym("tour"));
      put_prop(m, sym(fin ? "f" : "t"), sym("typeClas"));
      if (a.classement_poules) a.classement_poules(m);
      break;
    }
    case PartieGlobale::tableaux:
      if (Alo* m = modele_partie(numero); m && a.tableaux) a.tableaux(m);
      break;
    case PartieGlobale::clas_final: {
      Alo* m = modele_clas_gene_defaut();
      put_prop(m, sym("g"), sym("typeClas"));
      if (a.classement_general) a.classement_general(m);
      break;
    }
    case PartieGlobale::arbitres:
      if (a.arbitres) a.arbitres();
      break;
  }
}

void DocumentGlobal::produire_parties() {
  for (PartieGlobale p : {PartieGlobale::affiliation, PartieGlobale::entites,
                          PartieGlobale::statistiques, PartieGlobale::formule})
    if (coche(p)) afficher_partie(p);
  const int tours = nb_tours_poules();
  // Pools and rankings alternate by round: pools 1, ranking 1, pools 2, ranking 2, then the
  // ranking after the pools.
  for (int r = 1; r <= tours; ++r) {
    if (coche(PartieGlobale::poules)) afficher_partie(PartieGlobale::poules, r);
    if (coche(PartieGlobale::clas_poules)) afficher_partie(PartieGlobale::clas_poules, r);
  }
  if (tours > 0 && coche(PartieGlobale::clas_fin_poules))
    afficher_partie(PartieGlobale::clas_fin_poules);
  // A table part needs two marks, the one for the tables as a whole and its own.
  if (document_global_avec_tableaux() && coche(PartieGlobale::tableaux))
    for (int i = 1; i <= nb_parties_tableaux; ++i)
      if (parties[static_cast<size_t>(i - 1)].coche) afficher_partie(PartieGlobale::tableaux, i);
  if (coche(PartieGlobale::clas_final)) afficher_partie(PartieGlobale::clas_final);
  if (coche(PartieGlobale::arbitres)) afficher_partie(PartieGlobale::arbitres);
}

int DocumentGlobal::imprimer(const std::string& chemin_pdf) {
  MoteurDocument& m = moteur_documents();
  const bool travail =
      chemin_pdf.empty() ? m.dialogue_impression_composite() : m.travail_composite_pdf(chemin_pdf);
  bool fait = false, erreur_montree = false;
  if (travail) {
    try {
      m.debut_impression();
      produire_parties();
      fait = m.fin_impression();
    } catch (const std::exception& e) {
      console_log(std::string("documents: the composite document failed: ") + e.what());
      // Ends the job on the failure path too, so that it is not left open when a producer throws.
      m.fin_impression();
      fait = false;
      erreur_montree = true;
      attention(texte("erreur"));
    }
    // Covers a job that ended with false without an exception; the flag prevents a second message.
    // A cancelled dialog never gets here and shows nothing.
    if (!fait && !erreur_montree) attention(texte("erreur"));
  }
  m.impression_composite = false;
  // The reported count is the counter less one: 6 after a completed job gives 5 pages. The
  // decrement also happens after a failure or a cancellation, and a counter at 0 stays there.
  if (m.compteur_pages > 0) --m.compteur_pages;
  const int pages = fait ? m.compteur_pages : 0;
  if (fait) information(std::to_string(pages) + " " + texte_selon_nombre("page", pages));
  return pages;
}

void DocumentGlobal::raz() {
  // Makes the next activer choose the affiliation and the order afresh for the competition then
  // open.
  deja_affichee = false;
  vider_modeles_defaut();
  nb_parties_tableaux = 0;
  ces_tableaux = true;
}

}  // namespace valdore
