/*
 * Draws the table pages for the web, loads match times and pistes from a text file, and exports
 * the competitors of a table as a Kabcom file. The page rows, kept as Fichier_web entities, are
 * checked against the series of tables, grouped by file name and drawn by the web services into
 * the web folder or, for local use, the competition folder. Whether a publication goes ahead
 * depends on a request flag and the time of the last one, both kept between calls, and on the
 * ModifWeb marks of the tables. Loading changes the matches and marks their table modified, while
 * the export only reads them.
 */
#include "tables/table_web_files.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/table_setup.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/pool_folders.h"
#include "services/web_services.h"
#include "tables/table_documents.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace valdore {

namespace {

// State kept between calls for the whole run of the program: a request stays pending until a page
// pass consumes it.
struct EtatWebTableaux {
  bool demande = false;
  // In seconds, like the clock value it is compared with. The large negative start makes the first
  // publication pass the minimum delay.
  double derniere = -1e9;
};
EtatWebTableaux& etat_web() {
  static EtatWebTableaux e;
  return e;
}

// Blank text gives nil instead of a symbol with an empty name, so callers can test for a missing
// bound. Lower case makes "A64" and "a64" the same symbol.
Alo* nom_tableau_de(const std::string& t) {
  const std::string n = minuscule_trim(t);
  return n.empty() ? nullptr : StrToSym(n);
}

// Table names compared as texts, case ignored.
bool dans(const std::vector<Alo*>& l, Alo* x) {
  const std::string t = minuscule_trim(AloToStr(x));
  for (Alo* n : l)
    if (minuscule_trim(AloToStr(n)) == t) return true;
  return false;
}

// One run of tables, from depuis to jusqua, on a page. Several rows may carry the same fichier,
// and rang then orders the runs within that page.
struct LigneWeb {
  std::string fichier;
  Alo* depuis = nullptr;
  Alo* jusqua = nullptr;
  int rang = 0;
};

std::vector<LigneWeb> lignes_web() {
  std::vector<LigneWeb> r;
  Alo* l = liste_entites(sym("Fichier_web"));
  for (Alo* c = l; consp(c); c = cdr(c)) {
    LigneWeb w;
    w.fichier = trim_espaces(get_prop_texte(car(c), sym("fichier")));
    w.depuis = nom_tableau_de(get_prop_texte(car(c), sym("depuis")));
    w.jusqua = nom_tableau_de(get_prop_texte(car(c), sym("jusqua")));
    w.rang = get_prop_entier(car(c), sym("rang"));
    r.push_back(w);
  }
  // The rows hold copied text and symbols, not cells of this list, so the list can be released
  // before the sort.
  liberer_cellules(l);
  // Sorting by file name, case ignored, brings the runs of one page together; rang decides inside
  // a page, and rows of equal rang keep their entity order.
  std::stable_sort(r.begin(), r.end(), [](const LigneWeb& a, const LigneWeb& b) {
    const std::string fa = minuscule_trim(a.fichier), fb = minuscule_trim(b.fichier);
    return fa != fb ? fa < fb : a.rang < b.rang;
  });
  return r;
}

// The default pages: one page per series, from its first table to its last.
void tableaux_web_par_defaut() {
  TFicheEntites* table = fiche_table(sym("Fichier_web"));
  if (!table) return;
  for (Alo* premier : premiers_tableaux_des_suites()) {
    Alo* dernier = dernier_tableau_de_suite(premier);
    if (!dernier) continue;
    Alo* e = creer_objet();
    put_prop(e, sym("Fichier_web"), sym_classe());
    put_prop(e, StrToChaine("tableau" + AloToStr(suite_du_nom_tableau(premier)) + ".htm"),
             sym("fichier"));
    // The bounds are stored as text because lignes_web reads them back as text and makes the
    // symbols itself.
    put_prop(e, StrToChaine(AloToStr(premier)), sym("depuis"));
    put_prop(e, StrToChaine(AloToStr(dernier)), sym("jusqua"));
    put_prop(e, IntToEnt(1), sym("rang"));
    table->ajouter_ligne_chargee(e);
  }
}

// The display name of a table, its name in capitals when its description has none.
std::string nom_affiche(Alo* nom) {
  const std::string n = nom_phase_tableau(nom);
  return n.empty() ? majuscules(AloToStr(nom)) : n;
}

void avertir(const std::string& t) {
  if (!t.empty()) montrer_attention(t);
}

// The time of day of a pistes-and-times line: hours, or hours and minutes, or hours, minutes
// and seconds, separated by ":" (the seconds are not kept), within one day; nil for any
// other text, so that an impossible time never stands for another one.
Alo* heure_du_jour(const std::string& t) {
  // Missing parts stay 0, so "9" gives 9:00 and "9:30:15" gives 9:30. "9:" is refused because
  // digits must follow a colon.
  int valeurs[3] = {0, 0, 0};
  int n = 0;
  size_t i = 0;
  while (n < 3) {
    size_t chiffres = 0;
    int v = 0;
    // A third digit is read on purpose so that "123" is seen as too long and refused; the limit
    // also keeps v far from overflow.
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && chiffres < 3)
      v = v * 10 + (t[i++] - '0'), ++chiffres;
    if (chiffres == 0 || chiffres > 2) return nullptr;
    valeurs[n++] = v;
    if (i == t.size()) break;
    // A colon after the third number is refused here, as is any other character after a number.
    if (t[i++] != ':' || n == 3) return nullptr;
  }
  if (i != t.size() || valeurs[0] > 23 || valeurs[1] > 59 || valeurs[2] > 59) return nullptr;
  return nouveau_moment(valeurs[0], valeurs[1]);
}

}  // namespace

