/*
 * Edits the shared message_diapo() in a modal window and marks it as waiting to be shown once the
 * user confirms.
 */
#include "documents/windows/message_window.h"

#include "base/texts.h"
#include "documents/windows/document_window.h"

#include <algorithm>
#include <cctype>

namespace valdore {

TFicheMessage::TFicheMessage() : Fiche("TFicheMessage") {
  fixer_taille(420, 300);
  fixer_legende("Show a message");
  fixer_centree(true);
  ajouter(LabelMessage);
  LabelMessage.fixer_position(10, 8);
  LabelMessage.fixer_legende(texte_maj("message_diapo_lignes"));
  ajouter(MemoMessage);
  MemoMessage.fixer_limites(10, 28, 400, 180);
  ajouter(LabelDuree);
  LabelDuree.fixer_position(10, 220);
  LabelDuree.fixer_legende(texte_maj("message_diapo_duree"));
  ajouter(EditDuree);
  EditDuree.fixer_limites(200, 216, 60, 24);
  // Set only here, so the field of the reused window keeps the last duration typed, whereas
  // executer reloads the lines each time.
  EditDuree.fixer_saisie("20");
  ajouter(BtnOk);
  BtnOk.fixer_limites(230, 262, 85, 28);
  BtnOk.fixer_legende(texte_maj("ok"));
  BtnOk.resultat_modal = resultats::ok;
  ajouter(BtnAnnuler);
  BtnAnnuler.fixer_limites(325, 262, 85, 28);
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  BtnAnnuler.resultat_modal = resultats::annuler;
}

// On Cancel it returns before any write, leaving the stored message untouched.
bool TFicheMessage::executer() {
  MessageDiapo& m = message_diapo();
  MemoMessage.fixer_lignes(m.lignes);
  if (montrer_modal() != resultats::ok) return false;
  m.lignes = MemoMessage.lignes();
  // The duration from its leading digits; none (or 0) keeps the default of 20 s.
  int duree = 0;
  // "45 s" gives 45. Reading stops once the value passes 100000, which keeps the int from
  // overflowing: "1234567" gives 123456.
  for (char c : EditDuree.saisie()) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || duree > 100000) break;
    duree = duree * 10 + (c - '0');
  }
  m.duree_s = duree > 0 ? duree : 20;
  m.a_montrer = true;
  return true;
}

TFicheMessage& fenetre_message() {
  static TFicheMessage f;
  return f;
}

}  // namespace valdore
