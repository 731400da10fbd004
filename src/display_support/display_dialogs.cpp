/*
 * Builds modal message, question and choice boxes around one growing window. creer_dialogue makes
 * the window with its title, ajouter_lignes stacks labels under it, and montrer_dialogue_2 places
 * the buttons below the last item and waits for the answer. The steps must run in that order,
 * because each reads the window's haut_courant, the top of the next free row, and moves it down.
 * The one-line input box is separate and has a fixed layout.
 */
#include "display_support/display_dialogs.h"

#include "display_support/display_texts.h"
#include "platform/screen.h"

#include <algorithm>

namespace valdore::affichage {

namespace {

// The low byte holds red and the high byte blue, so 0x0000FF is red.
constexpr Couleur CITRON = 0x00FF00, ROUGE = 0x0000FF, AQUA = 0xFFFF00;

std::string majuscules(std::string t) {
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return t;
}

char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Compares whole words between dashes, so "oui-non" holds "non" but not "no". The last word needs
// no dash after it: fin then becomes the list's size and debut passes it, which ends the loop.
bool contient_mot(const std::string& liste, const std::string& mot) {
  size_t debut = 0;
  while (debut <= liste.size()) {
    size_t fin = liste.find('-', debut);
    if (fin == std::string::npos) fin = liste.size();
    if (liste.compare(debut, fin - debut, mot) == 0) return true;
    debut = fin + 1;
  }
  return false;
}

}  // namespace

TFicheDialogue::TFicheDialogue() : Fiche("TFicheDialogue") {
  fixer_legende(variante_affichage().nom_programme);
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  Police p;
  p.gras = true;
  fixer_police(p);
  hauteur_ligne = static_cast<int>(mesureur_texte().hauteur(p) * 3 / 2);
  // All start hidden; montrer_dialogue_2 and choix_2 show what a given dialog needs.
  for (Controle* c :
       std::initializer_list<Controle*>{&RadioGroup1, &BtnCancel, &btnOUI, &btnNON, &btnOk}) {
    c->fixer_visible(false);
    ajouter(*c);
  }
  BtnCancel.resultat_modal = resultats::annuler;
  btnOUI.resultat_modal = resultats::oui;
  btnNON.resultat_modal = resultats::non;
  btnOk.resultat_modal = resultats::ok;
  // btnOk and btnOUI share the left edge 10 because montrer_dialogue_2 places either one or the
  // other. The tops stay 0 until it sets them.
  BtnCancel.fixer_limites(200, 0, 90, 26);
  btnOk.fixer_limites(10, 0, 90, 26);
  btnOUI.fixer_limites(10, 0, 90, 26);
  btnNON.fixer_limites(105, 0, 90, 26);
  // A key that is the first letter of "yes" or "no" answers.
  sur_caractere = [this](char c, bool) {
    // The words are read at each key press. Only a to z are folded to capitals, and if both words
    // began with the same letter, yes would win because it is tested first.
    const std::string oui = texte_2("oui%"), non = texte_2("non%");
    // A dialog without a yes button ignores these keys.
    if (!btnOUI.visible()) return false;
    if (!oui.empty() && majuscule(c) == majuscule(oui[0]))
      return fixer_resultat_modal(resultats::oui), true;
    if (!non.empty() && majuscule(c) == majuscule(non[0]))
      return fixer_resultat_modal(resultats::non), true;
    return false;
  };
}

TFicheDial_b::TFicheDial_b() : Fiche("TFicheDial_b") {
  fixer_legende(variante_affichage().nom_programme);
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_limites(0, 0, 420, 130);
  Label1.fixer_limites(10, 10, 400, 18);
  Edit1.fixer_limites(10, 36, 400, 24);
  ButtonOk.fixer_limites(10, 72, 90, 26);
  ButtonOk.fixer_legende("OK");
  ButtonOk.resultat_modal = resultats::ok;
  BtnCancel.fixer_limites(110, 72, 90, 26);
  BtnCancel.fixer_legende("Cancel");
  BtnCancel.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &Edit1, &ButtonOk, &BtnCancel})
    ajouter(*c);
}