// ---------------------------------------------------------------------------------------

bool nom_page_valide(const std::string& nom) {
  // The name is joined to a folder path, so separators, a colon and ".." are refused wherever they
  // stand; even "a..htm" fails. An empty name fails too, which rejects a row with no file.
  if (nom.empty() || nom == "." || nom == "..") return false;
  if (nom.find('/') != std::string::npos || nom.find('\\') != std::string::npos) return false;
  if (nom.find("..") != std::string::npos || nom.find(':') != std::string::npos) return false;
  return true;
}

// Gives each page name once, in the order of lignes_web. With tous false, a page is kept only if a
// table it covers, or one in the losers' series, carries ModifWeb. An error_gene raised on the way
// empties the result, so no partial list is returned.
std::vector<std::string> descriptions_fichiers_web(bool tous) {
  std::vector<std::string> r;
  try {
    for (const LigneWeb& w : lignes_web()) {
      // A missing depuis leaves the series empty, so both bound tests fail and the row is
      // rejected. Looking for jusqua in the series starting at depuis also rejects bounds in
      // reverse order or from different series.
      const std::vector<Alo*> reste =
          w.depuis ? suite_depuis_tableau(w.depuis) : std::vector<Alo*>{};
      const bool depuis_ok = w.depuis && dans(reste, w.depuis);
      const bool jusqua_ok = w.jusqua && dans(reste, w.jusqua);
      // A page file name becomes a path in the web folder: only a plain name is accepted.
      const bool fichier_ok = nom_page_valide(w.fichier);
      if (!fichier_ok || !depuis_ok || !jusqua_ok) {
        // Bad rows are reported only while a request is pending, so the routine passes do not
        // repeat the same warning. The caller must therefore clear the flag after this call, not
        // before.
        if (etat_web().demande) {
          std::string t =
              "WARN: " + premiere_majuscule(texte("bad_descri_fic_web")) + ", " + w.fichier + " : ";
          if (!fichier_ok)
            t += texte("fichier") + " >>> " + w.fichier + " <<<";
          else if (!depuis_ok)
            t += texte("depuis") + " >>> " + (w.depuis ? AloToStr(w.depuis) : "") + " <<<";
          else
            t += texte("jusqua") + " >>> " + (w.jusqua ? AloToStr(w.jusqua) : "") + " <<<";
          erreur_console(t);
        }
        continue;
      }
      if (!est_tableau_actif(w.jusqua)) continue;
      bool garder = tous;
      if (!garder) {
        for (Alo* t : suite_a_partir_de(w.depuis, w.jusqua))
          if (get_prop(get_tableau(t), sym("ModifWeb"))) garder = true;
        // The losers' series that starts from depuis counts as well: a change there alone is
        // enough to have the page redrawn.
        if (Alo* b = premier_tableau_des_battus(w.depuis))
          for (Alo* t : suite_depuis_tableau(b))
            if (est_tableau_actif(t) && get_prop(get_tableau(t), sym("ModifWeb"))) garder = true;
      }
      if (garder && std::find(r.begin(), r.end(), w.fichier) == r.end()) r.push_back(w.fichier);
    }
  } catch (const erreur_gene& e) {
    noter_exception_avalee(std::string("descriptions_fichiers_web: ") + e.what());
    r.clear();
  }
  return r;
}

