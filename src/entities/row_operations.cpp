/*
 * Works on the rows of one table window, reading the entities from grid rows 1 to nb_lignes() - 1
 * and writing their properties in place. Presence and single-field changes are followed by a
 * redraw, by marquer_modification_fiche and by combien(), which recounts and refreshes the status
 * bar, when the presence is concerned. Deletion first decides on the rows, then removes them from
 * the bottom up. Column widths and places go both into the class's field descriptions and into a
 * map that lives for the whole run, from which reprendre_colonnes_session fills descriptions
 * installed later.
 */
#include "entities/row_operations.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_merge.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/colours_fonts.h"
#include "services/referee_services.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace valdore {

namespace {

// One flag for all the tables, not one per window: raised once the user has agreed, lowered before
// the final recount.
bool suppression_active = false;

Symbole* s_presence() { return sym("presence"); }
// Symbols are compared by address. An entity whose presence is nil, or anything but the symbol
// present, counts as not present.
bool est_present(Alo* e) { return get_prop(e, s_presence()) == sym("present"); }

// The gender-and-number mark of a class for a count: "(f+)", "(m)" ...
std::string marque_classe(Alo* classe, int nombre) {
  std::string m = get_prop(classe, sym("genre")) == sym_feminin() ? "(f" : "(m";
  // The plus starts at 2, so 0 and 1 share the singular mark: a feminine class gives "(f)" for 1
  // and "(f+)" for 2.
  if (nombre > 1) m += "+";
  return m + ")";
}

// To be called after the property is written, so that the entity leaves with its new value.
void envoyer_si_connecte(Alo* e) {
  if (mode_auxiliaire()) envoyer_entite_au_principal(e);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Deleting

bool suppression_en_cours() { return suppression_active; }

// The predicate is called once for each row of the range, in ascending order, and not for rows
// outside it, which lets the caller collect the accepted rows from inside it. With nb_lignes 6,
// range 2 to 4 and row 3 not deletable, the answer is 1, 3, 5.
std::vector<int> plan_suppression(int nb_lignes, int premiere, int derniere,
                                  const std::function<bool(int)>& supprimable) {
  std::vector<int> restent;
  for (int r = 1; r < nb_lignes; ++r) {
    const bool dans_plage = r >= premiere && r <= derniere;
    if (dans_plage && supprimable(r)) continue;
    restent.push_back(r);
  }
  return restent;
}

// Clips the range, asks, decides, records, removes, then repairs the selection and the numbering.
// A "no" returns before anything has changed; the recount at the end runs even when no row went.
void supprimer_lignes(TFicheEntites& t, int premiere, int derniere, bool rapport_refus,
                      bool demander, bool toutes, bool rafraichir) {
  Alo* classe = t.classe_table;
  // Keeps the header out and stops at the last row; with only a header, derniere becomes 0 and the
  // range is empty.
  premiere = std::max(1, premiere);
  derniere = std::min(derniere, t.nb_lignes() - 1);
  if (demander) {
    std::string m;
    if (toutes) {
      // Counts the rows of the clipped range before their deletability is tested: rows 3 to 5
      // announce 3, even when one of them then stays.
      const int n = derniere - premiere + 1;
      Alo* args =
          liste2(IntToEnt(n), new Chaine(libelle_classe(classe, premiere == derniere ? "1" : "2")));
      m = message("suppress_x", args);
      liberer(args);
    } else {
      m = texte("suppressTousAbsents");
    }
    if (!question(m, false)) return;
  }
  // Taken while the rows still have their old numbers; the new selection is computed from it.
  const PlageGrille avant = t.grille.selection();
  suppression_active = true;
  int n = 0;
  try {
    // The refresh comes before the decisions, so that whatever peut_supprimer reads of it is up to
    // date.
    if (rafraichir) {
      if (classe == voc().arbitre) {
        // The call is made for the refresh alone, so the list it returns is released at once.
        Alo* a = services_arbitres().activite_arbitres(0, 0);
        liberer(a);
      } else if (classe == table_competiteurs()) {
        marquer_dans_compe();
      }
    }
    // Decide every row first, then delete: the rows left keep their order, each entity on
    // exactly one row whatever happens in between.
    std::vector<int> partantes;
    const std::vector<int> restent =
        plan_suppression(t.nb_lignes(), premiere, derniere, [&](int r) {
          const bool ok = peut_supprimer(&t, t.entite(r), toutes, rapport_refus);
          // Rows enter in ascending order, which the removal loop relies on.
          if (ok) partantes.push_back(r);
          return ok;
        });
    // No row is removed in this pass, so t.entite(r) still gives the entity that was decided upon,
    // and its key is noted in cles_supprimees before it leaves the table.
    for (int r : partantes) {
      Alo* e = t.entite(r);
      marquer_modification_fiche(&t, e);
      ajouter_prop_liste(classe, get_prop(e, sym_cle()), sym("cles_supprimees"));
    }
    // From the bottom up, because a removal shifts the rows below it. With rows 2 and 4 leaving,
    // removing 4 first leaves row 2 in place; removing 2 first would turn row 4 into row 3.
    for (auto it = partantes.rbegin(); it != partantes.rend(); ++it) {
      t.supprimer_ligne_entite(*it);
      ++n;
    }
  } catch (...) {
    // An exception ends the deletion but not the function: n holds the rows already removed, and
    // the selection, the numbers, the flag and the count are still brought up to date.
    noter_exception_avalee("suppression des lignes");
  }
  if (n > 0) {
    const int dernier = t.nb_lignes() - 1;
    // With no entity left there is no row to select, and the clamps below need an upper bound of
    // at least 1.
    if (dernier >= 1) {
      PlageGrille p = avant;
      // The bottom is set first because it bounds the top. If rows 3 to 5 of 10 are selected and
      // all go, bas is 5 - 3 = 2 and haut is clamped from 3 to 2, so the row above the gap is
      // selected.
      p.bas = std::clamp(p.bas - n, 1, dernier);
      p.haut = std::clamp(p.haut, 1, p.bas);
      t.grille.fixer_selection(p);
    }
    // Only classes with a numero field are renumbered: each entity takes its row number again,
    // which closes the gaps left by the deletion.
    if (memq(sym("numero"), get_prop(classe, voc().tous_les_champs))) {
      for (int r = 1; r < t.nb_lignes(); ++r) {
        put_prop(t.entite(r), IntToEnt(r), sym("numero"));
        t.afficher_ligne(r);
      }
    }
  }
  suppression_active = false;
  t.combien();
}

// Scans the whole table with toutes false, so that the deletability test picks the absent rows.
// Refusals are not reported, since every present row would be one.
void supprimerlesabsents1Click(TFicheEntites& t) {
  if (t.nb_lignes() <= 1) return;
  supprimer_lignes(t, 1, t.nb_lignes() - 1, false, true, false, true);
}

void BtnSupprClick(TFicheEntites& t) {
  const PlageGrille sel = t.grille.selection();
  // A selection starting at the header deletes nothing. A bottom beyond the last row needs no test
  // here, as supprimer_lignes clips it.
  if (sel.haut <= 0 || t.nb_lignes() <= 1) return;
  supprimer_lignes(t, sel.haut, sel.bas, true, true, true, true);
}

// ---------------------------------------------------------------------------------------
// Presence

void marquer_presence_lignes(TFicheEntites& t, bool toutes, Alo* valeur) {
  if (t.nb_lignes() <= 1) return;
  int haut = 1, bas = t.nb_lignes() - 1;
  if (!toutes) {
    const PlageGrille sel = t.grille.selection();
    // When the top row of the selection holds no entity, the whole call is dropped, not just that
    // row.
    if (!t.entite(sel.haut)) return;
    haut = sel.haut;
    bas = std::min(sel.bas, t.nb_lignes() - 1);
  }
  // The column is needed to redraw the single cell. If the table does not show the presence, col
  // stays -1, no entity is changed and only the recount runs.
  int col = -1;
  for (int c = 0; c < t.grille.nb_colonnes(); ++c)
    if (t.champ_colonne(c) == s_presence()) col = c;
  if (col >= 0) {
    for (int r = haut; r <= bas; ++r) {
      Alo* e = t.entite(r);
      // Entities that already have the value are passed over, so they are neither sent nor marked
      // as modified.
      if (get_prop(e, s_presence()) == valeur) continue;
      put_prop(e, valeur, s_presence());
      t.afficher_un(r, col);
      envoyer_si_connecte(e);
      marquer_modification_fiche(&t, e);
    }
  }
  t.combien();
}

void prsent1Click(TFicheEntites& t) { marquer_presence_lignes(t, false, sym("present")); }
void absent1Click(TFicheEntites& t) { marquer_presence_lignes(t, false, sym("absent")); }
void TousPresents1Click(TFicheEntites& t) { marquer_presence_lignes(t, true, sym("present")); }
void TousAbsents1Click(TFicheEntites& t) { marquer_presence_lignes(t, true, sym("absent")); }

// Stores the value as the default in the class's description of the presence field, so entities
// already in the table keep theirs. Both check marks are set from the same value, so at most one
// is on.
void prsentpardfaut(TFicheEntites& t, Alo* valeur) {
  if (Alo* d = description_champ(t.classe_table, s_presence())) put_prop(d, valeur, voc().defaut);
  if (t.extension) {
    t.extension->cocher("prsentpardfaut1", valeur == sym("present"));
    t.extension->cocher("absentpardfaut1", valeur == sym("absent"));
  }
}

void prsentpardfaut1Click(TFicheEntites& t) { prsentpardfaut(t, sym("present")); }
void absentpardfaut1Click(TFicheEntites& t) { prsentpardfaut(t, sym("absent")); }

void pointage2Click(TFicheEntites& t) {
  for (;;) {
    const int r = rechercher_entite(t, "presence");
    if (r <= 0) return;
    if (r > 0) {
      // The row found is selected and redrawn before the next search opens, so that what the
      // search changed in it shows meanwhile.
      selectionner_ligne(t, r);
      t.afficher_ligne(r);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Counts

bool classe_avec_barre_etat(Alo* classe) {
  const Vocabulaire& v = voc();
  return classe == v.tireur || classe == v.arbitre || classe == v.assistant || classe == v.equipe ||
         classe == v.nation || classe == v.ligue || classe == v.club || classe == v.piste;
}

// Also stores the result in t.nb_presents, so calling it refreshes that field as well.
int nb_presents(TFicheEntites& t) {
  int n = 0;
  for (int r = 1; r < t.nb_lignes(); ++r) n += est_present(t.entite(r)) ? 1 : 0;
  t.nb_presents = n;
  return n;
}

int nb_dans_32_FIE(TFicheEntites& t) {
  int n = 0;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    Alo* s = get_prop(e, sym("serie"));
    // A serie that is not an integer counts as 0 and so falls outside the range; 32 is counted, 33
    // is not.
    const int32_t v = est_entier(s) ? EntToInt(s) : 0;
    if (est_present(e) && v >= 1 && v <= 32) ++n;
  }
  return n;
}

int nb_continent(TFicheEntites& t, const std::string& code) {
  int n = 0;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    if (!est_present(e)) continue;
    Alo* nation = get_prop(e, sym("nation1"));
    // An entity without a nation object is left out, and so is one whose nation has no continent;
    // the code is compared as text, case included.
    if (!est_objet(nation)) continue;
    Alo* c = get_prop(nation, sym("continent"));
    if (c && AloToTexte(c) == code) ++n;
  }
  return n;
}

Alo* les_presents(TFicheEntites& t, int sorte) {
  // The dans_compe marks are brought up to date first, except for 2, which gives the same list
  // whatever they say.
  if (sorte != 2) marquer_dans_compe();
  Alo* l = nullptr;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    if (!est_present(e)) continue;
    const bool dedans = get_prop(e, sym("dans_compe")) != nullptr;
    if (sorte == 1 && !dedans) continue;
    if (sorte == -1 && dedans) continue;
    l = add(l, e);
  }
  return l;
}

namespace {

// The status bar's texts for a count of present entities already made.
std::pair<std::string, std::string> textes_pour(TFicheEntites& t, int presents) {
  Alo* classe = t.classe_table;
  // The header is not an entity: 12 grid rows announce 11.
  std::string premier = message_nombre("il_y_a", classe, t.nb_lignes() - 1, classe);
  std::string second;
  // The second text stays empty for pistes and for a class that does not display the presence
  // field.
  if (classe != voc().piste && classe_avec_barre_etat(classe) &&
      memq(s_presence(), get_prop(classe, voc().champs_affiches)))
    second =
        std::to_string(presents) + " " + texte_accorde("present", marque_classe(classe, presents));
  return {premier, second};
}

}  // namespace

std::pair<std::string, std::string> textes_barre_etat(TFicheEntites& t) {
  return textes_pour(t, nb_presents(t));
}

void TFicheEntites::combien() {
  Alo* classe = classe_table;
  // The qualified name is required: inside the class the member nb_presents hides the function.
  const int presents = valdore::nb_presents(*this);
  if (!classe_avec_barre_etat(classe)) {
    // A class without a status bar still has its number of entities stored under nombre.
    if (classe) put_prop(classe, IntToEnt(nb_lignes() - 1), sym("nombre"));
    return;
  }
  auto [premier, second] = textes_pour(*this, presents);
  if (extension) extension->etat(premier, second);
  // Of the classes with a status bar, piste is the one whose nombre is not written here.
  if (classe == voc().piste) return;
  put_prop(classe, IntToEnt(nb_lignes() - 1), sym("nombre"));
}

// ---------------------------------------------------------------------------------------
// One field, rows and names

void put_prop_entite(TFicheEntites& t, Alo* e, Alo* valeur, Alo* champ) {
  bool presence = false;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    // Nothing is written unless a row of this table holds the entity. Values are compared by
    // address, so an equal text in another object counts as a change.
    if (t.entite(r) != e || get_prop(e, champ) == valeur) continue;
    put_prop(e, valeur, champ);
    marquer_modification_fiche(&t, e);
    t.afficher_ligne(r);
    presence = champ == s_presence();
  }
  // The recount waits until the loop is over, so it runs once at most.
  if (presence) t.combien();
}

int indice_entite(TFicheEntites& t, Alo* e) {
  // 0 can stand for "not found" because row 0 is the header.
  if (!e) return 0;
  for (int r = 1; r < t.nb_lignes(); ++r)
    if (t.entite(r) == e) return r;
  return 0;
}

int choix_indice_entite(TFicheEntites& t, const std::string& cle_titre) {
  return rechercher_entite(t, cle_titre);
}

void chercher1Click(TFicheEntites& t) {
  const int r = choix_indice_entite(t, "chercher_compe");
  if (r > 0) selectionner_ligne(t, r);
}

void selectionner_ligne(TFicheEntites& t, int ligne) {
  if (t.nb_lignes() <= 1) return;
  // The clamp needs at least one entity row, hence the return above. In a table of 10 entities, 50
  // selects row 10 and 0 selects row 1.
  ligne = std::clamp(ligne, 1, t.nb_lignes() - 1);
  t.grille.selectionner(std::max(0, t.grille.colonne()), ligne);
}

// Ignores case and the blanks at both ends, and takes the first match from the top.
Alo* dejaCeNom(TFicheEntites& t, const std::string& nom) {
  const std::string cherche = minuscules(trim_espaces(nom));
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    if (minuscules(trim_espaces(AloToTexte(get_prop(e, sym_nom())))) == cherche) return e;
  }
  return nullptr;
}

