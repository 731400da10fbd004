// The piste table's menu commands of the running pistes: the default automatic next-match
// mode, HELLO to the selected piste, "lancer 1/s", and the apparatus simulation on every
// piste.
#include "referees_pistes/piste_table_menus.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/entity_table.h"
#include "entities/row_operations.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/colours_fonts.h"
#include "platform/random_source.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/piste_status.h"
#include "referees_pistes/piste_substitutes.h"
#include "referees_pistes/piste_table_view.h"
#include "services/apparatus_link.h"
#include "services/network_services.h"

#include <algorithm>
#include <optional>

namespace valdore {

namespace {

// The state of the simulation run; debut is in clock milliseconds and serves to compute the
// duration given at the end.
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

// The box opens on the mode in force, and cancelling it leaves the option as it was.
bool choisir_match_suivant_auto() {
  const bool sans_next = match_suivant_quand_auto_option() == sym("automatiqueSansNext");
  const std::optional<int> c =
      choix_parmi(texte_maj("Matchsuivantauto_defaut"),
                  {texte_maj("Matchsuivantautomatique"), texte_maj("Matchsuivantautosansnext")},
                  sans_next ? 1 : 0);
  if (!c) return false;
  fixer_option("MatchSuivantQuandAuto_defaut",
               sym(*c == 1 ? "automatiqueSansNext" : "Automatique"));
  enregistrer_options();
  return true;
}

// The refusal and the dialog come before any change, so a false result leaves the counters, the
// waiting results and the pistes as they were.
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
                    "Pourcentage de scores modifi\xE9"
                    "s",
                    tempo, pourcentage, ok);
  if (!ok || tempo <= 0) return false;
  // The percentage is brought into 1 to 100, so 0 becomes 1 and 250 becomes 100, whereas a tempo
  // of zero or less has already ended the command.
  pourcentage = std::clamp(pourcentage, 1, 100);
  l.fixer_pourcentage_simulation(pourcentage);
  // On an auxiliary station the test at the top has found no result waiting; any other station
  // drops here those it may still hold.
  l.vider_resultats_non_acquittes();
  l.raz_compteurs_simulation();
  connecter_lignes_pistes(t, 1, t.nb_lignes() - 1, 'o');
  for (int k = 1; k < t.nb_lignes(); ++k) {
    Alo* e = t.entite(k);
    if (!e) continue;
    // Each row with an entity has its piste started, but only those with an IP get a simulated
    // apparatus, each with its own random draw.
    lancer_piste(e);
    const std::string ip = get_prop_texte(e, sym("Ip"));
    if (!ip.empty())
      l.lancer_simulation_piste(get_prop_texte(e, sym("piste")), ip,
                                get_prop_entier(e, sym("port")), tempo,
                                static_cast<int>(SourceHasard::commune().entier(100)));
  }
  simulation().en_cours = true;
  simulation().debut = horloge().millisecondes();
  // The table may have no window attached; the simulation then runs without its stop button.
  if (VueTablePistes* c = vue_table_pistes(t)) c->montrer_arret_simulation(true);
  for (FichePiste* f : fiches_pistes())
    if (f->vue()) f->vue()->cacher();
  return true;
}

// Does nothing when no simulation runs, so both stop commands may be given twice without a second
// report.
void arreter_simulation_pistes() {
  if (!simulation().en_cours) return;
  LiaisonAppareils& l = liaison_appareils();
  for (FichePiste* f : fiches_pistes()) l.arreter_simulation_piste(f->nom);
  // The start time is kept when the flag falls, since the duration below still needs it.
  simulation().en_cours = false;
  if (TFicheEntites* t = table_pistes())
    if (VueTablePistes* c = vue_table_pistes(*t)) c->montrer_arret_simulation(false);
  const long n = l.messages_simules();
  const long secondes = static_cast<long>((horloge().millisecondes() - simulation().debut) / 1000);
  std::string m = "End of simulation, sent messages: " + std::to_string(n) +
                  "\r\nduration: " + std::to_string(secondes) + "s ";
  // Whole seconds are used, and a run shorter than one second gives no rate, which avoids dividing
  // by zero. For example, 1500 messages in 60.8 s count as 60 s and 25 messages per second.
  if (secondes > 0) m += " rate: " + std::to_string(n / secondes) + " messages per second";
  information(m);
}

