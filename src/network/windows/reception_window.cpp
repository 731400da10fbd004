/*
 * Shows on the main computer what the auxiliary stations send. The result intake pushes log lines
 * through its ligne_reception hook, callers hand bouts to ajouter_match_recu, and
 * maj_compteurs_udp reads the counters of the intake, the endpoint and the data service.
 * mode_table_ decides whether a bout goes to the sorted grid or to a single message line, and
 * activer sets up the view from it. The send policy and the queue limit go the other way, from the
 * controls into the intake. init_textes_reception must run to give the grid its titles and the
 * combo box its entries.
 */
#include "network/windows/reception_window.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/made_on_first_use.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_tools.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "platform/clock.h"
#include "platform/code_page.h"

#include <algorithm>
#include <cstdio>

namespace valdore {

namespace {

// Shared by the grid and the title array of init_textes_reception. The cells written by
// ajouter_match_recu must keep the same number and order as those titles.
constexpr int COLONNES = 10;

std::string remplacer_partout(std::string t, const std::string& de, const std::string& vers) {
  // The search resumes after the inserted text, so a replacement that contains the searched words
  // is not replaced again. `de` must not be empty: an empty text is found at every position, and
  // the loop would not end while the string keeps growing.
  for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + vers.size()))
    t.replace(p, de.size(), vers);
  return t;
}

std::string heure_du_jour() {
  const DateHeure h = horloge().maintenant();
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", h.heure, h.minute, h.seconde);
  return t;
}

}  // namespace

std::string phase_abregee(const std::string& phase) {
  std::string t = minuscules(phase);
  // The longer wordings go first, because the plain "tableau" would also match inside them:
  // "Tableau de 32" becomes "tab. 32" and then "Tab. 32", whereas replacing "tableau" first would
  // leave "tab. de 32". The patterns are in lower case, so they depend on the conversion above.
  t = remplacer_partout(t, "tableau pr\xE9liminaire de", "tab. pr\xE9lim.");
  t = remplacer_partout(t, "tableau de", "tab.");
  t = remplacer_partout(t, "tableau", "tab.");
  t = remplacer_partout(t, "poule no", "poule");
  return majuscule_initiale(t);
}

