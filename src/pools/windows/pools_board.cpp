/*
 * Draws the pools of the round in play as separate recorded boxes, arranges them in columns and
 * turns mouse actions into scrolling, score entry, lock changes and resizing. A full rebuild
 * records every box and then arranges them; later changes only add pool numbers to a waiting list,
 * which the timer step empties by recording those boxes again. Painting replays the recordings at
 * their place plus the scroll, so moving the board records nothing. Search hits, the followed pool
 * and the scroll are shared state that the arranging step settles in a fixed order. The busy flag
 * keeps a rebuild and a timer step from running inside each other.
 */
#include "pools/windows/pools_board.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/phase_summary.h"
#include "pools/pool_entry.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "ui/drawing_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace valdore {

namespace {

constexpr int ICONE_L = 31, ICONE_H = 17;

// A canvas that draws on another one shifted by (dx, dy): a box's recording replayed at its
// place on the board.
class CanevasDecale : public Canevas {
 public:
  // The target canvas is held by reference, so it must outlive this object; peindre makes one on
  // the stack for each box.
  CanevasDecale(Canevas& c, double dx, double dy) : c_(c), dx_(dx), dy_(dy) {}
  double largeur() const override { return c_.largeur(); }
  double hauteur() const override { return c_.hauteur(); }
  void ecrire(double x, double y, const std::string& t) override {
    copier();
    c_.ecrire(x + dx_, y + dy_, t);
  }
  void ligne(double x1, double y1, double x2, double y2) override {
    copier();
    c_.ligne(x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_);
  }
  void rectangle(const Rect& r) override {
    copier();
    c_.rectangle(d(r));
  }
  void remplir(const Rect& r) override {
    copier();
    c_.remplir(d(r));
  }
  void cadre(const Rect& r) override {
    copier();
    c_.cadre(d(r));
  }

 private:
  Rect d(const Rect& r) const {
    return {r.gauche + dx_, r.haut + dy_, r.droite + dx_, r.bas + dy_};
  }
  // A replayed recording sets the font, pen and brush on this object, not on the target. They are
  // therefore handed over before each drawing call; without this the target would draw with the
  // settings left by the previous box.
  void copier() {
    c_.police = police;
    c_.couleur_pinceau = couleur_pinceau;
    c_.epaisseur_pinceau = epaisseur_pinceau;
    c_.couleur_brosse = couleur_brosse;
    c_.brosse_pleine = brosse_pleine;
  }
  Canevas& c_;
  double dx_, dy_;
};

// Whole seconds of an interval in milliseconds.
int64_t secondes(int64_t ms) { return ms / 1000; }

}  // namespace

int64_t PlateauPoules::maintenant() { return horloge().millisecondes(); }

// Counts the measurement before making it, so the cost of cutting names can be read from mesures.
// The small icon texts are measured directly on the canvas and are not counted.
double PlateauPoules::mesurer(CanevasEnregistreur& c, const std::string& t) {
  ++mesures;
  return c.largeur_texte(t);
}

// The list of reduced pools and the scroll are left as they are; boxes, notes, hits and the
// followed pool go. Clearing the busy flag here lets the next rebuild start.
void PlateauPoules::vider() {
  boites.clear();
  a_redessiner.clear();
  resultats.clear();
  resultat_courant = -1;
  poule_suivie = -1;
  occupe = false;
}

// Numbers outside the known list are ignored, and the list only grows when boxes are built or
// drawn. The new state shows once the box is drawn again with code -1, which keeps it.
void PlateauPoules::fixer_poule_reduite(int numero, bool reduite) {
  if (numero >= 1 && numero <= static_cast<int>(reduites.size()))
    reduites[static_cast<size_t>(numero - 1)] = reduite;
}

// A pool noted twice before the timer step is drawn once. With no boxes there is nothing to draw
// again, so the note is dropped.
void PlateauPoules::noter_poule_a_redessiner(int numero) {
  if (boites.empty()) return;
  if (std::find(a_redessiner.begin(), a_redessiner.end(), numero) == a_redessiner.end())
    a_redessiner.push_back(numero);
}

