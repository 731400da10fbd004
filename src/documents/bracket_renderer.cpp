// The bracket pages of the direct-elimination tables: one zone of the first round a page,
// followed round by round to the winner of that zone, with an optional series drawn right to
// left on the left side (the losers' tables) and a small table under each final; and the
// shared texts of a bout.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/match_texts.h"
#include "documents/renderer_helpers.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/ranking_rows.h"
#include "tables/match_codes.h"
#include "tables/piste_queries.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

namespace {

bool est_resultat(Alo* v) { return v != nullptr; }

std::string texte_resultat(Alo* v, bool traduire) {
  const std::string s = texte_statut_match(v, traduire);
  return s.empty() ? AloToTexte(v) : s;
}

// The table is the first round of its series (a table outside the formula's series counts as
// one: the document's list then starts with it).
bool premier_tour_de_sa_suite(Alo* nom) {
  Alo* suite = suite_du_tableau(nom);
  Alo* tete = suite ? car(get_prop(suite, sym("LesTableaux"))) : nullptr;
  if (!tete) return true;
  // The series may hold table objects or bare names; both are brought to a name, then compared in
  // capitals so that case does not matter.
  if (est_objet(tete)) tete = get_prop(tete, sym("nom"));
  return en_majuscules(AloToTexte(tete)) == en_majuscules(AloToTexte(nom));
}

}  // namespace

std::string texte_statut_match(Alo* r, bool traduire) {
  // Words replace the codes only when the caller asks for translation and the competition's
  // `type_rep_statut` is `abandon`.
  const bool mots =
      traduire && get_prop(competition_courante(), sym("type_rep_statut")) == sym("abandon");
  if (est_abandon(r)) return mots ? texte("par_abandon") : "DNF";
  if (est_exclusion(r)) return mots ? texte("par_exclusion") : "EXC";
  if (est_forfait(r)) return mots ? texte("par_forfait") : "DNS";
  return std::string();
}

// `a` and `b` are the places of the two competitors in the match list, and each one's result lies
// two places further on: 0 and 1 read their results at 2 and 3. `statut` tells the caller that a
// status, not a score, was found.
std::string texte_score(Alo* l, int a, int b, bool& statut, bool vainqueur_premier, bool traduire) {
  statut = false;
  Alo* ca = nieme(l, a);
  Alo* cb = nieme(l, b);
  Alo* ra = nieme(l, a + 2);
  Alo* rb = nieme(l, b + 2);
  // No text for an empty slot, for a bye, or while neither side has a result.
  if (!ca || !cb || est_nobody(ca) || est_nobody(cb) || (!est_resultat(ra) && !est_resultat(rb)))
    return std::string();
  Alo* gagnant = nieme(l, M_VAINQUEUR);
  const std::string s1 = texte_statut_match(ra, traduire), s2 = texte_statut_match(rb, traduire);
  if (!s1.empty() || !s2.empty()) {
    statut = true;
    if (!gagnant) return std::string();
    if (vainqueur_premier) {
      // With one status, joining the two strings gives just that one, as in "DNF"; with two they
      // are separated, as in "DNF/DNS". The untranslated form is put in parentheses.
      const std::string t = !s1.empty() && !s2.empty() ? s1 + "/" + s2 : s1 + s2;
      return traduire ? t : "(" + t + ")";
    }
    const std::string v = texte_maj("victoire");
    // In slot order, the side without a status gets the word for victory, so the reader sees who
    // went through.
    return (s1.empty() ? v : s1) + "/" + (s2.empty() ? v : s2);
  }
  const int ta = EntToInt(ra), tb = EntToInt(rb);
  // Scores without a winner are marked with "#", as in "#3 / #2", which sets them apart from a
  // final score.
  if (!gagnant) return "#" + std::to_string(ta) + " / #" + std::to_string(tb);
  // A match entered as 10 and 15 reads "15/10" here, and "10/15" in slot order below.
  if (vainqueur_premier)
    return std::to_string(std::max(ta, tb)) + "/" + std::to_string(std::min(ta, tb));
  return std::to_string(ta) + "/" + std::to_string(tb);
}

std::string texte_score_match(Alo* l, bool traduire) {
  bool statut = false;
  return texte_score(l, 0, 1, statut, true, traduire);
}

