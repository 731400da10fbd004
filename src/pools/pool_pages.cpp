/*
 * Builds XHTML pages of pools, exempt fencers and rankings, and either writes them to the web
 * folder for publishing or hands them to the menu, which saves or opens them. A builder answers
 * with an empty title when there is nothing to show, and the writers test for it. The publishing
 * functions go round by round, register the pages, send the written files together and return
 * whether registration reported something new; the web menu is then published. A static request
 * flag and time pace the pools pages. Menu items reach the code through a table of functions by
 * name.
 */
#include "pools/pool_pages.h"

#include "base/character_sets.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/pool_entry.h"
#include "pools/pool_folders.h"
#include "pools/pool_store.h"
#include "pools/provisional_ranking.h"
#include "pools/ranking_rows.h"
#include "pools/round_closing.h"
#include "services/web_services.h"

#include <algorithm>
#include <map>

namespace valdore {

namespace {

bool tour_courant_en_cours() {
  Alo *phase, *etape;
  int tour;
  etat_formule(phase, etape, tour);
  return phase == sym("poules") && etape == sym("en_cours");
}

// State kept between calls of html_poules: the request raised by demander_publication_poules,
// lowered once a publication is done. The very low starting time lets the first timed publication
// pass the delay test.
struct EtatPublication {
  bool republier = false;
  double derniere = -1e9;  // seconds of the last timed pools publication
};
EtatPublication& publication() {
  static EtatPublication e;
  return e;
}

// maintenant_jours counts in days, so 86400 turns it into seconds, the unit the publication delay
// is compared in.
double secondes() { return maintenant_jours() * 86400.0; }

std::string nom_tireur(Alo* e) {
  std::string n = get_prop_texte(e, sym_nom());
  const std::string p = get_prop_texte(e, sym("prenom"));
  if (!p.empty()) n += " " + p;
  return n;
}

std::string titre_page(const std::string& base) {
  const std::string t = titre_ligne_competition(competition_courante(), 200);
  return t.empty() ? base : t + " - " + base;
}

std::string entete_page(const std::string& titre) {
  // Only an explicit faux removes the heading; an unset switch keeps it. The title element in the
  // page's head is not affected.
  if (get_prop(competition_courante(), sym("HTML_titre")) == sym_faux()) return std::string();
  return "<h1>" + echapper_xml(titre) + "</h1>\n";
}

// The rows of a ranking as a table: rank, name, affiliation, victories / bouts, indicator,
// touches given.
std::string table_classement(Alo* lignes) {
  std::string t = "<table>\n" + ligne_xhtml({texte_maj("rang"), texte_maj("nom"),
                                             texte_maj("affiliation"), "V/M", "Ind", "TD"},
                                            true);
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    // The indicator is touches given minus received: 4 victories in 5 bouts with 23 given and 15
    // received make "4/5", "8" and "23".
    const int m = EntToInt(nieme(l, COL_TIRES)), v = EntToInt(nieme(l, COL_VICTOIRES));
    const int td = EntToInt(nieme(l, COL_TD)), tr = EntToInt(nieme(l, COL_TR));
    t += ligne_xhtml({AloToTexte(nieme(l, COL_RANG)), nom_tireur(nieme(l, COL_ENTITE)),
                      affiliation_html(nieme(l, COL_ENTITE)),
                      std::to_string(v) + "/" + std::to_string(m), std::to_string(td - tr),
                      std::to_string(td)});
  }
  return t + "</table>\n";
}

std::string nom_page(const char* base, int n) {
  return std::string(base) + std::to_string(n) + ".htm";
}

// Writes the page into the web folder; the path, or empty when it was not written.
std::string ecrire_page_web(const std::string& dossier, const std::string& nom, const PageHtml& p) {
  if (p.titre.empty()) return std::string();
  const std::string chemin = joindre_chemin(dossier, nom);
  return ecrire_page(chemin, page_xhtml(p.titre, p.contenu)) ? chemin : std::string();
}

// With FTP on, pages go out only when a publication was asked for, even if HTTP is on too; HTTP
// alone needs no request. A web-sending client also holds back while received data is being
// applied.
bool publication_active() {
  ServicesWeb& w = services_web();
  if (!w.ftp_actif() && !w.HTTPhtmlEnvoi_actif()) return false;
  if (w.ftp_actif() && !publication().republier) return false;
  return !(est_client_envoi_web() && donnees_recues_en_application());
}

}  // namespace

