/*
 * Searches for good assignments by repeated random attempts on a worker thread, one phase (place
 * number) at a time. Each attempt copies a base state from listes_[phase_], fills the open places
 * of that phase, repairs and scores the result, and files it in the ranked listes_[phase_ + 1],
 * which supplies the bases of the following phase. Callers go through preparer and demarrer, then
 * call tic until it stops returning en_cours, and fetch a state with prendre. verrou_ guards the
 * lists and the error text, which both threads touch.
 */
#include "referees_pistes/assignment_search.h"

#include "referees_pistes/role_balancing.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <system_error>

namespace valdore {

namespace {

struct EntreeTable {
  int ligne = -1;
  std::vector<int> pen;  // per position in the window's list; INT_MAX: not a candidate
  int meilleure = INT_MAX, egales = 0;
  // pen {7, 3, INT_MAX, 3} gives meilleure 3 and egales 2. Without any candidate egales stays 0,
  // which is how affecter_phase recognises a row it can't fill.
  void resumer() {
    meilleure = INT_MAX;
    egales = 0;
    for (int x : pen) {
      if (x < meilleure) {
        meilleure = x;
        egales = 1;
      } else if (x == meilleure && x != INT_MAX) {
        ++egales;
      }
    }
  }
};

}  // namespace

// Fills place phase - 1 greedily: the row with the lowest best penalty goes first, then the one
// with fewer equal candidates, and remaining ties are drawn. Returns the referees placed, in
// order; a row without candidates keeps its place empty.
std::vector<int> affecter_phase(const ContexteAffect& c, const Poids& p, EtatAffect& e, int phase,
                                Alea& alea) {
  std::vector<int> places;
  if (phase < 1 || phase > 4) return places;
  const size_t s = static_cast<size_t>(phase - 1);
  e.entrees.resize(c.lignes.size());
  const Compteurs k = compter_affectations(c, e);
  VueArbitres vue = vue_arbitres(c, e);
  std::vector<int> nb_a(c.lignes.size(), 0);
  auto penalite_de = [&](int ligne, size_t pos) {
    const int a = c.liste[pos];
    const LigneAffect& l = c.lignes[static_cast<size_t>(ligne)];
    const int zone = zone_par_indice(c, ligne, c.modes.poules ? 1 : l.taille / 2);
    int pen = 0;
    if (!penalite_candidat(c, p, l, e.entrees[static_cast<size_t>(ligne)],
                           vue[static_cast<size_t>(a)], a, zone, nb_a[static_cast<size_t>(ligne)],
                           k.bas_total, pen))
      return INT_MAX;
    return pen;
  };
  std::vector<EntreeTable> table;
  table.reserve(c.lignes.size());
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    const Entree& en = e.entrees[i];
    if (!en.presente || en.places[s] >= 0 || c.lignes[i].etat != a_affecter) continue;
    // Counted before penalite_de reads it and not updated later: a row leaves the table as soon as
    // it gets its one referee of the phase.
    if (p.groupes)
      for (int x : en.places)
        if (x >= 0 && c.arbitres[static_cast<size_t>(x)].groupe == 'A') ++nb_a[i];
    EntreeTable t;
    t.ligne = static_cast<int>(i);
    t.pen.resize(c.liste.size());
    for (size_t pos = 0; pos < c.liste.size(); ++pos) t.pen[pos] = penalite_de(t.ligne, pos);
    t.resumer();
    if (t.egales > 0) table.push_back(std::move(t));
  }
  std::vector<size_t> minimales;
  while (!table.empty()) {
    int mb = 1000, mt = 1000;
    for (const EntreeTable& t : table)
      if (t.meilleure < mb || (t.meilleure == mb && t.egales < mt)) {
        mb = t.meilleure;
        mt = t.egales;
      }
    minimales.clear();
    for (size_t x = 0; x < table.size(); ++x)
      if (table[x].meilleure == mb && table[x].egales == mt) minimales.push_back(x);
    size_t choix;
    // minimales is empty when every best penalty is above 1000, the starting bound; any row is
    // then drawn.
    if (!minimales.empty())
      choix = minimales[std::uniform_int_distribution<size_t>(0, minimales.size() - 1)(alea)];
    else
      choix = std::uniform_int_distribution<size_t>(0, table.size() - 1)(alea);
    EntreeTable& t = table[choix];
    // Draws among the equal candidates: with egales 3 and i 2, two matches are passed over and the
    // third is taken. Rows with egales 0 never stay in the table, so the range is valid.
    int i = std::uniform_int_distribution<int>(0, t.egales - 1)(alea);
    size_t pos = 0;
    for (size_t q = 0; q < t.pen.size(); ++q)
      if (t.pen[q] == t.meilleure && i-- == 0) {
        pos = q;
        break;
      }
    const int a = c.liste[pos];
    const int ligne = t.ligne;
    e.entrees[static_cast<size_t>(ligne)].places[s] = a;
    places.push_back(a);
    // vue must hold the new row before the penalties below are computed again, as penalite_de
    // reads it.
    inserer_cle(c, vue[static_cast<size_t>(a)], ligne);
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(choix));
    // Only the placed referee's penalties change on the other rows.
    for (size_t x = 0; x < table.size();) {
      table[x].pen[pos] = penalite_de(table[x].ligne, pos);
      table[x].resumer();
      if (table[x].egales == 0)
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(x));
      else
        ++x;
    }
  }
  return places;
}

