/*
 * Appends the pool rounds and table phases of a competition to one XML string, in the layout used
 * before 2019 or in the current one. ecrire_phases_xml asks the formula how far the competition
 * has gone and calls one writer per round or phase; each writes its opening tag, its children and
 * its closing tag. Rankings take a detour: rangInitial, rang and groupe are first loaded from
 * stored rankings onto the shared entities, then entrees_classement reads them back. Each phase
 * overwrites those properties, so loading and writing one phase must stay together.
 */
#include "tables/competition_xml_phases.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/pool_services.h"
#include "tables/formula_access.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

const char* const FIN = "\r\n";

std::string blancs(int n) { return std::string(static_cast<size_t>(n), ' '); }
// A property may hold a value or a list; for a list only its first element is written.
std::string txt(Alo* v) { return AloToTexte(consp(v) ? car(v) : v); }

// What one writing needs to know.
struct Contexte {
  // Held by reference, so the options must outlive the context.
  const OptionsXml& o;
  bool avant;
  std::string el;  // Tireur or Equipe
  explicit Contexte(const OptionsXml& options)
      : o(options), avant(options.avant_2019), el(element_competiteur_xml()) {}
  std::string ref(Alo* e) const { return ref_xml(e, o.etendu, avant); }
};

// ---- group letters and statuses ----

Alo* sans_un(Alo* g) {
  // Groups are stored with or without a final 1, such as the exempte1 and elimine1 set by
  // ecrire_phase_tableaux. Cutting it lets both forms match one name; a value that is not a symbol
  // comes back unchanged.
  if (!est_symbole(g)) return g;
  std::string t = AloToStr(g);
  if (!t.empty() && t.back() == '1') t.pop_back();
  return StrToSym(t);
}

// The letter of a group in the layouts before 2019.
std::string lettre_groupe_avant(Alo* g) {
  g = sans_un(g);
  if (g == sym("exempte")) return "X";
  if (g == sym("qualifie")) return "Q";
  if (g == sym("abandon")) return "A";
  if (g == sym("elimine")) return "N";
  if (g == sym("exclusion")) return "E";
  if (g == sym("forfait")) return "F";
  return " ";
}

// The current layout has no withdrawal letters here, because entrees_classement writes those
// through texte_statut_retrait. The blank returned for any other group is trimmed there and leads
// to no Statut.
std::string lettre_groupe(Alo* g) {
  g = sans_un(g);
  if (g == sym("exempte")) return "X";
  if (g == sym("qualifie")) return "Q";
  if (g == sym("elimine")) return "N";
  return " ";
}

// The entities sorted for a phase ranking: nom then prenom, or nation1 then nom for teams.
std::vector<Alo*> trier_entrees(Alo* entites) {
  std::vector<Alo*> v;
  for (Alo* c = entites; consp(c); c = cdr(c))
    if (est_objet(car(c))) v.push_back(car(c));
  const bool equipes = est_par_equipes();
  // Names are compared byte by byte, so case and accents affect the order. Entities equal on both
  // keys keep the order of the list they came from.
  std::stable_sort(v.begin(), v.end(), [equipes](Alo* a, Alo* b) {
    const std::string a1 =
        equipes ? AloToTexte(get_prop(a, sym("nation1"))) : get_prop_texte(a, sym_nom());
    const std::string b1 =
        equipes ? AloToTexte(get_prop(b, sym("nation1"))) : get_prop_texte(b, sym_nom());
    if (a1 != b1) return a1 < b1;
    const std::string a2 =
        equipes ? get_prop_texte(a, sym_nom()) : get_prop_texte(a, sym("prenom"));
    const std::string b2 =
        equipes ? get_prop_texte(b, sym_nom()) : get_prop_texte(b, sym("prenom"));
    return a2 < b2;
  });
  return v;
}