// The first letter of the series picks a block of 100 and the table size moves the number down
// inside it: series a counts down from 1150, series b from 1250. A name without a series is
// numbered as series a.
int numero_page_tableau(Alo* nom) {
  Symbole* suite = nullptr;
  int taille = 0;
  decomposer_nom_tableau(nom, suite, taille);
  const std::string s = suite ? AloToStr(suite) : "a";
  const int lettre = std::tolower(static_cast<unsigned char>(s.empty() ? 'a' : s[0])) - 'a' + 1;
  return 100 * (lettre + 10) + 50 - log2_superieur(taille);
}

void demander_publication_tableaux() { etat_web().demande = true; }

// True only when a publication registered at least one new page; a publication of pages already
// known returns false, as do local drawing and every refusal.
bool faire_fichiers_web_tableaux(bool publier, bool force) {
  if (nb_suites_tableaux() <= 0) return false;
  ServicesWeb& w = services_web();
  std::string dossier;
  if (publier) {
    dossier = w.repertoire_web();
    if (dossier.empty()) return false;
    if (!w.ftp_actif() && !w.HTTPhtmlEnvoi_actif()) return false;
    // With FTP active a change is not enough: only an explicit request starts a publication.
    // Without FTP, a ModifWeb mark on an active table also does.
    if (w.ftp_actif() && !etat_web().demande) return false;
    if (est_client_envoi_web() && donnees_recues_en_application()) return false;
    if (!etat_web().demande) {
      bool change = false;
      for (Alo* t : tableaux_actifs())
        if (get_prop(get_tableau(t), sym("ModifWeb"))) change = true;
      if (!change) return false;
    }
    // A finished competition skips the minimum delay. Otherwise a request that comes too early is
    // refused here with its flag still set, so a later call can serve it.
    if (etat_courant() == sym("termine")) force = true;
    if (!force && maintenant_jours() * 86400.0 - etat_web().derniere < w.delai_min_html_s())
      return false;
  } else {
    dossier = crochets_tableaux().dossier_competition();
    if (dossier.empty()) return false;
  }
  // The default rows must exist before the descriptions are read, or a competition without any row
  // would give no page.
  if (nb_entites(sym("Fichier_web")) == 0) tableaux_web_par_defaut();
  const bool demande = etat_web().demande;
  const std::vector<std::string> fichiers = descriptions_fichiers_web(demande || !publier);
  etat_web().demande = false;
  const std::vector<LigneWeb> lignes = lignes_web();
  std::vector<std::string> ecrits;
  std::vector<std::pair<std::string, Alo*>> premiers_dessines;
  for (const std::string& f : fichiers) {
    // Parallel lists: the run at one index goes from premiers to derniers at that same index, in
    // rang order.
    std::vector<Alo*> premiers, derniers;
    for (const LigneWeb& l : lignes)
      if (minuscule_trim(l.fichier) == minuscule_trim(f)) {
        premiers.push_back(l.depuis);
        derniers.push_back(l.jusqua);
      }
    // The bracket page is made by the web pages' writer (web mode when published), written
    // in place; nil when no table of the runs is laid out or the file could not be written.
    const std::string chemin = joindre_chemin(dossier, f);
    std::string texte_page;
    Alo* premier = w.tableau_en_html(true, chemin, premiers, texte_page, publier, false, derniers);
    if (!premier) {
      if (publier && demande) w.journal_http(f + " : " + texte("pasTableau"));
      continue;
    }
    ecrits.push_back(chemin);
    premiers_dessines.emplace_back(f, premier);
  }
  if (!publier) {
    if (ecrits.empty())
      information(premiere_majuscule(texte("liste_vide")));
    else
      lancer(dossier, "", dossier);
    return false;
  }
  if (ecrits.empty()) return false;
  if (w.trop_de_fichiers_en_attente(texte("tableaux"))) return false;
  // The marks are cleared only after the two early returns above, so a pass that wrote nothing or
  // met a full queue leaves them on the tables.
  for (Alo* t : tableaux_actifs())
    if (Alo* o = get_tableau(t)) put_prop(o, nullptr, sym("ModifWeb"));
  w.publier_fichiers(ecrits);
  etat_web().derniere = maintenant_jours() * 86400.0;
  // The |= below calls the registration for every page; a short-circuiting || would stop
  // registering after the first new one.
  bool nouvelle = false;
  for (const auto& [f, premier] : premiers_dessines)
    if (premier)
      nouvelle |= w.enregistrer_page_publiee(f, numero_page_tableau(premier), nom_affiche(premier));
  return nouvelle;
}

