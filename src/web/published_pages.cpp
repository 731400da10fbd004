/*
 * Keeps the numbered list of published pages, builds the navigation menu from it and makes the
 * redirect page. Recording a page loads the competition's list into a static pointer, updates it
 * in number order and leaves that pointer for the menu; when mode_envoi_aux() is true, the pointer
 * alone is used. The list cells are changed in place, so the pointer and the competition's
 * property must go on sharing them.
 */
#include "web/published_pages.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/http.h"
#include "services/web_requests.h"
#include "web/xhtml_pages.h"

namespace valdore {

namespace {

Alo*& copie_de_travail() {
  static Alo* l = nullptr;
  return l;
}

std::string dernier_nom(const std::string& chemin) {
  const size_t p = chemin.find_last_of("/\\");
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

// The query of the service's competition page: each name percent-encoded.
std::string requete_competition(const std::string& organisation, const std::string& evenement,
                                const std::string& competition) {
  return "Organisme=" + encoder_url(organisation) + "&Event=" + encoder_url(evenement) +
         "&Compe=" + encoder_url(competition);
}

}  // namespace

bool enregistrer_page_publiee(int numero, const std::string& chemin, const std::string& titre) {
  const bool relais = mode_envoi_aux();
  Alo* c = competition_courante();
  if (!relais && !c) return false;
  Alo*& liste = copie_de_travail();
  // Read again at each recording, so that a copy left by another competition is not extended.
  if (!relais) liste = get_prop(c, sym("listeFichiersWeb"));
  const std::string fichier = dernier_nom(chemin);
  Alo* precedente = nullptr;
  for (Alo* l = liste; consp(l); precedente = l, l = cdr(l)) {
    Alo* entree = car(l);
    const int n = nieme_entier(entree, 0);
    if (n == numero) {
      if (nieme_texte(entree, 1) != fichier) set_nieme_so(entree, 1, StrToChaine(fichier));
      if (nieme_texte(entree, 2) != titre) set_nieme_so(entree, 2, StrToChaine(titre));
      return false;
    }
    // The list ascends, so the first larger number ends the search and precedente is the entry to
    // insert after: with 2, 8 and 105 listed, 100 goes in after 8. If precedente is still null,
    // the page becomes the new head.
    if (n > numero) break;
  }
  Alo* nouvelle = liste3(IntToEnt(numero), StrToChaine(fichier), StrToChaine(titre));
  if (precedente) {
    // Splicing after an existing cell keeps the head, so the property already sees the new entry.
    // Only a new head has to be stored again, below.
    rplacd(precedente, cons(nouvelle, cdr(precedente)));
  } else {
    liste = cons(nouvelle, liste);
    if (!relais) put_prop(c, liste, sym("listeFichiersWeb"));
  }
  return true;
}

Alo* fichiers_web_publies() { return copie_de_travail(); }

void oublier_pages_publiees() { copie_de_travail() = nullptr; }

Alo* liste_pages_publiees() {
  if (mode_envoi_aux()) return copie_de_travail();
  Alo* c = competition_courante();
  return c ? get_prop(c, sym("listeFichiersWeb")) : nullptr;
}

bool page_publiee(const std::string& fichier) {
  const std::string voulu = minuscule_trim(fichier);
  for (Alo* l = liste_pages_publiees(); consp(l); l = cdr(l))
    if (minuscule_trim(nieme_texte(car(l), 1)) == voulu) return true;
  return false;
}

bool page_publiee(int numero) {
  for (Alo* l = liste_pages_publiees(); consp(l); l = cdr(l))
    if (nieme_entier(car(l), 0) == numero) return true;
  return false;
}

std::string menu_html(const std::string& organisation, const std::string& evenement,
                      const std::string& competition) {
  // Two encodings are stacked: in the name A&B the ampersand becomes %26, then the ampersands that
  // separate the parameters are escaped for HTML. Without the first, a name's own ampersand would
  // split the query.
  const std::string requete =
      echapper_html(std::string(requetes_web::fichier_index) + "?" +
                    requete_competition(organisation, evenement, competition));
  std::string r = std::string(" <ul class=\"nav navbar-nav\">") + CRLF +
                  "   <li><a class=\"link-competition\" href=\"..\">" +
                  echapper_html(texte_maj("tournoi")) + "</a></li>";
  // Reads the working copy, not the competition's own list, so after oublier_pages_publiees() the
  // menu holds the tournament link alone until a page is recorded.
  for (Alo* l = copie_de_travail(); consp(l); l = cdr(l)) {
    Alo* entree = car(l);
    r += CRLF;
    r += "   <li><a class=\"link-competition\" href=\"" + requete +
         "&amp;Page=" + echapper_html(encoder_url(nieme_texte(entree, 1))) + "\">" +
         echapper_html(nieme_texte(entree, 2)) + "</a></li>";
  }
  return r + CRLF + " </ul>" + CRLF;
}

std::string page_index_redirection(const std::string& organisation, const std::string& evenement,
                                   const std::string& competition) {
  return "<html><head><meta http-equiv=\"refresh\" content=\"0; URL=" +
         std::string(requetes_web::page_index) + "?" +
         echapper_html(requete_competition(organisation, evenement, competition)) +
         "\"></head></html>";
}

}  // namespace valdore
