// The pools document (as many pool boxes a page as fit, with their results and, on display
// stations, the bouts in progress coloured), the scrolling ranking zone at the foot of a
// slide-show page, the team forms and the roster and relay texts of the team-match sheets.
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/renderer_helpers.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/message_arguments.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"

#include <algorithm>

namespace valdore {

namespace {

// A nil list, or a value that is no list, contains nothing.
bool contient_entier(Alo* l, int n) {
  for (Alo* c = l; consp(c); c = cdr(c))
    if (EntToInt(car(c)) == n) return true;
  return false;
}

// Whether one of the fencer's cells holds the mark of a score typed but not validated.
bool ligne_avec_c(Alo* ligne) {
  for (Alo* c = ligne; consp(c); c = cdr(c))
    if (consp(car(c)) && car(car(c)) == sym("c")) return true;
  return false;
}

// The ranking values of a pool's row put on a stand-in of the entity (its class only), so
// that the drawing reads them without writing anything on the entity itself. A new object.
Alo* vue_classement(Alo* ligne, Alo* entite) {
  Alo* vue = creer_objet();
  put_prop(vue, get_prop(entite, sym_classe()), sym_classe());
  Alo* copie = copylist(ligne);
  Alo* cellule = nthcdr(copie, COL_ENTITE);
  if (consp(cellule)) {
    rplaca(cellule, vue);
    copier_ligne_classement(copie);
  }
  liberer_cellules(copie);
  return vue;
}

}  // namespace

// Fills one page with pools from debut_page on and leaves suite_liste at the first pool that did
// not fit, which is where the following page starts. The same steps run with dessiner false, so
// that measuring and drawing break the pages at the same places.
void MoteurDocument::affiche_poules(Canevas& c, bool dessiner) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  int limite = get_prop_entier(modele, sym("nbPoulesPage"));
  if (limite <= 0) limite = 100;
  const double z = get_prop(modele, sym("avec_clasmt")) ? hauteur_zone_defilante() : 0;
  const double pied = hauteur_pied(c);
  double y = get_prop(modele, sym("banniereHaute")) ? 0 : marge_haute / 2;
  entete_page(c, dessiner, true, y, -1);
  const double h = hauteurTexte() * 1.1 * interligne;
  // affiche_poule moves down one line before its title; on display stations this takes that line
  // back, and the first title follows the header directly.
  if (mode_diapo()) y -= h;
  int tour = get_prop_entier(modele, sym("tour"));
  if (tour <= 0) tour = tour_ou_dernier();
  int places = 0;
  while (suite_liste) {
    const int numero = EntToInt(car(suite_liste));
    Alo* p = chercher_poule(tour, numero, false, "affiche_poules");
    int lignes = 0;
    if (p) {
      const int arbitres = longueur(get_prop(p, sym("arbitre")));
      // Height of the box in lines: the fencers, the referees two by two, the video referee, and 3
      // for the title, the headings and the gap. Seven fencers and three referees give 7 + 3 + 2 =
      // 12. This must follow the layout of affiche_poule, which does not report the height it
      // used.
      lignes = longueur(get_prop(p, sym("les_tir_feuille"))) + 3 + (arbitres + 1) / 2 +
               (get_prop(p, sym("arbitreVideo")) ? 1 : 0);
    }
    // The first pool is accepted whatever its height. Otherwise a pool taller than the page would
    // leave suite_liste where it was and the pages would not advance.
    const bool tient =
        places == 0 || (places < limite && y + pied + lignes * h <= hauteur_page - z - marge_basse);
    if (!tient) break;
    if (p) {
      try {
        // A failure in one pool is logged and its space left as it is, and the page goes on with
        // the next pool.
        affiche_poule(c, dessiner, p, h, y);
      } catch (const std::exception& e) {
        noter_exception_avalee(std::string("affiche_poules: pool ") + std::to_string(numero) +
                               ": " + e.what());
      }
    }
    // A pool that was not found takes no height, but it counts as a place and the list moves past
    // it.
    y += lignes * h;
    ++places;
    suite_liste = cdr(suite_liste);
  }
  if (get_prop(modele, sym("avec_clasmt"))) {
    haut_zone_defilante = hauteur_page - z;
    // With more than four ranking lines, the zone's top gives way when the pools reach into it: it
    // moves to half a line below them, and the zone becomes shorter instead of covering results.
    if (get_prop_entier(modele, sym("lignes")) > 4 && y + h / 2 > haut_zone_defilante)
      haut_zone_defilante = y + h / 2;
    if (dessiner) affiche_zone_defilante(c);
  }
  y = std::max(y, hauteur_page - marge_basse - pied);
  pied_de_page(c, dessiner, y);
}

