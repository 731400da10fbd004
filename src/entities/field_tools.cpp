/*
 * Applies bulk operations to the fields of a table's entities: bib numbers, identifiers, entry
 * ranks and short names, together with a few fixed-width or separated texts made from them. The
 * commands share one pattern: ask the user, walk the data rows from 1, write the property, note
 * the change, then redisplay, since grid cells hold display texts that do not follow the entity by
 * themselves. Giving up at a question leaves the data as it was. Changing the length of short
 * names recomputes them and then looks for duplicates.
 */
#include "entities/field_tools.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/entity_editing.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/message_arguments.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace valdore {

namespace {

Symbole* s_dossard() { return sym("dossard"); }
Symbole* s_serie() { return sym("serie"); }
Symbole* s_nomsur10() { return sym("NomSur10"); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Bib numbers

std::string invite_premier_dossard(int32_t propose) {
  // The world championships' convention: 1001 foil, 2001 epee, 3001 sabre, 500 more for
  // women, 4000 more for teams.
  std::string t =
      "Convention 1er dossard Championnats du Monde :\r"
      "1001 fleuret hommes   1501 fleuret dames\r"
      "2001 \xE9p\xE9"
      "e hommes   2501 \xE9p\xE9"
      "e dames\r"
      "3001 sabre hommes   3501 sabre dames\r"
      "5001 fleuret hommes \xE9quipes   5501 fleuret dames \xE9quipes\r"
      "6001 \xE9p\xE9"
      "e hommes \xE9quipes   6501 \xE9p\xE9"
      "e dames \xE9quipes\r"
      "7001 sabre hommes \xE9quipes   7501 sabre dames \xE9quipes\r";
  // The warning depends on the open event: for women's team epee the convention is 2001 + 500 +
  // 4000 = 6501, and any other proposal adds these lines. The literals are cut after \xE9 because
  // a following "e" would be read as one more hexadecimal digit.
  if (propose != premier_dossard_convention())
    t += "L'ancienne valeur propos\xE9"
         "e ci-dessous NE SUIT PAS LA CONVENTION\r";
  return t + texte("prem_dossard") + " : ";
}

void mettre1Click(TFicheEntites& t) {
  Alo* c = competition_courante();
  Alo* premier = get_prop(c, sym("prem_dossard"));
  // Confirmation is asked only when a first number has already been stored, since going on
  // overwrites the bibs of every row.
  if (premier && !question(texte("mettre_dos"), false)) return;
  // The stored number is proposed again if it is an integer, otherwise the convention's.
  int n = est_entier(premier) ? EntToInt(premier) : premier_dossard_convention();
  bool ok = false;
  lire_entier(invite_premier_dossard(n), n, ok);
  if (!ok) return;
  put_prop(c, IntToEnt(n), sym("prem_dossard"));
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    // The bib follows the entity's key, not its row, so sorting the table changes nothing and gaps
    // between keys remain gaps. From 1001, key 1 gets 1001 and key 7 gets 1007; key 100000 of an
    // auxiliary station gets 101000.
    put_prop(e, IntToEnt(EntToInt(get_prop(e, sym_cle())) + n - 1), s_dossard());
    marquer_modification_fiche(&t, e);
    t.afficher_ligne(r);
  }
  marquer_modifiee();
}

void effacer1Click(TFicheEntites& t) {
  if (!question(texte("efface_dos"), false)) return;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    // Rows without a bib are neither marked as modified nor redrawn. The competition's
    // `prem_dossard` is kept, so the next numbering proposes it again and asks for confirmation.
    if (!get_prop(e, s_dossard())) continue;
    put_prop(e, nullptr, s_dossard());
    marquer_modification_fiche(&t, e);
    t.afficher_ligne(r);
  }
}

// ---------------------------------------------------------------------------------------
// Identifiers

