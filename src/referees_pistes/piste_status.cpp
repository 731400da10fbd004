/*
 * Builds the status panel of the piste selected in the pistes table and runs the commands given
 * from it. A pure description of the panel is computed first from the piste's entity, its live
 * record and the clock; afficher_etat_pistes then shows or hides it and remembers the piste in one
 * shared selection. The menu and the commands work on that selection, so the panel must have been
 * refreshed before they are used. After a command the panel is computed again, which also renews
 * the selection.
 */
#include "referees_pistes/piste_status.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"
#include "referees_pistes/piste_table_view.h"
#include "services/apparatus_link.h"
#include "tables/piste_queries.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <exception>

namespace valdore {

namespace {

// Default values mean that no piste is selected; row 0 is never a piste row, since
// etat_panneau_piste accepts rows from 1.
struct Selection {
  FichePiste* fiche = nullptr;
  int ligne = 0;
  bool avec_match = false;  // the panel shows the piste's current match
};
// One selection serves the whole program, whichever table asks; assigning {} to it clears it.
Selection& selection() {
  static Selection s;
  return s;
}

std::string en_majuscules(std::string t) {
  for (char& c : t) c = majuscule_car(c);
  return t;
}

// "match no. 12": the number follows the text when the text has no place for it.
std::string texte_match_no(int n) {
  // For 12, a raw text without '^' gets " 12" added at the end; one with '^' is left as message
  // returns it.
  std::string m = message("match_no", IntToEnt(n));
  if (texte_brut("match_no").find('^') == std::string::npos) m += " " + std::to_string(n);
  return m;
}

// An entry that isn't a competitor, or whose name is blank, shows as question marks, so the line
// keeps its two sides.
std::string competiteur(Alo* e) {
  const std::string t = est_competiteur(e) ? trim_espaces(nom_et_nation(e)) : "";
  return t.empty() ? "??????" : t;
}

// The next table match of the piste, with the days and the tables that lack start times.
void match_suivant_tableaux(const std::string& piste, EtatPanneauPiste& p) {
  Alo *nom = nullptr, *match = nullptr;
  bool utilisee = false;
  int numero = 0;
  if (!prochain_match_piste(piste, nom, match, utilisee, numero)) {
    p.tireurs = texte("no_match_this_piste");
    const JourTableaux& j = jour_tableaux();
    // Days count from 0 and are shown from 1: current day 1 with last day 2 reads "2/3". A
    // single-day event shows no day, and neither does a current day of 100.
    if (j.dernier_jour > 0 && j.jour_courant != 100)
      p.tireurs += " " + texte("jour") + " " + std::to_string(j.jour_courant + 1) + "/" +
                   std::to_string(j.dernier_jour + 1);
    return;
  }
  std::string heure = AloToTexte(get_prop(match, sym("heure")));
  std::string manque;
  Alo* tableau = get_tableau(nom);
  const int d = tableau ? static_cast<int>(get_prop_entier(tableau, sym("jour"))) : 0;
  // A table on day 0 shows its bare time; later days get a prefix, so day 1 reads as day 2.
  if (d > 0) {
    heure = texte("jour") + " " + std::to_string(d + 1) + ", " + heure;
    if (d <= 3) {
      // The lists of tables without times start at day 1, hence d - 1: days 1 to 3 use entries 0
      // to 2.
      std::string sans = jour_tableaux().tables_sans_heure_par_jour[static_cast<size_t>(d - 1)];
      if (!sans.empty()) {
        // Line breaks inside the list become spaces, which keeps the warning on a single line of
        // its own.
        std::replace(sans.begin(), sans.end(), '\r', ' ');
        std::replace(sans.begin(), sans.end(), '\n', ' ');
        manque = "\r\n  >>>> MISSING TIME IN TABLEAU " + sans;
      }
    }
  }
  Alo* l = liste_match(match);
  // Competitor 2 is named before competitor 1, the same order the panel uses for a running bout.
  p.tireurs = texte("MatchSuivant") + " : " + heure + " - " + nom_phase_tableau(nom) + " " +
              texte_match_no(numero) + " - " + competiteur(nieme(l, M_TIREUR2)) + " / " +
              competiteur(nieme(l, M_TIREUR1)) + manque;
  if (est_individuelle()) return;
  Alo* ordres = get_prop(match, sym("ordre_des_matches"));
  // Each team has its own entry in the order of bouts; an empty one means that team's sheet isn't
  // done.
  const bool sans1 = !nieme(ordres, 0), sans2 = !nieme(ordres, 1);
  if (!sans1 && !sans2) return;
  auto nom_equipe = [&](int k) { return get_prop_texte(nieme(l, k), sym("nom")); };
  // Names the teams concerned, team 2 first, with the joining word only when both are missing.
  p.erreur = texte("Feuille_rencontre_non_faite") + " : " + (sans2 ? nom_equipe(M_TIREUR2) : "") +
             (sans1 && sans2 ? " " + texte("et") + " " : "") + (sans1 ? nom_equipe(M_TIREUR1) : "");
}

}  // namespace

// Reads the state without touching the view. T is the present time in milliseconds. A row outside
// the piste rows, or one with no piste record, returns a panel that isn't visible.
EtatPanneauPiste etat_panneau_piste(TFicheEntites& t, int ligne, int64_t T) {
  namespace c = couleurs_panneau_piste;
  EtatPanneauPiste p;
  Alo* e = ligne >= 1 && ligne < t.nb_lignes() ? t.entite(ligne) : nullptr;
  FichePiste* f = e ? fiche_de_piste(e) : nullptr;
  if (!f) return p;
  p.visible = true;
  p.nom_piste = texte_maj("piste") + " " + f->nom;
  // This property decides whether the piste has a bout; without it, the panel looks for the next
  // one according to the phase of the formula.
  if (get_prop(e, sym("PoulTab"))) {
    p.avec_match = true;
    p.poul_tab = get_prop_texte(e, sym("PoulTabAffi")) + " " +
                 texte_match_no(static_cast<int>(get_prop_entier(e, sym("numero"))));
    auto v = [&](const char* n) { return get_prop_texte(e, sym(n)); };
    p.tireurs = v("nom2") + " " + v("nat2") + "  " + v("score2") + " / " + v("score1") + "  " +
                v("nom1") + " " + v("nat1");
    p.erreur = f->derniere_erreur;
  } else {
    p.poul_tab = en_majuscules(texte_maj("Pasdematch"));
    Symbole *phase = nullptr, *etape = nullptr;
    int tour = 0;
    etat_formule(phase, etape, tour);
    if (phase == sym("tableaux")) {
      match_suivant_tableaux(f->nom, p);
    } else if (phase == sym("poules")) {
      const MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, f->nom);
      p.tireurs = m.numero > 0 ? majuscule_initiale(texte("MatchSuivant") + " : " +
                                                    message("poule_no", IntToEnt(m.numero_poule)))
                               : texte("no_match_this_piste");
    } else {
      p.tireurs = texte("no_match_this_piste");
    }
  }
  // For two seconds after a hello the panel says so, and this text takes the place of the
  // inactivity count.
  if (f->heure_hello > 0 && T - f->heure_hello < 2000) p.inactivite = "Hello";
  if (p.avec_match) {
    // A time never set counts as very long ago.
    constexpr int64_t jamais = INT64_MAX / 4;
    // Seconds since the bout was displayed and since the last reception; the more recent one
    // counts as activity. A reception 5,400 ms ago gives 5 seconds.
    const int64_t D = f->heure_disp > 0 ? (T - f->heure_disp) / 1000 : jamais;
    const int64_t R = f->heure_reception > 0 ? (T - f->heure_reception) / 1000 : jamais;
    const int64_t I = std::min(D, R);
    const bool recu = f->heure_reception > 0;
    if (p.inactivite.empty() && I > 2 && I < jamais)
      p.inactivite = "Inactivity: " + std::to_string(I) + "s";
    // Once something has been received, silence alone decides: 20 seconds is yellow, 32 is salmon.
    // Before that, unanswered hellos count as well: one after more than 3 seconds is yellow, two
    // after more than 7 are salmon. Salmon is tested first because its cases also satisfy the
    // yellow test.
    if ((f->hello_depuis_disp >= 2 && D > 7 && !recu) || (recu && I >= 32))
      p.couleur = c::saumon;
    else if ((f->hello_depuis_disp >= 1 && D > 3 && !recu) || (recu && I >= 16))
      p.couleur = c::jaune;
    else
      p.couleur = c::vert;
  } else {
    // Sky blue is used only without a bout, and afficher_etat_pistes relies on that to set
    // avec_match. Any hello text is removed here too.
    p.couleur = c::ciel;
    p.inactivite.clear();
  }
  p.etat_appareil = get_prop_texte(e, sym("etatAPP"));
  return p;
}

