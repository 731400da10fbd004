/*
 * Runs a modal dialog that turns a table, a kind of bouts and a typed range of codes into the
 * match sheets to print. Control runs down a chain: filling the tables picks one, the table picks
 * a kind, the kind refills offerts and the two bounds, and the bounds check ends it. The list
 * cumul stands outside that chain, so added ranges outlive a change of table or kind, and once it
 * holds a code it replaces the typed range on OK. modele_ is set only while the dialog runs, which
 * is why the handlers that use it test it first.
 */
#include "documents/windows/match_sheet_window.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "documents/header_lines.h"
#include "documents/match_sheet_choice.h"
#include "documents/windows/header_editor.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/pool_documents.h"

#include <algorithm>
#include <initializer_list>

namespace valdore {

namespace {

// Codes stay as offered in the lists and are capitalised only for display: {"a1", "a2"} gives "A1
// A2", and an empty list gives an empty text.
std::string en_capitales(const std::vector<std::string>& codes) {
  std::string r;
  for (const std::string& c : codes) r += (r.empty() ? "" : " ") + majuscules(c);
  return r;
}

// Zero takes the singular like one; the plural text starts at 2.
std::string compte_matchs(size_t n) {
  return std::to_string(n) + " " + texte(n > 1 ? "matchs" : "match");
}

// Works on a copy of the label's font, so that only the colour changes and the rest of the font is
// kept.
void colorer(Etiquette& e, Couleur c) {
  Police p = e.police();
  p.couleur = c;
  e.fixer_police(p);
}

}  // namespace

// Only places and wires the controls; choisir_feuilles sets the captions and choices at each
// opening.
TFicheChoixFeuillesMatchs::TFicheChoixFeuillesMatchs() : Fiche("TFicheChoixFeuillesMatchs") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(640, 470);
  ComboTableaux.fixer_liste_seule(true);
  RadioEnCours.fixer_limites(10, 8, 150, 20);
  RadioTous.fixer_limites(170, 8, 150, 20);
  ComboTableaux.fixer_limites(10, 32, 400, 23);
  RadioGroupSorte.fixer_limites(10, 62, 400, 100);
  Memo1.fixer_limites(10, 168, 400, 60);
  Memo1.fixer_lecture_seule(true);
  LabelImprimer.fixer_position(10, 240);
  LabelDe.fixer_position(90, 240);
  EditDe.fixer_limites(115, 237, 70, 21);
  LabelA.fixer_position(195, 240);
  EditA.fixer_limites(215, 237, 70, 21);
  LabelNombre.fixer_position(295, 240);
  BtnAjouter.fixer_limites(10, 268, 100, 25);
  CheckVideo.fixer_limites(120, 270, 150, 20);
  Image1.fixer_limites(10, 300, 400, 90);
  BtnEntete.fixer_limites(10, 396, 150, 25);
  RadioGroupOrdre.fixer_limites(420, 8, 210, 110);
  RadioGroupSaut.fixer_limites(420, 124, 210, 90);
  BtnOK.fixer_limites(420, 226, 100, 25);
  BtnAnnuler.fixer_limites(530, 226, 100, 25);
  PanelCumul.fixer_limites(420, 258, 210, 200);
  BtnOK2.fixer_limites(0, 0, 100, 25);
  BtnEffacer.fixer_limites(110, 0, 100, 25);
  LabelNbCumule.fixer_position(0, 32);
  Memo2.fixer_limites(0, 52, 210, 140);
  Memo2.fixer_lecture_seule(true);
  // These four belong to the panel, so maj_cumul shows or hides them together through PanelCumul
  // alone.
  for (Controle* c : std::initializer_list<Controle*>{&BtnOK2, &BtnEffacer, &LabelNbCumule, &Memo2})
    PanelCumul.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{
           &RadioEnCours,    &RadioTous,      &ComboTableaux, &RadioGroupSorte, &Memo1,
           &LabelImprimer,   &LabelDe,        &EditDe,        &LabelA,          &EditA,
           &LabelNombre,     &BtnAjouter,     &CheckVideo,    &Image1,          &BtnEntete,
           &RadioGroupOrdre, &RadioGroupSaut, &BtnOK,         &BtnAnnuler,      &PanelCumul})
    ajouter(*c);
  BtnOK.fixer_defaut(true);
  BtnOK.resultat_modal = resultats::ok;
  // Both OK buttons end the dialog with the same result; maj_cumul keeps just one of them on view.
  BtnOK2.resultat_modal = resultats::ok;
  BtnAnnuler.fixer_annulation(true);
  BtnAnnuler.resultat_modal = resultats::annuler;
  RadioEnCours.sur_clic = [this] { remplir_tableaux(true); };
  RadioTous.sur_clic = [this] { remplir_tableaux(false); };
  ComboTableaux.sur_changement = [this] { choisir_tableau(); };
  RadioGroupSorte.sur_clic = [this] { choisir_sorte(); };
  RadioGroupOrdre.sur_clic = [this] { remplir_sauts(); };
  EditDe.sur_modification = [this] { verifier_bornes(); };
  EditA.sur_modification = [this] { verifier_bornes(); };
  BtnAjouter.sur_clic = [this] { ajouter_plage(); };
  BtnEffacer.sur_clic = [this] {
    cumul.clear();
    maj_cumul();
  };
  Image1.sur_dessin = [this](Canevas& c) {
    if (modele_) dessiner_entete(c, modele_);
  };
  BtnEntete.sur_clic = [this] {
    if (modele_) editeur_entete().editer_entete(modele_);
    Image1.redessiner();
  };
  // The tick goes into the model at once for the header preview to use; Cancel does not undo it.
  CheckVideo.sur_clic = [this] {
    if (modele_) put_prop(modele_, BoolToAlo(CheckVideo.coche()), sym("video"));
    Image1.redessiner();
  };
}

