/*
 * Turns pools and bouts into LigneAffect rows and referee entities into indexed copies, so that
 * the assignment can work on indexes instead of objects. One of the construire_lignes functions
 * sets the mode and appends the rows, then etat_initial reads the stored referees of the rows
 * still to assign. Referees enter c.arbitres through indice_arbitre, so one entity has one index.
 * The entries of a state run parallel to c.lignes, and affecter_arbitres_aux_matches relies on
 * that to carry a state back onto the objects.
 */
#include "referees_pistes/assignment_rows.h"

#include "base/text_helpers.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "tables/piste_queries.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

namespace {

Affil affil(Alo* e) { return reinterpret_cast<Affil>(e); }

std::string nom_entite(Alo* e) { return e ? trim_espaces(AloToTexte(e)) : std::string(); }

// Minutes since midnight, so 14:30 gives 870; null or any value that isn't a Moment gives -1,
// which later tests read as having no hour.
int minutes_de(Alo* h) {
  if (auto* m = dynamic_cast<Moment*>(h)) return m->heures * 60 + m->minutes;
  return -1;
}

TripleAffil triple_de(Alo* personne) {
  return {affil(get_prop(personne, sym("nation1"))), affil(get_prop(personne, sym("ligue1"))),
          affil(get_prop(personne, sym("club1")))};
}

// One text per level is pushed for each person, an empty one included, so the three lists of a
// side stay the same length.
void ajouter_textes(LigneAffect& l, int cote, Alo* personne) {
  const char* champs[3] = {"nation1", "ligue1", "club1"};
  for (int f = 0; f < 3; ++f)
    l.affil_textes[f][static_cast<size_t>(cote)].push_back(
        nom_entite(get_prop(personne, sym(champs[f]))));
}

void lire_heure_piste(LigneAffect& l, Alo* objet) {
  l.heure = minutes_de(get_prop(objet, sym("heure")));
  l.piste = trim_espaces(get_prop_texte(objet, sym("piste_no")));
}

// The referees stored on a pool or bout: the list with its holes dropped, then the video one.
void lire_arbitres(ContexteAffect& c, Alo* objet, Entree& e) {
  // k moves on only for real objects, so holes close up: a list of a hole, A and B fills places 0
  // and 1. Referees after the third are ignored, and place 3 is kept for the video referee.
  size_t k = 0;
  Alo* v = get_prop(objet, sym("arbitre"));
  if (consp(v)) {
    for (Alo* a = v; consp(a); a = cdr(a))
      if (car(a) && est_objet(car(a)) && k < 3) e.places[k++] = indice_arbitre(c, car(a));
  } else if (v && est_objet(v)) {
    e.places[0] = indice_arbitre(c, v);
  }
  Alo* vid = get_prop(objet, sym("arbitreVideo"));
  if (consp(vid)) vid = car(vid);
  if (vid && est_objet(vid)) e.places[3] = indice_arbitre(c, vid);
}

}  // namespace

std::string texte_affiliation_personne(Alo* personne) {
  std::string t;
  const char* champs[4] = {"nation1", "nation2", "nation3", "nation4"};
  for (int k = 0; k < 4; ++k) {
    const std::string n = nom_entite(get_prop(personne, sym(champs[k])));
    if (k == 0)
      t = n.empty() ? "-" : n;
    else if (!n.empty())
      t += " " + n;
  }
  return t;
}

// Entities are compared by pointer. New ones go at the end and nothing is reordered, so indexes
// already stored in places or c.liste stay valid, while references into c.arbitres may not survive
// the push_back.
int indice_arbitre(ContexteAffect& c, Alo* entite) {
  for (size_t i = 0; i < c.arbitres.size(); ++i)
    if (c.arbitres[i].entite == entite) return static_cast<int>(i);
  ArbitreAffect a;
  a.entite = entite;
  a.nom = nom_prenom_texte(entite);
  const char* champs[3] = {"nation1", "ligue1", "club1"};
  for (int f = 0; f < 3; ++f) a.affil_courte[f] = nom_entite(get_prop(entite, sym(champs[f])));
  a.nation1 = affil(get_prop(entite, sym("nation1")));
  a.ligue1 = affil(get_prop(entite, sym("ligue1")));
  a.club1 = affil(get_prop(entite, sym("club1")));
  a.nation2 = affil(get_prop(entite, sym("nation2")));
  a.nation3 = affil(get_prop(entite, sym("nation3")));
  a.nation4 = affil(get_prop(entite, sym("nation4")));
  const std::string g = get_prop_majuscule(entite, sym("groupe"));
  a.groupe = g == "A" ? 'A' : g == "B" ? 'B' : 0;
  // quart holds either one integer or a list of them; other values in the list are dropped.
  Alo* q = get_prop(entite, sym("quart"));
  if (est_entier(q)) a.quarts.push_back(EntToInt(q));
  for (Alo* x = q; consp(x); x = cdr(x))
    if (est_entier(car(x))) a.quarts.push_back(EntToInt(car(x)));
  a.moins = get_prop_entier(entite, sym("moins"));
  c.arbitres.push_back(std::move(a));
  return static_cast<int>(c.arbitres.size()) - 1;
}

