/*
 * Drives the piste table once per tick: tic_table_pistes reads the clock once and runs its steps
 * in a fixed order, each inside etape, which catches exceptions. Console lines and the panel come
 * first, then planifier_hello launches queued pistes and sends HELLOs, then the timed exchanges
 * with the other computers, and last the redraw of the rows. The steps share the PlanningPistes
 * singleton, which holds the quota, the row cursor, the times of the last broadcast and resend,
 * and the error counts. Per-piste timing lives in each FichePiste, while the marks a_lancer,
 * connecte and actif are properties of the table's entities. Row loops start at 1, so row 0 is
 * never treated as a piste.
 */
#include "referees_pistes/piste_schedule.h"

#include "base/console.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"
#include "referees_pistes/piste_status.h"
#include "referees_pistes/piste_table_menus.h"
#include "referees_pistes/piste_table_view.h"
#include "services/apparatus_link.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace valdore {

namespace {

constexpr int64_t INACTIF_MS = 20000;

// One step of the tick under its own guard.
void etape(const char* nom, const std::function<void()>& corps) {
  try {
    corps();
  } catch (const std::exception& e) {
    // The post-increment compares the old count, so only the first error of a given step name
    // reaches the log while the map keeps counting.
    if (planning_pistes().erreurs[nom]++ == 0)
      console_log(std::string("## Erreur du timer des pistes (") + nom + ") : " + e.what());
  }
}

bool connectee(Alo* e) { return get_prop(e, sym("connecte")) == sym("oui"); }
// A piste without apparatus (manual entry) is launched by its mark as a connected one is.
bool manuelle(Alo* e) {
  // Both Ip and ComIn must be empty; a piste with either one set has an apparatus and must be
  // connected to keep its mark.
  return get_prop_texte(e, sym("Ip")).empty() && get_prop_texte(e, sym("ComIn")).empty();
}

}  // namespace

PlanningPistes& planning_pistes() {
  static PlanningPistes p;
  return p;
}

void lancer_pistes_marquees(TFicheEntites& t) {
  PlanningPistes& p = planning_pistes();
  // The quota is the one planifier_hello has just computed. The floor of 1 lets a manual piste
  // start when nothing is connected and the quota is 0.
  const int limite = p.un_par_seconde ? 1 : std::max(1, p.quota);
  int pris = 0;
  for (int k = 1; k < t.nb_lignes() && pris < limite; ++k) {
    Alo* e = t.entite(k);
    if (!e || get_prop(e, sym("a_lancer")) != sym("vrai")) continue;
    // The mark goes before the launch, so a launch that throws is not tried again at each tick. A
    // piste that already has a PoulTab loses its mark and uses up one of the places without being
    // launched.
    put_prop(e, nullptr, sym("a_lancer"));
    ++pris;
    if (!get_prop(e, sym("PoulTab"))) lancer_piste(e);
  }
}

