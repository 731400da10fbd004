// Every seam that a layer below the shell declares with a do-nothing default, with the
// subsystem that owns its real implementation; after the program's own start-up, every seam
// of a built subsystem is filled. A seam added later fails here until it has its line: its
// installer is declared in a header below the shell (found by reading the headers), or it
// notes itself in the register of the seams (base/seams.h).
#include "base/run_log.h"
#include "base/seams.h"
#include "build_paths.h"
#include "competition/action_history.h"
#include "competition/station_state.h"
#include "entities/entity_editing.h"
#include "entities/windows/table_window.h"
#include "platform/os.h"
#include "pools/formula_files.h"
#include "program_start.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace valdore {
namespace {

// The subsystems built so far; the real implementation of a seam they own must be installed
// by start-up.
const std::set<std::string> CONSTRUITS = {"base",
                                          "lang",
                                          "dictionary",
                                          "formats",
                                          "ui",
                                          "competition",
                                          "entities",
                                          "pools",
                                          "tables",
                                          "shell",
                                          "formula_window",
                                          "order_sheet_window",
                                          "entry_windows",
                                          "team_windows",
                                          "pool_modification_window",
                                          "documents",
                                          "referees_pistes_services",
                                          "piste_windows",
                                          "tables_window",
                                          "assignment_window",
                                          "pools_window",
                                          "web_pages",
                                          "barrage_window",
                                          "station_network"};

// Owners still to come (their seams stay at their null implementations), and the two kinds
// of seams that start-up does not fill: those whose default is the real implementation, and
// those installed later by an event (the opening of a competition).
//   documents, referees_pistes, network, web: the subsystems still to come;
//   pools_windows, tables_windows: the windows of the pools and tables still to come (pools
//     window, pools summary, separation study, tables window); formula_window, the formula
//     window, is built;
//   qt: the Qt binding, installed by the programs' main() (tests run without it);
//   real_default: the default is the real implementation, a test may put a stand-in;
//   on_opening: installed when a competition is opened, from its settings.
struct Couture {
  // The key by which the tests find a seam, spelled in one of three ways: an installer's name
  // alone, an installer's name with a member after a dot (installer_suites_composition.publier),
  // or the name of a getter with a member after a dot (pages_principales.limites). The tests build
  // these same strings and compare them exactly, so a renamed function or member needs its line
  // changed too.
  const char* nom;
  // Must be spelled exactly as an entry of CONSTRUITS or A_VENIR; requise() records a failure for
  // a name found in neither.
  const char* proprietaire;
};

// A member may have another owner than the seam it belongs to: installer_suites_reception is owned
// by the shell, but its member ajouter_match_recu by network. The seam must then be installed by
// start-up while that member may still be empty. A member without a line of its own makes the
// tests fail when it is noted as empty.
const std::vector<Couture> COUTURES = {
    // base
    {"installer_panneau_console", "shell"},
    {"installer_sortie_aide", "shell"},
    {"installer_rapport_erreur", "shell"},
    {"installer_application_charset", "qt"},
    {"installer_interaction", "ui"},
    {"fixer_translitteration", "on_opening"},
    {"fixer_test_iso_8859_1", "base"},
    {"fixer_curseur_attente", "qt"},
    // lang
    {"installer_description_fichiers", "competition"},
    {"installer_calcul_code_ligue", "entities"},
    {"installer_roles_poste_fichiers", "competition"},
    {"installer_source_integree", "dictionary"},
    // competition
    {"installer_fenetre_application", "shell"},
    {"installer_fermeture_fenetres_secondaires", "shell"},
    {"installer_pompe_evenements", "qt"},
    {"installer_ecriture_en_memoire", "entities"},
    {"installer_maj_menus_recents", "shell"},
    // entities
    {"installer_fenetre_stockage", "shell"},
    {"installer_recherche_entite", "entities"},
    {"installer_chercher_entite_par_cle", "entities"},
    {"installer_fabrique_saisie", "entities"},
    {"installer_lecteur_fichier_contexte", "real_default"},
    {"installer_selection_multiple", "entities"},
    {"installer_recherche_reserve", "entities"},
    {"installer_choix_competition_multi", "entities"},
    {"installer_choix_agglomeration", "entities"},
    {"installer_dialogue_version", "entities"},
    {"installer_vues_tables", "entities"},
    // services of the subsystems
    {"installer_services_poules", "pools"},
    {"installer_services_tableaux", "tables"},
    {"installer_services_documents", "documents"},
    {"installer_services_reseau", "station_network"},
    {"installer_liaison_appareils", "station_network"},
    {"installer_services_web", "web_pages"},
    {"installer_services_arbitres", "referees_pistes_services"},
    {"installer_fabrique_vue_piste", "piste_windows"},
    {"installer_fenetre_pistes_heures", "piste_windows"},
    {"installer_fenetre_table_pistes", "piste_windows"},
    {"installer_suites_piste", "shell"},
    {"installer_fenetre_affectation", "assignment_window"},
    // pools
    {"installer_suites_composition", "shell"},
    {"installer_suites_composition.reinitialiser_pistes", "referees_pistes_services"},
    {"installer_suites_composition.publier", "shell"},
    {"installer_suites_composition.afficher_repartition", "pools_windows"},
    {"installer_suites_composition.rafraichir_fenetre_poules", "shell"},
    {"installer_barrage_exemptes", "pools"},
    {"installer_barrage_tour", "pools"},
    {"installer_barrage_poule", "pools"},
    {"installer_dialogue_barrage", "barrage_window"},
    {"installer_suites_cloture", "shell"},
    {"installer_suites_cloture.pistes_connectees", "referees_pistes_services"},
    // tables
    {"installer_suites_deroulement", "shell"},
    {"installer_port_classements", "shell"},
    {"installer_port_poules_saisie", "tables"},
    {"installer_crochets_tableaux", "shell"},
    {"installer_suites_saisie", "shell"},
    {"installer_saisie_ordre_rencontre", "order_sheet_window"},
    {"installer_saisie_match", "entry_windows"},
    {"installer_ouverture_saisie_poule", "entry_windows"},
    {"installer_choix_match_poule", "entry_windows"},
    {"installer_saisie_rencontre", "team_windows"},
    {"installer_dialogue_qui_commence", "team_windows"},
    {"installer_port_fenetre_tableaux", "tables_window"},
    {"installer_equipes_poules_fenetre", "tables_window"},
    {"installer_dialogue_extraction", "team_windows"},
    {"installer_suites_reception", "shell"},
    {"installer_affichage_donnees_recues", "shell"},
    {"installer_suites_reception.ajouter_match_recu", "network"},
    {"installer_suites_changement_cours", "shell"},
    {"installer_suites_changement_cours.autorisation_dt_requise", "shell"},
    {"installer_suites_changement_cours.autorisation_action_DT", "shell"},
    {"installer_suites_changement_cours.reinitialiser_pistes", "referees_pistes_services"},
    {"installer_libelle_piste", "documents"},
    {"installer_modification_poules", "pool_modification_window"},
    // the documents of the pools and tables phases
    {"installer_dialogues_documents_poules", "shell"},
    {"installer_dialogues_documents_tableaux", "shell"},
    {"installer_entete_dialogues_poules", "shell"},
    {"installer_extensions_tableaux_poules", "shell"},
    {"dialogues_documents_tableaux.choisir_tableau", "tables_windows"},
    {"dialogues_documents_tableaux.options_tableau", "shell"},
    {"dialogues_documents_tableaux.choisir_rencontres", "shell"},
    {"entete_dialogues_poules.dessiner", "shell"},
    {"entete_dialogues_poules.editer", "shell"},
    {"installer_port_fenetre_poules", "pools_window"},
    {"installer_suites_fenetre_poules", "shell"},
    {"installer_suites_fenetre_poules.fenetre_reception", "network"},
    // hooks reached through a struct of their layer (probed below, not noted)
    {"fenetre_formule.nombre_tours_poules", "formula_window"},
    {"fenetre_formule.vider_libelles", "formula_window"},
    {"fenetre_formule.afficher_parametres", "formula_window"},
    {"fenetre_formule.grilles_creees", "formula_window"},
    {"fenetre_formule.grilles_fermees", "formula_window"},
    {"fenetre_formule.modifier_parametres", "formula_window"},
    {"tableaux_pour_formule.creer_tableaux_vides", "shell"},
    {"tableaux_pour_formule.detruire_fichiers_tableaux", "shell"},
    {"tableaux_pour_formule.liberer_matchs", "shell"},
    {"tableaux_pour_formule.etat_suite", "shell"},
    {"tableaux_pour_formule.charger_suites_tableaux", "shell"},
    {"tableaux_pour_formule.clastab_initial", "shell"},
    {"sources_etat_competition.progression_poules", "pools_windows"},
    {"sources_etat_competition.progression_tableaux", "shell"},
    {"sources_etat_competition.dossier_copie", "shell"},
    {"suivi_auxiliaire.recharger_competition", "shell"},
    {"suivi_auxiliaire.recharger_formule", "shell"},
    {"suivi_auxiliaire.recharger_table", "shell"},
    {"suivi_auxiliaire.phase_changee", "network"},
    {"suivi_auxiliaire.progression_poules", "shell"},
    {"suivi_auxiliaire.progression_tableaux", "shell"},
    {"suivi_auxiliaire.etat_recu", "shell"},
    {"outils_tables.trier_table", "entities"},
    {"outils_tables.fusionner_doublons_affiliations", "entities"},
    {"pages_principales.page", "shell"},
    {"pages_principales.montrer_onglet", "shell"},
    {"pages_principales.cacher_onglet", "shell"},
    {"pages_principales.etiquettes_etat", "shell"},
    {"pages_principales.limites", "shell"},
    {"pages_principales.libelle_tireurs", "shell"},
    {"contexte_logs.competition_ouverte", "competition"},
    {"contexte_logs.dossier_competition", "competition"},
    {"contexte_logs.role_auxiliaire", "competition"},
    {"contexte_logs.ligne_etat", "shell"},
    {"services_sorties_except.competiteur_sorti", "entities"},
    {"services_sorties_except.montrer_statistiques_abandons", "shell"},
};

// Installers that install real implementations into the seams above (no seam of their own).
const std::set<std::string> INSTALLATEURS_COMPOSES = {
    "installer_fichiers_competition",
    "installer_test_codage",
    "installer_services_entites",
    "installer_codes_ligue",
    "installer_dialogues_tables",
    "installer_tri_tables",
    "installer_fiche_saisie",
    "installer_fenetres_entites",
    "installer_vues_tables_fenetres",
    "installer_fiche_barrage",
    "installer_interaction_fenetre",
    "installer_services_pools",
    "installer_barrages",
    "installer_services_tableaux_moteur",
    "installer_classements_poules",
    "installer_poules_saisie",
    "installer_fenetre_formule",
    "installer_fenetre_ordre_rencontre",
    "installer_fenetre_saisie_rencontre",
    "installer_fenetre_qui_commence",
    "installer_fenetre_tableaux",
    "installer_fenetre_extraction",
    "installer_fenetre_modification_poules",
    "installer_fenetre_saisie_match",
    "installer_fenetre_saisie_poule",
    "installer_choix_match_poule_fenetre",
    "installer_statistiques_sorties",
    "installer_dialogues_documents_poules_fenetres",
    "installer_dialogues_documents_tableaux_fenetres",
    "installer_documents_tableaux",
    "installer_fenetre_poules",
};

// Owners accepted in COUTURES without any demand on start-up: their seams pass whether filled or
// not. When one of these subsystems is built, its name goes into CONSTRUITS, and from then on its
// lines are enforced. If a name stood in both sets, CONSTRUITS would decide, since requise()
// returns the answer of that set alone.
const std::set<std::string> A_VENIR = {"referees_pistes", "network",        "web",
                                       "pools_windows",   "tables_windows", "qt",
                                       "real_default",    "on_opening"};

// Indexes COUTURES by name for the lookups of both tests. With two lines of the same name the
// later one would replace the earlier in the map, so a name should have a single line.
std::map<std::string, std::string> proprietaires() {
  std::map<std::string, std::string> r;
  for (const Couture& c : COUTURES) r[c.nom] = c.proprietaire;
  return r;
}

// The texts of the headers of the layers below the shell.
std::vector<std::string> entetes_sous_le_shell() {
  // The headers are read from the source tree while the test runs, starting from a path fixed at
  // build time. The test therefore needs the sources in place, not just the built program.
  const std::string src = joindre_chemin(dossier_de(VALDORE_RESOURCES_DIR), "src");
  std::vector<std::string> r;
  // A new layer folder beside these has to be added to this list; until then its headers are not
  // read and its seams are not asked for by the first test.
  for (const char* couche :
       {"base", "lang", "dictionary", "formats", "services", "ui", "competition", "entities",
        "entities/windows", "pools", "pools/windows", "tables", "tables/windows"}) {
    const std::string dossier = joindre_chemin(src, couche);
    for (const std::string& nom : lister_fichiers(dossier, "*.h")) {
      // A file that cannot be opened gives an empty text, in which the two scanners find nothing.
      // If no header at all could be read, the first test would still fail, because the names of
      // INSTALLATEURS_COMPOSES would no longer be found.
      std::ifstream f(joindre_chemin(dossier, nom));
      std::stringstream s;
      s << f.rdbuf();
      r.push_back(s.str());
    }
  }
  return r;
}

// The installers declared in the headers of the layers below the shell.
std::set<std::string> installateurs_declares() {
  // A set, so an installer declared in several headers, or with several overloads, counts once.
  std::set<std::string> r;
  for (const std::string& t : entetes_sous_le_shell()) {
    // "void installer_name(" at the start of a line, or after "inline ".
    for (size_t i = t.find("void installer_"); i != std::string::npos;
         i = t.find("void installer_", i + 1)) {
      // Rejects a match in the middle of a line, such as one quoted in a comment or an indented
      // declaration. The test i >= 7 comes before the compare because "inline " has seven
      // characters, and i - 7 would wrap round for a smaller i.
      const bool debut =
          i == 0 || t[i - 1] == '\n' || (i >= 7 && t.compare(i - 7, 7, "inline ") == 0);
      // Skips the five characters of "void ", so that j starts on the name and the loop below
      // moves it to the first character that cannot belong to an identifier.
      size_t j = i + 5;
      while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_')) ++j;
      // The parenthesis must follow the name directly. For "void installer_pompe_evenements(" at i
      // = 0, j stops at 31 and the name is the 26 characters from position 5.
      if (debut && j < t.size() && t[j] == '(') r.insert(t.substr(i + 5, j - i - 5));
    }
  }
  return r;
}

// The structs of hooks that a layer below the shell reaches through a getter ("Name&
// getter();" after "struct Name {" with std::function members), by getter name.
std::map<std::string, std::vector<std::string>> structures_declarees() {
  // Works on the text alone and relies on the layout of the headers: the struct and its closing
  // brace start in the first column, one space stands before the opening brace, and the getter is
  // declared at the start of a line of the same header. A struct laid out otherwise is not
  // collected.
  std::map<std::string, std::vector<std::string>> r;
  for (const std::string& t : entetes_sous_le_shell()) {
    for (size_t i = t.find("\nstruct "); i != std::string::npos; i = t.find("\nstruct ", i + 1)) {
      // The pattern has eight characters with its leading line break, so debut is the first letter
      // of the struct's name and fin_nom the space after it.
      const size_t debut = i + 8, fin_nom = t.find(' ', debut);
      // Takes the first closing brace in the first column, so the indented braces of nested blocks
      // do not end the body early.
      const size_t fin = t.find("\n};", debut);
      // Passes over forward declarations and structs with a base class, where the first space
      // after the name is not followed by a brace. The two npos tests must come first: compare()
      // throws when its start lies beyond the end of the text.
      if (fin_nom == std::string::npos || fin == std::string::npos ||
          t.compare(fin_nom, 2, " {") != 0)
        continue;
      // The body stops before the line break of the closing brace, so the semicolon of the last
      // member is still in it.
      const std::string corps = t.substr(debut, fin - debut);
      // The names declared after each std::function<...> (several may share one type).
      std::vector<std::string> membres;
      for (size_t f = corps.find("std::function<"); f != std::string::npos;
           f = corps.find("std::function<", f + 1)) {
        // Moves past the 14 characters of "std::function<". The opening bracket is thus already
        // consumed, which is why the depth below starts at 1.
        size_t j = f + 14;
        // Walks to the bracket that closes the template argument, counting nested ones: in
        // std::function<void(std::vector<int>)> the depth goes 1, 2, 1, 0. The increment of j
        // still runs after the last step, so j ends just past the closing bracket, where the
        // member names begin.
        for (int profondeur = 1; j < corps.size() && profondeur > 0; ++j)
          profondeur += corps[j] == '<' ? 1 : corps[j] == '>' ? -1 : 0;
        const size_t point_virgule = corps.find(';', j);
        // Without a semicolon there is no complete declaration left to read, and point_virgule
        // could not serve as an end.
        if (point_virgule == std::string::npos) break;
        std::stringstream noms(corps.substr(j, point_virgule - j));
        // For "std::function<void()> a, b = nullptr;" the pieces are " a" and " b = nullptr",
        // which the next lines reduce to "a" and "b".
        for (std::string nom; std::getline(noms, nom, ',');) {
          // Cuts off a default value. When there is no equals sign, find() returns npos and
          // substr() keeps the whole piece.
          nom = nom.substr(0, nom.find('='));
          // Trims spaces and line breaks, as a list of names may run over several lines. A blank
          // piece gives npos and is dropped.
          const size_t a = nom.find_first_not_of(" \n"), b = nom.find_last_not_of(" \n");
          if (a != std::string::npos) membres.push_back(nom.substr(a, b - a + 1));
        }
      }
      // A struct without std::function members is plain data and has no hooks to list.
      if (membres.empty()) continue;
      // The struct's name with "& " is how a getter's declaration begins: "PagesPrincipales&
      // pages_principales();" yields the key "pages_principales", the prefix used in COUTURES.
      const std::string type = t.substr(debut, fin_nom - debut) + "& ";
      for (size_t g = t.find("\n" + type); g != std::string::npos; g = t.find("\n" + type, g + 1)) {
        const size_t a = g + 1 + type.size(), b = t.find("();", a);
        // The limit of 60 characters keeps a "();" much further down the header from being taken
        // as the end of this getter's name. Each getter found for the type receives the same list
        // of members.
        if (b != std::string::npos && b - a < 60) r[t.substr(a, b - a)] = membres;
      }
    }
  }
  return r;
}

// The members left empty of the structs of hooks read here.
template <class F>
void membre(std::vector<std::string>& vides, const std::string& nom, const F& f) {
  // An empty std::function converts to false. The name is stored in the spelling of COUTURES, so
  // the caller can look up its owner directly.
  if (!f) vides.push_back(nom);
}
// Reads the structs as they stand at the moment of the call, so it has to be called after start-up
// and while the started program is still alive. C++ cannot walk the members of a struct by name: a
// hook added to one of these structs needs its line here as well as in COUTURES, and both
// spellings must agree.
std::vector<std::string> membres_vides_des_structures() {
  std::vector<std::string> v;
  const SourcesEtatCompetition& s = sources_etat_competition();
  membre(v, "sources_etat_competition.progression_poules", s.progression_poules);
  membre(v, "sources_etat_competition.progression_tableaux", s.progression_tableaux);
  membre(v, "sources_etat_competition.dossier_copie", s.dossier_copie);
  const SuiviAuxiliaire& a = suivi_auxiliaire();
  membre(v, "suivi_auxiliaire.recharger_competition", a.recharger_competition);
  membre(v, "suivi_auxiliaire.recharger_formule", a.recharger_formule);
  membre(v, "suivi_auxiliaire.recharger_table", a.recharger_table);
  membre(v, "suivi_auxiliaire.phase_changee", a.phase_changee);
  membre(v, "suivi_auxiliaire.progression_poules", a.progression_poules);
  membre(v, "suivi_auxiliaire.progression_tableaux", a.progression_tableaux);
  membre(v, "suivi_auxiliaire.etat_recu", a.etat_recu);
  const OutilsTables& o = outils_tables();
  membre(v, "outils_tables.trier_table", o.trier_table);
  membre(v, "outils_tables.fusionner_doublons_affiliations", o.fusionner_doublons_affiliations);
  const PagesPrincipales& p = pages_principales();
  membre(v, "pages_principales.page", p.page);
  membre(v, "pages_principales.montrer_onglet", p.montrer_onglet);
  membre(v, "pages_principales.cacher_onglet", p.cacher_onglet);
  membre(v, "pages_principales.etiquettes_etat", p.etiquettes_etat);
  membre(v, "pages_principales.limites", p.limites);
  membre(v, "pages_principales.libelle_tireurs", p.libelle_tireurs);
  const ContexteLogs& c = contexte_logs();
  membre(v, "contexte_logs.competition_ouverte", c.competition_ouverte);
  membre(v, "contexte_logs.dossier_competition", c.dossier_competition);
  membre(v, "contexte_logs.role_auxiliaire", c.role_auxiliaire);
  membre(v, "contexte_logs.ligne_etat", c.ligne_etat);
  const FenetreFormule& f = fenetre_formule();
  membre(v, "fenetre_formule.nombre_tours_poules", f.nombre_tours_poules);
  membre(v, "fenetre_formule.vider_libelles", f.vider_libelles);
  membre(v, "fenetre_formule.afficher_parametres", f.afficher_parametres);
  membre(v, "fenetre_formule.grilles_creees", f.grilles_creees);
  membre(v, "fenetre_formule.grilles_fermees", f.grilles_fermees);
  membre(v, "fenetre_formule.modifier_parametres", f.modifier_parametres);
  const TableauxPourFormule& t = tableaux_pour_formule();
  membre(v, "tableaux_pour_formule.creer_tableaux_vides", t.creer_tableaux_vides);
  membre(v, "tableaux_pour_formule.detruire_fichiers_tableaux", t.detruire_fichiers_tableaux);
  membre(v, "tableaux_pour_formule.liberer_matchs", t.liberer_matchs);
  membre(v, "tableaux_pour_formule.etat_suite", t.etat_suite);
  membre(v, "tableaux_pour_formule.charger_suites_tableaux", t.charger_suites_tableaux);
  membre(v, "tableaux_pour_formule.clastab_initial", t.clastab_initial);
  const ServicesSortiesExcept& x = services_sorties_except();
  if (!x.competiteur_sorti) v.push_back("services_sorties_except.competiteur_sorti");
  if (!x.montrer_statistiques_abandons)
    v.push_back("services_sorties_except.montrer_statistiques_abandons");
  return v;
}

// Tells whether start-up must have filled a seam of this owner: true for "entities", false for
// "network" or "qt". An unknown owner, such as a misspelled one, gives a test failure and false.
bool requise(const std::string& proprietaire) {
  // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile in
  // a function that returns bool. The run goes on, so one wrong name does not hide the results of
  // the other lines.
  EXPECT_TRUE(CONSTRUITS.count(proprietaire) || A_VENIR.count(proprietaire))
      << "unknown owner " << proprietaire;
  return CONSTRUITS.count(proprietaire) > 0;
}

// Compares the text of the headers with the tables above and does not start the program. It
// catches a seam as soon as it is declared, even if nothing installs or notes it yet.
TEST(Coutures, EverySeamDeclaredBelowTheShellHasItsLine) {
  const auto p = proprietaires();
  // An installer is accepted either as a seam with an owner or as one that fills other seams.
  // Adding it to INSTALLATEURS_COMPOSES gives it no owner, and the second test then does not ask
  // whether it ran.
  for (const std::string& nom : installateurs_declares())
    EXPECT_TRUE(p.count(nom) || INSTALLATEURS_COMPOSES.count(nom))
        << nom << ": a new seam; give it its line (its owner) in this test";
  // The opposite direction: a name left in the set after its installer was removed or renamed is
  // reported, so the exemptions cannot outlive the declarations they stand for.
  for (const std::string& nom : INSTALLATEURS_COMPOSES)
    EXPECT_TRUE(installateurs_declares().count(nom)) << nom << " is no longer declared";
  // A struct of hooks has a line for each member (or is filled through its installer, or its
  // default is the real implementation).
  const std::set<std::string> par_installateur = {"suites_composition", "suites_changement_cours",
                                                  "port_poules_saisie", "dossiers_poules",
                                                  "port_fenetre_poules"};
  for (const auto& [getter, membres] : structures_declarees()) {
    // These getters are not looked up as "getter.member". The members of suites_composition, for
    // instance, are listed under installer_suites_composition, so a search for
    // "suites_composition.publier" would fail although its line exists.
    if (par_installateur.count(getter)) continue;
    for (const std::string& m : membres)
      EXPECT_TRUE(p.count(getter + "." + m))
          << getter << "()." << m << ": a new hook of a struct; give it its line in this test";
  }
}

// Starts the program, then judges its seams from two sources: the register, for seams that note
// themselves, and a direct look at the structs of hooks. Failures are mostly non-fatal, so a
// single run lists the gaps together.
TEST(Coutures, TheProgramsStartUpFillsEverySeamOfTheBuiltSubsystems) {
  // Has to come before the start-up below, so that what is read afterwards was noted by this
  // start-up and not by an earlier test in the same process. Called later, it would discard the
  // very notes to be checked.
  oublier_coutures();
  // A named variable and not a temporary, so the started program lives until the end of the test;
  // a temporary would be destroyed at the end of this statement, before any seam is looked at.
  essai::ProgrammeDemarre programme;
  const auto p = proprietaires();
  const auto& notees = coutures_notees();
  // Every seam that noted itself is listed (a seam added later without its line).
  for (const auto& [nom, etat] : notees) {
    // Goes from the register to the table, and so finds what the loop over COUTURES below cannot:
    // a noted seam, or an empty member of one, that has no line there.
    EXPECT_TRUE(p.count(nom)) << nom << ": a new seam; give it its line (its owner) in this test";
    for (const std::string& m : etat.membres_vides)
      EXPECT_TRUE(p.count(nom + "." + m))
          << nom << "." << m << ": a member left empty without its line";
  }
  for (const Couture& c : COUTURES) {
    const std::string nom = c.nom;
    // A dotted name is a member and has no entry of its own in the register. For example,
    // installer_suites_composition.publier is judged below from the empty members noted for
    // installer_suites_composition.
    if (nom.find('.') != std::string::npos) continue;
    auto it = notees.find(nom);
    // A seam missing from the register and one noted as not installed count alike. The comparison
    // with end() comes first, so the iterator is not dereferenced when nothing was found.
    const bool installee = it != notees.end() && it->second.installee;
    // For an owner in A_VENIR both outcomes pass: installer_pompe_evenements, owned by qt, may be
    // installed or not.
    if (requise(c.proprietaire))
      EXPECT_TRUE(installee) << nom << " (" << c.proprietaire
                             << ") is left at its default by start-up";
    // Also guards the loop below, which reads through the iterator. A required seam that is not
    // installed was already reported as a whole, so its members are not listed one by one.
    if (!installee) continue;
    for (const std::string& m : it->second.membres_vides) {
      auto q = p.find(nom + "." + m);
      // The member's own owner decides here, not that of the seam. A member without a line was
      // already reported in the first loop and is passed over.
      if (q != p.end() && requise(q->second))
        ADD_FAILURE() << nom << "." << m << " (" << q->second << ") is left empty by start-up";
    }
  }
  // These structs have no entry in the register, so their empty members come from the direct
  // probe.
  for (const std::string& m : membres_vides_des_structures()) {
    auto q = p.find(m);
    // Fatal on purpose of the next line, which dereferences q: with EXPECT_NE the test would go on
    // and read through the end iterator.
    ASSERT_NE(q, p.end()) << m;
    // An empty suivi_auxiliaire.phase_changee passes, since network is still to come; an empty
    // suivi_auxiliaire.recharger_table fails, since the shell is built.
    if (requise(q->second))
      ADD_FAILURE() << m << " (" << q->second << ") is left empty by start-up";
  }
}

}  // namespace
}  // namespace valdore
