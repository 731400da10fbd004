#include "network/competition_data.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_diagnostics.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "tables/general_matches.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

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

void maj_competition_avec_data(Alo* payload, const std::string& classe, ClientDonnees& client) {
  Alo* c = get_prop(payload, sym(mode_commondata() ? "mes_commondata" : "ma_competition"));
  Alo* f = get_prop(payload, sym("ma_formule"));
  if (!est_objet(c) && !est_objet(f)) return;
  tracer_si("datareceived", "data received: competition");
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
}

void maj_classe_avec_data(Alo* payload, const std::string& classe, ClientDonnees& client) {
  TFicheEntites* t = fiche_table(sym(classe.c_str()));
  if (!t) {
    if (!(classe == "equipe" && est_individuelle()))
      dvpt("maj_classe_avec_data, la classe n'a pas de fiche : " + classe);
    return;
  }
  Alo* v = get_prop(payload, sym(classe.c_str()));
  if (!v) return;
  tracer_si("datareceived", "data received: " + classe);
  if (!consp(v)) {
    dvpt("ERROR: maj_classe_avec_data, la valeur n'est pas une liste");
    return;
  }
  if (est_symbole(car(v))) {
    if (car(v) == sym("cle"))
      supprimer_entites_absentes(classe, cdr(v));
    else
      dvpt("ERROR: maj_speciale_classe_avec_data, commande inconnue " + AloToTexte(car(v)));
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
  if (plus_grand > 0) client.noter_date_classe(plus_grand, classe);
}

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
      // Another number of fencers on the sheet: the grid is made again at that size.
      if (longueur(get_prop(locale, sym("les_tir_feuille"))) != avant) {
        del_prop(locale, sym("grille"), true);
        grille_poule(locale);
      }
    } else {
      mettre_poule_cache(tour, numero, p);
    }
    if (tour == tour_courant) changees.insert(numero);
  }
}

void maj_tableaux_avec_data(Alo* payload, int64_t& plus_grand, std::set<std::string>& suites) {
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
      mettre_tableau_en_cache(t);
    }
    if (Symbole* suite = suite_du_nom_tableau(nom)) suites.insert(suite->nom);
  }
}

void maj_classements_avec_data(Alo* payload, int64_t& plus_grand) {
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

int tour_formule() {
  Symbole* phase = nullptr;
  Symbole* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  return tour;
}

}  // namespace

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
    if (classe == classe_competition()->nom || classe == "competition") {
      maj_competition_avec_data(payload, classe, client);
    } else if (classe == "poules" || classe == "tableaux") {
      maj_competition_avec_data(payload, client.classe_competition, client);
      int64_t objets = 0;
      MatchsAppliques m;
      std::set<int> poules;
      if (classe == "poules")
        maj_poules_avec_data(payload, tour_courant(), objets, poules);
      else
        maj_tableaux_avec_data(payload, objets, m.suites);
      if (objets > 0) client.noter_date_classe(objets, classe);
      maj_matches_avec_data(get_prop(payload, sym("matches")), tour_courant(), m);
      if (m.plus_grand_tampon > 0) client.noter_date_classe(m.plus_grand_tampon, "matches");
      tracer_si("datareceived", "data received: " + classe);
    } else if (classe == "classements") {
      int64_t m = 0;
      maj_classements_avec_data(payload, m);
      if (m > 0) client.noter_date_classe(m, classe);
    } else {
      maj_classe_avec_data(payload, classe, client);
    }
  } catch (...) {
    noter_exception_avalee("appliquer_texte_classe, " + classe);
  }
  liberer(payload);
}

// ---------------------------------------------------------------------------------------
// Received bouts

