// The documents of the pools phase as the pools window starts them: each menu item of the
// window's document, HTML and web menus calls commande_document_poules with the item's
// component name (MenuFeuillesPoulesADefinir, PouleEtClasADefinir, PoulesConstituees1,
// MenuClassement1, heurepiste1, placement_equipes_doc, feuillesMatch1, repartition,
// EtudeSpeciale, arbitres1, pistes3, razarbitres1, MenuFeuillesRencontreAdefinir,
// MenuRencontresPoulesResuADefinir, MenuAvecVideo1, MenuAvecVideo2, and the HTML, web and
// ORIS items of pool_pages.h). The documents build a model object (the values of program-wide
// symbols such as feuille_poule, kept for the run so that the options chosen last are
// offered again) and hand it to the document window through the documents seam; the option
// dialogs of the pools and pool-sheets documents are reached through a seam that start-up
// fills (until then the documents go without them).
//
// Every document catches the errors of its work, logs "ERROR: " + its word + " doc | " +
// the message on the error console and remembers the failure; the next success of the same
// document logs "OK: " + its word + " doc" in the error journal.
#pragma once

#include "lang/values.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace valdore {

// Starts the document command of the item; false when the name is not a pools document
// command (the caller then tells the user).
bool commande_document_poules(const std::string& nom_element);
// Whether the item is one of the pools documents' commands.
bool est_commande_document_poules(const std::string& nom_element);

// ---- the option dialogs, filled by start-up ----
struct DialoguesDocumentsPoules {
  // The pools dialog on the model (none: the constituted or results model by the dialog's
  // box); true on OK, the model's keys written in either case.
  std::function<bool(Alo* modele)> lire_options_poules;
  // The pool-sheets dialog; true on OK with a valid range, les_entites_a_imp then written.
  std::function<bool(Alo* modele)> lire_options_feuilles;
};
void installer_dialogues_documents_poules(DialoguesDocumentsPoules d);
// What the pools documents need of the tables layer, registered by it at start-up: the pool
// items it handles (the team sheets of team pools), and the records of the time-and-piste
// document in the tables phase (entity, time, piste, table name) of the matches still to
// fence, for the referees or for the competitors, inside the inclusive time window.
struct HeurePisteTableau {
  Alo* entite = nullptr;
  std::string heure, piste, lieu;
};
struct ExtensionsTableauxPoules {
  std::function<bool(const std::string&)> connue;
  std::function<void(const std::string&)> commande;
  std::function<std::vector<HeurePisteTableau>(bool arbitres, const std::string& debut,
                                               const std::string& fin)>
      heures_pistes_tableaux;
};
void installer_extensions_tableaux_poules(ExtensionsTableauxPoules e);
// Inside the inclusive window of "hh:nn" times (an empty bound is open); a bound given and
// no time excludes.
bool heure_dans_fenetre(const std::string& heure, const std::string& debut, const std::string& fin);

// ---- shared pieces, also used by the tables documents ----

// The object value of the program-wide symbol, made a new empty object when it has none.
Alo* modele_partage(const char* symbole);
// The current round is being composed (etatTour constitution).
bool tour_en_composition();
// A documents language other than the main one is loaded: documents show their titles in
// both, joined by "|".
bool seconde_langue_documents();
// The text of the key in the documents language.
std::string texte_seconde_langue(const std::string& cle);
// The title built by the function from the active texts, followed, when a second documents
// language is loaded, by "|" and the same title built from that language's texts.
std::string titre_deux_langues(const std::function<std::string()>& titre);
// The text with its first letter in upper case.
std::string premiere_majuscule(std::string texte);
// Stores the model's column selection, sizes and formats under <champs>_select, _taille and
// _format, its selection_select under <selection>_select and its ordre_select under
// <ordre>_select, on the object of "formats_" + the model's classeDeBase; an empty name
// stores nothing.
void copier_formats_document(const std::string& champs, const std::string& selection,
                             const std::string& ordre, Alo* modele);
// A document failure logged and remembered under its word; the next success logs "OK".
void noter_echec_document(const std::string& mot, const std::string& raison);
void noter_succes_document(const std::string& mot);

// A typed range of pools "3", "2-4" or "2_4" (empty: all), kept within 1..n: true with
// de <= a inside 1..n; false for a range that holds no pool of the round (5-2, 9 of 6,
// text without a number). Numbers too large to read count as n.
bool lire_plage_poules(const std::string& texte, int n, int& de, int& a);

// The range of pools of the current round, asked with the prompt: ok false outside the
// pools phase, in composition, on cancel or for an empty range.
struct PlagePoules {
  bool ok = false;
  int tour = 0, premiere = 0, derniere = 0;
};
PlagePoules infos_poules_courantes(const std::string& invite);
// The round of a document: 0 when there is none or the one typed is outside the rounds.
int choisir_tour_document(bool avant_courant, const std::string& invite);
// TFichePoules.poules_a_imprimer: a list of pool numbers (new), the symbol saisie, or nil.
Alo* poules_a_imprimer(bool feuilles_poules);

// The documents themselves (a model, or nil for the shared one).
bool feuilles_poules(Alo* modele);
void document_poules(Alo* modele);
void document_poules_modele(Alo* modele);
bool document_classement_poules(Alo* modele);
// The entities of the time-and-piste document, each with its heure_piste text; a new list.
Alo* liste_heures_pistes(Alo* modele);
void document_heures_pistes(Alo* modele);
// The document of a model of the pools window's model menus, by its type: pool sheets
// (poule_sheets), the pools document (poule, through its dialog unless a slide-show model),
// a ranking (poule_ranking) or the time and piste document (time_piste), the last two after
// the list-options dialog unless a slide-show model. False for another type or no model.
bool document_modele_poules(Alo* modele);

// The team-sheet document (pools and tables): the video question for sheets without scores
// when the model has no video key, then the model to the document window.
void document_feuilles_rencontre(Alo* modele, bool avec_score);
// Stores video (vrai or faux) on the model (nil: rencontre).
void option_video(Alo* modele, bool avec);
// Whether the shared team-sheet model carries the video lines (the windows tick their
// items with it).
bool avec_video_rencontre();

// ---- the manual entry of referees in the official-rules mode ----
// While an instance lives, the referee lists accept manual changes although the
// official-rules mode is on (the directorate authorised the entry); the permission ends
// with the instance on every way out, the mode itself never changes.
class PermissionArbitresManuels {
 public:
  PermissionArbitresManuels();
  ~PermissionArbitresManuels();
  PermissionArbitresManuels(const PermissionArbitresManuels&) = delete;
  PermissionArbitresManuels& operator=(const PermissionArbitresManuels&) = delete;
};
bool arbitres_manuels_permis();

}  // namespace valdore
