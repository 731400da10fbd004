// Document versions of the official-rules mode: an official document (entity lists,
// rankings, tables ...) carries a version number and date, stored on the object it is about
// under "NoVersion", "DateVersion" and "DateDerModif" followed by the document's suffix.
// Before such a document is made, the version dialog shows the number, the date and the
// modifications logged since that version (the competition folder's file named after the
// log name with ".log") and lets the user pass to the next number or fold the modifications
// into a number typed; each change of version is logged there too.
//
// Dates are day numbers with their fraction (days since 30 December 1899).
#pragma once

#include "lang/values.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

struct VersionDocument {
  int numero = 0;
  double date = 0;            // DateVersion
  double date_der_modif = 0;  // DateDerModif
};
// The version properties of the suffix on the owner; absent ones give 0.
VersionDocument lire_version_document(const std::string& suffixe, Alo* proprietaire);
// The version dialog (installer_dialogue_version) in the official-rules mode (nothing
// otherwise); true when the owner's version properties were rewritten.
bool gerer_version_document(const std::string& suffixe, Alo* proprietaire,
                            const std::string& nom_log, const std::string& sous_titre,
                            const std::string& titre);
// Opens a free-text document of the lines (a list the request takes) under the subtitle,
// carrying the version number and date and the form code (empty outside the official-rules
// mode); the lines are freed when the document layer has no free-text model.
void ouvrir_document_version(const std::string& sous_titre, Alo* lignes,
                             const VersionDocument& version, const std::string& code_formulaire);
// The date as "dd/mm/yyyy hh:nn", and now as a day number (platform clock).
std::string texte_date_version(double jours);
double maintenant_version();

// The lines of the modification log later than the date (every line with tous), each as
// "dd/mm/yyyy hh:nn  (" + the message "VersionNo" of its number + ") " + its text. A missing
// file gives none; an unreadable line ends the list.
std::vector<std::string> modifications_log(const std::string& nom_log, double depuis, bool tous);

// The version dialog: shown with the document's title and subtitle, the log name and the
// owner's version; the version number to set (the next one, or a number typed), or none
// when nothing changes. The entities' windows install it (TFicheVersionDocu); without it
// no version changes.
using DialogueVersion =
    std::function<std::optional<int>(const std::string& titre, const std::string& sous_titre,
                                     const std::string& nom_log, const VersionDocument& version)>;
void installer_dialogue_version(DialogueVersion d);
// The message of the key with one number ("VersionNumero", "VersionNo", "set_version").
std::string message_entier_version(const char* cle, int n);

}  // namespace valdore
