// A competition fenced on its pistes: the pools of a round and then the tables get their
// pistes and start times from the timetable, every bout is installed on its piste as the
// next one planned there, driven touch by touch by a scripted apparatus feed through the
// piste's setters and score entries, and finished with the end-of-bout button. The same
// competition fenced through the bout entry gives the same pools and tables.
#include "referees_pistes/piste_fixture.h"

#include <cstdio>

namespace valdore {
namespace {

class CompetitionSurPistes : public essai::PistesEssai {
 protected:
  // The apparatus of the piste reports the bout touch by touch up to the score s1/s2 of
  // competitors 1 and 2, with lamps, a chrono, a yellow card at the first touch, then the
  // operator presses the end-of-bout button.
  void tirer_sur_piste(FichePiste& f, int s1, int s2) {
    int a = 0, b = 0;
    int seconde = 180;
    bool carton = false;
    while (a < s1 || b < s2) {
      const bool premier = (a < s1 && (a <= b || b >= s2));
      bool change = false;
      const bool droite = premier != f.inverse;
      if (droite)
        fixer_lampe_verte(f, "1", change);
      else
        fixer_lampe_rouge(f, "1", change);
      if (!carton) {
        fixer_carton_jaune_droite(f, "1", change);
        carton = true;
      }
      seconde -= 7;
      char t[8];
      std::snprintf(t, sizeof t, "%02d:%02d", seconde / 60, seconde % 60);
      fixer_chrono(f, t, change);
      (premier ? a : b)++;
      f.score_droite = f.inverse ? b : a;
      f.score_gauche = f.inverse ? a : b;
      memoriser_etat_match(f);
      fixer_lampe_verte(f, "0", change);
      fixer_lampe_rouge(f, "0", change);
    }
    ASSERT_TRUE(commande_fenetre_piste(f, "BtnFinMatch"));
  }

  // Every piste takes its next bout until none is left; the number of bouts fenced.
  int tirer_les_pistes(const std::function<std::pair<int, int>(Alo*, Alo*)>& score) {
    int bouts = 0;
    for (int garde = 0; garde < 400; ++garde) {
      actualiser_etat();
      bool un = false;
      for (Alo* e : pistes_) {
        FichePiste* f = fiche_de_piste(e);
        if (!f->match_en_cours()) lancer_piste(e);
        if (!f->match_en_cours()) continue;
        auto [s1, s2] = score(nieme(f->liste_match, 0), nieme(f->liste_match, 1));
        tirer_sur_piste(*f, s1, s2);
        EXPECT_FALSE(f->match_en_cours());
        ++bouts;
        un = true;
      }
      if (!un) break;
    }
    return bouts;
  }

  // Pool bout: the stronger wins 5 to a score of the pair; table match: 15 to another.
  std::pair<int, int> score_poule(Alo* a, Alo* b) {
    const int p = (force_[a] + force_[b]) % 5;
    return force_[a] < force_[b] ? std::make_pair(5, p) : std::make_pair(p, 5);
  }
  std::pair<int, int> score_tableau(Alo* a, Alo* b) {
    const int p = (force_[a] + force_[b]) % 15;
    return force_[a] < force_[b] ? std::make_pair(15, p) : std::make_pair(p, 15);
  }

  // Pistes and times of the tables: A16 from 9:00 on the four pistes, every 15 minutes, the
  // largest number of pistes; the later tables an hour apart.
  void horaires_tableaux() {
    const char* heures[] = {"9:00", "10:00", "11:00", "12:00"};
    int k = 0;
    for (const char* n : {"a16", "a8", "a4", "a2"}) {
      PistesHeures ph;
      ouvrir_pistes_heures_tableau(ph, StrToSym(n));
      ph.pistes = "1-4";
      ph.heure1 = heures[k++];
      ph.intervalle = "15";
      ph.cycle = 0;
      ph.nombre = nombre_heures_propose(ph);
      ASSERT_TRUE(remplir_pistes_heures(ph, true));
      EXPECT_EQ(erreurs_grille(ph, true), "");
      ecrire_pistes_heures(ph);
    }
  }

  // The whole competition, its bouts fenced on the pistes or typed into the bout entry; the
  // state of its pools and tables.
  std::string derouler(bool sur_pistes) {
    std::vector<Alo*> t = inscrits(16);
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    ligne_tour(2);
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
    composer(2, 16);
    installer_interaction(&port_);
    // The pools: pool 1 on piste 1 and pool 2 on piste 2 at 9:00.
    PistesHeures ph;
    ouvrir_pistes_heures_poules(ph, 1, 2);
    ph.pistes = "1 2";
    ph.heure1 = "9:00";
    ph.intervalle = "1:00";
    EXPECT_TRUE(remplir_pistes_heures(ph, true));
    EXPECT_EQ(ph.lignes[0].texte, "  1  09:00  " + texte("piste") + " 1");
    EXPECT_EQ(ph.lignes[1].texte, "  2  09:00  " + texte("piste") + " 2");
    EXPECT_FALSE(verifier_manques(ph));
    ecrire_pistes_heures(ph);
    if (sur_pistes) {
      EXPECT_EQ(tirer_les_pistes([&](Alo* a, Alo* b) { return score_poule(a, b); }), 2 * 28);
    } else {
      tirer_tour(1, [&](Alo* a, Alo* b) { return score_poule(a, b); });
    }
    for (int k = 1; k <= 2; ++k)
      EXPECT_EQ(get_prop(get_poule(1, k, "essai"), StrToSym("complete")), sym_vrai());
    const std::string poules = image_poules(1);
    installer_interaction(&essai::port_scripte());
    EXPECT_TRUE(services_poules().cloturer_tour_poules(false))
        << essai::port_scripte().dernier_texte();
    essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
    EXPECT_TRUE(constituer());
    installer_interaction(&port_);
    horaires_tableaux();
    if (sur_pistes) {
      EXPECT_EQ(tirer_les_pistes([&](Alo* a, Alo* b) { return score_tableau(a, b); }), 15);
    } else {
      jouer_tout([&](Alo* a, Alo* b) {
        auto [x, y] = score_tableau(a, b);
        return std::make_pair(std::to_string(x), std::to_string(y));
      });
    }
    EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
    return poules + image_tableaux();
  }
};

TEST_F(CompetitionSurPistes, BoutsFencedOnThePistesGiveThePoolsAndTablesOfTheBoutEntry) {
  const std::string sur_pistes = derouler(true);
  // The piste of the final kept the previous match, the live state of its last bout.
  FichePiste* f = fiche_de_piste(pistes_[0]);
  EXPECT_FALSE(f->match_en_cours());
  TearDown();
  SetUp();
  const std::string par_saisie = derouler(false);
  EXPECT_EQ(sur_pistes, par_saisie);
  EXPECT_NE(sur_pistes.find("a2 termine"), std::string::npos) << sur_pistes;
}

}  // namespace
}  // namespace valdore