void PlateauPoules::construire(int code) {
  if (occupe || mode_diapo()) return;
  occupe = true;
  // Exceptions are logged and stopped here so that the line clearing the busy flag is reached;
  // otherwise one failing pool would block every later rebuild and timer step.
  try {
    boites.clear();
    if (etat_est("poules", "en_cours")) {
      const int n = nb_poules_tour_formule(tour_phase());
      // The list only grows: going from 8 pools to 6 keeps the states of numbers 7 and 8 for a
      // later rebuild.
      if (static_cast<int>(reduites.size()) < n) reduites.resize(static_cast<size_t>(n), false);
      boites.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        boites[static_cast<size_t>(i)].numero = i + 1;
        dessiner_poule(i, code);
      }
      marquer_panneaux();
      if (code >= 0) haut = 0;
      disposer(true);
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("PlateauPoules::construire: ") + e.what());
  }
  occupe = false;
}

void PlateauPoules::dessiner_poule(int index, int code) {
  // Works in two passes: a 1 by 1 recorder measures the texts, then the box size is known and a
  // second recorder of that size takes the drawing. The finished recording replaces the old one
  // only at the end, so a pool that is not found leaves the box as it was. An index outside the
  // boxes throws.
  BoitePoule& b = boites.at(static_cast<size_t>(index));
  const int tour = tour_phase();
  Alo* p = get_poule(tour, b.numero, "afficher_poule");
  if (!p) return;
  const int pc = get_prop_entier(p, sym("plein"));
  const int bloque = get_prop_entier(p, sym("bloque"));
  b.pourcentage = pc;
  const size_t k = static_cast<size_t>(b.numero - 1);
  if (reduites.size() <= k) reduites.resize(k + 1, false);
  bool r = reduites[k];
  // Code 2 reduces a pool at 100 and leaves one at 40 in its present state; code 3 also reduces
  // one at 0. Code -1 matches no case, so the state is kept and not written back.
  if (code == 0)
    r = false;
  else if (code == 1)
    r = true;
  else if (code == 2)
    r = pc == 100 ? true : r;
  else if (code == 3)
    r = (pc == 100 || pc == 0) ? true : r;
  if (code != -1) reduites[k] = r;

  auto c = std::make_unique<CanevasEnregistreur>(1, 1);
  c->police = police;
  const double h = c->hauteur_texte("Ap");
  const double ligne = h + 6;
  const std::string titre = texte_titre_poule(p, pc);
  Alo* niveau = IntToEnt(mode_affiliation);
  auto lignes_arbitres = [&](const char* cle, const char* libelle) {
    std::string l;
    for (Alo* a = get_prop(p, sym(cle)); consp(a); a = cdr(a))
      l += (l.empty() ? "" : ",") + std::string(" ") + nom_et_affiliation(car(a), niveau);
    return l.empty() ? l : texte_maj(libelle) + ":" + l;
  };
  std::vector<std::string> arbitres;
  if (!r) {
    for (auto [cle, lib] :
         {std::pair{"arbitre", "arbitre"}, std::pair{"arbitreVideo", "arbitre_video"}}) {
      std::string l = lignes_arbitres(cle, lib);
      if (!l.empty()) arbitres.push_back(std::move(l));
    }
  }
  // Name column: a sample long name of the affiliation mode.
  const double w = mesurer(*c, nom_type(mode_affiliation));
  c->police.gras = true;
  // Measured in bold because the title is written in bold. The 67 equals the left margin of 5 plus
  // two icons of 31, which keeps the title clear of them.
  const double largeur_titre = mesurer(*c, titre) + 67;
  c->police.gras = false;
  const double m = police.taille >= 12 ? 10 : 6;
  const double cell = mesurer(*c, est_par_equipes() ? "V44" : "V8") + 2 * m;
  Alo* tireurs = get_prop(p, sym("les_tir_feuille"));
  const int f = static_cast<int>(longueur(tireurs));
  double hauteur = ligne + 6;
  // With a text height of 14 a line is 20: a reduced box is 26 high, and an extended one with one
  // referee line and six fencers is 26 + 20 + 120 + 12 = 178.
  if (!r) hauteur += ligne * static_cast<double>(arbitres.size()) + f * ligne + 12;
  double largeur = largeur_titre;
  for (const std::string& a : arbitres) largeur = std::max(largeur, mesurer(*c, a) + 20);
  // The cap comes before the minimum, so long referee lines cannot widen the box past 2w while the
  // grid still gets its room. With w = 150, six fencers and cells of 30 the cap is 300, but the
  // grid needs 354 and wins.
  largeur = std::min(largeur, 2 * w);
  largeur = std::max(largeur, w + f * cell + 24);
  const int L = static_cast<int>(std::ceil(largeur)), H = static_cast<int>(std::ceil(hauteur));
  c = std::make_unique<CanevasEnregistreur>(L, H);
  c->police = police;
  c->couleur_brosse = f > 1 ? couleur_poule(p, pc) : couleur_rvb(255, 128, 64);
  c->remplir({0, 0, static_cast<double>(L), static_cast<double>(H)});
  c->brosse_pleine = false;
  c->police.gras = true;
  c->ecrire(5, 6, titre);
  c->police.gras = false;
  double y = 6 + ligne;
  if (!r) {
    for (const std::string& a : arbitres) {
      c->ecrire(20, y, a);
      y += h;
    }
    if (!arbitres.empty()) y += 6;
    y += 6;
    const double haut_grille = y;
    const LettresGrille lettres = lettres_grille();
    int i = 0;
    for (Alo* t = tireurs; consp(t); t = cdr(t), ++i) {
      const std::string nom =
          couper_nom_a_largeur(nom_et_affiliation(car(t), niveau), w,
                               [&](const std::string& x) { return mesurer(*c, x); });
      c->ecrire(6, y, nom);
      for (int j = 0; j < f; ++j) {
        const std::string tc =
            i == j ? std::string() : texte_cellule(cellule_poule(p, i, j), lettres);
        const double lt = tc.empty() ? 0 : mesurer(*c, tc);
        // Centres the text in its cell; the 9 is the gap between the name column and the grid. A
        // text wider than the cell starts at the cell's left edge instead of running back into the
        // previous one.
        const double x = w + j * cell + std::max(0.0, (cell - lt) / 2) + 9;
        if (i == j) {
          c->couleur_brosse = couleurs::noir;
          c->remplir({w + 9 + j * cell, y - 3, w + 9 + (j + 1) * cell, y - 3 + ligne});
        } else if (!tc.empty()) {
          c->ecrire(x, y, tc);
        }
      }
      c->ligne(w + 9, y - 3, w + 9 + f * cell, y - 3);
      y += ligne;
    }
    c->ligne(w + 9, y - 3, w + 9 + f * cell, y - 3);
    for (int k2 = 0; k2 <= f; ++k2)
      c->ligne(w + 9 + k2 * cell, haut_grille - 3, w + 9 + k2 * cell, y - 2);
  }
  // Icons in the top right corner: extend or reduce, edit, lock.
  auto icone = [&](double x, const std::string& t, Couleur fond) {
    c->couleur_brosse = fond;
    c->remplir({x, 0, x + ICONE_L, ICONE_H});
    c->couleur_brosse = couleurs::noir;
    c->cadre({x, 0, x + ICONE_L, ICONE_H});
    c->ecrire(x + (ICONE_L - c->largeur_texte(t)) / 2, 1, t);
  };
  c->police.taille = std::min(police.taille, 9.0);
  // The icons stand at L - 31, L - 62 and L - 83 from the right edge. souris_bas tests the same
  // distances, so a change of place or size here must be made there too.
  icone(L - ICONE_L, r ? "+" : "-", couleurs::face_bouton);
  if (!r && !mode_diapo() && !ouvert_internet()) {
    if (!(mode_auxiliaire() && bloque != 0)) icone(L - 2 * ICONE_L, "...", couleurs::face_bouton);
    if (pc == 100) {
      const double x = L - 2 * ICONE_L - 21;
      c->couleur_brosse = bloque == 2   ? couleurs::aqua
                          : bloque == 1 ? couleur_rvb(255, 128, 0)
                                        : couleurs::blanc;
      c->remplir({x, 0, x + 20, 20});
      c->couleur_brosse = couleurs::noir;
      c->cadre({x, 0, x + 20, 20});
      c->ecrire(x + 4, 2, bloque == 2 ? "V" : bloque == 1 ? "B" : "o");
    }
  }
  b.image = std::move(c);
  // The 8 leaves a border of 4 on each side, where the panel colour shows the marks; peindre
  // shifts the drawing by 4 and souris_bas takes it off again.
  b.largeur = L + 8;
  b.hauteur = H + 8;
}

