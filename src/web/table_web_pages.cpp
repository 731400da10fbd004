/*
 * Lays out elimination tables on a grid of cells and writes the grids as one HTML page. For each
 * pair of first and last tables, tableau_en_html has grille_suite_tableaux place a main run
 * growing to the right, a losers' run growing to the left and the third-place tables;
 * placer_tableaux walks the tables of a run and placer_match fills in one match. Text and class
 * words are appended to cells, so several calls can add to the same one. A Disposition carries the
 * grid, the running cell count and the relay sheets through all runs of a suite. The third-place
 * runs must come last, as they use the row and column reported by the earlier ones.
 */
#include "web/table_web_pages.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/match_texts.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_entry.h"
#include "tables/team_matches.h"
#include "web/pool_web_pages.h"
#include "web/xhtml_pages.h"

#include <algorithm>
#include <climits>
#include <set>
#include <unordered_map>

namespace valdore {

namespace {

// A quarter of INT_MAX leaves room for the "capacity + 1" computed below without overflow.
const int ILLIMITEE = INT_MAX / 4;

// The properties read for every match and slot, interned once.
struct ClesTableaux {
  Symbole* numero = sym("numero");
  Symbole* arbitre = sym("arbitre");
  Symbole* tireur = sym("tireur");
  Symbole* replay = sym("URLVideoReplay");
  Symbole* live = sym("avec_URL_live_video");
  Symbole* piste_no = sym("piste_no");
};
const ClesTableaux& cles() {
  static const ClesTableaux k;
  return k;
}

// The number of a match: its "numero", else its place in the table.
int numero_match(Alo* match, int place) {
  Alo* n = get_prop(match, cles().numero);
  return est_entier(n) ? EntToInt(n) : place;
}

// What the layout of one suite shares between its runs.
struct Disposition {
  GrillePage grille;
  bool arbitres = false, web = false, fini = true, equipes = false;
  std::string details;     // the relay sheets of the team matches
  std::set<Alo*> montres;  // the tables laid out
  int quart = 4;           // the quarter parameter
  int places_ecrites = 0;  // competitor cells written in the current column group
  std::string genre;       // the pages' affiliation kind
};

// One run of tables and where it goes.
struct Course {
  std::vector<Alo*> tableaux;
  // 'D' is the main run and 'B' the losers' run; '3' and '5' are the third-place tables belonging
  // to each. 'D' and '3' advance to the right, the two others to the left.
  char mode = 'D';
  // pas is the number of rows between the two competitors of a match. The columns are relative to
  // decalage, so the losers' run can use negative ones.
  int pas = 2, premiere_ligne = 1, premiere_colonne = 1, colonne_suivante = 3, decalage = 0;
  // What the run reports for a third-place table.
  int ligne_3 = -1, colonne_3 = -1;
  Alo* tableau_3 = nullptr;
};

bool vers_la_droite(char mode) { return mode == 'D' || mode == '3'; }

std::string nom_affiche(Alo* nom) {
  const std::string n = nom_phase_tableau(nom);
  return n.empty() ? majuscules(AloToStr(nom)) : n;
}

// Tables are compared by trimmed lower-case name, not by pointer, and a null matches nothing, not
// even another null.
bool meme_nom(Alo* a, Alo* b) {
  return a && b && minuscule_trim(AloToStr(a)) == minuscule_trim(AloToStr(b));
}

bool dans_la_suite(const std::vector<Alo*>& suite, Alo* nom) {
  return std::any_of(suite.begin(), suite.end(), [&](Alo* t) { return meme_nom(t, nom); });
}

// A table that is missing or not active counts as empty too.
bool est_vide(Alo* nom) {
  Alo* t = get_tableau_si_actif(nom);
  return !t || calcul_etat_tableau(t, false).etat == sym("vide");
}

// The competitor cell: the name between blanks (the column group's first empty place keeps
// the column's width), the borders, and the quarter word.
void case_tireur(Disposition& d, int colonne, int ligne, bool gauche, Alo* c, int places) {
  std::string t = "&nbsp;";
  if (est_competiteur(c)) {
    ajouter_echappe_html(t, nom_prenom_texte(c));
  } else if (d.places_ecrites == 0) {
    for (int i = 0; i < 20; ++i) t += "&nbsp;";
  }
  t += "&nbsp;";
  d.grille.ajouter_texte_case(colonne, ligne, t);
  std::string classes = gauche ? "hautbasdroitegaucheclass=fencer;" : "hautbasdroiteclass=fencer;";
  // places_ecrites is the zero-based place of this cell, so it is read before the increment below.
  // Reversing the two would shift the colour quarters by one place.
  classes += classe_quart(d.quart, places, d.places_ecrites);
  d.grille.ajouter_classe_case(colonne, ligne, classes);
  ++d.places_ecrites;
}

void case_arbitres(Disposition& d, int colonne, int ligne, Alo* arbitres) {
  std::string t =
      "&nbsp;&nbsp;&nbsp;" + echapper_html(majuscule_initiale(texte_pluriel("arbitre")));
  for (Alo* a = arbitres; consp(a); a = cdr(a))
    t += "<br />&nbsp;" + texte_affiliation_html(car(a), false, false) + "&nbsp;";
  d.grille.ajouter_texte_case(colonne, ligne, t);
  d.grille.ajouter_classe_case(colonne, ligne, "class=referee;hautbasdroite");
}

// The video address of a match: its replay once it has a winner; before, the live video of
// its piste when the competition has one and it is active. Only an http or https address.
std::string adresse_video(Alo* match, Alo* liste) {
  std::string a;
  if (nieme(liste, M_VAINQUEUR)) {
    a = trim_espaces(get_prop_texte(match, cles().replay));
  } else if (get_prop(competition_courante(), cles().live)) {
    // This address has already been through adresse_video_acceptee, so it is returned without a
    // second check.
    return video_live_de_piste(get_prop_texte(match, cles().piste_no));
  }
  return adresse_video_acceptee(a) ? a : std::string();
}

// The time, piste and referee of a match, and the link of its video.
std::string information_match(Disposition& d, Alo* match, Alo* liste) {
  const auto hp = [&] { return echapper_html(texte_heure_piste_match(match)); };
  const bool sans_resultat =
      !nieme(liste, M_VAINQUEUR) && !nieme(liste, M_RESULTAT1) && !nieme(liste, M_RESULTAT2);
  // Unless the option asks for referees at all times, a match with neither winner nor partial
  // result shows only its time and piste. Otherwise the first referee of the list is named, and
  // without a referee the time is left out as well.
  if (!options_pages_web().arbitres_toujours && sans_resultat) return "<i>" + hp() + "</i>";
  std::string t;
  Alo* arbitres = get_prop(match, cles().arbitre);
  if (consp(arbitres))
    t += "<small><i>" + hp() + " " + echapper_html(texte_maj("arbitre")) + ": " +
         texte_affiliation_html(car(arbitres), false, false) + "</i></small>&nbsp;";
  const std::string video = adresse_video(match, liste);
  if (!video.empty())
    t += "<a href=\"" + echapper_html(video) +
         "\">&nbsp;<img style=\"width: 36px; height: 24px;\" alt=\"Video\" "
         "src=\"../../../../images/video.png\" />&nbsp;</a>";
  return t;
}

std::string texte_nombre(Alo* v) { return v ? AloToTexte(v) : std::string(); }

// The fencers of relay i of each side (0: the first team, 1: the second).
std::string tireur_relais(Alo* match, int cote, int i, bool armes_mixtes) {
  Alo* composition = nieme(get_prop(match, sym("tireur")), cote);
  // With mixed weapons relay i belongs to member i of the team. Otherwise the i-th character of
  // the side's relay order, after replacements, designates the fencer; an order shorter than i
  // leaves the cell blank.
  if (armes_mixtes) {
    Alo* t = nieme(composition, i);
    if (!t) return std::string();
    return echapper_html(nom_prenom_texte(t) + " (" + AloToTexte(get_prop(t, sym("handicat"))) +
                         ")");
  }
  const std::string ordre = ordre_relais_avec_remplacements(
      AloToTexte(nieme(get_prop(match, sym("ordre_des_matches")), cote)),
      get_prop(match, sym("remplacement")), cote);
  if (i >= static_cast<int>(ordre.size())) return std::string();
  Alo* t = tireur_du_caractere(composition, ordre[static_cast<size_t>(i)]);
  return t ? echapper_html(nom_prenom_texte(t)) : std::string();
}

void ligne_sheet(std::string& r, const std::string& t) {
  r += t;
  r += CRLF;
}

// The relay-by-relay sheet of a team match, appended to the details.
void detail_rencontre_html(Disposition& d, const std::string& titre, const std::string& ancre,
                           Alo* match, Alo* liste) {
  const std::string e1 = echapper_html(nom_prenom_texte(nieme(liste, M_TIREUR1)));
  const std::string e2 = echapper_html(nom_prenom_texte(nieme(liste, M_TIREUR2)));
  bool fin_anticipee = false;
  const std::string score = texte_score(liste, 1, 0, fin_anticipee, false, true);
  std::string& r = d.details;
  ligne_sheet(r, "<p><a name=\"" + echapper_html(ancre) + "\"></a>&nbsp;</p>");
  // The second team stands on the left of the sheet and the first on the right, in the title, the
  // headings and the rows alike; cellules is filled in that order.
  ligne_sheet(r, "<h3>" + titre + " : " + e2 + "&nbsp;&nbsp;" + echapper_html(score) +
                     "&nbsp;&nbsp;" + e1 +
                     "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"#top\">^</a></h3>");
  ligne_sheet(r, "<table class=\"liste\">");
  ligne_sheet(r, "  <tr>");
  ligne_sheet(r, "    <th class=\"HGBD score\">" + e2 + "</th>");
  const std::string touches = echapper_html(majuscule_initiale(texte_pluriel("touche")));
  const std::string sc = echapper_html(texte("Score"));
  for (const std::string& t : {touches, sc, sc, touches, e1})
    ligne_sheet(r, "    <th class=\"HBD score\">" + t + "</th>");
  ligne_sheet(r, "  </tr>");
  const int relais = nombre_relais();
  const bool armes_mixtes = est_equipes_armes_mixtes();
  Alo* scores = get_prop(match, sym("scores"));
  int avant[2] = {0, 0};
  bool blanc = false;
  for (int i = 0; i < relais; ++i) {
    Alo* cumul[2] = {nieme(nieme(scores, 0), i), nieme(nieme(scores, 1), i)};
    std::string cellules[4];
    // When either total is missing the four cells stay blank and avant is not touched, so the next
    // scored relay is measured from the last known totals.
    if (est_entier(cumul[0]) && est_entier(cumul[1])) {
      const int s[2] = {EntToInt(cumul[0]), EntToInt(cumul[1])};
      // The stored scores are running totals, so the touches of a relay are the difference with
      // the previous one: totals 5 then 9 give 4.
      const int t[2] = {s[0] - avant[0], s[1] - avant[1]};
      // In a match ended early, a total that falls or a 0-0 from the third relay on marks relays
      // not fenced: totals 12 then 0 give -12. blanc is never reset, so all later relays stay
      // blank too.
      if (fin_anticipee && i >= 2 && (t[0] < 0 || t[1] < 0 || (s[0] == 0 && s[1] == 0)))
        blanc = true;
      if (!blanc) {
        cellules[0] = std::to_string(t[1]);
        cellules[1] = std::to_string(s[1]);
        cellules[2] = std::to_string(s[0]);
        cellules[3] = std::to_string(t[0]);
      }
      avant[0] = s[0];
      avant[1] = s[1];
    }
    ligne_sheet(r, "  <tr>");
    ligne_sheet(r, "    <td class=\"GBD\">" + tireur_relais(match, 1, i, armes_mixtes) + "</td>");
    for (const std::string& c : cellules)
      ligne_sheet(r, "    <td class=\"BD score\">" + c + "</td>");
    ligne_sheet(r, "    <td class=\"BD\">" + tireur_relais(match, 0, i, armes_mixtes) + "</td>");
    ligne_sheet(r, "  </tr>");
  }
  ligne_sheet(r, "</table>");
}

// The seed and affiliation cells of the first column of a main run.
void cases_premiere_colonne(Disposition& d, const Course& c, int ligne, Alo* competiteur, Alo* tete,
                            int places, bool premier_match) {
  // The main run's first table takes three columns: the seed at decalage, the competitor at +1 and
  // the affiliation at +2. This is why colonne_suivante starts at 3.
  d.grille.ajouter_texte_case(c.decalage, ligne,
                              "&nbsp;&nbsp;&nbsp;" + texte_nombre(tete) + "&nbsp;");
  d.grille.ajouter_classe_case(c.decalage, ligne, "class=placeNumber;droite");
  d.grille.ajouter_texte_case(c.decalage + 2, ligne,
                              est_competiteur(competiteur)
                                  ? texte_affiliation_html(competiteur, d.web, true, d.genre)
                                  : "");
  d.grille.ajouter_classe_case(
      c.decalage + 2, ligne,
      "class=nation;hautbasdroite" + classe_quart(d.quart, places, d.places_ecrites - 1));
  if (premier_match) d.grille.ajouter_texte_case(c.decalage + 3, ligne, "&nbsp;");
}

struct Position {
  // m is the column of the table being drawn and M that of the next one, which receives the
  // scores; ligne is the first competitor's row and pas the distance to the second.
  int m, M, ligne, pas, capacite;
  bool premiere_colonne, dernier;
};

// One match of a table laid out at the position's current row.
void placer_match(Disposition& d, Course& c, Alo* nom, Alo* match, int i, const Position& p,
                  int places) {
  Alo* l = liste_match(match);
  // K is the middle row of the match and also the row where the next column shows the winner. With
  // e = 2 and b = 4 the competitors are on rows 2 and 6 and K is 4.
  const int e = p.ligne, b = p.pas, K = e + b / 2;
  Alo* c1 = nieme(l, M_TIREUR1);
  Alo* c2 = nieme(l, M_TIREUR2);
  Alo* gagnant = nieme(l, M_VAINQUEUR);
  const int numero = numero_match(match, i);
  // Only the last table of a run decides whether the suite is finished; one match there without a
  // winner is enough to clear the flag.
  if (p.dernier && !gagnant) d.fini = false;
  const bool avec_relais = d.equipes && consp(get_prop(match, cles().tireur));
  const bool gagnant_reel = est_competiteur(gagnant);
  // The same anchor, table name and match number, serves the link around the score and the target
  // in the relay sheet, so both must use this one string.
  const std::string ancre =
      avec_relais && gagnant_reel ? AloToStr(nom) + "-" + std::to_string(numero) : "";
  case_tireur(d, p.m, e, c.mode != 'D', c1, places);
  if (c.mode == 'D' && p.premiere_colonne)
    cases_premiere_colonne(d, c, e, c1, nieme(l, M_RANG1), places, i == 1);
  if (!est_nobody(c1) && !est_nobody(c2)) {
    d.grille.ajouter_texte_case(p.m, K, information_match(d, match, l));
    d.grille.ajouter_classe_case(p.m, K, "class=timePiste;");
  }
  if (gagnant && est_competiteur(c1) && est_competiteur(c2)) {
    std::string score = echapper_html(texte_score_match(l, true));
    if (avec_relais && gagnant_reel) {
      if (!d.arbitres)
        score = "<a href=\"#" + echapper_html(ancre) + "\">" + score + " &gt;&gt; </a>";
      detail_rencontre_html(d, echapper_html(nom_affiche(nom)), ancre, match, l);
    }
    // One row below the winner's name, which the next table, or the closing column of winners,
    // writes on row K.
    d.grille.ajouter_texte_case(p.M, K + 1, score);
    d.grille.ajouter_classe_case(p.M, K + 1, "class=score;");
  } else if (!gagnant && (nieme(l, M_RESULTAT1) || nieme(l, M_RESULTAT2))) {
    // Without a winner, the partial results stand one row above and one row below the winner's
    // still empty place.
    d.grille.ajouter_texte_case(
        p.M, K - 1, "&nbsp;&nbsp;&nbsp;" + echapper_html(texte_nombre(nieme(l, M_RESULTAT1))));
    d.grille.ajouter_texte_case(
        p.M, K + 1, "&nbsp;&nbsp;&nbsp;" + echapper_html(texte_nombre(nieme(l, M_RESULTAT2))));
  }
  // The bracket's vertical line is a right border, so it belongs to the column just left of the
  // boundary: M - 1 when moving right, but M itself when moving left, since M is then the
  // left-hand column.
  const int trait = vers_la_droite(c.mode) ? p.M - 1 : p.M;
  for (int r = e + 1; r <= e + b - 1; ++r) d.grille.ajouter_classe_case(trait, r, "droite");
  case_tireur(d, p.m, e + b, c.mode != 'D', c2, places);
  if (c.mode == 'D' && p.premiere_colonne)
    cases_premiere_colonne(d, c, e + b, c2, nieme(l, M_RANG2), places, false);
}

// The capacity of a run's first table with tables by level (the slots drawn), else unlimited.
int capacite_initiale(Disposition& d, Alo* t) {
  if (!avec_tableaux_par_niveau()) return ILLIMITEE;
  // The slots of all levels together are halved until they fit the first table: 64 slots against
  // 16 places go 64, 32, 16. The test above zero ends the loop when a table has no match.
  int cap = nb_tableaux_par_niveau() * nb_tab_niveaux();
  const int places = 2 * longueur(matches_tableau(t));
  while (cap > places && cap > 0) cap /= 2;
  d.quart = get_prop_entier(formule_courante(), sym("rapport_tab_niveaux"));
  if (d.quart <= 0) d.quart = 4;
  return cap;
}

void placer_tableaux(Disposition& d, Course& c) {
  int b = c.pas, e0 = c.premiere_ligne;
  int m = c.decalage + c.premiere_colonne, M = c.decalage + c.colonne_suivante;
  int capacite = ILLIMITEE;
  Alo* dernier_objet = nullptr;
  for (size_t k = 0; k < c.tableaux.size(); ++k) {
    Alo* nom = c.tableaux[k];
    Alo* t = get_tableau_si_actif(nom);
    if (!t) erreur("tableau_en_html: " + AloToStr(nom));
    d.montres.insert(nom);
    // The main and losers' runs share row 0 for their titles; a third-place table, drawn lower
    // down, has its title just above its first competitor.
    const int ligne_titre = c.mode == 'D' || c.mode == 'B' ? 0 : e0 - 1;
    d.grille.ajouter_texte_case(m, ligne_titre, "&nbsp;&nbsp;" + echapper_html(nom_affiche(nom)));
    d.grille.ajouter_classe_case(m, ligne_titre, "class=tableTitle;");
    if (k == 0) capacite = capacite_initiale(d, t);
    Alo* matches = matches_tableau(t);
    const int n = longueur(matches);
    // The table with two matches is the one whose losers meet for third place. Its losers' table
    // is only noted here; grille_suite_tableaux draws it later if no run has shown it.
    if (n == 2) c.tableau_3 = premier_tableau_des_battus(nom);
    d.places_ecrites = 0;
    Position p{m, M, e0, b, capacite, k == 0, k + 1 == c.tableaux.size()};
    int i = 1;
    for (Alo* x = matches; consp(x); x = cdr(x), ++i) {
      Alo* match = car(x);
      // Match number N needs slots 2N - 1 and 2N: a capacity of 8 draws matches 1 to 4 and stops
      // at 5, as 9 < 10. Stopping here relies on the matches coming in rising number.
      if (capacite + 1 < 2 * numero_match(match, i)) break;
      placer_match(d, c, nom, match, i, p, 2 * n);
      p.ligne += 2 * b;
    }
    // p.ligne has moved past both matches by now, so the third-place table starts three rows
    // further down, clear of the semi-finals, in the column of the final noted next.
    if (n == 2) c.ligne_3 = p.ligne + 3;
    if (n == 1) c.colonne_3 = c.premiere_colonne;
    dernier_objet = t;
    // Rounding up keeps one slot for the last rounds: 8, 4, 2, 1, 1.
    if (capacite < ILLIMITEE) capacite = (capacite + 1) / 2;
    // Each table starts half a step lower and doubles the step, which puts its competitors on the
    // middle rows of the matches before. Rows 1, 3 and 5, 7 with step 2 lead to rows 2 and 6 with
    // step 4.
    e0 += b / 2;
    b *= 2;
    c.premiere_colonne = c.colonne_suivante;
    c.colonne_suivante += vers_la_droite(c.mode) ? 1 : -1;
    m = c.decalage + c.premiere_colonne;
    M = c.decalage + c.colonne_suivante;
  }
  // The row comes from the table of two matches and the column from the table of one, so a run
  // that did not draw both cannot place a third-place table.
  if (c.ligne_3 < 0 || c.colonne_3 < 0) c.tableau_3 = nullptr;
  if (!dernier_objet) return;
  d.places_ecrites = 0;
  const int n = longueur(matches_tableau(dernier_objet));
  int ligne = e0, i = 1;
  // A closing column follows the last table, with one cell a match: the winner, or the referees on
  // a referee page. m, ligne and b were already advanced by the loop above, so the cells fall on
  // the middle rows.
  for (Alo* x = matches_tableau(dernier_objet); consp(x) && i <= capacite; x = cdr(x), ++i) {
    Alo* match = car(x);
    if (d.arbitres)
      case_arbitres(d, m, ligne, get_prop(match, cles().arbitre));
    else
      case_tireur(d, m, ligne, !vers_la_droite(c.mode), nieme(liste_match(match), M_VAINQUEUR), n);
    ligne += b;
  }
}

// Lays out one suite; the first table laid out, nil when none.
Alo* grille_suite_tableaux(Disposition& d, Alo* debut, Alo* fin) {
  Course principale;
  principale.tableaux = suite_a_partir_de(debut, fin);
  if (principale.tableaux.empty()) return nullptr;
  Course battus;
  if (!d.arbitres)
    if (Alo* b = premier_tableau_des_battus(debut)) battus.tableaux = suite_a_partir_de(b, nullptr);
  // The losers' run needs a column a table plus one for its winners. With two tables q is 3: they
  // take columns 2 and 1, the winners column 0, and the main run's seeds start at column 3.
  const int q = battus.tableaux.empty() ? 0 : static_cast<int>(battus.tableaux.size()) + 1;
  principale.decalage = q;
  // Room for the rows and columns of the main run: its first table's slots, two rows each, and
  // a column a table beside the losers' columns, the seeds and the affiliations.
  if (Alo* t = get_tableau_si_actif(principale.tableaux.front()))
    d.grille.reserver(4 * static_cast<size_t>(longueur(matches_tableau(t))) + 4,
                      static_cast<size_t>(q) + principale.tableaux.size() + 4);
  placer_tableaux(d, principale);
  if (!battus.tableaux.empty()) {
    battus.mode = 'B';
    // From row 2 with a step of 4 the losers' slots fall on rows 2, 6, 10, level with the middle
    // of the main run's first matches.
    battus.pas = 4;
    battus.premiere_ligne = 2;
    battus.premiere_colonne = -1;
    battus.colonne_suivante = -2;
    battus.decalage = q;
    placer_tableaux(d, battus);
  }
  if (d.arbitres) return principale.tableaux.front();
  for (Course* source : {&principale, &battus}) {
    // A third-place table may already belong to one of the runs; montres keeps it from being drawn
    // twice.
    if (!source->tableau_3 || d.montres.count(source->tableau_3)) continue;
    if (!get_tableau_si_actif(source->tableau_3)) continue;
    Course troisieme;
    troisieme.tableaux = {source->tableau_3};
    troisieme.mode = source == &principale ? '3' : '5';
    troisieme.premiere_ligne = source->ligne_3;
    troisieme.premiere_colonne = source->colonne_3;
    troisieme.colonne_suivante = source->colonne_3 + (source == &principale ? 1 : -1);
    troisieme.decalage = q;
    placer_tableaux(d, troisieme);
  }
  return principale.tableaux.front();
}

}  // namespace

// ---------------------------------------------------------------------------------------

CaseGrille* GrillePage::cellule(int colonne, int ligne) {
  if (colonne < 0 || ligne < 0) return nullptr;
  // The grid grows on demand, and cells created only to fill a gap keep presente false. Growth can
  // move the cells, so the returned pointer must be used before the next call. A negative position
  // gives null, and the callers then write nothing.
  if (lignes_.size() <= static_cast<size_t>(ligne)) lignes_.resize(static_cast<size_t>(ligne) + 1);
  std::vector<CaseGrille>& l = lignes_[static_cast<size_t>(ligne)];
  if (l.size() <= static_cast<size_t>(colonne)) {
    // Rows are about as wide as each other: a row is given the room of the widest at once.
    largeur_ = std::max(largeur_, static_cast<size_t>(colonne) + 1);
    if (l.capacity() < largeur_) l.reserve(largeur_);
    l.resize(static_cast<size_t>(colonne) + 1);
  }
  CaseGrille& c = l[static_cast<size_t>(colonne)];
  c.presente = true;
  return &c;
}

void GrillePage::reserver(size_t lignes, size_t colonnes) {
  // Only memory is set aside here; no row or cell exists until something is written to it.
  lignes_.reserve(lignes);
  largeur_ = std::max(largeur_, colonnes);
}

void GrillePage::ajouter_texte_case(int colonne, int ligne, const std::string& texte) {
  if (CaseGrille* c = cellule(colonne, ligne)) c->texte += texte;
}

void GrillePage::ajouter_classe_case(int colonne, int ligne, const std::string& mots) {
  if (CaseGrille* c = cellule(colonne, ligne)) c->classes += mots;
}

void GrillePage::ecrire_lignes(std::string& r) const {
  // A bracket has a few kinds of cells only: each style's class attribute made once.
  std::unordered_map<std::string, std::string> attributs;
  for (const std::vector<CaseGrille>& l : lignes_) {
    r += "<tr>";
    r += CRLF;
    if (l.empty()) {
      r += "  <td>&nbsp;</td>";
      r += CRLF;
    }
    for (const CaseGrille& c : l) {
      if (!c.presente) {
        r += "  <td>&nbsp;</td>";
      } else {
        auto a = attributs.find(c.classes);
        if (a == attributs.end()) a = attributs.emplace(c.classes, classes_case(c.classes)).first;
        const std::string& classe = a->second;
        r += "  <td";
        r += classe;
        r += ">";
        // A cell with a style but no text gets blanks, so that it keeps some width.
        if (c.texte.empty() && !classe.empty())
          r += "&nbsp;&nbsp;&nbsp;&nbsp;";
        else
          r += c.texte;
        r += "</td>";
      }
      r += CRLF;
    }
    r += "</tr>";
    r += CRLF;
  }
}

std::string classe_quart(int quart, int places, int place) {
  int n = 0;
  // Place 5 of 16 with quart 4 gives 5 * 4 / 16 = 1, hence quarter2. The modulo wraps back to 1
  // when quart exceeds 4. Small tables without levels get quarter0, and the test on places also
  // prevents a division by zero.
  if ((places > 3 || avec_tableaux_par_niveau()) && places > 0)
    n = (place * quart / places) % 4 + 1;
  return "class=quarter" + std::to_string(n) + ";";
}

std::string video_live_de_piste(const std::string& piste_no) {
  const std::string piste = minuscule_trim(piste_no);
  std::string a;
  Alo* l = liste_entites(sym("URL_live_video"));
  // The search does not stop at the first hit: with several active entries for one piste the last
  // one counts. An empty piste finds nothing.
  for (Alo* c = l; consp(c) && !piste.empty(); c = cdr(c)) {
    Alo* e = car(c);
    if (minuscule_trim(get_prop_texte(e, sym("piste"))) == piste && get_prop(e, sym("actif")))
      a = trim_espaces(get_prop_texte(e, sym("URL")));
  }
  // The cells of the list are released here; the address was copied into a before, so it outlives
  // them.
  liberer_cellules(l);
  return adresse_video_acceptee(a) ? a : std::string();
}

bool adresse_video_acceptee(const std::string& adresse) {
  const std::string a = minuscule_trim(adresse);
  if (!commence_par(a, "http://") && !commence_par(a, "https://")) return false;
  // The address itself is scanned, not the trimmed copy, so blanks around it cause a refusal and
  // callers trim first. The unsigned cast matters where char is signed: accented bytes would be
  // negative and be taken for control characters.
  for (char ch : adresse)
    if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F) return false;
  return a.size() > 8;
}

Alo* tableau_en_html(bool ecrire, const std::string& chemin, const std::vector<Alo*>& debuts,
                     std::string& texte_page, bool web, bool arbitres,
                     const std::vector<Alo*>& fins) {
  Alo* premier = nullptr;
  try {
    copier_feuilles_style(chemin);
    LangueDocumentsPages langue;
    std::string suites, details;
    bool fini = true;
    // Starts and ends go in pairs; the surplus of the longer list is ignored.
    const size_t n = std::min(debuts.size(), fins.size());
    for (size_t k = 0; k < n; ++k) {
      Alo* debut = debuts[k];
      Alo* fin = fins[k];
      if (!debut || !fin) continue;
      const std::vector<Alo*> suite = suite_depuis_tableau(debut);
      if (!dans_la_suite(suite, debut) || !dans_la_suite(suite, fin)) continue;
      // The first loop moves to the starting table, the second skips empty tables but never goes
      // past fin. If the one reached is still empty, the pair is left out of the page.
      size_t p = 0;
      while (p < suite.size() && !meme_nom(suite[p], debut)) ++p;
      while (p + 1 < suite.size() && est_vide(suite[p]) && !meme_nom(suite[p], fin)) ++p;
      if (p >= suite.size() || est_vide(suite[p])) continue;
      Disposition d;
      d.arbitres = arbitres;
      d.web = web;
      d.equipes = !est_individuelle();
      d.genre = genre_affiliation_html();
      Alo* tete = grille_suite_tableaux(d, suite[p], fin);
      if (!tete) continue;
      if (!premier) premier = tete;
      fini = d.fini;
      const std::string titre = echapper_html(
          avec_tableaux_par_niveau() ? texte_tableaux_par_niveau() : nom_affiche(tete));
      suites += "<h3>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + titre + "</h3>" + CRLF + CRLF +
                "<table class=\"tableau\" summary=\"" + titre + "\">" + CRLF;
      // About 40 bytes a cell: the page grows once.
      suites.reserve(suites.size() + d.grille.lignes().size() * d.grille.largeur() * 40);
      d.grille.ecrire_lignes(suites);
      suites += std::string(CRLF) + "</table>" + CRLF;
      if (k + 1 < n) suites += std::string("<p>&nbsp;</p>") + CRLF;
      suites += CRLF;
      details += d.details;
    }
    const char marqueur = fini ? 'F' : 'E';
    const std::string entete = entete_page_html(marqueur, chemin, std::string(), web);
    const std::string pied = pied_html(dossier_de(chemin), marqueur);
    std::string r;
    r.reserve(entete.size() + suites.size() + details.size() + pied.size() + 16);
    r += entete;
    r += CRLF;
    r += suites;
    r += CRLF;
    if (!details.empty()) {
      r += details;
      r += CRLF;
    }
    r += pied;
    // The page goes either to the file, with texte_page emptied, or into texte_page. On a failed
    // write or an exception the function returns null and leaves texte_page as it was.
    if (ecrire) {
      if (!ecrire_page_html(chemin, r)) return nullptr;
      texte_page.clear();
    } else {
      texte_page = std::move(r);
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("tableau_en_html: ") + e.what());
    console("ERROR tableauenfichierHTML");
    return nullptr;
  }
  // Null also when no pair could be laid out, although the page, with its header and footer only,
  // has then been produced.
  return premier;
}

}  // namespace valdore