void essai_complet(const ContexteAffect& c, const Poids& p, EtatAffect& e, int phase, Alea& alea) {
  affecter_phase(c, p, e, phase, alea);
  reparer_conflits(c, p, e, alea);
  if (phase == c.modes.nb_par_match) supprimer_conflits(c, p, e, true);
}

// Keeps liste sorted by remplissage, then qualite, both descending: (100, 80) goes between (100,
// 90) and (100, 70). Equal scores sit before the first weaker one, so duplicates are met before
// the insertion point. Beyond etats_max the last state falls out.
bool inserer_etat_classe(std::vector<EtatAffect>& liste, EtatAffect etat, int& retrouves) {
  const int F = etat.remplissage, Q = etat.qualite;
  etat.nfois = 1;
  for (size_t x = 0; x < liste.size(); ++x) {
    EtatAffect& s = liste[x];
    if (s.remplissage < F || (s.remplissage == F && s.qualite < Q)) {
      liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(x), std::move(etat));
      if (liste.size() > static_cast<size_t>(RechercheAffectation::etats_max))
        liste.resize(RechercheAffectation::etats_max);
      return false;
    }
    if (s.remplissage == F && s.qualite == Q) {
      if (s.vecteur == etat.vecteur) {
        ++retrouves;
        ++s.nfois;
        return false;
      }
      // A state that differs only in the first element and passes memes_arbitres_par_ligne is
      // dropped without being counted. The vectors differ but have equal sizes, so they aren't
      // empty and begin() + 1 is valid.
      if (s.vecteur.size() == etat.vecteur.size() &&
          std::equal(s.vecteur.begin() + 1, s.vecteur.end(), etat.vecteur.begin() + 1) &&
          memes_arbitres_par_ligne(s, etat))
        return false;
    }
  }
  if (liste.size() >= static_cast<size_t>(RechercheAffectation::etats_max)) return false;
  liste.push_back(std::move(etat));
  return true;
}

RechercheAffectation::~RechercheAffectation() {
  // The worker uses this object, so it must end first. It looks at stop_ between attempts, so the
  // wait lasts until the current one is done.
  stop_ = true;
  attendre();
}

void RechercheAffectation::attendre() {
  if (fil_.joinable()) fil_.join();
}

void RechercheAffectation::preparer(ContexteAffect contexte, const EtatAffect& depart, int phase,
                                    uint64_t graine) {
  // Lets a run still going finish, since the worker reads the context, weights and generator
  // without the lock.
  attendre();
  contexte_ = std::move(contexte);
  contexte_.modes.phase_recherche = phase;
  poids_ = lire_poids(contexte_.barres, contexte_.modes);
  alea_.seed(graine);
  phase_ = phase;
  premier_run_ = true;
  std::lock_guard<std::mutex> g(verrou_);
  for (auto& l : listes_) l.clear();
  erreur_.clear();
  EtatAffect base = depart;
  base.numero = ++numero_;
  listes_[static_cast<size_t>(phase)].push_back(std::move(base));
  essais_ = 0;
  meilleure_qualite_ = remplissage_meilleure_ = 0;
  autorise_ = phase >= 1 && phase <= 4;
  // No referee can take another row: the run ends at once.
  bool disponible = false;
  // A referee is free below the smaller of 8 and nb_heures (at least 1), all four places counted:
  // with 3 hours, two places leave him free and three don't. An empty liste stops the search as
  // well.
  for (int a : contexte_.liste) {
    int n = 0;
    for (const Entree& en : depart.entrees)
      for (int x : en.places) n += x == a ? 1 : 0;
    if (n < 8 && n < std::max(1, contexte_.nb_heures)) disponible = true;
  }
  if (!disponible) autorise_ = false;
}

bool& RechercheAffectation::echec_demarrage_essai() {
  static bool echec = false;
  return echec;
}

bool RechercheAffectation::demarrer() {
  if (en_cours_) return false;
  // Even a finished thread has to be joined: assigning to a joinable std::thread ends the program.
  attendre();
  if (echec_demarrage_essai()) {
    echec_demarrage_essai() = false;
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "worker");
  }
  retrouves_ = 0;
  stop_ = false;
  pause_ = false;
  debut_run_ = essais_;
  rang_ = 0;
  decompte_ = essais_par_base;
  premier_run_ = false;
  en_cours_ = true;
  fil_ = std::thread([this] { executer(); });
  return true;
}

