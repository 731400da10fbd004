// The match sheets of direct-elimination bouts (plain and video-refereeing), several a page,
// the framed cells and the video appeal form, and the marks of printed sheets.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/header_lines.h"
#include "documents/renderer_helpers.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "tables/match_codes.h"
#include "tables/piste_queries.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

namespace {

// Each edge is converted on its own, so two cells that share an edge in centimetres land on the
// same pixel and their frames meet without a gap.
Rect px(const MoteurDocument& d, double gauche, double haut, double droite, double bas) {
  return {static_cast<double>(d.cmtopix(gauche)), static_cast<double>(d.cmtopix(haut)),
          static_cast<double>(d.cmtopix(droite)), static_cast<double>(d.cmtopix(bas))};
}

// Writes the text on a solid background of that colour.
void ecrire_sur_fond(Canevas& c, double x, double y, const std::string& t, Couleur fond) {
  // The canvas is shared by everything drawn afterwards, so the brush is put back as it was;
  // otherwise later texts would keep this background.
  const bool plein = c.brosse_pleine;
  const Couleur brosse = c.couleur_brosse;
  c.brosse_pleine = true;
  c.couleur_brosse = fond;
  c.ecrire(x, y, t);
  c.brosse_pleine = plein;
  c.couleur_brosse = brosse;
}

// The property may hold a list or a single object. A list gives its first element, anything else
// is passed through, null included.
Alo* premier_de(Alo* v) { return consp(v) ? car(v) : v; }

}  // namespace

// The first characters of the text steer the layout and are removed before it is written: a 0xA4
// byte draws an empty tick box of 0.6 h before the text, a "|" centres the text. The 0xA4 byte is
// looked for first. A width of zero or less makes the cell fit its text. With h = 1 the box spans
// 0.1 to 0.7 cm from the left edge and the text starts at 1.7 cm.
void MoteurDocument::affiche_case(Canevas& c, const std::string& texte, bool en_haut, double h,
                                  double haut, double w, double gauche) {
  std::string t = texte;
  double decalage = 0;
  if (!t.empty() && t[0] == '\xA4') {
    t.erase(0, 1);
    c.rectangle(px(*this, gauche + 0.1, haut + 0.2 * h, gauche + 0.1 + 0.6 * h, haut + 0.8 * h));
    decalage = 1.6 * h;
  }
  const bool centre = !t.empty() && t[0] == '|';
  if (centre) t.erase(0, 1);
  if (w <= 0) w = largeur_texte_cm(c, t) + 0.2 + decalage;
  // The 0.1 taken off here is added again when writing: a text of 2 cm in a cell of 5 cm gets 1.4
  // and starts 1.5 cm from the left edge. The floor of zero keeps a text that is too wide from
  // starting left of the cell.
  if (centre) decalage = std::max(0.0, (w - largeur_texte_cm(c, t)) / 2 - 0.1);
  // Text at the top leaves the rest of a tall cell free for handwriting, as in the signature
  // boxes.
  c.ecrire(cmtopix(gauche + 0.1 + decalage), cmtopix(en_haut ? haut + 0.1 : haut + h / 4), t);
  c.rectangle(px(*this, gauche, haut, gauche + w, haut + h));
}

void MoteurDocument::entete_feuille_video(Canevas& c, double& y, const std::string& phase,
                                          const std::string& piste, const std::string& heure,
                                          const std::string& match, double h) {
  // The caller has already moved down by 3 m and passes h = 0.9 m, so going back 3 h leaves the
  // framed header 0.3 m below the end of the previous sheet.
  y -= 3 * h;
  const double L = margeG();
  std::vector<std::string> lignes;
  for (int n = 1; n <= 4; ++n) {
    const std::string t = texte_ligne_entete(modele, n);
    // Blank header lines are dropped so that they leave no empty frame; the remaining ones share
    // the width of the widest.
    if (!trim_espaces(t).empty()) lignes.push_back(t);
  }
  double w = 0;
  for (const std::string& t : lignes) w = std::max(w, largeur_texte_cm(c, t));
  for (const std::string& t : lignes) {
    affiche_case(c, t, false, h, y, w + 0.2, L);
    y += h;
  }
  y += h / 2;
  double x = L;
  for (const std::string& t : {phase, match, heure, piste}) {
    const double wc = largeur_texte_cm(c, t) + 0.2;
    affiche_case(c, t, false, h, y, wc, x);
    x += wc;
  }
  // The row itself takes h and the other half h is the gap before the referee rows.
  y += 1.5 * h;
}

