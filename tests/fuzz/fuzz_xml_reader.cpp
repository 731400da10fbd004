// Fuzz target of the XML reader: any bytes, read as the lines of an interchange file (with or
// without the mode flag, a UTF-8 declaration answered by a scripted user), must give the
// wanted objects or a read error, never a crash, a hang or a value left alive; every object
// read goes through the object-in-an-attribute mapping and back without harm.
#include "base/errors.h"
#include "formats/xml_reader.h"
#include "fuzz_balance.h"
#include "fuzz_lines.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/dialogs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace valdore;

namespace {

// A user who accepts the proposed code page, or picks the one the input says.
class UtilisateurScripte : public ServiceDialogues {
 public:
  int choix = 0;
  bool accepter = true;
  BoutonDialogue message(const DemandeMessage& d) override {
    for (BoutonDialogue b : d.boutons)
      if (b == (accepter ? BoutonDialogue::oui : BoutonDialogue::non)) return b;
    return d.defaut;
  }
  std::optional<std::string> saisir(const DemandeSaisie&) override { return std::nullopt; }
  std::optional<int> choisir(const DemandeChoix& d) override {
    if (d.elements.empty() || choix < 0) return std::nullopt;
    return choix % static_cast<int>(d.elements.size());
  }
  std::optional<std::string> fichier(const DemandeFichier&) override { return std::nullopt; }
  int montrer_fiche(Fiche&) override { return resultats::annuler; }
};

UtilisateurScripte utilisateur;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  initialiser_fuzz(argc, argv);
  installer_dialogues(&utilisateur);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  BilanFuzz bilan;
  const uint8_t graine = size > 0 ? data[size - 1] : 0;
  const bool mode = (graine & 1) != 0;
  utilisateur.accepter = (graine & 2) != 0;
  utilisateur.choix = (graine >> 2) % 15 - 1;  // -1 cancels
  vider_encodages_xml();

  Alo* voulus =
      cons(StrToSym("tireur"), cons(StrToSym("arbitre"), cons(StrToSym("equipe"), nullptr)));
  TMemoryFile f("fuzz.xml");
  f.lignes = en_lignes(texte);
  Alo* r = nullptr;
  try {
    r = lire_document_xml(f, StrToSym("infoCompe"), voulus, mode, nullptr, nullptr,
                          1 + (graine >> 6));
  } catch (const erreur_gene&) {
    r = nullptr;
  }

  // Each object read, stored inside an attribute and read back.
  for (const char* genre : {"tireur", "arbitre", "equipe", "infocompe"}) {
    for (Alo* l = get_prop(r, StrToSym(genre)); l; l = cdr(l)) {
      std::string attribut;
      objetToXML(car(l), attribut);
      TMemoryFile g("objet.xml");
      g.lignes = {"<?xml version=\"1.0\"?>", "<r><L><Tireur " + attribut + "/></L></r>"};
      Alo* relu = nullptr;
      try {
        relu = lire_document_xml(g, nullptr, voulus, false);
        Alo* objet = XMLToObjet(car(get_prop(relu, StrToSym("tireur"))));
        liberer(objet);
      } catch (const erreur_gene&) {
      }
      liberer(relu);
    }
  }
  liberer(r);
  liberer(voulus);

  const std::string decode = decoder_entites_xml(texte);
  (void)decode;
  return 0;
}