// True means that the name belongs to this menu, even if the command was refused, cancelled or had
// nothing to act on.
bool commande_menu_table_pistes(TFicheEntites& t, const std::string& nom, int premiere,
                                int derniere) {
  if (nom == "Nextmatchautodefaut1") {
    choisir_match_suivant_auto();
    const std::string defaut = match_suivant_quand_auto_option()->nom;
    for (FichePiste* f : fiches_pistes()) {
      // Pistes without an IP keep their mode, and so do those set to Manuel: the new default only
      // replaces another automatic mode.
      if (get_prop_texte(f->entite, sym("Ip")).empty()) continue;
      if (f->mode_suivant != "Manuel") f->mode_suivant = defaut;
    }
    return true;
  }
  if (nom == "MenuHello") {
    // HELLO goes to a single piste, so a range of rows or the row 0 ends the command quietly.
    if (premiere != derniere || premiere < 1) return true;
    Alo* e = t.entite(premiere);
    FichePiste* f = fiche_de_piste(e);
    if (!f) return true;
    // The previous apparatus state is cleared before sending, so that it cannot be taken for the
    // answer to this HELLO.
    put_prop(e, nullptr, sym("etatAPP"));
    liaison_appareils().envoyer_hello(f->nom, get_prop_texte(e, sym("Ip")),
                                      get_prop_entier(e, sym("port")));
    f->heure_hello = horloge().millisecondes();
    return true;
  }
  // The debug switches and the manual substitutes, each item checked while its switch is on.
  bool* commutateur = nom == "WarningPiste1"         ? &traces_pistes().avertissements
                      : nom == "LogCyrano1"          ? &traces_pistes().log_cyrano
                      : nom == "TraceCyrano1"        ? &traces_pistes().trace_cyrano
                      : nom == "LogHello1"           ? &traces_pistes().hello
                      : nom == "RemplacantManuel1"   ? &remplacant_manuel()
                      : nom == "SupprimerDoublons1"  ? &traces_pistes().doublons
                      : nom == "AvecClubsSurLumora1" ? &traces_pistes().clubs_lumora
                      : nom == "ChecksumLumora1"     ? &traces_pistes().checksum_lumora
                      : nom == "LogLumora1"          ? &traces_pistes().log_lumora
                      : nom == "TraceLumora1"        ? &traces_pistes().trace_lumora
                      : nom == "CyrillictoLatin1"    ? &traces_pistes().cyrillique
                                                     : nullptr;
  // The pointer is null for a name that is no switch, and the search then goes on below. For a
  // switch, the value is flipped first so that the menu item shows the new one.
  if (commutateur) {
    *commutateur = !*commutateur;
    if (VueTablePistes* c = vue_table_pistes(t)) c->cocher_element(nom, *commutateur);
    if (commutateur == &traces_pistes().cyrillique) {
      // The names go to the apparatus again; the switch is kept with the competition.
      for (FichePiste* f : fiches_pistes())
        if (f->match_en_cours()) afficher_match_piste(*f, false);
      // Off is stored as nil and on as the symbol vrai, the form that afficher_protocole_cyrano
      // compares with when it reads the switch back.
      put_prop(competition_courante(), *commutateur ? sym("vrai") : nullptr,
               sym("CyrillictoLatin"));
      marquer_modifiee();
    }
    return true;
  }
  if (nom == "MettreMarquedanslog1") {
    // The mark is written before the text is asked for, so it stands in the log at the moment of
    // the command and stays there if the box is cancelled.
    console_log(std::string(10, '\xA7') + " marque utilisateur");
    std::string texte_log, vide;
    bool ok = false;
    lire_champs_gen("string", "", "Texte \xE0 mettre dans le fichier log", ok, texte_log, vide, "",
                    500);
    if (ok) console_log("\xA7\xA7 : " + texte_log);
    return true;
  }
  if (nom == "esterconflitsdenoIPetdepistes1") {
    diffuser_askipconfig(true);
    return true;
  }
  if (nom == "Modeenvoi1") {
    if (!liaison_appareils().montrer_mode_envoi())
      information(texte("partie_pas_encore_disponible"));
    return true;
  }
  if (nom == "Check1par_s") {
    planning_pistes().un_par_seconde = !planning_pistes().un_par_seconde;
    return true;
  }
  if (nom == "lancerSimuToutes") {
    // The result is not passed on: a refused or cancelled start is still a handled command.
    lancer_simulation_pistes(t);
    return true;
  }
  if (nom == "ArreterSimulation1" || nom == "ArreterSimuAppareils") {
    arreter_simulation_pistes();
    return true;
  }
  return false;
}

