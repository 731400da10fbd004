// The column chooser TFichereglages: one check box per field of the document's base class,
// the columns chosen now first (checked, in their order), then the class's other fields. It is
// shown modally and closed by its button or by Escape; the fields then checked, in row order,
// become the document's columns (MoteurDocument::choisir_rubriques). Rows stand 20 pixels
// apart, in as many side-by-side columns as keep the window within three quarters of the
// screen height.
#pragma once

#include "documents/document_engine.h"
#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <memory>
#include <vector>

namespace valdore {

class TFichereglages : public Fiche {
 public:
  TFichereglages();

  Etiquette Label1{"Label1"};
  BoutonCommande BtnFermer{"BtnFermer"};
  std::vector<std::unique_ptr<CaseACocher>> cases;

  // Shows the chooser for the document and, once it is closed, hands the checked fields to
  // the engine. False when it could not be shown (more than 100 fields: logged and told, the
  // choice left as it was).
  bool choisir_rubriques(MoteurDocument& m);

 private:
  void vider();
  std::vector<RubriqueDocument> rubriques_;
};

// The chooser of the run (made on first use).
TFichereglages& fenetre_rubriques();

}  // namespace valdore