// The list is filled in the order of tableaux, so an index in ComboTableaux is also an index in
// tableaux; both must change together.
void TFicheChoixFeuillesMatchs::remplir_tableaux(bool en_cours) {
  tableaux = tableaux_feuilles(en_cours);
  ComboTableaux.vider();
  for (Alo* t : tableaux) ComboTableaux.ajouter_element(libelle_tableau_feuilles(t));
  ComboTableaux.fixer_indice(tableau_feuilles_initial(tableaux));
  choisir_tableau();
}

void TFicheChoixFeuillesMatchs::choisir_tableau() {
  Memo1.vider();
  const int i = ComboTableaux.indice();
  Alo* t =
      i >= 0 && i < static_cast<int>(tableaux.size()) ? tableaux[static_cast<size_t>(i)] : nullptr;
  // Starts on the first kind when the table still has bouts to print, otherwise, or with no table
  // chosen, on the second.
  RadioGroupSorte.fixer_indice(t && !matchs_a_imprimer_tableau(t).empty() ? 0 : 1);
  choisir_sorte();
}

void TFicheChoixFeuillesMatchs::choisir_sorte() {
  const int i = ComboTableaux.indice();
  Alo* t =
      i >= 0 && i < static_cast<int>(tableaux.size()) ? tableaux[static_cast<size_t>(i)] : nullptr;
  // The radio index is cast straight to SorteFeuilles, so the order in which choisir_feuilles adds
  // the entries must follow that type. No selection (-1) counts as 0.
  const auto sorte = static_cast<SorteFeuilles>(std::max(0, RadioGroupSorte.indice()));
  offerts = codes_offerts(t, sorte);
  Memo1.vider();
  if (t) {
    Memo1.ajouter(ligne_compte_offerts(t, sorte, static_cast<int>(offerts.size())));
    Memo1.ajouter(en_capitales(offerts));
  }
  // The range starts as wide as the offer: with a1, a2 and a3 offered, the fields show A1 and A3.
  // With nothing offered both are blank.
  EditDe.fixer_saisie(offerts.empty() ? std::string() : majuscules(offerts.front()));
  EditA.fixer_saisie(offerts.empty() ? std::string() : majuscules(offerts.back()));
  verifier_bornes();
}

// The result also gates ajouter_plage and the final OK. With nothing offered the label is blanked
// instead of showing an error, but the answer is still false.
bool TFicheChoixFeuillesMatchs::verifier_bornes() {
  if (offerts.empty()) {
    LabelNombre.fixer_legende("");
    return false;
  }
  int n = 0;
  const bool ok = bornes_valides(offerts, EditDe.saisie(), EditA.saisie(), n);
  colorer(LabelNombre, ok ? couleurs::bleu : couleurs::rouge);
  LabelNombre.fixer_legende(ok ? compte_matchs(static_cast<size_t>(n)) : texte("erreur"));
  return ok;
}

// The second entry names the current order criterion, so the group is rebuilt whenever the order
// changes. That also puts back the default break for the new order, dropping the user's earlier
// choice.
void TFicheChoixFeuillesMatchs::remplir_sauts() {
  const int o = std::max(0, RadioGroupOrdre.indice());
  RadioGroupSaut.fixer_legende(texte_maj("saut_page"));
  RadioGroupSaut.vider();
  RadioGroupSaut.ajouter_element(texte_maj("apres_match"));
  RadioGroupSaut.ajouter_element(premiere_majuscule(
      message_args("au_changement_de", {StrToChaine(texte(CRITERES_FEUILLES[o]))})));
  RadioGroupSaut.ajouter_element(texte_maj("page_pleine"));
  RadioGroupSaut.fixer_indice(saut_par_defaut(o));
}