void RechercheAffectation::executer() {
  try {
    while (autorise_ && !stop_) {
      if (essais_ >= debut_run_ + essais_par_run || pause_) break;
      const int essai = ++essais_;
      EtatAffect travail;
      int qb = 0, rb = rang_;
      {
        std::lock_guard<std::mutex> g(verrou_);
        const auto& bases_phase = listes_[static_cast<size_t>(phase_)];
        if (bases_phase.empty()) break;
        const size_t r = std::min(static_cast<size_t>(rang_), bases_phase.size() - 1);
        // The attempt works on its own copy, so the lock isn't held during the long computation.
        travail = bases_phase[r];
        qb = travail.qualite;
        // A base serves essais_par_base attempts, then the next of the first `bases` states takes
        // over, and after the last it starts again at 0.
        if (--decompte_ == 0) {
          ++rang_;
          if (rang_ >= std::min<int>(bases, static_cast<int>(bases_phase.size()))) rang_ = 0;
          decompte_ = essais_par_base;
        }
      }
      travail.numero = ++numero_;
      travail.noEssai = essai;
      travail.qualitePred = qb;
      travail.rangPred = rb + 1;
      essai_complet(contexte_, poids_, travail, phase_, alea_);
      const int q = evaluer_affectation(contexte_, poids_, travail, alea_);
      const int f = travail.remplissage;
      bool ajoute;
      {
        std::lock_guard<std::mutex> g(verrou_);
        ajoute = inserer_etat_classe(listes_[static_cast<size_t>(phase_ + 1)], std::move(travail),
                                     retrouves_);
      }
      if (ajoute && q > meilleure_qualite_) {
        meilleure_qualite_ = q;
        remplissage_meilleure_ = f;
      }
      // Repeats are tested only from half the run's attempts on: 6 end it with both figures at
      // 100, 11 with only the fill at 100, 25 otherwise.
      if (essais_ >= debut_run_ + essais_par_run / 2) {
        if ((remplissage_meilleure_ == 100 && meilleure_qualite_ == 100 && retrouves_ > 5) ||
            (remplissage_meilleure_ == 100 && retrouves_ > 10) || retrouves_ > 24)
          stop_ = true;
      }
    }
  } catch (const std::exception& ex) {
    // An exception leaving a thread function ends the program, so its text is kept for erreur().
    std::lock_guard<std::mutex> g(verrou_);
    erreur_ = ex.what();
  }
  en_cours_ = false;
}

std::vector<EtatAffect> RechercheAffectation::classement() const {
  std::lock_guard<std::mutex> g(verrou_);
  return listes_[static_cast<size_t>(std::min(phase_ + 1, 5))];
}

std::string RechercheAffectation::erreur() const {
  std::lock_guard<std::mutex> g(verrou_);
  return erreur_;
}

RechercheAffectation::Tic RechercheAffectation::tic(bool phase_par_phase) {
  if (en_cours_) return Tic::en_cours;
  attendre();
  phase_suivante_ = 0;
  std::vector<EtatAffect> l = classement();
  if (!l.empty()) {
    // The best state decides: after phase 1, with premier_incomplet 2 and nb_par_match 2, phase 2
    // follows. It starts by itself unless a pause or phase_par_phase holds it back; the caller
    // then uses passer_phase_suivante.
    const Compteurs k = compter_affectations(contexte_, l.front());
    const int c = k.premier_incomplet;
    if (phase_ < c && c <= contexte_.modes.nb_par_match) phase_suivante_ = c;
  }
  if (phase_suivante_ > 0 && !pause_ && !phase_par_phase) {
    passer_phase_suivante();
    return Tic::en_cours;
  }
  const bool pause = pause_;
  pause_ = false;
  if (phase_suivante_ > 0) return Tic::phase_suivante;
  return pause && essais_ < debut_run_ + essais_par_run && !stop_ ? Tic::pause : Tic::fini;
}

bool RechercheAffectation::passer_phase_suivante() {
  if (en_cours_ || phase_suivante_ <= phase_ || phase_suivante_ > 4) return false;
  {
    std::lock_guard<std::mutex> g(verrou_);
    // From phase 1 to 3 the results go from slot 2 to slot 3; from 1 to 2 both slots are the same,
    // and the copy avoids moving a vector onto itself. The slot after is emptied for the new
    // results.
    std::vector<EtatAffect> bases_suivantes = listes_[static_cast<size_t>(phase_ + 1)];
    listes_[static_cast<size_t>(phase_suivante_)] = std::move(bases_suivantes);
    if (phase_suivante_ + 1 <= 5) listes_[static_cast<size_t>(phase_suivante_ + 1)].clear();
  }
  phase_ = phase_suivante_;
  contexte_.modes.phase_recherche = phase_;
  phase_suivante_ = 0;
  return demarrer();
}

bool RechercheAffectation::prendre(size_t i, EtatAffect& sortie) {
  // Refused during a run, when an insertion could shift the rank i.
  if (en_cours_) return false;
  std::lock_guard<std::mutex> g(verrou_);
  auto& l = listes_[static_cast<size_t>(std::min(phase_ + 1, 5))];
  if (i >= l.size()) return false;
  sortie = l[i];
  return true;
}

}  // namespace valdore
