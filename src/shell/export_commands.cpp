/*
 * Adds the export items to the file menu from one table of names, caption keys and actions.
 * Insertion and captions are two separate passes over that table, so a second call only renews the
 * captions. The actions either forward to functions declared elsewhere or go through two small
 * guards here, which make them do nothing on an auxiliary or display station.
 */
#include "shell/export_commands.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/competition_xml_writer.h"
#include "lang/values.h"
#include "services/pool_services.h"
#include "shell/main_commands.h"
#include "shell/main_window.h"
#include "tables/extraction.h"
#include "tables/nations_ranking.h"
#include "tables/rank_lists.h"
#include "tables/table_web_files.h"
#include "tables/windows/nations_window.h"

#include <memory>
#include <utility>

namespace valdore {

namespace {

// Writes nothing and returns 0 on an auxiliary or display station or without a current
// competition. The test for "tous" compares symbol pointers, so callers must pass a symbol
// obtained from StrToSym, not a text.
int ecrire_base(Symbole* ensemble) {
  if (estAuxiliaireOuDiapo() || !competition_courante()) return 0;
  OptionsXml o;
  o.etendu = true;
  o.prefixe = "Base";
  o.base_tous = ensemble == StrToSym("tous");
  o.ensemble = ensemble;
  return ecrire_xml_competition(o);
}

// The rank lists, on the main or a standalone computer only.
void exporter_rangs_si_principal(int sorte) {
  if (!estAuxiliaireOuDiapo()) exporter_liste_rangs(sorte);
}

}  // namespace

void ClassementNations1Click() {
  // Created at the first click and kept until the program ends, so later clicks open the same
  // window object again.
  static std::unique_ptr<TFicheClasNat> fenetre;
  if (!fenetre) fenetre = std::make_unique<TFicheClasNat>();
  fenetre->ouvrir();
}

void BaseCompetitionTousClick() { ecrire_base(StrToSym("tous")); }
void BaseCompetitionPresentsClick() { ecrire_base(StrToSym("present")); }

void installer_commandes_export(TFicheAppli& f) {
  if (!f.Fichier1) return;
  ElementMenu& fichier = *f.Fichier1;
  struct Item {
    const char* nom;
    const char* cle;
    void (*action)();
  };
  static const Item items[] = {
      {"FicTransXML1", "fic_trans_XML", [] { FicTransXML1Click(); }},
      {"BaseCompetitionTous", "base_xml_tous", [] { BaseCompetitionTousClick(); }},
      {"BaseCompetitionPresents", "base_xml_presents", [] { BaseCompetitionPresentsClick(); }},
      {"toustiravecseries1", "tous_tir_avec_series", [] { exporter_rangs_si_principal(0); }},
      {"enliceavecrangs1", "en_lice_avec_rangs", [] { exporter_rangs_si_principal(1); }},
      {"clasgeneavecrangs1", "clas_gene_avec_rangs", [] { exporter_rangs_si_principal(2); }},
      {"Crerunfichier1", "creer_fichier_tv", [] { creer_fichier_television(); }},
      {"Complterunfichier1", "ajouter_fichier_tv", [] { completer_fichier_television(); }},
      {"FicSwissTimingMTS600", "fichier_swiss_timing", [] { fichier_chronometrage(); }},
      {"FichierKabcom1", "fichier_kabcom", [] { fichier_kabcom(); }},
      {"Extraction1", "extraction", [] { Extraction1Click(); }},
      {"ClassementNations1", "classement_nations", [] { ClassementNations1Click(); }},
  };
  // The separator also serves as the mark that the items are already there; without this test a
  // second call would insert them twice.
  if (!fichier.trouver("SeparateurExport")) {
    // The end of the menu is the fallback when Quitter1 is not found. With Quitter1 at index 5,
    // the separator takes 5, the twelve items 6 to 17, and Quitter1 moves to 18.
    size_t position = fichier.nombre();
    for (size_t i = 0; i < fichier.nombre(); ++i)
      if (&fichier.element(i) == f.Quitter1) position = i;
    fichier.inserer(position++, "SeparateurExport", "-");
    for (const Item& it : items) fichier.inserer(position++, it.nom, "").sur_clic = it.action;
  }
  for (const Item& it : items)
    if (ElementMenu* e = fichier.trouver(it.nom)) e->fixer_legende(texte_maj(it.cle));
}

}  // namespace valdore
