/*
 * Matches typed text against a list of entities and runs the modal window around that match. An
 * opening goes through preparer_recherche, which resets the one shared window and loads the
 * candidates; after that, each edit or radio change leads to remplir_recherche, which reads the
 * settings, filters and replaces the rows. The vector resultats and the rows of ListBox1 share the
 * same indices, so a row number is enough to find its entity. The flag remplissage holds back
 * refills until an opening is fully prepared, and chercher_entite reads the choice before it
 * clears that state.
 */
#include "entities/windows/search_dialog.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"

namespace valdore {

// Typed text and candidates must be folded by the same function, or their keys would not compare.
// The stored exact keys use minuscules, as the non-phonetic branch does here.
std::string cle_recherche(const std::string& texte, bool approchee) {
  return approchee ? cle_phonetique(texte) : minuscules(texte);
}

// Emptying phonetiques_ makes its size differ from that of a non-empty candidats_, which is how
// filtrer knows that the phonetic keys must be computed again.
void RechercheEntites::preparer(Alo* candidats, Alo* classe) {
  classe_ = classe;
  candidats_.clear();
  exactes_.clear();
  phonetiques_.clear();
  // Both vectors grow together, so exactes_[i] is the key of candidats_[i]; filtrer relies on that
  // shared index.
  for (Alo* l = candidats; consp(l); l = cdr(l)) {
    candidats_.push_back(car(l));
    exactes_.push_back(minuscules(AloToTexte(car(l))));
  }
}

RechercheEntites::Resultat RechercheEntites::filtrer(const std::string& saisi,
                                                     const ReglagesRecherche& r) {
  Resultat res;
  const std::string cle = cle_recherche(saisi, r.approchee);
  if (r.approchee && phonetiques_.size() != candidats_.size()) {
    phonetiques_.clear();
    phonetiques_.reserve(candidats_.size());
    for (Alo* e : candidats_) phonetiques_.push_back(cle_phonetique(AloToTexte(e)));
  }
  const std::vector<std::string>& cles = r.approchee ? phonetiques_ : exactes_;
  std::vector<Alo*> trouves;
  for (size_t i = 0; i < candidats_.size(); ++i) {
    const std::string& k = cles[i];
    // An empty key matches each candidate in both modes. For "dupont", the key "dup" passes the
    // starts-with test, while "pon" passes only with contenant, where find returns 2. A key longer
    // than the candidate's fails, since compare cuts the range at the end of the string.
    const bool ok = r.contenant ? (cle.empty() || k.find(cle) != std::string::npos)
                                : k.compare(0, cle.size(), cle) == 0;
    if (ok) trouves.push_back(candidats_[i]);
  }
  res.nombre = static_cast<int>(trouves.size());
  // The count is returned even when the entities are not: 2001 matches give nombre 2001 and an
  // empty list, while 2000 are still sorted and returned.
  if (res.nombre > RECHERCHE_MAX_LIGNES || trouves.empty()) return res;
  Alo* ordre = ordre_de_classe(classe_, sym(r.structure ? "ordre_structure" : "ordre_alpha"));
  // The ordering works on a cons list, so the matches pass through a temporary one. Its head may
  // change in the sort, hence the reassignment, and its cells are released only once the entities
  // are copied out.
  Alo* l = TListToListe(trouves);
  l = trier_selon_ordre(ordre, l);
  for (Alo* c = l; consp(c); c = cdr(c)) res.entites.push_back(car(c));
  liberer_cellules(l);
  return res;
}

// ---------------------------------------------------------------------------------------
// The window

TchercheEnt::TchercheEnt() : Fiche("TchercheEnt") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(560, 470);
  Edit1.fixer_limites(10, 10, 300, 22);
  SpeedButton1.fixer_limites(314, 10, 22, 22);
  SpeedButton1.fixer_legende("x");
  RadioGroup1.fixer_limites(350, 4, 190, 60);
  RadioGroup2.fixer_limites(350, 68, 190, 60);
  RadioGroupOrdre.fixer_limites(350, 132, 190, 60);
  ListBox1.fixer_limites(10, 40, 330, 360);
  ListBox1.fixer_chasse_fixe(true);
  BtnPresent.fixer_limites(350, 220, 190, 28);
  BtnAbsent.fixer_limites(350, 254, 190, 28);
  ButtonOK.fixer_limites(350, 300, 190, 28);
  ButtonOK.resultat_modal = resultats::ok;
  ButtonAnnuler.fixer_limites(350, 334, 190, 28);
  ButtonAnnuler.resultat_modal = resultats::annuler;
  ButtonAnnuler.fixer_annulation(true);
  BtnAide.fixer_limites(350, 372, 190, 28);
  StatusBar1.fixer_alignement(Alignement::bas);
  StatusBar1.fixer_hauteur(22);
  StatusPanel0.fixer_position(6, 3);
  StatusPanel1.fixer_position(200, 3);
  StatusBar1.ajouter(StatusPanel0);
  StatusBar1.ajouter(StatusPanel1);
  // Blank items make index 0 selectable now; preparer_recherche replaces them with translated
  // texts and keeps the chosen indices.
  for (int i = 0; i < 2; ++i) {
    RadioGroup1.ajouter_element("");
    RadioGroup2.ajouter_element("");
    RadioGroupOrdre.ajouter_element("");
  }
  RadioGroup1.fixer_indice(0);
  RadioGroup2.fixer_indice(0);
  RadioGroupOrdre.fixer_indice(0);
  for (Controle* c : std::initializer_list<Controle*>{
           &Edit1, &SpeedButton1, &RadioGroup1, &RadioGroup2, &RadioGroupOrdre, &ListBox1,
           &BtnPresent, &BtnAbsent, &ButtonOK, &ButtonAnnuler, &BtnAide, &StatusBar1})
    ajouter(*c);
  Edit1.sur_modification = [this] { remplir_recherche(); };
  for (GroupeRadio* g : {&RadioGroup1, &RadioGroup2, &RadioGroupOrdre})
    g->sur_clic = [this] { remplir_recherche(); };
  ListBox1.sur_double_clic = [this] { ListBox1DblClick(); };
  BtnPresent.sur_clic = [this] { BtnPresentClick(); };
  BtnAbsent.sur_clic = [this] { BtnAbsentClick(); };
  SpeedButton1.sur_clic = [this] { SpeedButton1Click(); };
  BtnAide.sur_clic = [this] { BtnAideClick(); };
}

