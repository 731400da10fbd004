/*
 * Forwards each message, question and report asked through the free functions to one current port,
 * looked up again at each call. The port is a process-wide pointer; while it is null, a console
 * implementation takes its place, writes the text and returns at once with a refusal. The shorter
 * functions, such as choix or lire_champs, fill in fixed arguments and drop results their callers
 * do not want before they reach the general form. A port can therefore be swapped between two
 * questions without telling the callers.
 */
#include "base/interaction.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/seams.h"

namespace valdore {

namespace {

// Returns a reference so that installer_interaction can assign through it and the readers see the
// same pointer. Null means that interaction() falls back to the console port.
Interaction*& port_installe() {
  static Interaction* port = nullptr;
  return port;
}

// The console port writes what it was asked, so that a question nobody could answer leaves
// a trace of the answer it got.
void noter(const std::string& genre, const std::string& texte, const std::string& reponse) {
  // An empty answer drops the arrow: a question "Save?" gives "question: Save? -> no", while a
  // plain message ends after its text.
  console(genre + ": " + texte + (reponse.empty() ? std::string() : " -> " + reponse));
}

}  // namespace

void InteractionConsole::message(SorteMessage genre, const std::string& texte) {
  // Only attention has a mark of its own; a yellow information is written like a plain one.
  noter(genre == SorteMessage::attention ? "### attention" : "information", texte, "");
}

bool InteractionConsole::avertissement(const std::string& texte) {
  noter("warning", texte, "cancel");
  return false;
}

// The caller's default is ignored: question(m, true) also gets false here, so the code that asks
// takes its "no" branch.
bool InteractionConsole::question(SorteQuestion, const std::string& texte, bool) {
  noter("question", texte, "no");
  return false;
}

// The letter and the index keep the values passed in. choix_ok hands no confirmation to its
// caller, who then sees only an unchanged index.
void InteractionConsole::choix_gen(const std::string& texte, const std::string&, bool,
                                   bool& confirme, std::string&, int&) {
  noter("choice", texte, "cancel");
  confirme = false;
}

void InteractionConsole::lire_entier(const std::string& texte, int&, bool& confirme, bool) {
  noter("input", texte, "cancel");
  confirme = false;
}

void InteractionConsole::lire_champs(const std::string&, const std::string&, const std::string&,
                                     const std::string& texte, const std::string&,
                                     const std::string&, std::string&, std::string&, std::string&,
                                     int, bool& confirme) {
  noter("input", texte, "cancel");
  confirme = false;
}

void InteractionConsole::lire_deux_entiers(const std::string& texte, const std::string&, int&, int&,
                                           bool& confirme) {
  noter("input", texte, "cancel");
  confirme = false;
}

// Writes a fixed word in place of the prompt; the password argument is neither read nor changed.
void InteractionConsole::saisir_mot_de_passe(const std::string&, std::string&, bool& confirme) {
  noter("input", "password", "cancel");
  confirme = false;
}

std::optional<std::string> InteractionConsole::choisir_nom_fichier(const DemandeNomFichier& d) {
  noter("file", d.titre, "cancel");
  return std::nullopt;
}

void InteractionConsole::rapport(SorteRapport sorte, const std::string& texte) {
  // montrer and cacher arrive with an empty text and have no window to act on here, so they write
  // nothing.
  if (!texte.empty())
    noter(sorte == SorteRapport::nouveau_rouge ? "### report" : "report", texte, "");
}

void InteractionConsole::aide(const std::string& cle) { noter("help", cle, ""); }

void installer_interaction(Interaction* port) {
  noter_couture("installer_interaction", port != nullptr);
  // Only the address is kept, so a port about to be destroyed must first be replaced, or the next
  // question would go through a dangling pointer.
  port_installe() = port;
}

// Unlike interaction(), this can return null, so a caller can save the result and later give it
// back to installer_interaction unchanged.
Interaction* interaction_installee() { return port_installe(); }

Interaction& interaction() {
  // Built at the first call and kept until the program exits, so the reference returned stays
  // valid. It has no data members, so its callers share no state through it.
  static InteractionConsole console_port;
  Interaction* p = port_installe();
  return p ? *p : console_port;
}

void information(const std::string& m) { interaction().message(SorteMessage::information, m); }
void information_jaune(const std::string& m) {
  interaction().message(SorteMessage::information_jaune, m);
}
void attention(const std::string& m) { interaction().message(SorteMessage::attention, m); }
void montrer_attention(const std::string& m) {
  try {
    attention(m);
  } catch (...) {
    // The log line carries a shortened copy of the message, so that the entry still tells which
    // warning was not shown.
    noter_exception_avalee("montrer_attention, showing \"" + tronquer_points(m, 80) + "\"");
  }
}
bool avertissement(const std::string& m) { return interaction().avertissement(m); }
bool question(const std::string& m, bool d) {
  return interaction().question(SorteQuestion::normale, m, d);
}
bool question_rouge(const std::string& m, bool d) {
  return interaction().question(SorteQuestion::rouge, m, d);
}
bool question_jaune(const std::string& m, bool d) {
  return interaction().question(SorteQuestion::jaune, m, d);
}

void choix(const std::string& message, const std::string& lignes, int& indice, bool& confirme) {
  // Empty, so the index and not a letter decides the preselection; the letter that comes back is
  // dropped.
  std::string lettre;
  choix_gen(message, lignes, true, confirme, lettre, indice);
}

void choix_ok(const std::string& message, const std::string& lignes, int& indice) {
  std::string lettre;
  // Needed only for the call. The caller learns the result from the index alone and must be ready
  // to find it unchanged or out of range.
  bool confirme = false;
  choix_gen(message, lignes, false, confirme, lettre, indice);
}

void choix_gen(const std::string& message, const std::string& lignes, bool avec_annuler,
               bool& confirme, std::string& lettre, int& indice) {
  interaction().choix_gen(message, lignes, avec_annuler, confirme, lettre, indice);
}

// Turns the 0-based list index into the 1-based line index of choix_gen and back. With three items
// and preselection 1, the index goes in as 2; if the third line is chosen it comes back as 3 and
// the result is 2.
std::optional<int> choix_parmi(const std::string& message, const std::vector<std::string>& elements,
                               int preselection) {
  // Without items no question is put at all.
  if (elements.empty()) return std::nullopt;
  std::string lignes;
  // CR separates the lines, so an item must not contain one: it would count as two lines and shift
  // the index of those after it.
  for (size_t i = 0; i < elements.size(); ++i) lignes += (i ? "\r" : "") + elements[i];
  int indice = preselection + 1;
  bool confirme = false;
  std::string lettre;
  choix_gen(message, lignes, true, confirme, lettre, indice);
  // The range is checked even after a confirmation, because index 0 means that no line was chosen.
  if (!confirme || indice < 1 || indice > static_cast<int>(elements.size())) return std::nullopt;
  return indice - 1;
}

void lire_entier(const std::string& message, int& valeur, bool& confirme) {
  interaction().lire_entier(message, valeur, confirme, true);
}

void lire_entier_ok(const std::string& message, int& valeur) {
  // Discarded: after a refusal the caller simply goes on with the value it passed in.
  bool confirme = false;
  interaction().lire_entier(message, valeur, confirme, false);
}

void lire_champs(const std::string& genre1, const std::string& genre2, const std::string& message,
                 bool& confirme, std::string& texte1, std::string& texte2,
                 const std::string& libelle2) {
  lire_champs_gen(genre1, genre2, message, confirme, texte1, texte2, libelle2, 80);
}

void lire_champs_gen(const std::string& genre1, const std::string& genre2,
                     const std::string& message, bool& confirme, std::string& texte1,
                     std::string& texte2, const std::string& libelle2, int largeur) {
  // The empty third kind asks for no third field, but the general form still needs a string to
  // refer to.
  std::string texte3;
  lire_champs_impl(genre1, genre2, "", message, libelle2, "", texte1, texte2, texte3, largeur,
                   confirme);
}

void lire_champs_impl(const std::string& genre1, const std::string& genre2,
                      const std::string& genre3, const std::string& message,
                      const std::string& libelle2, const std::string& libelle3, std::string& texte1,
                      std::string& texte2, std::string& texte3, int largeur, bool& confirme) {
  // The order differs from lire_champs_gen: confirme moves to the end and the labels follow the
  // message. Neighbouring strings have the same type, so the compiler would not notice two of them
  // exchanged.
  interaction().lire_champs(genre1, genre2, genre3, message, libelle2, libelle3, texte1, texte2,
                            texte3, largeur, confirme);
}

void lire_deux_entiers(const std::string& message, const std::string& libelle2, int& entier1,
                       int& entier2, bool& confirme) {
  interaction().lire_deux_entiers(message, libelle2, entier1, entier2, confirme);
}

void saisir_mot_de_passe(const std::string& invite, std::string& mot_de_passe, bool& confirme) {
  interaction().saisir_mot_de_passe(invite, mot_de_passe, confirme);
}

std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier& d) {
  return interaction().choisir_nom_fichier(d);
}

void afficher_texte_aide(const std::string& t) { interaction().rapport(SorteRapport::nouveau, t); }
void afficher_texte_aide_rouge(const std::string& t) {
  interaction().rapport(SorteRapport::nouveau_rouge, t);
}
void ajouter_texte_aide(const std::string& t) { interaction().rapport(SorteRapport::ajout, t); }
int questions_ouvertes() { return interaction().questions_ouvertes(); }

void montrer_rapport() { interaction().rapport(SorteRapport::montrer, std::string()); }
void cacher_rapport() { interaction().rapport(SorteRapport::cacher, std::string()); }
void aide(const std::string& cle) { interaction().aide(cle); }

}  // namespace valdore