// Ignores case but not surrounding blanks, and scans upwards, so among equal names the lowest row
// wins, unlike dejaCeNom.
Alo* entite_par_nom_exact(TFicheEntites& t, const std::string& nom) {
  const std::string cherche = minuscules(nom);
  for (int r = t.nb_lignes() - 1; r >= 1; --r) {
    Alo* e = t.entite(r);
    if (minuscules(AloToTexte(get_prop(e, sym_nom()))) == cherche) return e;
  }
  return nullptr;
}

int nb_lignes_champ_rempli(TFicheEntites& t, Alo* champ) {
  int n = 0;
  for (int r = 1; r < t.nb_lignes(); ++r)
    if (!AloToTexte(get_prop(t.entite(r), champ)).empty()) ++n;
  return n;
}

// Going through put_prop_entite marks and redraws each changed row; rows already nil are skipped.
void effacer_champ_table(TFicheEntites& t, Alo* champ) {
  for (int r = 1; r < t.nb_lignes(); ++r) put_prop_entite(t, t.entite(r), nullptr, champ);
}

void effacer_champ_au_dela(TFicheEntites& t, Alo* champ, int32_t limite) {
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    Alo* v = get_prop(e, champ);
    // A list is judged by its first element but erased whole. With limite 8, a list starting with
    // 9 goes and one starting with 8 stays.
    if (consp(v)) v = car(v);
    if (est_entier(v) && EntToInt(v) > limite) put_prop_entite(t, e, nullptr, champ);
  }
}