// "a\rb" gives "a" and leaves "b". Both "a" and "a\r" leave an empty text, so a caller that must
// tell them apart has to look for the carriage return first.
std::string premiere_ligne(std::string& texte) {
  const size_t p = texte.find('\r');
  std::string l = texte.substr(0, p);
  texte = p == std::string::npos ? "" : texte.substr(p + 1);
  return l;
}

std::unique_ptr<TFicheDialogue> creer_dialogue(Couleur couleur, const std::string& titre) {
  auto d = std::make_unique<TFicheDialogue>();
  d->fixer_couleur(couleur);
  d->BtnCancel.fixer_legende(texte_2("annuler"));
  d->btnOk.fixer_legende(texte_2("ok"));
  std::string lettres = " -_'\".,;:!*";
  d->btnOUI.fixer_legende(texte_menu_2("oui", lettres));
  d->btnNON.fixer_legende(texte_menu_2("non", lettres));
  // The starting width is 200 + 90 + 20 = 310. The height is provisional, as montrer_dialogue_2
  // computes the final one.
  d->fixer_limites(0, 0, d->BtnCancel.gauche() + d->BtnCancel.largeur() + 20, 100);
  // The title has to be the first text added, since ajouter_lignes styles the window's first label
  // as the title.
  ajouter_lignes(*d, majuscules(titre));
  return d;
}

// Adds one label for each line of the text, so an empty text still adds one blank label. It may be
// called several times; each call continues at haut_courant.
void ajouter_lignes(TFicheDialogue& d, const std::string& texte) {
  std::string reste = texte;
  bool encore = true;
  while (encore) {
    // Tested before premiere_ligne removes the carriage return, so a text ending in one still
    // yields its final empty line.
    encore = reste.find('\r') != std::string::npos;
    const std::string ligne = premiere_ligne(reste);
    auto l = std::make_unique<Etiquette>("Label" + std::to_string(d.etiquettes.size() + 1));
    const bool titre = d.etiquettes.empty();
    Police p = d.police();
    if (titre) {
      d.haut_courant += d.hauteur_ligne / 2;
      p.taille += 2;
    }
    l->fixer_police(p);
    l->fixer_legende(ligne);
    const int hauteur = static_cast<int>(mesureur_texte().hauteur(p));
    // With the Latin alphabet the label fits its text and the window widens to suit, up to the
    // screen's width: a text 400 wide gives a label of 404 and a window of at least 434. Otherwise
    // the label takes its width from the window, 250 for the title and 295 for other lines when
    // the window is 310 wide.
    if (alphabet_latin_2()) {
      const int largeur = static_cast<int>(mesureur_texte().largeur(p, ligne)) + 4;
      l->fixer_limites(10, d.haut_courant, largeur, hauteur);
      d.fixer_taille(std::min(std::max(d.largeur(), largeur + 30), taille_ecran().largeur),
                     d.hauteur());
    } else {
      l->fixer_taille_auto(false);
      l->fixer_limites(10, d.haut_courant, d.largeur() - (titre ? 60 : 15), hauteur);
    }
    d.haut_courant += hauteur * 3 / 2;
    d.ajouter(*l);
    // The vector owns the label. Moving the pointer does not move the label itself, so the
    // reference given to the window stays valid.
    d.etiquettes.push_back(std::move(l));
  }
  // The title is placed again after each call because the new lines may have widened the window.
  Etiquette& t = *d.etiquettes.front();
  t.fixer_limites(alphabet_latin_2() ? (d.largeur() - t.largeur()) / 2 : 50, t.haut(), t.largeur(),
                  t.hauteur());
}

