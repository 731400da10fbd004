#include "network/competition_data.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/competitor_status.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_diagnostics.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "network/network_services.h"
#include "network/result_sender.h"
#include "pools/formula.h"
#include "pools/phase_summary.h"
#include "pools/pool_folders.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_substitutes.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "tables/bout_results.h"
#include "tables/general_matches.h"
#include "tables/propagation.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <algorithm>

namespace valdore {

PortAffichageDonnees& affichage_donnees_recues() {
  static PortAffichageDonnees p;
  return p;
}

void installer_affichage_donnees_recues(PortAffichageDonnees p) {
  noter_couture("installer_affichage_donnees_recues", static_cast<bool>(p.onglet_affiche),
                membres_vides({{"onglet_affiche", static_cast<bool>(p.onglet_affiche)},
                               {"montrer_onglet", static_cast<bool>(p.montrer_onglet)},
                               {"rafraichir_accueil", static_cast<bool>(p.rafraichir_accueil)},
                               {"activer_onglet", static_cast<bool>(p.activer_onglet)}}));
  affichage_donnees_recues() = std::move(p);
}

[[maybe_unused]] const bool instantane_affichage_donnees_recues = enregistrer_instantane_couture(
    "installer_affichage_donnees_recues", instantane_stockage(&affichage_donnees_recues));

namespace {

int64_t tampon(Alo* o) { return services_reseau().date_OED_de(o); }

bool chiffres(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The classes whose own stamp stands for all their rows (the formula's tables).
bool table_de_formule(const std::string& classe) {
  return classe == "tour_de_poules" || classe == "suite_tableaux" ||
         classe == "description_tableau";
}

// The integer key of a value (an entity: its cle).
int64_t cle_de(Alo* v) {
  if (est_objet(v)) v = get_prop(v, sym_cle());
  return est_entier(v) ? EntToInt(v) : (est_chaine(v) ? val_entier_texte(v) : -1);
}

// Element n (from 0) of the list set to the value, the list lengthened with nils first.
void mettre_element(Alo* liste, int n, Alo* valeur) {
  if (!consp(liste)) return;
  while (longueur(liste) <= n) add(liste, nullptr);
  rplaca(nthcdr(liste, n), valeur);
}

// The entity of a key of the class (placeholder made when unknown).
Alo* entite_de_cle(Alo* classe, Alo* cle) {
  if (!cle) return nullptr;
  Alo* travail = nullptr;
  int objets = 0, crees = 0;
  Alo* e = objet_de_cle(classe, travail, cle, objets, crees, true);
  liberer_cellules(travail);
  return e;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The main computer

void texte_objet_sans_mots_de_passe(Alo* objet, std::string& texte) {
  Alo* cles = TousLesNomProp(objet);
  bool secret = false;
  for (Alo* l = cles; consp(l); l = cdr(l))
    if (est_symbole(car(l)) && cle_de_mot_de_passe(static_cast<Symbole*>(car(l))->nom))
      secret = true;
  Alo* selection = sym("tous");
  Alo* choisis = nullptr;
  if (secret) {
    std::vector<Alo*> garde;
    for (Alo* l = cles; consp(l); l = cdr(l))
      if (!(est_symbole(car(l)) && cle_de_mot_de_passe(static_cast<Symbole*>(car(l))->nom)))
        garde.push_back(car(l));
    choisis = TListToListe(garde);
    selection = choisis;
  }
  int position = 1;
  objet_texte_selectif("0R", objet, selection, texte, position, false, 0);
  liberer_cellules(choisis);
  liberer_cellules(cles);
}

std::vector<std::string> classes_vides_competition() {
  std::vector<std::string> v;
  for (const std::string& c : classes_pouvant_etre_vides())
    if (nb_entites(sym(c.c_str())) <= 0) v.push_back(c);
  return v;
}

void texte_competition_a_envoyer(std::string& texte) {
  Alo* c = competition_courante();
  std::vector<Alo*> vides;
  for (const std::string& n : classes_vides_competition()) vides.push_back(sym(n.c_str()));
  if (est_objet(c)) put_prop(c, TListToListe(vides), sym("classes_vides"));
  texte += mode_commondata() ? "[mes_commondata " : "[ma_competition ";
  if (est_objet(c))
    texte_objet_sans_mots_de_passe(c, texte);
  else
    texte += "nil ";
  texte += "] ";
  if (est_objet(c)) del_prop(c, sym("classes_vides"), true);
  texte += "[ma_formule ";
  if (Alo* f = formule_courante())
    texte_objet_sans_mots_de_passe(f, texte);
  else
    texte += "nil ";
  texte += "] ";
}

namespace {

// The competition section when the requester's stamp is older, or asks for everything.
bool competition_a_envoyer(int64_t date, int64_t sc) { return date == 0 || date < sc; }

ReponseDonnees reponse_entites(const DemandeDonnees& d) {
  ReponseDonnees r;
  TFicheEntites* t = fiche_table(sym(d.classe.c_str()));
  if (!t) {
    if (d.classe == "equipe")
      r.charge = "nil";
    else
      r.erreur = d.classe + " generation";
    return r;
  }
  if (d.quoi == "cle") {
    Alo* cles = cles_table(sym(d.classe.c_str()));
    Alo* l = cons(sym("cle"), cles);
    r.charge = "{[" + d.classe + " " + AloToStr(l) + "] } ";
    liberer(l);
    r.extra = "|quoi=cle";
    return r;
  }
  std::string corps;
  int64_t plus_grand = d.date;
  const bool formule = table_de_formule(d.classe) && tampon(t->classe_table) > d.date;
  plus_grand = std::max(plus_grand, table_de_formule(d.classe) ? tampon(t->classe_table) : 0);
  int ecrites = 0;
  for (int ligne = 1; ligne < t->nb_lignes(); ++ligne) {
    Alo* e = t->entite(ligne);
    if (!est_objet(e)) continue;
    const int64_t x = tampon(e);
    plus_grand = std::max(plus_grand, x);
    if (d.date != 0 && x <= d.date && !formule) continue;
    texte_objet_sans_mots_de_passe(e, corps);
    ++ecrites;
  }
  r.extra = "|date=" + std::to_string(plus_grand);
  if (ecrites == 0) {
    r.charge = "nil";
    r.extra += "|total=" + std::to_string(t->nb_lignes() - 1);
  } else {
    r.charge = "{[" + d.classe + " (" + corps + ")] } ";
  }
  return r;
}

}  // namespace

ReponseDonnees reponse_donnees_competition(const DemandeDonnees& d) {
  ReponseDonnees r;
  const int64_t sc = tampon(competition_courante());
  if (tampon(formule_courante()) != sc) dvpt("competition and formula have different date_OED");
  std::string p = "{";
  const std::string cc = classe_competition()->nom;
  if (d.classe == cc || d.classe == "competition") {
    if (competition_a_envoyer(d.date, sc))
      texte_competition_a_envoyer(p);
    else
      p = "nil";
    r.extra = "|date=" + std::to_string(sc);
  } else if (d.classe == "poules" || d.classe == "tableaux") {
    const bool poules = d.classe == "poules";
    std::string objets, matchs;
    int64_t max_objets = d.date, max_matchs = d.date_match;
    const bool ok = poules ? liste_poules_modifiees(poules_du_cache(), d.date, objets, max_objets)
                           : liste_tableaux_modifies(d.date, objets, max_objets);
    if (!ok) {
      r.erreur = poules ? "poules generation" : "tableaux generation";
      return r;
    }
    if (!liste_matchs_gen_modifies(poules, d.date_match, matchs, max_matchs)) {
      r.erreur = "matchs generation";
      return r;
    }
    if (competition_a_envoyer(d.date_compe, sc)) texte_competition_a_envoyer(p);
    p += objets + matchs;
    if (p == "{") p = "nil";
    r.extra = "|date=" + std::to_string(std::max({sc, max_objets, max_matchs}));
  } else if (d.classe == "classements") {
    std::string t;
    int64_t m = d.date;
    if (!liste_classements_modifies(d.date, t, m)) {
      r.erreur = "ranking generation";
      return r;
    }
    if (t.empty())
      p = "nil";
    else
      p += t;
    r.extra = "|date=" + std::to_string(m);
  } else {
    return reponse_entites(d);
  }
  if (p != "nil") p += "} ";
  r.charge = p;
  return r;
}

// ---------------------------------------------------------------------------------------
// The auxiliary station

int supprimer_entites_absentes(const std::string& classe, Alo* cles) {
  TFicheEntites* t = fiche_table(sym(classe.c_str()));
  if (!t) return 0;
  std::set<int64_t> recues;
  for (Alo* l = cles; consp(l); l = cdr(l)) recues.insert(cle_de(car(l)));
  int n = 0;
  for (int ligne = t->nb_lignes() - 1; ligne >= 1; --ligne) {
    Alo* e = t->entite(ligne);
    const int64_t k = cle_de(e);
    if (recues.count(k)) continue;
    // Created on this station and not yet given its key by the main computer.
    if (k >= PREMIERE_CLE_AUXILIAIRE) {
      dvpt("pas de suppression, cle provisoire : " + AloToTexte(get_prop(e, sym_nom())));
      continue;
    }
    console(texte_maj("suppress") + " : " + AloToTexte(get_prop(e, sym_nom())));
    t->supprimer_ligne_entite(ligne);
    ++n;
  }
  return n;
}

namespace {

// The formula's phase, round state and round number.
struct EtatPhase {
  std::string phase, etape;
  int tour = 0;
  bool operator==(const EtatPhase&) const = default;
};

EtatPhase etat_phase() {
  Symbole* phase = nullptr;
  Symbole* etape = nullptr;
  EtatPhase e;
  etat_formule(phase, etape, e.tour);
  if (phase) e.phase = phase->nom;
  if (etape) e.etape = etape->nom;
  return e;
}

std::string onglet_affiche() {
  const PortAffichageDonnees& p = affichage_donnees_recues();
  return p.onglet_affiche ? p.onglet_affiche() : std::string();
}

void montrer_onglet(const std::string& onglet) {
  if (affichage_donnees_recues().montrer_onglet) affichage_donnees_recues().montrer_onglet(onglet);
}

// Once the station holds the whole competition, a change of phase or round moves what it
// shows: the pools or tables tab opened when the competition leaves its start, the tab shown
// refreshed otherwise. The web service's whole-competition answer moves nothing.
void suivre_phase(const EtatPhase& avant, const EtatPhase& apres, bool web_all) {
  if (apres.phase == "poules" && apres.etape == "constitution" && avant.etape != apres.etape)
    oter_poules_des_tours(apres.tour, true);
  if (web_all) return;
  if (avant.phase == "debut" && apres.phase == "poules") {
    montrer_onglet("poules");
  } else if (avant.phase == "debut" && apres.phase == "tableaux") {
    montrer_onglet("tableaux");
  } else if (!(avant == apres)) {
    const std::string o = onglet_affiche();
    if (o == "accueil") {
      if (affichage_donnees_recues().rafraichir_accueil)
        affichage_donnees_recues().rafraichir_accueil();
    } else if (o == "poules") {
      Symbole* phase = sym(apres.phase.c_str());
      Symbole* etape = apres.etape.empty() ? nullptr : sym(apres.etape.c_str());
      services_poules().poules_activer_menus(phase, etape, apres.tour);
      services_poules().poules_actualiser();
    } else if (o == "tableaux") {
      montrer_onglet("tableaux");
    }
  }
}

void maj_competition_avec_data(Alo* payload, const std::string& classe, ClientDonnees& client,
                               bool web_all, const std::string& etiquette) {
  Alo* c = get_prop(payload, sym(mode_commondata() ? "mes_commondata" : "ma_competition"));
  Alo* f = get_prop(payload, sym("ma_formule"));
  if (!est_objet(c) && !est_objet(f)) return;
  const EtatPhase avant = etat_phase();
  tracer_si("datareceived", "data received: competition" + etiquette);
  if (est_objet(c)) {
    std::vector<std::string> vides;
    for (Alo* l = get_prop(c, sym("classes_vides")); consp(l); l = cdr(l))
      vides.push_back(AloToTexte(car(l)));
    Alo* local = competition_courante();
    if (est_objet(local)) {
      copier_les_proprietes(c, local);
    } else {
      setqq(sym(mode_commondata() ? "mes_CommonData" : "ma_competition"), c);
      rendre_permanent(c);
      local = c;
    }
    del_prop(local, sym("classes_vides"), true);
    client.fixer_classes_vides(vides);
    const int64_t sc = tampon(local);
    if (sc > 0) client.noter_date_classe(sc, classe);
  }
  if (est_objet(f)) {
    Alo* local = formule_courante();
    if (local) {
      copier_les_proprietes(f, local);
    } else {
      setqq(sym("ma_formule"), f);
      rendre_permanent(f);
    }
  }
  if (client.chargement_complet()) suivre_phase(avant, etat_phase(), web_all);
}

// The pools or tables tab follows the received rounds of pools or table series: enabled once
// the competition has some.
void activer_onglet_phase(const std::string& classe) {
  const PortAffichageDonnees& p = affichage_donnees_recues();
  if (!p.activer_onglet) return;
  if (classe == "tour_de_poules" && services_poules().nb_tours_poules() > 0)
    p.activer_onglet("poules");
  else if (classe == "suite_tableaux" && services_poules().nb_suites_tableaux() > 0)
    p.activer_onglet("tableaux");
}

void maj_classe_avec_data(Alo* payload, const std::string& classe, ClientDonnees& client,
                          const std::string& etiquette) {
  TFicheEntites* t = fiche_table(sym(classe.c_str()));
  if (!t) {
    if (!(classe == "equipe" && est_individuelle()))
      dvpt("maj_classe_avec_data, la classe n'a pas de fiche : " + classe);
    return;
  }
  Alo* v = get_prop(payload, sym(classe.c_str()));
  if (!v) return;
  tracer_si("datareceived", "data received: " + classe + etiquette);
  if (!consp(v)) {
    dvpt("ERROR: maj_classe_avec_data, la valeur n'est pas une liste");
    return;
  }
  if (est_symbole(car(v))) {
    if (car(v) == sym("cle")) {
      supprimer_entites_absentes(classe, cdr(v));
      activer_onglet_phase(classe);
    } else {
      dvpt("ERROR: maj_speciale_classe_avec_data, commande inconnue " + AloToTexte(car(v)));
    }
    return;
  }
  int64_t plus_grand = 0;
  for (Alo* l = v; consp(l); l = cdr(l)) {
    Alo* e = car(l);
    if (!est_objet(e)) continue;
    Alo* locale = nullptr;
    Alo* cle = nullptr;
    int ligne = -1;
    ligne_de_cle_objet(t, e, locale, ligne, cle);
    const int64_t cle_aux = cle_de(get_prop(e, sym("cle_aux")));
    if (!locale && estAuxiliaireOuDiapo() && cle_aux >= PREMIERE_CLE_AUXILIAIRE) {
      // An entity created here comes back with the main computer's key.
      const int r = t->ligne_index_cle(static_cast<int32_t>(cle_aux));
      Alo* provisoire = r > 0 ? t->entite(r) : nullptr;
      if (provisoire && egal_souple_alo(get_prop(provisoire, sym_nom()), get_prop(e, sym_nom())) &&
          egal_souple_alo(get_prop(provisoire, sym("prenom")), get_prop(e, sym("prenom")))) {
        copier_champs_affiches(e, provisoire);
        copier_prop(e, sym("date_OED"), provisoire);
        copier_prop(e, sym_cle(), provisoire);
        t->invalider_index();
        locale = provisoire;
        ligne = r;
      }
    }
    if (locale) {
      if (locale != e) {
        copier_champs_affiches(e, locale);
        copier_prop(e, sym("date_OED"), locale);
      }
      if (ligne > 0) t->afficher_ligne(ligne);
    } else {
      const int64_t k = cle_de(e);
      if (k + 1 > t->prochaine_cle && k < PREMIERE_CLE_AUXILIAIRE)
        t->prochaine_cle = static_cast<int32_t>(k + 1);
      t->ajouter_ligne_chargee(e);
      rendre_permanent(e);
    }
    plus_grand = std::max(plus_grand, tampon(e));
  }
  remplacer_cles(t);
  t->afficher_tout();
  activer_onglet_phase(classe);
  if (plus_grand > 0) client.noter_date_classe(plus_grand, classe);
}

}  // namespace

void augmenter_grille(Alo* grille, int m, int n) {
  dvpt("augmenter_grille, " + std::to_string(m) + " -> " + std::to_string(n));
  if (!consp(grille) || n <= m) return;
  int i = 0;
  for (Alo* l = grille; consp(l) && i < m; l = cdr(l), ++i)
    for (int k = m; k < n; ++k) add(car(l), liste2(nullptr, nullptr));
  for (int r = m; r < n; ++r) {
    Alo* rangee = nullptr;
    for (int k = n - 1; k >= 0; --k)
      rangee = cons(k == r ? liste2(sym("***"), nullptr) : liste2(nullptr, nullptr), rangee);
    add(grille, rangee);
  }
}

void diminuer_grille(Alo* grille, int m, int n) {
  dvpt("diminuer_grille, " + std::to_string(m) + " -> " + std::to_string(n));
  if (n <= 0) n = 1;
  // The tail after the first n elements cut off (rplacd gives it back).
  auto couper = [n](Alo* liste) {
    Alo* dernier = nthcdr(liste, n - 1);
    if (consp(dernier) && consp(cdr(dernier))) rplacd(dernier, nullptr);
  };
  if (!consp(grille)) return;
  int i = 0;
  for (Alo* l = grille; consp(l) && i < n; l = cdr(l), ++i) couper(car(l));
  couper(grille);
}

namespace {

void maj_poules_avec_data(Alo* payload, int tour_courant, int64_t& plus_grand,
                          std::set<int>& changees) {
  for (Alo* l = get_prop(payload, sym("poules")); consp(l); l = cdr(l)) {
    Alo* p = car(l);
    if (!est_objet(p)) continue;
    const int tour = get_prop_entier(p, sym("nutour"));
    const int numero = get_prop_entier(p, sym("numero"));
    if (tour <= 0 || numero <= 0) continue;
    resoudre_cles_poule_recue(p);
    plus_grand = std::max(plus_grand, tampon(p));
    Alo* locale = poule_en_cache(tour, numero);
    if (locale) {
      const int avant = longueur(get_prop(locale, sym("les_tir_feuille")));
      for (const char* k : {"les_tir_cons", "les_tir_feuille", "scores", "arbitre", "arbitreVideo",
                            "ordre_des_matches", "n_pistes", "critere_placement", "plein", "bloque",
                            "piste_no", "heure", "en_cours", "date_OED"})
        put_prop_modif(locale, get_prop(p, sym(k)), sym(k));
      // Another number of fencers on the sheet: the grid follows, the results of the fencers
      // still on it kept.
      const int apres = longueur(get_prop(locale, sym("les_tir_feuille")));
      if (Alo* grille = get_prop(locale, sym("grille")); grille && apres > avant)
        augmenter_grille(grille, avant, apres);
      else if (grille && apres < avant)
        diminuer_grille(grille, avant, apres);
    } else {
      mettre_poule_cache(tour, numero, p);
    }
    if (tour == tour_courant) changees.insert(numero);
  }
}

void maj_tableaux_avec_data(Alo* payload, int64_t& plus_grand,
                            std::map<std::string, Alo*>& suites) {
  for (Alo* l = get_prop(payload, sym("tableaux")); consp(l); l = cdr(l)) {
    Alo* t = car(l);
    if (!est_objet(t) || !get_prop(t, sym_nom())) continue;
    resoudre_cles_tableau_recu(t);
    plus_grand = std::max(plus_grand, tampon(t));
    Alo* nom = get_prop(t, sym_nom());
    if (Alo* local = tableau_en_cache(nom)) {
      for (const char* k :
           {"les_tir", "exempte", "etat", "jour", "d_abord", "cat_d_abord", "date_OED"})
        put_prop_modif(local, get_prop(t, sym(k)), sym(k));
    } else {
      const int taille = get_prop_entier(t, sym("taille"));
      if (!get_prop(t, sym("les_matches")) && taille > 1)
        put_prop(t, matches_vides_tableau(taille), sym("les_matches"));
      mettre_tableau_en_cache(t);
    }
    if (Symbole* suite = suite_du_nom_tableau(nom)) suites.emplace(suite->nom, nom);
  }
}

void maj_classements_avec_data(Alo* payload, int64_t& plus_grand, const std::string& etiquette) {
  if (get_prop(payload, sym("classements")))
    tracer_si("datareceived", "data received: classements" + etiquette);
  Alo* competiteurs = table_competiteurs();
  for (Alo* l = get_prop(payload, sym("classements")); consp(l); l = cdr(l)) {
    Alo* r = car(l);
    if (!est_objet(r)) continue;
    plus_grand = std::max(plus_grand, tampon(r));
    Alo* lignes = get_prop(r, sym("classement"));
    for (Alo* x = lignes; consp(x); x = cdr(x))
      if (consp(car(x)) && consp(cdr(car(x))))
        rplaca(cdr(car(x)), entite_de_cle(competiteurs, cadr(car(x))));
    const std::string nom = AloToTexte(get_prop(r, sym_nom()));
    if (nom.empty()) continue;
    oter_classement_cache(nom);
    enregistrer_classement(nom, get_prop_entier(r, sym("tour")), copylist(lignes));
  }
}

}  // namespace

namespace {

// The received pools and tables are drawn again only on an auxiliary that holds the whole
// competition and shows the phase's tab while that phase runs.
bool redessiner_recus(const ClientDonnees& client, bool poules) {
  if (!ouvertDuReseau() || !mode_auxiliaire() || !client.chargement_complet()) return false;
  const EtatPhase e = etat_phase();
  if (poules) return e.phase == "poules" && e.etape == "en_cours" && onglet_affiche() == "poules";
  return ((e.phase == "tableaux" && e.etape == "en_cours") || e.phase == "termine") &&
         onglet_affiche() == "tableaux";
}

ContexteMatchs contexte_matchs(bool web_all) {
  const EtatPhase e = etat_phase();
  ContexteMatchs c;
  c.tour_courant = e.tour;
  c.phase = e.phase;
  c.web_all = web_all;
  return c;
}

// The received pools or tables, then their matches. A class answer of the main computer
// carries the competition first and its matches under "matches"; the web service's whole
// answer has given the competition already and holds the matches under matches_p and
// matches_t, and what it brings is neither recomputed nor redrawn here.
void appliquer_poules_ou_tableaux(Alo* payload, const std::string& classe, ClientDonnees& client,
                                  bool web_all, const std::string& etiquette) {
  const ApplicationDonneesRecues en_application;
  if (!web_all) maj_competition_avec_data(payload, client.classe_competition, client, false, "");
  const bool poules = classe == "poules";
  const bool redessiner = redessiner_recus(client, poules);
  const ContexteMatchs c = contexte_matchs(web_all);
  int64_t objets = 0;
  MatchsAppliques m;
  if (poules)
    maj_poules_avec_data(payload, c.tour_courant, objets, m.poules);
  else
    maj_tableaux_avec_data(payload, objets, m.suites);
  if (objets > 0) client.noter_date_classe(objets, classe);
  const char* cle_matchs = !web_all ? "matches" : (poules ? "matches_p" : "matches_t");
  maj_matches_avec_data(get_prop(payload, sym(cle_matchs)), c, m);
  if (m.plus_grand_tampon > 0) {
    client.noter_date_classe(m.plus_grand_tampon, "matches");
    client.noter_date_classe(m.plus_grand_tampon, classe_tampon_matchs(classe));
  }
  if ((!web_all && objets > 0) || m.plus_grand_tampon > 0)
    tracer_si("datareceived", "data received: " + classe + etiquette);
  if (poules) {
    if (!web_all) recalculer_poules_recues(c.tour_courant, redessiner, m.poules);
  } else {
    actualiser_etat();
    if (!web_all) redessiner_tableaux_recus(redessiner, m.suites);
  }
}

}  // namespace

void recalculer_poules_recues(int tour, bool redessiner, const std::set<int>& numeros) {
  for (int n : numeros) {
    if (n <= 0) continue;
    Alo* p = get_poule(tour, n, "calculer_afficher_ces_poules");
    if (!p) continue;
    maj_complete_poule(p, tour_de_poules_no(tour), n);
    if (redessiner && port_fenetre_poules().noter_poule_a_redessiner)
      port_fenetre_poules().noter_poule_a_redessiner(n);
  }
}

void redessiner_tableaux_recus(bool redessiner, const std::map<std::string, Alo*>& suites) {
  if (!redessiner || onglet_affiche() != "tableaux") return;
  for (const auto& [lettre, nom] : suites)
    services_tableaux().tableaux_signaler_modification(nom, -1);
}

void appliquer_texte_classe(const std::string& texte, const std::string& classe,
                            ClientDonnees& client) {
  Alo* payload = nullptr;
  try {
    payload = StrToAlo(texte);
  } catch (...) {
    noter_exception_avalee("appliquer_texte_classe, " + classe);
    return;
  }
  if (!est_objet(payload)) {
    liberer(payload);
    return;
  }
  try {
    appliquer_data_classe(payload, "", false, classe, client);
  } catch (...) {
    noter_exception_avalee("appliquer_texte_classe, " + classe);
  }
  liberer(payload);
}

void appliquer_data_classe(Alo* payload, const std::string& etiquette, bool web_all,
                           const std::string& classe, ClientDonnees& client) {
  if (classe == classe_competition()->nom || classe == "competition") {
    maj_competition_avec_data(payload, classe, client, web_all, etiquette);
  } else if (classe == "poules" || classe == "tableaux") {
    appliquer_poules_ou_tableaux(payload, classe, client, web_all, etiquette);
  } else if (classe == "classements") {
    int64_t m = 0;
    maj_classements_avec_data(payload, m, etiquette);
    if (m > 0) client.noter_date_classe(m, classe);
  } else {
    maj_classe_avec_data(payload, classe, client, etiquette);
  }
  client.noter_classe_recue(classe, false);
}

std::string etiquette_taille(size_t longueur, int64_t duree_ms) {
  std::string taille;
  if (longueur <= 100)
    taille = "0.1";
  else if (longueur >= 1000)
    taille = std::to_string((longueur + 999) / 1000);
  else
    taille = "0." + std::to_string(longueur / 100);
  std::string duree;
  if (duree_ms >= 1000)
    duree = std::to_string(duree_ms / 1000) + "s, ";
  else if (duree_ms >= 0)
    duree = std::to_string(duree_ms) + "ms, ";
  return " (" + duree + taille + "Ko)";
}

bool appliquer_data_tout(const std::string& texte, ClientDonnees& client, int64_t duree_ms) {
  const size_t debut = texte.find('{');
  const std::string corps = debut != std::string::npos && debut >= 1 ? texte.substr(debut) : texte;
  Alo* payload = nullptr;
  try {
    payload = StrToAlo(corps);
  } catch (...) {
    noter_exception_avalee("appliquer_data_tout");
    return false;
  }
  if (!est_objet(payload)) {
    liberer(payload);
    dvpt("ERROR: appliquer_data_tout, la reponse n'est pas un objet");
    return false;
  }
  std::string etiquette = etiquette_taille(texte.size(), duree_ms);
  for (const std::string& catalogue : catalogue_classes()) {
    const std::string classe = catalogue == "competition" ? classe_competition()->nom : catalogue;
    if (classe == "equipe" && est_individuelle()) continue;
    try {
      appliquer_data_classe(payload, etiquette, true, classe, client);
    } catch (...) {
      noter_exception_avalee("appliquer_data_tout, " + classe);
    }
    etiquette.clear();
  }
  liberer(payload);
  return true;
}

// ---------------------------------------------------------------------------------------
// Received bouts

namespace {

// The main computer of a network: neither an auxiliary nor a display station, and the
// competition not opened from another computer.
bool principal_reseau() { return !estAuxiliaireOuDiapo() && !ouvertDuReseau(); }

void noter(MatchsAppliques& r, const std::string& code, const std::string& message) {
  r.journal.push_back(code + " " + message);
}

void refuser(MatchsAppliques& r, const std::string& code, const std::string& message) {
  r.refus.push_back(code + " " + message);
  noter(r, code, message);
}

bool hors_combat(Alo* statut) { return est_hors_combat(statut_vers_affiche(statut)); }

// A received relay order (fencers' keys) as a new list of the fencers.
Alo* ordre_resolu(Alo* recu) {
  Alo* l = copylist(recu);
  remplacer_numeros_par_objets(l, sym("tireur"));
  return l;
}

// The displayed status of a received side: v at another score than the pools' touches is w.
Alo* statut_recu(Alo* m, const char* statut, const char* score) {
  Alo* s = statut_vers_affiche(get_prop(m, sym(statut)));
  const int touches = get_prop_entier(formule_courante(), sym("nombre_touches_poules"));
  if (s == sym("v") && touches > 0 && get_prop_entier(m, sym(score)) != touches) s = sym("w");
  return s;
}

// The entity's status follows the bout on the main computer: a withdrawal is stored with its
// medical flag (oui for an abandon), anything else is normal.
void maj_statut_tireur(Alo* entite, Alo* statut) {
  if (!est_objet(entite)) return;
  if (hors_combat(statut))
    changer_statut_medical(entite, statut_depuis_affiche(statut_vers_affiche(statut)),
                           sym(est_abandon(statut_vers_affiche(statut)) ? "oui" : "non"));
  else
    changer_statut(entite, sym("normal"));
}

// The results a withdrawal had filled in for the place, cleared: its row, and its column
// unless the other fencer's own status there is a withdrawal.
void effacer_resultats_retrait(Alo* poule, int place) {
  const int n = longueur(get_prop(poule, sym("les_tir_feuille")));
  auto effacer = [](Alo* c) {
    if (!consp(c)) return;
    rplaca(c, nullptr);
    if (consp(cdr(c))) rplaca(cdr(c), nullptr);
    if (consp(cddr(c))) rplaca(cddr(c), nullptr);
  };
  for (int k = 0; k < n; ++k) {
    if (k == place) continue;
    effacer(cellule_poule(poule, place, k));
    Alo* c = cellule_poule(poule, k, place);
    if (consp(c) && !hors_combat(car(c))) effacer(c);
  }
}

// A team bout's relay orders, order of bouts, side and, unless a piste shows the bout, its
// scores and substitutions, copied onto the pool's team match.
void copier_rencontre_poule(Alo* m, Alo* rencontre, bool piste_montre) {
  Alo* o1 = get_prop(m, sym("tireur1"));
  Alo* o2 = get_prop(m, sym("tireur2"));
  if (o1 || o2) {
    put_prop(rencontre, liste2(ordre_resolu(o1), ordre_resolu(o2)), sym("tireur"));
  } else {
    del_prop(rencontre, sym("tireur"), true);
  }
  for (const char* k : {"ordre_des_matches", "avant"}) copier_prop(m, sym(k), rencontre);
  if (!piste_montre)
    for (const char* k : {"scores", "remplacement"}) copier_prop(m, sym(k), rencontre);
}

bool maj_match_poule_avec_data(Alo* m, const ContexteMatchs& c, MatchsAppliques& r) {
  const std::string poul_tab = AloToTexte(get_prop(m, sym("PoulTab")));
  const int phase = get_prop_entier(m, sym("phase"));
  const bool principal = !c.web_all && principal_reseau();
  if (principal && (phase != c.tour_courant || phase == 0))
    return refuser(r, "##EP1##", "Wrong round: " + std::to_string(phase)), false;
  if (!chiffres(poul_tab)) return refuser(r, "##EP2##", "Not a poule: " + poul_tab), false;
  // A result of this bout entered here waits for the main computer: what it sends meanwhile
  // is older and must not replace it.
  if (estAuxiliaireOuDiapo() &&
      envoi_resultats().attend_places(poul_tab, std::to_string(get_prop_entier(m, sym("place1"))),
                                      std::to_string(get_prop_entier(m, sym("place2")))))
    return false;
  const int n = std::stoi(poul_tab.substr(0, 9));
  if (n == 0) return refuser(r, "##EP2##", "Wrong poule: 0"), false;
  Alo* p = poule_en_cache(phase, n);
  if (!p) return refuser(r, "##EP3##", "Cannot find poule: " + std::to_string(n)), false;
  const bool equipes = !est_individuelle();
  Alo* s1 = statut_recu(m, "statut1", "score1");
  Alo* s2 = statut_recu(m, "statut2", "score2");
  Alo* c1 = get_prop(m, sym(equipes ? "equipe1" : "tireur1"));
  Alo* c2 = get_prop(m, sym(equipes ? "equipe2" : "tireur2"));
  const int i = get_prop_entier(m, sym("place1")) - 1;
  const int j = get_prop_entier(m, sym("place2")) - 1;
  Alo* feuille = get_prop(p, sym("les_tir_feuille"));
  const int taille = longueur(feuille);
  if (i < 0 || j < 0 || i >= taille || j >= taille || i == j)
    return refuser(r, "##EP4##", "Bad fencer place"), false;
  if (cle_de(nieme(feuille, i)) != cle_de(c1) || cle_de(nieme(feuille, j)) != cle_de(c2))
    return refuser(r, "##EP5##", "Bad fencer key"), false;
  Alo* x = cellule_poule(p, i, j);
  Alo* y = cellule_poule(p, j, i);
  if (!consp(x) || !consp(y))
    return refuser(r, "##EP6##", "Poule not ready (score): " + std::to_string(n)), false;
  // The bout's object is looked for before anything is written, so that a refused bout leaves
  // the fencers' statuses and the grid as they were. It is the bout's element of the pool's
  // match grid (built on first use, so that a station that received the pool holds it too),
  // not the network's general match object, which only the main computer keeps whole.
  Alo* objet = element_grille(grille_plus(p), i, j);
  if (!est_objet(objet))
    return refuser(r, "##EP7##", "Poule not ready (match): " + std::to_string(n)), false;
  if (principal) {
    // A locked pool keeps the result it holds; sent out again under a new stamp.
    const bool resultat = car(x) && car(y) && car(x) != sym("c") && car(y) != sym("c");
    if (resultat && est_bloquee(p)) {
      maj_match_gen_poule(p, i, j);
      refuser(r, "##EP9##", "Poule locked: " + std::to_string(n));
      return false;
    }
    maj_statut_tireur(nieme(feuille, i), s1);
    maj_statut_tireur(nieme(feuille, j), s2);
  }
  if (!hors_combat(s1) && !hors_combat(s2)) {
    if (hors_combat(car(x))) effacer_resultats_retrait(p, i);
    if (hors_combat(car(y))) effacer_resultats_retrait(p, j);
  }
  mettre_element(x, 0, s1);
  mettre_element(x, 1, get_prop(m, sym("score1")));
  mettre_element(y, 0, s2);
  mettre_element(y, 1, get_prop(m, sym("score2")));
  mettre_element(x, 3, get_prop(m, sym("carton1")));
  mettre_element(y, 3, get_prop(m, sym("carton2")));
  for (Alo* cell : {x, y}) {
    mettre_element(cell, 5, get_prop(m, sym("round")));
    mettre_element(cell, 7, get_prop(m, sym("unAgauche")));
    mettre_element(cell, 8, get_prop(m, sym("chrono")));
  }
  copier_prop(m, sym("date_OED"), objet);
  r.plus_grand_tampon = std::max(r.plus_grand_tampon, tampon(m));
  if (equipes)
    copier_rencontre_poule(
        m, objet,
        fenetre_piste_de_poule(get_prop(m, sym("PoulTab")), get_prop_entier(m, sym("numero"))));
  if (principal) {
    // The bout is the main computer's now: it goes out to every station under a new stamp.
    maj_match_gen_poule(p, i, j);
    r.plus_grand_tampon =
        std::max(r.plus_grand_tampon, tampon(match_gen_poule(phase, n, i + 1, j + 1)));
    if (Alo* tour = tour_de_poules_no(phase)) put_prop(tour, sym("vrai"), sym("ModifWeb"));
  }
  if (phase == c.tour_courant) {
    noter(r, "OK", "Poule: " + std::to_string(n));
    r.poules.insert(n);
  }
  return true;
}

// A received relay order (fencers' keys) and the one held (fencers): the same fencers in the
// same order, each key resolved. The lists are compared element by element, since a list of
// keys is never equal as a whole to the list of the fencers it names.
bool meme_ordre(Alo* recu, Alo* tenu) {
  Alo* classe = sym("tireur");
  if (!consp(recu) || !consp(tenu)) return memes_valeurs(classe, recu, tenu);
  for (; consp(recu) && consp(tenu); recu = cdr(recu), tenu = cdr(tenu))
    if (!memes_valeurs(classe, car(recu), car(tenu))) return false;
  return !consp(recu) && !consp(tenu);
}

// The relay orders received for a team table match (7 of the table's rules): an order not
// yet entered is taken, one already entered on the main computer is refused. True when one
// was refused; `equipe` tells which side changed (1, 2, or 0 for none).
bool ordres_relais_recus(Alo* m, Alo* h, bool principal, int& equipe) {
  equipe = 0;
  Alo* o1 = get_prop(m, sym("tireur1"));
  Alo* o2 = get_prop(m, sym("tireur2"));
  if (!o1 && !o2) {
    del_prop(h, sym("tireur"), true);
    return false;
  }
  Alo* l = get_prop(h, sym("tireur"));
  if (!consp(l)) {
    put_prop(h, liste2(nullptr, nullptr), sym("tireur"));
    l = get_prop(h, sym("tireur"));
  }
  bool refuse = false;
  auto suivre = [&](Alo* recu, int k) {
    if (!recu || meme_ordre(recu, nieme(l, k))) return;
    equipe = k + 1;
    if (principal && nieme(l, k)) {
      refuse = true;
      return;
    }
    mettre_element(l, k, ordre_resolu(recu));
  };
  suivre(o1, 0);
  suivre(o2, 1);
  return refuse;
}

// A change of a team match's substitutions while a piste window shows it: the piste shows
// it again and its apparatus is told without scores.
void remplacement_sur_piste(FichePiste* w) {
  if (!w || !w->objet_match) return;
  suivre_remplacement_recu(*w,
                           "maj_match_tableau, remplacant different, envoi de DISP sans scores");
}

// A result entered here and not yet acknowledged by the main computer, for this table match
// or for one of the two matches that feed it (of the previous active table of the series,
// or of the table whose losers come here): the main computer's older data is skipped.
bool attend_accuse_local(Alo* t, int numero) {
  Alo* nom = get_prop(t, sym_nom());
  if (resultat_tableau_en_attente(nom, numero)) return true;
  for (Alo* source : {tableau_actif_precedent(nom), tableau_source_battus(nom)})
    for (int k : {2 * numero - 1, 2 * numero})
      if (resultat_tableau_en_attente(source, k)) return true;
  return false;
}

bool maj_match_tab(Alo* m, const ContexteMatchs& c, MatchsAppliques& r) {
  Alo* nom = get_prop(m, sym("PoulTab"));
  const std::string texte_nom = AloToTexte(nom);
  if (texte_nom.empty() || chiffres(texte_nom))
    return refuser(r, "##ET1##", "Not a tableau match: " + texte_nom), false;
  Alo* t = tableau_en_cache(sym(texte_nom.c_str()));
  if (!t) t = tableau_en_cache(nom);
  if (!t) return refuser(r, "##ET2##", "Cannot find tableau: " + texte_nom), false;
  const int taille_t = get_prop_entier(t, sym("taille"));
  if (taille_t <= 1) return refuser(r, "##ET3##", "Bad tableau size: " + texte_nom), false;
  if (!get_prop(t, sym("les_matches")))
    put_prop(t, matches_vides_tableau(taille_t), sym("les_matches"));
  const int numero = get_prop_entier(m, sym("numero"));
  const std::string libelle = texte_nom + " / " + std::to_string(numero);
  Alo* h = numero >= 1 ? nieme(get_prop(t, sym("les_matches")), numero - 1) : nullptr;
  if (!est_objet(h)) return refuser(r, "##ET4##", "Cannot find match: " + libelle), false;
  put_prop(h, IntToEnt(numero), sym("numero"));
  if (attend_accuse_local(t, numero)) return false;
  Alo* res = get_prop(h, sym("match"));
  if (!consp(res)) {
    put_prop(h, TListToListe(std::vector<Alo*>(15, nullptr)), sym("match"));
    res = get_prop(h, sym("match"));
  }
  const bool principal = !c.web_all && principal_reseau();
  if (principal && nieme(res, 4) && get_prop_entier(h, sym("bloque")) > 0) {
    // A locked match keeps its winner; sent out again under a new stamp.
    bool change = false;
    maj_match_gen_tableau_suite(t, numero, true, change, true);
    propage_resultat(t, numero, false);
    refuser(r, "##ET9##", "Match locked: " + libelle);
    return false;
  }
  r.plus_grand_tampon = std::max(r.plus_grand_tampon, tampon(m));
  FichePiste* w = fenetre_piste_de_poule(get_prop(t, sym_nom()), numero);
  if (!w) w = fenetre_piste_de_match(h);
  const bool u = c.web_all || !w;
  const bool equipes = !est_individuelle();
  Alo* classe = table_competiteurs();
  Alo* c1 = entite_de_cle(classe, get_prop(m, sym(equipes ? "equipe1" : "tireur1")));
  Alo* c2 = entite_de_cle(classe, get_prop(m, sym(equipes ? "equipe2" : "tireur2")));
  if (ouvertDuReseau() || c.web_all) {
    std::vector<const char*> champs = {"date_OED", "appels_video"};
    if (u) champs.insert(champs.end(), {"piste_no", "heure", "bloque"});
    for (const char* k : champs)
      if (get_prop(m, sym(k))) put_prop_modif(h, get_prop(m, sym(k)), sym(k));
    for (const char* k : {"arbitre", "arbitreVideo", "arbitres_assauts"})
      copier_champ_si_different(sym("arbitre"), m, sym(k), h);
    if (equipes) {
      if (!w) copier_prop(m, sym("scores"), h);
      Alo* avant = get_prop(h, sym("remplacement"));
      const bool autre = !egal_alo(avant, get_prop(m, sym("remplacement")));
      copier_prop(m, sym("remplacement"), h);
      if (autre) remplacement_sur_piste(w);
    }
    if (u) {
      mettre_element(res, 0, c1);
      mettre_element(res, 1, c2);
      copier_prop(m, sym("avant"), h);
    }
  }
  int equipe_changee = 0;
  const bool refuse = equipes && ordres_relais_recus(m, h, principal, equipe_changee);
  if (equipes && u) copier_prop(m, sym("ordre_des_matches"), h);
  bool gagnant_change = false, score_change = false;
  if (u) {
    const int sm = get_prop_entier(m, sym("statutMatch"));
    Alo* gagnant = sm == 1   ? nieme(res, 0)
                   : sm == 2 ? nieme(res, 1)
                   : sm == 3 ? static_cast<Alo*>(sym("nobody"))
                             : nullptr;
    gagnant_change = gagnant != nieme(res, 4);
    mettre_element(res, 4, gagnant);
    Alo* st1 = get_prop(m, sym("statut1"));
    Alo* st2 = get_prop(m, sym("statut2"));
    if (principal) {
      maj_statut_tireur(nieme(res, 0), st1);
      maj_statut_tireur(nieme(res, 1), st2);
    }
    Alo* v1 = hors_combat(st1) ? st1 : get_prop(m, sym("score1"));
    Alo* v2 = hors_combat(st2) ? st2 : get_prop(m, sym("score2"));
    score_change = !egal_alo(v1, nieme(res, 2)) || !egal_alo(v2, nieme(res, 3));
    mettre_element(res, 2, v1);
    mettre_element(res, 3, v2);
    mettre_element(res, 7, get_prop(m, sym("carton1")));
    mettre_element(res, 8, get_prop(m, sym("carton2")));
    mettre_element(res, 10, get_prop(m, sym("round")));
    mettre_element(res, 13, get_prop(m, sym("unAgauche")));
    mettre_element(res, 14, get_prop(m, sym("chrono")));
  }
  if (principal) {
    std::string changement;
    std::string code = "OK";
    if (equipe_changee) {
      const std::string equipe = nom_prenom_texte(nieme(res, equipe_changee - 1));
      changement += "fencers order " + equipe + " ";
      if (refuse) {
        code = "REFUSED";
        changement += "REFUSED (already done) ";
        console("WARN: " + equipe + " " + texte("refuse") + " : " + texte_maj("ordre_saisi1"));
      }
    }
    if (gagnant_change) changement += "winner ";
    if (score_change) changement += "score ";
    if (!changement.empty()) changement = " %CHANGE: " + changement + "% ";
    maj_match_gen_tableau(t, numero);
    remettre_en_cours(t);
    tableau_modifie(t, "maj_match_tab");
    propage_resultat(t, numero, false);
    noter(r, code, "Tableau: " + libelle + changement);
  }
  if (Symbole* suite = suite_du_nom_tableau(get_prop(t, sym_nom())))
    r.suites.emplace(suite->nom, get_prop(t, sym_nom()));
  return true;
}

}  // namespace

void maj_matches_avec_data(Alo* matches, const ContexteMatchs& c, MatchsAppliques& r) {
  const bool a = c.web_all || ouvertDuReseau();
  const bool poules = c.phase == "poules";
  const bool tableaux = c.phase == "tableaux" || c.phase == "termine";
  bool passe = false;
  for (Alo* l = matches; consp(l); l = cdr(l)) {
    Alo* m = car(l);
    if (!est_objet(m)) continue;
    const bool bout_de_poule = chiffres(AloToTexte(get_prop(m, sym("PoulTab"))));
    // On the main computer, the first match of the other phase is still passed on, so that
    // its refusal is journalled.
    const bool autre = !a && !passe && principal_reseau();
    if (bout_de_poule ? (a || poules) : (a || tableaux)) {
      if (bout_de_poule)
        maj_match_poule_avec_data(m, c, r);
      else
        maj_match_tab(m, c, r);
      passe = true;
    } else if (autre && poules) {
      maj_match_poule_avec_data(m, c, r);
      passe = true;
    } else if (autre && tableaux) {
      maj_match_tab(m, c, r);
      passe = true;
    }
  }
}

}  // namespace valdore
