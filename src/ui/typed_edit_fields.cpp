/*
 * Creates the edit controls for described fields, filters their keys and turns their text into
 * values. creer_edit_champ picks the control from the field's type and binds its events: entering
 * runs mes, a key goes through controle and then auSuivant, and leaving calls the form's
 * verif_der_edit. resultat converts the text when the value is wanted. Enumerated fields depend on
 * preparer_enumere, which stores the (letter, value, text) entries on the description, where the
 * control and the chercher functions read them.
 */
#include "ui/typed_edit_fields.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "platform/simple_controls.h"
#include "ui/dialog_window.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace valdore {

namespace {

const std::string CHIFFRES = "0123456789";
// Paired with CHIFFRES by position: touche_chiffre turns the character at index i here into the
// digit at index i there.
const std::string RANGEE = RANGEE_CHIFFRES;

bool est_lettre_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The kind of a type: its typetype symbol, or nil.
Alo* typetype_de(Alo* type) { return est_symbole(type) ? get_prop(type, voc().typetype) : nullptr; }

bool option_active(const char* nom) {
  Alo* v = get_prop(voc().options, sym(nom));
  return v && AloToBool(v);
}

// Binds the key event of a control to its own filter, then to moving on.
void lier_touche(Tedit1* e) {
  // The filter must run first: it sets a refused or consumed key to 0, and auSuivant does not move
  // on for 0.
  e->sur_touche = [e](char& touche) {
    e->controle(touche);
    e->auSuivant(touche);
  };
}

// A field without a description: its type and style are nil, effacer empties it, and only the key
// event is bound, so entering and leaving trigger nothing here.
template <class T>
std::unique_ptr<T> edit_nu(Fiche* fiche) {
  auto e = std::make_unique<T>();
  e->fiche = fiche;
  lier_touche(e.get());
  return e;
}

// An enumerated entry: (letter, value, display text).
std::string lettre_entree(Alo* e) { return texte_atome(car(e)); }
Alo* valeur_entree(Alo* e) { return cadr(e); }
std::string texte_entree(Alo* e) { return texte_atome(caddr(e)); }

// Makes letters match whatever their case or accents.
std::string lettre_comparable(const std::string& t) { return minuscules(sans_accents(t)); }

}  // namespace

// ---- forms ----

void TformSais::afficher_etat(const std::string& texte) {
  if (barre_etat) barre_etat->fixer_legende(texte);
}

// ---- base class ----

Tedit1::Tedit1(std::string nom) : ZoneSaisie(std::move(nom)) {}

Tedit1::~Tedit1() {
  if (info_champ_) dereferencer(info_champ_);
}

void Tedit1::fixer_info_champ(Alo* description) {
  if (description == info_champ_) return;
  // The new description is counted before the old one is released, in case the old one holds the
  // last reference to it.
  if (description) incr_compte(description);
  Alo* ancien = info_champ_;
  info_champ_ = description;
  if (ancien) dereferencer(ancien);
}

Alo* Tedit1::type_champ() const {
  return info_champ_ ? get_prop(info_champ_, voc().type) : nullptr;
}

Alo* Tedit1::style_champ() const {
  return info_champ_ ? get_prop(info_champ_, voc().style) : nullptr;
}

bool Tedit1::saisie_bloquee() const {
  return info_champ_ && get_prop(info_champ_, voc().saisie_bloquee) != nullptr;
}

TformSais* Tedit1::formulaire() const { return dynamic_cast<TformSais*>(fiche); }

void Tedit1::controle(char& touche) {
  // The cast matters: where char is signed, an accented letter is negative and would pass for a
  // control key. Control keys go through unchanged, as does everything in a non-Latin alphabet.
  if (static_cast<unsigned char>(touche) < 32 || !alphabet_latin()) return;
  Alo* style = style_champ();
  if (!style) return;
  const Vocabulaire& v = voc();
  if (style == v.chiffre) {
    touche_chiffre(CHIFFRES, RANGEE, touche);
  } else if (style == v.majuscule) {
    touche = majuscule_car(touche);
  } else if (style == v.minuscule) {
    touche = minuscule_car(touche);
  } else if (style == v.titre1 || style == v.titre) {
    if (lecture_seule()) return;
    const size_t avant = saisie().size();
    // The character is inserted here so that the whole text can be recased at once. The key is
    // then set to 0, or the control would enter it a second time.
    remplacer_selection(std::string(1, touche));
    if (saisie().size() == avant && longueur_selection() == 0) {
      touche = 0;  // the length limit refused it
      return;
    }
    // Read before the text is replaced, so that the caret can be put back where typing left it.
    const int caret = debut_selection();
    fixer_saisie(style == v.titre1 ? majuscule_initiale(saisie()) : majuscules_mots(saisie()));
    fixer_selection(caret, 0);
    touche = 0;
  }
}

