#include "referees_pistes/windows/piste_window.h"

#include <initializer_list>

#include "base/errors.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "platform/colours_fonts.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/windows/time_piste_window.h"

namespace valdore {

namespace {
// The menu items of the match flow, by component name.
const char* const elements_menu[] = {"MatchSuivant1", "Matchprcdent1", "AutreMatchMemePouTab1",
                                     "PasserAutreMatchAutrePouTab", "ArretlaisseEncours1", "ArretEnTerminant1",
                                     "ArretEnAnnulant1", "Arretmatchparabandon1", "RoundSuivant1",
                                     "RoundPrecedent1", "Matchsuivantmanuel1", "Matchsuivantautomatique1",
                                     "Matchsuivantautosansnext1", "passercartonsmanuel1", "passercartonsauto1",
                                     "InverserLestireurs1", "MenuCartonsSaisie", "dureematch1"};

int lire(const std::string& t) {
  int n = 0;
  bool chiffre = false;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    chiffre = true;
    if (n > 9999) break;
    n = n * 10 + (c - '0');
  }
  return chiffre ? n : -1;
}
}  // namespace

TFichePiste::TFichePiste(FichePiste& e) : Fiche("TFichePiste"), etat(e) {
  fixer_taille(560, 330);
  PanelTir2.fixer_limites(0, 0, 180, 120);
  PanelChrono.fixer_limites(180, 0, 200, 120);
  PanelTir1.fixer_limites(380, 0, 180, 120);
  PanelInfoTir2.fixer_limites(0, 120, 280, 110);
  PanelInfoTir1.fixer_limites(280, 120, 280, 110);
  PanelInfos.fixer_limites(0, 230, 560, 100);
  for (Panneau* p : {&PanelTir2, &PanelChrono, &PanelTir1, &PanelInfoTir2, &PanelInfoTir1, &PanelInfos}) ajouter(*p);
  LabelGche.fixer_position(8, 6);
  LampeRouge.fixer_limites(8, 30, 80, 40);
  LampeBG.fixer_limites(96, 30, 70, 40);
  LampeRouge.fixer_couleur(couleurs::rouge);
  LampeBG.fixer_couleur(couleurs::blanc);
  for (Controle* c : std::initializer_list<Controle*>{&LabelGche, &LampeRouge, &LampeBG}) PanelTir2.ajouter(*c);
  LabelDte.fixer_position(8, 6);
  LampeVerte.fixer_limites(8, 30, 80, 40);
  LampeBD.fixer_limites(96, 30, 70, 40);
  LampeVerte.fixer_couleur(couleurs::citron);
  LampeBD.fixer_couleur(couleurs::blanc);
  for (Controle* c : std::initializer_list<Controle*>{&LabelDte, &LampeVerte, &LampeBD}) PanelTir1.ajouter(*c);
  LabelChrono.fixer_limites(40, 10, 120, 30);
  LabelChrono.fixer_police(Police{"", 20, true});
  LabelRound.fixer_position(10, 50);
  LabelPriorite1.fixer_position(60, 50);
  LabelPriorite2.fixer_position(80, 50);
  LabelEtat.fixer_position(10, 75);
  LabelErreur.fixer_position(10, 95);
  for (Controle* c : std::initializer_list<Controle*>{&LabelChrono, &LabelRound, &LabelPriorite1, &LabelPriorite2,
                                                      &LabelEtat, &LabelErreur})
    PanelChrono.ajouter(*c);
  // The two fencers of the match, laid out alike on either side.
  auto cote = [](Panneau& panneau, Etiquette& nom, Etiquette& nat, Etiquette& tag, ZoneSaisie& score, Panneau& jaune,
                 Panneau& rouge, Panneau& penalite) {
    nom.fixer_position(8, 6);
    nat.fixer_position(8, 26);
    tag.fixer_position(8, 46);
    score.fixer_limites(8, 70, 60, 24);
    jaune.fixer_limites(80, 70, 24, 30);
    rouge.fixer_limites(110, 70, 24, 30);
    penalite.fixer_limites(140, 70, 24, 30);
    jaune.fixer_couleur(couleurs::jaune);
    rouge.fixer_couleur(couleurs::rouge);
    for (Controle* c : std::initializer_list<Controle*>{&nom, &nat, &tag, &score, &jaune, &rouge, &penalite})
      panneau.ajouter(*c);
  };
  cote(PanelInfoTir2, NomGchePiste, NatGche, LabelTirGche, SpinEditGche, PanCartJG, PanCartRG, PanPCartG);
  cote(PanelInfoTir1, NomDtePiste, NatDte, LabelTirDte, SpinEditDte, PanCartJD, PanCartRD, PanPCartD);
  LabelPiste.fixer_position(8, 6);
  LabelPoulTab.fixer_position(120, 6);
  LabelRoundMem.fixer_position(400, 6);
  PanelFonc.fixer_limites(8, 30, 240, 60);
  LabelFonc.fixer_position(6, 4);
  BtnManuAuto.fixer_limites(6, 26, 220, 26);
  PanelFonc.ajouter(LabelFonc);
  PanelFonc.ajouter(BtnManuAuto);
  BtnFinMatch.fixer_limites(270, 40, 130, 30);
  BtnMatchSuiv.fixer_limites(410, 40, 130, 30);
  for (Controle* c : std::initializer_list<Controle*>{&LabelPiste, &LabelPoulTab, &LabelRoundMem, &PanelFonc, &BtnFinMatch,
                                                      &BtnMatchSuiv})
    PanelInfos.ajouter(*c);
  for (const char* n : elements_menu) MenuPiste.ajouter(n, n);
  fixer_menu_principal(&MenuPiste);
  for (const auto& el : MenuPiste.elements()) {
    const std::string n = el->nom();
    el->sur_clic = [this, n] {
      try {
        commande_fenetre_piste(etat, n);
      } catch (const std::exception& ex) {
        noter_exception_avalee("TFichePiste." + n + ": " + ex.what());
      }
    };
  }
  for (Bouton* b : {&BtnManuAuto, &BtnFinMatch, &BtnMatchSuiv}) {
    const std::string n = b->nom();
    b->sur_clic = [this, n] {
      try {
        commande_fenetre_piste(etat, n);
      } catch (const std::exception& ex) {
        noter_exception_avalee("TFichePiste." + n + ": " + ex.what());
      }
    };
  }
  // The score entries carry the change handler of the bout's state.
  auto saisie = [this](ZoneSaisie& z, bool droite) {
    z.sur_modification = [this, &z, droite] {
      if (en_affichage_) return;
      const int v = lire(z.saisie());
      (droite ? etat.score_droite : etat.score_gauche) = v < 0 ? 0 : v;
      try {
        memoriser_etat_match(etat);
      } catch (const std::exception& ex) {
        noter_exception_avalee("TFichePiste.memoriser_etat_match: " + std::string(ex.what()));
      }
    };
  };
  saisie(SpinEditDte, true);
  saisie(SpinEditGche, false);
  textes_fenetre_piste();
  rafraichir();
}

