/*
 * Plays the person at the program's dialogs: questions are recorded in posees_ and answered from
 * the front of the queue reponses_. The input methods build a QuestionPosee, push it, call
 * prendre, then note the outcome in that last record. The push must come first, because prendre
 * quotes posees_.back() in its error. With no answer left, an input counts as refused, so an
 * unscripted dialog never blocks a test. File requests, reports and help keys are kept apart from
 * the questions and also go to a relay when one is current.
 */
#include "support/scripted_interaction.h"

#include "base/errors.h"
#include "base/text_helpers.h"

#include <charconv>
#include <stdexcept>

namespace valdore::essai {

namespace {

using G = ReponseScriptee::Genre;

// Wording for the errors about a script that does not fit. Without a default case, a compiler that
// warns on switches can point out a new kind missing here.
const char* nom_genre(G g) {
  switch (g) {
    case G::oui:
      return "yes";
    case G::non:
      return "no";
    case G::ok:
      return "ok";
    case G::annuler:
      return "cancel";
    case G::choix:
      return "a choice";
    case G::champs:
      return "typed fields";
    case G::fichier:
      return "a file name";
  }
  return "?";
}

// The lines of a text separated by CR.
std::vector<std::string> lignes_de(const std::string& t) {
  std::vector<std::string> r;
  // An empty text gives no line at all, while "A\r" gives two: "A" and an empty one.
  if (t.empty()) return r;
  size_t debut = 0;
  for (;;) {
    const size_t cr = t.find('\r', debut);
    r.push_back(t.substr(debut, cr == std::string::npos ? std::string::npos : cr - debut));
    if (cr == std::string::npos) break;
    debut = cr + 1;
  }
  return r;
}

// The integer of a typed text (blanks around it allowed); nothing when it is none.
bool entier_de(const std::string& t, int& valeur) {
  size_t d = t.find_first_not_of(' ');
  if (d == std::string::npos) return false;
  size_t f = t.find_last_not_of(' ') + 1;
  int v = 0;
  const auto r = std::from_chars(t.data() + d, t.data() + f, v);
  // The number must reach the last non-blank character: " 12 " gives 12, while "12a", "+5" and a
  // number too large for int are refused and leave `valeur` alone.
  if (r.ec != std::errc() || r.ptr != t.data() + f) return false;
  valeur = v;
  return true;
}

}  // namespace

// Throws on an empty record, where back() would be undefined; the two text getters below return an
// empty text instead.
const QuestionPosee& InteractionScriptee::derniere() const {
  if (posees_.empty()) throw std::logic_error("no question was put to the scripted port");
  return posees_.back();
}

std::string InteractionScriptee::texte(size_t rang) const {
  return rang < posees_.size() ? posees_[rang].texte : std::string();
}

std::string InteractionScriptee::dernier_texte() const {
  return posees_.empty() ? std::string() : posees_.back().texte;
}

// Unused answers go too, so that a script left over from one test cannot answer the questions of
// the next.
void InteractionScriptee::effacer() {
  posees_.clear();
  reponses_.clear();
  fichiers_.clear();
  rapport_.clear();
  rapport_montre_ = false;
  aides_.clear();
}

// False means that the queue is empty, and `r` is then untouched. An answer leaves the queue
// before its kind is checked, so one that does not fit is used up as well; it throws rather than
// pass for a refusal.
bool InteractionScriptee::prendre(std::initializer_list<G> admis, const char* question,
                                  ReponseScriptee& r) {
  if (reponses_.empty()) return false;
  r = reponses_.front();
  reponses_.pop_front();
  for (G g : admis)
    if (g == r.genre) return true;
  throw std::logic_error(std::string("the scripted answer \"") + nom_genre(r.genre) +
                         "\" does not fit " + question + " \"" + posees_.back().texte + "\"");
}

// A message takes no answer from the queue, so a script must not provide one.
void InteractionScriptee::message(SorteMessage genre, const std::string& texte) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::message;
  q.sorte_message = genre;
  q.texte = texte;
  posees_.push_back(q);
}

bool InteractionScriptee::avertissement(const std::string& texte) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::avertissement;
  q.texte = texte;
  posees_.push_back(q);
  ReponseScriptee r;
  // prendre has to stand left of the && because it fills `r`.
  const bool oui = prendre({G::ok, G::annuler}, "a warning", r) && r.genre == G::ok;
  posees_.back().confirme = oui;
  return oui;
}

