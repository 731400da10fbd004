/*
 * Composes the pools of a round: asks for the number of pools and the qualifiers, distributes the
 * entrants, builds the pool objects and moves the phase on. constitution2Click drives it:
 * duplicates and entrants first, then creer_poules on the rows left after the exempted, and only
 * on success the ranking, the formula state, the save and the installed follow-ups. Answers and
 * computed sizes are kept as properties of the round's line in the formula, where later steps read
 * them back. Other functions find the affiliations that separate entrants, keep counters on them,
 * or write dialogue texts.
 */
#include "pools/pool_creation.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/bout_order.h"
#include "pools/composition.h"
#include "pools/formula.h"
#include "pools/number_input.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "services/table_services.h"

#include <algorithm>

namespace valdore {

namespace {

bool& en_cours() {
  static bool drapeau = false;
  return drapeau;
}
// The last creation failed: the next success is written into the error journal.
bool& erreur_precedente() {
  static bool drapeau = false;
  return drapeau;
}
// True when the last attempt to delete the provisional ranking file did not succeed; each new
// attempt sets it again.
bool& effacement_du() {
  static bool drapeau = false;
  return drapeau;
}

// Raises the flag for the life of the object.
struct DrapeauComposition {
  // The destructor lowers the flag, so neither an early return nor an exception leaves it up. It
  // is a flag and not a count: a nested object would lower it too early.
  DrapeauComposition() { en_cours() = true; }
  ~DrapeauComposition() { en_cours() = false; }
};

std::string message2(const char* cle, Alo* a, Alo* b, Alo* c = nullptr) {
  Alo* args = c ? liste3(a, b, c) : liste2(a, b);
  const std::string r = message(cle, args);
  liberer(args);
  return r;
}

std::string message_nom(const char* cle, Alo* entite) {
  Alo* nom = StrToChaine(AloToTexte(entite));
  const std::string r = message(cle, nom);
  liberer(nom);
  return r;
}

// At most ten lines, then one line of dots.
std::string dix_lignes(const std::vector<std::string>& lignes) {
  std::string r;
  for (size_t i = 0; i < lignes.size() && i < 10; ++i) r += lignes[i] + "\r";
  if (lignes.size() > 10) r += "..........\r";
  return r;
}

// The number of pools, asked until it is confirmed; false when cancelled.
bool demander_nombre_poules(int tour, Alo* ligne_tour, int n, int exemptes) {
  // A round of fewer than two entrants can only be one pool.
  const int maximum = std::max(1, n / 2);
  // Each turn proposes the number stored on the round, so after a refused confirmation the
  // dialogue opens on the number just entered. Seven entrants allow 1 to 3 pools.
  for (;;) {
    int p = get_prop_entier(ligne_tour, sym("nombre_poules"));
    const std::string texte_dialogue =
        message("poules_tno", IntToEnt(tour)) + "\r\r" + texte_il_y_a(n, n + exemptes, exemptes) +
        "\r" + texte("on_peut_faire") + " :" + suggestions_nombre_poules(n) + "\r\r" +
        texte("nombre_poules") + " :";
    if (!lire_entier_entre(texte_dialogue, texte("nombre_poules"), p, 1, maximum)) return false;
    // Stored before the confirmation because the distribution text is made from the round's line.
    // After a refusal followed by a cancel, the last number entered stays on the round and on the
    // formula.
    put_prop(ligne_tour, IntToEnt(p), sym("nombre_poules"));
    put_prop(formule_des_poules(), IntToEnt(p), sym("nombre_poules"));
    if (question(
            texte_il_y_a(n, n + exemptes, exemptes) + "\r" + texte_repartition_poules(ligne_tour),
            true))
      return true;
  }
}

// Now as the rounds store their dates: a date-time in days.
Alo* maintenant_date() { return nouveau_decimal(maintenant_jours()); }

// Every competitor's count of pools, and the lines of those in two pools and of the
// entering ones in none.
void verifier_poules(int tour, int nombre, Alo* lignes) {
  // The counts are a property of the competitors themselves, so they go back to 0 first, or those
  // of an earlier composition would add up. The pools are read from the cache, which must already
  // hold the new ones. The result is only a warning; the composition goes on.
  Alo* classe = table_competiteurs();
  Symbole* cle = sym("nombre");
  fixer_prop_entites(classe, cle, IntToEnt(0));
  std::vector<std::string> deux_fois, aucune;
  for (int k = 1; k <= nombre; ++k) {
    Alo* p = poule_en_cache(tour, k);
    for (Alo* c = p ? get_prop(p, sym("les_tir_cons")) : nullptr; consp(c); c = cdr(c)) {
      Alo* e = car(c);
      const int n = get_prop_entier(e, cle) + 1;
      put_prop(e, IntToEnt(n), cle);
      // Tested as exactly 2, so that someone placed in three pools is named once.
      if (n == 2) deux_fois.push_back(message_nom("deux_fois_poule", e));
    }
  }
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* e = nieme(car(c), COL_ENTITE);
    if (get_prop_entier(e, cle) == 0) aucune.push_back(message_nom("pas_dans_poule", e));
  }
  const std::string t = dix_lignes(deux_fois) + dix_lignes(aucune);
  if (!t.empty()) attention(t);
}

}  // namespace

