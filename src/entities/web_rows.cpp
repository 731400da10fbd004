#include "entities/web_rows.h"

#include <algorithm>

#include "base/errors.h"
#include "entities/entity_table.h"
#include "entities/row_operations.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "services/network_services.h"
#include "services/web_services.h"

namespace valdore {

namespace {

bool est_table_formule(Symbole* classe) {
  if (!classe) return false;
  const std::string n = classe->nom;
  return n == "tour_de_poules" || n == "suite_tableaux" || n == "description_tableau";
}

}  // namespace

int lignes_pour_base_web(TFicheEntites& t, std::string& erreur) {
  erreur.clear();
  Symbole* classe = t.classe_table;
  const std::string nom_classe = classe ? classe->nom : std::string();
  try {
    if (!classe) return 0;
    ServicesWeb& web = services_web();
    const bool formule = est_table_formule(classe);
    LotBaseWeb lot;
    lot.table = "brivo_" + nom_classe;
    lot.id_compe = web.id_compe_web();
    lot.colonnes = {"IdCompe", "Cle", "date_OED", "Contenu"};
    const int64_t dernier = web.dernier_tampon_base_web(lot.table);
    const bool complet = web.envoi_complet_base_web();
    if (t.nb_lignes() <= 1 && !complet) return 0;
    int n = 0;
    for (int r = 1; r < t.nb_lignes(); ++r) {
      Alo* e = t.entite(r);
      std::string contenu;
      int64_t plus_grand = 0;
      int erreurs = 0;
      // Given only when the entity (for a formula table, the table) changed after the stamp.
      ecrire_entite_table(&t, e, complet ? 0 : dernier, plus_grand, contenu, erreurs, 0, StrToSym("tous"));
      if (erreurs > 0) lever_erreur("lignes_pour_base_web, entity of another class", false);
      while (!contenu.empty() && (contenu.back() == '\n' || contenu.back() == '\r' || contenu.back() == ' '))
        contenu.pop_back();
      if (contenu.empty()) continue;
      const int32_t cle = get_prop_entier(e, sym_cle());
      lot.cles.push_back(cle);
      lot.lignes.push_back({lot.id_compe, cle, services_reseau().date_OED_de(e), contenu});
      ++n;
    }
    Symbole* supprimees = StrToSym("cles_supprimees");
    if (!complet && !formule && !suppression_en_cours()) {
      for (Alo* l = get_prop(classe, supprimees); consp(l); l = cdr(l)) {
        if (!est_entier(car(l))) continue;
        const int32_t cle = EntToInt(car(l));
        if (std::find(lot.cles.begin(), lot.cles.end(), cle) == lot.cles.end()) lot.cles.push_back(cle);
        ++n;
      }
      liberer_prop_liste(classe, supprimees);
    }
    if (complet || n > 0) {
      lot.remplacer_tout = complet || formule;
      if (lot.remplacer_tout) lot.cles.clear();
      web.envoyer_lot_base_web(lot);
    }
    return n;
  } catch (const erreur_gene& e) {
    erreur = "ERROR 636 TOP ElementsAEnvoyerSurBrivo " + nom_classe;
    noter_exception_avalee(erreur + ": " + e.message());
    return -1;
  }
}

}  // namespace valdore
