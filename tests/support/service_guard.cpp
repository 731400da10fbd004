/*
 * Saves the installed services when a guard is made and puts them back when it ends. Each
 * snapshot, when called, reads a value and returns the closure that reinstalls it; the constructor
 * gathers these closures and the destructor runs them backwards. Guards that overlap must end in
 * the reverse order of their making, since each puts back what it found.
 */
#include "support/service_guard.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "platform/clock.h"
#include "platform/colours_fonts.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/error_hook.h"
#include "support/scripted_interaction.h"

namespace valdore::essai {

namespace {

// Built at its first use, because registrations run from initialisers of inline variables, before
// main and in no order this list could rely on.
std::vector<GardeServices::Instantane>& instantanes_enregistres() {
  static std::vector<GardeServices::Instantane> v;
  return v;
}

// A service read by its getter and put back by its installer.
template <class Lire, class Installer>
GardeServices::Instantane service(Lire lire, Installer installer) {
  // The outer closure reads the service only when the guard calls it; the inner one keeps that
  // value until the restore. For services listed by address only the pointer is kept, so the
  // object must still exist when the guard ends.
  return [lire, installer] {
    auto valeur = lire();
    return std::function<void()>([installer, valeur] { installer(valeur); });
  };
}

std::vector<GardeServices::Instantane> instantanes_des_couches_basses() {
  return {
      service([] { return &dialogues(); }, [](ServiceDialogues* s) { installer_dialogues(s); }),
      service([] { return &horloge(); }, [](Horloge* h) { installer_horloge(h); }),
      service([] { return &bureau(); }, [](ServicesBureau* b) { installer_bureau(b); }),
      service([] { return &mesureur_texte(); },
              [](MesureurTexte* m) { installer_mesureur_texte(m); }),
      service(gestionnaire_erreurs_installe, installer_gestionnaire_erreurs),
      service(interaction_installee, installer_interaction),
      service(panneau_console_installe, installer_panneau_console),
      service(sortie_aide_installee, installer_sortie_aide),
      service(rapport_erreur_installe, installer_rapport_erreur),
      service(application_charset_installee, installer_application_charset),
      service(translitteration_installee, fixer_translitteration),
      service(test_iso_8859_1_installe, fixer_test_iso_8859_1),
      service(curseur_attente_installe, fixer_curseur_attente),
      service(source_integree_installee, installer_source_integree),
      service(roles_poste_fichiers_installes, installer_roles_poste_fichiers),
      service(calcul_code_ligue_installe, installer_calcul_code_ligue),
      service(description_fichiers_installee, installer_description_fichiers),
  };
}

void effacer_les_traces() {
  effacer_console();
  port_scripte().effacer();
}

}  // namespace

// The result lets a namespace-scope variable make the registration in its initialiser.
bool GardeServices::enregistrer_instantane(Instantane instantane) {
  instantanes_enregistres().push_back(std::move(instantane));
  return true;
}

GardeServices::GardeServices() {
  for (const Instantane& i : instantanes_des_couches_basses()) restaurer_.push_back(i());
  // The seams that registered their snapshot (base/seams.h): those of every library linked.
  for (const auto& [nom, instantane] : instantanes_coutures()) restaurer_.push_back(instantane());
  // Taken last and so restored first, while the services snapshotted above are still those of the
  // test.
  for (const Instantane& i : instantanes_enregistres()) restaurer_.push_back(i());
  effacer_les_traces();
}

GardeServices::~GardeServices() {
  // In the reverse order of the snapshots, so that a later registration that depends on an
  // earlier one is undone first.
  for (auto it = restaurer_.rbegin(); it != restaurer_.rend(); ++it) (*it)();
  // Comes after the restorers, so that traces they leave are cleared too.
  effacer_les_traces();
}

}  // namespace valdore::essai
