// The piste table's menu commands of the running pistes: the default automatic next-match
// mode, HELLO to the selected piste, "lancer 1/s", and the apparatus simulation on every
// piste.
#include "referees_pistes/piste_table_menus.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/entity_table.h"
#include "entities/piste_window.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/piste_substitutes.h"
#include "services/apparatus_link.h"

#include <algorithm>
#include <optional>

namespace valdore {

namespace {

Symbole* cle(const char* n) { return StrToSym(n); }

struct Simulation {
  bool en_cours = false;
  int64_t debut = 0;
};
Simulation& simulation() {
  static Simulation s;
  return s;
}

}  // namespace

bool simulation_en_cours() { return simulation().en_cours; }

bool choisir_match_suivant_auto() {
  const bool sans_next = match_suivant_quand_auto_option() == cle("automatiqueSansNext");
  const std::optional<int> c = choix_parmi(texte_maj("Matchsuivantauto_defaut"),
                                           {texte_maj("Matchsuivantautomatique"), texte_maj("Matchsuivantautosansnext")},
                                           sans_next ? 1 : 0);
  if (!c) return false;
  fixer_option("MatchSuivantQuandAuto_defaut", cle(*c == 1 ? "automatiqueSansNext" : "Automatique"));
  enregistrer_options();
  return true;
}

bool lancer_simulation_pistes(TFicheEntites& t) {
  LiaisonAppareils& l = liaison_appareils();
  // An auxiliary station keeps the results the main computer has not acknowledged.
  if (mode_auxiliaire() && l.nb_resultats_non_acquittes() > 0) {
    attention(texte("simu_refusee_non_acquittes"));
    return false;
  }
  int tempo = 10, pourcentage = 50;
  bool ok = false;
  lire_deux_entiers(texte_maj("lance_simu_pistes") + "\r" + "Tempo en 1/10s de la simulation",
                    "Pourcentage de scores modifi\xE9" "s", tempo, pourcentage, ok);
  if (!ok || tempo <= 0) return false;
  pourcentage = std::clamp(pourcentage, 1, 100);
  l.fixer_pourcentage_simulation(pourcentage);
  l.vider_resultats_non_acquittes();
  l.raz_compteurs_simulation();
  connecter_lignes_pistes(t, 1, t.nb_lignes() - 1, 'o');
  for (int k = 1; k < t.nb_lignes(); ++k) {
    Alo* e = t.entite(k);
    if (!e) continue;
    lancer_piste(e);
    const std::string ip = get_prop_texte(e, cle("Ip"));
    if (!ip.empty())
      l.lancer_simulation_piste(get_prop_texte(e, cle("piste")), ip, get_prop_entier(e, cle("port")), tempo,
                                static_cast<int>(SourceHasard::commune().entier(100)));
  }
  simulation().en_cours = true;
  simulation().debut = horloge().millisecondes();
  for (FichePiste* f : fiches_pistes())
    if (f->vue()) f->vue()->cacher();
  return true;
}

void arreter_simulation_pistes() {
  if (!simulation().en_cours) return;
  LiaisonAppareils& l = liaison_appareils();
  for (FichePiste* f : fiches_pistes()) l.arreter_simulation_piste(f->nom);
  simulation().en_cours = false;
  const long n = l.messages_simules();
  const long secondes = static_cast<long>((horloge().millisecondes() - simulation().debut) / 1000);
  std::string m = "End of simulation, sent messages: " + std::to_string(n) + "\r\nduration: " +
                  std::to_string(secondes) + "s ";
  if (secondes > 0) m += " rate: " + std::to_string(n / secondes) + " messages per second";
  information(m);
}

bool commande_menu_table_pistes(TFicheEntites& t, const std::string& nom, int premiere, int derniere) {
  if (nom == "Nextmatchautodefaut1") {
    choisir_match_suivant_auto();
    const std::string defaut = match_suivant_quand_auto_option()->nom;
    for (FichePiste* f : fiches_pistes()) {
      if (get_prop_texte(f->entite, cle("Ip")).empty()) continue;
      if (f->mode_suivant != "Manuel") f->mode_suivant = defaut;
    }
    return true;
  }
  if (nom == "MenuHello") {
    if (premiere != derniere || premiere < 1) return true;
    Alo* e = t.entite(premiere);
    FichePiste* f = fiche_de_piste(e);
    if (!f) return true;
    put_prop(e, nullptr, cle("etatAPP"));
    liaison_appareils().envoyer_hello(f->nom, get_prop_texte(e, cle("Ip")), get_prop_entier(e, cle("port")));
    f->heure_hello = horloge().millisecondes();
    return true;
  }
  // The debug switches and the manual substitutes, each item checked while its switch is on.
  bool* commutateur = nom == "WarningPiste1"       ? &traces_pistes().avertissements
                      : nom == "LogCyrano1"        ? &traces_pistes().log_cyrano
                      : nom == "TraceCyrano1"      ? &traces_pistes().trace_cyrano
                      : nom == "LogHello1"         ? &traces_pistes().hello
                      : nom == "RemplacantManuel1" ? &remplacant_manuel()
                                                   : nullptr;
  if (commutateur) {
    *commutateur = !*commutateur;
    if (CommandesPiste* c = commandes_piste(t))
      if (ElementMenu* el = c->element(nom)) el->fixer_coche(*commutateur);
    return true;
  }
  if (nom == "Check1par_s") {
    planning_pistes().un_par_seconde = !planning_pistes().un_par_seconde;
    return true;
  }
  if (nom == "lancerSimuToutes") {
    lancer_simulation_pistes(t);
    return true;
  }
  if (nom == "ArreterSimulation1" || nom == "ArreterSimuAppareils") {
    arreter_simulation_pistes();
    return true;
  }
  return false;
}

}  // namespace valdore