namespace {

// The protocol version in force, shared by the functions below; empty means that the option has
// not been read yet.
std::string& version_lue() {
  static std::string v;
  return v;
}
// How fencers are identified, 0 by key and 1 by id; it starts at 0 and is not written to the
// options here.
int& indice_identifiant() {
  static int i = 0;
  return i;
}

// Checks and shows the items of the piste table's menu as the switches and the station are.
void preparer_menu_pistes(VueTablePistes& c) {
  const TracesPistes& tr = traces_pistes();
  const std::pair<const char*, bool> coches[] = {
      {"WarningPiste1", tr.avertissements},       {"LogCyrano1", tr.log_cyrano},
      {"TraceCyrano1", tr.trace_cyrano},          {"LogHello1", tr.hello},
      {"RemplacantManuel1", remplacant_manuel()}, {"SupprimerDoublons1", tr.doublons},
      {"CyrillictoLatin1", tr.cyrillique},        {"AvecClubsSurLumora1", tr.clubs_lumora},
      {"ChecksumLumora1", tr.checksum_lumora},    {"LogLumora1", tr.log_lumora},
      {"TraceLumora1", tr.trace_lumora},
  };
  // The marks are set again at each opening of the menu because a switch can change without its
  // item, as the Cyrillic one does in afficher_protocole_cyrano.
  for (const auto& [nom, oui] : coches) c.cocher_element(nom, oui);
  auto visible = [&](const char* nom, bool oui) { c.montrer_element(nom, oui); };
  visible("RemplacantManuel1", !est_individuelle());
  // The HELLO switch is offered only while a Cyrano log or trace is on; the mark in the log needs
  // any one of the four Cyrano or Lumora ones.
  visible("LogHello1", tr.log_cyrano || tr.trace_cyrano);
  visible("MettreMarquedanslog1",
          tr.log_cyrano || tr.trace_cyrano || tr.log_lumora || tr.trace_lumora);
  visible("Modeenvoi1", mode_auxiliaire() && !ouvertDuReseau());
}

}  // namespace

// After the first call the option is not read again, so a change of version has to go through
// fixer_version_cyrano. The reference returned follows such a change; take a copy to keep the old
// value.
const std::string& version_cyrano() {
  std::string& v = version_lue();
  if (v.empty()) v = option_texte("versionCyrano") == "1.1" ? "1.1" : "1.0";
  return v;
}

// The network side and the Cyrillic switch are set before the window is looked for, so both are up
// to date even when no window is attached.
void afficher_protocole_cyrano() {
  const std::string& v = version_cyrano();
  services_reseau().choisir_version_protocole(v);
  // Opening a competition (which makes the piste table) brings back its Cyrillic switch.
  if (Alo* compe = competition_courante())
    traces_pistes().cyrillique = get_prop(compe, sym("CyrillictoLatin")) == sym("vrai");
  TFicheEntites* t = table_pistes();
  VueTablePistes* c = t ? vue_table_pistes(*t) : nullptr;
  if (!c) return;
  if (v == "1.0")
    c->afficher_protocole("Cyrano 1.0", couleur_rvb(0x00, 0xFF, 0xFF));
  else if (v == "1.1")
    c->afficher_protocole("Cyrano 1.1 (P-card)", couleur_rvb(0xFF, 0xFF, 0x00));
  else
    c->afficher_protocole("No protocol", couleur_rvb(0xC0, 0xC0, 0xC0));
}

// The version is put in force before the options are saved and the panel redrawn, since both work
// from the new value. A cancelled box changes nothing.
void choisir_protocole_cyrano() {
  const std::optional<int> c =
      choix_parmi("&Protocol choice", {"Cyrano 1.0", "New Cyrano 1.1 with P-card"},
                  version_cyrano() == "1.1" ? 1 : 0);
  if (!c) return;
  fixer_version_cyrano(*c == 1 ? "1.1" : "1.0");
  enregistrer_options();
  afficher_protocole_cyrano();
}

// The value in memory and the option change together, otherwise version_cyrano would go on giving
// the old one. Saving the options is left to the caller.
void fixer_version_cyrano(const std::string& version) {
  version_lue() = version == "1.1" ? "1.1" : "1.0";
  fixer_option_texte("versionCyrano", version_lue());
}