TFicheReception::TFicheReception(ReceptionResultats& reception, PointReseau& point,
                                 ServiceDonnees& service)
    : Fiche("FicheReception"), reception_(reception), point_(point), service_(service) {
  fixer_taille(906, 629);
  fixer_menu_principal(&MainMenu1);
  // The entries belong to the menu that makes them; these members only point to them for the
  // captions and click handlers set later.
  MeParameters = &MainMenu1.ajouter("MeParameters", "Parameters");
  MeEmptytheQueueLimit = &MeParameters->ajouter("MeEmptytheQueueLimit", "");
  emptythequeuenow1 = &MeParameters->ajouter("emptythequeuenow1", "Empty the waiting line now");
  Feireerreur1 = &MainMenu1.ajouter("Feireerreur1", "Faire erreur");
  Faireerreurtoplevel1 = &Feireerreur1->ajouter("Faireerreurtoplevel1", "Faire erreur top level");
  Feireerreur1->fixer_visible(false);

  ajouter(Panel1);
  ajouter(Panel2);
  Panel1.fixer_alignement(Alignement::haut);
  Panel2.fixer_alignement(Alignement::client);
  Panel1.ajouter(Panel4);
  Panel4.fixer_alignement(Alignement::haut);
  Panel4.fixer_hauteur(120);
  Panel1.ajouter(StringGrid1);
  Panel1.ajouter(MemoListe);
  Panel2.ajouter(Panel3);
  Panel3.fixer_alignement(Alignement::haut);
  Panel3.fixer_hauteur(34);
  Panel3.ajouter(Button3);
  Panel3.ajouter(BtnChat);
  Button3.fixer_limites(8, 4, 100, 26);
  BtnChat.fixer_limites(116, 4, 80, 26);
  BtnChat.fixer_legende("CHAT");
  Panel2.ajouter(Memo1);
  Memo1.fixer_alignement(Alignement::client);
  Memo1.fixer_lecture_seule(true);
  MemoListe.fixer_lecture_seule(true);

  // The counters: four columns of labels, the buttons and the policy on the right.
  struct Place {
    Etiquette* e;
    int x, y;
  };
  const Place places[] = {
      {&LabelUDPparSec, 8, 6},          {&LabelTotalUDP, 8, 26},    {&LabelReceivedUDPps, 8, 46},
      {&LabelTreatedUDPps, 8, 66},      {&LabelAttenteUDP, 160, 6}, {&LabelUDP, 160, 26},
      {&LabelDeletedUDP, 160, 46},      {&LabelPertesUDP, 160, 66}, {&OtherUDPtitre, 310, 6},
      {&OtherUDPtotal, 310, 26},        {&OthersParSec, 310, 46},   {&AttenteDemandeClient, 450, 6},
      {&ClassesDemandeClient, 450, 26}, {&LabelMessage, 8, 96},     {&LabelPilotage, 450, 52},
      {&LabelEnvoyer, 450, 72}};
  for (const Place& p : places) {
    Panel4.ajouter(*p.e);
    p.e->fixer_position(p.x, p.y);
  }
  OtherUDPtitre.fixer_legende("Other UDP");
  for (Controle* c :
       std::initializer_list<Controle*>{&BtnRAZ, &CheckBoxTable, &ButtonClear0, &ButtonSupprFini,
                                        &ButtonSupprAll, &ComboQuandEnvoyer})
    Panel4.ajouter(*c);
  BtnRAZ.fixer_legende("RAZ");
  BtnRAZ.fixer_limites(310, 66, 60, 24);
  CheckBoxTable.fixer_limites(600, 96, 150, 17);
  ButtonClear0.fixer_limites(760, 92, 120, 24);
  ButtonSupprFini.fixer_limites(760, 6, 120, 24);
  ButtonSupprAll.fixer_limites(760, 34, 120, 24);
  ComboQuandEnvoyer.fixer_liste_seule(true);
  ComboQuandEnvoyer.fixer_limites(650, 60, 240, 23);

  StringGrid1.fixer_nb_colonnes(COLONNES);
  // Row 0 is the fixed title row. Setting the row count to 1, as several handlers and methods here
  // do, therefore drops all the bouts and keeps the titles.
  StringGrid1.fixer_nb_lignes(1);
  StringGrid1.fixer_lignes_fixes(1);
  StringGrid1.fixer_colonnes_fixes(0);
  StringGrid1.fixer_largeur_colonne_defaut(80);
  StringGrid1.fixer_hauteur_ligne(20);
  StringGrid1.fixer_selection_ligne(true);

  sur_activation = [this] { activer(); };
  sur_redimension = [this] { redimensionner(); };
  // The click flips mode_table_ rather than reading the box, and activer then sets the box from
  // the member, so the member is the reference for the view. Switching also empties both views.
  CheckBoxTable.sur_clic = [this] {
    mode_table_ = !mode_table_;
    activer();
  };
  ButtonClear0.sur_clic = [this] {
    if (CheckBoxTable.coche())
      StringGrid1.fixer_nb_lignes(1);
    else
      MemoListe.vider();
  };
  Button3.sur_clic = [this] { Memo1.vider(); };
  BtnRAZ.sur_clic = [this] {
    point_.datagrammes_recus = 0;
    reception_.raz_compteurs();
    maj_compteurs_udp();
  };
  BtnChat.sur_clic = [] { services_reseau().ouvrir_chat(); };
  ButtonSupprAll.sur_clic = [this] {
    if (question("On supprime tous les matches ?", false)) StringGrid1.fixer_nb_lignes(1);
  };
  ComboQuandEnvoyer.sur_changement = [this] {
    // The position in the list is itself the policy value, so the order of the entries in
    // init_textes_reception must not change without the code that reads politique_envoi.
    reception_.politique_envoi = ComboQuandEnvoyer.indice();
  };
  // The caption is made when the menu is clicked, so it shows the limit as it stands then,
  // including a change made by demander_limite.
  MeParameters->sur_clic = [this] {
    MeEmptytheQueueLimit->fixer_legende("Limit of the waiting line of RESULTS: " +
                                        std::to_string(reception_.limite_file));
  };
  MeEmptytheQueueLimit->sur_clic = [this] { demander_limite(); };
  emptythequeuenow1->sur_clic = [this] { reception_.purger(true); };
  Faireerreurtoplevel1->sur_clic = [] { erreur("Faireerreurtoplevel1 : division par z\xE9ro"); };
  reception_.ligne_reception = [this](const std::string& l) { ligne_journal(l); };
}

