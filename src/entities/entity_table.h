// The entity table, TFicheEntites: the only in-memory container of one class's entities, which
// a table window shows and edits. The rows of its data grid `grille` (which the window's grid
// shows) are the entities:
//
// - Row 0 is the header; the object attached to each header cell is the field symbol of its
//   column, and column c shows field c of the displayed-field list.
// - Rows 1 .. RowCount-1 hold one entity each, attached to every cell of the row; the entity
//   of a row is read from column 0. The cell texts are display texts, never read back.
// - An entity is in the table exactly when it is attached to a data row.
//
// Ownership. The table holds one counted hold on the entity of each data row (the grid's
// pointers are plain), and affiliation properties count the entities they point to, so an
// entity released by the table is freed only once nothing else holds it: emptying one table
// while another still points into it never leaves a dangling pointer, and the order in
// which the tables of a competition are closed does not matter. Entities of the piste table
// belong to the piste subsystem: the table marks them permanent and never frees them.
//
// Lookups by key and by name use indexes kept beside the grid, so that loading a federation
// list is not quadratic; their answers are those of a scan from the top (the first row
// wins). The indexes follow every change made through this class and are rebuilt after any
// other change of the grid's rows. Code that writes the `cle` or `nom` of an entity in the
// table directly must redisplay its row (afficher_ligne) or call invalider_index.
//
// The window. The table keeps what it knows of its window (caption, place and size, showing)
// in its view, plain data until the window library puts its window in its place
// (entities/windows/table_view.h) when it first needs it; the table then asks the window.
//
// Accessors taking a class symbol answer nil, an empty list or 0 when the class has no
// table; they never raise. Grid order means rows 1 .. RowCount-1 from the top.
#pragma once

#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "platform/grid_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
namespace valdore {

class TFicheEntites;
class FormulaireSaisie;

// The first key of the entities created on an auxiliary station.
constexpr int32_t PREMIERE_CLE_AUXILIAIRE = 100000;

class TFicheEntites : public Etranger, private Observateur {
 public:
  // A table bound to the class: its class, the displayed fields (the class's
  // champs_affiches), the order ordre_alpha, one grid column per displayed field with its
  // field symbol and label in the header, the next free key (1, or 100000 on an auxiliary
  // station for fencers, teams, clubs, leagues and nations), and the class's fiche_table.
  explicit TFicheEntites(Symbole* classe);
  ~TFicheEntites() override;
  TFicheEntites(const TFicheEntites&) = delete;
  TFicheEntites& operator=(const TFicheEntites&) = delete;

  // ---- the rows: the data grid that the window's grid shows ----
  // Model code reads and changes the rows, the current cell and the selection here; the
  // window's grid (in the view, destroyed first) shows them and takes the user's actions.
  DonneesGrille grille{"StringGrid1"};

  // ---- the window's state ----
  // What the table knows of the window that shows it. The table starts with plain data; the
  // window library replaces it with its window (installer_vue), which takes that state over.
  class Vue {
   public:
    virtual ~Vue() = default;
    virtual const std::string& legende() const = 0;
    virtual void fixer_legende(const std::string& t) = 0;
    // Place on the screen and size, in pixels.
    virtual int gauche() const = 0;
    virtual int haut() const = 0;
    virtual int largeur() const = 0;
    virtual int hauteur() const = 0;
    virtual void fixer_limites(int gauche, int haut, int largeur, int hauteur) = 0;
    virtual bool visible() const = 0;
    virtual void montrer() = 0;
    virtual void cacher() = 0;
  };
  Vue& vue() const { return *vue_; }
  // Puts the window in place of the current view (whose state the window has read), and
  // answers it (nothing changes for nullptr). The table owns it and destroys it before its
  // extension.
  Vue& installer_vue(std::unique_ptr<Vue> v);
  // The view's state as model code reads and sets it (the caption, place and size that the
  // table's preparation gives, the hiding at closing).
  const std::string& legende() const { return vue_->legende(); }
  void fixer_legende(const std::string& t) { vue_->fixer_legende(t); }
  int gauche() const { return vue_->gauche(); }
  int haut() const { return vue_->haut(); }
  void fixer_position(int gauche, int haut);
  void fixer_taille(int largeur, int hauteur);
  void fixer_largeur(int largeur);
  bool visible() const { return vue_->visible(); }
  void montrer() { vue_->montrer(); }
  void cacher() { vue_->cacher(); }

