// What the rest of the program asks of the documents subsystem: display, print and slide
// show. Until the document window is built, a null implementation stands behind this
// interface (it shows nothing and answers "nothing chosen"); the real one installs itself
// with installer_services_documents().
//
// Models and parameter records are values of the object language (objects); a model that
// is returned belongs to the document layer's cache unless said otherwise.
#pragma once

#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "lang/objects.h"
#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

class ElementMenu;
class Fiche;

class ServicesDocuments {
 public:
  virtual ~ServicesDocuments() = default;

  // Whether the documents subsystem is there (the do-nothing default: no); the windows tell
  // the user that a command of a part still to come is not available yet.
  virtual bool disponible() const { return false; }
  // The model files and their menus (documents by a chosen model) are there.
  virtual bool modeles_disponibles() const { return false; }

  // Loads a model file without type check (used for "scripts").
  virtual Alo* charger_fichier_modele(const std::string& dossier, const std::string& fichier) {
    return nullptr;
  }
  // The model named by the menu item's caption, or nil.
  virtual Alo* charger_modele_menu(ElementMenu& element, Alo* type) { return nullptr; }
  // Fetches the display model chosen by remote control from the web service and shows it.
  virtual void charger_modele_web_et_appliquer() {}
  // Fetches the display model of that name from the web service's broadcast system (when
  // `charger`; else the one fetched last) and shows it as a slide show.
  virtual void charger_modele_web_et_appliquer(const std::string& nom, bool charger) {}
  // Open dialog in the models folder of the type; nil when nothing (or a model of another
  // type, "mauvais_modele") was chosen.
  virtual Alo* choisir_modele(Alo* type, const std::string& fichier_retenu) { return nullptr; }
  // The competition key of the default banners object ("bannieresDefaut", another key on a
  // display station).
  virtual std::string cle_bannieres_defaut() { return "bannieresDefaut"; }
  // Evaluates the display script against the competition state and starts the actions of
  // the first matching rule.
  virtual void executer_script() {}
  // A script chosen from the Script menu becomes the current one and is run at once (the
  // user is told when no rule applies).
  virtual void demarrer_script(Alo* script) { executer_script(); }
  // Whether the running of display scripts is there (the do-nothing default: no; the Script
  // menu then tells the user that it is not available yet).
  virtual bool scripts_disponibles() const { return false; }
  // Releases the cached model objects.
  virtual void liberer_modeles() {}
  // Rebuilds the model items after the menu's last separator from the model files of the
  // type's folder.
  virtual void maj_menu_modeles(Fiche& fenetre, ElementMenu& element, Alo* type,
                                const std::string& fichier_retenu) {}
  // The cached default model of a free-text document (type text), and the same with the key
  // placement_equipes set. The caller sets its own keys on the returned object.
  virtual Alo* modele_texte_defaut() { return nullptr; }
  virtual Alo* modele_texte_placement() { return nullptr; }
  // The other cached default models, by name: nations, ligues, clubs, entites_alpha,
  // entites_serie, poules, clas_poules, clas_gene (nil for another name). The caller may put
  // its own keys on the returned object.
  virtual Alo* modele_defaut(const std::string& nom) { return nullptr; }
  // Gives the symbol (modele_tableau, modele_multi_tableau ...) a default table model as value
  // when it has none: the narrow one above 4 columns, else the wide one.
  virtual void modele_tableau_defaut(Symbole* symbole, int colonnes) {}
  // The number of table columns that a list of table zones needs (liste_tab_a_imp).
  virtual int nb_colonnes_tableaux(Alo* zones) { return 0; }
  // Shows the arrow cursor and records the time of the last mouse activity.
  virtual void reveiller_curseur() {}
  // The order key's message text (for ordre_ligue: the federation's, state or league word).
  virtual std::string texte_ordre(Alo* cle_ordre) { return std::string(); }
  // Opens a document from a model and a parameter record.
  virtual void document(Alo* modele, Alo* parametres) {}
  // Opens, lays out and shows the document described by a model object with an empty
  // parameter record (a document request of the help window is such an object).
  virtual void document_new(Alo* modele) {}
  // Default settings of the document window (again after a language change).
  virtual void init_fenetre_documents() {}
  // True while the composite document window exists and is visible.
  virtual bool document_global_en_cours() { return false; }
  // Resets the composite document to its first option.
  virtual void raz_document_global() {}
  // Opens the composite document's window (main menu "Document global", the tables window's
  // proposed action); the do-nothing default tells the user that it is not available yet.
  virtual void ouvrir_document_global();
  // Runs the list-model dialog on the model; true when the user confirmed.
  virtual bool lire_info_liste(Alo* modele) { return false; }
  // Runs the match-sheet selection on the match-sheet model; true when the user confirmed a
  // valid choice (the model then holds the chosen bouts, ordered and grouped).
  virtual bool choisir_feuilles_match(Alo* modele) { return false; }
  // Shows the document settings tool window for a model.
  virtual void afficher_reglages(Alo* modele, bool avec_impression) {}
  // Whether that settings window is there (the do-nothing default: no; the callers then tell
  // the user that it is not available yet).
  virtual bool reglages_disponibles() const { return false; }
  // Validates a slide-show script; true without error.
  virtual bool verifier_script(Alo* script) { return true; }
  // The page command of the display selector ("SetPage_" and its argument), called by the
  // network reader from its own thread: kept for the document window's next timer tick while
  // that timer runs (true: the reader answers "Ok_" and the argument); false otherwise.
  virtual bool commande_page_distante(const std::string& argument) { return false; }
  // The display station's message: the display-message window (menu "Show a message"), and
  // the main timer's check that shows the message confirmed there ("montrerMessageDiapo").
  virtual void montrer_fenetre_message() {}
  virtual void montrer_message_diapo() {}
  // True while the document window runs a slide show unattended: no dialog may then wait
  // for a user, so the program's information dialogs go to the console instead.
  virtual bool diaporama_sans_surveillance() { return false; }
};

inline void ServicesDocuments::ouvrir_document_global() {
  information(texte("partie_pas_encore_disponible"));
}

// The services in use (the null implementation by default).
inline ServicesDocuments*& services_documents_courants() {
  static ServicesDocuments nul;
  static ServicesDocuments* courant = &nul;
  return courant;
}
inline ServicesDocuments& services_documents() { return *services_documents_courants(); }
inline void installer_services_documents(ServicesDocuments* s) {
  noter_couture("installer_services_documents", s != nullptr);
  static ServicesDocuments nul;
  services_documents_courants() = s ? s : &nul;
}
// The tests' service guard puts the services in use back after each test.
inline const bool instantane_services_documents = enregistrer_instantane_couture(
    "installer_services_documents", instantane_stockage(&services_documents_courants));

// A document request: the default free-text model (its team-placement variant with
// placement) with le_sous_titre, les_entites_a_imp (the list, counted by the model) and aide
// (vrai or faux) set; nil when the document layer has no such model.
inline Alo* nouvelle_demande_document(bool placement, const std::string& sous_titre, Alo* lignes,
                                      bool aide_doc) {
  ServicesDocuments& d = services_documents();
  Alo* modele = placement ? d.modele_texte_placement() : d.modele_texte_defaut();
  if (!modele) return nullptr;
  put_prop(modele, StrToChaine(sous_titre), StrToSym("le_sous_titre"));
  put_prop(modele, lignes, StrToSym("les_entites_a_imp"));
  put_prop(modele, BoolToAlo(aide_doc), StrToSym("aide"));
  return modele;
}

}  // namespace valdore