Alo* Tedit1::resultat() { erreur_alo("resultat", nullptr); }

void Tedit1::effacer() {
  // Clearing goes back to the field's default text, if it has one, and drops the stored value.
  Alo* d = info_champ_ ? get_prop(info_champ_, voc().defaut) : nullptr;
  fixer_saisie(d ? trim_espaces(AloToTexte(d)) : std::string());
  valeur = nullptr;
}

// Run when the field gets the focus. It first hides the panels and disables the menu item left by
// the previous field, then turns on what this type needs and puts a hint in the status bar.
// Without a TformSais it does nothing.
void Tedit1::mes() {
  TformSais* f = formulaire();
  if (!f) return;
  f->controle_courant = this;
  if (Panneau* p = f->panneau_affiliation) {
    p->fixer_visible(false);
    const Couleur c = couleur();
    p->fixer_couleur(c == couleurs::fuchsia || c == couleurs::aqua ? c : couleurs::argent);
  }
  if (f->panneau_mot_de_passe) f->panneau_mot_de_passe->fixer_visible(false);
  if (f->element_affiliation) f->element_affiliation->fixer_actif(false);

  const Vocabulaire& v = voc();
  Alo* type = type_champ();
  Alo* tt = typetype_de(type);
  std::string t;
  // Tested first, so a blocked field shows only this notice, and the panels stay hidden whatever
  // its type.
  if (saisie_bloquee()) {
    t = texte("pas_saisie");
  } else if (tt == v.entite) {
    if (f->panneau_affiliation) f->panneau_affiliation->fixer_visible(true);
    if (f->element_affiliation) {
      f->element_affiliation->fixer_actif(true);
      t = message("use_menu", v.affiliation);
    }
  } else if (tt == v.enumere) {
    if (f->est_formulaire_saisie() && get_prop(info_champ_, v.nomchamp) == StrToSym("status")) {
      t = f->resume_situation();
    } else {
      std::string lettres;
      // Lists the letters that controle accepts, for example "A, B, C", as prepared on the
      // description.
      for (Alo* l = get_prop(info_champ_, v.enumere); consp(l); l = cdr(l)) {
        if (!lettres.empty()) lettres += ", ";
        lettres += majuscules(lettre_entree(car(l)));
      }
      t = lettres + " " + texte("ou") + " " + texte("dbclick") + " " + texte("ou") + " <-";
    }
  } else if (AloToStr(type) == "pass_affi") {
    if (f->panneau_mot_de_passe) f->panneau_mot_de_passe->fixer_visible(true);
  } else if (type == v.entier || style_champ() == v.chiffre) {
    t = "0123456789";
  } else if (type == v.decimal) {
    t = "0123456789.,";
  } else if (type == v.date) {
    t = texte_accorde("exemple", "(+)") + ": 1999  6/1999  21/6/1999";
  } else if (type == v.moment) {
    t = texte_accorde("exemple", "(+)") + ": 12  12:25  12:25:5";
  }
  f->afficher_etat(t);
}

void Tedit1::auSuivant(char touche) {
  // An accepted character moves the focus at once if a next field is set; backspace stays, so that
  // the user can correct.
  if (touche == 0 || touche == touches::retour_arriere || !suivant) return;
  if (suivant->visible() && suivant->est_montre()) suivant->prendre_focus();
}

// ---- descendants ----

void Tedit_entier::controle(char& touche) { touche_chiffre(CHIFFRES, RANGEE, touche); }

