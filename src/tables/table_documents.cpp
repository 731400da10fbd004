/*
 * Turns the item names of the tableau window's document menus into documents, pages and web files.
 * A name is looked up in a table of functions; the function asks for what it still lacks, writes
 * keys on a model object and passes the model on, in many cases to document_new of the document
 * service. With no loaded model, the menu functions work on shared models that keep their keys
 * between calls, so a key that must not carry over has to be written again. Errors of type
 * erreur_gene are caught at the dispatch or while a document is being opened. The end of the code
 * builds the team sheets of the pools and registers callbacks for them.
 */
#include "tables/table_documents.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/table_setup.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_documents.h"
#include "pools/pool_folders.h"
#include "pools/pool_pages.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/document_services.h"
#include "services/web_services.h"
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/table_document_models.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/table_web_files.h"
#include "tables/team_matches.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace valdore {

namespace {

// The function-local static is built on the first call, so the store is ready even for code that
// runs during static initialisation. A hook may be empty and is tested before it is called.
DialoguesDocumentsTableaux& dialogues() {
  static DialoguesDocumentsTableaux d;
  return d;
}

// The last model file chosen per document type, for the run.
std::map<std::string, std::string>& fichiers_retenus() {
  static std::map<std::string, std::string> f;
  return f;
}

// Tells the user before returning false, so a caller just has to stop, without a message of its
// own.
bool documents_la() {
  if (services_documents().disponible()) return true;
  information(texte("partie_pas_encore_disponible"));
  return false;
}

int nombre_matchs(Alo* tableau) { return longueur(matches_tableau(tableau)); }

// ---- model files ----

Alo* modele_choisi(const char* type) {
  if (!services_documents().modeles_disponibles()) {
    information(texte("partie_pas_encore_disponible"));
    return nullptr;
  }
  // Indexing the map creates the entry the first time a type is asked for. The key is the document
  // type, not the menu item, so items of the same type share one remembered file.
  return services_documents().choisir_modele(sym(type), fichiers_retenus()[type]);
}

void feuilles_match_menu(Alo* modele) {
  Alo* m = modele;
  if (!m) {
    // Must be read before modele_partage is called: it tells whether the symbol already held a
    // model. The video key is reset just for a new model, so a later choice is still there the
    // next time the menu is used.
    const bool nouveau = !est_objet(val_symbole(sym("feuille_match")));
    m = modele_partage("feuille_match");
    if (nouveau) put_prop(m, sym_faux(), sym("video"));
  }
  // The bouts, their order and the page breaks are chosen in the match-sheet selection.
  if (!services_documents().choisir_feuilles_match(m)) return;
  // Reached once the selection has been accepted; a refusal leaves without opening anything.
  document_feuilles_match(m);
}

// A nil model means the shared one, whose three keys are written again on each call, so the
// ranking type goes back to "t" whatever was chosen before. A loaded model keeps its own type.
// Both go through the options dialog.
void classement_menu(Alo* modele) {
  Alo* m = modele;
  if (!m) {
    m = modele_partage("modele_clas_tableau");
    put_prop(m, sym("tableau_ranking"), sym("type"));
    put_prop(m, table_competiteurs(), sym("classeDeBase"));
    put_prop(m, sym("t"), sym("typeClas"));
  }
  if (!services_documents().lire_info_liste(m)) return;
  document_classement_tableaux(m);
}

// The options dialog is shown just for the shared model; a loaded model goes straight to the
// document with the options it carries.
void heures_pistes_menu(Alo* modele) {
  Alo* m = modele;
  if (!m) {
    m = modele_partage("modele_heure_piste");
    put_prop(m, sym("time_piste"), sym("type"));
    put_prop(m, table_competiteurs(), sym("classeDeBase"));
    if (!services_documents().lire_info_liste(m)) return;
  }
  document_heures_pistes(m);
}

void qui_commence_doc() {
  std::vector<Alo*> l;
  for (const std::string& t : lignes_document_qui_commence()) l.push_back(StrToChaine(t));
  Alo* lignes = TListToListe(l);
  Alo* d = nouvelle_demande_document(false, texte("qui_commence"), lignes, false);
  // When no request comes back, nothing else refers to the list of lines, so it is released here.
  // Once a request exists the list must not be released here.
  if (!d) {
    liberer(lignes);
    return;
  }
  services_documents().document_new(d);
}

void placement_doc() {
  // Choice 2, all the tables, is preselected. A nil table carries that choice through the rest of
  // the function, down to the "de" key of the request.
  int indice = 2;
  bool confirme = false;
  choix(texte(texte_qui_1_4()), texte("choix_tableau") + "\r" + texte("tous_tableaux"), indice,
        confirme);
  if (!confirme) return;
  Alo* tableau = nullptr;
  if (indice == 1) {
    tableau = choisir_un_tableau(texte_maj("choix_tableau"), 1, 1024);
    if (!tableau) return;
  }
  std::vector<Alo*> l;
  for (const std::string& t : texte_placement_equipes_tableaux(tableau))
    l.push_back(StrToChaine(t));
  Alo* lignes = TListToListe(l);
  Alo* d = nouvelle_demande_document(true, texte(texte_qui_1_4()), lignes, false);
  if (!d) {
    liberer(lignes);
    return;
  }
  put_prop(d, tableau, sym("de"));
  services_documents().document_new(d);
}

void rencontres_menu(Alo* modele, bool avec_score) {
  // In mixed weapons competitions the auxiliary mode refuses just the sheets without score; those
  // with score still go through.
  if (!avec_score && est_equipes_armes_mixtes() && mode_auxiliaire()) {
    information("Print bouts in wheelchair mixed weapons competitions from Valdore Main");
    return;
  }
  feuilles_rencontre(modele, avec_score);
}

void rencontre_en_cours() {
  Alo* m = modele_partage("rencontre");
  if (!dialogues().choisir_rencontres) {
    information(texte("partie_pas_encore_disponible"));
    return;
  }
  if (!dialogues().choisir_rencontres(m)) return;
  // With a nil table name, the callee reads the table and both bounds again from the model the
  // dialog has filled, so the two numbers passed here are replaced there.
  AfficherRencontresEncours(m, nullptr, get_prop_entier(m, sym("a")),
                            get_prop_entier(m, sym("de")));
}

void plusieurs_rencontres_en_cours() {
  Alo* nom = choisir_un_tableau(texte_maj("choix_tableau"), 2, 1024);
  if (!nom) return;
  Alo* t = get_tableau_via_cache(nom, 5, "PlusieursRencontreencours1Click");
  const int n = nombre_matchs(t);
  int de = 1, a = n;
  bool confirme = false;
  lire_deux_entiers(nom_phase_tableau(nom) + "\r" + texte("rencontres") + "\r" + texte("de"),
                    texte("a"), de, a, confirme);
  if (!confirme) return;
  // Brings the answer back into the table. With 8 matches, 0 to 20 becomes 1 to 8, and 5 to 3
  // becomes 5 to 5. A start of 9 is past the last match and opens nothing.
  de = std::max(1, de);
  a = std::min(n, std::max(de, a));
  if (de > n) return;
  AfficherRencontresEncours(nullptr, nom, a, de);
}

void matches_en_cours() {
  Alo* m = modele_partage("matchEnCours");
  put_prop(m, sym("matchEnCours"), sym("type"));
  put_prop(m, sym("champs_doc_diapo"), sym("champs"));
  put_prop(m, sym("matchEnCours"), sym("classeDeBase"));
  std::string titre = texte_maj("matches_en_cours");
  // The subtitle carries both languages in one string, with a bar between them, when a second
  // document language is in use.
  if (seconde_langue_documents())
    titre += "|" + premiere_majuscule(texte_seconde_langue("matches_en_cours"));
  put_prop(m, StrToChaine(titre), sym("le_sous_titre"));
  services_documents().document_new(m);
}

// ---- HTML menu ----

void page_tableaux(const std::vector<Alo*>& premiers, const std::vector<Alo*>& derniers,
                   bool arbitres) {
  // The two vectors go in pairs: premiers[k] and derniers[k] are the ends of one run, so callers
  // must fill them to the same length. The file is named after the first run, hence the early
  // return on an empty list.
  if (premiers.empty()) return;
  // The web pages' writer in its local mode writes the bracket page (style sheets beside it).
  sortie_page_menu_ecrite(crochets_tableaux().dossier_competition(),
                          nom_fichier_defaut(nom_phase_tableau(premiers.front())) + ".htm",
                          "tableau_en_fichier_HTML", [&](const std::string& chemin) {
                            std::string texte;
                            // A non-null result is what counts as success for the page writer; the
                            // text filled in by the call is not used afterwards.
                            return services_web().tableau_en_html(true, chemin, premiers, texte,
                                                                  false, arbitres,
                                                                  derniers) != nullptr;
                          });
}

// A run of at most 10 tables from the first along its series.
Alo* fin_de_course(Alo* premier, Alo* voulu) {
  // The run stops at the wanted table if it is met, otherwise at the tenth table or at the end of
  // the series. With 12 tables and a nil wanted table, the result is the tenth; if the third is
  // wanted, the third. An empty series gives back the starting table.
  std::vector<Alo*> s = suite_depuis_tableau(premier);
  if (s.empty()) return premier;
  Alo* fin = s.front();
  for (size_t k = 0; k < s.size() && k < 10; ++k) {
    fin = s[k];
    if (s[k] == voulu) break;
  }
  return fin;
}

// The first table must have a size of at least 4, while the last may go down to 1. Cancelling
// either choice writes no page, and fin_de_course limits the length of the run.
void tableau_html() {
  Alo* de = choisir_un_tableau(texte_maj("choix_tableau"), 4, 1024);
  if (!de) return;
  Alo* a = choisir_un_tableau(texte_maj("jusqua"), 1, 1024);
  if (!a) return;
  page_tableaux({de}, {fin_de_course(de, a)}, false);
}

void tableau_arbitres_html() {
  // A single table is both ends of its run, and the last argument asks for the referees.
  Alo* t = choisir_un_tableau(texte_maj("choix_tableau"), 2, 1024);
  if (t) page_tableaux({t}, {t}, true);
}

// At least one table is asked for, then more as long as the user says yes. Cancelling any of the
// choices drops the tables already chosen and writes no page. Each run has no wanted end, so it
// can reach ten tables.
void plusieurs_tableaux_html() {
  std::vector<Alo*> premiers, derniers;
  do {
    Alo* t = choisir_un_tableau(texte_maj("choix_tableau"), 4, 1024);
    if (!t) return;
    premiers.push_back(t);
    derniers.push_back(fin_de_course(t, nullptr));
  } while (question(texte("autre_tableau"), false));
  page_tableaux(premiers, derniers, false);
}

void oris_indisponible() { information(texte("oris_pas_disponible")); }

using Commande = void (*)();
// The keys are the menu items' names. An item added here is taken to need the document service
// unless sans_document also recognises its name; without that it would be stopped whenever the
// service is unavailable.
const std::map<std::string, Commande>& commandes() {
  static const std::map<std::string, Commande> c = {
      {"MenuFeuillesMatchsADefinir", [] { feuilles_match_menu(nullptr); }},
      {"MenuClasmt1", [] { classement_menu(nullptr); }},
      {"MenuHeuresPistes1", [] { heures_pistes_menu(nullptr); }},
      {"MenuTableauADefinir", [] { definir_modele_tableau(nullptr); }},
      {"MenuFeuillesRencontreAdefinir", [] { rencontres_menu(nullptr, false); }},
      {"MenuRencontresResuADefinir", [] { rencontres_menu(nullptr, true); }},
      {"MenuAvecVideo", [] { option_video(nullptr, !avec_video_rencontre()); }},
      {"MenuAvecVideo1", [] { option_video(nullptr, !avec_video_rencontre()); }},
      {"Rencontreencours1", rencontre_en_cours},
      {"PlusieursRencontreencours1", plusieurs_rencontres_en_cours},
      {"Lesmatchesencours1", matches_en_cours},
      {"QuiCommenceDoc", qui_commence_doc},
      {"placement_equipes_doc", placement_doc},
      {"tableauHTML1", tableau_html},
      {"tableauetarbitresHTML1", tableau_arbitres_html},
      {"plusieurstableauxhtml1", plusieurs_tableaux_html},
      {"constituerlesfichiersWeb",
       [] {
         // The web files are built just when there is no such entity yet; after that the item
         // simply shows the table.
         if (nb_entites(sym("Fichier_web")) == 0) faire_fichiers_web_tableaux(false, false);
         montrer_table(sym("Fichier_web"), true);
       }},
      {"EnvoiDesTableauxWeb",
       [] {
         if (verifier_envoi_web_actif()) demander_publication_tableaux();
       }},
      {"FaireTableauxSansPublier", [] { faire_fichiers_web_tableaux(false, true); }},
      {"chargerpistesetheures1", chargerpistesetheures1Click},
      {"fichier_kabcom", fichier_kabcom},
      // The ORIS output does not exist yet: the send items say so rather than doing nothing.
      {"SendtheStartListORISofatableau1", oris_indisponible},
      {"EnvoyerResultatsUnTableau1", oris_indisponible},
      {"Sendresultsofamatch1", oris_indisponible},
  };
  return c;
}

// The document of each "according to this model" item from its model.
using CommandeModele = void (*)(Alo*);
// Each key must also be the selon_ce_modele of an entry in sous_menus_modeles_tableaux, where the
// menu command finds the document type. A key missing there would be accepted as a command and
// then do nothing.
const std::map<std::string, CommandeModele>& commandes_modele() {
  static const std::map<std::string, CommandeModele> c = {
      {"MenuSelonCeModeleTableau", [](Alo* m) { document_tableau(m); }},
      {"MenuSelonCeModeleTableauRanking", [](Alo* m) { classement_menu(m); }},
      {"MenuSelonCeModeleFeuillesMatchs", [](Alo* m) { feuilles_match_menu(m); }},
      {"SelonCeModeleHeuresPistes", [](Alo* m) { heures_pistes_menu(m); }},
      {"MenuSelonCeModeleFeuillesRencontre", [](Alo* m) { rencontres_menu(m, false); }},
      {"MenuSelonCeModeleRencontreResu", [](Alo* m) { rencontres_menu(m, true); }},
  };
  return c;
}

// The HTML option items are those of the pools window's HTML menu.
bool option_html(const std::string& n) {
  static const char* const noms[] = {
      "Faireundocument1", "Faireunfichier1", "UseLangueDoc1", "nation1",
      "drapeau1",         "club1",           "ligue1",        "CID1",
      "region1",          "avectitre1"};
  for (const char* x : noms)
    if (n == x) return true;
  return false;
}

// Items that can run without the document service. HTML pages and ORIS items are recognised by a
// piece of their name, in two spellings for HTML, and the others by their exact name. The items of
// the multi-table documents are not among them.
bool sans_document(const std::string& n) {
  return n == "MenuAvecVideo" || n == "MenuAvecVideo1" || n == "chargerpistesetheures1" ||
         n == "fichier_kabcom" || n == "EnvoiDesTableauxWeb" || n == "constituerlesfichiersWeb" ||
         n == "FaireTableauxSansPublier" || n.find("HTML") != std::string::npos ||
         n.find("html") != std::string::npos || n.find("ORIS") != std::string::npos ||
         n == "EnvoyerResultatsUnTableau1" || n == "Sendresultsofamatch1";
}

}  // namespace