// Draws or measures one pool from the height y, which is a copy: the caller advances by its own
// count of lines. The steps are title, referees, headings, then the fencers' rows, and a pool
// without a grid stops after the title.
void MoteurDocument::affiche_poule(Canevas& c, bool dessiner, Alo* p, double h, double y) {
  const int numero = get_prop_entier(p, sym("numero"));
  std::string titre = majuscule_initiale(message("poule_no", {IntToEnt(numero)}));
  const std::string heure = trim_espaces(moment_hhmm(get_prop(p, sym("heure"))));
  const std::string piste = get_prop_texte(p, sym("piste_no"));
  if (!heure.empty()) titre += "   " + heure;
  if (!trim_espaces(piste).empty()) titre += "   " + libelle_piste(piste);
  y += h;
  if (dessiner) c.ecrire(cmtopix(margeG()), cmtopix(y), titre);
  Alo* grille = get_prop(p, sym("grille"));
  if (!grille) return;
  // The referees are hidden when the model says so expressly; a model without this setting shows
  // them.
  if (get_prop(modele, sym("arbitre")) != sym_faux()) {
    Alo* arbitres = get_prop(p, sym("arbitre"));
    int i = 0;
    std::string ligne;
    for (Alo* a = arbitres; consp(a); a = cdr(a), ++i) {
      // An entry may itself be a list, as for a pool held on several pistes; its first referee is
      // the one shown.
      Alo* arbitre = consp(car(a)) ? car(car(a)) : car(a);
      if (i % 2 == 0)
        ligne = texte_maj("arbitre") + ":";
      else
        ligne += ",";
      ligne += " " + nom_et_nation(arbitre);
      // A line is written after its second referee, or after the last one when their number is
      // odd: three referees give a line of two and a line of one.
      if (i % 2 == 1 || !consp(cdr(a))) {
        y += h;
        if (dessiner) c.ecrire(cmtopix(margeG()), cmtopix(y), ligne);
      }
    }
    Alo* video = get_prop(p, sym("arbitreVideo"));
    if (consp(video)) video = car(video);
    if (video) {
      y += h;
      if (dessiner)
        c.ecrire(cmtopix(margeG()), cmtopix(y),
                 texte_maj("arbitre_video") + ": " + nom_et_nation(video));
    }
  }
  // Pools that are just composed show their own list of fencers, without grid, scores, ranking
  // values or frame.
  const bool composees = get_prop(modele, sym("poulesConst")) == sym_vrai();
  Alo* tireurs = get_prop(p, sym(composees ? "les_tir_cons" : "les_tir_feuille"));
  const int n = longueur(tireurs);
  if (n == 0) return;
  double largeur_case = 0;
  if (!composees) {
    int i_grille = -1;
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (colonnes[i].champ == sym("grille_feuille")) i_grille = static_cast<int>(i);
    // The grid column's width is shared equally among the fencers; n cannot be zero after the
    // return above.
    largeur_case = (i_grille >= 0 ? largeur_colonne_cm(static_cast<size_t>(i_grille)) : 7.0) / n;
  }
  // The bouts in progress and the next bout, on display stations.
  Alo* en_cours = get_prop(p, sym("en_cours"));
  // The bouts in progress come in two shapes: (3 5) is one bout between places 3 and 5, while ((3
  // 5) (1 2)) holds one bout for each of two pistes. The first element tells them apart.
  const bool deux_pistes = consp(en_cours) && consp(car(en_cours));
  std::vector<int> suivants;
  if (mode_diapo()) {
    const MatchPouleSuivant s =
        prochains_matchs_piste(0, p, AloToTexte(get_prop(p, sym("piste_no"))));
    // Without a next bout the list stays empty and no row is coloured for it.
    if (s.numero > 0) suivants = {s.i, s.j};
  }
  double y_titres = y + h / 1.1;
  const bool cacher = mode_diapo() && get_prop(modele, sym("cacher_noms_champs"));
  // Without headings the rows move up by half a line; the rest of the heading's height stays as a
  // gap.
  if (cacher) y_titres -= h / 2;
  double xd = 0, xg = 0;
  // The row drawing moves the height it is given, so the heading gets a copy and y_titres stays
  // the base for the rows below.
  double yy = y_titres;
  if (!cacher)
    affiche_ligne_poule(c, dessiner, yy, xd, xg, false, 0.05, h, largeur_case, n, 0, 'N', nullptr,
                        nullptr);
  // Each fencer's ranking values from the pool's ranking rows (never written on the fencer).
  Alo* lignes = get_prop(p, sym("scores"));
  int rang = 0;
  const double y_premier = y_titres + h;
  for (Alo* f = tireurs; consp(f); f = cdr(f)) {
    ++rang;
    Alo* e = car(f);
    Alo* vue = nullptr;
    if (!composees) {
      int rang_poule = 0;
      for (Alo* l = lignes; consp(l); l = cdr(l)) {
        ++rang_poule;
        // The ranking rows are in ranking order, not in sheet order, so the fencer's row is found
        // by the identity of its object. If the row holds no rank in the pool, its position in the
        // list serves: found third, he gets 3.
        if (nieme(car(l), COL_ENTITE) == e) {
          vue = vue_classement(car(l), e);
          put_prop(
              vue,
              nieme(car(l), COL_RANG_POULE) ? nieme(car(l), COL_RANG_POULE) : IntToEnt(rang_poule),
              sym("rangp"));
          break;
        }
      }
    }
    // The grid's rows follow the order of the fencers' list, so the place in the pool finds the
    // scores.
    Alo* ligne_grille = composees ? nullptr : nieme(grille, rang - 1);
    char couleur = 'N';
    if (mode_diapo()) {
      // A bout counts as in progress when the fencer's place is listed and his row holds a score
      // not yet validated. That state goes before the next bout: a fencer who is in both shows the
      // colour of the bout in progress. E and F tell the two pistes apart.
      const bool avec_c = ligne_avec_c(ligne_grille);
      if (avec_c && !deux_pistes && contient_entier(en_cours, rang))
        couleur = 'E';
      else if (avec_c && deux_pistes && contient_entier(car(en_cours), rang))
        couleur = 'E';
      else if (avec_c && deux_pistes && contient_entier(car(cdr(en_cours)), rang))
        couleur = 'F';
      else if (std::find(suivants.begin(), suivants.end(), rang) != suivants.end())
        couleur = 'P';
    }
    // Computed from the base and the place, so the rows stay aligned whatever the row drawing does
    // to its height.
    double yr = y_titres + rang * h;
    affiche_ligne_poule(c, dessiner, yr, xd, xg, false, 0.05, h, largeur_case, n, rang, couleur,
                        ligne_grille, e, vue);
    if (vue) liberer(vue);
  }
  // The frame closes the grid around the n rows; the row drawing leaves out the outer lines that
  // it covers.
  if (dessiner && !composees)
    c.rectangle({static_cast<double>(cmtopix(xg)), static_cast<double>(cmtopix(y_premier)),
                 static_cast<double>(cmtopix(xd)),
                 static_cast<double>(cmtopix(y_premier + n * h))});
}

