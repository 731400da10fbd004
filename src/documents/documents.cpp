/*
 * Carries out the program's document requests by handing them to the document engine, the built-in
 * and file models, the display scripts, or the hooks that the windows layer fills in. An optional
 * hook is tested before it is called, so a request made while it is unset does nothing or takes a
 * default. Two things last between calls: the list of model symbols opened by name, which
 * document() grows and liberer_modeles() empties, and the pointer to the one services object, null
 * until installer_documents() has run.
 */
#include "documents/documents.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/composite_document.h"
#include "documents/default_models.h"
#include "documents/display_scripts.h"
#include "documents/document_engine.h"
#include "documents/model_files.h"
#include "documents/page_command.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "pools/piste_bouts.h"

namespace valdore {

namespace {

// The model symbols opened by name, whose values the competition's closing clears.
Alo*& modeles_nommes() {
  static Alo* l = nullptr;
  return l;
}

}  // namespace

void ServicesDocumentsReels::document(Alo* modele, Alo* parametres) {
  if (!modele) return;
  Alo* m = modele;
  if (m->genre() == Genre::symbole) {
    // memq compares by identity, so a symbol opened many times takes a single cell. The new head
    // is counted before the old head gives up its count, which leaves the static holding one
    // count, on the current head.
    if (!memq(m, modeles_nommes())) {
      Alo* l = modeles_nommes();
      modeles_nommes() = cons(m, l);
      incr_compte(modeles_nommes());
      if (l) decr_compte(l);
    }
  }
  // An erreur_gene raised while opening ends here as a console line, so the caller gets no sign of
  // the failure. The symbol stays listed even then, and its value is still cleared at closing.
  try {
    moteur_documents().document(m, parametres);
  } catch (const erreur_gene& e) {
    console_log(std::string("documents: the document could not be opened: ") + e.what());
  }
}

void ServicesDocumentsReels::document_new(Alo* modele) { document(modele, nullptr); }

void ServicesDocumentsReels::init_fenetre_documents() { moteur_documents().init(); }

void ServicesDocumentsReels::liberer_modeles() {
  // Each symbol loses its value without releasing it (the value belongs to whoever made it).
  for (Alo* c = modeles_nommes(); consp(c); c = cdr(c))
    if (car(c) && car(c)->genre() == Genre::symbole)
      static_cast<Symbole*>(car(c))->valeur = nullptr;
  // The list can go only after the walk above, which needs its cells. Resetting the static then
  // lets the next document() start a new list instead of reaching released cells.
  dereferencer_protege(modeles_nommes());
  modeles_nommes() = nullptr;
  moteur_documents().liberer_donnees();
  vider_modeles_defaut();
  document_global().raz();
}

bool ServicesDocumentsReels::document_global_en_cours() { return document_global().en_cours; }

void ServicesDocumentsReels::raz_document_global() { document_global().raz(); }

void ServicesDocumentsReels::ouvrir_document_global() {
  // The base version is called by its qualified name, which bypasses virtual dispatch; an
  // unqualified call would come back here without end.
  if (fenetre_document_global)
    fenetre_document_global();
  else
    ServicesDocuments::ouvrir_document_global();
}

// The valdore:: prefix is needed here and in the same-named wrappers below: inside the class the
// bare name finds the member, which would call itself.
Alo* ServicesDocumentsReels::modele_texte_defaut() { return valdore::modele_texte_defaut(); }
Alo* ServicesDocumentsReels::modele_texte_placement() { return valdore::modele_texte_placement(); }

// The match is exact and case-sensitive, and an unknown name gives nullptr.
Alo* ServicesDocumentsReels::modele_defaut(const std::string& nom) {
  if (nom == "nations") return modele_nations_defaut();
  if (nom == "ligues") return modele_ligues_defaut();
  if (nom == "clubs") return modele_clubs_defaut();
  if (nom == "entites_alpha") return modele_entites_alpha_defaut();
  if (nom == "entites_serie") return modele_entites_serie_defaut();
  if (nom == "poules") return modele_poules_defaut();
  if (nom == "clas_poules") return modele_clas_poules_defaut();
  if (nom == "clas_gene") return modele_clas_gene_defaut();
  return nullptr;
}

void ServicesDocumentsReels::modele_tableau_defaut(Symbole* symbole, int colonnes) {
  valdore::modele_tableau_defaut(symbole, colonnes);
}

int ServicesDocumentsReels::nb_colonnes_tableaux(Alo* zones) {
  return valdore::nb_colonnes_tableaux(zones);
}

Alo* ServicesDocumentsReels::charger_fichier_modele(const std::string& dossier,
                                                    const std::string& fichier) {
  return valdore::charger_fichier_modele(dossier, fichier);
}

Alo* ServicesDocumentsReels::charger_modele_menu(ElementMenu& element, Alo* type) {
  return modele_de_menu ? modele_de_menu(element, AloToTexte(type)) : nullptr;
}

Alo* ServicesDocumentsReels::choisir_modele(Alo* type, const std::string& fichier_retenu) {
  // A reference to the remembered sub-folder itself, not a copy: a name from the caller replaces
  // it for this type, while an empty one leaves it as it was.
  std::string& retenu = sous_dossier_modele(AloToTexte(type));
  if (!fichier_retenu.empty()) retenu = fichier_retenu;
  return valdore::choisir_modele(AloToTexte(type), retenu);
}

void ServicesDocumentsReels::maj_menu_modeles(Fiche& fenetre, ElementMenu& element, Alo* type,
                                              const std::string& fichier_retenu) {
  if (!remplir_menu_modeles) return;
  const std::string t = AloToTexte(type);
  // Unlike choisir_modele(), a name given here serves this call and is not written into the type's
  // remembered sub-folder.
  remplir_menu_modeles(fenetre, element, t,
                       fichier_retenu.empty() ? sous_dossier_modele(t) : fichier_retenu);
}

std::string ServicesDocumentsReels::texte_ordre(Alo* cle_ordre) {
  return texte_de_l_ordre(cle_ordre);
}

bool ServicesDocumentsReels::commande_page_distante(const std::string& argument) {
  return boite_commande_page().deposer(argument);
}

void ServicesDocumentsReels::montrer_message_diapo() {
  // Calling an empty std::function throws std::bad_function_call, so message_en_attente is tested
  // before it is asked, and ouvrir_message before it is used.
  if (!message_en_attente || !message_en_attente() || !ouvrir_message) return;
  ouvrir_message();
}

bool ServicesDocumentsReels::verifier_script(Alo* script) {
  return valdore::verifier_script(script);
}

void ServicesDocumentsReels::charger_modele_web_et_appliquer(const std::string& nom, bool charger) {
  valdore::charger_modele_web_et_appliquer(nom, charger);
}

void ServicesDocumentsReels::charger_modele_web_et_appliquer() {
  if (document_montre && document_montre()) valdore::charger_modele_web_et_appliquer("", false);
}

void ServicesDocumentsReels::executer_script() {
  if (questions_ouvertes() > 0 || !script_courant_affichage()) return;
  valdore::executer_script(false, false);
}

void ServicesDocumentsReels::demarrer_script(Alo* script) {
  // The running script is abandoned before the new one becomes current, and the new one is run at
  // once rather than at the next timer run. Open questions do not hold it back, as they do in
  // executer_script().
  abandonner_script();
  fixer_script_courant(script);
  valdore::executer_script(true, false);
}

std::string ServicesDocumentsReels::cle_bannieres_defaut() {
  return mode_diapo() ? "bannieresDefautDiapo" : "bannieresDefaut";
}

namespace {
ServicesDocumentsReels*& reels() {
  static ServicesDocumentsReels* r = nullptr;
  return r;
}
}  // namespace

ServicesDocumentsReels* services_documents_reels() { return reels(); }

void installer_documents() {
  // Built on the first call and alive until the program exits, so the pointers handed out stay
  // valid. A second call installs the same object again, with its hooks kept.
  static ServicesDocumentsReels services;
  reels() = &services;
  installer_services_documents(&services);
  // The pools name their pistes as the documents do.
  installer_libelle_piste(libelle_piste_document);
}

}  // namespace valdore