// The log hook captures this window and the intake is only referenced, so it is cleared before the
// window goes.
TFicheReception::~TFicheReception() { reception_.ligne_reception = nullptr; }

void TFicheReception::init_textes_reception() {
  fixer_legende(titre_fenetre(texte_maj("reception_aux"), false));
  // A language change also empties the grid: the bouts come back only as they are received again.
  StringGrid1.fixer_nb_lignes(1);
  const char* titres[COLONNES] = {"phase", "match", "round",  "nom", "nation",
                                  "score", "score", "nation", "nom", "heure"};
  for (int c = 0; c < COLONNES; ++c) StringGrid1.fixer_cellule(c, 0, texte_maj(titres[c]));
  ButtonSupprFini.fixer_legende(texte_maj("supp_match_fini"));
  ButtonSupprAll.fixer_legende(texte_maj("supp_tous_match"));
  for (Etiquette* e : {&LabelReceivedUDPps, &LabelTreatedUDPps, &LabelUDP, &LabelAttenteUDP,
                       &LabelPertesUDP, &LabelDeletedUDP})
    e->fixer_legende("");
  LabelPilotage.fixer_legende(texte_maj("pilotage_de"));
  LabelEnvoyer.fixer_legende("\"" + texte("envoyer_principal") + "\"");
  // The labels end 10 pixels left of the combo box. With the box at 650, a label 100 pixels wide
  // starts at 650 - 10 - 100 = 540. The captions are set before their widths are read.
  for (Etiquette* e : {&LabelPilotage, &LabelEnvoyer})
    e->fixer_position(ComboQuandEnvoyer.gauche() - 10 - e->largeur(), e->haut());
  ComboQuandEnvoyer.vider();
  for (const std::string& t : {texte_maj("si_score_modifie"), texte_maj("si_situation_modifie"),
                               std::string("On score modification and each 10s"),
                               std::string("On score modification and each 5s"),
                               texte_maj("toujours"), texte_maj("sans_pilotage")})
    ComboQuandEnvoyer.ajouter_element(t);
  // Emptying the list calls for the selection to be set again from the stored policy. The bounds 0
  // to 5 match the six entries above and must follow if one is added or removed.
  ComboQuandEnvoyer.fixer_indice(std::clamp(reception_.politique_envoi, 0, 5));
  CheckBoxTable.fixer_legende(texte_maj("affiche_dans_table"));
  ButtonClear0.fixer_legende(texte_maj("effacer") + " memo");
  Button3.fixer_legende(texte_maj("effacer"));
  BtnChat.fixer_visible(true);
}

// Makes the view match mode_table_ and starts it empty. Only the visible control is aligned to
// fill the panel; the hidden one loses its alignment so that the two do not compete for the same
// space.
void TFicheReception::activer() {
  CheckBoxTable.fixer_coche(mode_table_);
  StringGrid1.fixer_visible(mode_table_);
  MemoListe.fixer_visible(!mode_table_);
  StringGrid1.fixer_alignement(mode_table_ ? Alignement::client : Alignement::aucun);
  MemoListe.fixer_alignement(mode_table_ ? Alignement::aucun : Alignement::client);
  StringGrid1.fixer_nb_lignes(1);
  LabelMessage.fixer_legende("");
  MemoListe.vider();
  ButtonClear0.fixer_visible(true);
  ButtonSupprFini.fixer_visible(false);
  ButtonSupprAll.fixer_visible(false);
}