// Draws the given number of blocks, each a heading row and four answer rows with eight appeal
// columns, then the legend. A block takes 5 b for its rows and 1.5 b of spacing, and y moves down
// by 6.5 b for each.
void MoteurDocument::grille_appels_video(Canevas& c, double& y, int blocs) {
  const Police avant = c.police;
  c.police.taille -= 1;
  const double b = hauteurTexte() * 1.4;
  const bool equipes = est_par_equipes();
  y += equipes ? b : 1.5 * b;
  const std::string premier = equipes ? "Video appeal+Round+Score+Time" : "Video appeal+Score+Time";
  const double lw = largeur_texte_cm(c, premier) + 0.15;
  // Both letter rows are measured because which one is wider depends on the font.
  const double cw =
      std::max(largeur_texte_cm(c, "R   L   S   N   A"), largeur_texte_cm(c, "FR FL Ref  VR DT")) +
      0.15;
  // Starting at a third of the left margin gives the eight columns more room than the rest of the
  // sheet has.
  const double x0 = margeG() / 3;
  const char* etiquettes[] = {nullptr, "Request", "Referee's opinion", "Video referee's opinion",
                              "Final decision"};
  const char* cases[] = {nullptr, "FR FL Ref  VR DT", "R   L   S   N   A", "R   L   S   N   A",
                         "R   L   S   N"};
  for (int bloc = 0; bloc < blocs; ++bloc) {
    for (int r = 0; r < 5; ++r) {
      affiche_case(c, r == 0 ? premier : etiquettes[r], false, b, y, lw, x0);
      // Appeals are numbered on through the blocks: the first column of the second block is 1 * 8
      // + 0 + 1, so "#9".
      for (int j = 0; j < 8; ++j)
        affiche_case(c, r == 0 ? "#" + std::to_string(bloc * 8 + j + 1) : cases[r], false, b, y, cw,
                     x0 + lw + j * cw);
      y += b;
    }
    y += b + b / 2;
  }
  // The font is restored before the legend, so the reduced size applies to the grid alone.
  c.police = avant;
  lignes_legende(
      c,
      std::string(
          equipes ? "Video Appeal: Indicate the Round, the Score(Left/Right) and the Time, e.g.   "
                    "3  5/9  2:03"
                  : "Video Appeal: Indicate the Score(Left/Right) and the Time, e.g.   5/9  2:03") +
          "\r\nRequest, circle the caller: FL=Fencer Left, FR=Fencer Right, Ref=Main Referee, "
          "VR=Video Referee, "
          "DT=Decisive Touch\r\nReferee's opinion is before Video-consulting   -  Video referee's "
          "opinion is after "
          "Video-consulting  - Final decision\r\nCircle: R=Right, L=Left, S=Simultaneous, N=No "
          "hit/annulment, "
          "A=Abstention",
      true, margeG(), y);
}

