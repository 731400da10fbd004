// Built-in class definitions of individual competitions: the competition record, the
// general formula record and the fencer.
//
// The text is a sequence of definition forms in the value syntax, one field or class key
// per line, evaluated by the interpreter when a competition of this kind loads its data
// dictionary. It is written in UTF-8 here and served in the program's 8-bit code page.

#include "dictionary/data_dictionary.h"

namespace valdore {

// Returns a constant text that defines three classes: the competition record, its general formula
// settings and the fencer with the many column lists used for entry lists, rankings, pools, tables
// and score sheets. The competition form names the tables that belong to it; tireur is defined
// here and the others in the common class text, so the two texts depend on each other by name.
// Fencers refer to club, ligue and nation records, and those classes name tireur in their
// utilise_par lists. The function only hands out a pointer to static storage, which callers must
// not free.
const char* texte_classes_individuelles() {
  // In competition, the tables list ties the record to the classes it holds, and entites_premieres
  // picks out tireur and arbitre from that list. The entry piste is declared elsewhere as Piste,
  // so names here must be compared without regard to case. type_compe defaults to individuelle and
  // has its input blocked, as do id and IDTournoi. The competition's own sexe field uses the type
  // sexe_compe with a default of masculin, while the fencer's sexe uses the type sexe and has no
  // default, so the two fields are not interchangeable.
  return R"schema((def_classe competition
 entites_premieres (tireur arbitre)
 tables (tireur arbitre assistant club ligue nation piste URL_live_video Fichier_web)
 titre_reduit {[type chaine] [taillecar 16]}
 domaine_compe {[type domaine_compe] [taillecar 15] [defaut international]}
 championnat {[type chaine] [taillecar 16]}
 id {[type chaine] [taillecar 16] [saisie_bloquee vrai]}
 id_reseau {[type chaine] [taillecar 10] [maxcar 8]}
 sorte {[type chaine] [taillecar 16] [sans_saisie vrai]}
 type_compe {[type type_compe] [taille 40] [taillecar 12] [defaut individuelle] [saisie_bloquee vrai]}
 handisport {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 arme {[type arme] [taillecar 10]}
 sexe {[type sexe_compe] [taillecar 10] [defaut masculin]}
 categorie {[type categorie] [taillecar 10]}
 annee {[type chaine] [taillecar 10]}
 titre1 {[type chaine] [taillecar 40]}
 titre2 {[type chaine] [taillecar 40]}
 titre3 {[type chaine] [taillecar 40]}
 titre4 {[type chaine] [taillecar 40]}
 titre_ligne {[type chaine] [taillecar 40]}
 titre_diapo {[type chaine] [taillecar 40]}
 date {[type date] [taillecar 10]}
 dateFin {[type date] [taillecar 10]}
 federation {[type chaine] [taillecar 16]}
 organisateur {[type chaine] [taillecar 20]}
 lieu {[type chaine] [taillecar 40]}
 ville_org {[type chaine] [texte ville] [taillecar 20]}
 nation_org {[type chaine] [texte nation] [taillecar 5] [maxcar 3] [style majuscule]}
 URLorganisateur {[type chaine] [taillecar 40]}
 LiveURL {[type chaine] [texte LiveURL] [taillecar 40]}
 VideoURL {[type chaine] [texte VideoURL] [taillecar 40]}
 ZoneHoraire {[type chaine] [texte ZoneHoraire] [taillecar 16]}
 IDTournoi {[type chaine] [texte IDTournoi] [taillecar 16] [saisie_bloquee vrai]}
 TitreCourtTournoi {[type chaine] [texte TitreCourtTournoi] [taillecar 16]}
 TitreLongTournoi {[type chaine] [texte TitreLongTournoi] [taillecar 40]}
)
(def_classe formule
 nombre_entites {[type entier] [taille 32] [taillecar 3] [defaut 100]}
 clasmt_origine {[type serie_points] [taille 50] [taillecar 7] [defaut serie]}
 entree_progressive {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 poules_dedoublables {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 nombre_touches_poules {[type entier] [defaut 5]}
 dernier_tour_par_niveau {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 qual_fin_poules_sur {[type entier] [taille 32] [taillecar 3] [defaut 1]}
 clas_fin_poules_sur {[type entier] [taille 32] [taillecar 3] [defaut 1]}
 nombre_touches_tableaux {[type entier] [defaut 15]}
)
(def_classe tireur
 affichage (nom prenom presence serie nation1 ligue1 club1)
 affichage_red (nom prenom nation1 club1)
 de_base vrai
 affiliations (club1 ligue1 nation1)
 ordre_alpha (nom croissant prenom croissant)
 ordre_structure ((nation1 nom) croissant (ligue1 nom) croissant (club1 nom) croissant nom croissant prenom croissant)
 ordre_structure_ffe ((nation1 nom) croissant region croissant CID croissant (ligue1 nom) croissant (club1 nom) croissant nom croissant prenom croissant)
 ordre_ligue ((ligue1 nom) croissant nom croissant prenom croissant)
 ordre_club ((club1 nom) croissant nom croissant prenom croissant)
 ordre_cid (cid croissant nom croissant prenom croissant)
 ordre_region (region croissant nom croissant prenom croissant)
 ordre_nation ((nation1 nom) croissant nom croissant prenom croissant)
 ordre_serie (serie croissant nom croissant prenom croissant)
 ordre_rang (rang croissant nom croissant prenom croissant)
 ordre_points (points decroissant nom croissant prenom croissant)
 ordre_status (status croissant nom croissant prenom croissant)
 ordre_coach (coach croissant nom croissant prenom croissant)
 ordre_coach_card (carton_coach decroissant nom croissant prenom croissant)
 ordre_id (id croissant nom croissant prenom croissant)
 ordre_licence_fie (licence_fie croissant nom croissant prenom croissant)
 ordre_licence (licence croissant nom croissant prenom croissant)
 champs_export (nom prenom date_nais sexe club1 ligue1 nation1 licence licence_fie serie points categorie lateralite dossard presence rang status paiement mode)
 champs_import (nom prenom date_nais sexe club1 ligue1 nation1 licence licence_fie serie points)
 ordres_doc (ordre_alpha ordre_structure ordre_serie ordre_club ordre_ligue ordre_cid ordre_region ordre_nation ordre_licence ordre_licence_fie ordre_ID ordre_points)
 selections_doc (present absent tous)
 champs_doc (marge_gche nomPrenom nom prenom sexe presence serie club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status id cid region paiement mode cle marge1 marge2 marge3 marge_dte)
 champs_doc_select (marge_gche nomPrenom presence serie club1 nation1 date_nais licence marge1 marge_dte)
 champs_doc_rang (marge_gche rang serie nomPrenom nom prenom sexe presence club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status id cid region paiement mode marge1 marge2 marge3 marge_dte)
 champs_doc_rang_select (marge_gche rang serie nomPrenom presence club1 nation1 date_nais marge1 marge_dte)
 champs_doc_diapo (marge_gche nomPrenom nom prenom sexe presence serie club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status cid region marge1 marge2 marge3 marge_dte)
 champs_doc_diapo_select (marge_gche serie marge1 nomPrenom nation1 presence marge1 marge_dte)
 champs_doc_rang_diapo (marge_gche rang serie nomPrenom nom prenom sexe presence club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status cid region marge1 marge2 marge3 marge_dte)
 champs_doc_rang_diapo_select (marge_gche rang serie marge1 nomPrenom nation1 presence marge1 marge_dte)
 champs_doc_web (serie nom prenom nation1 club1)
 ordres_clas (ordre_rang ordre_alpha ordre_structure ordre_club ordre_ligue ordre_cid ordre_region ordre_nation)
 champs_clas (marge_gche rang nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau serie points date_nais licence licence_fie dossard categorie lateralite message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_select (marge_gche rang nomPrenom club1 nation1 marge1 marge2 marge_dte)
 champs_clas_diapo (marge_gche rang nom prenom sexe club1 ligue1 nation1 drapeau serie points date_nais licence licence_fie dossard categorie lateralite message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_diapo_select (marge_gche rang marge1 nomPrenom nation1 marge1 marge2 marge_dte)
 champs_clas_web (rang nom prenom nation1 club1 statut_clas)
 champs_clas_tab (marge_gche medaille rang nomPrenom nom prenom club1 ligue1 nation1 drapeau statut_clas groupe serie points date_nais licence licence_fie dossard categorie lateralite message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_tab_select (marge_gche rang nomPrenom club1 nation1 statut_clas marge1 marge_dte)
 champs_clas_tab_select_std (marge_gche rang nomPrenom club1 nation1 statut_clas marge1 marge_dte)
 champs_medailles_select (marge_gche rang medaille nomPrenom nation1 drapeau marge1 marge_dte)
 champs_clas_tab_diapo (marge_gche medaille rang nomPrenom nom prenom club1 ligue1 nation1 drapeau statut_clas groupe serie points date_nais licence licence_fie dossard categorie lateralite message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_tab_diapo_select (marge_gche rang nomPrenom nation1 statut_clas marge1 marge_dte)
 champs_clas_tab_web (rang nom prenom nation1 club1)
 champs_clas_pou (marge_gche rang nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau groupe rangPoule vic_match indice td serie points date_nais licence licence_fie dossard categorie lateralite message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_pou_select (marge_gche rang nomPrenom nation1 vic_match indice td groupe marge1 marge2 marge_dte)
 champs_clas_pou_web (rang nom prenom nation1 club1 vic_match indice td groupe)
 champs_clas_prov_web (rang nom prenom nation1 club1 vic_match indice td groupeG)
 champs_heure_piste (marge_gche nomprenom nom prenom club1 ligue1 nation1 drapeau date_nais licence licence_fie dossard categorie lateralite heure_piste cid region marge1 marge2 marge3 marge_dte)
 champs_heure_piste_select (marge_gche nomprenom club1 nation1 heure_piste marge1 marge2 marge_dte)
 champs_pou_const (marge_gche nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau rang serie dossard date_nais categorie cid region marge1 marge2 marge3 marge_dte)
 champs_pou_const_select (marge_gche nomPrenom club1 nation1 rang serie marge1 marge2 marge_dte)
 champs_info_pou (marge_gche nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau grille_feuille marge1 vic_match indice td rang dossard date_nais categorie cid region marge2 marge3 marge_dte)
 champs_info_pou_select (marge_gche nomPrenom nation1 grille_feuille marge1 vic_match indice td rang marge2 marge_dte)
 champs_info_pou_et_clas (marge_gche rangG nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau grille_feuille marge1 vic_match indice td rangP groupeG raison matches dossard date_nais categorie cid region marge2 marge3 marge_dte)
 champs_info_pou_et_clas_select (marge_gche rangG nomPrenom nation1 grille_feuille marge1 vic_match indice td groupeG matches marge2 marge_dte)
 champs_clas_prov (marge_gche rangG nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau marge1 vic_match indice td groupeG matches raison dossard date_nais categorie cid region marge2 marge3 marge_dte)
 champs_clas_prov_select (marge_gche rangG nomPrenom nation1 vic_match indice td groupeG matches marge1 marge2 marge_dte)
 champs_info_tab (marge_gche num nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau dossard date_nais categorie cid region marge1 marge2 marge3 marge_dte)
 champs_info_tab_select (marge_gche num nomPrenom nation1)
 champs_info_tab_et_clas (marge_gche rang num nomPrenom nom prenom sexe club1 ligue1 nation1 groupe drapeau dossard date_nais categorie cid region marge1 marge2 marge3 marge_dte)
 champs_info_tab_et_clas_select (marge_gche rang num nomPrenom nation1 groupe)
 champs_info_tab_arbi (marge_gche num titre nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau dossard date_nais categorie cid region marge1 marge2 marge3 marge_dte)
 champs_info_tab_arbi_select (marge_gche num titre nomPrenom nation1 marge1)
 champs_feuilles_pou (marge_gche nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau num grille_feuille signature vic_match indice td rang dossard date_nais categorie cid region marge1 marge2 marge3 marge_dte)
 champs_feuilles_pou_select (marge_gche nomPrenom nation1 num grille_feuille signature marge1 marge2 marge_dte)
 champs_feuilles_match (marge_gche nomPrenom nom prenom sexe club1 ligue1 nation1 drapeau num grille_match signature titre1 dossard date_nais categorie cid region marge1 marge2 marge_dte)
 champs_feuilles_match_select (marge_gche nomPrenom nation1 grille_match signature marge_dte)
 num {[type entier] [texte numero] [taille 24] [sans_saisie vrai] [invisible vrai] [pasclas vrai]}
 cle {[type entier] [taille 16] [sans_saisie vrai] [invisible vrai]}
 rang {[type entier] [taille 32] [sans_saisie vrai] [invisible vrai] [pastab vrai]}
 rangG {[type entier] [texte rang] [taille 32] [sans_saisie vrai] [invisible vrai] [paspoule vrai]}
 rangP {[type entier] [texte rang] [taille 32] [sans_saisie vrai] [invisible vrai] [pasclas vrai]}
 medaille {[type chaine] [taille 80] [sans_saisie vrai] [invisible vrai]}
 rangPoule {[type entier] [taille 32] [sans_saisie vrai] [invisible vrai]}
 groupe {[type groupe] [taille 50] [sans_saisie vrai] [invisible vrai] [pastab vrai]}
 groupeG {[type groupe] [texte groupe] [taille 150] [sans_saisie vrai] [invisible vrai] [paspoule vrai]}
 raison {[type chaine] [taille 50] [sans_saisie vrai] [invisible vrai] [paspoule vrai]}
 matches {[type chaine] [texte nb_matches] [sans_saisie vrai] [invisible vrai] [paspoule vrai]}
 vic_match {[type chaine] [taille 50] [sans_saisie vrai] [invisible vrai]}
 indice {[type entier] [taille 40] [sans_saisie vrai] [invisible vrai]}
 td {[type entier] [taille 40] [sans_saisie vrai] [invisible vrai]}
 signature {[type chaine] [taille 120] [sans_saisie vrai] [invisible vrai]}
 poule {[type entier] [texte poule] [sans_saisie vrai] [invisible vrai] [nomchamp poule]}
 piste {[type chaine] [texte piste] [sans_saisie vrai] [invisible vrai] [nomchamp piste]}
 grille_feuille {[type chaine] [texte grille] [taille 200] [sans_saisie vrai] [invisible vrai] [pasclas vrai]}
 grille_match {[type chaine] [texte grille] [taille 350] [sans_saisie vrai] [invisible vrai]}
 marge_gche {[type chaine] [texte marge] [taille 5] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 20] [style majuscule] [obligatoire vrai]}
 prenom {[type chaine] [taille 80] [taillecar 20] [style titre]}
 categorie {[type categorie] [taille 24] [taillecar 10] [sans_saisie vrai] [si_besoin calcul_categorie]}
 sexe {[type sexe] [taille 24] [taillecar 10]}
 presence {[type presence] [taille 24] [taillecar 10] [defaut present]}
 serie {[type entier] [taille 32] [taillecar 3]}
 points {[type decimal] [taille 40] [taillecar 6]}
 club1 {[type club] [texte club] [taille 100] [taillecar 20] [mere ligue1] [si_modifie (verif_club maj_affiliation)]}
 ligue1 {[type ligue] [texte ligue] [taille 100] [taillecar 20] [fille club1] [mere nation1] [si_modifie (verif_club maj_affiliation)]}
 nation1 {[type nation] [texte nation] [taille 42] [taillecar 5] [maxcar 3] [fille ligue1] [si_modifie (verif_club maj_affiliation)]}
 coach {[type chaine] [taille 80] [taillecar 16] [style majuscule]}
 carton_coach {[type oui_non] [taillecar 8] [defaut non]}
 status {[type status] [taille 45] [taillecar 10] [defaut normal]}
 medical {[type oui_non] [taillecar 8] [defaut non] [sans_saisie vrai]}
 statut_clas {[type status] [texte status] [taille 40] [sans_saisie vrai] [invisible vrai]}
 date_nais {[type date] [taille 70] [taillecar 12] [maxcar 12]}
 id {[type chaine] [taille 80] [taillecar 16]}
 licence_fie {[type chaine] [taille 80] [taillecar 16]}
 licence {[type chaine] [taille 80] [taillecar 12] [maxcar 12] [si_modifie (verif_club)]}
 nomSur10 {[type chaine] [taille 60] [taillecar 15] [style majuscule]}
 dossard {[type entier] [taille 32] [taillecar 4]}
 lateralite {[type DroiteGauche] [taille 40] [taillecar 10] [defaut inconnu]}
 paiement {[type decimal] [texte paiement] [taille 40] [taillecar 6]}
 mode {[type chaine] [texte mode] [taille 50] [taillecar 10]}
 nomPrenom {[type chaine] [taille 120] [sans_saisie vrai] [invisible vrai] [si_besoin calcul_nomPrenom]}
 titre1 {[type chaine] [texte titre] [taille 100] [sans_saisie vrai] [invisible vrai]}
 heure_piste {[type chaine] [taille 200] [sans_saisie vrai] [invisible vrai]}
 message_clas {[type chaine] [taille 80] [taillecar 20]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 cid {[type chaine] [texte "CID"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_cid_ffe]}
 region {[type chaine] [texte "Région"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_region_ffe]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge2 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge3 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [taille 5] [sans_saisie vrai] [invisible vrai]}
)
)schema";
}

}  // namespace valdore
