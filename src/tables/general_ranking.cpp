/*
 * Builds the general ranking of the competition by joining the ranking of the tables, when there
 * is one, with the fencers eliminated in each pool round, and prepares ranking documents. A
 * ranking is a list of rows whose columns are status, rank, entity, the part it comes from (t or
 * p) and a withdrawal status. clasmt_gene copies the stored rows, goes from the last pool round
 * back to the first, numbers each block after the one before, completes the columns and stores the
 * result as clas_gene. The other functions number, split, check and search such rows; some of them
 * also write properties on the competitors, which the documents then print.
 */
#include "tables/general_ranking.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/competitor_status.h"
#include "entities/document_versions.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/ranking_store.h"
#include "services/document_services.h"
#include "services/pool_services.h"
#include "services/web_services.h"
#include "tables/bout_formula.h"
#include "tables/formula_access.h"
#include "tables/table_model.h"
#include "tables/table_rankings.h"
#include "tables/table_store.h"

#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

namespace valdore {

namespace {

// Set while clasmt_gene runs, so that a call reached from within the calculation returns nil at
// once instead of starting over.
bool calcul_en_cours = false;

bool hors_combat(Alo* s) {
  return s == TSYM(abandon) || s == TSYM(forfait) || s == TSYM(exclusion) || s == TSYM(a) ||
         s == TSYM(f) || s == TSYM(z) || services_poules().est_hors_combat(s);
}

// The entities of the rows (column 2), to ask whether an entity has a row there without
// going through the rows for each entity asked.
std::unordered_set<Alo*> entites_des(const std::vector<Alo*>& lignes) {
  std::unordered_set<Alo*> r;
  for (Alo* l : lignes) r.insert(nieme(l, 2));
  return r;
}

std::vector<Alo*> vecteur(Alo* l) {
  std::vector<Alo*> r;
  for (Alo* c = l; consp(c); c = cdr(c)) r.push_back(car(c));
  return r;
}

// A row list copied row by row.
std::vector<Alo*> copie_lignes(Alo* l) {
  std::vector<Alo*> r;
  for (Alo* c = l; consp(c); c = cdr(c)) r.push_back(copylist(car(c)));
  return r;
}

// Moves the rows whose rank is nil or 0 from lignes to the end of sans; the order inside both
// groups is kept.
void separer(std::vector<Alo*>& lignes, std::vector<Alo*>& sans) {
  std::vector<Alo*> avec;
  for (Alo* l : lignes) (nieme(l, 1) && nieme_entier(l, 1) != 0 ? avec : sans).push_back(l);
  lignes = avec;
}

// Wraps the vector in a temporary list for dernier_rang. The rows get an extra reference before
// that list is dropped, since dropping it would otherwise take them along.
int dernier(const std::vector<Alo*>& v) {
  Alo* l = TListToListe(v);
  incr_compte(l);
  const int r = dernier_rang(l);
  // The rows stay alive in the vector's owner.
  for (Alo* x : v) incr_compte(x);
  dereferencer(l);
  for (Alo* x : v) decr_compte(x);
  return r;
}

// Numbers the rows in place from premier. The temporary list shares its rows with v, so the new
// ranks show in v once the list is gone.
void numeroter_p(std::vector<Alo*>& v, int premier) {
  Alo* l = TListToListe(v);
  incr_compte(l);
  preparer_lignes_classement(l, premier, 'P');
  for (Alo* x : v) incr_compte(x);
  dereferencer(l);
  for (Alo* x : v) decr_compte(x);
}

}  // namespace

void preparer_lignes_classement(Alo* lignes, int premier, char mode) {
  // The position advances by one per ranked row, ties included, so the rank after a tie skips the
  // shared places.
  int position = premier;
  Alo* precedente = nullptr;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    // A rank of 0 counts as no rank. Such rows are passed over: they take no position and are not
    // compared with the next row.
    if (nieme(l, 1) && nieme_entier(l, 1) == 0) set_nieme_so(l, 1, nullptr);
    if (!nieme(l, 1)) continue;
    // Mode P saves the incoming rank in column 3 before it is replaced, so the tie test below
    // compares the ranks of the pool ranking. Incoming ranks 3, 3, 5 with equal statuses and
    // premier 9 become 9, 9, 11.
    if (mode == 'P') {
      Alo* x = l;
      set_nieme(x, 3, nieme(l, 1));
    }
    int rang = position;
    if (precedente) {
      Alo* s1 = nieme(precedente, 0);
      // Two rows tie when column 3 is equal and the statuses are equal; two different
      // out-of-combat statuses count as equal here.
      Alo* s2 = nieme(l, 0);
      if (((hors_combat(s1) && hors_combat(s2)) || egal_alo(s1, s2)) &&
          egal_alo(nieme(precedente, 3), nieme(l, 3)))
        rang = nieme_entier(precedente, 1);
    }
    // Both fourth and third become 3, as when no bout is fenced for third place: four rows without
    // ties give 1, 2, 3, 3, and the fifth still gets 5.
    if (mode == '3' && rang == 4) rang = 3;
    set_nieme_so(l, 1, IntToEnt(rang));
    precedente = l;
    ++position;
  }
}

