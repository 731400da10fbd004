// The scoring apparatus on a serial line (the piste's ComPortAPP): the receive buffer of
// each piste, the cutting of the byte stream into frames (SOH .. EOT), the frames of the
// three apparatus families ("swatch", "allstar", "sg31") and what each changes through the
// setters of the piste's state, the end of a bout by an apparatus reset to 0/0, the linking
// of the port and the readable trace of frames.
//
// Every read of a frame field is clipped to the frame: a field past the end of a short
// frame reads empty (a number 0). Each piste has its own re-entry flag: while a question
// opened by one piste's frame is on screen, bytes that arrive for it (or for any other
// piste) are queued and processed afterwards, never dropped. Bytes are kept as they come
// (DC3, DC1, EOT, FF and 0xF1 included): only the trace writes them readably.
#pragma once

#include "referees_pistes/piste_state.h"

#include <functional>
#include <string>

namespace valdore {

// The piste table's debug switches of the apparatus and Cyrano traces.
struct TracesPistes {
  bool hello = false;            // "Debug: Log / Trace including HELLO"
  bool log_cyrano = false;       // "Debug: Log Cyrano messages"
  bool trace_cyrano = false;     // "Debug: Trace Cyrano messages"
  bool avertissements = true;    // "Show Cyrano warnings"
  bool doublons = false;         // "Delete duplicates in Cyrano messages"
  bool cyrillique = false;       // "Cyrillic to Latin in Cyrano" (also kept on the competition)
  bool clubs_lumora = false;     // "AvecClubsSurLumora": the clubs go to the piste display programs
  bool checksum_lumora = false;  // "Add checksum to Lumora messages"
  bool log_lumora = false;       // "Debug: Log Lumora messages"
  bool trace_lumora = false;     // "Debug: Trace Lumora messages"
};
TracesPistes& traces_pistes();

// Each byte readable: [SOH] [STX] [EOT] [ERL] [ERP] [DLE] [DC1] [DC2] [DC3] [DC4] for the
// control bytes 1 2 4 11 12 16 17 18 19 20, other bytes below 32 as "#" + decimal + ";",
// every other byte itself.
std::string texte_lisible(const std::string& brut);
void tracer_message_appareil(const std::string& texte);
void tracer_message_piste(const std::string& genre, const std::string& texte);
void journal_trame_serie(const std::string& texte);

// Clipped reads of a frame, positions from 1: len characters from pos (fewer, or empty,
// past the end); the character at pos ('\0' past the end); the frame less its first n bytes.
std::string champ_trame(const std::string& trame, size_t pos, size_t len);
char car_trame(const std::string& trame, size_t pos);
std::string reste_trame(const std::string& trame, size_t n);
// The integer at the start of a text (leading blanks skipped), 0 without digits.
int entier_trame(const std::string& t);

// The next frame of the buffer, SOH to EOT both included, removed from the buffer with what
// went before it; empty when the buffer holds no complete frame.
std::string extraire_trame(std::string& tampon);
// Drops old frames of a buffer grown past 300 characters, all of it past 600.
void limiter_tampon_appareil(std::string& tampon);

// Appends received characters to the piste's buffer and processes its frames (queued when
// the piste is processing already).
void injecter_reception_appareil(FichePiste& f, const std::string& caracteres);
void traiter_trames_appareil(FichePiste& f);

// The description of the apparatus port for ComIn: its name + "(+)" open or "(-)" closed;
// empty without a name.
std::string texte_port_com(const PortSerie& p);
// Closes the port when open, else (with a name) sets it to that port and opens it after
// telling the user; false with "ErreurPortOccupe" shown when it cannot be opened.
bool basculer_port_com(FichePiste& f, PortSerie& p, const std::string& nom);
// The serial port settings dialog shown before a named port opens (start-up installs the
// window); false when the user cancels it, and the port then stays closed. Without one the
// settings stay as they are.
using DialogueReglagesPort = std::function<bool(ReglagesPortSerie&)>;
void installer_dialogue_reglages_port(DialogueReglagesPort d);
// The apparatus link: "o" connect, "n" disconnect, "i" invert (network), "=" keep the
// serial port, another character toggles the serial port.
void reconfigurer_port_piste(FichePiste& f, bool force, char action, bool rafraichir_table);
void fermer_ports_piste(FichePiste& f);
// Binds the piste's apparatus port to its receiving.
void brancher_port_appareil(FichePiste& f);

}  // namespace valdore
