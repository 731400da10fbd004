/*
 * Paints the state of a fencing bout on a canvas as a logo page, a classic two-half screen or a
 * big-names screen. Dimensionner must run first: it derives a grid of 40 columns by 20 rows and
 * the clock's size, which the painters read from d_. Afficher then picks the screen from the
 * settings. The classic painter writes the lamp edges and the top of the scores back into d_, and
 * the photos are placed from them. Painting is mostly a read of etat_, but AfficherVainqueur
 * stores the winner there and RemettreAZero clears the bout.
 */
#include "piste_display/piste_screen.h"

#include "display_support/display_strings.h"
#include "platform/os.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace valdore {

namespace {

constexpr Couleur NOIR = couleur_rvb(0, 0, 0), BLANC = couleur_rvb(255, 255, 255),
                  ROUGE = couleur_rvb(255, 0, 0), VERT = couleur_rvb(0, 128, 0),
                  JAUNE = couleur_rvb(255, 255, 0), BLEU = couleur_rvb(0, 0, 255),
                  MARINE = couleur_rvb(0, 0, 128), AQUA = couleur_rvb(0, 255, 255);

// nearbyint follows the current rounding mode, by default halves to the even neighbour: 2.5 gives
// 2 and 3.5 gives 4.
int arrondi(double x) { return static_cast<int>(std::nearbyint(x)); }
int entier(const std::string& t) { return entier_de_texte_2(t, 1); }
int lt(Canevas& c, const std::string& t) { return static_cast<int>(c.largeur_texte(t)); }
int ht(Canevas& c, const std::string& t) { return static_cast<int>(c.hauteur_texte(t)); }

}  // namespace

void EcranMemorise::remplir(const Rect& r) {
  // A fill of the whole screen hides everything painted before: forget it.
  if (r.gauche <= 0 && r.haut <= 0 && r.droite >= l_ && r.bas >= h_) effacer();
  // Recorded after the clear, so the covering fill itself stays as the new background.
  CanevasEnregistreur::remplir(r);
}

// What was recorded was laid out for the old size, so it is dropped; the caller has to paint
// again.
void EcranMemorise::redimensionner(double largeur, double hauteur) {
  l_ = largeur;
  h_ = hauteur;
  effacer();
}

// Measures the text at size 24, scales by the tighter of the two ratios, then corrects in steps of
// 1 because text does not grow exactly in proportion. A text of 120 x 30 in a box of 300 x 60
// gives ratios 2.5 and 2, so the search starts at 48. A width of INT32_MAX means that the height
// alone decides. A text that measures zero keeps size 24.
void ajuster_police(Canevas& c, const std::string& texte, int lw, int lh, const EtatPiste* etat,
                    const ReglagesPiste* reglages) {
  c.police.taille = 24;
  const double w = c.largeur_texte(texte), h = c.hauteur_texte(texte);
  if (w > 0 && h > 0) {
    const double rapport = std::min(lw == INT32_MAX ? 1e9 : lw / w, lh / h);
    c.police.taille = std::max(1.0, std::floor(24 * rapport));
    // The comparison is strict, so a text exactly as wide or high as the box counts as too big.
    // The first loop ends one step too far and the second takes that step back.
    auto tient = [&] { return c.largeur_texte(texte) < lw && c.hauteur_texte(texte) < lh; };
    while (c.police.taille < 2000 && tient()) c.police.taille += 1;
    while (c.police.taille > 1 && !tient()) c.police.taille -= 1;
  }
  // The increase comes after the fit, so such a name may exceed the box. It applies when the
  // caller passes both state and settings and the text equals one of the two fencers' names.
  if (etat && reglages && reglages->noms_chinois &&
      (texte == etat->gauche.nom || texte == etat->droite.nom))
    c.police.taille += 2 * reglages->taille_chinois;
}

// Brings the text to the form minutes:seconds.hundredths before reading it: a missing "00:" is put
// in front, and the hundredths are padded or cut to two digits. "1:23.4" becomes "1:23.40" and is
// shown as "01:24"; "9.57" with est_efp11 becomes "00:9.57" and is shown as "09.57". The centiemes
// result tells the caller which form was chosen.
std::string format_chrono(const std::string& chrono, bool est_efp11, bool& centiemes) {
  std::string t = chrono;
  if (t.find(':') == std::string::npos) t = "00:" + t;
  const size_t p = t.find('.');
  if (p == std::string::npos)
    t += ".00";
  else if (p + 1 == t.size())
    t += "00";
  else if (p + 2 == t.size())
    t += "0";
  else
    t.erase(p + 3);
  // Positions here count from 1, as entier_de_texte_2 is called with 1 for the start of the text;
  // q + 1 and pp + 1 are thus the characters just after the separators.
  const int q = static_cast<int>(t.find(':')) + 1, pp = static_cast<int>(t.find('.')) + 1;
  int minutes = entier_de_texte_2(t, 1), secondes = entier_de_texte_2(t, q + 1),
      centi = entier_de_texte_2(t, pp + 1);
  centiemes = est_efp11 && minutes == 0 && secondes < 10;
  if (centiemes) return zeros_devant_2(secondes, 2) + "." + zeros_devant_2(centi, 2);
  // A second that has begun is shown whole, so the display reaches 00:00 when no hundredths
  // remain. 0:59.30 carries into the minutes and gives "01:00".
  if (centi > 0) {
    if (secondes >= 59) {
      secondes = 0;
      ++minutes;
    } else {
      ++secondes;
    }
  }
  return zeros_devant_2(minutes, 2) + ":" + zeros_devant_2(secondes, 2);
}