// ---------------------------------------------------------------------------------------

bool charger_pistes_heures(const std::string& chemin) {
  // A missing path returns false without a message, while an existing one that cannot be read is
  // reported. True means the content was read, even if no match was changed.
  if (!fichier_existe(chemin) && !dossier_existe(chemin)) return false;
  // Reset so that the message cannot show the error of an earlier operation; if the read sets
  // nothing, EIO is used.
  errno = 0;
  const std::optional<std::string> contenu =
      dossier_existe(chemin) ? std::optional<std::string>() : lire_fichier(chemin);
  // A folder is never read as a file; the error is set here so that the message names the real
  // reason.
  if (dossier_existe(chemin)) errno = EISDIR;
  if (!contenu) {
    avertir(message_args("lecture_impossible",
                         {StrToChaine(chemin), StrToChaine(std::strerror(errno ? errno : EIO))}));
    return false;
  }
  std::istringstream f(*contenu);
  Alo* tableau = nullptr;
  int numero = 0;
  int numero_ligne = 0;
  std::string ligne;
  // The lines whose time cannot be a time of day: their match keeps its time and piste.
  std::string refusees;
  while (std::getline(f, ligne)) {
    ++numero_ligne;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const std::string l = minuscule_trim(ligne);
    // A header such as "Tableau A64" selects the table for the lines below it. The selection is
    // dropped first, so after an unknown name or a refused question the following lines are
    // skipped until the next header.
    if (l.rfind("tableau", 0) == 0) {
      tableau = nullptr;
      const std::string voulu = minuscule_trim(l.size() > 7 ? l.substr(7) : std::string());
      Alo* nom = nullptr;
      for (Alo* t : tous_les_tableaux())
        if (!voulu.empty() && minuscule_trim(AloToStr(t)) == voulu) nom = t;
      if (nom) {
        if (question(texte("charger_pistes_heures") + " : " + nom_phase_tableau(nom), true)) {
          tableau = get_tableau(nom);
          numero = 1;
        }
      } else {
        attention(message_args("pas_tableau_actif",
                               {StrToChaine(l.size() > 7 ? trim_espaces(l.substr(7)) : "")}));
      }
      continue;
    }
    if (!tableau) continue;
    // Each line after the header stands for the next match, counted from 1. Past the last match,
    // lines are ignored until another header.
    Alo* m = match_no(tableau, numero);
    if (!m) continue;
    const size_t barre = l.find('|');
    // For "9:30|4|x" the time is 9:30 and the piste is "4"; anything after the second bar is
    // ignored. Without a bar the whole line is the time.
    const std::string heure = trim_espaces(l.substr(0, barre));
    std::string piste;
    if (barre != std::string::npos) {
      const size_t fin = l.find('|', barre + 1);
      piste = trim_espaces(
          l.substr(barre + 1, fin == std::string::npos ? std::string::npos : fin - barre - 1));
    }
    Alo* h = heure.empty() ? nullptr : heure_du_jour(heure);
    if (!heure.empty() && !h) {
      refusees += "\r" + message_args("ligne_de_fichier",
                                      {IntToEnt(numero_ligne), StrToChaine(trim_espaces(ligne))});
      // The refused line still uses up its match number; otherwise every later line would go to
      // the wrong match.
      ++numero;
      continue;
    }
    // Empty fields are written as nil, so a blank line clears the time and piste of its match and
    // still counts as one.
    put_prop(m, h, sym("heure"));
    put_prop(m, piste.empty() ? nullptr : static_cast<Alo*>(StrToChaine(piste)), sym("piste_no"));
    tableau_modifie(tableau, "chargerpistesetheures");
    ++numero;
  }
  if (!refusees.empty()) avertir(texte("heures_impossibles") + refusees);
  return true;
}