  // ---- the table's own fields ----
  int32_t nb_sauvegardes_differees = 0;  // saves to the competition folder still to be done
  int32_t nb_copies_differees = 0;       // the same for the copy folder
  Symbole* classe_table = nullptr;
  Alo* champs_affiches = nullptr;  // list of field symbols in column order (counted)
  Symbole* cle_ordre = nullptr;    // name of the current order (ordre_alpha ...)
  Alo* ordre = nullptr;            // the current order (counted)
  Alo* liste_reserve = nullptr;    // entities of a reserve not yet imported (counted)
  Alo* liste_contexte = nullptr;   // entities of the class's context file (counted)
  std::unique_ptr<FormulaireSaisie> fiche_saisie;  // the entry form of this table, or none
  bool detachee = false;
  int32_t nb_affichages_detaches = 0;
  int32_t prochaine_cle = 1;  // the key the next inserted entity gets
  int32_t nb_presents = 0;    // kept by the presence count
  // The buttons, menus and status bar that the table window's maker adds (owned; destroyed
  // after the window that shows them). The table tells them what changed through these
  // hooks, by the name of the command (button or menu item); a table without them (no window
  // library, or not equipped yet) changes only its rows.
  struct Extension {
    virtual ~Extension() = default;
    // The command's check mark, its enabling and its showing (nothing when there is none).
    virtual void cocher(const std::string& nom, bool coche) {}
    virtual void activer(const std::string& nom, bool actif) {}
    virtual void montrer(const std::string& nom, bool visible) {}
    // Whether the command shows (false when there is none).
    virtual bool visible(const std::string& nom) const { return false; }
    // The table's counts for the status bar (and the main window's labels when docked).
    virtual void etat(const std::string& premier, const std::string& second) {}
  };
  std::unique_ptr<Extension> extension;

 private:
  // Declared after the extension: the window goes first, while the controls and menus it
  // shows are still there.
  std::unique_ptr<Vue> vue_;

 public:
  // ---- rows ----

  int nb_lignes() const { return grille.nb_lignes(); }
  // The entity of a data row (nil outside 1 .. RowCount-1).
  Alo* entite(int ligne) const;
  // The field symbol of a column (the header cell's object).
  Symbole* champ_colonne(int col) const;

  // Row insertion: the one way an entity enters the table outside loading.
  void inserer_ligne(Alo* entite);
  // Appends a row holding the entity as loading does (FixedRows 1, current row the new one,
  // the entity attached and held, the row displayed unless the table's display waits for the
  // end of the loading); no key, stamp or check.
  int ajouter_ligne_chargee(Alo* entite);
  // While set, loaded rows are indexed but not written to the grid: the opening of a folder
  // writes every table's grid once, after all its rows are read (afficher_tout).
  bool affichage_differe = false;
  // Puts another entity on a row: the new one is held, the old one released.
  void remplacer_entite_ligne(int ligne, Alo* entite);
  // Removes a data row and releases its entity.
  void supprimer_ligne_entite(int ligne);
  // Gives back the table's hold on an entity taken out of the grid by other code.
  void lacher_entite(Alo* entite);

  // ---- display ----

  void afficher_un(int ligne, int col);
  void afficher_ligne(int ligne);
  void afficher_ligne_de(Alo* entite);
  void afficher_tout();
  void afficher_entites_ligne(int ligne);

  // ---- emptying and closing ----

  // An empty hook called at the start of vider.
  void testeMille() {}
  // Empties the grid: every row's entity is released (its hold given back; piste entities
  // are left to their owner) and RowCount becomes 1. An error ends the loop silently.
  void vider();
  // Frees the reserve list.
  void vider_reserve();
  // Frees the entry form.
  void liberersaisie();
  // At the closing of the competition: frees the reserve, context and displayed-field
  // lists, empties the grid, removes the class description from the class symbol, frees the
  // entry form and hides the window.
  void fermer();

  // Recount of the table (presence count and status bar, by the row operations).
  void combien();

  // ---- indexes ----

  // The first row whose entity has that key, or 0.
  int ligne_index_cle(int32_t cle);
  // The first row whose nom equals the text without regard to case, or 0.
  int ligne_index_nom(const std::string& nom);
  // The rows whose entity has that key of normalised name and first name (cle_nom_prenom),
  // ascending.
  const std::vector<int>& lignes_nom_prenom(const std::string& cle);
  // To call after writing the key or the name of an entity in the table directly.
  void invalider_index();
  // Batches the grid's change notifications (for loading); the indexes follow the rows
  // added in between.
  void debut_maj() { grille.debut_maj(); }
  void fin_maj();

 private:
  void changement(Observable& source, const Changement& ch) override;
  void tenir(Alo* entite);
  void relacher(Alo* entite);
  void attacher_ligne(int ligne, Alo* entite);
  void indexer_ligne(int ligne);
  void reconstruire_cles();
  // What the display of a column needs of its field, read once from the class.
  struct InfoChamp {
    Alo* description = nullptr;
    bool enumere = false, entite = false, majuscule = false;
  };
  const InfoChamp& info_champ(Symbole* champ);
  std::unordered_map<Symbole*, InfoChamp> info_champs_;
  // While afficher_tout writes every row: each column's computing rule, read once for all rows.
  const std::vector<Alo*>* regles_colonnes_ = nullptr;