// A leading digit marks a pool: "3" gives "Poule 3". Otherwise the tableau's own title wins, and
// without one "a32" gives "Tableau A32". Only ASCII letters are raised; other bytes pass
// unchanged.
std::string legende_poule_tableau(const EtatPiste& e) {
  if (e.poule_tableau.empty()) return "";
  if (est_chiffre_2(e.poule_tableau[0])) return "Poule " + e.poule_tableau;
  if (!e.titre_tableau.empty()) return e.titre_tableau;
  std::string t = e.poule_tableau;
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return "Tableau " + t;
}

// "5" gives "Piste 5", while a name that already contains "piste" or "podium" in any case is
// returned as received. The lower-case copy serves the search alone.
std::string nom_piste(const std::string& piste) {
  if (piste.empty()) return "";
  std::string m = piste;
  for (char& ch : m)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  if (m.find("piste") != std::string::npos || m.find("podium") != std::string::npos) return piste;
  return "Piste " + piste;
}

// ---- drawing elements ----

void TAffichagePiste::boite(int x1, int y1, int x2, int y2, Couleur fond) {
  c().couleur_brosse = fond;
  c().remplir(Rect{double(x1), double(y1), double(x2), double(y2)});
}

void TAffichagePiste::ellipse(int x1, int y1, int x2, int y2, Couleur fond) {
  // Scan lines of the ellipse of the bounding box.
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, rx = (x2 - x1) / 2.0,
               ry = (y2 - y1) / 2.0;
  // An empty box stops here, which also keeps the division by ry below from dividing by zero.
  if (rx <= 0 || ry <= 0) return;
  c().couleur_brosse = fond;
  for (int y = y1; y < y2; ++y) {
    // Each row is sampled at its middle. In a 10 x 10 box at the origin, row 0 gives dy = -0.9 and
    // dx = 2.18, so it is filled from x = 3 to x = 7.
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1) continue;
    const double dx = rx * std::sqrt(1 - dy * dy);
    c().remplir(Rect{std::round(cx - dx), double(y), std::round(cx + dx), double(y + 1)});
  }
}

// Fills row by row between the leftmost and rightmost crossing of the edges. For (0,0), (10,10),
// (0,10), row 4 is sampled at 4.5, crosses at x = 4.5 and x = 0, and is filled from 0 to 5.
void TAffichagePiste::triangle(int xa, int ya, int xb, int yb, int xc, int yc, Couleur fond) {
  c().couleur_brosse = fond;
  const int haut = std::min({ya, yb, yc}), bas = std::max({ya, yb, yc});
  const int px[3] = {xa, xb, xc}, py[3] = {ya, yb, yc};
  for (int y = haut; y < bas; ++y) {
    const double yy = y + 0.5;
    // Starting values in reverse order: a row that crosses no edge keeps g above d and paints
    // nothing.
    double g = 1e18, d = -1e18;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      // Corners are whole numbers and yy ends in .5, so a horizontal edge never passes this test
      // and the division below cannot be by zero.
      if ((py[i] <= yy && py[j] > yy) || (py[j] <= yy && py[i] > yy)) {
        const double x = px[i] + (yy - py[i]) * (px[j] - px[i]) / double(py[j] - py[i]);
        g = std::min(g, x);
        d = std::max(d, x);
      }
    }
    if (g < d) c().remplir(Rect{std::round(g), double(y), std::round(d), double(y + 1)});
  }
}

// With fond_plein the text's background is painted too, which lets callers overwrite older text in
// place. The brush is set solid again at the end because the fills and rectangles that follow
// count on it.
void TAffichagePiste::ecrire(double x, double y, const std::string& t, Couleur couleur,
                             bool fond_plein, Couleur fond) {
  c().police.couleur = couleur;
  c().brosse_pleine = fond_plein;
  c().couleur_brosse = fond;
  c().ecrire(x, y, t);
  c().brosse_pleine = true;
}

// Uses the same test as tireur_cote, so the colour follows the fencer: etat_.gauche is red and
// etat_.droite green, whichever half they are on. Both functions must change together.
Couleur TAffichagePiste::couleur_cote(bool moitie_gauche) const {
  return (moitie_gauche != r_.inverser_cotes) ? ROUGE : VERT;
}
const EtatTireur& TAffichagePiste::tireur_cote(bool moitie_gauche) const {
  return (moitie_gauche != r_.inverser_cotes) ? etat_.gauche : etat_.droite;
}

// ---- layout, choice of screen, logo, title ----