// Call it once, after the last line or control is added. "ok" takes precedence: when it is in the
// list, "oui" and "non" are not looked at.
int montrer_dialogue_2(TFicheDialogue& d, const std::string& boutons) {
  d.haut_courant += d.hauteur_ligne / 2;
  if (contient_mot(boutons, "ok")) {
    d.btnOk.fixer_limites(d.btnOk.gauche(), d.haut_courant, d.btnOk.largeur(), d.btnOk.hauteur());
    d.btnOk.fixer_visible(true);
  } else {
    d.btnOUI.fixer_limites(d.btnOUI.gauche(), d.haut_courant, d.btnOUI.largeur(),
                           d.btnOUI.hauteur());
    d.btnNON.fixer_limites(d.btnNON.gauche(), d.haut_courant, d.btnNON.largeur(),
                           d.btnNON.hauteur());
    d.btnOUI.fixer_visible(contient_mot(boutons, "oui"));
    d.btnNON.fixer_visible(contient_mot(boutons, "non"));
  }
  d.BtnCancel.fixer_limites(d.BtnCancel.gauche(), d.haut_courant, d.BtnCancel.largeur(),
                            d.BtnCancel.hauteur());
  d.BtnCancel.fixer_visible(contient_mot(boutons, "esc"));
  // Room for the button row and margins: with haut_courant at 100 the height is 26 + 100 + 10 + 30
  // = 166, limited to the screen's height less two button heights.
  d.fixer_taille(d.largeur(), std::min(d.btnOk.hauteur() + d.haut_courant + 10 + 30,
                                       taille_ecran().hauteur - 2 * d.btnOk.hauteur()));
  return d.montrer_modal();
}

void information_2(const std::string& message) {
  auto d = creer_dialogue(CITRON, texte_2("information"));
  ajouter_lignes(*d, message);
  montrer_dialogue_2(*d, "ok");
}

void attention_dialogue_2(const std::string& message) {
  auto d = creer_dialogue(ROUGE, texte_2("attention"));
  ajouter_lignes(*d, message);
  montrer_dialogue_2(*d, "ok");
}

bool question_2(const std::string& message, bool oui_par_defaut) {
  auto d = creer_dialogue(AQUA, texte_2("question"));
  ajouter_lignes(*d, message);
  // The default answer's button comes first in the tab order and so has the focus.
  if (oui_par_defaut)
    d->fixer_ordre_tabulation({&d->btnOUI, &d->btnNON});
  else
    d->fixer_ordre_tabulation({&d->btnNON, &d->btnOUI});
  // Any result other than yes counts as no.
  return montrer_dialogue_2(*d, "oui-non") == resultats::oui;
}

// A message starting with "&" brings its own title: "&Mode\rPick one" shows the title "Mode" above
// the line "Pick one". The choices are separated by carriage returns.
void choix_2(const std::string& message, const std::string& choix, int& index, bool& ok) {
  std::string m = message, titre = texte_2("choix");
  if (!m.empty() && m[0] == '&') {
    m.erase(0, 1);
    titre = premiere_ligne(m);
  }
  auto d = creer_dialogue(AQUA, titre);
  if (!m.empty()) ajouter_lignes(*d, m);
  std::string reste = choix;
  int plus_large = 0;
  while (!reste.empty()) {
    const std::string c = premiere_ligne(reste);
    // Drops a blank choice at the very end, as in "A\r\r"; a blank one between two others is kept.
    if (c.empty() && reste.empty()) break;
    d->RadioGroup1.ajouter_element(c);
    plus_large = std::max(plus_large, static_cast<int>(mesureur_texte().largeur(d->police(), c)));
  }
  const int n = static_cast<int>(d->RadioGroup1.elements().size());
  // The caller counts from 1 and the group from 0, so 2 selects the second element. An index out
  // of range selects nothing.
  d->RadioGroup1.fixer_indice(index >= 1 && index <= n ? index - 1 : -1);
  d->RadioGroup1.fixer_legende("");
  d->RadioGroup1.fixer_limites(10, d->haut_courant, std::max(200, plus_large + 50),
                               d->hauteur_ligne * (n + 1));
  d->RadioGroup1.fixer_visible(true);
  d->fixer_taille(std::max(d->largeur(), d->RadioGroup1.largeur() + 20), d->hauteur());
  // Moves the next free row below the group, so that the buttons do not cover it.
  d->haut_courant += d->RadioGroup1.hauteur() + d->hauteur_ligne;
  const int r = montrer_dialogue_2(*d, "ok-esc");
  ok = r == resultats::ok;
  // Set even when the dialog is cancelled, so the caller must test ok before using it.
  index = d->RadioGroup1.indice() + 1;
}

void saisir_texte(const std::string& invite, std::string& texte, bool& ok) {
  TFicheDial_b d;
  d.Label1.fixer_legende(invite);
  d.Edit1.fixer_saisie(texte);
  ok = d.montrer_modal() == resultats::ok;
  texte = d.Edit1.saisie();
}

}  // namespace valdore::affichage