// Expects rangInitial, rang and groupe to be already set on the entities for this phase.
// `tableaux` is true for a table phase, where the status of the entity is looked at as well as its
// group.
void entrees_classement(std::string& r, const Contexte& c, Alo* entites, bool tableaux) {
  for (Alo* e : trier_entrees(entites)) {
    Alo* g = get_prop(e, sym("groupe"));
    Alo* rang = get_prop(e, sym("rang"));
    std::string l =
        blancs(6) + "<" + c.el + " " + ecrire_attribut_xml_toujours("REF", c.ref(e)) +
        ecrire_attribut_xml_toujours("RangInitial", txt(get_prop(e, sym("rangInitial"))));
    std::string statut;
    bool permis = true;
    if (c.avant) {
      statut = lettre_groupe_avant(g);
      // In the old layout a forfeit or exclusion status overrides the letter of the group, so an
      // eliminated competitor who was excluded gets "E" and not "N".
      if (tableaux) {
        Alo* st = get_prop(e, sym("status"));
        if (st == sym("forfait"))
          statut = "F";
        else if (st == sym("exclusion"))
          statut = "E";
      }
      // The old layout gives no final rank to an exclusion or a forfeit, while an abandon keeps
      // his.
      permis = statut != "E" && statut != "F";
    } else if (g) {
      bool ilya_rang = true;
      Alo* base = sans_un(g);
      if (est_retrait(base)) {
        statut = texte_statut_retrait(e, base);
        // The returned text is dropped; the call serves to learn through `ilya_rang` whether this
        // withdrawal keeps a final rank.
        texte_statut_xml(e, ilya_rang);
        permis = statut.empty() || ilya_rang;
      } else if (tableaux) {
        statut = lettre_groupe(g);
        Alo* st = get_prop(e, sym("status"));
        // The group says only that he was eliminated; when his status is a withdrawal, its text
        // replaces the "N" and decides whether he keeps a rank.
        if (statut == "N" && est_retrait(st)) {
          statut = texte_statut_retrait(e, st);
          texte_statut_xml(e, ilya_rang);
          permis = statut.empty() || ilya_rang;
        }
      } else {
        statut = lettre_groupe(g);
      }
    }
    // A rank of 0 counts as no rank and is left out; a rank that is not an integer is written as
    // its text.
    if (permis && rang && !(est_entier(rang) && EntToInt(rang) == 0))
      l += ecrire_attribut_xml("RangFinal", txt(rang));
    if (!trim_espaces(statut).empty()) l += ecrire_attribut_xml("Statut", statut);
    if (c.o.etendu)
      l += ecrire_attribut_xml_toujours("IdOrigine", txt(get_prop(e, sym("id")))) + FIN;
    r += l + "/>" + FIN;
  }
}

// Copies a stored ranking's column onto its entities (rangInitial or rang).
void ranger_depuis(const Contexte& c, const std::string& fichier, Symbole* cle) {
  // Entities that are not in this ranking keep the value they had, which is why initialiser_depuis
  // clears rang before final ranks are loaded.
  for (Alo* l = lignes_classement_xml(c.o, fichier); consp(l); l = cdr(l)) {
    Alo* e = nieme(car(l), COL_ENTITE);
    if (est_objet(e)) put_prop(e, nieme(car(l), COL_RANG), cle);
  }
}

// The entities of the rows get rangInitial = their rank and lose rang (and groupe).
void initialiser_depuis(Alo* lignes, bool effacer_groupe) {
  for (Alo* l = lignes; consp(l); l = cdr(l)) {
    Alo* e = nieme(car(l), COL_ENTITE);
    if (!est_objet(e)) continue;
    put_prop(e, nieme(car(l), COL_RANG), sym("rangInitial"));
    // Without this, someone missing from the final ranking would be written with the rank of an
    // earlier phase.
    put_prop(e, nullptr, sym("rang"));
    if (effacer_groupe) put_prop(e, nullptr, sym("groupe"));
  }
}

// The entities of a stored ranking (a new list).
Alo* entites_de(const Contexte& c, const std::string& fichier) {
  Alo* r = nullptr;
  for (Alo* l = lignes_classement_xml(c.o, fichier); consp(l); l = cdr(l)) {
    Alo* e = nieme(car(l), COL_ENTITE);
    if (est_objet(e)) r = cons(e, r);
  }
  // The list was built from the front, so this brings back the ranking order. The caller frees the
  // cells, not the entities.
  return nreverse(r);
}

// ---- pools ----

std::string statut_cellule(Alo* cellule, Alo* entite, bool avant, bool& ecrire) {
  // `ecrire` separates a cell without result, which gets no status, from one whose status text may
  // be empty but must still be written.
  ecrire = false;
  Alo* sy = car(cellule);
  if (!est_symbole(sy) || sy == sym("xx")) return std::string();
  ecrire = true;
  std::string l = majuscules(AloToStr(sy));
  if (avant) {
    // The old layout knows one victory letter and writes the exclusion as E: w gives "V" and z
    // gives "E".
    if (l == "W") l = "V";
    if (l == "Z") l = "E";
    return l;
  }
  // Withdrawals are tested before the victory letters because their text depends on the competitor
  // and not only on the letter.
  if (Alo* r = retrait_de_lettre(sy)) return texte_statut_retrait(entite, r);
  if (l == "W") l = "V";
  return l;
}

