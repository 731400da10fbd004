/*
 * Lists the offers held by the discovery object. The constructor hooks the window to the arrival
 * of an offer, which rebuilds the whole list, and choisir sends the request before showing the
 * window. The buttons and a double click only close it, and no chosen row is reported.
 */
#include "network/windows/offers_window.h"

#include "platform/colours_fonts.h"

namespace valdore {

TFicheChoixCompeUDP::TFicheChoixCompeUDP(Decouverte& decouverte)
    : Fiche("FicheChoixCompeUDP"), decouverte_(decouverte) {
  fixer_legende("Valdore");
  fixer_taille(696, 480);
  for (Controle* c : std::initializer_list<Controle*>{&PanelHaut, &PanelBas, &ListBox1})
    ajouter(*c);
  PanelHaut.fixer_alignement(Alignement::haut);
  PanelHaut.fixer_hauteur(40);
  PanelHaut.ajouter(LabelTitre);
  LabelTitre.fixer_position(12, 12);
  Police p = LabelTitre.police();
  p.gras = true;
  LabelTitre.fixer_police(p);
  LabelTitre.fixer_legende("Ouvrir en auxiliaire une comp\xE9tition en cours");
  PanelBas.fixer_alignement(Alignement::bas);
  PanelBas.fixer_hauteur(44);
  PanelBas.ajouter(BtnAnnuler);
  PanelBas.ajouter(BtnOK);
  BtnAnnuler.fixer_legende("Annuler");
  BtnAnnuler.fixer_position(500, 10);
  BtnAnnuler.fixer_annulation(true);
  BtnOK.fixer_legende("OK");
  BtnOK.fixer_position(590, 10);
  ListBox1.fixer_alignement(Alignement::client);
  BtnAnnuler.sur_clic = [this] { fermer(); };
  BtnOK.sur_clic = [this] { fermer(); };
  ListBox1.sur_double_clic = [this] { fermer(); };
  decouverte_.offre_recue = [this] { actualiser(); };
}

// The hook captures this window, while the discovery is only referenced and may live longer, so a
// later offer would otherwise call into a destroyed window.
TFicheChoixCompeUDP::~TFicheChoixCompeUDP() { decouverte_.offre_recue = nullptr; }

void TFicheChoixCompeUDP::actualiser() {
  ListBox1.vider();
  for (const std::string& l : decouverte_.lignes()) ListBox1.ajouter(l);
}

void TFicheChoixCompeUDP::choisir() {
  decouverte_.diffuser_demande(false);
  actualiser();
  // The modal display comes last because it holds this call until the window closes; answers
  // arriving meanwhile reach the list through offre_recue.
  montrer_modal();
}

}  // namespace valdore