  struct Index {
    bool valide = false;
    std::vector<int32_t> cle_de_ligne;                     // key indexed for each row
    std::unordered_map<int32_t, std::vector<int>> lignes;  // key -> rows, ascending
  };
  // An index of rows by a text computed from their entity.
  struct IndexTextes {
    std::string (*cle)(Alo*) = nullptr;
    bool valide = false;
    int reglages = 0;  // the language settings the texts were computed under
    std::vector<std::string> de_ligne;
    std::unordered_map<std::string, std::vector<int>> lignes;
  };
  void reconstruire(IndexTextes& x);
  void indexer(IndexTextes& x, int ligne);
  void ajouter_a(IndexTextes& x, int ligne);
  const std::vector<int>& lignes_de(IndexTextes& x, const std::string& cle);
  Index index_cles_;
  IndexTextes index_noms_;
  IndexTextes index_noms_prenoms_;
  int interne_ = 0;  // nesting of the table's own grid changes (the indexes follow them)
  bool ferme_ = false;
};

// The table windows of the open competition, in the order of their creation (a window
// leaves the list when it is closed or destroyed).
std::vector<TFicheEntites*>& tables_ouvertes();

// The conventional first bib number: 1001 foil, 2001 epee, 3001 sabre (1 otherwise), plus
// 500 for women and 4000 for teams.
int32_t premier_dossard_convention();

// Sets an entity's key while it stands in its table, keeping the key index right.
void fixer_cle_entite(TFicheEntites& table, Alo* entite, int32_t cle);

// ---- accessors by class ----

TFicheEntites* fiche_table(Alo* classe);
// The entity of the class's open table window that has the key; nil when there is no such
// window or no such entity. The rule by which entities still held as keys are found.
Alo* entite_par_cle(Alo* classe, int32_t cle);
int nb_entites(Alo* classe);
// A new list of the entities in grid order (free the cells, not the entities).
Alo* liste_entites(Alo* classe);
Alo* entite_ligne(Alo* classe, int ligne);
Alo* entites_presentes(Alo* classe);
Alo* entites_de_competition(Alo* classe, const std::string& id_competition);
Alo* presents_de_competition(Alo* classe, const std::string& id_competition);
// Present men and present women of the fencer table.
std::pair<int, int> nb_presents_par_sexe();
// The keys of all entities, ascending (a new list).
Alo* cles_table(Alo* classe);
int nb_avec_champ(Alo* classe, Alo* champ);
int nb_statut_fin(Alo* classe);
Alo* entite_par_champ(Alo* classe, Alo* champ, const std::string& texte);
Alo* valeurs_distinctes_champ(Alo* classe, Alo* champ);
int ligne_par_nom(Alo* classe, const std::string& texte, Alo*& entite);
int entite_par_nom(Alo* classe, Alo* valeur, Alo*& entite);
Alo* trouver_entite(TFicheEntites* table, Alo* valeur);
void ligne_de_cle(TFicheEntites* table, Alo* cle, Alo*& entite, int& ligne);
void ligne_de_cle_objet(TFicheEntites* table, Alo* objet, Alo*& entite, int& ligne, Alo*& cle);
bool champ_renseigne_table(TFicheEntites* table, Alo* champ);
bool arbitres_ont_groupes();
// The typetype of the field's type; nil when the description is not an object.
Alo* type_du_champ(Alo* description);

// ---- pending-save counters ----

bool a_sauvegarde_differee(TFicheEntites* table);
void noter_sauvegarde_differee(TFicheEntites* table, const std::string& nom_fichier,
                               const std::string& raison);
void fin_sauvegarde_differee(TFicheEntites* table, const std::string& nom_fichier);
bool compteur_sauvegarde_positif(TFicheEntites* table);
void compter_sauvegarde_differee(TFicheEntites* table);
void effacer_sauvegarde_differee(TFicheEntites* table);

void masquer_table(Alo* classe);
void masquer_tables();

// ---- helpers shared by the entities layer ----

// The field description of a field in a class (nil when none).
Alo* description_champ(Alo* classe, Alo* champ);
// The `nobody` entity (the value of the symbol nobody), or nil.
Alo* entite_nobody();
// Fencers, teams, referees, clubs, leagues and nations: the tables whose failed load is
// reported to the opening.
bool est_table_personnes_ou_affiliations(Alo* classe);

}  // namespace valdore
