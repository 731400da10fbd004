// The program's reader of a small XML subset, used for interchange files (competition files
// in the federation layouts, entity lists) and auxiliary results: each wanted element
// becomes a new objet whose properties are its attributes (symbol keys, text values). Also
// the declared encoding and the conversion of UTF-8 content into the program's code page,
// the menu command that converts a UTF-8 text file, and the mapping that stores a whole
// object inside one XML attribute.
//
// The subset: a first line holding "<?xml" attributes "?>" (after an optional UTF-8
// byte-order mark); an optional "<!DOCTYPE" name ">"; one root element whose content is
// elements (processing instructions and CDATA sections are refused; text between tags,
// wherever it stands, is passed over with one line in the report, "warning XML : texte
// ignoré entre les éléments dans " + the element holding it + its place); attributes
// name="value" with double quotes only; comments removed by the line feeder of the memory
// file; the entities &lt; &gt; &amp; &quot; &apos; and the character
// references &#N; and &#xH; (into the code page of the text, or a transliteration, or "?").
//
// Calling order of every reader of XML files: lire_entete_xml, lire_doctype,
// OuvrirStructureXML, lire_element_xml (the root's attributes), parcourir_xml (the content);
// or lire_document_xml, which does all of them.
//
// Mode flag: with it set, reaching the end of the text while passing over blanks fails with
// "EOF pendant une lecture", and errors are raised through erreur (logged, prefixed); with
// it clear they are raised without logging. Error messages begin with the texts given below
// and end with the place of the fault, " (ligne L, colonne C)"; errors inside an empty
// child element are read errors with the caret (erreur_lecture). A failed operation leaves
// the target object as it was: the objects it made are freed.
#pragma once

#include "lang/memory_file.h"
#include "lang/values.h"

#include <string>
#include <string_view>