std::string texte_heure_piste(Alo* heure, const std::string& piste, bool completer,
                              bool substituts) {
  std::string p = trim_espaces(piste).empty() ? std::string() : libelle_piste(piste);
  if (p.empty() && substituts) p = texte_maj("piste") + " ??";
  std::string h;
  if (!heure && substituts) {
    h = "?????";
  } else if (heure) {
    h = moment_hhmm(heure);
    // Padded on the left to five characters, so that " 9:05" lines up with "10:05".
    if (h.size() < 5) h = std::string(5 - h.size(), ' ') + h;
  }
  // Five blanks hold the place of a missing time, so pistes stay aligned in a column.
  if (h.empty() && completer) h = "     ";
  return !h.empty() && !p.empty() ? h + "  " + p : h + p;
}

std::string texte_heure_piste_match(Alo* match) {
  return texte_heure_piste(get_prop(match, sym("heure")), get_prop_texte(match, sym("piste_no")),
                           false, false);
}

namespace {

// The drawing of one series of tables and of one slot, for the page renderer below.
struct Crochet {
  // Positions are in centimetres and become pixels only at the canvas calls. When `dessiner` is
  // false the same code runs to measure: x still moves and the column widths are recorded, but
  // nothing is written. Throughout, `g` is 1 for a series growing to the right and -1 for one
  // growing to the left.
  MoteurDocument& d;
  Canevas& c;
  bool dessiner;

  double th() { return d.hauteurTexte(); }

  void score_a(int g, const std::string& t, double y, double x) {
    if (!dessiner || t.empty()) return;
    // White text turns yellow and black turns blue so that the score stands out from the names;
    // other colours are kept, and the old one is put back afterwards.
    const Couleur avant = c.police.couleur;
    if (avant == couleurs::blanc)
      c.police.couleur = couleurs::jaune;
    else if (avant == couleurs::noir)
      c.police.couleur = couleurs::bleu;
    const double w0 = d.largeur_texte_cm(c, "0");
    // The text keeps one digit's width away from x, on the side the series grows towards.
    const double xt = g == 1 ? x + w0 : x - w0 - d.largeur_texte_cm(c, t);
    c.ecrire(d.cmtopix(xt), d.cmtopix(y), t);
    c.police.couleur = avant;
  }

  // The referees of a match object (referee mode): referee 0 on the slot's line, 1 a line
  // lower, with four referees 2 after 1 and 3 further down, with three 2 further down; x
  // moves with the widest line.
  void arbitres(double& x, int g, Alo* match, double y) {
    // The temporary referees, when there are any, take precedence over the recorded ones.
    Alo* liste = get_prop(match, sym("arbitreTMP"));
    if (!liste) liste = get_prop(match, sym("arbitre"));
    Alo* video = get_prop(match, sym("arbitreVideoTMP"));
    if (!video) video = get_prop(match, sym("arbitreVideo"));
    std::vector<std::string> noms;
    // Four names at most: the video referee is added last, and only if a place is left. Empty
    // entries of the list take no place.
    for (Alo* a = liste; consp(a) && noms.size() < 4; a = cdr(a))
      if (car(a)) noms.push_back(texte_maj("arbitre") + ": " + nom_prenom_texte(car(a)));
    Alo* v = consp(video) ? car(video) : video;
    if (v && noms.size() < 4) noms.push_back(texte_maj("video") + ": " + nom_prenom_texte(v));
    double fin = x;
    // Writes one name and returns its far edge, while `fin` keeps the furthest edge of them all.
    // The width is computed in the measuring pass too, so both passes move x alike.
    auto ecrire = [&](const std::string& t, double xt, double yt) {
      const double w = d.largeur_texte_cm(c, t);
      if (dessiner) c.ecrire(d.cmtopix(g == 1 ? xt : xt - w), d.cmtopix(yt), t);
      fin = g == 1 ? std::max(fin, xt + w) : std::min(fin, xt - w);
      return g == 1 ? xt + w : xt - w;
    };
    if (!noms.empty()) ecrire(noms[0], x, y);
    if (noms.size() > 1) {
      const double apres = ecrire(noms[1], x, y + 1.2 * th());
      if (noms.size() == 4) {
        ecrire(noms[2], apres + g * d.largeur_texte_cm(c, "  "), y + 1.2 * th());
        ecrire(noms[3], x, y + 2.1 * th());
      } else if (noms.size() == 3) {
        ecrire(noms[2], x, y + 2.1 * th());
      }
    }
    x = fin;
  }

