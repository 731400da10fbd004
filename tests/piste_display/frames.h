// Cyrano frames of the piste display tests, written as the main program sends them.
#pragma once

#include <string>

namespace valdore::essai {

// Builds the text of a Cyrano frame from a bout whose default values already make a complete one,
// so that a test changes only the fields it is about. A % closes each block and bars separate the
// fields; the right fencer's block comes before the left one's, and one lambda writes both. Values
// go in as they are, unchecked, which lets a test send an empty field or a wrong tag.
struct Bout {
  std::string piste = "3", compe = "EPEE-H", poule = "4", match = "2", manche = "1",
              chrono = "2:15.30", priorite = "N", etat = "F";
  std::string id_d = "12", nom_d = "DUPONT Jean", nation_d = "FRA", score_d = "3", jaune_d = "1",
              rouge_d = "0", lampe_d = "0", blanche_d = "0", p_d = "";
  std::string id_g = "15", nom_g = "ROSSI Marco", nation_g = "ITA", score_g = "2", jaune_g = "0",
              rouge_g = "2", lampe_g = "1", blanche_g = "0", p_g = "";
  std::string suivant_d = "-|-|", suivant_g = "-|-|";
  std::string commande = "INFO", tag = "EFP1.1";
};

inline std::string trame(const Bout& b) {
  // Writes twelve fields, the P card last; IntakePiste tests find that field by the N before it
  // and the % after it.
  auto tireur = [](const std::string& id, const std::string& nom, const std::string& nation,
                   const std::string& score, const std::string& jaune, const std::string& rouge,
                   const std::string& lampe, const std::string& blanche, const std::string& p) {
    return "|" + id + "|" + nom + "|" + nation + "|" + score + "|U|" + jaune + "|" + rouge + "|" +
           lampe + "|" + blanche + "|0|N|" + p + "|";
  };
  return "|" + b.tag + "|" + b.commande + "|" + b.piste + "|" + b.compe + "|1|" + b.poule + "|" +
         b.match + "|" + b.manche + "|14:30|" + b.chrono + "|I|E|" + b.priorite + "|" + b.etat +
         "|||||%" +
         tireur(b.id_d, b.nom_d, b.nation_d, b.score_d, b.jaune_d, b.rouge_d, b.lampe_d,
                b.blanche_d, b.p_d) +
         "%" +
         tireur(b.id_g, b.nom_g, b.nation_g, b.score_g, b.jaune_g, b.rouge_g, b.lampe_g,
                b.blanche_g, b.p_g) +
         "%|" + b.suivant_d + "%|" + b.suivant_g + "%|";
}

}  // namespace valdore::essai