// ---------------------------------------------------------------------------------------
// Columns

namespace {
// The widths and places the user gave columns during the run, by class, field and
// attribute: opening a competition installs its kind's data dictionary again, and these
// stay the columns' for the rest of the run.
std::map<std::tuple<std::string, std::string, std::string>, int>& colonnes_session() {
  static std::map<std::tuple<std::string, std::string, std::string>, int> m;
  return m;
}
}  // namespace

void retenir_colonne_session(Symbole* classe, Symbole* champ, Symbole* attribut, int valeur) {
  if (!classe || !champ || !attribut) return;
  // A later change replaces the earlier one; width and place of one column are separate entries.
  colonnes_session()[{classe->nom, champ->nom, attribut->nom}] = valeur;
}

void reprendre_colonnes_session(Symbole* classe) {
  if (!classe) return;
  for (const auto& [cle, valeur] : colonnes_session()) {
    if (std::get<0>(cle) != classe->nom) continue;
    // A field that the present dictionary does not describe is passed over, and its entry stays
    // for a later one.
    if (Alo* d = description_champ(classe, StrToSym(std::get<1>(cle))))
      put_prop(d, IntToEnt(valeur), StrToSym(std::get<2>(cle)));
  }
}

void oublier_colonnes_session() { colonnes_session().clear(); }

