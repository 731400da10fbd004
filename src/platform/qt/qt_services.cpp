#include "platform/qt/qt_services.h"

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/qt_udp.h"

namespace valdore {

void installer_mesureur_qt() {
  static MesureurTexteQt mesureur;
  installer_mesureur_texte(&mesureur);
}

void installer_services_qt() {
  installer_mesureur_qt();
  static LecteurImagesQt images;
  installer_lecteur_images(&images);
  // Large photos are decoded on a worker of their own.
  static DecodeurImagesQt decodeur;
  installer_decodeur_images(&decodeur);
  installer_ecran_qt();
  static HorlogeQt horloge_qt;
  static DialoguesQt dialogues_qt;
  static BureauQt bureau_qt;
  installer_horloge(&horloge_qt);
  installer_dialogues(&dialogues_qt);
  installer_bureau(&bureau_qt);
  installer_fenetres_qt();
  installer_popups_qt();
  installer_service_impression(&impression_qt());
  installer_pilote_serie_qt();
  installer_pilote_udp_qt();
}

}  // namespace valdore
