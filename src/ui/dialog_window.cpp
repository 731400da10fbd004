/*
 * Builds the program's message, question, choice and input dialogs and shows them modally. A
 * request opens a window through ouvrir_dialogue, stacks labels and fields downwards with
 * haut_courant as the running height, waits in montrer_dialogue, copies the answer out and
 * releases the window with KillDialog. A registry counts the open dialogs, refuses requests over
 * the limit and ends the program when refusals keep coming. InteractionFenetre offers these
 * functions to the rest of the program, and the last part provides scripted answers and a record
 * of shown dialogs for tests.
 */
#include "ui/dialog_window.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/journal.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/code_page.h"
#include "platform/screen.h"
#include "services/document_services.h"
#include "ui/help_window.h"
#include "ui/typed_edit_fields.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace valdore {

namespace {

// ---- the registry of open dialogs ----

struct Registre {
  // Slots 0 to nombre - 1 describe the open dialogs, oldest first. Slots from nombre up may still
  // hold old pointers and must not be read.
  int nombre = 0;
  // ouvrir_dialogue writes slot nombre without a check of its own, so DIALOGUES_MAX must not
  // exceed the six places here.
  std::array<TFicheDialogue*, 6> fenetres{};
  std::array<std::string, 6> descriptions;
  int refus_de_suite = 0;  // requests refused since a dialog last closed
  bool arret_en_cours = false;
};

// A local static is built on first use, so the registry can be called from another file's start-up
// code. The accessors below follow the same pattern; an empty function there means nothing is
// installed.
Registre& registre() {
  static Registre r;
  return r;
}

std::function<void()>& sauvegarde_avant_arret() {
  static std::function<void()> f;
  return f;
}

std::function<void(int)>& fin_programme() {
  static std::function<void(int)> f;
  return f;
}

std::function<void()>& vidage_console() {
  static std::function<void()> f;
  return f;
}

std::string& dossier_derniere_competition() {
  static std::string d;
  return d;
}

std::vector<DialogueAffiche>& affiches() {
  static std::vector<DialogueAffiche> v;
  return v;
}

// Bounds the record of shown dialogs: enregistrer_affiche drops the oldest one when it is full.
constexpr size_t AFFICHES_MAX = 200;
constexpr const char* TITRE_APPLICATION = "Valdore";

// A failing flush is noted and swallowed, so the dialog that follows still opens.
void vider_console_attente() {
  try {
    if (vidage_console()) vidage_console()();
  } catch (...) {
    noter_exception_avalee("vider_console_attente: flushing the queued console lines");
  }
}

// The first line of a text (up to CR) and the rest after it.
std::string premiere_ligne(std::string& texte) { return extraire_ligne(texte); }

// Title convention: a message whose first character is "&" carries its title on its first
// line (cut to the maximum); the rest is the message. Otherwise the default title.
void titre_et_message(const std::string& entree, size_t max_titre, const std::string& titre_defaut,
                      std::string& titre, std::string& message) {
  // For example "&Title\rBody" gives the title "Title" and the message "Body", while "Body" alone
  // takes the default title.
  if (!entree.empty() && entree[0] == '&') {
    std::string reste = entree.substr(1);
    titre = premiere_ligne(reste);
    if (titre.size() > max_titre) titre.resize(max_titre);
    message = reste;
    if (trim_espaces(titre).empty()) titre = "???";
  } else {
    titre = titre_defaut;
    message = entree;
  }
}

// Why a request gives no window.
enum class Ouverture { ouverte, refusee, echec };

std::unique_ptr<TFicheDialogue> ouvrir_dialogue(Couleur couleur, const std::string& titre,
                                                const std::string& message, Ouverture& etat);

// A refused request: its message to the console; a request loop that keeps coming while five
// dialogs stay open is a runaway.
void refuser_dialogue(const std::string& titre, const std::string& message) {
  Registre& r = registre();
  // Counts refusals in a row: KillDialog sets this back to zero, so a program whose dialogs do get
  // closed does not reach the limit.
  ++r.refus_de_suite;
  console("Warn: too many dialogs open, dialog refused: " + titre + " - " +
          tronquer_points(message, 200));
  // The flag keeps a dialog refused during the shutdown from starting a second shutdown.
  if (r.refus_de_suite >= REFUS_EMBALLEMENT && !r.arret_en_cours) arret_trop_de_dialogues();
}

// Makes a window with its title and no visible button, and enters it in the registry. The caller
// owns the result while the registry keeps a bare pointer, so each success needs one KillDialog.
// On nullptr, etat tells a refusal from a failure.
std::unique_ptr<TFicheDialogue> ouvrir_dialogue(Couleur couleur, const std::string& titre,
                                                const std::string& message, Ouverture& etat) {
  Registre& r = registre();
  if (r.nombre >= DIALOGUES_MAX) {
    etat = Ouverture::refusee;
    refuser_dialogue(titre, message);
    return nullptr;
  }
  // From the fourth simultaneous dialog on, the descriptions of those already open go to the
  // journal, which shows how they piled up.
  if (r.nombre >= 3) {
    std::string j = std::to_string(r.nombre) + " DIALOGUES";
    for (int i = 0; i < r.nombre; ++i) j += " | " + r.descriptions[static_cast<size_t>(i)];
    journal_erreur(j);
  }
  try {
    auto f = std::make_unique<TFicheDialogue>();
    appliquer_charset_fiche(*f);
    f->fixer_legende(TITRE_APPLICATION);
    f->editeur1 = f->editeur2 = f->editeur3 = nullptr;
    f->Panel1.fixer_couleur(couleur);

    f->BtnCancel.fixer_legende(texte("annuler"));
    f->btnOk.fixer_legende(texte("ok"));
    f->BtnVoir.fixer_legende(texte_maj("montrer"));
    std::string lettres = " -_'\".,;:!*";
    f->btnOUI.fixer_legende(texte_menu("oui", lettres));
    f->btnNON.fixer_legende(texte_menu("non", lettres));
    for (Bouton* b : std::initializer_list<Bouton*>{&f->btnOk, &f->btnOUI, &f->btnNON,
                                                    &f->BtnCancel, &f->BtnVoir})
      b->fixer_visible(false);
    f->RadioGroupChoix.fixer_visible(false);
    f->mot_de_passe_montre = false;

    // One and a half times the font height, in whole pixels: a height of 16 gives 24, a height of
    // 15 gives 22.
    f->pas_ligne =
        static_cast<int>(3 * static_cast<int>(mesureur_texte().hauteur(f->police())) / 2);
    // Zero tells ajouter_texte_dialogue that the next line is the title, so this must be set
    // before the call below.
    f->haut_courant = 0;
    f->avec_mot_de_passe = false;
    f->composants.clear();
    // Starting width: the Cancel button ends at 200 + 75, so 295. Text added later can widen the
    // window but does not narrow it.
    f->fixer_largeur(f->BtnCancel.droite() + 20);

    ajouter_texte_dialogue(*f, majuscules(titre), 0);

    // The slot is taken after the window is built, so a failure during construction leaves the
    // count as it was.
    const size_t slot = static_cast<size_t>(r.nombre);
    r.fenetres[slot] = f.get();
    ++r.nombre;
    r.descriptions[slot] = titre + " - " + message.substr(0, 80);
    etat = Ouverture::ouverte;
    return f;
  } catch (...) {
    etat = Ouverture::echec;
    return nullptr;
  }
}

// The dialog of an operation: raises the program error with the operation's text when it
// cannot be made; nullptr when it is refused.
std::unique_ptr<TFicheDialogue> dialogue_ou_erreur(Couleur couleur, const std::string& titre,
                                                   const std::string& message,
                                                   const std::string& texte_erreur, bool& refuse) {
  // Starts as a failure, the state that leads to the program error; ouvrir_dialogue overwrites it.
  Ouverture etat = Ouverture::echec;
  auto f = ouvrir_dialogue(couleur, titre, message, etat);
  refuse = etat == Ouverture::refusee;
  // A refusal is not an error: the caller gets nullptr with refuse set and falls back to its own
  // answer for that case.
  if (!f && !refuse) erreur_alo(texte_erreur, nullptr);
  return f;
}

void enregistrer_affiche(TFicheDialogue& f, const std::string& mots) {
  DialogueAffiche a;
  const std::vector<std::string> l = f.lignes();
  // The first label is the title that ouvrir_dialogue added; the others, field labels included,
  // count as message lines.
  if (!l.empty()) {
    a.titre = l.front();
    a.lignes.assign(l.begin() + 1, l.end());
  }
  a.couleur = f.Panel1.couleur();
  a.boutons = mots;
  if (f.RadioGroupChoix.visible()) a.choix = f.RadioGroupChoix.elements();
  // Taken before the modal wait, so these are the values the fields start with, not what the user
  // types.
  for (Tedit1* e : {f.editeur1, f.editeur2, f.editeur3})
    if (e) a.champs.push_back(e->saisie());
  auto& v = affiches();
  if (v.size() >= AFFICHES_MAX) v.erase(v.begin());
  v.push_back(std::move(a));
}

// ---- information dialogs ----

void information_couleur(const std::string& message, Couleur couleur,
                         const std::string& cle_titre) {
  // A modal window would wait for someone to close it, so with an unattended slide show the text
  // goes to the console instead, red messages marked with "###".
  if (services_documents().diaporama_sans_surveillance()) {
    console((couleur == couleurs_dialogue::rouge ? "### " : "") + message);
    return;
  }
  vider_console_attente();
  bool refuse = false;
  auto f = dialogue_ou_erreur(couleur, texte(cle_titre), message,
                              "creation information form / " + message, refuse);
  if (!f) return;
  try {
    ajouter_texte_dialogue(*f, message, 0);
    montrer_dialogue(*f, "ok");
  } catch (...) {
    noter_exception_avalee("information_couleur: showing an information");
  }
  // Outside the try block, so the registry slot is given back after a failed display too.
  KillDialog(f);
}

// Asks a yes/no question. The default answer is returned when showing the dialog throws, whereas a
// refused dialog answers no whatever the default.
bool question_couleur(const std::string& entree, bool defaut, Couleur couleur) {
  std::string titre, message;
  titre_et_message(entree, 200, texte("question"), titre, message);
  vider_console_attente();
  // Added only if the message has no question mark anywhere, so "Delete? Sure" stays as it is.
  if (message.find('?') == std::string::npos) message += "?";
  bool refuse = false;
  auto f = dialogue_ou_erreur(couleur, titre, message, "creation question form", refuse);
  if (!f) return false;  // refused: no
  bool r = defaut;
  try {
    ajouter_texte_dialogue(*f, message, 0);
    // The tab order carries the default: montrer_dialogue puts the button with the lower number on
    // the left and gives the focus to the first visible one.
    if (defaut) {
      f->btnOUI.fixer_ordre_tab(1);
      f->btnNON.fixer_ordre_tab(2);
    } else {
      f->btnNON.fixer_ordre_tab(0);
      f->btnOUI.fixer_ordre_tab(1);
    }
    // Any result other than yes counts as no, including one that comes from neither button.
    r = montrer_dialogue(*f, "oui-non") == resultats::oui;
  } catch (...) {
    r = defaut;
  }
  KillDialog(f);
  return r;
}

// The integer of a field's text, or nothing when it does not convert.
bool lire_entier_texte(const std::string& t, int& valeur) {
  try {
    // The assignment happens after a successful conversion, so valeur keeps its old content when
    // the text is not a number.
    valeur = texte_en_entier(t);
    return true;
  } catch (const erreur_conversion&) {
    return false;
  }
}

// Asks for one integer. mots selects the buttons, and valeur changes only when OK is pressed on
// text that converts; otherwise it keeps the caller's number.
void lire_entier_gen(const std::string& message, int& valeur, bool& confirme,
                     const std::string& mots) {
  confirme = false;
  bool refuse = false;
  auto f = dialogue_ou_erreur(couleurs_dialogue::aqua, texte("question"), message,
                              "creation form read integer form", refuse);
  if (!f) return;
  try {
    ajouter_texte_dialogue(*f, message, 0);
    auto e = creer_edit_entier(f.get());
    Tedit1* ed = e.get();
    f->Panel1.ajouter(*ed);
    // editeur1 is a plain pointer; the field itself belongs to composants, which takes it over on
    // the next line.
    f->editeur1 = ed;
    f->composants.push_back(std::move(e));
    ed->fixer_limites(20, f->haut_courant, 50, ed->hauteur());
    // A negative value stands for "none" and shows an empty field: -1 gives an empty text, 0 gives
    // "0".
    ed->fixer_saisie(valeur < 0 ? std::string() : std::to_string(valeur));
    ed->sur_mouvement_souris = [p = f.get()] { p->MouseMoveAll(); };
    // Done before montrer_dialogue, which otherwise gives the focus to a button.
    ed->prendre_focus();
    f->haut_courant += f->pas_ligne / 2 + ed->hauteur();
    const int r = montrer_dialogue(*f, mots);
    confirme = r == resultats::ok;
    if (confirme) {
      int v = valeur;
      if (lire_entier_texte(ed->saisie(), v)) valeur = v;
    }
  } catch (...) {
    confirme = false;
  }
  KillDialog(f);
}

// A kind that matches none of the names gives the plain text field.
std::unique_ptr<Tedit1> editeur_du_genre(const std::string& genre, Fiche* f) {
  if (genre == "int") return creer_edit_entier(f);
  if (genre == "alphanum") return creer_edit_alphanum(f);
  if (genre == "pass") return creer_edit_pass(f);
  if (genre == "date") return creer_edit_date(f);
  if (genre == "time") return creer_edit_moment(f);
  return creer_edit_chaine(f);
}

// Replaces a value by a new one, freeing the old one unless something else holds it.
void remplacer_valeur(Alo*& variable, Alo* nouvelle) {
  // Without this test, storing the same object again would free the value just stored.
  if (variable == nouvelle) return;
  Alo* ancienne = variable;
  variable = nouvelle;
  if (ancienne) liberer(ancienne);
}

}  // namespace