void ajouter_arbitres_presents(ContexteAffect& c) {
  Alo* l = entites_presentes(sym("arbitre"));
  for (Alo* x = l; consp(x); x = cdr(x)) {
    const int i = indice_arbitre(c, car(x));
    if (std::find(c.liste.begin(), c.liste.end(), i) == c.liste.end()) c.liste.push_back(i);
  }
  liberer_cellules(l);
}

void construire_lignes_poules(ContexteAffect& c, int tour, int premiere, int derniere,
                              bool seules_avec_heure) {
  c.modes.poules = true;
  for (int n = premiere; n <= derniere; ++n) {
    Alo* p = get_poule(tour, n, "construire_lignes");
    // A missing pool leaves no row, so a pool number can't be worked out from a row's index;
    // id_poule holds it.
    if (!p) continue;
    LigneAffect l;
    l.id_poule = n;
    lire_heure_piste(l, p);
    for (Alo* x = get_prop(p, sym("les_tir_cons")); consp(x); x = cdr(x)) {
      l.cotes[0].push_back(triple_de(car(x)));
      ajouter_textes(l, 0, car(x));
    }
    // A complete pool stays termine even without an hour; the hour filter touches only rows still
    // to assign.
    l.etat = get_prop(p, sym("complete")) ? termine : a_affecter;
    if (l.etat == a_affecter && seules_avec_heure && l.heure < 0) l.etat = hors_periode;
    l.objet = p;
    c.lignes.push_back(std::move(l));
  }
  c.calculer_heures();
}

void construire_lignes_tableaux(ContexteAffect& c, const std::vector<Alo*>& tableaux,
                                bool seules_avec_heure) {
  c.modes.poules = false;
  const char* champs[3] = {"nation1", "ligue1", "club1"};
  for (Alo* nom : tableaux) {
    Alo* t = get_tableau(nom);
    if (!t) continue;
    const int taille = get_prop_entier(t, sym("taille"));
    // The n bouts are cut into 4 quarters, 2 halves and 8 eighths: in a table of 32, bout 5 falls
    // in quart 2, demi 1 and huitieme 3. In a table of 4, q and h come to 0, and the tests below
    // store 0 instead of dividing.
    const int n = taille / 2, q = n / 4, d = n / 2, h = n / 8;
    int k = 0;
    for (Alo* m = matches_tableau(t); consp(m) && k < 512; m = cdr(m)) {
      ++k;
      Alo* mo = car(m);
      Alo* liste = get_prop(mo, sym("match"));
      LigneAffect l;
      l.tableau = AloToTexte(nom);
      l.nom_tableau = nom;
      l.phase = nom_phase_tableau(nom);
      l.numero = k;
      l.taille = taille;
      lire_heure_piste(l, mo);
      l.quart = q > 0 ? (k - 1) / q + 1 : 0;
      l.demi = d > 0 ? (k - 1) / d + 1 : 0;
      l.huitieme = h > 0 ? (k - 1) / h + 1 : 0;
      bool personne = false;
      for (int cote = 0; cote < 2; ++cote) {
        Alo* comp = nieme(liste, cote);
        if (est_nobody(comp)) personne = true;
        if (est_competiteur(comp)) {
          l.cotes[static_cast<size_t>(cote)].push_back(triple_de(comp));
          ajouter_textes(l, cote, comp);
          l.noms[static_cast<size_t>(cote)] = nom_prenom_texte(comp);
        } else if (!comp) {
          // Whoever can still reach the place: their affiliations level by level.
          for (int f = 0; f < 3; ++f) {
            // Each affiliation becomes a triple with only one level set, since the three lists are
            // gathered separately and don't tell which nation, ligue and club belong together. The
            // bout is passed zero-based.
            Alo* v = tireurs_possibles(nom, sym(champs[f]), k - 1, cote);
            for (Alo* x = v; consp(x); x = cdr(x)) {
              TripleAffil tr;
              (f == 0 ? tr.nation : f == 1 ? tr.ligue : tr.club) = affil(car(x));
              l.cotes[static_cast<size_t>(cote)].push_back(tr);
            }
            liberer_cellules(v);
          }
        }
      }
      // The winner is tested first, so a bout against nobody that already has one counts as
      // termine, not pas_de_match.
      if (nieme(liste, M_VAINQUEUR))
        l.etat = termine;
      else if (personne)
        l.etat = pas_de_match;
      else
        l.etat = seules_avec_heure && l.heure < 0 ? hors_periode : a_affecter;
      l.objet = mo;
      c.lignes.push_back(std::move(l));
    }
  }
  c.calculer_heures();
}

