// The engine inside the program, as a new user meets it: the program started by its own
// start-up (nothing installed by the test but the answers to its dialogs), a competition
// created from a federation entry list through the File menu, its formula built by the
// wizard of the formula tab, saved to a formula file and loaded back, the pools composed
// from the competition menu, every bout stored by its code, the round closed, the tables
// constituted from the competition menu, every match stored by its code, the general
// ranking reached; the folder reopened gives the same state, as a main station and as an
// auxiliary station. And a tie at the exemption cut of the tables settled by the user.
#include "base/console.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/station_state.h"
#include "competition_state.h"
#include "entities/competition_storage.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "pools/barrage.h"
#include "pools/formula.h"
#include "pools/formula_files.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/windows/barrage_form.h"
#include "pools/windows/formula_window.h"
#include "program_start.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "shell/engine_hooks.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"
#include "tables/bout_results.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_store.h"
#include "tables/windows/tables_window.h"
#include "ui/dialog_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace valdore {
namespace {

const std::string LISTE =
    std::string(VALDORE_TEST_DATA_DIR) + "/shell/data/ffe-entrylist-EHBEN-iso8859-1-oneline.xml";

// The user in front of the dialogs: the answers the journey gives to the questions it
// expects (matched by a part of their text, in order), and for every other question the
// answer a user who accepts what is proposed gives: yes, OK, the preselected choice, the
// proposed value; a barrage keeps the first tied entities the dialog proposes. Every dialog
// is recorded.
class Utilisateur : public ServiceDialogues {
 public:
  struct Regle {
    std::string motif;  // part of the dialog's title or text ("" any dialog)
    ReponseDialogue reponse;
  };
  std::deque<Regle> regles;
  std::vector<std::string> vus;
  bool tracer = false;

  void attendre(std::string motif, ReponseDialogue r) {
    regles.push_back({std::move(motif), std::move(r)});
  }

  BoutonDialogue message(const DemandeMessage& d) override {
    noter("message: " + d.titre + " | " + d.texte);
    if (auto r = prendre(d.titre + " " + d.texte, ReponseDialogue::Genre::bouton)) return r->bouton;
    return d.defaut;
  }
  std::optional<std::string> saisir(const DemandeSaisie& d) override {
    noter("saisie: " + d.titre + " | " + d.invite);
    if (auto r = prendre(d.titre + " " + d.invite, ReponseDialogue::Genre::texte)) return r->texte;
    return d.texte_initial;
  }
  std::optional<int> choisir(const DemandeChoix& d) override {
    noter("choix: " + d.titre);
    if (auto r = prendre(d.titre, ReponseDialogue::Genre::choix)) return r->index;
    return d.preselection >= 0 ? std::optional<int>(d.preselection) : std::nullopt;
  }
  std::optional<std::string> fichier(const DemandeFichier& d) override {
    noter("fichier: " + d.titre);
    if (auto r = prendre(d.titre, ReponseDialogue::Genre::fichier)) return r->texte;
    return std::nullopt;
  }
  int montrer_fiche(Fiche& f) override {
    std::string texte = f.nom() + " " + f.legende();
    if (dynamic_cast<TFicheDialogue*>(&f) && !dialogues_affiches().empty()) {
      const DialogueAffiche& a = dialogues_affiches().back();
      texte += " " + a.titre;
      for (const std::string& l : a.lignes) texte += " " + l;
      for (const std::string& c : a.choix) texte += " [" + c + "]";
    }
    noter("fiche: " + texte);
    f.fixer_resultat_modal(resultats::aucun);
    if (auto r = prendre(texte, ReponseDialogue::Genre::fiche)) {
      if (r->action) r->action(f);
      return f.resultat_modal() ? f.resultat_modal() : resultats::annuler;
    }
    accepter(f);
    return f.resultat_modal() ? f.resultat_modal() : resultats::ok;
  }