// ---------------------------------------------------------------------------------------

void installer_dialogues_documents_tableaux(DialoguesDocumentsTableaux d) {
  // The hook is tested before the move, because a moved-from d no longer says reliably whether
  // options_tableau was set.
  noter_couture("installer_dialogues_documents_tableaux", static_cast<bool>(d.options_tableau));
  dialogues() = std::move(d);
}

// Initialised for its side effect: the registration runs during static initialisation, and the
// value itself is not read, hence maybe_unused.
[[maybe_unused]] const bool instantane_dialogues_documents_tableaux =
    enregistrer_instantane_couture("installer_dialogues_documents_tableaux",
                                   instantane_stockage(&dialogues));

DialoguesDocumentsTableaux& dialogues_documents_tableaux() { return dialogues(); }

// An installed dialog replaces the whole choice, size limits included. Without one, the active
// tables that have a state and whose size lies within both limits, ends included, are offered in a
// list. Nil means that nothing was available or that the user cancelled, so callers must test it.
Alo* choisir_un_tableau(const std::string& titre, int taille_min, int taille_max) {
  if (dialogues().choisir_tableau)
    return dialogues().choisir_tableau(titre, taille_min, taille_max);
  std::vector<Alo*> noms;
  std::vector<std::string> textes;
  for (Alo* n : tableaux_actifs()) {
    Symbole* s = nullptr;
    int taille = 0;
    decomposer_nom_tableau(n, s, taille);
    // A name and its label are added together or not at all, so the index of the chosen label is
    // also the index of the table.
    if (taille < taille_min || taille > taille_max || !etat_tableau(n)) continue;
    noms.push_back(n);
    textes.push_back(nom_phase_tableau(n));
  }
  if (noms.empty()) {
    information(texte("pas_tableau_choix"));
    return nullptr;
  }
  const std::optional<int> i = choix_parmi(titre, textes, 0);
  if (!i || *i < 0 || *i >= static_cast<int>(noms.size())) return nullptr;
  return noms[static_cast<size_t>(*i)];
}