void TFichePiste::textes_fenetre_piste() {
  fixer_legende(texte_maj("fenetre_piste") + " " + etat.nom);
  LabelGche.fixer_legende(texte_maj("gauche"));
  LabelDte.fixer_legende(texte_maj("droite"));
  LabelTirGche.fixer_legende(texte("tireur2"));
  LabelTirDte.fixer_legende(texte("tireur1"));
  LabelPriorite1.fixer_legende("P:");
  LabelErreur.fixer_legende(texte("erreur"));
  BtnFinMatch.fixer_legende(texte_maj("FinMatch"));
  BtnMatchSuiv.fixer_legende(texte_maj("MatchSuivant"));
  const std::pair<const char*, const char*> legendes[] = {
      {"MatchSuivant1", "MatchSuivant"}, {"Matchprcdent1", "MatchPrecedent"}, {"AutreMatchMemePouTab1", "autreMatchMmPoule"},
      {"PasserAutreMatchAutrePouTab", "autreMatch"}, {"ArretlaisseEncours1", "ArretlaisseEncours"},
      {"ArretEnTerminant1", "ArretEnTerminant"}, {"ArretEnAnnulant1", "ArretEnAnnulant"},
      {"Arretmatchparabandon1", "ArretParAbandon"}, {"RoundSuivant1", "suivant"}, {"RoundPrecedent1", "precedent"},
      {"Matchsuivantmanuel1", "Matchsuivantmanuel"}, {"Matchsuivantautomatique1", "Matchsuivantautomatique"},
      {"Matchsuivantautosansnext1", "Matchsuivantautosansnext"}, {"passercartonsmanuel1", "PasseManuel"},
      {"passercartonsauto1", "PasseAuto"}, {"InverserLestireurs1", "InverserLestireurs"}, {"MenuCartonsSaisie", "Carton"},
      {"dureematch1", "duree"}};
  for (const auto& [n, k] : legendes)
    if (ElementMenu* el = MenuPiste.trouver(n)) el->fixer_legende(texte_maj(k));
}

