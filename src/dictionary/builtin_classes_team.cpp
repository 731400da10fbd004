// Built-in class definitions of team competitions: the competition record, the general
// formula record, the fencer (as a team member) and the team.
//
// The text is a sequence of definition forms in the value syntax, one field or class key
// per line, evaluated by the interpreter when a competition of this kind loads its data
// dictionary. It is written in UTF-8 here and served in the program's 8-bit code page.

#include "dictionary/data_dictionary.h"

namespace valdore {

// Supplies, as one raw string literal, the class definitions particular to team competitions, for
// the interpreter to evaluate when such a dictionary is built. After its class name, each form
// alternates names and values: a value in braces describes a field, while a list or plain value is
// a class key, such as a sort order or a set of columns. Nothing is parsed here. The lines are
// followed by those of the common text, and the two together must define the classes that tables
// names, or the checks refuse the dictionary. The text must not hold the literal's closing
// sequence.
const char* texte_classes_equipes() {
  return R"schema((def_classe competition
 entites_premieres (tireur arbitre)
 tables (tireur equipe arbitre assistant club ligue nation piste URL_live_video Fichier_web)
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
 IDTournoi {[type chaine] [taillecar 16] [saisie_bloquee vrai]}
 TitreCourtTournoi {[type chaine] [texte TitreCourtTournoi] [taillecar 16]}
 TitreLongTournoi {[type chaine] [texte TitreLongTournoi] [taillecar 40]}
)
(def_classe formule
 nombre_entites {[type entier] [taille 32] [taillecar 3] [defaut 100]}
 clasmt_origine {[type serie_points] [taille 50] [taillecar 7] [defaut serie]}
 entree_progressive {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 poules_dedoublables {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 nombre_touches_poules {[type entier] [defaut 45]}
 dernier_tour_par_niveau {[type oui_non] [taille 40] [taillecar 3] [defaut non]}
 qual_fin_poules_sur {[type entier] [taille 32] [taillecar 3] [defaut 1]}
 clas_fin_poules_sur {[type entier] [taille 32] [taillecar 3] [defaut 1]}
 nombre_touches_tableaux {[type entier] [defaut 45]}
)
(def_classe tireur
 affichage (nom prenom equipe presence serie nation1 ligue1 club1)
 affichage_red (nom prenom equipe)
 de_base vrai
 affiliations (equipe club1 ligue1 nation1)
 ordre_alpha (nom croissant prenom croissant)
 ordre_structure ((nation1 nom) croissant (ligue1 nom) croissant (club1 nom) croissant (equipe nom) croissant nom croissant prenom croissant)
 ordre_structure_ffe ((nation1 nom) croissant region croissant CID croissant (ligue1 nom) croissant (club1 nom) croissant (equipe nom) croissant nom croissant prenom croissant)
 ordre_ligue ((ligue1 nom) croissant nom croissant prenom croissant)
 ordre_club ((club1 nom) croissant nom croissant prenom croissant)
 ordre_cid (cid croissant nom croissant prenom croissant)
 ordre_region (region croissant nom croissant prenom croissant)
 ordre_nation ((nation1 nom) croissant nom croissant prenom croissant)
 ordre_serie (serie croissant nom croissant prenom croissant)
 ordre_rang (rang croissant nom croissant prenom croissant)
 ordre_points (points decroissant nom croissant prenom croissant)
 ordre_status (status croissant nom croissant prenom croissant)
 ordre_id (id croissant nom croissant prenom croissant)
 ordre_licence_fie (licence_fie croissant nom croissant prenom croissant)
 ordre_licence (licence croissant nom croissant prenom croissant)
 champs_export (nom prenom date_nais sexe equipe club1 ligue1 nation1 licence licence_fie serie points categorie lateralite dossard presence status)
 champs_import (nom prenom date_nais sexe equipe club1 ligue1 nation1 licence licence_fie serie points)
 ordres_doc (ordre_alpha ordre_structure ordre_serie ordre_club ordre_ligue ordre_cid ordre_region ordre_nation ordre_licence ordre_licence_fie ordre_ID ordre_points)
 selections_doc (present absent tous)
 champs_doc (marge_gche nomPrenom nom prenom sexe handicat presence serie equipe club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status id cid region cle marge1 marge2 marge_dte)
 champs_doc_select (marge_gche nomPrenom equipe marge_dte marge1 marge_dte)
 champs_doc_rang (marge_gche rang serie nomPrenom nom prenom sexe handicat presence club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status id cid region paiement mode marge1 marge2 marge3 marge_dte)
 champs_doc_rang_select (marge_gche rang serie nomPrenom presence club1 nation1 date_nais licence marge1 marge_dte)
 champs_doc_diapo (marge_gche nomPrenom nom prenom sexe handicat presence serie equipe club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status cid region marge1 marge2 marge_dte)
 champs_doc_diapo_select (marge_gche serie marge1 nomPrenom equipe nation1 presence marge1 marge_dte)
 champs_doc_diapo_rang (marge_gche rang serie nomPrenom nom prenom sexe handicat presence club1 ligue1 nation1 drapeau date_nais licence licence_fie points dossard categorie lateralite status cid region marge1 marge2 marge_dte)
 champs_doc_diapo_rang_select (marge_gche rang serie marge1 nomPrenom nation1 presence marge1 marge_dte)
 champs_doc_web (nom prenom equipe)
 champs_fiche_equipe (marge_gche nomPrenom nom prenom grille_fiche_equipe marge1 marge2 marge_dte)
 champs_fiche_equipe_select (marge_gche nomPrenom grille_fiche_equipe marge1 marge_dte)
 num {[type entier] [texte numero] [taille 16] [sans_saisie vrai] [invisible vrai]}
 cle {[type entier] [taille 16] [sans_saisie vrai] [invisible vrai]}
 grille_fiche_equipe {[type chaine] [texte grille] [taille 360] [sans_saisie vrai] [invisible vrai]}
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 20] [style majuscule] [obligatoire vrai]}
 prenom {[type chaine] [taille 100] [taillecar 20] [style titre]}
 categorie {[type categorie] [taille 24] [taillecar 10] [sans_saisie vrai] [si_besoin calcul_categorie]}
 sexe {[type sexe] [taille 24] [taillecar 10]}
 handicat {[type chaine] [texte Wheelchair-category] [taille 24] [taillecar 10] [style majuscule]}
 presence {[type presence] [taille 24] [taillecar 10] [defaut present]}
 serie {[type entier] [taille 32] [taillecar 3]}
 points {[type decimal] [taille 40] [taillecar 6]}
 equipe {[type equipe] [texte equipe] [taille 100] [taillecar 20] [mere club1] [si_modifie (verif_club maj_affiliation)]}
 club1 {[type club] [texte club] [taille 100] [taillecar 20] [mere ligue1] [si_modifie (verif_club maj_affiliation)]}
 ligue1 {[type ligue] [texte ligue] [taille 100] [taillecar 20] [fille club1] [mere nation1] [si_modifie (verif_club maj_affiliation)]}
 nation1 {[type nation] [texte nation] [taille 42] [taillecar 5] [maxcar 3] [fille ligue1] [si_modifie (verif_club maj_affiliation)]}
 status {[type status] [taille 45] [taillecar 10] [defaut normal]}
 medical {[type oui_non] [taillecar 8] [defaut non] [sans_saisie vrai]}
 date_nais {[type date] [taille 70] [taillecar 12] [maxcar 12]}
 id {[type chaine] [taille 80] [taillecar 16]}
 licence_fie {[type chaine] [taille 80] [taillecar 16]}
 licence {[type chaine] [taille 80] [taillecar 12] [maxcar 12] [si_modifie (verif_club)]}
 nomSur10 {[type chaine] [taille 60] [taillecar 15] [style majuscule]}
 dossard {[type entier] [taille 32] [taillecar 4]}
 lateralite {[type DroiteGauche] [taille 40] [taillecar 10] [defaut inconnu]}
 nomPrenom {[type chaine] [taille 120] [sans_saisie vrai] [invisible vrai] [si_besoin calcul_nomPrenom]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 cid {[type chaine] [texte "CID"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_cid_ffe]}
 region {[type chaine] [texte "Région"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_region_ffe]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge2 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe equipe
 affichage (nom presence serie nation1 ligue1 club1)
 affichage_red (nom nation1 club1)
 affiliations (club1 ligue1 nation1)
 utilise_par (tireur)
 ordre_alpha (nom croissant)
 ordre_structure ((nation1 nom) croissant (ligue1 nom) croissant (club1 nom) croissant nom croissant)
 ordre_structure_ffe ((nation1 nom) croissant region croissant CID croissant (ligue1 nom) croissant (club1 nom) croissant nom croissant)
 ordre_ligue ((ligue1 nom) croissant nom croissant prenom croissant)
 ordre_club ((club1 nom) croissant nom croissant prenom croissant)
 ordre_cid (cid croissant nom croissant prenom croissant)
 ordre_region (region croissant nom croissant prenom croissant)
 ordre_nation ((nation1 nom) croissant nom croissant prenom croissant)
 ordre_serie (serie croissant nom croissant)
 ordre_rang (rang croissant nom croissant)
 ordre_points (points decroissant nom croissant)
 ordre_status (status croissant nom croissant)
 ordre_coach (coach croissant nom croissant prenom croissant)
 ordre_coach_card (carton_coach decroissant nom croissant prenom croissant)
 ordre_id (id croissant nom croissant)
 champs_export (nom club1 ligue1 nation1 serie points dossard presence rang status)
 champs_import (nom club1 ligue1 nation1 serie points)
 ordres_doc (ordre_alpha ordre_structure ordre_serie ordre_club ordre_ligue ordre_cid ordre_region ordre_nation ordre_licence ordre_licence_fie ordre_ID ordre_points)
 selections_doc (present absent tous)
 champs_doc (marge_gche nom presence serie club1 ligue1 nation1 drapeau points dossard categorie status id cid region cle marge1 marge2 marge3 marge_dte)
 champs_doc_select (marge_gche nom presence serie club1 nation1 marge1 marge_dte)
 champs_doc_rang (marge_gche rang serie nom presence club1 ligue1 nation1 drapeau points dossard categorie status id cid region marge1 marge2 marge3 marge_dte)
 champs_doc_rang_select (marge_gche rang serie nom presence club1 nation1 marge1 marge_dte)
 champs_doc_diapo (marge_gche nom presence serie club1 ligue1 nation1 drapeau points dossard categorie status cid region marge1 marge2 marge3 marge_dte)
 champs_doc_diapo_select (marge_gche serie marge1 nom nation1 presence marge_dte)
 champs_doc_web (serie nom nation1 club1)
 champs_doc_rang_diapo (marge_gche nom presence serie club1 ligue1 nation1 drapeau points dossard categorie status cid region marge1 marge2 marge3 marge_dte)
 champs_doc_rang_diapo_select (marge_gche rang serie marge1 nom nation1 presence marge_dte)
 ordres_clas (ordre_rang ordre_alpha ordre_structure)
 champs_clas (marge_gche rang nom club1 ligue1 nation1 drapeau serie points dossard categorie message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_select (marge_gche rang nom club1 nation1 marge1 marge2 marge_dte)
 champs_clas_diapo (marge_gche rang nom club1 ligue1 nation1 drapeau serie points dossard categorie message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_diapo_select (marge_gche rang marge1 nom nation1 marge1 marge_dte)
 champs_clas_web (rang nom nation1 club1 statut_clas)
 champs_clas_tab (marge_gche medaille rang nom club1 ligue1 nation1 drapeau statut_clas groupe serie points categorie message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_tab_select (marge_gche rang nom club1 nation1 statut_clas marge1 marge_dte)
 champs_clas_tab_select_std (marge_gche rang nom club1 nation1 statut_clas marge1 marge_dte)
 champs_medailles_select (marge_gche rang medaille nom nation1 drapeau marge1 marge_dte)
 champs_clas_tab_diapo (marge_gche medaille rang nom club1 ligue1 nation1 drapeau statut_clas groupe serie points dossard categorie message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_tab_diapo_select (marge_gche rang nom nation1 statut_clas marge1 marge_dte)
 champs_clas_tab_web (rang nom nation1 club1)
 champs_clas_pou (marge_gche rang nom club1 ligue1 nation1 drapeau groupe rangPoule vic_match indice td serie points dossard categorie message_clas cid region marge1 marge2 marge3 marge_dte)
 champs_clas_pou_select (marge_gche rang nom club1 nation1 vic_match indice td groupe marge1 marge_dte)
 champs_clas_pou_web (rang nom nation1 club1 vic_match indice td groupe)
 champs_heure_piste (marge_gche nom club1 ligue1 nation1 drapeau heure_piste cid region marge1 marge2 marge3 marge_dte)
 champs_heure_piste_select (marge_gche nom club1 nation1 heure_piste marge1 marge_dte)
 champs_pou_const (marge_gche nom club1 ligue1 nation1 drapeau rang serie dossard cid region marge1 marge2 marge3 marge_dte)
 champs_pou_const_select (marge_gche nom club1 nation1 rang serie marge1 marge_dte)
 champs_info_pou (marge_gche nom club1 ligue1 nation1 drapeau grille_feuille marge1 vic_match indice td rang dossard cid region marge2 marge3 marge_dte)
 champs_info_pou_select (marge_gche nom nation1 grille_feuille marge1 vic_match indice td rang marge2 marge_dte)
 champs_info_tab (marge_gche num nom club1 ligue1 nation1 drapeau dossard cid region marge1 marge2 marge3 marge_dte)
 champs_info_tab_select (marge_gche num nom nation1)
 champs_info_tab_et_clas (marge_gche rang num nom club1 ligue1 nation1 groupe drapeau dossard cid region marge1 marge2 marge3 marge_dte)
 champs_info_tab_et_clas_select (marge_gche rang num nom nation1 groupe)
 champs_info_tab_arbi (marge_gche num titre nom sexe club1 ligue1 nation1 drapeau dossard cid region marge1 marge2 marge3 marge_dte)
 champs_info_tab_arbi_select (marge_gche num titre nom nation1 marge1)
 champs_feuilles_pou (marge_gche nom club1 ligue1 nation1 drapeau num grille_feuille signature vic_match indice td rang dossard cid region marge1 marge2)
 champs_feuilles_pou_select (marge_gche nom nation1 num grille_feuille signature marge1 marge2)
 champs_feuilles_rencontre (marge_gche grille_rencontre)
 champs_feuilles_match (marge_gche nom club1 ligue1 nation1 drapeau num grille_match signature dossard cid region marge1 marge2 marge3 marge_dte)
 champs_feuilles_match_select (marge_gche nom nation1 grille_match signature marge1 marge2 marge_dte)
 num {[type entier] [texte numero] [taille 16] [sans_saisie vrai] [invisible vrai] [pasclas vrai]}
 cle {[type entier] [taille 16] [sans_saisie vrai] [invisible vrai]}
 rang {[type entier] [taille 32] [sans_saisie vrai] [invisible vrai] [pastab vrai]}
 medaille {[type chaine] [taille 80] [sans_saisie vrai] [invisible vrai]}
 rangPoule {[type entier] [taille 32] [sans_saisie vrai] [invisible vrai]}
 groupe {[type groupe] [taille 50] [sans_saisie vrai] [invisible vrai] [pastab vrai]}
 vic_match {[type chaine] [taille 50] [sans_saisie vrai] [invisible vrai]}
 indice {[type entier] [taille 40] [sans_saisie vrai] [invisible vrai]}
 td {[type entier] [taille 40] [sans_saisie vrai] [invisible vrai]}
 signature {[type chaine] [taille 120] [sans_saisie vrai] [invisible vrai]}
 poule {[type entier] [texte poule] [sans_saisie vrai] [invisible vrai] [nomchamp poule]}
 piste {[type chaine] [texte piste] [sans_saisie vrai] [invisible vrai] [nomchamp piste]}
 grille_feuille {[type chaine] [texte grille] [taille 200] [sans_saisie vrai] [invisible vrai]}
 grille_rencontre {[type chaine] [taille 290] [sans_saisie vrai] [invisible vrai]}
 grille_match {[type chaine] [texte grille] [taille 200] [sans_saisie vrai] [invisible vrai]}
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 16] [style majuscule] [obligatoire vrai]}
 categorie {[type categorie] [taille 24] [taillecar 10] [sans_saisie vrai] [si_besoin calcul_categorie]}
 capitaine {[type chaine] [taille 100] [taillecar 16] [style majuscule]}
 pass {[type pass_affi] [texte passwd] [taille 80] [taillecar 16]}
 pass_bloque {[type oui_non] [texte bloque] [taille 40] [taillecar 3] [defaut non]}
 presence {[type presence] [taille 24] [taillecar 10] [defaut present]}
 serie {[type entier] [taille 32] [taillecar 3]}
 points {[type decimal] [taille 40] [taillecar 6]}
 club1 {[type club] [texte club] [taille 100] [taillecar 12] [mere ligue1] [si_modifie (verif_club maj_affiliation)]}
 ligue1 {[type ligue] [texte ligue] [taille 100] [taillecar 12] [fille club1] [mere nation1] [si_modifie (verif_club maj_affiliation)]}
 nation1 {[type nation] [texte nation] [taille 42] [taillecar 5] [maxcar 3] [fille ligue1] [si_modifie (verif_club maj_affiliation)]}
 coach {[type chaine] [taille 80] [taillecar 16] [style majuscule]}
 carton_coach {[type oui_non] [taillecar 8] [defaut non]}
 status {[type status] [taille 45] [taillecar 10] [defaut normal]}
 medical {[type oui_non] [taille 24] [taillecar 10] [defaut non] [sans_saisie vrai]}
 statut_clas {[type status] [texte status] [taille 40] [sans_saisie vrai] [invisible vrai]}
 id {[type chaine] [taille 80] [taillecar 16]}
 nomSur10 {[type chaine] [taille 60] [taillecar 15] [style majuscule]}
 heure_piste {[type chaine] [taille 200] [sans_saisie vrai] [invisible vrai]}
 message_clas {[type chaine] [taille 80] [taillecar 20]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 cid {[type chaine] [texte "CID"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_cid_ffe]}
 region {[type chaine] [texte "Région"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_region_ffe]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge2 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge3 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
)schema";
}

}  // namespace valdore