// Null until a panel has been shown, and again after one is hidden.
FichePiste* piste_selectionnee() { return selection().fiche; }
int ligne_selectionnee() { return selection().ligne; }

void afficher_etat_pistes(TFicheEntites& t, int ligne) {
  VueTablePistes* c = vue_table_pistes(t);
  if (!c) return;
  // Cleared before anything else, so a hidden panel or an error can't leave the commands acting on
  // the previous piste.
  selection() = {};
  if (ligne < 0) {
    const PlageGrille& s = t.grille.selection();
    // A negative row means the one selected in the grid. A selection of several rows gives 0,
    // which is no piste, and the panel is hidden.
    ligne = s.haut == s.bas && s.haut >= 1 ? s.haut : 0;
  }
  try {
    const EtatPanneauPiste p = etat_panneau_piste(t, ligne, horloge().millisecondes());
    if (!p.visible) {
      c->cacher_panneau_piste();
      return;
    }
    c->afficher_panneau_piste(p);
    selection() = {fiche_de_piste(t.entite(ligne)), ligne,
                   p.couleur != couleurs_panneau_piste::ciel};
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("afficher_etat_pistes: ") + e.what());
    selection() = {};
    c->cacher_panneau_piste();
  }
}

// The four ways of stopping a bout are enabled only when the selected piste has one; the other
// items are left as they are.
void preparer_menu_cette_piste(TFicheEntites& t) {
  VueTablePistes* c = vue_table_pistes(t);
  if (!c) return;
  const bool match = selection().fiche && selection().avec_match;
  for (const char* n :
       {"ArretEnAnnulant2", "ArretlaisseEncours2", "ArretEnTerminant2", "Arretmatchparabandon2"})
    c->activer_element_cette_piste(n, match);
}

