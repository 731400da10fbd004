/*
 * Fills three menus of a table window, adding one item per command with its caption and a click
 * handler that runs the command. Most handlers keep a plain pointer to the table, so the table has
 * to outlive the items. Captions and visibility are fixed when a menu is filled, while the output
 * folder and the calculation switches are read again at the click.
 */
#include "entities/windows/table_menus.h"

#include "base/texts.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/field_tools.h"
#include "entities/reserve.h"
#include "entities/team_tools.h"
#include "lang/symbol_lookup.h"
#include "platform/menu.h"

#include <functional>
#include <string>

namespace valdore {

void remplir_menu_reserve(TFicheEntites& t, ElementMenu& menu,
                          std::function<std::string()> dossier_sortie) {
  TFicheEntites* p = &t;
  struct Item {
    const char* nom;
    std::string legende;
    std::function<void()> action;
  };
  const Item items[] = {
      {"Charger1", texte_maj("res_charger"), [p] { Charger1Click(*p); }},
      {"Vider1", texte_maj("res_vider"), [p] { Vider1Click(*p); }},
      {"effectif1", texte_maj("res_effectif"), [p] { effectif1Click(*p); }},
      {"importer1", texte_maj("res_importer_un"), [p] { importer1Click(*p); }},
      {"importercertains", texte_maj("res_importer_certains"), [p] { importercertainsClick(*p); }},
      {"importertous1", texte_maj("res_importer_tous"), [p] { importertous1Click(*p); }},
      {"Classementdesnationsdelarserve1", texte_maj("res_classement_nations"),
       [p, dossier_sortie] {
         // The folder is asked for at the click, so one that changed after the menu was filled is
         // followed; when no function was given, the command gets an empty path.
         Classementdesnationsdelarserve1Click(*p,
                                              dossier_sortie ? dossier_sortie() : std::string());
       }},
      {"NoSerieReserve1", texte_maj("res_no_serie"), [p] { NoSerieReserve1Click(*p); }},
  };
  for (const Item& i : items) {
    ElementMenu& e = menu.ajouter(i.nom, i.legende);
    e.sur_clic = i.action;
  }
  // The lookup needs no null test because the loop above has just added this item. It shows for
  // the fencer table alone.
  menu.trouver("NoSerieReserve1")->fixer_visible(t.classe_table == sym("tireur"));
}

void remplir_menu_outils_champs(TFicheEntites& t, ElementMenu& menu) {
  TFicheEntites* p = &t;
  // For other classes the two bib-number items are still added, only hidden, so a search by name
  // finds them whatever the table.
  const bool tireurs = t.classe_table == sym("tireur");
  struct Item {
    const char* nom;
    std::string legende;
    std::function<void()> action;
    bool visible;
  };
  const Item items[] = {
      {"mettre1", texte_maj("menu_mettre_dossards"), [p] { mettre1Click(*p); }, tireurs},
      {"effacer1", texte_maj("menu_effacer_dossards"), [p] { effacer1Click(*p); }, tireurs},
      {"Rangauxnonclasses1", texte_maj("menu_rang_non_classes"),
       [p] { Rangauxnonclasses1Click(*p); }, true},
      {"Calculerlesnomscourtsmanquant1", texte_maj("menu_noms_courts_manquants"),
       [p] { Calculerlesnomscourtsmanquant1Click(*p); }, true},
      {"Recalculertouslesnomscourts1", texte_maj("menu_noms_courts_tous"),
       [p] { Recalculertouslesnomscourts1Click(*p); }, true},
      {"ChercherDoublonsCourts", texte_maj("menu_doublons_noms_courts"),
       [p] { ChercherDoublonsCourtsClick(*p, true); }, true},
      {"Tailledesnomscourts1", texte_maj("menu_taille_noms_courts"),
       [p] { Tailledesnomscourts1Click(*p); }, true},
      {"RechercheDoublons", texte_maj("menu_recherche_doublons"), [] { RechercheDoublonsClick(); },
       true},
      {"agglomrer1", texte_maj("menu_agglomerer"), [p] { agglomrer1Click(*p); }, true},
  };
  for (const Item& i : items) {
    ElementMenu& e = menu.ajouter(i.nom, i.legende);
    e.sur_clic = i.action;
    e.fixer_visible(i.visible);
  }
}

void remplir_menu_equipes(TFicheEntites& t, ElementMenu& menu) {
  TFicheEntites* p = &t;
  ElementMenu& attribution = menu.ajouter("Attribution1", texte_maj("menu_attribution"));
  attribution.sur_clic = [p] { Attribution1Click(*p); };
  ElementMenu& fiche = menu.ajouter("FicheEquipe1", texte_maj("fiche_equipe"));
  fiche.sur_clic = [p] { FicheEquipe1Click(*p); };
  ElementMenu& series = menu.ajouter("calculerseries1", texte_maj("menu_calculer_series"));
  ElementMenu& points = menu.ajouter("calculerpoints1", texte_maj("menu_calculer_points"));
  // The four sub-items are kept as pointers because the handlers must reach them after this
  // function has returned; they hold as long as the menu is not emptied.
  ElementMenu* oui_s = &series.ajouter("ouiCalculSerie", texte("oui"));
  ElementMenu* non_s = &series.ajouter("nonCalculSerie", texte("non"));
  ElementMenu* oui_p = &points.ajouter("ouiCalculPoints", texte("oui"));
  ElementMenu* non_p = &points.ajouter("nonCalculPoints", texte("non"));
  // Reads the switches back rather than assuming what the click did, so the marks show the state
  // the command left. With series on and points off, ouiCalculSerie and nonCalculPoints are
  // checked and the other two cleared: each pair has exactly one mark.
  auto marques = [oui_s, non_s, oui_p, non_p] {
    const MarquesCalculEquipes m = marques_calcul_equipes();
    oui_s->fixer_coche(m.series);
    non_s->fixer_coche(!m.series);
    oui_p->fixer_coche(m.points);
    non_p->fixer_coche(!m.points);
  };
  oui_s->sur_clic = [marques] {
    ouiCalculSerieClick();
    marques();
  };
  non_s->sur_clic = [marques] {
    nonCalculSerieClick();
    marques();
  };
  oui_p->sur_clic = [marques] {
    ouiCalculPointsClick();
    marques();
  };
  non_p->sur_clic = [marques] {
    nonCalculPointsClick();
    marques();
  };
  // Gives the marks their first state, before any click.
  marques();
}

}  // namespace valdore