// Lays out one page from debut_page and leaves suite_liste and position_groupe at the first sheet
// not yet placed, where the next page goes on. An item is either a single code or a list of codes
// forming a group; the end of a group ends the page, while a group too long for one page continues
// on the next through position_groupe.
void MoteurDocument::affiche_feuilles_matchs(Canevas& c, bool dessiner) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  position_groupe_page = position_groupe;
  const double pied = hauteur_pied(c);
  double y = get_prop(modele, sym("banniereHaute")) ? 0 : marge_haute / 2;
  entete_page(c, dessiner, false, y, -2);
  const double m = hauteurTexte() * 1.8;
  // Measuring draws on the invisible canvas: the same positions, no output that counts.
  CanevasMuet mesure(c.largeur(), c.hauteur());
  mesure.police = c.police;
  Canevas& cible = dessiner ? c : static_cast<Canevas&>(mesure);
  // affiche_feuille_match reads this flag to tell a real drawing from a measuring pass, so it must
  // be set before the loop and cleared after it.
  dessin_reel_ = dessiner;
  while (suite_liste) {
    Alo* item = car(suite_liste);
    bool fin_page = false;
    if (consp(item)) {
      Alo* code = nieme(item, position_groupe);
      // An empty place in a group draws nothing, but the position still advances, so the loop
      // cannot stall on it.
      if (code) affiche_feuille_match(cible, y, AloToTexte(code), m);
      ++position_groupe;
      if (position_groupe >= longueur(item)) {
        suite_liste = cdr(suite_liste);
        position_groupe = 0;
        fin_page = true;
      }
    } else {
      affiche_feuille_match(cible, y, AloToTexte(item), m);
      suite_liste = cdr(suite_liste);
    }
    // A plain sheet moves y by 3 m + 2.5 m + 3.5 m + m = 10 m, so another is started only if that
    // height is left above the footer. Testing after the drawing puts at least one item on each
    // page, so paging always moves forward.
    if (fin_page || hauteur_page - pied < y + 10 * m) break;
  }
  dessin_reel_ = false;
  // The footer sits at the bottom of the page, or lower when the last sheet already went past that
  // place.
  y = std::max(y, hauteur_page - marge_basse - pied);
  pied_de_page(c, dessiner, y);
}