// ---------------------------------------------------------------------------------------

std::string page_xhtml(const std::string& titre, const std::string& corps) {
  // The XML declaration and the meta element must name the same encoding, so both take it from
  // codage_pour_xml. The title is escaped here, but corps goes in as markup and must have its
  // texts escaped already.
  return "<?xml version=\"1.0\" encoding=\"" + codage_pour_xml() +
         "\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta http-equiv=\"Content-Type\" "
         "content=\"text/html; charset=" +
         codage_pour_xml() + "\"/>\n<title>" + echapper_xml(titre) + "</title>\n</head>\n<body>\n" +
         corps + "</body>\n</html>\n";
}

std::string ligne_xhtml(const std::vector<std::string>& cellules, bool entete) {
  std::string r;
  ajouter_ligne_xhtml(r, cellules, entete);
  return r;
}

// Appends to the caller's string, so a long table can grow in one buffer; ligne_xhtml wraps it for
// callers that want the row by itself.
void ajouter_ligne_xhtml(std::string& r, const std::vector<std::string>& cellules, bool entete) {
  r += "<tr>";
  for (const std::string& c : cellules) ajouter_cellule_xhtml(r, c, entete);
  r += "</tr>\n";
}

void ajouter_cellule_xhtml(std::string& r, const std::string& texte, bool entete) {
  r += entete ? "<th>" : "<td>";
  // A text of plain printable ASCII without markup characters stands as it is (most cells).
  const bool simple = std::all_of(texte.begin(), texte.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && ch != '&' && ch != '<' && ch != '>' && ch != '"' && ch != '\'';
  });
  r += simple ? texte : echapper_xml(texte);
  r += entete ? "</th>" : "</td>";
}

std::string affiliation_html(Alo* e) {
  return affiliation_html(e, get_prop_texte(competition_courante(), sym("HTML_tab_affiliation")));
}

// cid and region read the same ligue1 field as ligue. Any other option, such as nation, drapeau or
// an empty one, gives the nation code. Taking the option as a parameter lets a caller look it up
// once for many rows.
std::string affiliation_html(Alo* e, const std::string& o) {
  auto texte_de = [&](const char* champ) {
    Alo* v = get_prop(e, sym(champ));
    // The field may hold a symbol whose value is an object; it is followed so that the object's
    // name is shown. Other values are shown as plain text.
    if (est_symbole(v) && est_objet(val_symbole(v))) v = val_symbole(v);
    return est_objet(v) ? get_prop_texte(v, sym_nom()) : AloToTexte(v);
  };
  if (o == "club") return texte_de("club1");
  if (o == "ligue" || o == "cid" || o == "region") return texte_de("ligue1");
  return code_nation(e);
}

bool ecrire_page(const std::string& chemin, const std::string& contenu) {
  return ecrire_fichier_dit(chemin, contenu);
}

// One set of options for the life of the program, changed by the menu commands and read when items
// are ticked and paths chosen. Unlike the affiliation and title switches, it is not stored on the
// competition.
OptionsHtml& options_html() {
  static OptionsHtml o;
  return o;
}

void choisir_HTML_tab_affiliation(const std::string& valeur) {
  Alo* c = competition_courante();
  if (!c) return;
  put_prop(c, StrToSym(valeur), sym("HTML_tab_affiliation"));
  marquer_modifiee_si_pas_termine();
}

bool avec_HTML_titre() { return get_prop(competition_courante(), sym("HTML_titre")) != sym_faux(); }

void cocher_options_html(const std::function<void(const std::string& nom, bool coche)>& cocher) {
  const std::string affiliation =
      get_prop_texte(competition_courante(), sym("HTML_tab_affiliation"));
  // Some items exist in two spellings, which must be ticked alike. An unset affiliation ticks
  // nation, matching the fallback of affiliation_html.
  const std::pair<const char*, bool> marques[] = {
      {"faireundocument1", !options_html().en_fichier},
      {"Faireundocument1", !options_html().en_fichier},
      {"faireunfichier1", options_html().en_fichier},
      {"Faireunfichier1", options_html().en_fichier},
      {"UseLangueDoc1", options_html().langue_documents},
      {"avectitre1", avec_HTML_titre()},
      {"nation1", affiliation.empty() || affiliation == "nation"},
      {"drapeau1", affiliation == "drapeau"},
      {"club1", affiliation == "club"},
      {"ligue1", affiliation == "ligue"},
      {"CID1", affiliation == "cid"},
      {"region1", affiliation == "region"}};
  for (const auto& [nom, coche] : marques) cocher(nom, coche);
}

