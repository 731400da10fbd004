// The commands of a computer panel: show and hide, groups and the list order, the piste
// display's mode and the display station's page, and the rotation script.
#include "display_selector/selector_pictures.h"
#include "display_selector/selector_strings.h"
#include "display_selector/selector_window.h"
#include "display_support/display_dialogs.h"
#include "display_support/display_strings.h"
#include "platform/colours_fonts.h"

#include <algorithm>

namespace valdore {

namespace {

// Grouped apps come first, by letter and then by number, and the ungrouped ones (groupe " ") come
// last, so B1, " "1, A2, A1 sorts as A1, A2, B1, " "1.
bool ordre_liste(const Tinfo& a, const Tinfo& b) {
  const bool ga = a.groupe != " ", gb = b.groupe != " ";
  if (ga != gb) return ga;
  if (a.groupe != b.groupe) return a.groupe < b.groupe;
  return a.numero < b.numero;
}

// The label's own font is read, recoloured and put back, so only its colour changes.
void etat(Tordi& o, const std::string& texte, Couleur c) {
  o.LabelEtat.fixer_legende(texte);
  Police p = o.LabelEtat.police();
  p.couleur = c;
  o.LabelEtat.fixer_police(p);
}

int64_t maintenant_ms() { return horloge().maintenant().en_millisecondes(); }

}  // namespace

// ---- show and hide ----

void TFicheSelectApp::montrer_appli(Tordi& o) {
  if (Tinfo* a = o.selection()) envoyer_commande(o, *a, "Restore");
}

void TFicheSelectApp::cacher_appli(Tordi& o) {
  if (Tinfo* a = o.selection()) envoyer_commande(o, *a, "Minimize");
}

// The first member that qualifies is selected before any command leaves, and a member whose
// demande is not empty is neither selected nor sent anything.
void TFicheSelectApp::montrer_groupe(Tordi& o, const std::string& lettre) {
  bool premier = true;
  for (size_t i = 0; i < o.applis.size(); ++i) {
    Tinfo& a = *o.applis[i];
    if (a.groupe != lettre || !a.demande.empty()) continue;
    if (premier) selectionner_appli(o, static_cast<int>(i));
    premier = false;
    envoyer_commande(o, a, "Restore");
  }
}

// Unlike montrer_groupe, this leaves the selection where it is.
void TFicheSelectApp::cacher_groupe(Tordi& o, const std::string& lettre) {
  for (auto& a : o.applis)
    if (a->groupe == lettre && a->demande.empty()) envoyer_commande(o, *a, "Minimize");
}

// Numbers restart at 1 in each group, so only ungrouped apps are matched here. The result is
// false, with nothing selected or sent, when none has the number.
bool TFicheSelectApp::montrer_appli_numero(Tordi& o, int numero) {
  for (size_t i = 0; i < o.applis.size(); ++i) {
    Tinfo& a = *o.applis[i];
    if (a.groupe == " " && a.numero == numero && a.demande.empty()) {
      selectionner_appli(o, static_cast<int>(i));
      envoyer_commande(o, a, "Restore");
      return true;
    }
  }
  return false;
}

// A manual show or hide stops a running script first, so that the next step does not override the
// user's choice. The whole group is addressed when groupe_entier is set or the caller forces it
// with groupe_toujours.
void TFicheSelectApp::montrer_cacher(Tordi& o, bool montrer, bool groupe_toujours) {
  if (!o.en_pause) arreter_script(o);
  Tinfo* a = o.selection();
  if (!a) return affichage::information_2("Select an app");
  if (a->groupe != " " && (groupe_entier || groupe_toujours)) {
    // The letter is copied, so the group methods do not depend on the selected entry while they
    // change the selection.
    const std::string g = a->groupe;
    montrer ? montrer_groupe(o, g) : cacher_groupe(o, g);
  } else if (a->demande.empty()) {
    montrer ? montrer_appli(o) : cacher_appli(o);
  }
}

// Minimizes the apps other than x, sparing the members of its group when groups are handled whole.
// Does nothing unless seul_visible is set, which pas_de_script does at each step it accepts.
void TFicheSelectApp::seul_visible_apres(Tordi& o, Tinfo& x) {
  if (!seul_visible) return;
  for (auto& a : o.applis) {
    if (a.get() == &x) continue;
    if (groupe_entier && x.groupe != " " && a->groupe == x.groupe) continue;
    envoyer_commande(o, *a, "Minimize");
  }
}

// ---- groups and order ----

void TFicheSelectApp::changer_groupe(Tordi& o, const std::string& lettre) {
  Tinfo* a = o.selection();
  if (!a) return affichage::information_2("Select an app");
  // Choosing the letter the app already has takes it out of the group.
  const std::string nouveau = a->groupe != lettre ? lettre : " ";
  // The number is computed before groupe changes, so the app does not count itself and lands last
  // in its new group. If that group's highest number is 2 it gets 3, and trier_applis then closes
  // the gap left in the old group.
  a->numero = 1 + max_numero_groupe(o, nouveau);
  a->groupe = nouveau;
  redessiner(o, *a);
  trier_applis(o);
}

// Sorts the entries, renumbers them and rebuilds the list box. Swapping moves the owning pointers
// and not the Tinfo objects, so the addresses handed to the list box stay those of the entries.
void TFicheSelectApp::trier_applis(Tordi& o) {
  const Tinfo* sel = o.selection();
  // The selection is remembered by port, because its index may change in the sort and the list box
  // content is replaced.
  const std::string port = sel ? sel->port : "";
  for (size_t i = 0; i < o.applis.size(); ++i) {
    size_t m = i;
    for (size_t j = i + 1; j < o.applis.size(); ++j)
      if (ordre_liste(*o.applis[j], *o.applis[m])) m = j;
    if (m != i) std::swap(o.applis[i], o.applis[m]);
  }
  int n = 0;
  std::string groupe = "?";
  std::vector<std::string> textes;
  std::vector<void*> objets;
  for (auto& a : o.applis) {
    // The count restarts at each change of group, which works only because the sort has put
    // members side by side: A2, A5, " "3 become A1, A2, " "1.
    if (a->groupe != groupe) n = 0, groupe = a->groupe;
    a->numero = ++n;
    textes.push_back(texte_ligne_appli(*a));
    objets.push_back(a.get());
  }
  o.ListBox.remplacer(std::move(textes), std::move(objets));
  int index = -1;
  for (size_t i = 0; i < o.applis.size() && sel; ++i)
    if (o.applis[i]->port == port) index = static_cast<int>(i);
  selectionner_appli(o, index);
}

// Moves the selected app by sens rows within its own group; a move past either end of the list or
// into another group is ignored.
void TFicheSelectApp::deplacer(Tordi& o, int sens) {
  const int i = o.ListBox.indice();
  Tinfo* a = o.selection();
  if (!a) return affichage::information_2("Select an app");
  const int j = i + sens;
  if (j < 0 || j >= static_cast<int>(o.applis.size())) return;
  Tinfo& b = *o.applis[static_cast<size_t>(j)];
  if (b.groupe != a->groupe) return;
  // Numbers and positions are both exchanged, so the numbers still rise down the list and a later
  // trier_applis keeps the new order.
  std::swap(a->numero, b.numero);
  std::swap(o.applis[static_cast<size_t>(i)], o.applis[static_cast<size_t>(j)]);
  o.ListBox.fixer_texte(i, texte_ligne_appli(*o.applis[static_cast<size_t>(i)]));
  o.ListBox.fixer_texte(j, texte_ligne_appli(*o.applis[static_cast<size_t>(j)]));
  selectionner_appli(o, j);
}

// ---- mode and page ----

void TFicheSelectApp::choisir_mode(Tordi& o) {
  Tinfo* a = o.selection();
  if (!a) return affichage::information_2("Select an app");
  if (minuscules_selecteur(a->nom_appli) != "lumora") return;
  int index = 0;
  bool ok = false;
  affichage::choix_2(
      "Dispay mode",
      "Classic\rBig names\rAlternate(Timer)\rAlternate(Fencing)\rPhotos\rLogo\rLogo(Temporary)",
      index, ok);
  // The dialog's choices count from 1 and follow the order of these letters: choice 3,
  // Alternate(Timer), gives T and the command "display_T".
  static const char* const LETTRES = "CLTFPOE";
  if (!ok || index < 1 || index > 7) return;
  std::string commande = std::string("display_") + LETTRES[index - 1];
  if (LETTRES[index - 1] == 'T' || LETTRES[index - 1] == 'F') {
    int paire = 0;
    bool ok2 = false;
    affichage::choix_2("Content of Alternate mode",
                       "Classic/Big names\rClassic/Logo\rBig names/Logo\rIdem", paire, ok2);
    // Choice 4, Idem, or a cancelled second dialog adds no pair and the command goes out with its
    // letter alone. Alternate(Fencing) followed by Classic/Logo gives "display_FCO".
    static const char* const PAIRES[] = {"CL", "CO", "LO"};
    if (ok2 && paire >= 1 && paire <= 3) commande += PAIRES[paire - 1];
  }
  // The display may have gone while the dialog was open.
  if (o.selection() == a) envoyer_commande(o, *a, commande);
}

void TFicheSelectApp::choisir_page(Tordi& o) {
  Tinfo* a = o.selection();
  if (!a) return affichage::information_2("Select an app");
  if (minuscules_selecteur(a->nom_appli).find("diapovaldore") == std::string::npos) return;
  int index = 0;
  bool ok = false;
  affichage::choix_2("Change the page", "Previous page\rNext page\rGo to page...", index, ok);
  if (!ok) return;
  std::string commande;
  if (index == 1)
    commande = "SetPage_-";
  else if (index == 2)
    commande = "SetPage_+";
  else {
    std::string valeur;
    bool ok2 = false;
    affichage::saisir_texte("Go to page", valeur, ok2);
    // Only digits are accepted, so a typed 12 gives "SetPage_12" and a sign or a blank sends
    // nothing.
    if (!ok2 || valeur.empty() || !que_des_chiffres_2(valeur)) return;
    commande = "SetPage_" + valeur;
  }
  // The pointer taken before the dialogs is only compared, and used again only if it is still the
  // selection.
  if (o.selection() == a) envoyer_commande(o, *a, commande);
}

// ---- scripts ----

bool TFicheSelectApp::appli_valide(const Tordi& o, int n) const {
  for (const auto& a : o.applis)
    if (a->groupe == " " && a->numero == n && a->repond) return true;
  return false;
}

// One responding member is enough for the whole group to count.
bool TFicheSelectApp::groupe_valide(const Tordi& o, char g) const {
  for (const auto& a : o.applis)
    if (a->groupe == std::string(1, g) && a->repond) return true;
  return false;
}

// Reads the script as a repeated target, ">" and seconds, with attendu holding what must come
// next, and stops at the first error. A valid script is rewritten in a regular form: "a > 5 2>10"
// becomes "A>5 2>10 ". On an error the text stays as typed. An empty script passes.
bool TFicheSelectApp::verifier_script_2(Tordi& o) {
  std::string t = trim_espaces_2(o.EditScript.saisie());
  if (t.empty()) return true;
  t = reduire_espaces_2(t);
  enum { cible, chevron, secondes } attendu = cible;
  std::string sortie, erreur;
  bool diese = false;
  size_t i = 0;
  while (i < t.size() && erreur.empty()) {
    const char c = majuscule_selecteur(t[i]);
    const std::string avant = t.substr(0, i);
    if (c == ' ') {
      ++i;
    } else if (c == '#') {
      // One "#" is allowed in the whole script, just before a target; it marks the element where
      // the run starts.
      if (diese)
        erreur = "\"#\" IS DUPLICATED";
      else if (attendu == cible && i + 1 < t.size())
        sortie += '#', diese = true, ++i;
      else
        erreur = "\"#\" SHOULD BE BEFORE AN APP, example: \"#2>15\"";
    } else if (c == '>' && attendu == chevron) {
      sortie += '>';
      attendu = secondes;
      ++i;
    } else if (attendu == chevron) {
      erreur = "\">\" IS EXPECTED AFTER \"" + avant + "\"";
    } else if (c == '>') {
      erreur = "\">\" IS NOT EXPECTED AFTER \"" + avant + "\"";
    } else if (attendu == secondes) {
      // lire_entier_2 works with positions counted from 1 and moves p past the number, hence the
      // shifts by one here and below.
      int p = static_cast<int>(i) + 1;
      const int n = lire_entier_2(t, p);
      if (n < 1 || n > 3600)
        erreur = "BAD TIME: " + std::to_string(n);
      else
        sortie += std::to_string(n) + " ", attendu = cible;
      // At least one character is consumed even if no number stands there, so the loop moves on.
      i = static_cast<size_t>(std::max(p - 1, static_cast<int>(i) + 1));
    } else if (!est_chiffre_2(c) && !(c >= 'A' && c <= 'D')) {
      erreur = std::string("\"") + c + "\" IS NOT EXPECTED AFTER \"" + avant + "\"";
    } else if (est_chiffre_2(c)) {
      int p = static_cast<int>(i) + 1;
      const int n = lire_entier_2(t, p);
      if (appli_valide(o, n))
        sortie += std::to_string(n), attendu = chevron;
      else
        erreur = "BAD APP: " + std::to_string(n);
      i = static_cast<size_t>(p - 1);
    } else {
      if (groupe_valide(o, c))
        sortie += c, attendu = chevron;
      else
        erreur = std::string("BAD GROUP: ") + c;
      ++i;
    }
  }
  // A script may end only where a new target could begin; "A>25 1" stops while ">" is still
  // awaited.
  if (erreur.empty() && attendu != cible) erreur = "MISSING TIME AT THE END";
  if (!erreur.empty()) {
    etat(o, erreur, couleurs::rouge);
    return false;
  }
  o.EditScript.fixer_saisie(sortie);
  etat(o, "Script ok", couleurs::vert);
  return true;
}

// Toggles between editing and the locked state. Locking runs the check, but a faulty script is
// locked too, shown in fuchsia with the run button hidden.
void TFicheSelectApp::editer_script(Tordi& o) {
  if (!o.en_pause) arreter_script(o);
  const bool ok = o.EditScript.lecture_seule() ? true : verifier_script_2(o);
  o.EditScript.fixer_lecture_seule(!o.EditScript.lecture_seule());
  if (o.EditScript.lecture_seule()) {
    o.dernier_controle_ok = ok;
    o.EditScript.fixer_couleur(ok ? couleurs::argent : couleurs::fuchsia);
    o.BtnEdit.fixer_legende("Edit");
    o.BtnEdit.fixer_indice("Create or modify a script for a succession of apps");
    o.BtnRunPause.fixer_visible(ok);
    return;
  }
  o.EditScript.fixer_couleur(couleurs::blanc);
  o.BtnEdit.fixer_legende("OK");
  o.BtnEdit.fixer_indice("Validate the script");
  o.BtnRunPause.fixer_visible(false);
  // The position mark is taken out for editing; pas_de_script puts one back at the start when it
  // finds none.
  const std::string t = trim_espaces_2(oter_car(o.EditScript.saisie(), '#'));
  o.EditScript.fixer_saisie(t);
  if (!t.empty()) {
    etat(o, "Syntax: app>time app>time  Example: A>25 1>25", couleurs::noir);
    return;
  }
  // An empty script gets a proposal of 15 seconds per ungrouped app and per group. Comparing with
  // the previous entry is enough to name a group once, since its members are adjacent: A1, A2, "
  // "1 give "A>15 1>15 ".
  std::string propose;
  std::string groupe_precedent;
  for (const auto& a : o.applis) {
    if (a->groupe == " ")
      propose += std::to_string(a->numero) + ">15 ";
    else if (a->groupe != groupe_precedent)
      propose += a->groupe + ">15 ";
    groupe_precedent = a->groupe;
  }
  o.EditScript.fixer_saisie(propose);
  etat(o, "Syntax: app>time app>time", couleurs::noir);
}

void TFicheSelectApp::arreter_script(Tordi& o) {
  if (!o.en_pause) basculer_script(o);
}

void TFicheSelectApp::basculer_script(Tordi& o) {
  // The test applies only when starting, so a running script can be stopped whatever its text.
  if (o.en_pause && trim_espaces_2(o.EditScript.saisie()).empty()) {
    affichage::information_2(
        "Please, enter a script. Click on the Edit button then type the script");
    return;
  }
  o.en_pause = !o.en_pause;
  o.EditScript.fixer_lecture_seule(!o.EditScript.lecture_seule());
  o.BtnLeft.fixer_visible(!o.en_pause);
  o.BtnRight.fixer_visible(!o.en_pause);
  if (!o.en_pause) {
    o.BtnRunPause.fixer_legende("II");
    o.BtnRunPause.fixer_image(image_pause());
    o.BtnRunPause.fixer_indice("Stop the script");
    // Zero marks a first step: pas_de_script then shows the element at "#" at once instead of
    // moving on.
    o.debut_pas_ms = 0;
  } else {
    o.BtnRunPause.fixer_legende(">");
    o.BtnRunPause.fixer_image(image_lancer());
    o.BtnRunPause.fixer_indice("Run the script");
    o.LabelDecompte.fixer_legende("");
  }
}

// Until the current element's time is over, a call only refreshes the countdown; then it moves "#"
// to the next usable element and shows it. A backward request (en_avant false) counts only for a
// call that moves, as each way out sets en_avant to true again.
void TFicheSelectApp::pas_de_script(Tordi& o) {
  if (o.en_pause) {
    o.en_avant = true;
    return;
  }
  const int64_t maintenant = maintenant_ms();
  if (o.debut_pas_ms != 0) {
    const int ecoule = ecart_secondes_3(maintenant, o.debut_pas_ms);
    // The last second is included: with 15 seconds the countdown runs down to 0 and the step ends
    // when 16 have passed.
    if (ecoule <= o.secondes_pas) {
      o.LabelDecompte.fixer_legende(std::to_string(o.secondes_pas - ecoule));
      o.en_avant = true;
      return;
    }
  }
  std::string t = trim_espaces_2(o.EditScript.saisie());
  const bool premier_pas = o.debut_pas_ms == 0;
  // Later steps find their place by this mark, which is saved with the text in EditScript.
  if (premier_pas && t.find('#') == std::string::npos) t = "#" + t;
  std::string erreur;
  bool accepte = false, premier_tour = premier_pas;
  int cible_n = 0, secondes = 0;
  char cible_g = 0;
  int retours = 0;
  // Each element is tried at most once per step: the "#" coming back to the start twice ends
  // the search (an element that is gone or has an absurd time is skipped with a log line).
  for (int essais = 0; !accepte && essais <= static_cast<int>(t.size()) * 2 + 2; ++essais) {
    size_t d = t.find('#');
    if (!premier_tour) {
      t.erase(d, 1);
      if (o.en_avant) {
        const size_t b = t.find(' ', d);
        // Past the last element the mark returns to the start; the second test covers the trailing
        // space that verifier_script_2 leaves. "#A>25 1>15 " becomes "A>25 #1>15 " and then "#A>25
        // 1>15 " again.
        d = b == std::string::npos || b + 1 >= t.size() ? 0 : b + 1;
      } else {
        // The start of the element before (the last element when it stood at the start).
        size_t fin = d == 0 ? t.size() : d;
        while (fin > 0 && t[fin - 1] == ' ') --fin;
        // fin now stands just after the previous element, so the space before it gives its start.
        // From "A>25 #1>15" fin is 4, no space precedes it and the mark goes to 0.
        const size_t b = fin == 0 ? std::string::npos : t.rfind(' ', fin - 1);
        d = b == std::string::npos ? 0 : b + 1;
      }
      t.insert(d, "#");
      if (d == 0 && ++retours == 2) break;
    }
    premier_tour = false;
    const std::string element =
        t.substr(d + 1, t.find(' ', d + 1) == std::string::npos ? std::string::npos
                                                                : t.find(' ', d + 1) - d - 1);
    if (element.empty()) continue;
    bool valide = false;
    // Both are cleared at each try, because cible_g decides at the end between a group and an app
    // and must not keep the value of a skipped element.
    cible_n = 0, cible_g = 0;
    if (est_chiffre_2(element[0])) {
      int p = 1;
      cible_n = lire_entier_2(element, p);
      // The target is checked again at each step, since an app may have stopped responding after
      // the script was validated.
      valide = appli_valide(o, cible_n);
      if (!valide) erreur = "BAD APP: " + std::to_string(cible_n);
    } else {
      cible_g = majuscule_selecteur(element[0]);
      valide = groupe_valide(o, cible_g);
      if (!valide) erreur = std::string("BAD GROUP: ") + cible_g;
    }
    const size_t chev = element.find('>');
    // The find result counts from 0 and lire_entier_2 from 1, so the seconds start at chev + 2: in
    // "A>25" chev is 1 and p is 3. Without ">" the time is 0 and the range test rejects the
    // element.
    int p = chev == std::string::npos ? 0 : static_cast<int>(chev) + 2;
    secondes = chev == std::string::npos ? 0 : lire_entier_2(element, p);
    if (valide && (secondes < 1 || secondes > 3600)) {
      journal_selecteur("Script step skipped, bad time: " + element);
      valide = false;
    } else if (!valide) {
      journal_selecteur("Script step skipped: " + element + " (" + erreur + ")");
    }
    accepte = valide;
  }
  o.en_avant = true;
  // The message of a skipped target stays in red even when a later element was accepted.
  if (!erreur.empty())
    etat(o, erreur, couleurs::rouge);
  else if (!accepte)
    etat(o, "NO APP TO SHOW", couleurs::rouge);
  else
    etat(o, "Script ok", couleurs::vert);
  // Nothing usable was found, so the script is paused; the saved text and its mark are left as
  // they were.
  if (!accepte) {
    arreter_script(o);
    return;
  }
  // Switches on the hiding of other apps done by seul_visible_apres, so that a step replaces the
  // one before it.
  seul_visible = true;
  o.EditScript.fixer_saisie(t);
  o.secondes_pas = secondes;
  o.debut_pas_ms = maintenant;
  o.LabelDecompte.fixer_legende(std::to_string(secondes));
  if (cible_g)
    montrer_groupe(o, std::string(1, cible_g));
  else
    montrer_appli_numero(o, cible_n);
}

}  // namespace valdore
