/*
 * Builds two modal windows and carries their answers to the rest of the program. In the parameters
 * window, values flow from the option and the main timer into the radio groups on activation, and
 * from the radio groups back through the click handlers, with garde_ deciding whether a click
 * counts. In the line chooser, choisir_dans_liste fills one shared window, shows it modally and
 * reads choisi afterwards, so the window must be refilled and choisi reset before every showing.
 */
#include "shell/application_parameters.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "lang/values.h"
#include "platform/dialogs.h"
#include "shell/main_timer.h"
#include "shell/main_window.h"

namespace valdore {

TFicheParamApp::TFicheParamApp() : Fiche("TFicheParamApp") {
  // The window's texts are fixed English texts, as on every installation.
  fixer_legende("Application parameters");
  fixer_centree(true);
  fixer_taille(380, 290);
  Panel3.fixer_alignement(Alignement::haut);
  Panel3.fixer_hauteur(130);
  Label3.fixer_legende("General speed");
  Label3.fixer_position(10, 8);
  Label4.fixer_legende("Slow");
  Label4.fixer_position(10, 60);
  Label5.fixer_legende("Fast ");
  Label5.fixer_position(300, 60);
  RadioVitesse.fixer_limites(60, 24, 230, 104);
  for (const char* n : {"1", "2", "3", "4", "5"}) RadioVitesse.ajouter_element(n);
  RadioVitesse.sur_clic = [this] { RadioVitesseClick(); };
  for (Controle* c : std::initializer_list<Controle*>{&Label3, &Label4, &Label5, &RadioVitesse})
    Panel3.ajouter(*c);
  Panel2.fixer_alignement(Alignement::client);
  Label2.fixer_legende("Getting data description from");
  Label2.fixer_position(10, 8);
  RadioSource.fixer_limites(10, 28, 300, 60);
  RadioSource.ajouter_element("the application");
  RadioSource.ajouter_element("a SchemaXX.ptt file");
  RadioSource.sur_clic = [this] { RadioSourceClick(); };
  BtnFermer.fixer_legende("OK");
  BtnFermer.fixer_position(290, 110);
  BtnFermer.resultat_modal = resultats::ok;
  BtnFermer.fixer_defaut(true);
  for (Controle* c : std::initializer_list<Controle*>{&Label2, &RadioSource, &BtnFermer})
    Panel2.ajouter(*c);
  ajouter(Panel3);
  ajouter(Panel2);
  sur_activation = [this] { FormActivate(); };
  sur_fermeture = [this] { FormClose(); };
}

void TFicheParamApp::FormActivate() {
  // While garde_ is false both click handlers return at once, so a handler run by the two
  // fixer_indice calls below cannot write the values just read back to the timer or the option.
  garde_ = false;
  RadioSource.fixer_indice(option_descri_from_app() ? 0 : 1);
  // Speeds count from 1 and radio indices from 0: speed 3 selects index 2. Without a main window
  // there is no timer, and -1 leaves no button selected.
  RadioVitesse.fixer_indice(minuterie() ? minuterie()->vitesse() - 1 : -1);
  garde_ = true;
}

MinuteriePrincipale* TFicheParamApp::minuterie() const {
  TFicheAppli* f = fiche_appli();
  return f ? &f->minuterie() : nullptr;
}

void TFicheParamApp::FormClose() { enregistrer_options(); }

void TFicheParamApp::RadioVitesseClick() {
  if (!garde_) return;
  const int n = RadioVitesse.indice() + 1;
  // With no button selected the index is -1, so n is 0 and the timer is left alone; indices 0 to 4
  // give the speeds 1 to 5.
  if (n >= 1 && n <= 5 && minuterie()) minuterie()->regler_vitesse_timer(n);
}

void TFicheParamApp::RadioSourceClick() {
  if (!garde_) return;
  // The option is stored as a symbol, not a C++ bool. Any index other than 0, including -1, stores
  // "faux".
  fixer_option("descri_from_app",
               RadioSource.indice() == 0 ? static_cast<Alo*>(sym_vrai()) : StrToSym("faux"));
}

// Loading and saving are called here directly as well as being attached to the window's events.
// Both bear repetition: the first reads the current state again, the second writes the options
// again.
void TFicheParamApp::montrer_parametres() {
  FormActivate();
  montrer_modal();
  FormClose();
}

// ---- the pick-one-line dialog ----

TFicheChoixListBox::TFicheChoixListBox() : Fiche("TFicheChoixListBox") {
  fixer_centree(true);
  fixer_taille(560, 420);
  PanelHaut.fixer_alignement(Alignement::haut);
  PanelHaut.fixer_hauteur(40);
  PanelHaut.fixer_couleur(couleurs::rouge);
  Police gras;
  gras.gras = true;
  LabelTitre.fixer_police(gras);
  LabelTitre.fixer_position(10, 10);
  PanelHaut.ajouter(LabelTitre);
  Panel1.fixer_alignement(Alignement::bas);
  Panel1.fixer_hauteur(40);
  Panel1.fixer_couleur(couleurs::rouge);
  btnOk.fixer_position(370, 8);
  btnOk.fixer_defaut(true);
  btnOk.sur_clic = [this] { btnOkClick(); };
  BtnCancel.fixer_position(460, 8);
  BtnCancel.fixer_annulation(true);
  BtnCancel.sur_clic = [this] { BtnCancelClick(); };
  Panel1.ajouter(btnOk);
  Panel1.ajouter(BtnCancel);
  ListBoxChoix.fixer_alignement(Alignement::client);
  ListBoxChoix.fixer_chasse_fixe(true);
  Police fixe;
  fixe.famille = "Courier New";
  fixe.taille = 9;  // 12 pixels
  ListBoxChoix.fixer_police(fixe);
  ajouter(PanelHaut);
  ajouter(Panel1);
  ajouter(ListBoxChoix);
}

void TFicheChoixListBox::btnOkClick() {
  // The index is kept before the modal result is set, for choisir_dans_liste to read once the
  // window has closed. Cancelling leaves choisi untouched.
  choisi = ListBoxChoix.indice();
  fixer_resultat_modal(resultats::ok);
}

void TFicheChoixListBox::BtnCancelClick() { fixer_resultat_modal(resultats::annuler); }

// The window is built at the first call and then reused, so its lines and its last choice survive
// from one showing to the next.
TFicheChoixListBox& fiche_choix_liste() {
  static TFicheChoixListBox f;
  return f;
}

// For example " A1 >> Lyon " gives "A1" padded to 30 characters, two blanks, then "Lyon" in column
// 33. Only the first ">>" divides the line; a later one stays in the second part.
std::string ligne_choix(const std::string& ligne) {
  const std::string l = trim_espaces(ligne);
  const size_t p = l.find(">>");
  if (p == std::string::npos) return l;
  return cadrer_gauche(trim_espaces(l.substr(0, p)), 30) + "  " + trim_espaces(l.substr(p + 2));
}

int choisir_dans_liste(const std::string& titre, const std::string& lignes) {
  TFicheChoixListBox& f = fiche_choix_liste();
  f.fixer_legende("Valdore");
  f.LabelTitre.fixer_legende(titre);
  f.BtnCancel.fixer_legende(texte("annuler"));
  f.btnOk.fixer_legende(texte("ok"));
  f.ListBoxChoix.vider();
  if (!lignes.empty()) {
    size_t debut = 0;
    while (true) {
      // With "ab\rcd", the first pass finds fin = 2, takes "ab" and moves debut to 3; the second
      // finds no CR, takes "cd" and stops. A trailing CR therefore adds a last, empty line, which
      // keeps the numbering in step with the caller's text.
      const size_t fin = lignes.find('\r', debut);
      f.ListBoxChoix.ajouter(ligne_choix(
          lignes.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut)));
      if (fin == std::string::npos) break;
      debut = fin + 1;
    }
  }
  f.ListBoxChoix.fixer_indice(f.ListBoxChoix.nombre() > 0 ? 0 : -1);
  // Without this reset, cancelling would return the line chosen at the previous showing. From -1
  // the result is 0, while index 0 gives 1.
  f.choisi = -1;
  f.montrer_modal();
  return f.choisi + 1;
}

}  // namespace valdore
