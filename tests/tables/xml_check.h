// The check of a finished competition's XML files: written in every layout with its
// phases, each file parsed by libxml2's xmllint and read back by our own XML reader, which
// must find every competitor with its final rank, every pool bout, every table match (or
// relay bout) and the phase rankings.
#pragma once

#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "tables/competition_xml_phases.h"
#include "tables/formula_access.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace valdore::essai {

inline bool xmllint_accepte(const std::string& chemin) {
  const std::string commande = "xmllint --noout '" + chemin + "' 2>/dev/null";
  return std::system(commande.c_str()) == 0;
}

// The elements of one kind at a depth of the file (their attribute objects by file order),
// through our reader: each element's attributes, as texts.
inline std::vector<std::map<std::string, std::string>> elements_xml(const std::string& chemin,
                                                                    const char* genre,
                                                                    int profondeur) {
  std::vector<std::map<std::string, std::string>> r;
  TMemoryFile f(chemin);
  EXPECT_TRUE(f.Charger(true));
  Alo* voulus = cons(StrToSym(genre), nullptr);
  Alo* contenu =
      lire_document_xml(f, StrToSym("infoCompe"), voulus, false, nullptr, nullptr, profondeur);
  liberer_cellules(voulus);
  Alo* l = reverse(get_prop(contenu, StrToSym(genre)));
  for (Alo* c = l; consp(c); c = cdr(c)) {
    std::map<std::string, std::string> m;
    Alo* cles = TousLesNomProp(car(c));
    for (Alo* k = cles; consp(k); k = cdr(k))
      m[AloToTexte(car(k))] = get_prop_texte(car(c), car(k));
    liberer(cles);
    r.push_back(m);
  }
  liberer_cellules(l);
  if (contenu) {
    incr_compte(contenu);
    dereferencer(contenu);
  }
  return r;
}

struct AttenduXml {
  int competiteurs = 0;      // in the entity list
  int bouts_poules = 0;      // every pool bout
  int matches_tableaux = 0;  // every table match (individual)
  int assauts = 0;           // every relay bout (teams)
};

// Writes the open competition in the four layouts and checks each file.
inline void verifier_xml_competition(const std::string& dossier, const AttenduXml& a) {
  const bool equipes = a.assauts > 0;
  const char* competiteur = equipes ? "equipe" : "tireur";
  // The final ranks by key.
  std::map<std::string, std::string> rangs;
  for (Alo* l = classement_stocke("clas_gene"); consp(l); l = cdr(l))
    rangs[AloToTexte(get_prop(nieme(car(l), 2), StrToSym("cle")))] = AloToTexte(nieme(car(l), 1));
  ASSERT_EQ(static_cast<int>(rangs.size()), a.competiteurs);
  for (bool avant : {false, true})
    for (bool etendu : {true, false}) {
      SCOPED_TRACE(std::string(avant ? "before 2019" : "2019") +
                   (etendu ? " extended" : " federation"));
      const std::string chemin = dossier + "/sortie.xml";
      ASSERT_EQ(ecrire_xml_competition_complete_vers(chemin, etendu, avant), 1);
      EXPECT_TRUE(xmllint_accepte(chemin));
      // Every competitor with its final rank (the extended layouts carry the keys).
      const auto entites = elements_xml(chemin, competiteur, 2);
      EXPECT_EQ(static_cast<int>(entites.size()), a.competiteurs);
      if (etendu || avant)
        for (const auto& e : entites)
          EXPECT_EQ(e.at("classement"), rangs[e.at("id")]) << e.at("nom");
      // Every bout of the pools and every match of the tables (relay bouts for teams).
      EXPECT_EQ(static_cast<int>(elements_xml(chemin, "match", 4).size()), a.bouts_poules);
      if (equipes)
        EXPECT_EQ(static_cast<int>(elements_xml(chemin, "assaut", 6).size()), a.assauts);
      else
        EXPECT_EQ(static_cast<int>(elements_xml(chemin, "match", 5).size()), a.matches_tableaux);
      // The table phase's ranking (the last entry of each competitor) gives every entrant
      // of the tables its final place.
      if (etendu || avant) {
        std::map<std::string, std::string> derniers;
        for (const auto& e : elements_xml(chemin, competiteur, 3))
          if (e.count("ref")) derniers[e.at("ref")] = e.count("rangfinal") ? e.at("rangfinal") : "";
        int classes = 0;
        for (const auto& [ref, rang] : derniers)
          if (!rang.empty()) {
            ++classes;
            EXPECT_EQ(rang, rangs[ref]) << ref;
          }
        EXPECT_GT(classes, 0);
      }
    }
}

}  // namespace valdore::essai