int identifiant_tireurs() { return indice_identifiant(); }
// An index other than 1 falls back to the key, including the -1 that a list without a choice
// usually gives.
void fixer_identifiant_tireurs(int indice) { indice_identifiant() = indice == 1 ? 1 : 0; }

// This can modify the fencer: with the id choice, a missing id is filled from the key and stored.
// Later calls return that stored id, even if the key has been replaced meanwhile.
Alo* identifiant_tireur(Alo* tireur) {
  if (!tireur) return nullptr;
  if (identifiant_tireurs() != 1) return get_prop(tireur, sym_cle());
  Alo* id = get_prop(tireur, sym("id"));
  if (!id) {
    id = get_prop(tireur, sym_cle());
    put_prop(tireur, id, sym("id"));
  }
  return id;
}

// Without an attached window each name gives false, even those handled below.
bool commande_panneau_pistes(TFicheEntites& t, const std::string& nom) {
  VueTablePistes* c = vue_table_pistes(t);
  if (!c) return false;
  if (nom == "PopupMenu1") {
    preparer_menu_pistes(*c);
  } else if (nom == "PopupMenu2") {
    preparer_menu_cette_piste(t);
  } else if (c->est_element_cette_piste(nom)) {
    // The window decides which names belong to the selected piste's menu, and this test comes
    // before the fixed names that follow, so it takes precedence over them.
    commande_cette_piste(t, nom);
  } else if (nom == "StringGrid1MouseUp" || nom == "StringGrid1KeyUp") {
    // The selection may have moved with the mouse or the keyboard, so the status panel is worked
    // out again from it.
    afficher_etat_pistes(t);
  } else if (nom == "BtnLeftTo" || nom == "BtnLeft" || nom == "BtnRight" || nom == "BtnRightTo") {
    const int n = t.nb_lignes() - 1;
    // Row 0 is not a piste, so a table with no other row has nothing to select, yet the button
    // counts as handled.
    if (n < 1) return true;
    const int ici = t.grille.selection().haut;
    const int ligne = nom == "BtnLeftTo"  ? 1
                      : nom == "BtnLeft"  ? ici - 1
                      : nom == "BtnRight" ? ici + 1
                                          : n;
    // The arrows stop at the ends: with 8 pistes, BtnRight on row 8 asks for row 9 and stays on 8,
    // and BtnLeft on row 1 stays on 1.
    selectionner_ligne(t, std::clamp(ligne, 1, n));
    afficher_etat_pistes(t);
  } else if (nom == "PanelCyrano") {
    choisir_protocole_cyrano();
  } else if (nom == "ComboID") {
    fixer_identifiant_tireurs(c->identifiant_choisi());
  } else if (nom == "ButtonRAZ") {
    liaison_appareils().raz_compteurs_simulation();
    liaison_appareils().raz_termines();
  } else if (nom == "BtnClearSansAR") {
    // Clearing gives up sending these results again, so it waits for a yes.
    if (question("Do not resent these finished matches / Ne pas renvoyer ces matchs termin\xE9s",
                 false))
      liaison_appareils().vider_resultats_non_acquittes();
  } else if (nom == "BtnClearErrorCyr") {
    // The explanation is shown only from 30 errors on, and it must come before the reset, which
    // puts the count back to zero.
    if (liaison_appareils().nb_erreurs_cyrano() >= 30)
      information_jaune(
          "Many Cyrano errors can come from several situations like:\r\n"
          "- connection of Valdore to an apparatus where a match of another piste/tableau/number "
          "is running\r\n"
          "- a piste apparatus generating bad messages\r\n"
          "- an unstable network or instable electicity (electrical microcuts) which modify "
          "messages");
    liaison_appareils().raz_erreurs_cyrano();
    // The window keeps no link with the counter, so it is told the zero separately.
    c->afficher_erreurs_cyrano(0);
  } else if (nom == "BtnViderConsole") {
    c->vider_console();
    c->colorer_console(couleurs::blanc);
  } else if (nom == "SpeedBtnBlanc") {
    c->colorer_console(couleurs::blanc);
  } else {
    // A name unknown here is left to the caller, which can try it as a command on the chosen rows.
    return false;
  }
  return true;
}

}  // namespace valdore