 private:
  void noter(const std::string& t) {
    vus.push_back(t);
    if (tracer) std::fprintf(stderr, "DIALOG %s\n", t.c_str());
  }
  std::optional<ReponseDialogue> prendre(const std::string& texte, ReponseDialogue::Genre genre) {
    for (auto it = regles.begin(); it != regles.end(); ++it) {
      if (it->reponse.genre != genre) continue;
      if (!it->motif.empty() && texte.find(it->motif) == std::string::npos) continue;
      ReponseDialogue r = std::move(it->reponse);
      regles.erase(it);
      return r;
    }
    return std::nullopt;
  }
  static void accepter(Fiche& f) {
    if (auto* d = dynamic_cast<TFicheDialogue*>(&f)) {
      repondre(d->btnOUI.visible() ? resultats::oui : resultats::ok).action(f);
      return;
    }
    if (auto* b = dynamic_cast<TFicheBarrage*>(&f)) {
      // The first tied entities keep the places.
      while (b->ListBox1.nombre() > b->places) {
        b->ListBox1.cliquer_par_utilisateur(b->ListBox1.nombre() - 1);
        b->BtnOUT.cliquer();
      }
      b->btnok.cliquer();
      return;
    }
    f.fixer_resultat_modal(resultats::ok);
  }
};

// One step of the journey at a time, with the user's dialogs traced when it fails.
#define ETAPE(cond)                                                                           \
  do {                                                                                        \
    const bool ok_ = (cond);                                                                  \
    if (!ok_) {                                                                               \
      for (const std::string& v : utilisateur.vus) std::fprintf(stderr, "  %s\n", v.c_str()); \
    }                                                                                         \
    ASSERT_TRUE(ok_) << #cond;                                                                \
  } while (0)

// Every pool bout of the current round stored by its code, as the entry window stores it:
// the higher place wins 5 to a score that varies with the pool and the places.
int saisir_bouts_du_tour() {
  int n = 0;
  Alo *etat = nullptr, *sous_etat = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous_etat, tour);
  for (int p = 1; p <= nb_poules_tour_formule(tour); ++p) {
    Alo* poule = get_poule(tour, p, "parcours");
    const int places = longueur(get_prop(poule, StrToSym("les_tir_feuille")));
    for (int haute = 2; haute <= places; ++haute)
      for (int basse = 1; basse < haute; ++basse) {
        EtatSaisie s;
        s.sorte = StrToSym("matchPoule");
        s.bout = decode_match_pou_et_verifie(code_match_poule(p, haute, basse));
        if (!s.bout.valide) continue;
        s.score1 = "5";
        s.score2 = std::to_string((p + haute * basse) % 5);
        if (valider_saisie(s)) ++n;
      }
  }
  return n;
}

// Every match of the active tables that has its two competitors and no winner, stored by its
// code: the competitor of the better seed wins 15 to 10 + a varying score. The number stored.
int saisir_matches_prets() {
  int n = 0;
  for (const auto& [nom, numero] : essai::matches_prets()) {
    EtatSaisie s;
    s.sorte = StrToSym("match");
    s.match = decode_match_et_verifie(code_match(nom, numero), StrToSym("match"));
    if (!s.match.valide) continue;
    s.decide = s.match.decide;
    s.score1 = "15";
    s.score2 = std::to_string(10 + numero % 4);
    if (memoriser_match(s)) ++n;
  }
  return n;
}

// What the user does on the screen: a menu item chosen, a tab or a button clicked, through
// the Qt binding's widgets of the main window.
struct Ecran {
  TFicheAppli& fiche;
  FenetreQt fenetre{fiche};
  void menu(const std::string& nom) {
    ElementMenu* e = fiche.element_menu(nom);
    ASSERT_NE(e, nullptr) << nom;
    fenetre.synchroniser();
    QAction* a = fenetre.action_de(*e);
    ASSERT_NE(a, nullptr) << nom;
    ASSERT_TRUE(a->isEnabled()) << nom;
    a->trigger();
    QApplication::processEvents();
  }
  void clic(const Controle& c) {
    fenetre.synchroniser();
    QWidget* w = fenetre.widget_de(c);
    ASSERT_NE(w, nullptr) << c.nom();
    ASSERT_TRUE(w->isEnabled()) << c.nom();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      b->click();
    } else {
      QMouseEvent appui(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w, &appui);
      QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &relache);
    }
    QApplication::processEvents();
  }
};

std::string phase() { return essai::phase_formule(); }

// A new competition from the federation's entry list, through the File menu.
void nouvelle_competition(Utilisateur& utilisateur, Ecran& ecran) {
  utilisateur.attendre(" [", repondre_choix(3));  // the kind of new competition: from an XML file
  utilisateur.attendre("", ReponseDialogue::fichier(LISTE));
  ecran.menu("Nouvellecomptition1");
}

