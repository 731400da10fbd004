/*
 * Builds XHTML pages by joining strings, piece by piece. debut_html leaves the head open;
 * entete_page_html closes it and opens the body, the caller adds its content, and pied_html ends
 * the document. entete_html instead makes a whole simple page and can write it. Banners and local
 * style sheets are linked by bare name, so they are looked for in, or copied to, the page's own
 * folder. Competition texts are read from the current competition at the time of each call.
 */
#include "web/xhtml_pages.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "entities/competition_xml_writer.h"
#include "entities/field_values.h"
#include "entities/table_setup.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/os.h"
#include "platform/settings.h"
#include "pools/pool_pages.h"
#include "services/web_requests.h"

#include <cstdio>

namespace valdore {

namespace {

// A file of the folder, its name in any case; empty when there is none.
std::string fichier_du_dossier(const std::string& dossier, const std::string& nom) {
  if (dossier.empty()) return std::string();
  return trouver_fichier(joindre_chemin(dossier, nom));
}

std::string date_heure_courantes() {
  const DateHeure d = horloge().maintenant();
  char t[40];
  std::snprintf(t, sizeof t, "%02d/%02d/%04d %02d:%02d:%02d", d.jour, d.mois, d.annee, d.heure,
                d.minute, d.seconde);
  return t;
}

// A local path as a file address, each name of the path percent-encoded.
std::string adresse_fichier(const std::string& chemin) {
  std::string r = "file://";
  std::string nom;
  for (char c : chemin + "/") {
    if (c != '/' && c != '\\') {
      nom += c;
      continue;
    }
    if (!nom.empty()) r += "/" + encoder_url(nom);
    nom.clear();
  }
  return r;
}

std::string titre_h(const char* balise, const std::string& texte, const std::string& couleur) {
  // The colour goes into the markup as given. The text gets its capital before it is escaped,
  // because afterwards its first character could be the "&" of an entity.
  const std::string debut = couleur.empty() ? "" : "<span style=\"color: " + couleur + ";\">";
  const std::string fin = couleur.empty() ? "" : "</span>";
  return std::string(CRLF) + "  <" + balise + ">" + debut +
         echapper_html(majuscule_initiale(texte)) + fin + "</" + balise + ">";
}

}  // namespace

// ---------------------------------------------------------------------------------------

std::string echapper_html(const std::string& texte) { return echapper_balisage(texte, "us-ascii"); }

void ajouter_echappe_html(std::string& page, std::string_view texte) {
  // Nothing is added to the page during the scan, so at the first character that needs escaping
  // the whole text can be handed over without doubling its start.
  for (char ch : texte) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E || ch == '"' || ch == '&' || ch == '\'' || ch == '<' || ch == '>' ||
        ch == '\\') {
      page += echapper_balisage(texte, "us-ascii");
      return;
    }
  }
  page += texte;
}

std::string texte_version_pages() {
  return contexte_logs().nom_version_programme + " " + VERSION_PROGRAMME + " - " + DATE_VERSION;
}

std::string url_service_web(Reglages& reglages) { return hote_service_web(reglages); }

std::string url_sans_schema(const std::string& adresse) {
  // Only the scheme is cut, 6 characters for "https:" or 5 for "http:", so the "//" before the
  // host stays and the link still names its host.
  for (const char* schema : {"https:", "http:"})
    if (commence_par(adresse, schema)) return adresse.substr(std::string(schema).size());
  return adresse;
}

std::string url_service_sans_schema() { return url_sans_schema(url_service_web()); }

LiensPublication liens_publication() { return {}; }

std::string paragraphe_liens(const LiensPublication& l) {
  // Names are put in lower case and trimmed before escaping, so that the entities themselves are
  // not altered. The "&amp;" between the parameters is the form a "&" must take inside an XHTML
  // attribute.
  auto nom = [](const std::string& t) { return echapper_html(minuscule_trim(t)); };
  std::string liens;
  if (l.live)
    liens += "&nbsp;&nbsp;&nbsp;<a class=\"link-competition\" href=\"" +
             echapper_html(url_service_sans_schema()) + requetes_web::page_en_cours +
             "?org=" + nom(l.organisation) + "&amp;event=" + nom(l.evenement) +
             "&amp;compe=" + nom(l.competition) + "&amp;lang=en\">Live scores</a>" + CRLF;
  if (l.brivo)
    liens += "&nbsp;&nbsp;-&nbsp;&nbsp;<a class=\"link-competition\"  href=\"" +
             std::string(requetes_web::page_application) + "?id=" + echapper_html(l.id_brivo) +
             "\">Valdore Brivo</a>" + CRLF;
  if (liens.empty()) return std::string();
  return std::string(CRLF) + "  <p style=\"font-weight: bold;\">" + liens + "<br /></p>";
}

