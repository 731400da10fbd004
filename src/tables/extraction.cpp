/*
 * Picks competitors out of a ranking, filters and optionally renumbers them, then shows them as
 * text and writes them as an entity base. When no dialog is installed, Extraction1Click drives the
 * whole path: classements_extraction offers rankings with their codes, extraire turns the chosen
 * code into a sorted vector, texte_extraction presents it and enregistrer_extraction writes it.
 * The steps share the rang property of the entities themselves, so a rank set by extraire is the
 * one the text shows.
 */
#include "tables/extraction.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "entities/competition_xml_writer.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/rank_lists.h"

#include <algorithm>

namespace valdore {

namespace {

std::vector<Alo*> vecteur(Alo* l) {
  std::vector<Alo*> v;
  for (; consp(l); l = cdr(l)) v.push_back(car(l));
  return v;
}

// The ranking list is copied into a vector and its cells are freed here, as are those of the
// two-status filter list; the entities stay and are only borrowed by the caller. An unknown code
// leaves the list nil and gives an empty vector.
std::vector<Alo*> liste_du_classement(int code) {
  Alo* l = nullptr;
  Alo* gene = classement_stocke("clas_gene");
  if (code == EXTRAIRE_CLAS_GENE) {
    l = liste_par_rangs_entre(gene, nullptr, 0, 10000);
  } else if (code == EXTRAIRE_QUALIFIES) {
    Alo* classes = cons(sym("x"), cons(sym("q"), nullptr));
    l = liste_par_rangs_entre(gene, classes, 0, 10000);
    liberer_cellules(classes);
  } else if (code == EXTRAIRE_ELIMINES) {
    l = liste_par_rangs_entre(gene, sym("e"), 0, 10000);
  } else if (code == EXTRAIRE_EN_LICE) {
    l = liste_classement_courant();
  }
  std::vector<Alo*> v = vecteur(l);
  liberer_cellules(l);
  return v;
}

// The bare category veteran passes when at least one of the four veteran groups is chosen; another
// known name must be chosen itself. An empty or unknown category is refused, so with toutes false
// such a competitor is dropped.
bool categorie_passe(const ChoixExtraction& c, Alo* e) {
  const std::string cat = minuscules(AloToTexte(valeur_champ_calculee(e, sym("categorie"))));
  if (cat == "veteran")
    return c.categories.count("veteran1") || c.categories.count("veteran2") ||
           c.categories.count("veteran3") || c.categories.count("veteran4");
  static const char* const connues[] = {"veteran4", "veteran3", "veteran2", "veteran1",
                                        "senior",   "junior",   "cadet",    "minime",
                                        "benjamin", "pupille",  "poussin"};
  for (const char* k : connues)
    if (cat == k) return c.categories.count(k) > 0;
  return false;
}

}  // namespace

std::vector<Alo*> extraire(const ChoixExtraction& c) {
  std::vector<Alo*> v = liste_du_classement(c.classement);
  std::stable_sort(v.begin(), v.end(), [](Alo* a, Alo* b) {
    const int ra = get_prop_entier(a, sym("rang")), rb = get_prop_entier(b, sym("rang"));
    if (ra != rb) return ra < rb;
    return get_prop_texte(a, sym_nom()) < get_prop_texte(b, sym_nom());
  });
  std::vector<Alo*> r;
  for (Alo* e : v) {
    if (get_prop(e, sym("status")) == sym("exclusion")) continue;
    const int rang = get_prop_entier(e, sym("rang"));
    // Both bounds are inclusive and are tested on the rank before renumbering: with de_rang 5,
    // a_rang 8 and ajouter 10, ranks 5 to 8 are kept and become 15 to 18.
    if (rang < c.de_rang || (c.a_rang != 0 && rang > c.a_rang)) continue;
    if (!c.toutes) {
      // Anyone whose sex is not the feminine symbol, including one with no sex recorded, counts
      // with the men.
      const bool femme = get_prop(e, sym_sexe()) == sym_feminin();
      if (!((c.hommes && !femme) || (c.femmes && femme))) continue;
      if (!categorie_passe(c, e)) continue;
    }
    if (c.ajouter > 0) put_prop(e, IntToEnt(rang + c.ajouter), sym("rang"));
    r.push_back(e);
  }
  return r;
}

std::string texte_extraction(const std::vector<Alo*>& entites) {
  std::string t =
      "---  " +
      message_nombre("il_y_a", table_competiteurs(), static_cast<int>(entites.size()), nullptr) +
      "  ---\r\n";
  for (Alo* e : entites) {
    std::string rang = std::to_string(get_prop_entier(e, sym("rang")));
    while (rang.size() < 3) rang = " " + rang;
    // resize cuts a name longer than 40 characters as well as padding a shorter one, which keeps
    // the category column aligned.
    std::string nom = nom_et_affiliation(e, nullptr);
    nom.resize(40, ' ');
    t += rang + ")  " + nom + "  " + majuscule_initiale(texte_champ(e, sym("categorie"))) + "\r\n";
  }
  return t;
}

int enregistrer_extraction(const std::vector<Alo*>& entites, const std::string& chemin) {
  if (entites.empty()) return 0;
  OptionsXml o;
  o.etendu = true;
  o.prefixe = "Base";
  o.lire_classement = [](const std::string& nom) { return classement_stocke(nom); };
  Alo* l = nullptr;
  // cons adds at the front, so walking backwards gives the list the order of the vector. The cells
  // must live until the writer returns; then they alone are freed.
  for (auto it = entites.rbegin(); it != entites.rend(); ++it) l = cons(*it, l);
  o.ensemble = l;
  const int r = chemin.empty() ? ecrire_xml_competition(o) : ecrire_xml_competition_vers(chemin, o);
  liberer_cellules(l);
  if (r < 0 && !chemin.empty()) dire_ecriture_impossible(chemin, raison_echec_xml());
  return r;
}

std::vector<std::pair<int, std::string>> classements_extraction(std::string& etat) {
  const bool finie = get_prop(formule_courante(), sym("etat")) == sym("termine");
  const std::string eliminees = services_poules().titre_classement('E');
  if (finie) {
    const int classes = services_poules().nb_classes_fin();
    etat = texte("compe_finie");
    if (classes > 1) {
      etat += ", " + message_nombre("il_y_a", sym("qualifie"), classes, nullptr);
      return {{EXTRAIRE_QUALIFIES, services_poules().titre_classement('Q')},
              {EXTRAIRE_ELIMINES, eliminees}};
    }
    return {{EXTRAIRE_CLAS_GENE, texte_maj("clas_gene")}};
  }
  etat = texte("compe_en_cours");
  return {{EXTRAIRE_EN_LICE, texte_maj(est_par_equipes() ? "equi_en_lice" : "tir_en_lice")},
          {EXTRAIRE_ELIMINES, eliminees}};
}

namespace {
std::function<void()>& dialogue_extraction() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void installer_dialogue_extraction(std::function<void()> montrer) {
  // montrer is tested before the move, which may leave it empty.
  noter_couture("installer_dialogue_extraction", static_cast<bool>(montrer));
  dialogue_extraction() = std::move(montrer);
}

// Evaluated for its side effect during static initialization; the holder is a function-local
// static, so it does not depend on the order in which files are initialized.
[[maybe_unused]] const bool instantane_dialogue_extraction = enregistrer_instantane_couture(
    "installer_dialogue_extraction", instantane_stockage(&dialogue_extraction));

void Extraction1Click() {
  Alo* c = competition_courante();
  if (!c || estAuxiliaireOuDiapo()) return;
  if (!get_prop(c, sym("date"))) {
    information(texte_maj("pas_date"));
    return;
  }
  if (dialogue_extraction()) {
    dialogue_extraction()();
    return;
  }
  std::string etat;
  const std::vector<std::pair<int, std::string>> items = classements_extraction(etat);
  std::vector<std::string> textes;
  for (const auto& i : items) textes.push_back(i.second);
  // The answer is an index into textes, which follows the order of items, so it also finds the
  // ranking code.
  const std::optional<int> choisi = choix_parmi(texte_maj("extractXML"), textes, 0);
  if (!choisi) return;
  ChoixExtraction choix;
  choix.classement = items[static_cast<size_t>(*choisi)].first;
  bool ok = false;
  // toutes keeps its default here, so no category or sex test applies on this path, and an a_rang
  // of 0 leaves the range open at the top.
  lire_deux_entiers(texte_maj("du_rang"), texte("au_rang"), choix.de_rang, choix.a_rang, ok);
  if (!ok) return;
  lire_entier(texte_maj("ajouter"), choix.ajouter, ok);
  if (!ok) return;
  const std::vector<Alo*> r = extraire(choix);
  if (r.empty()) {
    information(texte_extraction(r));
    return;
  }
  if (question(texte_extraction(r) + "\r" + texte_maj("enregistrer") + " ?", true))
    enregistrer_extraction(r);
}

}  // namespace valdore
