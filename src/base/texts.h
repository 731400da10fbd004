// User texts of the chosen language, looked up by key, with their grammar markup.
//
// No user text is written in the code: every caption, message and label is a text key
// looked up in the text table of the chosen language. The tables are read from the text
// files of the texts folder (Ressources2/Textes), one per language ("textes_fra.txt",
// "textes_eng.txt", ...). Every key that the code uses must be in the shipped French and
// English files: a test collects the literal keys of every call of texte, texte_maj,
// texte_menu, texte_pluriel, texte_accorde, texte_accorde_brut, texte_selon_nombre,
// texte_brut, texte_pourcent, message and message_nombre in src/ and apps/ (a key written
// as a string literal right after the opening parenthesis), and fails when a shipped
// language file lacks one.
// So write keys as literals in those calls, and add new keys to both files.
//
// Text file format: first line "#textes_valdore=" name "/" code [";" anything]; then every
// line "#" key "=" text is an entry (a key ending in "$" loses it; a text holding "&" loses
// everything up to and including its first "&", which marks a text copied from another
// language and not yet translated; an empty text becomes "???"); other lines are ignored.
// The keys alphabet_latin, majuscules_automatiques (yes unless "no"/"non") and
// size_of_label (an integer) are settings.
//
// Grammar markup (processed only while alphabet_latin() is on):
//   "(f+)"   a gender and number marker at the start of a text (m, f, n; 0 singular, + plural);
//   "[a|b]"  singular and plural alternatives; "a/b/c" or "a/b" masculine, feminine, neuter;
//   "[1|..]" a bracket bound to argument 1 of a message; "^1" where argument 1's text goes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace valdore {

// One text table: its entries in file order (kept for the completion tool and for
// replacement in place) and a hash index keyed by the lower-cased key. A loaded table keeps
// the file's bytes in one buffer and its entries refer into it (a language file holds
// thousands of entries: one allocation per key and per text would cost more than the
// reading); an entry added or replaced afterwards has its key and text appended to a buffer
// of added bytes. Bytes that entries refer to are never changed or moved, so a copy of the
// table shares the buffers; a replaced text's old bytes stay until the table is emptied.
class ListeTextes {
 public:
  struct Entree {
    Entree(std::string_view c, std::string_view t) : cle(c), texte(t) {}
    Entree(const Entree& o);
    Entree(Entree&& o) noexcept;
    Entree& operator=(const Entree& o);
    Entree& operator=(Entree&& o) noexcept;
    ~Entree();

    std::string_view cle;    // lower case
    std::string_view texte;  // raw, with its markup
    // The text as texte() shows it, with the Latin alphabet on or off: both cleaned the first
    // time one is asked for and kept (every caption is looked up again and again, but a run
    // shows few of the thousands of texts a language file holds). Safe from several threads.
    const std::string& vu(bool latin) const;
    // Makes the entry refer to other bytes (its views are cleaned again when next asked for).
    void remplacer(std::string_view c, std::string_view t);

   private:
    struct Vues {
      std::string latin, autre;
    };
    void oublier_vues();
    mutable std::atomic<Vues*> vues_{nullptr};  // owned; none until first asked for
  };

  // Adds the text, or replaces in place the text of a key already present.
  void ajouter(std::string_view cle, std::string_view texte);
  // The raw text of the key (any case), or nullptr when the key is absent.
  const std::string_view* chercher(std::string_view cle) const;
  // The entry of the key (any case), or nullptr.
  const Entree* entree(std::string_view cle) const;
  void vider();
  // Room for n entries, made at once (a loader that knows about how many it will add).
  void reserver(size_t n);
  bool vide() const { return entrees_.empty(); }
  size_t taille() const { return entrees_.size(); }
  const std::vector<Entree>& entrees() const { return entrees_; }

  // The loader's steps: the table takes over the file's bytes, then adds entries whose key
  // (already lower case) and text refer into them or to a literal (ajouter comes here too,
  // with its bytes copied into the added bytes). A key already present has its entry replaced.
  void adopter_fichier(std::shared_ptr<const std::string> octets);
  void ajouter_vues(std::string_view cle_minuscule, std::string_view texte);

 private:
  // Open addressing over a power-of-two array: each slot holds the key's hash and the
  // entry's index + 1 (0 for an empty slot), and where the entry's key bytes are: a probe
  // reads them and the entry at once rather than one after the other. At most half the
  // slots are used.
  struct Case {
    uint32_t hachage = 0;
    uint32_t indice = 0;
    const char* cle = nullptr;
  };
  // The slot of the key, or nullptr.
  const Case* trouver(std::string_view cle_minuscule, uint32_t h) const;
  // Room for n more added bytes in the open buffer, which no copy of the table shares.
  std::string& ouvrir_ajouts(size_t n);
  void agrandir();
  // The buffers entries refer into: the loaded file's bytes, full buffers of added bytes.
  std::vector<std::shared_ptr<const std::string>> tampons_;
  // The buffer that added bytes go to; appended to within its capacity only (never moved).
  std::shared_ptr<std::string> ajouts_;
  std::vector<Entree> entrees_;
  std::vector<Case> cases_;
};

// Table operations under their usual names.
void ajouter_texte(ListeTextes& table, const std::string& cle, const std::string& texte);
// The text of the key, or an empty text when it is absent.
std::string chercher_texte(const ListeTextes& table, const std::string& cle);
void liberer_textes(ListeTextes& table);