// ---- the window ----

TFicheDialogue::TFicheDialogue() : Fiche("TFicheDialogue") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  Police p = police();
  p.gras = true;
  fixer_police(p);
  ajouter(MemoDial);
  MemoDial.fixer_visible(false);
  ajouter(Panel1);
  Panel1.fixer_alignement(Alignement::bas);
  Panel1.fixer_police(p);
  Panel1.ajouter(RadioGroupChoix);
  RadioGroupChoix.fixer_police(p);
  const int hauteur_bouton = 25;
  struct Place {
    Bouton* b;
    int gauche;
    int resultat;
  };
  // OK and Yes share one place, as do No and the show button. montrer_dialogue uses either the OK
  // set or the yes/no set, so they are not seen together. The show button has no answer of its
  // own, only a click handler.
  for (const Place& pl : {Place{&btnOk, 20, resultats::ok}, Place{&btnOUI, 20, resultats::oui},
                          Place{&btnNON, 110, resultats::non},
                          Place{&BtnCancel, 200, resultats::annuler}, Place{&BtnVoir, 110, 0}}) {
    Panel1.ajouter(*pl.b);
    pl.b->fixer_limites(pl.gauche, 0, 75, hauteur_bouton);
    pl.b->resultat_modal = pl.resultat;
    pl.b->fixer_police(p);
    pl.b->fixer_visible(false);
  }
  btnOk.fixer_defaut(true);
  BtnCancel.fixer_annulation(true);
  BtnVoir.sur_clic = [this] { BtnVoirClick(); };
  for (BoutonCommande* b : {&btnOk, &btnOUI, &btnNON, &BtnCancel})
    b->sur_mouvement_souris = [this] { MouseMoveAll(); };
}