int completer_ids(Alo* classe) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return 0;
  int n = 0;
  for (int r = t->nb_lignes() - 1; r >= 1; --r) {
    Alo* e = t->entite(r);
    // Existing identifiers are never replaced; a nil one and an empty text both count as missing.
    // Key 12 gives "VLD12". The result is the number of identifiers added, 0 when the class has no
    // table.
    if (!AloToTexte(get_prop(e, sym("id"))).empty()) continue;
    put_prop(e, StrToChaine("VLD" + AloToStr(get_prop(e, sym_cle()))), sym("id"));
    t->afficher_ligne(r);
    ++n;
  }
  return n;
}

// Reading can write: an entity without an identifier receives the same "VLD" and key as in
// completer_ids, and its row is redisplayed if its class has a table. Later calls then return that
// stored value. Nil gives nil.
Alo* id_ou_cle(Alo* e) {
  if (!e) return nullptr;
  Alo* id = get_prop(e, sym("id"));
  if (!AloToTexte(id).empty()) return id;
  put_prop(e, StrToChaine("VLD" + AloToStr(get_prop(e, sym_cle()))), sym("id"));
  if (TFicheEntites* t = fiche_table(get_prop(e, sym_classe()))) t->afficher_ligne_de(e);
  return get_prop(e, sym("id"));
}

// ---------------------------------------------------------------------------------------
// Entry ranks for the unranked

int32_t serie_max(TFicheEntites& t) {
  // Stays at -1 when no row holds an integer rank, which rang_aux_non_classes relies on.
  int32_t m = -1;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* s = get_prop(t.entite(r), s_serie());
    if (est_entier(s)) m = std::max(m, EntToInt(s));
  }
  return m;
}

bool rang_aux_non_classes(TFicheEntites& t, int32_t depart) {
  // A positive `depart` is taken as the last rank used, otherwise the table's highest is. A
  // highest rank of 57 proposes 58; with no rank at all, -1 + 1 = 0 is raised to 1.
  int n = std::max(1, (depart > 0 ? depart : serie_max(t)) + 1);
  bool ok = false;
  lire_entier(texte("serie_non_classe"), n, ok);
  if (!ok) return false;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    if (get_prop(e, s_serie())) continue;
    // The number is not increased from row to row: all unranked entities share the same rank.
    put_prop(e, IntToEnt(n), s_serie());
    marquer_modification_fiche(&t, e);
    t.afficher_ligne(r);
  }
  return true;
}

void Rangauxnonclasses1Click(TFicheEntites& t) { rang_aux_non_classes(t, -1); }

// ---------------------------------------------------------------------------------------
// Short names

void calculer_noms_courts(TFicheEntites& t, bool tous) {
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    // Without `tous`, names already present are kept, including those corrected by hand.
    if (!tous && get_prop(e, s_nomsur10())) continue;
    put_prop(e, StrToChaine(nom_tronque(e, taille_noms_courts_option(), false)), s_nomsur10());
    marquer_modification_fiche(&t, e);
  }
  // One redisplay after the loop replaces a redraw for each row.
  t.afficher_tout();
  marquer_modifiee();
}

void Calculerlesnomscourtsmanquant1Click(TFicheEntites& t) { calculer_noms_courts(t, false); }

void Recalculertouslesnomscourts1Click(TFicheEntites& t) {
  calculer_noms_courts(t, true);
  // Passing false keeps the check silent unless it finds duplicates.
  ChercherDoublonsCourtsClick(t, false);
}

