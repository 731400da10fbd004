/*
 * Answers the program's dialog requests with modal Qt dialogs. A request is converted to Qt's
 * types on the way in and the result converted back on the way out, so callers handle none of Qt.
 * Cancelling an input, choice, file, font or colour dialog gives nullopt, whereas a message box
 * answers with its Escape button and a form normally with resultats::annuler.
 */
#include "platform/qt/qt_dialogs.h"

#include "platform/code_page.h"
#include "platform/os.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_lifetime.h"
#include "platform/qt/qt_texts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace valdore {

namespace {

QWidget* parent_actif() { return parent_de_dialogue(); }

// The cases give distinct values, which lets message find the clicked button again by comparing. A
// new BoutonDialogue needs a value of its own here.
QMessageBox::StandardButton bouton_qt(BoutonDialogue b) {
  switch (b) {
    case BoutonDialogue::ok:
      return QMessageBox::Ok;
    case BoutonDialogue::annuler:
      return QMessageBox::Cancel;
    case BoutonDialogue::abandonner:
      return QMessageBox::Abort;
    case BoutonDialogue::reessayer:
      return QMessageBox::Retry;
    case BoutonDialogue::ignorer:
      return QMessageBox::Ignore;
    case BoutonDialogue::oui:
      return QMessageBox::Yes;
    case BoutonDialogue::non:
      return QMessageBox::No;
    case BoutonDialogue::tous:
      return QMessageBox::YesToAll;
  }
  return QMessageBox::Ok;
}

QString chemin_qt(const std::string& chemin) {
  return QString::fromStdString(chemin_systeme(chemin).string());
}

}  // namespace

// Entries are joined with ;; and patterns with a space: "Text|*.txt;*.csv|All|*.*" becomes "Text
// (*.txt *.csv);;All (*.*)". An empty result leaves the dialog unfiltered.
std::string filtre_qt(const std::string& filtre) {
  std::string r;
  for (const auto& [libelle, motifs] : filtres_fichier(filtre)) {
    if (!r.empty()) r += ";;";
    r += libelle + " (";
    for (size_t i = 0; i < motifs.size(); ++i) r += (i ? " " : "") + motifs[i];
    r += ")";
  }
  return r;
}

DialoguesQt::~DialoguesQt() {
  // Another service may have been installed meanwhile; it must not be removed along with this one.
  if (&dialogues() == this) installer_dialogues(nullptr);
}

BoutonDialogue DialoguesQt::message(const DemandeMessage& d) {
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  switch (d.genre) {
    case GenreMessage::information:
      icone = QMessageBox::Information;
      break;
    case GenreMessage::attention:
      icone = QMessageBox::Warning;
      break;
    case GenreMessage::erreur:
      icone = QMessageBox::Critical;
      break;
    case GenreMessage::question:
      icone = QMessageBox::Question;
      break;
    case GenreMessage::aucun:
      break;
  }
  QMessageBox boite(icone, vers_qstring(d.titre), vers_qstring_lignes(d.texte),
                    QMessageBox::NoButton, parent_actif());
  // A request without buttons gets OK.
  std::vector<BoutonDialogue> boutons =
      d.boutons.empty() ? std::vector<BoutonDialogue>{BoutonDialogue::ok} : d.boutons;
  // The first button stands in when the requested default is not in the list: oui and non with a
  // default of ok give oui.
  BoutonDialogue defaut = boutons.front();
  for (BoutonDialogue b : boutons)
    if (b == d.defaut) defaut = b;
  for (BoutonDialogue b : boutons) {
    QPushButton* p = boite.addButton(bouton_qt(b));
    if (b == defaut) boite.setDefaultButton(p);
  }
  // Escape: cancel when there is such a button, else no, else the default button.
  BoutonDialogue echap = defaut;
  // The last match wins, so annuler comes after non: oui, non, annuler gives annuler; oui, non
  // gives non; ok alone keeps the default.
  for (BoutonDialogue b : {BoutonDialogue::non, BoutonDialogue::annuler})
    for (BoutonDialogue x : boutons)
      if (x == b) echap = b;
  boite.setEscapeButton(bouton_qt(echap));
  boite.exec();
  // The answer is read from the button clicked and matched against the request's own list; without
  // a match it is the Escape button.
  const QMessageBox::StandardButton choisi = boite.standardButton(boite.clickedButton());
  for (BoutonDialogue b : boutons)
    if (bouton_qt(b) == choisi) return b;
  return echap;
}

