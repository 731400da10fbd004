/*
 * Reads and changes the web-entry options held as properties of the current competition, and
 * builds the menu captions from them. Reads go through option and writes through fixer_option, so
 * an absent competition reads as unset and is never written to. The dialogs store their result
 * only once answered, and regler_reception_brivo chains them, each step depending on what the
 * earlier ones stored. The two duration settings at the end stand apart and do not touch the
 * competition.
 */
#include "web/web_entry_options.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "web/http_helpers.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

// Null both for an unset option and when no competition is open; the callers treat the two alike.
Alo* option(const char* cle) {
  Alo* c = competition_courante();
  return c ? get_prop(c, sym(cle)) : nullptr;
}

// Marks the competition changed even when the value is the same, so a caller that wants to avoid
// this compares first.
void fixer_option(const char* cle, Alo* valeur) {
  Alo* c = competition_courante();
  if (!c) return;
  put_prop(c, valeur, sym(cle));
  marquer_modifiee();
}

Alo* liste_symboles(std::initializer_list<const char*> noms) {
  Alo* l = nullptr;
  // cons adds at the head, so the names are walked backwards to leave the list in the order given.
  for (auto it = std::rbegin(noms); it != std::rend(noms); ++it) l = cons(sym(*it), l);
  return l;
}

bool quelqu_un_envoie() { return consp(option("qui_saisit_brivo")); }

}  // namespace

bool option_liste_contient(const char* cle, const char* symbole) {
  // Symbols are compared by identity, which works because sym gives the same object for the same
  // name. A value that is not a list ends the loop at once.
  for (Alo* l = option(cle); consp(l); l = cdr(l))
    if (car(l) == sym(symbole)) return true;
  return false;
}

bool reception_brivo() { return option("httpbrivoreception") == sym_vrai(); }

std::string legende_passe_arbitres() {
  std::string t = texte_maj("passwd_initial");
  // A password made only of blanks counts as unset here.
  if (!trim_espaces(AloToTexte(option("pass_arbitre"))).empty())
    t += " : " + texte("mot_de_passe_masque");
  return t;
}

std::string legende_qui_envoie() {
  std::string l;
  for (Alo* c = option("qui_saisit_brivo"); consp(c); c = cdr(c))
    l += (l.empty() ? "" : " ") + AloToTexte(car(c));
  return texte_maj("envoyees_par") + " : (" + l + ")";
}

std::string legende_quelles_donnees() {
  std::string t = texte_maj("saisie") + " : ";
  for (const char* k : {"score", "equipe", "remplacant"})
    if (option_liste_contient("quelle_saisie_brivo", k)) t += texte(k) + " ";
  return t;
}

std::string legende_capitaine() {
  // Anything but the symbol "oui", an unset option included, is shown as "non".
  return texte_maj("ordre_equipe_par_capitaine") + " : " +
         majuscules(texte(option("capitaine_saisit_brivo") == sym("oui") ? "oui" : "non"));
}

bool choisir_qui_envoie() {
  const bool arbitres = option_liste_contient("qui_saisit_brivo", "arbitre");
  const bool assistants = option_liste_contient("qui_saisit_brivo", "assistant");
  // The index is the position in the menu built below: 1 nobody, 2 referees, 3 assistants, 4 both.
  // With only "assistant" stored, the dialog opens on 3.
  int indice = arbitres && assistants ? 4 : arbitres ? 2 : assistants ? 3 : 1;
  const std::string a = texte_pluriel("arbitre"), s = texte_pluriel("assistant");
  bool confirme = false;
  choix(texte_maj("reception_donnees_brivo") + "\r" + texte("envoyees_par") + " :",
        "-\r" + a + "\r" + s + "\r" + a + "+" + s, indice, confirme);
  if (!confirme) return quelqu_un_envoie();
  // Choice 1 gives the null list, which is how "nobody sends" is stored and what makes the
  // function return false.
  Alo* l = indice == 2   ? liste_symboles({"arbitre"})
           : indice == 3 ? liste_symboles({"assistant"})
           : indice == 4 ? liste_symboles({"arbitre", "assistant"})
                         : nullptr;
  fixer_option("qui_saisit_brivo", l);
  return l != nullptr;
}

