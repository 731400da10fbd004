// The serial port control (the apparatus and piste-screen lines of a piste): its settings,
// opening and closing, writing, and a received-characters event. The control holds only
// plain state; the line itself comes from the installed serial driver: the programs install
// the Qt driver (platform/qt), tests may install their own. Without a driver no port opens.
//
// Everything runs on the main thread: the driver calls the received event from the event
// loop, never from inside ecrire(). Writing queues the bytes in the driver and never waits
// for the line.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace valdore {

// Port settings; the defaults are those of a new port: COM1 at 9600 baud, 8 data bits, no
// parity, one stop bit, no hardware or XON/XOFF flow control, DTR and RTS off.
struct ReglagesPortSerie {
  std::string port = "COM1";
  int vitesse = 9600;
  int bits = 8;
  char parite = 'N';  // N none, E even, O odd, M mark, S space
  int arrets = 1;     // 1 or 2
  bool controle_materiel = false;
  bool xon_xoff = false;
  bool dtr = false;
  bool rts = false;
  bool operator==(const ReglagesPortSerie&) const = default;
};

// One open line, as the driver gives it.
class LigneSerie {
 public:
  virtual ~LigneSerie();
  // Opens the line with the settings; false with a reason when the port cannot be opened.
  virtual bool ouvrir(const ReglagesPortSerie& r, std::string& raison) = 0;
  virtual void fermer() = 0;
  virtual bool ouverte() const = 0;
  // Queues bytes for sending; false when the line is closed or refuses them.
  virtual bool ecrire(const std::string& octets) = 0;
  // Takes every byte received so far.
  virtual std::string lire() = 0;
  // Called by the driver when bytes arrived (then lire() gives them).
  std::function<void()> sur_reception;
};

using PiloteSerie = std::function<std::unique_ptr<LigneSerie>()>;
// Installs the serial driver (an empty one removes it).
void installer_pilote_serie(PiloteSerie pilote);
bool pilote_serie_installe();

class PortSerie {
 public:
  PortSerie();
  ~PortSerie();
  PortSerie(const PortSerie&) = delete;
  PortSerie& operator=(const PortSerie&) = delete;

  ReglagesPortSerie reglages;
  // The received-characters event: the bytes just read. Set before opening.
  std::function<void(const std::string&)> sur_caracteres;

  // Opens the port with its settings; false (and the reason in derniere_erreur()) when
  // there is no driver or the port cannot be opened. An open port is closed first.
  bool ouvrir();
  // Closes the port when open; never raises.
  void fermer();
  bool ouvert() const;
  // Queues bytes on the open port; false when closed.
  bool ecrire(const std::string& octets);
  const std::string& derniere_erreur() const { return erreur_; }

 private:
  std::unique_ptr<LigneSerie> ligne_;
  std::string erreur_;
};

}  // namespace valdore