// The league variant of the round: in a French federation competition whose round names a
// league key (cid or region), the leagues of ligue1 are compared by that text.
VarianteLigue variante_du_tour(Alo* ligne_tour, const std::vector<Alo*>& criteres) {
  // The variant stays empty unless every condition below holds, and an empty cle means that
  // leagues are compared as entities. Without ligue1 among the criteria, the key named by the
  // round has no effect.
  VarianteLigue v;
  if (!est_ffe()) return v;
  Alo* cle = get_prop(ligne_tour, StrToSym("ligue"));
  if (!cle) return v;
  const std::string t = AloToTexte(cle);
  if (t != "cid" && t != "region") return v;
  for (Alo* c : criteres)
    if (c == StrToSym("ligue1")) {
      v.champ_ligue = c;
      v.cle = StrToSym(t.c_str());
    }
  return v;
}

void installer_suites_composition(SuitesComposition suites) {
  // Noted before the move below, while the members of suites can still be tested.
  noter_couture(
      "installer_suites_composition", true,
      membres_vides(
          {{"reinitialiser_pistes", static_cast<bool>(suites.reinitialiser_pistes)},
           {"publier", static_cast<bool>(suites.publier)},
           {"afficher_repartition", static_cast<bool>(suites.afficher_repartition)},
           {"rafraichir_fenetre_poules", static_cast<bool>(suites.rafraichir_fenetre_poules)}}));
  suites_composition() = std::move(suites);
}

[[maybe_unused]] const bool instantane_suites_composition = enregistrer_instantane_couture(
    "installer_suites_composition", instantane_stockage(&suites_composition));

SuitesComposition& suites_composition() {
  // A local static exists from its first use, so the snapshot registration above can refer to it
  // whatever the order of initialisation between files.
  static SuitesComposition suites;
  return suites;
}

bool composition_poules_en_cours() { return en_cours(); }

std::string suggestions_nombre_poules(int n) {
  std::string r;
  // For a size m that does not divide n, one more pool than n / m is taken, and the size is
  // offered only if pools of m - 1 alone could not hold everybody. With n = 23, m = 8 gives 3
  // pools and 7 * 3 = 21 < 23, so it is offered; m = 7 gives 4 pools and 6 * 4 = 24, so it is
  // skipped.
  for (int m = 10; m >= 4; --m) {
    if (n % m != 0) {
      const int o = n / m + 1;
      if (o * m >= n && (m - 1) * o < n)
        r += "\r" + message2("x_poule_de_ou", IntToEnt(o), IntToEnt(m), IntToEnt(m - 1));
    } else {
      r += "\r" + message2("x_poule_de", IntToEnt(n / m), IntToEnt(m));
    }
  }
  return r;
}