// Links each submenu to a document type and to the command that takes a loaded model. The two team
// sheet entries have the same type and differ by the command, which decides whether scores are
// printed.
const std::vector<SousMenuModeles>& sous_menus_modeles_tableaux() {
  static const std::vector<SousMenuModeles> s = {
      {"MenuTableau", "tableau", "MenuSelonCeModeleTableau"},
      {"MenuClasmt2", "tableau_ranking", "MenuSelonCeModeleTableauRanking"},
      {"MenuFeuillesMatchs", "match_sheets", "MenuSelonCeModeleFeuillesMatchs"},
      {"MenuHeuresPistes2", "time_piste", "SelonCeModeleHeuresPistes"},
      {"MenuFeuillesRencontre", "team_sheets", "MenuSelonCeModeleFeuillesRencontre"},
      {"MenuRencontresResu", "team_sheets", "MenuSelonCeModeleRencontreResu"}};
  return s;
}

// True means that the command was recognised, not that a document was opened: an error is shown to
// the user and still gives true. An unknown command or a nil model gives false.
bool document_modele_tableaux(const std::string& selon_ce_modele, Alo* modele) {
  auto it = commandes_modele().find(selon_ce_modele);
  if (it == commandes_modele().end() || !modele) return false;
  try {
    it->second(modele);
  } catch (const erreur_gene& e) {
    attention(e.what());
  }
  return true;
}

