/*
 * Gives out drawing surfaces for a printer job or a PDF file, and writes PNG pictures directly.
 * Both surfaces offer the same canvas, page and end calls, so the drawing code need not know which
 * it holds. For a printer, the function loaded from the module fills in a choice, whose device
 * passes to the surface. A module or printer that fails raises an exception, while nullptr means
 * that no device was chosen or that the PDF file did not open.
 */
#include "platform/qt/qt_printing.h"

#include "platform/qt/printer_module.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_modules.h"
#include "platform/qt/qt_texts.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <stdexcept>

namespace valdore {

namespace {

class SurfacePdf : public SurfaceImpression {
 public:
  SurfacePdf(const std::string& chemin, double l, double h) : doc_(chemin, l, h), l_(l), h_(h) {}
  bool ouvert() const { return doc_.ouvert(); }
  Canevas& canevas() override { return doc_.canevas(); }
  void nouvelle_page() override { doc_.nouvelle_page(); }
  bool terminer() override { return doc_.terminer(); }
  double largeur_cm() const override { return l_; }
  double hauteur_cm() const override { return h_; }

 private:
  DocumentPdf doc_;
  double l_, h_;
};

// A job on the printer chosen in the printing module: the painter is scaled so that the
// canvas draws in reference pixels on the printable area.
class SurfaceImprimante : public SurfaceImpression {
 public:
  explicit SurfaceImprimante(const ImprimanteChoisie& choix)
      : imprimante_(choix.appareil), l_(choix.largeur_cm), h_(choix.hauteur_cm) {
    if (!peintre_.begin(imprimante_.get())) throw std::runtime_error("the printer cannot start");
    // If the resolution is six times PIXELS_PAR_POUCE, the scale is 6 and one reference pixel
    // covers six device dots each way.
    const double echelle = choix.resolution / PIXELS_PAR_POUCE;
    peintre_.scale(echelle, echelle);
    canevas_ = std::make_unique<CanevasQt>(peintre_, cm_en_pixels(l_), cm_en_pixels(h_));
  }
  ~SurfaceImprimante() override { terminer(); }
  Canevas& canevas() override { return *canevas_; }
  void nouvelle_page() override {
    if (!imprimante_->newPage()) throw std::runtime_error("the printer refused a new sheet");
  }
  // The first call ends the job and gives the painter's own result; a later one, such as the
  // destructor's, finds the painter inactive and returns false. The canvas goes first because it
  // was built on the painter.
  bool terminer() override {
    if (!peintre_.isActive()) return false;
    canevas_.reset();
    return peintre_.end();
  }
  double largeur_cm() const override { return l_; }
  double hauteur_cm() const override { return h_; }

 private:
  // Owned by the surface and declared before peintre_, so that it is destroyed after the painter
  // that draws on it.
  std::unique_ptr<QPagedPaintDevice> imprimante_;
  QPainter peintre_;
  std::unique_ptr<CanevasQt> canevas_;
  double l_ = 21.0, h_ = 29.7;
};

}  // namespace

std::vector<std::string> dossiers_module_impression() { return dossiers_modules(); }

FonctionChoisirImprimante charger_module_impression(const std::vector<std::string>& dossiers) {
  return reinterpret_cast<FonctionChoisirImprimante>(
      charger_entree_module(dossiers, NOM_MODULE_IMPRESSION, ENTREE_VERSION_MODULE_IMPRESSION,
                            VERSION_MODULE_IMPRESSION, ENTREE_MODULE_IMPRESSION, "printing"));
}

std::unique_ptr<SurfaceImpression> ImpressionQt::imprimante(bool paysage, PlageImpression& plage) {
  // A failed load throws before the assignment, so choisir_ stays null and the next print tries
  // again. Once it is set, a change of dossiers_module_ has no effect.
  if (!choisir_)
    choisir_ = charger_module_impression(dossiers_module_.empty() ? dossiers_module_impression()
                                                                  : dossiers_module_);
  ImprimanteChoisie choix;
  std::string erreur;
  if (!choisir_(paysage, plage, choix, erreur)) throw std::runtime_error(erreur);
  if (!choix.appareil) return nullptr;
  return std::make_unique<SurfaceImprimante>(choix);
}

std::unique_ptr<SurfaceImpression> ImpressionQt::pdf(const std::string& chemin, double largeur_cm,
                                                     double hauteur_cm) {
  auto s = std::make_unique<SurfacePdf>(chemin, largeur_cm, hauteur_cm);
  if (!s->ouvert()) return nullptr;
  return s;
}

bool ImpressionQt::png(const std::string& chemin, int largeur, int hauteur,
                       const std::function<void(Canevas&)>& dessin) {
  return ecrire_png(chemin, largeur, hauteur, dessin);
}

ImpressionQt& impression_qt() {
  static ImpressionQt i;
  return i;
}

}  // namespace valdore
