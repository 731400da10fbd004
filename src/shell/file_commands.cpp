/*
 * Puts the folder commands into the file menu and links the main window to the storage code. One
 * static Commandes record holds the window, the storage hook and pointers to the items;
 * installation fills it, and the captions, recent lists and enabled states are then set through
 * it. The click handlers reach the same record, so installation must come before the other
 * functions can have an effect, and removal empties it when the window goes. States are computed
 * afresh when the file menu opens and after the commands that change them here.
 */
#include "shell/file_commands.h"

#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/recent_competitions.h"
#include "entities/competition_storage.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "shell/main_window.h"

namespace valdore {

namespace {

// The main window's share of opening and closing.
class StockageFenetre : public FenetreStockage {
 public:
  explicit StockageFenetre(TFicheAppli& f) : f_(f) {}
  void terminer_programme() override { f_.fermer(); }
  // The phase's tab shown as its click shows it (a tab not enabled yet is left alone).
  void aller_a_l_onglet(OngletPhase onglet) override {
    // Indexed by the numeric value of OngletPhase, so the names must stay in the order of that
    // enumeration.
    static const char* const donnees[] = {"accueil", "tireur", "arbitre", "poules", "tableaux"};
    if (Onglet* o = f_.onglet(donnees[static_cast<int>(onglet)])) f_.clic_onglet(*o);
  }