void TFichePiste::rafraichir() {
  en_affichage_ = true;
  const FichePiste& e = etat;
  LampeVerte.fixer_visible(e.lampe_verte == "1");
  LampeRouge.fixer_visible(e.lampe_rouge == "1");
  LampeBD.fixer_visible(e.blanche_d == "1");
  LampeBG.fixer_visible(e.blanche_g == "1");
  PanCartJD.fixer_visible(e.jaune_d == "1");
  PanCartJG.fixer_visible(e.jaune_g == "1");
  PanCartRD.fixer_visible(e.rouge_d != "0");
  PanCartRD.fixer_legende(e.rouge_d == "1" ? "" : e.rouge_d);
  PanCartRG.fixer_visible(e.rouge_g != "0");
  PanCartRG.fixer_legende(e.rouge_g == "1" ? "" : e.rouge_g);
  auto pcarte = [](Panneau& p, const std::string& couleur, const std::string& legende) {
    p.fixer_visible(!couleur.empty());
    p.fixer_couleur(couleur == "jaune" ? couleurs::jaune : couleur == "rouge" ? couleurs::rouge : couleurs::noir);
    p.fixer_legende(legende);
  };
  pcarte(PanPCartD, e.couleur_pcarte_d, e.legende_pcarte_d);
  pcarte(PanPCartG, e.couleur_pcarte_g, e.legende_pcarte_g);
  LabelChrono.fixer_legende(e.chrono);
  LabelRound.fixer_legende(e.libelle_round);
  LabelPriorite2.fixer_legende(e.libelle_priorite);
  LabelEtat.fixer_legende(e.libelle_etat);
  LabelErreur.fixer_visible(e.erreur_visible);
  LabelPiste.fixer_legende(texte_maj("piste") + " " + e.nom);
  Alo* ent = e.entite;
  LabelPoulTab.fixer_legende(ent && get_prop(ent, StrToSym("PoulTabAffi"))
                                 ? get_prop_texte(ent, StrToSym("PoulTabAffi")) +
                                       (e.numero > 0 ? " - " + texte("match") + " " + std::to_string(e.numero) : "")
                                 : std::string());
  LabelRoundMem.fixer_legende(e.round > 0 ? texte_maj(est_individuelle() ? "periode" : "round") + " " +
                                                std::to_string(e.round)
                                          : std::string());
  const std::string n1 = get_prop_texte(ent, StrToSym("nom1")), n2 = get_prop_texte(ent, StrToSym("nom2"));
  const std::string a1 = get_prop_texte(ent, StrToSym("nat1")), a2 = get_prop_texte(ent, StrToSym("nat2"));
  NomDtePiste.fixer_legende(e.inverse ? n2 : n1);
  NomGchePiste.fixer_legende(e.inverse ? n1 : n2);
  NatDte.fixer_legende(e.inverse ? a2 : a1);
  NatGche.fixer_legende(e.inverse ? a1 : a2);
  LabelTirDte.fixer_legende(texte(e.inverse ? "tireur2" : "tireur1"));
  LabelTirGche.fixer_legende(texte(e.inverse ? "tireur1" : "tireur2"));
  if (SpinEditDte.saisie() != std::to_string(e.score_droite)) SpinEditDte.fixer_saisie(std::to_string(e.score_droite));
  if (SpinEditGche.saisie() != std::to_string(e.score_gauche)) SpinEditGche.fixer_saisie(std::to_string(e.score_gauche));
  LabelFonc.fixer_legende(texte_maj("fonctionnement") + " : " + texte_maj(e.automatique ? "automatique" : "manuel"));
  BtnManuAuto.fixer_legende(texte_maj(e.automatique ? "PasseManuel" : "PasseAuto"));
  PanelFonc.fixer_couleur(e.automatique ? couleurs::sarcelle : couleurs::fuchsia);
  for (Controle* c : std::initializer_list<Controle*>{&SpinEditDte, &SpinEditGche, &BtnFinMatch, &BtnMatchSuiv})
    c->fixer_actif(!e.automatique || !appareil_connecte(e));
  BtnManuAuto.fixer_actif(appareil_connecte(e));
  en_affichage_ = false;
}

void installer_fenetres_pistes() {
  installer_fabrique_vue_piste([](FichePiste& f) -> std::unique_ptr<VuePiste> { return std::make_unique<TFichePiste>(f); });
  installer_fenetre_temps_pistes();
}

}  // namespace valdore