// Index 1 is the second item of each group, so these tests depend on the order in which
// preparer_recherche adds the items.
ReglagesRecherche TchercheEnt::reglages() const {
  ReglagesRecherche r;
  r.contenant = RadioGroup1.indice() == 1;
  r.approchee = RadioGroup2.indice() == 1;
  r.structure = RadioGroupOrdre.indice() == 1;
  return r;
}

void TchercheEnt::remplir_recherche() {
  if (!remplissage) return;
  // Cleared before filtering, so that with too many matches selection() finds no entity left from
  // the previous search.
  resultats.clear();
  const RechercheEntites::Resultat r = recherche.filtrer(Edit1.saisie(), reglages());
  if (r.nombre == 0) {
    StatusPanel0.fixer_legende(texte("liste_vide"));
  } else {
    StatusPanel0.fixer_legende(std::to_string(r.nombre) + " " +
                               libelle_classe(classe, std::to_string(r.nombre)));
  }
  std::vector<std::string> lignes;
  std::vector<void*> objets;
  if (r.nombre > RECHERCHE_MAX_LIGNES) {
    StatusPanel1.fixer_legende(texte("taper_deb"));
  } else {
    StatusPanel1.fixer_legende(std::string());
    resultats = r.entites;
    lignes.reserve(resultats.size());
    for (Alo* e : resultats) {
      lignes.push_back(texte_affichage(e));
      objets.push_back(e);
    }
  }
  ListBox1.remplacer(std::move(lignes), std::move(objets));
  // Selecting the first row lets the user confirm or mark the best-placed match without touching
  // the list.
  if (ListBox1.nombre() > 0) ListBox1.fixer_indice(0);
  // The selection starts at the end of the text with length zero, so the next key adds to the text
  // instead of replacing it.
  Edit1.fixer_selection(static_cast<int>(Edit1.saisie().size()), 0);
}

// The move stops at both ends: with 5 rows, down from row 4 stays at 4. When no row is selected,
// either direction selects row 0.
void TchercheEnt::fleche(int sens) {
  const int n = ListBox1.nombre();
  if (n == 0) return;
  int i = ListBox1.indice();
  if (i < 0)
    i = 0;
  else
    i = std::clamp(i + sens, 0, n - 1);
  ListBox1.fixer_indice(i);
}

Alo* TchercheEnt::selection() const {
  const int i = ListBox1.indice();
  if (i < 0 || i >= static_cast<int>(resultats.size())) return nullptr;
  return resultats[static_cast<size_t>(i)];
}

// With basculer set, valeur is ignored and the new value comes from the current property: present
// becomes absent, and anything else, including an unset presence, becomes present.
void TchercheEnt::marquer(Alo* valeur, bool basculer) {
  Alo* e = selection();
  if (!e) return;
  Symbole* presence = sym("presence");
  Symbole* present = sym("present");
  if (basculer)
    valeur = get_prop(e, presence) == present ? sym("absent") : static_cast<Alo*>(present);
  // The value comes before the property name here, whereas get_prop takes the property second.
  put_prop(e, valeur, presence);
  ListBox1.fixer_texte(ListBox1.indice(), texte_affichage(e));
  if (TFicheEntites* t = fiche_table(get_prop(e, sym_classe()))) {
    marquer_modification_fiche(t, e);
    t->afficher_ligne_de(e);
    if (mode_auxiliaire()) envoyer_entite_au_principal(e);
    t->combien();
  }
}