  // One competitor's cells on a bracket line; x moves by the width covered.
  void cases(double& x, bool marge_col, bool souligner, bool pleines, const std::string& graine,
             int g, const std::string& substitut, Alo* qui, double y) {
    // A slot may hold a match object instead of a competitor; it then shows that match's referees
    // and none of the columns.
    if (qui && get_prop(qui, sym_classe()) == sym("match_tableau")) {
      arbitres(x, g, qui, y);
      return;
    }
    const bool equipes = est_par_equipes();
    for (size_t i = 0; i < d.colonnes.size(); ++i) {
      Symbole* champ = d.colonnes[i].champ;
      if (equipes && champ == sym("nomprenom")) champ = sym("nom");
      Alo* desc = description_champ(d.classe_base, champ);
      double w = d.pixscreentocm(d.colonnes[i].largeur);
      // A column marked `pastab` takes no room in the bracket. Its width is still measured, from
      // the full name of a real competitor.
      if (get_prop(desc, sym("pastab"))) {
        if (!dessiner && i < d.largeurs_mesurees.size() && qui && !est_nobody(qui))
          d.largeurs_mesurees[i] = std::max(
              d.largeurs_mesurees[i],
              d.cmtopix(0.2) +
                  static_cast<int>(d.mesures.largeur(c.police, nom_prenom_texte(qui))) + 2);
        continue;
      }
      const bool marge =
          champ == sym("marge_gche") || get_prop(desc, sym("nomchamp")) == sym("marge_gche");
      const bool nom = champ == sym("nom") || champ == sym("prenom") || champ == sym("nomprenom");
      // Full boxes show the columns, the margin only on request; reduced ones, used after the
      // first round, keep the name columns alone.
      const bool dessinee = pleines ? (!marge || marge_col) : nom;
      if (!dessinee) continue;
      if (champ == sym("num")) {
        // Without a seed the column is skipped altogether, so x does not move and the name starts
        // further in.
        if (graine.empty()) continue;
      }
      const double gauche = g == 1 ? x : x - w;
      if (champ == sym("drapeau")) {
        if (dessiner && qui && !est_nobody(qui)) {
          const double taille = c.police.taille;
          // The flag shrinks a little more as the font grows: 0.05 cm at size 12, 0.1 at size 16,
          // 0.2 from size 20.
          const double inset = taille < 14 ? 0.05 : taille < 20 ? 0.1 : 0.2;
          d.dessiner_drapeau(c, qui, true, false, th() - inset, w - 0.1 - inset, y + th() - 0.1,
                             gauche + 0.1);
        }
      } else if (!marge) {
        // An empty slot shows the substitute when drawing and counts as a sample name when
        // measuring. A bye shows dashes in the name and nothing in the other columns.
        std::string t;
        if (champ == sym("num"))
          t = graine;
        else if (!qui && nom)
          t = dessiner ? substitut : "DUPONT";
        else if (qui && est_nobody(qui))
          t = champ == sym("prenom") ? std::string()
              : nom                  ? std::string("---------")
                                     : std::string();
        else if (qui)
          t = texte_champ(qui, champ);
        // The dashes of a bye are written without being fitted to the cell; other texts are fitted
        // to its width less 0.2 cm for a name field, 0.1 cm otherwise.
        if (dessiner && !t.empty()) {
          if (!qui || !est_nobody(qui))
            t = texte_cellule(t, genre_champ(desc), d.mesures, c.police,
                              d.cmtopix(w - (est_champ_nom(champ->nom) ? 0.2 : 0.1)));
          c.ecrire(d.cmtopix(gauche + 0.1), d.cmtopix(y), t);
        }
        // Widths only ever grow here, to the widest text met plus a small allowance. The index
        // test covers a measuring list shorter than the columns.
        if (!dessiner && i < d.largeurs_mesurees.size() && !t.empty()) {
          d.largeurs_mesurees[i] =
              std::max(d.largeurs_mesurees[i],
                       static_cast<int>(d.mesures.largeur(c.police, t)) + 2 + d.cmtopix(0.2));
        }
      }
      // Each cell draws its own piece of the line; side by side they form the slot's line, which
      // the margin is left out of.
      if (souligner && dessiner && !marge) {
        c.couleur_pinceau = couleurs::gris;
        c.ligne(d.cmtopix(gauche), d.cmtopix(y + th()), d.cmtopix(gauche + w), d.cmtopix(y + th()));
        c.couleur_pinceau = d.police.couleur;
      }
      x += g * w;
    }
  }

