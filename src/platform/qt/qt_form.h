// The Qt binding of a form: shows a Fiche and its controls in real widgets and turns the
// user's actions into the same calls a test makes (Bouton::cliquer, ElementMenu::cliquer,
// GrilleTexte::selectionner_par_utilisateur, ...). Every widget follows its control through
// the change notifications, so window code never touches Qt.
//
// Controls map to widgets: panel to a painted QWidget, label to QLabel, button to
// QPushButton, memo to QPlainTextEdit, string grid to a QTableView on a QAbstractTableModel
// (no item per cell; the first fixed row and column are the view's headers), drawing area to
// a QWidget painted through CanevasQt; the main menu to the QMenuBar, pop-up menus to QMenu,
// items to QAction with their check marks, enabled and visible flags.
//
// Each widget and action gets the control's or item's name as its object name. When
// controls are added to or removed from a container, the widgets are rebuilt at the next turn
// of the event loop (or at once by synchroniser()).
#pragma once

#include <QDialog>
#include <QMainWindow>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;

namespace valdore {

class Controle;
class ElementMenu;
class Fiche;
class LiaisonFiche;

// A form shown as a main window (not modal).
class FenetreQt : public QMainWindow {
 public:
  explicit FenetreQt(Fiche& fiche, QWidget* parent = nullptr);
  ~FenetreQt() override;

  Fiche* fiche() const;
  void synchroniser();
  QWidget* widget_de(const Controle& c) const;
  QAction* action_de(const ElementMenu& e) const;
  QMenu* menu_de(const ElementMenu& e) const;  // the sub-menu of an item, or a pop-up

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<LiaisonFiche> liaison_;
};

// A form shown modally (what the Qt dialog service uses for Fiche::montrer_modal).
class DialogueFicheQt : public QDialog {
 public:
  explicit DialogueFicheQt(Fiche& fiche, QWidget* parent = nullptr);
  ~DialogueFicheQt() override;

  Fiche* fiche() const;
  void synchroniser();
  QWidget* widget_de(const Controle& c) const;
  QAction* action_de(const ElementMenu& e) const;
  // Runs the modal loop (timers keep running) and returns the form's modal result.
  int executer();
  // Hidden and shown again for a change of its frame, the modal loop goes on.
  void setVisible(bool visible) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Return with the focus on a control that leaves it (a radio button, a check box): the
  // form's default button, as Qt's own default button is forgotten once the focus has passed
  // over another button.
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;
  void moveEvent(QMoveEvent* e) override;

 private:
  std::unique_ptr<LiaisonFiche> liaison_;
  bool changement_cadre_ = false;
};

// The window service of the binding: a form shown that no window holds gets a FenetreQt of
// its own, kept until the form is destroyed. Installs it (installer_services_qt does).
void installer_fenetres_qt();
// Whether a window of the binding (main window or modal dialog) holds the form.
bool fiche_tenue(const Fiche& f);
// The window the service made for the form, or nullptr.
FenetreQt* fenetre_de_service(const Fiche& f);

}  // namespace valdore
