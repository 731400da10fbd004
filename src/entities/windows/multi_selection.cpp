/*
 * Runs a two-list picker, with the candidates of a class on the left and the entities taken on the
 * right. preparer_selection fills the one shared window, buttons and drops move lines across, and
 * selectionner_entites shows the window and reads the right list as the answer. Each line carries
 * its entity pointer, so the lists themselves hold the state, and sorting rebuilds them from those
 * pointers. Line texts depend on the mode, head field, reserve flag and widths kept in the window,
 * which must be set before the lists are filled.
 */
#include "entities/windows/multi_selection.h"

#include "base/code_page.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/random_source.h"
#include "services/referee_services.h"
#include "ui/typed_edit_fields.h"

#include <algorithm>
#include <numeric>

namespace valdore {

namespace {

std::string texte_affil(Alo* e, const char* champ) {
  Alo* v = get_prop(e, sym(champ));
  return v ? trim_espaces(AloToTexte(v)) : std::string();
}

}  // namespace

// Widths are the longest texts in bytes over the candidates. One candidate with a club is enough
// to set avec_club, so the column then appears on every reserve line and the columns stay aligned;
// the league works the same way.
LargeursLignes largeurs_lignes(const std::vector<Alo*>& candidats) {
  LargeursLignes l;
  for (Alo* e : candidats) {
    l.nom = std::max(l.nom, static_cast<int>(nom_prenom_texte(e).size()));
    const std::string club = texte_affil(e, "club1");
    const std::string ligue = texte_affil(e, "ligue1");
    l.club = std::max(l.club, static_cast<int>(club.size()));
    l.ligue = std::max(l.ligue, static_cast<int>(ligue.size()));
    l.avec_club = l.avec_club || !club.empty();
    l.avec_ligue = l.avec_ligue || !ligue.empty();
  }
  return l;
}

// A non-zero mode wins over de_reserve and champ_tete and gives parts joined by dashes. Mode 0
// gives padded columns for the reserve, otherwise the name behind an optional head column.
std::string texte_ligne_selection(Alo* e, int mode, Alo* champ_tete, bool de_reserve,
                                  const LargeursLignes& l) {
  if (mode != 0) {
    std::string t = nom_prenom_texte(e);
    if (mode == 1)
      t += " - " + code_nation(e);
    else
      t += " - " + services_arbitres().texte_affiliation(e);
    Alo* g = get_prop(e, sym("groupe"));
    // Only odd modes show the group: modes 1 and 3 add it when the entity has one, mode 2 leaves
    // it out.
    if (mode % 2 == 1 && g) t += " - " + texte("groupe") + " " + AloToTexte(g);
    return t;
  }
  if (de_reserve) {
    std::string t =
        cadrer_gauche(code_nation(e), 3) + " " + cadrer_gauche(nom_prenom_texte(e), l.nom);
    if (l.avec_club) t += " " + cadrer_gauche(texte_affil(e, "club1"), l.club);
    if (l.avec_ligue) t += " " + cadrer_gauche(texte_affil(e, "ligue1"), l.ligue);
    return t;
  }
  std::string t;
  if (champ_tete) {
    // A nation takes 3 characters, any other head field 12, so that the names start in the same
    // column.
    const int w = champ_tete == sym("nation1") ? 3 : 12;
    t = cadrer_gauche(AloToTexte(get_prop(e, champ_tete)), w) + " ";
  }
  return t + nom_prenom_texte(e);
}

// Moves the selected lines to the end of the destination, keeps their order and returns how many
// moved. The destination's old selection is cleared first, so that only the new arrivals are
// selected there.
int deplacer_lignes(BoiteListe& source, BoiteListe& destination, bool par_bouton) {
  destination.tout_selectionner(false);
  std::vector<int> choisies;
  for (int i = 0; i < source.nombre(); ++i)
    if (source.selectionne(i)) choisies.push_back(i);
  const int base = destination.nombre();
  for (auto it = choisies.rbegin(); it != choisies.rend(); ++it) {
    destination.inserer(base, source.texte(*it), source.objet(*it));
    destination.fixer_selectionne(base, true);
    source.supprimer(*it);
  }
  source.fixer_indice(-1);
  if (par_bouton && choisies.size() == 1 && source.nombre() > 0) {
    const int i = std::min(choisies[0], source.nombre() - 1);
    source.fixer_selectionne(i, true);
  }
  return static_cast<int>(choisies.size());
}

// Shuffles a copy by swapping each place, from the last down, with a drawn one, then keeps the
// first n. A negative n gives an empty result and an n above the size gives everything.
std::vector<Alo*> n_au_hasard(const std::vector<Alo*>& entites, int n) {
  std::vector<Alo*> v = entites;
  SourceHasard& h = SourceHasard::commune();
  for (size_t i = v.size(); i > 1; --i)
    std::swap(v[i - 1], v[static_cast<size_t>(h.entier(static_cast<int64_t>(i)))]);
  v.resize(std::min(v.size(), static_cast<size_t>(std::max(0, n))));
  return v;
}

// totaux runs parallel to entites, which is why indices are shuffled and sorted rather than the
// entities; a missing total counts as 0. With totals 3, 0, 3 and n = 2, the second entity comes
// first and the draw decides which of the other two follows.
std::vector<Alo*> n_moins_actifs(const std::vector<Alo*>& entites, const std::vector<int>& totaux,
                                 int n) {
  // A random order first, then a stable sort by total: ties keep that random order.
  std::vector<size_t> idx(entites.size());
  std::iota(idx.begin(), idx.end(), 0);
  SourceHasard& h = SourceHasard::commune();
  for (size_t i = idx.size(); i > 1; --i)
    std::swap(idx[i - 1], idx[static_cast<size_t>(h.entier(static_cast<int64_t>(i)))]);
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
    const int ta = a < totaux.size() ? totaux[a] : 0, tb = b < totaux.size() ? totaux[b] : 0;
    return ta < tb;
  });
  std::vector<Alo*> v;
  for (size_t i = 0; i < idx.size() && static_cast<int>(v.size()) < n; ++i)
    v.push_back(entites[idx[i]]);
  return v;
}