std::vector<int> PlateauPoules::redessiner_notees() {
  std::vector<int> faites;
  if (occupe || a_redessiner.empty()) return faites;
  occupe = true;
  std::vector<int> liste;
  // The waiting list is taken whole before drawing, so a pool noted while this runs lands in the
  // fresh list and is drawn at the next step.
  liste.swap(a_redessiner);
  try {
    for (int n : liste) {
      if (n < 1 || n > static_cast<int>(boites.size())) {
        console("ERROR, maj_affiche_poules, nupoule=" + std::to_string(n));
        continue;
      }
      dessiner_poule(n - 1, -1);
      faites.push_back(n);
    }
    disposer(false);
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("PlateauPoules::redessiner_notees: ") + e.what());
  }
  occupe = false;
  return faites;
}

void PlateauPoules::disposer(bool reset) {
  if (boites.empty()) {
    hauteur_totale = 0;
    return;
  }
  int W = 0;
  for (const BoitePoule& b : boites) W = std::max(W, b.largeur);
  const int n = static_cast<int>(boites.size());
  // A view of 800 with boxes 250 wide gives 800 / 260 = 3 columns; a view narrower than one box
  // still gives 1. Seven boxes then make q = 3: column order puts pools 1 to 3, 4 to 6 and 7 in
  // the columns, while row order puts 1, 4 and 7 in the first.
  const int k = std::max(1, largeur_vue / (W + 10));
  const int q = (n + k - 1) / k;
  // Each column keeps its own bottom, so the box under a reduced one moves up without waiting for
  // the neighbouring columns.
  std::vector<int> bas(static_cast<size_t>(k), decalage_haut);
  hauteur_totale = 0;
  for (int i = 0; i < n; ++i) {
    const int col = ordre_colonnes ? std::min(k - 1, i / q) : i % k;
    BoitePoule& b = boites[static_cast<size_t>(i)];
    b.gauche = (W + 10) * col;
    b.haut = bas[static_cast<size_t>(col)];
    bas[static_cast<size_t>(col)] += b.hauteur;
    hauteur_totale = std::max(hauteur_totale, bas[static_cast<size_t>(col)]);
  }
  auto retirer_verts = [this] {
    for (BoitePoule& b : boites)
      if (b.panneau == couleurs::vert) b.panneau = couleurs::face_bouton;
  };
  if (reset || decalage_haut > 0) {
    haut = 0;
    retirer_verts();
    poule_suivie = -1;
    if (reset) resultat_courant = -1;
    return;
  }
  if (poule_suivie >= 0 && poule_suivie < n) {
    retirer_verts();
    BoitePoule& b = boites[static_cast<size_t>(poule_suivie)];
    // Green only replaces the neutral colour, so the blue or red mark of a search hit stays
    // visible on a followed pool.
    if (b.panneau == couleurs::face_bouton) b.panneau = couleurs::vert;
    const auto t = maintenant();
    // The board moves by itself at most every 4 seconds, and not within 20 seconds of a press on
    // the board, so it does not slip away under the user. If either delay is still running, the
    // followed pool is dropped and the current search hit is brought into view instead.
    if (suivi && secondes(t - dernier_defilement_) >= 4 &&
        secondes(t - dernier_clic_plateau_) >= 20) {
      montrer_boite(poule_suivie);
      dernier_defilement_ = t;
      poule_suivie = -1;
      return;
    }
  }
  poule_suivie = -1;
  if (resultat_courant >= 0 && resultat_courant < static_cast<int>(resultats.size()))
    montrer_boite(resultats[static_cast<size_t>(resultat_courant)] - 1);
}

