/*
 * Gives the auxiliary station's follower the functions it calls when data, progress or state
 * arrive, and prepares the station's web folder. The functions are stored in the shared object of
 * suivi_auxiliaire(): some reload definitions or table rows from the competition folder, others
 * record what was received and have the pool and table services redraw. Those that reload return
 * whether it succeeded, apart from the formula one, which returns true in every case.
 */
#include "shell/auxiliary_reload.h"

#include "base/interaction.h"
#include "competition/station_state.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "entities/windows/table_window.h"
#include "lang/interpreter.h"
#include "lang/messages.h"
#include "lang/values.h"
#include "platform/os.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "shell/engine_hooks.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace valdore {

namespace {

// A main file written whole ends with the closing line of its last form and an empty line.
bool fichier_complet(const std::string& fichier) {
  // Only the last visible character is examined: "(a b)" followed by line ends passes, while "(a
  // b", a blank file or an unreadable one is refused.
  const std::optional<std::string> contenu = lire_fichier(fichier);
  if (!contenu) return false;
  const std::string& t = *contenu;
  size_t fin = t.find_last_not_of(" \t\r\n");
  return fin != std::string::npos && t[fin] == ')';
}

}  // namespace

// The completeness test comes first so that a file still being written, cut before its closing
// parenthesis, is not loaded over the current definitions. The filter then limits the loading to
// the two names listed.
bool recharger_fichier_competition(const std::string& fichier) {
  if (!fichier_complet(fichier)) return false;
  return charger_definitions(fichier, FiltreDefinitions::de_noms({"ma_competition", "ma_formule"}));
}

bool recharger_table_classe(const std::string& classe, const std::string& dossier) {
  TFicheEntites* t = fiche_table(StrToSym(classe));
  return t && recharger_lignes_reception(*t, dossier);
}

// The first parameter is also an output: "a_calculer" is replaced by the folder worked out here,
// so later calls go straight to its "Web" subfolder. With ressources1 "R" and id_reseau "ab-1",
// the folders are R, temp, compe-ab-1, Web. An empty result means that no folder is available.
std::string repertoire_web(std::string& dossier_auxiliaire, const std::string& ressources1,
                           const std::string& id_reseau) {
  if (dossier_auxiliaire.empty()) return "";
  auto creer = [](const std::string& d) {
    if (creer_dossier(d)) return true;
    Chaine argument(d);
    attention(message("rep_pas_cree", &argument));
    return false;
  };
  if (dossier_auxiliaire == "a_calculer") {
    // The identifier becomes part of a folder name, so separators, dots and blanks are refused, as
    // are an empty one and one over 40 characters. No message is shown, and "a_calculer" stays in
    // place for a later call to try again.
    if (id_reseau.empty() || id_reseau.size() > 40 ||
        id_reseau.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
            std::string::npos)
      return "";
    const std::string temp = joindre_chemin(ressources1, "temp");
    if (!creer(temp)) return "";
    const std::string compe = joindre_chemin(temp, "compe-" + id_reseau);
    if (!creer(compe)) return "";
    // Assigned only once both folders exist; after a failure above, the next call starts the
    // calculation again.
    dossier_auxiliaire = compe;
  }
  const std::string web = joindre_chemin(dossier_auxiliaire, "Web");
  if (!creer(web)) return "";
  return dossier_existe(web) ? web : "";
}

// The folder is passed as a function, copied into the lambdas and called at each reload, so they
// use the competition folder of that moment rather than the one at installation.
void installer_rechargements_auxiliaire(std::function<std::string()> dossier_competition) {
  SuiviAuxiliaire& s = suivi_auxiliaire();
  s.recharger_competition = [dossier_competition] {
    return recharger_fichier_competition(joindre_chemin(dossier_competition(), "competition.vdw"));
  };
  // The formula window reloads its tables and the data of the elimination tables are built
  // again (the document window has no refresh of its own yet).
  s.recharger_formule = [] {
    services_poules().formule_charger_grilles();
    bool cree = false;
    services_tableaux().initialisation_donnees_tableaux("rechargerCompeFormuleSiBesoin", cree);
    return true;
  };
  s.recharger_table = [dossier_competition](const std::string& classe) {
    return recharger_table_classe(classe, dossier_competition());
  };
  // The progress texts of the main computer, kept for the pools and tables windows, which
  // show them again.
  s.progression_poules = [](const std::string& texte) {
    // Stored before the redraw is requested, because that call carries no text.
    progression_recue().poules = texte;
    services_poules().poules_affiche_etat_poules();
  };
  s.progression_tableaux = [](const std::vector<std::string>& lignes) {
    progression_recue().tableaux = lignes;
    services_tableaux().tableaux_redessiner();
  };
  s.etat_recu = [](bool passe_poules, bool passe_tableaux) {
    Alo *etat = nullptr, *sous_etat = nullptr;
    int tour = 0;
    // Fills the state, sub-state and round that the menus and buttons below are set from. Those
    // are updated at every state received; the heavier window refreshes run only when their flag
    // is set.
    services_poules().etat_formule(etat, sous_etat, tour);
    services_poules().poules_activer_menus(etat, sous_etat, tour);
    services_tableaux().tableaux_maj_boutons_etat(etat, sous_etat);
    if (passe_poules) services_poules().poules_actualiser();
    if (passe_tableaux) services_tableaux().tableaux_actualiser();
  };
}

}  // namespace valdore