  // The name of a table above its first slot, on two lines when it is too wide for one.
  void nom_du_tableau(Alo* tableau, double x, double largeur, double y_noms, int g, bool sur2) {
    Police avant = c.police;
    std::string nom = trim_espaces(nom_phase_tableau(get_prop(tableau, sym("nom"))));
    const double gauche = g == 1 ? x : x - largeur;
    const int lim = d.cmtopix(largeur - 0.1);
    if (sur2 && d.mesures.largeur(c.police, nom) > lim) {
      // The second line starts where the first stopped. The min keeps substr within the name, as a
      // start beyond its end would throw.
      const std::string l1 = texte_ajuste(nom, "chaine", d.mesures, c.police, true, false, lim);
      const std::string l2 =
          texte_cellule(trim_espaces(nom.substr(std::min(l1.size(), nom.size()))), "chaine",
                        d.mesures, c.police, lim);
      c.ecrire(d.cmtopix(gauche + 0.1), d.cmtopix(y_noms), l1);
      c.ecrire(d.cmtopix(gauche + 0.1), d.cmtopix(y_noms + th()), l2);
    } else {
      nom = texte_cellule(nom, "chaine", d.mesures, c.police, lim);
      // Centred over the slot, but at least 0.1 cm inside its left edge: a 3 cm name over a 5 cm
      // slot starts 1 cm in.
      const double xn = std::max(gauche + 0.1, gauche + (largeur - d.largeur_texte_cm(c, nom)) / 2);
      c.ecrire(d.cmtopix(xn), d.cmtopix(y_noms), nom);
    }
    c.police = avant;
  }

  // The grey lines that join a match's two slots (and their left edges for the losers' full
  // boxes), the time and piste of a match still to fence on a one-zone page, and the score of a
  // decided one.
  void traits_et_score(Alo* match, Alo* l, double x, double xx, double y, double y2, int g,
                       bool battus, bool pleines, bool une_zone, bool arbitres, bool constitue) {
    Alo* gagnant = nieme(l, M_VAINQUEUR);
    c.couleur_pinceau = couleurs::gris;
    // Runs from the line under the upper slot to the line under the lower one, at the edge where
    // the next round begins.
    c.ligne(d.cmtopix(xx), d.cmtopix(y + th()), d.cmtopix(xx), d.cmtopix(y2 + th()));
    if (battus && pleines)
      c.ligne(d.cmtopix(x), d.cmtopix(y + th()), d.cmtopix(x), d.cmtopix(y2 + th()));
    c.couleur_pinceau = d.police.couleur;
    const Police avant = c.police;
    if (une_zone && !gagnant && !nieme(l, M_RESULTAT1) && !nieme(l, M_RESULTAT2)) {
      // Four fifths of the size, rounded up: 12 becomes 10, from 52 / 5.
      c.police.taille = static_cast<int>(avant.taille * 4 + 4) / 5;
      const std::string hp = trim_espaces(texte_heure_piste_match(match));
      // Leaves the width of three digits between the joining line and the time.
      const double ecart = d.largeur_texte_cm(c, "222");
      const double xh = g == 1 ? xx + ecart : xx - ecart - d.largeur_texte_cm(c, hp);
      c.ecrire(d.cmtopix(xh), d.cmtopix((y + y2) / 2 + th() / 2), hp);
      c.police = avant;
    }
    const std::string s = texte_score_match(l, true);
    if (!arbitres && !constitue && gagnant && !s.empty()) {
      const double xs = g == 1 ? xx + 0.2 : xx - 0.2 - d.largeur_texte_cm(c, "222");
      // The winner's slot of the next round sits halfway between the two slots, so one text height
      // lower puts the score just under its line.
      c.ecrire(d.cmtopix(xs), d.cmtopix((y + y2) / 2 + th() + 0.05), s);
    }
  }

