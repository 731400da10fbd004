/*
 * Holds the entities of each class in a grid: row 0 carries the field symbol of each column, and
 * every later row carries its entity as the object of its cells. A table registers itself as a
 * property of its class, which is how the free functions at the end reach it. Rows take a hold on
 * their entity when added and give it back when removed. Lookups by key and by name use indexes
 * built on demand and checked against the entities when read. The table raises interne_ around its
 * own grid writes, so that only other changes make the observer callback drop the indexes.
 */
#include "entities/entity_table.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/duplicates.h"
#include "entities/entity_editing.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "services/pool_services.h"

#include <algorithm>

namespace valdore {

namespace {

struct Syms {
  Symbole* fiche_table = sym("fiche_table");
  Symbole* cle_aux = sym("cle_aux");
  Symbole* dossard = sym("dossard");
  Symbole* prem_dossard = sym("prem_dossard");
  Symbole* presence = sym("presence");
  Symbole* present = sym("present");
  Symbole* status = sym("status");
  Symbole* categorie = sym("categorie");
  Symbole* serie = sym("serie");
  Symbole* pass = sym("pass");
  Symbole* idcompetition = sym("idcompetition");
  Symbole* groupe = sym("groupe");
  Symbole* arbitre = sym("arbitre");
  Symbole* tireur = sym("tireur");
  Symbole* piste = sym("piste");
  Symbole* nobody = sym("nobody");
  Symbole* ordre_alpha = sym("ordre_alpha");
  Symbole* arme = sym("arme");
  Symbole* fleuret = sym("fleuret");
  Symbole* epee = sym("epee");
  Symbole* sabre = sym("sabre");
  Symbole* par_equipes = sym("par_equipes");
  Symbole* type_compe = sym("type_compe");
};
// Built at the first call and kept, so each symbol is looked up once and later tests are plain
// pointer comparisons.
const Syms& s() {
  static const Syms x;
  return x;
}

bool est_table_piste(const TFicheEntites& t) { return t.classe_table == s().piste; }

// The display text of the entity's nom, lower-cased, as the name index keys it.
std::string cle_nom(Alo* entite) { return minuscules(AloToTexte(get_prop(entite, sym_nom()))); }

// 0 stands for "no usable key": a missing or non-integer key gives 0, and the key index leaves
// such rows out.
int32_t cle_indexee(Alo* entite) {
  Alo* c = get_prop(entite, sym_cle());
  return est_entier(c) ? static_cast<Entier*>(c)->valeur : 0;
}

// The row lists are kept in ascending order, which the binary search relies on. A row that is not
// in the list is ignored.
void retirer_de(std::vector<int>& v, int ligne) {
  auto it = std::lower_bound(v.begin(), v.end(), ligne);
  if (it != v.end() && *it == ligne) v.erase(it);
}
// Keeps the list ascending and without repeats, so its front is the topmost row with that key or
// text.
void inserer_dans(std::vector<int>& v, int ligne) {
  auto it = std::lower_bound(v.begin(), v.end(), ligne);
  if (it == v.end() || *it != ligne) v.insert(it, ligne);
}

// Every data row's entity, in grid order, into a new list.
template <class Filtre>
Alo* liste_filtree(Alo* classe, Filtre garder) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return nullptr;
  Alo* tete = nullptr;
  Alo* fin = nullptr;
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    if (!garder(e)) continue;
    Alo* cellule = cons(e, nullptr);
    if (!tete) {
      tete = fin = cellule;
    } else {
      // Appending behind the last cell keeps the grid order without walking the list again for
      // each entity.
      rplacd(fin, cellule);
      fin = cellule;
    }
  }
  return tete;
}

bool est_present(Alo* e) { return get_prop(e, s().presence) == s().present; }

// The language settings that the normalised texts of the indexes depend on.
int reglages_langue() { return (alphabet_latin() ? 1 : 0) | (est_iso_8859_1() ? 2 : 0); }

// The text of an enumerated value in a cell: its text key agreed with the entity's gender.
std::string texte_enumere_cellule(Alo* e, Alo* v) {
  return texte_accorde(AloToStr(v), marque_genre(e));
}

// A filter applies only in multi mode and to the competitors' table. An empty id or "tous", in any
// letter case, means every competition.
bool selection_par_competition(Alo* classe, const std::string& id) {
  if (!mode_multi()) return false;
  if (classe != table_competiteurs()) return false;
  return !id.empty() && minuscules(id) != "tous";
}

bool de_la_competition(Alo* e, const std::string& id) {
  return minuscules(AloToTexte(get_prop(e, s().idcompetition))) == minuscules(id);
}

