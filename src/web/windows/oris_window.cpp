/*
 * Lays out the ORIS window and switches its two channels, UDP and files, on and off. The state
 * lives in reglages_oris(), not in the window; the two channels exclude each other, so each button
 * first puts the other channel off. A click changes the settings through the activation functions,
 * adjusts the controls, and calls effets, which sets automatic sending, tells the rest of the
 * program and refolds the panels. The folders are loaded from the competition at each showing and
 * stored again at closing.
 */
#include "web/windows/oris_window.h"

#include "base/interaction.h"
#include "base/made_on_first_use.h"
#include "base/number_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/colours_fonts.h"
#include "web/oris_settings.h"
#include "web/publication_services.h"

#include <initializer_list>
#include <string>

namespace valdore {

namespace {

// The hourglass while the folders are tested, restored in every case.
struct Sablier {
  Sablier() {
    // The cursor hook may not be installed, so it is tested before each call.
    if (auto c = curseur_attente_installe()) c(true);
  }
  ~Sablier() {
    if (auto c = curseur_attente_installe()) c(false);
  }
};

}  // namespace

TFicheORIS::TFicheORIS() : Fiche("FicheORIS") {
  fixer_taille(560, 330);
  construire();
  sur_fermeture = [this] { FormClose(); };
  BtnActiverORIS_UDP.sur_clic = [this] { BtnActiverORIS_UDPClick(); };
  BtnActiverOrisFILE.sur_clic = [this] { BtnActiverOrisFILEClick(); };
  // Synchronising the file numbers with ORIS is not carried out.
  ButtonSynchro.sur_clic = [] {};
}

void TFicheORIS::construire() {
  fixer_legende("ORIS");
  fixer_menu_principal(&MainMenu1);
  Blocksize1 = &MainMenu1.ajouter("Blocksize1", "Block size");
  N320001 = &Blocksize1->ajouter("N320001", "32000");
  N160001 = &Blocksize1->ajouter("N160001", "16000");
  N80001 = &Blocksize1->ajouter("N80001", "8000");
  // The ticks are worked out from the setting when the menu is opened, so fixer_taille_bloc only
  // has to store the number. A size other than these three ticks nothing.
  Blocksize1->sur_clic = [this] {
    const int t = reglages_oris().taille_bloc;
    N320001->fixer_coche(t == 32000);
    N160001->fixer_coche(t == 16000);
    N80001->fixer_coche(t == 8000);
  };
  N320001->sur_clic = [this] { fixer_taille_bloc(32000); };
  N160001->sur_clic = [this] { fixer_taille_bloc(16000); };
  N80001->sur_clic = [this] { fixer_taille_bloc(8000); };

  for (Panneau* p : {&PanelORIS_UDP, &PanelORIS_Files}) {
    ajouter(*p);
    p->fixer_alignement(Alignement::haut);
  }
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelIP, &Edit_IP_ORIS, &LabelPort, &EditPortORIS,
                                        &BtnActiverORIS_UDP, &LabelORIS_UDPisON})
    PanelORIS_UDP.ajouter(*c);
  LabelIP.fixer_legende("IP of the ORIS computer");
  LabelIP.fixer_position(12, 12);
  Edit_IP_ORIS.fixer_limites(200, 8, 150, 24);
  // The address and port get their starting values here only; FormActivate does not touch them, so
  // what the user types stays for the run.
  Edit_IP_ORIS.fixer_saisie(texte("oris_ip_exemple"));
  LabelPort.fixer_legende("Port");
  LabelPort.fixer_position(12, 46);
  EditPortORIS.fixer_limites(200, 42, 80, 24);
  EditPortORIS.fixer_saisie("1210");
  BtnActiverORIS_UDP.fixer_limites(370, 8, 170, 28);
  LabelORIS_UDPisON.fixer_legende("ORIS UDP is ON");
  LabelORIS_UDPisON.fixer_position(370, 46);
  LabelORIS_UDPisON.fixer_couleur(couleurs::jaune);
  LabelORIS_UDPisON.fixer_visible(false);

  for (Controle* c : std::initializer_list<Controle*>{
           &Label3, &EditRepertoire, &LabelOK, &EditRepertoireSVG, &LabelOKsvg, &LabelExemples,
           &BtnActiverOrisFILE, &PanelCompteurs})
    PanelORIS_Files.ajouter(*c);
  Label3.fixer_position(12, 10);
  EditRepertoire.fixer_limites(12, 30, 380, 24);
  LabelOK.fixer_position(400, 34);
  Police rouge;
  rouge.couleur = couleurs::rouge;
  rouge.gras = true;
  LabelOK.fixer_police(rouge);
  LabelOKsvg.fixer_police(rouge);
  // The backup folder has no visible field: it can only come from a stored competition.
  EditRepertoireSVG.fixer_visible(false);
  LabelOKsvg.fixer_position(400, 64);
  LabelExemples.fixer_legende("\\\\server\\share\\oris   or   /home/oris/depot");
  LabelExemples.fixer_position(12, 62);
  BtnActiverOrisFILE.fixer_limites(12, 96, 200, 28);
  // The counters of the ORIS files: loaded, never shown.
  PanelCompteurs.fixer_visible(false);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelCompteurs, &EditNoStartList, &EditNoResult, &EditNoPoolResult,
           &EditNoFinalStanding, &ButtonSynchro, &ButtonModifier})
    PanelCompteurs.ajouter(*c);
  // Must come after the controls are placed, because the heights are computed from the tops of
  // EditPortORIS and LabelExemples.
  tailler_panneaux();
}

