// Stand-ins for the documents and web layers in the tests of the phases' documents: the
// document layer keeps the models it is handed (and lends a free-text model), the web layer
// takes the published pages into a folder and records the pages registered with their
// numbers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lang/objects.h"
#include "services/document_services.h"
#include "services/web_services.h"

namespace valdore::essai {

class DocumentsRecus : public ServicesDocuments {
 public:
  int ouverts = 0;
  Alo* dernier = nullptr;
  bool disponible() const override { return true; }
  Alo* modele_texte_defaut() override {
    if (!modele_) {
      modele_ = creer_objet();
      incr_compte(modele_);
    }
    return modele_;
  }
  void document_new(Alo* m) override {
    ++ouverts;
    dernier = m;
  }
  ~DocumentsRecus() override { dereferencer(modele_); }

 private:
  Alo* modele_ = nullptr;
};

class PagesPubliees : public ServicesWeb {
 public:
  std::string dossier;
  std::vector<std::string> publies;
  std::vector<std::pair<std::string, int>> pages;
  std::string repertoire_web() override { return dossier; }
  bool HTTPhtmlEnvoi_actif() override { return true; }
  void publier_fichiers(const std::vector<std::string>& c) override { publies.insert(publies.end(), c.begin(), c.end()); }
  bool enregistrer_page_publiee(const std::string& f, int n, const std::string&) override {
    pages.emplace_back(f, n);
    return true;
  }
};

}  // namespace valdore::essai