// The window's state while the table has no window: plain data, with the place, size and
// hidden state a new window has.
class VueSansFenetre : public TFicheEntites::Vue {
 public:
  const std::string& legende() const override { return legende_; }
  void fixer_legende(const std::string& t) override { legende_ = t; }
  int gauche() const override { return gauche_; }
  int haut() const override { return haut_; }
  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  void fixer_limites(int gauche, int haut, int largeur, int hauteur) override {
    gauche_ = gauche;
    haut_ = haut;
    largeur_ = largeur;
    hauteur_ = hauteur;
  }
  bool visible() const override { return visible_; }
  void montrer() override { visible_ = true; }
  void cacher() override { visible_ = false; }

 private:
  std::string legende_;
  int gauche_ = 0, haut_ = 0, largeur_ = 640, hauteur_ = 480;
  bool visible_ = false;
};

}  // namespace

// Anything but an object stored under the field counts as no description, so callers need only
// test for null.
Alo* description_champ(Alo* classe, Alo* champ) {
  if (!classe || !champ || !est_symbole(champ)) return nullptr;
  Alo* d = get_prop(classe, champ);
  return est_objet(d) ? d : nullptr;
}

Alo* entite_nobody() {
  Alo* v = val_symbole(s().nobody);
  return est_objet(v) ? v : nullptr;
}

bool est_table_personnes_ou_affiliations(Alo* classe) {
  const Vocabulaire& v = voc();
  return classe == v.tireur || classe == v.equipe || classe == v.arbitre || classe == v.club ||
         classe == v.ligue || classe == v.nation;
}

// Conventional first bib, from weapon, sex and kind of competition: women's team sabre gives 3001
// + 500 + 4000 = 7501, and men's individual foil gives 1001. Without one of the three weapons the
// base is 1.
int32_t premier_dossard_convention() {
  Alo* c = competition_courante();
  Alo* arme = get_prop(c, s().arme);
  int32_t n = 1;
  if (arme == s().fleuret)
    n = 1001;
  else if (arme == s().epee)
    n = 2001;
  else if (arme == s().sabre)
    n = 3001;
  if (get_prop(c, sym_sexe()) == sym_feminin()) n += 500;
  if (get_prop(c, s().type_compe) == s().par_equipes) n += 4000;
  return n;
}

// ---------------------------------------------------------------------------------------
// Creation and binding

Alo* entite_par_cle(Alo* classe, int32_t cle) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return nullptr;
  // Row 0 is the header, so 0 can serve as "not found".
  const int r = t->ligne_index_cle(cle);
  return r > 0 ? t->entite(r) : nullptr;
}

std::vector<TFicheEntites*>& tables_ouvertes() {
  // Never destroyed: windows held by other statics may close after it at the program's end.
  static auto* t = new std::vector<TFicheEntites*>;
  return *t;
}

// Order matters here: the columns are laid out before the table starts observing its grid, and the
// class gets its link to the table only once the header is complete.
TFicheEntites::TFicheEntites(Symbole* classe)
    : classe_table(classe), vue_(std::make_unique<VueSansFenetre>()) {
  const Vocabulaire& v = voc();
  index_noms_.cle = &cle_nom;
  index_noms_prenoms_.cle = &cle_nom_prenom;
  grille.fixer_selection_plage(true);

  cle_ordre = s().ordre_alpha;
  affecter_liste(ordre, get_prop(classe, s().ordre_alpha));
  // Keys given in auxiliary mode start in a range of their own, which lets inserer_ligne recognise
  // them later and keep them in cle_aux.
  if (mode_auxiliaire() && (classe == v.tireur || classe == v.equipe || classe == v.club ||
                            classe == v.ligue || classe == v.nation))
    prochaine_cle = PREMIERE_CLE_AUXILIAIRE;

  Alo* affiches = get_prop(classe, v.champs_affiches);
  Alo* colonnes = affiches ? ordre_des_colonnes(classe, affiches) : nullptr;
  affecter_liste(champs_affiches, colonnes);

  ++interne_;
  // At least one column even when no field is displayed, because entite() reads a row's entity
  // from column 0.
  const int n = std::max(1, longueur(champs_affiches));
  grille.fixer_nb_colonnes(n);
  grille.fixer_nb_lignes(1);
  grille.fixer_colonnes_fixes(0);
  grille.fixer_lignes_fixes(1);
  auto description = classe_installee(classe);
  int c = 0;
  for (Alo* l = champs_affiches; l; l = cdr(l), ++c) {
    Alo* champ = car(l);
    grille.fixer_objet(c, 0, champ);
    std::string titre = texte_atome(champ);
    if (description)
      if (const DescriptionChamp* d = description->champ(champ)) titre = d->libelle();
    // The title is the field's label when the installed class describes the field, otherwise the
    // symbol's own text. The symbol itself stays as the header cell's object, where champ_colonne
    // finds it.
    grille.fixer_cellule(c, 0, majuscule_initiale(titre));
  }
  grille.selectionner(0, 1);  // the current cell starts in the first column
  --interne_;
  grille.ajouter_observateur(this);
  if (classe) put_prop(classe, static_cast<Etranger*>(this), s().fiche_table);
  tables_ouvertes().push_back(this);
}