// Serves pools and table matches alike, since both keep their referees under the same properties.
// The old layout gets neither roles nor the video referee.
void arbitres_poule(std::string& r, const Contexte& c, Alo* objet, int indentation) {
  bool premier = true;
  for (Alo* a = get_prop(objet, sym("arbitre")); consp(a); a = cdr(a)) {
    if (!est_objet(car(a))) continue;
    r += blancs(indentation) + "<Arbitre " + ecrire_attribut_xml_toujours("REF", c.ref(car(a)));
    if (!c.avant) r += ecrire_attribut_xml("Role", premier ? "P" : "A");
    r += std::string("/>") + FIN;
    // Changed only after a line is written, so an invalid first element does not cost the next
    // referee his "P".
    premier = false;
  }
  if (c.avant) return;
  Alo* v = get_prop(objet, sym("arbitreVideo"));
  // The video referee may be stored alone or in a list; only the first of a list is written.
  if (consp(v)) v = car(v);
  if (est_objet(v))
    r += blancs(indentation) + "<Arbitre " + ecrire_attribut_xml_toujours("REF", c.ref(v)) +
         ecrire_attribut_xml("Role", "V") + "/>" + FIN;
}

void ecrire_poule(std::string& r, const Contexte& c, int tour, int numero) {
  // An unknown pool adds nothing to the text, not even an empty element.
  Alo* p = get_poule(tour, numero, "EcrirePouleXML");
  if (!p) return;
  Alo* compe = competition_courante();
  r += blancs(6) + "<Poule " + ecrire_attribut_xml("ID", std::to_string(numero)) +
       ecrire_attribut_xml("Piste", txt(get_prop(p, sym("piste_no")))) +
       ecrire_attribut_xml("Date", date_xml(get_prop(compe, sym("date")))) +
       ecrire_attribut_xml("Heure", txt(get_prop(p, sym("heure")))) + ">" + FIN;
  int k = 1;
  for (Alo* l = get_prop(p, sym("scores")); consp(l); l = cdr(l), ++k) {
    Alo* ligne = car(l);
    Alo* e = nieme(ligne, COL_ENTITE);
    r += blancs(8) + "<" + c.el + " " + ecrire_attribut_xml("REF", c.ref(e)) +
         ecrire_attribut_xml("NoDansLaPoule", std::to_string(k)) +
         ecrire_attribut_xml("NbVictoires", txt(nieme(ligne, COL_VICTOIRES))) +
         ecrire_attribut_xml("NbMatches", txt(nieme(ligne, COL_TIRES))) +
         ecrire_attribut_xml("TD", txt(nieme(ligne, COL_TD))) +
         ecrire_attribut_xml("TR", txt(nieme(ligne, COL_TR))) +
         ecrire_attribut_xml("RangPoule", txt(nieme(ligne, COL_RANG_POULE)));
    if (c.avant && c.o.etendu)
      r += ecrire_attribut_xml_toujours("IdOrigine", txt(get_prop(e, sym("id")))) + FIN;
    r += std::string("/>") + FIN;
  }
  arbitres_poule(r, c, p, 8);
  Alo* feuille = get_prop(p, sym("les_tir_feuille"));
  const int n = longueur(feuille);
  std::vector<std::pair<int, int>> paires;
  Alo* ordre = ordre_pour_lettre(get_prop(p, sym("ordre_des_matches")), "*");
  // The order is a flat list of places, two per bout. A pool of 7 has 21 bouts, hence 7 * 6 = 42
  // numbers. Any other length means the order does not fit this pool, and the bouts are then
  // listed as 1-2, 1-3 and so on.
  if (longueur(ordre) == n * (n - 1)) {
    for (Alo* o = ordre; consp(o) && consp(cdr(o)); o = cddr(o))
      paires.emplace_back(EntToInt(car(o)), EntToInt(cadr(o)));
  } else {
    for (int i = 1; i < n; ++i)
      for (int j = i + 1; j <= n; ++j) paires.emplace_back(i, j);
  }
  // The places were copied into `paires`, so the list can go now; it must not be read after this.
  liberer(ordre);
  int m = 1;
  for (auto [a, b] : paires) {
    // A pair outside the pool is skipped before `m` advances, so the bout IDs stay consecutive.
    if (a < 1 || b < 1 || a > n || b > n) continue;
    Alo* ea = nieme(feuille, a - 1);
    Alo* eb = nieme(feuille, b - 1);
    const bool garder = services_poules().garder_cote_tireurs(ea, eb);
    r += blancs(8) + "<Match " + ecrire_attribut_xml("ID", std::to_string(m++)) + ">" + FIN;
    // Row i, column j holds the result of i against j, so each bout needs two cells: (a, b) for
    // the first competitor and (b, a) for the second. The score is written only when it is an
    // integer.
    auto cote = [&](Alo* e, int i, int j, const char* sens) {
      Alo* cellule = cellule_poule(p, i - 1, j - 1);
      std::string l = blancs(10) + "<" + c.el + " " + ecrire_attribut_xml("REF", c.ref(e));
      if (est_entier(cadr(cellule))) l += ecrire_attribut_xml("Score", txt(cadr(cellule)));
      bool ecrire = false;
      const std::string st = statut_cellule(cellule, e, c.avant, ecrire);
      if (ecrire)
        l += c.avant ? ecrire_attribut_xml("Statut", st)
                     : ecrire_attribut_xml_toujours("Statut", st);
      l += ecrire_attribut_xml("Cote", sens);
      r += l + "/>" + FIN;
    };
    // The order of the two lines never changes; only the side does. When the sides are kept, the
    // first competitor is on D and the second on G, otherwise the reverse.
    cote(ea, a, b, garder ? "D" : "G");
    cote(eb, b, a, garder ? "G" : "D");
    r += blancs(8) + "</Match>" + FIN;
  }
  r += blancs(6) + "</Poule>" + FIN;
}