 private:
  TFicheAppli& f_;
};

// The item pointers refer to elements held by the menus and are null until installation; only the
// storage hook is owned here.
struct Commandes {
  TFicheAppli* fenetre = nullptr;
  std::unique_ptr<StockageFenetre> stockage;
  ElementMenu *ouvrir = nullptr, *ouvrir_dialogue = nullptr, *ouvrir_aux = nullptr,
              *fermer = nullptr, *faire_svg = nullptr, *rep_svg = nullptr, *rep_svg2 = nullptr,
              *suppr_svg = nullptr, *suppr_svg2 = nullptr, *periode = nullptr, *copie = nullptr,
              *reprise_copie = nullptr, *interdire = nullptr, *supprimer_inaccessibles = nullptr;
};
// One record for the program, built at first use, which lets handlers without captures reach the
// window and its items.
Commandes& commandes() {
  static Commandes c;
  return c;
}

// The recent entries under "Open" (as main station) and "Open as auxiliary".
void reconstruire_recents() {
  Commandes& c = commandes();
  // Both submenus are emptied before they are filled again. Under "Open" the first two children,
  // the dialog and the removal of inaccessible entries, are fixed, hence the limit of 2 in the
  // loop; another fixed child would need a higher limit.
  if (!c.ouvrir || !c.ouvrir_aux) return;
  while (c.ouvrir->nombre() > 2) c.ouvrir->retirer(c.ouvrir->element(c.ouvrir->nombre() - 1));
  while (c.ouvrir_aux->nombre() > 0) c.ouvrir_aux->retirer(c.ouvrir_aux->element(0));
  int n = 0;
  for (const std::string& e : compes_recentes()) {
    const std::string legende = legende_menu_recent(e);
    // The first entry gives "Recent1" in one submenu and "Recent1Aux" in the other.
    const std::string nom = "Recent" + std::to_string(++n);
    ElementMenu& m = c.ouvrir->ajouter(nom, legende);
    // The handler holds its own copy of the caption and turns it back into a path at the click, so
    // it does not depend on the loop's variables.
    m.sur_clic = [legende] { ouvrir_ceci(chemin_menu_recent(legende), false, false, false); };
    ElementMenu& a = c.ouvrir_aux->ajouter(nom + "Aux", legende);
    // Auxiliary mode is set before the opening, so that the opening runs in that mode, and taken
    // back when it fails; otherwise the station would stay auxiliary with nothing open.
    a.sur_clic = [legende] {
      fixer_mode_auxiliaire(true);
      if (!ouvrir_ceci(chemin_menu_recent(legende), false, false, false))
        fixer_mode_auxiliaire(false);
    };
  }
}

// Enabled states that follow the open competition.
void etats_commandes() {
  Commandes& c = commandes();
  if (!c.fenetre) return;
  // Opening and the commands on an open competition exclude each other: the two open menus are
  // enabled only while none is open, the listed items only while one is.
  const bool ouverte = competition_ouverte();
  for (ElementMenu* m : {c.fermer, c.faire_svg, c.rep_svg, c.rep_svg2, c.suppr_svg, c.suppr_svg2,
                         c.copie, c.reprise_copie})
    if (m) m->fixer_actif(ouverte);
  if (c.ouvrir) c.ouvrir->fixer_actif(!ouverte);
  if (c.ouvrir_aux) c.ouvrir_aux->fixer_actif(!ouverte);
  if (c.interdire) {
    c.interdire->fixer_visible(!estAuxiliaireOuDiapo() && !mode_commondata());
    c.interdire->fixer_actif(ouverte);
    // The tick shows whether the competition carries the property at all; testing ouverte first
    // keeps the property from being read when nothing is open.
    c.interdire->fixer_coche(
        ouverte && get_prop(competition_courante(), StrToSym("client_serveur_oblige")) != nullptr);
  }
}

}  // namespace

bool ouvrir_compe_dialogue() {
  DemandeFichier d;
  d.genre = GenreFichier::ouvrir;
  d.titre = mode_commondata() ? "Open" : texte_maj("ouvrir_compe");
  d.dossier_initial = dossier_competitions();
  d.filtre = mode_commondata() ? "RefereeValdore|*.vdw" : "Valdore|*.vdw";
  d.extension_defaut = "vdw";
  if (!mode_multi()) d.nom_initial = nom_fichier_principal().substr(1);
  std::optional<std::string> choisi = dialogues().fichier(d);
  // A cancelled dialog and an empty name both count as nothing opened.
  if (!choisi || choisi->empty()) return false;
  return ouvrir_ceci(*choisi, false, false, false);
}

bool fermeture_demandee(TFicheAppli& fenetre) { return peut_quitter(fenetre.titre_produit()); }

void installer_commandes_fichier(TFicheAppli& f) {
  Commandes& c = commandes();
  c.fenetre = &f;
  c.stockage = std::make_unique<StockageFenetre>(f);
  // The storage code gets a plain pointer while the record keeps ownership, so the hook must be
  // withdrawn before the object is destroyed, as retirer_commandes_fichier does.
  installer_fenetre_stockage(c.stockage.get());
  ElementMenu& fichier = *f.Fichier1;
  // Before "Quitter", which stays last.
  size_t i = 0;
  // Each call inserts at the next position from the top, so the order of the calls below is the
  // order in the menu. The name stands in as the caption until legendes_commandes_fichier replaces
  // it.
  auto item = [&](const char* nom) -> ElementMenu& { return fichier.inserer(i++, nom, nom); };
  c.ouvrir = &item("Ouvrir2");
  // The dialog and the removal command must be the first two children added here, because
  // reconstruire_recents keeps exactly the first two.
  c.ouvrir_dialogue = &c.ouvrir->ajouter("OuvrirDialogue", "");
  c.ouvrir_dialogue->sur_clic = [] { ouvrir_compe_dialogue(); };
  c.supprimer_inaccessibles = &c.ouvrir->ajouter("SupprimerNonAccessibles", "");
  c.supprimer_inaccessibles->sur_clic = [] { supprimer_recentes_non_accessibles(); };
  c.ouvrir_aux = &item("OuvrirAuxiliaire");
  c.fermer = &item("Fermer1");
  c.fermer->sur_clic = [] {
    fermer_commande();
    etats_commandes();
  };
  item("SepSvg").fixer_legende("-");
  c.faire_svg = &item("FaireSVG1");
  // What is still in memory is saved first: the backup copies the folder's files.
  c.faire_svg->sur_clic = [] {
    sauver_ce_qui_a_change();
    sauvegarder_maintenant("sauvegarde");
  };
  c.rep_svg = &item("CreerRepSVG");
  c.rep_svg->sur_clic = [] { creer_repertoire_svg(""); };
  c.rep_svg2 = &item("CreerRepSVG2");
  c.rep_svg2->sur_clic = [] { creer_repertoire_svg("2"); };
  c.suppr_svg = &item("SupprRepSVG1");
  c.suppr_svg->sur_clic = [] { supprimer_repertoire_svg(""); };
  c.suppr_svg2 = &item("SupprRepSVG2");
  c.suppr_svg2->sur_clic = [] { supprimer_repertoire_svg("2"); };
  c.periode = &item("Periodesauvegardeauto1");
  c.periode->sur_clic = [] { choisir_periode_sauvegarde(); };
  c.copie = &item("CopiePermanente");
  c.copie->sur_clic = [] { sauvegarder_maintenant("copie"); };
  c.reprise_copie = &item("RepriseCopie");
  c.reprise_copie->sur_clic = [] { sauvegarder_maintenant("reprisecopie"); };
  c.interdire = &item("Interdireouvertureparfichier1");
  c.interdire->sur_clic = [] {
    interdire_ouverture_par_fichier(true);
    etats_commandes();
  };
  item("SepQuitter").fixer_legende("-");
  // The file menu sets its items' states when it opens (after the main window's own).
  fichier.sur_clic = [avant = fichier.sur_clic] {
    // The handler that was in place at installation is kept by value and runs first, so the states
    // set here have the last word.
    if (avant) avant();
    etats_commandes();
  };
  f.sur_fermeture_demandee = [&f] { return fermeture_demandee(f); };
  // The window closed: the program ends; the old run logs go.
  if (!f.sur_fermeture)
    f.sur_fermeture = [] {
      // A failure while the logs are purged is noted and goes no further, so it cannot interrupt
      // the closing of the window.
      try {
        purger_logs();
      } catch (...) {
        noter_exception_avalee("purge des logs a la fermeture");
      }
    };
  // The main window opens through the competition folder's own opening (its default); its
  // closing is the menu's command, with the command's questions.
  f.fermer_competition = [] { fermer_commande(); };
  // Registered so that a change of the recent list can rebuild both submenus; the first filling is
  // done directly below.
  installer_maj_menus_recents(reconstruire_recents);
  legendes_commandes_fichier(f);
  reconstruire_recents();
  etats_commandes();
}

void retirer_commandes_fichier(TFicheAppli& f) {
  Commandes& c = commandes();
  // A window that is not the registered one must not tear down the hooks of the one that is.
  if (c.fenetre != &f) return;
  installer_fenetre_stockage(nullptr);
  installer_maj_menus_recents(nullptr);
  // Destroys the storage hook, hence the two withdrawals above: done first, they leave no pointer
  // to the dead object behind.
  c = Commandes{};
}

void legendes_commandes_fichier(TFicheAppli& f) {
  Commandes& c = commandes();
  // Installation creates the items before it calls this function, so a non-null first item stands
  // for the whole set.
  if (c.fenetre != &f || !c.ouvrir) return;
  // The same string goes through the texte_menu calls for this menu's items; the child of "Open"
  // gets a string of its own further down.
  std::string lettres = " -_'\".,;:!*";
  c.ouvrir->fixer_legende(texte_menu("ouvrir", lettres));
  c.ouvrir_aux->fixer_legende(texte_menu("ouvrir_auxiliaire", lettres));
  c.fermer->fixer_legende(texte_menu("fermer", lettres));
  c.faire_svg->fixer_legende(texte_menu("faire_sauvegarde", lettres));
  c.rep_svg->fixer_legende(texte_menu("CreerRepSVG1", lettres));
  c.rep_svg2->fixer_legende(texte_maj("CreerRepSVG1") + " (2)");
  c.suppr_svg->fixer_legende(texte_maj("StopSVG1"));
  c.suppr_svg2->fixer_legende(texte_maj("StopSVGno2"));
  c.periode->fixer_legende(texte_maj("periode_svg_auto"));
  c.copie->fixer_legende(texte_maj("enreg_copie"));
  c.reprise_copie->fixer_legende(texte_maj("reprise_copie"));
  c.interdire->fixer_legende(texte_maj("Interdireouvertureparfichier"));
  std::string lettres_ouvrir = " -_'\".,;:!*";
  c.ouvrir_dialogue->fixer_legende(texte_menu("ouvrir_compe", lettres_ouvrir));
  c.supprimer_inaccessibles->fixer_legende(texte_maj("supprimer_non_accessibles"));
}

}  // namespace valdore
