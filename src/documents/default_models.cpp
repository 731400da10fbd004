/*
 * Builds the default document models from text and keeps most of them for reuse. A getter
 * assembles its text with texte_modele and passes it to en_cache, which on first use has
 * construire fill the placeholders, parse the text and attach the competitors' class where asked.
 * Later calls return the same object, including the keys callers have put into it. New table
 * models bypass the named cells, and those for composite parts have cells of their own.
 * vider_modeles_defaut must run when the competition changes, because cached models keep the
 * columns and font chosen when they were built.
 */
#include "documents/default_models.h"

#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "pools/formula.h"

#include <array>
#include <cctype>

namespace valdore {

namespace {

// The font and size are left as placeholders for substituer_modele. The table models use formats
// with a fixed size instead, so just their font follows the settings.
const char* const FORMAT_DEFAUT = "(0 100 &&& --- 0 0 16777215 10 10 10 10 10)";

// Replaces one occurrence and leaves the text unchanged when there is none, so a model text can
// use each placeholder once at most.
void remplacer_premier(std::string& t, const std::string& quoi, const std::string& par) {
  const size_t p = t.find(quoi);
  if (p != std::string::npos) t.replace(p, quoi.size(), par);
}

// The model text: type, classedebase, fixe, nomorg, the columns, the format, the further keys
// and the two common keys, in that order.
std::string texte_modele(const char* type, const char* classe, const char* nomorg,
                         const char* champs, const char* tailles, const char* format,
                         const char* suite) {
  std::string t = std::string("{[type ") + type + "]";
  // A text document has no base class; the key is then left out rather than written empty.
  if (classe) t += std::string(" [classedebase ") + classe + "]";
  t += std::string(" [fixe faux] [nomorg ") + nomorg + "] [champs_info_select " + champs +
       "] [champs_info_taille " + tailles + "] [champs_info_format " + format + "]";
  if (suite && *suite) t += std::string(" ") + suite;
  return t + " [cPoliceDefaut vrai] [ajustement 0]}";
}

// A cell of the cache: the object it keeps (held) or nil.
struct Cellule {
  Alo* objet = nullptr;
};

// The values index cellules(), so NB_CELLULES must stay last to give the array its size. Two
// models may share the same text but need separate keys if callers put different properties into
// them.
enum Cle : size_t {
  TEXTE,
  PLACEMENT,
  NATIONS,
  LIGUES,
  CLUBS,
  ALPHA,
  SERIE,
  POULES,
  CLAS_POULES,
  CLAS_GENE,
  NB_CELLULES
};

std::array<Cellule, NB_CELLULES>& cellules() {
  static std::array<Cellule, NB_CELLULES> c;
  return c;
}
std::array<Cellule, 12>& parties_tableau() {
  // The size has to match the position check in modele_partie_tableau and PARTIES_TABLEAUX_MAX of
  // the composite document.
  static std::array<Cellule, 12> c;
  return c;
}

Alo* construire(const std::string& texte, bool competiteurs) {
  Alo* m = StrToAloSur(substituer_modele(texte));
  // A text that yields no value gives an empty object, so callers can put keys into the result
  // without testing it.
  if (!m) m = creer_objet();
  if (competiteurs) put_prop(m, table_competiteurs(), sym("classeDeBase"));
  return m;
}

Alo* en_cache(Cle c, const std::string& texte, bool competiteurs) {
  Cellule& cellule = cellules()[c];
  // The text counts only while the cell is empty. A change of the font option or the display mode
  // therefore does not reach a model already built until the cells are emptied.
  if (!cellule.objet) {
    cellule.objet = construire(texte, competiteurs);
    // The cell counts as a holder of the object, which keeps it alive between calls.
    incr_compte(cellule.objet);
  }
  return cellule.objet;
}

const char* const SUITE_ENTITES =
    "[selection_select concerne_tir] [ordre_select ordre_alpha] [tempo 6] [grille grille]";

// The size of a table name (its trailing digits; 0 without).
int taille_nom_tableau(Alo* nom) {
  // Walks back over the digits at the end: a name ending in 32 gives 32, while digits followed by
  // a letter give 0.
  const std::string t = AloToTexte(nom);
  size_t i = t.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(t[i - 1]))) --i;
  return i < t.size() ? std::atoi(t.c_str() + i) : 0;
}

}  // namespace

