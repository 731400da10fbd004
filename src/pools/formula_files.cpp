// Formula files, the standard formulas and the wizard, the formula tables and the formula
// document's lines.
#include "pools/formula_files.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/table_files.h"
#include "entities/table_setup.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/formula_checks.h"
#include "pools/formula_keys.h"
#include "services/network_services.h"
#include "services/table_services.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace valdore {

namespace {

const ClesFormule& k() { return cles_formule(); }

// State that outlives the calls: three label texts, the loaded flag and the tables. The vector
// owns the tables that creer_grilles_formule makes; the other functions look a table up by class
// with fiche_table and must not free it.
struct EtatFenetreFormule {
  std::string libelles[3];
  bool chargee = false;
  std::vector<std::unique_ptr<TFicheEntites>> tables;
};
EtatFenetreFormule& etat() {
  static EtatFenetreFormule e;
  return e;
}

// This class is not in classes_formule, so code that loops over that list has to name it
// separately, as charger_grilles_formule and texte_fichier_formule do.
Symbole* classe_fichier_web() { return sym("fichier_web"); }

// The message with its arguments (a new list or value), which are freed after.
std::string message_libere(const std::string& cle, Alo* arguments) {
  // The text is built before the arguments go, as message still reads them. A caller must not use
  // or free the list it passed in afterwards.
  const std::string r = message(cle, arguments);
  liberer(arguments);
  return r;
}

// The texts of at most 200 characters that the load page shows.
std::string coupe_200(const std::string& t) { return t.size() > 200 ? t.substr(0, 200) : t; }

// The vector is emptied along with the objects, so a second call, for instance from the destructor
// after an explicit vider, finds nothing left to free.
void liberer_objets(std::vector<Alo*>& v) {
  for (Alo* o : v) {
    Alo* x = o;
    liberer(x);
  }
  v.clear();
}

// Replaces the rows of the class's table by the objects (taken; freed when there is no
// table).
void remplacer_lignes(Symbole* classe, std::vector<Alo*>& objets) {
  // Ownership of the objects leaves the caller on both paths: freed here without a table, handed
  // to the table otherwise. Either way the vector comes back empty.
  TFicheEntites* t = fiche_table(classe);
  if (!t) {
    liberer_objets(objets);
    return;
  }
  t->vider();
  // The key counter restarts and then stays one above the highest key loaded, whatever the order
  // of the rows. Keys 3, 7, 5 take it to 4, 8, 8, so the next new row can't reuse a loaded key.
  t->prochaine_cle = 1;
  t->debut_maj();
  for (Alo* o : objets) {
    const int cle = get_prop_entier(o, sym_cle());
    t->prochaine_cle = std::max(t->prochaine_cle, cle + 1);
    t->ajouter_ligne_chargee(o);
  }
  t->fin_maj();
  // Cleared without freeing, because the objects are now rows of the table. Leaving the pointers
  // here would let the destructor of ContenuFormule free rows still in use.
  objets.clear();
  if (t->nb_lignes() > 1) t->grille.selectionner(std::max(0, t->grille.colonne()), 1);
}

// Does nothing for a class that has no table, so lire_formule can call it without testing first.
void marquer_toutes_lignes(Alo* classe) {
  if (fiche_table(classe)) marquer_modification(classe, k().tous);
}

// The third place and the winners' final count the formula check sets on the competition.
Alo* critere_separation() {
  // An international competition separates by nation, another one by club. creer_formule passes
  // this one symbol to ajouter_tour as both the decalage and the placement criterion.
  return compe_internationale() ? static_cast<Alo*>(sym("nation")) : static_cast<Alo*>(sym("club"));
}

// The key counter goes back to 1 with the rows, the same starting point as in remplacer_lignes. A
// class without a table is passed over.
void vider_table(Alo* classe) {
  if (TFicheEntites* t = fiche_table(classe)) {
    t->vider();
    t->prochaine_cle = 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Seams and state

FenetreFormule& fenetre_formule() {
  // One shared set of callbacks. Each is tested before it is called in this code, so formulas can
  // be read, built and cleared with no window attached.
  static FenetreFormule f;
  return f;
}

// Shared callbacks towards the tables, also tested before each use. When charger_suites_tableaux
// is not set, recalculer_tableaux_actifs has nothing to do.
TableauxPourFormule& tableaux_pour_formule() {
  static TableauxPourFormule t;
  return t;
}

// The number of entrants comes from the end of the pools. Once avant_tableaux is false, the length
// of the clastab_initial list replaces it, provided that callback is set.
void recalculer_tableaux_actifs() {
  const TableauxPourFormule& t = tableaux_pour_formule();
  if (!t.charger_suites_tableaux) return;
  int entrants = nb_entites_fin_poules();
  if (!services_tableaux().avant_tableaux() && t.clastab_initial)
    entrants = longueur(t.clastab_initial());
  t.charger_suites_tableaux(entrants);
}

// Labels are numbered from 1 to 3, one above their place in the array. Another number gives an
// empty text here and is ignored by fixer_libelle_suite.
std::string libelle_suite(int numero) {
  if (numero < 1 || numero > 3) return std::string();
  return etat().libelles[numero - 1];
}

void fixer_libelle_suite(int numero, const std::string& libelle) {
  if (numero < 1 || numero > 3) return;
  etat().libelles[numero - 1] = libelle;
}

bool formule_chargee() { return etat().chargee; }
void fixer_formule_chargee(bool oui) { etat().chargee = oui; }

// ---------------------------------------------------------------------------------------
// The formula tables

const std::vector<Symbole*>& classes_formule() {
  // The order matters in two places: creer_grilles_formule pairs each class with a width by
  // position, and texte_fichier_formule skips the first entry to leave out the pool rounds. A
  // class added or moved here needs both to be adapted.
  static const std::vector<Symbole*> c = {k().tour_de_poules, k().suite_tableaux,
                                          k().description_tableau, k().multi_affichage};
  return c;
}

// Builds column titles that mention the competitors: the label of the competitor class is the
// argument of each message, and the result is registered under the field's name.
// creer_grilles_formule runs this before it completes the columns and makes the tables.
void enregistrer_titres_champs_formule() {
  Alo* pluriel = StrToChaine(libelle_classe(table_competiteurs(), "2"));
  const std::pair<const char*, const char*> titres[] = {
      {"nombre_entites", "nombre_de"},
      {"entites_depart", "au_depart"},
      {"entites_exemptees", "exempte"},
      {"entites_dans_poules", "ent_dans_poules"},
      {"entites_par_poule", "ent_par_poule"},
      {"entites_fin", "a_la_fin"},
      {"entites_dans_tableau", "ent_dans_tableau"}};
  for (const auto& [champ, cle] : titres)
    ajouter_texte(table_principale(), champ, majuscule_initiale(message(cle, pluriel)));
  liberer(pluriel);
}

// Can be called again while tables exist: the window is told that the old ones go, they are
// dropped, and a new set is made from the class descriptions.
void creer_grilles_formule() {
  enregistrer_titres_champs_formule();
  // Tables of a former opening are let go without closing them, which would take the class
  // descriptions off the class symbols that the new tables need.
  if (!etat().tables.empty()) {
    if (fenetre_formule().grilles_fermees) fenetre_formule().grilles_fermees();
    etat().tables.clear();
  }
  // One width per class, in the order of classes_formule; the loop below uses the same index for
  // both.
  const int largeurs[] = {800, 1000, 900, 900};
  // These bounds serve when no limites callback is set to supply the real ones.
  int gauche = 0, haut = 0, largeur = 1000, hauteur = 700;
  if (vues_tables().limites) vues_tables().limites(gauche, haut, largeur, hauteur);
  for (size_t i = 0; i < classes_formule().size(); ++i) {
    Symbole* c = classes_formule()[i];
    // A class whose symbol holds no description object can't have a table, so it is skipped. Code
    // that uses the tables must therefore accept a null from fiche_table.
    if (!est_objet(val_symbole(c))) continue;
    completer_attributs_colonnes(c);
    TFicheEntites* t = creer_table(c, haut + 100, 5);
    if (!t) continue;
    // The table takes the room available less 10, at least 200, but no more than its class's own
    // width. With largeur at 1000, the first table gets 800 and the second 990.
    t->fixer_largeur(std::min(std::max(200, largeur - 10), largeurs[i]));
    etat().tables.emplace_back(t);
  }
  if (fenetre_formule().grilles_creees) fenetre_formule().grilles_creees();
}

// Fills the tables from the competition's folder, so creer_grilles_formule has to run first: a
// class that has no table yet is skipped without a message.
void charger_grilles_formule() {
  const std::string dossier = repertoire_competition();
  for (Symbole* c : classes_formule())
    if (TFicheEntites* t = fiche_table(c)) charger(t, dossier);
  if (TFicheEntites* t = fiche_table(classe_fichier_web())) charger(t, dossier);
}

// Returns false if at least one write failed, but goes on with the remaining tables, so one bad
// file doesn't keep the others from being saved. Having nothing to save, as in commondata mode or
// without a folder, counts as success.
bool enregistrer_tables_formule() {
  if (mode_commondata() || estAuxiliaireOuDiapo()) return true;
  bool ok = true;
  const std::string dossier = repertoire_competition();
  if (dossier.empty()) return true;
  for (Symbole* c : classes_formule()) {
    TFicheEntites* t = fiche_table(c);
    if (!t) continue;
    if (!enregistrerTable(t, dossier)) ok = false;
    // The copy is attempted even when the main write has just failed, and its own failure also
    // makes the result false.
    if (copie_active() && !enregistrerTable(t, dossiers_competition().copie)) ok = false;
  }
  return ok;
}

// The window is told first, while the tables still exist. fermer then runs on each one before the
// vector destroys them; this is the full closing that creer_grilles_formule avoids when it
// replaces tables.
void fermer_grilles_formule() {
  if (etat().tables.empty()) return;
  if (fenetre_formule().grilles_fermees) fenetre_formule().grilles_fermees();
  for (auto& t : etat().tables) t->fermer();
  etat().tables.clear();
}

// ---------------------------------------------------------------------------------------
// Folders and names

std::string dossier_formules_standard(bool francais) {
  // Standard formulas lie under resource folder 1, with a subfolder per language; the user's own
  // lie under folder 0. charger_formule_standard starts from folder 1 too, with relative paths
  // that repeat this layout.
  return joindre_chemin(joindre_chemin(dossier_ressources_table(1), "Formules"),
                        francais ? "fr" : "en");
}

std::string dossier_formules_perso() {
  return joindre_chemin(dossier_ressources_table(0), "mesFormules");
}

// An empty code counts as French. Otherwise the code has to begin with "fr", so a regional form
// such as "fr-CA" is accepted as well.
bool langue_francaise() {
  const std::string& code = etat_langues().code_principal;
  return code.empty() || minuscule_trim(code).rfind("fr", 0) == 0;
}

// Shortens a path for display by starting it at the resource folder:
// "C:\app\Ressources1\Formules\fr\x.fta" becomes "Ressources1\Formules\fr\x.fta". The name must
// stand between two separators of the same kind, so a folder called "MesRessources1" doesn't
// match.
std::string chemin_court_formule(const std::string& chemin) {
  for (const char* r : {"Ressources2", "Ressources1"}) {
    for (const char sep : {'\\', '/'}) {
      const std::string motif = std::string(1, sep) + r + sep;
      const size_t p = chemin.find(motif);
      if (p != std::string::npos) return chemin.substr(p + 1);
    }
  }
  if (chemin.size() <= 100) return chemin;
  // A long path outside the resource folders keeps its last 100 chars, since the end holds the
  // file name; with the dots the result is 103 long.
  return "..." + chemin.substr(chemin.size() - 100);
}

// ---------------------------------------------------------------------------------------
// Reading and writing

ContenuFormule::~ContenuFormule() { vider(); }

// Frees what is still held. Lists that remplacer_lignes has taken over are already empty, so the
// destructor touches just the objects nobody took.
void ContenuFormule::vider() {
  commentaires.clear();
  liberer_objets(suites);
  liberer_objets(descriptions);
  liberer_objets(affichages);
  liberer_objets(fichiers_web);
}

// Sorts the objects of a formula file by class into c without touching the tables. It is all or
// nothing: on failure c is empty and erreur holds the text for the user. On success c owns the
// objects until they are moved out or freed.
bool lire_fichier_formule(const std::string& chemin, ContenuFormule& c, std::string& erreur) {
  c.vider();
  erreur.clear();
  TMemoryFile* f = TMemoryFile::Create(chemin);
  if (!f->Charger(false)) {
    TMemoryFile::Liberer(f);
    erreur = message_libere("fic_pas_charge", StrToChaine(chemin));
    return false;
  }
  // The title and the descriptions are the comment lines at the very top, three at most. The first
  // line that doesn't start with ';' ends them, so a comment further down is not mistaken for a
  // label. The ';' itself is dropped.
  for (size_t i = 0; i < f->lignes.size() && i < 3; ++i) {
    const std::string l = trim_espaces(f->lignes[i]);
    if (l.empty() || l[0] != ';') break;
    c.commentaires.push_back(l.substr(1));
  }
  bool ok = true;
  try {
    for (;;) {
      Alo* v = lire(*f);
      // A null value has two meanings: the end of the file, or an empty value read in the middle
      // of it. Stopping without the a_la_fin test would lose the objects that follow.
      if (!v) {
        if (f->a_la_fin()) break;
        continue;
      }
      std::vector<Alo*>* cible = nullptr;
      // Objects without a key, objects of other classes and plain values find no target and are
      // freed below. The key is required because remplacer_lignes computes the table's next key
      // from it.
      if (est_objet(v) && get_prop(v, sym_cle())) {
        Alo* classe = get_prop(v, sym_classe());
        if (classe == k().suite_tableaux)
          cible = &c.suites;
        else if (classe == k().description_tableau)
          cible = &c.descriptions;
        else if (classe == k().multi_affichage)
          cible = &c.affichages;
        else if (classe == classe_fichier_web())
          cible = &c.fichiers_web;
      }
      if (cible) {
        cible->push_back(v);
      } else {
        liberer(v);
      }
    }
  } catch (const erreur_gene& e) {
    erreur = message_libere("fichier_formule_abime",
                            liste2(StrToChaine(chemin), IntToEnt(f->numero_ligne))) +
             "\r" + e.what();
    ok = false;
  } catch (const std::exception& e) {
    // For errors other than the reader's own, the user is told just the file and the line; the
    // technical text goes to noter_exception_avalee instead.
    erreur = message_libere("fichier_formule_abime",
                            liste2(StrToChaine(chemin), IntToEnt(f->numero_ligne)));
    noter_exception_avalee(std::string("lire_fichier_formule: ") + e.what());
    ok = false;
  }
  // Freed after the handlers, since both take the line number from f.
  TMemoryFile::Liberer(f);
  if (!ok) c.vider();
  return ok;
}

// Gives the text of a whole formula file in the layout that lire_fichier_formule reads: comment
// lines first, then the rows of the tables. The title line is written even when the title is
// empty, whereas an empty description leaves no line.
std::string texte_fichier_formule(const std::string& titre, const std::string& d1,
                                  const std::string& d2) {
  std::string texte = ";" + titre + FIN_LIGNE;
  if (!d1.empty()) texte += ";" + d1 + FIN_LIGNE;
  if (!d2.empty()) texte += ";" + d2 + FIN_LIGNE;
  // Starts at the second class: pool rounds are not part of a formula file, and the reader would
  // drop them anyway. The web file class is added by hand, as it is not in the list.
  std::vector<Alo*> classes(classes_formule().begin() + 1, classes_formule().end());
  classes.push_back(classe_fichier_web());
  for (Alo* c : classes) {
    TFicheEntites* t = fiche_table(c);
    if (!t) continue;
    int64_t plus_grand = 0;
    int nb = 0, erreurs = 0;
    ecrire_lignes_table(t, 0, false, nb, plus_grand, texte, erreurs, 1);
  }
  return texte + FIN_LIGNE;
}

// Replaces the current series by those of a file. Gives the number of series read, 0 for a file
// without series, or -1 after telling the user it can't be read. In the last two cases the tables
// keep their rows, so charger_formule_standard can go on to another file.
int lire_formule(const std::string& chemin) {
  ContenuFormule c;
  std::string erreur;
  if (!lire_fichier_formule(chemin, c, erreur)) {
    tracer("ERROR: " + erreur);
    attention(erreur);
    return -1;
  }
  // Counted now, because remplacer_lignes empties the list and the count is the return value.
  const int n = static_cast<int>(c.suites.size());
  if (n <= 0) return 0;
  remplacer_lignes(k().suite_tableaux, c.suites);
  remplacer_lignes(k().description_tableau, c.descriptions);
  remplacer_lignes(k().multi_affichage, c.affichages);
  remplacer_lignes(classe_fichier_web(), c.fichiers_web);
  // The reader removed the ';' from the comments, so it is put back for lire_libelle_suite. Labels
  // the file lacks are passed as an empty text, so all three are handled rather than just those
  // present.
  for (int i = 1; i <= 3; ++i)
    lire_libelle_suite(
        i, i <= static_cast<int>(c.commentaires.size()) ? ";" + c.commentaires[i - 1] : "");
  rafraichir_formule();
  marquer_toutes_lignes(k().multi_affichage);
  marquer_toutes_lignes(classe_fichier_web());
  return n;
}

// Writes the current tables and labels to the given path, making the folder if needed. Errors go
// to the console; telling the user is left to the caller, as enregistrer_formule_modele does.
bool ecrire_formule_modele(const std::string& chemin) {
  std::string erreur;
  const std::string texte =
      texte_fichier_formule(libelle_suite(1), libelle_suite(2), libelle_suite(3));
  if (!creer_dossier(dossier_de(chemin))) {
    // No file has been opened at this point, so the error text is set here, with ENOENT as its
    // cause whatever made the folder fail.
    noter_erreur_ecriture(texte_erreur_systeme(ENOENT));
    erreur_console("ERROR the folder of " + chemin + " cannot be made");
    return false;
  }
  if (!ecrire_fichier_sur(chemin, texte, &erreur)) {
    erreur_console("ERROR " + erreur + " while writing file " + chemin);
    return false;
  }
  return true;
}

// Asks for two description lines and a file, then writes the current formula there. The labels
// change after the last question, so cancelling at any step leaves them as they were; a failed
// write, however, keeps the new ones.
bool enregistrer_formule_modele() {
  std::string d1 = libelle_suite(1), d2 = libelle_suite(2), d3;
  bool confirme = false;
  lire_champs_impl("chaine", "chaine", "", texte_maj("descri_formule") + " 1",
                   texte_maj("descri_formule") + " 2", "", d1, d2, d3, 500, confirme);
  if (!confirme) return false;
  const std::string dossier = dossier_formules_perso();
  creer_dossier(dossier);
  std::string chemin =
      choisir_fichier_enregistrement(texte_maj("enregister_modele"), dossier, "", "fta");
  if (chemin.empty()) return false;
  // The name typed is made fit for a file name; the extension is always fta.
  std::string nom = nom_de(chemin);
  // An extension already typed is cut before ".fta" is added, so "Open.fta" doesn't become
  // "Open.fta.fta".
  if (finit_par_casse(nom, ".fta", true)) nom = nom.substr(0, nom.size() - 4);
  chemin = joindre_chemin(dossier_de(chemin), nom_fichier_sur(nom) + ".fta");
  // The test is made on the final path, which may differ from the one picked in the dialog once
  // the name has been adapted and the extension set.
  if (fichier_existe(chemin) &&
      !question(message_libere("fic_existe", StrToChaine(chemin)) + "\r" + texte("ecraser"), false))
    return false;
  fixer_libelle_suite(1, trim_espaces(d1));
  fixer_libelle_suite(2, trim_espaces(d2));
  // The dialog asks for two lines, so a third one left from an earlier formula is emptied;
  // otherwise it would be written into the new file.
  fixer_libelle_suite(3, "");
  const bool ok = ecrire_formule_modele(chemin);
  if (!ok) dire_ecriture_impossible(chemin);
  if (fenetre_formule().afficher_parametres) fenetre_formule().afficher_parametres();
  return ok;
}

// ---------------------------------------------------------------------------------------
// Listing

std::vector<EntreeFormule> lister_formules(const std::string& dossier) {
  // Opens each .fta file of the folder just to take its sort key, title and descriptions from the
  // top lines. The objects inside are not parsed, so a file listed here can still fail in
  // lire_formule.
  std::vector<EntreeFormule> r;
  // Starting points of the sort keys: titles without a number count from 1001, files without a
  // title comment from 2001. Titles numbered up to 1000 therefore come first, then the unnumbered
  // ones, then the files shown by their path.
  int sans_numero = 1000, sans_commentaire = 2000;
  for (const std::string& brut : lister_fichiers(dossier, "*.fta")) {
    // Only names that stay as they are once made fit for a file name are opened.
    if (nom_fichier_sur(brut) != brut) {
      console("formula file left out (name): " + brut);
      continue;
    }
    const std::string chemin = joindre_chemin(dossier, brut);
    TMemoryFile* f = TMemoryFile::Create(chemin);
    const bool lu = f->Charger(false);
    // A file that can't be loaded is left out, while one that loads but has no lines is listed
    // under its path, like a file without a title.
    if (!lu || f->lignes.empty()) {
      TMemoryFile::Liberer(f);
      if (lu) {
        EntreeFormule e;
        e.chemin = chemin;
        e.cle = ++sans_commentaire;
        e.titre = chemin;
        r.push_back(e);
      }
      continue;
    }
    EntreeFormule e;
    e.chemin = chemin;
    const std::string premiere = f->lignes[0];
    if (!premiere.empty() && premiere[0] == ';') {
      std::string titre = coupe_200(premiere.substr(1));
      size_t i = 0;
      while (i < titre.size() && titre[i] == ' ') ++i;
      // Takes the number that opens the title: "; 12 Direct" gives key 12 and title "Direct". At
      // most nine digits are read, because 999999999 still fits an int while ten digits could make
      // std::stoi throw; further digits stay in the title.
      size_t j = i;
      while (j < titre.size() && j - i < 9 && titre[j] >= '0' && titre[j] <= '9') ++j;
      if (j > i) {
        e.cle = std::stoi(titre.substr(i, j - i));
        e.titre = trim_espaces(titre.substr(j));
      } else {
        e.cle = ++sans_numero;
        e.titre = titre;
      }
      // Lines two and three are descriptions as long as they start with ';'. The first one that
      // doesn't ends them, even if a comment follows.
      for (size_t n = 1; n < 3 && n < f->lignes.size(); ++n) {
        const std::string l = f->lignes[n];
        if (l.empty() || l[0] != ';') break;
        e.descriptions.push_back(coupe_200(l.substr(1)));
      }
    } else {
      e.cle = ++sans_commentaire;
      e.titre = chemin;
    }
    TMemoryFile::Liberer(f);
    r.push_back(e);
  }
  // A stable sort, so files that carry the same number stay in the order in which the folder
  // listed them.
  std::stable_sort(r.begin(), r.end(),
                   [](const EntreeFormule& a, const EntreeFormule& b) { return a.cle < b.cle; });
  return r;
}

// ---------------------------------------------------------------------------------------
// The wizard

SorteFormule sorte_formule(int sorte, bool equipes) {
  // Turns the wizard's choice into the settings for creer_formule. Values not set in a case keep
  // the defaults of SorteFormule, which is also what choice 1 and unknown numbers get.
  SorteFormule s;
  switch (sorte) {
    case 2:
      s.troisieme = true;
      break;
    case 3:
      s.inacheve = true;
      break;
    case 4:
      if (equipes) {
        // With equipes_standard set, charger_formule_standard picks the team files before it looks
        // at chargeur and returns without building series, so 8 has no branch of its own there.
        s.chargeur = 8;
        s.equipes_standard = true;
      } else {
        s.taille_poule = 7;
        s.exemptes = 16;
        s.chargeur = 2;
      }
      break;
    case 5:
      s.taille_poule = 7;
      break;
    case 6:
      // With 0 no standard file is chosen and no series is built: the rounds are made and the
      // series are left to the user.
      s.chargeur = 0;
      break;
    default:
      break;
  }
  return s;
}

// A championship is first offered its own formula in a yes or no question. Refusing it leads to
// the full list, as for other competitions. If the list is cancelled, accepte is not set and
// assistant_formule stops.
ChoixSorteFormule choisir_type_formule() {
  ChoixSorteFormule r;
  const bool individuelle = est_individuelle();
  if (championnat_fie_ou_efc()) {
    int proposee = 0;
    std::string cle;
    if (!individuelle) {
      proposee = 4;
      cle = "formu_fie_equipes";
    } else if (championnat_fie() && texte_prop_competition() == "senior") {
      proposee = 4;
      cle = "formu_fie_seniors";
    } else {
      proposee = 5;
      cle = "formu_fie_juniors";
    }
    if (question(texte(cle), true)) {
      r.sorte = proposee;
      r.accepte = true;
      return r;
    }
  }
  std::vector<const char*> cles = {"classique_sans3", "classique_avec3", "tableau_inacheve"};
  if (individuelle) {
    cles.insert(cles.end(), {"formu_fie_seniors", "formu_fie_juniors", "autre_formule"});
  } else {
    cles.insert(cles.end(), {"formu_fie_equipes", "autre_formule"});
  }
  std::string lignes;
  for (const char* c : cles) lignes += (lignes.empty() ? "" : "\r") + texte(c);
  int indice = 1;
  bool confirme = false;
  choix(texte_maj("type_formule"), lignes, indice, confirme);
  if (!confirme || indice < 1 || indice > static_cast<int>(cles.size())) return r;
  // The individual list has six entries and the team list five, so the last team entry,
  // "autre_formule", is at 5 and has to become 6. Without this, sorte_formule would take it for
  // the junior formula. The first four positions need no change.
  r.sorte = (!individuelle && indice == 5) ? 6 : indice;
  r.accepte = true;
  return r;
}

// Adds one round and changes entrants to the number qualified, ready for the next call. With 100
// entrants, 16 exempted and pools of 7: 84 fence in 12 pools, 67 qualify, entites_fin is 83 and
// entrants becomes 67. Without a table of rounds, entrants is left alone.
void ajouter_tour(int& entrants, int numero, int exemptes, int taille_poule, Alo* decalage,
                  Alo* placement) {
  TFicheEntites* t = fiche_table(k().tour_de_poules);
  if (!t) return;
  Alo* tour = nouvel_objet(k().tour_de_poules);
  // Exemptions apply to the first round alone; a negative number counts as none.
  const int ex = numero > 1 ? 0 : std::max(0, exemptes);
  put_prop(tour, IntToEnt(numero), k().numero);
  put_prop(tour, IntToEnt(entrants), k().entites_depart);
  put_prop(tour, IntToEnt(ex), k().entites_exemptees);
  const int dans_poules = std::max(0, entrants - ex);
  put_prop(tour, IntToEnt(dans_poules), k().entites_dans_poules);
  if (decalage) put_prop(tour, decalage, k().critere_decal_1);
  if (placement) put_prop(tour, placement, sym("critere_placement"));
  // A size below 3, such as 0 for "not given", is replaced by pools of 6. It also keeps the
  // division below from meeting a zero.
  const int taille = taille_poule < 3 ? 6 : taille_poule;
  put_prop(tour, IntToEnt(taille), k().entites_par_poule);
  put_prop(tour, IntToEnt((dans_poules + taille - 1) / taille), k().nombre_poules);
  // Four fifths of those in the pools qualify, rounded down: 84 gives 67, not 68.
  const int qualifies = dans_poules * 80 / 100;
  put_prop(tour, IntToEnt(qualifies), k().qualifies_indice);
  put_prop(tour, IntToEnt(qualifies), k().qualifies);
  put_prop(tour, IntToEnt(ex + qualifies), k().entites_fin);
  entrants = qualifies;
  // Any other result means that the table didn't take the object, so it still belongs to this
  // function and is freed.
  if (ajouterEntite(t, tour, false) != tour) {
    Alo* x = tour;
    liberer(x);
  }
}

namespace {

// The relative names of the standard files: main and fallback, English then French.
struct FichiersStandard {
  const char* en_principal;
  const char* en_secours;
  const char* fr_principal;
  const char* fr_secours;
};

// Asks the exempted and the qualified of an unfinished table; false when cancelled.
bool demander_tableau_inacheve(int entrants, int& exemptes, int& qualifies) {
  exemptes = 0;
  // A quarter of the full table is proposed as the number of qualified: 50 entrants need a table
  // of 64, so 16 is offered.
  const int quart = puissance2_superieure(entrants) / 4;
  for (;;) {
    // The proposal is restored at each attempt, while exemptes keeps what was typed last.
    qualifies = quart;
    bool confirme = false;
    lire_deux_entiers(texte("tableau_inacheve") + "\r\r" + texte("nombre_exemptes_tab"),
                      texte("nb_qualifies_tab"), exemptes, qualifies, confirme);
    if (!confirme) return false;
    // Exempted and qualified together must stay below the entrants, or no bout would be left to
    // fence: with 50 entrants, 34 and 16 are refused and 33 and 16 pass.
    if (exemptes + qualifies >= entrants) {
      attention(texte("trop_exemptes") + "\r" + texte("ou") + " " + texte("trop_qualifies"));
      continue;
    }
    // A number of qualified that is not a power of two is allowed, but the user has to confirm it;
    // a refusal asks for both numbers again.
    if (!est_puissance2(qualifies) &&
        !question(texte("err_qualifes") + " : " + std::to_string(qualifies) + "\r" +
                      texte("zero_puis2") + "\r" + texte("on_le_prend"),
                  false))
      continue;
    return true;
  }
}

// The name given is how other series refer to this one: "vainqueurs_suite A" and "battus_tableau
// A4" below depend on the series being called "A".
Alo* nouvelle_suite(const char* nom) {
  Alo* s = nouvel_objet(k().suite_tableaux);
  put_prop(s, sym(nom), sym_nom());
  return s;
}

void ajouter_suite(Alo* s) {
  if (TFicheEntites* t = fiche_table(k().suite_tableaux)) t->inserer_ligne(s);
}

}  // namespace

// Sets up the series, from a standard file when one can be read and otherwise by building them
// here. The rounds are not touched. A false result means that the user cancelled or that the team
// files were not usable; creer_formule then clears everything.
bool charger_formule_standard(int entrants, int chargeur, bool troisieme, bool equipes_standard,
                              bool inacheve) {
  static const FichiersStandard equipes = {
      "Formules/en/FIE-senior-teams.fta", "Formules/en/All_places_from_1_to_16.fta",
      "Formules/fr/FIE-senior-par-equipes.fta", "Formules/fr/Toutes_les_places_de_1_a_16.fta"};
  static const FichiersStandard seniors = {"Formules/en/FIE-senior-individual.fta", nullptr,
                                           "Formules/fr/FIE-senior-individuel.fta", nullptr};
  static const FichiersStandard directs = {
      "Formules/en/FIE-junior-individual.fta", "Formules/en/Direct_WithOUT_3rd_place.fta",
      "Formules/fr/FIE-junior-individuel.fta", "Formules/fr/Direct_Sans_3e_place.fta"};
  // Stays null for an unfinished table, for a direct table with third place and for chargeur 0.
  // Those cases go straight to the part that builds the series.
  const FichiersStandard* jeu = nullptr;
  if (!inacheve) {
    if (equipes_standard)
      jeu = &equipes;
    else if (chargeur == 2)
      jeu = &seniors;
    else if (chargeur == 1 && !troisieme)
      jeu = &directs;
  }
  const bool francais = langue_francaise();
  bool erreur_lecture = false;
  bool lu = false;
  if (jeu) {
    // The list is walked in a circle from the user's language: French tries entries 2, 3, 0, 1 and
    // English 0, 1, 2, 3. A file in the other language is thus preferred to none at all.
    const char* ordre[4] = {jeu->en_principal, jeu->en_secours, jeu->fr_principal, jeu->fr_secours};
    const int depart = francais ? 2 : 0;
    for (int i = 0; i < 4 && !lu; ++i) {
      const char* relatif = ordre[(depart + i) % 4];
      if (!relatif) continue;
      const std::string chemin = joindre_chemin(dossier_ressources_table(1), relatif);
      if (!fichier_existe(chemin)) continue;
      // A file without series counts as an error just like an unreadable one, and the next name is
      // tried. lire_formule leaves the tables alone in both cases, so nothing is half replaced.
      if (lire_formule(chemin) > 0)
        lu = true;
      else
        erreur_lecture = true;
    }
  }
  if (lu) {
    verifier_formule(nullptr, false);
    marquer_modifiee();
    fixer_formule_chargee(true);
    return true;
  }
  // The team formula has no version built in code, so it ends here. The message tells a file that
  // was found but not usable from files that don't exist.
  if (equipes_standard) {
    if (erreur_lecture)
      attention(texte("erreur"));
    else
      attention(message_libere("fic_existe_pas",
                               StrToChaine(francais ? jeu->fr_principal : jeu->en_principal)));
    return false;
  }
  int exemptes = 0, qualifies = 0;
  // Asked before the properties and tables are changed, so cancelling leaves the current series in
  // place at this point.
  if (inacheve && !demander_tableau_inacheve(entrants, exemptes, qualifies)) return false;
  Alo* f = formule_courante();
  // The property is removed for a finished table, as it may remain from an earlier unfinished
  // formula.
  if (inacheve)
    put_prop(f, sym_vrai(), k().inacheve);
  else
    del_prop(f, k().inacheve, true);
  vider_table(k().suite_tableaux);
  vider_table(k().description_tableau);
  GardeControle garde(false, false);
  if (chargeur == 1) {
    // A single series takes all entrants by initial ranking. exemptes and qualifies stay 0 here
    // unless the unfinished table was asked for.
    Alo* a = nouvelle_suite("A");
    put_prop(a, StrToChaine(texte("tableau_direct")), k().nom_etendu);
    put_prop(a, StrToChaine(texte_brut("tableau_de")), k().nom_tableaux);
    put_prop(a, StrToChaine("classement_initial 1-1000"), sym("origine1"));
    put_prop(a, k().classement_initial, k().critere_constitution);
    put_prop(a, IntToEnt(entrants), k().entites_dans_tableau);
    put_prop(a, IntToEnt(exemptes), k().entites_exemptees);
    put_prop(a, IntToEnt(qualifies), k().qualifies);
    ajouter_suite(a);
    if (troisieme) {
      // The bout for third place is a series of its own: the table of 4 in series A has two
      // losers, hence the 2 entrants.
      Alo* b = nouvelle_suite("B");
      put_prop(b, StrToChaine(texte("match_troisieme_place")), k().nom_etendu);
      put_prop(b, StrToChaine(texte("troisieme_place")), k().nom_tableaux);
      put_prop(b, StrToChaine("battus_tableau A4"), sym("origine1"));
      put_prop(b, k().progression_naturelle, k().critere_constitution);
      put_prop(b, IntToEnt(2), k().entites_dans_tableau);
      ajouter_suite(b);
    }
    fixer_libelle_suite(1,
                        majuscule_initiale(texte(troisieme ? "tab_dir_avec3" : "tab_dir_sans3")));
  } else if (chargeur == 2) {
    // Two linked series. A is the preliminary table for ranks 33 and below and qualifies 32; B
    // joins ranks 1 to 32 with the winners of A, which makes its 64 entrants. Changing the 32 in
    // one series means changing the other too.
    Alo* a = nouvelle_suite("A");
    put_prop(a, StrToChaine(texte_brut("tableau_prelim_32ex")), k().nom_etendu);
    put_prop(a, StrToChaine(texte_brut("tableau_prelim_de")), k().nom_tableaux);
    put_prop(a, StrToChaine("classement_initial 33-1000"), sym("origine1"));
    put_prop(a, k().classement_initial, k().critere_constitution);
    put_prop(a, IntToEnt(entrants), k().entites_dans_tableau);
    put_prop(a, IntToEnt(32), k().qualifies);
    ajouter_suite(a);
    Alo* b = nouvelle_suite("B");
    put_prop(b, StrToChaine(texte_brut("tableau_prince64")), k().nom_etendu);
    put_prop(b, StrToChaine(texte_brut("tableau_de")), k().nom_tableaux);
    put_prop(b, StrToChaine("classement_initial 1-32"), sym("origine1"));
    put_prop(b, StrToChaine("vainqueurs_suite A"), sym("origine2"));
    put_prop(b, k().classement_initial, k().critere_constitution);
    put_prop(b, k().oui, sym("hasard_par_2"));
    put_prop(b, IntToEnt(64), k().entites_dans_tableau);
    ajouter_suite(b);
    fixer_libelle_suite(
        1, majuscule_initiale(texte("formu_fie_seniors")) + " ; " + texte("prelim_et_ppal"));
  }
  // "Other formula" builds no series: the rounds stay and the user adds the series by hand
  // (refusing it would clear the rounds and start the wizard again at every visit).
  if (chargeur > 0) verifier_formule(nullptr, false);
  marquer_modifiee();
  fixer_formule_chargee(true);
  return true;
}

// Builds the whole formula: general properties, then the rounds, then the series that depend on
// how many the rounds leave. If the series fail, vider_formule also removes the rounds just added.
// Existing rounds are not cleared first, so the table of rounds is expected to be empty.
bool creer_formule(int entrants, int tours, int taille_poule, int exemptes, int chargeur,
                   bool troisieme, bool equipes_standard, bool inacheve) {
  Alo* f = formule_courante();
  if (!f) return false;
  put_prop(f, IntToEnt(tours < 2 ? 1 : 2), sym("clas_fin_poules_sur"));
  put_prop(f, IntToEnt(entrants), k().nombre_entites);
  Alo* critere = critere_separation();
  int n = entrants;
  // n shrinks with each round while entrants keeps the starting number: with two rounds and no
  // exemptions, 100 becomes 80 and then 64.
  for (int i = 1; i <= tours; ++i) ajouter_tour(n, i, exemptes, taille_poule, critere, critere);
  // The tables take those at the end of the pools: the qualified and the exempted.
  const int fin = tours > 0 ? nb_entites_fin_poules() : entrants;
  if (charger_formule_standard(fin, chargeur, troisieme, equipes_standard, inacheve)) {
    marquer_modifiee();
    return true;
  }
  vider_formule(true);
  return false;
}

// Asks for the kind of formula, the number of entrants and the number of rounds, then hands
// everything to creer_formule. Nothing is changed before the last answer, so cancelling a question
// leaves the current formula alone.
bool assistant_formule() {
  const ChoixSorteFormule choix_sorte = choisir_type_formule();
  if (!choix_sorte.accepte) return false;
  const bool individuelle = est_individuelle();
  Symbole* classe = table_competiteurs();
  // Proposed when nobody is marked present yet; otherwise the number present is offered, and the
  // user can correct it.
  int entrants = 100;
  if (Alo* presents = entites_presentes(classe)) {
    entrants = longueur(presents);
    liberer_cellules(presents);
  }
  if (entrants <= 0) entrants = 100;
  bool confirme = false;
  lire_entier(message_libere("nb_approx", StrToChaine(libelle_classe(classe, "2"))), entrants,
              confirme);
  if (!confirme) return false;
  // Individuals are offered one round of pools and teams none. For the individual senior and
  // junior formulas the single round is fixed, so the question is skipped.
  int tours = individuelle ? 1 : 0;
  if (!(individuelle && (choix_sorte.sorte == 4 || choix_sorte.sorte == 5))) {
    // Still true from the question before, so it is reset for this one to be judged by its own
    // answer.
    confirme = false;
    lire_entier(texte_maj("nombre_tours_poules"), tours, confirme);
    if (!confirme) return false;
  }
  const SorteFormule s = sorte_formule(choix_sorte.sorte, !individuelle);
  if (!creer_formule(entrants, std::max(0, tours), s.taille_poule, s.exemptes, s.chargeur,
                     s.troisieme, s.equipes_standard, s.inacheve))
    return false;
  if (fenetre_formule().modifier_parametres) fenetre_formule().modifier_parametres();
  return true;
}

// ---------------------------------------------------------------------------------------
// Clearing

void vider_formule(bool complet) {
  // Removes the series, their descriptions and the web files. With complet the rounds go as well;
  // without it they stay, so new series can be built on the same pools.
  Alo* f = formule_courante();
  if (complet) {
    vider_table(k().tour_de_poules);
    if (f) put_prop(f, sym("non"), k().dernier_tour_par_niveau);
  }
  if (f) del_prop(f, k().tableaux_par_niveau, true);
  vider_table(k().suite_tableaux);
  vider_table(k().description_tableau);
  vider_table(classe_fichier_web());
  rafraichir_formule();
  // The matches and the table files belong to the series just removed, so they are discarded in
  // both modes.
  if (tableaux_pour_formule().liberer_matchs) tableaux_pour_formule().liberer_matchs();
  if (tableaux_pour_formule().detruire_fichiers_tableaux)
    tableaux_pour_formule().detruire_fichiers_tableaux();
  // Both modes empty the three labels. In the partial one the parameters are shown after that, so
  // that the window displays the emptied labels.
  if (complet) {
    if (fenetre_formule().vider_libelles) fenetre_formule().vider_libelles();
    for (int i = 1; i <= 3; ++i) fixer_libelle_suite(i, "");
  } else {
    for (int i = 1; i <= 3; ++i) fixer_libelle_suite(i, "");
    if (fenetre_formule().afficher_parametres) fenetre_formule().afficher_parametres();
  }
}

// ---------------------------------------------------------------------------------------
// The document's lines

Alo* texte_formule() {
  // Collects the lines in l and turns them into a list at the end. The pools come first, then the
  // tables; without rounds and without usable tables the result is null.
  std::vector<std::string> l;
  Alo* f = formule_courante();
  const int tours = nb_tours_poules();
  Symbole* competiteurs = table_competiteurs();
  // fin is the number who enter the tables. It starts as all entrants, which stands when there are
  // no pools, and each round replaces it with its own entites_fin, so the last round decides.
  int fin = get_prop_entier(f, k().nombre_entites);
  if (tours > 0) {
    l.push_back(
        message_nombre("il_y_a", competiteurs, get_prop_entier(f, k().nombre_entites), nullptr));
    l.push_back(message("tour_poules", IntToEnt(tours)));
    for (int i = 1; i <= tours; ++i) {
      Alo* t = tour_de_poules_no(i);
      l.push_back("");
      if (tours > 1) l.push_back(majuscule_initiale(message("tour_no", IntToEnt(i))));
      l.push_back(texte_il_y_a(get_prop_entier(t, k().entites_dans_poules),
                               get_prop_entier(t, k().entites_depart),
                               get_prop_entier(t, k().entites_exemptees)));
      l.push_back(texte_repartition_poules(t));
      // A last round by level ends the description of the pools: no qualified are listed for it,
      // and fin at 0 keeps the part about the tables out.
      if (i == tours && avec_dernier_tour_par_niveau()) {
        l.push_back(texte("dernier_tour_par_niveau"));
        fin = 0;
        break;
      }
      const std::string sep = texte_decalage(t);
      if (!sep.empty()) l.push_back(sep);
      std::string q =
          message_nombre("il_y_a", sym("qualifie"), get_prop_entier(t, k().qualifies), nullptr);
      const int par_poule = get_prop_entier(t, k().qualifies_par_poule);
      // The share per pool and the number taken on indicator are added when a fixed number qualify
      // from each pool; otherwise the total stands alone.
      if (par_poule > 0)
        q += " (" + message("par_poule", IntToEnt(par_poule)) + ", " +
             message("a_l_indice", IntToEnt(get_prop_entier(t, k().qualifies_indice))) + ")";
      l.push_back(q);
      fin = get_prop_entier(t, k().entites_fin);
    }
  }
  // A table needs at least two entrants and one series to be worth describing.
  const bool avec_tableaux =
      fin > 1 && nb_suites_tableaux() > 0 && !(tours > 0 && avec_dernier_tour_par_niveau());
  if (avec_tableaux) {
    l.push_back(std::string(33, '_'));
    const int qual = get_prop_entier(f, sym("qual_fin_poules_sur"));
    const int clas = get_prop_entier(f, sym("clas_fin_poules_sur"));
    // On how many rounds the qualification and the ranking rest is worth saying when there are
    // several rounds and one of the two counts more than one.
    if (tours > 1 && (qual > 1 || clas > 1)) {
      l.push_back("");
      l.push_back(majuscule_initiale(message("qual_fin_poules_sur_x", IntToEnt(qual))));
      l.push_back(majuscule_initiale(message("clas_fin_poules_sur_x", IntToEnt(clas))));
    }
    l.push_back("");
    l.push_back(texte_maj("elidir") + " : " + message_nombre("il_y_a", competiteurs, fin, nullptr));
    // Tables by level have one text for all of them, which takes the place of the series listed
    // one by one.
    if (avec_tableaux_par_niveau()) {
      l.push_back("");
      l.push_back(texte_tableaux_par_niveau());
    } else {
      for (int i = 1; i <= nb_suites_tableaux(); ++i) {
        Alo* s = entite_ligne(k().suite_tableaux, i);
        l.push_back("");
        std::string t = majuscule_initiale(get_prop_texte(s, k().nom_etendu));
        const int ex = get_prop_entier(s, k().entites_exemptees);
        if (ex > 0) t += ", " + message_nombre("il_y_a", k().exempte, ex, nullptr);
        l.push_back(t);
        // A series filled by natural progression, such as the third place built above, gets no
        // line about separation.
        if (get_prop(s, k().critere_constitution) != k().progression_naturelle) {
          const std::string sep = texte_decalage(s);
          if (!sep.empty()) l.push_back(sep);
        }
        const int q = get_prop_entier(s, k().qualifies);
        // Below 2 no line is written, which covers series run to the end, whose qualified number
        // is 0 or not set.
        if (q >= 2) l.push_back(message_nombre("il_y_a", sym("qualifie"), q, nullptr));
      }
    }
  }
  // cons adds at the front, so the lines are taken from last to first to come out in reading
  // order. The list is new, and freeing it falls to the caller.
  Alo* r = nullptr;
  for (auto it = l.rbegin(); it != l.rend(); ++it) r = cons(StrToChaine(*it), r);
  return r;
}

}  // namespace valdore