Alo* Tedit_entier::resultat() {
  if (saisie().empty()) return nullptr;
  return IntToEnt(texte_en_entier(saisie()));
}

void Tedit_decimal::controle(char& touche) {
  // The characters added after RANGEE line up with the extra dots: with ten in RANGEE, ',' is at
  // index 10 and becomes the '.' at index 10.
  touche_chiffre("0123456789...", RANGEE + ",;?", touche);
  // Checked after the replacement, so with "1.5" in the field a typed ',' is refused as well.
  if (touche == '.' && saisie().find('.') != std::string::npos) touche = 0;
}

Alo* Tedit_decimal::resultat() {
  const std::string& t = saisie();
  if (t.empty()) return nullptr;
  bool chiffre = false;
  for (char c : t)
    if (est_chiffre(c)) chiffre = true;
  double x = 0;
  const char* fin = t.data() + t.size();
  // The whole text must be used up: "1e5" stops at the 'e' in fixed format and is an error, while
  // ".5" is accepted. The digit test also refuses "inf" and "nan", which from_chars would take.
  auto [p, ec] = std::from_chars(t.data(), fin, x, std::chars_format::fixed);
  if (!chiffre || ec != std::errc() || p != fin)
    throw erreur_conversion("'" + t + "' is not a valid floating point value");
  return nouveau_decimal(x);
}

void Tedit_date::controle(char& touche) {
  // Four separators become '/', the typed form of a date; the next line allows two at most, as in
  // 21/6/1999.
  touche_chiffre("0123456789////", RANGEE + ":,;.", touche);
  if (touche == '/' && compter_car('/', saisie()) >= 2) touche = 0;
}

Alo* Tedit_date::resultat() {
  if (saisie().empty()) return nullptr;
  return StrToDate(saisie());
}

void Tedit_moment::controle(char& touche) {
  touche_chiffre("0123456789:", RANGEE + "/", touche);
  if (touche == ':' && compter_car(':', saisie()) >= 2) touche = 0;
}

Alo* Tedit_moment::resultat() { return StrToMoment(saisie()); }

Alo* Tedit_chaine::resultat() {
  const std::string t = alphabet_latin() ? reduire_espaces(saisie()) : saisie();
  if (t.empty()) return nullptr;
  return StrToChaine(t);
}

Alo* Tedit_symbole::resultat() {
  const std::string t = alphabet_latin() ? reduire_espaces(saisie()) : saisie();
  if (t.empty()) return nullptr;
  return StrToSym(t);
}

void Tedit_alphanum::controle(char& touche) {
  // Only unaccented letters pass here; other characters must be digits or have a digit paired with
  // them in RANGEE.
  if (est_lettre_ascii(touche)) return;
  touche_chiffre(CHIFFRES, RANGEE, touche);
}

Alo* Tedit_alphanum::resultat() { return StrToChaine(saisie()); }

void Tedit_pass::controle(char& touche) {
  const std::string signes = SIGNES_MOT_DE_PASSE;
  if (touche == touches::retour_arriere || touche == touches::coller || est_lettre_ascii(touche) ||
      est_chiffre(touche) || (touche != 0 && signes.find(touche) != std::string::npos))
    return;
  // Kept for the message, because the key is cleared before the message is shown.
  const char refuse = touche;
  touche = 0;
  information(message_caractere_interdit(refuse));
}

Alo* Tedit_pass::resultat() { return StrToChaine(saisie()); }

Tedit_pass_affi::Tedit_pass_affi() : Tedit1("Tedit_pass_affi") { fixer_caractere_masque('*'); }

// Nothing is typed straight into this field: each key opens the password dialog, and the text
// changes only when the dialog is confirmed.
void Tedit_pass_affi::controle(char& touche) {
  touche = 0;
  dblclique();
}

void Tedit_pass_affi::dblclique() {
  std::string mot;
  bool confirme = false;
  saisir_mot_de_passe("", mot, confirme);
  if (confirme) fixer_saisie(mot);
}

Alo* Tedit_pass_affi::resultat() { return StrToChaine(saisie()); }

Alo* Tedit_enumere::entrees() const {
  return info_champ() ? get_prop(info_champ(), voc().enumere) : nullptr;
}