TFicheDialogue::~TFicheDialogue() {
  // The fields first: they refer to this form.
  editeur1 = editeur2 = editeur3 = nullptr;
  // Members such as Panel1 are destroyed after this body, so the labels and fields go while the
  // panel that holds them still exists.
  composants.clear();
}

void TFicheDialogue::BtnVoirClick() {
  mot_de_passe_montre = !mot_de_passe_montre;
  BtnVoir.fixer_legende(texte_maj(mot_de_passe_montre ? "cacher" : "montrer"));
  for (Tedit1* e : {editeur1, editeur2}) {
    if (!e) continue;
    // The text is read before the mask changes and put back after it, with the caret at the end,
    // so the user can go on typing.
    const std::string t = e->saisie();
    e->fixer_caractere_masque(mot_de_passe_montre ? 0 : '*');
    e->fixer_saisie(t);
    e->fixer_selection(static_cast<int>(t.size()), 0);
  }
}

void TFicheDialogue::MouseMoveAll() { services_documents().reveiller_curseur(); }

// Keeps the labels and skips the input fields, in the order they were added, so the title comes
// first.
std::vector<std::string> TFicheDialogue::lignes() const {
  std::vector<std::string> l;
  for (const auto& c : composants)
    if (auto* e = dynamic_cast<const Etiquette*>(c.get())) l.push_back(e->legende());
  return l;
}

