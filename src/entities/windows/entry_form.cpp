/*
 * Builds an entry form for a class of entities from its field descriptions, fills it from a record
 * and writes the typed values back. creer_fiche_saisie makes the controls once; initSaisie then
 * loads one record after another, and the navigation commands go through memorise first, which
 * reads the fields before it writes to the record. An entity field carries both a text and the
 * entity itself in valeur, and the affiliation commands update the two together. controle_courant
 * tells those commands which field to act on, and juste_rempli holds back the club and licence
 * checks just after a fill.
 */
#include "entities/windows/entry_form.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/reserve.h"
#include "entities/row_operations.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/colours_fonts.h"
#include "platform/screen.h"
#include "services/pool_services.h"
#include "services/table_services.h"

#include <algorithm>

namespace valdore {

namespace {

Alo* typetype(Alo* description) { return type_du_champ(description); }
bool est_champ_entite(Alo* d) { return typetype(d) == voc().entite; }
bool est_champ_enumere(Alo* d) { return typetype(d) == voc().enumere; }
// Only the true symbol locks a field; any other value, or none, leaves it open to entry.
bool bloque(Alo* d) { return get_prop(d, voc().saisie_bloquee) == sym_vrai(); }

// Options read "on unless faux".
bool option_sauf_faux(const char* cle) { return option(cle) != sym_faux(); }

// For an entity field, the type property of the description holds the class of the entities it
// accepts.
Alo* classe_cible(Alo* description) { return get_prop(description, voc().type); }

// Two field names have fixed captions. The others use the text property of the description as
// message key, or the field's own symbol when there is none, and question marks are taken out of
// the result.
std::string libelle_champ(Alo* classe, Symbole* champ, Alo* description) {
  if (champ->nom == "ligue1") return libelle_classe(voc().ligue, "1");
  if (champ->nom == "id") return "ID";
  Alo* cle = get_prop(description, voc().texte);
  if (!cle) cle = champ;
  return sans_points_interrogation(message_alo(false, cle));
}

std::string nom_tt(Alo* e) { return trim_espaces(AloToTexte(e)); }

// The class of the entity field being edited, or nil when the current control is none.
Alo* classe_affiliation_courante(Controle* courant) {
  auto* ed = dynamic_cast<Tedit1*>(courant);
  if (!ed || !est_champ_entite(ed->info_champ())) return nullptr;
  return classe_cible(ed->info_champ());
}

// An entity of another list (context, reserve) imported into its class's table through that
// table's entry form (made when the table has none yet); the entity itself without a table.
Alo* importer_dans_table(Alo* classe, Alo* e, int drapeau) {
  // The static_cast below relies on this test: a table whose form is absent or of another kind
  // gets a new TFicheSaisie first. That form's importons then does the copy, so the entity
  // returned is the table's own and not the one passed in.
  TFicheEntites* t = fiche_table(classe);
  if (!t || !e) return e;
  if (!dynamic_cast<TFicheSaisie*>(t->fiche_saisie.get()))
    t->fiche_saisie =
        creer_fiche_saisie(t->classe_table, t->champs_affiches, t, texte("fermer"), t->legende());
  return static_cast<TFicheSaisie*>(t->fiche_saisie.get())->importons(e, drapeau);
}

// A text typed into an entity field (a club, a league, a nation) rather than chosen from a
// list: the entity of that name in its class's table, else in the table's reserve or
// context list (imported into the table), else a new one made in the table. False, with the
// reason shown, when the class has no table to take it.
bool entite_tapee(Tedit1& ed, const std::string& libelle) {
  // An empty text, or one equal to what initSaisie put in the field, counts as nothing typed:
  // valeur is left as it is and the field is accepted.
  const std::string tape = trim_espaces(ed.saisie());
  if (tape.empty() || tape == trim_espaces(ed.texte_initial)) return true;
  const std::string cherche = majuscules(tape);
  // Names are compared in capitals and without outer spaces, so " paris" finds "Paris".
  auto meme_nom = [&](Alo* e) {
    return e && majuscules(nom_tt(get_prop(e, sym_nom()))) == cherche;
  };
  // The entity already chosen for the field wins over another of the same name, so the search
  // below cannot replace it by a namesake.
  if (meme_nom(ed.valeur)) return true;
  Alo* classe = classe_cible(ed.info_champ());
  TFicheEntites* t = classe ? fiche_table(classe) : nullptr;
  if (!t) {
    Alo* args = liste2(new Chaine(libelle), new Chaine(tape));
    attention(message("valeur_non_convertie", args));
    liberer(args);
    return false;
  }
  // Entities stand in rows from 1 up to nb_lignes() - 1: with nb_lignes() at 4, rows 1, 2 and 3
  // are searched.
  for (int r = 1; r < t->nb_lignes(); ++r)
    if (meme_nom(t->entite(r))) {
      ed.valeur = t->entite(r);
      return true;
    }
  // The reserve is searched before the context list, and the first entity of that name is taken.
  // It has to be imported, because the field must refer to an entity of the table.
  for (Alo* liste : {t->liste_reserve, t->liste_contexte})
    for (Alo* l = liste; consp(l); l = cdr(l))
      if (meme_nom(car(l))) {
        ed.valeur = importer_dans_table(classe, car(l), 1);
        return ed.valeur != nullptr;
      }
  // The name is the only property given to the new entity, in capitals when the alphabet is Latin
  // and as typed otherwise. valeur takes what ajouterEntite returns, and a null result is passed
  // on as a refusal of the field.
  Alo* e = nouvel_objet(classe);
  put_prop(e, StrToChaine(alphabet_latin() ? cherche : tape), sym_nom());
  ed.valeur = ajouterEntite(t, e, false);
  return ed.valeur != nullptr;
}

// Whether the entity stands in a row of its class's table.
bool est_dans_table(Alo* e) {
  // A class without a table gives false, as does an entity whose row index is 0.
  TFicheEntites* t = fiche_table(get_prop(e, sym_classe()));
  return t && indice_entite(*t, e) > 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

TFicheSaisie::TFicheSaisie() : TformSais("FicheSaisie") {
  ScrollBox1.fixer_alignement(Alignement::gauche);
  ajouter(ScrollBox1);
  btnfermer.resultat_modal = resultats::ok;
  btnfermer.fixer_defaut(true);
  btnfermer.fixer_taille(110, 28);
  ajouter(btnfermer);
  int y = 20;
  // The buttons are stacked 26 pixels apart from 20: seven of them bring y to 202 and the panel to
  // a height of 208. Adding a button to the list is enough to make the panel grow.
  for (BoutonCommande* b :
       {&nouvellefiche, &btnimporter, &precedent, &suivant, &premier, &dernier, &chercher}) {
    b->fixer_limites(8, y, 150, 24);
    panfiches.ajouter(*b);
    y += 26;
  }
  panfiches.fixer_taille(166, y + 6);
  ajouter(panfiches);
  y = 20;
  for (BoutonCommande* b : {&BtnDansCompe, &BtnDansFichier, &BtnSaisir}) {
    b->fixer_limites(8, y, 150, 24);
    panelAffil.ajouter(*b);
    y += 26;
  }
  panelAffil.fixer_taille(166, y + 6);
  panelAffil.fixer_couleur(couleurs::fuchsia);
  panelAffil.fixer_visible(false);
  ajouter(panelAffil);
  BtnVoirPass.fixer_limites(8, 20, 150, 24);
  panelPass.ajouter(BtnVoirPass);
  panelPass.fixer_taille(166, 50);
  panelPass.fixer_visible(false);
  ajouter(panelPass);
  PanelStatus.fixer_alignement(Alignement::bas);
  PanelStatus.fixer_hauteur(20);
  StatusBarSaisie.fixer_position(4, 2);
  PanelStatus.ajouter(StatusBarSaisie);
  ajouter(PanelStatus);
  // These pointers refer to members of this form, so they are valid only as long as the form
  // lives.
  barre_etat = &StatusBarSaisie;
  panneau_affiliation = &panelAffil;
  panneau_mot_de_passe = &panelPass;

  ElementMenu& fiche = MainMenu1.ajouter("Fiche1", "Fiche");
  // The name serves both as first caption and as the key by which trouver finds the item later.
  // The legend functions replace the caption, never the name.
  auto item = [](ElementMenu& m, const char* nom, const char* raccourci, std::function<void()> f) {
    ElementMenu& e = m.ajouter(nom, nom);
    e.fixer_raccourci(raccourci);
    e.sur_clic = std::move(f);
    return &e;
  };
  // Menu items and side buttons call the same methods, so a shortcut and its button behave alike.
  item(fiche, "Nouveau1", "Ctrl+N", [this] { Nouveau1Click(); });
  item(fiche, "Importer1", "F4", [this] { btnimporterClick(); });
  item(fiche, "Prcdent1", "F11", [this] { Prcdent1Click(); });
  item(fiche, "Suivant1", "F12", [this] { Suivant1Click(); });
  item(fiche, "Premier1", "Shift+F11", [this] { Premier1Click(); });
  item(fiche, "Dernier1", "Shift+F12", [this] { Dernier1Click(); });
  item(fiche, "Chercher1", "F3", [this] { Chercher1Click(); });
  ElementMenu& edition = MainMenu1.ajouter("Edition1", "Edition");
  item(edition, "Effacerchamp1", "Shift+Del", [this] { Effacerchamp1Click(); });
  item(edition, "valeurInit1", "Ctrl+Z", [this] { valeurInit1Click(); });
  ElementMenu& affil = MainMenu1.ajouter("menuAffil", "Affiliation");
  item(affil, "chercherdanscomptition1", "F6", [this] { chercherdanscomptition1Click(); });
  item(affil, "chercherdansfichier1", "F7", [this] { chercherdansfichier1Click(); });
  item(affil, "Saisiraffiliation", "F8", [this] { SaisiraffiliationClick(); });
  // This is the same command as in the edition menu, under a second name because items are looked
  // up by name.
  item(affil, "effacerchamp2", "Shift+Del", [this] { Effacerchamp1Click(); });
  element_affiliation = &affil;
  ElementMenu& options = MainMenu1.ajouter("MenuOptions", "Options");
  options.sur_clic = [this] { MenuOptionsClick(); };
  // The option items go in pairs that set one key to opposite values; choisir_option keeps the two
  // check marks opposed.
  item(options, "premierchamp1", "", [this] { choisir_option("prem_edit", true); });
  item(options, "memechamp1", "", [this] { choisir_option("prem_edit", false); });
  item(options, "statutsaveccontrainte1", "",
       [this] { choisir_option("statutsAvecContrainte", true); });
  item(options, "statutssanscontrainte1", "",
       [this] { choisir_option("statutsAvecContrainte", false); });
  item(options, "avecaffil1", "", [this] { choisir_option("avec_affil", true); });
  item(options, "sansaffil1", "", [this] { choisir_option("avec_affil", false); });
  item(options, "avecmenuchoix1", "", [this] { choisir_option("avecboitechoix", true); });
  item(options, "sansmenuchoix1", "", [this] { choisir_option("avecboitechoix", false); });
  ElementMenu& aide_m = MainMenu1.ajouter("aide1", "Aide");
  aide_m.fixer_raccourci("F1");
  item(aide_m, "gene1", "", [] { aide("##aide_saisie_gene"); });
  item(aide_m, "navigation1", "", [] { aide("##aide_navigation"); });
  item(aide_m, "divers1", "", [] { aide("##aide_saisie_divers"); });
  item(aide_m, "formule1", "", [] { aide("##aide_formule"); });
  fixer_menu_principal(&MainMenu1);

  nouvellefiche.sur_clic = [this] { Nouveau1Click(); };
  btnimporter.sur_clic = [this] { btnimporterClick(); };
  precedent.sur_clic = [this] { Prcdent1Click(); };
  suivant.sur_clic = [this] { Suivant1Click(); };
  premier.sur_clic = [this] { Premier1Click(); };
  dernier.sur_clic = [this] { Dernier1Click(); };
  chercher.sur_clic = [this] { Chercher1Click(); };
  BtnDansCompe.sur_clic = [this] { chercherdanscomptition1Click(); };
  BtnDansFichier.sur_clic = [this] { chercherdansfichier1Click(); };
  BtnSaisir.sur_clic = [this] { SaisiraffiliationClick(); };
  BtnVoirPass.sur_clic = [this] { BtnVoirPassClick(); };
  // The close button closes only when the record is stored (or dropped).
  btnfermer.sur_clic = [this] {
    // The button carries the modal result ok, so a refused record has to reset it, otherwise the
    // modal form would end.
    if (!FormCloseQuery()) fixer_resultat_modal(resultats::aucun);
  };
  sur_fermeture_demandee = [this] { return FormCloseQuery(); };
  sur_fermeture = [this] { FormClose(); };
  // Activation ends the quiet period opened by initSaisie: from here on ok_der_edit really checks
  // the field.
  sur_activation = [this] { FormActivate(); };
}

// Each description holds a link to its control in the edit property, and the descriptions are not
// owned by the form. The links must be removed before lignes is cleared, since clearing destroys
// the controls they point to.
TFicheSaisie::~TFicheSaisie() {
  for (Champ& c : lignes)
    if (c.description && get_prop(c.description, voc().edit))
      put_prop(c.description, nullptr, voc().edit);
  lignes.clear();
  dereferencer_protege(champs);
}

// Fields are compared by symbol identity. The result is null for a field that has no control in
// this form, for example one marked sans_saisie, so callers test it.
Controle* TFicheSaisie::controle_de(Alo* champ) const {
  for (const Champ& c : lignes)
    if (c.nom == champ) return c.controle.get();
  return nullptr;
}

// Also null when the field exists but is shown as a combo box, because only a Tedit1 passes the
// cast.
Tedit1* TFicheSaisie::edit_de(Alo* champ) const {
  return dynamic_cast<Tedit1*>(controle_de(champ));
}

const TFicheSaisie::Champ* TFicheSaisie::champ_de(const Controle* c) const {
  for (const Champ& l : lignes)
    if (l.controle.get() == c) return &l;
  return nullptr;
}

namespace {

// Adds field i of the form: its label, right-aligned on the column or of the set width, and its
// edit control (grey and read-only when locked, coloured and read-only for an entity field).
void ajouter_champ_saisie(TFicheSaisie& f, size_t i, Symbole* champ, Alo* d,
                          const std::string& texte, int colonne, const Police& gras, int& droite) {
  const Vocabulaire& v = voc();
  TFicheSaisie::Champ c;
  c.nom = champ;
  c.description = d;
  c.etiquette = std::make_unique<Etiquette>("Label_" + champ->nom);
  c.etiquette->fixer_police(gras);
  c.etiquette->fixer_legende(texte);
  // Rows are 30 pixels high: field 0 has its label at 12 and its control at 10, field 2 at 72 and
  // 70.
  const int haut = 30 * static_cast<int>(i) + 12;
  // Without a set width, labels end on a common right edge: with colonne at 120, a caption 50 wide
  // starts at 80 and ends at 130, and the control starts at 145. With a set width, colonne is that
  // width, so the label box ends at the same colonne + 10.
  if (size_of_label() == 0) {
    const int w = c.etiquette->largeur();
    c.etiquette->fixer_position(colonne - w + 10, haut);
  } else {
    c.etiquette->fixer_taille_auto(false);
    c.etiquette->fixer_limites(10, haut, size_of_label(), 18);
  }
  f.ScrollBox1.ajouter(*c.etiquette);
  c.controle = creer_edit_champ(d, f);
  Controle* k = c.controle.get();
  // The description receives a link to its control, so code that has only the description can
  // reach it. The destructor takes the link away.
  if (auto* e = dynamic_cast<Tedit1*>(k))
    put_prop(d, static_cast<Etranger*>(e), v.edit);
  else if (auto* cb = dynamic_cast<TComboBox1*>(k))
    put_prop(d, static_cast<Etranger*>(cb), v.edit);
  k->fixer_limites(colonne + 25, 30 * static_cast<int>(i) + 10, k->largeur(), 18);
  if (auto* e = dynamic_cast<Tedit1*>(k)) {
    // The password field is recognised by the name of its control and remembered for
    // BtnVoirPassClick.
    if (std::string(e->nom()) == "Tedit_pass_affi") f.edit_pass = dynamic_cast<Tedit_pass_affi*>(e);
    if (bloque(d)) {
      e->fixer_couleur(couleurs::argent);
      e->fixer_lecture_seule(true);
    } else {
      // Fuchsia marks an entity field that has another field depending on it (fille), aqua one
      // that has none. The read-only state set here lasts until the first fill: initSaisie lifts
      // it unless the field is locked.
      if (est_champ_entite(d)) {
        e->fixer_couleur(get_prop(d, v.fille) ? couleurs::fuchsia : couleurs::aqua);
        e->fixer_lecture_seule(true);
      }
      // The first edit that is not locked receives the focus after a fill; combo boxes are not
      // considered.
      if (!f.premier_edit) f.premier_edit = e;
    }
  }
  f.ScrollBox1.ajouter(*k);
  // Overwritten at each field, so it ends as the bottom of the last control, which placer_panneaux
  // needs for the height.
  f.bas_champs = k->bas();
  droite = std::max(droite, k->droite());
  // Moving the entry hands over ownership without moving the label or the control themselves, so
  // the references given to the scroll box and the link in the description stay valid when the
  // vector grows.
  f.lignes.push_back(std::move(c));
}

// Sizes the form on its widest field: the scroll box, the side panels and the close button.
void disposer_fiche_saisie(TFicheSaisie& f, Alo* classe,
                           const std::vector<std::pair<Symbole*, Alo*>>& montres, int droite) {
  const Vocabulaire& v = voc();
  f.ScrollBox1.fixer_largeur(droite + 40);
  f.panfiches.fixer_position(droite + 55, f.panfiches.haut());
  f.panelAffil.fixer_position(droite + 55, f.panelAffil.haut());
  f.panelPass.fixer_position(droite + 55, f.panelPass.haut());
  // The wider layout is used for two classes in any case, and for any class that shows at least
  // one entity field.
  bool avec_entites = classe == v.nation || classe == v.assistant;
  for (auto& [champ, d] : montres) avec_entites = avec_entites || est_champ_entite(d);
  if (avec_entites) {
    // Both branches put the button at droite + 55; only the form's width differs. With droite at
    // 300, a navigation panel of 166 gives 561, and a button of 110 gives 495 in the other branch.
    f.btnfermer.fixer_position(droite + 145 - 90, 10);
    f.fixer_largeur(droite + f.panfiches.largeur() + 95);
  } else {
    f.btnfermer.fixer_position(droite + 55, 10);
    f.fixer_largeur(droite + f.btnfermer.largeur() + 85);
  }
  // This must come last, since the vertical placing starts from the bottom of the close button
  // positioned just above.
  f.placer_panneaux();
}

// The captions of the close button, the panels, the main menus and the navigation and search
// items and buttons, with their shortcut letters.
void legendes_navigation(TFicheSaisie& f) {
  std::string lettres = " -_'\".,;:!*";
  f.btnfermer.fixer_legende(texte_maj("fermer"));
  f.panfiches.fixer_legende(texte_maj("navigation"));
  ElementMenu& m = f.MainMenu1;
  // The result of trouver is used without a test, here and below, so each name must be exactly one
  // given in the constructor. Renaming an item there means renaming it here too.
  m.trouver("Fiche1")->fixer_legende(texte_maj("navigation"));
  m.trouver("Edition1")->fixer_legende(texte_maj("edition"));
  m.trouver("aide1")->fixer_legende(texte_maj("aide"));
  m.trouver("MenuOptions")->fixer_legende(texte_maj("options"));
  m.trouver("menuAffil")->fixer_legende(texte_maj("affiliation"));
  f.panelAffil.fixer_legende(texte_maj("affiliation"));
  f.panelPass.fixer_legende(texte_maj("passwd"));
  auto fiche_accorde = [](const char* cle) {
    return majuscule_initiale(texte_accorde(cle, "fiche"));
  };
  const std::pair<const char*, std::pair<BoutonCommande*, const char*>> nav[] = {
      {"Nouveau1", {&f.nouvellefiche, "nouveau"}},
      {"Prcdent1", {&f.precedent, "precedent"}},
      {"Suivant1", {&f.suivant, "suivant"}},
      {"Premier1", {&f.premier, "premier"}},
      {"Dernier1", {&f.dernier, "dernier"}}};
  // The caption is made once and given to both the menu item and its button, so the two show the
  // same text and the same shortcut letter.
  for (const auto& [item, b] : nav) {
    const std::string t = ajouter_raccourci(fiche_accorde(b.second), lettres);
    m.trouver(item)->fixer_legende(t);
    b.first->fixer_legende(t);
  }
  const std::pair<const char*, std::pair<BoutonCommande*, const char*>> autres[] = {
      {"Importer1", {&f.btnimporter, "import_fiche"}},
      {"Chercher1", {&f.chercher, "chercher"}},
      {"chercherdansfichier1", {&f.BtnDansFichier, "chercher_fic"}},
      {"chercherdanscomptition1", {&f.BtnDansCompe, "chercher_compe"}},
      {"Saisiraffiliation", {&f.BtnSaisir, "saisir_affil"}}};
  for (const auto& [item, b] : autres) {
    const std::string t = ajouter_raccourci(texte_maj(b.second), lettres);
    m.trouver(item)->fixer_legende(t);
    b.first->fixer_legende(t);
  }
}

// The captions and checks of the options menus, and the menus shown for the class.
void legendes_options(TFicheSaisie& f, Alo* classe) {
  const Vocabulaire& v = voc();
  ElementMenu& m = f.MainMenu1;
  std::string lettres2 = " -_'\".,;:!*";
  // In auxiliary mode the file search and the entry of a new affiliation are disabled, by button
  // and by menu, while the search in the competition stays available.
  const bool aux = mode_auxiliaire();
  f.BtnDansFichier.fixer_actif(!aux);
  m.trouver("chercherdansfichier1")->fixer_actif(!aux);
  f.BtnSaisir.fixer_actif(!aux);
  m.trouver("Saisiraffiliation")->fixer_actif(!aux);
  f.BtnVoirPass.fixer_legende(texte_maj("voir"));
  for (const char* n : {"Effacerchamp1", "effacerchamp2"})
    m.trouver(n)->fixer_legende(ajouter_raccourci(texte_maj("effacer_champ"), lettres2));
  m.trouver("valeurInit1")->fixer_legende(texte_menu("valeur_initiale", lettres2));
  const bool prem = option_sauf_faux("prem_edit");
  m.trouver("premierchamp1")
      ->fixer_legende(texte_maj("curseur_init") + " : " + texte("premier_champ"));
  m.trouver("memechamp1")->fixer_legende(texte_maj("curseur_init") + " : " + texte("meme_champ"));
  m.trouver("premierchamp1")->fixer_coche(prem);
  m.trouver("memechamp1")->fixer_coche(!prem);
  const bool affil = option_sauf_faux("avec_affil");
  m.trouver("avecaffil1")->fixer_legende(texte_menu("avec_affil", lettres2));
  m.trouver("sansaffil1")->fixer_legende(texte_menu("sans_affil", lettres2));
  m.trouver("avecaffil1")->fixer_coche(affil);
  m.trouver("sansaffil1")->fixer_coche(!affil);
  m.trouver("avecmenuchoix1")->fixer_legende(texte_menu("avec_menu_choix", lettres2));
  m.trouver("sansmenuchoix1")->fixer_legende(texte_menu("sans_menu_choix", lettres2));
  m.trouver("statutsaveccontrainte1")
      ->fixer_legende(texte_menu("avec_contraintes_statut", lettres2));
  m.trouver("statutssanscontrainte1")
      ->fixer_legende(texte_menu("sans_contraintes_statut", lettres2));
  // Creating a form puts the status constraints back on, whatever the option was before, and
  // FormClose does the same. Lifting them therefore does not outlast the form.
  fixer_option("statutsAvecContrainte", sym_vrai());
  m.trouver("statutsaveccontrainte1")->fixer_coche(true);
  m.trouver("gene1")->fixer_legende(texte_maj("generalites"));
  // The two formula classes get the formula help, the competition class neither that nor the
  // navigation and miscellaneous help, and other classes the last two. The general help stays
  // visible for all.
  const bool formule = classe == v.tour_de_poules || classe == v.suite_tableaux;
  const bool compe = classe == classe_competition();
  m.trouver("navigation1")->fixer_visible(!formule && !compe);
  m.trouver("divers1")->fixer_visible(!formule && !compe);
  m.trouver("formule1")->fixer_visible(formule);
  m.trouver("navigation1")->fixer_legende(texte_maj("navigation"));
  m.trouver("divers1")->fixer_legende(texte_maj("divers"));
  m.trouver("formule1")->fixer_legende(texte_maj("formule"));
}

}  // namespace

// The order matters: the fields are chosen and their captions measured before the first control is
// placed, because the column depends on the widest caption; the layout then needs the right edge
// of the widest control.
std::unique_ptr<TFicheSaisie> creer_fiche_saisie(Alo* classe, Alo* champs_donnes,
                                                 TFicheEntites* table,
                                                 const std::string& legende_fermer,
                                                 const std::string& legende) {
  const Vocabulaire& v = voc();
  auto f = std::make_unique<TFicheSaisie>();
  f->classe = classe;
  // The form works on its own copy of the list, which the destructor releases; the caller's list
  // is not kept.
  affecter_liste(f->champs, copylist(champs_donnes));
  f->table = table;
  f->fixer_legende(legende);
  // Links left by an earlier form are removed from each described field of the list, including
  // those that get no control below.
  for (Alo* l = f->champs; consp(l); l = cdr(l))
    if (Alo* d = description_champ(classe, car(l))) put_prop(d, nullptr, v.edit);

  // Labels.
  Police gras;
  gras.gras = true;
  int colonne = size_of_label();
  std::vector<std::pair<Symbole*, Alo*>> montres;
  for (Alo* l = f->champs; consp(l); l = cdr(l)) {
    Alo* d = description_champ(classe, car(l));
    // A field skipped here has no control but remains in f->champs, so importons still copies its
    // value.
    if (!d || !est_symbole(car(l)) || get_prop(d, v.sans_saisie)) continue;
    montres.emplace_back(static_cast<Symbole*>(car(l)), d);
  }
  std::vector<std::string> textes;
  for (auto& [champ, d] : montres) textes.push_back(libelle_champ(classe, champ, d));
  // A set width of 0 asks for automatic sizing: the column becomes the widest caption, measured in
  // the same bold font the labels use.
  if (colonne == 0)
    for (const std::string& t : textes)
      colonne = std::max(colonne, static_cast<int>(mesureur_texte().largeur(gras, t)));
  int droite = 0;
  for (size_t i = 0; i < montres.size(); ++i)
    ajouter_champ_saisie(*f, i, montres[i].first, montres[i].second, textes[i], colonne, gras,
                         droite);
  disposer_fiche_saisie(*f, classe, montres, droite);

  // Captions.
  legendes_navigation(*f);
  legendes_options(*f, classe);
  // Replaces the caption that legendes_navigation has just given the button, so it has to follow
  // that call.
  f->btnfermer.fixer_legende(legende_fermer);
  return f;
}

// Stacks the panels under the close button. When navigation is hidden, the affiliation panel moves
// up into its place, and the password panel shares the affiliation panel's position. It is called
// again at each fill because sans_navigation can change from one record to the next.
void TFicheSaisie::placer_panneaux() {
  if (sans_navigation) {
    panfiches.fixer_visible(false);
    panelAffil.fixer_position(panelAffil.gauche(), btnfermer.bas() + 10);
  } else {
    panfiches.fixer_position(panfiches.gauche(), btnfermer.bas() + 10);
    panfiches.fixer_visible(true);
    panelAffil.fixer_position(panelAffil.gauche(), panfiches.bas() + 10);
  }
  panelPass.fixer_position(panelPass.gauche(), panelAffil.haut());
  // The height follows the lower of the last field and the affiliation panel: bottoms of 500 and
  // 400 with a status bar of 20 give 528, and 508 for the scroll box. The screen height sets the
  // limit, beyond which the fields have to be scrolled.
  const int h = std::max(bas_champs, panelAffil.bas()) + PanelStatus.hauteur() + 8;
  fixer_hauteur(std::min(h, taille_ecran().hauteur - 25 - hauteur_cadre));
  ScrollBox1.fixer_hauteur(hauteur() - PanelStatus.hauteur());
}

// ---------------------------------------------------------------------------------------
// Filling

void TFicheSaisie::initSaisie(Alo* e, bool nouveau, int sans_nav) {
  const Vocabulaire& v = voc();
  // For a new record entite stays null until memorise has read the fields, so giving up the entry
  // leaves no half-made entity. The entity passed in then serves only as a model.
  entite = nouveau ? nullptr : e;
  nouvel_enregistrement = nouveau;
  sans_navigation =
      sans_nav != 0 ? true : get_prop(classe, v.sans_navigation) == sym_vrai() || mode_auxiliaire();
  const bool affil = option_sauf_faux("avec_affil");
  // A record can lock fields of its own through this list, in addition to those locked for the
  // whole class by their description.
  Alo* bloques = get_prop(e, sym("champs_bloques"));
  for (Champ& c : lignes) {
    Alo* d = c.description;
    // On a new record, entity fields read from the model entity while the others read from null
    // and so find nothing to copy.
    Alo* source = est_champ_entite(d) ? e : entite;
    Alo* valeur = get_prop(source, c.nom);
    Alo* defaut = get_prop(d, v.defaut);
    // A new record starts from the defaults, except numero, which is one more than the class's
    // nombre property: 41 gives 42.
    if (nouveau)
      valeur =
          c.nom->nom == "numero" ? IntToEnt(EntToInt(get_prop(classe, sym("nombre"))) + 1) : defaut;
    if (auto* cb = dynamic_cast<TComboBox1*>(c.controle.get())) {
      cb->vider();
      Alo* entrees = get_prop(d, sym("enumere"));
      // A default that is not among the entries is treated as no default, which brings in the
      // blank entry below.
      if (defaut && !chercher_valeur_enumere(defaut, entrees)) defaut = nullptr;
      Alo* choisie = chercher_valeur_enumere(valeur, entrees);
      // A stored value unknown to the list gives way to the default.
      Alo* selection = choisie ? valeur : defaut;
      int index = -1, i = 0;
      // Without a default the blank entry takes position 0 and the values start at 1, so the
      // second value is at position 2; with a default they start at 0. Counting i from here keeps
      // index in line with the combo box.
      if (!defaut) {
        cb->ajouter_element("");
        ++i;
      }
      for (Alo* l = entrees; consp(l); l = cdr(l), ++i) {
        // In each entry the third element is the text shown and the second the value stored.
        // memorise makes the reverse trip, from the text to the value.
        cb->ajouter_element(texte_atome(caddr(car(l))));
        if (selection && egal_alo(cadr(car(l)), selection)) index = i;
      }
      // When nothing matches, the blank entry is selected if there is one, otherwise no entry at
      // all.
      cb->fixer_indice(index >= 0 ? index : (!defaut ? 0 : -1));
      continue;
    }
    auto* ed = dynamic_cast<Tedit1*>(c.controle.get());
    if (!ed) continue;
    // This is how a new record inherits affiliations: with the option on, an entity field without
    // a default takes the model's club, league or nation. For plain fields the source is null, so
    // nothing is carried over.
    if (!valeur && affil) valeur = get_prop(source, c.nom);
    std::string t;
    if (est_champ_enumere(d)) {
      Alo* entree = chercher_valeur_enumere(valeur, get_prop(d, sym("enumere")));
      t = entree ? texte_atome(caddr(entree)) : std::string();
    } else if (valeur) {
      t = trim_espaces(AloToTexte(valeur));
    }
    ed->fixer_saisie(t);
    // The initial text is what entite_tapee compares with to tell whether something was typed, and
    // what valeurInit1Click restores.
    ed->texte_initial = t;
    ed->valeur = est_champ_entite(d) ? valeur : nullptr;
    // Colour and read-only state are reset first because the previous record may have locked this
    // field while the next one does not.
    ed->fixer_couleur(COULEUR_DEFAUT);
    ed->fixer_lecture_seule(false);
    if (bloque(d) || memq(c.nom, bloques)) {
      ed->fixer_couleur(couleurs::argent);
      ed->fixer_lecture_seule(true);
    } else if (est_champ_entite(d)) {
      // An affiliation is chosen from its lists or typed: a typed name is found or made in
      // its table when the record is stored (entite_tapee), never dropped.
      ed->fixer_couleur(get_prop(d, v.fille) ? couleurs::fuchsia : couleurs::aqua);
    }
  }
  // It reads the club and licence fields, so it has to wait until the loop has filled them.
  if (nouveau) licence_sil_faut();
  // Set before the focus moves, so that ok_der_edit accepts the fresh contents without a check
  // until FormActivate or navigue clears the flag.
  juste_rempli = true;
  if (premier_edit && (option_sauf_faux("prem_edit") || nouveau)) premier_edit->prendre_focus();
  const bool nav = !sans_navigation;
  panfiches.fixer_visible(nav);
  MainMenu1.trouver("Fiche1")->fixer_visible(nav);
  MainMenu1.trouver("MenuOptions")->fixer_visible(nav);
  MainMenu1.trouver("menuAffil")->fixer_visible(nav);
  placer_panneaux();
}

// ---------------------------------------------------------------------------------------
// Checks and storing

bool TFicheSaisie::OK_fiche() {
  // The club and licence check comes first and applies to new records too. The mandatory fields
  // are checked only for an existing record; a new one passes at the next line.
  if (!ok_der_edit(true)) return false;
  if (nouvel_enregistrement) return true;
  for (Champ& c : lignes) {
    if (!get_prop(c.description, voc().obligatoire)) continue;
    auto* ed = dynamic_cast<Tedit1*>(c.controle.get());
    // Only text edits can refuse here: a combo box is passed over even when its field is
    // mandatory.
    if (!ed || !trim_espaces(ed->saisie()).empty()) continue;
    Alo* args =
        liste1(get_prop(c.description, voc().texte) ? get_prop(c.description, voc().texte) : c.nom);
    attention(message("oblige", args));
    liberer_cellules(args);
    // A plain field gets its former text back. An entity field is left empty, since a text alone
    // would not bring back the entity.
    if (!est_champ_entite(c.description)) ed->fixer_saisie(ed->texte_initial);
    ed->prendre_focus();
    return false;
  }
  return true;
}

// True means that the caller may leave the record, not that something was written. The work goes
// in three steps: check, read the fields into valeurs, then write the differences. A refusal in
// the first two leaves the record's properties as they were.
bool TFicheSaisie::memorise() {
  const Vocabulaire& v = voc();
  if (!OK_fiche()) return false;
  // An empty name drops the entry: nothing is written, derniere_stockee becomes null and the
  // caller goes on. nouvel_enregistrement is left true in that case, which Prcdent1Click relies
  // on.
  if (Tedit1* nom = edit_de(sym_nom()); nom && trim_espaces(nom->saisie()).empty()) {
    derniere_stockee = nullptr;
    return true;
  }
  // Every value is read before anything is written: a text that does not convert names its
  // field and keeps the form open with the record untouched.
  std::vector<std::pair<const Champ*, Alo*>> valeurs;
  for (const Champ& c : lignes) {
    Alo* nouvelle = nullptr;
    if (auto* cb = dynamic_cast<TComboBox1*>(c.controle.get())) {
      const std::string choisi = cb->texte();
      // The blank entry, or a text not found in the list, is read as null.
      Alo* entree = chercher_texte_enumere(choisi, get_prop(c.description, sym("enumere")));
      nouvelle = entree ? cadr(entree) : nullptr;
    } else if (auto* ed = dynamic_cast<Tedit1*>(c.controle.get())) {
      // A locked field is not read at all, so the record keeps its value.
      if (ed->saisie_bloquee()) continue;
      // A club (league, nation) typed rather than chosen is found or made, never dropped.
      if (dynamic_cast<Tedit_entite*>(ed) &&
          !entite_tapee(*ed, c.etiquette ? c.etiquette->legende() : c.nom->nom)) {
        ed->prendre_focus();
        // The refused field becomes the current one, so the affiliation commands act on it when
        // the user corrects the entry.
        controle_courant = ed;
        for (auto& [champ, val] : valeurs) liberer(val);
        return false;
      }
      try {
        nouvelle = ed->resultat();
      } catch (const std::exception&) {
        Alo* args = liste2(new Chaine(c.etiquette ? c.etiquette->legende() : c.nom->nom),
                           new Chaine(ed->saisie()));
        attention(message("valeur_non_convertie", args));
        liberer(args);
        ed->prendre_focus();
        controle_courant = ed;
        for (auto& [champ, val] : valeurs) liberer(val);
        return false;
      }
    } else {
      continue;
    }
    valeurs.emplace_back(&c, nouvelle);
  }
  // The entity is created only once the fields have been read, so a refused text does not leave an
  // unused one behind.
  if (nouvel_enregistrement) entite = nouvel_objet(classe);
  bool change = false;
  bool critere_ligue = false;
  for (auto& [c, nouvelle] : valeurs) {
    const std::string& n = c->nom->nom;
    // Looked at before the comparison below, so a criterion that already had the value ligue
    // counts as much as one just changed.
    if ((n.rfind("critere_decal_", 0) == 0 || n.rfind("critere_placement", 0) == 0) &&
        nouvelle == sym("ligue"))
      critere_ligue = true;
    Alo* ancienne = get_prop(entite, c->nom);
    // An equal value is not written, which keeps change false for a record that was only looked
    // at. The new copy is freed, unless it is the very object the record already holds.
    if (ancienne == nouvelle || egal_alo(ancienne, nouvelle)) {
      if (nouvelle != ancienne) liberer(nouvelle);
      continue;
    }
    put_prop(entite, nouvelle, c->nom);
    change = true;
  }
  if (classe == v.tour_de_poules || classe == v.suite_tableaux) {
    Symbole* ligue = sym("ligue");
    Alo* avant = get_prop(entite, ligue);
    // A criterion based on ligue needs to know which level is meant, kept in the record's ligue
    // property. For a round of pools the user chooses it, with the present level preselected
    // (region gives 3, cid 2, anything else 1); for a suite of tables it is departement without a
    // question. When no criterion needs it, or outside the FFE, the property is removed.
    if (est_ffe() && critere_ligue) {
      Alo* apres = sym("departement");
      if (classe == v.tour_de_poules) {
        int indice = avant == sym("cid") ? 2 : avant == sym("region") ? 3 : 1;
        bool ok = false;
        choix(texte("choix_ligue_critere"),
              texte("departement") + "\r" + texte("cid") + "\r" + texte("region"), indice, ok);
        apres = indice == 2 ? sym("cid") : indice == 3 ? sym("region") : sym("departement");
      }
      if (apres != avant) {
        put_prop(entite, apres, ligue);
        change = true;
      }
    } else if (avant) {
      del_prop(entite, ligue, true);
      change = true;
    }
  }
  // Only a real difference marks the record, so going through the rows without typing marks none
  // of them.
  if (change) {
    put_prop(entite, sym_vrai(), sym("modifie"));
    marquer_modification(classe, entite);
  }
  derniere_stockee = entite;
  // Without a table the caller collects the entity from derniere_stockee. The flag is cleared so
  // that a second call updates this entity instead of creating another.
  if (!table) {
    nouvel_enregistrement = false;
    return true;
  }
  if (nouvel_enregistrement) {
    Alo* nouvelle = entite;
    // ajouterEntite can return something other than the entity given. The form carries on with
    // what was returned, so entite and the table agree.
    derniere_stockee = ajouterEntite(table, nouvelle, get_prop(classe, sym_nom()) != nullptr);
    if (derniere_stockee != nouvelle) liberer(nouvelle);  // refused: never entered the table
    entite = derniere_stockee;
    nouvel_enregistrement = false;
    return true;
  }
  return modifierEntite(table, entite);
}

// Checks the club against the first eight characters of the licence, when the current field asks
// for that control. True lets the user go on. The check also fills the other field of the pair
// when it is empty and can be deduced.
bool TFicheSaisie::ok_der_edit(bool demander) {
  if (juste_rempli) return true;
  auto* ed = dynamic_cast<Tedit1*>(controle_courant);
  if (!ed || !ed->info_champ() ||
      get_prop(ed->info_champ(), sym("controle")) != sym("controle_club_ffe"))
    return true;
  TFicheEntites* clubs = fiche_table(voc().club);
  if (!clubs || !clubs->liste_contexte) return true;
  Tedit1* e_club = edit_de(sym("club1"));
  Tedit1* e_licence = edit_de(sym("licence"));
  const std::string texte_club =
      e_club ? majuscules(trim_espaces(e_club->saisie())) : std::string();
  // A licence starts with the code of its club: "12345678901" is looked up as "12345678".
  const std::string licence =
      e_licence ? trim_espaces(e_licence->saisie()).substr(0, 8) : std::string();
  Alo* par_nom = nullptr;
  Alo* par_code = nullptr;
  // One pass finds the club bearing the typed name and the club bearing the code, keeping the
  // first match for each; either may stay null.
  for (Alo* l = clubs->liste_contexte; consp(l); l = cdr(l)) {
    if (!par_nom && !texte_club.empty() && nom_tt(get_prop(car(l), sym_nom())) == texte_club)
      par_nom = car(l);
    if (!par_code && !licence.empty() && nom_tt(get_prop(car(l), sym("code"))) == licence)
      par_code = car(l);
  }
  std::string m;
  const bool sur_club = ed == e_club;
  if (sur_club) {
    Tedit1* e_nation = edit_de(sym("nation1"));
    // An unknown club is reported only when the nation field reads FRA. A known club with an empty
    // licence field puts its code there as the beginning of the licence.
    if (!texte_club.empty() && !par_nom && e_nation &&
        majuscules(trim_espaces(e_nation->saisie())) == "FRA")
      m = texte("club_inconnu");
    else if (par_nom && e_licence && trim_espaces(e_licence->saisie()).empty())
      e_licence->fixer_saisie(nom_tt(get_prop(par_nom, sym("code"))));
  } else if (ed == e_licence && !licence.empty()) {
    if (!par_code) {
      m = texte("debut_licence") + " " + licence + "\r" + texte("licence_sans_club");
    } else if (texte_club.empty() && e_club) {
      // prendre_entite writes into the current control, so the club field has to become the
      // current one before the club found by its code is handed over.
      controle_courant = e_club;
      prendre_entite(voc().club, importer_dans_table(voc().club, par_code, 1));
    }
  }
  // Both lookups succeeded but gave different clubs. If either found nothing there is nothing to
  // compare, and the messages above have dealt with the case.
  if (m.empty() && par_nom && par_code && par_nom != par_code)
    m = texte("incoherence_club_licence") + "\r" + texte_club + " " + texte("a_pour_code") + " " +
        nom_tt(get_prop(par_nom, sym("code"))) + "\r" + texte("licence_commence_par") + " " +
        licence + "\r" + texte("ce_qui_correspond") + " " + AloToTexte(par_code);
  if (m.empty()) return true;
  // With demander the user decides: yes means that the entry will be corrected, so the answer is
  // turned into false and the form stays on the record. Without it the message is only shown and
  // the result is true.
  if (demander) return !question(m + "\r" + texte("voulez_vous_modifier"), true);
  information(m);
  return true;
}

void TFicheSaisie::verif_der_edit() {
  // Called with false, ok_der_edit can inform but not refuse, so the status line is cleared after
  // the check.
  if (ok_der_edit(false)) afficher_etat("");
}

// Puts the club's code in the licence field, for the tireur class under FFE rules and with the
// affiliation option on. It does nothing without a context list of clubs or when one of the two
// fields is absent.
void TFicheSaisie::licence_sil_faut() {
  if (classe != voc().tireur || !option_sauf_faux("avec_affil") || !est_ffe()) return;
  TFicheEntites* clubs = fiche_table(voc().club);
  if (!clubs || !clubs->liste_contexte) return;
  Tedit1* e_club = edit_de(sym("club1"));
  Tedit1* e_licence = edit_de(sym("licence"));
  if (!e_club || !e_licence) return;
  const std::string texte_club = majuscules(trim_espaces(e_club->saisie()));
  Alo* club = nullptr;
  for (Alo* l = clubs->liste_contexte; consp(l) && !club; l = cdr(l))
    if (nom_tt(get_prop(car(l), sym_nom())) == texte_club) club = car(l);
  const std::string lic = e_licence->saisie();
  // Eight characters are taken for a bare club code, which may be replaced when the club changes.
  // A longer licence such as "12345678901" is kept. If the club is not found, the bare code is
  // emptied.
  if (lic.empty() || lic.size() == 8)
    e_licence->fixer_saisie(club ? nom_tt(get_prop(club, sym("code"))) : "");
}

// ---------------------------------------------------------------------------------------
// Navigation

void TFicheSaisie::navigue(bool possible, const std::string& cle, int ligne, bool nouveau) {
  // Callers store the record first, because initSaisie overwrites the fields. For a new record the
  // entity of the given row is the model for its affiliations. When the move is not possible the
  // message of cle is shown, or nothing if cle is empty.
  if (possible && table) {
    table->grille.selectionner(std::max(0, table->grille.colonne()), ligne);
    initSaisie(table->entite(ligne), nouveau, 0);
  } else if (!cle.empty()) {
    information(texte(cle));
  }
  if (premier_edit && (nouveau || option_sauf_faux("prem_edit"))) premier_edit->prendre_focus();
  // initSaisie has just set the flag, and the form may already be active, so it is cleared here
  // without waiting for an activation.
  juste_rempli = false;
}

namespace {
// Without a table both helpers give 0, so the comparisons in the previous, next, first and last
// commands fail and the form stays on its record.
int ligne_courante(TFicheEntites* t) { return t ? t->grille.ligne() : 0; }
int derniere_ligne(TFicheEntites* t) { return t ? t->nb_lignes() - 1 : 0; }
}  // namespace

void TFicheSaisie::Nouveau1Click() {
  if (!memorise()) return;
  // The row does not change: its entity is the model from which the new record takes its
  // affiliations.
  navigue(true, "", ligne_courante(table), true);
}

void TFicheSaisie::Prcdent1Click() {
  if (!memorise()) return;
  const int r = ligne_courante(table);
  // After memorise the flag is still true only if a new record was dropped for want of a name. The
  // grid is then still on the row left before, so that row is shown again: from row 3 a dropped
  // entry returns to 3, while an ordinary step goes to 2.
  if (nouvel_enregistrement)
    navigue(r > 0, "sur_premiere", r, false);
  else
    navigue(r > 1, "sur_premiere", r - 1, false);
}

void TFicheSaisie::Suivant1Click() {
  if (!memorise()) return;
  const int r = ligne_courante(table);
  navigue(r < derniere_ligne(table), "sur_derniere", r + 1, false);
}

void TFicheSaisie::Premier1Click() {
  if (!memorise()) return;
  // The test is on 0 and not 1, so on row 1 the command simply loads the same record again.
  navigue(ligne_courante(table) > 0, "sur_premiere", 1, false);
}

void TFicheSaisie::Dernier1Click() {
  if (!memorise()) return;
  navigue(ligne_courante(table) < derniere_ligne(table), "sur_derniere", derniere_ligne(table),
          false);
}

void TFicheSaisie::Chercher1Click() {
  if (!memorise() || !table) return;
  // A result of 0 means nothing chosen and leaves the form on the record just stored.
  const int r = choix_indice_entite(*table, "chercher_compe");
  if (r > 0) navigue(true, "", r, false);
}

// ---------------------------------------------------------------------------------------
// Field commands and affiliations

void TFicheSaisie::Effacerchamp1Click() {
  auto* ed = dynamic_cast<Tedit1*>(controle_courant);
  if (!ed) return;
  if (ed->saisie_bloquee()) {
    attention(texte("champ_non_modifiable"));
    return;
  }
  // Fields that depend on this one are emptied first, since their contents made sense only with
  // the affiliation being erased.
  if (est_champ_entite(ed->info_champ())) raz_affil_fille(ed);
  ed->effacer();
}

void TFicheSaisie::valeurInit1Click() {
  auto* ed = dynamic_cast<Tedit1*>(controle_courant);
  if (!ed) return;
  if (ed->saisie_bloquee()) {
    attention(texte("champ_non_modifiable"));
    return;
  }
  // Entity fields are left out: the initial text alone would not restore the entity held in
  // valeur.
  if (!est_champ_entite(ed->info_champ())) ed->fixer_saisie(ed->texte_initial);
}

// Puts a chosen entity in the current field, then brings its relations in line: the fields above
// are filled from the entity, those below are emptied. A null entity, as after a cancelled search,
// changes nothing.
void TFicheSaisie::prendre_entite(Alo* c, Alo* e) {
  auto* ed = dynamic_cast<Tedit1*>(controle_courant);
  if (!ed || !e) return;
  ed->valeur = e;
  ed->fixer_saisie(trim_espaces(AloToTexte(e)));
  maj_affil_mere(c, e, ed, car(get_prop(c, voc().affiliations)));
  raz_affil_fille(ed);
  ed->prendre_focus();
}

void TFicheSaisie::maj_affil_mere(Alo* c, Alo* e, Controle* controle, Alo* attribut) {
  const Champ* ch = champ_de(controle);
  if (!ch || !attribut || !e) return;
  // The field above is named by the mere property of the description; a field without one, or
  // without an edit in this form, ends the climb.
  Alo* mere = get_prop(ch->description, voc().mere);
  if (!mere) return;
  auto* parent = dynamic_cast<Tedit1*>(controle_de(mere));
  if (!parent) return;
  // The value is read from the entity first chosen at every level, not from the parent just
  // filled. An entity without that attribute empties the parent field.
  Alo* v = get_prop(e, attribut);
  parent->valeur = v;
  parent->fixer_saisie(v ? trim_espaces(AloToTexte(v)) : std::string());
  Alo* d_attr = description_champ(c, attribut);
  // The next attribute is the mere of the present one in the description of class c. For a club
  // described by its league and then its nation, the league field is filled first and the nation
  // field after it.
  maj_affil_mere(c, e, parent, get_prop(d_attr, voc().mere));
}

void TFicheSaisie::raz_affil_fille(Controle* controle) {
  // The chain of fille links is followed downwards, emptying both entity and text. The bound of
  // ten steps ends the loop even if the links form a circle.
  for (int garde = 0; garde < 10; ++garde) {
    const Champ* ch = champ_de(controle);
    if (!ch) return;
    Alo* fille = get_prop(ch->description, voc().fille);
    auto* f = fille ? dynamic_cast<Tedit1*>(controle_de(fille)) : nullptr;
    if (!f) return;
    f->valeur = nullptr;
    f->fixer_saisie(std::string());
    controle = f;
  }
}

void TFicheSaisie::chercherdanscomptition1Click() {
  Alo* c = classe_affiliation_courante(controle_courant);
  if (!c) return;
  Alo* candidats = liste_entites(c);
  Alo* e = chercher_entite("chercher_compe", c, candidats);
  // Only the list made for this search is freed; the chosen entity is still used on the next line.
  liberer_cellules(candidats);
  prendre_entite(c, e);
  licence_sil_faut();
}

void TFicheSaisie::chercherdansfichier1Click() {
  Alo* c = classe_affiliation_courante(controle_courant);
  TFicheEntites* t = fiche_table(c);
  if (!c || !t) return;
  Alo* e = chercher_entite("chercher_fic", c, t->liste_contexte);
  // The choice comes from the context list, so it is first brought into the class's table and the
  // field receives the entity returned by that import.
  prendre_entite(c, importer_dans_table(c, e, 1));
  licence_sil_faut();
}

void TFicheSaisie::SaisiraffiliationClick() {
  Alo* c = classe_affiliation_courante(controle_courant);
  if (!c) return;
  // Entering the new entity may change the current control, and prendre_entite writes into
  // whichever one is current, so it is kept and put back afterwards.
  Controle* garde = controle_courant;
  Alo* e = saisir_entite(c, nullptr, true, 1);
  controle_courant = garde;
  prendre_entite(c, e);
}

// ---------------------------------------------------------------------------------------
// Import

Alo* TFicheSaisie::importons(Alo* s, int drapeau) {
  if (!s) return nullptr;
  Alo* e = nouvel_objet(classe);
  for (Alo* l = champs; consp(l); l = cdr(l)) {
    Alo* v = get_prop(s, car(l));
    if (!v) continue;
    Alo* d = description_champ(classe, car(l));
    // An affiliation that is not yet in its table is imported first, through that table's own
    // form, so a club can bring its league with it. One that already stands in a row is shared as
    // it is, which ends the recursion.
    if (est_objet(v) && est_champ_entite(d) && fiche_table(classe_cible(d)) && !est_dans_table(v))
      v = importer_dans_table(classe_cible(d), v, drapeau);
    put_prop(e, v, car(l));
  }
  // For leagues under FFE rules these three properties are copied by name, whether or not they are
  // among the form's fields.
  if (classe == voc().ligue && est_ffe())
    for (const char* k : {"code", "cid", "region"}) put_prop(e, get_prop(s, sym(k)), sym(k));
  return table ? ajouterEntite(table, e, true) : e;
}

Alo* TFicheSaisie::importer(bool remplir) {
  if (!table) return nullptr;
  if (!table->liste_reserve) {
    information(libelle_classe(classe, "1") + " : " + texte("reserve_vide"));
    return nullptr;
  }
  Alo* e = chercher_entite("chercher_res", classe, table->liste_reserve);
  // The same import as the reserve menu's: every property, affiliations into their tables.
  Alo* r = importer_de_reserve(table, e);
  // The grid's current row is loaded after the import, so the form shows what the table has there
  // and not the entity r directly.
  if (r && remplir) initSaisie(table->entite(table->grille.ligne()), false, 0);
  return r;
}

void TFicheSaisie::btnimporterClick() {
  if (!memorise()) return;
  importer(true);
}

// Without appliquer it only writes a one-line summary of the status and situation into sortie.
// With it, the dialog suited to the situation is opened, and sortie receives the text of the new
// status, or stays unchanged when nothing was chosen.
void TFicheSaisie::changer_statut_champ(bool appliquer, Alo* description, std::string& sortie) {
  Alo* e = entite;
  const SituationStatut sit = situation_statut(e);
  Alo* phase = sit.phase;
  const bool dans_matches = sit.dans_matches, qualifie = sit.qualifie;
  const bool sortie_except = sit.sortie_except, elimine = sit.elimine;
  Alo* statut = get_prop(e, sym("status"));
  std::string resume = texte("dbclick") + " | " + texte(statut ? AloToStr(statut) : "normal");
  if (statut == sym("abandon"))
    resume += ", " + texte("medical") + "=" + texte(AloToStr(get_prop(e, sym("medical"))));
  resume += " | ";
  // The four situations are meant to exclude one another. More than one is reported through dvpt,
  // and none is described as exempt or outside.
  int situations = 0;
  if (elimine) ++situations, resume += texte("elimine1") + " (" + texte("poules") + ") ";
  if (sortie_except) ++situations, resume += texte("sortie_except") + " ";
  if (dans_matches)
    ++situations, resume += texte(phase == sym("poules") ? "dans_poules" : "dans_tableaux") + " ";
  if (qualifie) ++situations, resume += texte("qualifie1") + " ";
  if (situations > 1)
    dvpt("changer_statut, ERREUR, nombre de situations=" + std::to_string(situations));
  if (situations == 0) resume += texte("exempte_ou_hors") + " ";
  if (!appliquer) {
    sortie = resume;
    return;
  }
  // A record without a status is handled as normal.
  Alo* avant = statut_vers_affiche(statut ? statut : sym("normal"));
  Alo* apres = nullptr;
  // With the constraints on, the situation decides what may be changed. Someone eliminated or
  // withdrawn can only have an abandon reviewed, and someone in current matches is sent to the
  // pool or table entry. The dialog's two middle flags are false and true for a qualified entity,
  // true and false when no situation applies, and both true with the constraints off.
  if (option_sauf_faux("statutsAvecContrainte")) {
    if (elimine || sortie_except) {
      if (statut == sym("abandon")) {
        apres = dialogue_abandon(e);
      } else {
        information(texte_maj("modif_impossible") + "\r" + texte_maj("use_option_tt_poss"));
        return;
      }
    } else if (dans_matches) {
      information(texte_maj(phase == sym("poules") ? "faire_saisie_dans_poule"
                                                   : "faire_saisie_dans_tableau"));
      return;
    } else if (qualifie) {
      apres = dialogue_statut(true, avant, e, false, true, true);
    } else {
      apres = dialogue_statut(true, avant, e, true, false, true);
    }
  } else {
    apres = dialogue_statut(true, avant, e, true, true, true);
  }
  if (!apres) return;
  // The status is read again from the entity after the dialog; the dialog's own result only tells
  // whether something was chosen.
  Alo* nouveau = get_prop(e, sym("status"));
  dvpt("changer_statut, " + AloToTexte(e) + ", statut apr\xE8s: " + AloToTexte(nouveau) +
       (get_prop(e, sym("medical")) == sym("oui") && nouveau == sym("abandon") ? "+medical" : ""));
  // The field shows the text of the enumerated entry; a status absent from the list is shown in
  // its raw form.
  Alo* entree = chercher_valeur_enumere(nouveau, get_prop(description, sym("enumere")));
  sortie = entree ? texte_atome(caddr(entree)) : AloToTexte(nouveau);
}

std::string TFicheSaisie::changer_statut(Tedit_enumere& edit) {
  std::string s;
  // A new record has no entity yet, so its status cannot be changed here and the result is an
  // empty text.
  if (!entite) return s;
  changer_statut_champ(true, edit.info_champ(), s);
  return s;
}

std::string TFicheSaisie::resume_situation() {
  std::string s;
  if (entite) changer_statut_champ(false, description_champ(classe, sym("status")), s);
  return s;
}

// ---------------------------------------------------------------------------------------
// Form events and options

void TFicheSaisie::BtnVoirPassClick() {
  information(texte_maj("passwd") + ":\r" + (edit_pass ? edit_pass->saisie() : std::string()));
}

bool TFicheSaisie::FormCloseQuery() { return memorise(); }

void TFicheSaisie::FormClose() { fixer_option("statutsAvecContrainte", sym_vrai()); }

void TFicheSaisie::FormActivate() { juste_rempli = false; }

bool TFicheSaisie::FormKeyDown(const std::string& touche) {
  if (touche == "Escape") {
    fermer();
    return true;
  }
  // Delete gives true only in a text edit that is not an enumerated one; an enumerated edit, or no
  // current edit, gives false.
  if (touche == "Delete") {
    auto* ed = dynamic_cast<Tedit1*>(controle_courant);
    return ed && !dynamic_cast<Tedit_enumere*>(ed);
  }
  return true;
}

void TFicheSaisie::MenuOptionsClick() {
  // The option is read again each time the menu is clicked, so the marks follow its present value.
  const bool avec = option_sauf_faux("avecboitechoix");
  MainMenu1.trouver("avecmenuchoix1")->fixer_coche(avec);
  MainMenu1.trouver("sansmenuchoix1")->fixer_coche(!avec);
}

void TFicheSaisie::choisir_option(const char* cle, bool valeur) {
  const std::string k = cle;
  // This option is the only one handled here that is saved at once, and the user is told to close
  // and reopen the form. Choosing the value already in force does nothing, which avoids a needless
  // message.
  if (k == "avecboitechoix") {
    if (option_sauf_faux(cle) == valeur) return;
    fixer_option(k, valeur ? sym_vrai() : sym_faux());
    enregistrer_options();
    information(texte("fermer_ouvrir_panneau"));
    MenuOptionsClick();
    return;
  }
  fixer_option(k, valeur ? sym_vrai() : sym_faux());
  auto cocher = [&](const char* oui, const char* non) {
    MainMenu1.trouver(oui)->fixer_coche(valeur);
    MainMenu1.trouver(non)->fixer_coche(!valeur);
  };
  if (k == "prem_edit") cocher("premierchamp1", "memechamp1");
  if (k == "avec_affil") cocher("avecaffil1", "sansaffil1");
  if (k == "statutsAvecContrainte") cocher("statutsaveccontrainte1", "statutssanscontrainte1");
}

void installer_fiche_saisie() {
  // Tables then get their entry form through this factory, with the same creation steps as
  // importer_dans_table.
  installer_fabrique_saisie([](Symbole* classe, Alo* champs, TFicheEntites* table,
                               const std::string& fermer,
                               const std::string& legende) -> std::unique_ptr<FormulaireSaisie> {
    return creer_fiche_saisie(classe, champs, table, fermer, legende);
  });
}

}  // namespace valdore