// A range that fails the check is refused with a message and leaves cumul as it was.
void TFicheChoixFeuillesMatchs::ajouter_plage() {
  if (!verifier_bornes()) {
    attention(texte("erreur"));
    return;
  }
  ajouter_codes(cumul, codes_entre(offerts, EditDe.saisie(), EditA.saisie()));
  maj_cumul();
}

// Exactly one way to confirm is visible: BtnOK while cumul is empty, otherwise the panel that
// holds BtnOK2.
void TFicheChoixFeuillesMatchs::maj_cumul() {
  Memo2.fixer_texte(en_capitales(cumul));
  LabelNbCumule.fixer_legende(compte_matchs(cumul.size()));
  BtnOK.fixer_visible(cumul.empty());
  PanelCumul.fixer_visible(!cumul.empty());
}

bool TFicheChoixFeuillesMatchs::choisir_feuilles(Alo* modele) {
  Alo* m = modele;
  if (!m) {
    // Asked before modele_partage supplies the shared object: video is set to false only the first
    // time, so later openings keep the user's choice.
    const bool nouveau = !est_objet(val_symbole(sym("feuille_match")));
    m = modele_partage("feuille_match");
    if (nouveau) put_prop(m, sym_faux(), sym("video"));
  }
  modele_ = m;
  // The window is reused between openings, so codes left from the previous run must go first.
  offerts.clear();
  cumul.clear();
  put_prop(m, sym_vrai(), sym("feuille_match"));
  fixer_legende(texte_maj("feuilles_ma"));
  BtnOK.fixer_legende(texte_maj("ok"));
  BtnOK2.fixer_legende(texte_maj("ok"));
  BtnAjouter.fixer_legende(texte_maj("ajouter"));
  BtnEffacer.fixer_legende(texte_maj("effacer"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  BtnEntete.fixer_legende(texte_maj("entete"));
  RadioEnCours.fixer_legende(texte_maj("en_cours"));
  RadioTous.fixer_legende(premiere_majuscule(texte_pluriel("tous")));
  RadioGroupSorte.vider();
  // The kinds in the plural: the counted texts for two, without their number.
  for (const char* c : {"matches_a_imp", "matchs_a_imp_ou_reimp", "matchs_imprimables"}) {
    std::string t = message_args(c, {IntToEnt(2)});
    if (t.rfind("2 ", 0) == 0) t = t.substr(2);
    RadioGroupSorte.ajouter_element(premiere_majuscule(t));
  }
  RadioGroupSorte.ajouter_element(texte_maj("y_compris_pas_pret"));
  CheckVideo.fixer_legende(texte_maj("avec_video"));
  LabelImprimer.fixer_legende(texte_maj("imprimer"));
  LabelDe.fixer_legende(texte("de"));
  LabelA.fixer_legende(texte("a"));
  RadioGroupOrdre.fixer_legende(texte_maj("ordre"));
  RadioGroupOrdre.vider();
  for (const char* c : CRITERES_FEUILLES)
    RadioGroupOrdre.ajouter_element(premiere_majuscule(texte_pluriel(c)));
  // Tables in progress are tried first; if there are none, the dialog switches to all tables.
  RadioEnCours.fixer_coche(true);
  remplir_tableaux(true);
  if (tableaux.empty()) {
    RadioTous.fixer_coche(true);
    remplir_tableaux(false);
  }
  // The order must be set before remplir_sauts, which reads it and selects a default break. A
  // break stored in the model then overrides that default, held to the three entries 0 to 2.
  RadioGroupOrdre.fixer_indice(ordre_du_modele(m));
  remplir_sauts();
  if (get_prop(m, sym("critereSaut")))
    RadioGroupSaut.fixer_indice(std::clamp(get_prop_entier(m, sym("critereSaut")), 0, 2));
  // Only a stored false unticks the box; the resulting state is written back so the model agrees
  // with what is shown.
  CheckVideo.fixer_coche(get_prop(m, sym("video")) != sym_faux());
  put_prop(m, BoolToAlo(CheckVideo.coche()), sym("video"));
  Image1.redessiner();
  maj_cumul();
  const bool confirme = montrer_modal() == resultats::ok;
  modele_ = nullptr;
  if (!confirme || (offerts.empty() && cumul.empty())) return false;
  // Accumulated codes win, and a range typed but not added is then ignored. Without them the
  // fields are checked again, because OK can be pressed while they show an error.
  std::vector<std::string> codes = cumul;
  if (codes.empty()) {
    if (!verifier_bornes()) return false;
    codes = codes_entre(offerts, EditDe.saisie(), EditA.saisie());
  }
  ecrire_choix_feuilles(m, codes, std::max(0, RadioGroupOrdre.indice()),
                        std::max(0, RadioGroupSaut.indice()));
  return true;
}

// One window for the whole run, made on first call.
TFicheChoixFeuillesMatchs& fiche_choix_feuilles_matchs() {
  static TFicheChoixFeuillesMatchs f;
  return f;
}

}  // namespace valdore