std::string substituer_modele(const std::string& texte) {
  std::string t = texte;
  remplacer_premier(t, "%%%", compe_internationale() ? "nation1" : "club1");
  remplacer_premier(t, "\xb5\xb5\xb5", est_par_equipes() ? "nom" : "nomprenom");
  std::string police = "\"Times New Roman\"", taille = "10";
  Alo* defaut = option("PoliceDefaut");
  // The display mode takes precedence over the option, so PoliceDefaut has no effect there.
  if (mode_diapo()) {
    police = "\"Arial\"";
    taille = "16";
  } else if (defaut) {
    // The quotes make a font name with spaces read as one value in the model text.
    police = "\"" + AloToTexte(car(defaut)) + "\"";
    taille = AloToTexte(car(cdr(defaut)));
    // An option that gives a font but no size still needs a number in this position of the format.
    if (taille.empty()) taille = "10";
  }
  remplacer_premier(t, "&&&", police);
  remplacer_premier(t, "---", taille);
  return t;
}

Alo* modele_texte_defaut() {
  return en_cache(TEXTE,
                  texte_modele("text", nullptr, "modele_text_str", "(marge_gche)", "(17)",
                               FORMAT_DEFAUT, nullptr),
                  false);
}

Alo* modele_texte_placement() {
  // Has the same text as the plain text model but its own cell; otherwise placement_equipes would
  // appear in every default text document.
  Alo* m = en_cache(PLACEMENT,
                    texte_modele("text", nullptr, "modele_text_str", "(marge_gche)", "(17)",
                                 FORMAT_DEFAUT, nullptr),
                    false);
  put_prop(m, sym_vrai(), sym("placement_equipes"));
  return m;
}

Alo* modele_nations_defaut() {
  return en_cache(NATIONS,
                  texte_modele("list", "nation", "modele_nat_str",
                               "(marge_gche nom drapeau nom_etendu effectif)", "(15 62 36 150 50)",
                               FORMAT_DEFAUT, SUITE_ENTITES),
                  false);
}

Alo* modele_ligues_defaut() {
  return en_cache(
      LIGUES,
      texte_modele("list", "ligue", "modele_ligue_str", "(marge_gche nom nation1 drapeau effectif)",
                   "(17 150 51 38 54)", FORMAT_DEFAUT, SUITE_ENTITES),
      false);
}

Alo* modele_clubs_defaut() {
  // Columns and widths are matched by position, here six of each, so adding or moving a column
  // means changing both lists. The same holds for the other models.
  return en_cache(CLUBS,
                  texte_modele("list", "club", "modele_club_str",
                               "(marge_gche nom ligue1 nation1 drapeau effectif)",
                               "(17 150 127 51 38 54)", FORMAT_DEFAUT, SUITE_ENTITES),
                  false);
}

Alo* modele_entites_alpha_defaut() {
  // Passes true so that classeDeBase holds the competitors' class itself, in addition to the class
  // name in the text; the nation, league and club lists do without it.
  return en_cache(
      ALPHA,
      texte_modele(
          "list", "tireur", "modele_entite_alpha_str",
          "(marge_gche serie \xb5\xb5\xb5 %%% drapeau)", "(15 55 136 50 61)", FORMAT_DEFAUT,
          "[selection_select present] [ordre_select ordre_alpha] [tempo 6] [grille grille]"),
      true);
}

Alo* modele_entites_serie_defaut() {
  return en_cache(
      SERIE,
      texte_modele(
          "list", "tireur", "modele_entite_serie_str",
          "(marge_gche rang serie \xb5\xb5\xb5 %%% drapeau)", "(14 50 54 135 50 60)", FORMAT_DEFAUT,
          "[selection_select present] [ordre_select ordre_serie] [tempo 6] [grille grille]"),
      true);
}

Alo* modele_poules_defaut() {
  return en_cache(POULES,
                  texte_modele("poule", "tireur", "modele_poules_str",
                               "(marge_gche \xb5\xb5\xb5 %%% drapeau grille_feuille marge1 "
                               "vic_match indice td rang marge2)",
                               "(16 145 50 47 125 16 48 44 44 37 16)", FORMAT_DEFAUT, nullptr),
                  true);
}

