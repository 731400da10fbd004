/*
 * Prepares, checks and stores the bout-by-bout entry of a team match. saisir_rencontre fills a
 * SaisieRencontre from the match, hands it to the installed window callback and returns whether
 * scores were stored. The window works on copies: the substitution dialogs replace the working
 * list, and relay strings and row names are computed from that list on request.
 * memoriser_rencontre compares the copies with the lists held since the opening and writes back
 * what differs, so the preparation must come first. Substitutions are bout numbers counted from 1,
 * while list positions, sides and rows count from 0.
 */
#include "tables/team_entry.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "services/pool_services.h"
#include "tables/general_matches.h"
#include "tables/result_xml.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <cctype>

namespace valdore {

namespace {

MontrerSaisieRencontre& montreur() {
  static MontrerSaisieRencontre m;
  return m;
}

// Counts the new value before releasing the old one; in the other order, storing again the object
// already held could free it.
void tenir(Alo*& place, Alo* v) {
  if (v) incr_compte(v);
  if (place) dereferencer(place);
  place = v;
}

// Overwrites with x the bouts of one fencer, from the start bout at position indice to the bout
// before the return at indice + 2. In "312132123" with start 4 and no return, bout 4 is fencer 1,
// so bouts 4 and 7 change: "312R32R23". With a return at 7 only bout 4 changes.
void marquer(std::string& t, char x, Alo* remplacement, int indice) {
  const int b = nieme_entier(remplacement, indice);
  const int longueur = static_cast<int>(t.size());
  if (b <= 0 || longueur < b) return;
  const int r = nieme_entier(remplacement, indice + 2);
  const int e = r > 0 ? r - 1 : longueur;
  // Read before the loop, because the first pass overwrites this very character.
  const char c = t[static_cast<size_t>(b - 1)];
  for (int k = b; k <= e && k <= longueur; ++k)
    if (t[static_cast<size_t>(k - 1)] == c) t[static_cast<size_t>(k - 1)] = x;
}

// The substitution list as 8 values (0 for none).
std::vector<int> valeurs(Alo* l) {
  std::vector<int> v(8, 0);
  for (int k = 0; k < 8; ++k) v[static_cast<size_t>(k)] = nieme_entier(l, k);
  return v;
}

// A new list from 8 values: nil for 0, the trailing ones left out; nil when all are 0.
Alo* liste_de(const std::vector<int>& v) {
  // Dropping the trailing zeros makes a substitution that was entered and then removed compare
  // equal to having none. The values 0 4 0 0 0 0 0 0 become (nil 4).
  size_t fin = v.size();
  while (fin > 0 && v[fin - 1] == 0) --fin;
  std::vector<Alo*> l;
  for (size_t k = 0; k < fin; ++k) l.push_back(v[k] ? static_cast<Alo*>(IntToEnt(v[k])) : nullptr);
  return TListToListe(l);
}

std::string suffixe(const SaisieRencontre& s, bool filles) {
  if (!s.mixte) return std::string();
  return " (" + texte(filles ? "filles" : "garcons") + ")";
}

bool tireurs_non_definis(Alo* match) {
  Alo* t = get_prop(match, sym("tireur"));
  return !consp(t) || !nieme(t, 0) || !nieme(t, 1);
}

// True when the value holds no value other than nil and lists of them.
bool sans_valeur(Alo* v) {
  // Lets a pair of lists of nils count as empty, which memoriser_rencontre needs to treat a blank
  // score sheet like a missing property.
  if (!v) return true;
  if (!consp(v)) return false;
  for (Alo* c = v; consp(c); c = cdr(c))
    if (!sans_valeur(car(c))) return false;
  return true;
}

std::string nom_equipe(Alo* e) { return get_prop_texte(e, sym_nom()); }

// "rempla_equipe" with the team's name.
std::string texte_rempla(Alo* equipe) {
  Alo* a = liste1(StrToChaine(nom_equipe(equipe)));
  // Held for the call and then released, so that the temporary argument list does not outlive the
  // message.
  incr_compte(a);
  const std::string t = message("rempla_equipe", a);
  dereferencer(a);
  return t;
}

}  // namespace

std::string ordre_relais_avec_remplacements(const std::string& relais, Alo* remplacement,
                                            int cote) {
  if (est_equipes_armes_mixtes()) return "0";
  std::string t = relais;
  const bool mixte = est_equipes_mixtes();
  marquer(t, mixte ? 'M' : 'R', remplacement, cote);
  // The passes touch different bouts, since boys fence as 1, 2, 5, 6 and girls as 3, 4, 7, 8. In
  // "23141324" a boys' start at 3 and a girls' start at 6 give "23M4MF24".
  if (mixte) marquer(t, 'F', remplacement, cote + 4);
  return t;
}

// Both halves of the numbering lead to the same places: 5 gives index 1 with three titulars and
// index 0 with four. With three, 7 is refused because it exceeds 2k. The marker letters are
// accepted in lower case too.
int membre_de_relais(char c, int k) {
  if (c >= '1' && c <= '9' && c - '0' <= 2 * k) return (c - '1') % k;
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u == 'R' && k == 3) return 3;
  if (u == 'M' && k == 4) return 4;
  if (u == 'F' && k == 4) return 5;
  return -1;
}