void TAffichagePiste::Dimensionner(int largeur, int hauteur) {
  // Only a recording screen has a size to change; another kind of canvas goes straight on to the
  // layout.
  if (auto* e = dynamic_cast<EcranMemorise*>(c_)) e->redimensionner(largeur, hauteur);
  // Starting from a fresh layout drops the lamp and score positions of the former size;
  // AfficherClassique sets them again.
  d_ = DispositionPiste{};
  d_.largeur = largeur;
  d_.hauteur = hauteur;
  d_.milieu = largeur / 2;
  // Whole divisions: 1920 x 1080 gives columns of 48 and rows of 54, but a width of 1366 gives 34
  // and leaves 6 pixels over. Items on the right are therefore measured back from the width, not
  // counted from the left.
  d_.colonne = largeur / 40;
  d_.ligne = hauteur / 20;
  const int W = largeur, ch = d_.ligne, half = d_.milieu;
  c().police = Police{"Arial", 24};
  boite(0, 0, W, hauteur, NOIR);
  boite(-1, -1, half, 4 * ch, r_.inverser_cotes ? VERT : ROUGE);
  boite(half, 0, W, 4 * ch, r_.inverser_cotes ? ROUGE : VERT);
  ajuster_police(c(), "99:99", arrondi(W * 0.28), 4 * ch);
  // The clock is fitted once to "99:99" and the measures are kept, so its frame neither moves nor
  // changes size as the digits change.
  d_.taille_chrono = c().police.taille;
  d_.largeur_chrono = lt(c(), "99:99");
  d_.hauteur_chrono = ht(c(), "99:99");
  c().couleur_pinceau = JAUNE;
  c().epaisseur_pinceau = std::max(1, ch / 10);
  // A hollow brush leaves just the outline; it has to be made solid again before other elements
  // are drawn.
  c().brosse_pleine = false;
  const int x = (W - d_.largeur_chrono) / 2;
  c().rectangle(Rect{double(x - 5), double(10 * ch - 5), double(x + d_.largeur_chrono + 5),
                     double(10 * ch + d_.hauteur_chrono)});
  c().brosse_pleine = true;
  c().epaisseur_pinceau = 1;
}

// The mode takes precedence over ecran_courant. Mode "E" paints nothing here and passes "?" to
// changer_mode when that callback is set. An ecran_courant other than "L" or "C" falls back to the
// logo.
void TAffichagePiste::Afficher(int) {
  if (!c_) return;
  if (r_.mode_affichage == "O") return AfficherLogo();
  if (r_.mode_affichage == "E") {
    if (changer_mode) changer_mode("?");
    return;
  }
  if (r_.ecran_courant == "L") return AfficherGrandsNoms();
  if (r_.ecran_courant == "C") return AfficherClassique();
  AfficherLogo();
}

void TAffichagePiste::AfficherLogo() {
  if (!c_) return;
  // Painted first so that a missing logo file still leaves a plain white page rather than the
  // previous screen.
  boite(0, 0, d_.largeur, d_.hauteur, BLANC);
  if (fichier_existe(r_.fichier_logo))
    c().image(Rect{0, 0, double(d_.largeur), double(d_.hauteur)}, r_.fichier_logo);
}

void TAffichagePiste::Noircir() { boite(0, 0, d_.largeur, d_.hauteur, NOIR); }

// Without the title this only blackens the picture and the bout's data survive; with it the data
// are reset as well.
void TAffichagePiste::Effacer(bool avec_titre) {
  Noircir();
  if (!avec_titre) return;
  RemettreAZero();
  c().police = Police{"Arial", 24};
  ajuster_police(c(), titre_programme, 12 * d_.colonne, 4 * d_.ligne);
  ecrire(d_.milieu - lt(c(), titre_programme) / 2, 10 * d_.ligne - ht(c(), titre_programme) / 2,
         titre_programme, BLANC, false);
}

// Clears what belongs to a bout. The piste, etat, commande and titre_tableau are left as they
// stand, so the next painting still knows its piste.
void TAffichagePiste::RemettreAZero() {
  etat_.poule_tableau.clear();
  etat_.match.clear();
  etat_.manche.clear();
  etat_.chrono.clear();
  etat_.chrono_precedent.clear();
  etat_.priorite.clear();
  etat_.derniere_activite = 0;
  etat_.droite = EtatTireur{};
  etat_.gauche = EtatTireur{};
  etat_.suivant_droite_nom.clear();
  etat_.suivant_droite_nation.clear();
  etat_.suivant_gauche_nom.clear();
  etat_.suivant_gauche_nation.clear();
  etat_.nom_vainqueur.clear();
  etat_.nations_codees = true;
}

// Once found, the winner stays stored, so the line is still shown after etat leaves "E", until a
// "DISP" command or a reset clears it. The name is worked out again at each painting from the
// scores. On equal scores priority "R" gives it to the right fencer, and any other value to the
// left one.
void TAffichagePiste::AfficherVainqueur() {
  if (etat_.commande == "DISP") etat_.nom_vainqueur.clear();
  if (!r_.montrer_vainqueur || (etat_.etat != "E" && etat_.nom_vainqueur.empty())) return;
  const int sg = entier(etat_.gauche.score), sd = entier(etat_.droite.score);
  if (sg > sd)
    etat_.nom_vainqueur = etat_.gauche.nom;
  else if (sd > sg)
    etat_.nom_vainqueur = etat_.droite.nom;
  else
    etat_.nom_vainqueur = etat_.priorite == "R" ? etat_.droite.nom : etat_.gauche.nom;
  // The line is written at a third of whatever size the caller last set, and that size is then put
  // back.
  const double taille = c().police.taille;
  c().police.taille = std::max(1, arrondi(taille / 3));
  const std::string t = "Match end: Winner " + etat_.nom_vainqueur;
  ecrire(d_.milieu - lt(c(), t) / 2, 9 * d_.ligne, t, ROUGE, true, NOIR);
  c().police.taille = taille;
  c().police.couleur = BLANC;
}

// ---- flags and photos ----