void PlateauPoules::montrer_boite(int index) {
  if (index < 0 || index >= static_cast<int>(boites.size())) return;
  if (hauteur_totale <= hauteur_vue) {
    haut = 0;
    return;
  }
  const BoitePoule& b = boites[static_cast<size_t>(index)];
  // Box positions are on the board and haut is zero or negative, so their sum is the place in the
  // view. In a view of 600, a box at 900 that is 200 high ends at 1100 and sets haut to -500. A
  // box taller than the view is aligned on its top.
  const int dessus = b.haut + haut, dessous = b.haut + b.hauteur + haut;
  if (dessus < 0 || b.hauteur > hauteur_vue)
    haut = -b.haut;
  else if (dessous > hauteur_vue)
    haut = hauteur_vue - (b.haut + b.hauteur);
  haut = std::max(hauteur_vue - hauteur_totale, std::min(0, haut));
}

void PlateauPoules::peindre(Canevas& c) const {
  for (const BoitePoule& b : boites) {
    if (!b.image) continue;
    const int y = b.haut + haut;
    // Boxes wholly above or below the canvas are skipped, so painting costs only what shows.
    if (y > c.hauteur() || y + b.hauteur < 0) continue;
    c.couleur_brosse = b.panneau;
    c.remplir({static_cast<double>(b.gauche), static_cast<double>(y),
               static_cast<double>(b.gauche + b.largeur), static_cast<double>(y + b.hauteur)});
    CanevasDecale d(c, b.gauche + 4, y + 4);
    rejouer(b.image->traces(), d);
  }
}

