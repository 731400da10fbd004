/*
 * Lays out the chat form and moves each text from the typing memo to the exchange memo. A click on
 * BtnEnvoyer hands the typed lines to envoyer_message_chat, and the copy it returns goes through
 * afficher_message_chat, which displays received texts too. There the recu flag alone tells the
 * two apart.
 */
#include "network/windows/chat_window.h"

#include "network/network_services.h"
#include "platform/colours_fonts.h"

#include <algorithm>

namespace valdore {

TFicheChat::TFicheChat(PointReseau& point, std::function<PosteChat()> poste)
    : Fiche("FicheChat"), point_(point), poste_(std::move(poste)) {
  fixer_legende("Envoi d'un message");
  fixer_taille(520, 420);
  for (Controle* c :
       std::initializer_list<Controle*>{&PanelHaut, &MemoChat, &PanelEnvoi, &MemoSaisieChat})
    ajouter(*c);
  PanelHaut.fixer_alignement(Alignement::haut);
  PanelHaut.fixer_hauteur(36);
  PanelHaut.ajouter(BtnEffacer);
  PanelHaut.ajouter(Button1);
  BtnEffacer.fixer_legende("Effacer");
  BtnEffacer.fixer_position(8, 6);
  Button1.fixer_legende("Fond blanc");
  Button1.fixer_limites(92, 6, 90, 25);
  MemoChat.fixer_alignement(Alignement::haut);
  MemoChat.fixer_lecture_seule(true);
  MemoChat.fixer_couleur(couleurs::blanc);
  PanelEnvoi.fixer_alignement(Alignement::haut);
  PanelEnvoi.fixer_hauteur(36);
  PanelEnvoi.ajouter(BtnEnvoyer);
  BtnEnvoyer.fixer_legende("Envoyer");
  BtnEnvoyer.fixer_position(8, 6);
  MemoSaisieChat.fixer_alignement(Alignement::client);
  BtnEffacer.sur_clic = [this] { MemoChat.vider(); };
  Button1.sur_clic = [this] { MemoChat.fixer_couleur(couleurs::blanc); };
  BtnEnvoyer.sur_clic = [this] {
    const std::string copie =
        envoyer_message_chat(point_, poste_ ? poste_() : PosteChat(), MemoSaisieChat.lignes());
    // With an empty copy there is nothing to show, and the typed lines stay in place for another
    // attempt.
    if (copie.empty()) return;
    afficher_message_chat(copie, false);
    MemoSaisieChat.vider();
  };
  sur_redimension = [this] { FormResize(); };
  FormResize();
}

void TFicheChat::FormResize() {
  const int reste = hauteur() - PanelHaut.hauteur() - PanelEnvoi.hauteur();
  // With a height of 420 and two 36-high panels, reste is 348 and the exchange gets 232. The floor
  // of 160 keeps it at 106 or more, even if reste turns negative in a very small window.
  MemoChat.fixer_hauteur(std::max(160, reste) * 2 / 3);
}

void TFicheChat::afficher_message_chat(const std::string& texte, bool recu) {
  for (const std::string& l : lignes_message_chat(texte)) MemoChat.ajouter(l);
  if (recu) MemoChat.fixer_couleur(couleurs::aqua);
  montrer();
}

TFicheChat& fenetre_chat_programme() {
  static TFicheChat f(point_reseau_programme());
  return f;
}

}  // namespace valdore