TFicheLireMemo::TFicheLireMemo() : Fiche("TFicheLireMemo") {
  fixer_centree(true);
  fixer_taille(420, 360);
  ajouter(Panel1);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.ajouter(Label1);
  Panel1.ajouter(BtnOk);
  Panel1.ajouter(BtnAnnuler);
  Label1.fixer_position(10, 10);
  BtnOk.fixer_limites(240, 8, 75, 25);
  BtnAnnuler.fixer_limites(325, 8, 75, 25);
  BtnOk.resultat_modal = resultats::ok;
  BtnOk.fixer_defaut(true);
  BtnAnnuler.resultat_modal = resultats::annuler;
  BtnAnnuler.fixer_annulation(true);
  ajouter(Memo1);
  Memo1.fixer_alignement(Alignement::client);
}

TFicheLireMemo& fiche_lire_memo() {
  static TFicheLireMemo f;
  return f;
}

// ---- building blocks ----

std::unique_ptr<TFicheDialogue> creer_dialogue(Couleur couleur, const std::string& titre,
                                               const std::string& message) {
  // The state is dropped here: the caller sees nullptr both for a refusal and for a failure.
  Ouverture etat = Ouverture::echec;
  return ouvrir_dialogue(couleur, titre, message, etat);
}

// Adds one label per line of the text at haut_courant and moves that height down. The window grows
// to fit the lines, up to the screen width, and then to largeur_min if that is larger.
void ajouter_texte_dialogue(TFicheDialogue& f, const std::string& texte, int largeur_min) {
  std::string reste = texte;
  const bool latin = alphabet_latin();
  const int ecran = taille_ecran().largeur;
  Etiquette* titre = nullptr;
  bool premiere = true;
  // Runs at least once, so an empty text still adds a blank label and takes up its height.
  while (premiere || !reste.empty()) {
    premiere = false;
    const std::string ligne = extraire_ligne(reste);
    auto e = std::make_unique<Etiquette>("Label" + std::to_string(f.composants.size() + 1));
    Etiquette* l = e.get();
    Police p = f.police();
    // Only the first line ever added finds the height at zero. Raising it at once makes the lines
    // after it ordinary text.
    const bool est_titre = f.haut_courant == 0;
    if (est_titre) {
      f.haut_courant += f.pas_ligne / 2;
      p.taille += 2;
      titre = l;
    }
    l->fixer_police(p);
    // With a Latin alphabet the label sizes itself and the window follows. Otherwise the label
    // gets a measured height and, below, a width taken from the window.
    l->fixer_taille_auto(latin);
    l->fixer_legende(ligne);
    if (!latin) l->fixer_hauteur(static_cast<int>(mesureur_texte().hauteur(p)));
    l->fixer_position(10, f.haut_courant);
    f.Panel1.ajouter(*l);
    f.composants.push_back(std::move(e));
    if (latin) {
      if (f.largeur() < l->largeur() + 20) f.fixer_largeur(std::min(l->largeur() + 20, ecran));
    } else {
      l->fixer_largeur(f.largeur() - (est_titre ? 60 : 15));
    }
    if (f.largeur() < largeur_min) f.fixer_largeur(largeur_min);
    // The next line starts one and a half label heights lower: a label 16 high moves the position
    // by 24.
    f.haut_courant += (3 * l->hauteur()) / 2;
  }
  // Centred after the loop, because lines added in the same call may have widened the window.
  if (titre) {
    if (latin)
      titre->fixer_position((f.largeur() - titre->largeur()) / 2, titre->haut());
    else
      titre->fixer_position(50, titre->haut());
  }
}

// Places the buttons named in mots under the content, sizes the window, waits modally and returns
// the result. mots is searched for "ok", "oui", "non" and "esc"; when "ok" is there, the yes and
// no buttons stay hidden.
int montrer_dialogue(TFicheDialogue& f, const std::string& mots) {
  f.haut_courant += f.pas_ligne / 2;
  if (mots.find("ok") != std::string::npos) {
    f.btnOk.fixer_position(f.btnOk.gauche(), f.haut_courant);
    f.btnOk.fixer_visible(true);
    f.BtnVoir.fixer_position(f.BtnVoir.gauche(), f.haut_courant);
    // The show button appears only for a dialog with a password among its first two fields.
    f.BtnVoir.fixer_visible(f.avec_mot_de_passe);
  } else {
    f.btnOUI.fixer_position(f.btnOUI.gauche(), f.haut_courant);
    f.btnNON.fixer_position(f.btnNON.gauche(), f.haut_courant);
    f.btnOUI.fixer_visible(mots.find("oui") != std::string::npos);
    f.btnNON.fixer_visible(mots.find("non") != std::string::npos);
    // The default answer's button first in the tab order: it sits on the left.
    if (f.btnNON.ordre_tab() < f.btnOUI.ordre_tab()) {
      f.btnNON.fixer_position(20, f.haut_courant);
      f.btnOUI.fixer_position(110, f.haut_courant);
    }
  }
  f.BtnCancel.fixer_position(f.BtnCancel.gauche(), f.haut_courant);
  f.BtnCancel.fixer_visible(mots.find("esc") != std::string::npos);

  // Button height plus content plus a margin: 25 + 100 + 10 = 135 for content ending at 100. The
  // window itself is capped at the screen height less two button heights, so 718 on a screen of
  // 768.
  const int h_panneau = f.btnOk.hauteur() + f.haut_courant + 10;
  f.Panel1.fixer_hauteur(h_panneau);
  f.fixer_hauteur(std::min(h_panneau, taille_ecran().hauteur - 2 * f.btnOk.hauteur()));

  // The field given the focus keeps it; otherwise the first button in the tab order.
  bool champ_focus = false;
  for (Tedit1* e : {f.editeur1, f.editeur2, f.editeur3})
    if (e && e->a_le_focus()) champ_focus = true;
  if (!champ_focus)
    if (BoutonCommande* b = premier_bouton_tab(f)) b->prendre_focus();

  // Recorded before the wait, so the dialog is already listed while it is open; the result is
  // added once it closes.
  enregistrer_affiche(f, mots);
  const int r = f.montrer_modal();
  if (!affiches().empty()) affiches().back().resultat = r;
  return r;
}

