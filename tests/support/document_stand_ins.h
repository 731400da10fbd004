// Stand-ins for the documents and web layers in the tests of the phases' documents: the
// document layer keeps the models it is handed (and lends a free-text model), the web layer
// takes the published pages into a folder and records the pages registered with their
// numbers.
#pragma once

#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "services/web_services.h"

#include <string>
#include <utility>
#include <vector>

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

// Documents by model files and the list-options dialog, as the documents subsystem gives
// them: each model menu lists one file of its type (type + "_a.txt"); a model loaded from
// a file or chosen ("choisi.txt") carries its type and file, and the list-options dialog
// records them ("type file") and is cancelled.
class DocumentsParModeles : public ServicesDocuments {
 public:
  ~DocumentsParModeles() override {
    for (Alo* m : modeles_) liberer(m);
  }
  bool disponible() const override { return true; }
  bool modeles_disponibles() const override { return true; }
  void maj_menu_modeles(Fiche&, ElementMenu& e, Alo* type, const std::string&) override {
    types.push_back(AloToTexte(type));
    e.ajouter_separateur(e.nom() + "_modeles");
    e.ajouter(e.nom() + "_modele1", AloToTexte(type) + "_a.txt");
  }
  Alo* charger_modele_menu(ElementMenu& e, Alo* type) override {
    return modele(AloToTexte(type), e.legende());
  }
  Alo* choisir_modele(Alo* type, const std::string&) override {
    return modele(AloToTexte(type), "choisi.txt");
  }
  bool lire_info_liste(Alo* m) override {
    options.push_back(AloToTexte(get_prop(m, StrToSym("type"))) + " " +
                      AloToTexte(get_prop(m, StrToSym("modele"))));
    return false;
  }
  std::vector<std::string> types, options;

 private:
  Alo* modele(const std::string& type, const std::string& fichier) {
    Alo* m = StrToAlo("{[type " + type + "] [modele \"" + fichier + "\"]}");
    incr_compte(m);
    modeles_.push_back(m);
    return m;
  }
  std::vector<Alo*> modeles_;
};

class PagesPubliees : public ServicesWeb {
 public:
  std::string dossier;
  std::vector<std::string> publies;
  std::vector<std::pair<std::string, int>> pages;
  std::string repertoire_web() override { return dossier; }
  bool HTTPhtmlEnvoi_actif() override { return true; }
  void publier_fichiers(const std::vector<std::string>& c) override {
    publies.insert(publies.end(), c.begin(), c.end());
  }
  bool enregistrer_page_publiee(const std::string& f, int n, const std::string&) override {
    pages.emplace_back(f, n);
    return true;
  }
  // The page writers of the web library stand in as a marker page naming what was asked.
  std::vector<std::string> demandes;
  bool poules_en_html(bool ecrire, const std::string& chemin, int tour, std::string& titre,
                      std::string& texte, bool faire, bool web) override {
    demandes.push_back("poules " + std::to_string(tour) + (web ? " web" : " local"));
    titre = "Poules " + std::to_string(tour);
    texte = "<html>" + titre + "</html>";
    return !faire || !ecrire || ecrire_fichier_sur(chemin, texte);
  }
  Alo* tableau_en_html(bool ecrire, const std::string& chemin, const std::vector<Alo*>& debuts,
                       std::string& texte, bool web, bool arbitres,
                       const std::vector<Alo*>& fins) override {
    if (debuts.empty() || fins.empty()) return nullptr;
    demandes.push_back("tableau " + AloToStr(debuts.front()) + "-" + AloToStr(fins.front()) +
                       (web ? " web" : " local"));
    texte = "<html>" + AloToStr(debuts.front()) + "</html>";
    if (ecrire && !ecrire_fichier_sur(chemin, texte)) return nullptr;
    return debuts.front();
  }
};

}  // namespace valdore::essai
