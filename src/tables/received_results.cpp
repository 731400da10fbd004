/*
 * Turns a result received as an XML element into changes on the competition's data: a table match
 * or relay bout, a team encounter, a pool bout or a pool encounter. The three entry points run
 * under one shared guard, sous_garde, which refuses a nested call and turns a raised Refus into a
 * result marked as not applied. For a match or an encounter, the target is found and the fields
 * are checked, then a Sauvegarde is taken before writing so that a failure can put the match back.
 * A pool bout goes through memoriser_match_poule instead. The callbacks held by suites() are
 * optional and are tested before use.
 */
#include "tables/received_results.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "pools/ranking_store.h"
#include "tables/bout_formula.h"
#include "tables/bout_results.h"
#include "tables/cards.h"
#include "tables/general_matches.h"
#include "tables/match_codes.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_entry.h"
#include "tables/team_matches.h"

#include <cctype>
#include <optional>
#include <vector>

namespace valdore {

namespace {

// Held in a function so that the object is built at its first use, whatever the order in which the
// program's static objects are initialised.
SuitesReception& suites() {
  static SuitesReception s;
  return s;
}

// True while an application runs; sous_garde sets and clears it. Tables and pools share it, so a
// pool result arriving in the middle of a table application is turned away as well.
bool& garde() {
  static bool g = false;
  return g;
}

// The readers below take an empty text as a field that was not given, which is why blanks around
// the value are removed first.
std::string champ(Alo* e, const char* nom) {
  return trim_espaces(AloToTexte(get_prop(e, sym(nom))));
}

std::string expediteur(Alo* e) { return champ(e, "ip") + ":" + champ(e, "port"); }

// Refusal: the reason raised, reported by the caller with the sender.
class Refus : public erreur_gene {
 public:
  // The reason travels as the exception's message and the code beside it, so sous_garde can fill
  // ResultatRecu without looking into the text.
  Refus(RefusRecu c, const std::string& raison) : erreur_gene(raison), code(c) {}
  RefusRecu code;
};
[[noreturn]] void refuser(const std::string& raison, RefusRecu code = RefusRecu::autre) {
  throw Refus(code, raison);
}

// An integer text, or nothing for an empty text; refused otherwise.
std::optional<int> entier_champ(const std::string& t, const char* nom) {
  if (t.empty()) return std::nullopt;
  size_t i = t[0] == '-' ? 1 : 0;
  // Nine characters at most, sign included, so the value fits an int and std::stoi cannot go out
  // of range: "-12345678" passes, while "1234567890" and a lone "-" are refused.
  if (i >= t.size() || t.size() > 9) refuser(std::string("bad ") + nom + " : " + t);
  for (; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i])))
      refuser(std::string("bad ") + nom + " : " + t);
  return std::stoi(t);
}

// A list of at most `maximum` integers from 0 (the card slot, the lamp pair, the referee
// keys): the whole text is "(", integers separated by blanks, ")"; "" and "()" are empty.
// Anything else (an unclosed list, a dotted pair, a nested list, text after the list) is
// refused with the code.
std::vector<int> entiers_liste(const std::string& t, size_t maximum, const std::string& nom,
                               RefusRecu code = RefusRecu::autre) {
  std::vector<int> r;
  if (t.empty()) return r;
  bool ok = t.size() >= 2 && t.front() == '(' && t.back() == ')';
  // The scan stops before the last character, which is the closing bracket: "(3 5)" is read from
  // index 1 to index 3 and gives 3 and 5.
  for (size_t i = 1; ok && i + 1 < t.size();) {
    if (t[i] == ' ' || t[i] == '\t') {
      ++i;
      continue;
    }
    size_t chiffres = 0;
    int v = 0;
    while (i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && chiffres < 10)
      v = v * 10 + (t[i++] - '0'), ++chiffres;
    // A number must end at a blank or at the closing bracket. In "(12a)" the digits stop on "a",
    // so the list is refused instead of being read as 12. A number found once `maximum` values are
    // stored is refused too, not dropped.
    const bool fin_mot = i + 1 >= t.size() || t[i] == ' ' || t[i] == '\t';
    if (chiffres == 0 || chiffres > 9 || !fin_mot || r.size() >= maximum)
      ok = false;
    else
      r.push_back(v);
  }
  if (!ok) refuser("bad " + nom + " : " + t, code);
  return r;
}

// The keys of a referee list "(k1 k2 )".
std::vector<int> cles_liste(const std::string& t, const char* nom) {
  // More than 64 keys counts as a malformed list, reported with its own refusal code.
  return entiers_liste(t, 64, nom, RefusRecu::arbitres_malformes);
}

// The texts of the received video appeals.
std::vector<std::string> textes_liste(const std::string& t) {
  std::vector<std::string> r;
  if (t.empty()) return r;
  Alo* v = StrToAloSur(t);
  // Nil means no appeals; an atom that is not a list is refused, and so is a list holding nil or
  // anything but strings.
  bool ok = !v || consp(v);
  for (Alo* c = v; ok && consp(c); c = cdr(c)) {
    if (!car(c) || car(c)->genre() != Genre::chaine)
      ok = false;
    else
      r.push_back(AloToTexte(car(c)));
  }
  // The strings are already copied into r, so the parsed value can go. This comes before the
  // refusal so that a bad text leaves nothing behind, and the count is tested so that a value held
  // elsewhere is not freed.
  if (v && compte(v) == 0) liberer(v);
  if (!ok) refuser("bad appels_video : " + t);
  return r;
}

// A copy of a value whose lists are all new (entities and atoms shared), so that changes
// made in place to the match's lists leave it as it was.
Alo* copie_profonde(Alo* v) {
  // Both halves of a cell are copied, so lists nested in lists are new too. The recursion goes as
  // deep as the list is long, which suits the short lists of a match.
  if (!consp(v)) return v;
  return cons(copie_profonde(car(v)), copie_profonde(cdr(v)));
}

double maintenant() {
  // Milliseconds divided by 86400000, the length of a day, give a time in days with its fraction:
  // 43200000 ms becomes 0.5. This is the unit stored in DateModif.
  return static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
}

bool bloque(Alo* match) {
  // Nil and the integer 0 mean not blocked; any other value, a symbol for instance, means blocked.
  Alo* b = get_prop(match, sym("bloque"));
  return b && !(est_entier(b) && EntToInt(b) == 0);
}

std::string cle_de(Alo* entite) { return AloToTexte(get_prop(entite, sym_cle())); }