// Needs the rows built first. c isn't const because a stored referee not yet in the context is
// added to c.arbitres, though not to c.liste, so he keeps his place without becoming a candidate
// elsewhere.
EtatAffect etat_initial(ContexteAffect& c) {
  EtatAffect e;
  e.numero = 1;
  e.entrees.resize(c.lignes.size());
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    if (c.lignes[i].etat != a_affecter) continue;
    e.entrees[i].presente = true;
    lire_arbitres(c, c.lignes[i].objet, e.entrees[i]);
  }
  return e;
}

std::vector<std::pair<int, int>> conflits_heure_piste(const ContexteAffect& c) {
  std::vector<std::pair<int, int>> r;
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    const LigneAffect& a = c.lignes[i];
    if (a.etat != a_affecter || a.heure < 0 || a.piste.empty()) continue;
    // j starts after i, so each clash comes once, lower index first; three rows on one piste at
    // one hour give three pairs.
    for (size_t j = i + 1; j < c.lignes.size(); ++j) {
      const LigneAffect& b = c.lignes[j];
      if (b.etat == a_affecter && b.heure == a.heure && !b.piste.empty() &&
          memes_pistes(a.piste, b.piste))
        r.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
  }
  return r;
}

void affecter_arbitres_aux_matches(const ContexteAffect& c, const EtatAffect& e, bool final,
                                   bool mettre) {
  Symbole* cle = sym(final ? "arbitre" : "arbitreTMP");
  Symbole* cle_video = sym(final ? "arbitreVideo" : "arbitreVideoTMP");
  for (size_t i = 0; i < c.lignes.size() && i < e.entrees.size(); ++i) {
    const LigneAffect& l = c.lignes[i];
    if (l.etat != a_affecter || !e.entrees[i].presente || !l.objet) continue;
    const Entree& en = e.entrees[i];
    if (!mettre) {
      put_prop(l.objet, nullptr, cle);
      put_prop(l.objet, nullptr, cle_video);
      continue;
    }
    Alo* liste = nullptr;
    // cons adds at the front, so going from place 2 down to 0 keeps the order. Empty places leave
    // no trace: {4, -1, 7} is stored as two referees, which lire_arbitres reads back into places 0
    // and 1.
    for (int x = 2; x >= 0; --x) {
      const int a = en.places[static_cast<size_t>(x)];
      if (a >= 0) liste = cons(c.arbitres[static_cast<size_t>(a)].entite, liste);
    }
    put_prop(l.objet, liste, cle);
    put_prop(l.objet,
             en.places[3] >= 0 ? c.arbitres[static_cast<size_t>(en.places[3])].entite : nullptr,
             cle_video);
    if (final) {
      if (c.modes.poules) marquer_modifie(l.objet, "affecterArbitresAuxMatches");
    }
  }
  if (final && !c.modes.poules) {
    // Each table is marked once, however many of its bouts are among the rows.
    std::vector<Alo*> faits;
    for (const LigneAffect& l : c.lignes)
      if (l.nom_tableau && std::find(faits.begin(), faits.end(), l.nom_tableau) == faits.end()) {
        faits.push_back(l.nom_tableau);
        tableau_modifie(l.nom_tableau, "affecterArbitresAuxMatches");
      }
  }
}

bool& montrer_arbitres_provisoires() {
  static bool b = false;
  return b;
}

// Only references are held, so c and e must outlive the guard and keep the same rows, or the
// destructor clears other keys than were set. The flag is shared by the whole program: when guards
// are nested, the end of the inner one lowers it for the outer one too.
GardeArbitresProvisoires::GardeArbitresProvisoires(const ContexteAffect& c, const EtatAffect& e)
    : c_(c), e_(e) {
  montrer_arbitres_provisoires() = true;
  affecter_arbitres_aux_matches(c_, e_, false, true);
}

GardeArbitresProvisoires::~GardeArbitresProvisoires() {
  affecter_arbitres_aux_matches(c_, e_, false, false);
  montrer_arbitres_provisoires() = false;
}

}  // namespace valdore