void chargerpistesetheures1Click() {
  const std::string chemin = choisir_fichier(premiere_majuscule(texte("charger_pistes_heures")),
                                             crochets_tableaux().dossier_competition(), "*.txt");
  if (chemin.empty()) return;
  charger_pistes_heures(chemin);
}

// ---------------------------------------------------------------------------------------

std::string champ_fichier_barres(const std::string& t) {
  // Each separator or line break is replaced by one space, not removed, so a field keeps its width
  // and cannot split the line.
  std::string r = t;
  for (char& c : r)
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  return r;
}

// Two lines per match, one for each side. A competitor ranked 12 gives "N|0012|", the name on 15
// characters, the nation on 3, then "012", the weapon digit and 1 for a woman or 0.
std::string texte_fichier_kabcom(Alo* tableau) {
  // Pads with zeros on the left and never cuts: 12 on 3 digits gives "012", 1000 stays "1000", and
  // a negative number counts as 0.
  auto chiffres = [](int n, int largeur) {
    std::string s = std::to_string(std::max(0, n));
    while (static_cast<int>(s.size()) < largeur) s.insert(s.begin(), '0');
    return s;
  };
  const std::string a = get_prop_texte(competition_courante(), sym("arme"));
  // Any weapon other than fleuret or epee, an empty one included, is written as 3.
  const std::string arme = a == "fleuret" ? "1" : a == "epee" ? "2" : "3";
  std::string r;
  for (Alo* c = matches_tableau(tableau); consp(c); c = cdr(c)) {
    Alo* l = liste_match(car(c));
    for (int k = 0; k < 2; ++k) {
      Alo* e = nieme(l, k == 0 ? M_TIREUR1 : M_TIREUR2);
      const int rang = EntToInt(nieme(l, k == 0 ? M_RANG1 : M_RANG2));
      // A side without a real competitor still gets its line, with blank name and nation, so every
      // match keeps two lines.
      const bool reel = est_competiteur(e);
      std::string nation = reel ? trim_espaces(code_nation(e)) : std::string();
      nation.resize(3, ' ');
      std::string nom = reel ? nom_tronque(e, 15, false) : std::string();
      nom.resize(15, ' ');
      const bool femme = reel && get_prop(e, sym_sexe()) == sym_feminin();
      r += "N|" + chiffres(rang, 4) + "|" + champ_fichier_barres(nom) + "|" +
           champ_fichier_barres(nation) + "|" + chiffres(rang, 3) + "|" + arme + "|" +
           (femme ? "1" : "0") + "\r\n";
    }
  }
  return r;
}

bool ecrire_fichier_kabcom(Alo* tableau, const std::string& chemin) {
  return ecrire_fichier_dit(chemin, texte_fichier_kabcom(tableau));
}

void fichier_kabcom() {
  if (!est_individuelle()) {
    attention(texte("pas_kabcom_eq"));
    return;
  }
  Alo *phase, *etape;
  int tour;
  etat_formule(phase, etape, tour);
  // Before the tables are constituted there is nothing to export, so the start, the pools and the
  // constitution stage are all refused.
  if (!phase || phase == sym("debut") || phase == sym("poules") ||
      (phase == sym("tableaux") && etape == sym("constitution"))) {
    attention(texte("pas_encore_tab"));
    return;
  }
  Alo* nom = choisir_un_tableau(texte_maj("choix_tableau"), 2, 512);
  if (!nom) return;
  Alo* t = get_tableau(nom);
  if (!t) return;
  const std::string chemin = choisir_fichier_enregistrement(
      "Kabcom", crochets_tableaux().dossier_competition(), "Tireurs", "lst");
  if (chemin.empty() || !confirmer_ecrasement(chemin)) return;
  ecrire_fichier_kabcom(t, chemin);
}

}  // namespace valdore