// Everything read from a Match element, checked.
struct ChampsMatch {
  Alo* nom = nullptr;
  // lire_champs_match leaves assaut at -1 when no bout number is given; the other three fall back
  // to 0.
  int numero = 0, assaut = 0, priorite = 0, un_a_gauche = 0;
  std::string tireur[2];
  // In these arrays index 0 is side 1 and index 1 is side 2. An absent score is kept apart from a
  // score of 0.
  std::optional<int> score[2];
  std::string statut[2];
  std::string statut_match;
  std::vector<int> arbitres, arbitres_assauts, arbitres_video;
  Alo* chrono = nullptr;  // nil when empty or unreadable
  std::vector<int> cartons[2], lampes[2];
  std::vector<std::string> appels;
  int compte = 0;
};

// The result of the element, the same for a table match and a pool bout: no negative score;
// unless a side withdrew, one winner at most, who has not fewer touches than the loser and
// is the side that StatutMatch names.
void verifier_resultat_recu(const ChampsMatch& c, const std::string& nom1,
                            const std::string& nom2) {
  // Placed before the early return below, so a negative score is refused even when a side
  // withdrew.
  for (int s = 0; s < 2; ++s)
    if (c.score[s] && *c.score[s] < 0)
      refuser("bad Score" + std::to_string(s + 1) + " : " + std::to_string(*c.score[s]),
              RefusRecu::score_negatif);
  auto retrait = [](const std::string& st) {
    return st == "a" || st == "f" || st == "z" || st == "e" || st == "m";
  };
  // With a withdrawal the scores and winner letters are not compared, because poser_issue_recue
  // then takes the winner from the statuses alone.
  if (retrait(c.statut[0]) || retrait(c.statut[1])) return;
  auto gagne = [](const std::string& st) { return st == "v" || st == "w"; };
  const bool g1 = gagne(c.statut[0]), g2 = gagne(c.statut[1]);
  // StatutMatch names the winning side, so "1" cannot go with a win for side 2 or a defeat for
  // side 1. This relies on the implied statuses being filled in before the call: StatutMatch "1"
  // with only Statut2 "v" arrives here as "v" and "v", and is refused as two winners.
  const bool contredit = (c.statut_match == "1" && (g2 || c.statut[0] == "d")) ||
                         (c.statut_match == "2" && (g1 || c.statut[1] == "d"));
  if ((g1 && g2) || contredit)
    refuser(
        "combinaison statut1 statut2 incorrecte : " + (c.statut[0].empty() ? "()" : c.statut[0]) +
            " " + (c.statut[1].empty() ? "()" : c.statut[1]),
        RefusRecu::deux_vainqueurs);
  const int vainqueur = g1 ? 0 : g2 ? 1 : -1;
  // Equal scores pass, for example 4 to 4 with "v" on one side. The comparison is skipped when
  // either score is absent.
  if (vainqueur >= 0 && c.score[0] && c.score[1] && *c.score[vainqueur] < *c.score[1 - vainqueur])
    refuser("le vainqueur a le score le plus faible : " + nom1 + " " + nom2,
            RefusRecu::vainqueur_moins_de_touches);
}

ChampsMatch lire_champs_match(Alo* ma) {
  ChampsMatch c;
  // For a table match this attribute is the table's name; appliquer_poule reads the same attribute
  // again as a pool number.
  c.nom = StrToSym(champ(ma, "poultab"));
  c.numero = entier_champ(champ(ma, "numero"), "Numero").value_or(0);
  c.assaut = entier_champ(champ(ma, "numassaut"), "NumAssaut").value_or(-1);
  c.priorite = entier_champ(champ(ma, "priorite"), "Priorite").value_or(0);
  c.un_a_gauche = entier_champ(champ(ma, "unagauche"), "unAgauche").value_or(0);
  c.statut_match = champ(ma, "statutmatch");
  for (char& ch : c.statut_match)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (!c.statut_match.empty() && std::string("0123i").find(c.statut_match) == std::string::npos)
    refuser("bad StatutMatch : " + c.statut_match);
  for (int s = 0; s < 2; ++s) {
    const std::string n = std::to_string(s + 1);
    c.tireur[s] = champ(ma, ("tireur" + n).c_str());
    c.score[s] = entier_champ(champ(ma, ("score" + n).c_str()), "Score");
    std::string st = champ(ma, ("statut" + n).c_str());
    for (char& ch : st) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // One letter at most, already in lower case. The length is tested as well because find would
    // accept a run of neighbouring letters such as "vd".
    if (!st.empty() && (st.size() != 1 || std::string("afzemvdcw").find(st) == std::string::npos))
      refuser("bad Statut" + n + " : " + st);
    c.statut[s] = st;
    c.cartons[s] = entiers_liste(champ(ma, ("cartons" + n).c_str()), 7, "Cartons" + n,
                                 RefusRecu::cartons_malformes);
    c.lampes[s] = entiers_liste(champ(ma, ("lampes" + n).c_str()), 2, "Lampes" + n);
    // Lamps come as a pair or not at all; entiers_liste has already refused more than two.
    if (!c.lampes[s].empty() && c.lampes[s].size() != 2) refuser("bad Lampes" + n);
  }
  // The statuses implied by the match state.
  if (c.statut_match == "1") {
    // A status that was sent is kept; just the missing ones are deduced. This has to come before
    // verifier_resultat_recu, which compares the completed statuses with StatutMatch.
    if (c.statut[0].empty()) c.statut[0] = "v";
    if (c.statut[1].empty()) c.statut[1] = "d";
  } else if (c.statut_match == "2") {
    if (c.statut[0].empty()) c.statut[0] = "d";
    if (c.statut[1].empty()) c.statut[1] = "v";
  }
  verifier_resultat_recu(c, champ(ma, "nom1"), champ(ma, "nom2"));
  c.arbitres = cles_liste(champ(ma, "arbitres"), "Arbitres");
  c.arbitres_assauts = cles_liste(champ(ma, "arbitresassauts"), "ArbitresAssauts");
  c.arbitres_video = cles_liste(champ(ma, "arbitresvideo"), "ArbitresVideo");
  c.appels = textes_liste(champ(ma, "appels_video"));
  // A chrono that cannot be read counts as empty.
  const std::string ch = champ(ma, "chrono");
  // Read after the checks that can refuse, so a refusal above does not leave this value held. The
  // count taken on it belongs to the caller, who must give it back.
  if (!ch.empty()) c.chrono = lire_temps('C', ch);
  if (c.chrono) incr_compte(c.chrono);
  // 1 when both sides have a status and neither is "c", otherwise 0. With StatutMatch "2" and no
  // statuses, "d" and "v" were deduced above, so the result is 1.
  c.compte =
      !c.statut[0].empty() && !c.statut[1].empty() && c.statut[0] != "c" && c.statut[1] != "c" ? 1
                                                                                               : 0;
  return c;
}