// ---- the entry ----

SaisieRencontre::~SaisieRencontre() {
  // Releases just the four lists taken through tenir. The match, teams, referees and names are
  // plain pointers, which must stay alive elsewhere while the entry is in use.
  for (Alo** v : {&remplacement_, &scores_initiaux, &remplacement_initial, &arbitres_initiaux})
    if (*v) dereferencer(*v);
}

// The working list is replaced and not edited in place: it starts as the same object as
// remplacement_initial, which has to keep the opening values for the comparison on closing.
void SaisieRencontre::fixer_remplacement(Alo* liste) { tenir(remplacement_, liste); }

int SaisieRencontre::debut(int cote, bool filles) const {
  return nieme_entier(remplacement_, cote + (filles ? 4 : 0));
}
int SaisieRencontre::retour(int cote, bool filles) const {
  return nieme_entier(remplacement_, cote + (filles ? 6 : 2));
}

std::string SaisieRencontre::relais(int cote) const {
  return AloToTexte(nieme(get_prop(match, sym("ordre_des_matches")), cote));
}

std::string SaisieRencontre::relais_marque(int cote) const {
  return ordre_relais_avec_remplacements(relais(cote), remplacement_, cote);
}

std::string SaisieRencontre::nom_ligne(int cote, int r) const {
  std::string t = std::to_string(r + 1) + ") ";
  Alo* composition = nieme(get_prop(match, sym("tireur")), cote);
  if (armes_mixtes) {
    if (Alo* m = nieme(composition, r)) t += nom_prenom_texte(m);
    return t;
  }
  const std::string ordre = relais_marque(cote);
  if (relais(cote).empty() || r >= static_cast<int>(ordre.size())) return t;
  const int i = membre_de_relais(ordre[static_cast<size_t>(r)], mixte ? 4 : 3);
  if (i >= 0)
    if (Alo* m = nieme(composition, i)) t += nom_prenom_texte(m);
  return t;
}

bool preparer_saisie_rencontre(SaisieRencontre& s, const std::string& code,
                               const std::string& entete, bool arbitres_seuls, int numero,
                               Alo* match, int numero_poule, Alo* nom_tableau, Alo* sorte) {
  s.code = code;
  s.entete = entete;
  s.arbitres_seuls = arbitres_seuls;
  s.numero = numero;
  s.match = match;
  s.numero_poule = numero_poule;
  s.nom_tableau = nom_tableau;
  s.sorte = sorte;
  s.mixte = est_equipes_mixtes();
  s.armes_mixtes = est_equipes_armes_mixtes();
  s.n = nombre_relais();
  tenir(s.remplacement_initial, get_prop(match, sym("remplacement")));
  tenir(s.scores_initiaux, get_prop(match, sym("scores")));
  tenir(s.arbitres_initiaux, get_prop(match, sym("arbitres_assauts")));
  s.fixer_remplacement(get_prop(match, sym("remplacement")));
  if (!arbitres_seuls) {
    // A mixed-weapons match fences the line-ups that the table's who-starts decides: a table
    // match gets them now; a pool match cannot.
    if (s.armes_mixtes && tireurs_non_definis(match)) {
      if (nom_tableau)
        completer_tireurs_armes_mixtes(match, get_tableau(nom_tableau));
      else
        console("saisir_rencontre, error, pas pret pour les poules");
    }
    // Tested again because the completion above can leave the line-ups undefined, for example when
    // who starts was not chosen.
    if (tireurs_non_definis(match)) {
      attention(texte_maj("Feuille_rencontre_non_faite"));
      return false;
    }
    if (!s.armes_mixtes) {
      const size_t attendu = s.mixte ? 8 : 9;
      if (s.relais(0).size() != attendu) {
        attention(texte("erreur") + " " + texte("ordre_matches"));
        return false;
      }
    }
  }
  // Sides: a table match shows side 0 on the right; a team pool match the side of the
  // team named first.
  if (nom_tableau) {
    s.cote_droit = 0;
  } else {
    // The third element is the index, within the match's pairs, of the team named first; a 1 puts
    // side 1 on the right and side 0 on the left.
    const int f = nieme_entier(get_prop(match, sym("i_j_ind_prem")), 2);
    s.cote_droit = f;
    tracer_dvpt("TSaisRencontre.installeTout, ind_eq_dte=" + std::to_string(f));
  }
  s.cote_gauche = 1 - s.cote_droit;
  Alo* tireurs = get_prop(match, sym("tireur"));
  for (int c = 0; c < 2; ++c) {
    // The team is read from the first fencer of the line-up; when that gives none, a table match
    // can still take it from its own list.
    s.equipes[c] = get_prop(nieme(nieme(tireurs, c), 0), sym("equipe"));
    if (!s.equipes[c] && nom_tableau) s.equipes[c] = nieme(liste_match(match), c);
    s.scores[c].assign(static_cast<size_t>(s.n), std::string());
    Alo* l = nieme(get_prop(match, sym("scores")), c);
    for (int k = 0; k < s.n; ++k)
      if (Alo* v = nieme(l, k)) s.scores[c][static_cast<size_t>(k)] = AloToTexte(v);
  }
  s.inverse =
      !services_poules().garder_cote_tireurs(s.equipes[s.cote_droit], s.equipes[s.cote_gauche]);
  s.arbitres.clear();
  for (Alo* a = get_prop(match, sym("arbitre")); consp(a); a = cdr(a)) s.arbitres.push_back(car(a));
  s.arbitre_choisi.assign(static_cast<size_t>(s.n), -1);
  Alo* par_assaut = get_prop(match, sym("arbitres_assauts"));
  for (int k = 0; k < s.n; ++k) {
    Alo* a = nieme(par_assaut, k);
    for (size_t i = 0; a && i < s.arbitres.size(); ++i)
      if (s.arbitres[i] == a) s.arbitre_choisi[static_cast<size_t>(k)] = static_cast<int>(i);
  }
  return true;
}

