/*
 * Runs the order sheet of a team match as a two-state window. saisir opens it unlocked; BtnOkClick
 * then sends a typed or searched code to charger, which fills feuille, and installeTout spreads it
 * over the rank rows. Once locked, the same button goes to valider, which reads the rows back into
 * feuille and hands it to the model. On an auxiliary station the loaded pool or table is held
 * through tenir until relacher, so each path that ends a match has to release it. The rows must
 * exist before a load, which is why saisir calls creer_lignes before it tries a code.
 */
#include "tables/windows/order_sheet_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "entities/team_checks.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/windows/match_search.h"
#include "ui/help_window.h"

#include <vector>

namespace valdore {

namespace {

// Sizes of the sheet.
constexpr int LARGEUR = 600, HAUTEUR_PANEL1 = 40, HAUTEUR_PANEL4 = 48, HAUTEUR_EQUIPE = 150;
// Four rows fit in a panel of 150: they start at 46, 70, 94 and 118, and the last field, 18 high,
// ends at 136.
constexpr int X_RANG = 40, X_NOM = 100, Y_LIGNE = 46, PAS_LIGNE = 24;

// The present fencers of a team for its rows, boys before girls; nothing (and the warning of
// the composition check) for a team that fails it.
std::vector<Alo*> presents_equipe(Alo* equipe) {
  // The fencers are copied into the vector before the list is released, so the caller has no list
  // to free.
  std::vector<Alo*> r;
  if (!equipe || equipe == sym("nobody")) return r;
  ComptesEquipe comptes;
  Alo* membres = controle_equipe(equipe, true, true, comptes, 2);
  for (Alo* c = membres; consp(c); c = cdr(c)) r.push_back(car(c));
  liberer_cellules(membres);
  return r;
}

// Who starts in the current round of team pools: the round's d_abord, chosen (drawn in
// official-rules mode) and told when the round has none yet.
Alo* qui_commence_tour() {
  Alo* tour = tour_de_poules_no(tour_courant());
  if (!tour) return nullptr;
  // A stored answer ends the search here, so later matches of the same round start with the same
  // side without a new choice.
  if (Alo* d = get_prop(tour, sym("d_abord"))) return d;
  Alo* d = qui_commence_sexe(false, calculer_mode_FIE());
  // Without an answer nothing is stored, and the next load of a match of this round asks again.
  if (!d) return nullptr;
  put_prop(tour, d, sym("d_abord"));
  crochets_tableaux().rafraichir_grilles_formule("P");
  information(texte(d == sym("feminin") ? "filles_commencent" : "garcons_commencent"));
  return d;
}

// ---- finding a match by one of its teams ----

// The code of a pending match of the tables in progress chosen by one of its competitors;
// empty when there is none or nothing was chosen.
std::string code_match_tableau_cherche() {
  Alo* nom = nullptr;
  int numero = 0;
  // The code is built only after a successful search, because that search is what fills nom and
  // numero.
  return chercher_match_tableau(nom, numero) ? code_match(nom, numero) : std::string();
}

// The code of a team match of the current round of pools chosen by one team and then its
// opponent; empty when nothing was chosen.
std::string code_match_poule_cherche() {
  const int tour = tour_courant();
  // The port's functions may be unset. The count is then 0, no candidate is gathered and the
  // result is the empty code.
  const int nb =
      port_poules_saisie().nb_poules_courant ? port_poules_saisie().nb_poules_courant() : 0;
  std::vector<Alo*> poules;
  Alo* candidats = nullptr;
  for (int p = 1; p <= nb; ++p) {
    Alo* poule = port_poules_saisie().get_poule
                     ? port_poules_saisie().get_poule(tour, p, "chercher_match_poule")
                     : nullptr;
    // Stored even when null, so that index p in the vector stays pool number p + 1 in the second
    // loop.
    poules.push_back(poule);
    for (Alo* c = get_prop(poule, sym("les_tir_feuille")); consp(c); c = cdr(c))
      candidats = add(candidats, car(c));
  }
  Alo* choisi =
      candidats ? chercher_entite("cherche_match", table_competiteurs(), candidats) : nullptr;
  liberer_cellules(candidats);
  if (!choisi) return std::string();
  // Looks for the pool of the chosen team, noting its place from 1 and gathering the other teams
  // as possible opponents. If the third team of pool 2 is chosen and then the first as its
  // opponent, the code is made from 2, 3 and 1.
  for (size_t p = 0; p < poules.size(); ++p) {
    Alo* equipes = get_prop(poules[p], sym("les_tir_feuille"));
    int place = 0, i = 1;
    Alo* autres = nullptr;
    std::vector<Alo*> par_place;
    for (Alo* c = equipes; consp(c); c = cdr(c), ++i) {
      par_place.push_back(car(c));
      if (car(c) == choisi)
        place = i;
      else
        autres = add(autres, car(c));
    }
    // The chosen team is not in this pool: its list of opponents is released before moving on to
    // the next pool.
    if (place == 0) {
      liberer_cellules(autres);
      continue;
    }
    Alo* adversaire =
        autres ? chercher_entite("rec_adversaire", table_competiteurs(), autres) : nullptr;
    liberer_cellules(autres);
    if (!adversaire) return std::string();
    // par_place keeps the pool's own order, which the list built with add need not do, so the
    // opponent's place is read from it.
    int place_adversaire = 0;
    for (size_t k = 0; k < par_place.size(); ++k)
      if (par_place[k] == adversaire) place_adversaire = static_cast<int>(k) + 1;
    return code_match_poule(static_cast<int>(p) + 1, place, place_adversaire);
  }
  // Reached only when no pool holds the chosen team. The literal is cut after \xE9 because the
  // following "e" is a hexadecimal digit and would be read as part of the escape.
  console(
      "ERROR, poule non trouv\xE9"
      "e");
  return std::string();
}

}  // namespace

// Builds the fixed part of the window and wires the events. The rank rows are left to
// creer_lignes, and the code field and Label2 get their place in placer_code, once Label1 has its
// text.
TRencontre::TRencontre() : Fiche("TRencontre") {
  fixer_bordure(Bordure::redimensionnable);
  fixer_centree(true);
  EditCode = creer_edit_alphanum(this);
  EditCode->fixer_taille(40, 20);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.fixer_hauteur(HAUTEUR_PANEL1);
  Panel4.fixer_alignement(Alignement::haut);
  Panel4.fixer_hauteur(HAUTEUR_PANEL4);
  Label1.fixer_position(10, 12);
  BtnOk.fixer_limites(330, 8, 80, 25);
  BtnChercher.fixer_limites(418, 8, 80, 25);
  BtnAide.fixer_limites(506, 8, 80, 25);
  BtnOk.fixer_defaut(true);
  for (Controle* c : std::initializer_list<Controle*>{&Label1, EditCode.get(), &Label2, &BtnOk,
                                                      &BtnChercher, &BtnAide})
    Panel1.ajouter(*c);
  Police bleue = Label3.police();
  bleue.couleur = couleurs::bleu;
  bleue.gras = true;
  Label3.fixer_police(bleue);
  Label4.fixer_police(bleue);
  Label3.fixer_position(10, 6);
  Label4.fixer_position(10, 26);
  Panel4.ajouter(Label3);
  Panel4.ajouter(Label4);
  Police grasse = LabelEquipe1Gauche.police();
  grasse.gras = true;
  // legendes and panneaux are paired by index in the loop below, so both arrays must keep the same
  // order.
  Etiquette* legendes[] = {&LabelEquipe1Gauche, &LabelEquipe1Droite, &LabelEquipe2Gauche,
                           &LabelEquipe2Droite};
  Panneau* panneaux[] = {&PanelEquipe1Gauche, &PanelEquipe1Droite, &PanelEquipe2Gauche,
                         &PanelEquipe2Droite};
  for (int k = 0; k < 4; ++k) {
    legendes[k]->fixer_police(grasse);
    legendes[k]->fixer_position(10, 14);
    panneaux[k]->ajouter(*legendes[k]);
  }
  for (Controle* c :
       std::initializer_list<Controle*>{&Panel1, &Panel4, &PanelEquipe1Gauche, &PanelEquipe1Droite,
                                        &PanelEquipe2Gauche, &PanelEquipe2Droite})
    ajouter(*c);
  BtnOk.sur_clic = [this] { BtnOkClick(); };
  BtnChercher.sur_clic = [this] { BtnChercherClick(); };
  BtnAide.sur_clic = [this] { BtnAideClick(); };
  sur_redimension = [this] { FormResize(); };
  // Closing the window by any route that fires this event gives up the held pool or table.
  sur_fermeture = [this] { relacher("TRencontre.FormClose, OCC_MOINS(bigObj)"); };
  fixer_taille(LARGEUR, HAUTEUR_PANEL1 + HAUTEUR_PANEL4 + 2 * HAUTEUR_EQUIPE);
}

// The closing handler captures this, so it is removed before the members are destroyed. An object
// still held gives its reference back here.
TRencontre::~TRencontre() {
  sur_fermeture = nullptr;
  if (tenu_) dereferencer(tenu_);
}

TRencontre& fiche_rencontre() {
  static TRencontre fiche;
  return fiche;
}

Panneau* TRencontre::panneau_equipe(int equipe, bool droite) {
  if (equipe == 0) return droite ? &PanelEquipe1Droite : &PanelEquipe1Gauche;
  return droite ? &PanelEquipe2Droite : &PanelEquipe2Gauche;
}

// Makes the sixteen rows once; later openings reuse them and installeTout only changes their
// contents. Names run from "NomE1_0" to "NomE2_7".
void TRencontre::creer_lignes() {
  if (lignes_creees_) return;
  lignes_creees_ = true;
  for (int e = 0; e < 2; ++e)
    for (int r = 0; r < 8; ++r) {
      LigneRang& l = lignes[e][r];
      const std::string suffixe = std::to_string(e + 1) + "_" + std::to_string(r);
      l.nom = std::make_unique<Etiquette>("NomE" + suffixe);
      l.rang = creer_edit_alphanum(this);
      l.rang->fixer_taille(40, 18);
      // Rows 4 to 7 restart at the top of the right panel: row 5 gives 5 % 4 = 1, hence y = 46 +
      // 24 = 70.
      const int y = Y_LIGNE + PAS_LIGNE * (r % 4);
      l.rang->fixer_position(X_RANG, y);
      l.nom->fixer_position(X_NOM, y + 1);
      l.rang->fixer_visible(false);
      // The handler keeps the address of the row, which is stable since lignes is a member array,
      // and reads suivant at the time of the key press. installeTout can thus relink the rows
      // without touching the handlers. The next field's text is selected whole, so typing replaces
      // it.
      LigneRang* ligne = &l;
      l.rang->sur_touche_entree = [ligne] {
        if (!ligne->suivant) return false;
        ligne->suivant->prendre_focus();
        ligne->suivant->fixer_selection(0, static_cast<int>(ligne->suivant->saisie().size()));
        return true;
      };
      Panneau* p = panneau_equipe(e, r >= 4);
      p->ajouter(*l.rang);
      p->ajouter(*l.nom);
    }
}

// Places the code field and Label2 from the right edge of Label1, so it must run after Label1's
// text is set.
void TRencontre::placer_code() {
  EditCode->fixer_position(Label1.droite() + 5, Label1.haut() - 3);
  Label2.fixer_position(EditCode->droite() + 12, Label1.haut());
}

// Locked (a match loaded) or unlocked (waiting for a code).
void TRencontre::fixer_verrou(bool verrou) {
  // Unlocking also empties the code and the phase label. The right panels show only in a mixed
  // event, so the event type is read again at every change of state.
  verrouillee_ = verrou;
  EditCode->fixer_lecture_seule(verrou);
  EditCode->fixer_couleur(verrou ? couleurs::argent : couleurs::blanc);
  if (!verrou) {
    EditCode->fixer_saisie("");
    Label2.fixer_legende("");
  }
  BtnChercher.fixer_visible(!verrou);
  const bool mixte = est_equipes_mixtes();
  for (Panneau* p : {&PanelEquipe1Gauche, &PanelEquipe2Gauche}) p->fixer_visible(verrou);
  for (Panneau* p : {&PanelEquipe1Droite, &PanelEquipe2Droite}) p->fixer_visible(verrou && mixte);
  BtnOk.fixer_legende(texte_maj(verrou ? "ok" : "charger"));
  BtnChercher.fixer_legende(texte_maj("chercher"));
  BtnAide.fixer_legende(texte_maj("aide"));
  if (verrou)
    FormResize();
  else
    EditCode->prendre_focus();
}

// Shares the space under Panel4 between the teams. The second height and the right width take the
// remainder, so an odd size loses no pixel: 301 gives 150 and 151. Outside mixed events the left
// panels take the full width and the right ones get 0.
void TRencontre::FormResize() {
  const int haut = Panel4.bas();
  const int reste = hauteur() - haut > 0 ? hauteur() - haut : 0;
  const int h1 = reste / 2, h2 = reste - h1;
  const bool mixte = est_equipes_mixtes();
  const int gauche = mixte ? largeur() / 2 : largeur();
  PanelEquipe1Gauche.fixer_limites(0, haut, gauche, h1);
  PanelEquipe2Gauche.fixer_limites(0, haut + h1, gauche, h2);
  PanelEquipe1Droite.fixer_limites(gauche, haut, largeur() - gauche, h1);
  PanelEquipe2Droite.fixer_limites(gauche, haut + h1, largeur() - gauche, h2);
}

// Takes one reference on the object, on an auxiliary station only. The object already held is not
// counted twice, so one relacher is enough; another one is released first.
void TRencontre::tenir(Alo* objet) {
  if (!mode_auxiliaire() || !objet || tenu_ == objet) return;
  relacher("TRencontre.installeTout, OCC_MOINS(bigObj)");
  incr_compte(objet);
  tenu_ = objet;
}

void TRencontre::relacher(const std::string& trace) {
  if (!tenu_) return;
  Alo* o = tenu_;
  // Cleared before the reference is given back, so a second call, or one made after a failure,
  // does not release the object twice. An erreur_gene is noted with the caller's trace and goes no
  // further.
  tenu_ = nullptr;
  try {
    dereferencer(o);
  } catch (const erreur_gene& e) {
    noter_exception_avalee(trace + ": " + e.what());
  }
}

// Resets the sheet, then shows it. The sheet has just been unlocked, so BtnOkClick with a given
// code means load. The last relacher does nothing when the closing handler has already released
// the object.
void TRencontre::saisir(Alo* sorte_ouverte, const std::string& code) {
  if (est_equipes_armes_mixtes()) return;
  fixer_legende(texte_maj("sais_ordre_equipe"));
  sorte = sorte_ouverte;
  code_texte = code;
  Label1.fixer_legende(texte_maj("match_no"));
  Label3.fixer_legende("");
  Label4.fixer_legende("");
  placer_code();
  fixer_verrou(false);
  creer_lignes();
  if (!code.empty()) {
    EditCode->fixer_saisie(code);
    BtnOkClick();
  }
  montrer_modal();
  relacher("TRencontre.FormClose, OCC_MOINS(bigObj)");
}

// Fills labels and rows even when equipes_trouvees is false, but then drops the held object and
// returns false, so charger leaves the sheet unlocked.
bool TRencontre::installeTout(bool equipes_trouvees) {
  tenir(feuille.poule ? feuille.objet_poule : feuille.tableau);
  const bool mixte = est_equipes_mixtes();
  std::string bas, haut;
  Alo* avant = get_prop(feuille.match, sym("avant"));
  const std::string nom1 = get_prop_texte(feuille.equipes[0], sym_nom());
  const std::string nom2 = get_prop_texte(feuille.equipes[1], sym_nom());
  if (avant) {
    // avant at 0 gives the low ranks (123, or 1234 in a mixed event) to the first team and the
    // high ones to the second; another value swaps them. Without the property both names stay
    // empty.
    const bool premier_bas = EntToInt(avant) == 0;
    bas = premier_bas ? nom1 : nom2;
    haut = premier_bas ? nom2 : nom1;
  }
  Label3.fixer_legende(texte_maj(mixte ? "mettre_rang1234" : "mettre_rang123") + " (" + bas + ")");
  Label4.fixer_legende(texte_maj(mixte ? "mettre_rang5678" : "mettre_rang456") + " (" + haut + ")");
  auto legende = [&](const std::string& nom, const char* sexe) {
    std::string t = texte_maj("Equipe") + " : " + nom;
    if (mixte) t += std::string(" (") + texte(sexe) + ")";
    return t;
  };
  LabelEquipe1Gauche.fixer_legende(legende(nom1, "garcons"));
  LabelEquipe2Gauche.fixer_legende(legende(nom2, "garcons"));
  LabelEquipe1Droite.fixer_legende(mixte ? legende(nom1, "filles") : std::string());
  LabelEquipe2Droite.fixer_legende(mixte ? legende(nom2, "filles") : std::string());
  Tedit_alphanum* precedent = nullptr;
  for (int e = 0; e < 2; ++e)
    for (int r = 0; r < 8; ++r) {
      LigneRang& l = lignes[e][r];
      // Rows past the end of the team's list get no fencer and are hidden. A null tireur is also
      // what makes valider and the focus search skip them.
      l.tireur = r < static_cast<int>(feuille.tireurs[e].size())
                     ? feuille.tireurs[e][static_cast<size_t>(r)]
                     : nullptr;
      // Drops the link of the previous match; the row gets a new one only if another filled row
      // follows.
      l.suivant = nullptr;
      l.rang->fixer_saisie(l.tireur ? feuille.rangs[e][static_cast<size_t>(r)] : std::string());
      l.rang->fixer_visible(l.tireur != nullptr);
      l.nom->fixer_legende(l.tireur ? nom_prenom_texte(l.tireur) : std::string());
      l.nom->fixer_visible(l.tireur != nullptr);
      if (!l.tireur) continue;
      // Enter moves on to the next placed field, from the first team on to the second.
      if (precedent)
        for (int e2 = 0; e2 < 2; ++e2)
          for (LigneRang& p : lignes[e2])
            if (p.rang.get() == precedent) p.suivant = l.rang.get();
      // With three fencers in each team, Enter goes through rows 0, 1 and 2 of the first team,
      // then row 0 of the second; the very last field has no successor.
      precedent = l.rang.get();
    }
  // The trace is cut after \xE9 because the "c" that follows would extend the hexadecimal escape.
  if (!equipes_trouvees)
    relacher(
        "TRencontre.installeTout, \xE9"
        "chec install, OCC_MOINS(bigObj)");
  return equipes_trouvees;
}

void TRencontre::charger() {
  const std::string code = trim_espaces(EditCode->saisie());
  bool valide = false;
  feuille = charger_feuille_rencontre(sorte, code, presents_equipe, valide);
  // installeTout runs only when a match was found, and who starts is settled only once the sheet
  // is filled, so a wrong code raises no such question.
  bool ok = feuille.match && installeTout(valide);
  if (ok && est_equipes_mixtes()) {
    qui_commence = feuille.poule ? qui_commence_tour()
                                 : qui_commence_tableau(feuille.nom_tableau, false, false, true);
    feuille.filles_d_abord = qui_commence == sym("feminin");
  }
  if (ok) {
    fixer_verrou(true);
    Label2.fixer_legende(feuille.poule ? message("poule_no", IntToEnt(feuille.numero_poule))
                                       : nom_phase_tableau(feuille.nom_tableau));
    // Puts the focus on the first row with a fencer. The break leaves only the inner loop; e = 2
    // ends the outer one.
    for (int e = 0; e < 2 && ok; ++e)
      for (LigneRang& l : lignes[e])
        if (l.tireur) {
          l.rang->prendre_focus();
          e = 2;
          break;
        }
  } else {
    // The sheet stays unlocked and the typed code is kept for correction.
    EditCode->prendre_focus();
  }
}

// Rebuilds both rank lists with eight entries, blank where a row has no fencer, then lets the
// model check and store them. On a refusal the sheet stays locked with the typed ranks.
void TRencontre::valider() {
  for (int e = 0; e < 2; ++e) {
    feuille.rangs[e].assign(8, std::string());
    for (int r = 0; r < 8; ++r)
      if (lignes[e][r].tireur)
        feuille.rangs[e][static_cast<size_t>(r)] = lignes[e][r].rang->saisie();
  }
  if (!valider_feuille_rencontre(feuille)) return;
  Label3.fixer_legende("");
  Label4.fixer_legende("");
  relacher("Rencontre.BtnOkClick, pb OCC_MOINS(bigObj)");
  fixer_verrou(false);
  for (auto& equipe : lignes)
    for (LigneRang& l : equipe) l.tireur = nullptr;
  // A sheet opened for a given match closes after it; one opened without a code stays open for the
  // next.
  if (!code_texte.empty()) fixer_resultat_modal(resultats::ok);
}

void TRencontre::BtnOkClick() {
  if (verrouillee_)
    valider();
  else
    charger();
}

void TRencontre::BtnChercherClick() {
  // The search ends in BtnOkClick, which would validate instead of load if the sheet were locked.
  if (verrouillee_) return;
  const std::string code =
      sorte == sym("matchPoule") ? code_match_poule_cherche() : code_match_tableau_cherche();
  if (code.empty()) return;
  EditCode->fixer_saisie(code);
  BtnOkClick();
}

void TRencontre::BtnAideClick() { aide("##aide_feuille_rencontre"); }

// The window is made when the model first calls this function, not at its installation.
void installer_fenetre_ordre_rencontre() {
  installer_saisie_ordre_rencontre(
      [](Alo* sorte, const std::string& code) { fiche_rencontre().saisir(sorte, code); });
}

}  // namespace valdore
