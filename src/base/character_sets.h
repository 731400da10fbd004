// Character sets and encodings. Every text of the program is an 8-bit string in one chosen
// code page; this unit holds the choice (the font character-set number applied to windows
// and canvases, the encoding name, the override), the table of known encodings, the
// conversions from UTF-8 and any other encoding into the chosen code page and back to UTF-8
// at the Qt boundary, the Cyrillic-to-Latin transliteration, and the Base16 form with the
// letters A to P that carries arbitrary bytes in plain-text channels.
//
// Conversions run locally through glibc's iconv (transliteration in the C.UTF-8 locale, so
// that results do not depend on the user's locale); no text leaves the computer. The
// Western code page is the program's own (Latin-1 with the Windows-1252 characters in
// 0x80-0x9F, platform/code_page.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdore {

class Controle;

// ---- the encoding table ----

// Character-set number of no known entry.
inline constexpr int CHARSET_INCONNU = -1;
// The default character set of the system (the entry without encoding name).
inline constexpr int CHARSET_DEFAUT = 1;
inline constexpr const char* LIBELLE_CODAGE_INCONNU = "Unknown encoding";

// The built-in table: entries "%" number "|" encoding name "|" label, ended by "%".
const std::string& table_codages();

// Reads the entry of the table that starts at the position (1-based, on a "%"): its number,
// name and label; the position moves to the next "%". At a position that does not start an
// entry (past the last one, or not on a "%"), the number is -1, the name empty, the label
// "Unknown encoding" and the position goes past the end of the table. Walk the table with
// `for (int p = 1; p < taille; ) lire_codage(p, ...)`.
void lire_codage(int& position, int& numero, std::string& nom, std::string& libelle);
// The entry whose encoding name equals the name (exactly): its number and label; -1 and
// "Unknown encoding" when none; -1 and an empty label for an empty name.
void chercher_codage(const std::string& nom, int& numero, std::string& libelle);

struct Codage {
  int numero = CHARSET_INCONNU;
  std::string nom;
  std::string libelle;
};
// Every entry of the table, in table order (the default entry, number 1, included).
std::vector<Codage> codages_connus();
// The encoding name of a character-set number ("" for 1, -1 or a number not in the table).
std::string codage_de_charset(int numero);

// ---- the current choice ----

// The font character set applied to windows and canvases (1, the default, at start).
int charset_courant();
// The chosen encoding name (may be empty: the default encoding) and its label.
std::string nom_codage();
std::string libelle_codage();
// Sets the three together (the encoding menu of the main window does it).
void fixer_codage_choisi(int numero, const std::string& nom, const std::string& libelle);
// The encoding override that takes precedence for codage_courant (empty: none).
std::string codage_force();
void fixer_codage_force(const std::string& nom);
// Set while the official result file is written.
bool export_xml();
void fixer_export_xml(bool actif);

// The override when set, else the chosen encoding name, else "iso-8859-1".
std::string codage_courant();
// The name to declare in an XML file: "iso-8859-1" while the XML export flag is set or when
// no encoding name is chosen; otherwise the chosen name (the override does not apply).
std::string codage_pour_xml();
// codage_courant is exactly "iso-8859-1".
bool est_iso_8859_1();
// Installs est_iso_8859_1 where the text helpers ask for it (the phonetic key). Changing the
// choice installs it too; start-up may call it once.
void installer_test_codage();

// ---- windows and canvases ----

// What sets the font character set of a window or component and of everything it owns, at
// any depth (memos, edits, labels, panels, combo and list boxes, font dialogs). The toolkit's
// fonts draw Unicode text, so the program has no character set to apply and installs none:
// the call then does nothing. Tests install one to see which windows it reaches.
using ApplicationCharset = std::function<void(Controle& composant, int charset)>;
void installer_application_charset(ApplicationCharset application);
// The one installed (for tests that put it back as it was).
ApplicationCharset application_charset_installee();
// Applies the current character set to the component and all the components it owns.
void appliquer_charset_fiche(Controle& composant);

// Every window, drawing canvas and page that follows the character set registers what it
// does with a new one (the windows apply it to themselves, the painted canvases to their
// fonts, the home page redraws). Result: a number for retirer_suivi_charset.
int suivre_charset(std::function<void(int charset)> action);
void retirer_suivi_charset(int numero);
// Runs every registered action, in registration order, with the current character set. An
// action that raises does not stop the others.
void appliquer_charset_partout();