// Frees the fields and labels, then the form, and gives the registry slot back. Call it once per
// dialog opened: the count drops even when f is null, which is why callers return early if they
// got no window.
void KillDialog(std::unique_ptr<TFicheDialogue>& f) {
  Registre& r = registre();
  try {
    if (f) {
      f->editeur1 = f->editeur2 = f->editeur3 = nullptr;
      for (auto& c : f->composants) c.reset();
      f->composants.clear();
      f.reset();
    }
  } catch (...) {
    console("Warn: KillDialog");
  }
  // Outside the try block, so a failure while freeing does not leave the slot taken. Only the
  // count moves, so dialogs must close in the reverse order of opening, as nested modal windows
  // do.
  if (r.nombre > 0) --r.nombre;
  r.refus_de_suite = 0;
}

// ---- the dialogs ----

bool avertissement_fenetre(const std::string& entree) {
  // True only when OK is pressed; Cancel, a refused dialog and an exception while showing it give
  // false.
  std::string titre, message;
  titre_et_message(entree, 100, texte("avertissement"), titre, message);
  bool refuse = false;
  auto f = dialogue_ou_erreur(couleurs_dialogue::aqua, titre, message, "creation affirmation form",
                              refuse);
  if (!f) return false;
  bool r = false;
  try {
    ajouter_texte_dialogue(*f, message, 0);
    r = montrer_dialogue(*f, "ok-esc") == resultats::ok;
  } catch (...) {
    r = false;
  }
  KillDialog(f);
  return r;
}

// Shows one radio button per line of choix. indice counts from 1 for the caller, with 0 for no
// choice, while the radio group counts from 0 and uses -1.
void choix_gen_fenetre(const std::string& entree, const std::string& choix, bool avec_annuler,
                       bool& confirme, std::string& lettre, int& indice) {
  confirme = false;
  Couleur couleur = couleurs_dialogue::aqua;
  std::string texte_message = entree;
  if (!texte_message.empty() && texte_message[0] == '!') {
    // The "!" mark asks for red and is removed here; at most 200 characters after it are kept. A
    // title mark may follow, as in "!&Title\rBody".
    texte_message = texte_message.substr(1, 200);
    couleur = couleurs_dialogue::rouge;
  }
  std::string titre, message;
  titre_et_message(texte_message, 200, texte("choix"), titre, message);
  if (titre == "???") couleur = couleurs_dialogue::blanc;
  bool refuse = false;
  auto f = dialogue_ou_erreur(couleur, titre, message, "creation choice form", refuse);
  if (!f) return;  // refused: not confirmed, index unchanged
  try {
    ajouter_texte_dialogue(*f, message, 0);
    GroupeRadio& g = f->RadioGroupChoix;
    g.fixer_visible(true);
    g.fixer_legende("");
    g.fixer_limites(10, f->haut_courant, 200, f->pas_ligne);
    g.vider();
    // A letter other than a blank preselects by first character and overrides the indice passed
    // in; if several choices match, the last one wins.
    const bool mode_lettre = !lettre.empty() && lettre != " ";
    std::string reste = choix;
    int numero = 0;
    while (!reste.empty()) {
      // The added blank makes sure an empty line still has a first character, which is read below
      // and again for the result.
      const std::string element = extraire_ligne(reste) + " ";
      ++numero;
      const int l = static_cast<int>(mesureur_texte().largeur(g.police(), element));
      g.fixer_largeur(std::max(g.largeur(), l + 50));
      // Grows from one line step: with a step of 24, three choices give 24 + 3 * 24 = 96, which
      // leaves room for the frame.
      g.fixer_hauteur(g.hauteur() + f->pas_ligne);
      g.ajouter_element(element);
      if (mode_lettre && element[0] == lettre[0]) indice = numero;
    }
    const int n = static_cast<int>(g.elements().size());
    g.fixer_indice(indice >= 1 && indice <= n ? indice - 1 : -1);
    f->haut_courant += g.hauteur() + f->pas_ligne;
    // At least 500 wide: a group of 300 gives 500, and one of 480 gives 540 if the screen allows
    // it.
    f->fixer_largeur(std::max(500, std::min(taille_ecran().largeur, g.largeur() + 60)));
    const int r = montrer_dialogue(*f, avec_annuler ? "ok-esc" : "ok");
    // Without a Cancel button, closing the dialog in any way counts as confirmed.
    confirme = avec_annuler ? r == resultats::ok : true;
    const int i = g.indice();
    // Both results are written whichever button closed the dialog, so a caller has to look at
    // confirme before using them.
    indice = i >= 0 ? i + 1 : 0;
    lettre = i >= 0 ? std::string(1, g.elements()[static_cast<size_t>(i)][0]) : std::string(" ");
  } catch (...) {
    confirme = false;
  }
  KillDialog(f);
}