// Replaces the caller's list by one of the ranked rows and puts the others in sans_rang. The old
// list is freed here, so other pointers to its cells must not be used afterwards.
void separer_classement(Alo*& lignes, Alo*& sans_rang) {
  std::vector<Alo*> v = vecteur(lignes), sans;
  separer(v, sans);
  // The rows are held while the old list is freed, because both new lists are built from the same
  // rows.
  for (Alo* x : v) incr_compte(x);
  for (Alo* x : sans) incr_compte(x);
  liberer(lignes);
  lignes = TListToListe(v);
  sans_rang = TListToListe(sans);
  for (Alo* x : v) decr_compte(x);
  for (Alo* x : sans) decr_compte(x);
}

void completer_classement(Alo* lignes, Alo* marque) {
  // The rules of fencing rank a fencer who withdraws during the tables at the place of his
  // round, marked as not having finished: a row of the tables carries the status with which
  // its competitor left them even when his own status was not changed.
  bool retraits_lus = false;
  std::map<Alo*, Alo*> retraits;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    tronquer(l, 5);
    // Mark t is written on each row, but p leaves rows already marked t alone, so a joined ranking
    // still shows which rows come from the tables.
    if (marque == TSYM(t) || (marque == TSYM(p) && nieme(l, 3) != TSYM(t))) set_nieme(l, 3, marque);
    Alo* statut = get_prop(nieme(l, 2), TSYM(status));
    Alo* r = nullptr;
    // The competitor's own status goes first, then an out-of-combat status in the row, and last,
    // for a row of the tables, the status with which he left them. An exclusion found only in that
    // last place is not copied.
    if (statut && statut != TSYM(normal))
      r = statut;
    else if (hors_combat(nieme(l, 0)))
      r = nieme(l, 0);
    else if (nieme(l, 3) == TSYM(t)) {
      // Read at most once per call, and only when a row gets this far.
      if (!retraits_lus) {
        retraits = sorties_par_statut_tableaux();
        retraits_lus = true;
      }
      auto it = retraits.find(nieme(l, 2));
      if (it != retraits.end() && it->second != TSYM(exclusion)) r = it->second;
    }
    set_nieme(l, 4, r);
  }
}

// Gives the last place taken, not the last rank written: ranks 1, 2, 3, 3 give 4, so the next
// block starts at 5. Rows without a rank are ignored and an empty ranking gives 0.
int dernier_rang(Alo* lignes) {
  int r = 0, precedent = -1, position = 0;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    if (!nieme(l, 1)) continue;
    const int rang = nieme_entier(l, 1);
    position = rang == precedent ? position + 1 : rang;
    precedent = rang;
    r = position;
  }
  return r;
}

// Goes through to the end, so an entity with several rows gets its last one; nil when it has none.
// The row still belongs to the list.
Alo* chercher_dans_classement(Alo* entite, Alo* lignes) {
  Alo* r = nullptr;
  for (Alo* c = lignes; consp(c); c = cdr(c))
    if (nieme(car(c), 2) == entite) r = car(c);
  return r;
}