void TAffichagePiste::AfficherDrapeau(bool moitie_gauche, bool grands_noms, int w3, int h3) {
  const EtatTireur& t = tireur_cote(moitie_gauche);
  // The nation code names a file of the flags folder: only a plain name is looked up.
  if (!identifiant_de_fichier(t.nation)) return;
  const std::string fichier = r_.dossier_drapeaux + t.nation + "_dp.bmp";
  if (!fichier_existe(fichier)) return;
  int pw = 0, ph = 0;
  // A picture without a readable, positive size is skipped; the proportions below divide by its
  // width and height.
  if (!lecteur_images().taille(fichier, pw, ph) || pw <= 0 || ph <= 0) return;
  const int W = d_.largeur, cw = d_.colonne, ch = d_.ligne;
  int bw, bh;
  if (grands_noms) {
    bw = 5 * cw;
    bh = 4 * ch;
  } else {
    bw = w3;
    bh = h3;
  }
  if (bw <= 0 || bh <= 0) return;
  // Keeps the flag's proportions inside the box. A 300 x 200 flag in a box of 240 x 216 is limited
  // by the width and becomes 240 x 160; in a box of 300 x 100 the height limits it to 150 x 100.
  const double rp = double(ph) / pw;
  int dw, dh;
  if (double(bh) / bw >= rp) {
    dw = bw;
    dh = arrondi(rp * bw);
  } else {
    dh = bh;
    dw = arrondi(double(bh) * pw / ph);
  }
  // On the big-names screen flags stand on a fixed bottom line, whatever their height. On the
  // classic one they are centred vertically and start where the nation box, w3 wide, ends.
  int x, y;
  if (grands_noms) {
    const int bas = moitie_gauche ? 6 * ch + ch / 2 : 15 * ch + ch / 2;
    y = bas - dh;
    x = moitie_gauche ? 5 * cw : W - 5 * cw - dw;
  } else {
    y = 4 * ch + arrondi((bh - dh) / 2.0);
    x = moitie_gauche ? w3 : W - w3 - dw;
  }
  Rect zone{double(x), double(y), double(x + dw), double(y + dh)};
  if (r_.drapeau_cadre) {
    c().couleur_pinceau = BLANC;
    c().epaisseur_pinceau = 1;
    c().brosse_pleine = false;
    c().rectangle(zone);
    c().brosse_pleine = true;
    // Drawn one pixel inside the outline on each side, so the picture does not cover the frame.
    c().image(Rect{zone.gauche + 1, zone.haut + 1, zone.droite - 1, zone.bas - 1}, fichier);
  } else {
    c().image(zone, fichier);
  }
}

void TAffichagePiste::AfficherPhoto(bool moitie_gauche) {
  const EtatTireur& t = tireur_cote(moitie_gauche);
  // A fencer without an id gets no picture at all, not even the substitute.
  if (!r_.avec_photos || !dossier_existe(r_.dossier_photos) || t.id.empty()) return;
  const int W = d_.largeur, ch = d_.ligne;
  // Photo box: the free width beside the lamps, the free height above the scores.
  const double libre_l = std::max(d_.lampe_gauche_x, W - d_.lampe_droite_x);
  // haut_scores and the lamp edges are set while the classic screen is painted, so the lamps and
  // scores must be done before this call.
  const double libre_h = d_.haut_scores - 7 * ch;
  const double w = 0.95 * libre_l, h = 0.95 * libre_h;
  int pw = 9, ph = 12;
  // The box keeps a 3:4 shape. With 380 x 400 available, the full width would need a height of
  // 507, so the width shrinks to 300 and the height to 400. When there is too little room the box
  // stays at 9 x 12.
  if (w > 9 && h > 12) {
    double lw = w, lh = w * 4 / 3;
    if (lh > h) {
      lw *= h / lh;
      lh = h;
    }
    pw = arrondi(lw);
    ph = arrondi(lh);
  }
  // The id names a file of the photos folder: only a plain name is looked up or copied.
  std::string fichier;
  if (identifiant_de_fichier(t.id)) {
    fichier = r_.dossier_photos + t.id + ".jpg";
    // A missing photo is requested from the other computer when that is configured, but this
    // painting goes on with the substitute picture. The photo appears at a later painting, once
    // the file exists. The 0 or 1 passed on is the half of the screen, not the fencer.
    if (!fichier_existe(fichier)) {
      if (r_.photos_autre_ordi && !r_.source_photos.empty() && copier_photo)
        copier_photo(moitie_gauche ? 0 : 1, t.id + ".jpg");
      fichier.clear();
    }
  }
  if (fichier.empty()) fichier = r_.dossier_photos + "profil.jpg";
  if (!fichier_existe(fichier)) return;
  c().couleur_pinceau = BLANC;
  c().epaisseur_pinceau = 1;
  c().brosse_pleine = false;
  if (moitie_gauche) {
    c().rectangle(Rect{2, double(7 * ch), double(pw + 2), double(7 * ch + ph)});
    c().image(Rect{3, double(7 * ch + 1), double(pw + 1), double(7 * ch + ph - 1)}, fichier);
  } else {
    c().rectangle(Rect{double(W - pw - 2), double(7 * ch), double(W - 2), double(7 * ch + ph)});
    c().image(Rect{double(W - pw - 1), double(7 * ch + 1), double(W - 3), double(7 * ch + ph - 1)},
              fichier);
  }
  c().brosse_pleine = true;
}

