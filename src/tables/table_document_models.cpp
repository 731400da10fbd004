/*
 * Prepares the model objects behind table documents: it checks which runs of tables can be shown,
 * fills the model's properties and hands the model to the document service. document_tableau
 * repairs the requested run, then builds at once for a slideshow or goes through
 * definir_modele_tableau, where an options dialog may come first. document_multi_affichage chooses
 * a shared model for a stored row and passes it to document_plusieurs_tableaux, which handles
 * several runs in one document. The steps communicate through the model's properties, and a shared
 * model keeps them between documents, so a value left from an earlier one has to be overwritten or
 * cleared.
 */
#include "tables/table_document_models.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/document_versions.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "services/document_services.h"
#include "tables/general_ranking.h"
#include "tables/table_documents.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

namespace {

Alo* liste_noms(const std::vector<Alo*>& v) { return TListToListe(v); }

// Table names are compared by address in this code, with == and std::find, so a name stored as
// text must become its symbol first. Nil stays nil and means no table given.
Alo* nom_de(Alo* v) {
  if (!v) return nullptr;
  if (est_symbole(v)) return v;
  return StrToSym(AloToTexte(v));
}

// The end of a run checked against its start: the start must be active; an end that is not
// the start or after it in its series becomes the next table (the start at the series' end).
bool corriger_course(Alo* m, Alo* cle_debut, Alo* cle_fin) {
  Alo* de = nom_de(get_prop(m, cle_debut));
  if (!de || !est_tableau_actif(de)) return false;
  Alo* a = nom_de(get_prop(m, cle_fin));
  const std::vector<Alo*> s = suite_depuis_tableau(de);
  if (!a || std::find(s.begin(), s.end(), a) == s.end()) {
    // Reached when the end is missing or lies before the start or in another series. Only a bad
    // start makes the function fail; a bad end is repaired and written back to the model.
    Alo* suivant = tableau_suivant(de);
    a = suivant ? suivant : de;
  }
  put_prop(m, a, cle_fin);
  return true;
}

void mauvais_modele() { attention(premiere_majuscule(texte("modele_tableaux_inadapte"))); }

std::vector<Alo*> course(Alo* de, Alo* a) { return suite_a_partir_de(de, a); }

}  // namespace

// Gives the smallest power of two not below n, so 5 goes 1, 2, 4, 8 and gives 8, and 1000 gives
// 1024. Anything up to 1 gives 1, and growth stops at 2 to the power 20.
int puissance_deux_matchs(int n) {
  int p = 1;
  while (p < n && p < (1 << 20)) p *= 2;
  return p;
}

// Narrows a run to its active tables, changing both arguments in place. Afterwards either both are
// nil or both name active tables. With four tables in a row of which only the middle two are
// active, the first and fourth become the second and third.
void borner_tableaux_actifs(Alo*& premier, Alo*& dernier) {
  if (!premier || !dernier || suite_du_nom_tableau(premier) != suite_du_nom_tableau(dernier)) {
    premier = dernier = nullptr;
    return;
  }
  while (premier && !est_tableau_actif(premier) && premier != dernier)
    premier = tableau_suivant(premier);
  // The loop above also stops on reaching the last table, active or not, or the end of the series,
  // so the result has to be tested again.
  if (!premier || !est_tableau_actif(premier)) {
    premier = dernier = nullptr;
    return;
  }
  Alo* fin = premier;
  for (Alo* t = premier; t && t != dernier;) {
    Alo* suivant = tableau_suivant_actif(t);
    if (!suivant) break;
    const std::vector<Alo*> s = suite_a_partir_de(premier, dernier);
    // The next active table may lie beyond the requested end; the run then stops at the last one
    // found within it.
    if (std::find(s.begin(), s.end(), suivant) == s.end()) break;
    fin = suivant;
    t = suivant;
  }
  dernier = fin;
}

void document_tableau(Alo* m) {
  if (!m) return;
  if (!corriger_course(m, sym("de"), sym("a"))) {
    mauvais_modele();
    return;
  }
  // The left run is optional, but naming either of its ends makes it subject to the same check; an
  // end without a start is refused.
  if ((get_prop(m, sym("nom_t1_gauche")) || get_prop(m, sym("nom_t2_gauche"))) &&
      !corriger_course(m, sym("nom_t1_gauche"), sym("nom_t2_gauche"))) {
    mauvais_modele();
    return;
  }
  const std::string champs =
      get_prop_entier(m, sym("lignes")) != 0 ? "champs_info_tab_et_clas" : "champs_info_tab";
  copier_formats_document(champs, "", "", m);
  // A slideshow is built directly, without the options dialog that definir_modele_tableau may
  // open.
  if (get_prop(m, sym("diaporama")))
    construire_document_tableau(m);
  else
    definir_modele_tableau(m);
}