// What noter_remplacement_recu would do, without writing: -1 nothing, else the index of the
// substitution list that takes the bout (s, or s + 4 for the girls' substitute of a mixed
// team); raises when the key is refused.
int examiner_remplacement(Alo* match, int n, int s, const std::string& k) {
  // Character n of this string gives the rank of the fencer of side s in relay n. Without a string
  // nothing can be compared, so no substitution is reported and the key is not refused.
  const std::string ordre = AloToTexte(nieme(get_prop(match, sym("ordre_des_matches")), s));
  if (ordre.empty()) return -1;
  if (n < 1 || n > static_cast<int>(ordre.size()))
    refuser(texte_maj("bad_num_match") + " : " + std::to_string(n));
  Alo* liste = liste_match(match);
  // The key may also be that of the entity standing at place s of the match list itself; that is
  // no substitution.
  if (cle_de(nieme(liste, s)) == k) return -1;
  Alo* composition = nieme(get_prop(match, sym("tireur")), s);
  const char c = ordre[static_cast<size_t>(n - 1)];
  // The rank folds on the team's titulars: three, or four in a mixed team (whose ranks 4
  // and 8 are its fourth titular, not its first).
  const int k_titulaires = titulaires_equipe();
  // With three titulars, ranks 1, 4 and 7 fold on index 0. With four, rank 8 gives (8 - 1) % 4 =
  // 3, the fourth titular. A character outside 1 to 9 gives -1, and then just the substitute's key
  // can be accepted.
  const int indice = c >= '1' && c <= '9' ? (c - '1') % k_titulaires : -1;
  if (indice >= 0 && !k.empty() && cle_de(nieme(composition, indice)) == k) return -1;
  // The substitute of that bout: a mixed team has one for its boys and one for its girls.
  const bool filles = est_equipes_mixtes() && std::string("3478").find(c) != std::string::npos;
  // Substitutes follow the titulars in the line-up: with four titulars, index 4 is the boys'
  // substitute and index 5 the girls'.
  Alo* remplacant = nieme(composition, k_titulaires + (filles ? 1 : 0));
  if (!remplacant || cle_de(remplacant) != k) refuser(texte_maj("cle_ni_tir_ni_remp"));
  const int place = s + (filles ? 4 : 0);
  Alo* r = get_prop(match, sym("remplacement"));
  // In the substitution list, `place` holds the bout where the substitute came in and place + 2
  // the bout where the titular came back. For side 0 these are 0 and 2, or 4 and 6 for the girls;
  // for side 1 they are 1 and 3, or 5 and 7.
  const int debut = nieme_entier(r, place);
  if (calculer_mode_FIE()) {
    // One substitution per match: the substitute keeps the relays of the fencer he
    // replaced, and leaves for good when the titular comes back.
    const int autre = est_equipes_mixtes() ? nieme_entier(r, filles ? s : s + 4) : 0;
    const int retour = nieme_entier(r, place + 2);
    // Refused when the team has already used its other substitute, when bout n is at or after the
    // titular's return, or when this relay's rank differs from the rank replaced at first. If the
    // substitute came in at a relay of rank 2, a later relay of rank 3 is refused.
    const bool hors_regles =
        autre > 0 ||
        (debut > 0 && ((retour > 0 && n >= retour) || c != ordre[static_cast<size_t>(debut - 1)]));
    if (hors_regles) refuser(texte_maj("remplacement_hors_regles"));
  }
  // A substitution already recorded keeps its first bout; later relays of the same substitute
  // write nothing.
  return debut > 0 ? -1 : place;
}

// The match as it was, put back when applying fails.
struct Sauvegarde {
  // These are counted copies, so they outlive whatever the application does to the originals.
  // Build the object before the first write, or it saves values that have already changed.
  std::vector<Alo*> liste;
  std::vector<std::pair<Symbole*, Alo*>> props;
  struct Statut {
    Alo* entite;
    Alo* statut;
    Alo* medical;
  };
  std::vector<Statut> statuts;
  Alo* match;
  explicit Sauvegarde(Alo* m) : match(m) {
    for (Alo* c = liste_match(m); consp(c); c = cdr(c)) {
      Alo* v = car(c) ? copie_profonde(car(c)) : nullptr;
      if (v) incr_compte(v);
      liste.push_back(v);
    }
    for (const char* k : {"arbitre", "arbitres_assauts", "arbitreVideo", "appels_video", "scores",
                          "remplacement", "DateModif", "tireur", "ordre_des_matches"}) {
      Alo* v = get_prop(m, sym(k));
      if (v) {
        v = copie_profonde(v);
        incr_compte(v);
      }
      props.emplace_back(sym(k), v);
    }
    // The statuses belong to the fencers and not to the match, so they are saved apart. Entities
    // that are not competitors are left out.
    for (int p : {M_TIREUR1, M_TIREUR2}) {
      Alo* e = nieme(liste_match(m), p);
      if (est_competiteur(e))
        statuts.push_back({e, get_prop(e, sym("status")), get_prop(e, sym("medical"))});
    }
  }
  // The saved cells go back one by one into the match's own list, then the cells that were added
  // beyond the saved length are cut. A property that was absent is set back to nil. The match then
  // holds the copies, and the destructor gives up just this object's count on them.
  void remettre() {
    Alo* l = liste_match(match);
    for (size_t i = 0; i < liste.size(); ++i) set_nieme(l, static_cast<int>(i), liste[i]);
    tronquer(l, static_cast<int>(liste.size()));
    for (auto& [k, v] : props) put_prop(match, v, k);
    for (const Statut& s : statuts) changer_statut_medical(s.entite, s.statut, s.medical);
  }
  ~Sauvegarde() {
    for (Alo*& v : liste)
      if (v) dereferencer(v);
    for (auto& kv : props)
      if (kv.second) dereferencer(kv.second);
  }
};