// ---- the classic screen ----

void TAffichagePiste::AfficherChrono() {
  bool centiemes = false;
  const std::string t = format_chrono(etat_.chrono, etat_.est_efp11, centiemes);
  const int W = d_.largeur, ch = d_.ligne;
  const Couleur couleur = centiemes ? ROUGE : JAUNE;
  // The size comes from Dimensionner and stays set on return; AfficherClassique starts its
  // comparison of name sizes from it.
  c().police.taille = d_.taille_chrono;
  const int x = (W - d_.largeur_chrono) / 2;
  // The black inside of the rectangle wipes the former digits before the new ones are written.
  c().couleur_brosse = NOIR;
  c().couleur_pinceau = couleur;
  c().epaisseur_pinceau = 2;
  c().rectangle(Rect{double(x - 5), double(10 * ch - 5), double(x + d_.largeur_chrono + 5),
                     double(10 * ch + d_.hauteur_chrono)});
  c().epaisseur_pinceau = 1;
  ecrire((W - lt(c(), t)) / 2, 10 * ch, t, couleur, false);
}

// Paints the red, yellow and P-cards of both fencers on the classic screen.
void TAffichagePiste::AfficherCartonsClassique() {
  const int W = d_.largeur, cw = d_.colonne, ch = d_.ligne;
  const EtatPiste& e = etat_;
  const int y15 = 15 * ch + ch / 2;
  // Cards: left-half fencer then right-half.
  for (bool gauche : {true, false}) {
    const EtatTireur& t = tireur_cote(gauche);
    // Mirrors a span of columns for the right half. With 48-pixel columns and a width of 1920,
    // columns 12 to 14 are 576 to 672 on the left and 1248 to 1344 on the right.
    auto bx = [&](int a, int b) {
      return gauche ? std::pair{a * cw, b * cw} : std::pair{W - b * cw, W - a * cw};
    };
    // An empty value leaves the place untouched, while "0" paints it black to remove an earlier
    // card. One card is a plain red box; higher counts are written on it.
    if (!t.carton_rouge.empty()) {
      const auto [x1, x2] = bx(12, 14);
      boite(x1, y15, x2, y15 + 2 * ch, t.carton_rouge == "0" ? NOIR : ROUGE);
      const int n = entier(t.carton_rouge);
      if (n != 1 && t.carton_rouge != "0") {
        const double taille = c().police.taille;
        const std::string nt = std::to_string(n);
        ajuster_police(c(), nt, 2 * cw - 5, 2 * ch - 5);
        ecrire(x1 + (2 * cw - lt(c(), nt)) / 2, y15 + (2 * ch - ht(c(), nt)) / 2, nt, NOIR, false);
        c().police.taille = taille;
      }
    }
    if (!t.carton_jaune.empty()) {
      const auto [x1, x2] = bx(9, 11);
      boite(x1, y15, x2, y15 + 2 * ch, t.carton_jaune == "1" ? JAUNE : NOIR);
    }
  }
  // P-cards.
  for (bool gauche : {false, true}) {
    const EtatTireur& t = tireur_cote(gauche);
    // In a numeric pool the level is forced to "0", so nothing is shown and an earlier P-card is
    // wiped.
    const std::string niveau = e.poule_numerique ? "0" : t.carton_p;
    // Levels 1 to 5 stand for one yellow, one red, two red, one black and two black cards; any
    // other value means none.
    int nombre = 0;
    Couleur couleur = NOIR;
    if (niveau == "1")
      nombre = 1, couleur = JAUNE;
    else if (niveau == "2")
      nombre = 1, couleur = ROUGE;
    else if (niveau == "3")
      nombre = 2, couleur = ROUGE;
    else if (niveau == "4")
      nombre = 1, couleur = NOIR;
    else if (niveau == "5")
      nombre = 2, couleur = NOIR;
    const int x1 = gauche ? 9 * cw : W - 14 * cw, x2 = gauche ? 14 * cw : W - 9 * cw;
    // The surround, half a row wider on each side, is painted even without a card and so erases
    // the last one. It turns white for a black card, which would vanish on the black screen.
    boite(x1 - ch / 2, 18 * ch - ch / 2, x2 + ch / 2, 20 * ch + ch / 2,
          nombre > 0 && couleur == NOIR ? BLANC : NOIR);
    if (nombre > 0) {
      boite(x1, 18 * ch, x2, 20 * ch, couleur);
      const std::string pt = couleur == JAUNE ? " P-card " : "P-card " + std::to_string(nombre);
      const double taille = c().police.taille;
      ajuster_police(c(), pt, 5 * cw - 5, 2 * ch - 5);
      ecrire(x1 + (5 * cw - lt(c(), pt)) / 2, 18 * ch + (2 * ch - ht(c(), pt)) / 2, pt,
             couleur == NOIR ? BLANC : NOIR, false);
      c().police.taille = taille;
    }
  }
}