void definir_modele_tableau(Alo* modele) {
  Alo* m = modele;
  if (!m) {
    m = modele_partage("modele_tableau");
    // The defaults are set on first use only, so that choices made later in the shared model are
    // kept for the next document.
    if (!get_prop(m, sym("initialise"))) {
      put_prop(m, sym_vrai(), sym("initialise"));
      put_prop(m, sym_vrai(), sym("avec_nom"));
      put_prop(m, IntToEnt(1), sym("piste"));
    }
  }
  DialoguesDocumentsTableaux& d = dialogues_documents_tableaux();
  // With no dialog installed the build goes on with the model as it is; a dialog that answers
  // false abandons it.
  if (d.options_tableau && !d.options_tableau(m)) return;
  copier_formats_document("champs_info_tab", "", "", m);
  construire_document_tableau(m);
}

// Returns false when nothing was produced. A refused run or a cancelled page question returns
// early without noting a failure; only an erreur_gene is recorded as one.
bool construire_document_tableau(Alo* m) {
  Alo* de = nom_de(get_prop(m, sym("de")));
  Alo* a = nom_de(get_prop(m, sym("a")));
  if (!de || !a || !est_tableau_actif(de) || !est_tableau_actif(a)) {
    mauvais_modele();
    return false;
  }
  try {
    // Both nil and the false symbol mean a document without referees.
    const bool arbitres =
        get_prop(m, sym("arbitre")) != nullptr && get_prop(m, sym("arbitre")) != sym_faux();
    const std::string champs =
        get_prop_entier(m, sym("lignes")) != 0 ? "champs_info_tab_et_clas" : "champs_info_tab";
    put_prop(m, get_prop(m, sym("arbitre")), sym("nomMatch"));
    int n = get_prop_entier(m, sym("NombreMatches"));
    // 0 means no limit was chosen. It becomes 4 in slideshow mode and 1000 otherwise, which the
    // rounding below turns into 1024.
    if (n == 0) n = mode_diapo() ? 4 : 1000;
    n = puissance_deux_matchs(std::max(1, n));
    put_prop(m, IntToEnt(n), sym("NombreMatches"));
    if (get_prop(m, sym("uneZone"))) {
      Symbole* s = nullptr;
      int taille = 0;
      decomposer_nom_tableau(de, s, taille);
      // A table of taille places has half as many matches, and each zone shows n of them: 64
      // places with n = 8 make 32 / 8 = 4 zones, offered as quarters. When n covers the whole
      // table the quotient is 1 or 0 and page 1 is used.
      const int zones = (taille / 2) / n;
      int page = get_prop_entier(m, sym("NumeroPage"));
      if (zones > 1) {
        const std::string libelle = zones == 2   ? texte("moitie")
                                    : zones == 4 ? texte("quart")
                                                 : "1/" + std::to_string(zones);
        // Page 0 means not chosen yet. Once answered, the number is stored in the model, so a
        // later build with the same model does not ask again.
        if (page == 0) {
          bool confirme = false;
          page = 1;
          lire_entier(message_args("numero_de_aff", {StrToChaine(libelle)}), page, confirme);
          if (!confirme) return false;
        }
        // The number may come from the user or from a build with more zones, so it is brought back
        // within 1 to zones.
        page = std::clamp(page, 1, zones);
      } else {
        page = 1;
      }
      put_prop(m, IntToEnt(page), sym("NumeroPage"));
      put_prop(m, sym_vrai(), sym("ZoneFixe"));
    } else {
      put_prop(m, nullptr, sym("premierMatch"));
      put_prop(m, nullptr, sym("ZoneFixe"));
    }
    // These are filled below only in some cases; without this reset the tables of a previous
    // document would show up again.
    for (const char* k :
         {"nomsTableauxGauche1", "nomsTableauxDessous1", "nomsTableauxDessousGauche1"})
      put_prop(m, nullptr, sym(k));
    // Neither a document with referees nor a run of a single table gets a table below it.
    if (!arbitres) {
      Alo* dessous = a == de ? nullptr : destination_battus_du_precedent(de, a);
      if (dessous) put_prop(m, liste1(dessous), sym("nomsTableauxDessous1"));
    }
    Alo* g1 = nom_de(get_prop(m, sym("nom_t1_gauche")));
    Alo* g2 = nom_de(get_prop(m, sym("nom_t2_gauche")));
    // avec_battus is tested first and so prevails over avec_gauche. It works without a left run,
    // the first table of the main run then standing on the left, whereas avec_gauche requires both
    // ends of one.
    if (get_prop(m, sym("avec_battus"))) {
      if (g1) {
        if (!g2 || !est_tableau_actif(g1) || !est_tableau_actif(g2)) {
          mauvais_modele();
          return false;
        }
        put_prop(m, liste_noms(course(g1, g2)), sym("nomsTableauxGauche1"));
        if (!arbitres && g1 != g2)
          if (Alo* dg = destination_battus_du_precedent(g1, g2))
            put_prop(m, liste1(dg), sym("nomsTableauxDessousGauche1"));
      } else {
        put_prop(m, liste1(de), sym("nomsTableauxGauche1"));
      }
      put_prop(m, g1 ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("avec_prem_tab_gauche"));
      put_prop(m, sym_vrai(), sym("tab_battus"));
    } else if (get_prop(m, sym("avec_gauche"))) {
      if (!g1 || !g2 || !est_tableau_actif(g1) || !est_tableau_actif(g2)) {
        mauvais_modele();
        return false;
      }
      put_prop(m, liste_noms(course(g1, g2)), sym("nomsTableauxGauche1"));
      put_prop(m, sym_vrai(), sym("avec_prem_tab_gauche"));
      put_prop(m, nullptr, sym("tab_battus"));
    }
    put_prop(m, liste_noms(course(de, a)), sym("lesNomstableaux1"));
    // Has to follow the storing of lesNomstableaux1, and precede the reading of lesTableaux1 for
    // the size.
    preparer_liste_tableaux_a_imprimer(m);
    Alo* premier = car(get_prop(m, sym("lesTableaux1")));
    put_prop(m, premier ? get_prop(premier, sym("taille")) : nullptr, sym("taille"));
    const std::string titre = premiere_majuscule(nom_phase_tableau(de));
    std::string sous_titre, code;
    VersionDocument version;
    // Outside this mode the subtitle and the form code stay empty and the version keeps its
    // default values.
    if (calculer_mode_FIE()) {
      const std::string genre = arbitres ? "Const" : "Resu";
      const char* cle_texte = arbitres ? "constitue" : "resultats";
      code = arbitres ? "FE_FIE_0009" : "FE_FIE_0010";
      sous_titre = titre + " (" + texte(cle_texte) + ")";
      // Versions are not managed for a table printed as part of a global document.
      if (!services_documents().document_global_en_cours()) {
        Alo* description = description_tableau_de(de);
        version = lire_version_document(genre, description);
        if (gerer_version_document(genre, description,
                                   (arbitres ? "TableauConst" : "TableauResu") + AloToStr(de),
                                   sous_titre, titre))
          rafraichir_grilles_formule("T");
        // Read again so that the document carries the version as it stands after
        // gerer_version_document.
        version = lire_version_document(genre, description);
      }
      if (seconde_langue_documents())
        sous_titre += "|" + titre + " (" + texte_seconde_langue(cle_texte) + ")";
    }
    put_prop(m, StrToChaine(sous_titre), sym("le_sous_titre"));
    put_prop(m, IntToEnt(version.numero), sym("NoVersion"));
    put_prop(m, nouveau_decimal(version.date), sym("DateVersion"));
    put_prop(m, nullptr, sym("legende"));
    put_prop(m, StrToChaine(code), sym("fe_fie"));
    put_prop(m, sym("tableau"), sym("type"));
    put_prop(m, table_competiteurs(), sym("classeDeBase"));
    put_prop(m, StrToSym(champs), sym("champs"));
    services_documents().document_new(m);
    noter_succes_document("tableau");
    return true;
  } catch (const erreur_gene& e) {
    noter_echec_document("tableau", e.what());
    return false;
  }
}

