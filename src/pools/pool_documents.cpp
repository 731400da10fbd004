/*
 * Turns menu commands and stored document models into printed or displayed pool documents: sheets,
 * pools, rankings, times and pistes, bout sheets and team sheets. A command name is looked up in a
 * table, its handler fills a shared model object and may let a dialog change it, then a document
 * function completes the model with fields, titles, version and entities and hands it to
 * document_new of the documents service. The models live as values of symbols, so choices persist
 * from one call to the next and each document function must overwrite what an earlier document
 * left there. Dialogs and the tables' extensions are installed from outside and are tested before
 * being called. Referee entry and reset go through an authorisation first.
 */
#include "pools/pool_documents.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/pool_pages.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/pool_studies.h"
#include "pools/provisional_ranking.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "pools/round_redo.h"
#include "services/document_services.h"
#include "services/pool_services.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace valdore {

namespace {

// The storage is a local static, built on first use, so its accessor can already be registered
// during static initialisation further down without depending on the order of the globals.
DialoguesDocumentsPoules& dialogues() {
  static DialoguesDocumentsPoules d;
  return d;
}
ExtensionsTableauxPoules& extensions() {
  static ExtensionsTableauxPoules e;
  return e;
}
// A count rather than a flag, so that nested permissions work: with two alive the value is 2, and
// ending the inner one leaves 1, still permitted.
int& permissions_arbitres() {
  static int n = 0;
  return n;
}
// The words of the documents whose last attempt failed; noter_succes_document uses it to report a
// recovery once instead of logging each success.
std::set<std::string>& echecs() {
  static std::set<std::string> e;
  return e;
}

// The next integer of the text from position i (digits only; a run too long to read is
// INT_MAX); false when there is none.
bool entier_suivant(const std::string& t, size_t& i, long long& v) {
  while (i < t.size() && !std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  // On success i is left just after the digits read, so a second call continues from there; on
  // failure v is not touched.
  if (i >= t.size()) return false;
  v = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    // The test comes before the multiplication: v is at most INT_MAX - 1 here, and ten times that
    // still fits a long long. Further digits are skipped without being added, and the cap below
    // brings the result back to INT_MAX.
    if (v < INT_MAX) v = v * 10 + (t[i] - '0');
    ++i;
  }
  if (v > INT_MAX) v = INT_MAX;
  return true;
}

// Builds the list from the high end because cons adds in front: 2 to 4 conses 4, 3, then 2 and
// gives (2 3 4). When a is below de the result is the empty list.
Alo* liste_entiers(int de, int a) {
  Alo* l = nullptr;
  for (int k = a; k >= de; --k) l = cons(IntToEnt(k), l);
  return l;
}

// A competition with no state yet counts as being in phase "debut".
bool phase_est(const char* p) {
  return etat_courant() == sym(p) || (!etat_courant() && std::string(p) == "debut");
}

Symbole* classe_de_base() { return table_competiteurs(); }

// Shown only when the documents subsystem is there; else the user is told.
bool documents_la() {
  if (services_documents().disponible()) return true;
  information(texte("partie_pas_encore_disponible"));
  return false;
}

// ---- pool sheets, pools, ranking, time and piste ----

void feuilles_poules_menu() { feuilles_poules(nullptr); }

// The two menu entries use separate models, so the options chosen for the constituted pools do not
// spill over into the pools with results. Without an installed dialog the model is used as it
// stands; a refused dialog stops before any document is made.
void pools_par_menu(bool constituees) {
  Alo* m = modele_partage(constituees ? "modele_poule_const" : "modele_poule_resu");
  put_prop(m, constituees ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("poulesConst"));
  put_prop(m, sym("poule"), sym("type"));
  // The dialog offers the round of the model; a model never used offers the current one.
  if (get_prop_entier(m, sym("tour")) <= 0) put_prop(m, IntToEnt(tour_ou_dernier()), sym("tour"));
  if (dialogues().lire_options_poules && !dialogues().lire_options_poules(m)) return;
  document_poules(m);
}

void classement_menu() {
  Alo* m = modele_partage("info_clas_poule");
  put_prop(m, sym("poule_ranking"), sym("type"));
  put_prop(m, classe_de_base(), sym("classeDeBase"));
  // The lower case is harmless, since document_classement_poules puts typeClas in capitals before
  // testing it.
  put_prop(m, sym("t"), sym("typeClas"));
  if (get_prop_entier(m, sym("tour")) <= 0) put_prop(m, IntToEnt(tour_ou_dernier()), sym("tour"));
  if (!services_documents().lire_info_liste(m)) return;
  document_classement_poules(m);
}

void heures_pistes_menu() {
  Alo* m = modele_partage("modele_heure_piste");
  put_prop(m, sym("time_piste"), sym("type"));
  put_prop(m, classe_de_base(), sym("classeDeBase"));
  // The three columns are switched on again at each menu call, so a column hidden last time comes
  // back in the dialog.
  for (const char* k : {"afficherHeure", "afficherPiste", "afficherPlace"})
    put_prop(m, sym_vrai(), sym(k));
  if (!services_documents().lire_info_liste(m)) return;
  document_heures_pistes(m);
}

// ---- referees ----

bool autorisation_arbitres(const std::string& historique, const std::string& motif) {
  // In FIE mode the decision belongs to the installed autorisation_action_DT, which receives the
  // history text; when it is not installed the action is refused with a message. Outside FIE mode
  // the action is written to the history here and accepted at once.
  SuitesChangementCours& s = suites_changement_cours();
  if (calculer_mode_FIE()) {
    if (!s.autorisation_action_DT) {
      information(texte("interdit_FIE"));
      return false;
    }
    return s.autorisation_action_DT(
        historique, texte("Autorisation_action"),
        texte_maj("Objet") + ": " + texte_pluriel("arbitre") + " : " + motif);
  }
  historique_action(historique);
  return true;
}

// Both menu entries open the same pool entry on the current round. Only the one with authorisation
// raises the manual referee permission, so without it arbitres_manuels_permis is not changed by
// this call.
void entree_arbitres(bool avec_autorisation) {
  if (!en_phase_poules()) return;
  if (avec_autorisation) {
    if (!autorisation_arbitres("### Affectation manuelle des arbitres des poules",
                               texte("affectation_manu")))
      return;
    // The directorate authorised this entry: the referee lists accept it while it runs,
    // the official-rules mode stays on.
    PermissionArbitresManuels permis;
    ouvrir_saisie_poule(false, tour_courant(), 0);
    return;
  }
  ouvrir_saisie_poule(false, tour_courant(), 0);
}

// Works only once the round's pools exist. Authorisation is asked before the range of pools, and a
// refusal or a cancelled range leaves the pools untouched.
void raz_arbitres() {
  if (!en_phase_poules() || tour_en_composition()) return;
  const int tour = tour_courant();
  if (!autorisation_arbitres(
          "### Remise à zéro des arbitres, poules, tour No " + std::to_string(tour),
          texte("raz_arbitres")))
    return;
  PlagePoules p = infos_poules_courantes("&" + texte_maj("raz_arbitres"));
  if (!p.ok) return;
  Alo* a_saisir = get_prop(competition_courante(), sym("poules_a_saisir"));
  int faites = 0;
  for (int n = p.premiere; n <= p.derniere; ++n) {
    // Only pools still listed in poules_a_saisir lose their referees. With pools 1 to 4 chosen and
    // (2 4) in the list, 1 and 3 are passed over and two pools are counted.
    bool reste = false;
    for (Alo* c = a_saisir; consp(c); c = cdr(c))
      if (EntToInt(car(c)) == n) reste = true;
    if (!reste) continue;
    Alo* pl = get_poule(tour, n, "razarbitres");
    if (!pl) continue;
    put_prop(pl, nullptr, sym("arbitre"));
    put_prop(pl, nullptr, sym("arbitreVideo"));
    marquer_modifie(pl, "razarbitres");
    ++faites;
  }
  put_prop(tour_de_poules_no(tour), sym_vrai(), sym("ModifWeb"));
  services_poules().poules_actualiser();
  // A count of zero means that no pool of the range was changed, and the user is told with the
  // bounds of the range.
  if (faites == 0)
    attention(message_args("ToutesLesPoulesSaisies", {IntToEnt(p.premiere), IntToEnt(p.derniere)}));
}

// ---- bout sheets ----

void feuilles_match() {
  // With false the answer is nil or a list made for this caller, a copy or a new run of numbers,
  // which is why it can be freed after printing.
  Alo* l = poules_a_imprimer(false);
  if (!l || !consp(l)) return;
  imp_matches_poules(tour_courant(), l);
  liberer(l);
}

// Reads and writes the same shared model "rencontre", since option_video falls back to it for a
// null model.
void basculer_video() { option_video(nullptr, !avec_video_rencontre()); }

using Commande = void (*)();
// The single table of names handled here: est_commande_document_poules and
// commande_document_poules both consult it, so an added entry is recognised and run together.
// Several names may share a handler. The lambdas must stay without captures to convert to the
// plain function pointer.
const std::map<std::string, Commande>& commandes() {
  static const std::map<std::string, Commande> c = {
      {"MenuFeuillesPoulesADefinir", feuilles_poules_menu},
      {"PouleEtClasADefinir", [] { pools_par_menu(false); }},
      {"PoulesConstituees1", [] { pools_par_menu(true); }},
      {"MenuClassement1", classement_menu},
      {"heurepiste1", heures_pistes_menu},
      {"feuillesMatch1", feuilles_match},
      {"feuillesMatch", feuilles_match},
      {"repartition", repartitionClick},
      {"repartition1", repartitionClick},
      {"EtudeSpeciale", EtudeSpeciale},
      {"arbitres1", [] { entree_arbitres(true); }},
      {"pistes3", [] { entree_arbitres(false); }},
      {"razarbitres1", raz_arbitres},
      {"MenuAvecVideo1", basculer_video},
      {"MenuAvecVideo2", basculer_video},
  };
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------

void installer_dialogues_documents_poules(DialoguesDocumentsPoules d) {
  noter_couture(
      "installer_dialogues_documents_poules",
      static_cast<bool>(d.lire_options_poules) && static_cast<bool>(d.lire_options_feuilles));
  dialogues() = std::move(d);
}

// The constant exists for its initialiser, which registers the storage under the same name that
// the installer passes to noter_couture; keep the two texts identical.
[[maybe_unused]] const bool instantane_dialogues_documents_poules = enregistrer_instantane_couture(
    "installer_dialogues_documents_poules", instantane_stockage(&dialogues));

void installer_extensions_tableaux_poules(ExtensionsTableauxPoules e) {
  noter_couture("installer_extensions_tableaux_poules", static_cast<bool>(e.commande));
  extensions() = std::move(e);
}

[[maybe_unused]] const bool instantane_extensions_tableaux_poules = enregistrer_instantane_couture(
    "installer_extensions_tableaux_poules", instantane_stockage(&extensions));

// Answers whether the model's type is one handled here, not whether the document came out: an
// erreur_gene is shown to the user and the answer is still true. False is kept for a null model or
// another type, which the caller may then try elsewhere.
bool document_modele_poules(Alo* modele) {
  if (!modele) return false;
  Alo* type = get_prop(modele, sym("type"));
  const bool diaporama = get_prop(modele, sym("diaporama")) != nullptr;
  try {
    if (type == sym("poule_sheets")) {
      feuilles_poules(modele);
    } else if (type == sym("poule")) {
      document_poules_modele(modele);
    } else if (type == sym("poule_ranking")) {
      // In a slide show the short circuit skips the dialog, so the document is made from the model
      // without waiting for anyone.
      if (diaporama || services_documents().lire_info_liste(modele))
        document_classement_poules(modele);
    } else if (type == sym("time_piste")) {
      if (diaporama || services_documents().lire_info_liste(modele)) document_heures_pistes(modele);
    } else {
      return false;
    }
  } catch (const erreur_gene& e) {
    attention(e.what());
  }
  return true;
}

bool est_commande_document_poules(const std::string& nom) {
  if (commandes().count(nom) || est_commande_pages_poules(nom)) return true;
  return extensions().connue && extensions().connue(nom);
}

// True means that the name was recognised, even if the command was cancelled, failed or could not
// run. The order of lookup is the local table, the pool pages, then the extensions, so a local
// entry wins over an extension of the same name.
bool commande_document_poules(const std::string& nom) {
  auto it = commandes().find(nom);
  if (it != commandes().end()) {
    // These names act on referees, video or the special study, and so run without the documents
    // subsystem. Any other name of the table is stopped by documents_la, which tells the user; a
    // new command that makes no document must be added to this list.
    const bool document = nom != "arbitres1" && nom != "pistes3" && nom != "razarbitres1" &&
                          nom != "MenuAvecVideo1" && nom != "MenuAvecVideo2" &&
                          nom != "EtudeSpeciale";
    if (document && !documents_la()) return true;
    try {
      it->second();
    } catch (const erreur_gene& e) {
      attention(e.what());
    }
    return true;
  }
  if (est_commande_pages_poules(nom)) {
    commande_pages_poules(nom);
    return true;
  }
  // An extension may know a name without having a command installed; the name then counts as
  // handled and nothing happens.
  if (extensions().connue && extensions().connue(nom)) {
    if (extensions().commande) extensions().commande(nom);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------

bool tour_en_composition() {
  Alo *phase, *etape;
  int tour;
  etat_formule(phase, etape, tour);
  return etape == sym("constitution");
}

// A second language needs a loaded documents table, a code for it, and a code different from the
// main one; otherwise titles would repeat the same text twice.
bool seconde_langue_documents() {
  const EtatLangues& l = etat_langues();
  return !table_documents().vide() && !l.code_documents.empty() &&
         l.code_documents != l.code_principal;
}

std::string texte_seconde_langue(const std::string& cle_texte) {
  // The object is active for the length of this scope, so texte reads the documents' language; it
  // must be a named local to last until the return value is built.
  TexteDocumentsActif documents;
  return texte(cle_texte);
}

// Takes a function rather than a text because the title has to be composed twice, the second time
// while the documents' language is active. The result is "first|second", or the first alone
// without a second language. The function must therefore call texte itself and not capture texts
// read earlier.
std::string titre_deux_langues(const std::function<std::string()>& titre) {
  std::string r = titre();
  if (seconde_langue_documents()) {
    TexteDocumentsActif documents;
    r += "|" + titre();
  }
  return r;
}

std::string premiere_majuscule(std::string t) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented bytes can give as plain char.
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t;
}

// Returns the object held as the symbol's value, creating and storing it at the first call. Later
// calls with the same name give the same object, so whatever a caller puts there is seen by the
// next one.
Alo* modele_partage(const char* symbole) {
  Alo* s = sym(symbole);
  Alo* v = val_symbole(s);
  if (!est_objet(v)) {
    v = creer_objet();
    setqq(s, v);
  }
  return v;
}

// Saves the model's choices under the names of its field set, selection and order, in one object
// for each base class. For "champs_info_pou", champs_info_select is stored as
// champs_info_pou_select. An empty name skips its group, and a model without classeDeBase saves
// nothing.
void copier_formats_document(const std::string& champs, const std::string& selection,
                             const std::string& ordre, Alo* modele) {
  if (!modele) return;
  Alo* classe = get_prop(modele, sym("classeDeBase"));
  if (!classe) return;
  Alo* formats = modele_partage(("formats_" + AloToStr(classe)).c_str());
  auto copier = [&](const char* source, const std::string& nom) {
    if (nom.empty()) return;
    Alo* v = get_prop(modele, sym(source));
    // A list is copied so that the formats and the model do not share cells. An absent value is
    // written as well, which clears the earlier choice.
    put_prop(formats, consp(v) ? copylist(v) : v, StrToSym(nom));
  };
  if (!champs.empty()) {
    copier("champs_info_select", champs + "_select");
    copier("champs_info_taille", champs + "_taille");
    copier("champs_info_format", champs + "_format");
  }
  if (!selection.empty()) copier("selection_select", selection + "_select");
  if (!ordre.empty()) copier("ordre_select", ordre + "_select");
}

void noter_echec_document(const std::string& mot, const std::string& raison) {
  erreur_console("ERROR: " + mot + " doc | " + raison);
  echecs().insert(mot);
}
// Logs only when the same word was noted as failed before, so the word must be identical in both
// calls. After one failure, the first success writes the OK line and the next ones write nothing.
void noter_succes_document(const std::string& mot) {
  if (echecs().erase(mot)) journal_erreur("OK: " + mot + " doc");
}

// Reads a typed range such as "3-5" or "3_5" among n pools. Empty text means all pools, and a
// single number or a missing end gives one pool, so "7-" is 7 to 7. With n = 8, "3-20" becomes 3
// to 8 and "0-3" becomes 1 to 3, while "5-2", "9" and text without digits are refused. A refusal
// leaves de and a at 0.
bool lire_plage_poules(const std::string& brut, int n, int& de, int& a) {
  de = 0;
  a = 0;
  if (n <= 0) return false;
  std::string t = brut;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(t.begin());
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  if (t.empty()) {
    de = 1;
    a = n;
    return true;
  }
  size_t i = 0;
  long long premier = 0, dernier = 0;
  if (!entier_suivant(t, i, premier)) return false;
  size_t sep = t.find('-');
  if (sep == std::string::npos) sep = t.find('_');
  if (sep != std::string::npos) {
    size_t j = sep + 1;
    if (!entier_suivant(t, j, dernier)) dernier = premier;
  } else {
    dernier = premier;
  }
  // The range is kept within the round's pools: a typed end past the last pool means the
  // last one, and a range that holds no pool of the round is refused.
  premier = std::max<long long>(1, premier);
  if (premier > n || dernier < premier) return false;
  de = static_cast<int>(premier);
  a = static_cast<int>(std::min<long long>(dernier, n));
  return true;
}

// Asks for a range in the current round, proposing all its pools. The callers must test ok before
// using the bounds. The typed values are clamped: with 8 pools, 0 to 99 becomes 1 to 8, while 9 to
// 12 becomes 9 to 8 and is not ok.
PlagePoules infos_poules_courantes(const std::string& invite) {
  PlagePoules p;
  if (!en_phase_poules() || tour_en_composition()) return p;
  p.tour = tour_courant();
  const int n = nb_poules_tour(p.tour);
  if (n <= 0) return p;
  int de = 1, a = n;
  bool confirme = false;
  lire_deux_entiers(invite + "\r" + texte("de_poule"), texte("a_poule"), de, a, confirme);
  if (!confirme) return p;
  p.premiere = std::max(de, 1);
  p.derniere = std::min(a, n);
  p.ok = p.derniere >= p.premiere;
  return p;
}

int choisir_tour_document(bool avant_courant, const std::string& invite) {
  int dernier = phase_est("debut") ? 0 : nb_tours_poules();
  if (!phase_est("debut") && en_phase_poules()) {
    dernier = tour_courant();
    // One round is taken off at most, even when both conditions hold: a round still in composition
    // has no pools to show. In round 3 being composed, the last one offered is 2.
    if (avant_courant || tour_en_composition()) --dernier;
  }
  // No round has pools to show yet.
  if (dernier < 1) {
    information(texte("liste_vide"));
    return 0;
  }
  // With a single possible round no question is asked; 0 is thus left to mean cancelled, out of
  // range or nothing to show.
  if (dernier == 1) return 1;
  int tour = dernier;
  bool confirme = false;
  lire_entier(invite + "\r" + texte("tour_no"), tour, confirme);
  if (!confirme) return 0;
  if (tour < 1 || tour > dernier) {
    information(message_args("existe_pas", {StrToChaine(texte("document"))}));
    return 0;
  }
  return tour;
}

// Three kinds of answer: nil when cancelled, a list of pool numbers, or, for sheets only, the
// symbol "saisie", which leaves the choice of pools to the options dialog. If pools are waiting in
// poules_a_imprimer the user may take them all; choosing otherwise, or having none waiting, leads
// to the symbol or to the range question.
Alo* poules_a_imprimer(bool feuilles) {
  charger_ordre_des_matches();
  Alo* liste = get_prop(competition_courante(), sym("poules_a_imprimer"));
  if (consp(liste)) {
    std::string titre = message_args("poules_a_imp", {IntToEnt(longueur(liste))}) + " : ";
    int k = 0;
    for (Alo* c = liste; consp(c); c = cdr(c)) {
      titre += AloToStr(car(c)) + " ";
      ++k;
      // Breaks the title after 20 numbers, then every 40: at 20, 60, 100 and so on. The first line
      // is shorter because it also carries the message.
      if (k == 20 || (k > 20 && (k - 20) % 40 == 0)) titre += "\r";
    }
    int indice = 1;
    bool confirme = false;
    const std::string options = feuilles
                                    ? texte("imp_toutes_pou") + "\r" + texte("imp_des_pou")
                                    : texte("imp_ma_toutes_pou") + "\r" + texte("imp_ma_des_pou");
    choix(titre, options, indice, confirme);
    if (!confirme) return nullptr;
    // A copy, so that the caller can free its list without destroying the one kept by the
    // competition.
    if (indice == 1) return copylist(liste);
  }
  if (feuilles) return sym("saisie");
  PlagePoules p = infos_poules_courantes("&" + texte("imp_match"));
  if (!p.ok) return nullptr;
  return liste_entiers(p.premiere, p.derniere);
}

// Makes the sheets from the given model or the shared one. The pools are put in the model before
// the dialog so that it can replace them, and the type, class, fields and round are set after it,
// whatever it left there. False covers both cancelling and a failure, which is noted.
bool feuilles_poules(Alo* modele) {
  Alo* m = modele ? modele : modele_partage("feuille_poule");
  try {
    Alo* l = poules_a_imprimer(true);
    if (!l) return false;
    put_prop(m, l, sym("les_entites_a_imp"));
    if (dialogues().lire_options_feuilles && !dialogues().lire_options_feuilles(m)) return false;
    if (est_symbole(get_prop(m, sym("les_entites_a_imp")))) {
      // Without the dialog the choice of pools falls to all pools of the round.
      put_prop(m, liste_entiers(1, std::max(0, nb_poules_tour(tour_courant()))),
               sym("les_entites_a_imp"));
    }
    put_prop(m, sym("poule_sheets"), sym("type"));
    put_prop(m, classe_de_base(), sym("classeDeBase"));
    put_prop(m, sym("champs_feuilles_pou"), sym("champs"));
    put_prop(m, IntToEnt(tour_courant()), sym("tour"));
    copier_formats_document("champs_feuilles_pou", "", "", m);
    services_documents().document_new(m);
    noter_succes_document("poule sheet");
    return true;
  } catch (const erreur_gene& e) {
    noter_echec_document("poule sheet", e.what());
    return false;
  }
}

void document_poules(Alo* m) {
  if (!m) return;
  std::string mot = "poules";
  try {
    int tour = get_prop_entier(m, sym("tour"));
    // A slide show follows the competition: its round is recomputed each time and written back,
    // limited to the rounds that exist.
    if (get_prop(m, sym("diaporama"))) {
      tour = std::min(tour_ou_dernier(), nb_tours_poules());
      put_prop(m, IntToEnt(tour), sym("tour"));
    }
    raz_rangs_entites();
    const bool constituees = get_prop(m, sym("poulesConst")) != nullptr;
    std::string champs = "champs_info_pou";
    // A positive "lignes" takes precedence over poulesConst in the choice of fields. The word for
    // failures changes with it, so each variant has its own failure and recovery messages.
    if (get_prop_entier(m, sym("lignes")) > 0) {
      champs = "champs_info_pou_et_clas";
      mot = "poules and ranking";
    } else if (constituees) {
      champs = "champs_pou_const";
      mot = "poules constitution";
      // Only the constitution document reads the stored entry ranking, "claspou_init_2.txt" for
      // round 2. Its rows are copied after the call to raz_rangs_entites and before the document
      // is made.
      for (Alo* c = get_fic_clas("claspou_init_" + std::to_string(tour) + ".txt"); consp(c);
           c = cdr(c))
        copier_ligne_classement(car(c));
    }
    put_prop(m, classe_de_base(), sym("classeDeBase"));
    put_prop(m, StrToSym(champs), sym("champs"));
    copier_formats_document(champs, "", "", m);
    const std::string sous_titre = titre_deux_langues([&] {
      return texte_maj(constituees ? "poules_const" : "poules") + ", " +
             message_args("tour_no", {IntToEnt(tour)});
    });
    put_prop(m, StrToChaine(sous_titre), sym("le_sous_titre"));
    Alo* ligne_tour = tour_de_poules_no(tour);
    put_prop(m, ligne_tour ? get_prop(ligne_tour, sym("entites_par_poule")) : nullptr,
             sym("entites_par_poule"));
    int version = 0;
    double date = 0;
    std::string legende, fe_fie;
    // Versions are made only in FIE mode and outside a global document; otherwise version, date,
    // legend and form name keep their empty values.
    if (mode_FIE() && !services_documents().document_global_en_cours()) {
      version = versionner_document_poules(constituees, tour, ligne_tour, sous_titre, date);
      if (constituees) {
        fe_fie = "FE_FIE_0006";
      } else {
        legende = legende_indicateurs();
        fe_fie = "FE_FIE_0007";
      }
    }
    // These are written even when zero or empty, because the model is reused and would otherwise
    // show the version and legend of an earlier document.
    put_prop(m, IntToEnt(version), sym("NoVersion"));
    put_prop(m, nouveau_decimal(date), sym("DateVersion"));
    put_prop(m, StrToChaine(legende), sym("legende"));
    put_prop(m, StrToChaine(fe_fie), sym("fe_fie"));
    services_documents().document_new(m);
    noter_succes_document(mot);
  } catch (const erreur_gene& e) {
    noter_echec_document(mot, e.what());
  }
}

void document_poules_modele(Alo* m) {
  if (!m) return;
  const bool constituees = get_prop(m, sym("poulesConst")) != nullptr;
  const std::string champs = get_prop_entier(m, sym("lignes")) > 0 ? "champs_info_pou_et_clas"
                             : constituees                         ? "champs_pou_const"
                                                                   : "champs_info_pou";
  // The model's formats are saved before the dialog opens. A refused dialog then ends without a
  // document, but the saved formats stay.
  copier_formats_document(champs, "", "", m);
  if (!get_prop(m, sym("diaporama")) && dialogues().lire_options_poules &&
      !dialogues().lire_options_poules(m))
    return;
  document_poules(m);
}

bool document_classement_poules(Alo* modele) {
  Alo* m = modele ? modele : modele_partage("info_clas_poule");
  // Only the first letter of typeClas decides what follows; an absent type is treated as "I".
  std::string genre = majuscules(get_prop_texte(m, sym("typeClas")));
  if (genre.empty()) genre = "I";
  const std::string mot = "poules ranking, typeClas=" + genre;
  try {
    int r = get_prop_entier(m, sym("tour"));
    const char k = genre[0];
    int dernier;
    bool disponible = true;
    if (phase_est("tableaux") || phase_est("termine")) {
      dernier = nb_tours_poules();
    } else {
      dernier = tour_courant();
      // While pools are running, T, Q and E stop at the round before the current one, and F is not
      // available. In round 2, asking T for round 2 therefore gives round 1; in round 1 the limit
      // falls to 0 and the user is told the list is empty. Once in the tables or finished, all
      // rounds count.
      if (k == 'T' || k == 'Q' || k == 'E') --dernier;
      if (k == 'F') disponible = false;
    }
    r = std::min(r, dernier);
    raz_c5();
    if (!disponible || r <= 0) {
      information(texte("liste_vide"));
      return false;
    }
    Alo* lignes = nullptr;
    std::string champs = "champs_clas_pou";
    if (k == 'P') {
      champs = "champs_clas_prov";
      if (en_phase_poules() && !tour_en_composition()) {
        int dans = 0, nombre = 0;
        // A copy is taken so that the document does not hold the provisional ranking's own list.
        // Outside running pools lignes stays nil.
        lignes = copylist(classement_provisoire(dans, nombre));
      }
    } else {
      lignes = entites_du_classement(k, r);
    }
    // A slide show continues with an empty list, where a message would hold it up.
    if (!lignes && !mode_diapo()) {
      information(texte("liste_vide"));
      return false;
    }
    Alo* formats = modele_partage(("formats_" + AloToStr(classe_de_base())).c_str());
    // Drops the earlier choice of columns in both the formats and the model, so the copy made
    // further down stores an empty selection rather than an old one.
    put_prop(formats, nullptr, sym("champs_clas_pou_select"));
    put_prop(m, nullptr, sym("champs_info_select"));
    const std::string titre = titre_deux_langues([&] {
      std::string t = titre_classement(k);
      if (k != 'F') t += ", " + message_args("tour_no", {IntToEnt(r)});
      return t;
    });
    int version = 0;
    double date = 0;
    std::string legende, fe_fie;
    if (mode_FIE() && k != 'P') {
      if (!services_documents().document_global_en_cours())
        version =
            versionner_document_poules(k == 'I' || k == 'X', r, tour_de_poules_no(r), titre, date);
      if (k == 'T' || k == 'E' || k == 'Q') legende = legende_indicateurs();
      if (k == 'X') fe_fie = "FE_FIE_0005";
      if (k == 'T') fe_fie = "FE_FIE_0008";
    }
    copier_formats_document(champs, "", "ordres_clas", m);
    put_prop(m, classe_de_base(), sym("classeDeBase"));
    put_prop(m, StrToSym(champs), sym("champs"));
    put_prop(m, sym("ordres_clas"), sym("ordre"));
    put_prop(m, StrToChaine(titre), sym("le_sous_titre"));
    put_prop(m, StrToChaine(fe_fie), sym("fe_fie"));
    put_prop(m, StrToChaine(legende), sym("legende"));
    put_prop(m, IntToEnt(version), sym("NoVersion"));
    put_prop(m, nouveau_decimal(date), sym("DateVersion"));
    put_prop(m, lignes, sym("les_entites_a_imp"));
    services_documents().document_new(m);
    noter_succes_document(mot);
    return true;
  } catch (const erreur_gene& e) {
    noter_echec_document(mot, e.what());
    return false;
  }
}

// ---- time and piste ----

namespace {

struct HeurePiste {
  std::string heure, piste, lieu;
};

// "hh:nn" of a time value (a text or a moment), empty for none.
std::string texte_heure(Alo* v) {
  if (!v) return std::string();
  const std::string h = moment_hhmm(v);
  // A value that moment_hhmm cannot turn into a time is kept as its own trimmed text.
  return h.empty() ? trim_espaces(AloToTexte(v)) : h;
}

}  // namespace

// Both bounds are included and either may be absent. With no bound everything passes, even an
// entry without a time; with at least one, an empty time is refused.
bool heure_dans_fenetre(const std::string& h, const std::string& debut, const std::string& fin) {
  if (debut.empty() && fin.empty()) return true;
  if (h.empty()) return false;
  // Counts minutes since midnight, so "9:05" and "09:05" both give 545 and compare correctly with
  // 09:00 (540). Without a colon the number is taken as hours.
  auto minutes = [](const std::string& t) {
    int hh = 0, mm = 0;
    const size_t d = t.find(':');
    hh = std::atoi(t.substr(0, d).c_str());
    if (d != std::string::npos) mm = std::atoi(t.substr(d + 1).c_str());
    return hh * 60 + mm;
  };
  const int m = minutes(h);
  if (!debut.empty() && m < minutes(debut)) return false;
  if (!fin.empty() && m > minutes(fin)) return false;
  return true;
}

// Gathers the time, piste and place entries of each entity, writes them as one text in its
// heure_piste property and returns the entities to print. The pools are the source during the
// pools phase, and the tables' extension otherwise.
Alo* liste_heures_pistes(Alo* m) {
  Alo* classe = get_prop(m, sym("classeDeBase"));
  if (!classe) classe = classe_de_base();
  // Cleared for the whole class first, so that entities with no entry this time do not keep the
  // text of an earlier document.
  fixer_prop_entites(classe, sym("heure_piste"), nullptr);
  const std::string debut = texte_heure(get_prop(m, sym("heureDebut")));
  const std::string fin = texte_heure(get_prop(m, sym("heureFin")));
  // Compared with false and not with nil: a model that never set the option shows the column.
  const bool avec_heure = get_prop(m, sym("afficherHeure")) != sym_faux();
  const bool avec_piste = get_prop(m, sym("afficherPiste")) != sym_faux();
  const bool avec_place = get_prop(m, sym("afficherPlace")) != sym_faux();
  const bool arbitres = classe == sym("arbitre");
  // Keeps the order in which entities are first met; the map alone would order them by address,
  // which can change from one run to the next.
  std::vector<Alo*> ordre;
  std::map<Alo*, std::vector<HeurePiste>> fiches;
  auto ajouter = [&](Alo* e, const HeurePiste& h) {
    if (!e) return;
    auto it = fiches.find(e);
    if (it == fiches.end()) {
      ordre.push_back(e);
      fiches[e].push_back(h);
    } else {
      it->second.push_back(h);
    }
  };
  if (en_phase_poules()) {
    const int tour = tour_courant();
    for (int n = 1; n <= nb_poules_tour(tour); ++n) {
      Alo* p = get_poule(tour, n, "liste_heures_pistes");
      // A pool is left out when calcule_poule answers true for it; the others then go through the
      // time window.
      if (!p || calcule_poule(p, tour_de_poules_no(tour), false)) continue;
      const std::string h = texte_heure(get_prop(p, sym("heure")));
      if (!heure_dans_fenetre(h, debut, fin)) continue;
      HeurePiste r{h, get_prop_texte(p, sym("piste_no")), std::to_string(n)};
      if (arbitres) {
        // A referee found in several pools gathers several entries, and the loop takes both the
        // main and the video referees.
        for (const char* k : {"arbitre", "arbitreVideo"})
          for (Alo* c = get_prop(p, sym(k)); consp(c); c = cdr(c)) ajouter(car(c), r);
      } else {
        for (Alo* c = get_prop(p, sym("les_tir_feuille")); consp(c); c = cdr(c)) ajouter(car(c), r);
      }
    }
  } else {
    if (extensions().heures_pistes_tableaux)
      for (const auto& r : extensions().heures_pistes_tableaux(arbitres, debut, fin))
        ajouter(r.entite, HeurePiste{r.heure, r.piste, r.lieu});
  }
  Alo* resultat = nullptr;
  const bool poules = en_phase_poules();
  for (Alo* e : ordre) {
    auto& l = fiches[e];
    // The stable sort keeps entries with the same time and piste in the order they were gathered.
    std::stable_sort(l.begin(), l.end(), [](const HeurePiste& a, const HeurePiste& b) {
      return std::tie(a.heure, a.piste) < std::tie(b.heure, b.piste);
    });
    std::string t;
    for (const auto& h : l) {
      if (!t.empty()) t += "  - ";
      if (avec_heure) t += " " + (h.heure.empty() ? std::string("?:?") : h.heure);
      if (avec_piste)
        t += " " + texte_maj("piste") + " " + (h.piste.empty() ? std::string("?") : h.piste);
      if (avec_place)
        t += "  (" + (poules ? texte("poule") + " " : std::string()) + majuscules(h.lieu) + ")";
    }
    put_prop(e, StrToChaine(t), sym("heure_piste"));
  }
  // For referees the list is all those present, including the ones with no entry and so an empty
  // heure_piste; for other classes only the entities that received an entry are listed.
  if (arbitres) {
    resultat = entites_presentes(classe);
  } else {
    // Walks backwards because cons adds in front, which restores the order of first meeting.
    for (auto it = ordre.rbegin(); it != ordre.rend(); ++it) resultat = cons(*it, resultat);
  }
  return resultat;
}

void document_heures_pistes(Alo* modele) {
  Alo* m = modele ? modele : modele_partage("modele_heure_piste");
  try {
    Alo* classe = get_prop(m, sym("classeDeBase"));
    if (!classe) classe = classe_de_base();
    Alo* l = liste_heures_pistes(m);
    copier_formats_document("champs_heure_piste", "", "ordres_doc", m);
    put_prop(m, classe, sym("classeDeBase"));
    const std::string titre = titre_deux_langues([&] {
      return premiere_majuscule(texte_pluriel(AloToStr(classe)) + ", " + texte("heure_piste"));
    });
    put_prop(m, sym("ordres_doc"), sym("ordre"));
    put_prop(m, sym("champs_heure_piste"), sym("champs"));
    put_prop(m, StrToChaine(titre), sym("le_sous_titre"));
    put_prop(m, l, sym("les_entites_a_imp"));
    services_documents().document_new(m);
    noter_succes_document("time piste");
  } catch (const erreur_gene& e) {
    noter_echec_document("time piste", e.what());
  }
}

// ---- team sheets ----

void option_video(Alo* modele, bool avec) {
  Alo* m = modele ? modele : modele_partage("rencontre");
  // A refusal is stored as the false symbol and not as nil, so that document_feuilles_rencontre
  // can tell "no" from "never asked".
  put_prop(m, avec ? sym_vrai() : sym_faux(), sym("video"));
}

// Reads the symbol's value directly rather than through modele_partage, so asking does not create
// the model.
bool avec_video_rencontre() {
  Alo* v = val_symbole(sym("rencontre"));
  return est_objet(v) && get_prop(v, sym("video")) == sym_vrai();
}

void document_feuilles_rencontre(Alo* modele, bool avec_score) {
  Alo* m = modele ? modele : modele_partage("rencontre");
  try {
    // The video question is put only for sheets without score and when the model holds no answer
    // yet; the answer is stored and is not asked again for that model.
    if (!avec_score && !get_prop(m, sym("video")))
      option_video(
          m, question(texte_maj("Feuille_rencontre") + "\r" + texte("avec_video") + " ?", true));
    put_prop(m, sym("team_sheets"), sym("type"));
    put_prop(m, classe_de_base(), sym("classeDeBase"));
    put_prop(m, sym("champs_feuilles_rencontre"), sym("champs"));
    copier_formats_document("champs_feuilles_rencontre", "", "", m);
    services_documents().document_new(m);
    noter_succes_document("team match sheets");
  } catch (const erreur_gene& e) {
    noter_echec_document("team match sheets", e.what());
  }
}

// ---- referees ----

PermissionArbitresManuels::PermissionArbitresManuels() { ++permissions_arbitres(); }
PermissionArbitresManuels::~PermissionArbitresManuels() { --permissions_arbitres(); }
bool arbitres_manuels_permis() { return permissions_arbitres() > 0; }

}  // namespace valdore