// Two passes over the rows: the first counts connected and marked pistes and drops stale marks,
// the second resumes at the cursor and sends at most quota HELLOs.
void planifier_hello(TFicheEntites& t, int64_t T) {
  PlanningPistes& p = planning_pistes();
  int connectees = 0, marquees = 0;
  for (int k = 1; k < t.nb_lignes(); ++k) {
    Alo* e = t.entite(k);
    if (!e) continue;
    if (connectee(e)) {
      ++connectees;
      if (get_prop(e, sym("a_lancer")) == sym("vrai")) ++marquees;
    } else if (manuelle(e)) {
      if (get_prop(e, sym("a_lancer")) == sym("vrai")) ++marquees;
    } else {
      put_prop(e, nullptr, sym("a_lancer"));
    }
  }
  // Division by 8 rounded up: 0 connected gives 0, 8 give 1, 9 give 2. It must be set before
  // lancer_pistes_marquees, which reads it as its own limit.
  p.quota = (connectees + 7) / 8;
  if (marquees > 0) lancer_pistes_marquees(t);
  const int n = t.nb_lignes();
  // The table may have shrunk since the last tick, so a cursor beyond the last row restarts at 1.
  if (p.curseur >= n || p.curseur < 1) p.curseur = 1;
  int envoyes = 0, ligne = p.curseur, derniere = p.curseur;
  // At most n - 1 visits, so no row is seen twice in a tick. Skipped rows cost a visit but no
  // quota.
  for (int visite = 0; visite < n - 1 && envoyes < p.quota; ++visite) {
    derniere = ligne;
    Alo* e = t.entite(ligne);
    ligne = ligne + 1 >= n ? 1 : ligne + 1;
    if (!e || !connectee(e)) continue;
    FichePiste* f = fiche_de_piste(e);
    if (!f) continue;
    bool envoyer = false, decide = false;
    // A piste that has been sent a match and has not answered is pressed faster than the normal
    // round: a first HELLO from 2000 ms after heure_disp, a second from 5000 ms.
    if (f->heure_disp > 0 && f->heure_reception == 0) {
      if (T - f->heure_disp >= 2000 && f->hello_depuis_disp == 0)
        envoyer = decide = true;
      else if (T - f->heure_disp >= 5000 && f->hello_depuis_disp == 1)
        envoyer = decide = true;
    }
    // Otherwise a HELLO is due when none was ever sent or the last is at least 15000 ms old.
    if (!decide) envoyer = f->heure_hello == 0 || T - f->heure_hello >= 15000;
    // Heard means a reception less than 20 s old. The mark is refreshed only on rows the cursor
    // reaches, so it can lag by some ticks.
    const bool entendue = f->heure_reception > 0 && T - f->heure_reception < INACTIF_MS;
    put_prop(e, sym(entendue ? "oui" : "non"), sym("actif"));
    if (envoyer) {
      liaison_appareils().envoyer_hello(f->nom, get_prop_texte(e, sym("Ip")),
                                        get_prop_entier(e, sym("port")));
      f->heure_hello = T;
      ++f->hello_depuis_disp;
      ++envoyes;
    }
  }
  // The next tick starts after the last row visited, wrapping to 1, so a small quota still reaches
  // every row in turn.
  p.curseur = derniere + 1 >= n ? 1 : derniere + 1;
}

void diffuser_quand_envoyer(int choix) {
  const std::string texte =
      "|quandenvoyeraprincipal|" + id_reseau_courant() + "|" + std::to_string(choix) + "|";
  for (const std::string& a : liaison_appareils().auxiliaires_connus()) {
    const size_t deux_points = a.find(':');
    if (deux_points == std::string::npos) continue;
    const std::string p = a.substr(deux_points + 1);
    // Digits only and at most 5 characters before conversion, so the number stays small; the range
    // test below then drops values such as 70000.
    const int port = p.find_first_not_of("0123456789") == std::string::npos && p.size() <= 5
                         ? entier_trame(p)
                         : 0;
    if (port < 1 || port > 65535) continue;
    liaison_appareils().envoyer_udp(a.substr(0, deux_points), port, texte);
  }
}

// After the tag the rest reads "id|n|". The choice is taken only when the network id is ours and n
// is a single digit from 0 to 4; in every other case nothing changes and false is returned.
bool message_recu_principal(const std::string& texte, const std::string& expediteur) {
  static const std::string tag = "|quandenvoyeraprincipal|";
  if (texte.compare(0, tag.size(), tag) != 0 || !mode_auxiliaire()) return false;
  // Only the main computer this station is attached to steers it.
  const std::string principal = liaison_appareils().adresse_principal();
  if (principal.empty() || expediteur != principal) return false;
  const std::string reste = texte.substr(tag.size());
  const std::string id = champ_n("|", reste, 1), n = champ_n("|", reste, 2);
  if (id != id_reseau_courant() || n.size() != 1 || n[0] < '0' || n[0] > '4') return false;
  fixer_choix_envoi_principal(n[0] - '0');
  return true;
}

void ecrire_console_piste_attente(TFicheEntites& t) {
  // Both takes come before the test for a view, so what they return while the table has no view is
  // not shown later.
  const std::vector<LigneCouleur> lignes = prendre_console_piste_couleurs();
  const bool rouge = prendre_console_piste_rouge();
  VueTablePistes* c = vue_table_pistes(t);
  if (!c) return;
  // The lines come time-stamped from the console queue, each in the colour it was written in
  // (black is the console's own text colour); a red line turns the console red.
  std::vector<LigneConsolePiste> v;
  for (const LigneCouleur& l : lignes)
    v.push_back({l.texte, l.couleur == COULEUR_NOIRE ? COULEUR_DEFAUT : l.couleur});
  c->ecrire_console(v);
  if (rouge) c->colorer_console(couleurs::rouge);
}

