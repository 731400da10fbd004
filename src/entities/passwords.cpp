/*
 * Works on two properties of a table's entities, pass and pass_bloque. Each menu action first
 * collects row numbers, either the selected ones or the whole table, then writes the properties
 * and hands each changed row to apres_changement, which redraws, sends and stamps it. Row 0 never
 * counts as an entity row. Actions on chosen rows, and blocking or unblocking, ask for the entity
 * to be sent to the main computer; generating or erasing for the whole table does not.
 */
#include "entities/passwords.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/random_source.h"
#include "services/document_services.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

Symbole* s_pass() { return sym("pass"); }
Symbole* s_pass_bloque() { return sym("pass_bloque"); }

// An absent pass reads as an empty text, so the callers need not tell a missing password from an
// empty one.
std::string mot_de_passe(Alo* e) {
  Alo* p = get_prop(e, s_pass());
  return p ? AloToTexte(p) : std::string();
}
bool a_mot_de_passe(Alo* e) { return !mot_de_passe(e).empty(); }

// The selected entity rows (none on an empty table or when the selection is not on rows).
std::vector<int> lignes_choisies(TFicheEntites& t) {
  std::vector<int> r;
  if (t.nb_lignes() <= 1) return r;
  const PlageGrille sel = t.grille.selection();
  // Only the first row of the selection is tested: if it is row 0 or holds no entity, the result
  // is empty even when later rows hold some.
  if (sel.haut < 1 || !t.entite(sel.haut)) return r;
  // The bottom is clamped to the last row: with nb_lignes 5, a selection of rows 3 to 9 gives 3
  // and 4.
  for (int l = sel.haut; l <= std::min(sel.bas, t.nb_lignes() - 1); ++l)
    if (t.entite(l)) r.push_back(l);
  return r;
}

std::vector<int> toutes_lignes(TFicheEntites& t) {
  std::vector<int> r;
  for (int l = 1; l < t.nb_lignes(); ++l)
    if (t.entite(l)) r.push_back(l);
  return r;
}

// After a change: the row shown again, the entity sent to the main computer when asked (a
// station connected to one), the entity and its table stamped.
void apres_changement(TFicheEntites& t, int ligne, bool envoyer) {
  // The entity is read from the row again, so the row number must still be valid: nothing may sort
  // or remove rows between collecting the numbers and this call.
  Alo* e = t.entite(ligne);
  t.afficher_ligne(ligne);
  if (envoyer && mode_auxiliaire()) envoyer_entite_au_principal(e);
  marquer_modification_fiche(&t, e);
}

void ecrire_mot_de_passe(Alo* e, const std::string& mdp) {
  // An empty password is stored as nil, not as an empty text. pass_bloque gets non only when it
  // has no value yet, so changing the password of a blocked entity leaves it blocked.
  put_prop(e, mdp.empty() ? nullptr : static_cast<Alo*>(StrToChaine(mdp)), s_pass());
  if (!get_prop(e, s_pass_bloque())) put_prop(e, sym("non"), s_pass_bloque());
}

// " (" n " " class name agreed for n ")".
std::string compte_lignes(TFicheEntites& t, size_t n) {
  const std::string k = std::to_string(n);
  return " (" + k + " " + libelle_classe(t.classe_table, k) + ")";
}

// A password may be shown in clear only to a user in front of the program's dialog window:
// the console's stand-in and an unattended slide show would write it to the console.
bool affichage_en_clair_possible() {
  return interaction_installee() != nullptr && !services_documents().diaporama_sans_surveillance();
}

}  // namespace

// Wraps the source as a function, so that both forms share one drawing sequence.
std::string generer_mot_de_passe(SourceHasard& hasard) {
  return generer_mot_de_passe([&](int64_t n) { return hasard.entier(n); });
}

// tirer(n) must answer from 0 to n - 1, since its result indexes lettres directly.
std::string generer_mot_de_passe(const std::function<int64_t(int64_t)>& tirer) {
  static const std::string lettres = "abcdefghkmnpqrstuvwxyz";  // no i, j, l, o
  auto lettre = [&] {
    return lettres[static_cast<size_t>(tirer(static_cast<int64_t>(lettres.size())))];
  };
  auto chiffre = [&] { return static_cast<char>('0' + tirer(10)); };
  std::string r;
  // Six draws in a fixed order, which a seeded source relies on to repeat a password: draws 0, 4,
  // 2, 8, 0, 7 give a42k07, as lettres[0] is a and lettres[8] is k.
  for (int k = 0; k < 2; ++k) {
    r += lettre();
    r += chiffre();
    r += chiffre();
  }
  return r;
}

void voirunpass1Click(TFicheEntites& t) {
  const std::vector<int> lignes = lignes_choisies(t);
  if (lignes.empty()) return;
  const bool en_clair = affichage_en_clair_possible();
  std::string texte_;
  int n = 0;
  for (int l : lignes) {
    Alo* e = t.entite(l);
    if (!a_mot_de_passe(e)) continue;
    // Only rows that have a password are counted: ten are listed and an eleventh turns into the
    // dots.
    if (++n > 10) {
      texte_ += "\r......";
      break;
    }
    // When clear display is not allowed, the text holds one asterisk for each character of the
    // password.
    const std::string mdp = en_clair ? mot_de_passe(e) : std::string(mot_de_passe(e).size(), '*');
    texte_ += (texte_.empty() ? "" : "\r") + nom_prenom_texte(e) + " : " + mdp;
  }
  information(texte_);
}

