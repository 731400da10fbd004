/*
 * Holds small windows of the display program: a language choice, a message console, a panel of web
 * labels and the port settings. Each lays out its controls in its constructor. The console and the
 * port window reach the rest of the program through a pointer or callbacks, which are tested
 * before use, so they can be left unset.
 */
#include "piste_display/piste_display_forms.h"

#include "display_support/display_dialogs.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/os.h"

namespace valdore::lumora {

using namespace affichage;  // the display programs' dialogs

TFicheLangue::TFicheLangue() : Fiche("TFicheLangue") {
  fixer_legende("Lumora");
  fixer_couleur(0xFFFF00);
  fixer_centree(true);
  fixer_limites(0, 0, 300, 330);
  Label1.fixer_legende("LANGUE - LANGUAGE");
  Label1.fixer_limites(20, 10, 250, 20);
  RGLangues.fixer_limites(20, 36, 250, 220);
  // The order must match the table in fichier_de, which is indexed by the selected entry.
  // "Français" is split in two literals because the "a" after \xE7 is a hexadecimal digit and
  // would be read as part of the escape.
  for (const char* l :
       {"/ Chinese", "English / English", "Espa\xF1ol / Spanish",
        "Fran\xE7"
        "ais / French",
        "Deutsh / German", "Magyar / Hungarian", "Italiano / Italian", "Portugu\xEAs / Portuguese"})
    RGLangues.ajouter_element(l);
  BtnOk.fixer_legende("Ok");
  BtnOk.fixer_limites(20, 266, 100, 26);
  BtnOk.sur_clic = [this] {
    // Without a selection fichier_de returns null and fichier_choisi keeps its earlier value, yet
    // the window still closes with Ok.
    if (const char* f = fichier_de(RGLangues.indice())) fichier_choisi = f;
    fixer_resultat_modal(resultats::ok);
  };
  BtnAnnuler.fixer_legende("Annuler");
  BtnAnnuler.fixer_limites(170, 266, 100, 26);
  BtnAnnuler.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &RGLangues, &BtnOk, &BtnAnnuler})
    ajouter(*c);
}

// Entry 3 gives "textes_fra.txt"; an index outside 0 to 7 gives null. The table is static, so the
// pointer stays valid for the caller.
const char* TFicheLangue::fichier_de(int item) {
  static const char* const fichiers[] = {"textes_cn.txt",  "textes_eng.txt", "textes_esp.txt",
                                         "textes_fra.txt", "textes_ger.txt", "textes_hun.txt",
                                         "textes_ita.txt", "textes_por.txt"};
  return item >= 0 && item < 8 ? fichiers[item] : nullptr;
}

TConsole::TConsole() : Fiche("TConsole") {
  fixer_legende("Lumora console");
  fixer_limites(60, 60, 600, 400);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.fixer_hauteur(32);
  ajouter(Panel1);
  Button1.fixer_legende("Effacer");
  Button1.fixer_limites(4, 4, 80, 24);
  Button1.sur_clic = [this] { Memo1.vider(); };
  Panel1.ajouter(Button1);
  Memo1.fixer_alignement(Alignement::client);
  Memo1.fixer_lecture_seule(true);
  ajouter(Memo1);
  sur_fermeture = [this] {
    // Switches the messages off at their source; otherwise the next call to Ajouter would show the
    // window again.
    if (montrer_messages) *montrer_messages = false;
  };
}

// Drops the text when messages are off, and otherwise brings the console to the front for each
// one.
void TConsole::Ajouter(const std::string& texte) {
  if (!montrer_messages || !*montrer_messages) return;
  std::vector<std::string> l = Memo1.lignes();
  // Keeps the console at 100 lines or fewer: at 100, the two oldest go and the new one makes 99,
  // so the next message needs no trimming.
  if (l.size() >= 100) l.erase(l.begin(), l.begin() + 2);
  l.push_back(texte);
  Memo1.fixer_lignes(std::move(l));
  montrer();
  amener_devant();
}

TFicheInfoWeb::TFicheInfoWeb() : Fiche("TFicheInfoWeb") {
  fixer_limites(100, 100, 420, 190);
  int y = 12;
  for (Etiquette* l : {&Label1, &Label2, &Label3, &Label4, &Label5}) {
    l->fixer_limites(16, y, 380, 20);
    ajouter(*l);
    y += 32;
  }
}

TFicheConfig::TFicheConfig() : Fiche("TFicheConfig") {
  fixer_limites(120, 120, 380, 190);
  LabelNom.fixer_limites(16, 12, 340, 20);
  LabelIP.fixer_limites(16, 40, 340, 20);
  LabelPort.fixer_limites(16, 72, 60, 20);
  EditPort.fixer_limites(80, 68, 100, 24);
  Button1.fixer_limites(200, 68, 120, 26);
  Button1.sur_clic = [this] { Button1Click(); };
  BtnOK.fixer_visible(false);
  BtnOK.sur_clic = [this] { fermer(); };
  for (Controle* c : std::initializer_list<Controle*>{&LabelNom, &LabelIP, &LabelPort, &EditPort,
                                                      &Button1, &BtnOK})
    ajouter(*c);
  // Texts and port are filled in at activation rather than construction, so they follow the
  // current language and port.
  sur_activation = [this] { FormActivate(); };
}

// Puts the field back to its locked state with the port in use, dropping anything typed but not
// applied. Without a port callback it shows -1.
void TFicheConfig::FormActivate() {
  fixer_legende(texte_2("config"));
  LabelNom.fixer_legende(texte_2("cet_ordi_est") + ": " + nom_ordinateur());
  LabelIP.fixer_legende("IP: " + texte_adresses_locales());
  LabelPort.fixer_legende("Port:");
  EditPort.fixer_saisie(std::to_string(port ? port() : -1));
  EditPort.fixer_lecture_seule(true);
  EditPort.fixer_couleur(0xC0C0C0);
  Button1.fixer_legende(texte_maj_2("modifier"));
}

// One button serves two steps, with the field's read-only flag as the state: the first click
// unlocks the field and renames the button, the next one checks and applies the number.
void TFicheConfig::Button1Click() {
  if (EditPort.lecture_seule()) {
    EditPort.fixer_lecture_seule(false);
    EditPort.fixer_couleur(0xFFFFFF);
    Button1.fixer_legende(texte_maj_2("appliquer"));
    return;
  }
  const std::string t = trim_espaces_2(EditPort.saisie());
  // Allowing only one to five digits keeps std::stoi from throwing, as the largest value it can
  // meet is 99999.
  if (t.empty() || !que_des_chiffres_2(t) || t.size() > 5) {
    information_2(texte_2("port_incorrect"));
    return;
  }
  const int p = std::stoi(t);
  // The port already in use is not opened again; the field stays editable and no message appears.
  if (port && p == port()) return;
  // A refusal, or no ouvrir callback, leaves the window open and the field unlocked for another
  // try. apres_changement is called after success and failure alike.
  if (ouvrir && ouvrir(p)) {
    EditPort.fixer_lecture_seule(true);
    EditPort.fixer_couleur(0xC0C0C0);
    Button1.fixer_legende(texte_maj_2("modifier"));
    information_2(texte_maj_2("port_active") + " " + std::to_string(p));
    if (apres_changement) apres_changement();
    fermer();
  } else {
    information_2(texte_maj_2("port_non_active") + " " + std::to_string(p));
    if (apres_changement) apres_changement();
  }
}

}  // namespace valdore::lumora