TFicheEntites::~TFicheEntites() {
  // Detached first, so that emptying the grid below no longer calls back into a table being
  // destroyed.
  grille.retirer_observateur(this);
  std::erase(tables_ouvertes(), this);
  // After fermer the rows and these three lists are already given back; doing it again would
  // release the entities twice. Only ordre is left for the destructor in both cases.
  if (!ferme_) {
    try {
      // An exception leaving a destructor would end the program, so it is noted and the remaining
      // releases still take place.
      vider();
    } catch (...) {
      noter_exception_avalee("~TFicheEntites: emptying the table");
    }
    dereferencer_protege(liste_reserve);
    dereferencer_protege(liste_contexte);
    dereferencer_protege(champs_affiches);
  }
  dereferencer_protege(ordre);
  // Another table may have registered for the class in the meantime; its link must not be cleared.
  if (classe_table && fiche_table(classe_table) == this)
    put_prop(classe_table, nullptr, s().fiche_table);
}

// A null view leaves the current one in place, so vue_ can be used everywhere without a test. The
// caption, place and size of the replaced view are not copied here.
TFicheEntites::Vue& TFicheEntites::installer_vue(std::unique_ptr<Vue> v) {
  if (v) vue_ = std::move(v);
  return *vue_;
}

void TFicheEntites::fixer_position(int gauche, int haut) {
  // The view takes its four limits together, so the two that do not change are read back from it.
  vue_->fixer_limites(gauche, haut, vue_->largeur(), vue_->hauteur());
}

void TFicheEntites::fixer_taille(int largeur, int hauteur) {
  vue_->fixer_limites(vue_->gauche(), vue_->haut(), largeur, hauteur);
}

void TFicheEntites::fixer_largeur(int largeur) {
  vue_->fixer_limites(vue_->gauche(), vue_->haut(), largeur, vue_->hauteur());
}

// ---------------------------------------------------------------------------------------
// Rows

Alo* TFicheEntites::entite(int ligne) const {
  // The header row is refused because its objects are field symbols, not entities. Rows outside
  // the grid also give null, which the callers use as their test.
  if (ligne <= 0 || ligne >= grille.nb_lignes()) return nullptr;
  return static_cast<Alo*>(grille.objet(0, ligne));
}

Symbole* TFicheEntites::champ_colonne(int col) const {
  Alo* c = static_cast<Alo*>(grille.objet(col, 0));
  return est_symbole(c) ? static_cast<Symbole*>(c) : nullptr;
}

// Must stay the counterpart of relacher: pistes are made permanent instead of counted, so both
// functions need the same test on the table.
void TFicheEntites::tenir(Alo* e) {
  if (est_table_piste(*this))
    rendre_permanent(e);
  else
    incr_compte(e);
}

void TFicheEntites::relacher(Alo* e) {
  if (!e) return;
  if (est_table_piste(*this)) {
    fixer_compte(e, 0);  // the piste subsystem frees its own entities
    return;
  }
  dereferencer(e);
}

void TFicheEntites::lacher_entite(Alo* e) { relacher(e); }

// Only sets the pointers. The hold is taken once per row by the caller through tenir, whatever the
// number of columns.
void TFicheEntites::attacher_ligne(int ligne, Alo* e) {
  for (int c = 0; c < grille.nb_colonnes(); ++c) grille.fixer_objet(c, ligne, e);
}

int TFicheEntites::ajouter_ligne_chargee(Alo* e) {
  // The grid change is muted because the indexes are extended by hand below; otherwise each row
  // loaded would force a full rebuild at the next lookup.
  ++interne_;
  const int r = grille.nb_lignes();
  grille.fixer_nb_lignes(r + 1);
  grille.fixer_lignes_fixes(1);
  attacher_ligne(r, e);
  tenir(e);
  --interne_;
  if (index_cles_.valide) {
    index_cles_.cle_de_ligne.resize(static_cast<size_t>(r) + 1, 0);
    const int32_t k = cle_indexee(e);
    index_cles_.cle_de_ligne[static_cast<size_t>(r)] = k;
    // The new row is below all the indexed ones, so adding it at the end keeps the list ascending.
    if (k) index_cles_.lignes[k].push_back(r);
  }
  ajouter_a(index_noms_, r);
  ajouter_a(index_noms_prenoms_, r);
  grille.selectionner(std::max(0, grille.colonne()), r);
  // With deferred display the cells get no text here, but the row is indexed all the same, so
  // lookups already find it.
  if (affichage_differe)
    indexer_ligne(r);
  else
    afficher_ligne(r);
  return r;
}

// The new entity is held before the old one is released, in case it was kept alive only through
// the old one. Putting the same entity back does nothing.
void TFicheEntites::remplacer_entite_ligne(int ligne, Alo* e) {
  Alo* ancien = entite(ligne);
  if (!ancien || ancien == e) return;
  ++interne_;
  attacher_ligne(ligne, e);
  tenir(e);
  --interne_;
  relacher(ancien);
  afficher_ligne(ligne);
}