// The text lines and titles together are limited to three quarters of the page, and the field
// names are added after that limit. With a 20 cm page, 1 cm lines, 20 ranking lines and no
// subtitle, min(15, 21) + 1 gives 16 cm.
double MoteurDocument::hauteur_zone_defilante() {
  const double c = hauteurTexte() * 1.1;
  const double t = get_prop(modele, sym("sous_titre")) ? 2 * c : c;
  double h =
      std::min(0.75 * hauteur_page, c * std::max(1, get_prop_entier(modele, sym("lignes"))) + t);
  if (get_prop(modele, sym("avec_noms_champs"))) h += c;
  return h;
}

// Draws the part of the ranking that starts at debut_zone_defilante, then moves this start one
// line on, so repeated calls make the list scroll. haut_zone_defilante must be set before the
// call.
void MoteurDocument::affiche_zone_defilante(Canevas& c) {
  const Couleur avant = c.police.couleur;
  c.couleur_brosse = couleurs::blanc;
  c.remplir({0, static_cast<double>(cmtopix(haut_zone_defilante)), c.largeur(),
             static_cast<double>(cmtopix(hauteur_page))});
  c.couleur_brosse = couleur_fond;
  c.police.couleur = couleurs::noir;
  c.couleur_pinceau = couleurs::gris;
  c.ligne(0, cmtopix(haut_zone_defilante), c.largeur(), cmtopix(haut_zone_defilante));
  const double ch = hauteurTexte() * 1.1;
  double y = haut_zone_defilante + ch / 2;
  if (get_prop(modele, sym("sous_titre"))) {
    c.ecrire(cmtopix(margeG()), cmtopix(y), titre_classement_en_cours);
    y += ch;
  }
  double yt = 0, ht = 0, xd = 0, xg = 0;
  if (get_prop(modele, sym("avec_noms_champs")))
    affiche_ligne_liste(c, true, y, yt, ht, xd, xg, false, 0, nullptr, ch);
  const int n = longueur(entites_mesurees_clas);
  // The list may have become shorter since the last call; a start beyond its end goes back to the
  // top.
  const int s = debut_zone_defilante < n ? debut_zone_defilante : 0;
  const int lignes = std::max(1, get_prop_entier(modele, sym("lignes")));
  int montrees = 0, r = s;
  bool tout = s == 0;
  while (montrees < lignes && y + ch <= hauteur_page - marge_basse && n > 0) {
    // A list shown from its top is not repeated. Otherwise it begins again after an empty line:
    // with 10 rows, start 7 and 6 lines, the zone shows rows 8, 9 and 10, a gap, then 1, 2 and 3.
    // The gap takes height but is not counted as a line shown.
    if (r >= n) {
      if (s == 0) break;
      r = 0;
      y += ch;  // an empty line before the list starts again
      if (y + ch > hauteur_page - marge_basse) break;
    }
    Alo* ligne = nieme(entites_mesurees_clas, r);
    Couleur couleur = couleurs::noir;
    Alo* g = get_prop(ligne, sym("groupe"));
    // The pools document colours by the numeric group, where 2 and more is green and below -1 is
    // red, so that -1, 0 and 1 stay black. Other documents go by the qualified or eliminated mark.
    if (typedoc == "poule") {
      const int gg = get_prop_entier(ligne, sym("groupeg"));
      couleur = gg >= 2 ? couleurs::vert : gg < -1 ? couleurs::rouge : couleurs::noir;
    } else if (g == sym("qualifie")) {
      couleur = couleurs::vert;
    } else if (g == sym("elimine")) {
      couleur = couleurs::rouge;
    }
    c.police.couleur = couleur;
    affiche_ligne_liste(c, true, y, yt, ht, xd, xg, false, 1, ligne, ch);
    ++montrees;
    ++r;
  }
  tout = tout && montrees >= n;
  // A list that fits whole from its top stays still. Otherwise the start goes up by one and
  // returns to 0 after the last row: with 10 rows, 8 gives 9 and 9 gives 0.
  debut_zone_defilante = tout ? 0 : (s + 1 >= n ? 0 : s + 1);
  c.police.couleur = avant;
}

