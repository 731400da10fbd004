// Typed edit fields: one family of single-line edit controls for every typed value of the
// object language (an integer, a decimal, a date, a time of day, a text, a symbol, a
// password, a value of an enumerated type, a reference to an entity). Each control filters
// the keys typed into it by its type and by the `style` of its field, and turns its text
// back into a value (`resultat`). A factory builds the right control from a field
// description of the data dictionary; the entry form lays one out per field, the dialogs
// and other windows create bare ones.
//
// The key filters are made for French keyboards: the unshifted characters of the digit row,
// "à&é\"'(-è_ç", stand for the digits 0 to 9. Keys reach the filters as characters of the
// program's code page (platform/edit_box.h).
#pragma once

#include "base/errors.h"
#include "lang/values.h"
#include "platform/combo_box.h"
#include "platform/edit_box.h"
#include "platform/form.h"

#include <memory>
#include <string>

namespace valdore {

class Etiquette;
class ElementMenu;
class Panneau;
class Tedit_enumere;

// A text that does not convert to the value of its control (an integer out of range, a lone
// "."): raised by resultat and by the dialogs that convert texts back to numbers.
class erreur_conversion : public erreur_gene {
 public:
  using erreur_gene::erreur_gene;
};

// The digit row of French keyboards, standing for 0 to 9 in that order.
inline constexpr const char* RANGEE_CHIFFRES = "\xE0&\xE9\"'(-\xE8_\xE7";
// The characters allowed in a password besides letters and digits.
inline constexpr const char* SIGNES_MOT_DE_PASSE = "@*-_,.<>/#+=?!;$";

// The base of the forms that host typed edit fields (the entry form derives from it).
class TformSais : public Fiche {
 public:
  explicit TformSais(std::string nom) : Fiche(std::move(nom)) {}

  // Each may be absent (nullptr); the form does not own them.
  Etiquette* barre_etat = nullptr;  // the status line
  Panneau* panneau_affiliation = nullptr;
  Panneau* panneau_mot_de_passe = nullptr;
  ElementMenu* element_affiliation = nullptr;
  Alo* entite = nullptr;                 // the entity being edited
  Alo* classe = nullptr;                 // its class symbol
  Alo* champs = nullptr;                 // the list of field names shown
  class Tedit1* premier_edit = nullptr;  // the first editable control
  Controle* controle_courant = nullptr;  // the control last entered

  // The check that runs when the focus leaves a control; nothing here.
  virtual void verif_der_edit() {}

  // What the entry form adds for its status field: whether this form is the entry form,
  // the status change run by a key or a double click on the status control (its result text,
  // empty for none), and the summary of the entity's situation shown on entering it.
  virtual bool est_formulaire_saisie() const { return false; }
  virtual std::string changer_statut(Tedit_enumere& edit) { return std::string(); }
  virtual std::string resume_situation() { return std::string(); }

  // The status line's text (nothing without a status line).
  void afficher_etat(const std::string& texte);
};

// The base class of the typed edit fields.
class Tedit1 : public ZoneSaisie, public Etranger {
 public:
  explicit Tedit1(std::string nom = "Tedit1");
  ~Tedit1() override;

  // The field description that the control edits (an object of the data dictionary), or nil
  // for a bare control. Counted while the control holds it.
  Alo* info_champ() const { return info_champ_; }
  void fixer_info_champ(Alo* description);
  // The entity chosen for an entity field (nil otherwise); the entry form writes it.
  Alo* valeur = nullptr;
  // The form that owns the control.
  Fiche* fiche = nullptr;
  // The text the entry form put into the control when it filled the form.
  std::string texte_initial;
  // The control that receives the focus as soon as one key is accepted (none by default).
  ZoneSaisie* suivant = nullptr;

  // The key filter: may change the typed character, or set it to 0 to refuse it. Here: the
  // base filter by the field's style.
  virtual void controle(char& touche);
  // The value of the text. The base class has none: raises the program error "resultat".
  virtual Alo* resultat();

  // Back to the field's default text; valeur becomes nil.
  virtual void effacer();
  // Entering the control: the form's current control, its panels and status line.
  void mes();
  // After a filter: moves the focus on to the next control when the key was accepted.
  void auSuivant(char touche);

  // The field's type and style (nil for a bare control or when the field has none).
  Alo* type_champ() const;
  Alo* style_champ() const;
  // Whether the field is saisie_bloquee.
  bool saisie_bloquee() const;
  // The form as a TformSais, or nullptr.
  TformSais* formulaire() const;