bool est_commande_document_tableaux(const std::string& nom) {
  if (commandes().count(nom) || commandes_modele().count(nom) || option_html(nom)) return true;
  // The prefix is 16 characters long, so a longer name has something after it, the row number read
  // by commande_document_tableaux.
  return nom.rfind("MenuPlusieursTab", 0) == 0 && nom.size() > 16;
}

// The order of the tests matters: unknown names leave first, HTML options go to the pools window,
// and the document service is checked before any function that needs it. True means the name was
// handled, even when an error message was shown.
bool commande_document_tableaux(const std::string& nom) {
  if (!est_commande_document_tableaux(nom)) return false;
  if (option_html(nom)) {
    // The same items as the pools window's HTML menu, where two are named with a lower-case
    // first letter.
    std::string n = nom;
    // The name is tried as it stands first. If the pools window does not know it, the first letter
    // is lowered: "Faireundocument1" becomes "faireundocument1". The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF.
    if (!est_commande_pages_poules(n))
      n[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[0])));
    commande_pages_poules(n);
    return true;
  }
  // Returns true although nothing is opened: the user has already been told, and false would mean
  // that the name is not one of these commands.
  if (!sans_document(nom) && !documents_la()) return true;
  try {
    if (nom.rfind("MenuPlusieursTab", 0) == 0) {
      // The number after the prefix is the row, counted from 1: "MenuPlusieursTab3" opens row 3.
      document_multi_affichage(std::atoi(nom.c_str() + 16));
      return true;
    }
    if (auto it = commandes_modele().find(nom); it != commandes_modele().end()) {
      // "According to this model": a model file of the type chosen in the file dialog.
      for (const SousMenuModeles& m : sous_menus_modeles_tableaux())
        if (nom == m.selon_ce_modele)
          if (Alo* modele = modele_choisi(m.type)) it->second(modele);
      return true;
    }
    // The lookup cannot miss: the name passed est_commande_document_tableaux, and the other three
    // kinds of name have already returned.
    commandes().at(nom)();
  } catch (const erreur_gene& e) {
    attention(e.what());
  }
  return true;
}

// ---------------------------------------------------------------------------------------

MatchDeCode match_de_code(const std::string& code) {
  // An unreadable code gives the default result. A readable one keeps its table even when the
  // match is not found, in which case the match is nil and the number is 0.
  MatchDeCode r;
  const CodeMatch c = decode_code_match(code);
  if (!c.valide || !c.tableau) return r;
  r.tableau = c.tableau;
  Alo* t = get_tableau(c.tableau);
  r.match = t ? match_no(t, c.numero) : nullptr;
  r.numero = r.match ? c.numero : 0;
  return r;
}

// Sorts match sheets by a first criterion, then by the next ones on a tie: referee, time, piste,
// number. Two matches without a referee skip the time and go straight to the piste. A nil or
// unknown criterion compares table and number at once. For example, two matches with the same
// referee, one at 10:00 and one at 10:30, are separated by their time.
bool ordre_feuilles_match(Alo* k, const std::string& code1, const std::string& code2) {
  const MatchDeCode a = match_de_code(code1), b = match_de_code(code2);
  std::string etape = k ? AloToStr(k) : "numero";
  // The longest path takes four passes, referee, time, piste and the final break, so the bound of
  // five is not reached; it only guards against an endless loop if the steps are changed.
  for (int garde = 0; garde < 5; ++garde) {
    if (etape == "arbitre") {
      Alo* ra = car(get_prop(a.match, sym("arbitre")));
      Alo* rb = car(get_prop(b.match, sym("arbitre")));
      if (!ra && !rb) {
        etape = "piste";
        continue;
      }
      // A match without a referee goes after those that have one. The time and piste steps follow
      // the same rule for a missing value.
      if (!ra) return false;
      if (!rb) return true;
      if (ra == rb) {
        etape = "heure";
        continue;
      }
      return nom_et_nation(ra) < nom_et_nation(rb);
    }
    if (etape == "heure") {
      Alo* ha = get_prop(a.match, sym("heure"));
      Alo* hb = get_prop(b.match, sym("heure"));
      if (!ha && hb) return false;
      if (ha && !hb) return true;
      const std::string ta = moment_hhmm(ha), tb = moment_hhmm(hb);
      if (ta != tb) return ta < tb;
      etape = "piste";
      continue;
    }
    if (etape == "piste") {
      // The text is normalised first, so that two spellings of one piste count as a tie and the
      // match number decides.
      const std::string pa = sans_accents(minuscule_trim(get_prop_texte(a.match, sym("piste_no"))));
      const std::string pb = sans_accents(minuscule_trim(get_prop_texte(b.match, sym("piste_no"))));
      if (pa.empty() && !pb.empty()) return false;
      if (!pa.empty() && pb.empty()) return true;
      if (pa != pb) return inferieur_naturel(pa, pb);
      etape = "numero";
      continue;
    }
    break;
  }
  // Tables are ranked by comparer_tableaux; the match number counts just inside one table.
  if (a.tableau != b.tableau) return comparer_tableaux(a.tableau, b.tableau) < 0;
  return a.numero < b.numero;
}

