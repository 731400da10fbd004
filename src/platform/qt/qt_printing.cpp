#include "platform/qt/qt_printing.h"

#include "platform/qt/qt_canvas.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

// A job on the system printer: the painter is scaled so that the canvas draws in reference
// pixels on the printable area.
class SurfaceImprimante : public SurfaceImpression {
 public:
  explicit SurfaceImprimante(std::unique_ptr<QPrinter> imprimante)
      : imprimante_(std::move(imprimante)) {
    if (!peintre_.begin(imprimante_.get())) throw std::runtime_error("the printer cannot start");
    const double echelle = imprimante_->resolution() / PIXELS_PAR_POUCE;
    peintre_.scale(echelle, echelle);
    const QRectF zone = imprimante_->pageRect(QPrinter::Inch);
    l_ = zone.width() * 2.54;
    h_ = zone.height() * 2.54;
    canevas_ = std::make_unique<CanevasQt>(peintre_, cm_en_pixels(l_), cm_en_pixels(h_));
  }
  ~SurfaceImprimante() override { terminer(); }
  Canevas& canevas() override { return *canevas_; }
  void nouvelle_page() override {
    if (!imprimante_->newPage()) throw std::runtime_error("the printer refused a new sheet");
  }
  bool terminer() override {
    if (!peintre_.isActive()) return false;
    canevas_.reset();
    return peintre_.end();
  }
  double largeur_cm() const override { return l_; }
  double hauteur_cm() const override { return h_; }

 private:
  std::unique_ptr<QPrinter> imprimante_;
  QPainter peintre_;
  std::unique_ptr<CanevasQt> canevas_;
  double l_ = 21.0, h_ = 29.7;
};

}  // namespace

std::unique_ptr<SurfaceImpression> ImpressionQt::imprimante(bool paysage, PlageImpression& plage) {
  if (QPrinterInfo::availablePrinters().isEmpty()) throw std::runtime_error("no printer");
  auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
  imprimante->setPageOrientation(paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
  imprimante->setFromTo(plage.de, plage.a);
  imprimante->setCopyCount(plage.copies);
  QPrintDialog dialogue(imprimante.get());
  dialogue.setMinMax(plage.minimum, plage.maximum);
  dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialogue.exec() != QDialog::Accepted) return nullptr;
  if (imprimante->printRange() == QPrinter::PageRange) {
    plage.de = imprimante->fromPage();
    plage.a = imprimante->toPage();
  } else {
    plage.de = plage.minimum;
    plage.a = plage.maximum;
  }
  plage.copies = imprimante->copyCount();
  return std::make_unique<SurfaceImprimante>(std::move(imprimante));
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
