/*
 * Shows documents by following a script, a list of rules made of "if", conditions, "then" and
 * actions. executer_script reads the state of the competition and tries the rules in turn; a rule
 * that newly applies hands its actions to action_suivante_script, which shows a model through the
 * opener registered for its type. A "script" action replaces the current script and runs it one
 * level deeper. These functions share one static state, and openers must be registered before
 * anything can be shown. Models fetched from the web use the same openers, while verifier_script
 * checks a script without showing anything.
 */
#include "documents/display_scripts.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "documents/drawing_primitives.h"
#include "documents/model_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/http.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_requests.h"
#include "tables/table_model.h"

#include <map>

namespace valdore {

namespace {

// The progress of the current script. tour_memorise counts only while tour_memorise_pose is true.
// position is the index of the action tried last and regle the index of the rule in force, both -1
// when there is none. profondeur is the number of script switches now nested.
struct EtatScripts {
  Alo* script = nullptr;  // held
  bool non_interruptible = false;
  int tour_memorise = 0;
  bool tour_memorise_pose = false;
  Alo* actions = nullptr;  // held
  int position = -1;
  int regle = -1;
  int profondeur = 0;
};

EtatScripts& etat() {
  static EtatScripts e;
  return e;
}

// Created at first use, so a type can be registered even during the static initialisation of
// another source file.
std::map<std::string, OuvreurDocument>& ouvreurs() {
  static std::map<std::string, OuvreurDocument> o;
  return o;
}

// Mapping texts are written "|key:value|", with keys in lower case and a bar at both ends; the
// searches below rely on this. Several keys may lead to one value, as "poule" and "poules" do.
const char* const ETATS =
    "|start:debut|poule:poules|poules:poules|tableaux:tableaux|tableau:tableaux|finished:termine|";
const char* const SOUS_ETATS = "|creation:constitution|ongoing:en_cours|";
const char* const STATUTS =
    "|empty:vide|preparation:preparation|ongoing:en_cours|complete:termine|";
// In this table and the next two the values are empty: they serve for membership and for listing
// the accepted words.
const char* const ACTIONS = "|show:|script:|";
const char* const CONDITIONS = "|state:|substate:|round:|tableau:|";
const char* const TYPES =
    "|list:|time_piste:|poule_ranking:|poule:|tableau_ranking:|tableau:|general_ranking:|";

std::string bas(Alo* v) { return en_minuscules(AloToTexte(v)); }

// The symbol a script value maps to in the mapping text, empty when none.
std::string valeur_script(const std::string& v, const char* table) {
  // For "Poule" in ETATS the key is "|poule:", found at 12; the value starts at 19 and runs to the
  // bar at 25, giving "poules". The leading bar and the colon prevent a match on part of a key.
  const std::string t = table;
  const std::string cle = "|" + en_minuscules(v) + ":";
  const size_t p = t.find(cle);
  if (p == std::string::npos) return std::string();
  const size_t d = p + cle.size();
  return t.substr(d, t.find('|', d) - d);
}

std::string liste_valeurs_script(const char* table) {
  std::string r, t = table;
  size_t p = 0;
  // For "|show:|script:|" the keys lie between 0 and 5, then between 6 and 13, which gives " show
  // script". The bar at 14 is the last character, so the loop stops there.
  while ((p = t.find('|', p)) != std::string::npos && p + 1 < t.size()) {
    const size_t f = t.find(':', p);
    if (f == std::string::npos) break;
    r += " " + t.substr(p + 1, f - p - 1);
    p = t.find('|', f);
  }
  return r;
}

// Scripts may use the plural, but openers and TYPES know these two types in the singular.
std::string type_action(Alo* v) {
  std::string t = bas(v);
  if (t == "poules") t = "poule";
  if (t == "tableaux") t = "tableau";
  return t;
}

// Takes the new value before releasing the old one, so putting back the value already held cannot
// free it. Passing nil empties the place.
void tenir_liste(Alo*& place, Alo* v) {
  if (v) incr_compte(v);
  dereferencer_protege(place);
  place = v;
}

bool est_entier(Alo* v) { return v && v->genre() == Genre::entier; }
// Gives 0 for anything but an integer, so callers for whom 0 has a meaning test est_entier first.
int entier_de(Alo* v) {
  return est_entier(v) ? static_cast<int>(static_cast<Entier*>(v)->valeur) : 0;
}

// An unknown word makes the condition false, not an error. "round" holds only in the pools phase,
// and "tableau" takes the tableau as second item and its status as third.
bool condition_vraie(Alo* c, const std::string& phase, const std::string& sous_etat, int tour) {
  if (!consp(c)) return false;
  const std::string nom = bas(car(c));
  Alo* v = car(cdr(c));
  if (nom == "state") {
    const std::string s = valeur_script(AloToTexte(v), ETATS);
    return !s.empty() && s == phase;
  }
  if (nom == "substate") {
    const std::string s = valeur_script(AloToTexte(v), SOUS_ETATS);
    return !s.empty() && s == sous_etat;
  }
  if (nom == "round") return phase == "poules" && est_entier(v) && entier_de(v) == tour;
  if (nom == "tableau") {
    const std::string s = valeur_script(AloToTexte(car(cddr(c))), STATUTS);
    if (s.empty() || !v || !est_tableau_actif(v)) return false;
    return bas(etat_tableau(v)) == s;
  }
  return false;
}

// Tests a rule and also starts it. The conditions up to "then" must all hold, so a rule with none
// applies in any state.
bool regle_applicable(Alo* regle, const std::string& phase, const std::string& sous_etat,
                      int numero, int tour) {
  if (!consp(regle) || bas(car(regle)) != "if") return false;
  Alo* l = cdr(regle);
  for (; consp(l); l = cdr(l)) {
    if (!consp(car(l)) && bas(car(l)) == "then") break;
    if (!condition_vraie(car(l), phase, sous_etat, tour)) return false;
  }
  EtatScripts& e = etat();
  // The rule already in force is left to run, so that repeated calls do not restart its display.
  // In the pools phase this holds for the same round only: with round 1 memorised, a call in round
  // 2 goes on and shows an action again.
  if (numero == e.regle && (phase != "poules" || (e.tour_memorise_pose && tour == e.tour_memorise)))
    return true;
  tenir_liste(e.actions, consp(l) ? cdr(l) : nullptr);
  // When no action can be shown the rule counts as not applicable, and executer_script goes on to
  // the next one.
  return action_suivante_script(tour);
}

}  // namespace

std::string adresse_modele_web(const std::string& base, const std::string& systeme,
                               const std::string& nom, const std::string& codage) {
  return base + requetes_web::diffusion_lire_modele + "?System=" + encoder_url(systeme) +
         "&Name=" + encoder_url(nom) + "&encoding=" + encoder_url(codage);
}

SourceModelesWeb& source_modeles_web() {
  static SourceModelesWeb s;
  return s;
}

namespace {

Alo*& place_modele_distant() {
  static Alo* m = nullptr;
  return m;
}

// The model text of the answer read as a value (";" begins a comment, to the end of its
// line), with the title that follows the first ";"; nil when it holds no value.
Alo* lire_modele_distant(const std::string& reponse) {
  TMemoryFile f("#+modele web+#");
  size_t debut = 0;
  // The bound is included so that an empty answer, or the end after a last newline, still gives a
  // line.
  while (debut <= reponse.size()) {
    size_t fin = reponse.find('\n', debut);
    if (fin == std::string::npos) fin = reponse.size();
    std::string l = reponse.substr(debut, fin - debut);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    f.lignes.push_back(std::move(l));
    debut = fin + 1;
  }
  Alo* modele = lire(f);
  if (!modele) return nullptr;
  const size_t p = reponse.find(';');
  if (p != std::string::npos) {
    // At most 200 bytes after the ";" are taken. With the ";" as last character, substr starts at
    // the end and gives an empty title, which is not put.
    const std::string titre = trim_espaces(reponse.substr(p + 1, 200));
    if (!titre.empty()) put_prop(modele, StrToChaine(titre), StrToSym("titre"));
  }
  return modele;
}

bool charger_modele_web(const std::string& nom) {
  const SourceModelesWeb& s = source_modeles_web();
  std::string reponse;
  // Without a fetch function or a service address the answer stays empty and is reported below as
  // a bad model. The system name and the encoding have defaults.
  if (s.get && s.adresse_service)
    reponse = s.get(adresse_modele_web(s.adresse_service(), s.systeme ? s.systeme() : "", nom,
                                       s.codage ? s.codage() : "iso-8859-1"));
  if (trim_espaces(reponse).empty() || commence_par_bom(reponse, "false", true)) {
    attention("ERROR, bad model " + reponse.substr(0, 120));
    return false;
  }
  Alo* modele = lire_modele_distant(reponse);
  if (!modele) {
    attention("ERROR, bad model " + reponse.substr(0, 120));
    return false;
  }
  // Reached only with a readable model, so after a failure the model fetched before is still the
  // one held.
  tenir_liste(place_modele_distant(), modele);
  return true;
}

}  // namespace

Alo* modele_distant() { return place_modele_distant(); }

// With `charger` false the model already held is shown again without a request. Exceptions stop
// here and go to the console.
void charger_modele_web_et_appliquer(const std::string& nom, bool charger) {
  try {
    if (charger && !charger_modele_web(nom)) return;
    Alo* modele = place_modele_distant();
    if (!modele) return;
    put_prop(modele, sym_vrai(), StrToSym("diaporama"));
    afficher_document_type(get_prop_texte(modele, StrToSym("type")), modele);
  } catch (const std::exception& e) {
    console_log(std::string("ERROR charger_modele_web_et_appliquer | ") + e.what());
  }
}

bool verifier_script(Alo* script) {
  bool bon = true;
  auto faute = [&](const std::string& l) {
    console_log(l);
    bon = false;
  };
  // A nil script passes: it has no rule to check and the result is true.
  if (script && !consp(script)) {
    faute("The script is not a list: " + AloToTexte(script));
    return false;
  }
  // Rules are numbered from 1 in the messages, whereas executer_script counts them from 0.
  int n = 0;
  for (Alo* r = script; consp(r); r = cdr(r)) {
    ++n;
    const std::string N = std::to_string(n);
    Alo* regle = car(r);
    if (!consp(regle)) {
      faute("Action #" + N + " is not a list: " + AloToTexte(regle));
      continue;
    }
    if (bas(car(regle)) != "if")
      faute("Action #" + N + ", first item is not \"if\":" + AloToTexte(car(regle)));
    Alo* l = cdr(regle);
    bool alors = false;
    for (; consp(l); l = cdr(l)) {
      Alo* c = car(l);
      if (!consp(c) && bas(c) == "then") {
        alors = true;
        break;
      }
      const std::string C = "Command #" + N;
      if (!consp(c)) {
        faute(C + ", condition is not a list: " + AloToTexte(c));
        // Faults of structure end the check at once; an inadequate value is logged and the check
        // goes on, so one run can report several.
        return false;
      }
      const std::string nom = bas(car(c));
      Alo* v = car(cdr(c));
      if (nom == "state" || nom == "substate") {
        const char* table = nom == "state" ? ETATS : SOUS_ETATS;
        if (valeur_script(AloToTexte(v), table).empty()) {
          faute(C + ", \"" + nom + "\" condition, value is not adequate: " + AloToTexte(v));
          faute("Adequate values are: " + liste_valeurs_script(table));
        }
      } else if (nom == "round") {
        if (!est_entier(v)) {
          faute(C + ", \"round\" condition, value is not adequate: " + AloToTexte(v));
          faute("Adequate values are numbers");
        }
      } else if (nom == "tableau") {
        // With an empty formula the message is softened to MAYBE, but the script is still reported
        // as bad.
        if (!v || !est_tableau_actif(v))
          faute(C + ", \"tableau\" condition, " +
                (services_poules().formule_vide() ? "MAYBE " : "") +
                "the tableau does not exist: " + AloToTexte(v));
        Alo* s = car(cddr(c));
        if (valeur_script(AloToTexte(s), STATUTS).empty()) {
          faute(C + ", \"tableau\" condition, value is not adequate: " + AloToTexte(s));
          faute("Adequate values are: " + liste_valeurs_script(STATUTS));
        }
      } else {
        faute(C + ", condition name is not adequate: " + nom);
        faute("Adequate condition names are: " + liste_valeurs_script(CONDITIONS));
      }
    }
    if (!alors) {
      faute("Command #" + N + ", item \"then\" is missing");
      return false;
    }
    for (Alo* a = cdr(l); consp(a); a = cdr(a)) {
      Alo* action = car(a);
      const std::string C = "Command #" + N;
      if (!consp(action)) {
        faute(C + ", action is not a list: " + AloToTexte(action));
        return false;
      }
      const std::string nom = bas(car(action));
      if (nom == "script") {
        // Loaded to prove that it exists, then freed; its own rules are not checked here.
        Alo* s = charger_fichier_modele("scripts", AloToTexte(car(cdr(action))));
        if (!s) faute(C + ", the script does not exist: " + AloToTexte(car(cdr(action))));
        liberer(s);
      } else if (nom == "show") {
        const std::string type = type_action(car(cdr(action)));
        const std::string modele = AloToTexte(car(cddr(action)));
        // The values of TYPES are empty, so valeur_script gives an empty text even for a known
        // type; the search for "|type:" is what decides.
        if (valeur_script(type, TYPES).empty() &&
            std::string(TYPES).find("|" + type + ":") == std::string::npos) {
          faute(C + ", document type of the action is not adequate: " + type);
          faute("Adequate values are: " + liste_valeurs_script(TYPES));
          continue;
        }
        int resultat = 0;
        Alo* m = lire_modele(true, type, modele, resultat, false);
        if (resultat == 1)
          faute(C + ", the model does not exist: " + type + " " + modele);
        else if (resultat == 2)
          faute(C + ", bad model: " + type + " " + modele);
        liberer(m);
      } else {
        faute(C + ", action name is not adequate: " + AloToTexte(action));
        faute("Adequate values are: " + liste_valeurs_script(ACTIONS));
        return false;
      }
    }
  }
  return bon;
}

void fixer_script_courant(Alo* script) {
  // The state holds a copy of its own, so later changes to the caller's list do not reach the
  // running script.
  Alo* copie = script ? copytree(script) : nullptr;
  tenir_liste(etat().script, copie);
}

Alo* script_courant_affichage() { return etat().script; }
bool script_non_interruptible() { return etat().non_interruptible; }
// A "show" action with a count of passes sets this mark, and executer_script does nothing until it
// is lifted here or the script is abandoned.
void lever_non_interruptible() { etat().non_interruptible = false; }
int nombre_actions_courantes() { return longueur(etat().actions); }

// Returns the state to its initial values except profondeur, which action_suivante_script brings
// down itself as the switches return.
void abandonner_script() {
  EtatScripts& e = etat();
  tenir_liste(e.script, nullptr);
  tenir_liste(e.actions, nullptr);
  e.non_interruptible = false;
  e.tour_memorise_pose = false;
  e.tour_memorise = 0;
  e.regle = e.position = -1;
}

// The first rule that applies and shows something wins. `repartir` begins again at the first
// action and forgets the memorised round; with `signaler`, finding no rule tells the user and
// drops the script.
void executer_script(bool signaler, bool repartir) {
  EtatScripts& e = etat();
  if (e.non_interruptible || !e.script) return;
  if (repartir) {
    e.tour_memorise_pose = false;
    e.position = -1;
  }
  Alo *phase = nullptr, *sous_etat = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous_etat, tour);
  const std::string p = bas(phase), s = bas(sous_etat);
  Alo* script = e.script;
  incr_compte(script);  // a switch inside may replace the current script
  int numero = 0;
  bool applique = false;
  for (Alo* r = script; consp(r); r = cdr(r), ++numero) {
    if (regle_applicable(car(r), p, s, numero, tour)) {
      e.regle = numero;
      applique = true;
      break;
    }
  }
  dereferencer_protege(script);
  if (applique) return;
  if (signaler) {
    information("Il n'y a aucune action applicable dans le script");
    abandonner_script();
  }
}

