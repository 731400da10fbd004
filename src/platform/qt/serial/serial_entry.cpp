/*
 * Runs serial lines over QSerialPort behind a table of plain functions, which a loader reaches
 * through the two C entries at the end. A line comes from creer, is set up and opened by ouvrir,
 * and ends with detruire. The functions use the line they are given without a null test, so the
 * caller must hold a live one.
 */
#include "platform/qt/serial_module.h"

#include <QObject>
#include <QSerialPort>

namespace valdore {

struct LigneModuleSerie {
  QSerialPort port;
};

namespace {

LigneModuleSerie* creer(void (*recu)(void*), void* contexte) {
  auto* l = new LigneModuleSerie;
  // The port is also the connection's context, so the connection ends with the line; contexte must
  // stay valid until then.
  QObject::connect(&l->port, &QSerialPort::readyRead, &l->port, [recu, contexte] {
    if (recu) recu(contexte);
  });
  return l;
}

void detruire(LigneModuleSerie* l) { delete l; }

bool ouvrir(LigneModuleSerie* l, const ReglagesPortSerie& r, std::string& raison) {
  QSerialPort& port = l->port;
  // Closing first lets an open line be opened again with other settings.
  port.close();
  port.setPortName(QString::fromStdString(r.port));
  port.setBaudRate(r.vitesse);
  // A count other than 5, 6 or 7 gives 8 data bits.
  port.setDataBits(r.bits == 5   ? QSerialPort::Data5
                   : r.bits == 6 ? QSerialPort::Data6
                   : r.bits == 7 ? QSerialPort::Data7
                                 : QSerialPort::Data8);
  port.setParity(r.parite == 'E'   ? QSerialPort::EvenParity
                 : r.parite == 'O' ? QSerialPort::OddParity
                 : r.parite == 'M' ? QSerialPort::MarkParity
                 : r.parite == 'S' ? QSerialPort::SpaceParity
                                   : QSerialPort::NoParity);
  port.setStopBits(r.arrets == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  // Hardware control wins when both flags are set.
  port.setFlowControl(r.controle_materiel ? QSerialPort::HardwareControl
                      : r.xon_xoff        ? QSerialPort::SoftwareControl
                                          : QSerialPort::NoFlowControl);
  if (!port.open(QIODevice::ReadWrite)) {
    raison = port.errorString().toStdString();
    return false;
  }
  // A pseudo-terminal refuses the modem lines: that is no reason to refuse the port.
  port.setDataTerminalReady(r.dtr);
  // Under hardware control the driver handles RTS, and Qt refuses to set it by hand.
  if (!r.controle_materiel) port.setRequestToSend(r.rts);
  return true;
}

void fermer(LigneModuleSerie* l) {
  if (l->port.isOpen()) l->port.close();
}

bool ouverte(const LigneModuleSerie* l) { return l->port.isOpen(); }

// True means that Qt accepted all the bytes into its buffer, not that they have left the port.
bool ecrire(LigneModuleSerie* l, const std::string& octets) {
  if (!l->port.isOpen()) return false;
  return l->port.write(octets.data(), static_cast<qint64>(octets.size())) ==
         static_cast<qint64>(octets.size());
}

std::string lire(LigneModuleSerie* l) {
  const QByteArray b = l->port.readAll();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The initialisers are positional: their order must follow the fields of FonctionsModuleSerie.
const FonctionsModuleSerie FONCTIONS{creer, detruire, ouvrir, fermer, ouverte, ecrire, lire};

}  // namespace
}  // namespace valdore

extern "C" {

__attribute__((visibility("default"))) int valdore_version_module_serie() {
  return valdore::VERSION_MODULE_SERIE;
}

__attribute__((visibility("default"))) const valdore::FonctionsModuleSerie*
valdore_fonctions_serie() {
  return &valdore::FONCTIONS;
}
}