// Asks for one to three texts, each with a label and a field of the given kind. The caller's
// strings change only when OK is pressed.
void lire_champs_fenetre(const std::string& genre1, const std::string& genre2,
                         const std::string& genre3, const std::string& entree,
                         const std::string& libelle2, const std::string& libelle3,
                         std::string& texte1, std::string& texte2, std::string& texte3, int largeur,
                         bool& confirme) {
  confirme = false;
  std::string titre, message;
  titre_et_message(entree, 100, texte("question"), titre, message);
  bool refuse = false;
  auto f = dialogue_ou_erreur(couleurs_dialogue::aqua, titre, message,
                              "creation form read string form", refuse);
  if (!f) return;
  try {
    f->avec_mot_de_passe = genre1 == "pass" || genre2 == "pass";
    // Holds references, so writing to texte at the end reaches the caller's strings directly.
    struct Champ {
      const std::string& genre;
      const std::string& libelle;
      std::string& texte;
    };
    std::vector<Champ> champs{{genre1, message, texte1}};
    // An empty second kind ends the list: a third field is ignored unless there is a second one.
    if (!genre2.empty()) {
      champs.push_back({genre2, libelle2, texte2});
      if (!genre3.empty()) champs.push_back({genre3, libelle3, texte3});
    }
    std::vector<Tedit1*> editeurs;
    for (size_t i = 0; i < champs.size(); ++i) {
      // The field starts at 20, so the extra 40 leaves a margin of 20 on both sides: a field of
      // 400 needs a window of 440.
      ajouter_texte_dialogue(*f, champs[i].libelle, largeur + 40);
      std::unique_ptr<Tedit1> e = editeur_du_genre(champs[i].genre, f.get());
      Tedit1* ed = e.get();
      appliquer_charset_fiche(*ed);
      if (champs[i].genre == "pass" && i < 2) ed->fixer_caractere_masque('*');
      f->composants.push_back(std::move(e));
      f->Panel1.ajouter(*ed);
      ed->fixer_limites(20, f->haut_courant, largeur, ed->hauteur());
      ed->fixer_saisie(champs[i].texte);
      ed->sur_mouvement_souris = [p = f.get()] { p->MouseMoveAll(); };
      f->haut_courant += f->pas_ligne / 2 + ed->hauteur();
      editeurs.push_back(ed);
    }
    // Set before montrer_dialogue, which uses these pointers to find the focused field and to
    // record the starting texts. The first one exists because champs starts with one entry.
    f->editeur1 = editeurs[0];
    f->editeur2 = editeurs.size() > 1 ? editeurs[1] : nullptr;
    f->editeur3 = editeurs.size() > 2 ? editeurs[2] : nullptr;
    f->editeur1->prendre_focus();
    const int r = montrer_dialogue(*f, "ok-esc");
    confirme = r == resultats::ok;
    if (confirme)
      for (size_t i = 0; i < champs.size(); ++i) champs[i].texte = editeurs[i]->saisie();
  } catch (...) {
    confirme = false;
  }
  KillDialog(f);
}

void lire_deux_entiers_fenetre(const std::string& message, const std::string& libelle2,
                               int& entier1, int& entier2, bool& confirme) {
  std::string t1 = entier1 < 0 ? std::string() : std::to_string(entier1);
  std::string t2 = entier2 < 0 ? std::string() : std::to_string(entier2);
  lire_champs("int", "int", message, confirme, t1, t2, libelle2);
  if (!confirme) return;  // cancelled: both values stay as they were
  // Both texts are converted before either value is stored, so a text that does not convert
  // changes neither number.
  const int v1 = texte_en_entier(t1);
  const int v2 = texte_en_entier(t2);
  entier1 = v1;
  entier2 = v2;
}

void lire_date(const std::string& message, Alo*& date, bool& confirme) {
  std::string t = AloToTexte(date);
  // Fills the place of the second text, which a single-field request leaves unused.
  std::string rien;
  lire_champs("date", "", message, confirme, t, rien, "");
  if (!confirme) return;
  // The old date is released only after OK; on Cancel the caller keeps its object.
  remplacer_valeur(date, StrToDate(t));
}

void lire_deux_moments(const std::string& message, const std::string& libelle2, Alo*& moment1,
                       Alo*& moment2, bool& confirme) {
  std::string t1 = AloToTexte(moment1);
  std::string t2 = AloToTexte(moment2);
  lire_champs("time", "time", message, confirme, t1, t2, libelle2);
  if (!confirme) return;
  remplacer_valeur(moment1, StrToMoment(t1));
  remplacer_valeur(moment2, StrToMoment(t2));
}

namespace {

// The first character of a password that is neither a letter A-Z or a-z, a digit nor an
// allowed sign; 0 when there is none.
char caractere_interdit(const std::string& t) {
  const std::string signes = SIGNES_MOT_DE_PASSE;
  for (char c : t) {
    const bool permis = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || signes.find(c) != std::string::npos;
    // A zero byte is reported as a blank, because 0 as a return value already means that the
    // password is acceptable.
    if (!permis) return c == 0 ? ' ' : c;
  }
  return 0;
}

}  // namespace

std::string message_caractere_interdit(char c) {
  return texte("car_interdit") + " : " + (c == ' ' ? std::string("blank") : std::string(1, c)) +
         "\r" + texte_maj("utiliser") + " a-z A-Z 0-9 " + SIGNES_MOT_DE_PASSE;
}

// Asks again until the password is accepted or the user cancels. mot_de_passe is written only on
// acceptance, so cancelling leaves the caller's value alone.
void saisir_mot_de_passe_fenetre(const std::string& invite, std::string& mot_de_passe,
                                 bool& confirme) {
  std::string message = "&" + texte_maj("passwd") + "\r";
  if (!invite.empty()) message += "\r" + invite;
  message += "\r" + texte_maj("au_moins_6") + "\r" + texte_maj("utiliser") + " a-z A-Z 0-9 " +
             SIGNES_MOT_DE_PASSE + "\r\r" + texte_maj("passwd");
  std::string essai;
  confirme = false;
  for (;;) {
    std::string rien;
    bool ok = false;
    // Starts from the last attempt, so a refused password comes back in the field for correction.
    std::string t = essai;
    lire_champs_gen("pass", "", message, ok, t, rien, "", 80);
    if (!ok) {
      confirme = false;
      return;
    }
    essai = t;
    // An empty entry is accepted without the length test and confirmed as an empty password.
    if (t.empty()) break;
    // Length comes first: "abcde" has five characters and gets the too-short message without its
    // characters being checked.
    if (t.size() >= 6) {
      const char c = caractere_interdit(t);
      if (c == 0) break;
      information(message_caractere_interdit(c));
      continue;
    }
    information(texte_maj("pass_trop_court") + "\r" + texte_maj("au_moins_6"));
  }
  mot_de_passe = essai;
  confirme = true;
}

