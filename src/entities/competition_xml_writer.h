// The competition XML writer: a competition, or an entity base drawn from it, written as one
// XML file in the layouts of 2019 ("XML FIE 2019", entities referred to by their federation
// identifier; "Extended XML 2019", the local keys as identifiers) or in the layouts before
// 2019. This file writes the document, the competition element and the entity lists; the
// phases of a full competition (rounds of pools, table phases) come from the writer given by
// the caller (tables/competition_xml_phases.h gives the real one), between the opening and
// the closing line of `Phases`.
//
// Promises: the document is built whole in memory and written with the safe write, so a
// failure leaves no file (and no cut-off file) and is reported; the competition's `id`, the
// XML export flag and the entities' rank marks are put back on every way out. A file that
// declares ISO-8859-1 holds only Latin-1 bytes: a character of the program's code page that
// Latin-1 lacks is written as a numeric character reference. Lines end with CR LF.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// One writing: the layout, what is written, and which entities.
struct OptionsXml {
  bool etendu = true;       // extended layout (local keys), else the federation's
  bool avant_2019 = false;  // the layouts before 2019 (full competition only)
  bool base_tous = false;   // all-entities base
  std::string prefixe;      // empty for a full competition, "Base" for an entity base
  bool avec_arbitres = true;
  Alo* ensemble = nullptr;  // the symbol tous, the symbol present, or a list of entities
                            // (nil reads as tous)
  // A base of a multi-competition table: the competition chosen ("tous" for all), which is
  // the competition's id while the root element is written and selects the entities; empty
  // outside that mode.
  std::string id_multi;
  // The rows of a stored ranking by its name without ".txt" (borrowed; nil when none); the
  // pools' store (services_poules().get_fic_clas) when empty.
  std::function<Alo*(const std::string&)> lire_classement;
};

// ---- the competition of a multi-competition base ----

// The competition identifiers of the competitor table, each once, in their order of first
// appearance.
std::vector<std::string> identifiants_competitions();
// The chooser of one competition of a multi-competition base: given the table's identifiers,
// the one chosen, or "tous" for all of them (or nothing chosen). The entities' windows
// install the chooser dialog (TFicheChargt); without it every competition is written.
using ChoixCompetitionMulti =
    std::function<std::string(const std::vector<std::string>& identifiants)>;
void installer_choix_competition_multi(ChoixCompetitionMulti choix);
// The installed chooser over the table's identifiers ("tous" when none is installed).
std::string choisir_competition_multi();

// The rows of a stored ranking through the options' reader.
Alo* lignes_classement_xml(const OptionsXml& options, const std::string& nom);

// Writes the `Phases` content of a full competition into the text (lines ended by CR LF);
// raises erreur_gene on a fault.
using EcrivainPhases = std::function<void(std::string& sortie, const OptionsXml& options)>;

// The whole command: federation check, file choice (the competition's `path_swisstiming`
// when set, else the save dialog in the competition folder, with the overwrite question),
// the document, the safe write, the final message. 1 written, -1 failed (the error on the
// console, the run log and the journal; no file left), 0 nothing written (refused or
// cancelled).
int ecrire_xml_competition(const OptionsXml& options, const EcrivainPhases& phases = {});
// The same to a given path, without dialog and without final message.
int ecrire_xml_competition_vers(const std::string& chemin, const OptionsXml& options,
                                const EcrivainPhases& phases = {});
// Why the last write above failed (the system's reason, or what stopped the document).
const std::string& raison_echec_xml();
// The document's text alone (the competitors written counted into `nombre`). Raises
// erreur_gene on a fault; the competition's id, the export flag and the rank marks are put
// back in every case.
std::string document_xml_competition(const OptionsXml& options, const EcrivainPhases& phases,
                                     int& nombre);

// The error flag of the XML export: set by a failure, cleared (with "OK: XML" in the journal)
// by the next success. One flag for the 2019 writer, another for the older layouts.
bool erreur_export_xml(bool avant_2019);

// ---- the writing rules, shared with the phases ----

// An attribute value or character data written for the file's declared encoding
// (codage_pour_xml): every character kept, & < > " ' as entities, the characters that
// encoding lacks as references "&#N;" (echapper_balisage, base/character_sets.h).
std::string echapper_xml(const std::string& texte);
// name="escaped value" followed by a blank; empty for an empty value.
std::string ecrire_attribut_xml(const std::string& nom, const std::string& valeur);
// name="escaped value" followed by a blank, even when empty.
std::string ecrire_attribut_xml_toujours(const std::string& nom, const std::string& valeur);
// dd.mm.yyyy for a date of day 1-31, month 1-12, year 1901-2099; empty otherwise.
std::string date_xml(Alo* date);

// The status text of an entity ("MED", "DNF", "DNS", "EXC" or empty) and whether its rank
// may be written.
std::string texte_statut_xml(Alo* entite, bool& ilya_rang);
// The status text of a withdrawal symbol (abandon, forfait, exclusion) for that entity.
std::string texte_statut_retrait(Alo* entite, Alo* statut);
// The withdrawal a status letter or word stands for (a or abandon, f or forfait, z or
// exclusion; of a list, its first element); nil for anything else.
Alo* retrait_de_lettre(Alo* valeur);
// True for abandon, forfait, exclusion.
bool est_retrait(Alo* statut);

// One element from an attribute map ("property,Attribute,type;" triples): the opening text
// (indentation, "<", name), a blank, the attributes, the closing text ("/>", ">" or more),
// CR LF. Raises "format XML inconnu" for an unknown type and "format XML demand\xE9 date,
// format valeur " + class for a date property that holds no date.
void EcrireObjetXML(Alo* objet, bool base_tous, std::string& sortie, const std::string& ouverture,
                    const std::string& fermeture, const std::string& carte, bool avec_statut,
                    bool avant_2019 = false);

// The attribute maps.
std::string carte_competition_xml(bool etendu, bool avant_2019);
std::string carte_tireur_xml(bool etendu, bool base_tous, bool avant_2019);
std::string carte_membre_xml(bool etendu, bool base_tous, bool avant_2019);
std::string carte_equipe_xml(bool etendu, bool base_tous, bool avant_2019);
std::string carte_arbitre_xml(bool etendu, bool base_tous, bool avant_2019);

// The reference of an entity: `cle` (extended layout and layouts before 2019) or `id`.
std::string ref_xml(Alo* entite, bool etendu, bool avant_2019);
// "Equipe" in a team competition, else "Tireur".
std::string element_competiteur_xml();
// The entities sorted by nom then prenom (a new list; free its cells).
Alo* trier_nom_prenom(Alo* entites);

}  // namespace valdore