// The Rencontre element: line-ups (ListeTireurs), relay strings, scores and substitutions,
// checked whole, then stored.
void appliquer_rencontre(Alo* re, Alo* match) {
  Alo* tireurs = StrToAloSur(champ(re, "listetireurs"));
  Alo* ordre = StrToAloSur(champ(re, "ordre_des_matches"));
  Alo* scores = StrToAloSur(champ(re, "scores"));
  Alo* remplacement = StrToAloSur(champ(re, "remplacement"));
  // Used on refusal, while nothing has taken hold of the parsed values yet. Once put_prop has
  // stored them they belong to the match.
  auto liberer_tout = [&] {
    for (Alo** v : {&tireurs, &ordre, &scores, &remplacement})
      if (*v && compte(*v) == 0) liberer(*v);
  };
  std::string faute;
  if (tireurs && (!consp(tireurs) || longueur(tireurs) != 2))
    faute = "list of fencers with bad structure";
  // A line-up may have empty places, but what is present must be an integer key, because the keys
  // are turned into fencers further down.
  for (Alo* c = tireurs; faute.empty() && consp(c); c = cdr(c))
    for (Alo* k = car(c); consp(k); k = cdr(k))
      if (car(k) && !est_entier(car(k))) faute = "list of fencers with bad structure";
  const int n = nombre_relais();
  // An encounter of mixed-weapon teams needs no relay order. For the others there must be two
  // strings, one a side, each with exactly one character for each relay.
  if (faute.empty() && !est_equipes_armes_mixtes()) {
    if (!ordre)
      faute = "match order is empty";
    else if (!consp(ordre) || longueur(ordre) != 2)
      faute = "match order with bad structure";
    for (Alo* c = ordre; faute.empty() && consp(c); c = cdr(c))
      if (!car(c) || car(c)->genre() != Genre::chaine ||
          static_cast<int>(AloToTexte(car(c)).size()) != n)
        faute = "match order with bad structure";
  }
  if (faute.empty() && scores && (!consp(scores) || longueur(scores) != 2))
    faute = "scores with bad structure";
  if (faute.empty() && remplacement && !consp(remplacement)) faute = "scores with bad structure";
  if (!faute.empty()) {
    liberer_tout();
    refuser(faute);
  }
  // The keys of the line-ups become the fencers.
  for (Alo* c = tireurs; consp(c); c = cdr(c)) remplacer_numeros_par_objets(car(c), sym("tireur"));
  put_prop(match, tireurs, sym("tireur"));
  put_prop(match, ordre, sym("ordre_des_matches"));
  put_prop(match, scores, sym("scores"));
  put_prop(match, remplacement, sym("remplacement"));
}

// The running score of a relay bout in each side's list.
void poser_score_relais(Alo* match, int n, Alo* score1, Alo* score2) {
  Alo* scores = get_prop(match, sym("scores"));
  // The list needs its two cells before a side can be set; the property may be missing or hold
  // something other than a list.
  if (!consp(scores)) {
    scores = liste2(nullptr, nullptr);
    put_prop(match, scores, sym("scores"));
  }
  Alo* valeurs[2] = {score1, score2};
  for (int s = 0; s < 2; ++s) {
    Alo* l = nieme(scores, s);
    Alo* avant = l;
    // Bout n goes at index n - 1, so bout 3 is the third value. A nil value, sent for an unknown
    // result, clears what the bout held.
    mettre_nieme(l, n - 1, valeurs[s]);
    if (l != avant) set_nieme(scores, s, l);  // a new list (the side had none)
  }
}

void signaler_erreur_reception(ResultatRecu& r, Alo* element, const std::string& texte) {
  r.applique = false;
  r.erreur = texte;
  const std::string ligne =
      "ERROR : " + texte + " (" + texte_maj("expediteur") + " " + expediteur(element) + ")";
  console(ligne);
  console_log(ligne);
}

void noter_applique(Alo* element, const std::string& quoi) {
  console_log("XML " + quoi + " (" + texte_maj("expediteur") + " " + expediteur(element) + ")");
}

bool en_phase_tableaux() {
  Symbole *etat, *etape;
  int tour;
  etat_formule(etat, etape, tour);
  // A finished formula still takes results as long as it has tables, so a late correction to the
  // last matches gets through.
  return etat == sym("tableaux") || (etat == sym("termine") && nb_suites_tableaux() > 0);
}

// What a received match result comes to: the sides' statuses, their results and the winner,
// and whether the result is unknown.
struct IssueRecue {
  Alo* statut[2] = {nullptr, nullptr};
  Alo* resultats[2] = {nullptr, nullptr};
  Alo* vainqueur = nullptr;
  bool inconnu = false;
};

// Applies a received team encounter to its match, the match put back as it was when it fails.
ResultatRecu appliquer_rencontre_recue(ResultatRecu r, Alo* re, Alo* match, Alo* tableau, Alo* nom,
                                       int numero, bool principal) {
  // Taken before the call, although appliquer_rencontre checks the structure first, because
  // turning keys into fencers and storing the lists come after those checks and may fail halfway.
  Sauvegarde avant(match);
  try {
    appliquer_rencontre(re, match);
  } catch (...) {
    avant.remettre();
    throw;
  }
  tableau_modifie(tableau, "XML_to_tableau_");
  if (principal) maj_match_gen_tableau(tableau, numero);
  crochets_tableaux().signaler_modification(nom, numero);
  r.applique = true;
  noter_applique(re, "Rencontre " + AloToTexte(nom) + " " + std::to_string(numero));
  return r;
}

// Refuses a relay bout number that the match's relay order or the number of relays leaves out.
void verifier_assaut_recu(const ChampsMatch& f, Alo* match, Alo* nom, int numero, bool relais) {
  if (relais && !est_equipes_armes_mixtes()) {
    for (int s = 0; s < 2; ++s) {
      const std::string ordre = AloToTexte(nieme(get_prop(match, sym("ordre_des_matches")), s));
      // A side without an order is not checked here. With an order of eight characters, bout 9 is
      // refused, which keeps the index assaut - 1 inside the string later on.
      if (!ordre.empty() && f.assaut > static_cast<int>(ordre.size()))
        refuser(AloToTexte(nom) + " " + std::to_string(numero) + " : " + texte("bad_num_match") +
                " : " + std::to_string(f.assaut));
    }
  } else if (relais && f.assaut > nombre_relais()) {
    refuser(AloToTexte(nom) + " " + std::to_string(numero) + " : " + texte("bad_num_match") +
            " : " + std::to_string(f.assaut));
  }
}

