// What a piste sends of its live state: the field and command messages of a Swiss Timing
// piste screen on the piste's screen serial port (ComPortEcranPiste), with the mirror of
// what the screen shows, the control messages the screen port receives, and the INFO
// message of the piste to the piste display programs.
//
// The screen gets only the fields whose message changed since it was last sent (the mirror
// holds the last message of each field), so that a 9600 baud line keeps up with an
// apparatus; a full refresh sends every field again. Writing queues the bytes in the serial
// driver and never waits for the line.
//
// Names, nations and referee names inside the INFO message have their "|" and "%" (the
// message's separators) replaced by blanks: a value never splits a field or a block.
#pragma once

#include "referees_pistes/piste_state.h"

#include <string>
#include <utility>
#include <vector>

namespace valdore {

// SOH DC3 "A" space STX DLE + the field number on 4 digits + the value + EOT.
std::string message_champ_ecran(int champ, const std::string& valeur);
// SOH DC4 + the command + EOT.
std::string message_commande_ecran(const std::string& commande);
// The chrono message (one more leading blank for a chrono of at most 4 characters).
std::string message_chrono_ecran(const std::string& chrono);
// SOH STX FF EOT.
std::string message_effacer_ecran();

// Every field of the screen in the order of a full refresh: (field name, message).
std::vector<std::pair<std::string, std::string>> messages_ecran(FichePiste& f);
// Sends every field (full refresh); sends the changed fields. Nothing while the screen port
// is closed (and the mirror stays as it was).
void rafraichir_ecran_piste(FichePiste& f);
void envoyer_changements_ecran(FichePiste& f);
void effacer_ecran(FichePiste& f);
// The screen port's received characters: "TV" refreshes, pass-through commands go back out
// unchanged, others are logged.
void injecter_reception_ecran(FichePiste& f, const std::string& caracteres);
void brancher_port_ecran(FichePiste& f);
// Opens the screen port when closed (after its settings), closes it when open; ComOut tells
// its state. An opened screen gets a full refresh. False when it could not be opened.
bool basculer_port_ecran(FichePiste& f);
// The advertising page (QPUB1), only while the screen port is open.
void envoyer_pub_ecran(FichePiste& f);
// What the mirror shows of a field or command, as last sent ("champ2", "chrono", "R1", ...):
// the value of a field, the trimmed chrono, the "0"/"1" of a lamp; empty when never sent.
std::string valeur_miroir(const FichePiste& f, const std::string& nom);

// The weapon's letter of the open competition: F, E or S (empty when unknown).
std::string lettre_arme();
// A value made safe for a field of the INFO message.
std::string valeur_info(const std::string& v);
// "|EFP1.1|INFO|" ... the piste's state for the piste display programs.
std::string message_info_afficheurs(FichePiste& f);
// Sends it to every address:port of the entity's IpSortie (nothing when empty).
void envoyer_etat_afficheurs(FichePiste& f);
// "EFP1.1" in Cyrano 1.1, else "EFP1".
std::string nom_protocole_afficheurs();
// The photo commands to the piste display programs: "PHOTO-NEXT" (until the next match),
// "PHOTO-SCORE" (until the score changes), "PHOTO-STOP".
void envoyer_photos_afficheurs(FichePiste& f, const std::string& commande);

}  // namespace valdore
