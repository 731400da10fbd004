#include "platform/canvas.h"

namespace valdore {

double Canevas::largeur_texte(const std::string& texte) const {
  return mesureur_texte().largeur(police, texte);
}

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

void CanevasEnregistreur::ecrire(double x, double y, const std::string& texte) {
  TraceDessin t = trace(TraceDessin::Genre::texte,
                        Rect{x, y, x + largeur_texte(texte), y + hauteur_texte(texte)});
  t.texte = texte;
  traces_.push_back(std::move(t));
}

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

void rejouer(const std::vector<TraceDessin>& traces, Canevas& c) {
  for (const TraceDessin& t : traces) {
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
}

}  // namespace valdore