// An unset switch counts as on, so the first toggle stores faux and the next one vrai.
void basculer_HTML_titre() {
  Alo* c = competition_courante();
  if (!c) return;
  // Pages have their title unless the switch says faux.
  put_prop(c, avec_HTML_titre() ? sym_faux() : sym_vrai(), sym("HTML_titre"));
  marquer_modifiee_si_pas_termine();
}

// ---------------------------------------------------------------------------------------

PageHtml exemptes_en_html(int tour) {
  PageHtml p;
  Alo* lignes = lignes_du_classement('X', tour);
  if (!lignes) return p;
  p.titre = titre_page(texte_maj("exemptes") + ", " + message_args("tour_no", {IntToEnt(tour)}));
  p.contenu = entete_page(p.titre) + table_classement(lignes);
  liberer(lignes);
  return p;
}

PageHtml classement_poules_en_html(int tour, char genre) {
  PageHtml p;
  Alo* lignes = nullptr;
  // The provisional ranking must not be freed here, unlike the list from lignes_du_classement,
  // which is released once the table is made.
  bool a_liberer = true;
  if (genre == 'P') {
    int dans = 0, nombre = 0;
    lignes = classement_provisoire(dans, nombre);
    a_liberer = false;
  } else {
    lignes = lignes_du_classement(genre, tour);
  }
  if (!lignes) return p;
  std::string titre = titre_classement(genre == 'P' ? 'P' : genre);
  if (genre != 'F') titre += ", " + message_args("tour_no", {IntToEnt(tour)});
  p.titre = titre_page(titre);
  p.contenu = entete_page(p.titre) + table_classement(lignes);
  if (a_liberer) liberer(lignes);
  return p;
}

// ---------------------------------------------------------------------------------------

void demander_publication_poules() { publication().republier = true; }
bool publication_poules_demandee() { return publication().republier; }

// A negative a means all rounds, a positive one that round, and 0 is refused by the range check.
// Every refusal comes before the first page is written, so a refused call leaves the request flag
// and the clock as they were. The answer tells whether registration reported something new, not
// whether files were written.
bool html_poules(int a, bool force) {
  ServicesWeb& w = services_web();
  const int tours = nb_tours_poules();
  const std::string dossier = w.repertoire_web();
  if (tours <= 0 || dossier.empty() || !publication_active()) return false;
  if (!etat_courant() || etat_courant() == sym("debut")) return false;
  if (en_phase_poules() && tour_en_composition() && tour_courant() == 1) return false;
  // The two brakes below apply only while the round is being fenced and the caller does not force.
  const bool calme = !force && tour_courant_en_cours();
  if (calme) {
    Alo* t = a > 0 ? tour_de_poules_no(a) : nullptr;
    // A single round without the ModifWeb mark is skipped unless a publication was requested; a
    // call for all rounds does not look at the marks.
    if (a > 0 && !get_prop(t, sym("ModifWeb")) && !publication().republier) return false;
    // With a delay of 60 and the last publication at second 1000, a call at 1045 stops here. A
    // request stays up, so a later call can still serve it.
    if (secondes() - publication().derniere < w.delai_min_html_s()) return false;
  }
  int premier = a < 0 ? 1 : a, dernier = a < 0 ? tours : a;
  // While round 3 is being composed, all rounds means 1 to 2, and afterwards 1 to 3. Asking for
  // round 3 itself during its composition gives the range 3 to 2, which is refused below.
  if (en_phase_poules())
    dernier = std::min(dernier, tour_courant() - (tour_en_composition() ? 1 : 0));
  dernier = std::min(dernier, tours);
  if (premier < 1 || dernier < premier) return false;
  if (w.trop_de_fichiers_en_attente(texte_maj("poules"))) return false;
  bool nouvelle = false;
  std::vector<std::string> ecrits;
  for (int n = premier; n <= dernier; ++n) {
    // The page of the round is made by the web pages' writer (web mode, written in place).
    const std::string chemin = joindre_chemin(dossier, nom_page("poules", n));
    std::string titre, texte;
    if (w.poules_en_html(true, chemin, n, titre, texte, true, true)) {
      ecrits.push_back(chemin);
      // The step of 5 keeps the numbers of different rounds apart: for round 2 the exempt page
      // takes 110, the pools 111 and the ranking 112.
      nouvelle |= w.enregistrer_page_publiee(nom_page("poules", n), 5 * n + 101, titre);
    }
    // While the round is being fenced, its ranking page shows the provisional ranking, under the
    // same file name that html_classement_poules uses for the 'T' ranking.
    if (n == tour_courant() && tour_courant_en_cours()) {
      const PageHtml c = classement_poules_en_html(n, 'P');
      const std::string ch = ecrire_page_web(dossier, nom_page("claspoules", n), c);
      if (!ch.empty()) {
        ecrits.push_back(ch);
        std::string titre = texte_maj("classement");
        if (tours > 1) titre += " #" + std::to_string(n);
        nouvelle |= w.enregistrer_page_publiee(nom_page("claspoules", n), 5 * n + 102, titre);
      }
    }
    // With the mark cleared, the next unforced call for this round alone stops early during the
    // fencing, until the mark is set again or a publication requested.
    if (Alo* t = tour_de_poules_no(n)) put_prop(t, nullptr, sym("ModifWeb"));
  }
  if (!ecrits.empty()) w.publier_fichiers(ecrits);
  if (tour_courant_en_cours()) publication().derniere = secondes();
  publication().republier = false;
  return nouvelle;
}