void StringGrid1ColumnMoved(TFicheEntites& t) {
  bool change = false;
  for (int c = 0; c < t.grille.nb_colonnes(); ++c) {
    Alo* d = description_champ(t.classe_table, t.champ_colonne(c));
    // Moving one column shifts others: from place 4 to 2, the columns of places 2 and 3 go to 3
    // and 4, so three descriptions change.
    if (!d || EntToInt(get_prop(d, voc().no_col)) == c) continue;
    put_prop(d, IntToEnt(c), voc().no_col);
    retenir_colonne_session(t.classe_table, t.champ_colonne(c), voc().no_col, c);
    change = true;
  }
  if (!change) return;
  marquer_modification_table(t.classe_table);
  // Must follow the loop, since the order is worked out again from the places just written.
  Alo* colonnes =
      ordre_des_colonnes(t.classe_table, get_prop(t.classe_table, voc().champs_affiches));
  affecter_liste(t.champs_affiches, colonnes);
}

void StringGrid1MouseUp(TFicheEntites& t) {
  if (ouvert_internet()) return;
  for (int c = 0; c < t.grille.nb_colonnes(); ++c) {
    Symbole* champ = t.champ_colonne(c);
    Alo* d = description_champ(t.classe_table, champ);
    if (!d) continue;
    const int l = t.grille.largeur_colonne(c);
    // A mouse release need not have resized anything, so columns whose width equals the stored one
    // are skipped.
    if (EntToInt(get_prop(d, voc().taille)) == l) continue;
    put_prop(d, IntToEnt(l), voc().taille);
    retenir_colonne_session(t.classe_table, champ, voc().taille, l);
    marquer_modification_table(t.classe_table);
    // Only enumerated values have a text that depends on the width, so only their cells are
    // written again.
    if (type_du_champ(d) != voc().enumere) continue;
    for (int r = 1; r < t.nb_lignes(); ++r) {
      Alo* e = t.entite(r);
      Alo* v = get_prop(e, champ);
      if (champ->nom == "categorie" && est_chaine(v)) continue;
      if (v) t.grille.fixer_cellule(c, r, texte_court_ajuste(e, v, l));
    }
  }
}