int ChercherDoublonsCourtsClick(TFicheEntites& t, bool menu) {
  std::vector<std::string> noms;
  int manquants = 0;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    // Capitals make the comparison ignore case. Missing names are counted but still stored, so
    // that position i always matches row i + 1, which the messages below depend on.
    const std::string n = majuscules(AloToTexte(get_prop(t.entite(r), s_nomsur10())));
    if (n.empty()) ++manquants;
    noms.push_back(n);
  }
  std::string lignes;
  int paires = 0;
  for (size_t i = 0; i < noms.size(); ++i) {
    if (noms[i].empty()) continue;
    // Every pair is reported, not every group: three identical names give 3 pairs (1-2, 1-3, 2-3).
    // That is also the number returned.
    for (size_t j = i + 1; j < noms.size(); ++j) {
      if (noms[j] != noms[i]) continue;
      ++paires;
      lignes += texte_maj("Doublon") + " (" + noms[i] + ") " + texte("entre") + " " +
                nom_prenom_texte(t.entite(static_cast<int>(i) + 1)) + " " + texte("et") + " " +
                nom_prenom_texte(t.entite(static_cast<int>(j) + 1)) + "\r";
    }
  }
  std::string resume = texte_maj("Doublons") + ": " + std::to_string(paires);
  if (manquants)
    resume = texte("NomNoncalcules") + ": " + std::to_string(manquants) + "\r" + resume;
  // From the menu the summary is shown even when nothing was found. Otherwise only duplicates
  // trigger it, and missing names alone stay unreported.
  if (menu || paires > 0) {
    if (!lignes.empty()) afficher_texte_aide(lignes);
    information(resume);
  }
  return paires;
}

void Tailledesnomscourts1Click(TFicheEntites& t) {
  const int courant = taille_noms_courts_option();
  int n = courant;
  bool ok = false;
  lire_entier(texte("TailleNomsCourts") + " (10-20)", n, ok);
  if (!ok) return;
  // Out-of-range answers are brought to the nearest bound, 5 to 10 and 25 to 20. If the length is
  // then unchanged, nothing is recomputed or saved.
  n = std::min(20, std::max(10, n));
  if (n == courant) return;
  // The length is set before the recalculation below, because calculer_noms_courts reads it from
  // the option. It is also written to the competition and to the saved options.
  fixer_taille_noms_courts(n);
  put_prop(competition_courante(), IntToEnt(n), sym("TailleNomsCourts"));
  marquer_modifiee();
  enregistrer_options();
  TFicheEntites* tireurs = fiche_table(sym("tireur"));
  if (tireurs) {
    // All names are recomputed, not just the missing ones, since those present were cut to the
    // former length.
    calculer_noms_courts(*tireurs, true);
    ChercherDoublonsCourtsClick(*tireurs, false);
  }
  if (est_par_equipes())
    if (TFicheEntites* equipes = fiche_table(sym("equipe"))) calculer_noms_courts(*equipes, true);
  // The fencers' table has already been redrawn by the recalculation; a table of another class
  // from which the command was run still needs it.
  if (&t != tireurs && t.classe_table != sym("equipe")) t.afficher_tout();
}

// ---------------------------------------------------------------------------------------
// Short texts

std::string nom_court_entite(Alo* e, bool translitterer) {
  // Fencers have their own short-name rule; any other entity uses its display text, framed to 10
  // characters.
  if (get_prop(e, sym_classe()) == sym("tireur")) return nom_sur_10(e, translitterer);
  const std::string t = AloToTexte(e);
  return translitterer ? cadrer_translit(t, 10) : cadrer_gauche(t, 10);
}

std::string code_nation_3(Alo* e, bool translitterer) {
  const std::string t = code_nation(e);
  return translitterer ? cadrer_translit(t, 3) : cadrer_gauche(t, 3);
}

std::string lignes_tele_athletes(TFicheEntites& t) {
  std::string r;
  for (int l = 1; l < t.nb_lignes(); ++l) {
    Alo* e = t.entite(l);
    // The nation is itself an entity: its display text fills the fourth column and its
    // `nom_etendu` the fifth. The third column is the name cut to 18, independent of the
    // short-name option.
    Alo* nation = get_prop(e, sym("nation1"));
    r += AloToTexte(get_prop(e, s_dossard())) + ";" + nom_prenom_texte(e) + ";" +
         majuscules_mots(nom_tronque(e, 18, false)) + ";" + AloToTexte(nation) + ";" +
         AloToTexte(get_prop(nation, sym("nom_etendu"))) + "\r\n";
  }
  return r;
}

}  // namespace valdore