namespace {

// One competitor row of a match sheet; the name text is returned.
std::string ligne_feuille_match(MoteurDocument& d, Canevas& c, bool trait_haut, Alo* nom_tableau,
                                int indice, Alo* liste, int no_match, double h, double y) {
  std::string nom_texte;
  Alo* competiteur = nieme(liste, indice);
  Alo* possibles[2] = {nullptr, nullptr};
  // While a place in the bout is still open, the row shows the two competitors who may reach it.
  // They come from the bout of the preceding table that feeds this place, 2 * (no_match - 1) +
  // indice + 1: bout 3 is fed by bout 5 for its first row and bout 6 for its second.
  Alo* precedent = competiteur ? nullptr : tableau_precedent(nom_tableau);
  if (precedent) {
    Alo* t = get_tableau(precedent);
    Alo* l = liste_match(match_no(t, 2 * (no_match - 1) + indice + 1));
    possibles[0] = nieme(l, 0);
    possibles[1] = nieme(l, 1);
  }
  const double hauteur_1 = d.pixtocm(d.mesures.hauteur(c.police));
  const double o = (h - hauteur_1) / 2;
  double x = 0;
  bool precedent_cadre = false;
  for (size_t i = 0; i < d.colonnes.size(); ++i) {
    Symbole* champ = d.colonnes[i].champ;
    // Team events have no use for the combined name field, so nom is printed in its column.
    if (est_par_equipes() && champ == sym("nomprenom")) champ = sym("nom");
    Alo* desc = description_champ(d.classe_base, champ);
    double w = d.pixscreentocm(d.colonnes[i].largeur);
    const bool marge = description_marge(desc);
    if (champ == sym("grille_match")) {
      // The minimum of 1 avoids a division by zero when the formula gives no number of touches.
      const int touches =
          std::max(1, get_prop_entier(formule_courante(), sym("nombre_touches_tableaux")));
      // A cell is never narrower than its widest number, so the grid may outgrow its column. With
      // w = 9 and 15 touches each cell gets 0.6 cm and w becomes 9.2; the columns that follow
      // shift with it.
      const double b = std::max(d.largeur_texte_cm(c, " 12"), w / touches);
      c.couleur_pinceau = couleurs::gris;
      for (int t = 1; t <= touches; ++t) {
        c.ecrire(d.cmtopix(x + 0.1 + (t - 1) * b), d.cmtopix(y + o),
                 (t < 10 ? "  " : " ") + std::to_string(t));
        if (t > 1)
          c.ligne(d.cmtopix(x + (t - 1) * b), d.cmtopix(y), d.cmtopix(x + (t - 1) * b),
                  d.cmtopix(y + h));
      }
      // Only the touch numbers and their separators are grey; the frame and the later columns use
      // the document's colour again.
      c.couleur_pinceau = d.police.couleur;
      w = touches * b + 0.2;
    } else if (champ == sym("drapeau")) {
      if (competiteur && est_competiteur(competiteur))
        d.dessiner_drapeau(c, competiteur, false, false, h - 0.2, w - 0.1, y + 0.1, x + 0.1);
    } else if (champ == sym("signature")) {
      c.ecrire(d.cmtopix(x + 0.1), d.cmtopix(y + 0.1), texte_maj("signature"));
    } else if (!marge) {
      const bool nom = est_champ_nom(champ->nom);
      const std::string genre = genre_champ(desc);
      std::string t;
      if (competiteur) {
        t = texte_champ(competiteur, champ);
        t = texte_cellule(t, genre, d.mesures, c.police, d.cmtopix(w - (nom ? 0.2 : 0.1)));
      } else if (possibles[0] || possibles[1]) {
        // Each candidate gets half the column less 0.2 cm, and one who is not a competitor leaves
        // his side of the slash empty. With neither known the cell stays blank for handwriting.
        const int demi = d.cmtopix(w / 2 - 0.2);
        auto v = [&](Alo* e) {
          return e && est_competiteur(e)
                     ? texte_cellule(texte_champ(e, champ), genre, d.mesures, c.police, demi)
                     : std::string();
        };
        t = v(possibles[0]) + " / " + v(possibles[1]);
      }
      // The text is kept as shortened for the column, and the caller repeats it in the winner line
      // of a video sheet.
      if (champ == sym("nom") || champ == sym("nomprenom")) nom_texte = t;
      const double tw = d.largeur_texte_cm(c, t);
      // Dates and numbers end 0.1 cm before the right edge, other texts start 0.1 cm after the
      // left one.
      const double dx =
          (genre == "date" || genre == "entier" || genre == "decimal") ? w - 0.1 - tw : 0.1;
      // A competitor with carton_coach set has two lines in the cell: the name at the top and the
      // coach on yellow at the bottom, instead of one line centred in height.
      if (competiteur && (champ == sym("nom") || champ == sym("nomprenom")) &&
          get_prop(competiteur, sym("carton_coach")) == sym("oui")) {
        c.ecrire(d.cmtopix(x + dx), d.cmtopix(y + 0.1), t);
        ecrire_sur_fond(
            c, d.cmtopix(x + dx), d.cmtopix(y + h - hauteur_1 - 0.1),
            texte_maj("carton_coach") + ": " + get_prop_texte(competiteur, sym("coach")),
            couleurs::jaune);
      } else if (!t.empty()) {
        c.ecrire(d.cmtopix(x + dx), d.cmtopix(y + o), t);
      }
    }
    if (!marge) {
      // Only the first row draws its top edge, since the second row starts on the bottom line of
      // the first.
      if (trait_haut) c.ligne(d.cmtopix(x), d.cmtopix(y), d.cmtopix(x + w), d.cmtopix(y));
      c.ligne(d.cmtopix(x), d.cmtopix(y + h), d.cmtopix(x + w), d.cmtopix(y + h));
      c.ligne(d.cmtopix(x), d.cmtopix(y), d.cmtopix(x), d.cmtopix(y + h));
    } else if (precedent_cadre) {
      c.ligne(d.cmtopix(x), d.cmtopix(y), d.cmtopix(x), d.cmtopix(y + h));
    }
    precedent_cadre = !marge;
    x += w;
  }
  return nom_texte;
}

}  // namespace

