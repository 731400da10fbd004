/*
 * Builds the HTML pages of entity lists and rankings. Each page writer collects or computes its
 * entities, composes a title and hands both to liste_html, which adjusts the columns, writes head,
 * table and foot into one string and saves it when asked. page_protegee wraps those writers: it
 * sets the documents language, turns an exception into an empty page and frees the entity list.
 * The pages read properties kept on the entities themselves, above all rang, so ranks must be
 * loaded and shifted before liste_html runs; it clears them when it ends.
 */
#include "web/list_pages.h"

#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/competitor_status.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/provisional_ranking.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "tables/general_ranking.h"
#include "web/xhtml_pages.h"

#include <vector>

namespace valdore {

namespace {

const char* const ROUGE_PROVISOIRE = "rgb(153, 0, 0)";

// The field list adjusted to the affiliation kind and the status column (a new list).
Alo* champs_ajustes(Alo* champs, bool avec_statut) {
  // The vector v is a copy, so the class's own field list stays as it was; the result is a new
  // list, which liste_html frees.
  const std::string genre = genre_affiliation_html();
  std::vector<Alo*> v;
  for (Alo* c = champs; consp(c); c = cdr(c)) v.push_back(car(c));
  auto oter = [&](const char* nom) {
    std::vector<Alo*> r;
    for (Alo* c : v)
      if (c != sym(nom)) r.push_back(c);
    v = r;
  };
  if (genre == "club") {
    oter("nation1");
  } else {
    // Outside the club kind the club column goes, and nation1 gives its place to the field of the
    // kind. With "ligue", (rang nom nation1 club1) becomes (rang nom ligue1); a kind not listed
    // here leaves nation1 as it is.
    oter("club1");
    const char* remplacant = genre == "ligue"    ? "ligue1"
                             : genre == "cid"    ? "cid"
                             : genre == "region" ? "region"
                                                 : nullptr;
    if (remplacant) {
      size_t i = 0;
      while (i < v.size() && v[i] != sym("nation1")) ++i;
      if (i == v.size() || i == 0)
        v.push_back(sym(remplacant));
      else
        v[i] = sym(remplacant);
    }
  }
  if (!avec_statut) oter("statut_clas");
  return TListToListe(v);
}

bool contient_champ(Alo* champs, const char* nom) { return memq(sym(nom), champs) != nullptr; }

// Covers the fields that champs_ajustes may put in as well as nation1 and club1, so a replaced
// column is still written as an affiliation.
bool est_affiliation(Alo* champ) {
  for (const char* n : {"nation1", "club1", "ligue1", "cid", "region"})
    if (champ == sym(n)) return true;
  return false;
}

// The column label of a field, by the description of the table's class (when installed).
std::string libelle_colonne(const DescriptionClasse* d, Alo* champ, Alo* premiere) {
  // The three replacement fields of champs_ajustes have labels of their own; any other field takes
  // the label key of its description, or its own name when the class has no description of it.
  std::string t;
  if (champ == sym("ligue1")) {
    t = libelle_classe(sym("ligue"), "0");
  } else if (champ == sym("cid")) {
    t = "CID";
  } else if (champ == sym("region")) {
    t = texte("region");
  } else {
    const DescriptionChamp* c = d ? d->champ(champ) : nullptr;
    // The first entity alone decides the form of the heading: one integer value there gives the
    // whole column the short label.
    Alo* k = c ? c->cle_libelle() : champ;
    // An integer column takes the key's short form (key + "%") when there is one.
    t = est_entier(get_prop(premiere, champ)) ? message_cle_alo(k) : message(AloToTexte(k));
  }
  return echapper_html(majuscule_initiale(t));
}

// The row colour of an entity: medals by rank, then by qualification group, then by the
// provisional group. Which of those fields the table shows is read once for the table.
struct CouleursLignes {
  // The flags are tested in a fixed order by couleur: medals win over groupe, groupe over
  // groupe_g, and a table with none of them leaves its rows uncoloured. Medals need both the medal
  // mode and a rang column.
  CouleursLignes(Alo* champs, int mode)
      : medailles(mode == couleur_medailles && contient_champ(champs, "rang")),
        groupe(contient_champ(champs, "groupe")),
        groupe_g(contient_champ(champs, "groupeG")) {}
  const char* couleur(Alo* e) const {
    // Static, so that the symbols are looked up for the first row coloured and not again for each
    // row of a long ranking.
    static const struct {
      Symbole *rang = sym("rang"), *groupe = sym("groupe"), *groupe_g = sym("groupeG");
      Symbole* qualifies[4] = {sym("qualifie"), sym("exempte"), sym("qualifie1"), sym("exempte1")};
    } k;
    if (medailles) {
      // Every value other than 1, 2 and 3 falls to the default, so no row goes uncoloured in this
      // mode. The rank read is the shifted one: a general ranking that starts at 33 has no medal
      // row.
      switch (get_prop_entier(e, k.rang)) {
        case 1:
          return " bgcolor=\"#F7F74C\"";
        case 2:
          return " bgcolor=\"#C3C3C3\"";
        case 3:
          return " bgcolor=\"#B58231\"";
        default:
          return " bgcolor=\"#FFCCCC\"";
      }
    }
    if (groupe) {
      Alo* g = get_prop(e, k.groupe);
      for (Symbole* q : k.qualifies)
        if (g == q) return " bgcolor=\"#CCFFCC\"";
      return " bgcolor=\"#FFCCCC\"";
    }
    if (groupe_g) {
      // Marks from -1 to 1 stay uncoloured: 2 gives green, -2 gives pink, 1 gives nothing. A mark
      // that is not an integer gets no colour either.
      Alo* g = get_prop(e, k.groupe_g);
      if (est_entier(g) && EntToInt(g) >= 2) return " bgcolor=\"#CCFFCC\"";
      if (est_entier(g) && EntToInt(g) < -1) return " bgcolor=\"#FFCCCC\"";
    }
    return "";
  }
  bool medailles, groupe, groupe_g;
};

// What the rows of a table need of one column, found once for the table.
struct ColonneHtml {
  Alo* champ = nullptr;
  Alo* description = nullptr;  // the field's description in the table's class
  Alo* regle = nullptr;        // its computing rule
  // Set once per column by tableau_liste. ecrire_cellule tests the first four to choose how the
  // value becomes text; nom marks the cell that receives the members of a team.
  bool affiliation = false, enumere = false, groupe_g = false, statut = false, nom = false;
};

// One cell's text, escaped, written on at the end of the page, from the field's value `v`; the
// affiliation by the pages' kind `genre`.
void ecrire_cellule(std::string& r, Alo* e, const ColonneHtml& c, Alo* v, bool web,
                    const std::string& genre) {
  static Symbole* const exempte1 = sym("exempte1");
  // The affiliation is written straight into r from the entity, so v plays no part and the caller
  // passes null for it.
  if (c.affiliation) {
    ajouter_affiliation_html(r, e, web, genre);
    return;
  }
  std::string t;
  // An integer mark has its text made by texte_marque_groupe; a mark of another type is looked up
  // as a text key. A null value leaves the cell empty.
  if (c.groupe_g) {
    if (est_entier(v))
      t = texte_marque_groupe(EntToInt(v));
    else if (v)
      t = texte(AloToTexte(v));
  } else if (c.statut) {
    if (v) t = texte(AloToTexte(v));
  } else if (v && (c.enumere || v == exempte1)) {
    // The text agrees with the entity's gender, and a final 1 in it is dropped before display. The
    // test on exempte1 in the condition lets that value through even when the column is not of an
    // enumerated type.
    t = texte_accorde(AloToTexte(v), marque_genre(e));
    if (!t.empty() && t.back() == '1') t.pop_back();
  } else if (v) {
    t = AloToTexte(v);
  }
  ajouter_echappe_html(r, t);
}

// The members of a team, each on a line of its own under its name.
void lignes_membres(Alo* equipe, std::string& r) {
  ComptesEquipe comptes;
  // The cells of this list are freed after the loop, so a return added inside the loop would leak
  // them.
  Alo* membres = controle_equipe(equipe, true, false, comptes, 0);
  for (Alo* m = membres; consp(m); m = cdr(m)) {
    r += "<br />&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    r += echapper_html(nom_prenom_texte(car(m)));
    r += "&nbsp;";
  }
  liberer_cellules(membres);
}

// The table of the page, written on at the end of `r` (one buffer for the whole page; the
// class description is read once per column, not once per cell).
void tableau_liste(std::string& r, Alo* champs, Alo* entites, Alo* classe, bool web,
                   bool membres_equipe, int mode, const std::string& h3) {
  // Whatever depends on the column and not on the row is worked out in this first pass, in the
  // order of champs. The headings and the rows then walk the same vector, which keeps them in
  // step.
  std::vector<ColonneHtml> colonnes;
  // Empty when the class is not installed: the columns are then not recognised as enumerated, and
  // their labels fall back on the field names.
  const std::optional<DescriptionClasse> d = classe_installee(classe);
  {
    for (Alo* c = champs; consp(c); c = cdr(c)) {
      ColonneHtml k;
      k.champ = car(c);
      k.affiliation = est_affiliation(k.champ);
      k.description = description_champ(classe, k.champ);
      k.regle = regle_decrite(k.description);
      const DescriptionChamp* dc = d ? d->champ(k.champ) : nullptr;
      k.enumere = dc && est_type_enumere(dc->type());
      k.groupe_g = k.champ == sym("groupeG");
      k.statut = k.champ == sym("statut_clas");
      k.nom = k.champ == sym_nom();
      colonnes.push_back(k);
    }
  }
  const std::string genre = genre_affiliation_html();
  // Example for the reservation below: 100 rows of 4 columns ask for 256 + 100 * (64 + 4 * 64) =
  // 32256 bytes beyond what the page already holds.
  const size_t n_lignes = static_cast<size_t>(longueur(entites));
  // Room enough that the page is never copied as it grows (pages not written to cost no
  // memory): a row of a general ranking takes some 225 bytes for four columns.
  r.reserve(r.size() + 256 + n_lignes * (64 + colonnes.size() * 64));
  // The table is opened here but not closed: liste_html adds the closing tag after this function
  // returns, then the foot.
  r += "<table class=\"liste\" summary=\"";
  r += echapper_html(h3);
  r += "\">";
  r += CRLF;
  r += "<tr>";
  r += CRLF;
  // Null for an empty list. The heading row is written all the same, so a page without entities
  // shows the headings and no other row.
  Alo* premiere = consp(entites) ? car(entites) : nullptr;
  bool premier = true;
  for (const ColonneHtml& c : colonnes) {
    r += premier ? "  <th class=\"HGBD\">&nbsp;" : "  <th class=\"HBD\">&nbsp;";
    r += libelle_colonne(d ? &*d : nullptr, c.champ, premiere);
    r += "&nbsp;</th>";
    r += CRLF;
    premier = false;
  }
  r += "</tr>";
  r += CRLF;
  const CouleursLignes couleurs(champs, mode);
  for (Alo* l = entites; consp(l); l = cdr(l)) {
    Alo* e = car(l);
    r += "<tr";
    r += couleurs.couleur(e);
    r += ">";
    r += CRLF;
    premier = true;
    // The rule found for a column belongs to classe, so it is applied only to an object of that
    // very class. An entity of another class, or a field that is not a symbol, goes through the
    // general computation.
    const bool de_la_classe = est_objet(e) && get_prop(e, sym_classe()) == classe;
    auto valeur = [&](const ColonneHtml& c) {
      return de_la_classe && est_symbole(c.champ)
                 ? valeur_selon_regle(c.regle, e, static_cast<Symbole*>(c.champ))
                 : valeur_champ_calculee(e, c.champ);
    };
    for (const ColonneHtml& c : colonnes) {
      // An affiliation cell is written from the entity, so its value is not needed here. It is
      // computed a few lines below just to learn whether the cell must be aligned as a number.
      Alo* v = c.affiliation ? nullptr : valeur(c);
      r += premier ? "  <td class=\"GBD\"" : "  <td class=\"BD\"";
      premier = false;
      if (c.groupe_g)
        r += " align=\"center\"";
      else if (est_entier(c.affiliation ? valeur(c) : v))
        r += " align=\"right\"";
      r += ">&nbsp;";
      // The size before the cell tells whether ecrire_cellule wrote anything: members are listed
      // under a name that is there, not in an empty cell.
      const size_t debut = r.size();
      ecrire_cellule(r, e, c, v, web, genre);
      if (membres_equipe && c.nom && r.size() > debut) lignes_membres(e, r);
      r += "&nbsp;</td>";
      r += CRLF;
    }
    r += "</tr>";
    r += CRLF;
  }
}

// The competitors' count text ("il y a 12 tireurs").
std::string il_y_a(int n) { return message_nombre("il_y_a", table_competiteurs(), n, nullptr); }

// With two rounds of pools, the title of round 2 gains " #2"; with a single round it is left
// alone.
std::string numero_tour(const std::string& titre, int tour) {
  return nb_tours_poules() > 1 ? titre + " #" + std::to_string(tour) : titre;
}

// The list remains a property of the class: champs_ajustes works on a copy, and the writers must
// not free it.
Alo* champs_web(Alo* classe, const char* cle_champs) { return get_prop(classe, sym(cle_champs)); }

// The place comes first in the note because one page can fail either in its writer or in
// liste_html, which catches its own exceptions.
void signaler_echec(const char* ou, const std::exception& e) {
  noter_exception_avalee(std::string(ou) + ": " + e.what());
}

// Runs a page writer under the documents language: a failure leaves the page empty; the
// writer's list of entities is freed after.
template <class Faire>
bool page_protegee(const char* ou, std::string& texte_page, Alo*& entites, Faire faire) {
  // entites is a reference because faire fills it after this call has begun: the release below
  // then sees the list as it stands at the end, even when faire threw halfway.
  texte_page.clear();
  try {
    // Declared inside the try block, so its destructor has run before a failure is noted and
    // before the cells are freed.
    LangueDocumentsPages langue;
    faire();
  } catch (const std::exception& e) {
    signaler_echec(ou, e);
    texte_page.clear();
  }
  liberer_cellules(entites);
  // An early return inside faire also ends up here. The result depends on the text alone, so a
  // writer reports that there is no page by leaving the text empty.
  return !texte_page.empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------

void decaler_rangs(Alo* entites, int decalage) {
  if (decalage == 0) return;
  for (Alo* c = entites; consp(c); c = cdr(c)) {
    // The rank is changed on the entity, not in the list, so a second call would shift it again.
    // With a first rank of 33 the shift is 32, and rank 1 becomes 33. An entity without an integer
    // rank is passed over.
    Alo* r = get_prop(car(c), sym("rang"));
    if (est_entier(r)) put_prop(car(c), IntToEnt(EntToInt(r) + decalage), sym("rang"));
  }
}

bool liste_html(bool ecrire, const std::string& chemin, char marqueur, std::string& texte_page,
                bool avec_statut, bool membres_equipe, bool web, int mode_couleur,
                const std::string& h4, const std::string& h3, Alo* champs, Alo* entites,
                Alo* classe) {
  texte_page.clear();
  Alo* colonnes = champs_ajustes(champs, avec_statut);
  try {
    // The conversion must come before tableau_liste, whose cells and row colours read these same
    // properties. A competition whose type_rep_statut is abandon goes without it.
    if (get_prop(competition_courante(), sym("type_rep_statut")) != sym("abandon")) {
      static const std::vector<Symbole*> convertis = {sym("statut_clas"), sym("vic_match"),
                                                      sym("groupe")};
      convertir_attributs(entites, convertis);
    }
    copier_feuilles_style(chemin);
    LangueDocumentsPages langue;
    const bool provisoire = mode_couleur == couleur_provisoire;
    // The page grows in the local r and reaches texte_page by the move further down, once it is
    // complete.
    std::string r =
        entete_page_html(marqueur, chemin, h3, web, provisoire ? ROUGE_PROVISOIRE : "", h4) + CRLF;
    if (provisoire)
      r += std::string("<p><span style=\"color: ") + ROUGE_PROVISOIRE + ";\"><small><i>" +
           echapper_html(texte("qualifie1%") + "++ = " + texte("qual_probable")) + " &nbsp; " +
           echapper_html(texte("elimine1%") + "-- = " + texte("elim_probable")) +
           "</i></small></span></p>" + CRLF;
    tableau_liste(r, colonnes, entites, classe, web, membres_equipe, mode_couleur, h3);
    r += "</table>";
    r += CRLF;
    r += pied_html(dossier_de(chemin), marqueur);
    r += CRLF;
    texte_page = std::move(r);
    // A page that could not be saved counts as no page: emptying the text makes the function
    // return false, as after an exception.
    if (ecrire && !ecrire_page_html(chemin, texte_page)) texte_page.clear();
  } catch (const std::exception& e) {
    signaler_echec("liste_html", e);
    texte_page.clear();
  }
  liberer_cellules(colonnes);
  // Placed after the try block so that it runs on success and on failure alike, and after the
  // table, which reads rang for its cells and colours. Ranks must be loaded again before another
  // ranking page is written.
  raz_rangs_entites();
  return !texte_page.empty();
}

bool liste_en_html(Alo* classe, const std::string& chemin, bool web, std::string& titre,
                   std::string& texte_page) {
  Alo* entites = nullptr;
  return page_protegee("liste_en_html", texte_page, entites, [&] {
    titre = majuscule_initiale(libelle_classe(classe, "+"));
    entites = entites_presentes(classe);
    const bool competiteurs = classe == table_competiteurs();
    // When the class has no such order, the entities stay as entites_presentes gave them. A sorted
    // list takes the place of the first one in entites, which page_protegee frees.
    Alo* ordre = ordre_de_classe(classe, sym(competiteurs ? "ordre_serie" : "ordre_structure"));
    if (ordre) entites = trier_selon_ordre(ordre, entites);
    const int n = longueur(entites);
    Alo* etat = etat_courant();
    std::string h3 = titre + " (" + std::to_string(n) + ")";
    // Once the state has left debut, the heading also says "present", in the gender of the class:
    // with 45 entities, "title (45)" becomes "title (present - 45)". The titre given to the caller
    // has no count.
    if (etat && etat != sym("debut")) {
      const std::string marque = get_prop(classe, sym("genre")) == sym("feminin") ? "(f+)" : "(m+)";
      h3 = titre + " (" + texte_accorde("present", marque) + " - " + std::to_string(n) + ")";
    }
    // The first argument is ecrire: the local mode saves the file, the web mode just returns the
    // text.
    liste_html(!web, chemin, 'F', texte_page, false, classe == sym("equipe"), web, couleur_aucune,
               "", h3, champs_web(classe, "champs_doc_web"), entites, classe);
  });
}

bool liste_doc_web(const std::string& chemin, const std::string& titre, Alo* arbitres, bool web,
                   std::string& texte_page) {
  Alo* classe = sym("arbitre");
  // A copy, because page_protegee frees the cells of the list it is given while arbitres belongs
  // to the caller.
  Alo* tries = copylist(arbitres);
  return page_protegee("liste_doc_web", texte_page, tries, [&] {
    if (Alo* ordre = ordre_de_classe(classe, sym("ordre_alpha")))
      tries = trier_selon_ordre(ordre, tries);
    liste_html(true, chemin, 'F', texte_page, false, false, web, couleur_aucune, "", titre,
               champs_web(classe, "champs_doc_web"), tries, classe);
  });
}

bool exemptes_en_html(const std::string& chemin, int tour, bool web, std::string& titre,
                      std::string& texte_page) {
  Alo* entites = nullptr;
  return page_protegee("exemptes_en_html", texte_page, entites, [&] {
    entites = entites_du_classement('X', tour);
    const std::string t = numero_tour(texte_maj("exemptes"), tour);
    Alo* classe = table_competiteurs();
    liste_html(!web, chemin, 'F', texte_page, false, false, web, couleur_aucune, "", t,
               champs_web(classe, "champs_doc_web"), entites, classe);
    titre = t;
    // In the web mode a round without exempted fencers keeps its title and a page with headings
    // and no rows. The local mode takes back both, so the function returns false.
    if (!web && (!consp(entites) || texte_page.empty())) {
      titre.clear();
      texte_page.clear();
    }
  });
}

bool classement_poules_en_html(char genre, const std::string& chemin, int tour, std::string& titre,
                               std::string& texte_page, bool web) {
  // This value stays when the provisional page is made, since classement_provisoire_en_html has no
  // title to hand back.
  titre = "-";
  Alo* entites = nullptr;
  return page_protegee("classement_poules_en_html", texte_page, entites, [&] {
    Alo *phase, *etape;
    int courant;
    etat_formule(phase, etape, courant);
    // Pools being fenced have no settled ranking yet, hence the provisional one. Another round
    // than the current one, a round still in constitution, or kind F goes on to
    // entites_du_classement below.
    if (phase == sym("poules") && etape != sym("constitution") && tour == courant && genre != 'F') {
      // The inner writer has its own page_protegee and its own list, and fills the same
      // texte_page; entites stays null at this level.
      if (!mode_auxiliaire() && !ouvert_internet())
        classement_provisoire_en_html(chemin, web, texte_page);
      else
        titre.clear();
      return;
    }
    entites = entites_du_classement(genre, tour);
    if (!consp(entites)) {
      titre.clear();
      return;
    }
    std::string t = titre_classement(genre);
    // Kind F keeps the bare title; the other kinds add the round number and the count of
    // competitors.
    if (genre != 'F')
      t +=
          ", " + message_args("tour_no", {IntToEnt(tour)}) + " (" + il_y_a(longueur(entites)) + ")";
    std::string h4;
    // One heading at most is shown: the last round by level takes precedence over the special
    // ranking.
    if (est_dernier_tour_par_niveau(tour))
      h4 = texte_dernier_tour_par_niveau();
    else if (get_prop(tour_de_poules_no(tour), sym("classement_special")) == sym("rangPoule"))
      h4 = texte("clas_special");
    titre = t.empty() ? "-" : t;
    Alo* classe = table_competiteurs();
    liste_html(!web, chemin, 'F', texte_page, false, false, web, couleur_aucune, h4, t,
               champs_web(classe, "champs_clas_pou_web"), entites, classe);
  });
}

bool classement_provisoire_en_html(const std::string& chemin, bool web, std::string& texte_page) {
  Alo* entites = nullptr;
  return page_protegee("classement_provisoire_en_html", texte_page, entites, [&] {
    int dans_poules = 0, lignes = 0;
    // Must come before the title is composed: the call fills both counters by reference, and the
    // title shows lignes.
    entites = classement_provisoire(dans_poules, lignes);
    const std::string t = texte_maj("clasmt_prov") + ", " +
                          message_args("tour_no", {IntToEnt(tour_courant())}) + " (" +
                          il_y_a(lignes) + ")";
    Alo* classe = table_competiteurs();
    liste_html(!web, chemin, 'E', texte_page, false, false, web, couleur_provisoire, "", t,
               champs_web(classe, "champs_clas_prov_web"), entites, classe);
  });
}

bool classement_general_en_html(const std::string& chemin, int premier_rang, bool web,
                                std::string& titre, std::string& texte_page) {
  Alo* entites = nullptr;
  return page_protegee("classement_general_en_html", texte_page, entites, [&] {
    entites = liste_par_rangs(get_fic_clas("clas_gene.txt"));
    // One competitor with a status is enough to keep the column; otherwise champs_ajustes drops
    // statut_clas. The property is read here before liste_html converts it.
    bool avec_statut = false;
    for (Alo* c = entites; consp(c); c = cdr(c))
      if (statut_court(get_prop(car(c), sym("statut_clas")))) avec_statut = true;
    decaler_rangs(entites, premier_rang - 1);
    const std::string t = texte_maj("clas_gene") + " (" + il_y_a(longueur(entites)) + ")";
    // The page stays marked as changing until the state of the competition is termine.
    const char marqueur = etat_courant() == sym("termine") ? 'F' : 'E';
    Alo* classe = table_competiteurs();
    liste_html(!web, chemin, marqueur, texte_page, avec_statut, classe == sym("equipe"), web,
               couleur_medailles, "", t, champs_web(classe, "champs_clas_web"), entites, classe);
    // The caller's title goes without the count that the page heading shows.
    titre = texte_maj("clas_gene");
    raz_c5();
  });
}

}  // namespace valdore