namespace {

// The integer dialog of a substitution (the team, what the number means, 0 for none),
// preset to the value; true when confirmed.
bool lire_bout(const SaisieRencontre& s, int cote, bool filles, const char* cle_sens, int& valeur) {
  bool confirme = false;
  lire_entier(texte_rempla(s.equipes[cote]) + suffixe(s, filles) + "\r" + texte(cle_sens) + "\r" +
                  texte("zero_pas_remplacement"),
              valeur, confirme);
  return confirme;
}

}  // namespace

bool demander_remplacement(SaisieRencontre& s, int cote, bool filles) {
  if (s.armes_mixtes) return false;
  const int k = s.mixte ? 4 : 3;
  Alo* composition = nieme(get_prop(s.match, sym("tireur")), cote);
  // The substitute sits right after the titulars: place 3 in a plain team, place 4 for the boys
  // and 5 for the girls of a mixed one.
  if (!nieme(composition, filles ? k + 1 : k)) {
    information(texte("pasRemplacant") + suffixe(s, filles));
    return false;
  }
  int b = s.debut(cote, filles);
  if (!lire_bout(s, cote, filles, "num_match_remplacement", b)) return false;
  std::vector<int> v = valeurs(s.remplacement());
  const size_t i = static_cast<size_t>(cote + (filles ? 4 : 0));
  if (b != 0) {
    if (b < 1 || b > s.n) {
      information(texte("erreur"));
      return false;
    }
    if (s.mixte) {
      const std::string relais = s.relais(cote);
      const char c =
          b <= static_cast<int>(relais.size()) ? relais[static_cast<size_t>(b - 1)] : ' ';
      // The bout must belong to a fencer of the substitute's sex. In "23141324" bout 2 is fenced
      // by 3, a girl, so the boys' substitute cannot start there.
      if (std::string(filles ? "3478" : "1256").find(c) == std::string::npos) {
        information(texte("erreur_gars_fille"));
        return false;
      }
    }
    if (calculer_mode_FIE()) {
      // One substitution per match; once the titular is back, the substitute is out.
      const bool autre = s.mixte && s.debut(cote, !filles) > 0;
      const bool revenu = v[i + 2] > 0 && b != v[i];
      if (autre || revenu) {
        information(texte_maj("remplacement_hors_regles") + suffixe(s, filles));
        return false;
      }
    }
  }
  v[i] = b;
  // A confirmed start also drops the return, which had been checked against the former start.
  v[i + 2] = 0;
  s.fixer_remplacement(liste_de(v));
  return true;
}