// `marque` is the round to memorise when called for a rule, and -1 when there is none. The
// position is kept between calls, so successive calls go through the actions in a circle.
bool action_suivante_script(int marque) {
  EtatScripts& e = etat();
  Alo* actions = e.actions;
  const int n = longueur(actions);
  if (n == 0) return false;
  // Held during the loop, because a switch to another script replaces e.actions while this list is
  // still in use.
  incr_compte(actions);
  bool montre = false;
  // One try more than there are actions, so the search comes back to its first action. With 3
  // actions and position 1 it tries 2, 0, 1, 2.
  for (int essai = 0; essai <= n && !montre; ++essai) {
    if (++e.position >= n) e.position = 0;
    Alo* action = car(nthcdr(actions, e.position));
    if (!consp(action)) continue;
    const std::string nom = bas(car(action));
    if (nom == "script") {
      if (e.profondeur >= PROFONDEUR_SCRIPTS_MAX) {
        console_log("script switches nested too deep (more than " +
                    std::to_string(PROFONDEUR_SCRIPTS_MAX) +
                    "), not followed: " + AloToTexte(car(cdr(action))));
        break;
      }
      Alo* s = charger_fichier_modele("scripts", AloToTexte(car(cdr(action))));
      // A script that cannot be loaded ends the search, whereas a model that cannot be read passes
      // to the next action.
      if (!s) break;
      tenir_liste(e.script, s);
      // The rules of the new script are not the rule in force of the old one.
      e.regle = -1;
      ++e.profondeur;
      // Called without a message, since this may be a nested run. The switch counts as shown
      // whatever the new script finds to apply.
      executer_script(false, marque == -1);
      --e.profondeur;
      montre = true;
    } else if (nom == "show") {
      const std::string type = type_action(car(cdr(action)));
      Alo* quatrieme = car(nthcdr(action, 3));
      // The fourth item is the optional number of passes: 3 gives nbFois 3 and a display that is
      // not interrupted; absent or 0 gives nbFois 1 and an ordinary one.
      const int passes = est_entier(quatrieme) ? entier_de(quatrieme) : 0;
      int resultat = 0;
      Alo* m = lire_modele(true, type, AloToTexte(car(cddr(action))), resultat, false);
      if (!m) continue;
      if (passes > 0)
        put_prop(m, sym_vrai(), StrToSym("nonInterruptible"));
      else
        del_prop(m, StrToSym("nonInterruptible"), true);
      put_prop(m, IntToEnt(std::max(1, passes)), StrToSym("nbFois"));
      put_prop(m, sym_vrai(), StrToSym("diaporama"));
      put_prop(m, IntToEnt(marque == -1 ? 1 : 3), StrToSym("dureeAffichageLogo"));
      // Held during the display, then released: the model survives only if the opener has kept it.
      incr_compte(m);
      const bool fait = afficher_document_type(type, m);
      dereferencer_protege(m);
      if (!fait) continue;
      // Memorised after a successful display, so a round whose model could not be shown is not
      // taken as done.
      if (marque != -1) {
        e.tour_memorise = marque;
        e.tour_memorise_pose = true;
      }
      e.non_interruptible = passes > 0;
      montre = true;
    }
  }
  dereferencer_protege(actions);
  return montre;
}

void enregistrer_ouvreur_document(const std::string& type, OuvreurDocument o) {
  // Registering a type again replaces its opener.
  ouvreurs()[type] = std::move(o);
}

bool afficher_document_type(const std::string& type, Alo* modele) {
  auto it = ouvreurs().find(type);
  // A type with no opener, or with an empty one, gives false, which action_suivante_script takes
  // as a reason to try the next action.
  if (it == ouvreurs().end() || !it->second) return false;
  return it->second(modele);
}

}  // namespace valdore
