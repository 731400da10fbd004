/*
 * Runs one update per program run and shows its progress in a window. The first call of etude_maj
 * that passes its tests creates the MiseAJour and starts the timer; after that both the timer and
 * etude_maj lead to etape, which does one step. The update answers through the callbacks set in
 * demarrer. Once fini_ is set, nothing here clears it, so later calls do nothing.
 */
#include "web/windows/update_window.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "platform/os.h"
#include "services/web_requests.h"
#include "web/about_info.h"
#include "web/publication_services.h"

namespace valdore {

TFicheMAJ::TFicheMAJ() : Fiche("FicheMAJ") {
  fixer_taille(560, 400);
  ajouter(Panel1);
  ajouter(Memo1);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.fixer_hauteur(40);
  Panel1.ajouter(Button1);
  Button1.fixer_limites(8, 6, 90, 28);
  Button1.fixer_legende("STOP");
  Button1.sur_clic = [this] {
    if (sur_stop) sur_stop();
  };
  Memo1.fixer_alignement(Alignement::client);
  Memo1.fixer_lecture_seule(true);
}

void TFicheMAJ::ouvrir_fenetre_maj(const std::string& titre) {
  fixer_legende(titre);
  montrer();
  Memo1.vider();
  Memo1.ajouter("");
  Memo1.ajouter("         " + titre);
  Memo1.ajouter("");
}

PiloteMiseAJour::PiloteMiseAJour() {
  minuterie_.sur_minuterie = [this] { etape(); };
  fenetre_.sur_stop = [this] {
    if (maj_) maj_->arreter();
  };
}

void PiloteMiseAJour::demarrer() {
  maj_ = std::make_unique<MiseAJour>();
  MiseAJour& m = *maj_;
  const std::string hote = hote_mise_a_jour();
  // An explicit base wins over the host setting. With neither, the base stays empty, which
  // etude_maj takes as nothing to do.
  m.base = !base.empty() ? base : hote.empty() ? std::string() : hote + "/applis/vld10/";
  m.dossier_appli = dossiers.application;
  m.nom_dossier_systeme = nom_de(dossiers.systeme);
  m.fichier_textes = option_texte("textes_valdore");
  m.liste_locale = joindre_chemin(dossiers.ressources1, "update.txt");
  if (!cle_publique.empty()) m.cle_publique = cle_publique;
  m.ouvrir_fenetre = [this](const std::string& titre) { fenetre_.ouvrir_fenetre_maj(titre); };
  m.ligne = [this](const std::string& l) { fenetre_.Memo1.ajouter(l); };
  m.textes_remplaces = [this] { recharger_textes(); };
}

void PiloteMiseAJour::etude_maj() {
  // Not on a display station, nor once a newer program version is known.
  if (fini_ || mode_diapo() || nouvelle_version_dispo()) return;
  if (!maj_) {
    demarrer();
    // Setting fini_ here makes the later calls return at once instead of building the update
    // again; the timer has not been started yet.
    if (maj_->base.empty()) {
      fini_ = true;
      return;
    }
    minuterie_.demarrer();
  }
  etape();
}

void PiloteMiseAJour::etape() {
  // The timer comes here directly, so the tests at the top of etude_maj apply only to its own
  // calls.
  if (!maj_ || fini_) return;
  maj_->etape();
  if (!maj_->fini()) return;
  fini_ = true;
  minuterie_.arreter();
  fenetre_.Button1.fixer_visible(false);
  if (!maj_->resume().empty()) fenetre_.Memo1.fixer_texte(maj_->resume());
}

void PiloteMiseAJour::recharger_textes() {
  const std::string chemin = joindre_chemin(joindre_chemin(dossiers.ressources2, "Textes"),
                                            option_texte("textes_valdore"));
  charger_fichier_textes(table_principale(), chemin, false, SorteTextes::principale);
  // Called after the table is loaded, so that the listener reads the new texts.
  if (textes_recharges) textes_recharges();
}

PiloteMiseAJour& pilote_mise_a_jour() {
  static PiloteMiseAJour p;
  return p;
}

void installer_mise_a_jour(const DossiersMiseAJour& dossiers,
                           std::function<void()> textes_recharges) {
  PiloteMiseAJour& p = pilote_mise_a_jour();
  // Must be set before the first etude_maj: demarrer copies the application, system and local list
  // folders into the update once, while ressources2 is read at each reload.
  p.dossiers = dossiers;
  p.textes_recharges = std::move(textes_recharges);
  services_publication_web().maj = [] { pilote_mise_a_jour().etude_maj(); };
}

}  // namespace valdore