void document_plusieurs_tableaux(Alo* m) {
  if (!m) return;
  try {
    copier_formats_document("champs_info_tab", "", "", m);
    put_prop(m, IntToEnt(1000), sym("NombreMatches"));
    for (const char* k : {"avec_nom", "tab_battus", "avec_prem_tab_gauche"})
      put_prop(m, sym_vrai(), sym(k));
    int n = 0;
    // Each block is a pair of lists: the main run's two ends followed by the left run's two ends,
    // then the tables placed below each run. Block n goes into properties whose names end in n,
    // starting at 1, and an empty block still uses up its number.
    for (Alo* b = get_prop(m, sym("liste_tab_a_imp")); consp(b); b = cdr(b)) {
      ++n;
      Alo* runs = car(car(b));
      Alo* dessous = cadr(car(b));
      Alo* d1 = nom_de(nieme(runs, 0));
      Alo* a1 = nom_de(nieme(runs, 1));
      Alo* g1 = nom_de(nieme(runs, 2));
      Alo* g2 = nom_de(nieme(runs, 3));
      // Unlike document_tableau, which refuses an inactive start, this trims each run to its
      // active part and leaves it empty if there is none.
      borner_tableaux_actifs(d1, a1);
      borner_tableaux_actifs(g1, g2);
      Alo* td = nom_de(nieme(dessous, 0));
      Alo* tg = nom_de(nieme(dessous, 1));
      const std::string s = std::to_string(n);
      put_prop(m, d1 ? liste_noms(course(d1, a1)) : nullptr, StrToSym("lesNomstableaux" + s));
      put_prop(m, g1 ? liste_noms(course(g1, g2)) : nullptr, StrToSym("nomsTableauxGauche" + s));
      put_prop(m, td && est_tableau_actif(td) ? liste1(td) : nullptr,
               StrToSym("nomsTableauxDessous" + s));
      put_prop(m, tg && est_tableau_actif(tg) ? liste1(tg) : nullptr,
               StrToSym("nomsTableauxDessousGauche" + s));
    }
    // The size comes from the first block's first table, so an empty first block cancels the
    // document even if later blocks have tables. During a global document this happens without a
    // message.
    Alo* premier = car(get_prop(m, sym("lesNomstableaux1")));
    if (!premier) {
      if (!services_documents().document_global_en_cours()) attention(texte("erreur"));
      return;
    }
    put_prop(m, get_prop(description_tableau_de(premier), sym("taille")), sym("taille"));
    preparer_liste_tableaux_a_imprimer(m);
    put_prop(m, StrToChaine(calculer_mode_FIE() ? "FE_FIE_0010" : ""), sym("fe_fie"));
    put_prop(m, StrToChaine(""), sym("le_sous_titre"));
    put_prop(m, IntToEnt(0), sym("NoVersion"));
    put_prop(m, nouveau_decimal(0), sym("DateVersion"));
    put_prop(m, nullptr, sym("legende"));
    put_prop(m, sym("tableau"), sym("type"));
    put_prop(m, table_competiteurs(), sym("classeDeBase"));
    put_prop(m, sym("champs_info_tab"), sym("champs"));
    services_documents().document_new(m);
    noter_succes_document("tableau");
  } catch (const erreur_gene& e) {
    noter_echec_document("tableau", e.what());
  }
}

