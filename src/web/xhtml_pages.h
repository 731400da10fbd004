// The pieces every XHTML page of the competition is made of: the document head, the page head
// with the competition's titles, the page foot, the banners, the style sheets copied beside a
// page, flag images, affiliation cells, the class attribute of a grid cell, and the writing
// of a page file.
//
// A page is made in one of two modes. In the local mode it is a file, its style sheets beside
// it and its flag images taken from the program's flags folder; in the web mode it is a text
// for the upload, the web service putting its own style sheets and scripts at a placeholder and
// serving the flag images itself (no page of the web mode names a local file).
//
// Every page is well-formed XML declared as UTF-8, and every piece here is plain ASCII: texts
// that come from the competition or from the language files go through echapper_html, which
// escapes the markup characters and writes every character outside ASCII as a character
// reference. Lines are joined by CR LF.
//
// The publication window (live scores, the web data service) is not there yet: its links in
// the page head answer off (liens_publication), so no page has the links paragraph.
#pragma once

#include "base/texts.h"
#include "lang/values.h"
#include "platform/settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdore {

inline constexpr const char* CRLF = "\r\n";

// ---- texts ----

// The text made safe for a page, in ASCII: every character kept, & < > " ' as entities and
// every character outside ASCII as "&#N;" (echapper_balisage, base/character_sets.h).
std::string echapper_html(const std::string& texte);
// echapper_html written on at the end of the page: a text of plain printable ASCII without a
// character that escaping changes goes in as it stands (most texts), any other is escaped.
void ajouter_echappe_html(std::string& page, std::string_view texte);
// The version text of the pages' Generator meta element and closing comment: the program's
// name, " " + VERSION_PROGRAMME + " - " + DATE_VERSION.
std::string texte_version_pages();

// ---- settings of the web layer ----

// The web service's base address: the setting "Web/adresse_service" of the given settings,
// the user's by default (no built-in address; empty when unset).
std::string url_service_web(Reglages& reglages = Reglages::utilisateur());
// The address with a leading "http:" or "https:" (any case) removed, so that links keep the
// page's own scheme; url_service_sans_schema() does it for url_service_web().
std::string url_sans_schema(const std::string& adresse);
std::string url_service_sans_schema();

// What the publication window would put in the page head: live publication with its three
// names (organisation, event, competition), and the web data service with its identifier.
struct LiensPublication {
  bool live = false;
  std::string organisation, evenement, competition;
  bool brivo = false;
  std::string id_brivo;
};
// Off until publishing is built.
LiensPublication liens_publication();
// The links paragraph of the page head for those links (CR LF first); empty when neither is on.
std::string paragraphe_liens(const LiensPublication& liens);

// The program's HTML folder (the "HTML" folder of the second resource folder), which holds the
// default "style.css" and "print.css".
std::string dossier_html_programme();

// ---- the documents language ----

// While it lives, user texts come from the documents-language table when the user chose to
// use the documents language for pages (the HTML menus' option) and that table is loaded; the
// table in use before is put back at its end, also after a failure.
class LangueDocumentsPages {
 public:
  LangueDocumentsPages();

 private:
  std::optional<TexteDocumentsActif> actif_;
};

// ---- the pieces ----

// The document head up to, not including, "</head>" (no CR LF after its last line). The
// marker 'E' writes "<!-- refresh-en-cours -->", 'F' "<!-- refresh-termine -->", any other an
// empty line. The title is markup as given; empty, the competition's titre_ligne, escaped.
std::string debut_html(char marqueur, const std::string& titre, bool web);
// The head and start of the body of a page with data: debut_html, the body, the top banner,
// the web service's menu placeholder, the competition's titles (unless HTML_titre is faux),
// the links paragraph, the h3 and the h4 headings (texts, escaped, with a capital first letter;
// empty: none) in the colour given (a CSS colour; empty: none). Each line begun with CR LF.
std::string entete_page_html(char marqueur, const std::string& chemin, const std::string& h3,
                             bool web, const std::string& couleur = std::string(),
                             const std::string& h4 = std::string());
// pied_document_html + CR LF + fin_html.
std::string pied_html(const std::string& dossier_page, char marqueur);
// The paragraph naming the document's origin, the date and time it was made and, unless the
// marker is 'N', the note that the page is refreshed.
std::string pied_document_html(char marqueur);
// The bottom banner when the folder holds "ImageBas.JPG", then the end of the body and of the
// document.
std::string fin_html(const std::string& dossier_page);
// The top banner when the folder holds "ImageHaut.JPG"; empty otherwise.
std::string banniere_haut(const std::string& dossier_page);
// A simple page: the h1 (a text), the h3 (a text, capital first letter) and the lines, each
// followed by a line break ("&nbsp;" for an empty one). With ecrire, written to chemin (the
// text emptied when that fails). The page text; empty after a failure.
std::string entete_html(bool ecrire, const std::string& chemin, const std::string& h1, bool web,
                        const std::vector<std::string>& lignes, const std::string& h3);
// Creates the page's folder when missing and copies "style.css" and "print.css" from the
// program's HTML folder into it, each only when the source exists and the page folder has none
// (a style sheet edited there is never overwritten). Missing sheets are not an error.
void copier_feuilles_style(const std::string& chemin_page);
// The flag image of a nation code (already escaped): web mode, the web service's
// "drapeauxpng/" image; local mode, the flags folder's code + "_dp.jpg" or "_dp.bmp" as a
// file address, or "&nbsp;" + code when neither exists.
std::string image_drapeau(const std::string& code, bool web);
// The affiliation kind of the pages: the competition's HTML_tab_affiliation when set (club,
// ligue, nation, cid, region, drapeau); otherwise nation for an international competition,
// else club.
std::string genre_affiliation_html();
// The affiliation text of the entity by the affiliation kind, escaped; alone: between two
// "&nbsp;" (with the kind drapeau, the flag image only); otherwise after the entity's name.
std::string texte_affiliation_html(Alo* entite, bool web, bool seul);
// The same for a kind already read (genre_affiliation_html), for a writer of many rows.
std::string texte_affiliation_html(Alo* entite, bool web, bool seul, const std::string& genre);
// The affiliation alone (texte_affiliation_html with seul) written on at the end of the page.
void ajouter_affiliation_html(std::string& page, Alo* entite, bool web, const std::string& genre);
// The class attribute of a grid cell from its style text (border words haut, bas, gauche,
// droite run together, and class words "class=" name ";"): " class=\"HBD fencer\"", or empty.
std::string classes_case(const std::string& style);
// Writes the text and one CR LF as the whole file; on failure the console gets
// chemin + " has not been created" and the answer is false.
bool ecrire_page_html(const std::string& chemin, const std::string& texte);

}  // namespace valdore