void TFicheReception::redimensionner() {
  // The height left under the counters and the button strip is shared, two thirds for the bouts
  // and the rest for the log. For a height of 629, 629 - 120 - 34 leaves 475, of which 316 goes to
  // the bouts, so Panel1 is 436 high. The floor of 200 keeps Panel1 at 253 or more in a very small
  // window.
  const int reste = std::max(200, hauteur() - Panel4.hauteur() - Panel3.hauteur());
  Panel1.fixer_hauteur(reste * 2 / 3 + Panel4.hauteur());
}

void TFicheReception::montrer_reception() {
  montrer();
  // activer empties the grid and the message line, so showing the window again starts from no
  // bouts.
  activer();
  redimensionner();
  maj_compteurs_udp();
}

void TFicheReception::ligne_journal(const std::string& ligne) {
  // Past 40 lines only the last 30 are kept before the new one is added: 41 lines become 30, then
  // 31. Cutting in blocks avoids rewriting the whole memo for each line. The test also guarantees
  // that `l.end() - 30` stays inside the list.
  if (Memo1.nombre_lignes() > 40) {
    std::vector<std::string> l = Memo1.lignes();
    l.erase(l.begin(), l.end() - 30);
    Memo1.fixer_lignes(std::move(l));
  }
  Memo1.ajouter(ligne);
}

void TFicheReception::demander_limite() {
  int limite = reception_.limite_file;
  bool ok = false;
  lire_entier("Empty the waiting line of RESULTS when it is more than", limite, ok);
  // The limit changes only when the reading reports success. A number out of range is brought to
  // the nearest bound: 50 becomes 200 and 5000 becomes 3000.
  if (ok) reception_.limite_file = std::clamp(limite, 200, 3000);
}

void TFicheReception::maj_compteurs_udp() {
  const CompteursReception& c = reception_.compteurs;
  const int64_t t = horloge().millisecondes();
  // The rates of the last second, taken once a second.
  if (dernier_ms_ < 0 || t - dernier_ms_ >= 1000) {
    const int64_t d = dernier_ms_ < 0 ? 0 : t - dernier_ms_;
    auto par_seconde = [d](long n, long avant) {
      // Scaled by the time really elapsed, as the calls need not fall exactly one second apart: 30
      // more datagrams in 1200 ms give 30 * 1000 / 1200 = 25 per second.
      return d > 0 ? static_cast<long>((n - avant) * 1000 / d) : 0L;
    };
    LabelReceivedUDPps.fixer_legende("Received: " +
                                     std::to_string(par_seconde(c.recus, derniers_recus_)));
    LabelTreatedUDPps.fixer_legende(
        "Treated: " + std::to_string(par_seconde(c.documents_appliques, derniers_traites_)));
    OthersParSec.fixer_legende(
        std::to_string(par_seconde(point_.datagrammes_recus, derniers_autres_)) + "/s");
    // The time and the three counts move together, after the labels have used the old values; the
    // next rates are differences from this same moment.
    dernier_ms_ = t;
    derniers_recus_ = c.recus;
    derniers_traites_ = c.documents_appliques;
    derniers_autres_ = point_.datagrammes_recus;
  }
  LabelAttenteUDP.fixer_legende("Waiting: " + std::to_string(reception_.en_attente()));
  LabelDeletedUDP.fixer_legende("Deleted: " + std::to_string(c.supprimes));
  OtherUDPtotal.fixer_legende(std::to_string(point_.datagrammes_recus));
  LabelUDP.fixer_legende("Results: " + std::to_string(c.resultats));
  LabelPertesUDP.fixer_legende("Lost: " + std::to_string(c.perdus));
  AttenteDemandeClient.fixer_legende("Demandes client: " + std::to_string(service_.nb_demandes()));
  ClassesDemandeClient.fixer_legende("Classes client: " + std::to_string(service_.nb_envois()));
}

