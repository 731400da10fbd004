// The settings of the ORIS output (start lists and results for an ORIS results system, as
// files dropped in a shared folder or over UDP to the ORIS computer): which of the two
// channels is active, the folders, the ORIS computer's address and port, the UDP block size.
// They are kept in memory for the run, never saved; the folders are kept in the competition.
//
// The two channels exclude each other: activating one first deactivates the other. The
// ORIS output itself is not carried out: these settings decide which ORIS commands are
// offered and the main window's "Automatic sending of result" switch.
#pragma once

#include <string>

namespace valdore {

struct ReglagesOris {
  bool fichiers_actif = false;
  bool dossier_ok = false;
  bool dossier_svg_ok = false;
  bool udp_actif = false;
  std::string ip;
  int port = -1;
  int taille_bloc = 16000;
  bool nouveau_phasecode = true;
  bool envoi_auto = false;
  bool actif() const { return fichiers_actif || udp_actif; }
};

// The run's settings.
ReglagesOris& reglages_oris();

// A folder as tested and stored: trimmed, every trailing "\" removed.
std::string nettoyer_dossier_oris(const std::string& dossier);

// Activating UDP: files are deactivated first, whatever follows; the address and port are
// trimmed in place; the key of the refusal ("IP_incorrect", "port_incorrect"), or empty when
// UDP is now active.
std::string activer_oris_udp(std::string& ip, std::string& port);
void desactiver_oris_udp();

// Activating files: UDP is deactivated first; each folder is tested (the backup folder is
// refused when it equals the first); files are active when either folder is reachable. The
// message lines and the status labels ("OK", "ERROR" or empty) for the window.
struct ActivationFichiersOris {
  std::string ligne1, ligne2, etat1, etat2;
  bool actif = false;
};
ActivationFichiersOris activer_oris_fichiers(const std::string& dossier,
                                             const std::string& dossier_svg);
void desactiver_oris_fichiers();

// The counters of the four kinds of ORIS files stored in the competition, each at least 1
// ("NoStartList", "NoResult", "NoPoolResult", "NoFinalStanding").
int compteur_oris(const char* cle);
// The folders stored in the competition ("repertoireORIS", "repertoireORIS_SVG").
std::string dossier_oris_competition(bool sauvegarde);
void enregistrer_dossiers_oris(const std::string& dossier, const std::string& dossier_svg);

}  // namespace valdore