int PlateauPoules::boite_en(int x, int y) const {
  for (size_t i = 0; i < boites.size(); ++i) {
    const BoitePoule& b = boites[i];
    const int yy = b.haut + haut;
    if (x >= b.gauche && x < b.gauche + b.largeur && y >= yy && y < yy + b.hauteur)
      return static_cast<int>(i);
  }
  return -1;
}

void PlateauPoules::souris_bas(int x, int y, bool gauche) {
  if (gauche) {
    glisse_ = true;
    depart_glisse_ = y;
  }
  const auto t = maintenant();
  const int i = boite_en(x, y);
  if (i < 0) {
    dernier_clic_plateau_ = t;
    return;
  }
  BoitePoule& b = boites[static_cast<size_t>(i)];
  const int xi = x - b.gauche - 4, yi = y - b.haut - haut - 4;
  const int L = b.largeur - 8;
  // The icons lie in the top right strip of the box; a press elsewhere counts as a press on the
  // board and holds back the automatic scroll.
  if (xi < L - 84 || yi > ICONE_H || xi < 0 || yi < 0) {
    dernier_clic_plateau_ = t;
    return;
  }
  const bool reduite = reduites[static_cast<size_t>(b.numero - 1)];
  Alo* p = get_poule(tour_phase(), b.numero, "Image1MouseDown");
  const int bloque = p ? get_prop_entier(p, sym("bloque")) : 0;
  bool acceptee = true;
  if (xi < L - 62) {
    if (estAuxiliaireOuDiapo() || reduite || !p || b.pourcentage != 100) {
      acceptee = false;
    } else {
      // The drag is ended when the state changes, and the box is drawn at once with its new colour
      // and sign instead of waiting for the timer. Choosing the present state again changes
      // nothing and marks nothing modified.
      const int choisi = choisir_etat_modifiable(bloque);
      if (choisi != bloque) {
        put_prop(p, IntToEnt(choisi), sym("bloque"));
        marquer_modifie(p, "Image1MouseDown");
        glisse_ = false;
        dessiner_poule(i, -1);
        disposer(false);
        if (apres_changement) apres_changement();
      }
    }
  } else if (xi < L - 31) {
    if (mode_diapo() || reduite || (mode_auxiliaire() && b.pourcentage == 100 && bloque != 0)) {
      acceptee = false;
    } else {
      glisse_ = false;
      poule_suivie = i;
      if (ouvrir_saisie) ouvrir_saisie(b.numero);
    }
  } else {
    reduites[static_cast<size_t>(b.numero - 1)] = !reduite;
    noter_poule_a_redessiner(b.numero);
    redessiner_notees();
    if (apres_changement) apres_changement();
  }
  // An accepted icon press clears the delay, so the board may follow the pool at once; a refused
  // one counts as a press on the board and holds the scroll for 20 seconds.
  if (acceptee)
    dernier_clic_plateau_ = JAMAIS;
  else
    dernier_clic_plateau_ = t;
}

void PlateauPoules::souris_deplacee(int, int y) {
  if (!glisse_) return;
  if (hauteur_totale <= hauteur_vue) {
    haut = 0;
    return;
  }
  const int d = y - depart_glisse_;
  // Moves of up to 4 pixels are ignored, so a slightly shaky click does not scroll. The start
  // point advances only when a move is applied, so slow moves add up until they pass the limit.
  if (d >= -4 && d <= 4) return;
  haut = std::max(hauteur_vue - hauteur_totale, std::min(0, haut + d));
  depart_glisse_ = y;
}

void PlateauPoules::souris_haut() { glisse_ = false; }