void commande_cette_piste(TFicheEntites& t, const std::string& nom) {
  FichePiste* f = selection().fiche;
  if (!f || !f->entite) return;
  if (nom == "MenuHello2") {
    Alo* e = f->entite;
    // The old device state is removed from the entity and the panel before the hello goes out, so
    // it can't be taken for the answer.
    put_prop(e, nullptr, sym("etatAPP"));
    if (VueTablePistes* c = vue_table_pistes(t)) c->effacer_etat_appareil();
    liaison_appareils().envoyer_hello(f->nom, get_prop_texte(e, sym("Ip")),
                                      get_prop_entier(e, sym("port")));
    // Set before the refresh, which compares it with the clock to show "Hello".
    f->heure_hello = horloge().millisecondes();
    afficher_etat_pistes(t);
    return;
  }
  // The piste window's own commands, by their item names there.
  static const std::pair<const char*, const char*> commandes[] = {
      {"ArretEnAnnulant2", "ArretEnAnnulant1"},
      {"ArretlaisseEncours2", "ArretlaisseEncours1"},
      {"ArretEnTerminant2", "ArretEnTerminant1"},
      {"Arretmatchparabandon2", "Arretmatchparabandon1"},
      {"Matchsuivant2", "MatchSuivant1"},
      {"PasserAutreMatch2", "PasserAutreMatchAutrePouTab"},
      {"Matchprcdent2", "Matchprcdent1"},
  };
  for (const auto& [item, commande] : commandes)
    if (nom == item) {
      // The panel's item is translated and handed to the piste window's own handler, so both
      // places run the same command. A name not in the table does nothing but refresh the panel.
      commande_fenetre_piste(*f, commande);
      break;
    }
  // The command may have changed or ended the bout, so text, colour and selection are all worked
  // out again.
  afficher_etat_pistes(t);
}

}  // namespace valdore