  // The time and piste of a match (with its code when the model asks for it), as the model's
  // piste option says: for every match in referee mode, else those of two real competitors (1)
  // or without a bye (2) still to fence.
  void heure_et_piste(Alo* match, Alo* l, Alo* tableau, int R, double xx, double y, double p, int g,
                      int piste, int espacement, bool suite, bool pleines, bool arbitres) {
    Alo* m = d.modele;
    Alo* gagnant = nieme(l, M_VAINQUEUR);
    const bool deux_reels = est_competiteur(nieme(l, 0)) && est_competiteur(nieme(l, 1));
    const bool sans_exempt = !est_nobody(nieme(l, 0)) && !est_nobody(nieme(l, 1));
    if (arbitres || (piste == 1 && deux_reels && !gagnant) ||
        (piste == 2 && sans_exempt && !gagnant)) {
      std::string hp = trim_espaces(texte_heure_piste_match(match));
      // The code is put in front only when another table follows in the list, so the last column
      // shows none.
      if (get_prop(m, sym("nomMatch")) && suite)
        hp = code_match(get_prop(tableau, sym("nom")), R) + " " + hp;
      // With neither time, piste nor code there is nothing to write.
      if (!trim_espaces(hp).empty()) {
        const Police avant = c.police;
        c.police.taille = static_cast<int>(avant.taille * 4 + 4) / 5;
        c.police.italique = true;
        const double wt = d.largeur_texte_cm(c, hp);
        const double xh = g == 1 ? xx - 0.3 - wt : xx + 0.3;
        // With single spacing in the first round the text goes right under the upper slot's line,
        // otherwise half a pitch below the slot's top; the pen's width keeps it clear of the line.
        const double yh = (pleines && espacement == 1 ? y + th() : y + p / 2) +
                          d.pixtocm(c.epaisseur_pinceau + 1);
        c.ecrire(d.cmtopix(xh), d.cmtopix(yh), hp);
        c.police = avant;
      }
    }
  }