void TAffichagePiste::AfficherClassique() {
  const int W = d_.largeur, H = d_.hauteur, half = d_.milieu, cw = d_.colonne, ch = d_.ligne;
  const EtatPiste& e = etat_;
  // The full wipe depends on the right fencer having a name. Without it the elements are painted
  // over the previous picture, which is why several of them clear their own place first.
  if (!e.droite.nom.empty()) boite(0, 0, W, H, NOIR);
  const Police police_avant = c().police;
  c().police.famille = "Arial";
  if (!e.gauche.nom.empty()) boite(-1, -1, half, 3 * ch, couleur_cote(true));
  if (!e.droite.nom.empty()) boite(half, 0, W, 3 * ch, couleur_cote(false));
  AfficherChrono();
  // Names: both at the smaller fitted size.
  c().police.famille = "Arial Narrow";
  c().police.gras = true;
  // Both names share the smaller size: fits of 40 and 48 give 40 for both. If the left name is
  // empty, s is still the clock's size and caps the other name.
  double s = c().police.taille;
  if (!e.gauche.nom.empty()) {
    ajuster_police(c(), e.gauche.nom, half - 15, 5 * ch + 55, &etat_, &r_);
    s = c().police.taille;
  }
  if (!e.droite.nom.empty()) ajuster_police(c(), e.droite.nom, half - 15, 5 * ch + 55, &etat_, &r_);
  if (s < c().police.taille) c().police.taille = s;
  for (bool gauche : {true, false}) {
    const EtatTireur& t = tireur_cote(gauche);
    if (t.nom.empty()) continue;
    if (gauche)
      boite(-1, -1, half, 4 * ch, couleur_cote(true));
    else
      boite(half, 0, W, 4 * ch, couleur_cote(false));
    const int x = (gauche ? 0 : half) + (half - lt(c(), t.nom)) / 2,
              y = (4 * ch - ht(c(), t.nom)) / 2;
    // The black copy is the shadow and must come first; the white one goes 6 pixels up and to the
    // left over it.
    ecrire(x, y, t.nom, NOIR, false);
    ecrire(x - 6, y - 6, t.nom, BLANC, false);
  }
  // Lamps (and the relay touches in an unlit box).
  c().police.famille = "Arial";
  ajuster_police(c(), "99", 8 * cw, 3 * ch);
  for (bool gauche : {false, true}) {
    const EtatTireur& t = tireur_cote(gauche);
    const int x = gauche ? arrondi(5.4 * cw) + 2 * cw : W - arrondi(13.8 * cw);
    const int y = arrondi(9.5 * ch), h = arrondi(4.5 * ch);
    // Keeps the outer edges of the pair of lamps. With 48-pixel columns and a width of 1920 they
    // are 355 and 1546, which leaves 355 and 374 pixels beside them for the photos.
    if (gauche)
      d_.lampe_gauche_x = x;
    else
      d_.lampe_droite_x = x + 6 * cw;
    const bool allumee = t.lampe == "1";
    boite(x, y, x + 6 * cw, y + h, allumee ? couleur_cote(gauche) : NOIR);
    // The coloured lamp wins over the white one, and the white one counts only when the setting
    // allows it.
    const bool blanche = !allumee && r_.lampes_blanches && t.lampe_blanche == "1";
    if (!allumee && r_.lampes_blanches) boite(x, y, x + 6 * cw, y + h, blanche ? BLANC : NOIR);
    if (!allumee && !blanche && !t.touches_relais.empty() && r_.avec_photos) {
      const int tx = gauche ? x : x + 6 * cw - lt(c(), t.touches_relais);
      // "99" in black on black clears the widest possible number, so no digit of a longer former
      // value remains. The scores below use the same method.
      ecrire(gauche ? x : x + 6 * cw - lt(c(), "99"), y, "99", NOIR, true, NOIR);
      ecrire(tx, y, t.touches_relais, BLANC, true, NOIR);
    }
  }
  // Scores.
  ajuster_police(c(), "99", 8 * cw, 6 * ch);
  d_.haut_scores = H - ht(c(), "99");
  for (bool gauche : {false, true}) {
    const EtatTireur& t = tireur_cote(gauche);
    // A single digit moves in by half a digit's width, which centres it in the place of a
    // two-digit score.
    const int un = t.score.size() == 1 ? lt(c(), "9") / 2 : 0;
    const int x = gauche ? un : W - lt(c(), "99") + un;
    ecrire(x, d_.haut_scores, "99", NOIR, true, NOIR);
    ecrire(x, d_.haut_scores, t.score, BLANC, true, NOIR);
  }
  // Until a piste is known, the screen stops at names, clock, lamps and scores.
  if (!e.piste.empty()) {
    AfficherCartonsClassique();
    // Nation codes and flags.
    for (bool gauche : {false, true}) {
      const EtatTireur& t = tireur_cote(gauche);
      if (t.nation.empty()) continue;
      // Codes get three rows and a box as wide as "WWW", with the flag beside it. Uncoded nations
      // get a third of the screen's width, 2.4 rows and no flag.
      const int a = e.nations_codees ? 3 * ch : (3 * ch * 8) / 10;
      const int lf = e.nations_codees ? W / 6 : W / 3;
      ajuster_police(c(), t.nation, lf, a);
      const int b = e.nations_codees ? lt(c(), "WWW") : lf;
      boite(gauche ? 0 : W - b, 4 * ch, gauche ? b : W, 4 * ch + a, MARINE);
      const int x = gauche ? (b - lt(c(), t.nation)) / 2
                           : W - lt(c(), t.nation) - (b - lt(c(), t.nation)) / 2;
      ecrire(x, 4 * ch + (a - ht(c(), t.nation)) / 2, t.nation, BLANC, true, MARINE);
      // Must follow the fit of the nation's text: the flag's box is measured with that same font.
      if (e.nations_codees) AfficherDrapeau(gauche, false, lt(c(), "WWW"), ht(c(), "WWW"));
    }
    AfficherPhoto(false);
    AfficherPhoto(true);
    AfficherVainqueur();
    // S is the common base for the smaller lines below, so that they keep their proportions to
    // each other at any screen size.
    ajuster_police(c(), "FRA", W / 6, 3 * ch);
    const double S = c().police.taille;
    const int h_www = ht(c(), "WWW");
    // Piste label.
    c().police.taille = std::max(1, arrondi(S * 0.43));
    const std::string np = nom_piste(e.piste);
    ecrire(half - lt(c(), np) / 2, 4 * ch + (h_www - ht(c(), np)) / 2, np, BLANC, true, NOIR);
    // Next bout of a pool.
    if (que_des_chiffres_2(e.poule_tableau) && !e.suivant_droite_nom.empty() &&
        e.suivant_droite_nom[0] != '-') {
      // Spaces are trimmed before the cut so that they do not use up the limit. A negative limit
      // counts as 0 and gives an empty text instead of a huge length.
      auto cut = [&](const std::string& s) {
        return trim_espaces_2(s).substr(0, size_t(std::max(r_.taille_max_nom, 0)));
      };
      const std::string nt = "Next: " + cut(e.suivant_droite_nom) + " (" +
                             cut(e.suivant_droite_nation) + ")" + " / " +
                             cut(e.suivant_gauche_nom) + " (" + cut(e.suivant_gauche_nation) + ")";
      c().police.taille = std::max(1, arrondi(S / 3));
      ecrire(half - lt(c(), nt) / 2, H - (5 * ch) / 2, nt, BLANC, true, NOIR);
    }
    // Credit line.
    c().police.taille = std::max(1, arrondi(S * 0.4));
    const std::string credit = "Powered by Valdore";
    ecrire(half - lt(c(), credit) / 2, H - (ht(c(), "99") * 7) / 6, credit, AQUA, true, NOIR);
    // Pool line.
    const std::string pl = legende_poule_tableau(e) + " - Match " + e.match;
    // The line is fitted between the outer lamp edges; the minimum of 1 keeps the width positive
    // on a tiny window.
    ajuster_police(c(), pl, std::max(1, d_.lampe_droite_x - d_.lampe_gauche_x), ch + ch / 2);
    ecrire(half - lt(c(), pl) / 2, arrondi(ch * 1.9 * 4), pl, BLANC, true, NOIR);
    // Round line.
    const std::string rt = "R " + e.manche;
    ajuster_police(c(), rt, INT32_MAX, 3 * ch);
    ecrire(half - lt(c(), rt) / 2, que_des_chiffres_2(e.poule_tableau) ? 15 * ch - ch / 2 : 15 * ch,
           rt, JAUNE, true, NOIR);
    // Priority.
    const std::string pr = " Priorit\xE9 ";
    ajuster_police(c(), pr, INT32_MAX, (3 * ch) / 2);
    // "L" and "R" name the fencer, not the half of the screen: with the sides inverted, "R" puts
    // the label on the left.
    const bool prio_gauche = e.priorite == (r_.inverser_cotes ? "R" : "L");
    const bool prio_droite = e.priorite == (r_.inverser_cotes ? "L" : "R");
    if (prio_gauche) ecrire(5 * cw, 7 * ch, pr, BLANC, true, BLEU);
    if (prio_droite) ecrire(W - 5 * cw - lt(c(), pr), 7 * ch, pr, BLANC, true, BLEU);
  }
  // The family, weight and colour go back to what they were, but the last size used is carried
  // over.
  const double taille = c().police.taille;
  c().police = police_avant;
  c().police.taille = taille;
}