namespace valdore {

// Elements nested deeper than this are refused (a read error), so that no file can exhaust
// the stack.
constexpr int PROFONDEUR_MAX_XML = 500;

// ---- program-wide encoding texts ----

// The encoding declared by the last XML header read, lower case ("utf8" written "utf-8");
// after a conversion into another code page than the Western one, that code page.
std::string encodage_xml();
void fixer_encodage_xml(const std::string& codage);
// The alternative encoding named by alt_encoding="..." in a comment of the last XML file.
std::string encodage_alternatif_xml();
// Both emptied (a new competition is created).
void vider_encodages_xml();

// ---- the reading operations, in calling order ----

// Passes over blanks and a UTF-8 byte-order mark; finds "<?xml" in the current line; reads
// the attributes and records the encoding; requires "?>"; converts UTF-8 content. The error
// text is empty on success, else "First line does not contain <?xml", "<?xml is not
// terminated by ?>", or the conversion's error ("annuler", "conversion").
void lire_entete_xml(TMemoryFile& f, std::string& erreur, bool mode);
// When "<!DOCTYPE" (any case) follows: its name as a symbol, its attributes read and
// ignored, ">" required (else raises "<!DOCTYPE is not closed"). The error text "There is
// no <!DOCTYPE" (name nil) when it does not follow or has no name.
void lire_doctype(TMemoryFile& f, Symbole*& nom, std::string& erreur, bool mode);
// The root element's name, after "<" ("OuvrirStructureXML, pas de <", "OuvrirStructureXML,
// on a </", "OuvrirStructureXML, pas de nom de structure après <").
void OuvrirStructureXML(TMemoryFile& f, Symbole*& racine, bool mode);
// Reads the attributes of the element whose name was just read into a new object and puts
// it at the front of the list held by the target under the kind (a nil target variable gets
// a new object); then "/>" (a_contenu false) or ">" (true). A name between "/" and ">" must
// be the element's own (nom_element; the kind when nil). Values of the kinds tireur,
// equipe, nation, ligue and club have their blanks reduced.
void lire_element_xml(TMemoryFile& f, Symbole* genre, Alo*& cible, bool mode, bool& a_contenu,
                      Symbole* nom_element = nullptr);
// Walks the content of the current element up to its closing tag: at the wanted depth, the
// elements whose name is memq in the wanted list are read with lire_element_xml (their
// children must be empty elements, passed over); every other element is walked one level
// deeper. Callers start it with the root, depth 1 and wanted depth 2.
void parcourir_xml(TMemoryFile& f, Symbole* courant, Alo* voulus, bool mode, Alo*& cible,
                   int profondeur, int profondeur_voulue);

// The whole calling order: header, document type (optional), root, the root's attributes
// under the kind genre_racine (read and dropped when it is nil), then its content with the
// wanted elements at depth 2 (or at the given wanted depth). Result the new target object
// (nil when nothing was stored in it); on any fault nothing is kept and erreur_gene is
// raised (a fault of the declaration with its error text). The document type is optional.
Alo* lire_document_xml(TMemoryFile& f, Symbole* genre_racine, Alo* voulus, bool mode,
                       Symbole** racine = nullptr, Symbole** doctype = nullptr,
                       int profondeur_voulue = 2);

// ---- helpers ----

// A name: the characters up to a blank, a double quote, "<", "=", ">", "!", "?", "/" or the
// end of the line.
std::string lire_nom_xml(TMemoryFile& f);
// name, "=", a double-quoted value ("attribut non suivi de =", `valeur ne commençant pas
// par "`); the value decoded.
void lire_attribut(TMemoryFile& f, std::string& nom, std::string& valeur, bool mode);
// Every attribute up to a character that cannot start a name; result the value of encoding
// when present. With an object, each attribute is stored in it (first place, last value).
std::string lire_attributs(TMemoryFile& f, bool mode, Alo* objet = nullptr, bool reduire = false);
// After the opening double quote: the value up to the closing one, continuing on the next
// lines joined with nothing between them ("chaine non terminée" at the end of the text).
std::string lire_valeur_attribut(TMemoryFile& f, bool mode);
// The five named entities and the character references, decoded once from left to right;
// any other entity stays as written. Characters go into the code page of the text being
// read (codage_texte_xml).
std::string decoder_entites_xml(std::string_view valeur);
// The code page of the XML text being read: a converted file's target, else the declared
// encoding when it is one of the table, else the current encoding.
std::string codage_texte_xml();
// "<" name attributes "/>" ("Objet se terminant pas /> attendu et non obtenu"); an element
// with content here fails with parent + " : supposé non classe contient des objets".
void lire_balise_vide(TMemoryFile& f, bool mode, Symbole* parent = nullptr);
// Passes over the empty elements that follow, and the text between them (a line in the
// report naming parent, when given), up to "</" or the end of the text.
void sauter_elements_xml(TMemoryFile& f, bool mode, Symbole* parent = nullptr);

// ---- object inside an attribute ----

// The attribute text objet="..." followed by a blank, holding the readable text of the
// object with every double quote written "|§|" and "&", "<", ">" written &amp; &lt; &gt;.
// Raises "objetToXML n'est pas un objet" for anything else.
void objetToXML(Alo* objet, std::string& texte);
// The value read back from the element's objet property (its "|§|" turned back into double
// quotes); read errors raise as StrToAlo's.
Alo* XMLToObjet(Alo* element);

// ---- encoding conversion ----

// Chooses the target code page (the alternative encoding of the file when the user accepts
// it, else choisir_encodage) and converts the rest of the current line and every following
// line from UTF-8 in place. Error text: "annuler" (no choice), "conversion" (unavailable).
void convertir_encodage(TMemoryFile& f, std::string& erreur);
// The information text conv_utf8_vers, then the choice dialog "ENCODING" of the known
// encodings; the name chosen, empty when cancelled.
void choisir_encodage(std::string& nom);
// Menu command: converts a chosen UTF-8 text file into a chosen code page, written beside
// it with "_" + the encoding name before the extension.
void convertir_fichier_utf8();
// The name of the converted copy: "_" + encoding inserted before the last "." of the file
// name; empty when the file name has no ".".
std::string nom_fichier_converti(const std::string& chemin, const std::string& codage);

}  // namespace valdore