// The main table (main language), the documents table (language of documents) and the
// active table, through which every lookup goes: it refers to the main table except while
// the document and web layers compose in the documents language.
ListeTextes& table_principale();
ListeTextes& table_documents();
ListeTextes& table_active();
void activer_table(ListeTextes& table);
// Makes the documents table active for its lifetime and restores the previous table after.
class TexteDocumentsActif {
 public:
  TexteDocumentsActif();
  ~TexteDocumentsActif();
  TexteDocumentsActif(const TexteDocumentsActif&) = delete;
  TexteDocumentsActif& operator=(const TexteDocumentsActif&) = delete;

 private:
  ListeTextes* precedente_;
};

// Language settings read from the main text file.
// Language setting of the main text file: false for languages not written in the Latin
// alphabet, which switches off trimming, re-casing and the grammar markup.
bool alphabet_latin();
void fixer_alphabet_latin(bool oui);
// Automatic capitals (texte_maj, the re-casing helpers); on at start.
bool majuscules_automatiques();
void fixer_majuscules_automatiques(bool oui);
// Width in pixels of the labels of the entry form; 0 lets them size themselves.
int size_of_label();

// Language state recorded by the loader (kind 1 main, 2 secondary, 3 documents).
enum class SorteTextes { principale = 1, secondaire = 2, documents = 3 };
struct EtatLangues {
  std::string code_principal, chemin_principal;
  std::string code_secondaire, chemin_secondaire;
  std::string code_documents, chemin_documents;
};
EtatLangues& etat_langues();

// The raw text of the key in the active table; "?" + key + "?" when the key is missing.
std::string texte_brut(const std::string& cle);
// The text of the key in the chosen language, cleaned of its markup; the key between
// question marks when it is missing. The lookup used everywhere.
std::string texte(const std::string& cle);
// The same with a capital first letter (when automatic capitals and the Latin alphabet are on).
std::string texte_maj(const std::string& cle);
// The raw text of key + "%" when that key exists, else of the key.
std::string texte_pourcent(const std::string& cle);
// The raw text agreed with a marker or a text (accorder_texte_avec), and cleaned.
std::string texte_accorde_brut(const std::string& cle, const std::string& autre);
std::string texte_accorde(const std::string& cle, const std::string& autre);
// The plural form; the form for a count (plural from 2).
std::string texte_pluriel(const std::string& cle);
std::string texte_selon_nombre(const std::string& cle, long long nombre);

// A menu caption: texte_maj of the key with a keyboard accelerator chosen among the letters
// not yet used (the used letters are updated); without the Latin alphabet, texte of the key.
std::string texte_menu(const std::string& cle, std::string& lettres_utilisees);
// Inserts "&" before the first character of the caption (last one excluded) that is a letter
// or digit whose lower-case form is not used yet, and records it at the front of the used
// letters; when none is free, prefixes "&" + a free letter from z down to a + ": ".
std::string ajouter_raccourci(const std::string& libelle, std::string& lettres_utilisees);

// Gender and number of a text: '?' when unknown. With inference, an unknown gender becomes
// 'm' and an unknown number '0' unless the text's brackets hold alternatives for them.
struct GenreNombre {
  char genre = '?';
  char nombre = '?';
};
GenreNombre lire_genre_nombre(const std::string& texte, bool inferer);

// The markup operations.
std::string choisir_genre(const std::string& texte, char genre);
std::string accorder_genre(const std::string& texte, char genre);
std::string accorder_nombre(const std::string& texte, char nombre);
std::string oter_marques_ordre(const std::string& texte);
std::string accorder_texte_avec(const std::string& texte, const std::string& autre);
// Index of the "]" that closes the "[" at index pos (nested brackets counted), npos if none.
size_t crochet_fermant(const std::string& texte, size_t pos);
// What the user sees: argument marks, short markers and brackets resolved.
std::string nettoyer_texte(const std::string& texte);
// The same as under the given Latin alphabet setting.
std::string nettoyer_texte_selon(const std::string& texte, bool latin);

// 1-based positions: of sub searching forward from start, or backward from start; 0 if none.
size_t pos_depuis(const std::string& sous, const std::string& texte, size_t depart);
size_t pos_arriere(const std::string& sous, const std::string& texte, size_t depart);
// Case-insensitive tests.
bool finit_par(const std::string& texte, const std::string& fin);
bool commence_par(const std::string& texte, const std::string& debut);

// Loads a text file into a fresh table; when it holds at least one text, the fresh table
// replaces the table (and, for the main language, becomes the active one). Records the language
// code and path of the kind. True when the file existed and its header was right. Interactive loads
// warn in a dialog when the file is missing or its header is wrong.
bool charger_fichier_textes(ListeTextes& table, const std::string& chemin, bool interactif,
                            SorteTextes sorte);

// The language files of a folder: those whose first line begins with "#textes_valdore="
// (or "#aides_valdore=" for help files), in name order.
struct FichierLangue {
  std::string nom;      // name of the language, as its header gives it
  std::string code;     // language code, lower case
  std::string fichier;  // file name in the folder
};
std::vector<FichierLangue> fichiers_langues(const std::string& dossier, bool aides);

// The file name (without its folder) of the texts in use for the kind: the file loaded for
// it; for the documents without a file of their own, the main language's (in which they are
// written then). Empty when none was loaded.
std::string fichier_textes_en_usage(SorteTextes sorte);

// The language dialog: offers the language files of the folder, the one in use for the kind
// preselected; on a choice, gives its code and file name (and, for texts of kind 1 or 3,
// loads it into the main or documents table). False when the user chose nothing.
bool choisir_langue(const std::string& dossier, bool aides, SorteTextes sorte, std::string& code,
                    std::string& fichier);

// The texts folder of the shipped resources ("Ressources2/Textes" of the resource folder).
std::string dossier_textes_ressources();

}  // namespace valdore