// ---- the big-names screen ----

void TAffichagePiste::AfficherGrandsNoms() {
  // The fencer of the left half takes the upper band with its arrow to the left, the other the
  // lower band with its arrow to the right. The flag for "left half" is reused as "upper band"
  // throughout, so inverted sides work here too.
  const int W = d_.largeur, H = d_.hauteur, half = d_.milieu, cw = d_.colonne, ch = d_.ligne;
  const EtatPiste& e = etat_;
  if (!e.droite.nom.empty()) boite(0, 0, W, H, NOIR);
  const Police police_avant = c().police;
  c().police.famille = "Arial";
  const Couleur haut = couleur_cote(true), bas = couleur_cote(false);
  const EtatTireur& t_haut = tireur_cote(true);
  const EtatTireur& t_bas = tireur_cote(false);
  if (!t_haut.nom.empty()) {
    triangle(2, 6 * ch, 3 * cw, 2 * ch, 3 * cw, 10 * ch, haut);
    boite(4 * cw, 3 * ch, W - 6 * cw, 10 * ch, haut);
  }
  if (!t_bas.nom.empty()) {
    triangle(W - 2, 15 * ch, W - 3 * cw, 11 * ch, W - 3 * cw, 19 * ch, bas);
    boite(6 * cw, 11 * ch + 1, W - 4 * cw, 19 * ch + 1, bas);
  }
  c().police.famille = "Arial Narrow";
  c().police.gras = true;
  double s = c().police.taille;
  if (!e.gauche.nom.empty()) {
    ajuster_police(c(), e.gauche.nom, W - 19 * cw, 4 * ch, &etat_, &r_);
    s = c().police.taille;
  }
  if (!e.droite.nom.empty()) ajuster_police(c(), e.droite.nom, W - 19 * cw, 4 * ch, &etat_, &r_);
  if (s < c().police.taille) c().police.taille = s;
  if (!t_haut.nom.empty()) {
    // Begins at row 2, a row higher than the band painted earlier, to make room for the badges
    // above the name.
    boite(4 * cw, 2 * ch + 1, W - 6 * cw, 10 * ch, haut);
    const int y = 4 * ch + 1 + (4 * ch - ht(c(), t_haut.nom)) / 2;
    ecrire(12 * cw, y, t_haut.nom, NOIR, false);
    ecrire(12 * cw - 6, y - 6, t_haut.nom, BLANC, false);
  }
  if (!t_bas.nom.empty()) {
    boite(6 * cw, 11 * ch, W - 4 * cw, 19 * ch, bas);
    // The lower name is right-aligned 11 columns from the edge and stands on row 17, so its left
    // end moves with its length.
    const int x = W - 11 * cw - lt(c(), t_bas.nom), y = 17 * ch + 1 - ht(c(), t_bas.nom);
    ecrire(x, y, t_bas.nom, NOIR, false);
    ecrire(x - 6, y - 6, t_bas.nom, BLANC, false);
  }
  c().police.famille = "Arial";
  if (!e.piste.empty()) {
    const int u = cw / 2, ev = cw / 8;
    for (bool en_haut : {true, false}) {
      const EtatTireur& t = tireur_cote(en_haut);
      const Couleur fond = en_haut ? haut : bas;
      const int y0 = en_haut ? 2 * ch + 5 : 11 * ch + 5;
      // A badge at column k (from the band's own edge): disc and card.
      auto badge = [&](int k, Couleur carte, bool montrer) {
        // Columns count from the left in the upper band and from the right in the lower one. The
        // disc reaches half a column beyond the card on both sides.
        const int x1 = en_haut ? k * cw : W - (k + 1) * cw;
        if (montrer) {
          ellipse(x1 - u, y0, x1 + cw + u, y0 + 2 * cw, BLANC);
          c().couleur_brosse = carte;
          c().couleur_pinceau = NOIR;
          c().epaisseur_pinceau = 2;
          c().rectangle(
              Rect{double(x1), double(y0 + u - ev), double(x1 + cw), double(y0 + u + ev + cw)});
          c().epaisseur_pinceau = 1;
        } else {
          // Hiding paints only the card's rectangle in the band's colour, not the disc around it.
          boite(x1, y0 + u - ev, x1 + cw, y0 + u + ev + cw, fond);
        }
      };
      if (!t.carton_rouge.empty()) {
        if (t.carton_rouge == "1") {
          badge(16, ROUGE, true);
        } else {
          badge(16, ROUGE, false);
          const int n = entier(t.carton_rouge);
          // Discs are two columns wide, hence the step: three cards stand at columns 16, 18 and
          // 20. The ninth, at column 32, is the last that fits before the upper band ends six
          // columns from the right edge.
          for (int i = 0; n > 1 && i < std::min(n, 9); ++i) badge(16 + 2 * i, ROUGE, true);
        }
      }
      if (!t.carton_jaune.empty()) badge(14, JAUNE, t.carton_jaune == "1");
    }
    for (bool en_haut : {true, false}) {
      const bool prio = e.priorite == ((en_haut != r_.inverser_cotes) ? "L" : "R");
      const Couleur fond = en_haut ? haut : bas;
      const int y0 = en_haut ? 2 * ch + 5 : 11 * ch + 5;
      const int L = en_haut ? 12 * cw : W - 13 * cw;
      // Without priority the disc and the letter are both painted in the band's colour, which
      // removes an earlier mark.
      ellipse(L - u, y0, L + cw + u, y0 + 2 * cw, prio ? BLANC : fond);
      ajuster_police(c(), "P", 2 * cw, 2 * cw);
      const int m = std::max(cw - lt(c(), "P"), 0) / 2;
      ecrire(L + m, y0 + m, "P", prio ? BLEU : fond, false);
    }
    for (bool en_haut : {false, true}) {
      const EtatTireur& t = tireur_cote(en_haut);
      if (t.nation.empty()) continue;
      // Fitted to "WWW" and not to the nation itself, so both nations are written at the same
      // size.
      ajuster_police(c(), "WWW", 5 * cw, 2 * ch);
      if (en_haut) {
        boite(5 * cw, 7 * ch, 10 * cw, 9 * ch, MARINE);
        ecrire(5 * cw + (5 * cw - lt(c(), t.nation)) / 2, 7 * ch, t.nation, BLANC, false);
      } else {
        boite(W - 10 * cw, 16 * ch, W - 5 * cw, 18 * ch, MARINE);
        ecrire(W - 10 * cw + (lt(c(), "WWW") - lt(c(), t.nation)) / 2, 16 * ch, t.nation, BLANC,
               false);
      }
      AfficherDrapeau(en_haut, true, 0, 0);
    }
    AfficherVainqueur();
    const std::string cap = legende_poule_tableau(e);
    if (!cap.empty()) {
      ajuster_police(c(), cap, INT32_MAX, ch + ch / 2);
      ecrire(half - lt(c(), cap) / 2, ch / 4, cap, BLANC, true, NOIR);
    }
  }
  // Here the whole font is restored, its size included, unlike on the classic screen.
  c().police = police_avant;
}

}  // namespace valdore
