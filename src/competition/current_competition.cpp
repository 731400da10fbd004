/*
 * Holds the role of this station and answers questions about the open competition for the rest of
 * the program. Flags, announcement, menu states and installed window live in function statics,
 * while the competition object is looked up through its language symbol at each call.
 * fixer_modes_application comes first, because its modes decide which symbol is read.
 * etat_menus_ouverture then raises the open flag and etat_menus_fermeture lowers it. Loading a
 * context or categories file sets the symbol, attaches the object to the competition, saves the
 * option and marks the competition changed, which raises its save counters.
 */
#include "competition/current_competition.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/os.h"
#include "platform/settings.h"
#include "services/network_services.h"
#include "services/pool_services.h"

#include <stdexcept>
#include <vector>

namespace valdore {

namespace {

// The whole role of the station in one value, so that raz_etat_poste can clear it by assigning a
// new one. A flag added here needs a default that means "no competition, plain station".
struct EtatPoste {
  bool diapo = false, commondata = false, multi = false;
  bool ouverte = false, auxiliaire = false, envoi_aux = false;
  bool client_udp = false, internet = false, fie = false;
  bool fermeture = false;
  // Opened from the web service as model creator.
  bool createur_modeles = false;
  // What the main computer announced (client stations).
  bool annonce = false;
  // Lower case and trimmed, the same form id_reseau_courant gives to the competition's own
  // identifier, so that both compare alike.
  std::string id_annonce;
  // Null when the announcement carried no type; est_individuelle then falls back on the
  // competition object.
  Symbole* type_annonce = nullptr;
};

EtatPoste& etat() {
  static EtatPoste e;
  return e;
}

EtatMenus& menus_courants() {
  static EtatMenus m;
  return m;
}

// Gives back a reference to the pointer so that installer_fenetre_application can replace it. It
// starts on a plain FenetreApplication, so the pointer can be followed before any window is
// installed.
FenetreApplication*& fenetre_installee() {
  static FenetreApplication nulle;
  static FenetreApplication* f = &nulle;
  return f;
}

// The symbols read here, interned once.
struct Cles {
  Symbole* ma_competition = StrToSym("ma_competition");
  Symbole* mes_commondata = StrToSym("mes_CommonData");
  Symbole* competition = StrToSym("competition");
  Symbole* commondata = StrToSym("CommonData");
  Symbole* ma_formule = StrToSym("ma_formule");
  Symbole* tireur = StrToSym("tireur");
  Symbole* equipe = StrToSym("equipe");
  Symbole* id_reseau = StrToSym("id_reseau");
  Symbole* titre_reduit = StrToSym("titre_reduit");
  Symbole* titre_ligne = StrToSym("titre_ligne");
  Symbole* titres[4] = {StrToSym("titre1"), StrToSym("titre2"), StrToSym("titre3"),
                        StrToSym("titre4")};
  Symbole* type_compe = StrToSym("type_compe");
  Symbole* par_equipes = StrToSym("par_equipes");
  Symbole* sexe = StrToSym("sexe");
  Symbole* arme = StrToSym("arme");
  Symbole* mixte = StrToSym("mixte");
  Symbole* modefie = StrToSym("modeFIE");
  Symbole* numsave = StrToSym("numSave");
  Symbole* numsavecopie = StrToSym("numSaveCopie");
  Symbole* date_oed = StrToSym("date_OED");
  Symbole* noderModif = StrToSym("NoDerModif");
  Symbole* type_rep_statut = StrToSym("type_rep_statut");
  Symbole* abandon = StrToSym("abandon");
  Symbole* dnf = StrToSym("DNF");
  Symbole* federation = StrToSym("federation");
  Symbole* texte_ligue = StrToSym("texte_ligue");
  Symbole* contexte = StrToSym("contexte");
  Symbole* info_categorie = StrToSym("info_categorie");
  Symbole* html_tab_affiliation = StrToSym("HTML_tab_affiliation");
  Symbole* nation = StrToSym("nation");
  Symbole* club = StrToSym("club");
  Symbole* saisie_bloquee = StrToSym("saisie_bloquee");
  Symbole* taille_noms_courts = StrToSym("TailleNomsCourts");
  Symbole* etat = StrToSym("etat");
  Symbole* termine = StrToSym("termine");
  Symbole* controles = StrToSym("controles");
  Symbole* controle = StrToSym("controle");
  Symbole* info_categorie_dates = StrToSym("info_categorie_dates");
  Symbole* autre_categorie_dates = StrToSym("autre_categorie_dates");
  Symbole* dans_compe = StrToSym("dans_compe");
  Symbole* entites_premieres = StrToSym("entites_premieres");
  Symbole* tables = StrToSym("tables");
  Symbole* affiliations = StrToSym("affiliations");
  Symbole* type = StrToSym("type");
  Symbole* poules = StrToSym("poules");
  Symbole* tableaux = StrToSym("tableaux");
  Symbole* debut = StrToSym("debut");
  Symbole* constitution = StrToSym("constitution");
};
// Built at the first call and not at program load, so no symbol is interned during static
// initialisation. Symbols are interned, which is why the code below compares them by pointer.
const Cles& cles() {
  static Cles c;
  return c;
}

bool texte_egal_casse(const std::string& a, const std::string& b) {
  return minuscules(a) == minuscules(b);
}

// The message "fic_non_trouve" of a file name (a text value that lives only for the call).
std::string message_fichier_non_trouve(const std::string& nom) {
  Chaine argument(nom);
  return message("fic_non_trouve", &argument);
}

// The context's federation in lower case.
std::string federation_contexte() {
  return minuscules(trim_espaces(get_prop_texte(contexte_courant(), cles().federation)));
}
// True for the short or the full name of the federation, both compared in lower case and the
// context's one trimmed.
bool contexte_ffe() {
  std::string f = federation_contexte();
  // The literal is cut after each accented letter because a hexadecimal escape takes in every
  // hexadecimal digit that follows: written in one piece, the "d" after E9 and the "a" after E7
  // would become part of the escape.
  return f == "ffe" || f == minuscules(
                                "f\xE9"
                                "d. fran\xE7"
                                "aise d'escrime");
}

// The named files of a folder whose first line begins with the header, in name order.
std::vector<std::string> fichiers_definitions(const std::string& dossier, const std::string& motif,
                                              const std::string& entete) {
  std::vector<std::string> r;
  for (const std::string& nom : lister_fichiers(dossier, motif)) {
    // Declared inside the loop so that each file starts from an empty line and cannot match on the
    // text of the file before it. Only this first line counts: a file whose definition starts
    // lower down is not offered.
    std::string ligne;
    lire_premiere_ligne_sans_raz(joindre_chemin(dossier, nom), ligne);
    if (commence_par(trim_espaces(ligne), entete)) r.push_back(nom);
  }
  return r;
}

// A choice among files; the chosen name, empty when cancelled.
std::string choisir_parmi(const std::string& titre, const std::vector<std::string>& noms,
                          const std::vector<std::string>& libelles,
                          const std::string& preselection) {
  // An empty list gives the same answer as a cancelled choice, without opening a question.
  if (noms.empty()) return std::string();
  // Stays at -1 when no name matches the preselection. The comparison ignores case, and the last
  // match wins if several names differ only by case.
  int pre = -1;
  for (size_t i = 0; i < noms.size(); ++i)
    if (texte_egal_casse(noms[i], preselection)) pre = static_cast<int>(i);
  std::optional<int> i = choix_parmi(titre, libelles, pre);
  // The index comes from outside, so it is checked against noms before use. libelles must run
  // parallel to noms, since the position chosen among the labels picks the name.
  if (!i || *i < 0 || *i >= static_cast<int>(noms.size())) return std::string();
  return noms[static_cast<size_t>(*i)];
}

// Evaluates the one definition form of a file that defines the symbol, into a fresh object
// (so that nothing of an earlier file stays in it). On failure the symbol's old value is
// put back. True when the file was read.
bool charger_objet_defini(const std::string& chemin, Symbole* symbole,
                          const FiltreDefinitions& filtre) {
  // The extra reference keeps the old value alive while the symbol is emptied; without it the
  // value could be freed before it is known whether it must be put back.
  Alo* ancien = val_symbole(symbole);
  incr_compte(ancien);
  setqq(symbole, nullptr);
  bool ok = false;
  try {
    ok = charger_definitions(chemin, filtre);
  } catch (...) {
    ok = false;
  }
  if (!ok) setqq(symbole, ancien);
  // Gives up the reference taken above. After a success this may free the old object, after a
  // failure the symbol holds it again.
  if (ancien) dereferencer(ancien);
  return ok;
}

// The first elements of the entries of a list, appended to the list r.
void ajouter_premiers(Alo* entrees, Alo*& r) {
  for (Alo* l = entrees; consp(l); l = cdr(l)) {
    Alo* e = car(l);
    Alo* cat = consp(e) ? car(e) : e;
    if (cat) r = add(r, cat);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Modes and flags

void fixer_modes_application(bool diapo, bool commondata, bool multi) {
  EtatPoste& e = etat();
  e.diapo = diapo;
  e.commondata = commondata;
  e.multi = multi;
  // The core layers ask the station's role through these.
  installer_roles_poste_fichiers(
      {[] { return estAuxiliaireOuDiapo(); }, [] { return mode_diapo(); }});
  fixer_mode_diapo_interpreteur(diapo);
  ContexteLogs& c = contexte_logs();
  c.competition_ouverte = [] { return competition_ouverte(); };
  // 0 for a station that is not auxiliary, 1 for an auxiliary, 2 for an auxiliary that also has
  // the envoi_aux flag; that flag alone still gives 0.
  c.role_auxiliaire = [] { return mode_auxiliaire() ? (mode_envoi_aux() ? 2 : 1) : 0; };
  c.dossier_competition = [] {
    return competition_ouverte() ? fenetre_application().dossier_competition() : std::string();
  };
}

bool mode_diapo() { return etat().diapo; }
bool mode_commondata() { return etat().commondata; }
bool mode_multi() { return etat().multi; }

bool competition_ouverte() { return etat().ouverte; }
bool mode_auxiliaire() { return etat().auxiliaire; }
bool mode_envoi_aux() { return etat().envoi_aux; }
bool ouvert_client_udp() { return etat().client_udp; }
bool ouvert_internet() { return etat().internet; }
// Returns the stored answer. It follows the competition's modeFIE property only when
// calculer_mode_FIE is called again or the flag is set by hand.
bool mode_FIE() { return etat().fie; }
void fixer_competition_ouverte(bool oui) { etat().ouverte = oui; }
void fixer_mode_auxiliaire(bool oui) { etat().auxiliaire = oui; }
void fixer_mode_envoi_aux(bool oui) { etat().envoi_aux = oui; }
void fixer_ouvert_client_udp(bool oui) { etat().client_udp = oui; }
void fixer_ouvert_internet(bool oui) { etat().internet = oui; }
void fixer_mode_FIE(bool oui) { etat().fie = oui; }
bool mode_createur_modeles() { return etat().createur_modeles; }
void fixer_mode_createur_modeles(bool oui) { etat().createur_modeles = oui; }

// These four combine the flags and store nothing. Either network way counts as opened from the
// network, and the last one means an auxiliary or display station that uses neither.
bool ouvertDuReseau() { return etat().client_udp || etat().internet; }
bool estAuxiliaireOuDiapo() { return etat().auxiliaire || etat().diapo; }
bool estPosteSeul() { return !estAuxiliaireOuDiapo(); }
bool estAuxiliaireOuDiapoSurFichier() { return estAuxiliaireOuDiapo() && !ouvertDuReseau(); }

// Also true when no competition is open, so it is true before the first opening as well.
// fermeture_demandee gives the closing flag alone.
bool fermeture_en_cours() { return etat().fermeture || !etat().ouverte; }
void fixer_fermeture_en_cours(bool oui) { etat().fermeture = oui; }
bool fermeture_demandee() { return etat().fermeture; }

// Returns every flag to its default, the three modes and the announcement included, so the modes
// must be set again before they are relied on. The functions installed by fixer_modes_application
// stay in place and read the cleared state.
void raz_etat_poste() {
  etat() = EtatPoste();
  menus_courants() = EtatMenus();
}

// Keeps what the main computer said of its competition. The two questions that use it,
// id_reseau_courant and est_individuelle, do so only while the station is opened from the network.
void fixer_annonce_principal(const std::string& id_reseau, Alo* type_compe) {
  EtatPoste& e = etat();
  e.annonce = true;
  e.id_annonce = minuscule_trim(id_reseau);
  e.type_annonce = type_compe ? AloToSym(type_compe) : nullptr;
}

void effacer_annonce_principal() {
  EtatPoste& e = etat();
  e.annonce = false;
  e.id_annonce.clear();
  e.type_annonce = nullptr;
}

// ---------------------------------------------------------------------------------------
// The open competition

Alo* competition_courante() {
  Alo* c = val_symbole(mode_commondata() ? cles().mes_commondata : cles().ma_competition);
  return est_objet(c) ? c : nullptr;
}

Symbole* classe_competition() { return mode_commondata() ? cles().commondata : cles().competition; }

// Empty when nothing is open, even if an object is already loaded. On a network station the
// announced identifier goes before the object's own, even when the announced one is empty.
std::string id_reseau_courant() {
  if (!competition_ouverte()) return std::string();
  if (ouvertDuReseau() && etat().annonce) return etat().id_annonce;
  return minuscule_trim(get_prop_texte(competition_courante(), cles().id_reseau));
}

Symbole* table_competiteurs() { return est_individuelle() ? cles().tireur : cles().equipe; }

// An announced type decides first on a network station, and any type other than par_equipes counts
// as individual. est_par_equipes reads the object alone, so the two are not bound to be opposites
// there.
bool est_individuelle() {
  if (ouvertDuReseau() && etat().annonce && etat().type_annonce)
    return etat().type_annonce != cles().par_equipes;
  return !est_par_equipes();
}

// A competition without a type is not by teams, so est_individuelle then answers true when no
// announcement decides.
bool est_par_equipes() {
  Alo* type = get_prop(competition_courante(), cles().type_compe);
  return type && AloToSym(type) == cles().par_equipes;
}

// Mixed sexe with an arme that is not mixte. est_equipes_armes_mixtes asks for both to be mixte,
// so the two answers are never true together.
bool est_equipes_mixtes() {
  Alo* c = competition_courante();
  return est_par_equipes() && get_prop(c, cles().sexe) == cles().mixte &&
         get_prop(c, cles().arme) != cles().mixte;
}

bool est_equipes_armes_mixtes() {
  Alo* c = competition_courante();
  return est_par_equipes() && get_prop(c, cles().sexe) == cles().mixte &&
         get_prop(c, cles().arme) == cles().mixte;
}

// Works out the mode and stores it for mode_FIE. Common data and the multi mode give false
// whatever the property says, and only the true symbol itself counts as yes.
bool calculer_mode_FIE() {
  bool fie = !mode_commondata() && !mode_multi() &&
             get_prop(competition_courante(), cles().modefie) == sym_vrai();
  etat().fie = fie;
  return fie;
}

// The competition's own context goes before the one held by the symbol, so after loading a new
// context the property has to be replaced too. info_categorie_courante follows the same order.
Alo* contexte_courant() {
  Alo* c = get_prop(competition_courante(), cles().contexte);
  if (est_objet(c)) return c;
  c = val_symbole(cles().contexte);
  return est_objet(c) ? c : nullptr;
}

Alo* info_categorie_courante() {
  Alo* c = get_prop(competition_courante(), cles().info_categorie);
  if (est_objet(c)) return c;
  c = val_symbole(cles().info_categorie);
  return est_objet(c) ? c : nullptr;
}

// ---------------------------------------------------------------------------------------
// Change marking

void marquer_modifiee() {
  if (estAuxiliaireOuDiapo()) return;
  Alo* c = competition_courante();
  if (!c) return;
  if (get_prop_entier(c, cles().numsave) == 0) put_prop(c, IntToEnt(1), cles().numsave);
  if (!mode_commondata()) {
    if (get_prop_entier(c, cles().numsavecopie) == 0) put_prop(c, IntToEnt(1), cles().numsavecopie);
    stamper_date_OED();
  }
  incrementer_NoDerModif();
}

void marquer_modifiee_si_pas_termine() {
  if (get_prop(cles().ma_formule, cles().etat) == cles().termine) return;
  marquer_modifiee();
}

// Gives the number now in force: 7 becomes 8 and 8 is returned, while an auxiliary or display
// station gets 7 back and changes nothing.
int32_t incrementer_NoDerModif() {
  Alo* c = competition_courante();
  int32_t n = get_prop_entier(c, cles().noderModif);
  if (estAuxiliaireOuDiapo() || !c) return n;
  put_prop(c, IntToEnt(n + 1), cles().noderModif);
  return n + 1;
}

// Puts one and the same stamp on the competition and on the formula, so that their dates are
// equal; asking for a new one for each could give two different dates.
void stamper_date_OED() {
  if (mode_envoi_aux()) return;
  Alo* c = competition_courante();
  Alo* f = val_symbole(cles().ma_formule);
  if (!est_objet(f)) f = nullptr;
  if (!c && !f) return;
  Alo* tampon = services_reseau().new_date_OED();
  // Held by a reference of our own until both objects have received it, then released.
  incr_compte(tampon);
  put_prop(c, tampon, cles().date_oed);
  put_prop(f, tampon, cles().date_oed);
  dereferencer(tampon);
}

namespace {
bool changement_etat_signale = false;
}  // namespace

void signaler_changement_etat() { changement_etat_signale = true; }

// Reading the signal clears it, so one caller takes it and the next gets false. Several signals
// before a read count as one.
bool prendre_changement_etat() {
  const bool r = changement_etat_signale;
  changement_etat_signale = false;
  return r;
}

// ---------------------------------------------------------------------------------------
// Titles

std::string raccourcir_dossier(const std::string& chemin) {
  const size_t n = chemin.size();
  if (n <= 30) return chemin;
  auto separateur = [&](size_t i) { return chemin[i] == '\\' || chemin[i] == '/'; };
  // Positions from 0: the first separator from the fourth character on, and the last.
  size_t premier = std::string::npos, dernier = std::string::npos;
  // Starting at index 3 passes over the separator of a drive such as "C:\", so the first folder
  // stays visible.
  for (size_t i = 3; i < n; ++i)
    if (separateur(i)) {
      premier = i;
      break;
    }
  for (size_t i = n; i-- > 0;)
    if (separateur(i)) {
      dernier = i;
      break;
    }
  if (premier == std::string::npos || dernier == std::string::npos || premier >= dernier)
    return chemin;
  // Measures what remains without the part between the two separators, not counting the dots and
  // the second separator. The 30 steers the widening and is not a limit on the result: the example
  // above ends with 33 characters.
  auto court = [&] { return n - (dernier - premier) <= 30; };
  if (court()) {
    for (size_t i = premier + 1; i < dernier; ++i)
      if (separateur(i)) {
        premier = i;
        break;
      }
    if (court()) {
      // Walks back from the last separator and stops before it reaches premier, so the two cut
      // points cannot cross.
      for (size_t i = dernier; i-- > premier + 1;)
        if (separateur(i)) {
          dernier = i;
          break;
        }
    }
  }
  return chemin.substr(0, premier + 1) + "..." + chemin.substr(dernier);
}

// Takes titre_ligne, or else the non-empty titles 1 to 4 joined by " - ". A negative longueur_max
// means no limit.
std::string titre_ligne_competition(Alo* competition, int longueur_max) {
  std::string t = trim_espaces(get_prop_texte(competition, cles().titre_ligne));
  if (t.empty()) {
    for (Symbole* s : cles().titres) {
      std::string p = trim_espaces(get_prop_texte(competition, s));
      if (p.empty()) continue;
      if (!t.empty()) t += " - ";
      t += p;
    }
  }
  // Avoids showing the same title twice beside titre_reduit. The test comes before the cut, since
  // a shortened title would no longer be equal.
  if (texte_egal_casse(t, get_prop_texte(competition, cles().titre_reduit))) return std::string();
  if (longueur_max >= 0 && t.size() > static_cast<size_t>(longueur_max))
    t = tronquer_points(t, static_cast<size_t>(longueur_max));
  return t;
}

std::string titre_fenetre(const std::string& prefixe, bool avec_dossier) {
  std::string t = prefixe;
  std::string reduit = get_prop_texte(competition_courante(), cles().titre_reduit);
  if (!reduit.empty()) t += " - " + reduit;
  if (avec_dossier) {
    std::string dossier = fenetre_application().dossier_competition();
    if (!dossier.empty()) t += " - " + raccourcir_dossier(dossier);
  }
  return t;
}

// The window title starts with the product, the application title ends with it: "Open", identifier
// "ab12", line "Coupe" and product "P" give "Open (ab12) - Coupe - P". Empty parts are left out
// together with their dash.
void maj_titre() {
  FenetreApplication& f = fenetre_application();
  const std::string produit = f.titre_produit();
  Alo* c = competition_courante();
  std::string application = get_prop_texte(c, cles().titre_reduit);
  std::string id = get_prop_texte(c, cles().id_reseau);
  if (!id.empty()) application += " (" + id + ")";
  for (const std::string& partie : {titre_ligne_competition(c, 50), produit}) {
    if (partie.empty()) continue;
    if (!application.empty()) application += " - ";
    application += partie;
  }
  f.fixer_titres(titre_fenetre(produit, true), application);
}

// ---------------------------------------------------------------------------------------
// Status wording

void choisir_type_statut(Alo* type) {
  Symbole* s = type ? AloToSym(type) : cles().dnf;
  put_prop(competition_courante(), s, cles().type_rep_statut);
  marquer_modifiee_si_pas_termine();
  fenetre_application().cocher_type_statut(s == cles().abandon);
}

// ---------------------------------------------------------------------------------------
// Menu states

void installer_fenetre_application(FenetreApplication* f) {
  noter_couture("installer_fenetre_application", f != nullptr);
  static FenetreApplication nulle;
  fenetre_installee() = f ? f : &nulle;
}
FenetreApplication& fenetre_application() { return *fenetre_installee(); }
const EtatMenus& etat_menus_courant() { return menus_courants(); }

// Moves the station to the open state. The modes, the role flags and the competition object must
// be in place before the call, because the title and the menu states are worked out from them.
void etat_menus_ouverture() {
  FenetreApplication& f = fenetre_application();
  oublier_log_execution();
  f.raz_log_cyrano();
  maj_titre();

  const bool aux_diapo = estAuxiliaireOuDiapo();
  const bool equipes = est_par_equipes();
  const bool test_arbitres = f.mode_test_arbitres();
  EtatMenus m;
  m.nouveau.actif = false;
  m.ouvrir.actif = false;
  m.ouvrir_auxiliaire.actif = false;
  m.ouvrir_web.actif = false;
  m.sauvegarde.actif = true;
  m.copie_permanente.actif = true;
  m.exports.actif = true;
  m.fermer.actif = true;
  m.fenetres_entites.actif = true;
  m.fenetres_phases.actif = true;
  m.fenetre_equipes.actif = equipes;
  m.fenetre_pistes.actif = !mode_envoi_aux();
  m.documents.actif = true;
  m.html.actif = true;
  m.voir.actif = true;
  m.regles_officielles.actif = true;
  m.oris.actif = !aux_diapo;
  m.html_equipes.actif = equipes;
  m.xml_chronometrage.actif = true;
  m.parametres.actif = !aux_diapo;
  // Only an auxiliary or display station that works from files can close and reopen; one opened
  // from the network cannot.
  m.fermer_rouvrir.actif = aux_diapo && !ouvertDuReseau();
  m.menu_competition.visible = !mode_diapo();
  m.menu_competition.actif = !aux_diapo && !test_arbitres;
  m.menu_script.actif = mode_diapo();
  m.statuts_abandon_dnf.visible = !aux_diapo;
  // Shown on a plain station with an ordinary competition, and with the envoi_aux flag also on an
  // auxiliary, display or common data station. The referee test mode hides it in each case.
  m.menu_web.visible = !test_arbitres && !((aux_diapo || mode_commondata()) && !mode_envoi_aux());
  // Stored before it is applied, so that etat_menus_courant already gives the new states if the
  // window asks for them meanwhile.
  menus_courants() = m;
  f.appliquer_etat_menus(m);

  f.raz_compteurs_ouverture();
  // From here on competition_ouverte answers true. The referee assignment and the tabs come after
  // it, so whatever they ask sees an open competition.
  fixer_competition_ouverte(true);
  f.init_affectation_arbitres();

  Alo* c = competition_courante();
  Alo* statut = get_prop(c, cles().type_rep_statut);
  // A competition without a status wording gets DNF. It is written without marquer_modifiee, so
  // filling in this default does not by itself ask for a save.
  if (!statut) {
    put_prop(c, cles().dnf, cles().type_rep_statut);
    statut = cles().dnf;
  }
  f.cocher_type_statut(AloToSym(statut) == cles().abandon);

  Alo* colonne = get_prop(c, cles().html_tab_affiliation);
  // Without a choice of its own, the competition shows nations when the pools services call it
  // international, and clubs otherwise. The default is passed to the window but not written into
  // the competition.
  if (!colonne) colonne = services_poules().compe_internationale() ? cles().nation : cles().club;
  f.fixer_colonne_affiliation_html(colonne);

  fixer_taille_noms_courts(get_prop_entier(c, cles().taille_noms_courts));
  enregistrer_options();
  f.liberer_autres_competitions();
  // The flag goes on the class's description of the id_reseau field and not on the competition
  // object.
  Alo* description = get_prop(classe_competition(), cles().id_reseau);
  if (est_objet(description)) put_prop(description, sym_vrai(), cles().saisie_bloquee);
  f.maj_onglets();
}

// Mirror of the opening: neutral titles, closed menus, then the open flag lowered. Either argument
// set to true is enough to leave the tabs as they are.
void etat_menus_fermeture(bool sans_onglets_1, bool sans_onglets_2) {
  FenetreApplication& f = fenetre_application();
  const std::string produit = f.titre_produit();
  f.fixer_titres(produit, produit);

  EtatMenus m;
  m.nouveau.visible = !mode_diapo();
  m.sauvegarde.visible = !mode_diapo();
  m.nouveau.actif = true;
  m.ouvrir.actif = true;
  m.ouvrir_auxiliaire.actif = true;
  m.ouvrir_web.actif = true;
  for (EtatElement* e :
       {&m.sauvegarde, &m.copie_permanente, &m.exports, &m.fermer, &m.fermer_rouvrir,
        &m.regles_officielles, &m.fenetres_entites, &m.fenetres_phases, &m.fenetre_equipes,
        &m.fenetre_pistes, &m.menu_competition, &m.menu_script, &m.documents, &m.html, &m.oris,
        &m.voir, &m.xml_chronometrage})
    e->actif = false;
  m.menu_web.visible = false;
  menus_courants() = m;
  f.appliquer_etat_menus(m);

  // Lowered before the tabs are refreshed, so that they are rebuilt for a closed competition.
  fixer_competition_ouverte(false);
  f.raz_calculs_longs();
  if (!sans_onglets_1 && !sans_onglets_2) f.maj_onglets();
}

// ---------------------------------------------------------------------------------------
// Context and categories files

std::string libelle_fichier_contexte(const std::string& nom) {
  std::string n = minuscules(nom);
  if (n == "contexte_gene.txt") return texte("Contexte_general");
  if (n == "contexte_ffe.txt")
    return "F\xE9"
           "d. Fran\xE7"
           "aise d'Ravuder";
  if (n == "contexte_fis.txt") return "Fed. Italiana Scherma";
  return nom;
}

std::string choisir_fichier_contexte(const std::string& dossier, const std::string& nom_courant) {
  std::vector<std::string> noms = fichiers_definitions(dossier, "contexte_*.txt", "(def contexte");
  std::vector<std::string> libelles;
  for (const std::string& n : noms) libelles.push_back(libelle_fichier_contexte(n));
  // Without a current name, the one kept in the options is preselected.
  std::string courant = nom_courant.empty() ? fichier_contexte_option() : nom_courant;
  return choisir_parmi(texte("choix_contexte"), noms, libelles, courant);
}

std::string choisir_fichier_categories(const std::string& dossier) {
  std::vector<std::string> noms =
      fichiers_definitions(dossier, "categories_*.txt", "(def info_categorie");
  std::vector<std::string> libelles;
  for (const std::string& n : noms)
    libelles.push_back(minuscules(n) == "categories_fie.txt" ? texte("categories_fie") : n);
  std::string championnat;
  services_poules().championnat(championnat);
  championnat = minuscule_trim(championnat);
  std::string courant = option_texte("info_categorie");
  // The later test wins: a context of the FFE puts its own file forward even when the championship
  // is "fie". The saved option serves only when neither test applies.
  if (championnat == "fie") courant = "categories_fie.txt";
  if (contexte_ffe() || championnat == "ffe") courant = "categories_ffe.txt";
  bool trouve = false;
  for (const std::string& n : noms) trouve = trouve || texte_egal_casse(n, courant);
  // A name that is not in the folder gives way to categories_fie.txt. If that one is missing too,
  // the choice opens with nothing preselected.
  if (!trouve) courant = "categories_fie.txt";
  return choisir_parmi(texte("categories"), noms, libelles, courant);
}

// A file that is found but cannot be loaded returns false with the old context back in its symbol.
// When no file is found, an interactive request is dropped with a warning, whereas a
// non-interactive one goes on with a small built-in context, so that there is a context to work
// with.
bool charger_contexte(const std::string& chemin, const std::string& nom, bool interactif) {
  const Cles& k = cles();
  std::string existant = chemin.empty() ? std::string() : trouver_fichier(chemin);
  if (!existant.empty()) {
    if (!charger_objet_defini(existant, k.contexte, FiltreDefinitions::contexte())) return false;
  } else if (interactif) {
    montrer_attention(message_fichier_non_trouve(nom) + "\r" + texte("demande_ignoree"));
    return false;
  } else {
    montrer_attention(message_fichier_non_trouve(nom) + "\r" + texte("contexte_defaut"));
    Alo* defaut = StrToAloSur(
        "{[federation \"\"] [texte_ligue etat] [fichiers (ficnations)] [ficnations {[type nation] "
        "[chemin \"nations.txt\"]  [info_champs ((nom 1 3) (continent 5 3) (nom_etendu 9 20))]} "
        "]}");
    setqq(k.contexte, defaut);
  }
  Alo* contexte = val_symbole(k.contexte);
  // Must come before appliquer_contexte, which reads the competition's own context first and would
  // otherwise apply the previous one.
  put_prop(competition_courante(), est_objet(contexte) ? contexte : nullptr, k.contexte);
  // The built-in context saves an empty name, so the options do not keep pointing at a file that
  // was not found.
  fixer_option_texte("contexte", existant.empty() && !interactif ? std::string() : nom);
  enregistrer_options();
  appliquer_contexte();
  marquer_modifiee();
  return true;
}

void appliquer_contexte() {
  const Cles& k = cles();
  Alo* c = competition_courante();
  Alo* ctx = contexte_courant();
  if (!c || !ctx) return;
  // The context fills in the federation only when the competition has none, and the name
  // "contexte_general" does not count as one. texte_ligue, in contrast, is replaced whenever the
  // context gives it.
  if (trim_espaces(get_prop_texte(c, k.federation)).empty()) {
    Alo* federation = get_prop(ctx, k.federation);
    if (federation && !texte_egal_casse(AloToTexte(federation), "contexte_general"))
      put_prop(c, federation, k.federation);
  }
  if (Alo* ligue = get_prop(ctx, k.texte_ligue)) put_prop(c, ligue, k.texte_ligue);
  rendre_permanent(c);
  // Each entry reads (class field control), and the control is put on the class's description of
  // that field. Entries of another shape, or naming a field without a description, are passed
  // over.
  for (Alo* l = get_prop(ctx, k.controles); consp(l); l = cdr(l)) {
    Alo* entree = car(l);
    if (!consp(entree)) continue;
    Alo* classe = car(entree);
    Alo* champ = cadr(entree);
    if (!est_symbole(classe) || !est_symbole(champ)) continue;
    Alo* description = get_prop(classe, champ);
    if (est_objet(description)) put_prop(description, caddr(entree), k.controle);
  }
}

// Offers the dated categories first, then the others, in the order of the file.
void reconstruire_enumere_categorie() {
  Alo* info = info_categorie_courante();
  Alo* valeurs = nullptr;
  ajouter_premiers(get_prop(info, cles().info_categorie_dates), valeurs);
  ajouter_premiers(get_prop(info, cles().autre_categorie_dates), valeurs);
  // Without category information the built-in categories stay: a field with no category to
  // offer would be of no use.
  if (!valeurs) return;
  def_enumere("categorie", valeurs);
}

// Works as charger_contexte does, except that a missing file in a non-interactive call leaves no
// category information at all: the symbol and the property become null, the option is emptied and
// the enumeration keeps its earlier values.
bool charger_categories(const std::string& chemin, const std::string& nom, bool interactif) {
  const Cles& k = cles();
  std::string existant = chemin.empty() ? std::string() : trouver_fichier(chemin);
  if (!existant.empty()) {
    if (!charger_objet_defini(existant, k.info_categorie, FiltreDefinitions::categories()))
      return false;
  } else if (interactif) {
    montrer_attention(message_fichier_non_trouve(nom) + "\r" + texte("demande_ignoree"));
    return false;
  } else {
    montrer_attention(message_fichier_non_trouve(nom));
    setqq(k.info_categorie, nullptr);
  }
  Alo* info = val_symbole(k.info_categorie);
  put_prop(competition_courante(), est_objet(info) ? info : nullptr, k.info_categorie);
  fixer_option_texte("info_categorie", existant.empty() ? std::string() : nom);
  enregistrer_options();
  reconstruire_enumere_categorie();
  marquer_modifiee();
  return true;
}

// ---------------------------------------------------------------------------------------
// Others

void marquer_dans_compe() {
  const Cles& k = cles();
  ServicesPoules& p = services_poules();
  Symbole* classe = table_competiteurs();
  p.fixer_prop_entites(classe, k.dans_compe, IntToEnt(-1));
  Alo* phase = nullptr;
  Alo* sous_etat = nullptr;
  int tour = 0;
  p.etat_formule(phase, sous_etat, tour);
  if (!phase || phase == k.debut) return;
  const bool constitution = sous_etat == k.constitution;
  int dernier = tour;
  if (phase == k.poules) {
    // A round still being made up has no ranking to ask for yet: in round 3 under constitution,
    // only claspou_init_1.txt and claspou_init_2.txt are requested.
    if (constitution) dernier = tour - 1;
  } else {
    dernier = p.nb_tours_poules();
  }
  for (int n = 1; n <= dernier; ++n) p.get_fic_clas("claspou_init_" + std::to_string(n) + ".txt");
  // The tables' initial ranking is wanted once they are past constitution, or at the end if there
  // was at least one series of tables; a formula of pools alone never asks for it.
  if ((phase == k.tableaux && !constitution) || (phase == k.termine && p.nb_suites_tableaux() >= 1))
    p.get_fic_clas("clastab_initial.txt");
}

// Checks the class description: both lists must be there, and each entity of entites_premieres
// must also appear in tables.
void verifier_classe_competition() {
  const Cles& k = cles();
  Symbole* classe = classe_competition();
  Alo* premieres = get_prop(classe, k.entites_premieres);
  Alo* tables = get_prop(classe, k.tables);
  if (!premieres) erreur_alo("comp\xE9tition sans entites_premieres", classe);
  if (!tables) erreur_alo("comp\xE9tition sans tables", classe);
  for (Alo* l = premieres; consp(l); l = cdr(l))
    if (!memq(car(l), tables)) erreur_alo("l'entit\xE9 premi\xE8re n'est pas dans tables", car(l));
}

// Fields without a type are left out, so the result can be shorter than affiliations and must not
// be matched to it by position.
Alo* types_affiliations(Alo* classe) {
  const Cles& k = cles();
  Alo* r = nullptr;
  for (Alo* l = get_prop(classe, k.affiliations); consp(l); l = cdr(l)) {
    Alo* champ = car(l);
    if (!est_symbole(champ)) continue;
    Alo* type = get_prop(get_prop(classe, champ), k.type);
    if (type) r = add(r, type);
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Registry

namespace {
// "\SOFTWARE\ValdorePr\Sessions" and "port" give "SOFTWARE/ValdorePr/Sessions/port".
std::string cle_reglage(const std::string& chemin_cle, const std::string& nom) {
  std::string k;
  for (char c : chemin_cle) k += c == '\\' ? '/' : c;
  while (!k.empty() && k.front() == '/') k.erase(k.begin());
  while (!k.empty() && k.back() == '/') k.pop_back();
  return k.empty() ? nom : k + "/" + nom;
}
}  // namespace

// Never lets an exception out. A refused write is told to the user with the path of the settings,
// while an exception gives false without a message.
bool ecrire_registre(Reglages& racine, const std::string& chemin_cle, const std::string& nom,
                     const std::string& texte_valeur) {
  try {
    if (racine.ecrire(cle_reglage(chemin_cle, nom), texte_valeur)) return true;
    // Refused (a device or a folder in place of the file) or failed: told, never taken
    // for kept.
    return dire_ecriture_impossible(racine.chemin());
  } catch (...) {
    return false;
  }
}

// An absent value, an empty one and a failed read all give an empty string, so a caller cannot
// tell them apart.
std::string lire_registre(Reglages& racine, const std::string& chemin_cle, const std::string& nom) {
  try {
    return racine.lire(cle_reglage(chemin_cle, nom)).value_or(std::string());
  } catch (...) {
    return std::string();
  }
}

}  // namespace valdore
