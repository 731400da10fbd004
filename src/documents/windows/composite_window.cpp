/*
 * Shows the rows of the composite document and carries the user's choices between the controls and
 * the shared DocumentGlobal object. ouvrir runs activer, which fills captions and lists from that
 * object and has disposer place the rows, then shows the window modally. The buttons that show or
 * print parts first call lire_choix, so that the document works from what the controls say at that
 * moment. disposer reads the document's list of table parts and must therefore run again whenever
 * that list is rebuilt.
 */
#include "documents/windows/composite_window.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/composite_document.h"
#include "documents/documents.h"
#include "documents/windows/list_options_window.h"
#include "documents/windows/match_sheet_window.h"
#include "platform/dialogs.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/round_closing.h"

#include <initializer_list>
#include <utility>

namespace valdore {

namespace {

constexpr int LIGNE = 25, X_CHOIX = 200, X_BOUTON = 360, LARGEUR = 500;

std::string pluriel_maj(const char* classe) { return premiere_majuscule(texte_pluriel(classe)); }

}  // namespace

TFicheDocGlobal::TFicheDocGlobal() : Fiche("TFicheDocGlobal") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(LARGEUR, 400);
  ComboBoxAffil.fixer_liste_seule(true);
  ComboBoxOrdreEntite.fixer_liste_seule(true);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelClasmt,      &CheckBoxAffil,       &ComboBoxAffil,  &btnAffil,
           &CheckBoxEntite,   &ComboBoxOrdreEntite, &BtnEntite,      &CheckStatistiques,
           &BtnStatistiques,  &CheckFormule,        &BtnFormule,     &CheckBoxPoules,
           &BtnPoules,        &CheckBoxClasPoules,  &BtnClasPoules,  &CheckBoxClasFinPoules,
           &BtnClasFinPoules, &PanelTableaux,       &CheckClasFinal, &BtnClasFinal,
           &CheckArbitres,    &BtnArbitres,         &LabelNuPage,    &BtnOK,
           &BtnPDF,           &BtnAnnuler})
    ajouter(*c);
  // The radio buttons and the part rows belong to the panel, so disposer counts their heights from
  // the panel's own top and can move or hide them together.
  PanelTableaux.ajouter(RadioTab1);
  PanelTableaux.ajouter(RadioTab2);
  for (size_t i = 0; i < CheckParties.size(); ++i) {
    CheckParties[i] = std::make_unique<CaseACocher>("CheckPartie" + std::to_string(i + 1));
    BtnParties[i] = std::make_unique<BoutonCommande>("BtnPartie" + std::to_string(i + 1));
    PanelTableaux.ajouter(*CheckParties[i]);
    PanelTableaux.ajouter(*BtnParties[i]);
    CheckParties[i]->fixer_coche(true);
    // The tick is stored at once, because disposer sets this box from the document's part and
    // would otherwise bring back the old state.
    CheckParties[i]->sur_clic = [this, i] {
      document_global().parties[i].coche = CheckParties[i]->coche();
    };
    // The part number is read back from the button's hint, which disposer sets to the position
    // counted from 1. std::stoi throws on an empty text, so this relies on disposer having placed
    // the row first.
    BtnParties[i]->sur_clic = [this, i] {
      lire_choix();
      document_global().afficher_partie(PartieGlobale::tableaux,
                                        std::stoi(BtnParties[i]->indice()));
    };
  }
  for (CaseACocher* c :
       {&CheckBoxAffil, &CheckBoxEntite, &CheckStatistiques, &CheckFormule, &CheckBoxPoules,
        &CheckBoxClasPoules, &CheckBoxClasFinPoules, &CheckClasFinal, &CheckArbitres})
    c->fixer_coche(true);
  RadioTab1.fixer_coche(true);
  BtnAnnuler.fixer_annulation(true);
  BtnAnnuler.resultat_modal = resultats::annuler;
  BtnOK.fixer_defaut(true);
  BtnOK.sur_clic = [this] { imprimer(std::string()); };
  BtnPDF.sur_clic = [this] {
    DemandeFichier d;
    d.genre = GenreFichier::enregistrer;
    d.titre = texte_maj("ecrire_pdf");
    d.nom_initial = "document_global.pdf";
    d.filtre = "PDF|*.pdf";
    d.extension_defaut = "pdf";
    const std::optional<std::string> chemin = dialogues().fichier(d);
    // To imprimer an empty path means the printer, so a cancelled dialog and an empty name both
    // have to stop here.
    if (chemin && !chemin->empty()) imprimer(*chemin);
  };
  auto montrer = [this](BoutonCommande& b, PartieGlobale p) {
    // The part is captured by value because the handler runs long after this call has returned.
    b.sur_clic = [this, p] {
      lire_choix();
      document_global().afficher_partie(p, 1);
    };
  };
  montrer(btnAffil, PartieGlobale::affiliation);
  montrer(BtnEntite, PartieGlobale::entites);
  montrer(BtnStatistiques, PartieGlobale::statistiques);
  montrer(BtnFormule, PartieGlobale::formule);
  montrer(BtnPoules, PartieGlobale::poules);
  montrer(BtnClasPoules, PartieGlobale::clas_poules);
  montrer(BtnClasFinPoules, PartieGlobale::clas_fin_poules);
  montrer(BtnClasFinal, PartieGlobale::clas_final);
  montrer(BtnArbitres, PartieGlobale::arbitres);
  auto radio = [this](BoutonRadio& r, bool ces) {
    // The kind is stored before the parts are rebuilt, and disposer comes last because the number
    // of rows may have changed.
    r.sur_clic = [this, ces] {
      document_global().ces_tableaux = ces;
      document_global().reconstruire_parties_tableaux();
      disposer();
    };
  };
  radio(RadioTab1, true);
  radio(RadioTab2, false);
}