int verifier_doubles_classement(Alo* lignes) {
  std::vector<Alo*> vus;
  int n = 0;
  std::string texte_msg;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* e = nieme(car(c), 2);
    if (!e || est_nobody(e)) continue;
    bool deja = false;
    for (Alo* v : vus)
      if (v == e) deja = true;
    if (deja) {
      // Counts the extra rows: an entity present three times adds 2. The message names the first
      // ten, shows dots for the eleventh, and the later ones are only counted.
      ++n;
      if (n <= 10) {
        Alo* a = liste1(StrToChaine(get_prop_texte(e, sym_nom())));
        texte_msg += "\r" + message("deux_fois_clas", a);
        liberer(a);
      } else if (n == 11) {
        texte_msg += "\r..........";
      }
    }
    vus.push_back(e);
  }
  if (n > 0) attention(texte_msg);
  return n;
}

void marquer_c5(Alo* lignes, Alo* lettre) {
  for (Alo* c = lignes; consp(c); c = cdr(c)) put_prop(nieme(car(c), 2), lettre, TSYM(c5));
}

// Both bounds are included, and filtre may be nil, a single status or a list of statuses. Besides
// building the list it writes properties on the entities kept, so a call changes what a later
// document prints about them.
Alo* liste_par_rangs_entre(Alo* lignes, Alo* filtre, int bas, int haut) {
  std::vector<Alo*> r;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    Alo* s = nieme(l, 0);
    if (filtre && !(consp(filtre) ? memq(s, filtre) != nullptr : egal_alo(s, filtre))) continue;
    const int rang = nieme_entier(l, 1);
    if (rang < bas || rang > haut) continue;
    Alo* e = nieme(l, 2);
    // Emptied before the row is copied, so that a medal from an earlier ranking cannot carry over.
    put_prop(e, nullptr, TSYM(medaille));
    copier_rang_medaille(l);
    // The status the row gives (a withdrawal in the tables) stands when the competitor's own
    // status says nothing.
    Alo* st = get_prop(e, TSYM(statut_clas));
    if ((!st || st == TSYM(normal)) && nieme(l, 4)) put_prop(e, nieme(l, 4), TSYM(statut_clas));
    r.push_back(e);
  }
  return TListToListe(r);
}

Alo* liste_par_rangs(Alo* lignes) { return liste_par_rangs_entre(lignes, nullptr, 0, 10000); }

// True when some round from tours down to 1 has a row for the entity whose status is neither q nor
// x. A round without a row for it, or where it has one of those two, leaves the search to the
// earlier rounds.
bool rang_fin_poules(Alo* entite, int tours) {
  for (int n = tours; n >= 1; --n) {
    Alo* l =
        chercher_dans_classement(entite, classement_stocke("claspou_fin_" + std::to_string(n)));
    if (l && nieme(l, 0) != TSYM(q) && nieme(l, 0) != TSYM(x)) return true;
  }
  return false;
}

