// The set-up of the document tests: the language texts, the built-in dictionary of an
// individual competition, an open competition with its title lines, a fencer table of n
// fencers in six clubs, a fixed clock (the footer's date), the real document services and
// the engine freed at the end.
#pragma once

#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "services/network_services.h"
#include "support/language_setup.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

class DocumentsEssai : public ::testing::Test {
 protected:
  // Every service and registered seam put back as it was after each test (first member:
  // taken before SetUp, put back after TearDown).
  GardeServices garde_services_;

  void SetUp() override {
    preparer_langage_et_textes();
    raz_etat_poste();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    competition_ = creer_objet();
    put_prop(competition_, StrToSym("epee"), StrToSym("arme"));
    put_prop(competition_, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(competition_, StrToChaine("Challenge de Valdore"), StrToSym("titre1"));
    put_prop(competition_, StrToChaine("Epee hommes seniors"), StrToSym("titre2"));
    put_prop(competition_, StrToChaine("Salle Jean Moulin"), StrToSym("titre3"));
    put_prop(competition_, StrToChaine("Challenge de Valdore - epee"), StrToSym("titre_ligne"));
    setqq(StrToSym("ma_competition"), competition_);
    services_reseau().raz_date_OED();
    installer_services_entites();
    installer_horloge(&horloge_);
    installer_documents();
    moteur_documents().init();
  }

  void TearDown() override {
    moteur_documents().liberer_donnees();
    moteur_documents().sur_montrer = nullptr;
    moteur_documents().sur_page_montree = nullptr;
    services_documents().liberer_modeles();
    // This run's column, order and format choices of the classes.
    for (const char* f : {"formats_tireur", "formats_club", "formats_nation"})
      for (const char* c : {"champs_doc_select", "champs_doc_taille", "champs_doc_format",
                            "ordres_doc_select", "selections_doc_select", "champs_clas_select",
                            "champs_clas_taille", "ordres_clas_select"})
        put_prop(StrToSym(f), nullptr, StrToSym(c));
    for (Alo*& v : gardes_) dereferencer(v);
    gardes_.clear();
    tables_.clear();
    installer_horloge(nullptr);
    setqq(StrToSym("ma_competition"), nullptr);
    raz_etat_poste();
    installer_chercher_entite_par_cle(nullptr);
    installer_calcul_code_ligue(nullptr);
  }

  TFicheEntites& table(const char* classe) {
    tables_.push_back(std::make_unique<TFicheEntites>(StrToSym(classe)));
    return *tables_.back();
  }

  Alo* garder(Alo* v) {
    incr_compte(v);
    gardes_.push_back(v);
    return v;
  }

  // n fencers with family and first names, present, in six clubs.
  std::vector<Alo*> tireurs(int n) {
    static const char* noms[] = {"MARTIN",  "BERNARD", "DUBOIS",   "THOMAS", "ROBERT",
                                 "RICHARD", "PETIT",   "DURAND",   "LEROY",  "MOREAU",
                                 "SIMON",   "LAURENT", "LEFEBVRE", "MICHEL"};
    static const char* prenoms[] = {"Jean", "Pierre", "Luc", "Marc", "Paul",
                                    "Hugo", "Louis",  "Noe", "Adam"};
    static const char* clubs[] = {"CE Valdore",  "AS Rives",  "Cercle du Lac",
                                  "ES Montagne", "US Plaine", "SC Port"};
    TFicheEntites& tc = table("club");
    std::vector<Alo*> c;
    for (const char* nom : clubs) {
      Alo* e = StrToAlo(std::string("{[nom \"") + nom + "\"]}");
      put_prop(e, StrToSym("club"), sym_classe());
      tc.inserer_ligne(e);
      c.push_back(e);
    }
    TFicheEntites& t = table("tireur");
    std::vector<Alo*> r;
    for (int i = 1; i <= n; ++i) {
      char nom[40];
      std::snprintf(nom, sizeof nom, "%s %c", noms[i % 14], static_cast<char>('A' + i / 14));
      Alo* e = StrToAlo(std::string("{[nom \"") + nom + "\"] [prenom \"" + prenoms[i % 9] +
                        "\"] [presence present]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      put_prop(e, c[static_cast<size_t>(i) % c.size()], StrToSym("club1"));
      t.inserer_ligne(e);
      r.push_back(e);
    }
    return r;
  }

  // The list model of the fencers as the table window builds it.
  Alo* modele_liste(Alo* classe, const char* ordre = "ordre_alpha") {
    Alo* m = garder(creer_objet());
    put_prop(m, StrToSym("list"), StrToSym("type"));
    put_prop(m, classe, StrToSym("classedebase"));
    put_prop(m, StrToSym("champs_doc"), StrToSym("champs"));
    put_prop(m, StrToSym("selections_doc"), StrToSym("selection"));
    put_prop(m, StrToSym("ordres_doc"), StrToSym("ordre"));
    put_prop(m, StrToSym(ordre), StrToSym("ordre_select"));
    put_prop(m, StrToSym("tous"), StrToSym("selection_select"));
    put_prop(m, StrToAlo("(marge_gche nomprenom club1 presence marge_dte)"),
             StrToSym("champs_info_select"));
    put_prop(m, StrToSym("grille"), StrToSym("grille"));
    put_prop(m, liste_entites(classe), StrToSym("les_entites_a_imp"));
    return m;
  }

  // The fencers ranked in their order (rang 1, 2, ...), the first `qualifies` qualified and
  // the others eliminated when it is above 0: a new list of them.
  static Alo* classes(const std::vector<Alo*>& t, int qualifies = 0) {
    Alo* lignes = nullptr;
    int rang = 0;
    for (Alo* e : t) {
      put_prop(e, IntToEnt(++rang), StrToSym("rang"));
      if (qualifies > 0)
        put_prop(e, StrToSym(rang <= qualifies ? "qualifie" : "elimine"), StrToSym("groupe"));
      lignes = add(lignes, e);
    }
    return lignes;
  }

  // A ranking model of the type on the ranking columns, with those rows and that subtitle.
  Alo* modele_classement(const char* type, const char* champs, Alo* lignes,
                         const char* sous_titre) {
    Alo* m = garder(creer_objet());
    put_prop(m, StrToSym(type), StrToSym("type"));
    put_prop(m, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(m, StrToSym("champs_clas"), StrToSym("champs"));
    put_prop(m, StrToAlo(champs), StrToSym("champs_info_select"));
    put_prop(m, StrToChaine(sous_titre), StrToSym("le_sous_titre"));
    put_prop(m, lignes, StrToSym("les_entites_a_imp"));
    return m;
  }

  MoteurDocument& moteur() { return moteur_documents(); }

  Alo* competition_ = nullptr;
  HorlogeManuelle horloge_{DateHeure{2026, 3, 14, 9, 30, 0, 0}};
  std::vector<Alo*> gardes_;
  std::vector<std::unique_ptr<TFicheEntites>> tables_;
};

}  // namespace valdore::essai