// `defaut` is only recorded: with an empty queue the answer is no, even when the default is yes.
bool InteractionScriptee::question(SorteQuestion genre, const std::string& texte, bool defaut) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::question;
  q.sorte_question = genre;
  q.texte = texte;
  q.defaut = defaut;
  posees_.push_back(q);
  ReponseScriptee r;
  const bool oui =
      prendre({G::oui, G::non, G::annuler}, "a yes/no question", r) && r.genre == G::oui;
  posees_.back().confirme = oui;
  return oui;
}

void InteractionScriptee::choix_gen(const std::string& texte, const std::string& choix,
                                    bool avec_annuler, bool& confirme, std::string& lettre,
                                    int& indice) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::choix;
  q.texte = texte;
  q.choix = lignes_de(choix);
  q.avec_annuler = avec_annuler;
  // A letter preselects the last item that begins with it, in place of the index.
  int preselection = indice;
  // The scan does not stop at a match: with "Ana\rBob\rBea" and the letter "B", the preselection
  // goes to 2, then 3. Items count from 1.
  if (!lettre.empty() && lettre != " ")
    for (size_t i = 0; i < q.choix.size(); ++i)
      if ((q.choix[i].empty() ? ' ' : q.choix[i][0]) == lettre[0])
        preselection = static_cast<int>(i) + 1;
  const int n = static_cast<int>(q.choix.size());
  // 0 stands for no item, which is also what an index outside the list becomes.
  q.preselection = preselection >= 1 && preselection <= n ? preselection : 0;
  posees_.push_back(q);
  ReponseScriptee r;
  // Without a scripted answer, `indice` and `lettre` keep the caller's values.
  if (!prendre({G::ok, G::annuler, G::choix}, "a choice", r)) {
    confirme = false;
    return;
  }
  int choisi = q.preselection;
  if (r.genre == G::choix) choisi = r.numero >= 1 && r.numero <= n ? r.numero : 0;
  // A dialog without a cancel button cannot be refused: a scripted cancel then confirms the
  // preselected item.
  confirme = r.genre != G::annuler || !avec_annuler;
  // Both results are written even on a cancel. A blank letter means no item or an empty one, and
  // selects nothing by letter if passed in again.
  indice = choisi;
  lettre = choisi ? std::string(1, q.choix[static_cast<size_t>(choisi - 1)].empty()
                                       ? ' '
                                       : q.choix[static_cast<size_t>(choisi - 1)][0])
                  : std::string(" ");
  posees_.back().confirme = confirme;
}

void InteractionScriptee::lire_entier(const std::string& texte, int& valeur, bool& confirme,
                                      bool avec_annuler) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::entier;
  q.texte = texte;
  q.avec_annuler = avec_annuler;
  // A negative value is shown as an empty field.
  q.champs = {valeur < 0 ? std::string() : std::to_string(valeur)};
  posees_.push_back(q);
  ReponseScriptee r;
  confirme =
      prendre({G::ok, G::annuler, G::champs}, "an integer input", r) && r.genre != G::annuler;
  // A text that is no integer leaves `valeur` as it was, and the input still counts as confirmed.
  if (confirme && r.genre == G::champs && !r.textes.empty()) entier_de(r.textes[0], valeur);
  posees_.back().confirme = confirme;
}

void InteractionScriptee::lire_champs(const std::string& genre1, const std::string& genre2,
                                      const std::string& genre3, const std::string& texte,
                                      const std::string& libelle2, const std::string& libelle3,
                                      std::string& texte1, std::string& texte2, std::string& texte3,
                                      int, bool& confirme) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::champs;
  q.texte = texte;
  // Pointers to the caller's strings, so that the typed texts can be written straight back. The
  // third field is considered only when the second has a kind.
  std::vector<std::string*> champs{&texte1};
  q.genres = {genre1};
  if (!genre2.empty()) {
    q.genres.push_back(genre2);
    q.texte += "\r" + libelle2;
    champs.push_back(&texte2);
    if (!genre3.empty()) {
      q.genres.push_back(genre3);
      q.texte += "\r" + libelle3;
      champs.push_back(&texte3);
    }
  }
  // Copied before the answer is applied: the record shows what the fields held when the dialog
  // opened.
  for (const std::string* c : champs) q.champs.push_back(*c);
  posees_.push_back(q);
  ReponseScriptee r;
  confirme =
      prendre({G::ok, G::annuler, G::champs}, "an input of fields", r) && r.genre != G::annuler;
  // Texts are matched by position: with two fields and one typed text, only `texte1` changes.
  if (confirme && r.genre == G::champs)
    for (size_t i = 0; i < champs.size() && i < r.textes.size(); ++i) *champs[i] = r.textes[i];
  posees_.back().confirme = confirme;
}

