/*
 * Records drawing operations, replays them on another canvas and works out which parts differ
 * between two recordings. Each operation carries its own copy of the font, pen and brush, so a
 * trace can be replayed or compared alone. For a partial repaint, zones_changees compares the old
 * and new traces and rejouer_zones draws the new ones that reach those zones; both rely on
 * etendue_trace, whose margins must cover all the pixels an operation touches. The picture reader
 * is a separate, program-wide setting.
 */
#include "platform/canvas.h"

#include <algorithm>

namespace valdore {

double Canevas::largeur_texte(const std::string& texte) const {
  return mesureur_texte().largeur(police, texte);
}

// The height depends on the font alone, so an empty text is as high as any other.
double Canevas::hauteur_texte(const std::string&) const { return mesureur_texte().hauteur(police); }

TraceDessin CanevasEnregistreur::trace(TraceDessin::Genre g, const Rect& r) const {
  TraceDessin t;
  t.genre = g;
  t.rect = r;
  t.police = police;
  t.pinceau = couleur_pinceau;
  t.epaisseur = epaisseur_pinceau;
  t.brosse = couleur_brosse;
  t.brosse_pleine = brosse_pleine;
  return t;
}

// The box is measured with the font of the moment. Replay uses only its top-left corner; the size
// serves etendue_trace.
void CanevasEnregistreur::ecrire(double x, double y, const std::string& texte) {
  TraceDessin t = trace(TraceDessin::Genre::texte,
                        Rect{x, y, x + largeur_texte(texte), y + hauteur_texte(texte)});
  t.texte = texte;
  traces_.push_back(std::move(t));
}

// The rectangle holds the two ends as given, so right may be less than left; etendue_trace puts
// them in order.
void CanevasEnregistreur::ligne(double x1, double y1, double x2, double y2) {
  traces_.push_back(trace(TraceDessin::Genre::ligne, Rect{x1, y1, x2, y2}));
}

void CanevasEnregistreur::rectangle(const Rect& r) {
  traces_.push_back(trace(TraceDessin::Genre::rectangle, r));
}

void CanevasEnregistreur::remplir(const Rect& r) {
  traces_.push_back(trace(TraceDessin::Genre::remplissage, r));
}

void CanevasEnregistreur::cadre(const Rect& r) {
  traces_.push_back(trace(TraceDessin::Genre::cadre, r));
}

std::vector<std::string> CanevasEnregistreur::textes() const {
  std::vector<std::string> r;
  for (const auto& t : traces_)
    if (t.genre == TraceDessin::Genre::texte) r.push_back(t.texte);
  return r;
}

// The pointer leads into the recording and is no longer valid once another operation is recorded
// or the recording is cleared.
const TraceDessin* CanevasEnregistreur::trouver_texte(const std::string& texte) const {
  for (const auto& t : traces_)
    if (t.genre == TraceDessin::Genre::texte && t.texte == texte) return &t;
  return nullptr;
}

void CanevasEnregistreur::image(const Rect& r, const std::string& chemin) {
  TraceDessin t = trace(TraceDessin::Genre::image, r);
  t.texte = chemin;
  traces_.push_back(std::move(t));
}

namespace {
// Returns a reference to the pointer itself so that installer_lecteur_images can replace it. It
// starts on a reader that reads nothing and is never null.
const LecteurImages*& lecteur_courant() {
  static const LecteurImages aucun;
  static const LecteurImages* l = &aucun;
  return l;
}
}  // namespace

const LecteurImages& lecteur_images() { return *lecteur_courant(); }

void installer_lecteur_images(const LecteurImages* l) {
  static const LecteurImages aucun;
  lecteur_courant() = l ? l : &aucun;
}

namespace {

void rejouer_trace(const TraceDessin& t, Canevas& c) {
  // The settings go in before the drawing call, which reads them from the canvas. They are not
  // restored, so the canvas keeps those of the last operation.
  c.police = t.police;
  c.couleur_pinceau = t.pinceau;
  c.epaisseur_pinceau = t.epaisseur;
  c.couleur_brosse = t.brosse;
  c.brosse_pleine = t.brosse_pleine;
  switch (t.genre) {
    case TraceDessin::Genre::texte:
      c.ecrire(t.rect.gauche, t.rect.haut, t.texte);
      break;
    case TraceDessin::Genre::ligne:
      c.ligne(t.rect.gauche, t.rect.haut, t.rect.droite, t.rect.bas);
      break;
    case TraceDessin::Genre::rectangle:
      c.rectangle(t.rect);
      break;
    case TraceDessin::Genre::remplissage:
      c.remplir(t.rect);
      break;
    case TraceDessin::Genre::cadre:
      c.cadre(t.rect);
      break;
    case TraceDessin::Genre::image:
      c.image(t.rect, t.texte);
      break;
  }
}

// Two operations that paint the same pixels: the same kind, place and text, and the same of
// what that kind uses (a fill takes neither the font nor the pen, whatever they were left at).
bool meme_dessin(const TraceDessin& a, const TraceDessin& b) {
  using G = TraceDessin::Genre;
  if (a.genre != b.genre || !(a.rect == b.rect) || a.texte != b.texte) return false;
  const bool pinceau = a.genre == G::ligne || a.genre == G::rectangle;
  // A fill or a frame uses the brush colour whatever its style, a rectangle or text only with a
  // solid brush. Two hollow rectangles that differ only in brush colour therefore count as equal.
  const bool brosse = a.genre == G::remplissage || a.genre == G::cadre ||
                      ((a.genre == G::rectangle || a.genre == G::texte) && a.brosse_pleine);
  if (pinceau && (a.pinceau != b.pinceau || a.epaisseur != b.epaisseur)) return false;
  if (brosse && a.brosse != b.brosse) return false;
  if ((a.genre == G::rectangle || a.genre == G::texte) && a.brosse_pleine != b.brosse_pleine)
    return false;
  return a.genre != G::texte || a.police == b.police;
}

bool se_touchent(const Rect& a, const Rect& b) {
  // Boxes that merely share an edge do not meet: 0 to 10 and 10 to 20 give false.
  return a.gauche < b.droite && b.gauche < a.droite && a.haut < b.bas && b.haut < a.bas;
}

}  // namespace

Rect etendue_trace(const TraceDessin& t) {
  Rect r{std::min(t.rect.gauche, t.rect.droite), std::min(t.rect.haut, t.rect.bas),
         std::max(t.rect.gauche, t.rect.droite), std::max(t.rect.haut, t.rect.bas)};
  // A pen of width 1 gives a margin of 3 pixels. A text 48 pixels high gets 3 + 48/8 = 9, or 3 +
  // 48/3 = 19 in italics.
  double marge = std::max(1, t.epaisseur) + 2;
  // Glyphs may reach past their advance by a fraction of the font's height, slanted ones more.
  if (t.genre == TraceDessin::Genre::texte)
    marge = std::max(marge, 3 + r.hauteur() / (t.police.italique ? 3 : 8));
  return {r.gauche - marge, r.haut - marge, r.droite + marge, r.bas + marge};
}

std::vector<Rect> zones_changees(const std::vector<TraceDessin>& avant,
                                 const std::vector<TraceDessin>& apres) {
  // Each new operation is matched with the first equal old one after the last match; the
  // old ones passed over and the new ones without a match are what changed. The matched ones
  // keep their order, so a pixel that only they touch is painted alike in both recordings.
  std::vector<Rect> zones;
  size_t suivant = 0;
  // With A B C before and A C D after, A and C match, B is passed over and D has no match, so the
  // zones are those of B and D. An unmatched operation leaves suivant where it was, so the old
  // ones stay available to the next. Taking the first match can give more zones than the longest
  // common run would, and zones may overlap.
  for (const TraceDessin& t : apres) {
    size_t k = suivant;
    while (k < avant.size() && !meme_dessin(avant[k], t)) ++k;
    if (k == avant.size()) {
      zones.push_back(etendue_trace(t));
      continue;
    }
    for (size_t i = suivant; i < k; ++i) zones.push_back(etendue_trace(avant[i]));
    suivant = k + 1;
  }
  // Old operations left at the end are gone from the new screen, so what lay under them has to be
  // painted again.
  for (size_t i = suivant; i < avant.size(); ++i) zones.push_back(etendue_trace(avant[i]));
  return zones;
}

void rejouer(const std::vector<TraceDessin>& traces, Canevas& c) {
  for (const TraceDessin& t : traces) rejouer_trace(t, c);
}

void rejouer_zones(const std::vector<TraceDessin>& traces, const std::vector<Rect>& zones,
                   Canevas& c) {
  for (const TraceDessin& t : traces) {
    const Rect e = etendue_trace(t);
    for (const Rect& z : zones)
      if (se_touchent(e, z)) {
        rejouer_trace(t, c);
        // One meeting zone is enough; going on would draw the operation once for each zone. It is
        // drawn whole, in its recorded order, so overlaps come out as before.
        break;
      }
  }
}

}  // namespace valdore