// True means that the key or double click is already dealt with and the caller must stop. A status
// field of an entry form is changed by the form itself; an empty answer leaves the text as it was.
bool Tedit_enumere::bloque_ou_statut() {
  if (saisie_bloquee()) return true;
  TformSais* f = formulaire();
  if (f && f->est_formulaire_saisie() &&
      get_prop(info_champ(), voc().nomchamp) == StrToSym("status")) {
    const std::string r = f->changer_statut(*this);
    if (!r.empty()) fixer_saisie(r);
    f->afficher_etat("");
    perdre_focus();
    return true;
  }
  return false;
}

void Tedit_enumere::controle(char& touche) {
  const char k = touche;
  touche = 0;  // the key is always consumed
  if (bloque_ou_statut()) return;
  // Backspace brings back the default, not necessarily an empty field.
  if (k == touches::retour_arriere) {
    effacer();
    return;
  }
  if (Alo* e = chercher_lettre_enumere(std::string(1, k), entrees())) {
    fixer_saisie(texte_entree(e));
    lalettre = lettre_entree(e);
  }
}

void Tedit_enumere::dblclique() {
  if (bloque_ou_statut()) return;
  Alo* l = entrees();
  if (!consp(l)) return;
  // The remembered letter identifies the current entry; after effacer there is none, so the
  // displayed text is used.
  Alo* courante = !lalettre.empty() ? chercher_lettre_enumere(lalettre, l)
                                    : chercher_texte_enumere(saisie(), l);
  // With entries A, B, C, a double click goes from A to B and from C back to A. An unknown current
  // entry leads to the first.
  Alo* suivante = car(l);
  for (Alo* c = l; consp(c); c = cdr(c))
    if (car(c) == courante) {
      suivante = consp(cdr(c)) ? car(cdr(c)) : car(l);
      break;
    }
  fixer_saisie(texte_entree(suivante));
  lalettre = lettre_entree(suivante);
}

void Tedit_enumere::effacer() {
  Alo* d = info_champ() ? get_prop(info_champ(), voc().defaut) : nullptr;
  // The default is stored as a value, so its entry is looked up for the text to display; a default
  // that is not among the entries leaves the field empty.
  Alo* e = d ? chercher_valeur_enumere(d, entrees()) : nullptr;
  fixer_saisie(e ? texte_entree(e) : std::string());
  lalettre.clear();
  valeur = nullptr;
}

Alo* Tedit_enumere::resultat() {
  if (saisie().empty()) return nullptr;
  // Looked up by displayed text, not by lalettre, so that what the user sees decides the value.
  Alo* e = chercher_texte_enumere(saisie(), entrees());
  return e ? valeur_entree(e) : nullptr;
}

// The text is for display only; the value is the one held in valeur.
Alo* Tedit_entite::resultat() { return valeur; }

// Does for a choice box what mes does on entering an edit field, but without a hint.
void TComboBox1::comboEnter() {
  auto* f = dynamic_cast<TformSais*>(fiche);
  if (!f) return;
  f->controle_courant = this;
  if (f->panneau_affiliation) f->panneau_affiliation->fixer_visible(false);
  if (f->panneau_mot_de_passe) f->panneau_mot_de_passe->fixer_visible(false);
  if (f->element_affiliation) f->element_affiliation->fixer_actif(false);
}

// ---- factory ----

