// The piste half of the referees and pistes services.
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/entity_table.h"
#include "lang/objects.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/piste_setup.h"
#include "referees_pistes/piste_table_menus.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/timetable.h"

#include <filesystem>

namespace valdore {

// The temporary file is placed through the parent of the competitions folder: "/d/comps" gives
// "/d". The network id is passed along with it.
std::string ServicesArbitresPistes::fichier_temp_pistes() {
  const std::string travail = std::filesystem::path(dossier_competitions()).parent_path().string();
  return valdore::fichier_temp_pistes(travail, id_reseau_courant());
}

// Does nothing when the entity has no FichePiste or when its window does not exist.
void ServicesArbitresPistes::montrer_fenetre_piste(Alo* piste) {
  if (FichePiste* f = fiche_de_piste(piste); f && f->vue()) f->vue()->montrer();
}

// The dialogue's true or false result is dropped, so a caller cannot tell whether it was carried
// out.
void ServicesArbitresPistes::parametrer_piste(Alo* piste) {
  if (FichePiste* f = fiche_de_piste(piste)) parametrer_fenetre_piste(*f);
}
// The valdore:: prefix is required wherever the member and the free function share a name: inside
// the class the plain name finds the member, which would here call itself endlessly.
void ServicesArbitresPistes::reinit_piste_chargee(Alo* piste) {
  valdore::reinit_piste_chargee(piste);
}
void ServicesArbitresPistes::commande_piste(const std::string& nom) { commande_table_pistes(nom); }
// Runs one complete tick, so the caller's rhythm sets the pace of launches and HELLOs.
void ServicesArbitresPistes::tic_pistes() { tic_table_pistes(); }
void ServicesArbitresPistes::afficher_protocole_cyrano() { valdore::afficher_protocole_cyrano(); }
void ServicesArbitresPistes::affecter_pistes_heures_poules(int mode) {
  valdore::affecter_pistes_heures_poules(mode);
}
Alo* ServicesArbitresPistes::affecter_pistes_heures_matchs(Alo* tableau, bool verifier) {
  return valdore::affecter_pistes_heures_matchs(tableau, verifier);
}
void ServicesArbitresPistes::reinitialiser_pistes() { valdore::reinitialiser_pistes(); }
std::string ServicesArbitresPistes::noms_pistes() { return valdore::noms_pistes(); }
int ServicesArbitresPistes::nb_pistes_connectees() { return valdore::nb_pistes_connectees(); }
// Goes from the match to its piste window record and returns that record's entity, or null when
// the match is on no piste.
Alo* ServicesArbitresPistes::piste_de_match(Alo* match) {
  FichePiste* f = fenetre_piste_de_match(match);
  return f ? f->entite : nullptr;
}
void ServicesArbitresPistes::lignes_video_pistes() { valdore::lignes_video_pistes(); }

}  // namespace valdore