TEST(Parcours, TheEngineRunsAWholeCompetitionInsideTheProgram) {
  Utilisateur utilisateur;
  HorlogeManuelle horloge_manuelle;
  installer_horloge(&horloge_manuelle);
  {
    essai::ProgrammeDemarre programme;
    installer_dialogues(&utilisateur);
    TFicheAppli& fiche = *programme.fiche;
    Ecran ecran{fiche};
    fiche.montrer();

    // ---- a new competition from the federation's entry list (File menu) ----
    nouvelle_competition(utilisateur, ecran);
    ETAPE(competition_ouverte());
    const std::string dossier = repertoire_competition();
    ETAPE(!dossier.empty());
    EXPECT_EQ(nb_entites(StrToSym("tireur")), 28);

    // ---- the formula, by the wizard of the formula tab ----
    utilisateur.attendre("Type de formule", repondre_choix(1));  // a classic formula
    ASSERT_NE(fiche.onglet("formule"), nullptr);
    ecran.clic(fiche.onglet("formule")->panneau);
    ETAPE(services_poules().nb_tours_poules() == 1);
    ETAPE(services_poules().nb_suites_tableaux() >= 1);
    Tficheformule* formule = fiche_formule();
    ETAPE(formule != nullptr);

    // Saved to a formula file of the user's, then loaded back from the load page.
    const std::string series = texte_fichier_formule("parcours", "", "");
    const std::string fta = joindre_chemin(dossier_formules_perso(), "parcours.fta");
    utilisateur.attendre("", repondre_champs({"Parcours", "du moteur"}));
    utilisateur.attendre("", ReponseDialogue::fichier(fta));
    ecran.clic(formule->BtnSaveFormule);
    ETAPE(fichier_existe(fta));
    utilisateur.attendre(" [", repondre_choix(3));  // my formulas
    ecran.clic(formule->BtnChargeSuiteTab);
    ETAPE(formule->entrees.size() == 1);
    utilisateur.tracer = true;
    ecran.clic(*formule->entrees[0].go);
    ETAPE(texte_fichier_formule("parcours", "", "") == series);

    // ---- the pools, composed and closed from the pools window in the pools tab ----
    ecran.clic(fiche.onglet("poules")->panneau);
    TFichePoules& fenetre_poules = fiche_poules_fenetre();
    ETAPE(fenetre_poules.PanelToutPoules.parent() == &fiche.onglet("poules")->page);
    ecran.clic(fenetre_poules.BtnConstitution);
    ETAPE(phase() == "poules en_cours");
    ETAPE(!fenetre_poules.plateau.boites.empty());
    ETAPE(saisir_bouts_du_tour() > 0);
    horloge_manuelle.avancer(3000);
    ETAPE(fichier_existe(joindre_chemin(dossier, "etat_competition.txt")));
    ETAPE(fenetre_poules.PanelActionProposee.visible());
    ecran.clic(fenetre_poules.BtnActionProposee);
    ETAPE(phase() != "poules en_cours");

    // ---- the tables, constituted from the tables window's proposed action ----
    ecran.clic(ecran.fiche.onglet("tableaux")->panneau);
    ETAPE(fenetre_tableaux().BtnActionProposee.visible());
    ecran.clic(fenetre_tableaux().BtnActionProposee);
    for (int i = 0;
         i < 20 && phase() != "termine " + AloToTexte(nullptr) && saisir_matches_prets() > 0; ++i)
      horloge_manuelle.avancer(1000);
    ETAPE(phase().rfind("termine", 0) == 0);
    // The end of the competition is announced on the console.
    bool annoncee = false;
    for (const std::string& l : lignes_console())
      annoncee = annoncee || l.find(texte_maj("compe_finie")) != std::string::npos;
    EXPECT_TRUE(annoncee);
    horloge_manuelle.avancer(5000);
    // The main window at the end of the competition, on the offscreen screen.
    EXPECT_FALSE(essai::capturer(ecran.fenetre, "engine_journey_end").empty());
    const auto fin = essai::etat_competition();
    int poules = 0, tableaux = 0;
    for (const auto& [cle, valeur] : fin) {
      poules += cle.rfind("poule ", 0) == 0;
      tableaux += cle.rfind("tableau ", 0) == 0;
      if (getenv("PARCOURS_TRACE")) std::fprintf(stderr, "%s = %s\n", cle.c_str(), valeur.c_str());
    }
    EXPECT_EQ(poules, nb_poules_tour_formule(1));
    EXPECT_GE(poules, 4);
    EXPECT_GE(tableaux, 1);
    EXPECT_EQ(longueur(get_fic_clas("clas_gene.txt")), 28);
    // The state file that the auxiliary stations read tells the end, within 2 seconds.
    const std::string etat = essai::lire(joindre_chemin(dossier, "etat_competition.txt"));
    EXPECT_EQ(etat.rfind("(termine", 0), 0u) << etat;

    // ---- the folder reopened as a main station ----
    // A club typed a second time is merged into the first when the folder is opened.
    const int clubs = nb_entites(StrToSym("club"));
    TFicheEntites* table_clubs = fiche_table(StrToSym("club"));
    ETAPE(table_clubs != nullptr && clubs > 0);
    Alo* double_club = creer_objet();
    put_prop(double_club, StrToSym("club"), sym_classe());
    put_prop(double_club, get_prop(table_clubs->entite(1), sym_nom()), sym_nom());
    put_prop(double_club, get_prop(table_clubs->entite(1), StrToSym("ligue1")), StrToSym("ligue1"));
    put_prop(double_club, get_prop(table_clubs->entite(1), StrToSym("nation1")),
             StrToSym("nation1"));
    ajouterEntite(table_clubs, double_club, false);
    ETAPE(nb_entites(StrToSym("club")) == clubs + 1);
    ecran.menu("Fermer1");
    ETAPE(!competition_ouverte());
    // The folder keeps both rows (the merge is the opening's).
    {
      const std::string fichier_clubs = essai::lire(joindre_chemin(dossier, "club.txt"));
      int lignes = 0;
      for (size_t i = fichier_clubs.find("[classe club]"); i != std::string::npos;
           i = fichier_clubs.find("[classe club]", i + 1))
        ++lignes;
      ETAPE(lignes == clubs + 1);
    }
    utilisateur.attendre("", ReponseDialogue::fichier(dossier + nom_fichier_principal()));
    ecran.menu("OuvrirDialogue");
    ETAPE(competition_ouverte());
    EXPECT_EQ(essai::etat_competition(), fin);
    EXPECT_EQ(nb_entites(StrToSym("club")), clubs);
    // The opening shows the tab of the phase: the tables of the finished competition.
    EXPECT_EQ(fiche.donnee_courante(), "tableaux");

    // ---- and as an auxiliary station ----
    ecran.menu("Fermer1");
    ETAPE(!competition_ouverte());
    fiche.ouvrir_en_auxiliaire(dossier + nom_fichier_principal());
    ETAPE(competition_ouverte() && mode_auxiliaire());
    EXPECT_EQ(essai::etat_competition(), fin);
    EXPECT_EQ(fiche.donnee_courante(), "tableaux");
    // The results folder that this station writes into is there, numbered from 0.
    EXPECT_TRUE(dossier_existe(joindre_chemin(dossier, "resultats")));
    EXPECT_EQ(dernier_numero_resultats(), 0);
    // The auxiliary station follows the main computer's state file: the tables' progress
    // that the main computer wrote last.
    horloge_manuelle.avancer(2500);
    EXPECT_EQ(progression_recue().tableaux, lignes_progression(texte_deroulement()));
    EXPECT_FALSE(progression_recue().tableaux.empty());
    ecran.menu("Fermer1");
  }
  installer_horloge(nullptr);
}

