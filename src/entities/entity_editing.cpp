/*
 * Carries entities into, through and out of the table windows, from the click of a handler to the
 * stamp that has the table saved. The handlers at the end check mode and class, then reach the
 * entry form through saisir_entite or creer_et_lancer_saisie, which builds it with the installed
 * factory. Changes converge on marquer_modification, which dates the class and the entity and
 * raises the table's deferred save and copy counters. Rules special to a class are not written
 * here: a property of the class holds a symbol, and that symbol selects a check of the pool
 * services. Entity rows start at 1, so loops over a table run from 1 to nb_lignes() - 1.
 */
#include "entities/entity_editing.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/duplicates.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/referee_services.h"

#include <chrono>

namespace valdore {

namespace {

// Symbols are compared by address throughout, so they are looked up once and kept here. poules and
// poules_etat hold the same symbol: the first is read as a property of a referee, the second is
// compared with the state of the formula.
struct Syms {
  Symbole* modifie = sym("modifie");
  Symbole* date_oed = sym("date_OED");
  Symbole* no_der_modif = sym("NoDerModif");
  Symbole* date_modif = sym("DateModif");
  Symbole* tous = sym("tous");
  Symbole* status = sym("status");
  Symbole* medical = sym("medical");
  Symbole* non = sym("non");
  Symbole* bloque = sym("bloque");
  Symbole* non_suppr = sym("nonSuppr");
  Symbole* dans_compe = sym("dans_compe");
  Symbole* presence = sym("presence");
  Symbole* absent = sym("absent");
  Symbole* poules = sym("poules");
  Symbole* matches = sym("matches");
  Symbole* finales = sym("finales");
  Symbole* licence = sym("licence");
  Symbole* licence_fie = sym("licence_fie");
  Symbole* debut = sym("debut");
  Symbole* poules_etat = sym("poules");
  Symbole* verifier_tour_de_poules = sym("verifier_tour_de_poules");
  Symbole* verifier_suite_tableaux = sym("verifier_suite_tableaux");
  Symbole* verifier_description_tableau = sym("verifier_description_tableau");
  Symbole* verifier_ajout_tour_de_poules = sym("verifier_ajout_tour_de_poules");
  Symbole* verifier_ajout_suite_tableaux = sym("verifier_ajout_suite_tableaux");
  Symbole* verifier_ajout_description_tableau = sym("verifier_ajout_description_tableau");
};
// Filled on the first call, so the symbols are looked up at first use and not while the program
// loads.
const Syms& s() {
  static const Syms x;
  return x;
}

// Empty until installer_fabrique_saisie runs; creer_et_lancer_saisie tests for that before calling
// it.
FabriqueSaisie& fabrique() {
  static FabriqueSaisie f;
  return f;
}

// The property must be exactly vrai; another non-nil value does not make a base class.
bool est_de_base(Alo* classe) { return get_prop(classe, voc().de_base) == sym_vrai(); }
bool est_piste(Alo* classe) { return classe == voc().piste; }
// The three classes that describe the formula; a double click on their tables does nothing.
bool est_table_formule(Alo* classe) {
  const Vocabulaire& v = voc();
  return classe == v.tour_de_poules || classe == v.suite_tableaux ||
         classe == v.description_tableau;
}

Alo* classe_de(Alo* e) { return get_prop(e, sym_classe()); }

// The class description object of a class symbol, or nil.
bool a_description(Alo* classe) {
  // The symbol test has to come first, because the cast is valid for a symbol alone.
  return est_symbole(classe) && est_objet(static_cast<Symbole*>(classe)->valeur);
}

// The date and time as a day number with its fraction (days since 30 December 1899).
double maintenant_jours() {
  // Example: 1 January 1900 at noon lies two days after the origin and half a day further, which
  // gives 2.5.
  const DateHeure d = horloge().maintenant();
  using namespace std::chrono;
  // sys_days counts calendar days, so month lengths and leap years need no handling here.
  const sys_days jour =
      year{d.annee} / month{static_cast<unsigned>(d.mois)} / day{static_cast<unsigned>(d.jour)};
  const sys_days origine = year{1899} / December / day{30};
  const double jours = static_cast<double>((jour - origine).count());
  // Milliseconds since midnight over the 86,400,000 of a day: 18:00 is 64,800,000, hence 0.75. The
  // floating constants keep the division from being an integer one.
  const double fraction =
      (d.heure * 3600000.0 + d.minute * 60000.0 + d.seconde * 1000.0 + d.milliseconde) / 86400000.0;
  return jours + fraction;
}

// The mere (parent affiliation field) of a field in a class.
Alo* mere(Alo* classe, Alo* champ) {
  // Called repeatedly, this climbs the affiliations one level at a time; propager_affiliation
  // stops when it gives nil.
  return get_prop(description_champ(classe, champ), voc().mere);
}

// The type of a field in a class.
Alo* type_champ(Alo* classe, Alo* champ) {
  return get_prop(description_champ(classe, champ), voc().type);
}

// Licences shown beside two entities found alike.
void licences_a_montrer(Alo* e, Alo* o, std::string& l, std::string& l2) {
  // l receives the licence of e and l2 that of o. The licence_fie pair is chosen if both are
  // filled and differ, otherwise the licence pair if it differs. With licence_fie "A1" against
  // nothing and licences 12 and 15, the pair shown is 12 and 15. When neither case holds, the
  // licence_fie pair is given even if equal or empty.
  auto t = [](Alo* x, Symbole* c) { return AloToTexte(get_prop(x, c)); };
  const std::string fe = t(e, s().licence_fie), fo = t(o, s().licence_fie);
  const std::string ne = t(e, s().licence), no = t(o, s().licence);
  if (!fe.empty() && !fo.empty() && fe != fo) {
    l = fe;
    l2 = fo;
  } else if ((!ne.empty() || !no.empty()) && ne != no) {
    l = ne;
    l2 = no;
  } else {
    l = fe;
    l2 = fo;
  }
}

bool a_champ_affiche(TFicheEntites* t, Alo* champ) {
  return memq(champ, t->champs_affiches) != nullptr;
}

}  // namespace

void installer_fabrique_saisie(FabriqueSaisie f) {
  // Has to precede the move, after which f no longer tells whether a function was given.
  noter_couture("installer_fabrique_saisie", static_cast<bool>(f));
  fabrique() = std::move(f);
}

// One shared instance whose functions start empty; callers test each function before running it.
OutilsTables& outils_tables() {
  static OutilsTables o;
  return o;
}

// ---------------------------------------------------------------------------------------
// Entities

Alo* nouvel_objet(Alo* classe) {
  // The new object belongs to the caller: it gets its class and defaults, but no row and no place
  // in a list.
  Objet* e = creer_objet();
  put_prop(e, classe, sym_classe());
  const Vocabulaire& v = voc();
  for (Alo* l = get_prop(classe, v.tous_les_champs); l; l = cdr(l)) {
    Alo* champ = car(l);
    // The class is already set, and the key is not something a default may supply.
    if (champ == sym_classe() || champ == sym_cle()) continue;
    // A field without default is left unset instead of being written with nil.
    if (Alo* d = get_prop(description_champ(classe, champ), v.defaut)) put_prop(e, d, champ);
  }
  if (a_description(classe)) put_prop(classe, sym_vrai(), s().modifie);
  return e;
}

// A class that names its own addition check is judged by it alone, and tester is then ignored. The
// caller recognises a refusal by a result other than e, since a refused e is neither inserted nor
// freed.
Alo* ajouterEntite(TFicheEntites* t, Alo* e, bool tester) {
  if (!t || !est_objet(e)) return nullptr;
  Alo* classe = t->classe_table;
  // Stays the current row unless a duplicate is found, so a refusal by the class check returns to
  // where the user was.
  int r = t->grille.ligne();
  bool accepte = true;
  if (get_prop(classe, voc().verif_ajout_item)) {
    accepte = verifier_ajout_item(classe, e);
  } else if (tester) {
    // The -1 stands where modifierEntite passes the current row: e has no row yet.
    const int d = dejaNomPrenomMemeAffil(t, e, 1, -1);
    if (d > 0) {
      r = d;
      accepte = false;
      // For classes that are not base classes the existing entity is returned without a message.
      if (est_de_base(classe))
        information(texte_affichage(e) + "\r" + texte("est_deja_table") + "\r" +
                    texte("on_ajoute_pas"));
    }
  }
  if (accepte) {
    t->inserer_ligne(e);
    return e;
  }
  // Row 0 and rows past the end are not selected. The column may be negative when none is current,
  // hence the floor of 0.
  if (r > 0 && r < t->nb_lignes()) t->grille.selectionner(std::max(0, t->grille.colonne()), r);
  return t->entite(r);
}

// The row redrawn is the grid's current one, so e must be the entity of that row when this is
// called.
bool modifierEntite(TFicheEntites* t, Alo* e) {
  if (!t || !est_objet(e)) return false;
  Alo* classe = t->classe_table;
  // Stamped before the duplicate tests, so the stamp does not depend on their outcome.
  if (get_prop(e, s().modifie)) marquer_modification_fiche(t, e);
  const int courante = t->grille.ligne();
  // A class with its own check skips the duplicate dialogue; for the others the search takes place
  // when the name field is displayed.
  if (get_prop(classe, voc().verif_item)) {
    verifier_item(classe, e);
  } else if (a_champ_affiche(t, sym_nom())) {
    bool exact = true;
    // The exact search goes first, and the approximate one runs when it finds no row. The current
    // row is passed so that e is not taken for its own duplicate.
    int d = dejaNomPrenomMemeAffil(t, e, 1, courante);
    if (d <= 0) {
      exact = false;
      d = DejaPresqueMemeAffil(t, e, 1, courante);
    }
    if (d > 0) {
      Alo* o = t->entite(d);
      std::string l, l2;
      licences_a_montrer(e, o, l, l2);
      const std::string x = texte("deja_table") + " :" + "\r" + nom_et_nation(o) + " " + l2 + "\r" +
                            texte("on_a_ici") + " :" + "\r" + nom_et_nation(e) + " " + l;
      // An exact duplicate leaves no choice. For an approximate one, yes means going back to
      // modify, hence false; no accepts the entity as it is.
      if (exact) {
        attention(majuscules(texte("changer_nom")) + "\r" + x);
        return false;
      }
      if (question(x + "\r\r" + texte("modif"), true)) return false;
    }
  }
  t->afficher_ligne(courante);
  t->combien();
  // Base entities end here; the changes of the others are carried to the open tables, where
  // propager_affiliation leaves at once if no field has the class of e.
  if (est_de_base(classe)) return true;
  std::vector<TFicheEntites*> tables = tables_ouvertes();
  for (TFicheEntites* w : tables) propager_affiliation(w, e);
  return true;
}

// Example: if the dictionary makes ligue1 the mere of club1 and nation1 that of ligue1, a fencer
// whose club changed takes the club's ligue1 and then its nation1.
void propager_affiliation(TFicheEntites* w, Alo* e) {
  if (!w || !est_objet(e)) return;
  Alo* c = classe_de(e);
  Alo* classe_w = w->classe_table;
  std::vector<Alo*> champs;
  for (Alo* l = get_prop(classe_w, voc().affiliations); l; l = cdr(l))
    if (type_champ(classe_w, car(l)) == c) champs.push_back(car(l));
  if (champs.empty()) return;
  // Where the climb starts on the side of e: the first affiliation listed for its class.
  Alo* premier_g = car(get_prop(c, voc().affiliations));
  for (int r = 1; r < w->nb_lignes(); ++r) {
    Alo* x = w->entite(r);
    bool change = false;
    for (Alo* f : champs) {
      // Compared by identity: a row that refers to another entity of the same name is not touched.
      if (get_prop(x, f) != e) continue;
      Alo* m = mere(classe_w, f);
      Alo* g = premier_g;
      // Two climbs in step, m through the class of the rows and g through the class of e. Each
      // must ask its own class for the mere, and the shorter chain ends both.
      while (m && g) {
        put_prop_si_change(x, get_prop(e, g), m, change);
        g = mere(c, g);
        m = mere(classe_w, m);
      }
    }
    if (change) {
      // The change must reach the table's file as well as the screen.
      marquer_modification_fiche(w, x);
      w->afficher_entites_ligne(r);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Modification stamps

void marquer_modification(Alo* classe, Alo* cible) {
  // Nothing is stamped in this mode, neither the class nor the entity.
  if (mode_envoi_aux()) return;
  // An auxiliary or slide station dates the entity alone, with its own clock, and leaves the class
  // and the save counters untouched. Pistes are excepted and take the full stamp below.
  if (estAuxiliaireOuDiapo() && !est_piste(classe)) {
    if (est_objet(cible)) put_prop(cible, nouveau_decimal(maintenant_jours()), s().date_modif);
    return;
  }
  // The same stamp goes to the class and to the entities concerned, so their dates agree. When
  // nobody has kept it, its count is still 0 and it is freed at the end.
  Alo* tampon = services_reseau().new_date_OED();
  if (a_description(classe)) {
    put_prop(classe, tampon, s().date_oed);
    put_prop(classe, IntToEnt(incrementer_NoDerModif()), s().no_der_modif);
  }
  TFicheEntites* t = fiche_table(classe);
  if (t) {
    // Raises a counter from 0 to 1 and leaves a higher one: a table at 3 stays at 3.
    if (t->nb_sauvegardes_differees == 0) t->nb_sauvegardes_differees = 1;
    if (t->nb_copies_differees == 0) t->nb_copies_differees = 1;
  }
  if (cible == s().tous) {
    if (t)
      for (int r = 1; r < t->nb_lignes(); ++r) put_prop(t->entite(r), tampon, s().date_oed);
  } else if (est_objet(cible)) {
    put_prop(cible, tampon, s().date_oed);
  }
  if (compte(tampon) == 0) liberer(tampon);  // held by nothing
}

void marquer_modification_fiche(TFicheEntites* t, Alo* e) {
  if (t) marquer_modification(t->classe_table, e);
}

void marquer_modification_table(Alo* classe) { marquer_modification(classe, nullptr); }

// ---------------------------------------------------------------------------------------
// Statuses

void changer_statut(Alo* e, Alo* statut) { changer_statut_medical(e, statut, s().non); }

// Without a table for the class nothing changes, not even the status. The status and the medical
// mark are written together, then the row is redrawn and the entity stamped.
void changer_statut_medical(Alo* e, Alo* statut, Alo* medical) {
  TFicheEntites* t = fiche_table(classe_de(e));
  if (!t) return;
  // Equal values stop here, so that repeating a status causes no new stamp and no save.
  if (egal_alo(get_prop(e, s().status), statut) && egal_alo(get_prop(e, s().medical), medical))
    return;
  put_prop(e, statut, s().status);
  put_prop(e, medical, s().medical);
  t->afficher_ligne_de(e);
  marquer_modification_fiche(t, e);
}

// ---------------------------------------------------------------------------------------
// Checks

void verifier_item(Alo* classe, Alo* e) {
  // A value other than these three symbols runs no check.
  Alo* v = get_prop(classe, voc().verif_item);
  ServicesPoules& p = services_poules();
  if (v == s().verifier_tour_de_poules)
    p.verifier_tour_de_poules(classe, e, true);
  else if (v == s().verifier_suite_tableaux)
    p.verifier_suite_tableaux(classe, e);
  else if (v == s().verifier_description_tableau)
    p.verifier_description_tableau(classe, e);
}

// An unknown or missing check accepts the entity; the result decides whether ajouterEntite inserts
// it.
bool verifier_ajout_item(Alo* classe, Alo* e) {
  Alo* v = get_prop(classe, voc().verif_ajout_item);
  ServicesPoules& p = services_poules();
  if (v == s().verifier_ajout_tour_de_poules) return p.verifier_ajout_tour_de_poules(classe, e);
  if (v == s().verifier_ajout_suite_tableaux) return p.verifier_ajout_suite_tableaux(classe, e);
  if (v == s().verifier_ajout_description_tableau)
    return p.verifier_ajout_description_tableau(classe, e);
  return true;
}

// ---------------------------------------------------------------------------------------
// Entry

Alo* creer_et_lancer_saisie(TFicheEntites* t, Alo* e, bool nouveau, int sans_navigation) {
  if (!t) return nullptr;
  // The table owns one form at a time, and the previous one is released before its successor is
  // made.
  t->liberersaisie();
  // With no form to show, an existing entity comes back as it was and a new record gives nil.
  if (!fabrique()) return nouveau ? nullptr : e;
  t->fiche_saisie =
      fabrique()(t->classe_table, t->champs_affiches, t, texte("fermer"), t->legende());
  if (!t->fiche_saisie) return nouveau ? nullptr : e;
  FormulaireSaisie& f = *t->fiche_saisie;
  // The order matters: the window is placed, then filled, then shown. montrer_saisie is modal, so
  // the entity can be read as soon as it returns.
  f.placer(t->gauche() + 100, t->haut());
  f.initSaisie(e, nouveau, sans_navigation);
  f.montrer_saisie();
  Alo* r = f.derniere_entite();
  // r is nil when the form stored nothing. An auxiliary station forwards the entity if it bears
  // the modifie mark.
  if (r && get_prop(r, s().modifie) && mode_auxiliaire()) envoyer_entite_au_principal(r);
  return r;
}

// On an auxiliary station the status field is locked during the entry. The lock sits in the
// field's description, which the whole class shares, so it is removed on the normal exit and on an
// exception alike.
Alo* saisir_entite(Alo* classe, Alo* e, bool nouveau, int sans_navigation) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return nullptr;
  Alo* statut = description_champ(classe, s().status);
  if (statut) put_prop(statut, mode_auxiliaire() ? sym_vrai() : nullptr, voc().saisie_bloquee);
  Alo* r = nullptr;
  try {
    r = creer_et_lancer_saisie(t, e, nouveau, sans_navigation);
  } catch (...) {
    if (statut) put_prop(statut, nullptr, voc().saisie_bloquee);
    throw;
  }
  if (statut) put_prop(statut, nullptr, voc().saisie_bloquee);
  return r;
}

// Opens the form straight on the current row, without setting the status lock of saisir_entite.
Alo* modifier_ici(TFicheEntites* t) {
  if (!t) return nullptr;
  return creer_et_lancer_saisie(t, t->entite(t->grille.ligne()), false, 0);
}

// For a class whose name is tireur, the document is called Tireurs and holds one tireur element
// with the fields as attributes.
void envoyer_entite_au_principal(Alo* e) {
  if (!est_objet(e)) return;
  const std::string nom = texte_atome(classe_de(e));
  std::string document = nom;
  if (!document.empty()) document[0] = majuscules(document.substr(0, 1))[0];
  document += "s";
  std::string attribut;
  objetToXML(e, attribut);
  ServicesReseau& r = services_reseau();
  const std::string xml = r.entete_xml_rivirer(document) + "    <" + nom + " " + attribut + " />" +
                          "\r\n" + r.fin_xml_rivirer(document) + "\r\n";
  r.envoyer_resultat_au_principal(xml);
}

// ---------------------------------------------------------------------------------------
// Deletion

Alo* entite_qui_utilise(Alo* e, Alo* classe) {
  TFicheEntites* u = fiche_table(classe);
  if (!u || !est_objet(e)) return nullptr;
  Alo* c = classe_de(e);
  // The columns that can refer to e are picked once, before the rows are read. A reference held in
  // a field without a column is not seen.
  std::vector<int> colonnes;
  for (int col = 0; col < u->grille.nb_colonnes(); ++col)
    if (type_champ(classe, u->champ_colonne(col)) == c) colonnes.push_back(col);
  Alo* trouvee = nullptr;
  for (int r = 1; r < u->nb_lignes(); ++r)
    for (int col : colonnes)
      if (get_prop(u->entite(r), u->champ_colonne(col)) == e) trouvee = u->entite(r);
  return trouvee;
}

// present_permis lifts the condition that a base entity be marked absent; rapport allows messages
// that explain a refusal.
bool peut_supprimer(TFicheEntites* t, Alo* e, bool present_permis, bool rapport) {
  if (!t || !est_objet(e)) return false;
  Alo* classe = t->classe_table;
  if (get_prop(e, s().bloque) || get_prop(e, s().non_suppr)) {
    if (rapport) attention(texte("non_supprimable_now"));
    return false;
  }
  if (est_de_base(classe)) {
    bool supprimable;
    // A referee can go once the three counters of pools, matches and finals are 0, an assistant
    // without condition, and the other base entities when they are not in the competition.
    if (classe == voc().arbitre)
      supprimable = EntToInt(get_prop(e, s().poules)) == 0 &&
                    EntToInt(get_prop(e, s().matches)) == 0 &&
                    EntToInt(get_prop(e, s().finales)) == 0;
    else if (classe == voc().assistant)
      supprimable = true;
    else
      supprimable = !get_prop(e, s().dans_compe);
    // A refusal because the person is not marked absent gives no message, whatever rapport says.
    if (supprimable) return present_permis || get_prop(e, s().presence) == s().absent;
    if (rapport)
      information(texte("pas_supp") + " :" + "\r" + texte_affichage(e) + "\r" + texte("car_compe"));
    return false;
  }
  // Other classes list the classes that may refer to them; the first one with a user of e ends the
  // search with a refusal.
  for (Alo* l = get_prop(classe, voc().utilise_par); l; l = cdr(l)) {
    Alo* utilisateur = entite_qui_utilise(e, car(l));
    if (!utilisateur) continue;
    if (rapport) {
      Alo* nom = new Chaine(libelle_classe(classe, "2"));
      const std::string m = message("car_util", nom);
      liberer(nom);
      information(texte("pas_supp") + " :" + "\r" + texte_affichage(e) + "\r" + m + " :" + "\r" +
                  texte_affichage(utilisateur));
    }
    return false;
  }
  return true;
}

// Compared by symbol: a state other than debut or poules forbids the addition.
bool ajout_tour_permis() {
  Alo* etat = services_poules().etat_courant();
  return etat == s().debut || etat == s().poules_etat;
}

// ---------------------------------------------------------------------------------------
// Handlers

namespace {

// Merging comes before sorting, so the order is computed on the merged affiliations. A nil e, from
// an entry that stored nothing, is not stamped.
void apres_saisie(TFicheEntites& t, Alo* e) {
  if (outils_tables().fusionner_doublons_affiliations)
    outils_tables().fusionner_doublons_affiliations();
  if (outils_tables().trier_table) outils_tables().trier_table(t);
  if (e) marquer_modification_fiche(&t, e);
}

}  // namespace

void ajouter1Click(TFicheEntites& t) {
  if (t.classe_table == voc().tour_de_poules && !ajout_tour_permis()) {
    attention(texte("pasDansPoules"));
    return;
  }
  // No entity is given: the form starts from a new record.
  Alo* e = saisir_entite(t.classe_table, nullptr, true, 0);
  apres_saisie(t, e);
}

void modifier1Click(TFicheEntites& t) {
  Alo* classe = t.classe_table;
  if (mode_diapo()) return;
  if (classe == voc().suite_tableaux && services_poules().avec_tableaux_par_niveau()) return;
  const int r = t.grille.ligne();
  Alo* e = t.entite(r);
  // Row 0 is not an entity, and an empty row gives nil.
  if (r <= 0 || !e) return;
  if (est_piste(classe)) {
    services_arbitres().parametrer_piste(e);
    return;
  }
  if (get_prop(classe, voc().sans_traitement) == sym_vrai()) return;
  if (get_prop(e, s().bloque)) {
    information(texte("non_modifiable"));
    return;
  }
  // These classes take the short way: form on the current row, then sorting, with no merging of
  // affiliations and no stamp from here.
  if (get_prop(classe, voc().sans_navigation) == sym_vrai()) {
    modifier_ici(&t);
    if (outils_tables().trier_table) outils_tables().trier_table(t);
    return;
  }
  Alo* m = saisir_entite(classe, e, false, 0);
  apres_saisie(t, m);
}

// On a piste the double click shows its window, while modifier1Click opens its settings.
void StringGrid1DblClick(TFicheEntites& t) {
  if (mode_envoi_aux() || est_table_formule(t.classe_table)) return;
  if (est_piste(t.classe_table)) {
    if (Alo* e = t.entite(t.grille.ligne())) services_arbitres().montrer_fenetre_piste(e);
    return;
  }
  modifier1Click(t);
}

void Supprimer1Click(TFicheEntites& t) {
  const PlageGrille sel = t.grille.selection();
  if (sel.haut <= 0 || t.nb_lignes() <= 1) return;
  // Example: with 5 rows including row 0 and a selection from 3 to 9, bas becomes 4 and n is 2,
  // the number announced in the question.
  const int haut = sel.haut, bas = std::min(sel.bas, t.nb_lignes() - 1);
  const int n = bas - haut + 1;
  Alo* args = liste2(IntToEnt(n), new Chaine(libelle_classe(t.classe_table, n > 1 ? "2" : "1")));
  const std::string m = message("suppress_x", args);
  liberer(args);
  if (!question(m, false)) return;
  // From the bottom up, so that the rows still to look at keep their place.
  for (int r = bas; r >= haut; --r) {
    Alo* e = t.entite(r);
    // A refused entity is explained and skipped, and the rows above it are still handled.
    if (!peut_supprimer(&t, e, true, true)) continue;
    // The stamp and the reading of the key both need the entity, so they come before its row is
    // removed.
    marquer_modification_fiche(&t, e);
    // The web database learns of the deletion through the deleted keys of the class.
    ajouter_prop_liste(t.classe_table, get_prop(e, sym_cle()), sym("cles_supprimees"));
    t.supprimer_ligne_entite(r);
  }
  t.combien();
}

}  // namespace valdore
