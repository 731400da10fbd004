// Opening a document or a web page with the system's default program on behalf of other
// parts of the program (the web layer's pages, the HTML files the program writes). Only two
// kinds are opened: web addresses in http or https, and files that this program wrote itself
// during the run (each writer notes them with noter_document_ecrit). Anything else, an address
// of another scheme or a file the program did not write, is refused with a log line, so that
// a name received from outside can never start a program or open an arbitrary file.
#pragma once

#include <string>

namespace valdore {

// A file the program has just written and may open (its absolute path is kept).
void noter_document_ecrit(const std::string& chemin);
// Whether it may be opened: an http(s) address, or a noted file that still exists.
bool document_ouvrable(const std::string& chemin_ou_adresse);
// Opens it with the desktop's default program; false when refused or when the desktop
// refused it.
bool ouvrir_document(const std::string& chemin_ou_adresse);
// Forgets the noted files (the tests start from none).
void oublier_documents_ecrits();

}  // namespace valdore