bool html_poules_et_publier(int tour, bool force) {
  const bool nouvelle = html_poules(tour, force);
  if (nouvelle) services_web().publier_menu_html();
  return nouvelle;
}

bool html_exemptes(int a) {
  ServicesWeb& w = services_web();
  const int tours = nb_tours_poules();
  const std::string dossier = w.repertoire_web();
  if (tours <= 0 || dossier.empty()) return false;
  // -1 asks for all rounds, 0 for the current one, and another value for that round.
  int premier = a == -1 ? 1 : a == 0 ? tour_courant() : a;
  int dernier = a == -1 ? tours : premier;
  if (en_phase_poules()) dernier = std::min(dernier, tour_courant());
  dernier = std::min(dernier, tours);
  if (w.trop_de_fichiers_en_attente(texte_maj("exemptes"))) return false;
  bool nouvelle = false;
  std::vector<std::string> ecrits;
  for (int n = std::max(1, premier); n <= dernier; ++n) {
    if (get_prop_entier(tour_de_poules_no(n), sym("entites_exemptees")) <= 0) continue;
    const PageHtml p = exemptes_en_html(n);
    const std::string chemin = ecrire_page_web(dossier, nom_page("exemptes", n), p);
    if (chemin.empty()) continue;
    ecrits.push_back(chemin);
    nouvelle |= w.enregistrer_page_publiee(nom_page("exemptes", n), 5 * n + 100, p.titre);
  }
  if (!ecrits.empty()) w.publier_fichiers(ecrits);
  return nouvelle;
}