// Two fencers first after the pools and a first table that exempts one: constituting the
// tables from the tables window asks whether to take them both. Taken, both are exempted and
// the series exempts two; declined, the barrage dialog opens, in which the user keeps one,
// and the other enters the table, second.
void egalite_aux_exemptes(bool prendre_tous) {
  Utilisateur utilisateur;
  HorlogeManuelle horloge_manuelle;
  installer_horloge(&horloge_manuelle);
  // The program's clock back however the journey ends.
  struct RemettreHorloge {
    ~RemettreHorloge() { installer_horloge(nullptr); }
  } remettre_horloge;
  {
    essai::ProgrammeDemarre programme;
    installer_dialogues(&utilisateur);
    TFicheAppli& fiche = *programme.fiche;
    Ecran ecran{fiche};
    fiche.montrer();
    nouvelle_competition(utilisateur, ecran);
    ETAPE(competition_ouverte());
    utilisateur.attendre("Type de formule", repondre_choix(1));  // a classic formula
    ecran.clic(fiche.onglet("formule")->panneau);
    ETAPE(services_poules().nb_suites_tableaux() >= 1);
    ecran.clic(fiche.onglet("poules")->panneau);
    TFichePoules& fenetre_poules = fiche_poules_fenetre();
    ecran.clic(fenetre_poules.BtnConstitution);
    ETAPE(phase() == "poules en_cours");
    ETAPE(saisir_bouts_du_tour() > 0);
    horloge_manuelle.avancer(3000);
    ecran.clic(fenetre_poules.BtnActionProposee);
    ETAPE(phase() != "poules en_cours");

    // The first two after the pools share the first place; the first series exempts one.
    Alo* fin_poules = get_fic_clas("clas_fin_poules.txt");
    ETAPE(longueur(fin_poules) >= 2);
    Alo* premier = nieme(car(fin_poules), 2);
    Alo* second = nieme(cadr(fin_poules), 2);
    Alo* ligne2 = cadr(fin_poules);
    mettre_nieme(ligne2, 1, IntToEnt(1));
    Alo* serie = suites_tableaux().front();
    put_prop(serie, IntToEnt(1), StrToSym("entites_exemptees"));
    const std::string lettre = AloToTexte(get_prop(serie, sym_nom()));

    // The user takes them both, or declines and, in the barrage dialog, keeps the second.
    Alo* args = liste1(IntToEnt(1));
    const std::string legende = message("barrage_tableau", args);
    liberer(args);
    utilisateur.attendre(texte("prend_tous_les_tir"),
                         repondre(prendre_tous ? resultats::oui : resultats::non));
    std::string tied;
    if (!prendre_tous)
      utilisateur.attendre("TFicheBarrage", ReponseDialogue::fiche([&](Fiche& f) {
                             auto& b = dynamic_cast<TFicheBarrage&>(f);
                             for (int i = 0; i < b.ListBox1.nombre(); ++i)
                               tied += b.ListBox1.texte(i) + ";";
                             for (int i = 0; i < b.ListBox1.nombre(); ++i)
                               if (b.ListBox1.objet(i) &&
                                   nieme(static_cast<Alo*>(b.ListBox1.objet(i)), 2) == premier) {
                                 b.ListBox1.cliquer_par_utilisateur(i);
                                 b.BtnOUT.cliquer();
                                 break;
                               }
                             b.btnok.cliquer();
                           }));
    ecran.clic(ecran.fiche.onglet("tableaux")->panneau);
    ETAPE(fenetre_tableaux().BtnActionProposee.visible());
    ecran.clic(fenetre_tableaux().BtnActionProposee);
    ETAPE(utilisateur.regles.empty());
    bool question_vue = false;
    for (const std::string& v : utilisateur.vus)
      question_vue = question_vue ||
                     (v.find(legende) != std::string::npos &&
                      v.find(texte("prend_tous_les_tir") + " (1 -> 2) ?") != std::string::npos);
    EXPECT_TRUE(question_vue);
    Alo* entrants = get_fic_clas("clastab_init_" + lettre + ".txt");
    ETAPE(longueur(entrants) >= 2);
    if (prendre_tous) {
      EXPECT_TRUE(tied.empty()) << "no barrage dialog";
      EXPECT_EQ(nieme(car(entrants), 0), StrToSym("x"));
      EXPECT_EQ(nieme(cadr(entrants), 0), StrToSym("x"));
      EXPECT_EQ(nieme_entier(cadr(entrants), 1), 1);
      EXPECT_EQ(nieme(caddr(entrants), 0), StrToSym("q"));
      EXPECT_EQ(get_prop_entier(serie, StrToSym("entites_exemptees")), 2);
    } else {
      EXPECT_EQ(std::count(tied.begin(), tied.end(), ';'), 2) << tied;
      // The stored entrants: the kept one exempted, the other first of the entrants, ranked 2.
      EXPECT_EQ(nieme(car(entrants), 0), StrToSym("x"));
      EXPECT_EQ(nieme(car(entrants), 2), second);
      EXPECT_EQ(nieme(cadr(entrants), 0), StrToSym("q"));
      EXPECT_EQ(nieme(cadr(entrants), 2), premier);
      EXPECT_EQ(nieme_entier(cadr(entrants), 1), 2);
      EXPECT_EQ(get_prop_entier(serie, StrToSym("entites_exemptees")), 1);
    }
    EXPECT_EQ(phase().rfind("tableaux en_cours", 0), 0u);
    ecran.menu("Fermer1");
    ETAPE(!competition_ouverte());
  }
}

TEST(Parcours, ATieAtTheExemptionCutOfTheTablesIsSettledInTheBarrage) {
  egalite_aux_exemptes(false);
}
TEST(Parcours, ATieAtTheExemptionCutOfTheTablesMayExemptBoth) { egalite_aux_exemptes(true); }

}  // namespace
}  // namespace valdore