std::unique_ptr<Controle> creer_edit_champ(Alo* description, TformSais& fiche) {
  const Vocabulaire& v = voc();
  Alo* type = get_prop(description, v.type);
  Alo* tt = typetype_de(type);
  const bool bloquee = get_prop(description, v.saisie_bloquee) != nullptr;
  std::unique_ptr<Tedit1> e;
  if (tt == v.enumere) {
    // Done before choosing between choice box and edit field, so the entries are on the
    // description in both cases.
    preparer_enumere(type, description, &fiche);
    // The choice box needs the option, an unblocked field and a type without the value "abandon";
    // otherwise the user picks by letter or double click.
    if (option_active("avecboitechoix") && !bloquee &&
        !memq(StrToSym("abandon"), valeurs_enumere(type))) {
      auto c = std::make_unique<TComboBox1>();
      TComboBox1* cb = c.get();
      cb->fiche = &fiche;
      cb->sur_entree = [cb] { cb->comboEnter(); };
      cb->sur_sortie = [f = &fiche] { f->verif_der_edit(); };
      cb->fixer_largeur(100);
      cb->fixer_liste_seule(true);
      Police p = cb->police();
      p.gras = false;
      cb->fixer_police(p);
      // Leaves early: the description, length limit, width and key bindings below are not applied
      // to a choice box.
      return c;
    }
    auto en = std::make_unique<Tedit_enumere>();
    Tedit_enumere* pe = en.get();
    pe->sur_double_clic = [pe] { pe->dblclique(); };
    e = std::move(en);
  } else if (type == v.entier) {
    e = std::make_unique<Tedit_entier>();
  } else if (type == v.decimal) {
    e = std::make_unique<Tedit_decimal>();
  } else if (type == v.date) {
    e = std::make_unique<Tedit_date>();
  } else if (type == v.moment) {
    e = std::make_unique<Tedit_moment>();
  } else if (type == v.chaine) {
    e = std::make_unique<Tedit_chaine>();
  } else if (type == v.pass) {
    e = std::make_unique<Tedit_pass>();
  } else if (type && AloToStr(type) == "pass_affi") {
    auto pa = std::make_unique<Tedit_pass_affi>();
    Tedit_pass_affi* pp = pa.get();
    pp->sur_double_clic = [pp] { pp->dblclique(); };
    e = std::move(pa);
  } else if (type == v.symbole) {
    e = std::make_unique<Tedit_symbole>();
  } else if (tt == v.entite) {
    e = std::make_unique<Tedit_entite>();
    e->fixer_lecture_seule(true);
  } else {
    // Types not named above are edited as plain strings.
    e = std::make_unique<Tedit_chaine>();
  }
  e->fiche = &fiche;
  e->fixer_info_champ(description);

  if (alphabet_latin())
    if (Alo* m = get_prop(description, v.maxcar); est_entier(m)) e->fixer_longueur_max(EntToInt(m));
  // A length of 0 means no limit, so it is capped too: 0 and 8 become 6, while 4 stays.
  if (dynamic_cast<Tedit_entier*>(e.get()) && (e->longueur_max() == 0 || e->longueur_max() > 6))
    e->fixer_longueur_max(6);

  // The width allows 7 pixels a character, 9 in capitals, plus 10: an integer field of 6 gets 52
  // unless taillecar asks for more. Three quarters of the screen is the ceiling.
  int caracteres = e->longueur_max();
  if (Alo* tc = get_prop(description, v.taillecar); est_entier(tc))
    caracteres = std::max(caracteres, EntToInt(tc));
  const int par_car = get_prop(description, v.style) == v.majuscule ? 9 : 7;
  e->fixer_largeur(std::min(par_car * caracteres + 10, taille_ecran().largeur * 3 / 4));

  Tedit1* pe = e.get();
  lier_touche(pe);
  pe->sur_entree = [pe] { pe->mes(); };
  pe->sur_sortie = [f = &fiche] { f->verif_der_edit(); };
  // Fields start unlinked; auSuivant does nothing until suivant is set.
  pe->suivant = nullptr;
  if (bloquee) {
    // Tab skips a blocked field, but it can still show its text.
    pe->fixer_lecture_seule(true);
    pe->fixer_arret_tab(false);
  }
  return e;
}

std::unique_ptr<Tedit_entier> creer_edit_entier(Fiche* fiche) {
  return edit_nu<Tedit_entier>(fiche);
}
std::unique_ptr<Tedit_alphanum> creer_edit_alphanum(Fiche* fiche) {
  return edit_nu<Tedit_alphanum>(fiche);
}
std::unique_ptr<Tedit_pass> creer_edit_pass(Fiche* fiche) { return edit_nu<Tedit_pass>(fiche); }
std::unique_ptr<Tedit_chaine> creer_edit_chaine(Fiche* fiche) {
  return edit_nu<Tedit_chaine>(fiche);
}
std::unique_ptr<Tedit_date> creer_edit_date(Fiche* fiche) { return edit_nu<Tedit_date>(fiche); }
std::unique_ptr<Tedit_moment> creer_edit_moment(Fiche* fiche) {
  return edit_nu<Tedit_moment>(fiche);
}

