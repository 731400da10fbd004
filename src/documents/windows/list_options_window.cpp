/*
 * Runs two modal dialogs: one sets the options of a list, ranking or time document in the caller's
 * model, the other edits the ranking messages. lire_info_liste prepares the captions and the first
 * choices, then calls changer_sorte, which leads on to remplir_listes and disposer; picking
 * another kind later takes the same path. Each vector of choices runs parallel to its combo box,
 * so the two must be refilled together. modele_ is set only while the options dialog is in use.
 */
#include "documents/windows/list_options_window.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/header_lines.h"
#include "documents/windows/header_editor.h"
#include "entities/competition_xml_writer.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "ui/dialog_window.h"

#include <algorithm>
#include <initializer_list>

namespace valdore {

namespace {

// The fields span 170 to 430, which leaves them clear of the OK and cancel buttons starting at 560
// - 110 = 450.
constexpr int LARGEUR = 560, X_CHAMP = 170, L_CHAMP = 260;

// An empty list selects nothing, whatever index is passed. remplir_listes relies on this when it
// passes an empty order list with an index left over from the selections.
void remplir(ListeDeroulante& boite, const std::vector<ChoixListe>& items, int indice) {
  boite.vider();
  for (const ChoixListe& c : items) boite.ajouter_element(c.texte);
  boite.fixer_indice(items.empty() ? -1 : indice);
}

// Returns null when nothing is selected. The pointer leads into the vector, so it must not be used
// after that vector is reassigned.
const ChoixListe* choix(const std::vector<ChoixListe>& items, const ListeDeroulante& boite) {
  const int i = boite.indice();
  return i >= 0 && i < static_cast<int>(items.size()) ? &items[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

TFicheInfoListe::TFicheInfoListe() : Fiche("TFicheInfoListe") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  for (ListeDeroulante* c :
       {&ComboSorte, &ComboSelection, &ComboOrdre, &ComboGrille, &ComboTour, &ComboCompetition})
    c->fixer_liste_seule(true);
  // Grouping these controls in panels lets disposer hide or move each group as one, with the
  // children placed relative to their panel.
  PanelTour.ajouter(Label2);
  PanelTour.ajouter(ComboTour);
  PanelTour.ajouter(EditPremier);
  for (Controle* c :
       std::initializer_list<Controle*>{&CheckBoxTous, &BtnPeriode, &LabelPeriode, &Label3,
                                        &CheckHeure, &CheckPiste, &CheckPlace})
    PanelHeures.ajouter(*c);
  PanelMessage.ajouter(LabelCle);
  PanelMessage.ajouter(EditCle);
  PanelMessage.ajouter(BtnMessages);
  for (Controle* c : std::initializer_list<Controle*>{
           &Label1, &ComboSorte, &LabelSelection, &ComboSelection, &LabelOrdre, &ComboOrdre,
           &Check1pageParNation, &LabelGrille, &ComboGrille, &PanelTour, &PanelHeures,
           &ComboCompetition, &PanelMessage, &CheckSousTitre, &Image1, &BtnEntete, &BtnOK,
           &BtnAnnuler})
    ajouter(*c);
  BtnOK.fixer_defaut(true);
  BtnOK.resultat_modal = resultats::ok;
  BtnAnnuler.fixer_annulation(true);
  BtnAnnuler.resultat_modal = resultats::annuler;

  ComboSorte.sur_changement = [this] { changer_sorte(); };
  ComboSelection.sur_changement = [this] {
    if (const ChoixListe* c = choix(selections, ComboSelection)) {
      choisir_selection(modele_, type_, *c);
      // The rounds offered for a poule ranking are computed from the model, so the lists are
      // rebuilt after the selection is stored. This replaces the vector that c points into, so c
      // must not be read afterwards.
      if (type_ == "poule_ranking") remplir_listes();
    }
  };
  ComboOrdre.sur_changement = [this] {
    if (const ChoixListe* c = choix(ordres, ComboOrdre)) choisir_ordre(modele_, c->valeur);
    Check1pageParNation.fixer_coche(false);
    const ChoixListe* c = choix(ordres, ComboOrdre);
    // One page per nation is offered only with the order "ordre_structure"; picking an order also
    // unticks it, so the user has to ask for it again.
    Check1pageParNation.fixer_visible(c && c->valeur == sym("ordre_structure"));
  };
  Check1pageParNation.sur_clic = [this] {
    put_prop(modele_, Check1pageParNation.coche() ? sym("nation") : nullptr, sym("saut_page"));
  };
  ComboGrille.sur_changement = [this] {
    if (const ChoixListe* c = choix(grilles, ComboGrille))
      put_prop(modele_, c->valeur, sym("grille"));
  };
  ComboTour.sur_changement = [this] {
    const int i = ComboTour.indice();
    // The round number itself is stored, not its position in the box.
    if (i >= 0 && i < static_cast<int>(tours.size()))
      put_prop(modele_, IntToEnt(tours[static_cast<size_t>(i)]), sym("tour"));
  };
  EditPremier.sur_modification = [this] { fixer_premier_rang(modele_, EditPremier.saisie()); };
  ComboCompetition.sur_changement = [this] {
    const int i = ComboCompetition.indice();
    const std::string id =
        i <= 0 ? std::string("tous") : ComboCompetition.elements()[static_cast<size_t>(i)];
    // Index 0 is the entry for all competitions. It, or no selection at all, stores the symbol
    // "tous"; any other entry stores its identifier as a string.
    put_prop(modele_, i <= 0 ? static_cast<Alo*>(sym("tous")) : StrToChaine(id),
             classe_competition());
  };
  CheckBoxTous.sur_clic = [this] {
    // Unticking changes nothing here, since the bounds come from demander_periode; ticking removes
    // both bounds and the text showing them.
    if (!CheckBoxTous.coche()) return;
    LabelPeriode.fixer_legende("");
    put_prop(modele_, nullptr, sym("heureDebut"));
    put_prop(modele_, nullptr, sym("heureFin"));
  };
  BtnPeriode.sur_clic = [this] { demander_periode(); };
  BtnMessages.sur_clic = [] { fiche_info_comp().editer_messages_clas(); };
  Image1.sur_dessin = [this](Canevas& c) {
    if (modele_) dessiner_entete(c, modele_);
  };
  BtnEntete.sur_clic = [this] {
    // The header editor is modal and works on the same model, so the preview is redrawn after it
    // returns.
    if (modele_) editeur_entete().editer_entete(modele_);
    Image1.redessiner();
  };
}

// Asks for the two moments and stores them as the period. The box for everything is unticked first
// and ticked again when neither moment was given, in which case the model keeps its bounds as they
// were.
void TFicheInfoListe::demander_periode() {
  CheckBoxTous.fixer_coche(false);
  Alo* debut = nullptr;
  Alo* fin = nullptr;
  bool ok = false;
  lire_deux_moments(texte_maj("indiquer_periode") + "\r\r" + texte("de"), texte("a"), debut, fin,
                    ok);
  if ((!ok || !debut) && !fin) {
    CheckBoxTous.fixer_coche(true);
    return;
  }
  LabelPeriode.fixer_legende(texte("de") + " " + AloToTexte(debut) + " " + texte("a") + " " +
                             AloToTexte(fin));
  put_prop(modele_, debut, sym("heureDebut"));
  put_prop(modele_, fin, sym("heureFin"));
}

// Stores the chosen kind, under "typeClas" for a ranking and "classeDeBase" otherwise, before
// rebuilding the lists, because what they offer is computed from the model. The message key is
// shown for rankings only.
void TFicheInfoListe::changer_sorte() {
  const ChoixListe* c = choix(sortes, ComboSorte);
  const bool classement = est_type_classement(type_);
  if (c) put_prop(modele_, c->valeur, sym(classement ? "typeClas" : "classeDeBase"));
  EditCle.fixer_saisie(classement ? cle_message_ : std::string());
  PanelMessage.fixer_visible(classement);
  remplir_listes();
}

// Rebuilds the lists that depend on the kind, each from the model as the choices before it have
// left it, so the order of the blocks matters. Each call that offers choices also sets i, the
// entry to select at first.
void TFicheInfoListe::remplir_listes() {
  int i = -1;
  selections = selections_offertes(modele_, type_, i);
  remplir(ComboSelection, selections, i);
  // The entry selected at first is applied at once, so the model agrees with the box even if the
  // user never touches it.
  if (const ChoixListe* c = choix(selections, ComboSelection))
    choisir_selection(modele_, type_, *c);
  ComboSelection.fixer_visible(!selections.empty());
  LabelSelection.fixer_visible(!selections.empty());
  const bool liste = type_ == "list";
  ordres = liste ? ordres_offerts(modele_, i) : std::vector<ChoixListe>();
  remplir(ComboOrdre, ordres, i);
  if (const ChoixListe* c = choix(ordres, ComboOrdre))
    put_prop(modele_, c->valeur, sym("ordre_select"));
  ComboOrdre.fixer_visible(liste);
  LabelOrdre.fixer_visible(liste);
  const ChoixListe* ordre = choix(ordres, ComboOrdre);
  const bool structure = ordre && ordre->valeur == sym("ordre_structure");
  Check1pageParNation.fixer_visible(structure);
  Check1pageParNation.fixer_coche(structure &&
                                  get_prop(modele_, sym("saut_page")) == sym("nation"));
  // With any other order the page-break box is hidden, so its property is cleared to keep an
  // unseen setting from staying in the model.
  if (!structure) put_prop(modele_, nullptr, sym("saut_page"));
  grilles = grilles_offertes(modele_, i);
  remplir(ComboGrille, grilles, i);
  // The round, or the first rank of the shifted general ranking.
  tours.clear();
  // Both controls share one place in PanelTour, so they are hidden first and at most one is shown
  // again below.
  ComboTour.fixer_visible(false);
  EditPremier.fixer_visible(false);
  bool panneau = false;
  const std::string sorte = AloToTexte(get_prop(modele_, sym("typeClas")));
  if (type_ == "general_ranking" && sorte == "k") {
    Label2.fixer_legende(
        premiere_majuscule(message_args("premier_doit_etre", {StrToChaine(texte("rang"))})));
    // The model holds a shift and the user sees a rank: a shift of 8 is shown as first rank 9, and
    // no shift as 1.
    EditPremier.fixer_saisie(std::to_string(get_prop_entier(modele_, sym("decalage")) + 1));
    EditPremier.fixer_visible(true);
    panneau = true;
  } else if (type_ == "poule_ranking") {
    // Fills tours with the rounds on offer and returns the one to select; with no rounds the panel
    // stays hidden.
    const int n = tour_classement_poules(modele_, tours);
    if (!tours.empty()) {
      Label2.fixer_legende(
          premiere_majuscule(trim_espaces(message_args("tour_no", {StrToChaine("")}))));
      ComboTour.vider();
      for (int t : tours) ComboTour.ajouter_element(std::to_string(t));
      // Round n is taken to sit at index n - 1, so round 2 selects index 1. This holds as long as
      // tours counts up from 1 without gaps.
      ComboTour.fixer_indice(n - 1);
      ComboTour.fixer_visible(true);
      panneau = true;
    }
  }
  PanelTour.fixer_visible(panneau);
  // The layout comes last because it reads the visibility set above.
  disposer();
}

// Stacks the visible controls from the top, with y as the running position, and sizes the window
// to fit. It must run again after a control is shown or hidden, or gaps and overlaps would appear.
void TFicheInfoListe::disposer() {
  int y = 10;
  // Places one label and field, and takes no space for a hidden field. A row at y = 10 with height
  // 23 puts the next at 10 + 23 + 8 = 41.
  auto ligne = [&y](Etiquette* e, Controle& c, int hauteur = 23) {
    if (!c.visible()) return;
    if (e) e->fixer_limites(10, y + 3, X_CHAMP - 15, 17);
    c.fixer_limites(X_CHAMP, y, L_CHAMP, hauteur);
    y += hauteur + 8;
  };
  ligne(&Label1, ComboSorte);
  ligne(&LabelSelection, ComboSelection);
  ligne(&LabelOrdre, ComboOrdre);
  if (Check1pageParNation.visible()) {
    Check1pageParNation.fixer_limites(X_CHAMP, y, L_CHAMP, 20);
    y += 26;
  }
  ligne(&LabelGrille, ComboGrille);
  if (PanelTour.visible()) {
    PanelTour.fixer_limites(0, y, LARGEUR, 28);
    Label2.fixer_limites(10, 4, X_CHAMP - 15, 17);
    // The round box and the rank field may share this position because remplir_listes never shows
    // both.
    ComboTour.fixer_limites(X_CHAMP, 0, 80, 23);
    EditPremier.fixer_limites(X_CHAMP, 0, 80, 21);
    y += 32;
  }
  if (PanelHeures.visible()) {
    PanelHeures.fixer_limites(0, y, LARGEUR, 84);
    CheckBoxTous.fixer_limites(10, 0, 200, 20);
    BtnPeriode.fixer_limites(220, 0, 160, 23);
    LabelPeriode.fixer_limites(10, 28, 400, 17);
    Label3.fixer_limites(10, 54, 80, 17);
    CheckHeure.fixer_limites(100, 52, 100, 20);
    CheckPiste.fixer_limites(210, 52, 100, 20);
    CheckPlace.fixer_limites(320, 52, 120, 20);
    y += 88;
  }
  ligne(nullptr, ComboCompetition);
  if (PanelMessage.visible()) {
    PanelMessage.fixer_limites(0, y, LARGEUR, 28);
    LabelCle.fixer_limites(10, 4, X_CHAMP - 15, 17);
    EditCle.fixer_limites(X_CHAMP, 0, 120, 21);
    BtnMessages.fixer_limites(X_CHAMP + 130, 0, 200, 23);
    y += 32;
  }
  CheckSousTitre.fixer_limites(10, y, 300, 20);
  y += 26;
  Image1.fixer_limites(10, y, 420, 90);
  BtnEntete.fixer_limites(10, y + 96, 150, 25);
  BtnOK.fixer_limites(LARGEUR - 110, 10, 100, 25);
  BtnAnnuler.fixer_limites(LARGEUR - 110, 42, 100, 25);
  // The header button ends at y + 96 + 25 = y + 121, so a height of y + 130 leaves a margin of 9
  // below it.
  fixer_taille(LARGEUR, y + 130);
}

// Opens the options dialog on a model and returns true only when it is closed with OK; a null
// model returns false without opening it. The document type decides the captions and which groups
// appear, and the window is reused, so state left from an earlier call is reset here.
bool TFicheInfoListe::lire_info_liste(Alo* modele) {
  if (!modele) return false;
  modele_ = modele;
  type_ = AloToTexte(get_prop(modele, sym("type")));
  // Kept in a member so that changer_sorte can put the key back in its field each time the kind
  // changes.
  cle_message_ = AloToTexte(get_prop(modele, sym("message_clas")));
  const bool classement = est_type_classement(type_);
  // Hidden by default, because only the "time_piste" branch below shows it.
  PanelHeures.fixer_visible(false);
  LabelPeriode.fixer_legende("");
  CheckSousTitre.fixer_legende(texte_maj("avec_soustitre"));
  if (type_ == "list") {
    fixer_legende(texte_maj("liste"));
    Label1.fixer_legende(
        premiere_majuscule(trim_espaces(message_args("liste_des", {StrToChaine("")}))) + " :");
  } else if (type_ == "poule_ranking" || type_ == "tableau_ranking") {
    fixer_legende(texte_maj("classement") + " - " +
                  texte(type_ == "poule_ranking" ? "poules" : "tableau"));
    Label1.fixer_legende(texte_maj("classement") + " :");
  } else if (type_ == "general_ranking") {
    fixer_legende(texte_maj("clas_gene"));
    Label1.fixer_legende(texte_maj("clas_gene"));
  } else if (type_ == "time_piste") {
    fixer_legende(texte_maj("heure_piste"));
    Label1.fixer_legende(texte_maj("heure_piste"));
    const bool poules = en_phase_poules();
    CheckBoxTous.fixer_legende(texte(poules ? "toutes_poules" : "matchs_prets"));
    CheckBoxTous.fixer_coche(true);
    // The box for everything starts ticked, so bounds kept from an earlier use are removed to
    // match it.
    put_prop(modele, nullptr, sym("heureDebut"));
    put_prop(modele, nullptr, sym("heureFin"));
    BtnPeriode.fixer_legende(texte("indiquer_periode"));
    Label3.fixer_legende(texte_maj("afficher"));
    CheckHeure.fixer_legende(texte_maj("heure"));
    CheckPiste.fixer_legende(texte_maj("piste"));
    CheckPlace.fixer_legende(texte_maj(poules ? "poule" : "tableau"));
    // Only an explicit false unticks these boxes; a property that was never set leaves them
    // ticked.
    CheckHeure.fixer_coche(get_prop(modele, sym("afficherHeure")) != sym_faux());
    CheckPiste.fixer_coche(get_prop(modele, sym("afficherPiste")) != sym_faux());
    CheckPlace.fixer_coche(get_prop(modele, sym("afficherPlace")) != sym_faux());
    PanelHeures.fixer_visible(true);
  }
  LabelSelection.fixer_legende(texte_maj("selection") + " :");
  LabelOrdre.fixer_legende(texte_maj("ordre") + " :");
  LabelGrille.fixer_legende(texte_maj("grille") + " :");
  Check1pageParNation.fixer_legende(texte_maj("une_page_par_nation"));
  BtnOK.fixer_legende(texte_maj("ok"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  BtnEntete.fixer_legende(texte_maj("entete"));
  LabelCle.fixer_legende(texte_maj("cle_messages"));
  BtnMessages.fixer_legende(
      estAuxiliaireOuDiapo() ? texte_maj("voir") : texte_maj("ajouter") + "/" + texte("modifier"));
  sortes = sortes_offertes(type_);
  // The kinds must be in the box before changer_sorte runs below, since it reads the selected one.
  remplir(ComboSorte, sortes, sorte_initiale(sortes, modele, type_));
  // The competition of a base of several competitions (fencers only).
  const bool multi = mode_commondata() && get_prop(modele, sym("classeDeBase")) == sym("tireur") &&
                     type_ == "list";
  ComboCompetition.vider();
  if (multi) {
    ComboCompetition.ajouter_element("TOUTES");
    for (const std::string& id : identifiants_competitions()) ComboCompetition.ajouter_element(id);
    ComboCompetition.fixer_indice(0);
    // Stored explicitly so that the model matches the first entry, which is selected at each
    // opening.
    put_prop(modele, sym("tous"), classe_competition());
  }
  ComboCompetition.fixer_visible(multi);
  // Called directly to store the first kind, fill the dependent lists and lay out the window. The
  // visibility of the hours panel and the competition box must be settled by now, because disposer
  // reads it.
  changer_sorte();
  CheckSousTitre.fixer_coche(get_prop(modele, sym("sous_titre_coche")) != sym_faux());
  Image1.redessiner();
  const bool ok = montrer_modal() == resultats::ok;
  // This box and the three display boxes below have no callback, so their state is read once the
  // dialog has closed.
  put_prop(modele, BoolToAlo(CheckSousTitre.coche()), sym("sous_titre_coche"));
  if (type_ == "time_piste") {
    put_prop(modele, BoolToAlo(CheckHeure.coche()), sym("afficherHeure"));
    put_prop(modele, BoolToAlo(CheckPiste.coche()), sym("afficherPiste"));
    put_prop(modele, BoolToAlo(CheckPlace.coche()), sym("afficherPlace"));
  }
  // A document that is not a ranking passes an empty key.
  stocker_cle_message(modele, type_, classement ? EditCle.saisie() : std::string());
  // Without a model, a late repaint of the preview or a click on the header button does nothing.
  modele_ = nullptr;
  return ok;
}

// The six labels, 20 pixels apart from 8, leave y at 128. The memo then runs from 132 to 372 and
// the button from 380 to 405, inside the height of 420.
TFicheInfoComp::TFicheInfoComp() : Fiche("TFicheInfoComp") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(520, 420);
  int y = 8;
  for (Etiquette* e : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) {
    e->fixer_limites(10, y, 500, 17);
    y += 20;
    ajouter(*e);
  }
  Memo1.fixer_limites(10, y + 4, 500, 240);
  BtnFermer.fixer_limites(410, y + 252, 100, 25);
  BtnFermer.resultat_modal = resultats::ok;
  // The one button also answers to the cancel key, and the dialog offers no way to discard what
  // was typed.
  BtnFermer.fixer_annulation(true);
  ajouter(Memo1);
  ajouter(BtnFermer);
}

// Shows the ranking messages with six lines of explanation, and saves them when the dialog closes.
// The texts are set at each opening, so they follow the current language.
void TFicheInfoComp::editer_messages_clas() {
  const char* cles[] = {"messages_pour_clas", "ecrire_lignes", "exemple_mes1",
                        "exemple_mes2",       "expli_mes1",    "expli_mes2"};
  Etiquette* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  for (size_t i = 0; i < 6; ++i) labels[i]->fixer_legende(texte(cles[i]));
  fixer_legende(texte_maj("messages_pour_clas"));
  BtnFermer.fixer_legende(texte_maj("fermer"));
  Memo1.fixer_lignes(lignes_messages_clas());
  const bool lecture = estAuxiliaireOuDiapo();
  Memo1.fixer_lecture_seule(lecture);
  montrer_modal();
  // On an auxiliary or display station the memo is read-only, so nothing is written back.
  if (lecture) return;
  ecrire_messages_clas(Memo1.lignes());
}

TFicheInfoListe& fiche_info_liste() {
  // Built on the first call and reused, so controls and members keep their values from one use to
  // the next.
  static TFicheInfoListe f;
  return f;
}

TFicheInfoComp& fiche_info_comp() {
  // A separate instance from the options dialog, which can open it on top of itself through
  // BtnMessages.
  static TFicheInfoComp f;
  return f;
}

}  // namespace valdore
