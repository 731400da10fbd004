// The set-up of the formula tests: the entity tables' set-up with the four formula tables,
// a fresh formula, the formula's services installed, and the messages shown to the user
// recorded. Rows are added from value text ("[nom a] [origine1 \"...\"]").
#pragma once

#include "base/console.h"
#include "base/interaction.h"
#include "entities/entity_fixture.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/formula_checks.h"
#include "pools/formula_services.h"

#include <string>
#include <vector>

namespace valdore::essai {

// Records the messages shown; answers every question as the console port does.
struct InteractionNotee : InteractionConsole {
  std::vector<std::string> messages;
  void message(SorteMessage, const std::string& texte) override { messages.push_back(texte); }
};

class FormuleEssai : public TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    port_avant_ = &interaction();
    installer_interaction(&interaction_);
    installer_services_poules(&services_);
    for (const char* c :
         {"tour_de_poules", "suite_tableaux", "description_tableau", "multi_affichage"})
      table(c);
    nouvelle_formule();
    fixer_controle_suites_et_tours(false);
    fixer_controle_descriptions(false);
    vider_lignes_console();
    prendre_changement_etat();
  }

  void TearDown() override {
    fixer_controle_suites_et_tours(false);
    fixer_controle_descriptions(false);
    setqq(StrToSym("ma_formule"), nullptr);
    installer_interaction(port_avant_);  // the executable's own port, as it was
    TablesEssai::TearDown();
  }

  Interaction* port_avant_ = nullptr;
  static Alo* formule() { return formule_courante(); }

  // A row added to a formula table.
  Alo* ligne(const char* classe, const std::string& champs) {
    Alo* e = entite(classe, champs);
    fiche_table(sym(classe))->inserer_ligne(e);
    return e;
  }
  // A series with its origins (origine1, origine2 ...) and its qualified.
  Alo* serie(const std::string& nom, std::vector<std::string> origines, int qualifies = 0,
             int exemptes = 0) {
    std::string champs = "[nom " + nom + "] [qualifies " + std::to_string(qualifies) + "]" +
                         " [entites_exemptees " + std::to_string(exemptes) + "]" +
                         " [nom_tableaux \"tableau de ^1\"]";
    for (size_t i = 0; i < origines.size(); ++i)
      champs += " [origine" + std::to_string(i + 1) + " \"" + origines[i] + "\"]";
    return ligne("suite_tableaux", champs);
  }
  // The description of a table by name ("a32").
  static Alo* tab(const char* nom) { return description_tableau_de(sym(nom)); }
  static int entier(Alo* o, const char* cle) { return get_prop_entier(o, sym(cle)); }
  static std::string texte_de(Alo* o, const char* cle) { return AloToTexte(get_prop(o, sym(cle))); }
  // The names of the description rows in grid order, blank-separated.
  static std::string noms_descriptions() {
    std::string r;
    for (int i = 1; i <= nb_entites(sym("description_tableau")); ++i)
      r += (r.empty() ? "" : " ") +
           AloToTexte(get_prop(entite_ligne(sym("description_tableau"), i), sym_nom()));
    return r;
  }
  // Every console line queued so far, joined by "|".
  static std::string console_jointe() {
    std::string r;
    for (const std::string& l : lignes_console()) r += l + "|";
    return r;
  }

  InteractionNotee interaction_;
  ServicesFormule services_;
};

}  // namespace valdore::essai
