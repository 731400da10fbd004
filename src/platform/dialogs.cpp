/*
 * Answers dialogs from a queue instead of a screen, and keeps a record of what was shown. Each
 * dialog method follows the same path: it fills a DialogueMontre, appends it to montres_, takes
 * the next queued answer with prendre, and returns the result. With an empty queue, a message
 * gives its default button and the others count as cancelled. An answer of the wrong kind throws,
 * so the queue has to follow the order in which the dialogs appear. The file also parses file
 * filters and holds the pointer to the current dialog service.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <stdexcept>

namespace valdore {

namespace {

DialoguesEnregistres& par_defaut() {
  static DialoguesEnregistres d;
  return d;
}

ServiceDialogues*& courant() {
  static ServiceDialogues* s = &par_defaut();
  return s;
}

const char* nom_genre(ReponseDialogue::Genre g) {
  switch (g) {
    case ReponseDialogue::Genre::bouton:
      return "a button";
    case ReponseDialogue::Genre::texte:
      return "a text";
    case ReponseDialogue::Genre::choix:
      return "a choice";
    case ReponseDialogue::Genre::fichier:
      return "a file";
    case ReponseDialogue::Genre::fiche:
      return "a form answer";
    case ReponseDialogue::Genre::police:
      return "a font";
    case ReponseDialogue::Genre::couleur:
      return "a colour";
    case ReponseDialogue::Genre::annuler:
      return "a cancel";
  }
  return "?";
}

// Tells whether a message offers the button; used both to choose the default and to check queued
// answers.
bool parmi(const std::vector<BoutonDialogue>& boutons, BoutonDialogue b) {
  return std::find(boutons.begin(), boutons.end(), b) != boutons.end();
}

std::string couper_blancs(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

}  // namespace

ServiceDialogues& dialogues() { return *courant(); }

void installer_dialogues(ServiceDialogues* s) { courant() = s ? s : &par_defaut(); }

// Splits on "|" into label and pattern pairs, then splits the patterns on ";". For example,
// "Text|*.txt; *.log|All|*.*" gives Text with *.txt and *.log, then All with *.*.
std::vector<std::pair<std::string, std::vector<std::string>>> filtres_fichier(
    const std::string& filtre) {
  std::vector<std::string> morceaux;
  size_t debut = 0;
  for (;;) {
    size_t p = filtre.find('|', debut);
    morceaux.push_back(
        filtre.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> r;
  // The loop above yields one empty piece even for an empty filter, which would otherwise become a
  // nameless entry through the odd-count case.
  if (filtre.empty()) return r;
  for (size_t i = 0; i + 1 < morceaux.size(); i += 2) {
    std::vector<std::string> motifs;
    size_t d = 0;
    const std::string& m = morceaux[i + 1];
    for (;;) {
      size_t p = m.find(';', d);
      std::string motif =
          couper_blancs(m.substr(d, p == std::string::npos ? std::string::npos : p - d));
      // Stray semicolons leave empty patterns, which are skipped: "*.txt;" gives one pattern.
      if (!motif.empty()) motifs.push_back(motif);
      if (p == std::string::npos) break;
      d = p + 1;
    }
    r.emplace_back(morceaux[i], motifs);
  }
  // A lone label without patterns (odd count) is a filter on its own text.
  if (morceaux.size() % 2 == 1)
    r.emplace_back(morceaux.back(), std::vector<std::string>{morceaux.back()});
  return r;
}

ReponseDialogue ReponseDialogue::appuyer(BoutonDialogue b) {
  ReponseDialogue r;
  r.genre = Genre::bouton;
  r.bouton = b;
  return r;
}

ReponseDialogue ReponseDialogue::taper(std::string t) {
  ReponseDialogue r;
  r.genre = Genre::texte;
  r.texte = std::move(t);
  return r;
}

ReponseDialogue ReponseDialogue::choisir(int index) {
  ReponseDialogue r;
  r.genre = Genre::choix;
  r.index = index;
  return r;
}

ReponseDialogue ReponseDialogue::fichier(std::string chemin) {
  ReponseDialogue r;
  r.genre = Genre::fichier;
  r.texte = std::move(chemin);
  return r;
}

ReponseDialogue ReponseDialogue::police(Police p) {
  ReponseDialogue r;
  r.genre = Genre::police;
  r.police_choisie = std::move(p);
  return r;
}

ReponseDialogue ReponseDialogue::couleur(Couleur c) {
  ReponseDialogue r;
  r.genre = Genre::couleur;
  r.couleur_choisie = c;
  return r;
}

// The action is run by montrer_fiche on the form while it is shown, and the modal result it leaves
// there becomes the answer.
ReponseDialogue ReponseDialogue::fiche(std::function<void(Fiche&)> action) {
  ReponseDialogue r;
  r.genre = Genre::fiche;
  r.action = std::move(action);
  return r;
}

// Leaves action empty, which is how montrer_fiche knows to return this result without showing the
// form.
ReponseDialogue ReponseDialogue::fiche_fermee(int resultat) {
  ReponseDialogue r;
  r.genre = Genre::fiche;
  r.resultat = resultat;
  return r;
}

ReponseDialogue ReponseDialogue::annuler() { return ReponseDialogue{}; }

DialoguesEnregistres::~DialoguesEnregistres() {
  // If this service is still the current one, the default takes over, so that dialogues() never
  // returns a destroyed object.
  if (&dialogues() == this) installer_dialogues(nullptr);
}

const DialogueMontre& DialoguesEnregistres::dernier() const {
  if (montres_.empty()) throw std::logic_error("no dialog was shown");
  return montres_.back();
}

// Gives nothing when the queue is empty. A cancel answer suits any dialog; another kind must match
// the expected one. The answer leaves the queue before the check, so a mismatch uses it up even
// though it throws.
std::optional<ReponseDialogue> DialoguesEnregistres::prendre(ReponseDialogue::Genre attendu,
                                                             const char* dialogue) {
  if (reponses_.empty()) return std::nullopt;
  ReponseDialogue r = std::move(reponses_.front());
  reponses_.pop_front();
  if (r.genre != attendu && r.genre != ReponseDialogue::Genre::annuler)
    throw std::logic_error(std::string("a ") + dialogue +
                           " dialog was shown, but the next queued answer is " +
                           nom_genre(r.genre));
  return r;
}

BoutonDialogue DialoguesEnregistres::message(const DemandeMessage& d) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::message;
  m.titre = d.titre;
  m.texte = d.texte;
  m.genre_message = d.genre;
  m.boutons = d.boutons;
  // A default that is not among the buttons is replaced by the first one: with non and annuler
  // offered and another default asked for, non is used. An empty button list keeps the requested
  // default.
  const BoutonDialogue defaut =
      parmi(d.boutons, d.defaut) || d.boutons.empty() ? d.defaut : d.boutons.front();
  m.defaut = defaut;
  // Stored before the answer is taken, so the record remains even when prendre throws; the button
  // and result are filled in at the end.
  montres_.push_back(m);
  auto r = prendre(ReponseDialogue::Genre::bouton, "message");
  BoutonDialogue b = defaut;
  if (r && r->genre == ReponseDialogue::Genre::annuler) {
    // Cancelling picks the annuler button if offered, else non, else the default, so the caller
    // gets a button that fits the message.
    b = parmi(d.boutons, BoutonDialogue::annuler) ? BoutonDialogue::annuler
        : parmi(d.boutons, BoutonDialogue::non)   ? BoutonDialogue::non
                                                  : defaut;
  } else if (r) {
    // With an empty button list there is nothing to compare against, and the queued button is
    // accepted as it is.
    if (!d.boutons.empty() && !parmi(d.boutons, r->bouton))
      throw std::logic_error("the queued button is not one of the message's buttons: " + d.texte);
    b = r->bouton;
  }
  montres_.back().bouton = b;
  montres_.back().resultat = static_cast<int>(b);
  return b;
}

std::optional<std::string> DialoguesEnregistres::saisir(const DemandeSaisie& d) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::saisie;
  m.titre = d.titre;
  m.texte = d.invite;
  m.texte_initial = d.texte_initial;
  montres_.push_back(m);
  auto r = prendre(ReponseDialogue::Genre::texte, "text input");
  // On this path the record keeps its question but gets no reponse_texte.
  if (!r || r->genre == ReponseDialogue::Genre::annuler) return std::nullopt;
  montres_.back().reponse_texte = r->texte;
  return r->texte;
}

std::optional<int> DialoguesEnregistres::choisir(const DemandeChoix& d) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::choix;
  m.titre = d.titre;
  m.texte = d.invite;
  m.elements = d.elements;
  m.preselection = d.preselection;
  montres_.push_back(m);
  auto r = prendre(ReponseDialogue::Genre::choix, "choice");
  if (!r || r->genre == ReponseDialogue::Genre::annuler) return std::nullopt;
  // Checked because callers may use the index directly: with 3 items, 0 to 2 pass and 3 throws.
  if (r->index < 0 || r->index >= static_cast<int>(d.elements.size()))
    throw std::logic_error("the queued choice " + std::to_string(r->index) + " is not among the " +
                           std::to_string(d.elements.size()) + " items");
  montres_.back().reponse_index = r->index;
  return r->index;
}

std::optional<std::string> DialoguesEnregistres::fichier(const DemandeFichier& d) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::fichier;
  m.titre = d.titre;
  m.texte_initial = d.nom_initial;
  // The whole request is kept beside the copied title and name, so its other settings can be
  // examined later.
  m.demande_fichier = d;
  montres_.push_back(m);
  auto r = prendre(ReponseDialogue::Genre::fichier, "file");
  if (!r || r->genre == ReponseDialogue::Genre::annuler) return std::nullopt;
  montres_.back().reponse_texte = r->texte;
  return r->texte;
}

std::optional<Police> DialoguesEnregistres::police(const DemandePolice& d) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::police;
  m.titre = d.titre;
  m.police = d.police;
  montres_.push_back(m);
  auto r = prendre(ReponseDialogue::Genre::police, "font");
  if (!r || r->genre == ReponseDialogue::Genre::annuler) return std::nullopt;
  // The record holds the font passed in the request; the chosen one goes only to the caller.
  return r->police_choisie;
}

std::optional<Couleur> DialoguesEnregistres::couleur(const DemandeCouleur& d) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::couleur;
  m.titre = d.titre;
  m.couleur = d.couleur;
  montres_.push_back(m);
  auto r = prendre(ReponseDialogue::Genre::couleur, "colour");
  if (!r || r->genre == ReponseDialogue::Genre::annuler) return std::nullopt;
  return r->couleur_choisie;
}

int DialoguesEnregistres::montrer_fiche(Fiche& f) {
  DialogueMontre m;
  m.genre = DialogueMontre::Genre::fiche;
  m.titre = f.legende();
  m.nom_fiche = f.nom();
  montres_.push_back(m);
  const size_t indice = montres_.size() - 1;  // the action may show further dialogs
  auto r = prendre(ReponseDialogue::Genre::fiche, "modal form");
  // Stays in force when no answer is queued or the answer is a cancel; the form is then never
  // shown.
  int resultat = resultats::annuler;
  if (r && r->genre == ReponseDialogue::Genre::fiche) {
    if (r->action) {
      // Shown before the action runs, so the action works on an open form, and hidden again once
      // the result has been read.
      f.montrer();
      r->action(f);
      // An action that sets no modal result counts as closing the form with cancel.
      resultat = f.resultat_modal() != resultats::aucun ? f.resultat_modal() : resultats::annuler;
      f.cacher();
    } else {
      resultat = r->resultat;
    }
  }
  // Written back so that the form's own modal result agrees with the returned value on every path.
  f.fixer_resultat_modal(resultat);
  // Uses the saved index because the last record may now belong to a dialog opened by the action.
  montres_[indice].resultat = resultat;
  return resultat;
}

}  // namespace valdore