// `dernier` is the last round being written. With 2 rounds, round 1 leads to TourPoules2 and round
// 2 to PhaseTableaux1.
void ecrire_tour(std::string& r, const Contexte& c, int n, int dernier) {
  Alo* t = tour_de_poules_no(n);
  r += blancs(4) + "<TourDePoules " +
       ecrire_attribut_xml_toujours("PhaseID", "TourPoules" + std::to_string(n)) +
       ecrire_attribut_xml_toujours("ID", std::to_string(n)) +
       ecrire_attribut_xml_toujours("NbDePoules", txt(get_prop(t, sym("nombre_poules")))) +
       ecrire_attribut_xml_toujours(
           "PhaseSuivanteDesQualifies",
           n < dernier ? "TourPoules" + std::to_string(n + 1) : std::string("PhaseTableaux1")) +
       ecrire_attribut_xml_toujours("NbExemptes", txt(get_prop(t, sym("entites_exemptees")))) +
       ecrire_attribut_xml_toujours("NbQualifiesParPoule",
                                    txt(get_prop(t, sym("qualifies_par_poule")))) +
       ecrire_attribut_xml_toujours("NbQualifiesParIndice",
                                    txt(get_prop(t, sym("qualifies_indice")))) +
       ">" + FIN;
  // Must come before entrees_classement, which reads rangInitial from the entities; the previous
  // round left its own values there.
  ranger_depuis(c, "claspou_init_" + std::to_string(n), sym("rangInitial"));
  Alo* entites = services_poules().classement_fin_tour(n);
  entrees_classement(r, c, entites, false);
  // Frees the list cells only, since the entities belong to the competition.
  liberer_cellules(entites);
  const int poules = get_prop_entier(t, sym("nombre_poules"));
  for (int k = 1; k <= poules; ++k) ecrire_poule(r, c, n, k);
  r += blancs(4) + "</TourDePoules>" + FIN;
}

// ---- tables ----

bool absent(Alo* e) { return !est_competiteur(e); }