// Edits a list of lines in the form passed in. It does not go through the registry, so it neither
// counts towards the dialog limit nor can be refused.
int lire_memo(TFicheLireMemo& f, const std::string& legende, const std::string& libelle,
              std::string& texte_sortie, Alo* lignes) {
  f.fixer_legende(legende);
  f.BtnOk.fixer_legende(texte_maj("ok"));
  f.BtnAnnuler.fixer_legende(texte_maj("annuler"));
  f.Label1.fixer_legende(libelle);
  // The panel reaches 10 below the label or the button, whichever ends lower, so a tall label is
  // not cut.
  f.Panel1.fixer_hauteur(std::max(f.Label1.bas(), f.BtnAnnuler.bas()) + 10);
  std::vector<std::string> l;
  // Stops at the first element that is not a cons cell, so a list that is not one gives an empty
  // memo.
  for (Alo* c = lignes; consp(c); c = cdr(c)) l.push_back(AloToTexte(car(c)));
  f.Memo1.fixer_lignes(std::move(l));
  int r = resultats::annuler;
  try {
    r = f.montrer_modal();
  } catch (...) {
    r = resultats::annuler;
  }
  // The text comes back after Cancel as well; the caller tells the cases apart by the returned
  // result.
  texte_sortie = f.Memo1.texte();
  return r;
}

// ---- registry ----

int nombre_dialogues_ouverts() { return registre().nombre; }

TFicheDialogue* dernier_dialogue_ouvert() {
  const Registre& r = registre();
  // The pointer is borrowed and holds only until KillDialog frees that window.
  return r.nombre > 0 ? r.fenetres[static_cast<size_t>(r.nombre - 1)] : nullptr;
}

std::string description_dialogue(int rang) {
  const Registre& r = registre();
  // A rank outside the open dialogs gives an empty text, which keeps leftover descriptions from
  // being read.
  if (rang < 0 || rang >= r.nombre) return std::string();
  return r.descriptions[static_cast<size_t>(rang)];
}

// ---- program end ----

void fixer_sauvegarde_avant_arret(std::function<void()> sauvegarde) {
  sauvegarde_avant_arret() = std::move(sauvegarde);
}

void fixer_fin_programme(std::function<void(int)> fin) { fin_programme() = std::move(fin); }

// These three return copies, so a caller can keep the installed function and put it back later.
std::function<void()> sauvegarde_avant_arret_installee() { return sauvegarde_avant_arret(); }
std::function<void(int)> fin_programme_installee() { return fin_programme(); }
std::function<void()> vidage_console_installe() { return vidage_console(); }

// Saves first, and goes on to the end even if the save throws. With an end function installed this
// call can return, so callers must not count on it ending the process.
void arreter_programme(int code) {
  try {
    if (sauvegarde_avant_arret()) sauvegarde_avant_arret()();
  } catch (...) {
    noter_exception_avalee("arreter_programme: the save before the end");
  }
  if (fin_programme()) {
    fin_programme()(code);
    return;
  }
  // _Exit runs no destructors or exit handlers and need not flush streams, so open output is
  // flushed by hand before it.
  std::fflush(nullptr);
  std::_Exit(code);
}

void fixer_dossier_derniere_competition(const std::string& dossier) {
  dossier_derniere_competition() = dossier;
}

void fixer_vidage_console(std::function<void()> vidage) { vidage_console() = std::move(vidage); }

std::string chemin_note_arret() {
  const std::string& d = dossier_derniere_competition();
  // With a last competition folder "Cup" the note goes to "Cup-AUX"; without one it goes to the
  // log folder.
  const std::string dossier = d.empty() ? dossier_logs() : d + "-AUX";
  return joindre_chemin(dossier, "bugValdore.txt");
}

// Writes a note for the user, opens it if it was written, and ends the program with code 3. A
// failure with the note does not stop the shutdown.
void arret_trop_de_dialogues() {
  Registre& r = registre();
  if (r.arret_en_cours) return;
  r.arret_en_cours = true;
  try {
    const std::string chemin = chemin_note_arret();
    const std::string dossier = dossier_de(chemin);
    if (!dossier_existe(dossier)) creer_dossier(dossier);
    const std::string tirets(36, '-');
    const std::string note =
        "\r\n" + tirets + "\r\nSorry, Valdore stopped because of too many dialog windows\r\n" +
        "Desole, Valdore s'est arrete a cause d'un trog grand nombre de fenetres de dialogue\r\n" +
        tirets + "\r\n\r\n";
    if (ecrire_fichier_sur(chemin, note)) lancer(chemin, "", dossier);
  } catch (...) {
    noter_exception_avalee("arret_trop_de_dialogues: the crash note");
  }
  arreter_programme(3);
  // Reached only when an installed end function returns; clearing the flag lets a later runaway
  // trigger the stop again.
  r.arret_en_cours = false;
}

// ---- the interaction port shown through this window ----

