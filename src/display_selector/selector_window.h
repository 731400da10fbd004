// The display selector's main window: the computers of the network and their display
// applications (one panel per computer, its applications in a list box), what the selector
// sends them and how it reads their answers, the discovery and the periodic refreshes, the
// resends and time-outs; the show and hide commands, the groups, the choice of a piste
// display's mode or a display station's page, and the rotation script of each computer.
#pragma once

#include "platform/clock.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "platform/udp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

// One application of one computer (the object of one line of the computer's list).
struct Tinfo {
  int numero = 1;
  bool repond = true;
  std::string port;
  std::string nom_appli;
  std::string groupe = " ";
  std::string dernier_rapport;
  int non_reponse = 0;
  std::string visible = "?";
  std::string demande;  // "", "h", "m", "r" or a mode or page command
};

// One computer and its panel.
struct Tordi {
  explicit Tordi(int numero);
  std::string nom, adresse;
  int secondes_pas = 0;
  int64_t debut_pas_ms = 0;  // 0 while no step has started since Run
  bool en_pause = true;
  bool en_avant = true;
  bool dernier_controle_ok = true;
  std::vector<std::unique_ptr<Tinfo>> applis;  // in the list's order

  Panneau PanelOrdi, PanelHaut;
  BoiteListe ListBox;
  Etiquette LabelNom, LabelScript, LabelDecompte, LabelEtat;
  ZoneSaisie EditScript;
  Bouton BtnUpdate, BtnUp, BtnDown, BtnA, BtnB, BtnC, BtnD, BtnRunPause, BtnLeft, BtnRight,
      BtnClose, BtnEdit, BtnShow, BtnHide, btnChoixAffiLumora, btnPageDiapoValdore, BtnSHOWgroupe,
      BtnHIDEgroupe, BtnPlus, BtnMoins;

  Tinfo* selection() const;
};

class TFicheSelectApp : public Fiche {
 public:
  TFicheSelectApp();
  ~TFicheSelectApp() override;

  static std::string titre_selecteur(int port);
  int port_reception() const { return port_reception_; }
  void fixer_port_reception(int port);

  // Start-up: the reception port (first free one of 50180..50189), then the timer.
  void demarrer_selecteur();

  // Options (all start afresh at each run).
  bool seul_visible = true;
  bool groupe_entier = true;
  bool recherche_auto = true;
  bool fichier_log = false;
  bool accepter_nouveaux = true;

  Menu MainMenu1{"MainMenu1"};
  ElementMenu* Action1 = nullptr;
  ElementMenu* SearchValdoreApplicationALLcomputers1 = nullptr;
  ElementMenu* GetthelistofAppsofCURRENTcomputers1 = nullptr;
  ElementMenu* OnlyonevisibleApp1 = nullptr;
  ElementMenu* Showandhidetheentiregroup1 = nullptr;
  ElementMenu* Automaticupdate60s = nullptr;
  ElementMenu* Ports1 = nullptr;
  ElementMenu* Fairefichierlog1 = nullptr;
  ElementMenu* Quitter1 = nullptr;
  Minuterie Timer1{1000};

  const std::vector<std::unique_ptr<Tordi>>& ordis() const { return ordis_; }

  // ---- network ----
  void IdUDPServer1UDPRead(const DatagrammeUdp& d);
  void envoyer_selecteur(const std::string& adresse, int port, const std::string& texte);
  void diffuser_selecteur(int port, const std::string& texte);
  static std::string message_selecteur(int port_reception, const std::string& commande);
  // Discovery of all computers (nullptr) or of one.
  void chercher_applis(Tordi* seul);
  void Timer1Timer();
  // The ports that discovery asks (the display programs' whole ranges).
  static std::vector<int> ports_recherches();

  // ---- list ----
  static std::string texte_ligne_appli(const Tinfo& a);
  void selectionner_appli(Tordi& o, int index);
  void trier_applis(Tordi& o);

  // ---- commands and scripts ----
  void montrer_appli(Tordi& o);
  void cacher_appli(Tordi& o);
  void montrer_groupe(Tordi& o, const std::string& lettre);
  void cacher_groupe(Tordi& o, const std::string& lettre);
  bool montrer_appli_numero(Tordi& o, int numero);
  void envoyer_commande(Tordi& o, Tinfo& a, const std::string& commande);
  bool verifier_script_2(Tordi& o);
  void pas_de_script(Tordi& o);
  void basculer_script(Tordi& o);  // Run/Pause

  // The log, while the option is on; the folder of its files (the program's folder).
  void journal_selecteur(const std::string& texte);
  std::string dossier_journal;
  std::string fichier_journal() const { return fichier_journal_; }
  // What the selector logged this run (also kept when no file is written).
  std::vector<std::string> lignes_journal;

 private:
  void Action1Click();
  void choisir_port_reception();
  Tordi& creer_ordi(const std::string& nom, const std::string& adresse);
  Tordi* trouver_ordi(const std::string& nom);
  void ajouter_appli(Tordi& o, const std::string& port, const std::string& nom,
                     const std::string& message, const std::string& visible);
  void redessiner(Tordi& o, const Tinfo& a);
  void envoyer_a(Tordi& o, const Tinfo& a, const std::string& commande);
  void seul_visible_apres(Tordi& o, Tinfo& x);
  void verifier_reponses();
  void relancer_demandes();
  void empiler_panneaux();
  int bas_des_panneaux() const;
  void fermer_ordi(Tordi& o);
  void changer_groupe(Tordi& o, const std::string& lettre);
  void deplacer(Tordi& o, int sens);
  void choisir_mode(Tordi& o);
  void choisir_page(Tordi& o);
  void editer_script(Tordi& o);
  void arreter_script(Tordi& o);
  void montrer_cacher(Tordi& o, bool montrer, bool groupe_toujours);
  void disposer_panneaux();
  bool appli_valide(const Tordi& o, int n) const;
  bool groupe_valide(const Tordi& o, char g) const;
  int max_numero_groupe(const Tordi& o, const std::string& g) const;

  int port_reception_ = -1;
  std::unique_ptr<SocketUdp> socket_;
  std::vector<std::unique_ptr<Tordi>> ordis_;
  bool premiere_recherche_ = true;
  int compteur_a_ = 0, compteur_b_ = 0, compteur_c_ = 0;
  int numero_ordi_ = 0;
  std::string fichier_journal_;
  std::vector<std::unique_ptr<Tordi>> fermes_;
};

}  // namespace valdore
