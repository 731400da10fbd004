/*
 * Connects the dialogs to the hooks through which the model calls for them. The simple hooks
 * receive a function directly, while the table searches go through small adapters that choose the
 * candidate list and turn the chosen entity into what the hook returns.
 */
#include "entities/windows/entity_windows.h"

#include "entities/competition_xml_writer.h"
#include "entities/document_versions.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/reserve.h"
#include "entities/row_operations.h"
#include "entities/windows/competition_chooser.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/merge_dialog.h"
#include "entities/windows/multi_selection.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_window.h"
#include "entities/windows/version_dialog.h"
#include "lang/lists.h"

namespace valdore {

void installer_fenetres_entites() {
  installer_fiche_saisie();
  installer_dialogues_tables();
  installer_choix_competition_multi(choisir_competition_dans_fiche);
  installer_choix_agglomeration(choisir_agglomeration_fiche);
  installer_dialogue_version(demander_version_document);
  installer_vues_tables_fenetres();
}

void installer_dialogues_tables() {
  // The candidate list is built for this search alone, so its cells are freed afterwards; the
  // entity is still used to find its row. 0 means nothing chosen.
  installer_recherche_entite([](TFicheEntites& t, const std::string& cle_titre) {
    Alo* candidats = liste_entites(t.classe_table);
    Alo* e = chercher_entite(cle_titre, t.classe_table, candidats);
    liberer_cellules(candidats);
    return e ? indice_entite(t, e) : 0;
  });
  // The reserve belongs to the table, so its list is not freed here.
  installer_recherche_reserve([](TFicheEntites& t, const std::string& cle_titre) {
    return chercher_entite(cle_titre, t.classe_table, t.liste_reserve);
  });
  installer_selection_multiple([](TFicheEntites& t, Alo* liste, const std::string& titre) {
    return selectionner_entites(titre, t.classe_table, nullptr, 0, false, nullptr,
                                liste == t.liste_reserve, nullptr, liste);
  });
}

}  // namespace valdore
