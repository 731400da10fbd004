/*
 * Keeps the card counts that sit inside match and pool lists, spreads a coach card to everyone
 * sharing the coach, and turns typed video appeals into one checked text. Readers turn a slot into
 * a Cartons value. maj_cartons_coach compares such a value with the stored slot and replaces the
 * slot only when they differ. The appeal editors get their text from demander_appel, which loops
 * until verifier_appel_video accepts it, and they change only the vector they are given.
 */
#include "tables/cards.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"

#include <cctype>

namespace valdore {

namespace {

// Tabs count as blanks, and a blank is kept only after some text, so leading ones vanish: "  3
// 5/9 " becomes "3 5/9".
std::string blancs_reduits(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == ' ' || c == '\t') {
      if (!r.empty() && r.back() != ' ') r += ' ';
    } else {
      r += c;
    }
  }
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

int valeur(Alo* slot, int i) { return nieme_entier(slot, i); }

}  // namespace

// A position that holds no list reads as seven zeros, so the result cannot tell an absent slot
// from an empty one. maj_cartons_coach looks at the raw slot again for that reason.
Cartons cartons_de(Alo* liste, int position) {
  Alo* s = nieme(liste, position);
  Cartons c;
  if (!consp(s)) return c;
  c.jaune = valeur(s, 0);
  c.rouge = valeur(s, 1);
  c.noir = valeur(s, 2);
  c.p_jaune = valeur(s, 3);
  c.p_rouge = valeur(s, 4);
  c.p_noir = valeur(s, 5);
  c.coach = valeur(s, 6);
  return c;
}

Cartons cartons_affiches(Alo* competiteur, Alo* liste, int position) {
  Cartons c = cartons_de(liste, position);
  // The property can only raise the count: when it is not oui, the count stored in the slot is
  // shown as it is.
  if (get_prop(competiteur, sym("carton_coach")) == sym("oui")) c.coach = 1;
  return c;
}

bool maj_cartons_coach(Alo* competiteur, Alo* liste, int position, const Cartons& n,
                       bool sans_dialogue) {
  // The caller's pointer is passed by value, so a list started here could not reach him; an empty
  // list is therefore refused.
  if (!liste) return false;
  const bool tableau = position > 3;
  Cartons v = cartons_de(liste, position);
  // Starting from the stored values makes a pool slot keep its own non-combativity counts whatever
  // `n` holds for them.
  Cartons cible = v;
  cible.jaune = n.jaune;
  cible.rouge = n.rouge;
  cible.noir = n.noir;
  if (tableau) {
    cible.p_jaune = n.p_jaune;
    cible.p_rouge = n.p_rouge;
    cible.p_noir = n.p_noir;
  }
  cible.coach = n.coach;
  Alo* existant = nieme(liste, position);
  // The length test matters because missing places read as 0. A stored (1 0 0) equals a typed 1 0
  // 0, yet it is rewritten as (1 0 0 0 0 0 0) and reported as a change; an absent slot is likewise
  // created even when all counts are 0.
  if (consp(existant) && cible.jaune == v.jaune && cible.rouge == v.rouge && cible.noir == v.noir &&
      cible.p_jaune == v.p_jaune && cible.p_rouge == v.p_rouge && cible.p_noir == v.p_noir &&
      cible.coach == v.coach && longueur(existant) >= 7)
    return false;
  Alo* slot = liste7(IntToEnt(cible.jaune), IntToEnt(cible.rouge), IntToEnt(cible.noir),
                     IntToEnt(cible.p_jaune), IntToEnt(cible.p_rouge), IntToEnt(cible.p_noir),
                     IntToEnt(cible.coach));
  Alo* l = liste;
  set_nieme(l, position, slot);
  // The coach count is compared with the slot, not with the property. A 1 that came from
  // cartons_affiches over a stored 0 therefore counts as a change, and the spreading and the
  // message run again.
  if (cible.coach != v.coach && competiteur) {
    Alo* oui_non = cible.coach != 0 ? sym("oui") : sym("non");
    // put_prop takes the value before the key.
    put_prop(competiteur, oui_non, sym("carton_coach"));
    Alo* classe = get_prop(competiteur, sym_classe());
    marquer_modification(classe, competiteur);
    std::string texte_msg =
        texte_maj("carton_coach") + ": " + texte(cible.coach != 0 ? "oui" : "non") + " > ";
    const std::string coach = get_prop_texte(competiteur, sym("coach"));
    if (!coach.empty()) {
      texte_msg += coach + "\r";
      int montres = 0;
      if (TFicheEntites* t = fiche_table(table_competiteurs())) {
        const std::string cm = majuscules(coach);
        for (int i = 1; i < t->nb_lignes(); ++i) {
          Alo* e = t->entite(i);
          // Coaches are matched by upper-cased text alone, so competitors whose coach is typed in
          // another case still share the card.
          if (!e || majuscules(get_prop_texte(e, sym("coach"))) != cm) continue;
          if (e != competiteur) {
            put_prop(e, oui_non, sym("carton_coach"));
            marquer_modification(classe, e);
          }
          // The competitor himself is listed and counted here although his property was set above.
          // Five names are shown and the sixth match adds "..."; with eight competitors the last
          // two add nothing.
          if (montres < 5)
            texte_msg += get_prop_texte(e, sym_nom()) + "\r";
          else if (montres == 5)
            texte_msg += "...";
          ++montres;
        }
      }
    } else {
      texte_msg += get_prop_texte(competiteur, sym_nom());
    }
    if (sans_dialogue)
      console(texte_msg);
    else
      information(texte_msg);
  }
  return true;
}