// ---------------------------------------------------------------------------------------
// The window

TSelectionEntites::TSelectionEntites() : Fiche("TSelectionEntites") {
  fixer_taille(760, 510);
  PanelBtn.fixer_alignement(Alignement::bas);
  PanelBtn.fixer_hauteur(52);
  PanelGauche.fixer_alignement(Alignement::gauche);
  PanelGauche.fixer_largeur(330);
  LabelEntite.fixer_position(8, 6);
  Label1.fixer_position(8, 24);
  ListBox1.fixer_limites(8, 44, 310, 330);
  BtnTous1.fixer_limites(8, 380, 100, 24);
  PanelGauche.ajouter(LabelEntite);
  PanelGauche.ajouter(Label1);
  PanelGauche.ajouter(ListBox1);
  PanelGauche.ajouter(BtnTous1);
  SpeedButton1.fixer_limites(340, 150, 40, 30);
  SpeedButton1.fixer_legende(">");
  SpeedButton2.fixer_limites(340, 190, 40, 30);
  SpeedButton2.fixer_legende("<");
  LabelPrendre.fixer_position(392, 6);
  Label2.fixer_position(392, 24);
  ListBox2.fixer_limites(392, 44, 310, 330);
  BtnTous2.fixer_limites(392, 380, 100, 24);
  ComboOrdre.fixer_limites(8, 14, 190, 23);
  ComboOrdre.fixer_liste_seule(true);
  BtnAppliquer.fixer_limites(204, 12, 90, 26);
  PanelMoveN.fixer_limites(300, 2, 200, 48);
  ButtonNAuHasard.fixer_limites(56, 2, 140, 22);
  ButtonNmoins.fixer_limites(56, 24, 140, 22);
  PanelMoveN.ajouter(ButtonNAuHasard);
  PanelMoveN.ajouter(ButtonNmoins);
  BtnPrendre.fixer_limites(510, 12, 150, 26);
  BtnOK.fixer_limites(664, 12, 40, 26);
  BtnAnnuler.fixer_limites(708, 12, 48, 26);
  BtnAnnuler2.fixer_limites(598, 380, 100, 24);
  BtnPrendre.resultat_modal = resultats::ok;
  BtnOK.resultat_modal = resultats::ok;
  BtnAnnuler.resultat_modal = resultats::annuler;
  BtnAnnuler2.resultat_modal = resultats::annuler;
  BtnAnnuler.fixer_annulation(true);
  LabelSelMultiple.fixer_position(392, 410);
  LabelDnD.fixer_position(392, 428);
  for (Controle* c : std::initializer_list<Controle*>{&ComboOrdre, &BtnAppliquer, &PanelMoveN,
                                                      &BtnPrendre, &BtnOK, &BtnAnnuler})
    PanelBtn.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{
           &PanelBtn, &PanelGauche, &SpeedButton1, &SpeedButton2, &LabelPrendre, &Label2, &ListBox2,
           &BtnTous2, &BtnAnnuler2, &LabelSelMultiple, &LabelDnD})
    ajouter(*c);
  ListBox1.fixer_multi_selection(true);
  ListBox2.fixer_multi_selection(true);
  SpeedButton1.sur_clic = [this] { SpeedButton1Click(); };
  SpeedButton2.sur_clic = [this] { SpeedButton2Click(); };
  BtnTous1.sur_clic = [this] { BtnTous1Click(); };
  BtnTous2.sur_clic = [this] { BtnTous2Click(); };
  BtnAppliquer.sur_clic = [this] { BtnAppliquerClick(); };
  // A change of order applies at once, through the same handler as the button.
  ComboOrdre.sur_changement = [this] { BtnAppliquerClick(); };
  ButtonNAuHasard.sur_clic = [this] { ButtonNAuHasardClick(); };
  ButtonNmoins.sur_clic = [this] { ButtonNmoinsClick(); };
  sur_redimension = [this] { FormResize(); };
}