void choisir_passe_arbitres() {
  std::string passe = AloToTexte(option("pass_arbitre"));
  bool confirme = false;
  saisir_mot_de_passe(texte_maj("passwd_initial"), passe, confirme);
  if (!confirme) return;
  fixer_option("pass_arbitre", StrToChaine(passe));
  // Runs after the password is stored; an emptied password asks nothing more.
  if (!passe.empty() && !quelqu_un_envoie()) choisir_qui_envoie();
}

void choisir_quelles_donnees() {
  std::vector<const char*> l;
  if (question(texte_maj("saisie") + " " + texte("score"), true)) l.push_back("score");
  if (question(texte_maj("sais_ordre_equipe"), true)) l.push_back("equipe");
  if (question(texte_maj("saisie") + " " + texte("remplacant"), true)) l.push_back("remplacant");
  Alo* liste = nullptr;
  // Built from the last answer to the first, so yes, no, yes gives score then remplacant.
  for (auto it = l.rbegin(); it != l.rend(); ++it) liste = cons(sym(*it), liste);
  fixer_option("quelle_saisie_brivo", liste);
}

void choisir_capitaine() {
  const bool oui = question(texte_maj("ordre_equipe_par_capitaine"), true);
  fixer_option("capitaine_saisit_brivo", sym(oui ? "oui" : "non"));
}

void regler_reception_brivo(bool on) {
  // Writes only on a real difference, so that confirming the present state does not mark the
  // competition changed.
  const auto stocker = [](bool valeur) {
    if (reception_brivo() != valeur)
      fixer_option("httpbrivoreception", valeur ? static_cast<Alo*>(sym_vrai()) : nullptr);
  };
  stocker(on);
  if (!on) return;
  bool garder = choisir_qui_envoie();
  // The password is asked only if somebody sends and none is set. As the senders are already
  // stored, choisir_passe_arbitres does not ask for them a second time.
  if (garder && trim_espaces(AloToTexte(option("pass_arbitre"))).empty()) choisir_passe_arbitres();
  if (!est_individuelle()) {
    choisir_quelles_donnees();
    // In a team competition, nothing to type cancels the reception even if senders were chosen.
    if (!consp(option("quelle_saisie_brivo"))) garder = false;
    if (option_liste_contient("quelle_saisie_brivo", "equipe")) {
      choisir_capitaine();
      // A captain who types the order is a sender too: with "-" chosen above, garder is false, and
      // this answer turns it back to true.
      if (option("capitaine_saisit_brivo") == sym("oui")) garder = true;
    }
  }
  stocker(garder);
}

bool regler_duree(const std::string& legende, int minimum, int maximum, int& reglage) {
  int valeur = reglage;
  bool confirme = false;
  lire_entier(legende + " (" + std::to_string(minimum) + "s - " + std::to_string(maximum) + "s)",
              valeur, confirme);
  if (!confirme) return false;
  // An out-of-range entry is corrected without a message: with limits 5 and 60, 90 becomes 60. The
  // minimum must not exceed the maximum, as std::clamp requires.
  reglage = std::clamp(valeur, minimum, maximum);
  return true;
}

bool regler_temps_max(int minimum, int maximum) {
  // The division drops the fraction: 2500 ms is offered as 2, and confirming it unchanged stores
  // 2000 ms if the limits allow 2. Cancelling keeps the 2500.
  int secondes = delai_lecture_http_ms() / 1000;
  int valeur = secondes;
  bool confirme = false;
  lire_entier("Max time HTTP (" + std::to_string(minimum) + "s - " + std::to_string(maximum) + "s)",
              valeur, confirme);
  if (!confirme) return false;
  fixer_delai_lecture_http_ms(std::clamp(valeur, minimum, maximum) * 1000);
  return true;
}

}  // namespace valdore