  // One series; true when something was drawn.
  bool serie(double& x, double& bas_premier, double& p_dernier, double& y_dernier,
             double& x_dernier, int a, int b, int espacement, bool battus, bool marge_col,
             bool garder_premier, bool pleines, Alo* liste, int g, double& y) {
    Alo* m = d.modele;
    const bool avec_nom = get_prop(m, sym("avec_nom")) == sym_vrai();
    const bool sur2 = get_prop(m, sym("sur2lignes")) == sym_vrai();
    const bool arbitres = get_prop(m, sym("arbitre")) && get_prop(m, sym("arbitre")) != sym_faux();
    const bool constitue = get_prop(m, sym("constitue")) == sym_vrai();
    const bool une_zone = get_prop(m, sym("uneZone")) == sym_vrai();
    const int piste = get_prop_entier(m, sym("piste"));
    const double y_noms = y;
    // The slots start below the row of table names: two lines of room, and one more when a name
    // may take two lines.
    if (avec_nom) y += th() * 2 * d.interligne + (sur2 ? th() : 0);
    double p = th() * 2 * d.interligne;
    // Double spacing places the first round exactly where the second round of a single-spaced
    // series falls: half a pitch lower, at twice the pitch. The side with half as many slots thus
    // lines up with the other.
    if (espacement == 2) {
      y += p / 2;
      p *= 2;
    }
    // Upper limit on the slot numbers of the current round, halved at each step to the next.
    int D = 1024;
    // Tables fenced by levels: the first round holds only the slots of the levels.
    Alo* premiere = car(liste);
    if (avec_tableaux_par_niveau() && premiere &&
        premier_tour_de_sa_suite(get_prop(premiere, sym("nom")))) {
      const int matches = longueur(get_prop(premiere, sym("les_matches")));
      // Halved until it fits the table: a product of 64 with 16 matches comes down to 32 slots.
      D = nb_tableaux_par_niveau() * nb_tab_niveaux();
      while (D > 2 * matches && D > 0) D /= 2;
    }
    Alo* tables = garder_premier ? liste : cdr(liste);
    bool dessine = false, premier = true;
    // Ends at the first table that draws nothing, for instance once the zone has come down to its
    // single winner.
    for (Alo* t = tables; consp(t) && (premier || dessine); t = cdr(t)) {
      dessine = false;
      const double y0 = y;
      const int K = a / 2;
      Alo* tableau = car(t);
      const bool suite = consp(cdr(t));
      // Matches to pass over before this zone. Eight slots a page and zone 3 give (3 - 1) * 4 = 8,
      // so the ninth match comes first. When one slot is left, two zones share a match: zones 5
      // and 6 both skip 2.
      const int saut = a > 1 ? (b - 1) * K : (b - 1) / 2;
      Alo* ms = nthcdr(get_prop(tableau, sym("les_matches")), saut);
      double x_fin = x, y2 = y;
      for (int J = 1; consp(ms) && (a == 1 ? J == 1 : J <= K); ++J, ms = cdr(ms)) {
        Alo* match = car(ms);
        Alo* l = liste_match(match);
        int R = get_prop_entier(match, sym("numero"));
        if (R <= 0) R = (b - 1) * K + J;
        // With an odd limit the last match is still drawn, but with its upper slot only: for D =
        // 3, match 2 passes this test and fails the one for the lower slot.
        if (2 * R > D + 1) break;
        // When the zone is down to one slot, odd zones read the upper side of the match and even
        // zones the lower.
        const bool haut = a > 1 || b % 2 == 1;
        Alo* gagnant = nieme(l, M_VAINQUEUR);
        // Until there is a winner each side's result stands beside its own slot; after that the
        // joined score is drawn instead.
        const bool montrer_resultat = !gagnant && !arbitres && !constitue;
        Alo* qui = nieme(l, haut ? 0 : 1);
        std::string substitut;
        // Referee mode, first round: an empty slot names the two who may still reach it.
        Alo* precedent = arbitres && premier && !qui
                             ? tableau_precedent(get_prop(tableau, sym("nom")))
                             : nullptr;
        // Names the two competitors of a match of the preceding table, with "?" for a side not yet
        // known. Match R is fed by matches 2R - 1 and 2R, so match 3 looks at 5 and 6.
        auto possibles = [&](int numero) {
          Alo* lp = liste_match(match_no(get_tableau(precedent), numero));
          auto nom = [](Alo* e) {
            return e && est_competiteur(e) ? nom_prenom_texte(e) : std::string("?");
          };
          return nom(nieme(lp, 0)) + " / " + nom(nieme(lp, 1));
        };
        if (precedent) substitut = possibles(2 * R - 1);
        // Works on a copy, since x must stay at the slot's near edge for the lower slot and the
        // matches that follow.
        double xx = x;
        cases(xx, marge_col, true, pleines, AloToTexte(nieme(l, haut ? M_RANG1 : M_RANG2)), g,
              substitut, qui, y);
        const double largeur = std::abs(xx - x);
        if (J == 1 && avec_nom && dessiner) nom_du_tableau(tableau, x, largeur, y_noms, g, sur2);
        if (montrer_resultat && nieme(l, haut ? M_RESULTAT1 : M_RESULTAT2))
          score_a(g, texte_resultat(nieme(l, haut ? M_RESULTAT1 : M_RESULTAT2), true), y, xx);
        y2 = y + p;
        x_fin = xx;
        if (a > 1 && 2 * R <= D) {
          Alo* qui2 = nieme(l, 1);
          // A side marked `non_match` is not drawn at all, unlike an empty side, which still gets
          // its line.
          if (qui2 != sym("non_match")) {
            double x2 = x;
            cases(x2, marge_col, true, pleines, AloToTexte(nieme(l, M_RANG2)), g,
                  precedent && !qui2 ? possibles(2 * R) : std::string(), qui2, y2);
            // The result stays level with the lower slot, or goes lower when the pitch is so tight
            // that it would meet the next round's slot at the midpoint.
            if (montrer_resultat && nieme(l, M_RESULTAT2))
              score_a(g, texte_resultat(nieme(l, M_RESULTAT2), true),
                      std::max((y + y2) / 2 + th(), y2), x2);
            x_fin = x2;
          }
        }
        if (suite && a > 1 && dessiner)
          traits_et_score(match, l, x, xx, y, y2, g, battus, pleines, une_zone, arbitres,
                          constitue);
        // Time and piste.
        if (piste > 0 && dessiner && a > 1)
          heure_et_piste(match, l, tableau, R, xx, y, p, g, piste, espacement, suite, pleines,
                         arbitres);
        y += 2 * p;
        dessine = true;
      }
      // Only the first round sets the bottom, as later rounds are centred within its height.
      if (premier) bas_premier = y2;
      premier = false;
      if (suite && dessine) {
        // These keep the last round that has a successor, normally the final, so that the caller
        // can place the small table beneath it.
        y_dernier = y2;
        x_dernier = x;
        p_dernier = p;
        // Rounded up, so that an odd slot still has a place in the next round: 5 gives 3.
        D = (D + 1) / 2;
        x = x_fin;
        // Centres each slot of the next round between the two that feed it. From y0 = 4 with a
        // pitch of 1.2, slots at 4, 5.2, 6.4 and 7.6 lead to 4.6 and 7.0.
        y = y0 + p / 2;
        p *= 2;
        a = K;
        pleines = false;
      }
    }
    return !premier;
  }
};

}  // namespace