// Called by montrer_fiche and attached to no activation event, so the folders are reloaded at each
// showing but not when the user merely comes back to the window.
void TFicheORIS::FormActivate() {
  EditRepertoire.fixer_saisie(dossier_oris_competition(false));
  EditRepertoireSVG.fixer_saisie(dossier_oris_competition(true));
  for (auto [z, cle] : {std::pair{&EditNoStartList, "NoStartList"},
                        {&EditNoResult, "NoResult"},
                        {&EditNoPoolResult, "NoPoolResult"},
                        {&EditNoFinalStanding, "NoFinalStanding"}})
    z->fixer_saisie(std::to_string(compteur_oris(cle)));
  // The placeholder entity takes the class of the competition's competitors.
  Alo* nobody = val_symbole(StrToSym("nobody"));
  if (est_objet(nobody))
    put_prop(nobody, StrToSym(est_individuelle() ? "tireur" : "equipe"), StrToSym("classe"));
  const ReglagesOris& r = reglages_oris();
  // The folder's status text is cleared only while the files channel is off; an active channel
  // keeps the result of its activation.
  if (!r.fichiers_actif) LabelOK.fixer_legende("");
  fixer_legende("ORIS Parameters");
  Label3.fixer_legende("Root directory for the deposit of ORIS files");
  LabelCompteurs.fixer_legende("Current numbers of the files for this competition");
  ButtonSynchro.fixer_legende(texte_maj("Synchroniser"));
  ButtonModifier.fixer_legende(texte_maj("modifier"));
  // The captions come from the settings, since the channels may have changed state while the
  // window was closed.
  BtnActiverOrisFILE.fixer_legende(r.fichiers_actif ? "Deactivate ORIS files"
                                                    : "Activate ORIS files");
  BtnActiverORIS_UDP.fixer_legende(r.udp_actif ? "Deactivate ORIS UDP" : "Activate ORIS UDP");
  tailler_panneaux();
}

void TFicheORIS::montrer_fiche() {
  montrer();
  FormActivate();
}

// The backup folder's field is hidden, so its value goes back as FormActivate loaded it.
void TFicheORIS::FormClose() {
  enregistrer_dossiers_oris(EditRepertoire.saisie(), EditRepertoireSVG.saisie());
}

// With neither channel active both panels are open, so that either can be chosen. With UDP active
// its panel is 42 + 28 = 70 high and the files panel shrinks to 1; with files active the files
// panel is 62 + 28 + 40 = 130 high, enough for the button that ends at 124, and the UDP panel
// shrinks to 1.
void TFicheORIS::tailler_panneaux() {
  const ReglagesOris& r = reglages_oris();
  PanelORIS_UDP.fixer_hauteur(r.udp_actif || !r.fichiers_actif ? EditPortORIS.haut() + 28 : 1);
  PanelORIS_Files.fixer_hauteur(r.fichiers_actif || !r.udp_actif ? LabelExemples.haut() + 28 + 40
                                                                 : 1);
}

// To be called once the settings hold the new state, since all three steps read it or pass it on.
// Automatic sending is overwritten each time, so a value set by hand lasts only until the next
// change of channel. The callback may be empty.
void TFicheORIS::effets() {
  reglages_oris().envoi_auto = reglages_oris().actif();
  if (etat_change) etat_change();
  tailler_panneaux();
}

void TFicheORIS::fixer_taille_bloc(int taille) { reglages_oris().taille_bloc = taille; }

// While UDP runs, the fields are read-only and silver, so that the address and port shown stay
// those in use.
void TFicheORIS::editer_udp(bool editable) {
  for (ZoneSaisie* z : {&Edit_IP_ORIS, &EditPortORIS}) {
    z->fixer_lecture_seule(!editable);
    z->fixer_couleur(editable ? couleurs::blanc : couleurs::argent);
  }
}

void TFicheORIS::editer_dossiers(bool editable) {
  for (ZoneSaisie* z : {&EditRepertoire, &EditRepertoireSVG}) {
    z->fixer_lecture_seule(!editable);
    z->fixer_couleur(editable ? couleurs::blanc : couleurs::argent);
  }
}

