/*
 * Attaches actions to the main window's menus and carries out most of those that act on the open
 * competition: official XML files, general-ranking documents, slide-show scripts, colours,
 * encodings, folders and the permanent copy. installer_commandes_principales is the entry point;
 * it runs one installer per menu, and the handlers they set look up the current competition at the
 * click. A handler typically asks the user, writes properties on the competition and marks it
 * modified. A few values are shared through function-level statics: the XML target path, the
 * current script and the detected character set. Menu ticks are recomputed from the settings when
 * a menu opens.
 */
#include "shell/main_commands.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "documents/model_files.h"
#include "entities/entity_table.h"
#include "entities/entry_statistics.h"
#include "entities/field_values.h"
#include "entities/windows/table_window.h"
#include "formats/imported_record.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "network/network_services.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "pools/pool_pages.h"
#include "pools/pool_round_entry.h"
#include "services/document_services.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "shell/application_parameters.h"
#include "shell/html_commands.h"
#include "shell/main_window.h"
#include "shell/new_competition.h"
#include "shell/official_rules_commands.h"
#include "shell/web_open.h"
#include "tables/competition_xml_phases.h"
#include "tables/general_ranking.h"
#include "tables/rank_lists.h"
#include "ui/help_window.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace valdore {

namespace {

void partie_a_venir() { information(texte("partie_pas_encore_disponible")); }

// The station network's and web publishing's windows and orders: reached through their
// services, the user told while they are still to come.
void par_reseau(void (ServicesReseau::*action)()) {
  if (services_reseau().disponible())
    (services_reseau().*action)();
  else
    partie_a_venir();
}
void par_web(const std::function<void(ServicesWeb&)>& action) {
  if (services_web().disponible())
    action(services_web());
  else
    partie_a_venir();
}

// Kept for this run and toggled from the menu. Switching it on also broadcasts at once if the
// network service is available; switching it off sends nothing. The developer menu reads it again
// on opening to set the tick.
bool envoyer_askipconfig = false;
// The path ecrire_xml_officiel must write to. Empty means no preset target, and in that case the
// writer asks its questions and uses the ordinary destination.
std::string& cible_officielle() {
  static std::string c;
  return c;
}

// The XML-writing flag and the preset target path, put back on every way out.
class GardeXmlOfficiel {
 public:
  // The earlier flag is saved rather than taken to be false, so a guard made while the flag is
  // already on leaves it on at the end.
  GardeXmlOfficiel() : ancien_(export_xml()) { fixer_export_xml(true); }
  ~GardeXmlOfficiel() { fixer_export_xml(ancien_); }
  GardeXmlOfficiel(const GardeXmlOfficiel&) = delete;
  GardeXmlOfficiel& operator=(const GardeXmlOfficiel&) = delete;

