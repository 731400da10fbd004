// The pistes of a competition as a set: the piste entity table (class piste) and the one
// live piste (FichePiste) bound to each of its rows. Lookups by name, address and serial
// port, loading a piste row, creating pistes one by one or as the address plan of one
// maker's apparatus, connecting, launching, ending every match, the announcement of the
// connected pistes, the live-video rows and the file name of the table on an auxiliary.
//
// A serial port setting belongs to the row whose port name is exactly that port (case
// ignored): COM1 never takes the settings of COM10. The competition's network id becomes
// part of a file name only through its letters, digits, "-" and "_".
#pragma once

#include "lang/values.h"
#include "referees_pistes/piste_state.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

// The piste table of the open competition, or nullptr.
TFicheEntites* table_pistes();
// The folder of the piste table copies: the work folder's "pistes".
std::string dossier_copies_pistes();

// The live piste of an entity (made when missing), or nullptr for nil.
FichePiste* fiche_de_piste(Alo* entite);
// Every live piste, in the table's row order.
std::vector<FichePiste*> fiches_pistes();
// Makes the live piste of an entity (its window too, when start-up installed one).
FichePiste* creer_fenetre_piste(Alo* entite);
// Frees every live piste (the competition closes).
void liberer_fenetres_pistes();

// ---- lookups ----
bool piste_existe(TFicheEntites& t, const std::string& nom);
bool ip_utilisee_ailleurs(TFicheEntites& t, const std::string& ip, const std::string& propre_nom);
Alo* piste_par_nom(TFicheEntites& t, const std::string& nom, bool connectee_seule);
void desactiver_appareil(TFicheEntites& t, const std::string& texte);
// The port name of a connection text ("COM3(+)" is COM3).
std::string nom_port(const std::string& texte);
// Every other row loses ComIn, then ComOut, when its port is that port.
void liberer_port_serie(TFicheEntites& t, const std::string& propre_nom, const std::string& port);
std::string liste_pistes_connectees(TFicheEntites& t);
FichePiste* fenetre_piste_de_match(Alo* match);
FichePiste* fenetre_piste_de_poule(Alo* poul_tab, int numero);
// The competition's piste names as trimmed text.
std::string noms_pistes();

// ---- the piste table ----
// The auxiliary station's file of the piste table: <work>/temp/piste-<id>.txt, the id kept
// to letters, digits, "-" and "_"; empty when the folder cannot be made.
std::string fichier_temp_pistes(const std::string& dossier_travail, const std::string& id);
void reinit_piste_chargee(Alo* entite);
// The address plan of one maker ("F" Favero, "M" Marciano, "A" Allstar) for the piste list:
// the pistes created in the table; the report of what could not be created.
std::string ajouter_pistes_ip(TFicheEntites& t, const std::string& fabricant,
                              const std::string& liste, const std::string& premiere_ip, int port);
void connecter_lignes_pistes(TFicheEntites& t, int premiere, int derniere, char lettre);
void lancer_piste(Alo* entite);
int deconnecter_toutes_pistes();
void reinitialiser_pistes();
int nb_pistes_connectees();
// The announcement of this computer and its connected IP pistes.
std::string annonce_pistes(const std::string& ip_locale, int port, const std::string& ordinateur,
                           bool principal, const std::string& id_reseau);
void lignes_video_pistes();
// The piste table window's commands, by component name.
void commande_table_pistes(const std::string& nom);

}  // namespace valdore