void MoteurDocument::affiche_feuille_match(Canevas& c, double& y, const std::string& code,
                                           double m) {
  const CodeMatch cm = decode_code_match(en_majuscules(code));
  // An invalid code or a missing bout returns before y is touched, so it takes no space on the
  // page.
  if (!cm.valide || cm.numero <= 0) return;
  Alo* tableau = get_tableau(cm.tableau);
  Alo* match = match_no(tableau, cm.numero);
  if (!match) return;
  Alo* liste = liste_match(match);
  y += 3 * m;
  const double L = margeG();
  const std::string phase = nom_phase_tableau(cm.tableau);
  const std::string t_match = majuscule_initiale(texte("match_no")) + " " + en_majuscules(code);
  const std::string heure = trim_espaces(moment_hhmm(get_prop(match, sym("heure"))));
  const std::string p = get_prop_texte(match, sym("piste_no"));
  const std::string piste = trim_espaces(p).empty() ? std::string() : libelle_piste(p);
  Alo* arbitres = get_prop(match, sym("arbitre"));
  Alo* video = premier_de(get_prop(match, sym("arbitreVideo")));
  // The property may be absent or hold the explicit false symbol; both select the plain layout.
  const bool en_video =
      get_prop(modele, sym("video")) && get_prop(modele, sym("video")) != sym_faux();
  if (en_video) {
    entete_feuille_video(c, y, phase, piste, heure, t_match, 0.9 * m);
    const int nb = longueur(arbitres);
    // One row for each referee plus one for the video referee, kept between 2 and 4: one referee
    // gives 2 rows, two give 3, three or more give 4.
    const int lignes = std::min(4, std::max(2, nb + 1));
    const double hl = 0.75 * m;
    const std::string roles[] = {texte_maj("arbitre"), texte_maj("arbitre_video"),
                                 texte_maj("arbitre_assistant")};
    const double wr = std::max(largeur_texte_cm(c, roles[1]), largeur_texte_cm(c, roles[2])) + 0.2;
    const double y0 = y;
    for (int l = 0; l < lignes; ++l) {
      // The video referee is inserted as the second row, so from the third row on the index into
      // arbitres is one less than the row: row 2 shows element 1.
      Alo* a = l == 0 ? car(arbitres) : l == 1 ? video : nieme(arbitres, l - 1);
      // The third and fourth rows share the assistant's label.
      affiche_case(c, roles[std::min(l, 2)], false, hl, y, wr, L);
      affiche_case(c,
                   a ? texte_cellule(nom_prenom_texte(a), "nom", mesures, c.police, cmtopix(4.8))
                     : std::string(),
                   false, hl, y, 5.0, L + wr);
      affiche_case(c, a ? get_prop_texte(a, sym("nation1")) : std::string(), false, hl, y, 1.5,
                   L + wr + 5.0);
      y += hl;
    }
    // The signature box spans the height of all referee rows. The name and nation cells end at wr
    // + 6.5, which leaves half a centimetre before it.
    affiche_case(c, texte_maj("signature"), true, y - y0, y0, 7.0, L + wr + 7.0);
    y += m / 2;
  } else {
    c.ecrire(cmtopix(L), cmtopix(y), texte_ligne_entete(modele, 1));
    const double y1 = y + m;
    c.ecrire(cmtopix(L), cmtopix(y1), phase);
    const double x_match = L + largeur_texte_cm(c, phase) + largeur_texte_cm(c, "     ");
    ecrire_sur_fond(c, cmtopix(x_match), cmtopix(y1), t_match, couleurs::jaune);
    // The referee block starts half a centimetre after the longer of the two left lines, so
    // neither the header line nor the match code runs into it.
    const double xa = std::max(x_match + largeur_texte_cm(c, t_match),
                               L + largeur_texte_cm(c, texte_ligne_entete(modele, 1))) +
                      0.5;
    std::string ra = texte_maj("arbitre") + ": " +
                     (car(arbitres) ? nom_et_nation(car(arbitres)) : std::string());
    // A video referee takes the place of the second referee in this line; the third is added in
    // both cases.
    if (video)
      ra += ", " + texte("video") + ": " + nom_et_nation(video);
    else if (nieme(arbitres, 1))
      ra += ", " + nom_et_nation(nieme(arbitres, 1));
    if (nieme(arbitres, 2)) ra += ", " + nom_et_nation(nieme(arbitres, 2));
    const std::string rb = piste + "    " + heure;
    c.ecrire(cmtopix(xa), cmtopix(y), ra);
    c.ecrire(cmtopix(xa), cmtopix(y + m), rb);
    // The frame is 1 cm wider than its longer line but at least 6 cm, which leaves room to write
    // when no referee is assigned.
    const double wa =
        std::max(6.0, 1.0 + std::max(largeur_texte_cm(c, ra), largeur_texte_cm(c, rb)));
    c.ligne(cmtopix(xa - 0.2), cmtopix(y + 0.75 * m), cmtopix(xa - 0.2 + wa),
            cmtopix(y + 0.75 * m));
    c.rectangle(px(*this, xa - 0.2, y - m / 4, xa - 0.2 + wa, y + 1.75 * m));
    y += 2.5 * m;
  }
  const std::string nom1 =
      ligne_feuille_match(*this, c, true, cm.tableau, 0, liste, cm.numero, 1.5 * m, y);
  const std::string nom2 =
      ligne_feuille_match(*this, c, false, cm.tableau, 1, liste, cm.numero, 1.5 * m, y + 1.5 * m);
  y += 3 * m + m / 2;
  affiche_case(c, texte_maj("vainqueur") + ":", false, m, y, 5.0, L);
  if (en_video) {
    // The first competitor is marked R and the second L when the sides are kept, the other way
    // round otherwise. The leading "|" centres the letter in its cell.
    const bool garde = garder_cote_tireurs(nieme(liste, 0), nieme(liste, 1));
    double x = L + 5.5;
    const std::string cotes[2] = {garde ? "|R " : "|L ", garde ? "|L " : "|R "};
    const std::string noms[2] = {nom1, nom2};
    const double wc = largeur_texte_cm(c, "   L     ");
    for (int i = 0; i < 2; ++i) {
      const std::string t = noms[i] + ", Video:  2  1";
      const double w = largeur_texte_cm(c, t) + 0.3;
      affiche_case(c, t, false, m, y, w, x);
      affiche_case(c, cotes[i], false, m, y, wc, x + w);
      x += w + wc + 0.5;
    }
  } else {
    affiche_case(c, texte_maj("arbitre") + " " + texte("signature"), true, 1.5 * m, y, 6.0,
                 L + 6.5);
  }
  y += m;
  if (en_video) {
    // A model with critereSaut set gets one block of 8 appeals for each bout, otherwise two
    // blocks, so 16.
    grille_appels_video(c, y, get_prop(modele, sym("critereSaut")) ? 1 : 2);
    y += m;
  }
  // Only a real drawing on a printer counts as printed; the measuring pass and the screen leave
  // the bout unmarked.
  if (sur_imprimante && dessin_reel_) noter_match_imprime(match);
}

