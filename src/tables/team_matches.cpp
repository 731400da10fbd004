/*
 * Handles the line-ups, relay orders and starting draws of team matches, in tables and in pools. A
 * typed sheet goes through charger_feuille_rencontre, which turns a match code into ranks per
 * fencer, then valider_feuille_rencontre, which checks the ranks and stores the line-ups (tireur)
 * and relay strings (ordre_des_matches) on the match. Pool matches live in a grid that grille_plus
 * builds on first use and keeps on the pool. The who-starts part stores d_abord and cat_d_abord on
 * a table and avant on a match; a value already present is kept unless it is cleared first.
 * Mixed-weapon events have no relay strings and get their line-ups from
 * completer_tireurs_armes_mixtes.
 */
#include "tables/team_matches.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "tables/general_matches.h"
#include "tables/match_codes.h"
#include "tables/result_xml.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <cctype>

namespace valdore {

namespace {

// Typed ranks are compared after this normalisation, so " r" and "R" are the same entry and a cell
// of blanks counts as empty.
std::string nettoye(const std::string& t) {
  std::string r;
  for (char c : t)
    if (c != ' ' && c != '\t') r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Looks at the first four rows alone, which in a mixed event are the boys' rows.
bool vide_maintenant(const std::vector<std::string>& rangs) {
  for (size_t i = 0; i < rangs.size() && i < 4; ++i)
    if (!nettoye(rangs[i]).empty()) return false;
  return true;
}

// The line-up typed on the sheet: each fencer at the index of its rank.
Alo* composition_typee(const std::vector<std::string>& rangs, const std::vector<Alo*>& tireurs) {
  const int k = titulaires_equipe();
  // Room for the titulars and two substitutes: places 0 to k - 1, then k for the substitute (the
  // boys' in a mixed event) and k + 1 for the girls'.
  std::vector<Alo*> places(static_cast<size_t>(k + 2), nullptr);
  for (size_t row = 0; row < rangs.size() && row < tireurs.size(); ++row) {
    const std::string t = nettoye(rangs[row]);
    if (t.empty() || !tireurs[row]) continue;
    int indice;
    // Both number blocks fold onto the same places: with three titulars, ranks 4, 6, 5 and R typed
    // in rows 0 to 3 put those fencers at places 0, 2, 1 and 3. In a mixed event the row decides
    // which of the two substitutes an R means.
    if (t[0] == 'R')
      indice = est_equipes_mixtes() && row >= 4 ? k + 1 : k;
    else
      indice = (t[0] - '1') % k;
    if (indice >= 0 && indice < k + 2) places[static_cast<size_t>(indice)] = tireurs[row];
  }
  while (!places.empty() && !places.back()) places.pop_back();
  return TListToListe(places);
}

}  // namespace

int nombre_relais() {
  // Mixed weapons are tested before mixed teams, so that answer wins should both conditions hold;
  // titulaires_equipe gives 4 in either case.
  if (est_equipes_armes_mixtes()) return 4;
  if (est_equipes_mixtes()) return 8;
  return 9;
}

int titulaires_equipe() { return est_equipes_mixtes() || est_equipes_armes_mixtes() ? 4 : 3; }

// Character b of the two strings gives the opponents of one bout: "312132123" against "654645465"
// starts with 3 against 6. In a mixed event girls' and boys' bouts alternate, and the argument
// chooses which come first: 3 against 7, or 2 against 5. The first string is the one with the low
// numbers, and callers swap the pair when their first side holds the high ones.
std::pair<std::string, std::string> ordres_relais(bool filles_d_abord) {
  if (est_equipes_armes_mixtes()) return {};
  if (est_equipes_mixtes())
    return filles_d_abord ? std::make_pair(std::string("32413142"), std::string("75868576"))
                          : std::make_pair(std::string("23141324"), std::string("57685867"));
  return {"312132123", "654645465"};
}

// A number above 2k falls through to the letters and gives nil. With three titulars 5 is place 1,
// with four it is place 0, and F has a meaning in a mixed event alone.
Alo* tireur_du_caractere(Alo* composition, char c) {
  const int k = titulaires_equipe();
  if (c >= '1' && c <= '9' && c - '0' <= 2 * k) return nieme(composition, (c - '1') % k);
  if (c == 'R' || c == 'M') return nieme(composition, k);
  if (c == 'F' && est_equipes_mixtes()) return nieme(composition, 5);
  return nullptr;
}

// The reverse of composition_typee. Place 1 shows as 2 on the low side; on the high side it shows
// as 5 with three titulars and as 6 in a mixed event. An empty place shows nothing, and a place
// from k on shows R.
std::string rang_affiche(Alo* composition, int indice, bool cote_haut) {
  const int k = titulaires_equipe();
  if (!nieme(composition, indice)) return std::string();
  if (indice >= k) return "R";
  const int base = cote_haut ? (est_equipes_mixtes() ? 5 : 4) : 1;
  return std::to_string(base + indice);
}

// Returns the block of numbers the team uses ("123", "456", "1234" or "5678"), or an empty string
// when there is a fault. It goes on after a fault so that the user sees them together, on the
// console and, when asked for, in fautes_out. Only the first character of each cell counts.
std::string verifier_rangs_equipe(const std::vector<std::string>& rangs, Alo* equipe,
                                  std::vector<std::string>* fautes_out) {
  const bool mixte = est_equipes_mixtes();
  const int k = titulaires_equipe();
  const std::string autorises = std::string(mixte ? "12345678" : "123456") + "R";
  std::string pris;
  std::vector<std::string> fautes;
  bool faute_gars = false, faute_filles = false;
  for (size_t row = 0; row < rangs.size() && row < 8; ++row) {
    const std::string t = nettoye(rangs[row]);
    if (t.empty()) continue;
    const char c = t[0];
    if (autorises.find(c) == std::string::npos) {
      fautes.push_back("### " + texte("rang_incorrect") + " : " + c);
      continue;
    }
    if (pris.find(c) != std::string::npos) {
      fautes.push_back("### " + texte("rang_duplique") + " : " + c);
      continue;
    }
    // A mixed team may have two substitutes, one for the boys and one for the girls, so its R is
    // not recorded and a second one is not a duplicate.
    if (!(c == 'R' && mixte)) pris += c;
    if (mixte && c != 'R') {
      if (row < 4 && std::string("1256").find(c) == std::string::npos) faute_gars = true;
      if (row >= 4 && std::string("3478").find(c) == std::string::npos) faute_filles = true;
    }
  }
  if (faute_gars) fautes.push_back("### " + texte("gars1256"));
  if (faute_filles) fautes.push_back("### " + texte("filles3478"));
  // The R of a plain team was kept only to catch a second one; it must go before the block test,
  // as it belongs to neither block.
  const size_t r = pris.find('R');
  if (r != std::string::npos) pris.erase(r, 1);
  const std::string bas = mixte ? "1234" : "123", haut = mixte ? "5678" : "456";
  auto dans = [&](const std::string& bloc) {
    for (char c : pris)
      if (bloc.find(c) == std::string::npos) return false;
    return true;
  };
  // The numbers must all come from one block: 1, 2, 5 fits neither and is reported as a mixture,
  // while 1, 2 fits the low block and is then reported as incomplete. With no number at all the
  // low block is picked and the count test catches it.
  std::string ensemble = dans(bas) ? bas : dans(haut) ? haut : std::string();
  if (ensemble.empty())
    fautes.push_back("### " + texte(mixte ? "melange_rang_mixte" : "melange_rang"));
  else if (static_cast<int>(pris.size()) < k)
    fautes.push_back("### " + texte("rangs_manquants"));
  if (!fautes.empty()) {
    console(texte_maj("erreur_equipe") + " " + get_prop_texte(equipe, sym_nom()));
    for (const std::string& f : fautes) console(f);
    if (fautes_out) *fautes_out = fautes;
    return std::string();
  }
  return ensemble;
}

// Fills the sheet's two columns, the team named first in column 0, and each fencer's current rank
// from the stored line-up. valide stays false when the code cannot be decoded or when a team has
// no fencer present; in the second case the sheet is still filled. Loading also writes to the
// match: the piste and time of its pool, and an empty tireur pair when it had none.
FeuilleRencontre charger_feuille_rencontre(
    Alo* sorte, const std::string& code,
    const std::function<std::vector<Alo*>(Alo* equipe)>& presents, bool& valide) {
  FeuilleRencontre f;
  valide = false;
  Alo* equipes[2] = {nullptr, nullptr};
  if (sorte == sym("matchPoule")) {
    const BoutCharge b = decode_match_pou_et_verifie(code);
    if (!b.valide) return f;
    const RencontrePoule r = rencontre_de_grille(b.objet, b.poule, b.haute, b.basse);
    f.poule = true;
    f.match = r.match;
    f.premier = r.premier;
    f.place_i = r.place_i;
    f.place_j = r.place_j;
    f.objet_poule = b.objet;
    f.numero_poule = b.poule;
    f.numero = r.numero;
    put_prop(f.match, get_prop(b.objet, sym("piste_no")), sym("piste_no"));
    put_prop(f.match, get_prop(b.objet, sym("heure")), sym("heure"));
    equipes[0] = r.equipe_i;
    equipes[1] = r.equipe_j;
  } else {
    const MatchCharge m = decode_match_et_verifie(code, sym("match"));
    if (!m.valide) return f;
    f.match = m.match;
    f.tableau = m.tableau;
    f.nom_tableau = m.nom;
    f.numero = m.numero;
    equipes[0] = nieme(m.liste, 0);
    equipes[1] = nieme(m.liste, 1);
  }
  f.equipes[0] = equipes[0];
  f.equipes[1] = equipes[1];
  if (!get_prop(f.match, sym("tireur"))) put_prop(f.match, liste2(nullptr, nullptr), sym("tireur"));
  Alo* paire = get_prop(f.match, sym("tireur"));
  Alo* ordres = get_prop(f.match, sym("ordre_des_matches"));
  const bool mixte = est_equipes_mixtes();
  const std::string marque = mixte ? "5" : "4";
  // Tells whether the first team fences with the high numbers by looking for the lowest of them in
  // its relay string. That is 4 for "654645465", but 5 in a mixed event, where 4 belongs to the
  // low block.
  const bool premier_haut = AloToTexte(nieme(ordres, f.premier)).find(marque) != std::string::npos;
  bool ok = true;
  for (int e = 0; e < 2; ++e) {
    // Converts a sheet column to the side index used in the match's pairs; with premier 1, column
    // 0 is side 1. valider_feuille_rencontre uses the same conversion when storing.
    const int cote = e == 0 ? f.premier : 1 - f.premier;
    Alo* composition = nieme(paire, cote);
    const bool haut = e == 0 ? premier_haut : !premier_haut;
    f.rangs[e].assign(8, std::string());
    f.tireurs[e].assign(8, nullptr);
    const std::vector<Alo*> membres = presents(equipes[e]);
    if (membres.empty()) ok = false;
    int rang = -1;
    bool filles = false;
    for (Alo* t : membres) {
      Alo* sexe = get_prop(t, sym("sexe"));
      const bool fille = sexe == sym("feminin") || sexe == sym("f") || sexe == sym("F");
      // The first girl jumps to row 4 through the increment below, because the rank checks and
      // composition_typee take rows 4 to 7 as the girls'. The jump happens once, so the members
      // are expected with the boys before the girls.
      if (mixte && fille && !filles) {
        filles = true;
        rang = 3;
      }
      if (++rang >= 8) break;
      f.tireurs[e][static_cast<size_t>(rang)] = t;
      int indice = 0;
      for (Alo* c = composition; consp(c); c = cdr(c), ++indice)
        if (car(c) == t) {
          f.rangs[e][static_cast<size_t>(rang)] = rang_affiche(composition, indice, haut);
          break;
        }
    }
    // Remembered so that validation can tell a column that was blank from the start from one the
    // user has emptied.
    f.vide_au_chargement[e] = vide_maintenant(f.rangs[e]);
  }
  valide = ok;
  return f;
}

bool valider_feuille_rencontre(FeuilleRencontre& f) {
  const bool vide[2] = {vide_maintenant(f.rangs[0]), vide_maintenant(f.rangs[1])};
  // Both teams left blank: nothing to check and nothing to store. The rules of fencing have
  // each captain give his team's order before the match: a sheet that holds neither order
  // records nothing, and the line-ups and relay orders stay as they were.
  if (vide[0] && vide[1]) return true;
  std::string ensembles[2];
  for (int e = 0; e < 2; ++e) {
    if (vide[e]) continue;
    ensembles[e] = verifier_rangs_equipe(f.rangs[e], f.equipes[e]);
    if (ensembles[e].empty()) return false;
  }
  // Two teams cannot share a number block. A column left blank has an empty string here and so
  // never equals the block of the other.
  if (ensembles[0] == ensembles[1]) {
    console(texte("rang_duplique"));
    return false;
  }
  Alo* match = f.match;
  Alo* ancien_tireurs = get_prop(match, sym("tireur"));
  // Starts from the stored line-ups, so a column skipped below keeps its side unchanged.
  Alo* nouveau[2] = {nieme(ancien_tireurs, 0), nieme(ancien_tireurs, 1)};
  Alo* nouvelles[2] = {nullptr, nullptr};
  for (int e = 0; e < 2; ++e) {
    // A column blank at loading and still blank is left alone; one that has been emptied since
    // goes on and stores an empty line-up.
    if (vide[e] && f.vide_au_chargement[e]) continue;
    const int cote = e == 0 ? f.premier : 1 - f.premier;
    nouvelles[cote] = composition_typee(f.rangs[e], f.tireurs[e]);
    nouveau[cote] = nouvelles[cote];
  }
  Alo* paire = liste2(nouveau[0], nouveau[1]);
  // Held by this function through the comparison and the storing; the dereferencer call below
  // gives up that hold once the match has the pair.
  incr_compte(paire);
  std::pair<std::string, std::string> ordres = ordres_relais(f.filles_d_abord);
  // ordres_relais gives the low numbers first, so the strings turn when the first column has the
  // high block.
  if (ensembles[0].find('1') == std::string::npos) std::swap(ordres.first, ordres.second);
  // A team pool keeps element 0 for its higher place: the pair turns when the first team
  // holds the lower one.
  if (f.poule && f.place_i < f.place_j) std::swap(ordres.first, ordres.second);
  Alo* ordre =
      ordres.first.empty() ? nullptr : liste2(new Chaine(ordres.first), new Chaine(ordres.second));
  // Both comparisons come before the storing, because afterwards the match no longer gives the old
  // values.
  const bool meme_composition = egal_alo(paire, ancien_tireurs);
  const bool meme_ordre = egal_alo(ordre, get_prop(match, sym("ordre_des_matches")));
  put_prop(match, paire, sym("tireur"));
  dereferencer(paire);
  put_prop(match, ordre, sym("ordre_des_matches"));
  // The substitutions recorded for these line-ups stay as long as the line-ups do.
  if (!meme_composition || !meme_ordre) put_prop(match, nullptr, sym("remplacement"));
  if (mode_auxiliaire()) {
    Alo* nom = f.poule ? static_cast<Alo*>(IntToEnt(f.numero_poule)) : f.nom_tableau;
    xml_rencontre(match, nom, f.numero);
  }
  if (f.poule) {
    port_poules_saisie().marquer_modifie(f.objet_poule, "rencontre");
  } else if (f.tableau) {
    tableau_modifie(f.tableau, "rencontre");
    if (!estAuxiliaireOuDiapo()) crochets_tableaux().maj_match_gen(f.tableau, f.numero);
  }
  return true;
}

// The grid is filled only below its diagonal, so the larger index has to be the row; the two
// places, counted from 0 here, may come in either order.
Alo* element_grille(Alo* grille, int a, int b) {
  const int i = a > b ? a : b, j = a > b ? b : a;
  return nieme(nieme(grille, i), j);
}

// The places i and j count from 1 and may come in either order. The match number joins pool,
// first-named place and second place: pool 3 with places 5 and 2 gives 352 when the higher place
// is named first and 325 when the lower one is. A cell that disagrees with the places is reported
// on the console and the work goes on.
RencontrePoule rencontre_de_grille(Alo* poule, int numero_poule, int i, int j) {
  RencontrePoule r;
  r.grille = grille_plus(poule);
  r.match = element_grille(r.grille, i - 1, j - 1);
  Alo* ijf = get_prop(r.match, sym("i_j_ind_prem"));
  const int a = nieme_entier(ijf, 0), b = nieme_entier(ijf, 1);
  if (!((a == i && b == j) || (a == j && b == i)))
    console("ERROR, renconte, grille_plus, BAD NUMBERS");
  r.premier = nieme_entier(ijf, 2);
  // f = 1: the lower-numbered place is named first in the order of bouts.
  const int haute = i > j ? i : j, basse = i > j ? j : i;
  r.place_i = r.premier == 1 ? basse : haute;
  r.place_j = r.premier == 1 ? haute : basse;
  Alo* equipes = get_prop(poule, sym("les_tir_feuille"));
  r.equipe_i = nieme(equipes, r.place_i - 1);
  r.equipe_j = nieme(equipes, r.place_j - 1);
  r.numero = numero_poule * 100 + r.place_i * 10 + r.place_j;
  return r;
}

// Later calls must return this same grid, since its cells are the match objects that carry
// line-ups, orders and draws. Cell (i, j) exists only for i greater than j and holds (i j f),
// where f is the side index of the team named first.
Alo* grille_plus(Alo* poule) {
  Alo* g = get_prop(poule, sym("grille_plus"));
  if (g) return g;
  const int n = longueur(get_prop(poule, sym("les_tir_feuille")));
  Alo* ordre = services_poules().ordre_pour_lettre(get_prop(poule, sym("ordre_des_matches")), '*');
  std::vector<Alo*> lignes;
  for (int i = 1; i <= n; ++i) {
    std::vector<Alo*> cellules;
    for (int j = 1; j <= n; ++j) {
      if (j >= i) {
        cellules.push_back(nullptr);
        continue;
      }
      int f = 1;
      // The order of bouts is read two numbers at a time. For places 5 and 3, the pair "5 3" gives
      // f = 0 and "3 5" leaves f = 1; a match not found in the order also keeps 1.
      for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
        const int x = nieme_entier(c, 0), y = nieme_entier(c, 1);
        if (x == i && y == j) {
          f = 0;
          break;
        }
        if (x == j && y == i) break;
      }
      Alo* o = creer_objet();
      put_prop(o, liste3(IntToEnt(i), IntToEnt(j), IntToEnt(f)), sym("i_j_ind_prem"));
      cellules.push_back(o);
    }
    lignes.push_back(TListToListe(cellules));
  }
  // The expanded order served only to find who is named first and is not stored, so it is freed
  // here.
  if (ordre) liberer(ordre);
  g = TListToListe(lignes);
  put_prop(poule, g, sym("grille_plus"));
  return g;
}

namespace {

// The choice dialog of who starts: the first two items, then the draw (preset); automatic
// takes the draw. 1 or 2 for the first or second item, 0 for the draw below 50 and 3 above,
// -1 when cancelled with cancelling allowed.
int choisir_qui_commence(const std::string& titre, const std::string& premier,
                         const std::string& second, bool annulable, bool automatique) {
  int indice = 3;
  if (!automatique) {
    const std::string lignes = premier + "\r" + second + "\r" + texte("tirage_auto");
    // When cancelling is not allowed the dialog comes back until a valid item is confirmed. The
    // preset is restored on each turn because the previous answer may have changed it.
    for (;;) {
      bool confirme = false;
      std::string lettre;
      indice = 3;
      choix_gen(titre, lignes, annulable, confirme, lettre, indice);
      if (confirme && indice >= 1 && indice <= 3) break;
      if (annulable) return -1;
    }
  }
  if (indice != 3) return indice;
  // The draw answers 0 or 3 and not 1 or 2, which keeps it distinct from a choice by hand while
  // callers need only the test c <= 1 for the first item.
  return SourceHasard::commune().entier(100) < 50 ? 0 : 3;
}

}  // namespace

// Nil comes back only from a cancelled dialog, so a call with cancelling forbidden or with the
// automatic draw gives a symbol.
Alo* qui_commence_sexe(bool annulable, bool automatique) {
  const int c = choisir_qui_commence(texte_maj("qui_commence"), texte("filles"), texte("garcons"),
                                     annulable, automatique);
  if (c < 0) return nullptr;
  return c <= 1 ? sym("feminin") : sym("masculin");
}

Alo* qui_commence_categorie(bool annulable, bool automatique) {
  const int c =
      choisir_qui_commence("Which weelchair category first", "A", "B", annulable, automatique);
  if (c < 0) return nullptr;
  return c <= 1 ? StrToSym("A") : StrToSym("B");
}

Alo* qui_commence_tableau(Alo* nom_tableau, bool annulable, bool automatique, bool montrer,
                          Alo** categorie) {
  Alo* tableau = get_tableau(nom_tableau);
  if (categorie) *categorie = get_prop(tableau, sym("cat_d_abord"));
  if (!tableau) return nullptr;
  // A choice already made is returned without asking or drawing again; to choose anew, d_abord
  // must be cleared first, as determiner_qui_commence does.
  if (Alo* d = get_prop(tableau, sym("d_abord"))) return d;
  // Official-rules mode forces the draw, whatever the caller asked for.
  if (calculer_mode_FIE()) automatique = true;
  Alo* d = qui_commence_sexe(annulable, automatique);
  if (!d) return nullptr;
  put_prop(tableau, d, sym("d_abord"));
  if (est_equipes_armes_mixtes()) {
    Alo* c = qui_commence_categorie(annulable, automatique);
    put_prop(tableau, c, sym("cat_d_abord"));
    if (categorie) *categorie = c;
  }
  tableau_modifie(tableau, "qui_commence_tableau");
  if (montrer) {
    std::string t = nom_phase_tableau(nom_tableau) + " : " +
                    texte(d == sym("feminin") ? "filles_commencent" : "garcons_commencent");
    if (est_equipes_armes_mixtes())
      t += ", Category " + majuscules(AloToTexte(get_prop(tableau, sym("cat_d_abord")))) + " first";
    information(t);
  }
  return d;
}

// The first block of the pair belongs to the first team: avant 0 gives it the low numbers, another
// value the high ones.
std::pair<std::string, std::string> rangs_cote(int avant) {
  if (est_equipes_armes_mixtes()) return {};
  const bool mixte = est_equipes_mixtes();
  const std::string bas = mixte ? "1234" : "123", haut = mixte ? "5678" : "456";
  return avant == 0 ? std::make_pair(bas, haut) : std::make_pair(haut, bas);
}

std::string texte_qui_1_4() { return texte(est_equipes_mixtes() ? "qui_1-4_5-8" : "qui_1-3_4-6"); }
std::string texte_deter_qui_1_4() {
  return texte(est_equipes_mixtes() ? "deter_qui_1-4_5-8" : "deter_qui_1-3_4-6");
}

namespace {

// "name : the girls start" (with the category of a mixed-weapon event).
std::string texte_qui_commence(Alo* nom, Alo* d, Alo* categorie) {
  std::string t = nom_phase_tableau(nom) + " : " +
                  texte(d == sym("feminin") ? "filles_commencent" : "garcons_commencent");
  if (est_equipes_armes_mixtes()) t += ", Category " + majuscules(AloToTexte(categorie)) + " first";
  return t;
}

// The avant of a match: kept when set, else drawn (1 for 50 or more) and stored; true when
// drawn.
bool tirer_avant(Alo* match) {
  // The first draw stands: a later call changes nothing and returns false, which spares the pool
  // code from marking an unchanged pool.
  if (get_prop(match, sym("avant"))) return false;
  put_prop(match, IntToEnt(SourceHasard::commune().entier(100) >= 50 ? 1 : 0), sym("avant"));
  return true;
}

// "team : ranks  -  team : ranks" of a match whose first team is `premier`.
std::string ligne_rangs(Alo* premier, Alo* second, Alo* match) {
  const auto r = rangs_cote(get_prop_entier(match, sym("avant")));
  return get_prop_texte(premier, sym_nom()) + " : " + r.first + "  -  " +
         get_prop_texte(second, sym_nom()) + " : " + r.second;
}

// Both places must hold real competitors and no winner may be known, so matches still waiting for
// a team and finished ones get no draw.
bool match_a_tirer(Alo* liste) {
  return est_competiteur(nieme(liste, M_TIREUR1)) && est_competiteur(nieme(liste, M_TIREUR2)) &&
         !nieme(liste, M_VAINQUEUR);
}

void tirer_tableau(Alo* nom, Alo* tableau) {
  ajouter_texte_aide("");
  ajouter_texte_aide(nom_phase_tableau(nom) + " : " + texte_qui_1_4());
  int lignes = 0;
  // A match drawn earlier is listed again with its kept ranks, so the report covers each match
  // still to be fenced and not just the new draws.
  for (Alo* m = matches_tableau(tableau); consp(m); m = cdr(m)) {
    Alo* l = liste_match(car(m));
    if (!match_a_tirer(l)) continue;
    tirer_avant(car(m));
    ajouter_texte_aide(ligne_rangs(nieme(l, M_TIREUR1), nieme(l, M_TIREUR2), car(m)));
    ++lignes;
  }
  if (lignes == 0) ajouter_texte_aide("0 " + texte("match"));
  tableau_modifie(tableau, "choisir_qui_est_1_4_tableaux");
  // Comes after the loop so that the general matches are made once the draws are stored.
  creer_matchs_gen_tableau(nom, tableau, 0);
}

std::function<void()>& dialogue_qui_commence() {
  static std::function<void()> f;
  return f;
}

}  // namespace

// With a name, that table is drawn without a question. With nil, each active table in progress
// that has at least one undrawn match is proposed to the user.
void choisir_qui_est_1_4_tableaux(Alo* nom) {
  if (est_equipes_armes_mixtes()) return;
  if (nom) {
    if (Alo* t = get_tableau(nom)) tirer_tableau(nom, t);
    return;
  }
  bool un = false;
  for (Alo* n : tableaux_actifs()) {
    Alo* t = get_tableau(n);
    if (!t || get_prop(t, sym("etat")) != sym("en_cours")) continue;
    bool eligible = false;
    for (Alo* m = matches_tableau(t); consp(m) && !eligible; m = cdr(m))
      eligible = !get_prop(car(m), sym("avant")) && match_a_tirer(liste_match(car(m)));
    if (!eligible) continue;
    // Set before the question, so the empty-list message appears when no table qualified and not
    // when the user refused them.
    un = true;
    if (question(nom_phase_tableau(n) + " : " + texte_deter_qui_1_4(), true)) tirer_tableau(n, t);
  }
  if (!un) information(texte("liste_vide"));
}

void choisir_qui_est_1_4_poules() {
  if (est_equipes_armes_mixtes()) return;
  Symbole *etat, *etape;
  int tour;
  etat_formule(etat, etape, tour);
  // Outside the pools, or while they are still being made up, there is no settled grid to draw
  // for.
  if (etat != sym("poules") || etape == sym("constitution")) return;
  const int n = get_prop_entier(tour_de_poules_no(tour), sym("nombre_poules"));
  PortPoulesSaisie& port = port_poules_saisie();
  for (int k = 1; k <= n && k < 1000; ++k) {
    Alo* poule = port.get_poule ? port.get_poule(tour, k, "QuiEst1_4_poules") : nullptr;
    if (!poule) continue;
    Alo* equipes = get_prop(poule, sym("les_tir_feuille"));
    bool tire = false;
    for (Alo* ligne = grille_plus(poule); consp(ligne); ligne = cdr(ligne))
      for (Alo* c = car(ligne); consp(c); c = cdr(c)) {
        Alo* e = car(c);
        if (!e) continue;
        Alo* ijf = get_prop(e, sym("i_j_ind_prem"));
        int p = nieme_entier(ijf, 0), q = nieme_entier(ijf, 1);
        // The cell gives the higher place first, so a 1 in third position turns the two: (5 2 1)
        // is announced as place 2 against place 5.
        if (nieme_entier(ijf, 2) == 1) std::swap(p, q);
        if (tirer_avant(e)) tire = true;
        ajouter_texte_aide(ligne_rangs(nieme(equipes, p - 1), nieme(equipes, q - 1), e));
      }
    // A pool whose matches were drawn before is only listed again; it is neither marked modified
    // nor copied to the general matches.
    if (tire) {
      port_poules_saisie().marquer_modifie(poule, "QuiEst1_4_poules");
      maj_poule_entiere_TO_match_gen(-1, 0, poule, 0);
    }
  }
}

void determiner_qui_commence(const std::vector<Alo*>& noms, bool meme_pour_tous, bool rechoisir) {
  bool automatique = calculer_mode_FIE();
  if (!automatique) {
    int indice = 1;
    bool confirme = false;
    std::string lettre;
    choix_gen(texte_maj("qui_commence"), texte("tirage_auto") + "\r" + texte("tirage_manuel"), true,
              confirme, lettre, indice);
    // Only a confirmed second item means choosing by hand; cancelling this dialog falls back on
    // the automatic draw.
    automatique = !confirme || indice != 2;
  }
  afficher_texte_aide(texte("qui_commence"));
  Alo* premier_d = nullptr;
  Alo* premier_cat = nullptr;
  for (size_t i = 0; i < noms.size(); ++i) {
    Alo* t = get_tableau(noms[i]);
    if (!t) continue;
    if (rechoisir || !get_prop(t, sym("d_abord"))) {
      // Cleared first, because qui_commence_tableau would otherwise hand back the old choice.
      put_prop(t, nullptr, sym("d_abord"));
      put_prop(t, nullptr, sym("cat_d_abord"));
      // With one choice for all, later tables copy the first one's. If the first name has no
      // table, premier_d stays nil and each table gets its own choice.
      if (i > 0 && meme_pour_tous && premier_d) {
        put_prop(t, premier_d, sym("d_abord"));
        put_prop(t, premier_cat, sym("cat_d_abord"));
        tableau_modifie(t, "determiner_qui_commence");
      } else {
        qui_commence_tableau(noms[i], false, automatique, false);
      }
    }
    // Taken after the choice above and also when the first table kept an earlier one, so the copy
    // follows whatever that table ends up with.
    if (i == 0 && meme_pour_tous) {
      premier_d = get_prop(t, sym("d_abord"));
      premier_cat = get_prop(t, sym("cat_d_abord"));
    }
    ajouter_texte_aide("");
    ajouter_texte_aide(
        texte_qui_commence(noms[i], get_prop(t, sym("d_abord")), get_prop(t, sym("cat_d_abord"))));
  }
  // A second pass, run once who starts is settled for the tables: mixed-weapon line-ups depend on
  // it, and the other events draw their number blocks here.
  for (Alo* nom : noms) {
    Alo* t = get_tableau(nom);
    if (!t) continue;
    if (est_equipes_armes_mixtes()) {
      for (Alo* m = matches_tableau(t); consp(m); m = cdr(m))
        completer_tireurs_armes_mixtes(car(m), t);
    } else if (calculer_mode_FIE() ||
               question(nom_phase_tableau(nom) + " : " + texte_deter_qui_1_4(), true)) {
      choisir_qui_est_1_4_tableaux(nom);
    }
    tableau_modifie(t, "determiner_qui_commence");
  }
  montrer_rapport();
}

void redeterminer_qui_commence(Alo* nom) {
  Alo* t = get_tableau(nom);
  if (!t) return;
  bool oui;
  if (Alo* d = get_prop(t, sym("d_abord"))) {
    // Replacing an existing choice takes two agreements, both preset to no, and the second is
    // asked only after a yes to the first. A table without a choice takes a single question preset
    // to yes.
    oui = question(texte_qui_commence(nom, d, get_prop(t, sym("cat_d_abord"))) + "\r" +
                       "Determine AGAIN who starts (recalculate)",
                   false) &&
          question_rouge("Are you sure you want to recalculate \"Who starts\"", false);
  } else {
    oui = question(nom_phase_tableau(nom) + " : " + texte_maj("deter_qui_commence"), true);
  }
  if (oui) determiner_qui_commence({nom}, true, true);
}

// True means that who starts is known, not that line-ups were stored: a match still lacking a team
// also returns true and is left as it was. A caller that needs the line-ups has to look at the
// match again, as the detailed entry does.
bool completer_tireurs_armes_mixtes(Alo* match, Alo* tableau) {
  if (!get_prop(tableau, sym("d_abord"))) montrer_qui_commence();
  // Read again, because the dialog shown above may have just stored the choice; false is returned
  // when there is still none.
  Alo* d = get_prop(tableau, sym("d_abord"));
  if (!d) return false;
  Alo* l = liste_match(match);
  if (!est_competiteur(nieme(l, M_TIREUR1)) || !est_competiteur(nieme(l, M_TIREUR2))) return true;
  const std::string categorie = AloToTexte(get_prop(tableau, sym("cat_d_abord")));
  Alo* a = equipe_valide_pour_match(nieme(l, M_TIREUR1), d, categorie);
  Alo* b = equipe_valide_pour_match(nieme(l, M_TIREUR2), d, categorie);
  put_prop(match, liste2(a, b), sym("tireur"));
  crochets_tableaux().signaler_modification(get_prop(tableau, sym_nom()), 0);
  return true;
}

// Lists the active tables that still have a match without a winner. A table is ready only when
// both places of each match are filled, so one missing team is enough to drop that label. For
// tables not yet decided the readiness is also written on the table as pret.
std::vector<LigneQuiCommence> lignes_qui_commence() {
  std::vector<LigneQuiCommence> r;
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    if (!t) continue;
    bool a_jouer = false, pret = true;
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
      Alo* l = liste_match(car(m));
      if (!nieme(l, M_VAINQUEUR)) a_jouer = true;
      if (!nieme(l, M_TIREUR1) || !nieme(l, M_TIREUR2)) pret = false;
    }
    if (!a_jouer) continue;
    LigneQuiCommence ligne;
    ligne.nom = nom;
    if (get_prop(t, sym("d_abord"))) {
      ligne.deja_fait = true;
      ligne.libelle = nom_phase_tableau(nom) + " (" + texte("deja_fait") + ")";
    } else {
      ligne.pret = pret;
      put_prop(t, pret ? sym_vrai() : nullptr, sym("pret"));
      ligne.libelle = nom_phase_tableau(nom) + (pret ? " (" + texte("pret") + ")" : std::string());
    }
    r.push_back(ligne);
  }
  return r;
}

