// One finished pool bout as an auxiliary station sends it (competition "compe1", fencer 1
// winning 5 to score2), for the result intake's tests and benchmark.
#pragma once

#include <string>

namespace valdore::essai {

inline std::string document_bout(int poule, int a, int b, int score2 = 3) {
  auto at = [](const std::string& n, const std::string& v) { return " " + n + "=\"" + v + "\""; };
  return "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<!DOCTYPE MatchesRavuder>\r\n"
         "<MatchesRavuder" +
         at("Competition", "compe1") + at("NoPhase", "1") + " >\r\n  <Matches>\r\n    <Match" +
         at("IP", "127.0.0.1") + at("Port", "1") + at("PoulTab", std::to_string(poule)) +
         at("Numero", std::to_string(a * 10 + b)) + at("StatutMatch", "1") +
         at("Tireur1", std::to_string(a)) + at("Tireur2", std::to_string(b)) +
         at("Place1", std::to_string(a)) + at("Place2", std::to_string(b)) + at("Score1", "5") +
         at("Score2", std::to_string(score2)) + " />\r\n  </Matches>\r\n</MatchesRavuder>\r\n";
}

}  // namespace valdore::essai