void PlateauPoules::marquer_panneaux() {
  for (BoitePoule& b : boites) b.panneau = couleurs::face_bouton;
  // The hits are painted blue first and the current one red afterwards; the other way round the
  // red would be lost.
  for (int n : resultats)
    if (n >= 1 && n <= static_cast<int>(boites.size()))
      boites[static_cast<size_t>(n - 1)].panneau = couleurs::bleu;
  if (resultat_courant >= 0 && resultat_courant < static_cast<int>(resultats.size())) {
    const int n = resultats[static_cast<size_t>(resultat_courant)];
    if (n >= 1 && n <= static_cast<int>(boites.size()))
      boites[static_cast<size_t>(n - 1)].panneau = couleurs::rouge;
  }
}

PlateauPoules::Recherche PlateauPoules::chercher(const std::string& brut) {
  Recherche r;
  for (BoitePoule& b : boites) b.panneau = couleurs::face_bouton;
  resultats.clear();
  resultat_courant = -1;
  const std::string t = minuscules(trim_espaces(brut));
  if (t.empty()) return r;
  int rouge = -1;
  // Digits alone mean a pool number and other text a name. The limit of five digits keeps stoi
  // within range; a longer number finds nothing.
  if (std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const int k = t.size() < 6 ? std::stoi(t) : 0;
    if (k >= 1 && k <= static_cast<int>(boites.size())) rouge = k - 1;
  } else {
    if (t.size() < 3) return r;
    int nb_tireurs = 0, nb_arbitres = 0;
    Alo* trouve = nullptr;
    bool plusieurs = false;
    const int tour = tour_phase();
    for (const BoitePoule& b : boites) {
      Alo* p = get_poule(tour, b.numero, "EditChercheChange");
      if (!p) continue;
      auto essayer = [&](Alo* e, int& compte) {
        // Only the start of the name counts, without regard to case: "dup" finds "Dupont". A pool
        // is pushed once per matching person, so its number can stand several times in the
        // results.
        if (minuscules(get_prop_texte(e, sym("nom"))).compare(0, t.size(), t) != 0) return;
        ++compte;
        if (!trouve)
          trouve = e;
        else if (trouve != e)
          plusieurs = true;
        resultats.push_back(b.numero);
      };
      for (Alo* c = get_prop(p, sym("les_tir_feuille")); consp(c); c = cdr(c))
        essayer(car(c), nb_tireurs);
      for (const char* cle : {"arbitre", "arbitreVideo"})
        for (Alo* c = get_prop(p, sym(cle)); consp(c); c = cdr(c)) essayer(car(c), nb_arbitres);
    }
    r.tireurs = majuscule_initiale(texte_pluriel("tireur")) + ": " + std::to_string(nb_tireurs);
    r.arbitres = majuscule_initiale(texte_pluriel("arbitre")) + ": " + std::to_string(nb_arbitres);
    if (!resultats.empty()) {
      std::string l;
      for (int n : resultats) l += (l.empty() ? "" : " ") + std::to_string(n);
      r.poules = texte_maj("poule_no").substr(0, texte_maj("poule_no").find('^')) + ": " + l;
      for (int n : resultats) boites[static_cast<size_t>(n - 1)].panneau = couleurs::bleu;
      rouge = resultats.front() - 1;
      resultat_courant = 0;
    }
    if (trouve && !plusieurs) r.entite = nom_et_affiliation(trouve, nullptr);
    r.navigation = resultats.size() > 1;
  }
  if (rouge >= 0) {
    boites[static_cast<size_t>(rouge)].panneau = couleurs::rouge;
    montrer_boite(rouge);
  }
  return r;
}

void PlateauPoules::resultat_suivant(int sens) {
  if (resultat_courant < 0 || resultats.empty()) return;
  const int actuelle = resultats[static_cast<size_t>(resultat_courant)];
  for (int i = resultat_courant + sens; i >= 0 && i < static_cast<int>(resultats.size());
       i += sens) {
    // Entries of the same pool are passed over: from the first of 3, 3, 7 a step forward lands on
    // 7. At either end no other pool is found, the marks stay and the current box is simply shown
    // again.
    if (resultats[static_cast<size_t>(i)] == actuelle) continue;
    boites[static_cast<size_t>(actuelle - 1)].panneau = couleurs::bleu;
    resultat_courant = i;
    boites[static_cast<size_t>(resultats[static_cast<size_t>(i)] - 1)].panneau = couleurs::rouge;
    break;
  }
  montrer_boite(resultats[static_cast<size_t>(resultat_courant)] - 1);
}

}  // namespace valdore