namespace {

// The counts of the results sent to the main computer, shown while they go by datagram; the
// label of those waiting for their acknowledgement is repeated on the pools and tables
// windows, and the received label shows the apparatus simulators' counters once they run.
void afficher_compteurs_envoi(TFicheEntites& t) {
  VueTablePistes* c = vue_table_pistes(t);
  if (!c) return;
  const LiaisonAppareils::CompteursTermines n = liaison_appareils().compter_termines();
  // When results do not go by datagram, the labels are cleared here and on the other windows too,
  // so no old count stays displayed.
  if (!n.udp) {
    c->afficher_compteurs_envoi(false, "", "", false);
    afficher_sans_accuse_ailleurs(false, "");
    return;
  }
  if (n.simulation_chrono > 0 || n.simulation_score > 0)
    c->afficher_recus("Simulation, chrono=" + std::to_string(n.simulation_chrono) +
                      " score=" + std::to_string(n.simulation_score));
  const std::string sans_accuse =
      n.sans_accuse > 0 ? texte("termine_sans_AR") + ": " + std::to_string(n.sans_accuse) : "";
  c->afficher_compteurs_envoi(true,
                              texte_maj("matches_termines") + ": " + std::to_string(n.termines),
                              sans_accuse, n.sans_accuse > 0);
  afficher_sans_accuse_ailleurs(true, sans_accuse);
}

}  // namespace

void tic_table_pistes() {
  TFicheEntites* t = table_pistes();
  if (!t || !competition_courante()) return;
  PlanningPistes& p = planning_pistes();
  // One time for the whole tick, so all the steps compare their delays with the same instant.
  const int64_t T = horloge().millisecondes();
  etape("console", [&] { ecrire_console_piste_attente(*t); });
  etape("panneau", [&] {
    afficher_etat_pistes(*t);
    if (VueTablePistes* c = vue_table_pistes(*t))
      c->afficher_erreurs_cyrano(liaison_appareils().nb_erreurs_cyrano());
  });
  etape("hello", [&] { planifier_hello(*t, T); });
  etape("quand_envoyer", [&] {
    // -1 means never done, so the first tick passes. The time is noted before sending: a broadcast
    // that throws waits 15 s like a successful one.
    if (p.derniere_diffusion >= 0 && T - p.derniere_diffusion < 15000) return;
    p.derniere_diffusion = T;
    const int c = choix_envoi_principal();
    if (!mode_auxiliaire() && c >= 0 && c <= 4) diffuser_quand_envoyer(c);
  });
  etape("renvoi", [&] {
    // Only an auxiliary computer resends, every 2 s. Here the time is noted after the resend, so a
    // failure is retried at the next tick.
    if (!mode_auxiliaire() || (p.dernier_renvoi >= 0 && T - p.dernier_renvoi < 2000)) return;
    liaison_appareils().renvoyer_resultats_non_acquittes();
    p.dernier_renvoi = T;
    if (liaison_appareils().nb_resultats_non_acquittes() > 0)
      liaison_appareils().sauver_resultats_non_acquittes();
  });
  etape("compteurs_envoi", [&] { afficher_compteurs_envoi(*t); });
  etape("simulation", [&] {
    if (!simulation_en_cours()) return;
    Symbole *phase = nullptr, *etape_formule = nullptr;
    int tour = 0;
    etat_formule(phase, etape_formule, tour);
    Alo* compe = competition_courante();
    // A simulation ends when the formula is finished, or in the pools phase once no pool is left
    // in poules_a_saisir.
    if (phase == sym("termine") ||
        (phase == sym("poules") && !get_prop(compe, sym("poules_a_saisir"))))
      arreter_simulation_pistes();
  });
  // Last, so the rows show the marks and launches made by the steps above.
  etape("lignes", [&] {
    for (int k = 1; k < t->nb_lignes(); ++k)
      if (Alo* e = t->entite(k)) t->afficher_ligne_de(e);
  });
}

}  // namespace valdore