Alo* modele_clas_poules_defaut() {
  return en_cache(
      CLAS_POULES,
      texte_modele("poule_ranking", "tireur", "modele_clas_poules_str",
                   "(marge_gche rang \xb5\xb5\xb5 drapeau %%% vic_match indice td groupe marge1)",
                   "(16 34 120 42 50 43 34 34 66 16)", FORMAT_DEFAUT,
                   "[ordre_select ordre_rang] [grille grille]"),
      true);
}

Alo* modele_clas_gene_defaut() {
  return en_cache(CLAS_GENE,
                  texte_modele("general_ranking", "tireur", "modele_clas_gene_str",
                               "(marge_gche rang \xb5\xb5\xb5 drapeau %%% statut_clas marge1)",
                               "(17 35 120 42 51 90 17)", FORMAT_DEFAUT,
                               "[ordre_select ordre_rang] [grille grille]"),
                  true);
}

Alo* modele_table_nouveau(int colonnes) {
  // Five columns or more take the narrow layout, which drops the flag and affiliation columns and
  // uses size 8 instead of 9. Each call builds a new object, so changes to one table's model do
  // not show in another's.
  if (colonnes > 4)
    return construire(texte_modele("tableau", "tireur", "modele_tableaux_etroit_str",
                                   "(marge_gche num \xb5\xb5\xb5)", "(5 10 82)",
                                   "(0 90 &&& 8 0 0 16777215 10 10 10 10 10)",
                                   "[avec_nom vrai] [sur2lignes vrai]"),
                      true);
  return construire(
      texte_modele("tableau", "tireur", "modele_tableaux_str",
                   "(marge_gche num \xb5\xb5\xb5 drapeau %%%)", "(16 30 120 42 50)",
                   "(0 90 &&& 9 0 0 16777215 10 10 10 10 10)", "[avec_nom vrai] [sur2lignes vrai]"),
      true);
}

Alo* modele_partie_tableau(int position, int colonnes) {
  if (position < 1 || position > 12) return nullptr;
  Cellule& c = parties_tableau()[static_cast<size_t>(position - 1)];
  // colonnes matters just for the first request at a position. An existing model is returned with
  // its layout and keys, whatever count is passed.
  if (!c.objet) {
    c.objet = modele_table_nouveau(colonnes);
    incr_compte(c.objet);
  }
  return c.objet;
}

void modele_tableau_defaut(Symbole* symbole, int colonnes) {
  // A symbol that already holds an object keeps it, so a model loaded or changed earlier is not
  // overwritten.
  if (!symbole || est_objet(symbole->valeur)) return;
  setqq(symbole, modele_table_nouveau(colonnes));
  put_prop(symbole, table_competiteurs(), sym("classeDeBase"));
}

int nb_colonnes_tableaux(Alo* zones) {
  int resultat = 0;
  for (Alo* z = zones; consp(z); z = cdr(z)) {
    // For the zones (((A32 A8))) this yields (A32 A8), the first pair of names; a second pair
    // would follow in the same list.
    Alo* noms = car(car(z));
    int compte = 0;
    for (int paire = 0; paire < 2; ++paire) {
      Alo* premier = nieme(noms, 2 * paire);
      Alo* dernier = nieme(noms, 2 * paire + 1);
      // An absent second pair, or one with a missing end, adds no columns.
      if (!premier || !dernier) continue;
      int s = taille_nom_tableau(premier);
      const int e = taille_nom_tableau(dernier);
      // Each halving is one column: 32 to 8 passes 32, 16, 8 and counts 3. The test s > 0 ends the
      // loop for names without a number, where 0 >= 0 would otherwise hold, and pas limits a pair
      // to 8 columns.
      for (int pas = 0; s >= e && s > 0 && pas < 8; ++pas) {
        ++compte;
        s /= 2;
      }
    }
    // The pairs of one zone add up, whereas across zones the largest count wins, so the layout
    // suits the widest zone.
    resultat = std::max(resultat, compte);
  }
  return resultat;
}

void vider_modeles_defaut() {
  // A cell gives its object up without releasing it: the document window or a caller may
  // still hold it (the object's values live in the value pool, which a closing resets).
  for (Cellule& c : cellules()) c.objet = nullptr;
  // The composite document must reset its number of parts along with this, since it expects a
  // model behind each counted part.
  for (Cellule& c : parties_tableau()) c.objet = nullptr;
}

}  // namespace valdore
