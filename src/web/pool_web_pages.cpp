/*
 * Renders a round's pools as HTML tables appended to one growing string. The page function puts a
 * header and footer round the pools, numbered from 1, and either writes the page to a path or
 * returns its text; a single pool can also be had without that wrapping. Symbols, labels and grid
 * letters are gathered once and passed down to the row writers. Each row joins three parallel
 * lists: the fencers, the result grid and the ranking rows. Exceptions raised while a page is
 * built are noted and swallowed, and the caller sees an empty title.
 */
#include "web/pool_web_pages.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_entry.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "web/xhtml_pages.h"

namespace valdore {

namespace {

// The caption of a pool and its details (time, piste, referees once shown), both escaped.
struct LegendePoule {
  std::string titre, details;
};

// Each detail brings its own leading " - ", so the text can follow the title directly and an
// absent time or piste leaves no stray separator. Without arbitres the function returns before
// reading the referees.
LegendePoule legende_poule(Alo* p, int numero, bool arbitres) {
  LegendePoule l;
  l.titre = echapper_html(majuscule_initiale(message_args("poule_no", {IntToEnt(numero)})));
  const std::string heure = moment_hhmm(get_prop(p, sym("heure")));
  if (!heure.empty()) l.details += " - " + heure;
  const std::string piste = trim_espaces(get_prop_texte(p, sym("piste_no")));
  if (!piste.empty()) {
    const std::string libelle = libelle_piste(piste);
    if (!libelle.empty()) l.details += " - " + echapper_html(libelle);
  }
  if (!arbitres) return l;
  bool premier = true;
  for (Alo* a = get_prop(p, sym("arbitre")); consp(a); a = cdr(a), premier = false) {
    l.details += premier ? " - " + echapper_html(texte_maj("arbitre")) + " : " : ", ";
    l.details += texte_affiliation_html(car(a), false, false);
  }
  return l;
}

// H appears only in the first row and G only in the first column: cell (1,1) gets HGBD, (1,3) HBD,
// (3,1) GBD and (2,3) BD.
const char* classe_case_poule(int i, int j) {
  if (i == 1) return j == 1 ? " class=\"HGBD\"" : " class=\"HBD\"";
  return j == 1 ? " class=\"GBD\"" : " class=\"BD\"";
}

// The line break comes before the text, so a caller can go on appending to the same line with +=.
void ligne(std::string& r, std::string_view texte) {
  r += CRLF;
  r += texte;
}

// What every pool of a page shares: the symbols read, the affiliation kind, the grid's
// letters and the texts of the table head, taken once for the page.
struct ContextePoules {
  Symbole *feuille = sym("les_tir_feuille"), *scores = sym("scores");
  // Same order as vic, indice and td in the table head; changing one side alone would put values
  // under the wrong title.
  Symbole* colonnes[3] = {sym("vic_match"), sym("indice"), sym("td")};
  std::string genre = genre_affiliation_html();
  LettresGrille lettres = lettres_grille();
  std::string vic = echapper_html(texte("vic_match%")), indice = echapper_html(texte_maj("indice")),
              td = echapper_html(texte("td%"));
};

// The header of the pool's table: its columns and its title row.
void entete_table_poule(std::string& r, const std::string& titre, int n, const ContextePoules& k) {
  // The columns declared here, the title row and ligne_tireur must agree: three, then n for the
  // grid, one spacer and three results, so a pool of 7 has 14.
  ligne(r, "<table class=\"poule\" summary=\"");
  r += titre;
  r += "\">";
  ligne(r, "<col />");
  ligne(r, "<col />");
  ligne(r, "<col width=\"15\" />");
  for (int j = 0; j < n; ++j) ligne(r, "<col width=\"30\" align=\"center\" bgcolor=\"#CCFFCC\" />");
  ligne(r, "<col width=\"15\" />");
  ligne(r, "<col width=\"80\" align=\"center\" />");
  ligne(r, "<col width=\"60\" align=\"center\" />");
  ligne(r, "<col width=\"50\" align=\"center\" />");
  ligne(r, "<tr>");
  ligne(r, "<th><b>&nbsp;");
  r += titre;
  r += "&nbsp;</b></th>";
  ligne(r, "  <th></th>");
  ligne(r, "  <th></th>");
  for (int j = 0; j < n; ++j) ligne(r, "  <th bgcolor=\"#FFFFFF\"></th>");
  ligne(r, "  <th></th>");
  for (const std::string* t : {&k.vic, &k.indice, &k.td}) {
    ligne(r, "  <th>");
    r += *t;
    r += "</th>";
  }
  ligne(r, "</tr>");
}

// A grid cell's text: "&nbsp;" when blank.
void texte_case_poule(std::string& r, Alo* cellule, const LettresGrille& lettres) {
  const std::string s = texte_cellule(cellule, lettres);
  if (trim_espaces(s).empty())
    r += "&nbsp;";
  else
    ajouter_echappe_html(r, s);
}

// The row of the fencer i (from 1): name, affiliation, the grid's cells, then the ranking
// row's victories ratio, index and touches given.
void ligne_tireur(std::string& r, Alo* tireur, int i, int n, Alo* rangee, Alo* scores, bool web,
                  const ContextePoules& k) {
  ligne(r, "<tr>");
  ligne(r, "  <td>");
  ajouter_echappe_html(r, nom_prenom_texte(tireur));
  r += "</td>";
  ligne(r, "  <td>");
  ajouter_affiliation_html(r, tireur, web, k.genre);
  r += "</td>";
  ligne(r, "  <td></td>");
  Alo* c = rangee;
  // The list moves on at the diagonal too, so the grid row needs an element there; once it runs
  // out, the remaining cells become "&nbsp;".
  for (int j = 1; j <= n; ++j, c = consp(c) ? cdr(c) : nullptr) {
    ligne(r, "  <td");
    r += classe_case_poule(i, j);
    if (j == i) {
      r += " bgcolor=\"#CCCCCC\">&nbsp;";
    } else {
      r += '>';
      if (consp(c))
        texte_case_poule(r, car(c), k.lettres);
      else
        r += "&nbsp;";
    }
    r += "</td>";
  }
  ligne(r, "  <td></td>");
  // Must come before the loop, because the columns are read from the fencer, not from the ranking
  // row. Without a ranking row the three cells stay empty.
  if (scores) copier_ligne_classement(scores);
  for (Symbole* colonne : k.colonnes) {
    ligne(r, "  <td>");
    if (scores) ajouter_echappe_html(r, AloToTexte(get_prop(tireur, colonne)));
    r += "</td>";
  }
  ligne(r, "</tr>");
}

// The text of one pool appended to the page.
void ajouter_poule_html(std::string& r, int tour, int numero, bool web, const ContextePoules& k) {
  Alo* p = get_poule(tour, numero, "UnePouleEnHTML");
  // A missing pool is an error, not a skipped table: an exception raised here makes poules_en_html
  // discard the whole page.
  if (!p) erreur("UnePouleEnHTML: " + std::to_string(tour) + "/" + std::to_string(numero));
  if (numero != 1) r += "<p><small>&nbsp;</small></p>";
  const bool arbitres = options_pages_web().arbitres_toujours || est_poule_commencee(p);
  const LegendePoule l = legende_poule(p, numero, arbitres);
  std::string titre = l.titre;
  // Referees carry affiliation HTML, so they go in a paragraph above the table; the title, reused
  // inside the summary attribute, takes the details only when referees are left out.
  if (arbitres && !l.details.empty()) {
    r += "<p>";
    r += l.titre;
    r += l.details;
    r += "</p>";
  } else {
    titre += l.details;
  }
  Alo* feuille = get_prop(p, k.feuille);
  const int n = longueur(feuille);
  r.reserve(r.size() + 1024 + static_cast<size_t>(n) * (400 + static_cast<size_t>(n) * 40));
  entete_table_poule(r, titre, n, k);
  Alo* rangee = grille_poule(p);
  Alo* scores = get_prop(p, k.scores);
  int i = 1;
  for (Alo* f = feuille; consp(f); f = cdr(f), ++i) {
    ligne_tireur(r, car(f), i, n, consp(rangee) ? car(rangee) : nullptr,
                 consp(scores) ? car(scores) : nullptr, web, k);
    rangee = consp(rangee) ? cdr(rangee) : nullptr;
    scores = consp(scores) ? cdr(scores) : nullptr;
  }
  ligne(r, "</table>");
}

}  // namespace

OptionsPagesWeb& options_pages_web() {
  static OptionsPagesWeb o;
  return o;
}

std::string une_poule_en_html(int tour, int numero, bool web) {
  std::string r;
  ajouter_poule_html(r, tour, numero, web, ContextePoules());
  return r;
}

bool poules_en_html(bool ecrire, const std::string& chemin, int tour, std::string& titre,
                    std::string& texte_page, bool faire, bool web) {
  std::string t = texte_maj("poules");
  if (nb_tours_poules() > 1) t += " #" + std::to_string(tour);
  if (!faire) {
    titre = t;
    return true;
  }
  titre.clear();
  texte_page.clear();
  try {
    copier_feuilles_style(chemin);
    Alo *phase, *etape;
    int courant;
    etat_formule(phase, etape, courant);
    // 'E' only for the current round while the pools phase lasts: with round 2 under way, round 1
    // gets 'F'. Header and footer must receive the same marker.
    const char marqueur = phase == sym("poules") && tour == courant ? 'E' : 'F';
    LangueDocumentsPages langue;
    std::string r = entete_page_html(marqueur, chemin, t, web) + CRLF;
    const int n = nb_poules_tour(tour);
    const ContextePoules k;
    // One buffer for the page: about 3 kB for a pool of 7.
    r.reserve(r.size() + static_cast<size_t>(n) * 3500 + 4096);
    for (int i = 1; i <= n; ++i) {
      ajouter_poule_html(r, tour, i, web, k);
      r += CRLF;
    }
    r += pied_html(dossier_de(chemin), marqueur);
    r += CRLF;
    if (ecrire) {
      // The title doubles as the success flag: it was cleared above, so a failed write leaves it
      // empty and the function reports false.
      if (ecrire_page_html(chemin, r)) titre = t;
    } else {
      titre = t;
      texte_page = std::move(r);
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("poules_en_html: ") + e.what());
    titre.clear();
    texte_page.clear();
  }
  if (titre.empty()) console(chemin + " has not been created");
  // Outside the try block, so it runs after a failure as well as after a success.
  raz_rangs_entites();
  return !titre.empty();
}

}  // namespace valdore