std::string dossier_html_programme() {
  const std::string& r = dossier_ressources_table(1);
  // Empty stays empty, which copier_feuilles_style takes as having no source to copy from.
  return r.empty() ? std::string() : joindre_chemin(r, "HTML");
}

LangueDocumentsPages::LangueDocumentsPages() {
  // When either condition fails, actif_ stays empty: the table in use is left alone and there is
  // nothing to put back at the end.
  if (options_html().langue_documents && !table_documents().vide()) actif_.emplace();
}

// ---------------------------------------------------------------------------------------

std::string debut_html(char marqueur, const std::string& titre, bool web) {
  const std::string t =
      titre.empty() ? echapper_html(get_prop_texte(competition_courante(), sym("titre_ligne")))
                    : titre;
  const std::string rafraichir = marqueur == 'E'   ? "<!-- refresh-en-cours -->"
                                 : marqueur == 'F' ? "<!-- refresh-termine -->"
                                                   : "";
  std::string r =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
  // Each entry brings its own CR LF in front, which is why the result ends without one and the
  // callers add theirs before "</head>".
  for (const std::string& l :
       {std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\">"), std::string("<head>"),
        std::string("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />"),
        std::string("<meta http-equiv=\"cache-control\" content=\"no-cache\" />"),
        std::string("<meta http-equiv=\"expires\" content=\"0\" />"), "<title>" + t + "</title>",
        rafraichir,
        std::string("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />"),
        std::string("<meta name=\"ProgId\" content=\"Valdore.Document\" />"),
        "<meta name=\"Generator\" content=\"" + echapper_html(texte_version_pages()) + "\" />",
        std::string("<meta name=\"Originator\" content=\"Valdore\" />")})
    r += CRLF + l;
  if (web)
    r += std::string(CRLF) + "<!--link and script-->";
  else
    r += std::string(CRLF) +
         "<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css\" media=\"all\" />" + CRLF +
         "<link rel=\"stylesheet\" href=\"print.css\" type=\"text/css\" media=\"print\" />";
  return r;
}

std::string entete_page_html(char marqueur, const std::string& chemin, const std::string& h3,
                             bool web, const std::string& couleur, const std::string& h4) {
  std::string r = debut_html(marqueur, std::string(), web) + CRLF + "</head>" + CRLF + "<body>";
  const std::string banniere = banniere_haut(dossier_de(chemin));
  if (!banniere.empty()) r += CRLF + banniere;
  // Written in both modes; in a local page it is an ordinary comment that the browser ignores.
  r += std::string(CRLF) + "<!--%=menu_valdore_service=%-->";
  Alo* c = competition_courante();
  if (get_prop(c, sym("HTML_titre")) != sym_faux()) {
    r += std::string(CRLF) + "  <h1><a name=\"top\"></a>";
    // Counts the titles actually written, not their numbers. With titre1, titre3 and titre4
    // filled, the first stands plain, the second starts with "<br /><small>", the third with "<br
    // />", and "</small>" closes after the loop because presents is 3. A single title gets
    // neither, so the tags stay balanced.
    int presents = 0;
    for (const char* k : {"titre1", "titre2", "titre3", "titre4"}) {
      const std::string t = get_prop_texte(c, sym(k));
      if (t.empty()) continue;
      r += std::string(CRLF) + "  " + (presents > 0 ? "<br />" : "") +
           (presents == 1 ? "<small>" : "") + echapper_html(t);
      ++presents;
    }
    r += std::string(CRLF) + "  " + (presents >= 2 ? "</small>" : "") + "</h1>";
  }
  r += paragraphe_liens(liens_publication());
  if (!h3.empty()) r += titre_h("h3", h3, couleur);
  if (!h4.empty()) r += titre_h("h4", h4, couleur);
  return r;
}

std::string pied_html(const std::string& dossier_page, char marqueur) {
  // fin_html closes the body and the document, so nothing of the page's content may follow it.
  return pied_document_html(marqueur) + CRLF + fin_html(dossier_page);
}