// ---- the Qt boundary ----

// The code page in which texts are shown: the one of the current character set (the
// Western page for the default set and for any set without a named code page).
std::string codage_affichage();
// A text of the program to UTF-8, and UTF-8 back to the program's code page, in that page.
std::string vers_utf8_affichage(const std::string& texte);
std::string depuis_utf8_affichage(const std::string& texte);

// ---- conversions ----

// The name iconv knows for an encoding name ("iso-8859-1" and the empty name give the
// program's Western page WINDOWS-1252, "windows-NNN" gives CPNNN).
std::string nom_iconv(const std::string& codage);
// Whether iconv can convert to and from the encoding.
bool codage_disponible(const std::string& codage);
// UTF-8 to the code page of the encoding: each character to its byte(s), or its
// transliteration, or "?" when it has none. Strict: nothing when the text is not valid
// UTF-8 or the encoding is unavailable.
std::optional<std::string> utf8_vers_codage(std::string_view utf8, const std::string& codage);
// The same, lenient: a byte outside any valid UTF-8 sequence is kept as it stands (a text
// that was never UTF-8 passes through unchanged). Nothing when the encoding is unavailable.
std::optional<std::string> utf8_vers_codage_souple(std::string_view utf8,
                                                   const std::string& codage);
// The distinct characters of a UTF-8 text that the code page of the encoding cannot hold as
// they are (they convert to a transliteration or "?"), in the order of their first
// appearance; bytes outside valid UTF-8 are passed over. Empty when the encoding is
// unavailable.
std::vector<char32_t> caracteres_hors_codage(std::string_view utf8, const std::string& codage);
// "U+" and the code point in at least four hexadecimal digits ("U+0141").
std::string nom_point_unicode(char32_t point);
// One Unicode code point in the code page of the encoding (its bytes, its transliteration,
// or "?"); "?" when the encoding is unavailable.
std::string point_en_codage(char32_t point, const std::string& codage);
// Text of the code page of the encoding to UTF-8 (a byte without character gives U+FFFD).
std::optional<std::string> codage_vers_utf8(std::string_view texte, const std::string& codage);

// When the text begins with the UTF-8 byte-order mark, the mark is removed and the rest
// converted from UTF-8 to the current code page; with force the text is converted even
// without the mark. When the conversion gives nothing (invalid UTF-8) or an empty text,
// the input without its mark is returned.
std::string utf8_en_ansi_si(const std::string& texte, bool force);
std::string utf8_en_ansi(const std::string& texte);

// ---- markup files ----

// A text of the current code page written for the character data or an attribute value of an
// XML or HTML file whose bytes are in the encoding `codage_fichier`, keeping every character:
// & < > " ' become "&amp;" "&lt;" "&gt;" "&quot;" "&apos;"; a tab becomes "&#9;"; CR and LF
// stay; the other controls (below 32, 127, and the control codes that the page leaves in
// 0x80-0x9F), which the formats cannot hold, are dropped. Every other character is written
// as its bytes when the file's encoding holds it, else as the reference "&#N;" to its
// Unicode code point. "iso-8859-1" (and "latin1") holds exactly U+0000..U+00FF, as XML
// readers take it, so the euro sign, the typographic quotes or the OE ligature of the
// Western page become references there; the current code page's own name holds the whole
// page; "us-ascii", the empty name and any other encoding hold ASCII only.
std::string echapper_balisage(std::string_view texte, const std::string& codage_fichier);

// ---- Cyrillic to Latin ----

// The Latin letters of a windows-1251 byte: Ё/ё E/e, А..Я the table below, а..я the same in
// lower case; every other byte is kept.
std::string translit_lettre(unsigned char code);
std::string translitterer(const std::string& texte);

// ---- Base16 ----

// Each byte b as "A" + b div 16, then "A" + b mod 16.
std::string en_base16(std::string_view texte);
// Two letters per byte: 16 x (first - "A") + (second - "A"), modulo 256; an odd length
// gives an empty text.
std::string de_base16(std::string_view texte);
// Tools-menu commands: ask for a file, write its Base16 form to name + ".b16", or its
// decoded bytes to name + "_decode" (through the safe write). A read failure shows
// "Erreur lire", a write failure "Erreur écrire".
void coder_fichier_base16();
void decoder_fichier_base16();

}  // namespace valdore