Alo* clasmt_gene(Alo* modele) {
  Symbole *etat, *etape;
  int tour;
  etat_formule(etat, etape, tour);
  if (etat == TSYM(debut) || calcul_en_cours) return nullptr;
  calcul_en_cours = true;
  Alo* resultat = nullptr;
  try {
    maj_matchs_tires();
    if (TFicheEntites* t = fiche_table(table_competiteurs()))
      for (int i = 1; i < t->nb_lignes(); ++i) {
        // Clears what an earlier calculation left on the competitors, since the code below sets
        // such properties on some of them only.
        put_prop(t->entite(i), nullptr, TSYM(c2));
        put_prop(t->entite(i), nullptr, TSYM(statut_clas));
        put_prop(t->entite(i), nullptr, TSYM(barre));
      }
    // Documents sorted by rank draw a line under the last competitor of each part: the end
    // of the tables part (2), then the end of each round of pools (1).
    const bool avec_barres =
        modele && est_individuelle() && get_prop(modele, TSYM(ordre_select)) == TSYM(ordre_rang);
    int barre = 2;
    const int tours = nb_tours_poules();
    auto fin_tour = [](int n) {
      return get_prop_entier(bouts::tour_de_poules(n), TSYM(entites_fin));
    };
    // r is the rank the next block starts from. If round 2 of 2 ends with 32 entities, it begins
    // at 33; once the tables give rows, their last place plus one replaces it.
    int r = tours > 0 ? fin_tour(tours) + 1 : 10000;
    std::vector<Alo*> lignes;
    const bool fini = etat == TSYM(termine);
    if (nb_suites_tableaux() > 0 &&
        ((etat == TSYM(tableaux) && etape != TSYM(constitution)) || fini)) {
      init_si_besoin("clasmt_gene");
      // Works on copies because the rows are renumbered, marked and cut to five columns below,
      // while the stored ranking must stay as it is.
      lignes = copie_lignes(clasmt_tab());
      if (!lignes.empty()) r = dernier(lignes) + 1;
    } else if (nb_suites_tableaux() == 0 && fini) {
      lignes = copie_lignes(classement_stocke("clas_fin_poules"));
      if (!lignes.empty()) r = dernier(lignes) + 1;
    }
    {
      Alo* l = TListToListe(lignes);
      incr_compte(l);
      verifier_rangs_classement(l, 2, 1);
      for (Alo* x : lignes) incr_compte(x);
      dereferencer(l);
      for (Alo* x : lignes) decr_compte(x);
    }
    std::vector<Alo*> sans1, sans2;
    // Rows without a rank are set aside until the end, so that dernier and the numbering of the
    // pool rounds work on ranked rows only.
    separer(lignes, sans1);
    // While pools are being fenced the current round is left out: in round 3, rounds 2 and 1 are
    // used. In the other states the last round counts as well.
    const int considere = etat == TSYM(poules) ? tour - 1 : tours;
    // Goes from the last round to the first because those eliminated later rank higher, so each
    // round is added below the rows already there.
    for (int n = tours; n >= 1; --n) {
      if (avec_barres && !lignes.empty()) {
        // The mark goes on the competitor in the last row so far, before this round adds its own.
        // The first mark set is 2, the following ones 1.
        put_prop(nieme(lignes.back(), 2), IntToEnt(barre), TSYM(barre));
        barre = 1;
      }
      // Starts again from the rows really present, so gaps or ties in the block above are taken
      // into account.
      if (n != tours) r = lignes.empty() ? fin_tour(n) + 1 : dernier(lignes) + 1;
      if (n > considere) continue;
      Alo* fin = classement_stocke("claspou_fin_" + std::to_string(n));
      std::vector<Alo*> pris;
      const bool avant_lignes = lignes.empty();
      std::unordered_set<Alo*> deja = entites_des(lignes);
      // The unranked rows count as present too; otherwise their competitors would get a second row
      // from the pools.
      for (Alo* l : sans1) deja.insert(nieme(l, 2));
      for (Alo* c = fin; consp(c); c = cdr(c)) {
        Alo* l = car(c);
        Alo* s = nieme(l, 0);
        // This pass looks for those who went through the round (q or x) and yet have no row higher
        // up; the eliminated are handled by the second pass.
        if (s != TSYM(q) && s != TSYM(x)) continue;
        Alo* e = nieme(l, 2);
        if (deja.count(e)) continue;
        Alo* st = get_prop(e, TSYM(status));
        if (st == TSYM(exclusion)) continue;
        bool prendre = fini;
        // Before the end, only a competitor with a status other than normal is taken, and only
        // from a round that a later one has followed. In pool round 3 that means round 1, and
        // during the tables the rounds before the last.
        if (!fini && st && st != TSYM(normal))
          prendre = etat == TSYM(tableaux) ? n < tours : n < tour - 1;
        if (!prendre) continue;
        Alo* x = copylist(l);
        // With rows already above, those taken from one round share rank r: two taken at 33 both
        // get 33, and the eliminated then start at 35.
        set_nieme(x, 1, IntToEnt(r));
        put_prop(e, TSYM(p), TSYM(c5));
        pris.push_back(x);
      }
      if (avant_lignes && !pris.empty()) numeroter_p(pris, r - static_cast<int>(pris.size()));
      r += static_cast<int>(pris.size());
      lignes.insert(lignes.end(), pris.begin(), pris.end());
      std::vector<Alo*> elimines;
      for (Alo* c = fin; consp(c); c = cdr(c)) {
        Alo* l = car(c);
        Alo* s = nieme(l, 0);
        if (s != TSYM(e) && !hors_combat(s)) continue;
        Alo* x = copylist(l);
        put_prop(nieme(l, 2), TSYM(p), TSYM(c5));
        elimines.push_back(x);
      }
      // The eliminated are numbered together from r, and those with equal ranks in the round's
      // ranking stay tied.
      numeroter_p(elimines, r);
      lignes.insert(lignes.end(), elimines.begin(), elimines.end());
    }
    {
      Alo* l = TListToListe(lignes);
      incr_compte(l);
      verifier_rangs_classement(l, 2, 1);
      for (Alo* x : lignes) incr_compte(x);
      dereferencer(l);
      for (Alo* x : lignes) decr_compte(x);
    }
    separer(lignes, sans2);
    // Rows without a rank close the list, first those set aside before the pool rounds, then those
    // found after them.
    lignes.insert(lignes.end(), sans1.begin(), sans1.end());
    lignes.insert(lignes.end(), sans2.begin(), sans2.end());
    if (fini) {
      Alo* presents = entites_presentes(table_competiteurs());
      std::unordered_set<Alo*> classees = entites_des(lignes);
      for (Alo* c = presents; consp(c); c = cdr(c)) {
        Alo* e = car(c);
        Alo* st = get_prop(e, TSYM(status));
        // At the end, a competitor who is out and has no row yet is added with a nil rank, so that
        // he still appears. The long status names become the short symbols used in rows, and
        // another status is kept as it is.
        if (!hors_combat(st) || classees.count(e)) continue;
        classees.insert(e);
        lignes.push_back(liste3(st == TSYM(abandon)     ? TSYM(a)
                                : st == TSYM(forfait)   ? TSYM(f)
                                : st == TSYM(exclusion) ? TSYM(z)
                                                        : st,
                                nullptr, e));
      }
      liberer(presents);
    }
    resultat = TListToListe(lignes);
    // Must come after the numbering, because column 3 has served for the tie test until now and
    // receives its final mark here.
    completer_classement(resultat, TSYM(p));
    if (!estAuxiliaireOuDiapo()) bouts::ranger_classement("clas_gene", 100, resultat);
  } catch (const std::exception& e) {
    console(std::string("ERROR clasmt_gene | ") + e.what());
  }
  // Reached after a caught error as well, so a failed run does not block the next one. The result
  // is then nil, unless the list had already been built.
  calcul_en_cours = false;
  return resultat;
}

