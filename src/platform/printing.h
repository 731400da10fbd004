// Pages drawn for paper: the printer, a PDF file and a PNG picture, all drawn through the one
// canvas in reference pixels (96 per inch), so that a document prints with the code that
// shows it on screen.
//
// A SurfaceImpression is one print job of pages of one size: draw on canevas(), call
// nouvelle_page() between pages and terminer() at the end (false when the job or the file
// could not be completed). ServiceImpression makes them: the Qt binding installs one over
// QPrinter (with its print dialog), QPdfWriter and QImage; until then the recording service
// stands, which keeps the pages drawn on recording canvases (tests read them back) and
// writes no file.
#pragma once

#include "platform/canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

class SurfaceImpression {
 public:
  virtual ~SurfaceImpression() = default;
  virtual Canevas& canevas() = 0;
  virtual void nouvelle_page() = 0;
  virtual bool terminer() = 0;
  // The printable area in centimetres.
  virtual double largeur_cm() const = 0;
  virtual double hauteur_cm() const = 0;
};

// The page range of a print dialog: offered from minimum to maximum, chosen de..a.
struct PlageImpression {
  int de = 1, a = 1, minimum = 1, maximum = 1, copies = 1;
};

class ServiceImpression {
 public:
  virtual ~ServiceImpression() = default;
  // Shows the print dialog with the range (the user may change it); a started job on the
  // printer the user chose, with the orientation asked, or nullptr when the user cancelled.
  // Raises std::runtime_error when there is no printer or it cannot start.
  virtual std::unique_ptr<SurfaceImpression> imprimante(bool paysage, PlageImpression& plage) = 0;
  // A PDF file of pages of that size, written whole when terminer() succeeds; nullptr when the
  // folder cannot take it.
  virtual std::unique_ptr<SurfaceImpression> pdf(const std::string& chemin, double largeur_cm,
                                                 double hauteur_cm) = 0;
  // A PNG picture of that size in reference pixels, white at first; false when not written.
  virtual bool png(const std::string& chemin, int largeur, int hauteur,
                   const std::function<void(Canevas&)>& dessin) = 0;
};

// A job drawn on recording canvases, one per page.
class SurfaceEnregistree : public SurfaceImpression {
 public:
  SurfaceEnregistree(double largeur_cm, double hauteur_cm);
  Canevas& canevas() override { return *pages_.back(); }
  void nouvelle_page() override;
  bool terminer() override {
    termine_ = true;
    return true;
  }
  double largeur_cm() const override { return largeur_cm_; }
  double hauteur_cm() const override { return hauteur_cm_; }
  const std::vector<std::unique_ptr<CanevasEnregistreur>>& pages() const { return pages_; }
  bool termine() const { return termine_; }

 private:
  double largeur_cm_, hauteur_cm_;
  bool termine_ = false;
  std::vector<std::unique_ptr<CanevasEnregistreur>> pages_;
};

// The default service: jobs are recorded (the last one is kept for tests), the printer is an
// A4 sheet that accepts the range as given, nothing is written.
class ImpressionEnregistree : public ServiceImpression {
 public:
  std::unique_ptr<SurfaceImpression> imprimante(bool paysage, PlageImpression& plage) override;
  std::unique_ptr<SurfaceImpression> pdf(const std::string& chemin, double largeur_cm,
                                         double hauteur_cm) override;
  bool png(const std::string& chemin, int largeur, int hauteur,
           const std::function<void(Canevas&)>& dessin) override;
  // The last job made (owned by its caller; valid while the caller keeps it).
  SurfaceEnregistree* derniere = nullptr;
  // When set, the printer raises this error (a test of the error path).
  std::string erreur_imprimante;
  // When false, the print dialog is cancelled.
  bool confirmer = true;
};

ServiceImpression& service_impression();
// Installs a service (nullptr: back to the recording one). The caller keeps it alive.
void installer_service_impression(ServiceImpression* s);

}  // namespace valdore