void MoteurDocument::affiche_tableaux(Canevas& c, bool dessiner) {
  // Set before the early return, so that a call with no page left leaves an empty continuation.
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  if (!debut_page) return;
  const double z = get_prop(modele, sym("avec_clasmt")) ? hauteur_zone_defilante() : 0;
  double marge = 0;
  for (size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].champ == sym("marge_gche") ||
        get_prop(description_champ(classe_base, colonnes[i].champ), sym("nomchamp")) ==
            sym("marge_gche"))
      marge = largeur_colonne_cm(i);
  const bool battus =
      get_prop(modele, sym("tab_battus")) && get_prop(modele, sym("tab_battus")) != sym_faux();
  const bool avec_gauche = get_prop(modele, sym("nomsTableauxGauche1")) != nullptr;
  const bool prem_gauche = get_prop(modele, sym("avec_prem_tab_gauche")) &&
                           get_prop(modele, sym("avec_prem_tab_gauche")) != sym_faux();
  // The right side starts after the left one, so the left columns must be measured first, in the
  // same font, on a canvas that draws nothing.
  CanevasMuet mesure(c.largeur(), c.hauteur());
  mesure.police = c.police;
  Crochet mesureur{*this, mesure, false};
  double W = 0, G = 0;
  if (avec_gauche) {
    // Number of columns on the left; the first table is not counted when it is not drawn.
    const int n = longueur(get_prop(modele, sym("tableauxGauche1"))) - (prem_gauche ? 0 : 1);
    double x1 = 0, x2 = 0;
    // x1 is the width of a names-only column and x2 that of a full box. The seed "99" makes the
    // number column count, which an empty seed would skip.
    mesureur.cases(x1, false, false, false, std::string(), 1, std::string(), nullptr, 0);
    if (!battus) mesureur.cases(x2, false, false, true, "99", 1, std::string(), nullptr, 0);
    // With three columns this is two reduced ones and one full one; for the losers' tables all are
    // reduced. The gap of two margins between the sides is left out for the losers.
    W = battus ? n * x1 : (n - 1) * x1 + x2;
    if (!battus) G = 2 * marge;
  }
  const double pied = hauteur_pied(c);
  double y = get_prop(modele, sym("banniereHaute")) ? 0 : marge_haute / 2;
  entete_page(c, dessiner, get_prop(modele, sym("avec_nom")) != sym_vrai(), y, -1);
  const double x_droite = marge + G + W;
  const int zone = EntToInt(car(debut_page));
  const int droite = std::max(1, get_prop_entier(modele, sym("taille_page_droite")));
  const int gauche_t = get_prop_entier(modele, sym("taille_page_gauche"));
  // The side with fewer slots gets double spacing: 16 on the left and 8 on the right give 1 on the
  // left and 2 on the right. For the losers' tables the left has half the right's slots and is
  // always doubled.
  const int esp_droite = avec_gauche && !battus && gauche_t > droite ? 2 : 1;
  const int slots_gauche = battus ? droite / 2 : gauche_t;
  const int esp_gauche = battus ? 2 : (gauche_t < droite ? 2 : 1);
  Crochet dessin{*this, c, dessiner};
  double bas = y;
  const double ligne = hauteurTexte() * interligne;
  const int groupes = std::max(1, longueur(get_prop(modele, sym("liste_tab_a_imp"))));
  double y_separateur = y;
  for (int g = 1; g <= groupes; ++g) {
    // The model's properties are numbered by group, as in `lesTableaux1` and `lesTableaux2`.
    const std::string n = std::to_string(g);
    Alo* principaux = get_prop(modele, sym("lesTableaux" + n));
    // Starting values for what `serie` reports back; they remain usable as positions when a list
    // turns out empty.
    double x = x_droite, bas_premier = y, p_dernier = 0, y_dernier = y, x_dernier = x;
    const double y_groupe = y;
    if (g == 1) y_separateur = y;
    double yy = y;
    const bool dessine = dessin.serie(x, bas_premier, p_dernier, y_dernier, x_dernier, droite, zone,
                                      esp_droite, battus, false, true, true, principaux, 1, yy);
    bas = std::max(bas, bas_premier + hauteurTexte() * 2 * interligne);
    double bas_serie = bas_premier;
    bool dessous = false;
    if (get_prop(modele, sym("nomsTableauxGauche" + n))) {
      // The left series begins at the near side of the gap, at the same height as the right one,
      // and grows towards the left edge.
      double xg = x_droite - G, bg = y_groupe, pg = 0, yg = y_groupe, xgd = xg, yyg = y_groupe;
      Alo* gauche = get_prop(modele, sym("tableauxGauche" + n));
      dessin.serie(xg, bg, pg, yg, xgd, slots_gauche, zone, esp_gauche, false, false, prem_gauche,
                   !battus, gauche, -1, yyg);
      bas = std::max(bas, bg + hauteurTexte() * 2 * interligne);
      bas_serie = std::max(bas_serie, bg);
      // Under the left final: its small table, drawn right to left.
      Alo* dernier_gauche = nieme(gauche, longueur(gauche) - 2);
      if (dessine && longueur(gauche) > 2 &&
          longueur(get_prop(dernier_gauche, sym("les_matches"))) == 1 &&
          get_prop(modele, sym("nomsTableauxDessousGauche" + n))) {
        double xd = xgd, b1 = 0, p1 = 0, y1 = 0, x1 = 0;
        double yd = yg + pg / 4 + 3 * ligne;
        dessin.serie(xd, b1, p1, y1, x1, 2, 1, 1, false, false, true, false,
                     get_prop(modele, sym("tableauxDessousGauche" + n)), -1, yd);
        bas = std::max(bas, b1 + hauteurTexte() * 2 * interligne);
        dessous = true;
      }
    }
    // Counting from 0, length - 2 is the last table but one. If it has a single match it is the
    // final, and the last table only holds its winner.
    Alo* dernier_reel = nieme(principaux, longueur(principaux) - 2);
    const int places_dernier = longueur(get_prop(dernier_reel, sym("les_matches"))) * 2;
    if (dessine && places_dernier == 2 && !(battus && droite < 5) &&
        get_prop(modele, sym("nomsTableauxDessous" + n))) {
      double xd = x_dernier, b1 = 0, p1 = 0, y1 = 0, x1 = 0;
      // A quarter of the final's pitch and three lines below its lower slot: from 10, with a pitch
      // of 4 and lines of 0.5, the small table starts at 12.5.
      double yd = y_dernier + p_dernier / 4 + 3 * ligne;
      dessin.serie(xd, b1, p1, y1, x1, 2, 1, 1, false, false, true, false,
                   get_prop(modele, sym("tableauxDessous" + n)), 1, yd);
      bas = std::max(bas, b1 + hauteurTexte() * 2 * interligne);
      dessous = true;
    }
    hauteur_base = cmtopix(bas + z);
    // The next group starts below the first rounds of this one, two lines lower if a small table
    // was drawn and four if not.
    y = bas_serie + 2 * ligne * (dessous ? 1 : 2);
  }
  if (avec_gauche && !battus && dessiner) {
    c.couleur_pinceau = couleurs::gris;
    // Separates the two sides in the middle of the gap, from the first group's top to the lowest
    // point reached by any group, hence after the loop.
    c.ligne(cmtopix(x_droite - G / 2), cmtopix(y_separateur), cmtopix(x_droite - G / 2),
            cmtopix(bas));
    c.couleur_pinceau = police.couleur;
  }
  if (get_prop(modele, sym("avec_clasmt"))) {
    // The ranking zone normally takes the bottom of the page. With more than four `lignes` it is
    // pushed down when the bracket and the footer would reach into it.
    haut_zone_defilante = hauteur_page - z;
    if (get_prop_entier(modele, sym("lignes")) > 4 && bas + pied > haut_zone_defilante)
      haut_zone_defilante = bas + pied;
    if (dessiner) affiche_zone_defilante(c);
  }
  // The footer sits above the bottom margin, or right below the bracket when that reaches lower.
  y = std::max(bas, hauteur_page - marge_basse - pied);
  pied_de_page(c, dessiner, y);
  // One zone is used up per page; the remaining ones wait for the next call.
  suite_liste = cdr(debut_page);
}

}  // namespace valdore
