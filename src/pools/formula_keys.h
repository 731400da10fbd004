// The symbols the formula code reads and writes, interned once (after the atoms exist).
#pragma once

#include "lang/values.h"

namespace valdore {

struct ClesFormule {
  static Symbole* s(const char* n) { return StrToSym(n); }
  // the formula object and its phase
  Symbole* ma_formule = s("ma_formule");
  Symbole* formule = s("formule");
  Symbole* etat = s("etat");
  Symbole* etatTour = s("etatTour");
  Symbole* nutour = s("nutour");
  Symbole* debut = s("debut");
  Symbole* poules = s("poules");
  Symbole* tableaux = s("tableaux");
  Symbole* termine = s("termine");
  Symbole* constitution = s("constitution");
  Symbole* en_cours = s("en_cours");
  Symbole* inacheve = s("inacheve");
  Symbole* tableaux_par_niveau = s("tableaux_par_niveau");
  Symbole* nb_tab_niveaux = s("nb_tab_niveaux");
  Symbole* dernier_tour_par_niveau = s("dernier_tour_par_niveau");
  Symbole* entree_progressive = s("entree_progressive");
  Symbole* nombre_entites = s("nombre_entites");
  Symbole* oui = s("oui");
  // classes
  Symbole* tour_de_poules = s("tour_de_poules");
  Symbole* suite_tableaux = s("suite_tableaux");
  Symbole* description_tableau = s("description_tableau");
  Symbole* multi_affichage = s("multi_affichage");
  // rounds
  Symbole* numero = s("numero");
  Symbole* entites_depart = s("entites_depart");
  Symbole* entites_exemptees = s("entites_exemptees");
  Symbole* entites_dans_poules = s("entites_dans_poules");
  Symbole* nombre_poules = s("nombre_poules");
  Symbole* entites_par_poule = s("entites_par_poule");
  Symbole* qualifies_par_poule = s("qualifies_par_poule");
  Symbole* qualifies_indice = s("qualifies_indice");
  Symbole* qualifies = s("qualifies");
  Symbole* entites_fin = s("entites_fin");
  Symbole* critere_decal_1 = s("critere_decal_1");
  Symbole* critere_decal_2 = s("critere_decal_2");
  Symbole* critere_decal_3 = s("critere_decal_3");
  Symbole* limite_decal = s("limite_decal");
  Symbole* ligue = s("ligue");
  // series
  Symbole* nomSy = s("nomSy");
  Symbole* nom_etendu = s("nom_etendu");
  Symbole* nom_tableaux = s("nom_tableaux");
  Symbole* origines = s("origines");
  Symbole* classement_initial = s("classement_initial");
  Symbole* vainqueurs_suite = s("vainqueurs_suite");
  Symbole* battus_tableau = s("battus_tableau");
  Symbole* LesTableaux = s("LesTableaux");
  Symbole* destination = s("destination");
  Symbole* entites_dans_tableau = s("entites_dans_tableau");
  Symbole* critere_constitution = s("critere_constitution");
  Symbole* progression_naturelle = s("progression_naturelle");
  // descriptions
  Symbole* suite = s("suite");
  Symbole* taille = s("taille");
  Symbole* finales = s("finales");
  Symbole* classe_apres = s("classe_apres");
  Symbole* destination_vainqueurs = s("destination_vainqueurs");
  Symbole* destination_battus = s("destination_battus");
  Symbole* groupe_clasmt_vainqueur = s("groupe_clasmt_vainqueur");
  Symbole* groupe_clasmt_battus = s("groupe_clasmt_battus");
  Symbole* rang_premier_vainqueur = s("rang_premier_vainqueur");
  Symbole* nb_vainqueurs_clas = s("nb_vainqueurs_clas");
  Symbole* rang_premier_battu = s("rang_premier_battu");
  Symbole* nb_battus_clas = s("nb_battus_clas");
  // entry state of rows and fields
  Symbole* modifie = s("modifie");
  Symbole* saisie_bloquee = s("saisie_bloquee");
  Symbole* tous = s("tous");
  // competition
  Symbole* troisieme_place = s("troisieme_place");
  Symbole* Svainqueur = s("Svainqueur");
  Symbole* tableauxActifs = s("tableauxActifs");
  Symbole* championnat = s("championnat");
  Symbole* domaine_compe = s("domaine_compe");
  Symbole* categorie = s("categorie");
  Symbole* exempte = s("exempte");
};

const ClesFormule& cles_formule();

}  // namespace valdore