// The entity is read before the deletion, since the row number then means another row, and
// released after it, so the grid never points to a freed entity.
void TFicheEntites::supprimer_ligne_entite(int ligne) {
  Alo* e = entite(ligne);
  if (!e) return;
  grille.supprimer_ligne(ligne);  // the indexes are rebuilt (rows moved)
  relacher(e);
}

// Gives a new entity its key, its bib and its row, in that order: the row is indexed by the key as
// soon as it is added. A value that is not an object is ignored.
void TFicheEntites::inserer_ligne(Alo* e) {
  if (!est_objet(e)) return;
  put_prop(e, classe_table, sym_classe());
  Alo* ancienne = get_prop(e, sym_cle());
  const int32_t cle = prochaine_cle++;
  // An entity coming from the auxiliary gets a key of this table, and its former key is kept in
  // cle_aux rather than lost.
  if (est_entier(ancienne) && static_cast<Entier*>(ancienne)->valeur >= PREMIERE_CLE_AUXILIAIRE)
    put_prop(e, ancienne, s().cle_aux);
  put_prop(e, IntToEnt(cle), sym_cle());
  // A bib already given (by an imported file, or kept from the auxiliary) stays.
  if (classe_table == s().tireur && !get_prop(e, s().dossard)) {
    Alo* premier = get_prop(competition_courante(), s().prem_dossard);
    const int32_t p = est_entier(premier) ? EntToInt(premier) : premier_dossard_convention();
    // Bibs follow the keys: with prem_dossard 100, key 3 gets 102. Without prem_dossard, key 3 in
    // women's individual épée gets 2501 + 3 - 1 = 2503.
    put_prop(e, IntToEnt(p + cle - 1), s().dossard);
  }
  ajouter_ligne_chargee(e);
  verifier_item(classe_table, e);
  // Shown again after verifier_item, so that whatever that step changed in the entity reaches the
  // cells and the indexes.
  afficher_ligne_de(e);
  marquer_modification_fiche(this, e);
  combien();
}

// ---------------------------------------------------------------------------------------
// Display

void TFicheEntites::afficher_un(int ligne, int col) {
  Alo* e = entite(ligne);
  Symbole* champ = champ_colonne(col);
  if (!e || !champ) return;
  // During afficher_tout the column's rule has been looked up beforehand; a single row or cell
  // goes through valeur_calculee instead. The size test covers a column added after the rules were
  // gathered.
  Alo* v = regles_colonnes_ && col < static_cast<int>(regles_colonnes_->size())
               ? valeur_selon_regle((*regles_colonnes_)[static_cast<size_t>(col)], e, champ)
               : valeur_calculee(classe_table, e, champ);
  std::string t;
  const InfoChamp& info = info_champ(champ);
  // No value leaves the text empty, which also clears what the cell showed before.
  if (!v) {
  } else if (champ == s().categorie && est_chaine(v)) {
    t = AloToTexte(v);
  } else if (info.enumere) {
    t = texte_enumere_cellule(e, v);
  } else if (champ == s().serie) {
    t = texte_serie(v);
  } else {
    t = AloToTexte(v);
    if (champ == s().pass) {
      // A password is never shown; one made of blanks shows its blanks.
      const std::string brut = est_chaine(v) ? texte_atome(v) : t;
      t = trim_espaces(brut).empty() ? brut : "********";
    }
  }
  if (info.majuscule) t = majuscules(t);
  // Without this, each cell written would count as an outside change of content and drop the
  // indexes.
  ++interne_;
  grille.fixer_cellule(col, ligne, t);
  --interne_;
}

// The description is analysed at the first request for a field and then read from the cache, since
// this is asked for every cell displayed.
const TFicheEntites::InfoChamp& TFicheEntites::info_champ(Symbole* champ) {
  auto it = info_champs_.find(champ);
  if (it != info_champs_.end()) return it->second;
  InfoChamp i;
  i.description = description_champ(classe_table, champ);
  Alo* tt = type_du_champ(i.description);
  i.enumere = tt == voc().enumere;
  i.entite = tt == voc().entite;
  i.majuscule = i.description && get_prop(i.description, voc().style) == voc().majuscule;
  return info_champs_.emplace(champ, i).first->second;
}

void TFicheEntites::afficher_ligne(int ligne) {
  if (ligne >= grille.nb_lignes() || ligne <= 0) return;
  for (int c = 0; c < grille.nb_colonnes(); ++c) afficher_un(ligne, c);
  // Displaying a row also refiles it under its present key and names. This is how an edited entity
  // reaches the indexes without a full rebuild.
  indexer_ligne(ligne);
}

void TFicheEntites::afficher_ligne_de(Alo* e) {
  if (!e) return;
  // The scan does not stop at the first match: an entity held by several rows is refreshed in
  // each, and the last of them ends up selected.
  for (int r = 1; r < grille.nb_lignes(); ++r)
    if (entite(r) == e) {
      afficher_ligne(r);
      grille.selectionner(std::max(0, grille.colonne()), r);
    }
}