std::string suggestion_qualifies(int n, int pourcent, bool arrondi_haut) {
  // Works in hundredths with whole numbers, so the rounding is exact: 23 at 70 percent is 1610,
  // giving 16, or 17 when rounded up, shown as (16.10).
  const int x = n * pourcent;
  const int compte = x / 100 + (arrondi_haut && x % 100 > 0 ? 1 : 0);
  std::string chiffres = std::to_string(x);
  while (chiffres.size() < 3) chiffres.insert(chiffres.begin(), '0');
  // The padding to three digits guarantees a digit before the point: 1 entrant at 80 percent is
  // 80, then 080, then 0.80.
  chiffres.insert(chiffres.size() - 2, ".");
  return message2("fait", IntToEnt(pourcent), IntToEnt(compte)) + "  (" + chiffres + ")";
}

std::vector<Alo*> criteres_decalage(Alo* tour, Alo* classe) {
  std::vector<Alo*> r;
  for (const char* k : {"critere_decal_1", "critere_decal_2", "critere_decal_3"}) {
    Alo* critere = get_prop(tour, sym(k));
    if (!est_symbole(critere)) continue;
    // A criterion names a type, and several affiliation fields may have that type; all of them are
    // taken, in the order of the criteria and then of the class. A type chosen for two criteria
    // adds its fields once.
    for (Alo* l = get_prop(classe, sym("affiliations")); consp(l); l = cdr(l)) {
      Alo* champ = car(l);
      if (est_symbole(champ) && get_prop(get_prop(classe, champ), sym("type")) == critere &&
          std::find(r.begin(), r.end(), champ) == r.end())
        r.push_back(champ);
    }
  }
  return r;
}

bool est_critere_decalage(Alo* classe, Alo* tour) {
  // The test on classe matters: a criterion left unset reads as null and would otherwise equal a
  // null class.
  for (const char* k : {"critere_decal_1", "critere_decal_2", "critere_decal_3"})
    if (classe && get_prop(tour, sym(k)) == classe) return true;
  return false;
}

void raz_compteur_affiliations(const std::vector<Alo*>& criteres, const VarianteLigue& variante,
                               Alo* cle, int valeur) {
  // The value -1 clears the counter to nil instead of storing a number.
  Alo* v = valeur == -1 ? nullptr : IntToEnt(valeur);
  Alo* classe_competiteurs = table_competiteurs();
  for (Alo* critere : criteres) {
    Alo* classe = get_prop(get_prop(classe_competiteurs, critere), sym("type"));
    if (!classe) continue;
    const bool par_texte = variante.cle && critere == variante.champ_ligue;
    Alo* l = liste_entites(classe);
    for (Alo* c = l; consp(c); c = cdr(c)) {
      if (!par_texte) {
        put_prop(car(c), v, cle);
        continue;
      }
      Alo* t = get_prop(car(c), variante.cle);
      // In the variant the counter lies on the symbol of the league's text, not on the league, so
      // leagues with the same text share one counter. Lower case and trimming bring different
      // spellings together, and a league without text has no counter.
      const std::string texte_ligue = t ? minuscule_trim(AloToTexte(t)) : std::string();
      if (!texte_ligue.empty()) put_prop(StrToSym(texte_ligue), v, cle);
    }
    // Only the cells of the list are released; the entities in it stay.
    liberer_cellules(l);
  }
}

void compter_affiliations(Alo* entites, const std::vector<Alo*>& criteres,
                          const VarianteLigue& variante, Alo* cle) {
  for (Alo* c = entites; consp(c); c = cdr(c))
    for (Alo* critere : criteres) {
      Alo* cible = nullptr;
      if (variante.cle && critere == variante.champ_ligue) {
        const std::optional<std::string> t = valeur_critere_variante(car(c), critere, variante);
        if (t && !t->empty()) cible = StrToSym(*t);
      } else {
        cible = get_prop(car(c), critere);
      }
      // Adds to what is already there, so the counters need raz_compteur_affiliations first for a
      // fresh count. An entrant counts once per criterion: two fields holding the same club add 2
      // to it.
      if (cible) put_prop(cible, IntToEnt(get_prop_entier(cible, cle) + 1), cle);
    }
}