// One team a page: suite_liste moves past the team whether or not it is drawn, so the page count
// is the same in both cases.
void MoteurDocument::affiche_fiches_equipes(Canevas& c, bool dessiner) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  if (!debut_page) return;
  if (dessiner) affiche_fiche_equipe(c, car(debut_page));
  suite_liste = cdr(debut_page);
}

// Draws the form of one team: its name and captain, a table with six boxes for opposing teams, the
// signature row and the order of the bouts. The list of members is obtained for this form and
// released at its end.
void MoteurDocument::affiche_fiche_equipe(Canevas& c, Alo* equipe) {
  Alo* membres = membres_equipe(equipe);
  const bool mixte = est_equipes_mixtes();
  int i_grille = -1;
  for (size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].champ == sym("grille_fiche_equipe")) i_grille = static_cast<int>(i);
  // The six boxes share the width of their column, or take 1 cm each when the document has no such
  // column.
  const double boite = i_grille >= 0 ? largeur_colonne_cm(static_cast<size_t>(i_grille)) / 6 : 1.0;
  const double l = hauteurTexte() * 1.2;
  const double r = 1.5 * l;
  const double o = std::max(0.0, (r - l / 1.3) / 2);
  double y = get_prop(modele, sym("banniereHaute")) ? 0 : marge_haute / 2;
  entete_page(c, true, true, y, 1);
  y += l;
  const Police avant = c.police;
  // The larger font is for the title line; the whole font is saved and put back, as the rows below
  // are measured with the normal one.
  c.police.taille += 2;
  c.ecrire(cmtopix(margeG()), cmtopix(y),
           texte_maj("fiche_equipe") + " : " + texte_champ(equipe, sym("nom")) +
               std::string(13, ' ') + texte_maj("capitaine") + " : " +
               get_prop_texte(equipe, sym("capitaine")));
  c.police = avant;
  y += r + l;
  // One row of the form: kinds -2 and -1 the headings, 0 the relay numbers, 1.. a member,
  // 100 the signature.
  auto rangee = [&](int genre, Alo* membre, double decalage, double hauteur) {
    // Each call draws one row at the current y and then moves y down by its height, so the order
    // of the calls is the order of the rows on the form.
    double x = 0;
    int rang_colonne = 0;
    for (size_t i = 0; i < colonnes.size(); ++i, ++rang_colonne) {
      Symbole* champ = colonnes[i].champ;
      const double w = largeur_colonne_cm(i);
      if (champ == sym("grille_fiche_equipe")) {
        c.couleur_pinceau = police.couleur;
        for (int b = 0; b < 6; ++b) {
          const double xb = x + b * boite;
          if (genre == 0) {
            // The box is split in two by a grey line, one half for either numbering that the team
            // may receive: 1-3 or 4-6, and 1-4 or 5-8 for mixed teams.
            c.couleur_pinceau = couleurs::gris;
            c.ligne(cmtopix(xb + boite / 2), cmtopix(y), cmtopix(xb + boite / 2),
                    cmtopix(y + hauteur));
            c.couleur_pinceau = police.couleur;
            c.ecrire(cmtopix(decalage + xb), cmtopix(y + decalage), mixte ? "1-4" : "1-3");
            c.ecrire(cmtopix(decalage + xb + boite / 2), cmtopix(y + decalage),
                     mixte ? "5-8" : "4-6");
          }
          // Boxes share their vertical lines: the first draws its left edge, and each one its
          // right edge.
          if (b == 0) c.ligne(cmtopix(xb), cmtopix(y), cmtopix(xb), cmtopix(y + hauteur));
          c.ligne(cmtopix(xb + boite), cmtopix(y), cmtopix(xb + boite), cmtopix(y + hauteur));
        }
        // The top line is drawn for the first row; the others rest on the bottom line of the row
        // above.
        if (genre == -2) c.ligne(cmtopix(x), cmtopix(y), cmtopix(x + 6 * boite), cmtopix(y));
        c.ligne(cmtopix(x), cmtopix(y + hauteur), cmtopix(x + 6 * boite), cmtopix(y + hauteur));
        x += 6 * boite;
        continue;
      }
      // Captions go in the second column, whichever field it holds, and the member fields are left
      // out of these rows.
      if (rang_colonne == 1 && (genre == -2 || genre == -1 || genre == 100)) {
        const char* cle = genre == -2 ? "tableau" : genre == -1 ? "equipe_adverse" : "signature";
        c.ecrire(cmtopix(x + 0.1), cmtopix(y + decalage), en_majuscules(texte(cle)));
      } else if (membre && genre > 0 && genre < 100 && !est_champ_marge(champ->nom)) {
        Alo* d = description_champ(classe_base, champ);
        const std::string genre_t = champ == sym("prenom") ? "prenom" : genre_champ(d);
        c.ecrire(cmtopix(x + 0.1), cmtopix(y + decalage),
                 texte_cellule(texte_champ(membre, champ), genre_t, mesures, c.police,
                               cmtopix(w - 0.2)));
      }
      x += w;
    }
    y += hauteur;
  };
  rangee(-2, nullptr, o, r);
  rangee(-1, nullptr, o, r);
  rangee(0, nullptr, o, r);
  int n = 0;
  for (Alo* m = membres; consp(m); m = cdr(m)) rangee(++n, car(m), o, r);
  // The signature row is half as high again as the others, and its caption is lowered to match.
  rangee(100, nullptr, o + r / 2, 1.5 * r);
  y += 1.5 * l;
  if (mixte) {
    c.ecrire(cmtopix(margeG()), cmtopix(y), texte_maj("ordre_matches") + " :");
    y += l;
    // The eight pairs set a number from 1-4 against one from 5-8, as in the halves of the boxes: 1
    // and 2 meet 5 and 6, while 3 and 4 meet 7 and 8.
    c.ecrire(cmtopix(margeG()), cmtopix(y),
             texte_maj("quand_filles_commencent") + " :  3-7  2-5  4-8  1-6  3-8  1-5  4-7  2-6");
    y += l;
    c.ecrire(cmtopix(margeG()), cmtopix(y),
             texte_maj("quand_garcons_commencent") + " :  2-5  3-7  1-6  4-8  1-5  3-8  2-6  4-7");
  } else {
    // Nine bouts, so that each of 1-3 meets each of 4-6 once.
    c.ecrire(cmtopix(margeG()), cmtopix(y),
             texte_maj("ordre_matches") + " :  3-6  5-1  2-4  6-1  3-4  5-2  1-4  6-2  3-5");
  }
  y += 2 * l;
  liberer(membres);
}