// `moi` is 0 or 1. Competitors, results and ranks lie in neighbouring positions of the match list,
// so adding `moi` finds one's own value and 1 - `moi` the opponent's.
std::string ligne_competiteur_table(const Contexte& c, Alo* lm, int moi, const char* sens) {
  Alo* e = nieme(lm, moi);
  Alo* autre = nieme(lm, 1 - moi);
  Alo* res = nieme(lm, M_RESULTAT1 + moi);
  Alo* res_autre = nieme(lm, M_RESULTAT1 + 1 - moi);
  Alo* vainqueur = nieme(lm, M_VAINQUEUR);
  const bool deux = !absent(e) && !absent(autre);
  std::string l = blancs(12) + "<" + c.el;
  if (c.avant) {
    // The old layout keeps a line for an empty place, with the reference "0" and the score "0".
    l += " " + ecrire_attribut_xml_toujours("REF", absent(e) ? std::string("0") : c.ref(e));
    Alo* retrait = retrait_de_lettre(res);
    if (retrait) {
      l += ecrire_attribut_xml_toujours("Score", "0");
      l += ecrire_attribut_xml("Statut", retrait == sym("abandon")     ? "A"
                                         : retrait == sym("exclusion") ? "E"
                                                                       : "F");
    } else {
      l += ecrire_attribut_xml_toujours("Score", est_entier(res) ? txt(res) : std::string("0"));
      // With no winner yet, neither side gets a status.
      if (est_competiteur(vainqueur))
        l += ecrire_attribut_xml("Statut", vainqueur == e ? "V" : "D");
    }
    if (c.o.etendu) l += ecrire_attribut_xml("Place", txt(nieme(lm, M_RANG1 + moi)));
    if (deux) l += ecrire_attribut_xml("Cote", sens);
    return l + "/>" + FIN;
  }
  // In the current layout an empty place is a bare element without attributes.
  if (absent(e)) return l + "/>" + FIN;
  l += " " + ecrire_attribut_xml_toujours("REF", c.ref(e));
  auto ajouter = [&l](const std::string& nom, const std::string& v, bool premier) {
    if (v.empty()) return;
    std::string a = ecrire_attribut_xml_toujours(nom, v);
    // The REF attribute already ends with a blank, so the first addition needs none in front and
    // the later ones do. The result reads like REF="12" Score="15" Statut="V" />.
    a.pop_back();  // introduced by a blank rather than followed by one
    l += (premier ? "" : " ") + a;
  };
  // No score is written against an opponent who withdrew: the winner of such a bout shows "V"
  // alone.
  if (est_entier(res) && !retrait_de_lettre(res_autre)) ajouter("Score", txt(res), true);
  // The withdrawal comes first, so a competitor who abandons is written with that status and not
  // with the "D" of a loser.
  if (Alo* retrait = retrait_de_lettre(res))
    ajouter("Statut", texte_statut_retrait(e, retrait), false);
  else if (vainqueur == e)
    ajouter("Statut", "V", false);
  else if (est_competiteur(vainqueur))
    ajouter("Statut", "D", false);
  if (c.o.etendu) ajouter("Place", txt(nieme(lm, M_RANG1 + moi)), false);
  if (deux) ajouter("Cote", sens, false);
  return l + " />" + FIN;
}

// The relay bouts of a team match.
void assauts_equipe(std::string& r, const Contexte& c, Alo* match) {
  Alo* scores = get_prop(match, sym("scores"));
  Alo* tireurs = get_prop(match, sym("tireur"));
  Alo* ordres = get_prop(match, sym("ordre_des_matches"));
  Alo* remplacement = get_prop(match, sym("remplacement"));
  if (!consp(scores) || !consp(tireurs) || !consp(ordres)) return;
  const std::string o1 = txt(car(ordres)), o2 = txt(cadr(ordres));
  // Each order text gives, relay by relay, the digit of the fencer. The side whose text contains a
  // 1 counts from 1 and the other from 4, so digit 3 on the first and digit 6 on the second both
  // give index 2.
  const bool premier_bas = o1.find('1') != std::string::npos;
  const int base[2] = {premier_bas ? 1 : 4, premier_bas ? 4 : 1};
  const std::string ordre[2] = {o1, o2};
  try {
    for (int k = 1; k <= 9; ++k) {
      Alo* sc[2] = {nieme(car(scores), k - 1), nieme(cadr(scores), k - 1)};
      // Writing stops at the first relay that neither team has a score for; when one list is
      // longer, the relay is still written.
      if (longueur(car(scores)) < k && longueur(cadr(scores)) < k) break;
      r += blancs(12) + "<Assaut " + ecrire_attribut_xml_toujours("ID", std::to_string(k)) + ">" +
           FIN;
      for (int eq = 0; eq < 2; ++eq) {
        Alo* liste = nieme(tireurs, eq);
        const std::string& o = ordre[eq];
        if (static_cast<int>(o.size()) < k) lever_erreur("ordre des matches trop court", false);
        int index = o[static_cast<size_t>(k - 1)] - '0' - base[eq];
        // `rempl` is the relay at which the reserve comes in. If it is 5 and the digit at relay 5
        // is 2, every relay from the fifth on with digit 2 goes to index 3, the fourth of the
        // team; earlier relays with a 2 keep the original fencer. A value of 0 means no
        // replacement.
        const int rempl = EntToInt(nieme(remplacement, eq));
        if (rempl >= 1 && k >= rempl && static_cast<int>(o.size()) >= rempl &&
            o[static_cast<size_t>(k - 1)] == o[static_cast<size_t>(rempl - 1)])
          index = 3;
        Alo* t = nieme(liste, index);
        r += blancs(14) + "<Tireur " +
             ecrire_attribut_xml_toujours("REF", est_objet(t) ? c.ref(t) : std::string()) +
             ecrire_attribut_xml_toujours("Score", txt(sc[eq])) +
             ecrire_attribut_xml_toujours("Cote", eq == 0 ? "D" : "G") + "/>" + FIN;
      }
      r += blancs(12) + "</Assaut>" + FIN;
    }
  } catch (const erreur_gene& e) {
    noter_exception_avalee("assauts_equipe: " + e.message());
  }
}