TSelectionEntites::~TSelectionEntites() = default;

std::vector<Alo*> TSelectionEntites::entites(const BoiteListe& b) const {
  std::vector<Alo*> v;
  for (int i = 0; i < b.nombre(); ++i) v.push_back(static_cast<Alo*>(b.objet(i)));
  return v;
}

// Replaces the whole list and rebuilds each text from the window's current mode, champ_tete,
// de_reserve and largeurs, so a caller changes those first.
void TSelectionEntites::remplir(BoiteListe& b, const std::vector<Alo*>& v) {
  std::vector<std::string> t;
  std::vector<void*> o;
  for (Alo* e : v) {
    t.push_back(texte_ligne_selection(e, mode, champ_tete, de_reserve, largeurs));
    o.push_back(e);
  }
  b.remplacer(std::move(t), std::move(o));
}

// To be called after every change of either list: besides the counts, it keeps both confirming
// buttons inactive while the right list is empty.
void TSelectionEntites::maj_comptes() {
  Label1.fixer_legende(message_nombre("il_y_a", classe, ListBox1.nombre(), classe));
  Label2.fixer_legende(message_nombre("il_y_a", classe, ListBox2.nombre(), classe));
  BtnPrendre.fixer_actif(ListBox2.nombre() > 0);
  BtnOK.fixer_actif(ListBox2.nombre() > 0);
}

void TSelectionEntites::SpeedButton1Click() {
  deplacer_lignes(ListBox1, ListBox2, true);
  maj_comptes();
}

void TSelectionEntites::SpeedButton2Click() {
  deplacer_lignes(ListBox2, ListBox1, true);
  maj_comptes();
}

// A drop on the same list or without a selection does nothing. Passing false leaves no line
// selected in the source afterwards, unlike the arrow buttons.
void TSelectionEntites::deposer(BoiteListe& source, BoiteListe& destination) {
  if (&source == &destination || source.nb_selectionnes() == 0) return;
  deplacer_lignes(source, destination, false);
  maj_comptes();
}

void TSelectionEntites::BtnTous1Click() { ListBox1.tout_selectionner(true); }
void TSelectionEntites::BtnTous2Click() { ListBox2.tout_selectionner(true); }