// The outcome of a received result set on the match: the sides' statuses (withdrawn,
// excluded, abandoned for a medical reason or normal), their results and the winner.
IssueRecue poser_issue_recue(const ChampsMatch& f, Alo* liste, Alo* const c[2], bool relais) {
  IssueRecue i;
  Alo** statut = i.statut;
  bool medical[2] = {false, false};
  for (int s = 0; s < 2; ++s) {
    std::string st = f.statut[s];
    // The received letters are brought down to the three that `hors` knows: "e" becomes "z", and
    // "m" becomes "a" with the medical mark kept aside.
    if (st == "e") st = "z";
    if (st == "m") {
      st = "a";
      medical[s] = true;
    }
    statut[s] = st.empty() ? nullptr : sym(st.c_str());
  }
  auto hors = [](Alo* s) { return s == sym("a") || s == sym("f") || s == sym("z"); };
  Alo** resultats = i.resultats;
  Alo*& vainqueur = i.vainqueur;
  if (hors(statut[0]) || hors(statut[1])) {
    for (int s = 0; s < 2; ++s) {
      if (hors(statut[s])) {
        // The withdrawn side's result is its status in place of a score, and the other side's
        // result stays nil. For example, "m" on side 1 gives side 1 the abandoned status with the
        // medical mark "oui", and c[1] wins.
        resultats[s] = statut_de_lettre(statut[s]);
        changer_statut_medical(c[s], statut_de_lettre(statut[s]),
                               medical[s] ? sym("oui") : nullptr);
      } else {
        changer_statut(c[s], sym("normal"));
      }
    }
    // When both sides are out there is no fencer to name, so a special value marks the match as
    // decided without a winner.
    if (hors(statut[0]) && hors(statut[1]))
      vainqueur = sym_nobody();
    else
      vainqueur = hors(statut[0]) ? c[1] : c[0];
  } else {
    for (int s = 0; s < 2; ++s) changer_statut_medical(c[s], sym("normal"), nullptr);
    // One missing status is enough to make both "c", so that the pair stays consistent.
    if (!statut[0] || !statut[1]) statut[0] = statut[1] = sym("c");
    for (int s = 0; s < 2; ++s)
      resultats[s] = f.score[s] ? static_cast<Alo*>(IntToEnt(*f.score[s])) : nullptr;
    // The winner comes from StatutMatch and not from the scores or statuses; with another value it
    // stays nil and the match has no winner.
    if (f.statut_match == "1")
      vainqueur = c[0];
    else if (f.statut_match == "2")
      vainqueur = c[1];
  }
  i.inconnu = f.statut_match == "i";
  const bool inconnu = i.inconnu;
  // From the second relay on, an unknown result clears the winner but leaves the two results
  // already on the match, which come from the earlier relays. For a first relay or an individual
  // match the results are cleared as well.
  if (inconnu && relais && f.assaut >= 2) {
    poser(liste, M_VAINQUEUR, nullptr);
  } else {
    if (inconnu) resultats[0] = resultats[1] = nullptr;
    poser(liste, M_RESULTAT1, resultats[0]);
    poser(liste, M_RESULTAT2, resultats[1]);
  }
  if (!(inconnu && relais && f.assaut >= 2))
    poser(liste, M_VAINQUEUR, inconnu ? nullptr : vainqueur);
  return i;
}

// The details of a received result set on the match: cards, priority, relay bout, lamps,
// the side on the left, the clock, the date, the referees and the video calls.
void poser_details_recus(const ChampsMatch& f, Alo* match, Alo* liste, Alo* const c[2],
                         bool relais) {
  Cartons cartons[2];
  for (int s = 0; s < 2; ++s) {
    // The order of these pointers is the order of the integers in the received list: "(1 0 0 0 1)"
    // sets jaune and p_rouge to 1 and leaves the last two fields at their defaults. The reader's
    // limit of seven keeps k within the array.
    int* champs[7] = {&cartons[s].jaune,   &cartons[s].rouge,   &cartons[s].noir,
                      &cartons[s].p_jaune, &cartons[s].p_rouge, &cartons[s].p_noir,
                      &cartons[s].coach};
    for (size_t k = 0; k < f.cartons[s].size(); ++k) *champs[k] = f.cartons[s][k];
    // An empty list is written too when the match already has cards, so cards taken back at the
    // sender disappear here. Without cards on either side nothing is created.
    if (!f.cartons[s].empty() || consp(nieme(liste, POS_CARTONS_1 + s)))
      maj_cartons_coach(c[s], liste, POS_CARTONS_1 + s, cartons[s], true);
  }
  // A priority of 0 or an absent one keeps the value already stored, unlike the relay number
  // below, which is reset to nil outside a relay.
  poser(liste, 9, f.priorite ? static_cast<Alo*>(IntToEnt(f.priorite)) : nieme(liste, 9));
  poser(liste, 10, relais ? static_cast<Alo*>(IntToEnt(f.assaut)) : nullptr);
  for (int s = 0; s < 2; ++s)
    if (f.lampes[s].size() == 2) maj_carton(liste, 11 + s, f.lampes[s][0], f.lampes[s][1]);
  poser(liste, 13, IntToEnt(f.un_a_gauche));
  poser(liste, 14, f.chrono);
  put_prop(match, nouveau_decimal(maintenant()), sym("DateModif"));
  Alo* cles_arbitres = nullptr;
  auto poser_cles = [&](const char* propriete, const std::vector<int>& cles) {
    std::vector<Alo*> v;
    for (int k : cles) v.push_back(IntToEnt(k));
    cles_arbitres = TListToListe(v);
    // meme_cles stores the referees it finds and not this list of keys, so the list can be freed
    // afterwards if nothing else holds it.
    meme_cles(match, sym(propriete), cles_arbitres);
    if (cles_arbitres && compte(cles_arbitres) == 0) liberer(cles_arbitres);
  };
  poser_cles("arbitre", f.arbitres);
  poser_cles("arbitres_assauts", f.arbitres_assauts);
  poser_cles("arbitreVideo", f.arbitres_video);
  std::vector<Alo*> appels;
  for (const std::string& a : f.appels) appels.push_back(new Chaine(a));
  put_prop(match, TListToListe(appels), sym("appels_video"));
}

