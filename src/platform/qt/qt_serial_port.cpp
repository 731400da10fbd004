#include "platform/qt/qt_serial_port.h"

#include "platform/serial_port.h"

#include <QObject>
#include <QSerialPort>

#include <memory>

namespace valdore {

namespace {

class LigneSerieQt : public LigneSerie {
 public:
  bool ouvrir(const ReglagesPortSerie& r, std::string& raison) override {
    port_.close();
    port_.setPortName(QString::fromStdString(r.port));
    port_.setBaudRate(r.vitesse);
    port_.setDataBits(r.bits == 5   ? QSerialPort::Data5
                      : r.bits == 6 ? QSerialPort::Data6
                      : r.bits == 7 ? QSerialPort::Data7
                                    : QSerialPort::Data8);
    port_.setParity(r.parite == 'E'   ? QSerialPort::EvenParity
                    : r.parite == 'O' ? QSerialPort::OddParity
                    : r.parite == 'M' ? QSerialPort::MarkParity
                    : r.parite == 'S' ? QSerialPort::SpaceParity
                                      : QSerialPort::NoParity);
    port_.setStopBits(r.arrets == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(r.controle_materiel ? QSerialPort::HardwareControl
                         : r.xon_xoff        ? QSerialPort::SoftwareControl
                                             : QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
      raison = port_.errorString().toStdString();
      return false;
    }
    // A pseudo-terminal refuses the modem lines: that is no reason to refuse the port.
    port_.setDataTerminalReady(r.dtr);
    if (!r.controle_materiel) port_.setRequestToSend(r.rts);
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
      if (sur_reception) sur_reception();
    });
    return true;
  }
  void fermer() override {
    QObject::disconnect(&port_, &QSerialPort::readyRead, nullptr, nullptr);
    if (port_.isOpen()) port_.close();
  }
  bool ouverte() const override { return port_.isOpen(); }
  bool ecrire(const std::string& octets) override {
    if (!port_.isOpen()) return false;
    return port_.write(octets.data(), static_cast<qint64>(octets.size())) ==
           static_cast<qint64>(octets.size());
  }
  std::string lire() override {
    const QByteArray b = port_.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
  }

 private:
  QSerialPort port_;
};

}  // namespace

void installer_pilote_serie_qt() {
  installer_pilote_serie([] { return std::make_unique<LigneSerieQt>(); });
}

}  // namespace valdore
