// The files of an unattended display station: a display script "salle.txt" in the user's
// display models (the fencers' list shown once through, then the clubs' list), the two list
// models, and a competition folder with its nations, leagues, clubs, referees (the entity
// tests' data) and `tireurs` fencers; each page stays `tempo_s` seconds. The station is then
// started as `diapovaldore --competition <returned file> --script salle.txt` with XDG_CONFIG_HOME
// set to `config`.
#pragma once

#include "build_paths.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace valdore::essai {

inline void poser_fichier(const std::string& chemin, const std::string& contenu) {
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

// The main file of the competition written in `compe`.
inline std::string poser_station_diapo(const std::string& config, const std::string& compe,
                                       int tireurs = 100, int tempo_s = 3) {
  namespace fs = std::filesystem;
  const std::string modeles = config + "/Valdore/Ressources1/diapomodels";
  poser_fichier(modeles + "/scripts/salle.txt",
                "((if (state start) then (show list fencers.txt 1) (show list clubs.txt 1)))\r\n");
  const std::string liste =
      " [champs champs_doc] [selection selections_doc] [ordre ordres_doc] [ordre_select "
      "ordre_alpha]"
      " [selection_select tous] [tempo " +
      std::to_string(tempo_s) + "]";
  poser_fichier(modeles + "/list/fencers.txt",
                "{[type list] [classedebase tireur]" + liste +
                    " [champs_info_select (marge_gche nomprenom club1 marge_dte)]}\r\n");
  poser_fichier(modeles + "/list/clubs.txt",
                "{[type list] [classedebase club]" + liste +
                    " [champs_info_select (marge_gche nom marge_dte)]}\r\n");
  poser_fichier(compe + "/competition.vdw",
                "(def ma_competition\r\n titre_reduit \"Coupe\"\r\n titre_diapo \"Coupe de "
                "Valdore\"\r\n type_compe individuelle\r\n arme epee\r\n sexe masculin\r\n "
                "id_reseau \"coupe01\"\r\n date ~12/4/2026\r\n)  \r\n\r\n");
  for (const char* t : {"nation", "ligue", "club", "arbitre"})
    fs::copy_file(std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition/" + t + ".txt",
                  compe + "/" + t + ".txt", fs::copy_options::overwrite_existing);
  std::string lignes;
  for (int i = 1; i <= tireurs; ++i)
    lignes += "{[cle " + std::to_string(i) + "] [classe tireur] [nom \"NOM" +
              std::to_string(100 + i) +
              "\"] [prenom \"Prenom\"] [sexe masculin] [presence present] [club1 " +
              std::to_string(1 + i % 3) + "] [nation1 1] [status normal]} \r\n";
  poser_fichier(compe + "/tireur.txt", lignes + "\r\n");
  return compe + "/competition.vdw";
}

}  // namespace valdore::essai
