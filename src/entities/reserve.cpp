/*
 * Moves entities from a table's reserve into the table itself. The menu's imports all end in
 * importer_de_reserve, which builds a fresh entity and lets ajouterEntite settle which table
 * entity results. Around it the callers merge duplicate affiliations and then empty or prune the
 * reserve, in that order. The search and multiple-choice dialogs are installed from outside, and
 * simpler questions stand in when they are absent. The reserve also feeds a ranking of nations by
 * points and the copying of serie numbers onto table entities.
 */
#include "entities/reserve.h"

#include "base/code_page.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "entities/duplicates.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/message_arguments.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/os.h"

#include <algorithm>
#include <map>
#include <vector>

namespace valdore {

namespace {

SelectionMultiple& selection() {
  static SelectionMultiple s;
  return s;
}
RechercheReserve& recherche_reserve() {
  static RechercheReserve r;
  return r;
}

std::string nom_classe(TFicheEntites* t) { return libelle_classe(t->classe_table, "1"); }

// The class of an entity value whose class has a table window (an affiliation), else nil.
TFicheEntites* table_affiliation(Alo* v) {
  if (!est_objet(v)) return nullptr;
  Alo* c = get_prop(v, sym_classe());
  return c ? fiche_table(c) : nullptr;
}

// The import of a list, entity by entity; the table entities reached.
void importer_liste(TFicheEntites* t, Alo* liste) {
  // An entity that could not be imported gives nullptr and is skipped without stopping the rest.
  for (Alo* l = liste; l; l = cdr(l))
    if (Alo* e = importer_de_reserve(t, car(l))) marquer_modification_fiche(t, e);
}

// The sort is an installed tool; without it the rows keep their present order.
void trier(TFicheEntites& t) {
  if (outils_tables().trier_table) outils_tables().trier_table(t);
}

}  // namespace

void installer_selection_multiple(SelectionMultiple s) {
  noter_couture("installer_selection_multiple", static_cast<bool>(s));
  selection() = std::move(s);
}
void installer_recherche_reserve(RechercheReserve r) {
  noter_couture("installer_recherche_reserve", static_cast<bool>(r));
  recherche_reserve() = std::move(r);
}

// Copies the source's properties onto a new entity and leaves the source as it was. The result is
// the table's entity, which may be one other than the copy, or nullptr.
Alo* importer_de_reserve(TFicheEntites* t, Alo* source) {
  if (!t || !est_objet(source)) return nullptr;
  Alo* e = nouvel_objet(t->classe_table);
  for (Propriete* p = static_cast<Objet*>(source)->premiere; p; p = p->suivant) {
    // The class already comes from nouvel_objet, the source's cle is not carried over, and nil
    // values are not worth a property.
    if (p->cle == sym_classe() || p->cle == sym_cle() || !p->valeur) continue;
    Alo* v = p->valeur;
    // An affiliation is imported into its own table first, so that the new entity points to that
    // table's entity and not to the reserve's. The test ta != t keeps a value of the same class
    // from being imported in turn; it is copied as it stands.
    if (TFicheEntites* ta = table_affiliation(v); ta && ta != t) v = importer_de_reserve(ta, v);
    put_prop(e, v, p->cle);
  }
  Alo* r = ajouterEntite(t, e, true);
  // When the table answers with another entity, or with none, the copy was not taken and is freed
  // here.
  if (r != e) liberer(e);
  return r;
}

bool reserve_vide_signalee(TFicheEntites* t) {
  // True means that the reserve is empty and the user has been told, so callers simply return.
  if (t->liste_reserve) return false;
  information(nom_classe(t) + " : " + texte("reserve_vide"));
  return true;
}

bool importertous(TFicheEntites* t, Alo* liste, bool demander) {
  if (reserve_vide_signalee(t)) return false;
  if (demander &&
      !question(message("on_importe", {IntToEnt(longueur(liste)), t->classe_table}), true))
    return false;
  // Read before masquer_tables, which would otherwise make the window look hidden and leave it so
  // after the import.
  const bool visible = t->visible();
  masquer_tables();
  importer_liste(t, liste);
  if (visible) t->montrer();
  return true;
}

void importer_reserve_tous(TFicheEntites* t, bool demander) {
  // The import walks its own copy of the cells, held by a count for the whole run. The count is
  // released before the result is tested, so a refusal does not keep the list.
  Alo* liste = copylist(t->liste_reserve);
  incr_compte(liste);
  const bool fait = importertous(t, liste, demander);
  dereferencer(liste);
  if (!fait) return;
  fusionner_doublons_affiliations();
  t->vider_reserve();
  // In a team competition the fencers' reserve and the teams' reserve are emptied together.
  if (t->classe_table == sym("tireur") && est_par_equipes())
    if (TFicheEntites* te = fiche_table(sym("equipe"))) te->vider_reserve();
}

// Does nothing outside individual competitions, where the reserve therefore keeps entities already
// imported.
void retirer_de_reserve_deja_presents(TFicheEntites* t, bool rapport) {
  if (!est_individuelle()) return;
  int retires = 0;
  Alo* garde = nullptr;
  for (Alo* l = t->liste_reserve; l; l = cdr(l)) {
    Alo* e = car(l);
    if (dejaNomPrenomMemeAffil(t, e, 1, -1) > 0)
      ++retires;
    else
      garde = cons(e, garde);
  }
  // Nothing to remove: the reserve stays as it is and only the cells built here are freed, not the
  // entities they point to.
  if (retires == 0) {
    liberer_cellules(garde);
    return;
  }
  // cons built the kept list backwards: from A, B, C with B already present, garde is (C A), and
  // nreverse makes it (A C), the reserve's own order.
  affecter_liste(t->liste_reserve, nreverse(garde));
  if (rapport) information(message("entite_deja_table", {IntToEnt(retires)}));
}

// ---------------------------------------------------------------------------------------
// The reserve menu

void Charger1Click(TFicheEntites& t) {
  // Refusing to empty the reserve does not stop the loading: the file is still asked for.
  if (t.liste_reserve) {
    const int n = longueur(t.liste_reserve);
    if (question(
            message("entites_chargees",
                    {StrToChaine(libelle_classe(t.classe_table, std::to_string(n))), IntToEnt(n)}) +
                "\r" + message("suppress_x", {IntToEnt(n), t.classe_table}) + " ?",
            true))
      t.vider_reserve();
  }
  DemandeNomFichier d;
  d.titre = texte_maj("charger");
  d.dossier_initial = repertoire_base();
  d.filtre = "XML|*.xml|FFF et Clas (*.fff, *.txt)|*.fff;*.txt|tous|*.*";
  auto chemin = choisir_nom_fichier(d);
  if (chemin) importer_fichier(t.classe_table, *chemin);
}

void Vider1Click(TFicheEntites& t) { t.vider_reserve(); }

void effectif1Click(TFicheEntites& t) {
  const int n = longueur(t.liste_reserve);
  information(
      message("entites_chargees",
              {StrToChaine(libelle_classe(t.classe_table, std::to_string(n))), IntToEnt(n)}));
}

void importer1Click(TFicheEntites& t) {
  if (reserve_vide_signalee(&t)) return;
  // Imports one entity per turn until nothing is chosen, an import fails or the reserve runs out.
  for (;;) {
    Alo* choisi = nullptr;
    if (recherche_reserve()) {
      choisi = recherche_reserve()(t, "chercher_res");
    } else {
      // The two vectors are filled side by side, so the index chosen among the texts finds its
      // entity. They are rebuilt each turn because the pruning below may have shortened the
      // reserve.
      std::vector<std::string> textes;
      std::vector<Alo*> entites;
      for (Alo* l = t.liste_reserve; l; l = cdr(l)) {
        entites.push_back(car(l));
        textes.push_back(texte_affichage(car(l)));
      }
      auto i = choix_parmi(texte_maj("chercher_res"), textes, -1);
      if (i) choisi = entites[*i];
    }
    if (!choisi) return;
    Alo* e = importer_de_reserve(&t, choisi);
    if (!e) return;
    trier(t);
    fusionner_doublons_affiliations();
    retirer_de_reserve_deja_presents(&t, false);
    marquer_modification_fiche(&t, e);
    if (!t.liste_reserve) return;
  }
}

void importercertainsClick(TFicheEntites& t) {
  if (reserve_vide_signalee(&t)) return;
  Alo* liste = nullptr;
  const std::string titre = majuscule_initiale(texte("importer"));
  if (selection()) {
    liste = selection()(t, t.liste_reserve, titre);
  } else {
    // Without the multi-selection dialog: all of them or none.
    if (question(titre + " : " +
                     message("on_importe", {IntToEnt(longueur(t.liste_reserve)), t.classe_table}),
                 true))
      liste = copylist(t.liste_reserve);
  }
  if (!liste) return;
  // Held while it is walked, and released before the pruning replaces the reserve's list.
  incr_compte(liste);
  importer_liste(&t, liste);
  fusionner_doublons_affiliations();
  dereferencer(liste);
  retirer_de_reserve_deja_presents(&t, false);
}

void importertous1Click(TFicheEntites& t) { importer_reserve_tous(&t, true); }

void Classementdesnationsdelarserve1Click(TFicheEntites& t, const std::string& dossier) {
  if (estAuxiliaireOuDiapo()) return;
  std::vector<std::string> ordre;
  std::map<std::string, double> total;
  for (Alo* l = t.liste_reserve; l; l = cdr(l)) {
    Alo* e = car(l);
    const std::string n = AloToTexte(get_prop(e, sym("nation1")));
    // Remembers nations in order of first appearance. The stable sort keeps that order between
    // equal totals: A 10, B 25, A 15 gives 25 to both, and A is written first.
    if (!total.count(n)) ordre.push_back(n);
    total[n] += DecToReal(get_prop(e, sym("points")));
  }
  std::stable_sort(ordre.begin(), ordre.end(),
                   [&](const std::string& a, const std::string& b) { return total[a] > total[b]; });
  std::string texte_fichier;
  for (const std::string& n : ordre) {
    // The decimal exists only to get the program's own number format, and is freed at once.
    Alo* d = nouveau_decimal(total[n]);
    texte_fichier += n + "  " + AloToStr(d) + "\r\n";
    liberer(d);
  }
  if (!creer_repertoire_si_absent(dossier)) {
    attention(texte("pas_dossier") + " " + dossier);
    return;
  }
  const std::string fichier = chemin_dans(dossier, "ClasNatReserve.txt");
  if (!ecrire_fichier_dit(fichier, texte_fichier)) return;
  information(message("clasDans", {StrToChaine(fichier)}));
}

void NoSerieReserve1Click(TFicheEntites& t) {
  if (reserve_vide_signalee(&t)) return;
  if (!question(texte("NoSerieDeReserve"), false)) return;
  const bool vider = question(
      "Empty all the fencer numbers before\rOn vide tous les num\xE9ros de s\xE9rie avant", false);
  int ajout = 0;
  bool ok = false;
  lire_entier("Number to add to the fencer number\rNombre \xE0 ajouter au num\xE9ro de s\xE9rie",
              ajout, ok);
  // Cancelling here leaves every number untouched, even after agreeing to empty them, since the
  // emptying happens in the loop below.
  if (!ok) return;
  bool seulement_sans = false;
  // Asked only when the numbers are kept: once emptied, no entity has one left to protect.
  if (!vider)
    seulement_sans = question(
        "Only if the fencer has no number\rSeulement si le tireur n'a pas de num\xE9ro de s\xE9rie",
        true);
  const bool meme_nation = question(
      "Only if the fencer has the same country\rSeulement si le tireur a la m\xEAme nation", true);
  Symbole* serie = sym("serie");
  int n = 0;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    // Done before the search, so an entity with no match in the reserve ends without a number.
    if (vider) put_prop(e, nullptr, serie);
    if (get_prop(e, serie) && seulement_sans) continue;
    Alo* x = chercher_dans_reserve(&t, e, meme_nation);
    if (!x) continue;
    Alo* s = get_prop(x, serie);
    // The sum is made in 64 bits and capped at 9999: with 1000 to add, 120 gives 1120 and 9500
    // gives 9999. A match whose serie is not an integer also gives 9999.
    const int32_t v =
        est_entier(s) ? std::min<int64_t>(9999, static_cast<int64_t>(EntToInt(s)) + ajout) : 9999;
    put_prop(e, IntToEnt(v), serie);
    ++n;
  }
  // One stamp for the whole class and one full redraw replace the row-by-row marking used by the
  // imports.
  marquer_modification(t.classe_table, sym("tous"));
  t.afficher_tout();
  information(std::to_string(n) + " fencers changed / " + std::to_string(n) +
              " tireurs modifi\xE9s");
}

}  // namespace valdore