// Sends the received match to the live page.
void envoyer_match_live_recu(const ChampsMatch& f, Alo* match, Alo* liste, Alo* nom, int numero,
                             bool relais, const IssueRecue& i, Alo* const tireurs_assaut[2]) {
  Alo* const* statut = i.statut;
  Alo* e = creer_objet();
  // Held while the properties are set and the callback runs, then released at the end; a receiver
  // that wants to keep the object must take its own count.
  incr_compte(e);
  auto champ_live = [e](const char* k, Alo* v) { put_prop(e, v, sym(k)); };
  champ_live("piste", get_prop(match, sym("piste_no")));
  champ_live("tableau", nom);
  champ_live("numero", IntToEnt(numero));
  champ_live("assaut", relais ? static_cast<Alo*>(IntToEnt(f.assaut)) : nullptr);
  champ_live("unAgauche", IntToEnt(f.un_a_gauche));
  champ_live("priorite", IntToEnt(f.priorite));
  // Lamps, cards, clock, results and winner are read back from the match list and not from the
  // received fields, so the page shows what was really stored, including values kept when the
  // element gave none.
  champ_live("lampes1", nieme(liste, 11));
  champ_live("lampes2", nieme(liste, 12));
  champ_live("cartons1", nieme(liste, POS_CARTONS_1));
  champ_live("cartons2", nieme(liste, POS_CARTONS_2));
  champ_live("chrono", nieme(liste, 14));
  champ_live("resultat1", nieme(liste, M_RESULTAT1));
  champ_live("resultat2", nieme(liste, M_RESULTAT2));
  champ_live("vainqueur", nieme(liste, M_VAINQUEUR));
  champ_live("statut1", statut[0]);
  champ_live("statut2", statut[1]);
  champ_live("tireur1", tireurs_assaut[0]);
  champ_live("tireur2", tireurs_assaut[1]);
  suites().envoyer_match_live(e);
  dereferencer(e);
}

ResultatRecu appliquer(Alo* ma, Alo* re) {
  ResultatRecu r;
  // Exactly one of the two elements must be given: a Match or a Rencontre.
  if (!ma && !re) refuser("XML_to_tableau_suite_, re=nil et ma=nil");
  if (ma && re) refuser("XML_to_tableau_suite_, re<>nil et ma<>nil");
  Alo* e = ma ? ma : re;
  init_si_besoin("XML_to_tableau_");
  Alo* nom = StrToSym(champ(e, "poultab"));
  if (!en_phase_tableaux()) refuser(texte_maj("tab_pas_ds_tab"));
  Alo* tableau = get_tableau(nom);
  if (!tableau) refuser("tableau=nil pour " + AloToTexte(nom));
  r.tableau = tableau;
  const int numero = entier_champ(champ(e, "numero"), "Numero").value_or(0);
  const int nb = longueur(matches_tableau(tableau));
  if (numero < 1 || numero > nb)
    refuser(AloToTexte(nom) + " : " + texte("bad_num_match") + " : " + std::to_string(numero));
  Alo* match = match_no(tableau, numero);
  Alo* liste = liste_match(match);
  Alo* c[2] = {nieme(liste, M_TIREUR1), nieme(liste, M_TIREUR2)};
  // Both places must be filled, because the steps below read the keys and change the statuses of
  // both.
  if (!c[0] || !c[1])
    refuser("Le match du r\xe9sultat recu n'est pas pr\xeat " + AloToTexte(nom) + " " +
            std::to_string(numero));
  const bool principal = !estAuxiliaireOuDiapo();

  if (re) return appliquer_rencontre_recue(r, re, match, tableau, nom, numero, principal);

  // ---- every field checked before anything is written ----
  ChampsMatch f = lire_champs_match(ma);
  // Gives back the count taken by lire_champs_match on each way out, whether by return or by
  // refusal.
  struct LibereChrono {
    Alo*& v;
    ~LibereChrono() {
      if (v) dereferencer(v);
    }
  } libere{f.chrono};
  r.compte = f.compte;
  // Bouts 1 to 9 of a team event are relays. With no number (-1), 0, or 10 and more, the element
  // is handled as a result for the whole match.
  const bool relais = est_par_equipes() && f.assaut > 0 && f.assaut < 10;
  verifier_assaut_recu(f, match, nom, numero, relais);

  // A blocked decided match keeps the main computer's result, sent again to the stations.
  if (nieme(liste, M_VAINQUEUR) && bloque(match)) {
    bool change = false;
    maj_match_gen_tableau_suite(tableau, numero, true, change, true);
    propage_resultat(tableau, numero, false);
    r.applique = true;
    noter_applique(ma, "Match " + AloToTexte(nom) + " " + std::to_string(numero) + " bloque, kept");
    return r;
  }
  if (!relais) {
    // The keys must match side by side: the two right fencers in swapped order are refused, since
    // their scores would land on the wrong sides.
    for (int s = 0; s < 2; ++s)
      if (f.tireur[s] != cle_de(c[s]))
        refuser(AloToTexte(nom) + " " + std::to_string(numero) + " : " + texte("bad_cle_tir") +
                " " + f.tireur[s] + "/" + cle_de(c[s]));
  }
  int remplacements[2] = {-1, -1};
  // Both sides are examined before the first write, so a key refused on side 2 does not leave side
  // 1 changed. The places found are used further down to record the substitutions.
  if (relais)
    for (int s = 0; s < 2; ++s)
      remplacements[s] = examiner_remplacement(match, f.assaut, s, f.tireur[s]);

  // ---- applied as one unit ----
  Sauvegarde avant(match);
  try {
    // Read before the result is set, so that the comparison below can tell whether the following
    // matches are affected.
    Alo* vainqueur_avant = nieme(liste, M_VAINQUEUR);
    const IssueRecue issue = poser_issue_recue(f, liste, c, relais);
    const bool inconnu = issue.inconnu;
    Alo* const* resultats = issue.resultats;
    poser_details_recus(f, match, liste, c, relais);
    Alo* tireurs_assaut[2] = {c[0], c[1]};
    if (relais) {
      poser_score_relais(match, f.assaut, inconnu ? nullptr : resultats[0],
                         inconnu ? nullptr : resultats[1]);
      for (int s = 0; s < 2; ++s) {
        const std::string ordre = ordre_relais_avec_remplacements(
            AloToTexte(nieme(get_prop(match, sym("ordre_des_matches")), s)),
            get_prop(match, sym("remplacement")), s);
        if (f.assaut <= static_cast<int>(ordre.size()))
          tireurs_assaut[s] = tireur_du_caractere(nieme(get_prop(match, sym("tireur")), s),
                                                  ordre[static_cast<size_t>(f.assaut - 1)]);
        if (remplacements[s] >= 0) noter_remplacement_recu(match, f.assaut, s, f.tireur[s]);
      }
    }
    tableau_modifie(tableau, "XML_to_tableau_");
    if (principal) maj_match_gen_tableau(tableau, numero);
    // The next matches change just when the winner does, so a correction of the score alone does
    // not reopen the table or propagate anything. A failed propagation is raised as a refusal,
    // which undoes the whole result.
    if (nieme(liste, M_VAINQUEUR) != vainqueur_avant) {
      remettre_en_cours(tableau);
      if (!propage_resultat(tableau, numero, false)) refuser("propage_resultat");
    }
    crochets_tableaux().signaler_modification(nom, numero);
    if (suites().ajouter_match_recu)
      suites().ajouter_match_recu(nom_phase_tableau(nom), numero, relais ? f.assaut : 0,
                                  nieme(liste, M_RESULTAT2), nieme(liste, M_RESULTAT1),
                                  f.statut_match, tireurs_assaut[1], tireurs_assaut[0]);
    if (suites().envoyer_match_live)
      envoyer_match_live_recu(f, match, liste, nom, numero, relais, issue, tireurs_assaut);
  } catch (...) {
    // The old winner must be back before propagating again, since the failed attempt may already
    // have carried the new one into later matches.
    avant.remettre();
    propage_resultat(tableau, numero, false);
    throw;
  }
  r.applique = true;
  noter_applique(ma, "Match " + AloToTexte(nom) + " " + std::to_string(numero) +
                         (relais ? " " + std::to_string(f.assaut) : std::string()));
  return r;
}

}  // namespace