 private:
  bool ancien_;
};
class GardeCible {
 public:
  // Unlike the flag above, the end of this guard empties the target instead of restoring an
  // earlier one, so a path preset through fixer_cible_xml_officiel does not survive it.
  explicit GardeCible(const std::string& c) { cible_officielle() = c; }
  ~GardeCible() { cible_officielle().clear(); }
  GardeCible(const GardeCible&) = delete;
  GardeCible& operator=(const GardeCible&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Operations used by other parts

bool maj_marques_competiteurs() {
  marquer_dans_compe();
  Symbole* classe = table_competiteurs();
  services_poules().fixer_prop_entites(classe, sym("afe_ici"), IntToEnt(-1));
  Alo *phase = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous, tour);
  // dernier is the last pool round already behind the competition: during round 3 of the pools it
  // is 2, in the tables or at the end it is the number of pool rounds, and in round 1 or before
  // the pools it stays 0.
  int dernier = 0;
  if (phase == sym("poules") && tour > 1)
    dernier = tour - 1;
  else if (phase == sym("tableaux") || phase == sym("termine"))
    dernier = services_poules().nb_tours_poules();
  bool r = false;
  // With no earlier round the mark is set to -1 on the competitors, so that a value left from
  // another state of the competition is not read as a result.
  if (dernier <= 0) {
    services_poules().fixer_prop_entites(classe, sym("no_premier_tour_entier"), IntToEnt(-1));
  } else {
    services_poules().calcule_tour_entier_tire(dernier);
    r = true;
  }
  // The marks on table bouts follow the same pattern: computed by the tables service once the
  // tables have begun, otherwise both put back to -1.
  if (phase == sym("tableaux") || phase == sym("termine")) {
    services_tableaux().maj_matchs_tires();
    r = true;
  } else {
    services_poules().fixer_prop_entites(classe, sym("un_match_tire"), IntToEnt(-1));
    services_poules().fixer_prop_entites(classe, sym("un_match_a_tirer"), IntToEnt(-1));
  }
  // True when at least one of the two computations ran. Pools in round 1 give false, pools in
  // round 2 give true, and a competition in the tables gives true even with no pool round, through
  // the second branch.
  return r;
}

void statsabandon1Click() {
  TFicheEntites* t = fiche_table(table_competiteurs());
  // The order of the two tests matters: the marks are brought up to date only when the table
  // window exists, and before verifier_statuts runs. No window and no marks to show lead to the
  // same message.
  if (t && maj_marques_competiteurs())
    verifier_statuts(*t);
  else
    information(texte_maj("liste_vide"));
}

// ---------------------------------------------------------------------------------------
// Official result files

void fixer_cible_xml_officiel(const std::string& chemin) { cible_officielle() = chemin; }
const std::string& cible_xml_officiel() { return cible_officielle(); }

// Returns -1 when nothing could be written (no competition, wrong mode, a refusal or an error), 0
// when the user declines the format warning, otherwise the writer's own result.
// envoyer_xml_chronometrage tells these cases apart by sign. Note that the writer receives the
// format choice inverted, as !l2019.
int ecrire_xml_officiel(bool l2019) {
  if (mode_auxiliaire() || mode_diapo() || !competition_courante()) return -1;
  // Being FIE or EFC but not FIE singles out the EFC championship. The question concerns the older
  // format alone, so envoyer_xml_chronometrage, which passes true, does not meet it.
  if (!l2019 && est_par_equipes() && services_poules().championnat_fie_ou_efc() &&
      !services_poules().championnat_fie()) {
    if (!question(
            texte("pas_pour_efc") + " (" + texte("par_equipes") + "), " + texte("voulez_continuer"),
            false))
      return -1;
  }
  std::string avertissement;
  // A warning arises only for an FIE championship whose requested format disagrees with
  // xml_fie_2019(): asking for the older one while the 2019 one is in force gives xml_vigueur, and
  // the reverse gives xml_pas_vigueur.
  if (services_poules().championnat_fie()) {
    if (!l2019 && xml_fie_2019())
      avertissement = texte("xml_vigueur");
    else if (l2019 && !xml_fie_2019())
      avertissement = texte("xml_pas_vigueur");
  }
  // Taken as a copy, so the path used below stays the same until the end even if the shared target
  // is changed meanwhile.
  const std::string cible = cible_officielle();
  // With a preset target both the format question and verifier_sorties_except are skipped, which
  // lets a repeated send go through without stopping at a dialog.
  if (cible.empty()) {
    if (!avertissement.empty() &&
        !question(avertissement + ", " + texte("voulez_continuer"), false))
      return 0;
    if (verifier_sorties_except()) return -1;
  }
  // Declared outside the try block, so the XML flag is on while the ranking is computed and the
  // file written, and is put back whether the function returns normally, returns -1 or lets
  // another exception through.
  GardeXmlOfficiel garde;
  try {
    // Called for its effect; the list it returns is not used here. The ranking has to be worked
    // out before the file is written.
    services_tableaux().clasmt_gene(nullptr);
    return cible.empty() ? ecrire_xml_competition_complete(false, !l2019)
                         : ecrire_xml_competition_complete_vers(cible, false, !l2019);
  } catch (const erreur_gene& e) {
    // An erreur_gene becomes a console line and -1. Other exception types are not caught and reach
    // the caller.
    erreur_console("ERROR: XML | " + e.message());
    return -1;
  }
}

// The extended format has no result code, no preset target and no XML-flag guard of its own. The
// FIE question is the mirror of the official one: here it is the FIE championship that needs a
// confirmation.
void ecrire_xml_etendu(bool l2019) {
  if (mode_auxiliaire() || mode_diapo() || !competition_courante()) return;
  if (services_poules().championnat_fie() &&
      !question(texte("pas_pour_fie") + ", " + texte("voulez_continuer"), false))
    return;
  if (verifier_sorties_except()) return;
  ecrire_xml_competition_complete(true, !l2019);
}

void FicTransXML1Click() {
  if (!competition_courante()) return;
  const std::string etendu = texte_maj("XML_etendu");
  // Position proposed in the list below, counted from 1. The 2019 extended format is the ordinary
  // proposal; an FIE championship gets entry 2 or 1, depending on the format in force.
  int indice = 4;
  if (services_poules().championnat_fie()) indice = xml_fie_2019() ? 2 : 1;
  bool confirme = false;
  choix("&" + texte_maj("fic_trans_XML"),
        "XML FIE\rXML FIE 2019\r" + etendu + "\r" + etendu + " 2019", indice, confirme);
  if (!confirme) return;
  switch (indice) {
    case 1:
      ecrire_xml_officiel(false);
      break;
    case 2:
      ecrire_xml_officiel(true);
      break;
    case 3:
      ecrire_xml_etendu(false);
      break;
    case 4:
      ecrire_xml_etendu(true);
      break;
    default:
      break;
  }
}

std::string chemin_suivant_chronometrage(const std::string& p) {
  const std::string m = minuscules(p);
  // A usable path is longer than 7 characters, contains a folder separator and ends in .xml in
  // either case. An empty property, as before the first send, fails here.
  if (p.size() <= 7 || (p.find('\\') == std::string::npos && p.find('/') == std::string::npos) ||
      !finit_par(m, ".xml"))
    return std::string();
  const std::string reste = p.substr(0, p.size() - 4);
  size_t n = 0;
  // Counts the digits at the end of the name, from the right. The bound on n stops the loop for a
  // text made of digits alone, and the cast is needed because isdigit is undefined for negative
  // char values.
  while (n < reste.size() && std::isdigit(static_cast<unsigned char>(reste[reste.size() - 1 - n])))
    ++n;
  // Seven digits or more are refused, so result20250131.xml yields no next name. This also keeps
  // the number at 999999 or below, well within a long.
  if (n >= 7) return std::string();
  if (n == 0) return reste + "-2" + ".xml";
  const long valeur = std::strtol(reste.substr(reste.size() - n).c_str(), nullptr, 10);
  // The number goes back without leading zeros, so result07.xml is followed by result8.xml. The
  // extension is rewritten in lower case.
  return reste.substr(0, reste.size() - n) + std::to_string(valeur + 1) + ".xml";
}

// Writes the 2019 official file to a path remembered in the competition. The automatic form moves
// on to the next number without a question; it falls back to the dialog when no next name can be
// derived. The other form goes straight to the dialog, which proposes the last path.
void envoyer_xml_chronometrage(bool automatique) {
  Alo* c = competition_courante();
  if (!c) return;
  std::string p = automatique
                      ? chemin_suivant_chronometrage(get_prop_texte(c, sym("path_swisstiming")))
                      : std::string();
  if (p.empty()) {
    std::string saisi = get_prop_texte(c, sym("path_swisstiming")), vide;
    bool ok = false;
    lire_champs_gen("string", "",
                    "Path of the target XML file to "
                    "write\r\\\\SERVER\\share\\results\\result.xml\rC:\\results\\result.xml",
                    ok, saisi, vide, "", 700);
    // Cancelling or leaving the field blank ends here, before the remembered path is touched.
    if (!ok || trim_espaces(saisi).empty()) return;
    p = trim_espaces(saisi);
    // A name typed without the extension gets it: C:\results\final becomes C:\results\final.xml.
    // Without it the next automatic send could not derive a following number.
    if (!finit_par(minuscules(p), ".xml")) p += ".xml";
  }
  // The path is stored before the write, so a failed send still uses up its number: after result7,
  // a failure on result8 makes the next automatic send try result9.
  put_prop(c, StrToChaine(p), sym("path_swisstiming"));
  marquer_modifiee();
  int r = -1;
  try {
    // The guard sets the target for this one call. p cannot be empty here, so ecrire_xml_officiel
    // takes its path without dialogs.
    GardeCible garde(p);
    r = ecrire_xml_officiel(true);
  } catch (const erreur_gene& e) {
    // Errors of the ranking and of the writing already come back as -1; this catches an
    // erreur_gene raised earlier in ecrire_xml_officiel, before its own try block.
    noter_exception_avalee("envoyer_xml_chronometrage: " + e.message());
    r = -1;
  }
  if (r < 0)
    attention("ERROR");
  else if (r == 0)
    information("FAILURE");
  else
    information("SUCCESS, file " + p);
}

// ---------------------------------------------------------------------------------------
// General-ranking documents

void document_clas_gene(Alo* m) {
  // A null m stands for the shared request info_clas_gene. Both names are needed further down:
  // modele is where the settings are read, while m tells a named model from the shared request.
  Alo* modele = m ? m : static_cast<Alo*>(sym("info_clas_gene"));
  const std::string type = majuscules(get_prop_texte(modele, sym("typeClas")));
  // Set on the competitors' table before either kind of list is built, and not taken off again in
  // this function.
  put_prop(table_competiteurs(), sym_vrai(), sym("sans_exclus"));
  // Type L uses the current ranking list and leaves at once; G, K, Q and M go on from the general
  // ranking. Any other type, an empty one included, produces no document.
  if (type == "L") {
    document_classement(modele, liste_classement_courant(),
                        texte_maj(est_individuelle() ? "tir_en_lice" : "equi_en_lice"));
    return;
  }
  if (type != "G" && type != "K" && type != "Q" && type != "M") return;
  Alo* classement = clasmt_gene(m);
  Alo* liste = nullptr;
  // Type Q restricts the list to the two symbols x and q. The cells of that small list are built
  // here and released as soon as the call has returned.
  if (type == "Q") {
    Alo* classes = cons(sym("x"), cons(sym("q"), nullptr));
    liste = liste_par_rangs_entre(classement, classes, 0, 10000);
    liberer_cellules(classes);
  } else {
    // Type M keeps ranks 1 to 3. G and K take 0 to 10000, which in practice sets no limit.
    liste =
        liste_par_rangs_entre(classement, nullptr, type == "M" ? 1 : 0, type == "M" ? 3 : 10000);
  }
  // A named model moving to or from the medals takes the columns of its kind.
  const std::string precedent = majuscules(get_prop_texte(modele, sym("typeClasPred")));
  // The test compares two yes-or-no answers, so it holds only when exactly one of the types is M:
  // G to M or M to K changes the columns, G to K does not. When the table has no column set for
  // the new kind, its present columns stay.
  if (m && (type == "M") != (precedent == "M")) {
    Symbole* table = table_competiteurs();
    if (Alo* colonnes = get_prop(
            table, sym(type == "M" ? "champs_medailles_select" : "champs_clas_tab_select_std")))
      put_prop(table, colonnes, sym("champs_clas_tab_select"));
    put_prop(modele, nullptr, sym("champs_info_select"));
  }
  // The shift applies to type K and positive values. It is written into the rang property of the
  // listed elements themselves, before the document is made: with decalage 4, rank 1 becomes 5 and
  // rank 2 becomes 6.
  const int decalage = get_prop_entier(modele, sym("decalage"));
  if (type == "K" && decalage > 0)
    for (Alo* c = liste; consp(c); c = cdr(c))
      put_prop(car(c), IntToEnt(get_prop_entier(car(c), sym("rang")) + decalage), sym("rang"));
  document_classement(modele, liste, texte_maj("clas_gene"));
}

// Resets the shared request to a plain general ranking of the competitors with no shift, then lets
// the user adjust it. The document is made only if the settings dialog is confirmed.
void MenuClasmtADefinirClick() {
  if (!competition_courante()) return;
  Symbole* m = sym("info_clas_gene");
  put_prop(m, sym("general_ranking"), sym("type"));
  put_prop(m, table_competiteurs(), sym("classeDeBase"));
  put_prop(m, IntToEnt(0), sym("decalage"));
  // Must come before the next line, which overwrites typeClas: the other way round typeClasPred
  // would hold G whatever the last choice was.
  put_prop(m, get_prop(m, sym("typeClas")), sym("typeClasPred"));
  put_prop(m, StrToChaine("G"), sym("typeClas"));
  if (services_documents().lire_info_liste(m)) document_clas_gene(nullptr);
}

// Shows a chosen text file as a document: its first line becomes the title and the others the
// body, one string per line. An empty file gives an empty title and no body.
void Affichertexte1Click() {
  const std::string chemin = choisir_fichier(texte_maj("ouv_fic_aff"), repertoire_base(), "*.txt");
  if (chemin.empty()) return;
  const std::optional<std::string> octets = lire_fichier(chemin);
  if (!octets) {
    attention(texte_maj("erreur") + " : " + chemin);
    return;
  }
  const std::vector<std::string> lignes = lignes_de_fichier(*octets);
  std::vector<Alo*> valeurs;
  for (size_t i = 1; i < lignes.size(); ++i) valeurs.push_back(StrToChaine(lignes[i]));
  Alo* liste = TListToListe(valeurs);
  Alo* demande =
      nouvelle_demande_document(false, lignes.empty() ? std::string() : lignes[0], liste, false);
  // Without a request nobody has taken over the list, so it is released here. On the normal path
  // it belongs to the request and must not be released.
  if (!demande) {
    liberer(liste);
    return;
  }
  services_documents().document_new(demande);
}

// Null covers a model that was not chosen or not loaded. A model carrying the diaporama property
// goes straight to its document; for the others the settings dialog comes first, and cancelling it
// stops there.
void document_clas_si_besoin(Alo* modele) {
  if (!modele) return;
  if (get_prop(modele, sym("diaporama")) || services_documents().lire_info_liste(modele))
    document_clas_gene(modele);
}

void SelonCemodeleClasmtClick() {
  if (!competition_courante()) return;
  document_clas_si_besoin(
      services_documents().choisir_modele(sym("general_ranking"), std::string()));
}

void MenuInvisibleClasmtClick(ElementMenu& item) {
  if (!competition_courante()) return;
  document_clas_si_besoin(services_documents().charger_modele_menu(item, sym("general_ranking")));
}

// ---------------------------------------------------------------------------------------
// Slide-show scripts

namespace {
// Owner of the script being run. A script stays allocated until lancer_script replaces it, so code
// that obtained it from script_courant must not hold on to it across a new launch.
Alo*& script_en_cours() {
  static Alo* script = nullptr;
  return script;
}
}  // namespace

Alo* script_courant() { return script_en_cours(); }

std::vector<std::string> fichiers_scripts() {
  std::vector<std::string> r;
  for (const std::string& f : lister_fichiers(joindre_chemin(racine_modeles(), "scripts")))
    if (finit_par(minuscules(f), ".txt")) r.push_back(f);
  // A fixed order makes the comparison in maj_menu_scripts depend on which files exist and not on
  // the order in which the folder lists them.
  std::sort(r.begin(), r.end());
  return r;
}

void ScriptClick(ElementMenu& item) {
  // The caption doubles as the file name. A menu may put & in it to mark a shortcut letter, so the
  // character is removed: &Finale.txt becomes Finale.txt.
  std::string nom = item.legende();
  nom.erase(std::remove(nom.begin(), nom.end(), '&'), nom.end());
  lancer_script(nom);
}

void lancer_script(const std::string& nom) {
  // Nothing would run the script: the user is told.
  if (!services_documents().scripts_disponibles()) {
    partie_a_venir();
    return;
  }
  // courant is a reference to the shared slot, so setting it to null clears the slot itself. This
  // happens before loading: if the new file then fails to load, there is no current script rather
  // than a released one.
  if (Alo*& courant = script_en_cours()) {
    liberer(courant);
    courant = nullptr;
  }
  Alo* script = services_documents().charger_fichier_modele("scripts", nom);
  if (!script) {
    attention(texte_maj("erreur") + " : " + nom);
    return;
  }
  // A script with errors may still be run if the user agrees. On refusal it is released here,
  // since it has not yet become the current one.
  if (!services_documents().verifier_script(script) &&
      !question("Il y a des erreurs, on continue ?", true)) {
    liberer(script);
    return;
  }
  // Stored before the start, so script_courant already returns this script to code that runs
  // during demarrer_script.
  script_en_cours() = script;
  services_documents().demarrer_script(script);
}

// ---------------------------------------------------------------------------------------
// Display colours, default font and banners

void choisir_couleur_diapo(bool ecran) {
  Alo* c = competition_courante();
  if (!c) return;
  Symbole* cle = sym(ecran ? "couleurecrandiapo" : "couleurpolicediapo");
  Alo* v = get_prop(c, cle);
  DemandeCouleur d;
  d.titre = texte_maj(ecran ? "couleurecran" : "couleurpolice");
  // Without a stored colour the dialog opens on a fixed default, different for the background and
  // for the text. That default is saved only if the user confirms it.
  d.couleur = v ? get_prop_entier(c, cle) : (ecran ? 0x800000 : 0xFFFFFF);
  const std::optional<Couleur> choisie = dialogues().couleur(d);
  if (!choisie) return;
  put_prop(c, IntToEnt(*choisie), cle);
  marquer_modifiee();
}

// A null value removes the property, so the next call to choisir_couleur_diapo starts again from
// the default colour.
void supprimer_couleur_diapo(bool ecran) {
  Alo* c = competition_courante();
  if (!c) return;
  put_prop(c, nullptr, sym(ecran ? "couleurecrandiapo" : "couleurpolicediapo"));
  marquer_modifiee();
}

void Policepardfaut1Click() {
  DemandePolice d;
  d.titre = texte_maj("police_defaut");
  d.police = Police{"Arial", 10};
  // The option is a list of two values, family then size. Both are checked before use, so an
  // absent or partial list leaves Arial or size 10 in the proposal.
  Alo* defaut = option("PoliceDefaut");
  if (consp(defaut)) {
    d.police.famille = AloToTexte(car(defaut));
    if (consp(cdr(defaut)) && car(cdr(defaut))) d.police.taille = EntToInt(car(cdr(defaut)));
  }
  const std::optional<Police> p = dialogues().police(d);
  if (!p) return;
  // Rounded to the nearest whole size because the option holds an integer: 10.5 is stored as 11
  // and 10.4 as 10.
  const int taille = static_cast<int>(p->taille + 0.5);
  fixer_option("PoliceDefaut", cons(StrToChaine(p->famille), cons(IntToEnt(taille), nullptr)));
  enregistrer_options();
}

void BannieresParDefaut1Click() {
  Alo* c = competition_courante();
  if (!c) return;
  Symbole* cle = sym(services_documents().cle_bannieres_defaut().c_str());
  Alo* bannieres = get_prop(c, cle);
  // On first use an empty object is made and attached to the competition before the window opens,
  // so the settings window works on the competition's own object and not on a detached one.
  if (!est_objet(bannieres)) {
    bannieres = creer_objet();
    put_prop(c, bannieres, cle);
  }
  if (services_documents().reglages_disponibles())
    services_documents().afficher_reglages(bannieres, false);
  else
    partie_a_venir();
  marquer_modifiee();
}

// ---------------------------------------------------------------------------------------
// Settings

std::string id_reseau_saisi(const std::string& saisi) {
  // Brings a typed identifier to its stored form: no spaces or tabs, lower case, at most 8
  // characters. "Salle Nord 12" becomes "sallenord12" and then "sallenor".
  std::string r;
  for (char ch : saisi)
    if (ch != ' ' && ch != '\t') r += ch;
  r = minuscules(r);
  return r.substr(0, 8);
}

void modifidreseau1Click() {
  Alo* c = competition_courante();
  if (!c) return;
  std::string id = minuscules(get_prop_texte(c, sym("id_reseau"))), vide;
  bool ok = false;
  lire_champs("string", "", texte_maj("id_reseau"), ok, id, vide, "");
  if (!ok) return;
  id = id_reseau_saisi(id);
  // An empty entry removes the property instead of storing an empty text, and normalisation is
  // then skipped.
  put_prop(c, id.empty() ? nullptr : StrToChaine(id), sym("id_reseau"));
  if (!id.empty()) normaliser_id_reseau(true);
  marquer_modifiee();
  if (TFicheAppli* f = fiche_appli()) f->maj_badeau();
}

void placer_tireurs(bool demander) {
  Alo* c = competition_courante();
  if (!c || est_individuelle() || mode_diapo()) return;
  Symbole* cle = sym("placementTireurs");
  Alo* v = get_prop(c, cle);
  // On an auxiliary station a placement already present is kept; one is filled in only when there
  // is none.
  if (mode_auxiliaire() && v) return;
  // Used as it stands when demander is false. Outside an auxiliary station that replaces an
  // earlier choice without a question.
  Alo* choisi = sym("droitier_a_droite");
  if (demander) {
    int indice = v == sym("premier_droite") ? 1 : 2;
    if (!mode_auxiliaire()) {
      bool confirme = false;
      choix(texte("PlacementEquipes"),
            texte("prem_eq_droite") + "\r" + texte("max_droitier_droite"), indice, confirme);
      // Cancelling keeps an existing placement. With none recorded, v is null, the index goes back
      // to 2 and the default is stored, so the competition ends up with a placement in either
      // case.
      if (!confirme) {
        if (v) return;
        indice = v == sym("premier_droite") ? 1 : 2;
      }
    } else {
      indice = 2;
    }
    if (indice == 1)
      choisi = sym("premier_droite");
    else if (!mode_auxiliaire())
      information(texte_maj("droitier_en_plus"));
  }
  put_prop(c, choisi, cle);
  marquer_modifiee();
}

// One switch for the HTML output of the main, pools and tables windows: the pools and tables
// windows tick their pair of items from it when their menus open.
void choisir_document_ou_fichier(bool document) {
  // The option is the single source; the two menu items are exclusive and are ticked from it.
  // Nothing else is needed when the main window does not exist yet.
  options_html().en_fichier = !document;
  if (TFicheAppli* f = fiche_appli()) {
    if (ElementMenu* e = f->element_menu("HTMLFaireDocument1")) e->fixer_coche(document);
    if (ElementMenu* e = f->element_menu("HTMLFaireFichier1")) e->fixer_coche(!document);
  }
}
bool documents_vers_imprimante() { return !options_html().en_fichier; }

void maj_menu_envoi_auto() {
  TFicheAppli* f = fiche_appli();
  ElementMenu* e = f ? f->element_menu("Automaticsendingofresult1") : nullptr;
  if (!e) return;
  const bool actif = services_web().envoi_auto_oris();
  e->fixer_coche(actif);
  e->fixer_legende(std::string("Automatic sending of result: ") + (actif ? "YES" : "NO"));
}

namespace {

void cocher_HTML_titre() {
  if (TFicheAppli* f = fiche_appli())
    if (ElementMenu* e = f->element_menu("HTMLTitre1")) e->fixer_coche(avec_HTML_titre());
}

// Each pair joins the value stored in the competition to the menu item that selects it. The same
// table serves to set the handlers and the ticks, so an addition here reaches both.
const std::pair<const char*, const char*> AFFILIATIONS_HTML[] = {
    {"nation", "HTMLNation1"}, {"drapeau", "HTMLDrapeau1"}, {"club", "HTMLClub1"},
    {"ligue", "HTMLLigue1"},   {"cid", "HTMLCID1"},         {"region", "HTMLRegion1"}};

void cocher_HTML_tab_affiliation(const std::string& a) {
  if (TFicheAppli* f = fiche_appli())
    for (const auto& [cle, nom] : AFFILIATIONS_HTML)
      if (ElementMenu* e = f->element_menu(nom)) e->fixer_coche(a == cle);
}

}  // namespace

// The setting changes first, because the tick is then read back from it.
void basculer_titre_HTML_menu() {
  basculer_HTML_titre();
  cocher_HTML_titre();
}

void choisir_affiliation_HTML_menu(const std::string& a) {
  choisir_HTML_tab_affiliation(a);
  cocher_HTML_tab_affiliation(a);
}

// ---------------------------------------------------------------------------------------
// Encodings

int detecter_codage_defaut(const std::string& locale) {
  // Finds a code page from a locale such as fr_FR.ISO-8859-1@euro: what follows the dot, without
  // the @ part, hyphens or underscores, is iso88591, which the table maps to iso-8859-1. The
  // result is CHARSET_INCONNU when neither the character set nor the language decides.
  const std::string l = minuscules(locale);
  const size_t point = l.find('.');
  std::string jeu = point == std::string::npos ? std::string() : l.substr(point + 1);
  jeu = jeu.substr(0, jeu.find('@'));
  std::string compact;
  for (char ch : jeu)
    if (ch != '-' && ch != '_') compact += ch;
  const std::pair<const char*, const char*> jeux[] = {
      {"sjis", "windows-932"},    {"shiftjis", "windows-932"}, {"cp932", "windows-932"},
      {"gbk", "windows-936"},     {"gb2312", "windows-936"},   {"cp936", "windows-936"},
      {"euckr", "windows-949"},   {"cp949", "windows-949"},    {"big5", "windows-950"},
      {"cp950", "windows-950"},   {"cp1250", "windows-1250"},  {"cp1251", "windows-1251"},
      {"cp1253", "windows-1253"}, {"cp1254", "windows-1254"},  {"cp1255", "windows-1255"},
      {"cp1256", "windows-1256"}, {"cp1257", "windows-1257"},  {"cp1258", "windows-1258"},
      {"iso88591", "iso-8859-1"}, {"cp1252", "iso-8859-1"}};
  std::string nom;
  // The second comparison accepts the windows spelling of the cp entries by swapping the first two
  // letters: cp1251 also matches windows1251, which is what windows-1251 looks like once
  // compacted.
  for (const auto& [j, n] : jeux)
    if (compact == j || compact == "windows" + std::string(j).substr(2)) nom = n;
  // Reached when the character set named nothing in the table, as with ja_JP.UTF-8, where the
  // language ja then gives windows-932. The C and POSIX locales, C.UTF-8 included, carry no
  // language and stay undetermined.
  if (nom.empty() && !l.empty() && l != "c" && l != "posix" && l.rfind("c.", 0) != 0) {
    // A Unicode locale: the language's own code page.
    const std::string langue = l.substr(0, l.find_first_of("_.@"));
    // Assumes a two-letter language and a separator, so the country starts at position 3: zh_tw
    // gives tw. It only matters for Chinese.
    const std::string pays = l.size() > 3 ? l.substr(3, 2) : std::string();
    const std::pair<const char*, const char*> langues[] = {
        {"ja", "windows-932"},  {"ko", "windows-949"},  {"ru", "windows-1251"},
        {"uk", "windows-1251"}, {"bg", "windows-1251"}, {"sr", "windows-1251"},
        {"el", "windows-1253"}, {"tr", "windows-1254"}, {"he", "windows-1255"},
        {"ar", "windows-1256"}, {"lt", "windows-1257"}, {"lv", "windows-1257"},
        {"et", "windows-1257"}, {"vi", "windows-1258"}, {"cs", "windows-1250"},
        {"pl", "windows-1250"}, {"hu", "windows-1250"}, {"sk", "windows-1250"},
        {"sl", "windows-1250"}, {"hr", "windows-1250"}, {"ro", "windows-1250"}};
    for (const auto& [code, n] : langues)
      if (langue == code) nom = n;
    // Taiwan and Hong Kong take windows-950, any other country or none windows-936. The line after
    // gives remaining two-letter languages, such as fr, the Western code page; longer language
    // codes stay unknown.
    if (langue == "zh") nom = pays == "tw" || pays == "hk" ? "windows-950" : "windows-936";
    if (nom.empty() && langue.size() == 2) nom = "iso-8859-1";
  }
  int numero = CHARSET_INCONNU;
  std::string libelle;
  if (!nom.empty()) chercher_codage(nom, numero, libelle);
  return numero;
}

namespace {

// The items of the encoding menu: the default, then each code page. Their character-set
// numbers are the encoding table's (codages_connus), so that the menu, its check marks and
// the conversions name each code page by one number.
struct ItemCodage {
  const char* nom_element;
  // Empty for the default item, which numero_item answers without consulting the encoding table.
  const char* codage;
};
const ItemCodage ITEMS_CODAGE[] = {{"DefaultEncoding1", ""},
                                   {"OccidentalISO1", "iso-8859-1"},
                                   {"CentralEuropWindows1250", "windows-1250"},
                                   {"CyrillicWindows1251", "windows-1251"},
                                   {"GreekWindows1253", "windows-1253"},
                                   {"TurkishWindows1254", "windows-1254"},
                                   {"HebrewWindows1255", "windows-1255"},
                                   {"ArabicWindows1256", "windows-1256"},
                                   {"BalticWindows1257", "windows-1257"},
                                   {"VietnameseencodingWindows1258", "windows-1258"},
                                   {"JapaneseencodingWindows932", "windows-932"},
                                   {"SimplifiedChineseencodingWindows936", "windows-936"},
                                   {"KoreanencodingWindows949", "windows-949"},
                                   {"raditionalChineseencodingWindows950", "windows-950"}};

// The table's number of an item's encoding (the default set for the item without one).
int numero_item(const ItemCodage& i) {
  if (!*i.codage) return CHARSET_DEFAUT;
  int numero = CHARSET_INCONNU;
  std::string libelle;
  chercher_codage(i.codage, numero, libelle);
  return numero;
}

// The HTML encoding items: automatic (the pages use the current encoding) or Korean.
const std::pair<const char*, const char*> ITEMS_CODAGE_HTML[] = {{"AutomaticHTMLencoding1", ""},
                                                                 {"KoreanHTMLencoding1", "euc-kr"}};

void marquer_codage_html() {
  // An empty forced encoding equals the empty code of the automatic item, so that item is ticked
  // when nothing is forced.
  if (TFicheAppli* f = fiche_appli())
    for (const auto& [nom, codage] : ITEMS_CODAGE_HTML)
      if (ElementMenu* e = f->element_menu(nom)) e->fixer_coche(codage_force() == codage);
}

// Filled once by installer_commandes_principales from the locale. marquer_codage compares it with
// the current set to decide whether the default item is ticked.
int& charset_detecte() {
  static int n = CHARSET_INCONNU;
  return n;
}

void marquer_codage() {
  TFicheAppli* f = fiche_appli();
  if (!f) return;
  const int courant = charset_courant();
  for (const ItemCodage& i : ITEMS_CODAGE) {
    const int numero = numero_item(i);
    // The default item is ticked for the default set and also for the one detected on this system.
    // On a machine detected as Cyrillic and left so, both the default item and the Cyrillic one
    // are therefore ticked.
    if (ElementMenu* e = f->element_menu(i.nom_element))
      e->fixer_coche(numero == CHARSET_DEFAUT
                         ? courant == CHARSET_DEFAUT || courant == charset_detecte()
                         : courant == numero);
  }
}

}  // namespace

// The choice is fixed first, then applied, and the ticks come last because they read the current
// set. The name and label are left empty; changer_codage fills them in afterwards.
void appliquer_charset(int numero) {
  fixer_codage_choisi(numero, "", "");
  appliquer_charset_partout();
  marquer_codage();
}

void changer_codage(const std::string& nom) {
  const std::string n = minuscules(nom);
  int numero = CHARSET_INCONNU;
  std::string libelle;
  chercher_codage(n, numero, libelle);
  TFicheAppli* f = fiche_appli();
  if (f && !mode_diapo() && f->donnee_courante() == "accueil") f->page_accueil().afficher_accueil();
  // An unknown name or the set already in use ends here: neither the competition nor the ticks are
  // touched. The home page above has been redrawn all the same.
  if (numero == CHARSET_INCONNU || numero == charset_courant()) return;
  console("MOVING TO " + libelle);
  appliquer_charset(numero);
  // appliquer_charset has just recorded the choice with an empty name and label, so it is recorded
  // again with the real ones. Dropping this call would lose them.
  fixer_codage_choisi(numero, n, libelle);
  marquer_codage();
  if (Alo* c = competition_courante()) {
    // Compared before the property is overwritten, so the competition is marked modified only for
    // a real change of encoding. The slide-show mode stores the value without marking.
    const bool change = get_prop_texte(c, sym("encoding")) != n;
    put_prop(c, StrToChaine(n), sym("encoding"));
    if (change && !mode_diapo()) marquer_modifiee();
  }
  if (f)
    if (Onglet* o = f->onglet("accueil")) f->clic_onglet(*o);
}

// ---------------------------------------------------------------------------------------
// Folders

std::string texte_informations_dossiers() {
  // Builds a text whose lines end in \r. The application's folders are listed in every case; the
  // competition's, its backups and its permanent copy are added when one is open and the station's
  // mode allows it.
  const std::string exe = dossier_executable();
  TFicheAppli* f = fiche_appli();
  std::string t = texte_maj("rep_appli") + " " + exe + "\r";
  t += texte_maj("nom") + ": " + nom_de(chemin_executable()) + " (Valdore)\r\r";
  t += "SystemeValdore: " + repertoire_base() + "\r";
  t += "Ressources1: " + dossier_ressources_table(0) + "\r";
  t += "Ressources2: " + dossier_ressources_table(1) + "\r";
  Alo* c = competition_courante();
  if (competition_ouverte() && c) {
    t += "\r" + texte_maj("rep_compe") + "\r" + repertoire_competition() + "\r";
    if (!mode_auxiliaire() && !ouvert_internet()) {
      t += "\r" + texte_maj("RepSVG") + "\r";
      auto dossier = [&t](const std::string& d) {
        // The recorded folder is resolved to an absolute path first, so both the text shown and
        // the existence test refer to the same place.
        const std::string absolu = chemin_absolu_competitions(d);
        t += absolu +
             (dossier_existe(absolu) ? std::string() : " (" + texte("non_accessible") + ")") + "\r";
      };
      // The absence of a first backup folder is shown prominently, while the second is optional
      // and simply left out when it is not set.
      const std::string svg = get_prop_texte(c, sym("RepertoireSVG"));
      if (!svg.empty())
        dossier(svg);
      else
        t += "***  " + texte("no_backup") + " (1)  ***\r";
      const std::string svg2 = get_prop_texte(c, sym("RepertoireSVG2"));
      if (!svg2.empty()) dossier(svg2);
      t += "\r";
    }
    if (!mode_auxiliaire()) {
      t += "\r" + texte_maj("rep_copie") + "\r";
      const DossiersCompetition& d = dossiers_competition();
      if (!d.copie.empty())
        t += d.copie + " " +
             (d.copie_active ? std::string() : "(" + texte("copie_non_active") + ")") + "\r";
    }
  }
  (void)f;
  return t;
}

void InfoRep1Click() { afficher_texte_aide(texte_informations_dossiers()); }

// Handles three situations: no copy folder yet, a copy in use, and a copy known but inactive. The
// state at the end is announced to the user and the competition marked modified, even when the
// user declined.
void CopiePerm1Click() {
  DossiersCompetition& d = dossiers_competition();
  if (!competition_ouverte()) return;
  const bool avant = d.copie_active;
  // The copy becomes active only if the save succeeds, so a failure leaves the flag as it was.
  auto nouvelle_copie = [&d] {
    if (sauvegarder_maintenant("copie")) d.copie_active = true;
  };
  // The order of this chain carries the dialogue: for an inactive copy, refusing to reactivate it
  // makes the last condition run, which offers to install another one instead.
  if (d.copie.empty()) {
    if (question(texte_maj("pas_copie_perm") + "\r" + texte_maj("installer"), true))
      nouvelle_copie();
  } else if (d.copie_active) {
    if (!question(texte_maj("copie_active") + " :\r" + d.copie + "\r" + texte_maj("conserver"),
                  true))
      d.copie_active = false;
  } else if (question(texte_maj("copie_non_active") + " :\r" + d.copie + "\r" +
                          texte_maj("activer_question"),
                      true)) {
    // Reactivating means saving to the known folder first. If that fails the copy stays inactive
    // and a new one is proposed.
    if (sauvegarder_maintenant("reprisecopie"))
      d.copie_active = true;
    else if (question(texte_maj("echec_active_copie") + "\r" + texte_maj("install_autre"), true))
      nouvelle_copie();
  } else if (question(texte_maj("install_autre"), true)) {
    nouvelle_copie();
  }
  // The count of failed copies restarts only on a passage from inactive to active; a copy that was
  // already active keeps its count.
  if (!avant && d.copie_active) etat_sauvegardes().echecs_copie = 0;
  if (d.copie.empty())
    information(texte_maj("pas_copie_perm"));
  else
    information(texte_maj(d.copie_active ? "copie_active" : "copie_non_active"));
  marquer_modifiee();
}

// ---------------------------------------------------------------------------------------
// The menus

namespace {

void sur(TFicheAppli& f, const char* nom, std::function<void()> action) {
  // A name the menu does not have is ignored, so items created by an installer must exist before
  // their handler is set.
  if (ElementMenu* e = f.element_menu(nom)) e->sur_clic = std::move(action);
}

// An item added once to a menu, before an item of that name when there is one.
ElementMenu& item(ElementMenu& menu, const char* nom, const std::string& legende,
                  std::function<void()> action) {
  // Looking the name up first makes a repeated installation harmless: an existing item keeps its
  // place and receives the new caption and action instead of being doubled.
  ElementMenu* e = menu.trouver(nom);
  if (!e) e = &menu.ajouter(nom, legende);
  e->fixer_legende(legende);
  e->sur_clic = std::move(action);
  return *e;
}

void installer_codages(TFicheAppli& f) {
  ElementMenu* menu = f.Fichier1->trouver("Encodage1");
  if (!menu) {
    // The menu goes just after the language item, or at the end of the File menu if that item is
    // not found.
    size_t position = f.Fichier1->nombre();
    for (size_t i = 0; i < f.Fichier1->nombre(); ++i)
      if (&f.Fichier1->element(i) == f.langue1) position = i + 1;
    menu = &f.Fichier1->inserer(position, "Encodage1", "");
  }
  menu->fixer_legende("Encoding - Encodage");
  std::string lettres = " ";
  // Each item's number looked up once: every lookup reads the table of encodings anew.
  constexpr size_t n_items = sizeof ITEMS_CODAGE / sizeof ITEMS_CODAGE[0];
  int numeros[n_items];
  for (size_t k = 0; k < n_items; ++k) numeros[k] = numero_item(ITEMS_CODAGE[k]);
  // The outer loop follows the encoding table, so the menu takes its order from there and not from
  // ITEMS_CODAGE. An item whose number is not in the table is not created.
  for (const Codage& c : codages_connus()) {
    for (size_t k = 0; k < n_items; ++k) {
      const ItemCodage& i = ITEMS_CODAGE[k];
      const int numero = numeros[k];
      if (numero != c.numero) continue;
      const std::string codage = i.codage;
      item(*menu, i.nom_element,
           ajouter_raccourci(c.libelle + (codage.empty() ? "" : " - " + codage), lettres),
           [numero, codage] {
             // Number 1 is applied directly by number. The others go through changer_codage, which
             // works by name and also stores that name in the competition.
             if (numero == 1)
               appliquer_charset(1);
             else
               changer_codage(codage);
           });
    }
  }
  menu->sur_clic = [] { marquer_codage(); };
}

// The recent manuals: the PDF files of the resources' Manuels folder in the language, one
// chosen in the open-file dialog opened with the desktop's document viewer.
void manuels_recents_langue(bool francais) {
  DemandeFichier d;
  d.genre = GenreFichier::ouvrir;
  // The literals are cut after \xE9 and \xE7 because a hexadecimal escape takes in every hex digit
  // that follows: the c of cent and the a of ais would otherwise become part of the code.
  d.titre = francais ? "Ouvrir un manuel r\xE9"
                       "cent en fran\xE7"
                       "ais"
                     : "Open a recent manual in English";
  d.dossier_initial = joindre_chemin(joindre_chemin(dossier_ressources_table(1), "Manuels"),
                                     francais ? "fr" : "en");
  d.filtre = "PDF|*.pdf";
  const std::optional<std::string> choisi = dialogues().fichier(d);
  // The length is tested before the last four characters are taken, since size() - 4 would wrap
  // round for a shorter name. The extension is checked again because the dialog's filter does not
  // bind what the user types.
  if (!choisi || choisi->size() < 4 || minuscules(choisi->substr(choisi->size() - 4)) != ".pdf")
    return;
  bureau().ouvrir_document(*choisi);
}

void installer_manuels(TFicheAppli& f) {
  if (!f.Aide1) return;
  item(*f.Aide1, "ManuelsRecentsFR1", texte_maj("manuels_recents_fr"),
       [] { manuels_recents_langue(true); });
  item(*f.Aide1, "ManuelsRecentsEN1", texte_maj("manuels_recents_en"),
       [] { manuels_recents_langue(false); });
}

void installer_parametres(TFicheAppli& f) {
  // The window is made on its first opening (the first screen does not wait for it).
  static std::unique_ptr<TFicheParamApp> parametres;
  ElementMenu& p = item(*f.Fichier1, "Applicationparameters1", "Application parameters", [] {
    // parametres is static, so the handler reaches it without a capture and the window, once made,
    // serves the later openings.
    if (!parametres) parametres = std::make_unique<TFicheParamApp>();
    parametres->montrer_parametres();
  });
  (void)p;
  item(*f.Fichier1, "InfoRep1", texte_maj("InfoRep"), [] { InfoRep1Click(); });
  item(*f.Fichier1, "CopiePerm1", texte_maj("CopiePerm"), [] { CopiePerm1Click(); });
}

void installer_competition(TFicheAppli& f) {
  if (f.MenuIdReseau) f.MenuIdReseau->sur_clic = [] { modifidreseau1Click(); };
  if (f.MenuPlacementEquipes) f.MenuPlacementEquipes->sur_clic = [] { placer_tireurs(true); };
  if (f.MenuContexte)
    f.MenuContexte->sur_clic = [&f] {
      if (lister_fichiers(f.dossier_ressources1, "contexte_*.txt").empty()) {
        information(texte_maj("liste_vide"));
        return;
      }
      const std::string courant =
          get_prop_texte_defaut(contexte_courant(), sym("nomFichier"), "rien");
      const std::string choisi = choisir_fichier_contexte(f.dossier_ressources1, courant);
      if (choisi.empty()) return;
      charger_contexte(joindre_chemin(f.dossier_ressources1, choisi), choisi, true);
      // The name is read back from the context now in force and not from the user's choice, so the
      // advice to close and reopen follows what was actually loaded.
      const std::string apres = get_prop_texte(contexte_courant(), sym("nomFichier"));
      if (apres != courant)
        information(texte_maj(mode_commondata() ? "fermer_reouvrir" : "fermer_ouvrir_ctxt"));
    };
  if (f.MenuCategories)
    f.MenuCategories->sur_clic = [] {
      const std::string dossier = joindre_chemin(dossier_ressources_table(1), "categories");
      if (lister_fichiers(dossier, "categories_*.txt").empty()) {
        information(texte_maj("liste_vide"));
        return;
      }
      const std::string choisi = choisir_fichier_categories(dossier);
      if (!choisi.empty()) charger_categories(joindre_chemin(dossier, choisi), choisi, true);
      if (TFicheEntites* t = fiche_table(StrToSym("tireur"))) t->afficher_tout();
    };
  ElementMenu& c = *f.Comptition1;
  item(c, "Paramtres1", texte_maj("parametres"), [&f] {
    Alo* compe = competition_courante();
    if (!compe) return;
    editer_competition(compe, false);
    // Read after the editing window has closed, so a domain just changed counts at once: an
    // international event proposes the nation as placement criterion for a round of pools, any
    // other the club.
    Alo* domaine = get_prop(compe, sym("domaine_compe"));
    if (Alo* d = description_champ(sym("tour_de_poules"), sym("critere_placement")))
      put_prop(d, domaine == sym("international") ? sym("nation") : sym("club"), sym("defaut"));
    // The conventional first bib number is given only where none is recorded, so a number entered
    // by the user is kept.
    if (!get_prop(compe, sym("prem_dossard")))
      put_prop(compe, IntToEnt(premier_dossard_convention()), sym("prem_dossard"));
    marquer_modifiee();
    f.maj_badeau();
    if (f.donnee_courante() == "accueil") f.page_accueil().afficher_accueil();
  });
  item(c, "MenuSupprimerBlocages", texte_maj("supprimer_blocages"), [] {
    if (Alo* compe = competition_courante()) put_prop(compe, nullptr, sym("bloque"));
    information(texte_maj("blocages_supprimes"));
  });
}

// The items of the Script menu, one per script file; rebuilt only when the files changed, so
// that an open menu keeps its items.
void maj_menu_scripts(ElementMenu& scripts) {
  const std::vector<std::string> noms = fichiers_scripts();
  std::vector<std::string> montres;
  // The placeholder shown for an empty folder is left out of the comparison, which would otherwise
  // take its caption for a script name.
  for (const auto& e : scripts.elements())
    if (e->nom() != "MenuScriptAucun") montres.push_back(e->legende());
  // The count is tested as well because a new menu and an empty folder both give empty lists: the
  // first call must go on to add the placeholder, and later calls then return here.
  if (montres == noms && scripts.nombre() > 0) return;
  while (scripts.nombre() > 0) scripts.retirer(scripts.element(scripts.nombre() - 1));
  if (noms.empty()) {
    scripts.ajouter("MenuScriptAucun", texte_maj("liste_vide")).sur_clic = [] {
      information(texte_maj("liste_vide"));
    };
    return;
  }
  int i = 0;
  for (const std::string& n : noms) {
    ElementMenu& e = scripts.ajouter("MenuScript_" + std::to_string(++i), n);
    // The handler is held by the item it points to, and the two go together when the menu is
    // rebuilt.
    ElementMenu* cible = &e;
    e.sur_clic = [cible] { ScriptClick(*cible); };
  }
}

void installer_documents(TFicheAppli& f) {
  ElementMenu& d0 = *f.Documents1;
  sur(f, "statsFIE1", [] { statistiques_engages(); });
  sur(f, "statsabandon1", [] { statsabandon1Click(); });
  sur(f, "SortieExcept1", [] { statsabandon1Click(); });
  // The general ranking: to define, by a chosen model, and one item per model file of the
  // models folder (the hidden first item is the handler the model items share).
  ElementMenu& clas = item(*f.Documents1, "MenuClasGene1", texte_maj("clas_gene"), nullptr);
  ElementMenu& invisible = item(clas, "MenuInvisibleClasmt", "", nullptr);
  invisible.fixer_visible(false);
  invisible.sur_clic = [&invisible] { MenuInvisibleClasmtClick(invisible); };
  item(clas, "MenuClasmtADefinir", texte_maj("clas_gene") + "...",
       [] { MenuClasmtADefinirClick(); });
  item(clas, "SelonCemodeleClasmt", texte("selon_modele") + "...", [] {
    if (services_documents().modeles_disponibles())
      SelonCemodeleClasmtClick();
    else
      partie_a_venir();
  });
  sur(f, "DocSelonModele1", [] {
    if (services_documents().modeles_disponibles())
      SelonCemodeleClasmtClick();
    else
      partie_a_venir();
  });
  // The scripts of the slide show, listed again each time the menu opens.
  ElementMenu& scripts = item(*f.Documents1, "MenuScript", texte_maj("menu_scripts"), nullptr);
  // The item is captured by reference, which relies on it staying in the menu as long as its
  // handler. Its content is also filled once right away, so the submenu is not empty before its
  // first opening.
  scripts.sur_clic = [&scripts] { maj_menu_scripts(scripts); };
  maj_menu_scripts(scripts);
  // The display station's colours, the default font and banners of the documents.
  item(d0, "couleurecran1", texte_maj("couleurecran"), [] { choisir_couleur_diapo(true); });
  item(d0, "couleurpolice1", texte_maj("couleurpolice"), [] { choisir_couleur_diapo(false); });
  item(d0, "supprcouleurecran1", texte_maj("suppr_couleurecran"),
       [] { supprimer_couleur_diapo(true); });
  item(d0, "supprcouleurpolice1", texte_maj("suppr_couleurpolice"),
       [] { supprimer_couleur_diapo(false); });
  sur(f, "PoliceDefaut1", [] { Policepardfaut1Click(); });
  item(d0, "BannieresParDefaut1", texte_maj("bannieres_defaut"), [] {
    if (services_documents().disponible())
      BannieresParDefaut1Click();
    else
      partie_a_venir();
  });
  item(*f.Documents1, "Affichertexte1", texte_maj("ouv_fic_aff"), [] { Affichertexte1Click(); });
  // The display station's message between documents.
  item(d0, "Afficherlelogo1", "Show a message", [] {
    services_documents().montrer_fenetre_message();
  }).fixer_visible(mode_diapo());
  ElementMenu& d = *f.Documents1;
  item(d, "Flagswithframe1", "Flags with frame", [&f] {
    const bool avec = !avec_cadre_drapeau_option();
    // Off is stored as the symbol faux and not as null, so the option keeps an explicit value in
    // both states.
    fixer_option("avec_cadre_drapeau", avec ? static_cast<Alo*>(sym_vrai()) : StrToSym("faux"));
    enregistrer_options();
    if (ElementMenu* e = f.element_menu("Flagswithframe1")) e->fixer_coche(avec);
  });
  item(d, "TailleBannieres", texte_maj("taille_bannieres"), [] {
    // The advice is computed from the present screen: full width, with 40 percent of the height
    // for the top banner and 20 percent for the bottom one. A height of 1080 gives 432 and 216, in
    // whole pixels.
    const TailleEcran e = taille_ecran();
    information(
        "Dimensions optimales des banni\xE8res pour le logo sur cet ordinateur,\ren plein \xE9"
        "cran, avec la "
        "r\xE9solution actuelle :\rEn haut : largeur=" +
        std::to_string(e.largeur) + " hauteur maximum=" + std::to_string(e.hauteur * 40 / 100) +
        "\r" + "En bas  : largeur=" + std::to_string(e.largeur) +
        " hauteur maximum=" + std::to_string(e.hauteur * 20 / 100));
  });
  // Refreshes on opening what may have changed since the last time: the flag tick, the script
  // files and the model files. Models are listed only when their service offers them.
  d.sur_clic = [&f, &clas, &scripts] {
    if (ElementMenu* e = f.element_menu("Flagswithframe1"))
      e->fixer_coche(avec_cadre_drapeau_option());
    maj_menu_scripts(scripts);
    if (services_documents().modeles_disponibles())
      services_documents().maj_menu_modeles(f, clas, sym("general_ranking"), std::string());
  };
}

void installer_html(TFicheAppli& f) {
  sur(f, "HTMLFaireDocument1", [] { choisir_document_ou_fichier(true); });
  sur(f, "HTMLFaireFichier1", [] { choisir_document_ou_fichier(false); });
  sur(f, "HTMLTitre1", [] { basculer_titre_HTML_menu(); });
  if (ElementMenu* h = f.HTML1) {
    // Placed just before the menu's last item, and only if not there already. It must exist before
    // the loop over AFFILIATIONS_HTML below, because sur ignores a name it cannot find.
    if (!h->trouver("HTMLCID1")) h->inserer(h->nombre() - 1, "HTMLCID1", "CID");
    // The encoding of the pages.
    if (!h->trouver("SepCodageHTML")) h->ajouter_separateur("SepCodageHTML");
    for (const auto& [nom, codage] : ITEMS_CODAGE_HTML) {
      const std::string force = codage;
      item(*h, nom, texte_maj(force.empty() ? "codage_html_automatique" : "codage_html_coreen"),
           [force] {
             fixer_codage_force(force);
             marquer_codage_html();
           });
    }
  }
  for (const auto& [cle, nom] : AFFILIATIONS_HTML) {
    const std::string a = cle;
    sur(f, nom, [a] { choisir_affiliation_HTML_menu(a); });
  }
  // The documents language of the pages, the same switch as the pools and tables windows'.
  sur(f, "HTMLLangueDoc1", [&f] {
    options_html().langue_documents = !options_html().langue_documents;
    if (ElementMenu* e = f.element_menu("HTMLLangueDoc1"))
      e->fixer_coche(options_html().langue_documents);
  });
  if (f.HTML1)
    f.HTML1->sur_clic = [&f] {
      // The CID and region items concern est_ffe() competitions and are hidden for the others.
      // This is decided on each opening, since the competition may have changed.
      const bool ffe = est_ffe();
      for (const char* n : {"HTMLCID1", "HTMLRegion1"})
        if (ElementMenu* e = f.element_menu(n)) e->fixer_visible(ffe);
      cocher_HTML_titre();
      cocher_HTML_tab_affiliation(
          get_prop_texte_defaut(competition_courante(), sym("HTML_tab_affiliation"), "nation"));
      // Passing the present value changes no setting; the call is made to refresh the two ticks,
      // which the pools and tables windows may have left out of date through the shared option.
      choisir_document_ou_fichier(documents_vers_imprimante());
      if (ElementMenu* e = f.element_menu("HTMLLangueDoc1"))
        e->fixer_coche(options_html().langue_documents);
      marquer_codage_html();
    };
}

void installer_reseau_web(TFicheAppli& f) {
  sur(f, "Configuration", [] { par_reseau(&ServicesReseau::montrer_configuration); });
  sur(f, "Matchesencours1", [] { par_reseau(&ServicesReseau::montrer_reception); });
  sur(f, "ChercherAppliLancees1", [] { par_reseau(&ServicesReseau::demander_applis_lancees); });
  sur(f, "EnvoyerASKIPCONFIG1", [&f] {
    envoyer_askipconfig = !envoyer_askipconfig;
    if (ElementMenu* e = f.element_menu("EnvoyerASKIPCONFIG1")) e->fixer_coche(envoyer_askipconfig);
    if (envoyer_askipconfig && services_reseau().disponible())
      services_reseau().diffuser_askipconfig();
  });
  if (f.MenuWeb)
    f.MenuWeb->sur_clic = [&f] {
      // Either way of publishing is enough to enable the items. The loop sets them together, and
      // the next two tests then narrow the fencers' and teams' pages by the kind of event.
      const bool actif = services_web().ftp_actif() || services_web().HTTPhtmlEnvoi_actif();
      for (const char* n : {"FairelesTireursWeb1", "PublierEquipes1", "FairelaFormuleWeb1",
                            "FaireleclassementgnralWeb1", "Fairelesactivitsdesarbitres1"})
        if (ElementMenu* e = f.element_menu(n)) e->fixer_actif(actif);
      // The fencers' page belongs to an individual event, the teams' to a team event.
      if (ElementMenu* e = f.element_menu("FairelesTireursWeb1"))
        e->fixer_actif(actif && est_individuelle());
      if (ElementMenu* e = f.element_menu("PublierEquipes1"))
        e->fixer_actif(actif && !est_individuelle());
      if (ElementMenu* e = f.element_menu("parametresFTP1")) e->fixer_visible(!mode_auxiliaire());
    };
  sur(f, "Fairelesactivitsdesarbitres1", [] {});
  // The FTP, HTTP and ORIS windows of web publishing.
  sur(f, "parametresFTP1", [] { par_web([](ServicesWeb& w) { w.montrer_fiche_ftp(); }); });
  if (f.MenuWeb)
    item(*f.MenuWeb, "ParametresHTTP1", texte_maj("parametresHTTP"),
         [] { par_web([](ServicesWeb& w) { w.montrer_fiche_http(true); }); });
  if (f.MenuORIS) {
    if (!f.MenuORIS->trouver("ORISpanel1")) f.MenuORIS->inserer(0, "ORISpanel1", "ORIS panel");
    sur(f, "ORISpanel1", [] { par_web([](ServicesWeb& w) { w.montrer_fiche_oris(); }); });
  }
  if (f.MenuORIS)
    f.MenuORIS->sur_clic = [&f] {
      // Availability is asked first, so oris_actif is not called on a service that is not there.
      const bool oris = services_web().disponible() && services_web().oris_actif();
      for (const char* n : {"ORISFencingFinalStanding1", "Automaticsendingofresult1"})
        if (ElementMenu* e = f.element_menu(n)) e->fixer_visible(oris);
      maj_menu_envoi_auto();
    };
  sur(f, "ORISFencingFinalStanding1", [] {});
  sur(f, "Automaticsendingofresult1", [] {
    services_web().fixer_envoi_auto_oris(!services_web().envoi_auto_oris());
    maj_menu_envoi_auto();
  });
  sur(f, "Apropos1", [] { par_web([](ServicesWeb& w) { w.montrer_a_propos(true); }); });
  sur(f, "SitewebdValdore1", [] { par_web([](ServicesWeb& w) { w.ouvrir_site_editeur(false); }); });
  sur(f, "demonstrations", [] { par_web([](ServicesWeb& w) { w.ouvrir_site_editeur(true); }); });
}

void installer_chronometrage(TFicheAppli& f) {
  // The two items go side by side after FicSwissTimingMTS600, or at the end when it is absent.
  // They are inserted here with empty captions because item would append them at the end; it then
  // finds them and sets caption and action.
  size_t position = f.Fichier1->nombre();
  for (size_t i = 0; i < f.Fichier1->nombre(); ++i)
    if (f.Fichier1->element(i).nom() == "FicSwissTimingMTS600") position = i + 1;
  if (!f.Fichier1->trouver("Automatic1")) {
    f.Fichier1->inserer(position, "Automatic1", "");
    f.Fichier1->inserer(position + 1, "WithQuestion1", "");
  }
  item(*f.Fichier1, "Automatic1", "XML Swiss Timing: Next number",
       [] { envoyer_xml_chronometrage(true); });
  item(*f.Fichier1, "WithQuestion1", "XML Swiss Timing: With question",
       [] { envoyer_xml_chronometrage(false); });
  sur(f, "FicTransXML1", [] { FicTransXML1Click(); });
}

void installer_developpement(TFicheAppli& f) {
  if (!f.Dvpt1) return;
  ElementMenu& d = *f.Dvpt1;
  // The developer's settings of this run (none is saved).
  static bool mesure_temps = false, trace_fenetre = false;
  // The data exchange's time-out, read by the main computer's data service and the
  // auxiliary's requests.
  item(d, "MenuTimeOutUDP", "TimeOutUDP", [] {
    ServicesReseauStation& reseau = services_station_programme();
    int v = reseau.delai_udp_s();
    bool ok = false;
    lire_entier("TimeOutUDP", v, ok);
    if (!ok) return;
    // Zero and negative values are refused with a trace and the earlier time-out stays; cancelling
    // also leaves it.
    if (v > 0) {
      reseau.fixer_delai_udp_s(v);
      dvpt("timeoutUDP=" + std::to_string(v));
    } else {
      dvpt("error timeoutUDP");
    }
  });
  item(d, "MenuTimeOutHTTP", "Max time HTTP", [] {
    int v = delai_lecture_web_s(Reglages::utilisateur());
    bool ok = false;
    lire_entier("Max time HTTP/Brivo requests (1 - 60 s)", v, ok);
    if (!ok) return;
    if (v >= 1 && v <= 60)
      fixer_delai_lecture_web_s(v);
    else
      dvpt("error timeoutHTTP");
  });
  item(d, "Delaichargeserveur1", "D\xE9lai charge serveur", [] {
    int v = delai_charge_serveur_s();
    bool ok = false;
    lire_entier("D\xE9lai de simutation de charge du serveur en secondes", v, ok);
    // The function returns a reference, so the assignment changes the shared value directly.
    // Cancelling leaves it alone.
    if (ok) delai_charge_serveur_s() = v;
  });
  item(d, "VoirlestempsHTTP1", "Afficher les temps de r\xE9ponse",
       [] { par_web([](ServicesWeb& w) { w.journaliser_temps_reponse(); }); });
  item(d, "Mesurertempsdereponseserveur1", "Mesurer temps de r\xE9ponse serveur", [&d] {
    mesure_temps = !mesure_temps;
    if (ElementMenu* e = d.trouver("Mesurertempsdereponseserveur1")) e->fixer_coche(mesure_temps);
    // The switch and its tick change even without the web service; the service is told only when
    // it is available.
    if (services_web().disponible()) services_web().mesurer_temps_reponse(mesure_temps);
  });
  item(d, "FaireErreurReadUDP1", "Faire Erreur Read UDP",
       [] { par_reseau(&ServicesReseau::faire_erreur_lecture_udp); });
  item(d, "Fairewarning1", "Faire warning", [] { console("warn pour test"); });
  item(d, "Menu_date_OED", "date_OED",
       [] { dvpt("var_date_OED=" + std::to_string(services_reseau().date_OED_de(nullptr))); });
  item(d, "Messages1", "Messages", [] { fiche_aide().montrer(); });
  // The counters of the value model by kind back to 0 (the "Numbers of objects" report then
  // counts from here).
  if (f.Debug1)
    item(*f.Debug1, "RAZ", "RAZ", [] {
      raz_compteurs();
      console("RAZ");
    });
  // Kept in the menu, doing nothing.
  for (const char* n :
       {"aaa1", "FermeretROuvrir1", "BtnTest", "MenuChoisirServeur", "MenuEditerServeurs"})
    item(d, n, n, [] {});
  if (f.MenuTrace) {
    ElementMenu& trace = *f.MenuTrace;
    item(trace, "Tracerdansfenetreesparee1", "Trace in a separate window", [&trace] {
      // The static flag is the reference for both this tick and the one set when the trace menu
      // opens. Switching it on also shows the help window, which receives the copy of the traces.
      trace_fenetre = !trace_fenetre;
      fixer_copie_traces_aide(trace_fenetre);
      if (ElementMenu* e = trace.trouver("Tracerdansfenetreesparee1"))
        e->fixer_coche(trace_fenetre);
      if (trace_fenetre) fiche_aide().montrer();
    });
    trace.sur_clic = [&f, &trace] {
      if (ElementMenu* e = trace.trouver("Tracerdansfenetreesparee1")) {
        e->fixer_visible(mode_developpement());
        e->fixer_coche(trace_fenetre);
      }
      if (f.Showdebugmessages1) f.Showdebugmessages1->fixer_coche(false);
    };
  }
  // The captions carry the present values, so they are rebuilt on each opening and replace the
  // short ones given at creation.
  d.sur_clic = [&d, &f] {
    if (ElementMenu* e = d.trouver("MenuTimeOutUDP"))
      e->fixer_legende("Temps maxi requetes UDP : " +
                       std::to_string(services_station_programme().delai_udp_s()) + "s");
    if (ElementMenu* e = d.trouver("MenuTimeOutHTTP"))
      e->fixer_legende("Max time HTTP/Brivo requests: " +
                       std::to_string(delai_lecture_web_s(Reglages::utilisateur())) + "s");
    if (ElementMenu* e = d.trouver("Delaichargeserveur1"))
      e->fixer_legende("D\xE9lai de simulation de charge du serveur Web : " +
                       std::to_string(delai_charge_serveur_s()) + "s");
    if (ElementMenu* e = f.element_menu("EnvoyerASKIPCONFIG1")) e->fixer_coche(envoyer_askipconfig);
  };
}

}  // namespace

// Needs the File, competition and documents menus: the installers below dereference them without
// testing again. It can be called more than once, since detection is guarded by a static and
// existing items are reused, but it sets the output back to the printer.
void installer_commandes_principales(TFicheAppli& f) {
  if (!f.Fichier1 || !f.Comptition1 || !f.Documents1) return;
  // The system's default encoding, from the locale, once per run; a code page other than the
  // Western one (which the default set already is) becomes the current one.
  static bool detecte = false;
  if (!detecte) {
    detecte = true;
    std::string locale;
    // The first variable that is set and not empty wins, in the usual order of precedence: LC_ALL
    // overrides LC_CTYPE, which overrides LANG. With none set the locale stays empty and detection
    // answers CHARSET_INCONNU.
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"})
      if (const char* e = std::getenv(v); e && *e) {
        locale = e;
        break;
      }
    charset_detecte() = detecter_codage_defaut(locale);
    if (charset_detecte() > 1) {
      int numero = CHARSET_INCONNU;
      std::string libelle;
      // Detection returned just a number, so the name is recovered from it and looked up again to
      // obtain the label that goes with the choice.
      const std::string nom = codage_de_charset(charset_detecte());
      chercher_codage(nom, numero, libelle);
      fixer_codage_choisi(numero, nom, libelle);
      appliquer_charset_partout();
    }
  }
  installer_codages(f);
  installer_manuels(f);
  installer_parametres(f);
  installer_competition(f);
  installer_commandes_mode_FIE(f);
  installer_documents(f);
  installer_html(f);
  installer_reseau_web(f);
  installer_commandes_html(f);
  installer_chronometrage(f);
  installer_developpement(f);
  // The referees' documents are the referees subsystem's (the HTML page asks web publishing).
  auto arbitres = [](std::function<void()> action) {
    // The action is captured by value because the returned handler is kept by the menu long after
    // the parameter is gone. Availability is tested at the click, not at installation.
    return [action] {
      if (services_arbitres().disponible())
        action();
      else
        information(texte("partie_pas_encore_disponible"));
    };
  };
  sur(f, "MenuActivitesArbi", arbitres([] { services_arbitres().document_activite_arbitres(0); }));
  sur(f, "MenuAppelsArbi", arbitres([] { services_arbitres().document_appels_video(); }));
  sur(f, "activitesArbitres1", arbitres([] { services_arbitres().document_activite_arbitres(1); }));
  // Done last, once the encoding and HTML items exist, because the ticks can be set only on items
  // found by name.
  marquer_codage();
  choisir_document_ou_fichier(true);
}

}  // namespace valdore