void TchercheEnt::ListBox1DblClick() {
  if (mode_presence)
    marquer(nullptr, true);
  else
    fixer_resultat_modal(resultats::ok);
}

void TchercheEnt::BtnPresentClick() {
  marquer(sym("present"), false);
  Edit1.prendre_focus();
}

void TchercheEnt::BtnAbsentClick() {
  marquer(sym("absent"), false);
  Edit1.prendre_focus();
}

// The explicit refill updates the list whether or not setting the text by code fires
// sur_modification.
void TchercheEnt::SpeedButton1Click() {
  Edit1.fixer_saisie(std::string());
  remplir_recherche();
}

void TchercheEnt::BtnAideClick() { aide("##aide_recherche"); }

TchercheEnt& fiche_recherche() {
  static auto* f = new TchercheEnt;  // one for the run; never destroyed (controls outlive it)
  return *f;
}

void preparer_recherche(const std::string& cle_titre_donnee, Alo* classe, Alo* candidats) {
  TchercheEnt& f = fiche_recherche();
  // Stays false while items, indices and text are changed, because their handlers call
  // remplir_recherche, which would otherwise filter the previous opening's candidates.
  f.remplissage = false;
  f.mode_presence = minuscules(cle_titre_donnee) == "presence";
  const std::string cle_titre = cle_titre_donnee.empty() ? "recherche" : cle_titre_donnee;
  f.fixer_legende(texte(cle_titre) + " : " + libelle_classe(classe, "+"));
  f.RadioGroupOrdre.fixer_legende(texte_maj("ordre"));
  // Emptying the groups loses their selection, so the indices are saved first and restored after;
  // the user's search settings thus carry over from one opening to the next.
  const int i1 = f.RadioGroup1.indice(), i2 = f.RadioGroup2.indice(),
            i3 = f.RadioGroupOrdre.indice();
  f.RadioGroupOrdre.vider();
  f.RadioGroupOrdre.ajouter_element(texte("ordre_alpha"));
  f.RadioGroupOrdre.ajouter_element(texte("ordre_structure"));
  f.RadioGroup1.vider();
  f.RadioGroup1.ajouter_element(texte("commencant_par"));
  f.RadioGroup1.ajouter_element(texte("contenant"));
  f.RadioGroup2.vider();
  f.RadioGroup2.ajouter_element(texte("exacte"));
  f.RadioGroup2.ajouter_element(texte("approchee"));
  f.RadioGroup1.fixer_indice(i1);
  f.RadioGroup2.fixer_indice(i2);
  f.RadioGroupOrdre.fixer_indice(i3);
  f.ButtonOK.fixer_legende(texte_maj("ok"));
  f.BtnAide.fixer_legende(texte_maj("aide"));
  std::string lettres = " -_'.,;:!*\"";
  f.BtnPresent.fixer_legende(texte_menu("present", lettres));
  f.BtnAbsent.fixer_legende(texte_menu("absent", lettres));
  f.ButtonAnnuler.fixer_legende(texte_maj(f.mode_presence ? "fermer" : "annuler"));
  // Presence mode swaps the default button: BtnPresent takes the place of ButtonOK, which is
  // hidden, so confirming marks an entity instead of closing the window.
  f.BtnPresent.fixer_visible(f.mode_presence);
  f.BtnAbsent.fixer_visible(f.mode_presence);
  f.BtnPresent.fixer_defaut(f.mode_presence);
  f.ButtonOK.fixer_visible(!f.mode_presence);
  f.ButtonOK.fixer_defaut(!f.mode_presence);
  f.Edit1.fixer_saisie(std::string());
  f.classe = classe;
  f.resultats.clear();
  f.recherche.preparer(candidats, classe);
  f.remplissage = true;
  f.remplir_recherche();
  f.Edit1.prendre_focus();
}

Alo* chercher_entite(const std::string& cle_titre, Alo* classe, Alo* candidats) {
  TchercheEnt& f = fiche_recherche();
  preparer_recherche(cle_titre, classe, candidats);
  const int r = f.montrer_modal();
  // Must be read before resultats is cleared, since selection() looks the row up there. Confirming
  // with no row selected also gives null.
  Alo* choisie = r == resultats::ok ? f.selection() : nullptr;
  f.resultats.clear();
  // The window lives for the whole run, so its candidate pointers are dropped here rather than
  // kept until the next opening.
  f.recherche.preparer(nullptr, nullptr);
  f.ListBox1.vider();
  f.remplissage = false;
  return choisie;
}

}  // namespace valdore
