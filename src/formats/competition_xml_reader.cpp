/*
 * Loads an XML file whole and hands its content over as one counted object, from which the queries
 * read properties. The caller keeps the document until it has finished with the results, then
 * releases it once.
 */
#include "formats/competition_xml_reader.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"

namespace valdore {

DocumentXml lire_document_competition(const std::string& chemin, Alo* classes) {
  DocumentXml d;
  TMemoryFile f(chemin);
  if (!f.Charger(true)) lever_erreur("XML ERROR : " + chemin, false);
  try {
    Alo* r = lire_document_xml(f, StrToSym("infoCompe"), classes, false, &d.racine, &d.doctype);
    if (!r) r = creer_objet();
    // Takes the reference that liberer_document_xml gives back; a file without wanted content
    // still gets an empty object, so contenu is not null.
    incr_compte(r);
    d.contenu = r;
    d.encodage = encodage_xml();
  } catch (const erreur_gene& e) {
    const std::string m = e.message();
    // Adds the prefix only when the reader has not already put it there.
    lever_erreur(commence_par(m, "XML ERROR") ? m : "XML ERROR : " + m, false);
  }
  return d;
}

void liberer_document_xml(DocumentXml& d) {
  dereferencer(d.contenu);
  d.contenu = nullptr;
}

Alo* info_document(const DocumentXml& d) { return car(get_prop(d.contenu, StrToSym("infoCompe"))); }

Alo* elements_document(const DocumentXml& d, Symbole* genre) {
  return reverse(get_prop(d.contenu, genre));
}

Symbole* sexe_de_texte(const std::string& texte) {
  const std::string t = minuscules(trim_espaces(texte));
  if (t == "f") return StrToSym("feminin");
  if (t == "m") return StrToSym("masculin");
  if (t == "mixte") return StrToSym("mixte");
  return nullptr;
}

}  // namespace valdore