// The type, base class and field list are written on each call, so a model loaded from a file or
// left by an earlier document gets the right ones. An error is noted here and does not go up to
// the menu's own handler.
void document_feuilles_match(Alo* m) {
  if (!m) return;
  try {
    put_prop(m, sym("match_sheets"), sym("type"));
    put_prop(m, table_competiteurs(), sym("classeDeBase"));
    put_prop(m, sym("champs_feuilles_match"), sym("champs"));
    copier_formats_document("champs_feuilles_match", "", "", m);
    services_documents().document_new(m);
    noter_succes_document("match sheets");
  } catch (const erreur_gene& e) {
    noter_echec_document("match sheets", e.what());
  }
}

// For individual competitions, and just when both fencers of the match are known. Sets the match
// time a few minutes from now, marks the table as modified and opens a sheet for that one match.
void impression_immediate_match(Alo* tableau, int numero, Alo* autre_tableau, int autre_numero) {
  if (!est_individuelle() || !tableau) return;
  Alo* match = match_no(tableau, numero);
  if (!match || !match_a_deux_tireurs(liste_match(match))) return;
  int d = std::atoi(get_prop_texte(competition_courante(), sym("DeltaImpImmediateMatch")).c_str());
  // A missing, unreadable, zero or negative delay becomes 10 minutes.
  if (d <= 0) d = 10;
  int facteur = 1;
  Alo* autre = autre_tableau ? match_no(autre_tableau, autre_numero) : nullptr;
  if (autre && match_a_deux_tireurs(liste_match(autre)) &&
      minuscule_trim(get_prop_texte(autre, sym("piste_no"))) ==
          minuscule_trim(get_prop_texte(match, sym("piste_no"))))
    facteur = 2;
  // The clock counts in days, so minutes are divided by 1440. With a delay of 10, the match is set
  // 10 minutes ahead, or 20 when the other match is on the same piste.
  const double jours = maintenant_jours() + facteur * d / (24.0 * 60.0);
  // Keeps the fraction of the day and rounds it to the nearest minute. At 23:55 with 10 minutes to
  // add, the fraction belongs to the next day and gives 00:05. Rounding can reach 1440, which the
  // modulo 24 below turns into 00:00 rather than 24:00.
  const long long minutes =
      static_cast<long long>((jours - static_cast<long long>(jours)) * 24 * 60 + 0.5);
  put_prop(match, nouveau_moment((minutes / 60) % 24, minutes % 60), sym("heure"));
  tableau_modifie(tableau, "impression_immediate_match");
  Alo* m = modele_partage("feuille_match");
  put_prop(m, liste1(StrToChaine(code_match(get_prop(tableau, sym("nom")), numero))),
           sym("les_entites_a_imp"));
  information(texte("ImprImmediate"));
  document_feuilles_match(m);
}

// ---------------------------------------------------------------------------------------

void document_classement_tableaux(Alo* m) {
  if (!m) return;
  std::string g = majuscules(get_prop_texte(m, sym("typeClas")));
  const char k = g.empty() ? ' ' : g[0];
  raz_c5();
  Alo* lignes = nullptr;
  std::string titre;
  if (k == 'T' || k == 'E') {
    // Called before the file is read; the other way round, the document would show the file as it
    // stood before the call.
    clasmt_gene(nullptr);
    titre = texte_maj("clas_des_tab");
    lignes = get_fic_clas("clastab_prov.txt");
    if (!lignes && estAuxiliaireOuDiapo() && etat_courant() == sym("termine")) {
      information(texte("clas_non_dispo"));
      return;
    }
  } else if (k == 'I') {
    titre = texte_maj("clas_init_des_tab");
    lignes = clastab_initial();
  } else if (k == 'J') {
    const std::string serie = get_prop_texte(m, sym("nomSuite"));
    titre = message_args(
        "clas_init_du",
        {StrToChaine(nom_phase_tableau(premier_tableau_actif_de_suite(StrToSym(serie))))});
    // The series name is part of the file name: a nomSuite of "A" reads "clastab_init_A.txt".
    lignes = get_fic_clas("clastab_init_" + serie + ".txt");
  }
  if (!lignes) {
    information(texte("liste_vide"));
    return;
  }
  document_classement(m, liste_par_rangs(lignes), titre);
}

// Returns the entities ranked from premier to dernier, both included, and nil unless the
// competition is in its tables or finished. A dernier of 0 means no upper limit, in practice
// 10000.
Alo* classement_general_tableaux(bool general, int premier, int dernier) {
  if (etat_courant() != sym("termine") && etat_courant() != sym("tableaux")) return nullptr;
  if (dernier == 0) dernier = 10000;
  std::vector<Alo*> r;
  for (Alo* c = get_fic_clas(general ? "clas_gene.txt" : "clastab_prov.txt"); consp(c);
       c = cdr(c)) {
    const int rang = EntToInt(nieme(car(c), COL_RANG));
    if (rang < premier) continue;
    // Stopping here relies on the file being in rank order. With 3 to 8 asked, ranks 1 and 2 are
    // skipped, tied ranks inside the range are all kept, and the first rank above 8 ends the loop.
    if (rang > dernier) break;
    copier_rang_medaille(car(c));
    r.push_back(nieme(car(c), COL_ENTITE));
  }
  return TListToListe(r);
}

// Changes the rows in place, and just for a finished competition. Rows with status a, f or z and
// rows without a rank are left as they are.
void marquer_classes_tableaux(Alo* lignes, Alo* etat) {
  if (etat != sym("termine")) return;
  const int k = nb_classes_fin();
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    Alo* statut = nieme(l, COL_STATUT);
    if (statut == sym("a") || statut == sym("f") || statut == sym("z")) continue;
    Alo* rang = nieme(l, COL_RANG);
    if (!rang) continue;
    const int r = EntToInt(rang);
    // Rank 1 gets "q" even when the limit is 0. With a limit of 4, ranks 1 to 4 get "q" and rank 5
    // gets "e".
    set_nieme(l, COL_STATUT, sym(r == 1 || r <= k ? "q" : "e"));
  }
}

// ---------------------------------------------------------------------------------------

