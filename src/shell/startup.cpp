#include "shell/startup.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "lang/values.h"
#include "platform/os.h"
#include "pools/formula_services.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "services/web_services.h"
#include "tables/table_services.h"
#include "ui/dialog_window.h"

namespace valdore {

DossiersAppli dossiers_par_defaut() {
  DossiersAppli d;
  d.ressources2 = joindre_chemin(VALDORE_RESOURCES_DIR, "Ressources2");
  d.application = dossier_configuration();
  d.ressources1 = joindre_chemin(d.application, "Ressources1");
  d.logs = joindre_chemin(d.application, "Logs");
  return d;
}

std::string fichier_textes_demarrage(const DossiersAppli& dossiers) {
  const std::string textes = joindre_chemin(dossiers.ressources2, "Textes");
  const std::string nomme = fichier_textes_local(option_texte("textes_valdore"), textes);
  if (!nomme.empty()) {
    const std::string trouve = trouver_fichier(nomme);
    if (!trouve.empty()) return trouve;
  }
  return joindre_chemin(textes, "textes_fra.txt");
}

void installer_services_programme() {
  // Questions put by the layers below the windows are shown in the program's dialog window.
  installer_interaction_fenetre();
  // Error reports go to the web layer, which sends them in the background.
  installer_rapport_erreur([](const std::string& texte) { services_web().poster_erreur(texte); });
  // Read errors name the competition's files by their description.
  installer_fichiers_competition();
  // The formula and the tables engine answer the layers below through their services.
  installer_services_formule();
  installer_services_tableaux_moteur();
}

ResultatLectureOptions demarrer_programme(bool mode_diapo, const DossiersAppli& dossiers) {
  installer_services_programme();
  init_atomes();
  init_primitives();
  init_symboles();
  // Also tells the memory file and the logs which station this is and whether a
  // competition is open.
  fixer_modes_application(mode_diapo, false, false);
  installer_test_codage();

  creer_dossier(dossiers.ressources1);
  creer_dossier(dossiers.logs);
  fixer_dossier_logs(dossiers.logs);
  fixer_dossier_options(dossiers.ressources1);
  ResultatLectureOptions options = charger_options();

  const std::string textes = fichier_textes_demarrage(dossiers);
  if (!charger_fichier_textes(table_principale(), textes, false, SorteTextes::principale))
    erreur_console("ERROR: cannot read the texts file " + textes);
  definir_classe_texte();
  return options;
}

}  // namespace valdore