// ---- helpers ----

void touche_chiffre(const std::string& permis, const std::string& remplaces, char& touche) {
  // Backspace passes whatever the lists hold, so each filter built on this function lets the user
  // erase.
  if (touche == touches::retour_arriere) return;
  if (permis.find(touche) != std::string::npos) return;
  const size_t i = remplaces.find(touche);
  // A character with no partner at the same index in permis becomes 0, which refuses the key.
  touche = i != std::string::npos && i < permis.size() ? permis[i] : 0;
}

char lettre_libre(const std::string& texte, const std::string& utilises) {
  // Takes the first letter of the text still free: after "Oui" has taken 'O', "Ouest" gets 'u'. If
  // none is free, letters are tried from 'z' down to 'a', and a blank is the last resort.
  for (char c : texte)
    if (utilises.find(c) == std::string::npos) return c;
  for (char c = 'z'; c >= 'a'; --c)
    if (utilises.find(c) == std::string::npos) return c;
  return ' ';
}

void preparer_enumere(Alo* type, Alo* description, Fiche* fiche) {
  Alo* accord = nullptr;
  // The texts of symbols agree with the form's entity or, without one, with its class, so the
  // entries depend on the form as well as on the type.
  if (auto* f = dynamic_cast<TformSais*>(fiche)) accord = f->entite ? f->entite : f->classe;
  const std::string marque = marque_accord(accord, 0);
  // Starts with the blank and punctuation, which lettre_libre must not hand out as an entry's
  // letter.
  std::string utilises = " -_'\".,;:!*";
  const bool latin = alphabet_latin();
  std::vector<Alo*> entrees;
  int numero = 0;
  for (Alo* l = valeurs_enumere(type); consp(l); l = cdr(l)) {
    Alo* valeur = car(l);
    const std::string affiche =
        est_symbole(valeur) ? texte_accorde(texte_atome(valeur), marque) : AloToTexte(valeur);
    ++numero;
    std::string lettre;
    if (latin)
      lettre = std::string(1, lettre_libre(sans_accents(affiche), utilises));
    else
      lettre = std::to_string(numero);
    utilises += lettre;
    entrees.push_back(liste3(StrToChaine(lettre), valeur, StrToChaine(affiche)));
  }
  // Replaces entries stored earlier on this description.
  put_prop(description, TListToListe(entrees), voc().enumere);
}

Alo* chercher_lettre_enumere(const std::string& lettre, Alo* entrees) {
  const std::string l = lettre_comparable(lettre);
  for (Alo* c = entrees; consp(c); c = cdr(c))
    if (lettre_comparable(lettre_entree(car(c))) == l) return car(c);
  return nullptr;
}

Alo* chercher_texte_enumere(const std::string& texte, Alo* entrees) {
  // With equal texts the first entry wins.
  for (Alo* c = entrees; consp(c); c = cdr(c))
    if (egal_sans_casse(texte_entree(car(c)), texte)) return car(c);
  return nullptr;
}

Alo* chercher_valeur_enumere(Alo* valeur, Alo* entrees) {
  // Values are compared by their text, so a default that is a separate object still finds its
  // entry.
  const std::string t = AloToTexte(valeur);
  for (Alo* c = entrees; consp(c); c = cdr(c))
    if (egal_sans_casse(AloToTexte(valeur_entree(car(c))), t)) return car(c);
  return nullptr;
}

int32_t texte_en_entier(const std::string& texte) {
  int64_t v = 0;
  const char* debut = texte.data();
  const char* fin = debut + texte.size();
  // Read into 64 bits so that 3000000000 is parsed and then refused by the range test. "12a"
  // leaves characters over and is refused; so are leading blanks and a '+'.
  auto [p, ec] = std::from_chars(debut, fin, v);
  if (texte.empty() || ec != std::errc() || p != fin || v < INT32_MIN || v > INT32_MAX)
    throw erreur_conversion("'" + texte + "' is not a valid integer value");
  return static_cast<int32_t>(v);
}

}  // namespace valdore
