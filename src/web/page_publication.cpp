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
#include "web/xhtml_pages.h"

namespace valdore {

namespace {

Alo* liste_publiee() { return get_prop(competition_courante(), sym("listeFichiersWeb")); }

}  // namespace

CrochetsPublication& crochets_publication() {
  static CrochetsPublication c;
  return c;
}

PublicationPages::PublicationPages(ConnexionWeb& connexion, FileEnvoiHttp& file)
    : connexion_(connexion), file_(file) {}

std::vector<std::string> PublicationPages::champs_fichier(const std::string& fichier,
                                                          const std::string& contenu) {
  const EtatConnexionWeb& e = connexion_.etat();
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

bool PublicationPages::enregistrer_page_publiee(const std::string& chemin, int numero,
                                                const std::string& titre) {
  Alo* c = competition_courante();
  if (!c) return false;
  const std::string fichier = nom_de(chemin);
  Alo* tete = nullptr;
  Alo* queue = nullptr;
  bool nouvelle = true;
  bool place = false;
  // The list is made again in order (its entries are few), the new entry at its place.
  const auto ajouter = [&](Alo* e) {
    Alo* cellule = cons(e, nullptr);
    if (queue)
      rplacd(queue, cellule);
    else
      tete = cellule;
    queue = cellule;
  };
  const auto entree = [&] {
    return liste3(IntToEnt(numero), StrToChaine(fichier), StrToChaine(titre));
  };
  for (Alo* l = liste_publiee(); l; l = cdr(l)) {
    Alo* e = car(l);
    const int n = EntToInt(car(e));
    if (!place && n == numero) {
      ajouter(entree());
      nouvelle = false;
      place = true;
      continue;
    }
    if (!place && n > numero) {
      ajouter(entree());
      place = true;
    }
    ajouter(e);
  }
  if (!place) ajouter(entree());
  put_prop(c, tete, sym("listeFichiersWeb"));
  return nouvelle;
}

bool PublicationPages::page_publiee(int numero) {
  for (Alo* l = liste_publiee(); l; l = cdr(l))
    if (EntToInt(car(car(l))) == numero) return true;
  return false;
}

bool PublicationPages::liste_vide() { return liste_publiee() == nullptr; }

void PublicationPages::oublier_pages_publiees() {
  if (mode_envoi_aux()) return;
  Alo* c = competition_courante();
  if (c && get_prop(c, sym("listeFichiersWeb"))) {
    del_prop(c, sym("listeFichiersWeb"), true);
    marquer_modifiee();
  }
}

std::string PublicationPages::menu_html() {
  const EtatConnexionWeb& e = connexion_.etat();
  const std::string requete = "index.php?Organisme=" + encoder_url(e.organisation) +
                              "&amp;Event=" + encoder_url(e.evenement) +
                              "&amp;Compe=" + encoder_url(e.competition) + "&amp;Page=";
  std::string t = " <ul class=\"nav navbar-nav\">" + std::string(CRLF) +
                  "   <li><a class=\"link-competition\" href=\"..\">" +
                  echapper_html(texte_maj("tournoi")) + "</a></li>";
  for (Alo* l = liste_publiee(); l; l = cdr(l)) {
    Alo* entree = car(l);
    t += std::string(CRLF) + "   <li><a class=\"link-competition\" href=\"" + requete +
         encoder_url(AloToStr(car(cdr(entree)))) + "\">" +
         echapper_html(AloToStr(car(cdr(cdr(entree))))) + "</a></li>";
  }
  return t + CRLF + " </ul>" + CRLF;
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
  if (!connexion_.etat().fichiers_permis) return;
  const EtatConnexionWeb& e = connexion_.etat();
  publier_fichier_http(
      "index.php",
      "<html><head><meta http-equiv=\"refresh\" content=\"0; URL=/index.php?Organisme=" +
          encoder_url(e.organisation) + "&amp;Event=" + encoder_url(e.evenement) +
          "&amp;Compe=" + encoder_url(e.competition) + "\"></head></html>");
}

void PublicationPages::publier_tout_html() {
  if (!connexion_.HTTPhtmlEnvoi_actif() && activer_html) activer_html();
  publier_index_redirection();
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
  if (debut || !h.publier_clas_gene || !h.publier_clas_gene()) publier_menu_html();
}

void PublicationPages::publier_tireurs_si_besoin() {
  if (!connexion_.HTTPhtmlEnvoi_actif() || liste_vide()) return;
  Alo *phase = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous, tour);
  bool exemptes_attendus = false;
  if (phase == sym("poules") && sous != sym("constitution")) {
    Alo* t = services_poules().tour_de_poules_no(tour);
    exemptes_attendus = t && get_prop(t, sym("exemptes"));
  }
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
  if (!connexion_.HTTPhtmlEnvoi_actif() || liste_vide() || !page_publiee(8)) return;
  if (crochets_publication().publier_formule) crochets_publication().publier_formule();
}

}  // namespace valdore