void convertir_attribut(Alo* entites, Alo* cle_propriete) {
  // An entity without the property keeps none (its short form is nil).
  for (Alo* c = entites; consp(c); c = cdr(c))
    if (est_objet(car(c)))
      if (Alo* v = get_prop(car(c), cle_propriete))
        put_prop(car(c), statut_court(v), cle_propriete);
}

void convertir_attributs(Alo* entites, const std::vector<Symbole*>& cles) {
  // The limit comes from vues, which has one bit per key.
  if (cles.size() > 64) erreur_alo("convertir_attributs, plus de 64 cl\xE9s", entites);
  const FiltreCles filtre(cles);
  for (Alo* c = entites; consp(c); c = cdr(c)) {
    if (!est_objet(car(c))) continue;
    // The first property of each key only, as get_prop finds it.
    uint64_t vues = 0;
    // The next property is held first: a normal status drops the property itself.
    for (Propriete *p = static_cast<Objet*>(car(c))->premiere, *suivante; p; p = suivante) {
      suivante = p->suivant;
      // A quick first sorting only: a key that passes is still searched for in cles, and skipped
      // when it is not there.
      if (!filtre.peut_etre(p->cle)) continue;
      size_t k = 0;
      while (k < cles.size() && cles[k] != p->cle) ++k;
      if (k == cles.size() || (vues >> k & 1u)) continue;
      // Marks key k as done: for the second key k is 1 and bit 1 is set, so a further property
      // with the same key on this entity is left alone.
      vues |= uint64_t{1} << k;
      if (p->valeur) put_prop(car(c), statut_court(p->valeur), p->cle);
    }
  }
}

