// The entry form, TFicheSaisie: one generic window that edits one record of any class of
// the data dictionary (a fencer, a team, a referee, a club, the competition's parameters,
// the formula). It is built at run time from the class description: one label and one typed
// edit field per shown field, in the order of the field list; navigation among the rows of
// the owning table window; import from the table's reserve; the choice of affiliations
// (club, league, nation) from the competition or the federation's context list; a guarded
// change of a competitor's status; and the checks of required fields and of the French
// federation's club and licence numbers.
//
// Storing is all or nothing: every typed text is converted first, and a text that does not
// convert names its field, keeps the form open on it and stores nothing.
#pragma once

#include "entities/competitor_status.h"
#include "entities/entity_editing.h"
#include "platform/command_buttons.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "ui/typed_edit_fields.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

class TFicheSaisie : public TformSais, public FormulaireSaisie {
 public:
  TFicheSaisie();
  ~TFicheSaisie() override;

  Panneau ScrollBox1{"ScrollBox1"};
  BoutonCommande btnfermer{"btnfermer"};
  Panneau panfiches{"panfiches"};
  BoutonCommande nouvellefiche{"nouvellefiche"}, btnimporter{"btnimporter"}, precedent{"precedent"},
      suivant{"suivant"}, premier{"premier"}, dernier{"dernier"}, chercher{"chercher"};
  Panneau panelAffil{"panelAffil"};
  BoutonCommande BtnDansCompe{"BtnDansCompe"}, BtnDansFichier{"BtnDansFichier"},
      BtnSaisir{"BtnSaisir"};
  Panneau panelPass{"panelPass"};
  BoutonCommande BtnVoirPass{"BtnVoirPass"};
  Panneau PanelStatus{"PanelStatus"};
  Etiquette StatusBarSaisie{"StatusBarSaisie"};
  Menu MainMenu1{"MainMenu1"};

  // Own fields.
  bool nouvel_enregistrement = false;
  bool sans_navigation = false;
  TFicheEntites* table = nullptr;
  int hauteur_cadre = 30;
  int bas_champs = 0;
  bool juste_rempli = false;
  class Tedit_pass_affi* edit_pass = nullptr;
  Alo* derniere_stockee = nullptr;

  // The labels and controls of the shown fields, in list order.
  struct Champ {
    Symbole* nom = nullptr;
    Alo* description = nullptr;
    std::unique_ptr<Etiquette> etiquette;
    std::unique_ptr<Controle> controle;
  };
  std::vector<Champ> lignes;
  // The control of a field on the form, or nullptr.
  Controle* controle_de(Alo* champ) const;
  Tedit1* edit_de(Alo* champ) const;
  const Champ* champ_de(const Controle* c) const;

  // ---- FormulaireSaisie ----
  void placer(int gauche, int haut) override { fixer_position(gauche, haut); }
  void montrer_saisie() override { montrer_modal(); }
  void initSaisie(Alo* entite, bool nouveau, int sans_navigation) override;
  Alo* derniere_entite() const override { return derniere_stockee; }

  // ---- TformSais ----
  bool est_formulaire_saisie() const override { return true; }
  std::string changer_statut(Tedit_enumere& edit) override;
  std::string resume_situation() override;
  void verif_der_edit() override;

  bool memorise();
  bool OK_fiche();
  bool ok_der_edit(bool demander);
  void navigue(bool possible, const std::string& cle_message, int ligne, bool nouveau);
  // The status summary (appliquer false) or its change; the out text.
  void changer_statut_champ(bool appliquer, Alo* description, std::string& sortie);
  Alo* importons(Alo* source, int drapeau);
  Alo* importer(bool remplir);
  void prendre_entite(Alo* classe, Alo* entite);
  void maj_affil_mere(Alo* classe, Alo* entite, Controle* controle, Alo* attribut);
  void raz_affil_fille(Controle* controle);
  void licence_sil_faut();
  void placer_panneaux();

  // Handlers.
  void Nouveau1Click();
  void btnimporterClick();
  void Prcdent1Click();
  void Suivant1Click();
  void Premier1Click();
  void Dernier1Click();
  void Chercher1Click();
  void Effacerchamp1Click();
  void valeurInit1Click();
  void chercherdanscomptition1Click();
  void chercherdansfichier1Click();
  void SaisiraffiliationClick();
  void BtnVoirPassClick();
  bool FormCloseQuery();
  void FormClose();
  void FormActivate();
  // Escape closes; Delete is dropped on an enumerated or non-typed control (answers false).
  bool FormKeyDown(const std::string& touche);
  void MenuOptionsClick();
  void choisir_option(const char* cle, bool valeur);
};

// Builds the entry form of a class.
std::unique_ptr<TFicheSaisie> creer_fiche_saisie(Alo* classe, Alo* champs, TFicheEntites* table,
                                                 const std::string& legende_fermer,
                                                 const std::string& legende);
// Installs creer_fiche_saisie as the maker of the table windows' entry forms.
void installer_fiche_saisie();

}  // namespace valdore
