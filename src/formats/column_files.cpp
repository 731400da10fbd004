/*
 * Turns delimited or fixed-width text lines into records and context entries. The column files go
 * through one splitter and one column list, used both for the preview shown to the user and for
 * the reading, so what is confirmed is what gets loaded. A column and its field are matched by
 * position alone, which is why ignored columns keep a place in the list. Context files follow
 * their own path, driven by the description passed in and by the ending of the file name.
 */
#include "formats/column_files.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "formats/message_arguments.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"

#include <fstream>
#include <sstream>

namespace valdore {

namespace {

// The label of a column's field: the class of an affiliation field, else the field's own.
std::string libelle_colonne(Alo* classe, Symbole* champ) {
  // A class that is not installed, or that lacks the field, falls back to the text registered
  // under the field's own name.
  auto d = classe_installee(classe);
  if (d) {
    if (const DescriptionChamp* c = d->champ(champ)) {
      Symbole* t = c->type();
      if (est_classe_entite(t)) return texte(t->nom);
      return c->libelle();
    }
  }
  return texte(champ->nom);
}

}  // namespace

// Fields are cut from debut to the separator, then trimmed. An empty line gives one empty field,
// and "a;" gives two, the second empty. With quotes, a;"b;c" ;d gives a, then b;c, then d.
std::vector<std::string> champs_colonnes(const std::string& ligne) {
  std::vector<std::string> r;
  size_t i = 0;
  const size_t n = ligne.size();
  for (;;) {
    size_t debut = i;
    size_t j = i;
    while (j < n && ligne[j] == ' ') ++j;
    size_t fin;
    if (j < n && ligne[j] == '"') {
      // A quoted field: up to the double quote that is followed (after blanks) by ";" or
      // the end of the line.
      size_t k = j + 1;
      size_t ferme = std::string::npos;
      while (k < n) {
        if (ligne[k] == '"') {
          size_t m = k + 1;
          while (m < n && ligne[m] == ' ') ++m;
          // A quote followed by other text belongs to the field, so inner quotes do not end it.
          // ferme is set to the separator or the line end, past the blanks, not to the quote
          // itself.
          if (m >= n || ligne[m] == ';') {
            ferme = m;
            break;
          }
        }
        ++k;
      }
      // An opening quote that is never closed does not swallow the rest of the line: the field
      // then ends at the next ";" as if unquoted.
      fin = ferme == std::string::npos ? ligne.find(';', j) : ferme;
    } else {
      fin = ligne.find(';', i);
    }
    if (fin == std::string::npos || fin > n) fin = n;
    r.push_back(trim_guillemets(ligne.substr(debut, fin - debut)));
    if (fin >= n) break;
    i = fin + 1;
  }
  return r;
}

std::vector<Symbole*> colonnes_export(Alo* classe) {
  std::vector<Symbole*> r;
  for (Alo* l = get_prop(classe, sym("champs_export")); l; l = cdr(l)) {
    Alo* c = car(l);
    // The null entry keeps the following columns aligned with their fields; dropping it would
    // shift them all by one.
    r.push_back(est_symbole(c) && texte_atome(c) != "nil" ? static_cast<Symbole*>(c) : nullptr);
  }
  return r;
}

bool confirmer_colonnes_texte(Alo* classe, const std::string& ligne1) {
  const std::string nom_classe = majuscules(texte_atome(classe));
  std::string q = texte("essai_texte") + " :" + nom_classe + "\r" + texte("prem_ligne") + " :\r\r";
  std::vector<Symbole*> cols = colonnes_export(classe);
  std::vector<std::string> champs = champs_colonnes(ligne1);
  // Runs to the longer of the two lists, so a mismatch is visible: a column without a field shows
  // an empty value, and a surplus field is labelled as ignored.
  for (size_t i = 0; i < 20 && (i < cols.size() || i < champs.size()); ++i) {
    std::string lib =
        i < cols.size() && cols[i] ? libelle_colonne(classe, cols[i]) : texte("ignore");
    q += lib + " : " + (i < champs.size() ? champs[i] : std::string()) + "\r";
  }
  q += "\r" + message("est_fic_a_charger", {classe}) + " :" + nom_classe;
  return question(q, true);
}

std::vector<FicheImportee> lire_lignes_colonnes(Alo* classe, const std::vector<std::string>& lignes,
                                                bool sauter_entete) {
  std::vector<Symbole*> cols = colonnes_export(classe);
  const bool equipe = texte_atome(classe) == "equipe";
  std::vector<FicheImportee> r;
  for (size_t n = sauter_entete ? 1 : 0; n < lignes.size(); ++n) {
    std::vector<std::string> champs = champs_colonnes(lignes[n]);
    FicheImportee f;
    f.ligne = static_cast<int>(n) + 1;
    for (size_t i = 0; i < cols.size(); ++i) {
      Symbole* c = cols[i];
      if (!c) continue;
      // A line shorter than the column list gives empty texts for the missing fields, and the
      // record is still added.
      const std::string t = i < champs.size() ? champs[i] : std::string();
      const std::string& nom = c->nom;
      if (nom == "nom")
        (equipe ? f.equipe : f.nom) = t;
      else if (nom == "prenom")
        f.prenom = t;
      else if (nom == "licence") {
        // The licence goes to both places, the creation field and the further fields.
        f.licence = t;
        f.autres.emplace_back(c, t);
      } else if (nom == "lateralite")
        f.lateralite = t;
      else if (nom == "serie")
        f.serie = t;
      else if (nom == "points")
        f.points = t;
      else if (nom == "date_nais")
        f.date_nais = t;
      else if (nom == "equipe")
        f.equipe = t;
      else if (nom == "club1")
        f.club = t;
      else if (nom == "ligue1")
        f.ligue = t;
      else if (nom == "nation1")
        f.nation = t;
      else
        f.autres.emplace_back(c, t);
    }
    r.push_back(std::move(f));
  }
  return r;
}

std::vector<LigneContexte> lire_lignes_contexte(const std::string& chemin, Alo* info_champs) {
  std::vector<LigneContexte> r;
  // Binary mode leaves the line endings untouched; lignes_de_fichier removes them.
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return r;
  std::stringstream ss;
  ss << in.rdbuf();
  const bool csv = finit_par_casse(chemin, ".csv", true);
  Symbole* s_code = sym("code");
  Symbole* s_nom = sym("nom");
  for (const std::string& brute : lignes_de_fichier(ss.str())) {
    const std::string ligne = trim_espaces(brute);
    if (ligne.empty()) continue;
    LigneContexte lc;
    bool code = false, nomme = false;
    if (csv) {
      std::string reste = ligne;
      for (Alo* l = info_champs; l; l = cdr(l)) {
        Alo* c = car(l);
        // The field is taken off before the skip test, so that an ignored or empty column still
        // uses up its place in reste.
        std::string t = majuscules(trim_espaces(extraire_champ(';', reste)));
        if (!est_symbole(c) || t.empty()) continue;
        // Codes are padded with zeros to three characters, so "7" becomes "007"; longer codes stay
        // as they are.
        if (c == s_code) {
          while (t.size() < 3) t = "0" + t;
          code = true;
        }
        if (c == s_nom) nomme = true;
        lc.emplace_back(static_cast<Symbole*>(c), t);
      }
    } else {
      for (Alo* l = info_champs; l; l = cdr(l)) {
        Alo* triple = car(l);
        Alo* c = car(triple);
        if (!est_symbole(c)) continue;
        const int pos = EntToInt(nieme(triple, 1));
        const int larg = EntToInt(nieme(triple, 2));
        if (pos < 1 || larg < 1) continue;
        // The test on the line's length is needed because substr throws when it starts past the
        // end; a short line gives an empty text instead. Position 5 with width 3 reads the
        // characters at indexes 4 to 6.
        std::string t =
            static_cast<size_t>(pos - 1) < ligne.size() ? ligne.substr(pos - 1, larg) : "";
        t = trim_espaces(t);
        // Fields other than nom keep their full column width: "7" in a column of 3 becomes "7" and
        // two blanks. The name is trimmed again just below.
        if (static_cast<int>(t.size()) < larg) t += std::string(larg - t.size(), ' ');
        if (c == s_nom) {
          t = majuscules(trim_espaces(t));
          if (t.empty()) continue;
          nomme = true;
        } else {
          code = true;
        }
        lc.emplace_back(static_cast<Symbole*>(c), t);
      }
    }
    // Both flags are set per line, so a line with only a code or only a name is dropped.
    if (code && nomme) r.push_back(std::move(lc));
  }
  return {r.rbegin(), r.rend()};
}

}  // namespace valdore