void installer_suites_reception(SuitesReception s) {
  // The list of empty members is worked out before std::move, which may leave s without its
  // callbacks.
  noter_couture("installer_suites_reception", true,
                membres_vides({{"ajouter_match_recu", static_cast<bool>(s.ajouter_match_recu)},
                               {"envoyer_match_live", static_cast<bool>(s.envoyer_match_live)}}));
  suites() = std::move(s);
}

// The constant exists for the call that initialises it, which registers the storage at program
// start; its value is not read here.
[[maybe_unused]] const bool instantane_suites_reception =
    enregistrer_instantane_couture("installer_suites_reception", instantane_stockage(&suites));

// Brings a referee property in line with a list of keys. Returns false and writes nothing when the
// keys already match in the same order, and true when the property was replaced. Two empty lists
// count as equal.
bool meme_cles(Alo* match, Alo* propriete, Alo* cles) {
  Alo* actuel = get_prop(match, propriete);
  if (longueur(actuel) == longueur(cles)) {
    bool pareil = true;
    Alo* a = actuel;
    for (Alo* k = cles; pareil && consp(k); k = cdr(k), a = cdr(a))
      if (!egal_souple_alo(get_prop(car(a), sym_cle()), car(k))) pareil = false;
    if (pareil) return false;
  }
  std::vector<Alo*> v;
  // Keys that are not integers or belong to no known referee are dropped silently: from "(4 99)"
  // with no referee 99, just referee 4 is stored. An empty list clears the property.
  for (Alo* k = cles; consp(k); k = cdr(k))
    if (est_entier(car(k)))
      if (Alo* e = entite_par_cle(sym("arbitre"), EntToInt(car(k)))) v.push_back(e);
  put_prop(match, TListToListe(v), propriete);
  return true;
}

bool noter_remplacement_recu(Alo* match, int n, int s, const std::string& k) {
  // Examined again here, so the function can be called on its own; it raises the same refusals.
  // True means that bout n was recorded as the start of the substitution.
  const int place = examiner_remplacement(match, n, s, k);
  if (place < 0) return false;
  Alo* r = get_prop(match, sym("remplacement"));
  if (!consp(r)) {
    r = liste2(nullptr, nullptr);
    put_prop(match, r, sym("remplacement"));
  }
  mettre_nieme(r, place, IntToEnt(n));  // in place: the list has its first cells
  return true;
}

namespace {

// Runs one application under the guard: refused while another runs; a raised refusal is
// reported with the sender and makes the result "not applied".
ResultatRecu sous_garde(const char* nom, Alo* element,
                        const std::function<ResultatRecu()>& appliquer_element) {
  ResultatRecu r;
  if (garde()) {
    console(std::string("### ") + nom + " appel\xe9 quand XML_to_tableau_en_cours=true");
    // Nothing is applied and no error text is set; the console message is the sole trace of the
    // refused call.
    return r;
  }
  garde() = true;
  try {
    // If the application raises, this assignment does not take place: r keeps its default values,
    // and a table or count filled in before the failure is not passed on.
    r = appliquer_element();
  } catch (const Refus& e) {
    console(std::string("ERROR ") + nom);
    signaler_erreur_reception(r, element, e.what());
    r.refus = e.code;
  } catch (const std::exception& e) {
    console(std::string("ERROR ") + nom);
    signaler_erreur_reception(r, element, e.what());
    r.refus = RefusRecu::autre;
  }
  // Reached after success and after either handler, so the next element can be applied.
  garde() = false;
  return r;
}

ResultatRecu appliquer_poule(Alo* ma);

}  // namespace

ResultatRecu XML_to_tableau_(Alo* ma, Alo* re) {
  return sous_garde("XML_to_tableau_", ma ? ma : re, [&] { return appliquer(ma, re); });
}

ResultatRecu XML_to_poule_(Alo* ma) {
  return sous_garde("XML_to_poule_", ma, [&] { return appliquer_poule(ma); });
}