 private:
  Alo* info_champ_ = nullptr;
};

class Tedit_entier : public Tedit1 {
 public:
  Tedit_entier() : Tedit1("Tedit_entier") {}
  void controle(char& touche) override;
  Alo* resultat() override;
};

class Tedit_decimal : public Tedit1 {
 public:
  Tedit_decimal() : Tedit1("Tedit_decimal") {}
  void controle(char& touche) override;
  Alo* resultat() override;
};

class Tedit_date : public Tedit1 {
 public:
  Tedit_date() : Tedit1("Tedit_date") {}
  void controle(char& touche) override;
  Alo* resultat() override;
};

class Tedit_moment : public Tedit1 {
 public:
  Tedit_moment() : Tedit1("Tedit_moment") {}
  void controle(char& touche) override;
  Alo* resultat() override;
};

class Tedit_chaine : public Tedit1 {
 public:
  Tedit_chaine() : Tedit1("Tedit_chaine") {}
  Alo* resultat() override;

 protected:
  explicit Tedit_chaine(std::string nom) : Tedit1(std::move(nom)) {}
};

class Tedit_symbole : public Tedit_chaine {
 public:
  Tedit_symbole() : Tedit_chaine("Tedit_symbole") {}
  Alo* resultat() override;
};

class Tedit_alphanum : public Tedit1 {
 public:
  Tedit_alphanum() : Tedit1("Tedit_alphanum") {}
  void controle(char& touche) override;
  Alo* resultat() override;
};

class Tedit_pass : public Tedit1 {
 public:
  Tedit_pass() : Tedit1("Tedit_pass") {}
  void controle(char& touche) override;
  Alo* resultat() override;
};

class Tedit_pass_affi : public Tedit1 {
 public:
  Tedit_pass_affi();
  void controle(char& touche) override;
  Alo* resultat() override;
  void dblclique();
};

class Tedit_enumere : public Tedit1 {
 public:
  Tedit_enumere() : Tedit1("Tedit_enumere") {}
  void controle(char& touche) override;
  Alo* resultat() override;
  void effacer() override;
  void dblclique();
  // The letter of the value shown, or empty (nil).
  std::string lalettre;
  // The entries stored in the field description under `enumere` (nil when none).
  Alo* entrees() const;

 private:
  // Steps 1 and 2 shared by a key and a double click: true when they handled it.
  bool bloque_ou_statut();
};

class Tedit_entite : public Tedit1 {
 public:
  Tedit_entite() : Tedit1("Tedit_entite") {}
  Alo* resultat() override;
};

// The drop-down list that replaces the letter control of an enumerated field when the
// option avecboitechoix is on.
class TComboBox1 : public ListeDeroulante, public Etranger {
 public:
  TComboBox1() : ListeDeroulante("TComboBox1") {}
  Fiche* fiche = nullptr;
  void comboEnter();
};

// ---- factory ----

// The control of a field description: the kind chosen by the field's type (and by the
// option avecboitechoix for enumerated fields), its filters, width and handlers bound,
// owned by the caller. `fiche` is the hosting form.
std::unique_ptr<Controle> creer_edit_champ(Alo* description, TformSais& fiche);

// Bare controls for other windows: `fiche` set, key event bound to the control's own
// filter, no field description.
std::unique_ptr<Tedit_entier> creer_edit_entier(Fiche* fiche);
std::unique_ptr<Tedit_alphanum> creer_edit_alphanum(Fiche* fiche);
std::unique_ptr<Tedit_pass> creer_edit_pass(Fiche* fiche);
std::unique_ptr<Tedit_chaine> creer_edit_chaine(Fiche* fiche);
std::unique_ptr<Tedit_date> creer_edit_date(Fiche* fiche);
std::unique_ptr<Tedit_moment> creer_edit_moment(Fiche* fiche);

// ---- helpers ----

// The digit-row mapping: a backspace is left alone; a key of the allowed characters is left
// alone; a key at position i of the mapped characters becomes the allowed character at
// position i; any other key becomes 0.
void touche_chiffre(const std::string& permis, const std::string& remplaces, char& touche);

// The first character of the text not among the used ones (case counts); else the first of
// "z" down to "a" not used; else a blank.
char lettre_libre(const std::string& texte, const std::string& utilises);

// Builds the entries (letter, value, display text) of an enumerated type for a field and
// stores them in the field description under `enumere`.
void preparer_enumere(Alo* type, Alo* description, Fiche* fiche);
// The entry whose letter matches (both lower-cased, accents removed), or nil.
Alo* chercher_lettre_enumere(const std::string& lettre, Alo* entrees);
// The entry whose display text matches the text ignoring case, or nil.
Alo* chercher_texte_enumere(const std::string& texte, Alo* entrees);
// The entry whose value's display text matches the value's ignoring case, or nil.
Alo* chercher_valeur_enumere(Alo* valeur, Alo* entrees);

// The integer of a text as the dialogs read it: an optional "-" and digits, in 32 bits;
// raises erreur_conversion otherwise (the empty text included).
int32_t texte_en_entier(const std::string& texte);

}  // namespace valdore