void TSelectionEntites::BtnAppliquerClick() {
  const int i = ComboOrdre.indice();
  // The indices follow the order in which preparer_selection adds the entries; any other index,
  // including no choice, falls back to alphabetical order.
  ordre_courant = i == 1 ? "ordre_structure" : i == 2 ? "ordre_groupes" : "ordre_alpha";
  Alo* ordre = ordre_de_classe(classe, sym(ordre_courant.c_str()));
  for (BoiteListe* b : {&ListBox1, &ListBox2}) {
    Alo* l = TListToListe(entites(*b));
    l = trier_selon_ordre(ordre, l);
    std::vector<Alo*> v;
    for (Alo* c = l; consp(c); c = cdr(c)) v.push_back(car(c));
    // Only the cells of the temporary list are released; the entities live on in v and in the list
    // lines.
    liberer_cellules(l);
    remplir(*b, v);
  }
  maj_comptes();
}

// Text that does not convert, such as a field left empty while typing, counts as 0, as does a
// field not yet created. The captions and both proposals can thus call this at any moment.
int TSelectionEntites::nombre_saisi() const {
  try {
    return EditNombre ? texte_en_entier(trim_espaces(EditNombre->saisie())) : 0;
  } catch (...) {
    return 0;
  }
}

void TSelectionEntites::EditNombreChange() {
  Alo* n = IntToEnt(nombre_saisi());
  Alo* args = liste1(n);
  ButtonNAuHasard.fixer_legende(message("arbitres_hasard", args));
  ButtonNmoins.fixer_legende(message("arbitres_moins", args));
  liberer_cellules(args);
}

namespace {
// Replaces the selection with the lines whose entity pointer is among choisis. Nothing moves to
// the other list: the user can still correct the proposal before pressing the arrow.
void selectionner_parmi(BoiteListe& b, const std::vector<Alo*>& choisis) {
  b.tout_selectionner(false);
  for (int i = 0; i < b.nombre(); ++i)
    if (std::find(choisis.begin(), choisis.end(), static_cast<Alo*>(b.objet(i))) != choisis.end())
      b.fixer_selectionne(i, true);
}
}  // namespace

void TSelectionEntites::ButtonNAuHasardClick() {
  selectionner_parmi(ListBox1, n_au_hasard(entites(ListBox1), nombre_saisi()));
}

void TSelectionEntites::ButtonNmoinsClick() {
  const std::vector<Alo*> v = entites(ListBox1);
  // The totals are read from the entities after this call and before its result is released; keep
  // that order. They must also follow the order of v, since n_moins_actifs pairs them by position.
  Alo* activite = services_arbitres().activite_arbitres(0, 0);
  std::vector<int> totaux;
  for (Alo* e : v) totaux.push_back(EntToInt(get_prop(e, sym("total"))));
  liberer(activite);
  selectionner_parmi(ListBox1, n_moins_actifs(v, totaux, nombre_saisi()));
}

// 60 units are set aside before halving: a width of 760 gives the left panel 350.
void TSelectionEntites::FormResize() { PanelGauche.fixer_largeur((largeur() - 60) / 2); }

// Created at the first call and kept until the program ends. Since every selection shares it,
// opening a second one while the first is shown would refill the same lists.
TSelectionEntites& fiche_selection() {
  static auto* f = new TSelectionEntites;
  return *f;
}