void TFicheReception::ajouter_match_recu(const std::string& phase, int numero, int round,
                                         Alo* score2, Alo* score1, const std::string& statut,
                                         Alo* tireur2, Alo* tireur1) {
  // An exception raised by a received bout is noted and goes no further, so it does not reach the
  // caller that delivers the bouts.
  try {
    const std::string s1 = score1 ? AloToTexte(score1) : "", s2 = score2 ? AloToTexte(score2) : "";
    // Without the table view the last bout replaces the previous one in the label, whatever its
    // status, and the grid is left alone.
    if (!mode_table_) {
      LabelMessage.fixer_legende(phase + " match=" + std::to_string(numero) + " Round=" +
                                 std::to_string(round) + " " + nom_court_entite(tireur1, false) +
                                 "/" + nom_court_entite(tireur2, false) + " " + s1 + "/" + s2);
      return;
    }
    const std::string p = phase_abregee(phase);
    // With no phase_tableaux function wired, the phases go in ascending order.
    const bool descendant = phase_tableaux && phase_tableaux();
    auto avant = [&](const std::string& a, const std::string& b) {
      // Swapping the arguments reverses the order of the phases only; match numbers within a phase
      // always ascend.
      return descendant ? inferieur_naturel(b, a) : inferieur_naturel(a, b);
    };
    // Starts under the title row and stops at the first row that does not come before the bout:
    // either its own row or the place to insert it. With matches 1, 3 and 5 of one phase in rows 1
    // to 3, match 4 stops at row 3 and is inserted there, while match 3 stops at row 2 and is
    // rewritten. This relies on the rows being sorted already.
    int ligne = 1;
    for (; ligne < StringGrid1.nb_lignes(); ++ligne) {
      const std::string& rp = StringGrid1.cellule(0, ligne);
      const int rn = std::atoi(StringGrid1.cellule(1, ligne).c_str());
      if (avant(rp, p) || (rp == p && rn < numero)) continue;
      break;
    }
    // The row number is checked first, because the search ends one past the last row when the bout
    // comes after all the others.
    const bool existe = ligne < StringGrid1.nb_lignes() && StringGrid1.cellule(0, ligne) == p &&
                        std::atoi(StringGrid1.cellule(1, ligne).c_str()) == numero;
    // A status of "1" or "2" means the bout has a winner: its row goes, and a bout that had no row
    // is not added.
    if (statut == "1" || statut == "2") {
      if (existe) StringGrid1.supprimer_ligne(ligne);
      return;
    }
    if (!existe) StringGrid1.inserer_ligne(ligne);
    // A new row and an existing one are filled alike, so a repeated bout updates its scores and
    // time instead of adding a duplicate. A round of 0 or less leaves its cell empty.
    StringGrid1.fixer_ligne(
        ligne, {p, std::to_string(numero), round > 0 ? std::to_string(round) : std::string(),
                nom_court_entite(tireur2, false), code_nation_3(tireur2, false), s2, s1,
                code_nation_3(tireur1, false), nom_court_entite(tireur1, false), heure_du_jour()});
  } catch (...) {
    noter_exception_avalee("ajouter_match_recu");
  }
}

namespace {

PreparationDifferee<TFicheReception>& preparation_reception() {
  // A local static, made at the first call, so start-up can register its preparation before the
  // window exists.
  static PreparationDifferee<TFicheReception> p;
  return p;
}

}  // namespace

TFicheReception& fenetre_reception_programme() {
  static TFicheReception f(reception_resultats(), point_reseau_programme(),
                           services_station_programme().service_donnees());
  // Runs on every request for the window, not only on the one that makes it.
  preparation_reception().faite(f);
  return f;
}

// Asks the shared preparation object rather than fenetre_reception_programme, which would make the
// window.
TFicheReception* fenetre_reception_si_faite() { return preparation_reception().objet(); }

void preparer_fenetre_reception_programme(std::function<void(TFicheReception&)> preparer) {
  preparation_reception().fixer(std::move(preparer));
}

}  // namespace valdore