void dedoubler_poules_handisport(Alo* tour, int taille) {
  // 0 doubles no pool; a size above the largest pool would double none either.
  int d = taille;
  // Cancelling writes nothing, so the property keeps the value it had before the question.
  if (lire_entier_entre(texte("dedouble_poules_a") + " (0-" + std::to_string(taille) + ")",
                        texte("dedouble_poules_a"), d, 0, taille))
    put_prop(tour, IntToEnt(d), sym("dedouble_poules"));
}

void effacer_fichiers_classement_provisoire() {
  effacement_du() = !supprimer_fichier_classement("claspou_prov.txt");
}

bool effacement_classement_provisoire_du() { return effacement_du(); }

void effacer_classement_provisoire() {
  oter_classement_cache("claspou_prov");
  effacer_fichiers_classement_provisoire();
}

namespace fiche_poules {

// The rows are those who really fence, without the exempted. False means cancelled or failed, and
// a cancel does not restore the properties already written on the round.
bool creer_poules(int tour, Alo* lignes) {
  try {
    Alo* ligne_tour = tour_de_poules_formule(tour);
    if (!ligne_tour) erreur("round " + std::to_string(tour) + " missing");
    const int n = longueur(lignes);
    const int exemptes = get_prop_entier(ligne_tour, sym("entites_exemptees"));
    const bool par_niveaux = est_dernier_tour_par_niveau(tour);
    put_prop(ligne_tour, nullptr, sym("d_abord"));

    // 2. The number of pools.
    if (!demander_nombre_poules(tour, ligne_tour, n, exemptes)) return false;
    // Read back from the round, where the confirmed dialogue left it.
    const int p = get_prop_entier(ligne_tour, sym("nombre_poules"));

    // 3. The qualifiers by index when no qualifier comes from each pool.
    const int par_poule = get_prop_entier(ligne_tour, sym("qualifies_par_poule"));
    int indice = get_prop_entier(ligne_tour, sym("qualifies_indice"));
    // With a quota per pool the stored index is kept without asking. A last round by levels does
    // not ask either.
    if (!par_niveaux && par_poule == 0) {
      const std::string t = message("qualif_tour", IntToEnt(tour)) + "\r\r" +
                            message_nombre("il_y_a", table_competiteurs(), n, nullptr) + "\r" +
                            suggestion_qualifies(n, 80, false) + "\r" +
                            suggestion_qualifies(n, 70, true) + "\r\r" + texte("qualifies_indice") +
                            " :";
      if (!lire_entier_entre(t, texte("qualifies_indice"), indice, 0, n)) return false;
    }

    // 4. The round's values.
    if (tour == 1) put_prop(formule_des_poules(), IntToEnt(n + exemptes), sym("nombre_entites"));
    put_prop(ligne_tour, IntToEnt(n + exemptes), sym("entites_depart"));
    put_prop(ligne_tour, IntToEnt(n), sym("entites_dans_poules"));
    const int j = taille_max_poules(n, p);
    put_prop(ligne_tour, IntToEnt(j), sym("entites_par_poule"));
    // The index is limited to the places the pool quotas leave: 23 entrants in 4 pools with 5 from
    // each leave 23 - 20 = 3, so an index of 6 becomes 3. When the quotas already exceed the
    // entrants, it is 0.
    indice = std::max(0, std::min(indice, n - p * par_poule));
    put_prop(ligne_tour, IntToEnt(indice), sym("qualifies_indice"));
    const int qualifies = p * par_poule + indice;
    put_prop(ligne_tour, IntToEnt(qualifies), sym("qualifies"));
    put_prop(ligne_tour, IntToEnt(qualifies + exemptes), sym("entites_fin"));
    const int grandes = nombre_grandes_poules(n, p);

    // 6, 7. The criteria and the placement.
    ParametresRepartition params;
    params.nombre_poules = p;
    params.criteres = criteres_decalage(ligne_tour, table_competiteurs());
    Alo* liste_criteres = nullptr;
    // Walked backwards because cons adds at the head; the list then has the order of the vector.
    for (auto it = params.criteres.rbegin(); it != params.criteres.rend(); ++it)
      liste_criteres = cons(*it, liste_criteres);
    put_prop(ligne_tour, liste_criteres, sym("critere"));
    params.variante = variante_du_tour(ligne_tour, params.criteres);
    params.limite = std::max(0, get_prop_entier(ligne_tour, sym("limite_decal")));
    params.par_niveaux = par_niveaux;
    const PoulesDeTravail poules = repartir_dans_poules(lignes, params);

    // 8. Pools fenced on several pistes.
    put_prop(ligne_tour, nullptr, sym("dedouble_poules"));
    // Cleared along with dedouble_poules, so that the choices of an earlier composition do not
    // survive when the questions below are not asked.
    put_prop(ligne_tour, nullptr, sym("poules_n_pistes"));
    if (get_prop(formule_des_poules(), sym("poules_dedoublables")) == sym("oui")) {
      if (!question(texte("poules_dedoublables") + " ?", false)) {
        put_prop(ligne_tour, sym_faux(), sym("poules_n_pistes"));
      } else if (get_prop(competition_courante(), sym("handisport")) == sym("oui")) {
        dedoubler_poules_handisport(ligne_tour, j);
      } else {
        // When not every pool has the largest size, the smaller size j - 1 is handled first, then
        // the largest, so each size gets its own choice.
        if (grandes < p) poules_sur_n_pistes(ligne_tour, false, j - 1, 1, true);
        poules_sur_n_pistes(ligne_tour, false, j, 1, true);
      }
    }

    // 9. The pool objects, in the store, marked to be saved.
    for (int k = 1; k <= p; ++k) {
      Alo* membres = nullptr;
      // Pools are numbered from 1 and the working vector from 0. Members are again consed from the
      // end to keep their order.
      const auto& pk = poules[static_cast<size_t>(k - 1)];
      for (auto it = pk.rbegin(); it != pk.rend(); ++it) membres = cons(*it, membres);
      Alo* objet = poule(tour, k, membres, false, '?', nullptr, nullptr, true);
      liberer_cellules(membres);
      mettre_poule_cache(tour, k, objet);
      liberer(objet);
      // The local reference has been given up, so the pool is fetched again and the marking and
      // the table update work on the object the store holds.
      objet = poule_en_cache(tour, k);
      marquer_modifie(objet, "cretourpoules");
      services_tableaux().maj_poule_entiere_TO_match_gen(
          tour, k, objet, static_cast<int>(services_reseau().date_OED_de(objet)));
    }
    // Pools of a previous composition beyond the new number are dropped.
    for (int k = p + 1; poule_en_cache(tour, k); ++k) oter_poule_cache(tour, k);

    // 10. Every pool is to enter and to print.
    Alo* a_saisir = nullptr;
    // Built from the last number down, so that the list reads 1 to p.
    for (int k = p; k >= 1; --k) a_saisir = cons(IntToEnt(k), a_saisir);
    put_prop(competition_courante(), a_saisir, sym("poules_a_saisir"));
    // A copy, so that the two lists share no cells and a pool taken off one stays on the other.
    put_prop(competition_courante(), copylist(a_saisir), sym("poules_a_imprimer"));

    // 11. The checks.
    verifier_poules(tour, p, lignes);
    rafraichir_formule();
    // Success is journalled only after a failure, to close the error noted before.
    if (erreur_precedente()) {
      journal_erreur("OK: create poules");
      erreur_precedente() = false;
    }
    return true;
  } catch (const std::exception& e) {
    // Errors stop here and become a false return, so the caller does not move the phase on.
    console(std::string("ERROR: create poules | ") + e.what());
    erreur_precedente() = true;
    return false;
  }
}

// Returns true only when the pools were composed. Before that point each false return leaves the
// phase state alone, since it is changed only after creer_poules succeeds.
bool constitution2Click() {
  if (estAuxiliaireOuDiapo()) return false;
  // Before any round has begun the phase gives 0, and the first round is composed.
  const int tour = tour_phase() > 0 ? tour_phase() : 1;
  Alo* ligne_tour = tour_de_poules_formule(tour);
  if (!ligne_tour) return false;
  // 1. Duplicates first when clubs or leagues keep entrants apart.
  if (est_critere_decalage(sym("ligue"), ligne_tour) ||
      est_critere_decalage(sym("club"), ligne_tour)) {
    // A true answer from either search stops the composition before the entrants are computed.
    if (chercher_vrais_doublons(false)) return false;
    if (chercher_doublons_affiliations(false)) return false;
  }
  // 2. The entrants.
  bool ok = false;
  Alo* lignes = entrants_du_tour(tour, ok);
  if (!ok) return false;
  if (!lignes) {
    attention(texte("PasDeTireur"));
    return false;
  }
  // 3. The pistes start afresh.
  if (suites_composition().reinitialiser_pistes) suites_composition().reinitialiser_pistes();
  // 4. The exempted skip the pools.
  const bool par_niveaux = est_dernier_tour_par_niveau(tour);
  // The exempted are expected at the head of the rows: the loop stops at the first row without
  // status x. dans_poules is a tail of lignes and shares its cells, so only lignes may be
  // released, and the entry ranking below still includes the exempted.
  Alo* dans_poules = lignes;
  bool avec_exemptes = false;
  if (!par_niveaux)
    while (consp(dans_poules) && nieme(car(dans_poules), COL_STATUT) == sym("x")) {
      avec_exemptes = true;
      dans_poules = cdr(dans_poules);
    }
  // 5. The pools.
  bool fait = false;
  {
    // The block limits the flag to the creation itself: it is down again before the save, the
    // publication and the window refresh.
    DrapeauComposition drapeau;
    fait = creer_poules(tour, dans_poules);
  }
  if (!fait) {
    liberer(lignes);
    return false;
  }
  // 6. The entry ranking stored, the phase moved on, the competition saved.
  enregistrer_classement("claspou_init_" + std::to_string(tour) + ".txt", tour, lignes);
  Alo* competition = competition_courante();
  // What follows is done before the immediate save, so that the saved competition already holds
  // the new state, the dates and the list of pools to enter.
  put_prop(competition, nullptr, sym("proposition"));
  marquer_modifiee();
  fixer_etat_formule(sym("poules"), sym("en_cours"), tour);
  put_prop(ligne_tour, sym_vrai(), sym("ModifWeb"));
  put_prop(ligne_tour, maintenant_date(), sym("DateModif"));
  put_prop(ligne_tour, maintenant_date(), sym("DateDerModifConst"));
  rafraichir_formule();
  ajouter_log_compe(
      "PouleConstT" + std::to_string(tour), get_prop_entier(ligne_tour, sym("NoVersionConst")),
      texte("poules_const") + " " + message("tour_no", IntToEnt(tour)), maintenant_jours());
  effacer_classement_provisoire();
  SuitesComposition& suites = suites_composition();
  fenetre_application().sauvegarde_immediate("cretourpoules");
  // Publication comes after the save. Each follow-up is optional and skipped when not installed; a
  // last round by levels does not show the distribution.
  if (suites.publier) suites.publier(tour, avec_exemptes);
  if (!par_niveaux && suites.afficher_repartition) suites.afficher_repartition(tour);
  // 7. The pools window.
  if (suites.rafraichir_fenetre_poules) suites.rafraichir_fenetre_poules();
  return true;
}

}  // namespace fiche_poules

}  // namespace valdore