// Leaves the panels and the callback to the caller, which must call effets afterwards. It may be
// called with the files channel already off; it then just puts the controls back to their inactive
// look.
void TFicheORIS::desactiver_fichiers() {
  desactiver_oris_fichiers();
  editer_dossiers(true);
  PanelCompteurs.fixer_visible(false);
  BtnActiverOrisFILE.fixer_legende("Activate ORIS files");
  LabelOK.fixer_legende("");
  LabelOKsvg.fixer_legende("");
}

void TFicheORIS::BtnActiverORIS_UDPClick() {
  if (reglages_oris().udp_actif) {
    desactiver_oris_udp();
    LabelORIS_UDPisON.fixer_visible(false);
    editer_udp(true);
    BtnActiverORIS_UDP.fixer_legende("Activate ORIS UDP");
    effets();
    return;
  }
  // The files channel goes off before UDP is tried, so a refused address or port leaves both
  // channels off.
  desactiver_fichiers();
  std::string ip = Edit_IP_ORIS.saisie(), port = EditPortORIS.saisie();
  // An empty result means success; otherwise it is the key of the message to show. The address and
  // port are written back to the fields in both cases, so that the user sees the values as the
  // activation left them.
  const std::string refus = activer_oris_udp(ip, port);
  Edit_IP_ORIS.fixer_saisie(ip);
  EditPortORIS.fixer_saisie(port);
  if (!refus.empty()) {
    // Needed on a refusal too, because the files channel may just have been switched off. It comes
    // before the message, so the windows already show the true state behind it.
    effets();
    attention(texte(refus));
    return;
  }
  LabelORIS_UDPisON.fixer_visible(true);
  editer_udp(false);
  BtnActiverORIS_UDP.fixer_legende("Deactivate ORIS UDP");
  effets();
  // Asked at each successful activation; switching UDP off here leaves the last answer in the
  // settings.
  reglages_oris().nouveau_phasecode = question("Use the new PhaseCode for tableaux", true);
}

void TFicheORIS::BtnActiverOrisFILEClick() {
  if (reglages_oris().fichiers_actif) {
    desactiver_fichiers();
    effets();
    return;
  }
  if (reglages_oris().udp_actif) {
    desactiver_oris_udp();
    LabelORIS_UDPisON.fixer_visible(false);
    editer_udp(true);
    BtnActiverORIS_UDP.fixer_legende("Activate ORIS UDP");
  }
  Sablier sablier;
  // The cleaned path goes back into the field first, so that the folder tested, the one shown and
  // the one stored at closing are the same.
  EditRepertoire.fixer_saisie(nettoyer_dossier_oris(EditRepertoire.saisie()));
  const ActivationFichiersOris a =
      activer_oris_fichiers(EditRepertoire.saisie(), EditRepertoireSVG.saisie());
  LabelOK.fixer_legende(a.etat1);
  LabelOKsvg.fixer_legende(a.etat2);
  // Called whether or not the activation succeeded, since UDP may have been switched off above.
  effets();
  // Three outcomes: active, with the fields locked; not active and both lines empty, taken as no
  // folder typed; not active with text, shown as the reason. On success, a first line "A" and an
  // empty second one give "A", a line break, then "ORIS IS ACTIVATED".
  if (a.actif) {
    editer_dossiers(false);
    BtnActiverOrisFILE.fixer_legende("Deactivate ORIS files");
    information(a.ligne1 + "\r" + a.ligne2 + "ORIS IS ACTIVATED");
  } else if (a.ligne1.empty() && a.ligne2.empty()) {
    attention("Please, type a directory");
  } else {
    attention(a.ligne1 + "\r" + a.ligne2);
  }
}

namespace {

// What start-up asks the window to do after each change of state, handed to it when it is made.
PreparationDifferee<TFicheORIS>& preparation_oris() {
  // A static inside the function exists from its first use, whichever of start-up or the window
  // asks for it first.
  static PreparationDifferee<TFicheORIS> p;
  return p;
}

}  // namespace

// Callers should get the window from here and not make their own: this is where the callback
// registered at start-up is handed to it.
TFicheORIS& fenetre_oris_programme() {
  static TFicheORIS f;
  preparation_oris().faite(f);
  return f;
}

// Must run before the window is first fetched, so that the callback is ready when the window is
// made. The lambda keeps its own copy of the callback, which outlives this call.
void installer_fenetre_oris(std::function<void()> etat_change) {
  // The window itself is made at its first use: the first screen does not wait for it.
  preparation_oris().fixer(
      [etat_change = std::move(etat_change)](TFicheORIS& f) { f.etat_change = etat_change; });
  services_publication_web().montrer_oris = [] { fenetre_oris_programme().montrer_fiche(); };
}

}  // namespace valdore