namespace {

ResultatRecu appliquer_poule(Alo* ma) {
  ResultatRecu r;
  {
    ChampsMatch f = lire_champs_match(ma);
    // The clock of a pool bout is not used, so its count is given back at once, before a refusal
    // below can leave the function.
    if (f.chrono) dereferencer(f.chrono);
    r.compte = f.compte;
    const int numero_poule = entier_champ(champ(ma, "poultab"), "PoulTab").value_or(0);
    const int p1 = entier_champ(champ(ma, "place1"), "Place1").value_or(0);
    const int p2 = entier_champ(champ(ma, "place2"), "Place2").value_or(0);
    Symbole *etat, *etape;
    int tour;
    etat_formule(etat, etape, tour);
    PortPoulesSaisie& port = port_poules_saisie();
    Alo* poule = port.get_poule ? port.get_poule(tour, numero_poule, "XML_to_poule_") : nullptr;
    if (!poule) refuser("poule=nil pour " + std::to_string(numero_poule));
    // A blocked or verified pool keeps its results, whoever sends one.
    if (bloque(poule)) refuser(message("poule_bloquee_recu", IntToEnt(numero_poule)));
    // Places are numbered from 1 on this sheet, hence the - 1 when the fencers are fetched from
    // it.
    Alo* feuille = get_prop(poule, sym("les_tir_feuille"));
    const int n = longueur(feuille);
    if (p1 < 1 || p2 < 1 || p1 > n || p2 > n || p1 == p2)
      refuser(std::to_string(numero_poule) + " : " + texte("bad_num_match"));
    // As for a table match, the keys must fit the places in order, so a sender with another
    // version of the pool sheet cannot write into someone else's bout.
    if (cle_de(nieme(feuille, p1 - 1)) != f.tireur[0] ||
        cle_de(nieme(feuille, p2 - 1)) != f.tireur[1])
      refuser(std::to_string(numero_poule) + " : " + texte("bad_cle_tir") + " " + f.tireur[0] +
              "/" + f.tireur[1]);
    EtatSaisie s;
    s.sorte = sym("matchPoule");
    s.recu = true;
    s.bout.valide = true;
    s.bout.tour = tour;
    s.bout.poule = numero_poule;
    // The entry state wants the higher place first, whatever order the sender used, so the scores
    // below are swapped along with the places.
    s.bout.haute = std::max(p1, p2);
    s.bout.basse = std::min(p1, p2);
    s.bout.objet = poule;
    s.bout.grille = port.grille_poule ? port.grille_poule(poule) : nullptr;
    s.bout.tireurs = feuille;
    s.bout.touches = get_prop_entier(bouts::formule(), sym("nombre_touches_poules"));
    // Rebuilds the text an operator would type: a letter for a withdrawal, otherwise the score,
    // preceded by the victory letter for "v". A "v" with 5 touches gives that letter followed by
    // 5; "w" gives the bare score. An unknown result gives an empty text, unless the side
    // withdrew.
    auto champ_score = [&](int k) {
      const std::string& st = f.statut[k];
      if (st == "a" || st == "m") return std::string(1, lettres_saisie().abandon);
      if (st == "z" || st == "e") return std::string(1, lettres_saisie().exclusion);
      if (st == "f") return std::string(1, lettres_saisie().forfait);
      std::string t = f.score[k] ? std::to_string(*f.score[k]) : std::string();
      if (st == "v") t = std::string(1, lettres_saisie().victoire) + t;
      return f.statut_match == "i" ? std::string() : t;
    };
    const bool haute_d_abord = p1 > p2;
    // score1 goes with `haute`. With Place1 = 2 and Place2 = 5, haute is 5, so score1 is taken
    // from side 2 and score2 from side 1.
    s.score1 = champ_score(haute_d_abord ? 0 : 1);
    s.score2 = champ_score(haute_d_abord ? 1 : 0);
    // Storing is left to the same routine as pool entry; a false return becomes a refusal, so the
    // row below is not added for a bout that was not stored.
    if (!memoriser_match_poule(s)) refuser("memoriser_match_poule");
    // The row of the reception window: the bout by its number in the pool's order.
    if (suites().ajouter_match_recu) {
      const int numero = port.numero_match_poule ? port.numero_match_poule(poule, p1, p2) : 0;
      suites().ajouter_match_recu(majuscule_initiale(message("poule_no", IntToEnt(numero_poule))),
                                  numero, 0, IntToEnt(f.score[1].value_or(0)),
                                  IntToEnt(f.score[0].value_or(0)), f.statut_match,
                                  nieme(feuille, p2 - 1), nieme(feuille, p1 - 1));
    }
    r.applique = true;
    noter_applique(ma, "Match poule " + std::to_string(numero_poule) + " " + std::to_string(p1) +
                           "-" + std::to_string(p2));
  }
  return r;
}

}  // namespace

// Applies a team encounter fenced in a pool. The bout is named by a code that gives the pool and
// the two places, and the received phase must be the current round.
ResultatRecu XML_to_poule_rencontre_(Alo* re, int no_phase) {
  return sous_garde("XML_to_poule_", re, [&] {
    ResultatRecu r;
    const std::string code = champ(re, "numero");
    const CodePoule c = decode_code_match_poule(code);
    if (!c.valide) refuser("XML_to_poule_, mauvais no de match: " + code);
    Symbole *etat, *etape;
    int tour;
    etat_formule(etat, etape, tour);
    if (etat != sym("poules")) refuser("match de poule recu, on n'est pas dans les poules");
    if (no_phase != tour)
      refuser("n'est pas un r\xE9sultat de poule du tour " + std::to_string(tour));
    PortPoulesSaisie& port = port_poules_saisie();
    // Without this port function the count is 0, and the pool number is refused.
    const int nb_poules = port.nb_poules_courant ? port.nb_poules_courant() : 0;
    if (c.poule < 1 || c.poule > nb_poules)
      refuser("num\xE9ro de poule invalide : " + std::to_string(c.poule));
    Alo* poule = port.get_poule ? port.get_poule(tour, c.poule, "XML_to_poule_") : nullptr;
    if (!poule) refuser("poule=nil pour " + std::to_string(c.poule));
    if (bloque(poule)) refuser(message("poule_bloquee_recu", IntToEnt(c.poule)));
    const int n = longueur(get_prop(poule, sym("les_tir_feuille")));
    for (int place : {c.haute, c.basse})
      if (place < 1 || place > n)
        refuser("num\xE9ro d'entit\xE9 dans la poule invalide : " + std::to_string(place));
    // Finds the encounter in the pool's grid from the two places; the match it returns is then
    // handled like a table match, with the same saving and restoring.
    const RencontrePoule rp = rencontre_de_grille(poule, c.poule, c.haute, c.basse);
    if (!rp.match) refuser("XML_to_poule_, mauvais no de match: " + code);
    // Every check of the line-ups, order and scores runs before the first write.
    Sauvegarde avant(rp.match);
    try {
      appliquer_rencontre(re, rp.match);
      put_prop(rp.match, nouveau_decimal(maintenant()), sym("DateModif"));
    } catch (...) {
      avant.remettre();
      throw;
    }
    // Signalled after the try block, so a pool whose encounter was refused is not marked as
    // modified.
    if (port.marquer_modifie) port.marquer_modifie(poule, "XML_to_poule_ equipe");
    r.applique = true;
    r.compte = 1;
    noter_applique(re, "Rencontre poule " + std::to_string(c.poule) + " " + code);
    return r;
  });
}

}  // namespace valdore
