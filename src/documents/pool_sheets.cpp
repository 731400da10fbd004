// The pool score sheet (one pool a page, for the referee to fill in) and the pool row that
// the pools document draws too.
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
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_entry.h"
#include "pools/pool_store.h"

#include <algorithm>
#include <cmath>

namespace valdore {

namespace {

// The column of the field among the document's columns, or -1.
int colonne_de(const std::vector<ColonneDocument>& colonnes, const char* champ) {
  for (size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].champ == sym(champ)) return static_cast<int>(i);
  return -1;
}

// The i-th field of a text split by "&", trimmed ("" beyond).
std::string champ_et(const std::string& t, int i) {
  // debut is the start of the n-th part. With "3&5&7" and i = 1 the second pass returns "5"; with
  // "3&5" and i = 2 no "&" is left after the second part, so the result is empty.
  size_t debut = 0;
  for (int n = 0;; ++n) {
    const size_t p = t.find('&', debut);
    if (n == i)
      return trim_espaces(t.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
    if (p == std::string::npos) return std::string();
    debut = p + 1;
  }
}

std::string texte_arbitre(Alo* a) { return a ? nom_et_nation(a) : std::string(); }

}  // namespace

// Handles one page, which is one sheet. It moves suite_liste past that item whether or not it
// draws, so a pass that only counts pages advances exactly as the drawing pass does. With no
// debut_page, suite_liste stays nil.
void MoteurDocument::affiche_feuilles_poules(Canevas& c, bool dessiner) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  if (!debut_page) return;
  const std::string item = AloToTexte(car(debut_page));
  if (dessiner) affiche_une_feuille(c, item);
  suite_liste = cdr(debut_page);
}

