// The piste state of the piste display program and its intake of Cyrano frames: a received
// text is checked (optional length and checksum trailer), cut into blocks and fields, stored
// in EtatPiste, and the intake says what follows (redraw, slide show, logo).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace valdore {

struct EtatTireur {
  std::string id, nom, nation, score, statut, carton_jaune, carton_rouge, lampe, lampe_blanche,
      medical, reserve, carton_p, touches_relais, nom_recu;
};

struct EtatPiste {
  std::string protocole, commande, piste, compe, phase, poule_tableau, match, manche, heure, chrono,
      type_match, arme, priorite, etat, arbitre_id, arbitre_nom, arbitre_nation, titre_tableau;
  bool est_efp11 = false, poule_numerique = false, etat_pause = false, nations_codees = false;
  EtatTireur droite, gauche;
  std::string suivant_droite_nom, suivant_droite_nation, suivant_gauche_nom, suivant_gauche_nation;
  std::string chrono_precedent;
  int64_t derniere_activite = 0;  // milliseconds since the epoch, 0: none
  std::string dernier_message, commande_photo, nom_vainqueur;
  int compteur_erreurs = 0;
};

// The display settings, one record for the program. Only the language file and the photo
// source are kept between runs.
struct ReglagesPiste {
  std::string mode_affichage = "C", mode_avant_logo = "C", ecran_courant = "C";
  std::array<std::string, 2> ecrans_minuterie{"C", "L"};
  std::array<int, 2> periodes_minuterie{20, 8};
  std::array<std::string, 2> ecrans_rivirer{"C", "L"};
  int64_t dernier_changement = 0;
  std::string filtre_piste = "*";
  int taille_max_nom = 20;
  bool inverser_cotes = false, drapeau_cadre = false, lampes_blanches = true, avec_photos = true,
       photos_autre_ordi = false;
  std::string source_photos;
  bool montrer_messages = false, verifier_messages = false;
  int port_udp = -1;
  std::string code_session;
  int jeu_caracteres = 1;
  bool noms_chinois = false;
  int taille_chinois = 10;
  bool montrer_vainqueur = false, plein_ecran = false, minimise = false;
  // Senders whose datagrams are taken; empty: every sender (the default).
  std::vector<std::string> expediteurs_autorises;
  // Folders read by the drawing.
  std::string dossier_drapeaux, dossier_photos, dossier_images,
      fichier_logo = "Ressources2/logo.bmp";
};

// The sum of the byte values of the text modulo 2048.
int somme_controle(const std::string& texte);
// The fields of one block (its first "|" removed), padded as the reader expects.
std::vector<std::string> decouper_champs(const std::string& bloc);
// Checks the trailer when asked and cuts the text into at most 20 blocks; false with the
// reason when the frame is rejected.
bool decouper_blocs(const std::string& texte, bool verifier, std::array<std::string, 20>& blocs,
                    int& nombre, std::string& raison);

// What the intake asks of the program around it.
struct ActionsIntake {
  std::function<void(const std::string&)> console;  // the received text
  std::function<void(const std::string& raison, const std::string& texte)> rejet;  // after counting
  std::function<bool()> diaporama_visible;
  std::function<void()> arreter_diaporama;   // slide show stopped
  std::function<void()> demarrer_diaporama;  // from a frame
  std::function<void()> redessiner;
  std::function<void(const std::string&)> changer_mode;  // "E" for LOGO
  std::function<int64_t()> maintenant_ms;
};

class IntakePiste {
 public:
  IntakePiste(EtatPiste& etat, ReglagesPiste& reglages, ActionsIntake actions)
      : etat_(etat), reglages_(reglages), a_(std::move(actions)) {}

  // One received text that does not begin with "|VLD1".
  void traiter_message_cyrano(const std::string& texte);
  // Stores the five field lists; the flags tell what changed.
  void lire_etat_piste(const std::vector<std::string>& general,
                       const std::vector<std::string>& droite,
                       const std::vector<std::string>& gauche,
                       const std::vector<std::string>& suivant_droite,
                       const std::vector<std::string>& suivant_gauche, bool& chrono_change,
                       bool& score_change, bool& nom_change);

 private:
  void erreur_message(const std::string& raison, const std::string& texte);
  bool piste_acceptee(const std::string& champ_piste) const;
  EtatPiste& etat_;
  ReglagesPiste& reglages_;
  ActionsIntake a_;
};

// A name made only of letters, digits, "-" and "_" (a photo id or a nation code that can
// name a file of the program's folders).
bool identifiant_de_fichier(const std::string& id);

}  // namespace valdore
