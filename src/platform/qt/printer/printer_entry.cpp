/*
 * Exports two functions with C names: one returns the module's version number, the other shows
 * Qt's print dialog and hands back the configured printer with its resolution and printable size.
 */
#include "platform/qt/printer_module.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

extern "C" {

__attribute__((visibility("default"))) int valdore_version_module_impression() {
  return valdore::VERSION_MODULE_IMPRESSION;
}

__attribute__((visibility("default"))) bool valdore_choisir_imprimante(
    bool paysage, valdore::PlageImpression& plage, valdore::ImprimanteChoisie& choix,
    std::string& erreur) {
  choix = {};
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    erreur = "no printer";
    return false;
  }
  auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
  imprimante->setPageOrientation(paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
  imprimante->setFromTo(plage.de, plage.a);
  imprimante->setCopyCount(plage.copies);
  QPrintDialog dialogue(imprimante.get());
  dialogue.setMinMax(plage.minimum, plage.maximum);
  dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // Cancelling also returns true, with choix as reset above and plage untouched; false is kept for
  // having no printer.
  if (dialogue.exec() != QDialog::Accepted) return true;
  if (imprimante->printRange() == QPrinter::PageRange) {
    plage.de = imprimante->fromPage();
    plage.a = imprimante->toPage();
  } else {
    // Any choice other than a page range becomes the whole range offered.
    plage.de = plage.minimum;
    plage.a = plage.maximum;
  }
  plage.copies = imprimante->copyCount();
  choix.resolution = imprimante->resolution();
  const QRectF zone = imprimante->pageRect(QPrinter::Inch);
  // Inches to centimetres: a width of 8 inches gives 20.32.
  choix.largeur_cm = zone.width() * 2.54;
  choix.hauteur_cm = zone.height() * 2.54;
  // Ownership passes to the caller here; on the earlier returns the unique_ptr destroys the
  // printer.
  choix.appareil = imprimante.release();
  return true;
}

}  // extern "C"