void TFicheEntites::afficher_tout() {
  grille.debut_maj();
  std::vector<Alo*> regles;
  // The rule depends only on the class and the field, so it is fetched once per column rather than
  // once per cell.
  for (int c = 0; c < grille.nb_colonnes(); ++c) {
    Symbole* champ = champ_colonne(c);
    regles.push_back(champ ? regle_du_champ(classe_table, champ) : nullptr);
  }
  {
    // Given back whatever happens, so that no later row reads the rules of this pass.
    struct Remise {
      const std::vector<Alo*>*& regles;
      const std::vector<Alo*>* avant;
      ~Remise() { regles = avant; }
    } remise{regles_colonnes_, regles_colonnes_};
    regles_colonnes_ = &regles;
    for (int r = 1; r < grille.nb_lignes(); ++r) afficher_ligne(r);
  }
  // What the grid signals when the grouped update ends comes from the table's own writes, and must
  // not drop the indexes just brought up to date.
  ++interne_;
  grille.fin_maj();
  --interne_;
}

// Refreshes only the columns that refer to another entity, for instance after that entity changed
// its name. The property is read directly, without the column rules, and the row is not indexed
// again.
void TFicheEntites::afficher_entites_ligne(int ligne) {
  Alo* e = entite(ligne);
  if (!e) return;
  ++interne_;
  for (int c = 0; c < grille.nb_colonnes(); ++c) {
    Symbole* champ = champ_colonne(c);
    if (!champ || !info_champ(champ).entite) continue;
    grille.fixer_cellule(c, ligne, AloToTexte(get_prop(e, champ)));
  }
  --interne_;
}

// ---------------------------------------------------------------------------------------
// Emptying and closing

void TFicheEntites::vider() {
  testeMille();
  // Collected before the grid shrinks, as entite() gives null for rows that are gone.
  std::vector<Alo*> lachees;
  try {
    for (int r = 1; r < grille.nb_lignes(); ++r) lachees.push_back(entite(r));
  } catch (...) {
    noter_exception_avalee("TFicheEntites::vider: collecting the rows' entities");
  }
  ++interne_;
  grille.fixer_nb_lignes(1);
  --interne_;
  // The shrinking was muted by interne_, so changement did not drop the indexes and it has to be
  // done here.
  invalider_index();
  // Rows first, holds after: an entity freed here is no longer reachable from the grid.
  for (Alo* e : lachees) {
    // Guarded one by one: a failure on one entity must not keep the others from being released.
    try {
      relacher(e);
    } catch (...) {
      noter_exception_avalee("TFicheEntites::vider: releasing an entity");
    }
  }
}

void TFicheEntites::vider_reserve() { dereferencer_protege(liste_reserve); }

void TFicheEntites::liberersaisie() { fiche_saisie.reset(); }

void TFicheEntites::fermer() {
  // Closing twice would release the lists and entities twice; the destructor relies on the same
  // flag.
  if (ferme_) return;
  dereferencer_protege(liste_reserve);
  dereferencer_protege(liste_contexte);
  dereferencer_protege(champs_affiches);
  vider();
  // Checked before setqq, because fiche_table gives null for a class whose value is not an object,
  // and the link would then stay behind.
  if (classe_table && fiche_table(classe_table) == this)
    put_prop(classe_table, nullptr, s().fiche_table);
  if (classe_table) setqq(classe_table, nullptr);
  liberersaisie();
  cacher();
  ferme_ = true;
  std::erase(tables_ouvertes(), this);
}

// combien: the counts and the status bar, with the row operations (row_operations.cpp).

// ---------------------------------------------------------------------------------------
// Indexes

void TFicheEntites::changement(Observable&, const Changement& ch) {
  // interne_ is a counter and not a flag, so muted sections can be nested. Changes of other
  // aspects move no row and alter no content, so they leave the indexes alone.
  if (interne_ > 0) return;
  if (ch.aspect == Aspect::structure || ch.aspect == Aspect::contenu) invalider_index();
}

void TFicheEntites::fin_maj() {
  // For callers that grouped their updates: closing the group must not cost the table its indexes.
  ++interne_;
  grille.fin_maj();
  --interne_;
}

void TFicheEntites::invalider_index() {
  index_cles_.valide = false;
  index_noms_.valide = false;
  index_noms_prenoms_.valide = false;
}