// False when nothing is ticked or when the user declines to go on with tables that are not ready,
// a question preset to no. A single table skips the question about a common draw, and choices made
// earlier are kept.
bool valider_qui_commence(const std::vector<LigneQuiCommence>& cochees) {
  if (cochees.empty()) return false;
  std::string pas_prets;
  std::vector<Alo*> noms;
  for (const LigneQuiCommence& l : cochees) {
    noms.push_back(l.nom);
    if (!l.pret) pas_prets += nom_phase_tableau(l.nom) + " : " + texte("tableau_pas_pret") + "\r";
  }
  if (!pas_prets.empty() && !question(pas_prets + "\r" + texte("on_effectue"), false)) return false;
  bool meme = true;
  if (noms.size() >= 2)
    meme = question(message("meme_tirage_tabs", IntToEnt(static_cast<int>(noms.size()))), true);
  determiner_qui_commence(noms, meme, false);
  return true;
}

// Does nothing until a dialog is installed; completer_tireurs_armes_mixtes then returns false for
// a table without a choice.
void montrer_qui_commence() {
  if (std::function<void()> f = dialogue_qui_commence()) f();
}

void installer_dialogue_qui_commence(std::function<void()> montrer) {
  // Noted before the move, while the argument still tells whether a dialog was given.
  noter_couture("installer_dialogue_qui_commence", static_cast<bool>(montrer));
  dialogue_qui_commence() = std::move(montrer);
}

[[maybe_unused]] const bool instantane_dialogue_qui_commence = enregistrer_instantane_couture(
    "installer_dialogue_qui_commence", instantane_stockage(&dialogue_qui_commence));

namespace {

// Built on the first call, so that the registration below can use it during start-up, whatever the
// order of initialisation.
OuvertureFeuilleRencontre& ouverture_feuille() {
  static OuvertureFeuilleRencontre o;
  return o;
}

}  // namespace

void saisir_ordre_rencontre(Alo* sorte, const std::string& code) {
  // Mixed-weapon matches have no order to type, as their line-ups follow from who starts.
  if (est_equipes_armes_mixtes()) return;
  if (OuvertureFeuilleRencontre o = ouverture_feuille()) o(sorte, code);
}

void installer_saisie_ordre_rencontre(OuvertureFeuilleRencontre ouverture) {
  noter_couture("installer_saisie_ordre_rencontre", static_cast<bool>(ouverture));
  ouverture_feuille() = std::move(ouverture);
}

[[maybe_unused]] const bool instantane_saisie_ordre_rencontre = enregistrer_instantane_couture(
    "installer_saisie_ordre_rencontre", instantane_stockage(&ouverture_feuille));

}  // namespace valdore