bool html_classement_poules(int a) {
  ServicesWeb& w = services_web();
  const int tours = nb_tours_poules();
  const std::string dossier = w.repertoire_web();
  if (tours <= 0 || dossier.empty()) return false;
  int premier = a, dernier = a;
  if (a == -1) {
    premier = 1;
    dernier = tours;
    if (en_phase_poules()) {
      // For all rounds, the current one is left out while it is being composed, and also when
      // mode_auxiliaire or ouvert_internet holds: in round 3 that gives 1 to 2. A round asked for
      // by number is not limited this way.
      dernier = tour_courant();
      if (tour_en_composition() || mode_auxiliaire() || ouvert_internet()) --dernier;
    }
  }
  if (w.trop_de_fichiers_en_attente(texte_maj("classement"))) return false;
  bool nouvelle = false;
  std::vector<std::string> ecrits;
  Alo* formule = formule_courante();
  for (int n = std::max(1, premier); n <= dernier; ++n) {
    const PageHtml p = classement_poules_en_html(n, 'T');
    const std::string chemin = ecrire_page_web(dossier, nom_page("claspoules", n), p);
    if (!chemin.empty()) {
      ecrits.push_back(chemin);
      std::string titre = texte_maj("classement");
      if (tours > 1) titre += " #" + std::to_string(n);
      nouvelle |= w.enregistrer_page_publiee(nom_page("claspoules", n), 5 * n + 102, titre);
    }
    const bool exemptes = get_prop_entier(tour_de_poules_no(n), sym("entites_exemptees")) > 0;
    // The 'F' ranking is written once the pools phase is over if the round had exempt fencers, or,
    // with at least two rounds, when qual_fin_poules_sur is 1 and clas_fin_poules_sur is 2 or
    // more.
    if ((!en_phase_poules() && exemptes) ||
        (tours >= 2 && get_prop_entier(formule, sym("qual_fin_poules_sur")) == 1 &&
         get_prop_entier(formule, sym("clas_fin_poules_sur")) >= 2)) {
      const PageHtml f = classement_poules_en_html(n, 'F');
      const std::string ch = ecrire_page_web(dossier, "clasfinpoules.htm", f);
      if (!ch.empty()) {
        ecrits.push_back(ch);
        // 199 cannot meet a round's page number, as those end in 0, 1, 2, 5, 6 or 7. The file name
        // carries no round, so a later round of the loop writes over it.
        nouvelle |=
            w.enregistrer_page_publiee("clasfinpoules.htm", 199, texte_maj("classement") + "*");
      }
    }
  }
  if (!ecrits.empty()) w.publier_fichiers(ecrits);
  return nouvelle;
}

// ---------------------------------------------------------------------------------------

bool verifier_envoi_web_actif() {
  // One way of sending is enough. Otherwise the user is told here, so the commands can simply stop
  // on false.
  if (services_web().ftp_actif() || services_web().HTTPhtmlEnvoi_actif()) return true;
  information(texte("ActiverFTP") + " / " + texte("activerHTTP"));
  return false;
}

namespace {

// The path of an HTML menu page: chosen in a save dialog in file mode (empty when cancelled
// or the user keeps the file there), else the name in the folder.
std::string chemin_page_menu(const std::string& dossier, const std::string& nom,
                             const std::string& cle_titre) {
  // An empty path means stop, whether the folder is unknown, the dialog was cancelled or
  // overwriting refused; both callers test for it.
  if (!options_html().en_fichier) return dossier.empty() ? "" : joindre_chemin(dossier, nom);
  const std::string chemin =
      choisir_fichier_enregistrement(texte_maj(cle_titre), dossier, nom, "htm");
  return chemin.empty() || !confirmer_ecrasement(chemin) ? "" : chemin;
}

}  // namespace

bool sortie_page_menu(const PageHtml& page, const std::string& dossier, const std::string& nom,
                      const std::string& cle_titre) {
  if (page.titre.empty()) {
    information(texte("liste_vide"));
    return false;
  }
  const std::string chemin = chemin_page_menu(dossier, nom, cle_titre);
  if (chemin.empty() || !ecrire_page(chemin, page_xhtml(page.titre, page.contenu))) return false;
  if (!options_html().en_fichier) lancer(chemin, "", dossier);
  return true;
}

// Counterpart of sortie_page_menu for a page that a callback writes straight to the path. Whether
// there is anything to show is known only from the callback's answer, so the empty-list message
// comes after the path is chosen, not before.
bool sortie_page_menu_ecrite(const std::string& dossier, const std::string& nom,
                             const std::string& cle_titre,
                             const std::function<bool(const std::string&)>& ecrire) {
  if (!services_web().pages_html_disponibles()) {
    information(texte("partie_pas_encore_disponible"));
    return false;
  }
  const std::string chemin = chemin_page_menu(dossier, nom, cle_titre);
  if (chemin.empty()) return false;
  if (!ecrire(chemin)) {
    information(texte("liste_vide"));
    return false;
  }
  if (!options_html().en_fichier) lancer(chemin, "", dossier);
  return true;
}