// Draws the whole sheet from top to bottom, y being the running height in centimetres. The item is
// a pool number with an optional last letter: "12b" gives pool 12 and the letter b, which selects
// the second piste of that pool with its referee and its bouts. In a plain "12" the last character
// is a digit and the whole pool is meant. A pool that is not found, or that has fewer than two
// fencers, leaves the page blank.
void MoteurDocument::affiche_une_feuille(Canevas& c, const std::string& item) {
  const int numero = std::atoi(item.c_str());
  const char lettre = item.empty() ? ' ' : item.back();
  const int tour = tour_ou_dernier();
  Alo* p = chercher_poule(tour, numero, false, "affiche_une_feuille");
  if (!p) return;
  Alo* tireurs = get_prop(p, sym("les_tir_feuille"));
  const int n = longueur(tireurs);
  if (n < 2) return;
  const double u = hauteurTexte() * 1.2;
  const double L = margeG();
  const double m_w = largeur_texte_cm(c, "m");
  // Piste and referee of the sheet.
  const std::string pistes = get_prop_texte(p, sym("piste_no"));
  Alo* arbitres = get_prop(p, sym("arbitre"));
  std::string piste = pistes;
  Alo* arbitre = arbitres;
  // The letters a to j stand for positions 0 to 9, both in the "&" separated piste text and in the
  // referee list, so the two must be kept in the same order.
  if (lettre >= 'a' && lettre <= 'j') {
    const int i = lettre - 'a';
    piste = champ_et(pistes, i);
    arbitre = nieme(arbitres, i);
  }
  const std::string libelle = trim_espaces(piste).empty() ? std::string() : libelle_piste(piste);
  // Widths: the name column and the grid.
  const int i_nom = colonne_de(colonnes, "nomprenom");
  const int i_grille = colonne_de(colonnes, "grille_feuille");
  // These widths, in centimetres, stand in when the document has no such column.
  const double largeur_nom = i_nom >= 0 ? largeur_colonne_cm(static_cast<size_t>(i_nom)) : 4.0;
  const double G = i_grille >= 0 ? largeur_colonne_cm(static_cast<size_t>(i_grille)) : 7.0;
  // Cells are square. Their side is the grid width shared among the n fencers, held between one
  // and two text lines: with G = 7 and u = 0.5, seven fencers get 1.0 cm, while twenty would get
  // 0.35 and are raised to 0.5, which makes the grid wider than G.
  const double cell = std::clamp(G / n, u, 2 * u);
  // The column takes the width that n cells really need, in screen pixels. This changes the member
  // colonnes, so it outlasts the call and is what a later sheet reads as G unless the columns are
  // set up again.
  if (i_grille >= 0)
    colonnes[static_cast<size_t>(i_grille)].largeur = arrondi_pair(n * cell * pix_cm_ecran);
  // Inset that roughly centres a text of height u / 1.3 in a cell. The heading digits use it
  // sideways too. It cannot go below zero, which would push the text out of its cell.
  const double o = std::max(0.0, (cell - u / 1.3) / 2);
  double y = get_prop(modele, sym("banniereHaute")) ? 0 : marge_haute / 2;
  entete_page(c, true, true, y, -1);
  // Title box: pool, time and piste, round.
  const std::string t1 = majuscule_initiale(message("poule_no", {IntToEnt(numero)}));
  const std::string t2 = moment_hhmm(get_prop(p, sym("heure"))) + "  " + libelle;
  const std::string t3 = majuscule_initiale(message("tour_no", {IntToEnt(tour)}));
  // The title box is as wide as the longest of its three lines, with the width of one "m" left
  // free on both sides.
  const double lt =
      std::max({largeur_texte_cm(c, t1), largeur_texte_cm(c, t2), largeur_texte_cm(c, t3)}) +
      2 * m_w;
  // The yellow fill covers the first of the three title lines; the brush is put back before the
  // other two are written.
  c.brosse_pleine = true;
  c.couleur_brosse = couleurs::jaune;
  c.remplir({static_cast<double>(cmtopix(L)), static_cast<double>(cmtopix(y)),
             static_cast<double>(cmtopix(L + lt)), static_cast<double>(cmtopix(y + cell))});
  c.ecrire(cmtopix(L + m_w), cmtopix(y + o), t1);
  c.brosse_pleine = false;
  c.couleur_brosse = couleur_fond;
  c.ecrire(cmtopix(L + m_w), cmtopix(y + cell + o), t2);
  c.ecrire(cmtopix(L + m_w), cmtopix(y + 2 * cell + o), t3);
  // Referee box and signature box.
  const double xa = L + lt + L;
  // The referee box takes what the page leaves beside the title box, less a few pixels, but stays
  // between 4 and 8 cm. The signature box, 4 cm wide, follows it directly and shares its frame.
  const double la = std::clamp(largeur_page - 2 * L - lt - pixtocm(4), 4.0, 8.0);
  const double xs = xa + la, ls = 4.0;
  // The referee value may be one object or a list of a principal and a second one; both forms are
  // accepted here.
  Alo* principal = consp(arbitre) ? car(arbitre) : arbitre;
  Alo* second = consp(arbitre) ? car(cdr(arbitre)) : nullptr;
  Alo* video = car(get_prop(p, sym("arbitreVideo")));
  // The video referee may also be stored bare or in a list. When it is no list the value itself
  // replaces what car gave.
  if (!consp(get_prop(p, sym("arbitreVideo")))) video = get_prop(p, sym("arbitreVideo"));
  std::string r2 = texte_arbitre(principal);
  // Two text lines must hold up to three referees. With a video referee the second one joins the
  // principal on the first line and the video one takes the other; without, the second referee has
  // that line to himself.
  if (video && second) r2 += ", " + texte_arbitre(second);
  const std::string r3 =
      video ? texte_maj("video") + ": " + texte_arbitre(video) : texte_arbitre(second);
  const int lpx = cmtopix(la - 0.2);
  c.ecrire(cmtopix(xa + m_w), cmtopix(y + o), texte_maj("arbitre"));
  c.ecrire(cmtopix(xa + m_w), cmtopix(y + cell + o),
           texte_cellule(r2, "nom", mesures, c.police, lpx));
  c.ecrire(cmtopix(xa + m_w), cmtopix(y + 2 * cell + o),
           texte_cellule(r3, "nom", mesures, c.police, lpx));
  c.ecrire(cmtopix(xs + m_w), cmtopix(y + o), texte_maj("signature"));
  c.couleur_pinceau = couleurs::gris;
  for (int r = 1; r <= 2; ++r) {
    c.ligne(cmtopix(L), cmtopix(y + r * cell), cmtopix(L + lt), cmtopix(y + r * cell));
    c.ligne(cmtopix(xa), cmtopix(y + r * cell), cmtopix(xs + ls), cmtopix(y + r * cell));
  }
  c.ligne(cmtopix(xs), cmtopix(y), cmtopix(xs), cmtopix(y + 3 * cell));
  c.couleur_pinceau = police.couleur;
  c.rectangle({static_cast<double>(cmtopix(L)), static_cast<double>(cmtopix(y)),
               static_cast<double>(cmtopix(L + lt)), static_cast<double>(cmtopix(y + 3 * cell))});
  c.rectangle({static_cast<double>(cmtopix(xa)), static_cast<double>(cmtopix(y)),
               static_cast<double>(cmtopix(xs + ls)), static_cast<double>(cmtopix(y + 3 * cell))});
  y += 3 * cell + u / 2;
  // Parameters of the round.
  Alo* t = tour_de_poules_no(tour);
  std::string ligne =
      message("matches_en",
              {IntToEnt(get_prop_entier(formule_courante(), sym("nombre_touches_poules")))}) +
      "    ";
  // The round's limits are printed when they are set: zero or less leaves the phrase out of the
  // line.
  const int qp = get_prop_entier(t, sym("qualifies_par_poule"));
  if (qp > 0) ligne += message("qual_poule", {IntToEnt(qp)}) + "    ";
  if (get_prop_entier(t, sym("qualifies_indice")) > 0) {
    ligne += message("il_y_a", {IntToEnt(get_prop_entier(t, sym("entites_dans_poules"))),
                                table_competiteurs()}) +
             "    " + texte("qual_indice") + "    ";
  }
  c.ecrire(cmtopix(L + m_w), cmtopix(y), ligne);
  y += 1.5 * u;
  // The grid: heading, then one row a fencer with his number in the pool.
  double xd = 0, xg = 0;
  // Row 0 is the heading. The call moves y down by one cell and returns in xg and xd the left and
  // right edges of the grid, which the frame below needs.
  affiche_ligne_poule(c, true, y, xd, xg, true, o, cell, cell, n, 0, 'N', nullptr, nullptr);
  // Taken after the heading, so that the frame encloses the fencers' rows and not the numbers
  // above them.
  const double y_haut = y;
  int rang = 0;
  for (Alo* f = tireurs; consp(f); f = cdr(f)) {
    ++rang;
    // The row reads the "num" column as a field of the fencer, so his place in the pool is written
    // on him just for the drawing and cleared right after. The entity must not keep it, as it has
    // a meaning for this sheet alone.
    put_prop(car(f), IntToEnt(rang), sym("num"));
    affiche_ligne_poule(c, true, y, xd, xg, true, o, cell, cell, n, rang, 'N', nullptr, car(f));
    put_prop(car(f), nullptr, sym("num"));
  }
  c.couleur_pinceau = police.couleur;
  c.rectangle({static_cast<double>(cmtopix(xg)), static_cast<double>(cmtopix(y_haut)),
               static_cast<double>(cmtopix(xd)), static_cast<double>(cmtopix(y))});
  // Information line.
  std::string info;
  if (get_prop(competition_courante(), sym("handisport")) == sym("oui"))
    info = texte_maj("handisport");
  Alo* type_ordre = get_prop(p, sym("type_ordre"));
  Alo* critere = get_prop(p, sym("critere_placement"));
  // The placing criterion is printed when the pool has no named order of bouts or has the special
  // one; with another named order, that order's own text below is enough.
  if (critere && (!type_ordre || type_ordre == sym("ordre_special")))
    info += " " + texte_maj("critere_placement") + " : " +
            majuscule_initiale(libelle_classe(critere, "1"));
  if (get_prop_entier(p, sym("n_pistes")) > 1)
    info += " -  " + message("poule_n_pistes", {IntToEnt(get_prop_entier(p, sym("n_pistes")))});
  if (type_ordre) info += " -  " + texte(AloToTexte(type_ordre));
  if (!trim_espaces(info).empty()) {
    y += u;
    c.ecrire(cmtopix(L), cmtopix(y), trim_espaces(info));
    y += u;
  }
  // Order of bouts of the sheet's piste.
  Alo* ordre = ordre_des_matches_de(
      p, lettre >= 'a' && lettre <= 'j' ? std::string(1, lettre) : std::string("*"));
  // The bouts are given as places in the pool, so the fencers' list must be the one whose rows
  // were numbered above. The name column's width also sets how many columns of bouts fit on the
  // page.
  affiche_ordre_matches(c, y, ordre, largeur_nom, tireurs);
  // The list of bouts was obtained for this sheet and is released once it is drawn.
  liberer(ordre);
  const double pied = hauteur_pied(c);
  // The footer goes to the bottom of the page, or directly below the bouts when they reach further
  // down.
  y = std::max(y, hauteur_page - marge_basse - pied);
  pied_de_page(c, true, y);
  // A preview does not count as printing: the pool is noted when the output is the printer.
  if (sur_imprimante) noter_poule_imprimee(numero);
}

