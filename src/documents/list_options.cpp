/*
 * Builds the choice lists for lists, timetables and rankings, and writes choices back as
 * properties of the model. The kind or class comes first: the selections and the pool round are
 * worked out from typeClas and classeDeBase, so these must be up to date on the model before the
 * calls. The offers also depend on the current competition, such as its phase, its round and
 * whether it is by teams. Where a function has an indice parameter, it returns there the position
 * to preselect. Some functions that return a list also write a default to the model.
 */
#include "documents/list_options.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/pool_formula_view.h"
#include "pools/round_closing.h"
#include "tables/table_model.h"

#include <algorithm>
#include <cstdlib>

namespace valdore {

namespace {

std::string titre(char genre) { return premiere_majuscule(titre_classement(genre)); }

// The plural of a key agreed with the gender of the class.
std::string pluriel_avec_classe(const std::string& cle, Alo* classe) {
  // The gender letter read from the class's own text is placed between "(" and "+)", the mark
  // handed to texte_accorde.
  const char g = lire_genre_nombre(texte_brut(AloToTexte(classe)), true).genre;
  return premiere_majuscule(texte_accorde(cle, std::string("(") + g + "+)"));
}

char lettre(Alo* v) {
  const std::string t = AloToTexte(v);
  // An empty text gives a blank, which equals none of the kind letters tested below.
  return t.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
}

}  // namespace

bool est_type_classement(const std::string& type) {
  return type == "poule_ranking" || type == "tableau_ranking" || type == "general_ranking";
}

std::vector<ChoixListe> sortes_offertes(const std::string& type) {
  std::vector<ChoixListe> r;
  if (type == "poule_ranking") {
    r.push_back({titre('I'), sym("i")});
    r.push_back({titre('X'), sym("x")});
    r.push_back({majuscules_mots(titre_classement('T')), sym("t")});
    if (etat_est("tableaux") || etat_est("termine")) r.push_back({titre('F'), sym("f")});
    const int tour = tour_courant(), tours = nb_tours_poules();
    Alo* formule = formule_courante();
    // Kind p needs a round before the last, or a last round whose formula has qual_fin_poules_sur
    // at 1. In both cases qualifies_par_poule of the current round must also be 0.
    const bool pas_dernier =
        tour < tours ||
        (tour == tours && get_prop_entier(formule, sym("qual_fin_poules_sur")) == 1);
    if (pas_dernier && get_prop_entier(tour_de_poules_no(tour), sym("qualifies_par_poule")) == 0)
      r.push_back({titre('P'), sym("p")});
  } else if (type == "tableau_ranking") {
    r.push_back({texte_maj("clas_init_des_tab"), sym("i")});
    // selections_offertes repeats this count test before it lists the tables for kind j, so the
    // two conditions must change together.
    if (nb_suites_non_naturelles() > 1)
      r.push_back(
          {premiere_majuscule(message_args("clas_init_du", {StrToChaine("...")})), sym("j")});
    r.push_back({majuscules_mots(texte("clas_des_tab")), sym("t")});
  } else if (type == "general_ranking") {
    const bool termine = etat_est("termine");
    r.push_back({texte_maj("clas_gene"), sym("g")});
    r.push_back({texte_maj("clas_gen_decale"), sym("k")});
    // q and l exclude each other: a finished competition with a single final class still gets l.
    if (termine && nb_classes_fin() > 1)
      r.push_back({titre('Q'), sym("q")});
    else
      r.push_back({texte_maj(est_par_equipes() ? "equi_en_lice" : "tir_en_lice"), sym("l")});
    if (termine) r.push_back({titre('M'), sym("m")});
  } else if (type == "list") {
    for (const char* c : {"tireur", "equipe", "arbitre", "club", "ligue", "nation", "assistant"}) {
      if (std::string(c) == "equipe" && !est_par_equipes()) continue;
      r.push_back({premiere_majuscule(texte_pluriel(c)), sym(c)});
    }
  } else if (type == "time_piste") {
    r.push_back({premiere_majuscule(texte_pluriel(AloToTexte(table_competiteurs()))),
                 table_competiteurs()});
    r.push_back({premiere_majuscule(texte_pluriel("arbitre")), sym("arbitre")});
  }
  return r;
}

int sorte_initiale(const std::vector<ChoixListe>& sortes, Alo* modele, const std::string& type) {
  Alo* v = get_prop(modele, sym(est_type_classement(type) ? "typeClas" : "classeDeBase"));
  // The ranking kinds are lower-case symbols, so the stored text is lower-cased to let a typeClas
  // of "I" find i.
  const std::string voulu = minuscules(AloToTexte(v));
  for (size_t i = 0; i < sortes.size(); ++i)
    if (AloToTexte(sortes[i].valeur) == voulu) return static_cast<int>(i);
  // choisir_selection can leave q or e in typeClas, and neither is a kind of a pool ranking.
  // Falling back to t returns to the kind that has them as selections.
  if (type == "poule_ranking" || type == "tableau_ranking")
    for (size_t i = 0; i < sortes.size(); ++i)
      if (sortes[i].valeur == sym("t")) return static_cast<int>(i);
  return sortes.empty() ? -1 : 0;
}

std::vector<ChoixListe> selections_offertes(Alo* modele, const std::string& type, int& indice) {
  std::vector<ChoixListe> r;
  indice = -1;
  Alo* classe = get_prop(modele, sym("classeDeBase"));
  const char sorte = lettre(get_prop(modele, sym("typeClas")));
  // t, q and e are one kind with three selections. The selection is kept in typeClas itself, so
  // the same letter opens this list and marks its current item.
  if (type == "poule_ranking" && (sorte == 't' || sorte == 'q' || sorte == 'e')) {
    const std::pair<const char*, const char*> items[] = {
        {"tous", "t"}, {"qualifie1", "q"}, {"elimine1", "e"}};
    for (auto [cle, v] : items) {
      if (*v == sorte) indice = static_cast<int>(r.size());
      r.push_back({pluriel_avec_classe(cle, classe ? classe : table_competiteurs()), sym(v)});
    }
  } else if (type == "tableau_ranking" && sorte == 'j' && nb_suites_non_naturelles() > 1) {
    for (Alo* nom : tableaux_actifs()) {
      if (r.size() >= 100) break;
      Alo* etat = etat_tableau(nom);
      const int taille = get_prop_entier(description_tableau_de(nom), sym("taille"));
      if (!etat || etat == sym("vide") || suite_naturelle(nom) || taille < 2 || taille > 1024)
        continue;
      // The value is just the first letter of the table's name in lower case, which
      // choisir_selection stores under nomSuite. indice is not set in this branch, so the first
      // table ends up preselected.
      r.push_back({nom_phase_tableau(nom), sym(std::string(1, lettre(nom)))});
    }
  } else if (type == "list" && classe) {
    Alo* voulu = get_prop(modele, sym("selection_select"));
    int concerne = -1, tous = -1;
    for (Alo* c = get_prop(classe, sym("selections_doc")); consp(c); c = cdr(c)) {
      Alo* s = car(c);
      // A stored tous does not count as a choice: concerne_tir is preferred when the class has it.
      // With the selections (tous concerne_tir) and tous stored, indice ends at 1.
      if (s == voulu && voulu != sym("tous")) indice = static_cast<int>(r.size());
      if (s == sym("concerne_tir") && concerne < 0) concerne = static_cast<int>(r.size());
      if (s == sym("tous") && tous < 0) tous = static_cast<int>(r.size());
      r.push_back({pluriel_avec_classe(AloToTexte(s), classe), s});
    }
    if (indice < 0) indice = concerne >= 0 ? concerne : tous;
  }
  if (indice < 0 && !r.empty()) indice = 0;
  return r;
}

void choisir_selection(Alo* modele, const std::string& type, const ChoixListe& choix) {
  // For a pool ranking this overwrites the kind, for instance t with q. Types without a branch
  // here, such as general_ranking, store nothing. put_prop takes the value before the key.
  if (type == "poule_ranking")
    put_prop(modele, choix.valeur, sym("typeClas"));
  else if (type == "tableau_ranking")
    put_prop(modele, choix.valeur, sym("nomSuite"));
  else if (type == "list")
    put_prop(modele, choix.valeur, sym("selection_select"));
}

std::vector<ChoixListe> ordres_offerts(Alo* modele, int& indice) {
  std::vector<ChoixListe> r;
  indice = -1;
  Alo* classe = get_prop(modele, sym("classeDeBase"));
  Alo* voulu = get_prop(modele, sym("ordre_select"));
  const bool ffe = est_ffe();
  for (Alo* c = classe ? get_prop(classe, sym("ordres_doc")) : nullptr; consp(c); c = cdr(c)) {
    Alo* o = car(c);
    // Orders are left out before indice is taken, so indice counts the items shown. A stored order
    // that is left out gives way to the first one.
    if (!ffe && (o == sym("ordre_CID") || o == sym("ordre_region"))) continue;
    if (o == voulu) indice = static_cast<int>(r.size());
    r.push_back({premiere_majuscule(texte_de_l_ordre(o)), o});
  }
  if (indice < 0 && !r.empty()) indice = 0;
  return r;
}

void choisir_ordre(Alo* modele, Alo* ordre) {
  put_prop(modele, ordre, sym("ordre_select"));
  put_prop(modele, nullptr, sym("saut_page"));
}

std::vector<ChoixListe> grilles_offertes(Alo* modele, int& indice) {
  std::vector<ChoixListe> r;
  // Starting at 0 makes a missing or unknown style count as grille and keeps the index valid for
  // the write below, which takes place on each call.
  indice = 0;
  Alo* voulu = get_prop(modele, sym("grille"));
  for (const char* g : {"grille", "traits_hz", "cadre", "sans_traits"}) {
    if (voulu == sym(g)) indice = static_cast<int>(r.size());
    r.push_back({texte_maj(g), sym(g)});
  }
  put_prop(modele, r[static_cast<size_t>(indice)].valeur, sym("grille"));
  return r;
}

int tour_classement_poules(Alo* modele, std::vector<int>& tours) {
  tours.clear();
  const char sorte = lettre(get_prop(modele, sym("typeClas")));
  const int a = etat_est("tableaux") || etat_est("termine") ? nb_tours_poules() : tour_courant();
  int n = a;
  if (en_phase_poules()) {
    Alo* phase = nullptr;
    Alo* etape = nullptr;
    int tour = 0;
    etat_formule(phase, etape, tour);
    // During the pool phase the round steps back by one for kinds t, q and e, and for every kind
    // while the step is constitution. In round 3, kind t gives n = 2 and the rounds 1 and 2; in
    // round 1 it gives 0 and offers none.
    if (etape == sym("constitution") || sorte == 't' || sorte == 'q' || sorte == 'e') n = a - 1;
  }
  // The highest round replaces any earlier choice at once, so a round picked from tours has to be
  // written after this call.
  put_prop(modele, IntToEnt(n), sym("tour"));
  if (n > 1 && sorte != 'p' && sorte != 'f')
    for (int i = 1; i <= n; ++i) tours.push_back(i);
  return n;
}

void fixer_premier_rang(Alo* modele, const std::string& saisi) {
  // atoi reads the leading number and ignores the rest: "5" stores 4, "3e" stores 2, and "0", "-2"
  // or a blank text store 0.
  const int n = std::atoi(trim_espaces(saisi).c_str());
  put_prop(modele, IntToEnt(std::max(0, n - 1)), sym("decalage"));
}

void stocker_cle_message(Alo* modele, const std::string& type, const std::string& cle) {
  const std::string t = trim_espaces(cle);
  // On the model message_clas is a single key, while on the competition the same property name
  // holds the list of message lines handled below.
  put_prop(modele, est_type_classement(type) && !t.empty() ? StrToSym(t) : nullptr,
           sym("message_clas"));
}

std::vector<std::string> lignes_messages_clas() {
  std::vector<std::string> r;
  for (Alo* c = get_prop(competition_courante(), sym("message_clas")); consp(c); c = cdr(c))
    r.push_back(AloToTexte(car(c)));
  return r;
}

// The whole list is replaced, so the caller must pass every line to be kept. The form
// key:first-last:message is not checked here.
void ecrire_messages_clas(const std::vector<std::string>& lignes) {
  std::vector<Alo*> l;
  for (const std::string& t : lignes)
    if (!trim_espaces(t).empty()) l.push_back(StrToChaine(trim_espaces(t)));
  put_prop(competition_courante(), TListToListe(l), sym("message_clas"));
  marquer_modifiee();
}

}  // namespace valdore