// Gives the team line, then one line a member in list order. Members beyond the numbered places
// are marked R: in a team of three the fourth reads "R)" and not "4)". A nil team leaves its name
// empty, and the lines of the members still follow.
std::vector<std::string> MoteurDocument::textes_composition_equipe(Alo* equipe, Alo* membres,
                                                                   bool sans_numeros) {
  const bool armes_mixtes = est_equipes_armes_mixtes();
  const int numerotes = (est_equipes_mixtes() || armes_mixtes) ? 4 : 3;
  std::vector<std::string> t;
  t.push_back(texte_maj("equipe") + " :  " +
              (equipe ? texte_champ(equipe, sym("nom")) : std::string()));
  int i = 0;
  for (Alo* m = membres; consp(m); m = cdr(m), ++i) {
    std::string etiquette = sans_numeros     ? "    "
                            : i >= numerotes ? "R)  "
                                             : std::to_string(i + 1) + ")  ";
    std::string ligne = etiquette + nom_prenom_texte(car(m));
    if (armes_mixtes) ligne += " (" + get_prop_texte(car(m), sym("handicat")) + ")";
    t.push_back(ligne);
  }
  return t;
}

// Turns the relay text, one character a bout, into one line of text a bout. Mixed teams have 8
// lines, mixed-weapon teams 4 and others 9, and a line stays in place, without a name, when its
// member is missing, so that both teams' lines keep facing each other.
std::vector<std::string> MoteurDocument::textes_ordre_relais(bool etiquettes_seules,
                                                             bool noms_courts, Alo* membres,
                                                             const std::string& relais) {
  const bool armes_mixtes = est_equipes_armes_mixtes();
  const bool mixte = est_equipes_mixtes();
  const int lignes = mixte ? 8 : armes_mixtes ? 4 : 9;
  const int effectif = (mixte || armes_mixtes) ? 4 : 3;
  std::vector<std::string> t;
  for (int i = 0; i < lignes; ++i) {
    // Mixed-weapon teams ignore the relay text and take the members in order. For the others, a
    // text that is too short is completed with "1".
    const char ch =
        armes_mixtes
            ? static_cast<char>('1' + i)
            : (static_cast<size_t>(i) < relais.size() ? relais[static_cast<size_t>(i)] : '1');
    // Position in the list of members. R and M give the first one after the numbered fencers and F
    // the one after that. Digits wrap by team size, so that both numberings work: in a team of
    // three, "5" gives (5 - 1) % 3 = 1, the second member, just as "2" does. Other characters give
    // no member.
    int indice = -1;
    if (armes_mixtes)
      indice = i;
    else if (ch == 'R' || ch == 'M')
      indice = effectif;
    else if (ch == 'F')
      indice = effectif + 1;
    else if (ch >= '1' && ch <= '9')
      indice = (ch - '1') % effectif;
    Alo* membre = indice >= 0 ? nieme(membres, indice) : nullptr;
    std::string ligne;
    if (membre) {
      const std::string etiquette = etiquettes_seules
                                        ? (ch == 'R' ? std::string("R) ") : std::string())
                                        : std::string(1, ch) + ")  ";
      // Short names are cut to ten characters on display stations, and nowhere else.
      const std::string nom = mode_diapo() && noms_courts ? nom_prenom_texte(membre).substr(0, 10)
                                                          : nom_prenom_texte(membre);
      ligne = etiquette + nom;
    }
    if (armes_mixtes) ligne += " (" + get_prop_texte(membre, sym("handicat")) + ")";
    t.push_back(ligne);
  }
  return t;
}