std::string pied_document_html(char marqueur) {
  std::string r = "<p><small>&nbsp;<br />Document <a href=\"" +
                  echapper_html(url_service_sans_schema()) + "\">valdore-service</a> - " +
                  date_heure_courantes();
  if (marqueur != 'N')
    r += "<br /><i>" + echapper_html(texte("docu_actualise0") + ", " + texte("docu_actualise2")) +
         "</i>";
  return r + "<br />&nbsp;</small></p>";
}

std::string fin_html(const std::string& dossier_page) {
  std::string r;
  if (!fichier_du_dossier(dossier_page, "ImageBas.JPG").empty())
    r = "<p class=\"ImageBas\"><img alt=\"\" src=\"ImageBas.JPG\" /></p>";
  return r + "</body>" + "<!-- Generated by " + echapper_html(texte_version_pages()) + " -->" +
         "</html>";
}

std::string banniere_haut(const std::string& dossier_page) {
  if (fichier_du_dossier(dossier_page, "ImageHaut.JPG").empty()) return std::string();
  return "<p class=\"ImageHaut\"><img alt=\"\" src=\"ImageHaut.JPG\" /><br /></p>";
}

std::string entete_html(bool ecrire, const std::string& chemin, const std::string& h1, bool web,
                        const std::vector<std::string>& lignes, const std::string& h3) {
  // Done whether or not ecrire is set: a call made only for the text still creates the page's
  // folder and copies the missing sheets.
  copier_feuilles_style(chemin);
  const std::string dossier = dossier_de(chemin);
  std::string r = std::string(CRLF) + debut_html('F', std::string(), web) + CRLF + "</head>" +
                  CRLF + "<body bgcolor=\"#FFFFFF\">";
  const std::string banniere = banniere_haut(dossier);
  if (!banniere.empty()) r += CRLF + banniere;
  r += std::string(CRLF) + "<!--%=menu_valdore_service=%-->";
  if (!h1.empty()) r += std::string(CRLF) + "<h1>" + echapper_html(h1) + "</h1>";
  if (!h3.empty())
    r += std::string(CRLF) + "<h3>" + echapper_html(majuscule_initiale(h3)) + "</h3>";
  r += std::string(CRLF) + "<p>";
  for (const std::string& l : lignes)
    r += std::string(CRLF) + (l.empty() ? "&nbsp;" : echapper_html(l)) + "<br />";
  r += std::string(CRLF) + "<br /></p>" + CRLF + fin_html(dossier) + CRLF;
  // The emptied text is the only sign of a failed write, so a caller that passes ecrire must test
  // for it.
  if (ecrire && !ecrire_page_html(chemin, r)) r.clear();
  return r;
}

void copier_feuilles_style(const std::string& chemin_page) {
  const std::string dossier = dossier_de(chemin_page);
  if (dossier.empty()) return;
  // The folder is made before the source is looked at, since the page itself needs it even when
  // there is no sheet to copy.
  if (!dossier_existe(dossier)) creer_dossier(dossier);
  const std::string source = dossier_html_programme();
  if (source.empty()) return;
  for (const char* nom : {"style.css", "print.css"}) {
    const std::string de = fichier_du_dossier(source, nom);
    if (de.empty() || !fichier_du_dossier(dossier, nom).empty()) continue;
    const std::optional<std::string> octets = lire_fichier(de);
    // A failed copy is only reported on the console; the loop goes on to the other sheet and the
    // page is still made.
    if (!octets || !ecrire_fichier_sur(joindre_chemin(dossier, nom), *octets))
      console(joindre_chemin(dossier, nom) + " has not been created");
  }
}

std::string image_drapeau(const std::string& code, bool web) {
  const std::string style = "<img style=\"width: 27px; height: 18px;\" alt=\"" + code + "\" src=\"";
  if (web) return style + "drapeauxpng/" + code + "_dp.png\" />";
  // The first file found wins, so "_dp.jpg" is preferred to "_dp.bmp". In web mode no file is
  // looked for: code "FRA" gives "drapeauxpng/FRA_dp.png" directly.
  for (const char* fin : {"_dp.jpg", "_dp.bmp"}) {
    const std::string f = fichier_du_dossier(dossier_drapeaux(), code + fin);
    if (!f.empty()) return style + echapper_html(adresse_fichier(f)) + "\" />";
  }
  return "&nbsp;" + code;
}

std::string genre_affiliation_html() {
  Alo* c = competition_courante();
  // Lower case and trimmed, because the kinds are compared with lower-case words: " Club " has to
  // match "club".
  const std::string g = minuscule_trim(get_prop_texte(c, sym("HTML_tab_affiliation")));
  if (!g.empty()) return g;
  return get_prop(c, sym("domaine_compe")) == sym("international") ? "nation" : "club";
}

