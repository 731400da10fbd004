/*
 * Asks for a written motive before an action goes ahead and records the answer in the action
 * history. The free function hands the request to one form kept for the run, whose demander clears
 * the last answer, shows the form modally and writes one history line whatever the outcome. A
 * motive made of spaces counts as none for the button's state, the click and the final result
 * alike.
 */
#include "pools/windows/directorate_authorisation.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"

namespace valdore {

TFicheAutorisationDT::TFicheAutorisationDT() : Fiche("TFicheAutorisationDT") {
  for (Controle* c : std::initializer_list<Controle*>{&LabelObjet, &LabelMotif, &EditMotif, &btnOK, &btnAnnuler})
    ajouter(*c);
  LabelObjet.fixer_limites(12, 12, 420, 40);
  LabelMotif.fixer_limites(12, 60, 420, 20);
  EditMotif.fixer_limites(12, 84, 420, 24);
  btnOK.fixer_limites(236, 124, 95, 27);
  btnAnnuler.fixer_limites(337, 124, 95, 27);
  btnOK.fixer_defaut(true);
  btnAnnuler.fixer_annulation(true);
  EditMotif.sur_modification = [this] { btnOK.fixer_actif(!trim_espaces(EditMotif.saisie()).empty()); };
  btnOK.sur_clic = [this] {
    // With a blank motive no modal result is set, so the dialog stays open.
    if (!trim_espaces(EditMotif.saisie()).empty()) fixer_resultat_modal(1);
  };
  btnAnnuler.sur_clic = [this] { fixer_resultat_modal(2); };
  fixer_taille(450, 170);
  fixer_centree(true);
}

bool TFicheAutorisationDT::demander(const std::string& historique, const std::string& titre,
                                    const std::string& objet) {
  fixer_legende(titre);
  LabelObjet.fixer_legende(objet);
  LabelMotif.fixer_legende(texte_maj("motif_autorisation"));
  btnOK.fixer_legende(texte("ok"));
  btnAnnuler.fixer_legende(texte_maj("annuler"));
  EditMotif.fixer_saisie("");
  btnOK.fixer_actif(false);
  const bool accorde = montrer_modal() == 1 && !trim_espaces(EditMotif.saisie()).empty();
  // The motive is read on refusal too, so text typed before a cancel also reaches the history
  // line.
  const std::string motif = trim_espaces(EditMotif.saisie());
  historique_action(historique + " | " + (accorde ? "ACCORD DT" : "REFUS DT") + " | " + motif);
  return accorde;
}

TFicheAutorisationDT& fiche_autorisation_dt() {
  static TFicheAutorisationDT f;
  return f;
}

bool autorisation_action_DT(const std::string& historique, const std::string& titre, const std::string& objet) {
  return fiche_autorisation_dt().demander(historique, titre, objet);
}

}  // namespace valdore
