// The set-up of one piste (the piste set-up dialog's model): its name, how it works (manual
// entry, an apparatus on the local network, an apparatus on a serial line), the apparatus
// address and port or serial port, and the outputs to the piste display programs; the
// checks of the dialog and the writing of the piste entity on confirmation.
//
// A port is 1 to 65535 written in digits; an address is a dotted IPv4 address; an output
// list is "+"-separated address:port items, each checked the same way.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class FichePiste;

bool ip_valide(const std::string& ip);
bool port_valide(const std::string& port);
bool liste_ip_port_valide(const std::string& liste);

// The fields of the dialog.
struct ParametresPiste {
  std::string nom;        // EditNomPiste
  int mode = 1;           // RadioGroupFonct: 0 manual, 1 network apparatus, 2 serial apparatus
  std::string ip, port;   // EditIP, EditPortIp
  bool sortie = false;    // CheckBoxSortie
  std::string ip_sortie;  // EditIPsortie
  std::string port_com;   // the apparatus serial port name
  std::string ancien_nom;
};

// The fields as the entity gives them (the mode: network with an address, else serial with
// a ComIn, else network).
ParametresPiste lire_parametres_piste(FichePiste& f);
// The check of the name (lenient: an empty name passes); the key of the failure or empty;
// a name another piste has gives "dejaPiste" and the name returns to the old one.
std::string verifier_nom_piste(ParametresPiste& p, bool indulgent);
// The checks of the confirmation, in order; the field to correct ("nom", "ip", "port",
// "sortie") and the message shown, or an empty field when every check passes. Fields are
// trimmed in place; a manual or serial piste has its address and port emptied.
std::string valider_parametres_piste(ParametresPiste& p, std::string& message);
// A change of mode: the apparatus port closed and forgotten, an empty or "0" port becomes
// "50100".
void changer_mode_piste(FichePiste& f, ParametresPiste& p, int mode);
// Writes the confirmed fields to the piste and its entity; a renamed piste forgets its
// current and previous matches.
void ecrire_parametres_piste(FichePiste& f, const ParametresPiste& p);

// Runs the set-up dialog of the piste (installed with the piste windows); true when
// confirmed. Without a dialog it is false.
using DialogueParametresPiste = bool (*)(FichePiste& f);
void installer_dialogue_parametres_piste(DialogueParametresPiste d);
bool parametrer_fenetre_piste(FichePiste& f);

}  // namespace valdore
