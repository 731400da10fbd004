// The symbols the formula code reads and writes, interned once (after the atoms exist).
#pragma once

#include "lang/symbol_lookup.h"
#include "lang/values.h"

namespace valdore {

// Gives the formula code one ready pointer per symbol, so that fields, classes and values can be
// compared as addresses rather than as text. Each member is spelled like its string, and building
// an instance calls sym for every one of them, so no instance may be created before the symbol
// table is ready. To add a symbol, one line here is enough; changing a string changes the field or
// value that is looked up, even if the member keeps its name.
struct ClesFormule {
  // the formula object and its phase
  Symbole* ma_formule = sym("ma_formule");
  Symbole* formule = sym("formule");
  Symbole* etat = sym("etat");
  Symbole* etatTour = sym("etatTour");
  Symbole* nutour = sym("nutour");
  // The only phase from which poules_preparer_phase starts the pools; it then asks for poules,
  // constitution and round 1.
  Symbole* debut = sym("debut");
  Symbole* poules = sym("poules");
  Symbole* tableaux = sym("tableaux");
  // Like tableaux, a phase in which the pools are over: the phase summary treats the two alike and
  // enables RevenirTourN in both.
  Symbole* termine = sym("termine");
  // A step within the poules phase, as is en_cours. While it lasts, the phase summary keeps
  // BtnSaisie and RefairePoules disabled.
  Symbole* constitution = sym("constitution");
  Symbole* en_cours = sym("en_cours");
  Symbole* inacheve = sym("inacheve");
  Symbole* tableaux_par_niveau = sym("tableaux_par_niveau");
  Symbole* nb_tab_niveaux = sym("nb_tab_niveaux");
  Symbole* dernier_tour_par_niveau = sym("dernier_tour_par_niveau");
  Symbole* entree_progressive = sym("entree_progressive");
  Symbole* nombre_entites = sym("nombre_entites");
  Symbole* oui = sym("oui");
  // classes
  Symbole* tour_de_poules = sym("tour_de_poules");
  Symbole* suite_tableaux = sym("suite_tableaux");
  Symbole* description_tableau = sym("description_tableau");
  Symbole* multi_affichage = sym("multi_affichage");
  // rounds
  Symbole* numero = sym("numero");
  Symbole* entites_depart = sym("entites_depart");
  Symbole* entites_exemptees = sym("entites_exemptees");
  Symbole* entites_dans_poules = sym("entites_dans_poules");
  Symbole* nombre_poules = sym("nombre_poules");
  Symbole* entites_par_poule = sym("entites_par_poule");
  Symbole* qualifies_par_poule = sym("qualifies_par_poule");
  Symbole* qualifies_indice = sym("qualifies_indice");
  Symbole* qualifies = sym("qualifies");
  Symbole* entites_fin = sym("entites_fin");
  Symbole* critere_decal_1 = sym("critere_decal_1");
  Symbole* critere_decal_2 = sym("critere_decal_2");
  Symbole* critere_decal_3 = sym("critere_decal_3");
  Symbole* limite_decal = sym("limite_decal");
  Symbole* ligue = sym("ligue");
  // series
  Symbole* nomSy = sym("nomSy");
  Symbole* nom_etendu = sym("nom_etendu");
  Symbole* nom_tableaux = sym("nom_tableaux");
  Symbole* origines = sym("origines");
  Symbole* classement_initial = sym("classement_initial");
  Symbole* vainqueurs_suite = sym("vainqueurs_suite");
  Symbole* battus_tableau = sym("battus_tableau");
  Symbole* LesTableaux = sym("LesTableaux");
  Symbole* destination = sym("destination");
  Symbole* entites_dans_tableau = sym("entites_dans_tableau");
  Symbole* critere_constitution = sym("critere_constitution");
  Symbole* progression_naturelle = sym("progression_naturelle");
  // descriptions
  Symbole* suite = sym("suite");
  Symbole* taille = sym("taille");
  Symbole* finales = sym("finales");
  Symbole* classe_apres = sym("classe_apres");
  Symbole* destination_vainqueurs = sym("destination_vainqueurs");
  Symbole* destination_battus = sym("destination_battus");
  Symbole* groupe_clasmt_vainqueur = sym("groupe_clasmt_vainqueur");
  Symbole* groupe_clasmt_battus = sym("groupe_clasmt_battus");
  Symbole* rang_premier_vainqueur = sym("rang_premier_vainqueur");
  Symbole* nb_vainqueurs_clas = sym("nb_vainqueurs_clas");
  Symbole* rang_premier_battu = sym("rang_premier_battu");
  Symbole* nb_battus_clas = sym("nb_battus_clas");
  // entry state of rows and fields
  Symbole* modifie = sym("modifie");
  Symbole* saisie_bloquee = sym("saisie_bloquee");
  Symbole* tous = sym("tous");
  // competition
  Symbole* troisieme_place = sym("troisieme_place");
  Symbole* Svainqueur = sym("Svainqueur");
  Symbole* tableauxActifs = sym("tableauxActifs");
  Symbole* championnat = sym("championnat");
  Symbole* domaine_compe = sym("domaine_compe");
  Symbole* categorie = sym("categorie");
  Symbole* exempte = sym("exempte");
};

// Handed out by const reference, so no user can repoint a member under the others; the symbols
// pointed to are not made const by this.
const ClesFormule& cles_formule();

}  // namespace valdore