std::optional<std::string> DialoguesQt::saisir(const DemandeSaisie& d) {
  bool ok = false;
  const QString t = QInputDialog::getText(
      parent_actif(), vers_qstring(d.titre), vers_qstring_lignes(d.invite),
      d.masque ? QLineEdit::Password : QLineEdit::Normal, vers_qstring(d.texte_initial), &ok);
  // ok tells a cancelled dialog from an accepted empty text, which is returned as an empty string.
  if (!ok) return std::nullopt;
  return depuis_qstring(t);
}

std::optional<int> DialoguesQt::choisir(const DemandeChoix& d) {
  if (d.elements.empty()) return std::nullopt;
  QStringList elements;
  for (const auto& e : d.elements) elements << vers_qstring(e);
  bool ok = false;
  // A preselection outside the list falls back to the first element: with three elements, 3 or -1
  // gives 0.
  const int courant = d.preselection >= 0 && d.preselection < elements.size() ? d.preselection : 0;
  // The false argument makes the list read-only, so an accepted text is one of the elements and
  // can be looked up by value.
  const QString t =
      QInputDialog::getItem(parent_actif(), vers_qstring(d.titre), vers_qstring_lignes(d.invite),
                            elements, courant, false, &ok);
  if (!ok) return std::nullopt;
  const int i = static_cast<int>(elements.indexOf(t));
  if (i < 0) return std::nullopt;
  return i;
}

std::optional<std::string> DialoguesQt::fichier(const DemandeFichier& d) {
  QString depart = chemin_qt(d.dossier_initial);
  // A suggested name is joined to the starting folder, so the dialog opens with it filled in. The
  // folder chooser below uses the folder alone.
  if (!d.nom_initial.empty()) depart = chemin_qt(joindre_chemin(d.dossier_initial, d.nom_initial));
  const QString filtre = vers_qstring(filtre_qt(d.filtre));
  QString r;
  switch (d.genre) {
    case GenreFichier::ouvrir:
      r = QFileDialog::getOpenFileName(parent_actif(), vers_qstring(d.titre), depart, filtre);
      break;
    case GenreFichier::enregistrer:
      r = QFileDialog::getSaveFileName(parent_actif(), vers_qstring(d.titre), depart, filtre);
      break;
    case GenreFichier::dossier:
      r = QFileDialog::getExistingDirectory(parent_actif(), vers_qstring(d.titre),
                                            chemin_qt(d.dossier_initial));
      break;
  }
  // Qt returns an empty string when the user cancels.
  if (r.isEmpty()) return std::nullopt;
  std::string chemin = depuis_utf8(r.toStdString());
  // The default extension is given without its dot and is added when the name has none: with txt,
  // "rapport" becomes "rapport.txt" and "rapport.csv" stays.
  if (d.genre == GenreFichier::enregistrer && !d.extension_defaut.empty() &&
      nom_de(chemin).find('.') == std::string::npos)
    chemin += "." + d.extension_defaut;
  return chemin;
}

std::optional<Police> DialoguesQt::police(const DemandePolice& d) {
  bool ok = false;
  const QFont f =
      QFontDialog::getFont(&ok, vers_qfont(d.police), parent_actif(), vers_qstring(d.titre));
  if (!ok) return std::nullopt;
  Police p = d.police;  // the colour stays the one offered
  p.famille = depuis_qstring(f.family());
  // pointSizeF is -1 for a font sized in pixels; the size offered is then kept.
  p.taille = f.pointSizeF() > 0 ? f.pointSizeF() : p.taille;
  p.gras = f.bold();
  p.italique = f.italic();
  p.souligne = f.underline();
  p.barre = f.strikeOut();
  return p;
}

std::optional<Couleur> DialoguesQt::couleur(const DemandeCouleur& d) {
  const QColor depart(rouge_de(d.couleur), vert_de(d.couleur), bleu_de(d.couleur));
  const QColor c = QColorDialog::getColor(depart, parent_actif(), vers_qstring(d.titre));
  // An invalid colour is how Qt reports a cancelled dialog.
  if (!c.isValid()) return std::nullopt;
  return couleur_rvb(c.red(), c.green(), c.blue());
}

int DialoguesQt::montrer_fiche(Fiche& f) {
  // The dialog lives for this call alone. If the form is destroyed while shown, its binding ends
  // the modal loop with resultats::annuler.
  DialogueFicheQt d(f, parent_actif());
  const int r = d.executer();
  return r;
}

}  // namespace valdore