Alo* preparer_selection(const std::string& titre, Alo* classe, Alo* contexte_arbitres, int mode,
                        bool presents_seuls, Alo* champ_tete, bool de_reserve, Alo* deja_choisis,
                        Alo* candidats) {
  TSelectionEntites& f = fiche_selection();
  // The number field is made once, so the number typed in one selection is still there in the
  // next. Its handler is attached after the initial 2 is set, and the call to EditNombreChange at
  // the end writes the captions.
  if (!f.EditNombre) {
    f.EditNombre = creer_edit_entier(&f);
    f.EditNombre->fixer_limites(8, 24, 40, 18);
    f.EditNombre->fixer_saisie("2");
    f.EditNombre->sur_modification = [&f] { f.EditNombreChange(); };
    f.PanelMoveN.ajouter(*f.EditNombre);
  }
  f.ListBox1.vider();
  f.ListBox2.vider();
  f.classe = classe;
  f.mode = mode;
  f.champ_tete = champ_tete;
  f.de_reserve = de_reserve;
  f.contexte_arbitres = contexte_arbitres;
  f.fixer_legende(titre);
  Alo* liste = nullptr;
  // Given candidates come before the reserve, and the reserve before the present ones. Both
  // caller-held lists are copied because selectionner_entites releases the cells of the returned
  // list; without the copy it would destroy the table's reserve list or the caller's.
  if (candidats) {
    liste = trier_selon_ordre(ordre_de_classe(classe, sym("ordre_alpha")), copylist(candidats));
  } else if (de_reserve) {
    if (TFicheEntites* t = fiche_table(classe)) liste = copylist(t->liste_reserve);
  } else if (presents_seuls) {
    liste = entites_presentes(classe);
  } else {
    liste = liste_entites(classe);
  }
  std::vector<Alo*> tous;
  for (Alo* l = liste; consp(l); l = cdr(l)) tous.push_back(car(l));
  // Measured over all candidates, including those about to go to the right, and before the first
  // remplir, which needs the widths.
  f.largeurs = largeurs_lignes(tous);
  std::vector<Alo*> gauche;
  // Entities already chosen are left out here so that none stands in both lists. The right list
  // takes deja_choisis as it comes, even entities that are not among the candidates.
  for (Alo* e : tous)
    if (!memq(e, deja_choisis)) gauche.push_back(e);
  f.remplir(f.ListBox1, gauche);
  std::vector<Alo*> droite;
  for (Alo* l = deja_choisis; consp(l); l = cdr(l)) droite.push_back(car(l));
  f.remplir(f.ListBox2, droite);
  const std::string pluriel = libelle_classe(classe, "+");
  Alo* args = liste1(new Chaine(pluriel));
  f.LabelSelMultiple.fixer_legende(texte("select_multiple"));
  f.LabelDnD.fixer_legende(texte("drag_and_drop"));
  f.BtnOK.fixer_legende(majuscules(texte("ok")));
  f.BtnAnnuler.fixer_legende(texte_maj("annuler"));
  f.BtnAnnuler2.fixer_legende(texte_maj("annuler"));
  f.BtnAppliquer.fixer_legende(texte_maj("appliquer"));
  f.BtnPrendre.fixer_legende(majuscule_initiale(message("prendre_ces", args)));
  f.LabelEntite.fixer_legende(majuscule_initiale(pluriel));
  f.LabelPrendre.fixer_legende(message("a_prendre", args));
  liberer(args);
  for (BoutonCommande* b : {&f.BtnTous1, &f.BtnTous2}) {
    b->fixer_legende(texte_pluriel("tous"));
    b->fixer_indice(texte("select_all"));
  }
  f.maj_comptes();
  f.PanelMoveN.fixer_visible(!de_reserve);
  f.ComboOrdre.vider();
  f.ComboOrdre.ajouter_element(texte("ordre_alpha"));
  f.ComboOrdre.ajouter_element(texte("ordre_structure"));
  // The group order must stay the third entry, since BtnAppliquerClick reads index 2 as
  // ordre_groupes.
  if (!de_reserve && arbitres_ont_groupes())
    f.ComboOrdre.ajouter_element(texte("ordre") + ": " + texte("groupe"));
  f.ComboOrdre.fixer_indice(0);
  f.ordre_courant = "ordre_alpha";
  f.EditNombreChange();
  return liste;
}

Alo* selectionner_entites(const std::string& titre, Alo* classe, Alo* contexte_arbitres, int mode,
                          bool presents_seuls, Alo* champ_tete, bool de_reserve, Alo* deja_choisis,
                          Alo* candidats) {
  TSelectionEntites& f = fiche_selection();
  Alo* liste = preparer_selection(titre, classe, contexte_arbitres, mode, presents_seuls,
                                  champ_tete, de_reserve, deja_choisis, candidats);
  const int r = f.montrer_modal();
  Alo* resultat = nullptr;
  if (r == resultats::ok)
    for (Alo* e : f.entites(f.ListBox2)) resultat = add(resultat, e);
  // The lists are emptied because the window outlives this call and would otherwise keep pointers
  // to entities that may be gone later. The answer has been collected by then; any outcome other
  // than OK returns nullptr.
  f.ListBox1.vider();
  f.ListBox2.vider();
  liberer_cellules(liste);
  return resultat;
}

}  // namespace valdore