// Moves a row from its former text to its present one. de_ligne remembers the text it was filed
// under, since the entity no longer knows it: if row 4 goes from "dupont" to "durand", it leaves
// the first list and joins the second.
void TFicheEntites::indexer(IndexTextes& x, int ligne) {
  if (!x.valide) return;
  const auto l = static_cast<size_t>(ligne);
  // A row beyond the index means the grid grew without it; it is dropped and rebuilt at the next
  // lookup.
  if (l >= x.de_ligne.size()) {
    x.valide = false;
    return;
  }
  std::string nouveau = x.cle(entite(ligne));
  if (nouveau == x.de_ligne[l]) return;
  // The former text may keep an empty list; the lookups treat that like a missing entry.
  retirer_de(x.lignes[x.de_ligne[l]], ligne);
  inserer_dans(x.lignes[nouveau], ligne);
  x.de_ligne[l] = std::move(nouveau);
}

void TFicheEntites::ajouter_a(IndexTextes& x, int ligne) {
  if (!x.valide) return;
  const auto l = static_cast<size_t>(ligne);
  // Accepts only the row directly after the last one indexed. With three rows, de_ligne has four
  // places, header included, so the next row must be 4; any other number drops the index.
  if (x.de_ligne.size() != l) {
    x.valide = false;
    return;
  }
  std::string k = x.cle(entite(ligne));
  x.lignes[k].push_back(ligne);
  x.de_ligne.push_back(std::move(k));
}

void TFicheEntites::indexer_ligne(int ligne) {
  Alo* e = entite(ligne);
  const auto l = static_cast<size_t>(ligne);
  if (index_cles_.valide) {
    if (l >= index_cles_.cle_de_ligne.size()) {
      index_cles_.valide = false;
    } else {
      const int32_t ancienne = index_cles_.cle_de_ligne[l], nouvelle = cle_indexee(e);
      if (ancienne != nouvelle) {
        // Key 0 is never filed, so a row gaining or losing its key is handled on one side only.
        if (ancienne) retirer_de(index_cles_.lignes[ancienne], ligne);
        if (nouvelle) inserer_dans(index_cles_.lignes[nouvelle], ligne);
        index_cles_.cle_de_ligne[l] = nouvelle;
      }
    }
  }
  indexer(index_noms_, ligne);
  indexer(index_noms_prenoms_, ligne);
}

void TFicheEntites::reconstruire_cles() {
  // Built aside and moved in when complete: if an exception interrupts the scan, the table's index
  // remains marked invalid instead of half filled.
  Index x;
  const int n = grille.nb_lignes();
  x.cle_de_ligne.assign(static_cast<size_t>(std::max(n, 1)), 0);
  x.lignes.reserve(static_cast<size_t>(n));
  for (int r = 1; r < n; ++r) {
    const int32_t k = cle_indexee(entite(r));
    x.cle_de_ligne[static_cast<size_t>(r)] = k;
    if (k) x.lignes[k].push_back(r);
  }
  x.valide = true;
  index_cles_ = std::move(x);
}

void TFicheEntites::reconstruire(IndexTextes& x) {
  const int n = grille.nb_lignes();
  x.lignes.clear();
  x.de_ligne.clear();
  // Place 0 belongs to the header and stays empty, so that row numbers serve directly as
  // positions.
  x.de_ligne.resize(static_cast<size_t>(std::max(n, 1)));
  x.lignes.reserve(static_cast<size_t>(n));
  for (int r = 1; r < n; ++r) {
    std::string k = x.cle(entite(r));
    x.lignes[k].push_back(r);
    x.de_ligne[static_cast<size_t>(r)] = std::move(k);
  }
  // The texts depend on these language settings; lignes_de compares them and rebuilds after a
  // change.
  x.reglages = reglages_langue();
  x.valide = true;
}

// The rows whose text is cle, in ascending order. The result refers to the index itself, so it
// must not be kept across a row change or another lookup.
const std::vector<int>& TFicheEntites::lignes_de(IndexTextes& x, const std::string& cle) {
  static const std::vector<int> aucune;
  if (x.valide && x.reglages != reglages_langue()) x.valide = false;
  for (int essai = 0; essai < 2; ++essai) {
    if (!x.valide) reconstruire(x);
    auto it = x.lignes.find(cle);
    if (it == x.lignes.end()) return aucune;
    bool a_jour = true;
    // Every row found must still have this text. One that does not shows the index to be stale,
    // and the second pass searches a rebuilt one.
    for (int r : it->second)
      if (x.cle(entite(r)) != cle) a_jour = false;
    if (a_jour) return it->second;
    x.valide = false;  // changed behind the table's back: look again afresh
  }
  return aucune;
}

// The topmost row with this key, or 0. The row is checked against its entity, and a mismatch
// causes one rebuild and a second try.
int TFicheEntites::ligne_index_cle(int32_t cle) {
  for (int essai = 0; essai < 2; ++essai) {
    if (!index_cles_.valide) reconstruire_cles();
    auto it = index_cles_.lignes.find(cle);
    if (it == index_cles_.lignes.end() || it->second.empty()) return 0;
    const int r = it->second.front();
    if (cle_indexee(entite(r)) == cle) return r;
    index_cles_.valide = false;
  }
  return 0;
}

