// The support units shared by the two display programs (the piste display and the display
// selector): their language texts, their string helpers, their scrambler, their run log and
// their table of character encodings. Each program gives its variant (its name, whether it
// loads language texts) as parameters; nothing here knows which program runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace valdore {

// What differs between the display programs.
struct VarianteAffichage {
  std::string nom_programme = "Lumora";                           // dialog captions, log file names
  std::string ligne_session = "Session Lumora - 1.4 - 8/3/2022";  // first line of a log
  bool textes_de_langue = true;  // false: no language file, English captions, a
                                 // missing text gives its key
};
VarianteAffichage& variante_affichage();

// ---- language texts ----

// The current chain of texts: keys in lower case, in the order they were first added.
class ListeTextes2 {
 public:
  void ajouter(const std::string& cle, const std::string& texte);  // add or replace
  const std::string* chercher(const std::string& cle) const;       // nullptr when missing
  bool vide() const { return entrees_.empty(); }
  size_t taille() const { return entrees_.size(); }
  void vider() { entrees_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> entrees_;
};
ListeTextes2& textes_courants_2();

// The latin-alphabet flag (texts trimmed, captions with accelerators) and the automatic
// capitals flag, both set by the text file; size_of_label as read.
bool alphabet_latin_2();
void fixer_alphabet_latin_2(bool oui);
bool majuscules_automatiques_2();
void fixer_majuscules_automatiques_2(bool oui);
int size_of_label_2();

// Loads a text file: true when it exists and its first line, if any, begins with
// "#textes_valdore=". Errors are reported through `signaler` when it is given (missing file:
// three lines; wrong first line: "ERREUR - ERROR").
bool charger_fichier_textes_2(const std::string& fichier, bool montrer_erreurs);
std::string texte_brut_2(const std::string& cle);
std::string nettoyer_texte_2(const std::string& texte);
std::string texte_2(const std::string& cle);
std::string texte_maj_2(const std::string& cle);
std::string ajouter_raccourci_2(const std::string& legende, std::string& lettres_utilisees);
std::string texte_menu_2(const std::string& cle, std::string& lettres_utilisees);

// What shows the load errors (the program installs its warning dialog; by default nothing).
void installer_attention_2(void (*attention)(const std::string& message));
void attention_2(const std::string& message);

}  // namespace valdore