void ecrire_tableau(std::string& r, const Contexte& c, Alo* nom, Alo* date) {
  Alo* t = get_tableau(nom);
  if (!t) return;
  Alo* d = description_tableau_de(nom);
  std::string destination;
  // The description names the table the losers go to, but the XML wants the suite that contains
  // it. The destination stays empty when there is no such table or no suite is found.
  if (Alo* battus = get_prop(d, sym("destination_battus")))
    if (Alo* suite = suite_du_tableau(battus))
      destination = "SuiteTab_" + majuscule_initiale(txt(get_prop(suite, sym_nom())));
  r += blancs(8) + "<Tableau " + ecrire_attribut_xml("ID", majuscule_initiale(txt(nom))) +
       ecrire_attribut_xml("Titre", majuscule_initiale(txt(get_prop(d, sym("nom_etendu"))))) +
       ecrire_attribut_xml("Taille", txt(get_prop(t, sym("taille")))) +
       ecrire_attribut_xml("DestinationDesElimines", destination) + ">" + FIN;
  tracer_dvpt("EcrirePhaseTableauxXML, " + txt(nom));
  const std::string jour = date_xml(date);
  int k = 1;
  // `k` also advances over matches that are skipped below, so the ID is the place of the match in
  // the table and does not depend on the layout.
  for (Alo* m = matches_tableau(t); consp(m); m = cdr(m), ++k) {
    Alo* match = car(m);
    Alo* lm = liste_match(match);
    const bool deux =
        est_competiteur(nieme(lm, M_TIREUR1)) && est_competiteur(nieme(lm, M_TIREUR2));
    // The plain old layout lists only matches with two competitors; its extended form and the
    // current layout keep the incomplete ones.
    if (c.avant && !c.o.etendu && !deux) continue;
    r += blancs(10) + "<Match " + ecrire_attribut_xml("ID", std::to_string(k)) +
         ecrire_attribut_xml("Date", jour) +
         ecrire_attribut_xml("Heure", txt(get_prop(match, sym("heure")))) +
         ecrire_attribut_xml("Piste", majuscule_initiale(txt(get_prop(match, sym("piste_no"))))) +
         ">" + FIN;
    arbitres_poule(r, c, match, c.avant ? 12 : 8);
    // The service is asked only when both competitors are there. For an incomplete match the value
    // has no effect, because the side is then not written.
    const bool garder =
        !deux || services_poules().garder_cote_tireurs(nieme(lm, M_TIREUR1), nieme(lm, M_TIREUR2));
    r += ligne_competiteur_table(c, lm, 0, garder ? "D" : "G");
    r += ligne_competiteur_table(c, lm, 1, garder ? "G" : "D");
    if (est_par_equipes() && deux) assauts_equipe(r, c, match);
    r += blancs(10) + "</Match>" + FIN;
  }
  r += blancs(8) + "</Tableau>" + FIN;
}

void ecrire_suite(std::string& r, const Contexte& c, Alo* suite, Alo* date) {
  Alo* tableaux = get_prop(suite, sym("LesTableaux"));
  // Under natural progression the current layout starts at the first table of the suite; in the
  // other cases it starts at TableauInitial.
  Alo* premier =
      (!c.avant && get_prop(suite, sym("critere_constitution")) == sym("progression_naturelle"))
          ? car(tableaux)
          : get_prop(suite, sym("TableauInitial"));
  std::vector<Alo*> ecrits;
  bool vu = false;
  for (Alo* l = tableaux; consp(l); l = cdr(l)) {
    // Tables listed before the first one are left out: with tables T1, T2, T3 and T2 as the first,
    // T2 and T3 are kept.
    if (premier && egal_souple_alo(car(l), premier)) vu = true;
    if (vu) ecrits.push_back(car(l));
  }
  // When the first table is unset or not in the list, nothing was collected, so all the tables are
  // taken.
  if (!vu)
    for (Alo* l = tableaux; consp(l); l = cdr(l)) ecrits.push_back(car(l));
  std::string dest = txt(get_prop(suite, sym("destination")));
  r += blancs(6) + "<SuiteDeTableaux " +
       ecrire_attribut_xml("ID", "SuiteTab_" + txt(get_prop(suite, sym_nom()))) +
       ecrire_attribut_xml("Titre", majuscule_initiale(txt(get_prop(suite, sym("nom_etendu"))))) +
       ecrire_attribut_xml("NbDeTableaux", std::to_string(ecrits.size())) +
       ecrire_attribut_xml("DestinationDesQualifies",
                           dest.empty() ? std::string() : "SuiteTab_" + majuscules(dest)) +
       ">" + FIN;
  for (Alo* nom : ecrits)
    if (est_tableau_actif(nom)) ecrire_tableau(r, c, nom, date);
  r += blancs(6) + "</SuiteDeTableaux>" + FIN;
}