namespace {

void page_menu(const PageHtml& p, const std::string& nom) {
  sortie_page_menu(p, dossier_competition_poules(), nom, "poules_en_fichier_HTML");
}

void oris_indisponible() { information(texte("oris_pas_disponible")); }

using Commande = void (*)();
// The settings windows of publishing are the web layer's; until it is there the user is told.
void parametres_web(const std::function<void()>& montrer) {
  if (services_web().disponible())
    montrer();
  else
    information(texte("partie_pas_encore_disponible"));
}

// Built on first use and shared by the two functions at the end. The entries are plain function
// pointers, so their lambdas cannot capture; they work on the options, the competition and the
// services instead.
const std::map<std::string, Commande>& commandes_pages() {
  static const std::map<std::string, Commande> c = {
      {"poulesHTML1",
       [] {
         const int n = choisir_tour_document(false, texte("poules_en_fichier_HTML"));
         if (n <= 0) return;
         // The web pages' writer in its local mode writes the page (style sheets beside it).
         sortie_page_menu_ecrite(dossier_competition_poules(), nom_page("poules", n),
                                 "poules_en_fichier_HTML", [n](const std::string& chemin) {
                                   std::string titre, texte;
                                   return services_web().poules_en_html(true, chemin, n, titre,
                                                                        texte, true, false);
                                 });
       }},
      {"exemptsHTML1",
       [] {
         const int n = choisir_tour_classement('X');
         if (n > 0) page_menu(exemptes_en_html(n), "exemptes.htm");
       }},
      {"classementHTML1",
       [] {
         const int n = choisir_tour_classement('T');
         if (n > 0) page_menu(classement_poules_en_html(n, 'T'), nom_page("claspoules", n));
       }},
      {"classementfinpoulesHTML1",
       [] { page_menu(classement_poules_en_html(nb_tours_poules(), 'F'), "clasFinPoules.htm"); }},
      {"faireundocument1", [] { options_html().en_fichier = false; }},
      {"faireunfichier1", [] { options_html().en_fichier = true; }},
      {"UseLangueDoc1", [] { options_html().langue_documents = !options_html().langue_documents; }},
      {"nation1", [] { choisir_HTML_tab_affiliation("nation"); }},
      {"drapeau1", [] { choisir_HTML_tab_affiliation("drapeau"); }},
      {"club1", [] { choisir_HTML_tab_affiliation("club"); }},
      {"ligue1", [] { choisir_HTML_tab_affiliation("ligue"); }},
      {"CID1", [] { choisir_HTML_tab_affiliation("cid"); }},
      {"region1", [] { choisir_HTML_tab_affiliation("region"); }},
      {"avectitre1", basculer_HTML_titre},
      {"FairelesPoulesmaintenant1",
       [] {
         // Only requests the publication, which a later html_poules carries out; the two items
         // below write their pages at once.
         if (verifier_envoi_web_actif()) demander_publication_poules();
       }},
      {"FairelalistedesexemptsWeb1",
       [] {
         if (verifier_envoi_web_actif() && html_exemptes(-1)) services_web().publier_menu_html();
       }},
      {"FaireleclassementWeb1",
       [] {
         if (verifier_envoi_web_actif() && html_classement_poules(-1))
           services_web().publier_menu_html();
       }},
      {"ParametresHTTP1", [] { parametres_web([] { services_web().montrer_fiche_http(true); }); }},
      {"FTP1", [] { parametres_web([] { services_web().montrer_fiche_ftp(); }); }},
      {"ParametresORIS1", [] { parametres_web([] { services_web().montrer_fiche_oris(); }); }},
      // The ORIS output does not exist yet: the send items say so rather than doing nothing.
      {"SendStartListPoules1", oris_indisponible},
      {"SendRankingPoules1", oris_indisponible},
      {"SendResultsPoules1", oris_indisponible},
  };
  return c;
}

}  // namespace

// Looks in the same table as commande_pages_poules, so a name accepted here is one that runs
// there; that function ignores unknown names.
bool est_commande_pages_poules(const std::string& nom) { return commandes_pages().count(nom) > 0; }

void commande_pages_poules(const std::string& nom) {
  auto it = commandes_pages().find(nom);
  if (it != commandes_pages().end()) it->second();
}

}  // namespace valdore
