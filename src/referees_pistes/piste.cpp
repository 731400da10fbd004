/*
 * Keeps one live FichePiste for each entity of the piste table, made on first request and held in
 * a registry keyed by the entity pointer. Lookups read either the table's rows or the registry,
 * while the commands change row properties and pass match work to the match flow. The registry
 * belongs to one table at a time: asking for a piste once another table is open frees the earlier
 * ones, so FichePiste pointers must not be kept across that change. The table window's commands
 * come in by name through one dispatcher, which works out the rows concerned before acting.
 */
#include "referees_pistes/piste.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/sorting.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste_setup.h"
#include "referees_pistes/piste_table_menus.h"
#include "referees_pistes/piste_table_view.h"
#include "referees_pistes/timetable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>

namespace valdore {

namespace {
std::string majuscule(std::string t) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented bytes give where char is signed.
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}
std::string minuscule(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// The live pistes of the open competition's piste table. Never destroyed with the program's
// statics (their windows must not outlive the toolkit): the competition's closing frees them.
std::map<Alo*, std::unique_ptr<FichePiste>>& registre() {
  static auto* r = new std::map<Alo*, std::unique_ptr<FichePiste>>;
  return *r;
}
// The piste table the live pistes belong to.
TFicheEntites*& table_du_registre() {
  static TFicheEntites* t = nullptr;
  return t;
}

// The rows of the piste table, top to bottom.
std::vector<Alo*> lignes(TFicheEntites& t) {
  // Row 0 is not read and rows without an entity are skipped. The result is a separate list, so
  // callers can change properties or redraw rows while going through it.
  std::vector<Alo*> r;
  for (int k = 1; k < t.nb_lignes(); ++k)
    if (Alo* e = t.entite(k)) r.push_back(e);
  return r;
}

// An absent address or port leaves the property unset rather than empty or 0. The entity is not in
// the table yet: the caller adds it, then makes its live piste.
Alo* nouvelle_piste(const std::string& nom, const std::string& ip, int port) {
  Alo* e = nouvel_objet(sym("piste"));
  put_prop(e, new Chaine(nom), sym("piste"));
  if (!ip.empty()) put_prop(e, new Chaine(ip), sym("Ip"));
  if (port > 0) put_prop(e, IntToEnt(port), sym("port"));
  return e;
}

// The rows a command of the piste table acts on: the selected rows in selection mode (the
// selection starting at row 1 or below), else every row.
std::pair<int, int> lignes_choisies(TFicheEntites& t, bool tous) {
  const int n = t.nb_lignes();
  // The pair 0 and -1 is an empty range: loops from first to last do not run, and the two ends
  // differ, so it is not taken for a single chosen row.
  if (n <= 1) return {0, -1};
  const PlageGrille& s = t.grille.selection();
  // The lower end is cut to the last row. With 6 rows counted, a selection from 3 to 9 gives 3 to
  // 5.
  if (!tous && s.haut >= 1 && s.haut < n) return {s.haut, std::min(s.bas, n - 1)};
  return {1, n - 1};
}
}  // namespace

TFicheEntites* table_pistes() { return fiche_table(sym("piste")); }

std::string dossier_copies_pistes() {
  return std::filesystem::path(dossier_competitions()).parent_path().string() + "/pistes";
}

// Returns the existing piste of the entity or makes one, so repeated calls give the same pointer.
// The registry keeps ownership and callers must not delete it.
FichePiste* creer_fenetre_piste(Alo* entite) {
  if (!entite) return nullptr;
  auto& r = registre();
  // Another competition's piste table: the pistes of the previous one are freed first.
  if (TFicheEntites* t = table_pistes(); t && t != table_du_registre()) {
    // When no table was recorded yet, the pistes already made are kept and simply attached to this
    // table.
    if (!r.empty() && table_du_registre()) r.clear();
    table_du_registre() = t;
  }
  auto it = r.find(entite);
  if (it != r.end()) return it->second.get();
  auto f = std::make_unique<FichePiste>(entite);
  FichePiste* p = f.get();
  // Registered before the mode is set, so that a lookup of this entity during that call finds this
  // piste instead of making a second one.
  r[entite] = std::move(f);
  fixer_mode_piste(*p, appareil_connecte(*p));
  return p;
}

FichePiste* fiche_de_piste(Alo* entite) { return creer_fenetre_piste(entite); }

std::vector<FichePiste*> fiches_pistes() {
  std::vector<FichePiste*> r;
  if (TFicheEntites* t = table_pistes())
    for (Alo* e : lignes(*t)) r.push_back(fiche_de_piste(e));
  return r;
}

// The recorded table is forgotten with the pistes, so the next request attaches the registry again
// to whichever table is open. Every FichePiste pointer obtained before is dangling after this
// call.
void liberer_fenetres_pistes() {
  registre().clear();
  table_du_registre() = nullptr;
}

bool piste_existe(TFicheEntites& t, const std::string& nom) {
  for (Alo* e : lignes(t))
    if (get_prop_texte(e, sym("piste")) == nom) return true;
  return false;
}

// The row being edited is left out by its name, not by its position, so a piste can keep its own
// address without being reported as a duplicate.
bool ip_utilisee_ailleurs(TFicheEntites& t, const std::string& ip, const std::string& propre_nom) {
  for (Alo* e : lignes(t))
    if (get_prop_texte(e, sym("piste")) != propre_nom && get_prop_texte(e, sym("Ip")) == ip)
      return true;
  return false;
}

Alo* piste_par_nom(TFicheEntites& t, const std::string& nom, bool connectee_seule) {
  // Both names go through minuscule_trim before the comparison, whereas piste_existe wants the
  // exact text.
  const std::string n = minuscule_trim(nom);
  for (Alo* e : lignes(t)) {
    if (minuscule_trim(get_prop_texte(e, sym("piste"))) != n) continue;
    // The search goes on after a disconnected row, so a later row with the same name can still be
    // returned. Only the value "non" excludes a row; an unset property passes.
    if (connectee_seule && get_prop(e, sym("connecte")) == sym("non")) continue;
    return e;
  }
  return nullptr;
}

void desactiver_appareil(TFicheEntites& t, const std::string& texte) {
  for (Alo* e : lignes(t)) {
    const std::string com = get_prop_texte(e, sym("ComIn"));
    if (get_prop_texte(e, sym("Ip")) == texte || (!texte.empty() && com.rfind(texte, 0) == 0)) {
      put_prop(e, nullptr, sym("actif"));
      return;
    }
  }
}

std::string nom_port(const std::string& texte) {
  // Without a parenthesis, find returns npos and substr keeps the whole text, so a bare port name
  // also works.
  return trim_espaces(texte.substr(0, texte.find('(')));
}

void liberer_port_serie(TFicheEntites& t, const std::string& propre_nom, const std::string& port) {
  const std::string p = majuscule(nom_port(port));
  // Without a port name there is nothing to release; going on would match the rows that have no
  // serial setting.
  if (p.empty()) return;
  for (Alo* e : lignes(t)) {
    if (get_prop_texte(e, sym("piste")) == propre_nom) continue;
    for (const char* k : {"ComIn", "ComOut"})
      if (majuscule(nom_port(get_prop_texte(e, sym(k)))) == p) put_prop(e, nullptr, sym(k));
  }
}

std::string liste_pistes_connectees(TFicheEntites& t) {
  std::string r;
  for (Alo* e : lignes(t))
    if (!get_prop_texte(e, sym("Ip")).empty() && get_prop(e, sym("connecte")) != sym("non"))
      r += get_prop_texte(e, sym("piste")) + " ";
  return r;
}

// Looks only among the live pistes and creates none, so a row whose piste was never made is not
// found. This differs from fiche_de_piste, which makes the missing one.
FichePiste* fenetre_piste_de_match(Alo* match) {
  if (!match) return nullptr;
  for (auto& [e, f] : registre())
    if (f->objet_match == match) return f.get();
  return nullptr;
}

FichePiste* fenetre_piste_de_poule(Alo* poul_tab, int numero) {
  // The pool number alone is not enough, since several tables of pools may use the same one: the
  // row's PoulTab must be the same object too.
  for (auto& [e, f] : registre())
    if (f->entite && get_prop(f->entite, sym("PoulTab")) == poul_tab && f->numero == numero)
      return f.get();
  return nullptr;
}

std::string noms_pistes() {
  return trim_espaces(get_prop_texte(competition_courante(), sym("noms_pistes")));
}

std::string fichier_temp_pistes(const std::string& dossier_travail, const std::string& id) {
  const std::string dossier = dossier_travail + "/temp";
  if (!dossier_existe(dossier) && !creer_dossier(dossier)) {
    attention(texte("erreur") + " : " + dossier);
    return std::string();
  }
  // Checked again after the creation, so that a path is returned only when the folder is really
  // there.
  if (!dossier_existe(dossier)) return std::string();
  // The id comes from the main computer: only its letters, digits, "-" and "_" go into the
  // file name, so that it can name no other folder.
  return dossier + "/piste-" + garder_alphanum_et(minuscule_trim(id), "-_") + ".txt";
}

// Puts a row read from a file back to rest: the match, fencer, score and referee properties saved
// with it describe a past state and are cleared, while the name, address and port stay.
void reinit_piste_chargee(Alo* e) {
  if (!e) return;
  put_prop(e, sym("non"), sym("actif"));
  for (const char* k :
       {"etatAPP", "PoulTab", "PoulTabAffi", "numero", "round", "tireur1", "tir1Suiv", "nom1",
        "nat1", "score1", "tireur2", "tir2Suiv", "nom2", "nat2", "score2", "arbitre", "heure"})
    put_prop(e, nullptr, sym(k));
  std::string com = get_prop_texte(e, sym("ComIn"));
  if (com.find('+') != std::string::npos) {
    // The "+" in the connection text becomes "-", so "COM3(+)" turns into "COM3(-)": the port name
    // is kept but the row no longer shows as connected. Only ComIn also sets connecte to "non";
    // ComOut just has its text changed.
    std::replace(com.begin(), com.end(), '+', '-');
    put_prop(e, new Chaine(com), sym("ComIn"));
    put_prop(e, sym("non"), sym("connecte"));
  }
  std::string sortie = get_prop_texte(e, sym("ComOut"));
  if (sortie.find('+') != std::string::npos) {
    std::replace(sortie.begin(), sortie.end(), '+', '-');
    put_prop(e, new Chaine(sortie), sym("ComOut"));
  }
  // Done last, so that a piste first made here is bound to a row whose old match is already
  // cleared.
  creer_fenetre_piste(e);
}

// Two numbering plans share one loop. For "A" the address follows from the piste's name and
// premiere_ip is not read; for the other makers addresses follow the order of the list. A refused
// name adds a line to the report and the loop goes on, so the good names are still created.
std::string ajouter_pistes_ip(TFicheEntites& t, const std::string& fabricant,
                              const std::string& liste, const std::string& premiere_ip, int port) {
  std::string erreurs;
  // Names already met, in lower case between bars, as in "|p1|p2|". Searching with a bar on both
  // sides stops "p1" from matching inside "p12".
  std::string prises = "|";
  std::string prefixe;
  int compteur = 0;
  if (fabricant != "A") {
    const size_t p = premiere_ip.rfind('.');
    prefixe = premiere_ip.substr(0, p + 1);
    // Starts one below the first address because it is raised before use: a first address ending
    // in .101 gives 100 here, and the first accepted name gets 101. Refused names use up no
    // number.
    compteur = std::atoi(premiere_ip.c_str() + p + 1) - 1;
  }
  std::vector<int> donnes;
  Alo* items = liste_noms_pistes_de_texte(liste);
  for (Alo* c = items; consp(c); c = cdr(c)) {
    const std::string item = AloToTexte(car(c));
    const std::string bas = "|" + minuscule(item) + "|";
    const bool deja = prises.find(bas) != std::string::npos;
    std::string ip;
    if (fabricant != "A") {
      if (deja)
        erreurs += "\r" + texte("piste_dupliquee") + " " + item;
      else if (compteur >= 254)
        erreurs += "\rIP max=254";
      else
        ip = prefixe + std::to_string(++compteur);
    } else {
      int n = 0;
      bool chiffres = !item.empty() && std::all_of(item.begin(), item.end(),
                                                   [](char ch) { return ch >= '0' && ch <= '9'; });
      if (chiffres) {
        // Texts of more than three digits are refused before conversion, which also keeps atoi
        // within range. "007" gives 7, while "60" is refused because 60 to 64 are kept for the
        // podium and the colours.
        n = item.size() <= 3 ? std::atoi(item.c_str()) : 0;
        if (n < 1 || n > 59) n = 0;
      } else if (std::string("|podium|podum|").find(bas) != std::string::npos)
        n = 60;
      else if (std::string("|blue|blu|bleu|bleue|").find(bas) != std::string::npos)
        n = 61;
      else if (std::string("|yellow|yelow|jaune|").find(bas) != std::string::npos)
        n = 62;
      else if (std::string("|green|gren|vert|verte|").find(bas) != std::string::npos)
        n = 63;
      else if (std::string("|red|rouge|").find(bas) != std::string::npos)
        n = 64;
      if (deja)
        erreurs += "\r" + texte("piste_dupliquee") + " " + item;
      else if (n == 0)
        erreurs += "\r" + texte("piste_incorrecte") + " (SEMI) : " + item;
      else if (std::find(donnes.begin(), donnes.end(), n) != donnes.end())
        erreurs +=
            "\r" + item + " - " + texte("ip_duplique") + ": 172.20." + std::to_string(n) + ".1";
      else {
        donnes.push_back(n);
        ip = "172.20." + std::to_string(n) + ".1";
      }
    }
    if (!deja) prises += minuscule(item) + "|";
    // An empty address marks a name that was refused above; its error is already in the report.
    if (ip.empty()) continue;
    Alo* e = nouvelle_piste(item, ip, port);
    ajouterEntite(&t, e, false);
    creer_fenetre_piste(e);
  }
  liberer_cellules(items);
  trier_table(t);
  // Each error starts with a carriage return, so the first character is dropped to avoid a blank
  // first line.
  return erreurs.empty() ? erreurs : erreurs.substr(1);
}

// The letter 'o' connects and 'n' disconnects. Bounds are held within the table, so the empty
// range of lignes_choisies does nothing.
void connecter_lignes_pistes(TFicheEntites& t, int premiere, int derniere, char lettre) {
  for (int k = std::max(1, premiere); k <= derniere && k < t.nb_lignes(); ++k) {
    Alo* e = t.entite(k);
    FichePiste* f = fiche_de_piste(e);
    if (!f) continue;
    // Rows without an address keep their connection state and mode, as only IP pistes are switched
    // here. With 'n' their match is still ended below.
    if (!get_prop_texte(e, sym("Ip")).empty()) {
      put_prop(e, sym(lettre == 'o' ? "oui" : "non"), sym("connecte"));
      fixer_mode_piste(*f, lettre == 'o');
    }
    if (lettre == 'n') terminer_match_piste(*f, true);
    t.afficher_ligne_de(e);
  }
}

void lancer_piste(Alo* e) {
  if (!e || get_prop(e, sym("connecte")) == sym("non")) return;
  // The request is removed before the start is tried, so it is used once even when no bout can be
  // installed. A disconnected piste returns earlier and keeps its request.
  put_prop(e, nullptr, sym("a_lancer"));
  FichePiste* f = fiche_de_piste(e);
  if (!f) return;
  if (en_phase_poules())
    lancer_match_suivant_poule(*f);
  else
    lancer_match_suivant(*f, false);
}

int deconnecter_toutes_pistes() {
  TFicheEntites* t = table_pistes();
  if (!t) return 0;
  int n = 0;
  // Counted before disconnecting, because the next call sets the property being tested. Anything
  // but "non" counts, including rows where it was never set.
  for (Alo* e : lignes(*t))
    if (get_prop(e, sym("connecte")) != sym("non")) ++n;
  connecter_lignes_pistes(*t, 1, t->nb_lignes() - 1, 'n');
  return n;
}

void reinitialiser_pistes() {
  TFicheEntites* t = table_pistes();
  if (!t) return;
  for (Alo* e : lignes(*t)) {
    if (FichePiste* f = fiche_de_piste(e)) terminer_match_piste(*f, true);
    t->afficher_ligne_de(e);
  }
}

int nb_pistes_connectees() {
  TFicheEntites* t = table_pistes();
  if (!t) return 0;
  int n = 0;
  for (Alo* e : lignes(*t))
    if (FichePiste* f = fiche_de_piste(e); f && appareil_connecte(*f)) ++n;
  return n;
}

// Each piste entry is its address, port and name followed by this computer's address, port and
// name, all joined by colons and closed by a semicolon. Rows without an address or marked "non"
// are left out.
std::string annonce_pistes(const std::string& ip_locale, int port, const std::string& ordinateur,
                           bool principal, const std::string& id_reseau) {
  if (!competition_courante()) return std::string();
  const std::string l = ip_locale + ":" + std::to_string(port) + ":" + ordinateur;
  std::string pistes;
  if (TFicheEntites* t = table_pistes())
    for (Alo* e : lignes(*t)) {
      if (get_prop_texte(e, sym("Ip")).empty() || get_prop(e, sym("connecte")) == sym("non"))
        continue;
      pistes += get_prop_texte(e, sym("Ip")) + ":" + get_prop_texte(e, sym("port")) + ":" +
                get_prop_texte(e, sym("piste")) + ":" + l + ";";
    }
  // The leading semicolon makes every entry stand between two of them: entries A and B give
  // ";A;B;". With no piste the text stays empty, so a computer that is not the main one announces
  // nothing.
  if (!pistes.empty()) pistes = ";" + pistes;
  if (!principal) return pistes;
  // The main computer's entry needs a closing semicolon only when no piste follows, since a
  // non-empty piste list already begins with one.
  return ";valdoremain:0:" + id_reseau + ":" + l + (pistes.empty() ? ";" : pistes);
}

void lignes_video_pistes() {
  TFicheEntites* t = fiche_table(sym("URL_live_video"));
  if (!t) return;
  Alo* noms = liste_noms_pistes_de_texte(noms_pistes());
  // Goes from the last row up, because deleting a row shifts those below it and a forward loop
  // would skip one.
  for (int k = t->nb_lignes() - 1; k >= 1; --k) {
    const std::string nom = get_prop_texte(t->entite(k), sym("nom"));
    bool garde = false;
    for (Alo* c = noms; consp(c) && !garde; c = cdr(c)) garde = AloToTexte(car(c)) == nom;
    if (!garde) t->supprimer_ligne_entite(k);
  }
  for (Alo* c = noms; consp(c); c = cdr(c)) {
    const std::string nom = AloToTexte(car(c));
    bool existe = false;
    // The table is read again for every name, including the rows just added, so a name listed
    // twice gets one row.
    for (int k = 1; k < t->nb_lignes() && !existe; ++k)
      existe = get_prop_texte(t->entite(k), sym("nom")) == nom;
    if (existe) continue;
    Alo* e = nouvel_objet(sym("URL_live_video"));
    put_prop(e, new Chaine(nom), sym("nom"));
    ajouterEntite(t, e, false);
  }
  liberer_cellules(noms);
}

void commande_table_pistes(const std::string& nom) {
  TFicheEntites* t = table_pistes();
  if (!t) return;
  // Panel commands are handled first and return before the "tous" choice is taken, so they leave
  // it as it was.
  if (commande_panneau_pistes(*t, nom)) return;
  // "tous" or the selection; every command puts the choice back on the selection.
  VueTablePistes* c = vue_table_pistes(*t);
  const bool tous = c && c->prendre_choix_tous();
  auto [premiere, derniere] = lignes_choisies(*t, tous);
  if (nom == "BtnCon") {
    connecter_lignes_pistes(*t, premiere, derniere, 'o');
  } else if (nom == "BtnDecon") {
    arreter_simulation_pistes();
    connecter_lignes_pistes(*t, premiere, derniere, 'n');
  } else if (nom == "BtnLancerPistesSelect" || nom == "LancerLesPistes") {
    connecter_lignes_pistes(*t, premiere, derniere, 'o');
    // A single chosen piste outside the pools is started at once, and the user is told if it
    // already holds a match. In the other cases the free rows are only marked a_lancer, the mark
    // that lancer_piste removes when it starts one.
    if (premiere == derniere && premiere >= 1 && !en_phase_poules()) {
      Alo* e = t->entite(premiere);
      if (get_prop(e, sym("PoulTab")))
        information(texte("deja_match") + " " + get_prop_texte(e, sym("piste")));
      else if (FichePiste* f = fiche_de_piste(e))
        lancer_match(*f, false);
      return;
    }
    for (int k = premiere; k <= derniere; ++k)
      if (Alo* e = t->entite(k); e && !get_prop(e, sym("PoulTab")))
        put_prop(e, sym("vrai"), sym("a_lancer"));
  } else if (nom == "BtnVoir") {
    for (int k = premiere; k <= derniere; ++k)
      if (FichePiste* f = fiche_de_piste(t->entite(k)); f && f->vue()) f->vue()->montrer();
  } else if (nom == "CacherToutes2") {
    for (FichePiste* f : fiches_pistes())
      if (f->vue()) f->vue()->cacher();
  } else if (nom == "ajouterIP_favero" || nom == "ajouterIP_marciano" ||
             nom == "ajouterIP_allstar") {
    const std::string m = nom == "ajouterIP_favero" ? "F" : nom == "ajouterIP_marciano" ? "M" : "A";
    std::string liste = noms_pistes(), ip = "192.168.1.101";
    bool ok = false;
    // For "A" the second field is not asked, since those addresses come from the names; the
    // address check below is skipped for the same reason.
    lire_champs_gen("string", m == "A" ? "" : "string",
                    texte("noms_pistes") + " :\r" + noms_pistes() + "\r" +
                        texte(m == "A" ? "pistes_a_utiliser" : "pistes_a_utiliser_ordre_IP"),
                    ok, liste, ip, texte("premier_IP"), 500);
    if (!ok || trim_espaces(liste).empty()) return;
    if (m != "A" && !ip_valide(trim_espaces(ip))) {
      attention(texte("IP_incorrect"));
      return;
    }
    int port = m == "M" ? 50101 : 50100;
    bool confirme = false;
    lire_entier(texte("port"), port, confirme);
    if (!confirme) return;
    if (port < 1 || port > 65535) {
      attention(texte("port_incorrect"));
      return;
    }
    const std::string erreurs = ajouter_pistes_ip(*t, m, liste, trim_espaces(ip), port);
    if (!erreurs.empty()) attention(erreurs);
  } else if (nom == "BtnAjouterPiste" || nom == "ajouterune") {
    std::string n, vide;
    bool ok = false;
    lire_champs_gen("string", "", texte_maj("ajout_une_piste"), ok, n, vide, "", 300);
    n = trim_espaces(n);
    if (!ok || n.empty() || piste_existe(*t, n)) return;
    std::string ip;
    int port = 0;
    if (t->nb_lignes() > 1) {
      const std::string premiere_ip = get_prop_texte(t->entite(1), sym("Ip"));
      // The new row takes the first row's port and its address up to and including the last dot,
      // without the final number. If the first row has no address, the new one gets none.
      if (!premiere_ip.empty()) ip = premiere_ip.substr(0, premiere_ip.rfind('.') + 1);
      port = get_prop_entier(t->entite(1), sym("port"));
    }
    Alo* e = nouvelle_piste(n, ip, port);
    ajouterEntite(t, e, false);
    creer_fenetre_piste(e);
    trier_table(*t);
  } else if (nom == "nomspistes1") {
    std::string n = noms_pistes(), vide;
    bool ok = false;
    lire_champs_gen("string", "", texte_maj("noms_pistes"), ok, n, vide, "", 500);
    if (ok) put_prop(competition_courante(), new Chaine(trim_espaces(n)), sym("noms_pistes"));
  } else if (nom == "MenuCharger") {
    // A piste table file is loaded only into an empty table.
    if (t->nb_lignes() > 1) {
      information(texte("suppr_pistes_avant"));
      return;
    }
    const std::string fichier =
        choisir_fichier(texte_maj("charger_pistes"), dossier_copies_pistes(), "*.txt");
    if (fichier.empty()) return;
    // The live pistes go before the rows are emptied, because each of them and its registry key
    // point to an entity of the table.
    liberer_fenetres_pistes();
    t->vider();
    charger2(t, fichier, false, true);
    trier_table(*t);
  } else if (nom == "MenuEnregCopie") {
    const std::string dossier = dossier_copies_pistes();
    if (!creer_repertoire(dossier, true)) return;
    const std::string fichier =
        choisir_fichier_enregistrement(texte_maj("save_copy_pistes"), dossier, "pistes", "txt");
    if (fichier.empty() || !confirmer_ecrasement(fichier)) return;
    ecrire_fichier_table(t, {}, fichier, true, 1);
  } else if (nom == "ArretEnAnnulant1" || nom == "ArretlaisseEncours1" ||
             nom == "ArretEnTerminant1" || nom == "Arretmatchparabandon1" ||
             nom == "Matchsuivant1" || nom == "Matchprcdent1" ||
             nom == "PasserAutreMatchAutrePouTab") {
    // The same commands as the piste windows' menu, on the chosen pistes.
    const std::string commande = nom == "Matchsuivant1" ? "MatchSuivant1" : nom;
    for (int k = premiere; k <= derniere; ++k)
      if (FichePiste* f = fiche_de_piste(t->entite(k))) commande_fenetre_piste(*f, commande);
  } else if (!commande_menu_table_pistes(*t, nom, premiere, derniere)) {
    information(texte("partie_pas_encore_disponible"));
  }
}

}  // namespace valdore