// A number is noted once, however often the poule is drawn.
void MoteurDocument::noter_poule_imprimee(int numero) {
  if (std::find(poules_imprimees_.begin(), poules_imprimees_.end(), numero) ==
      poules_imprimees_.end())
    poules_imprimees_.push_back(numero);
}

void MoteurDocument::noter_match_imprime(Alo* match) {
  if (!match ||
      std::find(matchs_imprimes_.begin(), matchs_imprimes_.end(), match) != matchs_imprimes_.end())
    return;
  // The bout is held by a reference of its own until appliquer_marques_impression gives it back.
  // The duplicate test above keeps one reference for each entry.
  incr_compte(match);
  matchs_imprimes_.push_back(match);
}

// Ends a print run: with appliquer the noted poules and bouts are marked in the competition,
// without it the notes are simply dropped. Both ways empty the two lists, so the next run starts
// fresh.
void MoteurDocument::appliquer_marques_impression(bool appliquer) {
  if (appliquer) {
    Alo* competition = competition_courante();
    Alo* a_imprimer = get_prop(competition, sym("poules_a_imprimer"));
    Alo* reste = nullptr;
    // The poules still to print are rebuilt without the printed ones: (1 2 3 4) with 2 and 3
    // printed leaves (1 4).
    for (Alo* c = a_imprimer; consp(c); c = cdr(c))
      if (std::find(poules_imprimees_.begin(), poules_imprimees_.end(), EntToInt(car(c))) ==
          poules_imprimees_.end())
        reste = add(reste, car(c));
    // The new list is either stored in the competition or freed here, so it is not leaked when
    // there is nothing to update.
    if (competition && a_imprimer)
      put_prop(competition, reste, sym("poules_a_imprimer"));
    else
      liberer(reste);
    // A bout that already has the mark is not written again.
    for (Alo* m : matchs_imprimes_)
      if (get_prop(m, sym("imprime")) != sym_vrai()) put_prop(m, sym_vrai(), sym("imprime"));
  }
  poules_imprimees_.clear();
  for (Alo*& m : matchs_imprimes_) dereferencer(m);
  matchs_imprimes_.clear();
}

}  // namespace valdore