bool demander_retour_titulaire(SaisieRencontre& s, int cote, bool filles) {
  if (s.armes_mixtes) return false;
  const int debut = s.debut(cote, filles);
  if (debut <= 0) {
    information(texte_maj("PasUseRemplacant") + suffixe(s, filles));
    return false;
  }
  int r = s.retour(cote, filles);
  if (!lire_bout(s, cote, filles, "num_match_titulaire", r)) return false;
  // 0 means the titular does not come back; otherwise the return lies between the start and the
  // last bout, both included. With a start at 4 in a nine-bout match, 3 and 10 are refused.
  if (r != 0 && (r < debut || r > s.n)) {
    information(texte("erreur"));
    return false;
  }
  std::vector<int> v = valeurs(s.remplacement());
  v[static_cast<size_t>(cote + (filles ? 6 : 2))] = r;
  s.fixer_remplacement(liste_de(v));
  return true;
}

// An exception is traced and goes no further, so the steps completed before it stay stored.
void memoriser_rencontre(SaisieRencontre& s) {
  try {
    if (!s.arbitres_seuls) {
      Alo* cotes[2] = {nullptr, nullptr};
      for (int c = 0; c < 2; ++c) {
        std::vector<Alo*> l;
        for (int k = 0; k < s.n; ++k) {
          const std::string t = trim_espaces(s.scores[c][static_cast<size_t>(k)]);
          l.push_back(t.empty() ? nullptr : static_cast<Alo*>(IntToEnt(entier_de_texte(t, 0))));
        }
        cotes[c] = TListToListe(l);
      }
      Alo* paire = liste2(cotes[0], cotes[1]);
      // Nothing typed is the same as no scores at all.
      if (egal_souple_alo(paire, s.scores_initiaux) ||
          (sans_valeur(paire) && sans_valeur(s.scores_initiaux))) {
        // The new pair is used nowhere else and is freed here; in the other branch it goes to the
        // match.
        liberer(paire);
      } else {
        put_prop(s.match, paire, sym("scores"));
        s.scores_changes = true;
      }
      if (!egal_souple_alo(s.remplacement(), s.remplacement_initial))
        put_prop(s.match, s.remplacement(), sym("remplacement"));
    }
    std::vector<Alo*> arbitres;
    bool un = false;
    for (int k = 0; k < s.n; ++k) {
      const int i = k < static_cast<int>(s.arbitre_choisi.size())
                        ? s.arbitre_choisi[static_cast<size_t>(k)]
                        : -1;
      Alo* a = i >= 0 && i < static_cast<int>(s.arbitres.size())
                   ? s.arbitres[static_cast<size_t>(i)]
                   : nullptr;
      if (a) un = true;
      arbitres.push_back(a);
    }
    // With no referee chosen at all, the property becomes nil instead of a list of nils.
    Alo* l = un ? TListToListe(arbitres) : nullptr;
    if (!egal_alo(l, s.arbitres_initiaux))
      put_prop(s.match, l, sym("arbitres_assauts"));
    else if (l)
      liberer(l);
    // This marking and the sending below run at each closing, whether or not a value changed.
    if (s.nom_tableau && !estAuxiliaireOuDiapo()) {
      if (Alo* t = get_tableau(s.nom_tableau)) {
        tableau_modifie(t, "memoriserRencontre");
        maj_match_gen_tableau(t, s.numero);
      }
    }
    if (mode_auxiliaire()) {
      if (s.nom_tableau)
        xml_rencontre(s.match, s.nom_tableau, s.numero);
      else if (s.numero_poule > 0)
        xml_rencontre(s.match, IntToEnt(s.numero_poule), s.numero);
    }
  } catch (const std::exception& e) {
    tracer_dvpt("ERROR memoriserRencontre " + std::string(e.what()));
  }
}

bool saisir_rencontre(const std::string& code, const std::string& entete, bool arbitres_seuls,
                      int numero, Alo* match, int numero_poule, Alo* nom_tableau, Alo* sorte) {
  SaisieRencontre s;
  try {
    if (!preparer_saisie_rencontre(s, code, entete, arbitres_seuls, numero, match, numero_poule,
                                   nom_tableau, sorte))
      return false;
    // The callback is copied, so it stays alive even if another is installed while the window is
    // open. Without one, nothing is shown or stored and the result is false.
    if (MontrerSaisieRencontre m = montreur()) m(s);
  } catch (const std::exception& e) {
    tracer_dvpt("ERROR saisir_rencontre " + std::string(e.what()));
  }
  return s.scores_changes;
}

void installer_saisie_rencontre(MontrerSaisieRencontre montrer) {
  // Noted before the move, since a moved-from function no longer tells reliably whether it was
  // set.
  noter_couture("installer_saisie_rencontre", static_cast<bool>(montrer));
  montreur() = std::move(montrer);
}

[[maybe_unused]] const bool instantane_saisie_rencontre =
    enregistrer_instantane_couture("installer_saisie_rencontre", instantane_stockage(&montreur));

}  // namespace valdore