std::vector<std::string> lignes_document_qui_commence() {
  std::vector<std::string> r;
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    // A table is listed as soon as one of its matches has no winner; a table with no matches, or
    // with all of them decided, is left out.
    bool ouvert = false;
    for (Alo* c = matches_tableau(t); consp(c); c = cdr(c))
      if (!vainqueur_match(liste_match(car(c)))) ouvert = true;
    if (!ouvert) continue;
    // Question marks stand in the line until it has been settled who starts; the category is added
    // just once that is known.
    Alo* d = get_prop(t, sym("d_abord"));
    std::string l = nom_phase_tableau(nom) + " : " +
                    (d == sym_feminin()    ? texte("filles_commencent")
                     : d == sym_masculin() ? texte("garcons_commencent")
                                           : "???");
    if (est_equipes_armes_mixtes() && d)
      l += ", Category " + majuscules(get_prop_texte(t, sym("cat_d_abord"))) + " first";
    r.push_back(l);
  }
  return r;
}

std::vector<std::string> texte_placement_equipes_tableaux(Alo* tableau) {
  std::vector<std::string> r;
  // For a single table the heading is written at once, so it appears even when no match is left.
  // For all the tables it waits for the first match to print, so a finished table leaves no empty
  // heading.
  if (tableau) {
    r.push_back("");
    r.push_back(nom_phase_tableau(tableau));
  }
  std::vector<Alo*> noms = tableau ? std::vector<Alo*>{tableau} : tableaux_actifs();
  for (Alo* nom : noms) {
    Alo* t = get_tableau(nom);
    bool premier = true;
    for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
      Alo* l = liste_match(car(c));
      if (!match_a_deux_tireurs(l) || vainqueur_match(l)) continue;
      if (premier) {
        if (!tableau) {
          r.push_back("");
          r.push_back(nom_phase_tableau(nom));
        }
        Alo* d = get_prop(t, sym("d_abord"));
        if (d == sym_feminin()) r.push_back(texte("filles_commencent"));
        if (d == sym_masculin()) r.push_back(texte("garcons_commencent"));
        premier = false;
      }
      Alo* avant = get_prop(car(c), sym("avant"));
      // The question marks remain when the match has no "avant" value, from which rangs_cote gives
      // the texts of both sides.
      std::pair<std::string, std::string> rangs{"???", "???"};
      if (avant) rangs = rangs_cote(EntToInt(avant));
      r.push_back(get_prop_texte(nieme(l, M_TIREUR1), sym_nom()) + " : " + rangs.first + "  -  " +
                  get_prop_texte(nieme(l, M_TIREUR2), sym_nom()) + " : " + rangs.second + "  (" +
                  libelle_piste(get_prop_texte(car(c), sym("piste_no"))) + ")");
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------

bool lire_plage_matchs(const std::string& brut, int n, int& de, int& a) {
  // Reads "3-6" or a single number. With 8 matches, "3-6" gives 3 to 6, "5" and "5-2" give 5 to 5,
  // "6-20" gives 6 to 8, and "-4" gives 1 to 4. "9" returns false; de has then already been
  // written, but a has not.
  const std::string t = trim_espaces(brut);
  de = std::max(1, std::atoi(t.c_str()));
  long long fin = de;
  const size_t tiret = t.find('-');
  if (tiret != std::string::npos) fin = std::atoll(t.c_str() + tiret + 1);
  // The range is kept within the table's matches: a number past the last match means the last.
  if (n <= 0 || de > n) return false;
  a = static_cast<int>(std::min<long long>(n, std::max<long long>(de, fin)));
  return true;
}

// Builds the entries for the team sheets, or returns nil when there is nothing to print. When
// asking, the table and the range are stored in the model; otherwise they are read from it.
Alo* preparer_feuilles_rencontres(Alo* m, bool demander, bool avec_score) {
  Alo* nom = get_prop(m, sym("PoulTab"));
  if (demander) {
    nom = choisir_un_tableau(texte_maj("choix_tableau"), 2, 1024);
    if (!nom) return nullptr;
    put_prop(m, nom, sym("PoulTab"));
  }
  Alo* t = nom ? get_tableau(nom) : nullptr;
  if (!t) return nullptr;
  const int n = nombre_matchs(t);
  int de = 1, a = n;
  if (demander) {
    bool confirme = false;
    lire_deux_entiers(texte_maj("imp_rencontre"), texte("a"), de, a, confirme);
    if (!confirme || a < de) return nullptr;
    put_prop(m, IntToEnt(de), sym("de"));
    put_prop(m, IntToEnt(a), sym("a"));
  } else {
    // The stored range is cut to the table's present size, since the model may have been filled
    // for another number of matches.
    de = std::max(1, get_prop_entier(m, sym("de")));
    a = std::min(n, get_prop_entier(m, sym("a")));
  }
  de = std::max(1, de);
  a = std::min(n, a);
  if (a < de) return nullptr;
  const bool mixtes = est_equipes_armes_mixtes();
  // In mixed weapons the sheets need to know who starts, so the preparation ends here if that is
  // neither set nor settled by the call.
  if (mixtes && !get_prop(t, sym("d_abord")) && !qui_commence_tableau(nom, true, false, true))
    return nullptr;
  std::vector<Alo*> entrees;
  int reponse = -1;  // -1 not asked, 0 no, 1 yes
  for (int k = de; k <= a; ++k) {
    Alo* match = match_no(t, k);
    Alo* l = liste_match(match);
    if (!match_a_deux_tireurs(l)) continue;
    Alo* paire = get_prop(match, sym("tireur"));
    // Complete means that both halves of the "tireur" pair are filled. For mixed weapons, an
    // incomplete pair gets one attempt at completion before the match is judged.
    bool complet = consp(paire) && car(paire) && cadr(paire);
    if (!complet && mixtes) complet = completer_tireurs_armes_mixtes(match, nom);
    bool pris;
    if (avec_score) {
      // Sheets with score need a complete pair and recorded scores. Blank ones accept a complete
      // pair or mixed weapons; for the others the user is asked at the first such match, and the
      // answer holds for the rest of the range.
      pris = complet && get_prop(match, sym("scores"));
    } else if (complet || mixtes) {
      pris = true;
    } else {
      if (reponse < 0) reponse = question(texte("imp_rencontre_sans_ordre"), false) ? 1 : 0;
      pris = reponse == 1;
    }
    if (pris) entrees.push_back(liste3(nom, match, StrToChaine(code_match(nom, k))));
  }
  if (entrees.empty()) {
    if (demander) information(texte_maj(avec_score ? "pas_detail_assaut" : "pas_ordre_tir"));
    return nullptr;
  }
  tableau_modifie(t, "preparer_feuilles_rencontres");
  return TListToListe(entrees);
}

void feuilles_rencontre(Alo* modele, bool avec_score) {
  Alo* m = modele ? modele : modele_partage("rencontre");
  Alo* l = preparer_feuilles_rencontres(m, true, avec_score);
  if (!l) return;
  put_prop(m, l, sym("les_entites_a_imp"));
  // Written in both cases: on the shared model, a nil is needed to clear the value left by an
  // earlier document with scores.
  put_prop(m, avec_score ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("avecScore"));
  document_feuilles_rencontre(m, avec_score);
}

// The last match comes before the first in the parameters. With a table name, the name and bounds
// are stored in the model; with nil, they are read from it and the numbers passed are ignored.
void AfficherRencontresEncours(Alo* modele, Alo* nom, int dernier, int premier) {
  Alo* m = modele ? modele : modele_partage("rencontre");
  try {
    if (nom) {
      put_prop(m, nom, sym("PoulTab"));
      put_prop(m, IntToEnt(premier), sym("de"));
      put_prop(m, IntToEnt(dernier), sym("a"));
    } else {
      nom = get_prop(m, sym("PoulTab"));
      premier = get_prop_entier(m, sym("de"));
      dernier = get_prop_entier(m, sym("a"));
    }
    Alo* t = nom ? get_tableau_via_cache(nom, 5, "AfficherRencontresEncours") : nullptr;
    // The range is kept within the table's matches.
    const int n = t ? nombre_matchs(t) : 0;
    // A missing table counts as 0 matches, so the loop does not run and the document is opened
    // with an empty list. Unlike the printed sheets, matches here are not tested for fencers or
    // scores.
    premier = std::max(1, premier);
    dernier = std::min(n, dernier);
    std::vector<Alo*> entrees;
    for (int k = premier; k <= dernier; ++k)
      entrees.push_back(liste3(nom, match_no(t, k), StrToChaine(code_match(nom, k))));
    put_prop(m, sym("team_sheets"), sym("type"));
    put_prop(m, sym_vrai(), sym("avecScore"));
    put_prop(m, sym("champs_feuilles_rencontre"), sym("champs"));
    put_prop(m, table_competiteurs(), sym("classeDeBase"));
    put_prop(m, TListToListe(entrees), sym("les_entites_a_imp"));
    services_documents().document_new(m);
    noter_succes_document("team match");
  } catch (const erreur_gene& e) {
    noter_echec_document("team match", e.what());
  }
}

// Accepts a table object or its name. Gives both nation codes as in "FRA / ITA", the single known
// one without a slash, or an empty text when neither is known.
std::string noms_match(Alo* tableau, int numero) {
  Alo* t = est_objet(tableau) ? tableau : get_tableau(tableau);
  Alo* l = liste_match(match_no(t, numero));
  const std::string a = trim_espaces(code_nation(nieme(l, M_TIREUR1)));
  const std::string b = trim_espaces(code_nation(nieme(l, M_TIREUR2)));
  if (!a.empty() && !b.empty()) return a + " / " + b;
  return a.empty() ? b : a;
}

// ---------------------------------------------------------------------------------------

void feuilles_rencontre_poules(bool avec_score) {
  int tour = 0;
  if (en_phase_poules()) {
    // A round still being composed is not used, so the one before it is taken: round 3 in
    // composition gives 2, and round 1 gives 0, which ends the function. Once the tables have
    // begun, the last pool round is taken.
    tour = tour_courant() - (tour_en_composition() ? 1 : 0);
  } else if (etat_courant() == sym("tableaux") || etat_courant() == sym("termine")) {
    tour = nb_tours_poules();
  }
  if (tour <= 0) return;
  if (tour > 1) {
    tour = choisir_tour_document(tour_en_composition(),
                                 texte(avec_score ? "detail_rencontres" : "Feuille_rencontre"));
    if (tour <= 0) return;
  }
  const int n = nb_poules_tour(tour);
  int de = 1, a = n;
  bool confirme = false;
  lire_deux_entiers(texte_maj("imp_rencontre") + "\r" + texte("de_poule"), texte("a_poule"), de, a,
                    confirme);
  if (!confirme) return;
  // The range is kept within the round's pools.
  de = std::max(1, de);
  a = std::min(n, a);
  std::vector<Alo*> entrees;
  // Shared by all the pools of the range, so the question about missing bout orders is asked at
  // most once.
  int reponse = -1;
  for (int p = de; p <= a; ++p) {
    Alo* pl = get_poule(tour, p, "feuilles_de_ce_tour");
    if (!pl) continue;
    Alo* g = grille_plus(pl);
    for (Alo* r = g; consp(r); r = cdr(r))
      for (Alo* c = car(r); consp(c); c = cdr(c)) {
        Alo* match = car(c);
        if (!est_objet(match)) continue;
        // The piste and time are copied from the pool to each of its matches, before it is known
        // whether the match will be printed.
        put_prop(match, get_prop(pl, sym("piste_no")), sym("piste_no"));
        put_prop(match, get_prop(pl, sym("heure")), sym("heure"));
        Alo* paire = get_prop(match, sym("tireur"));
        const bool complet = consp(paire) && car(paire) && cadr(paire);
        bool pris;
        if (avec_score) {
          // In slide-show mode a complete pair is enough; otherwise scores must have been recorded
          // too.
          pris = complet && (mode_diapo() || get_prop(match, sym("scores")));
        } else if (complet) {
          pris = true;
        } else {
          if (reponse < 0) reponse = question(texte("imp_rencontre_sans_ordre"), false) ? 1 : 0;
          pris = reponse == 1;
        }
        if (!pris) continue;
        Alo* ij = get_prop(match, sym("i_j_ind_prem"));
        const int i = EntToInt(car(ij)), j = EntToInt(cadr(ij));
        // Round and pool are packed into one number, so pool 7 of round 2 gives 2007; this stays
        // unambiguous while pool numbers are below 1000.
        entrees.push_back(liste4(IntToEnt(tour * 1000 + p), match,
                                 StrToChaine(code_match_poule(p, i, j)), IntToEnt(p)));
      }
  }
  if (entrees.empty()) {
    information(texte_maj(avec_score ? "pas_detail_assaut" : "pas_ordre_tir"));
    return;
  }
  Alo* m = modele_partage("rencontre");
  put_prop(m, TListToListe(entrees), sym("les_entites_a_imp"));
  put_prop(m, avec_score ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("avecScore"));
  document_feuilles_rencontre(m, avec_score);
}

// Gives an empty list outside the pool phase and while the round is being composed. Otherwise
// lists the matches still to be fenced, with a pool's heading added at its first such match.
std::vector<std::string> texte_placement_equipes_poules() {
  std::vector<std::string> r;
  if (!en_phase_poules() || tour_en_composition()) return r;
  const int tour = tour_courant();
  Alo* d = get_prop(tour_de_poules_no(tour), sym("d_abord"));
  if (d == sym_feminin()) r.push_back(texte("filles_commencent"));
  if (d == sym_masculin()) r.push_back(texte("garcons_commencent"));
  for (int p = 1; p <= nb_poules_tour(tour); ++p) {
    Alo* pl = get_poule(tour, p, "texte_placement_equipes_poules");
    if (!pl) continue;
    bool premier = true;
    Alo* ordre = ordre_des_matches_de(pl, "*");
    // The order is a flat list of numbers read two at a time: 1 4 2 3 means 1 against 4, then 2
    // against 3. An odd number left at the end is ignored.
    for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
      const int i = EntToInt(car(c)), j = EntToInt(cadr(c));
      // Team numbers start at 1 and grid indices at 0. A cell counts as done when its first
      // element is set and is not "c"; the match is skipped just when both sides' cells are done.
      auto fait = [&](int a, int b) {
        Alo* cell = cellule_poule(pl, a - 1, b - 1);
        return consp(cell) && car(cell) && car(cell) != sym("c");
      };
      if (fait(i, j) && fait(j, i)) continue;
      // The larger number is passed first, whichever way round the bout order gives the pair. The
      // names printed below come from the result, so they follow its order and not the list's.
      const RencontrePoule rp = rencontre_de_grille(pl, p, std::max(i, j), std::min(i, j));
      if (!rp.match) continue;
      if (premier) {
        r.push_back("");
        r.push_back(premiere_majuscule(message_args("poule_no", {IntToEnt(p)})));
        premier = false;
      }
      Alo* avant = get_prop(rp.match, sym("avant"));
      std::pair<std::string, std::string> rangs{"???", "???"};
      if (avant) rangs = rangs_cote(EntToInt(avant));
      r.push_back(get_prop_texte(rp.equipe_i, sym_nom()) + " : " + rangs.first + "  -  " +
                  get_prop_texte(rp.equipe_j, sym_nom()) + " : " + rangs.second);
    }
    // Released after the loop, which walks these same cells.
    liberer_cellules(ordre);
  }
  return r;
}

void placement_equipes_poules_doc() {
  std::vector<Alo*> l;
  for (const std::string& t : texte_placement_equipes_poules()) l.push_back(StrToChaine(t));
  Alo* lignes = TListToListe(l);
  Alo* d = nouvelle_demande_document(true, texte(texte_qui_1_4()), lignes, false);
  if (!d) {
    liberer(lignes);
    return;
  }
  services_documents().document_new(d);
}

// Hands the pools side three callbacks: which names are known, how to run them, and the times and
// pistes of the tables.
void installer_documents_tableaux() {
  ExtensionsTableauxPoules e;
  e.connue = [](const std::string& n) {
    return n == "MenuFeuillesRencontreAdefinir" || n == "MenuRencontresPoulesResuADefinir" ||
           n == "placement_equipes_doc";
  };
  e.commande = [](const std::string& n) {
    if (!services_documents().disponible()) {
      information(texte("partie_pas_encore_disponible"));
      return;
    }
    // Any name other than the two tested here prints sheets without score, so a name added to
    // connue needs its own branch.
    if (n == "placement_equipes_doc")
      placement_equipes_poules_doc();
    else
      feuilles_rencontre_poules(n == "MenuRencontresPoulesResuADefinir");
  };
  // Lists the matches of tables in progress that have two fencers, no winner and a time inside the
  // window. Each gives two rows, one per fencer, or with arbitres one row per referee and video
  // referee, so a match without referees gives none.
  e.heures_pistes_tableaux = [](bool arbitres, const std::string& debut, const std::string& fin) {
    std::vector<HeurePisteTableau> r;
    for (Alo* nom : tableaux_actifs()) {
      Alo* t = get_tableau(nom);
      if (!t || get_prop(t, sym("etat")) != sym("en_cours")) continue;
      for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
        Alo* l = liste_match(car(c));
        if (!match_a_deux_tireurs(l) || vainqueur_match(l)) continue;
        const std::string h = moment_hhmm(get_prop(car(c), sym("heure")));
        if (!heure_dans_fenetre(h, debut, fin)) continue;
        const std::string piste = get_prop_texte(car(c), sym("piste_no"));
        auto ajouter = [&](Alo* e) { r.push_back(HeurePisteTableau{e, h, piste, AloToStr(nom)}); };
        if (arbitres) {
          for (const char* k : {"arbitre", "arbitreVideo"})
            for (Alo* a = get_prop(car(c), sym(k)); consp(a); a = cdr(a)) ajouter(car(a));
        } else {
          ajouter(nieme(l, M_TIREUR1));
          ajouter(nieme(l, M_TIREUR2));
        }
      }
    }
    return r;
  };
  installer_extensions_tableaux_poules(std::move(e));
}

}  // namespace valdore