// Draws one row of a pool, or, when dessiner is false, widens largeurs_mesurees to what the row
// needs. Row 0 is the heading, rows 1 to n are fencers. feuille selects the empty score sheet with
// its full borders, as opposed to the pools document, which passes results in ligne_grille and
// ranking values in classement. y comes back moved down by h; x_gauche and x_droite are set when
// the grid column is met and otherwise keep the caller's values.
void MoteurDocument::affiche_ligne_poule(Canevas& c, bool dessiner, double& y, double& x_droite,
                                         double& x_gauche, bool feuille, double o, double h,
                                         double lc, int n, int rang, char couleur,
                                         Alo* ligne_grille, Alo* tireur, Alo* classement) {
  double x = 0;
  bool trait_precedent = false;
  const bool equipes = est_par_equipes();
  const Couleur couleur_nom = couleur == 'P'   ? couleurs::rouge
                              : couleur == 'E' ? couleurs::citron
                              : couleur == 'F' ? couleurs::jaune
                                               : police.couleur;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    Symbole* champ = colonnes[i].champ;
    // A team has one name, so the combined column shows the plain name field instead.
    if (equipes && champ == sym("nomprenom")) champ = sym("nom");
    Alo* d = description_champ(classe_base, champ);
    // A column marked this way is not drawn and takes no width, since x does not move. The
    // measuring pass still gives it the width of the fencer's full name, which keeps a usable
    // value for that column.
    if (get_prop(d, sym("paspoule"))) {
      if (!dessiner && tireur && i < largeurs_mesurees.size())
        largeurs_mesurees[i] =
            std::max(largeurs_mesurees[i],
                     static_cast<int>(mesures.largeur(c.police, nom_prenom_texte(tireur))) +
                         cmtopix(0.2) + 2);
      continue;
    }
    // Margin columns get neither heading nor border here. The place number is treated as one of
    // them and has its own branch below for its text.
    const bool marge = description_marge(d) || champ == sym("num");
    double w = largeur_colonne_cm(i);
    const bool grille = champ == sym("grille_feuille");
    if (grille) {
      // The grid's width comes from the number of cells, not from the column, so that it agrees
      // with the cell lines drawn below.
      w = n * lc;
      x_gauche = x;
      x_droite = x + w;
      if (rang == 0) {
        if (feuille && dessiner)
          for (int j = 1; j <= n; ++j)
            c.ecrire(cmtopix(x + o + (j - 1) * lc), cmtopix(y + o), std::to_string(j));
      } else if (dessiner) {
        c.couleur_pinceau = couleurs::gris;
        for (int j = 1; j < n; ++j)
          c.ligne(cmtopix(x + j * lc), cmtopix(y), cmtopix(x + j * lc), cmtopix(y + h));
        const Couleur brosse = c.couleur_brosse;
        c.couleur_brosse = mode_diapo() ? police.couleur : couleurs::argent;
        // Blocks the cell where the fencer would meet himself, 0.1 cm inside its lines: in row 3
        // with 1 cm cells it runs from x + 2.1 to x + 2.9.
        c.remplir({static_cast<double>(cmtopix(x + (rang - 1) * lc + 0.1)),
                   static_cast<double>(cmtopix(y + 0.1)),
                   static_cast<double>(cmtopix(x + rang * lc - 0.1)),
                   static_cast<double>(cmtopix(y + h - 0.1))});
        c.couleur_brosse = brosse;
        if (ligne_grille) {
          const LettresGrille lettres = lettres_grille();
          int j = 0;
          // The scores follow the order of the fencers, so position j is the opponent's place less
          // one. The fencer's own position is passed over, but it still counts in j.
          for (Alo* cc = ligne_grille; consp(cc) && j < n; cc = cdr(cc), ++j) {
            if (j == rang - 1) continue;
            std::string t = texte_cellule(car(cc), lettres);
            // On a display station the "#" marks around a score are taken off, so "#V4#" is shown
            // as "V4".
            if (mode_diapo() && !t.empty() && t[0] == '#') {
              t.erase(0, 1);
              if (!t.empty() && t.back() == '#') t.pop_back();
            }
            if (t.size() == 1) t = " " + t;
            c.ecrire(cmtopix(x + j * lc + 0.1), cmtopix(y + o), t);
          }
        }
      } else if (i < largeurs_mesurees.size()) {
        // As the cells are equal, the widest score sets the need for all of them, with a "V" as
        // the least. If the widest text takes 0.5 cm, six fencers need 6 x 0.7 = 4.2 cm.
        double besoin = 0.2 + largeur_texte_cm(c, "V");
        const LettresGrille lettres = lettres_grille();
        for (Alo* cc = ligne_grille; consp(cc); cc = cdr(cc))
          besoin = std::max(besoin, 0.2 + largeur_texte_cm(c, texte_cellule(car(cc), lettres)));
        largeurs_mesurees[i] = std::max(largeurs_mesurees[i], cmtopix(n * besoin));
      }
    } else {
      std::string t;
      if (rang > 0 && tireur && !marge) {
        if (champ == sym("drapeau")) {
          if (dessiner)
            dessiner_drapeau(c, tireur, false, false, hauteurTexte() * interligne, w, y + o,
                             x + 0.1);
        } else {
          // The ranking values come from the pool's own ranking row when one is given.
          static const char* de_classement[] = {"groupe", "rang",      "vic_match", "indice",
                                                "td",     "rangpoule", "rangp",     "matches"};
          // These fields are read from the ranking object when one is given; names and other
          // fields still come from the fencer.
          bool du_classement = false;
          for (const char* e : de_classement) du_classement = du_classement || champ == sym(e);
          t = texte_champ(du_classement && classement ? classement : tireur, champ);
        }
      } else if (rang > 0 && tireur && champ == sym("num")) {
        t = texte_champ(tireur, champ);
      } else if (rang == 0 && !marge) {
        static const char* en_tete[] = {"groupe",  "vic_match", "indice", "td",
                                        "matches", "rang",      "rangp",  "serie"};
        // The score sheet heads its columns in full. The pools document heads the result columns
        // listed above and leaves the names without a title.
        bool titre = feuille;
        for (const char* e : en_tete) titre = titre || champ == sym(e);
        if (titre) {
          const std::vector<std::string> l = lignes_libelle(d, champ);
          t = l.empty() ? std::string() : l[0];
          if (dessiner) t = texte_tronque(t, mesures, c.police, cmtopix(w - 0.2));
        }
      }
      const std::string genre = genre_champ(d);
      const bool nom = est_champ_nom(champ->nom);
      if (dessiner && rang > 0 && !t.empty())
        t = texte_cellule(t, get_prop(d, sym("nomchamp")) == sym("prenom") ? "prenom" : genre,
                          mesures, c.police, cmtopix(w - (nom ? 0.2 : 0.1)));
      const double tw = t.empty() ? 0 : largeur_texte_cm(c, t);
      double dx = 0.1;
      // Dates and numbers are set against the right edge. The next line overrides this on display
      // stations, where integers and victory ratios are centred.
      if (genre == "date" || genre == "entier" || genre == "decimal") dx = w - 0.1 - tw;
      if (mode_diapo() && (genre == "entier" || champ == sym("vic_match"))) dx = (w - tw) / 2;
      if (dessiner && !t.empty()) {
        // The state colour applies to the name and nation columns, and the font's colour is
        // restored once the text is written, so the results keep the normal one.
        const bool colore =
            couleur != 'N' && (champ == sym("nom") || champ == sym("prenom") ||
                               champ == sym("nomprenom") || champ == sym("nation1"));
        const Couleur avant = c.police.couleur;
        if (colore) c.police.couleur = couleur_nom;
        // The cell then holds two texts: the coach's card on yellow along the bottom edge, and the
        // name, which moves up from its centred position to make room.
        if (feuille && (champ == sym("nom") || champ == sym("nomprenom")) &&
            get_prop(tireur, sym("carton_coach")) == sym("oui")) {
          const std::string carte =
              texte_maj("carton_coach") + ": " + get_prop_texte(tireur, sym("coach"));
          const bool plein = c.brosse_pleine;
          const Couleur brosse = c.couleur_brosse;
          c.brosse_pleine = true;
          c.couleur_brosse = couleurs::jaune;
          c.ecrire(cmtopix(x + dx), cmtopix(y + h - pixtocm(mesures.hauteur(c.police)) - 0.02),
                   couper_avec_points(carte, mesures, c.police, cmtopix(w - 0.2)));
          c.brosse_pleine = plein;
          c.couleur_brosse = brosse;
          c.ecrire(cmtopix(x + dx), cmtopix(y + 0.02), t);
        } else {
          c.ecrire(cmtopix(x + dx), cmtopix(y + o), t);
        }
        c.police.couleur = avant;
      }
      if (!dessiner && !t.empty() && i < largeurs_mesurees.size() && champ != sym("drapeau")) {
        // Keeps the largest need met so far: the 0.2 cm of side margins, the text and two spare
        // pixels.
        largeurs_mesurees[i] =
            std::max(largeurs_mesurees[i],
                     cmtopix(0.2) + static_cast<int>(mesures.largeur(c.police, t)) + 2);
      }
    }
    // Cell borders.
    const bool bordures = dessiner && !marge && ((feuille && rang > 0) || (grille && rang > 0));
    // On the score sheet the fencers' rows are boxed in every column outside the margin; in the
    // pools document the grid alone has lines.
    if (bordures) {
      c.couleur_pinceau = police.couleur;
      // The grid's first row leaves its top line to the frame that the callers draw around the
      // grid.
      if (!grille || rang >= 2) c.ligne(cmtopix(x), cmtopix(y), cmtopix(x + w), cmtopix(y));
      if (rang == n) c.ligne(cmtopix(x), cmtopix(y + h), cmtopix(x + w), cmtopix(y + h));
      // A boxed column has already drawn its right edge, which serves as this one's left edge. The
      // grid does not draw its right edge, so the column after it draws its own.
      if (!trait_precedent) c.ligne(cmtopix(x), cmtopix(y), cmtopix(x), cmtopix(y + h));
      if (!grille) c.ligne(cmtopix(x + w), cmtopix(y), cmtopix(x + w), cmtopix(y + h));
    }
    trait_precedent = bordures && !grille;
    x += w;
  }
  c.couleur_pinceau = police.couleur;
  y += h;
}

