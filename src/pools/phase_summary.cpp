/*
 * Turns the formula's phase, step and round into what the pools window shows: enabled commands, a
 * status text, a short state, a proposed action and gauges. calculer_resume_poules takes its base
 * menus from commandes_phase, overlays its own entries and builds the text piece by piece; its
 * short state stays in a static until the next full summary or an explicit clearing. Other helpers
 * split or cut text, draw, choose colours and zoom sizes, and read or reset the bloque property of
 * pools. The window is reached through an installed port.
 */
#include "pools/phase_summary.h"

#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "formats/message_arguments.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "services/referee_services.h"

#include <algorithm>
#include <optional>

namespace valdore {

namespace {

std::string nom_de(Alo* a) { return a ? AloToStr(a) : std::string(); }

// Parsed once, on the first call; the integers are copied out before the list is freed. The sizes
// must stay in ascending order, because both zoom functions return the first match they meet.
const std::vector<int>& echelle_zoom() {
  static const std::vector<int> tailles = [] {
    std::vector<int> t;
    Alo* l = StrToAlo("(5 6 7 8 10 12 16 22 28)");
    for (Alo* c = l; consp(c); c = cdr(c)) t.push_back(EntToInt(car(c)));
    liberer(l);
    return t;
  }();
  return tailles;
}

// The numbers of the pools to enter, ascending, each followed by a blank, a line break and
// four blanks before the first and before every thirtieth.
std::string liste_poules_a_saisir(Alo* a_saisir) {
  std::vector<int> n;
  for (Alo* c = a_saisir; consp(c); c = cdr(c)) n.push_back(EntToInt(car(c)));
  std::sort(n.begin(), n.end());
  std::string t;
  for (size_t i = 0; i < n.size(); ++i) {
    // The carriage return is the separator lignes_memo cuts at, so 31 numbers give a row of 30 and
    // a row of 1, each on its own line.
    if (i % 30 == 0) t += "\r    ";
    t += std::to_string(n[i]) + " ";
  }
  return t;
}

std::string& dernier_etat_court() {
  static std::string t;
  return t;
}

}  // namespace

// Refers to the stored string itself, so its content changes with the next full summary; copy it
// to keep a value.
const std::string& etat_poules_court() { return dernier_etat_court(); }
void effacer_etat_poules_court() { dernier_etat_court().clear(); }

std::map<std::string, bool> commandes_phase(Alo* phase, Alo* etape, int tour) {
  const std::string e = nom_de(phase), et = nom_de(etape);
  const bool poules = e == "poules";
  const bool hors_constitution = poules && et != "constitution";
  std::map<std::string, bool> m;
  m["constitution2"] = estPosteSeul() && poules && et == "constitution";
  m["BtnConstitution"] = m["constitution2"];
  for (const char* c : {"BtnSaisie", "BtnPistesArbi", "modification1", "RefairePoules"})
    m[c] = hors_constitution;
  m["repartition"] = hors_constitution && !mode_diapo();
  m["RevenirTourN"] = (poules && tour >= 2) || e == "tableaux" || e == "termine";
  return m;
}

bool poules_preparer_phase() {
  if (!estPosteSeul() || nb_tours_poules_formule() < 1) return false;
  // Only debut is accepted as a starting point, so a call made once the pools or tables have begun
  // changes nothing.
  if (etat_phase() != sym("debut")) return false;
  return fixer_etat_formule(sym("poules"), sym("constitution"), 1);
}

ResumePoules calculer_resume_poules(bool& complet) {
  ResumePoules r;
  Alo *phase = nullptr, *etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  r.menus = commandes_phase(phase, etape, tour);
  complet = false;
  // Here only the base menus are filled: no text is built, complet stays false, and the stored
  // short state keeps its earlier value.
  if (estAuxiliaireOuDiapoSurFichier()) return r;
  complet = true;
  const bool reseau = ouvertDuReseau();
  auto activer = [&](std::initializer_list<const char*> noms, bool v) {
    for (const char* n : noms) r.menus[n] = v;
  };
  static const char* const feuilles[] = {"MenuFeuillesPoulesADefinir",
                                         "MenuFeuillesRencontreAdefinir",
                                         "MenuAvecVideo1",
                                         "MenuAvecVideo2",
                                         "MenuFeuillesPoules1",
                                         "feuillesMatch1"};
  for (const char* f : feuilles) r.menus[f] = false;
  activer({"MenuHeuresEtPistes", "heurepiste1", "MenuPoules", "PouleEtClasADefinir",
           "PoulesConstituees1", "classementfinpoulesHTML1", "classement2", "classementSpecial1"},
          false);
  std::string prefixe;
  if (est_equipes_mixtes())
    prefixe = texte("compe_mixte");
  else if (dernier_tour_par_niveau_courant())
    prefixe = texte("dernier_tour_par_niveau");
  std::string t = prefixe;
  // With no prefix the text therefore begins with " - "; lignes_memo strips that leading " -" when
  // it cuts the text into lines.
  auto partie = [&t](const std::string& p) { t += " - " + p; };
  bool proposer_classement = false, proposer_pistes = false;
  const std::string e = nom_de(phase), et = nom_de(etape);
  if (e == "tableaux" || e == "termine") {
    partie(texte_maj("poules_finies"));
    if (!reseau)
      activer(
          {"classementfinpoulesHTML1", "MenuPoules", "PouleEtClasADefinir", "PoulesConstituees1"},
          true);
  } else if (e == "poules" && nb_tours_poules_formule() >= 1) {
    Alo* n = IntToEnt(tour);
    const std::string texte_tour = majuscule_initiale(message("tour_no", {n}));
    partie(texte_tour);
    if (et == "constitution") {
      partie(texte_maj("on_en_est") + " : " + texte("const_poules"));
      r.etat_court = texte("const_poules") + " - " + texte_tour;
      if (tour >= 2 && !reseau)
        activer({"MenuPoules", "PouleEtClasADefinir", "PoulesConstituees1"}, true);
    } else if (et == "en_cours") {
      if (!reseau) {
        activer({"MenuHeuresEtPistes", "heurepiste1", "MenuPoules", "PouleEtClasADefinir",
                 "PoulesConstituees1"},
                true);
        for (const char* f : feuilles) r.menus[f] = true;
        r.menus["repartition"] = !mode_diapo();
      }
      Alo* a_saisir = get_prop(competition_courante(), sym("poules_a_saisir"));
      if (consp(a_saisir)) {
        // The counts come as a list: first the pools without piste, second those without time,
        // fourth those without result; the third is skipped. They are copied to integers before
        // the list is freed.
        Alo* compte = nb_sans_piste_heure_arbi_resu(tour);
        const int sans_piste = EntToInt(car(compte)), sans_heure = EntToInt(car(cdr(compte)));
        const int sans_resultat = EntToInt(car(cdr(cdr(cdr(compte)))));
        liberer(compte);
        const int p = nb_poules_tour_formule(tour);
        if (sans_piste > 0 || sans_heure > 0) {
          std::string quoi;
          if (sans_piste > 0) quoi = texte_pluriel("piste");
          if (sans_heure > 0) quoi += (quoi.empty() ? "" : " ") + texte_pluriel("heure");
          const std::string a = texte_maj("affectation") + "(" + quoi + ")";
          partie(a);
          r.etat_court = a;
        }
        const int nb = static_cast<int>(longueur(a_saisir));
        partie(message("poules_a_saisir", {IntToEnt(nb)}) + liste_poules_a_saisir(a_saisir));
        r.etat_court += " - " + texte_maj("saisie_poule") + " - " + texte_tour;
        // Assigning pistes is proposed only while the round is untouched: with 8 pools all three
        // counts must be 8, and a single piste, time or result already given turns the proposal
        // off.
        proposer_pistes = p > 0 && sans_piste == p && sans_heure == p && sans_resultat == p;
      } else {
        partie(texte_maj("on_en_est") + " : " + texte("classement"));
        r.etat_court = texte("classement") + " - " + texte_tour;
        if (!reseau) {
          r.menus["classement2"] = true;
          proposer_classement = true;
          r.menus["classementSpecial1"] = !dernier_tour_par_niveau_courant();
        }
      }
    }
  } else if (e == "poules") {
    partie(texte_maj("pas_de_poule"));
  }
  if (proposer_classement) {
    r.action = ActionProposee::classement;
    r.legende_action = texte_maj("classement");
  } else if (proposer_pistes) {
    const bool noms = !services_arbitres().noms_pistes().empty();
    r.action = noms ? ActionProposee::piste : ActionProposee::nom1;
    r.legende_action = texte_maj(noms ? "affecte_pistes_heures" : "noms_pistes");
  }
  // Only the action is withdrawn here; the caption set above stays in the result, so go by the
  // action and not by the caption.
  if (!estPosteSeul()) r.action = ActionProposee::aucune;
  r.texte = t;
  dernier_etat_court() = r.etat_court;
  return r;
}

JaugesPoules calculer_jauges_poules() {
  JaugesPoules j;
  Alo *phase = nullptr, *etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  j.montrees = !mode_diapo() && nom_de(phase) == "poules" && nom_de(etape) != "constitution";
  if (!j.montrees || tour < 1) return j;
  j.poules = nb_poules_tour_formule(tour);
  for (int n = 1; n <= j.poules; ++n) {
    Alo* p = get_poule(tour, n, "affiche_etat_poules");
    // A pool counts as complete only at exactly 100. The blocked and verified counts are therefore
    // parts of completes, and a complete pool with bloque 0 is in neither.
    if (!p || get_prop_entier(p, sym("plein")) != 100) continue;
    ++j.completes;
    const int b = get_prop_entier(p, sym("bloque"));
    if (b == 1)
      ++j.bloquees;
    else if (b == 2)
      ++j.verifiees;
  }
  return j;
}

// An empty text yields one empty line, and a trailing carriage return adds an empty line at the
// end. " - abc" becomes " abc": two characters go and the second blank stays.
std::vector<std::string> lignes_memo(const std::string& texte) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (true) {
    const size_t fin = texte.find('\r', debut);
    std::string l = texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    if (l.compare(0, 2, " -") == 0) l.erase(0, 2);
    lignes.push_back(std::move(l));
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  return lignes;
}

void dessiner_jauge(Canevas& c, int largeur, int hauteur, int part, int total, Couleur couleur) {
  c.couleur_brosse = couleurs::blanc;
  c.remplir({0, 0, static_cast<double>(largeur), static_cast<double>(hauteur)});
  c.couleur_pinceau = couleurs::noir;
  c.brosse_pleine = false;
  c.rectangle({0, 0, static_cast<double>(largeur), static_cast<double>(hauteur)});
  // Keeps a total of 0 from dividing by zero below. With largeur 101, part 3 and total 4, fin is 3
  // * 100 / 4 = 75 and the label reads 75%.
  const int t = std::max(total, 1);
  const int fin = std::max(1, part * (largeur - 1) / t);
  if (part > 0) {
    c.couleur_brosse = couleur;
    c.remplir({1, 1, static_cast<double>(fin), static_cast<double>(hauteur - 1)});
  }
  c.police.famille = "Arial";
  c.police.taille = 7;
  c.police.gras = false;
  const std::string pourcent = std::to_string(total > 0 ? part * 100 / total : 0) + "%";
  c.ecrire((largeur - c.largeur_texte(pourcent)) / 2, 1, pourcent);
  c.brosse_pleine = true;
}

Couleur couleur_poule(Alo* poule, int pourcentage) {
  // bloque matters only once the pool is full: 1 gives orange, 2 cyan, anything else green. Below
  // that, 0 or less is white and 1 to 99 pale yellow.
  if (pourcentage >= 100) {
    const int b = get_prop_entier(poule, sym("bloque"));
    if (b == 1) return couleur_rvb(255, 128, 0);
    if (b == 2) return couleur_rvb(0, 255, 255);
    return couleur_rvb(144, 233, 135);
  }
  if (pourcentage <= 0) return couleur_rvb(255, 255, 255);
  return couleur_rvb(255, 255, 157);
}

// A verified pool (bloque 2) counts as blocked here too.
bool est_bloquee(Alo* poule) { return get_prop_entier(poule, sym("bloque")) != 0; }

std::string texte_titre_poule(Alo* poule, int pourcentage) {
  std::string t = majuscule_initiale(message("poule_no", {get_prop(poule, sym("numero"))}));
  const std::string heure = get_prop_texte(poule, sym("heure"));
  if (!heure.empty()) t += "    " + heure;
  const std::string piste = get_prop_texte(poule, sym("piste_no"));
  if (!piste.empty()) t += "    " + libelle_piste(piste);
  if (pourcentage >= 0) t += "    " + std::to_string(pourcentage) + "%";
  return t;
}

// From 8 or 9 the answer is 10; from 28 up there is no larger step and the size comes back
// unchanged.
int taille_zoom_suivante(int taille) {
  for (int t : echelle_zoom())
    if (t > taille) return t;
  return taille;
}

int taille_zoom_precedente(int taille) {
  const std::vector<int>& e = echelle_zoom();
  // Walks the scale from the largest size down, so the first smaller one is the nearest: 9 gives
  // 8, while 5 or less is returned as is.
  for (auto it = e.rbegin(); it != e.rend(); ++it)
    if (*it < taille) return *it;
  return taille;
}

std::string couper_nom_a_largeur(const std::string& texte, double largeur,
                                 const std::function<double(const std::string&)>& mesurer) {
  if (mesurer(texte) <= largeur) return texte;
  // Widths grow with the length: the longest fitting prefix lies in [0, size - 1].
  size_t bas = 0, haut = texte.size() - 1;
  while (bas < haut) {
    // Rounded up so that each pass narrows the range: with bas 3 and haut 4 the middle is 4.
    // Rounded down it would be 3, and a fitting prefix would leave bas at 3 for ever.
    const size_t milieu = (bas + haut + 1) / 2;
    if (mesurer(texte.substr(0, milieu)) <= largeur)
      bas = milieu;
    else
      haut = milieu - 1;
  }
  return texte.substr(0, bas);
}

int choisir_etat_modifiable(int actuel) {
  const std::optional<int> c =
      choix_parmi("", {texte("modifiable"), texte("bloque"), texte("verifie")}, actuel);
  return c ? *c : actuel;
}

std::vector<int> rendre_poules_modifiables() {
  std::vector<int> changees;
  const int tour = tour_phase();
  for (int n = 1, fin = nb_poules_tour_formule(tour); n <= fin; ++n) {
    Alo* p = get_poule(tour, n, "ToutModifiabledistance1Click");
    // Pools that are not found or are already modifiable are skipped, so only real changes are
    // marked and returned, in ascending order.
    if (!p || get_prop_entier(p, sym("bloque")) <= 0) continue;
    put_prop(p, IntToEnt(0), sym("bloque"));
    marquer_modifie(p, "ToutModifiabledistance1Click");
    changees.push_back(n);
  }
  return changees;
}

PortFenetrePoules& port_fenetre_poules() {
  // Created on first use, so it exists even if the registration at the end of the file needs it
  // during static initialisation.
  static PortFenetrePoules port;
  return port;
}

void installer_port_fenetre_poules(PortFenetrePoules port) {
  // The members are tested before the move below, which leaves them in an unspecified state. The
  // new port replaces the former one whole, so a member left empty does not keep its old function.
  noter_couture(
      "installer_port_fenetre_poules", static_cast<bool>(port.actualiser),
      membres_vides({{"lancer_poules", static_cast<bool>(port.lancer_poules)},
                     {"actualiser", static_cast<bool>(port.actualiser)},
                     {"calcule_etat_poules", static_cast<bool>(port.calcule_etat_poules)},
                     {"affiche_etat_poules", static_cast<bool>(port.affiche_etat_poules)},
                     {"maj_affiche_poules", static_cast<bool>(port.maj_affiche_poules)},
                     {"noter_poule_a_redessiner", static_cast<bool>(port.noter_poule_a_redessiner)},
                     {"vider_listes_affichage", static_cast<bool>(port.vider_listes_affichage)}}));
  port_fenetre_poules() = std::move(port);
}

[[maybe_unused]] const bool instantane_port_fenetre_poules = enregistrer_instantane_couture(
    "installer_port_fenetre_poules", instantane_stockage(&port_fenetre_poules));

}  // namespace valdore