std::string texte_affiliation_html(Alo* entite, bool web, bool seul) {
  return texte_affiliation_html(entite, web, seul, genre_affiliation_html());
}

namespace {

// The affiliation's text by the kind, as it stands (not escaped, not trimmed).
std::string affiliation_brute(Alo* entite, const std::string& genre) {
  if (genre == "club") return nom_club(entite);
  if (genre == "ligue") return get_prop_texte(ligue_de(entite), sym_nom());
  if (genre == "cid") return AloToTexte(cid_ffe(entite));
  if (genre == "region") return AloToTexte(region_ffe(entite));
  // Serves "nation" and also any kind not listed above, including "drapeau" when the affiliation
  // follows the entity's name and no image is drawn.
  return code_nation(entite);
}

// trim_espaces without a copy.
std::string_view sans_espaces_autour(std::string_view t) {
  // Outside the Latin alphabet the text is returned untouched. The result is a view into the
  // caller's text, which must outlive it.
  if (!alphabet_latin()) return t;
  const size_t d = t.find_first_not_of(' ');
  if (d == std::string_view::npos) return {};
  // A non-space exists at d, so the second search cannot fail: "  Lyon " has d = 2 and its last
  // letter at 5, giving a length of 4.
  return t.substr(d, t.find_last_not_of(' ') - d + 1);
}

}  // namespace

void ajouter_affiliation_html(std::string& page, Alo* entite, bool web, const std::string& genre) {
  if (genre == "drapeau") {
    page += image_drapeau(echapper_html(trim_espaces(code_nation(entite))), web);
    return;
  }
  const std::string t = affiliation_brute(entite, genre);
  page += "&nbsp;";
  ajouter_echappe_html(page, sans_espaces_autour(t));
  page += "&nbsp;";
}

std::string texte_affiliation_html(Alo* entite, bool web, bool seul, const std::string& genre) {
  std::string r;
  if (seul) {
    ajouter_affiliation_html(r, entite, web, genre);
    return r;
  }
  r = echapper_html(nom_prenom_texte(entite)) + "&nbsp;";
  // The string made by affiliation_brute lives until the end of this statement, long enough for
  // the view taken of it; keeping the view in a variable for a later statement would leave it
  // dangling.
  ajouter_echappe_html(r, sans_espaces_autour(affiliation_brute(entite, genre)));
  return r;
}

std::string classes_case(const std::string& style) {
  std::string bordures, classes;
  // Splits the style into border words and class names. "hautbasdroiteclass=fencer;" leaves
  // "hautbasdroite" in bordures and " fencer" in classes, and the answer is " class=\"HBD
  // fencer\"". Each turn restarts just after the ";".
  for (size_t i = 0; i < style.size();) {
    const size_t p = style.find("class=", i);
    if (p == std::string::npos) {
      bordures += style.substr(i);
      break;
    }
    bordures += style.substr(i, p - i);
    const size_t f = style.find(';', p);
    // The 6 is the length of "class=". Without a closing ";" the name runs to the end of the style
    // and the loop stops.
    classes += " " + style.substr(p + 6, f == std::string::npos ? std::string::npos : f - p - 6);
    i = f == std::string::npos ? style.size() : f + 1;
  }
  // Searches only bordures, so a class name that happens to contain "bas" or "haut" does not count
  // as a border.
  auto a = [&](const char* mot) { return bordures.find(mot) != std::string::npos; };
  std::string code;
  // A code exists only with a right border; without "droite" the other words give none. The
  // fullest set is tested first, because four borders also satisfy the shorter tests. "haut" with
  // "droite" but no "bas" gives "D".
  if (a("droite")) {
    if (a("haut") && a("bas") && a("gauche"))
      code = "HGBD";
    else if (a("haut") && a("bas"))
      code = "HBD";
    else if (a("bas"))
      code = "BD";
    else
      code = "D";
  }
  const std::string r = trim_espaces(code + classes);
  return r.empty() ? std::string() : " class=\"" + r + "\"";
}

bool ecrire_page_html(const std::string& chemin, const std::string& texte) {
  // An empty path answers false before any writing is tried. The text of entete_html already ends
  // in CR LF, so its file ends in two.
  if (chemin.empty()) return false;
  return ecrire_fichier_dit(chemin, texte + CRLF);
}

}  // namespace valdore