namespace {

// Adapter between the abstract Interaction port and this window: it picks colours and button
// words, then hands each request to the function above that does the work.
class InteractionFenetre : public Interaction {
 public:
  void message(SorteMessage genre, const std::string& texte) override {
    switch (genre) {
      case SorteMessage::information:
        information_couleur(texte, couleurs_dialogue::vert, "information");
        break;
      case SorteMessage::information_jaune:
        information_couleur(texte, couleurs_dialogue::jaune, "information");
        break;
      case SorteMessage::attention:
        information_couleur(texte, couleurs_dialogue::rouge, "attention");
        break;
    }
  }
  bool avertissement(const std::string& texte) override { return avertissement_fenetre(texte); }
  bool question(SorteQuestion genre, const std::string& texte, bool defaut) override {
    const Couleur c = genre == SorteQuestion::rouge   ? couleurs_dialogue::rouge
                      : genre == SorteQuestion::jaune ? couleurs_dialogue::jaune
                                                      : couleurs_dialogue::aqua;
    return question_couleur(texte, defaut, c);
  }
  void choix_gen(const std::string& texte, const std::string& choix, bool avec_annuler,
                 bool& confirme, std::string& lettre, int& indice) override {
    choix_gen_fenetre(texte, choix, avec_annuler, confirme, lettre, indice);
  }
  void lire_entier(const std::string& texte, int& valeur, bool& confirme,
                   bool avec_annuler) override {
    // Without Cancel the dialog has OK alone, and lire_entier_gen still confirms only on the OK
    // result.
    lire_entier_gen(texte, valeur, confirme, avec_annuler ? "ok-esc" : "ok");
  }
  void lire_champs(const std::string& genre1, const std::string& genre2, const std::string& genre3,
                   const std::string& texte, const std::string& libelle2,
                   const std::string& libelle3, std::string& texte1, std::string& texte2,
                   std::string& texte3, int largeur, bool& confirme) override {
    lire_champs_fenetre(genre1, genre2, genre3, texte, libelle2, libelle3, texte1, texte2, texte3,
                        largeur, confirme);
  }
  void lire_deux_entiers(const std::string& texte, const std::string& libelle2, int& entier1,
                         int& entier2, bool& confirme) override {
    lire_deux_entiers_fenetre(texte, libelle2, entier1, entier2, confirme);
  }
  void saisir_mot_de_passe(const std::string& invite, std::string& mot_de_passe,
                           bool& confirme) override {
    saisir_mot_de_passe_fenetre(invite, mot_de_passe, confirme);
  }
  // File names through the platform's file dialogs.
  std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier& d) override {
    DemandeFichier f;
    f.genre = d.sorte == SorteNomFichier::ouvrir        ? GenreFichier::ouvrir
              : d.sorte == SorteNomFichier::enregistrer ? GenreFichier::enregistrer
                                                        : GenreFichier::dossier;
    f.titre = d.titre;
    f.dossier_initial = d.dossier_initial;
    f.nom_initial = d.nom_initial;
    f.filtre = d.filtre;
    f.extension_defaut = d.extension_defaut;
    return dialogues().fichier(f);
  }
  // Reports and help in the help window.
  void rapport(SorteRapport sorte, const std::string& texte) override {
    switch (sorte) {
      case SorteRapport::nouveau:
        afficher_texte_aide_fenetre(texte);
        break;
      case SorteRapport::nouveau_rouge:
        afficher_texte_aide_rouge_fenetre(texte);
        break;
      case SorteRapport::ajout:
        ajouter_texte_aide_fenetre(texte);
        break;
      case SorteRapport::montrer:
        fiche_aide().montrer();
        break;
      case SorteRapport::cacher:
        fiche_aide().cacher();
        break;
    }
  }
  void aide(const std::string& cle) override { aide_fenetre(cle); }
  int questions_ouvertes() const override { return nombre_dialogues_ouverts(); }
};

}  // namespace

void installer_interaction_fenetre() {
  // Static because the port is installed by address and has to exist for as long as it is in use.
  static InteractionFenetre port;
  installer_interaction(&port);
}

// ---- tests ----

const std::vector<DialogueAffiche>& dialogues_affiches() { return affiches(); }

void effacer_dialogues_affiches() { affiches().clear(); }

namespace {

// Presses the visible button of the modal result, or gives the form that result.
void presser(Fiche& f, int resultat) {
  // Goes through the real button so that its click handling runs too. A hidden dialog button is
  // passed over, and the result is then set on the form directly.
  if (auto* d = dynamic_cast<TFicheDialogue*>(&f)) {
    for (Bouton* b :
         std::initializer_list<Bouton*>{&d->btnOk, &d->btnOUI, &d->btnNON, &d->BtnCancel})
      if (b->resultat_modal == resultat && b->visible()) {
        b->cliquer();
        return;
      }
  }
  if (auto* m = dynamic_cast<TFicheLireMemo*>(&f)) {
    for (Bouton* b : std::initializer_list<Bouton*>{&m->BtnOk, &m->BtnAnnuler})
      if (b->resultat_modal == resultat) {
        b->cliquer();
        return;
      }
  }
  f.fixer_resultat_modal(resultat);
}

}  // namespace

ReponseDialogue repondre(int resultat) {
  return ReponseDialogue::fiche([resultat](Fiche& f) { presser(f, resultat); });
}

// Fills up to three fields as a user would, then answers. Texts beyond the existing fields are
// skipped.
ReponseDialogue repondre_champs(std::vector<std::string> textes, int resultat) {
  return ReponseDialogue::fiche([textes = std::move(textes), resultat](Fiche& f) {
    if (auto* d = dynamic_cast<TFicheDialogue*>(&f)) {
      Tedit1* eds[] = {d->editeur1, d->editeur2, d->editeur3};
      for (size_t i = 0; i < textes.size() && i < 3; ++i) {
        Tedit1* e = eds[i];
        if (!e) continue;
        e->prendre_focus();
        e->fixer_selection(0, static_cast<int>(e->saisie().size()));
        // Selecting the whole old text and deleting it makes the typed text replace it instead of
        // adding to it.
        if (e->longueur_selection() > 0) e->taper(touches::retour_arriere);
        e->taper_texte(textes[i]);
      }
    }
    presser(f, resultat);
  });
}

// numero counts from 1 like the indice of choix_gen_fenetre, so 2 picks radio index 1; zero or
// less clears the choice.
ReponseDialogue repondre_choix(int numero, int resultat) {
  return ReponseDialogue::fiche([numero, resultat](Fiche& f) {
    if (auto* d = dynamic_cast<TFicheDialogue*>(&f)) {
      if (numero >= 1)
        d->RadioGroupChoix.choisir_par_utilisateur(numero - 1);
      else
        d->RadioGroupChoix.fixer_indice(-1);
    }
    presser(f, resultat);
  });
}

ReponseDialogue repondre_entree() {
  return ReponseDialogue::fiche([](Fiche& f) { touche_entree(f); });
}

}  // namespace valdore
