// The open competition and the role of this station, as every subsystem reaches them: the
// application modes fixed at start-up, the role flags of the open competition, the
// accessors and kind predicates of the open competition, change marking with its
// modification stamps, the window and application titles, the status wording, the menu
// states after opening and closing, the context and categories definition files, and the
// per-user values that stand in for the registry.
//
// The open competition is the value of the symbol `ma_competition` (in the common-data
// mode `mes_CommonData`). On a client station (opened from a main computer over the network
// or from the web service) the competition kind and network identifier are those announced
// by the main computer, which the network layer records here (fixer_annonce_principal).
//
// The main window applies the menu states, titles and the other effects of opening and
// closing: it installs its FenetreApplication; until it does, they go nowhere (the states
// are still computed and can be read back, etat_menus_courant()).
#pragma once

#include "lang/values.h"

#include <optional>
#include <string>

namespace valdore {

class Reglages;

// ---------------------------------------------------------------------------------------
// Application modes (fixed at start-up for the whole run) and role flags

// Display station (the display-station program), common-data mode (the shared entity base
// "CommonData" instead of a competition), multi-competition mode. All off for a normal
// start. Setting them also tells the core layers (memory file, interpreter, logs) which
// station this is.
void fixer_modes_application(bool diapo, bool commondata, bool multi);
bool mode_diapo();
bool mode_commondata();
bool mode_multi();

// Role flags of the open competition (all false at start).
bool competition_ouverte();
bool mode_auxiliaire();
bool mode_envoi_aux();
bool ouvert_client_udp();
bool ouvert_internet();
bool mode_FIE();
void fixer_competition_ouverte(bool oui);
void fixer_mode_auxiliaire(bool oui);
void fixer_mode_envoi_aux(bool oui);
void fixer_ouvert_client_udp(bool oui);
void fixer_ouvert_internet(bool oui);
void fixer_mode_FIE(bool oui);
// Model-creator mode: the competition was opened from the web service as model creator; display
// models are then offered for upload to the web service. Any other opening clears it.
bool mode_createur_modeles();
void fixer_mode_createur_modeles(bool oui);

// Role predicates.
bool ouvertDuReseau();                  // ouvert_client_udp or ouvert_internet
bool estAuxiliaireOuDiapo();            // mode_auxiliaire or mode_diapo
bool estPosteSeul();                    // neither
bool estAuxiliaireOuDiapoSurFichier();  // estAuxiliaireOuDiapo and not ouvertDuReseau

// True while the program quits or closes the competition, or when no competition is open.
bool fermeture_en_cours();
void fixer_fermeture_en_cours(bool oui);

// Every flag and mode back to false and the announcement forgotten (tests).
void raz_etat_poste();

// What the main computer announced of its competition, for a client station.
void fixer_annonce_principal(const std::string& id_reseau, Alo* type_compe);
void effacer_annonce_principal();

// ---------------------------------------------------------------------------------------
// The open competition

// The open competition object (mes_CommonData in the common-data mode); nil when none.
Alo* competition_courante();
// The class symbol `competition`, or `CommonData` in the common-data mode.
Symbole* classe_competition();
// Empty when no competition is open; on a client station the announced identifier; else
// the competition's id_reseau, trimmed and lower-cased.
std::string id_reseau_courant();
// The class symbol tireur for an individual competition, equipe for a team competition.
Symbole* table_competiteurs();

// Kind predicates.
bool est_individuelle();          // type not par_equipes (announced type on a client)
bool est_par_equipes();           // local type par_equipes
bool est_equipes_mixtes();        // teams, sexe mixte, arme not mixte
bool est_equipes_armes_mixtes();  // teams, sexe mixte, arme mixte

// mode_FIE := not common-data, not multi, and the competition's modeFIE is vrai; result the
// new value.
bool calculer_mode_FIE();

// The competition's context object (its `contexte`, else the value of the symbol
// `contexte`); nil when none.
Alo* contexte_courant();
// The category information (the competition's `info_categorie`, else the value of the
// symbol `info_categorie`); nil when none.
Alo* info_categorie_courante();

// ---------------------------------------------------------------------------------------
// Change marking

// Nothing on an auxiliary or display station. Otherwise numSave becomes 1 when 0 or
// absent; outside the common-data mode numSaveCopie becomes 1 when 0 and date_OED is
// stamped; then NoDerModif is incremented.
void marquer_modifiee();
// marquer_modifiee unless the formula's etat is termine.
void marquer_modifiee_si_pas_termine();
// NoDerModif + 1 stored and returned; unchanged on an auxiliary or display station.
int32_t incrementer_NoDerModif();
// Unless mode_envoi_aux: the next modification stamp (network services) stored as date_OED
// on the competition and on ma_formule.
void stamper_date_OED();

// The phase, step or round changed: the competition state file that auxiliary stations read
// is to be rewritten within about two seconds instead of thirty. Raises the flag; the job
// that writes the state file takes it (prendre_changement_etat: true once per signal).
void signaler_changement_etat();
bool prendre_changement_etat();

// ---------------------------------------------------------------------------------------
// Titles

// A path longer than 30 characters shortened to its first part up to a separator, "..."
// and its last part from a separator, staying near 30 characters; shorter paths, and paths
// with too few separators, unchanged.
std::string raccourcir_dossier(const std::string& chemin);
// titre_ligne, else the non-empty trimmed titre1..titre4 joined by " - "; cut to the length
// + "..." when longer; empty when it equals titre_reduit ignoring case.
std::string titre_ligne_competition(Alo* competition, int longueur_max);
// prefix + " - " + titre_reduit (when set), and with the folder + " - " + the shortened
// folder of the open competition.
std::string titre_fenetre(const std::string& prefixe, bool avec_dossier);
// Sets the main window's caption and the application title from the open competition.
void maj_titre();

// ---------------------------------------------------------------------------------------
// Status wording

// abandon or DNF: stored as type_rep_statut, the competition marked modified unless
// finished, the menu check marks set.
void choisir_type_statut(Alo* type);

// ---------------------------------------------------------------------------------------
// Menu states

// The state of one menu item: what is set; nothing means left as it is.
struct EtatElement {
  std::optional<bool> visible;
  std::optional<bool> actif;
  bool operator==(const EtatElement&) const = default;
};

// The items whose state follows opening and closing.
struct EtatMenus {
  EtatElement nouveau, ouvrir, ouvrir_auxiliaire, ouvrir_web;  // ouvrir_web: both web items
  EtatElement sauvegarde, copie_permanente;
  EtatElement exports;  // XML, FFF and special file exports
  EtatElement fermer, fermer_rouvrir;
  EtatElement fenetres_entites, fenetres_phases, fenetre_equipes, fenetre_pistes;
  EtatElement documents, html, voir, regles_officielles, oris, html_equipes;
  EtatElement xml_chronometrage, parametres;
  EtatElement menu_competition, menu_script, statuts_abandon_dnf, menu_web;
  bool operator==(const EtatMenus&) const = default;
};

// What the opening and closing of a competition ask of the main window and of the windows
// of later subsystems. The main window installs its own; the default does nothing.
class FenetreApplication {
 public:
  virtual ~FenetreApplication() = default;
  // "Valdore", "DiapoValdore", ... by station.
  virtual std::string titre_produit() { return mode_diapo() ? "DiapoValdore" : "Valdore"; }
  // The folder of the open competition (empty when none).
  virtual std::string dossier_competition() { return std::string(); }
  // The main window's caption and the application (task bar) title.
  virtual void fixer_titres(const std::string& legende, const std::string& titre_application) {}
  virtual void appliquer_etat_menus(const EtatMenus& etat) {}
  // Check marks of MenuStatutAbandon (abandon) and MenuStatutDNF (otherwise).
  virtual void cocher_type_statut(bool abandon) {}
  // The tab strip refreshed for the open competition (or for none).
  virtual void maj_onglets() {}
  // Opening: the main timer's tick counter and the main window's per-competition counters
  // reset; the Cyrano log's file name and buffer cleared; the three referee-assignment
  // switches on with the last choice -1; the last loaded list of other competitions freed.
  virtual void raz_compteurs_ouverture() {}
  virtual void raz_log_cyrano() {}
  virtual void init_affectation_arbitres() {}
  virtual void liberer_autres_competitions() {}
  // The affiliation column of HTML tables (nation, club ...).
  virtual void fixer_colonne_affiliation_html(Alo* colonne) {}
  // Closing: the long-computation flags cleared.
  virtual void raz_calculs_longs() {}
  // The referee test mode (competition menu disabled, web menu hidden).
  virtual bool mode_test_arbitres() { return false; }
  // The immediate save-backup that a result or a composition asks for (main or stand-alone
  // computer; the main timer carries it out); the tag names the caller in the logs.
  virtual void sauvegarde_immediate(const std::string& appelant) {}
};
// Installs the main window's implementation (nullptr: back to the one that does nothing).
void installer_fenetre_application(FenetreApplication* f);
FenetreApplication& fenetre_application();

// After a competition was opened: the menus for an open competition, the session log
// started afresh, the title, the counters, competition_ouverte, the status wording (DNF when
// none), the HTML affiliation column, the short-name width read from the competition into
// the options (which are written), the class description of id_reseau locked, the tabs.
void etat_menus_ouverture();
// At start-up and after closing: the menus for no competition, the title, the flags
// cleared, and the tabs refreshed unless one of the arguments is true.
void etat_menus_fermeture(bool sans_onglets_1, bool sans_onglets_2);
// The state last applied by etat_menus_ouverture or etat_menus_fermeture.
const EtatMenus& etat_menus_courant();

// ---------------------------------------------------------------------------------------
// Context and categories files

// The context files of the folder (names "contexte_*.txt" whose first line begins with
// "(def contexte"), shown by their label, offered in a choice dialog with the current one
// (default the option contexte, then "contexte_gene.txt") preselected. The chosen file
// name; empty when cancelled or when there is none.
std::string choisir_fichier_contexte(const std::string& dossier, const std::string& nom_courant);
// The categories files of the folder ("categories_*.txt" whose first line begins with
// "(def info_categorie"), with the preselection of the championship and the context.
std::string choisir_fichier_categories(const std::string& dossier);
// The label under which a context file is offered.
std::string libelle_fichier_contexte(const std::string& nom);

// Loads a context file (its (def contexte ...) form only) and makes it the competition's
// context; a missing file is reported and, unless interactive, replaced by the default
// context. Then the option contexte, the options written, the context applied, the
// competition marked modified. False when nothing changed.
bool charger_contexte(const std::string& chemin, const std::string& nom, bool interactif);
// The context's federation and league word copied into the competition when it has none,
// the competition made permanent, and the context's entry checks set on the field
// descriptions.
void appliquer_contexte();
// Loads a categories file (its (def info_categorie ...) form only) as the competition's
// category information, rebuilds the enumerated type categorie; a missing file is reported
// and, unless interactive, leaves no category information. False when nothing changed.
bool charger_categories(const std::string& chemin, const std::string& nom, bool interactif);
// The enumerated type categorie made of the first elements of the category information's
// info_categorie_dates then autre_categorie_dates; the built-in categories stay when it
// names none.
void reconstruire_enumere_categorie();

// ---------------------------------------------------------------------------------------
// Others

// Clears dans_compe on the competitors and marks those still in the competition from the
// stored rankings of the current phase.
void marquer_dans_compe();
// Raises when the competition class has no entites_premieres, no tables, or a first entity
// that is not among the tables.
void verifier_classe_competition();
// The list of the type of each field named in the class's affiliations, in order (a new
// list; the caller frees its cells).
Alo* types_affiliations(Alo* classe);

// ---------------------------------------------------------------------------------------
// Per-user values in place of the registry

// The key path of the update-information values.
inline constexpr const char* CLE_REGISTRE_SESSIONS = "\\SOFTWARE\\ValdorePr\\Sessions";
// Writes a text value under the key path of the root (created when missing). False when it
// could not be written. The root is the per-user settings (Reglages::utilisateur()).
bool ecrire_registre(Reglages& racine, const std::string& chemin_cle, const std::string& nom,
                     const std::string& texte);
// The text value; empty when the key or the value is missing.
std::string lire_registre(Reglages& racine, const std::string& chemin_cle, const std::string& nom);

}  // namespace valdore
