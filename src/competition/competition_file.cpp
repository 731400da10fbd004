/*
 * Writes the open competition to its main file as an optional header line followed by definition
 * forms, and reads the competition object and the formula back from it. On opening,
 * lire_fichier_competition comes first, since the schema checks look at the object it loads;
 * verifier_schema then compares the modes and installs the dictionary. remettre_cles_supprimees
 * needs the classes in place, so it follows the schema. The folders, the schema folder and the
 * installed dictionary are function-local statics shared by the whole program. The rest normalises
 * the network identifier and words the competition's state.
 */
#include "competition/competition_file.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/os.h"
#include "services/network_services.h"
#include "services/pool_services.h"

#include <memory>
#include <optional>

namespace valdore {

namespace {

// The dictionary installed by the last schema check, kept for the views taken from it.
std::shared_ptr<const DictionnaireDonnees>& dictionnaire_installe() {
  static std::shared_ptr<const DictionnaireDonnees> d;
  return d;
}

// The default folder is built on first use and stands until fixer_dossier_schemas overwrites it.
std::string& dossier_schemas_variable() {
  static std::string d = joindre_chemin(VALDORE_RESOURCES_DIR, "Ressources2");
  return d;
}

// The formula's symbols written between the competition object and the tables.
const char* const SYMBOLES_FORMULE[] = {
    "formule",           "ma_formule",  "tour_de_poules", "suite_tableaux", "description_tableau",
    "criteres_arbitres", "matchEnCours"};

}  // namespace

// ---------------------------------------------------------------------------------------
// Folders

DossiersCompetition& dossiers_competition() {
  static DossiersCompetition d;
  return d;
}

const std::string& repertoire_competition() { return dossiers_competition().competition; }

// ---------------------------------------------------------------------------------------
// Names

std::string nom_fichier_principal() {
  // The common-data mode is tested first and wins if both modes are on. The leading slash lets the
  // name be appended directly to a folder kept without a trailing separator.
  if (mode_commondata()) return "/CommonData.vdw";
  if (mode_multi()) return "/multiCompetition.vdw";
  return "/competition.vdw";
}

std::string chemin_fichier_principal() {
  return repertoire_competition() + nom_fichier_principal();
}

std::string mot_base_ouverte() { return mode_commondata() ? "commondata" : "competition"; }

// Works byte by byte, so a letter held on two bytes gives two underscores: "Épée 1" in UTF-8
// becomes "__p__e_1". Both kinds of slash are replaced, which keeps the result a single path
// component. Different names can end up the same.
std::string nom_fichier_sur(const std::string& nom) {
  std::string r;
  r.reserve(nom.size());
  for (unsigned char c : nom) {
    const bool sur = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
    r += sur ? static_cast<char>(c) : '_';
  }
  // Runs after the replacement, so ".." becomes "_." and the result cannot name the parent folder.
  if (!r.empty() && r[0] == '.') r[0] = '_';
  if (r.empty()) r = "_";
  return r;
}

// ---------------------------------------------------------------------------------------
// Header

std::string valeur_entete(const std::string& valeur) {
  std::string r = valeur;
  for (char& c : r)
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  return r;
}

// Each value goes through valeur_entete, so the bars found in the line are the separators written
// here. champ_entete depends on that to find where a value ends.
std::string entete_competition() {
  Alo* c = competition_courante();
  auto champ = [&](const char* cle) { return valeur_entete(AloToTexte(get_prop(c, sym(cle)))); };
  std::string codage = nom_codage();
  // The encoding field is filled even when the code page has no name.
  if (codage.empty()) codage = "iso-8859-1";
  std::string e;
  e += "|compe=" + valeur_entete(id_reseau_courant());
  e += "|encoding=" + valeur_entete(codage);
  e += "|date=" + champ("date");
  e += "|arme=" + champ("arme");
  e += "|sexe=" + champ("sexe");
  e += "|type_compe=" + champ("type_compe");
  e += "|titre=" + champ("titre_reduit") + " /" + champ("titre_ligne");
  e += "|etat=" + valeur_entete(texte_etat_competition(false));
  // The closing bar ends the last field, etat, in the same way as the others.
  e += "|";
  return e;
}

std::string champ_entete(const std::string& ligne, const std::string& champ) {
  // The bar in front is part of the key, so asking for "compe" does not stop inside
  // "|type_compe=". In "|date=01|arme=epee|", the key "|arme=" is found at 8, the value starts at
  // 14, the next bar is at 18, and "epee" is returned.
  const std::string cle = "|" + champ + "=";
  const size_t p = ligne.find(cle);
  if (p == std::string::npos) return std::string();
  const size_t debut = p + cle.size();
  const size_t fin = ligne.find('|', debut);
  // Without a closing bar the value runs to the end of the line.
  return ligne.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
}

// ---------------------------------------------------------------------------------------
// Deleted keys kept for the web

void noter_cles_supprimees() {
  // Rebuilds the whole list from the classes each time instead of adding to the one already on the
  // competition. A class tireur with deleted keys 12 and 15 gives the entry (tireur 12 15);
  // classes without deleted keys give no entry.
  Alo* c = competition_courante();
  if (!est_objet(c)) return;
  Alo* liste = nullptr;
  for (Alo* l = get_prop(classe_competition(), sym("tables")); consp(l); l = cdr(l)) {
    Alo* classe = car(l);
    if (!est_symbole(classe) || !est_objet(val_symbole(classe))) continue;
    Alo* cles = get_prop(classe, sym("cles_supprimees"));
    if (!consp(cles)) continue;
    Alo* entree = liste1(classe);
    for (Alo* k = cles; consp(k); k = cdr(k)) entree = add(entree, car(k));
    liste = add(liste, entree);
  }
  // The old list goes first, even when there is no new one, so keys that are no longer pending on
  // any class do not stay in the saved object.
  liberer_prop_liste(c, sym("cles_supprimees"));
  if (liste) put_prop(c, liste, sym("cles_supprimees"));
}

void remettre_cles_supprimees() {
  Alo* c = competition_courante();
  for (Alo* l = get_prop(c, sym("cles_supprimees")); consp(l); l = cdr(l)) {
    Alo* entree = car(l);
    // The entries come from a file, so their shape is checked: a class that has no object as its
    // value is skipped, which is why the schema must be installed before this call.
    if (!consp(entree) || !est_symbole(car(entree)) || !est_objet(val_symbole(car(entree))))
      continue;
    Alo* classe = car(entree);
    // The list a class already holds wins, so a second call adds no duplicates.
    if (consp(get_prop(classe, sym("cles_supprimees")))) continue;  // already there
    Alo* cles = nullptr;
    // Values other than integers are dropped, and an entry left with no key sets nothing on its
    // class.
    for (Alo* k = cdr(entree); consp(k); k = cdr(k))
      if (est_entier(car(k))) cles = add(cles, car(k));
    if (cles) put_prop(classe, cles, sym("cles_supprimees"));
  }
}

// ---------------------------------------------------------------------------------------
// Writing

EcritureCompetition ecrire_fichier_competition(const std::string& dossier) {
  // The outcome is told by the returned structure: open and write exceptions are caught here. The
  // read-only test comes before the empty-folder test, so an auxiliary station gets
  // "lecture_seule" even without a folder.
  EcritureCompetition r;
  if (estAuxiliaireOuDiapo()) {
    r.erreur = "lecture_seule";
    return r;
  }
  if (dossier.empty()) {
    r.ok = true;
    return r;
  }
  const std::string chemin = dossier + nom_fichier_principal();
  // Must come before the forms are written, because the copied keys travel inside the competition
  // object's own form.
  noter_cles_supprimees();
  FichierTexte f;
  try {
    ouvrir_ecriture_fichier(f, chemin);
  } catch (const erreur_gene&) {
    r.erreur = "open failed";
    return r;
  }
  // Set in advance: each failure below leaves this text in place, and the success branch alone
  // clears it.
  r.erreur = "write failed";
  bool ecrit = false;
  try {
    int position = 1;
    // The semicolon makes the header a comment for the reader of the forms.
    if (!mode_commondata()) f.ecrire_ligne(";" + entete_competition());
    Symbole* def = sym("def");
    ecrire_symbole(def, classe_competition(), false, position, f);
    ecrire_symbole(def, mode_commondata() ? sym("mes_CommonData") : sym("ma_competition"), false,
                   position, f);
    if (!mode_commondata())
      for (const char* nom : SYMBOLES_FORMULE) ecrire_symbole(def, sym(nom), false, position, f);
    for (Alo* l = get_prop(classe_competition(), sym("tables")); consp(l); l = cdr(l))
      if (est_symbole(car(l))) ecrire_symbole(def, car(l), false, position, f);
    // Reached once every form is out; an exception in any of them leaves the flag false and the
    // file is then not closed as a success.
    ecrit = true;
  } catch (const std::exception&) {
    ecrit = false;
  }
  // Closing completes the safe write; a failed write leaves the old file.
  const bool ferme = ecrit ? fermer_fichier(f, nom_de_fichier(chemin)) : false;
  if (ecrit && ferme) {
    r.ok = true;
    r.erreur.clear();
    r.chemin = chemin;
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Reading and schema

namespace {

// An unreadable file answers false here, since nothing is known of its lines; the load that
// follows has to deal with it.
bool ligne_trop_longue(const std::string& chemin) {
  const std::optional<std::string> octets = lire_fichier(chemin);
  return octets && ligne_trop_longue_dans(*octets) > 0;
}

}  // namespace

// Each test relies on the ones before it: the file exists, then can be read, then has content,
// then has lines of accepted length. The first that fails gives the reason.
std::string raison_fichier_principal_refuse(const std::string& chemin) {
  if (!fichier_existe(chemin)) return raison_fichier("fic_raison_pas_fichier");
  const std::optional<std::string> octets = lire_fichier(chemin);
  if (!octets) return raison_fichier("fic_raison_illisible");
  if (octets->empty()) return raison_fichier("fic_raison_vide");
  if (const size_t n = ligne_trop_longue_dans(*octets)) {
    Alo* longueur = IntToEnt(static_cast<int32_t>(LONGUEUR_LIGNE_MAX));
    return raison_ligne(n, message("fic_raison_trop_longue", longueur));
  }
  // Written in lower case because the bytes are lowered before the search. The match needs exactly
  // one blank after "def".
  const std::string objet = mode_commondata() ? "mes_commondata" : "ma_competition";
  if (minuscules(*octets).find("(def " + objet) == std::string::npos)
    return raison_fichier("fic_raison_sans_compe");
  return std::string();
}

bool lire_fichier_competition(const std::string& chemin) {
  Symbole* objet = mode_commondata() ? sym("mes_CommonData") : sym("ma_competition");
  // Both symbols are cleared before any test, so a refused or failing file cannot leave the
  // previous competition or formula in place.
  setqq(objet, nullptr);
  setqq(sym("ma_formule"), nullptr);
  // Nothing is evaluated from what is not a regular file or holds a line beyond reason.
  if (!fichier_existe(chemin) || ligne_trop_longue(chemin)) return false;
  try {
    // The filter lets through the definitions of these two names; the class forms that are also in
    // the file are passed over, as their descriptions come from the schema.
    return charger_definitions(chemin, FiltreDefinitions::de_noms({objet->nom, "ma_formule"}));
  } catch (const std::exception& e) {
    erreur_console("ERROR reading " + chemin + ": " + e.what());
    return false;
  }
}

// Takes effect at the next charger_schema; the dictionary already installed is not reloaded.
void fixer_dossier_schemas(const std::string& dossier) { dossier_schemas_variable() = dossier; }
const std::string& dossier_schemas() { return dossier_schemas_variable(); }

bool charger_schema() {
  Alo* c = competition_courante();
  // A missing or unknown type_compe counts as individual. The competition object must already be
  // loaded, or the kind cannot be told.
  const SorteCompetition sorte = get_prop(c, sym("type_compe")) == sym("par_equipes")
                                     ? SorteCompetition::par_equipes
                                     : SorteCompetition::individuelle;
  try {
    std::string erreur;
    // A null result replaces the previous dictionary, whereas an exception leaves that one held
    // because the assignment is not reached.
    dictionnaire_installe() = charger_dictionnaire_competition(sorte, dossier_schemas(), &erreur);
    return dictionnaire_installe() != nullptr;
  } catch (const std::exception& e) {
    erreur_console("ERROR schema: " + std::string(e.what()));
    return false;
  }
}

bool verifier_schema() {
  Alo* c = competition_courante();
  if (!est_objet(c)) return false;
  // Any value other than nil marks a multi-competition base. The mode is settled before the schema
  // is loaded, so a file meant for the other program installs nothing.
  const bool multi = get_prop(c, sym("multi")) != nullptr;
  if (mode_multi() && !multi) {
    attention("Ceci est une compétition, utiliser Valdore pour l'ouvrir");
    return false;
  }
  if (multi && !mode_multi()) {
    attention("Ceci est une base de multi-compétition, utiliser ValdoreMulti pour l'ouvrir");
    del_prop(c, sym("multi"), true);
    return false;
  }
  if (!charger_schema()) return false;
  // The list grows with the mode: 5 classes for common data, 14 for an individual competition, and
  // 15 for a team one, which adds equipe.
  std::vector<const char*> requises = {mode_commondata() ? "CommonData" : "competition", "arbitre",
                                       "club", "ligue", "nation"};
  if (!mode_commondata())
    for (const char* n : {"formule", "tour_de_poules", "suite_tableaux", "description_tableau",
                          "criteres_arbitres", "matchEnCours", "tireur", "piste", "Fichier_web"})
      requises.push_back(n);
  if (est_par_equipes()) requises.push_back("equipe");
  for (const char* nom : requises) {
    Symbole* classe = sym(nom);
    // A described class carries itself as its `type` property, so a symbol that merely exists
    // fails this test.
    if (get_prop(classe, sym("type")) != classe) {
      console("ERROR: missing classe: " + classe->nom);
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Network identifier

void normaliser_id_reseau(bool avertir) {
  // The stored text loses blanks and tabs, is lowered and then cut: "Paris 2024 Epee" becomes
  // "paris2024epee", then "paris202".
  Alo* c = competition_courante();
  if (!est_objet(c)) return;
  Symbole* cle = sym("id_reseau");
  const std::string stocke = AloToTexte(get_prop(c, cle));
  std::string id;
  for (char ch : stocke)
    if (ch != ' ' && ch != '\t') id += ch;
  id = minuscules(id);
  // The property is touched when the text changes, is too long, or was not held as a string: an
  // integer 42 is stored again as the text "42". An identifier with nothing left is removed rather
  // than kept empty.
  if (id != stocke || id.size() > 8 || (get_prop(c, cle) && !est_chaine(get_prop(c, cle)))) {
    id = id.substr(0, 8);
    if (id.empty())
      del_prop(c, cle, true);
    else
      put_prop(c, StrToChaine(id), cle);
  }
  if (!avertir || mode_commondata() || id.empty()) return;
  auto texte = [](Alo* o, const char* k) { return AloToTexte(get_prop(o, sym(k))); };
  for (Alo* l = services_reseau().competitions_annoncees(); consp(l); l = cdr(l)) {
    Alo* autre = car(l);
    // The announced identifier is lowered for the comparison, but its blanks are kept and it is
    // not cut.
    if (!est_objet(autre) || minuscules(texte(autre, "id_reseau")) != id) continue;
    bool differente = false;
    for (const char* k : {"date", "arme", "sexe", "type_compe"})
      if (texte(autre, k) != texte(c, k)) differente = true;
    // The same identifier with the same four values is taken as the same competition, so it raises
    // no warning. The first real conflict is reported and ends the search.
    if (!differente) continue;
    const std::string m = texte_maj("id_reseau_double") + " : " + id;
    console("Warn: " + m);
    information(m);
    return;
  }
}

// ---------------------------------------------------------------------------------------
// State texts

std::string texte_etat_competition(bool prefixe) {
  Alo* etat = services_poules().etat_courant();
  // The type test guards the cast. A state that is not a symbol gives an empty name and falls into
  // the entry and attendance text below.
  const std::string nom = est_symbole(etat) ? static_cast<Symbole*>(etat)->nom : std::string();
  // Returns before the prefix is added, so a finished competition reads the same with or without
  // it.
  if (nom == "termine") return texte_maj("compe_finie");
  std::string t;
  if (nom == "poules") {
    t = texte_maj("poules");
    const std::string court = services_poules().etat_poules_court();
    if (!court.empty()) t += " - " + court;
  } else if (nom == "tableaux") {
    t = texte_maj("tableaux");
  } else {
    t = texte_maj("saisie") + " - " + texte_maj("presence");
    if (services_poules().formule_vide()) t += " - " + texte_maj("choix_formule");
  }
  if (prefixe && !t.empty()) t = texte_maj("on_en_est") + " : " + t;
  return t;
}

std::string etat_competition_en() {
  Alo* phase = nullptr;
  Alo* sous_etat = nullptr;
  int tour = 0;
  // Fills its arguments by reference; the round number is the one used below, so a pool state with
  // round 2 reads "Poules, round 2".
  services_poules().etat_formule(phase, sous_etat, tour);
  Alo* etat = services_poules().etat_courant();
  const std::string nom = est_symbole(etat) ? static_cast<Symbole*>(etat)->nom : std::string();
  if (nom == "termine") return texte_maj("compe_finie");
  if (nom == "tableaux") return "Tableaux";
  if (nom == "poules") return "Poules, round " + std::to_string(tour);
  return "start time";
}

}  // namespace valdore
