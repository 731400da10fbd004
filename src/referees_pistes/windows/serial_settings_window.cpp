/*
 * Lets the user edit one set of serial port settings in a modal dialog and writes them back only
 * when it is accepted. The constructor lays out the controls and fills the lists once; regler then
 * loads the caller's settings, waits for the dialog to end and copies the fields back. List
 * positions are turned into values through the two tables below, so tables and lists must keep the
 * same order. The installer hands regler to the serial port code as a callback, and a single
 * shared window serves each call.
 */
#include "referees_pistes/windows/serial_settings_window.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/focus.h"
#include "referees_pistes/apparatus_frames.h"

#include <initializer_list>
#include <string>

namespace valdore {

namespace {
const int vitesses[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// Each letter stands at the position of its word in ComboParite: 'E' is at 1, as is "Even".
// Reordering one without the other would store the wrong parity.
const char parites[] = {'N', 'E', 'O', 'M', 'S'};
}  // namespace

TFicheReglagesPort::TFicheReglagesPort() : Fiche("TFicheReglagesPort") {
  fixer_taille(330, 250);
  // Five rows of 28 pixels take y from 10 to 150, where the check boxes start; an added row pushes
  // them down by itself.
  int y = 10;
  for (auto [l, c] : {std::pair<Etiquette*, Controle*>{&LabelPort, &EditPort},
                      {&LabelVitesse, &ComboVitesse},
                      {&LabelBits, &ComboBits},
                      {&LabelParite, &ComboParite},
                      {&LabelArrets, &ComboArrets}}) {
    l->fixer_position(10, y + 4);
    c->fixer_limites(120, y, 110, 23);
    ajouter(*l);
    ajouter(*c);
    y += 28;
  }
  CheckMateriel.fixer_limites(10, y, 150, 20);
  CheckXonXoff.fixer_limites(170, y, 150, 20);
  CheckDTR.fixer_limites(10, y + 24, 150, 20);
  CheckRTS.fixer_limites(170, y + 24, 150, 20);
  BtnOK.fixer_limites(240, 10, 80, 25);
  BtnAnnuler.fixer_limites(240, 40, 80, 25);
  BtnOK.fixer_defaut(true);
  BtnAnnuler.fixer_annulation(true);
  for (Controle* c : std::initializer_list<Controle*>{&CheckMateriel, &CheckXonXoff, &CheckDTR,
                                                      &CheckRTS, &BtnOK, &BtnAnnuler})
    ajouter(*c);
  for (int v : vitesses) ComboVitesse.ajouter_element(std::to_string(v));
  // The position in the list is the number of bits minus 5, which regler relies on in both
  // directions.
  for (int b = 5; b <= 8; ++b) ComboBits.ajouter_element(std::to_string(b));
  for (const char* p : {"None", "Even", "Odd", "Mark", "Space"}) ComboParite.ajouter_element(p);
  ComboArrets.ajouter_element("1");
  ComboArrets.ajouter_element("2");
  for (ListeDeroulante* c : {&ComboVitesse, &ComboBits, &ComboParite, &ComboArrets})
    c->fixer_liste_seule(true);
  BtnOK.sur_clic = [this] { BtnOKClick(); };
  BtnAnnuler.sur_clic = [this] { fixer_resultat_modal(resultats::annuler); };
}

void TFicheReglagesPort::BtnOKClick() {
  // A name made of spaces alone counts as empty. Returning without a modal result keeps the dialog
  // open.
  if (trim_espaces(EditPort.saisie()).empty()) {
    attention(texte("il_manque") + " : " + texte("port"));
    donner_focus(EditPort);
    return;
  }
  fixer_resultat_modal(resultats::ok);
}

bool TFicheReglagesPort::regler(ReglagesPortSerie& r) {
  fixer_legende(texte_maj("parametrage") + " " + r.port);
  LabelPort.fixer_legende(texte_maj("port"));
  LabelVitesse.fixer_legende("Baud rate");
  LabelBits.fixer_legende("Data bits");
  LabelParite.fixer_legende("Parity");
  LabelArrets.fixer_legende("Stop bits");
  CheckMateriel.fixer_legende("RTS/CTS flow");
  CheckXonXoff.fixer_legende("XON/XOFF");
  CheckDTR.fixer_legende("DTR");
  CheckRTS.fixer_legende("RTS");
  BtnOK.fixer_legende(texte_maj("OK"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  EditPort.fixer_saisie(r.port);
  // Position 3 is 9600, the fallback for a speed absent from the table: 57600 selects position 6,
  // while 14400 stays on 9600 and OK would then store 9600.
  ComboVitesse.fixer_indice(3);
  for (int k = 0; k < static_cast<int>(std::size(vitesses)); ++k)
    if (vitesses[k] == r.vitesse) ComboVitesse.fixer_indice(k);
  // 7 bits gives position 2; a value outside 5 to 8 falls back to position 3, that is 8 bits.
  ComboBits.fixer_indice(r.bits >= 5 && r.bits <= 8 ? r.bits - 5 : 3);
  ComboParite.fixer_indice(0);
  for (int k = 0; k < static_cast<int>(std::size(parites)); ++k)
    if (parites[k] == r.parite) ComboParite.fixer_indice(k);
  ComboArrets.fixer_indice(r.arrets == 2 ? 1 : 0);
  CheckMateriel.fixer_coche(r.controle_materiel);
  CheckXonXoff.fixer_coche(r.xon_xoff);
  CheckDTR.fixer_coche(r.dtr);
  CheckRTS.fixer_coche(r.rts);
  donner_focus(EditPort);
  // Up to here r has only been read, so any result other than OK leaves the caller's settings as
  // they were.
  if (montrer_modal() != resultats::ok) return false;
  r.port = trim_espaces(EditPort.saisie());
  // A negative position, meaning no selection, is raised to 0 so that the table is never read
  // before its start.
  r.vitesse = vitesses[std::max(0, ComboVitesse.indice())];
  r.bits = 5 + std::max(0, ComboBits.indice());
  r.parite = parites[std::max(0, ComboParite.indice())];
  r.arrets = ComboArrets.indice() == 1 ? 2 : 1;
  r.controle_materiel = CheckMateriel.coche();
  r.xon_xoff = CheckXonXoff.coche();
  r.dtr = CheckDTR.coche();
  r.rts = CheckRTS.coche();
  return true;
}

// Built at the first call and kept until the program ends, as nothing deletes it.
TFicheReglagesPort& fiche_reglages_port() {
  static TFicheReglagesPort* f = new TFicheReglagesPort;
  return *f;
}

void installer_dialogue_reglages_port_serie() {
  installer_dialogue_reglages_port(
      [](ReglagesPortSerie& r) { return fiche_reglages_port().regler(r); });
}

}  // namespace valdore