// `p` is the number of table phases and `i` the one to write. The first half puts ranks and groups
// on the entities, in one of three ways: second phase of two, single phase or old layout, and
// first phase of two. The second half writes the tag, the entries and the suites.
void ecrire_phase_tableaux(std::string& r, const Contexte& c, int p, int i) {
  Alo* compe = competition_courante();
  Alo* date = get_prop(compe, sym("date"));
  Alo* lendemain = nullptr;
  Alo* initial = lignes_classement_xml(c.o, "clastab_initial");
  if (p == 2 && i == 2) {
    Alo* b = lignes_classement_xml(c.o, "clastab_init_b");
    // Without its starting ranking the phase is not written at all, so its opening tag never
    // appears alone.
    if (!b) return;
    initialiser_depuis(b, true);
    // The final ranks come from clastab_prov while it has rows, else from clas_gene.
    ranger_depuis(c, lignes_classement_xml(c.o, "clastab_prov") ? "clastab_prov" : "clas_gene",
                  sym("rang"));
    // The second phase is dated one day after the competition. `lendemain` remembers that the new
    // date is ours to free, unlike the one read from the competition.
    if (est_date(date)) date = lendemain = ajouter_jours(date, 1);
  } else {
    if (!initial) return;
    // In the first phase of two the groups need no clearing, because the loop below sets the group
    // of each of these entities.
    initialiser_depuis(initial, p == 1 || c.avant);
    if (p == 1 || c.avant) {
      ranger_depuis(c, "clastab_prov", sym("rang"));
      if (c.avant)
        for (Alo* l = lignes_classement_xml(c.o, "clastab_prov"); consp(l); l = cdr(l))
          if (est_objet(nieme(car(l), COL_ENTITE)))
            put_prop(nieme(car(l), COL_ENTITE), sym("elimine1"), sym("groupe"));
    } else {
      Alo* b = lignes_classement_xml(c.o, "clastab_init_b");
      for (Alo* l = initial; consp(l); l = cdr(l)) {
        Alo* e = nieme(car(l), COL_ENTITE);
        if (!est_objet(e)) continue;
        Alo* g = nullptr;
        // An "x" in the status column marks those who skip this phase. The others start as
        // eliminated once clastab_init_b exists; before that they have no group, and the loops
        // below give them no rank.
        if (txt(nieme(car(l), COL_STATUT)) == "x")
          g = sym("exempte1");
        else if (b)
          g = sym("elimine1");
        put_prop(e, g, sym("groupe"));
      }
      // Those who reached the second phase turn from eliminated to qualified and take their rank
      // from its starting ranking. An exempted competitor is also in it but keeps his group and
      // gets no final rank here.
      for (Alo* l = b; consp(l); l = cdr(l)) {
        Alo* e = nieme(car(l), COL_ENTITE);
        if (!est_objet(e) || get_prop(e, sym("groupe")) == sym("exempte1")) continue;
        put_prop(e, sym("qualifie1"), sym("groupe"));
        put_prop(e, nieme(car(l), COL_RANG), sym("rang"));
      }
      // Must run after the qualified were marked: only those still in elimine1 take the
      // provisional rank, and in the other order it would also reach the qualified.
      for (Alo* l = lignes_classement_xml(c.o, "clastab_prov"); consp(l); l = cdr(l)) {
        Alo* e = nieme(car(l), COL_ENTITE);
        if (est_objet(e) && get_prop(e, sym("groupe")) == sym("elimine1"))
          put_prop(e, nieme(car(l), COL_RANG), sym("rang"));
      }
    }
  }
  std::string l = blancs(4) + "<PhaseDeTableaux " +
                  ecrire_attribut_xml("PhaseID", "PhaseTableaux" + std::to_string(i)) +
                  ecrire_attribut_xml("ID", std::to_string(i));
  if (!c.avant) {
    if (i < p)
      l +=
          ecrire_attribut_xml("PhaseSuivanteDesQualifies", "PhaseTableaux" + std::to_string(i + 1));
    if (i == 1) {
      Alo* ci = get_prop(entite_ligne(sym("suite_tableaux"), 1), sym("classement_initial"));
      // The setting may be a plain number, a list or a list of lists; its first number is the rank
      // at which the suite starts. A start at 17 means that the 16 before it are exempted.
      Alo* n = consp(ci) ? car(ci) : ci;
      if (consp(n)) n = car(n);
      if (est_entier(n) && EntToInt(n) > 1)
        l += " NBExemptes=\"" + std::to_string(EntToInt(n) - 1) + "\" ";
    }
  }
  r += l + ">" + FIN;
  // Must name the ranking that was loaded above, since the entries are written from the properties
  // it set.
  Alo* entites = entites_de(c, p == 2 && i == 2 ? "clastab_init_b" : "clastab_initial");
  entrees_classement(r, c, entites, true);
  liberer_cellules(entites);
  const int suites = nb_suites_tableaux();
  bool fie_deux = false;
  // In the old layout one phase holds both suites, so the later day of the second suite is worked
  // out suite by suite instead of once for the phase.
  if (c.avant) fie_deux = !est_par_equipes() && suites == 2 && championnat_fie();
  for (int k = 1; k <= suites; ++k) {
    // With two phases each one holds the suite of its own number; a single phase holds them all.
    if (p == 2 && k != i) continue;
    Alo* jour = get_prop(compe, sym("date"));
    Alo* plus = nullptr;
    if (c.avant && fie_deux && k == 2 && est_date(jour)) jour = plus = ajouter_jours(jour, 1);
    ecrire_suite(r, c, entite_ligne(sym("suite_tableaux"), k), c.avant ? jour : date);
    if (plus) liberer(plus);
  }
  r += blancs(4) + "</PhaseDeTableaux>" + FIN;
  // Freed only here because ecrire_suite uses this date for the matches of the phase.
  if (lendemain) liberer(lendemain);
}

}  // namespace