void InteractionScriptee::lire_deux_entiers(const std::string& texte, const std::string& libelle2,
                                            int& entier1, int& entier2, bool& confirme) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::deux_entiers;
  q.texte = texte + "\r" + libelle2;
  q.genres = {"int", "int"};
  q.champs = {entier1 < 0 ? std::string() : std::to_string(entier1),
              entier2 < 0 ? std::string() : std::to_string(entier2)};
  posees_.push_back(q);
  ReponseScriptee r;
  confirme = prendre({G::ok, G::annuler, G::champs}, "an input of two integers", r) &&
             r.genre != G::annuler;
  // Noted before the texts are parsed, so the record says confirmed even when the parsing raises.
  posees_.back().confirme = confirme;
  if (!confirme || r.genre != G::champs) return;
  int v1 = entier1, v2 = entier2;
  // A missing text falls back on what the field showed. If `entier2` starts at -1 and only one
  // text is scripted, the second is empty and raises.
  const std::string t1 = r.textes.size() > 0 ? r.textes[0] : q.champs[0];
  const std::string t2 = r.textes.size() > 1 ? r.textes[1] : q.champs[1];
  // As the window does: a text that is no integer raises, and neither value changes.
  if (!entier_de(t1, v1) || !entier_de(t2, v2))
    throw erreur_gene("not an integer: " + t1 + " / " + t2);
  entier1 = v1;
  entier2 = v2;
}

void InteractionScriptee::saisir_mot_de_passe(const std::string& invite, std::string& mot_de_passe,
                                              bool& confirme) {
  QuestionPosee q;
  q.genre = QuestionPosee::Genre::mot_de_passe;
  q.texte = invite;
  q.genres = {"pass"};
  posees_.push_back(q);
  ReponseScriptee r;
  // A plain ok is not admitted here: the script must type a password or cancel.
  confirme = prendre({G::annuler, G::champs}, "a password input", r) && r.genre == G::champs;
  if (confirme) mot_de_passe = r.textes.empty() ? std::string() : r.textes[0];
  posees_.back().confirme = confirme;
}

std::optional<std::string> InteractionScriptee::choisir_nom_fichier(const DemandeNomFichier& d) {
  fichiers_.push_back(d);
  ReponseScriptee r;
  if (Interaction* relais = relais_courant()) {
    // With a relay, only a file name at the front of the queue is used; an answer of another kind
    // stays there for a later question, and the relay replies.
    if (reponses_.empty() || reponses_.front().genre != G::fichier)
      return relais->choisir_nom_fichier(d);
    r = reponses_.front();
    reponses_.pop_front();
    return r.textes.empty() ? std::string() : r.textes[0];
  }
  if (reponses_.empty()) return std::nullopt;
  r = reponses_.front();
  reponses_.pop_front();
  if (r.genre == G::annuler) return std::nullopt;
  // prendre is not used here, since its error quotes the last question and a file request is not
  // one.
  if (r.genre != G::fichier)
    throw std::logic_error(std::string("the scripted answer \"") + nom_genre(r.genre) +
                           "\" does not fit a file name \"" + d.titre + "\"");
  // A file answer without text returns an empty name, which differs from the nullopt of a cancel.
  return r.textes.empty() ? std::string() : r.textes[0];
}

void InteractionScriptee::rapport(SorteRapport sorte, const std::string& texte) {
  if (Interaction* relais = relais_courant()) relais->rapport(sorte, texte);
  // Showing and hiding return early, so a text passed with them is not kept. A new report clears
  // the old lines first; an addition leaves the shown state alone.
  switch (sorte) {
    case SorteRapport::nouveau:
    case SorteRapport::nouveau_rouge:
      rapport_.clear();
      rapport_montre_ = true;
      break;
    case SorteRapport::ajout:
      break;
    case SorteRapport::montrer:
      rapport_montre_ = true;
      return;
    case SorteRapport::cacher:
      rapport_montre_ = false;
      return;
  }
  // Works on a copy, because extraire_ligne takes each line out of the string it is given.
  std::string reste = texte;
  while (!reste.empty()) rapport_.push_back(extraire_ligne(reste));
}

void InteractionScriptee::aide(const std::string& cle) {
  aides_.push_back(cle);
  if (Interaction* relais = relais_courant()) relais->aide(cle);
}

// One port, built at the first call and shared by all callers, so its record and queue last from
// test to test until effacer is called.
InteractionScriptee& port_scripte() {
  static InteractionScriptee port;
  return port;
}

}  // namespace valdore::essai
