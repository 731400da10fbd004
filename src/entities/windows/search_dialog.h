// The entity search dialog: the user finds one entity among candidates by typing part of
// its name; the list narrows at each key, by starts-with or contains matching, on the exact
// letters or on a phonetic key, sorted alphabetically or in the class's structured order.
// In presence mode it is the check-in desk: entities are marked present or absent one after
// the other without closing it.
//
// The matching and ranking are plain code (RechercheEntites) under the window (TchercheEnt),
// which only shows them.
#pragma once

#include "lang/values.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <string>
#include <vector>

namespace valdore {

// Above this many matches the list stays empty and the user is asked to type more.
constexpr int RECHERCHE_MAX_LIGNES = 2000;

struct ReglagesRecherche {
  bool contenant = false;  // contains (else starts with)
  bool approchee = false;  // phonetic key (else the exact letters)
  bool structure = false;  // the class's ordre_structure (else ordre_alpha)
};

// The search key of a text: lower-cased, or its phonetic key.
std::string cle_recherche(const std::string& texte, bool approchee);

// The candidates of one opening with their keys computed once (the phonetic ones on first
// use), and the filter over them.
class RechercheEntites {
 public:
  void preparer(Alo* candidats, Alo* classe);
  struct Resultat {
    std::vector<Alo*> entites;  // the matches in order; empty when more than the maximum
    int nombre = 0;             // how many matched
  };
  Resultat filtrer(const std::string& saisi, const ReglagesRecherche& r);
  int nb_candidats() const { return static_cast<int>(candidats_.size()); }

 private:
  Alo* classe_ = nullptr;
  std::vector<Alo*> candidats_;
  std::vector<std::string> exactes_;
  std::vector<std::string> phonetiques_;
};

class TchercheEnt : public Fiche {
 public:
  TchercheEnt();
  ZoneSaisie Edit1{"Edit1"};
  BoutonRapide SpeedButton1{"SpeedButton1"};
  GroupeRadio RadioGroup1{"RadioGroup1"};
  GroupeRadio RadioGroup2{"RadioGroup2"};
  GroupeRadio RadioGroupOrdre{"RadioGroupOrdre"};
  BoiteListe ListBox1{"ListBox1"};
  Panneau StatusBar1{"StatusBar1"};
  Etiquette StatusPanel0{"StatusPanel0"}, StatusPanel1{"StatusPanel1"};
  BoutonCommande BtnPresent{"BtnPresent"}, BtnAbsent{"BtnAbsent"}, ButtonOK{"ButtonOK"},
      ButtonAnnuler{"ButtonAnnuler"}, BtnAide{"BtnAide"};

  // State of one opening.
  Alo* classe = nullptr;
  bool mode_presence = false;
  bool remplissage = false;
  std::vector<Alo*> resultats;
  RechercheEntites recherche;

  ReglagesRecherche reglages() const;
  void remplir_recherche();
  // Up (-1) and down (+1) arrows: the list selection moves one line.
  void fleche(int sens);
  void ListBox1DblClick();
  void BtnPresentClick();
  void BtnAbsentClick();
  void SpeedButton1Click();
  void BtnAideClick();
  // Sets (or with toggle, flips) the presence of the selected entity.
  void marquer(Alo* valeur, bool basculer);
  // The entity of the selected line, or nil.
  Alo* selection() const;
};

// The one search dialog of the run.
TchercheEnt& fiche_recherche();
// Prepares the dialog for an opening over the candidates (what chercher_entite does before
// showing it).
void preparer_recherche(const std::string& cle_titre, Alo* classe, Alo* candidats);
// Opens the dialog over the candidates: the chosen entity, or nil. Presence mode when the
// title key is "presence".
Alo* chercher_entite(const std::string& cle_titre, Alo* classe, Alo* candidats);

}  // namespace valdore
