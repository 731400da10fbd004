/*
 * Turns page texts into upload requests: the content is combined with the connection's account and
 * digest into form fields and handed to the request queue. The menu, the redirect page and files
 * read from disk all pass through the single-page upload, which checks that HTML publication is
 * on. The bulk operations read the formula's state to decide which pages apply, then call the page
 * writers or the start-up hooks, and send the navigation menu when it is still due. The list of
 * published pages tells them what is missing.
 */
#include "web/page_publication.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/pool_pages.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_requests.h"
#include "tables/table_web_files.h"
#include "web/published_pages.h"
#include "web/xhtml_pages.h"

namespace valdore {

CrochetsPublication& crochets_publication() {
  static CrochetsPublication c;
  return c;
}

PublicationPages::PublicationPages(ConnexionWeb& connexion, FileEnvoiHttp& file)
    : connexion_(connexion), file_(file) {}

std::vector<std::string> PublicationPages::champs_fichier(const std::string& fichier,
                                                          const std::string& contenu) {
  const EtatConnexionWeb& e = connexion_.etat();
  // Read from the connection at each call, so a changed account applies to the next page queued,
  // not to fields already built.
  return {"Organisme=" + trim_espaces(e.organisation),
          "Event=" + trim_espaces(e.evenement),
          "Compe=" + trim_espaces(e.competition),
          "pass=" + connexion_.digest(),
          "file=" + fichier,
          "encoding=" + encodage_http(),
          "delai=" + std::to_string(delai_charge_serveur()),
          "content=" + contenu};
}

void PublicationPages::publier_fichier_http(const std::string& fichier,
                                            const std::string& contenu) {
  if (!connexion_.HTTPhtmlEnvoi_actif()) return;
  // Also catches files that publier_chemins could not read, which arrive as empty text: they are
  // logged here, not posted.
  if (contenu.empty()) {
    connexion_.journal_http().ajouter("ERROR sending " + fichier);
    return;
  }
  file_.ajouter_requete_fichier(
      fichier, joindre_adresse(connexion_.url_prog_service(), requetes_web::stocker_page),
      champs_fichier(fichier, contenu));
}

void PublicationPages::publier_chemins(const std::vector<std::string>& chemins) {
  for (const std::string& c : chemins)
    publier_fichier_http(nom_de(c), lire_fichier(c).value_or(std::string()));
}

void PublicationPages::oublier_pages_publiees() {
  // Qualified because the method has the same name; an unqualified call would recurse without end.
  valdore::oublier_pages_publiees();
  if (mode_envoi_aux()) return;
  Alo* c = competition_courante();
  // An absent list leaves the competition unmarked, so clearing twice causes no needless change.
  if (c && get_prop(c, sym("listeFichiersWeb"))) {
    del_prop(c, sym("listeFichiersWeb"), true);
    marquer_modifiee();
  }
}

std::string PublicationPages::menu_html() {
  const EtatConnexionWeb& e = connexion_.etat();
  return valdore::menu_html(trim_espaces(e.organisation), trim_espaces(e.evenement),
                            trim_espaces(e.competition));
}

void PublicationPages::publier_menu_html() {
  if (!connexion_.HTTPhtmlEnvoi_actif()) return;
  try {
    publier_fichier_http("menu.html", menu_html());
  } catch (const std::exception& ex) {
    noter_exception_avalee(std::string("publier_menu_html: ") + ex.what());
  }
}

void PublicationPages::publier_index_redirection() {
  // Both this permission and the active check in publier_fichier_http must hold before the
  // redirect page is queued.
  if (!connexion_.etat().fichiers_permis) return;
  const EtatConnexionWeb& e = connexion_.etat();
  try {
    publier_fichier_http(
        requetes_web::fichier_index,
        page_index_redirection(trim_espaces(e.organisation), trim_espaces(e.evenement),
                               trim_espaces(e.competition)));
  } catch (const std::exception& ex) {
    noter_exception_avalee(std::string("publier_index_redirection: ") + ex.what());
  }
}

void PublicationPages::publier_tout_html() {
  if (!connexion_.HTTPhtmlEnvoi_actif() && activer_html) activer_html();
  publier_index_redirection();
  // Clearing must precede the writers below; done afterwards it would forget the pages this run
  // publishes.
  oublier_pages_publiees();
  CrochetsPublication& h = crochets_publication();
  if (h.publier_competiteurs) h.publier_competiteurs(true);
  Alo *phase = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous, tour);
  for (int t = 1; t <= tour; ++t) {
    html_poules(t, true);
    html_exemptes(t);
    html_classement_poules(t);
  }
  // Every table page is written anew, whether or not its tables changed since the last one.
  demander_publication_tableaux();
  faire_fichiers_web_tableaux(true, true);
  const bool debut = !phase || phase == sym("debut") ||
                     (phase == sym("poules") && tour <= 1 && sous == sym("constitution"));
  // The ranking hook is not called at the start of the competition. Past that, a true result
  // leaves the menu unsent here, while false or an unset hook sends it.
  if (debut || !h.publier_clas_gene || !h.publier_clas_gene()) publier_menu_html();
}

void PublicationPages::publier_tireurs_si_besoin() {
  if (!connexion_.HTTPhtmlEnvoi_actif() || !liste_pages_publiees()) return;
  Alo *phase = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous, tour);
  bool exemptes_attendus = false;
  // Exempted fencers are expected only in the pools phase past "constitution", and only if the
  // round has some; otherwise their missing page triggers nothing.
  if (phase == sym("poules") && sous != sym("constitution")) {
    Alo* t = services_poules().tour_de_poules_no(tour);
    exemptes_attendus = t && get_prop(t, sym("exemptes"));
  }
  // Round 1 looks for page 105, round 2 for page 110.
  const int numero_exemptes = 100 + 5 * tour;
  const bool competiteurs = page_publiee(est_individuelle() ? 2 : 3);
  const bool formule = page_publiee(8);
  const bool exemptes = !exemptes_attendus || page_publiee(numero_exemptes);
  if (competiteurs && formule && exemptes) return;
  CrochetsPublication& h = crochets_publication();
  if ((!competiteurs || !formule) && h.publier_competiteurs) h.publier_competiteurs(true);
  if (!exemptes) html_exemptes(tour);
  publier_menu_html();
  dvpt(
      "envoyerTirEqFormuExempSiBesoin publie tireurs ou equipes et formule car ils ne l'ont "
      "pas \xE9t\xE9");
}

void PublicationPages::republier_formule_si_publiee() {
  if (!connexion_.HTTPhtmlEnvoi_actif() || !page_publiee(8)) return;
  if (crochets_publication().publier_formule) crochets_publication().publier_formule();
}

}  // namespace valdore
