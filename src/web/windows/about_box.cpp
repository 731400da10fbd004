/*
 * Builds the about box, fills it from the built-in version number, the maker's identity and the
 * latest version information, and opens the maker's pages. The flag nouvelle_version_dispo() is
 * shared state: each filling clears it, sets it again only if a newer version is found, and then
 * uses it to decide on showing, the update button and the focus. The web services reach this code
 * through two function slots filled at start-up. The page functions are static, so a page can open
 * without the box being made.
 */
#include "web/windows/about_box.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "lang/messages.h"
#include "lang/values.h"
#include "platform/colours_fonts.h"
#include "platform/desktop.h"
#include "platform/settings.h"
#include "web/about_info.h"
#include "web/publication_services.h"

#include <initializer_list>

namespace valdore {

namespace {

// With an empty address the user gets a message and the desktop is not asked to open anything.
void ouvrir(const std::string& adresse) {
  if (adresse.empty()) {
    information(texte_maj("adresse_site_absente"));
    return;
  }
  bureau().ouvrir_document(adresse);
}

std::string base_site() { return adresse_site_editeur(Reglages::utilisateur()); }

// Changes a copy of the label's own font and sets it back, so that its size and weight survive the
// change of colour.
void couleur_etiquette(Etiquette& e, Couleur c) {
  Police p = e.police();
  p.couleur = c;
  e.fixer_police(p);
}

}  // namespace

TFicheInfoWeb::TFicheInfoWeb() : Fiche("FicheInfoWeb") {
  fixer_taille(560, 300);
  fixer_bordure(Bordure::fixe);
  for (Panneau* p : {&PanelHaut, &PanelVersion, &PanelBas}) {
    ajouter(*p);
    p->fixer_alignement(Alignement::haut);
  }
  // The last panel was docked at the top by the loop; it is switched to fill whatever the two
  // fixed heights, 160 and 50, leave free.
  PanelHaut.fixer_hauteur(160);
  PanelVersion.fixer_hauteur(50);
  PanelBas.fixer_alignement(Alignement::client);
  // Label7 comes before Label4 because it holds the second address line. The tops run 12, 36, 60,
  // 84, 108, 132, which fits the panel's 160.
  int y = 12;
  for (Etiquette* e : {&Label1, &Label2, &Label3, &Label7, &Label4, &Label5}) {
    PanelHaut.ajouter(*e);
    e->fixer_position(16, y);
    y += 24;
  }
  Police grande = Label1.police();
  grande.gras = true;
  grande.taille = 12;
  Label1.fixer_police(grande);
  PanelVersion.ajouter(Label6);
  Label6.fixer_position(16, 14);
  int x = 16;
  for (BoutonCommande* b : {&BtnInfoVersions, &BtnSiteWeb, &BtnMAJappli}) {
    PanelBas.ajouter(*b);
    b->fixer_limites(x, 16, 170, 30);
    x += 180;
  }
  BtnSiteWeb.sur_clic = [] { BtnSiteWebClick(); };
  BtnMAJappli.sur_clic = [] { BtnMAJappliClick(); };
  BtnInfoVersions.sur_clic = [] { BtnInfoVersionsClick(); };
}

void TFicheInfoWeb::montrer_a_propos(bool toujours) {
  nouvelle_version_dispo() = false;
  fixer_legende(texte_maj("apropos"));
  Label1.fixer_legende(contexte_logs().nom_version_programme + " - " +
                       message_args("VersionNo", {StrToChaine(NUMERO_VERSION)}) +
                       ".2C - 08/11/2022");
  const IdentiteEditeur id = identite_editeur(Reglages::utilisateur());
  Label2.fixer_legende(texte_maj("auteur") + " " + id.nom);
  Label3.fixer_legende(id.adresse1);
  Label7.fixer_legende(id.adresse2);
  Label4.fixer_legende(id.site1);
  Label5.fixer_legende(id.site2);
  std::string version, date;
  // Three outcomes: unreadable information gives a red notice and leaves the flag false; an equal
  // or older version gives the blue text; a newer one replaces that text in red and raises the
  // flag.
  if (lire_info_version(info_derniere_version(), version, date)) {
    couleur_etiquette(Label6, couleurs::bleu);
    Label6.fixer_legende(texte("versionLaPlusRecente"));
    if (version_plus_recente(version, NUMERO_VERSION)) {
      nouvelle_version_dispo() = true;
      couleur_etiquette(Label6, couleurs::rouge);
      Label6.fixer_legende(message_args("versionDispo", {StrToChaine(version), StrToChaine(date)}));
    }
  } else {
    couleur_etiquette(Label6, couleurs::rouge);
    Label6.fixer_legende(texte("pasInfoVersion"));
  }
  // An unasked call stops here unless a newer version was found: the labels are filled but the box
  // is not shown.
  if (!toujours && !nouvelle_version_dispo()) return;
  BtnMAJappli.fixer_legende(texte_maj("downloadMAJ"));
  BtnInfoVersions.fixer_legende(texte_maj("InfoVersion"));
  BtnSiteWeb.fixer_legende(texte("SitewebdValdore"));
  BtnMAJappli.fixer_visible(nouvelle_version_dispo());
  if (nouvelle_version_dispo())
    BtnMAJappli.prendre_focus();
  else
    BtnInfoVersions.prendre_focus();
  montrer();
}

void TFicheInfoWeb::BtnSiteWebClick() { ouvrir(page_site_editeur(base_site(), "accueil.php")); }
void TFicheInfoWeb::BtnMAJappliClick() {
  ouvrir(page_site_editeur(base_site(), "MiseAJourV10.htm"));
}
void TFicheInfoWeb::BtnInfoVersionsClick() {
  ouvrir(page_site_editeur(base_site(), "Versions.php"));
}
void TFicheInfoWeb::BtnDemosClick() { ouvrir(page_demos_editeur(base_site())); }

TFicheInfoWeb& fenetre_a_propos_programme() {
  static TFicheInfoWeb f;
  return f;
}

void installer_fenetre_a_propos() {
  // The box is fetched inside the lambda, so it is made at the first request and not at start-up.
  services_publication_web().a_propos = [](bool toujours) {
    fenetre_a_propos_programme().montrer_a_propos(toujours);
  };
  // The main window's web-site and demonstrations items, without showing the box.
  services_publication_web().site_editeur = [](bool demos) {
    if (demos)
      TFicheInfoWeb::BtnDemosClick();
    else
      TFicheInfoWeb::BtnSiteWebClick();
  };
}

}  // namespace valdore