// Lower-cased here because cle_nom files the names that way, so the search ignores letter case. Of
// several entities with the same name the topmost is returned.
int TFicheEntites::ligne_index_nom(const std::string& nom) {
  const std::vector<int>& l = lignes_de(index_noms_, minuscules(nom));
  return l.empty() ? 0 : l.front();
}

// The key must already be in the form cle_nom_prenom produces; unlike ligne_index_nom, nothing is
// normalised here.
const std::vector<int>& TFicheEntites::lignes_nom_prenom(const std::string& cle) {
  return lignes_de(index_noms_prenoms_, cle);
}

void fixer_cle_entite(TFicheEntites& table, Alo* entite, int32_t cle) {
  put_prop(entite, IntToEnt(cle), sym_cle());
  // Setting a property does not pass through the grid, so the observer hears nothing and the index
  // would still file the entity under its former key.
  table.invalider_index();
}

// ---------------------------------------------------------------------------------------
// Accessors by class

TFicheEntites* fiche_table(Alo* classe) {
  if (!est_symbole(classe)) return nullptr;
  // A class without an object as its value, as after fermer, counts as having no table, whatever
  // its properties say.
  if (!est_objet(static_cast<Symbole*>(classe)->valeur)) return nullptr;
  return etranger_de<TFicheEntites>(get_prop(classe, s().fiche_table));
}

int nb_entites(Alo* classe) {
  TFicheEntites* t = fiche_table(classe);
  return t ? t->nb_lignes() - 1 : 0;
}

Alo* liste_entites(Alo* classe) {
  return liste_filtree(classe, [](Alo*) { return true; });
}

Alo* entite_ligne(Alo* classe, int ligne) {
  TFicheEntites* t = fiche_table(classe);
  return t ? t->entite(ligne) : nullptr;
}

Alo* entites_presentes(Alo* classe) { return liste_filtree(classe, est_present); }

Alo* entites_de_competition(Alo* classe, const std::string& id) {
  // When no selection applies the whole table is returned, not an empty list.
  if (!selection_par_competition(classe, id)) return liste_entites(classe);
  return liste_filtree(classe, [&](Alo* e) { return de_la_competition(e, id); });
}

Alo* presents_de_competition(Alo* classe, const std::string& id) {
  const bool selon = selection_par_competition(classe, id);
  // Presence is required in every case; the competition is only checked when a selection applies.
  return liste_filtree(
      classe, [&](Alo* e) { return est_present(e) && (!selon || de_la_competition(e, id)); });
}

// Men first, women second, among the fencers present. One with neither sex counts in neither, so
// the sum can be below the number present.
std::pair<int, int> nb_presents_par_sexe() {
  std::pair<int, int> n{0, 0};
  TFicheEntites* t = fiche_table(voc().tireur);
  if (!t) return n;
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    if (!est_present(e)) continue;
    Alo* sx = get_prop(e, sym_sexe());
    if (sx == sym_masculin()) ++n.first;
    if (sx == sym_feminin()) ++n.second;
  }
  return n;
}

Alo* cles_table(Alo* classe) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return nullptr;
  Alo* l = nullptr;
  // Walked from the bottom because cons adds in front; trier_inf then puts the keys in order.
  for (int r = t->nb_lignes() - 1; r >= 1; --r) l = cons(get_prop(t->entite(r), sym_cle()), l);
  return trier_inf(l);
}

int nb_avec_champ(Alo* classe, Alo* champ) {
  TFicheEntites* t = fiche_table(classe);
  int n = 0;
  if (!t) return 0;
  for (int r = 1; r < t->nb_lignes(); ++r)
    if (get_prop(t->entite(r), champ)) ++n;
  return n;
}

int nb_statut_fin(Alo* classe) {
  TFicheEntites* t = fiche_table(classe);
  int n = 0;
  if (!t) return 0;
  for (int r = 1; r < t->nb_lignes(); ++r)
    if (services_poules().est_hors_combat(get_prop(t->entite(r), s().status))) ++n;
  return n;
}

Alo* entite_par_champ(Alo* classe, Alo* champ, const std::string& texte) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return nullptr;
  // Searched from the bottom, so of several matches the lowest row wins, the reverse of the key
  // and name lookups. The comparison is exact, letter case included.
  for (int r = t->nb_lignes() - 1; r >= 1; --r)
    if (AloToTexte(get_prop(t->entite(r), champ)) == texte) return t->entite(r);
  return nullptr;
}

Alo* valeurs_distinctes_champ(Alo* classe, Alo* champ) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return nullptr;
  // Each text once, at the place of its last occurrence: scan from the bottom, keep the
  // first seen, and build the list from its front.
  std::vector<Symbole*> vus;
  std::vector<std::string> textes;
  for (int r = t->nb_lignes() - 1; r >= 1; --r) {
    std::string x = AloToTexte(get_prop(t->entite(r), champ));
    if (std::find(textes.begin(), textes.end(), x) != textes.end()) continue;
    textes.push_back(x);
    vus.push_back(StrToSym(x));
  }
  Alo* l = nullptr;
  // For rows A, B, A the scan keeps A then B, and adding in front gives (B A), the order of the
  // last occurrences. An empty text counts as a value too.
  for (Symbole* y : vus) l = cons(y, l);
  return l;
}

