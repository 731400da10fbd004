// Built-in class definitions shared by individual and team competitions: the formula
// tables (rounds of pools, series of tables, table descriptions, groupings, referee
// criteria), referees, assistants, clubs, leagues, nations, the bout in progress, pistes,
// live video addresses and web files.
//
// The text is a sequence of definition forms in the value syntax, one field or class key
// per line, evaluated by the interpreter when a competition of this kind loads its data
// dictionary. It is written in UTF-8 here and served in the program's 8-bit code page.

#include "dictionary/data_dictionary.h"

namespace valdore {

// Returns a pointer to one constant text holding class definitions that refer to one another by
// name. Club, ligue and nation form a hierarchy that referees point into, and club and ligue
// records also point upwards in it. The pool-round, table-series and table-description classes
// hold formula settings, while the last classes describe bouts, pistes, video addresses and web
// files. The function parses nothing and keeps no state, so a misspelt name in the text still
// compiles. The literal has static storage: callers can keep the pointer for the whole run and
// must not free it.
const char* texte_classes_communes() {
  // The raw literal starts straight after the opening delimiter, so the first character served is
  // the parenthesis of the first form, with no leading newline. Quotes such as those around "CID"
  // need no escaping, and a backslash would be kept as it is. The text ends only at a closing
  // parenthesis followed by the word schema and a quote, so that sequence must not occur inside
  // it. A C++ comment placed between the forms would become part of the data instead of being
  // dropped by the compiler, which is why notes on the classes belong above this line.
  return R"schema((def_classe tour_de_poules
 verif_item verifier_tour_de_poules
 verif_ajout_item verifier_ajout_tour_de_poules
 sans_navigation vrai
 avec_saisie_suppression vrai
 numero {[type entier] [taille 24] [taillecar 3] [saisie_bloquee vrai]}
 entites_depart {[type entier] [taille 60] [taillecar 3]}
 entites_exemptees {[type entier] [taille 40] [taillecar 3] [defaut 0]}
 entites_dans_poules {[type entier] [taille 60] [taillecar 3]}
 nombre_poules {[type entier] [taille 60] [taillecar 3] [defaut 0]}
 entites_par_poule {[type entier] [taille 60] [taillecar 3] [defaut 6]}
 critere_decal_1 {[type affiliation] [taille 50] [taillecar 10]}
 critere_decal_2 {[type affiliation] [taille 50] [taillecar 10]}
 critere_decal_3 {[type affiliation] [taille 50] [taillecar 10]}
 critere_placement {[type affiliation] [taille 50] [taillecar 10]}
 ligue {[type chaine] [texte ligue_ffe] [taille 60] [taillecar 3] [sans_saisie vrai]}
 limite_decal {[type entier] [taille 60] [taillecar 3] [sans_saisie vrai] [invisible vrai]}
 qualifies_par_poule {[type entier] [taille 80] [taillecar 3] [defaut 0] [sans_saisie vrai] [invisible vrai]}
 qualifies_indice {[type entier] [taille 70] [taillecar 3] [defaut 0]}
 qualifies {[type entier] [taille 50] [taillecar 3] [defaut 0] [sans_saisie vrai] [invisible vrai]}
 entites_fin {[type entier] [taille 60] [taillecar 3] [defaut 0]}
)
(def_classe suite_tableaux
 verif_item verifier_suite_tableaux
 verif_ajout_item verifier_ajout_suite_tableaux
 sans_navigation vrai
 avec_saisie_suppression vrai
 avec_description vrai
 modeles_possibles vrai
 ordre_alpha (nom croissant)
 nom {[type symbole] [texte nom_une_lettre] [taille 24] [taillecar 3] [style majuscule] [obligatoire vrai]}
 nom_etendu {[type chaine] [taille 100] [taillecar 40]}
 nom_tableaux {[type chaine] [taille 100] [taillecar 40]}
 origine1 {[type chaine] [taille 100] [taillecar 40]}
 origine2 {[type chaine] [taille 100] [taillecar 40]}
 origine3 {[type chaine] [taille 100] [taillecar 40]}
 origine4 {[type chaine] [taille 100] [taillecar 40]}
 origine5 {[type chaine] [taille 100] [taillecar 40]}
 origine6 {[type chaine] [taille 100] [taillecar 40]}
 entites_exemptees {[type entier] [taille 40] [taillecar 3] [defaut 0]}
 critere_constitution {[type critere_constitution] [taille 100] [taillecar 40] [defaut classement_initial]}
 hasard_par_2 {[type oui_non] [taille 24] [taillecar 10] [defaut non]}
 critere_decal_1 {[type affiliation] [taille 50] [taillecar 10]}
 critere_decal_2 {[type affiliation] [taille 50] [taillecar 10]}
 critere_decal_3 {[type affiliation] [taille 50] [taillecar 10]}
 ligue {[type chaine] [texte ligue_ffe] [taille 60] [taillecar 3] [sans_saisie vrai]}
 limite_decal {[type entier] [taille 60] [taillecar 3] [sans_saisie vrai] [invisible vrai]}
 protege_debut {[type oui_non] [taille 40] [taillecar 5] [defaut oui] [sans_saisie vrai] [invisible vrai]}
 entites_dans_tableau {[type entier] [taille 60] [taillecar 3] [sans_saisie vrai] [invisible vrai]}
 qualifies {[type entier] [taille 60] [taillecar 3] [defaut 0]}
)
(def_classe description_tableau
 verif_item verifier_description_tableau
 verif_ajout_item verifier_ajout_description_tableau
 sans_navigation vrai
 ordre_alpha (suite croissant taille decroissant)
 serie {[type symbole] [sans_saisie vrai] [invisible vrai]}
 nom {[type symbole] [taille 40] [taillecar 5] [style majuscule] [saisie_bloquee vrai]}
 nom_etendu {[type chaine] [taille 140] [taillecar 40]}
 nombre_entites {[type entier] [taille 50] [taillecar 3] [sans_saisie vrai] [invisible vrai]}
 classe_apres {[type chaine] [taille 100] [taillecar 20] [sans_saisie vrai] [invisible vrai]}
 destination_vainqueurs {[type symbole] [taille 80] [taillecar 5]}
 destination_battus {[type symbole] [taille 80] [taillecar 5]}
 groupe_clasmt_vainqueur {[type entier] [taille 90] [taillecar 3]}
 groupe_clasmt_battus {[type entier] [taille 90] [taillecar 3]}
 rang_premier_vainqueur {[type entier] [taille 80] [taillecar 3] [sans_saisie vrai]}
 nb_vainqueurs_clas {[type entier] [taille 80] [taillecar 3] [sans_saisie vrai]}
 rang_premier_battu {[type entier] [taille 80] [taillecar 3] [sans_saisie vrai]}
 nb_battus_clas {[type entier] [taille 80] [taillecar 3] [sans_saisie vrai]}
)
(def_classe multi_affichage
 sans_navigation vrai
 serie {[type symbole] [sans_saisie vrai] [invisible vrai]}
 nom {[type symbole] [taille 40] [taillecar 5] [style majuscule] [saisie_bloquee vrai]}
 nom_etendu {[type chaine] [taille 140] [taillecar 40]}
 liste_tab_a_imp {[type chaine] [taille 200] [taillecar 90]}
)
(def_classe criteres_arbitres
 critere_decal_1 {[type affiliation] [taille 50] [taillecar 10]}
 critere_decal_2 {[type affiliation] [taille 50] [taillecar 10]}
 critere_decal_3 {[type affiliation] [taille 50] [taillecar 10]}
)
(def_classe arbitre
 affichage (nom prenom presence nation1 ligue1 club1 nation2 nation3 nation4)
 affichage_red (nom prenom nation1 club1)
 de_base vrai
 affiliations (club1 ligue1 nation1 nation2 nation3 nation4)
 ordre_alpha (nom croissant prenom croissant)
 ordre_structure ((nation1 nom) croissant (ligue1 nom) croissant (club1 nom) croissant nom croissant prenom croissant)
 ordre_structure_ffe ((nation1 nom) croissant region croissant CID croissant (ligue1 nom) croissant (club1 nom) croissant nom croissant prenom croissant)
 ordre_ligue ((ligue1 nom) croissant nom croissant prenom croissant)
 ordre_club ((club1 nom) croissant nom croissant prenom croissant)
 ordre_cid (cid croissant nom croissant prenom croissant)
 ordre_region (region croissant nom croissant prenom croissant)
 ordre_nation ((nation1 nom) croissant nom croissant prenom croissant)
 ordre_id (id croissant nom croissant prenom croissant)
 ordre_licence_fie (licence_fie croissant nom croissant prenom croissant)
 ordre_licence (licence croissant nom croissant prenom croissant)
 ordre_groupes (groupe croissant (nation1 nom) croissant nom croissant prenom croissant)
 ordre_quarts (quart croissant (nation1 nom) croissant nom croissant prenom croissant)
 ordres_doc (ordre_alpha ordre_structure ordre_club ordre_ligue ordre_cid ordre_region ordre_nation ordre_licence ordre_licence_fie ordre_ID)
 selections_doc (present absent tous)
 champs_doc (marge_gche nomprenom nom prenom presence sexe categorie club1 ligue1 nation1 nation2 nation3 nation4 groupe date_nais licence licence_fie drapeau id cid region marge1 marge2 marge_dte)
 champs_doc_select (marge_gche nomprenom categorie nation1 marge_dte)
 champs_doc_diapo (marge_gche nomprenom nom prenom presence sexe categorie club1 ligue1 nation1 nation2 nation3 nation4 date_nais licence licence_fie drapeau cid region marge1 marge2 marge_dte)
 champs_doc_diapo_select (marge_gche nomprenom nation1 presence marge_dte)
 champs_heure_piste (marge_gche nomprenom nom prenom club1 ligue1 nation1 heure_piste drapeau date_nais licence licence_fie categorie cid region marge1 marge2 marge3 marge_dte)
 champs_heure_piste_select (marge_gche nomprenom club1 nation1 heure_piste marge1 marge2 marge_dte)
 champs_activ (marge_gche nomprenom nom prenom presence sexe categorie club1 ligue1 nation1 drapeau nation2 nation3 nation4 groupe cid region marge1 marge2 poules matches finales marge_dte)
 champs_activ_select (marge_gche nomprenom categorie nation1 poules matches finales marge_dte)
 champs_activ2 (marge_gche nomprenom nom prenom presence sexe categorie club1 ligue1 nation1 drapeau nation2 nation3 nation4 groupe cid region marge1 marge2 @ marge_dte)
 champs_activ2_select (marge_gche nomprenom categorie nation1 @ marge_dte)
 champs_appels (marge_gche nomprenom nom prenom presence sexe categorie club1 ligue1 nation1 cid region marge1 matches finales appeal ref_remain ref_change vref_remain vref_change decision_remain decision_change Requests_per_bout ratio_vref_agree ratio_decision_change marge_dte)
 champs_appels_select (marge_gche nomprenom nation1 matches finales appeal vref_remain vref_change decision_remain decision_change Requests_per_bout ratio_vref_agree ratio_decision_change marge_dte)
 champs_doc_web (nom prenom nation1 categorie poules matches finales)
 champs_export (nom prenom sexe categorie club1 ligue1 nation1 date_nais licence_fie licence)
 champs_import (nom prenom sexe categorie club1 ligue1 nation1 date_nais licence_fie licence)
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 titre {[type chaine] [defaut &arbitre] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 16] [style majuscule] [obligatoire vrai]}
 prenom {[type chaine] [taille 80] [taillecar 12] [style titre]}
 presence {[type presence] [taille 24] [taillecar 10] [defaut present]}
 pass {[type pass_affi] [texte passwd] [taille 80] [taillecar 16]}
 pass_bloque {[type oui_non] [texte bloque] [taille 40] [taillecar 3] [defaut non]}
 sexe {[type sexe] [taille 24] [taillecar 10]}
 categorie {[type chaine] [taille 24] [taillecar 10] [style majuscule]}
 club1 {[type club] [texte club] [taille 100] [taillecar 12] [mere ligue1]}
 ligue1 {[type ligue] [texte ligue] [taille 100] [taillecar 12] [fille club1] [mere nation1]}
 nation1 {[type nation] [texte nation] [taille 52] [taillecar 5] [maxcar 3] [fille ligue1]}
 nation2 {[type nation] [texte nation2] [taille 52] [taillecar 5] [maxcar 3]}
 nation3 {[type nation] [texte nation3] [taille 52] [taillecar 5] [maxcar 3]}
 nation4 {[type nation] [texte nation4] [taille 52] [taillecar 5] [maxcar 3]}
 groupe {[type chaine] [taille 20] [taillecar 2] [style majuscule]}
 date_nais {[type date] [taille 70] [taillecar 12] [maxcar 12]}
 licence {[type chaine] [taille 80] [taillecar 12] [maxcar 12] [si_modifie (verif_club)]}
 licence_fie {[type chaine] [taille 80] [taillecar 16]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 nomPrenom {[type chaine] [taille 120] [sans_saisie vrai] [invisible vrai] [si_besoin calcul_nomPrenom]}
 poules {[type chaine] [texte nb_poules] [sans_saisie vrai] [invisible vrai]}
 matches {[type chaine] [texte nb_matches] [sans_saisie vrai] [invisible vrai]}
 finales {[type chaine] [texte nb_finales] [sans_saisie vrai] [invisible vrai]}
 heure_piste {[type chaine] [taille 200] [sans_saisie vrai] [invisible vrai]}
 id {[type chaine] [taille 80] [taillecar 16]}
 cid {[type chaine] [texte "CID"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_cid_ffe]}
 region {[type chaine] [texte "Région"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_region_ffe]}
 appeal {[type entier] [texte "appeal"] [sans_saisie vrai] [invisible vrai]}
 ref_remain {[type entier] [texte "Referee¤remains"] [sans_saisie vrai] [invisible vrai]}
 ref_change {[type entier] [texte "Referee¤changes"] [sans_saisie vrai] [invisible vrai]}
 vref_remain {[type entier] [texte "Video¤referee¤agrees"] [sans_saisie vrai] [invisible vrai]}
 vref_change {[type entier] [texte "Video¤referee¤disagrees"] [sans_saisie vrai] [invisible vrai]}
 decision_remain {[type entier] [texte "Initial¤judgment¤remains"] [sans_saisie vrai] [invisible vrai]}
 decision_change {[type entier] [texte "Initial¤judgment¤changes"] [sans_saisie vrai] [invisible vrai]}
 Requests_per_bout {[type chaine] [texte "Requests¤per_bout"] [sans_saisie vrai] [invisible vrai]}
 ratio_vref_agree {[type chaine] [texte "%_video¤referee¤agrees"] [sans_saisie vrai] [invisible vrai]}
 ratio_decision_change {[type chaine] [texte "%_Initial¤judgment¤changes"] [sans_saisie vrai] [invisible vrai]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge2 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe assistant
 affichage (nom prenom piste)
 affichage_red (nom prenom piste)
 de_base vrai
 ordre_alpha (nom croissant prenom croissant)
 ordres_doc (ordre_alpha)
 champs_doc (marge_gche nomprenom nom prenom piste marge1 marge_dte)
 champs_doc_select (marge_gche nomprenom piste marge_dte)
 champs_doc_diapo (marge_gche nomprenom nom prenom piste marge1 marge_dte)
 champs_doc_diapo_select (marge_gche nomprenom piste marge_dte)
 champs_doc_web (nom prenom piste)
 champs_export (nom prenom piste)
 champs_import (nom prenom piste)
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 16] [style majuscule] [obligatoire vrai]}
 prenom {[type chaine] [taille 80] [taillecar 12] [style titre]}
 nomPrenom {[type chaine] [taille 120] [sans_saisie vrai] [invisible vrai] [si_besoin calcul_nomPrenom]}
 pass {[type pass_affi] [texte passwd] [taille 80] [taillecar 16]}
 pass_bloque {[type oui_non] [texte bloque] [taille 40] [taillecar 3] [defaut non]}
 piste {[type chaine] [taille 120] [taillecar 20]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe club
 affichage (nom ligue1 nation1)
 affiliations (ligue1 nation1)
 ordre_alpha (nom croissant)
 ordre_structure ((nation1 nom) croissant (ligue1 nom) croissant nom croissant)
 ordre_structure_ffe ((nation1 nom) croissant region croissant CID croissant (ligue1 nom) croissant nom croissant)
 ordre_ligue ((ligue1 nom) croissant nom croissant prenom croissant)
 ordre_cid (cid croissant nom croissant prenom croissant)
 ordre_region (region croissant nom croissant prenom croissant)
 ordre_nation ((nation1 nom) croissant nom croissant prenom croissant)
 utilise_par (tireur arbitre)
 ordres_doc (ordre_alpha ordre_structure ordre_ligue ordre_cid ordre_region ordre_nation)
 selections_doc (tous concerne_tir concerne_tir_pres concerne_arbi concerne_arbi_pres)
 champs_doc (marge_gche nom ligue1 nation1 drapeau cid region effectif marge1 marge_dte)
 champs_doc_diapo (marge_gche nom ligue1 nation1 drapeau cid region effectif marge1 marge_dte)
 champs_doc_web (nom nation1 drapeau effectif)
 champs_export (nom ligue1 nation1)
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 cle {[type entier] [taille 16] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 12] [style majuscule] [obligatoire vrai]}
 ligue1 {[type ligue] [texte ligue] [taille 100] [taillecar 12] [mere nation1]}
 nation1 {[type nation] [texte nation] [taille 42] [taillecar 5] [maxcar 3] [fille ligue1]}
 cid {[type chaine] [texte "CID"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_cid_ffe]}
 region {[type chaine] [texte "Région"] [taille 100] [taillecar 12] [sans_saisie vrai] [si_besoin calcul_region_ffe]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 effectif {[type entier] [sans_saisie vrai] [invisible vrai]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe ligue
 affichage (nom nation1)
 utilise_par (club tireur arbitre)
 affiliations (nation1)
 ordre_alpha (nom croissant)
 ordre_structure ((nation1 nom) croissant nom croissant)
 ordre_structure_ffe ((nation1 nom) croissant region croissant CID croissant nom croissant)
 ordre_cid (cid croissant nom croissant prenom croissant)
 ordre_region (region croissant nom croissant prenom croissant)
 ordre_nation ((nation1 nom) croissant nom croissant prenom croissant)
 ordres_doc (ordre_alpha ordre_structure ordre_cid ordre_region ordre_nation)
 selections_doc (tous concerne_tir concerne_tir_pres concerne_arbi concerne_arbi_pres)
 champs_doc (marge_gche nom nation1 drapeau cid region effectif marge1 marge_dte)
 champs_doc_diapo (marge_gche nom nation1 drapeau cid region effectif marge1 marge_dte)
 champs_doc_web (nom nation1 drapeau effectif)
 champs_export (nom nation1 cid region)
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 100] [taillecar 12] [style majuscule] [obligatoire vrai]}
 nation1 {[type nation] [texte nation] [taille 42] [taillecar 5] [maxcar 3]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 cid {[type chaine] [texte "CID FFE"] [taille 100] [taillecar 12]}
 region {[type chaine] [texte "Region FFE"] [taille 100] [taillecar 12]}
 effectif {[type entier] [sans_saisie vrai] [invisible vrai]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe nation
 affichage (nom)
 ordre_alpha (nom croissant)
 ordre_structure (nom croissant)
 utilise_par (ligue club tireur arbitre)
 ordres_doc (ordre_alpha ordre_structure)
 selections_doc (tous concerne_tir concerne_tir_pres concerne_arbi concerne_arbi_pres)
 champs_doc (marge_gche nom drapeau nom_etendu effectif marge1 marge_dte)
 champs_doc_diapo (marge_gche nom drapeau nom_etendu effectif marge1 marge_dte)
 champs_doc_web (nom drapeau nom_etendu effectif)
 champs_export (nom nom_etendu)
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 nom {[type chaine] [taille 42] [taillecar 5] [maxcar 3] [style majuscule] [obligatoire vrai]}
 drapeau {[type image] [texte drapeau] [taille 42] [sans_saisie vrai]}
 continent {[type chaine] [taille 42] [taillecar 5] [maxcar 3] [style majuscule]}
 nom_etendu {[type chaine] [taille 100] [taillecar 16] [style titre]}
 effectif {[type entier] [sans_saisie vrai] [invisible vrai]}
 marge1 {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe matchEnCours
 champs_doc (marge_gche Phase Match Round Nom1 Nat1 Score1 Score2 Nat2 Nom2 marge_dte)
 champs_doc_diapo (marge_gche Phase Match Round Nom1 Nat1 Score1 Score2 Nat2 Nom2 marge_dte)
 marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
 phase {[type chaine] [texte phase] [taille 80] [taillecar 12] [maxcar 20]}
 match {[type chaine] [texte no] [taille 42] [taillecar 5] [maxcar 3]}
 round {[type chaine] [texte rnd] [taille 42] [taillecar 5] [maxcar 3]}
 nom1 {[type chaine] [texte nom] [taille 80] [taillecar 12] [maxcar 20]}
 nat1 {[type chaine] [texte nat] [taille 42] [taillecar 5] [maxcar 3]}
 score1 {[type chaine] [texte sc] [taille 42] [taillecar 5] [maxcar 3]}
 score2 {[type chaine] [texte sc] [taille 42] [taillecar 5] [maxcar 3]}
 nat2 {[type chaine] [texte nat] [taille 42] [taillecar 5] [maxcar 3]}
 nom2 {[type chaine] [texte nom] [taille 80] [taillecar 12] [maxcar 20]}
 marge_dte {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]}
)
(def_classe Piste
 sans_traitement vrai
 avec_description vrai
 hors_menu_tables vrai
 Piste {[type chaine] [taillecar 8]}
 Connecte {[type oui_non] [taillecar 7] [defaut oui] [style majuscule]}
 Ip {[type chaine] [taillecar 10]}
 Port {[type entier] [taillecar 6]}
 ComIn {[type chaine] [taillecar 6]}
 Actif {[type oui_non] [taillecar 4] [defaut non] [style majuscule]}
 Auto {[type chaine] [taillecar 6] [defaut manuel] [style majuscule]}
 etatAPP {[type etats_APP] [taillecar 6]}
 IpSortie {[type chaine] [taillecar 10]}
 PoulTab {[type chaine] [invisible vrai]}
 PoulTabAffi {[type chaine] [texte PoulTab] [taillecar 24]}
 Numero {[type entier] [taillecar 6]}
 Round {[type entier] [taillecar 6]}
 tireur2 {[type entier] [invisible vrai]}
 Nom2 {[type chaine] [texte tireur2] [taillecar 16]}
 Nat2 {[type chaine] [texte nation] [taillecar 3]}
 Score2 {[type entier] [taillecar 6]}
 Chrono {[type chaine] [taillecar 6]}
 Score1 {[type entier] [taillecar 6]}
 Nat1 {[type chaine] [texte nation] [taillecar 3]}
 Nom1 {[type chaine] [texte tireur1] [taillecar 16]}
 tireur1 {[type entier] [invisible vrai]}
 Couleur {[type chaine] [invisible vrai]}
)
(def_classe URL_live_video
 sans_navigation vrai
 hors_menu_tables vrai
 ordre_alpha (Nom croissant)
 Nom {[type chaine] [taillecar 10] [saisie_bloquee vrai]}
 Actif {[type oui_non] [taillecar 5] [defaut oui] [style majuscule]}
 URL {[type chaine] [taillecar 100]}
)
(def_classe Fichier_web
 sans_navigation vrai
 avec_saisie_suppression vrai
 hors_menu_tables vrai
 ordre_alpha (Fichier croissant Rang croissant)
 Fichier {[type chaine] [taillecar 30]}
 Depuis {[type chaine] [taillecar 6]}
 Jusqua {[type chaine] [taillecar 6]}
 Rang {[type entier] [taillecar 6]}
)
)schema";
}

}  // namespace valdore
