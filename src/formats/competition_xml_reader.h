// The reading side of competition XML files for entity imports: files written by this or
// another copy of the program, entity bases and the federations' entry lists. The document
// is read whole (formats/xml_reader.h) before anything is made of it, so a file that breaks
// off gives nothing at all.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// A read competition XML file: the root's attributes (the information object, `infoCompe`)
// and the elements of the wanted classes at depth 2, as objects whose properties are their
// attributes. Free with liberer_document_xml.
struct DocumentXml {
  Alo* contenu = nullptr;      // the collecting object (counted)
  Symbole* racine = nullptr;   // the root element's name
  Symbole* doctype = nullptr;  // the document type, nil when none
  std::string encodage;        // the encoding the file declared (lower case)
};

// Reads the file; the wanted element names (symbols) in `classes`. Raises erreur_gene with
// "XML ERROR : " + the reader's message (which names the line) when the file cannot be read
// or is not well formed; nothing is kept then.
DocumentXml lire_document_competition(const std::string& chemin, Alo* classes);
void liberer_document_xml(DocumentXml& d);

// The information object of the file (nil when none).
Alo* info_document(const DocumentXml& d);
// The elements of one kind in file order (a new list; free its cells only).
Alo* elements_document(const DocumentXml& d, Symbole* genre);

// feminin for "f", masculin for "m", mixte for "mixte" (in lower case); nil otherwise.
Symbole* sexe_de_texte(const std::string& texte);

}  // namespace valdore