int ligne_par_nom(Alo* classe, const std::string& texte, Alo*& entite) {
  entite = nullptr;
  TFicheEntites* t = fiche_table(classe);
  if (!t) return 0;
  const int r = t->ligne_index_nom(texte);
  if (r > 0) entite = t->entite(r);
  return r;
}

int entite_par_nom(Alo* classe, Alo* valeur, Alo*& entite) {
  return ligne_par_nom(classe, AloToTexte(valeur), entite);
}

// Accepts an entity or its key. The nobody entity, and an object already of the table's class, are
// returned as they are, without checking that they have a row.
Alo* trouver_entite(TFicheEntites* table, Alo* valeur) {
  if (!table || !valeur) return nullptr;
  if (valeur == entite_nobody()) return valeur;
  if (est_objet(valeur) && get_prop(valeur, sym_classe()) == table->classe_table) return valeur;
  if (est_entier(valeur)) {
    const int r = table->ligne_index_cle(static_cast<Entier*>(valeur)->valeur);
    return r > 0 ? table->entite(r) : nullptr;
  }
  // Keys that are not integers are absent from the index, so they are compared row by row.
  for (int r = 1; r < table->nb_lignes(); ++r)
    if (egal_alo(get_prop(table->entite(r), sym_cle()), valeur)) return table->entite(r);
  return nullptr;
}

void ligne_de_cle(TFicheEntites* table, Alo* cle, Alo*& entite, int& ligne) {
  entite = nullptr;
  // Here "not found" is -1, not 0 as in the other lookups. A key of zero or less is never
  // searched.
  ligne = -1;
  if (!table || EntToInt(cle) <= 0) return;
  const int r = table->ligne_index_cle(EntToInt(cle));
  if (r > 0) {
    entite = table->entite(r);
    ligne = r;
  }
}

void ligne_de_cle_objet(TFicheEntites* table, Alo* objet, Alo*& entite, int& ligne, Alo*& cle) {
  // The object's key is handed back even when no row has it.
  cle = get_prop(objet, sym_cle());
  ligne_de_cle(table, cle, entite, ligne);
}

bool champ_renseigne_table(TFicheEntites* table, Alo* champ) {
  if (!table) return false;
  for (int r = 1; r < table->nb_lignes(); ++r)
    if (!AloToTexte(get_prop(table->entite(r), champ)).empty()) return true;
  return false;
}

bool arbitres_ont_groupes() { return champ_renseigne_table(fiche_table(s().arbitre), s().groupe); }

Alo* type_du_champ(Alo* description) {
  if (!est_objet(description)) return nullptr;
  // Two steps: the description names a type, and that type's own property tells its kind, such as
  // enumerated or entity.
  return get_prop(get_prop(description, voc().type), voc().typetype);
}

// ---------------------------------------------------------------------------------------
// Pending-save counters

bool a_sauvegarde_differee(TFicheEntites* t) { return t && t->nb_sauvegardes_differees > 0; }

void noter_sauvegarde_differee(TFicheEntites* t, const std::string& nom_fichier,
                               const std::string& raison) {
  if (!t) return;
  // Counted before the report, so the first failure is announced as number 1.
  ++t->nb_sauvegardes_differees;
  services_poules().signaler_echec_sauvegarde(t->nb_sauvegardes_differees, nom_fichier, 0, raison);
}

void fin_sauvegarde_differee(TFicheEntites* t, const std::string& nom_fichier) {
  if (!t) return;
  // An empty file name clears the count without announcing anything. The report comes before the
  // reset because it passes on the number of saves that were pending.
  if (!nom_fichier.empty())
    services_poules().signaler_sauvegarde_faite(t->nb_sauvegardes_differees, nom_fichier);
  t->nb_sauvegardes_differees = 0;
}

// Uses nb_copies_differees, a counter separate from the nb_sauvegardes_differees above; clearing
// one leaves the other as it is.
bool compteur_sauvegarde_positif(TFicheEntites* t) { return t && t->nb_copies_differees > 0; }
void compter_sauvegarde_differee(TFicheEntites* t) {
  if (t) ++t->nb_copies_differees;
}
void effacer_sauvegarde_differee(TFicheEntites* t) {
  if (t) t->nb_copies_differees = 0;
}

void masquer_table(Alo* classe) {
  if (TFicheEntites* t = fiche_table(classe)) t->cacher();
}

void masquer_tables() {
  // Goes through the classes listed by the competition class; one whose table is not open is
  // passed over by masquer_table.
  for (Alo* l = get_prop(classe_competition(), voc().tables); l; l = cdr(l)) masquer_table(car(l));
}

}  // namespace valdore