// Writes lines of text in a frame of rows of height h from y0, and sets y to the bottom of the
// last row. The sign of e chooses the layout: positive indents the lines by e, zero centres them,
// and negative centres the first and indents the others by its absolute value.
void MoteurDocument::affiche_lignes_cadre(Canevas& c, const std::vector<std::string>& textes,
                                          const std::vector<int>* codes, bool traits, double& y,
                                          double o, double h, double y0, double e, double x_droite,
                                          double x_gauche, int genre_couleur) {
  const Couleur avant = c.police.couleur;
  for (size_t i = 0; i < textes.size(); ++i) {
    const double yt = y0 + i * h + o;
    if (mode_diapo() && codes && i < codes->size()) {
      const int code = (*codes)[i];
      // Codes 1 and 2 stand for the two sides. The frame's own side is red and the other, 3 -
      // genre_couleur, is lemon; another code keeps the normal colour.
      if (code == genre_couleur)
        c.police.couleur = couleurs::rouge;
      else if (code == 3 - genre_couleur)
        c.police.couleur = couleurs::citron;
      else
        c.police.couleur = avant;
    }
    const double ei = (i > 0 && e < 0) ? -e : e;
    std::string t = textes[i];
    if (ei > 0) {
      // Room left after the indent. Characters are dropped from the end until the text fits, but
      // one is kept, so the loop ends even in a very narrow frame.
      const double wmax = x_droite - x_gauche - ei - pixtocm(2);
      while (t.size() > 1 && largeur_texte_cm(c, t) > wmax) t.pop_back();
      c.ecrire(cmtopix(x_gauche + ei), cmtopix(yt), t);
    } else {
      const double wmax = x_droite - x_gauche - pixtocm(2);
      while (t.size() > 1 && largeur_texte_cm(c, t) > wmax) t.pop_back();
      // Centres the text, but keeps it at least one pixel inside the left edge when it is nearly
      // as wide as the frame.
      const double x = std::max(x_gauche + pixtocm(1),
                                x_gauche + (x_droite - x_gauche - largeur_texte_cm(c, t)) / 2);
      c.ecrire(cmtopix(x), cmtopix(yt), t);
    }
    c.police.couleur = avant;
    c.couleur_pinceau = couleurs::gris;
    // With traits, a grey line crosses the middle of each row after the first.
    if (traits && i > 0)
      c.ligne(cmtopix(x_gauche), cmtopix(y0 + i * h + h / 2), cmtopix(x_droite),
              cmtopix(y0 + i * h + h / 2));
    // Separators go between rows; the line below the last one is left to the caller.
    if (i + 1 < textes.size())
      c.ligne(cmtopix(x_gauche), cmtopix(y0 + (i + 1) * h), cmtopix(x_droite),
              cmtopix(y0 + (i + 1) * h));
    c.couleur_pinceau = police.couleur;
  }
  y = y0 + textes.size() * h;
}

}  // namespace valdore