void TFicheDocGlobal::activer() {
  DocumentGlobal& d = document_global();
  fixer_legende(texte_maj("document_global"));
  LabelClasmt.fixer_legende(texte_maj("classements"));
  CheckBoxAffil.fixer_legende(texte_maj("affiliation"));
  CheckBoxEntite.fixer_legende(pluriel_maj(est_par_equipes() ? "equipe" : "tireur"));
  CheckStatistiques.fixer_legende(texte_maj("statistiques"));
  CheckFormule.fixer_legende(texte_maj("formule"));
  CheckBoxPoules.fixer_legende(texte_maj("poules"));
  CheckBoxClasPoules.fixer_legende(premiere_majuscule(titre_classement('T')));
  CheckBoxClasFinPoules.fixer_legende(premiere_majuscule(titre_classement('F')));
  RadioTab1.fixer_legende(texte_maj("ces_tableaux"));
  RadioTab2.fixer_legende(texte_maj("tous_tableaux"));
  CheckClasFinal.fixer_legende(texte_maj("clas_gene"));
  CheckArbitres.fixer_legende(pluriel_maj("arbitre"));
  for (BoutonCommande* b : {&btnAffil, &BtnEntite, &BtnStatistiques, &BtnFormule, &BtnPoules,
                            &BtnClasPoules, &BtnClasFinPoules, &BtnClasFinal, &BtnArbitres})
    b->fixer_legende(texte_maj("prepa_affi"));
  BtnOK.fixer_legende(texte_maj("ok"));
  BtnPDF.fixer_legende(texte_maj("ecrire_pdf"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  LabelNuPage.fixer_legende("");
  // The document is activated before its choices and table parts are read below and in disposer.
  d.activer();
  ComboBoxAffil.vider();
  // The position in the list is what the document stores: nation 0, ligue 1, club 2. Reordering
  // these names would change the meaning of choix_affiliation; the same holds for the order list
  // below, alphabetical 0 and series 1.
  for (const char* c : {"nation", "ligue", "club"}) ComboBoxAffil.ajouter_element(pluriel_maj(c));
  ComboBoxAffil.fixer_indice(d.choix_affiliation);
  ComboBoxOrdreEntite.vider();
  ComboBoxOrdreEntite.ajouter_element(texte_maj("ordre_alpha"));
  ComboBoxOrdreEntite.ajouter_element(texte_maj("ordre_serie"));
  ComboBoxOrdreEntite.fixer_indice(d.choix_ordre);
  RadioTab1.fixer_coche(d.ces_tableaux);
  RadioTab2.fixer_coche(!d.ces_tableaux);
  disposer();
}

// Places the rows from top to bottom with a running y and fits the window's height to them.
// Without pools or tables the last two rows stand at 135 and 160, the buttons at 190, and the
// window is 230 high.
void TFicheDocGlobal::disposer() {
  DocumentGlobal& d = document_global();
  int y = 10;
  LabelClasmt.fixer_limites(10, y, 300, 17);
  y += LIGNE;
  // A hidden row leaves y alone, so the following rows close up. y is captured by reference, which
  // lets each call start where the previous one stopped; choix is null for rows without a list.
  auto rangee = [&y](CaseACocher& c, Controle* choix, BoutonCommande& b, bool visible) {
    c.fixer_visible(visible);
    b.fixer_visible(visible);
    if (choix) choix->fixer_visible(visible);
    if (!visible) return;
    c.fixer_limites(10, y, 185, 20);
    if (choix) choix->fixer_limites(X_CHOIX, y - 2, 150, 23);
    b.fixer_limites(X_BOUTON, y - 2, 130, 23);
    y += LIGNE;
  };
  rangee(CheckBoxAffil, &ComboBoxAffil, btnAffil, true);
  rangee(CheckBoxEntite, &ComboBoxOrdreEntite, BtnEntite, true);
  rangee(CheckStatistiques, nullptr, BtnStatistiques, true);
  rangee(CheckFormule, nullptr, BtnFormule, true);
  const bool poules = document_global_avec_poules();
  rangee(CheckBoxPoules, nullptr, BtnPoules, poules);
  rangee(CheckBoxClasPoules, nullptr, BtnClasPoules, poules);
  rangee(CheckBoxClasFinPoules, nullptr, BtnClasFinPoules, poules);
  // The tables area: the two kinds, then one row per part.
  const bool tableaux = document_global_avec_tableaux() && d.nb_parties_tableaux > 0;
  // yt is the height used inside the panel. Two radio buttons side by side and two parts give 25 +
  // 2 * 25 = 75, which becomes the panel's height and the step added to y.
  int yt = 0;
  RadioTab1.fixer_visible(d.radios_visibles);
  RadioTab2.fixer_visible(d.radios_visibles);
  if (d.radios_visibles) {
    RadioTab1.fixer_limites(10, 0, 185, 20);
    RadioTab2.fixer_limites(X_CHOIX, 0, 185, 20);
    yt += LIGNE;
  }
  // The rows are made once in the constructor; those beyond the document's part count are just
  // hidden and keep whatever caption they had.
  for (int i = 0; i < PARTIES_TABLEAUX_MAX; ++i) {
    const bool v = i < d.nb_parties_tableaux;
    CaseACocher& c = *CheckParties[static_cast<size_t>(i)];
    BoutonCommande& b = *BtnParties[static_cast<size_t>(i)];
    c.fixer_visible(v);
    b.fixer_visible(v);
    if (!v) continue;
    const PartieTableau& p = d.parties[static_cast<size_t>(i)];
    c.fixer_legende(p.libelle);
    c.fixer_coche(p.coche);
    b.fixer_legende(p.libelle_bouton);
    // The hint doubles as the part number that the button's click handler reads.
    b.fixer_indice(std::to_string(i + 1));
    c.fixer_limites(10, yt, 330, 20);
    b.fixer_limites(X_BOUTON, yt - 2, 130, 23);
    yt += LIGNE;
  }
  // With no part to list the panel still shows when the radio buttons do, so that the user can
  // switch to the other kind.
  PanelTableaux.fixer_visible(document_global_avec_tableaux() && (tableaux || d.radios_visibles));
  if (PanelTableaux.visible()) {
    PanelTableaux.fixer_limites(0, y, LARGEUR, yt);
    y += yt;
  }
  rangee(CheckClasFinal, nullptr, BtnClasFinal, true);
  rangee(CheckArbitres, nullptr, BtnArbitres, true);
  // The last row already added 25, so this makes the buttons stand 30 below it.
  y += 30 - LIGNE;
  LabelNuPage.fixer_limites(10, y + 4, 100, 17);
  BtnOK.fixer_limites(120, y, 110, 25);
  BtnPDF.fixer_limites(240, y, 110, 25);
  BtnAnnuler.fixer_limites(360, y, 110, 25);
  fixer_taille(LARGEUR, y + 40);
}

void TFicheDocGlobal::lire_choix() {
  DocumentGlobal& d = document_global();
  // A negative index means nothing is selected; the document then keeps its earlier choice.
  if (ComboBoxAffil.indice() >= 0) d.choix_affiliation = ComboBoxAffil.indice();
  if (ComboBoxOrdreEntite.indice() >= 0) d.choix_ordre = ComboBoxOrdreEntite.indice();
  const std::pair<CaseACocher*, PartieGlobale> coches[] = {
      {&CheckBoxAffil, PartieGlobale::affiliation},
      {&CheckBoxEntite, PartieGlobale::entites},
      {&CheckStatistiques, PartieGlobale::statistiques},
      {&CheckFormule, PartieGlobale::formule},
      {&CheckBoxPoules, PartieGlobale::poules},
      {&CheckBoxClasPoules, PartieGlobale::clas_poules},
      {&CheckBoxClasFinPoules, PartieGlobale::clas_fin_poules},
      {&CheckClasFinal, PartieGlobale::clas_final},
      {&CheckArbitres, PartieGlobale::arbitres}};
  // The nine fixed parts are passed on whether their rows are visible or not.
  for (const auto& [c, p] : coches) d.cocher(p, c->coche());
  // The loop stops at the document's part count, since boxes beyond it stand for no part.
  for (int i = 0; i < d.nb_parties_tableaux; ++i)
    d.parties[static_cast<size_t>(i)].coche = CheckParties[static_cast<size_t>(i)]->coche();
}

// Prints the job, or writes it to chemin_pdf when that is not empty. The modal result is set after
// the printing, so an exception from the printing leaves the window open.
void TFicheDocGlobal::imprimer(const std::string& chemin_pdf) {
  lire_choix();
  document_global().imprimer(chemin_pdf);
  fixer_resultat_modal(resultats::ok);
}

void TFicheDocGlobal::ouvrir() {
  activer();
  // en_cours holds for as long as the window is up. It is lowered on the exception path too, or
  // the document would go on counting as open after the window had gone.
  document_global().en_cours = true;
  try {
    montrer_modal();
  } catch (...) {
    document_global().en_cours = false;
    throw;
  }
  document_global().en_cours = false;
  // Read however the window was closed, so Cancel prints nothing but still keeps the choices made.
  lire_choix();
}

TFicheDocGlobal& fiche_doc_global() {
  static TFicheDocGlobal f;
  return f;
}

void installer_fenetre_document_global() {
  ServicesDocumentsReels* s = services_documents_reels();
  if (!s) return;
  // The window is fetched inside the handler, so it is built at the first use and not at start-up.
  s->fenetre_document_global = [] { fiche_doc_global().ouvrir(); };
  s->dialogue_info_liste = [](Alo* modele) { return fiche_info_liste().lire_info_liste(modele); };
  s->dialogue_feuilles_match = [](Alo* modele) {
    return fiche_choix_feuilles_matchs().choisir_feuilles(modele);
  };
}

}  // namespace valdore