void document_classement(Alo* modele, Alo* entites, const std::string& titre) {
  std::string type = get_prop_texte(modele, TSYM(typeClas));
  for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Remembers the type whose document failed last, from one call to the next, so that the first
  // success of that same type is noted in the journal once.
  static std::string dernier_echec;
  try {
    ServicesDocuments& docs = services_documents();
    // An empty list ends with a message, except within the composite document, where the part is
    // still produced.
    if (!entites && !docs.document_global_en_cours()) {
      information(texte("liste_vide"));
      return;
    }
    const char t = type.empty() ? ' ' : type[0];
    // The subtitle from the texts of a language (the given title for J); the name under which
    // the document keeps its versions (none for the lists of competitors and medals).
    std::string nom_version, code_fie;
    auto sous_titre_de =
        [&](const std::function<std::string(const std::string&)>& tx) -> std::string {
      if (t == 'L' || t == 'Q') return tx(est_individuelle() ? "tir_en_lice" : "equi_en_lice");
      if (t == 'J') return titre;
      if (t == 'M') return tx("medailles");
      if (t == 'G' || t == 'K') return tx("clas_gene");
      if (t == 'T' || t == 'E')
        return tx("clas_des_tab") + (t == 'E' ? " - " + tx("elimines") : "");
      return tx("clas_init_du_tab");
    };
    std::string sous_titre = sous_titre_de([](const std::string& k) { return texte(k); });
    if (t == 'G' || t == 'K') {
      nom_version = "ClasGene";
      code_fie = "FE_FIE_0011";
    } else if (t == 'T' || t == 'E') {
      nom_version = "ClasTabTous";
    } else if (t != 'L' && t != 'Q' && t != 'J' && t != 'M') {
      nom_version = "ClasIniTab";
    }
    put_prop(modele, sym_vrai(), TSYM(oter_groupe));
    // The general ranking keeps the groupe property of its entities; the other types clear it.
    if (t != 'G' && t != 'K')
      for (Alo* c = entites; consp(c); c = cdr(c)) put_prop(car(c), nullptr, TSYM(groupe));
    // In the official-rules mode, outside the composite document, the document carries its
    // version (the version dialog may pass to the next one) and its form code.
    VersionDocument version;
    if (mode_FIE() && !docs.document_global_en_cours()) {
      if (!nom_version.empty()) {
        Alo* compe = competition_courante();
        if (gerer_version_document(nom_version, compe, nom_version, sous_titre, sous_titre))
          marquer_modifiee();
        // Read after gerer_version_document, so the number and date printed are those in force
        // once it has run.
        version = lire_version_document(nom_version, compe);
      }
    } else {
      code_fie.clear();
    }
    // Added after the version step, which is given the subtitle in the first language only. Type J
    // is left out because its title comes from the caller and has no text key to look up.
    if (seconde_langue_documents() && t != 'J')
      sous_titre +=
          "|" + sous_titre_de([](const std::string& k) { return texte_seconde_langue(k); });
    // Replaces the statuses by their short forms on the entities themselves, so this lasts beyond
    // the document.
    if (get_prop(competition_courante(), TSYM(type_rep_statut)) != TSYM(abandon))
      convertir_attribut(entites, TSYM(statut_clas));
    services_poules().copier_formats_document("champs_clas_tab", "", "ordres_clas", modele);
    put_prop(modele, entites, TSYM(les_entites_a_imp));
    put_prop(modele, table_competiteurs(), TSYM(classeDeBase));
    put_prop(modele, TSYM(champs_clas_tab), TSYM(champs));
    put_prop(modele, StrToChaine(sous_titre), TSYM(le_sous_titre));
    put_prop(modele, TSYM(ordres_clas), TSYM(ordre));
    put_prop(modele, IntToEnt(version.numero), TSYM(NoVersion));
    // Without a version above 0 the date is written as the integer 0.
    put_prop(modele,
             version.numero > 0 ? static_cast<Alo*>(nouveau_decimal(version.date)) : IntToEnt(0),
             TSYM(DateVersion));
    put_prop(modele, nullptr, TSYM(legende));
    put_prop(modele, code_fie.empty() ? nullptr : StrToChaine(code_fie), TSYM(fe_fie));
    docs.document_new(modele);
    if (dernier_echec == type) {
      journal_erreur("OK: ranking doc, typeClas=" + type);
      dernier_echec.clear();
    }
  } catch (const std::exception& e) {
    erreur_console("ERROR: ranking doc, typeClas=" + type + " | " + e.what());
    dernier_echec = type;
  }
}

void calculer_clas_gene(bool republier) {
  if (estAuxiliaireOuDiapo()) return;
  // Without a model no lines are marked between the parts. The returned list is not used here; the
  // result is taken from clas_gene, where clasmt_gene stores it.
  clasmt_gene(nullptr);
  put_prop(competition_courante(), republier ? nullptr : sym_vrai(), TSYM(ModifWeb_clasfin));
  // Every page is published again, the final ranking's among them.
  if (republier) services_web().demander_republication();
}

}  // namespace valdore
