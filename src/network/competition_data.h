// The open competition as the data exchange serves and receives it: on the main computer,
// the answer to one class request built from the competition (its object and formula, the
// entity tables, the cached pools, tables and rankings, the match objects), with password
// fields left out of every packet; on an auxiliary station, a received payload applied to
// its in-memory competition, its stamps recorded and its class marked as received, and the
// windows that show it (pools, tables, the tab of the phase) following what arrived.
#pragma once

#include "lang/values.h"
#include "network/data_client.h"
#include "network/data_service.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace valdore {

// ---- the main computer ----

// The answer to one request (the service adds the header and cuts the packets). A request
// with date 0 gets everything, the competition object included whatever its stamp.
ReponseDonnees reponse_donnees_competition(const DemandeDonnees& d);
// Appends "[ma_competition {...}] [ma_formule {...}] " with classes_vides on the competition
// object while it is written (password fields left out).
void texte_competition_a_envoyer(std::string& texte);
// The classes whose table holds no entity, in the order classes_vides lists them.
std::vector<std::string> classes_vides_competition();
// Appends the object in the re-readable form with every field but the password fields.
void texte_objet_sans_mots_de_passe(Alo* objet, std::string& texte);

// ---- the auxiliary station ----

// Parses the payload and applies it for the class; the client records the stamps and the
// classes received. Errors are logged; nothing half-applied is left to the client.
void appliquer_texte_classe(const std::string& texte, const std::string& classe,
                            ClientDonnees& client);
// Applies one parsed payload (an object) for the class and records the class as received.
// With web_all (the web service's whole-competition answer) the pool and table matches come
// under matches_p and matches_t, the competition is taken without moving the tabs, and the
// received pools are neither recomputed nor the tables redrawn. The label goes at the end of
// the class's console trace.
void appliquer_data_classe(Alo* payload, const std::string& etiquette, bool web_all,
                           const std::string& classe, ClientDonnees& client);
// The web service's whole-competition answer: the text before its first "{" dropped, the
// rest applied class by class in catalogue order (equipe left out of an individual
// competition), the size label with the first class only. False, with nothing applied, when
// it does not read as an object.
bool appliquer_data_tout(const std::string& texte, ClientDonnees& client, int64_t duree_ms = -1);
// The label of a class's console trace: " (" + [the web GET's duration ("850ms", "3s") +
// ", "] + the payload's size in Ko + "Ko)"; no duration when duree_ms is negative.
std::string etiquette_taille(size_t longueur, int64_t duree_ms = -1);

// How a list of received match objects is applied: the formula's round and phase, and
// whether it is the web service's whole-competition answer.
struct ContexteMatchs {
  int tour_courant = 0;
  std::string phase;  // debut, poules, tableaux, termine
  bool web_all = false;
};
// What one list of received match objects changed.
struct MatchsAppliques {
  std::set<int> poules;                // pool numbers of the current round
  std::map<std::string, Alo*> suites;  // table series letters, each with one table name
  int64_t plus_grand_tampon = 0;
  std::vector<std::string> refus;    // "##EP..##" / "##ET..##" codes with their message
  std::vector<std::string> journal;  // every refusal, and on the main computer every bout
                                     // applied ("OK"/"REFUSED" with its message), in order
};
// Applies the match objects of the list as pool bouts (PoulTab digits) or table matches.
// A station that opened the competition from the network takes every bout the main
// computer sends; the main computer (web results) takes only those of the current phase
// and round, keeps what a locked pool or match already holds (sent out again under a new
// stamp), and refuses a relay order already entered.
void maj_matches_avec_data(Alo* matches, const ContexteMatchs& c, MatchsAppliques& r);

// The grid of a received pool that now has n fencers on its sheet instead of m: grown by
// empty cells (a "***" cell on each new row's own column), or cut to n rows of n cells
// (at least one), the results of the fencers kept on it untouched.
void augmenter_grille(Alo* grille, int m, int n);
void diminuer_grille(Alo* grille, int m, int n);

// The received pools of the round recomputed; with redessiner, each noted for redrawing in
// the pools window.
void recalculer_poules_recues(int tour, bool redessiner, const std::set<int>& numeros);
// With redessiner and the tables tab shown, each received series drawn again by the tables
// window.
void redessiner_tableaux_recus(bool redessiner, const std::map<std::string, Alo*>& suites);

// The main window as received data moves it (start-up installs the main window's; each
// member does nothing until then).
struct PortAffichageDonnees {
  std::function<std::string()> onglet_affiche;  // the shown tab's data: accueil, poules ...
  std::function<void(const std::string&)> montrer_onglet;  // opens it as a click would
  std::function<void()> rafraichir_accueil;
  // The tab's button enabled when it is collapsed (the pools or tables received later than the
  // competition's opening, which found none).
  std::function<void(const std::string&)> activer_onglet;
};
void installer_affichage_donnees_recues(PortAffichageDonnees p);
PortAffichageDonnees& affichage_donnees_recues();

// Removes, on a key-list update, the entities whose keys the main computer no longer lists;
// an entity with a provisional key (created here, waiting for the main computer's key) is
// never removed. The number removed.
int supprimer_entites_absentes(const std::string& classe, Alo* cles);

}  // namespace valdore
