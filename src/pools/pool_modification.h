// The manual modification of the pools of the current round (the model behind the window
// TFichModPoule): the orders of bouts typed by the user (their text, their check, their
// reading, the files they are loaded from and saved to), the storing of a pool changed by
// hand, the addition of a fencer who is in no pool, and what closing the window leaves.
//
// A stored pool keeps its object, with its results, when its fencers (in sheet order), its
// split and its typed order are unchanged; otherwise a new pool object replaces it (the old
// one's referees, piste and time carry over, its results do not). A pool with any result is
// only changed after the red warning.
//
// Received results are to be held back while the window is open (modification_poules_ouverte):
// the code that applies results received from other stations leaves them queued while the
// flag is up and applies them once the window closed, to the pool objects as they then are,
// before acknowledging them.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// ---- orders of bouts ----

// The places two by two joined by "-", the pairs separated by one blank (an odd last place
// alone): (1 2 3 4) gives "1-2 3-4".
std::string texte_ordre_matches(Alo* places);
// True when the text is a complete order of bouts for n fencers (each pair once, written
// i-j with places 1..n, one "(" at the start and one ")" at the end allowed). Every problem
// is written to the console (cleared first): "incorrect", "il_manque", "matchs_en_double".
bool verifier_ordre_matches(int n, const std::string& texte);
// The two typed orders of a split pool: together a complete order, and in each row of the
// two pistes no fencer twice (the check of the generated splits).
bool verifier_ordres_dedoubles(int n, const std::string& piste_a, const std::string& piste_b);
// The flat list of places i1 j1 i2 j2 ... of an order text (a new list).
Alo* lire_ordre_matches(const std::string& texte);

// An order-of-bouts file: line 1 the order (of piste A), for a split pool "/" then the
// order of piste B. Reading joins the lines with blanks and cuts at the first "/" (order B at
// most 1000 characters), each order cut to 600; false when the file cannot be read.
bool lire_fichier_ordre(const std::string& chemin, std::string& ordre_a, std::string& ordre_b);
bool ecrire_fichier_ordre(const std::string& chemin, const std::string& ordre_a,
                          const std::string& ordre_b, bool dedouble);

// ---- the window ----

// The modification window of the current round shown modally (its seam: nothing and false
// until the window's installer fills it); true when a pool was stored.
using FenetreModificationPoules = std::function<bool()>;
void installer_modification_poules(FenetreModificationPoules fenetre);
// The command: on the main computer while the round is being fenced; the pools window is
// refreshed afterwards. True when a pool was stored.
bool modifier_poules();

// ---- the pools ----

// Whether the window is open (received results wait while it is).
bool& modification_poules_ouverte();

// The program-wide modification-in-progress flag: up while a modal window of the pools
// phase is open (a guard per window) or while the modification window is open. The main
// timer holds back its received-result and network jobs while it is up, as it does during a
// constitution: the results stay queued and are applied, then acknowledged, once it is down.
bool modification_en_cours();
class GardeModificationEnCours {
 public:
  GardeModificationEnCours();
  ~GardeModificationEnCours();
  GardeModificationEnCours(const GardeModificationEnCours&) = delete;
  GardeModificationEnCours& operator=(const GardeModificationEnCours&) = delete;
};

// The red warning is due: some cell of the pool holds a result.
bool poule_avec_resultats(Alo* poule);
// Stores pool numero of the current round with these fencers (in order), the split flag
// ('O', 'N' or '?'), the typed order (nil: chosen automatically; the caller keeps it) and
// whether the fencers are reordered on the sheet. Unchanged, the pool object is kept as it is
// and nil is answered; otherwise the new pool (in the store, marked modified, its network
// match objects made again).
Alo* stocker_poule_modifiee(int numero, const std::vector<Alo*>& tireurs, char dedoublement,
                            Alo* ordre, bool reordonner);
// The fencers in none of the current round's pools, in the competitors' table's order.
std::vector<Alo*> candidats_hors_poules();
// A fencer who is in no pool taken into the round: his status back to normal, present, and
// a row of the entry ranking when he has none. False (and the console line "Error
// ModifPoule ajout") when the round has no entry ranking.
bool ajouter_tireur_hors_poule(Alo* entite);
// Closing: the statuses of the fencers left in the reserve (the status dialog, abandon
// proposed, for one who fenced an earlier round; forfeit for the others), the modified pools
// added to poules_a_saisir and poules_a_imprimer, the phase back to poules / en_cours.
void fermer_modification_poules(const std::vector<Alo*>& reserve,
                                const std::vector<int>& modifiees);

}  // namespace valdore