// Writes one pool on its own; the text is added to `sortie`, which is not cleared first.
void EcrirePouleXML(std::string& sortie, int tour, int numero, const OptionsXml& o) {
  ecrire_poule(sortie, Contexte(o), tour, numero);
}

void EcrireAssautsXML(std::string& sortie, Alo* match, const OptionsXml& o) {
  assauts_equipe(sortie, Contexte(o), match);
}

// Loads ranks and groups onto the entities like the full writing does, so it changes them as a
// side effect.
void EcrirePhaseTableauxXML(std::string& sortie, int p, int i, const OptionsXml& o) {
  ecrire_phase_tableaux(sortie, Contexte(o), p, i);
}

void ecrire_phases_xml(std::string& r, const OptionsXml& o) {
  Contexte c(o);
  Alo* phase = nullptr;
  Alo* sous = nullptr;
  int tour = 0;
  etat_formule(phase, sous, tour);
  // A phase in constitution is still being drawn up and has no results to write.
  const bool constitution = sous == sym("constitution");
  int tours = 0;
  if (!phase || phase == sym("debut"))
    tours = 0;
  else if (phase == sym("poules"))
    tours = constitution ? tour - 1 : tour;
  else
    tours = nb_tours_poules();
  for (int n = 1; n <= tours; ++n) ecrire_tour(r, c, n, tours);
  const int suites = nb_suites_tableaux();
  // A finished competition counts only when it has a suite of tables; one that ended with the
  // pools gets no table phase.
  const bool passe =
      (phase == sym("tableaux") && !constitution) || (phase == sym("termine") && suites >= 1);
  if (!passe) return;
  if (c.avant) {
    ecrire_phase_tableaux(r, c, 1, 1);
    return;
  }
  // Two phases are written only when there are two suites and both are built from
  // classement_initial. If the second follows by natural progression, both go into a single phase;
  // without a suite `p` is 0 and the loop writes nothing.
  int p = suites == 0 ? 0 : 1;
  if (suites == 2 &&
      get_prop(entite_ligne(sym("suite_tableaux"), 1), sym("critere_constitution")) ==
          sym("classement_initial") &&
      get_prop(entite_ligne(sym("suite_tableaux"), 2), sym("critere_constitution")) ==
          sym("classement_initial"))
    p = 2;
  for (int i = 1; i <= p; ++i) ecrire_phase_tableaux(r, c, p, i);
}

namespace {
OptionsXml options_completes(bool etendu, bool avant_2019) {
  OptionsXml o;
  o.etendu = etendu;
  o.avant_2019 = avant_2019;
  // Gives the options a reader that takes the name of a ranking and returns the stored one.
  o.lire_classement = [](const std::string& nom) { return classement_stocke(nom); };
  return o;
}
}  // namespace

// The general writer receives ecrire_phases_xml as an argument, which ties the phases written here
// to the rest of the file.
int ecrire_xml_competition_complete(bool etendu, bool avant_2019) {
  return ecrire_xml_competition(options_completes(etendu, avant_2019), ecrire_phases_xml);
}

int ecrire_xml_competition_complete_vers(const std::string& chemin, bool etendu, bool avant_2019) {
  return ecrire_xml_competition_vers(chemin, options_completes(etendu, avant_2019),
                                     ecrire_phases_xml);
}

}  // namespace valdore