void Colonne1fixe2Click(TFicheEntites& t) {
  t.grille.fixer_colonnes_fixes(t.grille.colonnes_fixes() == 0 ? 1 : 0);
}

std::string texte_ajuste_largeur(Alo* description, int largeur) {
  Alo* cle = get_prop(description, voc().texte);
  if (!cle) cle = get_prop(description, voc().nomchamp);
  std::string t = sans_points_interrogation(message_alo(false, cle));
  const std::string separateur(1, '\xA4');
  if (t.find(separateur) != std::string::npos) {
    // A label with the separator is cut at its first occurrence and its width is not measured.
    t = t.substr(0, t.find(separateur));
  } else if (mesureur_texte().largeur(Police{}, t) >= largeur) {
    // A width equal to the column's already counts as too wide. If there is no short form, the
    // long label stays.
    const std::string court = nettoyer_texte(texte_pourcent(AloToTexte(cle)));
    if (!court.empty()) t = court;
  }
  // Repeated because the short form has not been through it yet.
  t = sans_points_interrogation(t);
  std::replace(t.begin(), t.end(), '_', ' ');
  return t;
}

std::string texte_court_ajuste(Alo* e, Alo* v, int largeur) {
  const std::string cle = AloToStr(v);
  std::string t = texte_accorde(cle, marque_genre(e));
  if (mesureur_texte().largeur(Police{}, t) < largeur) return t;
  // The short form is looked up under the key followed by "%", in the entity's gender; its own
  // width is not checked.
  return nettoyer_texte(texte_accorde_brut(cle + "%", marque_genre(e)));
}

}  // namespace valdore
