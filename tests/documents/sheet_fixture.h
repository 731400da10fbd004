// The set-up of the tests of the competition-day sheets: a formula in its pools (round 1,
// pools of 5 touches, tables of 15), the shipped orders of bouts, pools put in the store, a
// table of 64 places seeded in the standard order from the fencers (byes for the missing
// seeds), and the texts and match codes read back from a drawn page.
#pragma once

#include "build_paths.h"
#include "document_fixture.h"
#include "documents/renderer_helpers.h"
#include "platform/printing.h"
#include "pools/bout_order.h"
#include "pools/pool_store.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace valdore::essai {

class FeuillesEssai : public DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    fixer_chemin_ordre_des_matches(std::string(VALDORE_RESOURCES_DIR) + "/OrdreMatches.txt");
    oublier_ordre_des_matches();
    formule_ = creer_objet();
    put_prop(formule_, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule_, IntToEnt(1), StrToSym("nutour"));
    put_prop(formule_, IntToEnt(5), StrToSym("nombre_touches_poules"));
    put_prop(formule_, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
    setqq(StrToSym("ma_formule"), formule_);
    // Round 1: three pools of six.
    Alo* tour = StrToAlo("{[nombre_poules 3] [entites_par_poule 6]}");
    put_prop(tour, StrToSym("tour_de_poules"), sym_classe());
    table("tour_de_poules").inserer_ligne(tour);
  }
  void TearDown() override {
    tenir_classement(nullptr);
    for (const char* f : {"formats_tireur", "formats_equipe"})
      for (const char* c :
           {"champs_feuille", "champs_match", "champs_poules", "champs_tab", "champs_rencontre"})
        for (const char* s : {"_select", "_taille", "_format"})
          put_prop(StrToSym(f), nullptr, StrToSym(std::string(c) + s));
    vider_poules();
    vider_objets_tableaux();
    oublier_ordre_des_matches();
    setqq(StrToSym("ma_formule"), nullptr);
    DocumentsEssai::TearDown();
  }

  // Pool n of round 1 holding the fencers, in the store.
  Alo* poule_de(int n, const std::vector<Alo*>& membres) {
    Alo* l = nullptr;
    for (auto it = membres.rbegin(); it != membres.rend(); ++it) l = cons(*it, l);
    Alo* p = poule(1, n, l, false, 'N', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(1, n, p);
    return p;
  }

  // A table of that name and size in the cache: with fencers, seeded in the standard order
  // (the seeds beyond them are byes, which their opponent wins).
  Alo* tableau_de(const char* nom, int taille, const std::vector<Alo*>& tireurs = {}) {
    Alo* d = StrToAlo(std::string("{[nom ") + nom + "] [taille " + std::to_string(taille) + "]}");
    Alo* t = creer_tableau(d, 1024);
    liberer(d);
    if (!tireurs.empty()) {
      const std::vector<int> graines = ordre_placement(taille);
      int m = 0;
      for (Alo* c = matches_tableau(t); consp(c); c = cdr(c), ++m) {
        Alo* l = liste_match(car(c));
        for (int s = 0; s < 2; ++s) {
          const int graine = graines[static_cast<size_t>(2 * m + s)];
          poser(l, s,
                graine <= static_cast<int>(tireurs.size())
                    ? tireurs[static_cast<size_t>(graine - 1)]
                    : static_cast<Alo*>(sym_nobody()));
        }
        if (est_nobody(nieme(l, 0))) poser(l, M_VAINQUEUR, nieme(l, 1));
        if (est_nobody(nieme(l, 1))) poser(l, M_VAINQUEUR, nieme(l, 0));
      }
    }
    mettre_tableau_en_cache(t);
    return t;
  }

  // A team competition of n teams of three (four in mixed events) with a captain.
  void equipes(bool mixte, int n = 2) {
    dictionnaire_integre(SorteCompetition::par_equipes)->installer();
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    if (mixte) put_prop(competition_, StrToSym("mixte"), StrToSym("sexe"));
    TFicheEntites& te = table("equipe");
    TFicheEntites& tt = table("tireur");
    for (int e = 1; e <= n; ++e) {
      Alo* equipe = StrToAlo("{[nom \"EQUIPE " + std::to_string(e) +
                             "\"] [presence present] [capitaine \"CAP\"]}");
      put_prop(equipe, StrToSym("equipe"), sym_classe());
      put_prop(equipe, IntToEnt(e), sym_cle());
      te.inserer_ligne(equipe);
      equipes_.push_back(equipe);
      for (int i = 1; i <= (mixte ? 4 : 3); ++i) {
        Alo* t = StrToAlo("{[nom \"MEMBRE" + std::to_string(e) + std::to_string(i) +
                          "\"] [prenom \"Ana\"] [sexe " +
                          (mixte && i > 2 ? "feminin" : "masculin") + "] [presence present]}");
        put_prop(t, StrToSym("tireur"), sym_classe());
        put_prop(t, IntToEnt(10 * e + i), sym_cle());
        put_prop(t, equipe, StrToSym("equipe"));
        tt.inserer_ligne(t);
      }
    }
  }

  // A table match (number 1) between the first two teams, held by the test.
  Alo* match_des_deux_equipes() {
    Alo* match = garder(StrToAlo("{[numero 1]}"));
    Alo* l = StrToAlo("(nil nil nil nil nil 1 2)");
    poser(l, 0, equipes_[0]);
    poser(l, 1, equipes_[1]);
    put_prop(match, l, StrToSym("match"));
    return match;
  }
  // The team-match sheet model of that match of table a2 (rows set).
  static Alo* feuille_rencontre(Alo* match) {
    Alo* feuille = StrToAlo("{[type team_sheets] [classedebase equipe] [champs champs_rencontre]}");
    put_prop(feuille, liste1(liste3(StrToSym("a2"), match, StrToChaine("A1"))),
             StrToSym("les_entites_a_imp"));
    return feuille;
  }

  // The pairs of a published order "1-4 2-3 ..." as numbers.
  static std::vector<int> paires(const std::string& texte) {
    std::vector<int> r;
    std::regex re("(\\d+)-(\\d+)");
    for (std::sregex_iterator it(texte.begin(), texte.end(), re), fin; it != fin; ++it) {
      r.push_back(std::stoi((*it)[1]));
      r.push_back(std::stoi((*it)[2]));
    }
    return r;
  }

  // The standard orders of the rules' table (N -> order).
  static std::map<int, std::string> ordres_publies() {
    std::ifstream f(std::string(VALDORE_TEST_DATA_DIR) + "/documents/data/bout-orders.md");
    std::map<int, std::string> r;
    std::string ligne;
    std::regex re("^\\| (\\d+) \\| ([0-9 -]+) \\|$");
    std::smatch m;
    while (std::getline(f, ligne))
      if (std::regex_match(ligne, m, re)) r[std::stoi(m[1])] = m[2];
    return r;
  }

  // The ranking the scrolling zone shows (held by the engine).
  static void tenir_classement(Alo* lignes) {
    MoteurDocument& d = moteur_documents();
    if (lignes) incr_compte(lignes);
    dereferencer_protege(d.entites_mesurees_clas);
    d.entites_mesurees_clas = lignes;
  }

  static bool contient_texte(const CanevasEnregistreur& c, const std::string& morceau) {
    for (const std::string& t : c.textes())
      if (t.find(morceau) != std::string::npos) return true;
    return false;
  }

  Alo* formule_ = nullptr;
  std::vector<Alo*> equipes_;
};

}  // namespace valdore::essai