namespace {

void refuser(MatchsAppliques& r, const std::string& code, const std::string& message) {
  r.refus.push_back(code + " " + message);
}

bool maj_match_poule_avec_data(Alo* m, int tour, MatchsAppliques& r) {
  const std::string poul_tab = AloToTexte(get_prop(m, sym("PoulTab")));
  const int phase = get_prop_entier(m, sym("phase"));
  if (!chiffres(poul_tab)) return refuser(r, "##EP2##", "Not a poule: " + poul_tab), false;
  const int n = std::stoi(poul_tab.substr(0, 9));
  if (n == 0) return refuser(r, "##EP2##", "Wrong poule: 0"), false;
  Alo* p = poule_en_cache(phase, n);
  if (!p) return refuser(r, "##EP3##", "Cannot find poule: " + std::to_string(n)), false;
  const bool equipes = !est_individuelle();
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
  mettre_element(x, 0, get_prop(m, sym("statut1")));
  mettre_element(x, 1, get_prop(m, sym("score1")));
  mettre_element(y, 0, get_prop(m, sym("statut2")));
  mettre_element(y, 1, get_prop(m, sym("score2")));
  mettre_element(x, 3, get_prop(m, sym("carton1")));
  mettre_element(y, 3, get_prop(m, sym("carton2")));
  for (Alo* c : {x, y}) {
    mettre_element(c, 5, get_prop(m, sym("round")));
    mettre_element(c, 7, get_prop(m, sym("unAgauche")));
    mettre_element(c, 8, get_prop(m, sym("chrono")));
  }
  Alo* objet = match_gen_poule(phase, n, i + 1, j + 1);
  if (!objet) return refuser(r, "##EP7##", "Poule not ready (match): " + std::to_string(n)), false;
  copier_prop(m, sym("date_OED"), objet);
  r.plus_grand_tampon = std::max(r.plus_grand_tampon, tampon(m));
  if (phase == tour) r.poules.insert(n);
  return true;
}

bool maj_match_tab(Alo* m, MatchsAppliques& r) {
  Alo* nom = get_prop(m, sym("PoulTab"));
  const std::string texte_nom = AloToTexte(nom);
  if (texte_nom.empty() || chiffres(texte_nom))
    return refuser(r, "##ET1##", "Not a tableau match: " + texte_nom), false;
  Alo* t = tableau_en_cache(sym(texte_nom.c_str()));
  if (!t) t = tableau_en_cache(nom);
  if (!t) return refuser(r, "##ET2##", "Cannot find tableau: " + texte_nom), false;
  if (get_prop_entier(t, sym("taille")) <= 1)
    return refuser(r, "##ET3##", "Bad tableau size: " + texte_nom), false;
  const int numero = get_prop_entier(m, sym("numero"));
  Alo* h = numero >= 1 ? nieme(get_prop(t, sym("les_matches")), numero - 1) : nullptr;
  if (!est_objet(h))
    return refuser(r, "##ET4##",
                   "Cannot find match: " + texte_nom + " / " + std::to_string(numero)),
           false;
  r.plus_grand_tampon = std::max(r.plus_grand_tampon, tampon(m));
  for (const char* k :
       {"piste_no", "heure", "date_OED", "bloque", "appels_video", "avant", "ordre_des_matches"})
    if (get_prop(m, sym(k))) put_prop_modif(h, get_prop(m, sym(k)), sym(k));
  for (const char* k : {"arbitre", "arbitreVideo", "arbitres_assauts"})
    copier_champ_si_different(sym("arbitre"), m, sym(k), h);
  Alo* res = get_prop(h, sym("match"));
  if (!consp(res)) {
    put_prop(h, TListToListe(std::vector<Alo*>(15, nullptr)), sym("match"));
    res = get_prop(h, sym("match"));
  }
  const bool equipes = !est_individuelle();
  Alo* classe = table_competiteurs();
  Alo* c1 = entite_de_cle(classe, get_prop(m, sym(equipes ? "equipe1" : "tireur1")));
  Alo* c2 = entite_de_cle(classe, get_prop(m, sym(equipes ? "equipe2" : "tireur2")));
  mettre_element(res, 0, c1);
  mettre_element(res, 1, c2);
  const int sm = get_prop_entier(m, sym("statutMatch"));
  mettre_element(res, 4,
                 sm == 1   ? c1
                 : sm == 2 ? c2
                 : sm == 3 ? static_cast<Alo*>(sym("nobody"))
                           : nullptr);
  mettre_element(res, 2, get_prop(m, sym("score1")));
  mettre_element(res, 3, get_prop(m, sym("score2")));
  mettre_element(res, 7, get_prop(m, sym("carton1")));
  mettre_element(res, 8, get_prop(m, sym("carton2")));
  mettre_element(res, 10, get_prop(m, sym("round")));
  mettre_element(res, 13, get_prop(m, sym("unAgauche")));
  mettre_element(res, 14, get_prop(m, sym("chrono")));
  if (Symbole* suite = suite_du_nom_tableau(get_prop(t, sym_nom()))) r.suites.insert(suite->nom);
  return true;
}

}  // namespace

void maj_matches_avec_data(Alo* matches, int tour, MatchsAppliques& r) {
  for (Alo* l = matches; consp(l); l = cdr(l)) {
    Alo* m = car(l);
    if (!est_objet(m)) continue;
    if (chiffres(AloToTexte(get_prop(m, sym("PoulTab")))))
      maj_match_poule_avec_data(m, tour, r);
    else
      maj_match_tab(m, r);
  }
}

}  // namespace valdore
