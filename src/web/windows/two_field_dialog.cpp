/*
 * Keeps one modal form for the run and refills it for each prompt: masks, labels, texts and focus
 * are all set again before it is shown. The buttons only record the answer in confirme_ and set
 * the modal result. The texts are read back from the fields after montrer_modal returns, whichever
 * way the form was closed.
 */
#include "web/windows/two_field_dialog.h"

#include <initializer_list>

namespace valdore {

TFicheSais2::TFicheSais2() : Fiche("FIcheSais2") {
  fixer_taille(531, 285);
  fixer_bordure(Bordure::fixe);
  for (Controle* c :
       std::initializer_list<Controle*>{&Label1, &Edit1, &Label2, &Edit2, &BtnOK, &BtnAnnuler})
    ajouter(*c);
  Label1.fixer_position(32, 24);
  Edit1.fixer_limites(32, 44, 460, 24);
  Label2.fixer_position(32, 96);
  Edit2.fixer_limites(32, 116, 460, 24);
  BtnOK.fixer_limites(150, 200, 100, 30);
  BtnAnnuler.fixer_limites(280, 200, 100, 30);
  BtnOK.fixer_legende("OK");
  BtnAnnuler.fixer_legende("Annuler");
  BtnOK.fixer_defaut(true);
  BtnAnnuler.fixer_annulation(true);
  BtnOK.sur_clic = [this] {
    confirme_ = true;
    fixer_resultat_modal(resultats::ok);
  };
  BtnAnnuler.sur_clic = [this] {
    confirme_ = false;
    fixer_resultat_modal(resultats::annuler);
  };
  fixer_ordre_tabulation({&Edit1, &Edit2, &BtnOK, &BtnAnnuler});
}

bool TFicheSais2::saisir_deux_valeurs(const std::string& masques, const std::string& libelle1,
                                      std::string& valeur1, const std::string& libelle2,
                                      std::string& valeur2) {
  // Two spaces are added so that m[0] and m[1] exist for any masques: "*" becomes "*  ", which
  // hides the first field and leaves the second readable.
  const std::string m = masques + "  ";
  Edit1.fixer_caractere_masque(m[0] == '*' ? '*' : '\0');
  Edit2.fixer_caractere_masque(m[1] == '*' ? '*' : '\0');
  Label1.fixer_legende(libelle1);
  Label2.fixer_legende(libelle2);
  Label2.fixer_visible(!libelle2.empty());
  Edit2.fixer_visible(!libelle2.empty());
  Edit1.fixer_saisie(valeur1);
  Edit2.fixer_saisie(valeur2);
  Edit1.prendre_focus();
  // Cleared before showing, since the same form serves again and may still hold true from an
  // earlier OK.
  confirme_ = false;
  // Closing by the window's own button leaves confirme_ false.
  montrer_modal();
  valeur1 = Edit1.saisie();
  valeur2 = Edit2.saisie();
  return confirme_;
}

bool TFicheSais2::saisir_une_valeur(const std::string& masques, const std::string& libelle,
                                    std::string& valeur) {
  // Takes the text of the second field, which the empty label keeps hidden, and is dropped.
  std::string sans_objet;
  return saisir_deux_valeurs(masques, libelle, valeur, "", sans_objet);
}

TFicheSais2& fiche_sais2() {
  static TFicheSais2 f;
  return f;
}

}  // namespace valdore