void document_multi_affichage(int ligne) {
  // The row among the table's rows as the formula loaded them (the rows of a table that no
  // window shows have no row order of their own).
  Alo* lignes = ligne > 0 ? liste_entites(sym("multi_affichage")) : nullptr;
  // ligne counts from 1, nieme from 0. The row must be taken before the list's cells are freed.
  Alo* row = nieme(lignes, ligne - 1);
  liberer_cellules(lignes);
  if (!row) return;
  Alo* blocs = get_prop(row, sym("liste_tab_a_imp"));
  int colonnes = 0;
  for (Alo* b = blocs; consp(b); b = cdr(b)) {
    Alo* runs = car(car(b));
    Alo* d = nom_de(nieme(runs, 0));
    Alo* a = nom_de(nieme(runs, 1));
    const int c = d && a ? static_cast<int>(course(d, a).size()) : 0;
    // Each block needs one column more than its run has tables. A run of 3 counts 4 and keeps the
    // normal model; a run of 4 counts 5 and switches to the narrow one. The widest block decides.
    colonnes = std::max(colonnes, c + 1);
  }
  Alo* m = modele_partage(colonnes > 4 ? "modele_multi_tableau_etroit" : "modele_multi_tableau");
  // The model receives a copy, so its list does not share its top-level cells with the stored row.
  put_prop(m, consp(blocs) ? copylist(blocs) : nullptr, sym("liste_tab_a_imp"));
  document_plusieurs_tableaux(m);
}

}  // namespace valdore