void changerpass1Click(TFicheEntites& t) {
  const std::vector<int> lignes = lignes_choisies(t);
  const PlageGrille sel = t.grille.selection();
  // The second test also refuses a selection of several rows of which just one holds an entity.
  if (lignes.size() != 1 || sel.haut != sel.bas) return;
  std::string mdp;
  bool ok = false;
  saisir_mot_de_passe(texte_maj("passwd") + " : " + nom_prenom_texte(t.entite(lignes[0])), mdp, ok);
  // A cancelled dialog changes nothing, whereas an empty text that was accepted goes on and erases
  // the password.
  if (!ok) return;
  ecrire_mot_de_passe(t.entite(lignes[0]), mdp);
  apres_changement(t, lignes[0], true);
}

void effacer_un_pass1Click(TFicheEntites& t) {
  const std::vector<int> lignes = lignes_choisies(t);
  if (lignes.empty()) return;
  if (!question(texte_maj("effacer") + " " + texte("passwd") + compte_lignes(t, lignes.size()),
                false))
    return;
  for (int l : lignes) {
    Alo* e = t.entite(l);
    // Rows without a password are passed over, so they are neither sent nor stamped, although the
    // count in the question includes them.
    if (!a_mot_de_passe(e)) continue;
    // Only pass is cleared here; pass_bloque keeps whatever it had.
    put_prop(e, nullptr, s_pass());
    apres_changement(t, l, true);
  }
}

void bloquer_passwords(TFicheEntites& t, bool toutes, Alo* valeur) {
  const std::vector<int> lignes = toutes ? toutes_lignes(t) : lignes_choisies(t);
  if (lignes.empty()) return;
  const bool bloquer = valeur == sym("oui");
  const std::string q =
      toutes ? texte(bloquer ? "bloquer_les_pass" : "debloquer_les_pass")
             : texte(bloquer ? "bloquer_pass" : "debloquer_pass") + compte_lignes(t, lignes.size());
  if (!question(q, false)) return;
  for (int l : lignes) {
    Alo* e = t.entite(l);
    // Symbols are compared by address. An entity without pass_bloque differs from both oui and
    // non, so unblocking writes non on it too.
    if (get_prop(e, s_pass_bloque()) == valeur) continue;
    put_prop(e, valeur, s_pass_bloque());
    apres_changement(t, l, true);
  }
}

void bloquer_un1Click(TFicheEntites& t) { bloquer_passwords(t, false, sym("oui")); }
void debloquerun1Click(TFicheEntites& t) { bloquer_passwords(t, false, sym("non")); }
void bloquertous1Click(TFicheEntites& t) { bloquer_passwords(t, true, sym("oui")); }
void debloquertous1Click(TFicheEntites& t) { bloquer_passwords(t, true, sym("non")); }

void genererpass1Click(TFicheEntites& t) {
  if (t.nb_lignes() <= 1 || !question(texte("generer_pass"), true)) return;
  for (int l : toutes_lignes(t)) {
    Alo* e = t.entite(l);
    // A password made only of spaces counts as missing and is replaced; any other is kept, so
    // running this again fills only the gaps.
    if (!trim_espaces(mot_de_passe(e)).empty()) continue;
    ecrire_mot_de_passe(e, generer_mot_de_passe(entier_imprevisible));
    apres_changement(t, l, false);
  }
}

void effacerpass1Click(TFicheEntites& t) {
  if (t.nb_lignes() <= 1 || !question(texte("effacer_pass"), true)) return;
  for (int l : toutes_lignes(t)) {
    Alo* e = t.entite(l);
    if (!a_mot_de_passe(e)) continue;
    ecrire_mot_de_passe(e, std::string());
    apres_changement(t, l, false);
  }
}

Alo* lignes_feuille_passwords(TFicheEntites& t) {
  std::vector<Alo*> lignes;
  auto ligne = [&lignes](const std::string& s) { lignes.push_back(StrToChaine(s)); };
  const std::string titre = AloToTexte(get_prop(competition_courante(), sym("titre_ligne")));
  const std::string classe = libelle_classe(t.classe_table, "1");
  for (int l : toutes_lignes(t)) {
    // Each password takes seven lines, from the --- to the two blank ones after the name, so two
    // entities give fourteen; entities without a password add none.
    Alo* e = t.entite(l);
    if (!a_mot_de_passe(e)) continue;
    ligne("---");
    ligne("");
    ligne("");
    ligne(titre);
    std::string s = classe + "  " + nom_et_nation(e) + "  passwd=" + mot_de_passe(e);
    if (get_prop(e, s_pass_bloque()) == sym("oui")) s += " " + majuscules(texte("bloque"));
    ligne(s);
    ligne("");
    ligne("");
  }
  return TListToListe(lignes);
}

void imprimerpassClick(TFicheEntites& t) {
  Alo* lignes = lignes_feuille_passwords(t);
  Alo* demande = nouvelle_demande_document(false, "", lignes, false);
  // Without a request the list still belongs to this function, which frees it; otherwise the
  // request goes on using it.
  if (!demande) {
    liberer(lignes);
    return;
  }
  services_documents().document_new(demande);
}

}  // namespace valdore