// The texts come in slot order. The dialogue stays on, so a changed coach card opens the
// information window.
bool lire_cartons(Alo* competiteur, Alo* liste, int position, const std::string t[7]) {
  Cartons c;
  c.jaune = entier_de_texte(t[0], 0);
  c.rouge = entier_de_texte(t[1], 0);
  c.noir = entier_de_texte(t[2], 0);
  c.p_jaune = entier_de_texte(t[3], 0);
  c.p_rouge = entier_de_texte(t[4], 0);
  c.p_noir = entier_de_texte(t[5], 0);
  c.coach = entier_de_texte(t[6], 0);
  return maj_cartons_coach(competiteur, liste, position, c);
}

void raz_cartons(Alo* liste, int position) {
  Alo* s = nieme(liste, position);
  if (!consp(s)) return;
  // Positions 3 to 6 are left alone, so the non-combativity and coach counts survive the clearing.
  for (int i = 0; i < 3; ++i) set_nieme_so(s, i, IntToEnt(0));
}

void raz_tous_cartons(Alo* liste_match) {
  raz_cartons(liste_match, POS_CARTONS_1);
  raz_cartons(liste_match, POS_CARTONS_2);
}

void maj_carton(Alo* liste, int position, int premier, int second) {
  Alo* s = nieme(liste, position);
  // Only the first two values are compared. When they differ, the whole slot is replaced by a list
  // of two; a missing slot is written even for the pair 0 0.
  if (consp(s) && nieme_entier(s, 0) == premier && nieme_entier(s, 1) == second) return;
  Alo* l = liste;
  set_nieme(l, position, liste2(IntToEnt(premier), IntToEnt(second)));
}

// `texte_appel` is written only on success. In a team event "3   5/9  2:03", "ref" and "r l r"
// give "3 5/9 2:03|Ref|RLR".
std::string verifier_appel_video(const std::string& score_temps, const std::string& appelant,
                                 const std::string& lettres, bool equipes,
                                 std::string& texte_appel) {
  const std::string f1 = blancs_reduits(score_temps);
  std::string f2 = majuscules(oter_espaces(appelant));
  const std::string f3 = majuscules(oter_espaces(lettres));
  if (f1.empty() || f2.empty() || f3.empty()) return "Empty value";
  // The stored text separates its fields by "|": a typed "|" would shift them.
  if (f1.find('|') != std::string::npos || f2.find('|') != std::string::npos ||
      f3.find('|') != std::string::npos)
    return texte("appel_barre_interdite");
  // In team events the score field opens with the relay number, which the referee
  // statistics read to find the referee of that relay.
  if (equipes && (f1[0] < '1' || f1[0] > '9' || f1.size() < 2 || f1[1] != ' '))
    return texte("appel_relais_requis");
  if (f2 != "FR" && f2 != "FL" && f2 != "REF" && f2 != "VR" && f2 != "DT")
    return "Caller must be FR FL REF VR DT";
  // The length is settled before the three letters are read by index.
  if (f3.size() != 3) return "3 letters required for Referee, Videoref, Decision, e.g. RLR";
  const std::string avis = "RLSNA", decision = "RLSN";
  if (avis.find(f3[0]) == std::string::npos) return "Referee's opinion must be R L S N A";
  if (avis.find(f3[1]) == std::string::npos) return "Video referee's opinion must be R L S N A";
  if (decision.find(f3[2]) == std::string::npos) return "Decision must R L S N";
  // Done after the caller check, which works in capitals; a stored "Ref" therefore passes again
  // when the appeal is edited.
  if (f2 == "REF") f2 = "Ref";
  texte_appel = f1 + "|" + f2 + "|" + f3;
  return std::string();
}