// ordre is a flat list of places taken two by two: (1 4 2 5) means 1 against 4, then 2 against 5.
// When the space left allows, each bout is written as two lines with names, in columns; otherwise
// the bouts become a running text of numbers. y comes back below what was written.
void MoteurDocument::affiche_ordre_matches(Canevas& c, double& y, Alo* ordre, double largeur_nom,
                                           Alo* tireurs) {
  const double lc = 4 * largeur_texte_cm(c, "m") + largeur_nom;
  const int colonnes_page = std::max(1, static_cast<int>((largeur_page - 1.8 * margeG()) / lc));
  const double h = hauteurTexte() * 1.1;
  const double bloc = 2.5 * h;
  // Counts how many blocks of two names and a gap fit between y and the bottom of the page, before
  // y is moved.
  int blocs = static_cast<int>((hauteur_page - y) / bloc);
  y += h;
  const int bouts = longueur(ordre) / 2;
  const bool equipes = est_par_equipes();
  auto nom = [&](int place) {
    Alo* e = nieme(tireurs, place - 1);
    const std::string t = e ? texte_champ(e, sym(equipes ? "nom" : "nomprenom")) : std::string();
    return std::to_string(place) + "  " +
           texte_cellule(t, "nom", mesures, c.police, cmtopix(largeur_nom));
  };
  if (colonnes_page * blocs >= bouts) {
    // Spreads the bouts evenly rather than filling the first column to the foot: 15 bouts in 2
    // columns give 8 and 7. The minimum of 1 protects the divisions below when there are no bouts.
    blocs = std::max(1, (bouts + colonnes_page - 1) / colonnes_page);
    int b = 0;
    for (Alo* o = ordre; consp(o) && consp(cdr(o)); o = cdr(cdr(o)), ++b) {
      // Bouts run down a column and then on to the next: with 8 blocks, bout index 9 goes to
      // column 1, row 1.
      const double x = margeG() + (b / blocs) * lc;
      const double yb = y + (b % blocs) * bloc;
      c.ecrire(cmtopix(x), cmtopix(yb), nom(EntToInt(car(o))));
      c.ecrire(cmtopix(x), cmtopix(yb + h), nom(EntToInt(car(cdr(o)))));
    }
    // Columns are filled from the left, so the first is the tallest and sets the height. With no
    // bouts nothing is added.
    y += std::min(blocs, bouts) * bloc;
    return;
  }
  double x = margeG();
  for (Alo* o = ordre; consp(o) && consp(cdr(o)); o = cdr(cdr(o))) {
    const std::string t =
        std::to_string(EntToInt(car(o))) + "-" + std::to_string(EntToInt(car(cdr(o)))) + "   ";
    const double w = largeur_texte_cm(c, t);
    // Starts a new line when the bout would cross the right margin. The second condition keeps a
    // text wider than the page from leaving an empty line before it.
    if (x + w > largeur_page - margeG() && x > margeG()) {
      x = margeG();
      y += hauteurTexte() * 1.2;
    }
    c.ecrire(cmtopix(x), cmtopix(y), t);
    x += w;
  }
  y += hauteurTexte() * 1.2;
}

}  // namespace valdore