// The third field takes all that follows the second bar, and a text with fewer bars leaves the
// later fields empty. Padding goes in front, so "5/9 2:03" gets four blanks; a longer field is not
// cut and pushes the rest to the right.
std::string ligne_appel_video(int numero, const std::string& appel) {
  std::string champs[3];
  size_t debut = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t fin = i < 2 ? appel.find('|', debut) : std::string::npos;
    champs[i] = appel.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  auto droite = [](const std::string& t, size_t n) {
    return t.size() >= n ? t : std::string(n - t.size(), ' ') + t;
  };
  return "#" + std::to_string(numero) + " " + droite(champs[0], 12) + "  " + droite(champs[1], 3) +
         "  " + champs[2];
}

namespace {

const char* const INVITE_SCORE = "&Video appeal\rScore+Time, e.g.   5/9  2:03";
const char* const INVITE_SCORE_EQUIPES = "&Video appeal\rRound+Score+Time, e.g.   3  5/9  2:03";
const char* const INVITE_APPELANT = "Caller (must be FR FL REF VR DT)";
const char* const INVITE_LETTRES = "Referee, Videoref, Decision, e.g. RLR";

// The three fields asked until they are sound; the stored text, or empty when cancelled.
std::string demander_appel(std::string f1, std::string f2, std::string f3, bool equipes) {
  for (;;) {
    bool confirme = false;
    lire_champs_impl("string", "string", "string", equipes ? INVITE_SCORE_EQUIPES : INVITE_SCORE,
                     INVITE_APPELANT, INVITE_LETTRES, f1, f2, f3, 80, confirme);
    // An accepted text holds two bars and is never empty, so the empty string can stand for a
    // cancelled entry.
    if (!confirme) return std::string();
    std::string texte_appel;
    const std::string faute = verifier_appel_video(f1, f2, f3, equipes, texte_appel);
    if (faute.empty()) return texte_appel;
    attention(faute);
  }
}

// The appeal number typed, 0 when none or out of range.
int demander_numero(const std::vector<std::string>& appels) {
  if (appels.empty()) return 0;
  int n = 0;
  bool confirme = false;
  lire_entier("Appeal number without # (1 to " + std::to_string(appels.size()) + ")", n, confirme);
  return confirme && n >= 1 && n <= static_cast<int>(appels.size()) ? n : 0;
}

}  // namespace

bool ajouter_appel_video(std::vector<std::string>& appels, bool equipes) {
  const std::string a = demander_appel("", "", "", equipes);
  if (a.empty()) return false;
  appels.push_back(a);
  return true;
}

bool modifier_appel_video(std::vector<std::string>& appels, bool equipes) {
  const int n = demander_numero(appels);
  if (n == 0) return false;
  const std::string& ancien = appels[static_cast<size_t>(n - 1)];
  // For "5/9 2:03|Ref|RLR" b1 is 8 and b2 is 12, which gives a middle field of 12 - 8 - 1 = 3
  // characters. Without a bar both are npos, and the whole text goes into the first field.
  const size_t b1 = ancien.find('|'), b2 = b1 == std::string::npos ? b1 : ancien.find('|', b1 + 1);
  const std::string f1 = ancien.substr(0, b1);
  const std::string f2 = b1 == std::string::npos
                             ? ""
                             : ancien.substr(b1 + 1, b2 == std::string::npos ? b2 : b2 - b1 - 1);
  const std::string f3 = b2 == std::string::npos ? "" : ancien.substr(b2 + 1);
  const std::string a = demander_appel(f1, f2, f3, equipes);
  if (a.empty()) return false;
  appels[static_cast<size_t>(n - 1)] = a;
  return true;
}

bool supprimer_appel_video(std::vector<std::string>& appels) {
  const int n = demander_numero(appels);
  if (n == 0) return false;
  // The appeals after this one move down by one number.
  appels.erase(appels.begin() + (n - 1));
  return true;
}

bool effacer_appels_video(std::vector<std::string>& appels) {
  if (appels.empty() || !question("Delete all the video appeals", false)) return false;
  appels.clear();
  return true;
}

// Only the two values passed in change; the match list is untouched until they are stored through
// maj_cartons_coach.
bool effacer_cartons(Cartons& c1, Cartons& c2) {
  if (!question(texte_maj("effacer") + ": " + texte_pluriel("carton"), true)) return false;
  for (Cartons* c : {&c1, &c2}) {
    const int coach = c->coach;
    *c = Cartons{};
    c->coach = coach;
  }
  return true;
}

}  // namespace valdore
